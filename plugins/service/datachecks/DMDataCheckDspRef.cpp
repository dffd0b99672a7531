// The checks of groups 14 (dispensary registration behind dispensary
// visits and cases) and 15 (overlaps inside reference books).
#include "DMDataCheckIB.h"

#include "AgeBegAgeEnd.h"
#include "AppHandlers.h"
#include "DMObj.h"
#include "IBDatabase.h"
#include "IBTransaction.h"
#include "DMQry.h"
#include "DTools2Date.h"
#include "DTools2Text.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "UnGlbVar.h"
#include "UnPersSluch.h"
#include "VarUtils.h"

namespace {

// These helpers fetch a column by name and suit result sets where the position could shift. The
// group 15 keys and dates are read by position through Field(i) instead, so the column order of
// those SELECT lists matters.
QString dspRefStr(TIBQuery* q, const char* f) { return q->FieldByName(QLatin1String(f))->AsString(); }
int dspRefInt(TIBQuery* q, const char* f) { return q->FieldByName(QLatin1String(f))->AsInteger(); }
// A null date gives an empty string, so the report shows a blank there.
QString dspRefDt(TIBQuery* q, const char* f) {
  TField* fld = q->FieldByName(QLatin1String(f));
  return fld->IsNull() ? QString() : DateToStr(fld->AsDate());
}
// The staff chain of a visit (alias Vm) down to the doctor (alias given).
QString dspRefVisChain(const char* doct) {
  // The joins are inner, so a visit with no staff set, or with a broken link down to the doctor,
  // drops out of the check. A set with several members repeats the visit once per member, and the
  // callers' DISTINCT folds those rows back into one. The alias passed here must be the one the
  // caller gives to DoctCond, because that condition is added to the same statement.
  return QStringLiteral(" INNER JOIN MEDPERSSETITM Mpi ON (Mpi.MDPRSSET_ID = Vm.MDPRSSET_ID) INNER JOIN DOCTSPEC Dsp "
                        "ON (Dsp.DOCTSPC_ID = Mpi.DOCTSPC_ID) INNER JOIN DOCT %1 ON (%1.DOCT_ID = Dsp.DOCT_ID)")
      .arg(QLatin1String(doct));
}

// Check 14.1: the diagnoses that call for dispensary observation when the
// visit's goal is dispensary observation.
const char* const cDspRef14_1Eq[] = {"I201", "I208", "I209", "I250", "I251", "I252", "I255", "I256", "I258",
                                     "I259", "I500", "I501", "I509", "I652", "R730", "R739", "I690", "I691",
                                     "I692", "I693", "I694", "I678", "K210", "K294", "K295", "K317", "J410",
                                     "J411", "J418", "J440", "J448", "J449", "J470", "J450", "J451", "J458",
                                     "J459", "J841", "N181", "N189", "M815"};
// Matched as prefixes, unlike the list above, which needs the whole code: I110 and I119 both match
// through I11, while K210 in the exact list does not bring in K219. Codes are written without the
// dot, as they are compared with DSUN_CD.
const char* const cDspRef14_1Starts[] = {"I10", "I11", "I12", "I13", "I15", "I48", "I47", "E11", "E78",
                                         "K20", "K25", "K26", "K86", "J12", "J13", "J14", "B86"};
// From and To are both inclusive and compared as text. C509 and D099 fall inside the range; D10
// falls outside, since its second character 1 sorts after the 0 of D099. GoalV025 is bound as the
// :Goal parameter by checks 14.1 and 14.3.
const struct {
  const char* From;
  const char* To;
  const char* GoalV025;
} cDspRef14 = {"C00", "D099", "1.3"};

// The list as an SQL condition on the code column; the codes are the
// constants above, written with their quotes doubled.
QString dspRefDgnsList(const QString& col) {
  // Wraps a code as an SQL string literal. This suits constants, which are placed in the statement
  // text rather than bound.
  auto quoted = [](const char* c) { return QLatin1Char('\'') + QString::fromLatin1(c).replace('\'', "''") + QLatin1Char('\''); };
  QStringList eq, parts;
  for (const char* c : cDspRef14_1Eq) eq << quoted(c);
  parts << QStringLiteral("(%1 IN (%2))").arg(col, eq.join(QStringLiteral(", ")));
  for (const char* c : cDspRef14_1Starts) parts << QStringLiteral("(%1 STARTING WITH %2)").arg(col, quoted(c));
  parts << QStringLiteral("(%1 BETWEEN %2 AND %3)").arg(col, quoted(cDspRef14.From), quoted(cDspRef14.To));
  // The outer brackets keep the OR chain together. Without them the AND conditions around it in
  // the WHERE clause would bind to the first and last alternatives only.
  return QStringLiteral("(%1)").arg(parts.join(QStringLiteral(" OR ")));
}

}  // namespace

