// The checks of groups 3 (results and outcomes), 4 (visits on days off),
// 6 (outpatient care during a hospital course) and 7 (treatment courses).
#include "DMDataCheckIB.h"

#include "DMObj.h"
#include "DTools2Sql.h"
#include "IBDatabase.h"
#include "IBTransaction.h"
#include "DMQry.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <algorithm>

namespace {

QString csVisStr(TIBQuery* q, const char* f) { return q->FieldByName(QLatin1String(f))->AsString(); }
int csVisInt(TIBQuery* q, const char* f) { return q->FieldByName(QLatin1String(f))->AsInteger(); }
// A NULL date prints as an empty string, so the line of a course without an end still has its
// place for the date.
QString csVisDt(TIBQuery* q, const char* f) {
  TField* fld = q->FieldByName(QLatin1String(f));
  return fld->IsNull() ? QString() : DateToStr(fld->AsDate());
}
// Starts with AND, so it can only follow another condition. A NULL account kind is rejected too,
// because NULL IN (0, 1) is not true in SQL.
QString csVisAcct(const char* alias) { return QStringLiteral(" AND (%1.OSSIDACCTP_ID IN (0, 1))").arg(QLatin1String(alias)); }

// The staff chain of a record (alias rec) with its own aliases (suffix sfx):
// Mpi<sfx>, Dsp<sfx>, Dct<sfx> and, with spec, Msp<sfx>.
QString csVisChain(const char* join, const char* rec, const char* sfx, bool spec) {
  const QString j = QLatin1String(join), r = QLatin1String(rec), x = QLatin1String(sfx);
  // For example, join INNER, record Vm and an empty suffix give INNER JOIN MEDPERSSETITM Mpi ON
  // (Mpi.MDPRSSET_ID = Vm.MDPRSSET_ID) and so on to Dct. A staff set with several items multiplies
  // the rows of its record, one for each item. The suffix keeps the aliases apart when one
  // statement needs the chain twice.
  QString s = QStringLiteral(" %1 JOIN MEDPERSSETITM Mpi%3 ON (Mpi%3.MDPRSSET_ID = %2.MDPRSSET_ID) %1 JOIN DOCTSPEC "
                             "Dsp%3 ON (Dsp%3.DOCTSPC_ID = Mpi%3.DOCTSPC_ID) %1 JOIN DOCT Dct%3 ON (Dct%3.DOCT_ID = "
                             "Dsp%3.DOCT_ID)")
                  .arg(j, r, x);
  // The speciality table is needed only where its code is printed. Comparing specialities works
  // without it, on Dsp.MDSPC_ID.
  if (spec) s += QStringLiteral(" %1 JOIN MEDSPEC Msp%2 ON (Msp%2.MDSPC_ID = Dsp%2.MDSPC_ID)").arg(j, x);
  return s;
}

// Check 3.3: the outcome and the results that fit it.
const struct {
  // The header text of check 3.3 repeats this code and the result list as literal text, so a
  // change here has to be made there as well.
  int IshdZab;
  // Ready text for an SQL IN list, pasted into the statement and not bound as a parameter.
  const char* RsltObr;
} cCsVis3_3 = {306, "301, 305, 308, 314, 315"};

// Checks of group 7: the service groups of the hospital checks, the
// help form of 7.8/7.11.
const struct {
  // Pasted into an IN list as it stands, so it must remain a comma separated list of numbers.
  const char* UslGrps;  // 7.5 - 7.7
  int HlpFrm;           // 7.8, 7.11: with service group 1
} cCsVis7 = {"1, 2", 3};

// Check 7.10: the COVID diagnoses, the excluded accompanying ranges, the
// scheme excluded and the least age.
const struct {
  const char* Ds1;
  const char* Ds2;
  // The bounds are compared as text. A code such as O267 falls between O00 and O999999, and the
  // trailing nines let the longer codes that begin with O99 in as well.
  const char* OBeg;
  const char* OEnd;
  // Also a text range: Z348 and Z352 are inside, Z36 is already above Z359999.
  const char* ZBeg;
  const char* ZEnd;
  // Must be in upper case, because the statement compares it with UPPER of the scheme's code.
  const char* Scheme;
  int UslGrp;
  int AgeMin;
} cCsVis7_10 = {"U071", "U072", "O00", "O999999", "Z34", "Z359999", "STT5", 1, 18};

}  // namespace

// ---- group 3 -----------------------------------------------------------------

void TDtMdDataCheckIB::Check3_1(const QString&, QStringList& lines, const QDate&, const QDate&) {
  // The date parameters are unnamed; the period comes from DtPeriodCond. This holds for the visit
  // checks of this group, while the course checks compare the course's end with DtBegSql and
  // DtEndSql.
  THits hits{lines, QStringLiteral("*** Ошибка 3.1 *** (Неопределенное значение результата обращения/исхода "
                                   "заболевания для посещения)")};
  // Lists visits of the TppCdOms payment kind that lack the result, the outcome or both. The staff
  // chain is joined with INNER, so a visit without a matching staff record does not appear.
  // DISTINCT folds services that agree in code, visit time, patient, doctor and speciality into
  // one line. The arg calls fill the lowest free placeholder first, so their order must follow the
  // numbering.
  EachRow(QStringLiteral("SELECT DISTINCT Vu.USL_CD, Vm.VIS_DT, Vm.PRS_CD, Dct.DOCT_CD, Msp.MDSPC_CD_V021 FROM "
                         "VISITMED Vm INNER JOIN VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD)%1 WHERE %2 AND "
                         "(Vu.TPP_CD = %3) AND ((Vm.RSLTOBR_ID IS NULL) OR (Vm.ISHDZAB_ID IS NULL))%4%5")
              .arg(csVisChain("INNER", "Vm", "", true), DtPeriodCond(QStringLiteral("Vm.VIS_DT")))
              .arg(GlbVarGet(DtMdObj)->TppCdOms)
              .arg(csVisAcct("Vu"), DoctCond(QStringLiteral("Dct"), true)),
          [&](TIBQuery* q) {
            const int prsCd = csVisInt(q, "PRS_CD");
            const int nmb = hits.Next();
            lines << QStringLiteral("%1 Код: %2 ФИО: %3 Дата: %4 Врач: %5 Спец: %6 Усл: %7")
                         .arg(nmb)
                         .arg(prsCd)
                         .arg(PersFIO(prsCd), csVisDt(q, "VIS_DT"), csVisStr(q, "DOCT_CD"))
                         .arg(csVisInt(q, "MDSPC_CD_V021"))
                         .arg(csVisInt(q, "USL_CD"));
          });
}

