// The small chooser of the Wine prefix to work on: each prefix with its versions and the tool
// that keeps it. Shown at a start when several prefixes hold CorelDRAW, and from the window's
// tools popup to point the window at another prefix.
#pragma once

#include <QDialog>
#include <QListWidget>
#include <filesystem>
#include <optional>
#include <vector>

#include "app/launch/prefix_choice.h"

class TPrefixChooser : public QDialog {
public:
  enum class Purpose {
    Start,   // a start among several prefixes holding CorelDRAW
    Switch,  // the window asks for another prefix
  };
  // `current`: the row selected at first.
  explicit TPrefixChooser(const std::vector<PrefixReport>& candidates, QWidget* parent = nullptr,
                          Purpose purpose = Purpose::Start, int current = 0);
  // The index of the prefix chosen, or -1 (nothing selected, or cancelled).
  int Chosen() const;

  QListWidget* List() { return list_; }

private:
  QListWidget* list_;
};

// The tools popup's "选择 Wine 环境…": every prefix found (and the one in use, wherever it
// is), the one in use selected. Another prefix picked is remembered for the next start and
// returned; the same one, a cancel, or no prefix found at all (said in a box) give nothing.
// The window's own prefix and catalogue are left as they were.
std::optional<std::filesystem::path> ChooseAnotherPrefix(QWidget* window);
