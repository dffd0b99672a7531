/*
 * Builds the patient prints of a medical district: lists, counts by birth year, work place or
 * address, a district passport, and the moves between health groups. A builder runs its body
 * through RunBuild, reads its main statement with IBqryTmp, adds data per patient with TRep201Look
 * over IBqryTmpDet, and sets RepTitle last. The lists share clDSSel and must keep the order
 * OpenSel, FillRows, SetSelSort; the counts fill memory tables of their own. The report reads the
 * tables through dataset links and asks frxReportGetValue for single values, so both serve the
 * builder that ran last.
 */
#include "DMRep201.h"

#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcList.h"
#include "ClientDataSet.h"
#include "DMAddr.h"
#include "DMObj.h"
#include "DMVantrel.h"
#include "DTools2Date.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DTools2Sql.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "RepDataLink.h"
#include "RepReport.h"
#include "UnGlbVar.h"
#include "UnLPU.h"
#include "VantrelTable.h"
#include "VarUtils.h"

#include <QDateTime>
#include <cmath>
#include <set>
#include <unordered_map>
#include <vector>

namespace {
// A date as a quoted short date of the SQL text.
QString Rep201Dt(const QDate& dt) { return QLatin1Char('\'') + dt.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char('\''); }
// For titles, without the quotes that the SQL form above adds.
QString Rep201DtText(const QDate& dt) { return dt.toString(QStringLiteral("dd.MM.yyyy")); }

// A row of PERSUCH (PrsU) of the districts uchIn valid on dt.
QString Rep201Memb(const QString& uchIn, const QDate& dt) {
  // uchIn brings its own operator, "= 5" or "IN (5, 7)". The first day counts and the end day does
  // not: a membership ended on the 10th is valid on the 9th but no longer on the 10th, so a move
  // from one district to another on one day never counts twice.
  return QStringLiteral("(PrsU.UCH_CD %1) AND (PrsU.PRSUCH_DT_BEG <= %2) AND ((PrsU.PRSUCH_DT_END IS NULL) OR "
                        "(PrsU.PRSUCH_DT_END > %2))")
      .arg(uchIn, Rep201Dt(dt));
}
QString Rep201MembOf(int uchCd, const QDate& dt) { return Rep201Memb(QStringLiteral("= %1").arg(uchCd), dt); }

// A social-status row (PrsSc) valid on dt.
QString Rep201ScValid(const QDate& dt) {
  // Same rule for the ends as for the districts. The statement that takes this text must call
  // PERSSOCST by the alias PrsSc.
  return QStringLiteral("(PrsSc.PRSSCST_DT_BEG <= %1) AND ((PrsSc.PRSSCST_DT_END IS NULL) OR (PrsSc.PRSSCST_DT_END > %1))")
      .arg(Rep201Dt(dt));
}

// The columns of every list: patient, name record of today, birth date,
// residence address and home phone.
const char* const cRep201PrsCols =
    "Prs.PRS_CD, GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC, GetPrsHist.PRS_SEX, "
    "Prs.PRS_DT_BITH, Prs.ADDR_ID_PLC, Prs.STRT_ID_PLC, Prs.PRS_ADDR_PLC, Prs.PRS_HS_NMB_PLC, Prs.PRS_HS_LIT_PLC, "
    "Prs.PRS_CRPS_NMB_PLC, Prs.PRS_CRPS_LIT_PLC, Prs.PRS_STRN_NMB_PLC, Prs.PRS_STRN_LIT_PLC, Prs.PRS_KV_PLC, "
    "Prs.PRS_HS_KEY_PLC, Prs.PRS_PHONE_HOME";
// The patients with their district rows (all of them, or only those the
// filter of a district keeps: an inner join lets the server start from the
// district's rows), and the name record of today.
QString Rep201From(bool allPatients) {
  // GET_PERSHIST takes the patient as its argument, so it stands behind PERSON in an outer join;
  // the outer join also keeps a patient for whom it returns no row. With allPatients a patient
  // without any district row stays, with null PrsU columns.
  return QStringLiteral(" FROM PERSON Prs %1 JOIN PERSUCH PrsU ON (PrsU.PRS_CD = Prs.PRS_CD) LEFT OUTER JOIN "
                        "GET_PERSHIST(Prs.PRS_CD, CURRENT_DATE) GetPrsHist ON (GetPrsHist.PRS_ID_OUT = Prs.PRS_CD)")
      .arg(allPatients ? QStringLiteral("LEFT OUTER") : QStringLiteral("INNER"));
}

// The list columns of the district lists (filled per row afterwards).
QString Rep201ListCols(const QDate& dt, bool withAge, bool withUchAddr, bool withInscDescr) {
  // The typed nulls create columns in clDSSel that FillRows can write later. The flags have to
  // agree with the fill: UchByAddr reads PRS_AGE and writes UCH_ADDR_DESCR, PolAsOf writes
  // C_INSC_DESCR, and neither checks that the column exists.
  QString s = QString::fromLatin1(cRep201PrsCols);
  if (withAge) s += QStringLiteral(", CALCVISAGE(Prs.PRS_DT_BITH, %1) AS PRS_AGE").arg(Rep201Dt(dt));
  if (withUchAddr) s += QStringLiteral(", CAST(NULL AS VARCHAR(64)) AS UCH_ADDR_DESCR");
  // BuildPrsLstJob finds the JOB_NAME column by its exact text and replaces it, so a change of its
  // type or spacing here must be repeated there.
  s += QStringLiteral(
      ", PrsU.UCH_CD, CAST(NULL AS TIMESTAMP) AS PRSUCH_DT_BEG, CAST(NULL AS VARCHAR(5)) AS PODR_CRD_PREF, "
      "CAST(NULL AS VARCHAR(24)) AS PRSCRD_NMB, CAST(NULL AS VARCHAR(5)) AS PRSCRD_SUFF_CD, "
      "CAST(NULL AS VARCHAR(16)) AS PRSINS_POLICY_SER, CAST(NULL AS VARCHAR(24)) AS PRSINS_POLICY_NMB, "
      "CAST(NULL AS VARCHAR(240)) AS JOB_NAME, CAST(NULL AS VARCHAR(8)) AS INSC_CD");
  if (withInscDescr) s += QStringLiteral(", CAST(NULL AS VARCHAR(128)) AS C_INSC_DESCR");
  s += QStringLiteral(", CAST(NULL AS VARCHAR(240)) AS C_PRS_ADDR_PLC_DESCR");
  return s;
}

// The health-group list columns.
QString Rep201GrpCols(const QString& ageExt) {
  // ageExt is an SQL expression. One caller passes a typed null and computes the age itself after
  // the load, the other lets the server compute it.
  return QString::fromLatin1(cRep201PrsCols) +
         QStringLiteral(", PrsU.UCH_CD, %1 AS VIS_AGE_EXT, CAST(NULL AS DATE) AS VIS_DT_MAX, "
                        "CAST(NULL AS SMALLINT) AS GRPZD_ID, CAST(NULL AS VARCHAR(240)) AS C_PRS_ADDR_PLC_DESCR")
             .arg(ageExt);
}

// One look-up of the lists: a statement whose text holds "%1" where the
// bulk form selects the patient first ("X.PRS_CD, ") and "%2" for the
// patient condition ("= :PRS_CD" or "IN (ids)"); its rows per patient in
// the statement's order. Bulk: read once over the patients given to Prefetch.
class TRep201Look {
public:
  // Only stores its arguments; no statement runs before Prefetch or Get. The query is held by
  // reference and may be shared by several look-ups, since each call reads its result to the end
  // and closes it before returning.
  TRep201Look(TIBQuery& q, QString prsCol, QString sql, bool perStatement)
      : FQ(q), FPrsCol(std::move(prsCol)), FSql(std::move(sql)), FPerStatement(perStatement) {}
  // Drops the rows of an earlier call, then reads those of the given patients. The ids must be
  // distinct: one that fell into two chunks would have its rows stored twice. With perStatement it
  // does nothing, so a caller may call it in both modes.
  void Prefetch(const std::vector<int>& ids) {
    if (FPerStatement) return;
    FRows.clear();
    // One statement prepared once for a chunk of patients, the ids bound (a
    // short last chunk repeats its last id).
    constexpr size_t cChunk = 64;
    QStringList names;
    for (size_t i = 0; i < cChunk; ++i) names << QStringLiteral(":P%1").arg(i);
    // Both markers are replaced in one call, so text put in for the first is not searched for the
    // second. The patient column comes first in the bulk form because the rows of a chunk have to
    // be told apart.
    const QString sql = FSql.arg(FPrsCol + QStringLiteral(", "), QStringLiteral("IN (%1)").arg(names.join(QStringLiteral(", "))));
    // The text is the same for each chunk and only the bound ids change; setting it again would
    // make the server prepare it again.
    if (FQ.SQL() != sql) FQ.SetSQL(sql);
    for (size_t at = 0; at < ids.size(); at += cChunk) {
      FQ.Close();
      // With 70 patients the second chunk binds the indexes 64 to 69 and then index 69 again for
      // the remaining 58 parameters. A repeated value in an IN list does not repeat rows, and the
      // text keeps its 64 parameters.
      for (size_t i = 0; i < cChunk; ++i)
        FQ.ParamByName(QStringLiteral("P%1").arg(i)).SetAsInteger(ids[std::min(ids.size() - 1, at + i)]);
      FQ.Open();
      const int n = FQ.FieldCount();
      for (FQ.First(); !FQ.Eof(); FQ.Next()) {
        // Column 0, the patient, becomes the map key and is left out of the row. The positions in
        // a stored row are thus the same as in the form for one patient, and callers need not know
        // the mode.
        QVariantList row;
        for (int i = 1; i < n; ++i) row << FQ.Field(i)->Value();
        // The rows of different patients may come mixed, but appending keeps those of one patient
        // in the order of the statement, on which First depends.
        FRows[FQ.Field(0)->AsInteger()].push_back(row);
      }
      FQ.Close();
    }
  }
  // The patient's rows (none: empty).
  std::vector<QVariantList> Get(int prsCd) {
    // In bulk mode a patient who was not given to Prefetch looks the same as one without rows. Any
    // look-up that is read must therefore be prefetched under the same condition.
    if (!FPerStatement) {
      const auto it = FRows.find(prsCd);
      return it == FRows.end() ? std::vector<QVariantList>() : it->second;
    }
    // The form for one patient: no leading patient column and a single bound id, so that the text
    // stays the same from patient to patient.
    const QString sql = FSql.arg(QString(), QStringLiteral("= :PRS_CD"));
    if (FQ.SQL() != sql) FQ.SetSQL(sql);
    FQ.Close();
    FQ.ParamByName(QStringLiteral("PRS_CD")).SetAsInteger(prsCd);
    FQ.Open();
    std::vector<QVariantList> rows;
    for (FQ.First(); !FQ.Eof(); FQ.Next()) {
      QVariantList row;
      for (int i = 0; i < FQ.FieldCount(); ++i) row << FQ.Field(i)->Value();
      rows.push_back(row);
    }
    FQ.Close();
    return rows;
  }
  // The statement's order decides which row this is, mostly the one with the latest start. An
  // empty list means no row, so callers test it before they use at().
  QVariantList First(int prsCd) {
    std::vector<QVariantList> rows = Get(prsCd);
    return rows.empty() ? QVariantList() : rows.front();
  }

private:
  // Not owned; the query has to outlive the look-up.
  TIBQuery& FQ;
  // FSql still holds "%1" and "%2"; they are filled on a copy at each use.
  QString FPrsCol, FSql;
  bool FPerStatement;
  // The rows of the bulk form by patient; it stays empty in the other mode.
  std::unordered_map<int, std::vector<QVariantList>> FRows;
};

// The place of work or study on dt: JOB_NAME, JOB_CD, SCST_ID (latest start first).
QString Rep201JobSql(const QDate& dt) {
  // Callers read by position: 0 is the name, 1 the code. The inner join skips a status without a
  // work place, so an older status that is still valid and has one is taken even if a newer one
  // has none.
  return QStringLiteral(
             "SELECT %1J.JOB_NAME, J.JOB_CD FROM PERSSOCST PrsSc INNER JOIN JOB J ON (J.JOB_ID = PrsSc.JOB_ID) "
             "WHERE (PrsSc.PRS_CD %2) AND ") +
         Rep201ScValid(dt) + QStringLiteral(" ORDER BY PrsSc.PRSSCST_DT_BEG DESC, PrsSc.PRSSCST_ID DESC");
}
// The social status on dt.
QString Rep201ScStSql(const QDate& dt) {
  // Unlike the work place, this takes the newest valid status whether or not a JOB belongs to it.
  // Of two begun on one day the higher key wins.
  return QStringLiteral("SELECT %1PrsSc.SCST_ID FROM PERSSOCST PrsSc WHERE (PrsSc.PRS_CD %2) AND ") +
         Rep201ScValid(dt) + QStringLiteral(" ORDER BY PrsSc.PRSSCST_DT_BEG DESC, PrsSc.PRSSCST_ID DESC");
}
// The policy of the kind with the latest start of that kind, of one day the
// higher key.
QString Rep201PolicySql(int tppCd) {
  // Positions: 0 series, 1 number, 2 company code, 3 company name. The inner join leaves out a
  // policy whose company is not in INSCOMP.
  const QString tpp = QString::number(tppCd);
  return QStringLiteral(
             "SELECT %1PrsIns.PRSINS_POLICY_SER, PrsIns.PRSINS_POLICY_NMB, Ins.INSC_CDE, Ins.INSC_NAME FROM PERSINS "
             "PrsIns INNER JOIN INSCOMP Ins ON (Ins.INSC_CD = PrsIns.INSC_CD) WHERE (PrsIns.PRS_CD %2) AND "
             "(PrsIns.TPP_CD = ") +
         tpp + QStringLiteral(") AND ") + SqlOnePolicyCond(QStringLiteral("PrsIns"), QStringLiteral("P1.TPP_CD = ") + tpp);
}
// The policy of the kind begun on the latest start of all policies begun on
// or before dt (of the kind first on that day, then the higher key).
QString Rep201PolicyAsOfSql(int tppCd, const QDate& dt) {
  // PRSINS_ID comes first here, so series, number, code and name sit one position higher than in
  // Rep201PolicySql. The outer join keeps a policy without a known company.
  const QString tpp = QString::number(tppCd);
  return QStringLiteral(
             "SELECT %1PrsIns.PRSINS_ID, PrsIns.PRSINS_POLICY_SER, PrsIns.PRSINS_POLICY_NMB, Ins.INSC_CDE, "
             "Ins.INSC_NAME FROM PERSINS PrsIns LEFT OUTER JOIN INSCOMP Ins ON (Ins.INSC_CD = PrsIns.INSC_CD) WHERE "
             "(PrsIns.PRS_CD %2) AND (PrsIns.TPP_CD = ") +
         tpp + QStringLiteral(") AND ") +
         SqlOnePolicyOfKindCond(QStringLiteral("PrsIns"), QStringLiteral("P1.PRSINS_DT_BEG <= ") + Rep201Dt(dt),
                                QStringLiteral("P1.TPP_CD = ") + tpp);
}
// The out-patient card of a department (found by the patient's index; the
// department's prefix is read once by the caller).
QString Rep201CardSql(int podrId) {
  // The "+ 0" keeps the test off the index on the department. "%4" is filled with replace because
  // arg fills the lowest marker left, which would be "%1", and "%1" and "%2" must survive for
  // TRep201Look. The newest card comes first.
  return QStringLiteral(
             "SELECT %1PrsCrd.PRSCRD_NMB, PrsCrd.PRSCRD_SUFF_CD FROM PERSCRD PrsCrd WHERE (PrsCrd.PRS_CD %2) AND "
             "(PrsCrd.PODR_ID + 0 = %4) ORDER BY PrsCrd.PRSCRD_DT_BEG DESC, PrsCrd.PRSCRD_NMB DESC")
      .replace(QStringLiteral("%4"), QString::number(podrId));
}
// The latest start in each district valid on dt.
QString Rep201UchStartSql(const QDate& dt) {
  // (No condition on the district: the server would walk the district index.)
  return QStringLiteral("SELECT %1PrsU.UCH_CD, MAX(PrsU.PRSUCH_DT_BEG) FROM PERSUCH PrsU WHERE (PrsU.PRS_CD %2) AND "
                        "(PrsU.PRSUCH_DT_BEG <= %4) AND ((PrsU.PRSUCH_DT_END IS NULL) OR (PrsU.PRSUCH_DT_END > %4)) "
                        "GROUP BY %3PrsU.UCH_CD")
      .replace(QStringLiteral("%4"), Rep201Dt(dt));
}
// The latest visit with a health group before the day after dt (the later
// entered of one moment). The visits are reached by their patient: the
// date's test is kept off the index on the visit date alone ("+ 0"), which
// the engine would otherwise walk over every earlier visit per patient.
QString Rep201GrpZdSql(const QDate& dt) {
  // The bound is the next midnight, so a visit at any hour of dt counts: for the 31st of March the
  // text compares with the 1st of April. Position 0 is the group, 1 the moment of the visit.
  return QStringLiteral(
             "SELECT %1VisMd.GRPZD_ID, VisMd.VIS_DT FROM VISITMED VisMd WHERE (VisMd.PRS_CD %2) AND "
             "(VisMd.GRPZD_ID IS NOT NULL) AND (VisMd.VIS_DT + 0 < %4) ORDER BY VisMd.VIS_DT DESC, "
             "VisMd.VISMD_CD DESC")
      .replace(QStringLiteral("%4"), Rep201Dt(dt.addDays(1)));
}
// The look-up over a statement of the helpers above: "%3" groups the bulk
// form by patient first. (The bulk form is not ordered by patient: an order
// on the patient's index makes the server walk that whole index; the rows
// are grouped by patient in memory, in the statement's order.)
TRep201Look Rep201Make(TIBQuery& q, const QString& prsCol, QString sql, bool perStatement) {
  // Only the statement with a GROUP BY holds "%3". In the bulk form the patient is a selected
  // column and so has to be grouped as well; in the form for one patient the marker just
  // disappears.
  sql.replace(QStringLiteral("%3"), perStatement ? QString() : prsCol + QStringLiteral(", "));
  return TRep201Look(q, prsCol, sql, perStatement);
}

// A position beyond the row gives an empty text, so the empty list that First returns for a
// patient without data can be read without a test.
QString Rep201Str(const QVariantList& row, int i) { return i < row.size() ? VarToStr(row.at(i)) : QString(); }
}  // namespace

