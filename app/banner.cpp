#include "app/banner.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <cmath>

#include "app/banner_movie.h"
#include "app/window_sight.h"

TBanner::TBanner(QWidget* parent, const QString& name, QRect geometry) : QWidget(parent) {
  setObjectName(name);
  setGeometry(geometry);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  ticks_.setObjectName(QStringLiteral("BannerTicks"));
  ticks_.setInterval(1000 / BannerFrames::FrameRate);
  ticks_.setTimerType(Qt::PreciseTimer);
  connect(&ticks_, &QTimer::timeout, this, [this] {
    frame_ = (frame_ + 1) % BannerFrames::FrameCount;
    // Painted here and now rather than through a posted update request: the frame is due, and
    // the request would cost the event loop a wake-up of its own on every frame. Only where the
    // frame differs from the one before is painted and sent to the screen.
    if (!player_) repaint();
    else if (const QRegion changed = player_->Changed(frame_); !changed.isEmpty()) repaint(changed);
  });
}

TBanner::~TBanner() { delete sight_; }

QRectF TBanner::StageRect() const {
  const qreal scale = std::min(qreal(width()) / BannerFrames::StageWidth, qreal(height()) / BannerFrames::StageHeight);
  const QSizeF size(BannerFrames::StageWidth * scale, BannerFrames::StageHeight * scale);
  return QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

void TBanner::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRectF stage = StageRect();
  // The player fills the stage with the background itself; only the margins around it are
  // left here. The pixels wholly inside the stage are the player's.
  const QRect inside(QPoint(int(std::ceil(stage.left())), int(std::ceil(stage.top()))),
                     QPoint(int(std::floor(stage.right())) - 1, int(std::floor(stage.bottom())) - 1));
  for (const QRect& margin : QRegion(rect()).subtracted(inside)) p.fillRect(margin, BannerMovie::BackgroundColour());
  if (!player_ || player_->Stage() != stage || player_->PixelRatio() != devicePixelRatioF())
    player_ = std::make_unique<BannerMovie::Player>(stage, devicePixelRatioF());
  player_->Paint(p, frame_);
  if (hasFocus()) {
    p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(2, 2, -3, -3));
  }
}

void TBanner::UpdatePlaying() {
  if (isVisible() && sight_ && sight_->Seen()) {
    if (!ticks_.isActive()) ticks_.start();
  } else {
    ticks_.stop();
  }
}

void TBanner::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!sight_) sight_ = new TWindowSight(window(), [this] { UpdatePlaying(); });
  UpdatePlaying();
}

void TBanner::hideEvent(QHideEvent* event) {
  ticks_.stop();
  QWidget::hideEvent(event);
}

void TBanner::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick) OnClick();
  else event->ignore();
}

void TBanner::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && !event->isAutoRepeat() && OnClick)
    OnClick();
  else
    QWidget::keyPressEvent(event);
}

void TBanner::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update();
}

void TBanner::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}
