#pragma once
// TfrmPersVisEdt ("Выполнение услуги"): the editor of one visit with its
// services and their diagnoses, over the visit edit data module
// (TDtMdPersVisEdt), which loads, checks and saves; the window shows the
// three tables, the code look-ups and the unbound lists, places the cursor
// as the caller's block asks, and opens the additional operations of a
// stored service.
//
// Entry points for the other areas:
//   ShowPersVisEdt(owner, prm)  the editor of that owner (one per owner),
//       non-modal; it posts cWmRefresh (0, 0) to its owner after each save.
//   ExecPersVisEdt(caller, dtMdObj, prm)  a modal editor; after OK it sends
//       cWmRefresh (0, 0) to the caller, which the modal editor never posts.
//   TfrmPersVisEdt::SetPrm(prm)  before the first show: the block of
//       TPrmPrsVisEdt (PrsId, VisMdId or -1, UslId, OperId, VisDSId,
//       PrsSlId, FocusKind, VisMode/UslMode/DSMode, SrcKind, the Enabled
//       flags).
// The editor works on its own copy of the caller's block and writes
// VisMdId, VisUslId and IsNoDSConfirmed back into the caller's block after
// each save. A later request for the visit it shows brings it forward; one
// for another visit reloads it, or is refused while it holds unsaved changes.
#include "AppType.h"
#include "FormBase.h"

#include <QVariant>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimeEdit;
class QToolButton;
class TDBGridEh;
class TDataSource;
class TDtMdPersVisEdt;
class TField;
class TStringList;
class TVisUsl;

class TfrmPersVisEdt : public TFormBase, public IPrsVisEdtForm {
  Q_OBJECT
public:
  explicit TfrmPersVisEdt(QWidget* owner);
  ~TfrmPersVisEdt() override;

  // Takes a copy of the block (see above); false when refused because
  // another visit has unsaved changes here (the message is shown).
  bool SetPrm(TPrmPrsVisEdt* prm) override;
  // Whether a table is being edited or holds unsaved changes.
  bool IsModified() const;
  // Writes the values still held by unbound controls into the rows.
  void ApplyControls();
  // Runs the load again (after the additional operations or a move).
  void FormShow();

  void actApplyExecute();
  void actApplyAndCloseExecute();
  void actCloseExecute();
  void actLookupExecute();
  void actFieldClearExecute();
  void actVisUslInsExecute();
  void actVisUslDelExecute();
  void actVisUslPostExecute();
  void actVisDgnsInsExecute();
  void actVisDgnsDelExecute();
  void actVisDgnsPostExecute();
  void actVisUslCopyExecute();
  void actVisUslInsSchmExecute();
  void actVisUslMoveAddExecute();
  void actVisUslOperCdAddSetExecute();
  void lblVisUslOperCdAddSetClick();
  void btnPrsDirInsClick();
  void dbEdEhDSChCdEditButtons1Click();
  void chBxUslPolicyClick();
  void mEdOssidHdIdExit();
  void dbEdEhSpcOccurCdSetExit();
  void cmbBxPlcVisClick();
  void cmbBxOssidAccTpClick();
  // Recomputes which actions are enabled.
  void UpdateActions();

  TDtMdPersVisEdt* DtMdPersVisEdt() const { return FDm; }
  const TPrmPrsVisEdt& Prm() const { return FPrm; }
  TVisUsl* VisUsl() const { return FVisUsl.get(); }

