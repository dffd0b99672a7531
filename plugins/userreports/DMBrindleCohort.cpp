// The cohort lists of the report data module: adults due for the periodic
// examination in a year, conscripts with their diagnoses, patients born in a
// period with their visits, mothers of twins, contraception on a date and
// begun in a period, and outpatients and inpatients without a usable policy.
#include "DMBrindle.h"
#include "DMBrindleRows.h"

#include "AppProcObj.h"
#include "ClientDataSet.h"
#include "DMAddr.h"
#include "DTools2Sql.h"
#include "DTools2Text.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "IBSQL.h"
#include "Indic.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <QStringList>
#include <initializer_list>
#include <set>

namespace {

// The ages of the periodic examination: every third year from 21 to 99.
const int cDispYearAges[] = {21, 24, 27, 30, 33, 36, 39, 42, 45, 48, 51, 54, 57, 60,
                             63, 66, 69, 72, 75, 78, 81, 84, 87, 90, 93, 96, 99};

// The sources of the conscript list chosen by service groups 1 or 2
// (courses) and 3 (visits); each runs once, whatever the groups choosing it.
enum class TConscriptSource { Courses, Visits };
// The result is a set, so groups "1" and "2" together still give one Courses entry: {"1", "2",
// "3"} yields Courses and Visits. The match is on the exact text. Other groups, or an empty list,
// add no source, and OpenPrsConscriptDS then runs neither list query and returns no rows.
std::set<TConscriptSource> ConscriptSources(const QStringList& groups) {
  std::set<TConscriptSource> out;
  for (const QString& g : groups)
    if (g == QLatin1String("1") || g == QLatin1String("2"))
      out.insert(TConscriptSource::Courses);
    else if (g == QLatin1String("3"))
      out.insert(TConscriptSource::Visits);
  return out;
}

// The mothers' rows of the twins list: each course of the mothers of
// mothersSql with her children born within it, the names of both on the
// course's begin, the course's service and payment type, and her policies
// valid on the course's begin (none: empty policy columns). The birth
// within the course is kept off the course's date indexes ("+ 0"): the course
// is reached by its mother, not by a range of every course per child.
QString PrsTwinsDetailSql(const QString& mothersSql) {
  // mothersSql becomes the body of the IN test, so it must select exactly one column of mother
  // codes. The joins multiply: a mother with two children born within one course and two policies
  // valid on its begin gives four rows. The report period is tested in mothersSql alone, not here.
  return QStringLiteral(
             "SELECT Pc.PRS_CD AS PRS_CD_PAR, Hm.PRS_SURNAME AS PRS_SURNAME_PAR, Hm.PRS_NAME AS PRS_NAME_PAR, "
             "Hm.PRS_PATRONYMIC AS PRS_PATRONYMIC_PAR, Hm.PRS_SEX AS PRS_SEX_PAR, M.PRS_DT_BITH AS PRS_DT_BITH_PAR, "
             "Hc.PRS_SURNAME, Hc.PRS_NAME, Hc.PRS_PATRONYMIC, Hc.PRS_SEX, Ch.PRS_DT_BITH, Pc.PRSCS_DT_END, U.USL_CDE, "
             "Tp.TPP_NAME, Ic.RGN_CD, Ic.INSC_CDE AS INSC_CD, Ic.INSC_NAME, Pi.PRSINS_POLICY_SER, Pi.PRSINS_POLICY_NMB "
             "FROM PERSCURS Pc INNER JOIN PERSON M ON (M.PRS_CD = Pc.PRS_CD) INNER JOIN PERSPAR Pp ON (Pp.PRS_CD_PAR = "
             "Pc.PRS_CD) INNER JOIN PERSON Ch ON ((Ch.PRS_CD = Pp.PRS_CD) AND (Ch.PRS_DT_BITH BETWEEN Pc.PRSCS_DT_BEG "
             "+ 0 AND Pc.PRSCS_DT_END + 0)) LEFT OUTER JOIN GET_PERSHIST(Pc.PRS_CD, Pc.PRSCS_DT_BEG) Hm ON "
             "(Hm.PRS_ID_OUT = Pc.PRS_CD) LEFT OUTER JOIN GET_PERSHIST(Ch.PRS_CD, Pc.PRSCS_DT_BEG) Hc ON "
             "(Hc.PRS_ID_OUT = Ch.PRS_CD) LEFT OUTER JOIN USL U ON (U.USL_CD = Pc.USL_ID) LEFT OUTER JOIN TYPEPAY Tp "
             "ON (Tp.TPP_CD = Pc.TPP_CD) LEFT OUTER JOIN PERSINS Pi ON ((Pi.PRS_CD = Pc.PRS_CD) AND (Pi.PRSINS_DT_BEG "
             "<= Pc.PRSCS_DT_BEG) AND ((Pi.PRSINS_DT_END IS NULL) OR (Pi.PRSINS_DT_END >= Pc.PRSCS_DT_BEG))) LEFT "
             "OUTER JOIN INSCOMP Ic ON (Ic.INSC_CD = Pi.INSC_CD) WHERE Pc.PRS_CD IN (%1) ORDER BY Pc.PRS_CD, "
             "Pc.PRSCS_DT_BEG, Ch.PRS_DT_BITH, Ch.PRS_CD, Pi.PRSINS_ID")
      .arg(mothersSql);
}

}  // namespace

// ---- the dispensary year -------------------------------------------------

