// The window on other desktops and screens: under a dark theme its texts stay readable on its
// light artwork, and the popup and message boxes keep the window's colours; on a dense screen
// (this program runs again with QT_SCALE_FACTOR=2) it shows its pictures of scale 2.
#include <QApplication>
#include <cmath>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>

#include "app/assets.h"
#include "app/bit_button.h"
#include "app/picture_util.h"
#include "app/message_box.h"
#include "tests/app/window_fixture.h"

namespace {

// Relative luminance of a colour as the contrast formula for text wants it.
double Luminance(QRgb c) {
  const auto channel = [](int v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

// The contrast between the darkest and the lightest pixel of `area`: its text against its
// background where the area holds text.
double Contrast(const QImage& shot, const QRect& area) {
  double low = 1, high = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const double l = Luminance(shot.pixel(x, y));
      low = std::min(low, l);
      high = std::max(high, l);
    }
  return (high + 0.05) / (low + 0.05);
}

QPalette DarkThemePalette() {
  QPalette dark(QColor(0x35, 0x35, 0x35), QColor(0x2A, 0x2A, 0x2A));
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText})
    dark.setColor(role, QColor(0xEE, 0xEE, 0xEE));
  dark.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
  dark.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
  dark.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x18));
  dark.setColor(QPalette::Shadow, QColor(0xDD, 0xDD, 0xDD));
  return dark;
}

// A dark desktop theme while it lives.
class DarkDesktop {
public:
  DarkDesktop() : saved_(QApplication::palette()) { QApplication::setPalette(DarkThemePalette()); }
  ~DarkDesktop() { QApplication::setPalette(saved_); }

private:
  QPalette saved_;
};

class DarkTheme : public WindowTest, public ::testing::WithParamInterface<bool> {};

// Dark from the start, or switched to dark while the window is open.
TEST_P(DarkTheme, TextsStayReadableOnTheLightArtwork) {
  std::unique_ptr<DarkDesktop> dark;
  if (GetParam()) dark = std::make_unique<DarkDesktop>();
  TMain& main = Make({9});
  if (!GetParam()) dark = std::make_unique<DarkDesktop>();
  Dispatch(main, Form::Handler::DetectTimerTimer);  // the report, the version view with the credits
  const QImage shot = main.grab().toImage();
  for (const char* name : {"InstallStatus", "CorelDRAWVersion", "QuenlyStudio", "Copyright"}) {
    const QRect area = Get<QWidget>(name)->geometry().intersected(main.rect());
    EXPECT_GT(Contrast(shot, area), 4.5) << name;
  }
  auto* repair = Get<TBitBtn>("OneKeyRepair");
  EXPECT_GT(Contrast(shot, repair->CaptionRect().translated(repair->pos())), 4.5);

  // The popup and an owned message box take the window's light colours.
  main.ppmMain()->popup(main.OtherToolsPopupPoint());
  for (QMenu* menu : {main.ppmMain(), Get<QAction>("Support")->menu()}) {
    EXPECT_EQ(menu->palette().color(QPalette::Text), main.palette().color(QPalette::Text));
    EXPECT_EQ(menu->palette().color(QPalette::Base), main.palette().color(QPalette::Base));
  }
  const QImage popup = main.ppmMain()->grab().toImage();
  EXPECT_GT(qGray(popup.pixel(popup.width() - 8, 10)), 200) << "the menu's background is light";
  main.ppmMain()->hide();

  auto box = MakeMessageBox(&main, A("第一行\r\r第二行"), A("标题 - 温馨提示"), MB_ICONINFORMATION);
  box->ensurePolished();
  box->adjustSize();
  const QImage boxShot = box->grab().toImage();
  auto* text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  ASSERT_NE(text, nullptr);
  EXPECT_GT(Contrast(boxShot, QRect(text->mapTo(box.get(), QPoint()), text->size())), 4.5);
  EXPECT_GT(qGray(boxShot.pixel(2, 2)), 200) << "the box's background is light";
}

INSTANTIATE_TEST_SUITE_P(Desktop, DarkTheme, ::testing::Values(true, false),
                         [](const auto& test) { return test.param ? "DarkAtStart" : "DarkLater"; });

// The pixels of `picture` where it is opaque, against the same pixels of `shot` at `at`.
int Mismatches(const QImage& shot, QPoint at, const QImage& picture) {
  const QImage want = picture.convertToFormat(QImage::Format_ARGB32);
  int wrong = 0;
  for (int y = 0; y < want.height(); ++y)
    for (int x = 0; x < want.width(); ++x)
      if (qAlpha(want.pixel(x, y)) == 255) wrong += (shot.pixel(at.x() + x, at.y() + y) & 0xFFFFFF) != (want.pixel(x, y) & 0xFFFFFF);
  return wrong;
}

TEST_F(WindowTest, PicturesMatchTheScreensDensity) {
  TMain& main = Make({9});
  main.show();
  Dispatch(main, Form::Handler::DetectTimerTimer);
  const qreal ratio = main.devicePixelRatioF();
  const int scale = ratio > 1 ? 2 : 1;
  EXPECT_EQ(Assets::ScreenScale(), scale);
  const QImage shot = main.grab().toImage();
  ASSERT_EQ(shot.size(), QSize(512, 386) * ratio);
  const auto at = [ratio](const QWidget* w, QPoint offset = {}) { return (w->pos() + offset) * ratio; };

  // Every pixel of the splash, the logo and the button glyph as drawn at this density.
  EXPECT_EQ(Mismatches(shot, at(Get<QWidget>("MainImage")), Assets::Artwork("splash_09.jpg", scale)), 0);
  EXPECT_EQ(Mismatches(shot, at(Get<QWidget>("CorelDRAWLogo")), Assets::LogoListEntry(9, scale).toImage()), 0);
  auto* tools = Get<TBitBtn>("OtherTools");
  EXPECT_EQ(Mismatches(shot, at(tools, tools->GlyphRect().topLeft()), TransparentByBottomLeft(Assets::Artwork("tools_glyph.png", scale))), 0);

  // The popup's pictures: the one that fits the screen's pixels.
  const QImage item = Get<QAction>("Tovrin")->icon().pixmap(QSize(32, 32), ratio, QIcon::Active).toImage();
  EXPECT_EQ(item.convertToFormat(QImage::Format_ARGB32),
            TransparentByBottomLeft(Assets::MenuPicture(2, scale)).convertToFormat(QImage::Format_ARGB32));
}

}  // namespace