// The per-row columns a list fills.
struct TDtMdRep201::TRowFill {
  // PolKind takes the latest policy of the kind without regard to the date of the list; PolAsOf
  // considers only the starts up to that date.
  enum TPol { PolNone, PolKind, PolAsOf };
  // The fill on dt: the policy as pol asks, of the insurer kind tppCd, the work place when job.
  static TRowFill On(const QDate& dt, TPol pol = PolNone, int tppCd = -1, bool job = false) {
    // Options not named here keep their defaults, which are all off; a builder switches on the
    // others by hand.
    TRowFill fill;
    fill.Dt = dt;
    fill.Pol = pol;
    fill.TppCd = tppCd;
    fill.Job = job;
    return fill;
  }
  // The insurer kind of the compulsory insurance.
  static int TppOms() { return gGlbVar ? gGlbVar->TppCdOms : -1; }
  QDate Dt;
  // Stays off where the main statement selects JOB_NAME itself, as in BuildPrsLstJob.
  bool Job = false;
  TPol Pol = PolNone;
  int TppCd = -1;
  // The department whose card is shown; -1 leaves the three card columns empty and runs no
  // statement for them.
  int PodrId = -1;
  // Fills PRSUCH_DT_BEG with the start of the membership in the district of the row.
  bool UchStart = false;
  // Looks up the district that serves the residence address; needs the PRS_AGE and UCH_ADDR_DESCR
  // columns.
  bool UchByAddr = false;
  // Puts "* " before an address that has no classifier id.
  bool AddrPrefix = false;
  // Fills GRPZD_ID and VIS_DT_MAX, which only the health-group columns contain.
  bool GrpZd = false;
};

