// The main window as data: the form's own settings, every element in creation order with its
// place, size, font, colour, text, hint and picture, the tools popup tree, and the settings of
// the timer, the hint balloon, the menu styling and the logo list. Both front ends build their
// window from these tables, so a place, a text or a colour is written down once, here.
// Texts are UTF-8; pictures are named by their artwork file (assets/pictures).
#pragma once

#include <cstdint>
#include <span>

#include "texts/texts.h"

namespace Form {

// A place in the client area, in pixels at 96 dpi.
struct Box {
  int left, top, width, height;
  int Right() const { return left + width; }
  int Bottom() const { return top + height; }
};

struct Point {
  int x, y;
  bool operator==(const Point&) const = default;
};

struct Rgb {
  uint8_t red, green, blue;
};

enum class Kind { Image, Bevel, Label, Button, Banner };

// The Windows faces the layout names; each front end finds what stands in for them.
enum class Face {
  SongTi,       // "宋体": status line, version caption, credits, hints
  MsSansSerif,  // "MS Sans Serif": the window and its buttons
  Tahoma,       // "Tahoma": the popup's items
};

// `height` is the character (em) height in pixels.
struct Font {
  Face face = Face::MsSansSerif;
  int height = 11;
  bool bold = false;
  bool italic = false;
};

// The system colours the window names.
enum class SysColour { ButtonFace, WindowText, DarkShadow, ButtonHighlight, ButtonShadow, Highlight, MenuText };

enum class BevelShape { Box, TopLine };
enum class Justify { Left, Right };

// The event handlers the window names; frontend/dispatch says what each one runs.
enum class Handler {
  None,
  FormCreate,  // the window's creation handler
  OneKeyRepairClick,
  OtherToolsClick,
  CorelDRAWXClick,
  CorelDRAWLogoClick,
  QuenlyClick,
  ADFlashClick,
  DetectTimerTimer,
  AboutMeClick,
  StartMenuClick,
  ProgramsClick,
  DesktopClick,
  QuickLaunchClick,
  AllShortClick,
  ZorvinPSClick,
  Zorvin3DClick,
  ZorvinACADClick,
  TovrinClick,
  SoftWWWUrlClick,
  MailToClick,
  TalkToFriendClick,
  UndoLastRepairClick,
  ChoosePrefixClick,
};

struct Element {
  const char* name;
  Kind kind;
  Box box;
  // Labels and buttons: the stored caption. Labels size themselves to it.
  Words text{};
  Words hint{};
  // The artwork file shown (images) or the glyph strip (buttons).
  const char* picture = nullptr;
  Font font{};  // labels; buttons take the form's font
  SysColour colour = SysColour::WindowText;
  Justify justify = Justify::Left;
  BevelShape bevel = BevelShape::Box;
  bool stretch = false;  // images: the picture scaled over the whole element
  bool visible = true;
  bool enabled = true;
  bool handCursor = false;
  int tabOrder = -1;  // windowed elements: buttons and the banner
  int glyphs = 1;     // buttons: glyphs in the strip (normal, then disabled)
  Handler click = Handler::None;
};

struct FormSettings {
  const char* name;
  Words caption;  // as stored; the creation handler replaces it
  int clientWidth, clientHeight;
  int storedLeft, storedTop;  // replaced by centring on the desktop when first shown
  Font font;
  SysColour colour;
  const char* icon;
};

struct MenuItem {
  const char* name;
  Words caption;  // "-" for a separator
  int picture;          // the popup picture menu_<picture>.png (1..7), 0 for none
  int depth;            // 1: an item of the submenu opened by the last item of depth 0
  Handler click;
  // Shown only by a window that works on a Windows environment from outside it (the Linux
  // window on a Wine prefix, which can be pointed at another one); ZorvinCD.exe, inside the
  // Windows it serves, leaves the item out.
  bool outsideOnly = false;
};

// The hint balloon: a rounded body with a pointed tail towards the pointer, outlined, and a
// shadow along its right and bottom edges. Measures in pixels at 96 dpi.
struct HintStyle {
  Rgb colour;        // the body
  Rgb shadowColour;  // along the right and bottom edges
  Rgb outlineColour;
  Rgb textColour;
  Font font;
  int ownPause;    // ms; the component sets the application's hint pause to it when loaded
  int padding;     // text to body edge
  int tail;        // height of the band beside the body that holds the tail
  int shadow;      // the shadow's offset to the right and below
  int radius;      // of the body's corners
  int tailNear;    // the tail's base on the body edge: from the corner on the pointer's side
  int tailFar;     //   to here
};

// The popup's flat styling. Its colours are mixed from the system's: `…Mix` is the percentage
// of the second colour mixed into the first.
struct MenuStyle {
  Font font;
  int iconWidth;           // the picture column
  int dimLevel;            // % lighter for pictures of unselected items
  int grayLevel;           // % lighter for the grey pictures of disabled items
  int pictureSize;         // the size a picture is shown at, square
  int pictureItemHeight;   // an item with a picture
  int textPadding;         // above and below a caption, together, for an item without one
  int separatorHeight;
  int textGap;             // picture column to caption
  int arrowRoom;           // caption to the right edge, room for a submenu arrow
  int backgroundMix;       // button face with window white: the background
  int selectMix;           // highlight with window white: the selected item's bar
  int separatorMix;        // button face with button shadow: a separator's line
};

struct LogoList {
  const char* name;
  const char* picture;  // the entries side by side
  int count;
  int size;  // each entry is size × size
};

const FormSettings& Main();
// The 27 elements, in creation order (also the painting order).
std::span<const Element> Elements();
// The element named `name`, or null.
const Element* Find(const char* name);
// The items of ppmMain, in creation order.
std::span<const MenuItem> Menu();
// True when item `i` opens the submenu that holds the items of depth 1 that follow it.
bool OpensSubmenu(std::size_t i);
// True for a separator: a line, with no caption to show or read out.
bool IsSeparator(const MenuItem& item);
// The artwork file of popup picture `index` (1..7): menu_<index>.png.
const char* MenuPictureFile(int index);

inline constexpr const char* PopupName = "ppmMain";
inline constexpr int DetectTimerInterval = 5000;  // ms, enabled from creation, one tick
// Where OtherToolsClick drops ppmMain: beside the button's lower right corner (`button` in
// client pixels), reckoned from the window's outer top-left corner with fixed allowances for
// the frame (2) and the title bar (28), whatever the real frame is.
Point ToolsPopupPoint(const Box& button, int outerLeft, int outerTop);
// The hint balloon's and the popup's styles (form/window_styles.h).
const HintStyle& Hints();
const MenuStyle& Menus();
const LogoList& Logos();
// The artwork of the splash picture of version n (3..13).
const char* SplashFile(int version);

}  // namespace Form
