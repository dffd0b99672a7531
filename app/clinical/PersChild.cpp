#include "PersChild.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProcObj.h"
#include "DBGridEh.h"
#include "DMPers.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "PersChildEdt.h"
#include "StrList.h"
#include "UnPerson.h"
#include "VarUtils.h"
#include "WinMsg.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace {
// The fields the grid shows, in this order, under these titles.
const std::pair<const char*, const char*> cPersChildColumns[] = {{"PRS_CD", "Код пациента"},
                                                                 {"C_PRS_DESCR", "ФИО пациента"},
                                                                 {"FAMREL_NAME", "Кем является представитель"},
                                                                 {"PRSCS_ID_BITH", "Код курса рожд"}};
}  // namespace

TfrmPersChild::TfrmPersChild(QWidget* owner) : TfrmPersProp(owner) {
  setObjectName(QStringLiteral("frmPersChild"));
  setWindowTitle(QStringLiteral("Зависимый пациент"));
  lblPrs->setText(QStringLiteral("Представитель пациента:"));
  dbgEhPersChild = new TDBGridEh(static_cast<QWidget*>(grBxPersProp));
  dbgEhPersChild->setObjectName(QStringLiteral("dbgEhPersChild"));
  dbgEhPersChild->SetReadOnly(true);
  dbgEhPersChild->SetDataSource(dSrcActive);
  grBxLayout->addWidget(dbgEhPersChild);
  connect(dbgEhPersChild, &QAbstractItemView::doubleClicked, actEdit, &QAction::trigger);
  actCloseAndFind = NewWindowAction(this, QStringLiteral("Закрыть и найти"), "actCloseAndFind", QKeySequence());
  connect(actInsert, &QAction::triggered, this, [this] { RunClick([this] { InsertClick(); }); });
  connect(actEdit, &QAction::triggered, this, [this] { RunClick([this] { EditClick(); }); });
  connect(actDelete, &QAction::triggered, this, [this] { RunClick([this] { DeleteClick(); }); });
  connect(actCloseAndFind, &QAction::triggered, this, [this] { RunClick([this] { CloseAndFindClick(); }); });
  // "Закрыть и найти" on the button panel and in the menu "Файл", before "Закрыть".
  btnCloseAndFind = new QPushButton(actCloseAndFind->text(), pnlBottom);
  btnCloseAndFind->setObjectName(QStringLiteral("btnCloseAndFind"));
  connect(btnCloseAndFind, &QPushButton::clicked, actCloseAndFind, &QAction::trigger);
  if (auto* row = qobject_cast<QHBoxLayout*>(pnlBottom->layout())) row->insertWidget(1, btnCloseAndFind);
  if (QMenu* file = MainMenu->findChildren<QMenu*>().value(0)) file->insertAction(actClose, actCloseAndFind);
  auto update = dSrcActive->OnDataChange;
  dSrcActive->OnDataChange = [this, update](TDataSource* src, TField* f) {
    if (update) update(src, f);
    UpdateActions();
  };
  resize(633, 254);
}

void TfrmPersChild::SetDtMdPers(TDtMdPers* dtMdPers) {
  FDtMdPers = dtMdPers;
  SetPerson(dtMdPers ? dtMdPers->Person : nullptr);
}

int TfrmPersChild::PrsCd() const { return Person() ? Person()->Id() : -1; }

bool TfrmPersChild::RegisterUse() const { return FDtMdPers && FDtMdPers->IBqryPers->Active(); }

void TfrmPersChild::FormShow() {
  TfrmPersProp::FormShow();
  setWindowTitle(QStringLiteral("Зависимый пациент"));
}

