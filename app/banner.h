// The advertisement banner across the top of the window: plays the banner movie in a loop at
// its own frame rate, scaled to fit with its proportions kept on the movie's background colour.
// It plays only while someone can see it: not while its window is hidden, minimised or wholly
// covered. A left click, or Enter or Space while it has the focus,
// is handed to OnClick; the focus shows as a dotted frame.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace BannerMovie {
class Player;
}
class TWindowSight;

class TBanner : public QWidget {
public:
  TBanner(QWidget* parent, const QString& name, QRect geometry);
  ~TBanner() override;

  // Where the stage lands inside the banner.
  QRectF StageRect() const;

  std::function<void()> OnClick;

protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

private:
  void UpdatePlaying();

  QTimer ticks_{this};  // its child BannerTicks, running while the movie plays
  int frame_ = 0;
  QPointer<TWindowSight> sight_;  // made when first shown, when the window has its native window
  std::unique_ptr<BannerMovie::Player> player_;
};