// The counterpart of Check3_1 for courses of treatment. A course belongs to the period by its end
// date, so a course that is still open is not examined.
void TDtMdDataCheckIB::Check3_2(const QString&, QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Ошибка 3.2 *** (Неопределенное значение результата обращения/исхода "
                                   "заболевания для курса лечения)")};
  // USL is joined with LEFT OUTER since it only supplies the printed service code: a course whose
  // service is not found is still reported, with that place unfilled. The staff chain is INNER and
  // does restrict the rows.
  EachRow(QStringLiteral("SELECT DISTINCT Pc.USL_ID, Pc.PRSCS_CD, Pc.PRS_CD, Dct.DOCT_CD, Msp.MDSPC_CD_V021, "
                         "U.USL_CD_JOIN FROM PERSCURS Pc LEFT OUTER JOIN USL U ON (U.USL_CD = Pc.USL_ID)%1 WHERE "
                         "(Pc.PRSCS_DT_END BETWEEN %2 AND %3) AND (Pc.TPP_CD = %4) AND ((Pc.RSLTOBR_ID IS NULL) OR "
                         "(Pc.ISHDZAB_ID IS NULL))%5%6")
              .arg(csVisChain("INNER", "Pc", "", true), DtBegSql(), DtEndSql())
              .arg(GlbVarGet(DtMdObj)->TppCdOms)
              .arg(csVisAcct("Pc"), DoctCond(QStringLiteral("Dct"), true)),
          [&](TIBQuery* q) {
            const int prsCd = csVisInt(q, "PRS_CD");
            const int nmb = hits.Next();
            lines << QStringLiteral("%1 Код: %2 ФИО: %3 КурсЛечения: %4 Врач: %5 Спец: %6 Усл: %7")
                         .arg(nmb)
                         .arg(prsCd)
                         .arg(PersFIO(prsCd))
                         .arg(csVisInt(q, "PRSCS_CD"))
                         .arg(csVisStr(q, "DOCT_CD"))
                         .arg(csVisInt(q, "MDSPC_CD_V021"))
                         .arg(csVisStr(q, "USL_CD_JOIN"));
          });
}

// A visit with the outcome 306 is reported when its result is outside the fitting list. A visit
// with result 301 passes and one with 302 is listed. A NULL result is not listed here, because
// NULL NOT IN (...) is not true; Check3_1 covers that case.
void TDtMdDataCheckIB::Check3_3(const QString&, QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Ошибка 3.3 *** (Несоответствие между исходом заболевания и результатом "
                                   "обращения. Исход заболевания = 306, Результат обращения = 301, 305, 308, 314, 315)")};
  EachRow(QStringLiteral("SELECT DISTINCT Vm.VIS_DT, Vm.PRS_CD, Dct.DOCT_CD, Msp.MDSPC_CD_V021, Vm.ISHDZAB_ID, "
                         "Vm.RSLTOBR_ID FROM VISITMED Vm INNER JOIN VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD)%1 WHERE "
                         "%2 AND (Vu.TPP_CD = %3) AND (Vm.ISHDZAB_ID = %4) AND "
                         "(Vm.RSLTOBR_ID NOT IN (%5))%6%7")
              .arg(csVisChain("INNER", "Vm", "", true), DtPeriodCond(QStringLiteral("Vm.VIS_DT")))
              .arg(GlbVarGet(DtMdObj)->TppCdOms)
              .arg(cCsVis3_3.IshdZab)
              .arg(QLatin1String(cCsVis3_3.RsltObr), csVisAcct("Vu"), DoctCond(QStringLiteral("Dct"), true)),
          [&](TIBQuery* q) {
            const int prsCd = csVisInt(q, "PRS_CD");
            const int nmb = hits.Next();
            lines << QStringLiteral("%1 Код: %2 ФИО: %3 Дата: %4 Врач: %5 Спец: %6 Исход: %7 Результат: %8")
                         .arg(nmb)
                         .arg(prsCd)
                         .arg(PersFIO(prsCd), csVisDt(q, "VIS_DT"), csVisStr(q, "DOCT_CD"))
                         .arg(csVisInt(q, "MDSPC_CD_V021"))
                         .arg(csVisInt(q, "ISHDZAB_ID"))
                         .arg(csVisInt(q, "RSLTOBR_ID"));
          });
}

// ---- group 4 -----------------------------------------------------------------

