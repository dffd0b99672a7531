/*
 * Drives one patient's window: a record list on top, and plan, disease and course lists of the
 * current record below, over one data module made on first use. SetPerson hands in the patient,
 * and activating the window calls actRefreshDSExecute, which reopens the list, binds the grids the
 * first time and returns to the earlier record. Row changes come back through the sources to
 * UpdateActions, whose enabled states the edit and delete handlers check. Editors work on separate
 * edit queries of the module, and after a saved change the list concerned is reopened.
 * EditPersDspRecord does not need this window.
 */
#include "PersDsp.h"

#include "AppProc.h"
#include "DBGridEh.h"
#include "DMObj.h"
#include "DMPersDsp.h"
#include "DTools2Msg.h"
#include "DTools2Text.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "DgnsEdt.h"
#include "EdtControls.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "PersDspEdt.h"
#include "PrsDspItmEdt.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// Reopens a detail list of the current record on the row with the key value.
void ReopenLocate(TDataSet* ds, const char* keyField, const QVariant& key) {
  // Closing first makes Open read the data again. A null key, as passed after a deletion, leaves
  // the list on the row where Open puts it.
  ds->Close();
  ds->Open();
  if (!VarIsClear(key)) ds->Locate(QLatin1String(keyField), key);
}

bool HasRows(TDataSet* ds) { return ds && ds->Active() && !ds->IsEmpty(); }

}  // namespace

