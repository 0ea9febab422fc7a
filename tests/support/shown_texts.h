// The catalogue's texts by where the window shows them, in the language spoken, with values as
// long as the program puts in: each label's texts, the hints, every box's text. Both windows'
// fit tests measure them against their boxes.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "catalogue/program_texts.h"
#include "repair/repair_texts.h"
#include "system/texts.h"

struct ShownText {
  const char* element;  // the form's element; "box" for a message box
  std::string name;     // the stable name of the text, or of the text put together
  AnsiString text;      // as the logic hands it to the window
};

inline TextId ReleasedText(int version) {
  return static_cast<TextId>(static_cast<int>(TextId::Released1) + version - 1);
}

// The texts the labels show: the status line (the idle line, the report with six versions
// installed, the repair's steps), the version caption (the welcome and each version's) and the
// credits.
inline std::vector<ShownText> LabelTexts() {
  const AnsiString v = "12.0";
  // The report names every version installed: the line holds six (as many as the described
  // Chinese line holds in its strip).
  AnsiString six;
  for (int n = 8; n <= 13; ++n)
    six += (six.empty() ? AnsiString() : Txt(TextId::DetectionListSeparator)) + std::to_string(n) + ".0";
  std::vector<ShownText> out = {
      {"InstallStatus", "form.install_status", Txt(TextId::InstallStatusPlaceholder)},
      {"InstallStatus", "program.title", Txt(TextId::ProgramTitle) + "  " + ProgramVersionText()},
      {"InstallStatus", "detection.report", Txt(TextId::DetectionReport, {six, "6"})},
      {"InstallStatus", "detection.none", Txt(TextId::DetectionNone)},
      {"InstallStatus", "repair.step1", Txt(TextId::RepairStep1, {v})},
      {"InstallStatus", "repair.step2", Txt(TextId::RepairStep2)},
      {"InstallStatus", "repair.step3", Txt(TextId::RepairStep3, {v})},
      {"InstallStatus", "repair.step4", Txt(TextId::RepairStep4)},
      {"CorelDRAWVersion", "program.welcome_caption", Txt(TextId::WelcomeCaption)},
      {"QuenlyStudio", "form.credits_studio", Txt(TextId::CreditsStudio)},
      {"Copyright", "form.credits_copyright", Txt(TextId::CreditsCopyright)},
  };
  for (int n = 3; n <= 13; ++n)
    out.push_back({"CorelDRAWVersion", "showcase.caption " + std::string(TextName(ReleasedText(n))),
                   Txt(TextId::ShowcaseCaption, {std::to_string(n) + ".0", Txt(ReleasedText(n))})});
  return out;
}

// The hints the window gives its elements.
inline std::vector<ShownText> HintTexts() {
  std::vector<ShownText> out;
  static const std::pair<const char*, TextId> kHints[] = {
      {"ADFlash", TextId::HintADFlash},       {"OneKeyRepair", TextId::HintOneKeyRepair},
      {"CorelDRAWX", TextId::HintCorelDRAWX}, {"OtherTools", TextId::HintOtherTools},
      {"CorelDRAWLogo", TextId::CorelDRAWLogoHint}};
  for (const auto& [element, id] : kHints) out.push_back({element, std::string(TextName(id)), Txt(id)});
  return out;
}

// Every text the program shows in a box: each entry of the catalogue's box families with its
// values, and the texts put together of several entries.
inline std::vector<ShownText> BoxTexts() {
  std::vector<ShownText> out;
  const AnsiString v = "12.0";
  for (size_t i = 0; i < static_cast<size_t>(TextId::Count_); ++i) {
    const TextId id = static_cast<TextId>(i);
    const std::string name(TextName(id));
    const bool box = name.starts_with("repair.") || name.starts_with("undo.") || name.starts_with("files.") ||
                     name.starts_with("lock.") || name.starts_with("error.") || name.starts_with("prefix.") ||
                     name == "showcase.restart" || name == "window.start_on_prefix_failed" ||
                     name == "chooser.no_prefix";
    // The status line's steps and the name of a kept file are no boxes.
    if (!box || name.starts_with("repair.step") || name.starts_with("repair.kept_name")) continue;
    out.push_back({"box", name, Txt(id, {v, A("C:\\Program Files\\Corel\\Graphics12"), "zorvin"})});
  }
  SwapDisks disks;
  disks.PrimaryDisk = "D:";
  disks.SecondaryDisk = "E:";
  const AnsiString point = A("C:\\users\\zorvin\\AppData\\Roaming\\ZorvinCD\\Restore\\12.0\\20261214-031500");
  const AnsiString error = A("Unable to write to C:\\users\\zorvin\\AppData\\Roaming\\Corel\\CorelDRAW.ini");
  out.push_back({"box", "FinalText", FinalText(v, disks, true, true, true)});
  out.push_back({"box", "UndoneText", UndoneText(v, {"cdrmenu.cfg", "CorelDRAW.ini"}, {"TileMgrPrimeDisk"})});
  out.push_back({"box", "KeptInPointText", KeptInPointText(point, error)});
  out.push_back({"box", "UndoStoppedText", UndoStoppedText(error, {"cdrmenu.cfg"}, {})});
  out.push_back({"box", "LockTroubleText", LockTroubleText(point, FileLock::Trouble::Denied, "root")});
  return out;
}
