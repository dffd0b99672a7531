// The fillers of the report-parameter dialogs.
#include "AppProcObj.h"

#include "AppProcObjFill.h"
#include "AppType.h"
#include "AppHandlers.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"

using TSpec = TAppProcObj::TFillSpec;
using namespace AppProcFill;

namespace {
const QString cAll = QStringLiteral("Все");

TSpec WithAll(TSpec spec) {
  spec.LeadText = cAll;
  return spec;
}
}  // namespace

bool TAppProcObj::FillCtgAgeLst(bool withAll, TStringList& list) {
  return FillFromSql(QStringLiteral("SELECT CTGAGE_CD, CTGAGE_NAME FROM CATEGAGE ORDER BY CTGAGE_CD"),
                     WithAll(TSpec::Of(TSpec::kCdVar, "CTGAGE_CD", {"CTGAGE_CD", "CTGAGE_NAME"}, false)), withAll,
                     list);
}

bool TAppProcObj::FillRegChronLst(TDataSet* regChron, bool withAll, QString& errMsg, TStringList& list, int mode) {
  errMsg.clear();
  if (!regChron) {
    errMsg = QStringLiteral("НД не задан!");
    return false;
  }
  try {
    list.Clear();
    if (withAll) list.AddObject(cAll, new TCdVar(-1));
    for (regChron->First(); !regChron->Eof(); regChron->Next()) {
      if (VarToIntDef(regChron->FieldByName("RGCHRN_MODE")->Value(), -1) != mode) continue;
      list.AddObject(QStringLiteral("%1, %2").arg(FieldText(*regChron, "RGCHRN_CD"), FieldText(*regChron, "RGCHRN_NAME")),
                     new TCdVar(regChron->FieldByName("RGCHRN_ID")->AsInteger()));
    }
    return true;
  } catch (const std::exception& e) {
    errMsg = ExceptionMessage(e);
    return false;
  }
}

bool TAppProcObj::FillOssidHdItmLst(int lpuId, int ossidHdId, TStringList& list) {
  TSpec spec = TSpec::Of(TSpec::kCdVar, "OSSIDHDITM_ID", {}, false);
  spec.Text = [](TDataSet& ds) {
    return QStringLiteral("%1, %2 - %3, %4")
        .arg(FieldText(ds, "OSSIDHDITM_ID"), FieldText(ds, "OSSIDHDITM_DT_BEG"), FieldText(ds, "OSSIDHDITM_DT_END"),
             FieldText(ds, "TPP_NAME"));
  };
  return FillFromSql(
      [] {
        return QStringLiteral(
            "SELECT I.OSSIDHDITM_ID, I.OSSIDHDITM_DT_BEG, I.OSSIDHDITM_DT_END, T.TPP_NAME FROM OSSIDHDITM I "
            "LEFT OUTER JOIN TYPEPAY T ON (T.TPP_CD = I.TPP_CD) WHERE (I.LPU_ID = :LPU_ID) AND "
            "(I.OSSIDHD_ID = :OSSIDHD_ID) ORDER BY I.OSSIDHDITM_ID");
      },
      [lpuId, ossidHdId](TIBQuery& q) {
        q.ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(lpuId);
        q.ParamByName(QStringLiteral("OSSIDHD_ID")).SetAsInteger(ossidHdId);
      },
      spec, false, list);
}

bool TAppProcObj::FillAccUslLst(const QString& accIdSet, TStringList& list) {
  const TSpec spec = TSpec::Of(TSpec::kCdVar, "USL_CD", {"USL_CD_JOIN", "USL_NAME_JOIN"}, false);
  return FillFromSql(
      [&accIdSet] {
        // A checked integer list (EConvertError otherwise); none gives no rows.
        const QString ids = IdListOrEmpty(accIdSet);
        return QStringLiteral(
                   "SELECT DISTINCT U.USL_CD, U.USL_CD_JOIN, U.USL_NAME_JOIN FROM REESTR R JOIN USL U ON "
                   "(U.USL_CD = R.USL_ID_OSSID) WHERE %1 ORDER BY U.USL_CD_JOIN")
            .arg(ids.isEmpty() ? QStringLiteral("(1 = 0)") : QStringLiteral("(R.OSSIDACC_ID IN (%1))").arg(ids));
      },
      spec, false, list);
}

bool TAppProcObj::FillLogChangeYearLst(TStringList& list) {
  TSpec spec = TSpec::Of(TSpec::kCdVar, "LGCH_YEAR", {}, false);
  spec.Text = [](TDataSet& ds) {
    return QStringLiteral("%1 (%2)").arg(FieldText(ds, "LGCH_YEAR"), FieldText(ds, "LGCH_CNT"));
  };
  return FillFromSql(QStringLiteral("SELECT EXTRACT(YEAR FROM LGCH_DT) AS LGCH_YEAR, COUNT(*) AS LGCH_CNT FROM "
                                    "LOGCHANGE WHERE (LGCH_DT IS NOT NULL) GROUP BY 1 ORDER BY 1"),
                     spec, false, list);
}
