#pragma once
// TfrmPrmDir ("Каталог"): picks a folder. A caption line names what is
// chosen, the drive box lists the mounted volumes, the folder list shows the
// parent ("..") and the subfolders of the folder shown, the file list its
// files. "Ok" returns the folder shown, "Отмена" closes.
#include <QDialog>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

class TfrmPrmDir : public QDialog {
  Q_OBJECT
public:
  // caption: the line above the lists; dir: where to start (the nearest
  // existing folder above it, else the home folder).
  TfrmPrmDir(const QString& caption, const QString& dir, QWidget* owner = nullptr);
  // The folder shown.
  QString Dir() const { return FDir; }
  // Shows the folder (made absolute and clean); false when it is no folder.
  bool SetDir(const QString& dir);

  QLabel* lbCaption;
  QComboBox* cbDrive;
  QLabel* lbDir;
  QListWidget* lstDirs;
  QListWidget* lstFiles;
  QPushButton* btnOk;
  QPushButton* btnCancel;

private:
  void FillDrives();
  QString FDir;
};

// The dialog over owner, starting at dir; true and the folder shown in dir
// on "Ok", false (dir unchanged) on "Отмена".
bool SelectPrmDir(QWidget* owner, const QString& caption, QString& dir);
