// bench_datacheck: the data-check run's own cost (progress window, section
// header and the name look-up per hit) over a year of records for 100,000
// patients with about 1 % planted hits. Two checks of group 8 stand in for
// the group's checks: visits of completed cases without a service code, and
// completed cases whose begin date is not their first visit's date. Each
// round times ExecChecks with the group selected against the floor: the
// same two main SELECTs run bare on the same connection and fetched to the
// end. Prints the medians and the ratio (target: within 1.2 x).
// Then the checks of groups 1-7 and 9-15, group by group, each against its
// own main SELECTs replayed bare (target: within 1.5 x), and the checks
// with one query per row, per patient or per code (2.7, 7.1, 8.28, 9.4, 9.5,
// 10.4, 10.13, 12.3, 12.5-12.7, 12.12, 12.14, 13.2, 13.4, 14.3, 15.1-15.3) against set-based statements that give the same hits (target:
// within 3 x). With BENCH_DETAIL set in the environment, also each check of
// groups 8-14 on its own; with BENCH_GROUPS ("5,8,9"), only
// those groups.
// First of the built checks, the whole run (all checks selected, their
// workers on as many attachments as the machine has cores) against the
// longest group run alone, one check after the other (target: within
// 1.25 x), its lines compared with those of the groups run one after the
// other; with BENCH_WHOLE set, only this stage; BENCH_WORKERS (8) caps the
// run's workers (as the key "Workers" does), else one per core.
// With BENCH_GROWTH set, only the growth: every check over the last month
// of the year (December) on a database holding that month alone (the
// year's records of the other months deleted) against one that holds
// twelve months of the same patients' records before it (the month copied
// 1 to 12 months back by BenchFillHistory), alternate rounds, group after
// group (target: within 1.2 x); the lines of both compared (count and hash).
// Arguments: the reference script (found by itself when empty or absent),
// the rounds (5) and the patients (100000).
#include "BenchDb.h"
#include "BenchPatients.h"
#include "BenchPrsDoc.h"
#include "BenchStat.h"
#include "BenchVisits.h"
#include "CheckErr.h"
#include "DMDataCheckIB.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Sql.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "PlugInPrm.h"
#include "UnGlbVar.h"

#include "BenchHistory.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <cstdio>
#include <functional>
#include <thread>

