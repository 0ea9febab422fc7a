// The banner: what its player draws matches the movie drawn shape by shape, and it plays only
// while its window can be seen.
#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QWindow>

#include "app/assets.h"
#include "app/banner.h"
#include "app/banner_movie.h"
#include "tests/app/banner_reference.h"
#include "tests/app/window_fixture.h"

namespace {

// A frame as the banner showed it before it had a player: every shape drawn anew, scaled.
QImage DrawnFrame(QSize size, QRectF stage, int frame) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(BannerMovie::BackgroundColour());
  QPainter p(&image);
  p.setClipRect(stage);
  p.translate(stage.topLeft());
  p.scale(stage.width() / BannerFrames::StageWidth, stage.height() / BannerFrames::StageHeight);
  ShapeByShape::PaintFrame(p, frame);
  return image;
}

QImage PlayedFrame(QSize size, BannerMovie::Player& player, int frame) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(BannerMovie::BackgroundColour());
  QPainter p(&image);
  player.Paint(p, frame);
  return image;
}

TEST(BannerPlayer, FramesLookAsDrawnShapeByShape) {
  const QSize size(512, 70);
  TBanner banner(nullptr, "ADFlash", QRect(QPoint(), size));
  const QRectF stage = banner.StageRect();
  BannerMovie::Player player(stage, 1);
  // Entering, the pen stroke being drawn, the title sliding in, settled, under the passing
  // light, leaving, and the last frame before the loop starts again. While the title moves it
  // lands on whole pixels, so the edges of its letters may differ from shapes drawn at a
  // fraction of a pixel: a looser bound then.
  struct Case {
    int frame;
    bool titleMoving;
  };
  const Case cases[] = {{0, false}, {3, false}, {12, true}, {20, true}, {33, false}, {40, false},
                        {60, false}, {75, false}, {100, false}, {118, true}, {129, false}};
  for (const Case& c : cases) {
    const QImage drawn = DrawnFrame(size, stage, c.frame), played = PlayedFrame(size, player, c.frame);
    long total = 0;
    int far = 0;  // pixels off by more than a faint shade
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x) {
        const QRgb a = drawn.pixel(x, y), b = played.pixel(x, y);
        const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
        total += d;
        far += d > 40;
      }
    const int pixels = size.width() * size.height();
    EXPECT_LT(double(total) / pixels, c.titleMoving ? 3.0 : 0.5) << "frame " << c.frame;
    EXPECT_LT(far, pixels / (c.titleMoving ? 25 : 200)) << "frame " << c.frame;
  }
}

// The banner paints every one of its pixels itself (it is opaque): the frame as the player
// draws it, and the background in the margins around the stage.
TEST(BannerPlayer, BannerShowsThePlayersFrameEdgeToEdge) {
  for (const QSize size : {QSize(512, 70), QSize(300, 79), QSize(589, 100)}) {
    TBanner banner(nullptr, "ADFlash", QRect(QPoint(), size));
    BannerMovie::Player player(banner.StageRect(), 1);
    QImage shown(size, QImage::Format_RGB32);
    shown.fill(Qt::magenta);
    banner.render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
    // Not shown yet, it stands at its first frame.
    EXPECT_EQ(shown, PlayedFrame(size, player, 0)) << size.width() << "x" << size.height();
  }
}

// The banner paints each frame only where the player says it differs from the one before:
// frame after frame, through the loop and over its end, what is on the screen stays the whole
// frame, on a plain and on a dense screen.
TEST(BannerPlayer, FramePaintedWhereItChangedIsTheWholeFrame) {
  for (const qreal ratio : {1.0, 2.0}) {
    const QSize size(512, 70);
    const QRectF stage = TBanner(nullptr, "ADFlash", QRect(QPoint(), size)).StageRect();
    BannerMovie::Player player(stage, ratio);
    const auto canvas = [&] {
      QImage image(size * ratio, QImage::Format_RGB32);
      image.setDevicePixelRatio(ratio);
      image.fill(BannerMovie::BackgroundColour());
      return image;
    };
    QImage screen = canvas();
    long paintedArea = 0;
    for (int frame = 0; frame < 2 * BannerFrames::FrameCount + 5; ++frame) {
      const QRegion changed = player.Changed(frame);
      for (const QRect& r : changed) paintedArea += long(r.width()) * r.height();
      {
        QPainter p(&screen);
        p.setClipRegion(changed);
        player.Paint(p, frame);
      }
      QImage whole = canvas();
      {
        QPainter p(&whole);
        player.Paint(p, frame);
      }
      ASSERT_EQ(screen, whole) << "frame " << frame << " at " << ratio;
    }
    // Most frames move only a few small things.
    EXPECT_LT(paintedArea, long(2 * BannerFrames::FrameCount + 5) * size.width() * size.height() / 2) << ratio;
  }
}

// The player turns the leaf without smoothing its edges, which only holds while the picture's
// border is see-through.
TEST(BannerPlayer, LeafBorderIsSeeThrough) {
  for (int scale : {1, 2}) {
    const QImage leaf = Assets::MakerLogo(scale).toImage();
    for (int i = 0; i < leaf.width(); ++i)
      for (QPoint at : {QPoint(i, 0), QPoint(i, leaf.height() - 1), QPoint(0, i), QPoint(leaf.width() - 1, i)})
        EXPECT_EQ(qAlpha(leaf.pixel(at)), 0) << scale << " " << at.x() << "," << at.y();
  }
}

// Lets queued work and the window system's answers arrive.
void Settle() {
  for (int i = 0; i < 5; ++i) {
    QApplication::processEvents();
    QTest::qWait(10);
  }
}

TEST_F(WindowTest, BannerPlaysOnlyWhileItsWindowCanBeSeen) {
  TMain& main = Make();
  auto* banner = Get<TBanner>("ADFlash");
  const auto* ticks = banner->findChild<QTimer*>(QStringLiteral("BannerTicks"));
  ASSERT_NE(ticks, nullptr);
  EXPECT_FALSE(ticks->isActive());
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  Settle();
  EXPECT_TRUE(ticks->isActive());
  const QImage frame = banner->grab().toImage();
  QTest::qWait(200);
  EXPECT_NE(banner->grab().toImage(), frame);

  main.showMinimized();
  Settle();
  EXPECT_FALSE(ticks->isActive()) << "minimised";
  main.showNormal();
  Settle();
  EXPECT_TRUE(ticks->isActive()) << "restored";
  main.hide();
  Settle();
  EXPECT_FALSE(ticks->isActive()) << "hidden";
  main.show();
  Settle();
  EXPECT_TRUE(ticks->isActive()) << "shown again";
}

}  // namespace
