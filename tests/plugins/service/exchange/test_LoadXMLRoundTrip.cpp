// The round trip with the registry library: the registry tests' month of
// visits, cases and courses calculated into an account, written by the
// registry XML writer as its pair in each of the formats 0, 4, 5 and 8 and
// loaded by the service library into a second fresh database with the same
// books and no patients.
#include "DMAddr.h"
#include "DMLoadXMLToFDB.h"
#include "DMOssidIB.h"
#include "DMOssidRslt.h"
#include "DbConnect.h"
#include "DMObj.h"
#include "DbFixture.h"
#include "ErrorCatcher.h"
#include "IBTransaction.h"
#include "MsgRecorder.h"
#include "RoundTripDb.h"
#include "RoundTripMonth.h"
#include "SqlRows.h"
#include "UnGlbVar.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {
// The patient of a row by name and birth date.
#define RX_PRS(col) "(SELECT UPPER(H.PRS_SURNAME) || ' ' || UPPER(H.PRS_NAME) || ' ' || P.PRS_DT_BITH FROM PERSON P JOIN PERSHIST H " \
                    "ON H.PRS_ID = P.PRS_CD WHERE P.PRS_CD = " col " ROWS 1)"
#define RX_ACC(col) " IN (SELECT " col " FROM REESTR WHERE OSSIDACC_ID = 500)"

struct TRxCompare {
  const char* What;
  const char* Sent;
  const char* Loaded;
};