// ---- group 14 ----------------------------------------------------------------

void TDtMdDataCheckIB::Check14_1(const QString&, QStringList& lines, const QDate&, const QDate&) {
  // The date arguments are left unnamed, as the period comes from DtPeriodCond. The check works on
  // the visit's own diagnosis row: it passes only if a PERSDISP record names that VISITDS row as
  // its beginning. Registration that began at another visit does not count here, whereas 14.3 asks
  // TPrsDspMap for the patient's state on the date.
  THits hits{lines, QStringLiteral("*** Предупреждение 14.1 *** (Пациент не состоит/состоял на ДУ по следующим "
                                   "диагнозам ТФОМС, если цель посещения равна 1.3 (диспансерное наблюдение))")};
  // Placeholders are filled lowest number first, so the arg calls must follow the numbering: %1
  // and %2 together, then %3, then %4 and %5. The cast to DATE drops the time, so two visits on
  // one day with the same diagnosis give one line under DISTINCT. A null OSSIDACCTP_ID fails the
  // IN test and leaves the row out.
  EachRow(
      QStringLiteral("SELECT DISTINCT Vm.PRS_CD, CAST(Vm.VIS_DT AS DATE) AS VIS_DT, Vd.DSUN_CD FROM VISITMED Vm INNER "
                     "JOIN VISGOAL Vg ON "
                     "(Vg.VISGL_CD = Vm.VISGL_CD) INNER JOIN VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD) INNER JOIN "
                     "VISITDS Vd ON (Vd.VISUSL_ID = Vu.VISUSL_ID)%1 WHERE %2 AND "
                     "(Vg.VISGL_CD_V025 = :Goal) AND (Vu.TPP_CD = %3) AND (Vd.DSTP_CD = 1) AND NOT EXISTS (SELECT 1 "
                     "FROM PERSDISP Pd WHERE Pd.VISDS_ID_BEG = Vd.VISDS_ID) AND %4 AND (Vu.OSSIDACCTP_ID IN (0, "
                     "1))%5 ORDER BY 1, 2, 3")
          .arg(dspRefVisChain("Dct"), DtPeriodCond(QStringLiteral("Vm.VIS_DT")))
          .arg(GlbVarGet(DtMdObj)->TppCdOms)
          .arg(dspRefDgnsList(QStringLiteral("Vd.DSUN_CD")), DoctCond(QStringLiteral("Dct"))),
      [&](TIBQuery* q) {
        const int prsCd = dspRefInt(q, "PRS_CD");
        const int nmb = hits.Next();
        // The name, date and diagnosis go in through one arg call, which substitutes them
        // together, so a percent sign inside one of them is not taken for a placeholder.
        lines << QStringLiteral("%1 Код: %2, ФИО: %3, Дата: %4, DS: %5")
                     .arg(nmb)
                     .arg(prsCd)
                     .arg(PersFIO(prsCd), dspRefDt(q, "VIS_DT"), DgnsCdDotted(dspRefStr(q, "DSUN_CD")));
      },
      [](TIBQuery* q) { q->ParamByName(QStringLiteral("Goal")).SetAsString(QLatin1String(cDspRef14.GoalV025)); });
}

