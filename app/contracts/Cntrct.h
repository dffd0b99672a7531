#pragma once
// TfrmCntrct: the work window of the paid-service contracts. One page of
// 1000 top-level contracts as a tree (additional agreements read under their
// contract on its first expansion), paging, the parameter dialog, the
// customer-kind box of the journal and, with "Детализация", the items, the
// main and additional realisation, the annexes and the payments of the
// current contract with every action on them. Opened as the journal
// ("Журнал договоров") or as the contract list of one customer (a patient,
// an enterprise, an insurer, an institution) through ICntrctForm.
#include "CntrctForm.h"
#include "FormBase.h"
#include "UnPerson.h"
#include "PrmCntrctCr.h"

#include <QElapsedTimer>
#include <QVariant>
#include <functional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QTabWidget;
class QToolButton;
class TDBGridEh;
class TDataSet;
class TDataSource;
class TDtMdCntrct;
class TField;
class TFindDialog;
class TPerson;
class TStatusBar;

class TfrmCntrct : public TFormBase, public ICntrctForm {
  Q_OBJECT
public:
  explicit TfrmCntrct(QWidget* owner = nullptr);
  ~TfrmCntrct() override;

  // ICntrctForm.
  void SetPerson(TPerson* person) override;
  void SetMainFormHeight(int height) override { FMainFormHeight = height; }
  void SetCustDescr(const QString& descr) override { FCustDescr = descr; }
  void SetUslTpIdLst(const QString& idList) override;
  void SetCntrctTp(int kind) override;
  // A negative id means no customer of that kind (Null).
  void SetInsCmpId(int id) override;
  void SetJobId(int id) override;
  void SetLpuId(int id) override;
  void SetJournalMode(bool on) override;
  void LoadFilterFromPrivVar() override;
  void SetDetailShow(bool on) override;
  void SetReopen(int flag) override { FReopen = flag; }
  void FormShow() override;
  void SetPeriodFltr(bool on, const QDate& dtBeg, const QDate& dtEnd) override;
  void SetCntrctDurationFltr(bool on, int durationId) override;
  void SetDoctFltr(bool on, const QString& doctIds) override;
  void ClearCustomer() override;
  void SetPageNmb(int page) { FPageNmb = page; }
  int PageNmb() const { return FPageNmb; }
  TDtMdCntrct* DtMd() const { return FDm; }

  // Actions (run through RunClick by their controls).
  void actRefreshExecute();
  void actPrmExecute();
  void actPagePrevExecute();
  void actPageNextExecute();
  void edPageNmbEnter();
  void cmbBxCntrctTpChange();
  void chBxDetailClick();
  void chBxExpandAllClick();
  void actCntrctInsExecute();
  void NewCntrct(int kind);
  // The window's patient read again and its header redrawn (patient windows only).
  void ReloadCustDescr();
  // The contract editor (ExecCntrctEdt) on a patient object lent to the
  // module for its run: the window's patient and the module's list state
  // (TDtMdCntrct::TListState) stay the window's.
  int RunCntrctEditor(int cntrctId, int mode, const QVariant& customerId, int customerKind, const QVariant& parentId);
  void actCntrctAddAgrExecute();
  void actCntrctEdtExecute();
  void actCntrctCopyExecute();
  void actCntrctDelExecute();
  void actPrintDocsExecute();
  void actPrintBalanceExecute();
  void actPrintRotSldExecute();
  void actSetPrsParExecute();
  void actCntrctCrExecute();
  void actFindExecute();
  void actItmInsExecute();
  void actItmEdtExecute();
  void actItmDelExecute();
  void actItmCrExecute();
  void actCrEdtExecute();
  void actCrAddInsExecute();
  void actCrAddEdtExecute();
  void actCrAddDelExecute();
  void actAnnxDtExecute();
  void actAnnxDelExecute();
  void actPayInsExecute();
  void actPayEdtExecute();
  void actPayDelExecute();
  void actPayPrintFdExecute();
  // Gives Ins, F9 and Ctrl+Del to the section's actions (0 list, 1 items,
  // 2 main realisation, 3 additional realisation, 4 annexes, 5 payments)
  // and shows its row count.
  void EnterSection(int section);
  void UpdateActions();
  // The first status panel "стр. %d из %d (время открытия: %s)".
  void ShowPageInfo();
  // The list row's background and font rules of the painting.
  static QColor ListCellBackground(double closingBalance);

