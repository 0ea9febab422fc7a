// The real program as a screen reader meets it over the accessibility bus (at-spi2): a session
// bus and an X server of the test's own, the reader's side spoken in plain D-Bus. A press of
// "一键修复" answers at once, though the repair it starts opens a modal box, and the bus goes on
// answering while that box is open; the window's tree holds no picture that says nothing; and
// another prefix chosen from the popup starts the program anew there.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QThread>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>

#include "tests/support/small_prefixes.h"
#include "tests/support/started.h"
#include "tests/support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");

// One object on the accessibility bus: the program's connection and the object's path.
struct Object {
  QString service;
  QString path;
};

class Reader {
public:
  explicit Reader(const QDBusConnection& bus) : bus_(bus) {}

  // A method call that may not take longer than `timeoutMs`; an error reply when it does.
  QDBusMessage Call(const Object& o, const QString& interface, const QString& method, const QVariantList& args = {},
                    int timeoutMs = 5000) const {
    QDBusMessage call = QDBusMessage::createMethodCall(o.service, o.path, interface, method);
    call.setArguments(args);
    return bus_.call(call, QDBus::Block, timeoutMs);
  }
  // The root of every application on the bus: each connection's own, as the registry would
  // list them once they have announced themselves.
  std::vector<Object> Applications() const {
    std::vector<Object> out;
    const QDBusMessage names = bus_.call(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("ListNames")));
    for (const QString& name : names.arguments().value(0).toStringList())
      if (name.startsWith(QLatin1Char(':')) && name != bus_.baseService())
        out.push_back({name, QStringLiteral("/org/a11y/atspi/accessible/root")});
    return out;
  }
  std::vector<Object> Children(const Object& o) const {
    std::vector<Object> out;
    const QDBusMessage reply = Call(o, kAccessible, QStringLiteral("GetChildren"));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return out;
    const QDBusArgument list = reply.arguments()[0].value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
      QString service;
      QDBusObjectPath path;
      list.beginStructure();
      list >> service >> path;
      list.endStructure();
      out.push_back({service, path.path()});
    }
    list.endArray();
    return out;
  }
  QString Name(const Object& o) const {
    const QDBusMessage reply = Call(o, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                    {kAccessible, QStringLiteral("Name")});
    return reply.arguments().isEmpty() ? QString() : reply.arguments()[0].value<QDBusVariant>().variant().toString();
  }
  QString Role(const Object& o) const {
    const QDBusMessage reply = Call(o, kAccessible, QStringLiteral("GetRoleName"));
    return reply.arguments().isEmpty() ? QString() : reply.arguments()[0].toString();
  }
  bool Enabled(const Object& o) const {
    const QDBusMessage reply = Call(o, kAccessible, QStringLiteral("GetState"));
    if (reply.arguments().isEmpty()) return false;
    const QDBusArgument words = reply.arguments()[0].value<QDBusArgument>();
    std::vector<uint> bits;
    words >> bits;
    return !bits.empty() && (bits[0] & (1u << 8));  // ATSPI_STATE_ENABLED
  }

  QDBusConnection& Bus() { return bus_; }

private:
  QDBusConnection bus_;
};

// Asks `find` every 100 ms until it answers or `limit` has passed.
template <class F> auto WaitFor(F find, std::chrono::milliseconds limit) -> decltype(find()) {
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    if (auto found = find()) return found;
    if (clock.elapsed() > limit.count()) return {};
    QThread::msleep(100);
  }
}

