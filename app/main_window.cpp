#include "app/main_window.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QScreen>

#include "app/accessibility.h"
#include "app/assets.h"
#include "app/banner.h"
#include "app/bevel.h"
#include "app/bit_button.h"
#include "app/fonts.h"
#include "app/handler_guard.h"
#include "app/hint_window.h"
#include "app/image.h"
#include "app/label.h"
#include "app/window_palette.h"
#include "app/xp_menu.h"
#include "catalogue/program_texts.h"
#include "catalogue/showcase.h"
#include "repair/one_key_repair.h"
#include "shell/commands.h"

TMain* Main = nullptr;

namespace {

QString FromAnsi(const AnsiString& text) { return QString::fromStdString(Cp936ToUtf8(text)); }

}  // namespace

QRect DesktopRect() {
  QRect all;
  for (const QScreen* screen : QGuiApplication::screens()) all = all.united(screen->geometry());
  return all;
}

QPoint CentredOn(const QRect& desktop, QSize outer) {
  return QPoint(desktop.x() + (desktop.width() - outer.width()) / 2,
                desktop.y() + (desktop.height() - outer.height()) / 2);
}

TMain::TMain(Creation creation) : QWidget(nullptr) {
  Main = this;
  InstallAccessibility();
  const Form::FormSettings& form = Form::Main();
  setObjectName(form.name);
  // A fixed single border: close and minimise, no maximise.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFixedSize(form.clientWidth, form.clientHeight);
  setPalette(WindowPalette());
  setFont(WindowFont(FontFace::MsSansSerif, form.font.height));
  setWindowTitle(QString::fromUtf8(form.caption));
  setWindowIcon(Assets::ProgramIcon());
  move(form.storedLeft, form.storedTop);

  CreateElements();
  popupAt_ = components_.size();
  CreateNonVisual();
  Wire();
  DetectTimer->start();
  if (creation == Creation::Full) Guarded([this] { FormCreate(); });
}

TMain::~TMain() {
  if (Main == this) Main = nullptr;
}

void TMain::Wire() {
  const auto guard = [this](Handler handler) {
    return [this, handler] { Guarded([this, handler] { (this->*handler)(); }); };
  };
  // The clicks the form names, and the timer's tick.
  for (const Form::Element& e : Form::Elements()) {
    const Handler click = HandlerOf(e.click);
    if (!click) continue;
    QObject* c = Component(e.name);
    if (auto* button = qobject_cast<QPushButton*>(c)) connect(button, &QPushButton::clicked, this, guard(click));
    else if (auto* image = dynamic_cast<TImage*>(c)) image->OnClick = guard(click);
    else if (auto* banner = dynamic_cast<TBanner*>(c)) banner->OnClick = guard(click);
  }
  connect(DetectTimer, &QTimer::timeout, this, guard(&TMain::DetectTimerTimer));
  // For readers: the maker's logo does what the popup's studio item does and takes its name;
  // the picture area shows what the version caption says.
  for (const Form::MenuItem& item : Form::Menu())
    if (QByteArrayView(item.name) == "Quenly") Quenlylogo->setAccessibleName(MenuCaption(item));
  MainImage->LabelledBy = CorelDRAWVersion;
}

QObject* TMain::Made(const QString& name) const {
  for (QObject* c : components_)
    if (c->objectName() == name) return c;
  return nullptr;
}

QObject* TMain::Component(const QString& name) {
  if (QObject* c = Made(name)) return c;
  if (popup_) return nullptr;
  CreatePopup();
  return Made(name);
}

const std::vector<QObject*>& TMain::Components() {
  ppmMain();
  return components_;
}

QMenu* TMain::ppmMain() {
  if (!popup_) CreatePopup();
  return popup_;
}

// ---- The views the logic drives ----

void TMain::SetWindowCaption(const AnsiString& text) { setWindowTitle(FromAnsi(text)); }

void TMain::SetHint(const AnsiString& element, const AnsiString& hint) {
  if (auto* widget = qobject_cast<QWidget*>(Made(FromAnsi(element)))) widget->setToolTip(FromAnsi(hint));
}

void TMain::SetStatusText(const AnsiString& text) { InstallStatus->SetCaption(FromAnsi(text)); }

void TMain::SetVersionCaption(const AnsiString& text) { CorelDRAWVersion->SetCaption(FromAnsi(text)); }

