#include "DirKLADR.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QTreeView>
#include <QVBoxLayout>

#include "AppDef.h"
#include "AppType.h"
#include "DTools2Win.h"

TfrmDirKLADR::TfrmDirKLADR(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmDirKLADR"));
  setWindowTitle(QStringLiteral("Размещение КЛАДР"));
  resize(560, 380);
  FDirs = new QFileSystemModel(this);
  FDirs->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  FDirs->setRootPath(QDir::rootPath());
  FFiles = new QFileSystemModel(this);
  FFiles->setFilter(QDir::Files);
  FFiles->setNameFilters({QStringLiteral("*.DBF"), QStringLiteral("*.dbf")});
  FFiles->setNameFilterDisables(false);
  DirList = new QTreeView(this);
  DirList->setObjectName(QStringLiteral("DirList"));
  DirList->setModel(FDirs);
  for (int c = 1; c < FDirs->columnCount(); ++c) DirList->hideColumn(c);
  DirList->header()->hide();
  FileList = new QListView(this);
  FileList->setObjectName(QStringLiteral("FileList"));
  FileList->setModel(FFiles);
  connect(DirList->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& at) {
    const QString dir = FDirs->filePath(at);
    FileList->setRootIndex(FFiles->setRootPath(dir));
  });
  auto* lists = new QHBoxLayout;
  lists->addWidget(DirList, 3);
  lists->addWidget(FileList, 2);
  auto* top = new QVBoxLayout(this);
  top->addLayout(lists, 1);
  top->addWidget(OkCancelHelpButtons(this, [this] { btnOkClick(); }, {}));
  const QString start = gPrivVar->DirKLADR;
  SelectDir(!start.isEmpty() && QDir(start).exists() ? start : QDir::homePath());
}

QString TfrmDirKLADR::SelectedDir() const { return FDirs->filePath(DirList->currentIndex()); }

void TfrmDirKLADR::SelectDir(const QString& dir) {
  const QModelIndex at = FDirs->index(QDir(dir).absolutePath());
  DirList->setCurrentIndex(at);
  DirList->scrollTo(at);
  FileList->setRootIndex(FFiles->setRootPath(QDir(dir).absolutePath()));
}

void TfrmDirKLADR::btnOkClick() {
  const QString dir = SelectedDir();
  if (dir.isEmpty()) return;
  gPrivVar->DirKLADR = dir;
  gPrivVar->Save(gPrivDir + QStringLiteral("/PRIVVARS.INI"));
  accept();
}
