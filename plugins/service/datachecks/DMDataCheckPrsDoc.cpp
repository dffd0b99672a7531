// Patient document checks of group 12: SNILS, documents, policies, sex
// against the names, districts, dispensary dates, duplicates; 12.9 (patients
// with more than one open social-status period) and its correction, which
// closes the overlapped periods of each patient (TPrsScStLst::CloseOverlaps)
// in one write transaction.
#include "DMDataCheckIB.h"

#include "AppHandlers.h"
#include "AppProcObj.h"
#include "DMAddr.h"
#include "DTools2Sql.h"
#include "DTools2Text.h"
#include "UnGlbVar.h"

#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "DTools2Qry.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "UnPerson.h"
#include "StrList.h"
#include "UnPrsScSt.h"
#include "VarUtils.h"
#include "WriteScope.h"

#include <QHash>
#include <QSet>
#include <memory>
#include <unordered_map>

namespace {

// The row readers below look a column up by name on each call, so a query handed to them must
// return the column under exactly that name. This is why computed columns in the checks get
// aliases such as AS PRS_SURNAME.
QString prsDocStr(TIBQuery* q, const char* f) { return q->FieldByName(QLatin1String(f))->AsString(); }
int prsDocInt(TIBQuery* q, const char* f) { return q->FieldByName(QLatin1String(f))->AsInteger(); }
// A null date becomes an empty string and is not formatted, so a patient without a birth date
// still gets a readable line.
QString prsDocDt(TIBQuery* q, const char* f) {
  TField* fld = q->FieldByName(QLatin1String(f));
  return fld->IsNull() ? QString() : DateToStr(fld->AsDate());
}
// "Surname Name Patronymic, sex, birth date" of the row.
QString prsDocFioSexBirth(TIBQuery* q) {
  // Five columns must be in the result set: PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX and
  // PRS_DT_BITH. In the queries here the first four come from the name record H, the birth date
  // from PERSON itself. All values go in through one arg call, so a percent sign inside a name is
  // not taken for a placeholder.
  return QStringLiteral("%1 %2 %3, %4, %5")
      .arg(prsDocStr(q, "PRS_SURNAME"), prsDocStr(q, "PRS_NAME"), prsDocStr(q, "PRS_PATRONYMIC"), prsDocStr(q, "PRS_SEX"),
           prsDocDt(q, "PRS_DT_BITH"));
}
// The name record valid today of the row's patient.
const char* const cPrsDocHistNow = " LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, CURRENT_DATE) H ON (H.PRS_ID_OUT = Prs.PRS_CD)";

// Check 12.4: the service type of the dispensary examinations.
const struct {
  int UslTpId;
} cPrsDoc12_4 = {4};

// Region kinds of the insurer's region: the home region and another one.
const struct {
  int Home, Other;
} cPrsDocRgnTp = {1, 2};

// Check 12.12: the service group of the courses taken.
const struct {
  int UslGrpId;
} cPrsDoc12_12 = {2};

// Check 12.6: the sex codes and the patronymic endings of each sex.
const struct {
  // The endings are held in upper case because they are matched against UPPER(PRS_PATRONYMIC). The
  // bytes are decoded with fromUtf8 wherever they are used. Check12_6 passes the length 2 of both
  // arrays by hand, so a third ending needs that argument changed too.
  const char* SexMale;
  const char* SexFemale;
  const char* Male[2];
  const char* Female[2];
} cPrsDoc12_6 = {"М", "Ж", {"ИЧ", "ОГЛЫ"}, {"НА", "КЫЗЫ"}};

// Check 12.14: the town of budget-paid patients.
const struct {
  // Must stay in upper case: Check12_14 trims and upper-cases the town of the address and then
  // compares the whole string.
  const char* Town;
} cPrsDoc12_14 = {"ТЮМЕНЬ"};

}  // namespace

// The patients (ascending code, each once) of the visit services outside
// cases, completed cases and courses of the period whose payment kind is in
// tppSet, who hold an OMS policy on the date of the row and meet cond (on
// PERSON Prs).
static QString prsDocPolicyPatientsSql(const QString& dtBeg, const QString& dtEnd, int tppOms, const QString& tppSet,
                                       const QString& cond, const QString& cols = QStringLiteral("Prs.PRS_CD")) {
  const QString oms = QString::number(tppOms);
  // Three branches are joined by UNION, which also drops equal rows. Visit services that belong to
  // a case are left out of the first branch, since cases have their own. Cases and courses are
  // picked by their end date, but the policy is looked up on their start date: a course from 25
  // January to 10 February falls into a February period and needs a policy on 25 January. Adding 0
  // to PRSSL_ID keeps the result and makes the column an expression, so a plain index on it is not
  // used.
  return QStringLiteral(
             "SELECT %6 FROM VISITMED Vm INNER JOIN VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD) INNER JOIN PERSON "
             "Prs ON (Prs.PRS_CD = Vm.PRS_CD) LEFT OUTER JOIN GET_PRS_POLICY(Vm.PRS_CD, %1, CAST(Vm.VIS_DT AS DATE)) Gp "
             "ON (Gp.PRS_CD_OUT = Vm.PRS_CD) WHERE %7 AND (Vu.PRSSL_ID + 0 IS NULL) AND "
             "(Vu.TPP_CD IN (%4)) AND (Gp.PRSINS_ID IS NOT NULL) AND %5 "
             "UNION SELECT %6 FROM PERSSLUCH Ps INNER JOIN PERSON Prs ON (Prs.PRS_CD = Ps.PRS_CD) LEFT OUTER JOIN "
             "GET_PRS_POLICY(Ps.PRS_CD, %1, Ps.PRSSL_DT_BEG) Gp ON (Gp.PRS_CD_OUT = Ps.PRS_CD) WHERE (Ps.PRSSL_DT_END "
             "BETWEEN %2 AND %3) AND (Ps.TPP_CD IN (%4)) AND (Gp.PRSINS_ID IS NOT NULL) AND %5 "
             "UNION SELECT %6 FROM PERSCURS Pc INNER JOIN PERSON Prs ON (Prs.PRS_CD = Pc.PRS_CD) LEFT OUTER JOIN "
             "GET_PRS_POLICY(Pc.PRS_CD, %1, Pc.PRSCS_DT_BEG) Gp ON (Gp.PRS_CD_OUT = Pc.PRS_CD) WHERE (Pc.PRSCS_DT_END "
             "BETWEEN %2 AND %3) AND (Pc.TPP_CD IN (%4)) AND (Gp.PRSINS_ID IS NOT NULL) AND %5 ORDER BY 1")
      .arg(oms, dtBeg, dtEnd, tppSet, cond, cols, SqlDayPeriodCond(QStringLiteral("Vm.VIS_DT"), dtBeg, dtEnd));
}

