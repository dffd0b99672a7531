/*
 * Lists the records whose transfer date falls within a period and lets the user edit, delete and
 * report on them. The period travels one way: the dialog writes it to gPrivVar, TakePeriod copies
 * it into the data module, and Reopen runs the query with the module's dates, so a new period
 * shows only after both have run in that order. The query belongs to the data module, which the
 * window creates on first use, and reaches the grid through dSrc. Data changes reported by dSrc
 * lead back to UpdateActions, which enables the row actions by CurrentId.
 */
#include "BloodTstDataLst.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProcList.h"
#include "BloodTstData.h"
#include "BrindleProc.h"
#include "DataSet.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DllProc.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "FormActions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "PlugInLaunch.h"
#include "RepPrm.h"
#include "UnGlbVar.h"
#include "UnPerson.h"
#include "VarUtils.h"
#include "ZephrinProc.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

constexpr std::uint8_t cPeriodFrame = 9;
// The dialog result taken as OK; with any other result the stored period stays as it was.
constexpr int cModalOk = 1;

// The name and sex come from GET_PERSHIST for the transfer date, not from the patient's present
// data. The outer joins keep a record that has no history row or no LPU, while the inner join
// drops one without a PERSON row. BETWEEN takes in both end dates, and a record with a null
// transfer date is never listed. DISTINCT merges only rows equal in every column, so two differing
// history rows for one date would list the record twice.
const char* const cLstSql =
    "SELECT DISTINCT BldTD.BLDTD_ID, BldTD.PRS_ID, GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, "
    "GetPrsHist.PRS_PATRONYMIC, Prs.PRS_DT_BITH, GetPrsHist.PRS_SEX, BldTD.BLDTD_DT_INP, BldTD.LPU_ID_INP, "
    "BldTD.BLDTD_DT_OUT, BldTD.LPU_NAME_INP_OLD, BldTD.BLDTD_REC_NMB, LInp.RGN_CD, LInp.LPU_CD, LInp.LPU_NAME "
    "FROM BLOODTSTDATA BldTD INNER JOIN PERSON Prs ON (Prs.PRS_CD = BldTD.PRS_ID) "
    "LEFT OUTER JOIN GET_PERSHIST(BldTD.PRS_ID, BldTD.BLDTD_DT_INP) GetPrsHist ON (GetPrsHist.PRS_ID_OUT = BldTD.PRS_ID) "
    "LEFT OUTER JOIN LPU LInp ON (LInp.LPU_ID = BldTD.LPU_ID_INP) "
    "WHERE (BldTD.BLDTD_DT_INP BETWEEN :DT_BEG AND :DT_END) "
    "ORDER BY BldTD.BLDTD_DT_INP, BldTD.BLDTD_REC_NMB, GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME";

}  // namespace

