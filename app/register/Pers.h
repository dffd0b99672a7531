#pragma once
// TfrmPers ("Регистратура"): the registry clerk's window. It finds patients
// by one of six search kinds (the search of the patient data module, every
// typed value bound), lists them with the current patient's policies, cards
// and passport data, paints each row by the patient's state, searches inside
// the grids, and is the hub of the patient's child windows: it keeps one
// guarded reference per window code and clears it when the child reports
// its close (cWmFormFree).
//
// The search inputs live in the private settings (section OptionsPrs) and
// are put back into the edits each time the window is shown; no search runs
// then. From outside a patient is searched by code: search kind 1, the code
// into lEdPrsCd, btnSearchClick.
#include "FormBase.h"

#include <QColor>
#include <QDate>
#include <QKeySequence>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

class QAction;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class QPushButton;
class QRadioButton;
class TDBGridEh;
class TDBNavigatorExt;
class TDataSet;
class TDataSource;
class TDtMdPers;
class TDtMdQry;
class TField;
class TFindDialog;
class TStatusBar;

// The values of a patient row that its painting depends on.
struct TPersRowState {
  QVariant PrsuchDtEnd;    // PRSUCH_DT_END
  QVariant PrsDtDeath;     // PRS_DT_DEATH
  QVariant RecStatus;      // REC_STATUS
  QVariant PrsIdntErrCd;   // PRS_IDNT_ERR_CD
  QVariant PrsdspIdExists; // PRSDSP_ID_EXISTS
  QVariant PrsIdDsp;       // PRS_ID_DSP
};

// How one cell of the patient grid is drawn. Standard: as the grid draws
// it (the other members are then unused); an invalid colour keeps the
// grid's own.
struct TPersCellStyle {
  bool Standard = true;
  QColor Font;
  QColor Background;
  bool StrikeOut = false;
  bool Italic = false;
};

// The style of a cell of the patient grid from its row's state, whether the
// cell has the focus and the field of its column.
TPersCellStyle PersCellStyle(const TPersRowState &row, bool focused,
                             const QString &fieldName);
// A policy ended before the day is drawn red.
bool PersInsRowEnded(const QVariant &dtEnd, const QDate &today);
// The picture of the "Ист" cell: "SPACE" for one name record, "DOCSTACK"
// otherwise.
QString PersHistImageName(const QVariant &prsHistCnt);

class TfrmPers;
class TPerson;

// How a child window of the register window takes its patient, by the
// class name the window is registered under: each hand-over gets the
// current PRS_CD and sets on the register window's objects what its window
// needs (for most, the patient object's id) before handing them over. The
// hand-overs of every child window are built in; the windows not in the
// program yet take theirs through the interfaces of PersForms.h and
// CntrctForm.h.
using TPersHandOver = std::function<void(TFormBase *form, TfrmPers *pers, int prsCd)>;
void RegisterPersHandOver(const QString &className, TPersHandOver handOver);
const TPersHandOver *FindPersHandOver(const QString &className);

// A child-window action of the register window.
struct TPersChildAct {
  const char *Name;
  const char *Caption;
  QKeySequence Key;
  const char *ClassName;
  const char *FormCaption; // null: the action's caption; "%1": the code
  int Code;                // the window code, -1 none
  int Switch;              // 0 none, 1 USE_HSP_SHEET, 2 USE_DISP_UCH
};
const std::vector<TPersChildAct> &PersChildActs();

// A print of the patient: the user-report launcher or, Standard, the
// standard one, with its report number.
struct TPersPrint {
  const char *Name;
  const char *Caption;
  bool Standard;
  int Number;
  int Extra;
};
const std::vector<TPersPrint> &PersPrints();
// A print of the current card.
struct TPersCrdPrint {
  const char *Name;
  const char *Caption;
  int Number;
  bool PageOne;
  int Kind;
};
const std::vector<TPersCrdPrint> &PersCrdPrints();

// A document signed by the patient (Self) or a representative (Repres).
struct TPersSignedPrint {
  const char *Name;
  const char *Caption;
  int Self;
  int Repres;
};
const std::vector<TPersSignedPrint> &PersSignedPrints();

