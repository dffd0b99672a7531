/*
 * Shows a patient's treatment courses as a grid over a course tree, together with the stay days,
 * details, diagnoses and operations of the current course, and starts adding, editing, copying,
 * deleting and moving courses. The constructor builds only widgets and actions; the data modules,
 * the detail tabs and the bindings come with the first show, so code that can run earlier tests
 * FDm. FormActivate then opens the tree, and each later row change refills the day list and
 * recomputes the enabled actions. Editors are opened through TPrsCsEditors, which keeps their
 * parameters between calls, and answer with events: a refresh event leads to AfterSave, a freed
 * event drops what was kept for that editor. FLastPrsCsId carries the current course from
 * deactivation to the next activation.
 */
#include "PersCurs.h"

#include "AppProc.h"
#include "AppProcObj.h"
#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DBTextExt.h"
#include "DMImage.h"
#include "DMPers.h"
#include "DMPersCurs.h"
#include "DMPersCursEdt.h"
#include "DMQry.h"
#include "DTools2Msg.h"
#include "DTools2Qry.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "HelpViewer.h"
#include "IBQuery.h"
#include "MemoEdit.h"
#include "PersCursEdt.h"
#include "PersCursOMSEdt.h"
#include "PersForms.h"
#include "PrsPageCtl.h"
#include "RefTree.h"
#include "StrList.h"
#include "Exceptions.h"
#include "FormRegistry.h"
#include "UnGlbVar.h"
#include "UnPerson.h"
#include "VarUtils.h"
#include "WinMsg.h"
#include "AppDef.h"
#include "WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// Window codes of the editors in their freed-window notices.
constexpr int cOmsEdtCode = 6;
constexpr int cCursEdtCode = 7;
// This window's own code, which closeEvent reports to the main window. The register window has the
// same 5 among the child codes it keeps a reference for.
constexpr int cPrsCursCode = 5;


// A read-only label of a field of the course details.
TDBTextExt* FieldLabel(QWidget* owner, TDataSet* ds, const char* field) {
  auto* t = new TDBTextExt(owner);
  t->setObjectName(QStringLiteral("dbTxt") + QLatin1String(field));
  t->SetEndEllipsis(true);
  t->SetCreateHint(true);
  // The text is read through the lambda and not stored here, so a change of record needs no more
  // than update() on the label. The lambda keeps the plain ds pointer, so the dataset has to stay
  // alive as long as the label can ask for its text.
  t->SetField([ds, field] { return ds->Active() ? FieldText(ds, field) : QString(); });
  return t;
}

// Field names and headings shared by both diagnosis grids, the one at discharge and the one on
// admission.
const std::vector<std::pair<QString, QString>> cDgnsColumns{
    {"DSUN_CD", "Код"}, {"DSTP_NAME", "Вид"}, {"DS_NAME_JOIN", "Наименование"}};

}  // namespace

// Chooses the course editor: 1 is the OMS editor, 2 the other one, and 1 also applies while
// gPrivVar is not set. OpenEditor ignores other values.
int PrsCsFormTpId() { return gPrivVar ? gPrivVar->PrsCsFormTpId : 1; }

TfrmPersCurs::TfrmPersCurs(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmPersCurs"));
  setWindowTitle(QStringLiteral("Курс лечения"));
  setWindowFlags(Qt::Window);
  // An accepted close deletes the window, so a plain pointer to it must not be used after that.
  setAttribute(Qt::WA_DeleteOnClose);
  SetHelpContext(430);
  FQry = nullptr;
  FDm = nullptr;
  // The sources are created without an owner, so the destructor deletes them one by one; a source
  // added here has to be added to that list too. They get their datasets in showEvent.
  dSrcPrsCsTree = new TDataSource;
  dSrcPrsCs = new TDataSource;
  dSrcPrsCsOp = new TDataSource;
  dSrcDgnsEnd = new TDataSource;
  dSrcDgnsBeg = new TDataSource;
  dSrcActive = new TDataSource;
  BuildActions();
  BuildControls();
  // The record count follows the list whose group box holds the focus.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    // The signal covers the whole application: now is null when no widget has the focus, and it
    // may belong to another window, which the isAncestorOf tests filter out. The enter handlers
    // use FDm without a test, so it is tested here.
    if (!FDm || !now) return;
    if (grBxPrsCsOp->isAncestorOf(now)) grBxPrsCsOpEnter();
    else if (grBxPrsCs->isAncestorOf(now)) grBxPrsCsEnter();
  });
  resize(930, 574);
}

// Dm belongs to this object; the editor windows Oms and Curs do not and are left alone.
TPrsCsEditors::~TPrsCsEditors() { delete Dm; }

// Prm must be filled before the call. Kind 1 works with Oms and kind 2 with Curs, while both use
// the same Prm and Dm; any other kind opens nothing.
void TPrsCsEditors::Open(TFormBase* owner, int kind, quint8 mode) {
  if (kind == 1)
    ShowPersCursOMSEdt(owner, owner->DtMdObj, Prm, mode, owner->WindowBar, owner->WindowList, Oms, Dm);
  else if (kind == 2)
    ShowPersCursEdt(owner, owner->DtMdObj, Prm, Dm, Curs, owner->WindowList, owner->WindowBar, mode);
}

// Skipped without a module or with a course id that is not positive, such as the -1 passed for a
// new course. A failure is reported here and not returned, so AfterSave goes on to refresh the
// list.
void TPrsCsEditors::UpdDayCnt() {
  if (Dm && Prm.PrsCsId > 0 && !Dm->UpdPrsCsDayCnt(Prm.PrsCsId)) ShowErrorMsg(Dm->LastError());
}