// Creates the queries and tables as children of the module, then the report with its links, then
// the field and event set-up of the street and house queries. The database is assigned near the
// end because the helper gets only the module, so the queries must exist by then.
TDtMdRep201::TDtMdRep201(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), DtMdObj(dtMdObj) {
  IBTransR = new TIBTransaction(this);
  IBTransR->setObjectName(QStringLiteral("IBTransR"));
  // Reads see what other transactions have committed, even where a newer uncommitted version of a
  // row exists, and a lock conflict fails at once instead of waiting.
  IBTransR->Params() << QStringLiteral("read_committed") << QStringLiteral("rec_version") << QStringLiteral("nowait");
  auto query = [this](const char* name) {
    auto* q = new TIBQuery(this);
    q->setObjectName(QLatin1String(name));
    return q;
  };
  IBqryTmp = query("IBqryTmp");
  IBqryTmpDet = query("IBqryTmpDet");
  IBqryGrpZd = query("IBqryGrpZd");
  IBqryUchAddr = query("IBqryUchAddr");
  IBqryUchAddrHs = query("IBqryUchAddrHs");
  auto table = [this](const char* name) { return new TClientDataSet(QLatin1String(name), this); };
  clDSSel = table("clDSSel");
  clDSPersCnt = table("clDSPersCnt");
  clDSPersCnt2 = table("clDSPersCnt2");
  clDSPersCnt3 = table("clDSPersCnt3");
  clDSGrpZdCh = table("clDSGrpZdCh");
  clDSGrpZdBegEnd = table("clDSGrpZdBegEnd");
  clDSPaspUch = table("clDSPaspUch");
  frxReport = std::make_unique<TfrxReport>();
  auto link = [](const char* name, TClientDataSet* ds) {
    auto l = std::make_unique<TfrxDBDataset>(QLatin1String(name));
    l->SetDataSet(ds);
    return l;
  };
  // clDSGrpZdBegEnd gets no link: it is a work table of BuildGrpZdMove, which closes it before it
  // ends.
  frxDBDSSel = link("frxDBDSSel", clDSSel);
  frxDBDSPersCnt = link("frxDBDSPersCnt", clDSPersCnt);
  frxDBDSPersCnt2 = link("frxDBDSPersCnt2", clDSPersCnt2);
  frxDBDSPersCnt3 = link("frxDBDSPersCnt3", clDSPersCnt3);
  frxDBDSGrpZdCh = link("frxDBDSGrpZdCh", clDSGrpZdCh);
  frxDBDSPaspUch = link("frxDBDSPaspUch", clDSPaspUch);
  // Captures this, which is why the destructor takes the handler away first.
  frxReport->OnGetValue = [this](const QString& name, QVariant& value) { frxReportGetValue(name, value); };

  // The health group of a patient before the day after :VIS_DT (by the
  // patient, the date kept off the visit date's index, "+ 0").
  IBqryGrpZd->SetSQL(QStringLiteral(
      "SELECT VisMd.GRPZD_ID, VisMd.VIS_DT FROM VISITMED VisMd WHERE (VisMd.PRS_CD = :PRS_CD) AND (VisMd.VIS_DT + 0 < "
      ":VIS_DT) AND (VisMd.GRPZD_ID IS NOT NULL) ORDER BY VisMd.VIS_DT DESC, VisMd.VISMD_CD DESC"));

  // The streets of a district and the houses of the current street.
  for (const char* c : {"UCH_CD", "ADDR_ID", "STRT_ID", "KLADR_DESCR", "STRT_NAME", "STRT_SOCR"})
    IBqryUchAddr->AddField(QLatin1String(c), ftUnknown);
  IBqryUchAddr->AddField(QStringLiteral("C_UCHA_ADDR_DESCR"), ftString, 240, fkCalculated);
  // Runs for each street row and composes the text from the columns the statement of OpenUchAddr
  // delivers.
  IBqryUchAddr->OnCalcFields = [](TDataSet* ds) {
    ds->FieldByName(QStringLiteral("C_UCHA_ADDR_DESCR"))->SetAsString(TDtMdAddr::GetKladrDescrText(ds));
  };
  // Keeps the houses in step with the current street. The old houses are closed before the test,
  // so an empty street list leaves no houses behind.
  IBqryUchAddr->AfterScroll = [this](TDataSet*) {
    IBqryUchAddrHs->Close();
    if (IBqryUchAddr->IsEmpty()) return;
    // The text is built anew for each street because the locality or the street may be null, and a
    // comparison with a null parameter is never true. Only the district is bound.
    IBqryUchAddrHs->SetSQL(
        QStringLiteral("SELECT UCHAH_ID, UCH_CD, ADDR_ID, STRT_ID, UCHAH_HS_KEY, UCHAH_HS_NMB, UCHAH_HS_LIT, "
                       "UCHAH_CRPS_NMB, UCHAH_CRPS_LIT, UCHAH_STRN_NMB, UCHAH_STRN_LIT FROM UCHADDRHS WHERE (UCH_CD = "
                       ":UCH_CD) AND (ADDR_ID %1) AND (STRT_ID %2) ORDER BY UCHAH_HS_KEY")
            .arg(SqlEqValueOrIsNull(IBqryUchAddr->FieldValue(QStringLiteral("ADDR_ID"))),
                 SqlEqValueOrIsNull(IBqryUchAddr->FieldValue(QStringLiteral("STRT_ID")))));
    IBqryUchAddrHs->ParamByName(QStringLiteral("UCH_CD")).SetAsVariant(IBqryUchAddr->FieldValue(QStringLiteral("UCH_CD")));
    IBqryUchAddrHs->Open();
  };
  // Copies the handler, so it must come after the assignment above. It loads the houses of the
  // first street as soon as the streets are opened.
  IBqryUchAddr->AfterOpen = IBqryUchAddr->AfterScroll;
  // Without it the houses of the last street would stay open after their streets are gone.
  IBqryUchAddr->BeforeClose = [this](TDataSet*) { IBqryUchAddrHs->Close(); };
  for (const char* c : {"UCHAH_ID", "UCH_CD", "ADDR_ID", "STRT_ID", "UCHAH_HS_KEY", "UCHAH_HS_NMB", "UCHAH_HS_LIT",
                        "UCHAH_CRPS_NMB", "UCHAH_CRPS_LIT", "UCHAH_STRN_NMB", "UCHAH_STRN_LIT"})
    IBqryUchAddrHs->AddField(QLatin1String(c), ftUnknown);
  IBqryUchAddrHs->AddField(QStringLiteral("C_UCHADDRHS_DESCR"), ftString, 32, fkCalculated);
  IBqryUchAddrHs->OnCalcFields = [](TDataSet* ds) {
    QString text;
    // Adds one part with its prefix when the number or the letter is given. The prefixes are
    // Cyrillic narrow literals, hence fromUtf8.
    const auto part = [&](const char* prefix, const char* nmb, const char* lit) {
      const QVariant n = ds->FieldValue(QLatin1String(nmb)), l = ds->FieldValue(QLatin1String(lit));
      if (!VarIsClear(n) || !VarIsClear(l)) text += QStringLiteral("%1 %2%3, ").arg(QString::fromUtf8(prefix), VarToStr(n), VarToStr(l));
    };
    part("д.", "UCHAH_HS_NMB", "UCHAH_HS_LIT");
    part("корп.", "UCHAH_CRPS_NMB", "UCHAH_CRPS_LIT");
    part("строен.", "UCHAH_STRN_NMB", "UCHAH_STRN_LIT");
    // Removes the last ", ": house 12 with letter "а" and building 2 give "д. 12а, корп. 2, " and
    // then "д. 12а, корп. 2". If no part was added, the text is empty and chop has nothing to cut.
    text.chop(2);
    ds->FieldByName(QStringLiteral("C_UCHADDRHS_DESCR"))->SetAsString(text);
  };
  dSrcUchAddr = std::make_unique<TDataSource>(IBqryUchAddr);
  dSrcUchAddrHs = std::make_unique<TDataSource>(IBqryUchAddrHs);

  // Without a database module the object is still built, but its queries get no database or
  // transaction here.
  if (DtMdObj) {
    DtMdSetDatabase(this, DtMdObj->Database());
    IBTransR->SetDefaultDatabase(DtMdObj->Database());
    DtMdSetTransaction(this, IBTransR);
  }
  DtMdApplyFieldSizes(this);
}

// The report is detached first: its handler captures this, and its dataset references point to
// tables that are children of the module and go with it.
TDtMdRep201::~TDtMdRep201() {
  frxReport->OnGetValue = nullptr;
  frxReport->ClearDataSets();
  if (clDSSel->Active()) clDSSel->Close();
}

// The shared address module is preferred and looked for at each call. Only if there is none is a
// private one created, at first need, and kept for later calls.
TDtMdAddr& TDtMdRep201::Addr() {
  if (gDtMdAddr) return *gDtMdAddr;
  if (!FOwnAddr) FOwnAddr = std::make_unique<TDtMdAddr>(nullptr, DtMdObj);
  return *FOwnAddr;
}

// SqlText is set before anything can fail, so after an error it still holds the statement that was
// tried. The look-ups set their text on the query directly and do not appear there. The query is
// returned so that a builder can open and name it in one line.
TIBQuery& TDtMdRep201::Open(TIBQuery& q, const QString& sql) {
  SqlText = sql;
  q.Close();
  q.SetSQL(sql);
  q.Open();
  return q;
}

// steps has to equal the number of StepIt calls in the body, with the one inside OpenSel counted.
// The closure closes both work queries, since a body may be left by an exception while one is
// still open.
bool TDtMdRep201::RunBuild(int steps, const std::function<void(TfrmIndic&)>& body) {
  return VantrelRunIndicated(steps, body, [this] {
    IBqryTmp->Close();
    IBqryTmpDet->Close();
  });
}

// Copies the result into clDSSel and closes the query, so the later steps edit rows in memory and
// IBqryTmp is free again. This makes one indicator step of its own.
void TDtMdRep201::OpenSel(const QString& sql, TfrmIndic& indic) {
  Open(*IBqryTmp, sql);
  ClearFieldsRequired(IBqryTmp);
  clDSSel->Close();
  // The lists differ in their columns, so the sort order and the definitions of the previous list
  // are dropped before the new rows load. The table then stays unsorted until SetSelSort, and
  // FillRows relies on that.
  clDSSel->SetIndexFieldNames(QString());
  clDSSel->FieldDefs.Clear();
  clDSSel->IndexDefs.Clear();
  clDSSel->LoadFromDataSet(IBqryTmp);
  clDSSel->SetLogChanges(false);
  IBqryTmp->Close();
  indic.StepIt();
}

// The bound is exclusive, so to include a whole day the caller passes the midnight after it.
// Returns the group of the latest visit that has one, or -1 if there is none.
int TDtMdRep201::GrpZdOn(int prsCd, const QDateTime& upTo) {
  IBqryGrpZd->Close();
  IBqryGrpZd->ParamByName(QStringLiteral("PRS_CD")).SetAsInteger(prsCd);
  IBqryGrpZd->ParamByName(QStringLiteral("VIS_DT")).SetAsVariant(upTo);
  IBqryGrpZd->Open();
  const int grp = IBqryGrpZd->IsEmpty() ? -1 : IBqryGrpZd->Field(0)->AsInteger();
  IBqryGrpZd->Close();
  return grp;
}