  // Tool bar.
  QLineEdit* edPageNmb;
  QLabel* lblPageCnt;
  QCheckBox* chBxDetail;
  QComboBox* cmbBxCntrctTp;
  // List.
  QGroupBox* grBxCntrct;
  QCheckBox* chBxExpandAll;
  QToolButton *btnIns, *btnPrint;
  TDBGridEh* dbgEhCntrct;
  QSplitter* splitter;
  QTabWidget* pgCtrl;
  QWidget *tsItm, *tsCr, *tsCrAdd, *tsAnnxPay;
  TDBGridEh *dbgEhItm, *dbgEhCr, *dbgEhCrAdd, *dbgEhAnnx, *dbgEhPay;
  QLabel *lblItmSet, *lblItmSetDir, *lblCrPrs;
  QGroupBox *grBxAnnx, *grBxPay;
  TStatusBar* StatusBar;
  QAction *actExit, *actRefresh, *actPrm, *actPagePrev, *actPageNext, *actFind, *actDetail, *actExpandAll, *actHelp;
  QAction *actCntrctIns, *actNewJob, *actNewIns, *actNewPrs, *actNewLpu, *actCntrctAddAgr, *actCntrctEdt, *actCntrctCopy,
      *actCntrctDel, *actPrintDocs, *actPrintBalance, *actPrintRotSld, *actSetPrsPar, *actCntrctCr;
  QAction *actItmIns, *actItmEdt, *actItmDel, *actItmCr, *actCrEdt, *actCrAddIns, *actCrAddEdt, *actCrAddDel, *actAnnxDt,
      *actAnnxDel, *actPayIns, *actPayEdt, *actPayDel, *actPayPrintFd;

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

private:
  QAction* MakeAction(const char* name, const QString& caption, const QKeySequence& key, void (TfrmCntrct::*handler)());
  void BuildActions();
  void BuildControls();
  QWidget* BuildItmPage();
  QWidget* BuildCrPage();
  QWidget* BuildCrAddPage();
  QWidget* BuildAnnxPayPage();
  void BindGrids();
  void DeferColumns(TDBGridEh* grid, TDataSet* ds, const std::vector<std::pair<QString, QString>>& columns);
  void ApplyDetailColumns();
  void FillKindBox();
  void ShowDetail();
  // Rebuilds condition, count and pages and opens the page; true when it opened.
  bool ReloadList(int page);
  bool OpenPage(int page);
  void Refresh(bool recalc);
  void SetPeriodCaption();
  bool ListEmpty() const;
  QVariant ListValue(const char* field) const;
  bool RowHasPerson() const;
  static bool DsHasRows(TDataSet* ds);
  void RefreshOnCurrent();
  void ReopenItems(const QVariant& annxId, const QVariant& uslId);
  void ReopenPayments(const QVariant& payId);
  void ReopenAnnexes();
  void OpenItmEditor(quint8 mode);
  void OpenCrAddEditor(bool insert);
  void OpenPayEditor(quint8 mode);
  void LocateAndExpand(const QVariant& parent, const QVariant& id);
  void ShowSectionCount(int section);

  TDtMdCntrct* FDm;
  TWindowPatient FPatient;  // the window's own patient
  TPerson* FPerson = nullptr;  // FPatient's object
  QString FCustDescr;
  int FPageNmb = 1;
  int FMainFormHeight = 0;
  int FReopen = 0;
  int FSection = 0;
  bool FShowing = false;
  bool FDetailMuted = false;
  bool FListBound = false;
  QElapsedTimer FOpenTimer;
  qint64 FOpenMs = 0;
  TDataSource *dSrcCntrct, *dSrcItm, *dSrcCr, *dSrcCrAdd, *dSrcAnnx, *dSrcPay;
  TCntrctCrEditors FEditors;
  std::vector<std::function<bool()>> FDetailCols;
  TFindDialog* FFindDlg = nullptr;
  TField* FFindField = nullptr;
  TDataSource* FFindSource = nullptr;
  QPointer<QWidget> FFindControl;
};
