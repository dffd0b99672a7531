/*
 * Supplies the checks, SQL and loading for one template group, while TObjModel drives the saving
 * and deleting. Save validates, then calls Post inside InOwnWrite and turns a duplicate into a
 * failure. The SQL methods read the current FId, FCode and FName, so these must be set beforehand.
 */
#include "UnEPMRTpGrp.h"

#include "DataSet.h"
#include "IBQuery.h"
#include "VarUtils.h"

TEPMRTpGrp::TEPMRTpGrp(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) {
  TEPMRTpGrp::Clear();
  // Templates name their group: a group in use stays.
  AddDependent(odEPMRTp);
}

void TEPMRTpGrp::Clear() {
  TObjModel::Clear();
  // -1 stands for "no code", so Validate refuses it as a real code too.
  FCode = -1;
  FName.clear();
}

bool TEPMRTpGrp::Validate() {
  FLastError.clear();
  if (FCode == -1) FLastError = QStringLiteral("Не указано значение поля '%1'").arg(QStringLiteral("Код"));
  else if (FName.trimmed().isEmpty())
    FLastError = QStringLiteral("Не указано значение поля '%1'").arg(QStringLiteral("Наименование"));
  return FLastError.isEmpty();
}

int TEPMRTpGrp::GetNewId() { return GenNewId(QStringLiteral("GEN_EPMRTPGRP_ID")); }

void TEPMRTpGrp::GetFindSql(QString& sql) {
  FSqlParams = {{"EPMRTPGRP_CD", int(FCode)}};
  sql = QStringLiteral("SELECT EPMRTPGRP_ID FROM EPMRTPGRP WHERE (EPMRTPGRP_CD = :EPMRTPGRP_CD)");
}

void TEPMRTpGrp::GetDuplicateSql(QString& sql) {
  // The group's own id is left out, so saving group 5 with its unchanged code 3 does not count as
  // a duplicate.
  FSqlParams = {{"EPMRTPGRP_CD", int(FCode)}, {"EPMRTPGRP_ID", FId}};
  sql = QStringLiteral("SELECT EPMRTPGRP_ID FROM EPMRTPGRP WHERE (EPMRTPGRP_CD = :EPMRTPGRP_CD) AND "
                       "(EPMRTPGRP_ID <> :EPMRTPGRP_ID)");
}

void TEPMRTpGrp::GetInsertSql(QString& sql) {
  // Names are cut to cNameLen without a message: of 70 characters the last 6 are lost. The update
  // does the same.
  sql = ParamInsertSql("EPMRTPGRP",
                       {{"EPMRTPGRP_ID", FId}, {"EPMRTPGRP_CD", int(FCode)}, {"EPMRTPGRP_NAME", FName.left(cNameLen)}});
}

void TEPMRTpGrp::GetUpdateSql(QString& sql) {
  sql = ParamUpdateSql("EPMRTPGRP",
                       {{"EPMRTPGRP_ID", FId}, {"EPMRTPGRP_CD", int(FCode)}, {"EPMRTPGRP_NAME", FName.left(cNameLen)}},
                       "EPMRTPGRP_ID");
}

void TEPMRTpGrp::GetDeleteSql(QString& sql) { sql = QStringLiteral("DELETE FROM EPMRTPGRP WHERE EPMRTPGRP_ID = %1").arg(FId); }

void TEPMRTpGrp::GetDependentSql(TObjDependent kind, QString& sql, QString& caption) {
  sql.clear();
  caption.clear();
  // Each kind registered with AddDependent needs a branch here; other kinds get empty strings.
  if (kind != odEPMRTp) return;
  // One row is enough to prove that the group is in use.
  sql = QStringLiteral("SELECT FIRST 1 EPMRTP_ID FROM EPMRTP WHERE EPMRTPGRP_ID = %1").arg(FId);
  caption = QStringLiteral("Шаблон ЭПМЗ");
}

bool TEPMRTpGrp::DoLoad() {
  FLastError.clear();
  if (!CheckDtMdObj()) return false;
  TIBQuery* q =
      OpenRead(QStringLiteral("SELECT EPMRTPGRP_CD, EPMRTPGRP_NAME FROM EPMRTPGRP WHERE EPMRTPGRP_ID = %1").arg(FId));
  if (!q) return false;
  // When no row matches, the fields keep their values and the result is still true; false means
  // that the read could not be made.
  if (!q->IsEmpty()) {
    FCode = short(VarToIntDef(q->FieldValue("EPMRTPGRP_CD"), -1));
    FName = VarToStr(q->FieldValue("EPMRTPGRP_NAME"));
    SetLoadedId(FId);
  }
  q->Close();
  return true;
}

bool TEPMRTpGrp::Save() {
  if (!Validate()) return false;
  return InOwnWrite([this] {
    if (!Post(nullptr)) Fail(FLastError);
    // Post reports a duplicate through FDuplicate and not through its result, so both are tested.
    if (FDuplicate) Fail(QStringLiteral("Группа шаблонов с кодом %1 уже существует").arg(FCode));
  });
}