void TDtMdDataCheckIB::Check4_1(const QString&, QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Предупреждение 4.1 *** (Посещение в выходной день для разового посещения")};
  // VIS_DT carries a time, so it is cast to a date before it can equal a holiday. Adding 0 to
  // USL_SRVCE_EVERY_DAY does not change its value but keeps the Firebird optimizer from using an
  // index on the column. The chain is taken without the speciality, which is not printed, yet it
  // is still needed for the Dct alias in the doctor condition.
  EachRow(QStringLiteral("SELECT DISTINCT Vm.PRS_CD, Vm.VIS_DT FROM VISITMED Vm INNER JOIN VISITUSL Vu ON "
                         "(Vu.VISMD_CD = Vm.VISMD_CD) INNER JOIN USL U ON (U.USL_CD = Vu.USL_CD) INNER JOIN HOLIDAY H "
                         "ON (H.HLD_DT = CAST(Vm.VIS_DT AS DATE))%1 WHERE %2 AND "
                         "(U.USL_SRVCE_EVERY_DAY + 0 = 0)%3%4")
              .arg(csVisChain("INNER", "Vm", "", false), DtPeriodCond(QStringLiteral("Vm.VIS_DT")), csVisAcct("Vu"),
                   DoctCond(QStringLiteral("Dct"), true)),
          [&](TIBQuery* q) {
            const int prsCd = csVisInt(q, "PRS_CD");
            const int nmb = hits.Next();
            lines << QStringLiteral("%1 Код: %2 ФИО: %3 Дата: %4").arg(nmb).arg(prsCd).arg(PersFIO(prsCd), csVisDt(q, "VIS_DT"));
          });
}

void TDtMdDataCheckIB::Check4_2(const QString&, QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Предупреждение 4.2 *** (Посещение в выходной день для курса лечения)")};
  // The test looks at the span of the course, not at the days of treatment: a course from Friday
  // to Monday matches if the Saturday is in HOLIDAY. EXISTS keeps several holidays from
  // multiplying the rows. As only PRS_CD is selected, DISTINCT leaves one line per patient however
  // many courses match.
  EachRow(QStringLiteral("SELECT DISTINCT Pc.PRS_CD FROM PERSCURS Pc INNER JOIN USL U ON (U.USL_CD = Pc.USL_ID)%1 "
                         "WHERE (Pc.PRSCS_DT_END BETWEEN %2 AND %3) AND EXISTS (SELECT 1 FROM HOLIDAY H WHERE H.HLD_DT "
                         "BETWEEN Pc.PRSCS_DT_BEG AND Pc.PRSCS_DT_END) AND (U.USL_SRVCE_EVERY_DAY = 0)%4%5")
              .arg(csVisChain("INNER", "Pc", "", false), DtBegSql(), DtEndSql(), csVisAcct("Pc"),
                   DoctCond(QStringLiteral("Dct"), true)),
          [&](TIBQuery* q) {
            const int prsCd = csVisInt(q, "PRS_CD");
            const int nmb = hits.Next();
            lines << QStringLiteral("%1 Код: %2 ФИО: %3").arg(nmb).arg(prsCd).arg(PersFIO(prsCd));
          });
}

// ---- group 6 -----------------------------------------------------------------

namespace {
// The visit lines of a course from the later of its begin and the period's
// begin to its end, then an empty line.
void csVisCourseVisits(TDtMdDataCheckIB& dm, QStringList& lines, TIBQuery* row) {
  // For a course begun on 20 February and a period from 1 March, the visits are listed from 1
  // March; a course begun on 5 March is listed from that day. Without a begin date the period's
  // begin is used.
  const QDate beg = row->FieldByName(QStringLiteral("PRSCS_DT_BEG"))->AsDate();
  // This is a separate query of the data module because the caller is still walking the rows of
  // its own. It is shared by all calls, so it is closed before the new parameters are set and
  // again after the last row.
  TIBQuery* v = dm.IBqryPrsCsCheck;
  v->Close();
  v->ParamByName(QStringLiteral("PrsCsCd")).SetAsInteger(csVisInt(row, "PRSCS_CD"));
  v->ParamByName(QStringLiteral("DtBeg")).SetAsDate(beg.isValid() ? std::max(beg, dm.DtBeg) : dm.DtBeg);
  v->Open();
  for (v->First(); !v->Eof(); v->Next()) {
    // The payment kind of the service wins; when it is NULL the one named TPP_CD_PRSSL is printed
    // instead.
    TField* tppUsl = v->FieldByName(QStringLiteral("TPP_CD_USL"));
    lines << QStringLiteral("     Дата: %1, Врач: %2, Спец: %3, DS: %4, ВидОпл: %5, ЗС: %6")
                 .arg(csVisDt(v, "VIS_DT"), csVisStr(v, "DOCT_CD"))
                 .arg(csVisInt(v, "MDSPC_CD_V021"))
                 .arg(csVisStr(v, "DSUN_CD"), tppUsl->IsNull() ? csVisStr(v, "TPP_CD_PRSSL") : tppUsl->AsString(),
                      csVisStr(v, "PRSSL_ID"));
  }
  v->Close();
  lines << QString();
}
}  // namespace

// Two statements with the same columns run one after the other, since the services with SELR_CD 2
// and those with SELR_CD 5 are matched to the period by different rules. Both use the same head
// and the same common conditions, so a change to either of these affects both passes.
void TDtMdDataCheckIB::Check6_1(const QString&, QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Предупреждение 6.1 *** (Оказание амбул-пол. помощи при нахождении в стационаре)")};
  const TGlbVar* glb = GlbVarGet(DtMdObj);
  // DISTINCT is needed because the course is joined to all visits of the patient, and a course
  // with ten matching visits should give one line. The diagnosis comes through an outer join, so a
  // course without one is kept. The doctor chain hangs on Vm, which makes the doctor condition
  // apply to the visit's doctor and not to the course's.
  const QString head =
      QStringLiteral(
          "SELECT DISTINCT Pc.PRS_CD, Pc.PRSCS_CD, Pc.PRSCS_DT_BEG, Pc.PRSCS_DT_END, Gd.DSUN_CD AS DSUN_CD_OUT FROM "
          "PERSCURS Pc LEFT OUTER JOIN GET_PRSCS_DGNS(Pc.PRSCS_CD, 1, 1) Gd ON (Gd.PRSCS_ID_OUT = Pc.PRSCS_CD) LEFT "
          "OUTER JOIN VISITMED Vm ON (Vm.PRS_CD = Pc.PRS_CD) LEFT OUTER JOIN VISITUSL Vu ON (Vu.VISMD_CD = "
          "Vm.VISMD_CD) LEFT OUTER JOIN PERSSLUCH Ps ON (Ps.PRSSL_ID = Vu.PRSSL_ID) LEFT OUTER JOIN USL U ON "
          "(U.USL_CD = Pc.USL_ID)%1 WHERE ")
          .arg(csVisChain("LEFT OUTER", "Vm", "", false));
  // The payment-kind, service-group, account-kind and doctor conditions of both passes.
  const QString common =
      QStringLiteral(" AND (Pc.TPP_CD = %1) AND (U.USLGRP_CD = %2) AND (Pc.OSSIDACCTP_ID IN (0, 1)) AND "
                     "((Vu.OSSIDACCTP_ID IN (0, 1)) OR (Ps.OSSIDACCTP_ID IN (0, 1))) AND ((Ps.TPP_CD = %1) OR "
                     "(Vu.TPP_CD = %1))%3")
          .arg(glb->TppCdOms)
          .arg(glb->UslgrpCdStac)
          .arg(DoctCond(QStringLiteral("Dct"), true));
  const QString b = DtBegSql(), e = DtEndSql();
  // Builds the condition that ties a visit to the dates of the course, used by both passes. The +
  // 0 leaves the value of VIS_DT unchanged and keeps an index on it from being chosen.
  const QString visInCourse =
      SqlDayPeriodCond(QStringLiteral("Vm.VIS_DT + 0"), QStringLiteral("Pc.PRSCS_DT_BEG"),
                       QStringLiteral("Pc.PRSCS_DT_END"));
  // Takes courses that ended in the period. A match is a visit within the course, a case that
  // ended within the course, or a case that was running when the course ended. The arg call
  // belongs to the literal alone and is applied before the parts are joined, so head and common
  // are not touched by it.
  const QString pass1 =
      head + QStringLiteral("(Pc.PRSCS_DT_END BETWEEN %1 AND %2) AND (%3 OR (Ps.PRSSL_DT_END BETWEEN "
                            "Pc.PRSCS_DT_BEG AND Pc.PRSCS_DT_END) OR (Pc.PRSCS_DT_END BETWEEN Ps.PRSSL_DT_BEG AND "
                            "Ps.PRSSL_DT_END)) AND (U.SELR_CD = 2)")
                 .arg(b, e, visInCourse) +
      common;
  // Takes any course that overlaps the period, including one without an end. For a period of 1 -
  // 31 March, a course from 20 February with no end is in and one that ended on 28 February is
  // out. Here the visit must lie both in the period and in the course; the dates of the case are
  // not considered.
  const QString pass2 =
      head + QStringLiteral("((Pc.PRSCS_DT_END BETWEEN %1 AND %2) OR (Pc.PRSCS_DT_END IS NULL) OR (Pc.PRSCS_DT_END > "
                            "%2)) AND ((Pc.PRSCS_DT_BEG BETWEEN %1 AND %2) OR (Pc.PRSCS_DT_BEG < %1)) AND %3 AND %4 "
                            "AND (U.SELR_CD = 5)")
                 .arg(b, e, DtPeriodCond(QStringLiteral("Vm.VIS_DT")), visInCourse) +
      common;
  for (const QString& sql : {pass1, pass2}) {
    hits.Nmb = 0;  // each pass numbers from 1, under the one header
    EachRow(sql, [&](TIBQuery* q) {
      const int prsCd = csVisInt(q, "PRS_CD");
      const int nmb = hits.Next();
      lines << QStringLiteral("%1 Код: %2 ФИО: %3, КурсЛеч: %4, %5 - %6, DS: %7")
                   .arg(nmb)
                   .arg(prsCd)
                   .arg(PersFIO(prsCd))
                   .arg(csVisInt(q, "PRSCS_CD"))
                   .arg(csVisDt(q, "PRSCS_DT_BEG"), csVisDt(q, "PRSCS_DT_END"), csVisStr(q, "DSUN_CD_OUT"));
      // Follows the course's line at once, so the visits and the empty line after them stand under
      // the course they belong to.
      csVisCourseVisits(*this, lines, q);
    });
  }
}

// Narrower than Check6_1: the visit must fall on a recorded treatment day of the day-hospital
// course, and the visiting doctor must have the speciality of the course's doctor.
void TDtMdDataCheckIB::Check6_2(const QString&, QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Предупреждение 6.2 *** (Оказание амбул-пол. помощи по той же спец. при "
                                   "нахождении в дневном стационаре)")};
  const TGlbVar* glb = GlbVarGet(DtMdObj);
  // The staff chain appears twice, with suffix C for the course and without a suffix for the
  // visit, and the specialities are compared through DspC and Dsp. Although the joins are outer,
  // the speciality, account and payment conditions in WHERE drop rows without a matching visit. A
  // row stands for a match on one treatment day, not for a whole course, which is why the line
  // prints that day.
  EachRow(QStringLiteral(
              "SELECT Pc.PRS_CD, Pc.PRSCS_CD, Pcd.PRSCSDT_DT, MspC.MDSPC_CD_V021, Pc.PRSCS_DT_BEG, Pc.PRSCS_DT_END "
              "FROM PERSCURS Pc%1 LEFT OUTER JOIN PERSCURSDT Pcd ON (Pcd.PRSCS_ID = Pc.PRSCS_CD) LEFT OUTER JOIN USL U "
              "ON (U.USL_CD = Pc.USL_ID) LEFT OUTER JOIN VISITMED Vm ON ((Vm.PRS_CD = Pc.PRS_CD) AND (CAST(Vm.VIS_DT "
              "AS DATE) = Pcd.PRSCSDT_DT)) LEFT OUTER JOIN VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD) LEFT OUTER JOIN "
              "PERSSLUCH Ps ON (Ps.PRSSL_ID = Vu.PRSSL_ID)%2 WHERE (Pc.PRSCS_DT_END BETWEEN %3 AND %4) AND (Pc.TPP_CD "
              "= %5) AND (U.USLGRP_CD = %6) AND (Dsp.MDSPC_ID = DspC.MDSPC_ID) AND (Pc.OSSIDACCTP_ID IN (0, 1)) AND "
              "((Vu.OSSIDACCTP_ID IN (0, 1)) OR (Ps.OSSIDACCTP_ID IN (0, 1))) AND ((Ps.TPP_CD = %5) OR (Vu.TPP_CD = "
              "%5))%7")
              .arg(csVisChain("LEFT OUTER", "Pc", "C", true), csVisChain("LEFT OUTER", "Vm", "", false), DtBegSql(),
                   DtEndSql())
              .arg(glb->TppCdOms)
              .arg(glb->UslgrpCdDaystac)
              .arg(DoctCond(QStringLiteral("Dct"), true)),
          [&](TIBQuery* q) {
            const int prsCd = csVisInt(q, "PRS_CD");
            const int nmb = hits.Next();
            lines << QStringLiteral("%1 Код: %2 ФИО: %3, КурсЛеч: %4, %5 - %6, Дата: %7 Спец: %8")
                         .arg(nmb)
                         .arg(prsCd)
                         .arg(PersFIO(prsCd))
                         .arg(csVisInt(q, "PRSCS_CD"))
                         .arg(csVisDt(q, "PRSCS_DT_BEG"), csVisDt(q, "PRSCS_DT_END"), csVisDt(q, "PRSCSDT_DT"))
                         .arg(csVisInt(q, "MDSPC_CD_V021"));
            csVisCourseVisits(*this, lines, q);
          });
}

