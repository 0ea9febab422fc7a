#include "app/main_window.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QScreen>

#include "app/assets.h"
#include "app/banner.h"
#include "app/bevel.h"
#include "app/bit_button.h"
#include "app/fonts.h"
#include "app/handler_guard.h"
#include "app/hint_window.h"
#include "app/image.h"
#include "app/label.h"
#include "app/xp_menu.h"
#include "catalogue/showcase.h"
#include "repair/one_key_repair.h"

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
  setObjectName("Main");
  // A fixed single border: close and minimise, no maximise.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFixedSize(512, 386);
  setFont(WindowFont(FontFace::MsSansSerif, 11));
  setWindowTitle(QString::fromUtf8("绘影通Corel家族之CorelDRAW篇"));
  setWindowIcon(Assets::ProgramIcon());
  move(242, 123);

  CreateElements();
  CreatePopup();
  CreateNonVisual();
  Wire();
  DetectTimer->start();
  if (creation == Creation::Full) Guarded([this] { FormCreate(); });
}

TMain::~TMain() {
  if (Main == this) Main = nullptr;
}

void TMain::Wire() {
  const auto guard = [this](void (TMain::*handler)()) {
    return [this, handler] { Guarded([this, handler] { (this->*handler)(); }); };
  };
  connect(OneKeyRepair, &QPushButton::clicked, this, guard(&TMain::OneKeyRepairClick));
  connect(OtherTools, &QPushButton::clicked, this, guard(&TMain::OtherToolsClick));
  connect(CorelDRAWX, &QPushButton::clicked, this, guard(&TMain::CorelDRAWXClick));
  connect(DetectTimer, &QTimer::timeout, this, guard(&TMain::DetectTimerTimer));
  CorelDRAWLogo->OnClick = guard(&TMain::CorelDRAWLogoClick);
  Quenlylogo->OnClick = guard(&TMain::QuenlyClick);
  ADFlash->OnClick = guard(&TMain::ADFlashClick);
}

QObject* TMain::Component(const QString& name) const {
  for (QObject* c : components_)
    if (c->objectName() == name) return c;
  return nullptr;
}

// ---- The views the logic drives ----

void TMain::SetWindowCaption(const AnsiString& text) { setWindowTitle(FromAnsi(text)); }

void TMain::SetHint(const AnsiString& element, const AnsiString& hint) {
  if (auto* widget = qobject_cast<QWidget*>(Component(FromAnsi(element)))) widget->setToolTip(FromAnsi(hint));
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

// Shortcut, web and mail commands; the shell module fills them.
void TMain::OtherToolsClick() {}
void TMain::StartMenuClick() {}
void TMain::ProgramsClick() {}
void TMain::DesktopClick() {}
void TMain::QuickLaunchClick() {}
void TMain::AllShortClick() {}
void TMain::ZorvinPSClick() {}
void TMain::Zorvin3DClick() {}
void TMain::ZorvinACADClick() {}
void TMain::TovrinClick() {}
void TMain::SoftWWWUrlClick() {}
void TMain::MailToClick() {}
void TMain::TalkToFriendClick() {}
void TMain::QuenlyClick() {}
void TMain::CorelDRAWLogoClick() {}
void TMain::ADFlashClick() {}

QPoint TMain::OtherToolsPopupPoint() const {
  // Not a client-to-screen mapping: the fixed 2 and 28 stand for the frame and the title bar.
  const QPoint outer = frameGeometry().topLeft();
  return QPoint(OtherTools->x() + outer.x() + OtherTools->width() + 2,
                OtherTools->y() + outer.y() + OtherTools->height() + 28);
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
  ppmMain->popup(event->globalPos());
  event->accept();
}
