// The chooser of the prefix: each prefix with its versions and the tool that keeps it; the row
// chosen is the answer, a cancel is none; and the window's popup item that asks again.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>

#include "app/prefix_chooser.h"
#include "catalogue/versions.h"
#include "system/prefix/prefix.h"
#include "tests/app/window_fixture.h"
#include "tests/support/small_prefixes.h"
#include "tests/support/temp_home.h"

namespace fs = std::filesystem;

namespace {

const std::vector<PrefixReport> kCandidates = {
    {"/home/u/.wine", "wine", {9}},
    {"/home/u/.local/share/bottles/bottles/设计", "bottles", {12, 13}},
};

TEST(PrefixChooser, ListsEachPrefixWithItsVersionsAndTool) {
  TPrefixChooser chooser(kCandidates);
  ASSERT_EQ(chooser.List()->count(), 2);
  EXPECT_EQ(chooser.List()->item(1)->text().toStdString(),
            "/home/u/.local/share/bottles/bottles/设计\nCorelDRAW 12、13（Bottles）");
  EXPECT_EQ(chooser.List()->currentRow(), 0);
}

TEST(PrefixChooser, TheRowChosenIsTheAnswerAndCancelIsNone) {
  const struct {
    int row;
    QDialogButtonBox::StandardButton button;
    int chosen;
  } cases[] = {{1, QDialogButtonBox::Ok, 1}, {0, QDialogButtonBox::Ok, 0}, {1, QDialogButtonBox::Cancel, -1}};
  for (const auto& c : cases) {
    TPrefixChooser chooser(kCandidates);
    chooser.List()->setCurrentRow(c.row);
    QTimer::singleShot(0, &chooser, [&] { chooser.findChild<QDialogButtonBox*>()->button(c.button)->click(); });
    chooser.exec();
    EXPECT_EQ(chooser.Chosen(), c.chosen) << c.row;
  }
}

}  // namespace

// The tools popup's "选择 Wine 环境…" in the real window, on a home with two prefixes: ~/.wine,
// the one the window works on (CorelDRAW 12), and a winetricks prefix (CorelDRAW 9). Another
// prefix picked is announced to the program, which starts anew there, and remembered for the
// next start; the window's own prefix and catalogue stay as they were whatever the answer.
class ChoosePrefixFromPopup : public WindowTest {
protected:
  struct Answer {
    std::vector<QString> rows;
    int selectedAtFirst = -1;
  };
  // Presses the item; the chooser is answered with `row` and `button` once it shows.
  Answer Press(int row, QDialogButtonBox::StandardButton button) {
    Answer seen;
    QTimer::singleShot(0, [&] {
      auto* chooser = dynamic_cast<TPrefixChooser*>(QApplication::activeModalWidget());
      ASSERT_NE(chooser, nullptr);
      for (int i = 0; i < chooser->List()->count(); ++i) seen.rows.push_back(chooser->List()->item(i)->text());
      seen.selectedAtFirst = chooser->List()->currentRow();
      chooser->List()->setCurrentRow(row);
      chooser->findChild<QDialogButtonBox*>()->button(button)->click();
    });
    Get<QAction>("ChoosePrefix")->trigger();
    return seen;
  }

  TempHome home;
  fs::path wine = home.Path() / ".wine";
  fs::path other = home.Path() / ".local/share/wineprefixes/cd9";
};

TEST_F(ChoosePrefixFromPopup, AnotherPrefixPickedStartsTheProgramThereAndIsRemembered) {
  fs::create_symlink(prefix.Root(), wine);  // the window's prefix, as ~/.wine
  MakeSmallPrefix(other, {9});
  Make({12});
  std::vector<fs::path> announced;
  QObject::connect(window.get(), &TMain::PrefixChosen, [&](const fs::path& p) { announced.push_back(p); });
  const HostFolders folders = HostFolders::FromEnvironment();

  const struct {
    int row;
    QDialogButtonBox::StandardButton button;
    std::vector<fs::path> announced;
  } cases[] = {
      {0, QDialogButtonBox::Ok, {}},          // the prefix in use: nothing to do
      {1, QDialogButtonBox::Cancel, {}},      // changed the mind
      {1, QDialogButtonBox::Ok, {other}},     // the other one
  };
  for (const auto& c : cases) {
    announced.clear();
    const Answer seen = Press(c.row, c.button);
    ASSERT_EQ(seen.rows.size(), 2u);
    EXPECT_EQ(seen.rows[0], QString::fromStdString(wine.string()) + Q("\nCorelDRAW 12（Wine）"));
    EXPECT_EQ(seen.rows[1], QString::fromStdString(other.string()) + Q("\nCorelDRAW 9（winetricks）"));
    EXPECT_EQ(seen.selectedAtFirst, 0);
    EXPECT_EQ(announced, c.announced) << c.row;
    EXPECT_EQ(RememberedPrefix(folders), c.announced.empty() ? std::nullopt : std::optional(other)) << c.row;
    // The window goes on with its own prefix and what it found there.
    EXPECT_EQ(PrefixPath(), std::optional(prefix.Root()));
    EXPECT_EQ(Versions[12].Installed, "Yes");
    EXPECT_NE(Versions[9].Installed, "Yes");
  }
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(ChoosePrefixFromPopup, NoPrefixAnywhereIsSaidInABox) {
  unsetenv("WINEPREFIX");  // the window on ~/.wine, which is not there either
  Make();
  bool announced = false;
  QObject::connect(window.get(), &TMain::PrefixChosen, [&] { announced = true; });
  Get<QAction>("ChoosePrefix")->trigger();
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(Cp936ToUtf8(boxes.boxes[0].text), "这台电脑上没有找到 Wine 环境。");
  EXPECT_FALSE(announced);
}