// Looser than Check6_2 in time: the visit and the course only have to belong to the same period. A
// course of 1 - 10 March and a visit on 25 March to a doctor of the same speciality are reported
// together.
void TDtMdDataCheckIB::Check6_3(const QString&, QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Предупреждение 6.3 *** (Посещение или ЗС по той же спец. при наличии дневного "
                                   "стационара в одном отчетном периоде)")};
  const TGlbVar* glb = GlbVarGet(DtMdObj);
  // The day-hospital courses with the patient's visits by a doctor of the
  // course doctor's speciality.
  const QString from =
      QStringLiteral("FROM PERSCURS Pc INNER JOIN USL U ON (U.USL_CD = Pc.USL_ID)%1 INNER JOIN VISITMED Vm ON "
                     "(Vm.PRS_CD = Pc.PRS_CD) INNER JOIN VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD)%2")
          .arg(csVisChain("INNER", "Pc", "C", true), csVisChain("INNER", "Vm", "", false));
  // Shared by both halves of the union, so each applies the same limits to the course. The doctor
  // condition uses Dct, the alias of the visit's chain, and so selects by the visiting doctor.
  const QString where =
      QStringLiteral(" WHERE (Pc.PRSCS_DT_END BETWEEN %1 AND %2) AND (Pc.TPP_CD = %3) AND (U.USLGRP_CD = %4) AND "
                     "(Pc.OSSIDACCTP_ID IN (0, 1)) AND (Dsp.MDSPC_ID = DspC.MDSPC_ID)%5")
          .arg(DtBegSql(), DtEndSql())
          .arg(glb->TppCdOms)
          .arg(glb->UslgrpCdDaystac)
          .arg(DoctCond(QStringLiteral("Dct"), true));
  const QString cols = QStringLiteral("SELECT Pc.PRS_CD, Pc.PRSCS_CD, MspC.MDSPC_CD_V021, Pc.PRSCS_DT_BEG, Pc.PRSCS_DT_END, ");
  // The first half takes visits that belong to no case, the second takes cases that ended in the
  // period, found through a service with PRSSL_CLOSED = 1. The typed NULLs give both halves the
  // same columns in the same order, as UNION requires. UNION without ALL also removes equal rows,
  // so a case reached through several services is listed once. The PERSSLUCH join has to stand
  // between from and where.
  const QString sql =
      cols + QStringLiteral("Vm.VIS_DT, CAST(NULL AS DATE) AS PRSSL_DT_BEG, CAST(NULL AS DATE) AS PRSSL_DT_END ") +
      from + where +
      QStringLiteral(" AND (Vu.TPP_CD = %1) AND (Vu.OSSIDACCTP_ID IN (0, 1)) AND %2 AND (Vu.PRSSL_ID + 0 IS NULL)")
          .arg(glb->TppCdOms)
          .arg(DtPeriodCond(QStringLiteral("Vm.VIS_DT"))) +
      QStringLiteral(" UNION ") + cols +
      QStringLiteral("CAST(NULL AS TIMESTAMP) AS VIS_DT, Ps.PRSSL_DT_BEG, Ps.PRSSL_DT_END ") + from +
      QStringLiteral(" INNER JOIN PERSSLUCH Ps ON (Ps.PRSSL_ID = Vu.PRSSL_ID)") + where +
      QStringLiteral(" AND (Ps.TPP_CD = %1) AND (Ps.OSSIDACCTP_ID IN (0, 1)) AND (Ps.PRSSL_DT_END BETWEEN %2 AND %3) "
                     "AND (Vu.PRSSL_CLOSED = 1)")
          .arg(glb->TppCdOms)
          .arg(DtBegSql(), DtEndSql());
  EachRow(sql, [&](TIBQuery* q) {
    const int prsCd = csVisInt(q, "PRS_CD");
    const int nmb = hits.Next();
    // A row carries either a visit date or the dates of a case, depending on the half it came
    // from. The other part stays empty, with its leading comma, so the line has no gap.
    const QString vis = q->FieldByName(QStringLiteral("VIS_DT"))->IsNull()
                            ? QString()
                            : QStringLiteral(", Дата: %1").arg(csVisDt(q, "VIS_DT"));
    const QString cs = q->FieldByName(QStringLiteral("PRSSL_DT_BEG"))->IsNull()
                           ? QString()
                           : QStringLiteral(", ЗС: %1 - %2").arg(csVisDt(q, "PRSSL_DT_BEG"), csVisDt(q, "PRSSL_DT_END"));
    lines << QStringLiteral("%1 Код: %2 ФИО: %3, КурсЛеч: %4, %5 - %6%7%8, Спец: %9")
                 .arg(nmb)
                 .arg(prsCd)
                 .arg(PersFIO(prsCd))
                 .arg(csVisInt(q, "PRSCS_CD"))
                 .arg(csVisDt(q, "PRSCS_DT_BEG"), csVisDt(q, "PRSCS_DT_END"), vis, cs)
                 .arg(csVisInt(q, "MDSPC_CD_V021"));
  });
}

