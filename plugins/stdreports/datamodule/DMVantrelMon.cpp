// The monitoring tables: one flat list of labelled indicators of a period.
#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DMVantrel.h"
#include "DTools2Sql.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "RepBase.h"
#include "UnGlbVar.h"
#include "VantrelTable.h"
#include "VarUtils.h"

#include <QSet>
#include <array>
#include <utility>
#include <vector>

namespace {
// Serves both as the filter of table 4, where CsvToQuotedList prepares it for the IN list, and as
// text in the parameter description, so the report shows the codes really used.
const char* const cMonDisease = "01, 02, 04, 06, 07, 10, 11, 12, 13, 14, 15";

// Without the global object the id is -1, so the statements still get a value to bind.
int MonLpuId() { return gGlbVar ? gGlbVar->LpuId : -1; }

// Adds one indicator to the end of the list. The cut at 240 matches the size of STR_NAME in
// GetMonitoringDS, where long service or diagnosis labels could otherwise overrun the field.
void MonAppend(TClientDataSet& ds, const QString& name, int value) {
  ds.Append();
  ds.FieldByName(QStringLiteral("STR_NAME"))->SetValue(name.left(240));
  ds.FieldByName(QStringLiteral("STR_VALUE"))->SetValue(value);
  ds.Post();
}

// Neither an empty result nor a NULL field is an error here: both give 0.
int MonInt(TIBQuery& q, int field) {
  const int v = q.Eof() ? 0 : q.Field(field)->Value().toInt();
  return v;
}

// Runs the body and turns an error derived from std::exception into false plus a text, the form
// the Fill methods return. Rows the body appended before the error stay in the table.
template <typename F>
bool MonGuard(QString& errText, F&& body) {
  try {
    body();
    return true;
  } catch (const std::exception& e) {
    errText = ExceptionMessage(e);
    return false;
  }
}

// The diagnosis groups of table 2: label and ranges, both ends included.
struct TMonDsGroup {
  const char* Label;
  std::vector<std::pair<const char*, const char*>> Ranges;
};
// Groups overlap on purpose of the table: the code E110 falls into A00-T98, E00-E90 and E10-E14
// and counts in each. There are 19 groups, and the cells array in FillMonTbl2Rows has that size
// fixed, so a new group needs a change there too.
const std::vector<TMonDsGroup>& MonDsGroups() {
  // The ends are compared as text, so an upper end is padded with nines to take in longer codes:
  // "I251" is below "I259999" but would be above a plain "I25". Codes are written without the dot,
  // as in "I139" for I13.9.
  static const std::vector<TMonDsGroup> groups{
      {"A00-T98", {{"A00", "T989999"}}},
      {"J00-J99", {{"J00", "J999999"}}},
      {"J00-J06;J10-J11", {{"J00", "J069999"}, {"J10", "J119999"}}},
      {"J12-J98.9", {{"J12", "J989"}}},
      {"I00-I99", {{"I00", "I999999"}}},
      {"I10-I13.9", {{"I10", "I139"}}},
      {"I20-I25", {{"I20", "I259999"}}},
      {"I21-I22", {{"I21", "I229999"}}},
      {"M00-M99", {{"M00", "M999999"}}},
      {"N00-N99", {{"N00", "N999999"}}},
      {"K00-K01;K10-K93", {{"K00", "K019999"}, {"K10", "K939999"}}},
      {"C00-D48", {{"C00", "D489999"}}},
      {"E00-E90", {{"E00", "E909999"}}},
      {"E10-E14", {{"E10", "E149999"}}},
      {"G00-G99", {{"G00", "G999999"}}},
      {"F00-F99", {{"F00", "F999999"}}},
      {"S00-T98", {{"S00", "T989999"}}},
      {"V01-V99", {{"V01", "V999999"}}},
      {"A00-B99;D50-D59;H00-H59;H60-H95;L00-L99;O00-O99;P00-P96;Q00-Q99;R00-R99",
       {{"A00", "B999999"},
        {"D50", "D599999"},
        {"H00", "H599999"},
        {"H60", "H959999"},
        {"L00", "L999999"},
        {"O00", "O999999"},
        {"P00", "P969999"},
        {"Q00", "Q999999"},
        {"R00", "R999999"}}},
  };
  return groups;
}

// The dispensary records of the institution with their begin and end dates.
const QString cMonDspFrom = QStringLiteral(
    " FROM PERSDISP Dsp INNER JOIN VISITDS VisDsBeg ON (VisDsBeg.VISDS_ID = Dsp.VISDS_ID_BEG) INNER JOIN VISITUSL "
    "VisUslBeg ON (VisUslBeg.VISUSL_ID = VisDsBeg.VISUSL_ID) INNER JOIN VISITMED VisBeg ON (VisBeg.VISMD_CD = "
    "VisUslBeg.VISMD_CD) LEFT OUTER JOIN VISITMED VisEnd ON (VisEnd.VISMD_CD = Dsp.VISMD_ID_END) WHERE "
    "(VisBeg.LPU_ID = :LPU_ID)");
// The casts drop the time of day, so comparing with a plain date takes in the whole of that day.
const QString cMonDspBeg = QStringLiteral("CAST(VisBeg.VIS_DT AS DATE)");
// The end visit is outer joined, so this is NULL for a record that has no end visit, which is what
// the "still open" test in FillMonTbl6Rows looks for.
const QString cMonDspEnd = QStringLiteral("CAST(VisEnd.VIS_DT AS DATE)");

// The patients of a health-group count: those with a dispensary record of
// the institution, their visits of the institution from J to E.
int MonDspGrpCount(TDtMdVantrel& dm, const QString& sql, const QDate& dtEnd, const QDate& yearBeg) {
  // Uses IBqryTmpDet, so it must not be called while a caller is still reading rows from that
  // query. DT_NEXT is the day after the end, to go with the strict comparison in MonInPeriod.
  TIBQuery& q = dm.OpenWith(*dm.IBqryTmpDet, sql,
                        {{"LPU_ID", MonLpuId()}, {"DT_J", yearBeg}, {"DT_NEXT", dtEnd.addDays(1)}});
  const int n = MonInt(q, 0);
  q.Close();
  return n;
}
// The marker takes the alias of the outer visit table. EXISTS only tests for a record, so a
// patient with several dispensary records doesn't multiply the counted rows.
const QString cMonDspPatients = QStringLiteral(
    "EXISTS (SELECT 1 FROM PERSDISP Dsp INNER JOIN VISITDS VisDsBeg ON (VisDsBeg.VISDS_ID = Dsp.VISDS_ID_BEG) INNER "
    "JOIN VISITUSL VisUslBeg ON (VisUslBeg.VISUSL_ID = VisDsBeg.VISUSL_ID) INNER JOIN VISITMED VisBeg ON "
    "(VisBeg.VISMD_CD = VisUslBeg.VISMD_CD) WHERE (Dsp.PRS_CD = %1.PRS_CD) AND (VisBeg.LPU_ID = :LPU_ID))");
// The upper end is strict because VIS_DT is compared without a cast: with an end of 31 March the
// limit is 1 April, and a visit on 31 March at 14:30 still counts.
QString MonInPeriod(const char* alias) {
  return QStringLiteral("(%1.LPU_ID = :LPU_ID) AND (%1.VIS_DT >= :DT_J) AND (%1.VIS_DT < :DT_NEXT)")
      .arg(QLatin1String(alias));
}
// Finds patients with a visit in the later group and some earlier visit in the other one, both in
// the period and the institution. Groups in between don't matter: 4, 5, 3 counts as a move from 4
// to 3. The first part ends in AND, which the EXISTS test completes.
QString MonGroupAfter(int later, int earlier) {
  return QStringLiteral(
             "SELECT COUNT(DISTINCT VLate.PRS_CD) FROM VISITMED VLate INNER JOIN VISITMED VEarly ON ((VEarly.PRS_CD = "
             "VLate.PRS_CD) AND (VEarly.GRPZD_ID = %1) AND (VEarly.VIS_DT < VLate.VIS_DT)) WHERE (VLate.GRPZD_ID = %2) "
             "AND %3 AND %4 AND ")
             .arg(earlier)
             .arg(later)
             .arg(MonInPeriod("VLate"), MonInPeriod("VEarly")) +
         cMonDspPatients.arg(QStringLiteral("VLate"));
}
}  // namespace