// What the pair carries and the load writes, compared by natural keys.
// What the load does not carry, so not compared: social status,
// attachment and addresses; visit places, goals and rehabilitation; the
// disease character of diagnoses; course operations and picked days of the
// month (not compared; the routes' tests cover them); case services' UET
// (a case's visit service is written with UET 1 x 0); sub-services of a
// service (VISUSL_ID_PAR) and oncology records; dispensary states and
// referrals of visits (PRSDIR_ID); prices, account kinds and the
// registry's headers.
const std::vector<TRxCompare>& RxComparedAll() {
  static const std::vector<TRxCompare> c = {
      {"patients",
       "SELECT DISTINCT UPPER(H.PRS_SURNAME), UPPER(H.PRS_NAME), UPPER(H.PRS_PATRONYMIC), H.PRS_SEX, P.PRS_DT_BITH FROM PERSON P "
       "JOIN PERSHIST H ON H.PRS_ID = P.PRS_CD WHERE P.PRS_CD" RX_ACC("PRS_CD") " ORDER BY 1, 2, 3",
       "SELECT DISTINCT UPPER(H.PRS_SURNAME), UPPER(H.PRS_NAME), UPPER(H.PRS_PATRONYMIC), H.PRS_SEX, P.PRS_DT_BITH FROM PERSON P "
       "JOIN PERSHIST H ON H.PRS_ID = P.PRS_CD WHERE EXISTS (SELECT 1 FROM PERSINS I WHERE I.PRS_CD = P.PRS_CD) "
       "ORDER BY 1, 2, 3"},
      // A patient billed on another's policy has that person as representative.
      {"representatives",
       "SELECT DISTINCT " RX_PRS("R.PRS_CD") ", UPPER(H.PRS_SURNAME), UPPER(H.PRS_NAME), H.PRS_SEX, P.PRS_DT_BITH FROM REESTR R "
       "JOIN PERSON P ON P.PRS_CD = R.PRS_CD_PAR JOIN PERSHIST H ON H.PRS_ID = P.PRS_CD WHERE R.OSSIDACC_ID = 500 AND "
       "R.PRS_CD_PAR <> R.PRS_CD ORDER BY 1",
       "SELECT " RX_PRS("R.PRS_CD") ", UPPER(H.PRS_SURNAME), UPPER(H.PRS_NAME), H.PRS_SEX, P.PRS_DT_BITH FROM PERSPAR R JOIN "
       "PERSON P ON P.PRS_CD = R.PRS_CD_PAR JOIN PERSHIST H ON H.PRS_ID = P.PRS_CD WHERE R.FAMREL_ID = 1 ORDER BY 1"},
      {"policies",
       "SELECT DISTINCT " RX_PRS("R.PRS_CD") ", I.PRSINS_POLICY_NMB, C.INSC_CDE FROM REESTR R JOIN PERSINS I ON I.PRSINS_ID = "
       "R.PRSINS_ID JOIN INSCOMP C ON C.INSC_CD = I.INSC_CD WHERE R.OSSIDACC_ID = 500 ORDER BY 1, 2",
       "SELECT DISTINCT " RX_PRS("I.PRS_CD") ", I.PRSINS_POLICY_NMB, C.INSC_CDE FROM PERSINS I JOIN INSCOMP C ON C.INSC_CD = I.INSC_CD "
       "ORDER BY 1, 2"},
      {"cases",
       "SELECT " RX_PRS("S.PRS_CD") ", S.PRSSL_DT_BEG, S.PRSSL_DT_END, U.USL_CD_EXT FROM PERSSLUCH S LEFT JOIN USL U ON "
       "U.USL_CD = S.USL_CD WHERE S.PRSSL_ID" RX_ACC("PRSSL_ID") " ORDER BY 1, 2, 3",
       "SELECT " RX_PRS("S.PRS_CD") ", S.PRSSL_DT_BEG, S.PRSSL_DT_END, U.USL_CD_EXT FROM PERSSLUCH S LEFT JOIN USL U ON "
       "U.USL_CD = S.USL_CD ORDER BY 1, 2, 3"},
      {"courses",
       "SELECT " RX_PRS("C.PRS_CD") ", IIF(U.SELR_CD = 5, MAXVALUE(C.PRSCS_DT_BEG, DATE '2024-03-01'), C.PRSCS_DT_BEG), "
       "C.PRSCS_DT_END, U.USL_CD_EXT, C.PRSCS_HIST_NMB, C.RSLTOBR_ID, (SELECT LIST(REPLACE(E.DSUN_CD, '.', '')) FROM "
       "PERSCURSDIAGNSEND E WHERE E.PRSCS_ID = C.PRSCS_CD) FROM PERSCURS C LEFT JOIN USL U ON U.USL_CD = C.USL_ID WHERE "
       "C.PRSCS_CD" RX_ACC("PRSCS_CD") " ORDER BY 1, 2, 3",
       "SELECT " RX_PRS("C.PRS_CD") ", C.PRSCS_DT_BEG, C.PRSCS_DT_END, U.USL_CD_EXT, C.PRSCS_HIST_NMB, C.RSLTOBR_ID, (SELECT "
       "LIST(REPLACE(E.DSUN_CD, '.', '')) FROM PERSCURSDIAGNSEND E WHERE E.PRSCS_ID = C.PRSCS_CD) FROM PERSCURS C LEFT JOIN USL U "
       "ON U.USL_CD = C.USL_ID ORDER BY 1, 2, 3"},
      // A visit of the account's services, and one per service of its cases.
      {"visits",
       "SELECT DISTINCT " RX_PRS("V.PRS_CD") ", CAST(V.VIS_DT AS DATE) FROM VISITUSL VU JOIN VISITMED V ON V.VISMD_CD = "
       "VU.VISMD_CD WHERE VU.VISUSL_ID" RX_ACC("VISUSL_ID") " OR VU.PRSSL_ID" RX_ACC("PRSSL_ID") " ORDER BY 1, 2",
       "SELECT DISTINCT " RX_PRS("V.PRS_CD") ", CAST(V.VIS_DT AS DATE) FROM VISITMED V ORDER BY 1, 2"},
      {"visit services with UET",
       "SELECT " RX_PRS("V.PRS_CD") ", CAST(V.VIS_DT AS DATE), U.USL_CD_EXT, R.VISUSL_QTY, COALESCE(VU.VISUSL_UET_QTTY, 0), "
       "IIF(COALESCE(VU.VISUSL_UET_QTTY, 0) < 0.01, 1, VU.VISUSL_UET_CNT) FROM REESTR R JOIN VISITUSL VU ON VU.VISUSL_ID = "
       "R.VISUSL_ID JOIN VISITMED V ON V.VISMD_CD = VU.VISMD_CD LEFT JOIN USL U ON U.USL_CD = VU.USL_CD WHERE R.OSSIDACC_ID = 500 "
       "AND VU.PRSSL_ID IS NULL ORDER BY 1, 2, 3, 4",
       "SELECT " RX_PRS("V.PRS_CD") ", CAST(V.VIS_DT AS DATE), U.USL_CD_EXT, VU.VISUSL_QTY, VU.VISUSL_UET_QTTY, VU.VISUSL_UET_CNT "
       "FROM VISITUSL VU JOIN VISITMED V ON V.VISMD_CD = VU.VISMD_CD LEFT JOIN USL U ON U.USL_CD = VU.USL_CD WHERE VU.PRSSL_ID "
       "IS NULL ORDER BY 1, 2, 3, 4"},
      {"main diagnoses of visits",
       "SELECT " RX_PRS("V.PRS_CD") ", CAST(V.VIS_DT AS DATE), REPLACE(D.DSUN_CD, '.', '') FROM VISITDS D JOIN VISITUSL VU ON "
       "VU.VISUSL_ID = D.VISUSL_ID JOIN VISITMED V ON V.VISMD_CD = VU.VISMD_CD WHERE D.DSTP_CD = 1 AND VU.PRSSL_ID IS NULL AND "
       "VU.VISUSL_ID" RX_ACC("VISUSL_ID") " ORDER BY 1, 2, 3",
       "SELECT " RX_PRS("V.PRS_CD") ", CAST(V.VIS_DT AS DATE), REPLACE(D.DSUN_CD, '.', '') FROM VISITDS D JOIN VISITUSL VU ON "
       "VU.VISUSL_ID = D.VISUSL_ID JOIN VISITMED V ON V.VISMD_CD = VU.VISMD_CD WHERE D.DSTP_CD = 1 AND VU.PRSSL_ID IS NULL "
       "ORDER BY 1, 2, 3"},
      {"special cases",
       "SELECT " RX_PRS("S.PRS_CD") ", S.PRSSL_DT_BEG, O.SPCOCCUR_CD FROM PERSSLUCHSPCOCCUR X JOIN PERSSLUCH S ON S.PRSSL_ID = "
       "X.PRSSL_ID JOIN SPCOCCURENCE O ON O.SPCOCCUR_ID = X.SPCOCCUR_ID WHERE S.PRSSL_ID" RX_ACC("PRSSL_ID") " UNION ALL "
       "SELECT " RX_PRS("V.PRS_CD") ", CAST(V.VIS_DT AS DATE), O.SPCOCCUR_CD FROM VISUSLSPCOCCUR X JOIN VISITUSL VU ON "
       "VU.VISUSL_ID = X.VISUSL_ID JOIN VISITMED V ON V.VISMD_CD = VU.VISMD_CD JOIN SPCOCCURENCE O ON O.SPCOCCUR_ID = "
       "X.SPCOCCUR_ID WHERE VU.VISUSL_ID" RX_ACC("VISUSL_ID") " ORDER BY 1, 2, 3",
       "SELECT " RX_PRS("S.PRS_CD") ", S.PRSSL_DT_BEG, O.SPCOCCUR_CD FROM PERSSLUCHSPCOCCUR X JOIN PERSSLUCH S ON S.PRSSL_ID = "
       "X.PRSSL_ID JOIN SPCOCCURENCE O ON O.SPCOCCUR_ID = X.SPCOCCUR_ID UNION ALL "
       "SELECT " RX_PRS("V.PRS_CD") ", CAST(V.VIS_DT AS DATE), O.SPCOCCUR_CD FROM VISUSLSPCOCCUR X JOIN VISITUSL VU ON "
       "VU.VISUSL_ID = X.VISUSL_ID JOIN VISITMED V ON V.VISMD_CD = VU.VISMD_CD JOIN SPCOCCURENCE O ON O.SPCOCCUR_ID = "
       "X.SPCOCCUR_ID ORDER BY 1, 2, 3"},
  };
  return c;
}

