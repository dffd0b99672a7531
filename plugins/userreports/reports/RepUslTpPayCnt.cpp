/*
 * Builds one SELECT per source from a shared template, runs the three in a fixed order and gathers
 * the grouped results in clDSSel. The table uslTpPaySources supplies the parts that differ between
 * sources, SourceSql adds the filters that are switched on, and BindSource then has to fill
 * exactly the parameters SourceSql wrote. Cases run last because their quantities are added to
 * rows the earlier sources have already left in clDSSel. The title and the filter description are
 * made from the same constructor values, without touching the database.
 */
#include "RepUslTpPayCnt.h"

#include "AppProcObj.h"
#include "ClientDataSet.h"
#include "DMBrindleRows.h"
#include "DMLookup.h"
#include "DMQry.h"
#include "IBQuery.h"
#include "Indic.h"
#include "VarUtils.h"

namespace {
// The columns that name a source: its table and joins, period column,
// payment and service columns, age date and the policy date.
struct TUslTpPaySrc {
  // Period and Dt can differ: a course from 28 January to 5 February is counted in February by its
  // end date, while age and policy are taken as of 28 January.
  const char* X;          // alias of the source row
  const char* From;
  const char* Period;
  const char* Tpp;        // payment-type filter column
  const char* Usl;        // service filter column
  const char* Dt;         // the source's date (age, name record, policy)
};
// The position in this array is the src number that SourceSql and BuildDataSet compare with 0, 1
// and 2, so the order must not change. Each From has to define the aliases Prs, U, Tpp and Plc,
// since the shared part of the statement refers to them. The policy procedure is joined ON (1 = 1)
// as an outer join, which keeps a source row when the procedure returns nothing.
const TUslTpPaySrc uslTpPaySources[3] = {
    {"VisMd",
     "FROM VISITMED VisMd LEFT OUTER JOIN VISITUSL VisUsl ON (VisUsl.VISMD_CD = VisMd.VISMD_CD) INNER JOIN PERSON Prs ON "
     "(Prs.PRS_CD = VisMd.PRS_CD) LEFT OUTER JOIN USL U ON (U.USL_CD = VisUsl.USL_CD) LEFT OUTER JOIN TYPEPAY Tpp ON "
     "(Tpp.TPP_CD = VisUsl.TPP_CD) LEFT OUTER JOIN GET_PRS_POLICY_ONE(VisMd.PRS_CD, VisUsl.TPP_CD, VisMd.VIS_DT) Plc ON "
     "(1 = 1)",
     "VisMd.VIS_DT", "VisUsl.TPP_CD", "VisUsl.USL_CD", "VisMd.VIS_DT"},
    {"PrsCs",
     "FROM PERSCURS PrsCs INNER JOIN PERSON Prs ON (Prs.PRS_CD = PrsCs.PRS_CD) LEFT OUTER JOIN USL U ON (U.USL_CD = "
     "PrsCs.USL_ID) LEFT OUTER JOIN TYPEPAY Tpp ON (Tpp.TPP_CD = PrsCs.TPP_CD) LEFT OUTER JOIN GET_PRS_POLICY_ONE("
     "PrsCs.PRS_CD, PrsCs.TPP_CD, PrsCs.PRSCS_DT_BEG) Plc ON (1 = 1)",
     "PrsCs.PRSCS_DT_END", "PrsCs.TPP_CD", "PrsCs.USL_ID", "PrsCs.PRSCS_DT_BEG"},
    {"PrsSl",
     "FROM PERSSLUCH PrsSl INNER JOIN VISITUSL VisUsl ON (VisUsl.PRSSL_ID = PrsSl.PRSSL_ID) INNER JOIN PERSON Prs ON "
     "(Prs.PRS_CD = PrsSl.PRS_CD) LEFT OUTER JOIN USL U ON (U.USL_CD = PrsSl.USL_CD) LEFT OUTER JOIN TYPEPAY Tpp ON "
     "(Tpp.TPP_CD = VisUsl.TPP_CD) LEFT OUTER JOIN GET_PRS_POLICY_ONE(PrsSl.PRS_CD, PrsSl.TPP_CD, PrsSl.PRSSL_DT_BEG) Plc "
     "ON (1 = 1)",
     "PrsSl.PRSSL_DT_END", "PrsSl.TPP_CD", "PrsSl.USL_CD", "PrsSl.PRSSL_DT_BEG"},
};
}  // namespace

