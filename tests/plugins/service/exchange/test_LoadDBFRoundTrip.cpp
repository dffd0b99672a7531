// The round trip with the registry library: the registry tests' month of
// visits, cases and courses (format 4) calculated into an account, written by the
// registry's block DBF writers (layout B without block Z, layout A with it)
// and loaded by the service library into a second fresh database that has
// the same books and no patients.
#include "DMLoadDBFToFDB.h"
#include "DMLoadDBFToFDBExt.h"
#include "DMOssidIB.h"
#include "DMOssidRslt.h"
#include "DMAddr.h"
#include "DbConnect.h"
#include "DbFixture.h"
#include "IBTransaction.h"
#include "ErrorCatcher.h"
#include "LoadDbfFixture.h"
#include "MsgRecorder.h"
#include "SqlRows.h"
#include "UnGlbVar.h"
#include "../../registry/VisitMonth.h"
#include "RoundTripDb.h"
#include "RoundTripMonth.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// One comparison by natural keys: the rows the first database sent (only
// what the account holds) against the rows the second one loaded.
struct TRtCompare {
  const char* What;
  const char* Sent;
  const char* Loaded;
  const char* SentZ = nullptr;  // what block Z loads of it, when it differs
  bool LayoutBOnly = false;      // block Z does not load it
};

// The patient of a row by name and birth date.
#define RT_PRS(col) "(SELECT UPPER(H.PRS_SURNAME) || ' ' || UPPER(H.PRS_NAME) || ' ' || P.PRS_DT_BITH FROM PERSON P JOIN PERSHIST H " \
                    "ON H.PRS_ID = P.PRS_CD WHERE P.PRS_CD = " col " ROWS 1)"
#define RT_ACC(col) " IN (SELECT " col " FROM REESTR WHERE OSSIDACC_ID = 500)"
// The begin of a course as written: one of seller kind 5 is billed by the
// month, the registry writes the month's part as DATE_1 (and its start in
// PRSCSDTBEG, not read by the load).
#define RT_CSBEG "IIF(U.SELR_CD = 5, MAXVALUE(C.PRSCS_DT_BEG, DATE '2024-03-01'), C.PRSCS_DT_BEG)"
// A course's first operation (the main one, else the first entered): the
// block's S row carries its code with the course row's dates and quantity,
// a U row each other one with its own date and count.
#define RT_OPFIRST "NOT EXISTS (SELECT 1 FROM PERSCURSOPER O2 WHERE O2.PRSCS_ID = O.PRSCS_ID AND (COALESCE(O2.PRSCSOP_MAIN, 0) > " \
                   "COALESCE(O.PRSCSOP_MAIN, 0) OR (COALESCE(O2.PRSCSOP_MAIN, 0) = COALESCE(O.PRSCSOP_MAIN, 0) AND " \
                   "O2.PRSCSOP_ID < O.PRSCSOP_ID)))"
// The loaded first operation of a course: the S row's, written first.
#define RT_OPFIRST_LOADED "O.PRSCSOP_ID = (SELECT MIN(O2.PRSCSOP_ID) FROM PERSCURSOPER O2 WHERE O2.PRSCS_ID = O.PRSCS_ID)"

