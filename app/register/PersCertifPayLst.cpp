/*
 * Lists the certificates of a period in the window built by its base class, and adds the choice of
 * period and the list report. gPrivVar holds the chosen period; TakePeriod copies it into the data
 * module and the group title, and Reopen then runs the query, so a new period needs both, in that
 * order. A show event does TakePeriod, BindQuery and Reopen, while the options command asks first
 * and then repeats this without binding again.
 */
#include "PersCertifPayLst.h"

#include "AppDef.h"
#include "BrindleProc.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMObj.h"
#include "DMPersCertifPayLst.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "DllProc.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "PlugInLaunch.h"
#include "RepPrm.h"
#include "UnGlbVar.h"
#include "VarUtils.h"
#include "ZephrinProc.h"

#include <QAction>
#include <QEvent>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
constexpr std::uint8_t cCertifLstReport = 176;
constexpr std::uint8_t cPeriodFrame = 9;
constexpr int cModalOk = 1;
} // namespace

TfrmPersCertifPayLst::TfrmPersCertifPayLst(QWidget *owner)
    : TfrmPersCertifPayWin(owner) {
  setObjectName(QStringLiteral("frmPersCertifPayLst"));
  setWindowTitle(QStringLiteral("Журнал справок об оплате"));
  BuildControls();
  resize(930, 574);
  setMinimumSize(930, 574);
}

void TfrmPersCertifPayLst::BuildControls() {
  auto *lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  // BuildList comes first because it creates the toolbar, menus, status bar and shared actions
  // used below. Today's date in the caption only holds the place until TakePeriod writes the real
  // period.
  BuildList(lay,
            QStringLiteral("Список справок за период: %1 - %2")
                .arg(DateToStr(Today()), DateToStr(Today())),
            "dbgEhPersCertifPayLst", true);
  // Three panels are needed: panel 1 gets its text here and the inherited ShowRecCount writes to
  // panel 2.
  for (int w : {700, 100, 100})
    StatusBar->AddPanel(w);
  StatusBarSetText(StatusBar, 1, QStringLiteral("Просмотр"));
  actOptions = NewWindowAction(this, QStringLiteral("Параметры"), "actOptions",
                               {}, "OPTIONS");
  actPrintPersCertifPayLst =
      NewWindowAction(this, QStringLiteral("Список справок"),
                      "actPrintPersCertifPayLst", {}, {});
  connect(actOptions, &QAction::triggered, this,
          [this] { RunClick([this] { actOptionsExecute(); }); });
  connect(actPrintPersCertifPayLst, &QAction::triggered, this,
          [this] { RunClick([this] { actPrintPersCertifPayLstExecute(); }); });
  ToolBar->addAction(actEdtPersCertifPay);
  ToolBar->addAction(actDelPersCertifPay);
  ToolBar->addSeparator();
  ToolBar->addWidget(DBNavigator);
  ToolBar->addAction(actRefreshDataSet);
  ToolBar->addSeparator();
  ToolBar->addWidget(tlBtnPrint);
  ToolBar->addAction(actSavePersCertifPay);
  ToolBar->addSeparator();
  ToolBar->addAction(actOptions);
  mnFile->addAction(actRefreshDataSet);
  mnFile->addAction(actRecordCount);
  mnFile->addSeparator();
  mnFile->addAction(actOptions);
  mnFile->addSeparator();
  mnFile->addAction(actFormClose);
  MainMenu->addMenu(QStringLiteral("Отчет"))
      ->addAction(actPrintPersCertifPayLst);
  MainMenu->addMenu(QStringLiteral("Помощь"));
  // No query is bound yet, so this turns the row commands off.
  UpdateActions();
}

// Creates the data module on first use, with this window as owner. Methods that use FDm directly
// rely on an earlier call of this accessor.
TDtMdPersCertifPayLst *TfrmPersCertifPayLst::DtMdPersCertifPayLst() {
  if (!FDm)
    FDm = new TDtMdPersCertifPayLst(this, DtMdObj);
  return FDm;
}

void TfrmPersCertifPayLst::TakePeriod() {
  DtMdPersCertifPayLst()->SetDtBeg(gPrivVar->PersCertifPayDtBeg);
  FDm->SetDtEnd(gPrivVar->PersCertifPayDtEnd);
  grBxPersCertifPay->setTitle(
      QStringLiteral("Список справок за период: %1 - %2")
          .arg(DateToStr(FDm->DtBeg()), DateToStr(FDm->DtEnd())));
}