// DtCalcAge takes effect only when both IsPrsAgeChecked and IsPrmDtCalcAge are set; with the age
// filter alone, the age is taken at the date of each source row.
TRepUslTpPayCnt::TRepUslTpPayCnt(const QString& repFileName, TDtMdObj* dtMdObj, const QDate& dtBeg, const QDate& dtEnd,
                                 bool isPrmTpPayChecked, const QString& tppIdSet, bool isPrmUslChecked,
                                 const QString& uslIdSet, bool isPrsAgeChecked, int prsAgeBeg, int prsAgeEnd,
                                 bool isPrmDtCalcAge, const QDate& dtCalcAge, bool isPrmPrsSexChecked,
                                 const QString& prsSex)
    : TRepBase(repFileName, dtMdObj), DtBeg(dtBeg), DtEnd(dtEnd), IsPrmTpPayChecked(isPrmTpPayChecked),
      TppIdSet(tppIdSet), IsPrmUslChecked(isPrmUslChecked), UslIdSet(uslIdSet), IsPrsAgeChecked(isPrsAgeChecked),
      PrsAgeBeg(prsAgeBeg), PrsAgeEnd(prsAgeEnd), IsPrmDtCalcAge(isPrmDtCalcAge), DtCalcAge(dtCalcAge),
      IsPrmPrsSexChecked(isPrmPrsSexChecked), PrsSex(prsSex) {}

void TRepUslTpPayCnt::GetRepTitle(QString& title) {
  title = QStringLiteral("Количество услуг по виду оплаты за период: %1").arg(BrindlePeriod(DtBeg, DtEnd));
}

void TRepUslTpPayCnt::GetRepPrmDescr(QString& descr) {
  QString age = QStringLiteral("Не задано");
  if (IsPrsAgeChecked)
    age = IsPrmDtCalcAge ? QStringLiteral("%1 - %2 на дату: %3").arg(PrsAgeBeg).arg(PrsAgeEnd).arg(DateToStr(DtCalcAge))
                         : QStringLiteral("%1 - %2").arg(PrsAgeBeg).arg(PrsAgeEnd);
  // All four texts go into one arg call, so a percent sign inside a filter description is not
  // taken for a further placeholder.
  descr = QStringLiteral("Вид оплаты: %1; Услуга: %2; Возраст: %3; Пол: %4")
              .arg(RepFilterDescr(*AppProcObj, 43, IsPrmTpPayChecked, TppIdSet),
                   RepFilterDescr(*AppProcObj, 46, IsPrmUslChecked, UslIdSet), age,
                   IsPrmPrsSexChecked ? PrsSex : QStringLiteral("Не задано"));
}

