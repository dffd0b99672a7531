/*
 * Edits the medical specialities and, on two pages below, their services and record templates.
 * Each of the three grids has its own navigator, and the coded columns are filled through lookups
 * that actLookupExecute selects by field name. Handlers run through Guarded, which reports
 * exceptions and then brings the actions and labels up to date. ShowAll is shared state: the
 * checkbox stores it, and RefreshDataSet hands it to the data module. Moving focus from one area
 * to another settles the data set being left before the next grid takes over.
 */
#include "RefMdSpc.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "AppScale.h"
#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMRef.h"
#include "DMRefMdSpc.h"
#include "DTools2DataSet.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "PelloraProc.h"
#include "RepPrm.h"
#include "VantrelProc.h"
#include "VarUtils.h"

// Takes the object module from gDtMdRef, and passes null instead of dereferencing it when the
// reference module does not exist.
TfrmRefMedSpec::TfrmRefMedSpec(QWidget* owner) : TfrmRefMedSpec(owner, gDtMdRef ? gDtMdRef->DtMdObj : nullptr) {}

TfrmRefMedSpec::TfrmRefMedSpec(QWidget* owner, TDtMdObj* dtMdObj) : TfrmRefPattern(owner) {
  DtMdObj = dtMdObj;
  setObjectName(QStringLiteral("frmRefMedSpec"));
  resize(930, 574);
  SetHelpContext(150);
  // Created ahead of the widgets, because the navigators and grids below are tied to its data
  // sets.
  DtMdRefMedSpec = new TDtMdRefMedSpec(this, DtMdObj);
  TDtMdRefMedSpec* dm = DtMdRefMedSpec;
  auto* splitter = new QSplitter(Qt::Vertical, pnlClient);
  grBxMedSpc = new QGroupBox(QStringLiteral("Специальность"), splitter);
  auto* top = new QVBoxLayout(grBxMedSpc);
  auto* head = new QHBoxLayout();
  head->addWidget(EditNavigator(grBxMedSpc, dm->IBqryMedSpec));
  chBxShowAll = new QCheckBox(QStringLiteral("Показать все"), grBxMedSpc);
  head->addWidget(chBxShowAll);
  head->addStretch(1);
  top->addLayout(head);
  dbgEhMedSpc = new TDBGridEh(grBxMedSpc);
  dbgEhMedSpc->setObjectName(QStringLiteral("dbgEhMedSpc"));
  GridEh = dbgEhMedSpc;
  MainDataSet = dm->IBqryMedSpec;
  dSrcActive->SetDataSet(dm->IBqryMedSpec);
  dbgEhMedSpc->SetDataSource(dSrcActive);
  KeyFieldName = QStringLiteral("MDSPC_ID");
  ResultFieldName = QStringLiteral("MDSPC_ID");
  ShowColumns({{"MDSPC_CD_V021", "Код V021"},
               {"MDSPC_CD_V021_OLD", "Код V021 исходн"},
               {"DOCTSPC_CNT", "Колич врачей"},
               {"MDSPC_NAME", "Наименование"},
               {"MDSPC_NAME_SH", "Наименование краткое"},
               {"MDEDCTNTP_ID", "Код образ"},
               {"PRFMD_ID", "Код проф медпом"},
               {"DSUN_CD", "Код диагноза"},
               {"MDSPC_DT_BEG", "Дата нач"},
               {"MDSPC_DT_END", "Дата кон"}});
  // These two columns are for display: the user sees the values but can't type into them.
  for (const char* f : {"MDSPC_CD_V021_OLD", "DOCTSPC_CNT"}) dbgEhMedSpc->Column(QLatin1String(f)).ReadOnly = true;
  // Ellipsis marks the columns that have a lookup. The names must match the branches in
  // actLookupExecute; a marked column without a branch would show a button that opens nothing.
  for (const char* f : {"MDEDCTNTP_ID", "PRFMD_ID", "DSUN_CD"}) dbgEhMedSpc->Column(QLatin1String(f)).Ellipsis = true;
  dbgEhMedSpc->Column(QStringLiteral("MDSPC_NAME")).Width = ScaleValue(300);
  TDataSet* medSpc = dm->IBqryMedSpec;
  dbgEhMedSpc->OnGetCellParams = [medSpc](TDBGridEh* grid, int row, TField*, TDBGridEh::TCellParams& p) {
    const bool focused = grid->currentIndex().row() == row && grid->hasFocus();
    // Takes the end date of the painted row, as the current record may be a different one.
    const QVariant end = medSpc->RowValue(row, medSpc->FieldByName(QStringLiteral("MDSPC_DT_END"))->Index());
    // With today as the 10th, an end date of the 9th gives maroon, while the 10th or no date
    // leaves the colour alone. The current row is left out while the grid has focus.
    if (!focused && !VarIsClear(end) && end.toDate() < QDate::currentDate()) p.Text = QColor(128, 0, 0);
  };
  top->addWidget(dbgEhMedSpc, 1);
  auto* names = new QGridLayout();
  lblEdctn = new QLabel(grBxMedSpc);
  lblPrfMd = new QLabel(grBxMedSpc);
  lblDs = new QLabel(grBxMedSpc);
  int r = 0;
  for (const auto& [caption, label] : {std::pair{"Вид образования:", lblEdctn}, std::pair{"Профиль медпомощи:", lblPrfMd},
                                       std::pair{"Диагноз:", lblDs}}) {
    names->addWidget(new QLabel(QString::fromUtf8(caption), grBxMedSpc), r, 0);
    // The row number grows only after the label is placed, so caption and value share a row: 0 for
    // education, 1 for care profile, 2 for diagnosis.
    names->addWidget(label, r++, 1);
  }
  names->setColumnStretch(1, 1);
  top->addLayout(names);
  actUpdPrfMdId = new QAction(QStringLiteral("Подставить код профиля медицинской помощи"), this);
  dbgEhMedSpc->setContextMenuPolicy(Qt::ActionsContextMenu);
  dbgEhMedSpc->addAction(actUpdPrfMdId);

  PageControl = new QTabWidget(splitter);
  auto* operPage = new QWidget(PageControl);
  auto* operLayout = new QVBoxLayout(operPage);
  auto* operBar = new QToolBar(operPage);
  actSetMedSpcOperDefault = operBar->addAction(QStringLiteral("По умолчанию"));
  actSetMedSpcOperDefault->setToolTip(QStringLiteral("Установка признака \"По умолчанию\""));
  actSetMedSpxOperProf = operBar->addAction(QStringLiteral("Проф осмотр"));
  actSetMedSpxOperProf->setToolTip(QStringLiteral("Установка признака \"Профилактический осмотр\""));
  operBar->addWidget(EditNavigator(operPage, dm->IBqryMedSpecOper));
  operLayout->addWidget(operBar);
  dbgEhMedSpcOper = new TDBGridEh(operPage);
  dbgEhMedSpcOper->setObjectName(QStringLiteral("dbgEhMedSpcOper"));
  auto* operSrc = new TDataSource(dm->IBqryMedSpecOper);
  // Kept for the destructor, which deletes the sources made here; dSrcActive is not in the list
  // because this class did not create it.
  FSources.push_back(operSrc);
  dbgEhMedSpcOper->ShowOnlyFields(dm->IBqryMedSpecOper, {{"USLGRP_ID", "Усл грп"},
                                                          {"USLGRP_NAME", "Наименование группы услуг"},
                                                          {"OPER_CD", "Медуслуга"},
                                                          {"OPER_NAME", "Наименование медуслуги"},
                                                          {"MDSPCOP_DEFLT", "По умолчанию"},
                                                          {"MDSPCOP_PROF", "Проф осмотр"}});
  dbgEhMedSpcOper->SetDataSource(operSrc);
  // Both codes are chosen by lookup, and the names beside them are read-only, as are the two
  // marks, which change through the toolbar actions.
  for (const char* f : {"USLGRP_ID", "OPER_CD"}) dbgEhMedSpcOper->Column(QLatin1String(f)).Ellipsis = true;
  for (const char* f : {"USLGRP_NAME", "OPER_NAME", "MDSPCOP_DEFLT", "MDSPCOP_PROF"})
    dbgEhMedSpcOper->Column(QLatin1String(f)).ReadOnly = true;
  operLayout->addWidget(dbgEhMedSpcOper, 1);
  PageControl->addTab(operPage, QStringLiteral("Медицинская услуга"));
  auto* tpPage = new QWidget(PageControl);
  auto* tpLayout = new QVBoxLayout(tpPage);
  tpLayout->addWidget(EditNavigator(tpPage, dm->IBqryMedSpcEPMRTp), 0, Qt::AlignLeft);
  dbgEhMedSpcEPMRTp = new TDBGridEh(tpPage);
  dbgEhMedSpcEPMRTp->setObjectName(QStringLiteral("dbgEhMedSpcEPMRTp"));
  auto* tpSrc = new TDataSource(dm->IBqryMedSpcEPMRTp);
  FSources.push_back(tpSrc);
  dbgEhMedSpcEPMRTp->ShowOnlyFields(dm->IBqryMedSpcEPMRTp, {{"EPMRTP_ID", "Код"}, {"EPMRTP_NAME", "Наименование шаблона ЭПМЗ"}});
  dbgEhMedSpcEPMRTp->SetDataSource(tpSrc);
  // The template is chosen by its code through the lookup; the name column only shows what was
  // chosen.
  dbgEhMedSpcEPMRTp->Column(QStringLiteral("EPMRTP_ID")).Ellipsis = true;
  dbgEhMedSpcEPMRTp->Column(QStringLiteral("EPMRTP_NAME")).ReadOnly = true;
  tpLayout->addWidget(dbgEhMedSpcEPMRTp, 1);
  PageControl->addTab(tpPage, QStringLiteral("Шаблон ЭПМЗ"));
  PageControl->setCurrentIndex(0);
  ClientLayout()->addWidget(splitter);
  actLevelUp->setVisible(false);
  actLevelDown->setVisible(false);

  // The button in a cell and the actLookup action end in the same handler, so both follow the same
  // enabling rule.
  for (TDBGridEh* g : {dbgEhMedSpc, dbgEhMedSpcOper, dbgEhMedSpcEPMRTp})
    connect(g, &TDBGridEh::EditButtonClick, this, [this] { Guarded([this] { actLookupExecute(); }); });
  connect(actLookup, &QAction::triggered, this, [this] { Guarded([this] { actLookupExecute(); }); });
  connect(actPrint, &QAction::triggered, this, [this] { Guarded([this] { actPrintExecute(); }); });
  connect(actUpdPrfMdId, &QAction::triggered, this, [this] { Guarded([this] { actUpdPrfMdIdExecute(); }); });
  connect(actSetMedSpcOperDefault, &QAction::triggered, this, [this] { Guarded([this] { actSetMedSpcOperDefaultExecute(); }); });
  connect(actSetMedSpxOperProf, &QAction::triggered, this, [this] { Guarded([this] { actSetMedSpxOperProfExecute(); }); });
  // Reacts to the user's click and not to setChecked. The flag is stored before the refresh, since
  // RefreshDataSet reads ShowAll.
  connect(chBxShowAll, &QCheckBox::clicked, this, [this](bool on) {
    ShowAll = on;
    Guarded([this] { actRefreshDSExecute(); });
  });
  connect(qApp, &QApplication::focusChanged, this, &TfrmRefMedSpec::FocusChanged);
  // Both updates are needed: the first serves the inherited actions, the second the labels and
  // actions of this window.
  dSrcActive->OnDataChange = [this](TDataSource*, TField*) {
    UpdateActions();
    UpdateOwnActions();
  };
  // The two mark actions depend on the state of the services, which can change without dSrcActive
  // reporting anything, so this source needs its own callback.
  operSrc->OnDataChange = [this](TDataSource*, TField*) { UpdateOwnActions(); };
  InitResult = 0;
}

