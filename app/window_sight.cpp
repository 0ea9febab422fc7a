/*
 * Tracks whether a top-level widget can be seen, and runs the callback from the event loop
 * whenever that may have changed. Show, hide, state-change and expose events from the widget and
 * its native window feed Changed(). Under X11 it also asks the server for visibility notices on
 * the native window, and nativeEventFilter keeps covered_ from them. Watch() runs again on each
 * Show of the widget, since the native window can be replaced.
 */
#include "app/window_sight.h"

#include <xcb/xcb.h>

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <cstdlib>

namespace {

// Null when the application is not on the X11 platform, which makes Watch() skip the server
// request.
xcb_connection_t* X11Connection() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

}  // namespace

TWindowSight::TWindowSight(QWidget* window, std::function<void()> changed)
    : QObject(window), window_(window), changed_(std::move(changed)) {
  window->installEventFilter(this);
  Watch();
}

TWindowSight::~TWindowSight() {
  // The native filter exists only if a request once succeeded, which a non-zero askedFor_ records.
  if (askedFor_) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool TWindowSight::Seen() const {
  if (!window_ || !window_->isVisible() || window_->isMinimized() || covered_) return false;
  const QWindow* handle = window_->windowHandle();
  return handle && handle->isExposed();
}

void TWindowSight::Watch() {
  // The native window exists once the widget has been shown; it may be made anew later.
  QWindow* handle = window_ ? window_->windowHandle() : nullptr;
  if (!handle) return;
  if (handle != watchedHandle_) {
    handle->installEventFilter(this);
    watchedHandle_ = handle;
  }
  xcb_connection_t* connection = X11Connection();
  const WId id = window_->winId();
  // Returning when id equals askedFor_ spares a round trip on repeated Shows of the same native
  // window.
  if (!connection || id == askedFor_) return;
  // Ask for visibility changes on top of the events the toolkit chose, which it does not
  // change afterwards.
  const auto window = static_cast<xcb_window_t>(id);
  xcb_get_window_attributes_reply_t* attributes =
      xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
  if (!attributes) return;
  const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
  free(attributes);
  xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(connection);
  // The native filter is installed once; a new native window later only updates askedFor_, and
  // covered_ restarts at false because that window has sent no notice yet.
  if (!askedFor_) QCoreApplication::instance()->installNativeEventFilter(this);
  askedFor_ = id;
  covered_ = false;
}

void TWindowSight::Changed() {
  // After the toolkit has handled the event, so that the window's state is up to date.
  QTimer::singleShot(0, this, [this] {
    if (changed_) changed_();
  });
}

bool TWindowSight::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Show:
      if (watched == window_) Watch();
      Changed();
      break;
    case QEvent::Hide:
    case QEvent::WindowStateChange:
    case QEvent::Expose:
      Changed();
      break;
    default:
      break;
  }
  return false;
}

bool TWindowSight::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The top bit of response_type marks events sent by another client, so it is masked off before
  // comparing.
  if ((event->response_type & 0x7F) != XCB_VISIBILITY_NOTIFY) return false;
  const auto* visibility = static_cast<const xcb_visibility_notify_event_t*>(message);
  if (visibility->window != askedFor_) return false;
  const bool covered = visibility->state == XCB_VISIBILITY_FULLY_OBSCURED;
  if (covered != covered_) {
    covered_ = covered;
    Changed();
  }
  return false;
}