// ---- group 7 -----------------------------------------------------------------

namespace {
// The family of course checks: courses ending in the period (and counting
// account kinds), ordered by patient; the line is the family line with the
// extra text of the row.
void csVisCourses(TDtMdDataCheckIB& dm, QStringList& lines, const QString& header, const QString& from,
                  const QString& cond, const std::function<QString(TIBQuery*)>& extra = {},
                  const std::function<void(TIBQuery*)>& bind = {}, bool ownNames = false) {
  // The caller's from text may begin with extra columns, each led by a comma, and must then
  // contain FROM and the alias Pc. The cond text must begin with AND, because it is appended to
  // the period condition. Any column that extra reads has to be selected in from.
  TDtMdDataCheckIB::THits hits{lines, header};
  // The four texts go into one arg call, which replaces all placeholders at once and does not
  // search the inserted SQL for further ones. The bind function is handed on for statements with
  // named parameters; the other checks leave it empty.
  dm.EachRow(
      QStringLiteral("SELECT Pc.PRS_CD, Pc.PRSCS_CD, Pc.PRSCS_DT_BEG, Pc.PRSCS_DT_END%1 WHERE (Pc.PRSCS_DT_END BETWEEN "
                     "%2 AND %3) AND (Pc.OSSIDACCTP_ID IN (0, 1))%4 ORDER BY Pc.PRS_CD")
          .arg(from, dm.DtBegSql(), dm.DtEndSql(), cond),
      [&](TIBQuery* q) {
        const int prsCd = csVisInt(q, "PRS_CD");
        const int nmb = hits.Next();
        // With ownNames the name is taken from the row, so the from text must select PRS_SURNAME,
        // PRS_NAME and PRS_PATRONYMIC. Otherwise it is looked up by the patient's code.
        const QString fio =
            ownNames ? QStringLiteral("%1 %2 %3").arg(csVisStr(q, "PRS_SURNAME"), csVisStr(q, "PRS_NAME"),
                                                      csVisStr(q, "PRS_PATRONYMIC"))
                     : dm.PersFIO(prsCd);
        lines << QStringLiteral("%1 Код: %2, ФИО: %3, Курс леч: %4, Даты: %5 - %6")
                         .arg(nmb)
                         .arg(prsCd)
                         .arg(fio)
                         .arg(csVisInt(q, "PRSCS_CD"))
                         .arg(csVisDt(q, "PRSCS_DT_BEG"), csVisDt(q, "PRSCS_DT_END")) +
                     (extra ? extra(q) : QString());
      },
      bind);
}
}  // namespace

