#pragma once
// TfrmMnMerge: the main window of the DBF merge program: the working folder
// and its DBF files, the list of files to merge, the account number and
// date, the year-month, the layout version and the output name.
#include "FormBase.h"

#include <QString>
#include <functional>

class QDateEdit;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QTreeView;
class TDtMdMerge;

class TfrmMnMerge : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmMnMerge(QWidget* owner = nullptr);

  // Opens a help file; replaced by the tests.
  static std::function<void(const QString&)>& OpenHelpFile();

  QString Folder() const { return FFolder; }
  void SetFolder(const QString& folder);
  void AddFilesClick();
  void ClearListClick();
  void YearMonthStep(bool up);
  void AccDateChanged();
  void RunClick();
  void HelpClick();
  void UpdateButtons();

  QTreeView* tvFolders;
  QListView* lvFiles;
  QPlainTextEdit* memFileSelected;
  QPushButton* btnAddFiles;
  QPushButton* btnClearList;
  QLineEdit* edOssidAccNmb;
  QDateEdit* dtTmPckOssidAccDt;
  QLineEdit* mEdYrMn;
  QToolButton* btnYrMnUp;
  QToolButton* btnYrMnDown;
  QComboBox* cmbBxDBFFileVersion;
  QLineEdit* edFileNameOut;
  QLabel* lblStepDescr;
  QPushButton* btnHelp;
  QPushButton* btnRun;

private:
  // "Год.мес:" as a year-month number; raises on a text that is none.
  double YearMonth() const;
  QStringList SelectedFiles() const;

  QFileSystemModel* FDirs;
  QFileSystemModel* FFiles;
  TDtMdMerge* FMerge;
  QString FFolder;
};
