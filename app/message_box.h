// Message boxes in Qt: the presenter behind Application.MessageBox, and the report of an error
// that ends start-up before the window exists.
#pragma once

#include <QMessageBox>
#include <memory>
#include <string>

#include "system/codepage.h"

// The box Application.MessageBox shows: the icon the flags ask for, the caption, one OK
// button ("确定"), modal, owned by `owner` (may be null). CRs in the text are line breaks.
std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* owner, const AnsiString& text, const AnsiString& caption,
                                            unsigned flags);
// The program's boxes speak Chinese to the last button; the system's own ("Application
// Error") keep the system's language.
void UseChineseButtons(QMessageBox& box);
// Installs a presenter that shows MakeMessageBox boxes owned by the main window (once it
// exists) and returns IDOK.
void InstallQtMessageBoxes();

// "Exception <class> in module ZorvinCD at <address>.\n<message>" (UTF-8).
QString ApplicationErrorText(const std::string& className, const void* address, const QString& message);
// The task-modal "Application Error" box for the exception being handled; call from a catch.
void ShowApplicationError();
