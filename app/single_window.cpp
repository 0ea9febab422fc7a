#include "app/single_window.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include "system/prefix/host/instance_lock.h"

TWindowChannel::TWindowChannel(const QString& path, std::function<void(const QString&)> show)
    : fd_(ListenForStarts(std::filesystem::path(path.toStdString()))), show_(std::move(show)) {
  if (fd_ < 0) return;
  notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
    std::string token;
    if (AnswerStart(fd_, &token)) show_(QString::fromStdString(token));
  });
}

TWindowChannel::~TWindowChannel() {
  notifier_.reset();
  StopListening(fd_);
}

namespace {

// Shows a Wayland window anew when nobody can see it. The compositor tells a window nothing of
// being minimised; a minimised one gets no frame callbacks, and Qt calls it not exposed once
// one is overdue (a tenth of a second after its last frame).
void ShowAnewIfUnseen(QWidget* window) {
  const QWindow* handle = window->windowHandle();
  if (window->isVisible() && handle && !handle->isExposed()) {
    window->hide();
    window->show();
  }
}

}  // namespace

void BringForward(QWidget* window, const QString& token) {
  const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
  if (wayland) {
    ShowAnewIfUnseen(window);
    // Qt hands this token to the compositor's activation as the window asks to be activated.
    if (!token.isEmpty()) qputenv("XDG_ACTIVATION_TOKEN", token.toLatin1());
  }
  window->showNormal();
  window->raise();
  window->activateWindow();
  if (wayland) {
    // A window minimised a moment ago may not be called unexposed yet; look again once its
    // overdue frame has been noticed, and once more on a busy machine.
    const QPointer<QWidget> guard(window);
    for (const int ms : {300, 1000})
      QTimer::singleShot(ms, window, [guard] {
        if (guard) ShowAnewIfUnseen(guard);
      });
  }
}
