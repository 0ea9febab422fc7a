// The message boxes and the prefix chooser are readable under a light and a dark desktop theme:
// every text stands out from what it is drawn on, read from the pixels drawn. The dark theme is
// one that paints button faces in its own dark grey whatever a widget's palette says, as some
// dark styles do; a box that kept the window's light colours would write black on that grey.
// With ZORVIN_THEME_SHOTS set, the boxes and the chooser are saved there as pictures too.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "app/message_box.h"
#include "app/prefix_chooser.h"
#include "tests/app/window_fixture.h"

namespace {

class DarkStyle : public QProxyStyle {
public:
  DarkStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
  QPalette standardPalette() const override {
    QPalette p;
    const QColor window(0x35, 0x35, 0x35), base(0x2a, 0x2a, 0x2a), text(0xee, 0xee, 0xee);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
      p.setColor(g, QPalette::Window, window);
      p.setColor(g, QPalette::WindowText, text);
      p.setColor(g, QPalette::Base, base);
      p.setColor(g, QPalette::Text, text);
      p.setColor(g, QPalette::Button, window);
      p.setColor(g, QPalette::ButtonText, text);
      p.setColor(g, QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
      p.setColor(g, QPalette::HighlightedText, Qt::white);
    }
    return p;
  }
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    if (element == CE_PushButtonBevel) {
      painter->fillRect(option->rect, QColor(0x44, 0x44, 0x44));
      return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }
};

double Luminance(QRgb c) {
  const auto channel = [](int v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

// How far the text of `widget` stands out from its ground: the contrast ratio between the
// colour drawn most (the ground) and the pixel that differs most from it (the text's core).
double TextContrast(QWidget* widget) {
  const QImage image = widget->grab().toImage();
  std::map<QRgb, int> count;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ++count[image.pixel(x, y) | 0xFF000000];
  const QRgb ground = std::max_element(count.begin(), count.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  const double g = Luminance(ground);
  double best = 1;
  for (const auto& [colour, n] : count) {
    const double l = Luminance(colour);
    best = std::max(best, (std::max(l, g) + 0.05) / (std::min(l, g) + 0.05));
  }
  return best;
}

class ThemeTest : public WindowTest, public ::testing::WithParamInterface<bool> {
protected:
  void SetUp() override {
    WindowTest::SetUp();
    before_ = QApplication::palette();
    beforeStyle_ = QApplication::style()->name();
    if (GetParam()) {
      auto* dark = new DarkStyle;
      QApplication::setStyle(dark);  // the application owns it from here
      QApplication::setPalette(dark->standardPalette());
    }
  }
  void TearDown() override {
    QApplication::setStyle(beforeStyle_);
    QApplication::setPalette(before_);
    WindowTest::TearDown();
  }
  void Shot(QWidget* widget, const char* name) {
    const QByteArray folder = qgetenv("ZORVIN_THEME_SHOTS");
    if (folder.isEmpty()) return;
    widget->grab().save(QString::fromUtf8(folder) + QStringLiteral("/%1-%2.png").arg(QLatin1String(name),
                                                                                   GetParam() ? "dark" : "light"));
  }
  QPalette before_;
  QString beforeStyle_;
};

constexpr double kReadable = 4.5;  // the contrast ratio asked of body text

TEST_P(ThemeTest, BoxesAndTheChooserAreReadable) {
  TMain& main = Make({9});
  main.show();
  auto box = MakeMessageBox(&main, A("　　修复完毕！") + "\r\r" + A("第二行"), A("标题 - 温馨提示"), MB_ICONINFORMATION);
  box->show();
  for (QLabel* label : box->findChildren<QLabel*>()) {
    if (!label->text().isEmpty()) {
      EXPECT_GE(TextContrast(label), kReadable) << label->text().toStdString();
    }
  }
  QAbstractButton* ok = box->button(QMessageBox::Ok);
  ASSERT_NE(ok, nullptr);
  EXPECT_GE(TextContrast(ok), kReadable) << "the box's 确定";
  Shot(box.get(), "message-box");
  box->hide();

  TPrefixChooser chooser({{"/home/u/.wine", "wine", {9}}, {"/home/u/Games/cd12", "lutris", {12}}}, &main,
                         TPrefixChooser::Purpose::Switch, 1);
  chooser.show();
  for (QLabel* label : chooser.findChildren<QLabel*>()) EXPECT_GE(TextContrast(label), kReadable);
  for (QPushButton* button : chooser.findChildren<QPushButton*>())
    EXPECT_GE(TextContrast(button), kReadable) << button->text().toStdString();
  QListWidget* list = chooser.List();
  for (int row = 0; row < list->count(); ++row) {
    const QRect r = list->visualItemRect(list->item(row));
    const QImage rows = list->viewport()->grab(r).toImage();
    QLabel shown;
    shown.setPixmap(QPixmap::fromImage(rows));
    shown.resize(rows.size());
    // The selected row is in the desktop's own selection colours, which ask less of it.
    EXPECT_GE(TextContrast(&shown), row == list->currentRow() ? 3.0 : kReadable) << "row " << row;
  }
  Shot(&chooser, "prefix-chooser");
}

INSTANTIATE_TEST_SUITE_P(LightAndDark, ThemeTest, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "Dark" : "Light"; });

}  // namespace
