// The window as a screen reader and a keyboard user meet it: the accessibility tree with the
// role and name of every element and popup item, presses through the readers' actions, texts
// read again after they change, the popup item the arrow keys reach, message boxes, and Enter
// and Space on the focused controls.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <map>

#include "app/accessibility.h"
#include "app/banner.h"
#include "app/message_box.h"
#include "catalogue/program_texts.h"
#include "system/shell.h"
#include "tests/app/window_fixture.h"

namespace {

// Records the shell's commands, with no opener on PATH so that nothing is started.
class ShellCalls {
public:
  ShellCalls() : oldPath_(std::getenv("PATH") ? std::getenv("PATH") : "") {
    setenv("PATH", "/nonexistent", 1);
    SetShellExecuteObserver([this](const ShellExecuteCall& c) {
      targets.push_back(std::string(c.parameters ? c.parameters : c.file ? c.file : ""));
    });
  }
  ~ShellCalls() {
    SetShellExecuteObserver({});
    setenv("PATH", oldPath_.c_str(), 1);
  }
  std::vector<std::string> targets;

private:
  std::string oldPath_;
};

struct Node {
  QAccessibleInterface* iface;
  int depth;
};

// Depth first, as a reader walks the tree; every child must name its parent back, except the
// popup menus, which Qt parents to the application.
void Walk(QAccessibleInterface* iface, int depth, std::vector<Node>& out) {
  out.push_back({iface, depth});
  for (int i = 0; i < iface->childCount(); ++i) {
    QAccessibleInterface* child = iface->child(i);
    if (!child) {
      ADD_FAILURE() << "missing child " << i << " of " << iface->text(QAccessible::Name).toStdString();
      continue;
    }
    EXPECT_EQ(iface->indexOfChild(child), i);
    if (child->role() != QAccessible::PopupMenu) {
      EXPECT_EQ(child->parent(), iface) << child->text(QAccessible::Name).toStdString();
    }
    Walk(child, depth + 1, out);
  }
}

QAccessibleInterface* Reader(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

// The reader's interface of a popup item: a child of its menu's.
QAccessibleInterface* ReaderOfItem(QAction* item) {
  for (QObject* holder : item->associatedObjects())
    if (auto* menu = qobject_cast<QMenu*>(holder); menu && menu->actions().contains(item))
      return Reader(menu)->child(int(menu->actions().indexOf(item)));
  return nullptr;
}

void Press(QAccessibleInterface* iface) {
  ASSERT_NE(iface, nullptr);
  const QObject* object = iface->object();
  ASSERT_NE(iface->actionInterface(), nullptr) << object->objectName().toStdString();
  ASSERT_TRUE(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()))
      << object->objectName().toStdString();
  iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  QCoreApplication::processEvents();  // where the press was queued
}
void Press(QObject* object) { Press(Reader(object)); }

TEST(ReaderText, HintsReadAsOneLine) {
  EXPECT_EQ(HintAsOneLine(Q("\u3000\u3000这里是绘影通系列工具\r\r及工作室的其它软件、客服支\r\r持、官方主页！")),
            Q("这里是绘影通系列工具及工作室的其它软件、客服支持、官方主页！"));
  EXPECT_EQ(HintAsOneLine(Q("单行")), Q("单行"));
  EXPECT_EQ(HintAsOneLine(QString()), QString());
}

TEST_F(WindowTest, ReaderFindsEveryElementAndPopupItemWithRoleAndName) {
  TMain& main = Make();
  QAccessibleInterface* root = Reader(&main);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->role(), QAccessible::Window);
  EXPECT_EQ(root->text(QAccessible::Name), Q("绘影通之CorelDRAW篇  v0.09  Build 0602"));

  std::vector<Node> tree;
  Walk(root, 0, tree);
  std::map<QString, QAccessibleInterface*> byName;
  for (const Node& n : tree)
    if (n.iface->object() && !n.iface->object()->objectName().isEmpty())
      byName[n.iface->object()->objectName()] = n.iface;

