/*
 * Moves the payment lines of a certificate between memory and the table PERSCERTIFPAYITM. An item
 * builds the SQL and parameters for its own row, and the list reads the rows of one certificate.
 * The owner id ties both together: it is the value of PRSCRTFP_ID in the statements.
 */
#include "UnPersCertifPayItm.h"

#include "DMQry.h"
#include "DTools2Qry.h"
#include "IBQuery.h"
#include "VarUtils.h"

// Virtual dispatch in a constructor stops at this class, so Clear is named with its class. It also
// sets the dates, which the member initialisers leave null.
TPersCertifPayItm::TPersCertifPayItm(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) { TPersCertifPayItm::Clear(); }

void TPersCertifPayItm::Clear() {
  TObjModel::Clear();
  FCntrctPyId = -1;
  FPyModeId = FUslTpId = FCheckTpId = -1;
  FSm = 0;
  FPayDt = FCntrctDtBeg = FCntrctDtEnd = Today();
  FCntrctNmb = -1;
  FCntrctAnnxNmb = -1;
}

// USLTP_ID takes no part in the search, so a line stored with another service kind still counts as
// found.
void TPersCertifPayItm::GetFindSql(QString& sql) {
  sql = QStringLiteral("SELECT PRSCRTFP_ID FROM PERSCERTIFPAYITM WHERE (PRSCRTFP_ID = :PRSCRTFP_ID) AND (CNTRCTPY_ID = "
                       ":CNTRCTPY_ID) AND (PYMODE_ID = :PYMODE_ID)");
  FSqlParams = {{"PRSCRTFP_ID", OwnerId()}, {"CNTRCTPY_ID", FCntrctPyId}, {"PYMODE_ID", int(FPyModeId)}};
}

void TPersCertifPayItm::GetInsertSql(QString& sql) {
  sql = ParamInsertSql(QStringLiteral("PERSCERTIFPAYITM"), {{"PRSCRTFP_ID", OwnerId()},
                                                            {"CNTRCTPY_ID", FCntrctPyId},
                                                            {"PYMODE_ID", int(FPyModeId)},
                                                            {"USLTP_ID", int(FUslTpId)}});
}

void TPersCertifPayItm::GetDeleteSql(QString& sql) {
  sql = QStringLiteral("DELETE FROM PERSCERTIFPAYITM WHERE (PRSCRTFP_ID = :PRSCRTFP_ID) AND (CNTRCTPY_ID = :CNTRCTPY_ID) AND "
                       "(PYMODE_ID = :PYMODE_ID)");
  FSqlParams = {{"PRSCRTFP_ID", OwnerId()}, {"CNTRCTPY_ID", FCntrctPyId}, {"PYMODE_ID", int(FPyModeId)}};
}

// Sets the stored columns alone; the check type, sum, dates and contract numbers keep what they
// held before.
bool TPersCertifPayItm::DoLoadFromDataSet(TDataSet* ds) {
  SetOwnerId(ds->FieldByName(QStringLiteral("PRSCRTFP_ID"))->AsInteger());
  FPyModeId = qint16(ds->FieldByName(QStringLiteral("PYMODE_ID"))->AsInteger());
  FCntrctPyId = ds->FieldByName(QStringLiteral("CNTRCTPY_ID"))->AsInteger();
  FUslTpId = qint16(ds->FieldByName(QStringLiteral("USLTP_ID"))->AsInteger());
  return true;
}

void TPersCertifPayItm::Assign(const TPersCertifPayItm& other) {
  SetOwnerId(other.OwnerId());
  FCntrctPyId = other.FCntrctPyId;
  FPyModeId = other.FPyModeId;
  FUslTpId = other.FUslTpId;
  FCheckTpId = other.FCheckTpId;
  FSm = other.FSm;
  FPayDt = other.FPayDt;
  FCntrctNmb = other.FCntrctNmb;
  FCntrctAnnxNmb = other.FCntrctAnnxNmb;
  FCntrctDtBeg = other.FCntrctDtBeg;
  FCntrctDtEnd = other.FCntrctDtEnd;
}

TPersCertifPayItmLst::TPersCertifPayItmLst(TDtMdObj* dtMdObj)
    : TObjModelLst(true, &ObjModelCreate<TPersCertifPayItm>, dtMdObj) {
  SetXmlListName(QStringLiteral("PrsCertifPayItmLst"));
  SetXmlItemName(QStringLiteral("PrsCertifPayItmObj"));
}

TDataSet* TPersCertifPayItmLst::OpenDataSet() {
  QString err;
  TIBQuery* q = QryOpenSql(FQry->IBqryRead1(),
                           QStringLiteral("SELECT PRSCRTFP_ID, CNTRCTPY_ID, PYMODE_ID, USLTP_ID FROM PERSCERTIFPAYITM WHERE "
                                          "(PRSCRTFP_ID = %1)")
                               .arg(FOwnerId),
                           err);
  // The caller gets null on failure and finds the reason in FLastError.
  if (!q) FLastError = err;
  return q;
}

// The result stays owned by the list and is gone after Remove.
TPersCertifPayItm* TPersCertifPayItmLst::Find(int cntrctPyId, qint16 pyModeId) const {
  for (int i = 0; i < Count(); ++i)
    if (Item(i)->CntrctPyId() == cntrctPyId && Item(i)->PyModeId() == pyModeId) return Item(i);
  return nullptr;
}

// Ignores an index out of range. Later items move down by one, so a loop that removes several
// should run from the end.
void TPersCertifPayItmLst::Remove(int index) {
  if (index < 0 || index >= Count()) return;
  // FItems holds raw pointers, so erase alone would leak the item.
  delete FItems[size_t(index)];
  FItems.erase(FItems.begin() + index);
}
