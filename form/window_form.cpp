/*
 * Holds the main window's layout as constant tables (form settings, elements, popup items, menu
 * pictures, logo list) with lookups over them. Elements are found by name through a linear scan;
 * SplashFile builds a holder's name from a version number and goes through Find, so a version has
 * a picture only if the table holds its holder. The popup is one flat list in which each item's
 * depth, read against the next item's by OpensSubmenu, decides the submenus.
 */
#include "form/window_form.h"

#include <cstring>
#include <iterator>
#include <string>

#include "texts/texts.h"

namespace Form {
namespace {

// Fonts by position: face, em height, bold, italic; left-out fields keep Font's defaults, so the
// credit font is neither bold nor italic.
constexpr Font kStatus{Face::SongTi, 13, true};
constexpr Font kCaption{Face::SongTi, 17, false, true};
constexpr Font kCredit{Face::SongTi, 12};

// A hidden holder of a picture that the views copy into MainImage.
constexpr Element Holder(const char* name, int left, const char* picture) {
  // Each holder is hidden in a 25 × 25 box at top 78; only its left differs, stepping by 33 in the
  // table.
  return {.name = name, .kind = Kind::Image, .box = {left, 78, 25, 25}, .picture = picture, .visible = false};
}

// Designated initialisers follow Element's field order; omitted fields take their defaults, so
// most elements are visible, enabled and out of the tab order, whose places 0 to 3 go to the three
// buttons and the banner.
const Element kElements[] = {
    // The strip sits on the window's bottom edge at its picture's height, so its top 34 rows
    // lie above the client area.
    {.name = "Image1", .kind = Kind::Image, .box = {0, 386 - 420, 512, 420}, .picture = "background.jpg",
     .stretch = true},
    {.name = "Bevel2", .kind = Kind::Bevel, .box = {2, 310, 510, 20}, .bevel = BevelShape::Box},
    {.name = "MainImage", .kind = Kind::Image, .box = {0, 110, 512, 198}, .stretch = true},
    {.name = "InstallStatus", .kind = Kind::Label, .box = {3, 313, 334, 13},
     .text = TextId::InstallStatusPlaceholder, .font = kStatus},
    {.name = "CorelDRAWVersion", .kind = Kind::Label, .box = {219, 87, 260, 17},
     .text = TextId::WelcomeCaption, .font = kCaption, .justify = Justify::Right},
    {.name = "Bevel3", .kind = Kind::Bevel, .box = {0, 333, 512, 2}, .bevel = BevelShape::TopLine},
    {.name = "CorelDRAWLogo", .kind = Kind::Image, .box = {479, 76, 32, 32},
     .hint = TextId::CorelDRAWLogoHint, .picture = "placeholder_logo.png",
     .handCursor = true, .click = Handler::CorelDRAWLogoClick},
    {.name = "Bevel1", .kind = Kind::Bevel, .box = {0, 71, 512, 2}, .bevel = BevelShape::Box},
    Holder("CorelDRAW3", 33, "splash_03.jpg"),
    Holder("CorelDRAW4", 66, "splash_04.jpg"),
    Holder("CorelDRAW5", 99, "splash_05.jpg"),
    Holder("CorelDRAW6", 132, "splash_06.jpg"),
    Holder("CorelDRAW7", 165, "splash_07.jpg"),
    Holder("CorelDRAW8", 198, "splash_08.jpg"),
    Holder("CorelDRAW9", 231, "splash_09.jpg"),
    Holder("CorelDRAW10", 264, "splash_10.jpg"),
    Holder("CorelDRAW11", 297, "splash_11.jpg"),
    Holder("CorelDRAW12", 330, "splash_12.jpg"),
    {.name = "QuenlyStudio", .kind = Kind::Label, .box = {40, 355, 144, 12}, .text = TextId::CreditsStudio,
     .font = kCredit, .colour = SysColour::DarkShadow, .visible = false},
    Holder("CorelDRAW13", 363, "splash_13.jpg"),
    {.name = "Copyright", .kind = Kind::Label, .box = {40, 370, 90, 12}, .text = TextId::CreditsCopyright,
     .font = kCredit, .colour = SysColour::DarkShadow, .visible = false},
    {.name = "Quenlylogo", .kind = Kind::Image, .box = {3, 350, 32, 32}, .picture = "maker_logo.png",
     .visible = false, .handCursor = true, .click = Handler::QuenlyClick},
    Holder("Welcome", 0, "welcome.jpg"),
    {.name = "OneKeyRepair", .kind = Kind::Button, .box = {201, 348, 100, 32}, .text = TextId::OneKeyRepairCaption,
     .hint = TextId::OneKeyRepairCaption, .picture = "button_all.png", .enabled = false, .tabOrder = 0, .glyphs = 2,
     .click = Handler::OneKeyRepairClick},
    {.name = "OtherTools", .kind = Kind::Button, .box = {419, 348, 90, 32}, .text = TextId::OtherToolsCaption,
     .picture = "tools_glyph.png", .tabOrder = 1, .click = Handler::OtherToolsClick},
    {.name = "CorelDRAWX", .kind = Kind::Button, .box = {306, 348, 100, 32}, .text = "CorelDRAW X",
     .picture = "button_retry.png", .enabled = false, .tabOrder = 2, .glyphs = 2,
     .click = Handler::CorelDRAWXClick},
    {.name = "ADFlash", .kind = Kind::Banner, .box = {0, 0, 512, 70}, .handCursor = true, .tabOrder = 3,
     .click = Handler::ADFlashClick},
};

// Fields by position: name, caption, picture number, depth, handler and, for one item,
// outsideOnly. An item of depth 1 belongs to the nearest depth-0 item above it, separators
// included; the items that open submenus have no handler.
const MenuItem kMenu[] = {
    {"Zorvin", TextId::MenuZorvin, 1, 0, Handler::None},
    {"ZorvinPS", TextId::MenuZorvinPS, 1, 1, Handler::ZorvinPSClick},
    {"Zorvin3D", TextId::MenuZorvin3D, 1, 1, Handler::Zorvin3DClick},
    {"ZorvinACAD", TextId::MenuZorvinACAD, 1, 1, Handler::ZorvinACADClick},
    {"N1", "-", 0, 0, Handler::None},
    {"Tovrin", TextId::MenuTovrin, 2, 0, Handler::TovrinClick},
    {"N2", "-", 0, 0, Handler::None},
    {"UndoRepair", TextId::MenuUndoRepair, 0, 0, Handler::UndoLastRepairClick},
    {"ChoosePrefix", TextId::MenuChoosePrefix, 0, 0, Handler::ChoosePrefixClick, true},
    {"N3", "-", 0, 0, Handler::None},
    {"CreateShort", TextId::MenuCreateShort, 3, 0, Handler::None},
    {"StartMenu", TextId::MenuStartMenu, 0, 1, Handler::StartMenuClick},
    {"Programs", TextId::MenuPrograms, 0, 1, Handler::ProgramsClick},
    {"Desktop", TextId::MenuDesktop, 0, 1, Handler::DesktopClick},
    {"QuickLaunch", TextId::MenuQuickLaunch, 0, 1, Handler::QuickLaunchClick},
    {"N21", "-", 0, 1, Handler::None},
    {"AllShort", TextId::MenuAllShort, 0, 1, Handler::AllShortClick},
    {"Support", TextId::MenuSupport, 4, 0, Handler::None},
    {"SoftWWWUrl", TextId::MenuSoftWWWUrl, 5, 1, Handler::SoftWWWUrlClick},
    {"MailTo", TextId::MenuMailTo, 6, 1, Handler::MailToClick},
    {"TalkToFriend", TextId::MenuTalkToFriend, 6, 1, Handler::TalkToFriendClick},
    {"N11", "-", 0, 1, Handler::None},
    {"Quenly", TextId::MenuQuenly, 5, 1, Handler::QuenlyClick},
    {"AboutMe", TextId::MenuAboutMe, 7, 0, Handler::AboutMeClick},
};

// Picture n sits at index n - 1.
const char* const kMenuPictures[] = {"menu_1.png", "menu_2.png", "menu_3.png", "menu_4.png",
                                     "menu_5.png", "menu_6.png", "menu_7.png"};

}  // namespace

// Positional: name, caption, client area 512 × 386, stored left 242 and top 123, font, colour,
// icon.
const FormSettings& Main() {
  static constexpr FormSettings kMain{"Main", TextId::FormCaption, 512, 386, 242, 123,
                                      Font{Face::MsSansSerif, 11}, SysColour::ButtonFace, "program_icon.ico"};
  return kMain;
}

std::span<const Element> Elements() { return kElements; }

// Returns the first exact match by strcmp, or null; `name` must point to a terminated string.
const Element* Find(const char* name) {
  for (const Element& e : kElements)
    if (std::strcmp(e.name, name) == 0) return &e;
  return nullptr;
}

std::span<const MenuItem> Menu() { return kMenu; }

// Item i opens a submenu when it has depth 0 and the next item depth 1: item 0 does, item 7 does
// not, and the last item never does since nothing follows it.
bool OpensSubmenu(std::size_t i) {
  return i + 1 < std::size(kMenu) && kMenu[i].depth == 0 && kMenu[i + 1].depth == 1;
}

bool IsSeparator(const MenuItem& item) { return std::string_view(item.caption) == "-"; }

// Out-of-range indices, including 0 for no picture, give null.
const char* MenuPictureFile(int index) {
  return index >= 1 && index <= 7 ? kMenuPictures[index - 1] : nullptr;
}

// Fourteen 32-pixel entries, so the strip is 448 pixels wide.
const LogoList& Logos() {
  static constexpr LogoList kLogos{"CorelDRAWLogoS", "logo_list.png", 14, 32};
  return kLogos;
}

const char* SplashFile(int version) {
  // A version the form has no picture holder for has no picture.
  const Element* holder = Find(("CorelDRAW" + std::to_string(version)).c_str());
  // Version 7 finds the holder named for 7 and gives its picture; version 2 or 14 finds none and
  // gives null.
  return holder ? holder->picture : nullptr;
}

Point ToolsPopupPoint(const Box& button, int outerLeft, int outerTop) {
  // With the button at {419, 348, 90, 32} and the window's outer corner at (100, 50), the point is
  // (509 + 100 + 2, 380 + 50 + 28) = (611, 458).
  return {button.Right() + outerLeft + 2, button.Bottom() + outerTop + 28};
}

}  // namespace Form
