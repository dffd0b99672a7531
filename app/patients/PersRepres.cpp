#include "PersRepres.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProcObj.h"
#include "DBGridEh.h"
#include "DMPers.h"
#include "DTools2Msg.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "PersRepresEdt.h"
#include "StrList.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QVBoxLayout>
#include <memory>

namespace {
// The fields the grid shows, in this order, under these titles.
const std::pair<const char*, const char*> cColumns[] = {{"PRS_CD_PAR", "Код представ"},
                                                        {"C_PRS_DESCR", "ФИО представителя"},
                                                        {"FAMREL_NAME", "Кем является представитель"}};
}  // namespace

TfrmPersRepres::TfrmPersRepres(QWidget* owner) : TfrmPersProp(owner) {
  setObjectName(QStringLiteral("frmPersRepres"));
  dbgEhPersRepres = new TDBGridEh(static_cast<QWidget*>(grBxPersProp));
  dbgEhPersRepres->setObjectName(QStringLiteral("dbgEhPersRepres"));
  dbgEhPersRepres->SetReadOnly(true);
  dbgEhPersRepres->SetDataSource(dSrcActive);
  grBxLayout->addWidget(dbgEhPersRepres);
  connect(dbgEhPersRepres, &QAbstractItemView::doubleClicked, actEdit, &QAction::trigger);
  actInsert->setToolTip(QStringLiteral("Добавить представителя в список"));
  actEdit->setToolTip(QStringLiteral("Изменить текущего представителя или его родственное отношение"));
  actDelete->setToolTip(QStringLiteral("Удалить представителя из списка"));
  connect(actInsert, &QAction::triggered, this, [this] { RunClick([this] { InsertClick(); }); });
  connect(actEdit, &QAction::triggered, this, [this] { RunClick([this] { EditClick(); }); });
  connect(actDelete, &QAction::triggered, this, [this] { RunClick([this] { DeleteClick(); }); });
  auto update = dSrcActive->OnDataChange;
  dSrcActive->OnDataChange = [this, update](TDataSource* src, TField* f) {
    update(src, f);
    UpdateActions();
  };
}

void TfrmPersRepres::SetDtMdPers(TDtMdPers* dtMdPers) {
  FDtMdPers = dtMdPers;
  SetPerson(dtMdPers ? dtMdPers->Person : nullptr);
}

void TfrmPersRepres::FormShow() {
  TfrmPersProp::FormShow();
  setWindowTitle(QStringLiteral("Представитель пациента"));
}