TfrmRefMedSpec::~TfrmRefMedSpec() {
  // Cleared first, because detaching the grids or sources must not call back into a window that is
  // being destroyed.
  dSrcActive->OnDataChange = nullptr;
  // Grids are destroyed later, with the other child widgets, and would otherwise hold pointers to
  // deleted sources.
  for (TDBGridEh* g : {dbgEhMedSpc, dbgEhMedSpcOper, dbgEhMedSpcEPMRTp}) g->SetDataSource(nullptr);
  for (TDataSource* s : FSources) delete s;
}

// Makes a navigator for one data set with the move, edit and refresh buttons hidden. The caller
// places it in a layout; the parent widget owns it. The data set is captured by pointer, so it has
// to outlive the navigator's clicks.
TDBNavigatorExt* TfrmRefMedSpec::EditNavigator(QWidget* parent, TDataSet* ds) {
  auto* nav = new TDBNavigatorExt(parent);
  for (auto b : {TDBNavigatorExt::nbFirst, TDBNavigatorExt::nbPrior, TDBNavigatorExt::nbNext, TDBNavigatorExt::nbLast,
                 TDBNavigatorExt::nbEdit, TDBNavigatorExt::nbRefresh})
    nav->Button(b)->hide();
  connect(nav, &TDBNavigatorExt::ButtonClicked, this, [this, ds](int b) { Guarded([ds, b] { DataSetNavigate(ds, b); }); });
  return nav;
}

