/*
 * Lists the guarantee letters of one patient and lets the user add, change, delete and refresh
 * them. Showing the window creates the data module and binds the grid to its query; activating it
 * runs the query for the patient. The edit commands work on a temporary TPrsInsW and then reopen
 * the list through OpenList, which puts the grid back on a given letter. Data changes and reopens
 * both end in UpdateActions, so edit and delete follow the presence of rows.
 */
#include "PersInsWarr.h"

#include "DBGridEh.h"
#include "DMPersInsWarr.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "PersInsWarrEdt.h"
#include "UnPersInsWarr.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <QAction>
#include <QGroupBox>
#include <QVBoxLayout>
#include <memory>

TfrmPersInsWarr::TfrmPersInsWarr(QWidget* owner) : TfrmPersProp(owner) {
  setObjectName(QStringLiteral("frmPersInsWarr"));
  setWindowTitle(QStringLiteral("Гарантийное письмо"));
  dbgEhPersInsWarr = new TDBGridEh(static_cast<QWidget*>(grBxPersProp));
  dbgEhPersInsWarr->setObjectName(QStringLiteral("dbgEhPersInsWarr"));
  dbgEhPersInsWarr->SetReadOnly(true);
  const QPair<const char*, const char*> cols[] = {
      {"PRSINSW_NMB", "№"}, {"PRSINSW_DT_BEG", "Дата нач"}, {"PRSINSW_DT_END", "Дата кон"}, {"C_INSCMP_DESCR", "СМО"}};
  for (const auto& [field, title] : cols) dbgEhPersInsWarr->Column(QLatin1String(field)).Title = QString::fromUtf8(title);
  dbgEhPersInsWarr->Column(QStringLiteral("C_INSCMP_DESCR")).Width = 300;
  grBxLayout->addWidget(dbgEhPersInsWarr, 1);
  // Goes through the action, so a double click obeys the same enabled state and RunClick wrapper
  // as the menu command.
  connect(dbgEhPersInsWarr, &QAbstractItemView::doubleClicked, actEdit, [this] {
    if (actEdit->isEnabled()) actEdit->trigger();
  });
  connect(actInsert, &QAction::triggered, this, [this] { RunClick([this] { actInsertExecute(); }); });
  connect(actEdit, &QAction::triggered, this, [this] { RunClick([this] { actEditExecute(); }); });
  connect(actDelete, &QAction::triggered, this, [this] { RunClick([this] { actDeleteExecute(); }); });
  connect(actRefresh, &QAction::triggered, this, [this] { RunClick([this] { actRefreshExecute(); }); });
  // The handler already installed is kept and called first; plain assignment would drop its work.
  auto update = dSrcActive->OnDataChange;
  dSrcActive->OnDataChange = [this, update](TDataSource* src, TField* f) {
    update(src, f);
    UpdateActions();
  };
  UpdateActions();
  resize(640, 420);
}

TDtMdPersInsWarr* TfrmPersInsWarr::DtMdPersInsWarr() {
  if (!FDtMdPersInsWarr) FDtMdPersInsWarr = new TDtMdPersInsWarr(this, DtMdObj);
  return FDtMdPersInsWarr;
}

void TfrmPersInsWarr::FormShow() {
  TfrmPersProp::FormShow();
  DtMdPersInsWarr()->SetPerson(Person());
  dSrcActive->SetDataSet(DtMdPersInsWarr()->IBqryPersInsWarr);
  dbgEhPersInsWarr->SetDataSource(dSrcActive);
}

void TfrmPersInsWarr::FormActivate() {
  TfrmPersProp::FormActivate();
  // Without a patient the query is not run and the grid keeps its state.
  if (!Person()) return;
  // A failure is shown here, not thrown as in OpenList, and the lines below still run, so the
  // buttons match whatever state the query is left in.
  if (!DtMdPersInsWarr()->OpenPrsInsWLst(Person()->Id(), -1))
    ShowErrorMsgCaption(QStringLiteral("Открытие НД \"Гарантийное письмо пациента\""), FDtMdPersInsWarr->ErrMsg());
  dbgEhPersInsWarr->SyncDataSet();
  UpdateActions();
}

// Uses the data module field directly, so DtMdPersInsWarr() must have run before; FormShow sees to
// that.
void TfrmPersInsWarr::OpenList(int prsInsWId) {
  if (!FDtMdPersInsWarr->OpenPrsInsWLst(Person()->Id(), prsInsWId)) throw Exception(FDtMdPersInsWarr->ErrMsg());
  dbgEhPersInsWarr->SyncDataSet();
  UpdateActions();
}