// A session bus, the accessibility bus and an X server of the test's own, in a home of its own;
// the reader's side of the accessibility bus.
class ReaderBus : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* needed : {"/usr/bin/dbus-daemon", "/usr/libexec/at-spi-bus-launcher", "/usr/bin/Xvfb"})
      if (!fs::exists(needed)) GTEST_SKIP() << "the accessibility bus cannot start here: no " << needed;
    fs::create_directories(home);
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    x = std::make_unique<XServer>();
    ASSERT_FALSE(x->Name().empty()) << "Xvfb did not start";
    env = {"HOME=" + home.string(), "XDG_RUNTIME_DIR=" + runtime.string(), "DISPLAY=" + x->Name()};
    const std::string address = StartAndReadLine(
        sessionBus, {"/usr/bin/dbus-daemon", "--session", "--nofork", "--print-address={fd}"}, env);
    if (address.empty()) GTEST_SKIP() << "the session bus did not start";
    env.push_back("DBUS_SESSION_BUS_ADDRESS=" + address);
    QDBusConnection session = QDBusConnection::connectToBus(QString::fromStdString(address), Unique("session"));
    ASSERT_TRUE(session.isConnected());
    // What a screen reader does when it starts: switch the desktop's accessibility on.
    session.call(QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"))
                 << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled")
                 << QVariant::fromValue(QDBusVariant(true)));
    const QDBusMessage busAddress =
        session.call(QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                    QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
    if (busAddress.type() != QDBusMessage::ReplyMessage || busAddress.arguments().isEmpty())
      GTEST_SKIP() << "the accessibility bus did not start: " << busAddress.errorMessage().toStdString();
    QDBusConnection a11y = QDBusConnection::connectToBus(busAddress.arguments()[0].toString(), Unique("a11y"));
    ASSERT_TRUE(a11y.isConnected());
    reader.emplace(a11y);
  }

  std::unique_ptr<Started> StartProgram(const std::vector<std::string>& args) {
    std::vector<std::string> argv{ZORVIN_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> programEnv = env;
    programEnv.push_back("QT_QPA_PLATFORM=xcb");
    return std::make_unique<Started>(argv, programEnv);
  }

  // The program's window, once it is on the bus, whose name (the caption) `caption` accepts;
  // `service` is set to the program's connection.
  std::optional<Object> Window(const std::function<bool(const QString&)>& caption, QString* service = nullptr) {
    return WaitFor(
        [&]() -> std::optional<Object> {
          for (const Object& a : reader->Applications()) {
            if (reader->Name(a) != QStringLiteral("ZorvinCD")) continue;
            for (const Object& w : reader->Children(a))
              if (reader->Role(w) == QStringLiteral("frame") && caption(reader->Name(w))) {
                if (service) *service = a.service;
                return w;
              }
          }
          return std::nullopt;
        },
        std::chrono::seconds(30));
  }

  // The first object below `top` (breadth first, `depth` levels) with this role and name.
  std::optional<Object> Find(const Object& top, const QString& role, const QString& name, int depth = 3) {
    std::vector<Object> level{top};
    for (int d = 0; d < depth; ++d) {
      std::vector<Object> next;
      for (const Object& o : level)
        for (const Object& c : reader->Children(o)) {
          if (reader->Role(c) == role && reader->Name(c) == name) return c;
          next.push_back(c);
        }
      level = std::move(next);
    }
    return std::nullopt;
  }

  // Does the object's first action as a reader does; how long the call took in ms, -1 when it
  // failed or took longer than 10 s.
  qint64 Press(const Object& o) {
    QElapsedTimer clock;
    clock.start();
    const QDBusMessage reply = reader->Call(o, QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("DoAction"),
                                            {QVariant::fromValue(0)}, 10000);
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool() ? clock.elapsed() : -1;
  }

  // Chooses the prefix of chooser row `row` through the window's popup, as a reader does: the
  // item's press answers at once though it opens a modal chooser.
  void ChooseFromPopup(const Object& window, const QString& rowText) {
    const auto item = Find(window, QStringLiteral("menu item"), QStringLiteral("选择 Wine 环境…"));
    ASSERT_TRUE(item) << "no 选择 Wine 环境… in the popup";
    const qint64 answered = Press(*item);  // opens a modal chooser, and still answers at once
    EXPECT_GE(answered, 0);
    EXPECT_LT(answered, 1000);
    const Object app{item->service, QStringLiteral("/org/a11y/atspi/accessible/root")};
    const auto chooser = WaitFor([&] { return Find(app, QStringLiteral("dialog"), QStringLiteral("选择 Wine 环境"), 1); },
                                 std::chrono::seconds(10));
    ASSERT_TRUE(chooser) << "no chooser";
    const auto row = Find(*chooser, QStringLiteral("list item"), rowText);
    ASSERT_TRUE(row);
    EXPECT_GE(Press(*row), 0);  // selects the row
    const auto ok = Find(*chooser, QStringLiteral("push button"), QStringLiteral("确定"));
    ASSERT_TRUE(ok);
    EXPECT_GE(Press(*ok), 0);
  }

  static QString Unique(const char* name) {
    static int n = 0;
    return QString::fromLatin1(name) + QString::number(++n);
  }

  TempDir dir;
  const fs::path home = dir.Path() / "home", runtime = dir.Path() / "run";
  std::unique_ptr<XServer> x;
  std::unique_ptr<Started> sessionBus;
  std::vector<std::string> env;
  std::optional<Reader> reader;
};

