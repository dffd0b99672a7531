/*
 * Counts patients per diagnosis in six groups, each split into everyone, under 15 and 15 to 17.
 * Four passes of one statement, differing only in the date condition, add patients to an in-memory
 * map. A second loop over the diagnoses then computes the start-plus-arrivals sums, counts the
 * finished courses, looks up the name and writes the row. Diagnoses come from the passes alone, so
 * one met only in a finished course gets no row.
 */
#include "RepPersCntDispMoveSimple.h"

#include "AppHandlers.h"
#include "AppProcObj.h"
#include "ClientDataSet.h"
#include "DMQry.h"
#include "DTools2Date.h"
#include "DTools2Qry.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "Indic.h"
#include "PlugInPrm.h"
#include "RepPrm.h"
#include "VarUtils.h"

#include <array>
#include <map>
#include <vector>

// The order has to match the enum below: a group's number picks both its counters and its column
// name.
const char* const TRepPersCntDispMoveSimple::CounterGroups[6] = {"CNT_BEG", "CNT_BEG_SM", "CNT_DB",
                                                                 "CNT_CR",  "CNT_END",    "CNT_STAC"};

namespace {
enum { dspMoveBeg, dspMoveBegSm, dspMoveDb, dspMoveCr, dspMoveEnd, dspMoveStac };

// The counters of a diagnosis: per group all, under 15, 15 to 17.
using TDspMoveCounters = std::array<std::array<int, 3>, 6>;

// Opens the statement with its parameters; a failure raises the shared
// failed-statement text.
void dspMoveOpen(TIBQuery& q, const QString& sql, const std::vector<std::pair<QString, QVariant>>& binds) {
  QVariantMap prms;
  for (const auto& [name, value] : binds) prms[name] = value;
  QString err;
  if (!QryOpenSql(&q, sql, prms, err)) throw Exception(err);
}

// One more patient in the group, by the age on the date.
void dspMoveAdd(std::array<int, 3>& c, const QVariant& bith, const QDate& on) {
  // The first counter goes up before the age is known, so a patient without a usable birth date
  // still counts there. Ages 9, 16 and 40 and one unknown give 4, 1 and 1.
  ++c[0];
  const std::optional<int> years = FullYears(TBirthDate(bith.toDate()), on);
  if (!years) return;
  const int age = *years;
  if (age < 15)
    ++c[1];
  else if (age <= 17)
    ++c[2];
}
}  // namespace

TRepPersCntDispMoveSimple::TRepPersCntDispMoveSimple(TDtMdObj* dtMdObj, const TReportPrm* prm)
    : TRepBase(prm->RepFileName.Get(), dtMdObj), DtBeg(PrmToDate(prm->DtBeg)), DtEnd(PrmToDate(prm->DtEnd)),
      DoctId(prm->DoctId) {}

bool TRepPersCntDispMoveSimple::Prepare() {
  ErrMsg.clear();
  try {
    DefineSel([](TClientDataSet& ds) {
      ds.FieldDefs.Add(QStringLiteral("DSUN_CD"), ftString, 7);
      ds.FieldDefs.Add(QStringLiteral("DS_CD"), ftString, 8);
      ds.FieldDefs.Add(QStringLiteral("DS_DESCR"), ftString, 1024);
      // Gives 18 columns, CNT_BEG, CNT_BEG_0 and CNT_BEG_15 being the first three. The suffixes
      // have to match kSuffix in BuildDataSet, which finds the columns by name.
      for (const char* g : CounterGroups)
        for (const char* suffix : {"", "_0", "_15"})
          ds.FieldDefs.Add(QLatin1String(g) + QLatin1String(suffix), ftInteger, 0);
    });
    return true;
  } catch (const std::exception& e) {
    ErrMsg = ExceptionMessage(e);
    return false;
  }
}

