#include "app/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <utility>

#include "app/main_window.h"
#include "frontend/unhandled_error.h"
#include "system/application.h"
#include "system/exceptions.h"
#include "texts/texts.h"

namespace {

// One style for the whole run that draws every part in the widget's own palette.
QStyle* PaletteStyle() {
  static QStyle* style = [] {
    QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    fusion->setParent(qApp);
    return fusion;
  }();
  return style;
}

QString FromAnsi(const AnsiString& text) {
  QString out = QString::fromStdString(Cp936ToUtf8(text));
  out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return out;
}

}  // namespace

std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* owner, const AnsiString& text, const AnsiString& caption,
                                            unsigned flags) {
  auto box = std::make_unique<QMessageBox>(owner);
  // An owned box takes its window's colours, which stay light under a dark theme.
  if (owner) box->setPalette(owner->palette());
  const QString body = FromAnsi(text);
  box->setWindowTitle(FromAnsi(caption));
  box->setText(body);
  box->setTextFormat(Qt::PlainText);
  // The icon sits in the flags' 0xF0 nibble, as in the Windows call.
  switch (flags & 0xF0) {
    case 0x10: box->setIcon(QMessageBox::Critical); break;
    case 0x20: box->setIcon(QMessageBox::Question); break;
    case 0x30: box->setIcon(QMessageBox::Warning); break;
    case 0x40: box->setIcon(QMessageBox::Information); break;
    default: box->setIcon(QMessageBox::NoIcon); break;
  }
  box->setStandardButtons(QMessageBox::Ok);
  UseChineseButtons(*box);
  box->setWindowModality((flags & MB_TASKMODAL) || !owner ? Qt::ApplicationModal : Qt::WindowModal);
  // A box modal to its window is made a sheet, which Wayland compositors and Qt's own title
  // bar there show without a caption or a close button, and which cannot be moved: it stays
  // a dialog of its window (transient for it, opening over it), with its caption and close
  // button as on Windows.
  box->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                      Qt::WindowCloseButtonHint);
  box->setAccessibleName(box->windowTitle());
  box->setAccessibleDescription(body);
  // Drawn with a style that paints everything in those colours: a dark style of the desktop
  // paints its buttons' faces dark whatever the palette says, and would leave black on grey.
  if (owner) {
    box->setStyle(PaletteStyle());
    for (QWidget* part : box->findChildren<QWidget*>()) part->setStyle(PaletteStyle());
  }
  return box;
}

void UseChineseButtons(QMessageBox& box) {
  // What a Chinese Windows writes on the buttons of its boxes.
  static const std::pair<QMessageBox::StandardButton, TextId> kTexts[] = {{QMessageBox::Ok, TextId::ButtonOk},
                                                                         {QMessageBox::Cancel, TextId::ButtonCancel},
                                                                         {QMessageBox::Yes, TextId::ButtonYes},
                                                                         {QMessageBox::No, TextId::ButtonNo}};
  for (const auto& [which, text] : kTexts)
    if (QAbstractButton* button = box.button(which)) button->setText(QString::fromUtf8(TextOf(text)));
}

void InstallQtMessageBoxes() {
  Application.presenter = [](const AnsiString& text, const AnsiString& caption, unsigned flags) {
    MakeMessageBox(Main, text, caption, flags)->exec();
    return IDOK;
  };
}

QString ApplicationErrorText(const std::string& className, const void* address, const QString& message) {
  const QString where =
      QStringLiteral("%1").arg(reinterpret_cast<quintptr>(address), int(2 * sizeof(void*)), 16, QLatin1Char('0')).toUpper();
  return QStringLiteral("Exception %1 in module ZorvinCD at %2.\n%3").arg(QString::fromStdString(className), where, message);
}

void ShowApplicationError() {
  const UnhandledError error = CurrentUnhandledError();
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Application Error"),
                  ApplicationErrorText(error.className, error.address, QString::fromStdString(error.message)),
                  QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  box.setAccessibleName(box.windowTitle());
  box.setAccessibleDescription(box.text());
  box.exec();
}
