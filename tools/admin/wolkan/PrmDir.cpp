/*
 * Lets the user walk the file system to a folder and hands the choice back through SelectPrmDir. A
 * double click or Enter in the folder list and a choice in the drive box both end in SetDir, which
 * moves FDir and refills the label, the drive box and both lists from it. The constructor fills
 * the drive box before its first SetDir, because SetDir looks the volume up there.
 */
#include "PrmDir.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QVBoxLayout>

namespace {
// The nearest existing folder at or above dir; the home folder when none.
QString prmDirExistingAbove(const QString& dir) {
  if (dir.trimmed().isEmpty()) return QDir::homePath();
  QString p = QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
  // Climbs one level per turn: with /home/a existing, /home/a/x/y is tried, then /home/a/x, then
  // /home/a is returned. The path of a root is the root itself, so up == p ends the climb.
  while (true) {
    if (QFileInfo(p).isDir()) return p;
    const QString up = QFileInfo(p).path();
    if (up == p) return QDir::homePath();
    p = up;
  }
}
}  // namespace

TfrmPrmDir::TfrmPrmDir(const QString& caption, const QString& dir, QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmPrmDir"));
  setWindowTitle(QStringLiteral("Каталог"));
  resize(480, 380);
  auto* lay = new QVBoxLayout(this);
  lbCaption = new QLabel(caption, this);
  lbCaption->setObjectName(QStringLiteral("lbCaption"));
  lay->addWidget(lbCaption);
  cbDrive = new QComboBox(this);
  cbDrive->setObjectName(QStringLiteral("cbDrive"));
  lay->addWidget(cbDrive);
  lbDir = new QLabel(this);
  lbDir->setObjectName(QStringLiteral("lbDir"));
  lbDir->setTextInteractionFlags(Qt::TextSelectableByMouse);
  lay->addWidget(lbDir);
  auto* lists = new QHBoxLayout;
  lstDirs = new QListWidget(this);
  lstDirs->setObjectName(QStringLiteral("lstDirs"));
  lstFiles = new QListWidget(this);
  lstFiles->setObjectName(QStringLiteral("lstFiles"));
  lstFiles->setSelectionMode(QAbstractItemView::NoSelection);
  lists->addWidget(lstDirs, 1);
  lists->addWidget(lstFiles, 1);
  lay->addLayout(lists, 1);
  auto* bar = new QHBoxLayout;
  bar->addStretch();
  btnOk = new QPushButton(QStringLiteral("Ok"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  bar->addWidget(btnOk);
  bar->addWidget(btnCancel);
  lay->addLayout(bar);
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // A folder of the list (or "..") is entered by a double click or Enter.
  connect(lstDirs, &QListWidget::itemActivated, this, [this](QListWidgetItem* it) {
    // For ".." in /home/a this passes /home/a/.., which SetDir cleans to /home.
    SetDir(QDir(FDir).filePath(it->data(Qt::UserRole).toString()));
  });
  connect(cbDrive, &QComboBox::activated, this, [this](int i) { SetDir(cbDrive->itemData(i).toString()); });
  FillDrives();
  SetDir(prmDirExistingAbove(dir));
}

void TfrmPrmDir::FillDrives() {
  cbDrive->clear();
  QStringList roots;
  for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
    if (v.isValid() && v.isReady() && !roots.contains(v.rootPath())) roots << v.rootPath();
  roots.sort();
  // The root is offered even when the volume list does not report it as ready.
  if (!roots.contains(QDir::rootPath())) roots.prepend(QDir::rootPath());
  for (const QString& r : roots) cbDrive->addItem(r, r);
}

bool TfrmPrmDir::SetDir(const QString& dir) {
  const QFileInfo fi(dir);
  // Left before anything is changed, so a folder that has vanished since the list was filled
  // leaves the dialog as it was.
  if (!fi.isDir()) return false;
  FDir = QDir::cleanPath(fi.absoluteFilePath());
  lbDir->setText(QDir::toNativeSeparators(FDir));
  // The drive box shows the volume the folder lies on.
  {
    const QSignalBlocker block(cbDrive);
    const QString root = QStorageInfo(FDir).rootPath();
    int i = cbDrive->findData(root);
    // A volume that FillDrives did not list, for instance one mounted since, is added here, so the
    // index set below is valid.
    if (i < 0) {
      cbDrive->addItem(root, root);
      i = cbDrive->count() - 1;
    }
    cbDrive->setCurrentIndex(i);
  }
  lstDirs->clear();
  const QDir d(FDir);
  // A root gets no ".." entry, having nothing above it.
  if (!d.isRoot()) {
    auto* up = new QListWidgetItem(QStringLiteral(".."), lstDirs);
    up->setData(Qt::UserRole, QStringLiteral(".."));
  }
  for (const QString& sub : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
    auto* it = new QListWidgetItem(sub, lstDirs);
    it->setData(Qt::UserRole, sub);
  }
  lstFiles->clear();
  lstFiles->addItems(d.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
  return true;
}

bool SelectPrmDir(QWidget* owner, const QString& caption, QString& dir) {
  TfrmPrmDir dlg(caption, dir, owner);
  if (dlg.exec() != QDialog::Accepted) return false;
  // The caller's dir is written only after "Ok"; until then it has served just as the starting
  // point.
  dir = dlg.Dir();
  return true;
}
