// The window's parts on their own: hint balloons, the handler guard, message boxes, placing
// the window and the tools popup.
#include <QAbstractButton>
#include <QApplication>
#include <QEnterEvent>
#include <QMenu>
#include <QMessageBox>
#include <stdexcept>

#include "frontend/handler_guard.h"
#include "app/hint_window.h"
#include "app/message_box.h"
#include "system/application.h"
#include "tests/app/window_fixture.h"
#include "tests/support/form_override.h"

namespace {

TEST(HintPlacement, LinesBreakAtEachCarriageReturn) {
  // Each carriage return ends a line, so "\r\r" gives an empty line between two others. Nothing is
  // trimmed.
  EXPECT_EQ(HintLines(Q("甲\r\r乙\r丙")), QStringList({Q("甲"), Q(""), Q("乙"), Q("丙")}));
}

TEST_F(WindowTest, BalloonAfterTheHintPauseForTheHoveredElement) {
  TMain& main = Make();
  main.show();
  auto* hints = Get<TDanHint>("DanHint");
  auto* tools = Get<QWidget>("OtherTools");
  QEnterEvent enter(QPointF(5, 5), tools->mapToGlobal(QPointF(5, 5)), tools->mapToGlobal(QPointF(5, 5)));
  QApplication::sendEvent(tools, &enter);
  // The pause is a timer named HintPause, a child of DanHint. Entering an element starts it.
  const auto* pause = hints->findChild<QTimer*>(QStringLiteral("HintPause"));
  ASSERT_NE(pause, nullptr);
  EXPECT_TRUE(pause->isActive());
  EXPECT_EQ(pause->interval(), 2000);
  EXPECT_FALSE(hints->Balloon().isVisible());

  hints->ShowPending();
  EXPECT_TRUE(hints->Balloon().isVisible());
  // The leading ideographic spaces are kept, and the empty lines come from doubled carriage
  // returns in the hint text.
  EXPECT_EQ(hints->Balloon().Lines(),
            QStringList({Q("\u3000\u3000这里是绘影通系列工具"), Q(""), Q("及工作室的其它软件、客服支"), Q(""), Q("持、官方主页！")}));
  EXPECT_EQ(hints->findChild<QTimer*>(QStringLiteral("HintHide"))->interval(), 15000);
  // Yellow body, blue text, black outline and shadow.
  const QImage balloon = hints->Balloon().grab().toImage();
  bool yellow = false, blue = false;
  for (int y = 0; y < balloon.height(); ++y)
    for (int x = 0; x < balloon.width(); ++x) {
      const QRgb p = balloon.pixel(x, y);
      // The body colour must match exactly. The blue test below is loose, so any strongly blue
      // pixel counts as text.
      yellow = yellow || (p & 0xFFFFFF) == 0xFFFF00;
      blue = blue || (qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60);
    }
  EXPECT_TRUE(yellow);
  EXPECT_TRUE(blue);

  QEvent leave(QEvent::Leave);
  // Leaving the element hides the balloon and stops the pause, so the hint is no longer pending.
  QApplication::sendEvent(tools, &leave);
  EXPECT_FALSE(hints->Balloon().isVisible());
  EXPECT_FALSE(pause->isActive());
  hints->ShowPending();  // no hint is pending any more
  EXPECT_FALSE(hints->Balloon().isVisible());
}

TEST_F(WindowTest, BalloonFollowsTheForm) {
  TMain& main = Make();
  main.show();
  auto* hints = Get<TDanHint>("DanHint");
  auto* tools = Get<QWidget>("OtherTools");
  // The baseline size is measured with the current style, before the override.
  const QSize before = [&] {
    hints->Balloon().Activate(tools->toolTip(), tools->mapToGlobal(QPoint(5, 5)));
    return hints->Balloon().size();
  }();
  FormOverride hintStyle(HintStyleUnderTest());
  // Padding applies on both sides, so 10 more gives 20 more in each dimension.
  hintStyle->padding += 10;
  hintStyle->colour = {0, 255, 0};
  hints->Balloon().Activate(tools->toolTip(), tools->mapToGlobal(QPoint(5, 5)));
  EXPECT_EQ(hints->Balloon().size(), before + QSize(20, 20));
  const QImage balloon = hints->Balloon().grab().toImage();
  int green = 0, yellow = 0;
  for (int y = 0; y < balloon.height(); ++y)
    for (int x = 0; x < balloon.width(); ++x) {
      green += (balloon.pixel(x, y) & 0xFFFFFF) == 0x00FF00;
      yellow += (balloon.pixel(x, y) & 0xFFFFFF) == 0xFFFF00;
    }
  EXPECT_GT(green, 0);
  // No yellow at all means the body colour comes entirely from the overridden style.
  EXPECT_EQ(yellow, 0);
}

TEST_F(WindowTest, PopupFollowsTheForm) {
  const QSize before = Make().ppmMain()->sizeHint();
  // The window is destroyed so that Make builds a new popup that reads the overridden style.
  window.reset();
  FormOverride menuStyle(MenuStyleUnderTest());
  menuStyle->iconWidth += 20;
  menuStyle->grayLevel = 100;  // disabled pictures all the way to white
  // The wider icon column widens the popup by exactly 20 px and leaves its height alone.
  EXPECT_EQ(Make().ppmMain()->sizeHint(), before + QSize(20, 0));
  int pictures = 0;
  for (const QAction* action : window->findChildren<QAction*>()) {
    if (action->icon().isNull()) continue;
    ++pictures;
    const QImage grey = action->icon().pixmap(Form::Menus().pictureSize, QIcon::Disabled).toImage();
    for (int y = 0; y < grey.height(); ++y)
      for (int x = 0; x < grey.width(); ++x)
        if (qAlpha(grey.pixel(x, y)) == 255) {
          // ASSERT stops at the first pixel that is not white, rather than reporting every pixel.
          ASSERT_EQ(grey.pixel(x, y), 0xFFFFFFFFu) << action->objectName().toStdString();
        }
  }
  // Makes sure the loop actually checked some pictures.
  EXPECT_GT(pictures, 0);
}

TEST(HandlerGuard, ShowsWhatAHandlerLetsOut) {
  BoxRecorder boxes;
  Application.Title = A("绘影通之CorelDRAW篇");
  // Each exception, whatever its type, gives exactly one box, as the count of 3 below requires.
  Guarded([] { throw ERegistryException("Invalid data type for 'Installed'"); });
  Guarded([] { throw std::runtime_error("disk full"); });
  Guarded([] { throw 42; });
  ASSERT_EQ(boxes.boxes.size(), 3u);
  EXPECT_EQ(boxes.boxes[0].text, "Invalid data type for 'Installed'");  // ends below '.', no full stop
  EXPECT_EQ(boxes.boxes[0].caption, A("绘影通之CorelDRAW篇"));
  EXPECT_EQ(boxes.boxes[0].flags, MB_ICONERROR);
  // A message ending in a letter gets a full stop added.
  EXPECT_EQ(boxes.boxes[1].text, "disk full.");
  // Even a thrown int, which carries no text, gives a box with the error icon.
  EXPECT_EQ(boxes.boxes[2].flags, MB_ICONERROR);
}

TEST(MessageBoxes, AsTheLogicAsksForThem) {
  QWidget owner;
  auto info = MakeMessageBox(&owner, A("第一行\r\r第二行"), A("标题 - 温馨提示"), MB_ICONINFORMATION);
  // Each carriage return becomes a newline, so "\r\r" is one empty line in the box.
  EXPECT_EQ(info->text(), Q("第一行\n\n第二行"));
  EXPECT_EQ(info->windowTitle(), Q("标题 - 温馨提示"));
  EXPECT_EQ(info->icon(), QMessageBox::Information);
  EXPECT_EQ(info->buttons().size(), 1);
  EXPECT_EQ(info->standardButton(info->buttons()[0]), QMessageBox::Ok);
  EXPECT_EQ(info->buttons()[0]->text(), Q("确定"));  // as on a Chinese Windows, not "OK"
  EXPECT_EQ(info->parentWidget(), &owner);
  EXPECT_NE(info->windowModality(), Qt::NonModal);
  // A dialog of its window, with its caption and close button (not a sheet, which Wayland
  // shows bare).
  EXPECT_EQ(info->windowType(), Qt::Dialog);
  EXPECT_TRUE(info->windowFlags().testFlags(Qt::WindowTitleHint | Qt::WindowCloseButtonHint));
  EXPECT_EQ(info->accessibleDescription(), info->text());
  // A null owner is accepted, and MB_ICONERROR maps to the Critical icon.
  EXPECT_EQ(MakeMessageBox(nullptr, "x", "y", MB_ICONERROR)->icon(), QMessageBox::Critical);

  const int dummy = 0;
  // The address of a local is passed in, so only the fixed start and end of the report are
  // checked.
  const QString report = ApplicationErrorText("AssetError", &dummy, Q("welcome.jpg does not decode"));
  EXPECT_TRUE(report.startsWith(Q("Exception AssetError in module ZorvinCD at "))) << report.toStdString();
  EXPECT_TRUE(report.endsWith(Q(".\nwelcome.jpg does not decode"))) << report.toStdString();
}

TEST(WindowPlacement, CentredOnAllScreensTogether) {
  // Two monitors side by side: the window may straddle them.
  const QRect both = QRect(0, 0, 1920, 1080).united(QRect(1920, 0, 1280, 1024));
  // The union is (0, 0, 3200, 1080), so x = (3200 − 520) / 2 = 1340 and y = (1080 − 420) / 2 =
  // 330.
  EXPECT_EQ(CentredOn(both, QSize(520, 420)), QPoint((3200 - 520) / 2, (1080 - 420) / 2));
  // Centring works from the rect's own left edge: −1280 + (2560 − 100) / 2 = −50, and (1024 − 24)
  // / 2 = 500.
  EXPECT_EQ(CentredOn(QRect(-1280, 0, 2560, 1024), QSize(100, 24)), QPoint(-50, 500));
}

TEST(ToolsPopupPoint, BesideTheButtonWhereverTheWindowIs) {
  const Form::Box otherTools{419, 348, 90, 32};
  const struct {
    int outerLeft, outerTop;
    Form::Point at;
  } cases[] = {
      {0, 0, {511, 408}},
      {100, 50, {611, 458}},
      {-30, 700, {481, 1108}},
  };
  // In every case, including a negative left edge, the point is the outer corner plus the same
  // (511, 408).
  for (const auto& c : cases) EXPECT_EQ(Form::ToolsPopupPoint(otherTools, c.outerLeft, c.outerTop), c.at);
}

TEST_F(WindowTest, WindowCentredWhenFirstShownAndPopupBesideTheToolsButton) {
  TMain& main = Make();
  main.show();
  const QRect frame = main.frameGeometry();
  // The outer frame, title bar included, is centred on the whole desktop.
  EXPECT_EQ(frame.center(), DesktopRect().center());
  EXPECT_EQ(main.OtherToolsPopupPoint(), frame.topLeft() + QPoint(511, 408));
  main.move(frame.topLeft() + QPoint(-37, 21));
  // The popup point is worked out again from the current frame, so it follows the window after a
  // move.
  EXPECT_EQ(main.OtherToolsPopupPoint(), main.frameGeometry().topLeft() + QPoint(511, 408));
}

}  // namespace
