// The window as data: every element in creation order with its place, size, font, text and
// flags; the popup tree; the non-visual parts.
#include <QAction>
#include <iterator>

#include "app/assets.h"
#include "app/banner.h"
#include "app/bevel.h"
#include "app/bit_button.h"
#include "app/fonts.h"
#include "app/handler_guard.h"
#include "app/hint_window.h"
#include "app/image.h"
#include "app/label.h"
#include "app/main_window.h"
#include "app/xp_menu.h"

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

struct MenuEntry {
  const char* name;
  const char* caption;  // "-" for a separator
  int picture;          // M1..M7, 0 for none
  int depth;            // 1 for an item of a submenu
  void (TMain::*click)();
};

const MenuEntry kMenu[] = {
    {"Zorvin", "绘影通系列软件", 1, 0, nullptr},
    {"ZorvinPS", "绘影通之 Photoshop 篇", 1, 1, &TMain::ZorvinPSClick},
    {"Zorvin3D", "绘影通之 3D Max 篇", 1, 1, &TMain::Zorvin3DClick},
    {"ZorvinACAD", "绘影通之 AutoCAD 篇", 1, 1, &TMain::ZorvinACADClick},
    {"N1", "-", 0, 0, nullptr},
    {"Tovrin", "桌角精灵", 2, 0, &TMain::TovrinClick},
    {"N2", "-", 0, 0, nullptr},
    {"CreateShort", "建立快捷方式  ", 3, 0, nullptr},
    {"StartMenu", "开始菜单", 0, 1, &TMain::StartMenuClick},
    {"Programs", "程序菜单", 0, 1, &TMain::ProgramsClick},
    {"Desktop", "桌面", 0, 1, &TMain::DesktopClick},
    {"QuickLaunch", "快速启动", 0, 1, &TMain::QuickLaunchClick},
    {"N21", "-", 0, 1, nullptr},
    {"AllShort", "所有位置", 0, 1, &TMain::AllShortClick},
    {"Support", "技术支持", 4, 0, nullptr},
    {"SoftWWWUrl", "软件主页", 5, 1, &TMain::SoftWWWUrlClick},
    {"MailTo", "报告问题", 6, 1, &TMain::MailToClick},
    {"TalkToFriend", "推荐给好友", 6, 1, &TMain::TalkToFriendClick},
    {"N11", "-", 0, 1, nullptr},
    {"Quenly", "青蔓软件工作室", 5, 1, &TMain::QuenlyClick},
    {"AboutMe", "关于．．．", 7, 0, &TMain::AboutMeClick},
};

// The submenus that hold the items of depth 1 which follow them.
bool OpensSubmenu(size_t i) {
  return i + 1 < std::size(kMenu) && kMenu[i].depth == 0 && kMenu[i + 1].depth == 1;
}

}  // namespace

