/*
 * Builds and drives the main window. The constructor sets the fixed frame, creates the form's
 * elements and non-visual parts, wires clicks and the timer to Dispatch, starts the detect timer
 * and, for a full creation, dispatches FormCreate. Components live in components_ and are found by
 * object name. The popup menu and its items are made lazily, on first need. Outside logic reaches
 * the window through the global Main and the view setters, and RunBeside runs slow work on a
 * thread while events keep flowing.
 */
#include "app/main_window.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <exception>
#include <thread>

#include "app/accessibility.h"
#include "app/assets.h"
#include "app/banner.h"
#include "app/bevel.h"
#include "app/bit_button.h"
#include "app/fonts.h"
#include "app/hint_window.h"
#include "app/image.h"
#include "app/label.h"
#include "app/prefix_chooser.h"
#include "app/window_palette.h"
#include "app/xp_menu.h"
#include "texts/texts.h"

// Set by the constructor and cleared only by the destructor of that same window, so a newer window
// takes over the entry.
TMain* Main = nullptr;

namespace {

QString FromAnsi(const AnsiString& text) { return QString::fromStdString(Cp936ToUtf8(text)); }

}  // namespace

QRect DesktopRect() {
  QRect all;
  // Union of every screen's geometry: two 1920x1080 screens side by side give a 3840x1080
  // rectangle. With no screens the result is an empty QRect.
  for (const QScreen* screen : QGuiApplication::screens()) all = all.united(screen->geometry());
  return all;
}

QPoint CentredOn(const QRect& desktop, QSize outer) {
  // Uses integer halves: a 3840x1080 desktop at 0,0 and a 400x300 frame give 1720,390.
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
  setFont(WindowFont(form.font));
  setWindowTitle(QString::fromUtf8(form.caption.c_str()));
  setWindowIcon(Assets::ProgramIcon());
  // The stored position lasts only until the first show, when showEvent centres the window.
  move(form.storedLeft, form.storedTop);

  CreateElements();
  // Records how many components the elements made, before the non-visual ones are added.
  popupAt_ = components_.size();
  CreateNonVisual();
  Wire();
  DetectTimer->start();
  if (creation == Creation::Full) Dispatch(*this, Form::Handler::FormCreate);
}

TMain::~TMain() {
  if (Main == this) Main = nullptr;
}

void TMain::Wire() {
  // Each handler becomes a closure that dispatches it on this window.
  const auto dispatch = [this](Form::Handler handler) { return [this, handler] { Dispatch(*this, handler); }; };
  // The clicks the form names, and the timer's tick.
  for (const Form::Element& e : Form::Elements()) {
    if (e.click == Form::Handler::None) continue;
    const auto click = dispatch(e.click);
    // Component may create the popup to find a menu item's name. Buttons connect by signal, and
    // images and banners take the closure in OnClick.
    QObject* c = Component(e.name);
    if (auto* button = qobject_cast<QPushButton*>(c)) connect(button, &QPushButton::clicked, this, click);
    else if (auto* image = dynamic_cast<TImage*>(c)) image->OnClick = click;
    else if (auto* banner = dynamic_cast<TBanner*>(c)) banner->OnClick = click;
  }
  connect(DetectTimer, &QTimer::timeout, this, dispatch(Form::Handler::DetectTimerTimer));
  // For readers: the maker's logo does what the popup's studio item does and takes its name;
  // the picture area shows what the version caption says.
  for (const Form::MenuItem& item : Form::Menu())
    if (QByteArrayView(item.name) == "Quenly") Quenlylogo->setAccessibleName(MenuCaption(item));
  MainImage->LabelledBy = CorelDRAWVersion;
  // Shift+F10 opens the popup as the Menu key does: a context menu asked for from the keyboard,
  // at the focused element.
  connect(new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this), &QShortcut::activated, this, [this] {
    // Without a focused widget the window itself gets the event. The position is the centre of the
    // cursor rectangle the widget reports for input methods.
    QWidget* at = focusWidget() ? focusWidget() : this;
    const QPoint pos = at->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, pos, at->mapToGlobal(pos));
    QCoreApplication::sendEvent(at, &event);
  });
}

QObject* TMain::Made(const QString& name) const {
  // Looks only at components already made and never creates the popup. It returns the first one
  // with that name.
  for (QObject* c : components_)
    if (c->objectName() == name) return c;
  return nullptr;
}

QObject* TMain::Component(const QString& name) {
  if (QObject* c = Made(name)) return c;
  // The popup is created at most once for a lookup. After it exists, a miss returns null at once.
  if (popup_) return nullptr;
  CreatePopup();
  return Made(name);
}

const std::vector<QObject*>& TMain::Components() {
  // Makes sure the popup exists, so the list includes its components too.
  ppmMain();
  return components_;
}

