#pragma once
// TfrmPersCursOMSEdt ("Курс лечения пациента"): the non-modal editor of one
// treatment course under compulsory insurance on a TDtMdPersCursEdt, on two
// tabs: "Главное" (dates and numbers, service, payment type, result and
// outcome, care profile, service group, CSG, department, staff set,
// referral, account kind and reporting month, form of care, admission kind,
// therapy scheme, region choice; the operations and the discharge diagnoses)
// and "Дополнительно" (transfer, day price, incomplete volume, both
// difficulty coefficients, weight, guarantee letter, interrupted case,
// representative; the admission diagnoses and the COVID drug rows).
// Every field lives in the module, which validates typed codes and saves.
//
// Entry point of the course lists:
//   ShowPersCursOMSEdt(owner, dtMdObj, prm, mode, windowBar, windowList, form, module)
// form and module are the owner's own variables for this editor; the
// owner's messages are those of the other course editor (CursEdtControls.h),
// the freed window reporting code 6.
#include "CursEdtControls.h"
#include "FormBase.h"

#include <QVariant>
#include <utility>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolBar;
class QToolButton;
class TDBGridEh;
class TDBTextExt;
class TDataSource;
class TDtMdObj;
class TDtMdPersCursEdt;
class TField;
class TPrmPrsCsEdt;
class TStringList;

class TfrmPersCursOMSEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPersCursOMSEdt(QWidget* owner);
  ~TfrmPersCursOMSEdt() override;

  void SetDtMdPersCursEdt(TDtMdPersCursEdt* dm) { FDm = dm; }
  TDtMdPersCursEdt* DtMdPersCursEdt() const { return FDm; }
  // True once the window has let its module go (it is closing).
  bool Released() const { return FReleased; }
  bool IsPrsCsModified() const;

  // Handlers the controls and tests run.
  void cmbBxUslGrpClick();
  void mEdOssidHdIdExit();
  void PostComboValues();
  void actApplyExecute();
  void actApplyAndCloseExecute();
  void actLookupExecute();
  void actFieldClearExecute();
  void actGenPrsCsDayCntExecute();
  void actPrsCsCfDfTrExecute();
  void actPrsCsCfDfTr2Execute();
  void actSelPrsCsOpMainExecute();
  void actPrsCsOpCopyExecute();
  void actPrsCsOpAddCombinedExecute();
  // Add of the drug rows: refused where the course needs none or is not saved yet.
  void actDrgCVDInsExecute();
  void btnPodrOpenClick();
  void btnPodrOutOpenClick();
  void btnPrsDirNewClick();
  void dbEdEhPrsDirCdDblClick();
  void actPrsInsWarrInsExecute();

  TDataSource *dSrcPrsCs, *dSrcPrsCsDgnsEnd, *dSrcPrsCsDgnsBeg, *dSrcPrsCsOp;
  QLabel *lblPrsDescr, *lblPrsCsDayCnt, *lblPrsCsCfDfTRVal, *lblPrsCsCfDfTr2Val, *lblPrsCsCfDfTRCaption;
  QTabWidget* pgCtrl;
  QLineEdit *dbEdEhUslCdJoin, *dbEdEhTppCd, *dbEdEhRsltObrId, *dbEdEhPrfMdId, *dbEdEhCSGNmb, *dbEdEhIshdZabId,
      *dbEdPrsCsNHist, *dbEdPrsCsNmb, *dbEdEhPodrCdJoin, *dbEdEhMdPrsSetDescr, *dbEdEhPrsDirCd, *mEdOssidHdId,
      *dbEdEhPrfBdId, *dbEdEhPodrCdJoinOut, *dbEdPrsCsPriceDay, *dbEdPrsCsWeight, *dbEdEhPrsInsWId, *dbEdRsIntrCsCf,
      *dbEdEhPrsIdPar;
  QDateEdit *dbDtTmEdtEhPrsCsDtBeg, *dbDtTmEdtEhPrsCsDtEnd;
  QComboBox *cmbBxUslGrp, *cmbBxOssidAccTp, *cmbBxPrsCsInpTp, *cmbBxMedThrSch, *cmbBxRgnSelTp, *cmbBxRsIntrCs,
      *dbCmbBxHspGl, *dbCmbBxMdHlpFrm, *dbLCmbBxLpuOut, *dbCmbBxPrsCsNpl, *dbCmbBxPrsCsNplCf;
  QCheckBox *dbChBxRehab, *dbChBxClosed, *dbChBxDspExists;
  QToolButton *btnCSGClear, *btnMdPrsSetClear, *btnPodrOpen, *btnPodrOutOpen, *btnPrsDirNew, *btnPrsInsWNew;
  TCursListGroup grOp, grDgnsEnd, grDgnsBeg;
  // The drug rows with their Add / Change / Delete (the list of the visit window).
  class TframeDrugCOVID* frameDrugCOVID;
  QPushButton *btnApply, *btnApplyAndClose, *btnHelp, *btnClose;
  QAction *actApply, *actApplyAndClose, *actLookup, *actFieldClear, *actClose, *actGenPrsCsDayCnt, *actPrsCsCfDfTr,
      *actPrsCsCfDfTr2, *actSelPrsCsOpMain, *actPrsCsOpCopy, *actPrsCsOpAddCombined, *actPrsInsWarrIns;