TClientDataSet* TDtMdBrindle::OpenPrsDispYearDS(int year, bool isPrmPrvlgChecked, const QString& prvlgIdSet,
                                                bool isPrmPrsMethodAttachChecked, const QString& prsMethodAttachIdSet,
                                                int tppCdOms) {
  // The statement is put together as text from the chosen filters, then run on IBqryTmp, and its
  // rows are copied into clDSSel with one policy lookup per patient. The 3 equals the number of
  // StepIt calls in the builder, so keep the two in step.
  return RunBuilder(3, [&](TfrmIndic& indic) {
    // The first of January is the date for privileges, attachment and policies. Names and sex are
    // taken on CURRENT_DATE instead, so a list for an earlier year still shows today's surname.
    const QDate refDt(year, 1, 1);
    const QString ref = BrindleDt(refDt);
    QStringList ages;
    for (int a : cDispYearAges) ages << QString::number(a);
    // Only the calendar years are subtracted, so this is the age reached at some point in the
    // year. For 2020, a patient born on 31.12.1990 counts as 30 and is listed, while one born on
    // 01.01.1991 counts as 29 and is not.
    const QString age = QStringLiteral("(%1 - EXTRACT(YEAR FROM Prs.PRS_DT_BITH))").arg(year);
    // With no birth date the age is NULL and the IN test is not true, so such a patient can enter
    // the list only through the privilege condition below.
    QString cond = QStringLiteral("(%1 IN (%2))").arg(age, ages.join(QStringLiteral(", ")));
    // "-1": any privilege valid on the reference date.
    const bool anyPrvlg = prvlgIdSet.trimmed() == QLatin1String("-1");
    // A privilege widens the list: a patient of another age is added when the privilege matches.
    // The outer brackets matter, because the attachment test is appended with AND and has to apply
    // to both sides of this OR. Without a valid privilege the left-joined PRVLG_ID is NULL and
    // neither form of the test holds.
    if (isPrmPrvlgChecked)
      cond = QStringLiteral("(%1 OR (PrsPrvlg.PRVLG_ID %2))")
                 .arg(cond, anyPrvlg ? QStringLiteral("IS NOT NULL")
                                     : QStringLiteral("IN (%1)").arg(CsvToIdList(prvlgIdSet)));
    // Attachment narrows the list, whereas the privilege widens it. Either way counts only while
    // it is open, with a begin date and no end date.
    if (isPrmPrsMethodAttachChecked) {
      const QString byUch = QStringLiteral("((PrsUch.PRSUCH_DT_BEG IS NOT NULL) AND (PrsUch.PRSUCH_DT_END IS NULL))");
      const QString byAppl = QStringLiteral("((Prs.PRS_SRVCE_DT_BEG IS NOT NULL) AND (Prs.PRS_SRVCE_DT_END IS NULL))");
      QStringList ways;
      if (prsMethodAttachIdSet.trimmed() == QLatin1String("-1"))
        ways << byUch << byAppl;
      else
        for (const QString& id : BrindleIds(prsMethodAttachIdSet)) {
          // The contains tests keep a repeated id from adding its condition twice: "0,1,0" gives
          // two conditions joined with OR. Ids other than 0 and 1 add nothing.
          if (id == QLatin1String("0") && !ways.contains(byUch)) ways << byUch;
          if (id == QLatin1String("1") && !ways.contains(byAppl)) ways << byAppl;
        }
      // No known way chosen: nobody is attached that way.
      cond += QStringLiteral(" AND (%1)").arg(ways.isEmpty() ? QStringLiteral("1 = 0") : ways.join(QStringLiteral(" OR ")));
    }
    // All four texts are given to one arg call, which replaces the markers in a single pass, so a
    // percent sign inside cond would not be taken for a marker; %3 is filled in both places. The
    // joins are outer joins, so a patient without an address, privilege or attachment stays in the
    // list with empty columns.
    SqlText = QStringLiteral(
                  "SELECT DISTINCT Prs.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH, "
                  "Prs.PRS_SRVCE_DT_BEG, %1 AS PRS_AGE, %2, Prv.PRVLG_CD, PrsUch.UCH_CD FROM PERSON Prs LEFT OUTER JOIN "
                  "GET_PERSHIST(Prs.PRS_CD, CURRENT_DATE) H ON (H.PRS_ID_OUT = Prs.PRS_CD) LEFT OUTER JOIN "
                  "ADDR_UNPACK_KLADR(Prs.ADDR_ID_REG, Prs.STRT_ID_REG) Addr ON (1 = 1) LEFT OUTER JOIN "
                  "GET_PRSPRVLG_ID(Prs.PRS_CD, %3) Gpp ON (Gpp.PRS_ID_OUT = Prs.PRS_CD) LEFT OUTER JOIN PERSPRVLG PrsPrvlg "
                  "ON (PrsPrvlg.PRSPRVLG_ID = Gpp.PRSPRVLG_ID) LEFT OUTER JOIN PRVLG Prv ON (Prv.PRVLG_ID = "
                  "PrsPrvlg.PRVLG_ID) LEFT OUTER JOIN GET_PRSUCH_ID(Prs.PRS_CD, %3) Gpu ON (Gpu.PRS_ID_OUT = Prs.PRS_CD) "
                  "LEFT OUTER JOIN PERSUCH PrsUch ON (PrsUch.PRSUCH_ID = Gpu.PRSUCH_ID) WHERE %4")
                  .arg(age, BrindleAddrCols("_REG"), ref, cond);
    // The fields are defined by hand because a row is gathered from several places: the main
    // statement, the policy lookup and the address text made in code. The sizes here are the
    // limits for what is written below, such as 240 for the address.
    BrindleDefine(*clDSSel,
                 {{"PRS_CD", ftInteger, 0},          {"PRS_SURNAME", ftString, 40},
                  {"PRS_NAME", ftString, 40},        {"PRS_PATRONYMIC", ftString, 40},
                  {"PRS_SEX", ftString, 1},          {"PRS_DT_BITH", ftDateTime, 0},
                  {"PRS_SRVCE_DT_BEG", ftDateTime, 0}, {"PRS_AGE", ftSmallint, 0},
                  {"PRS_ADDR_DESCR_REG", ftString, 240}, {"PRVLG_CD", ftString, 6},
                  {"UCH_CD", ftSmallint, 0},         {"INSC_CD", ftString, 8},
                  {"PRSINS_POLICY_SER", ftString, 16}, {"PRSINS_POLICY_NMB", ftString, 24},
                  {"PRSINS_DT_BEG", ftDateTime, 0},  {"PRSINS_DT_END", ftDateTime, 0}},
                 QStringLiteral("UCH_CD;PRS_SURNAME;PRS_NAME;PRS_PATRONYMIC"));
    indic.StepIt();
    // The policy lookup runs on IBqryTmpDet while this query is still open and being read. Using
    // one query object for both would lose the position in the outer result.
    BrindleEach(IBqryTmp, SqlText, nullptr, [&](TIBQuery* q) {
      clDSSel->Append();
      BrindleCopy(*clDSSel, q,
                  {"PRS_CD", "PRS_SURNAME", "PRS_NAME", "PRS_PATRONYMIC", "PRS_SEX", "PRS_DT_BITH", "PRS_SRVCE_DT_BEG",
                   "PRS_AGE", "PRVLG_CD", "UCH_CD"});
      // The text is built from the unpacked address columns of the row and cut to the size of the
      // field.
      BrindleSet(*clDSSel, "PRS_ADDR_DESCR_REG", BrindleAddrText(q, "_REG").left(240));
      // The newest policy of compulsory insurance valid on the reference date.
      BrindleEach(IBqryTmpDet,
                 QStringLiteral("SELECT INSC_CDE, PRSINS_POLICY_SER, PRSINS_POLICY_NMB, PRSINS_DT_BEG, "
                                "PRSINS_DT_END FROM GET_PRS_POLICY_ONE(:PrsCd, :TppCd, :Dt)"),
                 [&](TIBQuery* d) {
                   // The parameters are set afresh for each patient of the outer query. If the
                   // lookup returns no row, the second function is not called, the policy fields
                   // stay empty and the patient is still listed.
                   d->ParamByName(QStringLiteral("PrsCd")).SetAsInteger(q->FieldByName(QStringLiteral("PRS_CD"))->AsInteger());
                   d->ParamByName(QStringLiteral("TppCd")).SetAsInteger(tppCdOms);
                   d->ParamByName(QStringLiteral("Dt")).SetAsDate(refDt);
                 },
                 [&](TIBQuery* d) {
                   // The query names this column INSC_CDE and the list names it INSC_CD, so it is
                   // set on its own; BrindleCopy takes one name for both sides.
                   BrindleSet(*clDSSel, "INSC_CD", d->FieldByName(QStringLiteral("INSC_CDE"))->Value());
                   BrindleCopy(*clDSSel, d,
                               {"PRSINS_POLICY_SER", "PRSINS_POLICY_NMB", "PRSINS_DT_BEG", "PRSINS_DT_END"});
                 });
      // The row is posted only after the policy lookup, because the lookup writes into the row
      // that Append opened.
      clDSSel->Post();
    });
    clDSSel->First();
    indic.StepIt();
    // This text stays in the heading when the privilege filter is off.
    QString prvlg = QStringLiteral("Не задано");
    if (isPrmPrvlgChecked) {
      if (anyPrvlg) {
        prvlg = QStringLiteral("Все");
      } else {
        prvlg.clear();
        // Each privilege adds "code name; " and the chop below removes the last two characters, so
        // two of them read "01 A; 02 B". If none is found the text stays empty, as chop on an
        // empty string does nothing.
        BrindleEach(IBqryTmpDet,
                   QStringLiteral("SELECT PRVLG_CD, PRVLG_NAME FROM PRVLG WHERE PRVLG_ID IN (%1) ORDER BY PRVLG_CD")
                       .arg(CsvToIdList(prvlgIdSet)),
                   nullptr, [&](TIBQuery* d) { prvlg += QStringLiteral("%1 %2; ").arg(BrindleText(d, "PRVLG_CD"), BrindleText(d, "PRVLG_NAME")); });
        prvlg.chop(2);
      }
    }
    QString attach = QStringLiteral("Не задано");
    // The description is returned through attach, which keeps its default text when the filter is
    // off.
    if (isPrmPrsMethodAttachChecked) AppProc->GetFilterPrmDescr(19, prsMethodAttachIdSet, attach);
    RepTitle = QStringLiteral("Список пациентов подлежащих диспансеризации в: %1 году").arg(year);
    RepPrmDescr = QStringLiteral("Льгота: %1; Способ прикрепления: %2").arg(prvlg, attach);
    indic.StepIt();
  });
}

