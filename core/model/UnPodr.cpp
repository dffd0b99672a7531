/*
 * Reads one department row from PODR by its key, or works back from codes to the key. DoLoad fills
 * the fields for the current FId, while FindByCdJoin and the F033 searches put the key they find
 * into FId. Both F033 searches run through FindF033, which builds its conditions and its parameter
 * list side by side from the codes given. A search that ends without one department returns false
 * and leaves the reason in FLastError.
 */
#include "UnPodr.h"

#include "DataSet.h"
#include "IBQuery.h"
#include "UnLPU.h"
#include "UnModelSql.h"
#include "DMObj.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"

TPodr::TPodr(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) { TPodr::Clear(); }

void TPodr::Clear() {
  TObjModel::Clear();
  FPodrName.clear();
  FPodrNameJoin.clear();
  FLpuId = -1;
  FPodrCd.clear();
  FPodrCdJoin.clear();
}

// A key without a row is not a failure here: the result is true and the fields stay as they were.
bool TPodr::DoLoad() {
  FLastError.clear();
  if (!CheckDtMdObj()) return false;
  TIBQuery* q = OpenRead(
      QStringLiteral("SELECT PODR_CD, PODR_NAME, PODR_CD_JOIN, PODR_NAME_JOIN, LPU_ID FROM PODR WHERE PODR_ID = %1").arg(FId));
  if (!q) return false;
  if (!q->IsEmpty()) {
    FPodrCd = q->FieldByName("PODR_CD")->AsString();
    FPodrName = q->FieldByName("PODR_NAME")->AsString();
    FPodrCdJoin = q->FieldByName("PODR_CD_JOIN")->AsString();
    FPodrNameJoin = q->FieldByName("PODR_NAME_JOIN")->AsString();
    // NULL becomes -1, the value Clear gives, so a department without an institution reads the
    // same either way.
    FLpuId = q->FieldByName("LPU_ID")->IsNull() ? -1 : q->FieldByName("LPU_ID")->AsInteger();
  }
  q->Close();
  return true;
}

bool TPodr::FindByCdJoin() {
  FLastError.clear();
  if (!CheckDtMdObj()) return false;
  // Bound and cast as in TLPU::FindByCd.
  TIBQuery* q = OpenRead(QStringLiteral("SELECT PODR_ID, PODR_NAME_JOIN FROM PODR WHERE (LPU_ID = :LPU_ID) AND (PODR_CD_JOIN = CAST(:CD AS VARCHAR(240)))"),
                         {{QStringLiteral("LPU_ID"), FLpuId}, {QStringLiteral("CD"), FPodrCdJoin}});
  if (!q) return false;
  if (!q->IsEmpty()) {
    FId = q->FieldByName("PODR_ID")->AsInteger();
    FPodrNameJoin = q->FieldByName("PODR_NAME_JOIN")->AsString();
  }
  q->Close();
  // FId itself tells whether a row came back, so the search needs an object cleared beforehand.
  // Clear also resets LpuId and CdJoin, so they are set after it.
  if (FId != -1) return true;
  FLastError = NotFoundInBookText(QStringLiteral("Подразделение"));
  return false;
}

bool TPodr::FindByF033(const QString& cdF033, const QString& otdCd, qint16 prfMdId, const QVariant& prfBdId) {
  return FindF033(cdF033, otdCd, prfMdId, prfBdId, true);
}

bool TPodr::FindF033(const QString& cdF033, const QString& otdCd, qint16 prfMdId, const QVariant& prfBdId, bool profile) {
  FLastError.clear();
  if (!CheckDtMdObj()) return false;
  TSqlParams params;
  QStringList conds;
  // Adds one code test, and its parameter only when the test has a placeholder. For PODR_ID_F033
  // the value 12 gives "Podr.PODR_ID_F033 = :PODR_ID_F033" plus a parameter; blanks give "IS NULL"
  // and none. Trimming decides emptiness only: the value is bound as it came.
  const auto code = [&](const QString& col, const QString& value) {
    if (value.trimmed().isEmpty()) {
      conds << QStringLiteral("(Podr.%1 IS NULL)").arg(col);
    } else {
      conds << QStringLiteral("(Podr.%1 = :%1)").arg(col);
      params.emplace_back(col, value);
    }
  };
  code(QStringLiteral("PODR_ID_F033"), cdF033);
  // By codes alone an empty PODR does not narrow: a file of that format
  // (format 4 writes no PODR) names the department by LPU_1.
  if (profile || !otdCd.trimmed().isEmpty()) code(QStringLiteral("PODR_OTD_CD"), otdCd);
  if (profile) {
    conds << QStringLiteral("(PrfMd.PRFMD_ID = :PRFMD_ID)");
    params.emplace_back(QStringLiteral("PRFMD_ID"), int(prfMdId));
  }
  // Null, 0 and text that is no number all mean that the bed profile is not tested.
  const bool bed = !VarIsClear(prfBdId) && VarToIntDef(prfBdId, 0) != 0;
  if (bed) {
    conds << QStringLiteral("(PrfBd.PRFBD_ID = :PRFBD_ID)");
    params.emplace_back(QStringLiteral("PRFBD_ID"), int(VarToIntDef(prfBdId, 0)));
  }
  // Without the profile test a department is found by its codes alone, and
  // must be the only one they name.
  const QString sql = (profile ? QStringLiteral("SELECT Podr.PODR_ID FROM PODR Podr INNER JOIN PODRPRFMED PrfMd ON (PrfMd.PODR_ID = "
                                                "Podr.PODR_ID) LEFT OUTER JOIN PODRPRFBED PrfBd ON (PrfBd.PODR_ID = Podr.PODR_ID) WHERE ")
                               : QStringLiteral("SELECT DISTINCT Podr.PODR_ID, Podr.PODR_CD FROM PODR Podr LEFT OUTER JOIN PODRPRFBED "
                                                "PrfBd ON (PrfBd.PODR_ID = Podr.PODR_ID) WHERE ")) +
                      conds.join(QStringLiteral(" AND ")) + (profile ? QString() : QStringLiteral(" ORDER BY Podr.PODR_ID"));
  try {
    TIBSQL* q = FDtMdObj->RunShared(sql, params, !FQueryOnRead);
    const bool found = !q->Eof();
    // The key is taken from the first row before the loop below moves on; with the profile test
    // that row decides.
    if (found) FId = q->Fields(0).AsVariant().toInt();
    QStringList several;
    // The join repeats a department for each of its bed rows, and DISTINCT folds these into one,
    // so two entries here really are two departments.
    for (; !profile && !q->Eof(); q->Next()) several << q->Fields(1).AsString().trimmed();
    q->Close();
    if (!found)
      FLastError = QStringLiteral("Не найден код подразделения МО: '%1' (PODR = %2, PROFIL = %3, PROFIL_K = %4)")
                       .arg(cdF033, otdCd)
                       .arg(prfMdId)
                       .arg(bed ? VarToStr(prfBdId) : QString());
    // The key of the first row was already stored above, so it is withdrawn when the codes fit
    // more than one department.
    if (several.size() > 1) {
      FId = -1;
      FLastError = QStringLiteral("Подразделение МО не определено однозначно: '%1' (PODR = %2), подходят: %3")
                       .arg(cdF033, otdCd, several.join(QStringLiteral(", ")));
      return false;
    }
    return found;
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
}