// What layout B in format 4 carries, compared: patients, policies, cases,
// courses (dates, service, history number, result, final diagnoses), course
// operations (code and date; the count of every one but the first), course
// days (a day hospital's: the dates of its operations), visits, visit
// services outside cases (service, operation, the registry row's quantity)
// and main diagnoses (the code without its point, as the load looks it up).
// Not carried, so not compared: referrals (no NPR_NUM, NAPR_NUM), oncology
// records (ONK_SL written 0), accompanying and complicating diagnoses
// (DS2/DS3 only in format 0), UET (loaded only for the listed UET codes),
// social status and attachment (no VZ, MO_PR), visit places (no MOP), cards,
// a course's first operation's own dates and count (the S row carries the
// course row's dates and quantity), the end dates, staff sets and main flags
// of course operations (a U row's DATE_OUT is its begin, IDDOKT the course's
// doctor), course days other than operation dates (KD, the count, is not
// read by the load), the registry's account kinds and headers. Layout A with
// block Z loads the same; it does not load course operations and days, nor
// I, D and N rows.
const std::vector<TRtCompare>& RoundTripCompared() {
  static const std::vector<TRtCompare> c = {
      {"patients",
       "SELECT DISTINCT UPPER(H.PRS_SURNAME), UPPER(H.PRS_NAME), UPPER(H.PRS_PATRONYMIC), H.PRS_SEX, P.PRS_DT_BITH FROM PERSON P "
       "JOIN PERSHIST H ON H.PRS_ID = P.PRS_CD WHERE P.PRS_CD" RT_ACC("PRS_CD") " ORDER BY 1, 2, 3",
       "SELECT DISTINCT UPPER(H.PRS_SURNAME), UPPER(H.PRS_NAME), UPPER(H.PRS_PATRONYMIC), H.PRS_SEX, P.PRS_DT_BITH FROM PERSON P "
       "JOIN PERSHIST H ON H.PRS_ID = P.PRS_CD ORDER BY 1, 2, 3"},
      {"policies",
       "SELECT " RT_PRS("I.PRS_CD") ", I.PRSINS_POLICY_NMB, C.INSC_CDE FROM PERSINS I JOIN INSCOMP C ON C.INSC_CD = I.INSC_CD "
       "WHERE I.PRSINS_ID" RT_ACC("PRSINS_ID") " ORDER BY 1, 2",
       "SELECT " RT_PRS("I.PRS_CD") ", I.PRSINS_POLICY_NMB, C.INSC_CDE FROM PERSINS I JOIN INSCOMP C ON C.INSC_CD = I.INSC_CD "
       "ORDER BY 1, 2"},
      {"cases",
       "SELECT " RT_PRS("S.PRS_CD") ", S.PRSSL_DT_BEG, S.PRSSL_DT_END, U.USL_CD_EXT FROM PERSSLUCH S LEFT JOIN USL U ON "
       "U.USL_CD = S.USL_CD WHERE S.PRSSL_ID" RT_ACC("PRSSL_ID") " ORDER BY 1, 2, 3",
       "SELECT " RT_PRS("S.PRS_CD") ", S.PRSSL_DT_BEG, S.PRSSL_DT_END, U.USL_CD_EXT FROM PERSSLUCH S LEFT JOIN USL U ON "
       "U.USL_CD = S.USL_CD ORDER BY 1, 2, 3"},
      {"courses",
       "SELECT " RT_PRS("C.PRS_CD") ", " RT_CSBEG ", C.PRSCS_DT_END, U.USL_CD_EXT, C.PRSCS_HIST_NMB, C.RSLTOBR_ID, (SELECT "
       "LIST(REPLACE(E.DSUN_CD, '.', '')) FROM PERSCURSDIAGNSEND E WHERE E.PRSCS_ID = C.PRSCS_CD) FROM PERSCURS C LEFT JOIN USL U "
       "ON U.USL_CD = C.USL_ID WHERE C.PRSCS_CD" RT_ACC("PRSCS_CD") " ORDER BY 1, 2, 3",
       "SELECT " RT_PRS("C.PRS_CD") ", C.PRSCS_DT_BEG, C.PRSCS_DT_END, U.USL_CD_EXT, C.PRSCS_HIST_NMB, C.RSLTOBR_ID, (SELECT "
       "LIST(REPLACE(E.DSUN_CD, '.', '')) FROM PERSCURSDIAGNSEND E WHERE E.PRSCS_ID = C.PRSCS_CD) FROM PERSCURS C LEFT JOIN USL U "
       "ON U.USL_CD = C.USL_ID ORDER BY 1, 2, 3"},
      // Operations whose code the sending database knows (the S row carries
      // the first one's code only when it has one).
      {"course operations",
       "SELECT " RT_PRS("C.PRS_CD") ", " RT_CSBEG ", P.OPER_CD, IIF(" RT_OPFIRST ", " RT_CSBEG ", O.PRSCSOP_DT_BEG), IIF(" RT_OPFIRST
       ", NULL, O.PRSCSOP_CNT) FROM PERSCURSOPER O JOIN PERSCURS C ON C.PRSCS_CD = O.PRSCS_ID JOIN OPERATION P ON P.OPER_ID = "
       "O.OPER_ID LEFT JOIN USL U ON U.USL_CD = C.USL_ID WHERE C.PRSCS_CD" RT_ACC("PRSCS_CD") " ORDER BY 1, 2, 3, 4, 5",
       "SELECT " RT_PRS("C.PRS_CD") ", C.PRSCS_DT_BEG, P.OPER_CD, O.PRSCSOP_DT_BEG, IIF(" RT_OPFIRST_LOADED ", NULL, "
       "O.PRSCSOP_CNT) FROM PERSCURSOPER O JOIN PERSCURS C ON C.PRSCS_CD = O.PRSCS_ID JOIN OPERATION P ON P.OPER_ID = O.OPER_ID "
       "ORDER BY 1, 2, 3, 4, 5",
       nullptr, true},
      // A day hospital's days (group 2) are the dates of its operations, each once.
      {"course days",
       "SELECT DISTINCT " RT_PRS("C.PRS_CD") ", " RT_CSBEG ", IIF(" RT_OPFIRST ", " RT_CSBEG ", O.PRSCSOP_DT_BEG) FROM PERSCURSOPER O "
       "JOIN PERSCURS C ON C.PRSCS_CD = O.PRSCS_ID JOIN OPERATION P ON P.OPER_ID = O.OPER_ID JOIN USL U ON U.USL_CD = C.USL_ID "
       "WHERE U.USLGRP_CD = 2 AND C.PRSCS_CD" RT_ACC("PRSCS_CD") " ORDER BY 1, 2, 3",
       "SELECT " RT_PRS("C.PRS_CD") ", C.PRSCS_DT_BEG, D.PRSCSDT_DT FROM PERSCURSDT D JOIN PERSCURS C ON C.PRSCS_CD = D.PRSCS_ID "
       "ORDER BY 1, 2, 3",
       nullptr, true},
      {"visit services",
       "SELECT " RT_PRS("V.PRS_CD") ", CAST(V.VIS_DT AS DATE), U.USL_CD_EXT, VU.OPER_ID, R.VISUSL_QTY FROM REESTR R JOIN VISITUSL "
       "VU ON VU.VISUSL_ID = R.VISUSL_ID JOIN VISITMED V ON V.VISMD_CD = VU.VISMD_CD LEFT JOIN USL U ON U.USL_CD = VU.USL_CD "
       "WHERE R.OSSIDACC_ID = 500 AND VU.PRSSL_ID IS NULL ORDER BY 1, 2, 3, 4, 5",
       "SELECT " RT_PRS("V.PRS_CD") ", CAST(V.VIS_DT AS DATE), U.USL_CD_EXT, VU.OPER_ID, VU.VISUSL_QTY FROM VISITUSL VU JOIN "
       "VISITMED V ON V.VISMD_CD = VU.VISMD_CD LEFT JOIN USL U ON U.USL_CD = VU.USL_CD WHERE VU.PRSSL_ID IS NULL "
       "ORDER BY 1, 2, 3, 4, 5",
       // Block Z reads KOL_USL as an integer: 1.5 comes back as 2.
       "SELECT " RT_PRS("V.PRS_CD") ", CAST(V.VIS_DT AS DATE), U.USL_CD_EXT, VU.OPER_ID, CAST(R.VISUSL_QTY AS INTEGER) FROM "
       "REESTR R JOIN VISITUSL VU ON VU.VISUSL_ID = R.VISUSL_ID JOIN VISITMED V ON V.VISMD_CD = VU.VISMD_CD LEFT JOIN USL U ON "
       "U.USL_CD = VU.USL_CD WHERE R.OSSIDACC_ID = 500 AND VU.PRSSL_ID IS NULL ORDER BY 1, 2, 3, 4, 5"},
      {"main diagnoses",
       "SELECT " RT_PRS("V.PRS_CD") ", CAST(V.VIS_DT AS DATE), REPLACE(D.DSUN_CD, '.', '') FROM VISITDS D JOIN VISITUSL VU ON "
       "VU.VISUSL_ID = D.VISUSL_ID JOIN VISITMED V ON V.VISMD_CD = VU.VISMD_CD WHERE D.DSTP_CD = 1 AND VU.PRSSL_ID IS NULL AND "
       "VU.VISUSL_ID" RT_ACC("VISUSL_ID") " ORDER BY 1, 2, 3",
       "SELECT " RT_PRS("V.PRS_CD") ", CAST(V.VIS_DT AS DATE), REPLACE(D.DSUN_CD, '.', '') FROM VISITDS D JOIN VISITUSL VU ON "
       "VU.VISUSL_ID = D.VISUSL_ID JOIN VISITMED V ON V.VISMD_CD = VU.VISMD_CD WHERE D.DSTP_CD = 1 AND VU.PRSSL_ID IS NULL "
       "ORDER BY 1, 2, 3"},
  };
  return c;
}

