/*
 * Edits the additional operations attached to one medical service. The real data is the service's
 * TVisUslOperAddLst; the grid shows an in-memory copy that RefreshOperDS rebuilds from it, so a
 * command changes the list or its items first and then calls Refresh. Commands that add or edit
 * get their choice of operations from GetOperLookupQry, while delete and the move to the main list
 * save through the items and read the list again. Grid rows are tied to list items by OPER_ID. The
 * service must be set before any command runs, though the grid itself can be filled without one.
 */
#include "VisUslOper.h"

#include "AppHandlers.h"
#include "AppProcObj.h"
#include "AppType.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DMLookup.h"
#include "DMQry.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "Exceptions.h"
#include "HelpViewer.h"
#include "IBQuery.h"
#include "OperCdLst.h"
#include "StrList.h"
#include "UnOperation.h"
#include "UnVisitMed.h"
#include "UnVisitUslOper.h"
#include "VarUtils.h"
#include "VisUslOperEdt.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QScopeGuard>
#include <memory>

namespace {

// The lookup kinds of the operation book: by the service's own list, or by
// the specialty within the outpatient service group.
constexpr qint16 cKindOwnList = -1;
constexpr qint16 cKindSpecialty = 3;

// One value read with bound parameters; Null when there is no row.
QVariant ReadBound(TDtMdObj* dtMdObj, const QString& sql, const QString& param, const QVariant& value) {
  TDtMdQry qry(nullptr, dtMdObj);
  TIBQuery* q = qry.IBqryRead1();
  q->Close();
  q->SetSQL(sql);
  q->ParamByName(param).SetAsVariant(value);
  q->Open();
  // The value is taken before the query is closed. No row and a Null field both come back as Null,
  // so callers need only one VarIsClear test.
  const QVariant v = q->IsEmpty() ? VarNull() : q->Field(0)->Value();
  q->Close();
  return VarIsClear(v) ? VarNull() : v;
}

}  // namespace