// The test is one-sided. With courses of the same number on 1 - 31 March and 10 - 12 March, the
// first counts the second, but the second does not count the first, which ends outside its dates.
// The pair then gives one line, for the longer course.
void TDtMdDataCheckIB::Check7_1(QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Ошибка 7.1 *** (Дублирование курса лечения)")};
  // One statement counts, per course ending in the period, the patient's
  // other courses of the same number (none read as 0) ending within its dates.
  EachRow(QStringLiteral("SELECT Pc.PRS_CD, Pc.PRSCS_CD, COUNT(*) AS CNT FROM PERSCURS Pc INNER JOIN PERSCURS P2 ON "
                         "((P2.PRS_CD = Pc.PRS_CD) AND (P2.PRSCS_CD <> Pc.PRSCS_CD) AND (P2.PRSCS_NMB = "
                         "COALESCE(Pc.PRSCS_NMB, 0)) AND (P2.PRSCS_DT_END + 0 BETWEEN Pc.PRSCS_DT_BEG AND "
                         "Pc.PRSCS_DT_END)) WHERE (Pc.PRSCS_DT_END BETWEEN %1 AND %2) AND (Pc.OSSIDACCTP_ID IN (0, 1)) "
                         "GROUP BY Pc.PRS_CD, Pc.PRSCS_CD ORDER BY Pc.PRS_CD, Pc.PRSCS_CD")
              .arg(DtBegSql(), DtEndSql()),
          [&](TIBQuery* q) {
            const int prsCd = csVisInt(q, "PRS_CD");
            const int nmb = hits.Next();
            lines << QStringLiteral("%1 Код: %2, ФИО: %3, Кол: %4").arg(nmb).arg(prsCd).arg(PersFIO(prsCd)).arg(csVisInt(q, "CNT"));
          });
}

// The outer join with the test for NULL finds courses without a treatment day. It is limited to
// service groups with USLGRP_PRSCS_DT_SEL = 1, so courses of other groups are not reported for
// having no days.
void TDtMdDataCheckIB::Check7_2(QStringList& lines, const QDate&, const QDate&) {
  csVisCourses(*this, lines, QStringLiteral("*** Ошибка 7.2 *** (Курс лечения без дат посещений)"),
               QStringLiteral(" FROM PERSCURS Pc INNER JOIN USL U ON (U.USL_CD = Pc.USL_ID) INNER JOIN USLGRP Ug ON "
                              "(Ug.USLGRP_CD = U.USLGRP_CD) LEFT OUTER JOIN PERSCURSDT Pcd ON (Pcd.PRSCS_ID = "
                              "Pc.PRSCS_CD)"),
               QStringLiteral(" AND (Ug.USLGRP_PRSCS_DT_SEL = 1) AND (Pcd.PRSCSDT_DT IS NULL)"));
}