// Codes 6 and 7 forget only the window pointer, for example 6 clears Oms and leaves Prm and Dm as
// they were. Code 0 clears the parameters and deletes the module; Dm is then set to null so that
// UpdDayCnt and the destructor do not use it again.
void TPrsCsEditors::Freed(long long code) {
  if (code == cOmsEdtCode) Oms = nullptr;
  if (code == cCursEdtCode) Curs = nullptr;
  if (code != 0) return;
  Prm.Clear();
  delete Dm;
  Dm = nullptr;
}

// Returns true when the event was one of the two editor notices, and the window's event() then
// stops there. What a save means is left to the window, which passes it as afterSave; the freed
// notice carries the editor's code in LParam.
bool TPrsCsEditors::HandleEditorMsg(QEvent* e, const std::function<void()>& afterSave) {
  if (e->type() == cWmRefresh) {
    afterSave();
    return true;
  }
  if (e->type() == cWmFormFree) {
    Freed(static_cast<TWinMsgEvent*>(e)->LParam);
    return true;
  }
  return false;
}

TfrmPersCurs::~TfrmPersCurs() {
  for (TDataSource* s : {dSrcPrsCsTree, dSrcPrsCs, dSrcPrsCsOp, dSrcDgnsEnd, dSrcDgnsBeg, dSrcActive}) delete s;
}

void TfrmPersCurs::BuildActions() {
  // Common recipe for the actions: an empty key, a null image or a null handler just leaves that
  // part out. Handlers run inside RunClick, so a new action should be made here and not connected
  // directly.
  auto make = [this](const char* name, const char* caption, const QKeySequence& key, const char* image,
                     void (TfrmPersCurs::*handler)()) {
    auto* a = new QAction(QString::fromUtf8(caption), this);
    a->setObjectName(QLatin1String(name));
    if (!key.isEmpty()) a->setShortcut(key);
    if (image) a->setIcon(ImageIcon(QLatin1String(image)));
    if (handler) connect(a, &QAction::triggered, this, [this, handler] { RunClick([this, handler] { (this->*handler)(); }); });
    // Adding the action to the window makes its shortcut work there even when it sits only in a
    // popup menu, as Ctrl+C for the copy does.
    addAction(a);
    return a;
  };
  // QWidget::close returns bool and is not a void method of this class, so it does not fit the
  // handler parameter; the action is made with a null handler and connected separately.
  actFormClose = make("actFormClose", "Закрыть", QKeySequence(Qt::ALT | Qt::Key_X), "DOOROPEN", nullptr);
  connect(actFormClose, &QAction::triggered, this, &QWidget::close);
  actRefreshDS = make("actRefreshDS", "Обновить", QKeySequence(Qt::CTRL | Qt::Key_R), "REFRESH", &TfrmPersCurs::actRefreshDSExecute);
  actPrsCsIns = make("actPrsCsIns", "Добавить", QKeySequence(Qt::Key_Insert), "DATASETINSERT", &TfrmPersCurs::actPrsCsInsExecute);
  actPrsCsInsChild = make("actPrsCsInsChild", "Добавить подчиненный курс", {}, nullptr, &TfrmPersCurs::actPrsCsInsChildExecute);
  actPrsCsEdt = make("actPrsCsEdt", "Изменить", QKeySequence(Qt::Key_F9), "DATASETEDIT", &TfrmPersCurs::actPrsCsEdtExecute);
  actPrsCsDel = make("actPrsCsDel", "Удалить", QKeySequence(Qt::CTRL | Qt::Key_Delete), "DATASETDELETE", &TfrmPersCurs::actPrsCsDelExecute);
  actPrsCsCopy = make("actPrsCsCopy", "Копировать", QKeySequence(Qt::CTRL | Qt::Key_C), nullptr, &TfrmPersCurs::actPrsCsCopyExecute);
  actGetRecordCount = make("actGetRecordCount", "Количество записей", QKeySequence(Qt::ALT | Qt::Key_C), nullptr,
                           &TfrmPersCurs::actGetRecordCountExecute);
  actPrsChild = make("actPrsChild", "Зависимый пациент", {}, nullptr, &TfrmPersCurs::actPrsChildExecute);
  actPrsEPMC = make("actPrsEPMC", "Электронная медицинская карта", {}, nullptr, &TfrmPersCurs::actPrsEPMCExecute);
  actPrsSlOnc = make("actPrsSlOnc", "Случай ЗНО", {}, nullptr, &TfrmPersCurs::actPrsSlOncExecute);
  actPrsCsMove = make("actPrsCsMove", "Переместить", {}, nullptr, &TfrmPersCurs::actPrsCsMoveExecute);
  actPrsCsMoveRoot = make("actPrsCsMoveRoot", "Переместить в корень", {}, nullptr, &TfrmPersCurs::actPrsCsMoveRootExecute);
}

