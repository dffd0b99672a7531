// The report base with a test report: the template's own column-header
// variable, the variables cleared after a run, the run without a preview,
// a failed Prepare, the variables served, the groups; and the filter helpers.
#include "BrindleTest.h"
#include "ClientDataSet.h"
#include "DMObj.h"
#include "Exceptions.h"
#include "IBSQL.h"
#include "RepBase.h"
#include "RepReport.h"

#include <gtest/gtest.h>

namespace {
// A minimal report with two fixed rows and a fixed title. PrepareOk forces a failure from outside,
// and Builds shows whether Execute got as far as the data.
class TRepTest : public TRepBase {
public:
  using TRepBase::TRepBase;
  bool PrepareOk = true;
  int Builds = 0;
  // The base Prepare runs first in either case; PrepareOk can only turn its success into a
  // failure.
  bool Prepare() override { return TRepBase::Prepare() && PrepareOk; }
  // The rows go into the inherited clDSSel, which keeps ownership; the caller gets a plain pointer
  // that is valid only as long as the report object.
  TDataSet* BuildDataSet() override {
    ++Builds;
    DefineSel([](TClientDataSet& ds) { ds.FieldDefs.Add("NAME", ftString, 20); });
    for (const char* n : {"Первая", "Вторая"}) {
      clDSSel->Append();
      clDSSel->FieldByName("NAME")->SetAsString(n);
      clDSSel->Post();
    }
    return clDSSel.get();
  }
  void GetRepTitle(QString& title) override { title = QStringLiteral("Тестовый отчет"); }
};

class RepBase : public BrindleTest {
protected:
  // A template whose MasterData names no link: the base binds it.
  QString Tpl(const QVariant& own) {
    // An invalid QVariant leaves the Variables block out altogether, while 0 writes value="0". The
    // test can thus tell a template without the variable from one that switches it off.
    const QString vars = own.isValid() ? QStringLiteral("<Variables><Variable name=\"ShowColumnHeader\" value=\"%1\"/>"
                                                        "</Variables>")
                                             .arg(own.toString())
                                       : QString();
    return Template("Test.fr3", QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Report>%1<Page name=\"Page\">"
                                               "<ReportTitle name=\"rt\" height=\"8\"><Text name=\"t\" width=\"100\" "
                                               "height=\"8\">[RepTitle]</Text></ReportTitle>"
                                               "<MasterData name=\"MasterData\" height=\"5\"><Text name=\"m\" "
                                               "width=\"100\" height=\"5\">[frxDBDSSel.\"NAME\"]</Text></MasterData>"
                                               "</Page></Report>")
                                    .arg(vars));
  }
};

// QStringList::contains compares whole strings, so the text must be a complete printed item on
// some page, not a part of one.
bool Printed(const std::vector<QStringList>& pages, const QString& text) {
  for (const QStringList& p : pages)
    if (p.contains(text)) return true;
  return false;
}
}  // namespace

TEST_F(RepBase, ExecuteBindsShowsAndClearsTheVariables) {
  Make();
  // With no variable in the template the base supplies true. With its own 0 or 1 the template
  // wins, and the value arrives as the text "0" or "1", not as a bool.
  const std::pair<QVariant, QVariant> cases[] = {{QVariant(), true}, {0, "0"}, {1, "1"}};
  for (const auto& [own, seen] : cases) {
    SCOPED_TRACE(own.toString().toStdString());
    Shown.clear();
    TRepTest rep(Tpl(own), DtMdObj());
    EXPECT_TRUE(rep.Execute(true));
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].ShowColumnHeader, seen);
    EXPECT_TRUE(Printed(Shown[0].Texts, "Первая"));
    EXPECT_TRUE(Printed(Shown[0].Texts, "Вторая"));
    EXPECT_TRUE(Printed(Shown[0].Texts, "Тестовый отчет"));
    ASSERT_NE(rep.MasterDataBand, nullptr);
    EXPECT_EQ(rep.MasterDataBand->DataSetName, "frxDBDSSel");
    // Execute leaves the report without variables and with its dataset closed, which is why the
    // values above are read from the Shown record taken during the run and not from rep.
    EXPECT_TRUE(rep.frxReport->VariableNames().isEmpty());
    EXPECT_FALSE(rep.clDSSel->Active());
  }
}

TEST_F(RepBase, WithoutShowItBuildsAndBindsOnly) {
  Make();
  TRepTest rep(Tpl(QVariant()), DtMdObj());
  EXPECT_TRUE(rep.Execute(false));
  EXPECT_TRUE(Shown.empty());
  // Without showing, the template is still loaded and the dataset bound, but the report is not
  // prepared. The variables are cleared on this path as well.
  EXPECT_EQ(Rec.Preparations, 0);
  EXPECT_EQ(Rec.TemplatePath, rep.RepFileName);
  ASSERT_EQ(rep.frxReport->DataSets().size(), 1u);
  EXPECT_EQ(rep.frxReport->DataSets()[0]->UserName(), "frxDBDSSel");
  EXPECT_TRUE(rep.frxReport->VariableNames().isEmpty());
}

