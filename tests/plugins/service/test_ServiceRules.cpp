// The rules of the substitutions as data: the service replacement by age
// and sex, and the choice of a department by care profile.
#include "ServiceRules.h"

#include <gtest/gtest.h>

// Each row is checked for "М", for "Ж" and for a null sex, and the null sex must give the same
// code as "Ж".
TEST(ServiceRules, ReplacementCodeByAgeAndSex) {
  struct Case {
    int Pass, AgeAtCreation, AgeOnDec31;
    const char* Male;
    const char* Other;
  };
  // Rows that differ in one age show which age decides. 36/37 gives the lower code and 37/37 none,
  // so the lower band goes by age at creation. 38/38 gives none and 38/39 the upper code, so the
  // upper band goes by the age on 31 December. An empty string means no replacement.
  const Case cases[] = {
      {0, 30, 30, "1.1.3.055", "1.1.3.057"}, {0, 36, 37, "1.1.3.055", "1.1.3.057"},
      {0, 37, 37, "", ""},                   {0, 38, 38, "", ""},
      {0, 38, 39, "1.1.3.056", "1.1.3.058"}, {0, 37, 39, "1.1.3.056", "1.1.3.058"},
      {0, 39, 39, "1.1.3.056", "1.1.3.058"}, {0, 60, 60, "1.1.3.056", "1.1.3.058"},
      {1, 42, 43, "1.1.3.059", "1.1.3.061"}, {1, 43, 44, "", ""},
      {1, 44, 44, "", ""},                   {1, 44, 45, "1.1.3.060", "1.1.3.062"},
      {1, 45, 45, "1.1.3.060", "1.1.3.062"},
  };
  // Pass in the table is an index into cReplUslCdPasses, so the order of the passes is fixed here
  // first.
  EXPECT_STREQ(cReplUslCdPasses[0].SrcCd, "1.1.3.035");
  EXPECT_STREQ(cReplUslCdPasses[1].SrcCd, "1.1.3.036");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Pass << " " << c.AgeAtCreation << "/" << c.AgeOnDec31);
    const TReplUslCdPass& pass = cReplUslCdPasses[c.Pass];
    EXPECT_EQ(ReplUslCdExtFor(pass, c.AgeAtCreation, c.AgeOnDec31, QStringLiteral("М")), QLatin1String(c.Male));
    EXPECT_EQ(ReplUslCdExtFor(pass, c.AgeAtCreation, c.AgeOnDec31, QStringLiteral("Ж")), QLatin1String(c.Other));
    EXPECT_EQ(ReplUslCdExtFor(pass, c.AgeAtCreation, c.AgeOnDec31, QString()), QLatin1String(c.Other));
  }
}

TEST(ServiceRules, DepartmentCandidatesAndChoice) {
  // 1 and 2 list profile 41 without a branch code, 3 lists it with one, 4 lists 42.
  const std::vector<TPodrPrf> podrs{{1, false, {41}}, {2, false, {41, 43}}, {3, true, {41}}, {4, false, {42}}};
  EXPECT_EQ(PodrCandidatesForPrf(podrs, 41, false), QList<int>({1, 2}));
  // The branch flag must match exactly: asking for a branch code leaves out 1 and 2, although they
  // list profile 41 too.
  EXPECT_EQ(PodrCandidatesForPrf(podrs, 41, true), QList<int>({3}));
  EXPECT_EQ(PodrCandidatesForPrf(podrs, 42, false), QList<int>({4}));
  EXPECT_TRUE(PodrCandidatesForPrf(podrs, 42, true).isEmpty());
  EXPECT_TRUE(PodrCandidatesForPrf(podrs, QVariant(), false).isEmpty());
  struct Case {
    QList<int> Candidates;
    QVariant Current;
    TPodrChoice Choice;
    int New;
  };
  // Only Set yields an id. With several candidates the current department decides: 2 is among {1,
  // 2} and is kept, while 4 or null is ambiguous.
  const Case cases[] = {
      {{}, 4, TPodrChoice::NotFound, 0},      {{4}, 4, TPodrChoice::Same, 0},
      {{4}, 1, TPodrChoice::Set, 4},          {{4}, QVariant(), TPodrChoice::Set, 4},
      {{1, 2}, 2, TPodrChoice::AmbiguousKept, 0}, {{1, 2}, 4, TPodrChoice::Ambiguous, 0},
      {{1, 2}, QVariant(), TPodrChoice::Ambiguous, 0},
  };
  for (const Case& c : cases) {
    // Reset for each case, so that an id from an earlier Set cannot carry over.
    int podrId = 0;
    EXPECT_EQ(ChoosePodr(c.Candidates, c.Current, podrId), c.Choice);
    EXPECT_EQ(podrId, c.New);
  }
  EXPECT_EQ(cStomUslGrpId, 3);
  EXPECT_EQ(cPlcVisCdCase, 1);
  EXPECT_EQ(cRsIntrCsCdDefault, 0);
  EXPECT_DOUBLE_EQ(cRsIntrCsCfDefault, 1.0);
}