void TDtMdDataCheckIB::Check14_2(const QString&, QStringList& lines, const QDate&, const QDate&) {
  // Differs from 14.1 in two ways: the visit's goal is not looked at, and the diagnoses come from
  // the DS_DSP_UCH flag in DIAGNS rather than from the constants above. Changing those lists
  // therefore has no effect here.
  THits hits{lines, QStringLiteral("*** Предупреждение 14.2 *** (Пациент не состоит/состоял на ДУ, если диагноз "
                                   "соответствует ДУ)")};
  // The visit date is not selected, so DISTINCT gives one line per patient and diagnosis. Five
  // visits with the same unregistered diagnosis appear once, and a single such visit is enough for
  // the line even if the others have their PERSDISP record.
  EachRow(QStringLiteral("SELECT DISTINCT Vm.PRS_CD, Vd.DSUN_CD FROM VISITMED Vm INNER JOIN VISITUSL Vu ON "
                         "(Vu.VISMD_CD = Vm.VISMD_CD) INNER JOIN VISITDS Vd ON (Vd.VISUSL_ID = Vu.VISUSL_ID) INNER "
                         "JOIN DIAGNS Dg ON (Dg.DSUN_CD = Vd.DSUN_CD)%1 WHERE %2 AND "
                         "(Vu.TPP_CD = %3) AND (Vd.DSTP_CD = 1) AND (Dg.DS_DSP_UCH = 1) AND NOT EXISTS (SELECT 1 FROM "
                         "PERSDISP Pd WHERE Pd.VISDS_ID_BEG = Vd.VISDS_ID) AND (Vu.OSSIDACCTP_ID IN (0, 1))%4 ORDER BY "
                         "Vd.DSUN_CD, Vm.PRS_CD")
              .arg(dspRefVisChain("Dct"), DtPeriodCond(QStringLiteral("Vm.VIS_DT")))
              .arg(GlbVarGet(DtMdObj)->TppCdOms)
              .arg(DoctCond(QStringLiteral("Dct"))),
          [&](TIBQuery* q) {
            const int prsCd = dspRefInt(q, "PRS_CD");
            const int nmb = hits.Next();
            lines << QStringLiteral("%1 DS: %2, Код: %3, ФИО: %4")
                         .arg(nmb)
                         .arg(DgnsCdDotted(dspRefStr(q, "DSUN_CD")))
                         .arg(prsCd)
                         .arg(PersFIO(prsCd));
          });
}

