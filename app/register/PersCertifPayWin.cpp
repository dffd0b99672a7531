/*
 * Base of the windows that show certificates in a read-only grid and run commands on the current
 * row. A derived window calls BuildList, places the shared actions in its own bars, and later
 * gives its query to BindQuery. Data changes in dSrc come back through OnDataChange to
 * UpdateActions, which enables the commands only while there are rows. A command takes PRSCRTFP_ID
 * from the row and works through the editor, a fresh certificate object or a report; after an
 * accepted edit or a deletion Reopen rereads the list.
 */
#include "PersCertifPayWin.h"

#include "AppProc.h"
#include "BrindleProc.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMImage.h"
#include "DMObj.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "PersCertifPayEdt.h"
#include "PlugInLaunch.h"
#include "RepPrm.h"
#include "UnPersCertifPay.h"
#include "VantrelProc.h"
#include "VarUtils.h"

#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr std::uint8_t cCertif2023Report = 31, cCertifItmReport = 177;

struct TCol {
  const char *field, *title;
  int width;
};
// The order here is the order on screen, since ShowColumns places the columns by walking this
// table. BuildList takes titles and widths from the same rows.
const TCol cColumns[] = {{"PRSCRTFP_DT", "Дата", 80},
                         {"PRSCRTFP_YEAR_REP", "Отчетный год", 60},
                         {"PRSCRTFP_NMB", "№ справки", 70},
                         {"PRSCRTFP_CORR", "№ корр", 50},
                         {"PRSCRTFP_SM_1", "Сумма 1", 90},
                         {"PRSCRTFP_SM_2", "Сумма 2", 90},
                         {"C_PRS_DESCR", "Пациент", 240},
                         {"C_PRS_DESCR_PAR", "Представитель пациента", 240},
                         {"PRSCRTFP_NOTES", "Примечание", 160}};
} // namespace

TfrmPersCertifPayWin::TfrmPersCertifPayWin(QWidget *owner) : TFormBase(owner) {
  dSrc = new TDataSource();
  // Without AutoEdit the data source does not put the query into edit mode by itself; changes go
  // through the editor dialog.
  dSrc->AutoEdit = false;
  dSrc->OnDataChange = [this](TDataSource *, TField *) { UpdateActions(); };
}

TfrmPersCertifPayWin::~TfrmPersCertifPayWin() {
  // The data set is detached first, so it keeps no link to a data source that is about to be
  // deleted.
  dSrc->SetDataSet(nullptr);
  delete dSrc;
}