TClientDataSet* TDtMdVantrel::GetMonitoringDS(const QString& dschCdFirstSet, const QString& uslIdSet,
                                              const QDate& dtBeg, const QDate& dtEnd, int tppCdOms, int uslGrpCdStac,
                                              int deathId) {
  // The five fill methods append to the one table created here, so the table must exist before the
  // first call, and the order of the calls is the order of the report. The 5 matches the calls of
  // step.
  return RunBuilder(5, [&](TfrmIndic& indic) {
    TClientDataSet& ds = *clDSSel;
    VantrelClearTable(ds);
    ds.FieldDefs.Add(QStringLiteral("STR_NAME"), ftString, 240);
    ds.FieldDefs.Add(QStringLiteral("STR_VALUE"), ftInteger);
    ds.CreateDataSet();
    ds.SetLogChanges(false);
    ErrText.clear();
    // The fill methods answer with false and a text; this turns the answer back into an exception,
    // so a failing table ends the whole report instead of leaving a gap in it.
    const auto step = [&](bool ok) {
      if (!ok) throw Exception(ErrText);
      indic.StepIt();
    };
    step(FillMonTbl1Rows(tppCdOms, uslGrpCdStac, deathId, dtBeg, dtEnd, ErrText));
    step(FillMonTbl2Rows(tppCdOms, dschCdFirstSet, uslIdSet, dtBeg, dtEnd, ErrText));
    step(FillMonTbl4Rows(dtBeg, dtEnd, ErrText));
    // Table 6 takes only the end date, since its period starts on 1 January of that year whatever
    // dtBeg is.
    step(FillMonTbl6Rows(dtEnd, ErrText));
    step(FillMonTbl10Rows(tppCdOms, dtBeg, dtEnd, ErrText));
    ds.First();
    SetRepTitle(QStringLiteral("Таблицы мониторинга за период: %1 - %2").arg(DateToStr(dtBeg), DateToStr(dtEnd)));
    // One line for each table that has settings, parted by a carriage return. Table 6 has none and
    // so gets no line.
    SetRepPrmDescr(
        QStringList{QStringLiteral("Таблица №1: Вид оплаты по ОМС: %1; Код группы услуг: %2; Код смертельного исхода: %3")
                        .arg(tppCdOms)
                        .arg(uslGrpCdStac)
                        .arg(deathId),
                    QStringLiteral("Таблица №2: Вид оплаты по ОМС: %1; Код первичного характера заболевания: %2; "
                                   "Список кодов услуг АПП: %3")
                        .arg(tppCdOms)
                        .arg(dschCdFirstSet, uslIdSet),
                    QStringLiteral("Таблица №4: Код вида больничного листа (По заболеванию): %1")
                        .arg(QLatin1String(cMonDisease)),
                    QStringLiteral("Таблица №10: Вид оплаты по ОМС: %1").arg(tppCdOms)}
            .join(QLatin1Char('\r')));
    return clDSSel;
  });
}

