// Distributing registry rows among accounts, the account sums and counts.
#include "AppProcAcc.h"

#include "AppProc2Test.h"
#include "DMObj.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "StrList.h"
#include "VarUtils.h"
#include "DTools2Qry.h"

#include <algorithm>

namespace {

// Keeps one query, Q, on the same write transaction as IBSQLWrite. Changes made by the functions
// under test are therefore visible to Rows before anything is committed.
class AccTest : public AppProc2Test {
protected:
  void SetUp() override {
    AppProc2Test::SetUp();
    // Rows are named by VISMD_CD. The group: payment type 1, insurer 7,
    // region 72, service group 1 without programme type, registry type 1,
    // account type 1, no contract, no oncology record.
    ExecCommitted({
        "INSERT INTO USL (USL_CD, USLGRP_CD, USLTP_ID) VALUES (1, 1, 1)",
        "INSERT INTO USL (USL_CD, USLGRP_CD, USLTP_ID, PRGTP_ID) VALUES (2, 1, 1, 5)",
        "INSERT INTO OSSIDACCOUNT (OSSIDACC_ID, OSSIDHDITM_ID) VALUES (50, 1)",
        "INSERT INTO OSSIDACCOUNT (OSSIDACC_ID, OSSIDHDITM_ID) VALUES (51, 1)",
        "INSERT INTO OSSIDACCOUNT (OSSIDACC_ID, OSSIDHDITM_ID) VALUES (99, 1)",
        Row(1, "100", "10", 1, "1", "7", "'72'", 1, "NULL", "NULL", 10),
        Row(2, "100", "11", 1, "2", "7", "'72'", 1, "NULL", "NULL", 20),   // same course, other payment
        Row(3, "NULL", "20", 1, "1", "7", "'72'", 1, "NULL", "NULL", 30),
        Row(4, "NULL", "20", 0, "2", "7", "'72'", 1, "NULL", "NULL", 40),  // same case, not closed
        Row(5, "NULL", "NULL", 1, "1", "7", "'72'", 1, "NULL", "NULL", 50),
        Row(6, "NULL", "40", 0, "1", "7", "'72'", 1, "NULL", "NULL", 60),  // case not closed
        Row(7, "NULL", "NULL", 1, "1", "NULL", "'72'", 1, "NULL", "NULL", 70),  // no insurer
        Row(8, "NULL", "NULL", 1, "1", "7", "'72'", 2, "NULL", "NULL", 80),     // programme type 5
        Row(9, "NULL", "NULL", 1, "1", "7", "'72'", 1, "99", "NULL", 90),       // attached elsewhere
        Row(10, "NULL", "NULL", 1, "1", "7", "'72'", 1, "NULL", "3", 100),      // oncology
        Row(11, "NULL", "NULL", 1, "1", "7", "'45'", 1, "NULL", "NULL", 110),   // other region
    });
    // Started after the seed rows are committed, so the transaction sees them.
    DtMdObj()->IBTrWrite()->StartTransaction();
    Q.SetDatabase(Db());
    Q.SetTransaction(DtMdObj()->IBTrWrite());
  }
  // Q is closed before its transaction ends. The check is needed because BadInputAndSums commits
  // the transaction itself, and a rollback is due only if one is still open.
  void TearDown() override {
    Q.Close();
    if (DtMdObj()->IBTrWrite()->InTransaction()) DtMdObj()->IBTrWrite()->Rollback();
    AppProc2Test::TearDown();
  }
  // The text parameters go into the SQL as they are, so a caller passes NULL bare and a region
  // with its own quotes. Each arg call fills the lowest placeholders left, so the calls must
  // follow the order of the VALUES list. PRS_CD is vismd % 4, which gives rows 1, 5 and 9 the same
  // patient 1.
  static QString Row(int vismd, const char* course, const char* cs, int closed, const char* tpp, const char* insc,
                     const char* rgn, int usl, const char* acc, const char* onc, int sm) {
    return QStringLiteral("INSERT INTO REESTR (VISMD_CD, OSSIDHDITM_ID, PRS_CD, PRSCS_CD, PRSSL_ID, PRSSL_CLOSED, TPP_CD, "
                          "INSC_CD, RGN_CD, USL_ID_OSSID, OSSIDTP_CD, OSSIDACCTP_ID, OSSIDACC_ID, PRSSLONC_ID, USL_SM) "
                          "VALUES (%1, 1, %2, %3, %4, %5, %6, %7, %8, %9, 1, 1, %10, %11, %12)")
        .arg(vismd)
        .arg(vismd % 4)
        .arg(course, cs)
        .arg(closed)
        .arg(tpp, insc, rgn)
        .arg(usl)
        .arg(acc, onc)
        .arg(sm);
  }
  // The rows attached to the account, by VISMD_CD.
  QList<int> Rows(const QString& accCond) {
    // Q is also handed to SetOssidRowsAcc, so it is closed before the new SQL is set and again
    // after reading.
    Q.Close();
    Q.SetSQL("SELECT VISMD_CD FROM REESTR WHERE OSSIDACC_ID " + accCond + " ORDER BY VISMD_CD");
    Q.Open();
    QList<int> out;
    for (; !Q.Eof(); Q.Next()) out << Q.Field(0)->AsInteger();
    Q.Close();
    return out;
  }
  // Fixes registry item 1, any service type ("-1"), no contract, and 1 for registry type, service
  // group, account type and payment type. A test varies only the account, insurer, region,
  // oncology flag and programme type. An error text fails the test even when the call returns
  // true.
  bool Move(const QVariant& acc, const QVariant& insc, const QVariant& rgn, quint16 onc = 0,
            const QVariant& prgTp = VarNull()) {
    QString err;
    const bool ok = SetOssidRowsAcc(&Q, DtMdObj()->IBSQLWrite(), 1, err, onc, "-1", VarNull(), 1, prgTp, 1, rgn, insc,
                                    acc, 1, 1);
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    return ok;
  }
  TIBQuery Q;
};

TEST_F(AccTest, MovesWholeCoursesAndCases) {
  // Rows 1, 3 and 5 match the group themselves. Row 2 follows row 1 through course 100 despite its
  // other payment type, and row 4 follows row 3 through case 20 although it is not closed.
  ASSERT_TRUE(Move(50, 7, "72"));
  EXPECT_EQ(Rows("= 50"), QList<int>({1, 2, 3, 4, 5}));
  EXPECT_EQ(Rows("= 99"), QList<int>({9}));  // already attached: stays
  // Any insurer and region: rows 7 and 11 join, the others stay where they are.
  ASSERT_TRUE(Move(51, -1, "-1"));
  EXPECT_EQ(Rows("= 51"), QList<int>({7, 11}));
  // Null insurer takes only rows without one; Null programme type never means any.
  ASSERT_TRUE(Move(50, 7, "72", 0, 5));
  EXPECT_EQ(Rows("= 50"), QList<int>({1, 2, 3, 4, 5, 8}));
  ASSERT_TRUE(Move(50, 7, "72", 1));
  EXPECT_EQ(Rows("= 50"), QList<int>({1, 2, 3, 4, 5, 8, 10}));
  EXPECT_EQ(Rows("IS NULL"), QList<int>({6}));  // a case that is not closed
}

TEST_F(AccTest, DetachesAllAttachedRows) {
  ASSERT_TRUE(Move(50, VarNull(), "72"));
  EXPECT_EQ(Rows("= 50"), QList<int>({7}));
  // A Null account detaches instead of attaching. Row 9, seeded on account 99, is released along
  // with row 7.
  ASSERT_TRUE(Move(VarNull(), -1, "-1"));  // whatever the account
  EXPECT_EQ(Rows("IS NOT NULL"), QList<int>({}));
}

TEST_F(AccTest, BadInputAndSums) {
  QString err;
  // The service type list must consist of numbers, so this text is refused with a message instead
  // of reaching the query.
  EXPECT_FALSE(SetOssidRowsAcc(&Q, DtMdObj()->IBSQLWrite(), 1, err, 0, "1) OR (1=1", VarNull(), 1, VarNull(), 1, "72", 7,
                               50, 1, 1));
  EXPECT_FALSE(err.isEmpty());
  EXPECT_TRUE(SetOssidRowsAcc(&Q, DtMdObj()->IBSQLWrite(), 1, err, 0, "-1", VarNull(), 1, VarNull(), 1, "72') OR ('1'='1",
                               7, 50, 1, 1));
  // err still held the message of the refused call, so finding it empty also shows that a
  // successful call resets it.
  EXPECT_TRUE(err.isEmpty());  // a region code is a literal: nothing matches
  EXPECT_EQ(Rows("= 50"), QList<int>({}));

  ASSERT_TRUE(Move(50, 7, "72"));
  ASSERT_TRUE(UpdOssidAccSm(DtMdObj()->IBSQLWrite(), 1, err)) << err.toStdString();
  Q.Close();
  Q.SetSQL("SELECT OSSIDACC_ID, OSSIDACC_SM FROM OSSIDACCOUNT ORDER BY OSSIDACC_ID");
  Q.Open();
  QStringList sums;
  for (; !Q.Eof(); Q.Next()) sums << Q.Field(0)->AsString() + "=" + (Q.Field(1)->IsNull() ? "NULL" : Q.Field(1)->AsString());
  Q.Close();
  // Account 50 holds rows 1 to 5: 10 + 20 + 30 + 40 + 50 = 150. Account 99 has row 9 with 90.
  // Account 51 has no rows and its sum is NULL, not 0.
  EXPECT_EQ(sums, QStringList({"50=150", "51=NULL", "99=90"}));

  // Once committed, the attached rows are visible to whichever transaction Obj reads in. TearDown
  // then finds nothing to roll back.
  DtMdObj()->IBTrWrite()->Commit();
  int count = -1;
  ASSERT_TRUE(Obj->GetOssidAccPrsCnt("50, 99", count));
  // Row 4 is attached but not closed; counting it would add patient 0 and give 4.
  EXPECT_EQ(count, 3);  // closed rows 1, 2, 3, 5 and 9: patients 1, 2, 3
  EXPECT_FALSE(Obj->GetOssidAccPrsCnt("50; DELETE", count));
}

// The groups of a recalculation attached all at once give every row the
// account the groups give one after another: generated rows whose courses
// and cases cross the groups (among them rows without a service, with a
// service not in the book and without an account kind), the groups in
// several orders.
TEST_F(AccTest, GroupListAttachesAsGroupByGroup) {
  TIBSQL* sql = DtMdObj()->IBSQLWrite();
  QString err;
  // Gives service group 2 with service type 2 a member. Service 4, which the generator also picks,
  // stays out of the table on purpose.
  ASSERT_TRUE(SqlExec(sql, "INSERT INTO USL (USL_CD, USLGRP_CD, USLTP_ID) VALUES (3, 2, 2)", err)) << err.toStdString();
  ASSERT_TRUE(SqlExec(sql, "DELETE FROM REESTR", err));
  unsigned seed = 7;
  // A fixed seed repeats the same rows on every run. Values listed more than once are simply more
  // likely: "1", "1", "1", "0" gives 1 three times out of four. The upper 16 bits are used because
  // the low bits of such a generator repeat quickly. From seed 7 the first step gives 3429651764,
  // whose upper half 52332 selects index 2 in a list of five.
  auto pick = [&seed](std::initializer_list<const char*> values) {
    seed = seed * 1103515245u + 12345u;
    return *(values.begin() + (seed >> 16) % values.size());
  };
  for (int i = 1; i <= 600; ++i)
    ASSERT_TRUE(SqlExec(sql,
                        QStringLiteral("INSERT INTO REESTR (VISMD_CD, OSSIDHDITM_ID, PRSCS_CD, PRSSL_ID, PRSSL_CLOSED, "
                                       "TPP_CD, INSC_CD, RGN_CD, USL_ID_OSSID, OSSIDTP_CD, OSSIDACCTP_ID, OSSIDACC_ID, "
                                       "PRSSLONC_ID, CNTRCT_ID) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, "
                                       "%12, %13, %14)")
                            .arg(i)
                            .arg(pick({"1", "1", "1", "1", "2"}))
                            .arg(pick({"NULL", "NULL", "NULL", "NULL", "NULL", "1", "2", "3", "4", "5", "6", "7", "8"}))
                            .arg(pick({"NULL", "NULL", "NULL", "NULL", "NULL", "11", "12", "13", "14", "15", "16", "17",
                                       "18"}))
                            .arg(pick({"1", "1", "1", "0"}))
                            .arg(pick({"1", "1", "2", "NULL"}), pick({"7", "7", "8", "NULL"}),
                                 pick({"'72'", "'72'", "'45'", "NULL"}), pick({"1", "1", "2", "3", "4", "NULL"}),
                                 pick({"1", "1", "2", "NULL"}), pick({"1", "1", "0", "NULL"}),
                                 pick({"NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "99"}),
                                 pick({"NULL", "NULL", "NULL", "3"}))
                            .arg(pick({"NULL", "NULL", "NULL", "5"})),
                        err))
        << err.toStdString();
  const QVariant n = VarNull();
  // TppCd, AccTpId, UslGrpCd, UslTpId, RgnCd, InscCd, OssidTpCd, PrgTpId, AccId, CntrctId, Onc.
  const std::vector<TOssidAccGroup> groups = {
      {1, 1, 1, 1, "72", 7, 1, n, 50, n, 0},  {1, 1, 1, n, "-1", 8, 1, n, 51, n, 0},
      {1, 0, 1, n, "72", -1, 1, n, 52, n, 0}, {2, 1, 1, 1, "45", 7, n, n, 53, 5, 0},
      {1, 1, 1, 1, "72", 7, 1, 5, 54, n, 0},  {n, 1, 2, 2, "-1", -1, 2, n, 55, n, 1},
      {1, 1, 1, -1, n, n, 1, n, 56, n, 0},    {1, 1, 2, n, "72", 7, 1, n, 57, n, 0},
      {1, 1, 1, n, "-1", -1, 1, n, 50, n, 1}, {2, 0, 1, n, "-1", -1, 2, n, 51, n, 0},
      {1, 1, 1, n, n, -1, 1, n, 58, n, 0},    {n, 1, 1, n, "-1", -1, n, n, 59, n, 0},
      {1, 1, 1, n, "-1", -1, 1, n, 60, 5, 0},
  };
  // One "row=account" string per row, ordered by VISMD_CD, so the same index means the same row in
  // every snapshot.
  auto accounts = [this] {
    Q.Close();
    Q.SetSQL("SELECT VISMD_CD, OSSIDACC_ID FROM REESTR ORDER BY VISMD_CD");
    Q.Open();
    QStringList out;
    for (; !Q.Eof(); Q.Next()) out << Q.Field(0)->AsString() + "=" + Q.Field(1)->AsString();
    Q.Close();
    return out;
  };
  const QStringList before = accounts();
  for (int order = 0; order < 3; ++order) {
    std::vector<TOssidAccGroup> list = groups;
    if (order == 1) std::reverse(list.begin(), list.end());
    // Moves the group of account 54 to the front and the first four groups to the end.
    if (order == 2) std::rotate(list.begin(), list.begin() + 4, list.end());
    // Clears every account except 99, whose rows stand for those attached earlier. The same reset
    // runs again before the list call, so both ways start from equal data.
    ASSERT_TRUE(SqlExec(sql, "UPDATE REESTR SET OSSIDACC_ID = IIF(OSSIDACC_ID = 99, 99, NULL)", err));
    for (const TOssidAccGroup& g : list)
      ASSERT_TRUE(SetOssidRowsAcc(&Q, sql, 1, err, quint16(g.Onc), VarIsNull(g.UslTpId) ? "-1" : VarToStr(g.UslTpId),
                                  g.CntrctId, g.OssidTpCd, g.PrgTpId, g.UslGrpCd, g.RgnCd, g.InscCd, g.AccId,
                                  int(VarToIntDef(g.AccTpId, 0)), g.TppCd))
          << err.toStdString();
    const QStringList oneByOne = accounts();
    ASSERT_TRUE(SqlExec(sql, "UPDATE REESTR SET OSSIDACC_ID = IIF(OSSIDACC_ID = 99, 99, NULL)", err));
    ASSERT_TRUE(SetOssidRowsAccLst(sql, 1, list, err)) << err.toStdString();
    const QStringList atOnce = accounts();
    EXPECT_EQ(atOnce, oneByOne) << "order " << order;
    // Guards against a false match in which both ways leave every row untouched.
    EXPECT_NE(atOnce, before);
    // The rows attached before stay as they were.
    for (int i = 0; i < before.size(); ++i)
      if (before[i].endsWith("=99")) {
        EXPECT_EQ(atOnce[i], before[i]);
      }
  }
  // The ninth value, the account, is Null. The list form refuses that, whereas SetOssidRowsAcc
  // takes it as a request to detach.
  EXPECT_FALSE(SetOssidRowsAccLst(sql, 1, {{1, 1, 1, 1, "72", 7, 1, n, n, n, 0}}, err));
  EXPECT_FALSE(err.isEmpty());
}

}  // namespace