void TfrmPersCertifPayLst::showEvent(QShowEvent *event) {
  TfrmPersCertifPayWin::showEvent(event);
  // TakePeriod must precede BindQuery, because it is what makes sure that FDm exists. There is no
  // first-show guard, so each show event reads the list again.
  TakePeriod();
  BindQuery(FDm->IBQryPersCertifPayLst);
  Reopen(-1);
}

bool TfrmPersCertifPayLst::event(QEvent *e) {
  const bool done = TfrmPersCertifPayWin::event(e);
  if (e->type() == QEvent::WindowActivate)
    ActivateToolButton();
  return done;
}

// An id of -1 means that no row is looked for. The grid is synchronised and the actions are
// updated after a failure too, so both match the query's real state; the count is refreshed only
// after a successful open.
bool TfrmPersCertifPayLst::Reopen(int prsCrtfPId) {
  TDtMdPersCertifPayLst *dm = DtMdPersCertifPayLst();
  const bool ok = dm->OpenPersCertifPayLst();
  if (!ok)
    ShowErrorMsg(dm->ErrMsg());
  else if (prsCrtfPId != -1)
    dm->IBQryPersCertifPayLst->Locate(QStringLiteral("PRSCRTFP_ID"),
                                      prsCrtfPId);
  dbgEh->SyncDataSet();
  if (ok)
    ShowRecCount();
  UpdateActions();
  return ok;
}

// The current id is read before Reopen starts, so the same certificate can be found again in the
// new result.
void TfrmPersCertifPayLst::actRefreshDataSetExecute() { Reopen(CurrentId()); }

QString TfrmPersCertifPayLst::DeleteText() const {
  // The four values fill the markers in order. Patient 15, year 2024, number 7 and correction 0
  // end the question with "№ справки: 7, № корр: 0 ?". A current row is required.
  return QStringLiteral("Удалить запись с Код пациента: %1, Год выдачи "
                        "справки: %2, № справки: %3, № корр: %4 ?")
      .arg(RowInt("PRS_ID"))
      .arg(RowInt("PRSCRTFP_YEAR"))
      .arg(RowInt("PRSCRTFP_NMB"))
      .arg(RowInt("PRSCRTFP_CORR"));
}

bool TfrmPersCertifPayLst::SelectPersCertifPayLstPeriod() {
  void *handle = nullptr;
  bool ok = false;
  {
    TIntfPtr<IntfZephrin> intf;
    ZephrinIntfCreate(handle, intf);
    if (intf) {
      intf->SetHelpContext(0);
      intf->SetDBHandle(DtMdObj && DtMdObj->Database()
                            ? DtMdObj->Database()->Handle()
                            : nullptr);
      // gReportPrm carries the dates both ways: it is preset from the private settings and copied
      // back only on OK, so Cancel leaves the stored period alone.
      gReportPrm.IsPrmDtChecked = true;
      gReportPrm.DtBeg = DateToPrm(gPrivVar->PersCertifPayDtBeg);
      gReportPrm.DtEnd = DateToPrm(gPrivVar->PersCertifPayDtEnd);
      ok = ZephrinShowCustomDlg(intf.Get(), 0, {cPeriodFrame}, false) ==
           cModalOk;
      if (ok) {
        gPrivVar->PersCertifPayDtBeg = PrmToDate(gReportPrm.DtBeg);
        gPrivVar->PersCertifPayDtEnd = PrmToDate(gReportPrm.DtEnd);
      }
    }
  }
  if (handle && gGlbVar && gGlbVar->UnloadDll)
    DllFree(handle);
  return ok;
}

void TfrmPersCertifPayLst::actOptionsExecute() {
  if (!SelectPersCertifPayLstPeriod())
    return;
  TakePeriod();
  actRefreshDataSetExecute();
}

void TfrmPersCertifPayLst::actPrintPersCertifPayLstExecute() {
  if (ReportBuildRefused()) return;
  // The report takes its dates from the data module, so it covers the period the list was given.
  // The accessor call also makes FDm valid for the next line.
  gReportPrm.DtBeg = DateToPrm(DtMdPersCertifPayLst()->DtBeg());
  gReportPrm.DtEnd = DateToPrm(FDm->DtEnd());
  gReportPrm.LPUId = gPrivVar->LPUId;
  BrindleRunReport(DtMdObj->Database(), cCertifLstReport, 0, QString());
}
