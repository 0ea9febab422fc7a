// The window built from its form (form/): every element in creation order with its
// place, size, font, text and flags; the popup tree; the non-visual parts.
#include <QAction>
#include <algorithm>

#include "app/assets.h"
#include "app/banner.h"
#include "app/bevel.h"
#include "app/bit_button.h"
#include "app/fonts.h"
#include "app/hint_window.h"
#include "app/image.h"
#include "app/label.h"
#include "app/main_window.h"
#include "app/xp_menu.h"
#include "form/reading_order.h"
#include "form/window_form.h"
#include "frontend/dispatch.h"

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

QRect Box(const Form::Box& b) { return QRect(b.left, b.top, b.width, b.height); }

QPalette::ColorRole RoleOf(Form::SysColour colour) {
  switch (colour) {
    case Form::SysColour::ButtonFace: return QPalette::Button;
    case Form::SysColour::DarkShadow: return QPalette::Shadow;
    case Form::SysColour::ButtonHighlight: return QPalette::Light;
    case Form::SysColour::ButtonShadow: return QPalette::Dark;
    case Form::SysColour::Highlight: return QPalette::Highlight;
    case Form::SysColour::WindowText:
    case Form::SysColour::MenuText: break;
  }
  return QPalette::WindowText;
}

}  // namespace

void TMain::CreateElements() {
  scale_ = Assets::ScreenScale();
  const int scale = scale_;
  for (const Form::Element& e : Form::Elements()) {
    QWidget* widget = nullptr;
    switch (e.kind) {
      case Form::Kind::Image: {
        auto* image = new TImage(this, e.name, Box(e.box), e.stretch);
        // The hidden holders' pictures are decoded only when first copied into MainImage.
        if (e.picture && e.visible)
          image->SetPicture(QPixmap::fromImage(Assets::Artwork(e.picture, scale)));
        else if (e.picture)
          image->SetPictureSource([file = e.picture, scale] { return QPixmap::fromImage(Assets::Artwork(file, scale)); });
        widget = image;
        break;
      }
      case Form::Kind::Bevel:
        widget = new TBevel(this, e.name, Box(e.box),
                            e.bevel == Form::BevelShape::TopLine ? TBevel::Shape::TopLine : TBevel::Shape::Box);
        break;
      case Form::Kind::Label:
        widget = new TLabel(this, e.name, Box(e.box), WindowFont(e.font), RoleOf(e.colour),
                            e.justify == Form::Justify::Right ? TLabel::Justify::Right : TLabel::Justify::Left,
                            U(e.text));
        break;
      case Form::Kind::Button:
        widget = new TBitBtn(this, e.name, Box(e.box), U(e.text), Assets::Artwork(e.picture, scale), e.glyphs);
        break;
      case Form::Kind::Banner:
        widget = new TBanner(this, e.name, Box(e.box));
        break;
    }
    Add(widget);
    if (!e.visible) widget->hide();
    if (!e.enabled) widget->setEnabled(false);
    if (e.handCursor) widget->setCursor(Qt::PointingHandCursor);
    if (e.hint) widget->setToolTip(U(e.hint));
  }
  // Tab goes through the window as the eye reads it: the banner, CorelDRAW's logo, then the
  // bottom row from the maker's logo to 其它工具. The clickable pictures take the focus from
  // the keyboard only.
  QWidget* previous = nullptr;
  for (const Form::Element* e : Form::ReadingOrder()) {
    auto* widget = qobject_cast<QWidget*>(Made(QString::fromLatin1(e->name)));
    if (!widget) continue;
    if (e->kind == Form::Kind::Image) widget->setFocusPolicy(Qt::TabFocus);
    if (previous) setTabOrder(previous, widget);
    previous = widget;
  }

  const auto get = [this]<class T>(T*& member, const char* name) { member = static_cast<T*>(Component(name)); };
  get(Image1, "Image1");
  get(Bevel2, "Bevel2");
  get(MainImage, "MainImage");
  get(InstallStatus, "InstallStatus");
  get(CorelDRAWVersion, "CorelDRAWVersion");
  get(Bevel3, "Bevel3");
  get(CorelDRAWLogo, "CorelDRAWLogo");
  get(Bevel1, "Bevel1");
  get(QuenlyStudio, "QuenlyStudio");
  get(Copyright, "Copyright");
  get(Quenlylogo, "Quenlylogo");
  get(Welcome, "Welcome");
  get(OneKeyRepair, "OneKeyRepair");
  get(OtherTools, "OtherTools");
  get(CorelDRAWX, "CorelDRAWX");
  get(ADFlash, "ADFlash");
  Image1->setAttribute(Qt::WA_OpaquePaintEvent);
  PlaceFirstFocus();
}

QString TMain::MenuCaption(const Form::MenuItem& item) { return U(item.caption).replace('&', "&&"); }

void TMain::CreatePopup() {
  popup_ = new QMenu(this);
  popup_->setObjectName(Form::PopupName);
  std::vector<QObject*> made{popup_};
  const int scale = scale_;
  QMenu* submenu = nullptr;
  const auto items = Form::Menu();
  for (size_t i = 0; i < items.size(); ++i) {
    const Form::MenuItem& e = items[i];
    QMenu* into = e.depth == 1 && submenu ? submenu : popup_;
    QAction* action;
    if (Form::OpensSubmenu(i)) {
      submenu = new QMenu(into);
      submenu->setObjectName(QString::fromLatin1(e.name) + "Menu");
      action = submenu->menuAction();
    } else {
      action = new QAction(into);
    }
    action->setObjectName(e.name);
    // A separator is a line: no "-" for a screen reader to say.
    const bool separator = Form::IsSeparator(e);
    action->setSeparator(separator);
    if (!separator) action->setText(MenuCaption(e));
    if (e.picture) action->setIcon(MenuPicture(Assets::MenuPicture(e.picture, scale)));
    if (e.click != Form::Handler::None)
      connect(action, &QAction::triggered, this, [this, click = e.click] { Dispatch(*this, click); });
    into->addAction(action);
    made.push_back(action);
  }
  // The popup and its items keep their place in creation order, after the elements.
  components_.insert(components_.begin() + static_cast<std::ptrdiff_t>(popupAt_), made.begin(), made.end());
  XPMenu->Style(popup_);
}

void TMain::CreateNonVisual() {
  DanHint = Add(new TDanHint(this));
  XPMenu = Add(new TXPMenu(this));
  DetectTimer = Add(new QTimer(this));
  DetectTimer->setObjectName("DetectTimer");
  DetectTimer->setInterval(Form::DetectTimerInterval);
  DetectTimer->setSingleShot(true);
  // The version logos are shown only from the report on; each is cut from the list when first shown.
  CorelDRAWLogoS = Add(new TImageList(this, Form::Logos().name, Form::Logos().count,
                                      [scale = scale_](int i) { return Assets::LogoListEntry(i, scale); }));
}
