// The small chooser shown when several Wine prefixes hold CorelDRAW: each prefix with its
// versions and the tool that keeps it; the user picks the one to work on.
#pragma once

#include <QDialog>
#include <QListWidget>
#include <vector>

#include "app/launch/prefix_choice.h"

class TPrefixChooser : public QDialog {
public:
  explicit TPrefixChooser(const std::vector<PrefixReport>& candidates, QWidget* parent = nullptr);
  // The index of the prefix chosen, or -1 (nothing selected, or cancelled).
  int Chosen() const;

  QListWidget* List() { return list_; }

private:
  QListWidget* list_;
};
