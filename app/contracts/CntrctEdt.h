#pragma once
// TfrmCntrctEdt "Договор": the modal editor of one contract with its items,
// on the contract record and the item editor of a TDtMdCntrct. It creates,
// changes or copies a contract of one of the four customer kinds; OK and
// "Применить" save the contract with its items (ApplyCntrct). ExecCntrctEdt
// is the one way to open it; windows that reach it through the window
// registry use its ICntrctEdtForm side, which makes a module of its own.
#include "CntrctForm.h"
#include "FormBase.h"

#include <QVariant>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QToolButton;
class TDBGridEh;
class TDBNavigatorExt;
class TDataSource;
class TDtMdCntrct;
class TDtMdObj;
class TStringList;

class TfrmCntrctEdt : public TFormBase, public ICntrctEdtForm {
  Q_OBJECT
public:
  explicit TfrmCntrctEdt(QWidget* owner = nullptr);
  ~TfrmCntrctEdt() override;

  // The module the editor works on (not owned); before Prepare.
  void SetDtMdCntrct(TDtMdCntrct* dm) { FDm = dm; }
  TDtMdCntrct* DtMd() const { return FDm; }
  // The opening steps of ExecCntrctEdt before the modal show; false when the
  // contract cannot be opened.
  bool Prepare(int cntrctId, quint8 mode, const QVariant& customerId, int customerKind, const QVariant& parentId);

  // ICntrctEdtForm: a module of the window's own on its TDtMdObj.
  void SetCntrct(int cntrctId, int mode, int customerKind, const QVariant& customerId,
                 const QVariant& parentId) override;
  QVariant ChosenCntrctAnnxId() override;

  // Actions (handlers run through RunClick).
  void actOkExecute();
  void actApplyExecute();
  // "Документы по договору" and "Согласие на обработку персональных данных".
  void actPrintDocsExecute();
  void actPrintConsentExecute();
  void actLookupExecute();
  void actFieldClearExecute();
  void btnDtEndClick();
  void LoadItmFromProgram();
  void LoadItmFromPrsSl();
  void LoadItmFromRqst();
  void LoadItmFromRefUsl();
  void LoadItmFromEPMR();
  void LoadItmFromUslCdLst();
  void SetItmSet(int mode);
  void PrsParSelect();
  void PrsParOpen();
  void PrsParClear();
  // Whether the record or the items are edited or have unsaved changes.
  bool IsModified() const;

  // Common panel.
  QLineEdit *edNmb, *edNmbReg;
  QDateEdit *edDtBeg, *edDtEnd, *edDtReg;
  QToolButton* btnDtEnd;
  QComboBox *cmbBxUslPriceTp, *cmbBxTpp, *cmbBxPKnd;
  QLineEdit *edPrgUslCd, *edPrgUslName, *edNote;
  QCheckBox *chBxEnabled, *chBxIsMed;
  QStackedWidget* pnlCust;
  // Enterprise panel.
  QLineEdit *edJobCd, *edJobName, *edJobSm;
  QCheckBox* chBxJobQttyReq;
  // Insurer panel.
  QLineEdit* edInsDescr;
  // Patient panel.
  QLineEdit *edPrsId, *edPrsDescr, *edPrsParDescr, *edPodrCd, *edPodrName, *edPayerCd, *edPayerName, *edDoct, *edPrsSm;
  QLabel *lblDoct, *lblPrs, *lblPodr, *lblPayer;
  QToolButton *btnPrsParSel, *btnPrsParOpen, *btnPrsParClear;
  QCheckBox *chBxPaspExists, *chBxPrsQttyReq;
  // Institution panel.
  QLineEdit* edLpuDescr;
  QCheckBox *chBxPolicyOmsReq, *chBxLpuQttyReq;
  // Items.
  TDBGridEh* dbgEhItm;
  TDBNavigatorExt* dbNavItm;
  QLabel *lblItmSetDescr, *lblItmSetDirDescr, *lblItmPodrName, *lblItmSm;
  QPushButton *btnImport, *btnExec, *btnDir;
  QMenu* mnuImport;
  QAction *actLoadPrg, *actLoadPrsSl, *actLoadRqst, *actLoadRefUsl, *actLoadEPMR, *actLoadUslCdLst;
  // Bottom line.
  QPushButton *btnPrint, *btnApply, *btnOk, *btnCancel, *btnHelp;
  QAction *actLookup, *actFieldClear, *actOk, *actCancel, *actApply, *actPrintDocs, *actPrintConsent;

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildCommon(QWidget* page);
  void BuildPanels();
  void BuildItems(QWidget* page);
  QHBoxLayout* BuildBottom();
  void Bind();
  void FillChoiceBoxes();
  void ChoiceChanged(QComboBox* box);
  void PriceKindRule();
  void UpdateActions();
  void ShowItmSm();
  // Reads the three boxes into the module and posts the record; false (the
  // focus on the number) when the post fails.
  bool SyncRecord();
  bool Save();
  // Saves the changes first when the user agrees; false when they stay unsaved.
  bool SavedForPrint();
  void LookupField(const QWidget* w);
  void LookupItemColumn();
  QString FocusedField() const;

  TDtMdCntrct* FDm = nullptr;
  std::unique_ptr<TDtMdCntrct> FOwnDm;
  TDataSource* FSrcRec;
  TDataSource* FSrcItm;
  std::unique_ptr<TStringList> FPriceTpLst, FTppLst, FPKndLst;
  bool FFilling = false;
  bool FClosing = false;
};

// Opens the editor for a contract: mode 0 new (id -1), 1 change, 2 copy;
// the customer id and kind and the main contract matter for a new one.
// 1 when saved with OK, 2 after Cancel or closing, 0 when the contract
// cannot be opened.
int ExecCntrctEdt(TDtMdObj* dtMdObj, TDtMdCntrct* dm, int cntrctId, quint8 mode, const QVariant& customerId,
                  int customerKind, const QVariant& parentId);
