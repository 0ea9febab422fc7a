// The advertisement strip shown across the top of the window: a looping animation on a
// 589 x 79 stage, drawn frame by frame. A frame depends only on its number, so the host just
// shows frame (n mod FrameCount) on each tick of its 18 fps timer and scales the stage to fit.
#pragma once

#include <QColor>
#include <QImage>

class QPainter;

namespace BannerMovie {

inline constexpr int StageWidth = 589;
inline constexpr int StageHeight = 79;
inline constexpr int FrameRate = 18;    // frames per second
inline constexpr int FrameCount = 130;  // one loop, 7.2 s
inline constexpr QRgb Background = 0xFFEBE9ED;

// Draws frame `frame` (taken modulo FrameCount) in stage coordinates, background included;
// the caller sets any scaling on the painter first.
void PaintFrame(QPainter& painter, int frame);

// The frame as a StageWidth x StageHeight picture.
QImage RenderFrame(int frame);

}  // namespace BannerMovie