// ---- the conscripts ------------------------------------------------------

TClientDataSet* TDtMdBrindle::OpenPrsConscriptDS(bool isPrsAgeChecked, bool isPrmDoctChecked, bool isPrmDSBegDSEndChecked,
                                                 const QString& uslGrpIdSet, const QString& doctIdSet,
                                                 const QString& dsUnCdBeg, const QString& dsUnCdEnd, int prsAgeBeg,
                                                 int prsAgeEnd, const QDate& dtCalcAge, int yearBithBeg, int yearBithEnd,
                                                 const QDate& dtBeg, const QDate& dtEnd) {
  // The list is parsed here only to learn the number of steps, which RunBuilder needs before the
  // builder starts. The exception is caught so that it does not leave the method at this point;
  // the single empty item gives a count of one, and the same parse inside the builder throws
  // again.
  const QStringList groups = [&] {
    try {
      return BrindleIds(uslGrpIdSet);
    } catch (const std::exception&) {
      return QStringList{QString()};  // the builder below reports the bad list
    }
  }();
  // Two steps are counted per group with a minimum of two: three groups give 6, and an empty list
  // gives 2.
  return RunBuilder(std::max<int>(2, 2 * int(groups.size())), [&](TfrmIndic& indic) {
    const QStringList items = BrindleIds(uslGrpIdSet);
    // PRS_ID is the key by which merge finds the row of a patient. Keep it as the sort field until
    // both sources have been read.
    BrindleDefine(*clDSSel,
                 {{"PRS_ID", ftInteger, 0},
                  {"PRS_DESCR", ftString, 160},
                  {"PRS_AGE", ftSmallint, 0},
                  {"ADDR_DESCR", ftString, 400},
                  {"DSUN_CD_SET", ftString, 120}},
                 QStringLiteral("PRS_ID"));
    const std::set<TConscriptSource> sources = ConscriptSources(items);
    // The age on DtCalcAge, or the birth years and the period of the rows.
    auto ageOf = [&](const QString& rowDt, const QString& periodCol) {
      // In this mode neither argument of ageOf is used. The birth years and the period from dtBeg
      // to dtEnd do not reach the statement, so a course or visit of any date can bring a patient
      // into the list.
      if (isPrsAgeChecked) {
        const QString a = QStringLiteral("CALCVISAGE(Prs.PRS_DT_BITH, %1)").arg(BrindleDt(dtCalcAge));
        return std::make_pair(a, QStringLiteral("(%1 BETWEEN %2 AND %3)").arg(a).arg(prsAgeBeg).arg(prsAgeEnd));
      }
      // Here the age is taken on the date of the course or visit itself, so rows of one patient
      // can carry different ages. The birth years and the period are both inclusive at each end.
      return std::make_pair(QStringLiteral("CALCVISAGE(Prs.PRS_DT_BITH, %1)").arg(rowDt),
                            QStringLiteral("(EXTRACT(YEAR FROM Prs.PRS_DT_BITH) BETWEEN %1 AND %2) AND (%3 BETWEEN %4 AND %5)")
                                .arg(yearBithBeg)
                                .arg(yearBithEnd)
                                .arg(periodCol, BrindleDt(dtBeg), BrindleDt(dtEnd)));
    };
    // DsBeg and DsEnd exist in the statement only when dsCond is not empty. Both are governed by
    // isPrmDSBegDSEndChecked, so a change to one condition must be made to the other, or a
    // parameter is set that the statement does not have.
    auto bind = [&](TIBQuery* q) {
      q->ParamByName(QStringLiteral("Sex")).SetAsString(QStringLiteral("М"));
      if (isPrmDSBegDSEndChecked) {
        q->ParamByName(QStringLiteral("DsBeg")).SetAsString(dsUnCdBeg);
        q->ParamByName(QStringLiteral("DsEnd")).SetAsString(dsUnCdEnd);
      }
    };
    // Folds the rows of a query into one row per patient. The first row met sets the name, age and
    // address, and later ones only add their diagnosis. Rows come ordered by patient and date, so
    // the age kept is that of the earliest: with rows at 17 and at 18 the list shows 17. When both
    // sources run, courses are merged first and their values stay.
    auto merge = [&](TIBQuery* q) {
      const int prs = q->FieldByName(QStringLiteral("PRS_CD"))->AsInteger();
      const QString ds = DgnsCdDotted(BrindleText(q, "DSUN_CD"));
      // The lookup goes by the current index, so it works only while clDSSel is ordered by PRS_ID.
      if (clDSSel->FindKey(prs)) {
        clDSSel->Edit();
        // Codes are joined in the order read and are not compared with those already there: rows
        // with codes a, b, a give "a; b; a". The text is cut at 120 characters, the size of the
        // field, so codes past that point are dropped.
        BrindleSet(*clDSSel, "DSUN_CD_SET",
                  QStringLiteral("%1; %2").arg(clDSSel->FieldByName(QStringLiteral("DSUN_CD_SET"))->AsString(), ds).left(120));
      } else {
        clDSSel->Append();
        BrindleSet(*clDSSel, "PRS_ID", prs);
        // The null test comes first so that a missing birth date is shown as empty text instead of
        // being formatted as a date.
        TField* birth = q->FieldByName(QStringLiteral("PRS_DT_BITH"));
        BrindleSet(*clDSSel, "PRS_DESCR",
                  QStringLiteral("%1 %2 %3, %4")
                      .arg(BrindleText(q, "PRS_SURNAME"), BrindleText(q, "PRS_NAME"), BrindleText(q, "PRS_PATRONYMIC"),
                           birth->IsNull() ? QString() : DateToStr(birth->AsDate()))
                      .left(160));
        BrindleSet(*clDSSel, "PRS_AGE", q->FieldByName(QStringLiteral("PRS_AGE"))->Value());
        BrindleSet(*clDSSel, "ADDR_DESCR", BrindleAddrText(q, "_REG").left(400));
        BrindleSet(*clDSSel, "DSUN_CD_SET", ds.left(120));
      }
      clDSSel->Post();
    };
    // The condition is built once with "%DS" standing for the diagnosis column, and each source
    // puts in its own column. "%DS" is not a numbered marker, so arg leaves it alone. The sources
    // work on a copy because replace changes the string in place.
    const QString dsCond = [&](const char* col) {
      return isPrmDSBegDSEndChecked ? QStringLiteral(" AND (%1 BETWEEN :DsBeg AND :DsEnd)").arg(QLatin1String(col))
                                    : QString();
    }("%DS");
    const QString cols = QStringLiteral("Prs.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, Prs.PRS_DT_BITH, ") +
                         BrindleAddrCols("_REG");
    // The text starts with a blank because it is inserted directly after the closing bracket of a
    // join. The address join uses ON (1 = 1) since the procedure already receives the address of
    // the patient as arguments.
    const QString person = QStringLiteral(
        " LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, CURRENT_DATE) H ON (H.PRS_ID_OUT = Prs.PRS_CD) LEFT OUTER JOIN "
        "ADDR_UNPACK_KLADR(Prs.ADDR_ID_REG, Prs.STRT_ID_REG) Addr ON (1 = 1)");
    if (sources.count(TConscriptSource::Courses)) {
      // For courses the age is taken on the begin, but the period is tested against the end. A
      // course begun in December and ended in January belongs to a period starting on 1 January,
      // with the age the patient had in December.
      const auto [age, ageCond] = ageOf(QStringLiteral("Pc.PRSCS_DT_BEG"), QStringLiteral("Pc.PRSCS_DT_END"));
      // The sex test on H in WHERE removes patients with no history row, although H is an outer
      // join. Diagnoses are outer-joined as well, so without a diagnosis range a course lacking
      // one still lists its patient. SRC_ID and SRC_DT are selected because a DISTINCT query may
      // sort only by selected columns, and they also keep two courses with equal diagnoses apart.
      BrindleEach(IBqryTmp,
                 SqlText = QStringLiteral("SELECT DISTINCT %1, Pc.PRSCS_CD AS SRC_ID, Pc.PRSCS_DT_BEG AS SRC_DT, %2 AS "
                                          "PRS_AGE, Dg.DSUN_CD FROM PERSON Prs INNER JOIN PERSCURS Pc ON (Pc.PRS_CD = "
                                          "Prs.PRS_CD)%3 LEFT OUTER JOIN GET_PRSCS_DGNS(Pc.PRSCS_CD, 1, 1) Dg ON "
                                          "(Dg.PRSCS_ID_OUT = Pc.PRSCS_CD) WHERE (H.PRS_SEX = :Sex) AND %4%5%6 ORDER BY "
                                          "Prs.PRS_CD, SRC_DT, SRC_ID, Dg.DSUN_CD")
                               .arg(cols, age, person, ageCond, BrindleStaffCond(isPrmDoctChecked, doctIdSet, "Pc.MDPRSSET_ID"),
                                    QString(dsCond).replace(QLatin1String("%DS"), QLatin1String("Dg.DSUN_CD"))),
                 bind, merge);
    }
    if (sources.count(TConscriptSource::Visits)) {
      // The cast drops the time of the visit, so a visit at 15:00 on the last day of the period
      // still counts.
      const auto [age, ageCond] =
          ageOf(QStringLiteral("CAST(Vm.VIS_DT AS DATE)"), QStringLiteral("CAST(Vm.VIS_DT AS DATE)"));
      // Unlike the courses, visits are inner-joined to their diagnoses, so a visit without a
      // diagnosis of type 1 gives no row. SqlText is assigned inside the call; when both sources
      // run it is left holding this statement.
      BrindleEach(IBqryTmp,
                 SqlText = QStringLiteral("SELECT DISTINCT %1, Vm.VISMD_CD AS SRC_ID, Vm.VIS_DT AS SRC_DT, %2 AS PRS_AGE, "
                                          "Vd.DSUN_CD FROM PERSON Prs INNER JOIN VISITMED Vm ON (Vm.PRS_CD = Prs.PRS_CD) "
                                          "INNER JOIN VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD) INNER JOIN VISITDS Vd ON "
                                          "((Vd.VISUSL_ID = Vu.VISUSL_ID) AND (Vd.DSTP_CD = 1))%3 WHERE (H.PRS_SEX = :Sex) "
                                          "AND %4%5%6 ORDER BY Prs.PRS_CD, SRC_DT, SRC_ID, Vd.DSUN_CD")
                               .arg(cols, age, person, ageCond, BrindleStaffCond(isPrmDoctChecked, doctIdSet, "Vm.MDPRSSET_ID"),
                                    QString(dsCond).replace(QLatin1String("%DS"), QLatin1String("Vd.DSUN_CD"))),
                 bind, merge);
    }
    // The steps are made together after the queries, because their number follows the groups
    // chosen, while one query may serve two groups.
    for (int i = 0; i < 2 * int(items.size()); ++i) indic.StepIt();
    // The order by name is set only now, since FindKey in merge needs the order by PRS_ID.
    clDSSel->SetIndexFieldNames(QStringLiteral("PRS_DESCR"));
    clDSSel->First();
    // The title follows the same switch as ageOf, so it names only the limits that were really
    // applied.
    RepTitle = isPrsAgeChecked
                   ? QStringLiteral("Список призывников на дату: %1 возраст: %2 - %3 лет")
                         .arg(DateToStr(dtCalcAge))
                         .arg(prsAgeBeg)
                         .arg(prsAgeEnd)
                   : QStringLiteral("Список призывников %1 - %2 года рождения, которым оказаны услуги за период: %3 - %4")
                         .arg(yearBithBeg)
                         .arg(yearBithEnd)
                         .arg(DateToStr(dtBeg), DateToStr(dtEnd));
    // The diagnosis and doctor lines appear only when their filters are on; the line of service
    // groups is added in every case.
    QStringList lines;
    if (isPrmDSBegDSEndChecked)
      lines << QStringLiteral("Диагноз: %1 - %2").arg(DgnsCdDotted(dsUnCdBeg), DgnsCdDotted(dsUnCdEnd));
    if (isPrmDoctChecked) {
      QString docts;
      if (doctIdSet.trimmed() == QLatin1String("-1")) {
        docts = QStringLiteral("Все");
      } else {
        // Each doctor is written as "code, surname, initials", for example "12, Surname N. P.",
        // and chop removes the separator after the last one.
        BrindleEach(IBqryTmpDet,
                   QStringLiteral("SELECT DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC FROM DOCT WHERE DOCT_ID IN (%1) "
                                  "ORDER BY DOCT_SURNAME, DOCT_NAME")
                       .arg(CsvToIdList(doctIdSet)),
                   nullptr, [&](TIBQuery* d) {
                     docts += QStringLiteral("%1, %2 %3. %4.; ")
                                  .arg(BrindleText(d, "DOCT_CD"), BrindleText(d, "DOCT_SURNAME"),
                                       BrindleText(d, "DOCT_NAME").left(1), BrindleText(d, "DOCT_PATRONYMIC").left(1));
                   });
        docts.chop(2);
      }
      lines << QStringLiteral("Врач: %1").arg(docts);
    }
    QString grps;
    // An empty list would give "IN ()", which is not valid SQL, so the query is skipped and the
    // heading gets its own text for no groups.
    if (!items.isEmpty()) {
      BrindleEach(IBqryTmpDet,
                 QStringLiteral("SELECT USLGRP_CD, USLGRP_NAME FROM USLGRP WHERE USLGRP_CD IN (%1) ORDER BY USLGRP_CD")
                     .arg(items.join(QStringLiteral(", "))),
                 nullptr, [&](TIBQuery* d) {
                   grps += QStringLiteral("%1, %2; ").arg(BrindleText(d, "USLGRP_CD"), BrindleText(d, "USLGRP_NAME"));
                 });
      grps.chop(2);
    }
    lines << QStringLiteral("Группа услуг: %1").arg(items.isEmpty() ? QStringLiteral("не указана") : grps);
    // The lines are separated by a carriage return alone, character 13, without a line feed.
    RepPrmDescr = lines.join(QChar(13));
  });
}

