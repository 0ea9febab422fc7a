// Whether a top-level window can be seen at all: shown, not minimised, exposed, and not wholly
// covered by other windows where the window system says so (an X server without a
// compositing manager does, to clients that ask). Animations use it to stop drawing what
// nobody can see.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class TWindowSight : public QObject, public QAbstractNativeEventFilter {
public:
  // `changed` runs, from the event loop, whenever Seen() may have changed.
  TWindowSight(QWidget* window, std::function<void()> changed);
  ~TWindowSight() override;

  bool Seen() const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
  void Watch();
  void Changed();

  QPointer<QWidget> window_;
  QPointer<QWindow> watchedHandle_;
  WId askedFor_ = 0;  // the native window whose visibility changes the server reports to us
  bool covered_ = false;
  std::function<void()> changed_;
};
