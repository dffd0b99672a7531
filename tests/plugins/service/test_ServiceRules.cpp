// The rules of the substitutions as data: the service replacement by age
// and sex, and the choice of a department by care profile.
#include "ServiceRules.h"

#include <gtest/gtest.h>

TEST(ServiceRules, ReplacementCodeByAgeAndSex) {
  struct Case {
    int Pass, AgeAtCreation, AgeOnDec31;
    const char* Male;
    const char* Other;
  };
  const Case cases[] = {
      {0, 30, 30, "1.1.3.055", "1.1.3.057"}, {0, 36, 37, "1.1.3.055", "1.1.3.057"},
      {0, 37, 37, "", ""},                   {0, 38, 38, "", ""},
      {0, 38, 39, "1.1.3.056", "1.1.3.058"}, {0, 37, 39, "1.1.3.056", "1.1.3.058"},
      {0, 39, 39, "1.1.3.056", "1.1.3.058"}, {0, 60, 60, "1.1.3.056", "1.1.3.058"},
      {1, 42, 43, "1.1.3.059", "1.1.3.061"}, {1, 43, 44, "", ""},
      {1, 44, 44, "", ""},                   {1, 44, 45, "1.1.3.060", "1.1.3.062"},
      {1, 45, 45, "1.1.3.060", "1.1.3.062"},
  };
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
  const Case cases[] = {
      {{}, 4, TPodrChoice::NotFound, 0},      {{4}, 4, TPodrChoice::Same, 0},
      {{4}, 1, TPodrChoice::Set, 4},          {{4}, QVariant(), TPodrChoice::Set, 4},
      {{1, 2}, 2, TPodrChoice::AmbiguousKept, 0}, {{1, 2}, 4, TPodrChoice::Ambiguous, 0},
      {{1, 2}, QVariant(), TPodrChoice::Ambiguous, 0},
  };
  for (const Case& c : cases) {
    int podrId = 0;
    EXPECT_EQ(ChoosePodr(c.Candidates, c.Current, podrId), c.Choice);
    EXPECT_EQ(podrId, c.New);
  }
  EXPECT_EQ(cStomUslGrpId, 3);
  EXPECT_EQ(cPlcVisCdCase, 1);
  EXPECT_EQ(cRsIntrCsCdDefault, 0);
  EXPECT_DOUBLE_EQ(cRsIntrCsCfDefault, 1.0);
}