void TDtMdDataCheckIB::Check14_3(const QString&, QStringList& lines, const QDate&, const QDate&) {
  try {
    const int oms = GlbVarGet(DtMdObj)->TppCdOms;
    TPrsDspMap map(DtMdObj);
    TPrsDsp dsp;
    int nmb = 0;  // one running number over both sections
    // Sets the patient on the shared dsp object before asking for the state, since the same object
    // serves every row of both sections. A failed lookup throws instead of returning a state, so
    // it can't be mistaken for a patient who isn't registered.
    auto state = [&](int prsCd, const QString& ds, const QDate& beg, const QDate& end) {
      dsp.SetPrsCd(prsCd);
      QString err;
      if (!map.GetDspState(dsp, ds, beg, end, err)) throw Exception(err);
      return dsp.DspState();
    };
    auto bindGoal = [](TIBQuery* q) {
      q->ParamByName(QStringLiteral("Goal")).SetAsString(QLatin1String(cDspRef14.GoalV025));
    };
    bool added = false;
    EachRow(
        QStringLiteral("SELECT DISTINCT Vm.PRS_CD, CAST(Vm.VIS_DT AS DATE) AS VIS_DT, Vd.DSUN_CD FROM VISITMED Vm "
                       "INNER JOIN VISGOAL Vg ON "
                       "(Vg.VISGL_CD = Vm.VISGL_CD) INNER JOIN VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD) INNER JOIN "
                       "VISITDS Vd ON (Vd.VISUSL_ID = Vu.VISUSL_ID)%1 WHERE %2 AND "
                       "(Vg.VISGL_CD_V025 = :Goal) AND (Vu.TPP_CD = %3) AND (Vd.DSTP_CD = 1) AND (Vu.OSSIDACCTP_ID "
                       "IN (0, 1))%4 ORDER BY 1, 2, 3")
            .arg(dspRefVisChain("D"), DtPeriodCond(QStringLiteral("Vm.VIS_DT")))
            .arg(oms)
            .arg(DoctCond(QStringLiteral("D"))),
        [&](TIBQuery* q) {
          const int prsCd = dspRefInt(q, "PRS_CD");
          const QDate dt = q->FieldByName(QStringLiteral("VIS_DT"))->AsDate();
          // A single visit is a period of one day, so its date serves as both start and end. Only
          // the state -1 is reported; any other value skips the row before the header or the
          // number is touched.
          if (state(prsCd, dspRefStr(q, "DSUN_CD"), dt, dt) != -1) return;
          AddHeaderOnce(lines, added,
                        QStringLiteral("*** Предупреждение 14.3 *** (Пациент не состоит/состоял на ДУ для разового "
                                       "посещения, если цель посещения равна 1.3 (диспансерное наблюдение))"));
          lines << QStringLiteral("%1 Код: %2, ФИО: %3, Дата: %4, DS: %5")
                       .arg(++nmb)
                       .arg(prsCd)
                       .arg(PersFIO(prsCd), dspRefDt(q, "VIS_DT"), DgnsCdDotted(dspRefStr(q, "DSUN_CD")));
        },
        bindGoal);
    // The second section has its own header, so the flag starts again while nmb runs on. If three
    // visits were listed above, the first case gets number 4.
    added = false;
    // Cases are picked by their end date, so one that began before the period is still checked if
    // it ends inside it. The visits are joined only to reach the doctor for DoctCond. PRSSL_ID in
    // the select list keeps two cases apart when their dates and diagnosis are equal, while the
    // many visits of one case fold into one row.
    EachRow(
        QStringLiteral("SELECT DISTINCT Ps.PRS_CD, Ps.PRSSL_DT_BEG, Ps.PRSSL_DT_END, Ps.DSUN_CD, Ps.PRSSL_ID FROM "
                       "PERSSLUCH Ps INNER JOIN VISGOAL Vg ON (Vg.VISGL_CD = Ps.VISGL_ID) INNER JOIN VISITUSL Vu ON "
                       "(Vu.PRSSL_ID = Ps.PRSSL_ID) INNER JOIN VISITMED Vm ON (Vm.VISMD_CD = Vu.VISMD_CD)%1 WHERE "
                       "(Ps.PRSSL_DT_END BETWEEN %2 AND %3) AND (Ps.TPP_CD = %4) AND (Vg.VISGL_CD_V025 = :Goal) AND "
                       "(Ps.OSSIDACCTP_ID IN (0, 1))%5 ORDER BY Ps.PRS_CD, Ps.DSUN_CD")
            .arg(dspRefVisChain("D"), DtBegSql(), DtEndSql())
            .arg(oms)
            .arg(DoctCond(QStringLiteral("D"))),
        [&](TIBQuery* q) {
          const int prsCd = dspRefInt(q, "PRS_CD");
          // The state is asked for the whole span of the case, not for its last day.
          if (state(prsCd, dspRefStr(q, "DSUN_CD"), q->FieldByName(QStringLiteral("PRSSL_DT_BEG"))->AsDate(),
                    q->FieldByName(QStringLiteral("PRSSL_DT_END"))->AsDate()) != -1)
            return;
          AddHeaderOnce(lines, added,
                        QStringLiteral("*** Предупреждение 14.3 *** (Пациент не состоит/состоял на ДУ для ЗС, если "
                                       "цель посещения равна 1.3 (диспансерное наблюдение))"));
          lines << QStringLiteral("%1 Код: %2, ФИО: %3, ЗС: %4, DS: %5")
                       .arg(++nmb)
                       .arg(prsCd)
                       .arg(PersFIO(prsCd))
                       .arg(dspRefInt(q, "PRSSL_ID"))
                       .arg(DgnsCdDotted(dspRefStr(q, "DSUN_CD")));
        },
        bindGoal);
  } catch (const std::exception& e) {
    // This check reports its own failure and lets the run go on.
    ShowCheckError(e, true);
  }
}

