// The checks of group 8 on the content of completed cases: examination
// cases, services and operations, diagnoses and quantities (8.10, 8.17 to
// 8.28).
#include "DMDataCheckIB.h"

#include "AppHandlers.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Err.h"
#include "DTools2Qry.h"
#include "DTools2Text.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "UnPersHist.h"
#include "UnModelSql.h"
#include "UnOperation.h"
#include "UnPersSluch.h"
#include "UnPersSluchUsl.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <set>
#include <unordered_map>

namespace {

// These helpers read the row the query stands on, so call them only from an EachRow callback or
// between First and Eof. The name must match a selected column or its AS alias: a changed alias in
// the SQL needs the same change here.
QString prsSlExmStr(TIBQuery* q, const char* f) { return q->FieldByName(QLatin1String(f))->AsString(); }
int prsSlExmInt(TIBQuery* q, const char* f) { return q->FieldByName(QLatin1String(f))->AsInteger(); }
// A null date prints as an empty string. Outer-joined columns rely on this: a patient without a
// social status record in 8.10 gets blank status dates in the line.
QString prsSlExmDt(TIBQuery* q, const char* f) {
  TField* fld = q->FieldByName(QLatin1String(f));
  return fld->IsNull() ? QString() : DateToStr(fld->AsDate());
}
// Prints two decimals, so 1.5 becomes 1.50 and the quantity and its limits in 8.27 line up in
// form.
QString prsSlExmNum(TIBQuery* q, const char* f) {
  return QString::number(q->FieldByName(QLatin1String(f))->AsFloat(), 'f', 2);
}
// The names of the query's name record (alias H).
QString prsSlExmNames(TIBQuery* q) {
  // The three names go into one arg call, which replaces the placeholders in a single pass. A name
  // holding a percent sign and a digit is therefore not taken for a placeholder here.
  return QStringLiteral("%1 %2 %3").arg(prsSlExmStr(q, "PRS_SURNAME"), prsSlExmStr(q, "PRS_NAME"),
                                        prsSlExmStr(q, "PRS_PATRONYMIC"));
}
// The name record valid on the case's begin (alias H).
const char* const cPrsSlExmHist =
    " LEFT OUTER JOIN GET_PERSHIST(Ps.PRS_CD, Ps.PRSSL_DT_BEG) H ON (H.PRS_ID_OUT = Ps.PRS_CD)";
// The columns come from alias H, so a statement that uses this list must also insert
// cPrsSlExmHist. The same text serves as select list, GROUP BY and ORDER BY, which keeps the three
// in step.
const char* const cPrsSlExmNames = "H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC";
// An examination case: one with at least one examination kind.
const char* const cPrsSlExmIsExam = " AND EXISTS (SELECT 1 FROM PERSSLUCHMDEXMTP Pe WHERE Pe.PRSSL_ID = Ps.PRSSL_ID)";

// Check 8.18: the preventive examination and the least interval in days.
const struct {
  // Compared with USL_CD_EXT, the service's outer code, and not with the numeric USL_CD that joins
  // the tables.
  const char* UslCdExt;
  // The bound is strict: an interval of 729 days is reported, one of exactly 730 is not.
  int Days;
} cPrsSlExm8_18 = {"1.1.3.065", 730};
// Checks 8.19 and 8.21: the COVID diagnoses, the accompanying ranges that
// excuse them and the least age; the closing and examination letters.
const struct {
  // Diagnosis codes are matched whole and without a dot; a longer code that merely begins with
  // U071 would not match the IN list.
  const char* Ds1;
  const char* Ds2;
  // The ranges are compared as text with BETWEEN, both ends included. The nines pad the upper end
  // so that longer codes of the last group still fall inside: O998 sorts before O999999 and Z358
  // before Z359999, while Z36 sorts after it and stays outside.
  const char* OBeg;
  const char* OEnd;
  const char* ZBeg;
  const char* ZEnd;
  // Inclusive: a patient who is 18 by CALCVISAGE on the day the case begins is checked.
  int AgeMin;
} cPrsSlExm8_19 = {"U071", "U072", "O00", "O999999", "Z34", "Z359999", 18};
const struct {
  // All three values are prefixes, used with STARTING WITH, so Z covers Z000 as well as Z348.
  const char* Closing;
  const char* Exam1;
  const char* Exam2;
} cPrsSlExm8_21 = {"Z", "R", "Z"};
// Check 8.17: the selection kind a case's service must have.
const int cPrsSlExm8_17SelrCd = 3;

// The staff-set filter of 8.25 and 8.26: the visit's (alias VisMd) staff set
// holds one of the chosen doctors; empty for all doctors.
QString prsSlExmSetCond(const TDtMdDataCheckIB& dm) {
  // The text from DoctCond goes in directly after a closed parenthesis, so it has to bring its own
  // leading AND. Its alias must be the DoctSpc joined in the subquery below.
  const QString c = dm.DoctCond(QStringLiteral("DoctSpc"));
  if (c.isEmpty()) return c;
  // Written as EXISTS and not as a join, so a staff set with two of the chosen doctors still gives
  // one row per visit. The enclosing statement must have VISITMED under the alias VisMd.
  return QStringLiteral(" AND EXISTS (SELECT MdPrsSetItm2.MDPRSSET_ID FROM MEDPERSSETITM MdPrsSetItm2 INNER JOIN "
                        "DOCTSPEC DoctSpc ON (DoctSpc.DOCTSPC_ID = MdPrsSetItm2.DOCTSPC_ID) WHERE "
                        "(MdPrsSetItm2.MDPRSSET_ID = VisMd.MDPRSSET_ID)%1)")
      .arg(c);
}
// The names of a patient on a date through the patient object; a failed
// load raises its text. A missing patronymic prints as nothing.
QString prsSlExmPersonFio(TPerson& person, int prsCd, const QDate& date) {
  // One person object serves many rows: the id has to be set before the load, and the names read
  // from Hist belong to the latest load. The string is built before the next call replaces them.
  person.SetId(prsCd);
  if (!person.LoadOnDate(date)) throw Exception(person.LastError());
  return QStringLiteral("%1 %2 %3").arg(person.Hist()->Surname(), person.Hist()->Name(), person.Hist()->PatronymicText());
}

}  // namespace

// ---- examination cases -------------------------------------------------------