void TMain::ShowWelcomePicture() { MainImage->Assign(*Welcome); }

void TMain::CopyPictureByName(const AnsiString& name) {
  const QString wanted = FromAnsi(name);
  for (QObject* c : components_)
    if (auto* image = dynamic_cast<TImage*>(c); image && image->objectName() == wanted) MainImage->Assign(*image);
}

void TMain::ShowLogoEntry(int entry) {
  CorelDRAWLogo->Clear();
  CorelDRAWLogo->resize(32, 32);
  CorelDRAWLogo->SetPicture(CorelDRAWLogoS->Get(entry));
}

void TMain::SetCreditsVisible(bool visible) {
  Quenlylogo->setVisible(visible);
  QuenlyStudio->setVisible(visible);
  Copyright->setVisible(visible);
}

void TMain::DisableDetectTimer() { DetectTimer->stop(); }

void TMain::EnableActionButtons() {
  OneKeyRepair->setEnabled(true);
  CorelDRAWX->setEnabled(true);
}

void TMain::Refresh() { repaint(); }

// ---- Handlers ----

void TMain::FormCreate() { ::FormCreate(*this); }
void TMain::AboutMeClick() { ::AboutMeClick(*this); }
void TMain::DetectTimerTimer() { ::DetectTimerTimer(*this); }
void TMain::CorelDRAWXClick() { ::CorelDRAWXClick(*this); }
void TMain::OneKeyRepairClick() { ::OneKeyRepairClick(*this); }

// Shortcut, web and mail commands: the shell module does the work; the window gives it its
// handle as the owner and ProgramTitle as the link name.
namespace {
HWND OwnerOf(const QWidget* w) { return reinterpret_cast<HWND>(w->winId()); }
}  // namespace

void TMain::OtherToolsClick() { ppmMain()->popup(OtherToolsPopupPoint()); }
void TMain::StartMenuClick() { ::StartMenuClick(ProgramTitle); }
void TMain::ProgramsClick() { ::ProgramsClick(ProgramTitle); }
void TMain::DesktopClick() { ::DesktopClick(ProgramTitle); }
void TMain::QuickLaunchClick() { ::QuickLaunchClick(ProgramTitle); }
void TMain::AllShortClick() { ::AllShortClick(ProgramTitle); }
void TMain::ZorvinPSClick() { ::ZorvinPSClick(OwnerOf(this)); }
void TMain::Zorvin3DClick() { ::Zorvin3DClick(OwnerOf(this)); }
void TMain::ZorvinACADClick() { ::ZorvinACADClick(OwnerOf(this)); }
void TMain::TovrinClick() { ::TovrinClick(OwnerOf(this)); }
void TMain::SoftWWWUrlClick() { ::SoftWWWUrlClick(OwnerOf(this)); }
void TMain::MailToClick() { ::MailToClick(OwnerOf(this)); }
void TMain::TalkToFriendClick() { ::TalkToFriendClick(OwnerOf(this)); }
void TMain::QuenlyClick() { ::QuenlyClick(OwnerOf(this)); }
void TMain::CorelDRAWLogoClick() { ::CorelDRAWLogoClick(OwnerOf(this)); }
void TMain::ADFlashClick() { ::BannerClick(OwnerOf(this)); }

QPoint TMain::OtherToolsPopupPoint() const {
  const QPoint outer = frameGeometry().topLeft();
  const TPoint p = ::OtherToolsPopupPoint({OtherTools->x(), OtherTools->y(), OtherTools->width(), OtherTools->height()},
                                          outer.x(), outer.y());
  return QPoint(p.X, p.Y);
}

// ---- Window behaviour ----

void TMain::CentreOnDesktop() { move(CentredOn(DesktopRect(), frameGeometry().size())); }

void TMain::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (placed_) return;
  placed_ = true;
  CentreOnDesktop();
  // The frame's size is known only once the window manager has framed the window; centre
  // again then, unless the user has moved the window already.
  const QSize first = frameGeometry().size();
  const QPoint at = pos();
  QTimer::singleShot(0, this, [this, first, at] {
    if (frameGeometry().size() != first && pos() == at) CentreOnDesktop();
  });
}

void TMain::contextMenuEvent(QContextMenuEvent* event) {
  // Elements have no menu of their own; their right-clicks arrive here too.
  ppmMain()->popup(event->globalPos());
  event->accept();
}
