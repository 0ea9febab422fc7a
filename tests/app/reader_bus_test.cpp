// The real program as a screen reader meets it over the accessibility bus (at-spi2): a session
// bus and an X server of the test's own, the reader's side spoken in plain D-Bus. A press of
// "一键修复" answers at once, though the repair it starts opens a modal box, and the bus goes on
// answering while that box is open; the window's tree holds no picture that says nothing.
#include <gtest/gtest.h>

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

TEST(ReaderBus, PressAnswersAtOnceWhileTheRepairsBoxIsOpen) {
  for (const char* needed : {"/usr/bin/dbus-daemon", "/usr/libexec/at-spi-bus-launcher", "/usr/bin/Xvfb"})
    if (!fs::exists(needed)) GTEST_SKIP() << "the accessibility bus cannot start here: no " << needed;
  TempDir dir;
  const fs::path home = dir.Path() / "home", runtime = dir.Path() / "run", prefix = dir.Path() / "wine";
  fs::create_directories(home);
  fs::create_directories(runtime);
  fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
  MakeSmallPrefix(prefix, {12});  // CorelDRAW 12 without its option keys: the repair stops at a box

  const XServer x;
  ASSERT_FALSE(x.Name().empty()) << "Xvfb did not start";
  const std::vector<std::string> env{"HOME=" + home.string(), "XDG_RUNTIME_DIR=" + runtime.string(),
                                     "DISPLAY=" + x.Name()};
  std::unique_ptr<Started> sessionBus;
  const std::string address = StartAndReadLine(
      sessionBus, {"/usr/bin/dbus-daemon", "--session", "--nofork", "--print-address={fd}"}, env);
  if (address.empty()) GTEST_SKIP() << "the session bus did not start";
  QDBusConnection session = QDBusConnection::connectToBus(QString::fromStdString(address), QStringLiteral("session"));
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
  QDBusConnection a11y = QDBusConnection::connectToBus(busAddress.arguments()[0].toString(), QStringLiteral("a11y"));
  ASSERT_TRUE(a11y.isConnected());
  const Reader reader(a11y);

  std::vector<std::string> programEnv = env;
  programEnv.push_back("DBUS_SESSION_BUS_ADDRESS=" + address);
  programEnv.push_back("QT_QPA_PLATFORM=xcb");
  Started program({ZORVIN_PROGRAM, "--prefix", prefix.string()}, programEnv);
  ASSERT_TRUE(program.Running());

  // The program among the bus's applications, and its window.
  const auto app = WaitFor(
      [&]() -> std::optional<Object> {
        for (const Object& a : reader.Applications())
          if (reader.Name(a) == QStringLiteral("ZorvinCD")) return a;
        return std::nullopt;
      },
      std::chrono::seconds(30));
  ASSERT_TRUE(app) << "ZorvinCD did not appear on the accessibility bus";
  const auto window = WaitFor(
      [&]() -> std::optional<Object> {
        const auto windows = reader.Children(*app);
        return windows.empty() ? std::nullopt : std::optional(windows.front());
      },
      std::chrono::seconds(10));
  ASSERT_TRUE(window);

  std::optional<Object> repair;
  for (const Object& e : reader.Children(*window)) {
    const QString role = reader.Role(e), name = reader.Name(e);
    if (role == QStringLiteral("push button") && name == QStringLiteral("一键修复")) repair = e;
    EXPECT_FALSE(role == QStringLiteral("graphic") && name.isEmpty()) << "a picture that says nothing: " << e.path.toStdString();
  }
  ASSERT_TRUE(repair) << "no 一键修复 button in the window";
  // Enabled once the detection report is out, about 5 s after the start.
  ASSERT_TRUE(WaitFor([&] { return reader.Enabled(*repair); }, std::chrono::seconds(20)));

  QElapsedTimer clock;
  clock.start();
  const QDBusMessage pressed = reader.Call(*repair, QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("DoAction"),
                                           {QVariant::fromValue(0)}, 10000);
  const qint64 answeredMs = clock.elapsed();
  ASSERT_EQ(pressed.type(), QDBusMessage::ReplyMessage) << pressed.errorMessage().toStdString();
  EXPECT_TRUE(pressed.arguments().value(0).toBool());
  EXPECT_LT(answeredMs, 500) << "the press kept the reader waiting";

  // The repair's box opens over the window and stays until answered; the bus still answers.
  const auto box = WaitFor(
      [&]() -> std::optional<Object> {
        for (const Object& w : reader.Children(*app))
          if (reader.Role(w) == QStringLiteral("alert message") || reader.Role(w) == QStringLiteral("dialog")) return w;
        return std::nullopt;
      },
      std::chrono::seconds(10));
  ASSERT_TRUE(box) << "the repair opened no box";
  clock.restart();
  EXPECT_EQ(reader.Name(*repair), QStringLiteral("一键修复"));
  EXPECT_LT(clock.elapsed(), 500) << "the bus waits for the box";
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
