/*
 * Shows the doctor list in a grid and runs the actions on it. The list lives in IBqryDoct of
 * DtMdRefDoct: row actions take the doctor from its current row, the time sheets take the rows
 * selected in the grid. Changes go through DtMdRefDoct, and after a success RefreshDataSet reloads
 * the list and brings the actions up to date. The constructor builds the controls and binds the
 * data, while showEvent adds what has to wait for the pattern's own setup and for the grid's
 * selection model.
 */
#include "RefDoct.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include "AppDef.h"
#include "AppProcObj.h"
#include "DBGridEh.h"
#include "DMObj.h"
#include "DMRef.h"
#include "DMRefDoct.h"
#include "DTools2Msg.h"
#include "FieldAccess.h"
#include "IBQuery.h"
#include "PrmDelWithRepl.h"
#include "RefDoctEdt.h"
#include "PrmDoctTimeSheet.h"
#include "RepPrmCheckLst.h"
#include "StrList.h"
#include "VantrelProc.h"
#include "VarUtils.h"

// Uses the shared object of gDtMdRef, or null if that module does not exist.
TfrmRefDoct::TfrmRefDoct(QWidget* owner) : TfrmRefDoct(owner, gDtMdRef ? gDtMdRef->DtMdObj : nullptr) {}

// DtMdRefDoct must be created before the grid part, since the data source is bound to its query.
// GridEh, MainDataSet and the key names tell the pattern which grid, query and column it works
// with.
TfrmRefDoct::TfrmRefDoct(QWidget* owner, TDtMdObj* dtMdObj) : TfrmRefPattern(owner) {
  DtMdObj = dtMdObj;
  setObjectName(QStringLiteral("frmRefDoct"));
  SetHelpContext(80);
  resize(784, 462);
  SetOwnCaption(QStringLiteral("Врач"));
  DtMdRefDoct = new TDtMdRefDoct(this, DtMdObj);
  AppProcObj = new TAppProcObj(DtMdObj);
  grBxDoct = new QGroupBox(QStringLiteral("Медицинский персонал"), pnlClient);
  auto* lay = new QVBoxLayout(grBxDoct);
  auto* bar = new QHBoxLayout();
  lay->addLayout(bar);
  dbgEhDoct = new TDBGridEh(grBxDoct);
  dbgEhDoct->setObjectName(QStringLiteral("dbgEhDoct"));
  dbgEhDoct->SetMultiSelect(true);
  dbgEhDoct->SetReadOnly(true);
  lay->addWidget(dbgEhDoct, 1);
  ClientLayout()->addWidget(grBxDoct, 1);
  GridEh = dbgEhDoct;
  MainDataSet = DtMdRefDoct->IBqryDoct;
  dSrcActive->SetDataSet(DtMdRefDoct->IBqryDoct);
  dbgEhDoct->SetDataSource(dSrcActive);
  KeyFieldName = QStringLiteral("DOCT_ID");
  ResultFieldName = QStringLiteral("DOCT_ID");
  ShowColumns({{"DOCT_CD", "Код"},
               {"DOCT_SURNAME", "Фамилия"},
               {"DOCT_NAME", "Имя"},
               {"DOCT_PATRONYMIC", "Отчество"},
               {"DOCT_CD_PRVLG", "Код для рецепта"},
               {"DOCT_SNILS", "СНИЛС"},
               {"C_MEDCTG_NAME", "Категория"}});

  actDoctIns = OwnAction(QStringLiteral("Добавить"), QKeySequence(Qt::Key_Insert), &TfrmRefDoct::actDoctInsExecute);
  actDoctEdt = OwnAction(QStringLiteral("Изменить"), QKeySequence(Qt::Key_F9), &TfrmRefDoct::actDoctEdtExecute);
  actDoctDel = OwnAction(QStringLiteral("Удалить"), QKeySequence(Qt::CTRL | Qt::Key_Delete), &TfrmRefDoct::actDoctDelExecute);
  // Created without a handler, because its menu opens under its button, which does not exist yet;
  // the loop below connects it.
  actMnDoctAdd = OwnAction(QStringLiteral("Дополнительно"), QKeySequence(), nullptr);
  actDoctUslCopy = OwnAction(QStringLiteral("Копировать услуги"), QKeySequence(), &TfrmRefDoct::actDoctUslCopyExecute);
  actDoctUslPrint = OwnAction(QStringLiteral("Печать услуг"), QKeySequence(), &TfrmRefDoct::actDoctUslPrintExecute);
  actDoctTimeSheet =
      OwnAction(QStringLiteral("Создать расписание"), QKeySequence(), &TfrmRefDoct::actDoctTimeSheetExecute);
  actDoctUslCreate = OwnAction(QStringLiteral("Создать услуги"), QKeySequence(), &TfrmRefDoct::actDoctUslCreateExecute);
  popMnDoctAdd = new QMenu(this);
  popMnDoctAdd->setObjectName(QStringLiteral("popMnDoctAdd"));
  popMnDoctAdd->addActions({actDoctIns, actDoctEdt, actDoctDel});
  popMnDoctAdd->addSeparator();
  popMnDoctAdd->addActions({actDoctUslCopy, actDoctUslPrint, actDoctTimeSheet, actDoctUslCreate});
  for (QAction* a : {actDoctIns, actDoctEdt, actDoctDel, actMnDoctAdd}) {
    auto* b = new QToolButton(grBxDoct);
    b->setDefaultAction(a);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(b);
    if (a == actMnDoctAdd)
      connect(a, &QAction::triggered, this, [this, b] { popMnDoctAdd->popup(b->mapToGlobal(QPoint(0, b->height()))); });
  }
  chBxShowActive = new QCheckBox(QStringLiteral("Показать активные"), grBxDoct);
  chBxShowActive->setObjectName(QStringLiteral("chBxShowActive"));
  bar->addWidget(chBxShowActive);
  bar->addStretch(1);
  // Reacts to clicked rather than toggled, so setting the box from code does not reload the list.
  connect(chBxShowActive, &QCheckBox::clicked, this, [this] { RefreshDataSet(VarNull(), VarNull(), QString()); });
  // Drops every existing connection of the inherited print action, so that one click does not also
  // run another handler. It has to precede the connect below, which it would otherwise remove.
  disconnect(actPrint, nullptr, nullptr, nullptr);
  connect(actPrint, &QAction::triggered, this, [this] { actPrintExecute(); });
  connect(dbgEhDoct, &QTableView::doubleClicked, this, [this] {
    if (actDoctEdt->isEnabled()) actDoctEdt->trigger();
  });
  dbgEhDoct->setContextMenuPolicy(Qt::CustomContextMenu);
  // For a scroll area the position is relative to the viewport, so it is mapped from there and not
  // from the grid itself.
  connect(dbgEhDoct, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { popMnDoctAdd->popup(dbgEhDoct->viewport()->mapToGlobal(p)); });
}