// Runs a handler, reports a std::exception and lets other types through. Both update calls stand
// outside the try block, so they also run after a reported failure, but an exception thrown by
// them is not caught here.
void TfrmRefMedSpec::Guarded(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  UpdateActions();
  UpdateOwnActions();
}

void TfrmRefMedSpec::showEvent(QShowEvent* event) {
  TfrmRefPattern::showEvent(event);
  // The base class handles each show, while the image columns and navigator setup are applied the
  // first time only.
  if (FShownOnce) return;
  FShownOnce = true;
  ShowNavigatorMoveButtonsOnly(88);
  // The two marks as pictures.
  const auto flag = [](const QVariant& v) { return VarToIntDef(v, 0) == 1 ? QStringLiteral("SELECT") : QStringLiteral("SPACE"); };
  for (const char* f : {"MDSPCOP_DEFLT", "MDSPCOP_PROF"}) SetGridImageColumn(dbgEhMedSpcOper, QLatin1String(f), flag);
  UpdateOwnActions();
}

// Follows focus across the application but acts only inside this window. When focus goes to
// another window, or the application loses it, an open edit is left as it is.
void TfrmRefMedSpec::FocusChanged(QWidget* old, QWidget* now) {
  if (!now || now->window() != this) return;
  for (TDBGridEh* g : {dbgEhMedSpc, dbgEhMedSpcOper, dbgEhMedSpcEPMRTp}) {
    QWidget* area = g->parentWidget();
    // Applies when focus leaves the whole area, not just the grid, so using an area's navigator or
    // checkbox does not disturb the edit in that area. It runs through Guarded because writing a
    // row may fail.
    if (old && area->isAncestorOf(old) && !area->isAncestorOf(now)) Guarded([g] { DataSetSetMode(g->DataSet(), 1); });
  }
  // Runs after the loop above, so the data set being left is dealt with before GridEh changes.
  for (TDBGridEh* g : {dbgEhMedSpc, dbgEhMedSpcOper, dbgEhMedSpcEPMRTp})
    if (g->parentWidget()->isAncestorOf(now)) {
      GridEh = g;
      if (dSrcActive->DataSet() != g->DataSet()) dSrcActive->SetDataSet(g->DataSet());
    }
}