// The visit services outside cases by code, with their quantity (as the
// registry row and as the loaded service hold it) or not.
#define RX_VISUSL(sent, qty)                                                                                                       \
  {"visit services" qty,                                                                                                       \
   "SELECT " RX_PRS("V.PRS_CD") ", CAST(V.VIS_DT AS DATE), U.USL_CD_EXT" sent " FROM REESTR R JOIN VISITUSL VU ON VU.VISUSL_ID = " \
   "R.VISUSL_ID JOIN VISITMED V ON V.VISMD_CD = VU.VISMD_CD LEFT JOIN USL U ON U.USL_CD = VU.USL_CD WHERE R.OSSIDACC_ID = 500 " \
   "AND VU.PRSSL_ID IS NULL ORDER BY 1, 2, 3",                                                                                 \
   "SELECT " RX_PRS("V.PRS_CD") ", CAST(V.VIS_DT AS DATE), U.USL_CD_EXT" qty " FROM VISITUSL VU JOIN VISITMED V ON V.VISMD_CD = " \
   "VU.VISMD_CD LEFT JOIN USL U ON U.USL_CD = VU.USL_CD WHERE VU.PRSSL_ID IS NULL ORDER BY 1, 2, 3"}

// What a format carries: 0 all of the above; 5 and 8 no UET of a service
// (its "yet" comment is format 0's); 4 (examinations) no kind of care,
// result or outcome, so no course or case, and no quantity of a service.
std::vector<TRxCompare> RxCompared(int fmt) {
  std::vector<TRxCompare> c = RxComparedAll();
  if (fmt == 0) return c;
  const std::set<std::string> dropped = fmt == 4 ? std::set<std::string>{"cases", "courses", "visit services with UET", "special cases"}
                                                 : std::set<std::string>{"visit services with UET"};
  std::erase_if(c, [&](const TRxCompare& x) { return dropped.count(x.What) > 0; });
  static const TRxCompare byCode = RX_VISUSL("", ""), withQty = RX_VISUSL(", R.VISUSL_QTY", ", VU.VISUSL_QTY");
  c.push_back(fmt == 4 ? byCode : withQty);
  return c;
}