// ---- birth dates and twins -----------------------------------------------

TClientDataSet* TDtMdBrindle::OpenPrsLstDtBithDS(const QString& prsSex, const QDate& dtBeg, const QDate& dtEnd) {
  // Each patient gets one row without a visit, followed by one row per distinct visit date, staff
  // text and main diagnosis. A patient with three such combinations therefore takes four rows, and
  // one with none takes a single row.
  return RunBuilder(3, [&](TfrmIndic& indic) {
    BrindleDefine(*clDSSel,
                 {{"PRS_CD", ftInteger, 0},
                  {"PRS_SURNAME", ftString, 40},
                  {"PRS_NAME", ftString, 40},
                  {"PRS_PATRONYMIC", ftString, 40},
                  {"PRS_DESCR", ftString, 160},
                  {"PRS_ADDR_DESCR_PLC", ftString, 240},
                  {"MDPRSSET_DESCR", ftString, 1024},
                  {"VIS_DT", ftDate, 0},
                  {"DSUN_CD_MAIN", ftString, 7}},
                 QStringLiteral("PRS_SURNAME;PRS_NAME;PRS_PATRONYMIC;VIS_DT"));
    // An empty or blank prsSex means both sexes. When a sex is given, the test on H also drops
    // patients who have no history row.
    const bool bySex = !prsSex.trimmed().isEmpty();
    SqlText = QStringLiteral("SELECT DISTINCT Prs.PRS_CD, Prs.PRS_DT_BITH, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, %1 "
                             "FROM PERSON Prs LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, CURRENT_DATE) H ON (H.PRS_ID_OUT = "
                             "Prs.PRS_CD) WHERE (Prs.PRS_DT_BITH BETWEEN %2 AND %3)%4")
                  .arg(BrindleAddrCols("_PLC"), BrindleDt(dtBeg), BrindleDt(dtEnd),
                       bySex ? QStringLiteral(" AND (H.PRS_SEX = :Sex)") : QString());
    indic.StepIt();
    BrindleEach(
        IBqryTmp, SqlText,
        [&](TIBQuery* q) {
          // The Sex parameter is in the statement only when bySex is true, so it is set under the
          // same condition.
          if (bySex) q->ParamByName(QStringLiteral("Sex")).SetAsString(prsSex.trimmed());
        },
        [&](TIBQuery* q) {
          const int prs = q->FieldByName(QStringLiteral("PRS_CD"))->AsInteger();
          // The values are made once per patient and reused for each of the rows, which spares
          // building the description and address again for every visit. Their order must match the
          // field names listed in head, because the two are paired by position.
          const QVariant cols[] = {prs, q->FieldByName(QStringLiteral("PRS_SURNAME"))->Value(),
                                   q->FieldByName(QStringLiteral("PRS_NAME"))->Value(),
                                   q->FieldByName(QStringLiteral("PRS_PATRONYMIC"))->Value(),
                                   BrindlePrsDescr(*Person, prs, false).left(160), BrindleAddrText(q, "_PLC").left(240)};
          // Opens a new row and fills the patient columns, but does not post it. The caller may
          // add the visit columns first and then has to call Post.
          auto head = [&] {
            clDSSel->Append();
            int i = 0;
            for (const char* f : {"PRS_CD", "PRS_SURNAME", "PRS_NAME", "PRS_PATRONYMIC", "PRS_DESCR", "PRS_ADDR_DESCR_PLC"})
              BrindleSet(*clDSSel, f, cols[i++]);
          };
          head();
          // This row is posted before the visits are read, so that a patient without visits is
          // listed too.
          clDSSel->Post();
          // The visits from the birth date to today with their main diagnosis.
          BrindleEach(IBqryTmpDet,
                     QStringLiteral("SELECT DISTINCT CAST(Vm.VIS_DT AS DATE) AS VIS_DT, Ms.MDPRSSET_DESCR, Vd.DSUN_CD AS "
                                    "DSUN_CD_MAIN FROM VISITMED Vm INNER JOIN VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD) "
                                    "INNER JOIN VISITDS Vd ON ((Vd.VISUSL_ID = Vu.VISUSL_ID) AND (Vd.DSTP_CD = 1)) LEFT "
                                    "OUTER JOIN MEDPERSSET Ms ON (Ms.MDPRSSET_ID = Vm.MDPRSSET_ID) WHERE (Vm.PRS_CD = "
                                    ":PrsCd) AND (CAST(Vm.VIS_DT AS DATE) BETWEEN :DtBith AND CURRENT_DATE) ORDER BY 1, 2, "
                                    "3"),
                     [&](TIBQuery* d) {
                       d->ParamByName(QStringLiteral("PrsCd")).SetAsInteger(prs);
                       // The birth date is the lower limit for the visits. It cannot be NULL here,
                       // because the outer statement selects by a BETWEEN on that same column.
                       d->ParamByName(QStringLiteral("DtBith")).SetAsVariant(q->FieldByName(QStringLiteral("PRS_DT_BITH"))->Value());
                     },
                     [&](TIBQuery* d) {
                       // The patient columns are repeated on each visit row, so each row can be
                       // sorted by name and read on its own.
                       head();
                       BrindleSet(*clDSSel, "VIS_DT", d->FieldByName(QStringLiteral("VIS_DT"))->Value());
                       BrindleSet(*clDSSel, "MDPRSSET_DESCR", BrindleText(d, "MDPRSSET_DESCR").left(1024));
                       BrindleSet(*clDSSel, "DSUN_CD_MAIN", d->FieldByName(QStringLiteral("DSUN_CD_MAIN"))->Value());
                       clDSSel->Post();
                     });
        });
    clDSSel->First();
    indic.StepIt();
    RepTitle = QStringLiteral("Список пациентов по дате рождения за период: %1 - %2").arg(DateToStr(dtBeg), DateToStr(dtEnd));
    indic.StepIt();
  });
}