TEST_F(RepBase, AFailedPrepareLoadsNothing) {
  Make();
  TRepTest rep(Tpl(QVariant()), DtMdObj());
  rep.PrepareOk = false;
  EXPECT_FALSE(rep.Execute(true));
  // No build and no template path together show that Prepare comes before both steps in Execute.
  EXPECT_EQ(rep.Builds, 0);
  EXPECT_TRUE(Rec.TemplatePath.isEmpty());
  EXPECT_TRUE(Shown.empty());
}

TEST_F(RepBase, TheCommonVariablesByExactName) {
  Make();
  TRepTest rep(Tpl(QVariant()), DtMdObj());
  rep.MsgLog = QStringLiteral("строка журнала");
  // The names are case sensitive: "RepTitle" is answered, "reptitle" is not. An unknown name must
  // leave the value invalid, so validity is compared before the text.
  const std::pair<const char*, QVariant> cases[] = {
      {"RepTitle", "Тестовый отчет"}, {"reptitle", QVariant()},        {"RepPrmDescr", ""},
      {"RepMsgLog", "строка журнала"}, {"LPUName", "Поликлиника 5"}, {"LPUAddrDescr", "г. Тюмень, ул. Ленина, 1"},
      {"Other", QVariant()},
  };
  for (const auto& [name, expected] : cases) {
    QVariant value;
    rep.frxReportGetValue(name, value);
    EXPECT_EQ(value.isValid(), expected.isValid()) << name;
    if (expected.isValid()) {
      EXPECT_EQ(value.toString(), expected.toString()) << name;
    }
  }
}

// Group numbers count from 1. With two groups, 0 and 3 are out of range and change nothing. Adding
// 5, 7 and 5 to group 1 stores 5 once and keeps the order of arrival, while group 2 may hold 5
// too, because duplicates are judged within a group.
TEST(RepBaseGroups, AddToIntGroup) {
  std::vector<std::vector<int>> groups(2);
  TRepBase::AddToIntGroup(0, 5, groups);
  TRepBase::AddToIntGroup(3, 5, groups);
  EXPECT_EQ(groups, (std::vector<std::vector<int>>{{}, {}}));
  TRepBase::AddToIntGroup(1, 5, groups);
  TRepBase::AddToIntGroup(1, 7, groups);
  TRepBase::AddToIntGroup(1, 5, groups);
  TRepBase::AddToIntGroup(2, 5, groups);
  EXPECT_EQ(groups, (std::vector<std::vector<int>>{{5, 7}, {5}}));
}

TEST(RepBaseHelpers, RepIdListCond) {
  const QString f = QStringLiteral(" AND (X.PODR_ID IN (%1))");
  EXPECT_EQ(RepIdListCond(f, true, "-1"), "");
  EXPECT_EQ(RepIdListCond(f, false, "1, 2"), "");
  // The list is rebuilt from its parsed numbers, which is why "1,2" comes back as "1, 2". Text
  // that does not parse as numbers raises EConvertError instead of reaching the statement.
  EXPECT_EQ(RepIdListCond(f, true, "1,2"), " AND (X.PODR_ID IN (1, 2))");
  EXPECT_THROW(RepIdListCond(f, true, "1;DROP TABLE LPU"), EConvertError);
  EXPECT_THROW(RepIdListCond(f, true, "1) OR (1=1"), EConvertError);
}

// The last day of a period counts with its time of day.
TEST_F(RepBase, RepPeriodCondTakesTheWholeLastDay) {
  const QDate beg(2024, 3, 1), end(2024, 3, 31);
  const std::pair<const char*, int> cases[] = {
      {"31.03.2024 15:30", 1}, {"01.03.2024 00:00", 1}, {"01.04.2024 00:00", 0}, {"29.02.2024 23:59", 0}};
  // RDB$DATABASE holds a single row in Firebird, so the count is 1 when the condition holds and 0
  // when it does not. 31.03.2024 15:30 is inside the period although its end is given as a bare
  // date; midnight of 1 April is already outside.
  for (const auto& [ts, count] : cases) {
    const QString col = QStringLiteral("CAST('%1' AS TIMESTAMP)").arg(ts);
    EXPECT_EQ(ValueCommitted("SELECT COUNT(*) FROM RDB$DATABASE WHERE " + RepPeriodCond(col, beg, end)).toInt(), count)
        << ts;
  }
  Make();
  // The flag decides before the list is looked at: with it off the list "1" is ignored, and with
  // it on "-1" stands for all.
  EXPECT_EQ(RepFilterDescr(*Obj->AppProc(), 5, false, "1"), "Не задано");
  EXPECT_EQ(RepFilterDescr(*Obj->AppProc(), 5, true, "-1"), "Все");
}