void TfrmPersCurs::BuildControls() {
  auto* lay = new QVBoxLayout(this);
  auto* menuBar = new QMenuBar(this);
  QMenu* file = menuBar->addMenu(QStringLiteral("Файл"));
  file->addActions({actRefreshDS, actGetRecordCount});
  file->addSeparator();
  file->addAction(actFormClose);
  QMenu* help = menuBar->addMenu(QStringLiteral("Помощь"));
  help->addAction(QStringLiteral("Помощь"), this, [this] { AppHelpContext(HelpContext()); });
  lay->setMenuBar(menuBar);

  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("Пациент:"), this));
  lblPrsDescr = new QLabel(this);
  lblPrsDescr->setObjectName(QStringLiteral("lblPrsDescr"));
  top->addWidget(lblPrsDescr, 1);
  lay->addLayout(top);

  auto* split = new QSplitter(Qt::Vertical, this);
  lay->addWidget(split, 1);
  grBxPrsCs = new QGroupBox(QStringLiteral("Курс"), split);
  grBxPrsCs->setObjectName(QStringLiteral("grBxPrsCs"));
  auto* csLay = new QVBoxLayout(grBxPrsCs);
  auto* bar = new QToolBar(grBxPrsCs);
  auto* addBtn = new QToolButton(bar);
  addBtn->setObjectName(QStringLiteral("spBtnExtPrsCsIns"));
  // A plain click on the button adds a top-level course; the arrow opens the menu that also offers
  // the child course.
  addBtn->setDefaultAction(actPrsCsIns);
  auto* addMenu = new QMenu(addBtn);
  addMenu->addActions({actPrsCsIns, actPrsCsInsChild});
  addBtn->setMenu(addMenu);
  addBtn->setPopupMode(QToolButton::MenuButtonPopup);
  bar->addWidget(addBtn);
  bar->addActions({actPrsCsEdt, actPrsCsDel, actRefreshDS});
  auto* extBtn = new QToolButton(bar);
  extBtn->setObjectName(QStringLiteral("spBtnExtPrsCsAdd"));
  extBtn->setText(QStringLiteral("Дополнительно"));
  auto* extMenu = new QMenu(extBtn);
  extMenu->addActions({actPrsCsMove, actPrsCsMoveRoot});
  extMenu->addSeparator();
  extMenu->addActions({actPrsCsCopy, actPrsChild});
  extMenu->addSeparator();
  extMenu->addAction(actPrsEPMC);
  extMenu->addSeparator();
  extMenu->addAction(actPrsSlOnc);
  extBtn->setMenu(extMenu);
  extBtn->setPopupMode(QToolButton::InstantPopup);
  bar->addWidget(extBtn);
  chBxExpandAll = new QCheckBox(QStringLiteral("Раскрыть все"), bar);
  chBxExpandAll->setObjectName(QStringLiteral("chBxExpandAll"));
  bar->addWidget(chBxExpandAll);
  // clicked is emitted for the user's action and not for setChecked from code, so only the user's
  // click rereads the tree.
  connect(chBxExpandAll, &QCheckBox::clicked, this, [this] { RunClick([this] { actRefreshDSExecute(); }); });
  csLay->addWidget(bar);

  auto* row = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  dbgEhPrsCs = new TDBGridEh(grBxPrsCs);
  dbgEhPrsCs->setObjectName(QStringLiteral("dbgEhPrsCs"));
  dbgEhPrsCs->SetReadOnly(true);
  // The multiple selection serves the moves, which read it through SelectedIds. Editing, copying
  // and deleting work on the current row.
  dbgEhPrsCs->SetMultiSelect(true);
  dbgEhPrsCs->setContextMenuPolicy(Qt::ActionsContextMenu);
  dbgEhPrsCs->addActions({actPrsCsIns, actPrsCsInsChild, actPrsCsEdt, actPrsCsDel, actPrsCsMove, actPrsCsMoveRoot,
                          actPrsCsCopy, actPrsChild, actPrsEPMC, actPrsSlOnc});
  connect(dbgEhPrsCs, &QAbstractItemView::doubleClicked, this, [this] { dbgEhPrsCsDblClick(); });
  // Selected cells keep the grid's highlight, which the delegate paints over these colours.
  dbgEhPrsCs->OnGetCellParams = [this](TDBGridEh*, int r, TField*, TDBGridEh::TCellParams& p) {
    // r is the row being painted, not the current record, so the values are taken by row and field
    // index and the dataset's position stays untouched during painting.
    TClientDataSet* t = FDm->mtEhPrsCs();
    const QColor c = RowColor(t->RowValue(r, t->FieldByName(QStringLiteral("OSSIDHDITM_CLOSED"))->Index()),
                              t->RowValue(r, t->FieldByName(QStringLiteral("OSSIDHDITM_EDIT_CLOSED"))->Index()));
    // An invalid colour means the row has no special state and keeps the grid's own colours.
    if (!c.isValid()) return;
    p.Background = c;
    // The text colour is set along with the background so that it does not depend on the palette,
    // which may have light text.
    p.Text = Qt::black;
  };
  left->addWidget(dbgEhPrsCs, 1);
  auto* grDays = new QGroupBox(QStringLiteral("Дата пребывания"), grBxPrsCs);
  auto* daysLay = new QVBoxLayout(grDays);
  lvPrsCsDt = new QListWidget(grDays);
  lvPrsCsDt->setObjectName(QStringLiteral("lvPrsCsDt"));
  lvPrsCsDt->setFlow(QListView::LeftToRight);
  lvPrsCsDt->setWrapping(true);
  daysLay->addWidget(lvPrsCsDt);
  grDays->setMaximumHeight(90);
  left->addWidget(grDays);
  row->addLayout(left, 3);
  // The pages are added in showEvent, because their labels need the datasets of the module that
  // does not exist yet.
  pgCtrl = new QTabWidget(grBxPrsCs);
  pgCtrl->setObjectName(QStringLiteral("pgCtrl"));
  row->addWidget(pgCtrl, 2);
  csLay->addLayout(row, 1);

  grBxPrsCsOp = new QGroupBox(QStringLiteral("Операция"), split);
  grBxPrsCsOp->setObjectName(QStringLiteral("grBxPrsCsOp"));
  auto* opLay = new QVBoxLayout(grBxPrsCsOp);
  dbgEhPrsCsOp = new TDBGridEh(grBxPrsCsOp);
  dbgEhPrsCsOp->setObjectName(QStringLiteral("dbgEhPrsCsOp"));
  dbgEhPrsCsOp->SetReadOnly(true);
  opLay->addWidget(dbgEhPrsCsOp);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 1);

  StatusBar = new TStatusBar(this);
  // The panels are addressed by index; the record count goes to the last one, index 2.
  for (int w : {150, 150, 150}) StatusBar->AddPanel(w);
  lay->addWidget(StatusBar);
}