TfrmVisUslOper::TfrmVisUslOper(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmVisUslOper"));
  setWindowTitle(QStringLiteral("Дополнительные медицинские услуги"));
  SetPosition(TFormPosition::poScreenCenter);
  FMdPrsSetId = VarNull();
  // A display copy only: the columns mirror what RefreshOperDS writes, and a new grid column has
  // to be added both here and there.
  FOperDS = new TClientDataSet(QStringLiteral("clDSVisUslOper"), this);
  FOperDS->FieldDefs.Add(QStringLiteral("OPER_ID"), ftInteger);
  FOperDS->FieldDefs.Add(QStringLiteral("OPER_CD"), ftString, 19);
  FOperDS->FieldDefs.Add(QStringLiteral("OPER_NAME"), ftString, 240);
  FOperDS->FieldDefs.Add(QStringLiteral("UET_CNT"), ftSmallint);
  FOperDS->FieldDefs.Add(QStringLiteral("UET_QTTY"), ftBCD, 2);
  FOperDS->FieldDefs.Add(QStringLiteral("TOOTH_NMB"), ftSmallint);
  // Nothing is ever applied from this table to the database, so a change log would only grow with
  // each refill.
  FOperDS->SetLogChanges(false);
  FOperDS->CreateDataSet();
  FSource = new TDataSource(FOperDS);
  FSource->OnDataChange = [this](TDataSource*, TField*) { UpdateActions(); };
  FHelpTopic = QStringLiteral("%1::/VisMd.htm#VisUslOper>main").arg(AppHelpFile());

  auto act = [this](const QString& caption, const char* name, const QKeySequence& key, void (TfrmVisUslOper::*run)(),
                    const QString& image = QString()) {
    QAction* a = NewWindowAction(this, caption, name, key, image);
    // Each command runs inside RunClick, with the member pointer captured by value because the
    // local variable is gone when the action fires.
    connect(a, &QAction::triggered, this, [this, run] { RunClick([this, run] { (this->*run)(); }); });
    return a;
  };
  actInsVisUslOper = act(QStringLiteral("Добавить"), "actInsVisUslOper", QKeySequence(Qt::Key_Insert),
                         &TfrmVisUslOper::actInsVisUslOperExecute, "DATASETINSERT");
  actEdtVisUslOper = act(QStringLiteral("Изменить"), "actEdtVisUslOper", QKeySequence(Qt::Key_F9),
                         &TfrmVisUslOper::actEdtVisUslOperExecute, "DATASETEDIT");
  actDelVisUslOper = act(QStringLiteral("Удалить"), "actDelVisUslOper", QKeySequence(Qt::CTRL | Qt::Key_Delete),
                         &TfrmVisUslOper::actDelVisUslOperExecute, "DATASETDELETE");
  actAddVisUslOperLst = act(QStringLiteral("Добавить список"), "actAddVisUslOperLst", {},
                            &TfrmVisUslOper::actAddVisUslOperLstExecute);
  actAddVisUslOperLst->setToolTip(QStringLiteral("Добавить несколько записей"));
  actVisUslMoveMain = act(QStringLiteral("Переместить в основной список"), "actVisUslMoveMain", {},
                          &TfrmVisUslOper::actVisUslMoveMainExecute);
  actOk = NewWindowAction(this, QStringLiteral("Ok"), "actOk", {});
  connect(actOk, &QAction::triggered, this, [this] { accept(); });

  auto* lay = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout();
  for (QAction* a : {actInsVisUslOper, actEdtVisUslOper, actDelVisUslOper, actAddVisUslOperLst, actVisUslMoveMain}) {
    auto* b = new QToolButton(this);
    b->setDefaultAction(a);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Keeps the focus in the grid when a button is clicked.
    b->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(b);
  }
  bar->addStretch(1);
  lay->addLayout(bar);
  grBxVisUslOper = new QGroupBox(QStringLiteral("Дополнительная медицинская услуга"), this);
  grBxVisUslOper->setObjectName(QStringLiteral("grBxVisUslOper"));
  auto* g = new QVBoxLayout(grBxVisUslOper);
  dbgEhVisUslOper = new TDBGridEh(grBxVisUslOper);
  dbgEhVisUslOper->setObjectName(QStringLiteral("dbgEhVisUslOper"));
  dbgEhVisUslOper->SetDataSource(FSource);
  dbgEhVisUslOper->SetReadOnly(true);
  // Several rows can be marked for the move to the main list; edit and delete use the current row
  // only.
  dbgEhVisUslOper->SetMultiSelect(true);
  dbgEhVisUslOper->ShowOnlyFields(FOperDS, {{QStringLiteral("OPER_CD"), QStringLiteral("Код")},
                                           {QStringLiteral("OPER_NAME"), QStringLiteral("Наименование")},
                                           {QStringLiteral("UET_CNT"), QStringLiteral("Кратн УЕТ")},
                                           {QStringLiteral("UET_QTTY"), QStringLiteral("Колич УЕТ")},
                                           {QStringLiteral("TOOTH_NMB"), QStringLiteral("№ зуба")}});
  dbgEhVisUslOper->ApplyColumns();
  connect(dbgEhVisUslOper, &QAbstractItemView::doubleClicked, this, [this] {
    // Asks the action first, so a double click on an empty grid opens nothing.
    if (actEdtVisUslOper->isEnabled()) actEdtVisUslOper->trigger();
  });
  g->addWidget(dbgEhVisUslOper);
  lay->addWidget(grBxVisUslOper, 1);
  auto* bottom = new QHBoxLayout();
  bottom->addStretch(1);
  btnOk = new QPushButton(QStringLiteral("Ok"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setDefault(true);
  btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
  btnHelp->setObjectName(QStringLiteral("btnHelp"));
  connect(btnOk, &QPushButton::clicked, actOk, &QAction::trigger);
  connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelpTopic(HelpContext(), FHelpTopic); });
  bottom->addWidget(btnOk);
  bottom->addWidget(btnHelp);
  lay->addLayout(bottom);
  resize(720, 420);
  UpdateActions();
}