// The mothers' statement is not run by itself: its text is placed inside the detail statement, and
// the database evaluates both together. Its count is per mother over all of her courses ending in
// the period, and DISTINCT keeps a child reached through two courses or two parent records from
// counting as two.
TClientDataSet* TDtMdBrindle::OpenPrsTwinsDS(const QDate& dtBeg, const QDate& dtEnd) {
  return RunBuilder(3, [&](TfrmIndic& indic) {
    // Mothers: more than one child born within her courses ending in the period.
    // The detail tests each mother against it, so the courses are reached by the
    // mother and every date test is kept off the course's date indexes ("+ 0").
    const QString mothers = QStringLiteral(
                                "SELECT Pc.PRS_CD FROM PERSCURS Pc INNER JOIN PERSPAR Pp ON (Pp.PRS_CD_PAR = Pc.PRS_CD) "
                                "INNER JOIN PERSON Ch ON (Ch.PRS_CD = Pp.PRS_CD) WHERE (Pc.PRSCS_DT_END + 0 BETWEEN %1 "
                                "AND %2) AND (Ch.PRS_DT_BITH BETWEEN Pc.PRSCS_DT_BEG + 0 AND Pc.PRSCS_DT_END + 0) "
                                "GROUP BY Pc.PRS_CD HAVING COUNT(DISTINCT Pp.PRS_CD) > 1")
                                .arg(BrindleDt(dtBeg), BrindleDt(dtEnd));
    indic.StepIt();
    // One detail statement over all mothers found.
    OpenSel(PrsTwinsDetailSql(mothers), indic);
    // The rows arrive ordered by mother code and course; this index puts them in the order of the
    // mothers' names for the report.
    clDSSel->SetIndexFieldNames(QStringLiteral("PRS_SURNAME_PAR;PRS_NAME_PAR;PRS_PATRONYMIC_PAR"));
    clDSSel->First();
    RepTitle = QStringLiteral("Список двойняшек за период: %1 - %2").arg(DateToStr(dtBeg), DateToStr(dtEnd));
    indic.StepIt();
  });
}