void TDtMdDataCheckIB::Check8_10(QStringList& lines, const QDate&, const QDate&) {
  // The two date parameters are ignored; the period comes from DtBegSql and DtEndSql. Cases are
  // chosen by their end date with both bounds included, so one that began before the period counts
  // if it ended within it.
  try {
    // The counter is given the same list the result lines go to. The callbacks call Next before
    // they append their line; keep that order, here and in the other checks that use THits.
    THits hits{lines, QStringLiteral("*** Предупреждение 8.10 *** (Отсутствие записи о социальном статусе у пациента "
                                     "при медобследовании / дата начала соц. статуса выходит за границы периода "
                                     "обследования)")};
    // A status row passes when it starts strictly before the case and is open or ends on the
    // case's first day or later. For a case beginning on the 10th, a status from the 1st to the
    // 10th passes, while one starting on the 10th is listed. The outer join with the test for a
    // null PRSSCST_ID brings in patients who have no status at all.
    EachRow(QStringLiteral("SELECT DISTINCT Ps.PRS_CD, Ps.PRSSL_DT_BEG, Ps.PRSSL_DT_END, Sc.PRSSCST_DT_BEG, "
                           "Sc.PRSSCST_DT_END, %1 FROM PERSSLUCH Ps LEFT OUTER JOIN PERSSOCST Sc ON (Sc.PRS_CD = "
                           "Ps.PRS_CD)%2 WHERE (Ps.PRSSL_DT_END BETWEEN %3 AND %4) AND (Ps.OSSIDACCTP_ID IN (0, 1))%5 "
                           "AND ((Sc.PRSSCST_ID IS NULL) OR NOT ((Sc.PRSSCST_DT_BEG < Ps.PRSSL_DT_BEG) AND "
                           "((Sc.PRSSCST_DT_END >= Ps.PRSSL_DT_BEG) OR (Sc.PRSSCST_DT_END IS NULL)))) ORDER BY %1")
                .arg(QLatin1String(cPrsSlExmNames), QLatin1String(cPrsSlExmHist), DtBegSql(), DtEndSql(),
                     QLatin1String(cPrsSlExmIsExam)),
            [&](TIBQuery* q) {
              // Taken once per row and before the line is built, so the printed numbers run on
              // without gaps.
              const int nmb = hits.Next();
              // Chained arg calls fill the lowest placeholder still open, so the calls must stay
              // in the order of the numbers in the text. When a column is inserted in the middle,
              // both the text and the chain have to move together.
              lines << QStringLiteral("%1 Код: %2 ФИО: %3, ДатаНачОбсл: %4 ДатаКонОбсл: %5, ДатаНачСоцСтат: %6 "
                                      "ДатаКонСоцСтат: %7")
                           .arg(nmb)
                           .arg(prsSlExmInt(q, "PRS_CD"))
                           .arg(prsSlExmNames(q), prsSlExmDt(q, "PRSSL_DT_BEG"), prsSlExmDt(q, "PRSSL_DT_END"),
                                prsSlExmDt(q, "PRSSCST_DT_BEG"), prsSlExmDt(q, "PRSSCST_DT_END"));
            });
  } catch (const std::exception& e) {
    // Lines appended before the failure stay in the result, because this check writes straight
    // into the list. Compare 8.25 and 8.26, which gather their lines first.
    ShowCheckError(e, true);
  }
}

// Groups an examination case's visit diagnoses by code and reports a code that carries more than
// one disease character. J069 recorded once with character 1 and once with 2 counts 2 and is
// reported. COUNT DISTINCT skips nulls, so character 1 next to a missing one counts 1 and passes.
void TDtMdDataCheckIB::Check8_20(QStringList& lines, const QDate&, const QDate&) {
  try {
    THits hits{lines, QStringLiteral("*** Предупреждение 8.20 *** (Медобследование: различные значения характера "
                                     "заболевания для одного DS)")};
    // The name columns stand in GROUP BY because they are selected. PRSSL_ID in the group keeps
    // the comparison within one case: different characters in two cases of the same patient are
    // not a hit.
    EachRow(QStringLiteral("SELECT %1, Ps.PRS_CD, Ps.PRSSL_ID, Vd.DSUN_CD, COUNT(DISTINCT Vd.DSCH_CD) AS DSCH_CNT FROM "
                           "PERSSLUCH Ps LEFT OUTER JOIN VISITUSL Vu ON (Vu.PRSSL_ID = Ps.PRSSL_ID) LEFT OUTER JOIN "
                           "VISITDS Vd ON (Vd.VISUSL_ID = Vu.VISUSL_ID)%2 WHERE (Ps.PRSSL_DT_END BETWEEN %3 AND %4) AND "
                           "(Ps.OSSIDACCTP_ID IN (0, 1))%5 GROUP BY %1, Ps.PRS_CD, Ps.PRSSL_ID, Vd.DSUN_CD HAVING "
                           "COUNT(DISTINCT Vd.DSCH_CD) > 1")
                .arg(QLatin1String(cPrsSlExmNames), QLatin1String(cPrsSlExmHist), DtBegSql(), DtEndSql(),
                     QLatin1String(cPrsSlExmIsExam)),
            [&](TIBQuery* q) {
              const int nmb = hits.Next();
              lines << QStringLiteral("%1 Код: %2 ФИО: %3, ЗС: %4, DS: %5, КолХарЗаб: %6")
                           .arg(nmb)
                           .arg(prsSlExmInt(q, "PRS_CD"))
                           .arg(prsSlExmNames(q))
                           .arg(prsSlExmInt(q, "PRSSL_ID"))
                           .arg(prsSlExmStr(q, "DSUN_CD"))
                           .arg(prsSlExmInt(q, "DSCH_CNT"));
            });
  } catch (const std::exception& e) {
    ShowCheckError(e, true);
  }
}