TEST_F(ReaderBus, PressAnswersAtOnceWhileTheRepairsBoxIsOpen) {
  const fs::path prefix = dir.Path() / "wine";
  MakeSmallPrefix(prefix, {12});  // CorelDRAW 12 without its option keys: the repair stops at a box
  const auto program = StartProgram({"--prefix", prefix.string()});
  const auto window = Window([](const QString&) { return true; });
  ASSERT_TRUE(window) << "ZorvinCD did not appear on the accessibility bus";

  std::optional<Object> repair;
  for (const Object& e : reader->Children(*window)) {
    const QString role = reader->Role(e), name = reader->Name(e);
    if (role == QStringLiteral("push button") && name == QStringLiteral("一键修复")) repair = e;
    EXPECT_FALSE(role == QStringLiteral("graphic") && name.isEmpty()) << "a picture that says nothing: " << e.path.toStdString();
  }
  ASSERT_TRUE(repair) << "no 一键修复 button in the window";
  // Enabled once the detection report is out, about 5 s after the start.
  ASSERT_TRUE(WaitFor([&] { return reader->Enabled(*repair); }, std::chrono::seconds(20)));

  const qint64 answered = Press(*repair);
  EXPECT_GE(answered, 0);
  EXPECT_LT(answered, 1000) << "the press kept the reader waiting";

  // The repair's box opens over the window and stays until answered; the bus still answers.
  const Object app{repair->service, QStringLiteral("/org/a11y/atspi/accessible/root")};
  const auto box = WaitFor(
      [&]() -> std::optional<Object> {
        for (const Object& w : reader->Children(app))
          if (reader->Role(w) == QStringLiteral("alert message") || reader->Role(w) == QStringLiteral("dialog")) return w;
        return std::nullopt;
      },
      std::chrono::seconds(10));
  ASSERT_TRUE(box) << "the repair opened no box";
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(reader->Name(*repair), QStringLiteral("一键修复"));
  EXPECT_LT(clock.elapsed(), 1000) << "the bus waits for the box";
}