void TDtMdDataCheckIB::Check7_3(QStringList& lines, const QDate&, const QDate&) {
  // A missing group while the service has one, and a group that points to
  // no clinical-statistical group row; the names valid on the course's begin.
  csVisCourses(*this, lines, QStringLiteral("*** Ошибка 7.3 *** (КСГ не указана)"),
               QStringLiteral(", H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC FROM PERSCURS Pc INNER JOIN USL U ON "
                              "(U.USL_CD = Pc.USL_ID) LEFT OUTER JOIN CLINSTATGRP Csg ON (Csg.CSG_ID = Pc.CSG_ID) LEFT "
                              "OUTER JOIN GET_PERSHIST(Pc.PRS_CD, Pc.PRSCS_DT_BEG) H ON (H.PRS_ID_OUT = Pc.PRS_CD)"),
               QStringLiteral(" AND (Pc.TPP_CD = %1) AND (((Pc.CSG_ID IS NULL) AND (U.CSG_ID IS NOT NULL)) OR "
                              "((Pc.CSG_ID IS NOT NULL) AND (Csg.CSG_ID IS NULL)))")
                   .arg(GlbVarGet(DtMdObj)->TppCdOms),
               {}, {}, true);
}

// Uses the service group stored on the course itself, so no join to USL is needed.
void TDtMdDataCheckIB::Check7_5(QStringList& lines, const QDate&, const QDate&) {
  csVisCourses(*this, lines, QStringLiteral("*** Ошибка 7.5 *** (Не указано значение \"Профиль койки\")"),
               QStringLiteral(" FROM PERSCURS Pc"),
               QStringLiteral(" AND (Pc.TPP_CD = %1) AND (Pc.USLGRP_ID IN (%2)) AND (Pc.PRFBD_ID IS NULL)")
                   .arg(GlbVarGet(DtMdObj)->TppCdOms)
                   .arg(QLatin1String(cCsVis7.UslGrps)));
}

// Reports a profile that had ended before the course began. A profile without an end date counts
// as active, since a comparison with NULL is not true. Courses without a profile drop out through
// the inner join.
void TDtMdDataCheckIB::Check7_6(QStringList& lines, const QDate&, const QDate&) {
  csVisCourses(*this, lines, QStringLiteral("*** Ошибка 7.6 *** (Неактивное значение поля 'Проф медпом')"),
               QStringLiteral(", Pc.PRFMD_ID FROM PERSCURS Pc INNER JOIN PRFMED Pm ON (Pm.PRFMD_ID = Pc.PRFMD_ID)"),
               QStringLiteral(" AND (Pc.TPP_CD = %1) AND (Pc.USLGRP_ID IN (%2)) AND (Pm.PRFMD_DT_END < Pc.PRSCS_DT_BEG)")
                   .arg(GlbVarGet(DtMdObj)->TppCdOms)
                   .arg(QLatin1String(cCsVis7.UslGrps)),
               [](TIBQuery* q) { return QStringLiteral(", Проф: %1").arg(csVisInt(q, "PRFMD_ID")); });
}

// Its date condition is the opposite of the one in Check7_6, so a course with an ended profile is
// reported there and not here as well. For a course begun on 1 February, a profile ended on 31
// January belongs to 7.6, while one ended on 1 February is still tested here.
void TDtMdDataCheckIB::Check7_7(QStringList& lines, const QDate&, const QDate&) {
  csVisCourses(*this, lines, QStringLiteral("*** Ошибка 7.7 *** (Несоответствие значений 'Подразд' и 'Проф медпом')"),
               QStringLiteral(", Pc.PRFMD_ID, Pd.PODR_CD_JOIN FROM PERSCURS Pc INNER JOIN PRFMED Pm ON (Pm.PRFMD_ID = "
                              "Pc.PRFMD_ID) LEFT OUTER JOIN PODR Pd ON (Pd.PODR_ID = Pc.PODR_ID)"),
               QStringLiteral(" AND (Pc.TPP_CD = %1) AND (Pc.USLGRP_ID IN (%2)) AND ((Pm.PRFMD_DT_END IS NULL) OR "
                              "(Pm.PRFMD_DT_END >= Pc.PRSCS_DT_BEG)) AND NOT EXISTS (SELECT 1 FROM PODRPRFMED Ppm "
                              "WHERE (Ppm.PODR_ID = Pc.PODR_ID) AND (Ppm.PRFMD_ID = Pc.PRFMD_ID))")
                   .arg(GlbVarGet(DtMdObj)->TppCdOms)
                   .arg(QLatin1String(cCsVis7.UslGrps)),
               [](TIBQuery* q) {
                 return QStringLiteral(", Подразд: %1, Проф медпом: %2")
                     .arg(csVisStr(q, "PODR_CD_JOIN"))
                     .arg(csVisInt(q, "PRFMD_ID"));
               });
}

// For service group 1 a referral is demanded only with the help form in cCsVis7.HlpFrm, for group
// 2 with any form. The outer brackets keep the OR from swallowing the payment and referral
// conditions around it.
void TDtMdDataCheckIB::Check7_8(QStringList& lines, const QDate&, const QDate&) {
  csVisCourses(*this, lines, QStringLiteral("*** Ошибка 7.8 *** (Не указано направление на лечение)"),
               QStringLiteral(" FROM PERSCURS Pc"),
               QStringLiteral(" AND (Pc.TPP_CD = %1) AND (((Pc.MDHLPFRM_ID = %2) AND (Pc.USLGRP_ID = 1)) OR "
                              "(Pc.USLGRP_ID = 2)) AND (Pc.PRSDIR_CD IS NULL)")
                   .arg(GlbVarGet(DtMdObj)->TppCdOms)
                   .arg(cCsVis7.HlpFrm));
}

