// A patient's referrals, attachments and cards as the exchange loads write
// them: found by their natural keys, inserted only when missing.
#include "DbFixture.h"
#include "DMObj.h"
#include "IBTransaction.h"
#include "StrList.h"
#include "UnPrsCrd.h"
#include "UnPrsDir.h"
#include "UnPrsLPU.h"
#include "UnLPU.h"
#include "UnOperation.h"
#include "UnPodr.h"

#include <gtest/gtest.h>

// Posts referrals, attachments and cards for two seeded patients and checks which records are
// inserted and which are only found. SetUp leaves the write transaction open, so a test can post
// at once, and a later object finds the uncommitted rows of an earlier one. Rows ends that
// transaction, reads the table and opens a new one, so posting can go on after a check.
class PrsDirLpuCrdTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    // The tests use patients 1 and 2 as owners; they are committed before the write transaction
    // opens so that it sees them.
    ExecCommitted({QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '01.01.1990')"),
                   QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (2, '01.01.1991')")});
    DtMdObj()->IBTrWrite()->StartTransaction();
  }
  std::string Rows(const QString& sql) {
    DtMdObj()->IBTrWrite()->Commit();
    // LIST over an empty table gives NULL, which arrives here as an empty string.
    const std::string s = ValueCommitted(sql).toString().toStdString();
    DtMdObj()->IBTrWrite()->StartTransaction();
    return s;
  }
};

TEST_F(PrsDirLpuCrdTest, OneReferralPerInstitutionAndDayWithNullsAndNoMse) {
  // Both passes use patient 1, LPU_ID 7 and 1 March 2024 and differ only in the number, so the
  // second is found although "N-2" was never stored.
  for (const char* nmb : {"", "N-2"}) {
    TPrsDir d(DtMdObj());
    d.SetOwnerId(1);
    d.SetValue(QStringLiteral("LPU_ID"), 7);
    d.SetDt(QDate(2024, 3, 1));
    d.SetNmb(QLatin1String(nmb));
    // The keys set to -1 mean "no reference" and must reach the row as NULL, not as -1.
    d.SetDirKndId(-1);
    d.SetMthDgnsTdId(-1);
    d.SetValue(QStringLiteral("OPER_ID"), -1);
    d.SetPrsSlOncId(-1);
    ASSERT_TRUE(d.Post(nullptr)) << d.LastError().toStdString();
    // *nmb is 0 only for the empty string, so the first pass must insert and the second must not.
    EXPECT_EQ(d.Inserted(), *nmb == 0);
    if (d.Inserted()) continue;
    EXPECT_NE(d.Id(), -1);  // the stored key held; the list's edit that follows changes nothing
    d.SetDataSetState(dssEdit);
    ASSERT_TRUE(d.Post(nullptr)) << d.LastError().toStdString();
  }
  // COALESCE makes each NULL visible, since joining text with a NULL gives NULL and LIST skips it.
  // A second referral would add another entry after a comma.
  EXPECT_EQ(Rows(QStringLiteral("SELECT LIST(COALESCE(PRSDIR_NMB, 'NULL') || '|' || COALESCE(DIRKND_ID, 'NULL') || '|' || "
                                "COALESCE(MTHDGNSTD_ID, 'NULL') || '|' || COALESCE(OPER_ID, 'NULL') || '|' || COALESCE(PRSSLONC_ID, 'NULL') "
                                "|| '|' || PRSDIR_MSE) FROM PERSDIR")),
            "NULL|NULL|NULL|NULL|NULL|0");
}

TEST_F(PrsDirLpuCrdTest, NoSecondOpenAttachment) {
  // No end date is set, so each attachment stays open. Post returns true whether or not it wrote a
  // row; Inserted tells the difference.
  const auto post = [&](int lpu, const QDate& beg) {
    TPrsLPU a(DtMdObj());
    a.SetOwnerId(1);
    a.SetLpuId(lpu);
    a.SetDtBeg(beg);
    EXPECT_TRUE(a.Post(nullptr)) << a.LastError().toStdString();
    return a.Inserted();
  };
  EXPECT_TRUE(post(1, QDate(2020, 1, 1)));
  EXPECT_FALSE(post(2, QDate(2020, 6, 1)));  // the open one began earlier
  EXPECT_TRUE(post(3, QDate(2019, 1, 1)));   // none began on or before
  // The inner ORDER BY fixes the order in which LIST joins the values; 2 is absent because its
  // post only found the first attachment.
  EXPECT_EQ(Rows(QStringLiteral("SELECT LIST(LPU_ID) FROM (SELECT * FROM PERSLPU ORDER BY LPU_ID)")), "1,3");
}

