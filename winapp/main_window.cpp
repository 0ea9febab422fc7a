/*
 * Carries out TMain's views by turning each request into a call on its FormWindow, converting the
 * logic's AnsiString texts with Cp936ToUtf16 on the way. Form elements are addressed by their
 * names in the form. The constructor sets Main before the creation handler runs, so the handlers
 * can already reach the window through Main. The destructor clears Main only while Main still
 * points here.
 */
#include "winapp/main_window.h"

#include <cstring>

TMain* Main = nullptr;

// Each event the form window raises is forwarded to Dispatch together with this window.
TMain::TMain(Creation creation) : window_([this](Form::Handler h) { Dispatch(*this, h); }) {
  Main = this;
  // Loading the hint component sets the application's hint pause to its own.
  Application.HintPause = Form::Hints().ownPause;
  // ElementsOnly skips the creation handler. The hint timings below are applied either way, and
  // after the handler, so they carry any pause the handler set.
  if (creation == Creation::Full) Dispatch(*this, Form::Handler::FormCreate);
  window_.SetHintTimings(Application.HintPause, Application.HintHidePause);
}

TMain::~TMain() {
  // Main is left alone when it already points at another TMain.
  if (Main == this) Main = nullptr;
}

void TMain::SetWindowCaption(const AnsiString& text) { window_.SetCaption(Cp936ToUtf16(text)); }

void TMain::SetHint(const AnsiString& element, const AnsiString& hint) {
  // A hint for a name the form lacks is dropped instead of being passed to the window.
  if (Form::Find(element.c_str())) window_.SetHint(element.c_str(), Cp936ToUtf16(hint));
}

void TMain::SetStatusText(const AnsiString& text) { window_.SetText("InstallStatus", Cp936ToUtf16(text)); }

void TMain::SetVersionCaption(const AnsiString& text) { window_.SetText("CorelDRAWVersion", Cp936ToUtf16(text)); }

void TMain::ShowWelcomePicture() { window_.CopyPicture("Welcome", "MainImage"); }

void TMain::CopyPictureByName(const AnsiString& name) {
  // Only an image element with exactly that name is copied, so an unknown name leaves MainImage as
  // it was.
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

HWND TMain::OwnerHandle() const { return Handle(); }

void TMain::DropToolsPopup() {
  // The popup's place is worked out by ToolsPopupPoint from the OtherTools box and the window's
  // outer top-left corner.
  const ui::Rect b = window_.ElementBox("OtherTools"), outer = window_.OuterRect();
  const Form::Point p = Form::ToolsPopupPoint({b.left, b.top, b.width, b.height}, outer.left, outer.top);
  window_.Popup(p.x, p.y);
}
