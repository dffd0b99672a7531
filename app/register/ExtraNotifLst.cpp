/*
 * Keeps a journal of notifications for the date range held in FDtBeg and FDtEnd. The day, month
 * and period actions set that range first and then go through actRefreshExecute, so refreshing,
 * counting and the reread after a deletion work on the same dates. The constructor makes no use of
 * DtMdObj: the list module and the real patient object are made later, on show or first use.
 * Editing loads the row's patient before the dialog opens, because the edit module works on that
 * object.
 */
#include "ExtraNotifLst.h"

#include "AppDef.h"
#include "DBGridEh.h"
#include "DMExtraNotif.h"
#include "DMExtraNotifLst.h"
#include "DMObj.h"
#include "DTools2Date.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "DllProc.h"
#include "Exceptions.h"
#include "ExtraNotifEdt.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "RepPrm.h"
#include "UnGlbVar.h"
#include "UnPerson.h"
#include "VarUtils.h"
#include "ZephrinProc.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QShowEvent>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// The result of ShowRepPrm0 that confirms the period; with other results the range stays as it
// was.
constexpr int cModalOk = 1;
}  // namespace

TfrmExtraNotifLst::TfrmExtraNotifLst(QWidget* owner)
    : TfrmExtraNotifWin(owner), FDtBeg(Today()), FDtEnd(Today()) {
  setObjectName(QStringLiteral("frmExtraNotifLst"));
  setWindowTitle(QStringLiteral("Журнал экстренных извещений"));
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  BuildList(lay,
            {{"EXNTF_DT", "Дата", 80, false},
             {"EXNTF_NMB", "№", 50, false},
             {"C_PRS_DESCR", "Пациент (Код, Фамилия Имя Отчество, Пол, Дата рождения)", 380, false},
             {"PRS_AGE", "Воз- раст", 60, false},
             {"DS_CD_JOIN", "DS", 50, false},
             {"EXNTF_DT_DS", "Дата установл", 95, false},
             {"EXNTF_REINF", "Реин- фекция", 85, true},
             {"EXNTF_KAOL", "КАОЛ", 50, true},
             {"EXNTF_LPU_OTHER_REQ", "По поруч другого ЛПУ", 150, true}},
            {{"ЛПУ подтверждения:", "LPU_NAME_CONF"},
             {"Особенности выявления:", "C_INFSPCF_DESCR"},
             {"Путь передачи:", "C_INFPTH_DESCR"},
             {"Медосмотр:", "C_MEDVWTP_DESCR"},
             {"Наличие беременности:", "C_PRGNCYTM_DESCR"},
             {"ЛПУ выявления:", "LPU_NAME_FIND"},
             {"Категория работы или учебы:", "C_CTGJB_DESCR"},
             {"Источник данных:", "C_DTSRCINF_DESCR"}});
  actShowDay = NewWindowAction(this, QStringLiteral("Показать список за день"), "actShowDay", {});
  actShowMonth = NewWindowAction(this, QStringLiteral("Показать список за месяц"), "actShowMonth", {});
  actShowPeriod = NewWindowAction(this, QStringLiteral("Показать список за период"), "actShowPeriod", {});
  grpShow = new QActionGroup(this);
  grpShow->setExclusive(true);
  ToolBar->addSeparator();
  // The exclusive group unchecks the other two when one is clicked, so no handler has to do it.
  for (QAction* a : {actShowDay, actShowMonth, actShowPeriod}) {
    a->setCheckable(true);
    grpShow->addAction(a);
    ToolBar->addAction(a);
  }
  actShowDay->setChecked(true);
  connect(actShowDay, &QAction::triggered, this, [this] { RunClick([this] { actShowDayExecute(); }); });
  connect(actShowMonth, &QAction::triggered, this, [this] { RunClick([this] { actShowMonthExecute(); }); });
  connect(actShowPeriod, &QAction::triggered, this, [this] { RunClick([this] { actShowPeriodExecute(); }); });
  // A placeholder without a data module, so that FPerson is never null. showEvent and
  // LoadRowPerson replace it when they find that its DtMdObj() is null.
  FPerson = std::make_unique<TPerson>(nullptr);
  resize(1100, 458);
  StatusBarSetText(StatusBar, 0, QString());
  StatusBarSetText(StatusBar, 2, QString());
  UpdateActions();
}

TfrmExtraNotifLst::~TfrmExtraNotifLst() = default;

// Creates the module at the first call and returns the same one afterwards, so callers need no
// null test.
TDtMdExtraNotifLst* TfrmExtraNotifLst::DtMdExtraNotifLst() {
  if (!FDm) FDm = new TDtMdExtraNotifLst(this, DtMdObj);
  return FDm;
}

QDate TfrmExtraNotifLst::WorkDate() const { return gPrivVar ? gPrivVar->DtWork : Today(); }

void TfrmExtraNotifLst::UpdateActions() {
  TfrmExtraNotifWin::UpdateActions();
  // New notifications are made in the patient's window only.
  actInsert->setEnabled(false);
}

void TfrmExtraNotifLst::showEvent(QShowEvent* event) {
  TfrmExtraNotifWin::showEvent(event);
  // A window restored by the system keeps its period.
  if (event->spontaneous()) return;
  if (!FPerson->DtMdObj()) FPerson = std::make_unique<TPerson>(DtMdObj);
  BindList(DtMdExtraNotifLst()->IBqryExtraNotif);
  // setChecked does not emit triggered, so the day list has to be loaded by the explicit call
  // below.
  actShowDay->setChecked(true);
  actShowDayExecute();
}

