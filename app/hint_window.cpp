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
#include "system/application.h"

namespace {

constexpr int kPadding = 6;   // text to body edge
constexpr int kTail = 14;     // height of the band that holds the tail
constexpr int kShadow = 3;    // shadow offset to the right and below
constexpr int kRadius = 6;
constexpr int kOwnHintPause = 200;  // ms, the component's own setting

}  // namespace

HintPlacement PlaceHint(QPoint pointer, QSize balloon, const QRect& screen) {
  const bool right = pointer.x() + balloon.width() <= screen.right() + 1;
  const bool up = pointer.y() - balloon.height() + 1 >= screen.top();
  HintPlacement out;
  out.direction = up ? (right ? HintDirection::UpRight : HintDirection::UpLeft)
                     : (right ? HintDirection::DownRight : HintDirection::DownLeft);
  // The tail's tip sits on the pointer, at the window corner nearest to it.
  int x = right ? pointer.x() : pointer.x() - balloon.width() + 1;
  int y = up ? pointer.y() - balloon.height() + 1 : pointer.y();
  // A balloon that fits neither way is pushed back onto the screen rather than cut off.
  x = std::max(screen.left(), std::min(x, screen.right() + 1 - balloon.width()));
  y = std::max(screen.top(), std::min(y, screen.bottom() + 1 - balloon.height()));
  out.topLeft = QPoint(x, y);
  return out;
}

QStringList HintLines(const QString& hint) {
  QString text = hint;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
  text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
  return text.split(QLatin1Char('\r'));
}

TNewHint::TNewHint() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("TNewHint"));
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFont(WindowFont(FontFace::SongTi, 13));
}

QSize TNewHint::BalloonSize() const {
  const QFontMetrics fm(font());
  int w = 0;
  for (const QString& line : lines_) w = std::max(w, fm.horizontalAdvance(line));
  const int h = static_cast<int>(lines_.size()) * fm.lineSpacing();
  return QSize(w + 2 * kPadding + kShadow, h + 2 * kPadding + kTail + kShadow);
}

QRect TNewHint::BodyRect() const {
  const bool up = direction_ == HintDirection::UpRight || direction_ == HintDirection::UpLeft;
  return QRect(0, up ? 0 : kTail, width() - kShadow, height() - kTail - kShadow);
}

void TNewHint::Activate(const QString& hint, QPoint pointer) {
  lines_ = HintLines(hint);
  const QSize size = BalloonSize();
  QScreen* screen = QGuiApplication::screenAt(pointer);
  if (!screen) screen = QGuiApplication::primaryScreen();
  const HintPlacement place = PlaceHint(pointer, size, screen ? screen->geometry() : QRect(QPoint(), size));
  direction_ = place.direction;
  setGeometry(QRect(place.topLeft, size));
  UpdateMask();
  update();
}

QPainterPath TNewHint::Outline() const {
  const QRectF body = QRectF(BodyRect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const bool up = direction_ == HintDirection::UpRight || direction_ == HintDirection::UpLeft;
  const bool right = direction_ == HintDirection::UpRight || direction_ == HintDirection::DownRight;
  // The tail: its base on the body edge on the pointer's side, its tip in the window corner.
  const qreal tipX = right ? 0.5 : width() - kShadow - 0.5;
  const qreal tipY = up ? height() - kShadow - 0.5 : 0.5;
  const qreal edgeY = up ? body.bottom() - 1 : body.top() + 1;
  const qreal near = right ? body.left() + 10 : body.right() - 10;
  const qreal far = right ? body.left() + 22 : body.right() - 22;
  QPainterPath tail;
  tail.moveTo(near, edgeY);
  tail.lineTo(tipX, tipY);
  tail.lineTo(far, edgeY);
  tail.closeSubpath();
  QPainterPath shape;
  shape.addRoundedRect(body, kRadius, kRadius);
  return shape.united(tail);
}

void TNewHint::UpdateMask() {
  // Shaped, so that the corners stay see-through without a compositing window manager too.
  QBitmap mask(size());
  mask.fill(Qt::color0);
  QPainter p(&mask);
  const QPainterPath shape = Outline();
  p.setPen(QPen(Qt::color1, 1));
  p.setBrush(Qt::color1);
  p.drawPath(shape);
  p.drawPath(shape.translated(kShadow, kShadow));
  p.end();
  setMask(mask);
}

void TNewHint::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QPainterPath shape = Outline();
  p.fillPath(shape.translated(kShadow, kShadow), Qt::black);
  p.fillPath(shape, QColor(255, 255, 0));
  p.setPen(QPen(Qt::black, 1));
  p.drawPath(shape);

  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QColor(0, 0, 255));
  const QFontMetrics fm(font());
  int y = BodyRect().top() + kPadding;
  for (const QString& line : lines_) {
    p.drawText(QPoint(kPadding, y + fm.ascent()), line);
    y += fm.lineSpacing();
  }
}

TDanHint::TDanHint(QObject* parent) : QObject(parent) {
  setObjectName(QStringLiteral("DanHint"));
  Application.HintPause = kOwnHintPause;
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

void TDanHint::Hover(QWidget* widget) {
  // The nearest widget with a hint, looking outwards from the one under the pointer.
  while (widget && widget->toolTip().isEmpty() && !widget->isWindow()) widget = widget->parentWidget();
  if (widget && widget->toolTip().isEmpty()) widget = nullptr;
  if (widget == current_) return;
  HideBalloon();
  current_ = widget;
  if (current_) pause_.start(Application.HintPause);
}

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
