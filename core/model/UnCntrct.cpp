/*
 * Fills a contract tree from the database, checks a payment against it, and reads the details of a
 * contract's representative. Load goes from the contract to its annexes, then to their services
 * and payments, then to each payment's items and sums, using the ids read one level higher.
 * ValidatePay works on the tree in memory and runs no query. A query that cannot be opened becomes
 * an Exception, which Load returns as text and LoadRepres hands to the application's handler.
 */
#include "UnCntrct.h"

#include "DMQry.h"
#include "DTools2DataSet.h"
#include "DTools2Qry.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "AppHandlers.h"
#include "DMObj.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "UnPersHist.h"
#include "UnPerson.h"

#include <functional>

// RsltCd becomes -1 and not 0, because ValidatePay takes 0 as a receipt already printed.
void TCntrctPay::Clear() {
  CntrctPyId = -1;
  RsltCd = -1;
  PayItms.Clear();
  PaySmItms.Clear();
}

void TCntrctAnnx::Clear() {
  Dt = QDate::currentDate();
  CntrctAnnxId = -1;
  Nmb = -1;
  Itms.Clear();
  for (int i = 0; i < Pays.Count(); ++i) Pays.Items(i)->Clear();
}

void TCntrct::Clear() {
  FCntrctId = -1;
  FNmb = 1;
  FNmbReg.clear();
  FQttyReq = true;
  for (int i = 0; i < FAnnxs.Count(); ++i) FAnnxs.Items(i)->Clear();
}

// Puts the first objection into error; a printed receipt is reported ahead of missing sums or
// items. An id that no payment carries gives true, so true does not prove that the payment exists.
bool TCntrct::ValidatePay(int payId, QString& error) const {
  error.clear();
  for (int a = 0; a < FAnnxs.Count(); ++a) {
    const TCntrctAnnx* annx = FAnnxs.Items(a);
    for (int p = 0; p < annx->Pays.Count(); ++p) {
      const TCntrctPay* pay = annx->Pays.Items(p);
      if (pay->CntrctPyId != payId) continue;
      if (pay->RsltCd == 0) error = QStringLiteral("Чек уже пробит!");
      else if (pay->PaySmItms.Count() == 0) error = QStringLiteral("Не введена оплата чека!");
      else if (pay->PayItms.Count() == 0) error = QStringLiteral("Не введен состав чека!");
      else
        for (int i = 0; i < pay->PayItms.Count() && error.isEmpty(); ++i) {
          const TCntrctPayItm* itm = pay->PayItms.Items(i);
          bool inAnnx = false;
          // Only the annex holding the payment counts. With services 10 and 12 in the receipt and
          // just 10 in this annex, the error names 12 by its UslCdJoin.
          for (int k = 0; k < annx->Itms.Count() && !inAnnx; ++k) inAnnx = annx->Itms.Items(k)->UslId == itm->UslId;
          if (!inAnnx) error = QStringLiteral("Услуга '%1' из состава чека не найдена в составе договора!").arg(itm->UslCdJoin);
        }
      if (!error.isEmpty()) return false;
    }
  }
  return true;
}

// Keeps plain pointers to the contract and dtMdObj, which must outlive their use here; only FQry
// is owned.
TCntrctMap::TCntrctMap(TDtMdObj* dtMdObj, TCntrct* cntrct)
    : FQry(new TDtMdQry(nullptr, dtMdObj)), FDtMdObj(dtMdObj), FCntrct(cntrct) {}

TCntrctMap::~TCntrctMap() { delete FQry; }

namespace {
// Opens the query and calls fn for every row; raises Exception on failure.
void ForEachRow(TIBQuery* qry, const QString& sql, const std::function<void(TIBQuery*)>& fn) {
  // A null result means the open failed, with the reason in err. An empty result is no error: fn
  // is simply not called.
  QString err;
  TIBQuery* q = QryOpenSql(qry, sql, err);
  if (!q) throw Exception(err);
  for (; !q->Eof(); q->Next()) fn(q);
  q->Close();
}
int IntOr(TField* f, int def) { return f->IsNull() ? def : f->AsInteger(); }
}  // namespace