// Looks at examination cases closed with a Z diagnosis and reports the visit diagnoses that begin
// with neither R nor Z. A case closed with Z000 whose visits hold R739 and J069 gives one line,
// for J069.
void TDtMdDataCheckIB::Check8_21(QStringList& lines, const QDate&, const QDate&) {
  try {
    const auto& c = cPrsSlExm8_21;
    THits hits{lines, QStringLiteral("*** Ошибка 8.21 *** (Медобследование: некорретный DS при закрытии ЗС)")};
    // The joins are outer, yet a case without visit diagnoses gives no line: NOT over a null
    // comparison is unknown, and WHERE drops the row. DISTINCT folds repeats of the same diagnosis
    // in several visits of a case into one line.
    EachRow(
        QStringLiteral("SELECT DISTINCT %1, Ps.PRS_CD, Ps.PRSSL_ID, Ps.DSUN_CD AS DSUN_CD_PRSSL, Vd.DSUN_CD AS "
                       "DSUN_CD_VISUSL FROM PERSSLUCH Ps LEFT OUTER JOIN VISITUSL Vu ON (Vu.PRSSL_ID = Ps.PRSSL_ID) LEFT "
                       "OUTER JOIN VISITDS Vd ON (Vd.VISUSL_ID = Vu.VISUSL_ID)%2 WHERE (Ps.PRSSL_DT_END BETWEEN %3 AND "
                       "%4) AND (Ps.OSSIDACCTP_ID IN (0, 1))%5 AND (Ps.DSUN_CD STARTING WITH :Closing) AND NOT "
                       "(Vd.DSUN_CD STARTING WITH :Exam1) AND NOT (Vd.DSUN_CD STARTING WITH :Exam2)")
            .arg(QLatin1String(cPrsSlExmNames), QLatin1String(cPrsSlExmHist), DtBegSql(), DtEndSql(),
                 QLatin1String(cPrsSlExmIsExam)),
        [&](TIBQuery* q) {
          const int nmb = hits.Next();
          lines << QStringLiteral("%1 Код: %2 ФИО: %3, ЗС: %4, DS_закрытия: %5, DS_при_обследов: %6")
                       .arg(nmb)
                       .arg(prsSlExmInt(q, "PRS_CD"))
                       .arg(prsSlExmNames(q))
                       .arg(prsSlExmInt(q, "PRSSL_ID"))
                       .arg(prsSlExmStr(q, "DSUN_CD_PRSSL"), prsSlExmStr(q, "DSUN_CD_VISUSL"));
        },
        [&c](TIBQuery* q) {
          // The prefixes are bound as parameters, and the names must equal those after the colons
          // in the SQL. Capturing c by reference is fine, since it refers to a constant that lives
          // as long as the program.
          q->ParamByName(QStringLiteral("Closing")).SetAsString(QLatin1String(c.Closing));
          q->ParamByName(QStringLiteral("Exam1")).SetAsString(QLatin1String(c.Exam1));
          q->ParamByName(QStringLiteral("Exam2")).SetAsString(QLatin1String(c.Exam2));
        });
  } catch (const std::exception& e) {
    ShowCheckError(e, true);
  }
}

// ---- simple case checks ------------------------------------------------------

void TDtMdDataCheckIB::Check8_17(QStringList& lines, const QDate&, const QDate&) {
  // There is no try block here, nor in the checks from 8.18 to 8.24 that follow except those
  // above, so an exception that leaves EachRow goes on to the caller.
  THits hits{lines, QStringLiteral("*** Ошибка 8.17 *** (В ЗС указана услуга не соответствующая виду выборки для ЗС)")};
  // The inner join leaves out cases with no service, and a service whose SELR_CD is null is not
  // reported either, as the comparison with 3 is then unknown. The integer goes in through a
  // second arg call and takes %3, the lowest number left after the two dates.
  EachRow(QStringLiteral("SELECT Ps.PRS_CD, Ps.PRSSL_ID, Ps.USL_CD FROM PERSSLUCH Ps INNER JOIN USL U ON (U.USL_CD = "
                         "Ps.USL_CD) WHERE (Ps.PRSSL_DT_END BETWEEN %1 AND %2) AND (Ps.OSSIDACCTP_ID IN (0, 1)) AND "
                         "(U.SELR_CD <> %3)")
              .arg(DtBegSql(), DtEndSql())
              .arg(cPrsSlExm8_17SelrCd),
          [&](TIBQuery* q) {
            // The statement selects no name columns; the names are fetched through PersFIO by
            // patient code, once for each reported row.
            const int prsCd = prsSlExmInt(q, "PRS_CD");
            const int nmb = hits.Next();
            lines << QStringLiteral("%1 Код: %2, ФИО: %3, ЗС: %4, Услуга: %5")
                         .arg(nmb)
                         .arg(prsCd)
                         .arg(PersFIO(prsCd))
                         .arg(prsSlExmInt(q, "PRSSL_ID"))
                         .arg(prsSlExmInt(q, "USL_CD"));
          });
}

// Pairs each case of the period with the patient's other cases of the same service and lists the
// pairs that lie too close. The other case is bound neither to the period nor to an account type.
// If it ended 400 days earlier, DAY_CNT is 400 and the pair is listed; at 730 it is not. When both
// cases end in the period, each takes its turn as Ps and the counts are 400 and -400.
void TDtMdDataCheckIB::Check8_18(QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Ошибка 8.18 *** (Со дня проведения предыдущего профосмотра (1.1.3.065) прошло "
                                   "менее 2-х лет)")};
  // Every other case of the patient with the same service (no duplicate
  // removal); a later other case gives a negative day count.
  EachRow(QStringLiteral("SELECT Ps.PRS_CD, Ps.PRSSL_ID, Ps.PRSSL_DT_END, P2.PRSSL_DT_END AS PRSSL_DT_END_PRIOR, "
                         "DATEDIFF(DAY FROM P2.PRSSL_DT_END TO Ps.PRSSL_DT_END) AS DAY_CNT, %1 FROM PERSSLUCH Ps INNER "
                         "JOIN USL U ON (U.USL_CD = Ps.USL_CD) INNER JOIN PERSSLUCH P2 ON ((P2.PRS_CD = Ps.PRS_CD) AND "
                         "(P2.USL_CD = Ps.USL_CD) AND (P2.PRSSL_ID <> Ps.PRSSL_ID))%2 WHERE (Ps.PRSSL_DT_END BETWEEN %3 "
                         "AND %4) AND (Ps.OSSIDACCTP_ID IN (0, 1)) AND (U.USL_CD_EXT = :Usl) AND (DATEDIFF(DAY FROM "
                         "P2.PRSSL_DT_END TO Ps.PRSSL_DT_END) < %5) ORDER BY %1")
              .arg(QLatin1String(cPrsSlExmNames), QLatin1String(cPrsSlExmHist), DtBegSql(), DtEndSql())
              .arg(cPrsSlExm8_18.Days),
          [&](TIBQuery* q) {
            const int nmb = hits.Next();
            // The two dates are the ends DATEDIFF was taken from, so the printed day count can be
            // checked against the line itself.
            lines << QStringLiteral("%1 Код: %2, ФИО: %3, ЗС: %4, ДатаКон: %5, ДатаКонПред: %6, КолДней: %7")
                         .arg(nmb)
                         .arg(prsSlExmInt(q, "PRS_CD"))
                         .arg(prsSlExmNames(q))
                         .arg(prsSlExmInt(q, "PRSSL_ID"))
                         .arg(prsSlExmDt(q, "PRSSL_DT_END"), prsSlExmDt(q, "PRSSL_DT_END_PRIOR"))
                         .arg(prsSlExmInt(q, "DAY_CNT"));
          },
          [](TIBQuery* q) { q->ParamByName(QStringLiteral("Usl")).SetAsString(QLatin1String(cPrsSlExm8_18.UslCdExt)); });
}