// Both ends of the period start as today, so the query has valid dates even before TakePeriod sets
// them.
TDtMdBloodTstDataLst::TDtMdBloodTstDataLst(QObject* owner, TDtMdObj* dtMdObj)
    : QObject(owner), DtMdObj(dtMdObj), FDtBeg(Today()), FDtEnd(Today()) {
  IBQryBloodTstDataLst = new TIBQuery(this);
  IBQryBloodTstDataLst->SetName(QStringLiteral("IBQryBloodTstDataLst"));
  IBQryBloodTstDataLst->SetSQL(QLatin1String(cLstSql));
  // These two fields are not in the SELECT; OnCalcFields fills them for each row. Their sizes
  // limit the text, so a change of 160 here must be matched by the left(160) below.
  IBQryBloodTstDataLst->AddField(QStringLiteral("C_PRS_DESCR"), ftString, 160, fkCalculated);
  IBQryBloodTstDataLst->AddField(QStringLiteral("C_LPU_DESCR"), ftString, 248, fkCalculated);
  IBQryBloodTstDataLst->OnCalcFields = [](TDataSet* ds) {
    const auto s = [ds](const char* f) { return ds->FieldByName(QLatin1String(f))->AsString(); };
    // A record with PRS_ID 12 gives "12, surname name patronymic, sex, birth date". The five texts
    // go in through one call of arg, which replaces in a single pass, so a "%3" inside a name
    // stays plain text. Text beyond 160 characters is cut to fit the field.
    ds->FieldByName("C_PRS_DESCR")
        ->SetAsString(ds->FieldByName("PRS_ID")->IsNull()
                          ? QString()
                          : QStringLiteral("%1, %2 %3 %4, %5, %6")
                                .arg(ds->FieldByName("PRS_ID")->AsInteger())
                                .arg(s("PRS_SURNAME"), s("PRS_NAME"), s("PRS_PATRONYMIC"), s("PRS_SEX"),
                                     DateToStr(ds->FieldByName("PRS_DT_BITH")->AsDate()))
                                .left(160));
    // A record not linked to the LPU table shows the name stored as text in the record itself; a
    // linked one is described from the joined LPU columns.
    if (ds->FieldByName("LPU_ID_INP")->IsNull()) ds->FieldByName("C_LPU_DESCR")->SetAsString(s("LPU_NAME_INP_OLD"));
    else SetLpuDescrField(ds, ds->FieldValue("RGN_CD"), ds->FieldValue("LPU_CD"), ds->FieldValue("LPU_NAME"));
  };
  Qry = new TDtMdQry(this, dtMdObj);
  // These calls receive only this object, not the query, so they come after the query has been
  // created. The list reads in the shared read transaction.
  DtMdSetDatabase(this, dtMdObj->Database());
  DtMdSetTransaction(this, dtMdObj->IBTrRead());
}

TDtMdBloodTstDataLst::~TDtMdBloodTstDataLst() { IBQryBloodTstDataLst->Close(); }

// Closes the query first, so that the dates are bound to a closed query and the next Open reads
// the period anew. An exception becomes false with its text in ErrMsg, and after a failed Open the
// earlier rows are no longer there.
bool TDtMdBloodTstDataLst::OpenBloodTstDataLst() {
  FErrMsg.clear();
  try {
    IBQryBloodTstDataLst->Close();
    IBQryBloodTstDataLst->ParamByName(QStringLiteral("DT_BEG")).SetAsDate(FDtBeg);
    IBQryBloodTstDataLst->ParamByName(QStringLiteral("DT_END")).SetAsDate(FDtEnd);
    IBQryBloodTstDataLst->Open();
    return true;
  } catch (const std::exception& e) {
    FErrMsg = ExceptionMessage(e);
    return false;
  }
}

TfrmBloodTstDataLst::TfrmBloodTstDataLst(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmBloodTstDataLst"));
  setWindowTitle(QStringLiteral("Журнал положительных результатов"));
  dSrc = new TDataSource();
  dSrc->AutoEdit = false;
  // The handler uses actEdt and actDel, which BuildControls creates; the dataset is attached only
  // in showEvent, when both exist.
  dSrc->OnDataChange = [this](TDataSource*, TField*) { UpdateActions(); };
  BuildControls();
  resize(930, 574);
  setMinimumSize(930, 574);
}

// The source has no owner and is deleted by hand. It is detached first because the query lives in
// FDm, a child object that outlasts this destructor body.
TfrmBloodTstDataLst::~TfrmBloodTstDataLst() {
  dSrc->SetDataSet(nullptr);
  delete dSrc;
}

// Creates the module on the first call, as a child of the window. Code that uses FDm directly
// relies on this having been called before, as TakePeriod and RunReport do in their first steps.
TDtMdBloodTstDataLst* TfrmBloodTstDataLst::DtMdBloodTstDataLst() {
  if (!FDm) FDm = new TDtMdBloodTstDataLst(this, DtMdObj);
  return FDm;
}

