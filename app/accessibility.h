// How the window's elements present themselves to screen readers. The elements paint
// themselves, so Qt would otherwise see nameless plain widgets: the labels become static text
// named by their captions, the buttons and clickable pictures named, pressable buttons, the
// bevels separators, pictures that carry no meaning left out, and the window lists its popup
// among its children so that a reader walking the window finds the tools menu and its
// submenus, whose items are named without the blanks that pad them on screen. A press from a
// reader is queued and answered at once. Names are read from the elements
// themselves (caption, hint, label) whenever asked, never kept apart.
#pragma once

#include <QString>

// Installs the interface factory; once per process, later calls do nothing.
void InstallAccessibility();

// A hint as one line for a reader: the CR line breaks fall mid-phrase, so the lines are joined
// without a gap, and the ideographic spaces that indent a line are dropped.
QString HintAsOneLine(const QString& hint);
