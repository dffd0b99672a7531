#pragma once
// TfrmRequestEdt "Редактирование заявки": the non-modal editor of one
// employer's request: its header and contract on the tab "Главное", its
// items (groups of workers with their head counts) on "Подготовка" /
// "Состав", the fact counts of the examined workers in the footer. All
// reading and writing goes through the window's TDtMdRequestEdt.
//
// The opener creates it with TFormBase::CreateWinBtnObj, sets the request
// id (DtMd()->Rqst()->SetRqstId, -1 for a new request) and shows it. After
// "Применить и закрыть" the window posts cWmUser (WM_USER) with the saved
// request id in LParam to its owner.
#include <QEvent>
#include <QList>
#include <QVariant>

#include "CntrctForm.h"
#include "FormBase.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;
class TDBGridEh;
class TDataSet;
class TDtMdRequestEdt;
class TFindDialog;
class TRqstItm;
class TfrmRequestPrsUslDisc;

// WM_USER: the request editor saved and closed (LParam the request id).
inline constexpr QEvent::Type cWmUser = QEvent::User;

class TfrmRequestEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmRequestEdt(QWidget* owner);
  ~TfrmRequestEdt() override;

  // The window's request module (made on first use with the form's TDtMdObj).
  TDtMdRequestEdt* DtMd();
  // True while "Подготовка" is the active tab (its lists are current).
  bool CurListCalc() const { return FCurListCalc; }

  void FormShow();
  void UpdateActions();
  void ShowFactCounts();
  void actApplyExecute();
  void actApplyAndCloseExecute();
  void actLookupExecute();
  void actFieldClearExecute();
  void actCntrctInsExecute();
  void actCntrctEdtExecute();
  void actRqstItmInsExecute();
  void actRqstItmEdtExecute();
  void actRqstItmDelExecute();
  void actRqstItmRefreshExecute();
  void cmbBxRqstStatusChange(int index);
  void actRqstUslCalcExecute();
  void actRqstUslRefreshExecute();
  void actRqstUslNotFoundExecute();
  // The case lists: the current one (computed while "Подготовка" is active).
  TDataSet* CurPrsSlList() const;
  void ReopenPrsSlLists();
  // The case actions (RequestEdtPrsSl.cpp): create, attach, change,
  // results entry, closing and unclosing a case of the current list.
  void actPrsSlInsExecute();
  void actPrsSlInsToRqstExecute();
  void actPrsSlEdtExecute();
  void actPrsSlMdExmExecExecute();
  void actPrsSlCloseExecute();
  void actPrsSlClearExecute();
  // "Регистратура": the patient editor on the current case's patient.
  void actPrsEdtExecute();
  void actPrsSlDelExecute();
  void actRqstPrsSlSchmCalcExecute();
  // "Найти" on the working list: the find dialog searches every visible field.
  void actPrsSlFactFindExecute();
  void FindDialogFind();
  void actRqstPrsSlSchmCheckExecute();
  void actPrsSlDelFromRqstLstExecute();
  void actPrsSlDelFromRqstExecute();
  void SchmValid(bool valid);
  void PrsCrd(int action);
  void cmbBxMdSpcRqstChange(int index);
  // The money tabs (RequestEdtPrice.cpp).
  void actPrsSlUslCalcRefreshExecute();
  void actPrsSlUslFactRefreshExecute();
  void actPrsSlUslDiscExecute();
  void actPrsSlUslRefNotFoundExecute();
  void actPrsSlUslSchmNotFoundExecute();
  // The prints (RequestEdtPrint.cpp): the request's lists 3..7 by the data
  // module, the item prints, the plug-in's case documents by report kind.
  void PrintList(int kind);
  void actRqstItmPrintExecute();
  void actRqstItmUslPrintExecute();
  void PrintPlugIn(int kind);
  void actPrsSlRgstrDocPrintExecute();

  QTabWidget* PageControl;
  QTabWidget* PageControlCalc;
  QTabWidget* PageControlFact;
  QLineEdit* dbEdRqstNmb;
  QDateEdit* dbDtEdRqstDt;
  QLineEdit* dbEdRqstDescr;
  QLineEdit* dbEdJobCdJoin;
  QLineEdit* dbEdRqstJobName;
  QDateEdit* dbDtEdRqstDtCalc;
  QLineEdit* dbEdTppId;
  QLineEdit* dbEdTppName;
  QLineEdit* dbEdCntrctAnnx;
  QComboBox* cmbBxRqstStatus;
  QLineEdit* dbEdRqstSmCntrct;
  QCheckBox* chBxRqstReadOnly;
  QToolButton* btnCntrct;
  TDBGridEh* dbgEhRqstItmEdt;
  QLabel* lblRqstItmFooter;
  QWidget* pnlRqstItmAdd;
  QLineEdit* dbEdWmnBef40Cnt;
  QLineEdit* dbEdWmnAft40Cnt;
  QCheckBox* chBxSexAgeInItm;
  QToolButton* btnRqstItmPrint;
  TDBGridEh* dbgEhRqstUslEdt;
  QLabel* lblRqstUslFooter;
  QCheckBox* chBxShowMdSpc;
  TDBGridEh* dbgEhPrsSlCalc;
  TDBGridEh* dbgEhPrsSlFact;
  QLabel* lblPrsSlCalcCnt;
  QLabel* lblPrsSlFactCnt;
  QComboBox* cmbBxMdSpcRqst;
  TDBGridEh* dbgEhPrsSlUslCalc;
  TDBGridEh* dbgEhPrsSlUslFact;
  QLabel* lblPrsSlUslCalcFooter;
  QLabel* lblPrsSlUslFactFooter;
  QLabel* lblPrsFactCnt;
  QLabel* lblWmnBef40FactCnt;
  QLabel* lblWmnAft40FactCnt;
  QLabel* lblMenFactCnt;
  QPushButton* btBtnApply;
  QPushButton* btnApplyAndClose;
  QPushButton* btnHelp;

  QAction* actApply;
  QAction* actApplyAndClose;
  QAction* actLookup;
  QAction* actLookupJob;
  QAction* actLookupTypePay;
  QAction* actLookupCntrctAnnx;
  QAction* actFieldClear;
  QAction* actCntrctAnnxClear;
  QAction* actCntrctIns;
  QAction* actCntrctEdt;
  QAction* actRqstItmIns;
  QAction* actRqstItmEdt;
  QAction* actRqstItmDel;
  QAction* actRqstItmRefresh;
  QAction* actRqstUslCalc;
  QAction* actRqstUslRefresh;
  QAction* actRqstUslNotFound;
  QAction* actPrsSlIns;
  QAction* actPrsSlInsToRqst;
  QAction* actPrsSlEdt;
  QAction* actPrsSlMdExmExec;
  QAction* actPrsSlClose;
  QAction* actPrsSlClear;
  QAction* actPrsEdt;
  QAction* actPrsSlDel;
  QAction* actPrsSlDelFromRqstLst;
  QAction* actPrsSlDelFromRqst;
  QAction* actPrsSlCalcRefresh;
  QAction* actPrsSlFactRefresh;
  QAction* actPrsSlFactFind;
  QAction* actRqstPrsSlSchmCalc;
  QAction* actRqstPrsSlSchmCheck;
  QAction* actRqstPrsSlSchmValidSet;
  QAction* actRqstPrsSlSchmValidClear;
  QAction* actPrsSlPrsCrdBeg;
  QAction* actPrsSlPrsCrdBegClear;
  QAction* actPrsSlPrsCrdEnd;
  QAction* actPrsSlPrsCrdEndClear;
  QAction* actPrsSlUslCalcRefresh;
  QAction* actPrsSlUslFactRefresh;
  QAction* actPrsSlUslDisc;
  QAction* actPrsSlUslRefNotFound;
  QAction* actPrsSlUslSchmNotFound;
  QAction* actPrsSlUslCalcPrint;
  QAction* actPrsSlUslFactPrint;
  QAction* actRqstItmPrint;
  QAction* actRqstItmUslPrint;
  QAction* actRqstUslPrint;
  QAction* actPrsSlLstPrint;
  QAction* actPrsSlWrkEnvLstPrint;
  QAction* actPrsSlPrsCrdBegLstPrint;
  QAction* actPrsSlMdExmExtractPrint;
  QAction* actPrsSlRgstrDocPrint;
  QAction* actPrsSluchSchemePrint;
  QAction* actPrsSluchMdExmDirPrint;
  QAction* actPrsSlMdExmZaclPrint;
  QAction* actPrsSlPaspZdorPrint;