QString TRepUslTpPayCnt::SourceSql(int src) const {
  const TUslTpPaySrc& s = uslTpPaySources[src];
  const QString x = QLatin1String(s.X);
  QString cond = RepPeriodCond(QLatin1String(s.Period), DtBeg, DtEnd);
  // Services that belong to a case are left out here because source 2 counts them; without this
  // line they would be added twice. A visit with no service row also passes, as the outer join
  // leaves PRSSL_ID null.
  if (src == 0) cond += QStringLiteral(" AND (VisUsl.PRSSL_ID IS NULL)");
  // One service marked closed is enough to admit the case. The test uses its own alias, so the
  // sums still run over all services of the case and not just the closing one.
  if (src == 2)
    cond += QStringLiteral(" AND EXISTS (SELECT 1 FROM VISITUSL VisUslCl WHERE (VisUslCl.PRSSL_ID = PrsSl.PRSSL_ID) AND "
                           "(VisUslCl.PRSSL_CLOSED = 1))");
  // Adding 0 to the column keeps Firebird from using an index on it for this condition. Here arg
  // fills only %1; %2 stays in the template for the id list.
  cond += RepIdListCond(QStringLiteral(" AND (%1 + 0 IN(%2))").arg(QLatin1String(s.Tpp)), IsPrmTpPayChecked, TppIdSet);
  cond += RepIdListCond(QStringLiteral(" AND (%1 + 0 IN (%2))").arg(QLatin1String(s.Usl)), IsPrmUslChecked, UslIdSet);
  // BETWEEN includes both ends, so 18 and 18 selects patients aged exactly 18.
  if (IsPrsAgeChecked)
    cond += QStringLiteral(" AND (CALCVISAGE(Prs.PRS_DT_BITH, %1) BETWEEN %2 AND %3)")
                .arg(IsPrmDtCalcAge ? QStringLiteral(":AGE_DT") : QLatin1String(s.Dt))
                .arg(PrsAgeBeg)
                .arg(PrsAgeEnd);
  // Sex is compared with the history record that GET_PERSHIST gives for the source's date, not
  // with the PERSON row.
  if (IsPrmPrsSexChecked) cond += QStringLiteral(" AND (GetPrsHist.PRS_SEX = :PRS_SEX)");
  // This list serves as both the select list and the GROUP BY, so a column added here is grouped
  // automatically. Visits take the payment type from the service row, the other two sources from
  // their own row.
  const QString keys = QStringLiteral(
      "U.USLGRP_CD, UGrp.USLGRP_NAME, U.USL_CD_JOIN, U.USL_NAME_JOIN, %1.TPP_CD, Plc.RGNTP_CD, SzQt.SIZE_NAME_SH, "
      "Tpp.TPP_NAME")
                           .arg(src == 0 ? QStringLiteral("VisUsl") : x);
  // A case is joined once per service, so DISTINCT is needed: a case with three services gives
  // three joined rows but adds 1 to PRSSL_CNT.
  const QString sums = src == 0   ? QStringLiteral("CAST(SUM(VisUsl.VISUSL_CNT * VisUsl.VISUSL_QTY) AS NUMERIC(18, 2)) AS QTY")
                       : src == 1 ? QStringLiteral("COUNT(DISTINCT PrsCs.PRSCS_CD) AS PRSCS_CNT, "
                                                   "CAST(SUM(PrsCs.PRSCS_DAY_CNT) AS INTEGER) AS PRSCS_DAY_CNT")
                                  : QStringLiteral("CAST(SUM(VisUsl.VISUSL_CNT * VisUsl.VISUSL_QTY) AS NUMERIC(18, 2)) AS "
                                                   "QTY, COUNT(DISTINCT PrsSl.PRSSL_ID) AS PRSSL_CNT");
  return QStringLiteral("SELECT %1, %2 %3 LEFT OUTER JOIN USLGRP UGrp ON (UGrp.USLGRP_CD = U.USLGRP_CD) LEFT OUTER JOIN "
                        "SIZEQTTY SzQt ON (SzQt.SIZE_ID = U.SIZE_ID_MAIN) LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, %4) "
                        "GetPrsHist ON (1 = 1) WHERE %5 GROUP BY %1")
      .arg(keys, sums, QLatin1String(s.From), QLatin1String(s.Dt), cond);
}

// The conditions must mirror those in SourceSql: AGE_DT is in the text only when both age flags
// are set, PRS_SEX only with the sex filter.
void TRepUslTpPayCnt::BindSource(TIBQuery* q) const {
  if (IsPrsAgeChecked && IsPrmDtCalcAge) q->ParamByName(QStringLiteral("AGE_DT")).SetAsVariant(DtCalcAge);
  if (IsPrmPrsSexChecked) q->ParamByName(QStringLiteral("PRS_SEX")).SetAsVariant(PrsSex);
}