// Completes the rows of clDSSel in two walks: the first collects the patients for the bulk
// look-ups, the second writes the found values. Needs the table loaded by OpenSel, with the
// columns that the chosen options write.
void TDtMdRep201::FillRows(const TRowFill& fill) {
  TClientDataSet& ds = *clDSSel;
  TIBQuery& q = *IBqryTmpDet;
  const QString prs = QStringLiteral("PrsSc.PRS_CD");
  // All five look-ups are made whatever the options, which costs only the composing of text; those
  // not wanted are neither prefetched nor read. They share IBqryTmpDet.
  TRep201Look job = Rep201Make(q, prs, Rep201JobSql(fill.Dt), PerStatement);
  TRep201Look pol = Rep201Make(q, QStringLiteral("PrsIns.PRS_CD"),
                               fill.Pol == TRowFill::PolAsOf ? Rep201PolicyAsOfSql(fill.TppCd, fill.Dt)
                                                             : Rep201PolicySql(fill.TppCd),
                               PerStatement);
  TRep201Look card = Rep201Make(q, QStringLiteral("PrsCrd.PRS_CD"), Rep201CardSql(fill.PodrId), PerStatement);
  TRep201Look uchStart = Rep201Make(q, QStringLiteral("PrsU.PRS_CD"), Rep201UchStartSql(fill.Dt), PerStatement);
  TRep201Look grp = Rep201Make(q, QStringLiteral("VisMd.PRS_CD"), Rep201GrpZdSql(fill.Dt), PerStatement);
  if (!PerStatement) {
    std::set<int> seen;
    std::vector<int> ids;
    for (ds.First(); !ds.Eof(); ds.Next()) {
      const int id = ds.FieldByName(QStringLiteral("PRS_CD"))->AsInteger();
      // A patient can have several rows, one per district for instance, while Prefetch wants each
      // id once.
      if (seen.insert(id).second) ids.push_back(id);
    }
    // These conditions mirror the ones in the row loop. An option read there but not prefetched
    // here would come out empty in bulk mode.
    if (fill.Job) job.Prefetch(ids);
    if (fill.Pol != TRowFill::PolNone) pol.Prefetch(ids);
    if (fill.PodrId != -1) card.Prefetch(ids);
    if (fill.UchStart) uchStart.Prefetch(ids);
    if (fill.GrpZd) grp.Prefetch(ids);
  }
  // The department's card prefix.
  QVariant crdPref;
  // Read once, as it is the same for all rows, and closed before the loop, where the same query
  // serves the other look-ups.
  if (fill.PodrId != -1) {
    Open(q, QStringLiteral("SELECT PODR_CRD_PREF FROM PODR WHERE PODR_ID = %1").arg(fill.PodrId));
    if (!q.IsEmpty()) crdPref = q.Field(0)->Value();
    q.Close();
  }
  // The districts of an address: per row, or once per address, house and age.
  std::map<QString, std::pair<QVariant, QString>> uchByAddr;
  const int lpuId = gGlbVar ? gGlbVar->LpuId : -1;
  // Works only while the row is in edit state, that is between Edit and Post in the loop below.
  const auto set = [&ds](const char* name, const QVariant& v) { ds.FieldByName(QLatin1String(name))->SetValue(v); };
  for (ds.First(); !ds.Eof(); ds.Next()) {
    const int prsCd = ds.FieldByName(QStringLiteral("PRS_CD"))->AsInteger();
    // The table has no sort order yet, so posting a changed address cannot move the row and make
    // the walk skip or repeat others.
    ds.Edit();
    if (fill.Job) {
      const QVariantList r = job.First(prsCd);
      // Without a valid work place the column keeps its null from the load; the other look-ups
      // treat a missing row the same way.
      if (!r.isEmpty()) set("JOB_NAME", r.at(0));
    }
    if (fill.Pol == TRowFill::PolKind) {
      const QVariantList r = pol.First(prsCd);
      if (!r.isEmpty()) {
        set("PRSINS_POLICY_SER", r.at(0));
        set("PRSINS_POLICY_NMB", r.at(1));
        set("INSC_CD", r.at(2));
      }
    } else if (fill.Pol == TRowFill::PolAsOf) {
      // Position 0 is the policy's key and shows that there is a policy. Series 12, number 345,
      // code 7 and name "Полис" make "12 345; 7, Полис " in C_INSC_DESCR.
      const QVariantList r = pol.First(prsCd);
      if (!r.isEmpty() && !VarIsClear(r.at(0))) {
        set("C_INSC_DESCR", QStringLiteral("%1 %2; %3, %4 ")
                                .arg(Rep201Str(r, 1), Rep201Str(r, 2), Rep201Str(r, 3), Rep201Str(r, 4)));
        set("INSC_CD", r.at(3));
        set("PRSINS_POLICY_SER", r.at(1));
        set("PRSINS_POLICY_NMB", r.at(2));
      }
    }
    if (fill.PodrId != -1) {
      // The newest card of the department. The prefix is written only together with a card, so a
      // patient without one has all three columns empty.
      const QVariantList r = card.First(prsCd);
      if (!r.isEmpty()) {
        set("PODR_CRD_PREF", crdPref);
        set("PRSCRD_NMB", r.at(0));
        set("PRSCRD_SUFF_CD", r.at(1));
      }
    }
    // The look-up returns the starts for all districts valid on the date, and the one of this
    // row's district is picked here. A row of a district that is not valid on that date keeps an
    // empty start.
    if (fill.UchStart) {
      const QVariant uch = ds.FieldValue(QStringLiteral("UCH_CD"));
      if (!VarIsClear(uch))
        for (const QVariantList& r : uchStart.Get(prsCd))
          if (r.at(0).toInt() == uch.toInt()) set("PRSUCH_DT_BEG", r.at(1));
    }
    if (fill.GrpZd) {
      const QVariantList r = grp.First(prsCd);
      // The visit carries a time, while VIS_DT_MAX is a date column, so only the date is kept.
      if (!r.isEmpty()) {
        set("GRPZD_ID", r.at(0));
        set("VIS_DT_MAX", r.at(1).toDateTime().date());
      }
    }
    // The suffix "_PLC" selects the residence columns of the current row. The text is cut to the
    // column's 240 characters before it is stored.
    QString addr = Addr().GetPrsAddrText(&ds, QStringLiteral("_PLC"), true);
    if (fill.AddrPrefix && VarIsClear(ds.FieldValue(QStringLiteral("ADDR_ID_PLC"))))
      addr = QStringLiteral("* %1").arg(addr);
    set("C_PRS_ADDR_PLC_DESCR", addr.left(240));
    // Only an address with a classifier id can be matched with a district; the others leave
    // UCH_ADDR_DESCR empty.
    if (fill.UchByAddr && !VarIsClear(ds.FieldValue(QStringLiteral("ADDR_ID_PLC")))) {
      QString hsKey;
      HsKeyMake(ds.FieldValue(QStringLiteral("PRS_HS_NMB_PLC")), ds.FieldValue(QStringLiteral("PRS_HS_LIT_PLC")),
                ds.FieldValue(QStringLiteral("PRS_CRPS_NMB_PLC")), ds.FieldValue(QStringLiteral("PRS_CRPS_LIT_PLC")),
                ds.FieldValue(QStringLiteral("PRS_STRN_NMB_PLC")), ds.FieldValue(QStringLiteral("PRS_STRN_LIT_PLC")),
                hsKey);
      const int addrId = ds.FieldByName(QStringLiteral("ADDR_ID_PLC"))->AsInteger();
      const QVariant strtId = ds.FieldValue(QStringLiteral("STRT_ID_PLC"));
      // Part of the key, because the district search gets the age too: two patients in one house
      // may belong to different districts if their ages differ.
      const int age = ds.FieldByName(QStringLiteral("PRS_AGE"))->AsInteger();
      // Locality 15, street 204 and age 6 give "15|204|", then the house key and "|6". The
      // separator keeps neighbouring numbers from running together.
      const QString key = QStringLiteral("%1|%2|%3|%4").arg(addrId).arg(VarToStr(strtId), hsKey).arg(age);
      // In the mode with one statement per patient the cache is bypassed and each row asks the
      // database, which is why the result is stored with insert_or_assign.
      auto it = PerStatement ? uchByAddr.end() : uchByAddr.find(key);
      if (it == uchByAddr.end()) {
        QVariant uchCd;
        QString uchName;
        // Uses IBqryTmpDet, which no look-up holds open at this point. The age is raised to at
        // least 0 because a negative one would wrap to a large number in quint16.
        FindUchByAddr(&q, addrId, strtId, uchCd, uchName, lpuId, fill.Dt, quint16(std::max(age, 0)), hsKey);
        it = uchByAddr.insert_or_assign(key, std::make_pair(uchCd, uchName)).first;
      }
      // An address for which no district was found is cached as well, with an empty code, so it is
      // not searched again.
      if (!VarIsClear(it->second.first))
        set("UCH_ADDR_DESCR", QStringLiteral("%1, %2").arg(it->second.first.toInt()).arg(it->second.second).left(64));
    }
    ds.Post();
  }
}

// Call it after FillRows: the third order sorts by C_PRS_ADDR_PLC_DESCR, which is empty until
// then. 0 sorts by name, 1 by birth date, 2 by address, 3 by sex; any other value keeps the loaded
// order. The table ends on its first row in each case.
void TDtMdRep201::SetSelSort(int sortTp) {
  static const char* const sorts[] = {
      "PRS_SURNAME;PRS_NAME;PRS_PATRONYMIC;PRS_DT_BITH",
      "PRS_DT_BITH;PRS_SURNAME;PRS_NAME;PRS_PATRONYMIC",
      "C_PRS_ADDR_PLC_DESCR;PRS_HS_KEY_PLC;PRS_KV_PLC;PRS_SURNAME;PRS_NAME;PRS_PATRONYMIC",
      "PRS_SEX;PRS_SURNAME;PRS_NAME;PRS_PATRONYMIC;PRS_DT_BITH",
  };
  if (sortTp >= 0 && sortTp < 4) clDSSel->SetIndexFieldNames(QLatin1String(sorts[sortTp]));
  clDSSel->First();
}

// Code 12 with the name "Северный" gives "12, (Северный)". It opens IBqryTmpDet, so no look-up may
// be in the middle of its rows when it is called.
QString TDtMdRep201::UchText(std::int16_t uchCd) {
  if (uchCd == -1) return QStringLiteral("Все");
  Open(*IBqryTmpDet, QStringLiteral("SELECT UCH_NAME FROM UCH WHERE UCH_CD = %1").arg(uchCd));
  const QString name = IBqryTmpDet->IsEmpty() ? QString() : IBqryTmpDet->Field(0)->AsString();
  IBqryTmpDet->Close();
  return QStringLiteral("%1, (%2)").arg(uchCd).arg(name);
}

// With uchCd -1 the district join becomes an outer one and the date condition falls away, so
// patients without a district are listed too. Otherwise only members of the district on dt appear.
bool TDtMdRep201::BuildPrsLstUch(std::int16_t uchCd, int sortTp, const QDate& dt, int podrId, std::int16_t tppCd) {
  return RunBuild(2, [&](TfrmIndic& indic) {
    QString sql = QStringLiteral("SELECT DISTINCT ") + Rep201ListCols(dt, true, true, true) + Rep201From(uchCd == -1);
    if (uchCd != -1) sql += QStringLiteral(" WHERE ") + Rep201MembOf(uchCd, dt);
    OpenSel(sql, indic);
    auto fill = TRowFill::On(dt, TRowFill::PolKind, tppCd, true);
    fill.PodrId = podrId;
    fill.UchStart = true;
    fill.UchByAddr = true;
    fill.AddrPrefix = true;
    FillRows(fill);
    indic.StepIt();
    SetSelSort(sortTp);
    RepTitle = QStringLiteral("Список пациентов по участку: %1 на дату: %2").arg(UchText(uchCd), Rep201DtText(dt));
  });
}

