// The hint balloons. TDanHint watches the pointer over the program's widgets and, after the
// application's hint pause, shows the hovered element's hint (its tool tip text) in a TNewHint
// balloon, styled as the form says (Form::Hints()) and laid out as in the Win32 window
// (frontend/hint_layout.h). Qt's own tool tips are suppressed.
#pragma once

#include <QObject>
#include <QPainterPath>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

// A hint text's lines (HintLines of frontend/hint_layout.h).
QStringList HintLines(const QString& hint);

class TNewHint : public QWidget {
public:
  TNewHint();
  // Lays the text out and places the balloon for a pointer at `pointer` (screen coordinates).
  void Activate(const QString& hint, QPoint pointer);
  const QStringList& Lines() const { return lines_; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  // The size of the whole balloon window for the current text.
  QSize BalloonSize() const;
  QRect BodyRect() const;
  QPainterPath Outline() const;
  void UpdateMask();

  QStringList lines_;
  bool up_ = true;  // the balloon stands above the pointer
  bool right_ = true;
};

class TDanHint : public QObject {
public:
  // Sets the application's hint pause to the component's own 200 ms, as loading it does.
  explicit TDanHint(QObject* parent);
  ~TDanHint() override;

  // The balloon window, made when a hint is first shown (or asked for).
  TNewHint& Balloon();
  // What the timers do when they run out.
  void ShowPending();
  void HideBalloon();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Hover(QWidget* widget);

  TNewHint* balloon_ = nullptr;
  QPointer<QWidget> current_;
  // Its children HintPause (the wait before a hint shows) and HintHide (how long it stays).
  QTimer pause_{this};
  QTimer hide_{this};
};
