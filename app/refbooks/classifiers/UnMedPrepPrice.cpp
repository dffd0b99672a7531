/*
 * Supplies the SQL and the row loading through which TObjModel stores the dated prices of a
 * medicine and deletes the medicine itself. Clear gives the price fields their defaults, the SQL
 * builders turn them into statements keyed by the inherited FId and FOwnerId, and DoLoad reads
 * them back from the row of FId. The medicine class registers two kinds of dependants and answers,
 * per kind, with a query that tells whether rows still refer to it.
 */
#include "UnMedPrepPrice.h"

#include "DMObj.h"
#include "DTools2Text.h"
#include "IBQuery.h"
#include "VarUtils.h"

namespace {
// A cleared variant becomes a database Null; any other value is cut to its date, so a time part is
// not stored.
QVariant MedPrepDateOrNull(const QVariant& v) { return VarIsClear(v) ? VarNull() : QVariant(v.toDate()); }
}  // namespace

TMedPrepPrice::TMedPrepPrice(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) { TMedPrepPrice::Clear(); }

int TMedPrepPrice::GetNewId() { return GenNewId(QStringLiteral("GEN_MDPREPPR_ID")); }

void TMedPrepPrice::Clear() {
  TObjModel::Clear();
  FPrice = 0;
  FDtBeg = QDate::currentDate();
  FDtEnd = VarNull();
}

// The owner and the begin date identify a price here; amount and end date play no part. The names
// in FSqlParams have to match the placeholders of the statement.
void TMedPrepPrice::GetFindSql(QString& sql) {
  FSqlParams = {{"MDPREP_ID", FOwnerId}, {"DT_BEG", FDtBeg}};
  sql = QStringLiteral("SELECT MDPREPPR_ID FROM MEDPREPPRICE WHERE (MDPREP_ID = :MDPREP_ID) AND (MDPREPPR_DT_BEG = :DT_BEG)");
}

void TMedPrepPrice::GetInsertSql(QString& sql) {
  // The amount is rounded to two decimals only on its way to the database; FPrice itself keeps the
  // unrounded value.
  sql = ParamInsertSql(QStringLiteral("MEDPREPPRICE"), {{"MDPREPPR_ID", FId},
                                                        {"MDPREP_ID", FOwnerId},
                                                        {"MDPREPPR_PRICE", RoundHalfAway(FPrice, 2)},
                                                        {"MDPREPPR_DT_BEG", FDtBeg},
                                                        {"MDPREPPR_DT_END", MedPrepDateOrNull(FDtEnd)}});
}

void TMedPrepPrice::GetUpdateSql(QString& sql) {
  // The last argument names MDPREPPR_ID as the key column, so FId has to hold the identifier of
  // the stored row.
  sql = ParamUpdateSql(QStringLiteral("MEDPREPPRICE"), {{"MDPREPPR_ID", FId},
                                                        {"MDPREP_ID", FOwnerId},
                                                        {"MDPREPPR_PRICE", RoundHalfAway(FPrice, 2)},
                                                        {"MDPREPPR_DT_BEG", FDtBeg},
                                                        {"MDPREPPR_DT_END", MedPrepDateOrNull(FDtEnd)}},
                       QStringLiteral("MDPREPPR_ID"));
}

void TMedPrepPrice::GetDeleteSql(QString& sql) {
  sql = QStringLiteral("DELETE FROM MEDPREPPRICE WHERE (MDPREPPR_ID = %1)").arg(FId);
}

bool TMedPrepPrice::DoLoad() {
  FLastError.clear();
  TIBQuery* q = OpenRead(QStringLiteral("SELECT MDPREP_ID, MDPREPPR_PRICE, MDPREPPR_DT_BEG, MDPREPPR_DT_END FROM MEDPREPPRICE "
                                        "WHERE (MDPREPPR_ID = %1)")
                             .arg(FId));
  if (!q) return false;
  // A missing row is no failure: the fields keep their earlier values and the result is still
  // true. False means that the query did not open.
  if (!q->IsEmpty()) {
    FOwnerId = q->FieldByName(QStringLiteral("MDPREP_ID"))->AsInteger();
    FPrice = q->FieldByName(QStringLiteral("MDPREPPR_PRICE"))->AsFloat();
    FDtBeg = q->FieldByName(QStringLiteral("MDPREPPR_DT_BEG"))->AsDate();
    // Taken as a variant, unlike the begin date, so that an open end stays Null.
    FDtEnd = q->FieldByName(QStringLiteral("MDPREPPR_DT_END"))->Value();
  }
  q->Close();
  return true;
}

TMedPrep::TMedPrep(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) {
  // The kinds registered here have to be known to GetDependentSql, which leaves the texts empty
  // for others.
  AddDependent(odMedPrepPrice);
  AddDependent(odMedPrepSch);
}

void TMedPrep::GetDependentSql(TObjDependent kind, QString& sql, QString& caption) {
  sql.clear();
  caption.clear();
  const char* table = kind == odMedPrepPrice ? "MEDPREPPRICE" : kind == odMedPrepSch ? "MEDPREPSCH" : nullptr;
  if (!table) return;
  // RDB$DATABASE holds exactly one row, so the query gives one row when a dependant exists and
  // none otherwise, however many there are.
  sql = QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT MDPREP_ID FROM %1 WHERE (MDPREP_ID = %2))")
            .arg(QLatin1String(table))
            .arg(FId);
  caption = kind == odMedPrepPrice ? QStringLiteral("Стоимость лекарственного препарата (MEDPREPPRICE)")
                                   : QStringLiteral("Схема применения лекарственного препарата (MEDPREPSCH)");
}

void TMedPrep::GetDeleteSql(QString& sql) { sql = QStringLiteral("DELETE FROM MEDPREP WHERE (MDPREP_ID = %1)").arg(FId); }
