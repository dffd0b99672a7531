// The fixed rows of form 12 without a database: the tables' row counts,
// the row keys and texts, and the rows a diagnosis code counts in.
#include "ClientDataSet.h"
#include "RepF12Rows.h"

#include <gtest/gtest.h>

namespace {
QStringList F12Keys(const QStringList& strNmbs) {
  QStringList keys;
  for (const QString& n : strNmbs) keys << F12RowKey(n);
  return keys;
}
}  // namespace

TEST(RepF12Rows, TheTablesAndTheirRows) {
  TClientDataSet ds;
  ds.FieldDefs.Add(QStringLiteral("SECTION_NMB"), ftString, 4);
  ds.FieldDefs.Add(QStringLiteral("STR_NMB"), ftString, 10);
  ds.FieldDefs.Add(QStringLiteral("STR_NMB_IND"), ftString, 8);
  ds.FieldDefs.Add(QStringLiteral("DSUN_CD_LST"), ftString, 200);
  ds.FieldDefs.Add(QStringLiteral("STR_NAME"), ftString, 400);
  ds.CreateDataSet();
  ds.SetLogChanges(false);
  QString errText;
  for (int group = 1; group <= 5; ++group) ASSERT_TRUE(AddSectionRows(ds, group, errText)) << errText.toStdString();
  const std::map<QString, int> expected{{"1000", 200}, {"2000", 208}, {"3000", 209}, {"4000", 206}, {"1500", 40},
                                        {"1100", 15},  {"2100", 15},  {"3100", 15},  {"4100", 15},  {"1600", 10}};
  std::map<QString, int> counts;
  for (ds.First(); !ds.Eof(); ds.Next()) ++counts[ds.FieldValue(QStringLiteral("SECTION_NMB")).toString()];
  EXPECT_EQ(counts, expected);
  EXPECT_EQ(F12SingleRowTables().size(), 9);
  // The first group: its disease rows, then its Z rows, each in list order.
  ds.First();
  EXPECT_EQ(ds.FieldValue(QStringLiteral("STR_NMB")).toString(), "1.0");
  EXPECT_EQ(ds.FieldValue(QStringLiteral("STR_NAME")).toString(), "Всего");
  ds.Next();
  EXPECT_EQ(ds.FieldValue(QStringLiteral("STR_NAME")).toString(),
            "  в том числе: некоторые инфекционные и паразитные болезни");
  ds.SetIndexFieldNames(QStringLiteral("SECTION_NMB;STR_NMB_IND"));
  ASSERT_TRUE(ds.Locate(QStringLiteral("SECTION_NMB;STR_NMB"), QVariantList{"1000", "5.9"}));
  ds.Next();
  EXPECT_EQ(ds.FieldValue(QStringLiteral("STR_NMB")).toString(), "5.10");
}

TEST(RepF12Rows, TheRowKeys) {
  const std::pair<const char*, const char*> cases[] = {
      {"1.0", "01000000"}, {"3.1.1", "03010100"}, {"10.4.1.1", "10040101"}, {"5.10", "05100000"}};
  for (const auto& [nmb, key] : cases) EXPECT_EQ(F12RowKey(QString::fromLatin1(nmb)), key) << nmb;
  EXPECT_LT(F12RowKey("5.9"), F12RowKey("5.10"));
}

TEST(RepF12Rows, TheRowsOfACode) {
  const struct {
    const char* code;
    QStringList dis;  // printed numbers of the disease rows
    QStringList z;    // and of the Z rows
  } cases[] = {
      {"B17", {"1.0", "2.0", "2.3"}, {}},
      {"E113", {"1.0", "5.0", "5.2", "5.2.1", "5.2.3"}, {}},
      {"E1031", {"1.0", "5.0", "5.2", "5.2.2"}, {}},
      {"H50", {"1.0", "8.0", "8.11"}, {}},
      {"H330", {"1.0", "8.0", "8.5"}, {}},
      {"J09", {"1.0", "11.0"}, {}},
      {"P07", {"1.0", "17.0"}, {}},
      {"U071", {"21.0"}, {}},
      {"Z822", {}, {"1.0", "1.7", "1.7.1.1"}},
      {"Z80", {}, {"1.0", "1.7", "1.7.1"}},
      {"Z0271", {}, {"1.0", "1.1"}},
  };
  for (const auto& c : cases) {
    QStringList keys;
    GetDgnsRowKeys(QString::fromLatin1(c.code), keys);
    EXPECT_EQ(keys, F12Keys(c.dis) + F12Keys(c.z)) << c.code;
  }
  // An autism code: row 6.2 exists only in the tables of children.
  QStringList keys;
  GetDgnsRowKeys(QStringLiteral("F840"), keys);
  EXPECT_TRUE(keys.contains(F12RowKey("6.2")));
  for (const TF12Row& r : F12Rows())
    if (!r.Z && r.StrNmb == u"6.2") {
      EXPECT_EQ(r.Tables, (QStringList{"1000", "2000"}));
    }
  // Row 1600's own row: not in table 1100.
  for (const TF12Row& r : F12Rows())
    if (r.Z && r.StrNmb == u"1.7.1.1") {
      EXPECT_EQ(r.Tables, QStringList{"1600"});
    }
}
