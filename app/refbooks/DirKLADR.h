#pragma once
// TfrmDirKLADR: the dialog "Размещение КЛАДР" that keeps where the address
// classifier's DBF files lie: a folder tree and the "*.DBF" files of the
// chosen folder. It starts in the setting DirKLADR when that folder exists,
// else in the home folder; OK stores the chosen folder in DirKLADR and
// saves the private settings.
#include <QDialog>

class QFileSystemModel;
class QListView;
class QTreeView;

class TfrmDirKLADR : public QDialog {
  Q_OBJECT
public:
  explicit TfrmDirKLADR(QWidget* owner = nullptr);

  // The folder chosen in the tree.
  QString SelectedDir() const;
  void SelectDir(const QString& dir);

  QTreeView* DirList;
  QListView* FileList;

private:
  void btnOkClick();
  QFileSystemModel* FDirs;
  QFileSystemModel* FFiles;
};