  struct Want {
    const char* element;
    QAccessible::Role role;
    QString name;
  };
  const QString idle = Q("绘影通之CorelDRAW篇  v0.09  Build 0602");
  const Want elements[] = {
      {"InstallStatus", QAccessible::StaticText, idle},
      {"CorelDRAWVersion", QAccessible::StaticText, Q("CorelDRAW 版本及发布时间信息！")},
      {"QuenlyStudio", QAccessible::StaticText, Q("青蔓软件工作室 荣誉出品 ")},
      {"Copyright", QAccessible::StaticText, Get<TLabel>("Copyright")->Caption()},
      {"OneKeyRepair", QAccessible::Button, Q("一键修复")},
      {"OtherTools", QAccessible::Button, Q("其它工具")},
      {"CorelDRAWX", QAccessible::Button, Q("CorelDRAW X")},
      {"CorelDRAWLogo", QAccessible::Button, Q("这是 CorelDRAW 软件的LOGO，单击这里进入 Corel 公司网站！")},
      {"Quenlylogo", QAccessible::Button, Q("青蔓软件工作室")},
      {"ADFlash", QAccessible::Button, HintAsOneLine(FromAnsi(ADFlashHint()))},
      {"MainImage", QAccessible::Graphic, Q("CorelDRAW 版本及发布时间信息！")},
      {"Bevel1", QAccessible::Separator, QString()},
      {"Bevel2", QAccessible::Separator, QString()},
  };
  for (const Want& w : elements) {
    const auto found = byName.find(Q(w.element));
    ASSERT_NE(found, byName.end()) << w.element;
    EXPECT_EQ(found->second->role(), w.role) << w.element;
    EXPECT_EQ(found->second->text(QAccessible::Name), w.name) << w.element;
  }
  EXPECT_TRUE(HintAsOneLine(FromAnsi(ADFlashHint())).startsWith(Q("本软件是免费软件，如果觉得本软件不错，请帮忙")));
  // A button's hint is its description, read as one line.
  EXPECT_EQ(byName[Q("OtherTools")]->text(QAccessible::Description),
            Q("这里是绘影通系列工具及工作室的其它软件、客服支持、官方主页！"));
  EXPECT_TRUE(byName[Q("CorelDRAWX")]->state().disabled);
  EXPECT_TRUE(byName[Q("Quenlylogo")]->state().invisible);
  // Pictures that say nothing (the backdrop, the hidden welcome and splash holders) are not
  // there for a reader; every picture that is has a name.
  for (const char* silent : {"Image1", "Welcome", "CorelDRAW3", "CorelDRAW9", "CorelDRAW13"})
    EXPECT_EQ(byName.count(Q(silent)), 0u) << silent;
  for (const Node& n : tree)
    if (dynamic_cast<TImage*>(n.iface->object())) {
      EXPECT_FALSE(n.iface->text(QAccessible::Name).isEmpty()) << n.iface->object()->objectName().toStdString();
    }
  // The picture area is labelled by the version caption.
  const auto labels = byName[Q("MainImage")]->relations(QAccessible::Labelled);
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(labels[0].first->object(), Get("CorelDRAWVersion"));

  // The popup and its submenus, in order, under the window: each item's caption as its name.
  std::vector<std::pair<QAccessible::Role, QString>> items;
  int popupDepth = -1;
  for (const Node& n : tree) {
    if (n.iface->object() == main.ppmMain()) popupDepth = n.depth;
    if (popupDepth >= 0 && (n.iface->role() == QAccessible::MenuItem || n.iface->role() == QAccessible::Separator) &&
        n.depth > popupDepth)
      items.push_back({n.iface->role(), n.iface->text(QAccessible::Name)});
  }
  ASSERT_GE(popupDepth, 1) << "the popup is not in the window's tree";
  std::vector<std::pair<QAccessible::Role, QString>> actions;
  // Each item named by its caption, without the blanks that pad a caption on screen.
  std::function<void(QMenu*)> flatten = [&](QMenu* menu) {
    for (QAction* a : menu->actions()) {
      QString caption = a->text();
      while (caption.endsWith(QLatin1Char(' '))) caption.chop(1);
      actions.push_back({a->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem, caption});
      if (a->menu()) flatten(a->menu());
    }
  };
  flatten(main.ppmMain());
  EXPECT_EQ(items, actions);
  ASSERT_EQ(items.size(), 24u);
  for (const auto& [role, name] : items) {
    if (role == QAccessible::Separator) {
      EXPECT_EQ(name, QString());  // not "-"
    }
  }
  EXPECT_EQ(items[7].second, Q("撤销上次修复"));
  EXPECT_EQ(items[8].second, Q("选择 Wine 环境…"));
  EXPECT_EQ(items[10].second, Q("建立快捷方式"));
  EXPECT_EQ(Get<QAction>("CreateShort")->text(), Q("建立快捷方式  "));  // as shown, byte for byte
  EXPECT_EQ(items[17].second, Q("技术支持"));
  EXPECT_EQ(items[22].second, Q("青蔓软件工作室"));
}

