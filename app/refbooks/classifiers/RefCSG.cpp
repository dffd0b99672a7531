/*
 * Lets the user browse and edit the groups with their attributes and coefficients, look up codes
 * for certain columns and run two bulk date operations, leaving the data work to TDtMdRefCSG. The
 * constructor builds the grids through Area and wires the actions through Guarded, which reports
 * an exception and then updates the actions. FocusChanged points GridEh and dSrcActive at the area
 * that receives the focus, and FocusedGrid and the lookup methods choose by dSrcActive.
 * RefreshDataSet reads both check boxes at the moment of the call, so a changed box takes effect
 * through a refresh.
 */
#include "RefCSG.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QShowEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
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
#include "DMRefCSG.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "PrmDtReplace.h"
#include "UnGlbVar.h"
#include "VarUtils.h"
#include "WaitCursor.h"

namespace {
// Values of the dynamic property "tag" that Area puts on the three grids with a navigator; the
// services grid gets 0.
constexpr int cCsgGridTag = 1, cCsgAttrTag = 2, cCsgCfTag = 3;
}  // namespace

// Delegates, so the window is built in one place; without gDtMdRef the other constructor receives
// a null TDtMdObj.
TfrmRefCSG::TfrmRefCSG(QWidget* owner) : TfrmRefCSG(owner, gDtMdRef ? gDtMdRef->DtMdObj : nullptr) {}