// Two times are involved: membership is tested on dt, the missing visits over dtBeg to dtEnd with
// both days included, since the upper bound is the midnight after dtEnd. The code always enters
// the district condition, so -1 does not mean all districts here.
bool TDtMdRep201::BuildPrsLstNoVis(std::int16_t uchCd, int sortTp, const QDate& dt, const QDate& dtBeg,
                                   const QDate& dtEnd, int podrId, std::int16_t tppCd) {
  return RunBuild(2, [&](TfrmIndic& indic) {
    // The patient's visits by the patient, the dates off the visit date's index ("+ 0").
    OpenSel(QStringLiteral("SELECT DISTINCT ") + Rep201ListCols(dt, false, false, false) +
                Rep201From(false) + QStringLiteral(" WHERE ") + Rep201MembOf(uchCd, dt) +
                QStringLiteral(" AND NOT EXISTS (SELECT VisMd.VISMD_CD FROM VISITMED VisMd WHERE (VisMd.PRS_CD = "
                               "Prs.PRS_CD) AND (VisMd.VIS_DT + 0 >= %1) AND (VisMd.VIS_DT + 0 < %2))")
                    .arg(Rep201Dt(dtBeg), Rep201Dt(dtEnd.addDays(1))),
            indic);
    auto fill = TRowFill::On(dt, TRowFill::PolKind, tppCd, true);
    fill.PodrId = podrId;
    fill.UchStart = true;
    FillRows(fill);
    indic.StepIt();
    SetSelSort(sortTp);
    RepTitle = QStringLiteral("Список пациентов по участку: %1 на дату: %2, у которых не было посещений ЛПУ за период: "
                              "%3 - %4")
                   .arg(uchCd)
                   .arg(Rep201DtText(dt), Rep201DtText(dtBeg), Rep201DtText(dtEnd));
  });
}

// Here -1 asks for patients with no district row at all, not for all patients.
bool TDtMdRep201::BuildPrsLstYearBith(std::int16_t uchCd, std::int16_t yearBith, int sortTp, const QDate& dt) {
  return RunBuild(2, [&](TfrmIndic& indic) {
    // PRSUCH_ID can only be null through the outer join that Rep201From adds for -1, so the two
    // choices belong together. A patient whose district rows have all ended still has rows and is
    // not selected.
    const QString uchCond = uchCd == -1 ? QStringLiteral("(PrsU.PRSUCH_ID IS NULL)") : Rep201MembOf(uchCd, dt);
    OpenSel(QStringLiteral("SELECT DISTINCT ") + Rep201ListCols(dt, true, true, true) + Rep201From(uchCd == -1) +
                QStringLiteral(" WHERE (EXTRACT(YEAR FROM Prs.PRS_DT_BITH) = %1) AND ").arg(yearBith) + uchCond,
            indic);
    // No department is given, so the card columns stay empty, and the start in the district is not
    // looked up either.
    const auto fill = TRowFill::On(dt, TRowFill::PolKind, TRowFill::TppOms(), true);
    FillRows(fill);
    indic.StepIt();
    SetSelSort(sortTp);
    RepTitle = QStringLiteral("Список пациентов по участку: %1 и году рождения: %2 на дату: %3")
                   .arg(uchCd == -1 ? QStringLiteral("(участок не определен)") : QString::number(uchCd))
                   .arg(yearBith)
                   .arg(Rep201DtText(dt));
  });
}

// Lists the residents of a locality, narrowed by street, houses, district and birth year as far as
// these are given.
bool TDtMdRep201::BuildPrsLstAddr(std::int16_t uchCd, int sortTp, std::int16_t yearBith, const QVariant& addrId,
                                  const QVariant& strtId, const QString& hsKeyLst, const QString& addrDescr,
                                  const QDate& dt) {
  // Tested before the build begins, so the message comes without an indicator and the table of the
  // previous list is left as it was.
  if (VarIsClear(addrId)) {
    ShowErrorMsg(QStringLiteral("Адрес не выбран"));
    return false;
  }
  return RunBuild(2, [&](TfrmIndic& indic) {
    QString sql = QStringLiteral("SELECT DISTINCT ") + Rep201ListCols(dt, true, true, true) + Rep201From(uchCd == -1) +
                  QStringLiteral(" WHERE (Prs.ADDR_ID_PLC = %1)").arg(addrId.toInt());
    // An empty street means the whole locality, an empty house list all houses. The house keys are
    // text and so go into the statement as quoted values.
    if (!VarIsClear(strtId)) sql += QStringLiteral(" AND (Prs.STRT_ID_PLC = %1)").arg(strtId.toInt());
    if (!hsKeyLst.trimmed().isEmpty())
      sql += QStringLiteral(" AND (Prs.PRS_HS_KEY_PLC IN (%1))").arg(CsvToQuotedList(hsKeyLst));
    // Without a district the outer join has no condition on PrsU, so residents who belong to no
    // district are listed as well.
    if (uchCd != -1) sql += QStringLiteral(" AND ") + Rep201MembOf(uchCd, dt);
    if (yearBith != -1) sql += QStringLiteral(" AND (EXTRACT(YEAR FROM Prs.PRS_DT_BITH) = %1)").arg(yearBith);
    OpenSel(sql, indic);
    // The one list that asks for the policy by date, with its description in C_INSC_DESCR.
    const auto fill = TRowFill::On(dt, TRowFill::PolAsOf, TRowFill::TppOms(), true);
    FillRows(fill);
    indic.StepIt();
    SetSelSort(sortTp);
    // All three texts go in with one arg call, so a percent marker inside the address description
    // is not taken for one of the title's.
    RepTitle = QStringLiteral("Список пациентов по участку: (%1) и адресу места жительства: %2 на дату: %3")
                   .arg(uchCd == -1 ? QStringLiteral("Не задано") : QString::number(uchCd), addrDescr, Rep201DtText(dt));
  });
}

// Lists the members of a district who have a status with the given work place valid on dt. The
// place comes with the main statement, not from a look-up.
bool TDtMdRep201::BuildPrsLstJob(std::int16_t uchCd, int jobId, int sortTp, const QDate& dt) {
  return RunBuild(3, [&](TfrmIndic& indic) {
    QString sql = QStringLiteral("SELECT DISTINCT ") + Rep201ListCols(dt, true, true, true) + Rep201From(false);
    // Puts the joined name in place of the empty column. The fill below leaves Job off; otherwise
    // the newest place of the patient could overwrite the one that was asked for.
    sql.replace(QStringLiteral("CAST(NULL AS VARCHAR(240)) AS JOB_NAME"), QStringLiteral("J.JOB_NAME"));
    // Two valid status rows with the same place do not repeat the patient, as no column of PrsSc
    // is selected and DISTINCT merges them.
    sql += QStringLiteral(" INNER JOIN PERSSOCST PrsSc ON (PrsSc.PRS_CD = Prs.PRS_CD) INNER JOIN JOB J ON (J.JOB_ID = "
                          "PrsSc.JOB_ID) WHERE ") +
           Rep201MembOf(uchCd, dt) + QStringLiteral(" AND ") + Rep201ScValid(dt) +
           QStringLiteral(" AND (PrsSc.JOB_ID = %1)").arg(jobId);
    OpenSel(sql, indic);
    const auto fill = TRowFill::On(dt, TRowFill::PolKind, TRowFill::TppOms());
    FillRows(fill);
    indic.StepIt();
    // Read separately, because the title needs the code and name even when the list is empty.
    Open(*IBqryTmpDet, QStringLiteral("SELECT JOB_CD, JOB_NAME FROM JOB WHERE JOB_ID = %1").arg(jobId));
    const QString jobCd = IBqryTmpDet->IsEmpty() ? QString() : IBqryTmpDet->Field(0)->AsString();
    const QString jobName = IBqryTmpDet->IsEmpty() ? QString() : IBqryTmpDet->Field(1)->AsString();
    IBqryTmpDet->Close();
    indic.StepIt();
    SetSelSort(sortTp);
    RepTitle = QStringLiteral("Список пациентов по участку: %1 и дошкольному учреждению: (%2) %3 на дату: %4")
                   .arg(uchCd)
                   .arg(jobCd, jobName, Rep201DtText(dt));
  });
}

bool TDtMdRep201::BuildPrsLstUnOrganiz(std::int16_t uchCd, int sortTp, const QDate& dt,
                                       const QVariant& scStIdUnOrganiz) {
  return RunBuild(2, [&](TfrmIndic& indic) {
    // Thrown inside the body, so a missing status id takes the same way out as a failing
    // statement.
    if (VarIsClear(scStIdUnOrganiz)) throw Exception(QStringLiteral("ScStIdUnOrganiz = null"));
    OpenSel(QStringLiteral("SELECT DISTINCT ") + Rep201ListCols(dt, true, true, true) + Rep201From(false) +
                QStringLiteral(" INNER JOIN PERSSOCST PrsSc ON (PrsSc.PRS_CD = Prs.PRS_CD) WHERE ") +
                Rep201MembOf(uchCd, dt) + QStringLiteral(" AND ") + Rep201ScValid(dt) +
                QStringLiteral(" AND (PrsSc.SCST_ID = %1)").arg(scStIdUnOrganiz.toInt()),
            indic);
    // Job is off, so JOB_NAME stays empty in this list.
    const auto fill = TRowFill::On(dt, TRowFill::PolKind, TRowFill::TppOms());
    FillRows(fill);
    indic.StepIt();
    SetSelSort(sortTp);
    RepTitle = QStringLiteral("Список неорганизованных пациентов по участку: %1 на дату: %2").arg(uchCd).arg(Rep201DtText(dt));
  });
}