// Needs FDm, so it is called from the first showEvent and not from BuildControls. The labels all
// read the course query; the discharge diagnoses have a grid of their own, bound to its source
// after this returns.
QWidget* TfrmPersCurs::BuildDataTab() {
  auto* tab = new QWidget(pgCtrl);
  auto* form = new QFormLayout(tab);
  TDataSet* cs = FDm->IBqryPrsCs();
  // Puts a code and its name in one form row; the stretch of 1 gives the spare width to the name.
  auto pair = [tab, cs](const char* a, const char* b) {
    auto* h = new QHBoxLayout;
    h->addWidget(FieldLabel(tab, cs, a));
    h->addWidget(FieldLabel(tab, cs, b), 1);
    return h;
  };
  form->addRow(QStringLiteral("Ид курса:"), FieldLabel(tab, cs, "PRSCS_CD"));
  form->addRow(QStringLiteral("№ ист:"), FieldLabel(tab, cs, "PRSCS_HIST_NMB"));
  form->addRow(QStringLiteral("Мед перс:"), FieldLabel(tab, cs, "MDPRSSET_DESCR"));
  form->addRow(QStringLiteral("Услуга:"), FieldLabel(tab, cs, "C_USL_DESCR"));
  form->addRow(QStringLiteral("Вид оплаты:"), pair("TPP_CD", "TPP_NAME"));
  form->addRow(QStringLiteral("Особый случай:"), FieldLabel(tab, cs, "C_SPCOCCUR_SET_DESCR"));
  form->addRow(QStringLiteral("Подразд:"), pair("PODR_CD_JOIN", "PODR_NAME_JOIN"));
  const std::pair<const char*, const char*> rows[] = {
      {"Исход лечения:", "ISHDZAB_NAME"},   {"Цель госпитал:", "HSPGL_NAME"},
      {"Вид счета:", "C_OSSIDACCTP_NAME"},  {"Форма пом:", "C_MDHLPFRM_NAME"},
      {"Вид поступления:", "C_PRSCSINPTP_NAME"}, {"Рез обращ:", "RSLTOBR_NAME"},
      {"Услуга к/дня:", "C_USL_DESCR_DAY"}, {"Договор:", "C_CNTRCT_DESCR"}};
  for (const auto& [caption, field] : rows) form->addRow(QString::fromUtf8(caption), FieldLabel(tab, cs, field));
  dbgEhDgnsEnd = new TDBGridEh(tab);
  dbgEhDgnsEnd->setObjectName(QStringLiteral("dbgEhDgnsEnd"));
  dbgEhDgnsEnd->SetReadOnly(true);
  form->addRow(QStringLiteral("DS при выписке:"), dbgEhDgnsEnd);
  return tab;
}

// Like BuildDataTab it needs FDm. Its labels read the same course query, so one repaint after a
// change of course covers both pages.
QWidget* TfrmPersCurs::BuildMoveTab() {
  auto* tab = new QWidget(pgCtrl);
  auto* lay = new QVBoxLayout(tab);
  TDataSet* cs = FDm->IBqryPrsCs();
  auto* out = new QGroupBox(QStringLiteral("Куда переведен"), tab);
  auto* outForm = new QFormLayout(out);
  outForm->addRow(QStringLiteral("ЛПУ:"), FieldLabel(out, cs, "LPU_NAME_OUT"));
  auto* podr = new QHBoxLayout;
  podr->addWidget(FieldLabel(out, cs, "PODR_CD_JOIN_OUT"));
  podr->addWidget(FieldLabel(out, cs, "PODR_NAME_JOIN_OUT"), 1);
  outForm->addRow(QStringLiteral("Подразд:"), podr);
  lay->addWidget(out);
  auto* dir = new QGroupBox(QStringLiteral("Направление"), tab);
  auto* dirForm = new QFormLayout(dir);
  dirForm->addRow(QStringLiteral("Код напр:"), FieldLabel(dir, cs, "PRSDIR_CD"));
  dirForm->addRow(QStringLiteral("Дата:"), FieldLabel(dir, cs, "PRSDIR_DT"));
  dirForm->addRow(QStringLiteral("ЛПУ:"), FieldLabel(dir, cs, "LPU_NAME_DIR"));
  dbgEhDgnsBeg = new TDBGridEh(dir);
  dbgEhDgnsBeg->setObjectName(QStringLiteral("dbgEhDgnsBeg"));
  dbgEhDgnsBeg->SetReadOnly(true);
  dirForm->addRow(QStringLiteral("DS при поступле- нии:"), dbgEhDgnsBeg);
  lay->addWidget(dir, 1);
  return tab;
}

// The window takes the handed patient into its own object; a shown window
// handed another patient reads its header and courses again at once.
void TfrmPersCurs::SetPerson(TPerson* person) {
  // FPerson is read back from FPatient and not set to the argument, because the window works with
  // its own object. The module gets that same object, so both see the same patient.
  const bool changed = FPatient.Take(person);
  FPerson = FPatient.Person();
  if (FDm) FDm->SetPerson(FPerson);
  // A hidden window needs nothing here, since showEvent activates it. FActivating keeps a patient
  // handed over during an activation from starting a second one inside the first.
  if (changed && FDm && isVisible() && !FActivating) FormActivate();
}