TDataSet* TRepPersCntDispMoveSimple::BuildDataSet() {
  try {
    StartIndic(6);
    if (!Prepare()) throw Exception(ErrMsg);
    frmIndic->StepIt();
    // -1 means no doctor filter, and then the joins are left out too, as inner joins would drop
    // visits without a matching specialist. The doctor is that of the opening visit, also in the
    // pass that counts closing visits.
    const QString doctJoin =
        DoctId != -1 ? QStringLiteral(" INNER JOIN MEDPERSSETITM MpsItm ON (MpsItm.MDPRSSET_ID = VisMedBeg.MDPRSSET_ID) "
                                      "INNER JOIN DOCTSPEC DoctSpc ON (DoctSpc.DOCTSPC_ID = MpsItm.DOCTSPC_ID)")
                     : QString();
    const QString doctCond = DoctId != -1 ? QStringLiteral(" AND (DoctSpc.DOCT_ID = :DOCT_ID)") : QString();
    // Whole days: from the first day on, before the day after the last.
    const QString beg = RepDateLiteral(DtBeg), after = RepDateLiteral(DtEnd.addDays(1));
    // The first and last passes put the same question at two moments: opened before it and not
    // closed before it. For 1 to 31 March these are 1 March and 1 April, so a record opened in
    // February and closed on 31 March is in CNT_BEG but not in CNT_END. Ages go by the first day
    // for CNT_BEG and by the last for the others, so a patient turning 15 in between changes
    // column.
    const struct {
      int Group;
      QString Cond;
      QDate AgeOn;
    } passes[] = {
        {dspMoveBeg,
         QStringLiteral("(VisMedBeg.VIS_DT < %1) AND ((VisMedEnd.VIS_DT IS NULL) OR (VisMedEnd.VIS_DT >= %1))").arg(beg),
         DtBeg},
        {dspMoveDb, RepPeriodCond(QStringLiteral("VisMedBeg.VIS_DT"), DtBeg, DtEnd), DtEnd},
        {dspMoveCr, RepPeriodCond(QStringLiteral("VisMedEnd.VIS_DT"), DtBeg, DtEnd), DtEnd},
        {dspMoveEnd,
         QStringLiteral("(VisMedBeg.VIS_DT < %1) AND ((VisMedEnd.VIS_DT IS NULL) OR (VisMedEnd.VIS_DT >= %1))").arg(after),
         DtEnd},
    };
    std::vector<std::pair<QString, QVariant>> binds;
    if (DoctId != -1) binds.emplace_back(QStringLiteral("DOCT_ID"), int(DoctId));
    std::map<QString, TDspMoveCounters> rows;
    std::vector<QString> order;  // the diagnoses in the order they came
    TIBQuery& q = *DtMdQry->IBqryRead1();
    for (const auto& pass : passes) {
      // DISTINCT counts a patient once per diagnosis and pass, however many records match. The
      // closing visit is outer joined because an open record has none, and the conditions test for
      // that null.
      SqlText = QStringLiteral(
                    "SELECT DISTINCT VisDSBeg.DSUN_CD, PrsDsp.PRS_CD, Prs.PRS_DT_BITH FROM PERSDISP PrsDsp INNER JOIN "
                    "VISITDS VisDSBeg ON (VisDSBeg.VISDS_ID = PrsDsp.VISDS_ID_BEG) INNER JOIN VISITUSL VisUslBeg ON "
                    "(VisUslBeg.VISUSL_ID = VisDSBeg.VISUSL_ID) INNER JOIN VISITMED VisMedBeg ON (VisMedBeg.VISMD_CD = "
                    "VisUslBeg.VISMD_CD) LEFT OUTER JOIN VISITMED VisMedEnd ON (VisMedEnd.VISMD_CD = "
                    "PrsDsp.VISMD_ID_END) INNER JOIN PERSON Prs ON (Prs.PRS_CD = PrsDsp.PRS_CD)%1 WHERE %2%3")
                    .arg(doctJoin, pass.Cond, doctCond);
      dspMoveOpen(q, SqlText, binds);
      for (; !q.Eof(); q.Next()) {
        // Trimmed before it becomes the key, so a padded code doesn't open a second row.
        const QString cd = VarToStr(q.FieldValue(QStringLiteral("DSUN_CD"))).trimmed();
        if (cd.isEmpty()) continue;
        auto it = rows.find(cd);
        if (it == rows.end()) {
          it = rows.emplace(cd, TDspMoveCounters{}).first;
          order.push_back(cd);
        }
        dspMoveAdd(it->second[size_t(pass.Group)], q.FieldValue(QStringLiteral("PRS_DT_BITH")), pass.AgeOn);
      }
      q.Close();
      frmIndic->StepIt();
    }
    // The completion: sums, dotted code, name, finished courses; every row
    // written once. A row that cannot be written ends the build.
    const QString stacSql = QStringLiteral(
        "SELECT DISTINCT PrsCs.PRS_CD, Prs.PRS_DT_BITH FROM PERSCURS PrsCs INNER JOIN PERSON Prs ON (Prs.PRS_CD = "
        "PrsCs.PRS_CD) INNER JOIN PERSCURSDIAGNSEND PrsCsDgnsEnd ON (PrsCsDgnsEnd.PRSCS_ID = PrsCs.PRSCS_CD) WHERE "
        "(PrsCs.PRSCS_DT_END BETWEEN :DTBEG AND :DTEND) AND (PrsCsDgnsEnd.DSUN_CD = :DSUN_CD)");
    for (const QString& cd : order) {
      TDspMoveCounters& c = rows.at(cd);
      // Done for the age columns as well: 12 at the start and 3 added give 15. It needs the passes
      // to be over.
      for (size_t i = 0; i < 3; ++i) c[dspMoveBegSm][i] = c[dspMoveBeg][i] + c[dspMoveDb][i];
      // Neither the doctor nor the records of the passes narrow this count: it takes patients with
      // a course ended in the period under this diagnosis.
      dspMoveOpen(*DtMdQry->IBqryRead2(), stacSql,
                  {{QStringLiteral("DTBEG"), DtBeg}, {QStringLiteral("DTEND"), DtEnd}, {QStringLiteral("DSUN_CD"), cd}});
      TIBQuery& stac = *DtMdQry->IBqryRead2();
      for (; !stac.Eof(); stac.Next()) dspMoveAdd(c[dspMoveStac], stac.FieldValue(QStringLiteral("PRS_DT_BITH")), DtEnd);
      stac.Close();
      QString name;
      AppProcObj->GetDgnsName(cd, name);
      clDSSel->Append();
      clDSSel->FieldByName(QStringLiteral("DSUN_CD"))->SetValue(cd);
      // DSUN_CD keeps the trimmed code, DS_CD its dotted form; the cuts match the column sizes set
      // in Prepare.
      clDSSel->FieldByName(QStringLiteral("DS_CD"))->SetValue(DgnsCdDotted(cd).left(8));
      clDSSel->FieldByName(QStringLiteral("DS_DESCR"))->SetValue(name.left(1024));
      for (size_t g = 0; g < 6; ++g)
        for (size_t i = 0; i < 3; ++i) {
          static const char* const kSuffix[] = {"", "_0", "_15"};
          const int v = c[g][i];
          // The sums are written as computed; a counter nothing reached stays empty.
          clDSSel->FieldByName(QLatin1String(CounterGroups[g]) + QLatin1String(kSuffix[i]))
              ->SetValue(v || g == dspMoveBegSm ? QVariant(v) : QVariant());
        }
      clDSSel->Post();
    }
    return SelReady();
  } catch (const std::exception& e) {
    // A row left half written is cancelled before the failure is reported.
    if (clDSSel->Active() && (clDSSel->State() == dsEdit || clDSSel->State() == dsInsert)) clDSSel->Cancel();
    BuildFailed(e, true);
    return nullptr;
  }
}

void TRepPersCntDispMoveSimple::GetRepTitle(QString& title) {
  title = QStringLiteral("Движение диспансерной группы больных за период: %1 - %2").arg(DateToStr(DtBeg), DateToStr(DtEnd));
}

void TRepPersCntDispMoveSimple::GetRepPrmDescr(QString& descr) { descr.clear(); }