// Lists the services of the group that had a course begin or end in the period, then counts the
// courses of each one. The payment type limits only the counts, so a service used under other
// payment types alone appears with four zeros.
bool TDtMdVantrel::FillMonTbl1Rows(int tppCd, int uslGrpCd, int deathId, const QDate& dtBeg, const QDate& dtEnd,
                                   QString& errText) {
  return MonGuard(errText, [&] {
    const TDtMdVantrel::TSqlParams params{{"LPU_ID", MonLpuId()}, {"TPP_CD", tppCd},     {"USLGRP_CD", uslGrpCd},
                            {"DEATH_ID", deathId},  {"DT_BEG", dtBeg},     {"DT_END", dtEnd}};
    // This result stays open while the loop runs a statement per service, so the two need separate
    // query objects.
    TIBQuery& det = OpenWith(
        *IBqryTmpDet,
        QStringLiteral(
            "SELECT DISTINCT PrsCs.USL_ID, U.USL_CD_JOIN, U.USL_NAME_JOIN, UGrp.USLGRP_FIRST_LAST_ONE_DAY FROM PERSCURS "
            "PrsCs INNER JOIN USL U ON (U.USL_CD = PrsCs.USL_ID) LEFT OUTER JOIN USLGRP UGrp ON (UGrp.USLGRP_CD = "
            "U.USLGRP_CD) WHERE (PrsCs.LPU_ID = :LPU_ID) AND ((PrsCs.PRSCS_DT_BEG BETWEEN :DT_BEG AND :DT_END) OR "
            "(PrsCs.PRSCS_DT_END BETWEEN :DT_BEG AND :DT_END)) AND (U.USLGRP_CD = :USLGRP_CD) ORDER BY U.USL_CD_JOIN"),
        params);
    const QString title = QStringLiteral("Таблица №1: Коечный фонд");
    for (; !det.Eof(); det.Next()) {
      // The extra day in the length of a course: 0 if the group has the flag set to 1, otherwise
      // 1, also when the flag is NULL. A course from 1 to 11 March then gives 10 or 11 days.
      const int oneDay = det.FieldValue(QStringLiteral("USLGRP_FIRST_LAST_ONE_DAY")).toInt() == 1 ? 0 : 1;
      // A fresh copy for each service, so that USL_ID is in the list once and not added again on
      // each turn.
      TDtMdVantrel::TSqlParams p = params;
      p.emplace_back("USL_ID", det.FieldValue(QStringLiteral("USL_ID")));
      // The second count takes all courses ended in the period, deaths included, and the third is
      // the part of them with the death outcome. The days are the full length of the ended
      // courses, even if they began before the period.
      TIBQuery& q = OpenWith(
          *IBqryTmp,
          QStringLiteral(
              "SELECT COUNT(DISTINCT CASE WHEN PrsCs.PRSCS_DT_BEG BETWEEN :DT_BEG AND :DT_END THEN PrsCs.PRSCS_CD END), "
              "COUNT(DISTINCT CASE WHEN PrsCs.PRSCS_DT_END BETWEEN :DT_BEG AND :DT_END THEN PrsCs.PRSCS_CD END), "
              "COUNT(DISTINCT CASE WHEN (PrsCs.PRSCS_DT_END BETWEEN :DT_BEG AND :DT_END) AND (PrsCs.ISHDZAB_ID = "
              ":DEATH_ID) THEN PrsCs.PRSCS_CD END), COALESCE(SUM(CASE WHEN PrsCs.PRSCS_DT_END BETWEEN :DT_BEG AND "
              ":DT_END THEN PrsCs.PRSCS_DT_END - PrsCs.PRSCS_DT_BEG + %1 END), 0) FROM PERSCURS PrsCs WHERE "
              "(PrsCs.LPU_ID = :LPU_ID) AND (PrsCs.USL_ID = :USL_ID) AND (PrsCs.TPP_CD = :TPP_CD)")
              .arg(oneDay),
          p);
      const QString usl = QStringLiteral("%1: %2 %3").arg(title, VarToStr(det.FieldValue(QStringLiteral("USL_CD_JOIN"))),
                                                          VarToStr(det.FieldValue(QStringLiteral("USL_NAME_JOIN"))));
      const char* const texts[] = {"Поступило больных всего", "Выписано больных", "Умерло больных",
                                   "Проведено больными койко-дней"};
      // The select columns 0 to 3 are printed as indicators 4 to 7, so the texts must keep the
      // order of the statement.
      for (int i = 0; i < 4; ++i)
        MonAppend(*clDSSel, QStringLiteral("%1.%2 %3").arg(usl).arg(i + 4).arg(QString::fromUtf8(texts[i])), MonInt(q, i));
      q.Close();
    }
    det.Close();
  });
}

