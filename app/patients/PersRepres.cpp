#include "PersRepres.h"

#include "AppHandlers.h"
#include "AppProcObj.h"
#include "DBGridEh.h"
#include "DMPers.h"
#include "DTools2Msg.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "PersRepresEdt.h"
#include "StrList.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <QAction>
#include <QGroupBox>
#include <QVBoxLayout>
#include <memory>

TfrmPersRepres::TfrmPersRepres(QWidget* owner) : TfrmPersProp(owner) {
  setObjectName(QStringLiteral("frmPersRepres"));
  dbgEhPersRepres = new TDBGridEh(static_cast<QWidget*>(grBxPersProp));
  dbgEhPersRepres->setObjectName(QStringLiteral("dbgEhPersRepres"));
  dbgEhPersRepres->SetReadOnly(true);
  const QPair<const char*, const char*> cols[] = {{"PRS_CD_PAR", "Код представ"},
                                                  {"C_PRS_DESCR", "ФИО представителя"},
                                                  {"FAMREL_NAME", "Кем является представитель"}};
  for (const auto& [field, title] : cols) dbgEhPersRepres->Column(QLatin1String(field)).Title = QString::fromUtf8(title);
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

void TfrmPersRepres::FormShow() {
  TfrmPersProp::FormShow();
  setWindowTitle(QStringLiteral("Представитель пациента"));
  SetPerson(FDtMdPers ? FDtMdPers->Person : nullptr);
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
  TIBQuery* q = FDtMdPers->OpenPrsParLst(FDtMdPers->Person->Id());
  if (!q) throw Exception(FDtMdPers->LastErrMsg);
  dSrcActive->SetDataSet(q);
  dbgEhPersRepres->SyncDataSet();
  q->Locate(QStringLiteral("PRS_CD_PAR"), prsCdPar);
  UpdateActions();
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
    edt->SetFamRelItems(&famRels);
    edt->SetPrsCd(FDtMdPers->Person->Id());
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
  if (!FDtMdPers->DelPrsPar(FDtMdPers->Person->Id(), par)) return;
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
