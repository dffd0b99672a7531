/*
 * Shows the referrals of a patient in a read-only grid and runs the insert, edit, delete and
 * balance actions on the current row. FormShow attaches the query to dSrcActive, and activation
 * then calls OpenList, which reopens the query and returns to the row that was current. Moving in
 * the grid fires OnDataChange, which refreshes the enabled actions and the two texts below the
 * grid. Inserting and editing share RunEditor; it and the deletion work through a TDtMdPrsDirEdt
 * of their own, so the list has to be reopened to show their result.
 */
#include "PersDir.h"

#include "AppHandlers.h"
#include "DBGridEh.h"
#include "DMPersDir.h"
#include "DMPrsDirEdt.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "PersDirEdt.h"
#include "PrsPageCtl.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <QAction>
#include <QDate>
#include <QEvent>
#include <QMenu>
#include <QToolBar>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>
#include <memory>
#include <vector>

namespace {
// The grid's columns: field and title.
const std::vector<std::pair<QString, QString>>& PersDirColumns() {
  // Built once and then shared by later calls. The order of the pairs is the order handed to the
  // grid.
  static const std::vector<std::pair<QString, QString>> cols = {
      {"PRSDIR_CD", "Код"},          {"PRSDIR_DT", "Дата нач"},     {"PRSDIR_DT_END", "Дата кон"},
      {"C_LPU_DESCR", "ЛПУ напр"},   {"C_JOB_DESCR", "Предпр напр"}, {"RGN_CD", "Рег"},
      {"PRSDIR_NMB", "№"},           {"PRSDIR_SM", "Сумма"},         {"C_PRSINS_POLICY_DESCR", "Серия № полиса"},
      {"DIRKND_NAME", "Вид направления"}};
  return cols;
}
}  // namespace

TfrmPersDir::TfrmPersDir(QWidget* owner) : TfrmPersProp(owner) {
  setObjectName(QStringLiteral("frmPersDir"));
  dbgEhPersDir = new TDBGridEh(static_cast<QWidget*>(grBxPersProp));
  dbgEhPersDir->setObjectName(QStringLiteral("dbgEhPersDir"));
  dbgEhPersDir->SetReadOnly(true);
  dbgEhPersDir->SetDataSource(dSrcActive);
  grBxLayout->addWidget(dbgEhPersDir, 1);
  auto* below = new QGridLayout();
  dbTxtMdPrsSetDescr = new QLabel(grBxPersProp);
  dbTxtMdPrsSetDescr->setObjectName(QStringLiteral("dbTxtMdPrsSetDescr"));
  dbTxtPrsDirDescr = new QLabel(grBxPersProp);
  dbTxtPrsDirDescr->setObjectName(QStringLiteral("dbTxtPrsDirDescr"));
  below->addWidget(new QLabel(QStringLiteral("Мед перс:"), grBxPersProp), 0, 0);
  below->addWidget(dbTxtMdPrsSetDescr, 0, 1);
  below->addWidget(new QLabel(QStringLiteral("Описание:"), grBxPersProp), 1, 0);
  below->addWidget(dbTxtPrsDirDescr, 1, 1);
  below->setColumnStretch(1, 1);
  grBxLayout->addLayout(below);
  connect(dbgEhPersDir, &QAbstractItemView::doubleClicked, actEdit, &QAction::trigger);
  actPersDirBalance = new QAction(QStringLiteral("Баланс"), this);
  actPersDirBalance->setObjectName(QStringLiteral("actPersDirBalance"));
  ToolBar->addAction(actPersDirBalance);
  popMn->addSeparator();
  popMn->addAction(actPersDirBalance);
  connect(actInsert, &QAction::triggered, this, [this] { RunClick([this] { actInsertExecute(); }); });
  connect(actPersDirBalance, &QAction::triggered, this, [this] { RunClick([this] { actPersDirBalanceExecute(); }); });
  connect(actEdit, &QAction::triggered, this, [this] { RunClick([this] { actEditExecute(); }); });
  connect(actDelete, &QAction::triggered, this, [this] { RunClick([this] { actDeleteExecute(); }); });
  // The handler already set on dSrcActive is copied and called first, so replacing OnDataChange
  // adds to its work instead of dropping it.
  auto update = dSrcActive->OnDataChange;
  dSrcActive->OnDataChange = [this, update](TDataSource* src, TField* f) {
    update(src, f);
    UpdateActions();
    ShowRowTexts();
  };
  // No dataset is attached yet, so this call disables edit, delete and balance until there is a
  // row.
  UpdateActions();
  resize(820, 507);
}