// Starts from the service row that closed the case (PRSSL_CLOSED = 1) and its main diagnosis
// (DSTP_CD = 1). A case is listed when either the drug record or the weight is missing, not just
// when both are.
void TDtMdDataCheckIB::Check8_19(QStringList& lines, const QDate&, const QDate&) {
  const auto& c = cPrsSlExm8_19;
  THits hits{lines, QStringLiteral("*** Ошибка 8.19 *** (Не указаны сведения о введенном лекарственном препарате или "
                                   "вес пациента)")};
  // The two proofs are sought in different places: the drug must belong to the visit of the
  // closing service, while a weight in one visit of the case is enough. The excuse is an
  // accompanying diagnosis (DSTP_CD = 2) on the closing service itself; U071 there together with
  // Z34 takes the case out of the check.
  EachRow(
      QStringLiteral(
          "SELECT Ps.PRS_CD, Ps.PRSSL_ID, Ps.PRSSL_DT_BEG, Ps.PRSSL_DT_END FROM PERSSLUCH Ps INNER JOIN VISITUSL Vu ON "
          "((Vu.PRSSL_ID = Ps.PRSSL_ID) AND (Vu.PRSSL_CLOSED = 1)) INNER JOIN VISITDS Vd ON ((Vd.VISUSL_ID = "
          "Vu.VISUSL_ID) AND (Vd.DSTP_CD = 1)) INNER JOIN PERSON Prs ON (Prs.PRS_CD = Ps.PRS_CD) WHERE "
          "(Ps.PRSSL_DT_END BETWEEN %1 AND %2) AND (Vd.DSUN_CD IN (:Ds1, :Ds2)) AND NOT EXISTS (SELECT 1 FROM VISITDS "
          "D2 WHERE (D2.VISUSL_ID = Vu.VISUSL_ID) AND (D2.DSTP_CD = 2) AND ((D2.DSUN_CD BETWEEN :OBeg AND :OEnd) OR "
          "(D2.DSUN_CD BETWEEN :ZBeg AND :ZEnd))) AND ((NOT EXISTS (SELECT 1 FROM DRUGCOVID Dc WHERE Dc.VISMD_ID = "
          "Vu.VISMD_CD)) OR (NOT EXISTS (SELECT 1 FROM VISITUSL U3 INNER JOIN VISITMED M3 ON (M3.VISMD_CD = "
          "U3.VISMD_CD) WHERE (U3.PRSSL_ID = Ps.PRSSL_ID) AND (M3.VISMD_WEIGHT IS NOT NULL)))) AND "
          "(CALCVISAGE(Prs.PRS_DT_BITH, Ps.PRSSL_DT_BEG) >= %3) ORDER BY Ps.PRS_CD")
          .arg(DtBegSql(), DtEndSql())
          .arg(c.AgeMin),
      [&](TIBQuery* q) {
        const int prsCd = prsSlExmInt(q, "PRS_CD");
        const int nmb = hits.Next();
        lines << QStringLiteral("%1 Код: %2, ФИО: %3, ЗС леч: %4, Даты: %5 - %6")
                     .arg(nmb)
                     .arg(prsCd)
                     .arg(PersFIO(prsCd))
                     .arg(prsSlExmInt(q, "PRSSL_ID"))
                     .arg(prsSlExmDt(q, "PRSSL_DT_BEG"), prsSlExmDt(q, "PRSSL_DT_END"));
      },
      [&c](TIBQuery* q) {
        // Pairs each parameter name with its value. The names repeat those after the colons in the
        // statement, so a parameter added to the SQL needs an entry here.
        const std::pair<const char*, const char*> ps[] = {{"Ds1", c.Ds1},   {"Ds2", c.Ds2},   {"OBeg", c.OBeg},
                                                          {"OEnd", c.OEnd}, {"ZBeg", c.ZBeg}, {"ZEnd", c.ZEnd}};
        for (const auto& [n, v] : ps) q->ParamByName(QLatin1String(n)).SetAsString(QLatin1String(v));
      });
}

void TDtMdDataCheckIB::Check8_22(QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Ошибка 8.22 *** (Не указана цель посещения для ЗС)")};
  // Unlike its neighbours, this check does not filter on OSSIDACCTP_ID; it takes the cases whose
  // TPP_CD equals TppCdOms. The case id is not selected, so two cases of one patient with the same
  // begin and end come out of DISTINCT as a single line.
  EachRow(QStringLiteral("SELECT DISTINCT Ps.PRS_CD, %1, H.PRS_SEX, Prs.PRS_DT_BITH, Ps.PRSSL_DT_BEG, Ps.PRSSL_DT_END "
                         "FROM PERSSLUCH Ps LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = Ps.PRS_CD)%2 WHERE "
                         "(Ps.PRSSL_DT_END BETWEEN %3 AND %4) AND (Ps.TPP_CD = %5) AND (Ps.VISGL_ID IS NULL) ORDER BY "
                         "%1")
              .arg(QLatin1String(cPrsSlExmNames), QLatin1String(cPrsSlExmHist), DtBegSql(), DtEndSql())
              .arg(GlbVarGet(DtMdObj)->TppCdOms),
          [&](TIBQuery* q) {
            const int nmb = hits.Next();
            lines << QStringLiteral("%1 Код: %2 ФИО: %3, %4, %5 ДатаНач: %6, ДатаКон: %7")
                         .arg(nmb)
                         .arg(prsSlExmInt(q, "PRS_CD"))
                         .arg(prsSlExmNames(q), prsSlExmStr(q, "PRS_SEX"), prsSlExmDt(q, "PRS_DT_BITH"),
                              prsSlExmDt(q, "PRSSL_DT_BEG"), prsSlExmDt(q, "PRSSL_DT_END"));
          });
}

