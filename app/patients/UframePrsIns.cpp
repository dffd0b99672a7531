/*
 * Supplies the policy-specific query, delete question, delete check and editor to the record steps
 * of TframePrsRec. The check is the only one that can stop a delete after the user has confirmed
 * it.
 */
#include "UframePrsIns.h"

#include "AppProcObj.h"
#include "DBGridEh.h"
#include "DMPers.h"
#include "DTools2Msg.h"
#include "IBQuery.h"
#include "PersInsEdt.h"

TframePrsIns::TframePrsIns(QWidget* parent) : TframePrsRec(QStringLiteral("framePrsIns"), parent) {
  grid->setObjectName(QStringLiteral("dbgEhPrsIns"));
  SetColumns({{"TPP_NAME", "Вид оплаты"},
              {"PLCYTP_ID", "Вид полиса"},
              {"PRSINS_POLICY_SER", "Серия"},
              {"PRSINS_POLICY_NMB", "№"},
              {"INSC_CDE", "Код СМО"},
              {"RGN_CD", "Код рег"},
              {"INSC_NAME", "Наименование СМО"},
              {"PRSINS_DT_BEG", "Дата нач"},
              {"PRSINS_DT_END", "Дата кон"}});
}

TIBQuery* TframePrsIns::EditQuery() const { return FDtMdPers->IBqryPersInsEdt; }

QString TframePrsIns::DelQuestion(TDataSet* row) const {
  return QStringLiteral("Удалить запись с Вид оплаты: %1 Дата нач: %2?")
      .arg(row->FieldByName(QStringLiteral("TPP_NAME"))->AsString(),
           row->FieldByName(QStringLiteral("PRSINS_DT_BEG"))->AsString());
}

// A policy a registry row refers to stays, with the in-use message.
bool TframePrsIns::MayDelete(TDataSet* row) {
  QString msg;
  // DelRec has already moved the edit query to the chosen row, so PRSINS_ID is that of the row
  // asked about. When the policy is in use, CheckRecInUse returns true and fills msg, which is
  // shown before the refusal.
  if (!FDtMdPers->AppProcs->CheckRecInUse(26, row->FieldValue(QStringLiteral("PRSINS_ID")), msg)) return true;
  ShowErrorMsg(msg);
  return false;
}

TfrmPersRecEdt* TframePrsIns::NewEditor() { return TFormBase::Create<TfrmPersInsEdt>(this); }
