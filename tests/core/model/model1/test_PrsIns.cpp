// A patient's policy as the exchange loads write it: found by patient,
// payment kind and start, the conflicting numbers said in the log, blank
// numbers as NULL, and the region kind seen inside the running transaction.
#include "DbFixture.h"
#include "DMObj.h"
#include "IBTransaction.h"
#include "StrList.h"
#include "UnInsComp.h"
#include "UnPrsIns.h"
#include "XMLDocument.h"

#include <gtest/gtest.h>

// Posts policies for two seeded patients and checks the stored rows, the log lines and the XML
// form. SetUp opens no write transaction, so each test starts one before its first Post and ends
// it itself; results are read after the commit, except where a test looks inside the running
// transaction. Policies made by Fill share owner, payment kind and start date, so a second one
// always meets the first. The insurer is given either by its key, as in Fill, or as code text in
// InsCmp, which Post turns into the key.
class PrsInsTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    // The rows form a chain the tests follow: insurer 5 has the code 77001 and lies in region 77,
    // whose kind is 2.
    ExecCommitted({QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '01.01.1990')"),
                   QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (2, '01.01.1991')"),
                   QStringLiteral("INSERT INTO REGION (RGN_CD, RGN_NAME, RGNTP_CD) VALUES ('77', 'Москва', 2)"),
                   QStringLiteral("INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (5, '77001', 'СМО', '77')")});
  }
  // Only the series and the number vary between callers. They are decoded as UTF-8 because the
  // literals hold Cyrillic letters.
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
  // All the posts below run in this one transaction, so the second and third find the first policy
  // before it is committed.
  DtMdObj()->IBTrWrite()->StartTransaction();
  TPrsIns first(DtMdObj());
  Fill(first, "АБ", "123");
  TStringList log;
  ASSERT_TRUE(first.Post(&log)) << first.LastError().toStdString();
  ASSERT_TRUE(first.Inserted());
  ASSERT_EQ(log.Count(), 1);
  // The policy kind and the end date were never set and appear as empty text after their labels.
  EXPECT_EQ(log.Strings(0), QStringLiteral("  Полис: Вид опл: 1; Вид полиса: ; Серия: АБ №: 123; Дата нач: 03.02.2020; Дата кон: "));
  TPrsIns same(DtMdObj());
  Fill(same, "АБ", "123");
  ASSERT_TRUE(same.Post(&log));
  EXPECT_FALSE(same.Inserted());
  // A found policy hands its stored key to the object, though nothing was written.
  EXPECT_EQ(same.Id(), first.Id());
  EXPECT_EQ(log.Count(), 1);  // the same policy: nothing to say
  TPrsIns other(DtMdObj());
  Fill(other, "ВГ", "999");
  ASSERT_TRUE(other.Post(&log)) << other.LastError().toStdString();
  // A conflict is not a failure: Post returns true, and the caller learns of it from Inserted and
  // the log.
  EXPECT_FALSE(other.Inserted());
  EXPECT_EQ(other.Id(), first.Id());
  ASSERT_EQ(log.Count(), 2);
  // The numbers in brackets are the stored ones first (АБ 123), then those of the rejected record
  // (ВГ 999).
  EXPECT_EQ(log.Strings(1), QStringLiteral("Полис не добавлен: у пациента 1 уже есть полис с датой начала 03.02.2020 (АБ 123; в записи ВГ 999)"));
  // The list's edit that follows a conflicting find writes nothing.
  other.SetDataSetState(dssEdit);
  // The object still holds ВГ 999 together with the key of the stored row, so a real update here
  // would overwrite АБ 123; the query below shows that it did not.
  ASSERT_TRUE(other.Post(&log));
  DtMdObj()->IBTrWrite()->Commit();
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT LIST(PRSINS_POLICY_SER || ' ' || PRSINS_POLICY_NMB) FROM PERSINS")).toString(),
            QStringLiteral("АБ 123"));
}

TEST_F(PrsInsTest, BlankNumbersFromXmlAreStoredAsNull) {
  TXMLDocument doc;
  // The series is two spaces and the number one space; neither may be stored as blanks.
  doc.LoadFromBytes(QByteArrayLiteral("<PrsInsObj><TPP_CD>1</TPP_CD><PRSINS_POLICY_SER>  </PRSINS_POLICY_SER><PRSINS_POLICY_NMB> "
                                      "</PRSINS_POLICY_NMB><PRSINS_DT_BEG>01.01.2021</PRSINS_DT_BEG></PrsInsObj>"));
  TPrsIns p(DtMdObj());
  ASSERT_TRUE(p.LoadFromXml(doc.DocumentElement()));
  // The XML has no owner, so the patient is set after the load and before Post.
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
  // 1 June 2020 lies after the start of 3 February 2020 and the policy has no end, so it applies.
  // Its insurer 5 leads to region 77 and from there to kind 2.
  ASSERT_TRUE(q.LoadRgnTpCd(QDate(2020, 6, 1))) << q.LastError().toStdString();
  EXPECT_EQ(q.RgnTpCd(), 2);
  // The object is reused for a patient without a policy: the call still succeeds, but the 2 of the
  // previous call must give way to -1.
  q.SetOwnerId(2);
  ASSERT_TRUE(q.LoadRgnTpCd(QDate(2020, 6, 1)));
  EXPECT_EQ(q.RgnTpCd(), -1);
  // Nothing was committed before this point, so the kind above could only come from a read on the
  // write transaction.
  DtMdObj()->IBTrWrite()->Rollback();
}

