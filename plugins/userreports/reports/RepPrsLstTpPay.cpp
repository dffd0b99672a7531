#include "RepPrsLstTpPay.h"

#include "ClientDataSet.h"
#include "DMBrindleRows.h"
#include "DMQry.h"
#include "DTools2Sql.h"
#include "IBQuery.h"
#include "Indic.h"
#include "VarUtils.h"

namespace {
// One source of the list: its table and joins, period column, quantity and
// payment-type column.
struct TTpPaySrc {
  const char* From;
  const char* PeriodCol;
  const char* Extra;
  const char* Qty;
  const char* Tpp;
  const char* HistDt;
};
const TTpPaySrc tpPaySources[] = {
    {"FROM VISITMED VisMd INNER JOIN VISITUSL VisUsl ON (VisUsl.VISMD_CD = VisMd.VISMD_CD) INNER JOIN PERSON Prs ON "
     "(Prs.PRS_CD = VisMd.PRS_CD) INNER JOIN USL U ON (U.USL_CD = VisUsl.USL_CD)",
     "VisMd.VIS_DT", " AND (VisUsl.PRSSL_ID IS NULL)", "SUM(VisUsl.VISUSL_QTY)", "VisUsl.TPP_CD", "VisMd.VIS_DT"},
    {"FROM PERSCURS PrsCs INNER JOIN PERSON Prs ON (Prs.PRS_CD = PrsCs.PRS_CD) INNER JOIN USL U ON (U.USL_CD = "
     "PrsCs.USL_ID)",
     "PrsCs.PRSCS_DT_END", "", "COUNT(PrsCs.PRSCS_CD)", "PrsCs.TPP_CD", "PrsCs.PRSCS_DT_BEG"},
    {"FROM PERSSLUCH PrsSl INNER JOIN PERSON Prs ON (Prs.PRS_CD = PrsSl.PRS_CD) INNER JOIN USL U ON (U.USL_CD = "
     "PrsSl.USL_CD)",
     "PrsSl.PRSSL_DT_END", "", "COUNT(PrsSl.PRSSL_ID)", "PrsSl.TPP_CD", "PrsSl.PRSSL_DT_BEG"},
};
}  // namespace

TRepPrsLstTpPay::TRepPrsLstTpPay(const QString& repFileName, TDtMdObj* dtMdObj, const QDate& dtBeg, const QDate& dtEnd,
                                 bool isPrmTpPayChecked, const QString& tppIdSet)
    : TRepBase(repFileName, dtMdObj), DtBeg(dtBeg), DtEnd(dtEnd), IsPrmTpPayChecked(isPrmTpPayChecked),
      TppIdSet(tppIdSet) {}

void TRepPrsLstTpPay::GetRepTitle(QString& title) {
  title = QStringLiteral("Список пациентов по виду оплаты за период: %1").arg(BrindlePeriod(DtBeg, DtEnd));
}

void TRepPrsLstTpPay::GetRepPrmDescr(QString& descr) {
  QString list;
  if (!IsPrmTpPayChecked) list = QStringLiteral("Не задано");
  else if (TppIdSet.trimmed() == u"-1") list = QStringLiteral("Все");
  else {
    BrindleEach(DtMdQry->IBqryRead2(),
                QStringLiteral("SELECT TPP_CD, TPP_NAME FROM TYPEPAY WHERE TPP_CD IN (%1) ORDER BY TPP_CD")
                    .arg(CsvToIdList(TppIdSet)),
                nullptr, [&](TIBQuery* r) {
                  list += QStringLiteral("%1 %2; ").arg(BrindleText(r, "TPP_CD"), BrindleText(r, "TPP_NAME"));
                });
    list.chop(2);
  }
  descr = QStringLiteral("Вид оплаты: %1").arg(list);
}