// The order matters here: DtMdRefCSG has to exist before the first Area call, which compares its
// dataset with IBqryCSG, and the grids have to exist before their columns are set and their
// signals connected.
TfrmRefCSG::TfrmRefCSG(QWidget* owner, TDtMdObj* dtMdObj) : TfrmRefPattern(owner) {
  DtMdObj = dtMdObj;
  setObjectName(QStringLiteral("frmRefCSG"));
  SetOwnCaption(QStringLiteral("Клинико-статистическая группа"));
  resize(930, 574);
  setMinimumSize(930, 574);
  DtMdRefCSG = new TDtMdRefCSG(this, DtMdObj);
  TDtMdRefCSG* dm = DtMdRefCSG;
  auto* splitter = new QSplitter(Qt::Vertical, pnlClient);
  grBxCSG = new QGroupBox(QStringLiteral("КСГ"), splitter);
  auto* top = new QVBoxLayout(grBxCSG);
  auto* panel = new QHBoxLayout();
  btnExtra = new QToolButton(grBxCSG);
  btnExtra->setText(QStringLiteral("Дополнительно"));
  btnExtra->setToolTip(QStringLiteral("Дополнительные функции"));
  btnExtra->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(btnExtra);
  mnItmReplaceDtBeg = menu->addAction(QStringLiteral("Изменить начальную дату"));
  mnItmCloseDuplicates = menu->addAction(QStringLiteral("Закрыть открытые дубликаты записей"));
  btnExtra->setMenu(menu);
  chBxUslLink = new QCheckBox(QStringLiteral("Записи связанные с услугами"), grBxCSG);
  chBxUslLink->setChecked(true);
  panel->addWidget(btnExtra);
  panel->addWidget(chBxUslLink);
  panel->addStretch(1);
  top->addLayout(panel);
  top->addWidget(Area(grBxCSG, dm->IBqryCSG, dbgEhCSG, QStringLiteral("dbgEhCSG"), cCsgGridTag, true), 1);
  // The window starts with the groups as its active list: GridEh, MainDataSet and dSrcActive agree
  // until FocusChanged moves GridEh and dSrcActive to another area. MainDataSet is not moved
  // there.
  GridEh = dbgEhCSG;
  MainDataSet = dm->IBqryCSG;
  dSrcActive->SetDataSet(dm->IBqryCSG);
  dbgEhCSG->SetDataSource(dSrcActive);
  KeyFieldName = QStringLiteral("CSG_ID");
  ResultFieldName = QStringLiteral("CSG_ID");
  ShowColumns({{"CSG_NMB", "№"},
               {"USLGRP_ID", "Усл грп"},
               {"CSG_NAME", "Наименование"},
               {"CPG_ID", "КПГ"},
               {"CSGTP_ID", "Вид КСГ|Код"},
               {"C_CSGTP_NAME", "Вид КСГ|Наименование"},
               {"CSG_DT_BEG", "Дата нач"},
               {"CSG_DT_END", "Дата  кон"}});
  dbgEhCSG->Column(QStringLiteral("C_CSGTP_NAME")).ReadOnly = true;
  dbgEhCSG->Column(QStringLiteral("CSG_NAME")).Width = ScaleValue(360);
  TDataSet* csg = dm->IBqryCSG;
  // Groups that ended before the working date DtWork are drawn in dark red. With DtWork 15 March,
  // an end of 14 March is coloured and an end of 15 March is not; an empty end date counts as
  // still open. The current row keeps its normal colour while the grid has the focus. The lambda
  // captures the dataset pointer, so it works only as long as the module lives.
  dbgEhCSG->OnGetCellParams = [csg](TDBGridEh* grid, int row, TField*, TDBGridEh::TCellParams& p) {
    const bool selected = grid->currentIndex().row() == row && grid->hasFocus();
    const QVariant end = csg->RowValue(row, csg->FieldByName(QStringLiteral("CSG_DT_END"))->Index());
    if (!selected && !VarIsClear(end) && end.toDate() < gPrivVar->DtWork) p.Text = QColor(128, 0, 0);
  };

  PageControl = new QTabWidget(splitter);
  auto* attrPage = new QWidget(PageControl);
  auto* attrLayout = new QVBoxLayout(attrPage);
  attrLayout->setContentsMargins(0, 0, 0, 0);
  // This has to stay the first Area call for a dataset other than IBqryCSG: its source becomes
  // FSources.front(), on which the handler that refreshes the age, sex and duration texts is set
  // below.
  attrLayout->addWidget(Area(attrPage, dm->IBqryCSGAttr, dbgEhCSGAttr, QStringLiteral("dbgEhCSGAttr"), cCsgAttrTag, true), 1);
  auto* texts = new QGridLayout();
  lblAge = new QLabel(attrPage);
  lblSex = new QLabel(attrPage);
  lblDuration = new QLabel(attrPage);
  int r = 0;
  // The captions are narrow UTF-8 literals, hence fromUtf8. The row number grows only with the
  // second widget, so a caption and its value share one grid row.
  for (const auto& [caption, label] : {std::pair{"Возраст:", lblAge}, std::pair{"Пол:", lblSex}, std::pair{"Длительность:", lblDuration}}) {
    texts->addWidget(new QLabel(QString::fromUtf8(caption), attrPage), r, 0);
    texts->addWidget(label, r++, 1);
  }
  texts->setColumnStretch(1, 1);
  attrLayout->addLayout(texts);
  PageControl->addTab(attrPage, QStringLiteral("Параметры КСГ"));
  PageControl->addTab(Area(PageControl, dm->IBqryCSGCf, dbgEhCSGCf, QStringLiteral("dbgEhCSGCf"), cCsgCfTag, true),
                      QStringLiteral("Коэффициенты КСГ"));
  PageControl->addTab(Area(PageControl, dm->IBqryCSGUsl, dbgEhCSGUsl, QStringLiteral("dbgEhCSGUsl"), 0, false),
                      QStringLiteral("Услуга"));
  dbgEhCSGAttr->ShowOnlyFields(dm->IBqryCSGAttr, {{"DSUN_CD_BEG", "Код DS (осн) нач"},
                                                  {"DSUN_CD_END", "Код DS (осн) кон"},
                                                  {"DSUN_CD_2_BEG", "Код DS (соп) нач"},
                                                  {"DSUN_CD_2_END", "Код DS (соп) кон"},
                                                  {"OPER_CD", "Код опер"},
                                                  {"OPER_NAME", "Наименование операции"},
                                                  {"CSGA_AGE_CD", "Код возр"},
                                                  {"CSGA_SEX_CD", "Код пола"},
                                                  {"CSGA_DURATION_CD", "Код длит"}});
  // The operation is chosen by its code: actLookupUpdate accepts OPER_CD in this grid, not the
  // name.
  dbgEhCSGAttr->Column(QStringLiteral("OPER_NAME")).ReadOnly = true;
  dbgEhCSGCf->ShowOnlyFields(dm->IBqryCSGCf, {{"CSGCF_DT_BEG", "Дата нач"},
                                              {"CSGCF_DT_END", "Дата кон"},
                                              {"CSGCF_VER_KSG", "Версия"},
                                              {"USL_CD_JOIN", "Код услуги внутренний"},
                                              {"USL_CD_EXT", "Код услуги"},
                                              {"CSGCF_BZTSZ", "Базовая ставка (BZTSZ)"},
                                              {"CSGCF_KOEF_Z", "Коэфф затратоемкости (KOEF_Z)"},
                                              {"CSGCF_KOEF_UP", "Коэфф управл (KOEF_UP)"},
                                              {"CSGCF_KOEF_D", "Коэфф дифференц (KOEF_D)"},
                                              {"CSGCF_KOEF_U", "Коэфф уровня (KOEF_U)"},
                                              {"CSGCF_KSG_PG", "Призн использ подгруппы (KSP_PG)"},
                                              {"CSGCF_SL_K", "Признак использ КСЛП (SL_K)"}});
  dbgEhCSGCf->Column(QStringLiteral("USL_CD_EXT")).ReadOnly = true;
  // USL_CD_JOIN is the one column of this grid that actLookupUpdate accepts, and its button
  // reaches actLookupExecute through EditButtonClick.
  dbgEhCSGCf->Column(QStringLiteral("USL_CD_JOIN")).Ellipsis = true;
  dbgEhCSGUsl->ShowOnlyFields(dm->IBqryCSGUsl, {{"USL_CD_EXT", "Код"}, {"USL_CD_JOIN", "Код внутренний"}, {"USL_NAME", "Наименование"}});
  dbgEhCSGUsl->SetReadOnly(true);
  PageControl->setCurrentIndex(0);
  ClientLayout()->addWidget(splitter);
  toolBarCheck->setVisible(true);
  actLevelUp->setVisible(false);
  actLevelDown->setVisible(false);

  connect(actLookup, &QAction::triggered, this, [this] { Guarded([this] { actLookupExecute(); }); });
  connect(dbgEhCSGCf, &TDBGridEh::EditButtonClick, this, [this] { Guarded([this] { actLookupExecute(); }); });
  connect(mnItmReplaceDtBeg, &QAction::triggered, this, [this] { Guarded([this] { mnItmReplaceDtBegClick(); }); });
  connect(mnItmCloseDuplicates, &QAction::triggered, this, [this] { Guarded([this] { mnItmCloseDuplicatesClick(); }); });
  connect(chBxShowDataSetActual, &QCheckBox::clicked, this, [this] { Guarded([this] { chBxShowDataSetActualClick(); }); });
  // The click needs no handler of its own, because RefreshDataSet reads the state of the box.
  connect(chBxUslLink, &QCheckBox::clicked, this, [this] { Guarded([this] { actRefreshDSExecute(); }); });
  // The signal comes from the whole application, so FocusChanged has to sort out the other windows
  // itself.
  connect(qApp, &QApplication::focusChanged, this, &TfrmRefCSG::FocusChanged);
  dSrcActive->OnDataChange = [this](TDataSource*, TField*) { UpdateActions(); };
  // The texts follow the current attribute row, not the group, so moving inside the attribute grid
  // changes them too.
  FSources.front()->OnDataChange = [this](TDataSource*, TField*) { UpdateAttrTexts(); };
  InitResult = 0;
}