TEST_F(WindowTest, ReaderPressesReachTheHandlers) {
  TMain& main = Make();
  main.show();
  ShellCalls shell;
  // Disabled before the report: pressing does nothing.
  Reader(Get("CorelDRAWX"))->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_TRUE(Shows("Welcome"));
  Dispatch(main, Form::Handler::DetectTimerTimer);
  // The call answers before the handler runs: a reader is never kept waiting for it.
  Reader(Get("CorelDRAWX"))->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_FALSE(Shows("CorelDRAW3"));
  QCoreApplication::processEvents();
  EXPECT_TRUE(Shows("CorelDRAW3"));
  // A popup item's press is queued too: its handler may open a modal box.
  ReaderOfItem(Get<QAction>("AboutMe"))->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_TRUE(Shows("CorelDRAW3"));
  QCoreApplication::processEvents();
  EXPECT_TRUE(Shows("Welcome"));

  Press(Get("CorelDRAWLogo"));
  Press(Get("Quenlylogo"));
  Press(Get("ADFlash"));
  ASSERT_EQ(shell.targets.size(), 3u);
  EXPECT_NE(shell.targets[0].find("/CN/"), std::string::npos) << shell.targets[0];
  EXPECT_NE(shell.targets[1].find("/Quenly/"), std::string::npos) << shell.targets[1];
  EXPECT_NE(shell.targets[2].find("/Quenly/index.html"), std::string::npos) << shell.targets[2];

  Press(Get("OtherTools"));
  EXPECT_TRUE(main.ppmMain()->isVisible());
  // A submenu opens through its item's own action.
  QAccessibleInterface* support = ReaderOfItem(Get<QAction>("Support"));
  ASSERT_NE(support, nullptr);
  ASSERT_TRUE(support->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
  support->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
  EXPECT_TRUE(Get<QAction>("Support")->menu()->isVisible());
  main.ppmMain()->hide();
}

TEST_F(WindowTest, ReaderReadsChangedTextsAndTheChosenPopupItem) {
  TMain& main = Make({9});
  main.show();
  Dispatch(main, Form::Handler::DetectTimerTimer);
  EXPECT_EQ(Reader(Get("InstallStatus"))->text(QAccessible::Name), Status());
  EXPECT_EQ(Reader(Get("CorelDRAWVersion"))->text(QAccessible::Name), VersionCaption());
  EXPECT_EQ(Reader(Get("MainImage"))->text(QAccessible::Name), VersionCaption());

  // The popup from the keyboard: the item the arrows reach is the one a reader is told of.
  main.ppmMain()->popup(main.OtherToolsPopupPoint());
  QAccessibleInterface* popup = Reader(main.ppmMain());
  const auto focused = [popup] {
    QStringList names;
    for (int i = 0; i < popup->childCount(); ++i)
      if (popup->child(i)->state().focused) names << popup->child(i)->text(QAccessible::Name);
    return names;
  };
  QTest::keyClick(main.ppmMain(), Qt::Key_Down);
  EXPECT_EQ(focused(), QStringList{Q("绘影通系列软件")});
  QTest::keyClick(main.ppmMain(), Qt::Key_Down);
  QTest::keyClick(main.ppmMain(), Qt::Key_Down);
  EXPECT_EQ(focused(), QStringList{Q("撤销上次修复")});
  QTest::keyClick(main.ppmMain(), Qt::Key_Down);
  EXPECT_EQ(focused(), QStringList{Q("选择 Wine 环境…")});
  QTest::keyClick(main.ppmMain(), Qt::Key_Down);
  EXPECT_EQ(focused(), QStringList{Q("建立快捷方式")});
  QTest::keyClick(main.ppmMain(), Qt::Key_Escape);
  EXPECT_FALSE(main.ppmMain()->isVisible());
}

TEST(ReaderText, MessageBoxReadWithItsCaptionAndText) {
  auto box = MakeMessageBox(nullptr, A("第一行\r\r第二行"), A("标题 - 温馨提示"), MB_ICONINFORMATION);
  QAccessibleInterface* iface = Reader(box.get());
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->role(), QAccessible::AlertMessage);
  EXPECT_EQ(iface->text(QAccessible::Name), Q("标题 - 温馨提示"));
  EXPECT_EQ(iface->text(QAccessible::Description), Q("第一行\n\n第二行"));
  std::vector<Node> tree;
  Walk(iface, 0, tree);
  QStringList texts, buttons;
  for (const Node& n : tree) {
    if (n.iface->role() == QAccessible::StaticText) texts << n.iface->text(QAccessible::Name);
    if (n.iface->role() == QAccessible::Button) buttons << n.iface->text(QAccessible::Name);
  }
  EXPECT_EQ(texts, QStringList{Q("第一行\n\n第二行")});
  EXPECT_EQ(buttons.size(), 1);
}

