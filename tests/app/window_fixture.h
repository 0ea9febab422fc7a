// A window made on a small real Wine prefix, with the message boxes recorded instead of shown.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <memory>
#include <string>

#include "app/image.h"
#include "app/label.h"
#include "app/main_window.h"
#include "tests/support/recording_view.h"
#include "tests/support/temp_prefix.h"
#include "tests/support/speaking.h"
#include "texts/language.h"

// The 32-bit view's key that marks CorelDRAW `version` as installed, in Wine's hive text.
inline std::string InstalledKey(int version, const std::string& flag = "Yes") {
  return "[Software\\\\Wow6432Node\\\\Corel\\\\CorelDRAW\\\\" + std::to_string(version) +
         ".0\\\\Setup] 1700000000\n#time=1d9f0a1b2c3d4e5\n\"Installed\"=\"" + flag + "\"\n\n";
}

inline QString Q(const char* utf8) { return QString::fromUtf8(utf8); }
inline QString FromAnsi(const AnsiString& text) { return QString::fromStdString(Cp936ToUtf8(text)); }

class WindowTest : public ::testing::Test {
protected:
  // Makes the window; versions listed in `installed` are marked installed first.
  TMain& Make(std::initializer_list<int> installed = {}, TMain::Creation creation = TMain::Creation::Full) {
    for (int v : installed) prefix.AddMachine(InstalledKey(v));
    window = std::make_unique<TMain>(creation);
    return *window;
  }
  template <class T = QObject> T* Get(const char* name) {
    T* found = dynamic_cast<T*>(window->Component(QString::fromLatin1(name)));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  QString Status() { return Get<TLabel>("InstallStatus")->Caption(); }
  QString VersionCaption() { return Get<TLabel>("CorelDRAWVersion")->Caption(); }
  // The three credit elements, which always show or hide together.
  bool CreditsShown() {
    int shown = 0;
    for (const char* name : {"Quenlylogo", "QuenlyStudio", "Copyright"}) shown += !Get<QWidget>(name)->isHidden();
    EXPECT_TRUE(shown == 0 || shown == 3) << "credit elements out of step";
    return shown == 3;
  }
  // The picture MainImage shows is the one `holder` carries.
  bool Shows(const char* holder) {
    return Get<TImage>("MainImage")->Picture().toImage() == Get<TImage>(holder)->Picture().toImage();
  }

  TempPrefix prefix{"win64"};
  BoxRecorder boxes;
  std::unique_ptr<TMain> window;
};
