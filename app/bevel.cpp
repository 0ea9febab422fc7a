#include "app/bevel.h"

#include <QPainter>

TBevel::TBevel(QWidget* parent, const QString& name, QRect geometry, Shape shape)
    : QWidget(parent), shape_(shape) {
  setObjectName(name);
  setAttribute(Qt::WA_NoSystemBackground);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setGeometry(geometry);
}

void TBevel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QColor light = palette().color(QPalette::Light);
  const QColor dark = palette().color(QPalette::Dark);
  const int r = width() - 1, b = height() - 1;
  if (shape_ == Shape::TopLine) {
    p.fillRect(0, 0, width(), 1, light);
    p.fillRect(0, 1, width(), 1, dark);
    return;
  }
  // Left and top edges lit, right and bottom edges shaded; the top-right corner belongs to
  // the shaded edge and the bottom-left one to the lit edge, as the classic bevel draws them.
  p.fillRect(0, 0, 1, height(), light);
  p.fillRect(0, 0, r, 1, light);
  p.fillRect(r, 0, 1, height(), dark);
  p.fillRect(1, b, r, 1, dark);
}
