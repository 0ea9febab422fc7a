// The narrow window interface the logic sees. The Qt window implements it; tests implement it
// with a recorder. Element names are those of the window's components.
#pragma once

#include <functional>

#include "system/codepage.h"

class MainView {
public:
  virtual ~MainView() = default;
  virtual void SetWindowCaption(const AnsiString& text) = 0;
  virtual void SetHint(const AnsiString& element, const AnsiString& hint) = 0;
  // The status line InstallStatus.
  virtual void SetStatusText(const AnsiString& text) = 0;
  // The version caption CorelDRAWVersion.
  virtual void SetVersionCaption(const AnsiString& text) = 0;
  // MainImage takes a copy of the picture held by Welcome.
  virtual void ShowWelcomePicture() = 0;
  // Every picture component whose name equals `name` exactly, in creation order, has its
  // picture copied into MainImage.
  virtual void CopyPictureByName(const AnsiString& name) = 0;
  // CorelDRAWLogo: cleared, set to 32 × 32, then filled from entry `entry` of CorelDRAWLogoS.
  virtual void ShowLogoEntry(int entry) = 0;
  // Quenlylogo, QuenlyStudio and Copyright, in this order.
  virtual void SetCreditsVisible(bool visible) = 0;
  virtual void DisableDetectTimer() = 0;
  // OneKeyRepair, then CorelDRAWX.
  virtual void EnableActionButtons() = 0;
  // Repaints the whole window at once, before returning.
  virtual void Refresh() = 0;

  // Runs `work` to its end. A window that goes on answering its user and screen readers
  // meanwhile runs it on a thread of its own, and `work` then reaches the window only through
  // Post; by default it runs in place.
  virtual void RunBeside(const std::function<void()>& work) { work(); }
  // Has `update` run on the window's thread, in the order posted, without waiting for it.
  virtual void Post(std::function<void()> update) { update(); }
};
