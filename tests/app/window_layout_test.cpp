// The window as laid out: its components in creation order with their places, what shows
// before the creation handler runs, the popup tree, and pixels of the rendered window.
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QTest>

#include "app/assets.h"
#include "app/bit_button.h"
#include "app/hint_window.h"
#include "system/application.h"
#include "tests/app/window_fixture.h"

namespace {

// One stored place. When w is nonzero, the whole geometry must match. When w is zero, only the
// top-left corner is checked, unless x is negative: that marks a right-justified label whose right
// edge must land on x = 479, where CorelDRAWLogo begins.
struct Place {
  const char* name;
  int x, y, w, h;  // w == 0: a label, sized by its text
};

// Creation order of the 27 elements with their stored places, then of the other components.
const Place kElements[] = {
    {"Image1", 0, -34, 512, 420},      {"Bevel2", 2, 310, 510, 20},      {"MainImage", 0, 110, 512, 198},
    {"InstallStatus", 3, 313, 0, 0},   {"CorelDRAWVersion", -1, 87, 0, 0}, {"Bevel3", 0, 333, 512, 2},
    {"CorelDRAWLogo", 479, 76, 32, 32}, {"Bevel1", 0, 71, 512, 2},       {"CorelDRAW3", 33, 78, 25, 25},
    {"CorelDRAW4", 66, 78, 25, 25},    {"CorelDRAW5", 99, 78, 25, 25},   {"CorelDRAW6", 132, 78, 25, 25},
    {"CorelDRAW7", 165, 78, 25, 25},   {"CorelDRAW8", 198, 78, 25, 25},  {"CorelDRAW9", 231, 78, 25, 25},
    {"CorelDRAW10", 264, 78, 25, 25},  {"CorelDRAW11", 297, 78, 25, 25}, {"CorelDRAW12", 330, 78, 25, 25},
    {"QuenlyStudio", 40, 355, 0, 0},   {"CorelDRAW13", 363, 78, 25, 25}, {"Copyright", 40, 370, 0, 0},
    {"Quenlylogo", 3, 350, 32, 32},    {"Welcome", 0, 78, 25, 25},       {"OneKeyRepair", 201, 348, 100, 32},
    {"OtherTools", 419, 348, 90, 32},  {"CorelDRAWX", 306, 348, 100, 32}, {"ADFlash", 0, 0, 512, 70},
};

// The components made after the 27 elements, in creation order. They are compared by objectName
// only, so menu items, the hint component and the timer can sit side by side. The popup items
// appear here in the same depth-first order as kPopup.
const char* const kOthers[] = {
    "ppmMain",    "Zorvin",       "ZorvinPS", "Zorvin3D", "ZorvinACAD",  "N1",          "Tovrin",
    "N2",         "UndoRepair",   "ChoosePrefix", "N3",        "CreateShort",  "StartMenu", "Programs", "Desktop",    "QuickLaunch", "N21",
    "AllShort",   "Support",      "SoftWWWUrl", "MailTo",  "TalkToFriend", "N11",       "Quenly",
    "AboutMe",    "DanHint",      "XPMenu",   "DetectTimer", "CorelDRAWLogoS"};

TEST_F(WindowTest, ComponentsInCreationOrderAtTheirPlaces) {
  TMain& main = Make();
  // 512×386 is the client area, not the outer frame. Setting the minimum equal to the maximum is
  // what keeps the window from being resized.
  EXPECT_EQ(main.size(), QSize(512, 386));
  EXPECT_EQ(main.minimumSize(), main.maximumSize());
  EXPECT_FALSE(main.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(main.windowFlags() & Qt::WindowMinimizeButtonHint);
  const std::vector<QObject*>& components = main.Components();
  // The total is asserted first so that both indexed loops below stay inside components.
  ASSERT_EQ(components.size(), std::size(kElements) + std::size(kOthers));
  // For the non-widget components, only the names and their order are checked, not their places.
  for (size_t i = 0; i < std::size(kOthers); ++i)
    EXPECT_EQ(components[std::size(kElements) + i]->objectName(), QString::fromLatin1(kOthers[i]));
  for (size_t i = 0; i < std::size(kElements); ++i) {
    const Place& p = kElements[i];
    // qobject_cast gives null for a non-widget, so each of the first 27 components must be a
    // QWidget.
    auto* w = qobject_cast<QWidget*>(components[i]);
    ASSERT_NE(w, nullptr);
    // The element number is reported one-based, so it matches a count through kElements.
    EXPECT_EQ(w->objectName(), QString::fromLatin1(p.name)) << "element " << i + 1;
    EXPECT_EQ(w->parentWidget(), &main);
    if (p.w) {
      EXPECT_EQ(w->geometry(), QRect(p.x, p.y, p.w, p.h)) << p.name;
    } else if (p.x >= 0) {
      EXPECT_EQ(w->pos(), QPoint(p.x, p.y)) << p.name;
    } else {
      // x + width is one past the last column. For example, a caption 150 px wide must start at x
      // = 329.
      EXPECT_EQ(w->x() + w->width(), 479) << p.name;
      EXPECT_EQ(w->y(), p.y) << p.name;
    }
  }
  // Stacking follows creation: the banner and the buttons lie above the painted elements.
  const QObjectList& kids = main.children();
  // children() keeps creation order, and a later sibling paints over an earlier one. So the
  // background Image1 lies under the status label.
  EXPECT_LT(kids.indexOf(Get("Image1")), kids.indexOf(Get("InstallStatus")));
  // ADFlash, the last element made, lies above the buttons.
  EXPECT_LT(kids.indexOf(Get("OneKeyRepair")), kids.indexOf(Get("ADFlash")));
}

TEST_F(WindowTest, BeforeTheCreationHandler) {
  // ElementsOnly builds the elements without running the creation handler. Version 9 is marked
  // installed in the prefix before the window is made.
  TMain& main = Make({9}, TMain::Creation::ElementsOnly);
  EXPECT_EQ(main.windowTitle(), Q("绘影通Corel家族之CorelDRAW篇"));
  EXPECT_EQ(Status(), Q("安装路径： C:\\Program Files\\Corel\\Graphics9"));
  EXPECT_EQ(VersionCaption(), Q("CorelDRAW 版本及发布时间信息！"));
  // MainImage has no picture until the creation handler gives it one.
  EXPECT_TRUE(Get<TImage>("MainImage")->Picture().isNull());
  EXPECT_EQ(Get<QWidget>("OneKeyRepair")->toolTip(), Q("一键修复"));
  for (const char* name : {"ADFlash", "CorelDRAWX", "OtherTools"}) EXPECT_TRUE(Get<QWidget>(name)->toolTip().isEmpty());
  // HintPause is read from the global Application object, so its value may depend on what earlier
  // tests have set.
  EXPECT_EQ(Application.HintPause, 200);
  EXPECT_FALSE(Get<QWidget>("OneKeyRepair")->isEnabled());
  EXPECT_FALSE(Get<QWidget>("CorelDRAWX")->isEnabled());
  EXPECT_TRUE(Get<QWidget>("OtherTools")->isEnabled());
  for (const char* name : {"CorelDRAW3", "CorelDRAW13", "Welcome", "Quenlylogo", "QuenlyStudio", "Copyright"})
    EXPECT_TRUE(Get<QWidget>(name)->isHidden()) << name;
  EXPECT_FALSE(Get<QWidget>("CorelDRAWLogo")->isHidden());
  auto* timer = Get<QTimer>("DetectTimer");
  // DetectTimer is already armed as a single 5000 ms shot. The other tests dispatch
  // DetectTimerTimer directly instead of waiting for it.
  EXPECT_TRUE(timer->isActive());
  EXPECT_TRUE(timer->isSingleShot());
  EXPECT_EQ(timer->interval(), 5000);
}

TEST_F(WindowTest, WhatTheFirstFrameDoesNotShowIsMadeWhenFirstNeeded) {
  TMain& main = Make({9});
  main.show();
  const auto balloons = [] {
    int n = 0;
    // Counts the top-level TNewHint widgets, which is every hint balloon that exists so far.
    for (QWidget* w : QApplication::topLevelWidgets()) n += dynamic_cast<TNewHint*>(w) != nullptr;
    return n;
  };
  // Checked right after show(), before anything asks for the popup.
  EXPECT_EQ(main.findChild<QMenu*>(), nullptr) << "the popup is made with the window";
  EXPECT_EQ(balloons(), 0) << "the hint balloon is made with the window";
  // The tools button opens the popup, made there and then with its items.
  QTest::mouseClick(Get<QPushButton>("OtherTools"), Qt::LeftButton);
  ASSERT_NE(main.findChild<QMenu*>(), nullptr);
  EXPECT_TRUE(main.ppmMain()->isVisible());
  // The items' pictures are loaded along with the popup, so AboutMe already has its icon.
  EXPECT_FALSE(Get<QAction>("AboutMe")->icon().isNull());
  main.ppmMain()->hide();
  // A hovered element's hint brings the balloon.
  auto* tools = Get<QWidget>("OtherTools");
  // The local, scene and global points of the enter event all name the same spot, 5 px into the
  // button.
  QEnterEvent enter(QPointF(5, 5), tools->mapToGlobal(QPointF(5, 5)), tools->mapToGlobal(QPointF(5, 5)));
  QApplication::sendEvent(tools, &enter);
  // ShowPending shows the pending hint now, without waiting for the HintPause timer.
  Get<TDanHint>("DanHint")->ShowPending();
  EXPECT_EQ(balloons(), 1);
}

// One flattened popup entry. depth is 0 for the top level and 1 for a submenu item; the caption
// "-" marks a separator line; picture says whether an icon is expected.
struct Item {
  const char* name;
  const char* caption;
  int depth;
  bool picture;
};

// The entries follow Flatten's order: each submenu's items come right after the item that owns
// them. For example, Zorvin at depth 0 is followed by its three items at depth 1. Captions are
// compared exactly, so the two trailing spaces of CreateShort must stay.
const Item kPopup[] = {
    {"Zorvin", "绘影通系列软件", 0, true},          {"ZorvinPS", "绘影通之 Photoshop 篇", 1, true},
    {"Zorvin3D", "绘影通之 3D Max 篇", 1, true},     {"ZorvinACAD", "绘影通之 AutoCAD 篇", 1, true},
    {"N1", "-", 0, false},                           {"Tovrin", "桌角精灵", 0, true},
    {"N2", "-", 0, false},                           {"UndoRepair", "撤销上次修复", 0, false},
    {"ChoosePrefix", "选择 Wine 环境…", 0, false},   {"N3", "-", 0, false},
    {"CreateShort", "建立快捷方式  ", 0, true},
    {"StartMenu", "开始菜单", 1, false},             {"Programs", "程序菜单", 1, false},
    {"Desktop", "桌面", 1, false},                   {"QuickLaunch", "快速启动", 1, false},
    {"N21", "-", 1, false},                          {"AllShort", "所有位置", 1, false},
    {"Support", "技术支持", 0, true},                {"SoftWWWUrl", "软件主页", 1, true},
    {"MailTo", "报告问题", 1, true},                 {"TalkToFriend", "推荐给好友", 1, true},
    {"N11", "-", 1, false},                          {"Quenly", "青蔓软件工作室", 1, true},
    {"AboutMe", "关于．．．", 0, true},
};

// A depth-first, preorder walk: it records each action with its depth, then descends into that
// action's submenu at depth + 1.
void Flatten(QMenu* menu, int depth, std::vector<std::pair<QAction*, int>>& out) {
  for (QAction* a : menu->actions()) {
    out.push_back({a, depth});
    if (a->menu()) Flatten(a->menu(), depth + 1, out);
  }
}

TEST_F(WindowTest, PopupTree) {
  TMain& main = Make();
  std::vector<std::pair<QAction*, int>> items;
  Flatten(main.ppmMain(), 0, items);
  // The count is asserted first so that the loop cannot index past kPopup.
  ASSERT_EQ(items.size(), std::size(kPopup));
  for (size_t i = 0; i < items.size(); ++i) {
    const auto [action, depth] = items[i];
    const Item& want = kPopup[i];
    EXPECT_EQ(action->objectName(), QString::fromLatin1(want.name));
    EXPECT_EQ(depth, want.depth) << want.name;
    const bool separator = std::string(want.caption) == "-";
    EXPECT_EQ(action->isSeparator(), separator) << want.name;
    EXPECT_EQ(action->text(), separator ? QString() : Q(want.caption)) << want.name;  // a line says nothing
    // Icon presence must match in both directions: a picture where expected and none elsewhere.
    EXPECT_EQ(!action->icon().isNull(), want.picture) << want.name;
  }
  // An item's picture: the bottom-left pixel's colour is see-through.
  const QImage m1 = Get<QAction>("Zorvin")->icon().pixmap(32, 32, QIcon::Active).toImage();
  EXPECT_EQ(qAlpha(m1.pixel(0, 31)), 0);
}

TEST_F(WindowTest, RightClickOnAnyElementOpensThePopupAtThePointer) {
  TMain& main = Make();
  main.show();
  // A label, a button and an image, so each kind of element must pass the context event on to the
  // popup.
  for (const char* name : {"InstallStatus", "OtherTools", "MainImage"}) {
    auto* w = Get<QWidget>(name);
    const QPoint local(5, 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, local, w->mapToGlobal(local));
    QApplication::sendEvent(w, &event);
    EXPECT_TRUE(main.ppmMain()->isVisible()) << name;
    // The popup opens with its top-left corner at the global pointer point, not at the element's
    // corner.
    EXPECT_EQ(main.ppmMain()->pos(), w->mapToGlobal(local)) << name;
    // Hidden again so that each element must open the popup by itself.
    main.ppmMain()->hide();
  }
}

// What the grabbed window shows at a client point.
QRgb At(const QImage& shot, int x, int y) { return shot.pixel(x, y) & 0xFFFFFF; }

TEST_F(WindowTest, RenderedRidgesStripAndCaption) {
  TMain& main = Make();
  // Changing the caption makes the right-justified label re-place itself before the grab.
  Dispatch(main, Form::Handler::CorelDRAWXClick);  // a caption shorter than the stored one
  const QImage shot = main.grab().toImage();
  // grab() covers the client area only, so the image is the stored 512×386.
  ASSERT_EQ(shot.size(), QSize(512, 386));
  // Alpha is masked off so the palette colours compare with At().
  const QRgb light = main.palette().color(QPalette::Light).rgb() & 0xFFFFFF;
  const QRgb dark = main.palette().color(QPalette::Dark).rgb() & 0xFFFFFF;
  // Each 2-pixel bevel is a ridge: a lit row over a shaded row. Bevel1 sits at y = 71 and Bevel3
  // at y = 333.
  for (int x : {1, 256, 510}) {
    EXPECT_EQ(At(shot, x, 71), light) << x;
    EXPECT_EQ(At(shot, x, 72), dark) << x;
    EXPECT_EQ(At(shot, x, 333), light) << x;
    EXPECT_EQ(At(shot, x, 334), dark) << x;
  }
  // The status frame: lit top and left, shaded right and bottom.
  EXPECT_EQ(At(shot, 400, 310), light);
  EXPECT_EQ(At(shot, 2, 320), light);
  EXPECT_EQ(At(shot, 511, 320), dark);
  EXPECT_EQ(At(shot, 400, 329), dark);

  // Rows 34 to 419 of the strip fill client rows 0 to 385, one colour across each row; look
  // where nothing else covers the background.
  const QImage strip = Assets::Artwork("background.jpg");
  // These rows avoid the elements. For example, 109 lies below the button row (78 + 25 = 103) and
  // the logo (76 + 32 = 108) but above MainImage at 110.
  for (int y : {73, 75, 109, 331, 340, 347, 385})
    for (int x : {0, 200, 511}) EXPECT_EQ(At(shot, x, y), strip.pixel(0, y + 34) & 0xFFFFFF) << x << "," << y;

  // The version caption's ink ends just left of x = 479, where the logo begins (a full-width
  // "！" leaves a few pixels of bearing).
  int rightmost = -1;
  // Scans the label's 17 rows from y = 87, and only columns left of the logo, for dark ink.
  for (int y = 87; y < 87 + 17; ++y)
    for (int x = 300; x < 479; ++x)
      if (qGray(shot.pixel(x, y)) < 100) rightmost = std::max(rightmost, x);
  // Together these keep the ink's right end within 16 px of the logo's edge, without touching it.
  EXPECT_GT(rightmost, 462);
  EXPECT_LT(rightmost, 479);
}

TEST_F(WindowTest, DisabledButtonsShowGreyGlyphAndCaption) {
  TMain& main = Make();
  auto* repair = Get<TBitBtn>("OneKeyRepair");
  const QRect glyph = repair->GlyphRect();
  const QRect caption = repair->CaptionRect();
  // This counts the pixels strictly between glyph and caption. For example, a glyph ending at
  // column 30 and a caption starting at 35 leave 4 pixels.
  EXPECT_EQ(caption.left() - glyph.right() - 1, 4);
  // width − 1 − caption.right() is the margin right of the caption. It must equal the glyph's left
  // margin, to within a pixel.
  EXPECT_LE(std::abs(glyph.left() - (repair->width() - 1 - caption.right())), 1);  // the pair centred
  // Grabs the whole button and crops it to the glyph, so both shots cover the same pixels.
  const auto glyphShot = [&] { return repair->grab().toImage().copy(glyph); };
  const QImage disabled = glyphShot();
  main.EnableActionButtons();
  const QImage enabled = glyphShot();
  // Enabling must change the glyph's pixels, so the first shot really is the disabled rendering.
  EXPECT_NE(disabled, enabled);
  // Every pixel of the disabled rendering is grey.
  for (int y = 0; y < disabled.height(); ++y)
    for (int x = 0; x < disabled.width(); ++x) {
      const QRgb p = disabled.pixel(x, y);
      // Only red against blue is compared, within 40; green is not checked.
      EXPECT_LE(std::abs(qRed(p) - qBlue(p)), 40) << x << "," << y;
    }
}

}  // namespace