void TfrmPersCurs::showEvent(QShowEvent* event) {
  // Done once, on the first show. The order matters: the module and its patient come first, then
  // the tabs that read its datasets, then the sources, and last the grids, which are given sources
  // that already have their data.
  if (!FDm) {
    FQry = new TDtMdQry(this, DtMdObj);
    FDm = new TDtMdPersCurs(this, DtMdObj);
    FDm->SetPerson(FPerson);
    setWindowTitle(QStringLiteral("Курс лечения (ЛПУ: %1, %2)").arg(gGlbVar->LpuCd, gGlbVar->LpuName));
    pgCtrl->addTab(BuildDataTab(), QStringLiteral("Данные"));
    pgCtrl->addTab(BuildMoveTab(), QStringLiteral("Движение"));
    dSrcPrsCsTree->SetDataSet(FDm->mtEhPrsCs());
    dSrcPrsCs->SetDataSet(FDm->IBqryPrsCs());
    dSrcPrsCsOp->SetDataSet(FDm->IBqryPrsCsOp());
    dSrcDgnsEnd->SetDataSet(FDm->IBqryPrsCsDgnsEnd());
    dSrcDgnsBeg->SetDataSet(FDm->IBqryPrsCsDgnsBeg());
    // Until the focus enters one of the group boxes the active source stands on the course query,
    // and the record count then counts courses.
    dSrcActive->SetDataSet(FDm->IBqryPrsCs());
    dSrcPrsCsTree->OnDataChange = [this](TDataSource*, TField*) { dSrcPrsCsTreeDataChange(); };
    dSrcPrsCs->OnDataChange = [this](TDataSource*, TField*) {
      // The labels of both pages are children of pgCtrl, so a label added to either page is
      // repainted without being registered anywhere.
      for (TDBTextExt* t : pgCtrl->findChildren<TDBTextExt*>()) t->update();
    };
    dbgEhPrsCs->SetDataSource(dSrcPrsCsTree);
    dbgEhPrsCsOp->SetDataSource(dSrcPrsCsOp);
    dbgEhDgnsEnd->SetDataSource(dSrcDgnsEnd);
    dbgEhDgnsBeg->SetDataSource(dSrcDgnsBeg);
  }
  TFormBase::showEvent(event);
  if (!FActivating) FormActivate();
}

bool TfrmPersCurs::event(QEvent* e) {
  // Editor notices are handled first and go no further; other events, the two activation events
  // included, still reach the base class.
  if (FEd.HandleEditorMsg(e, [this] { AfterSave(); })) return true;
  switch (int(e->type())) {
    case QEvent::WindowActivate:
      // Activation may come before the first show has made the module, or again while FormActivate
      // is running, for example when a message shown by it closes. Both cases are skipped.
      if (FDm && !FActivating) {
        FPatient.Reload(this);  // names the register corrected meanwhile
        FormActivate();
      }
      break;
    case QEvent::WindowDeactivate:
      FormDeactivate();
      break;
    default:
      break;
  }
  return TFormBase::event(e);
}

void TfrmPersCurs::FormActivate() {
  if (!FDm) return;
  // While this is set UpdateActions returns at once, so data changes during the reopening do not
  // recompute the actions for passing rows.
  FActivating = true;
  ShowPrsDescr();
  const QVariant remembered = FLastPrsCsId;
  // Reopens the tree on the course remembered by FormDeactivate; without a patient -1 is passed as
  // the patient's id.
  FDm->OpenPrsCsTree(remembered, gGlbVar->LpuId, FPerson ? FPerson->Id() : -1, chBxExpandAll->isChecked());
  dbgEhPrsCs->SyncDataSet();
  dbgEhPrsCsOp->SyncDataSet();
  dbgEhDgnsEnd->ShowOnlyFields(FDm->IBqryPrsCsDgnsEnd(), cDgnsColumns);
  dbgEhDgnsBeg->ShowOnlyFields(FDm->IBqryPrsCsDgnsBeg(), cDgnsColumns);
  dbgEhDgnsEnd->SyncDataSet();
  dbgEhDgnsBeg->SyncDataSet();
  dbgEhPrsCs->ShowOnlyFields(FDm->mtEhPrsCs(), {{"C_OSSIDHD_ID", "Год.мес"}, {"PRSCS_DT_BEG", "Дата нач"},
                                                {"PRSCS_DT_END", "Дата кон"}, {"PRSCS_NMB", "№"},
                                                {"PRSCS_DAY_CNT", "Кол дней"}, {"PRSCS_AGE", "Возр"},
                                                {"PRSCS_CLOSED", "Закр"}});
  dbgEhPrsCs->ApplyColumns();
  // Only the value 1 gives the SELECT image. Null and other values fall to SPACE, so an open
  // course shows that image and not a number.
  SetGridImageColumn(dbgEhPrsCs, QStringLiteral("PRSCS_CLOSED"), [](const QVariant& v) {
    return VarToIntDef(v, 0) == 1 ? QStringLiteral("SELECT") : QStringLiteral("SPACE");
  });
  dbgEhPrsCsOp->ShowOnlyFields(FDm->IBqryPrsCsOp(), {{"OPER_CD", "Код опер"}, {"USL_CD_JOIN", "Код усл"},
                                                     {"PRSCSOP_CNT", "Кол"}, {"PRSCSOP_DT_BEG", "Дата нач"},
                                                     {"PRSCSOP_DT_END", "Дата кон"}, {"OPER_NAME", "Наименование операции"},
                                                     {"USL_NAME_JOIN", "Наименование услуги"}});
  dbgEhPrsCsOp->ApplyColumns();
  // Called directly so that the day list matches the row the tree ended on. Its own UpdateActions
  // call does nothing yet, which is why UpdateActions is called again once FActivating is cleared.
  dSrcPrsCsTreeDataChange();
  StatusBarShowRecCount(StatusBar, 2, FDm->mtEhPrsCs());
  FActivating = false;
  UpdateActions();
  ActivateToolButton();
}

// With an empty tree the previously remembered course is kept and not overwritten with null.
void TfrmPersCurs::FormDeactivate() {
  if (!FDm || TreeEmpty()) return;
  FLastPrsCsId = TreeValue("PRSCS_CD");
}

