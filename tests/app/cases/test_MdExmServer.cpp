// The examination results of case 50 saved while the visit editor of another
// workstation writes into the case's visit service 81.
#include "MdExmFixture.h"

#include "ClientDataSet.h"
#include "DMObj.h"
#include "DMPersSluchEdt.h"
#include "DbFixture.h"
#include "IBQuery.h"
#include "MsgRecorder.h"
#include "ServerPair.h"

namespace {

class MdExmServerTest : public MdExmTest {
protected:
  void SetUp() override {
    MdExmTest::SetUp();
    ExecCommitted({"INSERT INTO DSCHAR (DSCH_CD, DSCH_NAME, DSCH_DT_BEG) VALUES (1, 'Острое', '01.01.2000')",
                   "INSERT INTO DSCHAR (DSCH_CD, DSCH_NAME, DSCH_DT_BEG) VALUES (3, 'Впервые', '01.01.2000')"});
    ASSERT_TRUE(Pair.Start(Db(), DbPath()));
  }
  void TearDown() override {
    Dm.reset();
    Pair.Stop();
    MdExmTest::TearDown();
  }
  QString Service81() const {
    return ValueCommitted("SELECT VisUsl.VISUSL_IN_OSSID || '|' || (SELECT LIST(DSUN_CD || ':' || COALESCE(DSCH_CD, 0), ',') "
                          "FROM (SELECT DSUN_CD, DSCH_CD FROM VISITDS WHERE VISUSL_ID = 81 ORDER BY DSUN_CD)) FROM VISITUSL "
                          "VisUsl WHERE VisUsl.VISUSL_ID = 81")
        .toString();
  }
  TServerPair Pair;
};

}  // namespace

// B's visit editor adds a diagnosis and clears the registry flag of service 81 after A loaded the
// results; A dates row A02 and saves: service 81, a row A left as loaded, keeps B's writes. When
// both change the character of Z01.0, A's save is refused. A moving row A01 to another day
// moves its visit 80 and keeps the form of care B set on it; when B moved the visit
// meanwhile, A's save is refused.
TEST_F(MdExmServerTest, ResultsSaveKeepsWhatTheVisitEditorWrote) {
  ASSERT_TRUE(Load());
  ExecCommittedOn(Pair.B(), {"INSERT INTO VISITDS (VISUSL_ID, DSUN_CD, DSTP_CD) VALUES (81, 'R01.0', 2)",
                             "UPDATE VISITUSL SET VISUSL_IN_OSSID = 0 WHERE VISUSL_ID = 81"});
  SetRow("A02", QDate(2024, 3, 10), 8);
  AddDs("Z00.0");
  ASSERT_TRUE(Save()) << Boxes->Texts().join("|").toStdString();
  EXPECT_EQ(Service81(), "0|R01.0:0,Z01.0:2");

  ASSERT_TRUE(Load());
  ExecCommittedOn(Pair.B(), {"UPDATE VISITDS SET DSCH_CD = 1 WHERE VISDS_ID = 1"});
  TClientDataSet* g = Dm->clDSPrsSlMdExm;
  ASSERT_TRUE(g->Locate("USL_CD_JOIN", QStringLiteral("A01")));
  TClientDataSet* d = Dm->clDSPrsSlMdExmDS;
  ASSERT_TRUE(d->Locate("DSUN_CD", QStringLiteral("Z01.0")));
  d->Edit();
  d->FieldByName("DSCH_CD")->SetValue(3);
  d->Post();
  ExpectBoxes = true;
  EXPECT_FALSE(Save());
  EXPECT_EQ(Service81(), "0|R01.0:0,Z01.0:1");
  EXPECT_TRUE(Boxes->Texts().join("|").contains(cRowChangedByAnother)) << Boxes->Texts().join("|").toStdString();

  const auto visit80 = [this] {
    return ValueCommitted("SELECT CAST(VIS_DT AS DATE) || '|' || COALESCE(MDHLPFRM_ID, 0) || '|' || COALESCE(PODR_ID, 0) FROM "
                          "VISITMED WHERE VISMD_CD = 80")
        .toString();
  };
  ASSERT_TRUE(Load());
  ExecCommittedOn(Pair.B(), {"UPDATE VISITMED SET MDHLPFRM_ID = 3 WHERE VISMD_CD = 80"});
  SetRow("A01", QDate(2024, 3, 12), 7);
  Boxes->Clear();
  ASSERT_TRUE(Save()) << Boxes->Texts().join("|").toStdString();
  EXPECT_EQ(visit80(), "2024-03-12|3|4");

  ASSERT_TRUE(Load());
  ExecCommittedOn(Pair.B(), {"UPDATE VISITMED SET VIS_DT = '11.03.2024' WHERE VISMD_CD = 80"});
  SetRow("A01", QDate(2024, 3, 13), 7);
  EXPECT_FALSE(Save());
  EXPECT_EQ(visit80(), "2024-03-11|3|4");
  EXPECT_TRUE(Boxes->Texts().join("|").contains(cRowChangedByAnother)) << Boxes->Texts().join("|").toStdString();

  // B's visit editor puts service 81 under annex 20; A sets its registry flag: the annex stays.
  ASSERT_TRUE(Load());
  ExecCommittedOn(Pair.B(), {"UPDATE VISITUSL SET CNTRCTANNX_ID = 20 WHERE VISUSL_ID = 81"});
  g = Dm->clDSPrsSlMdExm;
  ASSERT_TRUE(g->Locate("USL_CD_JOIN", QStringLiteral("A01")));
  g->Edit();
  g->FieldByName("USL_IN_OSSID")->SetValue(1);
  g->Post();
  Boxes->Clear();
  ASSERT_TRUE(Save()) << Boxes->Texts().join("|").toStdString();
  EXPECT_EQ(ValueCommitted("SELECT VISUSL_IN_OSSID || '|' || COALESCE(CNTRCTANNX_ID, 0) FROM VISITUSL WHERE VISUSL_ID = 81")
                .toString(),
            "1|20");
}

