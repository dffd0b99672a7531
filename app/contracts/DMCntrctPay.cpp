// Payments of a contract annex, each one fiscal check: the payment editor
// with its composition and payment parts and their rules, the forming of the
// composition for an income or a refund check, the checks before saving, the
// save with the contract's paid sum, the stored print result and deletion.
#include "DMCntrct.h"
#include "FieldAccess.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcObj.h"
#include "CRMPrm.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DMValidate.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DTools2Qry.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnGlbVar.h"
#include "VarUtils.h"
#include "WriteScope.h"

#include <initializer_list>
#include <map>
#include <set>

namespace {
// These lists go to UpdateSqlSetStatements and name only columns of the payment tables themselves.
// Joined columns such as CNTRCTANNX_NMB or PODR_NAME_JOIN stay out, because they belong to other
// tables and are there for display.
const QStringList cCntrctPayWritten = {"CNTRCTPY_ID",        "CNTRCTANNX_ID",   "CNTRCTPY_DT",      "CNTRCTPY_SM_CASH",
                                       "CNTRCTPY_SM_CASH_DELIV", "PODR_ID",     "CHECKTP_ID",       "CNTRCTPY_CHECK_NMB",
                                       "CNTRCTPY_RSLT_CD",   "CRM_SESSION_ID",  "CRMD_ID",          "USER_NAME"};
// Price and coefficient are not stored with a composition row. They are joined from the contract
// each time the row is read.
const QStringList cCntrctPayItmWritten = {"CNTRCTPY_ID", "USL_ID", "CNTRCTPYI_QTTY"};
const QStringList cCntrctPaySmWritten = {"CNTRCTPY_ID", "PYMODE_ID", "CNTRCTPYSI_SM", "CNTRCTPYSI_NMB"};

// Falls back to the current day while the private settings do not exist yet.
QDate CntrctPayWorkDate() { return gPrivVar ? gPrivVar->DtWork : Today(); }
int CntrctPayLpuId() { return gGlbVar ? gGlbVar->LpuId : -1; }
// Turns the check type into the sign of its money: 1 (income) gives +1, 2 (refund) gives -1. A
// null or any other type gives 0, which callers treat as no amount.
int CntrctPaySign(const QVariant& checkTp) {
  const qint64 tp = VarToIntDef(checkTp, 0);
  return tp == 1 ? 1 : tp == 2 ? -1 : 0;
}
QString CntrctPayMissing(const char* caption) {
  return QStringLiteral("Не указано значение поля '%1'").arg(QString::fromUtf8(caption));
}
// Gives an empty string when the lookup module is absent or has no name for the mode, so messages
// and calculated fields need no null test.
QString CntrctPayModeName(const QVariant& id) {
  QVariant name = VarNull();
  if (gDtMdLookup) gDtMdLookup->GetPayModeName(id, name);
  return VarIsClear(name) ? QString() : name.toString();
}

// Cached updates keep posted rows in memory until ApplyUpdates, which lets ApplyCntrctPay write
// the payment and its details in one transaction.
TIBQuery* CntrctPayQuery(QObject* owner, const char* name, const QString& sql) {
  auto* q = new TIBQuery(owner);
  q->SetName(QLatin1String(name));
  q->SetSQL(sql);
  q->SetCachedUpdates(true);
  return q;
}

// The payment's contract and a value of it.
QVariant CntrctPayContractValue(TIBQuery* q, const QVariant& annxId, const char* column) {
  return QryGetValue(q,
                     QStringLiteral("SELECT C.%1 FROM CONTRACTANNX A INNER JOIN CONTRACT C ON (C.CNTRCT_ID = A.CNTRCT_ID) "
                                    "LEFT OUTER JOIN PAYKIND K ON (K.PKND_ID = C.PKND_ID) WHERE A.CNTRCTANNX_ID = %2")
                         .arg(QLatin1String(column))
                         .arg(VarToIntDef(annxId, -1)),
                     0);
}
}  // namespace

