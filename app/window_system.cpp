#include "app/window_system.h"

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "texts/texts.h"

namespace {

struct HeldMessage {
  QtMsgType type;
  const char* file;
  int line;
  const char* function;
  const char* category;
  QString text;
};

std::vector<HeldMessage> held;

constexpr char kNoSharedImages[] = "QT_XCB_NO_MITSHM";
constexpr char kPlatform[] = "QT_QPA_PLATFORM";

bool Unset(const char* name) {
  const char* value = std::getenv(name);
  return !value || !*value;
}

// Why the platform did not start, in a few words: the platform plugin's first word when it
// gave one ("could not connect to display :5"; what follows only says that the plugin failed),
// else the first line of Qt's last.
QString Reason(const QString& fatal) {
  if (Unset("DISPLAY") && Unset("WAYLAND_DISPLAY") && Unset("QT_QPA_PLATFORM"))
    return QString::fromUtf8(TextOf(TextId::ConsoleNoDisplay));
  for (auto m = held.begin(); m != held.end(); ++m)
    if (m->category && QByteArray(m->category).startsWith("qt.qpa") && !m->text.trimmed().isEmpty())
      return m->text.trimmed();
  return fatal.section(QLatin1Char('\n'), 0, 0).trimmed();
}

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    std::fputs(FormatText(TextId::ConsoleNoWindow, {Reason(text).toLocal8Bit().toStdString()}).c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(1);
  }
  held.push_back({type, context.file, context.line, context.function, context.category, text});
}

}  // namespace

TWindowSystemStart::TWindowSystemStart()
    : previous_(qInstallMessageHandler(Hold)),
      setImagesOverConnection_(!qEnvironmentVariableIsSet(kNoSharedImages)),
      setPlatform_(Unset(kPlatform) && !Unset("DISPLAY") && !Unset("WAYLAND_DISPLAY")) {
  if (setImagesOverConnection_) qputenv(kNoSharedImages, "1");
  // XWayland first; should it not answer, native Wayland.
  if (setPlatform_) qputenv(kPlatform, "xcb;wayland");
}

TWindowSystemStart::~TWindowSystemStart() {
  if (setImagesOverConnection_) qunsetenv(kNoSharedImages);
  if (setPlatform_) qunsetenv(kPlatform);
  qInstallMessageHandler(previous_);
  for (const HeldMessage& m : held) {
    const QMessageLogContext context(m.file, m.line, m.function, m.category);
    if (previous_) previous_(m.type, context, m.text);
  }
  held.clear();
}