TfrmVisUslOper::~TfrmVisUslOper() {
  // The source is unlinked and deleted before the dataset closes, so closing cannot call back into
  // UpdateActions. FOperDS itself is a child of the window and is freed with it.
  FSource->SetDataSet(nullptr);
  delete FSource;
  FOperDS->Close();
}

// The grid is filled here and not in the constructor, because the service is set only after the
// window has been created.
void TfrmVisUslOper::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  setWindowTitle(QStringLiteral("Дополнительные медицинские услуги"));
  QString err;
  if (!RefreshOperDS(err)) ShowErrorMsg(err);
}

void TfrmVisUslOper::UpdateActions() {
  const bool any = FOperDS->Active() && !FOperDS->IsEmpty();
  actEdtVisUslOper->setEnabled(any);
  actDelVisUslOper->setEnabled(any);
  actVisUslMoveMain->setEnabled(any);
}

bool TfrmVisUslOper::RefreshOperDS(QString& err) {
  try {
    FOperDS->DisableControls();
    // The guard turns the grid updates back on when the try block is left, also by an exception;
    // without it a failed refill would leave the grid frozen.
    const auto enable = qScopeGuard([this] { FOperDS->EnableControls(); });
    FOperDS->EmptyDataSet();
    // Without a service the table simply stays empty, and that counts as success.
    TVisUslOperAddLst* lst = FVisUsl ? FVisUsl->VisUslOperAddLst() : nullptr;
    for (int i = 0; lst && i < lst->Count(); ++i) {
      auto* item = static_cast<TVisUslOperAdd*>(lst->GetItem(i));
      FOperDS->Append();
      FOperDS->FieldByName(QStringLiteral("OPER_ID"))->SetValue(item->Oper()->Id());
      FOperDS->FieldByName(QStringLiteral("OPER_CD"))->SetValue(item->Oper()->OperCd());
      FOperDS->FieldByName(QStringLiteral("OPER_NAME"))->SetValue(item->Oper()->Name());
      FOperDS->FieldByName(QStringLiteral("UET_CNT"))->SetValue(item->UetCnt());
      FOperDS->FieldByName(QStringLiteral("UET_QTTY"))->SetValue(item->UetQtty());
      // A tooth number of -1 means none and is shown as an empty cell.
      FOperDS->FieldByName(QStringLiteral("TOOTH_NMB"))->SetValue(item->ToothNmb() == -1 ? VarNull() : QVariant(item->ToothNmb()));
      FOperDS->Post();
    }
    // Appending leaves the cursor on the last row, so it is moved back to the top.
    FOperDS->First();
  } catch (const std::exception& e) {
    err = ExceptionMessage(e);
    return false;
  }
  UpdateActions();
  return true;
}

// Rebuilds the grid and then puts the cursor on the given operation. With Null, or when the
// operation is not found by Locate, no other row is searched for.
void TfrmVisUslOper::Refresh(const QVariant& operId) {
  QString err;
  if (!RefreshOperDS(err)) {
    ShowErrorMsg(err);
    return;
  }
  if (!VarIsClear(operId)) FOperDS->Locate(QStringLiteral("OPER_ID"), operId);
}