// ---- contraception -------------------------------------------------------

TClientDataSet* TDtMdBrindle::OpenPrsContrDS(int prsAgeBeg, int prsAgeEnd, const QDate& dt) {
  return RunBuilder(2, [&](TfrmIndic& indic) {
    const QString d = BrindleDt(dt);
    // A method is listed if it has no end visit or ends on the date or later, and if it began on
    // the patient's latest begin date up to then. With methods begun on 10 January and 5 March and
    // a report date of 1 April, only the March one can appear; if it ended on 20 March the patient
    // has no row. Methods begun on the same latest day all appear, and several attachments valid
    // on the date give a row each.
    OpenSel(QStringLiteral(
                "SELECT %1, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, CAST(Vb.VIS_DT AS DATE) AS "
                "PRSCNTR_DT_BEG, Cn.CONTR_NAME, Pu.UCH_CD, Addr.*, CAST(NULL AS VARCHAR(240)) AS PRS_DESCR, CAST(NULL AS "
                "VARCHAR(240)) AS PRS_ADDR_DESCR_REG FROM PERSCONTR Pcn LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = "
                "Pcn.PRS_CD) LEFT OUTER JOIN CONTR Cn ON (Cn.CONTR_CD = Pcn.CNTR_ID) LEFT OUTER JOIN PERSUCH Pu ON "
                "(Pu.PRS_CD = Pcn.PRS_CD) LEFT OUTER JOIN ADDR_UNPACK_KLADR(Prs.ADDR_ID_REG, Prs.STRT_ID_REG) Addr ON (1 = "
                "1) LEFT OUTER JOIN VISITMED Vb ON (Vb.VISMD_CD = Pcn.VISMD_CD_BEG) LEFT OUTER JOIN VISITMED Ve ON "
                "(Ve.VISMD_CD = Pcn.VISMD_CD_END) LEFT OUTER JOIN GET_PERSHIST(Pcn.PRS_CD, CAST(Vb.VIS_DT AS DATE)) H ON "
                "(H.PRS_ID_OUT = Pcn.PRS_CD) WHERE ((Ve.VISMD_CD IS NULL) OR (CAST(Ve.VIS_DT AS DATE) >= %2)) AND "
                "(CAST(Vb.VIS_DT AS DATE) = (SELECT MAX(CAST(V2.VIS_DT AS DATE)) FROM PERSCONTR P2 INNER JOIN VISITMED "
                "V2 ON (V2.VISMD_CD = P2.VISMD_CD_BEG) WHERE (P2.PRS_CD = Pcn.PRS_CD) AND (CAST(V2.VIS_DT AS DATE) <= "
                "%2))) AND ((Pu.PRSUCH_ID IS NULL) OR (((Pu.PRSUCH_DT_END IS NULL) OR (Pu.PRSUCH_DT_END >= %2)) AND "
                "((Pu.PRSUCH_DT_BEG IS NULL) OR (Pu.PRSUCH_DT_BEG <= %2)))) AND (CALCVISAGE(Prs.PRS_DT_BITH, %2) BETWEEN "
                "%3 AND %4) ORDER BY Pu.UCH_CD, Cn.CONTR_NAME, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, "
                "Prs.PRS_DT_BITH")
                .arg(BrindlePersonCols(IBqryTmpDet, {QStringLiteral("PRS_SEX")}), d)
                .arg(prsAgeBeg)
                .arg(prsAgeEnd),
            indic);
    // PRS_DESCR and PRS_ADDR_DESCR_REG come from the statement as NULL casts, which only create
    // the columns. They are filled here because the texts are made in code.
    for (clDSSel->First(); !clDSSel->Eof(); clDSSel->Next()) {
      // A row whose texts cannot be made is left as it is.
      try {
        clDSSel->Edit();
        BrindleSetPrsTexts(*clDSSel, *Person, true, 240, "_REG");
        clDSSel->Post();
      } catch (const std::exception&) {
        // Cancel takes the row out of edit state and drops a half-made change, so that the loop
        // can move on to the next row.
        clDSSel->Cancel();
      }
    }
    // The loop stops past the last row, so the position is put back for the reader of the list.
    clDSSel->First();
    RepTitle = QStringLiteral("Список пациентов по контрацепции на дату: %1").arg(DateToStr(dt));
    RepPrmDescr = QStringLiteral("Возраст с %1 по %2 лет").arg(prsAgeBeg).arg(prsAgeEnd);
    indic.StepIt();
  });
}