// Reads grouped visits with one statement and spreads them in memory over 11 population lines and
// 19 diagnosis groups, because one visit row can belong to many cells at once.
bool TDtMdVantrel::FillMonTbl2Rows(int tppCd, const QString& dschCdFirstSet, const QString& uslIdSet,
                                   const QDate& dtBeg, const QDate& dtEnd, QString& errText) {
  return MonGuard(errText, [&] {
    // The first-detected characters as a set of numbers (a bad setting refuses).
    QSet<int> first;
    const QString firstText = dschCdFirstSet.trimmed();
    // With an empty setting or "-1" the set stays empty, and the four lines for first-detected
    // diseases come out as zeros.
    if (!firstText.isEmpty() && firstText != u"-1")
      for (const QString& item : CsvToIdList(firstText).split(QLatin1Char(','))) first.insert(item.trimmed().toInt());
    const QString uslList = uslIdSet.trimmed();
    // The list is put in twice: a visit passes if either its own service or the service of its
    // case is in it. An empty list is passed on as an unchecked filter.
    const QString uslCond = RepIdListCond(QStringLiteral(" AND ((VisUsl.USL_CD IN (%1)) OR (PrsSl.USL_CD IN (%1)))"),
                                          !uslList.isEmpty(), uslList);
    // A count is taken per diagnosis code, so three visits on two days with one code give 2, while
    // two codes on the same day give 1 each and add up where both fall into the same group. Age is
    // that on the visit day, sex the one known today.
    TIBQuery& q = OpenWith(
        *IBqryTmp,
        QStringLiteral(
            "SELECT VisDS.DSUN_CD, Prs.PRS_DT_BITH, CAST(VisMed.VIS_DT AS DATE) AS VIS_DT, GetPrsHist.PRS_SEX, "
            "VisDS.DSCH_CD, CALCVISAGE(Prs.PRS_DT_BITH, CAST(VisMed.VIS_DT AS DATE)) AS PRS_AGE, COUNT(DISTINCT "
            "CAST(VisMed.PRS_CD AS CHAR(10)) || CAST(CAST(VisMed.VIS_DT AS DATE) AS CHAR(10))) AS CNT FROM VISITMED "
            "VisMed LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = VisMed.PRS_CD) LEFT OUTER JOIN "
            "GET_PERSHIST(VisMed.PRS_CD, CURRENT_DATE) GetPrsHist ON (GetPrsHist.PRS_ID_OUT = VisMed.PRS_CD) LEFT "
            "OUTER JOIN VISITUSL VisUsl ON (VisUsl.VISMD_CD = VisMed.VISMD_CD) LEFT OUTER JOIN VISITDS VisDS ON "
            "(VisDS.VISUSL_ID = VisUsl.VISUSL_ID) LEFT OUTER JOIN PERSSLUCH PrsSl ON (PrsSl.PRSSL_ID = "
            "VisUsl.PRSSL_ID) WHERE (VisMed.LPU_ID = :LPU_ID) AND (VisMed.VIS_DT >= :DT_BEG) AND (VisMed.VIS_DT < "
            ":DT_NEXT) AND ((PrsSl.TPP_CD = :TPP_CD) OR "
            "(VisUsl.TPP_CD = :TPP_CD)) AND (VisDS.DSCH_CD IS NOT NULL)") +
            uslCond +
            // patient and visit day: two visits of one day count once
            QStringLiteral(" GROUP BY VisDS.DSUN_CD, Prs.PRS_DT_BITH, CAST(VisMed.VIS_DT AS DATE), GetPrsHist.PRS_SEX, "
                           "VisDS.DSCH_CD"),
        {{"LPU_ID", MonLpuId()}, {"DT_BEG", dtBeg}, {"DT_NEXT", dtEnd.addDays(1)}, {"TPP_CD", tppCd}});
    const std::vector<TMonDsGroup>& groups = MonDsGroups();
    // The empty braces set every cell to 0, which the additions below rely on. The first index is
    // the population line, the second the diagnosis group.
    std::array<std::array<int, 19>, 11> cells{};
    for (; !q.Eof(); q.Next()) {
      const QString code = VarToStr(q.FieldValue(QStringLiteral("DSUN_CD")));
      const QVariant ageV = q.FieldValue(QStringLiteral("PRS_AGE"));
      // A NULL age would become 0 through toInt and count as a small child. With this flag people
      // of unknown age stay in the lines for the whole population only.
      const bool hasAge = !ageV.isNull();
      const int age = ageV.toInt();
      const QString sex = VarToStr(q.FieldValue(QStringLiteral("PRS_SEX")));
      const bool working = hasAge && ((sex == u"М" && age >= 16 && age <= 59) || (sex == u"Ж" && age >= 16 && age <= 54));
      const bool isFirst = first.contains(q.FieldValue(QStringLiteral("DSCH_CD")).toInt());
      const int cnt = q.FieldValue(QStringLiteral("CNT")).toInt();
      const bool in[11] = {isFirst,
                           isFirst && working,
                           isFirst && hasAge && age >= 18,
                           isFirst && hasAge && age <= 17,
                           true,
                           working,
                           hasAge && age >= 18,
                           hasAge && age <= 17,
                           hasAge && age <= 3,
                           hasAge && age >= 4 && age <= 7,
                           hasAge && age >= 8 && age <= 17};
      for (size_t k = 0; k < groups.size(); ++k) {
        // A single flag for the whole group, so a code counts once even if several ranges of the
        // group take it in. An empty code belongs to no group.
        bool holds = false;
        for (const auto& [lo, hi] : groups[k].Ranges)
          holds = holds || (!code.isEmpty() && code >= QLatin1String(lo) && code <= QLatin1String(hi));
        if (!holds) continue;
        for (int j = 0; j < 11; ++j)
          if (in[j]) cells[size_t(j)][k] += cnt;
      }
    }
    q.Close();
    const char* const ages[] = {"все население",
                                "трудоспособный возраст",
                                "взрослые (18 лет и старше)",
                                "дети (0 - 17 лет включительно)",
                                "все население",
                                "трудоспособный возраст",
                                "взрослые (18 лет и старше)",
                                "дети (0 - 17 лет включительно)",
                                "дети (0 - 3 лет)",
                                "дети (4 - 7 лет)",
                                "дети (8 - 17 лет)"};
    // All 209 rows are written, zeros included, so the list has the same shape for any period. The
    // first four lines carry one heading, the other seven the second.
    for (int j = 0; j < 11; ++j)
      for (size_t k = 0; k < groups.size(); ++k)
        MonAppend(*clDSSel,
                  QStringLiteral("%1: %2.%3 %4 (%5)")
                      .arg(j < 4 ? QStringLiteral("Таблица №2: Заболеваемость") : QStringLiteral("Таблица №2: Болезненность"))
                      .arg(j + 1)
                      .arg(k + 1)
                      .arg(QString::fromUtf8(ages[j]), QLatin1String(groups[k].Label)),
                  cells[size_t(j)][k]);
  });
}