// The first parameter is not used; the choice of doctors comes from DoctCond. The joins through
// MEDPERSSETITM and DOCTSPEC to DOCT exist to supply the alias Dct that this condition is built
// on, so they cannot be dropped even though no column of theirs is selected.
void TDtMdDataCheckIB::Check8_23(const QString&, QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Ошибка 8.23 *** (Не указана медицинская услуга для посещений входящих в ЗС)")};
  // The services of the case without an operation, unless the case has an
  // examination kind of a dispensary type (asked inside the statement).
  EachRow(QStringLiteral("SELECT Ps.PRS_CD, Ps.PRSSL_ID, Vm.VIS_DT, Ms.MDPRSSET_DESCR FROM PERSSLUCH Ps INNER JOIN "
                         "VISITUSL Vu ON (Vu.PRSSL_ID = Ps.PRSSL_ID) INNER JOIN VISITMED Vm ON (Vm.VISMD_CD = "
                         "Vu.VISMD_CD) INNER JOIN MEDPERSSETITM Mpi ON (Mpi.MDPRSSET_ID = Vm.MDPRSSET_ID) INNER JOIN "
                         "DOCTSPEC Dsp ON (Dsp.DOCTSPC_ID = Mpi.DOCTSPC_ID) INNER JOIN DOCT Dct ON (Dct.DOCT_ID = "
                         "Dsp.DOCT_ID) INNER JOIN MEDPERSSET Ms ON (Ms.MDPRSSET_ID = Vm.MDPRSSET_ID) WHERE "
                         "(Ps.PRSSL_DT_END BETWEEN %1 AND %2) AND (Ps.TPP_CD = %3) AND (Ps.OSSIDACCTP_ID IN (0, 1)) AND "
                         "(Vu.OSSIDACCTP_ID IN (0, 1)) AND (Vu.OPER_ID IS NULL)%4 AND NOT EXISTS (SELECT 1 FROM "
                         "PERSSLUCHMDEXMTP Pe INNER JOIN MEDEXMTP Me ON (Me.MDEXMTP_ID = Pe.MDEXMTP_ID) WHERE "
                         "(Pe.PRSSL_ID = Ps.PRSSL_ID) AND (Me.DSPTP_ID IS NOT NULL)) ORDER BY Ps.PRS_CD, Vm.VIS_DT")
              .arg(DtBegSql(), DtEndSql())
              .arg(GlbVarGet(DtMdObj)->TppCdOms)
              .arg(DoctCond(QStringLiteral("Dct"), true)),
          [&](TIBQuery* q) {
            const int prsCd = prsSlExmInt(q, "PRS_CD");
            const int nmb = hits.Next();
            // One line describes a visit and not the whole case: the date is the visit's VIS_DT,
            // and the staff set is the one recorded for it.
            lines << QStringLiteral("%1 Код: %2, ФИО: %3, ИдСлуч: %4; Дата: %5; Meд перс: %6")
                         .arg(nmb)
                         .arg(prsCd)
                         .arg(PersFIO(prsCd))
                         .arg(prsSlExmInt(q, "PRSSL_ID"))
                         .arg(prsSlExmDt(q, "VIS_DT"), prsSlExmStr(q, "MDPRSSET_DESCR"));
          });
}

// Whether a referral is needed is a property of the service: USL_PRSDIR_REQ = 1 makes PRSDIR_CD
// mandatory for the case. A case without a service drops out at the inner join.
void TDtMdDataCheckIB::Check8_24(QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Ошибка 8.24 *** (Отсутствие исходящего направления для диагностической услуги)")};
  // DISTINCT works without the case id, so cases alike in patient, dates and service share one
  // line.
  EachRow(QStringLiteral("SELECT DISTINCT Ps.PRS_CD, %1, Ps.PRSSL_DT_BEG, Ps.PRSSL_DT_END, U.USL_CD_EXT FROM PERSSLUCH "
                         "Ps INNER JOIN USL U ON (U.USL_CD = Ps.USL_CD)%2 WHERE (Ps.PRSSL_DT_END BETWEEN %3 AND %4) AND "
                         "(Ps.TPP_CD = %5) AND (U.USL_PRSDIR_REQ = 1) AND (Ps.PRSDIR_CD IS NULL) ORDER BY Ps.PRS_CD")
              .arg(QLatin1String(cPrsSlExmNames), QLatin1String(cPrsSlExmHist), DtBegSql(), DtEndSql())
              .arg(GlbVarGet(DtMdObj)->TppCdOms),
          [&](TIBQuery* q) {
            const int nmb = hits.Next();
            lines << QStringLiteral("%1 Код: %2 ФИО: %3; Дата нач: %4; Дата кон: %5; Услуга: %6")
                         .arg(nmb)
                         .arg(prsSlExmInt(q, "PRS_CD"))
                         .arg(prsSlExmNames(q), prsSlExmDt(q, "PRSSL_DT_BEG"), prsSlExmDt(q, "PRSSL_DT_END"),
                              prsSlExmStr(q, "USL_CD_EXT"));
          });
}

// Compares the quantity that GET_PRSSL_QTTY returns for the case with the limits of its service,
// both limits included. With limits 1 and 3, a quantity of 3 passes and 3.5 is listed.
void TDtMdDataCheckIB::Check8_27(QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Ошибка 8.27 *** (Недопустимое количество УЕТ для ЗС)")};
  // The test against 0.01 leaves out zero quantities, and also null ones, since a comparison with
  // null does not hold. The function is joined with the case id as its argument, so PERSSLUCH has
  // to come before it in the join order.
  EachRow(QStringLiteral("SELECT DISTINCT Ps.PRS_CD, Ps.PRSSL_ID, U.USL_CD_EXT, Gq.PRSSL_UET_QTTY, U.USL_UET_MIN, "
                         "U.USL_UET_MAX FROM PERSSLUCH Ps INNER JOIN USL U ON (U.USL_CD = Ps.USL_CD) LEFT OUTER JOIN "
                         "GET_PRSSL_QTTY(Ps.PRSSL_ID) Gq ON (Gq.PRSSL_ID_OUT = Ps.PRSSL_ID) WHERE (Ps.PRSSL_DT_END "
                         "BETWEEN %1 AND %2) AND (Gq.PRSSL_UET_QTTY >= 0.01) AND NOT (Gq.PRSSL_UET_QTTY BETWEEN "
                         "U.USL_UET_MIN AND U.USL_UET_MAX)")
              .arg(DtBegSql(), DtEndSql()),
          [&](TIBQuery* q) {
            const int prsCd = prsSlExmInt(q, "PRS_CD");
            const int nmb = hits.Next();
            lines << QStringLiteral("%1 Код: %2, ФИО: %3, ИдСлуч: %4; Услуга: %5; УЕТ: %6; Min-Max: %7 - %8")
                         .arg(nmb)
                         .arg(prsCd)
                         .arg(PersFIO(prsCd))
                         .arg(prsSlExmInt(q, "PRSSL_ID"))
                         .arg(prsSlExmStr(q, "USL_CD_EXT"), prsSlExmNum(q, "PRSSL_UET_QTTY"),
                              prsSlExmNum(q, "USL_UET_MIN"), prsSlExmNum(q, "USL_UET_MAX"));
          });
}