// Creates the list query, then the three editor queries with their update objects.
// MakePaymentRules comes last because it attaches handlers to queries that must already exist.
void TDtMdCntrct::MakePayments() {
  IBqryCntrctPay = new TIBQuery(this);
  IBqryCntrctPay->SetName(QStringLiteral("IBqryCntrctPay"));
  // The list takes both sums from stored procedures, one call per payment. The editor cannot do
  // so, since its rows may not be saved yet, and adds them up in PayItmSum and PayPartSum.
  IBqryCntrctPay->SetSQL(QStringLiteral(
      "SELECT P.CNTRCTPY_ID, P.CNTRCTANNX_ID, A.CNTRCTANNX_NMB, P.CNTRCTPY_DT, P.CNTRCTPY_SM_CASH, P.CNTRCTPY_SM_CASH_DELIV, "
      "P.PODR_ID, P.CHECKTP_ID, P.CNTRCTPY_CHECK_NMB, P.CNTRCTPY_RSLT_CD, P.CRM_SESSION_ID, P.CRMD_ID, P.USER_NAME, "
      "G.USER_DESCR, Podr.PODR_CD_JOIN, Podr.PODR_NAME_JOIN, SmUsl.CNTRCTPY_SM_USL AS C_CNTRCTPY_SM_USL, "
      "SmPay.CNTRCTPY_SM_PAY AS C_CNTRCTPY_SM_PAY FROM CONTRACTPAY P "
      "LEFT OUTER JOIN CONTRACTANNX A ON (A.CNTRCTANNX_ID = P.CNTRCTANNX_ID) "
      "LEFT OUTER JOIN USGRANT G ON (G.USER_NAME = P.USER_NAME) "
      "LEFT OUTER JOIN PODR Podr ON (Podr.PODR_ID = P.PODR_ID) "
      "LEFT OUTER JOIN GET_CNTRCTPAY_SM_USL(P.CNTRCTPY_ID) SmUsl ON (SmUsl.CNTRCTPY_ID_OUT = P.CNTRCTPY_ID) "
      "LEFT OUTER JOIN GET_CNTRCTPAY_SM_PAY(P.CNTRCTPY_ID) SmPay ON (SmPay.CNTRCTPY_ID_OUT = P.CNTRCTPY_ID) "
      "WHERE P.CNTRCTANNX_ID = :CNTRCTANNX_ID "
      "ORDER BY P.CNTRCTPY_DT, A.CNTRCTANNX_NMB, P.CRM_SESSION_ID, P.CNTRCTPY_CHECK_NMB"));
  IBqryCntrctPay->AddField(QStringLiteral("PODR_CD_JOIN"), ftUnknown);
  IBqryCntrctPay->AddField(QStringLiteral("PODR_NAME_JOIN"), ftUnknown);
  IBqryCntrctPay->AddField(QStringLiteral("C_PODR_DESCR"), ftString, 300, fkCalculated);
  // Without a code the description stays empty, so a payment with no department does not show a
  // lone space.
  IBqryCntrctPay->OnCalcFields = [](TDataSet* ds) {
    const QString cd = Txt(ds, "PODR_CD_JOIN");
    Fld(ds, "C_PODR_DESCR")->SetAsString(cd.isEmpty() ? QString() : QStringLiteral("%1 %2").arg(cd, Txt(ds, "PODR_NAME_JOIN")));
  };
  dSrcCntrctPay = new TDataSource(IBqryCntrctPay);
  IBqryCntrctPayEdt = CntrctPayQuery(
      this, "IBqryCntrctPayEdt",
      QStringLiteral("SELECT P.CNTRCTPY_ID, P.CNTRCTANNX_ID, P.CNTRCTPY_DT, P.CNTRCTPY_SM_CASH, P.CNTRCTPY_SM_CASH_DELIV, "
                     "P.PODR_ID, P.CHECKTP_ID, P.CNTRCTPY_CHECK_NMB, P.CNTRCTPY_RSLT_CD, P.CRM_SESSION_ID, P.CRMD_ID, "
                     "P.USER_NAME, A.CNTRCTANNX_NMB, Podr.PODR_CD_JOIN, Podr.PODR_NAME_JOIN FROM CONTRACTPAY P "
                     "LEFT OUTER JOIN CONTRACTANNX A ON (A.CNTRCTANNX_ID = P.CNTRCTANNX_ID) "
                     "LEFT OUTER JOIN PODR Podr ON (Podr.PODR_ID = P.PODR_ID) WHERE P.CNTRCTPY_ID = :CNTRCTPY_ID"));
  IBupdCntrctPay = new TIBUpdateSQL(this);
  IBupdCntrctPay->setObjectName(QStringLiteral("IBupdCntrctPay"));
  UpdateSqlSetStatements(IBupdCntrctPay, QStringLiteral("CONTRACTPAY"), cCntrctPayWritten, {QStringLiteral("CNTRCTPY_ID")});
  IBqryCntrctPayEdt->SetUpdateObject(IBupdCntrctPay);
  // The price is found through the payment's annex and the coefficient through its contract's
  // payment variant. These are left joins, so a service no longer listed in the annex still shows,
  // with an empty price.
  IBqryCntrctPayItmEdt = CntrctPayQuery(
      this, "IBqryCntrctPayItmEdt",
      QStringLiteral("SELECT PI.CNTRCTPY_ID, PI.USL_ID, PI.CNTRCTPYI_QTTY, U.USL_CD_JOIN, U.USL_NAME, U.USL_NAME_SH, U.NDS_ID, "
                     "Itm.CNTRCTITM_PRICE, K.PKND_CF FROM CONTRACTPAYITM PI "
                     "INNER JOIN CONTRACTPAY P ON (P.CNTRCTPY_ID = PI.CNTRCTPY_ID) "
                     "LEFT OUTER JOIN USL U ON (U.USL_CD = PI.USL_ID) "
                     "LEFT OUTER JOIN CONTRACTITM Itm ON (Itm.CNTRCTANNX_ID = P.CNTRCTANNX_ID) AND (Itm.USL_ID = PI.USL_ID) "
                     "LEFT OUTER JOIN CONTRACTANNX A ON (A.CNTRCTANNX_ID = P.CNTRCTANNX_ID) "
                     "LEFT OUTER JOIN CONTRACT C ON (C.CNTRCT_ID = A.CNTRCT_ID) "
                     "LEFT OUTER JOIN PAYKIND K ON (K.PKND_ID = C.PKND_ID) WHERE PI.CNTRCTPY_ID = :CNTRCTPY_ID "
                     "ORDER BY U.USL_CD_JOIN"));
  IBupdCntrctPayItm = new TIBUpdateSQL(this);
  IBupdCntrctPayItm->setObjectName(QStringLiteral("IBupdCntrctPayItm"));
  // A composition row is identified by payment and service together, so one payment holds a
  // service once. FillPayItmRows keeps to this by locating a row on USL_ID before it appends.
  UpdateSqlSetStatements(IBupdCntrctPayItm, QStringLiteral("CONTRACTPAYITM"), cCntrctPayItmWritten,
                         {QStringLiteral("CNTRCTPY_ID"), QStringLiteral("USL_ID")});
  IBqryCntrctPayItmEdt->SetUpdateObject(IBupdCntrctPayItm);
  IBqryCntrctPaySmItmEdt = CntrctPayQuery(this, "IBqryCntrctPaySmItmEdt",
                                          QStringLiteral("SELECT CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_SM, CNTRCTPYSI_NMB FROM "
                                                         "CONTRACTPAYSMITM WHERE CNTRCTPY_ID = :CNTRCTPY_ID ORDER BY PYMODE_ID"));
  IBupdCntrctPaySmItm = new TIBUpdateSQL(this);
  IBupdCntrctPaySmItm->setObjectName(QStringLiteral("IBupdCntrctPaySmItm"));
  // A part is identified by payment and mode, which is why CheckCntrctPay refuses two parts with
  // the same mode.
  UpdateSqlSetStatements(IBupdCntrctPaySmItm, QStringLiteral("CONTRACTPAYSMITM"), cCntrctPaySmWritten,
                         {QStringLiteral("CNTRCTPY_ID"), QStringLiteral("PYMODE_ID")});
  IBqryCntrctPaySmItmEdt->SetUpdateObject(IBupdCntrctPaySmItm);
  dSrcCntrctPayEdt = new TDataSource(IBqryCntrctPayEdt);
  MakePaymentRules();
}