TDtMdPersDir* TfrmPersDir::DtMdPersDir() {
  // Created on first use with the form as owner. Code that must not create it, such as event and
  // FormClose, tests the FDtMdPersDir field instead of calling this method.
  if (!FDtMdPersDir) FDtMdPersDir = new TDtMdPersDir(this, DtMdObj);
  return FDtMdPersDir;
}

void TfrmPersDir::FormShow() {
  TfrmPersProp::FormShow();
  setWindowTitle(QStringLiteral("Направления пациента (входящие и исходящие)"));
  DtMdPersDir()->SetPerson(Person());
  dSrcActive->SetDataSet(DtMdPersDir()->IBqryPersDir);
}

void TfrmPersDir::FormActivate() {
  TfrmPersProp::FormActivate();
  OpenList();
}

bool TfrmPersDir::event(QEvent* e) {
  const bool done = TfrmPersProp::event(e);
  // Activation can arrive before FormShow has created the data module and attached the query; both
  // are tested so that the list is not opened too early.
  if (e->type() == QEvent::WindowActivate && FDtMdPersDir && dSrcActive->DataSet()) FormActivate();
  return done;
}

void TfrmPersDir::OpenList() {
  if (!Person()) return;
  // The list comes back on the referral that was current.
  TDataSet* ds = DtMdPersDir()->IBqryPersDir;
  // The code must be read before the reopening below, which loses the position. An invalid
  // QVariant stands for no current row, and the Locate is then skipped.
  const QVariant current = ds->Active() && !ds->IsEmpty() ? ds->FieldByName(QStringLiteral("PRSDIR_CD"))->Value() : QVariant();
  DtMdPersDir()->OpenPrsDirLst(Person()->Id());
  if (current.isValid() && ds->Active()) ds->Locate(QStringLiteral("PRSDIR_CD"), current);
  if (ds->Active())
    dbgEhPersDir->BindColumns(dSrcActive, PersDirColumns());
  else
    dbgEhPersDir->SyncDataSet();
  UpdateActions();
}

void TfrmPersDir::UpdateActions() {
  TDataSet* ds = dSrcActive->DataSet();
  const bool rows = ds && ds->Active() && !ds->IsEmpty();
  actEdit->setEnabled(rows);
  actDelete->setEnabled(rows);
  // The short circuit on rows matters: with no dataset or no row the field is not touched. A zero
  // amount still enables the balance; a null one does not.
  actPersDirBalance->setEnabled(rows && !ds->FieldByName("PRSDIR_SM")->IsNull());
}

void TfrmPersDir::ShowRowTexts() {
  TDataSet* ds = dSrcActive->DataSet();
  dbTxtMdPrsSetDescr->setText(FieldText(ds, "MDPRSSET_DESCR"));
  dbTxtPrsDirDescr->setText(FieldText(ds, "PRSDIR_DESCR"));
}

void TfrmPersDir::actInsertExecute() {
  if (Person()) RunEditor(Person()->Id(), -1);
}

void TfrmPersDir::RunEditor(int prsCd, int prsDirCd) {
  // The dialog keeps a pointer to dm, so dm is declared before dlg and is therefore destroyed
  // after it. Swapping the two would leave the dialog's destructor with a dead data module.
  TDtMdPrsDirEdt dm(nullptr, DtMdObj, prsCd, prsDirCd, -1);
  if (!dm.OpenPrsDir()) {
    ShowExceptionMsg(this, nullptr, dm.LastErrMsg());
    return;
  }
  std::unique_ptr<TfrmPersDirEdt> dlg(TFormBase::CreateObj<TfrmPersDirEdt>(nullptr, DtMdObj));
  dlg->SetDtMdPrsDirEdt(&dm);
  if (dlg->exec() != QDialog::Accepted) return;
  // OpenList goes back to the row that was current before the dialog. The Locate after it moves on
  // to the saved referral, which for a new one is a row the old list did not have.
  OpenList();
  dSrcActive->DataSet()->Locate(QStringLiteral("PRSDIR_CD"), dm.PrsDirCd());
}

