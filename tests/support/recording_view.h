// A stand-in for the window that records what the logic does to it, and a recorder for the
// application's message boxes. Texts are kept as the logic gives them (CP936).
#pragma once

#include <string>
#include <vector>

#include "catalogue/main_view.h"
#include "system/application.h"

class RecordingView : public MainView {
public:
  void SetWindowCaption(const AnsiString& t) override { caption = t; }
  void SetHint(const AnsiString& element, const AnsiString& hint) override {
    hints.push_back({element, hint});
  }
  void SetStatusText(const AnsiString& t) override {
    status = t;
    statusHistory.push_back(t);
    events.push_back("status");
  }
  void SetVersionCaption(const AnsiString& t) override { versionCaption = t; }
  void ShowWelcomePicture() override { picture = "Welcome"; }
  void CopyPictureByName(const AnsiString& name) override { picture = name; }
  void ShowLogoEntry(int entry) override { logo = entry; }
  void SetCreditsVisible(bool v) override { credits = v; }
  void DisableDetectTimer() override { timerEnabled = false; }
  void EnableActionButtons() override { buttonsEnabled = true; }
  void Refresh() override { events.push_back("refresh"); }

  AnsiString caption, status, versionCaption, picture;
  std::vector<std::pair<AnsiString, AnsiString>> hints;
  std::vector<AnsiString> statusHistory;
  std::vector<std::string> events;
  int logo = -1;
  bool credits = false, timerEnabled = true, buttonsEnabled = false;
};

struct Box {
  AnsiString text, caption;
  unsigned flags;
};

// Installs itself as the application's box presenter while it lives.
class BoxRecorder {
public:
  BoxRecorder() {
    Application.presenter = [this](const AnsiString& t, const AnsiString& c, unsigned f) {
      boxes.push_back({t, c, f});
      if (onBox) onBox();
      return IDOK;
    };
  }
  ~BoxRecorder() { Application.presenter = nullptr; }
  std::vector<Box> boxes;
  std::function<void()> onBox;
};