// Chooses the operation book. A service that has rows in USLOPERATION uses its own list: service
// 120 gives kind -1, usl 120, spc -1. Otherwise the specialty of the lead specialist decides:
// specialty 45 gives kind 3, usl -1, spc 45. Failures are shown here and come back as null, so
// callers just stop.
TIBQuery* TfrmVisUslOper::GetOperLookupQry() {
  try {
    const int uslId = FVisUsl ? FVisUsl->UslId() : -1;
    int kind = cKindOwnList, spc = -1, usl = -1;
    // An id of -1 means no service and skips the query, which leads to the choice by specialty.
    const bool ownList =
        uslId != -1 && !VarIsClear(ReadBound(DtMdObj, QStringLiteral("SELECT FIRST 1 USLOPER_ID FROM USLOPERATION WHERE USL_ID = :USL"),
                                             QStringLiteral("USL"), uslId));
    if (ownList) {
      usl = uslId;
    } else {
      // The staff set is required only on this path; a service with its own list works without it.
      if (VarIsClear(FMdPrsSetId)) throw Exception(QStringLiteral("Не указан мед персонал выполнения!"));
      const QVariant mdSpc = ReadBound(DtMdObj, QStringLiteral("SELECT MDSPC_ID FROM GET_MEDPERS_MAIN(:SET)"),
                                       QStringLiteral("SET"), FMdPrsSetId);
      if (VarIsClear(mdSpc)) throw Exception(QStringLiteral("Не удалось определить специальность ведущего специалиста!"));
      kind = cKindSpecialty;
      spc = mdSpc.toInt();
    }
    Word keyIdx = 0;
    QString caption;
    TIBQuery* q = gDtMdLookup->GetOperLookupQry(kind, usl, spc, FOnDate, keyIdx, caption);
    // A null query becomes an exception, so that this failure takes the same message path as the
    // others.
    if (!q) throw Exception(gDtMdLookup->LastErrMsg());
    return q;
  } catch (const std::exception& e) {
    ShowFailureMsg(QStringLiteral("Не удалось открыть справочник операций"), e, TMsgKind::Info);
    return nullptr;
  }
}

// The new item belongs to the caller until it is put into the list. It is tied to the service as
// its parent and takes over the service's owner; FVisUsl must not be null here.
TVisUslOperAdd* TfrmVisUslOper::NewOper() const {
  auto* oper = new TVisUslOperAdd(DtMdObj);
  oper->SetDataSetState(dssInsert);
  oper->SetParentId(FVisUsl->Id());
  oper->SetOwnerId(FVisUsl->OwnerId());
  return oper;
}

bool TfrmVisUslOper::EditOper(TVisUslOperAdd* oper, TIBQuery* lookup) {
  TClientDataSet book;
  // The dialog works on a copy, so it does not depend on the shared lookup query staying open. The
  // copy is declared before the dialog and therefore destroyed after it, which matters because the
  // dialog holds its address.
  book.LoadFromDataSet(lookup);
  const char* titles[] = {"Код", "Наименование", "Дата нач", "Дата кон"};
  const int widths[] = {19, 80, 10, 10};
  // Titles and widths go by position, so the lookup query must keep the order code, name, start
  // date, end date. Further columns keep their own labels, and a shorter query is no problem.
  for (int i = 0; i < book.FieldCount() && i < 4; ++i) {
    book.Field(i)->SetDisplayLabel(QString::fromUtf8(titles[i]));
    book.Field(i)->SetDisplayWidth(widths[i]);
  }
  std::unique_ptr<TfrmVisUslOperEdt> dlg(TFormBase::CreateObj<TfrmVisUslOperEdt>(this, DtMdObj));
  dlg->SetLookupDataSet(&book);
  dlg->SetOnDate(FOnDate);
  dlg->SetVisUslOperAdd(oper);
  dlg->SetPrsAge(FPrsAge);
  dlg->SetAppProcObj(FAppProcObj);
  return dlg->exec() == QDialog::Accepted;
}

