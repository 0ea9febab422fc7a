#include "catalogue/program_texts.h"

#include <initializer_list>

AnsiString ProgramTitle;
AnsiString ProgramVersion;

namespace {

// A hint line: its text and whether it starts indented by two ideographic spaces.
struct Line {
  const char* utf8;
  bool indented;
};

AnsiString JoinHint(std::initializer_list<Line> lines) {
  static const AnsiString kIndent = A("\u3000\u3000");
  AnsiString out;
  bool first = true;
  for (const Line& l : lines) {
    if (!first) out += "\r\r";
    first = false;
    if (l.indented) out += kIndent;
    out += A(l.utf8);
  }
  return out;
}

}  // namespace

const AnsiString& ProgramTitleText() {
  static const AnsiString t = A("绘影通之CorelDRAW篇");
  return t;
}

const AnsiString& ProgramVersionText() {
  static const AnsiString t = "v0.09  Build 0602";
  return t;
}

AnsiString ReminderCaption() { return ProgramTitle + A(" - 温馨提示"); }

AnsiString IdleStatusText() { return ProgramTitle + "  " + ProgramVersion; }

AnsiString ADFlashHint() {
  return JoinHint({{"本软件是免费软件，如果觉得本软件", true},
                   {"不错，请帮忙点击此广告！谢谢您支持中", false},
                   {"国共享软件的发展！同时本广告位招租，", false},
                   {"电话：020-8765 4321\u3000 联系人：周小姐", false}});
}

AnsiString OneKeyRepairHint() {
  return JoinHint({{"一键修复 CorelDRAW 使用", true},
                   {"中出现的奇怪问题，例如：", false},
                   {"1、出现乱码菜单；", true},
                   {"2、虚拟内存不足；", true},
                   {"3、突然中止程序；", true},
                   {"4、不能创建文件；", true},
                   {"5、出现.CDR_的备份等等。", true}});
}

AnsiString CorelDRAWXHint() {
  return JoinHint({{"您想知道您正在使用中的", true},
                   {"CorelDRAW 曾经有过哪些版本", false},
                   {"吗？点击这里吧，让您一览绝", false},
                   {"大多数的 CorelDRAW 版本！", false}});
}

AnsiString OtherToolsHint() {
  return JoinHint({{"这里是绘影通系列工具", true},
                   {"及工作室的其它软件、客服支", false},
                   {"持、官方主页！", false}});
}

const AnsiString& WelcomeCaption() {
  static const AnsiString t = A("CorelDRAW 版本及发布时间信息！");
  return t;
}