// Row A01 moved to 10.03.2024 by staff set 8, whose visit 85 already holds service 86 of A01:
// 86 takes the row, its case and annex; the registry flag and the character of Z01.0 that B set
// on 86 after A loaded stay, A's row bringing them only as read.
TEST_F(MdExmServerTest, AServiceTakingARowKeepsAnothersFlagAndCharacter) {
  ExecCommitted({"INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID, LPU_ID) VALUES (85, 1, '10.03.2024', 8, 2)",
                 "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, VISUSL_IN_OSSID, USL_IN_OTHER_LPU) VALUES (86, 85, 900, 1, 0)",
                 "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD, DSCH_CD) VALUES (2, 86, 'Z01.0', 1, 2)"});
  ASSERT_TRUE(Load());
  ExecCommittedOn(Pair.B(), {"UPDATE VISITUSL SET VISUSL_IN_OSSID = 0 WHERE VISUSL_ID = 86",
                             "UPDATE VISITDS SET DSCH_CD = 1 WHERE VISDS_ID = 2"});
  SetRow("A01", QDate(2024, 3, 10), 8);
  ASSERT_TRUE(Save()) << Boxes->Texts().join("|").toStdString();
  EXPECT_EQ(ValueCommitted("SELECT VisUsl.VISUSL_IN_OSSID || '|' || COALESCE(VisUsl.PRSSL_ID, 0) || '|' || (SELECT LIST(DSUN_CD "
                           "|| ':' || DSTP_CD || ':' || DSCH_CD) FROM VISITDS WHERE VISUSL_ID = 86) FROM VISITUSL VisUsl WHERE "
                           "VisUsl.VISUSL_ID = 86")
                .toString(),
            "0|50|Z01.0:1:1");
}