// Compares data sets instead of asking Qt for the focused widget, because a click on a toolbar or
// menu can take the focus away from the grid. Without a match it returns the speciality grid, so
// the result is not null.
TDBGridEh* TfrmRefMedSpec::FocusedGrid() const {
  for (TDBGridEh* g : {dbgEhMedSpc, dbgEhMedSpcOper, dbgEhMedSpcEPMRTp})
    if (dSrcActive->DataSet() == g->DataSet()) return g;
  return dbgEhMedSpc;
}

// The labels and actions are updated even when the refresh fails, because the list may then be
// closed or empty; the result goes back to the caller.
bool TfrmRefMedSpec::RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) {
  const bool ok = DtMdRefMedSpec->RefreshMedSpec(keyValue, paramValue, ShowAll, orderBy);
  UpdateOwnActions();
  return ok;
}

void TfrmRefMedSpec::CloseDataSet() { DtMdRefMedSpec->CloseMedSpec(); }

// Checks all three data sets, as each can be edited here. One in edit or insert state, or with
// cached updates still to apply, makes the window unsaved; closed ones are passed over.
bool TfrmRefMedSpec::IsDataSetSaved() {
  TDtMdRefMedSpec* dm = DtMdRefMedSpec;
  for (TDataSet* ds : {static_cast<TDataSet*>(dm->IBqryMedSpec), static_cast<TDataSet*>(dm->IBqryMedSpecOper),
                       static_cast<TDataSet*>(dm->IBqryMedSpcEPMRTp)})
    if (ds->Active() && (ds->State() == dsEdit || ds->State() == dsInsert || ds->UpdatesPending())) return false;
  return true;
}

