// TMain for Windows: the window built from the form (form/) by the Win32 front end, the
// views the logic drives through MainView, and what the event handlers (frontend/dispatch) ask
// of the window. `Main` points at the window from the start of its construction on.
#pragma once

#include "form/window_form.h"
#include "frontend/dispatch.h"
#include "system/application.h"
#include "winapp/ui/form_window.h"

class TMain : public HandlerWindow {
public:
  // A test may stop after the elements are made, to see the window as it is before its
  // creation handler runs.
  enum class Creation { Full, ElementsOnly };
  explicit TMain(Creation creation = Creation::Full);
  ~TMain() override;

  // MainView.
  void SetWindowCaption(const AnsiString& text) override;
  void SetHint(const AnsiString& element, const AnsiString& hint) override;
  void SetStatusText(const AnsiString& text) override;
  void SetVersionCaption(const AnsiString& text) override;
  void ShowWelcomePicture() override;
  void CopyPictureByName(const AnsiString& name) override;
  void ShowLogoEntry(int entry) override;
  void SetCreditsVisible(bool visible) override;
  void DisableDetectTimer() override;
  void EnableActionButtons() override;
  void Refresh() override;

  // HandlerWindow.
  HWND OwnerHandle() const override;
  void DropToolsPopup() override;

  HWND Handle() const { return window_.Handle(); }
  ui::FormWindow& Window() { return window_; }

private:
  ui::FormWindow window_;
};

extern TMain* Main;
