#include "app/prefix_chooser.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/fonts.h"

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
  return QString::fromStdString(r.path.string()) + QStringLiteral("\nCorelDRAW ") +
         versions.join(QStringLiteral("、")) + QStringLiteral("（") + SourceName(r.source) + QStringLiteral("）");
}

}  // namespace

TPrefixChooser::TPrefixChooser(const std::vector<PrefixReport>& candidates, QWidget* parent)
    : QDialog(parent), list_(new QListWidget(this)) {
  setObjectName(QStringLiteral("PrefixChooser"));
  setWindowTitle(QStringLiteral("选择 Wine 环境"));
  setFont(WindowFont(FontFace::SongTi, 13));
  auto* text = new QLabel(QStringLiteral("以下 Wine 环境中都装有 CorelDRAW，请选择要使用的一个。\n"
                                         "下次启动时将直接使用所选的环境；要重新选择，请右键单击菜单中的本程序，\n"
                                         "选“选择 Wine 环境…”。"),
                          this);
  text->setBuddy(list_);
  list_->setObjectName(QStringLiteral("Prefixes"));
  list_->setAccessibleName(QStringLiteral("Wine 环境"));
  for (const PrefixReport& r : candidates) list_->addItem(ItemText(r));
  list_->setCurrentRow(0);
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

int TPrefixChooser::Chosen() const { return result() == QDialog::Accepted ? list_->currentRow() : -1; }