// AppProcObj is created without an owner and must be deleted here.
TfrmRefDoct::~TfrmRefDoct() { delete AppProcObj; }

// A shortcut works only once the action is added to the form; actions without a key are reached
// through the menu or a button. A null handler leaves the connecting to the caller.
QAction* TfrmRefDoct::OwnAction(const QString& caption, const QKeySequence& key, void (TfrmRefDoct::*handler)()) {
  auto* a = new QAction(caption, this);
  if (!key.isEmpty()) {
    a->setShortcut(key);
    addAction(a);
  }
  if (handler) connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
  return a;
}

void TfrmRefDoct::showEvent(QShowEvent* event) {
  // The base goes first so that the settings below have the last word. The disconnect names
  // GridDblClick and therefore leaves the constructor's own double-click handler in place.
  TfrmRefPattern::showEvent(event);
  // A double click changes the doctor instead of the pattern's choice.
  disconnect(dbgEhDoct, &QTableView::doubleClicked, this, &TfrmRefPattern::GridDblClick);
  SetAutoEdit(false);
  ShowNavigatorMoveButtonsOnly(88);
  dbgEhDoct->SetColor(palette().color(QPalette::Button));
  DtMdRefDoct->IBqryDoct->SetReadOnly(true);
  // The grid's model is bound by now: the time-sheet action follows its selection.
  if (dbgEhDoct->selectionModel() && dbgEhDoct->selectionModel() != FSelModel) {
    // Remembering the model keeps a repeated show from connecting again, which would run
    // UpdateOwnActions several times per selection change.
    FSelModel = dbgEhDoct->selectionModel();
    connect(FSelModel, &QItemSelectionModel::selectionChanged, this, [this] { UpdateOwnActions(); });
  }
  DtMdRefDoct->SetUslTpIdSet(gPrivVar->UslTpIdLst.join(QLatin1Char(',')));
  UpdateOwnActions();
}