TfrmPersDsp::TfrmPersDsp(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmPersDsp"));
  setWindowTitle(QStringLiteral("Диспансерный учет пациента"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags((windowFlags() | Qt::WindowMinimizeButtonHint) & ~Qt::WindowMaximizeButtonHint);
  BuildControls();
  resize(930, 574);
}

TfrmPersDsp::~TfrmPersDsp() {
  // The controls go before the window: no focus change reaches it any more.
  disconnect(FFocusConn);
  // A source is null if the grids were never bound. Detaching ends the link to the module's
  // datasets before the unique pointers destroy the sources.
  for (auto* src : {FItmSrc.get(), FDSSrc.get(), FCsSrc.get()})
    if (src) src->SetDataSet(nullptr);
}

TDtMdPersDsp* TfrmPersDsp::DtMdPersDsp() {
  if (!FDm) FDm = new TDtMdPersDsp(this, DtMdObj);
  return FDm;
}

// The window takes the handed patient into its own object; a shown window
// handed another patient reads its header and records again at once.
void TfrmPersDsp::SetPerson(TPerson* value) {
  // Take reports whether the patient differs. FPerson is fetched again in either case and passed
  // on if the module exists; otherwise it waits here until showEvent hands it over.
  const bool changed = FPatient.Take(value);
  FPerson = FPatient.Person();
  if (FDm) FDm->SetPerson(FPerson);
  if (changed && FDm && isVisible()) actRefreshDSExecute();
}

void TfrmPersDsp::BuildControls() {
  // Wires an existing action, such as those made by NewCursListGroup, to a member function run
  // through RunClick. The pointer is captured by value because the handler outlives BuildControls.
  const auto run = [this](QAction* a, void (TfrmPersDsp::*handler)()) {
    connect(a, &QAction::triggered, this, [this, handler] { RunClick([this, handler] { (this->*handler)(); }); });
  };
  actClose = NewWindowAction(this, QStringLiteral("Закрыть"), "actClose", QKeySequence(Qt::ALT | Qt::Key_X),
                             QStringLiteral("DOOROPEN"));
  connect(actClose, &QAction::triggered, this, &QDialog::close);
  actRefreshDS = NewWindowAction(this, QStringLiteral("Обновить набор данных"), "actRefreshDS",
                                 QKeySequence(Qt::CTRL | Qt::Key_R), QStringLiteral("REFRESH"));
  run(actRefreshDS, &TfrmPersDsp::actRefreshDSExecute);

  auto* lay = new QVBoxLayout(this);
  auto* menu = new QMenuBar(this);
  menu->addMenu(QStringLiteral("Файл"))->addAction(actClose);
  menu->addMenu(QStringLiteral("Помощь"));
  lay->setMenuBar(menu);
  auto* head = new QHBoxLayout();
  lblPersDescr = AddPersDescrLabel(this, head);
  lay->addLayout(head);

  grpPrsDsp = NewCursListGroup(this, QStringLiteral("Случай диспансерного учёта"), "grBxPrsDsp", "dbgEhPersDsp",
                               "actPrsDsp");
  grpPrsDsp.Ins->setToolTip(QStringLiteral("Поставить на ДУ"));
  grpPrsDsp.Edt->setToolTip(QStringLiteral("Закрыть случай ДУ"));
  grpPrsDsp.Del->setToolTip(QStringLiteral("Удалить случай ДУ"));
  // The refresh button leads the record group's tool row.
  if (auto* tools = grpPrsDsp.Box->layout()->itemAt(0)->layout()) {
    auto* b = new QToolButton(grpPrsDsp.Box);
    b->setDefaultAction(actRefreshDS);
    b->setFocusPolicy(Qt::NoFocus);
    // The cast is unchecked: it relies on NewCursListGroup placing a box layout as the first item
    // of the group's layout. Index 0 puts the button ahead of the group's own.
    static_cast<QBoxLayout*>(tools)->insertWidget(0, b);
  }
  auto* ds = new QHBoxLayout();
  ds->addWidget(new QLabel(QStringLiteral("Диагноз:"), grpPrsDsp.Box));
  dbTxtDSName = new QLabel(grpPrsDsp.Box);
  dbTxtDSName->setObjectName(QStringLiteral("dbTxtDSName"));
  ds->addWidget(dbTxtDSName, 1);
  static_cast<QBoxLayout*>(grpPrsDsp.Box->layout())->addLayout(ds);
  lay->addWidget(grpPrsDsp.Box, 3);

  grpPrsDspItm = NewCursListGroup(this, QStringLiteral("План ведения"), "grBxPrsDspItm", "dbgEhPrsDspItm", "actPrsDspItm");
  grpPrsDspDS = NewCursListGroup(this, QStringLiteral("Сопутствующее заболевание"), "grBxPrsDspDS", "dbgEhPrsDspDS",
                                 "actPrsDspDS");
  grBxPrsCs = new QGroupBox(QStringLiteral("Курс лечения"), this);
  grBxPrsCs->setObjectName(QStringLiteral("grBxPrsCs"));
  auto* csLay = new QVBoxLayout(grBxPrsCs);
  dbgEhPrsCs = new TDBGridEh(grBxPrsCs);
  dbgEhPrsCs->setObjectName(QStringLiteral("dbgEhPrsCs"));
  dbgEhPrsCs->SetReadOnly(true);
  csLay->addWidget(dbgEhPrsCs);
  auto* bottom = new QHBoxLayout();
  bottom->addWidget(grpPrsDspItm.Box, 2);
  bottom->addWidget(grpPrsDspDS.Box, 1);
  bottom->addWidget(grBxPrsCs, 2);
  lay->addLayout(bottom, 2);

  run(grpPrsDsp.Ins, &TfrmPersDsp::actPrsDspInsExecute);
  run(grpPrsDsp.Edt, &TfrmPersDsp::actPrsDspEdtExecute);
  run(grpPrsDsp.Del, &TfrmPersDsp::actPrsDspDelExecute);
  run(grpPrsDspItm.Ins, &TfrmPersDsp::actPrsDspItmInsExecute);
  run(grpPrsDspItm.Edt, &TfrmPersDsp::actPrsDspItmEdtExecute);
  run(grpPrsDspItm.Del, &TfrmPersDsp::actPrsDspItmDelExecute);
  run(grpPrsDspDS.Ins, &TfrmPersDsp::actPrsDspDSInsExecute);
  run(grpPrsDspDS.Edt, &TfrmPersDsp::actPrsDspDSEdtExecute);
  run(grpPrsDspDS.Del, &TfrmPersDsp::actPrsDspDSDelExecute);
  // The record group has the keys until another group takes the focus.
  GiveGroupShortCuts({&grpPrsDsp}, grpPrsDsp.Grid);
  // qApp reports focus changes of the whole application, so FocusChanged has to filter them. The
  // connection is kept for the destructor to cut.
  FFocusConn = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusChanged(now); });
  UpdateActions();
}