TDataSet* TRepPrsLstTpPay::BuildDataSet() {
  TIBQuery* q = DtMdQry->IBqryRead1();
  try {
    StartIndic(4);
    BrindleDefine(*clDSSel,
                  {{"PRS_CD", ftInteger, 0}, {"PRS_SURNAME", ftString, 40}, {"PRS_NAME", ftString, 40},
                   {"PRS_PATRONYMIC", ftString, 40}, {"PRS_SEX", ftString, 1}, {"PRS_DT_BITH", ftDateTime, 0},
                   {"ADDR_ID_PLC", ftInteger, 0}, {"STRT_ID_PLC", ftInteger, 0}, {"PRS_ADDR_PLC", ftString, 240},
                   {"PRS_HS_NMB_PLC", ftSmallint, 0}, {"PRS_HS_LIT_PLC", ftString, 1},
                   {"PRS_CRPS_NMB_PLC", ftSmallint, 0}, {"PRS_CRPS_LIT_PLC", ftString, 1},
                   {"PRS_STRN_NMB_PLC", ftSmallint, 0}, {"PRS_STRN_LIT_PLC", ftString, 1},
                   {"PRS_KV_PLC", ftString, 8}, {"USL_CD_JOIN", ftString, 32}, {"USL_NAME_JOIN", ftString, 320},
                   {"SIZE_NAME_SH", ftString, 16}, {"TPP_CD", ftSmallint, 0}, {"TPP_NAME", ftString, 128},
                   {"PRS_ADDR_DESCR_PLC", ftString, 240}, {"QTY", ftBCD, 2}},
                  QString());
    frmIndic->StepIt();
    for (const TTpPaySrc& src : tpPaySources) {
      const QString tpp = RepIdListCond(QStringLiteral(" AND (%1 + 0 IN (%2))").arg(QLatin1String(src.Tpp)),
                                        IsPrmTpPayChecked, TppIdSet);
      const QString groupCols =
          QStringLiteral("Prs.PRS_CD, U.USL_CD_JOIN, %1, U.USL_NAME_JOIN, SzQt.SIZE_NAME_SH, Tpp.TPP_NAME, "
                         "H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH, %2")
              .arg(QLatin1String(src.Tpp), BrindleAddrCols("_PLC"));
      SqlText = QStringLiteral("SELECT %1, %2 AS QTY %3 LEFT OUTER JOIN SIZEQTTY SzQt ON (SzQt.SIZE_ID = U.SIZE_ID_MAIN) "
                               "LEFT OUTER JOIN TYPEPAY Tpp ON (Tpp.TPP_CD = %4) LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, "
                               "%5) H ON (1 = 1) WHERE %6%7%8 GROUP BY %1")
                    .arg(groupCols, QLatin1String(src.Qty), QLatin1String(src.From), QLatin1String(src.Tpp),
                         QLatin1String(src.HistDt), RepPeriodCond(QLatin1String(src.PeriodCol), DtBeg, DtEnd),
                         QLatin1String(src.Extra), tpp);
      BrindleEach(q, SqlText, nullptr, [&](TIBQuery* r) {
        clDSSel->Append();
        BrindleCopy(*clDSSel, r, {"PRS_CD", "PRS_SURNAME", "PRS_NAME", "PRS_PATRONYMIC", "PRS_SEX", "PRS_DT_BITH",
                                  "USL_CD_JOIN", "USL_NAME_JOIN", "SIZE_NAME_SH", "TPP_CD", "TPP_NAME", "QTY"});
        BrindleSet(*clDSSel, "PRS_ADDR_DESCR_PLC", BrindleAddrText(r, "_PLC").left(240));
        clDSSel->Post();
      });
      frmIndic->StepIt();
    }
    clDSSel->SetIndexFieldNames(QStringLiteral("TPP_CD;USL_CD_JOIN;PRS_SURNAME;PRS_NAME"));
    clDSSel->First();
    return clDSSel.get();
  } catch (const std::exception& e) {
    BuildFailed(e, false);
    return nullptr;
  }
}
