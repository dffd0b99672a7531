/*
 * Shows the visits of one institution over a chosen period in a read-only grid and counts them on
 * request. TDtMdVisitLst holds two queries, the list and the count, with the same period condition
 * and parameter names; the form creates it at its first show and then asks for the period. A
 * refresh opens the list and stores its dates, and the count later works from those stored dates.
 * Query errors come back as text in LastError, which the form displays.
 */
#include "VisitLst.h"

#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMImage.h"
#include "DMObj.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DTools2Sql.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBDatabase.h"
#include "IBTransaction.h"
#include "AppHandlers.h"
#include "PersCursLst.h"
#include "RepPrm.h"
#include "UnGlbVar.h"
#include "VarUtils.h"
#include "WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// GET_PERSHIST is called with the visit date, so the names and sex are those the patient's history
// gives for that day; the outer join keeps a visit that has no such entry. The marker %1 takes the
// condition from VisitLstPeriod.
const char* const cVisitLstSql =
    "SELECT VisMed.PRS_CD, VisMed.VIS_DT, CalcVisAge(Prs.PRS_DT_BITH, VisMed.VIS_DT) AS VISMD_AGE, "
    "GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC, GetPrsHist.PRS_SEX, Prs.PRS_DT_BITH, "
    "MdPrsSet.MDPRSSET_DESCR FROM VISITMED VisMed "
    "INNER JOIN MEDPERSSET MdPrsSet ON (MdPrsSet.MDPRSSET_ID = VisMed.MDPRSSET_ID) "
    "INNER JOIN PERSON Prs ON (Prs.PRS_CD = VisMed.PRS_CD) "
    "LEFT OUTER JOIN GET_PERSHIST(VisMed.PRS_CD, VisMed.VIS_DT) GetPrsHist ON (GetPrsHist.PRS_ID_OUT = VisMed.PRS_CD) "
    "WHERE (VisMed.LPU_ID = :LPUId) AND %1 "
    "ORDER BY VisMed.VIS_DT, GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC";

const char* const cVisitLstCntSql =
    "SELECT COUNT(*) AS CNT FROM VISITMED VisMed WHERE (VisMed.LPU_ID = :LPUId) AND %1";

// The visits of the period's days, the last one at any hour.
QString VisitLstPeriod() {
  // List and count are both built with this one condition, so they cannot differ in the days they
  // take in. Its parameter names are the ones SetPeriod fills.
  return SqlDayPeriodCond(QStringLiteral("VisMed.VIS_DT"), QStringLiteral(":DtBeg"), QStringLiteral(":DtEnd"));
}

void SetPeriod(TIBQuery* q, int lpuId, const QDate& dtBeg, const QDate& dtEnd) {
  q->ParamByName(QStringLiteral("LPUId")).SetAsInteger(lpuId);
  q->ParamByName(QStringLiteral("DtBeg")).SetAsDate(dtBeg);
  q->ParamByName(QStringLiteral("DtEnd")).SetAsDate(dtEnd);
}

}  // namespace

TDtMdVisitLst::TDtMdVisitLst(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner) {
  FLst = new TIBQuery(this);
  FLst->SetName(QStringLiteral("IBqryVisitLst"));
  FLst->SetSQL(QString::fromLatin1(cVisitLstSql).arg(VisitLstPeriod()));
  // The sizes are set here because the fields are looked up on the opened query; this runs again
  // at each opening.
  FLst->AfterOpen = [](TDataSet* ds) {
    for (const char* f : {"PRS_SURNAME", "PRS_NAME", "PRS_PATRONYMIC"}) ds->FieldByName(QLatin1String(f))->SetSize(40);
    ds->FieldByName(QStringLiteral("MDPRSSET_DESCR"))->SetSize(1024);
  };
  FCnt = new TIBQuery(this);
  FCnt->SetName(QStringLiteral("IBqryVisitLstCnt"));
  FCnt->SetSQL(QString::fromLatin1(cVisitLstCntSql).arg(VisitLstPeriod()));
  FCnt->Unidirectional = true;
  DtMdSetDatabase(this, dtMdObj->Database());
  DtMdSetTransaction(this, dtMdObj->IBTrRead());
}

TDtMdVisitLst::~TDtMdVisitLst() { FLst->Close(); }

