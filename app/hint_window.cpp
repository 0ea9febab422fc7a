/*
 * Draws hint balloons in place of Qt's tool tips. TDanHint filters every application event:
 * entering a widget finds the nearest hinted widget and restarts the pause timer. When that timer
 * runs out, ShowPending hands the text and the cursor position to a TNewHint, then starts the hide
 * timer. TNewHint keeps the text lines and which side of the pointer it stands on (up_, right_).
 * Activate must set these before the mask is made or the balloon painted, since both build on one
 * outline of rounded body plus tail.
 */
#include "app/hint_window.h"

#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include "app/fonts.h"
#include "frontend/hint_layout.h"
#include "system/application.h"

namespace {

QColor ColourOf(const Form::Rgb& c) { return QColor(c.red, c.green, c.blue); }

HintMeasures Measures() { return MeasuresOf(Form::Hints()); }

}  // namespace

// Gives the shared splitter a view of the QString's UTF-16 units, then copies each returned line
// into its own QString, since the views point into `hint`.
QStringList HintLines(const QString& hint) {
  QStringList out;
  for (std::u16string_view line : HintLines(std::u16string_view(QStringView(hint).utf16(), hint.size())))
    out.append(QStringView(line.data(), static_cast<qsizetype>(line.size())).toString());
  return out;
}

TNewHint::TNewHint() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("TNewHint"));
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFont(WindowFont(Form::Hints().font));
}

// The width is the widest line's advance: lines of 40 and 65 px give 65. The leading :: reaches
// the layout function that this member's name hides.
QSize TNewHint::BalloonSize() const {
  const QFontMetrics fm(font());
  int w = 0;
  for (const QString& line : lines_) w = std::max(w, fm.horizontalAdvance(line));
  const HintSize size = ::BalloonSize(w, static_cast<int>(lines_.size()), fm.lineSpacing(), Measures());
  return QSize(size.width, size.height);
}

QRect TNewHint::BodyRect() const {
  const Form::Box body = BalloonBody({width(), height()}, up_, Measures());
  return QRect(body.left, body.top, body.width, body.height);
}

// Falls back to the primary screen, and with no screen at all to an area of the balloon's own
// size. up_ and right_ are stored before setGeometry and UpdateMask because Outline reads them.
void TNewHint::Activate(const QString& hint, QPoint pointer) {
  lines_ = HintLines(hint);
  const QSize size = BalloonSize();
  QScreen* screen = QGuiApplication::screenAt(pointer);
  if (!screen) screen = QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->geometry() : QRect(QPoint(), size);
  const HintPlacement place = PlaceHint({pointer.x(), pointer.y()}, {size.width(), size.height()},
                                        {area.left(), area.top(), area.width(), area.height()});
  up_ = place.up;
  right_ = place.right;
  setGeometry(QRect(QPoint(place.topLeft.x, place.topLeft.y), size));
  UpdateMask();
  update();
}

