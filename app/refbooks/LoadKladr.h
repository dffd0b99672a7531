#pragma once
// TfrmLoadKladr: the dialog "Загрузка КЛАДР" in which the regions of the
// classifier load are ticked. It shows the folder of the classifier files
// (the personal setting DirKLADR), fills its region list from the database
// or from KLADR.DBF of that folder, and keeps the load module that the
// opener runs after OK.
#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;
class TCheckListBox;
class TDtMdKladrProc;
class TDtMdObj;

class TfrmLoadKladr : public QDialog {
  Q_OBJECT
public:
  TfrmLoadKladr(QWidget* owner, TDtMdObj* dtMdObj);

  // The first two characters of every ticked item.
  QStringList CheckedRegions() const;

  TDtMdKladrProc* KladrProc;  // owned by the dialog
  QLabel* lblDir;
  TCheckListBox* chLstBxRgn;
  QPushButton* btnDbRgn;
  QPushButton* btnDbfRgn;
  QPushButton* btnCheckAll;
  QPushButton* btnUnCheckAll;
  QPushButton* btnDirKladr;  // "Размещение КЛАДР": the folder dialog

private:
  void btnOkClick();
  void FillRegions(const QStringList& lines);
};