// The handler on dSrcActive captures this and is dropped first, so later data changes can't call
// into a half-destroyed window. The grids are child widgets and outlive this body, so they let go
// of their sources before those are deleted.
TfrmRefCSG::~TfrmRefCSG() {
  dSrcActive->OnDataChange = nullptr;
  for (TDBGridEh* g : {dbgEhCSG, dbgEhCSGAttr, dbgEhCSGCf, dbgEhCSGUsl}) g->SetDataSource(nullptr);
  for (TDataSource* s : FSources) delete s;
}

// Builds one framed block: an optional navigator above a new grid, which is handed back through
// the grid reference. The block is the grid's parent widget, and FocusChanged relies on that to
// tell which area holds the focus. Another widget put between the two would break that test for
// the navigator.
QWidget* TfrmRefCSG::Area(QWidget* parent, TDataSet* ds, TDBGridEh*& grid, const QString& name, int tag, bool navigator) {
  auto* area = new QWidget(parent);
  auto* l = new QVBoxLayout(area);
  l->setContentsMargins(2, 2, 2, 2);
  if (navigator) {
    auto* nav = new TDBNavigatorExt(area);
    // Insert, delete, post and cancel are the buttons that get hints here; these six are hidden.
    for (auto b : {TDBNavigatorExt::nbFirst, TDBNavigatorExt::nbPrior, TDBNavigatorExt::nbNext, TDBNavigatorExt::nbLast,
                   TDBNavigatorExt::nbEdit, TDBNavigatorExt::nbRefresh})
      nav->Button(b)->hide();
    nav->Button(TDBNavigatorExt::nbInsert)->setToolTip(QStringLiteral("Добавить запись (Ins)"));
    nav->Button(TDBNavigatorExt::nbDelete)->setToolTip(QStringLiteral("Удалить запись (Ctrl+Del)"));
    nav->Button(TDBNavigatorExt::nbPost)->setToolTip(QStringLiteral("Записать (F2)"));
    nav->Button(TDBNavigatorExt::nbCancel)->setToolTip(QStringLiteral("Отменить изменения"));
    // The navigator works on the dataset of its own area, whatever dSrcActive points to at the
    // moment.
    connect(nav, &TDBNavigatorExt::ButtonClicked, this, [this, ds](int b) { Guarded([ds, b] { DataSetNavigate(ds, b); }); });
    l->addWidget(nav, 0, Qt::AlignLeft);
  }
  grid = new TDBGridEh(area);
  grid->setObjectName(name);
  grid->setProperty("tag", tag);
  // The groups get no source here, since the constructor attaches their grid to dSrcActive. The
  // other datasets get a source of their own, kept in FSources and deleted in the destructor.
  if (ds != DtMdRefCSG->IBqryCSG) {
    auto* src = new TDataSource(ds);
    FSources.push_back(src);
    grid->SetDataSource(src);
  }
  l->addWidget(grid, 1);
  return area;
}