// There is no catch here, so a failing query leaves through the exception to the caller. Checks
// 12.2, 12.3 and 12.4 do the same, while 12.12, 12.13 and 12.14 return false with LastErrMsg set,
// and the others report through ShowCheckError.
void TDtMdDataCheckIB::Check12_1(QStringList& lines, const QDate&, const QDate&) {
  TGlbVar* glb = GlbVarGet(DtMdObj);
  std::vector<int> prs;
  // Two payment kinds select the rows, but the policy itself has to be of the OMS kind in both
  // cases: a budget-paid visit counts here if the patient held an OMS policy on that day.
  EachRow(prsDocPolicyPatientsSql(DtBegSql(), DtEndSql(), glb->TppCdOms,
                                  QStringLiteral("%1, %2").arg(glb->TppCdOms).arg(glb->TppCdBudget),
                                  QStringLiteral("(Prs.PRS_SNILS IS NULL)")),
          [&](TIBQuery* q) { prs.push_back(prsDocInt(q, "PRS_CD")); });
  THits hits{lines, QStringLiteral("*** Ошибка 12.1 *** (Отсутствие СНИЛС для пациентов с полисом ОМС (вид оплаты: ОМС, бюджет))")};
  // The codes are collected first, so NameLine runs after the row loop has finished.
  for (int cd : prs) {
    const int nmb = hits.Next();
    lines << NameLine(nmb, cd);
  }
}

// The valid policy of payment kind tpp on date of patient prs, with its
// insurer's region (Rg).
static QString prsDocValidPolicyJoin(const char* prs, const char* tpp, const char* date) {
  // The arguments are SQL expressions, not values, and go into the text as they are. Both ends of
  // the policy count as valid: a policy from 1 to 31 March joins rows dated 1 March and 31 March
  // but not 1 April, and an open one has no upper limit. The inner join drops rows without such a
  // policy. Insurer and region are outer joins, so a policy lacking them stays, with Rg columns
  // null. Two policies valid on the same date give two rows.
  return QStringLiteral(" INNER JOIN PERSINS Pi ON (Pi.PRS_CD = %1) AND (Pi.TPP_CD = %2) AND (Pi.PRSINS_DT_BEG <= %3) AND "
                        "((Pi.PRSINS_DT_END IS NULL) OR (Pi.PRSINS_DT_END >= %3)) LEFT OUTER JOIN INSCOMP Ic ON (Ic.INSC_CD = "
                        "Pi.INSC_CD) LEFT OUTER JOIN REGION Rg ON (Rg.RGN_CD = Ic.RGN_CD)")
      .arg(QLatin1String(prs), QLatin1String(tpp), QLatin1String(date));
}

// The union of the OMS visit services of the period and the OMS courses
// ending in it (with more, a condition on PERSCURS Pc) whose patient holds a
// valid policy on the visit date (course start) whose insurer's region meets
// rgnCond, meeting cond (on PERSON Prs); cols are the selected columns
// with "%DT" for the date of the row.
static QString prsDocOmsRowsSql(const QString& cols, const QString& dtBeg, const QString& dtEnd, int tppOms,
                                const QString& rgnCond,
                                const QString& cond, const QString& courseMore, const QString& join = QString()) {
  // VIS_DT is cast to a date because it is compared with policy dates and shown as a day. The
  // period itself is tested through SqlDayPeriodCond on the uncast column.
  const QString visDt = QStringLiteral("CAST(Vm.VIS_DT AS DATE)");
  // The "%DT" marks in cols and join are replaced before the arg call, once with the visit date
  // and once with the course start, so both branches yield matching columns. The single arg call
  // fills all places in one pass and does not scan inserted text again. Callers that need another
  // sort order replace the closing " ORDER BY 1", so that text has to stay as it is here and must
  // not appear in a condition passed in.
  return QStringLiteral("SELECT %1 FROM VISITMED Vm INNER JOIN VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD) INNER JOIN PERSON "
                        "Prs ON (Prs.PRS_CD = Vm.PRS_CD)%2 WHERE %11 AND (Vu.TPP_CD = %5) AND "
                        "%6 AND %7 UNION SELECT %8 FROM PERSCURS Pc INNER JOIN PERSON Prs ON (Prs.PRS_CD = "
                        "Pc.PRS_CD)%9 WHERE (Pc.PRSCS_DT_END BETWEEN %3 AND %4) AND (Pc.TPP_CD = %5) AND %6 "
                        "AND %7%10 ORDER BY 1")
      .arg(QString(cols).replace(QLatin1String("%DT"), visDt),
           prsDocValidPolicyJoin("Vm.PRS_CD", "Vu.TPP_CD", "CAST(Vm.VIS_DT AS DATE)") +
               QString(join).replace(QLatin1String("%DT"), visDt),
           dtBeg, dtEnd, QString::number(tppOms), rgnCond, cond,
           QString(cols).replace(QLatin1String("%DT"), QLatin1String("Pc.PRSCS_DT_BEG")),
           prsDocValidPolicyJoin("Pc.PRS_CD", "Pc.TPP_CD", "Pc.PRSCS_DT_BEG") +
               QString(join).replace(QLatin1String("%DT"), QLatin1String("Pc.PRSCS_DT_BEG")),
           courseMore, SqlDayPeriodCond(QStringLiteral("Vm.VIS_DT"), dtBeg, dtEnd));
}