bool TDtMdVantrel::FillMonTbl4Rows(const QDate& dtBeg, const QDate& dtEnd, QString& errText) {
  return MonGuard(errText, [&] {
    // A sheet belongs to the period in which it ends and brings its full length with both end
    // days, so 1 to 10 March is 10 days. Cases are pairs of patient and end date: two sheets of a
    // patient ending on the same day are one case, though the days of both are added.
    TIBQuery& q = OpenWith(
        *IBqryTmp,
        QStringLiteral("SELECT COALESCE(SUM(HspSh.HSPSHSL_DT_END - HspSh.HSPSHSL_DT_BEG + 1), 0), COUNT(DISTINCT "
                       "CAST(HspSh.PRS_ID AS CHAR(10)) || CAST(HspSh.HSPSHSL_DT_END AS CHAR(10))) FROM HOSPSHEET HspSh "
                       "WHERE (HspSh.LPU_ID_END = :LPU_ID) AND (HspSh.HSPSHSL_DT_END BETWEEN :DT_BEG AND :DT_END) AND "
                       "(HspSh.HSPSH_CD_CAUSE_DSBLTY IN (%1))")
            .arg(CsvToQuotedList(QLatin1String(cMonDisease))),
        {{"LPU_ID", MonLpuId()}, {"DT_BEG", dtBeg}, {"DT_END", dtEnd}});
    const QString title = QStringLiteral("Таблица №4: Временная нетрудоспособность");
    MonAppend(*clDSSel, QStringLiteral("%1: 1. Число дней по заболеванию всего").arg(title), MonInt(q, 0));
    MonAppend(*clDSSel, QStringLiteral("%1: 2. Число случаев по заболеванию всего").arg(title), MonInt(q, 1));
    q.Close();
  });
}

