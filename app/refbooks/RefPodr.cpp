/*
 * Shows the departments of one institution as a read-only tree, with their care profiles, bed
 * profiles and kinds of care in editable grids on the tabs below. Unlike the lookups, which come
 * from a global module, the data lives in a TDtMdRefPodr made for this window, and it needs the
 * institution id before anything is loaded. Handlers pass the target department to the module
 * through RefData, let it make the change, and then reopen or refresh the tree. The commands run
 * through Guarded, and UpdateOwnActions follows both the current record and the selected rows.
 * Used as a dialog, the window also hands back the joined code of the chosen department.
 */
#include "RefPodr.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <tuple>

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppScale.h"
#include "AppType.h"
#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMRef.h"
#include "DMRefPodr.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DataSetModel.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "PodrEdt.h"
#include "RefTree.h"

namespace {
// The order is part of the data: the position in this list minus 1 is the value kept in the field,
// so words may not be rearranged or inserted in between.
const QStringList cUseList = {QStringLiteral("Не использовать"), QStringLiteral("Исключить"), QStringLiteral("Включить")};
}  // namespace

// Takes the institution from gPrivVar, which must already exist, while a missing gDtMdRef is
// passed on as a null object module.
TfrmRefPodr::TfrmRefPodr(QWidget* owner) : TfrmRefPodr(owner, gPrivVar->LPUId, gDtMdRef ? gDtMdRef->DtMdObj : nullptr) {}

TfrmRefPodr::TfrmRefPodr(QWidget* owner, int lpuId, TDtMdObj* dtMdObj) : TfrmRefPattern(owner), LPUId(lpuId) {
  DtMdObj = dtMdObj;
  SetOwnCaption(QStringLiteral("Подразделение ЛПУ"));
  resize(930, 574);
  SetHelpContext(19);
  DtMdRefPodr = new TDtMdRefPodr(this, DtMdObj);
  // The module learns the institution before Build attaches the grids to its data sets.
  DtMdRefPodr->SetLPUId(LPUId);
  OrderBy = QStringLiteral("PODR_CD");
  // -1 means that no institution has been handed over; showEvent acts only on another value.
  SetParamValue(-1);
  Build();
  InitResult = 0;
}

// The grids are child widgets and are destroyed after this body, so they are detached before the
// sources they point to are deleted. The handler of dSrcActive captures this and is removed first
// for the same reason.
TfrmRefPodr::~TfrmRefPodr() {
  dSrcActive->OnDataChange = nullptr;
  for (TDBGridEh* g : {dbgEhPodrPrfMed, dbgEhPodrPrfBed, dbgEhMedHlpTpVar, dbgEhMedHlpTpUsl, dbgEhMedHlpTpMdSpc})
    g->SetDataSource(nullptr);
  for (TDataSource* s : FSources) delete s;
}