// Runs a handler so that a std::exception ends in a message instead of leaving a Qt slot, which Qt
// does not support. The actions are updated after success and failure alike, as a handler that
// failed halfway may have changed the state.
void TfrmRefCSG::Guarded(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  UpdateActions();
}

void TfrmRefCSG::showEvent(QShowEvent* event) {
  TfrmRefPattern::showEvent(event);
  // Later shows skip the setup, so hiding and showing the window again keeps the user's current
  // list.
  if (FShownOnce) return;
  FShownOnce = true;
  ShowNavigatorMoveButtonsOnly(92);
  // A refresh is run only if the stored switch differs from the box. QCheckBox::setChecked does
  // not emit clicked, so the click handler stays silent and the refresh has to be called here.
  if (gPrivVar && gPrivVar->ShowActualClinStatGrp != chBxShowDataSetActual->isChecked()) {
    chBxShowDataSetActual->setChecked(gPrivVar->ShowActualClinStatGrp);
    Guarded([this] { actRefreshDSExecute(); });
  }
  UpdateAttrTexts();
}

// The choice is stored first, and the records are counted after the refresh, so that the count
// follows the new filter.
void TfrmRefCSG::chBxShowDataSetActualClick() {
  if (gPrivVar) gPrivVar->ShowActualClinStatGrp = chBxShowDataSetActual->isChecked();
  actRefreshDSExecute();
  actRecordCountExecute();
}