void TDtMdDataCheckIB::Check12_2(QStringList& lines, const QDate&, const QDate&) {
  struct TRow {
    // Document fields are kept as text, since this check just prints them.
    int PrsCd;
    QString Rgn, Dcm, Ser, Nmb;
  };
  std::vector<TRow> rows;
  // The region condition also removes policies whose insurer or region is not known: their
  // RGNTP_CD is null, and a comparison with null is not true. One missing part of the document is
  // enough, so a patient with series and number but no DCMPRS_ID is listed.
  EachRow(prsDocOmsRowsSql(QStringLiteral("Prs.PRS_CD, Prs.DCMPRS_ID, Prs.PRS_PASP_SER, Prs.PRS_PASP_NMB, Ic.RGN_CD"),
                           DtBegSql(), DtEndSql(), GlbVarGet(DtMdObj)->TppCdOms,
                           QStringLiteral("(Rg.RGNTP_CD = %1)").arg(cPrsDocRgnTp.Other),
                           QStringLiteral("((Prs.DCMPRS_ID IS NULL) OR (Prs.PRS_PASP_SER IS NULL) OR (Prs.PRS_PASP_NMB IS "
                                          "NULL))"),
                           QString()),
          [&](TIBQuery* q) {
            const int cd = prsDocInt(q, "PRS_CD");
            // The union can return a patient several times, for example with policies of insurers
            // from two regions. The rows come sorted by patient code, so comparing with the last
            // kept row is enough: codes 5, 5, 9 leave 5 and 9. With a different sort order this
            // test would let repeats through.
            if (!rows.empty() && rows.back().PrsCd == cd) return;  // the first row of a patient
            rows.push_back({cd, prsDocStr(q, "RGN_CD"), prsDocStr(q, "DCMPRS_ID"), prsDocStr(q, "PRS_PASP_SER"),
                            prsDocStr(q, "PRS_PASP_NMB")});
          });
  THits hits{lines, QStringLiteral("*** Ошибка 12.2 *** (Отсутствие гражданства или документа удостоверяющего личность для "
                                   "иногородних пациентов)")};
  for (const TRow& r : rows) {
    const int nmb = hits.Next();
    lines << NameLine(nmb, r.PrsCd) +
                 QStringLiteral(", Регион: %1, Документ: %2, Серия: %3, №: %4").arg(r.Rgn, r.Dcm, r.Ser, r.Nmb);
  }
}

// No period is applied: the whole PERSINS table is compared, ended policies included. Series and
// number must both be filled for a policy to take part. An exception ends the check, and lines
// already added stay in the report.
void TDtMdDataCheckIB::Check12_5(QStringList& lines) {
  try {
    THits hits{lines, QStringLiteral("*** Ошибка 12.5 *** (Список пациентов с одинаковыми страховыми полисами)")};
    // The detail query gets its text once and is then reopened with new parameters for each shared
    // policy. It runs inside the outer row loop, so it must remain a different query object from
    // the one that loop is reading.
    TIBQuery* det = DtMdQry->IBqryRead2();
    det->Close();
    det->SetSQL(QStringLiteral("SELECT Pi.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH "
                               "FROM PERSINS Pi INNER JOIN PERSON Prs ON (Prs.PRS_CD = Pi.PRS_CD)%1 WHERE "
                               "(Pi.PRSINS_POLICY_SER = :Ser) AND (Pi.PRSINS_POLICY_NMB = :Nmb)")
                    .arg(QLatin1String(cPrsDocHistNow)));
    // Distinct patients are counted, not rows: a policy entered twice for patient 3 gives 1 and is
    // skipped, while one held by patients 3 and 8 gives 2 and is listed.
    EachRow(QStringLiteral("SELECT Pi.PRSINS_POLICY_SER, Pi.PRSINS_POLICY_NMB FROM PERSINS Pi WHERE (Pi.PRSINS_POLICY_SER "
                           "IS NOT NULL) AND (Pi.PRSINS_POLICY_NMB IS NOT NULL) GROUP BY Pi.PRSINS_POLICY_SER, "
                           "Pi.PRSINS_POLICY_NMB HAVING COUNT(DISTINCT Pi.PRS_CD) > 1"),
            [&](TIBQuery* q) {
              const QString ser = prsDocStr(q, "PRSINS_POLICY_SER"), pnmb = prsDocStr(q, "PRSINS_POLICY_NMB");
              const int nmb = hits.Next();
              lines << QStringLiteral("%1 Серия: %2 №: %3").arg(nmb).arg(ser, pnmb);
              // Closed before the parameters change, so each Open runs with the new series and
              // number.
              det->Close();
              det->ParamByName(QStringLiteral("Ser")).SetAsString(ser);
              det->ParamByName(QStringLiteral("Nmb")).SetAsString(pnmb);
              det->Open();
              // One line per PERSINS row with this series and number, so a patient who has it in
              // two rows appears twice under the policy.
              for (det->First(); !det->Eof(); det->Next())
                lines << QStringLiteral("     Код: %1 ФИО: %2").arg(prsDocInt(det, "PRS_CD")).arg(prsDocFioSexBirth(det));
              det->Close();
            });
  } catch (const std::exception& e) {
    ShowCheckError(e, true);
  }
}

bool TDtMdDataCheckIB::Check12_12(QStringList& lines, const QDate&, const QDate&) {
  try {
    // Patient and date to be examined. A patient seen on three days without an attachment gives
    // three report lines, one for each date.
    std::vector<std::pair<int, QDate>> pairs;
    // The service group limits the courses alone; visit services are taken without regard to it.
    // The changed ORDER BY sorts by patient and then date, which is also the order of the report.
    // UNION has already merged several services of one patient on one day into one pair.
    EachRow(prsDocOmsRowsSql(QStringLiteral("Prs.PRS_CD, %DT AS DT"), DtBegSql(), DtEndSql(), GlbVarGet(DtMdObj)->TppCdOms,
                             QStringLiteral("(Rg.RGNTP_CD = %1)").arg(cPrsDocRgnTp.Home), QStringLiteral("(1 = 1)"),
                             QStringLiteral(" AND (Pc.USLGRP_ID = %1)").arg(cPrsDoc12_12.UslGrpId))
                .replace(QLatin1String(" ORDER BY 1"), QLatin1String(" ORDER BY 1, 2")),
            [&](TIBQuery* q) { pairs.emplace_back(prsDocInt(q, "PRS_CD"), q->FieldByName(QStringLiteral("DT"))->AsDate()); });
    // What the institution look-up reads per pair, read once: the
    // attachments to an institution (with its code) and the district
    // attachments of the listed patients. A pair has an institution when
    // the first attachment valid on its date has a code, else when a
    // district attachment is valid on it.
    struct TAttach {
      // The values stay QVariant so that null is kept apart from a real date or code: a null End
      // means still attached. LpuCd remains null for district attachments, which are judged by
      // their dates alone.
      QVariant Beg, End, LpuCd;
    };
    std::unordered_map<int, std::vector<TAttach>> lpus, districts;
    if (!pairs.empty()) {
      // Creates an empty list for each listed patient in both maps. These keys then act as the
      // filter in fetch, so this line has to run before the two reads.
      for (const auto& pr : pairs) lpus[pr.first], districts[pr.first];
      // Reads columns by position: patient, start, end and, when withCode is set, the institution
      // code. The SELECT lists below must keep that order. Rows of patients without a key in the
      // map are passed over, so memory use follows the number of listed patients although the
      // query returns the full table.
      auto fetch = [&](const QString& sql, std::unordered_map<int, std::vector<TAttach>>& into, bool withCode) {
        EachRow(sql, [&](TIBQuery* q) {
          const auto it = into.find(q->Field(0)->AsInteger());
          if (it != into.end())
            it->second.push_back({q->Field(1)->Value(), q->Field(2)->Value(), withCode ? q->Field(3)->Value() : QVariant()});
        });
      };
      fetch(QStringLiteral("SELECT PrsLPU.PRS_ID, PrsLPU.PRSLPU_DT_BEG, PrsLPU.PRSLPU_DT_END, L.LPU_CD FROM PERSLPU PrsLPU "
                           "INNER JOIN LPU L ON (L.LPU_ID = PrsLPU.LPU_ID)"),
            lpus, true);
      fetch(QStringLiteral("SELECT PRS_CD, PRSUCH_DT_BEG, PRSUCH_DT_END FROM PERSUCH"), districts, false);
    }
    // Valid on a date: begun on or before it and open or ended on or after it.
    auto validOn = [](const TAttach& a, const QDate& dt) {
      // Both ends count: an attachment from 10 to 20 March is valid on the 10th and the 20th but
      // not on the 21st. One without a start date is not valid on any day, whatever its end.
      return !VarIsNull(a.Beg) && a.Beg.toDate() <= dt && (VarIsNull(a.End) || a.End.toDate() >= dt);
    };
    THits hits{lines, QStringLiteral("*** Ошибка 12.12 *** (Отсутствие привязки к ЛПУ)")};
    for (const auto& [cd, dt] : pairs) {
      bool hasLpu = false;
      for (const TAttach& a : lpus[cd])
        if (validOn(a, dt)) {
          // The loop stops at the first valid attachment even when its code is null. Such a pair
          // can still be cleared by a district attachment in the next loop.
          hasLpu = !VarIsNull(a.LpuCd);
          break;
        }
      // Keeps a result already found and otherwise needs one valid district attachment. With no
      // valid institution on 5 February, a district attachment open since 1 January is enough to
      // leave the pair out of the report.
      for (const TAttach& a : districts[cd]) hasLpu = hasLpu || validOn(a, dt);
      if (hasLpu) continue;
      const int nmb = hits.Next();
      lines << NameLine(nmb, cd) + QStringLiteral(" на дату: %1").arg(DateToStr(dt));
    }
    return true;
  } catch (const std::exception& e) {
    LastErrMsg = ExceptionMessage(e);
    return false;
  }
}