// Uniting the tail with the rounded body yields one contour, so the one-pixel stroke does not
// cross the joint between them.
QPainterPath TNewHint::Outline() const {
  const HintMeasures m = Measures();
  // The outline runs through the pixels' centres.
  const QRectF body = QRectF(BodyRect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const HintTail t = BalloonTail({width(), height()}, up_, right_, m);
  const auto centre = [](Form::Point p) { return QPointF(p.x + 0.5, p.y + 0.5); };
  QPainterPath tail;
  tail.moveTo(centre(t.nearBase));
  tail.lineTo(centre(t.tip));
  tail.lineTo(centre(t.farBase));
  tail.closeSubpath();
  QPainterPath shape;
  shape.addRoundedRect(body, m.radius, m.radius);
  return shape.united(tail);
}

// The pen of width 1 marks the stroke's pixels as well as the fill, and the offset copy keeps the
// shadow inside the mask; size() must already be the new geometry.
void TNewHint::UpdateMask() {
  // Shaped, so that the corners stay see-through without a compositing window manager too.
  QBitmap mask(size());
  mask.fill(Qt::color0);
  QPainter p(&mask);
  const QPainterPath shape = Outline();
  p.setPen(QPen(Qt::color1, 1));
  p.setBrush(Qt::color1);
  p.drawPath(shape);
  const int shadow = Measures().shadow;
  p.drawPath(shape.translated(shadow, shadow));
  p.end();
  setMask(mask);
}

// Shadow first, the body over it, the outline last. Text starts `padding` below the body's top and
// steps by lineSpacing, the same step BalloonSize measured with.
void TNewHint::paintEvent(QPaintEvent*) {
  const Form::HintStyle& style = Form::Hints();
  const HintMeasures m = Measures();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QPainterPath shape = Outline();
  p.fillPath(shape.translated(m.shadow, m.shadow), ColourOf(style.shadowColour));
  p.fillPath(shape, ColourOf(style.colour));
  p.setPen(QPen(ColourOf(style.outlineColour), 1));
  p.drawPath(shape);

  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(ColourOf(style.textColour));
  const QFontMetrics fm(font());
  int y = BodyRect().top() + m.padding;
  for (const QString& line : lines_) {
    p.drawText(QPoint(m.padding, y + fm.ascent()), line);
    y += fm.lineSpacing();
  }
}

TDanHint::TDanHint(QObject* parent) : QObject(parent) {
  setObjectName(QStringLiteral("DanHint"));
  Application.HintPause = Form::Hints().ownPause;
  pause_.setObjectName(QStringLiteral("HintPause"));
  hide_.setObjectName(QStringLiteral("HintHide"));
  pause_.setSingleShot(true);
  hide_.setSingleShot(true);
  connect(&pause_, &QTimer::timeout, this, [this] { ShowPending(); });
  connect(&hide_, &QTimer::timeout, this, [this] { HideBalloon(); });
  qApp->installEventFilter(this);
}

TDanHint::~TDanHint() {
  qApp->removeEventFilter(this);
  delete balloon_;
}

TNewHint& TDanHint::Balloon() {
  if (!balloon_) balloon_ = new TNewHint;
  return *balloon_;
}

// current_ is a QPointer, so a widget destroyed during the pause reads as null. The balloon goes
// where the cursor is now, not where it entered.
void TDanHint::ShowPending() {
  if (!current_ || current_->toolTip().isEmpty() || !current_->isVisible()) return;
  Balloon().Activate(current_->toolTip(), QCursor::pos());
  balloon_->show();
  hide_.start(Application.HintHidePause);
}

void TDanHint::HideBalloon() {
  pause_.stop();
  hide_.stop();
  if (balloon_) balloon_->hide();
}

// Stopping at a window keeps a hint from reaching across windows; a window without a hint gives
// null. Returning on the same widget means that moving between children of one hinted widget does
// not restart the pause.
void TDanHint::Hover(QWidget* widget) {
  // The nearest widget with a hint, looking outwards from the one under the pointer.
  while (widget && widget->toolTip().isEmpty() && !widget->isWindow()) widget = widget->parentWidget();
  if (widget && widget->toolTip().isEmpty()) widget = nullptr;
  if (widget == current_) return;
  HideBalloon();
  current_ = widget;
  if (current_) pause_.start(Application.HintPause);
}

// Returns false for all but ToolTip, so events still reach their widgets. A click, wheel or key
// hides the balloon but leaves current_ set, so that widget's hint does not come back until the
// pointer reaches another one.
bool TDanHint::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::ToolTip:
      return true;  // our balloons replace Qt's tool tips
    case QEvent::Enter:
      if (watched->isWidgetType() && watched != balloon_) Hover(static_cast<QWidget*>(watched));
      break;
    case QEvent::Leave:
      if (watched == current_) {
        // Leaving a child for its parent: the parent's Enter does not come again.
        QWidget* parent = current_->parentWidget();
        HideBalloon();
        current_ = nullptr;
        if (parent && parent->underMouse()) Hover(parent);
      }
      break;
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::KeyPress:
      if ((balloon_ && balloon_->isVisible()) || pause_.isActive()) {
        HideBalloon();
      }
      break;
    default:
      break;
  }
  return false;
}