bool TDtMdVantrel::FillMonTbl6Rows(const QDate& dtEnd, QString& errText) {
  return MonGuard(errText, [&] {
    // All rows of this table look at the time from 1 January to dtEnd, including the group changes
    // counted by the CntDsp methods.
    const QDate yearBeg(dtEnd.year(), 1, 1);
    const TDtMdVantrel::TSqlParams params{{"LPU_ID", MonLpuId()}, {"DT_E", dtEnd}, {"DT_J", yearBeg}};
    const QString title = QStringLiteral("Таблица №6: Диспансерное наблюдение");
    // A template for "not closed by this date": the first marker is the end date expression, the
    // second the parameter name. A record closed on the date itself isn't open any more.
    const QString open = QStringLiteral("((%1 IS NULL) OR (%1 > :%2))");
    // The first two conditions are states on a day, the last two events in the year. With an end
    // of 30 June, a record begun on 10 February and closed on 20 May is in rows 6 and 7 but not in
    // 4 or 5. The condition of row 7 must stay last, because the causes statement takes it as
    // rows[3].
    const std::vector<std::pair<int, QString>> rows{
        {4, QStringLiteral(" AND %1 AND (%2 <= :DT_E)").arg(open.arg(cMonDspEnd, QStringLiteral("DT_E")), cMonDspBeg)},
        {5, QStringLiteral(" AND %1 AND (%2 < :DT_J)").arg(open.arg(cMonDspEnd, QStringLiteral("DT_J")), cMonDspBeg)},
        {6, QStringLiteral(" AND (%1 BETWEEN :DT_J AND :DT_E)").arg(cMonDspBeg)},
        {7, QStringLiteral(" AND (%1 BETWEEN :DT_J AND :DT_E)").arg(cMonDspEnd)},
    };
    const QString removed = QStringLiteral("Число больных, снятых с \"Д\" учета");
    const char* const texts[] = {"Число больных, состоящих на \"Д\" учете на конец отчетного периода",
                                 "Число больных, состоявших на \"Д\" учете на 1 января отчетного года",
                                 "Число больных, взятых на \"Д\" учет"};
    for (const auto& [row, cond] : rows) {
      TIBQuery& q = OpenWith(*IBqryTmp, QStringLiteral("SELECT COUNT(DISTINCT Dsp.PRS_CD)") + cMonDspFrom + cond,
                            params);
      // The texts array covers rows 4 to 6 only; row 7 has its own string because the rows by
      // cause repeat it.
      const QString text = row == 7 ? removed : QString::fromUtf8(texts[row - 4]);
      MonAppend(*clDSSel, QStringLiteral("%1: %2. %3").arg(title).arg(row).arg(text), MonInt(q, 0));
      q.Close();
    }
    // Row 7 by removal cause.
    TIBQuery& causes = OpenWith(*IBqryTmpDet,
                               QStringLiteral("SELECT Dsp.DSPCS_CD, DspCs.DSPCS_NAME, COUNT(DISTINCT Dsp.PRS_CD)") +
                                   QString(cMonDspFrom).replace(
                                       QStringLiteral(" WHERE "),
                                       QStringLiteral(" INNER JOIN DISPCAUSE DspCs ON (DspCs.DSPCS_CD = Dsp.DSPCS_CD) WHERE ")) +
                                   rows[3].second + QStringLiteral(" GROUP BY Dsp.DSPCS_CD, DspCs.DSPCS_NAME ORDER BY Dsp.DSPCS_CD"),
                               params);
    // Records without a known cause are left out by the inner join, so these rows can add up to
    // less than row 7. They can also add up to more, as a patient removed twice for different
    // causes counts under each of them.
    for (; !causes.Eof(); causes.Next()) {
      const int c = causes.Field(0)->Value().toInt();
      MonAppend(*clDSSel,
                QStringLiteral("%1: 7.%2 %3 (причина снятия: %4 %5)")
                    .arg(title)
                    .arg(c)
                    .arg(removed)
                    .arg(c)
                    .arg(VarToStr(causes.Field(1)->Value())),
                causes.Field(2)->Value().toInt());
    }
    // Has to come before rows 8 to 10, whose counts run on the same query object.
    causes.Close();
    MonAppend(*clDSSel,
              QStringLiteral("%1: 8. Число больных, переведенных в другую группу \"Д\" наблюдения").arg(title),
              CntDspGrpChange(dtEnd, yearBeg));
    MonAppend(*clDSSel,
              QStringLiteral("%1: 9. Число больных, переведенных в другую группу \"Д\" наблюдения (из 4 в 3)").arg(title),
              CntDspGrp4To3(dtEnd, yearBeg));
    MonAppend(*clDSSel,
              QStringLiteral("%1: 10. Число больных, переведенных в другую группу \"Д\" наблюдения (из 5 в 4)").arg(title),
              CntDspGrp5To4(dtEnd, yearBeg));
  });
}

