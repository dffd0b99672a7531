/*
 * Shows the enterprises of gDtMdRef->mtEhJob and turns the user's commands into work on
 * short-lived TJob entities or on the data module. The grid never edits a record itself: a handler
 * takes the current row, or the selected rows for a move, has the entity or the module make the
 * change and then rereads the data. The window's actions run through Guarded, which reports
 * exceptions and brings the enabled states and labels up to date. The tree and the department
 * query belong to the module, so the window only attaches to them. OrderBy carries the chosen
 * sorting from one reread to the next.
 */
#include "RefJob.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppScale.h"
#include "ClientDataSet.h"
#include "CntrctForm.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMObj.h"
#include "DMRef.h"
#include "DataSetModel.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "RefJobEdt.h"
#include "RefTree.h"
#include "UnJob.h"
#include "UnPerson.h"
#include "VantrelProc.h"
#include "WaitCursor.h"

namespace {
const QColor cMaroon(128, 0, 0);
constexpr int cJobLstReport = 43;
// Codes are compared as text, so they are padded with zeros on the left to sort like numbers. With
// a width of 6, "2" becomes "000002" and "10" becomes "000010", which puts 2 before 10; unpadded,
// "10" would come first.
const char* const cOrderCd = "LPAD(JOB_CD_JOIN, %1, '0')";

}  // namespace

