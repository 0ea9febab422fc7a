#include "app/prefix_chooser.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/fonts.h"
#include "system/application.h"
#include "system/prefix/host/instance_lock.h"
#include "system/prefix/prefix.h"

namespace {

QString SourceName(const std::string& source) {
  if (source == "wine") return QStringLiteral("Wine");
  if (source == "winetricks") return QStringLiteral("winetricks");
  if (source == "bottles") return QStringLiteral("Bottles");
  if (source == "lutris") return QStringLiteral("Lutris");
  if (source == "playonlinux") return QStringLiteral("PlayOnLinux");
  if (source == "phoenicis") return QStringLiteral("Phoenicis");
  if (source == "crossover") return QStringLiteral("CrossOver");
  return QString::fromStdString(source);
}

QString ItemText(const PrefixReport& r) {
  QStringList versions;
  for (const int v : r.versions) versions << QString::number(v);
  const QString holds = versions.isEmpty() ? QStringLiteral("没有安装 CorelDRAW")
                                           : QStringLiteral("CorelDRAW ") + versions.join(QStringLiteral("、"));
  return QString::fromStdString(r.path.string()) + QStringLiteral("\n") + holds + QStringLiteral("（") +
         SourceName(r.source) + QStringLiteral("）");
}

// Where the user finds the chooser again: the window's popup and the menu entry's action.
const char* const kChooseAgain =
    "要重新选择：在本程序的窗口中单击“其它工具”或右键单击窗口，\n"
    "选“选择 Wine 环境…”；也可以在菜单中右键单击本程序，选同名的一项。";

}  // namespace

TPrefixChooser::TPrefixChooser(const std::vector<PrefixReport>& candidates, QWidget* parent, Purpose purpose,
                               int current)
    : QDialog(parent), list_(new QListWidget(this)) {
  setObjectName(QStringLiteral("PrefixChooser"));
  setWindowTitle(QStringLiteral("选择 Wine 环境"));
  setFont(WindowFont(FontFace::SongTi, 13));
  const QString intro = purpose == Purpose::Start
                            ? QStringLiteral("以下 Wine 环境中都装有 CorelDRAW，请选择要使用的一个。\n")
                            : QStringLiteral("请选择本程序要使用的 Wine 环境，窗口将在所选的环境中重新打开。\n");
  auto* text = new QLabel(intro + QStringLiteral("下次启动时将直接使用所选的环境。\n") + QString::fromUtf8(kChooseAgain), this);
  text->setBuddy(list_);
  list_->setObjectName(QStringLiteral("Prefixes"));
  list_->setAccessibleName(QStringLiteral("Wine 环境"));
  for (const PrefixReport& r : candidates) list_->addItem(ItemText(r));
  list_->setCurrentRow(current);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(list_, &QListWidget::itemActivated, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  layout->addWidget(list_);
  layout->addWidget(buttons);
}

// The row selected: the arrow keys move it with the current row, but a screen reader selects a
// row without making it current.
int TPrefixChooser::Chosen() const {
  if (result() != QDialog::Accepted) return -1;
  const QList<QListWidgetItem*> selected = list_->selectedItems();
  return selected.isEmpty() ? -1 : list_->row(selected.first());
}

std::optional<std::filesystem::path> ChooseAnotherPrefix(QWidget* window) {
  const HostFolders folders = HostFolders::FromEnvironment();
  const std::optional<std::filesystem::path> current = PrefixPath();
  const std::string currentKey = current ? PrefixLockKey(*current) : std::string();
  std::vector<PrefixReport> found;
  int currentRow = -1;
  for (PrefixReport& r : SurveyPrefixes(folders)) {
    if (r.unreadable) continue;
    if (current && currentRow < 0 && PrefixLockKey(r.path) == currentKey) currentRow = static_cast<int>(found.size());
    found.push_back(std::move(r));
  }
  // One named on the command line where nobody looks is still the one in use.
  if (current && currentRow < 0 && IsWinePrefix(*current)) {
    found.insert(found.begin(), PrefixReport{*current, "--prefix", InstalledVersionsIn(*current)});
    currentRow = 0;
  }
  if (found.empty()) {
    Application.MessageBox(A("这台电脑上没有找到 Wine 环境。"), Application.Title, MB_ICONINFORMATION);
    return std::nullopt;
  }
  TPrefixChooser chooser(found, window, TPrefixChooser::Purpose::Switch, std::max(currentRow, 0));
  chooser.exec();
  const int chosen = chooser.Chosen();
  if (chosen < 0 || chosen == currentRow) return std::nullopt;
  RememberPrefix(folders, found[static_cast<size_t>(chosen)].path);
  return found[static_cast<size_t>(chosen)].path;
}