// The items of the profession correction: one per patient and day, the
// first read; and the branch for an item.
TEST(ServiceRules, ProfessionItemsAndBranches) {
  const QDate d1(2024, 5, 10), d2(2024, 5, 11);
  const std::vector<TScStWorkItem> rows{{1, 501, d1}, {1, 502, d1}, {1, 502, d2}, {2, 502, d1}, {2, 501, d1}};
  // Input order matters: on d1 patient 1 keeps 501 but patient 2 keeps 502, each being the first
  // read.
  EXPECT_EQ(ScStWorkItems(rows), (std::vector<TScStWorkItem>{{1, 501, d1}, {1, 502, d2}, {2, 502, d1}}));
  struct Case {
    int Count;
    QVariant Prfs;
    QDate Beg;
    TScStWorkAct Act;
  };
  // The count outranks a matching profession, as two rows give Skip even for 501. With one row
  // holding another profession, a start on the item's own day changes that row, and an earlier
  // start gives AddAndEnd.
  const Case cases[] = {
      {2, 501, d1, TScStWorkAct::Skip},       {0, QVariant(), QDate(), TScStWorkAct::Add},
      {1, QVariant(), d2, TScStWorkAct::SetPrfs}, {1, 501, QDate(2020, 1, 1), TScStWorkAct::Same},
      {1, 502, d1, TScStWorkAct::SetPrfsDay}, {1, 502, QDate(2020, 1, 1), TScStWorkAct::AddAndEnd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.Act));
    EXPECT_EQ(ScStWorkAction(c.Count, c.Prfs, c.Beg, 501, d1), c.Act);
  }
}

TEST(ServiceRules, SnilsLayout) {
  // Digits are left-padded with zeros to eleven: "123456789" becomes 00123456789, then 001-234-567
  // 89. No digits, or more than eleven, give no value, marked here by nullptr.
  const std::pair<const char*, const char*> cases[] = {
      {"123 456 789 01", "123-456-789 01"}, {"123456789", "001-234-567 89"}, {"123-456-789 01", "123-456-789 01"},
      {"12345678901", "123-456-789 01"},   {"1", "000-000-000 01"},          {"abc", nullptr},
      {"123456789012", nullptr},           {"", nullptr},
  };
  for (const auto& [in, out] : cases) {
    SCOPED_TRACE(in);
    const auto f = SnilsFormatted(QString::fromLatin1(in));
    if (out) EXPECT_EQ(f.value_or(QString()), QLatin1String(out));
    else EXPECT_FALSE(f.has_value());
  }
}

TEST(ServiceRules, CurrentDistrictLinkRealisationDayAndYearBounds) {
  const QDate a(2023, 1, 1), b(2024, 1, 1);
  EXPECT_EQ(PrsUchCurrentLink({}), 0);
  EXPECT_EQ(PrsUchCurrentLink({{7, a}}), 7);
  // The latest date wins over a higher id, and a null date ranks below a real one. Equal dates go
  // to the higher id, whatever the input order.
  EXPECT_EQ(PrsUchCurrentLink({{9, a}, {3, b}, {2, QDate()}}), 3);
  EXPECT_EQ(PrsUchCurrentLink({{40, b}, {41, b}, {45, a}}), 41);
  EXPECT_EQ(PrsUchCurrentLink({{41, b}, {40, b}}), 41);
  EXPECT_EQ(PrsUchCurrentLink({{5, QDate()}, {4, QDate()}}), 5);

  // Year and month come from the first date and the day from the second, cut to the month's
  // length: day 31 in September becomes 30.
  EXPECT_EQ(CntrctRealizDate(QDate(2024, 9, 5), QDate(2023, 1, 31)), QDate(2024, 9, 30));
  EXPECT_EQ(CntrctRealizDate(QDate(2024, 2, 1), QDate(2023, 1, 30)), QDate(2024, 2, 29));
  EXPECT_EQ(CntrctRealizDate(QDate(2023, 2, 1), QDate(2023, 1, 29)), QDate(2023, 2, 28));
  EXPECT_EQ(CntrctRealizDate(QDate(2024, 10, 20), QDate(2024, 2, 15)), QDate(2024, 10, 15));

  const auto [beg, end] = LogChangeYearBounds(2022);
  EXPECT_EQ(beg, QDate(2022, 1, 1));
  EXPECT_EQ(end, QDate(2022, 12, 31));
}
