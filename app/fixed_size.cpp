#include "app/fixed_size.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// How long a window waits at most for the compositor's answer before it draws again (a
// compositor that refused a state sends nothing back).
constexpr int kAnswerWaitMs = 1000;
// How often, and how many times at most, a full-screen window asks to be shown normally.
constexpr int kLeaveEveryMs = 150, kLeaveAsks = 20;

bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

// One window's watch over the state its native window is given.
class TSizeKeeper : public QObject {
public:
  TSizeKeeper(QWidget* widget, QWindow* window) : QObject(window), widget_(widget), window_(window) {
    // Asked for by the window's own title bar: hold the drawing before the compositor answers.
    connect(window, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
      if (state == Qt::WindowMaximized && Fixed()) Hold();
    });
    window->installEventFilter(this);
    wait_.setSingleShot(true);
    wait_.setInterval(kAnswerWaitMs);
    connect(&wait_, &QTimer::timeout, this, [this] { DrawAgain(); });
    // Asked again until the compositor answers: one that sees no frame drawn in the state
    // yet leaves the request unanswered.
    leave_.setInterval(kLeaveEveryMs);
    connect(&leave_, &QTimer::timeout, this, [this] {
      if (++leaveAsked_ > kLeaveAsks) leave_.stop();
      window_->setWindowStates(Qt::WindowNoState);
    });
  }

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // A state the window system has applied (on Wayland: acknowledged to the compositor).
    if (event->type() != QEvent::WindowStateChange || !event->spontaneous() || !Fixed()) return false;
    const Qt::WindowStates state = window_->windowStates();
    if (state & Qt::WindowMaximized) {
      Hold();
      // A maximised Wayland window must draw exactly the compositor's size, and a compositor
      // may not answer a plain request for the normal state when the window has not drawn
      // since it was maximised. Full screen allows a smaller frame: the way back goes there.
      window_->setWindowStates(OnWayland() ? Qt::WindowFullScreen : Qt::WindowNoState);
    } else if (state & Qt::WindowFullScreen) {
      // One frame in the full-screen state (a compositor may answer a request for the normal
      // state only once the window has drawn in this one), then back to the normal one.
      DrawAgain();
      widget_->repaint();
      leaveAsked_ = 0;
      leave_.start();
    } else {
      leave_.stop();
      DrawAgain();
      widget_->update();
    }
    return false;
  }

private:
  bool Fixed() const { return widget_ && widget_->minimumSize() == widget_->maximumSize(); }
  void Hold() {
    if (!held_) {
      held_ = true;
      drewBefore_ = widget_->updatesEnabled();
      widget_->setUpdatesEnabled(false);
    }
    wait_.start();
  }
  void DrawAgain() {
    wait_.stop();
    if (!held_) return;
    held_ = false;
    if (widget_ && drewBefore_) widget_->setUpdatesEnabled(true);
  }

  QPointer<QWidget> widget_;
  QWindow* window_;
  QTimer wait_;
  QTimer leave_;  // asks for the normal state while the window is in full screen
  int leaveAsked_ = 0;
  bool held_ = false;  // drawing stopped until the compositor has answered
  bool drewBefore_ = true;
};

// Gives every top-level widget a keeper when it is first shown (a box takes its fixed size
// only as it shows, so whether the size is fixed is asked when the state changes).
class TFixedSizeWatch : public QObject {
protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (!widget->isWindow()) return false;
    QWindow* window = widget->windowHandle();
    if (window && !window->findChild<TSizeKeeper*>(QString(), Qt::FindDirectChildrenOnly))
      new TSizeKeeper(widget, window);
    return false;
  }
};

}  // namespace

void KeepFixedSizeWindows() {
  auto* watch = new TFixedSizeWatch;
  watch->setParent(qApp);
  qApp->installEventFilter(watch);
}