// A screen reader through a whole repair: it presses 一键修复, then every 100 ms reads the
// status line and presses CorelDRAW X and 一键修复 again. The bus answers each call at once, the
// reader reads each of the four steps as it shows, and the presses made meanwhile neither start
// a second repair nor take the status line from the running one. (The repair runs: CorelDRAW 12
// with its options, in a prefix with the user's profile.)
TEST_F(ReaderBus, ReaderNeverWaitsAndReadsEveryStepOfARepair) {
  const fs::path prefix = dir.Path() / "wine";
  MakeSmallPrefix(prefix, {12});
  const std::string prefs = "Software\\\\Corel\\\\CorelDRAW\\\\12.0\\\\CorelDRAW\\\\Application Preferences";
  std::string user = ReadBytes(prefix / "user.reg") + "\n[" + prefs + "] 1700000000\n\"Other\"=\"x\"\n";
  for (const char* section : {"Options - General", "Options - Advanced", "Bitmap Tile Manager"})
    user += "\n[" + prefs + "\\\\" + section + "] 1700000000\n\"Keep\"=\"k\"\n";
  WriteBytes(prefix / "user.reg", user);
  // The user's profile, where the restore point goes.
  fs::create_directories(prefix / "drive_c/users" / getpwuid(getuid())->pw_name / "AppData/Roaming");
  fs::create_directory_symlink("../drive_c", prefix / "dosdevices/c:");
  const auto program = StartProgram({"--prefix", prefix.string()});
  const auto window = Window([](const QString&) { return true; });
  ASSERT_TRUE(window) << "ZorvinCD did not appear on the accessibility bus";
  const auto repair = Find(*window, QStringLiteral("push button"), QStringLiteral("一键修复"), 1);
  const auto other = Find(*window, QStringLiteral("push button"), QStringLiteral("CorelDRAW X"), 1);
  ASSERT_TRUE(repair && other);
  ASSERT_TRUE(WaitFor([&] { return reader->Enabled(*repair); }, std::chrono::seconds(20)));
  // The status line is the window's first text; once a repair is over it says what the caption says.
  std::optional<Object> status;
  for (const Object& e : reader->Children(*window))
    if (!status && reader->Role(e) == QStringLiteral("label")) status = e;
  ASSERT_TRUE(status);
  const QString before = reader->Name(*status);
  const QString idle = reader->Name(*window).section(QStringLiteral(" — "), 0, 0);

  ASSERT_GE(Press(*repair), 0);
  const Object app{repair->service, QStringLiteral("/org/a11y/atspi/accessible/root")};
  qint64 slowest = 0;
  QString slowestCall;
  const auto timed = [&](const QString& what, const auto& call) {
    QElapsedTimer clock;
    clock.start();
    auto result = call();
    if (clock.elapsed() > slowest) {
      slowest = clock.elapsed();
      slowestCall = what;
    }
    return result;
  };
  QStringList read;
  std::optional<Object> box;
  QElapsedTimer run;
  run.start();
  while (!box && run.elapsed() < 60000) {
    const QString now = timed(QStringLiteral("reading the status line"), [&] { return reader->Name(*status); });
    if (read.isEmpty() || read.last() != now) read << now;
    timed(QStringLiteral("pressing CorelDRAW X"), [&] { return Press(*other); });
    timed(QStringLiteral("pressing 一键修复"), [&] { return Press(*repair); });
    if (now.startsWith(QStringLiteral("4、")))
      for (const Object& w : reader->Children(app))
        if (reader->Role(w) == QStringLiteral("alert message") || reader->Role(w) == QStringLiteral("dialog")) box = w;
    QThread::msleep(100);
  }
  ASSERT_TRUE(box) << "the repair ended in no box; read: " << read.join(QStringLiteral(" | ")).toStdString();
  // A call is answered at once: within a few tens of milliseconds on a quiet machine. The bound
  // leaves room for a machine busy with other work; a loop held by the repair would keep a call
  // waiting for a whole pause, and the reader would not read steps 1 to 3 below.
  EXPECT_LT(slowest, 1000) << slowestCall.toStdString() << " waited " << slowest << " ms";
  // Each step read, in order, and nothing else: the presses changed nothing on the way.
  QStringList steps;
  for (const QString& r : read)
    if (r != before) steps << r.left(2);
  EXPECT_EQ(steps, (QStringList{QStringLiteral("1、"), QStringLiteral("2、"), QStringLiteral("3、"), QStringLiteral("4、")}))
      << read.join(QStringLiteral(" | ")).toStdString();

  // Answered, the box goes, the window is idle again and no second repair follows.
  const auto ok = Find(*box, QStringLiteral("push button"), QStringLiteral("确定"));
  ASSERT_TRUE(ok);
  ASSERT_GE(Press(*ok), 0);
  EXPECT_TRUE(WaitFor([&] { return reader->Name(*status) == idle; }, std::chrono::seconds(10)));
  QThread::msleep(500);
  EXPECT_EQ(reader->Name(*status).toStdString(), idle.toStdString());
  for (const Object& w : reader->Children(app))
    EXPECT_NE(reader->Role(w).toStdString(), "alert message") << "a second box: " << reader->Name(w).toStdString();
}

