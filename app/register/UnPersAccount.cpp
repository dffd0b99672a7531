/*
 * Rebuilds a patient's account rows from contract payments and charges. LoadPrsAccLst collects
 * debits and credits as separate TPersAccount items, and SavePrsAccLst replaces the stored rows by
 * posting those items within one write scope. Items of equal date, contract and annex are not
 * joined in memory: they meet in Post, which adds to a row already there. Loading must therefore
 * succeed before saving, for the same patient; saving an empty list just deletes. Failures come
 * back as false with a text in error.
 */
#include "UnPersAccount.h"

#include "AppHandlers.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Qry.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnModelSql.h"
#include "VarUtils.h"
#include "WriteScope.h"

#include <exception>

namespace {

// A sum for a statement: two decimals, the point as separator.
QString SmSql(double value) { return QString::number(value, 'f', 2); }

// Type 1 payments add and type 2 payments subtract: 100.00 of type 1 and 30.00 of type 2 on one
// date and annex give 70.00. LoadPrsAccLst reads the columns by position, so their order matters.
const char* const cDebitSql =
    "SELECT CPy.CNTRCTPY_DT, CntrctAnnx.CNTRCT_ID, CPy.CNTRCTANNX_ID, SUM(CPySmItm.CNTRCTPYSI_SM * (CASE WHEN "
    "CPy.CHECKTP_ID = 1 THEN 1 WHEN CPy.CHECKTP_ID = 2 THEN -1 ELSE 0 END)) AS SM_DB FROM CONTRACTPAY CPy "
    "INNER JOIN CONTRACTANNX CntrctAnnx ON (CntrctAnnx.CNTRCTANNX_ID = CPy.CNTRCTANNX_ID) INNER JOIN "
    "CONTRACTPAYSMITM CPySmItm ON (CPySmItm.CNTRCTPY_ID = CPy.CNTRCTPY_ID) INNER JOIN CONTRACT C ON "
    "(C.CNTRCT_ID = CntrctAnnx.CNTRCT_ID) WHERE (C.PRS_ID = %1) GROUP BY CPy.CNTRCTPY_DT, CntrctAnnx.CNTRCT_ID, "
    "CPy.CNTRCTANNX_ID";

// Grouping is by the stored value while the result is cast to a date, so entries with different
// times on one day can give several rows of the same date; Post adds them up.
const char* const cCreditAddSql =
    "SELECT CAST(CntrctCrAdd.CNTRCTCRADD_DT AS DATE) AS CNTRCTCRADD_DT, CntrctCrAdd.CNTRCT_ID, "
    "SUM(ITEM_CHARGE(CntrctCrAdd.CNTRCTCRADD_PRICE, CntrctCrAdd.CNTRCTCRADD_QTTY, PKnd.PKND_CF)) AS SM_CR_ADD FROM "
    "CONTRACTCRADD CntrctCrAdd INNER JOIN CONTRACT Cntrct ON (Cntrct.CNTRCT_ID = CntrctCrAdd.CNTRCT_ID) INNER JOIN "
    "PAYKIND PKnd ON (PKnd.PKND_ID = Cntrct.PKND_ID) WHERE (Cntrct.PRS_ID = %1) GROUP BY CntrctCrAdd.CNTRCTCRADD_DT, "
    "CntrctCrAdd.CNTRCT_ID";

// Keeps a missing id null, so that Post matches it with a null test instead of comparing numbers.
QVariant IdOrNull(TField* f) { return f->IsNull() ? VarNull() : QVariant(f->AsInteger()); }

}  // namespace

// ------------------------------------------------------------- TPersAccount

TPersAccount::TPersAccount(TDtMdObj* dtMdObj) : FDtMdObj(dtMdObj), FQry(new TDtMdQry(nullptr, dtMdObj)) { Clear(); }

TPersAccount::~TPersAccount() = default;

void TPersAccount::Clear() {
  FDt = Today();
  FNmb = -1;
  FCntrctId = VarNull();
  FCntrctAnnxId = VarNull();
  FSmDb = 0;
  FPrsId = -1;
  FSmCr = 0;
  FDescr.clear();
}

bool TPersAccount::Exec(const QString& sql, QString& error) {
  QString err;
  if (SqlExec(FDtMdObj->IBSQLWrite(), sql, err)) return true;
  error = QStringLiteral("%1 (%2)").arg(err, sql);
  return false;
}

// The counter moves only on an insert, so new rows are numbered without gaps. A debit of 70.00 is
// inserted as row 1; a credit of 50.00 with the same key then updates row 1 to 70.00 and 50.00,
// and the counter stays at 1.
bool TPersAccount::Post(int& counter, QString& error) {
  error.clear();
  const QString find = QStringLiteral("SELECT PRSACC_NMB FROM PERSACCOUNT WHERE (PRS_ID = %1) AND (PRSACC_DT = %2) AND "
                                      "(CNTRCT_ID %3) AND (CNTRCTANNX_ID %4)")
                           .arg(FPrsId)
                           .arg(SqlDate(FDt), SqlEqIntOrIsNull(FCntrctId), SqlEqIntOrIsNull(FCntrctAnnxId));
  QString err;
  // The lookup uses the write query because the rows it must find were posted earlier in the same,
  // still uncommitted save.
  TIBQuery* q = QryOpenSql(FQry->IBqryWrite1(), find, err);
  if (!q) {
    error = QStringLiteral("%1 (%2)").arg(err, find);
    return false;
  }
  const bool found = !q->IsEmpty();
  const int nmb = found ? q->Field(0)->AsInteger() : 0;
  q->Close();
  if (found)
    return Exec(QStringLiteral("UPDATE PERSACCOUNT SET PRSACC_SM_DB = PRSACC_SM_DB + %1, PRSACC_SM_CR = PRSACC_SM_CR + %2 "
                               "WHERE (PRS_ID = %3) AND (PRSACC_NMB = %4)")
                    .arg(SmSql(FSmDb), SmSql(FSmCr))
                    .arg(FPrsId)
                    .arg(nmb),
                error);
  ++counter;
  return Exec(QStringLiteral("INSERT INTO PERSACCOUNT(PRS_ID, PRSACC_NMB, PRSACC_DT, PRSACC_SM_DB, PRSACC_SM_CR, CNTRCT_ID, "
                             "CNTRCTANNX_ID) VALUES(%1, %2, %3, %4, %5, %6, %7)")
                  .arg(FPrsId)
                  .arg(counter)
                  .arg(SqlDate(FDt), SmSql(FSmDb), SmSql(FSmCr), SqlIntOrNull(FCntrctId), SqlIntOrNull(FCntrctAnnxId)),
              error);
}

