#pragma once
// TfrmPersCursEdt ("Курс лечения: %d"): the non-modal editor of one
// treatment course on a TDtMdPersCursEdt: the course fields with their
// look-ups, the service group, the services and operations (through
// TfrmPersCursOpEdt) and the discharge diagnoses (through TfrmDgnsEdt).
//
// Entry point of the register and contract windows:
//   ShowPersCursEdt(owner, dtMdObj, prm, module, form, windowList, windowBar, mode)
// module and form are the owner's own variables for this editor. One editor
// per owner: the same course shows the open window again with Mode 1,
// another course is refused ("Не закрыта форма редактирования курса
// лечения: %d"). A module that fails to open makes the owner receive
// cWmFormFree (0, 0), on which it frees the module; no window opens.
// Closing sends cWmRefresh to the owner, closes the module's datasets and
// sends cWmFormFree (0, 0); the freed window is reported with code 7.
#include "CursEdtControls.h"
#include "FormBase.h"

class QAction;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class QToolButton;
class TDBGridEh;
class TDBTextExt;
class TDataSource;
class TDtMdObj;
class TDtMdPersCursEdt;
class TPrmPrsCsEdt;
class TStringList;

class TfrmPersCursEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPersCursEdt(QWidget* owner);
  ~TfrmPersCursEdt() override;

  void SetDtMdPersCursEdt(TDtMdPersCursEdt* dm) { FDm = dm; }
  TDtMdPersCursEdt* DtMdPersCursEdt() const { return FDm; }
  // True once the window has let its module go (it is closing).
  bool Released() const { return FReleased; }

  void cmbBxUslGrpClick();
  // "Н": a new referral of the course's patient, written into the course.
  void btnPrsDirNewClick();
  void actApplyExecute();
  void actApplyAndCloseExecute();
  void actLookupExecute();
  void actPrsCsOpInsExecute();
  void actPrsCsOpEdtExecute();
  void actPrsCsOpDelExecute();
  void actPrsCsDgnsEndInsExecute();
  void actPrsCsDgnsEndEdtExecute();
  void actPrsCsDgnsEndDelExecute();
  // Whether the course has edits not applied yet.
  bool HasChanges() const;

  TDataSource *dSrcPrsCs, *dSrcPrsCsDgnsEnd, *dSrcPrsCsOp;
  QLabel* lblPrsDescr;
  QLineEdit *dbEdPrsCsNHist, *dbEdPrsCsNmb, *dbEdEhPodrCdJoin, *dbEdEhMdPrsSetDescr, *dbEdEhCntrctDescr,
      *dbEdEhUslCdJoinDay, *dbEdEhPrsDirCd;
  QDateEdit *dbDtTmEdtEhPrsCsDtBeg, *dbDtTmEdtEhPrsCsDtEnd;
  TDBTextExt *dbTxtPodrNameJoin, *DBText1, *dbTxtExtCUslDescrDay, *dbTxtPrsDirDescr;
  QToolButton *btnMdPrsSetClear, *btnCntrctClear, *btnPrsDirNew;
  QComboBox* cmbBxUslGrp;
  QGroupBox *grBxPrsCsOp, *grBxPrsCsDgnsEnd;
  TDBGridEh *dbgEhPrsCsOpCntrct, *dbgEhPrsCsDgnsEnd;
  QPushButton *btnApply, *btnApplyAndClose, *btnHelp, *btnClose;
  QAction *actApply, *actApplyAndClose, *actLookup, *actClose, *actPrsCsOpIns, *actPrsCsOpEdt, *actPrsCsOpDel,
      *actPrsCsDgnsEndIns, *actPrsCsDgnsEndEdt, *actPrsCsDgnsEndDel;

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void BuildControls();
  void BuildGroups(class QBoxLayout* lay);
  void FormShow();
  void BindControls();
  void UnbindControls();
  void FillUslGrp();
  void UpdateActions();
  int FocusedKind() const;
  void LookupFor(QWidget* box);
  void ClearCourseField(const char* field);
  void FocusChanged(QWidget* now);
  // Lets the module go: refresh the owner, close the data, tell the owner.
  void ReleaseModule();
  void Run(const std::function<void()>& handler);

  TDtMdPersCursEdt* FDm = nullptr;
  TCursListGroup FOpGroup, FDgnsGroup;
  bool FReleased = false;
  bool FReleasing = false;  // closing after a successful apply: nothing to ask
};

// The opener (see the head of this file); mode is the block's Mode.
void ShowPersCursEdt(QWidget* owner, TDtMdObj* dtMdObj, TPrmPrsCsEdt& prm, TDtMdPersCursEdt*& module,
                     TfrmPersCursEdt*& form, TStringList* windowList, QToolBar* windowBar, quint8 mode);