void TfrmRefCSG::FocusChanged(QWidget* old, QWidget* now) {
  // A null now means that no widget of the application has the focus. In that case, or when the
  // focus goes to another window such as a lookup, the edit in progress is left alone.
  if (!now || now->window() != this) return;
  for (TDBGridEh* g : {dbgEhCSG, dbgEhCSGAttr, dbgEhCSGCf}) {
    QWidget* area = g->parentWidget();
    // Runs when the focus crosses the border of an area. The navigator lies inside the area, so
    // pressing its buttons does not count as leaving, and cancel still finds the edit open. The
    // services grid is left out because it is read-only.
    if (old && area->isAncestorOf(old) && !area->isAncestorOf(now)) Guarded([g] { DataSetSetMode(g->DataSet(), 1); });
  }
  // The attribute grid takes codes typed in Latin.
  const bool attrOld = old && (old == dbgEhCSGAttr || dbgEhCSGAttr->isAncestorOf(old));
  // isAncestorOf is false for the widget itself, so the grid is compared separately; its cell
  // editors are covered as descendants. Moving between the grid and its editor gives true on both
  // sides and leaves the keyboard layout as it is.
  const bool attrNow = now == dbgEhCSGAttr || dbgEhCSGAttr->isAncestorOf(now);
  if (attrNow && !attrOld) KbdLayoutEng(this);
  if (attrOld && !attrNow) KbdLayoutRus();
  for (TDBGridEh* g : {dbgEhCSG, dbgEhCSGAttr, dbgEhCSGCf, dbgEhCSGUsl})
    if (g->parentWidget()->isAncestorOf(now)) {
      GridEh = g;
      if (dSrcActive->DataSet() != g->DataSet()) dSrcActive->SetDataSet(g->DataSet());
    }
  UpdateActions();
}

// Goes by the dataset in dSrcActive, not by the live focus, takes the first match in this order
// and falls back to the groups.
TDBGridEh* TfrmRefCSG::FocusedGrid() const {
  for (TDBGridEh* g : {dbgEhCSG, dbgEhCSGAttr, dbgEhCSGCf, dbgEhCSGUsl})
    if (dSrcActive->DataSet() == g->DataSet()) return g;
  return dbgEhCSG;
}

// The parameter value and the sort order of the base signature are not used: the filter is made of
// the key, the two check boxes and the working date. The texts are set explicitly afterwards, so
// they are right even if no data change was reported.
bool TfrmRefCSG::RefreshDataSet(const QVariant& keyValue, const QVariant&, const QString&) {
  const bool ok = DtMdRefCSG->RefreshCsg(keyValue, chBxUslLink->isChecked(), gPrivVar->DtWork, chBxShowDataSetActual->isChecked());
  UpdateAttrTexts();
  return ok;
}

void TfrmRefCSG::CloseDataSet() { DtMdRefCSG->CloseCsg(); }

// A dataset counts as unsaved while a row is being edited or inserted, or while posted changes
// still wait to be applied. Closed datasets are passed over, and the read-only services are not
// asked.
bool TfrmRefCSG::IsDataSetSaved() {
  for (TDataSet* ds : {static_cast<TDataSet*>(DtMdRefCSG->IBqryCSG), static_cast<TDataSet*>(DtMdRefCSG->IBqryCSGAttr),
                       static_cast<TDataSet*>(DtMdRefCSG->IBqryCSGCf)})
    if (ds->Active() && (ds->State() == dsEdit || ds->State() == dsInsert || ds->UpdatesPending())) return false;
  return true;
}

// The dependent rows are cancelled before the groups, while the group they belong to is still the
// current one.
void TfrmRefCSG::CancelDataSetEdits() {
  for (TDataSet* ds : {static_cast<TDataSet*>(DtMdRefCSG->IBqryCSGAttr), static_cast<TDataSet*>(DtMdRefCSG->IBqryCSGCf),
                       static_cast<TDataSet*>(DtMdRefCSG->IBqryCSG)})
    CancelEditOrUpdates(ds);
}

void TfrmRefCSG::UpdateAttrTexts() {
  TDataSet* a = DtMdRefCSG->IBqryCSGAttr;
  // Without a current row the labels are emptied, so the texts of the previous group don't linger.
  const bool row = a->Active() && !a->IsEmpty();
  lblAge->setText(row ? a->FieldByName(QStringLiteral("C_AGE_TEXT"))->AsString() : QString());
  lblSex->setText(row ? a->FieldByName(QStringLiteral("C_SEX_TEXT"))->AsString() : QString());
  lblDuration->setText(row ? a->FieldByName(QStringLiteral("C_DURATION_TEXT"))->AsString() : QString());
}