// Loads all members of the district and filters them in memory, because the group that counts is
// the one of the latest visit, which is known only after FillRows. A patient who had the chosen
// group earlier but has another now is dropped.
bool TDtMdRep201::BuildPrsLstGrpZd(std::int16_t uchCd, const QString& grpZdIdSet, int sortTp, const QDate& dt) {
  return RunBuild(3, [&](TfrmIndic& indic) {
    OpenSel(QStringLiteral("SELECT DISTINCT ") + Rep201GrpCols(QStringLiteral("CAST(NULL AS DOUBLE PRECISION)")) +
                Rep201From(false) + QStringLiteral(" WHERE ") + Rep201MembOf(uchCd, dt),
            indic);
    auto fill = TRowFill::On(dt);
    fill.GrpZd = true;
    FillRows(fill);
    indic.StepIt();
    // The chosen groups: numbers of the list ("-1": any group).
    const QString set = grpZdIdSet.trimmed();
    // The parts are trimmed, so "1, 3" chooses "1" and "3". They are compared as texts with the
    // stored number.
    QStringList chosen;
    for (const QString& item : set.split(QLatin1Char(','))) chosen << item.trimmed();
    TClientDataSet& ds = *clDSSel;
    // An empty choice keeps every patient, those without a group included; "-1" keeps every
    // patient who has one.
    if (!set.isEmpty()) {
      ds.First();
      while (!ds.Eof()) {
        const QVariant grp = ds.FieldValue(QStringLiteral("GRPZD_ID"));
        const bool keep = !VarIsClear(grp) && (set == u"-1" || chosen.contains(VarToStr(grp)));
        // Delete leaves the cursor on the row that follows, so Next is called only for a row that
        // stays; calling it in both cases would skip rows.
        if (keep)
          ds.Next();
        else
          ds.Delete();
      }
    }
    // Done after the filter, so the age is computed only for the rows that remain, and as of dt.
    for (ds.First(); !ds.Eof(); ds.Next()) {
      ds.Edit();
      ds.FieldByName(QStringLiteral("VIS_AGE_EXT"))
          ->SetValue(AgeValue(YearsMonthsBetween(TBirthDate(ds.FieldByName(QStringLiteral("PRS_DT_BITH"))->AsDate()), dt)));
      ds.Post();
    }
    indic.StepIt();
    SetSelSort(sortTp);
    RepTitle = QStringLiteral("Список пациентов по участку: %1 и группе здоровья: %2 на дату: %3")
                   .arg(uchCd)
                   .arg(set.isEmpty() ? QStringLiteral("Все") : set, Rep201DtText(dt));
  });
}

// Lists members with no visit up to the end of dt that carries a group.
bool TDtMdRep201::BuildPrsLstGrpZdUndef(std::int16_t uchCd, int sortTp, const QDate& dt) {
  return RunBuild(2, [&](TfrmIndic& indic) {
    // The patient's visits by the patient, the date off the visit date's index ("+ 0").
    OpenSel(QStringLiteral("SELECT DISTINCT ") +
                Rep201GrpCols(QStringLiteral("CALCVISAGEEXT(Prs.PRS_DT_BITH, CURRENT_TIMESTAMP)")) +
                Rep201From(false) + QStringLiteral(" WHERE ") + Rep201MembOf(uchCd, dt) +
                QStringLiteral(" AND NOT EXISTS (SELECT VisMd.VISMD_CD FROM VISITMED VisMd WHERE (VisMd.PRS_CD = "
                               "Prs.PRS_CD) AND (VisMd.GRPZD_ID IS NOT NULL) AND (VisMd.VIS_DT + 0 < %1))")
                    .arg(Rep201Dt(dt.addDays(1))),
            indic);
    // GrpZd stays off: the condition above has already excluded anyone for whom the look-up could
    // find a group, so GRPZD_ID and VIS_DT_MAX remain null.
    const auto fill = TRowFill::On(dt);
    FillRows(fill);
    indic.StepIt();
    SetSelSort(sortTp);
    RepTitle = QStringLiteral("Список пациентов по участку: %1 и неопреденной группой здоровья на дату: %2")
                   .arg(uchCd)
                   .arg(Rep201DtText(dt));
  });
}

void TDtMdRep201::CloseSel() {
  if (clDSSel->Active()) clDSSel->Close();
}

void TDtMdRep201::CloseSelTmp() {
  CloseSel();
  IBqryTmp->Close();
}

// ---- counts, passport, movement ------------------------------------------

void TDtMdRep201::MakeCntTable(TClientDataSet& ds, const QString& keyName, TFieldType keyType, int keySize) {
  VantrelClearTable(ds);
  ds.FieldDefs.Add(keyName, keyType, keySize);
  // Only the count by work place has a second text beside its key, and its print is sorted by it.
  if (&ds == clDSPersCnt2) ds.FieldDefs.Add(QStringLiteral("JOB_NAME"), ftString, 240);
  ds.FieldDefs.Add(QStringLiteral("PRS_CNT"), ftInteger);
  // One column for each health group from 1 to 5; CountRow builds the same names from the group
  // number.
  for (int i = 1; i <= 5; ++i) ds.FieldDefs.Add(QStringLiteral("PRS_CNT_%1").arg(i), ftInteger);
  ds.CreateDataSet();
  ds.SetLogChanges(false);
  // Not only for the order: CountRow searches with FindKey, which works on the current index.
  ds.SetIndexFieldNames(keyName);
}

namespace {
// The row must be in edit or append state. An empty field reads as 0, so the first count of a new
// row makes 1.
void Rep201Inc(TDataSet& ds, const QString& name) {
  TField* f = ds.FieldByName(name);
  f->SetAsInteger(f->AsInteger() + 1);
}

// The patients of the main query, once each, in its order.
std::vector<int> Rep201Ids(TIBQuery& q) {
  // Leaves the query at its end, so a caller that goes on reading it has to start with First
  // again.
  std::vector<int> ids;
  std::set<int> seen;
  for (q.First(); !q.Eof(); q.Next()) {
    const int id = q.FieldByName(QStringLiteral("PRS_CD"))->AsInteger();
    if (seen.insert(id).second) ids.push_back(id);
  }
  return ids;
}
}  // namespace

void TDtMdRep201::CountRow(TClientDataSet& ds, const QVariant& key, const std::function<void(TDataSet&)>& setKey,
                           int grpZd) {
  // Finds or creates the row of the key and counts one patient in it. For three patients of one
  // key with the groups 2, 2 and -1, PRS_CNT becomes 3 and PRS_CNT_2 becomes 2.
  if (ds.FindKey(key)) {
    ds.Edit();
  } else {
    ds.Append();
  }
  // Called for a found row too, where it writes the same key again; for a new row it is what gives
  // the row its key.
  setKey(ds);
  Rep201Inc(ds, QStringLiteral("PRS_CNT"));
  // A patient without a group, or with one outside 1 to 5, counts in the total only, so the five
  // columns may add up to less than PRS_CNT.
  if (grpZd >= 1 && grpZd <= 5) Rep201Inc(ds, QStringLiteral("PRS_CNT_%1").arg(grpZd));
  ds.Post();
}

// Counts the members of the district on dt by birth year, split by the group of their latest visit
// up to that day.
bool TDtMdRep201::BuildPrsCntYearBith(std::int16_t uchCd, const QDate& dt) {
  return RunBuild(2, [&](TfrmIndic& indic) {
    TClientDataSet& ds = *clDSPersCnt;
    MakeCntTable(ds, QStringLiteral("PRS_YEAR_BITH"), ftSmallint, 0);
    TIBQuery& q = Open(*IBqryTmp, QStringLiteral("SELECT DISTINCT Prs.PRS_CD, Prs.PRS_DT_BITH FROM PERSON Prs INNER "
                                                 "JOIN PERSUCH PrsU ON (PrsU.PRS_CD = Prs.PRS_CD) WHERE ") +
                                      Rep201MembOf(uchCd, dt) + QStringLiteral(" ORDER BY Prs.PRS_DT_BITH"));
    indic.StepIt();
    // The look-up needs a query other than q, since q stays open while the groups are read.
    TRep201Look grp = Rep201Make(*IBqryTmpDet, QStringLiteral("VisMd.PRS_CD"), Rep201GrpZdSql(dt), PerStatement);
    grp.Prefetch(Rep201Ids(q));
    for (q.First(); !q.Eof(); q.Next()) {
      const QVariantList g = grp.First(q.FieldByName(QStringLiteral("PRS_CD"))->AsInteger());
      const int year = q.FieldByName(QStringLiteral("PRS_DT_BITH"))->AsDate().year();
      CountRow(ds, year, [year](TDataSet& d) { d.FieldByName(QStringLiteral("PRS_YEAR_BITH"))->SetAsInteger(year); },
               g.isEmpty() ? -1 : g.at(0).toInt());
    }
    q.Close();
    ds.First();
    indic.StepIt();
    RepTitle = QStringLiteral("Количество пациентов по участку: %1 и году рождения на дату: %2").arg(uchCd).arg(Rep201DtText(dt));
  });
}

bool TDtMdRep201::BuildPrsCntJob(std::int16_t uchCd, const QDate& dt) {
  return RunBuild(2, [&](TfrmIndic& indic) {
    TClientDataSet& ds = *clDSPersCnt2;
    MakeCntTable(ds, QStringLiteral("JOB_CD"), ftString, 6);
    TIBQuery& q = Open(*IBqryTmp, QStringLiteral("SELECT DISTINCT Prs.PRS_CD FROM PERSON Prs INNER JOIN PERSUCH PrsU "
                                                 "ON (PrsU.PRS_CD = Prs.PRS_CD) WHERE ") +
                                      Rep201MembOf(uchCd, dt));
    indic.StepIt();
    const std::vector<int> ids = Rep201Ids(q);
    // Only the ids are needed from here on, so the main query can be closed before the look-ups
    // run.
    q.Close();
    TRep201Look grp = Rep201Make(*IBqryTmpDet, QStringLiteral("VisMd.PRS_CD"), Rep201GrpZdSql(dt), PerStatement);
    TRep201Look job = Rep201Make(*IBqryTmpDet, QStringLiteral("PrsSc.PRS_CD"), Rep201JobSql(dt), PerStatement);
    grp.Prefetch(ids);
    job.Prefetch(ids);
    for (int id : ids) {
      const QVariantList g = grp.First(id);
      const QVariantList j = job.First(id);
      // A patient without a valid work place gets empty texts, so all such patients are counted in
      // one row with an empty code.
      const QString cd = Rep201Str(j, 1), name = Rep201Str(j, 0);
      CountRow(ds, cd,
               [&](TDataSet& d) {
                 d.FieldByName(QStringLiteral("JOB_CD"))->SetAsString(cd);
                 d.FieldByName(QStringLiteral("JOB_NAME"))->SetAsString(name);
               },
               g.isEmpty() ? -1 : g.at(0).toInt());
    }
    // Changed only after the last CountRow, which searches by JOB_CD; from here on the order
    // serves the print.
    ds.SetIndexFieldNames(QStringLiteral("JOB_NAME"));
    ds.First();
    indic.StepIt();
    RepTitle = QStringLiteral("Количество пациентов по участку: %1 и дошкольному учреждению на дату: %2")
                   .arg(uchCd)
                   .arg(Rep201DtText(dt));
  });
}

// An address with a classifier id is read from the classifier; one without is split from its free
// text. Both end in the same parts, so the texts have one form.
QString TDtMdRep201::GetAddrStrtDescr(const QVariant& addrId, const QVariant& strtId, const QString& addrDescr) {
  TAddrParts p;
  if (!VarIsClear(addrId))
    Addr().UnpackKladrAddr(addrId, strtId, p);
  else
    TDtMdAddr::SplitAddrDescr(addrDescr, p);
  // Region and district print the name before its abbreviation, the lower levels after it.
  // "Тверская", "обл" and "Тверь", "г" become "Тверская обл.," and "г. Тверь,". The street comes
  // last and takes no comma.
  const auto nameSocr = [](const QString& name, const QString& socr) {
    return name.isEmpty() ? QString() : QStringLiteral("%1 %2.,").arg(name, socr);
  };
  const auto socrName = [](const QString& name, const QString& socr, const char* tail) {
    return name.isEmpty() ? QString() : QStringLiteral("%1. %2%3").arg(socr, name, QLatin1String(tail));
  };
  // An empty level still leaves its blank between the markers; only the blanks at the two ends are
  // trimmed.
  return QStringLiteral("%1 %2 %3 %4 %5")
      .arg(nameSocr(p.RgnName, p.RgnSocr), nameSocr(p.DistrName, p.DistrSocr), socrName(p.TownName, p.TownSocr, ","),
           socrName(p.NaspnName, p.NaspnSocr, ","), socrName(p.StrtName, p.StrtSocr, ""))
      .trimmed();
}

