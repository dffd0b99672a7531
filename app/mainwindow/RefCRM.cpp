/*
 * Shows the cash-register devices in a read-only grid and carries out the insert, edit and delete
 * commands on the list. The constructor builds only the controls and actions; the data module is
 * created at the first show, and the grid, the data source and the editor then share its device
 * query. Insert and edit first put a row of that query into its editing state, and DataSetEdt then
 * runs the editor on the same row. An accepted edit ends in a reload positioned on the saved
 * device, a refused one in a rollback of the row. Changes of the current row come back through the
 * data source and renew the enabled state of the commands.
 */
#include "RefCRM.h"

#include "AppHandlers.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMObj.h"
#include "DMRefCRM.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "RefCRMEdt.h"
#include "VarUtils.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <memory>

TfrmRefCRM::TfrmRefCRM(QWidget* owner) : TfrmRefPattern(owner) {
  setObjectName(QStringLiteral("frmRefCRM"));
  SetOwnCaption(QStringLiteral("Настройка ККМ"));
  KeyFieldName = QStringLiteral("CRMD_ID");
  resize(600, 371);
  setMinimumWidth(529);
  grBxCRMDev = new QGroupBox(QStringLiteral("Список устройств"), pnlClient);
  auto* lay = new QVBoxLayout(grBxCRMDev);
  GridEh = new TDBGridEh(grBxCRMDev);
  GridEh->setObjectName(QStringLiteral("dbgEhCRMDev"));
  lay->addWidget(GridEh, 1);
  auto* buttons = new QHBoxLayout();
  actDataSetIns = new QAction(QStringLiteral("Добавить"), this);
  actDataSetIns->setShortcut(QKeySequence(Qt::Key_Insert));
  actDataSetEdt = new QAction(QStringLiteral("Изменить"), this);
  actDataSetEdt->setShortcut(QKeySequence(Qt::Key_F9));
  actDataSetDel = new QAction(QStringLiteral("Удалить"), this);
  actDataSetDel->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
  const std::pair<QAction*, void (TfrmRefCRM::*)()> handlers[] = {{actDataSetIns, &TfrmRefCRM::actDataSetInsExecute},
                                                                  {actDataSetEdt, &TfrmRefCRM::actDataSetEdtExecute},
                                                                  {actDataSetDel, &TfrmRefCRM::actDataSetDelExecute}};
  // Buttons and shortcuts both go through the action, so they share one handler and one error
  // path. Exceptions stop here because they must not escape from a Qt slot: EAbort ends the
  // command silently, others are shown. UpdateCommands runs after a failure too, as the row count
  // may have changed by then.
  for (const auto& [a, h] : handlers) {
    addAction(a);
    auto* b = new QPushButton(a->text(), grBxCRMDev);
    buttons->addWidget(b);
    connect(b, &QPushButton::clicked, a, &QAction::trigger);
    connect(a, &QAction::triggered, this, [this, h = h] {
      try {
        (this->*h)();
      } catch (const EAbort&) {
      } catch (const std::exception& e) {
        AppHandleException(this, e);
      }
      UpdateCommands();
    });
  }
  buttons->addStretch(1);
  lay->addLayout(buttons);
  ClientLayout()->addWidget(grBxCRMDev);
  connect(GridEh, &QAbstractItemView::doubleClicked, this, [this] {
    if (actDataSetEdt->isEnabled()) actDataSetEdt->trigger();
  });
}

TfrmRefCRM::~TfrmRefCRM() {
  // The handler captures this and reads FDm, so it is dropped before the data module goes.
  dSrcActive->OnDataChange = nullptr;
  delete FDm;
  FDm = nullptr;
  GridEh->SetDataSource(nullptr);
  dSrcActive->SetDataSet(nullptr);
}

