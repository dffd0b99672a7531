/*
 * Shows the drug rows of one visit or course in a read-only grid and runs the add, edit, delete
 * and refresh commands on them. The rows stay in the data module's query; the frame keeps only the
 * keys, the period and a data source that links query and grid. Commands started from the actions
 * pass through Run, and those that change or refresh rows end in Reopen, which rebinds or syncs
 * the grid and updates the enabled state. Both module pointers have to be set before a command
 * that uses them, since only the list access and Reopen check for a missing drug module.
 */
#include "UframeDrugCOVID.h"

#include "AppHandlers.h"
#include "DBGridEh.h"
#include "DMDrugCOVID.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "DrugCOVIDEdt.h"
#include "FormBase.h"
#include "IBQuery.h"
#include "UnDrugCOVID.h"
#include "VarUtils.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

bool FieldIsNull(TDataSet* ds, const char* name) { return ds->FieldByName(QLatin1String(name))->IsNull(); }
int FieldInt(TDataSet* ds, const char* name) { return ds->FieldByName(QLatin1String(name))->AsInteger(); }

}  // namespace

TframeDrugCOVID::TframeDrugCOVID(QWidget* parent) : QWidget(parent), FSource(new TDataSource()) {
  setObjectName(QStringLiteral("frameDrugCOVID"));
  // Moves of the cursor and changes of the data reach the buttons through this handler, so Edit
  // and Delete follow the state of the list.
  FSource->OnDataChange = [this](TDataSource*, TField*) { UpdateActions(); };
  const auto action = [this](const QString& caption, const char* name, const QKeySequence& key, const char* image,
                             void (TframeDrugCOVID::*handler)()) {
    QAction* a = NewWindowAction(this, caption, name, key, QLatin1String(image));
    // Limits the keys to focus inside the frame, so that Ins, F9 and the others do not fire while
    // another part of the window is in use.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(a, &QAction::triggered, this, [this, handler] { Run(handler); });
    return a;
  };
  actDrugIns = action(QStringLiteral("Добавить"), "actDrugIns", QKeySequence(Qt::Key_Insert), "DATASETINSERT",
                      &TframeDrugCOVID::actDrugInsExecute);
  actDrugEdt = action(QStringLiteral("Изменить"), "actDrugEdt", QKeySequence(Qt::Key_F9), "DATASETEDIT",
                      &TframeDrugCOVID::actDrugEdtExecute);
  actDrugDel = action(QStringLiteral("Удалить"), "actDrugDel", QKeySequence(Qt::CTRL | Qt::Key_Delete),
                      "DATASETDELETE", &TframeDrugCOVID::actDrugDelExecute);
  actDrugRefresh = action(QString(), "actDrugRefresh", QKeySequence(Qt::CTRL | Qt::Key_R), "REFRESH",
                          &TframeDrugCOVID::actDrugRefreshExecute);
  actDrugRefresh->setToolTip(QStringLiteral("Обновить"));

  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  grBxDrgCVD = new QGroupBox(QStringLiteral("Лекарственный препарат"), this);
  grBxDrgCVD->setObjectName(QStringLiteral("grBxDrgCVD"));
  auto* box = new QVBoxLayout(grBxDrgCVD);
  auto* bar = new QHBoxLayout();
  for (QAction* a : {actDrugIns, actDrugEdt, actDrugDel, actDrugRefresh}) {
    auto* b = new QToolButton(grBxDrgCVD);
    b->setDefaultAction(a);
    b->setToolButtonStyle(a->text().isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    // A click on a button leaves the focus in the grid, which also keeps the frame's shortcuts
    // active.
    b->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(b);
  }
  bar->addStretch(1);
  box->addLayout(bar);
  dbgEhDrgCVD = new TDBGridEh(grBxDrgCVD);
  dbgEhDrgCVD->setObjectName(QStringLiteral("dbgEhDrgCVD"));
  dbgEhDrgCVD->SetReadOnly(true);
  dbgEhDrgCVD->setSelectionBehavior(QAbstractItemView::SelectRows);
  connect(dbgEhDrgCVD, &QAbstractItemView::doubleClicked, this, [this] {
    // Goes through the action, so a double click on an empty list does nothing.
    if (actDrugEdt->isEnabled()) actDrugEdt->trigger();
  });
  box->addWidget(dbgEhDrgCVD, 1);
  lay->addWidget(grBxDrgCVD);
  Init();
}

TframeDrugCOVID::~TframeDrugCOVID() {
  // The data source is created without an owner, so it is unlinked from the query and deleted by
  // hand.
  FSource->SetDataSet(nullptr);
  delete FSource;
}

// Leaves the module pointers and the open list alone; only the row keys, the insertion switch and
// the period return to their defaults.
void TframeDrugCOVID::Init() {
  FVisMdId = VarNull();
  FPrsCsId = VarNull();
  FDrugInsAllowed = false;
  FDtBeg = FDtEnd = Today();
  FFirstLastOneDay = false;
  UpdateActions();
}

TIBQuery* TframeDrugCOVID::List() const { return FDtMdDrugCOVID ? FDtMdDrugCOVID->IBqryDrugCOVID() : nullptr; }

void TframeDrugCOVID::UpdateActions() {
  TIBQuery* q = List();
  // The query must also be the one bound to the source: after a failed reopen the source holds no
  // dataset, and both commands stay off even if the query still has rows.
  const bool any = q && q->Active() && !q->IsEmpty() && FSource->DataSet() == q;
  actDrugEdt->setEnabled(any);
  actDrugDel->setEnabled(any);
}

void TframeDrugCOVID::Run(void (TframeDrugCOVID::*handler)()) {
  // Exceptions must not travel through Qt's signal delivery, so they are stopped here. Handlers
  // called directly, without the action, do not get this protection.
  try {
    (this->*handler)();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

void TframeDrugCOVID::FrameEnter() { Reopen(-1); }

void TframeDrugCOVID::Reopen(int drgCvdId) {
  TIBQuery* q = FDtMdDrugCOVID ? FDtMdDrugCOVID->OpenDrugCOVID(FVisMdId, FPrsCsId, drgCvdId) : nullptr;
  if (!q) {
    // With no query the grid is detached as well, so it cannot go on showing rows of the previous
    // visit.
    FSource->SetDataSet(nullptr);
    dbgEhDrgCVD->SetDataSource(nullptr);
    UpdateActions();
    return;
  }
  // Columns are bound only when the source changes to this query; later reopens just sync the
  // grid. A failed open clears the source, so the next successful one binds the columns again.
  if (FSource->DataSet() != q) {
    FSource->SetDataSet(q);
    dbgEhDrgCVD->BindColumns(FSource, {{QStringLiteral("DRGCVD_DT_INJ"), QStringLiteral("Дата")},
                                       {QStringLiteral("C_DRGGRPSCH_CD"), QStringLiteral("Код схемы")},
                                       {QStringLiteral("DRGGRP_NAME"), QStringLiteral("Наименование группы препаратов")},
                                       {QStringLiteral("MDPREP_CD"), QStringLiteral("Код препарата")},
                                       {QStringLiteral("DRGCVD_DOSE"), QStringLiteral("Доза введения")},
                                       {QStringLiteral("SIZE_NAME_SH"), QStringLiteral("Ед. изм.")},
                                       {QStringLiteral("MTHINJ_NAME"), QStringLiteral("Метод введения")},
                                       {QStringLiteral("DRGCVD_CNT_INJ"), QStringLiteral("Колич")}});
  } else {
    dbgEhDrgCVD->SyncDataSet();
  }
  UpdateActions();
}

// The row object stays with the caller and must outlive the dialog, which works on it directly.
// Its Id is read after OK, so a new row can be found by the id it has by then. Cancel leaves the
// list as it was.
void TframeDrugCOVID::EditRow(TDrugCOVID* row, int mode) {
  std::unique_ptr<TfrmDrugCOVIDEdt> dlg(TFormBase::CreateObj<TfrmDrugCOVIDEdt>(nullptr, FDtMdObj));
  dlg->SetDrugCOVID(row);
  dlg->SetDtBeg(FDtBeg);
  dlg->SetDtEnd(FDtEnd);
  dlg->SetFirstLastOneDay(FFirstLastOneDay);
  dlg->SetDtInjMode(mode);
  if (dlg->ShowModal() == QDialog::Accepted) Reopen(row->Id());
}

void TframeDrugCOVID::actDrugInsExecute() {
  if (!FDrugInsAllowed) {
    ShowInfoMsg(QStringLiteral("Ввод лекарственных препаратов не требуется."));
    return;
  }
  auto row = std::make_unique<TDrugCOVID>(FDtMdObj);
  // A Null key is left unset instead of being turned into 0 by toInt.
  if (!VarIsClear(FVisMdId)) row->SetVisMdId(FVisMdId.toInt());
  if (!VarIsClear(FPrsCsId)) row->SetPrsCsId(FPrsCsId.toInt());
  EditRow(row.get(), 3);
}

void TframeDrugCOVID::actDrugEdtExecute() {
  TIBQuery* q = List();
  if (!q || !q->Active() || q->IsEmpty()) return;
  auto row = std::make_unique<TDrugCOVID>(FDtMdObj);
  row->SetId(FieldInt(q, "DRGCVD_ID"));
  row->SetDrgGrpSchId(FieldInt(q, "DRGGRPSCH_ID"));
  row->SetDtInj(q->FieldByName(QStringLiteral("DRGCVD_DT_INJ"))->AsDate());
  // The nullable columns are copied only when filled, because AsInteger or AsFloat would otherwise
  // hand the editor a value where the record has none. The id, the scheme and the date are copied
  // without a check.
  if (!FieldIsNull(q, "MDPREP_ID")) row->SetMdPrepId(FieldInt(q, "MDPREP_ID"));
  if (!FieldIsNull(q, "SIZE_ID")) row->SetSizeId(FieldInt(q, "SIZE_ID"));
  if (!FieldIsNull(q, "DRGCVD_CNT_INJ")) row->SetCntInj(FieldInt(q, "DRGCVD_CNT_INJ"));
  if (!FieldIsNull(q, "DRGCVD_DOSE")) row->SetDose(q->FieldByName(QStringLiteral("DRGCVD_DOSE"))->AsFloat());
  if (!FieldIsNull(q, "MTHINJ_ID")) row->SetMthInjId(FieldInt(q, "MTHINJ_ID"));
  row->NoteRead();
  EditRow(row.get(), 2);
}

void TframeDrugCOVID::actDrugDelExecute() {
  TIBQuery* q = List();
  if (!q || !q->Active() || q->IsEmpty()) return;
  // The three values go into one arg call, which replaces all markers in a single pass; a "%1"
  // inside a code would not be expanded again.
  const QString text = QStringLiteral("Удалить запись с Код схемы: %1, Дата введения: %2, Код препарата: %3 ?")
                           .arg(q->FieldByName(QStringLiteral("C_DRGGRPSCH_CD"))->AsString(),
                                q->FieldByName(QStringLiteral("DRGCVD_DT_INJ"))->DisplayText(),
                                q->FieldByName(QStringLiteral("MDPREP_CD"))->AsString());
  if (!AskOkCancel(text)) return;
  // The list is reopened only after a successful delete; otherwise the grid keeps its rows and
  // position.
  if (FDtMdDrugCOVID->DelDrugCOVID(FieldInt(q, "DRGCVD_ID"))) Reopen(-1);
}

void TframeDrugCOVID::actDrugRefreshExecute() {
  TIBQuery* q = List();
  // The id is read before the reopen moves the cursor: on a row with DRGCVD_ID 57 the list reopens
  // on 57, on an empty or closed list with -1.
  Reopen(q && q->Active() && !q->IsEmpty() ? FieldInt(q, "DRGCVD_ID") : -1);
}
