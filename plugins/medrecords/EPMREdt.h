#pragma once
// The record editor "ЭПМЗ (шаблон: %s)": the header of one record (date
// and time, department, author staff set, visit result, notes, state), the
// record frame, saving, signing and unsigning, and printing.
#include <QDialog>

#include <functional>

class QAction;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TDtMdEPMREdt;
class TDtMdEPMRFile;
class QTimeEdit;
class QToolButton;
class TDtMdObj;
class TEPMR;
class TEPMRMap;
class TframeEPMR;

class TfrmEPMREdt : public QDialog {
  Q_OBJECT
public:
  TfrmEPMREdt(QWidget* owner, TDtMdObj* dtMdObj);
  void SetEPMR(TEPMR* value) { FEPMR = value; }
  void SetEPMRMap(TEPMRMap* value) { FEPMRMap = value; }

  void FormShow();
  // Header into the record; a bad department code or a result that is no
  // number raises its message.
  void ReadHeader();
  void CheckPodr();
  bool actApplyExecute();
  void btnOkClick();
  // Saves the record; whenever nothing is saved (a refused check, a failed
  // save, an error) its end returns to `priorEnd`, as it is stored.
  void ApplyOrRestoreEnd(const QVariant& priorEnd);
  void actWriteExecute();
  void actUnWriteExecute();
  void actPrintExecute();
  void actLookupExecute();
  void actMdPrsSetClearExecute();
  void UpdateActions();
  QString StateText() const;
  // Files of the record (stored at once) and of the selected indicator
  // (stored by the next save); the record's author check comes first.
  void actFileAttachExecute();
  void actFileDeleteExecute();
  void actFileShowExecute();
  void actIndFileAttachExecute();
  void actIndFileDeleteExecute();
  void actIndFileShowExecute();
  // Child records.
  void actChildAddExecute();
  void actChildEdtExecute();
  void actChildDelExecute();
  void RefreshChildren(int locateId = -1);

  // Replaceable openers (tests answer them): the file to attach, and the
  // dialogs the window shows (viewer, template choice).
  std::function<QString()> ChooseFile;
  std::function<int(QDialog*)> ExecDialog;

  QAction* actApply;
  QAction* actPrint;
  QAction* actWrite;
  QAction* actUnWrite;
  QAction* actLookup;
  QAction* actFileAttach;
  QAction* actFileDelete;
  QAction* actFileShow;
  QAction* actIndFileAttach;
  QAction* actIndFileDelete;
  QAction* actIndFileShow;
  QAction* actChildAdd;
  QAction* actChildEdt;
  QAction* actChildDel;
  QAction* actChildRefresh;
  QTableWidget* grdChildren;
  QLabel* lblPrsDescr;
  QLabel* lblPrsScSt;
  QTabWidget* PageControl;
  QDateEdit* dtTmPckDtBeg;
  QTimeEdit* dtTmPckTmBeg;
  QLineEdit* edPodrCd;
  QLabel* lblPodrName;
  QLineEdit* edMdPrsSet;
  QToolButton* btnMdPrsSetClear;
  QLabel* lblRsltObr;
  QLineEdit* edRsltObr;
  QLabel* lblRsltObrName;
  QLineEdit* edNotes;
  QLabel* lblState;
  QLabel* lblUserName;
  QCheckBox* chBxFixFields;
  TframeEPMR* frameEPMR;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QPushButton* btnHelp;

protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool event(QEvent* event) override;

private:
  void SetModified();
  void SetAgesOnRecordDate();

  void ShowFileOf(const QString& fileName);
  TDtMdObj* FDtMdObj;
  TDtMdEPMREdt* FDtMd;
  TDtMdEPMRFile* FDtMdFile;
  TEPMR* FEPMR = nullptr;
  TEPMRMap* FEPMRMap = nullptr;
  bool FFilling = false;
};
