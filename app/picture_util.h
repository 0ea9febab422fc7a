// Small picture helpers shared by the menu and the buttons: the "bottom-left pixel is the
// transparent colour" rule of the old glyph bitmaps, lightening and greying.
#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>

// A copy of `picture` in which every pixel of the bottom-left pixel's colour is transparent.
QImage TransparentByBottomLeft(const QImage& picture);
// Each colour channel moved `percent` of the way towards white; alpha kept.
QImage Lightened(const QImage& picture, int percent);
// `a` moved `percentOfB` per cent of the way towards `b` (Form::MixChannel).
QColor Mix(const QColor& a, const QColor& b, int percentOfB);
// A grey rendering for disabled items, its greys moved `percent` of the way towards white (half
// way: the buttons' own disabled look); alpha kept.
QImage Greyed(const QImage& picture, int percent = 50);