// Attaches the field rules and row handlers of the three editor sets. Handlers read the other sets
// through the members, so all three queries must live as long as this module.
void TDtMdCntrct::MakePaymentRules() {
  TIBQuery* p = IBqryCntrctPayEdt;
  for (const char* f : {"CNTRCTPY_ID", "CNTRCTANNX_ID", "CNTRCTPY_DT", "CNTRCTPY_SM_CASH", "CHECKTP_ID", "PODR_CD_JOIN",
                        "CNTRCTPY_RSLT_CD"})
    p->AddField(QLatin1String(f), ftUnknown);
  p->AddField(QStringLiteral("C_CNTRCTPY_SM_USL"), ftFloat, 0, fkCalculated);
  p->AddField(QStringLiteral("C_CNTRCTPY_SM_PAY"), ftFloat, 0, fkCalculated);
  // A new payment starts as an income check with the key -1, a placeholder that OnUpdateRecord
  // replaces when the row is written. FPayAnnxId has to be set before the row is appended.
  p->OnNewRecord = [this](TDataSet* ds) {
    Fld(ds, "CNTRCTPY_ID")->SetValue(-1);
    Fld(ds, "CNTRCTANNX_ID")->SetValue(FPayAnnxId);
    Fld(ds, "CNTRCTPY_DT")->SetValue(CntrctPayWorkDate());
    // With no register configured the payment gets -1000 at once, a code ApplyCntrctPay counts as
    // money taken. With a register it starts at -1 and is not counted until
    // SaveCntrctPayCheckResult stores the print result.
    Fld(ds, "CNTRCTPY_RSLT_CD")->SetValue(gCRMPrm.CRMDevId == -1 ? -1000 : -1);
    Fld(ds, "CHECKTP_ID")->SetValue(1);
    // Only the code is assigned here. The validation and change handlers of PODR_CD_JOIN then look
    // the department up and fill its id and name.
    if (gPrivVar && gPrivVar->IsCntrctInitRec && gPrivVar->CntrctPodrIdInit != -1) {
      QString cd;
      FAppProcObj->GetPodrCd(gPrivVar->CntrctPodrIdInit, cd);
      if (!cd.isEmpty()) Fld(ds, "PODR_CD_JOIN")->SetValue(cd);
    }
  };
  p->BeforePost = [](TDataSet* ds) {
    if (VarToIntDef(Val(ds, "CNTRCTANNX_ID"), -1) == -1) throw Exception(CntrctPayMissing("№ прил"));
    if (Fld(ds, "CNTRCTPY_DT")->IsNull()) throw Exception(CntrctPayMissing("Дата"));
  };
  // The composition total is unsigned, while the paid total carries the sign of the check: parts
  // of 500 and 200 on a refund give -700. For an unknown check type the paid total is not set at
  // all.
  p->OnCalcFields = [this](TDataSet* ds) {
    Fld(ds, "C_CNTRCTPY_SM_USL")->SetValue(PayItmSum());
    const int sign = CntrctPaySign(Val(ds, "CHECKTP_ID"));
    if (sign != 0) Fld(ds, "C_CNTRCTPY_SM_PAY")->SetValue(sign * PayPartSum());
  };
  // The lookup leaves its result in FPrm, which OnChange reads right after. FPrm is shared with
  // the service code rule below, so the two steps must stay together with no other validation
  // between them.
  Fld(p, "PODR_CD_JOIN")->OnValidate = [this](TField* f) {
    if (CntrctPayLpuId() == -1)
      throw Exception(QStringLiteral("ЛПУ не выбрано (см. Главное меню -> Сервис -> Константы)"));
    QString e;
    if (!gDtMdValidate->ValidatePodrCd(CntrctPayLpuId(), f->Value(), false, FPrm, e)) throw Exception(e);
  };
  Fld(p, "PODR_CD_JOIN")->OnChange = [this](TField* f) {
    TDataSet* ds = f->DataSet();
    // Clearing the code also clears id and name. The test on the field itself matters, because
    // FPrm may still hold values from an earlier lookup.
    Fld(ds, "PODR_ID")->SetValue(f->IsNull() || VarIsClear(FPrm.PodrId) ? VarNull() : FPrm.PodrId);
    Fld(ds, "PODR_NAME_JOIN")->SetValue(f->IsNull() || VarIsClear(FPrm.PodrNameJoin) ? VarNull() : FPrm.PodrNameJoin);
  };
  Fld(p, "CNTRCTPY_SM_CASH")->OnChange = [this](TField*) { PayCashChange(); };
  // A payment row: a new one takes its key, which its composition and parts then carry.
  p->OnUpdateRecord = [this](TDataSet* ds, TUpdateKind kind, TUpdateAction&) {
    try {
      // Only an inserted row that still has the placeholder asks the generator for a key; a row
      // that already has one keeps it.
      if (kind == ukInsert && VarToIntDef(Val(ds, "CNTRCTPY_ID"), -1) == -1) {
        const QVariant id = NewKey("GEN_CNTRCTPY_ID");
        Fld(ds, "CNTRCTPY_ID")->SetValue(id);
        // The details are still only in the cache at this point. Giving them the new key now works
        // because ApplyCntrctPay applies the payment before them; in the reverse order they would
        // be written with -1.
        for (TIBQuery* d : {IBqryCntrctPayItmEdt, IBqryCntrctPaySmItmEdt}) {
          if (!d->Active()) continue;
          for (d->First(); !d->Eof(); d->Next()) {
            d->Edit();
            Fld(d, "CNTRCTPY_ID")->SetValue(id);
            d->Post();
          }
        }
      }
      IBupdCntrctPay->Apply(kind);
    } catch (const std::exception& e) {
      throw EDatabaseError(ExceptionMessage(e));
    }
  };

  TIBQuery* i = IBqryCntrctPayItmEdt;
  for (const char* f : {"CNTRCTPY_ID", "USL_ID", "CNTRCTPYI_QTTY", "USL_CD_JOIN", "CNTRCTITM_PRICE", "PKND_CF", "NDS_ID"})
    i->AddField(QLatin1String(f), ftUnknown);
  i->AddField(QStringLiteral("USL_NAME"), ftUnknown, 160);
  i->AddField(QStringLiteral("USL_NAME_SH"), ftUnknown, 128);
  i->AddField(QStringLiteral("C_CNTRCTPYI_SM"), ftFloat, 0, fkCalculated)->SetDisplayFormat(QStringLiteral("#.00"));
  i->AddField(QStringLiteral("C_NDS_NAME"), ftString, 32, fkCalculated);
  // The coefficient is fetched here because a new row has not been through the join that normally
  // supplies it, and the charge is calculated from it.
  i->OnNewRecord = [this](TDataSet* ds) {
    Fld(ds, "CNTRCTPY_ID")->SetValue(Val(IBqryCntrctPayEdt, "CNTRCTPY_ID"));
    Fld(ds, "PKND_CF")->SetValue(PayContractCf());
  };
  // Each item's charge is rounded to cents before any sum, as the payment's
  // and the contract's procedures round it.
  i->OnCalcFields = [](TDataSet* ds) {
    Fld(ds, "C_CNTRCTPYI_SM")->SetValue(ItemCharge(Fld(ds, "CNTRCTITM_PRICE")->AsFloat(), Fld(ds, "CNTRCTPYI_QTTY")->AsFloat(),
                                                   TPayCf(Fld(ds, "PKND_CF"))));
    QVariant name = VarNull();
    // The rate name is looked up only when the row has a rate; otherwise the calculated field is
    // set to null.
    if (gDtMdLookup && !Fld(ds, "NDS_ID")->IsNull()) gDtMdLookup->GetNdsName(Val(ds, "NDS_ID"), name);
    Fld(ds, "C_NDS_NAME")->SetValue(VarIsClear(name) ? VarNull() : name);
  };
  // The service is checked against the payment's date and annex, so both should be filled in
  // before a code is entered.
  Fld(i, "USL_CD_JOIN")->OnValidate = [this](TField* f) {
    // FillPayItmRows raises this flag while it writes rows whose fields all come from its own
    // query, which makes a lookup per row needless. OnChange has to honour the flag too, or it
    // would overwrite those fields with whatever FPrm last held.
    if (FNoPayItmRules) return;
    QString e;
    if (!gDtMdValidate->ValidateUslCd(f->Value(), true, Fld(IBqryCntrctPayEdt, "CNTRCTPY_DT")->AsDate(), CntrctPayLpuId(),
                                      VarNull(), Val(IBqryCntrctPayEdt, "CNTRCTANNX_ID"), VarNull(), QString(), QString(),
                                      VarNull(), QString(), FPrm, e))
      throw Exception(e);
  };
  Fld(i, "USL_CD_JOIN")->OnChange = [this](TField* f) {
    if (FNoPayItmRules) return;
    TDataSet* ds = f->DataSet();
    Fld(ds, "USL_ID")->SetValue(VarIsClear(FPrm.UslCd) ? VarNull() : FPrm.UslCd);
    Fld(ds, "USL_NAME")->SetValue(VarIsClear(FPrm.UslName) ? VarNull() : FPrm.UslName);
    Fld(ds, "USL_NAME_SH")->SetValue(VarIsClear(FPrm.UslNameSh) ? VarNull() : FPrm.UslNameSh);
    Fld(ds, "NDS_ID")->SetValue(VarIsClear(FPrm.NdsId) ? VarNull() : FPrm.NdsId);
  };
  i->OnUpdateRecord = [this](TDataSet* ds, TUpdateKind kind, TUpdateAction&) {
    PayDetailApply(IBupdCntrctPayItm, kind,
                   QStringLiteral("Вкладка 'Состав' Запись: Код услуги: '%1'").arg(Txt(ds, "USL_CD_JOIN")));
  };

  TIBQuery* s = IBqryCntrctPaySmItmEdt;
  for (const char* f : {"CNTRCTPY_ID", "PYMODE_ID", "CNTRCTPYSI_SM"}) s->AddField(QLatin1String(f), ftUnknown);
  s->AddField(QStringLiteral("CNTRCTPYSI_NMB"), ftUnknown, 12);
  Fld(s, "CNTRCTPYSI_SM")->SetDisplayFormat(QStringLiteral("#.00"));
  s->AddField(QStringLiteral("L_PYMODE_NAME"), ftString, 64, fkCalculated);
  s->OnCalcFields = [](TDataSet* ds) { Fld(ds, "L_PYMODE_NAME")->SetAsString(CntrctPayModeName(Val(ds, "PYMODE_ID"))); };
  s->OnNewRecord = [this](TDataSet* ds) { Fld(ds, "CNTRCTPY_ID")->SetValue(Val(IBqryCntrctPayEdt, "CNTRCTPY_ID")); };
  // Refusing the question raises EAbort, which cancels the deletion without an error message.
  s->BeforeDelete = [](TDataSet* ds) {
    if (!AskOkCancel(QStringLiteral("Удалить запись с '%1'?").arg(CntrctPayModeName(Val(ds, "PYMODE_ID")))))
      throw EAbort();
  };
  // A posted part changes the paid total, which is a calculated field of the payment row, so that
  // row has to be refreshed.
  s->AfterPost = [this](TDataSet*) { PayRecalc(); };
  s->OnUpdateRecord = [this](TDataSet* ds, TUpdateKind kind, TUpdateAction&) {
    PayDetailApply(IBupdCntrctPaySmItm, kind,
                   QStringLiteral("Вкладка 'Оплата' Запись: Способ оплаты: '%1'").arg(CntrctPayModeName(Val(ds, "PYMODE_ID"))));
  };
}

