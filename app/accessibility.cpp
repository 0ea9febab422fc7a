#include "app/accessibility.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QMenu>
#include <QMetaObject>
#include <QPointer>
#include <QWindow>
#include <vector>

#include "app/banner.h"
#include "app/bevel.h"
#include "app/bit_button.h"
#include "app/hint_window.h"
#include "app/image.h"
#include "app/label.h"
#include "app/main_window.h"
#include "frontend/hint_layout.h"
#include "frontend/reader_names.h"

QString HintAsOneLine(const QString& hint) {
  const std::u16string line = HintAsOneLine(std::u16string_view(QStringView(hint).utf16(), hint.size()));
  return QString::fromStdU16String(line);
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

  int childCount() const override { return int(Shown().size()) + 1; }
  QAccessibleInterface* child(int index) const override {
    const std::vector<QAccessibleInterface*> shown = Shown();
    if (index == int(shown.size())) return QAccessible::queryAccessibleInterface(Popup());
    return index >= 0 && index < int(shown.size()) ? shown[size_t(index)] : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child) return -1;
    const std::vector<QAccessibleInterface*> shown = Shown();
    for (size_t i = 0; i < shown.size(); ++i)
      if (shown[i] == child) return int(i);
    // Asking about a child does not make the popup: one not made yet is no child asked about.
    const QMenu* popup = widget()->findChild<QMenu*>(Form::PopupName, Qt::FindDirectChildrenOnly);
    return popup && child->object() == popup ? int(shown.size()) : -1;
  }

private:
  // The elements a reader meets: a picture that is neither pressed nor labelled (the backdrop,
  // the hidden holders of the welcome and splash pictures) says nothing and is left out.
  std::vector<QAccessibleInterface*> Shown() const {
    std::vector<QAccessibleInterface*> shown;
    for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
      QAccessibleInterface* c = QAccessibleWidget::child(i);
      if (!c) continue;
      if (const auto* image = dynamic_cast<const TImage*>(c->object()); image && !image->OnClick && !image->LabelledBy)
        continue;
      shown.push_back(c);
    }
    return shown;
  }
  // Made for the reader if the window has not needed it yet.
  QMenu* Popup() const { return static_cast<TMain*>(widget())->ppmMain(); }
};

// A popup item as a reader meets it: its caption without the blanks that pad it on screen, its
// state, and a press queued like the buttons' (an item's handler may open a modal box).
class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
  explicit MenuItemAccessible(QAction* action) : action_(action) {}

  bool isValid() const override { return action_ && Owner(); }
  QObject* object() const override { return action_; }
  QWindow* window() const override {
    QMenu* owner = Owner();
    return owner ? owner->windowHandle() : nullptr;
  }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(Owner()); }
  QAccessibleInterface* child(int index) const override {
    return index == 0 && Submenu() ? QAccessible::queryAccessibleInterface(Submenu()) : nullptr;
  }
  int childCount() const override { return Submenu() ? 1 : 0; }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child && Submenu() && child->object() == Submenu() ? 0 : -1;
  }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }

  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name || !action_) return {};
    // The item's own caption, not the action's text with its "&" doubled for the menu.
    for (const Form::MenuItem& item : Form::Menu())
      if (action_->objectName() == QLatin1StringView(item.name)) return QString::fromStdString(MenuItemName(item));
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    QMenu* owner = Owner();
    if (!owner) return {};
    const QRect r = owner->actionGeometry(action_);
    return QRect(owner->mapToGlobal(r.topLeft()), r.size());
  }
  QAccessible::Role role() const override {
    return action_ && action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
  }
  QAccessible::State state() const override {
    QAccessible::State s;
    QMenu* owner = Owner();
    if (!action_ || !owner) {
      s.invalid = true;
      return s;
    }
    s.invisible = !owner->isVisible() || !action_->isVisible();
    s.focused = owner->activeAction() == action_;
    s.disabled = action_->isSeparator() || !action_->isEnabled();
    s.hasPopup = Submenu() != nullptr;
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }

  QStringList actionNames() const override {
    if (!action_ || action_->isSeparator()) return {};
    return {Submenu() ? showMenuAction() : pressAction()};
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }
  void doAction(const QString& name) override {
    if (!action_ || !action_->isEnabled()) return;
    if (name == pressAction() && !Submenu()) {
      QMetaObject::invokeMethod(
          action_, [action = action_] {
            if (action && action->isEnabled()) action->trigger();
          },
          Qt::QueuedConnection);
    } else if (name == showMenuAction() && Submenu()) {
      if (Submenu()->isVisible()) Submenu()->hide();
      else if (QMenu* owner = Owner()) owner->setActiveAction(action_);
    }
  }

private:
  // The menu that shows the item (a submenu's own action belongs to the menu above it).
  QMenu* Owner() const {
    if (!action_) return nullptr;
    for (QObject* holder : action_->associatedObjects())
      if (auto* menu = qobject_cast<QMenu*>(holder); menu && menu->actions().contains(action_.data())) return menu;
    return nullptr;
  }
  QMenu* Submenu() const { return action_ ? action_->menu() : nullptr; }

  QPointer<QAction> action_;
};

// An item of the window's popup: named after one of the form's items.
bool IsPopupItem(const QAction* action) {
  const QByteArray name = action->objectName().toLatin1();
  for (const Form::MenuItem& item : Form::Menu())
    if (name == item.name) return true;
  return false;
}

QAccessibleInterface* Factory(const QString&, QObject* object) {
  if (auto* action = qobject_cast<QAction*>(object); action && IsPopupItem(action)) return new MenuItemAccessible(action);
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
