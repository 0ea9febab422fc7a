// A raised bevel: a box outline or a ridge along the top, in the palette's button highlight
// (light) and button shadow (dark).
#pragma once

#include <QWidget>

class TBevel : public QWidget {
public:
  enum class Shape { Box, TopLine };
  TBevel(QWidget* parent, const QString& name, QRect geometry, Shape shape);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  Shape shape_;
};