// Same selection as check 12.1, but with the budget kind alone as payment and the missing
// DCMPRS_ID as the condition. Series and number are not looked at here. On an exception the
// message goes to LastErrMsg and the result is false.
bool TDtMdDataCheckIB::Check12_13(QStringList& lines, const QDate&, const QDate&) {
  try {
    TGlbVar* glb = GlbVarGet(DtMdObj);
    std::vector<int> prs;
    EachRow(prsDocPolicyPatientsSql(DtBegSql(), DtEndSql(), glb->TppCdOms, QString::number(glb->TppCdBudget),
                                    QStringLiteral("(Prs.DCMPRS_ID IS NULL)")),
            [&](TIBQuery* q) { prs.push_back(prsDocInt(q, "PRS_CD")); });
    THits hits{lines, QStringLiteral("*** Ошибка 12.13 *** (Отсутствие паспортных данных для вида оплаты: бюджет)")};
    for (int cd : prs) {
      const int nmb = hits.Next();
      lines << NameLine(nmb, cd);
    }
    return true;
  } catch (const std::exception& e) {
    LastErrMsg = ExceptionMessage(e);
    return false;
  }
}

void TDtMdDataCheckIB::Check12_6(QStringList& lines, const QDate&, const QDate&) {
  try {
    const auto& c = cPrsDoc12_6;
    auto ends = [](const char* const* list, int n) {
      QStringList l;
      // In the pattern the first percent sign is the LIKE wildcard and "%1" is the placeholder, so
      // the ending "ИЧ" becomes LIKE '%ИЧ'. The parts are joined with OR inside one pair of
      // brackets, so the result can be put after AND or NOT as a unit.
      for (int i = 0; i < n; ++i) l << QStringLiteral("(UPPER(H.PRS_PATRONYMIC) LIKE '%%1')").arg(QString::fromUtf8(list[i]));
      return QLatin1Char('(') + l.join(QLatin1String(" OR ")) + QLatin1Char(')');
    };
    const QString male = ends(c.Male, 2), female = ends(c.Female, 2);
    // Shared tail of both sections. It already ends in a complete WHERE condition, so each section
    // adds its own tests with AND. A patient takes part with at least one visit in the period or
    // one course ending in it; EXISTS keeps several visits from multiplying the rows.
    const QString from = QStringLiteral(
        " FROM PERSON Prs%1 WHERE (EXISTS (SELECT 1 FROM VISITMED Vm WHERE (Vm.PRS_CD = Prs.PRS_CD) AND %4) OR "
        "EXISTS (SELECT 1 FROM PERSCURS Pc WHERE (Pc.PRS_CD = Prs.PRS_CD) AND (Pc.PRSCS_DT_END BETWEEN %2 "
        "AND %3)))").arg(QLatin1String(cPrsDocHistNow), DtBegSql(), DtEndSql(), DtPeriodCond(QStringLiteral("Vm.VIS_DT")));
    // Numbering runs on through both sections, while the header flag is reset between them: after
    // three hits in the first section, the second starts with number 4.
    int nmb = 0;
    bool added = false;
    const QString header1 =
        QStringLiteral("*** Ошибка 12.6 *** (Список пациентов с ошибочным значением пола (проверка по отчеству)");
    // A row is a hit when sex and ending contradict each other: the female code with a male
    // ending, or the male code with a female one. A patient whose patronymic has none of the four
    // endings cannot be judged this way and is left to the second section.
    EachRow(QStringLiteral("SELECT DISTINCT Prs.PRS_CD, UPPER(H.PRS_SURNAME) AS PRS_SURNAME, UPPER(H.PRS_NAME) AS PRS_NAME, "
                           "UPPER(H.PRS_PATRONYMIC) AS PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH%1 AND (((H.PRS_SEX = "
                           "'%2') AND %3) OR ((H.PRS_SEX = '%4') AND %5)) ORDER BY 2, 3, 4, 6")
                .arg(from, QString::fromUtf8(c.SexFemale), male, QString::fromUtf8(c.SexMale), female),
            [&](TIBQuery* q) {
              AddHeaderOnce(lines, added, header1);
              lines << QStringLiteral("%1 Код: %2 ФИО: %3").arg(++nmb).arg(prsDocInt(q, "PRS_CD")).arg(prsDocFioSexBirth(q));
            });
    // Section 2: the first name against the names of that sex; the name and
    // sex are bound as parameters.
    TIBQuery* det = DtMdQry->IBqryRead2();
    det->Close();
    // An existence probe: one row is enough to know the pair of name and sex, so the query stops
    // at the first match.
    det->SetSQL(QStringLiteral("SELECT FIRST 1 1 AS X FROM PERSNAME Pn WHERE (UPPER(Pn.PRS_NAME) = :Name) AND (Pn.PRS_SEX = :Sex)"));
    added = false;
    const QString header2 = QStringLiteral("*** Ошибка 12.6 *** (Список пациентов с ошибочным значением пола (проверка по имени))");
    // The NOT over both ending lists makes the two sections exclude each other, so a patient is
    // not reported for the patronymic and again for the name. Patients without a patronymic fall
    // into neither section.
    EachRow(QStringLiteral("SELECT DISTINCT Prs.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, "
                           "Prs.PRS_DT_BITH%1 AND (H.PRS_PATRONYMIC IS NOT NULL) AND NOT (%2 OR %3) ORDER BY 2, 3, 4, 6")
                .arg(from, male, female),
            [&](TIBQuery* q) {
              det->Close();
              // Trimmed and upper-cased to match UPPER(Pn.PRS_NAME) on the other side. Binding
              // also means that an apostrophe in a name cannot end the SQL literal early.
              det->ParamByName(QStringLiteral("Name")).SetAsString(prsDocStr(q, "PRS_NAME").trimmed().toUpper());
              det->ParamByName(QStringLiteral("Sex")).SetAsString(prsDocStr(q, "PRS_SEX"));
              det->Open();
              // An open result that is at its end right away means that the name is not listed for
              // this sex. The value is saved before Close, because the query has to be closed on
              // both paths.
              const bool known = !det->Eof();
              det->Close();
              if (known) return;
              AddHeaderOnce(lines, added, header2);
              lines << QStringLiteral("%1 Код: %2 ФИО: %3").arg(++nmb).arg(prsDocInt(q, "PRS_CD")).arg(prsDocFioSexBirth(q));
            });
  } catch (const std::exception& e) {
    ShowCheckError(e, true);
  }
}

