/*
 * Holds the single process-wide application object. Without an installed presenter, MessageBox
 * shows nothing and returns IDOK.
 */
#include "system/application.h"

TApplication Application;

int TApplication::MessageBox(const AnsiString& text, const AnsiString& caption, unsigned flags) const {
  return presenter ? presenter(text, caption, flags) : IDOK;
}

AnsiString ExceptionBoxText(const AnsiString& message) {
  AnsiString text = message;
  // The bytes compare unsigned, so a CP936 byte or a letter gains a full stop, while an ending
  // '.', '!' or ')' does not.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) text += '.';
  return text;
}

void TApplication::ShowException(const Exception& e) const {
  MessageBox(ExceptionBoxText(e.Message), Title, MB_ICONERROR);
}

