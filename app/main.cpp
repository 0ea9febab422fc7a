// The program entry ZorvinCD: the command line, the Wine prefix to work on, one window per
// prefix, then the application object, the message boxes and the main window.
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/fixed_size.h"
#include "app/fonts.h"
#include "app/launch/prefix_choice.h"
#include "app/launch/repair_commands.h"
#include "app/launch/version.h"
#include "app/main_window.h"
#include "app/message_box.h"
#include "app/prefix_chooser.h"
#include "app/single_window.h"
#include "app/window_system.h"
#include "frontend/command_line.h"
#include "frontend/version_text.h"
#include "repair/repair_command.h"
#include "system/application.h"
#include "system/comobj.h"
#include "system/texts.h"
#include "system/prefix/host/instance_lock.h"
#include "system/prefix/prefix.h"

namespace {

// Plain stdio: the stream library's set-up would cost every start memory for four lines of text.
void Print(std::FILE* to, const std::string& text) { std::fputs(text.c_str(), to); }

std::string_view Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// --lang, else the language the environment asks for in gettext's order, whether or not the
// system has that locale.
Language StartLanguage(const std::vector<std::string>& args) {
  if (const auto named = LanguageArgument(args)) return *named;
  return LanguageOfSettings(Env("LANGUAGE"), Env("LC_ALL"), Env("LC_MESSAGES"), Env("LANG"));
}

// The prefix this start works on; asks when several hold CorelDRAW. False when the user
// declined to choose.
bool SettlePrefix(const CommandLine& line, const HostFolders& folders, PrefixChoice& choice) {
  std::error_code ec;
  choice = ChoosePrefix(line.prefix, std::getenv("WINEPREFIX"), line.choose, folders,
                        std::filesystem::current_path(ec));
  if (choice.kind == PrefixChoice::Kind::Ask) {
    TPrefixChooser chooser(choice.candidates, nullptr, TPrefixChooser::Purpose::Start, static_cast<int>(choice.inUse));
    chooser.exec();
    const int chosen = chooser.Chosen();
    if (chosen < 0) return false;
    choice.prefix = choice.candidates[chosen].path;
    RememberPrefix(folders, *choice.prefix);
  }
  UsePrefix(choice.prefix);
  if (const std::string problem = ProblemMessage(choice); !problem.empty())
    Print(stderr, FormatText(TextId::ConsolePrefixShownEmpty, {problem}));
  else if (choice.prefix) Print(stderr, FormatText(TextId::ConsolePrefixInUse, {choice.prefix->string()}));
  return true;
}

// A warning over the window, in the program's name.
void Warn(QWidget* window, const QString& text) {
  QMessageBox box(QMessageBox::Warning, QString::fromStdString(Cp936ToUtf8(Application.Title)), text, QMessageBox::Ok,
                  window);
  UseChineseButtons(box);
  box.exec();
}

int RunWindow(const PrefixChoice& choice, const HostFolders& folders) {
  // The GUI thread is a single-threaded COM apartment: the shortcut commands create shell link
  // objects on it.
  const bool comStarted = SUCCEEDED(CoInitialize(nullptr));
  Application.Title = Txt(TextId::ProgramTitle);
  InstallQtMessageBoxes();
  TMain* window = nullptr;
  try {
    TMain::CaptionLabel = QString::fromStdString(PrefixLabel(choice.prefix.value_or(choice.named), folders));
    window = new TMain;
  } catch (...) {
    // The window could not be made (a picture that does not decode, say): report it the way
    // an unhandled start-up error is reported and end without a window.
    Main = nullptr;
    ShowApplicationError();
    if (comStarted) CoUninitialize();
    return 1;
  }
  // Another prefix chosen from the popup: a start of its own there takes that prefix's lock (or
  // shows the window already on it), and this window ends, dropping its own.
  QObject::connect(window, &TMain::PrefixChosen, window, [window](const std::filesystem::path& prefix) {
    if (StartProgramOn(QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString(), prefix)) {
      QApplication::quit();
      return;
    }
    Warn(window, QString::fromUtf8(TextOf(TextId::StartOnPrefixFailed)));
  });
  window->show();
  if (const std::string problem = ProblemMessageZh(choice); !problem.empty()) {
    QTimer::singleShot(0, window, [window, problem] { Warn(window, QString::fromStdString(problem)); });
  }
  const int code = QApplication::exec();
  delete window;
  if (comStarted) CoUninitialize();
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  SetLanguage(StartLanguage(args));
  const CommandLine line = ParseCommandLine(args);
  switch (line.action) {
    case CommandLine::Action::Fail:
      Print(stderr, UsageErrorText(line.error));
      return kExitUsage;
    case CommandLine::Action::Help:
      Print(stdout, UsageText());
      return kExitDone;
    case CommandLine::Action::Version:
      Print(stdout, VersionText(kZorvinVersion));
      return kExitDone;
    case CommandLine::Action::List: {
      std::error_code ec;
      const std::filesystem::path cwd = std::filesystem::current_path(ec);
      // A prefix asked for by name that is not there is an error, not an empty list.
      if (const auto named = NamedPrefix(line.prefix, std::getenv("WINEPREFIX"), cwd);
          named && named->problem != PrefixChoice::Problem::None) {
        Print(stderr, FormatText(TextId::ConsoleProblem, {ProblemMessage(*named)}));
        if (line.json) Print(stdout, CommandErrorJson("list", "refused", ProblemMessage(*named)));
        return kExitRefused;
      }
      Print(stdout, ListOutput(line.prefix, std::getenv("WINEPREFIX"), line.json, HostFolders::FromEnvironment(), cwd));
      return kExitDone;
    }
    case CommandLine::Action::Detect:
    case CommandLine::Action::Repair:
    case CommandLine::Action::Undo:
    case CommandLine::Action::History:
      return RunRepairAction(line, HostFolders::FromEnvironment());
    case CommandLine::Action::Run:
      break;
  }

  // The options are ours; Qt sees none of them.
  int qtArgc = 1;
  QApplication::setApplicationName(QStringLiteral("ZorvinCD"));
  QApplication::setApplicationVersion(QString::fromLatin1(kZorvinVersion));
  QApplication::setDesktopFileName(QStringLiteral("cn.quenly_studio.ZorvinCD"));
  LoadFontConfiguration();
  std::optional<TWindowSystemStart> windowSystem(std::in_place);
  QApplication app(qtArgc, argv);
  windowSystem.reset();
  KeepFixedSizeWindows();
  LoadWindowFaces(FacesBesideProgram());

  const HostFolders folders = HostFolders::FromEnvironment();
  PrefixChoice choice;
  if (!SettlePrefix(line, folders, choice)) return 0;

  // A second start on the same prefix shows the first window and ends.
  InstanceLock lock(folders, PrefixLockKey(choice.prefix.value_or(choice.named)));
  if (lock.state() == InstanceLock::State::HeldByOther) {
    // The activation token the launcher gave this start lets the first window come forward.
    const char* token = std::getenv("XDG_ACTIVATION_TOKEN");
    if (AskHolderToShow(lock.Channel(), 5000, token ? token : "")) return 0;
    Print(stderr, std::string(TextOf(TextId::ConsoleNoAnswer)));
    return 1;
  }
  if (lock.state() == InstanceLock::State::Unavailable)
    Print(stderr, std::string(TextOf(TextId::ConsoleNoLockFolder)));
  std::unique_ptr<TWindowChannel> channel;
  if (lock.state() == InstanceLock::State::Held) {
    channel = std::make_unique<TWindowChannel>(QString::fromStdString(lock.Channel().string()),
                                               [](const QString& token) {
                                                 if (Main) BringForward(Main, token);
                                               });
  }
  return RunWindow(choice, folders);
}
