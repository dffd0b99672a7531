/*
 * Fills the object's coefficients from the database for the group in Id(): one query text is run
 * first for the given service and, when that gives no row, for rows without a service. The values
 * are zeroed up front, so a search without a result leaves zeros and not the figures of an earlier
 * load.
 */
#include "UnClinStatGrpCoeff.h"

#include "AppHandlers.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"

namespace {
// %1 takes the service condition. A NULL CSGCF_DT_END counts as still valid, and FIRST 1 over the
// descending start date picks the latest of overlapping periods.
const QString cCoeffSql = QStringLiteral(
    "SELECT FIRST 1 CSGCF_VER_KSG, CSGCF_KSG_PG, CSGCF_KOEF_Z, CSGCF_BZTSZ, CSGCF_KOEF_UP, CSGCF_KOEF_D, "
    "CSGCF_KOEF_U, CSGCF_SL_K FROM CLINSTATGRPCOEFF WHERE (CSG_ID = :CSG_ID) AND %1 AND "
    "(((CSGCF_DT_BEG <= :DT) AND (CSGCF_DT_END >= :DT)) OR ((CSGCF_DT_BEG <= :DT) AND (CSGCF_DT_END IS NULL))) "
    "ORDER BY CSGCF_DT_BEG DESC");
}  // namespace

void TClinStatGrpCoeff::ZeroValues() {
  CSGCF_VER_KSG = CSGCF_KSG_PG = CSGCF_SL_K = 0;
  CSGCF_KOEF_Z = CSGCF_BZTSZ = CSGCF_KOEF_UP = CSGCF_KOEF_D = CSGCF_KOEF_U = 0;
}

void TClinStatGrpCoeff::Clear() {
  TObjModel::Clear();
  ZeroValues();
  FLastError.clear();
}

bool TClinStatGrpCoeff::LoadCoeff(int uslId, const QDate& date) {
  ZeroValues();
  FLastError.clear();
  try {
    for (const bool byUsl : {true, false}) {
      TSqlParams params = {{QStringLiteral("CSG_ID"), Id()}, {QStringLiteral("DT"), date}};
      // Bound only in the pass whose text has :USL_ID.
      if (byUsl) params.push_back({QStringLiteral("USL_ID"), uslId});
      TIBSQL* q = DtMdObj()->RunShared(
          cCoeffSql.arg(byUsl ? QStringLiteral("(USL_ID = :USL_ID)") : QStringLiteral("(USL_ID IS NULL)")), params,
          false);
      const bool found = !q->Eof();
      if (found) {
        CSGCF_VER_KSG = qint16(q->Fields(0).AsInteger());
        CSGCF_KSG_PG = qint16(q->Fields(1).AsInteger());
        CSGCF_KOEF_Z = q->Fields(2).AsDouble();
        CSGCF_BZTSZ = q->Fields(3).AsDouble();
        CSGCF_KOEF_UP = q->Fields(4).AsDouble();
        CSGCF_KOEF_D = q->Fields(5).AsDouble();
        CSGCF_KOEF_U = q->Fields(6).AsDouble();
        CSGCF_SL_K = qint16(q->Fields(7).AsInteger());
      }
      q->Close();
      if (found) break;
    }
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}