TDataSet* TRepUslTpPayCnt::BuildDataSet() {
  TIBQuery* q = DtMdQry->IBqryRead1();
  try {
    StartIndic(3);
    BrindleDefine(*clDSSel,
                  {{"USLGRP_ID", ftSmallint, 0}, {"USLGRP_NAME", ftString, 64}, {"SIZE_NAME_SH", ftString, 16},
                   {"USL_CD_JOIN", ftString, 32}, {"USL_NAME_JOIN", ftString, 320}, {"TPP_ID", ftSmallint, 0},
                   {"TPP_NAME", ftString, 128}, {"RGNTP_ID", ftSmallint, 0}, {"RGNTP_NAME", ftString, 32},
                   {"VISUSL_QTTY_CNT", ftBCD, 2}, {"PRSSL_CNT", ftInteger, 0}, {"PRSCS_CNT", ftInteger, 0},
                   {"PRSCS_DAY_CNT", ftInteger, 0}},
                  QString());
    // All statements are built before the first one runs, so a malformed id list stops the report
    // before any source is read.
    const QString sql[3] = {SourceSql(0), SourceSql(1), SourceSql(2)};
    // Fills the columns common to all sources and leaves the new row unposted, so that the caller
    // can add the source's own figures and then call Post.
    const auto append = [&](TIBQuery* r) {
      clDSSel->Append();
      BrindleSet(*clDSSel, "USLGRP_ID", r->FieldValue(QStringLiteral("USLGRP_CD")));
      BrindleCopy(*clDSSel, r, {"USLGRP_NAME", "SIZE_NAME_SH", "USL_CD_JOIN", "USL_NAME_JOIN", "TPP_NAME"});
      BrindleSet(*clDSSel, "TPP_ID", r->FieldValue(QStringLiteral("TPP_CD")));
      const QVariant rgnTp = r->FieldValue(QStringLiteral("RGNTP_CD"));
      BrindleSet(*clDSSel, "RGNTP_ID", rgnTp);
      QString name;
      // A row without a region type, or one whose name is not found, still gets a visible text,
      // "Не указано" (not specified).
      if (!VarIsClear(rgnTp) && gDtMdLookup) gDtMdLookup->GetRgnTpName(rgnTp, name);
      BrindleSet(*clDSSel, "RGNTP_NAME", name.isEmpty() ? QStringLiteral("Не указано") : name);
    };
    for (int src = 0; src < 3; ++src) {
      // SqlText keeps the statement of the source being read, so after an exception it still shows
      // which one was running.
      SqlText = sql[src];
      BrindleEach(q, SqlText, [&](TIBQuery* x) { BindSource(x); }, [&](TIBQuery* r) {
        // The search covers every row appended so far. The matching columns are service code,
        // payment type and region type; service group and unit name are not compared.
        if (src == 2 && clDSSel->Locate(QStringLiteral("USL_CD_JOIN;TPP_ID;RGNTP_ID"),
                                        QVariantList{r->FieldValue(QStringLiteral("USL_CD_JOIN")),
                                                     r->FieldValue(QStringLiteral("TPP_CD")),
                                                     r->FieldValue(QStringLiteral("RGNTP_CD"))})) {
          // A closed case adds to the row of its service.
          clDSSel->Edit();
          // The quantities are added as 64-bit integers rather than floating point numbers, so
          // repeated merging does not build up binary rounding errors.
          const qint64 qty = BrindleCents(clDSSel->FieldValue(QStringLiteral("VISUSL_QTTY_CNT"))) +
                             BrindleCents(r->FieldValue(QStringLiteral("QTY")));
          BrindleSet(*clDSSel, "VISUSL_QTTY_CNT", BrindleMoney(qty));
          // A visit row has no PRSSL_CNT yet, and the empty value counts as 0: merging a result of
          // 2 cases gives 0 + 2 = 2, and a later merge of 1 gives 3.
          BrindleSet(*clDSSel, "PRSSL_CNT",
                     VarToIntDef(clDSSel->FieldValue(QStringLiteral("PRSSL_CNT")), 0) +
                         VarToIntDef(r->FieldValue(QStringLiteral("PRSSL_CNT")), 0));
          clDSSel->Post();
          return;
        }
        append(r);
        // Courses have no quantity, only their number and days; VISUSL_QTTY_CNT stays unset in
        // their rows.
        if (src == 1) {
          BrindleCopy(*clDSSel, r, {"PRSCS_CNT", "PRSCS_DAY_CNT"});
        } else {
          BrindleSet(*clDSSel, "VISUSL_QTTY_CNT", r->FieldValue(QStringLiteral("QTY")));
          if (src == 2) BrindleCopy(*clDSSel, r, {"PRSSL_CNT"});
        }
        clDSSel->Post();
      });
      frmIndic->StepIt();
    }
    clDSSel->SetIndexFieldNames(QStringLiteral("USLGRP_ID;SIZE_NAME_SH;RGNTP_ID;TPP_ID;"));
    clDSSel->First();
    // The table remains owned by the report object; the caller gets a plain pointer and must not
    // delete it. A null result means the build failed.
    return clDSSel.get();
  } catch (const std::exception& e) {
    BuildFailed(e, false);
    return nullptr;
  }
}