// ---- gathered lines ----------------------------------------------------------

void TDtMdDataCheckIB::Check8_25(const QString&, QStringList& lines, const QDate&, const QDate&) {
  // Works in two passes over the same set of cases. The first lists services without an operation
  // and collects the rest; the second tests the collected ones against the operations allowed for
  // the case's service. Both feed one list, so a single heading covers both kinds of line.
  try {
    // Shared by both passes and loaded anew for each name that is printed.
    TPerson person(DtMdObj);
    // Lines are held here until both passes are through, so the result receives either the
    // complete block with its heading or nothing from this check.
    QStringList found;
    int nmb = 0;
    // Filled by the first pass with the VISUSL_ID of services that have an operation and read by
    // the second, so the passes cannot be swapped.
    std::vector<int> withOper;
    // The services of the cases whose service needs a main medical service.
    auto from = [this](const QString& join) {
      // The join text lands before WHERE, and the statement ends inside its conditions, so a
      // caller may append more of them with a leading AND, as the second pass does. Using one
      // builder for both passes keeps their filters the same.
      return QStringLiteral("FROM PERSSLUCH Ps INNER JOIN USL U ON (U.USL_CD = Ps.USL_CD) INNER JOIN VISITUSL Vu ON "
                            "(Vu.PRSSL_ID = Ps.PRSSL_ID) INNER JOIN VISITMED VisMd ON (VisMd.VISMD_CD = Vu.VISMD_CD) "
                            "INNER JOIN MEDPERSSET Ms ON (Ms.MDPRSSET_ID = VisMd.MDPRSSET_ID)%1 WHERE "
                            "(Ps.PRSSL_DT_END BETWEEN %2 AND %3) AND (Ps.TPP_CD = %4) AND (U.USL_OPER_REQ = 1)%5")
          .arg(join, DtBegSql(), DtEndSql())
          .arg(GlbVarGet(DtMdObj)->TppCdOms)
          .arg(prsSlExmSetCond(*this));
    };
    EachRow(QStringLiteral("SELECT DISTINCT Vu.VISUSL_ID, Vu.OPER_ID, Ps.PRSSL_DT_BEG, Ps.PRSSL_DT_END, Ps.PRS_CD, "
                           "Ms.MDPRSSET_DESCR, U.USL_CD_EXT ") +
                from(QString()),
            [&](TIBQuery* q) {
              // A service with an operation gives no line yet; whether that operation is allowed
              // is decided in the second pass.
              if (!q->FieldByName(QStringLiteral("OPER_ID"))->IsNull()) {
                withOper.push_back(prsSlExmInt(q, "VISUSL_ID"));
                return;
              }
              const int prsCd = prsSlExmInt(q, "PRS_CD");
              // The patient is named as of today, unlike 8.26, which uses the names valid when the
              // case began. The pre-increment makes the first line number 1, and the counter is
              // handed to the second pass afterwards.
              found << QStringLiteral("%1 Код: %2 ФИО: %3; Дата нач: %4; Дата кон: %5; МедПерс: %6; Услуга: %7; Не "
                                      "задан код основной медицинской услуги!")
                           .arg(++nmb)
                           .arg(prsCd)
                           .arg(prsSlExmPersonFio(person, prsCd, QDate::currentDate()), prsSlExmDt(q, "PRSSL_DT_BEG"),
                                prsSlExmDt(q, "PRSSL_DT_END"), prsSlExmStr(q, "MDPRSSET_DESCR"),
                                prsSlExmStr(q, "USL_CD_EXT"));
            });
    // Step 2 in one statement: the operations not allowed for the case's
    // service.
    OperNotAllowedLines(withOper,
                        QStringLiteral("SELECT DISTINCT Vu.VISUSL_ID, Op.OPER_CD, Ps.PRS_CD, VisMd.VIS_DT, Ms.MDPRSSET_DESCR, "
                                       "U.USL_CD_EXT ") +
                            from(QStringLiteral(" INNER JOIN OPERATION Op ON (Op.OPER_ID = Vu.OPER_ID)")) +
                            QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM USLOPERATION Uo WHERE (Uo.USL_ID = Ps.USL_CD) "
                                           "AND (Uo.OPER_ID = Vu.OPER_ID))"),
                        [&](int prsCd) { return prsSlExmPersonFio(person, prsCd, QDate::currentDate()); }, nmb, found);
    // With nothing found, the result list is left untouched, without heading or blank lines.
    if (!found.isEmpty())
      lines << QString() << QStringLiteral("*** Ошибка 8.25 *** (Недопустимая медицинская услуга для ЗС)") << QString()
            << found;
  } catch (const std::exception& e) {
    // The gathered lines are dropped; the run goes on.
    ShowCheckError(e, true);
  }
}