void TfrmBloodTstDataLst::BuildControls() {
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  actEdt = NewRunAction(this, QStringLiteral("Изменить"), "actEdt", QKeySequence(Qt::Key_F9), "DATASETEDIT", [this] { actEdtExecute(); });
  actEdt->setToolTip(QStringLiteral("Изменить текущую запись"));
  actDel = NewRunAction(this, QStringLiteral("Удалить"), "actDel", QKeySequence(Qt::CTRL | Qt::Key_Delete), "DATASETDELETE",
                  [this] { actDelExecute(); });
  actDel->setToolTip(QStringLiteral("Удалить текущую запись"));
  actRefresh = NewRunAction(this, QStringLiteral("Обновить набор данных"), "actRefresh", QKeySequence(Qt::CTRL | Qt::Key_R), "REFRESH",
                      [this] { actRefreshExecute(); });
  actOptions = NewRunAction(this, QStringLiteral("Параметры"), "actOptions", {}, "OPTIONS", [this] { actOptionsExecute(); });
  actRecordCount = NewRunAction(this, QStringLiteral("Количество записей"), "actRecordCount", QKeySequence(Qt::ALT | Qt::Key_C), nullptr,
                          [this] { StatusBarShowRecCount(StatusBar, 2, dSrc->DataSet()); });
  actFormClose = NewWindowAction(this, QStringLiteral("Закрыть"), "actFormClose", QKeySequence(Qt::ALT | Qt::Key_X), "DOOROPEN");
  connect(actFormClose, &QAction::triggered, this, [this] { close(); });
  actRepStateCnt = NewRunAction(this, QStringLiteral("Количество положительных результатов по состоянию"), "actRepStateCnt", {}, nullptr,
                          [this] { RunReport(178); });
  actRepLpuCnt = NewRunAction(this, QStringLiteral("Количество положительных результатов по ЛПУ"), "actRepLpuCnt", {}, nullptr,
                        [this] { RunReport(179); });
  actRepStateLst = NewRunAction(this, QStringLiteral("Список положительных результатов по состоянию"), "actRepStateLst", {}, nullptr,
                          [this] { RunReport(180); });
  actRepLpuLst = NewRunAction(this, QStringLiteral("Список положительных результатов по ЛПУ"), "actRepLpuLst", {}, nullptr,
                        [this] { RunReport(181); });

  MainMenu = new QMenuBar(this);
  QMenu* file = MainMenu->addMenu(QStringLiteral("Файл"));
  file->addAction(actRefresh);
  file->addAction(actRecordCount);
  file->addAction(actOptions);
  file->addSeparator();
  file->addAction(actFormClose);
  mnReport = MainMenu->addMenu(QStringLiteral("Отчет"));
  for (QAction* a : {actRepStateCnt, actRepLpuCnt, actRepStateLst, actRepLpuLst}) mnReport->addAction(a);
  MainMenu->addMenu(QStringLiteral("Помощь"));
  lay->setMenuBar(MainMenu);

  grBxBloodTstDataLst = new QGroupBox(QStringLiteral("Список положительных результатов за период:"), this);
  grBxBloodTstDataLst->setObjectName(QStringLiteral("grBxBloodTstDataLst"));
  auto* box = new QVBoxLayout(grBxBloodTstDataLst);
  ToolBar = new QToolBar(grBxBloodTstDataLst);
  ToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  DBNavigator = new TDBNavigatorExt(grBxBloodTstDataLst);
  DBNavigator->ShowMoveButtonsOnly(dSrc);
  ToolBar->addAction(actEdt);
  ToolBar->addAction(actDel);
  ToolBar->addSeparator();
  ToolBar->addWidget(DBNavigator);
  ToolBar->addAction(actRefresh);
  ToolBar->addSeparator();
  ToolBar->addAction(actOptions);
  box->addWidget(ToolBar);
  dbgEhBloodTstDataLst = new TDBGridEh(grBxBloodTstDataLst);
  dbgEhBloodTstDataLst->setObjectName(QStringLiteral("dbgEhBloodTstDataLst"));
  dbgEhBloodTstDataLst->SetReadOnly(true);
  dbgEhBloodTstDataLst->setSelectionBehavior(QAbstractItemView::SelectRows);
  // The double click goes through the action rather than straight to actEdtExecute: a disabled
  // action ignores trigger, so an empty list opens no editor.
  connect(dbgEhBloodTstDataLst, &QAbstractItemView::doubleClicked, actEdt, &QAction::trigger);
  box->addWidget(dbgEhBloodTstDataLst, 1);
  lay->addWidget(grBxBloodTstDataLst, 1);
  StatusBar = new TStatusBar(this);
  for (int w : {600, 100, 100}) StatusBar->AddPanel(w);
  StatusBarSetText(StatusBar, 0, QString());
  StatusBarSetText(StatusBar, 1, QStringLiteral("Просмотр"));
  lay->addWidget(StatusBar);
  // No dataset is attached yet, so this leaves editing and deleting disabled until rows arrive.
  UpdateActions();
}