bool TfrmExtraNotifLst::event(QEvent* e) {
  const bool done = TfrmExtraNotifWin::event(e);
  if (e->type() == QEvent::WindowActivate) ActivateToolButton();
  // Leaving the window brings FPerson, which Person() hands out, in line with the current row.
  // HasRows() is tested first because LoadRowPerson reads a field of that row. A failure is shown
  // here and not thrown, unlike in actEditExecute.
  if (e->type() == QEvent::WindowDeactivate && HasRows() && !LoadRowPerson())
    ShowErrorMsgCaption(QStringLiteral("frmExtraNotifLst.FormDeactivate"), FPerson->LastError());
  return done;
}

// Needs a current row. On false the reason is in FPerson->LastError(), and the caller decides
// whether to show or throw it.
bool TfrmExtraNotifLst::LoadRowPerson() {
  if (!FPerson->DtMdObj()) FPerson = std::make_unique<TPerson>(DtMdObj);
  // The notification's own patient code: a patient that is gone has no PRS_CD.
  FPerson->SetId(dSrc->DataSet()->FieldByName(QStringLiteral("PRS_ID"))->AsInteger());
  return FPerson->LoadOnDate(WorkDate());
}

void TfrmExtraNotifLst::actRefreshExecute() {
  DtMdExtraNotifLst()->OpenExtraNotifLst(FDtBeg, FDtEnd);
  dbgEh->SyncDataSet();
  UpdateActions();
}

void TfrmExtraNotifLst::actRecCountExecute() {
  const int n = DtMdExtraNotifLst()->CountExtraNotif(FDtBeg, FDtEnd);
  // A negative count is no result, and the panel then keeps its earlier text.
  if (n >= 0) StatusBarSetText(StatusBar, 2, QString::number(n));
}

void TfrmExtraNotifLst::actShowDayExecute() {
  FDtBeg = FDtEnd = Today();
  actRefreshExecute();
  StatusBarSetText(StatusBar, 0, QStringLiteral("На дату: %1").arg(DateToStr(FDtBeg)));
}

void TfrmExtraNotifLst::MonthPeriod(const QDate& day, QDate& dtBeg, QDate& dtEnd) {
  // The same year and month serve as both ends of the range, so 15.03.2023 gives 01.03.2023 and
  // 31.03.2023.
  const double ym = DateToYearMonthNum(day);
  QString msg;
  if (!YearMonthRangeToDates(dtBeg, dtEnd, msg, ym, ym)) throw Exception(msg);
}

void TfrmExtraNotifLst::actShowMonthExecute() {
  MonthPeriod(Today(), FDtBeg, FDtEnd);
  actRefreshExecute();
  StatusBarSetText(StatusBar, 0, QStringLiteral("За месяц с: %1 по: %2").arg(DateToStr(FDtBeg), DateToStr(FDtEnd)));
}

void TfrmExtraNotifLst::actShowPeriodExecute() {
  void* handle = nullptr;
  {
    // This block ends the life of intf before DllFree below. An interface released after its DLL
    // was unloaded would call code that is no longer in memory.
    TIntfPtr<IntfZephrin> intf;
    ZephrinIntfCreateDb(DtMdObj ? DtMdObj->Database() : nullptr, 0, &gReportPrm, nullptr, handle, intf);
    if (intf) {
      gReportPrm.IsShowCloseAfterExecute = false;
      // The range travels through the global gReportPrm: the current dates go in as the starting
      // values, and the chosen ones are read back after cModalOk only.
      gReportPrm.DtBeg = DateToPrm(FDtBeg);
      gReportPrm.DtEnd = DateToPrm(FDtEnd);
      if (intf->ShowRepPrm0() == cModalOk) {
        FDtBeg = PrmToDate(gReportPrm.DtBeg);
        FDtEnd = PrmToDate(gReportPrm.DtEnd);
        actRefreshExecute();
        StatusBarSetText(StatusBar, 0,
                         QStringLiteral("За период с: %1 по: %2").arg(DateToStr(FDtBeg), DateToStr(FDtEnd)));
      }
    }
  }
  if (handle && gGlbVar && gGlbVar->UnloadDll) DllFree(handle);
}

void TfrmExtraNotifLst::actEditExecute() {
  const QVariant id = CurrentId();
  if (VarIsClear(id)) return;
  // The patient must be loaded before dm receives it; a failed load ends the edit with the
  // person's own error text.
  if (!LoadRowPerson()) throw Exception(FPerson->LastError());
  // Declared before dlg, so the dialog, which is given a pointer to it, is destroyed first.
  TDtMdExtraNotif dm(nullptr, DtMdObj);
  dm.SetPerson(FPerson.get());
  std::unique_ptr<TfrmExtraNotifEdt> dlg(TFormBase::CreateObj<TfrmExtraNotifEdt>(nullptr, DtMdObj));
  dlg->SetDtMdExtraNotif(&dm);
  dlg->SetExNtfId(id);
  dlg->SetEdtMode(1);
  if (dlg->exec() == QDialog::Accepted) actRefreshExecute();
}

bool TfrmExtraNotifLst::DeleteRow(const QVariant& exNtfId) {
  TDtMdExtraNotif dm(nullptr, DtMdObj);
  // DeleteExtraNotif runs only if the notification could be opened. The list is reread in both
  // cases, so the grid shows the stored rows after a failure too.
  const bool ok = dm.OpenExtraNotif(exNtfId) && dm.DeleteExtraNotif();
  actRefreshExecute();
  return ok;
}
