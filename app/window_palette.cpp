#include "app/window_palette.h"

namespace {

struct RoleColour {
  QPalette::ColorRole role;
  QRgb active;
  QRgb disabled;
};

// Light system colours: button face, window text, the 3-D edges, highlight and the rest. The
// 3-D dark shadow, the colour of the credit lines, is the classic dark grey, dark enough to
// read on the strip.
constexpr RoleColour kColours[] = {
    {QPalette::WindowText, 0xFF000000, 0xFFBEBEBE},  {QPalette::Button, 0xFFEFEFEF, 0xFFEFEFEF},
    {QPalette::Light, 0xFFFFFFFF, 0xFFFFFFFF},       {QPalette::Midlight, 0xFFCACACA, 0xFFCACACA},
    {QPalette::Dark, 0xFF9F9F9F, 0xFFBEBEBE},        {QPalette::Mid, 0xFFB8B8B8, 0xFFB8B8B8},
    {QPalette::Text, 0xFF000000, 0xFFBEBEBE},        {QPalette::BrightText, 0xFFFFFFFF, 0xFFFFFFFF},
    {QPalette::ButtonText, 0xFF000000, 0xFFBEBEBE},  {QPalette::Base, 0xFFFFFFFF, 0xFFEFEFEF},
    {QPalette::Window, 0xFFEFEFEF, 0xFFEFEFEF},      {QPalette::Shadow, 0xFF404040, 0xFFB1B1B1},
    {QPalette::Highlight, 0xFF308CC6, 0xFF919191},   {QPalette::HighlightedText, 0xFFFFFFFF, 0xFFFFFFFF},
    {QPalette::Link, 0xFF0000FF, 0xFF0000FF},        {QPalette::LinkVisited, 0xFFFF00FF, 0xFFFF00FF},
    {QPalette::AlternateBase, 0xFFF7F7F7, 0xFFF7F7F7}, {QPalette::ToolTipBase, 0xFFFFFFDC, 0xFFFFFFDC},
    {QPalette::ToolTipText, 0xFF000000, 0xFF000000}, {QPalette::PlaceholderText, 0x80000000, 0x80000000},
};

}  // namespace

QPalette WindowPalette() {
  QPalette palette;
  for (const RoleColour& c : kColours) {
    palette.setColor(QPalette::Active, c.role, QColor::fromRgba(c.active));
    palette.setColor(QPalette::Inactive, c.role, QColor::fromRgba(c.active));
    palette.setColor(QPalette::Disabled, c.role, QColor::fromRgba(c.disabled));
  }
  return palette;
}