// The date is a parameter so that the result depends on the arguments alone. Amounts of 1000 and
// 250.5 give 1000.00, 250.50 and a rest of 749.50; when the services exceed the amount the rest is
// negative. Lines are separated by a carriage return, character 13.
QString TfrmPersDir::BalanceText(double prsDirSm, double uslSm, const QDate& today) {
  const auto money = [](double v) { return QString::number(v, 'f', 2); };
  const QString day = DateToStr(today);
  return QStringLiteral("Сумма направления: %1 руб.коп").arg(money(prsDirSm)) + QChar(13) +
         QStringLiteral("Сумма услуг на %1 равна: %2 руб.коп").arg(day, money(uslSm)) + QChar(13) +
         QStringLiteral("Остаток суммы на %1 равен: %2 руб.коп").arg(day, money(prsDirSm - uslSm));
}

void TfrmPersDir::actPersDirBalanceExecute() {
  TDataSet* ds = dSrcActive->DataSet();
  // The method is public and can be called without the action, so the enabled state is checked
  // again; it also guarantees a row with an amount.
  if (!actPersDirBalance->isEnabled() || !ds) return;
  double sm = 0, usl = 0;
  if (!DtMdPersDir()->CalcPrsDirBalance(ds->FieldByName("PRSDIR_CD")->AsInteger(), sm, usl)) return;
  ShowInfoMsg(BalanceText(sm, usl, QDate::currentDate()));
}

void TfrmPersDir::actEditExecute() {
  TDataSet* ds = dSrcActive->DataSet();
  if (!actEdit->isEnabled() || !ds) return;
  RunEditor(ds->FieldByName("PRS_CD")->AsInteger(), ds->FieldByName("PRSDIR_CD")->AsInteger());
}

void TfrmPersDir::actDeleteExecute() {
  TDataSet* ds = dSrcActive->DataSet();
  if (!actDelete->isEnabled() || !ds) return;
  const int cd = ds->FieldByName("PRSDIR_CD")->AsInteger();
  if (!AskOkCancel(QStringLiteral("Удалить запись с Код: %1?").arg(cd))) return;
  // The last row values are taken here, before the deletion and the reopening change the list.
  TDtMdPrsDirEdt dm(nullptr, DtMdObj, ds->FieldByName("PRS_CD")->AsInteger(), cd, -1);
  if (!dm.OpenPrsDir()) {
    ShowExceptionMsg(this, nullptr, dm.LastErrMsg());
    return;
  }
  if (!dm.DeletePrsDir()) {
    // A refusal of the in-use check has been shown already.
    if (!dm.LastErrMsg().isEmpty()) ShowExceptionMsg(this, nullptr, dm.LastErrMsg());
    return;
  }
  // Picks the row to return to while the old list is still open. With codes 5, 7, 9 and 7 deleted,
  // Prior lands on 5 and Locate finds it again. With 5 deleted, Prior stays on 5, Locate fails
  // after the reopening, and First selects 7.
  ds->Prior();
  const int prior = ds->FieldByName("PRSDIR_CD")->AsInteger();
  OpenList();
  // The row before the deleted one, or the new first row.
  if (!ds->Locate(QStringLiteral("PRSDIR_CD"), prior)) ds->First();
}

void TfrmPersDir::FormClose(TCloseAction& action) {
  TfrmPersProp::FormClose(action);
  // The field is tested directly, so closing a window that was never shown does not create a data
  // module just to close its query.
  if (FDtMdPersDir) FDtMdPersDir->IBqryPersDir->Close();
  NotifyMainFormFree(action, 1);
}
