// The calculation of header items by the row-by-row forms of the tests.
#include "OssidCalcRef.h"

#include "DMObj.h"
#include "DMOssidIB.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "OssidCoursesRef.h"
#include "OssidHdItm.h"
#include "OssidKindRef.h"
#include "OssidPriceRef.h"
#include "OssidVisitsRef.h"

#include <QStringList>
#include <vector>

namespace {
void calcRefExec(TDtMdObj& obj, const QString& sql, const TSqlParams& params) {
  obj.RunShared(sql, params, true)->Close();
}
}  // namespace

QString OssidItemsChecksum(TDtMdObj& obj, const QString& itemIds) {
  QStringList cols;
  for (const QString& c : OssidRowColumns())
    if (!c.endsWith(QLatin1String("_UUID"))) cols << QStringLiteral("COALESCE(CAST(%1 AS VARCHAR(64)), '~')").arg(c);
  obj.IBTrWrite()->StartTransaction();
  TIBSQL* q = obj.RunShared(QStringLiteral("SELECT COUNT(*), SUM(MOD(HASH(%1), 1000000007)) FROM REESTR WHERE "
                                           "OSSIDHDITM_ID IN (%2)")
                                .arg(cols.join(QStringLiteral(" || '|' || ")), itemIds),
                            {}, true);
  const QString sum = QStringLiteral("%1 rows, checksum %2").arg(q->Fields(0).AsString(), q->Fields(1).AsString());
  q->Close();
  obj.IBTrWrite()->Commit();
  return sum;
}

bool CalcItemByRow(TDtMdObj& obj, TDtMdOssidIB& module, int id, QString& error) {
  TOssidHdItmParam item;
  if (!module.LoadOssidHdItmParam(id, item)) {
    error = module.LastError();
    return false;
  }
  const TSqlParams key = {{QStringLiteral("ID"), id}};
  QStringList errors;
  int counter = 0;
  obj.IBTrWrite()->StartTransaction();
  calcRefExec(obj, QStringLiteral("DELETE FROM REESTR WHERE OSSIDHDITM_ID = :ID"), key);
  calcRefExec(obj, QStringLiteral("EXECUTE PROCEDURE SET_NULL_OSSIDHDITM_ID(:ID)"), key);
  std::vector<int> sellers;
  TIBSQL* q = obj.RunShared(QStringLiteral("SELECT DISTINCT SELR_CD FROM USL WHERE SELR_CD IS NOT NULL ORDER BY 1"), {},
                            true);
  for (; !q->Eof(); q->Next()) sellers.push_back(q->Fields(0).AsInteger());
  q->Close();
  bool ok = true;
  for (int seller : sellers) {
    if (seller == 1) ok = ok && LoadVisitsByRow(module, &obj, item, errors, counter, error);
    else if (seller == 2 || seller == 5) ok = ok && LoadCoursesByRow(module, &obj, item, seller, errors, counter, error);
    else if (seller == 4) ok = ok && LoadPsyCoursesByRow(module, &obj, item, counter, errors, error);
    else if (seller == 3) {
      ok = ok && LoadCasesByRow(module, &obj, item, errors, counter, error);
      if (ok && !module.CorrCaseHeaders(id)) {
        error = module.LastError();
        ok = false;
      }
    }
  }
  if (ok) {
    calcRefExec(obj, QStringLiteral("UPDATE REESTR SET DT_BEG = CAST(VIS_DT AS DATE), DT_END = CAST(VIS_DT AS DATE) "
                                    "WHERE (OSSIDHDITM_ID = :ID) AND (SELR_CD = 1) AND (RGNTP_CD = 2)"),
                key);
    ok = SetPriceByRow(module, &obj, item, errors, error);
  }
  if (ok) {
    calcRefExec(obj, QStringLiteral("UPDATE REESTR SET OSSIDTP_CD = NULL WHERE OSSIDHDITM_ID = :ID"), key);
    ok = SetOssidTpByCritByRow(&obj, id, 1, error) && SetOssidTpByCritByRow(&obj, id, 2, error);
  }
  if (ok)
    obj.IBTrWrite()->Commit();
  else
    obj.IBTrWrite()->Rollback();
  return ok;
}