// The sort order passed in is ignored. The actions are updated after a failure too, because the
// list may then have no rows.
bool TfrmRefDoct::RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString&) {
  const bool ok = DtMdRefDoct->RefreshDoctList(keyValue, paramValue, chBxShowActive->isChecked());
  UpdateOwnActions();
  return ok;
}

// RunEditor also calls CloseDataSets while the list is in use, so the list query is closed
// separately here.
void TfrmRefDoct::CloseDataSet() {
  DtMdRefDoct->CloseDataSets();
  DtMdRefDoct->IBqryDoct->Close();
}

// Adding works on an empty list, the other actions need rows, and the time sheets also need a
// selection in the grid. The selection handler and RefreshDataSet both call this.
void TfrmRefDoct::UpdateOwnActions() {
  const bool rows = DtMdRefDoct->IBqryDoct->Active() && !DtMdRefDoct->IBqryDoct->IsEmpty();
  actDoctIns->setEnabled(true);
  for (QAction* a : {actDoctEdt, actDoctDel, actDoctUslCopy, actDoctUslCreate, actDoctUslPrint}) a->setEnabled(rows);
  actDoctTimeSheet->setEnabled(rows && !dbgEhDoct->SelectedRows().empty());
}

// Takes -1 for a new doctor. If LoadDoct fails, the editor does not open; the data sets are closed
// and the editor deleted on every normal way out.
void TfrmRefDoct::RunEditor(int doctId) {
  auto* edt = new TfrmRefDoctEdt(nullptr);
  edt->SetDtMdRefDoct(DtMdRefDoct);
  if (DtMdRefDoct->LoadDoct(gPrivVar->LPUId, doctId) && edt->exec() == QDialog::Accepted) {
    // Read from the edit query, since doctId is -1 for a new doctor, and before CloseDataSets
    // closes the edit data.
    const QVariant id = Val(DtMdRefDoct->IBqryDoctEdt, "DOCT_ID");
    RefreshDataSet(id, VarNull(), QString());
  }
  DtMdRefDoct->CloseDataSets();
  delete edt;
}

void TfrmRefDoct::actDoctInsExecute() { RunEditor(-1); }

void TfrmRefDoct::actDoctEdtExecute() {
  TDataSet* d = DtMdRefDoct->IBqryDoct;
  if (d->Active() && !d->IsEmpty()) RunEditor(Val(d, "DOCT_ID").toInt());
}

