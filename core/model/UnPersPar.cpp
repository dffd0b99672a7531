/*
 * Stores and loads one link between a patient and a representative, identified by the two person
 * codes together. Validate rejects a link with a code still at -1, the find, update and delete
 * statements address the row by the pair, and DoLoad reads it back and records in FFound whether
 * it exists.
 */
#include "UnPersPar.h"

#include "DTools2Sql.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "VarUtils.h"

TPersPar::TPersPar(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) { TPersPar::Clear(); }

bool TPersPar::Validate() {
  FLastError.clear();
  // Tested in order, so only the first missing field is named: with patient 10 set and the other
  // two at -1, the message is about the representative.
  const char* missing = FPrsCd == -1      ? "Код пациента"
                        : FPrsCdPar == -1 ? "Код представителя"
                        : FFamRelId == -1 ? "Родственное отношение"
                                          : nullptr;
  if (!missing) return true;
  FLastError = QStringLiteral("Не указано значение поля '%1'").arg(QString::fromUtf8(missing));
  return false;
}

void TPersPar::Clear() {
  TObjModel::Clear();
  FPrsCd = -1;
  FPrsCdPar = -1;
  FFamRelId = -1;
  FPrsCsIdBith = VarNull();
}

void TPersPar::GetFindSql(QString& sql) {
  sql = QStringLiteral("SELECT PRS_CD FROM PERSPAR WHERE (PRS_CD = %1) AND (PRS_CD_PAR = %2)").arg(FPrsCd).arg(FPrsCdPar);
}

void TPersPar::GetInsertSql(QString& sql) {
  sql = QStringLiteral("INSERT INTO PERSPAR(PRS_CD, PRS_CD_PAR, FAMREL_ID, PRSCS_ID_BITH) VALUES (%1, %2, %3, %4)")
            .arg(FPrsCd)
            .arg(FPrsCdPar)
            .arg(FFamRelId)
            .arg(VarIsClear(FPrsCsIdBith) ? QStringLiteral("NULL") : QString::number(VarToIntDef(FPrsCsIdBith, -1)));
}

void TPersPar::GetUpdateSql(QString& sql) {
  sql = ParamUpdateSql(QStringLiteral("PERSPAR"),
                       {{QStringLiteral("PRS_CD"), FPrsCd},
                        {QStringLiteral("PRS_CD_PAR"), FPrsCdPar},
                        {QStringLiteral("FAMREL_ID"), FFamRelId},
                        {QStringLiteral("PRSCS_ID_BITH"), VarIsClear(FPrsCsIdBith) ? VarNull() : QVariant(VarToIntDef(FPrsCsIdBith, -1))}},
                       QStringLiteral("PRS_CD, PRS_CD_PAR"));
}

void TPersPar::GetDeleteSql(QString& sql) {
  sql = QStringLiteral("DELETE FROM PERSPAR WHERE (PRS_CD = %1) AND (PRS_CD_PAR = %2)").arg(FPrsCd).arg(FPrsCdPar);
}

bool TPersPar::DoLoad() {
  FLastError.clear();
  FFound = false;
  if (!CheckDtMdObj()) return false;
  TIBQuery* q = OpenRead(QStringLiteral("SELECT PRS_CD, PRS_CD_PAR, FAMREL_ID, PRSCS_ID_BITH FROM PERSPAR "
                                        "WHERE (PRS_CD = %1) AND (PRS_CD_PAR = %2)")
                             .arg(FPrsCd)
                             .arg(FPrsCdPar));
  if (!q) return false;
  // An absent pair is not an error: the method still returns true, so callers must look at FFound
  // to tell the cases apart.
  FFound = !q->IsEmpty();
  if (FFound) {
    FPrsCd = q->Field(0)->AsInteger();
    FPrsCdPar = q->Field(1)->AsInteger();
    // A null relation becomes -1, which Validate refuses; such a loaded link needs a relation
    // before it passes.
    FFamRelId = q->Field(2)->IsNull() ? -1 : q->Field(2)->AsInteger();
    FPrsCsIdBith = q->Field(3)->Value();
    // The id is the patient's code alone, so links of one patient to several representatives share
    // it and it cannot serve as a unique key.
    FId = FPrsCd;
  }
  q->Close();
  return true;
}