void TfrmPersDsp::FocusChanged(QWidget* now) {
  // now is null when the application loses the focus. Then, and for widgets outside this window,
  // the keys stay with the group that had them.
  if (!now || !isAncestorOf(now)) return;
  // The course box is tested too, although it has no actions. Focus on parts of the window outside
  // the four boxes changes nothing.
  for (QGroupBox* box : {grpPrsDsp.Box, grpPrsDspItm.Box, grpPrsDspDS.Box, grBxPrsCs})
    if (box->isAncestorOf(now)) return GiveGroupShortCuts({&grpPrsDsp, &grpPrsDspItm, &grpPrsDspDS}, now);
}

void TfrmPersDsp::BindGrids() {
  TDtMdPersDsp* dm = DtMdPersDsp();
  // The four grids are bound together, so the record grid's source tells for all of them. After
  // the first binding a refresh only syncs them with the reopened datasets.
  if (grpPrsDsp.Grid->DataSource() == dm->dSrcPersDsp()) {
    for (TDBGridEh* g : {grpPrsDsp.Grid, grpPrsDspItm.Grid, grpPrsDspDS.Grid, dbgEhPrsCs}) g->SyncDataSet();
    return;
  }
  const auto q = [](const char* s) { return QString::fromUtf8(s); };
  grpPrsDsp.Grid->BindColumns(dm->dSrcPersDsp(), {{q("DSUN_CD"), q("DS")},
                                                  {q("PRSDSP_DT_BEG"), q("Дата нач")},
                                                  {q("PRSDSP_DT_END"), q("Дата кон")},
                                                  {q("C_DOCT_DESCR"), q("Врач")},
                                                  {q("C_MDSPC_DESCR"), q("Специализация")},
                                                  {q("C_UCH_DESCR"), q("Участок")},
                                                  {q("C_DSPCS_DESCR"), q("Причина снятия с ДУ")},
                                                  {q("GRPZD_ID_BEG"), q("Грп здор нач")},
                                                  {q("GRPZD_ID_END"), q("Грп здор кон")},
                                                  {q("PRSDSP_HT_REQ"), q("Треб ВМП")},
                                                  {q("PRSDSP_HT_EXISTS"), q("Получ ВМП")}});
  for (const char* f : {"PRSDSP_HT_REQ", "PRSDSP_HT_EXISTS"})
    SetGridImageColumn(grpPrsDsp.Grid, QLatin1String(f), [](const QVariant& v) {
      // A value of 1 gives the SELECT image; 0, and null through the default 0, give SPACE.
      return VarToIntDef(v, 0) == 1 ? QStringLiteral("SELECT") : QStringLiteral("SPACE");
    });
  const auto detail = [](std::unique_ptr<TDataSource>& src, TDBGridEh* grid, TDataSet* ds,
                          const std::vector<std::pair<QString, QString>>& cols) {
    // The new source is stored in the member passed by reference, so that it lives on after this
    // call while the grid uses it.
    src = std::make_unique<TDataSource>(ds);
    grid->BindColumns(src.get(), cols);
  };
  detail(FItmSrc, grpPrsDspItm.Grid, dm->IBqryPrsDspItm(),
                            {{q("PRSDSPITM_DT_PLAN"), q("Дата план")},
                             {q("PRSDSPITM_DT_FACT"), q("Дата факт")},
                             {q("PRSDSPITM_DESCR"), q("Описание")}});
  detail(FDSSrc, grpPrsDspDS.Grid, dm->IBqryPrsDspDS(), {{q("C_DS_DESCR"), q("DS, вид")}});
  detail(FCsSrc, dbgEhPrsCs, dm->IBqryPrsCs(),
         {{q("PRSCS_HIST_NMB"), q("№ истории")},
          {q("PRSCS_DT_BEG"), q("Дата нач")},
          {q("PRSCS_DT_END"), q("Дата кон")},
          {q("DSUN_CD_OUT"), q("DS")}});
  // Moving in records, plan or diseases can change which actions apply. Courses have no actions,
  // so FCsSrc gets no hook.
  const auto update = [this](TDataSource*, TField*) { UpdateActions(); };
  dm->dSrcPersDsp()->OnDataChange = update;
  FItmSrc->OnDataChange = update;
  FDSSrc->OnDataChange = update;
}

