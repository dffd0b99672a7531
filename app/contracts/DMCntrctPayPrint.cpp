// Printing a payment's cash check: the contract object's check of the
// payment, the print parameters dialog, the receipt with its cashier, the
// cash-register library, and the print result stored at once.
#include "DMCntrct.h"
#include "FieldAccess.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "CRMPrm.h"
#include "CashCheck.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Qry.h"
#include "Exceptions.h"
#include "FennickProc.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "OperationLock.h"
#include "PrmPrintCheck.h"
#include "RepFormat.h"
#include "UnCntrct.h"
#include "UnGlbVar.h"
#include "UnPerson.h"
#include "UnUsGrant.h"
#include "VarUtils.h"
#include "WriteScope.h"

// Fills the dialog from the open payment datasets and stores the user's choices in FPayContact and
// FPayPrintOnTape, which PrintCntrctPayCheck reads afterwards. Both are written only after
// acceptance, so a cancelled dialog leaves them as they were.
bool TDtMdCntrct::ShowPrmPrintCheck() {
  TDataSet* p = IBqryCntrctPayEdt;
  TDataSet* s = IBqryCntrctPaySmItmEdt;
  TfrmPrmPrintCheck dlg;
  dlg.SetCheckTp(int(VarToIntDef(Val(p, "CHECKTP_ID"), 0)));
  dlg.SetUslSm(PayItmSum());
  dlg.SetPaySm(PayPartSum());
  QString modes;
  // Each payment mode gives one line ended by "\r". A mode without a name keeps its line, with
  // nothing before the colon, so its sum still shows.
  for (s->First(); !s->Eof(); s->Next()) {
    QVariant name = VarNull();
    gDtMdLookup->GetPayModeName(Val(s, "PYMODE_ID"), name);
    modes += QStringLiteral("%1: %2\r").arg(VarIsClear(name) ? QString() : name.toString(),
                                            RepFormatFloat(QStringLiteral("#.00"), Fld(s, "CNTRCTPYSI_SM")->AsFloat()));
  }
  dlg.SetPayModeText(modes);
  // The payer's contacts: the representative's when there is one, else the patient's.
  const int prs = !VarIsClear(FPayPrsIdPar) ? int(VarToIntDef(FPayPrsIdPar, -1)) : FPerson->Id();
  QString eMail, phone;
  // With -1 there is no person to look up, and the dialog opens with both contacts empty.
  if (prs != -1) GetPrsContacts(prs, eMail, phone);
  dlg.SetEMail(eMail);
  dlg.SetPhone(phone);
  if (dlg.exec() != QDialog::Accepted) return false;
  // Kind 1 takes the e-mail and kind 2 the phone; any other kind leaves the contact empty.
  FPayContact = dlg.CopyKind() == 1 ? dlg.EMail() : dlg.CopyKind() == 2 ? dlg.Phone() : QString();
  FPayPrintOnTape = dlg.PrintOnTape();
  return true;
}

// Returns false only when the dialog is cancelled; every other obstacle is thrown. The lost result
// is tested first, before anything is loaded.
bool TDtMdCntrct::PrepareCntrctPayCheck(int cntrctId, int payId) {
  if (FPayResultLost.count(payId))
    throw Exception(QStringLiteral("Результат печати чека (смена %1, чек № %2) не записан в базу данных. "
                                   "Повторная печать невозможна: внесите результат корректировкой чека.")
                        .arg(FPayResultLost.at(payId).first)
                        .arg(FPayResultLost.at(payId).second));
  // ValidatePay works on the contract object, so the object is emptied, given its id and loaded
  // before the payment is checked.
  FCntrct->Clear();
  FCntrct->SetCntrctId(cntrctId);
  QString err;
  if (!FCntrctMap->Load(err)) throw Exception(err);
  if (!FCntrct->ValidatePay(payId, err)) throw Exception(err);
  return ShowPrmPrintCheck();
}

// Must run inside the write transaction, because the row lock lasts until that transaction ends.
// It returns true or throws.
bool TDtMdCntrct::LockPayForPrint(int payId) {
  QVariant rslt;
  const TRereadResult got = RereadLocked(
      FDtMdObj->IBTrWrite(), QStringLiteral("SELECT CNTRCTPY_RSLT_CD FROM CONTRACTPAY WHERE CNTRCTPY_ID = :ID WITH LOCK"),
      {{QStringLiteral("ID"), payId}}, rslt);
  if (got == TRereadResult::kBusy) {
    throw Exception(QStringLiteral("Платёж изменяется или печатается на другом рабочем месте"));
  }
  // Another cashier printed it since this one's question dialog opened.
  if (!VarIsClear(rslt) && VarToIntDef(rslt, -1) == 0) {
    // Only a stored 0 counts as printed. A null or any other code passes, so a failed print can be
    // tried again.
    throw Exception(QStringLiteral("Чек уже пробит!"));
  }
  return true;
}

