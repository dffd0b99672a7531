/*
 * Runs the insert, edit and delete steps that the record pages share. The grid shows a copy of the
 * rows, while changes go to the edit query; ClDSRowOf leads from the shown row to the query's own
 * row, and Rebuild fills the copy again afterwards. Derived pages supply the query, question and
 * editor through virtual methods. The copy clDSTmp belongs to the module, so pages on one module
 * refill the same dataset.
 */
#include "UframePrsRec.h"

#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DMPers.h"
#include "DataSetModel.h"
#include "DTools2Msg.h"
#include "IBQuery.h"
#include "PersRecEdt.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

TframePrsRec::TframePrsRec(const QString& name, QWidget* parent) : QWidget(parent) {
  setObjectName(name);
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QHBoxLayout;
  // The handlers are pointers to virtual methods, so an override in a derived page is the one that
  // runs.
  auto action = [this](const QString& caption, const char* objName, void (TframePrsRec::*handler)()) {
    auto* a = new QAction(caption, this);
    a->setObjectName(QLatin1String(objName));
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
    connect(a, &QAction::triggered, this, handler);
    return a;
  };
  actIns = action(QStringLiteral("Добавить"), "actIns", &TframePrsRec::InsRec);
  actEdt = action(QStringLiteral("Изменить"), "actEdt", &TframePrsRec::EdtRec);
  actDel = action(QStringLiteral("Удалить"), "actDel", &TframePrsRec::DelRec);
  auto button = [this, bar](QAction* a, const char* objName) {
    auto* b = new QPushButton(a->text(), this);
    b->setObjectName(QLatin1String(objName));
    // Keeps Enter in a surrounding dialog from pressing one of these buttons.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, a, &QAction::trigger);
    // The buttons are separate widgets, so the action's enabled state and caption are copied over
    // on each change.
    connect(a, &QAction::changed, b, [a, b] {
      b->setEnabled(a->isEnabled());
      b->setText(a->text());
    });
    bar->addWidget(b);
    return b;
  };
  btnIns = button(actIns, "btnIns");
  btnEdt = button(actEdt, "btnEdt");
  btnDel = button(actDel, "btnDel");
  bar->addStretch();
  lay->addLayout(bar);
  grid = new TDBGridEh(this);
  grid->setObjectName(QStringLiteral("grid"));
  grid->SetReadOnly(true);
  grid->SetDataSource(&FSource);
  grid->installEventFilter(this);
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  lay->addWidget(grid);
  pmGrid = new QMenu(this);
  pmGrid->addActions({actIns, actEdt, actDel});
  pmGrid->setDefaultAction(actEdt);
  // A scroll area reports this position in viewport coordinates, hence the mapping through the
  // viewport.
  connect(grid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmGrid->popup(grid->viewport()->mapToGlobal(at)); });
  connect(grid, &QAbstractItemView::doubleClicked, this, [this] {
    if (actEdt->isEnabled()) actEdt->trigger();
  });
  // A change of a single field passes that field; only a notice with a null field refreshes the
  // actions.
  FSource.OnDataChange = [this](TDataSource*, TField* f) {
    if (!f) UpdateActions();
  };
  FSource.OnStateChange = [this](TDataSource*, TField*) { UpdateActions(); };
}

void TframePrsRec::SetColumns(std::initializer_list<std::pair<const char*, const char*>> columns) {
  for (const auto& [field, title] : columns) {
    FColumns << QLatin1String(field);
    grid->Column(QLatin1String(field)).Title = QString::fromUtf8(title);
  }
}

// The grid must be synchronised before its model is asked for. The unique connection keeps a
// repeated call from running ShowColumns twice for each reset.
void TframePrsRec::SetDataSet(TDataSet* ds) {
  FSource.SetDataSet(ds);
  grid->SyncDataSet();
  // The model is made anew with every load of the copy.
  if (TDataSetModel* m = grid->DataModel())
    connect(m, &QAbstractItemModel::modelReset, this, &TframePrsRec::ShowColumns, Qt::UniqueConnection);
  ShowColumns();
}

void TframePrsRec::ShowColumns() {
  TDataSetModel* m = grid->DataModel();
  // With no list of columns set, the grid is left showing all of them.
  if (!m || FColumns.isEmpty()) return;
  for (int c = 0; c < m->columnCount(); ++c) {
    TField* f = m->ColumnField(c);
    grid->setColumnHidden(c, !f || !FColumns.contains(f->FieldName(), Qt::CaseInsensitive));
  }
}

void TframePrsRec::UpdateActions() {
  TDataSet* ds = DataSet();
  const bool rows = ds && ds->Active() && !ds->IsEmpty();
  actEdt->setEnabled(rows);
  actDel->setEnabled(rows);
  ShowColumns();
}