// Needs an open query with a current row; callers check this through the action state or
// IsEmpty().
int TfrmPersInsWarr::CurrentId() const {
  return FDtMdPersInsWarr->IBqryPersInsWarr->FieldByName(QStringLiteral("PRSINSW_ID"))->AsInteger();
}

void TfrmPersInsWarr::UpdateActions() {
  // The constructor calls this before the data module exists, and then both actions are disabled.
  TDataSet* ds = FDtMdPersInsWarr ? FDtMdPersInsWarr->IBqryPersInsWarr : nullptr;
  const bool rows = ds && ds->Active() && !ds->IsEmpty();
  actEdit->setEnabled(rows);
  actDelete->setEnabled(rows);
}

bool TfrmPersInsWarr::EditLetter(TPrsInsW& letter) {
  std::unique_ptr<TfrmPersInsWarrEdt> dlg(TFormBase::CreateObj<TfrmPersInsWarrEdt>(nullptr, DtMdObj));
  // The dialog keeps this bare pointer, so the letter must outlive it; the modal exec() and the
  // local unique_ptr guarantee that.
  dlg->SetPrsInsW(&letter);
  return dlg->exec() == QDialog::Accepted;
}

void TfrmPersInsWarr::actInsertExecute() {
  if (!Person()) return;
  try {
    TPrsInsW letter(DtMdObj);
    letter.SetDataSetState(dssInsert);
    letter.SetPrsId(Person()->Id());
    // Accepted means that the editor has already saved, so the id is that of the stored letter.
    // Cancel leaves the list untouched.
    if (EditLetter(letter)) OpenList(letter.Id());
  } catch (const std::exception& e) {
    ShowExceptionMsg(this, &e, QString());
  }
}

void TfrmPersInsWarr::actEditExecute() {
  if (!actEdit->isEnabled()) return;
  try {
    TPrsInsW letter(DtMdObj);
    letter.SetDataSetState(dssEdit);
    letter.SetId(CurrentId());
    // The patient's policies are offered even for a letter that is gone.
    letter.SetPrsId(Person()->Id());
    if (!letter.Load()) throw Exception(letter.LastError());
    // A cancelled edit also reopens the list when LoadedId() is -1, hence the result is kept
    // instead of tested at once.
    const bool saved = EditLetter(letter);
    // A letter deleted meanwhile is gone from the list as well.
    if (saved || letter.LoadedId() == -1) OpenList(letter.Id());
  } catch (const std::exception& e) {
    ShowExceptionMsg(this, &e, QString());
  }
}

void TfrmPersInsWarr::actDeleteExecute() {
  if (!actDelete->isEnabled()) return;
  TDataSet* ds = FDtMdPersInsWarr->IBqryPersInsWarr;
  const QString text = QStringLiteral("Удалить запись с №: %1 от %2 ?")
                           .arg(ds->FieldByName(QStringLiteral("PRSINSW_NMB"))->AsString(),
                                DateToStr(ds->FieldByName(QStringLiteral("PRSINSW_DT_BEG"))->AsDate()));
  if (!AskOkCancel(text)) return;
  TPrsInsW letter(DtMdObj);
  letter.SetId(CurrentId());
  if (!letter.Delete()) {
    ShowErrorMsg(letter.LastError());
    return;
  }
  try {
    // The deleted id can't be found again, so the list reopens on its first row.
    OpenList(-1);
  } catch (const std::exception& e) {
    ShowExceptionMsg(this, &e, QString());
  }
}

void TfrmPersInsWarr::actRefreshExecute() {
  TDataSet* ds = DtMdPersInsWarr()->IBqryPersInsWarr;
  try {
    // Keeps the user on the same letter; with a closed or empty list there is no id to read, so -1
    // is passed.
    OpenList(ds->Active() && !ds->IsEmpty() ? CurrentId() : -1);
  } catch (const std::exception& e) {
    ShowExceptionMsg(this, &e, QString());
  }
}

void TfrmPersInsWarr::FormClose(TCloseAction& action) {
  TfrmPersProp::FormClose(action);
  if (FDtMdPersInsWarr) FDtMdPersInsWarr->IBqryPersInsWarr->Close();
  NotifyMainFormFree(action, 1);
}
