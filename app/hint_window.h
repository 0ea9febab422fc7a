// The hint balloons. TDanHint watches the pointer over the program's widgets and, after the
// application's hint pause, shows the hovered element's hint (its tool tip text) in a TNewHint
// balloon: a yellow rounded body outlined in black with a tail pointing at the pointer and a
// black shadow. Qt's own tool tips are suppressed.
#pragma once

#include <QObject>
#include <QPainterPath>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

enum class HintDirection { UpRight, UpLeft, DownRight, DownLeft };

struct HintPlacement {
  QPoint topLeft;  // of the balloon window
  HintDirection direction;
};

// Up and right of the pointer first; to its left where the balloon would leave the screen on
// the right, below it where it would leave the screen at the top; kept on the screen even when
// it fits neither way.
HintPlacement PlaceHint(QPoint pointer, QSize balloon, const QRect& screen);

// A hint text's lines: every CR ends a line, so CR CR leaves an empty line between.
QStringList HintLines(const QString& hint);

class TNewHint : public QWidget {
public:
  TNewHint();
  // Lays the text out and places the balloon for a pointer at `pointer` (screen coordinates).
  void Activate(const QString& hint, QPoint pointer);
  const QStringList& Lines() const { return lines_; }
  HintDirection Direction() const { return direction_; }
  // The size of the whole balloon window for the current text.
  QSize BalloonSize() const;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QRect BodyRect() const;
  QPainterPath Outline() const;
  void UpdateMask();

  QStringList lines_;
  HintDirection direction_ = HintDirection::UpRight;
};

class TDanHint : public QObject {
public:
  // Sets the application's hint pause to the component's own 200 ms, as loading it does.
  explicit TDanHint(QObject* parent);
  ~TDanHint() override;

  // The balloon window, made when a hint is first shown (or asked for).
  TNewHint& Balloon();
  // The widget whose hint is pending or shown.
  QWidget* Current() const { return current_; }
  const QTimer& PauseTimer() const { return pause_; }
  const QTimer& HideTimer() const { return hide_; }

  // What the timers do when they run out.
  void ShowPending();
  void HideBalloon();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Hover(QWidget* widget);

  TNewHint* balloon_ = nullptr;
  QPointer<QWidget> current_;
  QTimer pause_;
  QTimer hide_;
};