// ---- group 15 ----------------------------------------------------------------

namespace {
// Each book is read once, ordered by its key and then by the rows' start and
// end: row is called for every row, done once per key (after its last row),
// with the key's first row still current for done's look-up columns.
void dspRefGroups(TDtMdDataCheckIB& dm, const QString& sql, const std::function<QVariant(TIBQuery*)>& key,
                  const std::function<void(TIBQuery*)>& row, const std::function<void(const QVariant&)>& done) {
  // The any flag tells "no row yet" from a null key, as both leave cur empty. Without it the first
  // row would trigger done for a group that has no rows.
  QVariant cur;
  bool any = false;
  dm.EachRow(sql, [&](TIBQuery* q) {
    const QVariant k = key(q);
    // Keys A, A, B give row, row, done(A), row, done(B). By the time done runs here the query
    // already stands on the next key's row, so anything done needs from its own group has to be
    // saved by row. The SQL must sort by the key first, or a key that comes back later would be
    // treated as a second group.
    if (any && k != cur) done(cur);
    cur = k;
    any = true;
    row(q);
  });
  // The last group has no following key to close it, so it is closed here; an empty result calls
  // nothing.
  if (any) done(cur);
}
// Null becomes an invalid QVariant, which keeps it distinct from zero or an empty string when keys
// are compared.
QVariant dspRefValue(TIBQuery* q, int i) { return q->Field(i)->IsNull() ? QVariant() : q->Field(i)->Value(); }
}  // namespace

void TDtMdDataCheckIB::Check15_1(QStringList& lines) {
  try {
    bool added = false;
    const QString header = QStringLiteral(
        "*** Ошибка 15.1 *** Пересечение дат КСГ в справочнике 'Клинико-статистическая группа (V023)'");
    // Filled by row and emptied by done, so it holds one CSG number at a time. Grouping is by
    // number and not by record, which is how separate CLINSTATGRP records sharing a number get
    // compared. DISTINCT merges records whose number and both dates are equal before they reach
    // the list.
    std::vector<TDtBegDtEnd> periods;
    dspRefGroups(
        *this,
        QStringLiteral("SELECT DISTINCT CSG_NMB, CSG_DT_BEG, CSG_DT_END FROM CLINSTATGRP WHERE CSG_NMB IS NOT NULL "
                       "ORDER BY CSG_NMB, CSG_DT_BEG, CSG_DT_END"),
        [](TIBQuery* q) { return dspRefValue(q, 0); },
        [&](TIBQuery* q) {
          // A missing end date is passed on as a null QVariant rather than read as a date.
          periods.emplace_back(q->Field(1)->AsDate(), q->Field(2)->IsNull() ? QVariant() : QVariant(q->Field(2)->AsDate()));
        },
        [&](const QVariant& nmb) {
          QString msg;
          if (!DtBegDtEndListCheck(periods, msg)) {
            AddHeaderOnce(lines, added, header);
            lines << QStringLiteral("КСГ: %1; %2").arg(nmb.toString(), msg);
          }
          // Cleared whether or not the group passed, otherwise its periods would be compared with
          // those of the next number.
          periods.clear();
        });
  } catch (const std::exception& e) {
    ShowCheckError(e, true);
  }
}

