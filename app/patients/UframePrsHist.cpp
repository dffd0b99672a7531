/*
 * Replaces the pending-row editing of TframePrsRec with work on TPrsHist objects. Insert and edit
 * load the selected record by its key, set the dataset state and hand the object to
 * TfrmPersHistEdt; delete needs only the key. After success OpenPrsHist is called with the record
 * to show. The base RunEditor must not be reached from here, as NewEditor returns null.
 */
#include "UframePrsHist.h"

#include "DBGridEh.h"
#include "DMPers.h"
#include "DTools2Msg.h"
#include "IBQuery.h"
#include "PersHistEdt.h"
#include "UnPersHist.h"
#include "UnPerson.h"

#include <QAction>

TframePrsHist::TframePrsHist(QWidget* parent) : TframePrsRec(QStringLiteral("framePrsHist"), parent) {
  grid->setObjectName(QStringLiteral("dbgEhPrsAcc"));
  SetColumns({{"PRS_DT_UPDATE", "Дата изменения"},
              {"PRS_SURNAME", "Фамилия"},
              {"PRS_NAME", "Имя"},
              {"PRS_PATRONYMIC", "Отчество"},
              {"PRS_SEX", "Пол"},
              {"PRS_DT_BITH", "Дата рождения"},
              {"USER_NAME", "Пользователь"}});
}

TIBQuery* TframePrsHist::EditQuery() const { return FDtMdPers->IBqryPersHist; }

QString TframePrsHist::DelQuestion(TDataSet* row) const {
  return QStringLiteral("Удалить запись с датой изменения: %1?")
      .arg(row->FieldByName(QStringLiteral("PRS_DT_UPDATE"))->AsString());
}

void TframePrsHist::UpdateActions() {
  actEdt->setEnabled(true);
  actDel->setEnabled(true);
}

int TframePrsHist::SelectedId() const {
  TDataSet* q = EditQuery();
  // -1 stands for no selection: the query is closed or has no rows.
  return q->Active() && !q->IsEmpty() ? q->FieldByName(QStringLiteral("PRSHIST_ID"))->AsInteger() : -1;
}

bool TframePrsHist::LoadSelected(TPrsHist& hist) {
  // The key must be set before Load; with no selection it is -1 and the result of Load decides.
  hist.SetId(SelectedId());
  hist.SetOwnerId(FDtMdPers->Person->Id());
  if (hist.Load()) return true;
  ShowErrorMsg(hist.LastError());
  return false;
}

void TframePrsHist::InsRec() {
  if (!PrsSaved()) return;
  TPrsHist hist(FDtMdObj);
  if (!LoadSelected(hist)) return;
  // The new record starts as a copy of the selected one.
  hist.SetDataSetState(dssInsert);
  // The key is cleared only after loading, since Load needs the key of the record being copied.
  hist.SetId(-1);
  TfrmPersHistEdt editor(this, &hist, FDtMdObj);
  editor.DoCreate();
  if (editor.exec() == QDialog::Accepted) FDtMdPers->OpenPrsHist(hist.Id());
}

void TframePrsHist::EdtRec() {
  TPrsHist hist(FDtMdObj);
  if (!LoadSelected(hist)) return;
  hist.SetDataSetState(dssEdit);
  TPrsHist* current = FDtMdPers->Person->Hist();
  // The record is the current one when the patient's edit row refers to it by PRSHIST_ID; its
  // names are then locked in the editor.
  const bool isCurrent =
      hist.Id() == FDtMdPers->IBqryPersEdt->FieldByName(QStringLiteral("PRSHIST_ID"))->AsInteger();
  TfrmPersHistEdt editor(this, &hist, FDtMdObj);
  editor.DoCreate();
  editor.SetNamesLocked(isCurrent);
  if (editor.exec() != QDialog::Accepted) return;
  // The patient object holds its own history object, so the new date is carried over to it as
  // well.
  if (isCurrent) current->SetDtUpdate(hist.DtUpdate());
  FDtMdPers->OpenPrsHist(hist.Id());
}

void TframePrsHist::DelRec() {
  TDataSet* q = EditQuery();
  // Delete stays enabled on an empty list, so this case does occur.
  if (!q->Active() || q->IsEmpty()) return;
  if (!AskYesNo(DelQuestion(q))) return;
  // The history must keep one record: with a count of 1 the delete is refused, after the question
  // was answered.
  if (q->RecordCount() < 2) {
    ShowInfoMsg(QStringLiteral("Удаление невозможно для единственной записи!"));
    return;
  }
  TPrsHist hist(FDtMdObj);
  hist.SetId(SelectedId());
  if (!hist.Delete()) {
    ShowErrorMsg(hist.LastError());
    return;
  }
  FDtMdPers->OpenPrsHist(-1);
}