class TfrmPers : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPers(QWidget *owner);
  ~TfrmPers() override;

  // Creates the modules and the controls on the shared TDtMdObj; run when the
  // window is first shown (the registry gives it its TDtMdObj after
  // construction).
  void FormCreate();
  void setVisible(bool visible) override;

  // The window codes of the child windows that have a reference here.
  static bool IsChildCode(int code);
  // The living child window of a code, or null.
  TFormBase *ChildForm(int code) const;
  // The child window of a code: the living one, else a new one from make
  // (kept for the code); null when make gives none.
  TFormBase *GetChildForm(int code, const std::function<TFormBase *()> &make);

  // The work date of the private settings (today without them).
  static QDate WorkDate();

  int SearchKind() const;
  void SetSearchKind(int kind);
  // Which grid was entered last: 0 patients, 1 policies, 2 cards.
  int ActiveGrid() const { return FActiveGrid; }
  bool IncLocateOn() const;
  const QString &IncLocateText() const { return FIncLocateText; }

  // Handlers of the window (named as the other windows call them).
  void rdGrpPrsSearchKindClick();
  void btnSearchClick(QObject *sender);
  void actRefreshDSExecute();
  void actRecCountExecute();
  void actIncLocateExecute();
  void actGoToFilterExecute();
  void actFindPictExecute();
  void dbgPersDnEditButtonClick(); // the "ДН" column's button
  void FormActivate();
  void FormDeactivate();
  // The patient grid, the policy grid or the card grid got the focus.
  void GridEnter(int grid);

  TDtMdPers *DtMdPers = nullptr;
  TDtMdQry *DtMdQry = nullptr;
  TDataSource *dSrcPersIns = nullptr;
  TDataSource *dSrcPersCrd = nullptr;
  TDataSource *dSrcActive =
      nullptr; // the dataset of the active grid, for the state panel

  // The controls (made by FormCreate).
  QGroupBox *grBxSearch = nullptr;
  QButtonGroup *rdGrpPrsSearchKind = nullptr;
  QRadioButton *rbPrsSearchKind[6] = {};
  QWidget *pnlSearchKind[5] = {};
  QLineEdit *lEdPrsSurName = nullptr;
  QLineEdit *lEdPrsName = nullptr;
  QLineEdit *lEdPrsPatronymic = nullptr;
  QLineEdit *lEdPrsCd = nullptr;
  QLineEdit *lEdPrsInsPolicySer = nullptr;
  QLineEdit *lEdPrsInsPolicyNmb = nullptr;
  QLineEdit *mEdPrsDtBith = nullptr;
  QLineEdit *mEdPrsSNILS = nullptr;
  QCheckBox *chBxChildOnly = nullptr;
  QCheckBox *chBxPrsDtEndExclude = nullptr;
  QCheckBox *chBxPrsHist = nullptr;
  QPushButton *btnSearch = nullptr;

  QGroupBox *grBxPers = nullptr;
  TDBNavigatorExt *dbNavPers = nullptr;
  TDBGridEh *dbgPers = nullptr;
  TDBGridEh *dbgPersCrd = nullptr;
  TDBGridEh *dbgPersIns = nullptr;
  QLabel *lblPrsAddrReg = nullptr;
  QLabel *lblPrsAddrPlc = nullptr;
  TStatusBar *StatusBar = nullptr;
  TFindDialog *FindDialog = nullptr;

  QAction *actFormClose = nullptr;
  QAction *actFindPict = nullptr;
  QAction *actIncLocate = nullptr;
  QAction *actGoToFilter = nullptr;
  QAction *actRefreshDS = nullptr;
  QAction *actRecCount = nullptr;
  // The patient's actions, by name ("actPersVis", "actPersDel", ...).
  QAction *PersAction(const char *name) const;
  // The pop-up menus of the three grids and the drop-downs of the two
  // "Печать" buttons.
  QMenu *pmPers = nullptr;
  QMenu *pmPersIns = nullptr;
  QMenu *pmPersCrd = nullptr;
  QMenu *pmPersPrint = nullptr;
  QMenu *pmPersCrdPrint = nullptr;
  QToolButton *tlBtnPersPrint = nullptr;
  QToolButton *tlBtnPersCrdPrint = nullptr;

  // The patient's child windows and deletions.
  void OpenChildExecute(const TPersChildAct &act);
  void actPersDelExecute();
  void actPersUnDeleteExecute();
  void actErasePerseExecute();
  void actPersStatisticExecute();
  void actPersInsDelExecute();
  void actPersInsExecute();
  void actPersEdtExecute();
  void actPersHistInsExecute();
  void actPersCrdDelExecute();
  void actPersInsInsExecute();
  void actPersInsEdtExecute();
  void actPersCrdInsExecute();
  void actPersCrdEdtExecute();
  void actPersContrExecute();
  void actPersDirPrintExecute();
  void PrintExecute(const TPersPrint &print);
  void PrintCrdExecute(const TPersCrdPrint &print);
  void PrintSignedExecute(const TPersSignedPrint &print);