const char* const cRtCounts =
    "SELECT (SELECT COUNT(*) FROM PERSON) || '/' || (SELECT COUNT(*) FROM PERSINS) || '/' || (SELECT COUNT(*) FROM PERSSLUCH) "
    "|| '/' || (SELECT COUNT(*) FROM PERSCURS) || '/' || (SELECT COUNT(*) FROM PERSCURSOPER) || '/' || (SELECT COUNT(*) FROM PERSCURSDT) "
    "|| '/' || (SELECT COUNT(*) FROM VISITMED) || '/' || (SELECT COUNT(*) FROM VISITUSL) || '/' || (SELECT COUNT(*) FROM VISITDS) "
    "FROM RDB$DATABASE";

class LoadDbfRoundTrip : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    ASSERT_TRUE(Dir.isValid());
  }
  void TearDown() override {
    GlbVarFree();
    DbTest::TearDown();
  }
  void LoadAndCompare(const QString& file, bool blockZ);
  QTemporaryDir Dir;
};

// Loads the file of one layout into a fresh database with the same books
// (departments by the code that layout writes into LPU_1) and compares.
void LoadDbfRoundTrip::LoadAndCompare(const QString& file, bool blockZ) {
  MsgRecorder boxes;
  ErrorCatcher errors;
  TRoundTripDb target(QStringLiteral("roundtrip-b.fdb"));
  ASSERT_TRUE(target.Copied);
  TIBDatabase& db = target.Db;
  TDtMdObj obj(nullptr, &db);
  FillVisitMonth(obj, VisitBooksSql(0) + RoundTripBooksSql(blockZ) + CourseMonthSql(cRtLpu, 1, 0, 0, 1, true) + RoundTripCourseBooksSql());
  TGlbVar glb(&obj);
  glb.LpuId = cRtLpu;
  glb.TppCdOms = 1;
  TGlbVar* prev = gGlbVar;
  gGlbVar = &glb;
  const auto restore = qScopeGuard([&] { gGlbVar = prev; });
  // One load of the file: true when it loaded.
  const auto load = [&](QStringList& lines) {
    TDtMdFileDBF dbf;
    if (blockZ) {
      TDtMdLoadDBFToFDBExt loader(nullptr, &obj);
      TClientDataSet rows;
      EXPECT_TRUE(dbf.LoadDBFToDataSet(file, &rows)) << dbf.LastError().toStdString();
      return loader.LoadDataSet(&rows, false, lines, false, false);
    }
    TDtMdLoadDBFToFDB loader(nullptr, &obj);
    EXPECT_TRUE(dbf.LoadDBFToDataSet(file, loader.cdsDBF)) << dbf.LastError().toStdString();
    return loader.LoadDataSet(loader.cdsDBF, false, lines, true, false, false);
  };
  QStringList lines;
  EXPECT_TRUE(load(lines)) << lines.join('\n').toStdString();
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('\n').toStdString();
  EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join('\n').toStdString();
  for (const TRtCompare& c : RoundTripCompared()) {
    if (blockZ && c.LayoutBOnly) continue;
    SCOPED_TRACE(c.What);
    const QStringList sent = SqlRows(Db(), QString::fromUtf8(blockZ && c.SentZ ? c.SentZ : c.Sent));
    EXPECT_FALSE(sent.isEmpty());
    const QStringList loaded = SqlRows(&db, QString::fromUtf8(c.Loaded));
    EXPECT_EQ(loaded, sent) << "loaded:\n" << loaded.join('\n').toStdString() << "\nsent:\n" << sent.join('\n').toStdString();
  }
  // A second load adds nothing.
  const QStringList before = SqlRows(&db, QString::fromUtf8(cRtCounts));
  QStringList again;
  EXPECT_TRUE(load(again)) << again.join('\n').toStdString();
  EXPECT_EQ(SqlRows(&db, QString::fromUtf8(cRtCounts)), before);
}

