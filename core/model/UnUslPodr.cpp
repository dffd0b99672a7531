/*
 * Stores the dated link between a service and a department and lists the links of one service. The
 * link owns a TPodr, of which only the Id takes part in the SQL and in loading. FOwnerId carries
 * the service key and has to be set before the find or insert text is built or the list is filled.
 */
#include "UnUslPodr.h"

#include "DataSet.h"
#include "IBQuery.h"
#include "UnModelSql.h"
#include "UnPodr.h"

TUslPodr::TUslPodr(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) {
  FPodr = new TPodr(dtMdObj);
  TUslPodr::Clear();
}

TUslPodr::~TUslPodr() { delete FPodr; }

int TUslPodr::GetNewId() { return GenNewId(QStringLiteral("GEN_USLPODR_ID")); }

void TUslPodr::Clear() {
  TObjModel::Clear();
  // The pointer is tested because Clear relies on the constructor having created the department
  // object.
  if (FPodr) FPodr->Clear();
  FDtEnd = VarNull();
  FDtBeg = Today();
}

void TUslPodr::GetFindSql(QString& sql) {
  // The begin date is part of the identity: service 12 with department 3 from 1 January and the
  // same pair from 1 June are two links.
  sql = QStringLiteral("SELECT USLPODR_ID FROM USLPODR WHERE (USL_ID = %1) AND (PODR_ID = %2) AND (USLPODR_DT_BEG = %3)")
            .arg(FOwnerId)
            .arg(FPodr->Id())
            .arg(SqlDate(FDtBeg));
}

void TUslPodr::GetInsertSql(QString& sql) {
  sql = QStringLiteral("INSERT INTO USLPODR (USLPODR_ID, USL_ID, PODR_ID, USLPODR_DT_BEG, USLPODR_DT_END) VALUES(%1, %2, %3, %4, %5)")
            .arg(FId)
            .arg(FOwnerId)
            .arg(FPodr->Id())
            .arg(SqlDate(FDtBeg), SqlQuotedOrNull(FDtEnd));
}

void TUslPodr::GetUpdateSql(QString& sql) {
  // Unlike the insert, which puts its values into the text, the update passes them as parameters,
  // hence the other helper for a Null end date. The service key is not written.
  sql = ParamUpdateSql(QStringLiteral("USLPODR"),
                       {{QStringLiteral("PODR_ID"), FPodr->Id()},
                        {QStringLiteral("USLPODR_DT_BEG"), FDtBeg},
                        {QStringLiteral("USLPODR_DT_END"), SqlParamOrNull(FDtEnd)},
                        {QStringLiteral("USLPODR_ID"), FId}},
                       QStringLiteral("USLPODR_ID"));
}

void TUslPodr::GetDeleteSql(QString& sql) { sql = QStringLiteral("DELETE FROM USLPODR WHERE (USLPODR_ID = %1)").arg(FId); }

bool TUslPodr::DoLoad() {
  FLastError.clear();
  if (!CheckDtMdObj()) return false;
  TIBQuery* q =
      OpenRead(QStringLiteral("SELECT USL_ID, PODR_ID, USLPODR_DT_BEG, USLPODR_DT_END FROM USLPODR WHERE USLPODR_ID = %1").arg(FId));
  if (!q) return false;
  // A missing row is no error: the fields keep their values, the query is closed and the load
  // succeeds.
  if (!q->IsEmpty()) {
    FOwnerId = q->FieldByName("USL_ID")->AsInteger();
    // A NULL department is held as -1.
    FPodr->SetId(q->FieldByName("PODR_ID")->IsNull() ? -1 : q->FieldByName("PODR_ID")->AsInteger());
    FDtBeg = q->FieldByName("USLPODR_DT_BEG")->AsDate();
    FDtEnd = q->FieldByName("USLPODR_DT_END")->Value();
  }
  q->Close();
  return true;
}

TUslPodrLst::TUslPodrLst(bool ownsObjects, TDtMdObj* dtMdObj) : TObjModelLst(ownsObjects, &ObjModelCreate<TUslPodr>, dtMdObj) {
  FXmlListName = QStringLiteral("UslPodrLst");
  FXmlItemName = QStringLiteral("UslPodrObj");
}

bool TUslPodrLst::FillList() {
  Clear();
  return FillListFromSql(QStringLiteral("SELECT USLPODR_ID FROM USLPODR WHERE USL_ID = %1").arg(FOwnerId), true);
}