// A composition or part row that cannot be written stops the whole save
// (its message shown with the page and row), which then rolls back.
void TDtMdCntrct::PayDetailApply(TIBUpdateSQL* upd, TUpdateKind kind, const QString& context) {
  try {
    upd->Apply(kind);
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    AppHandleException(this, Exception(QStringLiteral("<%1.> %2").arg(context, FLastError)));
    // EAbort rather than the original exception: ApplyCntrctPay stays silent on EAbort, so the
    // user does not see the same error twice.
    throw EAbort();
  }
}

// The coefficient of the payment variant of the payment's contract.
QVariant TDtMdCntrct::PayContractCf() {
  return QryGetValue(FQry->IBqryRead2(),
                     QStringLiteral("SELECT K.PKND_CF FROM CONTRACTANNX A INNER JOIN CONTRACT C ON (C.CNTRCT_ID = A.CNTRCT_ID) "
                                    "LEFT OUTER JOIN PAYKIND K ON (K.PKND_ID = C.PKND_ID) WHERE A.CNTRCTANNX_ID = %1")
                         .arg(VarToIntDef(Val(IBqryCntrctPayEdt, "CNTRCTANNX_ID"), -1)),
                     0);
}

// Reads the rows by index instead of moving the cursor, so it can be called from OnCalcFields
// without disturbing the current row or the grid. A closed set counts as 0.
double TDtMdCntrct::PayItmSum() const {
  TDataSet* i = IBqryCntrctPayItmEdt;
  if (!i->Active()) return 0;
  const int f = Fld(i, "C_CNTRCTPYI_SM")->Index();
  double sum = 0;
  for (int r = 0; r < i->RecordCount(); ++r) sum += VarToFloatDef(i->RowValue(r, f), 0);
  // The addends are already rounded; this removes the noise of binary addition, where 0.1 + 0.2
  // gives 0.30000000000000004 and not 0.30.
  return RoundHalfAway(sum, 2);
}