TClientDataSet* TDtMdBrindle::OpenPrsContrBegDS(bool isPrmDoctChecked, const QString& doctIdSet, const QDate& dtBeg,
                                                const QDate& dtEnd, bool isPrmDSBegDSEndChecked, const QString& dsUnCdBeg,
                                                const QString& dsUnCdEnd, bool isPrsAgeChecked, double prsAgeExtBeg,
                                                double prsAgeExtEnd) {
  return RunBuilder(2, [&](TfrmIndic& indic) {
    // The diagnosis range applies only with both ends given.
    const bool byDs = isPrmDSBegDSEndChecked && !dsUnCdBeg.trimmed().isEmpty() && !dsUnCdEnd.trimmed().isEmpty();
    // The age is taken on the visit. QString::number writes the decimal sign as a point whatever
    // the locale, which an SQL literal needs.
    const QString ageCond =
        isPrsAgeChecked ? QStringLiteral(" AND (CALCVISAGEEXT(Prs.PRS_DT_BITH, Vm.VIS_DT) BETWEEN %1 AND %2)")
                              .arg(QString::number(prsAgeExtBeg), QString::number(prsAgeExtEnd))
                        : QString();
    // Services and diagnoses are joined only so that the range can test them; they are not
    // selected, and DISTINCT folds the repeats. A visit with two services of two diagnoses each
    // makes four joined rows and ends as one. The test that CONTR_CD is not NULL keeps only visits
    // at which a method was begun, and two differently named methods begun at one visit stay two
    // rows.
    OpenSel(QStringLiteral(
                "SELECT DISTINCT Prs.*, Vm.VIS_DT, Vm.MDPRSSET_ID, Ms.MDPRSSET_DESCR, CALCVISAGEEXT(Prs.PRS_DT_BITH, "
                "Vm.VIS_DT) AS VISMD_AGE_EXT, Vm.VISMD_CD, Cn.CONTR_NAME, Addr.*, CAST(NULL AS VARCHAR(240)) AS "
                "PRS_DESCR, CAST(NULL AS VARCHAR(240)) AS PRS_ADDR_DESCR_REG, CAST(NULL AS VARCHAR(48)) AS DS_DESCR, "
                "H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC FROM VISITMED Vm LEFT OUTER JOIN MEDPERSSET Ms ON "
                "(Ms.MDPRSSET_ID = Vm.MDPRSSET_ID) LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = Vm.PRS_CD) LEFT OUTER JOIN "
                "GET_PERSHIST(Vm.PRS_CD, CAST(Vm.VIS_DT AS DATE)) H ON (H.PRS_ID_OUT = Vm.PRS_CD) LEFT OUTER JOIN "
                "PERSCONTR Pcn ON (Pcn.VISMD_CD_BEG = Vm.VISMD_CD) LEFT OUTER JOIN CONTR Cn ON (Cn.CONTR_CD = "
                "Pcn.CNTR_ID) LEFT OUTER JOIN VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD) LEFT OUTER JOIN VISITDS Vd ON "
                "(Vd.VISUSL_ID = Vu.VISUSL_ID) LEFT OUTER JOIN ADDR_UNPACK_KLADR(Prs.ADDR_ID_REG, Prs.STRT_ID_REG) Addr "
                "ON (1 = 1) WHERE (CAST(Vm.VIS_DT AS DATE) BETWEEN %1 AND %2) AND (Cn.CONTR_CD IS NOT NULL)%3%4%5 ORDER BY "
                "Ms.MDPRSSET_DESCR, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, Prs.PRS_DT_BITH")
                .arg(BrindleDt(dtBeg), BrindleDt(dtEnd), BrindleStaffCond(isPrmDoctChecked, doctIdSet, "Vm.MDPRSSET_ID"),
                     byDs ? QStringLiteral(" AND (Vd.DSUN_CD BETWEEN :DsBeg AND :DsEnd)") : QString(), ageCond),
            [&](TIBQuery* q) {
              // Without a diagnosis range the statement has no such parameters, so there is
              // nothing to bind. The ends are trimmed here just as in the test that sets byDs.
              if (!byDs) return;
              q->ParamByName(QStringLiteral("DsBeg")).SetAsString(dsUnCdBeg.trimmed());
              q->ParamByName(QStringLiteral("DsEnd")).SetAsString(dsUnCdEnd.trimmed());
            },
            indic);
    for (clDSSel->First(); !clDSSel->Eof(); clDSSel->Next()) {
      // The diagnosis query is inside the try as well, so a failure there also leaves the row
      // unchanged and lets the others be filled.
      try {
        clDSSel->Edit();
        QString ds;
        // Collects all diagnoses of the visit, not just those inside the chosen range, because the
        // range only decides which visits are listed. Two diagnoses read "a/b, c/d", with the
        // character of the disease after the slash.
        BrindleEach(IBqryTmpDet,
                   QStringLiteral("SELECT Vd.DSUN_CD, Dc.DSCH_CD_EXT FROM VISITUSL Vu INNER JOIN VISITDS Vd ON (Vd.VISUSL_ID "
                                  "= Vu.VISUSL_ID) LEFT OUTER JOIN DSCHAR Dc ON (Dc.DSCH_CD = Vd.DSCH_CD) WHERE Vu.VISMD_CD "
                                  "= :VisCd ORDER BY Vu.VISUSL_ID, Vd.VISDS_ID"),
                   [&](TIBQuery* d) {
                     // The visit code is read from the current row of the list, so this query must
                     // run before the loop moves on.
                     d->ParamByName(QStringLiteral("VisCd")).SetAsInteger(clDSSel->FieldByName(QStringLiteral("VISMD_CD"))->AsInteger());
                   },
                   [&](TIBQuery* d) { ds += QStringLiteral("%1/%2, ").arg(BrindleText(d, "DSUN_CD"), BrindleText(d, "DSCH_CD_EXT")); });
        ds.chop(2);
        // 48 is the width given to DS_DESCR by the cast in the main statement; longer lists are
        // cut.
        BrindleSet(*clDSSel, "DS_DESCR", ds.left(48));
        BrindleSetPrsTexts(*clDSSel, *Person, true, 240, "_REG");
        clDSSel->Post();
      } catch (const std::exception&) {
        clDSSel->Cancel();
      }
    }
    clDSSel->First();
    QString docts = QStringLiteral("Не задано");
    if (isPrmDoctChecked) AppProc->GetFilterPrmDescr(10, doctIdSet, docts);
    RepTitle = QStringLiteral("Назначение контрацепции за период: %1 - %2").arg(DateToStr(dtBeg), DateToStr(dtEnd));
    // The diagnosis text depends on byDs and not on the check box, so a range with one end blank
    // is shown as not set, matching what the statement did. Ages are printed with two decimals
    // because the part after the point stands for months: 18.1 is shown as 18.10.
    RepPrmDescr = QStringLiteral("Врач: %1; Диагноз: %2; Возраст: %3")
                      .arg(docts,
                           byDs ? QStringLiteral("%1 - %2").arg(DgnsCdDotted(dsUnCdBeg.trimmed()), DgnsCdDotted(dsUnCdEnd.trimmed()))
                                : QStringLiteral("Не задано"),
                           isPrsAgeChecked ? QStringLiteral("%1 - %2 год.мес/лет.мес")
                                                 .arg(QString::number(prsAgeExtBeg, 'f', 2), QString::number(prsAgeExtEnd, 'f', 2))
                                           : QStringLiteral("Не задано"));
    indic.StepIt();
  });
}

// ---- patients without a policy -------------------------------------------