void TfrmPersDsp::UpdateActions() {
  // FDm is read directly and not through DtMdPersDsp, so a state update does not create the
  // module. If records is true, FDm exists, which makes its use further down valid.
  TDataSet* lst = FDm ? FDm->IBqryPersDsp() : nullptr;
  const bool records = HasRows(lst);
  grpPrsDsp.Ins->setEnabled(true);
  EnableRowActions(grpPrsDsp, lst);
  grpPrsDspItm.Ins->setEnabled(records);
  EnableRowActions(grpPrsDspItm, records ? FDm->IBqryPrsDspItm() : nullptr);
  grpPrsDspDS.Ins->setEnabled(records);
  EnableRowActions(grpPrsDspDS, records ? FDm->IBqryPrsDspDS() : nullptr);
  dbTxtDSName->setText(records ? lst->FieldByName(QStringLiteral("DS_NAME_JOIN"))->AsString() : QString());
}

void TfrmPersDsp::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  if (event->spontaneous()) return;
  GiveGroupShortCuts({&grpPrsDsp, &grpPrsDspItm, &grpPrsDspDS}, grpPrsDsp.Grid);
  DtMdPersDsp()->SetPerson(FPerson);
  // Shown before it was ever active (as offscreen), the window reads its records now.
  if (!FDm->IBqryPersDsp()->Active()) actRefreshDSExecute();
}

bool TfrmPersDsp::event(QEvent* e) {
  const bool done = TFormBase::event(e);
  if (e->type() == QEvent::WindowActivate) {
    ActivateToolButton();
    // Also runs when a modal editor closes and this window becomes active again; the refresh
    // returns to the current record, so the user's place is kept.
    actRefreshDSExecute();
  }
  return done;
}

void TfrmPersDsp::actRefreshDSExecute() {
  // Without a patient there is nothing to read. Reload below has to precede the header text, so
  // that the text shows the reread names.
  if (!FPerson) return;
  FPatient.Reload(this);  // names the register corrected meanwhile
  QString descr;
  FPerson->GetDescrText(false, descr);
  lblPersDescr->setText(descr);
  TDtMdPersDsp* dm = DtMdPersDsp();
  // Taken before OpenPrsDspLst rereads the list. With PRSDSP_ID 15 current, Locate goes back to 15
  // afterwards; an empty or closed list gives null and no search is made.
  const QVariant id = HasRows(dm->IBqryPersDsp()) ? dm->IBqryPersDsp()->FieldValue(QStringLiteral("PRSDSP_ID")) : VarNull();
  if (dm->OpenPrsDspLst(FPerson->Id())) {
    BindGrids();
    if (!VarIsClear(id)) dm->IBqryPersDsp()->Locate(QStringLiteral("PRSDSP_ID"), id);
  }
  UpdateActions();
}

void TfrmPersDsp::closeEvent(QCloseEvent* event) {
  TFormBase::closeEvent(event);
  if (!event->isAccepted()) return;
  if (FDm) FDm->IBqryPersDsp()->Close();
  NotifyMainFormFree(TCloseAction::caFree, 2);
}