TEST_F(PrsDirLpuCrdTest, ACardNumberGivenToAnotherPatientIsNotAddedAndSaid) {
  TStringList log;
  // Returns whether the card was written and which patient holds the one found, -1 when none was.
  const auto post = [&](int prs, const char* suff) {
    TPrsCrd c(DtMdObj());
    c.SetOwnerId(prs);
    c.SetValue(QStringLiteral("PODR_ID"), 3);
    c.SetCrdNmb(QStringLiteral("100"));
    c.SetValue(QStringLiteral("PRSCRD_SUFF_CD"), QLatin1String(suff));
    c.SetValue(QStringLiteral("PRSCRD_DT_BEG"), QDate(2024, 1, 1));
    EXPECT_TRUE(c.Post(&log)) << c.LastError().toStdString();
    return std::make_pair(c.Inserted(), c.FoundPrsCd());
  };
  EXPECT_EQ(post(1, ""), std::make_pair(true, -1));
  EXPECT_EQ(post(2, ""), std::make_pair(false, 1));
  EXPECT_EQ(post(1, ""), std::make_pair(false, 1));
  EXPECT_EQ(post(2, "A"), std::make_pair(true, -1));  // another suffix
  // Four posts give one line: only the second finds a card of another patient. The third finds the
  // patient's own card and stays quiet.
  ASSERT_EQ(log.Count(), 1);
  EXPECT_EQ(log.Strings(0), QStringLiteral("Номер карты 100 в подразделении уже выдан пациенту 1"));
  EXPECT_EQ(Rows(QStringLiteral("SELECT LIST(PRS_CD || COALESCE(PRSCRD_SUFF_CD, '-')) FROM (SELECT * FROM PERSCRD ORDER BY PRS_CD)")),
            "1-,2A");
}

// The institution, the operation and the department come through the owned
// look-up objects: their keys are written (and decide the find), and Clear
// leaves no key of the previous record behind.
TEST_F(PrsDirLpuCrdTest, OwnedLookupsGiveTheWrittenKeys) {
  TPrsDir d(DtMdObj());
  d.SetOwnerId(1);
  d.SetDt(QDate(2024, 5, 2));
  d.Lpu()->SetId(11);
  d.Oper()->SetId(-1);
  ASSERT_TRUE(d.Post(nullptr)) << d.LastError().toStdString();
  EXPECT_TRUE(d.Inserted());
  d.Clear();
  EXPECT_EQ(d.Lpu()->Id(), -1);
  d.SetOwnerId(1);
  d.SetDt(QDate(2024, 5, 2));
  d.Lpu()->SetId(12);  // another institution on the same day: a referral of its own
  ASSERT_TRUE(d.Post(nullptr)) << d.LastError().toStdString();
  EXPECT_TRUE(d.Inserted());
  EXPECT_EQ(Rows(QStringLiteral("SELECT LIST(LPU_ID || ':' || COALESCE(OPER_ID, 'NULL')) FROM (SELECT * FROM PERSDIR ORDER BY LPU_ID)")),
            "11:NULL,12:NULL");

  // The last Rows call opened a new write transaction, so the card can be posted without starting
  // one.
  TPrsCrd c(DtMdObj());
  c.SetOwnerId(2);
  c.Podr()->SetId(4);
  c.SetCrdNmb(QStringLiteral("7"));
  ASSERT_TRUE(c.Post(nullptr)) << c.LastError().toStdString();
  EXPECT_TRUE(c.Inserted());
  // Clear empties the object only; the stored card is still read below as 2:4:7.
  c.Clear();
  EXPECT_EQ(c.Podr()->Id(), -1);
  EXPECT_EQ(Rows(QStringLiteral("SELECT LIST(PRS_CD || ':' || PODR_ID || ':' || PRSCRD_NMB) FROM PERSCRD")), "2:4:7");
}
