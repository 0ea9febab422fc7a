#include "app/single_window.h"

#include "system/prefix/host/instance_lock.h"

namespace {
std::filesystem::path PathOf(const QString& path) { return std::filesystem::path(path.toStdString()); }
}  // namespace

TWindowChannel::TWindowChannel(const QString& path, std::function<void()> show)
    : fd_(ListenForStarts(PathOf(path))), show_(std::move(show)) {
  if (fd_ < 0) return;
  notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
    if (AnswerStart(fd_)) show_();
  });
}

TWindowChannel::~TWindowChannel() {
  notifier_.reset();
  StopListening(fd_);
}

bool AskToShow(const QString& path, int timeoutMs) { return AskHolderToShow(PathOf(path), timeoutMs); }
