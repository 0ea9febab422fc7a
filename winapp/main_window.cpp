#include "winapp/main_window.h"

#include <cstring>

#include "app/handler_guard.h"
#include "catalogue/program_texts.h"
#include "catalogue/showcase.h"
#include "repair/one_key_repair.h"
#include "shell/commands.h"

TMain* Main = nullptr;

TMain::TMain(Creation creation) : window_([this](Form::Handler h) { Dispatch(h); }) {
  Main = this;
  // Loading the hint component sets the application's hint pause to its own.
  Application.HintPause = Form::Hints().ownPause;
  if (creation == Creation::Full) Guarded([this] { ::FormCreate(*this); });
  window_.SetHintTimings(Application.HintPause, Application.HintHidePause);
}

TMain::~TMain() {
  if (Main == this) Main = nullptr;
}

void TMain::SetWindowCaption(const AnsiString& text) { window_.SetCaption(Cp936ToUtf16(text)); }

void TMain::SetHint(const AnsiString& element, const AnsiString& hint) {
  if (Form::Find(element.c_str())) window_.SetHint(element.c_str(), Cp936ToUtf16(hint));
}

void TMain::SetStatusText(const AnsiString& text) { window_.SetText("InstallStatus", Cp936ToUtf16(text)); }

void TMain::SetVersionCaption(const AnsiString& text) { window_.SetText("CorelDRAWVersion", Cp936ToUtf16(text)); }

void TMain::ShowWelcomePicture() { window_.CopyPicture("Welcome", "MainImage"); }

void TMain::CopyPictureByName(const AnsiString& name) {
  for (const Form::Element& e : Form::Elements())
    if (e.kind == Form::Kind::Image && name == e.name) window_.CopyPicture(e.name, "MainImage");
}

void TMain::ShowLogoEntry(int entry) {
  window_.ClearPicture("CorelDRAWLogo");
  window_.Resize("CorelDRAWLogo", 32, 32);
  window_.SetListPicture("CorelDRAWLogo", entry);
}

void TMain::SetCreditsVisible(bool visible) {
  for (const char* name : {"Quenlylogo", "QuenlyStudio", "Copyright"}) window_.SetVisible(name, visible);
}

void TMain::DisableDetectTimer() { window_.StopDetectTimer(); }

void TMain::EnableActionButtons() {
  window_.SetEnabled("OneKeyRepair", true);
  window_.SetEnabled("CorelDRAWX", true);
}

void TMain::Refresh() { window_.Repaint(); }

void TMain::Dispatch(Form::Handler handler) {
  Guarded([this, handler] {
    HWND owner = Handle();
    switch (handler) {
      case Form::Handler::None: break;
      case Form::Handler::DetectTimerTimer: ::DetectTimerTimer(*this); break;
      case Form::Handler::AboutMeClick: ::AboutMeClick(*this); break;
      case Form::Handler::CorelDRAWXClick: ::CorelDRAWXClick(*this); break;
      case Form::Handler::OneKeyRepairClick: ::OneKeyRepairClick(*this); break;
      case Form::Handler::OtherToolsClick: {
        // Beside the button's lower right corner, reckoned from the window's outer top-left
        // corner with fixed allowances for the frame and title bar.
        const ui::Rect b = window_.ElementBox("OtherTools"), outer = window_.OuterRect();
        const TPoint p = ::OtherToolsPopupPoint({b.left, b.top, b.width, b.height}, outer.left, outer.top);
        window_.Popup(p.X, p.Y);
        break;
      }
      case Form::Handler::StartMenuClick: ::StartMenuClick(ProgramTitle); break;
      case Form::Handler::ProgramsClick: ::ProgramsClick(ProgramTitle); break;
      case Form::Handler::DesktopClick: ::DesktopClick(ProgramTitle); break;
      case Form::Handler::QuickLaunchClick: ::QuickLaunchClick(ProgramTitle); break;
      case Form::Handler::AllShortClick: ::AllShortClick(ProgramTitle); break;
      case Form::Handler::ZorvinPSClick: ::ZorvinPSClick(owner); break;
      case Form::Handler::Zorvin3DClick: ::Zorvin3DClick(owner); break;
      case Form::Handler::ZorvinACADClick: ::ZorvinACADClick(owner); break;
      case Form::Handler::TovrinClick: ::TovrinClick(owner); break;
      case Form::Handler::SoftWWWUrlClick: ::SoftWWWUrlClick(owner); break;
      case Form::Handler::MailToClick: ::MailToClick(owner); break;
      case Form::Handler::TalkToFriendClick: ::TalkToFriendClick(owner); break;
      case Form::Handler::QuenlyClick: ::QuenlyClick(owner); break;
      case Form::Handler::CorelDRAWLogoClick: ::CorelDRAWLogoClick(owner); break;
      case Form::Handler::ADFlashClick: ::BannerClick(owner); break;
    }
  });
}