// The tools popup's "选择 Wine 环境…" on a home with two prefixes, chosen as a reader chooses:
// the window ends and the program starts anew on the other prefix, its caption saying which;
// the choice is kept for the next start.
TEST_F(ReaderBus, ChoosingAnotherPrefixFromThePopupStartsTheProgramThere) {
  // The restarted program is the first one's child; once that one ends it becomes ours, to end.
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  const fs::path wine = home / ".wine", other = home / ".local/share/wineprefixes/cd9";
  MakeSmallPrefix(wine, {12});
  MakeSmallPrefix(other, {9});
  auto first = StartProgram({"--prefix", wine.string()});
  const auto window = Window([](const QString&) { return true; });
  ASSERT_TRUE(window) << "ZorvinCD did not appear on the accessibility bus";

  ASSERT_NO_FATAL_FAILURE(
      ChooseFromPopup(*window, QString::fromStdString(other.string()) + QStringLiteral("\nCorelDRAW 9（winetricks）")));
  EXPECT_TRUE(first->Ended(10000)) << "the first window is still open";
  QString service;
  const auto again = Window([](const QString& caption) { return caption.endsWith(QStringLiteral(" — winetricks: cd9")); },
                            &service);
  ASSERT_TRUE(again) << "no window on the other prefix";
  EXPECT_EQ(ReadBytes(home / ".config/ZorvinCD/prefix"), other.string() + "\n");
  // End the program that started itself anew.
  const QDBusMessage pid = reader->Bus().call(QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"),
      QStringLiteral("GetConnectionUnixProcessID"))
                                               << service);
  const pid_t restarted = static_cast<pid_t>(pid.arguments().value(0).toUInt());
  ASSERT_GT(restarted, 0);
  kill(restarted, SIGTERM);
  int status;
  waitpid(restarted, &status, 0);
}

// A prefix whose window is open already: that window is asked to show itself, and the start
// there ends; one window per prefix still.
TEST_F(ReaderBus, ChoosingAPrefixWhoseWindowIsOpenLeavesThatOneWindow) {
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  const fs::path wine = home / ".wine", other = home / ".local/share/wineprefixes/cd9";
  MakeSmallPrefix(wine, {12});
  MakeSmallPrefix(other, {9});
  const auto onOther = [](const QString& caption) { return caption.endsWith(QStringLiteral(" — winetricks: cd9")); };
  auto there = StartProgram({"--prefix", other.string()});
  ASSERT_TRUE(Window(onOther)) << "no window on the other prefix";
  auto first = StartProgram({"--prefix", wine.string()});
  const auto window = Window([](const QString& caption) { return !caption.contains(QStringLiteral(" — ")); });
  ASSERT_TRUE(window) << "no window on ~/.wine";

  ASSERT_NO_FATAL_FAILURE(
      ChooseFromPopup(*window, QString::fromStdString(other.string()) + QStringLiteral("\nCorelDRAW 9（winetricks）")));
  EXPECT_TRUE(first->Ended(10000)) << "the first window is still open";
  // The start on the other prefix (ours once its parent ended) hands over and ends with 0.
  int status = -1;
  pid_t ended = 0;
  for (int waited = 0; ended <= 0 && waited < 10000; waited += 50) {
    ended = waitpid(-1, &status, WNOHANG);
    if (ended <= 0) usleep(50000);
  }
  ASSERT_GT(ended, 0) << "the start on the other prefix did not end";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  int windows = 0;
  for (const Object& a : reader->Applications())
    if (reader->Name(a) == QStringLiteral("ZorvinCD"))
      for (const Object& w : reader->Children(a)) windows += reader->Role(w) == QStringLiteral("frame") && onOther(reader->Name(w));
  EXPECT_EQ(windows, 1);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