QMenu* TMain::ppmMain() {
  if (!popup_) CreatePopup();
  return popup_;
}

// ---- The views the logic drives ----

void TMain::SetWindowCaption(const AnsiString& text) {
  // With a CaptionLabel set, the form text and the label are combined through the
  // CaptionWithPrefix text. Otherwise the text is shown alone.
  setWindowTitle(CaptionLabel.isEmpty() ? FromAnsi(text)
                                        : QString::fromStdString(FormatText(TextId::CaptionWithPrefix,
                                                                            {Cp936ToUtf8(text), CaptionLabel.toStdString()})));
}

void TMain::SetHint(const AnsiString& element, const AnsiString& hint) {
  // A name that matches nothing, or matches something that is not a widget, changes no tooltip.
  if (auto* widget = qobject_cast<QWidget*>(Made(FromAnsi(element)))) widget->setToolTip(FromAnsi(hint));
}

void TMain::SetStatusText(const AnsiString& text) { InstallStatus->SetCaption(FromAnsi(text)); }

void TMain::SetVersionCaption(const AnsiString& text) { CorelDRAWVersion->SetCaption(FromAnsi(text)); }

void TMain::ShowWelcomePicture() { MainImage->Assign(*Welcome); }

void TMain::CopyPictureByName(const AnsiString& name) {
  const QString wanted = FromAnsi(name);
  // Every image with that name is copied in turn, so with duplicates the last one copied stays.
  for (QObject* c : components_)
    if (auto* image = dynamic_cast<TImage*>(c); image && image->objectName() == wanted) MainImage->Assign(*image);
}

void TMain::ShowLogoEntry(int entry) {
  CorelDRAWLogo->Clear();
  // The logo is cleared and set back to 32 by 32 before the entry's picture goes in.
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
  // Focus moves only when nothing has focus, or when focus still sits where this window last
  // placed it, so focus the user chose is kept.
  if (!focusWidget() || focusWidget() == firstFocus_) PlaceFirstFocus();
}

void TMain::PlaceFirstFocus() {
  firstFocus_ = nullptr;
  // The order sets precedence: the first enabled button of the three gets focus. If none is
  // enabled, firstFocus_ stays null.
  for (QWidget* button : {static_cast<QWidget*>(OneKeyRepair), static_cast<QWidget*>(CorelDRAWX),
                          static_cast<QWidget*>(OtherTools)})
    if (!firstFocus_ && button->isEnabled()) firstFocus_ = button;
  if (firstFocus_) firstFocus_->setFocus();
}

void TMain::Refresh() { repaint(); }

void TMain::RunBeside(const std::function<void()>& work) {
  // Runs the work on a new thread while a local event loop keeps the window responsive. Any
  // exception the work throws is rethrown on this thread.
  QEventLoop loop;
  std::exception_ptr failed;
  std::thread beside([&] {
    try {
      work();
    } catch (...) {
      failed = std::current_exception();
    }
    // The quit is queued to the loop's thread, so it is handled inside loop.exec even when the
    // work finishes before exec begins.
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  // The loop ends early when the application quits; the work still runs to its end.
  loop.exec();
  // The join waits for the work even when the loop ended early, so `failed`, `loop` and `work`
  // outlive the thread.
  beside.join();
  if (failed) std::rethrow_exception(failed);
}

// Queued to this window's thread, so an update posted from a worker thread runs later on the GUI
// thread.
void TMain::Post(std::function<void()> update) { QMetaObject::invokeMethod(this, std::move(update), Qt::QueuedConnection); }

// ---- What the handlers ask of the window ----

HWND TMain::OwnerHandle() const { return reinterpret_cast<HWND>(winId()); }

void TMain::DropToolsPopup() { ppmMain()->popup(OtherToolsPopupPoint()); }

void TMain::ChoosePrefix() {
  // Emits only when ChooseAnotherPrefix returns a path. A cancelled choice does nothing.
  if (const auto chosen = ChooseAnotherPrefix(this)) emit PrefixChosen(*chosen);
}

QPoint TMain::OtherToolsPopupPoint() const {
  // The button's geometry and the frame's outer top-left corner go through Form::ToolsPopupPoint
  // to give the screen point for the popup.
  const QPoint outer = frameGeometry().topLeft();
  const Form::Point p =
      Form::ToolsPopupPoint({OtherTools->x(), OtherTools->y(), OtherTools->width(), OtherTools->height()}, outer.x(), outer.y());
  return QPoint(p.x, p.y);
}

// ---- Window behaviour ----

void TMain::CentreOnDesktop() { move(CentredOn(DesktopRect(), frameGeometry().size())); }

void TMain::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Centres on the first show only. Later shows leave the window where it is.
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
  // Accepting stops the event from passing on to a parent.
  event->accept();
}