void TfrmPersRepres::FormActivate() {
  TfrmPersProp::FormActivate();
  try {
    OpenList(FPrsCdPar);
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

void TfrmPersRepres::OpenList(int prsCdPar) {
  TIBQuery* q = FDtMdPers->OpenPrsParLst(Person() ? Person()->Id() : -1);
  if (!q) throw Exception(FDtMdPers->LastErrMsg);
  dSrcActive->SetDataSet(q);
  dbgEhPersRepres->SyncDataSet();
  connect(dbgEhPersRepres->DataModel(), &QAbstractItemModel::modelReset, this, &TfrmPersRepres::ShowColumns,
          Qt::UniqueConnection);
  ShowColumns();
  q->Locate(QStringLiteral("PRS_CD_PAR"), prsCdPar);
  UpdateActions();
}

void TfrmPersRepres::ShowColumns() {
  const TDataSetModel* m = dbgEhPersRepres->DataModel();
  if (!m) return;
  QHeaderView* header = dbgEhPersRepres->horizontalHeader();
  for (int c = 0; c < m->columnCount(); ++c) dbgEhPersRepres->setColumnHidden(c, true);
  int place = 0;
  for (const auto& [field, title] : cColumns) {
    const int c = m->FieldColumn(QLatin1String(field));
    if (c < 0) continue;
    // The title as the field's label, so the header measures it.
    m->ColumnField(c)->SetDisplayLabel(QString::fromUtf8(title));
    dbgEhPersRepres->setColumnHidden(c, false);
    header->moveSection(header->visualIndex(c), place++);
  }
  dbgEhPersRepres->resizeColumnsToContents();
  dbgEhPersRepres->SetSelectedField(QLatin1String(cColumns[0].first));
}

void TfrmPersRepres::UpdateActions() {
  TDataSet* ds = dSrcActive->DataSet();
  const bool rows = ds && ds->Active() && !ds->IsEmpty();
  actEdit->setEnabled(rows);
  actDelete->setEnabled(rows);
}

void TfrmPersRepres::InsertClick() { EditLink(0); }

void TfrmPersRepres::EditClick() {
  if (actEdit->isEnabled()) EditLink(1);
}

void TfrmPersRepres::EditLink(int mode) {
  TAppProcObj procs(DtMdObj);
  TStringList famRels;
  if (procs.FillFamRelLst(false, famRels)) {
    std::unique_ptr<TfrmPersRepresEdt> edt(TFormBase::CreateObj<TfrmPersRepresEdt>(nullptr, DtMdObj));
    edt->SetEdtMode(mode);
    edt->SetDtMdPers(FDtMdPers);
    edt->SetPerson(Person());
    edt->SetFamRelItems(&famRels);
    edt->SetPrsCd(Person()->Id());
    edt->SetPrsCdPar(mode == 0 ? VarNull() : dSrcActive->DataSet()->FieldValue(QStringLiteral("PRS_CD_PAR")));
    if (edt->exec() == QDialog::Accepted) OpenList(VarToIntDef(edt->PrsCdPar(), -1));
  }
  StringsFreeObjects(famRels);
}

void TfrmPersRepres::DeleteClick() {
  TDataSet* ds = dSrcActive->DataSet();
  if (!actDelete->isEnabled() || !ds) return;
  const int par = ds->FieldByName(QStringLiteral("PRS_CD_PAR"))->AsInteger();
  if (!AskOkCancel(QStringLiteral("Удалить запись с Код представителя: %1 ?").arg(par))) return;
  const TBookmark b = ds->GetBookmark();
  if (!FDtMdPers->DelPrsPar(Person()->Id(), par)) return;
  OpenList(-1);
  if (ds->BookmarkValid(b)) ds->GotoBookmark(b);
}

void TfrmPersRepres::actOkExecute() {
  TfrmPersProp::actOkExecute();
  TDataSet* ds = dSrcActive->DataSet();
  if (ds && ds->Active() && !ds->IsEmpty()) FPrsCdPar = ds->FieldByName(QStringLiteral("PRS_CD_PAR"))->AsInteger();
}

void TfrmPersRepres::FormClose(TCloseAction& action) {
  TfrmPersProp::FormClose(action);
  if (FDtMdPers) FDtMdPers->IBqryPersPar->Close();
  NotifyMainFormFree(action, 10);
}

bool SelectPrsRepres(TDtMdObj* dtMdObj, int prsCd, int& prsCdPar) {
  TDtMdPers dm(nullptr, dtMdObj);
  dm.Person->SetId(prsCd);
  if (!dm.Person->LoadOnDate(gPrivVar ? gPrivVar->DtWork : QDate::currentDate()))
    throw Exception(dm.Person->LastError());
  std::unique_ptr<TfrmPersRepres> list(TFormBase::CreateObj<TfrmPersRepres>(nullptr, dtMdObj));
  list->SetDtMdPers(&dm);
  list->SetPrsCdPar(prsCdPar);
  // The list follows the patient code given here, not a master row.
  dm.IBqryPersPar->SetDataSource(nullptr);
  dm.IBqryPersPar->ParamByName(QStringLiteral("PRS_CD")).SetAsInteger(prsCd);
  const bool chosen = list->exec() == QDialog::Accepted;
  if (chosen) prsCdPar = list->PrsCdPar();
  dm.IBqryPersPar->Close();
  dm.IBqryPersPar->SetDataSource(dm.dSrcPersEdt);
  return chosen;
}
