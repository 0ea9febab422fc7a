/*
 * Builds a dialog listing Wine prefixes, one row each with its path, the CorelDRAW versions found
 * there and the tool that keeps it. ChooseAnotherPrefix surveys the prefixes and marks the row of
 * the one in use. It runs the dialog modally and reads the pick through Chosen, which only counts
 * after an accept. A pick other than the prefix in use is remembered and returned.
 */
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
#include "system/texts.h"

namespace {

// Known source keys get their display names; any other key, such as "--prefix", shows as it is.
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
  std::string versions;
  // Versions are joined with the list separator, e.g. {2020, 2021} gives "2020", the separator,
  // then "2021". With no versions the row says the prefix holds no CorelDRAW.
  for (const int v : r.versions)
    versions += (versions.empty() ? std::string() : std::string(TextOf(TextId::DetectionListSeparator))) + std::to_string(v);
  const std::string holds = versions.empty() ? std::string(TextOf(TextId::ChooserNoCorelDRAW))
                                             : FormatText(TextId::ChooserVersions, {versions});
  return QString::fromStdString(FormatText(TextId::ChooserItem, {r.path.string(), holds, SourceName(r.source).toStdString()}));
}

QString Text(TextId id) { return QString::fromUtf8(TextOf(id)); }

}  // namespace

TPrefixChooser::TPrefixChooser(const std::vector<PrefixReport>& candidates, QWidget* parent, Purpose purpose,
                               int current)
    : QDialog(parent), list_(new QListWidget(this)) {
  setObjectName(QStringLiteral("PrefixChooser"));
  setWindowTitle(Text(TextId::ChooserTitle));
  setFont(WindowFont(FontFace::SongTi, 13));
  // Where the user finds the chooser again: the window's popup and the menu entry's action.
  const std::string again = FormatText(TextId::ChooserAgain, {TextOf(TextId::MenuChoosePrefix)});
  const TextId intro = purpose == Purpose::Start ? TextId::ChooserIntroStart : TextId::ChooserIntroSwitch;
  auto* text = new QLabel(QString::fromStdString(FormatText(TextId::ChooserText, {TextOf(intro), again})), this);
  text->setBuddy(list_);
  list_->setObjectName(QStringLiteral("Prefixes"));
  list_->setAccessibleName(Text(TextId::ChooserListName));
  for (const PrefixReport& r : candidates) list_->addItem(ItemText(r));
  // The selection starts on `current`, so accepting at once picks the prefix in use.
  list_->setCurrentRow(current);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(Text(TextId::ButtonOk));
  buttons->button(QDialogButtonBox::Cancel)->setText(Text(TextId::ButtonCancel));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Double-click or Enter on a row accepts without the OK button.
  connect(list_, &QListWidget::itemActivated, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  layout->addWidget(list_);
  layout->addWidget(buttons);
}

// The row selected: the arrow keys move it with the current row, but a screen reader selects a
// row without making it current.
int TPrefixChooser::Chosen() const {
  // A cancel gives -1 even while a row is still selected.
  if (result() != QDialog::Accepted) return -1;
  const QList<QListWidgetItem*> selected = list_->selectedItems();
  return selected.isEmpty() ? -1 : list_->row(selected.first());
}

std::optional<std::filesystem::path> ChooseAnotherPrefix(QWidget* window) {
  const HostFolders folders = HostFolders::FromEnvironment();
  const std::optional<std::filesystem::path> current = PrefixPath();
  // The prefix in use is matched by its lock key rather than by comparing paths.
  const std::string currentKey = current ? PrefixLockKey(*current) : std::string();
  std::vector<PrefixReport> found;
  int currentRow = -1;
  for (PrefixReport& r : SurveyPrefixes(folders)) {
    if (r.unreadable) continue;
    // Only the first report with the current key is marked; later ones stay ordinary rows.
    if (current && currentRow < 0 && PrefixLockKey(r.path) == currentKey) currentRow = static_cast<int>(found.size());
    found.push_back(std::move(r));
  }
  // One named on the command line where nobody looks is still the one in use.
  if (current && currentRow < 0 && IsWinePrefix(*current)) {
    // The prefix in use, not found by the survey, goes first under the source "--prefix" and
    // becomes the marked row.
    found.insert(found.begin(), PrefixReport{*current, "--prefix", InstalledVersionsIn(*current)});
    currentRow = 0;
  }
  if (found.empty()) {
    Application.MessageBox(Txt(TextId::ChooserNoPrefix), Application.Title, MB_ICONINFORMATION);
    return std::nullopt;
  }
  // When no row is the prefix in use (currentRow -1), the first row is selected at first.
  TPrefixChooser chooser(found, window, TPrefixChooser::Purpose::Switch, std::max(currentRow, 0));
  chooser.exec();
  const int chosen = chooser.Chosen();
  // Choosing the row already in use counts as no change.
  if (chosen < 0 || chosen == currentRow) return std::nullopt;
  RememberPrefix(folders, found[static_cast<size_t>(chosen)].path);
  return found[static_cast<size_t>(chosen)].path;
}
