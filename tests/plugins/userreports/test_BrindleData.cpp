// The report data module: the report variables, and the condition and code
// routines of the builders; the diagnosis-list condition.
#include "BrindleTest.h"
#include "DMBrindle.h"
#include "DTools2Sql.h"
#include "UnGlbVar.h"

#include <gtest/gtest.h>

// Two values enter through setters and two through plain fields, and each is read back by name
// through frxReportGetValue. An invalid QVariant as the expected value marks a name that must get
// no answer.
TEST_F(BrindleTest, TheReportVariables) {
  TDtMdBrindle& dm = *Make().DtMdBrindle();
  dm.SetRepTitle("Заголовок");
  dm.SetRepPrmDescr("Параметры");
  dm.PrsCrdNmb = "12/3";
  dm.PrsCrdNmbExt = "A-12";
  const std::pair<const char*, QVariant> cases[] = {
      {"RepTitle", "Заголовок"},
      {"PrsCrdNmb", "12/3"},
      {"PrsCrdNmbExt", "A-12"},
      {"RepPrmDescr", "Параметры"},
      {"LPUAddrDescr", "г. Тюмень, ул. Ленина, 1"},
      {"LPUName", "Поликлиника 5"},
      {"LPUNameSh", "П-ка 5"},
      {"LPUOGRN", "1027200000000"},
      {"TitleDoctMain", "Главный врач"},
      {"LPUDoctMain", "Петров, Иван, Ильич"},
      {"reptitle", QVariant()},  // names are compared exactly
      {"NoSuchVariable", QVariant()},
  };
  for (const auto& [name, expected] : cases) {
    SCOPED_TRACE(name);
    // A fresh value for each name, so that the answer to an earlier name can't pass for the answer
    // to this one.
    QVariant value;
    dm.frxReportGetValue(QString::fromUtf8(name), value);
    EXPECT_EQ(value.isValid(), expected.isValid());
    if (expected.isValid()) {
      EXPECT_EQ(value.toString(), expected.toString());
    }
  }
  // The institution is read afresh on each request: the current one of the settings.
  gGlbVar->SetLpu(6);
  QVariant head;
  dm.frxReportGetValue("LPUDoctMain", head);
  // The three name parts are joined with ", " even when all are empty, so institution 6, without a
  // head here, gives the two separators alone.
  EXPECT_EQ(head.toString(), ", , ");
  QVariant name;
  dm.frxReportGetValue("LPUName", name);
  EXPECT_EQ(name.toString(), "Больница 6");
  EXPECT_TRUE(Errors.Messages.isEmpty());
}

// One text serves all the calls: each must replace what the former left, and the empty list must
// clear it.
TEST(BrindleConditions, OrEqCondition) {
  QString text;
  TDtMdBrindle::OrEqCondition("VisDS.DSUN_CD", {"L80", "L88"}, text);
  EXPECT_EQ(text, "(VisDS.DSUN_CD = 'L80') OR (VisDS.DSUN_CD = 'L88')");
  TDtMdBrindle::OrEqCondition("VisDS.DSUN_CD", {"L100"}, text);
  EXPECT_EQ(text, "(VisDS.DSUN_CD = 'L100')");
  TDtMdBrindle::OrEqCondition("VisDS.DSUN_CD", {}, text);
  EXPECT_EQ(text, "");
  TDtMdBrindle::OrEqCondition("C", {"A'1"}, text);
  EXPECT_EQ(text, "(C = 'A''1')");
}

// The date comes in as a finished SQL literal, quotes included. A period that begins and ends on
// that same day doesn't match: the first branch needs an earlier beginning, the second a later
// end.
TEST(BrindleConditions, PrsUchOnDateCond) {
  QString text;
  PrsUchOnDateCond("PU", "'01.03.2024'", text);
  EXPECT_EQ(text,
            "(((PU.PRSUCH_DT_BEG < '01.03.2024') AND ((PU.PRSUCH_DT_END >= '01.03.2024') OR (PU.PRSUCH_DT_END IS "
            "NULL))) OR ((PU.PRSUCH_DT_BEG = '01.03.2024') AND ((PU.PRSUCH_DT_END > '01.03.2024') OR "
            "(PU.PRSUCH_DT_END IS NULL))) OR ((PU.PRSUCH_DT_BEG IS NULL) AND (PU.PRSUCH_DT_END IS NULL)))");
}

TEST(BrindleConditions, FormatKladrCd) {
  struct TCase {
    const char *Place, *Street, *Text;
  };
  // The place has 13 digits, cut 2-3-3-3-2; the street has 17, cut 2-3-3-3-4-2. A street that lies
  // in the place is printed alone, one of another place follows it after a slash.
  const TCase cases[] = {
      {"7200000100000", "", "72.000.001.000.00"},
      {"7200000100000", "72000001000012300", "72.000.001.000.0123.00"},
      {"7200000100000", "72000002000045600", "72.000.001.000.00 / 72.000.002.000.0456.00"},
  };
  for (const TCase& c : cases) {
    QString text;
    FormatKladrCd(c.Place, c.Street, text);
    EXPECT_EQ(text, c.Text) << c.Place << " " << c.Street;
  }
}

// Three-character codes become ranges and longer ones equalities. An upper bound is filled with
// nines to seven characters (B99 gives B999999), while the longer B9912345 stays as it is. An
// empty item in the middle gives D = '', a trailing one is dropped. Both functions must overwrite
// the old text with the same condition.
TEST(BrindleConditions, DgnsCdLstCond) {
  const std::pair<const char*, const char*> cases[] = {
      {"A00-B99, C10", " AND ((D BETWEEN 'A00' AND 'B999999') OR (D BETWEEN 'C10' AND 'C109999'))"},
      {"D50.1", " AND ((D = 'D501'))"},
      {"D50 . 1", " AND ((D = 'D501'))"},
      {"A00-A00.9", " AND ((D BETWEEN 'A00' AND 'A009999'))"},
      {"", ""},
      {"A011,,B020", " AND ((D = 'A011') OR (D = '') OR (D = 'B020'))"},
      {"A00-B9912345", " AND ((D BETWEEN 'A00' AND 'B9912345'))"},
      {"A1'5", " AND ((D = 'A1''5'))"},
      {"A00,", " AND ((D BETWEEN 'A00' AND 'A009999'))"},
  };
  for (const auto& [list, cond] : cases) {
    QString text = "left over";
    DgnsCdLstCond("D", list, text);
    EXPECT_EQ(text, cond) << list;
    DgnsCdLstToSqlCond("D", list, text);
    EXPECT_EQ(text, cond) << list;
  }
}