void TfrmRefCSG::actLookupUpdate() {
  TDBGridEh* g = FocusedGrid();
  TField* f = g ? g->SelectedField() : nullptr;
  const QString n = f ? f->FieldName() : QString();
  bool on = false;
  if (g == dbgEhCSG) on = n == QLatin1String("CSGTP_ID");
  else if (g == dbgEhCSGAttr) on = n.startsWith(QLatin1String("DSUN_CD")) || n == QLatin1String("OPER_CD");
  else if (g == dbgEhCSGCf) on = n == QLatin1String("USL_CD_JOIN");
  // With no selected field the name is empty and matches nothing, so an enabled action implies a
  // selected field. The services grid never enables it.
  actLookup->setEnabled(on && AutoEdit);
}

void TfrmRefCSG::actLookupExecute() {
  // The grid's ellipsis button calls this method directly, past the action, so the condition is
  // worked out anew. It also ensures that SelectedField is not null below.
  actLookupUpdate();
  if (!actLookup->isEnabled()) return;
  TDBGridEh* g = FocusedGrid();
  const QString field = g->SelectedField()->FieldName();
  Word keyIdx = 0;
  QString caption;
  TDataSet* lookup = nullptr;
  if (g == dbgEhCSG) {
    lookup = gDtMdLookup->GetCsgTpLookupDS(keyIdx, caption);
    // Set after the call, because the caption was passed to it as an output and would otherwise
    // replace this text.
    caption = QStringLiteral("Вид клинико-статистической группы");
  } else if (g == dbgEhCSGAttr && field == QLatin1String("OPER_CD")) {
    lookup = gDtMdLookup->GetOperLookupQry(-1, -1, -1, gPrivVar->DtWork, keyIdx, caption);
  } else if (g == dbgEhCSGAttr) {
    lookup = gDtMdLookup->GetDgnsLookupQry(QString(), keyIdx, caption);
  } else {
    // The remaining case is USL_CD_JOIN in the coefficients. The kinds are joined into one string
    // that serves as both filter and caption: "1" and "2" give "1, 2". This call takes no keyIdx,
    // which stays 0.
    const QString kinds = gPrivVar->UslTpIdLst.join(QStringLiteral(", "));
    lookup = gDtMdLookup->GetUslPriceLookupQry(gGlbVar ? gGlbVar->LpuId : -1, QString(), kinds, VarNull(), true, QString(),
                                               VarNull(), VarNull(), VarNull(), VarNull(), gPrivVar->DtWork);
    caption = QStringLiteral("Услуга для вида услуги: %1").arg(kinds);
  }
  if (lookup) ShowLookupEhForField(g->DataSet(), field, lookup, false, keyIdx, caption);
}

void TfrmRefCSG::mnItmReplaceDtBegClick() {
  TDataSet* csg = DtMdRefCSG->IBqryCSG;
  // The dialog has no owner widget, so the unique_ptr alone deletes it, on each way out.
  std::unique_ptr<TfrmPrmDtReplace> dlg(TFormBase::Create<TfrmPrmDtReplace>(nullptr));
  // The current group's start date is offered as the initial DtInp; with no row or an empty date
  // the dialog keeps its own value.
  if (csg->Active() && !csg->IsEmpty() && !csg->FieldByName(QStringLiteral("CSG_DT_BEG"))->IsNull())
    dlg->SetDtInp(csg->FieldByName(QStringLiteral("CSG_DT_BEG"))->AsDate());
  if (dlg->exec() != QDialog::Accepted) return;
  // DtOut goes first and DtInp second; both are dates, so swapping them would compile unnoticed.
  DtMdRefCSG->ReplaceBeginDate(dlg->DtOut, dlg->DtInp);
  actRefreshDSExecute();
}

void TfrmRefCSG::mnItmCloseDuplicatesClick() {
  bool ok = false;
  {
    TWaitCursor wait;
    ok = DtMdRefCSG->CloseOpenDuplicates();
  }
  if (ok) ShowInfoMsg(QStringLiteral("Закрытие дубликатов записей завершено успешно!"));
}