// Adds the parts without a sign, and callers that need a signed amount multiply by CntrctPaySign.
// It leaves the cursor alone, as PayItmSum does.
double TDtMdCntrct::PayPartSum() const {
  TDataSet* s = IBqryCntrctPaySmItmEdt;
  if (!s->Active()) return 0;
  const int f = Fld(s, "CNTRCTPYSI_SM")->Index();
  double sum = 0;
  for (int r = 0; r < s->RecordCount(); ++r) sum += VarToFloatDef(s->RowValue(r, f), 0);
  return sum;
}

// The sums follow the composition and the parts: the payment row is put
// into edit so that its calculated fields are computed again.
void TDtMdCntrct::PayRecalc() {
  TDataSet* p = IBqryCntrctPayEdt;
  // An empty set has no row to edit, except while a new payment is being inserted.
  if (!p->Active() || (p->State() != dsInsert && p->IsEmpty())) return;
  DataSetEnsureEdit(p);
  // The check type is given its own value, so no data changes and only the recalculation is
  // triggered. The payment row stays in edit state afterwards, and a later step has to post it.
  Fld(p, "CHECKTP_ID")->SetValue(Val(p, "CHECKTP_ID"));
}

// Works out the change to hand back as cash received minus the signed cash part, mode 1. An income
// with 1000 received and a cash part of 700 gives 300. A refund with 0 received and the same part
// gives 0 - (-700) = 700, the money to pay out.
void TDtMdCntrct::PayCashChange() {
  TDataSet* p = IBqryCntrctPayEdt;
  TDataSet* s = IBqryCntrctPaySmItmEdt;
  double cash = 0;
  if (s->Active()) {
    // Lookup finds the cash part without moving the cursor. When there is no such part the default
    // 0 applies and the whole received sum counts as change.
    const QVariant part = s->Lookup(QStringLiteral("PYMODE_ID"), 1, QStringLiteral("CNTRCTPYSI_SM"));
    cash = CntrctPaySign(Val(p, "CHECKTP_ID")) * VarToFloatDef(part, 0);
  }
  Fld(p, "CNTRCTPY_SM_CASH_DELIV")->SetValue(Fld(p, "CNTRCTPY_SM_CASH")->AsFloat() - cash);
}

// ---------------------------------------------------------------- operations

bool TDtMdCntrct::OpenCntrctPayLst(int annxId) {
  try {
    IBqryCntrctPay->Close();
    IBqryCntrctPay->ParamByName(QStringLiteral("CNTRCTANNX_ID")).SetAsInteger(annxId);
    IBqryCntrctPay->Open();
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
    return false;
  }
}

bool TDtMdCntrct::OpenCntrctPayEdt(int payId) {
  try {
    for (TIBQuery* d : {IBqryCntrctPayEdt, IBqryCntrctPayItmEdt, IBqryCntrctPaySmItmEdt}) {
      d->Close();
      d->ParamByName(QStringLiteral("CNTRCTPY_ID")).SetAsInteger(payId);
    }
    // The details open before the payment, because the payment's calculated totals are sums over
    // them and a closed set counts as 0.
    IBqryCntrctPayItmEdt->Open();
    IBqryCntrctPaySmItmEdt->Open();
    IBqryCntrctPayEdt->Open();
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
    return false;
  }
}

// What is left to pay, without regard to the check type: a composition of 1000 with parts of 700
// gives 300. A negative result means the parts exceed the composition.
double TDtMdCntrct::GetCntrctPayRest() const { return PayItmSum() - PayPartSum(); }