protected:
  // The item editor run modally on the item; true on OK.
  virtual bool ExecRqstItmEdt(TRqstItm* item);
  // The discount dialog run modally; true on OK.
  virtual bool ExecPrsSlUslDisc(TfrmRequestPrsUslDisc* dlg);
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildMain(QWidget* page);
  void BuildItems(QWidget* page);
  void BuildUsl(QWidget* page);
  void BindUslGrid();
  QWidget* BuildPrsSlList(QWidget* page, bool fact);
  void BindPrsSlGrids();
  QWidget* BuildPriceList(QWidget* owner, bool fact);
  void BindPriceGrids();
  void UpdatePriceActions(bool readOnly, bool waits);
  void MakePrintActions();
  void UpdatePrintActions(bool waits);
  QList<QAction*> CaseDocActions() const;
  // "заявка № %s от %s" of the header.
  QString RqstNmbDt() const;
  void ShowWrkEnvNotFound(const QString& code, const QString& text);
  struct TFooterSum {
    const char* Caption;
    const char* Field;
    const char* Color;
  };
  // "Итого:" with the sum of each field over the dataset's rows.
  static void SetFooterSums(QLabel* label, TDataSet* ds, std::initializer_list<TFooterSum> sums);
  void FillMdSpcList();
  void ShowPrsSlCounts();
  int CurPrsSlId() const;
  int RqstId() const;
  // The current list reopened on the case, the counts and the specialty list renewed.
  void ShowPrsSl(int prsSlId);
  QWidget* BuildFooter();
  QAction* Action(const QString& caption, const char* name, const QKeySequence& key, const char* image,
                  void (TfrmRequestEdt::*run)());
  QLineEdit* BoundEdit(QWidget* owner, const char* name, const char* field, int tag = 0, bool readOnly = false);
  void BindControls();
  void BindItemGrid();
  void FillStatusList();
  int FocusedTag() const;
  bool WaitsForApply() const;
  bool SaveAndReopen();
  // Writes the item row and its count rows from the item editor's result,
  // then saves and locates the item.
  void PutRqstItm(TRqstItm* item, bool isNew);
  bool RunCntrctEdt(int cntrctId, int mode);
  void UpdateItmFooter();
  void UpdateUslFooter();

  TDtMdRequestEdt* FDm = nullptr;
  bool FCurListCalc = false;
  bool FShown = false;
  bool FClosing = false;
  int FMdSpcId = -1;
  TFindDialog* FindDialog = nullptr;
  QString FLastFindText;
};