protected:
  bool event(QEvent *event) override; // cWmFormFree, cWmFindPrs, activation
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  bool
  eventFilter(QObject *watched,
              QEvent *event) override; // key preview of the incremental search

private:
  // Layout.
  void BuildActions();
  QWidget *BuildSearchBox();
  QWidget *BuildPersBox();
  QWidget *BuildDescrPanel();
  QList<QLineEdit *> SearchInputs() const;
  void SetupPersGrid();
  void SetupInsGrid();
  void SetupCrdGrid();
  void ShowGridColumns(TDBGridEh *grid,
                       const QList<QPair<const char *, const char *>> &columns);
  void ApplyGridColumns(TDBGridEh *grid);
  void BindHistColumn();

  // Search.
  bool SaveSearchInputs();
  void RestoreSearchInputs();
  void ShowSearchResult();
  void UpdateActions();

  // Incremental search.
  void SetIncLocate(bool on);
  void IncLocateKey(bool backspace, const QString &text);
  TDBGridEh *Grid(int index) const;

  // Current patient.
  void PersDataChange(TField *field);
  void ShowAddrLabels(bool clear);
  void LoadPerson(const QString &caption);
  void FindPrsMsg();
  void ChildFormFree(int code);

  // The patient's actions.
  void BuildPersActions();
  // A window action whose handler runs only while its update leaves it enabled.
  QAction *AddPersAction(const char *name, const QString &caption, const QKeySequence &key,
                         const std::function<void()> &run);
  // A menu of the actions in order; "-" is a separator.
  QMenu *BuildPersMenu(const char *name, std::initializer_list<const char *> order);
  void ShowPopup(TDBGridEh *grid, QMenu *menu);
  void BuildToolButtons();
  void MoveGridShortcuts(int grid);
  // The policy or card editor over the module's edit query of the current
  // patient; insert for a new row. True when its row was written.
  bool RunInsEditor(bool insert);
  bool RunCrdEditor(bool insert);
  void UpdatePersActions();
  void BuildPrintActions();
  void BuildEditActions();
  void UpdatePrintActions();
  bool HasPatient() const;
  int CurrentPrsCd() const;
  std::map<QString, QAction *> FPersActions;

  std::map<int, QPointer<TFormBase>> FChildren;
  std::map<TDBGridEh *, QStringList> FGridColumns;
  std::vector<QWidget *> FDescrTexts;
  bool FDspColumnsVisible = true;
  bool FActionsSuspended = false;
  int FActiveGrid = 0;
  bool FIncLocate = false;
  QString FIncLocateText;
  QPalette FIncLocatePalette;
  QWidget *FIncLocateControl = nullptr;
  TField *FFindField = nullptr;
  TDataSource *FFindSource = nullptr;
  QPointer<QWidget> FFindControl;
};

// The register window while one is open (the window sets it when it is
// made): the other windows search a patient through it.
extern QPointer<TfrmPers> frmPers;
