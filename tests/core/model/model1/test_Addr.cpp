// Address object and the address-service operations it uses.
#include "ClientDataSet.h"
#include "DbFixture.h"
#include "DMAddr.h"
#include "MsgRecorder.h"
#include "UnAddr.h"
#include "VarUtils.h"

namespace {
// An edit row with the address columns of one suffix.
void MakeRow(TClientDataSet& ds) {
  // The names end in _REG to match the suffix given to LoadFromDataSet and SaveToDataSet; a test
  // with another suffix needs columns of its own.
  for (const char* c : {"ADDR_ID_REG", "STRT_ID_REG", "PRS_HS_NMB_REG", "PRS_CRPS_NMB_REG", "PRS_STRN_NMB_REG",
                        "KLADR_ACTIVE_REG", "STRT_ACTIVE_REG"})
    ds.AddField(c, ftInteger);
  for (const char* c : {"PRS_ADDR_REG", "PRS_HS_LIT_REG", "PRS_CRPS_LIT_REG", "PRS_STRN_LIT_REG", "PRS_KV_REG"})
    ds.AddField(c, ftString, 240);
  ds.CreateDataSet();
  // Leaves a new row open, so a test can set its fields at once without an Append or Edit of its
  // own.
  ds.Append();
}
}  // namespace

TEST(AddrText, FormatAndEmpty) {
  // Formatting needs no address service, so a null one is enough and no database is opened.
  TAddr a(nullptr);
  EXPECT_TRUE(a.IsEmpty());
  a.SetKv("1");
  EXPECT_FALSE(a.IsEmpty());
  // The expected texts fix the separators exactly: a town without a street leaves two blanks
  // before the house, while a house alone starts the text with no blank or comma. House 5 with the
  // letter А reads as д.5А.
  struct Case { const char* town; const char* naspn; const char* street; QVariant hs; const char* text; } cases[] = {
      {"Энск", "", "Ленина", QVariant(5), "г. Энск, ул. Ленина, д.5А, кв.12"},
      {"Энск", "", "", QVariant(5), "г. Энск,  д.5А, кв.12"},
      {"", "", "", QVariant(5), "д.5А, кв.12"},
  };
  for (const Case& c : cases) {
    TAddr b(nullptr);
    b.SetTownName(c.town);
    b.SetTownSocr(*c.town ? "г" : "");
    b.SetStrtName(c.street);
    b.SetStrtSocr(*c.street ? "ул" : "");
    b.SetHsNmb(c.hs);
    b.SetHsLit("А");
    b.SetKv("12");
    QString text;
    b.FormatText(text);
    EXPECT_EQ(text, QString::fromUtf8(c.text));
  }
}

class AddrTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    // The codes tie the records together: 50 000 001 000 00 is a town of region 50, and the street
    // code starts with the same eleven digits, 50000001000.
    ExecCommitted({"INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR) VALUES (1, '7700000000000', 'Москва', 'г')",
                   "INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR) VALUES (2, '5000000000000', 'Московская', 'обл')",
                   "INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR) VALUES (3, '5000000100000', 'Энск', 'г')",
                   "INSERT INTO STRT (STRT_ID, CODE, NAME, SOCR) VALUES (10, '50000001000000100', 'Ленина', 'ул')"});
  }
};

TEST_F(AddrTest, LoadAndSaveRules) {
  MsgRecorder msgs;
  TDtMdAddr svc(nullptr, DtMdObj());
  TClientDataSet ds;
  MakeRow(ds);
  ds.FieldByName("ADDR_ID_REG")->SetValue(3);
  ds.FieldByName("STRT_ID_REG")->SetValue(10);
  ds.FieldByName("PRS_HS_NMB_REG")->SetValue(5);
  ds.FieldByName("PRS_KV_REG")->SetValue("12");
  TAddr a(&svc);
  ASSERT_TRUE(a.LoadFromDataSet(&ds, "_REG"));
  EXPECT_TRUE(a.UseKladr);
  EXPECT_EQ(a.Parts.RgnCd, "50");
  EXPECT_EQ(a.Parts.TownCd, "001");
  // The row holds only the key 3; the region part of the text comes from record 2, which shares
  // the code 50.
  EXPECT_EQ(a.AddrText, QStringLiteral("Московская обл., г. Энск, ул. Ленина, д.5, кв.12"));

  // Free form: the stored text is split.
  ds.FieldByName("ADDR_ID_REG")->SetValue(VarNull());
  // The text is five pairs of name and type, from region to street. Рогово,г is the third pair,
  // which becomes the town; empty pairs must keep their commas or the later ones shift.
  ds.FieldByName("PRS_ADDR_REG")->SetValue("Тверская,обл,,,Рогово,г,,,Мира,ул");
  TAddr f(&svc);
  ASSERT_TRUE(f.LoadFromDataSet(&ds, "_REG"));
  EXPECT_FALSE(f.UseKladr);
  EXPECT_EQ(f.Parts.TownName, QStringLiteral("Рогово"));

  // Settlement found, typed street not: free form only.
  TAddr s(&svc);
  s.SetRgnName("Московская"), s.SetRgnSocr("обл"), s.SetTownName("Энск"), s.SetTownSocr("г");
  s.SetStrtName("Неизвестная"), s.SetStrtSocr("ул"), s.SetPrsAddr("текст");
  // Emptied first, so that a null after the save shows that the flag was not written.
  ds.FieldByName("KLADR_ACTIVE_REG")->SetValue(VarNull());
  ASSERT_TRUE(s.SaveToDataSet(&ds, "_REG"));
  EXPECT_TRUE(ds.FieldByName("ADDR_ID_REG")->IsNull());
  EXPECT_EQ(ds.FieldByName("PRS_ADDR_REG")->Value().toString(), QStringLiteral("текст"));
  EXPECT_TRUE(ds.FieldByName("KLADR_ACTIVE_REG")->IsNull());
  // Settlement found, no street: the key kept, text cleared, flags written.
  s.SetStrtName(""), s.SetStrtSocr("");
  s.SetRgnName(QString(60, QChar('x')));
  ASSERT_TRUE(s.SaveToDataSet(&ds, "_REG"));
  EXPECT_EQ(s.Parts.RgnName.size(), 40);
  EXPECT_TRUE(ds.FieldByName("ADDR_ID_REG")->IsNull());  // the cut region name is not in the classifier
  s.SetRgnName("Московская");
  ASSERT_TRUE(s.SaveToDataSet(&ds, "_REG"));
  // With the region name whole again the town is found, and its key replaces the free text.
  EXPECT_EQ(ds.FieldByName("ADDR_ID_REG")->Value().toInt(), 3);
  EXPECT_TRUE(ds.FieldByName("STRT_ID_REG")->IsNull());
  EXPECT_TRUE(ds.FieldByName("PRS_ADDR_REG")->IsNull());
  EXPECT_EQ(ds.FieldByName("KLADR_ACTIVE_REG")->Value().toInt(), 1);
  // A missing street gives the flag 0, not null, in contrast to the free-form save above that left
  // the flags alone.
  EXPECT_EQ(ds.FieldByName("STRT_ACTIVE_REG")->Value().toInt(), 0);
  // With the street: both keys.
  s.SetStrtName("ленина"), s.SetStrtSocr("ул");
  // The street is typed in lower case but stored as Ленина, so the match must not depend on case.
  ASSERT_TRUE(s.SaveToDataSet(&ds, "_REG"));
  EXPECT_EQ(ds.FieldByName("STRT_ID_REG")->Value().toInt(), 10);
  EXPECT_TRUE(msgs.Boxes().empty());
}
