// The chooser among several prefixes holding CorelDRAW: each prefix with its versions and the
// tool that keeps it; the row chosen is the answer, a cancel is none.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>

#include "app/prefix_chooser.h"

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
