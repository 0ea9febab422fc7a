// Flat, XP-like drawing of the popup menu: a picture column, a light background, the selected
// item as a filled bar framed in the highlight colour with its picture in full colour, the other
// pictures dimmed; sizes, dimming and the colours' mix as the form says (Form::Menus()), the
// colours mixed from the palette of the window the menu belongs to. Menus opened by
// TXPMenu::Style open without animation.
#pragma once

#include <QIcon>
#include <QImage>
#include <QObject>
#include <QProxyStyle>

class QMenu;

// An item picture: the bottom-left pixel's colour made transparent; full colour when the item
// is selected, lighter by the form's dimming otherwise, grey when disabled.
QIcon MenuPicture(const QImage& picture);

class TXPMenuStyle : public QProxyStyle {
public:
  TXPMenuStyle();
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override;
};

// The styling component: styles a menu, its submenus and submenus added later.
class TXPMenu : public QObject {
public:
  explicit TXPMenu(QObject* parent);
  ~TXPMenu() override;
  void Style(QMenu* menu);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TXPMenuStyle* style_ = nullptr;
};