const char* const cRxRtCounts =
    "SELECT (SELECT COUNT(*) FROM PERSON) || '/' || (SELECT COUNT(*) FROM PERSINS) || '/' || (SELECT COUNT(*) FROM PERSSLUCH) "
    "|| '/' || (SELECT COUNT(*) FROM PERSCURS) || '/' || (SELECT COUNT(*) FROM VISITMED) || '/' || (SELECT COUNT(*) FROM "
    "VISITUSL) || '/' || (SELECT COUNT(*) FROM VISITDS) || '/' || (SELECT COUNT(*) FROM PERSPAR) FROM RDB$DATABASE";

// The sending month: a patient without a policy of her own, and the UET
// services of the operation.
QStringList RxUetMonthSql() {
  // Patient 10 has no policy of her own: her visits are billed on her
  // representative's (patient 11), and the pair names him.
  return QStringList{"DELETE FROM PERSINS WHERE PRS_CD = 10", "UPDATE PERSHIST SET PRS_NAME = 'Дочь' WHERE PRS_ID = 10"} +
         RoundTripUetMonthSql();
}

class LoadXmlRoundTrip : public DbTest {
protected:
  void TearDown() override {
    GlbVarFree();
    DbTest::TearDown();
  }
  QTemporaryDir Dir;
};

