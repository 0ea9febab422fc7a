// The window's own colours. Its artwork is light, so the window keeps light colours of its own
// whatever the desktop's theme: a dark theme's light text would vanish on the light strip. The
// popup and the message boxes it owns take these colours from the window (the boxes drawn in a
// style that follows them); the prefix chooser follows the desktop's theme.
#pragma once

#include <QPalette>

QPalette WindowPalette();
