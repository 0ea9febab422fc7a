// One window per prefix, the window's side: the start holding the prefix's lock listens beside
// it, and a later start on the same prefix asks it to show its window, then ends.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <functional>
#include <memory>

class TWindowChannel : public QObject {
public:
  // Listens at `path` (replacing what a crashed holder left there: the caller holds the lock)
  // and calls `show` for every start that knocks.
  TWindowChannel(const QString& path, std::function<void()> show);
  ~TWindowChannel() override;
  bool Listening() const { return fd_ >= 0; }

private:
  int fd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::function<void()> show_;
};

// Asks the window listening at `path` to show itself. False when nobody answers within
// `timeoutMs` (the holder may still be starting, so this keeps trying until then).
bool AskToShow(const QString& path, int timeoutMs);