void TfrmPersChild::FormActivate() {
  TfrmPersProp::FormActivate();
  const bool reg = RegisterUse();
  // The button panel also in the register's use; "Закрыть и найти" only there.
  pnlBottom->setVisible(isModal() || reg);
  btnCloseAndFind->setVisible(reg);
  actCloseAndFind->setVisible(reg);
  try {
    OpenList(-1);
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

// Actions act only in the active window: their keys leave the others alone.
void TfrmPersChild::changeEvent(QEvent* event) {
  TfrmPersProp::changeEvent(event);
  if (event->type() != QEvent::ActivationChange) return;
  const bool active = isActiveWindow();
  for (QAction* a : {actInsert, actEdit, actDelete, actCloseAndFind})
    a->setShortcutContext(active ? Qt::WindowShortcut : Qt::WidgetShortcut);
}

void TfrmPersChild::OpenList(int prsCd) {
  if (!FDtMdPers) return;
  TIBQuery* q = FDtMdPers->OpenPrsChildLst(PrsCd());
  if (!q) throw Exception(FDtMdPers->LastErrMsg);
  dSrcActive->SetDataSet(q);
  dbgEhPersChild->SyncDataSet();
  connect(dbgEhPersChild->DataModel(), &QAbstractItemModel::modelReset, this, &TfrmPersChild::ShowColumns,
          Qt::UniqueConnection);
  ShowColumns();
  if (prsCd != -1) q->Locate(QStringLiteral("PRS_CD"), prsCd);
  UpdateActions();
}

void TfrmPersChild::ShowColumns() {
  const TDataSetModel* m = dbgEhPersChild->DataModel();
  if (!m) return;
  QHeaderView* header = dbgEhPersChild->horizontalHeader();
  for (int c = 0; c < m->columnCount(); ++c) dbgEhPersChild->setColumnHidden(c, true);
  int place = 0;
  for (const auto& [field, title] : cPersChildColumns) {
    const int c = m->FieldColumn(QLatin1String(field));
    if (c < 0) continue;
    m->ColumnField(c)->SetDisplayLabel(QString::fromUtf8(title));
    dbgEhPersChild->setColumnHidden(c, false);
    header->moveSection(header->visualIndex(c), place++);
  }
  dbgEhPersChild->resizeColumnsToContents();
}

void TfrmPersChild::UpdateActions() {
  TDataSet* ds = dSrcActive->DataSet();
  const bool rows = ds && ds->Active() && !ds->IsEmpty();
  for (QAction* a : {actEdit, actDelete, actCloseAndFind}) a->setEnabled(rows);
  btnCloseAndFind->setEnabled(rows);
}

void TfrmPersChild::InsertClick() { EditLink(0); }

void TfrmPersChild::EditClick() {
  if (actEdit->isEnabled()) EditLink(1);
}

void TfrmPersChild::EditLink(int mode) {
  TAppProcObj procs(DtMdObj);
  TStringList famRels;
  if (procs.FillFamRelLst(false, famRels)) {
    std::unique_ptr<TfrmPersChildEdt> edt(TFormBase::CreateObj<TfrmPersChildEdt>(nullptr, DtMdObj));
    edt->SetDtMdPers(FDtMdPers);
    edt->SetPerson(Person());
    edt->SetEdtMode(mode);
    edt->SetFamRelItems(&famRels);
    TDataSet* ds = dSrcActive->DataSet();
    edt->SetPrsCd(mode == 0 ? VarNull() : ds->FieldValue(QStringLiteral("PRS_CD")));
    edt->SetPrsCdPar(mode == 0 ? QVariant(PrsCd()) : ds->FieldValue(QStringLiteral("PRS_CD_PAR")));
    if (edt->exec() == QDialog::Accepted) OpenList(int(VarToIntDef(edt->PrsCd(), -1)));
  }
  StringsFreeObjects(famRels);
}

void TfrmPersChild::DeleteClick() {
  TDataSet* ds = dSrcActive->DataSet();
  if (!actDelete->isEnabled() || !ds) return;
  const int prsCd = ds->FieldByName(QStringLiteral("PRS_CD"))->AsInteger();
  const int prsCdPar = ds->FieldByName(QStringLiteral("PRS_CD_PAR"))->AsInteger();
  if (!AskOkCancel(QStringLiteral("Удалить запись с Код пациента: %1 ?").arg(prsCd))) return;
  const int recNo = ds->RecNo();
  if (!FDtMdPers->DelPrsPar(prsCd, prsCdPar)) {
    ShowErrorMsg(FDtMdPers->LastErrMsg);
    return;
  }
  OpenList(-1);
  if (!ds->IsEmpty()) ds->SetRecNo(std::min(recNo, ds->RecordCount()));
}

void TfrmPersChild::CloseAndFindClick() {
  TDataSet* ds = dSrcActive->DataSet();
  if (!actCloseAndFind->isEnabled() || !ds || ds->IsEmpty()) return;
  FDtMdPers->SetPrsCdFind(ds->FieldByName(QStringLiteral("PRS_CD"))->AsInteger());
  QWidget* owner = parentWidget();
  close();
  if (owner) QCoreApplication::postEvent(owner, new TWinMsgEvent(cWmFindPrs, 0, 0));
}

void TfrmPersChild::actOkExecute() {
  TDataSet* ds = dSrcActive->DataSet();
  if (!RegisterUse() && ds && ds->Active() && !ds->IsEmpty())
    FDtMdPers->SetPrsCdFind(ds->FieldByName(QStringLiteral("PRS_CD"))->AsInteger());
  TfrmPersProp::actOkExecute();
}

void TfrmPersChild::FormClose(TCloseAction& action) {
  TfrmPersProp::FormClose(action);
  if (FDtMdPers) FDtMdPers->IBqryPersChild->Close();
  NotifyMainFormFree(action, 8);
}

bool ExecPersChild(TDtMdObj* dtMdObj, TDtMdPers* dtMdPers, bool closeAndFind) {
  dtMdPers->SetPrsCdFind(-1);
  std::unique_ptr<TfrmPersChild> w(TFormBase::CreateObj<TfrmPersChild>(nullptr, dtMdObj));
  w->SetDtMdPers(dtMdPers);
  w->actCloseAndFind->setEnabled(closeAndFind);
  w->exec();
  return dtMdPers->PrsCdFind != -1;
}