void TfrmVisUslOper::actInsVisUslOperExecute() {
  std::unique_ptr<TVisUslOperAdd> oper(NewOper());
  TIBQuery* lookup = GetOperLookupQry();
  // An early return here or after a cancelled dialog frees the unfinished item through the
  // unique_ptr.
  if (!lookup) return;
  if (!EditOper(oper.get(), lookup)) return;
  // Read before release, after which the pointer is empty; Refresh needs the id to find the new
  // row.
  const int operId = oper->Oper()->Id();
  FVisUsl->VisUslOperAddLst()->Add(oper.release());
  Refresh(operId);
}

// Searches from the end, so with operations 7, 9, 7 a search for 7 gives the item at index 2.
// Returns null and leaves index untouched when nothing matches.
TVisUslOperAdd* TfrmVisUslOper::FindItem(int operId, int* index) const {
  TVisUslOperAddLst* lst = FVisUsl->VisUslOperAddLst();
  for (int i = lst->Count() - 1; i >= 0; --i) {
    auto* item = static_cast<TVisUslOperAdd*>(lst->GetItem(i));
    if (item->Oper()->Id() != operId) continue;
    if (index) *index = i;
    return item;
  }
  return nullptr;
}

void TfrmVisUslOper::actEdtVisUslOperExecute() {
  const QVariant operId = FOperDS->FieldValue(QStringLiteral("OPER_ID"));
  TIBQuery* lookup = GetOperLookupQry();
  if (!lookup) return;
  // The first item of the operation, as the grid shows it.
  TVisUslOperAddLst* lst = FVisUsl->VisUslOperAddLst();
  TVisUslOperAdd* item = nullptr;
  for (int i = 0; i < lst->Count() && !item; ++i)
    if (static_cast<TVisUslOperAdd*>(lst->GetItem(i))->Oper()->Id() == operId.toInt())
      item = static_cast<TVisUslOperAdd*>(lst->GetItem(i));
  if (!item) return;
  item->SetDataSetState(dssEdit);
  // The dialog edits the live item of the list, so after Cancel the item is loaded again to drop
  // half-made changes. An error is shown only when that reload fails.
  if (!EditOper(item, lookup) && !item->Load()) ShowErrorMsg(item->LastError());
  // The id is taken from the item and not from operId, because the dialog may have changed the
  // operation.
  Refresh(item->Oper()->Id());
}

// Reads the list again for the current service. Both keys are set before LoadAll, which takes no
// arguments of its own; on failure err gets the list's message.
bool TfrmVisUslOper::ReloadList(QString& err) {
  TVisUslOperAddLst* lst = FVisUsl->VisUslOperAddLst();
  lst->SetVisUslIdPar(FVisUsl->Id());
  lst->SetOwnerId(FVisUsl->OwnerId());
  if (lst->LoadAll()) return true;
  err = lst->LastError();
  return false;
}

void TfrmVisUslOper::actDelVisUslOperExecute() {
  if (!AskOkCancel(QStringLiteral("Удалить запись с Код: ") + FOperDS->FieldByName(QStringLiteral("OPER_CD"))->AsString() +
                   QStringLiteral(" ?")))
    return;
  TVisUslOperAdd* item = FindItem(FOperDS->FieldByName(QStringLiteral("OPER_ID"))->AsInteger());
  if (!item) return;
  // A failed delete stops here, with the list and the grid unchanged.
  if (!item->Delete()) {
    ShowErrorMsg(item->LastError());
    return;
  }
  QString err;
  // A failed reload is reported, but the grid is still rebuilt so that it shows what the list now
  // holds.
  if (!ReloadList(err)) ShowErrorMsg(err);
  Refresh(VarNull());
}

// Turns each lookup row into a text for the user and a bare code for the program: code A01 with
// name X gives "A01, X" carrying "A01". It relies on the code being the first column and the name
// the second, and closes the query at the end.
void TfrmVisUslOper::FillOperLst(TIBQuery* qry, TStringList& items) {
  for (qry->First(); !qry->Eof(); qry->Next())
    items.AddObject(QStringLiteral("%1, %2").arg(qry->Field(0)->AsString(), qry->Field(1)->AsString()),
                    new TObjVar(qry->Field(0)->AsString()));
  qry->Close();
}

