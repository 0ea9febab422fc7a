#include "app/banner.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "app/banner_movie.h"

TBanner::TBanner(QWidget* parent, const QString& name, QRect geometry) : QWidget(parent) {
  setObjectName(name);
  setGeometry(geometry);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  ticks_.setInterval(1000 / BannerMovie::FrameRate);
  ticks_.setTimerType(Qt::PreciseTimer);
  connect(&ticks_, &QTimer::timeout, this, [this] {
    frame_ = (frame_ + 1) % BannerMovie::FrameCount;
    update();
  });
}

QRectF TBanner::StageRect() const {
  const qreal scale = std::min(qreal(width()) / BannerMovie::StageWidth, qreal(height()) / BannerMovie::StageHeight);
  const QSizeF size(BannerMovie::StageWidth * scale, BannerMovie::StageHeight * scale);
  return QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

void TBanner::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor::fromRgb(BannerMovie::Background));
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRectF stage = StageRect();
  p.setClipRect(stage);
  p.translate(stage.topLeft());
  p.scale(stage.width() / BannerMovie::StageWidth, stage.height() / BannerMovie::StageHeight);
  BannerMovie::PaintFrame(p, frame_);
  if (hasFocus()) {
    p.resetTransform();
    p.setClipping(false);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(2, 2, -3, -3));
  }
}

void TBanner::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  ticks_.start();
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