// Posts unfinished edits first, so that the checks below see what the user typed. It writes
// nothing to the database; saving is left to ApplyCntrctPay.
bool TDtMdCntrct::CheckCntrctPay() {
  TIBQuery* p = IBqryCntrctPayEdt;
  TIBQuery* s = IBqryCntrctPaySmItmEdt;
  try {
    for (TIBQuery* d : {p, IBqryCntrctPayItmEdt, s})
      if (d->Active() && (d->State() == dsEdit || d->State() == dsInsert)) d->Post();
  } catch (const std::exception& e) {
    // An EAbort is a deliberate silent stop and gets no message of its own.
    if (!dynamic_cast<const EAbort*>(&e)) AppHandleException(this, e);
    return false;
  }
  for (TIBQuery* d : {p, IBqryCntrctPayItmEdt, s})
    if (d->Active() && d->State() != dsBrowse) return false;
  const int checkTp = int(VarToIntDef(Val(p, "CHECKTP_ID"), 0));
  const QVariant dtEnd = CntrctPayContractValue(FQry->IBqryRead2(), Val(p, "CNTRCTANNX_ID"), "CNTRCT_DT_END");
  const QDate payDt = Fld(p, "CNTRCTPY_DT")->AsDate();
  // Only an income is bound by the contract's end, so a refund may still follow later. The last
  // day itself is allowed: with an end on 31 March a payment dated 31 March passes and one dated 1
  // April is refused. An open-ended contract is not limited.
  if (checkTp == 1 && !VarIsClear(dtEnd) && dtEnd.toDate() < payDt) {
    ShowErrorMsg(QStringLiteral("Дата оплаты договора: %1 больше даты его окончания: %2!")
                     .arg(DateToStr(payDt), DateToStr(dtEnd.toDate())));
    return false;
  }
  std::map<qint64, int> perMode;
  for (int r = 0; r < s->RecordCount(); ++r) {
    // A part without a mode counts as mode -1, so two such rows are caught as duplicates as well.
    const qint64 mode = VarToIntDef(s->RowValue(r, Fld(s, "PYMODE_ID")->Index()), -1);
    // A cash part of an income check needs the received sum, since the change is calculated from
    // it. A refund needs none.
    if (mode == 1 && checkTp == 1 && Fld(p, "CNTRCTPY_SM_CASH")->IsNull()) {
      ShowErrorMsg(CntrctPayMissing("Сумма принято"));
      return false;
    }
    ++perMode[mode];
  }
  for (const auto& [mode, count] : perMode)
    if (count > 1) {
      ShowErrorMsg(QStringLiteral("Количество записей с одинаковым видом оплаты больше 1!"));
      return false;
    }
  return true;
}

// Saves all three sets or none of them. With nothing changed it returns true without opening a
// transaction.
bool TDtMdCntrct::ApplyCntrctPay() {
  const std::initializer_list<TIBQuery*> sets = {IBqryCntrctPayEdt, IBqryCntrctPayItmEdt, IBqryCntrctPaySmItmEdt};
  bool pending = false;
  for (TIBQuery* d : sets) pending = pending || (d->Active() && (d->UpdatesPending() || d->State() != dsBrowse));
  if (!pending) return true;
  try {
    for (TIBQuery* d : sets)
      if (d->Active() && d->State() != dsBrowse) d->Post();
    TWriteScope trans(FDtMdObj->IBTrWrite());
    // The order of the sets matters: the payment goes first, as its OnUpdateRecord obtains the key
    // the other two need.
    for (TIBQuery* d : sets)
      if (d->Active()) d->ApplyUpdates();
    const qint64 rslt = VarToIntDef(Val(IBqryCntrctPayEdt, "CNTRCTPY_RSLT_CD"), -1);
    // Codes 0 (printed) and -1000 (recorded without a register) mean the money was taken. Only
    // then is the contract's paid sum recomputed, within the same transaction, so sum and payment
    // cannot be saved apart.
    if (rslt == 0 || rslt == -1000) {
      const QVariant cntrct = CntrctPayContractValue(FQry->IBqryRead2(), Val(IBqryCntrctPayEdt, "CNTRCTANNX_ID"), "CNTRCT_ID");
      if (!FDtMdObj->ExecSql(QStringLiteral("EXECUTE PROCEDURE UPD_CONTRACT_SM_DB(%1)").arg(VarToIntDef(cntrct, -1))))
        throw Exception(FDtMdObj->LastErrMsg());
    }
    trans.Commit();
    // Reached only after the commit. A save that fails earlier leaves the changes pending in the
    // caches, where they can be corrected and saved again.
    for (TIBQuery* d : sets)
      if (d->Active()) CommitUpdatesAfter(trans, d);
    return true;
  } catch (const std::exception& e) {
    // A failed save is shown (a row's own message has been shown already).
    if (!dynamic_cast<const EAbort*>(&e)) {
      FLastError = ExceptionMessage(e);
      AppHandleException(this, e);
    }
    return false;
  }
}