void TfrmRefPodr::Build() {
  TDtMdRefPodr* dm = DtMdRefPodr;
  auto* splitter = new QSplitter(Qt::Vertical, pnlClient);
  grBxPodr = new QGroupBox(QStringLiteral("Подразделение"), splitter);
  auto* boxLayout = new QVBoxLayout(grBxPodr);
  GridEh = dbgEhPodr = new TDBGridEh(grBxPodr);
  dbgEhPodr->setObjectName(QStringLiteral("dbgEhPodr"));
  dbgEhPodr->setProperty("tag", 1);
  // The grid lies inside the splitter, and the pattern's members for the data set, the source and
  // the key are filled in one by one here, before ShowColumns sets up the columns.
  MainDataSet = dm->mtEhPodr;
  dSrcActive->SetDataSet(dm->mtEhPodr);
  KeyFieldName = QStringLiteral("PODR_ID");
  ResultFieldName = QStringLiteral("PODR_ID");
  dbgEhPodr->SetReadOnly(true);
  dbgEhPodr->SetMultiSelect(true);
  dbgEhPodr->setSelectionBehavior(QAbstractItemView::SelectRows);
  ShowColumns({{"PODR_CD", "Код"},
               {"PODR_NAME", "Наименование"},
               {"PRSCRD_NMB", "№ карты"},
               {"PODR_CRD_PREF", "Префикс"},
               {"PODR_AGE_BEG", "Возр нач"},
               {"PODR_AGE_END", "Возр кон"},
               {"PODR_OTD_CD", "Код отделения (Т013)"},
               {"PODR_CD_PASP", "Код по паспорту ЛПУ"},
               {"PODR_ADDR", "Адрес"},
               {"PODR_LIC_CD", "Код подразд МО (Т007)"},
               {"PODR_OID", "OID подразделения"},
               {"PODR_ID_F033", "ID (F033)"},
               {"PODR_BRANCH", "Фили- ал"}});
  dbgEhPodr->Column(QStringLiteral("PODR_BRANCH")).CheckBox = true;
  boxLayout->addWidget(dbgEhPodr);
  auto* joined = new QWidget(grBxPodr);
  auto* jl = new QHBoxLayout(joined);
  jl->setContentsMargins(0, 0, 0, 0);
  lblCdJoin = new QLabel(joined);
  lblCdJoin->setMinimumWidth(ScaleValue(120));
  lblNameJoin = new QLabel(joined);
  lblNameJoin->setWordWrap(true);
  jl->addWidget(new QLabel(QStringLiteral("Составной код и имя:"), joined));
  jl->addWidget(lblCdJoin);
  jl->addWidget(lblNameJoin, 1);
  boxLayout->addWidget(joined);

  pgCtrl = new QTabWidget(splitter);
  // Returns the layout of the new page; its parentWidget is the page itself, which the calls below
  // use as the parent of the detail grids.
  const auto page = [this](const QString& caption) {
    auto* w = new QWidget(pgCtrl);
    pgCtrl->addTab(w, caption);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(2, 2, 2, 2);
    return l;
  };
  QHBoxLayout* p1 = page(QStringLiteral("Профиль медицинской помощи"));
  dbgEhPodrPrfMed = DetailGrid(p1->parentWidget(), dm->IBqryPodrPrfMed, 2, QStringLiteral("dbgEhPodrPrfMed"));
  // DetailGrid returns the grid, but the widget to place is its parent, the box that also holds
  // the navigator. Adding the grid alone would take it out of that box.
  p1->addWidget(dbgEhPodrPrfMed->parentWidget());
  QHBoxLayout* p2 = page(QStringLiteral("Профиль койки"));
  dbgEhPodrPrfBed = DetailGrid(p2->parentWidget(), dm->IBqryPodrPrfBed, 6, QStringLiteral("dbgEhPodrPrfBed"));
  p2->addWidget(dbgEhPodrPrfBed->parentWidget());
  QHBoxLayout* p3 = page(QStringLiteral("Вид медицинской помощи"));
  dbgEhMedHlpTpVar = DetailGrid(p3->parentWidget(), dm->IBqryMedHlpTpVar, 3, QStringLiteral("dbgEhMedHlpTpVar"));
  // The kinds of care take twice the width of each of the two grids beside them, 2 to 1 to 1.
  p3->addWidget(dbgEhMedHlpTpVar->parentWidget(), 2);
  dbgEhMedHlpTpUsl = DetailGrid(p3->parentWidget(), dm->IBqryMedHlpTpUsl, 5, QStringLiteral("dbgEhMedHlpTpUsl"));
  p3->addWidget(dbgEhMedHlpTpUsl->parentWidget(), 1);
  dbgEhMedHlpTpMdSpc = DetailGrid(p3->parentWidget(), dm->IBqryMedHlpTpMdSpc, 4, QStringLiteral("dbgEhMedHlpTpMdSpc"));
  p3->addWidget(dbgEhMedHlpTpMdSpc->parentWidget(), 1);
  dbgEhPodrPrfMed->ShowOnlyFields(dm->IBqryPodrPrfMed, {{"PRFMD_ID", "Код проф медпом"}, {"PRFMD_NAME", "Наименование профиля медпомощи"}});
  dbgEhPodrPrfBed->ShowOnlyFields(dm->IBqryPodrPrfBed, {{"PRFBD_ID", "Код проф койки"}, {"PRFBD_NAME", "Наименование профиля койки"}});
  dbgEhMedHlpTpVar->ShowOnlyFields(dm->IBqryMedHlpTpVar,
          {{"MDHLPTP_ID", "Вид мед. пом."}, {"USLGRP_ID", "Группа услуг"}, {"MDSPC_USE", "Обработка мед. спец."},
           {"USL_USE", "Обработка услуги"}});
  dbgEhMedHlpTpUsl->ShowOnlyFields(dm->IBqryMedHlpTpUsl, {{"USL_CD_JOIN", "Код услуги внутренний"}, {"USL_CD_EXT", "Код услуги внешний T003"}});
  dbgEhMedHlpTpMdSpc->ShowOnlyFields(dm->IBqryMedHlpTpMdSpc, {{"MDSPC_CD_V021", "Код мед. спец. V021"}});
  for (const char* f : {"PRFMD_NAME"}) dm->IBqryPodrPrfMed->FieldByName(QLatin1String(f))->SetReadOnly(true);
  for (auto [g, f, w] : std::initializer_list<std::tuple<TDBGridEh*, const char*, int>>{
           {dbgEhPodrPrfMed, "PRFMD_ID", 120}, {dbgEhPodrPrfMed, "PRFMD_NAME", 480}, {dbgEhPodrPrfBed, "PRFBD_ID", 120},
           {dbgEhPodrPrfBed, "PRFBD_NAME", 480}, {dbgEhMedHlpTpVar, "MDSPC_USE", 130}, {dbgEhMedHlpTpVar, "USL_USE", 130},
           {dbgEhMedHlpTpUsl, "USL_CD_JOIN", 130}, {dbgEhMedHlpTpUsl, "USL_CD_EXT", 150},
           {dbgEhMedHlpTpMdSpc, "MDSPC_CD_V021", 130}})
    g->Column(QLatin1String(f)).Width = ScaleValue(w);
  dbgEhPodrPrfBed->Column(QStringLiteral("PRFBD_NAME")).ReadOnly = true;
  dbgEhPodrPrfMed->Column(QStringLiteral("PRFMD_NAME")).ReadOnly = true;
  dbgEhMedHlpTpUsl->Column(QStringLiteral("USL_CD_EXT")).ReadOnly = true;
  dbgEhMedHlpTpUsl->Column(QStringLiteral("USL_CD_EXT")).Color = palette().color(QPalette::Button);
  for (const char* f : {"MDSPC_USE", "USL_USE"}) {
    dbgEhMedHlpTpVar->Column(QLatin1String(f)).PickList = cUseList;
    // The pick list shows the words of the keys -1, 0, 1.
    TField* field = dm->IBqryMedHlpTpVar->FieldByName(QLatin1String(f));
    field->OnGetText = [](TField* s, QString& text, bool) {
      // The value plus 1 is the position in the list: -1 gives the first word, 0 the second and 1
      // the third. A null shows as empty text, and so does a value outside the list, because
      // value() returns an empty string there.
      text = s->IsNull() ? QString() : cUseList.value(s->AsInteger() + 1);
    };
    field->OnSetText = [](TField* s, const QString& text) {
      // The way back: the third word is found at 2 and stored as 1. Text that is not one of the
      // words is read as a number, so a typed "-1" is stored as -1.
      const int at = cUseList.indexOf(text);
      s->SetValue(at >= 0 ? QVariant(at - 1) : QVariant(text.toInt()));
    };
  }
  for (auto [g, f] : std::initializer_list<std::pair<TDBGridEh*, const char*>>{
           {dbgEhPodrPrfMed, "PRFMD_ID"}, {dbgEhPodrPrfBed, "PRFBD_ID"}, {dbgEhMedHlpTpUsl, "USL_CD_JOIN"},
           {dbgEhMedHlpTpMdSpc, "MDSPC_CD_V021"}}) {
    // The ellipsis flag does double duty: it puts the button into the cell, and actLookupUpdate
    // enables the lookup action by it. A column added here also needs its grid to be handled in
    // actLookupExecute.
    g->Column(QLatin1String(f)).Ellipsis = true;
    connect(g, &TDBGridEh::EditButtonClick, this, [this] { Guarded([this] { actLookupExecute(); }); });
  }
  // The button goes under the grid, into the box made by DetailGrid. Its action does not exist
  // yet, so the two are connected further down, after the action is created.
  auto* check = new QPushButton(QStringLiteral("Проверка"), dbgEhMedHlpTpVar->parentWidget());
  dbgEhMedHlpTpVar->parentWidget()->layout()->addWidget(check);
  ClientLayout()->addWidget(splitter);

  const auto action = [this](const QString& caption, const QKeySequence& key = QKeySequence()) {
    auto* a = new QAction(caption, this);
    a->setShortcut(key);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The actions are added to the upper group and not to the window, so Insert, F9 and
    // Ctrl+Delete act on departments only while the focus is in that group. With the focus in a
    // detail grid they do not touch the tree.
    grBxPodr->addAction(a);
    return a;
  };
  actPodrIns = action(QStringLiteral("Добавить в корень"), QKeySequence(Qt::Key_Insert));
  actPodrIns->setToolTip(QStringLiteral("Добавить запись в корень"));
  actPodrChildIns = action(QStringLiteral("Добавить подчиненную запись"));
  actPodrEdt = action(QStringLiteral("Изменить"), QKeySequence(Qt::Key_F9));
  actPodrDel = action(QStringLiteral("Удалить"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
  actRecMove = action(QStringLiteral("Переместить"));
  actRecMoveToRoot = action(QStringLiteral("Переместить в корень"));
  actMdHlpTpVarCheck = new QAction(QStringLiteral("Проверка"), this);
  connect(check, &QPushButton::clicked, actMdHlpTpVarCheck, &QAction::trigger);

  QAction* before = toolBarButtns->actions().value(0);
  auto* menu = new QMenu(this);
  menu->addAction(actPodrIns);
  menu->addAction(actPodrChildIns);
  spBtnExtPodrIns = new QToolButton(this);
  spBtnExtPodrIns->setText(QStringLiteral("Добавить"));
  spBtnExtPodrIns->setMenu(menu);
  spBtnExtPodrIns->setPopupMode(QToolButton::InstantPopup);
  spBtnExtPodrIns->setToolButtonStyle(Qt::ToolButtonTextOnly);
  toolBarButtns->insertWidget(before, spBtnExtPodrIns);
  toolBarButtns->insertAction(before, actPodrDel);
  toolBarButtns->insertAction(before, actPodrEdt);
  chBxExpandAll = new QCheckBox(QStringLiteral("Раскрыть все"), this);
  toolBarButtns->insertWidget(before, chBxExpandAll);
  toolBarButtns->insertSeparator(before);
  actLevelUp->setVisible(false);
  actLevelDown->setVisible(false);
  dbgEhPodr->setContextMenuPolicy(Qt::ActionsContextMenu);
  for (QAction* a : {actPodrIns, actPodrChildIns, actRecMoveToRoot, actRecMove}) dbgEhPodr->addAction(a);

  const auto bind = [this](QAction* a, void (TfrmRefPodr::*handler)()) {
    connect(a, &QAction::triggered, this, [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
  };
  bind(actPodrIns, &TfrmRefPodr::actPodrInsExecute);
  bind(actPodrChildIns, &TfrmRefPodr::actPodrChildInsExecute);
  bind(actPodrEdt, &TfrmRefPodr::actPodrEdtExecute);
  bind(actPodrDel, &TfrmRefPodr::actPodrDelExecute);
  bind(actRecMove, &TfrmRefPodr::actRecMoveExecute);
  bind(actRecMoveToRoot, &TfrmRefPodr::actRecMoveToRootExecute);
  bind(actMdHlpTpVarCheck, &TfrmRefPodr::actMdHlpTpVarCheckExecute);
  connect(actLookup, &QAction::triggered, this, [this] { Guarded([this] { actLookupExecute(); }); });
  connect(chBxExpandAll, &QCheckBox::clicked, this, [this] { Guarded([this] { chBxExpandAllClick(); }); });
  connect(dbgEhPodr, &QTableView::doubleClicked, this, [this] {
    if (!IsSelectMode()) actPodrEdt->trigger();
  });
  // Selecting rows need not change the current record, so OnDataChange alone would miss it. The
  // move commands depend on the selection, hence the update on a press in the grid and on a click
  // on the row header.
  connect(dbgEhPodr, &QTableView::pressed, this, [this] { UpdateOwnActions(); });
  connect(dbgEhPodr->verticalHeader(), &QHeaderView::sectionClicked, this, [this] { UpdateOwnActions(); });
  // One handler serves both the pattern's actions and the window's own. It is assigned last, when
  // all that UpdateOwnActions touches has been created.
  dSrcActive->OnDataChange = [this](TDataSource*, TField*) {
    UpdateActions();
    UpdateOwnActions();
  };
  UpdateOwnActions();
}

// Builds a box with a navigator above a grid and returns the grid. Moving, Edit and Refresh are
// hidden, as the grid is used for walking and editing directly. The tag and the object name are
// only stored on the grid.
TDBGridEh* TfrmRefPodr::DetailGrid(QWidget* parent, TDataSet* ds, int tag, const QString& name) {
  auto* box = new QWidget(parent);
  auto* l = new QVBoxLayout(box);
  l->setContentsMargins(0, 0, 0, 0);
  auto* nav = new TDBNavigatorExt(box);
  for (auto b : {TDBNavigatorExt::nbFirst, TDBNavigatorExt::nbPrior, TDBNavigatorExt::nbNext, TDBNavigatorExt::nbLast,
                 TDBNavigatorExt::nbEdit, TDBNavigatorExt::nbRefresh})
    nav->Button(b)->hide();
  // The click goes to the data set of this grid, captured by value since the connection lasts
  // longer than the call. Guarded reports an exception raised by the operation.
  connect(nav, &TDBNavigatorExt::ButtonClicked, this, [this, ds](int b) { Guarded([ds, b] { DataSetNavigate(ds, b); }); });
  l->addWidget(nav, 0, Qt::AlignLeft);
  auto* g = new TDBGridEh(box);
  g->setObjectName(name);
  g->setProperty("tag", tag);
  auto* src = new TDataSource(ds);
  // The sources have no other owner; the destructor deletes them from this list.
  FSources.push_back(src);
  g->SetDataSource(src);
  l->addWidget(g);
  return g;
}

// Keeps the window's copy and the module's in step, so the institution should be changed through
// this method and not through LPUId. Data already open is not reread here.
void TfrmRefPodr::SetLPUId(int lpuId) {
  LPUId = lpuId;
  if (DtMdRefPodr) DtMdRefPodr->SetLPUId(lpuId);
}

// Stops exceptions before they reach Qt's signal delivery, which does not support them, and
// updates the actions afterwards whether the work succeeded or not.
void TfrmRefPodr::Guarded(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  UpdateOwnActions();
}

void TfrmRefPodr::showEvent(QShowEvent* event) {
  // The constants window hands the institution it shows as the parameter value.
  if (!event->spontaneous() && !VarIsClear(ParamValue) && ParamValue.toInt() != -1) {
    SetLPUId(ParamValue.toInt());
    // The value is used once: after an institution 5 has been taken over, -1 is put back, so the
    // next showing does not apply it again and the refresh does not see it as its parameter.
    // Spontaneous events, such as a restore from the task bar, are left out. This happens before
    // the pattern's showEvent, so what that loads already belongs to the new institution.
    SetParamValue(-1);
  }
  TfrmRefPattern::showEvent(event);
  ShowNavigatorMoveButtonsOnly(92);
  dbgEhPodr->SetColor(palette().color(QPalette::Button));
  pgCtrl->setCurrentIndex(0);
  UpdateOwnActions();
}

void TfrmRefPodr::done(int result) {
  // accept and reject both end in done, so this one place covers every way to confirm. The code is
  // read before the pattern finishes the dialog, while the current record is still at hand.
  if (result == QDialog::Accepted) ResultCd = VarToStr(CurrentValue("PODR_CD_JOIN")).trimmed();
  TfrmRefPattern::done(result);
}

bool TfrmRefPodr::RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) {
  const bool ok = DtMdRefPodr->RefreshPodr(keyValue, paramValue, orderBy);
  UpdateOwnActions();
  return ok;
}

// Null stands for a closed or empty tree, which the handlers take as "no current department".
QVariant TfrmRefPodr::CurrentValue(const char* field) const {
  TDataSet* t = DtMdRefPodr->mtEhPodr;
  return t->Active() && !t->IsEmpty() ? t->FieldByName(QLatin1String(field))->Value() : VarNull();
}

void TfrmRefPodr::UpdateOwnActions() {
  // Leaves early as long as the actions have not been created, so a call during construction does
  // no harm.
  if (!actPodrChildIns) return;
  const bool row = !VarIsClear(CurrentValue("PODR_ID"));
  for (QAction* a : {actPodrChildIns, actPodrEdt, actPodrDel}) a->setEnabled(row);
  // Moving needs selected rows besides a current one; adding a child, editing and deleting work on
  // the current row alone.
  const bool chosen = row && !dbgEhPodr->SelectedRows().empty();
  actRecMove->setEnabled(chosen);
  actRecMoveToRoot->setEnabled(chosen && VarToIntDef(CurrentValue("PODR_LEV"), 0) > 0);
  TDataSet* var = DtMdRefPodr->IBqryMedHlpTpVar;
  actMdHlpTpVarCheck->setEnabled(var->Active() && !var->IsEmpty());
  lblCdJoin->setText(VarToStr(CurrentValue("PODR_CD_JOIN")));
  lblNameJoin->setText(VarToStr(CurrentValue("PODR_NAME_JOIN")));
}

// The caller must fill RefData first, as the module and the editor know the target department only
// from there. The order is fixed: the query is opened, put into insert or edit state, and only
// then does the dialog run on it. If opening fails, the module's error text is shown and no dialog
// appears.
void TfrmRefPodr::EditPodr(bool insert) {
  TDtMdRefPodr* dm = DtMdRefPodr;
  TfrmPodrEdt dlg(this);
  dlg.SetDtMdRefPodr(dm);
  // A new record is opened with -1 in place of an id, and an existing one with the id from
  // RefData.
  if (!dm->OpenPodrEdt(insert ? -1 : dm->RefData->Id.toInt())) return ShowErrorMsg(dm->LastError);
  if (insert)
    dm->IBQryPodrEdt->Insert();
  else
    dm->IBQryPodrEdt->Edit();
  if (dlg.exec() != QDialog::Accepted) return;
  ReopenTree();
}

// The key must be taken before Close, because CurrentValue gives null for a closed tree and there
// would be nothing to locate.
void TfrmRefPodr::ReopenTree() {
  // By the key, with the ancestors expanded: a row of a collapsed branch is not found by its code.
  const QVariant key = CurrentValue("PODR_ID");
  DtMdRefPodr->mtEhPodr->Close();
  DtMdRefPodr->mtEhPodr->Open();
  DtMdRefPodr->LocatePodr(key);
}

void TfrmRefPodr::actPodrInsExecute() {
  DtMdRefPodr->RefData->Id = VarNull();
  DtMdRefPodr->RefData->ParentId = VarNull();
  // A department without a parent is a root and has level 0.
  DtMdRefPodr->RefData->Level = 0;
  EditPodr(true);
}

void TfrmRefPodr::actPodrChildInsExecute() {
  const QVariant parent = CurrentValue("PODR_ID");
  if (VarIsClear(parent)) return;
  DtMdRefPodr->RefData->Id = VarNull();
  DtMdRefPodr->RefData->ParentId = parent;
  // One level below the current department: under PODR_LEV 1 the new one gets 2. A null level
  // counts as 0.
  DtMdRefPodr->RefData->Level = VarToIntDef(CurrentValue("PODR_LEV"), 0) + 1;
  EditPodr(true);
}

void TfrmRefPodr::actPodrEdtExecute() {
  const QVariant id = CurrentValue("PODR_ID");
  if (VarIsClear(id)) return;
  DtMdRefPodr->RefData->Id = id;
  DtMdRefPodr->RefData->ParentId = CurrentValue("PODR_ID_PAR");
  EditPodr(false);
}

void TfrmRefPodr::actPodrDelExecute() {
  if (VarIsClear(CurrentValue("PODR_ID"))) return;
  // The tree itself is passed, so the department to delete is its current row.
  if (!DtMdRefPodr->DeleteWithRepl(DtMdRefPodr->mtEhPodr)) return ShowErrorMsg(DtMdRefPodr->LastError);
  ReopenTree();
}

// Collects ids, not row numbers, since rows shift when the tree is reopened. The values are read
// by row and the current record stays where it is. When nothing is selected the message is shown
// here, and the callers only have to stop.
std::vector<int> TfrmRefPodr::ChosenIds() {
  std::vector<int> ids;
  TClientDataSet* t = DtMdRefPodr->mtEhPodr;
  const int idField = t->FieldByName(QStringLiteral("PODR_ID"))->Index();
  for (int row : dbgEhPodr->SelectedRows()) ids.push_back(t->RowValue(row, idField).toInt());
  if (ids.empty())
    ShowInfoMsg(QStringLiteral("Не выбраны записи для пермещения! Для выбора нажмите мышкой на колонку индикатора "
                               "записи. Для множественного выбора удерживайте клавишу [Ctrl]."));
  return ids;
}

void TfrmRefPodr::actRecMoveExecute() {
  const std::vector<int> ids = ChosenIds();
  if (ids.empty()) return;
  TfrmRefTree picker(this);
  picker.setWindowTitle(QStringLiteral("Справочник 'Подразделение'"));
  picker.OnFillRoot = [this](TfrmRefTree* p, QTreeWidget* tree) { DtMdRefPodr->FillTreeRoots(p, tree); };
  picker.OnFillNode = [this](TfrmRefTree* p, QTreeWidget* tree, QTreeWidgetItem* node) {
    DtMdRefPodr->FillTreeChildren(p, tree, node);
  };
  if (picker.exec() != QDialog::Accepted) return;
  const QVariant parent = picker.KeyValue;
  // All the ids go to the module in one call. If it returns false, the selection stays and the
  // tree is not reread.
  if (!DtMdRefPodr->MoveNodes(ids, parent, picker.KeyLevel)) return;
  dbgEhPodr->ClearSelection();
  if (!VarIsClear(parent)) DtMdRefPodr->GetPodrParent(parent.toInt(), Level);
  // front() is valid here because an empty list has already ended the method.
  KeyValue = ids.front();
  DtMdRefPodr->RefData->Id = ids.front();
  DtMdRefPodr->RefData->ParentId = parent;
  DtMdRefPodr->RefData->Level = picker.KeyLevel;
  DtMdRefPodr->mtEhPodr->Close();  // the refresh returns to KeyValue, the first moved department
  actRefreshDSExecute();
}

void TfrmRefPodr::actRecMoveToRootExecute() {
  if (VarToIntDef(CurrentValue("PODR_LEV"), 0) <= 0) return;
  const std::vector<int> ids = ChosenIds();
  if (ids.empty()) return;
  // The null parent with level -1 stands above the roots, so a department moved there comes to
  // level 0.
  if (!DtMdRefPodr->MoveNodes(ids, VarNull(), -1)) return;
  // The selection is dropped before the refresh; its rows would belong to other departments
  // afterwards.
  dbgEhPodr->ClearSelection();
  actRefreshDSExecute();
}

void TfrmRefPodr::actMdHlpTpVarCheckExecute() {
  QString text;
  // There are three outcomes: success is confirmed, a failure with a text shows that text, and a
  // failure without one stays silent. With no current department the check is made for -1.
  if (DtMdRefPodr->CheckMedHlpTpVar(VarToIntDef(CurrentValue("PODR_ID"), -1), text))
    ShowInfoMsg(QStringLiteral("Проверка прошла успешно!"));
  else if (!text.isEmpty())
    ShowErrorMsg(text);
}

// While a cell is being edited the focus is in the editor inside the grid and not in the grid,
// hence the second test. The grid of the kinds of care is left out: its columns have pick lists or
// plain input and no lookup. Null means that the focus is elsewhere.
TDBGridEh* TfrmRefPodr::ActiveDetailGrid() const {
  for (TDBGridEh* g : {dbgEhPodrPrfMed, dbgEhPodrPrfBed, dbgEhMedHlpTpUsl, dbgEhMedHlpTpMdSpc})
    if (g->hasFocus() || g->isAncestorOf(QApplication::focusWidget())) return g;
  return nullptr;
}

void TfrmRefPodr::actLookupUpdate() {
  TDBGridEh* g = ActiveDetailGrid();
  TField* f = g ? g->SelectedField() : nullptr;
  // The column is tested for existence before its flag is read, since the selected field need not
  // have a column in the grid.
  actLookup->setEnabled(f && g->FindColumn(f->FieldName()) && g->FindColumn(f->FieldName())->Ellipsis);
}

// The focused grid decides which lookup is opened, and the value chosen goes into the selected
// field of that grid's data set. The same method serves the ellipsis buttons and the lookup
// action, so neither has to say where it came from.
void TfrmRefPodr::actLookupExecute() {
  TDBGridEh* g = ActiveDetailGrid();
  if (!g || !g->SelectedField()) return;
  TDtMdRefPodr* dm = DtMdRefPodr;
  const QString field = g->SelectedField()->FieldName();
  // The two profile lookups set this index and the caption themselves; for the other two it stays
  // 0 and the caption is given here.
  Word keyIdx = 0;
  QString caption;
  TDataSet* lookup = nullptr;
  if (g == dbgEhPodrPrfMed) {
    lookup = gDtMdLookup->GetPrfMedLookupQry(VarNull(), TDtMdRef::WorkDate(), keyIdx, caption);
  } else if (g == dbgEhPodrPrfBed) {
    lookup = gDtMdLookup->GetPrfBedLookupQry(keyIdx, caption);
  } else if (g == dbgEhMedHlpTpMdSpc) {
    lookup = gDtMdLookup->GetMdSpcLookupQry(QString(), VarNull());
    caption = QStringLiteral("Специальность");
  } else if (g == dbgEhMedHlpTpUsl) {
    // The services offered depend on the service group of the current row in the grid of the kinds
    // of care, so that row has to be the intended one before the lookup is opened. A null group
    // appears as 0 in the caption.
    const QVariant group = dm->IBqryMedHlpTpVar->FieldByName(QStringLiteral("USLGRP_ID"))->Value();
    lookup = gDtMdLookup->GetUslPriceLookupQry(gPrivVar->LPUId, QString(), QString(), VarNull(), false, QString(),
                                               VarNull(), group, VarNull(), VarNull(), QDate::currentDate());
    caption = QStringLiteral("Услуга для группы услуг: %1").arg(VarToIntDef(group, 0));
  }
  if (lookup) ShowLookupEhForField(g->DataSource()->DataSet(), field, lookup, false, keyIdx, caption);
}

void TfrmRefPodr::chBxExpandAllClick() {
  TClientDataSet* t = DtMdRefPodr->mtEhPodr;
  t->Close();
  // The setting applies to nodes as they are built, so the tree has to be closed and opened around
  // it. The cursor ends on the first department.
  t->SetDefaultNodeExpanded(chBxExpandAll->isChecked());
  t->Open();
  t->Last();
  t->First();
}
