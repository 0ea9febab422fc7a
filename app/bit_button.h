// A push button with a glyph left of its caption, drawn flat with rounded corners and lit
// while the pointer is over it. A glyph strip holds the normal glyph and, when it is two glyphs
// wide, the disabled one; the bottom-left pixel's colour is transparent. Enter presses the
// focused button as Space does, as on Windows, though no button is the window's default.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QPushButton>

class TBitBtn : public QPushButton {
  // Its own class name keeps Qt's stock button interface away: readers get the window's own,
  // which reads the hint as one line.
  Q_OBJECT

public:
  TBitBtn(QWidget* parent, const QString& name, QRect geometry, const QString& caption,
          const QImage& glyphStrip, int numGlyphs);

  // Where the glyph and the caption go: the pair centred, 4 px apart.
  QRect GlyphRect() const;
  QRect CaptionRect() const;

protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

private:
  QPixmap glyph_;
  QPixmap disabledGlyph_;
  bool hot_ = false;
};