// The order of the steps matters: the tree grid comes first, then the panels below it, then the
// actions, the tool bar and the bindings. UpdateOwnActions touches the labels and nearly all of
// the actions, so it may run only when they exist, which is why OnDataChange is assigned and the
// first update made at the very end.
TfrmRefJob::TfrmRefJob(QWidget* owner) : TfrmRefPattern(owner) {
  SetOwnCaption(QStringLiteral("Предприятие"));
  resize(820, 507);
  FPerson = new TPerson(gDtMdRef->DtMdObj);
  TClientDataSet* tree = gDtMdRef->mtEhJob;
  UseGridOver(tree, QStringLiteral("JOB_ID"));
  OrderBy = QString::fromLatin1(cOrderCd).arg(cCdWidth);
  dbgEhJob = GridEh;
  dbgEhJob->setObjectName(QStringLiteral("dbgEhJob"));
  dbgEhJob->SetReadOnly(true);
  dbgEhJob->SetMultiSelect(true);
  ShowColumns({{"JOB_CD", "Код"},
               {"JOB_NAME", "Наименование"},
               {"JOB_DT_BEG", "Дата нач"},
               {"JOB_DT_END", "Дата кон"},
               {"JOB_BUDGET", "Бюджет"},
               {"JOB_BRANCH", "Отрасль"}});
  for (const char* f : {"JOB_BUDGET", "JOB_BRANCH"}) dbgEhJob->Column(QLatin1String(f)).CheckBox = true;
  // An enterprise ended before the working date is drawn in maroon unless selected.
  dbgEhJob->OnGetCellParams = [](TDBGridEh* grid, int row, TField*, TDBGridEh::TCellParams& p) {
    TClientDataSet* t = gDtMdRef->mtEhJob;
    if (grid->selectionModel() && grid->selectionModel()->isRowSelected(row, QModelIndex())) return;
    const QVariant end = t->RowValue(row, t->FieldByName(QStringLiteral("JOB_DT_END"))->Index());
    // The comparison is strict and an empty end date never counts as ended. With a working date of
    // 10 March, an end of 9 March is maroon and an end of 10 March is still drawn normally.
    if (!VarIsClear(end) && end.toDate() < gPrivVar->DtWork) p.Text = cMaroon;
  };
  // QHeaderView emits sectionClicked only while its sections are clickable, and TitleClick depends
  // on that signal.
  dbgEhJob->horizontalHeader()->setSectionsClickable(true);
  connect(dbgEhJob->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfrmRefJob::TitleClick);

  auto* joined = new QWidget(pnlClient);
  auto* grid = new QGridLayout(joined);
  grid->setContentsMargins(4, 2, 4, 2);
  lblCdJoin = new QLabel(joined);
  lblNameJoin = new QLabel(joined);
  lblNameJoin->setWordWrap(true);
  grid->addWidget(new QLabel(QStringLiteral("Составной код:"), joined), 0, 0);
  grid->addWidget(lblCdJoin, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Составное имя:"), joined), 1, 0);
  grid->addWidget(lblNameJoin, 1, 1);
  grid->setColumnStretch(1, 1);
  ClientLayout()->addWidget(joined);

  auto* box = new QGroupBox(QStringLiteral("Подразделение для заявки (только просмотр)"), pnlClient);
  auto* boxLayout = new QVBoxLayout(box);
  dbgEhRqstPodr = new TDBGridEh(box);
  dbgEhRqstPodr->setObjectName(QStringLiteral("dbgEhRqstPodr"));
  dbgEhRqstPodr->SetReadOnly(true);
  // The window makes this source itself and must delete it; the query behind it stays with the
  // module.
  FSrcRqstPodr = new TDataSource(gDtMdRef->IBqryRqstPodr);
  dbgEhRqstPodr->SetDataSource(FSrcRqstPodr);
  dbgEhRqstPodr->Column(QStringLiteral("RQSTP_ID")).Title = QStringLiteral("Код");
  dbgEhRqstPodr->Column(QStringLiteral("RQSTP_NAME")).Title = QStringLiteral("Наименование");
  dbgEhRqstPodr->setMaximumHeight(ScaleValue(120));
  boxLayout->addWidget(dbgEhRqstPodr);
  ClientLayout()->addWidget(box);
  ClientLayout()->setStretchFactor(dbgEhJob, 3);
  ClientLayout()->setStretchFactor(box, 1);
  actRqstPodrDelete = new QAction(QStringLiteral("Удалить"), this);
  dbgEhRqstPodr->setContextMenuPolicy(Qt::ActionsContextMenu);
  dbgEhRqstPodr->addAction(actRqstPodrDelete);

  const auto action = [this](const QString& caption, const QKeySequence& key = QKeySequence()) {
    auto* a = new QAction(caption, this);
    a->setShortcut(key);
    // The shortcut works while the focus is in this window or in one of its children. For that the
    // action must also be added to the window, which the addAction call below does.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
    return a;
  };
  actAddRoot = action(QStringLiteral("Добавить в корень"));
  actAddChild = action(QStringLiteral("Добавить подчиненную запись"));
  actEdit = action(QStringLiteral("Изменить"), QKeySequence(Qt::Key_F9));
  actDelete = action(QStringLiteral("Удалить"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
  actMoveRoot = action(QStringLiteral("Переместить в корень"));
  actMove = action(QStringLiteral("Переместить"));
  actCntrct = action(QStringLiteral("Договор"), QKeySequence(Qt::CTRL | Qt::Key_F3));
  actCntrct->setStatusTip(QStringLiteral("Список договоров организации"));
  actAlignCodes = new QAction(QStringLiteral("Выравнивание значений поля 'Код'"), this);
  actUpdDescr = new QAction(QStringLiteral("Обновить описание набора данных"), this);
  // value(0) gives null for an empty menu, and insertActions then appends instead of inserting
  // before the first item.
  mnItmFile->insertActions(mnItmFile->actions().value(0), {actAlignCodes, actUpdDescr});

  // The window's own commands go first on the tool bar.
  QAction* before = toolBarButtns->actions().value(0);
  const auto dropButton = [this, before](const QString& caption, std::initializer_list<QAction*> items) {
    auto* menu = new QMenu(this);
    for (QAction* a : items) menu->addAction(a);
    auto* b = new QToolButton(this);
    b->setText(caption);
    b->setMenu(menu);
    b->setPopupMode(QToolButton::InstantPopup);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Each insertion goes before the same old first action, so the commands stand on the tool bar
    // in the order in which they are inserted: add, edit, delete, move, contracts, expand all.
    toolBarButtns->insertWidget(before, b);
    return b;
  };
  btnAdd = dropButton(QStringLiteral("Добавить"), {actAddRoot, actAddChild});
  toolBarButtns->insertAction(before, actEdit);
  toolBarButtns->insertAction(before, actDelete);
  btnMove = dropButton(QStringLiteral("Переместить"), {actMoveRoot, actMove});
  toolBarButtns->insertAction(before, actCntrct);
  chBxExpandAll = new QCheckBox(QStringLiteral("Раскрыть все"), this);
  toolBarButtns->insertWidget(before, chBxExpandAll);
  toolBarButtns->insertSeparator(before);
  // The tree is not browsed level by level.
  actLevelUp->setVisible(false);
  actLevelDown->setVisible(false);

  dbgEhJob->setContextMenuPolicy(Qt::ActionsContextMenu);
  for (QAction* a : {actCntrct, actAddRoot, actAddChild, actMoveRoot, actMove, actEdit, actDelete}) dbgEhJob->addAction(a);

  const auto bind = [this](QAction* a, void (TfrmRefJob::*handler)()) {
    // The inner lambda copies the handler pointer because the connection outlives this local
    // helper.
    connect(a, &QAction::triggered, this, [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
  };
  bind(actAddRoot, &TfrmRefJob::actAddRootExecute);
  bind(actAddChild, &TfrmRefJob::actAddChildExecute);
  bind(actEdit, &TfrmRefJob::actEditExecute);
  bind(actDelete, &TfrmRefJob::actDeleteExecute);
  bind(actMove, &TfrmRefJob::actMoveExecute);
  bind(actMoveRoot, &TfrmRefJob::actMoveRootExecute);
  bind(actCntrct, &TfrmRefJob::actCntrctExecute);
  bind(actAlignCodes, &TfrmRefJob::actAlignCodesExecute);
  bind(actUpdDescr, &TfrmRefJob::actUpdDescrExecute);
  bind(actRqstPodrDelete, &TfrmRefJob::actRqstPodrDeleteExecute);
  bind(actPrint, &TfrmRefJob::actPrintExecute);
  connect(chBxExpandAll, &QCheckBox::clicked, this, [this] { Guarded([this] { chBxExpandAllClick(); }); });
  connect(dbgEhJob, &QTableView::doubleClicked, this, &TfrmRefJob::GridDblClickJob);
  // The source holds one handler, so this one has to call the pattern's UpdateActions as well as
  // the window's own update.
  dSrcActive->OnDataChange = [this](TDataSource*, TField*) {
    UpdateActions();
    UpdateOwnActions();
  };
  UpdateOwnActions();
}

// The source of the pattern and the child widgets outlive this destructor's body. The handler
// captures this, so it is removed first, and the department grid is detached before its source is
// deleted, otherwise both could still reach objects that are gone.
TfrmRefJob::~TfrmRefJob() {
  dSrcActive->OnDataChange = nullptr;
  dbgEhRqstPodr->SetDataSource(nullptr);
  delete FSrcRqstPodr;
  delete FPerson;
}

// Exceptions are caught here because Qt does not support throwing them through its signal
// delivery. The update after the catch runs on success and on failure alike, so a command that
// stopped halfway still leaves the buttons matching the data.
void TfrmRefJob::Guarded(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  UpdateOwnActions();
}

void TfrmRefJob::showEvent(QShowEvent* event) {
  TWaitCursor wait;
  SetAutoEdit(true);
  TfrmRefPattern::showEvent(event);
  ShowNavigatorMoveButtonsOnly(88);
  dbgEhJob->SetColor(palette().color(QPalette::Button));
  UpdateOwnActions();
}

void TfrmRefJob::closeEvent(QCloseEvent* event) {
  // An owned window that refuses to close keeps this one open too. They have to go first: the
  // contracts window is opened with FPerson, which the destructor deletes.
  if (!CloseOwnedForms(this)) return event->ignore();
  TfrmRefPattern::closeEvent(event);
}

bool TfrmRefJob::RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) {
  const bool ok = gDtMdRef->RefreshJob(keyValue, paramValue, orderBy);
  UpdateOwnActions();
  return ok;
}

// Gives null when the tree is closed or has no rows, so the handlers can test for "no current
// enterprise" without looking at the state of the data set.
QVariant TfrmRefJob::CurrentValue(const char* field) const {
  TDataSet* t = gDtMdRef->mtEhJob;
  return t->Active() && !t->IsEmpty() ? t->FieldByName(QLatin1String(field))->Value() : VarNull();
}

void TfrmRefJob::UpdateOwnActions() {
  const QVariant id = CurrentValue("JOB_ID");
  const bool row = !VarIsClear(id);
  for (QAction* a : {actAddChild, actEdit, actDelete, actMove}) a->setEnabled(row);
  // Level 0 is the root, so only an enterprise below it can be moved there; a null level counts as
  // 0.
  actMoveRoot->setEnabled(row && VarToIntDef(CurrentValue("JOB_LEV"), 0) > 0);
  actCntrct->setEnabled(row && CntrctFormAvailable());
  actCntrct->setToolTip(CntrctFormAvailable() ? QStringLiteral("Список договоров организации")
                                              : QStringLiteral("Функция не реализована"));
  TDataSet* podr = gDtMdRef->IBqryRqstPodr;
  actRqstPodrDelete->setEnabled(podr->Active() && !podr->IsEmpty());
  lblCdJoin->setText(VarToStr(CurrentValue("JOB_CD_JOIN")));
  lblNameJoin->setText(VarToStr(CurrentValue("JOB_NAME_JOIN")));
}

void TfrmRefJob::TitleClick(int column) {
  TField* f = dbgEhJob->DataModel() ? dbgEhJob->DataModel()->ColumnField(column) : nullptr;
  if (!f) return;
  const QString name = f->FieldName();
  if (name != QLatin1String("JOB_CD") && name != QLatin1String("JOB_NAME")) return;
  // The first click on a column sorts it ascending, and a further click on the same column
  // reverses it. From FSortColumn -1, clicking column 0 gives ascending, again descending, again
  // ascending; moving to column 1 starts with ascending whatever the direction was.
  FSortAsc = !(column == FSortColumn && FSortAsc);
  FSortColumn = column;
  QHeaderView* h = dbgEhJob->horizontalHeader();
  h->setSortIndicatorShown(true);
  h->setSortIndicator(column, FSortAsc ? Qt::AscendingOrder : Qt::DescendingOrder);
  const QString dir = FSortAsc ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
  OrderBy = (name == QLatin1String("JOB_CD") ? QString::fromLatin1(cOrderCd).arg(cCdWidth) : QStringLiteral("JOB_NAME")) + dir;
  actRefreshDSExecute();
}

void TfrmRefJob::chBxExpandAllClick() {
  TWaitCursor wait;
  TClientDataSet* t = gDtMdRef->mtEhJob;
  // The default expansion is set while the tree is closed and takes effect as the nodes are built
  // on opening. Afterwards the cursor stands on the first row, not on the one that was current
  // before.
  t->Close();
  t->SetDefaultNodeExpanded(chBxExpandAll->isChecked());
  t->Open();
  t->Last();
  t->First();
}

// The caller prepares the entity, with its state and parent, and keeps it alive while the dialog
// works on it through the pointer. The id is read only after OK, since a new enterprise has none
// beforehand; the editor has to leave it in this same entity. On cancel the tree is not reread.
void TfrmRefJob::EditJob(TJob& job) {
  TfrmRefJobEdt dlg(this);
  dlg.SetJob(&job);
  if (dlg.exec() != QDialog::Accepted) return;
  gDtMdRef->RefreshJob(job.Id(), VarNull(), OrderBy);
  gDtMdRef->LocateJob(job.Id());
}

void TfrmRefJob::actAddRootExecute() {
  TJob job(gDtMdRef->DtMdObj);
  // State 3 goes with a new enterprise and state 2, in actEditExecute, with an existing one.
  job.SetDataSetState(3);
  EditJob(job);
}

void TfrmRefJob::actAddChildExecute() {
  const QVariant parent = CurrentValue("JOB_ID");
  if (VarIsClear(parent)) return;
  TJob job(gDtMdRef->DtMdObj);
  job.SetParentId(parent);
  // A child lies one level below its parent: under JOB_LEV 2 it gets 3. A null level of the parent
  // is taken as 0, which gives 1.
  job.SetLev(qint16(VarToIntDef(CurrentValue("JOB_LEV"), 0) + 1));
  job.SetDataSetState(3);
  EditJob(job);
}

void TfrmRefJob::actEditExecute() {
  const QVariant id = CurrentValue("JOB_ID");
  if (VarIsClear(id)) return;
  TJob job(gDtMdRef->DtMdObj);
  job.SetId(id.toInt());
  // The editor is opened only on a record that has been read; if loading fails, the entity's error
  // text is shown and nothing else happens.
  if (!job.Load()) return ShowExceptionMsg(this, nullptr, job.LastError());
  job.SetDataSetState(2);
  EditJob(job);
}

void TfrmRefJob::GridDblClickJob() {
  if (IsSelectMode()) return;  // the pattern's OK
  // Going through the action, and not calling the handler directly, keeps the edit inside Guarded.
  actEdit->trigger();
}

void TfrmRefJob::actDeleteExecute() {
  const QVariant id = CurrentValue("JOB_ID");
  if (VarIsClear(id)) return;
  const QString cd = VarToStr(CurrentValue("JOB_CD")).trimmed();
  bool withReplace = false;
  QString replaceCode;
  // A false answer ends the command before anything is deleted. The replacement code starts empty
  // and goes to the entity as the dialog leaves it.
  if (!gDtMdRef->AskDelWithReplace(cd, QStringLiteral("Код: %1").arg(cd), withReplace, replaceCode)) return;
  TJob job(gDtMdRef->DtMdObj);
  job.SetId(id.toInt());
  if (!job.DeleteWithReplace(replaceCode)) return ShowExceptionMsg(this, nullptr, job.LastError());
  actRefreshDSExecute();
}

// Turns the selected grid rows into ids at once, because row numbers lose their meaning when the
// tree is reread. RowValue takes the row as an argument, so the cursor does not have to move. With
// an empty result the user has already been told, and the callers just return.
std::vector<int> TfrmRefJob::ChosenIds() {
  std::vector<int> ids;
  TClientDataSet* t = gDtMdRef->mtEhJob;
  const int idField = t->FieldByName(QStringLiteral("JOB_ID"))->Index();
  for (int row : dbgEhJob->SelectedRows()) ids.push_back(t->RowValue(row, idField).toInt());
  if (ids.empty())
    ShowInfoMsg(QStringLiteral("Не выбраны записи для перемещения! Для выбора нажмите мышкой на колонку индикатора "
                               "записи. Для множественного выбора удерживайте клавишу [Ctrl]."));
  return ids;
}

// Moves one enterprise at a time and stops at the first refusal. Those moved before it stay moved,
// so both callers reread the tree in any case. The selection is cleared because its row numbers
// would otherwise mark other enterprises afterwards.
void TfrmRefJob::MoveChosen(const std::vector<int>& ids, const QVariant& parentId, qint16 parentLev) {
  for (int id : ids) {
    TJob job(gDtMdRef->DtMdObj);
    job.SetId(id);
    if (!job.MoveTo(parentId, parentLev)) break;  // the entity has shown its refusal
  }
  dbgEhJob->ClearSelection();
}

void TfrmRefJob::actMoveExecute() {
  const std::vector<int> ids = ChosenIds();
  if (ids.empty()) return;
  TfrmRefTree picker(this);
  picker.setWindowTitle(QStringLiteral("Справочник 'Предприятие'"));
  // The picker gets its nodes through these two callbacks: the roots of the tree, and the children
  // of a given node.
  picker.OnFillRoot = [](TfrmRefTree* p, QTreeWidget* tree) { gDtMdRef->LoadJobTreeRoots(p, tree); };
  picker.OnFillNode = [](TfrmRefTree* p, QTreeWidget* tree, QTreeWidgetItem* node) {
    gDtMdRef->LoadJobTreeChildren(p, tree, node);
  };
  if (picker.exec() != QDialog::Accepted) return;
  const QVariant parent = picker.KeyValue;
  MoveChosen(ids, parent, picker.KeyLevel);
  gDtMdRef->RefreshJob(parent, VarNull(), OrderBy);
  // Expanding works on the current record, so the new parent must be located first; its branch
  // then shows the enterprises just moved in.
  if (gDtMdRef->LocateJob(parent.toInt())) gDtMdRef->mtEhJob->SetNodeExpanded(true);
}

void TfrmRefJob::actMoveRootExecute() {
  if (VarToIntDef(CurrentValue("JOB_LEV"), 0) <= 0) return;
  const std::vector<int> ids = ChosenIds();
  if (ids.empty()) return;
  // A null parent with level -1 stands for the place above the roots: one level below it is 0, the
  // level of a root.
  MoveChosen(ids, VarNull(), -1);
  actRefreshDSExecute();
}

void TfrmRefJob::actCntrctExecute() {
  // The state is worked out afresh, so the check below goes by the present row and by whether the
  // contracts window is available now.
  UpdateOwnActions();
  if (!actCntrct->isEnabled()) return;
  TCntrctCustomer customer{1, CurrentValue("JOB_ID").toInt(), QString()};
  gDtMdRef->GetJobDescr(customer.Descr);
  OpenCntrctForm(this, CntrctForm, actCntrct->text() + QStringLiteral(" (Предприятие)"), FPerson, customer);
}

void TfrmRefJob::actAlignCodesExecute() {
  if (!AskOkCancel(QStringLiteral("Выполнить выравнивание значений поля Код ?"))) return;
  bool ok = false;
  {
    TWaitCursor wait;
    dbgEhJob->setEnabled(false);
    // The destructor enables the grid again even if the alignment throws. The block ends before
    // the messages, so the wait cursor is gone and the grid usable when they appear.
    struct TEnable {
      QWidget* W;
      ~TEnable() { W->setEnabled(true); }
    } enable{dbgEhJob};
    ok = gDtMdRef->AlignJobCodes();
  }
  if (!ok) return;
  actRefreshDSExecute();
  ShowInfoMsg(QStringLiteral("Выравнивание значениий поля Код выполнено успешно"));
}

void TfrmRefJob::actUpdDescrExecute() {
  TClientDataSet* t = gDtMdRef->mtEhJob;
  if (!t->Active()) return;
  TWaitCursor wait;
  if (t->DefaultNodeExpanded()) t->SetNodeExpanded(true);
  // Each row gets its own entity that knows only the id. The first failure ends the walk with its
  // error text, and the final reread is then skipped.
  for (t->First(); !t->Eof(); t->Next()) {
    TJob job(gDtMdRef->DtMdObj);
    job.SetId(t->FieldByName(QStringLiteral("JOB_ID"))->AsInteger());
    if (!job.ExecAfterPost(true)) return ShowErrorMsg(job.LastError());
  }
  actRefreshDSExecute();
}

void TfrmRefJob::actRqstPodrDeleteExecute() {
  TDataSet* podr = gDtMdRef->IBqryRqstPodr;
  if (!podr->Active() || podr->IsEmpty()) return;
  if (!gDtMdRef->DeleteRqstPodr(podr->FieldByName(QStringLiteral("RQSTP_ID"))->AsInteger())) return;
  // The query is closed and opened again to drop the deleted row from the grid; a refused deletion
  // leaves it as it is.
  podr->Close();
  podr->Open();
}

void TfrmRefJob::actPrintExecute() { VantrelRunReport(gDtMdRef->DtMdObj->Database(), cJobLstReport, 0); }