void TfrmRefCRM::showEvent(QShowEvent* event) {
  // This block runs at the first show only; later shows keep the data module and the column setup.
  // DtMdObj must be set by then, since its database is used here.
  if (!FDm) {
    FDm = new TDtMdRefCRM(this, DtMdObj->Database());
    MainDataSet = FDm->IBqryCRMDev;
    dSrcActive->SetDataSet(FDm->IBqryCRMDev);
    // Only the grid's columns are shown.
    GridEh->ShowOnlyFields(FDm->IBqryCRMDev, {{"CRMD_ID", "Id"},
                                              {"CRMD_DESCR", "Описание"},
                                              {"CRMD_SERIAL_NUMBER", "Заводской №"},
                                              {"C_CRMD_MODEL", "Модель"}});
    GridEh->Column(QStringLiteral("CRMD_DESCR")).Width = 240;
    GridEh->SetDataSource(dSrcActive);
    GridEh->ApplyColumns();
    dSrcActive->OnDataChange = [this](TDataSource*, TField*) {
      UpdateActions();
      UpdateCommands();
    };
  }
  TfrmRefPattern::showEvent(event);
  // The navigator moves only; the list is read-only.
  for (auto b : {TDBNavigatorExt::nbInsert, TDBNavigatorExt::nbDelete, TDBNavigatorExt::nbEdit,
                 TDBNavigatorExt::nbPost, TDBNavigatorExt::nbCancel})
    DBNavigator->Button(b)->setVisible(false);
  DBNavigator->setFixedWidth(ScaleValue(88));
  GridEh->SetReadOnly(true);
  UpdateCommands();
}

// A reload loses the cursor, so the key to return to is read before the query is opened again.
// Without a key from the caller the current row is used: with the cursor on CRMD_ID 7 and an empty
// keyValue, the list is reopened and the cursor put back on 7. A key that is no longer found still
// gives true; false means that the window has not been shown yet or the query did not open.
bool TfrmRefCRM::RefreshDataSet(const QVariant& keyValue, const QVariant&, const QString&) {
  if (!FDm) return false;
  QVariant key = keyValue;
  if (VarIsClear(key) && FDm->IBqryCRMDev->Active() && !FDm->IBqryCRMDev->IsEmpty())
    key = FDm->IBqryCRMDev->FieldValue(QStringLiteral("CRMD_ID"));
  FDm->OpenCRMDev();
  TDataSet* ds = FDm->IBqryCRMDev;
  if (!ds->Active()) return false;
  if (!VarIsClear(key)) ds->Locate(QStringLiteral("CRMD_ID"), key);
  return true;
}

void TfrmRefCRM::CloseDataSet() {
  if (FDm) FDm->IBqryCRMDev->Close();
}

void TfrmRefCRM::UpdateCommands() {
  // FDm is null until the first show, and the row count means nothing while the query is closed,
  // hence the order of the tests. Insert is left alone because it needs no current device.
  const bool any = FDm && FDm->IBqryCRMDev->Active() && !FDm->IBqryCRMDev->IsEmpty();
  actDataSetEdt->setEnabled(any);
  actDataSetDel->setEnabled(any);
  actLookup->setEnabled(false);
}

void TfrmRefCRM::actDataSetInsExecute() {
  FDm->IBqryCRMDev->Append();
  DataSetEdt();
}

void TfrmRefCRM::actDataSetEdtExecute() {
  if (FDm->IBqryCRMDev->IsEmpty()) return;
  FDm->IBqryCRMDev->Edit();
  DataSetEdt();
}

void TfrmRefCRM::actDataSetDelExecute() {
  if (!FDm->IBqryCRMDev->IsEmpty()) FDm->IBqryCRMDev->Delete();
}

bool TfrmRefCRM::DataSetEdt() {
  std::unique_ptr<TfrmRefCRMEdt> dlg(TFormBase::Create<TfrmRefCRMEdt>(this));
  // The code tables are opened by the key of the current row before the dialog is executed,
  // because the editor binds their fields while it is being shown.
  FDm->OpenCRMDevPrm(FDm->IBqryCRMDev->FieldValue(QStringLiteral("CRMD_ID")));
  dlg->SetDtMdRefCRM(FDm);
  const bool ok = dlg->exec() == QDialog::Accepted;
  FDm->CloseCRMDevPrm();
  if (ok) {
    // The key comes from the data module, not from the row, and the reload replaces the edited row
    // with what the database holds.
    RefreshDataSet(FDm->CRMDevId, VarNull(), QString());
  } else {
    // Nothing of the edit stays in the cache.
    if (FDm->IBqryCRMDev->State() != dsBrowse) FDm->IBqryCRMDev->Cancel();
    // Cancel ends only an edit still open; CancelUpdates also drops changes already posted to the
    // cache.
    FDm->IBqryCRMDev->CancelUpdates();
  }
  return ok;
}
