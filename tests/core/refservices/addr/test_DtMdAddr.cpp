// The address service: description texts, the address texts, classifier
// look-ups and the ids an address object resolves when saved and loaded.
#include "ClientDataSet.h"
#include "DMAddr.h"
#include "DbFixture.h"
#include "MsgRecorder.h"
#include "UnAddr.h"
#include "VarUtils.h"

#include <gtest/gtest.h>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

TAddrParts Filled(const QString& value) {
  TAddrParts p;
  for (QString* s : {&p.RgnName, &p.RgnSocr, &p.DistrName, &p.DistrSocr, &p.TownName, &p.TownSocr, &p.NaspnName,
                     &p.NaspnSocr, &p.StrtName, &p.StrtSocr})
    *s = value;
  return p;
}

QStringList Texts(const TAddrParts& p) {
  return {p.RgnName,  p.RgnSocr,  p.DistrName, p.DistrSocr, p.TownName,
          p.TownSocr, p.NaspnName, p.NaspnSocr, p.StrtName,  p.StrtSocr};
}

TEST(AddrDescr, JoinAndSplit) {
  EXPECT_EQ(TDtMdAddr::JoinAddrDescr(TAddrParts()), QString());
  TAddrParts rgn;
  rgn.RgnName = U("Московская"), rgn.RgnSocr = U("обл");
  EXPECT_EQ(TDtMdAddr::JoinAddrDescr(rgn), U("Московская,обл,,,,,,,,"));
  rgn.RgnName = U("  Московская");
  EXPECT_EQ(TDtMdAddr::JoinAddrDescr(rgn), U("Московская,обл,,,,,,,,"));  // the whole text trimmed

  struct Case {
    const char* text;
    QStringList parts;  // after splitting into parts all holding "x"
  } cases[] = {
      {"", {"", "x", "x", "x", "x", "x", "x", "x", "x", "x"}},
      {"a", {"a", "x", "x", "x", "x", "x", "x", "x", "x", "x"}},
      {" a , b", {" a ", " b", "x", "x", "x", "x", "x", "x", "x", "x"}},
      {"a,", {"a", "x", "x", "x", "x", "x", "x", "x", "x", "x"}},
      {",,c", {"", "", "c", "x", "x", "x", "x", "x", "x", "x"}},
      {"0,1,2,3,4,5,6,7,8,9,10,11", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
  };
  for (const Case& c : cases) {
    TAddrParts p = Filled("x");
    TDtMdAddr::SplitAddrDescr(U(c.text), p);
    EXPECT_EQ(Texts(p), c.parts) << c.text;
  }
  // A full description goes round unchanged.
  const QString full = U("Московская,обл,Энский,р-н,Энск,г,Вишнёвка,с,Садовая,ул");
  TAddrParts p;
  TDtMdAddr::SplitAddrDescr(full, p);
  EXPECT_EQ(TDtMdAddr::JoinAddrDescr(p), full);
}

// A small classifier: region 50 with district 010, its town Энск (and a
// settlement in it), a regional centre Подольск directly under the region,
// a retired town, a settlement row of actuality 51 and the city region 77.
class AddrSvcTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    ExecCommitted({
        "INSERT INTO SOCRBASE (LVL, SCNAME, SOCRNAME) VALUES ('1', 'обл', 'Область')",
        "INSERT INTO SOCRBASE (LVL, SCNAME, SOCRNAME) VALUES ('1', 'г', 'Город')",
        "INSERT INTO SOCRBASE (LVL, SCNAME, SOCRNAME) VALUES ('2', 'р-н', 'Район')",
        "INSERT INTO SOCRBASE (LVL, SCNAME, SOCRNAME) VALUES ('3', 'г', 'Город')",
        "INSERT INTO SOCRBASE (LVL, SCNAME, SOCRNAME) VALUES ('4', 'с', 'Село')",
        "INSERT INTO SOCRBASE (LVL, SCNAME, SOCRNAME) VALUES ('5', 'ул', 'Улица')",
        "INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR, STATUS, KLADR_ACTIVE, KLADR_DESCR) VALUES "
        "(1, '5000000000000', 'Московская', 'обл', '0', 1, 'Московская,обл,,,,,,')",
        "INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR, STATUS, KLADR_ACTIVE) VALUES "
        "(2, '5001000000000', 'Энский', 'р-н', '0', 1)",
        "INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR, STATUS, KLADR_ACTIVE, KLADR_DESCR) VALUES "
        "(3, '5001000100000', 'Энск', 'г', '1', 1, 'Московская,обл,Энский,р-н,Энск,г,,')",
        "INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR, STATUS, KLADR_ACTIVE) VALUES "
        "(4, '5001000100100', 'Вишнёвка', 'с', '0', 1)",
        "INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR, STATUS, KLADR_ACTIVE) VALUES "
        "(5, '5000000200000', 'Подольск', 'г', '2', 1)",
        "INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR, STATUS, KLADR_ACTIVE) VALUES "
        "(6, '5001000300000', 'Старый', 'г', '0', 0)",
        "INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR, STATUS, KLADR_ACTIVE) VALUES "
        "(7, '5001000100251', 'Прежнее', 'с', '0', 1)",
        "INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR, STATUS, KLADR_ACTIVE) VALUES "
        "(8, '7700000000000', 'Москва', 'г', '0', 1)",
        "INSERT INTO STRT (STRT_ID, CODE, NAME, SOCR, STRT_ACTIVE) VALUES "
        "(10, '50010001000000100', 'Ленина', 'ул', 1)",
        "INSERT INTO STRT (STRT_ID, CODE, NAME, SOCR, STRT_ACTIVE) VALUES "
        "(11, '50010001001000100', 'Садовая', 'ул', 1)",
        "INSERT INTO STRT (STRT_ID, CODE, NAME, SOCR, STRT_ACTIVE) VALUES "
        "(12, '50000002000000200', 'Мира', 'ул', 0)",
    });
    Svc = std::make_unique<TDtMdAddr>(nullptr, DtMdObj());
  }
  void TearDown() override {
    Svc.reset();
    DbTest::TearDown();
  }
  std::unique_ptr<TDtMdAddr> Svc;
};