void TfrmPersCertifPayWin::BuildList(QVBoxLayout *lay, const QString &caption,
                                     const char *gridName, bool withPatient) {
  // Only stored here; ShowColumns uses it to leave out the patient column where the patient is
  // already given.
  FWithPatient = withPatient;
  actEdtPersCertifPay =
      NewWindowAction(this, QStringLiteral("Изменить"), "actEdtPersCertifPay",
                      QKeySequence(Qt::Key_F9), "DATASETEDIT");
  actDelPersCertifPay =
      NewWindowAction(this, QStringLiteral("Удалить"), "actDelPersCertifPay",
                      QKeySequence(Qt::CTRL | Qt::Key_Delete), "DATASETDELETE");
  actPrintPersCertifPay2024 =
      NewWindowAction(this, QStringLiteral("Справка образца 2024 г."),
                      "actPrintPersCertifPay2024", {}, {});
  actPrintPersCertifPay2023 =
      NewWindowAction(this, QStringLiteral("Справка образца 2023 г."),
                      "actPrintPersCertifPay2023", {}, {});
  actPrintPersCertifPayItm =
      NewWindowAction(this, QStringLiteral("Состав справки"),
                      "actPrintPersCertifPayItm", {}, {});
  actSavePersCertifPay = NewWindowAction(this, QStringLiteral("Сохранить"),
                                         "actSavePersCertifPay", {}, "SAVE");
  actRefreshDataSet =
      NewWindowAction(this, QStringLiteral("Обновить"), "actRefreshDataSet",
                      QKeySequence(Qt::CTRL | Qt::Key_R), "REFRESH");
  actRefreshDataSet->setToolTip(QStringLiteral("Обновить набор данных"));
  actRecordCount =
      NewWindowAction(this, QStringLiteral("Количество записей"),
                      "actRecordCount", QKeySequence(Qt::ALT | Qt::Key_C), {});
  actFormClose =
      NewWindowAction(this, QStringLiteral("Закрыть"), "actFormClose",
                      QKeySequence(Qt::ALT | Qt::Key_X), "DOOROPEN");
  // The enabled test also covers triggers made by code, such as the double click on the grid, so
  // an empty list does not open the editor. Calls through a pointer to a virtual member reach the
  // override, which is how the refresh action runs the derived window's version.
  const auto run = [this](QAction *a, void (TfrmPersCertifPayWin::*handler)()) {
    connect(a, &QAction::triggered, this, [this, a, handler] {
      if (a->isEnabled())
        RunClick([this, handler] { (this->*handler)(); });
    });
  };
  run(actEdtPersCertifPay, &TfrmPersCertifPayWin::actEdtPersCertifPayExecute);
  run(actDelPersCertifPay, &TfrmPersCertifPayWin::actDelPersCertifPayExecute);
  run(actPrintPersCertifPay2024,
      &TfrmPersCertifPayWin::actPrintPersCertifPay2024Execute);
  run(actPrintPersCertifPay2023,
      &TfrmPersCertifPayWin::actPrintPersCertifPay2023Execute);
  run(actPrintPersCertifPayItm,
      &TfrmPersCertifPayWin::actPrintPersCertifPayItmExecute);
  run(actSavePersCertifPay, &TfrmPersCertifPayWin::actSavePersCertifPayExecute);
  run(actRefreshDataSet, &TfrmPersCertifPayWin::actRefreshDataSetExecute);
  connect(actRecordCount, &QAction::triggered, this,
          [this] { ShowRecCount(); });
  connect(actFormClose, &QAction::triggered, this, [this] { close(); });

  grBxPersCertifPay = new QGroupBox(caption, this);
  grBxPersCertifPay->setObjectName(QStringLiteral("grBxPersCertifPay"));
  auto *box = new QVBoxLayout(grBxPersCertifPay);
  ToolBar = new QToolBar(grBxPersCertifPay);
  ToolBar->setObjectName(QStringLiteral("ToolBar"));
  ToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  box->addWidget(ToolBar);
  DBNavigator = new TDBNavigatorExt(grBxPersCertifPay);
  DBNavigator->setObjectName(QStringLiteral("DBNavigator"));
  DBNavigator->ShowMoveButtonsOnly(dSrc);
  mnPrint = new QMenu(this);
  mnPrint->addAction(actPrintPersCertifPay2024);
  mnPrint->addAction(actPrintPersCertifPay2023);
  mnPrint->addSeparator();
  mnPrint->addAction(actPrintPersCertifPayItm);
  tlBtnPrint = new QToolButton(grBxPersCertifPay);
  tlBtnPrint->setObjectName(QStringLiteral("tlBtnPrint"));
  tlBtnPrint->setText(QStringLiteral("Печать"));
  tlBtnPrint->setIcon(ImageIcon(QStringLiteral("PRINT")));
  tlBtnPrint->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  tlBtnPrint->setPopupMode(QToolButton::InstantPopup);
  tlBtnPrint->setMenu(mnPrint);

  dbgEh = new TDBGridEh(grBxPersCertifPay);
  dbgEh->setObjectName(QLatin1String(gridName));
  dbgEh->SetReadOnly(true);
  dbgEh->setSelectionBehavior(QAbstractItemView::SelectRows);
  for (const TCol &c : cColumns) {
    dbgEh->Column(QLatin1String(c.field)).Title = QString::fromUtf8(c.title);
    dbgEh->Column(QLatin1String(c.field)).Width = c.width;
  }
  dbgEh->SetDataSource(dSrc);
  connect(dbgEh, &QAbstractItemView::doubleClicked, actEdtPersCertifPay,
          &QAction::trigger);
  box->addWidget(dbgEh, 1);
  lay->addWidget(grBxPersCertifPay, 1);
  StatusBar = new TStatusBar(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  lay->addWidget(StatusBar);
  MainMenu = new QMenuBar(this);
  mnFile = MainMenu->addMenu(QStringLiteral("Файл"));
  lay->setMenuBar(MainMenu);
}

void TfrmPersCertifPayWin::BindQuery(TIBQuery *query) {
  dSrc->SetDataSet(query);
  dbgEh->SyncDataSet();
  // The columns are arranged again after each model reset, as a reset can change the set of
  // columns. The unique connection lets BindQuery run repeatedly without ShowColumns being called
  // several times per reset.
  connect(dbgEh->DataModel(), &QAbstractItemModel::modelReset, this,
          &TfrmPersCertifPayWin::ShowColumns, Qt::UniqueConnection);
  ShowColumns();
  UpdateActions();
}

void TfrmPersCertifPayWin::ShowColumns() {
  const TDataSetModel *m = dbgEh->DataModel();
  if (!m)
    return;
  QHeaderView *header = dbgEh->horizontalHeader();
  // Everything is hidden first, so fields of the query that are not in the table stay invisible.
  for (int c = 0; c < m->columnCount(); ++c)
    dbgEh->setColumnHidden(c, true);
  // place advances only for columns really shown, so a skipped one leaves no gap. With all fields
  // present, C_PRS_DESCR_PAR stands at position 7; without the patient column it moves up to 6.
  int place = 0;
  for (const TCol &col : cColumns) {
    const int c = m->FieldColumn(QLatin1String(col.field));
    if (c < 0 || (!FWithPatient &&
                  QLatin1String(col.field) == QLatin1String("C_PRS_DESCR")))
      continue;
    dbgEh->setColumnHidden(c, false);
    // moveSection expects visual positions, while c is a model column. Earlier moves shift the
    // others, so the present position is asked for each time.
    header->moveSection(header->visualIndex(c), place++);
    header->resizeSection(c, ScaleValue(col.width));
  }
}

bool TfrmPersCertifPayWin::HasRows() const {
  const TDataSet *ds = dSrc->DataSet();
  return ds && ds->Active() && !ds->IsEmpty();
}

// Reads the data set without a check, so callers need a bound query with a current row; CurrentId
// tests HasRows first.
int TfrmPersCertifPayWin::RowInt(const char *field) const {
  return dSrc->DataSet()->FieldByName(QLatin1String(field))->AsInteger();
}

// The answer -1 stands for no row, the same value that Reopen takes as "do not look for a row".
int TfrmPersCertifPayWin::CurrentId() const {
  return HasRows() ? RowInt("PRSCRTFP_ID") : -1;
}

// Needs the actions and the print button from BuildList. It runs on each data change as well as
// after binding and reopening, so the buttons follow a list that becomes empty.
void TfrmPersCertifPayWin::UpdateActions() {
  const bool rows = HasRows();
  for (QAction *a : {actEdtPersCertifPay, actDelPersCertifPay,
                     actPrintPersCertifPay2024, actPrintPersCertifPay2023,
                     actPrintPersCertifPayItm, actSavePersCertifPay})
    a->setEnabled(rows);
  tlBtnPrint->setEnabled(rows);
}

void TfrmPersCertifPayWin::ShowRecCount() {
  StatusBarShowRecCount(StatusBar, 2, dSrc->DataSet());
}

void TfrmPersCertifPayWin::actEdtPersCertifPayExecute() {
  // The id is taken before the modal editor opens, so Reopen goes back to the certificate that was
  // edited even if the row changes meanwhile.
  const int id = CurrentId();
  if (ExecPersCertifPayEdt(DtMdObj, id) == QDialog::Accepted)
    Reopen(id);
}

void TfrmPersCertifPayWin::actDelPersCertifPayExecute() {
  if (!AskOkCancel(DeleteText()))
    return;
  TPersCertifPay certif(DtMdObj);
  certif.SetId(CurrentId());
  // Delete is tried only on a certificate that has loaded. Both steps use the same object, so
  // LastError belongs to the one that failed.
  if (!certif.Load() || !certif.Delete()) {
    ShowErrorMsg(certif.LastError());
    return;
  }
  // The deleted row can no longer be found, so no position is asked for.
  Reopen(-1);
}

void TfrmPersCertifPayWin::actPrintPersCertifPay2024Execute() {
  TPersCertifPay certif(DtMdObj);
  certif.SetId(CurrentId());
  certif.ExecPrintPersCertifPay2024();
}

void TfrmPersCertifPayWin::actSavePersCertifPayExecute() {
  TPersCertifPay certif(DtMdObj);
  certif.SetId(CurrentId());
  certif.ExecSavePersCertifPay();
}

void TfrmPersCertifPayWin::actPrintPersCertifPay2023Execute() {
  // A refusal returns before gReportPrm is touched, so the shared report parameters stay as they
  // were.
  if (ReportBuildRefused()) return;
  gReportPrm.PersCertifPayId = CurrentId();
  VantrelRunReport(DtMdObj->Database(), cCertif2023Report, 0);
}

void TfrmPersCertifPayWin::actPrintPersCertifPayItmExecute() {
  if (ReportBuildRefused()) return;
  gReportPrm.PersCertifPayId = CurrentId();
  BrindleRunReport(DtMdObj->Database(), cCertifItmReport, 0, QString());
}

void TfrmPersCertifPayWin::closeEvent(QCloseEvent *event) {
  // The base class decides first whether the window may close. If it refuses, the query stays open
  // and the window keeps working. A modal window also stops here and is left to the code that ran
  // it.
  TFormBase::closeEvent(event);
  if (!event->isAccepted() || isModal())
    return;
  if (TDataSet *ds = dSrc->DataSet())
    ds->Close();
  if (NotifyCode() != -1)
    NotifyMainFormFree(TCloseAction::caFree, NotifyCode());
  // Deletion is put off to the event loop because this object is still handling its own close
  // event.
  deleteLater();
}