// ---------------------------------------------------------- TPersAccountLst

TPersAccountLst::TPersAccountLst(TDtMdObj* dtMdObj) : FDtMdObj(dtMdObj), FQry(new TDtMdQry(nullptr, dtMdObj)) {}

TPersAccountLst::~TPersAccountLst() = default;

// The list owns the item. The returned pointer survives further additions, as the vector holds
// pointers, but not the next LoadPrsAccLst, which clears the list.
TPersAccount* TPersAccountLst::AddNew() {
  FItems.push_back(std::make_unique<TPersAccount>(FDtMdObj));
  return FItems.back().get();
}

TPersAccount* TPersAccountLst::GetItem(int index) const {
  return index >= 0 && index < Count() ? FItems[size_t(index)].get() : nullptr;
}

// Calls fn once per row. A standard exception from fetching or from fn closes the query and turns
// into false with an error text. All calls share IBqryRead1, so fn must not start another
// ForEachRow; this is why the contract ids are gathered first and looped over afterwards.
template <class Fn>
bool TPersAccountLst::ForEachRow(const QString& sql, QString& error, Fn fn) {
  TIBQuery* q = QryOpenSql(FQry->IBqryRead1(), sql, error);
  if (!q) return false;
  try {
    for (; !q->Eof(); q->Next()) fn(q);
    q->Close();
    return true;
  } catch (const std::exception& e) {
    q->Close();
    error = FailedSqlText(e, sql);
    return false;
  }
}

bool TPersAccountLst::LoadPrsAccLst(int prsId, QString& error) {
  error.clear();
  // The old items go before the first query, so a failure midway leaves a partial list; check the
  // result before saving.
  FItems.clear();
  std::vector<int> contracts;
  auto entry = [this, prsId](TIBQuery* q, int dt, const QVariant& cntrct, const QVariant& annx) {
    TPersAccount* a = AddNew();
    a->SetPrsId(prsId);
    a->SetDt(q->Field(dt)->AsDate());
    a->SetCntrctId(cntrct);
    a->SetCntrctAnnxId(annx);
    return a;
  };
  if (!ForEachRow(QStringLiteral("SELECT DISTINCT CNTRCT_ID FROM CONTRACT WHERE (PRS_ID = %1)").arg(prsId), error,
                  [&](TIBQuery* q) { contracts.push_back(q->Field(0)->AsInteger()); }))
    return false;
  if (!ForEachRow(QString::fromLatin1(cDebitSql).arg(prsId), error, [&](TIBQuery* q) {
        entry(q, 0, IdOrNull(q->Field(1)), IdOrNull(q->Field(2)))->SetSmDb(q->Field(3)->IsNull() ? 0 : q->Field(3)->AsFloat());
      }))
    return false;
  if (!ForEachRow(QString::fromLatin1(cCreditAddSql).arg(prsId), error, [&](TIBQuery* q) {
        entry(q, 0, IdOrNull(q->Field(1)), VarNull())->SetSmCr(q->Field(2)->IsNull() ? 0 : q->Field(2)->AsFloat());
      }))
    return false;
  for (int cntrct : contracts)
    if (!ForEachRow(QStringLiteral("SELECT VIS_DT, CNTRCTANNX_ID, SUM(VISUSL_SM_CR) FROM GET_CNTRCT_CR(%1) "
                                    "WHERE VISMD_CD IS NOT NULL GROUP BY 1, 2").arg(cntrct), error,
                    [&](TIBQuery* q) {
                      // The contract id comes from the loop, as the procedure's rows do not carry
                      // it. The annex is kept, so a visit credit can join a debit of the same day
                      // and annex, while the additional credits above have a null annex.
                      entry(q, 0, cntrct, IdOrNull(q->Field(1)))->SetSmCr(q->Field(2)->IsNull() ? 0 : q->Field(2)->AsFloat());
                    }))
      return false;
  return true;
}

bool TPersAccountLst::SavePrsAccLst(int prsId, QString& error) {
  error.clear();
  try {
    // Any failure leaves by exception before Commit, so the deletion and the new rows are
    // committed together or not at all.
    TWriteScope trans(FDtMdObj->IBTrWrite());
    const QString del = QStringLiteral("DELETE FROM PERSACCOUNT WHERE (PRS_ID = %1) AND (PRSACC_NMB > 0)").arg(prsId);
    QString err;
    if (!SqlExec(FDtMdObj->IBSQLWrite(), del, err)) throw Exception(QStringLiteral("%1 (%2)").arg(err, del));
    // Numbering can restart because the rows numbered above zero were just deleted; without that
    // deletion Post would add the sums to the old rows again.
    int counter = 0;
    for (const auto& item : FItems)
      if (!item->Post(counter, err)) throw Exception(err);
    trans.Commit();
    return true;
  } catch (const std::exception& e) {
    error = ExceptionMessage(e);
    return false;
  }
}
