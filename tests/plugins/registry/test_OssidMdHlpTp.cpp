// The medical-help kind of a row (the department's variants, then the
// fixed rule) and the group coefficients on a date.
#include "DMOssidIB.h"
#include "DTools2Text.h"
#include "OssidModuleTest.h"
#include "RegistryFixture.h"
#include "UnClinStatGrpCoeff.h"
#include "UnGlbVar.h"
#include "UnMdHlpTpRslt.h"
#include "VarUtils.h"

#include <gtest/gtest.h>

namespace {
// Pins the choice of help kind at two levels: the bare rule functions, called with literal
// arguments, and the module's lookup over department variants and staff sets that the fixture
// inserts. Kinds are compared as text, with null shown as "-", so a row left without a kind can't
// pass for a number. The rest loads group coefficients for a service and date, then compares the
// database's rounding functions with RoundHalfAway, so sums agree whichever side rounds.
QString Kind(const QVariant& v) { return VarIsNull(v) ? QStringLiteral("-") : QString::number(v.toInt()); }

TEST(MdHlpTpRule, KindByGroupOptionSpecialtyAndExternalCode) {
  struct Case {
    int Grp;
    bool DayStac;
    bool Link;
    int V021;
    bool Htv;
    const char* Ext;
    const char* Expected;
  };
  // Neighbouring rows differ in one input to show which one decides. Group 2 with code 206 gives
  // 13, no kind once Link is set, and 31 once DayStac is set too. In group 1 two external codes
  // give 4 whatever Htv is; otherwise Htv chooses between 31 and 32.
  const Case cases[] = {
      {1, false, false, 0, false, "1.2.1.032", "4"},   {1, false, false, 0, true, "1.2.1.033", "4"},
      {1, false, false, 0, false, "1.2.1.099", "31"},  {1, false, false, 0, true, "", "32"},
      {2, true, true, 206, false, "", "31"},           {2, true, false, 39, true, "", "32"},
      {2, false, true, 76, false, "", "12"},           {2, false, false, 206, false, "", "13"},
      {2, false, true, 206, false, "", "-"},           {2, false, true, 233, false, "", "-"},
      {2, false, true, 27, false, "", "13"},           {3, false, false, 39, false, "1.2.3.079", "4"},
      {3, false, false, 95, false, "1.2.3.080", "4"},  {3, false, false, 49, false, "", "12"},
      {3, false, false, 215, false, "", "11"},         {3, false, true, 27, false, "", "13"},
      {4, false, false, 0, false, "9.4.1", "2"},       {4, false, false, 0, false, "1.2.4.011", "21"},
      {4, false, false, 0, false, "1.1.4.001", "21"},  {4, false, false, 0, false, "1.2.4.009", "22"},
      {4, false, false, 0, false, "1.2.4.010", "-"},   {5, true, true, 39, true, "9.4.1", "-"},
      {0, false, false, 39, false, "1.2.1.012", "-"},
  };
  for (const Case& c : cases) {
    // Starts at a number that no case expects, so a rule that returns without writing shows as
    // "99" instead of passing for "no kind".
    QVariant kind = 99;
    MdHlpTpRule(c.Grp, c.DayStac, kind, c.Link, c.V021, c.Htv, QLatin1String(c.Ext));
    EXPECT_EQ(Kind(kind), QLatin1String(c.Expected))
        << c.Grp << " " << c.DayStac << c.Link << " " << c.V021 << " " << c.Htv << " " << c.Ext;
  }
}

TEST(MdHlpTpRule, ListRulesWithEmptyLists) {
  for (int value : {0, 5, 100000})
    EXPECT_TRUE(MdHlpTpListRule(-1, {}, value));
  // Option 0 means "not in the list" and option 1 "in the list", so an empty list accepts the
  // value under 0 and refuses it under 1.
  EXPECT_TRUE(MdHlpTpListRule(0, {}, 5));
  EXPECT_FALSE(MdHlpTpListRule(1, {}, 5));
  EXPECT_TRUE(MdHlpTpListRule(1, {4, 40000}, 40000));  // ids past 32767
  EXPECT_FALSE(MdHlpTpListRule(0, {4, 40000}, 40000));
  // An option other than -1, 0 and 1 refuses even a listed value.
  EXPECT_FALSE(MdHlpTpListRule(2, {5}, 5));
}

class MdHlpTp : public OssidModuleTest {
protected:
  void SetUp() override {
    OssidModuleTest::SetUp();
    // The sets differ in both specialty (4 and 40001) and V021 code (76 and 206), so switching the
    // set alone can change a variant's match or the rule's answer.
    Fix().StaffSet(40, 4, 76).StaffSet(41, 40001, 206, QStringLiteral("Сестра Петрова"));
    Fix().Service(501, 2).Service(502, 3).Service(40002, 2);
  }
  QString Kind40(int podrId, int grp, int usl, int set) {
    QVariant kind = 99;
    // A lookup that fails is reported here, so "-" from this helper means a successful lookup that
    // found no kind.
    EXPECT_TRUE(Module->GetMdHlpTp(podrId, grp, kind, usl, set)) << Module->LastError().toStdString();
    return Kind(kind);
  }
};

// The department's variants first (the first that fits wins), else the
// rule over the main specialist's V021 code and the settings.
TEST_F(MdHlpTp, VariantsBeforeTheRule) {
  // The fifth and sixth arguments are the specialty and service options, read as in the list rule,
  // with their lists after them. For department 31, set 40 has specialty 4 and misses variant 1;
  // service 501 then fits variant 2, and service 40002 falls through to variant 3.
  Fix().HelpKindVariant(1, 31, 2, 21, 1, -1, {40001});          // specialty 40001 only
  Fix().HelpKindVariant(2, 31, 2, 22, -1, 1, {}, {501});        // service 501 only
  Fix().HelpKindVariant(3, 31, 2, 23, -1, -1);                  // any, after the others
  Fix().HelpKindVariant(4, 32, 2, 24, 1, -1);                   // specialty list empty: never
  Fix().HelpKindVariant(5, 33, 2, 25, 0, 0);                    // nothing listed: always
  EXPECT_EQ(Kind40(31, 2, 40002, 41), QStringLiteral("21"));    // specialty past 32767
  EXPECT_EQ(Kind40(31, 2, 501, 40), QStringLiteral("22"));
  EXPECT_EQ(Kind40(31, 2, 40002, 40), QStringLiteral("23"));
  EXPECT_EQ(Kind40(32, 2, 501, 40), QStringLiteral("12"));      // the rule: V021 76
  EXPECT_EQ(Kind40(33, 2, 501, 41), QStringLiteral("25"));
  EXPECT_EQ(Kind40(34, 3, 502, 41), QStringLiteral("11"));      // the rule: V021 206
  EXPECT_EQ(Kind40(34, 2, 501, 99), QStringLiteral("13"));      // no staff set: V021 0
  TGlbVar* glb = GlbVarGet(DtMdObj());
  // Changed between calls on the same module, so the lookup has to use the current setting. The
  // two answers below match the rule table's rows for group 2, code 206 with Link set, without and
  // with DayStac.
  glb->IsLinkPerson = true;
  EXPECT_EQ(Kind40(34, 2, 501, 41), QStringLiteral("-"));
  glb->IsMdhlpDaystacSpec = true;
  EXPECT_EQ(Kind40(34, 2, 501, 41), QStringLiteral("31"));
}

TEST_F(MdHlpTp, StaffSetDescription) {
  QString descr = QStringLiteral("прежнее");
  Module->GetMdPrsSetDescr(41, descr);
  EXPECT_EQ(descr, QStringLiteral("Сестра Петрова"));
  // The text still holds the name from the previous call, so an empty result proves that a null
  // set clears it.
  Module->GetMdPrsSetDescr(VarNull(), descr);
  EXPECT_EQ(descr, QString());
}

class ClinStatGrpCoeff : public RegistryTest {};

// The newest row valid on the date for the service, else the row without a
// service; zeros (and true) when none fits.
TEST_F(ClinStatGrpCoeff, ServiceRowThenGroupRowThenZeros) {
  // Service -1 stands for no service and a null end date for an open period. In August both open
  // rows fit and the later begin wins with 0.9; service 40001 gets it too, its own row having
  // ended on 30 June.
  Fix().Coeff(7, -1, QDate(2024, 1, 1), QDate(), 0.8);
  Fix().Coeff(7, -1, QDate(2024, 7, 1), QDate(), 0.9);
  Fix().Coeff(7, 40001, QDate(2024, 1, 1), QDate(2024, 6, 30), 1.5);
  Fix().Coeff(8, 40001, QDate(2024, 1, 1), QDate(), 2.0);
  struct Case {
    int CsgId, UslId;
    QDate Date;
    double KoefD;
  };
  const Case cases[] = {
      {7, 40001, QDate(2024, 3, 1), 1.5},  {7, 40001, QDate(2024, 8, 15), 0.9}, {7, 5, QDate(2024, 3, 1), 0.8},
      {7, 5, QDate(2023, 12, 31), 0.0},    {8, 5, QDate(2024, 3, 1), 0.0},      {8, 40001, QDate(2024, 3, 1), 2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.CsgId * 100000 + c.UslId);
    TClinStatGrpCoeff coeff(DtMdObj());
    coeff.SetId(c.CsgId);
    // A leftover value: when no row fits, the load has to write the zeros itself.
    coeff.CSGCF_KOEF_D = 77;
    ASSERT_TRUE(coeff.LoadCoeff(c.UslId, c.Date)) << coeff.LastError().toStdString();
    EXPECT_DOUBLE_EQ(coeff.CSGCF_KOEF_D, c.KoefD);
    // Works because no inserted coefficient is 0; a case that expects a stored 0 would need its
    // own flag.
    const bool found = c.KoefD != 0;
    EXPECT_DOUBLE_EQ(coeff.CSGCF_BZTSZ, found ? 25000.5 : 0);
    EXPECT_EQ(coeff.CSGCF_VER_KSG, found ? 3 : 0);
    EXPECT_EQ(coeff.CSGCF_SL_K, found ? 1 : 0);
    EXPECT_DOUBLE_EQ(coeff.CSGCF_KOEF_U, found ? 1.3 : 0);
  }
}

// Rounding of registry sums in the database agrees with the program's.
TEST_F(ClinStatGrpCoeff, DatabaseRoundingMatchesThePrograms) {
  for (const double v : {2.345, -2.345, 2.344, 0.005, -0.005, 1.5, -1.5, 123.455})
    for (const int dec : {0, 2}) {
      // QString::arg writes a double with six significant digits, so 123.455 reaches the database
      // whole, while a longer value would be shortened before the database rounds it.
      const QString sql = QStringLiteral("SELECT DROUNDTFOMS(%1, %2), DROUND(%1, %2) FROM RDB$DATABASE").arg(v).arg(dec);
      EXPECT_DOUBLE_EQ(ValueCommitted(sql).toDouble(), RoundHalfAway(v, dec)) << v << " " << dec;
      EXPECT_DOUBLE_EQ(
          ValueCommitted(QStringLiteral("SELECT DROUND(%1, %2) FROM RDB$DATABASE").arg(v).arg(dec)).toDouble(),
          RoundHalfAway(v, dec));
    }
}

}  // namespace