void TDtMdDataCheckIB::Check15_2(QStringList& lines) {
  try {
    bool added = false;
    const QString header = QStringLiteral("*** Ошибка 15.2 *** Пересечение дат коэффициентов КСГ в справочнике "
                                          "'Клинико-статистическая группа (V023)'");
    // One group per (CSG, service) pair, a missing service as -1; the CSG's
    // number and the service's code come with the rows.
    std::vector<TDtBegDtEnd> periods;
    // Saved from the first row of each group because done can no longer read them from the query.
    QString csgNmb, uslCde;
    dspRefGroups(
        *this,
        QStringLiteral("SELECT DISTINCT Cf.CSG_ID, COALESCE(Cf.USL_ID, -1) AS USL_ID, Cf.CSGCF_DT_BEG, "
                       "Cf.CSGCF_DT_END, Csg.CSG_NMB, U.USL_CDE FROM CLINSTATGRPCOEFF Cf INNER JOIN CLINSTATGRP Csg ON "
                       "(Csg.CSG_ID = Cf.CSG_ID) LEFT OUTER JOIN USL U ON (U.USL_CD = Cf.USL_ID) ORDER BY Cf.CSG_ID, "
                       "2, Cf.CSGCF_DT_BEG, Cf.CSGCF_DT_END"),
        [](TIBQuery* q) { return QVariant(QStringLiteral("%1;%2").arg(q->Field(0)->AsInteger()).arg(q->Field(1)->AsInteger())); },
        [&](TIBQuery* q) {
          // An empty list marks the first row of a group, which relies on done clearing it each
          // time.
          if (periods.empty()) {
            csgNmb = dspRefStr(q, "CSG_NMB");
            uslCde = q->Field(1)->AsInteger() == -1 ? QStringLiteral("<не задан>") : dspRefStr(q, "USL_CDE");
          }
          periods.emplace_back(q->Field(2)->AsDate(), q->Field(3)->IsNull() ? QVariant() : QVariant(q->Field(3)->AsDate()));
        },
        [&](const QVariant&) {
          QString msg;
          if (!DtBegDtEndListCheck(periods, msg)) {
            AddHeaderOnce(lines, added, header);
            lines << QStringLiteral("КСГ: %1; Код услуги: %2; %3").arg(csgNmb, uslCde, msg);
          }
          periods.clear();
        });
  } catch (const std::exception& e) {
    ShowCheckError(e, true);
  }
}

void TDtMdDataCheckIB::Check15_3(QStringList& lines) {
  try {
    bool added = false;
    const QString header = QStringLiteral(
        "*** Ошибка 15.3 *** Пересечение возрастов УЕТ в справочнике 'Номенклатура медицинских услуг (V001)'");
    std::vector<TAgeBegAgeEnd> ages;
    QString operCd;
    // Grouped by OPER_ID, with OPER_CD used only for the report line. The outer join keeps age
    // ranges whose service is not found in OPERATION, so they are checked too.
    dspRefGroups(
        *this,
        QStringLiteral("SELECT DISTINCT Ou.OPER_ID, Ou.OPERUT_AGE_BEG, Ou.OPERUT_AGE_END, Op.OPER_CD FROM OPERATIONUET "
                       "Ou LEFT OUTER JOIN OPERATION Op ON (Op.OPER_ID = Ou.OPER_ID) WHERE Ou.OPER_ID IS NOT NULL ORDER "
                       "BY Ou.OPER_ID, Ou.OPERUT_AGE_BEG, Ou.OPERUT_AGE_END"),
        [](TIBQuery* q) { return dspRefValue(q, 0); },
        [&](TIBQuery* q) {
          if (ages.empty()) operCd = dspRefStr(q, "OPER_CD");
          // Either age bound may be null and is passed on as such, so a missing bound stays
          // distinct from age 0. Ages are read as floating-point numbers, which keeps fractions of
          // a year.
          ages.emplace_back(q->Field(1)->IsNull() ? QVariant() : QVariant(q->Field(1)->AsFloat()),
                            q->Field(2)->IsNull() ? QVariant() : QVariant(q->Field(2)->AsFloat()));
        },
        [&](const QVariant&) {
          QString msg;
          if (!AgeBegAgeEndListCheck(ages, msg)) {
            AddHeaderOnce(lines, added, header);
            lines << QStringLiteral("Медицинская услуга: %1; %2").arg(operCd, msg);
          }
          ages.clear();
        });
  } catch (const std::exception& e) {
    ShowCheckError(e, true);
  }
}
