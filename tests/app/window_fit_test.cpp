// Every text of the catalogue fits where the window shows it, in every language, measured with
// the window's own fonts: the labels stay inside the strip, beside the buttons or left of the
// logo; a button's caption and glyph inside its focus frame; the popup beside its submenu
// within the window's width; a hint's balloon within the window's size; every line of a box and
// of the prefix chooser shown whole, on a 1920×1080 screen at twice the density (960×540).
// window_at_scale_2 runs it again at twice the density.
#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/bit_button.h"
#include "app/fonts.h"
#include "app/hint_window.h"
#include "app/message_box.h"
#include "app/prefix_chooser.h"
#include "system/application.h"
#include "tests/app/window_fixture.h"
#include "tests/support/shown_texts.h"

namespace {

// The smallest screen a box or the chooser must fit, in the window's units.
constexpr int kScreenWidth = 960, kScreenHeight = 540;

// What a text takes against what it is given, for the report of one that does not fit.
std::string Measured(const char* where, const std::string& what, int need, int room) {
  std::ostringstream out;
  out << LanguageCode(CurrentLanguage()) << " " << where << " " << what << ": " << need << " px, room " << room;
  return out.str();
}

// The widest line of `text` broken at word boundaries into `width` pixels of `fm`: above
// `width` when a word alone is wider.
int WrappedWidth(const QFontMetrics& fm, const QString& text, int width) {
  return fm.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap | Qt::TextExpandTabs, text).width();
}

TEST_F(WindowTest, EveryTextFitsItsBoxInEveryLanguage) {
  for (const Language language : kLanguages) {
    const Speaking spoken(language);
    Make();
    // The labels: a label takes its text's width, from its left edge or, right-justified,
    // back from its right edge.
    const Form::Box strip = Form::Find("Bevel2")->box, repair = Form::Find("OneKeyRepair")->box;
    const int versionRight = Form::Find("CorelDRAWVersion")->box.Right();
    for (const ShownText& l : LabelTexts()) {
      auto* label = Get<TLabel>(l.element);
      label->SetCaption(FromAnsi(l.text));
      const QRect g = label->geometry();
      // Inside the strip's lit and shaded edges; left of the buttons.
      const std::string& name = l.name;
      if (QByteArrayView(l.element) == "InstallStatus")
        EXPECT_LE(g.right(), strip.Right() - 2) << Measured(l.element, name, g.width(), strip.Right() - 1 - g.left());
      else if (QByteArrayView(l.element) == "CorelDRAWVersion")
        EXPECT_GE(g.left(), strip.left + 1) << Measured(l.element, name, g.width(), versionRight - strip.left - 1);
      else
        EXPECT_LE(g.right(), repair.left - 2) << Measured(l.element, name, g.width(), repair.left - 1 - g.left());
    }

    // The buttons: the glyph and the caption inside the focus frame.
    for (const Form::Element& e : Form::Elements()) {
      if (e.kind != Form::Kind::Button) continue;
      auto* button = Get<TBitBtn>(e.name);
      const QRect inside = button->rect().adjusted(3, 3, -3, -3);
      const QRect both = button->GlyphRect().united(button->CaptionRect());
      EXPECT_TRUE(inside.contains(both)) << Measured(e.name, button->text().toStdString(), both.width(), inside.width());
    }

    // The popup and the widest of its submenus beside it, within the window's width.
    int popup = window->ppmMain()->sizeHint().width(), widestSubmenu = 0;
    for (const QAction* action : window->ppmMain()->actions())
      if (action->menu()) widestSubmenu = std::max(widestSubmenu, action->menu()->sizeHint().width());
    EXPECT_LE(popup + widestSubmenu, window->width()) << Measured("ppmMain", "with its submenu", popup + widestSubmenu,
                                                                   window->width());

    // The hints' balloons, each within the window's size.
    for (const ShownText& h : HintTexts()) {
      TNewHint balloon;
      balloon.Activate(FromAnsi(h.text), QPoint(300, 300));
      const std::string& name = h.name;
      EXPECT_LE(balloon.width(), window->width()) << Measured("hint", name, balloon.width(), window->width());
      EXPECT_LE(balloon.height(), window->height()) << Measured("hint (height)", name, balloon.height(), window->height());
    }

    // The boxes: every line shown whole, no word wider than its line, the box on the screen.
    for (const ShownText& b : BoxTexts()) {
      const std::unique_ptr<QMessageBox> box = MakeMessageBox(window.get(), b.text, ReminderCaption(), MB_ICONINFORMATION);
      box->show();
      QCoreApplication::processEvents();
      const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
      ASSERT_NE(label, nullptr);
      const QRect room = label->contentsRect();
      const QFontMetrics fm(label->font());
      const int wide = label->wordWrap() ? WrappedWidth(fm, label->text(), room.width()) : label->sizeHint().width();
      const int high = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
      EXPECT_LE(wide, room.width()) << Measured("box", b.name, wide, room.width());
      EXPECT_LE(high, label->height()) << Measured("box (height)", b.name, high, label->height());
      EXPECT_LE(box->width(), kScreenWidth) << Measured("box", b.name, box->width(), kScreenWidth);
      EXPECT_LE(box->height(), kScreenHeight) << Measured("box (height)", b.name, box->height(), kScreenHeight);
      box->hide();
    }

    // The prefix chooser: its text whole and the dialog on the screen.
    const std::vector<PrefixReport> candidates = {
        {"/home/zorvin/.wine", "wine", {9}},
        {"/home/zorvin/.local/share/bottles/bottles/CorelDRAW", "bottles", {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
    };
    for (const auto purpose : {TPrefixChooser::Purpose::Start, TPrefixChooser::Purpose::Switch}) {
      TPrefixChooser chooser(candidates, window.get(), purpose);
      chooser.show();
      QCoreApplication::processEvents();
      for (const QLabel* label : chooser.findChildren<QLabel*>()) {
        EXPECT_LE(label->sizeHint().width(), label->width()) << Measured("chooser", label->text().toStdString(),
                                                                         label->sizeHint().width(), label->width());
        EXPECT_LE(label->sizeHint().height(), label->height());
      }
      EXPECT_LE(chooser.width(), kScreenWidth) << Measured("chooser", "dialog", chooser.width(), kScreenWidth);
      EXPECT_LE(chooser.height(), kScreenHeight) << Measured("chooser (height)", "dialog", chooser.height(), kScreenHeight);
      chooser.hide();
    }
    window.reset();
  }
}

}  // namespace