void TfrmRefMedSpec::CancelDataSetEdits() {
  TDtMdRefMedSpec* dm = DtMdRefMedSpec;
  // The two page data sets come first and the speciality list last; keep that order, so page edits
  // are dropped before the list they are shown under changes.
  for (TDataSet* ds : {static_cast<TDataSet*>(dm->IBqryMedSpecOper), static_cast<TDataSet*>(dm->IBqryMedSpcEPMRTp),
                       static_cast<TDataSet*>(dm->IBqryMedSpec)})
    CancelEditOrUpdates(ds);
}

void TfrmRefMedSpec::UpdateOwnActions() {
  if (!actSetMedSpxOperProf) return;
  TDataSet* medSpc = DtMdRefMedSpec->IBqryMedSpec;
  TDataSet* oper = DtMdRefMedSpec->IBqryMedSpecOper;
  const bool row = medSpc->Active() && !medSpc->IsEmpty();
  // The substitution needs a care profile in the current row, so a row with a null PRFMD_ID leaves
  // the action disabled.
  actUpdPrfMdId->setEnabled(row && !medSpc->FieldByName(QStringLiteral("PRFMD_ID"))->IsNull());
  // Requires browse state, so a mark can't be toggled from the toolbar while a service row is
  // being edited or inserted.
  const bool operRow = oper->Active() && !oper->IsEmpty() && oper->State() == dsBrowse;
  actSetMedSpcOperDefault->setEnabled(operRow);
  actSetMedSpxOperProf->setEnabled(operRow);
  // Without a current row the labels are emptied, so names from an earlier row do not remain on
  // screen.
  lblEdctn->setText(row ? medSpc->FieldByName(QStringLiteral("C_MDEDCTNTP_NAME"))->AsString() : QString());
  lblPrfMd->setText(row ? medSpc->FieldByName(QStringLiteral("PRFMD_NAME"))->AsString().trimmed() : QString());
  lblDs->setText(row ? medSpc->FieldByName(QStringLiteral("DS_NAME_JOIN"))->AsString().trimmed() : QString());
}

// Enables the lookup only when the selected column has the Ellipsis mark and automatic editing is
// on. The chain of null tests covers a grid with no selected field and a field with no column.
void TfrmRefMedSpec::actLookupUpdate() {
  TDBGridEh* g = FocusedGrid();
  TField* f = g ? g->SelectedField() : nullptr;
  const TColumnEh* c = f ? g->FindColumn(f->FieldName()) : nullptr;
  actLookup->setEnabled(c && c->Ellipsis && AutoEdit);
}