// Changes the module's dates and the title but not the rows; the caller has to reopen the query
// afterwards.
void TfrmBloodTstDataLst::TakePeriod() {
  DtMdBloodTstDataLst()->SetDtBeg(gPrivVar->BloodTstDataDtBeg);
  FDm->SetDtEnd(gPrivVar->BloodTstDataDtEnd);
  grBxBloodTstDataLst->setTitle(QStringLiteral("Список положительных результатов за период: %1 - %2")
                                    .arg(DateToStr(FDm->DtBeg()), DateToStr(FDm->DtEnd())));
}

// Runs at every show, so the period is taken again and the list reread each time. TakePeriod has
// to come first, as it creates the FDm used on the next line.
void TfrmBloodTstDataLst::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  TakePeriod();
  dSrc->SetDataSet(FDm->IBQryBloodTstDataLst);
  dbgEhBloodTstDataLst->SetDataSource(dSrc);
  Reopen(-1);
}

// The base class handles the event first and its answer is returned, so the activation step adds
// to the normal handling without replacing it.
bool TfrmBloodTstDataLst::event(QEvent* e) {
  const bool done = TFormBase::event(e);
  if (e->type() == QEvent::WindowActivate) ActivateToolButton();
  return done;
}

// Returns -1 when there is no dataset, it is closed or it has no rows; callers use -1 as "no
// record".
int TfrmBloodTstDataLst::CurrentId() const {
  TDataSet* ds = dSrc->DataSet();
  return ds && ds->Active() && !ds->IsEmpty() ? ds->FieldByName("BLDTD_ID")->AsInteger() : -1;
}

// Rereads the list and goes back to the given record; -1 skips the search. The result of Locate is
// not used, so a record that has left the period, for example after its transfer date was edited,
// causes no message.
void TfrmBloodTstDataLst::Reopen(int bldtdId) {
  TDtMdBloodTstDataLst* dm = DtMdBloodTstDataLst();
  if (!dm->OpenBloodTstDataLst()) {
    ShowErrorMsg(dm->ErrMsg());
  } else {
    dbgEhBloodTstDataLst->ShowOnlyFields(dm->IBQryBloodTstDataLst, {{"BLDTD_DT_INP", "Дата передачи"},
                                                                    {"BLDTD_REC_NMB", "№ записи"},
                                                                    {"C_PRS_DESCR", "Пациент"},
                                                                    {"C_LPU_DESCR", "ЛПУ обнаружения"},
                                                                    {"BLDTD_DT_OUT", "Дата явки"}});
    if (bldtdId != -1) dm->IBQryBloodTstDataLst->Locate(QStringLiteral("BLDTD_ID"), bldtdId);
    StatusBarShowRecCount(StatusBar, 2, dm->IBQryBloodTstDataLst);
  }
  // Done after a failed open too, so that the grid and the actions follow the query, which is then
  // closed.
  dbgEhBloodTstDataLst->SyncDataSet();
  UpdateActions();
}