void TMain::CreateElements() {
  const QFont status = WindowFont(FontFace::SongTi, 13, true);
  const QFont caption = WindowFont(FontFace::SongTi, 17, false, true);
  const QFont credit = WindowFont(FontFace::SongTi, 12);
  const int scale = Assets::ScreenScale();

  // The strip sits on the window's bottom edge at its picture's height, so its top 34 rows
  // lie above the client area.
  Image1 = Add(new TImage(this, "Image1", QRect(0, 386 - 420, 512, 420), true));
  Image1->SetPicture(QPixmap::fromImage(Assets::BackgroundStrip(scale)));
  Image1->setAttribute(Qt::WA_OpaquePaintEvent);
  Bevel2 = Add(new TBevel(this, "Bevel2", QRect(2, 310, 510, 20), TBevel::Shape::Box));
  MainImage = Add(new TImage(this, "MainImage", QRect(0, 110, 512, 198), true));
  InstallStatus = Add(new TLabel(this, "InstallStatus", QRect(3, 313, 334, 13), status, QPalette::WindowText,
                                 TLabel::Justify::Left, U("安装路径： C:\\Program Files\\Corel\\Graphics9")));
  CorelDRAWVersion = Add(new TLabel(this, "CorelDRAWVersion", QRect(219, 87, 260, 17), caption, QPalette::WindowText,
                                    TLabel::Justify::Right, U("CorelDRAW 版本及发布时间信息！")));
  Bevel3 = Add(new TBevel(this, "Bevel3", QRect(0, 333, 512, 2), TBevel::Shape::TopLine));
  CorelDRAWLogo = Add(new TImage(this, "CorelDRAWLogo", QRect(479, 76, 32, 32), false));
  CorelDRAWLogo->SetPicture(Assets::PlaceholderLogo(scale));
  CorelDRAWLogo->setCursor(Qt::PointingHandCursor);
  CorelDRAWLogo->setToolTip(U("这是 CorelDRAW 软件的LOGO，单击这里进入 Corel 公司网站！"));
  Bevel1 = Add(new TBevel(this, "Bevel1", QRect(0, 71, 512, 2), TBevel::Shape::Box));

  const auto holder = [this](const QString& name, QPoint at) {
    TImage* image = Add(new TImage(this, name, QRect(at, QSize(25, 25)), false));
    image->hide();
    return image;
  };
  const auto splash = [scale](int version) {
    return [version, scale] { return QPixmap::fromImage(Assets::SplashPicture(version, scale)); };
  };
  for (int n = 3; n <= 12; ++n) holder(QStringLiteral("CorelDRAW%1").arg(n), QPoint(33 * (n - 2), 78))->SetPictureSource(splash(n));
  QuenlyStudio = Add(new TLabel(this, "QuenlyStudio", QRect(40, 355, 144, 12), credit, QPalette::Shadow,
                                TLabel::Justify::Left, U("青蔓软件工作室 荣誉出品 ")));
  QuenlyStudio->hide();
  holder("CorelDRAW13", QPoint(363, 78))->SetPictureSource(splash(13));
  Copyright = Add(new TLabel(this, "Copyright", QRect(40, 370, 90, 12), credit, QPalette::Shadow,
                             TLabel::Justify::Left, U("(C) 2006 青蔓软件")));
  Copyright->hide();
  Quenlylogo = Add(new TImage(this, "Quenlylogo", QRect(3, 350, 32, 32), false));
  Quenlylogo->SetPicture(Assets::MakerLogo(scale));
  Quenlylogo->setCursor(Qt::PointingHandCursor);
  Quenlylogo->hide();
  Welcome = holder("Welcome", QPoint(0, 78));
  Welcome->SetPicture(QPixmap::fromImage(Assets::WelcomePicture(scale)));

  OneKeyRepair = Add(new TBitBtn(this, "OneKeyRepair", QRect(201, 348, 100, 32), U("一键修复"),
                                 Assets::ButtonGlyphStripAll(scale), 2));
  OneKeyRepair->setEnabled(false);
  OneKeyRepair->setToolTip(U("一键修复"));
  OtherTools = Add(new TBitBtn(this, "OtherTools", QRect(419, 348, 90, 32), U("其它工具"),
                               Assets::ToolsGlyph(scale).toImage(), 1));
  CorelDRAWX = Add(new TBitBtn(this, "CorelDRAWX", QRect(306, 348, 100, 32), U("CorelDRAW X"),
                               Assets::ButtonGlyphStripRetry(scale), 2));
  CorelDRAWX->setEnabled(false);
  ADFlash = Add(new TBanner(this, "ADFlash", QRect(0, 0, 512, 70)));

  setTabOrder(OneKeyRepair, OtherTools);
  setTabOrder(OtherTools, CorelDRAWX);
  setTabOrder(CorelDRAWX, ADFlash);
}

void TMain::CreatePopup() {
  ppmMain = Add(new QMenu(this));
  ppmMain->setObjectName("ppmMain");
  const int scale = Assets::ScreenScale();
  QMenu* submenu = nullptr;
  for (size_t i = 0; i < std::size(kMenu); ++i) {
    const MenuEntry& e = kMenu[i];
    QMenu* into = e.depth == 1 && submenu ? submenu : ppmMain;
    QAction* action;
    if (OpensSubmenu(i)) {
      submenu = new QMenu(into);
      submenu->setObjectName(QString::fromLatin1(e.name) + "Menu");
      action = submenu->menuAction();
    } else {
      action = new QAction(into);
    }
    action->setObjectName(e.name);
    // Captions are shown exactly as stored: no accelerator letters.
    action->setText(U(e.caption).replace('&', "&&"));
    action->setSeparator(QByteArrayView(e.caption) == "-");
    if (e.picture) action->setIcon(MenuPicture(Assets::MenuPicture(e.picture, scale)));
    if (e.click)
      connect(action, &QAction::triggered, this,
              [this, click = e.click] { Guarded([this, click] { (this->*click)(); }); });
    into->addAction(action);
    Add(static_cast<QObject*>(action));
  }
}

void TMain::CreateNonVisual() {
  DanHint = Add(new TDanHint(this));
  XPMenu = Add(new TXPMenu(this));
  XPMenu->Style(ppmMain);
  DetectTimer = Add(new QTimer(this));
  DetectTimer->setObjectName("DetectTimer");
  DetectTimer->setInterval(5000);
  DetectTimer->setSingleShot(true);
  std::vector<QPixmap> logos;
  const int scale = Assets::ScreenScale();
  for (int i = 0; i < 14; ++i) logos.push_back(Assets::LogoListEntry(i, scale));
  CorelDRAWLogoS = Add(new TImageList(this, "CorelDRAWLogoS", std::move(logos)));
}