protected:
  void showEvent(QShowEvent* event) override;
  // Activation presses the window's button on the window bar.
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Clicks on the day-count and coefficient labels, double click on the referral.
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // A combo whose items stand for field texts (the field's own key texts).
  struct TKeyCombo {
    QComboBox* Box;
    const char* Field;
    std::vector<std::pair<QString, QString>> Items;  // caption, field text
  };

  void BuildControls();
  QWidget* BuildMainTab();
  QWidget* BuildAddTab();
  void BuildActions();
  void BuildBottom(class QBoxLayout* lay);
  QComboBox* NewCombo(const char* name, int minWidth);
  void FormShow();
  void BindControls();
  void UnbindControls();
  void FillCombos();
  void FillKeyCombo(TKeyCombo& c, std::vector<std::pair<QString, QString>> items);
  void ShowKeyCombo(const TKeyCombo& c) const;
  void StoreKeyCombo(const TKeyCombo& c);
  void FillUslGrp();
  void FillMedThrSch();
  void FillRsIntrCs();
  void FreeComboObjects();
  void PostCombo(QComboBox* box, const char* field, bool minusOneClears);
  void ShowCaption();
  void ShowRowValues();
  void ShowPrsCsDayCnt();
  void ShowCfDfTrVal(QLabel* label, const char* field);
  void PrsCsDataChange(TField* field);
  void UpdateActions();
  void FocusChanged(QWidget* now);
  int FocusedKind() const;
  void LookupFor(QWidget* box);
  void EditCoefficients(bool v041);
  void EditDgns(bool discharge, bool append);
  void PickPodr(const char* field, int lpuId, const QString& caption);
  // The drug rows of the saved course, for its period and day rule.
  void OpenDrugRows();
  bool Apply();
  void ReleaseModule();
  void Run(const std::function<void()>& handler);

  TDtMdPersCursEdt* FDm = nullptr;
  class TDtMdDrugCOVID* FDrugCOVID = nullptr;
  std::vector<TKeyCombo> FKeyCombos;
  bool FReleased = false;
  bool FReleasing = false;  // closing after a successful apply: nothing to ask
  bool FFilling = false;    // lists being refilled: their choices write nothing
};

// The opener (see the head of this file); mode is the block's Mode.
void ShowPersCursOMSEdt(QWidget* owner, TDtMdObj* dtMdObj, TPrmPrsCsEdt& prm, quint8 mode, QToolBar* windowBar,
                        TStringList* windowList, TfrmPersCursOMSEdt*& form, TDtMdPersCursEdt*& module);
