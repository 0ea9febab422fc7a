/*
 * Runs the window's one-key repair and its undo away from the window's thread and then turns the
 * outcome into status text and message boxes. A missing install only informs. A missing workspace
 * or preferences puts the status line back to idle before the box. A refusal or failure throws its
 * message. A completed repair shows the final step's text with the restore point's name, then the
 * box, then idle.
 */
#include "repair/one_key_repair.h"

#include "catalogue/program_texts.h"
#include "catalogue/versions.h"
#include "repair/repair_texts.h"
#include "system/application.h"
#include "system/exceptions.h"

namespace {

void Inform(const TApplication& app, const AnsiString& text) {
  app.MessageBox(text, ReminderCaption(), MB_ICONINFORMATION);
}

}  // namespace

void OneKeyRepairClick(MainView& view, const TApplication& app, int version, const std::function<void()>& pause) {
  RepairHooks hooks;
  // Steps begin only for a version the repair takes. Each shows before its pause begins.
  hooks.step = [&](int step) {
    // The step text is built when the hook fires and moved into the posted closure by value, so
    // the closure needs nothing from the hook's frame.
    view.Post([&view, text = StepText(step, Versions[version].Name)] {
      view.SetStatusText(text);
      view.Refresh();
    });
  };
  hooks.pause = pause;
  RepairOutcome out;
  view.RunBeside([&] { out = RepairVersion(version, hooks); });
  switch (out.result) {
    case RepairOutcome::NotInstalled:
      Inform(app, out.message);
      return;
    case RepairOutcome::NoWorkspace:
    case RepairOutcome::NoPreferences:
      view.SetStatusText(IdleStatusText());
      view.Refresh();
      Inform(app, out.message);
      return;
    case RepairOutcome::Refused:
    case RepairOutcome::Failed:
      throw Exception(out.message);
    case RepairOutcome::Repaired:
      break;
  }
  // Step 4 is used only here, after the transaction, and is named after the restore point rather
  // than the version.
  view.SetStatusText(StepText(4, out.point.name));
  Inform(app, out.message);
  view.SetStatusText(IdleStatusText());
  view.Refresh();
}

void UndoLastRepairClick(MainView& view, const TApplication& app, int version) {
  UndoOutcome out;
  view.RunBeside([&] { out = UndoLastRepair(version); });
  if (out.IsError()) throw Exception(out.message);
  Inform(app, out.message);
}