namespace {

// The visit time within the floor's period (%1, %2): whole days, as the checks take it.
QString BenchDays(const char* column) {
  // The marks %1 and %2 go in as if they were the period's bounds and stay open in the returned
  // text, so that a statement built from it can be filled later, by arg or by replace. The
  // constants below call this while they are initialised, in the order they stand in, before main;
  // a constant built from another one must stay below it.
  return SqlDayPeriodCond(QLatin1String(column), QStringLiteral("%1"), QStringLiteral("%2"));
}

// %3 takes a further condition with its own leading AND: CheckNoUsl passes the result of DoctCond,
// BenchBare an empty string. All three marks are filled in one arg call, so text put in for one
// mark is not searched for the next.
const QString cBenchNoUslSql = QStringLiteral(
    "SELECT VisMd.PRS_CD, VisMd.VIS_DT, VisUsl.VISUSL_ID FROM VISITMED VisMd INNER JOIN VISITUSL VisUsl ON "
    "(VisUsl.VISMD_CD = VisMd.VISMD_CD) WHERE ") + BenchDays("VisMd.VIS_DT") + QStringLiteral(" AND (VisUsl.PRSSL_ID IS NOT NULL) AND "
    "(VisUsl.USL_CD IS NULL)%3 ORDER BY VisMd.PRS_CD, VisMd.VIS_DT");
const QString cBenchDtBegSql = QStringLiteral(
    "SELECT PrsSl.PRS_CD, PrsSl.PRSSL_ID, PrsSl.PRSSL_DT_BEG, MIN(VisMd.VIS_DT) AS VIS_DT FROM PERSSLUCH PrsSl INNER "
    "JOIN VISITUSL VisUsl ON (VisUsl.PRSSL_ID = PrsSl.PRSSL_ID) INNER JOIN VISITMED VisMd ON (VisMd.VISMD_CD = "
    "VisUsl.VISMD_CD) WHERE (PrsSl.PRSSL_DT_BEG BETWEEN %1 AND %2) GROUP BY PrsSl.PRS_CD, PrsSl.PRSSL_ID, "
    "PrsSl.PRSSL_DT_BEG HAVING PrsSl.PRSSL_DT_BEG <> CAST(MIN(VisMd.VIS_DT) AS DATE) ORDER BY PrsSl.PRS_CD");

// The stand-in checks, written as a check of the group is: main SELECT on
// IBqryRead1, header before the first hit, a numbered name line per hit.
class TBenchDataCheck : public TDtMdDataCheckIB {
public:
  using TDtMdDataCheckIB::TDtMdDataCheckIB;
  // The signature has to match TCheckPeriodDoct, to which main casts the method for the check
  // table. The doctor and date arguments stay unnamed because the bounds and the condition are
  // read through DtBegSql, DtEndSql and DoctCond, the same calls that feed the floor its bounds.
  void CheckNoUsl(const QString&, QStringList& lines, const QDate&, const QDate&) {
    Walk(cBenchNoUslSql.arg(DtBegSql(), DtEndSql(), DoctCond("VisMd")), lines,
         QStringLiteral("*** Ошибка 8.23 *** (Не указана медицинская услуга)"), "VIS_DT");
  }
  // Without the doctor argument, for the TCheckPeriod form of a check. Its statement has no %3, so
  // it runs over all doctors.
  void CheckDtBeg(QStringList& lines, const QDate&, const QDate&) {
    Walk(cBenchDtBegSql.arg(DtBegSql(), DtEndSql()), lines,
         QStringLiteral("*** Ошибка 8.2 *** (Дата начала ЗС не равна дате первого посещения)"), "PRSSL_DT_BEG");
  }

private:
  // Runs the statement and appends to lines, which may already hold the output of earlier checks.
  // Besides the fetch, the work per hit is the header test, NameLine and the formatting of one
  // date; this is what the ratio to BenchBare shows.
  void Walk(const QString& sql, QStringList& lines, const QString& header, const char* dateField) {
    TIBQuery* q = DtMdQry->IBqryRead1();
    // The same query object serves both checks and the floors, so it is closed before its text is
    // changed and again after the loop.
    q->Close();
    q->SetSQL(sql);
    q->Open();
    // Belongs to one call, so each check gets its own header. With an empty result the loop body
    // is not entered and the check leaves no line at all, not even the header.
    bool added = false;
    // Raised before use, so the numbering starts at 1 and restarts with each check.
    int n = 0;
    for (q->First(); !q->Eof(); q->Next()) {
      AddHeaderOnce(lines, added, header);
      lines << NameLine(++n, q->FieldByName(QStringLiteral("PRS_CD"))->AsInteger()) + QStringLiteral(" Дата: ") +
                   q->FieldByName(QLatin1String(dateField))->AsString();
    }
    q->Close();
  }
};

// The statements a run issued, replayed bare and fetched to the end.
using TBenchSqlLog = std::vector<std::pair<QString, std::function<void(TIBQuery*)>>>;
// Runs the logged statements one after the other through the reader that the checks use, on the
// same connection, and returns the milliseconds for all of them together. Each row is fetched but
// no field is read. rows is set to zero first and then summed over the whole log: two statements
// with 300 and 500 rows give 800.
double BenchReplay(TDtMdDataCheckIB& dm, const TBenchSqlLog& log, int& rows) {
  QElapsedTimer t;
  t.start();
  rows = 0;
  for (const auto& [sql, bind] : log) {
    TIBQuery* q = dm.DtMdQry->IBqryRead1();
    q->Close();
    q->SetSQL(sql);
    // The set-based statements are logged with an empty function, since they have no parameters
    // left to bind; calling an empty std::function would throw. Where there is one, it has to run
    // between SetSQL and Open.
    if (bind) bind(q);
    q->Open();
    for (q->First(); !q->Eof(); q->Next()) ++rows;
    q->Close();
  }
  // Nanoseconds to milliseconds with the fraction kept: 1,500,000 ns gives 1.5.
  return t.nsecsElapsed() / 1e6;
}

// Set-based forms of the checks that query once per row, giving their hits.
const QString cBench2_7Sql = QStringLiteral(
    "SELECT Pi.PRS_CD, Pi.PRSINS_ID, P2.PRSINS_ID AS PRSINS_ID_DBL FROM PERSINS Pi INNER JOIN PERSINS P2 ON "
    "((P2.PRS_CD = Pi.PRS_CD) AND (P2.TPP_CD = Pi.TPP_CD) AND (P2.PRSINS_ID <> Pi.PRSINS_ID) AND (P2.PRSINS_DT_BEG "
    "BETWEEN Pi.PRSINS_DT_BEG AND Pi.PRSINS_DT_END)) WHERE (Pi.PRSINS_DT_END IS NOT NULL) AND (EXISTS (SELECT 1 FROM "
    "VISITMED Vm WHERE (Vm.PRS_CD = Pi.PRS_CD) AND ") + BenchDays("Vm.VIS_DT") + QStringLiteral(") OR EXISTS (SELECT 1 FROM PERSSLUCH "
    "Ps WHERE (Ps.PRS_CD = Pi.PRS_CD) AND (Ps.PRSSL_DT_END BETWEEN %1 AND %2)) OR EXISTS (SELECT 1 FROM PERSCURS Pc "
    "WHERE (Pc.PRS_CD = Pi.PRS_CD) AND (Pc.PRSCS_DT_END BETWEEN %1 AND %2)))");
// Counts, for each course ended in the period, the patient's other courses with the same number
// that end inside it. A course of 01.03 to 20.03 and another one ending on 10.03 give CNT 1 for
// the first. A missing number counts as 0 on the Pc side only, so a P2 course without a number
// matches nothing.
const QString cBench7_1Sql = QStringLiteral(
    "SELECT Pc.PRS_CD, Pc.PRSCS_CD, COUNT(*) AS CNT FROM PERSCURS Pc INNER JOIN PERSCURS P2 ON ((P2.PRS_CD = "
    "Pc.PRS_CD) AND (P2.PRSCS_CD <> Pc.PRSCS_CD) AND (P2.PRSCS_NMB = COALESCE(Pc.PRSCS_NMB, 0)) AND (P2.PRSCS_DT_END "
    "BETWEEN Pc.PRSCS_DT_BEG AND Pc.PRSCS_DT_END)) WHERE (Pc.PRSCS_DT_END BETWEEN %1 AND %2) AND (Pc.OSSIDACCTP_ID IN "
    "(0, 1)) GROUP BY Pc.PRS_CD, Pc.PRSCS_CD ORDER BY Pc.PRS_CD");

// Set-based forms of the checks of groups 9, 10, 14 and 15 that query once
// per row (or once per code), giving the same hits.
const QString cBenchVisFrom = QStringLiteral(
    "FROM VISITMED Vm INNER JOIN VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD) INNER JOIN USL U ON (U.USL_CD = "
    "Vu.USL_CD) ");
// The WHERE conditions on Vu and Gu drop rows without a service or a quantity, so those two outer
// joins act as inner ones. BETWEEN includes its ends: with limits 1 and 2 a quantity of 2 passes
// and 2.5 is a hit. With both limits null the test is unknown and the row falls out. A service
// with several child services gives a row for each different child operation.
const QStringList cBench9_4Sql = {QStringLiteral(
    "SELECT DISTINCT Vm.PRS_CD, Vm.VIS_DT, Vu.VISUSL_ID, U.USL_CD_EXT, Gu.VISUSL_UET_QTTY, Op.OPER_CD, U.USL_UET_MIN, "
    "U.USL_UET_MAX, Oc.OPER_CD AS OPER_CD_CHLD FROM VISITMED Vm LEFT OUTER JOIN VISITUSL Vu ON (Vu.VISMD_CD = "
    "Vm.VISMD_CD) LEFT OUTER JOIN OPERATION Op ON (Op.OPER_ID = Vu.OPER_ID) LEFT OUTER JOIN "
    "GET_VISUSL_UET_QTTY(Vu.VISUSL_ID) Gu ON (Gu.VISUSL_ID_OUT = Vu.VISUSL_ID) LEFT OUTER JOIN USL U ON (U.USL_CD = "
    "Vu.USL_CD) LEFT OUTER JOIN VISITUSL Vc ON (Vc.VISUSL_ID_PAR = Vu.VISUSL_ID) LEFT OUTER JOIN OPERATION Oc ON "
    "(Oc.OPER_ID = Vc.OPER_ID) WHERE ") + BenchDays("Vm.VIS_DT") + QStringLiteral(" AND (Vu.USL_CD IS NOT NULL) AND "
    "(Gu.VISUSL_UET_QTTY >= 0.01) AND NOT (Gu.VISUSL_UET_QTTY BETWEEN U.USL_UET_MIN AND U.USL_UET_MAX) AND "
    "(Vu.OSSIDACCTP_ID IN (0, 1))")};
const QStringList cBench9_5Sql = {
    QStringLiteral("SELECT Vm.PRS_CD, Vm.VIS_DT, U.USL_CD_EXT, M2.VIS_DT AS VIS_DT_SMLR, U2.USL_CD_EXT AS USL_CD_SMLR ") +
        cBenchVisFrom +
        QStringLiteral("INNER JOIN VISITMED M2 ON (M2.PRS_CD = Vm.PRS_CD) INNER JOIN VISITUSL V2 ON (V2.VISMD_CD = "
                       "M2.VISMD_CD) INNER JOIN USL U2 ON (U2.USL_CD = V2.USL_CD) WHERE ") + BenchDays("Vm.VIS_DT") + QStringLiteral(" "
                       "AND (Vu.TPP_CD + 0 = 1) AND (U.USL_CD_EXT = '1.1.3.158') AND (Vu.OSSIDACCTP_ID IN (0, 1)) AND "
                       "") + BenchDays("M2.VIS_DT") + QStringLiteral(" AND (V2.TPP_CD + 0 = 1) AND (U2.USL_CD_EXT IN ('1.1.3.159', "
                       "'1.1.3.229')) AND (V2.OSSIDACCTP_ID IN (0, 1))"),
    QStringLiteral("SELECT Vm.PRS_CD, Vm.VIS_DT, U.USL_CD_EXT, Ps.PRSSL_DT_BEG, Ps.PRSSL_DT_END, U2.USL_CD_EXT AS "
                   "USL_CD_SMLR ") +
        cBenchVisFrom +
        QStringLiteral("INNER JOIN PERSSLUCH Ps ON (Ps.PRS_CD = Vm.PRS_CD) INNER JOIN USL U2 ON (U2.USL_CD = "
                       "Ps.USL_CD) WHERE ") + BenchDays("Vm.VIS_DT") + QStringLiteral(" AND (Vu.TPP_CD + 0 = 1) AND (U.USL_CD_EXT IN "
                       "('1.1.3.031', '1.1.3.097')) AND (Vu.OSSIDACCTP_ID IN (0, 1)) AND (Ps.PRSSL_DT_END BETWEEN %1 "
                       "AND %2) AND (Ps.TPP_CD = 1) AND (U2.USL_CD_EXT BETWEEN '1.1.3.142' AND '1.1.3.147') AND "
                       "(Ps.OSSIDACCTP_ID IN (0, 1))")};
// The join to USLCHAIN limits the rows to services that have chained services at all, and NOT
// EXISTS keeps those where the visit holds none of them. With B and C chained to A, a visit with A
// and C is no hit; a visit with A alone is one, and DISTINCT folds the two chain rows into a
// single row per doctor.
const QStringList cBench10_4Sql = {QStringLiteral(
    "SELECT DISTINCT Vm.VISMD_CD, Vm.VIS_DT, Vm.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, Prs.PRS_DT_BITH, "
    "H.PRS_SEX, Dct.DOCT_CD, Vu.USL_CD, U.USL_CDE, U.USL_NAME FROM VISITMED Vm INNER JOIN PERSON Prs ON (Prs.PRS_CD = "
    "Vm.PRS_CD) INNER JOIN VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD) INNER JOIN USLCHAIN Uc ON (Uc.USL_ID = "
    "Vu.USL_CD) INNER JOIN USL U ON (U.USL_CD = Vu.USL_CD) INNER JOIN MEDPERSSETITM Mpi ON (Mpi.MDPRSSET_ID = "
    "Vm.MDPRSSET_ID) INNER JOIN DOCTSPEC DoctSpc ON (DoctSpc.DOCTSPC_ID = Mpi.DOCTSPC_ID) INNER JOIN DOCT Dct ON "
    "(Dct.DOCT_ID = DoctSpc.DOCT_ID) LEFT OUTER JOIN GET_PERSHIST(Vm.PRS_CD, CAST(Vm.VIS_DT AS DATE)) H ON "
    "(H.PRS_ID_OUT = Vm.PRS_CD) WHERE ") + BenchDays("Vm.VIS_DT") + QStringLiteral(" AND (Vu.OSSIDACCTP_ID IN (0, 1)) AND NOT EXISTS "
    "(SELECT 1 FROM USLCHAIN U2 INNER JOIN VISITUSL V2 ON ((V2.VISMD_CD = Vm.VISMD_CD) AND (V2.USL_CD = "
    "U2.USL_ID_CHN)) WHERE U2.USL_ID = Vu.USL_CD) ORDER BY H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, Vm.VIS_DT")};
// Covers services outside a case, whose USL_OPER_REQ is 1, with either no operation or one that
// USLOPERATION does not list for the service. If the service has no rows there, every operation
// counts as unfitting.
const QStringList cBench10_13Sql = {QStringLiteral(
    "SELECT DISTINCT Vu.VISUSL_ID, Vu.OPER_ID, Vm.VIS_DT, Vm.PRS_CD, Ms.MDPRSSET_DESCR, U.USL_CD_EXT, Op.OPER_CD ") +
    cBenchVisFrom +
    QStringLiteral("INNER JOIN MEDPERSSET Ms ON (Ms.MDPRSSET_ID = Vm.MDPRSSET_ID) LEFT OUTER JOIN OPERATION Op ON "
                   "(Op.OPER_ID = Vu.OPER_ID) WHERE ") + BenchDays("Vm.VIS_DT") + QStringLiteral(" AND (Vu.TPP_CD = 1) AND (Vu.PRSSL_ID "
                   "IS NULL) AND (U.USL_OPER_REQ = 1) AND (Vu.OSSIDACCTP_ID IN (0, 1)) AND ((Vu.OPER_ID IS NULL) OR "
                   "NOT EXISTS (SELECT 1 FROM USLOPERATION Uo WHERE (Uo.USL_ID = Vu.USL_CD) AND (Uo.OPER_ID = "
                   "Vu.OPER_ID)))")};
// Here %1, %2 and %3 are SQL expressions for a date, a patient and a diagnosis, not the period.
// The fragment must have its arg call before it is joined to a statement, whose own %1 and %2 stay
// open. The bound is the start of the next day: for a row of 05.03 a visit on 05.03 at 16:00 still
// counts. DSSMLR is joined from both sides, so a pair of similar diagnoses counts whichever way
// round it is stored.
const QString cBenchDspNone = QStringLiteral(
    " AND NOT EXISTS (SELECT 1 FROM VISITUSL V2 INNER JOIN VISITMED M2 ON (M2.VISMD_CD = V2.VISMD_CD) INNER JOIN "
    "VISITDS D2 ON (D2.VISUSL_ID = V2.VISUSL_ID) INNER JOIN PERSDISP P2 ON (P2.VISDS_ID_BEG = D2.VISDS_ID) LEFT OUTER "
    "JOIN DSSMLR Sl ON (Sl.DSUN_CD = D2.DSUN_CD) LEFT OUTER JOIN DSSMLR Sr ON (Sr.DSUN_CD_SMLR = D2.DSUN_CD) WHERE "
    "(M2.VIS_DT < DATEADD(1 DAY TO CAST(%1 AS DATE))) AND (P2.PRS_CD = %2) AND ((D2.DSUN_CD = %3) OR "
    "(Sl.DSUN_CD_SMLR = %3) OR (Sr.DSUN_CD = %3)))");
// Selects no column, but being inner joins these drop visits whose set of staff leads to no
// doctor. A set with several doctors multiplies the rows; the DISTINCT of both users of the
// fragment takes that back.
const QString cBenchDspChain = QStringLiteral(
    " INNER JOIN MEDPERSSETITM Mpi ON (Mpi.MDPRSSET_ID = Vm.MDPRSSET_ID) INNER JOIN DOCTSPEC Dsp ON (Dsp.DOCTSPC_ID = "
    "Mpi.DOCTSPC_ID) INNER JOIN DOCT D ON (D.DOCT_ID = Dsp.DOCT_ID)");
// The first statement takes the diagnoses of visits, the second the diagnosis of the case itself,
// each tested against the registrations known by its own date. In the second the period applies to
// the case's end, not to the visits joined for the doctor chain.
const QStringList cBench14_3Sql = {
    QStringLiteral("SELECT DISTINCT Vm.PRS_CD, Vm.VIS_DT, Vd.DSUN_CD FROM VISITMED Vm INNER JOIN VISGOAL Vg ON "
                   "(Vg.VISGL_CD = Vm.VISGL_CD) INNER JOIN VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD) INNER JOIN "
                   "VISITDS Vd ON (Vd.VISUSL_ID = Vu.VISUSL_ID)") +
        cBenchDspChain +
        QStringLiteral(" WHERE ") + BenchDays("Vm.VIS_DT") + QStringLiteral(" AND (Vg.VISGL_CD_V025 = '1.3') AND (Vu.TPP_CD = 1) AND "
                       "(Vd.DSTP_CD = 1) AND (Vu.OSSIDACCTP_ID IN (0, 1))") +
        cBenchDspNone.arg(QStringLiteral("Vm.VIS_DT"), QStringLiteral("Vm.PRS_CD"), QStringLiteral("Vd.DSUN_CD")) +
        QStringLiteral(" ORDER BY Vm.PRS_CD, Vm.VIS_DT, Vd.DSUN_CD"),
    QStringLiteral("SELECT DISTINCT Ps.PRS_CD, Ps.PRSSL_DT_BEG, Ps.PRSSL_DT_END, Ps.DSUN_CD, Ps.PRSSL_ID FROM PERSSLUCH "
                   "Ps INNER JOIN VISGOAL Vg ON (Vg.VISGL_CD = Ps.VISGL_ID) INNER JOIN VISITUSL Vu ON (Vu.PRSSL_ID = "
                   "Ps.PRSSL_ID) INNER JOIN VISITMED Vm ON (Vm.VISMD_CD = Vu.VISMD_CD)") +
        cBenchDspChain +
        QStringLiteral(" WHERE (Ps.PRSSL_DT_END BETWEEN %1 AND %2) AND (Ps.TPP_CD = 1) AND (Vg.VISGL_CD_V025 = '1.3') "
                       "AND (Ps.OSSIDACCTP_ID IN (0, 1))") +
        cBenchDspNone.arg(QStringLiteral("Ps.PRSSL_DT_END"), QStringLiteral("Ps.PRS_CD"), QStringLiteral("Ps.DSUN_CD")) +
        QStringLiteral(" ORDER BY Ps.PRS_CD, Ps.DSUN_CD")};
// Position 0 to 2 stands for check 15.1 to 15.3; the table in main picks the elements by index.
// The statements read the reference tables whole and have no period marks, so the replacement in
// measure leaves them as they are.
const QStringList cBench15Sql[] = {
    {QStringLiteral("SELECT DISTINCT CSG_NMB, CSG_DT_BEG, CSG_DT_END FROM CLINSTATGRP")},
    {QStringLiteral("SELECT DISTINCT Cf.CSG_ID, Cf.USL_ID, Cf.CSGCF_DT_BEG, Cf.CSGCF_DT_END, Csg.CSG_NMB, U.USL_CDE FROM "
                    "CLINSTATGRPCOEFF Cf INNER JOIN CLINSTATGRP Csg ON (Csg.CSG_ID = Cf.CSG_ID) LEFT OUTER JOIN USL U ON "
                    "(U.USL_CD = Cf.USL_ID)")},
    {QStringLiteral("SELECT DISTINCT Ou.OPER_ID, Ou.OPERUT_AGE_BEG, Ou.OPERUT_AGE_END, Op.OPER_CD FROM OPERATIONUET Ou "
                    "LEFT OUTER JOIN OPERATION Op ON (Op.OPER_ID = Ou.OPER_ID)")}};

// 8.28: the planned services of the cases with one examination kind, with
// their template group and whether the case rendered their operation.
const QStringList cBench8_28Sql = {QStringLiteral(
    "SELECT Ps.PRSSL_ID, Ps.PRS_CD, Pu.USL_ID, Pu.PRSSLU_PRICE, T.TMPLMDEXM_GRP_NMB, T.TMPLMDEXM_REQ, U.USL_CDE, "
    "Op.OPER_CD, Op.OPER_NAME, (SELECT FIRST 1 V.VISUSL_ID FROM VISITUSL V WHERE (V.PRSSL_ID = Ps.PRSSL_ID) AND "
    "(V.OPER_ID = Uo.OPER_ID)) AS VISUSL_ID FROM PERSSLUCH Ps INNER JOIN PERSSLUCHMDEXMTP Pe ON (Pe.PRSSL_ID = "
    "Ps.PRSSL_ID) INNER JOIN PERSSLUCHUSL Pu ON (Pu.PRSSL_ID = Ps.PRSSL_ID) INNER JOIN USL U ON (U.USL_CD = Pu.USL_ID) "
    "LEFT OUTER JOIN TMPLMEDEXM T ON ((T.MDEXMTP_ID = Pe.MDEXMTP_ID) AND (T.USL_ID = Pu.USL_ID)) LEFT OUTER JOIN "
    "USLOPERATION Uo ON (Uo.USL_ID = Pu.USL_ID) LEFT OUTER JOIN OPERATION Op ON (Op.OPER_ID = Uo.OPER_ID) WHERE "
    "(Ps.PRSSL_DT_END BETWEEN %1 AND %2) AND (Ps.TPP_CD = 1) AND ((SELECT COUNT(*) FROM PERSSLUCHMDEXMTP P2 WHERE "
    "P2.PRSSL_ID = Ps.PRSSL_ID) = 1) ORDER BY Ps.PRSSL_ID")};

// Set-based forms of the checks of groups 12 and 13 that work per row or
// per patient, giving the same hits over the generated records.
const QString cBenchOmsPolicy = QStringLiteral(
    " INNER JOIN PERSINS Pi ON (Pi.PRS_CD = Prs.PRS_CD) AND (Pi.TPP_CD = %1) AND (Pi.PRSINS_DT_BEG <= %2) AND "
    "((Pi.PRSINS_DT_END IS NULL) OR (Pi.PRSINS_DT_END >= %2)) LEFT OUTER JOIN INSCOMP Ic ON (Ic.INSC_CD = Pi.INSC_CD) "
    "LEFT OUTER JOIN REGION Rg ON (Rg.RGN_CD = Ic.RGN_CD)");
// The OMS visit services and courses of the period with a valid policy
// (as the checks read them): cols with %DT for the row's date, then cond.
QString BenchOmsRows(const QString& cols, const QString& cond, const QString& from = QString()) {
  // Takes its text by value, since replace changes the string in place and the same cols, cond and
  // from are needed again for the other half. The mark %DT has no digit after the percent sign, so
  // arg and the period replacement pass over it.
  auto on = [](QString t, const char* dt) { return t.replace(QLatin1String("%DT"), QLatin1String(dt)); };
  // The cast matters for the last day of a policy: with an end of 10.03, stored as a date, a visit
  // on 10.03 at 14:00 would compare as later than the end and lose its policy.
  const char* vd = "CAST(Vm.VIS_DT AS DATE)";
  // Courses look up the policy and the name on their first day, although the period below selects
  // them by their last day.
  const char* cd = "Pc.PRSCS_DT_BEG";
  // UNION, not UNION ALL, folds equal rows within and across the halves, so a patient with many
  // services appears once for each different set of cols. The policy fragment's own %1 and %2 are
  // used up here by arg; the marks still open in the result are the period's.
  return QStringLiteral("SELECT ") + on(cols, vd) +
         QStringLiteral(" FROM VISITMED Vm INNER JOIN VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD) INNER JOIN PERSON Prs ON "
                        "(Prs.PRS_CD = Vm.PRS_CD)") +
         on(cBenchOmsPolicy.arg(QStringLiteral("Vu.TPP_CD"), QLatin1String(vd)), vd) + on(from, vd) +
         QStringLiteral(" WHERE ") + BenchDays("Vm.VIS_DT") + QStringLiteral(" AND (Vu.TPP_CD = 1) AND ") + on(cond, vd) +
         QStringLiteral(" UNION SELECT ") + on(cols, cd) +
         QStringLiteral(" FROM PERSCURS Pc INNER JOIN PERSON Prs ON (Prs.PRS_CD = Pc.PRS_CD)") +
         cBenchOmsPolicy.arg(QStringLiteral("Pc.TPP_CD"), QLatin1String(cd)) + on(from, cd) +
         QStringLiteral(" WHERE (Pc.PRSCS_DT_END BETWEEN %1 AND %2) AND (Pc.TPP_CD = 1) AND ") + on(cond, cd);
}
// Gives the name as it was on the row's date. As it holds %DT, it can be used only through the
// from argument of BenchOmsRows, which replaces the mark.
const QString cBenchHistOn = QStringLiteral(" LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, %DT) H ON (H.PRS_ID_OUT = Prs.PRS_CD)");
// The same join with the name valid today; it has no mark and also fits statements that are not
// built by BenchOmsRows.
const QString cBenchHistNow = QStringLiteral(
    " LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, CURRENT_DATE) H ON (H.PRS_ID_OUT = Prs.PRS_CD)");
// SIMILAR TO has to match the whole value: series '12 34' with number '123456' passes, series
// '1234' without the blank is a hit. A null series makes its part unknown, so such a row is a hit
// only when the number is malformed.
const QStringList cBench12_3Sql = {BenchOmsRows(
    QStringLiteral("Prs.PRS_CD, Prs.DCMPRS_ID, Prs.PRS_PASP_SER, Prs.PRS_PASP_NMB, H.PRS_SURNAME, H.PRS_NAME, "
                   "H.PRS_PATRONYMIC"),
    QStringLiteral("(Prs.DCMPRS_ID IS NOT NULL) AND (NOT (Prs.PRS_PASP_SER SIMILAR TO '[0-9]{2} [0-9]{2}') OR NOT "
                   "(Prs.PRS_PASP_NMB SIMILAR TO '[0-9]{6}'))"),
    QStringLiteral(" INNER JOIN DOCUMPERS Dcm ON (Dcm.DCMPRS_ID = Prs.DCMPRS_ID)") + cBenchHistOn)};
// COUNT(DISTINCT PRS_CD) makes a policy a duplicate only when different patients hold it; one
// patient with two rows of the same policy does not count. The outer part then lists all holders.
// Nothing here depends on the period, the whole table is searched.
const QStringList cBench12_5Sql = {QStringLiteral(
    "SELECT Pi.PRSINS_POLICY_SER, Pi.PRSINS_POLICY_NMB, Pi.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, "
    "H.PRS_SEX, Prs.PRS_DT_BITH FROM (SELECT P2.PRSINS_POLICY_SER, P2.PRSINS_POLICY_NMB FROM PERSINS P2 WHERE "
    "(P2.PRSINS_POLICY_SER IS NOT NULL) AND (P2.PRSINS_POLICY_NMB IS NOT NULL) GROUP BY 1, 2 HAVING COUNT(DISTINCT "
    "P2.PRS_CD) > 1) Dup INNER JOIN PERSINS Pi ON ((Pi.PRSINS_POLICY_SER = Dup.PRSINS_POLICY_SER) AND "
    "(Pi.PRSINS_POLICY_NMB = Dup.PRSINS_POLICY_NMB)) INNER JOIN PERSON Prs ON (Prs.PRS_CD = Pi.PRS_CD)") +
    cBenchHistNow + QStringLiteral(" ORDER BY 1, 2")};
// Shared by both statements of 12.6: the patients with a visit or a course in the period. EXISTS
// is used instead of joins so that the number of visits does not multiply the rows.
const QString cBench12_6From = QStringLiteral(
    " FROM PERSON Prs") + cBenchHistNow + QStringLiteral(
    " WHERE (EXISTS (SELECT 1 FROM VISITMED Vm WHERE (Vm.PRS_CD = Prs.PRS_CD) AND ") + BenchDays("Vm.VIS_DT") + QStringLiteral(") OR "
    "EXISTS (SELECT 1 FROM PERSCURS Pc WHERE (Pc.PRS_CD = Prs.PRS_CD) AND (Pc.PRSCS_DT_END BETWEEN %1 AND %2)))");
// The percent signs are LIKE wildcards. A letter follows them, not a digit, so they survive when
// measure replaces %1 and %2 in the finished statement.
const QString cBench12_6Male = QStringLiteral("((UPPER(H.PRS_PATRONYMIC) LIKE '%ИЧ') OR (UPPER(H.PRS_PATRONYMIC) LIKE '%ОГЛЫ'))");
const QString cBench12_6Female = QStringLiteral("((UPPER(H.PRS_PATRONYMIC) LIKE '%НА') OR (UPPER(H.PRS_PATRONYMIC) LIKE '%КЫЗЫ'))");
// The first statement finds patronymics whose ending contradicts the sex; the second those with
// neither kind of ending, unless PERSNAME lists the first name for that sex. A null patronymic is
// in neither result, as LIKE on null is unknown. The ORDER BY numbers are column positions
// (surname, name, patronymic, birth date) and have to follow any change of the column list.
const QStringList cBench12_6Sql = {
    QStringLiteral("SELECT DISTINCT Prs.PRS_CD, UPPER(H.PRS_SURNAME), UPPER(H.PRS_NAME), UPPER(H.PRS_PATRONYMIC), H.PRS_SEX, "
                   "Prs.PRS_DT_BITH") + cBench12_6From + QStringLiteral(" AND (((H.PRS_SEX = 'Ж') AND ") + cBench12_6Male +
        QStringLiteral(") OR ((H.PRS_SEX = 'М') AND ") + cBench12_6Female + QStringLiteral(")) ORDER BY 2, 3, 4, 6"),
    QStringLiteral("SELECT DISTINCT Prs.PRS_CD, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH") +
        cBench12_6From + QStringLiteral(" AND (H.PRS_PATRONYMIC IS NOT NULL) AND NOT (") + cBench12_6Male +
        QStringLiteral(" OR ") + cBench12_6Female +
        QStringLiteral(") AND NOT EXISTS (SELECT 1 FROM PERSNAME Pn WHERE (UPPER(Pn.PRS_NAME) = UPPER(TRIM(H.PRS_NAME))) "
                       "AND (Pn.PRS_SEX = H.PRS_SEX)) ORDER BY 2, 3, 4, 6")};
// 12.7: the format and the check sum of a SNILS written in SQL.
QString BenchSnilsSum() {
  // Builds the sum as an SQL expression on Prs.PRS_SNILS, so it fits only statements that use the
  // alias Prs. The casts fail on anything but digits; the caller has to test the format first.
  QStringList terms;
  // The places of the nine digits in 'NNN-NNN-NNN CC', counted from 1 as SUBSTRING does; 4 and 8
  // are the dashes.
  const int pos[] = {1, 2, 3, 5, 6, 7, 9, 10, 11};
  // The weight falls from 9 to 1 along the digits: i = 0 gives place 1 times 9, i = 3 gives place
  // 5 times 6.
  for (int i = 0; i < 9; ++i)
    terms << QStringLiteral("CAST(SUBSTRING(Prs.PRS_SNILS FROM %1 FOR 1) AS INTEGER) * %2").arg(pos[i]).arg(9 - i);
  // The outer MOD turns a remainder of 100 into 0, as the check number has two digits. For the
  // digits 112233445 the sum is 9 + 8 + 14 + 12 + 15 + 12 + 12 + 8 + 5 = 95, which gives 95; a sum
  // of 201 leaves 100 and so gives 0.
  return QStringLiteral("MOD(MOD(%1, 101), 100)").arg(terms.join(QLatin1String(" + ")));
}
// The order inside CASE protects the casts: the sum is worked out only once the format has
// matched, while a plain OR would not promise that and a letter in the number could end the query
// with a conversion error. The arg call belongs to the last literal alone and fills its %1 with
// the sum, so the finished text has no period marks.
const QStringList cBench12_7Sql = {
    QStringLiteral("SELECT Prs.PRS_CD, Prs.PRS_DT_BITH, Prs.PRS_SNILS, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, "
                   "H.PRS_SEX FROM PERSON Prs") + cBenchHistNow +
    QStringLiteral(" WHERE (Prs.PRS_SNILS IS NOT NULL) AND (Prs.PRS_SNILS <> '') AND ((CASE WHEN Prs.PRS_SNILS SIMILAR "
                   "TO '[0-9]{3}\\-[0-9]{3}\\-[0-9]{3} [0-9]{2}' ESCAPE '\\' THEN IIF(%1 = CAST(SUBSTRING(Prs.PRS_SNILS FROM 13 FOR 2) AS "
                   "INTEGER), 0, 1) ELSE 1 END) = 1) ORDER BY H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, "
                   "Prs.PRS_DT_BITH").arg(BenchSnilsSum())};
// A row is a hit when neither PERSLPU nor PERSUCH has an entry covering its date; an entry without
// an end date counts as still running. As the date is among the columns, a patient gets one row
// per day, however many services that day holds. The condition on Rg turns the outer joins of the
// policy fragment into inner ones.
const QStringList cBench12_12Sql = {BenchOmsRows(
    QStringLiteral("Prs.PRS_CD, %DT AS DT, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC"),
    QStringLiteral("(Rg.RGNTP_CD = 1) AND NOT EXISTS (SELECT 1 FROM PERSLPU Pl WHERE (Pl.PRS_ID = Prs.PRS_CD) AND "
                   "(Pl.PRSLPU_DT_BEG <= %DT) AND ((Pl.PRSLPU_DT_END IS "
                   "NULL) OR (Pl.PRSLPU_DT_END >= %DT))) AND NOT EXISTS (SELECT 1 FROM PERSUCH Pu WHERE (Pu.PRS_CD = "
                   "Prs.PRS_CD) AND (Pu.PRSUCH_DT_BEG <= %DT) AND ((Pu.PRSUCH_DT_END IS NULL) OR (Pu.PRSUCH_DT_END >= "
                   "%DT)))"),
    cBenchHistNow)};
// The patients of the budget rows with an OMS policy and their residence town.
const QString cBench12_14Rows = QStringLiteral(
    " FROM %1 INNER JOIN PERSON Prs ON (Prs.PRS_CD = %2.PRS_CD) LEFT OUTER JOIN GET_PRS_POLICY(%2.PRS_CD, 1, %3) Gp ON "
    "(Gp.PRS_CD_OUT = %2.PRS_CD) LEFT OUTER JOIN ADDR_UNPACK_KLADR(Prs.ADDR_ID_PLC, NULL) K ON (1 = 1) WHERE (%4 "
    "BETWEEN @B AND @E) AND (%5 = 2) AND (Gp.PRSINS_ID IS NOT NULL) AND (IIF(Prs.ADDR_ID_PLC IS NULL, "
    "UPPER(Prs.PRS_ADDR_PLC) LIKE '%,ТЮМЕНЬ,%', UPPER(TRIM(K.TOWN_NAME)) = 'ТЮМЕНЬ') IS NOT TRUE)");
// The row fragment uses %1 to %5 for its own parts, so the period is written as @B and @E there
// and turned into %1 and %2 at the very end, for measure to fill. The three parts are visits
// outside a case, cases and courses; UNION reports a patient found in several of them once.
// Because of IS NOT TRUE in the fragment, a patient whose town is unknown is a hit as well.
const QStringList cBench12_14Sql = {QString(
    QStringLiteral("SELECT Prs.PRS_CD, Prs.PRS_ADDR_PLC, K.TOWN_NAME") +
    cBench12_14Rows.arg(QStringLiteral("VISITMED Vm INNER JOIN VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD)"),
                        QStringLiteral("Vm"), QStringLiteral("CAST(Vm.VIS_DT AS DATE)"), QStringLiteral("Vm.VIS_DT"),
                        QStringLiteral("Vu.TPP_CD")) +
    QStringLiteral(" AND (Vu.PRSSL_ID IS NULL) UNION SELECT Prs.PRS_CD, Prs.PRS_ADDR_PLC, K.TOWN_NAME") +
    cBench12_14Rows.arg(QStringLiteral("PERSSLUCH Ps"), QStringLiteral("Ps"), QStringLiteral("Ps.PRSSL_DT_BEG"),
                        QStringLiteral("Ps.PRSSL_DT_END"), QStringLiteral("Ps.TPP_CD")) +
    QStringLiteral(" UNION SELECT Prs.PRS_CD, Prs.PRS_ADDR_PLC, K.TOWN_NAME") +
    cBench12_14Rows.arg(QStringLiteral("PERSCURS Pc"), QStringLiteral("Pc"), QStringLiteral("Pc.PRSCS_DT_BEG"),
                        QStringLiteral("Pc.PRSCS_DT_END"), QStringLiteral("Pc.TPP_CD")) +
    QStringLiteral(" ORDER BY 1")).replace(QLatin1String("@B"), QLatin1String("%1")).replace(QLatin1String("@E"), QLatin1String("%2"))};
// 13.2: the cases of the dispensary services whose special-case codes do
// not fit the patient's working status on the case's end.
QString BenchCodeList(const QStringList& l) { return QLatin1Char('\'') + l.join(QLatin1String("', '")) + QLatin1Char('\''); }
// codes is a list already in quotes. The condition refers to Ps, so the statement around it must
// use that alias for PERSSLUCH. TRIM lets a code padded with blanks match.
QString BenchSpcHas(const QString& codes) {
  return QStringLiteral("EXISTS (SELECT 1 FROM PERSSLUCHSPCOCCUR Pso INNER JOIN SPCOCCURENCE So ON (So.SPCOCCUR_ID = "
                        "Pso.SPCOCCUR_ID) WHERE (Pso.PRSSL_ID = Ps.PRSSL_ID) AND (TRIM(So.SPCOCCUR_CD) IN (%1)))")
      .arg(codes);
}
// The two sets share no code, so a case falls under exactly one of the rules of 13.2. They are put
// into the statement twice each, for the selection and for the rule, and must be the same in both
// places.
const QStringList cBench13SetA = {"1.1.3.159", "1.1.3.229", "1.1.3.230", "1.1.3.151", "1.1.3.231"};
const QStringList cBench13SetB = {"1.1.3.142", "1.1.3.143", "1.1.3.144", "1.1.3.145", "1.1.3.146",
                                  "1.1.3.147", "1.1.3.153", "1.1.3.154", "1.1.3.185"};
const QStringList cBench13_2Sql = {
    QStringLiteral("SELECT Ps.PRS_CD, Ps.PRSSL_ID, Ps.PRSSL_DT_BEG, Ps.PRSSL_DT_END, H.PRS_SURNAME, H.PRS_NAME, "
                   "H.PRS_PATRONYMIC FROM PERSSLUCH Ps INNER JOIN USL U ON (U.USL_CD = Ps.USL_CD) LEFT OUTER JOIN "
                   "GET_PERSHIST(Ps.PRS_CD, Ps.PRSSL_DT_BEG) H ON (H.PRS_ID_OUT = Ps.PRS_CD) WHERE (Ps.PRSSL_DT_END "
                   "BETWEEN %1 AND %2) AND (U.USL_CD_EXT IN (%3, %4)) AND NOT IIF(EXISTS (SELECT 1 FROM PERSSOCST St "
                   "WHERE (St.PRS_CD = Ps.PRS_CD) AND (St.SCST_ID = 1) AND (St.PRSSCST_DT_BEG <= Ps.PRSSL_DT_END) AND "
                   "((St.PRSSCST_DT_END IS NULL) OR (St.PRSSCST_DT_END >= Ps.PRSSL_DT_END))), (%5 AND (U.USL_CD_EXT "
                   "IN (%3))) OR (%6 AND (U.USL_CD_EXT IN (%4))), (%7 AND (U.USL_CD_EXT IN (%3))) OR (%8 AND "
                   "(U.USL_CD_EXT IN (%4)))) ORDER BY U.USL_CD_EXT, Ps.PRSSL_ID")
        .replace(QLatin1String("%3"), BenchCodeList(cBench13SetA))
        .replace(QLatin1String("%4"), BenchCodeList(cBench13SetB))
        .replace(QLatin1String("%5"), BenchSpcHas(QStringLiteral("'17', '18', '19', '20'")))
        .replace(QLatin1String("%6"), BenchSpcHas(QStringLiteral("'16'")))
        .replace(QLatin1String("%7"), BenchSpcHas(QStringLiteral("'21'")))
        .replace(QLatin1String("%8"), BenchSpcHas(QStringLiteral("'22'")))};
// 13.4: records whose special-case codes do not fit their service's allowed
// codes: codes where none are allowed, or none of the allowed ones.
QString BenchSpcMismatch(const QString& tbl, const QString& key) {
  // Matched by USL_CD_EXT, not by the key, so services that share an external code also share
  // their allowed codes. The statement around it must call its service table U. If the outer join
  // found no service, nothing is allowed and one code on the record makes it a hit.
  const QString allowed = QStringLiteral(
      "SELECT 1 FROM USLSPCOCCUR Us INNER JOIN USL U2 ON (U2.USL_CD = Us.USL_ID) WHERE (U2.USL_CD_EXT = U.USL_CD_EXT)");
  // key is written without an alias on its left side, as each place puts R. before it. With 16 and
  // 17 allowed, a record with 17 and 21 fits, since one match is enough; one with 21 alone is a
  // hit, and so is one without codes. With nothing allowed, a record without codes fits.
  return QStringLiteral("((NOT EXISTS (%1) AND EXISTS (SELECT 1 FROM %2 R WHERE R.%3)) OR (EXISTS (%1) AND NOT EXISTS "
                        "(SELECT 1 FROM %2 R INNER JOIN SPCOCCURENCE So ON (So.SPCOCCUR_ID = R.SPCOCCUR_ID) INNER JOIN "
                        "USLSPCOCCUR Us INNER JOIN USL U2 ON (U2.USL_CD = Us.USL_ID) ON ((U2.USL_CD_EXT = U.USL_CD_EXT) "
                        "AND (Us.SPCOCCUR_ID = So.SPCOCCUR_ID)) WHERE R.%3)))")
      .arg(allowed, tbl, key);
}
// Cases carry their codes in one table and single visit services in another, hence two statements.
// The second takes only services outside a case, so that a case is not reported again through its
// visits.
const QStringList cBench13_4Sql = {
    QStringLiteral("SELECT DISTINCT Ps.PRS_CD, Ps.PRSSL_ID, Ps.PRSSL_DT_BEG, Ps.PRSSL_DT_END, Ps.USL_CD, H.PRS_SURNAME, "
                   "H.PRS_NAME, H.PRS_PATRONYMIC FROM PERSSLUCH Ps LEFT OUTER JOIN USL U ON (U.USL_CD = Ps.USL_CD) LEFT "
                   "OUTER JOIN GET_PERSHIST(Ps.PRS_CD, Ps.PRSSL_DT_BEG) H ON (H.PRS_ID_OUT = Ps.PRS_CD) WHERE "
                   "(Ps.PRSSL_DT_END BETWEEN %1 AND %2) AND (Ps.TPP_CD = 1) AND ") +
        BenchSpcMismatch(QStringLiteral("PERSSLUCHSPCOCCUR"), QStringLiteral("PRSSL_ID = Ps.PRSSL_ID")) +
        QStringLiteral(" ORDER BY H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, Ps.PRSSL_DT_BEG"),
    QStringLiteral("SELECT DISTINCT Vm.PRS_CD, Vm.VIS_DT, Vu.VISUSL_ID, Ms.MDPRSSET_DESCR, H.PRS_SURNAME, H.PRS_NAME, "
                   "H.PRS_PATRONYMIC, Vu.USL_CD FROM VISITMED Vm INNER JOIN VISITUSL Vu ON (Vu.VISMD_CD = Vm.VISMD_CD) "
                   "LEFT OUTER JOIN USL U ON (U.USL_CD = Vu.USL_CD) LEFT OUTER JOIN MEDPERSSET Ms ON (Ms.MDPRSSET_ID = "
                   "Vm.MDPRSSET_ID) LEFT OUTER JOIN GET_PERSHIST(Vm.PRS_CD, CAST(Vm.VIS_DT AS DATE)) H ON "
                   "(H.PRS_ID_OUT = Vm.PRS_CD) WHERE ") + BenchDays("Vm.VIS_DT") + QStringLiteral(" AND (Vu.PRSSL_ID IS NULL) AND "
                   "(Vu.TPP_CD + 0 = 1) AND ") +
        BenchSpcMismatch(QStringLiteral("VISUSLSPCOCCUR"), QStringLiteral("VISUSL_ID = Vu.VISUSL_ID")) +
        QStringLiteral(" ORDER BY H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, Vm.VIS_DT")};

// The floor: the same statements fetched to the end, nothing else.
double BenchBare(TDtMdDataCheckIB& dm, int& rows) {
  QElapsedTimer t;
  t.start();
  rows = 0;
  for (const QString& sql : {cBenchNoUslSql.arg(dm.DtBegSql(), dm.DtEndSql(), QString()),
                             cBenchDtBegSql.arg(dm.DtBegSql(), dm.DtEndSql())}) {
    TIBQuery* q = dm.DtMdQry->IBqryRead1();
    q->Close();
    q->SetSQL(sql);
    q->Open();
    for (q->First(); !q->Eof(); q->Next()) ++rows;
    q->Close();
  }
  return t.nsecsElapsed() / 1e6;
}


// The patients with a year of records and what the checks read besides.
void FillBenchCheckYear(TDtMdObj& d, int patients) {
  // Patients come first, as the later fills add records for the same number of patients. The year
  // 2024 is written out again in the periods of main and BenchCheckGrowth and in the dates of
  // BenchKeepLastMonth; they have to change together.
  FillBenchPatients(d, patients, true);
  FillBenchVisits(d, patients, 2024);
  FillBenchCheckRefs(d, patients, 2024);
  FillBenchUslVisRefs(d, patients, 2024);
  FillBenchPrsDocRefs(d, patients);
}

// The payment types, service groups and settings of the generated records.
void SetBenchCheckSettings(TDtMdObj& d) {
  TGlbVar* glb = GlbVarGet(&d);
  // The set-based statements have these two values written into them (TPP_CD = 1, and = 2 in
  // 12.14). Changing a setting here without them would make the checks and the statements they are
  // measured against look for different rows.
  glb->TppCdOms = 1;
  glb->TppCdBudget = 2;
  glb->UslgrpCdStac = 1;
  glb->UslgrpCdDaystac = 1;
  glb->UslgrpCdAmbul = 1;  // the settings the checks of groups 11-13 read
  glb->DschCdFirstSet = QStringLiteral("1, 3");
  // The same value as St.SCST_ID = 1 in the statement of 13.2.
  glb->ScstIdWorking = 1;
  glb->LpuCd = QStringLiteral("720001");
}

// The record tables of FillBenchCheckYear, parents first: what a month of
// the history holds. The dispensary registrations are the patients' own,
// kept over the months, not copied.
const std::vector<const char*> cBenchRecordTables = {
    "VISITMED", "PERSSLUCH", "VISITUSL", "VISITDS", "PERSSLONC", "VISUSLSPCOCCUR", "PERSSLUCHSPCOCCUR",
    "PERSSLUCHMDEXMTP", "PERSSLUCHUSL", "PERSCURS", "EXTRANOTIF"};
// The notification numbers, unique in a year.
const std::vector<TBenchHistoryValue> cBenchRecordValues = {
    {"EXTRANOTIF", "EXNTF_NMB", "CAST(CAST(EXNTF_NMB AS INTEGER) + %1 * 1000 AS VARCHAR(5))"}};

// The records of the year before its last month deleted, children first,
// so that the database holds December alone.
void BenchKeepLastMonth(TDtMdObj& d) {
  // The comparison is strict, so a visit at midnight of 01.12 stays. Visits are chosen by their
  // own date.
  const QString vm = QStringLiteral("SELECT VISMD_CD FROM VISITMED WHERE VIS_DT < '01.12.2024'");
  const QString vu = QStringLiteral("SELECT VISUSL_ID FROM VISITUSL WHERE VISMD_CD IN (%1)").arg(vm);
  // Cases go by their end: one begun in November and ended in December stays, while its November
  // visits are deleted.
  const QString ps = QStringLiteral("SELECT PRSSL_ID FROM PERSSLUCH WHERE PRSSL_DT_END < '01.12.2024'");
  // The order matters for the subqueries as well as for the references: they find the rows to
  // delete through VISITMED, VISITUSL and PERSSLUCH, so emptying a parent first would leave its
  // children unfound. The UPDATE handles December services that belong to a case ended earlier:
  // they are kept and only lose the link before the case goes.
  BenchCommit(d, {QStringLiteral("DELETE FROM PERSDISP WHERE VISDS_ID_BEG IN (SELECT VISDS_ID FROM VISITDS WHERE "
                                 "VISUSL_ID IN (%1))").arg(vu),
                  QStringLiteral("DELETE FROM VISITDS WHERE VISUSL_ID IN (%1)").arg(vu),
                  QStringLiteral("DELETE FROM PERSSLONC WHERE VISUSL_ID IN (%1)").arg(vu),
                  QStringLiteral("DELETE FROM VISUSLSPCOCCUR WHERE VISUSL_ID IN (%1)").arg(vu),
                  QStringLiteral("DELETE FROM VISITUSL WHERE VISMD_CD IN (%1)").arg(vm),
                  QStringLiteral("DELETE FROM VISITMED WHERE VIS_DT < '01.12.2024'"),
                  QStringLiteral("DELETE FROM PERSSLUCHSPCOCCUR WHERE PRSSL_ID IN (%1)").arg(ps),
                  QStringLiteral("DELETE FROM PERSSLUCHMDEXMTP WHERE PRSSL_ID IN (%1)").arg(ps),
                  QStringLiteral("DELETE FROM PERSSLUCHUSL WHERE PRSSL_ID IN (%1)").arg(ps),
                  QStringLiteral("UPDATE VISITUSL SET PRSSL_ID = NULL WHERE PRSSL_ID IN (%1)").arg(ps),
                  QStringLiteral("DELETE FROM PERSSLUCH WHERE PRSSL_DT_END < '01.12.2024'"),
                  QStringLiteral("DELETE FROM PERSCURS WHERE PRSCS_DT_END < '01.12.2024'"),
                  QStringLiteral("DELETE FROM EXTRANOTIF WHERE EXNTF_DT < '01.12.2024'")});
  // The counts are not used. Reading each table in full lets Firebird clear away the row versions
  // left by the deletes now, instead of during the first timed checks.
  for (const char* t : cBenchRecordTables) BenchNames(d, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t)));
  BenchComputeStatistics(d, cBenchRecordTables);
}

