/*
 * Supplies the SQL and the row loading through which TObjModel stores the dated application
 * schemes of a medicine. The fields start from the defaults of Clear, are written by the insert
 * and update builders, and are read back by DoLoad for the row of FId. The inherited FOwnerId
 * links a scheme to its medicine, and together with scheme code and begin date it forms the key of
 * the search.
 */
#include "UnMedPrepSch.h"

#include "DMObj.h"
#include "IBQuery.h"
#include "VarUtils.h"

namespace {
// Cuts a set value to its date and passes a cleared one on as Null, which stands for an open end.
QVariant MedPrepSchDateOrNull(const QVariant& v) { return VarIsClear(v) ? VarNull() : QVariant(v.toDate()); }
// Only a truly empty text turns into Null; one made of blanks is stored as it is.
QVariant MedPrepSchTextOrNull(const QString& v) { return v.isEmpty() ? VarNull() : QVariant(v); }
}  // namespace

// The qualified call names this class's own Clear, the one a constructor reaches anyway, as
// overrides of a derived class are not active yet.
TMedPrepSch::TMedPrepSch(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) { TMedPrepSch::Clear(); }

int TMedPrepSch::GetNewId() { return GenNewId(QStringLiteral("GEN_MDPREPSCH_ID")); }

// A new scheme begins today and has no end. The base part is cleared first, then the fields added
// here.
void TMedPrepSch::Clear() {
  TObjModel::Clear();
  FMdThrSchCd.clear();
  FCdExt.clear();
  FDtBeg = QDate::currentDate();
  FDtEnd = VarNull();
}

void TMedPrepSch::GetFindSql(QString& sql) {
  // The same scheme code may come again for a medicine under another begin date. The extended
  // identifier is not compared, so a row differing only in it counts as found.
  FSqlParams = {{"MDPREP_ID", FOwnerId}, {"CD", FMdThrSchCd}, {"DT_BEG", FDtBeg}};
  sql = QStringLiteral("SELECT MDPREPSCH_ID FROM MEDPREPSCH WHERE (MDPREP_ID = :MDPREP_ID) AND (MDTHRSCH_CD = :CD) AND "
                       "(MDPREPSCH_DT_BEG = :DT_BEG)");
}

void TMedPrepSch::GetInsertSql(QString& sql) {
  sql = ParamInsertSql(QStringLiteral("MEDPREPSCH"), {{"MDPREPSCH_ID", FId},
                                                      {"MDTHRSCH_CD", FMdThrSchCd},
                                                      {"MDPREP_ID", FOwnerId},
                                                      {"MDPREPSCH_CD_EXT", MedPrepSchTextOrNull(FCdExt)},
                                                      {"MDPREPSCH_DT_BEG", FDtBeg},
                                                      {"MDPREPSCH_DT_END", MedPrepSchDateOrNull(FDtEnd)}});
}

void TMedPrepSch::GetUpdateSql(QString& sql) {
  // All columns are written, not just changed ones, so the object should be loaded or fully set
  // before an update.
  sql = ParamUpdateSql(QStringLiteral("MEDPREPSCH"), {{"MDPREPSCH_ID", FId},
                                                      {"MDTHRSCH_CD", FMdThrSchCd},
                                                      {"MDPREP_ID", FOwnerId},
                                                      {"MDPREPSCH_CD_EXT", MedPrepSchTextOrNull(FCdExt)},
                                                      {"MDPREPSCH_DT_BEG", FDtBeg},
                                                      {"MDPREPSCH_DT_END", MedPrepSchDateOrNull(FDtEnd)}},
                       QStringLiteral("MDPREPSCH_ID"));
}

void TMedPrepSch::GetDeleteSql(QString& sql) { sql = QStringLiteral("DELETE FROM MEDPREPSCH WHERE (MDPREPSCH_ID = %1)").arg(FId); }

bool TMedPrepSch::DoLoad() {
  FLastError.clear();
  TIBQuery* q = OpenRead(QStringLiteral("SELECT MDPREP_ID, MDTHRSCH_CD, MDPREPSCH_CD_EXT, MDPREPSCH_DT_BEG, MDPREPSCH_DT_END FROM "
                                        "MEDPREPSCH WHERE (MDPREPSCH_ID = %1)")
                             .arg(FId));
  if (!q) return false;
  // Without a row the fields stay as they were and the result is true, so true alone does not
  // prove that the scheme exists.
  if (!q->IsEmpty()) {
    FOwnerId = q->FieldByName(QStringLiteral("MDPREP_ID"))->AsInteger();
    // Both codes lose their surrounding blanks on reading, so a loaded code can be shorter than
    // the stored text.
    FMdThrSchCd = q->FieldByName(QStringLiteral("MDTHRSCH_CD"))->AsString().trimmed();
    FCdExt = q->FieldByName(QStringLiteral("MDPREPSCH_CD_EXT"))->AsString().trimmed();
    FDtBeg = q->FieldByName(QStringLiteral("MDPREPSCH_DT_BEG"))->AsDate();
    FDtEnd = q->FieldByName(QStringLiteral("MDPREPSCH_DT_END"))->Value();
  }
  q->Close();
  return true;
}
