// One window per prefix, the window's side: the start holding the prefix's lock listens beside
// it, and a later start on the same prefix asks it to show its window, then ends.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class TWindowChannel : public QObject {
public:
  // Listens at `path` (replacing what a crashed holder left there: the caller holds the lock)
  // and calls `show` for every start that knocks, with the activation token it handed on
  // (empty when it had none).
  TWindowChannel(const QString& path, std::function<void(const QString& token)> show);
  ~TWindowChannel() override;

private:
  int fd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::function<void(const QString&)> show_;
};

// Brings `window` back and forward for a later start: shown again if it was minimised, raised
// and given the focus. On Wayland a window cannot raise itself: it asks the compositor with
// the start's activation token, and a window that nobody can see (a compositor without
// activation leaves a minimised one where it is) is shown anew, which a compositor maps like
// a window just opened.
void BringForward(QWidget* window, const QString& token);