void TDtMdDataCheckIB::Check12_10(QStringList& lines) {
  try {
    // The registrations with their opening visit and the names on its date.
    const QString from = QStringLiteral(
        " FROM PERSDISP Pd INNER JOIN PERSON Prs ON (Prs.PRS_CD = Pd.PRS_CD) INNER JOIN VISITDS Vd ON (Vd.VISDS_ID = "
        "Pd.VISDS_ID_BEG) INNER JOIN VISITUSL Vu ON (Vu.VISUSL_ID = Vd.VISUSL_ID) INNER JOIN VISITMED Vm ON (Vm.VISMD_CD = "
        "Vu.VISMD_CD) LEFT OUTER JOIN GET_PERSHIST(Pd.PRS_CD, CAST(Vm.VIS_DT AS DATE)) H ON (H.PRS_ID_OUT = Pd.PRS_CD)");
    // The same list serves as select list and as GROUP BY, so the two cannot drift apart. The
    // names are those on the visit date: a patient whose surname changed between two registrations
    // forms two groups.
    const QString cols = QStringLiteral("Pd.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH");
    const QString order = QStringLiteral(" ORDER BY H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC");
    {
      THits hits{lines, QStringLiteral("*** Ошибка 12.10 *** (Список пациентов, у которых дата начала диспансерного учета "
                                       "меньше даты постановки на участок)")};
      // Grouped by patient and district, comparing the earliest opening visit with the earliest
      // start in that district. A visit on 10 January against a district start of 1 February is
      // listed; with a start on 10 January it is not, since the test is strict.
      EachRow(QStringLiteral("SELECT Pu.UCH_CD, %1, MIN(CAST(Vm.VIS_DT AS DATE)) AS PRSDSP_DT_BEG, MIN(Pu.PRSUCH_DT_BEG) AS "
                             "PRSUCH_DT_BEG%2 INNER JOIN PERSUCH Pu ON (Pu.PRS_CD = Pd.PRS_CD) GROUP BY Pu.UCH_CD, %1 "
                             "HAVING MIN(CAST(Vm.VIS_DT AS DATE)) < MIN(Pu.PRSUCH_DT_BEG)%3")
                  .arg(cols, from, order),
              [&](TIBQuery* q) {
                const int nmb = hits.Next();
                lines << QStringLiteral("%1 Код: %2 ФИО: %3, ДатаДиспНач: %4, Участок: %5, ДатУчастНач: %6")
                             .arg(nmb)
                             .arg(prsDocInt(q, "PRS_CD"))
                             .arg(prsDocFioSexBirth(q), prsDocDt(q, "PRSDSP_DT_BEG"))
                             .arg(prsDocInt(q, "UCH_CD"))
                             .arg(prsDocDt(q, "PRSUCH_DT_BEG"));
              });
    }
    {
      THits hits{lines, QStringLiteral("*** Ошибка 12.10 *** (Список пациентов, которые стоят на диспансерном учете, но не "
                                       "поставлены на участок)")};
      // The outer join keeps patients who have no PERSUCH row, and the null test then selects
      // them. A PERSUCH row without a start date passes the same test.
      EachRow(QStringLiteral("SELECT %1, MIN(CAST(Vm.VIS_DT AS DATE)) AS PRSDSP_DT_BEG%2 LEFT OUTER JOIN PERSUCH Pu ON "
                             "(Pu.PRS_CD = Pd.PRS_CD) WHERE (Pu.PRSUCH_DT_BEG IS NULL) GROUP BY %1%3")
                  .arg(cols, from, order),
              [&](TIBQuery* q) {
                const int nmb = hits.Next();
                lines << QStringLiteral("%1 Код: %2 ФИО: %3, ДатаДиспНач: %4")
                             .arg(nmb)
                             .arg(prsDocInt(q, "PRS_CD"))
                             .arg(prsDocFioSexBirth(q), prsDocDt(q, "PRSDSP_DT_BEG"));
              });
    }
    THits hits{lines, QStringLiteral("*** Ошибка 12.10 *** (Список пациентов с несколькими подобными незакрытыми случаями "
                                     "диспансерного учета)")};
    // Open means that VISMD_ID_END is null. Registrations are counted per patient and DSUN_CD, so
    // two open ones with different DSUN_CD values are no hit, while two with the same value are
    // listed with 2. DISTINCT keeps rows multiplied by the joins from raising the number.
    EachRow(QStringLiteral("SELECT %1, Vd.DSUN_CD, COUNT(DISTINCT Pd.PRSDSP_ID) AS PRSDSP_CNT%2 WHERE (Pd.VISMD_ID_END IS "
                           "NULL) GROUP BY %1, Vd.DSUN_CD HAVING COUNT(DISTINCT Pd.PRSDSP_ID) > 1%3")
                .arg(cols, from, order),
            [&](TIBQuery* q) {
              const int nmb = hits.Next();
              lines << QStringLiteral("%1 Код: %2 ФИО: %3, Колич: %4")
                           .arg(nmb)
                           .arg(prsDocInt(q, "PRS_CD"))
                           .arg(prsDocFioSexBirth(q))
                           .arg(prsDocInt(q, "PRSDSP_CNT"));
            });
  } catch (const std::exception& e) {
    ShowCheckError(e, true);
  }
}