// The end date comes before the begin date here, while Count takes the begin date first. Both are
// QDate, so swapped arguments would compile unnoticed.
bool TDtMdVisitLst::Open(int lpuId, const QDate& dtEnd, const QDate& dtBeg) {
  FLastError.clear();
  try {
    FLst->Close();
    SetPeriod(FLst, lpuId, dtBeg, dtEnd);
    FLst->Open();
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

int TDtMdVisitLst::Count(int lpuId, const QDate& dtBeg, const QDate& dtEnd) {
  FLastError.clear();
  try {
    // Also closes a query left open when an earlier count threw before reaching its own Close.
    FCnt->Close();
    SetPeriod(FCnt, lpuId, dtBeg, dtEnd);
    FCnt->Open();
    const int n = FCnt->IsEmpty() ? 0 : FCnt->FieldByName(QStringLiteral("CNT"))->AsInteger();
    FCnt->Close();
    return n;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return -1;
  }
}

TfrmVisitLst::TfrmVisitLst(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmVisitLst"));
  setWindowTitle(QStringLiteral("Журнал посещений"));
  setWindowFlags(Qt::Window);
  // The form deletes itself when closed, so it must be created with new, and no pointer to it may
  // be used afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  dSrcVisitLst = new TDataSource;
  auto action = [this](const char* name, const char* caption, const QKeySequence& key, const char* image) {
    auto* a = new QAction(QString::fromUtf8(caption), this);
    a->setObjectName(QLatin1String(name));
    a->setShortcut(key);
    if (image) a->setIcon(ImageIcon(QLatin1String(image)));
    // Added to the form as well as to a menu or the toolbar, so the shortcut belongs to the whole
    // window.
    addAction(a);
    return a;
  };
  actRefreshDS = action("actRefreshDS", "Обновить НД", QKeySequence(Qt::CTRL | Qt::Key_R), "REFRESH");
  actFormClose = action("actFormClose", "Закрыть", QKeySequence(Qt::ALT | Qt::Key_X), "DOOROPEN");
  actGetRecordCount = action("actGetRecordCount", "Количество записей", QKeySequence(Qt::ALT | Qt::Key_C), nullptr);
  connect(actRefreshDS, &QAction::triggered, this, [this] { RunClick([this] { actRefreshDSExecute(); }); });
  connect(actGetRecordCount, &QAction::triggered, this, [this] { RunClick([this] { actGetRecordCountExecute(); }); });
  connect(actFormClose, &QAction::triggered, this, &QWidget::close);

  auto* lay = new QVBoxLayout(this);
  auto* menuBar = new QMenuBar(this);
  menuBar->addMenu(QStringLiteral("Файл"))->addAction(actFormClose);
  menuBar->addMenu(QStringLiteral("Сервис"))->addAction(actGetRecordCount);
  lay->setMenuBar(menuBar);
  auto* bar = new QToolBar(this);
  auto* nav = new TDBNavigatorExt(bar);
  nav->ShowMoveButtonsOnly(dSrcVisitLst);
  bar->addWidget(nav);
  bar->addAction(actRefreshDS);
  lay->addWidget(bar);
  dbgEhVisitLst = new TDBGridEh(this);
  dbgEhVisitLst->setObjectName(QStringLiteral("dbgEhVisitLst"));
  dbgEhVisitLst->SetReadOnly(true);
  lay->addWidget(dbgEhVisitLst, 1);
  StatusBar = new TStatusBar(this);
  for (int w : {150, 150}) StatusBar->AddPanel(w);
  lay->addWidget(StatusBar);
  resize(820, 507);
}

TfrmVisitLst::~TfrmVisitLst() { delete dSrcVisitLst; }

void TfrmVisitLst::showEvent(QShowEvent* event) {
  // Remembered before FDm is created, as the second test below needs it too. Qt sends show events
  // again, for example when a minimised window is restored, and those must neither build the
  // queries anew nor ask for the period again.
  const bool first = !FDm;
  if (first) {
    FDm = new TDtMdVisitLst(this, DtMdObj);
    dSrcVisitLst->SetDataSet(FDm->IBqryVisitLst());
    dbgEhVisitLst->SetDataSource(dSrcVisitLst);
  }
  TFormBase::showEvent(event);
  if (first) {
    dbgEhVisitLst->setFocus();
    RunClick([this] { actRefreshDSExecute(); });
  }
}

void TfrmVisitLst::actRefreshDSExecute() {
  if (!ShowReportPeriod(DtMdObj, false)) return;
  const QDate dtBeg = PrmToDate(gReportPrm.DtBeg), dtEnd = PrmToDate(gReportPrm.DtEnd);
  bool ok;
  {
    // The inner block ends the wait cursor before an error message can appear.
    TWaitCursor wait;
    ok = FDm->Open(gGlbVar->LpuId, dtEnd, dtBeg);
  }
  if (!ok) return ShowErrorMsg(FDm->LastError());
  // Stored only after a successful opening, so a cancelled dialog or a failed query does not
  // change the period the count uses.
  FDtBeg = dtBeg;
  FDtEnd = dtEnd;
  dbgEhVisitLst->ShowOnlyFields(FDm->IBqryVisitLst(),
                                {{"PRS_CD", "Код"}, {"VIS_DT", "Дата"}, {"PRS_SURNAME", "Фамилия"}, {"PRS_NAME", "Имя"},
                                 {"PRS_PATRONYMIC", "Отчество"}, {"PRS_DT_BITH", "ДатаРожд"}, {"PRS_SEX", "Пол"},
                                 {"VISMD_AGE", "Возр"}, {"MDPRSSET_DESCR", "Врач"}});
  dbgEhVisitLst->SyncDataSet();
  setWindowTitle(QStringLiteral("Список посещений за период: %1 - %2").arg(DateToStr(dtBeg), DateToStr(dtEnd)));
}

void TfrmVisitLst::actGetRecordCountExecute() {
  if (!FDm) return;
  int n;
  {
    TWaitCursor wait;
    // The period of the list shown, not what another dialog left in the block.
    n = FDm->Count(gGlbVar->LpuId, FDtBeg, FDtEnd);
  }
  // Only a negative number means failure; a period without visits gives 0 and is shown as "Зап:
  // 0".
  if (n < 0) return ShowErrorMsg(FDm->LastError());
  StatusBar->SetPanelText(1, QStringLiteral("Зап: %1").arg(n));
}

void TfrmVisitLst::closeEvent(QCloseEvent* event) {
  if (FDm) FDm->IBqryVisitLst()->Close();
  TFormBase::closeEvent(event);
}
