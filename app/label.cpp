/*
 * A label as large as its own text: SetCaption measures the caption as one line with tabs expanded
 * and resizes the widget. The left edge of the stored place stays put, or for Justify::Right the
 * right edge. It then repaints and tells screen readers the name has changed.
 */
#include "app/label.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QPainter>

TLabel::TLabel(QWidget* parent, const QString& name, QRect stored, const QFont& font, QPalette::ColorRole colour,
               Justify justify, const QString& caption)
    : QWidget(parent), colour_(colour), justify_(justify) {
  setObjectName(name);
  setFont(font);
  // The window's background shows around the text.
  setAttribute(Qt::WA_NoSystemBackground);
  setAutoFillBackground(false);
  setGeometry(stored);
  SetCaption(caption);
}

QSize TLabel::TextSize() const {
  const QFontMetrics fm(font());
  return QSize(fm.size(Qt::TextSingleLine | Qt::TextExpandTabs, caption_).width(), fm.height());
}

// Example: a right-justified label at x 100, width 50, given a 30-px caption moves to x 120 with
// width 30.
void TLabel::SetCaption(const QString& caption) {
  caption_ = caption;
  const QRect old = geometry();
  const QSize size = TextSize();
  if (justify_ == Justify::Right)
    setGeometry(old.x() + old.width() - size.width(), old.y(), size.width(), size.height());
  else
    setGeometry(old.x(), old.y(), size.width(), size.height());
  update();
  // A reader names the label by its caption; tell it the name has changed.
  if (QAccessible::isActive()) {
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
  }
}

void TLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(palette().color(colour_));
  p.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextExpandTabs, caption_);
}
