// The registry summaries of the data module: the work summary under the
// compulsory insurance, the condensed service list by
// territory and the out-patient service list of a range of registry periods.
#include "ClientDataSet.h"
#include "DMLookup.h"
#include "DTools2Sql.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "DMAddr.h"
#include "DMVantrel.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "IBSQL.h"
#include "Indic.h"
#include "OssidConst.h"
#include "RepBase.h"
#include "RepProvsnMedAssist.h"
#include "UnGlbVar.h"
#include "VantrelTable.h"
#include "VarUtils.h"

#include <QMap>

namespace {
// A registry period id as "0000.00" (202403 gives "2024.03").
QString OssidHdIdText(int id) { return QStringLiteral("%1").arg(id / 100.0, 7, 'f', 2, QLatin1Char('0')); }

// A parameter is set only when its name with a leading colon occurs in the statement text. This
// lets several statements share one parameter list although some use just part of it, as the visit
// statements do with the death codes. The test is a plain substring search, so a name that begins
// another name also counts as present.
void OssidBind(TIBQuery& q, const std::vector<std::pair<QString, QVariant>>& params) {
  for (const auto& [name, value] : params)
    if (q.SQL().contains(QLatin1Char(':') + name)) q.ParamByName(name).SetAsVariant(value);
}

// Each call reuses the module's IBqryTmp and returns a reference to it, so opening a statement
// ends the result set of the one before. A caller has to read what it needs before the next call.
// SqlText keeps the last statement opened this way.
TIBQuery& OssidOpen(TDtMdVantrel& dm, const QString& sql, const std::vector<std::pair<QString, QVariant>>& params) {
  dm.SqlText = sql;
  TIBQuery& q = *dm.IBqryTmp;
  q.Close();
  q.SetSQL(sql);
  OssidBind(q, params);
  q.Open();
  return q;
}

// Null reads as zero, which matters for SQL sums: SUM over no rows yields NULL, not 0.
double OssidNum(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

// One summary row of the work summary.
struct TOssidWorkRow {
  // The ids stay variants so that a null from the query is written to the dataset as null and not
  // as 0.
  QVariant UslGrpId, PrgTpId, RgnTpId;
  QString UslGrpName, VisGlCd, VisGlName, UslCdExt, UslName;
  int VisCnt[4] = {0, 0, 0, 0};  // all, 0-17, older than working age, education type 2
  double UetQty[3] = {0, 0, 0};  // all, 0-17, older than working age
  // The slots follow the same order as UetQty: everyone, 0-17, older than working age. CsCnt holds
  // courses and CsDay their days.
  int CsCnt[3] = {0, 0, 0}, CsDay[3] = {0, 0, 0};
};

// Older than working age here: men from 60, women from 55; no sex, never.
bool OssidOlderThanWorking(const QString& sex, int age) {
  // A man of 59 fails and a woman of 55 passes. An unknown age reaches this function in neither
  // caller, since both test the age for null first.
  return (sex == u"М" && age >= 60) || (sex == u"Ж" && age >= 55);
}

// The summary row of the five key values, appended when missing.
TOssidWorkRow& OssidWorkRowOf(QMap<QString, TOssidWorkRow>& rows, TIBQuery& q, bool withGoal) {
  // Key parts and names are trimmed alike, so values that differ just in padding fall into the
  // same summary row.
  const auto s = [&q](const char* f) { return VarToStr(q.FieldValue(QString::fromLatin1(f))).trimmed(); };
  // The course statement selects no goal columns, so withGoal keeps them from being read there.
  // Courses get an empty goal and therefore share a row with visits that have no goal, if the
  // other four values agree.
  const QString goal = withGoal ? s("VISGL_CD_V025") : QString();
  // The separator keeps neighbouring parts from running together: group 1 with profile 12 and
  // group 11 with profile 2 would otherwise both begin with "112".
  const QString key = QStringList{s("USLGRP_CD"), s("PRGTP_ID"), s("RGNTP_CD"), goal, s("USL_CD_EXT")}.join(
      QChar(0x1F));
  // Names are taken from the first record that brings a new key; later records with that key just
  // add to the counters.
  auto it = rows.find(key);
  if (it == rows.end()) {
    TOssidWorkRow r;
    r.UslGrpId = q.FieldValue(QStringLiteral("USLGRP_CD"));
    r.UslGrpName = s("USLGRP_NAME");
    r.PrgTpId = q.FieldValue(QStringLiteral("PRGTP_ID"));
    r.RgnTpId = q.FieldValue(QStringLiteral("RGNTP_CD"));
    r.VisGlCd = goal;
    r.VisGlName = withGoal ? s("VISGL_NAME") : QString();
    r.UslCdExt = s("USL_CD_EXT");
    r.UslName = s("USL_NAME");
    it = rows.insert(key, r);
  }
  // The caller gets the stored row itself, not a copy, so its additions go straight into the map.
  return *it;
}
}  // namespace

// Courses and visits are read by separate statements, gathered in one map by group, profile,
// territory type, goal and service, and written to clDSSel at the end. The 3 matches the three
// StepIt calls: one after the courses and one after each visit pass. The result is the module's
// own dataset, so the next builder that redefines clDSSel replaces its contents.
TClientDataSet* TDtMdVantrel::GetUslGrpVisGlDS(int ossidHdIdBeg, int ossidHdIdEnd, std::int16_t tppCd, int lpuId,
                                               std::int16_t ishdZabIdDeathStac, std::int16_t ishdZabIdDeathDayStac,
                                               bool prmOssidAccTpSetChecked, const QString& ossidAccTpIdSet) {
  return RunBuilder(3, [&](TfrmIndic& indic) {
    // Adding 0 turns the column into an expression, so the server cannot use an index on it for
    // this condition and has to choose its plan by the others.
    const QString accCond = RepIdListCond(QStringLiteral(" AND (Ossid.OSSIDACCTP_ID + 0 IN (%1))"),
                                          prmOssidAccTpSetChecked, ossidAccTpIdSet);
    TClientDataSet& ds = *clDSSel;
    VantrelDefineTable(ds, {{"USLGRP_ID", ftSmallint, 0},   {"USLGRP_NAME", ftString, 64},    {"PRGTP_ID", ftSmallint, 0},
                       {"PRGTP_NAME", ftString, 64},   {"RGNTP_ID", ftSmallint, 0},      {"RGNTP_NAME", ftString, 32},
                       {"VISGL_CD_V025", ftString, 3}, {"VISGL_NAME", ftString, 64},     {"USL_CD_EXT", ftString, 20},
                       {"USL_NAME", ftString, 320},    {"VISMD_CNT_ALL", ftInteger, 0},  {"VISMD_CNT_0_17", ftInteger, 0},
                       {"VISMD_CNT_55_60", ftInteger, 0}, {"VISMD_CNT_MDEDCTN_2", ftInteger, 0},
                       {"UET_QTY_ALL", ftBCD, 2},      {"UET_QTY_0_17", ftBCD, 2},       {"UET_QTY_55_60", ftBCD, 2},
                       {"PRSCS_CNT_ALL", ftInteger, 0}, {"PRSCS_CNT_0_17", ftInteger, 0}, {"PRSCS_CNT_55_60", ftInteger, 0},
                       {"PRSCS_DAY_ALL", ftInteger, 0}, {"PRSCS_DAY_0_17", ftInteger, 0}, {"PRSCS_DAY_55_60", ftInteger, 0}});
    ds.CreateDataSet();
    // Without a change log the dataset does not keep a record of every appended row as a pending
    // edit, which a report has no use for.
    ds.SetLogChanges(false);
    // One list serves all three statements. DEATH_STAC and DEATH_DAY occur only in the course
    // statement, and OssidBind skips them for the visits.
    const std::vector<std::pair<QString, QVariant>> prms{
        {QStringLiteral("LPU_ID"), lpuId},        {QStringLiteral("HD_BEG"), ossidHdIdBeg},
        {QStringLiteral("HD_END"), ossidHdIdEnd}, {QStringLiteral("TPP_CD"), int(tppCd)},
        {QStringLiteral("DEATH_STAC"), int(ishdZabIdDeathStac)},
        {QStringLiteral("DEATH_DAY"), int(ishdZabIdDeathDayStac)}};
    // Courses and visits have to cover the same registry rows, so the filter is built once. Both
    // ends of the period range are included.
    const QString where = QStringLiteral(
                              " WHERE (OssidItm.LPU_ID = :LPU_ID) AND (Ossid.OSSIDHD_ID BETWEEN :HD_BEG AND :HD_END) "
                              "AND (Ossid.TPP_CD = :TPP_CD)") +
                          accCond;
    // The map outlives the single statements, so one row can collect course figures first and
    // visit figures later.
    QMap<QString, TOssidWorkRow> rows;
    // Courses; a course without outcome counts, a death does not.
    TIBQuery& c = OssidOpen(
        *this,
        QStringLiteral(
            "SELECT DISTINCT Ossid.PRSCS_CD, Ossid.RGNTP_CD, U.PRGTP_ID, Ossid.VISUSL_QTY, PrsCs.PRSCS_DT_BEG, "
            "H.PRS_SEX, CALCVISAGE(Prs.PRS_DT_BITH, PrsCs.PRSCS_DT_BEG) AS PRS_AGE, U.USLGRP_CD, U.USL_NAME, "
            "U.USL_CD_EXT, UG.USLGRP_NAME FROM REESTR Ossid INNER JOIN OSSIDHDITM OssidItm ON "
            "(OssidItm.OSSIDHDITM_ID = Ossid.OSSIDHDITM_ID) INNER JOIN PERSCURS PrsCs ON (PrsCs.PRSCS_CD = "
            "Ossid.PRSCS_CD) LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = PrsCs.PRS_CD) LEFT OUTER JOIN "
            "GET_PERSHIST(PrsCs.PRS_CD, PrsCs.PRSCS_DT_BEG) H ON (1 = 1) INNER JOIN USL U ON (U.USL_CD = "
            "Ossid.USL_ID_OSSID) LEFT OUTER JOIN USLGRP UG ON (UG.USLGRP_CD = U.USLGRP_CD)") +
            where +
            QStringLiteral(" AND (Ossid.PRSSL_CLOSED = 1) AND ((PrsCs.LPU_ID_OUT IS NULL) OR (PrsCs.LPU_ID_OUT = "
                           ":LPU_ID)) AND ((PrsCs.ISHDZAB_ID IS NULL) OR ((PrsCs.ISHDZAB_ID <> :DEATH_STAC) AND "
                           "(PrsCs.ISHDZAB_ID <> :DEATH_DAY)))"),
        prms);
    // The DISTINCT covers all selected columns, so repeated registry rows with equal values count
    // once, while a course registered under two services adds to the rows of both.
    for (; !c.Eof(); c.Next()) {
      TOssidWorkRow& r = OssidWorkRowOf(rows, c, false);
      // The quantity of a course row is its number of days, rounded to a whole number: 9.6 gives
      // 10.
      const int days = qRound(OssidNum(c.FieldValue(QStringLiteral("VISUSL_QTY"))));
      const QVariant ageV = c.FieldValue(QStringLiteral("PRS_AGE"));
      // An unknown age becomes -1, which lies outside 0-17, and the null test below keeps it out
      // of the older group. Such a course still counts in slot 0.
      const int age = ageV.isNull() ? -1 : ageV.toInt();
      const bool older = !ageV.isNull() && OssidOlderThanWorking(VarToStr(c.FieldValue(QStringLiteral("PRS_SEX"))), age);
      r.CsCnt[0] += 1;
      r.CsDay[0] += days;
      // The age groups do not add up to the total: a course of a patient aged 30 goes into slot 0
      // alone.
      if (age >= 0 && age <= 17) {
        r.CsCnt[1] += 1;
        r.CsDay[1] += days;
      }
      if (older) {
        r.CsCnt[2] += 1;
        r.CsDay[2] += days;
      }
    }
    c.Close();
    indic.StepIt();
    // Visits: without a case and closed (goal of the visit), then of a case
    // and not closed (goal of the case).
    for (int pass = 1; pass <= 2; ++pass) {
      // The two passes differ in three places: the join to PERSSLUCH, the column the goal comes
      // from and the closing condition. Pass 1 requires an empty PRSSL_ID and pass 2 joins on it,
      // so no registry row is taken by both. The staff join is limited to DOCTSPC_MAIN = 1, so the
      // education type comes from the main speciality of the team.
      TIBQuery& v = OssidOpen(
          *this,
          QStringLiteral(
              "SELECT DISTINCT Ossid.VISMD_CD, Ossid.RGNTP_CD, U.PRGTP_ID, MS.MDEDCTNTP_ID, VG.VISGL_CD_V025, "
              "VG.VISGL_NAME, U.USL_CD_EXT, U.USL_NAME, U.USL_CALC_FOR_WORK, U.USLGRP_CD, UG.USLGRP_NAME, "
              "(VU.VISUSL_CNT * VU.VISUSL_QTY) AS VISUSL_QTTY, H.PRS_SEX, CALCVISAGE(Prs.PRS_DT_BITH, "
              "CAST(VisMed.VIS_DT AS DATE)) AS PRS_AGE FROM REESTR Ossid INNER JOIN OSSIDHDITM OssidItm ON "
              "(OssidItm.OSSIDHDITM_ID = Ossid.OSSIDHDITM_ID) INNER JOIN VISITMED VisMed ON (VisMed.VISMD_CD = "
              "Ossid.VISMD_CD) %1 LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = VisMed.PRS_CD) LEFT OUTER JOIN "
              "GET_PERSHIST(VisMed.PRS_CD, VisMed.VIS_DT) H ON (1 = 1) LEFT OUTER JOIN MEDPERSSETITM MI ON "
              "((MI.MDPRSSET_ID = VisMed.MDPRSSET_ID) AND (MI.DOCTSPC_MAIN = 1)) LEFT OUTER JOIN DOCTSPEC DSp ON "
              "(DSp.DOCTSPC_ID = MI.DOCTSPC_ID) LEFT OUTER JOIN MEDSPEC MS ON (MS.MDSPC_ID = DSp.MDSPC_ID) INNER "
              "JOIN VISITUSL VU ON (VU.VISMD_CD = VisMed.VISMD_CD) INNER JOIN USL U ON (U.USL_CD = VU.USL_CD) LEFT "
              "OUTER JOIN USLGRP UG ON (UG.USLGRP_CD = U.USLGRP_CD) LEFT OUTER JOIN VISGOAL VG ON (VG.VISGL_CD = "
              "%2)")
                  .arg(pass == 1 ? QString()
                                 : QStringLiteral("INNER JOIN PERSSLUCH PrsSl ON (PrsSl.PRSSL_ID = Ossid.PRSSL_ID)"),
                       pass == 1 ? QStringLiteral("VisMed.VISGL_CD") : QStringLiteral("PrsSl.VISGL_ID")) +
              where +
              (pass == 1 ? QStringLiteral(" AND (Ossid.PRSSL_ID IS NULL) AND (Ossid.PRSSL_CLOSED = 1)")
                         : QStringLiteral(" AND (Ossid.PRSSL_CLOSED = 0)")),
          prms);
      for (; !v.Eof(); v.Next()) {
        // The goal is part of the key here, so the same service given for two goals makes two
        // summary rows.
        TOssidWorkRow& r = OssidWorkRowOf(rows, v, true);
        // The value is the count times the quantity per service: 2 services of 1.5 give 3.0.
        const double qtty = OssidNum(v.FieldValue(QStringLiteral("VISUSL_QTTY")));
        const QVariant ageV = v.FieldValue(QStringLiteral("PRS_AGE"));
        const int age = ageV.isNull() ? -1 : ageV.toInt();
        const bool young = age >= 0 && age <= 17;
        const bool older =
            !ageV.isNull() && OssidOlderThanWorking(VarToStr(v.FieldValue(QStringLiteral("PRS_SEX"))), age);
        // A service marked 1 adds to the UET quantity and not to the visits; any other mark, null
        // included, adds to the visits. One record therefore never feeds both.
        if (v.FieldValue(QStringLiteral("USL_CALC_FOR_WORK")).toInt() == 1) {
          r.UetQty[0] += qtty;
          if (young) r.UetQty[1] += qtty;
          if (older) r.UetQty[2] += qtty;
        } else {
          // The fraction is cut off, not rounded, unlike the days of a course: 2.7 adds 2 visits
          // and 0.5 adds none.
          const int n = int(qtty);
          r.VisCnt[0] += n;
          if (young) r.VisCnt[1] += n;
          if (older) r.VisCnt[2] += n;
          // This slot does not depend on age, so a visit of a child may be counted in slots 0, 1
          // and 3 together. A null education type reads as 0 and is left out.
          if (v.FieldValue(QStringLiteral("MDEDCTNTP_ID")).toInt() == 2) r.VisCnt[3] += n;
        }
      }
      v.Close();
      indic.StepIt();
    }
    // The position of a name in these arrays is the slot index in TOssidWorkRow. Reordering one
    // side without the other would put figures into the wrong columns.
    const char* const visF[] = {"VISMD_CNT_ALL", "VISMD_CNT_0_17", "VISMD_CNT_55_60", "VISMD_CNT_MDEDCTN_2"};
    const char* const uetF[] = {"UET_QTY_ALL", "UET_QTY_0_17", "UET_QTY_55_60"};
    const char* const csF[] = {"PRSCS_CNT_ALL", "PRSCS_CNT_0_17", "PRSCS_CNT_55_60"};
    const char* const dayF[] = {"PRSCS_DAY_ALL", "PRSCS_DAY_0_17", "PRSCS_DAY_55_60"};
    // The map yields rows in the text order of their keys, where "10" precedes "2". The index set
    // after the loop gives the order the report sees.
    for (const TOssidWorkRow& r : rows) {
      ds.Append();
      const auto set = [&ds](const char* f, const QVariant& v) { ds.FieldByName(QString::fromLatin1(f))->SetValue(v); };
      set("USLGRP_ID", r.UslGrpId);
      set("USLGRP_NAME", r.UslGrpName);
      set("PRGTP_ID", r.PrgTpId);
      // Without the lookup module or without a profile id the name stays empty, and the row is
      // still written.
      QString name;
      if (gDtMdLookup && !r.PrgTpId.isNull()) gDtMdLookup->GetPrgTpName(r.PrgTpId, name);
      set("PRGTP_NAME", name);
      set("RGNTP_ID", r.RgnTpId);
      // A null territory type becomes 0 and so takes the name for patients without a policy.
      const int rgnTp = r.RgnTpId.isNull() ? 0 : r.RgnTpId.toInt();
      name = QStringLiteral("Без полиса");
      // Types 1 and 2 get their name from the lookup module. The default is cleared first, so
      // without that module they show an empty name and not the one for a missing policy.
      if (rgnTp == 1 || rgnTp == 2) {
        name.clear();
        if (gDtMdLookup) gDtMdLookup->GetRgnTpName(r.RgnTpId, name);
      }
      set("RGNTP_NAME", name);
      set("VISGL_CD_V025", r.VisGlCd);
      set("VISGL_NAME", r.VisGlName);
      set("USL_CD_EXT", r.UslCdExt);
      set("USL_NAME", r.UslName);
      // Visits have a fourth slot for education type 2, hence the separate loop.
      for (int i = 0; i < 4; ++i) set(visF[i], r.VisCnt[i]);
      // UET sums are rounded here and not while adding, so rounding errors do not pile up: three
      // times 0.335 gives 1.005 before rounding, not three times 0.34.
      for (int i = 0; i < 3; ++i) {
        set(uetF[i], RoundHalfAway(r.UetQty[i], 2));
        set(csF[i], r.CsCnt[i]);
        set(dayF[i], r.CsDay[i]);
      }
      ds.Post();
    }
    // Groups, profiles and territory types sort as numbers, goals and services as text.
    ds.SetIndexFieldNames(QStringLiteral("USLGRP_ID;PRGTP_ID;RGNTP_ID;VISGL_CD_V025;USL_CD_EXT"));
    ds.First();
    // For 202401 and 202403 the title ends in "2024.01 - 2024.03".
    SetRepTitle(QStringLiteral("Сведения о работе медицинской организации в системе ОМС за период: %1 - %2")
                    .arg(OssidHdIdText(ossidHdIdBeg), OssidHdIdText(ossidHdIdEnd)));
    return &ds;
  });
}

// Failure is reported by the return value and errText, not by an exception; GetUslTerrDS turns it
// back into one.
bool TDtMdVantrel::CreateUslTerrDS(QString& errText) {
  try {
    TClientDataSet& ds = *clDSSel;
    VantrelDefineTable(ds, {{"USL_ID", ftInteger, 0},    {"USL_CD_JOIN", ftString, 32}, {"USL_NAME_JOIN", ftString, 320},
                       {"SIZE_NAME_SH", ftString, 16}, {"SELR_CD", ftSmallint, 0}, {"CLCR_CD_LST", ftString, 16},
                       {"USLPR_PRICE", ftBCD, 2},   {"QTTY_TERR", ftBCD, 2},     {"CNT_TERR", ftInteger, 0},
                       {"SM_TERR", ftBCD, 2},       {"QTTY_INOG", ftBCD, 2},     {"CNT_INOG", ftInteger, 0},
                       {"SM_INOG", ftBCD, 2},       {"C_CNT", ftBCD, 2},         {"C_QTTY", ftBCD, 2},
                       {"C_SM", ftBCD, 2}});
    ds.CreateDataSet();
    // The index is in force before any row is added, so the later walk over the services follows
    // USL_CD_JOIN. That walk edits other columns only, so a posted row keeps its place and none is
    // skipped or visited twice.
    ds.SetIndexFieldNames(QStringLiteral("USL_CD_JOIN"));
    ds.SetLogChanges(false);
    return true;
  } catch (const std::exception& e) {
    errText = ExceptionMessage(e);
    return false;
  }
}

// The services are first copied into clDSSel, then each is completed by further statements: one
// for its price categories and two for its totals, one for the main region and one for the others.
// The copy is needed because all these statements share one query object.
TClientDataSet* TDtMdVantrel::GetUslTerrDS(int ossidHdIdBeg, int ossidHdIdEnd, std::int16_t tppId, int ossidAccTpId,
                                           int podrId, int prsAgeBeg, int prsAgeEnd, const QString& rgnCdMain,
                                           int lpuId) {
  return RunBuilder(1, [&](TfrmIndic& indic) {
    // The department and every department below it, in that order.
    QStringList podrs;
    // A podrId of -1 means no limit by department: the list stays empty and no condition is added.
    if (podrId != -1) {
      podrs << QString::number(podrId);
      TIBQuery& p = OssidOpen(*this, QStringLiteral("SELECT PODR_ID FROM GET_PODR_CHILD(:PODR_ID)"),
                              {{QStringLiteral("PODR_ID"), podrId}});
      for (; !p.Eof(); p.Next()) {
        // Ids pass through an integer before they become text, so the list joined into the SQL
        // holds nothing but numbers.
        const QString id = QString::number(p.Field(0)->Value().toInt());
        // The department was put in first, so the check keeps it from appearing twice if the
        // procedure returns it too. For department 7 with the results 7, 8 and 9 the list is
        // 7,8,9.
        if (!podrs.contains(id)) podrs << id;
      }
      p.Close();
    }
    QString err;
    if (!CreateUslTerrDS(err)) throw Exception(err);
    // An IN list of varying length cannot be bound as one parameter, so the ids go into the
    // statement text.
    const QString podrCond =
        podrId == -1 ? QString() : QStringLiteral(" AND (Ossid.PODR_ID IN (%1))").arg(podrs.join(QLatin1Char(',')));
    const std::vector<std::pair<QString, QVariant>> base{{QStringLiteral("HD_BEG"), ossidHdIdBeg},
                                                         {QStringLiteral("HD_END"), ossidHdIdEnd},
                                                         {QStringLiteral("TPP_ID"), int(tppId)},
                                                         {QStringLiteral("ACC_TP"), ossidAccTpId},
                                                         {QStringLiteral("LPU_ID"), lpuId}};
    TClientDataSet& ds = *clDSSel;
    // SELR_CD is part of the DISTINCT, so a service registered with two counting methods gets two
    // rows, each totalled by its own method. Unclosed registry rows are not excluded here, so a
    // service can be listed without having any totals.
    TIBQuery& u = OssidOpen(
        *this,
        QStringLiteral("SELECT DISTINCT Ossid.USL_ID_OSSID AS USL_ID, U.USL_CD_JOIN, U.USL_NAME_JOIN, SZ.SIZE_NAME_SH, "
                       "Ossid.SELR_CD FROM REESTR Ossid INNER JOIN OSSIDHDITM Hi ON (Hi.OSSIDHDITM_ID = "
                       "Ossid.OSSIDHDITM_ID) LEFT OUTER JOIN USL U ON (U.USL_CD = Ossid.USL_ID_OSSID) LEFT OUTER JOIN "
                       "SIZEQTTY SZ ON (SZ.SIZE_ID = U.SIZE_ID_MAIN) WHERE (Ossid.OSSIDHD_ID BETWEEN :HD_BEG AND "
                       ":HD_END) AND (Hi.LPU_ID = :LPU_ID) AND (Ossid.TPP_CD = :TPP_ID) AND (Ossid.OSSIDACCTP_ID = :ACC_TP)") +
            podrCond + QStringLiteral(" ORDER BY 2"),
        base);
    for (; !u.Eof(); u.Next()) {
      ds.Append();
      // Dataset and query use the same names for these five columns, so one list serves both
      // sides.
      for (const char* f : {"USL_ID", "USL_CD_JOIN", "USL_NAME_JOIN", "SIZE_NAME_SH", "SELR_CD"})
        ds.FieldByName(QString::fromLatin1(f))->SetValue(u.FieldValue(QString::fromLatin1(f)));
      ds.Post();
    }
    u.Close();
    // The number of services is known only now, so the indicator's range is set here, with 1 as
    // the least value for an empty list.
    indic.SetMaxValue(std::max(ds.RecordCount(), 1));
    for (ds.First(); !ds.Eof(); ds.Next()) {
      const QVariant uslId = ds.FieldValue(QStringLiteral("USL_ID"));
      // Each service starts from a fresh copy, because the values added below belong to that
      // service alone.
      std::vector<std::pair<QString, QVariant>> prms = base;
      prms.emplace_back(QStringLiteral("USL_ID"), uslId);
      // The price categories of the service's closed rows.
      QStringList cats;
      TIBQuery& c = OssidOpen(*this,
                              QStringLiteral("SELECT DISTINCT Ossid.CLCR_CD FROM REESTR Ossid INNER JOIN OSSIDHDITM Hi ON "
                                             "(Hi.OSSIDHDITM_ID = Ossid.OSSIDHDITM_ID) WHERE (Ossid.USL_ID_OSSID = "
                                             ":USL_ID) AND (Ossid.PRSSL_CLOSED = 1) AND (Ossid.OSSIDHD_ID BETWEEN "
                                             ":HD_BEG AND :HD_END) AND (Hi.LPU_ID = :LPU_ID) AND (Ossid.CLCR_CD IS "
                                             "NOT NULL)") +
                                  podrCond + QStringLiteral(" ORDER BY 1"),
                              prms);
      for (; !c.Eof(); c.Next()) cats << QString::number(c.Field(0)->Value().toInt());
      c.Close();
      // A service without closed rows that carry a category keeps its description and leaves the
      // figures null. The indicator still advances, so it reaches its end.
      if (cats.isEmpty()) {
        indic.StepIt();
        continue;
      }
      const int selr = ds.FieldValue(QStringLiteral("SELR_CD")).toInt();
      prms.emplace_back(QStringLiteral("SELR_CD"), ds.FieldValue(QStringLiteral("SELR_CD")));
      prms.emplace_back(QStringLiteral("RGN_CD"), rgnCdMain);
      prms.emplace_back(QStringLiteral("AGE_BEG"), prsAgeBeg);
      prms.emplace_back(QStringLiteral("AGE_END"), prsAgeEnd);
      ds.Edit();
      ds.FieldByName(QStringLiteral("CLCR_CD_LST"))->SetValue(cats.join(QLatin1Char(',')));
      // These add up both passes and serve the average price.
      double qtyAll = 0, smAll = 0;
      for (int pass = 1; pass <= 2; ++pass) {
        // Pass 1 compares the insurer's region with "=" and pass 2 with "<>", so a row falls into
        // one of them at most. Registry rows without a matching insurer drop out through the inner
        // join. An aggregate without GROUP BY returns exactly one record, so no end test is needed
        // before reading.
        TIBQuery& t = OssidOpen(
            *this,
            QStringLiteral("SELECT SUM(Ossid.USL_SM), SUM(Ossid.VISUSL_QTY), COUNT(DISTINCT Ossid.PRSCS_CD), "
                           "COUNT(DISTINCT Ossid.PRSSL_ID) FROM REESTR Ossid INNER JOIN OSSIDHDITM Hi ON "
                           "(Hi.OSSIDHDITM_ID = Ossid.OSSIDHDITM_ID) INNER JOIN INSCOMP InsCmp ON (InsCmp.INSC_CD = "
                           "Ossid.INSC_CD) LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = Ossid.PRS_CD) WHERE "
                           "(Ossid.PRSSL_CLOSED = 1) AND (Ossid.OSSIDHD_ID BETWEEN :HD_BEG AND :HD_END) AND "
                           "(Hi.LPU_ID = :LPU_ID) AND "
                           "(Ossid.TPP_CD = :TPP_ID) AND (Ossid.OSSIDACCTP_ID = :ACC_TP) AND (InsCmp.RGN_CD %1 "
                           ":RGN_CD) AND (Ossid.USL_ID_OSSID = :USL_ID) AND (Ossid.CLCR_CD IN (%2)) AND "
                           "(Ossid.SELR_CD = :SELR_CD) AND (CALCVISAGE(Prs.PRS_DT_BITH, Ossid.DT_BEG) BETWEEN "
                           ":AGE_BEG AND :AGE_END)")
                .arg(pass == 1 ? QStringLiteral("=") : QStringLiteral("<>"), cats.join(QStringLiteral(", "))),
            prms);
        const double sm = OssidNum(t.Field(0)->Value()), sumQty = OssidNum(t.Field(1)->Value());
        const int courses = t.Field(2)->Value().toInt(), cases = t.Field(3)->Value().toInt();
        t.Close();
        // Counted by quantity (1), by courses (2) or by cases (3).
        const double qty = selr == 2 ? courses : selr == 3 ? cases : sumQty;
        // The suffix selects the column group: TERR for insurers of the main region, INOG for
        // those of other regions.
        const QString sfx = pass == 1 ? QStringLiteral("TERR") : QStringLiteral("INOG");
        ds.FieldByName(QStringLiteral("QTTY_") + sfx)->SetValue(qty);
        ds.FieldByName(QStringLiteral("SM_") + sfx)->SetValue(sm);
        // When courses or cases are counted, the plain quantity is kept beside them. With 24 days
        // in 3 courses, method 2 gives a quantity of 3 and a count of 24; with method 1 the
        // quantity is 24 and the count stays null.
        if (selr == 2 || selr == 3) ds.FieldByName(QStringLiteral("CNT_") + sfx)->SetValue(qRound(sumQty));
        // If the main region has 3 units for 1000 and the others 2 for 500, the price is 1500 / 5
        // = 300.00. With no units at all the price stays null, which avoids a division by zero.
        qtyAll += qty;
        smAll += sm;
      }
      // The average price over both territories.
      if (qtyAll > 0) ds.FieldByName(QStringLiteral("USLPR_PRICE"))->SetValue(RoundHalfAway(smAll / qtyAll, 2));
      // The totals are read back from the record being edited, so they must follow the two passes.
      // A count left null adds zero.
      const auto num = [&ds](const char* f) { return OssidNum(ds.FieldValue(QString::fromLatin1(f))); };
      ds.FieldByName(QStringLiteral("C_QTTY"))->SetValue(RoundHalfAway(num("QTTY_TERR") + num("QTTY_INOG"), 4));
      ds.FieldByName(QStringLiteral("C_CNT"))->SetValue(num("CNT_TERR") + num("CNT_INOG"));
      ds.FieldByName(QStringLiteral("C_SM"))->SetValue(RoundHalfAway(num("SM_TERR") + num("SM_INOG"), 4));
      ds.Post();
      indic.StepIt();
    }
    ds.First();
    SetRepTitle(QStringLiteral("Сжатый услуг по профилю по данным реестра за период: %1 - %2")
                    .arg(OssidHdIdText(ossidHdIdBeg), OssidHdIdText(ossidHdIdEnd)));
    // This text is kept when no department was chosen.
    QString podrText = QStringLiteral("Все");
    if (podrId != -1) {
      TIBQuery& p = OssidOpen(*this,
                              QStringLiteral("SELECT PODR_ID, PODR_CD_JOIN, PODR_NAME_JOIN FROM PODR WHERE PODR_ID = "
                                             ":PODR_ID"),
                              {{QStringLiteral("PODR_ID"), podrId}});
      // An unknown department gives an empty text, otherwise the code and the name, joined by a
      // colon.
      podrText = p.Eof() ? QString()
                         : VarToStr(p.Field(1)->Value()) + QStringLiteral(": %1").arg(VarToStr(p.Field(2)->Value()));
      p.Close();
    }
    SetRepPrmDescr(QStringLiteral("Вид оплаты: %1; Вид счета: Первичный; Подразделение: %2; Возраст: %3 - %4 лет")
                       .arg(tppId)
                       .arg(podrText)
                       .arg(prsAgeBeg)
                       .arg(prsAgeEnd));
    return &ds;
  });
}

// One statement delivers the whole list, with a dataset row for each record. Its conditions keep
// rows that have a visit date and a service of the out-patient group; the latter also drops rows
// whose service is not found, in spite of the outer join.
TClientDataSet* TDtMdVantrel::GetOssidPrsLstDS(int ossidHdIdBeg, int ossidHdIdEnd) {
  return RunBuilder(2, [&](TfrmIndic& indic) {
    TClientDataSet& ds = *clDSSel;
    VantrelDefineTable(ds, {{"RGN_CD", ftString, 2},           {"RGN_DESCR", ftString, 50},
                       {"TPP_DESCR", ftString, 40},       {"PRS_CD", ftInteger, 0},
                       {"PRS_DESCR", ftString, 160},      {"PRS_ADDR_DESCR_REG", ftString, 240},
                       {"OSSIDACCTP_NAME", ftString, 32}, {"DS_CD_JOIN", ftString, 16},
                       {"MDPRSSET_DESCR", ftString, 1024}, {"VISGL_DESCR", ftString, 74},
                       {"USL_DESCR", ftString, 400},      {"VIS_DT", ftDateTime, 0}});
    ds.CreateDataSet();
    // This index decides the order in which the rows are read, by region, then patient text, then
    // date, whatever the ORDER BY of the statement.
    ds.SetIndexFieldNames(QStringLiteral("RGN_CD;PRS_DESCR;VIS_DT"));
    ds.SetLogChanges(false);
    SqlText = QStringLiteral(
        "SELECT DISTINCT Ossid.RGN_CD, Rgn.RGN_NAME, Rgn.RGN_SOCR, Ossid.TPP_CD, Tpp.TPP_NAME, Ossid.PRS_CD, "
        "H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH, Prs.PRS_ADDR_REG, Prs.ADDR_ID_REG, "
        "Prs.STRT_ID_REG, Prs.PRS_HS_NMB_REG, Prs.PRS_HS_LIT_REG, Prs.PRS_CRPS_NMB_REG, Prs.PRS_CRPS_LIT_REG, "
        "Prs.PRS_STRN_NMB_REG, Prs.PRS_STRN_LIT_REG, Prs.PRS_KV_REG, Ossid.OSSIDACCTP_ID, Dg.DS_CD_JOIN, "
        "MPS.MDPRSSET_DESCR, VisMed.VISGL_CD, VG.VISGL_CD_V025, VG.VISGL_NAME, U.USL_CD_JOIN, U.USL_NAME_JOIN, "
        "Ossid.VIS_DT FROM REESTR Ossid LEFT OUTER JOIN REGION Rgn ON (Rgn.RGN_CD = Ossid.RGN_CD) LEFT OUTER JOIN "
        "PERSON Prs ON (Prs.PRS_CD = Ossid.PRS_CD) LEFT OUTER JOIN GET_PERSHIST(Ossid.PRS_CD, Ossid.VIS_DT) H ON (1 "
        "= 1) LEFT OUTER JOIN TYPEPAY Tpp ON (Tpp.TPP_CD = Ossid.TPP_CD) LEFT OUTER JOIN MEDPERSSET MPS ON "
        "(MPS.MDPRSSET_ID = Ossid.MDPRSSET_ID) LEFT OUTER JOIN USL U ON (U.USL_CD = Ossid.USL_ID_OSSID) LEFT OUTER "
        "JOIN VISITMED VisMed ON (VisMed.VISMD_CD = Ossid.VISMD_CD) LEFT OUTER JOIN VISGOAL VG ON (VG.VISGL_CD = "
        "VisMed.VISGL_CD) LEFT OUTER JOIN DIAGNS Dg ON (Dg.DSUN_CD = Ossid.DSUN_CD) WHERE (Ossid.OSSIDHD_ID BETWEEN "
        ":HD_BEG AND :HD_END) AND (Ossid.VIS_DT IS NOT NULL) AND (U.USLGRP_CD = :USLGRP_AMBUL) ORDER BY "
        "Ossid.RGN_CD, Tpp.TPP_NAME, Ossid.OSSIDACCTP_ID, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, Ossid.VIS_DT");
    TIBQuery& q = *IBqryTmp;
    q.Close();
    q.SetSQL(SqlText);
    q.ParamByName(QStringLiteral("HD_BEG")).SetAsInteger(ossidHdIdBeg);
    q.ParamByName(QStringLiteral("HD_END")).SetAsInteger(ossidHdIdEnd);
    // Without the global settings -1 is bound, so the parameter has a value in either case.
    q.ParamByName(QStringLiteral("USLGRP_AMBUL")).SetAsInteger(gGlbVar ? gGlbVar->UslgrpCdAmbul : -1);
    q.Open();
    indic.StepIt();
    // Trimming keeps padding out of the composed descriptions below.
    const auto str = [&q](const char* name) { return VarToStr(q.FieldValue(QString::fromLatin1(name))).trimmed(); };
    for (; !q.Eof(); q.Next()) {
      // The lengths given to left() repeat the field sizes declared above, so an overlong text is
      // cut before it is stored. Change both together.
      ds.Append();
      ds.FieldByName(QStringLiteral("RGN_CD"))->SetValue(q.FieldValue(QStringLiteral("RGN_CD")));
      ds.FieldByName(QStringLiteral("RGN_DESCR"))
          ->SetValue(QStringLiteral("%1 %2").arg(str("RGN_NAME"), str("RGN_SOCR")).left(50));
      ds.FieldByName(QStringLiteral("TPP_DESCR"))
          ->SetValue(QStringLiteral("%1, %2").arg(str("TPP_CD"), str("TPP_NAME")).left(40));
      ds.FieldByName(QStringLiteral("PRS_CD"))->SetValue(q.FieldValue(QStringLiteral("PRS_CD")));
      ds.FieldByName(QStringLiteral("PRS_DESCR"))
          ->SetValue(QStringLiteral("%1 %2 %3, %4, %5")
                         .arg(str("PRS_SURNAME"), str("PRS_NAME"), str("PRS_PATRONYMIC"), str("PRS_SEX"),
                              DateToStr(q.FieldValue(QStringLiteral("PRS_DT_BITH")).toDate()))
                         .left(160));
      // The address text is built from the current record of q, which is why the statement selects
      // the whole set of address columns ending in _REG. Without the address module the column is
      // empty.
      ds.FieldByName(QStringLiteral("PRS_ADDR_DESCR_REG"))
          ->SetValue(gDtMdAddr ? gDtMdAddr->GetPrsAddrText(&q, QStringLiteral("_REG"), true).left(240) : QString());
      // An account kind outside the four known ones prints its code.
      const QVariant accTp = q.FieldValue(QStringLiteral("OSSIDACCTP_ID"));
      const QString accName = accTp.isNull() ? QString() : OssidAccTp().GetName(accTp.toInt());
      ds.FieldByName(QStringLiteral("OSSIDACCTP_NAME"))->SetValue(accName.isEmpty() ? VarToStr(accTp) : accName);
      ds.FieldByName(QStringLiteral("DS_CD_JOIN"))->SetValue(q.FieldValue(QStringLiteral("DS_CD_JOIN")));
      ds.FieldByName(QStringLiteral("MDPRSSET_DESCR"))->SetValue(q.FieldValue(QStringLiteral("MDPRSSET_DESCR")));
      ds.FieldByName(QStringLiteral("VISGL_DESCR"))
          ->SetValue(QStringLiteral("%1, (%2) %3").arg(str("VISGL_CD"), str("VISGL_CD_V025"), str("VISGL_NAME")).left(74));
      ds.FieldByName(QStringLiteral("USL_DESCR"))
          ->SetValue(QStringLiteral("%1, %2").arg(str("USL_CD_JOIN"), str("USL_NAME_JOIN")).left(400));
      // The date is stored as a date and not as text, so the index sorts visits by time.
      ds.FieldByName(QStringLiteral("VIS_DT"))->SetValue(q.FieldValue(QStringLiteral("VIS_DT")));
      ds.Post();
    }
    q.Close();
    indic.StepIt();
    ds.First();
    SetRepTitle(QStringLiteral("Список услуг АПП по реестру за период: %1 - %2")
                    .arg(OssidHdIdText(ossidHdIdBeg), OssidHdIdText(ossidHdIdEnd)));
    return &ds;
  });
}

namespace {
// A provision table made, counted and freed; its error raised.
template <class TRep>
TClientDataSet* OssidProvsn(TDtMdVantrel& dm, int repId, int tppCd, const QDate& dtBeg, const QDate& dtEnd,
                            const QString& rgnCdMain) {
  return dm.RunBuilder(1, [&](TfrmIndic&) {
    // The description is declared outside the inner block because it has to outlast the report
    // object it comes from.
    QString descr;
    {
      // The object fills the module's dataset through the module's two queries, and is destroyed
      // at the end of this block, before the titles are set. The result stays in clDSSel. TRep can
      // be any class with this constructor and the members used below.
      TRep rep(dm.clDSSel, dm.IBqryTmp, dm.IBqryTmpDet, repId, dtBeg, dtEnd, std::int16_t(tppCd), rgnCdMain);
      rep.PerStatement = dm.ProvsnPerStatement;
      // A failed calculation leaves by the exception with the object's own error text, so neither
      // title nor description is set for it.
      if (!rep.CalcDataSet()) throw Exception(rep.ErrText);
      rep.GetRepPrmDescr(descr);
    }
    // The period here is a pair of calendar dates, not registry period ids as in the other
    // reports.
    dm.SetRepTitle(QStringLiteral("за период: %1 - %2").arg(DateToStr(dtBeg), DateToStr(dtEnd)));
    dm.SetRepPrmDescr(descr);
    return dm.clDSSel;
  });
}
}  // namespace

// This and the in-patient method below differ only in the class given to OssidProvsn, so a change
// to the common course of work belongs there.
TClientDataSet* TDtMdVantrel::GetProvsnMedAssistAmbulDS(std::int16_t repId, int tppCd, const QDate& dtBeg,
                                                        const QDate& dtEnd, const QString& rgnCdMain) {
  return OssidProvsn<TRepProvsnMedAssistAmbul>(*this, repId, tppCd, dtBeg, dtEnd, rgnCdMain);
}

// The in-patient figures come from TRepProvsnMedAssistStac, with the same parameters and the same
// error handling.
TClientDataSet* TDtMdVantrel::GetProvsnMedAssistStacDS(std::int16_t repId, int tppCd, const QDate& dtBeg,
                                                       const QDate& dtEnd, const QString& rgnCdMain) {
  return OssidProvsn<TRepProvsnMedAssistStac>(*this, repId, tppCd, dtBeg, dtEnd, rgnCdMain);
}