// ---- records --------------------------------------------------------------

bool EditPersDspRecord(TDtMdObj* dtMdObj, TDtMdPersDsp* dm, int prsDspId, int mode, QVariant& id) {
  if (!dm->OpenPrsDspEdt(prsDspId, -1, mode)) return false;
  std::unique_ptr<TfrmPersDspEdt> dlg(TFormBase::CreateObj<TfrmPersDspEdt>(nullptr, dtMdObj));
  dlg->SetDtMdPersDsp(dm);
  const bool ok = dlg->ShowModal() == QDialog::Accepted;
  // The dialog works on the module, so it is destroyed before the edit query is cancelled or
  // closed.
  dlg.reset();
  if (!ok) CancelEditOrUpdates(dm->IBqryPersDspEdt());
  // Has to be read before ClosePrsDspEdt. For a new record this is where the caller learns the id.
  // It is also assigned after a cancel, so callers must go by the result.
  id = dm->IBqryPersDspEdt()->FieldValue(QStringLiteral("PRSDSP_ID"));
  dm->ClosePrsDspEdt();
  return ok;
}

void TfrmPersDsp::RunRecordEditor(int prsDspId, int mode) {
  QVariant id;
  if (!EditPersDspRecord(DtMdObj, DtMdPersDsp(), prsDspId, mode, id)) return;
  // The refresh returns to the record that was current before; the Locate after it moves on to the
  // one just saved, which matters for a new record.
  actRefreshDSExecute();
  if (!VarIsClear(id)) FDm->IBqryPersDsp()->Locate(QStringLiteral("PRSDSP_ID"), id);
}

// A new record has no id yet, so -1 is passed with mode 0.
void TfrmPersDsp::actPrsDspInsExecute() { RunRecordEditor(-1, 0); }

void TfrmPersDsp::actPrsDspEdtExecute() {
  // Checks the action, as the method is public and can be called without it. The enabled state
  // stands for a current row to read the id from.
  if (!grpPrsDsp.Edt->isEnabled()) return;
  RunRecordEditor(FDm->IBqryPersDsp()->FieldByName(QStringLiteral("PRSDSP_ID"))->AsInteger(), 1);
}

void TfrmPersDsp::actPrsDspDelExecute() {
  if (!grpPrsDsp.Del->isEnabled()) return;
  TDataSet* lst = FDm->IBqryPersDsp();
  if (!AskOkCancel(QStringLiteral("Удалить запись с DS: %1 и ДатаНач: %2?")
                       .arg(DgnsCdDotted(lst->FieldByName(QStringLiteral("DSUN_CD"))->AsString()),
                            lst->FieldByName(QStringLiteral("PRSDSP_DT_BEG"))->AsString())))
    return;
  QString err;
  const bool ok = FDm->DelPrsDsp(lst->FieldByName(QStringLiteral("PRSDSP_ID"))->AsInteger(), err);
  // Carries the text filled in by DelPrsDsp. After a failed deletion the list is not reread.
  if (!ok) throw Exception(err);
  actRefreshDSExecute();
}

// ---- plan items and accompanying diseases ---------------------------------

void TfrmPersDsp::RunItemEditor(int mode) {
  TDtMdPersDsp* dm = DtMdPersDsp();
  if (!dm->OpenPrsDspItmEdt(mode)) return;
  TIBQuery* edt = dm->IBqryPrsDspItmEdt();
  std::unique_ptr<TfrmPrsDspItmEdt> dlg(TFormBase::CreateObj<TfrmPrsDspItmEdt>(nullptr, DtMdObj));
  dlg->SetDtMdPersDsp(dm);
  // Nothing is written here after acceptance: the list is just reopened on the planned date taken
  // from the edit query, which therefore has to stay open until then. Any other result drops the
  // pending edit.
  if (dlg->ShowModal() == QDialog::Accepted)
    ReopenLocate(dm->IBqryPrsDspItm(), "PRSDSPITM_DT_PLAN", edt->FieldValue(QStringLiteral("PRSDSPITM_DT_PLAN")));
  else
    CancelEditOrUpdates(edt);
  dlg.reset();
  edt->Close();
  UpdateActions();
}

