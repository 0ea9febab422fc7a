// A transparent, single-line label that sizes itself to its text. A left-justified label
// keeps its left edge when the text changes, a right-justified one its right edge.
#pragma once

#include <QPalette>
#include <QString>
#include <QWidget>

class TLabel : public QWidget {
public:
  enum class Justify { Left, Right };

  // `stored` is the label's stored place; the caption then sizes it, keeping the left edge or,
  // for a right-justified label, the right edge.
  TLabel(QWidget* parent, const QString& name, QRect stored, const QFont& font, QPalette::ColorRole colour,
         Justify justify, const QString& caption);

  void SetCaption(const QString& caption);
  const QString& Caption() const { return caption_; }
  // The size the text takes: one line, tabs expanded.
  QSize TextSize() const;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QString caption_;
  QPalette::ColorRole colour_;
  Justify justify_;
};