void TDtMdDataCheckIB::Check12_3(QStringList& lines, const QDate&, const QDate&) {
  struct TRow {
    int PrsCd;
    // Kept as QVariant because null decides what is checked later: a null series or number is
    // skipped, a filled one is tested against its pattern.
    QVariant Dcm, Ser, Nmb;
  };
  std::vector<TRow> rows;
  // A set is needed here, as the rows are sorted by name and not by patient. Namesakes can stand
  // between two rows of one patient, and a changed name yields a second row with the same
  // document.
  QSet<QString> seen;
  // The names on the row's date, from one join per row.
  EachRow(prsDocOmsRowsSql(QStringLiteral("Prs.PRS_CD, Prs.DCMPRS_ID, Prs.PRS_PASP_SER, Prs.PRS_PASP_NMB, H.PRS_SURNAME, "
                                          "H.PRS_NAME, H.PRS_PATRONYMIC"),
                           DtBegSql(), DtEndSql(), GlbVarGet(DtMdObj)->TppCdOms, QStringLiteral("(1 = 1)"),
                           QStringLiteral("((Prs.DCMPRS_ID IS NOT NULL) OR (Prs.PRS_PASP_SER IS NOT NULL) OR "
                                          "(Prs.PRS_PASP_NMB IS NOT NULL))"),
                           QString(),
                           QStringLiteral(" LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, %DT) H ON (H.PRS_ID_OUT = Prs.PRS_CD)"))
              .replace(QLatin1String(" ORDER BY 1"), QLatin1String(" ORDER BY 5, 6, 7")),
          [&](TIBQuery* q) {
            auto v = [q](const char* f) { return q->FieldByName(QLatin1String(f))->Value(); };
            TRow r{prsDocInt(q, "PRS_CD"), v("DCMPRS_ID"), v("PRS_PASP_SER"), v("PRS_PASP_NMB")};
            // Filled series and numbers get a leading "=", so a series that really is "-" gives
            // "=-" and differs from a null one. Patient 17 with kind 1, no series and number
            // 123456 gives "17|1|-|=123456".
            const QString key = QStringLiteral("%1|%2|%3|%4")
                                    .arg(r.PrsCd)
                                    .arg(r.Dcm.isNull() ? QStringLiteral("-") : r.Dcm.toString(),
                                         r.Ser.isNull() ? QStringLiteral("-") : QLatin1Char('=') + r.Ser.toString(),
                                         r.Nmb.isNull() ? QStringLiteral("-") : QLatin1Char('=') + r.Nmb.toString());
            if (seen.contains(key)) return;
            seen.insert(key);
            rows.push_back(r);
          });
  THits hits{lines, QStringLiteral("*** Ошибка 12.3 *** (Данные документа, удостоверяющего личность не соотвествуют шаблону)")};
  // The patterns of each document kind, read once per run.
  struct TPattern {
    // Read is the result of the look-up. A failed one is cached as well, with its message in Err,
    // so the same kind is not asked for again in this run.
    bool Read;
    QString Ser, Nmb, Err;
  };
  QHash<int, TPattern> patterns;
  for (const TRow& r : rows) {
    // Without a document kind there is no pattern to compare with, so the row is passed over even
    // if series or number is filled.
    if (r.Dcm.isNull()) continue;
    auto it = patterns.find(r.Dcm.toInt());
    if (it == patterns.end()) {
      TPattern p;
      // Mind the order of the arguments: series pattern, error text, number pattern.
      p.Read = AppProc->GetDcmPrsPattern(r.Dcm.toInt(), p.Ser, p.Err, p.Nmb);
      it = patterns.insert(r.Dcm.toInt(), p);
    }
    // Working copies for this row: the pattern calls receive these variables, and the cached entry
    // stays as it was read.
    QString serPat = it->Ser, nmbPat = it->Nmb, reason = it->Err;
    // A kind whose pattern could not be read counts as a hit, with the look-up message as the
    // reason. Otherwise the series is tested first and the number only if the series passed, so
    // the line gives the first failure found.
    bool hit = !it->Read;
    if (!hit && !r.Ser.isNull()) hit = !DcmPrsPatternCheck(serPat, r.Ser.toString(), reason);
    if (!hit && !r.Nmb.isNull()) hit = !DcmPrsPatternCheck(nmbPat, r.Nmb.toString(), reason);
    if (!hit) continue;
    const int nmb = hits.Next();
    lines << NameLine(nmb, r.PrsCd) + QStringLiteral(", Документ: %1, Серия: %2, №: %3, Ошибка: %4")
                                          .arg(r.Dcm.toString(), r.Ser.toString(), r.Nmb.toString(), reason);
  }
}

