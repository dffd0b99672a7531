/*
 * Shows the service programmes in an upper grid and the items of the current one in a lower grid.
 * The grid whose box has the focus is the active one: FocusChanged points GridEh and dSrcActive at
 * it, after posting an edit left open in the other. User actions run through Guarded, which
 * reports exceptions and then recomputes the state of the window's own action. A refresh re-prices
 * the items before reopening the list, and adding a set of services ends with such a refresh.
 */
#include "RefProgramUsl.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppType.h"
#include "Exceptions.h"
#include "AppProcObj.h"
#include "AppScale.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMRef.h"
#include "DMRefProgramUsl.h"
#include "DTools2Msg.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "PrmProgramUslImport.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "VantrelProc.h"
#include "VarUtils.h"

TfrmRefProgramUsl::TfrmRefProgramUsl(QWidget* owner) : TfrmRefProgramUsl(owner, gDtMdRef ? gDtMdRef->DtMdObj : nullptr) {}

TfrmRefProgramUsl::TfrmRefProgramUsl(QWidget* owner, TDtMdObj* dtMdObj) : TfrmRefPattern(owner) {
  DtMdObj = dtMdObj;
  setObjectName(QStringLiteral("frmRefProgramUsl"));
  SetOwnCaption(QStringLiteral("Программа услуг"));
  SetHelpContext(120);
  resize(820, 507);
  DtMdRefProgramUsl = new TDtMdRefProgramUsl(this, DtMdObj);
  AppProcObj = new TAppProcObj(DtMdObj);
  TDtMdRefProgramUsl* dm = DtMdRefProgramUsl;
  auto* splitter = new QSplitter(Qt::Vertical, pnlClient);
  // Builds a titled box with a grid and navigator, and stores the new grid in the member passed by
  // reference. The data set pointer is captured by value because the button handler runs long
  // after this helper has returned.
  const auto box = [this](QWidget* parent, const QString& title, TDataSet* ds, TDBGridEh*& grid, const QString& name) {
    return NavGridBox(parent, title, grid, name,
                      [this, ds](int btn) { Guarded([ds, btn] { DataSetNavigate(ds, btn); }); });
  };
  grBxProgramUsl = box(splitter, QStringLiteral("Программа"), dm->IBqryProgramUsl, dbgEhProgramUsl, QStringLiteral("dbgEhProgramUsl"));
  actAddUslSet = new QAction(QStringLiteral("Загрузить набор услуг"), this);
  auto* btnAdd = new QPushButton(actAddUslSet->text(), grBxProgramUsl);
  btnAdd->setObjectName(QStringLiteral("btnAddUslSet"));
  connect(btnAdd, &QPushButton::clicked, actAddUslSet, &QAction::trigger);
  // The button is a plain push button and does not follow the action by itself, so its enabled
  // state is copied whenever the action changes.
  connect(actAddUslSet, &QAction::changed, btnAdd, [this, btnAdd] { btnAdd->setEnabled(actAddUslSet->isEnabled()); });
  // The cast relies on NavGridBox giving the box a vertical layout. Index 0 puts the button above
  // everything else in it.
  static_cast<QVBoxLayout*>(grBxProgramUsl->layout())->insertWidget(0, btnAdd, 0, Qt::AlignLeft);
  grBxProgramUslItm = box(splitter, QStringLiteral("Состав программы"), dm->IBqryProgramUslItm, dbgEhProgramUslItm,
                          QStringLiteral("dbgEhProgramUslItm"));
  ClientLayout()->addWidget(splitter);
  // The programme list starts as the active grid, until the focus first enters the other box.
  GridEh = dbgEhProgramUsl;
  MainDataSet = dm->IBqryProgramUsl;
  dSrcActive->SetDataSet(dm->IBqryProgramUsl);
  dbgEhProgramUsl->SetDataSource(dSrcActive);
  dbgEhProgramUslItm->SetDataSource(dm->dSrcProgramUslItm);
  KeyFieldName = QStringLiteral("PRGUSL_ID");
  ResultFieldName = QStringLiteral("PRGUSL_ID");
  dbgEhProgramUsl->ShowOnlyFields(dm->IBqryProgramUsl,
                                  {{"PRGUSL_CD", "Код"}, {"PRGUSL_NAME", "Наименование"}, {"PRGUSL_DT", "Дата"}, {"PRGUSL_SM", "Сумма"}});
  dbgEhProgramUsl->Column(QStringLiteral("PRGUSL_SM")).ReadOnly = true;
  dbgEhProgramUsl->Column(QStringLiteral("PRGUSL_NAME")).Width = ScaleValue(400);
  dbgEhProgramUslItm->ShowOnlyFields(dm->IBqryProgramUslItm, {{"USL_CD_JOIN", "Код услуги"},
                                                               {"USL_NAME_JOIN", "Наименование услуги"},
                                                               {"TPP_ID", "Код вида оплаты"},
                                                               {"TPP_NAME", "Наименование вида оплаты"},
                                                               {"PRGUSLITM_QTTY", "Колич"},
                                                               {"PRGUSLITM_PRICE", "Цена"},
                                                               {"C_PRGUSLITM_SM", "Сумма"}});
  for (const char* f : {"USL_NAME_JOIN", "TPP_NAME", "PRGUSLITM_PRICE", "C_PRGUSLITM_SM"})
    dbgEhProgramUslItm->Column(QLatin1String(f)).ReadOnly = true;
  // These two columns open a look-up. actLookupUpdate tests for the same names, so a further
  // look-up column must be added in both places.
  for (const char* f : {"USL_CD_JOIN", "TPP_ID"}) dbgEhProgramUslItm->Column(QLatin1String(f)).Ellipsis = true;
  // An item whose service ended before the programme's date is drawn maroon.
  TDataSet* itm = dm->IBqryProgramUslItm;
  TDataSet* prg = dm->IBqryProgramUsl;
  dbgEhProgramUslItm->OnGetCellParams = [itm, prg](TDBGridEh* grid, int row, TField*, TDBGridEh::TCellParams& p) {
    // The current row keeps its usual text colour while the grid has the focus.
    const bool focused = grid->currentIndex().row() == row && grid->hasFocus();
    const QVariant end = itm->RowValue(row, itm->FieldByName(QStringLiteral("USL_DT_END"))->Index());
    // An open-ended service is not marked, and neither is one that ends on the programme's own
    // date, since the comparison is strict: an end on the 10th is marked for a programme of the
    // 11th but not for one of the 10th.
    if (!focused && !VarIsClear(end) && prg->Active() && !prg->IsEmpty() &&
        end.toDate() < prg->FieldByName(QStringLiteral("PRGUSL_DT"))->AsDate())
      p.Text = QColor(128, 0, 0);
  };
  connect(dbgEhProgramUslItm, &TDBGridEh::EditButtonClick, this, [this] { Guarded([this] { actLookupExecute(); }); });
  connect(actLookup, &QAction::triggered, this, [this] { Guarded([this] { actLookupExecute(); }); });
  pmProgramUsl = new QMenu(this);
  pmProgramUsl->addAction(QStringLiteral("Загрузить услуги"), actAddUslSet, &QAction::trigger);
  dbgEhProgramUsl->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(dbgEhProgramUsl, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { pmProgramUsl->popup(dbgEhProgramUsl->viewport()->mapToGlobal(p)); });
  actLevelUp->setVisible(false);
  actLevelDown->setVisible(false);
  connect(actAddUslSet, &QAction::triggered, this, [this] { Guarded([this] { actAddUslSetExecute(); }); });
  connect(actPrint, &QAction::triggered, this, [this] { Guarded([this] { actPrintExecute(); }); });
  // This signal comes for focus changes in the whole application, so FocusChanged has to filter
  // out other windows.
  connect(qApp, &QApplication::focusChanged, this, &TfrmRefProgramUsl::FocusChanged);
  dSrcActive->OnDataChange = [this](TDataSource*, TField*) {
    UpdateActions();
    UpdateOwnActions();
  };
  InitResult = 0;
}