  QLabel *lblPrsDescr, *lblDSStatus, *lblVisUslOperCdAddSet, *lblNote;
  QCheckBox* chBxUslPolicy;
  QWidget *pnlPrsDescr, *pnlVisMed, *pnlVisMedPublic, *pnlVisMedOMS, *pnlUslCntrct, *pnlUslStd, *pnlUslPolicy,
      *pnlVisUslBtn, *pnlVisDgnsBtn, *pnlBottom;
  QGroupBox *grBxVisUsl, *grBxVisDgns;
  // Visit.
  QDateEdit *dbDtTmPckVisDt, *dbDtTmPckVisMdDtNext;
  QTimeEdit* dbDtTmEhVisTm;
  QLineEdit *dbEdEhPodrCdJoin, *dbEdEhMdPrsSetDescr, *dbEdPrsCrdNmb, *dbEdEhGrpZdCd, *dbEdEhRsltObrId, *dbEdEhPrfMdId,
      *dbEdEhIshdZabId, *dbEdEhPrsIdPar, *dbEdPrsCsWeight;
  QLabel *lblPodrName, *lblRsltObrName, *lblPrfMdName, *lblIshdZabName, *lblPrsDescrPar;
  QComboBox *dbCmbBxEhVisGl, *dbLCmbBxUslGrp, *dbCmbBxEhMdHlpFrm, *cmbBxPlcVis;
  QCheckBox* dbChBxVisMdRehab;
  // Service.
  TDBGridEh* dbgEhVisUsl;
  QLineEdit *dbEdEhCntrctDescr, *dbEdEhUslCdJoin, *dbEdEhTppId, *dbEdEhMdPrsSetDescrDir, *mEdOssidHdId, *dbEdEhPrsDirId,
      *dbEdEhOperCd, *dbEdVisUslUETCnt, *dbEdVisUslQty, *dbEdEhPrsInsWId, *dbEdVisUslCnt, *dbEdVisUslToothNmb,
      *dbEdEhSpcOccurCdSet;
  QLabel *lblUsl, *lblUslDescr, *lblTpp, *lblTppName, *lblPrsDirDescr, *lblOperName, *lblVisUslUetQtty, *lblPrsInsWDescr,
      *lblSpcOccurNameSet;
  QComboBox* cmbBxOssidAccTp;
  QCheckBox *dbChBxUslInOtherLpu, *dbChBxVisUslInOssid, *dbChBxVisUslBiopsy;
  QPushButton *btnPrsDirIns, *btnPrsInsWIns;
  QToolButton* spBtnVisUslExt;
  QMenu* popMnVisUsl;
  // Diagnosis.
  TDBGridEh* dbgEhVisDgns;
  QLineEdit *dbEdEhDSUnCd, *dbEdEhDSChCd;
  QLabel *lblDSName, *lblDSChName;
  QComboBox* dbCmbBxEhDSTp;
  QToolButton* btnDSChCdDetect;
  // Bottom bar.
  QToolButton* spBtnExtApply;
  QPushButton *btnApplyAndClose, *btnClose, *btnHelp;

  QAction *actLookup, *actFieldClear, *actVisUslIns, *actVisUslDel, *actVisUslPost, *actVisDgnsIns, *actVisDgnsDel,
      *actVisDgnsPost, *actVisUslCopy, *actVisUslInsSchm, *actVisUslMoveAdd, *actVisUslOperCdAddSet, *actApply,
      *actApplyAndClose, *actClose;

protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;

public:
  void done(int result) override;

private:
  void BuildControls();
  QWidget* BuildVisMed();
  QWidget* BuildVisUsl();
  QWidget* BuildVisDgns();
  QWidget* BuildBottom();
  void BuildActions();
  void BindControls();
  void FillLists();
  void FreeLists();
  void PlaceCursor();
  void FocusFirstEmpty();
  void SetModalLook(bool modal);
  void ShowVisMed(TField* field);
  void ShowVisUsl(TField* field);
  void ShowVisDgns();
  void ShowDSStatus();
  void ShowOperLst();
  void FocusChanged(QWidget* old, QWidget* now);
  void PostOnLeave(QWidget* old, QWidget* now);
  void SetGridShortcuts(QWidget* now);
  void EnableTpp();
  bool SaveAndNotify(bool notifyOwner);
  void WriteBack();
  void SetVisDate();
  void SetVisTime();
  void StoreCombo(QComboBox* box, class TClientDataSet* ds, const char* field);
  int FocusedTag() const;
  bool CloseQuery();
  void FormClose();

  TDtMdPersVisEdt* FDm = nullptr;
  TDataSource *FSrcVisMd, *FSrcVisUsl, *FSrcVisDgns, *FSrcUslGrp;
  TPrmPrsVisEdt FPrm;
  TPrmPrsVisEdt* FCallerPrm = nullptr;
  std::unique_ptr<TVisUsl> FVisUsl;
  std::unique_ptr<TStringList> FVisGlLst, FPlcVisLst, FAccTpLst;
  bool FPolicyView = false;
  bool FLoaded = false;
  bool FModal = false;
  bool FClosing = false;
  bool FShowing = false;
  int FOperLstVisUslId = -2;  // the row whose operations the label shows
  QString FHelpTopic;
};

// The editor of the owner's visit, non-modal (see above); null when it
// could not be made.
TfrmPersVisEdt* ShowPersVisEdt(QWidget* owner, TPrmPrsVisEdt& prm);
// A modal editor; true after OK (the caller then has had cWmRefresh).
bool ExecPersVisEdt(QWidget* caller, TDtMdObj* dtMdObj, TPrmPrsVisEdt& prm);
