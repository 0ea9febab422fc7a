/*
 * Draws popup menus in a flat look through a Fusion-based proxy style, and prepares item pictures
 * in three states. TXPMenu creates one TXPMenuStyle lazily and hands it to each menu given to
 * Style() and to that menu's submenus; its event filter catches submenus added afterwards. The
 * style sizes items from the form's menu settings and the font, and paints each item itself in
 * colours mixed from the menu's palette.
 */
#include "app/xp_menu.h"

#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

#include "app/fonts.h"
#include "app/picture_util.h"

namespace {

struct MenuColours {
  QColor background, column, select, selectBorder, text, disabledText, separator;
};

// Every colour but the two text colours comes from the Active button face, base and highlight,
// mixed by the form's factors.
MenuColours ColoursOf(const QPalette& pal) {
  const Form::MenuStyle& style = Form::Menus();
  const QColor face = pal.color(QPalette::Active, QPalette::Button);
  const QColor white = pal.color(QPalette::Active, QPalette::Base);
  const QColor highlight = pal.color(QPalette::Active, QPalette::Highlight);
  return {Mix(face, white, style.backgroundMix),
          face,
          Mix(highlight, white, style.selectMix),
          highlight,
          pal.color(QPalette::Active, QPalette::Text),
          pal.color(QPalette::Disabled, QPalette::Text),
          Mix(face, pal.color(QPalette::Active, QPalette::Dark), style.separatorMix)};
}

}  // namespace

// The Normal state is the dimmed copy and Active the clear one, so only the item that drawControl
// draws as selected shows full colour.
QIcon MenuPicture(const QImage& picture) {
  const QImage clear = TransparentByBottomLeft(picture);
  QIcon icon;
  icon.addPixmap(QPixmap::fromImage(Lightened(clear, Form::Menus().dimLevel)), QIcon::Normal);
  icon.addPixmap(QPixmap::fromImage(clear), QIcon::Active);
  icon.addPixmap(QPixmap::fromImage(Greyed(clear, Form::Menus().grayLevel)), QIcon::Disabled);
  return icon;
}

TXPMenuStyle::TXPMenuStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int TXPMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  // Only for menus, so other widgets given this style keep Fusion's small icon size.
  if (metric == PM_SmallIconSize && qobject_cast<const QMenu*>(widget)) return Form::Menus().pictureSize;
  return QProxyStyle::pixelMetric(metric, option, widget);
}

int TXPMenuStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const {
  // With no fade, a closed menu vanishes at once, like the open animations turned off in TXPMenu.
  if (hint == SH_Menu_FadeOutOnHide) return 0;
  return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QSize TXPMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                     const QWidget* widget) const {
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (type != CT_MenuItem || !item) return QProxyStyle::sizeFromContents(type, option, size, widget);
  const Form::MenuStyle& style = Form::Menus();
  if (item->menuItemType == QStyleOptionMenuItem::Separator) return QSize(style.iconWidth, style.separatorHeight);
  const QFontMetrics fm(item->font);
  // Ampersands mark mnemonics and are not drawn, so they are removed before measuring: "&Open" is
  // measured as "Open".
  const int textWidth = fm.horizontalAdvance(QString(item->text).remove(QLatin1Char('&')));
  // Text height plus padding, raised to pictureItemHeight only when the item has a picture, so
  // plain items can stay shorter.
  const int height = std::max(fm.height() + style.textPadding, item->icon.isNull() ? 0 : style.pictureItemHeight);
  // Column, gap, text and arrow room, the same parts in the same order that drawControl lays out.
  return QSize(style.iconWidth + style.textGap + textWidth + style.arrowRoom, height);
}

void TXPMenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  // The empty area below the items gets the same background as the items.
  if (element == CE_MenuEmptyArea) {
    painter->fillRect(option->rect, ColoursOf(option->palette).background);
    return;
  }
  if (element != CE_MenuItem || !item) return QProxyStyle::drawControl(element, option, painter, widget);

  const Form::MenuStyle& style = Form::Menus();
  const int column = style.iconWidth, gap = style.textGap;
  const MenuColours c = ColoursOf(item->palette);
  const QRect r = item->rect;
  painter->save();
  painter->fillRect(r, c.background);
  painter->fillRect(QRect(r.left(), r.top(), column, r.height()), c.column);

  if (item->menuItemType == QStyleOptionMenuItem::Separator) {
    // A separator is a one-pixel line at the vertical centre, starting after the column and gap,
    // where the text starts.
    painter->fillRect(QRect(r.left() + column + gap, r.center().y(), r.width() - column - gap, 1), c.separator);
    painter->restore();
    return;
  }
  const bool enabled = item->state & State_Enabled;
  // A disabled item is never drawn as selected, even when the menu marks it so.
  const bool selected = enabled && (item->state & State_Selected);
  if (selected) {
    // drawRect with a one-pixel pen reaches one pixel past the right and bottom edges, so the bar
    // is inset there to keep its frame inside the item.
    const QRect bar = r.adjusted(1, 0, -2, -1);
    painter->fillRect(bar, c.select);
    painter->setPen(c.selectBorder);
    painter->drawRect(bar);
  }
  if (!item->icon.isNull()) {
    const QIcon::Mode mode = !enabled ? QIcon::Disabled : selected ? QIcon::Active : QIcon::Normal;
    const QPixmap pic = item->icon.pixmap(QSize(style.pictureSize, style.pictureSize), mode);
    const QSize s = pic.deviceIndependentSize().toSize();
    // Centred by device-independent size, so a high-density pixmap is not placed by its larger
    // pixel size.
    painter->drawPixmap(r.left() + (column - s.width()) / 2, r.top() + (r.height() - s.height()) / 2, pic);
  }
  painter->setFont(item->font);
  painter->setPen(enabled ? c.text : c.disabledText);
  QString text = item->text;
  const qsizetype tab = text.indexOf(QLatin1Char('\t'));
  // Text after a tab is dropped, so no shortcut column is drawn.
  if (tab >= 0) text.truncate(tab);
  const QRect textRect(r.left() + column + gap, r.top(), r.width() - column - gap - style.arrowRoom, r.height());
  painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextSingleLine, text);

  if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
    QStyleOption arrow = *item;
    // A 10 by 10 arrow, 6 pixels into the arrow room and centred vertically, recoloured through
    // ButtonText to follow the item's enabled state.
    arrow.rect = QRect(r.right() - style.arrowRoom + 6, r.top() + (r.height() - 10) / 2, 10, 10);
    arrow.palette.setColor(QPalette::ButtonText, enabled ? c.text : c.disabledText);
    proxy()->drawPrimitive(PE_IndicatorArrowRight, &arrow, painter, widget);
  }
  painter->restore();
}

TXPMenu::TXPMenu(QObject* parent) : QObject(parent) {
  setObjectName(QStringLiteral("XPMenu"));
  // Menus open at once, without sliding or fading.
  QApplication::setEffectEnabled(Qt::UI_AnimateMenu, false);
  QApplication::setEffectEnabled(Qt::UI_FadeMenu, false);
}

// QWidget::setStyle does not take ownership, so the shared style is deleted here; menus styled by
// it must not outlive this object.
TXPMenu::~TXPMenu() { delete style_; }

void TXPMenu::Style(QMenu* menu) {
  // The style (and the Fusion style it draws on) is made with the first menu it styles.
  if (!style_) style_ = new TXPMenuStyle;
  menu->setStyle(style_);
  // A menu is a window of its own; it takes the colours of the window it belongs to.
  menu->setAttribute(Qt::WA_WindowPropagation);
  menu->setFont(WindowFont(Form::Menus().font));
  menu->installEventFilter(this);
  // Submenus present now are styled here; later ones are reached through eventFilter.
  for (QAction* action : menu->actions())
    if (action->menu()) Style(action->menu());
}

bool TXPMenu::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ActionAdded) {
    QAction* action = static_cast<QActionEvent*>(event)->action();
    // Comparing styles skips submenus already styled, so they are not set up a second time.
    if (action->menu() && action->menu()->style() != style_) Style(action->menu());
  }
  return QObject::eventFilter(watched, event);
}