void TfrmPersDsp::RunDiseaseEditor(int mode) {
  TDtMdPersDsp* dm = DtMdPersDsp();
  if (!dm->OpenPrsDspDSEdt(mode)) return;
  TIBQuery* edt = dm->IBqryPrsDspDSEdt();
  std::unique_ptr<TfrmDgnsEdt> dlg(TFormBase::Create<TfrmDgnsEdt>(nullptr));
  dlg->SetLookupDt(Today());
  dlg->SetDSChEnabled(false);
  dlg->dSrcDgns->SetDataSet(edt);
  // Unlike in RunItemEditor, the write happens here. It runs only on acceptance, and a failed
  // write takes the same path as a cancel: the edit is dropped and the list is not reopened.
  const bool ok = dlg->exec() == QDialog::Accepted && PostAndApplyUpdates(dm->DtMdObj()->IBTrWrite(), edt);
  if (ok) ReopenLocate(dm->IBqryPrsDspDS(), "DSUN_CD", edt->FieldValue(QStringLiteral("DSUN_CD")));
  else CancelEditOrUpdates(edt);
  dlg.reset();
  edt->Close();
  UpdateActions();
}

void TfrmPersDsp::actPrsDspItmInsExecute() {
  // Mode 0 adds and mode 1 edits. An item belongs to the current record, so UpdateActions enables
  // adding only when there is one.
  if (grpPrsDspItm.Ins->isEnabled()) RunItemEditor(0);
}

void TfrmPersDsp::actPrsDspItmEdtExecute() {
  if (grpPrsDspItm.Edt->isEnabled()) RunItemEditor(1);
}

void TfrmPersDsp::actPrsDspDSInsExecute() {
  if (grpPrsDspDS.Ins->isEnabled()) RunDiseaseEditor(0);
}

void TfrmPersDsp::actPrsDspDSEdtExecute() {
  if (grpPrsDspDS.Edt->isEnabled()) RunDiseaseEditor(1);
}

void TfrmPersDsp::actPrsDspItmDelExecute() {
  if (!grpPrsDspItm.Del->isEnabled()) return;
  TDataSet* itm = FDm->IBqryPrsDspItm();
  if (!AskOkCancel(QStringLiteral("Удалить запись с Дата план: %1?")
                       .arg(itm->FieldByName(QStringLiteral("PRSDSPITM_DT_PLAN"))->AsString())))
    return;
  if (!FDm->OpenPrsDspItmEdt(4)) return;
  TIBQuery* edt = FDm->IBqryPrsDspItmEdt();
  edt->Cancel();
  edt->Delete();  // written at once by the module
  edt->Close();
  // The deleted row cannot be found again, hence the null key.
  ReopenLocate(itm, "PRSDSPITM_DT_PLAN", VarNull());
  UpdateActions();
}

void TfrmPersDsp::actPrsDspDSDelExecute() {
  if (!grpPrsDspDS.Del->isEnabled()) return;
  TDataSet* ds = FDm->IBqryPrsDspDS();
  if (!AskOkCancel(QStringLiteral("Удалить запись с DS: %1?")
                       .arg(DgnsCdDotted(ds->FieldByName(QStringLiteral("DSUN_CD"))->AsString()))))
    return;
  if (!FDm->OpenPrsDspDSEdt(4)) return;
  TIBQuery* edt = FDm->IBqryPrsDspDSEdt();
  edt->Cancel();
  edt->Delete();  // written at once by the module
  edt->Close();
  ReopenLocate(ds, "DSUN_CD", VarNull());
  UpdateActions();
}