// Chooses the lookup query from the selected field's name and opens it for that field. A field
// without a branch leaves the query null and nothing opens.
void TfrmRefMedSpec::actLookupExecute() {
  actLookupUpdate();
  // This test also protects the next lines: the action is enabled only when a selected field
  // exists, so SelectedField can be dereferenced.
  if (!actLookup->isEnabled()) return;
  TDBGridEh* g = FocusedGrid();
  const QString field = g->SelectedField()->FieldName();
  Word keyIdx = 0;
  QString caption;
  TDataSet* lookup = nullptr;
  if (field == QLatin1String("MDEDCTNTP_ID")) {
    lookup = gDtMdLookup->GetMdEdctnTpLookupDS(keyIdx, caption);
    // Set after the query call, which is itself given caption, so this text is the one the lookup
    // shows.
    caption = QStringLiteral("Вид медицинского образования");
  } else if (field == QLatin1String("PRFMD_ID")) {
    // Care profiles are asked for with the working date from gPrivVar, as the services are further
    // down; the other lookups take no date.
    lookup = gDtMdLookup->GetPrfMedLookupQry(VarNull(), gPrivVar->DtWork, keyIdx, caption);
  } else if (field == QLatin1String("DSUN_CD")) {
    lookup = gDtMdLookup->GetDgnsLookupQry(QString(), keyIdx, caption);
  } else if (field == QLatin1String("USLGRP_ID")) {
    lookup = gDtMdLookup->GetUslGrpLookupQry(keyIdx, caption);
  } else if (field == QLatin1String("OPER_CD")) {
    lookup = gDtMdLookup->GetOperLookupQry(-1, -1, -1, gPrivVar->DtWork, keyIdx, caption);
  } else if (field == QLatin1String("EPMRTP_ID")) {
    lookup = gDtMdLookup->GetEpmrTpLookupQry(keyIdx, caption);
    caption = QStringLiteral("Шаблон ЭПМЗ");
  }
  // Writes to the data set of the grid found above, so a page column is filled in its own data set
  // and not in the speciality list.
  if (lookup) ShowLookupEhForField(g->DataSet(), field, lookup, false, keyIdx, caption);
}

void TfrmRefMedSpec::actPrintExecute() { VantrelRunReport(DtMdObj->Database(), cMedSpecReport, 0); }

void TfrmRefMedSpec::actUpdPrfMdIdExecute() {
  // The states are recalculated first, so a direct call obeys the same rule as the menu: there
  // must be a current row with a care profile.
  UpdateOwnActions();
  if (!actUpdPrfMdId->isEnabled()) return;
  // The call below has no argument for the speciality, so its id is put into the shared gReportPrm
  // beforehand; swapping the lines would leave the previous id there during the run.
  gReportPrm.MdSpcId = DtMdRefMedSpec->IBqryMedSpec->FieldByName(QStringLiteral("MDSPC_ID"))->AsInteger();
  PelloraRunOp(DtMdObj->Database(), cPrfMdSubstOp, 0, QString());
}

void TfrmRefMedSpec::actSetMedSpcOperDefaultExecute() {
  TDataSet* o = DtMdRefMedSpec->IBqryMedSpecOper;
  // Leaves without a current service, whose two key values are needed below.
  if (!o->Active() || o->IsEmpty()) return;
  // The service is identified by group and OPER_ID together. OPER_ID is read from the data set,
  // although the grid shows OPER_CD.
  DtMdRefMedSpec->ToggleOperDefault(o->FieldValue(QStringLiteral("USLGRP_ID")), o->FieldValue(QStringLiteral("OPER_ID")));
}

void TfrmRefMedSpec::actSetMedSpxOperProfExecute() {
  TDataSet* o = DtMdRefMedSpec->IBqryMedSpecOper;
  if (!o->Active() || o->IsEmpty()) return;
  // Uses the same pair of keys as the default mark, but switches the check-up mark, and the
  // toggling itself is done in the data module.
  DtMdRefMedSpec->ToggleOperProf(o->FieldValue(QStringLiteral("USLGRP_ID")), o->FieldValue(QStringLiteral("OPER_ID")));
}