// The caller sets CntrctId first, since it selects the rows. Child rows are appended to the lists,
// and after a failure the contract keeps what was read up to then.
bool TCntrctMap::Load(QString& error) {
  error.clear();
  TIBQuery* qry = FQry->IBqryRead1();
  TCntrct* c = FCntrct;
  try {
    ForEachRow(qry, QStringLiteral("SELECT CNTRCT_ID, CNTRCT_NMB, CNTRCT_NMB_REG, CNTRCT_QTTY_REQ FROM CONTRACT WHERE CNTRCT_ID = %1").arg(c->CntrctId()),
               [c](TIBQuery* q) {
                 c->SetCntrctId(q->Field(0)->AsInteger());
                 c->SetNmb(q->Field(1)->AsInteger());
                 c->SetNmbReg(q->Field(2)->AsString());
                 c->SetQttyReq(q->Field(3)->AsInteger() == 1);
               });
    ForEachRow(qry,
               QStringLiteral("SELECT DISTINCT CNTRCTCRADD_DT, USL_ID, CNTRCTCRADD_PRICE, CNTRCTCRADD_QTTY, DOCTSPC_ID FROM CONTRACTCRADD WHERE CNTRCT_ID = %1")
                   .arg(c->CntrctId()),
               [c](TIBQuery* q) {
                 TCntrctCrAdd* a = c->CrAdds().Add();
                 a->Dt = q->Field(0)->AsDate();
                 a->UslId = IntOr(q->Field(1), -1);
                 a->Price = q->Field(2)->AsFloat();
                 a->Qtty = q->Field(3)->AsFloat();
                 a->DoctSpcId = IntOr(q->Field(4), -1);
               });
    ForEachRow(qry, QStringLiteral("SELECT DISTINCT CNTRCTANNX_ID, CNTRCTANNX_NMB, CNTRCTANNX_DT FROM CONTRACTANNX WHERE CNTRCT_ID = %1").arg(c->CntrctId()),
               [c](TIBQuery* q) {
                 TCntrctAnnx* a = c->Annxs().Add();
                 a->CntrctAnnxId = q->Field(0)->AsInteger();
                 a->Nmb = IntOr(q->Field(1), -1);
                 a->Dt = q->Field(2)->AsDate();
               });
    // The children are read only after the annex query is closed, because every read here shares
    // qry; a nested read inside the row callback would disturb the result being walked.
    for (int i = 0; i < c->Annxs().Count(); ++i) {
      TCntrctAnnx* annx = c->Annxs().Items(i);
      // One entry per service is enough, as ValidatePay only asks whether it occurs: rows 10, 10,
      // 12 give two items.
      ForEachRow(qry, QStringLiteral("SELECT DISTINCT USL_ID FROM CONTRACTITM WHERE CNTRCTANNX_ID = %1").arg(annx->CntrctAnnxId),
                 [annx](TIBQuery* q) { annx->Itms.Add()->UslId = IntOr(q->Field(0), -1); });
      ForEachRow(qry, QStringLiteral("SELECT DISTINCT CNTRCTPY_ID, CNTRCTPY_RSLT_CD FROM CONTRACTPAY WHERE CNTRCTANNX_ID = %1").arg(annx->CntrctAnnxId),
                 [annx](TIBQuery* q) {
                   TCntrctPay* p = annx->Pays.Add();
                   p->CntrctPyId = q->Field(0)->AsInteger();
                   // A NULL code must stay apart from 0, which would block the payment as already
                   // printed.
                   p->RsltCd = IntOr(q->Field(1), -1);
                 });
      for (int k = 0; k < annx->Pays.Count(); ++k) {
        TCntrctPay* pay = annx->Pays.Items(k);
        ForEachRow(qry,
                   QStringLiteral("SELECT DISTINCT CntrctPyItm.USL_ID, U.USL_CD_JOIN FROM CONTRACTPAYITM CntrctPyItm INNER JOIN USl U ON "
                                  "(U.USL_CD = CntrctPyItm.USL_ID) WHERE CntrctPyItm.CNTRCTPY_ID = %1")
                       .arg(pay->CntrctPyId),
                   [pay](TIBQuery* q) {
                     TCntrctPayItm* itm = pay->PayItms.Add();
                     itm->UslId = IntOr(q->Field(0), -1);
                     itm->UslCdJoin = q->Field(1)->AsString();
                   });
        ForEachRow(qry, QStringLiteral("SELECT DISTINCT PYMODE_ID, CNTRCTPYSI_SM FROM CONTRACTPAYSMITM WHERE CNTRCTPY_ID = %1").arg(pay->CntrctPyId),
                   [pay](TIBQuery* q) {
                     TCntrctPaySmItm* sm = pay->PaySmItms.Add();
                     sm->PyModeId = IntOr(q->Field(0), -1);
                     sm->Sm = q->Field(1)->AsFloat();
                   });
      }
    }
    return true;
  } catch (const Exception& e) {
    error = e.Message();
    return false;
  }
}