// Works directly on the tables by key and does not touch the open editor or list, so the caller
// has to reload what it shows.
bool TDtMdCntrct::DelCntrctPay(int payId) {
  try {
    TWriteScope trans(FDtMdObj->IBTrWrite());
    TIBSQL* s = FDtMdObj->IBSQLWrite();
    s->SetSQL(QStringLiteral("SELECT A.CNTRCT_ID FROM CONTRACTPAY P INNER JOIN CONTRACTANNX A ON "
                             "(A.CNTRCTANNX_ID = P.CNTRCTANNX_ID) WHERE P.CNTRCTPY_ID = :ID"));
    s->ParamByName(QStringLiteral("ID")).SetAsInteger(payId);
    s->ExecQuery();
    // The contract is reachable only through the payment row, so it must be read before the
    // deletion. For an unknown payment it stays null: the deletes match nothing, the recalculation
    // is skipped and the result is still true.
    const QVariant cntrct = s->Eof() ? VarNull() : s->Fields(0).AsVariant();
    s->Close();
    // Detail rows go before the payment they refer to. ExecSql reports failure by returning false,
    // and the throw turns that into an exit before the commit.
    for (const char* sql : {"DELETE FROM CONTRACTPAYSMITM WHERE (CNTRCTPY_ID = %1)",
                            "DELETE FROM CONTRACTPAYITM WHERE (CNTRCTPY_ID = %1)",
                            "DELETE FROM CONTRACTPAY WHERE (CNTRCTPY_ID = %1)"})
      if (!FDtMdObj->ExecSql(QString::fromUtf8(sql).arg(payId))) throw Exception(FDtMdObj->LastErrMsg());
    // The paid sum follows the deletion.
    if (!VarIsClear(cntrct) &&
        !FDtMdObj->ExecSql(QStringLiteral("EXECUTE PROCEDURE UPD_CONTRACT_SM_DB(%1)").arg(VarToIntDef(cntrct, -1))))
      throw Exception(FDtMdObj->LastErrMsg());
    trans.Commit();
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
    return false;
  }
}

// ---------------------------------------------------------------- forming

void TDtMdCntrct::FillPayItmRows(TDataSet* ds, TIBQuery* src, int payId) {
  struct TRow {
    QVariant Usl, Cd, Name, NameSh, Qtty, Price, Cf, Nds;
  };
  std::vector<TRow> rows;
  // A zero quantity means nothing is left for the service. It is not collected, so the clean-up
  // loop below also removes its existing row. Everything is copied to memory first, which frees
  // the shared read query before any row handler runs.
  for (; !src->Eof(); src->Next())
    if (VarToFloatDef(src->FieldByName(QStringLiteral("QTTY"))->Value(), 0) != 0)
      rows.push_back({src->FieldByName(QStringLiteral("USL_ID"))->Value(), src->FieldByName(QStringLiteral("USL_CD_JOIN"))->Value(),
                      src->FieldByName(QStringLiteral("USL_NAME"))->Value(), src->FieldByName(QStringLiteral("USL_NAME_SH"))->Value(),
                      src->FieldByName(QStringLiteral("QTTY"))->Value(),
                      src->FieldByName(QStringLiteral("CNTRCTITM_PRICE"))->Value(),
                      src->FieldByName(QStringLiteral("PKND_CF"))->Value(), src->FieldByName(QStringLiteral("NDS_ID"))->Value()});
  src->Close();
  // The earlier value is restored instead of plain false, so a caller that has already switched
  // the rules off keeps them off.
  bool before = FNoPayItmRules;
  FNoPayItmRules = true;
  try {
    std::set<qint64> kept;
    for (const TRow& r : rows) {
      kept.insert(VarToIntDef(r.Usl, -1));
      // Editing the existing row instead of replacing it lets the cache write an update rather
      // than a delete and an insert under the same key.
      if (ds->Locate(QStringLiteral("USL_ID"), r.Usl)) ds->Edit();
      else ds->Append();
      Fld(ds, "CNTRCTPY_ID")->SetValue(payId);
      Fld(ds, "USL_ID")->SetValue(r.Usl);
      Fld(ds, "USL_CD_JOIN")->SetValue(r.Cd);
      Fld(ds, "USL_NAME")->SetValue(r.Name);
      Fld(ds, "USL_NAME_SH")->SetValue(r.NameSh);
      Fld(ds, "CNTRCTPYI_QTTY")->SetValue(r.Qtty);
      Fld(ds, "CNTRCTITM_PRICE")->SetValue(r.Price);
      Fld(ds, "PKND_CF")->SetValue(r.Cf);
      Fld(ds, "NDS_ID")->SetValue(r.Nds);
      ds->Post();
    }
    for (ds->First(); !ds->Eof();) {
      // After a deletion the next row becomes the current one, so advancing here as well would
      // skip a row.
      if (!kept.count(VarToIntDef(Val(ds, "USL_ID"), -1))) ds->Delete();
      else ds->Next();
    }
  } catch (...) {
    FNoPayItmRules = before;
    // Drops the half-filled row, so the set is not left in edit state, and passes the exception on
    // to the forming method, which shows it.
    if (ds->State() != dsBrowse) ds->Cancel();
    throw;
  }
  FNoPayItmRules = before;
  // Done once, after all rows are in place, since posting composition rows does not refresh the
  // payment's totals by itself.
  PayRecalc();
}