TEST_F(WindowTest, EnterAndSpacePressTheFocusedControl) {
  TMain& main = Make();
  main.show();
  QApplication::setActiveWindow(&main);
  ShellCalls shell;
  auto* tools = Get<QPushButton>("OtherTools");
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
    tools->setFocus();
    QTest::keyClick(tools, key);
    EXPECT_TRUE(main.ppmMain()->isVisible()) << key;
    main.ppmMain()->hide();
  }

  // The banner comes first in tab order (after 其它工具, the last, Tab starts over), shows the
  // focus, and opens its page.
  auto* banner = Get<TBanner>("ADFlash");
  const QImage unfocused = banner->grab().toImage();
  tools->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), banner);
  const QImage focused = banner->grab().toImage();
  int marked = 0;  // the dotted frame's left edge
  for (int y = 2; y < 68; ++y) marked += focused.pixel(2, y) != unfocused.pixel(2, y);
  EXPECT_GT(marked, 20);
  QTest::keyClick(banner, Qt::Key_Return);
  QTest::keyClick(banner, Qt::Key_Space);
  EXPECT_EQ(shell.targets.size(), 2u);
}

}  // namespace

namespace {

// From the keyboard: the focus starts on 一键修复 once it is enabled (on 其它工具 until then);
// Tab goes through the window as the eye reads it, top to bottom and left to right; Space on a
// logo opens its page as a click does; Shift+F10 opens the popup as the Menu key does.
TEST_F(WindowTest, KeyboardFollowsTheScreensOrder) {
  TMain& main = Make({9});
  main.show();
  QApplication::setActiveWindow(&main);
  EXPECT_EQ(main.focusWidget(), Get<QWidget>("OtherTools"));
  Dispatch(main, Form::Handler::DetectTimerTimer);  // the buttons enabled, the maker's logo shown
  EXPECT_EQ(main.focusWidget(), Get<QWidget>("OneKeyRepair"));
  const char* const order[] = {"ADFlash", "CorelDRAWLogo", "Quenlylogo", "OneKeyRepair", "CorelDRAWX", "OtherTools"};
  QStringList reached;
  QWidget* w = Get<QWidget>(order[0]);
  do {
    if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) reached << w->objectName();
    w = w->nextInFocusChain();
  } while (w != Get<QWidget>(order[0]));
  QStringList expected;
  for (const char* name : order) expected << Q(name);
  EXPECT_EQ(reached, expected);

  // (The Menu key reaches the window as a context menu event from the window system itself.)
  QTest::keyClick(main.windowHandle(), Qt::Key_F10, Qt::ShiftModifier);
  EXPECT_TRUE(main.ppmMain()->isVisible());
  main.ppmMain()->hide();

  ShellCalls shell;
  QTest::keyClick(Get<QWidget>("CorelDRAWLogo"), Qt::Key_Space);
  ASSERT_EQ(shell.targets.size(), 1u);
  EXPECT_NE(shell.targets[0].find("/CN/"), std::string::npos) << shell.targets[0];
}

}  // namespace