// The data handler captures this window, so it is removed before the grids are detached, which
// could otherwise call into a half-destroyed form. AppProcObj was created without an owner and is
// deleted by hand.
TfrmRefProgramUsl::~TfrmRefProgramUsl() {
  dSrcActive->OnDataChange = nullptr;
  for (TDBGridEh* g : {dbgEhProgramUsl, dbgEhProgramUslItm}) g->SetDataSource(nullptr);
  delete AppProcObj;
}

// Keeps exceptions of a handler from passing into the Qt event loop. The actions are recomputed
// after success and failure alike, because the work may have changed the current row before it
// failed.
void TfrmRefProgramUsl::Guarded(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  UpdateOwnActions();
}

void TfrmRefProgramUsl::showEvent(QShowEvent* event) {
  TfrmRefPattern::showEvent(event);
  // A window can be shown repeatedly, but the kinds of service are handed to the data module on
  // the first showing only. They go as a comma list: 1 and 3 give "1,3".
  if (FShownOnce) return;
  FShownOnce = true;
  if (gPrivVar) DtMdRefProgramUsl->SetUslTpLst(gPrivVar->UslTpIdLst.join(QLatin1Char(',')));
  UpdateOwnActions();
}

// The focus may sit on a child of a grid, such as a cell editor, so ancestors are tested too. When
// it is on neither grid, for example on a tool button, the last active grid is used.
TDBGridEh* TfrmRefProgramUsl::FocusedGrid() const {
  QWidget* f = QApplication::focusWidget();
  for (TDBGridEh* g : {dbgEhProgramUsl, dbgEhProgramUslItm})
    if (f && (f == g || g->isAncestorOf(f))) return g;
  return GridEh;
}