// Without the column the contract keeps the flag it had.
bool TCntrctMap::LoadQttyReq(TDataSet* ds) {
  if (DataSetHasField(ds, QStringLiteral("CNTRCT_QTTY_REQ"))) FCntrct->SetQttyReq(ds->FieldByName("CNTRCT_QTTY_REQ")->AsInteger() == 1);
  return true;
}

// A filled PRS_ID_PAR leads to the person's own record, an empty one to the text columns of the
// contract itself.
bool TCntrctRec::LoadRepres(int cntrctId) {
  try {
    TDtMdQry qry(nullptr, FDtMdObj);
    // Inside a running write the contract's own uncommitted values are seen.
    TIBQuery* q = FDtMdObj->IBTrWrite()->InTransaction() ? qry.IBqryWrite1() : qry.IBqryRead1();
    QVariant parId = VarNull();
    QDate dtBeg;
    ForEachRow(q, QStringLiteral("SELECT PRS_ID_PAR, CNTRCT_DT_BEG FROM CONTRACT WHERE CNTRCT_ID = %1").arg(cntrctId), [&](TIBQuery* r) {
      parId = r->Field(0)->Value();
      dtBeg = r->Field(1)->AsDate();
    });
    // A cntrctId without a row also ends here: parId stays Null, the second query finds nothing
    // either, and the members keep their values.
    if (VarIsClear(parId)) {
      ForEachRow(q,
                 QStringLiteral("SELECT CNTRCT_PAR_SURNAME, CNTRCT_PAR_NAME, CNTRCT_PAR_PATRONYMIC, CNTRCT_PAR_PASP_SER, CNTRCT_PAR_PASP_NMB, "
                                "CNTRCT_PAR_PASP_DESCR, CNTRCT_PAR_PASP_DT, CNTRCT_PAR_ADDR_DESCR, CNTRCT_FAMREL_NAME FROM CONTRACT WHERE CNTRCT_ID = %1")
                     .arg(cntrctId),
                 [this](TIBQuery* r) {
                   // The order must match the SELECT list: column 0 goes to Surname, column 8 to
                   // FamRelName.
                   QVariant* targets[] = {&Surname, &Name, &Patronymic, &PaspSer, &PaspNmb, &PaspDescr, &PaspDt, &AddrDescr, &FamRelName};
                   for (int i = 0; i < 9; ++i) *targets[i] = r->Field(i)->Value();
                 });
      return true;
    }
    TPerson prs(FDtMdObj);
    prs.SetId(static_cast<int>(VarToIntDef(parId, -1)));
    // The person is loaded as of the contract's start date, or today if it has none.
    if (!prs.LoadOnDate(dtBeg.isValid() ? dtBeg : Today())) throw Exception(prs.LastError());
    Surname = prs.Hist()->Surname();
    Name = prs.Hist()->Name();
    Patronymic = prs.Hist()->Patronymic();
    PaspSer = prs.PaspSer();
    PaspNmb = prs.PaspNmb();
    PaspDescr = prs.PaspDescr;
    PaspDt = prs.PaspDt();
    AddrDescr = prs.AddrReg();
    FamRelName = VarNull();
    // The kinship belongs to the pair of patient and representative, so it needs its own query.
    // The outer joins keep the contract row when no such pair is recorded, leaving FamRelName
    // Null.
    ForEachRow(q,
               QStringLiteral("SELECT FamRel.FAMREL_NAME FROM CONTRACT Cntrct LEFT OUTER JOIN PERSPAR PrsPar ON (PrsPar.PRS_CD = Cntrct.PRS_ID) "
                              "AND (PrsPar.PRS_CD_PAR = Cntrct.PRS_ID_PAR) LEFT OUTER JOIN FAMREL FamRel ON (FamRel.FAMREL_ID = PrsPar.FAMREL_ID) "
                              "WHERE (Cntrct.CNTRCT_ID = %1)")
                   .arg(cntrctId),
               [this](TIBQuery* r) { FamRelName = r->Field(0)->Value(); });
    return true;
  } catch (const Exception& e) {
    AppHandleException(nullptr, e);
    return false;
  }
}
