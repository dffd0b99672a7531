#pragma once
// TfrmPersSluchMdExm "Случай медицинского обследования": the results of an
// examination case, entered in the two result tables of a case editing data
// module in which the case and its results are loaded: per service its
// date, staff set, other-institution flag and form of care, per service its
// diagnoses and deviations from the norm. OK writes them back through the
// module (mode 1) and closes only when that succeeded; in mode 4 the
// window only shows them.
#include <QDate>
#include <QDialog>

class QAction;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class TDBGridEh;
class TDBNavigatorExt;
class TDataSet;
class TDataSource;
class TDtMdObj;
class TDtMdPersSluchEdt;

class TfrmPersSluchMdExm : public QDialog {
  Q_OBJECT
public:
  explicit TfrmPersSluchMdExm(QWidget* owner = nullptr);
  ~TfrmPersSluchMdExm() override;

  // The module with the case and its results loaded (not owned).
  void SetDtMdPersSluchEdt(TDtMdPersSluchEdt* dtMd) { FDtMd = dtMd; }
  // 1 editable, 4 view only.
  void SetMode(quint8 mode) { FMode = mode; }
  quint8 Mode() const { return FMode; }
  const QDate& EntryDate() const { return FEntryDate; }

  void actOkExecute();
  void actCancelExecute();
  void actLookupExecute();
  void actFieldClearExecute();
  void actSetDSUnCdAberExecute();
  void actSubstDtExecute();
  void dbgEhPrsSlMdExmDblClick();
  // Enables the actions by the focused grid and column.
  void UpdateActions();

  QLabel* lblPrsDescr;
  QGroupBox* grBxUsl;
  QGroupBox* grBxDS;
  QPushButton* btnSubstDt;
  QDateEdit* dtTmPck;
  TDBNavigatorExt* dbNavUsl;
  TDBNavigatorExt* dbNavDS;
  TDBGridEh* dbgEhPrsSlMdExm;
  TDBGridEh* dbgEhPrsSlMdExmDS;
  QLabel* lblMdPrsSetDescr;
  QLabel* lblDsNameAber;
  QLabel* lblDsName;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QPushButton* btnHelp;
  QAction* actOk;
  QAction* actCancel;
  QAction* actLookup;
  QAction* actFieldClear;
  QAction* actSetDSUnCdAber;
  QAction* actSubstDt;
  QAction* actHelp;
  TDataSource* dSrcPrsSlMdExm;
  TDataSource* dSrcPrsSlMdExmDS;
  TDataSource* dSrcActive;

protected:
  void showEvent(QShowEvent* event) override;     // FormShow
  void keyPressEvent(QKeyEvent* event) override;  // F2 posts, F9 edits the focused table
  void changeEvent(QEvent* event) override;       // maximising stays below the main form
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildControls();
  void ShowColumns();
  void FocusMoved(QWidget* old, QWidget* now);
  // The grid (1 services, 2 diagnoses) the focus is in, 0 for none.
  int FocusedGrid() const;
  TDataSet* ServicesTable() const;
  TDataSet* DiagnosesTable() const;
  void LookupUsl();
  void LookupMdPrsSet();
  void RowChanged();

  TDtMdPersSluchEdt* FDtMd = nullptr;
  quint8 FMode = 4;
  QDate FEntryDate;
  int FMainFormHeight = 0;
  bool FShown = false;
};

// Results entry of a case: a case editing module of its own opens the case
// with its patient on the work date; an empty scheme or a social-status
// refusal of the patient is shown and nothing opens; otherwise the window
// runs in entry (mode 1) or view (mode 4) on the loaded results. True when
// it was closed with OK. The module's datasets are closed afterwards.
bool ExecPrsSlMdExm(TDtMdObj* dtMdObj, int prsSlId, bool entry);
