// A patient's policy as the exchange loads write it: found by patient,
// payment kind and start, the conflicting numbers said in the log, blank
// numbers as NULL, and the region kind seen inside the running transaction.
#include "DbFixture.h"
#include "DMObj.h"
#include "IBTransaction.h"
#include "StrList.h"
#include "UnPrsIns.h"
#include "XMLDocument.h"

#include <gtest/gtest.h>

class PrsInsTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    ExecCommitted({QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '01.01.1990')"),
                   QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (2, '01.01.1991')"),
                   QStringLiteral("INSERT INTO REGION (RGN_CD, RGN_NAME, RGNTP_CD) VALUES ('77', 'Москва', 2)"),
                   QStringLiteral("INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (5, '77001', 'СМО', '77')")});
  }
  static void Fill(TPrsIns& p, const char* ser, const char* nmb) {
    p.SetOwnerId(1);
    p.SetTppCd(1);
    p.SetDtBeg(QDate(2020, 2, 3));
    p.SetPolicySer(QString::fromUtf8(ser));
    p.SetPolicyNmb(QString::fromUtf8(nmb));
    p.SetValue(QStringLiteral("INSC_CD"), 5);
  }
};

TEST_F(PrsInsTest, SecondPolicyOfOneStartIsNotStoredAndSaidInTheLog) {
  DtMdObj()->IBTrWrite()->StartTransaction();
  TPrsIns first(DtMdObj());
  Fill(first, "АБ", "123");
  TStringList log;
  ASSERT_TRUE(first.Post(&log)) << first.LastError().toStdString();
  ASSERT_TRUE(first.Inserted());
  ASSERT_EQ(log.Count(), 1);
  EXPECT_EQ(log.Strings(0), QStringLiteral("  Полис: Вид опл: 1; Вид полиса: ; Серия: АБ №: 123; Дата нач: 03.02.2020; Дата кон: "));
  TPrsIns same(DtMdObj());
  Fill(same, "АБ", "123");
  ASSERT_TRUE(same.Post(&log));
  EXPECT_FALSE(same.Inserted());
  EXPECT_EQ(same.Id(), first.Id());
  EXPECT_EQ(log.Count(), 1);  // the same policy: nothing to say
  TPrsIns other(DtMdObj());
  Fill(other, "ВГ", "999");
  ASSERT_TRUE(other.Post(&log)) << other.LastError().toStdString();
  EXPECT_FALSE(other.Inserted());
  EXPECT_EQ(other.Id(), first.Id());
  ASSERT_EQ(log.Count(), 2);
  EXPECT_EQ(log.Strings(1), QStringLiteral("Полис не добавлен: у пациента 1 уже есть полис с датой начала 03.02.2020 (АБ 123; в записи ВГ 999)"));
  // The list's edit that follows a conflicting find writes nothing.
  other.SetDataSetState(dssEdit);
  ASSERT_TRUE(other.Post(&log));
  DtMdObj()->IBTrWrite()->Commit();
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT LIST(PRSINS_POLICY_SER || ' ' || PRSINS_POLICY_NMB) FROM PERSINS")).toString(),
            QStringLiteral("АБ 123"));
}

TEST_F(PrsInsTest, BlankNumbersFromXmlAreStoredAsNull) {
  TXMLDocument doc;
  doc.LoadFromBytes(QByteArrayLiteral("<PrsInsObj><TPP_CD>1</TPP_CD><PRSINS_POLICY_SER>  </PRSINS_POLICY_SER><PRSINS_POLICY_NMB> "
                                      "</PRSINS_POLICY_NMB><PRSINS_DT_BEG>01.01.2021</PRSINS_DT_BEG></PrsInsObj>"));
  TPrsIns p(DtMdObj());
  ASSERT_TRUE(p.LoadFromXml(doc.DocumentElement()));
  p.SetOwnerId(2);
  DtMdObj()->IBTrWrite()->StartTransaction();
  ASSERT_TRUE(p.Post(nullptr)) << p.LastError().toStdString();
  DtMdObj()->IBTrWrite()->Commit();
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT COALESCE(PRSINS_POLICY_SER, 'NULL') || '|' || COALESCE(PRSINS_POLICY_NMB, 'NULL') "
                                          "FROM PERSINS WHERE PRS_CD = 2"))
                .toString(),
            QStringLiteral("NULL|NULL"));
}

TEST_F(PrsInsTest, RegionKindSeesTheRunningLoad) {
  DtMdObj()->IBTrWrite()->StartTransaction();
  TPrsIns p(DtMdObj());
  Fill(p, "", "1");
  ASSERT_TRUE(p.Post(nullptr)) << p.LastError().toStdString();
  TPrsIns q(DtMdObj());
  q.SetOwnerId(1);
  q.SetTppCd(1);
  ASSERT_TRUE(q.LoadRgnTpCd(QDate(2020, 6, 1))) << q.LastError().toStdString();
  EXPECT_EQ(q.RgnTpCd(), 2);
  q.SetOwnerId(2);
  ASSERT_TRUE(q.LoadRgnTpCd(QDate(2020, 6, 1)));
  EXPECT_EQ(q.RgnTpCd(), -1);
  DtMdObj()->IBTrWrite()->Rollback();
}
