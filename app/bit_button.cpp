/*
 * Builds the normal and disabled pixmaps from the glyph strip at construction and places glyph and
 * caption as one centred pair. hot_ is set by enterEvent and leaveEvent. paintEvent chooses the
 * fill and frame from hot_, the pressed state and the enabled state. keyPressEvent makes Return
 * and Enter click the button.
 */
#include "app/bit_button.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include "app/picture_util.h"

namespace {

constexpr int kSpacing = 4;


}  // namespace

TBitBtn::TBitBtn(QWidget* parent, const QString& name, QRect geometry, const QString& caption,
                 const QImage& glyphStrip, int numGlyphs)
    : QPushButton(caption, parent) {
  setObjectName(name);
  setGeometry(geometry);
  setAttribute(Qt::WA_Hover);
  setAutoDefault(false);
  setDefault(false);
  const QImage strip = TransparentByBottomLeft(glyphStrip);
  // Each glyph is the strip's width divided by the glyph count, so a 32-pixel strip of 2 glyphs
  // gives 16. A count of 1 or less takes the whole strip.
  const int w = numGlyphs > 1 ? strip.width() / numGlyphs : strip.width();
  const QImage normal = strip.copy(0, 0, w, strip.height());
  glyph_ = QPixmap::fromImage(normal);
  disabledGlyph_ = QPixmap::fromImage(numGlyphs > 1 ? strip.copy(w, 0, w, strip.height()) : Greyed(normal));
  // A strip of scale 2 keeps the glyph's size in the window's units.
  glyph_.setDevicePixelRatio(glyphStrip.devicePixelRatio());
  disabledGlyph_.setDevicePixelRatio(glyphStrip.devicePixelRatio());
}

QRect TBitBtn::GlyphRect() const {
  // The size is divided by the pixmap's pixel ratio, so a 32-pixel glyph at ratio 2 counts as 16.
  const QSize g = glyph_.deviceIndependentSize().toSize();
  const int textWidth = QFontMetrics(font()).horizontalAdvance(text());
  // Glyph 16, spacing 4 and text 40 make 60; on a 100-wide button the pair starts at 20. An empty
  // caption centres the glyph alone.
  const int total = g.width() + (text().isEmpty() ? 0 : kSpacing + textWidth);
  const int x = (width() - total) / 2;
  return QRect(x, (height() - g.height()) / 2, g.width(), g.height());
}

QRect TBitBtn::CaptionRect() const {
  const QFontMetrics fm(font());
  const QRect g = GlyphRect();
  // right() is the glyph's last column, so adding 1 and the spacing leaves exactly 4 clear pixels
  // before the caption.
  return QRect(g.right() + 1 + kSpacing, (height() - fm.height()) / 2, fm.horizontalAdvance(text()),
               fm.height());
}

void TBitBtn::keyPressEvent(QKeyEvent* event) {
  // Qt leaves Enter to default buttons only.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
    // Auto-repeats are skipped above, so holding Enter clicks only once.
    click();
    return;
  }
  QPushButton::keyPressEvent(event);
}

void TBitBtn::enterEvent(QEnterEvent* event) {
  hot_ = true;
  update();
  QPushButton::enterEvent(event);
}

void TBitBtn::leaveEvent(QEvent* event) {
  hot_ = false;
  update();
  QPushButton::leaveEvent(event);
}

void TBitBtn::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QPalette& pal = palette();
  const QColor face = pal.color(QPalette::Active, QPalette::Button);
  const QColor highlight = pal.color(QPalette::Active, QPalette::Highlight);
  const bool enabled = isEnabled();
  const bool lit = enabled && (hot_ || isDown());

  QColor fill = face;
  QColor frame = pal.color(QPalette::Active, QPalette::Dark);
  if (lit) {
    // A pressed button takes the stronger mix, 45, and a hovered one 25.
    fill = Mix(pal.color(QPalette::Active, QPalette::Base), highlight, isDown() ? 45 : 25);
    frame = highlight;
  } else if (!enabled) {
    frame = Mix(face, frame, 50);
  }
  QPainterPath body;
  // The half-pixel inset keeps the 1-pixel outline inside the widget rectangle.
  body.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
  p.fillPath(body, fill);
  p.setPen(frame);
  p.drawPath(body);
  p.setRenderHint(QPainter::Antialiasing, false);

  // While pressed, the glyph and the caption both move one pixel down and to the right.
  const QPoint shift = isDown() ? QPoint(1, 1) : QPoint();
  p.drawPixmap(GlyphRect().topLeft() + shift, enabled ? glyph_ : disabledGlyph_);
  p.setPen(enabled ? pal.color(QPalette::Active, QPalette::ButtonText)
                   : pal.color(QPalette::Disabled, QPalette::ButtonText));
  p.drawText(CaptionRect().translated(shift), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
  if (hasFocus()) {
    QPen dots(pal.color(QPalette::Active, QPalette::ButtonText), 1, Qt::DotLine);
    p.setPen(dots);
    // The right and bottom insets are one larger because QRect's right and bottom edges are
    // inclusive and the pen adds a pixel.
    p.drawRect(rect().adjusted(3, 3, -4, -4));
  }
}