// Gives null, not an error, when there is no module or the tree is closed or empty. Callers turn
// that into a number with VarToIntDef, so an empty tree gives course id -1.
QVariant TfrmPersCurs::TreeValue(const char* field) const {
  TClientDataSet* t = FDm ? FDm->mtEhPrsCs() : nullptr;
  if (!t || !t->Active() || t->IsEmpty()) return VarNull();
  return t->FieldByName(QLatin1String(field))->Value();
}

// The counterpart of TreeValue for the detail query of the current course, from which the editors
// get the patient, the kind of payment and the service group.
QVariant TfrmPersCurs::CourseValue(const char* field) const {
  TIBQuery* cs = FDm ? FDm->IBqryPrsCs() : nullptr;
  if (!cs || !cs->Active() || cs->IsEmpty()) return VarNull();
  return cs->FieldByName(QLatin1String(field))->Value();
}

// Also true before the module exists, so a false result means that FDm can be used.
bool TfrmPersCurs::TreeEmpty() const {
  TClientDataSet* t = FDm ? FDm->mtEhPrsCs() : nullptr;
  return !t || !t->Active() || t->IsEmpty();
}

QColor TfrmPersCurs::RowColor(const QVariant& closed, const QVariant& editClosed) {
  return OssidPrdRowColor(closed, editClosed);
}

void TfrmPersCurs::UpdateActions() {
  if (FActivating) return;
  const bool rows = !TreeEmpty();
  // A course with PRSCS_ID_PAR filled is a child. Such a course cannot get a child of its own
  // here, and it is the only kind that can be moved to the root.
  const bool hasParent = rows && !VarIsClear(TreeValue("PRSCS_ID_PAR"));
  // Editing and deleting also depend on the period of the course being editable; copying needs no
  // more than a current row.
  const bool editable = rows && IsOssidPrdEditable(FDm->mtEhPrsCs());
  actPrsCsInsChild->setEnabled(rows && !hasParent);
  actPrsCsEdt->setEnabled(editable);
  actPrsCsDel->setEnabled(editable);
  for (QAction* a : {actPrsCsCopy, actPrsEPMC, actPrsCsMove}) a->setEnabled(rows);
  // The dependants window, when the program carries it.
  actPrsChild->setEnabled(rows && FindFormClass(QStringLiteral("TfrmPersChild")));
  // The oncology-case window, when the program carries it.
  actPrsSlOnc->setEnabled(rows && FindFormClass(QStringLiteral("TfrmPrsSlOnc")));
  actPrsCsMoveRoot->setEnabled(hasParent);
}

void TfrmPersCurs::dSrcPrsCsTreeDataChange() {
  if (!FDm) return;
  // Cleared before the test, so an empty tree leaves no days of the previous course behind.
  lvPrsCsDt->clear();
  if (!TreeEmpty()) {
    TStringList days;
    // The two service group flags count as set only when they are 1; null becomes 0. They and the
    // date range of the course decide together with the date query which days are listed.
    FDm->FillPrsCsDayLst(days, VarToIntDef(TreeValue("USLGRP_FIRST_LAST_ONE_DAY"), 0) == 1,
                         VarToIntDef(TreeValue("USLGRP_PRSCS_DT_SEL"), 0) == 1, TreeValue("PRSCS_DT_BEG").toDate(),
                         TreeValue("PRSCS_DT_END").toDate(), FDm->IBqryPrsCsDt());
    for (int i = 0; i < days.Count(); ++i) lvPrsCsDt->addItem(days.Strings(i));
  }
  UpdateActions();
}

QStringList TfrmPersCurs::DayTexts() const {
  QStringList out;
  for (int i = 0; i < lvPrsCsDt->count(); ++i) out << lvPrsCsDt->item(i)->text();
  return out;
}

// dSrcActive marks the list the user is in; actGetRecordCountExecute compares its dataset to
// choose what to count.
void TfrmPersCurs::grBxPrsCsEnter() { dSrcActive->SetDataSet(FDm->mtEhPrsCs()); }
void TfrmPersCurs::grBxPrsCsOpEnter() { dSrcActive->SetDataSet(FDm->IBqryPrsCsOp()); }

// mode1 is used for kind 1 and mode2 for kind 2; a negative mode2 means that kind 2 lacks the
// operation. Adding a child passes 0 and -1: kind 1 opens in mode 0, kind 2 shows the message and
// stops. The test has to come before the cast, since quint8(-1) would become mode 255.
void TfrmPersCurs::OpenEditor(int prsId, int prsCsId, int parent, int tppCd, int uslGrpId, int mode1, int mode2) {
  const int kind = PrsCsFormTpId();
  if (kind != 1 && kind != 2) return;
  if (kind == 2 && mode2 < 0) {
    ShowInfoMsg(QStringLiteral("Вариант подчиненного курса разработан только для варианта ввода 'По виду оплаты'!"));
    return;
  }
  // The parameters outlive each call, so they are cleared first and nothing of the previous course
  // reaches this editor.
  FEd.Prm.Clear();
  FEd.Prm.PrsId = prsId;
  FEd.Prm.PrsCsId = prsCsId;
  FEd.Prm.PrsCsIdPar = parent;
  FEd.Prm.TppCd = tppCd;
  FEd.Prm.UslGrpId = std::int16_t(uslGrpId);
  FEd.Open(this, kind, quint8(kind == 1 ? mode1 : mode2));
}

void TfrmPersCurs::actPrsCsInsExecute() {
  if (!FPerson) return;
  const int grp = gPrivVar ? gPrivVar->PrsCsUslGrpIdInit : -1;
  // Course id -1 stands for a new course and parent -1 for the top level. An initial service group
  // of -1 is replaced with 1, while a set group such as 3 is passed as it is.
  OpenEditor(FPerson->Id(), -1, -1, gPrivVar ? gPrivVar->PrsCsTppCdInit : -1, grp == -1 ? 1 : grp, 0, 0);
}