// Counts by the text of locality and street, without the house. Addresses whose texts are equal
// share one row even if their ids differ.
bool TDtMdRep201::BuildPrsCntAddr(std::int16_t uchCd, const QDate& dt) {
  return RunBuild(2, [&](TfrmIndic& indic) {
    TClientDataSet& ds = *clDSPersCnt3;
    MakeCntTable(ds, QStringLiteral("ADDR_DESCR"), ftString, 240);
    TIBQuery& q = Open(*IBqryTmp, QStringLiteral("SELECT DISTINCT Prs.PRS_CD, Prs.ADDR_ID_PLC, Prs.STRT_ID_PLC, "
                                                 "Prs.PRS_ADDR_PLC FROM PERSON Prs INNER JOIN PERSUCH PrsU ON "
                                                 "(PrsU.PRS_CD = Prs.PRS_CD) WHERE ") +
                                      Rep201MembOf(uchCd, dt));
    indic.StepIt();
    TRep201Look grp = Rep201Make(*IBqryTmpDet, QStringLiteral("VisMd.PRS_CD"), Rep201GrpZdSql(dt), PerStatement);
    grp.Prefetch(Rep201Ids(q));
    std::map<QString, QString> streets;  // the text of a classifier address, read once
    for (q.First(); !q.Eof(); q.Next()) {
      const QVariant addrId = q.FieldValue(QStringLiteral("ADDR_ID_PLC"));
      const QVariant strtId = q.FieldValue(QStringLiteral("STRT_ID_PLC"));
      QString key;
      if (VarIsClear(addrId)) {
        // The "* " keeps an address typed by hand apart from a classifier address with the same
        // text. Such texts are split for each patient and not cached.
        key = QStringLiteral("* %1").arg(GetAddrStrtDescr(addrId, strtId, q.FieldByName(QStringLiteral("PRS_ADDR_PLC"))->AsString()));
      } else {
        // Locality 15 and street 204 give "15|204". Many patients share a street, so the
        // classifier is read once for each pair.
        const QString k = VarToStr(addrId) + QLatin1Char('|') + VarToStr(strtId);
        auto it = streets.find(k);
        if (it == streets.end()) it = streets.emplace(k, GetAddrStrtDescr(addrId, strtId, QString())).first;
        key = it->second;
      }
      // Cut before the search, not only when stored: the field holds 240 characters, and a longer
      // key would never match its stored row and would start a new one each time.
      key = key.left(240);
      const QVariantList g = grp.First(q.FieldByName(QStringLiteral("PRS_CD"))->AsInteger());
      CountRow(ds, key, [&](TDataSet& d) { d.FieldByName(QStringLiteral("ADDR_DESCR"))->SetAsString(key); },
               g.isEmpty() ? -1 : g.at(0).toInt());
    }
    q.Close();
    ds.First();
    indic.StepIt();
    RepTitle = QStringLiteral("Количество пациентов по участку: %1 и месту жительства на дату: %2").arg(uchCd).arg(Rep201DtText(dt));
  });
}

// Fills one row per age with totals by organisation and health group, and beside it the four age
// counters that the report asks for by name.
bool TDtMdRep201::BuildPaspUch(const QString& uchCdLst, const QVariant& scStIdUnOrganiz, const QDate& dt) {
  // Reset before the run, so a build that fails does not leave the counters of the previous one.
  PersCnt_00_04 = PersCnt_00_12 = PersCnt_1_7 = PersCnt_7_18 = 0;
  return RunBuild(2, [&](TfrmIndic& indic) {
    const QString uchIn = CsvToIdList(uchCdLst);
    TClientDataSet& ds = *clDSPaspUch;
    VantrelClearTable(ds);
    ds.FieldDefs.Add(QStringLiteral("PRS_AGE_EXT"), ftFloat);
    for (const char* f : {"PRS_CNT", "PRS_CNT_ORG", "PRS_CNT_UNORG", "PRS_CNT_1", "PRS_CNT_2", "PRS_CNT_3",
                          "PRS_CNT_4", "PRS_CNT_5", "PRS_CNT_UNDEF"})
      ds.FieldDefs.Add(QLatin1String(f), ftInteger);
    ds.CreateDataSet();
    ds.SetLogChanges(false);
    ds.SetIndexFieldNames(QStringLiteral("PRS_AGE_EXT"));
    // Prepares 29 rows so that ages without patients print too: 0.00 to 0.11 for the first twelve,
    // then 1 for index 12 up to 17 for index 28. Below one year the hundredths stand for months.
    for (int i = 0; i < 29; ++i) {
      ds.Append();
      ds.FieldByName(QStringLiteral("PRS_AGE_EXT"))->SetAsFloat(i < 12 ? i / 100.0 : double(i - 11));
      ds.Post();
    }
    TIBQuery& q = Open(*IBqryTmp, QStringLiteral("SELECT DISTINCT Prs.PRS_CD, Prs.PRS_DT_BITH FROM PERSON Prs INNER "
                                                 "JOIN PERSUCH PrsU ON (PrsU.PRS_CD = Prs.PRS_CD) WHERE ") +
                                      Rep201Memb(QStringLiteral("IN (%1)").arg(uchIn), dt) +
                                      QStringLiteral(" ORDER BY Prs.PRS_DT_BITH DESC"));
    indic.StepIt();
    const std::vector<int> ids = Rep201Ids(q);
    TRep201Look grp = Rep201Make(*IBqryTmpDet, QStringLiteral("VisMd.PRS_CD"), Rep201GrpZdSql(dt), PerStatement);
    TRep201Look scSt = Rep201Make(*IBqryTmpDet, QStringLiteral("PrsSc.PRS_CD"), Rep201ScStSql(dt), PerStatement);
    grp.Prefetch(ids);
    scSt.Prefetch(ids);
    for (q.First(); !q.Eof(); q.Next()) {
      const int prsCd = q.FieldByName(QStringLiteral("PRS_CD"))->AsInteger();
      const QVariantList g = grp.First(prsCd);
      const int group = g.isEmpty() ? -1 : g.at(0).toInt();
      // No age (no birth date, or one after the date): the row of empty
      // age, no age counter.
      std::optional<double> age = YearsMonthsBetween(TBirthDate(q.FieldByName(QStringLiteral("PRS_DT_BITH"))->AsDate()), dt);
      if (age) {
        // From one year on only the whole years count. The months are hundredths up to 0.11, so
        // rounding cannot reach the next year: 5.11 becomes 5.
        if (*age >= 1) age = std::round(*age);
        // Makes the value equal to the keys computed above as i / 100.0. For instance 0.07 * 100
        // is slightly more than 7 in floating point; rounded and divided it is the same double as
        // 7 / 100.0, and FindKey can match it.
        age = std::round(*age * 100) / 100;
        // The counters overlap: a child at 0.02 counts here and under one year as well. This one
        // takes the rows 0.00 to 0.03.
        if (*age < 0.04) ++PersCnt_00_04;
        if (*age < 1) ++PersCnt_00_12;
        if (*age >= 1 && *age < 7) ++PersCnt_1_7;
        // Has no upper limit; any age of 7 or more counts here.
        if (*age >= 7) ++PersCnt_7_18;
      }
      const QVariant key = AgeValue(age);
      // An age beyond the prepared rows, 18 for instance, or the empty age has no row yet and gets
      // one at its first patient.
      if (ds.FindKey(key)) {
        ds.Edit();
      } else {
        ds.Append();
        ds.FieldByName(QStringLiteral("PRS_AGE_EXT"))->SetValue(key);
      }
      Rep201Inc(ds, QStringLiteral("PRS_CNT"));
      const QVariantList s = scSt.First(prsCd);
      // True only if both the patient's status and the given id are known and equal. A patient
      // without a status, or any patient when no id is given, is counted as organised.
      const bool unorg = !s.isEmpty() && !VarIsClear(s.at(0)) && !VarIsClear(scStIdUnOrganiz) &&
                         s.at(0).toInt() == scStIdUnOrganiz.toInt();
      Rep201Inc(ds, unorg ? QStringLiteral("PRS_CNT_UNORG") : QStringLiteral("PRS_CNT_ORG"));
      if (group >= 1 && group <= 5) Rep201Inc(ds, QStringLiteral("PRS_CNT_%1").arg(group));
      // Here a patient without a group has a column of his own. A group that is neither -1 nor
      // within 1 to 5 shows only in the total.
      if (group == -1) Rep201Inc(ds, QStringLiteral("PRS_CNT_UNDEF"));
      ds.Post();
    }
    q.Close();
    ds.First();
    indic.StepIt();
    RepTitle = QStringLiteral("Паспорт участка: %1 на дату: %2").arg(uchCdLst, Rep201DtText(dt));
  });
}

