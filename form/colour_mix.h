// How both windows mix colours, channel by channel: one colour part of the way towards another
// (menus, pressed buttons), lightened towards white (the popup's dimmed pictures, the banner's
// sweep), greyed (its disabled pictures). Each front end applies these to its own colour type.
#pragma once

namespace Form {

// `a` moved `percentOfB` per cent of the way towards `b`.
constexpr int MixChannel(int a, int b, int percentOfB) { return a + (b - a) * percentOfB / 100; }
// `c` moved `percent` per cent of the way towards white.
constexpr int LiftChannel(int c, int percent) { return c + (255 - c) * percent / 100; }
// `c` moved the part `amount` (0 to 1) of the way towards white, to the nearest step: white laid
// over it with that opacity (the banner's sweep).
constexpr int LiftChannelBy(int c, double amount) { return static_cast<int>(c + (255 - c) * amount + 0.5); }
// The grey of a colour (weighted 11:16:5, as the menu draws it), lightened by `percent`.
constexpr int GreyOf(int r, int g, int b, int percent) {
  const int grey = (r * 11 + g * 16 + b * 5) / 32;
  return grey + ((255 - grey) * percent + 50) / 100;
}

}  // namespace Form