TEST_F(LoadXmlRoundTrip, RegistryMonthLoadsBack) {
  ASSERT_TRUE(Dir.isValid());
  MsgRecorder boxes;
  ErrorCatcher errors;
  FillVisitMonth(*DtMdObj(), RoundTripSql() + RoundTripUetBooksSql() + RxUetMonthSql() + RoundTripAccountSql(0));
  TGlbVar* glbA = GlbVarGet(DtMdObj());
  glbA->LpuId = cRtLpu;
  glbA->LpuCd = QStringLiteral("000005");
  glbA->RgnCdMain = QStringLiteral("72");
  TDtMdOssidIB calc(nullptr, DtMdObj());
  QStringList calcErrors;
  ASSERT_TRUE(calc.CalcOssidHdItmLst(QStringLiteral("1"), true, calcErrors)) << calc.LastError().toStdString();
  ExecCommitted({"UPDATE REESTR SET OSSIDACC_ID = 500 WHERE OSSIDHDITM_ID = 1"});
  // Each format of the pair, written from the one account and loaded into a
  // second fresh database with the same books and no patients.
  for (const int fmt : {0, 4, 5, 8}) {
    SCOPED_TRACE(fmt);
    ExecCommitted({QStringLiteral("UPDATE OSSIDACCOUNT SET OSSIDACC_FMTOUT_ID = %1 WHERE OSSIDACC_ID = 500").arg(fmt)});
    const QString out = Dir.filePath(QString::number(fmt));
    ASSERT_TRUE(QDir().mkpath(out));
    TDtMdOssidRslt rslt(nullptr, DtMdObj());
    TDtMdAddr addr(nullptr, DtMdObj());
    rslt.SetDtMdAddr(&addr);
    ASSERT_TRUE(rslt.LoadOssidAccHead(QStringLiteral("500"), QStringLiteral("-1"))) << rslt.LastError().toStdString();
    ASSERT_TRUE(rslt.WriteXmlTfoms(out)) << rslt.LastError().toStdString();
    ASSERT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('\n').toStdString();
    ASSERT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join('\n').toStdString();

    TRoundTripDb target(QStringLiteral("roundtrip-xml.fdb"));
    ASSERT_TRUE(target.Copied);
    TIBDatabase& db = target.Db;
    TDtMdObj obj(nullptr, &db);
    FillVisitMonth(obj, VisitBooksSql(0) + RoundTripBooksSql(true) + CourseMonthSql(cRtLpu, 1, 0, 0, 1, true) +
                            RoundTripCourseBooksSql() + RoundTripUetBooksSql());
    // Format 4 names the department by LPU_1 alone (no PODR, no PROFIL): a
    // department with a branch code is found all the same.
    if (fmt == 4) ExecCommittedOn(&db, {"UPDATE PODR SET PODR_OTD_CD = '01' WHERE PODR_ID = 1"});
    TGlbVar glb(&obj);
    glb.LpuId = cRtLpu;
    glb.LpuCd = QStringLiteral("000005");
    glb.TppCdOms = 1;
    TGlbVar* prev = gGlbVar;
    gGlbVar = &glb;
    const auto restore = qScopeGuard([&] { gGlbVar = prev; });
    const auto load = [&](QStringList& lines) {
      TDtMdLoadXMLToFDB loader(nullptr, &obj);
      loader.SetMsgLst(&lines);
      loader.SetLFileName(QDir(out).filePath(QStringLiteral("LHM500.XML")));
      const bool ok = loader.LoadLFile() && loader.LoadHFile();
      if (!ok) lines.prepend(loader.LastErrMsg);
      loader.SetMsgLst(nullptr);
      return ok;
    };
    QStringList lines;
    ASSERT_TRUE(load(lines)) << lines.join('\n').toStdString();
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('\n').toStdString();
    EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join('\n').toStdString();
    for (const TRxCompare& c : RxCompared(fmt)) {
      SCOPED_TRACE(c.What);
      const QStringList sent = SqlRows(Db(), QString::fromUtf8(c.Sent));
      EXPECT_FALSE(sent.isEmpty());
      const QStringList loaded = SqlRows(&db, QString::fromUtf8(c.Loaded));
      EXPECT_TRUE(loaded == sent) << "loaded:\n" << loaded.join('\n').toStdString() << "\nsent:\n" << sent.join('\n').toStdString();
    }
    // Format 4 names no profile, result or outcome: none is written.
    if (fmt == 4) {
      EXPECT_EQ(SqlRows(&db, QStringLiteral("SELECT COUNT(*) || '/' || COUNT(PRFMD_ID) || '/' || COUNT(RSLTOBR_ID) || '/' || "
                                            "COUNT(ISHDZAB_ID) FROM VISITMED"))
                    .value(0)
                    .section(QLatin1Char('/'), 1),
                QStringLiteral("0/0/0"));
    }
    // A second load adds nothing.
    const QStringList before = SqlRows(&db, QString::fromUtf8(cRxRtCounts));
    QStringList again;
    EXPECT_TRUE(load(again)) << again.join('\n').toStdString();
    EXPECT_EQ(SqlRows(&db, QString::fromUtf8(cRxRtCounts)), before);
  }
}
}  // namespace