void TfrmRefDoct::actDoctDelExecute() {
  TDataSet* d = DtMdRefDoct->IBqryDoct;
  if (!d->Active() || d->IsEmpty()) return;
  const int doctId = Val(d, "DOCT_ID").toInt();
  // The id and position are taken now because the refresh after the deletion moves the current
  // row.
  const int recNo = d->RecNo();
  TStringList lst(true);
  if (!AppProcObj->FillDoctLst(-1, QString(), Today(), QString(), false, lst)) return;
  TfrmPrmDelWithRepl dlg(nullptr);
  dlg.setWindowTitle(QStringLiteral("Параметры удаления"));
  dlg.SetMsgText(QStringLiteral("Удалить запись с Код: %1 ?").arg(Txt(d, "DOCT_CD")));
  dlg.SetReplLst(&lst);
  if (dlg.exec() != QDialog::Accepted) return;
  // A replacement equal to the doctor itself stands for "no replacement". Deleting doctor 12 sends
  // 12 and 12; with replacement 30 it sends 12 and 30.
  int repl = doctId;
  if (dlg.DelWithReplace) {
    repl = VarToIntDef(dlg.ReplValue, -1);
    // An empty or non-numeric choice ends here, before anything has been deleted.
    if (repl == -1) {
      ShowErrorMsg(QStringLiteral("Код замены не указан"));
      return;
    }
  }
  DtMdRefDoct->SetDelDoctId(doctId);
  DtMdRefDoct->SetReplDoctId(repl);
  if (!DtMdRefDoct->DeleteDoct(gPrivVar->LPUId, doctId)) return;
  RefreshDataSet(VarNull(), VarNull(), QString());
  // Returns to the same place: after row 5 of 10 is deleted, row 5 of the remaining 9 becomes
  // current. If the last row was deleted, position 10 no longer exists and is skipped.
  if (recNo > 0 && recNo <= d->RecordCount()) d->SetRecNo(recNo);
}

// The typed code names the doctor the services come from; the current row is the one that receives
// them.
void TfrmRefDoct::actDoctUslCopyExecute() {
  TDataSet* d = DtMdRefDoct->IBqryDoct;
  if (!d->Active() || d->IsEmpty()) return;
  QString code;
  if (!InputQuery(QStringLiteral("Копирование услуг для врача"), QStringLiteral("Введите код врача-источника:"), code)) return;
  if (DtMdRefDoct->CopyUslFromDoct(code, Val(d, "DOCT_ID").toInt())) RefreshDataSet(VarNull(), VarNull(), QString());
}

void TfrmRefDoct::actDoctUslCreateExecute() {
  TDataSet* d = DtMdRefDoct->IBqryDoct;
  if (!d->Active() || d->IsEmpty()) return;
  // Declared before the dialog, which holds its address, so the list outlives the dialog.
  TStringList usl(true);
  if (!AppProcObj->FillUslLst(-1, QString(), QString(), -1, false, Today(), usl)) return;
  TfrmRepPrmCheckLst dlg(nullptr);
  dlg.SetValueName(QStringLiteral("Услуга"));
  dlg.SetItems(&usl);
  dlg.SetIsComposite(false);
  dlg.SetIsAllExplicit(true);
  dlg.SetShowCloseAfterExecute(false);
  dlg.chBxCompositeReport->hide();
  if (dlg.exec() != QDialog::Accepted) return;
  // The checked ids are read from the dialog after OK; if adding them fails, neither the refresh
  // nor the success message follows.
  if (!DtMdRefDoct->AddUslLst(Val(d, "DOCT_ID").toInt(), dlg.IdSet)) return;
  RefreshDataSet(VarNull(), VarNull(), QString());
  ShowInfoMsg(QStringLiteral("Услуги сформированы успешно!"));
}

// The report gets no doctor from here, neither the current row nor the selection.
void TfrmRefDoct::actDoctUslPrintExecute() {
  VantrelRunReport(DtMdObj->Database(), cDoctUslReport, HelpContext());
}

void TfrmRefDoct::actPrintExecute() { VantrelRunReport(DtMdObj->Database(), cDoctListReport, HelpContext()); }

// Collects the ids by row number and column index, so the current record need not be moved through
// the selection. With nothing selected no time sheet is run.
void TfrmRefDoct::actDoctTimeSheetExecute() {
  TDataSet* d = DtMdRefDoct->IBqryDoct;
  QList<int> ids;
  const int f = Fld(d, "DOCT_ID")->Index();
  for (int row : dbgEhDoct->SelectedRows()) ids << d->RowValue(row, f).toInt();
  if (ids.isEmpty()) return;
  DoctTimeSheetRun(DtMdRefDoct, ids, this);
}