// Makes sure the patient has a database key, -1 meaning not saved yet. False means that the user
// declined or the save failed, and the caller must then stop; OnPrsSaved runs only when a save was
// made here.
bool TframePrsRec::PrsSaved() {
  if (FDtMdPers->Person->Id() != -1) return true;
  if (!AskOkCancel(QStringLiteral("Для выполнения этой команды данные необходимо записать в БД. Записать?")))
    return false;
  if (!FDtMdPers->SavePrs()) return false;
  if (OnPrsSaved) OnPrsSaved();
  return true;
}

void TframePrsRec::RunDtBegChange(TDataSet* row, const char* field) {
  TField* f = row->FieldByName(QLatin1String(field));
  // Calls the field's change handler by hand, although the value has not changed.
  if (f->OnChange) f->OnChange(f);
}

void TframePrsRec::Rebuild(const TBookmark& row) {
  FDtMdPers->CopyQryToClDSAt(EditQuery(), FDtMdPers->clDSTmp, row);
  UpdateActions();
}

bool TframePrsRec::RunEditor() {
  // NewEditor must not return null. The pointer destroys the form as soon as this method returns.
  std::unique_ptr<TfrmPersRecEdt> editor(NewEditor());
  editor->SetDtMdPers(FDtMdPers);
  return editor->exec() == QDialog::Accepted;
}

// Rows are addressed by the edit query's own row the copy shows, so that
// two pending new rows (both with the key -1) are never taken one for the other.
void TframePrsRec::InsRec() {
  if (!PrsSaved()) return;
  TIBQuery* q = EditQuery();
  TBookmark kept;
  // Read before Insert moves the query. If no row is shown, kept stays an empty bookmark; after a
  // cancel it is the row to return to.
  FDtMdPers->ClDSRowOf(q, kept);
  q->Insert();
  if (RunEditor()) Rebuild(q->GetBookmark());
  else Rebuild(kept);
}

void TframePrsRec::EdtRec() {
  TIBQuery* q = EditQuery();
  TBookmark row;
  if (!FDtMdPers->ClDSRowOf(q, row)) return;
  // The query may stand on another row than the grid, so it is moved before Edit.
  q->GotoBookmark(row);
  q->Edit();
  BeforeEdit(q);
  // The result is not needed: after OK or cancel alike the copy is rebuilt on the same row.
  RunEditor();
  Rebuild(row);
}

void TframePrsRec::DelRec() {
  TIBQuery* q = EditQuery();
  TBookmark row;
  if (!FDtMdPers->ClDSRowOf(q, row)) return;
  q->GotoBookmark(row);
  // Both calls read the row the query now stands on. MayDelete comes second, so its message
  // appears only after the user has agreed.
  if (!AskOkCancel(DelQuestion(q)) || !MayDelete(q)) return;
  q->Delete();
  // The deleted row's bookmark is of no more use, so an empty one is passed.
  Rebuild(TBookmark{});
}

// The keys are set only while the grid has the focus and are cleared when it leaves.
void TframePrsRec::SetShortcuts(bool on) {
  actIns->setShortcut(on ? QKeySequence(Qt::Key_Insert) : QKeySequence());
  actEdt->setShortcut(on ? QKeySequence(Qt::Key_F9) : QKeySequence());
  actDel->setShortcut(on ? QKeySequence(Qt::CTRL | Qt::Key_Delete) : QKeySequence());
}

bool TframePrsRec::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
    SetShortcuts(event->type() == QEvent::FocusIn);
  return QWidget::eventFilter(watched, event);
}

TframePrsPeriod::TframePrsPeriod(const TKind& kind, QWidget* parent)
    : TframePrsRec(QLatin1String(kind.Name), parent), FKind(kind) {
  grid->setObjectName(QLatin1String(kind.GridName));
}

QString TframePrsPeriod::DelQuestion(TDataSet* row) const {
  // The field name is built from the prefix: "PRSINV" gives "PRSINV_DT_BEG". Each kind's query
  // must have such a field.
  return QStringLiteral("Удалить запись с Дата нач: %1 ?")
      .arg(row->FieldByName(QLatin1String(FKind.Prefix) + QStringLiteral("_DT_BEG"))->AsString());
}

void TframePrsPeriod::BeforeEdit(TDataSet* row) {
  // The temporary byte array lives until the call ends, so the pointer into it stays valid for
  // RunDtBegChange.
  if (FKind.ProposesPrior) RunDtBegChange(row, (QByteArray(FKind.Prefix) + "_DT_BEG").constData());
}