TEST_F(AddrSvcTest, UnpackKladrAddr) {
  struct Case {
    QVariant addrId, strtId;
    QStringList codes;  // region, district, town, settlement, street
    QStringList texts;  // the ten in description order
  } cases[] = {
      {4, 11, {"50", "010", "001", "001", "50010001001000100"},
       {U("Московская"), U("обл"), U("Энский"), U("р-н"), U("Энск"), U("г"), U("Вишнёвка"), U("с"), U("Садовая"),
        U("ул")}},
      // The street alone names its town.
      {VarNull(), 10, {"50", "010", "001", "000", "50010001000000100"},
       {U("Московская"), U("обл"), U("Энский"), U("р-н"), U("Энск"), U("г"), "", "", U("Ленина"), U("ул")}},
      // A row not of actuality 00 still gives its own name.
      {7, VarNull(), {"50", "010", "001", "002", "00000000000000000"},
       {U("Московская"), U("обл"), U("Энский"), U("р-н"), U("Энск"), U("г"), U("Прежнее"), U("с"), "", ""}},
      {VarNull(), VarNull(), {"00", "000", "000", "000", "00000000000000000"}, {"", "", "", "", "", "", "", "", "", ""}},
      {999, 998, {"00", "000", "000", "000", "00000000000000000"}, {"", "", "", "", "", "", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    TAddrParts p = Filled("x");
    Svc->UnpackKladrAddr(c.addrId, c.strtId, p);
    EXPECT_EQ((QStringList{p.RgnCd, p.DistrCd, p.TownCd, p.NaspnCd, p.StrtCd}), c.codes) << c.addrId.toString().toStdString();
    EXPECT_EQ(Texts(p), c.texts) << c.addrId.toString().toStdString();
  }
}

// The three text forms: the patient address text (stored row, with or
// without region), the classifier text of a description row and the
// classifier text of keys with house values.
TEST_F(AddrSvcTest, AddressTexts) {
  TClientDataSet row;
  for (const char* c : {"ADDR_ID_PLC", "STRT_ID_PLC", "PRS_HS_NMB_PLC", "PRS_CRPS_NMB_PLC", "PRS_STRN_NMB_PLC"})
    row.AddField(c, ftInteger);
  for (const char* c : {"PRS_ADDR_PLC", "PRS_HS_LIT_PLC", "PRS_CRPS_LIT_PLC", "PRS_STRN_LIT_PLC", "PRS_KV_PLC",
                        "KLADR_DESCR", "STRT_NAME", "STRT_SOCR"})
    row.AddField(c, ftString, 240);
  row.CreateDataSet();
  row.Append();
  const QVariant N = VarNull();
  enum TForm { PrsRgn, Prs, KladrDescr, Format };
  struct Case {
    TForm form;
    QVariant addrId, strtId;
    const char* descr;  // PRS_ADDR or KLADR_DESCR
    QVariant hs, hsLit, crps, crpsLit, strn, strnLit;
    const char* kv;
    const char* text;
  } cases[] = {
      {PrsRgn, N, N, "Московская,обл,Энский,р-н,Энск,г,,,Ленина,ул", 5, U("А"), 2, N, 3, U("б"), "12",
       "Московская обл., Энский р-н., г. Энск, ул. Ленина, д.5А, корп.2, строен.3б, кв.12"},
      {Prs, N, N, "Московская,обл,Энский,р-н,Энск,г,,,Ленина,ул", 5, N, N, N, N, N, "",
       "Энский р-н., г. Энск, ул. Ленина, д.5"},
      // A settlement with a house and no street: two blanks before the house.
      {Prs, N, N, ",,,,,,Вишнёвка,с,,", 7, N, N, N, N, N, "", "с. Вишнёвка,  д.7"},
      {Prs, N, N, ",,,,Энск,,,,Ленина,", N, N, N, N, N, N, "", "Энск, Ленина"},
      {Prs, N, N, "", N, N, N, N, N, N, "", ""},
      {Prs, N, N, ",,,,Энск,г", N, U(" "), N, N, N, N, "", "г. Энск,"},  // a blank letter is no house
      {PrsRgn, 4, 11, "", 1, N, N, N, N, N, "3",
       "Московская обл., Энский р-н., г. Энск, с. Вишнёвка, ул. Садовая, д.1, кв.3"},
      {KladrDescr, N, N, "Московская,обл,Энский,р-н,Энск,г,,", N, N, N, N, N, N, "",
       "Московская обл., Энский р-н., г. Энск,  ул. Ленина"},
      {Format, 3, 10, "", 5, U("А"), N, N, 1, N, "12",
       "Московская обл., Энский р-н., г. Энск,  ул. Ленина, д.5А, строен.1, кв.12"},
      {Format, 5, N, "", N, N, N, N, N, N, "", "Московская обл.,  г. Подольск,"},
      {Format, N, N, "", N, N, N, N, N, N, "", ""},
  };
  for (const Case& c : cases) {
    auto set = [&row](const char* col, const QVariant& v) { row.FieldByName(QLatin1String(col))->SetValue(v); };
    set("ADDR_ID_PLC", c.addrId), set("STRT_ID_PLC", c.strtId), set("PRS_ADDR_PLC", U(c.descr));
    set("PRS_HS_NMB_PLC", c.hs), set("PRS_HS_LIT_PLC", c.hsLit), set("PRS_CRPS_NMB_PLC", c.crps);
    set("PRS_CRPS_LIT_PLC", c.crpsLit), set("PRS_STRN_NMB_PLC", c.strn), set("PRS_STRN_LIT_PLC", c.strnLit);
    set("PRS_KV_PLC", U(c.kv));
    set("KLADR_DESCR", U(c.descr)), set("STRT_NAME", U("Ленина")), set("STRT_SOCR", U("ул"));
    QString text;
    switch (c.form) {
      case PrsRgn:
      case Prs: text = Svc->GetPrsAddrText(&row, "_PLC", c.form == PrsRgn); break;
      case KladrDescr: text = TDtMdAddr::GetKladrDescrText(&row); break;
      case Format:
        text = Svc->FormatAddrText(c.addrId, c.strtId, c.hs, c.hsLit, c.crps, c.crpsLit, c.strn, c.strnLit, U(c.kv));
        break;
    }
    EXPECT_EQ(text, U(c.text)) << c.text;
  }
  // Columns of another suffix are missing: an empty text, the error kept.
  QString text, err;
  EXPECT_EQ(Svc->GetPrsAddrText(&row, "_REG", true), QString());
  EXPECT_FALSE(Svc->GetPrsAddrText(&row, "_REG", text, true, err));
  EXPECT_FALSE(err.isEmpty());
}

TEST_F(AddrSvcTest, GetKladrByCd) {
  QString name, socr, status;
  QVariant id;
  Svc->GetKladrByCd("5001000100000", name, socr, status, id);
  EXPECT_EQ(id.toInt(), 3);
  EXPECT_EQ((QStringList{name, socr, status}), (QStringList{U("Энск"), U("г"), "1"}));
  for (const char* cd : {"5099999999900", "", "50' OR '1'='1"}) {
    name = socr = status = "x";
    Svc->GetKladrByCd(cd, name, socr, status, id);
    EXPECT_TRUE(VarIsNull(id)) << cd;
    EXPECT_EQ((QStringList{name, socr, status}), (QStringList{"", "", ""})) << cd;
  }
}

TEST_F(AddrSvcTest, GetKladrCdByNames) {
  MsgRecorder msgs;
  struct Case {
    const char *rgn, *rgnSocr, *distr, *distrSocr, *town, *townSocr, *naspn, *naspnSocr;
    QStringList codes;
    QVariant id;
  } cases[] = {
      {"Московская", "обл", "Энский", "р-н", "Энск", "г", "Вишнёвка", "с", {"50", "010", "001", "001"}, 4},
      {"Московская", "обл", "Энский", "р-н", "Энск", "г", "", "", {"50", "010", "001", "000"}, 3},
      {"Московская", "обл", "", "", "Подольск", "г", "", "", {"50", "000", "002", "000"}, 5},
      // A town not under its region, found as a regional centre elsewhere.
      {"Москва", "г", "", "", "Подольск", "г", "", "", {"50", "000", "002", "000"}, 5},
      {"", "", "", "", "Подольск", "г", "", "", {"50", "000", "002", "000"}, 5},
      // Энск is no regional centre: outside its district it is not found.
      {"Москва", "г", "", "", "Энск", "г", "", "", {"00", "000", "000", "000"}, VarNull()},
      // A level sought and missed leaves the key Null though the region was found.
      {"Московская", "обл", "Нет", "р-н", "", "", "", "", {"50", "000", "000", "000"}, VarNull()},
      {"Московская", "обл", "", "", "", "", "Вишнёвка", "с", {"50", "000", "000", "000"}, VarNull()},
      {"Москва", "г", "", "", "", "", "", "", {"77", "000", "000", "000"}, 8},
      {"Моск'ва", "г", "", "", "", "", "", "", {"00", "000", "000", "000"}, VarNull()},
  };
  for (const Case& c : cases) {
    TAddrParts p;
    p.RgnName = U(c.rgn), p.RgnSocr = U(c.rgnSocr), p.DistrName = U(c.distr), p.DistrSocr = U(c.distrSocr);
    p.TownName = U(c.town), p.TownSocr = U(c.townSocr), p.NaspnName = U(c.naspn), p.NaspnSocr = U(c.naspnSocr);
    QVariant id = 77;
    Svc->GetKladrCdByNames(p, id);
    EXPECT_EQ((QStringList{p.RgnCd, p.DistrCd, p.TownCd, p.NaspnCd}), c.codes) << c.rgn << " " << c.town;
    EXPECT_EQ(VarToStr(id), VarToStr(c.id)) << c.rgn << " " << c.town;
    EXPECT_EQ(VarIsNull(id), VarIsNull(c.id)) << c.rgn << " " << c.town;
  }
  EXPECT_TRUE(msgs.Boxes().empty());
}

TEST_F(AddrSvcTest, GetAddrIdFromDescr) {
  MsgRecorder msgs;
  const QVariant N = VarNull();
  struct Case {
    const char* descr;
    QVariant addrId, strtId;
  } cases[] = {
      {"Московская,обл,Энский,р-н,Энск,г,,,ленина,УЛ", 3, 10},  // case does not matter
      {"Московская,обл,Энский,р-н,Энск,,,,Ленина,", 3, 10},      // nor a missing abbreviation
      {"Московская,обл,,,Энск,г,Вишнёвка,с,Садовая,ул", 4, 11},  // a district may be skipped
      {"Московская,обл,Энский,р-н,Энск,г,,,Садовая,ул", 3, N},   // that street is not the town's own
      {"Московская,обл,Энский,р-н,Энск,г,,,,", 3, N},
      {"Московская,обл,,,,,,,,", 1, N},
      {"Московская,обл,,,Подольск,г,,,Мира,ул", 5, N},  // the street is retired
      {"Московская,обл,Энский,р-н,Старый,г,,,,", N, N},  // a retired town
      {"Московская,обл,Нет,р-н,Энск,г,,,Ленина,ул", N, N},
      {"Энский,р-н,,,,,,,,", N, N},  // a district is no region
      {",,,,,,,,Ленина,ул", N, N},
      {"Моск'ва,г,,,,,,,,", N, N},
  };
  for (const Case& c : cases) {
    TAddrParts p;
    TDtMdAddr::SplitAddrDescr(U(c.descr), p);
    QVariant addrId = 1, strtId = 1;
    EXPECT_TRUE(Svc->GetAddrIdFromDescr(p, addrId, strtId)) << c.descr;
    EXPECT_EQ(VarToStr(addrId), VarToStr(c.addrId)) << c.descr;
    EXPECT_EQ(VarToStr(strtId), VarToStr(c.strtId)) << c.descr;
  }
  // An overlong name matches nothing.
  TAddrParts p;
  p.RgnName = QString(300, QChar(0x0416));
  QVariant addrId, strtId;
  EXPECT_TRUE(Svc->GetAddrIdFromDescr(p, addrId, strtId));
  EXPECT_TRUE(VarIsNull(addrId) && VarIsNull(strtId));
  EXPECT_TRUE(msgs.Boxes().empty());
}

// An address object loaded from a row and saved into another takes its ids
// anew from its names.
TEST_F(AddrSvcTest, AddrSaveAndLoadResolveIds) {
  MsgRecorder msgs;
  TClientDataSet ds;
  for (const char* c : {"ADDR_ID", "STRT_ID", "PRS_HS_NMB", "PRS_CRPS_NMB", "PRS_STRN_NMB", "KLADR_ACTIVE",
                        "STRT_ACTIVE"})
    ds.AddField(c, ftInteger);
  for (const char* c : {"PRS_ADDR", "PRS_HS_LIT", "PRS_CRPS_LIT", "PRS_STRN_LIT", "PRS_KV"}) ds.AddField(c, ftString, 240);
  ds.CreateDataSet();
  auto val = [&ds](const char* col) { return ds.FieldByName(QLatin1String(col))->Value(); };

  // A classifier address: loaded by its ids, saved under the same ids.
  ds.Append();
  ds.FieldByName("ADDR_ID")->SetValue(4);
  ds.FieldByName("STRT_ID")->SetValue(11);
  ds.FieldByName("PRS_HS_NMB")->SetValue(1);
  TAddr a(Svc.get());
  ASSERT_TRUE(a.LoadFromDataSet(&ds, ""));
  EXPECT_EQ(a.AddrText, U("Московская обл., Энский р-н., г. Энск, с. Вишнёвка, ул. Садовая, д.1"));
  ds.Append();
  ASSERT_TRUE(a.SaveToDataSet(&ds, ""));
  EXPECT_EQ(val("ADDR_ID").toInt(), 4);
  EXPECT_EQ(val("STRT_ID").toInt(), 11);
  EXPECT_EQ(val("KLADR_ACTIVE").toInt(), 1);
  EXPECT_EQ(val("STRT_ACTIVE").toInt(), 1);

  // A free-text address that the classifier knows gets its ids on saving,
  // and loads back as a classifier address.
  ds.Append();
  ds.FieldByName("PRS_ADDR")->SetValue(U("Московская,обл,Энский,р-н,Энск,г,,,Ленина,ул"));
  TAddr f(Svc.get());
  ASSERT_TRUE(f.LoadFromDataSet(&ds, ""));
  EXPECT_FALSE(f.UseKladr);
  ASSERT_TRUE(f.SaveToDataSet(&ds, ""));
  EXPECT_EQ(val("ADDR_ID").toInt(), 3);
  EXPECT_EQ(val("STRT_ID").toInt(), 10);
  EXPECT_TRUE(VarIsNull(val("PRS_ADDR")));
  TAddr back(Svc.get());
  ASSERT_TRUE(back.LoadFromDataSet(&ds, ""));
  EXPECT_TRUE(back.UseKladr);
  EXPECT_EQ(back.Parts.TownCd, "001");
  EXPECT_EQ(back.Parts.StrtCd, "50010001000000100");

  // A loaded classifier address moved to a settlement the street is not in:
  // both ids dropped, the text kept.
  back.SetNaspnName(U("Вишнёвка")), back.SetNaspnSocr(U("с")), back.SetPrsAddr(U("текст"));
  ASSERT_TRUE(back.SaveToDataSet(&ds, ""));
  EXPECT_TRUE(VarIsNull(val("ADDR_ID")) && VarIsNull(val("STRT_ID")));
  EXPECT_EQ(val("PRS_ADDR").toString(), U("текст"));

  // Loading a free-text row after a classifier one leaves no stale parts.
  ds.FieldByName("PRS_ADDR")->SetValue(U(",,,,Рогово,г"));
  ASSERT_TRUE(back.LoadFromDataSet(&ds, ""));
  EXPECT_EQ(back.Parts.RgnName, QString());
  EXPECT_EQ(back.Parts.StrtName, QString());
  EXPECT_EQ(back.AddrText, U("г. Рогово,"));
  EXPECT_TRUE(msgs.Boxes().empty());
}

}  // namespace