// Counts all courses of a patient that ended in the period, whatever their service or payment
// kind. It does not use csVisCourses, because a row here stands for a patient and has no course
// number or dates to print.
void TDtMdDataCheckIB::Check7_9(QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Ошибка 7.9 *** (Несколько курсов лечения в одном отчетном периоде)")};
  EachRow(QStringLiteral("SELECT Pc.PRS_CD, COUNT(*) AS PRSCS_CNT FROM PERSCURS Pc WHERE (Pc.PRSCS_DT_END BETWEEN %1 "
                         "AND %2) AND (Pc.OSSIDACCTP_ID IN (0, 1)) GROUP BY Pc.PRS_CD HAVING COUNT(*) > 1 ORDER BY "
                         "Pc.PRS_CD")
              .arg(DtBegSql(), DtEndSql()),
          [&](TIBQuery* q) {
            const int prsCd = csVisInt(q, "PRS_CD");
            const int nmb = hits.Next();
            lines << QStringLiteral("%1 Код: %2, ФИО: %3, Кол: %4")
                         .arg(nmb)
                         .arg(prsCd)
                         .arg(PersFIO(prsCd))
                         .arg(csVisInt(q, "PRSCS_CNT"));
          });
}

// Reports a course when either the drug records or the weight is missing; one of the two is
// enough. A course is exempt when an accompanying diagnosis lies in one of the excluded ranges,
// when its scheme is the excluded one, or when the patient was younger than AgeMin on the day the
// course began.
void TDtMdDataCheckIB::Check7_10(QStringList& lines, const QDate&, const QDate&) {
  const auto& c = cCsVis7_10;
  csVisCourses(
      *this, lines,
      QStringLiteral("*** Ошибка 7.10 *** (Не указаны сведения о введенном лекарственном препарате или вес пациента)"),
      QStringLiteral(" FROM PERSCURS Pc INNER JOIN USL U ON (U.USL_CD = Pc.USL_ID) INNER JOIN PERSCURSDIAGNSEND De ON "
                     "((De.PRSCS_ID = Pc.PRSCS_CD) AND (De.DSTP_ID = 1) AND (De.DSUN_CD IN (:Ds1, :Ds2))) INNER JOIN "
                     "MEDTHRSCH Mt ON (Mt.MDTHRSCH_ID = Pc.MDTHRSCH_ID) INNER JOIN PERSON Prs ON (Prs.PRS_CD = "
                     "Pc.PRS_CD)"),
      QStringLiteral(" AND (U.USLGRP_CD = %1) AND NOT EXISTS (SELECT 1 FROM PERSCURSDIAGNSEND D2 WHERE (D2.PRSCS_ID = "
                     "Pc.PRSCS_CD) AND (D2.DSTP_ID = 2) AND ((D2.DSUN_CD BETWEEN :OBeg AND :OEnd) OR (D2.DSUN_CD "
                     "BETWEEN :ZBeg AND :ZEnd))) AND ((NOT EXISTS (SELECT 1 FROM DRUGCOVID Dc WHERE Dc.PRSCS_ID = "
                     "Pc.PRSCS_CD)) OR (Pc.PRSCS_WEIGHT IS NULL)) AND (Pc.PRSCS_REHAB = 0) AND "
                     "(UPPER(Mt.MDTHRSCH_CD) <> :Scheme) AND (CALCVISAGE(Prs.PRS_DT_BITH, Pc.PRSCS_DT_BEG) >= %2)")
          .arg(c.UslGrp)
          .arg(c.AgeMin),
      {},
      [&c](TIBQuery* q) {
        const std::pair<const char*, const char*> ps[] = {{"Ds1", c.Ds1},   {"Ds2", c.Ds2},   {"OBeg", c.OBeg},
                                                          {"OEnd", c.OEnd}, {"ZBeg", c.ZBeg}, {"ZEnd", c.ZEnd},
                                                          {"Scheme", c.Scheme}};
        // Sets each parameter by name, so the order of the table does not have to follow the
        // statement.
        for (const auto& [n, v] : ps) q->ParamByName(QLatin1String(n)).SetAsString(QLatin1String(v));
      });
}

// Selects the same courses as Check7_8 but tests the number of the referral, not its presence.
// Because PERSDIR is an outer join, a course without any referral has a NULL number and is listed
// by both checks, here with an empty date. For a referral that exists without a number, the date
// and the LPU code help to find it.
void TDtMdDataCheckIB::Check7_11(QStringList& lines, const QDate&, const QDate&) {
  csVisCourses(*this, lines, QStringLiteral("*** Ошибка 7.11 *** (Не указан № направления на лечение)"),
               QStringLiteral(", Pd.PRSDIR_DT, L.LPU_CD FROM PERSCURS Pc LEFT OUTER JOIN PERSDIR Pd ON (Pd.PRSDIR_CD = "
                              "Pc.PRSDIR_CD) LEFT OUTER JOIN LPU L ON (L.LPU_ID = Pd.LPU_ID)"),
               QStringLiteral(" AND (Pc.TPP_CD = %1) AND (((Pc.MDHLPFRM_ID = %2) AND (Pc.USLGRP_ID = 1)) OR "
                              "(Pc.USLGRP_ID = 2)) AND (Pd.PRSDIR_NMB IS NULL)")
                   .arg(GlbVarGet(DtMdObj)->TppCdOms)
                   .arg(cCsVis7.HlpFrm),
               [](TIBQuery* q) {
                 return QStringLiteral(", Дата напр: %1, ЛПУ напр: %2").arg(csVisDt(q, "PRSDIR_DT"), csVisStr(q, "LPU_CD"));
               });
}