TClientDataSet* TDtMdBrindle::OpenPrsNoPolicyDS(bool isPrmUslChecked, const QString& uslIdSet, const QDate& dtBeg,
                                                const QDate& dtEnd) {
  return RunBuilder(2, [&](TfrmIndic& indic) {
    // The begin of the period is also the date on which attachments and policies are judged. The
    // visit date only chooses the patients and the names valid then, so a patient renamed between
    // two visits in the period can appear under both names.
    const QString b = BrindleDt(dtBeg);
    // Both ends are inclusive and a missing end date means still valid. For a period from 1 March,
    // a policy of 1 January to 1 March counts as valid, while one begun on 2 March does not. The
    // same text goes into both the EXISTS and the NOT EXISTS test, so the two agree on what valid
    // means.
    const QString validOnBeg = QStringLiteral(
        "(Pi.PRS_CD = Prs.PRS_CD) AND ((%1 BETWEEN Pi.PRSINS_DT_BEG AND Pi.PRSINS_DT_END) OR ((Pi.PRSINS_DT_BEG <= %1) "
        "AND (Pi.PRSINS_DT_END IS NULL)))").arg(b);
    // A set of "-1" stands for all services and adds no condition, the same as with the filter
    // switched off.
    const QString usl = isPrmUslChecked && uslIdSet.trimmed() != QLatin1String("-1")
                            ? QStringLiteral(" AND (VisUsl.USL_CD IN (%1))").arg(CsvToIdList(uslIdSet))
                            : QString();
    // Listed: a policy valid on DtBeg names no insurer, or none is valid then.
    OpenSel(QStringLiteral(
                "SELECT DISTINCT L.LPU_CD, CAST(SUBSTRING(L.LPU_NAME FROM 1 FOR 240) AS VARCHAR(240)) AS LPU_NAME, "
                "Pu.UCH_CD, Uch.UCH_NAME, Prs.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, "
                "Prs.PRS_DT_BITH, %1, CAST(NULL AS VARCHAR(120)) AS PRS_DESCR, CAST(NULL AS VARCHAR(240)) AS "
                "PRS_ADDR_DESCR_REG FROM PERSON Prs INNER JOIN VISITMED VisMd ON (VisMd.PRS_CD = Prs.PRS_CD) INNER JOIN "
                "VISITUSL VisUsl ON (VisUsl.VISMD_CD = VisMd.VISMD_CD) LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, "
                "CAST(VisMd.VIS_DT AS DATE)) H ON (H.PRS_ID_OUT = Prs.PRS_CD) LEFT OUTER JOIN USL U ON (U.USL_CD = "
                "VisUsl.USL_CD) LEFT OUTER JOIN PERSDIR Pd ON (Pd.PRS_CD = Prs.PRS_CD) LEFT OUTER JOIN LPU L ON (L.LPU_ID "
                "= Pd.LPU_ID) LEFT OUTER JOIN PERSUCH Pu ON (Pu.PRS_CD = Prs.PRS_CD) LEFT OUTER JOIN UCH Uch ON "
                "(Uch.UCH_CD = Pu.UCH_CD) WHERE ((Pu.PRSUCH_ID IS NULL) OR (((Pu.PRSUCH_DT_BEG <= %2) OR "
                "(Pu.PRSUCH_DT_BEG IS NULL)) AND (Pu.PRSUCH_DT_END IS NULL))) AND (EXISTS (SELECT 1 FROM PERSINS Pi "
                "WHERE %3 AND (Pi.INSC_CD IS NULL)) OR NOT EXISTS (SELECT 1 FROM PERSINS Pi WHERE %3)) AND "
                "(CAST(VisMd.VIS_DT AS DATE) BETWEEN %2 AND %4)%5 ORDER BY L.LPU_CD, Pu.UCH_CD, H.PRS_SURNAME, "
                "H.PRS_NAME, H.PRS_PATRONYMIC")
                .arg(BrindleAddrCols("_REG"), b, validOnBeg, BrindleDt(dtEnd), usl),
            indic);
    // There is no try here, unlike in the contraception lists: an exception while making the texts
    // ends the loop and leaves the builder.
    for (clDSSel->First(); !clDSSel->Eof(); clDSSel->Next()) {
      clDSSel->Edit();
      // 120 is the width of PRS_DESCR in the statement above, which is narrower here than in the
      // contraception lists.
      BrindleSetPrsTexts(*clDSSel, *Person, false, 120, "_REG");
      clDSSel->Post();
    }
    clDSSel->First();
    QString usls = QStringLiteral("Не задано");
    if (isPrmUslChecked) AppProc->GetFilterPrmDescr(46, uslIdSet, usls);
    RepTitle = QStringLiteral("Список пациентов без страхового полиса за период: %1 - %2").arg(DateToStr(dtBeg), DateToStr(dtEnd));
    RepPrmDescr = QStringLiteral("Услуга: %1").arg(usls);
    indic.StepIt();
  });
}

TClientDataSet* TDtMdBrindle::OpenPrsNoPolicyHspDS(const QDate& dtBeg, const QDate& dtEnd) {
  // The period is tested against the begin of the course, and each matching course gives its own
  // row, as there is no DISTINCT. The end of a policy is exclusive: one that ends on the very day
  // the course begins does not count as valid at its begin. COALESCE makes a NULL series or number
  // equal to an empty one, so either form means not filled in.
  return RunBuilder(2, [&](TfrmIndic& indic) {
    // Listed: a policy of the course's payment type without a policy type,
    // valid at the course's begin, with neither series nor number; or no
    // policy row at all.
    OpenSel(QStringLiteral(
                "SELECT Pd.PODR_NAME_JOIN, Pc.PRSCS_DT_BEG, Pc.PRSCS_DT_END, Prs.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, "
                "H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH, Prs.PRS_PASP_SER, Prs.PRS_PASP_NMB, %1, Tp.TPP_NAME, "
                "Dg.DSUN_CD AS DSUN_CD_OUT, CAST(NULL AS VARCHAR(240)) AS PRS_ADDR_DESCR_PLC, CAST(NULL AS VARCHAR(8)) AS "
                "DSUN_CD_OUT_DESCR FROM PERSCURS Pc INNER JOIN PERSON Prs ON (Prs.PRS_CD = Pc.PRS_CD) INNER JOIN TYPEPAY "
                "Tp ON (Tp.TPP_CD = Pc.TPP_CD) LEFT OUTER JOIN GET_PRSCS_DGNS(Pc.PRSCS_CD, 1, 1) Dg ON (Dg.PRSCS_ID_OUT = "
                "Pc.PRSCS_CD) LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, Pc.PRSCS_DT_BEG) H ON (H.PRS_ID_OUT = Prs.PRS_CD) "
                "LEFT OUTER JOIN PODR Pd ON (Pd.PODR_ID = Pc.PODR_ID) WHERE (Pc.PRSCS_DT_BEG BETWEEN %2 AND %3) AND "
                "(EXISTS (SELECT 1 FROM PERSINS Pi WHERE (Pi.PRS_CD = Pc.PRS_CD) AND (Pi.TPP_CD = Pc.TPP_CD) AND "
                "(Pi.PLCYTP_ID IS NULL) AND (Pi.PRSINS_DT_BEG <= Pc.PRSCS_DT_BEG) AND ((Pi.PRSINS_DT_END > "
                "Pc.PRSCS_DT_BEG) OR (Pi.PRSINS_DT_END IS NULL)) AND (COALESCE(Pi.PRSINS_POLICY_SER, '') = '') AND "
                "(COALESCE(Pi.PRSINS_POLICY_NMB, '') = '')) OR NOT EXISTS (SELECT 1 FROM PERSINS Pi WHERE Pi.PRS_CD = "
                "Pc.PRS_CD)) ORDER BY H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC")
                .arg(BrindleAddrCols("_PLC"), BrindleDt(dtBeg), BrindleDt(dtEnd)),
            indic);
    // Both texts are made from columns already in the row, so this loop runs no query of its own.
    for (clDSSel->First(); !clDSSel->Eof(); clDSSel->Next()) {
      clDSSel->Edit();
      BrindleSet(*clDSSel, "PRS_ADDR_DESCR_PLC", BrindleAddrText(clDSSel, "_PLC").left(240));
      // The raw code stays in DSUN_CD_OUT, and the dotted form goes into a separate column whose
      // width is 8.
      BrindleSet(*clDSSel, "DSUN_CD_OUT_DESCR", DgnsCdDotted(BrindleText(clDSSel, "DSUN_CD_OUT")).left(8));
      clDSSel->Post();
    }
    clDSSel->First();
    RepTitle = QStringLiteral("Список пациентов без страхового полиса для стационара за период: %1 - %2")
                   .arg(DateToStr(dtBeg), DateToStr(dtEnd));
    indic.StepIt();
  });
}
