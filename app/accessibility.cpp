#include "app/accessibility.h"

#include <QAccessibleWidget>
#include <QMenu>
#include <QMetaObject>

#include "app/banner.h"
#include "app/bevel.h"
#include "app/bit_button.h"
#include "app/hint_window.h"
#include "app/image.h"
#include "app/label.h"
#include "app/main_window.h"

QString HintAsOneLine(const QString& hint) {
  QString line;
  for (QString part : HintLines(hint)) {
    while (part.startsWith(QChar(0x3000))) part.remove(0, 1);
    line += part;
  }
  return line;
}

namespace {

// An element that paints itself: the name comes from Name(); the description is the hint as
// one line unless the hint already serves as the name.
class ElementAccessible : public QAccessibleWidget {
public:
  ElementAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

  QString text(QAccessible::Text t) const override {
    if (!widget()->accessibleName().isEmpty() && t == QAccessible::Name) return widget()->accessibleName();
    if (t == QAccessible::Name) return Name();
    if (t == QAccessible::Description) {
      if (!widget()->accessibleDescription().isEmpty()) return widget()->accessibleDescription();
      const QString hint = HintAsOneLine(widget()->toolTip());
      return hint == text(QAccessible::Name) ? QString() : hint;
    }
    return QAccessibleWidget::text(t);
  }

protected:
  virtual QString Name() const { return {}; }
};

class LabelAccessible : public ElementAccessible {
public:
  explicit LabelAccessible(TLabel* label) : ElementAccessible(label, QAccessible::StaticText) {}

protected:
  QString Name() const override { return static_cast<const TLabel*>(widget())->Caption(); }
};

// Something that does its job when pressed: a button, a clickable picture, the banner.
class PressableAccessible : public ElementAccessible {
public:
  using ElementAccessible::ElementAccessible;

  QStringList actionNames() const override {
    QStringList names = ElementAccessible::actionNames();
    if (CanPress()) names.prepend(pressAction());
    return names;
  }
  // The press is queued and the call answers at once, as the toolkit's own buttons do: a
  // handler may run for seconds (a repair with its pauses and its closing box), and a screen
  // reader waiting for the answer all that time would give up on the program. The widget
  // receives the queued call, so a press queued for an element that is gone never runs.
  void doAction(const QString& action) override {
    if (action == pressAction()) {
      if (!CanPress() || !widget()->isEnabled()) return;
      QMetaObject::invokeMethod(
          widget(), [this] {
            if (CanPress() && widget()->isEnabled()) Press();
          },
          Qt::QueuedConnection);
      return;
    }
    ElementAccessible::doAction(action);
  }

protected:
  virtual bool CanPress() const { return true; }
  virtual void Press() = 0;
};

class ButtonAccessible : public PressableAccessible {
public:
  explicit ButtonAccessible(TBitBtn* button) : PressableAccessible(button, QAccessible::Button) {}

  QAccessible::State state() const override {
    QAccessible::State s = PressableAccessible::state();
    s.pressed = Button()->isDown();
    return s;
  }

protected:
  QString Name() const override { return Button()->text(); }
  void Press() override { Button()->click(); }

private:
  TBitBtn* Button() const { return static_cast<TBitBtn*>(widget()); }
};

// A picture is a button while a click is wired to it and a plain graphic otherwise. A
// clickable one is named by its hint; a plain one by the element that labels it, if any.
class PictureAccessible : public PressableAccessible {
public:
  explicit PictureAccessible(TImage* image) : PressableAccessible(image, QAccessible::Graphic) {}

  QAccessible::Role role() const override { return CanPress() ? QAccessible::Button : QAccessible::Graphic; }

  QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    auto found = PressableAccessible::relations(match);
    if (Image()->LabelledBy && (match & QAccessible::Labelled))
      if (QAccessibleInterface* label = QAccessible::queryAccessibleInterface(Image()->LabelledBy))
        found.append({label, QAccessible::Labelled});
    return found;
  }

protected:
  bool CanPress() const override { return bool(Image()->OnClick); }
  void Press() override { Image()->OnClick(); }
  QString Name() const override {
    if (CanPress()) return HintAsOneLine(widget()->toolTip());
    if (Image()->LabelledBy)
      if (QAccessibleInterface* label = QAccessible::queryAccessibleInterface(Image()->LabelledBy))
        return label->text(QAccessible::Name);
    return {};
  }

private:
  TImage* Image() const { return static_cast<TImage*>(widget()); }
};

class BannerAccessible : public PressableAccessible {
public:
  explicit BannerAccessible(TBanner* banner) : PressableAccessible(banner, QAccessible::Button) {}

protected:
  bool CanPress() const override { return bool(Banner()->OnClick); }
  void Press() override { Banner()->OnClick(); }
  QString Name() const override { return HintAsOneLine(widget()->toolTip()); }

private:
  TBanner* Banner() const { return static_cast<TBanner*>(widget()); }
};

class BalloonAccessible : public ElementAccessible {
public:
  explicit BalloonAccessible(TNewHint* balloon) : ElementAccessible(balloon, QAccessible::ToolTip) {}

protected:
  QString Name() const override {
    return HintAsOneLine(static_cast<const TNewHint*>(widget())->Lines().join(QLatin1Char('\r')));
  }
};

// The window lists its popup last among its children: Qt leaves menus out of a window's
// children and popups out of the application's, which would hide the tools menu from a reader
// walking the tree.
class WindowAccessible : public QAccessibleWidget {
public:
  explicit WindowAccessible(TMain* window) : QAccessibleWidget(window, QAccessible::Window) {}

  int childCount() const override { return QAccessibleWidget::childCount() + 1; }
  QAccessibleInterface* child(int index) const override {
    if (index == QAccessibleWidget::childCount()) return QAccessible::queryAccessibleInterface(Popup());
    return QAccessibleWidget::child(index);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    // Asking about a child does not make the popup: one not made yet is no child asked about.
    const QMenu* popup = widget()->findChild<QMenu*>(Form::PopupName, Qt::FindDirectChildrenOnly);
    if (child && popup && child->object() == popup) return QAccessibleWidget::childCount();
    return QAccessibleWidget::indexOfChild(child);
  }

private:
  // Made for the reader if the window has not needed it yet.
  QMenu* Popup() const { return static_cast<TMain*>(widget())->ppmMain(); }
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
  if (!object || !object->isWidgetType()) return nullptr;
  QWidget* widget = static_cast<QWidget*>(object);
  if (auto* label = dynamic_cast<TLabel*>(widget)) return new LabelAccessible(label);
  if (auto* button = dynamic_cast<TBitBtn*>(widget)) return new ButtonAccessible(button);
  if (auto* image = dynamic_cast<TImage*>(widget)) return new PictureAccessible(image);
  if (auto* banner = dynamic_cast<TBanner*>(widget)) return new BannerAccessible(banner);
  if (auto* bevel = dynamic_cast<TBevel*>(widget)) return new QAccessibleWidget(bevel, QAccessible::Separator);
  if (auto* balloon = dynamic_cast<TNewHint*>(widget)) return new BalloonAccessible(balloon);
  if (auto* window = dynamic_cast<TMain*>(widget)) return new WindowAccessible(window);
  return nullptr;
}

}  // namespace

void InstallAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(Factory);
    return true;
  }();
  (void)installed;
}