void TfrmBloodTstDataLst::UpdateActions() {
  const bool rows = CurrentId() != -1;
  actEdt->setEnabled(rows);
  actDel->setEnabled(rows);
}

// The id is read before Reopen closes the query, which keeps the cursor on the same record.
void TfrmBloodTstDataLst::actRefreshExecute() { Reopen(CurrentId()); }

// Needs a current row, which UpdateActions ensures by disabling the action when there is none. The
// list is reread only after the editor is accepted.
void TfrmBloodTstDataLst::actEdtExecute() {
  TDataSet* ds = dSrc->DataSet();
  const int id = CurrentId();
  // The patient as named on the transfer date; the editor only for a patient who loads.
  TPerson person(DtMdObj);
  person.SetId(ds->FieldByName("PRS_ID")->AsInteger());
  if (!person.LoadOnDate(ds->FieldByName("BLDTD_DT_INP")->AsDate())) return ShowErrorMsg(person.LastError());
  int result = id;
  if (ExecBloodTstDataEdt(this, DtMdObj, &person, id, result) == QDialog::Accepted) Reopen(id);
}

void TfrmBloodTstDataLst::actDelExecute() {
  // The deleted record cannot be found again, so the list is reopened without a search.
  if (AskDeleteBloodTstData(DtMdObj, dSrc->DataSet())) Reopen(-1);
}

bool TfrmBloodTstDataLst::ShowBloodTstDataLstPrm() {
  void* handle = nullptr;
  bool ok = false;
  {
    // The inner block releases the interface before DllFree below may unload the library; released
    // later, it would call code no longer in memory.
    TIntfPtr<IntfZephrin> intf;
    ZephrinIntfCreate(handle, intf);
    if (intf) {
      intf->SetHelpContext(0);
      intf->SetDBHandle(DtMdObj && DtMdObj->Database() ? DtMdObj->Database()->Handle() : nullptr);
      // The dialog works on the global gReportPrm: the stored period is put in before the call,
      // and the chosen dates are read back only after OK.
      gReportPrm.IsPrmDtChecked = true;
      gReportPrm.DtBeg = DateToPrm(gPrivVar->BloodTstDataDtBeg);
      gReportPrm.DtEnd = DateToPrm(gPrivVar->BloodTstDataDtEnd);
      ok = ZephrinShowCustomDlg(intf.Get(), 0, {cPeriodFrame}, false) == cModalOk;
      if (ok) {
        gPrivVar->BloodTstDataDtBeg = PrmToDate(gReportPrm.DtBeg);
        gPrivVar->BloodTstDataDtEnd = PrmToDate(gReportPrm.DtEnd);
      }
    }
  }
  if (handle && gGlbVar && gGlbVar->UnloadDll) DllFree(handle);
  return ok;
}

void TfrmBloodTstDataLst::actOptionsExecute() {
  if (!ShowBloodTstDataLstPrm()) return;
  TakePeriod();
  // TakePeriod leaves the old rows open, so the current record is still known here and is selected
  // again if the new period contains it.
  actRefreshExecute();
}

// The dates come from the module, so the report covers the period in the list's title. The number
// is narrowed to eight bits; 178 to 181 fit below the limit of 255.
void TfrmBloodTstDataLst::RunReport(int number) {
  if (ReportBuildRefused()) return;
  gReportPrm.DtBeg = DateToPrm(DtMdBloodTstDataLst()->DtBeg());
  gReportPrm.DtEnd = DateToPrm(FDm->DtEnd());
  BrindleRunReport(DtMdObj->Database(), std::uint8_t(number), 0, QString());
}

void TfrmBloodTstDataLst::closeEvent(QCloseEvent* event) {
  TFormBase::closeEvent(event);
  // A refused close changes nothing, and a modal window is closed but not deleted here. Otherwise
  // deletion waits for the event loop through deleteLater, since this object is still handling its
  // own event.
  if (!event->isAccepted() || isModal()) return;
  if (FDm) FDm->IBQryBloodTstDataLst->Close();
  deleteLater();
}