// Returns true only when the register reported 0 and that result was committed. Exceptions end in
// the handler below as a message and false.
bool TDtMdCntrct::PrintCntrctPayCheck(bool paymasterFromCrm) {
  TDataSet* p = IBqryCntrctPayEdt;
  const int payId = int(VarToIntDef(Val(p, "CNTRCTPY_ID"), -1));
  try {
    const QVariant cntrct = QryGetValue(
        FQry->IBqryRead2(),
        QStringLiteral("SELECT CNTRCT_ID FROM CONTRACTANNX WHERE CNTRCTANNX_ID = %1").arg(VarToIntDef(Val(p, "CNTRCTANNX_ID"), -1)),
        0);
    // The dialog runs before the write scope opens, so the payment row is not locked while the
    // user decides. That is why LockPayForPrint looks at the stored result again.
    if (!PrepareCntrctPayCheck(int(VarToIntDef(cntrct, -1)), payId)) return false;
    TCashCheck check;
    check.SetCheckTp(int(VarToIntDef(Val(p, "CHECKTP_ID"), 1)));
    check.SetCustomerContact(FPayContact.left(64));
    const QVariant isMed = QryGetValue(FQry->IBqryRead2(),
                                       QStringLiteral("SELECT CNTRCT_IS_MED FROM CONTRACT WHERE CNTRCT_ID = %1")
                                           .arg(VarToIntDef(cntrct, -1)),
                                       0);
    if (!check.FillFromPayment(IBqryCntrctPayItmEdt, IBqryCntrctPaySmItmEdt, VarToIntDef(isMed, 0) == 1,
                               gGlbVar && gGlbVar->IsPublicUslNameCheck, gGlbVar ? gGlbVar->PublicUslNameCheck : QString()))
      return false;
    // The cashier: the current user, read at print time only.
    TUsGrant user(FDtMdObj);
    int userId = -1;
    if (!user.FindIdByName(gPrivVar ? gPrivVar->UserName : QString(), userId)) throw Exception(user.LastError());
    user.SetId(userId);
    if (!user.Load()) throw Exception(user.LastError());
    check.SetCashierPassword(user.CrmPassword());
    // With paymasterFromCrm the cashier's name and INN are left unset here; the password is passed
    // in both cases.
    if (!paymasterFromCrm) {
      check.SetCashierName(user.UserDescr());
      check.SetCashierInn(user.UserInn());
    }
    check.SetPaymasterFromCRM(paymasterFromCrm);
    check.SetPaymentMode(gGlbVar ? gGlbVar->PaymentMode : 1);
    check.SetIsPrintOnTape(FPayPrintOnTape ? 1 : 0);
    // The payment row stays locked from its second look to the stored result.
    TWriteScope printing(FDtMdObj->IBTrWrite());
    if (!LockPayForPrint(payId)) return false;
    // The check goes in by pointer, and the result, status, shift and number are read from the
    // same object afterwards. A printed receipt cannot be undone by a rollback, so the outcome has
    // to be recorded from here on.
    FennickRunOp(FDtMdObj->Database(), 2, &check, 0);
    check.SetCashierPassword(QString());
    // The result is written at once; a second try, then the payment stays
    // blocked for printing until the correction records it.
    const int rslt = check.ResultCd, status = check.ErrCd, shift = check.SessionNmb, nmb = check.CheckNmb;
    // The second call runs only when the first one returned false.
    bool saved = SaveCntrctPayCheckResult(rslt, status, shift, nmb) || SaveCntrctPayCheckResult(rslt, status, shift, nmb);
    if (saved) {
      try {
        printing.Commit();
      } catch (const std::exception& e) {
        // A failed commit counts as a failed save, since the result did not reach the database
        // either.
        FLastError = ExceptionMessage(e);
        saved = false;
      }
    }
    if (saved) return rslt == 0;
    // With a nonzero code the payment is not entered in FPayResultLost, so printing may be tried
    // again.
    if (rslt != 0)
      throw Exception(QStringLiteral("Чек не напечатан (код ошибки %1), результат не записан в базу данных: %2")
                          .arg(rslt)
                          .arg(FLastError));
    // Must be noted before the throw: PrepareCntrctPayCheck finds this entry and refuses a second
    // receipt for a payment the database does not show as printed.
    FPayResultLost[payId] = {shift, nmb};
    throw Exception(QStringLiteral("Чек напечатан (смена %1, чек № %2), но результат печати не записан в базу данных: %3")
                        .arg(shift)
                        .arg(nmb)
                        .arg(FLastError));
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}