// Counts the different main diagnoses (DSTP_CD = 1) in each case and reports a count above one.
// J069 in two visits counts 1 and passes; J069 and J209 count 2.
void TDtMdDataCheckIB::Check8_26(const QString&, QStringList& lines, const QDate&, const QDate&) {
  try {
    TPerson person(DtMdObj);
    QStringList found;
    int nmb = 0;
    // The doctor filter acts on the visits before they are grouped. With a choice of doctors, only
    // diagnoses from visits whose staff set holds one of them are counted, so a case may be listed
    // for all doctors and not for one.
    EachRow(QStringLiteral("SELECT Ps.PRSSL_ID, Ps.PRSSL_DT_BEG, Ps.PRSSL_DT_END, Ps.PRS_CD, COUNT(DISTINCT "
                           "Vd.DSUN_CD) AS DSUN_CD_CNT FROM PERSSLUCH Ps INNER JOIN VISITUSL Vu ON (Vu.PRSSL_ID = "
                           "Ps.PRSSL_ID) INNER JOIN VISITDS Vd ON (Vd.VISUSL_ID = Vu.VISUSL_ID) INNER JOIN VISITMED "
                           "VisMd ON (VisMd.VISMD_CD = Vu.VISMD_CD) WHERE (Ps.PRSSL_DT_END BETWEEN %1 AND %2) AND "
                           "(Ps.TPP_CD = %3) AND (Vd.DSTP_CD = 1)%4 GROUP BY Ps.PRSSL_ID, Ps.PRSSL_DT_BEG, "
                           "Ps.PRSSL_DT_END, Ps.PRS_CD HAVING COUNT(DISTINCT Vd.DSUN_CD) > 1")
                .arg(DtBegSql(), DtEndSql())
                .arg(GlbVarGet(DtMdObj)->TppCdOms)
                .arg(prsSlExmSetCond(*this)),
            [&](TIBQuery* q) {
              const int cnt = prsSlExmInt(q, "DSUN_CD_CNT");
              // The same bound as HAVING in the statement; if the limit changes, change both, and
              // the text of the line as well.
              if (cnt <= 1) return;
              const int prsCd = prsSlExmInt(q, "PRS_CD");
              // The raw field is kept because the date itself is needed for the name lookup; a
              // null begin is passed on as an invalid QDate.
              TField* beg = q->FieldByName(QStringLiteral("PRSSL_DT_BEG"));
              found << QStringLiteral("%1 Код: %2 ФИО: %3; ИдСлуч: %4, Дата нач: %5; Дата кон: %6; Количество "
                                      "различных основных диагнозов равно %7 > 1!")
                           .arg(++nmb)
                           .arg(prsCd)
                           .arg(prsSlExmPersonFio(person, prsCd, beg->IsNull() ? QDate() : beg->AsDate()))
                           .arg(prsSlExmInt(q, "PRSSL_ID"))
                           .arg(prsSlExmDt(q, "PRSSL_DT_BEG"), prsSlExmDt(q, "PRSSL_DT_END"))
                           .arg(cnt);
            });
    // As in 8.25, the heading is written only once the whole read has succeeded and produced
    // lines.
    if (!found.isEmpty())
      lines << QString() << QStringLiteral("*** Предупреждение 8.26 *** (Различные диагнозы внутри ЗС)") << QString()
            << found;
  } catch (const std::exception& e) {
    // The gathered lines are dropped; the run goes on.
    ShowCheckError(e, false);
  }
}

// ---- the examination scheme --------------------------------------------------