// The growth stage (see the head of the file).
int BenchCheckGrowth(int argc, char** argv, int rounds, int patients) {
  TBenchDatabase alone, grown;
  // Each side has a database of its own, both opened before the long fill starts, so a failure
  // ends the stage at once.
  if (!alone.Open(argc, argv) || !grown.Open(argc, argv)) return 1;
  TDtMdObj a(nullptr, &alone.Db), g(nullptr, &grown.Db);
  QElapsedTimer fill;
  fill.start();
  for (TDtMdObj* d : {&a, &g}) {
    FillBenchCheckYear(*d, patients);
    BenchKeepLastMonth(*d);
  }
  std::printf("fill: %d patients, December 2024 alone, twice, in %.1f s\n", patients, fill.nsecsElapsed() / 1e9);
  // Only the second database gets the history, and only after BenchKeepLastMonth: the copies are
  // made of the records present, which must be December alone. Both sides then have the same
  // December and differ only in what lies before it.
  BenchFillHistory(g, 12, cBenchRecordTables, cBenchRecordValues);
  SetBenchCheckSettings(a);
  TBenchDataCheck dmA(nullptr, &a), dmG(nullptr, &g);
  TCheckErrLst cat;
  TReportPrm prm{};
  prm.DtBeg = DateToPrm(QDate(2024, 12, 1));
  prm.DtEnd = DateToPrm(QDate(2024, 12, 31));
  prm.DoctIdSet.Set(QStringLiteral("-1"));
  // Every group on its own, one check after the other: the times by group, the lines in catalogue order.
  auto run = [&](TBenchDataCheck& dm, std::vector<double>& times, QStringList& lines) {
    // Expects an empty times and fills it with one entry per group in catalogue order, followed by
    // their sum. lines is not cleared between groups, so it ends up as the output of the whole
    // catalogue.
    dm.Checks = TDtMdDataCheckIB::BuiltChecks();
    dm.ParallelWorkers = 1;
    for (int i = 0; i < cat.Count(); ++i) {
      // Without this the groups already run would stay selected and each step would time them
      // again.
      cat.SetAllChecked(false);
      for (int j = 0; j < cat.Grp(i)->Count(); ++j) cat.Grp(i)->Det(j)->Checked = true;
      QElapsedTimer t;
      t.start();
      {
        TStatementTimes costliest;  // with CORVINA_BENCH_STMTS set: the group's costliest statements
        // A failed group is reported but not left out: its time still enters the medians, and
        // lines it did not write show up in the comparison.
        if (!dm.ExecChecks(&prm, &cat, lines)) std::printf("group %d failed: %s\n", cat.Grp(i)->Nmb, qPrintable(dm.LastErrMsg));
      }
      times.push_back(t.nsecsElapsed() / 1e6);
      if (qEnvironmentVariableIsSet("CORVINA_BENCH_STMTS"))
        std::printf("  group %d, %s: %.0f ms\n", cat.Grp(i)->Nmb, &dm == &dmA ? "alone" : "stored", times.back());
    }
    double sum = 0;
    for (double ms : times) sum += ms;
    // The sum lands at index cat.Count(), behind the groups. The round's printout reads it with
    // back(), the final summary with that index.
    times.push_back(sum);
  };
  // Only for the printout. The first 16 hex digits of the hash are enough to compare runs by eye;
  // whether the lines agree is decided on the lists themselves.
  auto digest = [](const QStringList& lines) {
    return QStringLiteral("%1 lines, hash %2").arg(lines.size()).arg(QString::fromLatin1(
        QCryptographicHash::hash(lines.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha1).toHex().left(16)));
  };
  std::vector<std::vector<double>> tAlone, tGrown;
  bool same = true;
  QString sig;
  // Both databases are measured within each round, so a machine that slows down during the stage
  // burdens both sides and not just one.
  for (int r = 0; r < rounds; ++r) {
    QStringList la, lg;
    tAlone.emplace_back();
    tGrown.emplace_back();
    run(dmA, tAlone.back(), la);
    run(dmG, tGrown.back(), lg);
    const QString da = digest(la), dg = digest(lg);
    // Compares content and order. If the same lines come in another order, same turns false,
    // although the two loops below, which look only at membership, then print nothing.
    if (la != lg) {
      same = false;
      // The first lines that only one of them has: what the history changed.
      const QSet<QString> sa(la.begin(), la.end()), sg(lg.begin(), lg.end());
      // The test for membership comes first in the condition, so shown counts differing lines only
      // and at most ten per side are printed.
      int shown = 0;
      for (const QString& l : la)
        if (!sg.contains(l) && shown++ < 10) std::printf("  alone only: %s\n", qPrintable(l));
      shown = 0;
      for (const QString& l : lg)
        if (!sa.contains(l) && shown++ < 10) std::printf("  stored only: %s\n", qPrintable(l));
    }
    // Keeps the digest of the month alone from the latest round; the last line of the summary
    // prints it even when the two sides differ.
    sig = da;
    std::printf("round %d: month alone %.0f ms (%s), twelve months stored %.0f ms (%s)\n", r + 1, tAlone.back().back(),
                qPrintable(da), tGrown.back().back(), qPrintable(dg));
  }
  std::printf("bench_datacheck: growth, every check over December 2024 (%d patients), medians of %d rounds\n",
              patients, rounds);
  for (int i = 0; i < cat.Count(); ++i) {
    const double x = BenchStageMedian(tGrown, i), y = BenchStageMedian(tAlone, i);
    std::printf("  group %2d  %8.0f ms stored / %8.0f ms alone: %5.2f x\n", cat.Grp(i)->Nmb, x, y, y > 0 ? x / y : 0.0);
  }
  // The index one past the groups is the sum that run appended. This is the median of the rounds'
  // totals, which need not equal the sum of the group medians above.
  const double x = BenchStageMedian(tGrown, cat.Count()), y = BenchStageMedian(tAlone, cat.Count());
  std::printf("  all checks, twelve months stored (median) %8.0f ms\n", x);
  std::printf("  all checks, the month alone (median)      %8.0f ms\n", y);
  std::printf("  ratio                                     %8.2f x (target: within 1.2 x)\n", y > 0 ? x / y : 0.0);
  std::printf("  lines %s, %s\n", qPrintable(sig), same ? "identical in both" : "DIFFERENT");
  // Differing lines make the exit code 1; a ratio above its target does not.
  return same ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before QApplication is constructed, as Qt chooses its platform plugin there. With it
  // the progress window needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // progress shows through a pipe
  QApplication app(argc, argv);  // the progress window of the run
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return 1;
  const int rounds = BenchRounds(argc, argv, 2, 5);
  // atoi gives 0 for text that is no number, and max raises that to 1, so "abc" or "-5" runs with
  // one patient.
  const int patients = argc > 3 ? std::max(1, std::atoi(argv[3])) : 100000;
  // Branches off before the fill, since the growth stage opens and fills two databases itself.
  if (qEnvironmentVariableIsSet("BENCH_GROWTH")) return BenchCheckGrowth(argc, argv, rounds, patients);
  TDtMdObj d(nullptr, &bench.Db);
  QElapsedTimer fill;
  fill.start();
  FillBenchCheckYear(d, patients);
  std::printf("fill: %d patients with a year of records in %.1f s\n", patients, fill.nsecsElapsed() / 1e9);
  TBenchDataCheck dm(nullptr, &d);
  dm.ParallelWorkers = 1;  // every stage but the whole run: one check after the other
  SetBenchCheckSettings(d);
  dm.Checks = {{8, 2, static_cast<TCheckPeriod>(&TBenchDataCheck::CheckDtBeg)},
               {8, 23, static_cast<TCheckPeriodDoct>(&TBenchDataCheck::CheckNoUsl)}};
  TCheckErrLst cat;
  // Grp takes an index from 0, so 7 is the eighth group. All its checks are selected, but the
  // table above has methods for 8.2 and 8.23 only.
  for (int j = 0; j < cat.Grp(7)->Count(); ++j) cat.Grp(7)->Det(j)->Checked = true;
  TReportPrm prm{};
  prm.DtBeg = DateToPrm(QDate(2024, 1, 1));
  prm.DtEnd = DateToPrm(QDate(2024, 12, 31));
  prm.DoctIdSet.Set(QStringLiteral("-1"));
  std::vector<double> run, bare;
  int hits = 0, rows = 0;
  // Each round runs the checks and then the floor, so both see much the same state of the cache
  // and the machine; the medians take out the slower first round.
  for (int r = 0; r < rounds; ++r) {
    QStringList lines;
    QElapsedTimer t;
    t.start();
    if (!dm.ExecChecks(&prm, &cat, lines)) std::printf("run failed: %s\n", qPrintable(dm.LastErrMsg));
    run.push_back(t.nsecsElapsed() / 1e6);
    // Lines, headers included, so the number is not the same as the rows of the floor. The
    // summary's hits are taken from rows.
    hits = int(lines.size());
    bare.push_back(BenchBare(dm, rows));
    std::printf("round %d: ExecChecks %.0f ms (%d lines), bare SELECTs %.0f ms (%d rows)\n", r + 1, run.back(), hits,
                bare.back(), rows);
  }
  const double a = Median(run), b = Median(bare);
  std::printf("bench_datacheck: group 8 (two stand-in checks) over %d patients, %d hits\n", patients, rows);
  std::printf("  ExecChecks (median)                %8.0f ms\n", a);
  std::printf("  bare main SELECTs (median)         %8.0f ms\n", b);
  std::printf("  ratio                              %8.2f x (target: within 1.2 x)\n", b > 0 ? a / b : 0.0);

  // The built checks, group by group, against their own main SELECTs.
  dm.Checks = TDtMdDataCheckIB::BuiltChecks();
  // Writes every flag, false as well as true, so nothing of an earlier selection is left. The
  // predicate gets the numbers of the group and the check, not their indices.
  auto select = [&cat](const std::function<bool(int, int)>& on) {
    for (int i = 0; i < cat.Count(); ++i)
      for (int j = 0; j < cat.Grp(i)->Count(); ++j)
        cat.Grp(i)->Det(j)->Checked = on(cat.Grp(i)->Nmb, cat.Grp(i)->Det(j)->Nmb);
  };
  {
    // The whole run against the longest group alone, and its lines against the groups' in catalogue order.
    std::vector<double> whole, longest, oneByOne;
    int longestGrp = 0, workers = 0;
    // Gives 0 when the variable is unset or is not a number.
    const int wholeWorkers = qEnvironmentVariableIntValue("BENCH_WORKERS");  // 0: as many as the cores
    bool same = true;
    qsizetype lineCount = 0;
    for (int r = 0; r < rounds; ++r) {
      // Collects the output of all groups of this round in catalogue order; it is what the whole
      // run's lines have to equal.
      QStringList groupsLines;
      double top = 0, sum = 0;
      for (int i = 0; i < cat.Count(); ++i) {
        const int g = cat.Grp(i)->Nmb;
        select([g](int gg, int) { return gg == g; });
        QElapsedTimer t;
        t.start();
        if (!dm.ExecChecks(&prm, &cat, groupsLines)) std::printf("group %d failed: %s\n", g, qPrintable(dm.LastErrMsg));
        const double ms = t.nsecsElapsed() / 1e6;
        sum += ms;
        // With groups of 100, 250 and 400 ms, top becomes 400 and sum 750; a whole run of 480 ms
        // then gives a ratio of 1.20. The group's number is kept from the last round only, while
        // the time printed with it is a median over all rounds.
        if (ms > top) {
          top = ms;
          longestGrp = g;
        }
      }
      select([](int, int) { return true; });
      dm.ParallelWorkers = wholeWorkers;
      QStringList lines;
      QElapsedTimer t;
      t.start();
      if (!dm.ExecChecks(&prm, &cat, lines)) std::printf("whole run failed: %s\n", qPrintable(dm.LastErrMsg));
      whole.push_back(t.nsecsElapsed() / 1e6);
      workers = dm.LastWorkers;
      // Back to one worker, or the groups of the next round and the stages after this block would
      // run in parallel and no longer compare with their floors.
      dm.ParallelWorkers = 1;
      longest.push_back(top);
      oneByOne.push_back(sum);
      // An exact comparison, order included: with several workers the lines must still come out in
      // catalogue order, whichever check ends first.
      same = same && lines == groupsLines;
      lineCount = lines.size();
      std::printf("round %d: whole run %.0f ms (%d workers, %lld lines), longest group %d alone %.0f ms\n", r + 1,
                  whole.back(), workers, (long long)lineCount, longestGrp, top);
    }
    const double a = Median(whole), b = Median(longest);
    std::printf("bench_datacheck: the whole run of all checks on %u cores\n", std::thread::hardware_concurrency());
    std::printf("  whole run (median)                 %8.0f ms (%d workers)\n", a, workers);
    std::printf("  longest group alone (median)       %8.0f ms (group %d)\n", b, longestGrp);
    std::printf("  ratio                              %8.2f x (target: within 1.25 x)\n", b > 0 ? a / b : 0.0);
    std::printf("  groups one after the other (median) %7.0f ms\n", Median(oneByOne));
    std::printf("  lines                              %8lld, %s the groups' run one after the other\n",
                (long long)lineCount, same ? "identical to" : "DIFFERENT from");
    if (qEnvironmentVariableIsSet("BENCH_WHOLE")) return same ? 0 : 1;
  }
  // Times the selected checks against a list of statements replayed bare. With setBased empty the
  // list is what the checks themselves send, recorded in one run beforehand; otherwise it is the
  // given statements. The title is used during the call only, so callers may pass the short-lived
  // pointer of qPrintable.
  auto measure = [&](const char* title, double target, const std::function<bool(int, int)>& on,
                     const QStringList& setBased) {
    select(on);
    TBenchSqlLog log;
    if (setBased.isEmpty()) {
      QStringList warm;
      // log is local to this call, so the pointer has to be taken back before it ends. Clearing it
      // right after the recording also keeps the timed runs from adding their statements to the
      // list again. The recording run itself is not timed.
      dm.SqlLog = &log;
      if (!dm.ExecChecks(&prm, &cat, warm)) std::printf("run failed: %s\n", qPrintable(dm.LastErrMsg));
      dm.SqlLog = nullptr;
    } else {
      // Works on a copy, as the statements are shared constants. Each occurrence of %1 and %2 is
      // replaced, however often a statement repeats the period, and other percent signs stay.
      for (const QString& sql : setBased)
        log.emplace_back(QString(sql).replace(QLatin1String("%1"), dm.DtBegSql()).replace(QLatin1String("%2"), dm.DtEndSql()),
                         std::function<void(TIBQuery*)>());
    }
    std::vector<double> runs, floors;
    int lines = 0, rows = 0;
    for (int r = 0; r < rounds; ++r) {
      QStringList l;
      QElapsedTimer t;
      t.start();
      if (!dm.ExecChecks(&prm, &cat, l)) std::printf("run failed: %s\n", qPrintable(dm.LastErrMsg));
      runs.push_back(t.nsecsElapsed() / 1e6);
      // Lines and rows are printed side by side for orientation; they need not agree, since
      // headers add lines and a check may read rows that are no hits.
      lines = int(l.size());
      floors.push_back(BenchReplay(dm, log, rows));
    }
    const double x = Median(runs), y = Median(floors);
    std::printf("  %-34s %8.0f ms vs %8.0f ms (%6d lines, %6d rows): %5.2f x (target: within %.1f x)\n", title, x, y,
                lines, rows, y > 0 ? x / y : 0.0, target);
  };
  std::printf("bench_datacheck: the groups against their main SELECTs (medians)\n");
  // BENCH_GROUPS ("5,8,9") limits the groups measured; all when unset.
  const QStringList only = qEnvironmentVariable("BENCH_GROUPS").split(QLatin1Char(','), Qt::SkipEmptyParts);
  // Compares the whole entry as text: "5,8,9" selects three groups, while an entry with a blank,
  // as in "5, 8", does not equal "8".
  auto wanted = [&only](int g) { return only.isEmpty() || only.contains(QString::number(g)); };
  for (int g : {1, 2, 3, 4, 6, 7})
    if (wanted(g))
    measure(qPrintable(QStringLiteral("group %1").arg(g)), 1.5, [g](int gg, int dd) {
      // 2.7 and 7.1 are left out because each has its own measurement against a set-based
      // statement below.
      return gg == g && !(gg == 2 && dd == 7) && !(gg == 7 && dd == 1);
    }, QStringList());
  for (int g : {5, 8, 9, 10, 11, 12, 13, 14, 15})
    if (wanted(g)) measure(qPrintable(QStringLiteral("group %1").arg(g)), 1.5, [g](int gg, int) { return gg == g; }, QStringList());
  // With BENCH_DETAIL set: each check of groups 8-14 on its own.
  if (qEnvironmentVariableIsSet("BENCH_DETAIL"))
    for (int i = 0; i < cat.Count(); ++i) {
      const int g = cat.Grp(i)->Nmb;
      // The loop runs over indices, but the limits and BENCH_GROUPS speak of group numbers, hence
      // the test on Nmb.
      if (g < 8 || g > 14 || !wanted(g)) continue;
      for (int j = 0; j < cat.Grp(i)->Count(); ++j) {
        const int d = cat.Grp(i)->Det(j)->Nmb;
        measure(qPrintable(QStringLiteral("check %1.%2").arg(g).arg(d)), 1.5,
                [g, d](int gg, int dd) { return gg == g && dd == d; }, QStringList());
      }
    }
  measure("2.7 vs the set-based statement", 3.0, [](int g, int d) { return g == 2 && d == 7; }, {cBench2_7Sql});
  measure("7.1 vs the set-based statement", 3.0, [](int g, int d) { return g == 7 && d == 1; }, {cBench7_1Sql});
  // Pairs a check's group and number with its statements. The lists are held by pointer, which
  // avoids copies and is valid because they are constants that live for the whole program.
  const std::pair<std::pair<int, int>, const QStringList*> perRow[] = {
      {{9, 4}, &cBench9_4Sql},    {{9, 5}, &cBench9_5Sql},    {{10, 4}, &cBench10_4Sql}, {{10, 13}, &cBench10_13Sql},
      {{14, 3}, &cBench14_3Sql},  {{15, 1}, &cBench15Sql[0]}, {{15, 2}, &cBench15Sql[1]}, {{15, 3}, &cBench15Sql[2]},
      {{8, 28}, &cBench8_28Sql},  {{12, 3}, &cBench12_3Sql},  {{12, 5}, &cBench12_5Sql},  {{12, 6}, &cBench12_6Sql},
      {{12, 7}, &cBench12_7Sql},  {{12, 12}, &cBench12_12Sql}, {{12, 14}, &cBench12_14Sql}, {{13, 2}, &cBench13_2Sql},
      {{13, 4}, &cBench13_4Sql}};
  // The lambda below copies the pair under a new name, c, because C++17 does not allow a
  // structured binding to be captured directly.
  for (const auto& [check, sqls] : perRow)
    if (wanted(check.first)) measure(qPrintable(QStringLiteral("%1.%2 vs the set-based statement").arg(check.first).arg(check.second)), 3.0,
            [c = check](int g, int d) { return g == c.first && d == c.second; }, *sqls);
  // Ratios are only printed; a missed target leaves the exit code at 0.
  return 0;
}
