#include "app/image.h"

#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

TImage::TImage(QWidget* parent, const QString& name, QRect geometry, bool stretch)
    : QWidget(parent), stretch_(stretch) {
  setObjectName(name);
  setAttribute(Qt::WA_NoSystemBackground);
  setGeometry(geometry);
}

void TImage::SetPicture(const QPixmap& picture) {
  source_ = nullptr;
  picture_ = picture;
  scaled_ = QPixmap();
  update();
}

void TImage::SetPictureSource(std::function<QPixmap()> source) {
  SetPicture(QPixmap());
  source_ = std::move(source);
}

void TImage::Assign(const TImage& source) {
  if (!source.source_) return SetPicture(source.picture_);
  // Made here, inside the handler that asks for it (a picture that does not decode is reported
  // there), after the old one is let go, so that the two are never held at once.
  SetPicture(QPixmap());
  SetPicture(source.source_());
}

const QPixmap& TImage::Picture() const {
  if (source_) {
    picture_ = source_();
    source_ = nullptr;
  }
  return picture_;
}

void TImage::resizeEvent(QResizeEvent*) { scaled_ = QPixmap(); }

void TImage::PaintPicture() {
  if (Picture().isNull()) return;
  QPainter p(this);
  if (!stretch_) {
    p.drawPixmap(0, 0, picture_);
    return;
  }
  // Proportions are not kept: the picture fills the element exactly, scaled once to the
  // screen's pixels so that a dense screen gets all the pixels a picture of scale 2 has.
  const qreal ratio = devicePixelRatioF();
  const QSize pixels = (QSizeF(size()) * ratio).toSize();
  if (picture_.width() == 1 && picture_.height() == pixels.height()) {
    // A one-pixel column stretched across is that column repeated: drawn as such, it needs no
    // scaled copy of the whole element's size.
    QPixmap column = picture_;
    column.setDevicePixelRatio(ratio);
    p.drawTiledPixmap(rect(), column);
    return;
  }
  if (scaled_.isNull() || scaled_.devicePixelRatio() != ratio) {
    scaled_ = picture_.size() == pixels
                  ? picture_
                  : picture_.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled_.setDevicePixelRatio(ratio);
  }
  p.drawPixmap(0, 0, scaled_);
}

void TImage::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !OnClick) return event->ignore();
  pressed_ = true;
}

void TImage::paintEvent(QPaintEvent*) {
  PaintPicture();
  if (!hasFocus()) return;
  QPainter p(this);
  QStyleOptionFocusRect focus;
  focus.initFrom(this);
  style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
}

// A clickable picture reached with Tab is pressed with Space or Enter, as a button is.
void TImage::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (OnClick && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) return OnClick();
  QWidget::keyPressEvent(event);
}

void TImage::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update();
}

void TImage::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressed_) return event->ignore();
  pressed_ = false;
  if (rect().contains(event->position().toPoint()) && OnClick) OnClick();
}

TImageList::TImageList(QObject* parent, const QString& name, int count, std::function<QPixmap(int)> entry)
    : QObject(parent), pictures_(static_cast<size_t>(std::max(count, 0))), entry_(std::move(entry)) {
  setObjectName(name);
}

QPixmap TImageList::Get(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= pictures_.size()) return QPixmap();
  QPixmap& picture = pictures_[static_cast<size_t>(index)];
  if (picture.isNull()) picture = entry_(index);
  return picture;
}