// The insurer comes as its code text: found before the write (its key
// stored), an unknown code fails with the book's text and writes nothing, a
// reused object does not keep the previous insurer, and the XML carries the
// code text and region and comes back the same.
TEST_F(PrsInsTest, InsurerByCodeAndTheXmlRoundTrip) {
  TPrsIns p(DtMdObj());
  p.SetOwnerId(1);
  p.SetTppCd(1);
  p.SetDtBeg(QDate(2021, 4, 5));
  p.SetPolicyNmb(QStringLiteral("7700"));
  // Only the code text is set. Post looks up key 5 before the insert, as the stored pair 1:5 shows
  // below.
  p.InsCmp()->SetInscCde(QStringLiteral("77001"));
  DtMdObj()->IBTrWrite()->StartTransaction();
  ASSERT_TRUE(p.Post(nullptr)) << p.LastError().toStdString();
  ASSERT_TRUE(p.Inserted());

  TPrsIns unknown(DtMdObj());
  unknown.SetOwnerId(2);
  unknown.SetTppCd(1);
  unknown.SetDtBeg(QDate(2021, 4, 5));
  unknown.InsCmp()->SetInscCde(QStringLiteral("77001"));
  ASSERT_TRUE(unknown.InsCmp()->FindByCd());  // a key from an earlier code ...
  // The quotes are part of the code text and must be compared as such, so that no insurer matches.
  unknown.InsCmp()->SetInscCde(QStringLiteral("99' OR '1'='1"));
  EXPECT_FALSE(unknown.Post(nullptr));  // ... does not stand for an unknown one
  EXPECT_EQ(unknown.LastError(), QStringLiteral("Значение поля 'СМО' не найдено в справочнике 'СМО'"));
  EXPECT_FALSE(unknown.Inserted());
  unknown.Clear();
  EXPECT_TRUE(unknown.InsCmp()->InscCde().isEmpty());
  EXPECT_EQ(unknown.InsCmp()->Id(), -1);
  // The failed Post left the transaction usable, and this commit stores the first policy alone.
  DtMdObj()->IBTrWrite()->Commit();
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT LIST(PRS_CD || ':' || INSC_CD) FROM PERSINS")).toString(), QStringLiteral("1:5"));

  TPrsIns stored(DtMdObj());
  // The key is all that Load needs; the insurer's code and region are filled in along with the
  // policy.
  stored.SetId(p.Id());
  ASSERT_TRUE(stored.Load()) << stored.LastError().toStdString();
  EXPECT_EQ(stored.InsCmp()->InscCde(), QStringLiteral("77001"));
  EXPECT_EQ(stored.InsCmp()->RgnCd().toString(), QStringLiteral("77"));
  stored.SetXmlName(QStringLiteral("PrsInsObj"));
  TXMLDocument doc;
  // An empty list element serves as the parent; SaveToXml adds the policy as its first child.
  doc.LoadFromBytes(QByteArrayLiteral("<PrsInsLst/>"));
  ASSERT_TRUE(stored.SaveToXml(doc.DocumentElement()));
  TXmlNode* item = XmlFirstChild(doc.DocumentElement());
  QStringList layout;
  for (TXmlNode* c = XmlFirstChild(item); c; c = XmlNextSibling(c)) layout << XmlNodeName(c) + "=" + XmlNodeText(c);
  // The order is checked too: region and insurer code come before the policy's own fields. The key
  // INSC_CD and the unset series and end date are left out, and the date is written as
  // day.month.year.
  EXPECT_EQ(layout.join(";"), QStringLiteral("RGN_CD=77;INSC_CD=77001;TPP_CD=1;PRSINS_POLICY_NMB=7700;PRSINS_DT_BEG=05.04.2021"));
  TPrsIns back(DtMdObj());
  ASSERT_TRUE(back.LoadFromXml(item));
  EXPECT_EQ(back.InsCmp()->InscCde(), QStringLiteral("77001"));
  EXPECT_EQ(back.InsCmp()->RgnCd().toString(), QStringLiteral("77"));
  // The XML carries the code but not the key, so the key stays null until Post finds 5 from 77001.
  EXPECT_TRUE(VarIsNull(back.Value(QStringLiteral("INSC_CD"))));
  EXPECT_EQ(back.Value(QStringLiteral("PRSINS_POLICY_NMB")).toString(), QStringLiteral("7700"));
  EXPECT_EQ(back.Value(QStringLiteral("PRSINS_DT_BEG")).toDate(), QDate(2021, 4, 5));
  back.SetOwnerId(1);
  DtMdObj()->IBTrWrite()->StartTransaction();
  ASSERT_TRUE(back.Post(nullptr)) << back.LastError().toStdString();
  DtMdObj()->IBTrWrite()->Commit();
  // Patient 1, payment kind 1 and 5 April 2021 match the policy committed above, so the copy is
  // found and takes its key.
  EXPECT_FALSE(back.Inserted());
  EXPECT_EQ(back.Id(), p.Id());
  EXPECT_EQ(back.Value(QStringLiteral("INSC_CD")).toInt(), 5);
}