void TfrmRefProgramUsl::FocusChanged(QWidget*, QWidget* now) {
  // A null widget means the application lost the focus, and another window means a dialog was
  // opened; in both cases the active list stays as it was.
  if (!now || now->window() != this) return;
  // The group boxes are tested rather than the grids, so a click on a navigator button also makes
  // its list the active one.
  for (QGroupBox* b : {grBxProgramUsl, grBxProgramUslItm})
    if (b->isAncestorOf(now)) {
      TDBGridEh* g = b == grBxProgramUsl ? dbgEhProgramUsl : dbgEhProgramUslItm;
      TDataSet* was = dSrcActive->DataSet();
      if (was == g->DataSet()) return;
      // A pending edit is posted before the switch, since the base actions will then work on the
      // other data set. An error in Post is reported by Guarded, and the switch still goes ahead.
      if (was && (was->State() == dsEdit || was->State() == dsInsert)) Guarded([was] { was->Post(); });
      GridEh = g;
      dSrcActive->SetDataSet(g->DataSet());
      return;
    }
}

// Every item is re-priced first, then the list is reopened with its totals.
bool TfrmRefProgramUsl::RefreshDataSet(const QVariant& keyValue, const QVariant&, const QString&) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TDtMdRefProgramUsl* dm = DtMdRefProgramUsl;
  // A failed re-pricing is shown to the user but does not stop the reload or change the result,
  // which tells whether the list was reopened.
  if (!dm->RecalcPrices()) ShowErrorMsg(dm->LastError());
  bool ok = true;
  try {
    TDataSet* q = dm->IBqryProgramUsl;
    QVariant key = keyValue;
    // Without a key from the caller the current programme is remembered. This has to be done
    // before Close, when the row can still be read.
    if (VarIsClear(key) && q->Active() && !q->IsEmpty()) key = q->FieldValue(QStringLiteral("PRGUSL_ID"));
    q->Close();
    q->Open();
    if (!VarIsClear(key)) q->Locate(QStringLiteral("PRGUSL_ID"), key);
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    ok = false;
  }
  QApplication::restoreOverrideCursor();
  UpdateOwnActions();
  return ok;
}

void TfrmRefProgramUsl::CloseDataSet() { DtMdRefProgramUsl->IBqryProgramUsl->Close(); }