// First notes for each patient the group at the start and at the end of the period in
// clDSGrpZdBegEnd, then counts the patients per pair of groups in clDSGrpZdCh.
bool TDtMdRep201::BuildGrpZdMove(const QString& uchCdLst, const QDate& dtBeg, const QDate& dtEnd) {
  return RunBuild(3, [&](TfrmIndic& indic) {
    const QString uchIn = CsvToIdList(uchCdLst);
    TClientDataSet& be = *clDSGrpZdBegEnd;
    VantrelDefineTable(be, {{"PRS_CD", ftInteger, 0}, {"GRPZD_ID_BEG", ftInteger, 0}, {"GRPZD_ID_END", ftInteger, 0}});
    be.CreateDataSet();
    be.SetLogChanges(false);
    be.SetIndexFieldNames(QStringLiteral("PRS_CD"));
    TClientDataSet& ch = *clDSGrpZdCh;
    VantrelDefineTable(ch, {{"PEREV_NAME", ftString, 24},
                            {"GRPZD_ID_BEG", ftInteger, 0},
                            {"GRPZD_ID_END", ftInteger, 0},
                            {"PRS_CNT", ftInteger, 0}});
    // The share of each row in all counted patients (the memory table has no
    // aggregates: the module keeps the total of PRS_CNT).
    if (!ch.FindField(QStringLiteral("C_PRS_CNT_PERCENT")))
      ch.AddField(QStringLiteral("C_PRS_CNT_PERCENT"), ftFloat, 0, fkCalculated);
    // PrsCntSum is read at the moment of calculation, so it must be set before rows are added. 5
    // patients of 20 give 25; with a total of 0 the share is 0 and no division takes place.
    ch.OnCalcFields = [this](TDataSet* d) {
      d->FieldByName(QStringLiteral("C_PRS_CNT_PERCENT"))
          ->SetAsFloat(PrsCntSum > 0 ? d->FieldByName(QStringLiteral("PRS_CNT"))->AsInteger() * 100.0 / PrsCntSum : 0.0);
    };
    ch.CreateDataSet();
    ch.SetLogChanges(false);
    // The order for FindKey, which searches by the pair of groups while counting.
    ch.SetIndexFieldNames(QStringLiteral("GRPZD_ID_BEG;GRPZD_ID_END"));
    // A pass: the district's patients on DtEnd with a group visit up to the
    // bound; the group of that visit (the visits by the patient, "+ 0").
    const auto pass = [&](const QDate& bound, bool first) {
      // Membership is tested on dtEnd in both passes, so the two moments are compared for the same
      // set of members. The grouping gives each patient once.
      TIBQuery& q = Open(*IBqryTmp, QStringLiteral("SELECT Prs.PRS_CD, MAX(VisMd.VIS_DT) AS VIS_DT_MAX FROM PERSON Prs "
                                                   "INNER JOIN PERSUCH PrsU ON (PrsU.PRS_CD = Prs.PRS_CD) INNER JOIN "
                                                   "VISITMED VisMd ON (VisMd.PRS_CD = Prs.PRS_CD) WHERE ") +
                                        Rep201Memb(QStringLiteral("IN (%1)").arg(uchIn), dtEnd) +
                                        QStringLiteral(" AND (VisMd.GRPZD_ID IS NOT NULL) AND (VisMd.VIS_DT + 0 < %1) "
                                                       "GROUP BY Prs.PRS_CD")
                                            .arg(Rep201Dt(bound.addDays(1))));
      TRep201Look grp = Rep201Make(*IBqryTmpDet, QStringLiteral("VisMd.PRS_CD"), Rep201GrpZdSql(bound), PerStatement);
      grp.Prefetch(Rep201Ids(q));
      for (q.First(); !q.Eof(); q.Next()) {
        const int prsCd = q.FieldByName(QStringLiteral("PRS_CD"))->AsInteger();
        const QVariantList g = grp.First(prsCd);
        const int group = g.isEmpty() ? -1 : g.at(0).toInt();
        if (be.FindKey(prsCd)) {
          be.Edit();
        } else {
          be.Append();
          be.FieldByName(QStringLiteral("PRS_CD"))->SetAsInteger(prsCd);
        }
        if (first) {
          be.FieldByName(QStringLiteral("GRPZD_ID_BEG"))->SetAsInteger(group);
          // -1 holds until the second pass replaces it, so a patient whom that pass does not find
          // ends as undefined.
          be.FieldByName(QStringLiteral("GRPZD_ID_END"))->SetAsInteger(-1);
        } else {
          // Null here means that the row was just appended: the patient had no group visit up to
          // the start, and his first group is undefined.
          if (be.FieldByName(QStringLiteral("GRPZD_ID_BEG"))->IsNull())
            be.FieldByName(QStringLiteral("GRPZD_ID_BEG"))->SetAsInteger(-1);
          be.FieldByName(QStringLiteral("GRPZD_ID_END"))->SetAsInteger(group);
        }
        be.Post();
      }
      q.Close();
      indic.StepIt();
    };
    // The order matters: the first pass sets the end group to -1, which would wipe out what the
    // other pass has written.
    pass(dtBeg, true);
    pass(dtEnd, false);
    // Each patient adds one to exactly one pair below, so the number of patients is also the sum
    // of PRS_CNT.
    PrsCntSum = be.RecordCount();
    for (be.First(); !be.Eof(); be.Next()) {
      const int beg = be.FieldByName(QStringLiteral("GRPZD_ID_BEG"))->AsInteger();
      const int end = be.FieldByName(QStringLiteral("GRPZD_ID_END"))->AsInteger();
      if (ch.FindKey(QVariantList{beg, end})) {
        ch.Edit();
      } else {
        ch.Append();
        ch.FieldByName(QStringLiteral("GRPZD_ID_BEG"))->SetAsInteger(beg);
        ch.FieldByName(QStringLiteral("GRPZD_ID_END"))->SetAsInteger(end);
      }
      Rep201Inc(ch, QStringLiteral("PRS_CNT"));
      QString name;
      // The undefined case is tested first, because -1 is less than any group and would pass for a
      // worsening. Then 2 to 3 is "Негативный перевод", 3 to 1 "Позитивный перевод" and 2 to 2
      // "Устойчивое состояние".
      if (beg == -1 || end == -1)
        name = QStringLiteral("Неопределенный перевод");
      else if (beg < end)
        name = QStringLiteral("Негативный перевод");
      else if (end < beg)
        name = QStringLiteral("Позитивный перевод");
      else
        name = QStringLiteral("Устойчивое состояние");
      ch.FieldByName(QStringLiteral("PEREV_NAME"))->SetAsString(name);
      ch.Post();
    }
    be.Close();
    indic.StepIt();
    // For the print the rows are sorted by the kind of move; this must wait until the search by
    // pair is over.
    ch.SetIndexFieldNames(QStringLiteral("PEREV_NAME;GRPZD_ID_BEG;GRPZD_ID_END"));
    ch.First();
    RepTitle = QStringLiteral("Движение по группам здоровья по участку: %1 за период: %2 - %3")
                   .arg(uchCdLst, Rep201DtText(dtBeg), Rep201DtText(dtEnd));
  });
}

void TDtMdRep201::ClosePersCnt() {
  if (clDSPersCnt->Active()) clDSPersCnt->Close();
  IBqryTmp->Close();
}
void TDtMdRep201::ClosePersCnt2() {
  if (clDSPersCnt2->Active()) clDSPersCnt2->Close();
  IBqryTmp->Close();
}
void TDtMdRep201::ClosePersCnt3() {
  if (clDSPersCnt3->Active()) clDSPersCnt3->Close();
  IBqryTmp->Close();
}
void TDtMdRep201::ClosePaspUch() {
  if (clDSPaspUch->Active()) clDSPaspUch->Close();
  IBqryTmp->Close();
}
void TDtMdRep201::CloseGrpZdCh() {
  if (clDSGrpZdCh->Active()) clDSGrpZdCh->Close();
  IBqryTmp->Close();
}

// Opening the streets fires AfterOpen, which loads the houses of the first one. UCHADDRHS has a
// row per house, so DISTINCT reduces them to streets. The column names have to match the fields
// added in the constructor.
void TDtMdRep201::OpenUchAddr(int uchCd) {
  IBqryUchAddr->Close();
  IBqryUchAddr->SetSQL(QStringLiteral(
      "SELECT DISTINCT UchAH.UCH_CD, UchAH.ADDR_ID, UchAH.STRT_ID, Kladr.KLADR_DESCR, Strt.NAME AS STRT_NAME, "
      "Strt.SOCR AS STRT_SOCR FROM UCHADDRHS UchAH LEFT OUTER JOIN KLADR Kladr ON (Kladr.ADDR_ID = UchAH.ADDR_ID) "
      "LEFT OUTER JOIN STRT Strt ON (Strt.STRT_ID = UchAH.STRT_ID) WHERE UchAH.UCH_CD = :UCH_CD ORDER BY "
      "Kladr.KLADR_DESCR, Strt.NAME"));
  IBqryUchAddr->ParamByName(QStringLiteral("UCH_CD")).SetAsInteger(uchCd);
  IBqryUchAddr->Open();
}

// Called by the report for each name it cannot take from a dataset. A name not listed here leaves
// value as it came.
void TDtMdRep201::frxReportGetValue(const QString& varName, QVariant& value) {
  // Gives an empty text when the list is closed, because the count reports ask for values such as
  // the title without clDSSel being open.
  const auto sel = [this](const char* name) { return clDSSel->Active() ? VarToStr(clDSSel->FieldValue(QLatin1String(name))) : QString(); };
  if (varName == u"LPUName") {
    // Loaded anew at each request; if that fails, the exception carries the reason to the caller.
    TLPU lpu(DtMdObj);
    lpu.SetId(gGlbVar ? gGlbVar->LpuId : -1);
    if (!lpu.Load()) throw Exception(lpu.LastError());
    value = lpu.LpuName();
  } else if (varName == u"PersDescr") {
    value = QStringLiteral("%1 %2 %3").arg(sel("PRS_SURNAME"), sel("PRS_NAME"), sel("PRS_PATRONYMIC"));
  } else if (varName == u"PersDescrExt") {
    value = QStringLiteral("%1, %2 %3 %4, %5, %6")
                .arg(sel("PRS_CD"), sel("PRS_SURNAME"), sel("PRS_NAME"), sel("PRS_PATRONYMIC"), sel("PRS_SEX"),
                     clDSSel->Active() ? clDSSel->FieldByName(QStringLiteral("PRS_DT_BITH"))->Text() : QString());
  } else if (varName == u"PersCrd") {
    // Prefix "Т", number 456 and suffix "К" give "Т.456К". Without a prefix only the number is
    // printed, and the suffix is left out as well.
    value = sel("PODR_CRD_PREF").isEmpty()
                ? sel("PRSCRD_NMB")
                : QStringLiteral("%1.%2%3").arg(sel("PODR_CRD_PREF"), sel("PRSCRD_NMB"), sel("PRSCRD_SUFF_CD"));
  } else if (varName == u"PersPolicyDescr") {
    // Empty only if both series and number are missing; with one of them given, the text is built
    // and the other part stays blank.
    const bool none = !clDSSel->Active() || (VarIsClear(clDSSel->FieldValue(QStringLiteral("PRSINS_POLICY_SER"))) &&
                                             VarIsClear(clDSSel->FieldValue(QStringLiteral("PRSINS_POLICY_NMB"))));
    value = none ? QString() : QStringLiteral("%1 №: %2").arg(sel("PRSINS_POLICY_SER"), sel("PRSINS_POLICY_NMB"));
  } else if (varName == u"PersAddrPlcDescr") {
    value = QStringLiteral("%1, тел:%2")
                .arg(clDSSel->Active() ? Addr().GetPrsAddrText(clDSSel, QStringLiteral("_PLC"), true) : QString(),
                     sel("PRS_PHONE_HOME"));
  } else if (varName == u"ReportTitle") {
    value = RepTitle;
  } else if (varName == u"PersCnt_00_04") {
    // This and the next three values come from the last run of BuildPaspUch; the other builders do
    // not touch them.
    value = PersCnt_00_04;
  } else if (varName == u"PersCnt_00_12") {
    value = PersCnt_00_12;
  } else if (varName == u"PersCnt_1_7") {
    value = PersCnt_1_7;
  } else if (varName == u"PersCnt_7_18") {
    value = PersCnt_7_18;
  }
}