bool TDtMdDataCheckIB::Check12_14(QStringList& lines, const QDate&, const QDate&) {
  try {
    TGlbVar* glb = GlbVarGet(DtMdObj);
    struct TRow {
      int PrsCd;
      QVariant AddrId;
      QString Text;
    };
    std::vector<TRow> rows;
    // The policy has to be of the OMS kind while the payment is budget. No condition on the
    // patient is set here, because the address is judged in code after it has been split into
    // parts.
    EachRow(prsDocPolicyPatientsSql(DtBegSql(), DtEndSql(), glb->TppCdOms, QString::number(glb->TppCdBudget),
                                    QStringLiteral("(1 = 1)"),
                                    QStringLiteral("Prs.PRS_CD, Prs.ADDR_ID_PLC, Prs.PRS_ADDR_PLC")),
            [&](TIBQuery* q) {
              const int cd = prsDocInt(q, "PRS_CD");
              if (!rows.empty() && rows.back().PrsCd == cd) return;  // the first row of a patient
              rows.push_back({cd, q->FieldByName(QStringLiteral("ADDR_ID_PLC"))->Value(), prsDocStr(q, "PRS_ADDR_PLC")});
            });
    // One object serves all rows for unpacking coded addresses; splitting and joining the
    // description are static and need no object.
    TDtMdAddr addr(nullptr, DtMdObj);
    THits hits{lines, QStringLiteral("*** Ошибка 12.14 *** (Адрес проживания не соответствует виду оплаты: бюджет)")};
    for (const TRow& r : rows) {
      // Created anew for each row, so no part of the previous patient's address can remain.
      TAddrParts parts;
      // The address code takes precedence over the free text, which is split only when there is no
      // code. When unpacking a code fails, the text is not tried instead.
      if (!r.AddrId.isNull() && r.AddrId.isValid()) {
        // An address that cannot be unpacked counts as one without a town.
        try {
          addr.UnpackKladrAddr(r.AddrId, QVariant(), parts);
        } catch (const std::exception&) {
          // Discards whatever was filled in before the exception. The empty town then differs from
          // the expected one, so the patient is reported and the loop goes on.
          parts = TAddrParts();
        }
      } else {
        TDtMdAddr::SplitAddrDescr(r.Text, parts);
      }
      // The whole town name has to match after trimming and upper-casing: " Тюмень" passes, while
      // a name with an added word does not and is listed.
      if (parts.TownName.trimmed().toUpper() == QString::fromUtf8(cPrsDoc12_14.Town)) continue;
      const int nmb = hits.Next();
      lines << NameLine(nmb, r.PrsCd) + QStringLiteral("; Адрес места жительства: %1").arg(TDtMdAddr::JoinAddrDescr(parts));
    }
    return true;
  } catch (const std::exception& e) {
    LastErrMsg = ExceptionMessage(e);
    return false;
  }
}

void TDtMdDataCheckIB::Check12_4(QStringList& lines, const QDate&, const QDate&) {
  THits hits{lines, QStringLiteral("*** Ошибка 12.4 *** (Отсутствие СНИЛС для пациентов с услугой по ДДРГ)")};
  // The case is selected by its end date, but the name is the one valid on its start date. An
  // empty SNILS counts as missing just like a null one. DISTINCT merges several cases of a patient
  // as long as the name on their start dates is the same.
  EachRow(QStringLiteral("SELECT DISTINCT Ps.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH "
                         "FROM PERSSLUCH Ps INNER JOIN PERSON Prs ON (Prs.PRS_CD = Ps.PRS_CD) INNER JOIN USL U ON (U.USL_CD "
                         "= Ps.USL_CD) LEFT OUTER JOIN GET_PERSHIST(Ps.PRS_CD, Ps.PRSSL_DT_BEG) H ON (H.PRS_ID_OUT = "
                         "Ps.PRS_CD) WHERE (Ps.PRSSL_DT_END BETWEEN %1 AND %2) AND (U.USLTP_ID = %3) AND "
                         "((Prs.PRS_SNILS IS NULL) OR (Prs.PRS_SNILS = '')) ORDER BY H.PRS_SURNAME, H.PRS_NAME, "
                         "H.PRS_PATRONYMIC")
              .arg(DtBegSql(), DtEndSql())
              .arg(cPrsDoc12_4.UslTpId),
          [&](TIBQuery* q) {
            const int nmb = hits.Next();
            lines << QStringLiteral("%1 Код: %2 ФИО: %3").arg(nmb).arg(prsDocInt(q, "PRS_CD")).arg(prsDocFioSexBirth(q));
          });
}

void TDtMdDataCheckIB::Check12_7(QStringList& lines) {
  try {
    THits hits{lines, QStringLiteral("*** Ошибка 12.7 *** (Список пациентов с ошибочным значением СНИЛС)")};
    // Goes through all patients with a filled SNILS, without a period. Null and empty numbers are
    // excluded here, so a missing SNILS is not reported as a wrong one.
    EachRow(QStringLiteral("SELECT Prs.PRS_CD, Prs.PRS_DT_BITH, Prs.PRS_SNILS, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, "
                           "H.PRS_SEX FROM PERSON Prs%1 WHERE (Prs.PRS_SNILS IS NOT NULL) AND (Prs.PRS_SNILS <> '') ORDER "
                           "BY H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, Prs.PRS_DT_BITH")
                .arg(QLatin1String(cPrsDocHistNow)),
            [&](TIBQuery* q) {
              const QString snils = prsDocStr(q, "PRS_SNILS");
              QString reason;
              // The format test comes first and stops the evaluation when it fails. SnilsCheck is
              // then not called and reason stays empty, so such a line ends after the number
              // without an explanation.
              if (SnilsFormatValid(snils) && SnilsCheck(snils, reason)) return;
              const int nmb = hits.Next();
              lines << QStringLiteral("%1 Код: %2 ФИО: %3, СНИЛС: %4, %5")
                           .arg(nmb)
                           .arg(prsDocInt(q, "PRS_CD"))
                           .arg(prsDocFioSexBirth(q), snils, reason);
            });
  } catch (const std::exception& e) {
    ShowCheckError(e, true);
  }
}

void TDtMdDataCheckIB::Check12_8(QStringList& lines) {
  try {
    THits hits{lines, QStringLiteral("*** Ошибка 12.8 *** (Список пациентов с неоднозначным определением участка)")};
    // Counts attachment rows without an end date. The date shown is the latest start among them:
    // with open attachments from 1 January and 1 March the line gives 1 March. Two open rows for
    // the same district count as well, since the district is not compared.
    EachRow(QStringLiteral("SELECT Prs.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH, "
                           "MAX(Pu.PRSUCH_DT_BEG) AS PRSUCH_DT_BEG_MAX FROM PERSUCH Pu INNER JOIN PERSON Prs ON (Prs.PRS_CD "
                           "= Pu.PRS_CD)%1 WHERE (Pu.PRSUCH_DT_END IS NULL) GROUP BY Prs.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, "
                           "H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH HAVING COUNT(*) > 1 ORDER BY H.PRS_SURNAME, "
                           "H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH")
                .arg(QLatin1String(cPrsDocHistNow)),
            [&](TIBQuery* q) {
              const int nmb = hits.Next();
              lines << QStringLiteral("%1 Код: %2 ФИО: %3, ДатаУчНач: %4")
                           .arg(nmb)
                           .arg(prsDocInt(q, "PRS_CD"))
                           .arg(prsDocFioSexBirth(q), prsDocDt(q, "PRSUCH_DT_BEG_MAX"));
            });
  } catch (const std::exception& e) {
    ShowCheckError(e, true);
  }
}