void TfrmPersCurs::actPrsCsInsChildExecute() {
  // The enabled state is tested again because the method is public in use and holds the rule that
  // only a top-level course gets a child.
  if (!FPerson || !actPrsCsInsChild->isEnabled()) return;
  const int grp = gPrivVar ? gPrivVar->PrsCsUslGrpIdInit : -1;
  OpenEditor(FPerson->Id(), -1, VarToIntDef(TreeValue("PRSCS_CD"), -1), gPrivVar ? gPrivVar->PrsCsTppCdInit : -1,
             grp == -1 ? 1 : grp, 0, -1);
}

void TfrmPersCurs::actPrsCsEdtExecute() {
  if (!actPrsCsEdt->isEnabled()) return;
  // The ids of the course and its parent come from the tree row, the patient, payment and service
  // group from the detail query, so both have to stand on the same course.
  OpenEditor(VarToIntDef(CourseValue("PRS_CD"), -1), VarToIntDef(TreeValue("PRSCS_CD"), -1),
             VarToIntDef(TreeValue("PRSCS_ID_PAR"), -1), VarToIntDef(CourseValue("TPP_CD"), -1),
             VarToIntDef(CourseValue("USLGRP_ID"), -1), 4, 1);
}

void TfrmPersCurs::actPrsCsCopyExecute() {
  if (!actPrsCsCopy->isEnabled()) return;
  // The current course goes in as the source, but the parent is -1 even when the source is a
  // child.
  OpenEditor(VarToIntDef(CourseValue("PRS_CD"), -1), VarToIntDef(TreeValue("PRSCS_CD"), -1), -1,
             VarToIntDef(CourseValue("TPP_CD"), -1), VarToIntDef(CourseValue("USLGRP_ID"), -1), 2, 2);
}

void TfrmPersCurs::dbgEhPrsCsDblClick() {
  if (actPrsCsEdt->isEnabled()) actPrsCsEdtExecute();
}

// Requires FDm, which the callers check or imply by an enabled action. The day list and the
// actions are brought up to date explicitly after the tree is reread.
void TfrmPersCurs::Refresh() {
  FDm->RefreshPrsCsLst(chBxExpandAll->isChecked());
  dbgEhPrsCs->SyncDataSet();
  dSrcPrsCsTreeDataChange();
}

void TfrmPersCurs::ShowPrsDescr() { lblPrsDescr->setText(FPatient.DescrText(true)); }

void TfrmPersCurs::actRefreshDSExecute() {
  if (!FDm) return;
  // The patient is reread before the header is written, so the header shows the fresh names.
  FPatient.Reload(this);
  ShowPrsDescr();
  Refresh();
}

void TfrmPersCurs::AfterSave() {
  if (!FDm) return;
  // The day count is stored before the list is reread; in the other order the grid would show the
  // old count.
  FEd.UpdDayCnt();
  Refresh();
  // Puts the tree on the saved course, which may differ from the row that was current before. If
  // it is not found the position left by the refresh stays.
  if (FEd.Prm.PrsCsId > 0 && FDm->mtEhPrsCs()->Locate(QStringLiteral("PRSCS_CD"), FEd.Prm.PrsCsId))
    dbgEhPrsCs->SyncDataSet();
  if (TreeEmpty()) return;
  const int prsCsId = VarToIntDef(TreeValue("PRSCS_CD"), -1);
  TStringList onc;
  FDm->AppProcObj()->FillPrsCsOncDgnsLst(prsCsId, false, onc);
  // The reminder appears only when the course has oncology diagnoses and no case exists for it
  // yet; it does not hold back the save, which is already done.
  if (onc.Count() > 0 && !FDm->AppProcObj()->ExistsPrsSlOnc(VarNull(), VarNull(), prsCsId))
    ShowWarningMsg(QStringLiteral("Не забудьте создать случай ЗНО!"));
}

void TfrmPersCurs::actPrsCsDelExecute() {
  if (!actPrsCsDel->isEnabled()) return;
  const int id = VarToIntDef(TreeValue("PRSCS_CD"), -1);
  if (!AskOkCancel(QStringLiteral("Удалить запись с Курс: %1?").arg(id))) return;
  // The check's failure (a server refusal among them) says why.
  if (!FDm->CheckPrsCsHspSh(id)) return ShowErrorMsg(FDm->LastError());
  // Any dependent object stops the deletion: the list is shown read-only and the method returns
  // without touching the course.
  if (FDm->DependLst().Count() > 0) {
    std::unique_ptr<TfrmMemoEdit> dlg(TFormBase::Create<TfrmMemoEdit>(this));
    dlg->setWindowTitle(QStringLiteral("Список зависимых объектов"));
    QStringList lines;
    for (int i = 0; i < FDm->DependLst().Count(); ++i) lines << FDm->DependLst().Strings(i);
    dlg->SetMemoText(lines.join(QLatin1Char('\n')));
    dlg->memEdit->setReadOnly(true);
    dlg->exec();
    return;
  }
  // The list is reread only after a successful deletion.
  if (FDm->DelPrsCs(id)) Refresh();
}

// Adds the ids of the selected rows to ids and returns false, with a hint shown, when there are
// none. The current row alone does not count as a selection.
bool TfrmPersCurs::SelectedIds(TStringList& ids) {
  TClientDataSet* t = FDm->mtEhPrsCs();
  if (!TreeEmpty()) {
    const int idField = t->FieldByName(QStringLiteral("PRSCS_CD"))->Index();
    for (int row : dbgEhPrsCs->SelectedRows()) ids.Add(QString::number(t->RowValue(row, idField).toInt()));
  }
  if (ids.Count() == 0)
    ShowInfoMsg(QStringLiteral("Не выбраны записи для перемещения! Для выбора нажмите мышкой на колонку индикатора "
                               "записи. Для множественного выбора удерживайте клавишу [Ctrl]."));
  return ids.Count() > 0;
}

