#include "frontend/dispatch.h"

#include "catalogue/program_texts.h"
#include "catalogue/showcase.h"
#include "catalogue/versions.h"
#include "frontend/handler_guard.h"
#include "repair/one_key_repair.h"
#include "repair/repair_transaction.h"
#include "shell/commands.h"

namespace {

// One case per handler and no default: a handler the form gains and this switch lacks is a
// compile error (-Wswitch), not a click that silently does nothing.
void Run(HandlerWindow& window, int32_t& shown, Form::Handler handler) {
  using H = Form::Handler;
  switch (handler) {
    case H::None: break;
    case H::FormCreate:
      ::FormCreate(window, Application, shown);
      ClearDeadRunLeftovers();
      break;
    case H::DetectTimerTimer: ::DetectTimerTimer(window, Application, shown); break;
    case H::AboutMeClick: ::AboutMeClick(window, shown); break;
    case H::CorelDRAWXClick: ::CorelDRAWXClick(window, Application, shown); break;
    case H::OneKeyRepairClick: ::OneKeyRepairClick(window, Application, shown); break;
    case H::UndoLastRepairClick: ::UndoLastRepairClick(window, Application, shown); break;
    case H::OtherToolsClick: window.DropToolsPopup(); break;
    case H::ChoosePrefixClick: window.ChoosePrefix(); break;
    // Shortcuts to the running program, named after it.
    case H::StartMenuClick: ::StartMenuClick(ProgramTitle); break;
    case H::ProgramsClick: ::ProgramsClick(ProgramTitle); break;
    case H::DesktopClick: ::DesktopClick(ProgramTitle); break;
    case H::QuickLaunchClick: ::QuickLaunchClick(ProgramTitle); break;
    case H::AllShortClick: ::AllShortClick(ProgramTitle); break;
    // Web pages and mails, owned by the window.
    case H::ZorvinPSClick: ::ZorvinPSClick(window.OwnerHandle()); break;
    case H::Zorvin3DClick: ::Zorvin3DClick(window.OwnerHandle()); break;
    case H::ZorvinACADClick: ::ZorvinACADClick(window.OwnerHandle()); break;
    case H::TovrinClick: ::TovrinClick(window.OwnerHandle()); break;
    case H::SoftWWWUrlClick: ::SoftWWWUrlClick(window.OwnerHandle()); break;
    case H::MailToClick: ::MailToClick(window.OwnerHandle()); break;
    case H::TalkToFriendClick: ::TalkToFriendClick(window.OwnerHandle()); break;
    case H::QuenlyClick: ::QuenlyClick(window.OwnerHandle()); break;
    case H::CorelDRAWLogoClick: ::CorelDRAWLogoClick(window.OwnerHandle()); break;
    case H::ADFlashClick: ::BannerClick(window.OwnerHandle()); break;
  }
}

// A repair or an undo is running.
bool running = false;

}  // namespace

void Dispatch(HandlerWindow& window, Form::Handler handler) {
  using H = Form::Handler;
  if (running && handler != H::OtherToolsClick) return;
  const bool run = handler == H::OneKeyRepairClick || handler == H::UndoLastRepairClick;
  if (run) running = true;
  Guarded([&] { Run(window, window.shown_, handler); });
  if (run) running = false;
}