void TDtMdDataCheckIB::Check12_11(QStringList& lines) {
  try {
    THits hits{lines, QStringLiteral("*** Ошибка 12.11 *** (Список пациентов с одинаковыми ФИО и датой рождения)")};
    // Sex and SNILS belong to the group key too: namesakes with equal birth dates but different
    // SNILS are not listed, while two without a SNILS are, because GROUP BY puts nulls together.
    // Trimming and upper-casing make "Anna " and "ANNA" equal. The positions 1 to 6 refer to the
    // select list, so a column added there shifts the key.
    EachRow(QStringLiteral("SELECT UPPER(TRIM(H.PRS_SURNAME)) AS PRS_SURNAME, UPPER(TRIM(H.PRS_NAME)) AS PRS_NAME, "
                           "UPPER(TRIM(H.PRS_PATRONYMIC)) AS PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH, Prs.PRS_SNILS, "
                           "COUNT(*) AS PRS_CNT FROM PERSON Prs%1 GROUP BY 1, 2, 3, 4, 5, 6 HAVING COUNT(*) > 1")
                .arg(QLatin1String(cPrsDocHistNow)),
            [&](TIBQuery* q) {
              const int nmb = hits.Next();
              lines << QStringLiteral("%1 ФИО: %2, СНИЛС: %3,  Кол: %4")
                           .arg(nmb)
                           .arg(prsDocFioSexBirth(q), prsDocStr(q, "PRS_SNILS"))
                           .arg(prsDocInt(q, "PRS_CNT"));
            });
  } catch (const std::exception& e) {
    ShowCheckError(e, true);
  }
}

void TDtMdDataCheckIB::Check12_9(bool corrData, QStringList& lines) {
  // Owns the loaded patients until the method ends. The correction works through plain pointers to
  // them, so this vector must outlive that call.
  std::vector<std::unique_ptr<TPerson>> persons;
  try {
    QString err;
    TIBQuery* q = QryOpenSql(
        DtMdQry->IBqryRead1(),
        QStringLiteral("SELECT Ps.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH, "
                       "COUNT(*) AS CNT FROM PERSSOCST Ps INNER JOIN PERSON Prs ON (Prs.PRS_CD = Ps.PRS_CD) LEFT OUTER "
                       "JOIN GET_PERSHIST(Ps.PRS_CD, CURRENT_DATE) H ON (H.PRS_ID_OUT = Ps.PRS_CD) WHERE "
                       "Ps.PRSSCST_DT_END IS NULL GROUP BY Ps.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, "
                       "H.PRS_SEX, Prs.PRS_DT_BITH HAVING COUNT(*) > 1 ORDER BY H.PRS_SURNAME, H.PRS_NAME, "
                       "H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH"),
        err);
    if (!q) throw Exception(err);
    struct TRow {
      int PrsCd, Cnt;
      QString Surname, Name, Patronymic, Sex, Birth;
    };
    std::vector<TRow> rows;
    // The rows are copied out and the query closed before any patient is loaded, so the loading
    // below does not run during an open read.
    for (q->First(); !q->Eof(); q->Next()) {
      auto str = [q](const char* f) { return q->FieldByName(QLatin1String(f))->AsString(); };
      TField* birth = q->FieldByName(QStringLiteral("PRS_DT_BITH"));
      rows.push_back({q->FieldByName(QStringLiteral("PRS_CD"))->AsInteger(), q->FieldByName(QStringLiteral("CNT"))->AsInteger(),
                      str("PRS_SURNAME"), str("PRS_NAME"), str("PRS_PATRONYMIC"), str("PRS_SEX"),
                      birth->IsNull() ? QString() : DateToStr(birth->AsDate())});
    }
    q->Close();
    QStringList found;
    for (const TRow& r : rows) {
      auto person = std::make_unique<TPerson>(DtMdObj);
      // The social-status detail is added before the load, because the correction later works on
      // the list obtained from ScStLst.
      person->AddDetail(odPersSocSt);
      person->SetId(r.PrsCd);
      // One patient who fails to load ends the check. The lines gathered in found have not been
      // passed to the report by then, so no partial list appears in it.
      if (!person->LoadOnDate(Today())) throw Exception(person->LastError());
      found << QStringLiteral("%1 Код: %2 ФИО: %3 %4 %5, %6, %7, Кол: %8")
                   .arg(found.size() + 1)
                   .arg(r.PrsCd)
                   .arg(r.Surname, r.Name, r.Patronymic, r.Sex, r.Birth)
                   .arg(r.Cnt);
      persons.push_back(std::move(person));
    }
    // Without hits the report gets neither header nor blank lines.
    if (found.isEmpty()) return;
    lines << QString() << QStringLiteral("*** Ошибка 12.9 *** (Список пациентов с неоднозначным определением социального статуса)")
          << QString() << found;
    // The list is in the report from here on, so refusing the correction or having it fail does
    // not remove it.
    if (!corrData) return;
    if (!AskYesNoDefNo(QStringLiteral("Обнаружены ошибки в проверке 12.9!%1Откоррректировать программно?").arg(QLatin1Char('\r'))))
      return;
    // Borrowed pointers; ownership stays with persons.
    std::vector<TPerson*> list;
    for (const auto& p : persons) list.push_back(p.get());
    QString errText;
    // The method has already written the cancellation to the report when it returns false.
    // Throwing here shows the same text through ShowCheckError.
    if (!CorrScStOverlaps(list, lines, errText)) throw Exception(errText);
  } catch (const std::exception& e) {
    ShowCheckError(e, false);
  }
}

// All patients or none: returns true after the commit, otherwise false with the reason in errText.
// The list must hold valid pointers to patients loaded with their social-status detail.
bool TDtMdDataCheckIB::CorrScStOverlaps(const std::vector<TPerson*>& persons, QStringList& reportList, QString& errText) {
  errText.clear();
  const int keep = int(reportList.size());
  try {
    TWriteScope scope(DtMdObj->IBTrWrite(), TWriteScope::RefuseCallers);
    reportList << QStringLiteral("     *** О 12.9 *** Коррекция данных.");
    for (TPerson* p : persons) {
      TStringList log;
      // Stops at the first patient whose periods cannot be closed. That patient's log is dropped
      // with the local variable, since its lines are copied only after success.
      if (!p->ScStLst()->CloseOverlaps(errText, &log)) throw Exception(errText);
      for (int i = 0; i < log.Count(); ++i) reportList << log.Strings(i);
    }
    // Comes after the loop, so a failure on the third patient also undoes the first two.
    scope.Commit();
    return true;
  } catch (const std::exception& e) {
    // The scope rolled everything back: the lines of the undone changes go.
    errText = ExceptionMessage(e);
    while (int(reportList.size()) > keep) reportList.removeLast();
    // Added after the cut, so it is the one line of this run that remains, and the report shows
    // that a correction was tried and why it was undone.
    reportList << QStringLiteral("     *** О 12.9 *** Коррекция отменена: %1").arg(errText);
    return false;
  }
}