// Counts patients whose visits of the year show more than one health group, whatever the
// direction: 3, 4, 3 has two different groups and counts once. Visits without a group are ignored.
int TDtMdVantrel::CntDspGrpChange(const QDate& dtEnd, const QDate& yearBeg) {
  return MonDspGrpCount(*this,
                        QStringLiteral("SELECT COUNT(*) FROM (SELECT V.PRS_CD FROM VISITMED V WHERE %1 AND "
                                       "(V.GRPZD_ID IS NOT NULL) AND %2 GROUP BY V.PRS_CD HAVING COUNT(DISTINCT "
                                       "V.GRPZD_ID) > 1)")
                            .arg(MonInPeriod("V"), cMonDspPatients.arg(QStringLiteral("V"))),
                        dtEnd, yearBeg);
}

// The later group is the first argument. A patient counted here has two groups in the year and so
// is counted by CntDspGrpChange as well.
int TDtMdVantrel::CntDspGrp4To3(const QDate& dtEnd, const QDate& yearBeg) {
  return MonDspGrpCount(*this, MonGroupAfter(3, 4), dtEnd, yearBeg);
}

int TDtMdVantrel::CntDspGrp5To4(const QDate& dtEnd, const QDate& yearBeg) {
  return MonDspGrpCount(*this, MonGroupAfter(4, 5), dtEnd, yearBeg);
}