void TfrmVisUslOper::actAddVisUslOperLstExecute() {
  TIBQuery* lookup = GetOperLookupQry();
  if (!lookup) return;
  TStringList items(true);
  FillOperLst(lookup, items);
  std::unique_ptr<TfrmOperCdLst> dlg(TFormBase::CreateObj<TfrmOperCdLst>(this, DtMdObj));
  dlg->SetItems(items, QString());
  if (dlg->exec() != QDialog::Accepted) return;
  AddCheckedOpers(dlg->CheckedValues());
}

// Adds and saves the operations one by one, without undoing earlier ones. If the second of three
// codes fails, the first stays saved and listed and the third is not tried.
void TfrmVisUslOper::AddCheckedOpers(const QStringList& codes) {
  try {
    TVisUslOperAddLst* lst = FVisUsl->VisUslOperAddLst();
    for (const QString& code : codes) {
      // Skips codes already in the list, including one repeated in codes, since each added item is
      // in the list by the next pass.
      if (lst->ContainsOperCd(code)) continue;
      std::unique_ptr<TVisUslOperAdd> oper(NewOper());
      oper->Oper()->SetOperCd(code);
      if (!oper->Oper()->FindByCdOnDate(FOnDate)) throw Exception(oper->Oper()->LastError());
      // The quantity has to be set before SaveOnDate to be stored with the item. Without
      // FAppProcObj the item keeps its initial quantity.
      if (FAppProcObj) oper->SetUetQtty(FAppProcObj->GetOperUet(oper->Oper()->Id(), FPrsAge));
      if (!oper->SaveOnDate(FOnDate)) throw Exception(oper->LastError());
      // Only a saved item enters the list; on an exception the unique_ptr frees it.
      lst->Add(oper.release());
    }
  } catch (const std::exception& e) {
    ShowFailureMsg(QStringLiteral("Не удалось добавить операции"), e);
  }
  // Runs after a failure too, so that the operations added before it appear in the grid.
  Refresh(VarNull());
}

void TfrmVisUslOper::actVisUslMoveMainExecute() {
  if (!AskOkCancel(QStringLiteral("Переместить выделенные элементы в основной список услуг?"))) return;
  std::vector<int> rows = dbgEhVisUslOper->SelectedRows();
  // With nothing marked, the current row is moved. RecNo counts from 1 and grid rows from 0, so
  // record 3 becomes row 2.
  if (rows.empty() && FOperDS->RecNo() > 0) rows.push_back(FOperDS->RecNo() - 1);
  std::vector<int> operIds;
  // Rows are turned into operation ids up front, so the loop below works on list items and no
  // longer depends on grid positions.
  for (int row : rows) operIds.push_back(FOperDS->RowValue(row, FOperDS->FieldByName(QStringLiteral("OPER_ID"))->Index()).toInt());
  for (auto it = operIds.rbegin(); it != operIds.rend(); ++it) {
    TVisUslOperAdd* item = FindItem(*it);
    if (!item) continue;
    // Clearing the parent detaches the item from this service, while the owner stays that of the
    // service. The edit state marks it as an existing record for the save that follows.
    item->SetParentId(VarNull());
    item->SetOwnerId(FVisUsl->OwnerId());
    item->SetDataSetState(dssEdit);
    // An error is shown for the item concerned, and the loop goes on with the rest.
    if (!item->SaveOnDate(FOnDate)) ShowErrorMsg(item->LastError());
  }
  // The marks refer to row positions, which would point to other operations once the grid is
  // refilled.
  dbgEhVisUslOper->ClearSelection();
  QString err;
  // The moved items are still in the list in memory; reading it again by the service's id is what
  // takes them out.
  if (!ReloadList(err)) ShowErrorMsg(err);
  Refresh(VarNull());
}