bool TDtMdDataCheckIB::Check8_28(QStringList& lines, const QDate&, const QDate&) {
  // Three reads fill memory first: the cases, their planned services, and the operations rendered.
  // The comparison then runs without SQL of its own in this method. Unlike the other checks, a
  // failure is handed back as false with its text in LastErrMsg.
  try {
    // The cases with exactly one examination kind. Their planned services and
    // the operations rendered in them are read for all of them at once, then
    // each case is compared with its scheme.
    const QString periodCond = QStringLiteral("(PrsSl.PRSSL_DT_END BETWEEN %1 AND %2) AND (PrsSl.TPP_CD = %3)")
                                   .arg(DtBegSql(), DtEndSql())
                                   .arg(GlbVarGet(DtMdObj)->TppCdOms);
    // The planned services are read from their own rows, each case by its key
    // (the period's index would walk every case of the period).
    const QString caseCond = QStringLiteral("(PrsSl.PRSSL_DT_END + 0 BETWEEN %1 AND %2) AND (PrsSl.TPP_CD + 0 = %3) AND "
                                            "((SELECT COUNT(*) FROM PERSSLUCHMDEXMTP Pe WHERE Pe.PRSSL_ID = "
                                            "PrsSl.PRSSL_ID) = 1)")
                                 .arg(DtBegSql(), DtEndSql())
                                 .arg(GlbVarGet(DtMdObj)->TppCdOms);
    // The cases of one kind, as the table to start from (not a test per case
    // of the period); the outer joins keep that order, the conditions on the
    // joined rows drop the rows without a match.
    const QString oneKind = QStringLiteral("(SELECT Pe.PRSSL_ID FROM PERSSLUCHMDEXMTP Pe GROUP BY Pe.PRSSL_ID HAVING "
                                           "COUNT(*) = 1) Ex LEFT OUTER JOIN PERSSLUCH PrsSl ON (PrsSl.PRSSL_ID = Ex.PRSSL_ID)");
    // The three reads below share this error text and the same query object, so each result is
    // copied into a container and the query closed before the next is opened.
    QString err;
    TIBQuery* q = QryOpenSql(DtMdQry->IBqryRead1(),
                             QStringLiteral("SELECT DISTINCT PrsSl.PRSSL_ID, PrsSl.PRS_CD FROM %1 WHERE %2").arg(oneKind, periodCond),
                             err);
    // A null query means the open failed; the text in err becomes the message the catch block
    // stores.
    if (!q) throw Exception(err);
    std::vector<std::pair<int, int>> cases;
    for (q->First(); !q->Eof(); q->Next()) cases.emplace_back(prsSlExmInt(q, "PRSSL_ID"), prsSlExmInt(q, "PRS_CD"));
    q->Close();
    // No case with exactly one examination kind is a normal outcome, so the method returns true
    // and leaves out the other two reads.
    if (cases.empty()) return true;

    // The planned services, as a case load reads each one, with the service's
    // code and its operation when that is valid on the case's creation date
    // (today without one); otherwise the operation of its code is looked up
    // below (OPER_CD has no index to join on).
    std::unordered_map<int, std::vector<TPrsSl::TExamSchemeUsl>> usls;
    // Has to give the same date as the fallback lookup further down: the creation date, or today
    // when it is null. Otherwise an operation could be valid on one path and not on the other.
    const QString onDate = QStringLiteral("COALESCE(CAST(PrsSl.PRSSL_DT_CREATE AS DATE), CAST(%1 AS DATE))").arg(SqlDate(Today()));
    q = QryOpenSql(
        DtMdQry->IBqryRead1(),
        TPrsSlUsl::LoadSql(
            QStringLiteral(", PrsSlU.PRSSL_ID, PrsSlU.PRSSLU_ID, U.USL_CDE, U.USL_CD AS USL_CDE_FOUND, Op2.OPER_ID AS OP_ID, "
                           "Op2.OPER_NAME AS OP_NAME"),
            QStringLiteral(" LEFT OUTER JOIN USL U ON (U.USL_CD = PrsSlU.USL_ID) LEFT OUTER JOIN OPERATION Op2 ON "
                           "(Op2.OPER_ID = Op.OPER_ID) AND ((%1 BETWEEN Op2.OPER_DT_BEG AND Op2.OPER_DT_END) OR "
                           "((Op2.OPER_DT_BEG <= %1) AND (Op2.OPER_DT_END IS NULL)))")
                .arg(onDate),
            caseCond + QStringLiteral(" ORDER BY PrsSlU.PRSSL_ID, PrsSlU.PRSSLU_ID")),
        err);
    if (!q) throw Exception(err);
    // Holds the id of the previous row. Comparing with just one id is enough because the statement
    // sorts by case and then by PRSSLU_ID, which puts the rows of one service side by side: ids 7,
    // 7, 8 give two entries, from the first 7 and the 8.
    int lastUslId = -1;
    for (q->First(); !q->Eof(); q->Next()) {
      const int uslRowId = prsSlExmInt(q, "PRSSLU_ID");
      if (uslRowId == lastUslId) continue;  // a service of several operations: its first row, as a load
      lastUslId = uslRowId;
      TPrsSl::TExamSchemeUsl u;
      u.GrpNmb = static_cast<qint16>(prsSlExmInt(q, "TMPLMDEXM_GRP_NMB"));
      u.Req = prsSlExmInt(q, "TMPLMDEXM_REQ") == 1;
      u.Price = q->FieldByName(QStringLiteral("PRSSLU_PRICE"))->AsFloat();
      // USL_CDE_FOUND is the service's own key from the outer join, so null means that no service
      // matched USL_ID. The exception ends the whole check and not just this case.
      if (q->FieldByName(QStringLiteral("USL_CDE_FOUND"))->IsNull())
        throw Exception(QStringLiteral("Услуга с Id: %1 не найдена!").arg(prsSlExmInt(q, "USL_ID")));
      u.UslCde = q->FieldByName(QStringLiteral("USL_CDE"))->AsString();
      const QString cd = q->FieldByName(QStringLiteral("OPER_CD"))->AsString();
      if (cd.trimmed().isEmpty()) {
        // No single operation: nothing to look up, as in a case load.
      } else if (OperCdNormalize(cd) == cd && !q->FieldByName(QStringLiteral("OP_ID"))->IsNull()) {
        // Taken when the stored code is already in normal form and the join found its operation
        // valid on the date; this spares a separate lookup for the row.
        u.OperCd = cd;
        u.OperId = prsSlExmInt(q, "OP_ID");
        u.OperName = q->FieldByName(QStringLiteral("OP_NAME"))->AsString();
      } else {
        // Not found by the statement (or a code in another form): the lookup
        // of a case load, with its message.
        TOper oper(DtMdObj);
        // The code has to be set before the search. The reasons to land here are a code that
        // OperCdNormalize would change, or an operation the join did not find valid on the date.
        // If the lookup fails too, the check ends with the message of the operation object.
        oper.SetOperCd(cd);
        TField* created = q->FieldByName(QStringLiteral("PRSSL_DT_CREATE"));
        if (!oper.FindByCdOnDate(created->IsNull() ? Today() : created->AsDate())) throw Exception(oper.LastError());
        u.OperCd = oper.OperCd();
        // An empty code after the lookup means no operation, marked by -1 so that the object's id
        // is not taken for a real one.
        u.OperId = oper.OperCd().isEmpty() ? -1 : oper.Id();
        u.OperName = oper.Name();
      }
      // Appending keeps the services of a case in PRSSLU_ID order, as the statement sorts them.
      usls[prsSlExmInt(q, "PRSSL_ID")].push_back(u);
    }
    q->Close();

    // Operation ids by case. A set is enough, since the scheme comparison is given which
    // operations were rendered and not how often.
    std::unordered_map<int, std::set<int>> performed;
    // The operations rendered, from the period's cases by their end (the
    // cases of one kind as the table to start from walked every such case
    // of the whole history and its services).
    q = QryOpenSql(DtMdQry->IBqryRead1(),
                   QStringLiteral("SELECT DISTINCT Vu.PRSSL_ID, Vu.OPER_ID FROM PERSSLUCH PrsSl INNER JOIN VISITUSL Vu ON "
                                  "(Vu.PRSSL_ID = PrsSl.PRSSL_ID) WHERE (Vu.OPER_ID IS NOT NULL) AND %1 AND ((SELECT "
                                  "COUNT(*) FROM PERSSLUCHMDEXMTP Pe WHERE Pe.PRSSL_ID = PrsSl.PRSSL_ID) = 1)")
                       .arg(periodCond),
                   err);
    if (!q) throw Exception(err);
    for (q->First(); !q->Eof(); q->Next()) performed[prsSlExmInt(q, "PRSSL_ID")].insert(prsSlExmInt(q, "OPER_ID"));
    q->Close();

    TStringList log;
    // Stands in for cases with no rendered operation. It is declared outside the loop so that both
    // branches of the choice below are existing sets and none is copied.
    const std::set<int> nothing;
    for (const auto& [id, prsCd] : cases) {
      const auto u = usls.find(id);
      // A case without planned services has no scheme to compare with and is passed over in
      // silence.
      if (u == usls.end()) continue;
      const auto p = performed.find(id);
      // A case with a plan but no rendered operation is still compared, against the empty set.
      // Messages from the different cases gather in the one log.
      TPrsSl::CompareExamScheme(id, prsCd, u->second, p == performed.end() ? nothing : p->second, &log);
    }
    if (log.Count() > 0) {
      QString entry;
      // The log is joined into one string with line breaks, so the result list gains a single
      // entry for the findings, however many there are.
      for (int i = 0; i < log.Count(); ++i) entry += log.Strings(i) + QLatin1Char('\n');
      lines << QString() << QStringLiteral("8.28 *П* Несоответствие оказанных услуг схеме обследования для ЗС")
            << QString() << entry;
    }
    return true;
  } catch (const std::exception& e) {
    // The result list is untouched at this point unless the failure came while the report itself
    // was being added, since nothing is written to it earlier.
    LastErrMsg = ExceptionMessage(e);
    return false;
  }
}
