#pragma once
// TfrmPersCurs ("Курс лечения"): the treatment courses of one patient in the
// current institution as a two-level tree over TDtMdPersCurs, with the
// current course's details, stay days and operations. Courses are added
// (also as subordinates), changed and copied in the editor the private
// setting PrsCsFormTpId chooses (1 TfrmPersCursOMSEdt, 2 TfrmPersCursEdt),
// deleted when nothing depends on them, and moved under another course or
// to the root. The window holds the editors' slots and their shared edit
// module, which it frees when an editor lets it go (cWmFormFree 0).
#include "AppType.h"
#include "FormBase.h"
#include "UnPerson.h"

#include <functional>
#include <QVariant>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QTabWidget;
class TDBGridEh;
class TDataSource;
class TDtMdPersCurs;
class TDtMdPersCursEdt;
class TDtMdQry;
class TPerson;
class TStatusBar;
class TfrmPersCursEdt;
class TfrmPersCursOMSEdt;

// The course editor the private setting PrsCsFormTpId chooses (1 when there are no settings).
int PrsCsFormTpId();

// The editors a course list opens: the block, the window of each kind and
// the edit module they share, which the list frees when an editor lets it go.
struct TPrsCsEditors {
  TPrsCsEditors() = default;
  TPrsCsEditors(const TPrsCsEditors&) = delete;
  TPrsCsEditors& operator=(const TPrsCsEditors&) = delete;
  ~TPrsCsEditors();
  // Kind 1 the treatment course editor, 2 the other course editor, in its mode.
  void Open(TFormBase* owner, int kind, quint8 mode);
  // After a save: the day count of the block's course again (a failure shows its text).
  void UpdDayCnt();
  // The freed-window notice: 0 frees the module and clears the block, 6 and 7 empty a window slot.
  void Freed(long long code);
  // An editor's message to its list: the refresh runs afterSave, the
  // freed-window notice goes to Freed; true when e was one of them.
  bool HandleEditorMsg(QEvent* e, const std::function<void()>& afterSave);

  TPrmPrsCsEdt Prm;
  TfrmPersCursOMSEdt* Oms = nullptr;
  TfrmPersCursEdt* Curs = nullptr;
  TDtMdPersCursEdt* Dm = nullptr;
};

class TfrmPersCurs : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPersCurs(QWidget* owner);
  ~TfrmPersCurs() override;

  void SetPerson(TPerson* person);
  TPerson* Person() const { return FPerson; }
  TDtMdPersCurs* DtMdPersCurs() const { return FDm; }
  TPrmPrsCsEdt& PrmPrsCsEdt() { return FEd.Prm; }
  TDtMdPersCursEdt* DtMdPersCursEdt() const { return FEd.Dm; }
  TfrmPersCursOMSEdt* OmsEditor() const { return FEd.Oms; }
  TfrmPersCursEdt* CursEditor() const { return FEd.Curs; }
  // The stay days shown for the current course.
  QStringList DayTexts() const;

  void actRefreshDSExecute();
  void actPrsCsInsExecute();
  void actPrsCsInsChildExecute();
  void actPrsCsEdtExecute();
  void actPrsCsCopyExecute();
  void actPrsCsDelExecute();
  void actPrsCsMoveExecute();
  void actPrsCsMoveRootExecute();
  void actPrsEPMCExecute();
  void actPrsSlOncExecute();
  void actPrsChildExecute();
  void actGetRecordCountExecute();
  void dbgEhPrsCsDblClick();
  void dSrcPrsCsTreeDataChange();
  void grBxPrsCsEnter();
  void grBxPrsCsOpEnter();
  void FormActivate();
  void FormDeactivate();
  // The enabled state of the course actions for the current tree row.
  void UpdateActions();
  // The cell colours of the tree: a closed registry period sky blue, a
  // period closed for edits money green.
  static QColor RowColor(const QVariant& closed, const QVariant& editClosed);

  QLabel* lblPrsDescr;
  QGroupBox *grBxPrsCs, *grBxPrsCsOp;
  QCheckBox* chBxExpandAll;
  TDBGridEh *dbgEhPrsCs, *dbgEhPrsCsOp, *dbgEhDgnsEnd, *dbgEhDgnsBeg;
  QListWidget* lvPrsCsDt;
  QTabWidget* pgCtrl;
  TStatusBar* StatusBar;
  TDataSource *dSrcPrsCsTree, *dSrcPrsCs, *dSrcPrsCsOp, *dSrcDgnsEnd, *dSrcDgnsBeg, *dSrcActive;
  QAction *actFormClose, *actRefreshDS, *actPrsCsIns, *actPrsCsInsChild, *actPrsCsEdt, *actPrsCsDel, *actPrsCsCopy,
      *actGetRecordCount, *actPrsChild, *actPrsEPMC, *actPrsSlOnc, *actPrsCsMove, *actPrsCsMoveRoot;

protected:
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void BuildControls();
  void BuildActions();
  QWidget* BuildDataTab();
  QWidget* BuildMoveTab();
  // Clears the block, fills the patient, course and parent, and opens the
  // chosen editor in the mode of its kind (modes: editor 1, editor 2; -1 refused).
  void OpenEditor(int prsId, int prsCsId, int parent, int tppCd, int uslGrpId, int mode1, int mode2);
  QVariant TreeValue(const char* field) const;
  // A field of the current course's details.
  QVariant CourseValue(const char* field) const;
  bool TreeEmpty() const;
  // The ids of the rows selected by the indicator column; none: the message.
  bool SelectedIds(class TStringList& ids);
  void MoveTo(const QVariant& parent);
  void Refresh();
  // The patient line of the header (with the age), from the window's object.
  void ShowPrsDescr();
  void AfterSave();
  bool CanClose();

  TDtMdQry* FQry;
  TDtMdPersCurs* FDm;
  TPrsCsEditors FEd;
  TWindowPatient FPatient;  // the window's own patient
  TPerson* FPerson = nullptr;  // FPatient's object
  QVariant FLastPrsCsId;
  bool FActivating = false;
};