// Offers what is still unpaid in the annex: agreed quantity minus the net quantity of the other
// payments. With 5 agreed, incomes of 2 and 1 and a refund of 1, that is 5 - (2 + 1 - 1) = 3.
bool TDtMdCntrct::FillPayItmFromAnnx(int annxId, int payId, TDataSet* ds) {
  try {
    // What the other payments of the annex took: only those whose money was
    // taken (printed, or recorded without a register), refunds counting negative.
    TIBQuery* q = FQry->IBqryRead1();
    q->Close();
    // The payment being edited is excluded by PAY_ID, otherwise forming it again would subtract
    // its own rows. COALESCE covers a service nobody has paid for yet, where the sum is null and
    // would make the whole difference null.
    q->SetSQL(QStringLiteral(
        "SELECT Itm.USL_ID, U.USL_CD_JOIN, U.USL_NAME, U.USL_NAME_SH, U.NDS_ID, Itm.CNTRCTITM_PRICE, K.PKND_CF, "
        "Itm.CNTRCTITM_QTTY - COALESCE((SELECT SUM(PI.CNTRCTPYI_QTTY * CASE P.CHECKTP_ID WHEN 1 THEN 1 WHEN 2 THEN -1 "
        "ELSE 0 END) FROM CONTRACTPAYITM PI INNER JOIN CONTRACTPAY P ON (P.CNTRCTPY_ID = PI.CNTRCTPY_ID) "
        "WHERE (P.CNTRCTANNX_ID = Itm.CNTRCTANNX_ID) AND (PI.USL_ID = Itm.USL_ID) AND (P.CNTRCTPY_ID <> :PAY_ID) AND "
        "(P.CNTRCTPY_ID <> -1) AND (P.CNTRCTPY_RSLT_CD IN (0, -1000)) AND (PI.CNTRCTPYI_QTTY > 0)), 0) AS QTTY "
        "FROM CONTRACTITM Itm INNER JOIN CONTRACTANNX A ON (A.CNTRCTANNX_ID = Itm.CNTRCTANNX_ID) "
        "INNER JOIN CONTRACT C ON (C.CNTRCT_ID = A.CNTRCT_ID) LEFT OUTER JOIN PAYKIND K ON (K.PKND_ID = C.PKND_ID) "
        "LEFT OUTER JOIN USL U ON (U.USL_CD = Itm.USL_ID) WHERE Itm.CNTRCTANNX_ID = :ANNX_ID ORDER BY U.USL_CD_JOIN"));
    q->ParamByName(QStringLiteral("PAY_ID")).SetAsInteger(payId);
    q->ParamByName(QStringLiteral("ANNX_ID")).SetAsInteger(annxId);
    q->Open();
    FillPayItmRows(ds, q, payId);
    // An empty result is an answer and not a failure, so the user is informed and the method still
    // returns true.
    if (ds->IsEmpty()) ShowInfoMsg(QStringLiteral("Приложение по договору полностью оплачено!"));
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
    return false;
  }
}

// Offers what can be refunded, the net quantity already paid: an income of 4 and a refund of 1
// leave 3. A service paid 2 and refunded 2 comes to 0 and is dropped by HAVING.
bool TDtMdCntrct::FillPayItmFromPaid(int annxId, int payId, TDataSet* ds) {
  try {
    // What the other payments hold: income counting +1, refunds -1.
    TIBQuery* q = FQry->IBqryRead1();
    q->Close();
    // Grouping is by service, so price and coefficient need an aggregate. All rows belong to one
    // annex and so to one contract, and MAX simply passes on the common coefficient.
    q->SetSQL(QStringLiteral(
        "SELECT PI.USL_ID, U.USL_CD_JOIN, U.USL_NAME, U.USL_NAME_SH, U.NDS_ID, MAX(Itm.CNTRCTITM_PRICE) AS CNTRCTITM_PRICE, "
        "MAX(K.PKND_CF) AS PKND_CF, SUM(PI.CNTRCTPYI_QTTY * CASE P.CHECKTP_ID WHEN 1 THEN 1 WHEN 2 THEN -1 ELSE 0 END) AS QTTY "
        "FROM CONTRACTPAYITM PI INNER JOIN CONTRACTPAY P ON (P.CNTRCTPY_ID = PI.CNTRCTPY_ID) "
        "INNER JOIN CONTRACTANNX A ON (A.CNTRCTANNX_ID = P.CNTRCTANNX_ID) INNER JOIN CONTRACT C ON (C.CNTRCT_ID = A.CNTRCT_ID) "
        "LEFT OUTER JOIN PAYKIND K ON (K.PKND_ID = C.PKND_ID) "
        "LEFT OUTER JOIN CONTRACTITM Itm ON (Itm.CNTRCTANNX_ID = P.CNTRCTANNX_ID) AND (Itm.USL_ID = PI.USL_ID) "
        "LEFT OUTER JOIN USL U ON (U.USL_CD = PI.USL_ID) WHERE (P.CNTRCTANNX_ID = :ANNX_ID) AND (P.CNTRCTPY_ID <> :PAY_ID) "
        "AND (P.CNTRCTPY_ID <> -1) AND (P.CNTRCTPY_RSLT_CD IN (0, -1000)) "
        "GROUP BY PI.USL_ID, U.USL_CD_JOIN, U.USL_NAME, U.USL_NAME_SH, U.NDS_ID "
        "HAVING SUM(PI.CNTRCTPYI_QTTY * CASE P.CHECKTP_ID WHEN 1 THEN 1 WHEN 2 THEN -1 ELSE 0 END) > 0 "
        "ORDER BY U.USL_CD_JOIN"));
    q->ParamByName(QStringLiteral("PAY_ID")).SetAsInteger(payId);
    q->ParamByName(QStringLiteral("ANNX_ID")).SetAsInteger(annxId);
    q->Open();
    FillPayItmRows(ds, q, payId);
    if (ds->IsEmpty()) ShowInfoMsg(QStringLiteral("Приложение по договору еще не оплачено!"));
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
    return false;
  }
}

// Stores the outcome of printing in the open payment and saves it through ApplyCntrctPay, which
// also updates the contract's paid sum when the result code is 0 or -1000.
bool TDtMdCntrct::SaveCntrctPayCheckResult(int rsltCd, int status, int shift, int checkNmb) {
  TDataSet* p = IBqryCntrctPayEdt;
  try {
    DataSetEnsureEdit(p);
    Fld(p, "CNTRCTPY_RSLT_CD")->SetValue(rsltCd);
    // Shift, check number, device and user are recorded only for status 0. For any other status
    // just the result code changes, and details stored earlier remain.
    if (status == 0) {
      Fld(p, "CRM_SESSION_ID")->SetValue(shift);
      Fld(p, "CNTRCTPY_CHECK_NMB")->SetValue(checkNmb);
      Fld(p, "CRMD_ID")->SetValue(gCRMPrm.CRMDevId);
      Fld(p, "USER_NAME")->SetValue(gPrivVar ? QVariant(gPrivVar->UserName) : VarNull());
    }
    p->Post();
  } catch (const std::exception& e) {
    // A failure up to this point is only kept in FLastError and not shown, whereas ApplyCntrctPay
    // shows its own errors.
    FLastError = ExceptionMessage(e);
    return false;
  }
  return ApplyCntrctPay();
}