// Moves the selected courses under parent; null makes them top-level courses.
void TfrmPersCurs::MoveTo(const QVariant& parent) {
  TStringList ids;
  if (!SelectedIds(ids)) return;
  // The refusals (a cycle, a parent moved under a course) come from the module; nothing moves then.
  if (!FDm->SetPrsCsParent(ids, parent)) return;
  // The selection is kept as row numbers, which can mean other courses once the tree is reread, so
  // it is dropped before the refresh.
  dbgEhPrsCs->ClearSelection();
  Refresh();
}

void TfrmPersCurs::actPrsCsMoveExecute() {
  if (!actPrsCsMove->isEnabled()) return;
  TStringList ids;
  // The ids are collected before the picker opens: without a selection there is nothing to ask,
  // and the list no longer depends on the grid afterwards.
  if (!SelectedIds(ids)) return;
  TfrmRefTree picker(this);
  picker.setWindowTitle(QStringLiteral("Список курсов лечения пациента: %1").arg(FPerson ? FPerson->Id() : -1));
  picker.OnFillRoot = [this](TfrmRefTree* p, QTreeWidget* tree) { FDm->FillPrsCsTreeRoots(p, tree); };
  // Children are read through this callback node by node, while OnFillRoot supplies just the top
  // level.
  picker.OnFillNode = [this](TfrmRefTree* p, QTreeWidget* tree, QTreeWidgetItem* node) {
    FDm->ExpandPrsCsTreeNode(p, tree, node);
  };
  if (picker.exec() != QDialog::Accepted) return;
  if (!FDm->SetPrsCsParent(ids, picker.KeyValue)) return;
  dbgEhPrsCs->ClearSelection();
  Refresh();
}

void TfrmPersCurs::actPrsCsMoveRootExecute() {
  if (actPrsCsMoveRoot->isEnabled()) MoveTo(VarNull());
}

void TfrmPersCurs::actPrsEPMCExecute() { ShowInfoMsg(QStringLiteral("Извините, эта функция пока не реализована.")); }

// The oncology cases of the current course: no visit service, no case.
void TfrmPersCurs::actPrsSlOncExecute() {
  if (TreeEmpty() || !FPerson) return;
  ShowPrsSlOncForm(this, actPrsSlOnc->text(), FPerson->Id(), -1, -1, VarToIntDef(TreeValue("PRSCS_CD"), -1));
}

// The dependants of the course's patient, modally, the selected course proposed as birth course.
void TfrmPersCurs::actPrsChildExecute() {
  const TFormFacade::TFormClass* formClass = FindFormClass(QStringLiteral("TfrmPersChild"));
  if (!formClass || TreeEmpty() || !FPerson) return;
  // Declared before the window, so it is destroyed after it and the pointer given to SetDtMdPers
  // stays valid for the window's whole life.
  TDtMdPers pers(nullptr, DtMdObj);
  pers.SetAuxVar(TreeValue("PRSCS_CD"));
  pers.SetPrsCdPar(FPerson->Id());
  pers.Person->SetId(FPerson->Id());
  // A patient that cannot be loaded ends the action with an exception before any window is made.
  if (!pers.Person->LoadOnDate(gPrivVar ? gPrivVar->DtWork : QDate::currentDate()))
    throw Exception(pers.Person->LastError());
  std::unique_ptr<TFormBase> w(formClass->Make(nullptr));
  w->SetDtMdObj(DtMdObj);
  w->DoCreate();
  // The module is handed over through the interface, so this code needs no knowledge of the
  // concrete window class.
  if (auto* child = dynamic_cast<IPersChildForm*>(w.get())) child->SetDtMdPers(&pers);
  w->exec();
}

void TfrmPersCurs::actGetRecordCountExecute() {
  if (!FDm) return;
  QVariant n;
  {
    // The inner block ends the wait cursor as soon as the query is done.
    TWaitCursor wait;
    // The count is asked from the database and not taken from the grid, so courses in unexpanded
    // branches are counted too. On the operations list it covers the current course, otherwise the
    // whole patient.
    if (dSrcActive->DataSet() == FDm->IBqryPrsCsOp())
      n = QryGetValue(FQry->IBqryRead1(),
                      QStringLiteral("SELECT COUNT(*) FROM PERSCURSOPER WHERE PRSCS_ID = %1").arg(VarToIntDef(TreeValue("PRSCS_CD"), -1)), 0);
    else
      n = QryGetValue(FQry->IBqryRead1(),
                      QStringLiteral("SELECT COUNT(*) FROM PERSCURS WHERE PRS_CD = %1").arg(FPerson ? FPerson->Id() : -1), 0);
  }
  StatusBar->SetPanelText(2, QStringLiteral("Зап: %1").arg(VarToIntDef(n, 0)));
}

// Asks only when the service group of the current course works with selected dates and none are
// stored; an empty tree or another flag value closes without a question.
bool TfrmPersCurs::CanClose() {
  if (TreeEmpty() || VarToIntDef(TreeValue("USLGRP_PRSCS_DT_SEL"), 0) != 1) return true;
  if (!FDm->IBqryPrsCsDt()->IsEmpty()) return true;
  return AskYesNo(QStringLiteral("Даты посещений не сформированы. Выходить все равно?"));
}

void TfrmPersCurs::closeEvent(QCloseEvent* event) {
  // The window's own question comes first, so a user who stays does not lose the owned windows. A
  // refusal from either side leaves this window open.
  if (!CanClose() || !CloseOwnedForms(this)) {
    event->ignore();
    return;
  }
  lvPrsCsDt->clear();
  TFormBase::closeEvent(event);
  NotifyMainFormFree(TCloseAction::caFree, cPrsCursCode);
}