// The month is calculated once; the account is written by both writers
// (format 4) and each file loaded into a database of its own.
TEST_F(LoadDbfRoundTrip, RegistryMonthLoadsBackInBothLayouts) {
  MsgRecorder boxes;
  ErrorCatcher errors;
  FillVisitMonth(*DtMdObj(), RoundTripSql() + RoundTripCourseOperSql() + RoundTripAccountSql(4));
  TGlbVar* glbA = GlbVarGet(DtMdObj());
  glbA->LpuId = cRtLpu;
  glbA->LpuCd = QStringLiteral("000005");
  glbA->RgnCdMain = QStringLiteral("72");
  TDtMdOssidIB calc(nullptr, DtMdObj());
  QStringList calcErrors;
  ASSERT_TRUE(calc.CalcOssidHdItmLst(QStringLiteral("1"), true, calcErrors)) << calc.LastError().toStdString();
  ExecCommitted({"UPDATE REESTR SET OSSIDACC_ID = 500 WHERE OSSIDHDITM_ID = 1"});
  TDtMdOssidRslt rslt(nullptr, DtMdObj());
  TDtMdAddr addr(nullptr, DtMdObj());
  rslt.SetDtMdAddr(&addr);
  const QString dirB = Dir.filePath(QStringLiteral("B")), dirA = Dir.filePath(QStringLiteral("A"));
  ASSERT_TRUE(QDir().mkpath(dirB) && QDir().mkpath(dirA));
  ASSERT_TRUE(rslt.LoadOssidAccHead(QStringLiteral("500"), QStringLiteral("-1"))) << rslt.LastError().toStdString();
  ASSERT_TRUE(rslt.WriteDbfMiac(dirB)) << rslt.LastError().toStdString();
  ASSERT_TRUE(rslt.LoadOssidAccHead(QStringLiteral("500"), QStringLiteral("-1"))) << rslt.LastError().toStdString();
  ASSERT_TRUE(rslt.WriteDbfTfoms(dirA)) << rslt.LastError().toStdString();
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('\n').toStdString();
  EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join('\n').toStdString();
  {
    SCOPED_TRACE("layout B");
    LoadAndCompare(QDir(dirB).filePath(QStringLiteral("HM500.DBF")), false);
  }
  {
    SCOPED_TRACE("layout A with block Z");
    LoadAndCompare(QDir(dirA).filePath(QStringLiteral("HM500.DBF")), true);
  }
}
}  // namespace