bool TDtMdVantrel::FillMonTbl10Rows(int tppCd, const QDate& dtBeg, const QDate& dtEnd, QString& errText) {
  return MonGuard(errText, [&] {
    // Courses are taken by their end date. The two narrower counts need not add up to the total,
    // since a course with another or no MDHLPFRM_ID is in the total alone.
    TIBQuery& q = OpenWith(
        *IBqryTmp,
        QStringLiteral("SELECT COUNT(DISTINCT PrsCs.PRSCS_CD), COUNT(DISTINCT CASE WHEN PrsCs.MDHLPFRM_ID = 1 THEN "
                       "PrsCs.PRSCS_CD END), COUNT(DISTINCT CASE WHEN PrsCs.MDHLPFRM_ID = 3 THEN PrsCs.PRSCS_CD END) "
                       "FROM PERSCURS PrsCs WHERE (PrsCs.LPU_ID = :LPU_ID) AND (PrsCs.PRSCS_DT_END BETWEEN :DT_BEG AND "
                       ":DT_END) AND (PrsCs.TPP_CD = :TPP_CD)"),
        {{"LPU_ID", MonLpuId()}, {"DT_BEG", dtBeg}, {"DT_END", dtEnd}, {"TPP_CD", tppCd}});
    const QString title = QStringLiteral("Таблица №10: Госпитализировано (случай)");
    const char* const texts[] = {"всего", "в экстренном порядке", "в плановом порядке"};
    // The select columns 0 to 2 are printed as 1.3 to 1.5, so the texts must follow the order of
    // the counts.
    for (int i = 0; i < 3; ++i)
      MonAppend(*clDSSel, QStringLiteral("%1: 1.%2 %3").arg(title).arg(i + 3).arg(QString::fromUtf8(texts[i])),
                MonInt(q, i));
    q.Close();
  });
}
