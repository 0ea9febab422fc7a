// The tools popup, drawn flat in the manner of the XP menus: a picture column at the left, a
// light background, the selected item as a filled bar framed in the highlight colour with its
// picture in full colour, the other pictures dimmed; sizes, dimming and the colours' mix as the
// form says (Form::Menus()), the colours mixed from the system scheme.
#include "winapp/ui/fonts.h"
#include "winapp/ui/impl.h"

namespace ui {
namespace {

struct MenuColours {
  COLORREF background, column, select, selectBorder, text, disabledText, separator;
};

MenuColours Colours() {
  const Form::MenuStyle& style = Form::Menus();
  const COLORREF face = GetSysColor(COLOR_BTNFACE), white = GetSysColor(COLOR_WINDOW);
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  return {Mix(face, white, style.backgroundMix), face, Mix(highlight, white, style.selectMix), highlight,
          GetSysColor(COLOR_MENUTEXT), GetSysColor(COLOR_GRAYTEXT),
          Mix(face, GetSysColor(COLOR_BTNSHADOW), style.separatorMix)};
}

void Fill(HDC dc, RECT r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// Item `index`'s picture in its three looks: dimmed, full colour when selected, grey when
// disabled. Made when the popup first shows the item, so that start-up decodes none of them.
const Picture& MenuPicture(FormWindow::Impl& w, size_t index, int look) {
  const char* file = Form::MenuPictureFile(Form::Menu()[index].picture);
  if (file && !w.menuPictures[1][index]) {
    const Picture clear = KeyedByBottomLeft(Artwork(file));
    w.menuPictures[0][index] = Lightened(clear, Form::Menus().dimLevel);
    w.menuPictures[1][index] = clear;
    w.menuPictures[2][index] = Greyed(clear, Form::Menus().grayLevel);
  }
  return w.menuPictures[look][index];
}

}  // namespace

HMENU BuildPopup(FormWindow::Impl& w) {
  const auto items = Form::Menu();
  HMENU root = CreatePopupMenu();
  HMENU submenu = nullptr;
  for (size_t i = 0; i < items.size(); ++i) {
    const Form::MenuItem& item = items[i];
    if (item.outsideOnly) continue;  // there is no other Windows to point this program at
    HMENU into = item.depth == 1 && submenu ? submenu : root;
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    // Drawn by the window, but with its caption as the item's text, which screen readers and
    // the menu's own keyboard search read.
    const std::wstring caption = FromUtf8(item.caption);
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_DATA | (Form::IsSeparator(item) ? 0 : MIIM_STRING);
    info.fType = MFT_OWNERDRAW | (Form::IsSeparator(item) ? MFT_SEPARATOR : 0);
    info.dwTypeData = const_cast<wchar_t*>(caption.c_str());
    info.wID = static_cast<UINT>(kFirstMenuId + static_cast<int>(i));
    info.dwItemData = i;
    if (Form::OpensSubmenu(i)) {
      submenu = CreatePopupMenu();
      info.fMask |= MIIM_SUBMENU;
      info.hSubMenu = submenu;
    }
    InsertMenuItemW(into, GetMenuItemCount(into), TRUE, &info);
  }
  w.menuPictures[0].assign(items.size(), nullptr);
  w.menuPictures[1].assign(items.size(), nullptr);
  w.menuPictures[2].assign(items.size(), nullptr);
  return root;
}

void MeasureMenuItem(FormWindow::Impl& w, MEASUREITEMSTRUCT& m) {
  const Form::MenuItem& item = Form::Menu()[m.itemData];
  const Form::MenuStyle& style = Form::Menus();
  const int column = Scaled(style.iconWidth);
  if (Form::IsSeparator(item)) {
    m.itemWidth = static_cast<UINT>(column);
    m.itemHeight = static_cast<UINT>(Scaled(style.separatorHeight));
    return;
  }
  HDC dc = GetDC(w.hwnd);
  const Caption caption = MeasureCaption(dc, style.font, FromUtf8(item.caption));
  ReleaseDC(w.hwnd, dc);
  m.itemWidth = static_cast<UINT>(column + Scaled(style.textGap) + caption.width + Scaled(style.arrowRoom));
  m.itemHeight = static_cast<UINT>(
      std::max<int>(caption.Height() + Scaled(style.textPadding), item.picture ? Scaled(style.pictureItemHeight) : 0));
}

void DrawMenuItem(FormWindow::Impl& w, const DRAWITEMSTRUCT& d) {
  const size_t index = d.itemData;
  const Form::MenuItem& item = Form::Menu()[index];
  const Form::MenuStyle& style = Form::Menus();
  const MenuColours c = Colours();
  const RECT r = d.rcItem;
  const int column = Scaled(style.iconWidth), gap = Scaled(style.textGap);
  HDC dc = d.hDC;
  Fill(dc, r, c.background);
  Fill(dc, {r.left, r.top, r.left + column, r.bottom}, c.column);
  if (Form::IsSeparator(item)) {
    const int y = (r.top + r.bottom) / 2;
    Fill(dc, {r.left + column + gap, y, r.right, y + 1}, c.separator);
    return;
  }
  const bool enabled = !(d.itemState & (ODS_DISABLED | ODS_GRAYED));
  const bool selected = enabled && (d.itemState & ODS_SELECTED);
  if (selected) {
    const RECT bar{r.left + 1, r.top, r.right - 1, r.bottom};
    Fill(dc, bar, c.selectBorder);
    Fill(dc, {bar.left + 1, bar.top + 1, bar.right - 1, bar.bottom - 1}, c.select);
  }
  const Picture& picture = MenuPicture(w, index, !enabled ? 2 : selected ? 1 : 0);
  if (picture) {
    const int size = Scaled(style.pictureSize);
    DrawPicture(dc, picture, r.left + (column - size) / 2, r.top + (r.bottom - r.top - size) / 2, size, size);
  }
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, enabled ? c.text : c.disabledText);
  // Captions are shown exactly as stored: no accelerator letters.
  DrawCaption(dc, MeasureCaption(dc, style.font, FromUtf8(item.caption)), r.left + column + gap, r.top, r.bottom);
}

}  // namespace ui