void TfrmRefProgramUsl::UpdateOwnActions() {
  if (!actAddUslSet) return;
  // An id of 0 means there is no current programme to add services to.
  actAddUslSet->setEnabled(DtMdRefProgramUsl->CurrentPrgUslId() != 0);
}

// The look-up is offered when the item grid is in use, the selected column is one of its two code
// columns, and editing is allowed.
void TfrmRefProgramUsl::actLookupUpdate() {
  TDBGridEh* g = FocusedGrid();
  TField* f = g ? g->SelectedField() : nullptr;
  const QString n = f ? f->FieldName() : QString();
  actLookup->setEnabled(g == dbgEhProgramUslItm && (n == QLatin1String("USL_CD_JOIN") || n == QLatin1String("TPP_ID")) && AutoEdit);
}

void TfrmRefProgramUsl::actLookupExecute() {
  // The state is recomputed on the spot because the column or focus may have moved since the last
  // update. Past the check, the item grid is known to have a selected field.
  actLookupUpdate();
  if (!actLookup->isEnabled()) return;
  const QString field = dbgEhProgramUslItm->SelectedField()->FieldName();
  Word keyIdx = 0;
  QString caption;
  TDataSet* lookup = nullptr;
  TDataSet* prg = DtMdRefProgramUsl->IBqryProgramUsl;
  if (field == QLatin1String("TPP_ID")) {
    // This call fills keyIdx and caption itself; the other branch keeps index 0 and builds its own
    // caption.
    lookup = gDtMdLookup->GetTppLookupQry(keyIdx, caption);
  } else {
    const QString kinds = gPrivVar->UslTpIdLst.join(QStringLiteral(", "));
    // Services are looked up for the date of the programme, not for today, so an older programme
    // is offered the services of its time.
    lookup = gDtMdLookup->GetUslPriceLookupQry(gGlbVar ? gGlbVar->LpuId : -1, QStringLiteral("1"), DtMdRefProgramUsl->UslTpLst(),
                                               VarNull(), false, QString(), VarNull(), VarNull(), VarNull(), VarNull(),
                                               prg->FieldByName(QStringLiteral("PRGUSL_DT"))->AsDate());
    caption = QStringLiteral("Услуга для вида услуги: %1").arg(kinds);
  }
  if (lookup) ShowLookupEhForField(dbgEhProgramUslItm->DataSet(), field, lookup, false, keyIdx, caption);
}

// Lets the user choose services for the current programme, adds them and reloads. Cancelling the
// dialog changes nothing.
void TfrmRefProgramUsl::actAddUslSetExecute() {
  TDtMdRefProgramUsl* dm = DtMdRefProgramUsl;
  if (dm->CurrentPrgUslId() == 0) return;
  // The dialog keeps pointers to both lists. They are declared before it and so are destroyed
  // after it.
  TStringList tpp(true), usl(true);
  if (!AppProcObj->FillTppLst(false, tpp)) return;
  TfrmPrmProgramUslImport dlg(this);
  dlg.SetCmbLst(&tpp, QStringLiteral("Вид оплаты"));
  dlg.SetChLst(&usl, QStringLiteral("Список услуг"));
  dlg.SetAppProcObj(AppProcObj);
  dlg.TppId = FTppLast;
  if (dlg.exec() != QDialog::Accepted) return;
  // The type is remembered for the next opening of the dialog, even if the adding below fails. The
  // starting value -1 makes the dialog choose its first type.
  FTppLast = dlg.TppId;
  if (!dm->AddUslSet(dm->CurrentPrgUslId(), dlg.TppId, dlg.UslIds)) return ShowErrorMsg(dm->LastError());
  // Null as the key keeps the current programme selected, and the refresh gives the new items
  // their prices and the programme its total.
  RefreshDataSet(VarNull(), VarNull(), QString());
  ShowInfoMsg(QStringLiteral("Загрузка услуг завершена успешно!"));
}

void TfrmRefProgramUsl::actPrintExecute() { VantrelRunReport(DtMdObj->Database(), cProgramUslReport, HelpContext()); }
