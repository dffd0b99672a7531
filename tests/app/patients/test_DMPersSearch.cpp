// The register list of the patient data module: the search by the user's
// settings and its count, on a few fixture patients.
#include "PersFixture.h"

#include "AppDef.h"
#include "DMPers.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "PrsSearchConds.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
// 300: a child found by his name of 2016 on the work date (2024), renamed
// in 2025 and dead since; 400: an anonymous patient.
const char* const cSearchRows[] = {
    "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_DT_DEATH, PRS_ANONIM) VALUES (300, '01.01.2016', '01.01.2024', 0)",
    "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) "
    "VALUES (300, 'Смирнова', 'Ольга', 'Ж', '01.01.2016')",
    "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) "
    "VALUES (300, 'Сидорова', 'Ольга', 'Ж', '01.01.2025')",
    "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM) VALUES (400, '01.01.1990', 1)",
    "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) "
    "VALUES (400, 'Аноним', 'Аноним', 'М', '01.01.2000')",
    // two policies of 100 with one number, one of 200
    "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, PRSINS_POLICY_SER, PRSINS_POLICY_NMB) VALUES (1, 100, 'А', '777')",
    "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, PRSINS_POLICY_SER, PRSINS_POLICY_NMB) VALUES (2, 100, 'Б', '777')",
    "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, PRSINS_POLICY_SER, PRSINS_POLICY_NMB) VALUES (3, 200, 'А', '888')",
    // 100 attached, 200's district closed
    "INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG) VALUES (1, 100, 5, '01.01.2020')",
    "INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG, PRSUCH_DT_END) "
    "VALUES (2, 200, 6, '01.01.2020', '01.01.2023')",
    "UPDATE PERSON SET PRSUCH_ID = 1, PRS_SNILS = '123-456-789 01' WHERE PRS_CD = 100",
    "UPDATE PERSON SET PRSUCH_ID = 2 WHERE PRS_CD = 200",
    // 100 is under dispensary observation and had a dispensary visit
    "INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD) VALUES (9, 100)",
    "INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025, VISGL_NAME) VALUES (3, '1.3', 'Диспансерное наблюдение')",
    "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VISGL_CD, VIS_DT) VALUES (1, 100, 3, '10.01.2024')",
};
}  // namespace

class DMPersSearchTest : public PersTest {
protected:
  void SetUp() override {
    PersTest::SetUp();
    ExecCommitted(QStringList(std::begin(cSearchRows), std::end(cSearchRows)));
  }
  // The patient codes of the list's rows, in its order; the count must agree,
  // and every row and column must be those of the search written as one
  // statement over the whole rows.
  QList<int> Found() {
    QList<int> codes;
    EXPECT_TRUE(Dm->BuildSearchSql()) << Dm->LastErrMsg.toStdString();
    if (!Dm->IBqryPers->Active()) return codes;
    QStringList rows;
    for (Dm->IBqryPers->First(); !Dm->IBqryPers->Eof(); Dm->IBqryPers->Next()) {
      codes << Dm->IBqryPers->FieldByName("PRS_CD")->AsInteger();
      rows << RowText(Dm->IBqryPers);
    }
    EXPECT_EQ(Dm->GetPrsCount(), codes.size()) << Dm->SqlText.toStdString();
    EXPECT_EQ(rows.join('\n').toStdString(), WholeRowsSearch().join('\n').toStdString());
    return codes;
  }
  // The data columns of the current row as one text.
  static QString RowText(TDataSet* ds) {
    QStringList values;
    for (int i = 0; i < ds->FieldCount(); ++i)
      if (!ds->Field(i)->IsCalculated())
        values << (ds->Field(i)->IsNull() ? QStringLiteral("NULL") : ds->Field(i)->AsString());
    return values.join(QLatin1Char('|'));
  }
  // The last search as "SELECT DISTINCT" of the list's columns over the
  // patients with all their joins, ordered by the names and the birth date.
  // The list's statement is either the sorted keys joined to the columns or
  // the walk of the patients in the order of their latest name.
  QStringList WholeRowsSearch() {
    const QString& sql = Dm->SqlText;
    const QString colsEnd = QStringLiteral(" FROM (SELECT DISTINCT "), keysJoined = QStringLiteral("Srch.SRCH_PRSHIST_ID) ");
    const QString walkCols = QStringLiteral(" FROM PERSON Prs LEFT OUTER JOIN PERSHIST PrsHist ON ("),
                  walkJoined = QStringLiteral("Prs.PRS_CUR_DT_UPDATE) "), walkWhere = QStringLiteral("WHERE (PrsHist.");
    const bool walk = sql.contains(walkJoined);
    const int cols = int(sql.indexOf(walk ? walkCols : colsEnd));
    const int joins = walk ? int(sql.indexOf(walkJoined)) + int(walkJoined.size())
                           : int(sql.indexOf(keysJoined)) + int(keysJoined.size());
    const int joinsEnd = walk ? int(sql.indexOf(walkWhere)) : int(sql.size());
    EXPECT_TRUE(sql.startsWith(QLatin1String("SELECT ")) && cols > 0 && joins > cols && joinsEnd >= joins)
        << sql.toStdString();
    const QString whole = QStringLiteral("SELECT DISTINCT ") + sql.mid(7, cols - 7) + QStringLiteral(" FROM PERSON Prs ") +
                          Dm->SearchJoins + sql.mid(joins, joinsEnd - joins) + QStringLiteral("WHERE (1 = 1) ") +
                          Dm->SearchWhere +
                          QStringLiteral(" ORDER BY PrsHist.PRS_SURNAME_UP, PrsHist.PRS_NAME_UP, PrsHist.PRS_PATRONYMIC_UP, "
                                         "Prs.PRS_DT_BITH");
    TIBQuery q;
    q.SetDatabase(Db());
    q.SetTransaction(Dm->IBqryPers->Transaction());
    q.SetSQL(whole);
    BindSqlParams(&q, Dm->SearchParams);
    q.Open();
    QStringList rows;
    for (q.First(); !q.Eof(); q.Next()) rows << RowText(&q);
    q.Close();
    return rows;
  }
  // A case of a table: the user's right to anonymous patients, the name
  // search with every input blank and every option off.
  void StartCase(const char* anonim) {
    ExecCommitted({QStringLiteral("UPDATE USGRANT SET ANONIM_ENABLED = %1").arg(QLatin1String(anonim))});
    TPrivVar& p = *gPrivVar;
    p.PrsSearchMode = 0;
    p.PrsSurname = p.PrsName = p.PrsPatronymic = QString();
    p.PrsChildOnlyChecked = p.PrsDtEndExcludeChecked = p.PrsHistChecked = false;
  }
  // The engine's plan of the list's statement.
  QString ListPlan() {
    TIBSQL q;
    q.SetDatabase(Db());
    q.SetTransaction(Dm->IBqryPers->Transaction());
    q.SetSQL(Dm->SqlText);
    q.Prepare();
    return q.Plan();
  }
};

TEST_F(DMPersSearchTest, SearchCasesListAndCountTheSameRows) {
  const struct {
    const char* Name;
    std::function<void(TPrivVar&)> Set;
    const char* Anonim;  // USGRANT.ANONIM_ENABLED of the user
    QList<int> Expected;
  } cases[] = {
      {"every name setting blank", [](TPrivVar&) {}, "NULL", {100, 200, 300}},
      {"prefix in lower case", [](TPrivVar& p) { p.PrsSurname = "  ива "; }, "NULL", {100}},
      {"prefix in upper case", [](TPrivVar& p) { p.PrsSurname = "ИВА"; }, "NULL", {100}},
      {"name and patronymic", [](TPrivVar& p) { p.PrsName = "ив"; p.PrsPatronymic = "сер"; }, "NULL", {200}},
      {"name with quotes", [](TPrivVar& p) { p.PrsSurname = "О'Х"; }, "NULL", {}},
      {"policy number only, two such policies",
       [](TPrivVar& p) { p.PrsSearchMode = 2; p.PrsInsPolicyNmb = "777"; }, "NULL", {100}},
      {"policy series and number",
       [](TPrivVar& p) { p.PrsSearchMode = 2; p.PrsInsPolicySer = "Б"; p.PrsInsPolicyNmb = "777"; }, "NULL", {100}},
      {"policy of nobody", [](TPrivVar& p) { p.PrsSearchMode = 2; p.PrsInsPolicyNmb = "' OR ''='"; }, "NULL", {}},
      {"anonymous hidden for 0", [](TPrivVar&) {}, "0", {100, 200, 300}},
      {"anonymous shown for 1", [](TPrivVar&) {}, "1", {400, 100, 200, 300}},
      {"name in force on the work date", [](TPrivVar& p) { p.PrsSurname = "Смир"; }, "NULL", {300}},
      {"later name not in force", [](TPrivVar& p) { p.PrsSurname = "Сид"; }, "NULL", {}},
      {"every name record: one row each", [](TPrivVar& p) { p.PrsHistChecked = true; }, "NULL", {100, 200, 300, 300}},
      {"every name record: the later name",
       [](TPrivVar& p) { p.PrsHistChecked = true; p.PrsSurname = "Сид"; }, "NULL", {300}},
      {"children only", [](TPrivVar& p) { p.PrsChildOnlyChecked = true; }, "NULL", {300}},
      {"attached and alive", [](TPrivVar& p) { p.PrsDtEndExcludeChecked = true; }, "NULL", {100}},
      {"by code", [](TPrivVar& p) { p.PrsSearchMode = 1; p.PrsId = 200; }, "NULL", {200}},
      {"code that does not exist", [](TPrivVar& p) { p.PrsSearchMode = 1; p.PrsId = 999; }, "NULL", {}},
      {"by birth date", [](TPrivVar& p) { p.PrsSearchMode = 3; p.PrsDtBith = QDate(1970, 2, 1); }, "NULL", {200}},
      {"birth date of nobody", [](TPrivVar& p) { p.PrsSearchMode = 3; p.PrsDtBith = QDate(1971, 2, 1); }, "NULL", {}},
      {"by SNILS", [](TPrivVar& p) { p.PrsSearchMode = 4; p.PrsSNILS = "123-456-789 01"; }, "NULL", {100}},
      {"SNILS of nobody", [](TPrivVar& p) { p.PrsSearchMode = 4; p.PrsSNILS = "1' OR '1'='1"; }, "NULL", {}},
  };
  gGlbVar->UseDispUch = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    StartCase(c.Anonim);
    c.Set(*gPrivVar);
    EXPECT_EQ(Found(), c.Expected);
    EXPECT_FALSE(Dm->SqlText.contains(QLatin1Char('\''))) << "a value in the text: " << Dm->SqlText.toStdString();
  }
}

TEST_F(DMPersSearchTest, APatientWithoutTheAnonymousFlagIsShownToEveryUser) {
  ExecCommitted({"UPDATE PERSON SET PRS_ANONIM = NULL WHERE PRS_CD = 200", "UPDATE USGRANT SET ANONIM_ENABLED = 0"});
  gPrivVar->PrsSearchMode = 0;
  EXPECT_EQ(Found(), (QList<int>{100, 200, 300}));
}

TEST_F(DMPersSearchTest, DispensaryColumnsFollowTheInstitutionSetting) {
  gPrivVar->PrsSearchMode = 1;
  gPrivVar->PrsId = 100;
  for (const bool on : {true, false}) {
    gGlbVar->UseDispUch = on;
    ASSERT_EQ(Found(), QList<int>{100});
    EXPECT_EQ(Dm->IBqryPers->FieldByName("PRSDSP_ID_EXISTS")->AsInteger(), on ? 1 : 0);
    EXPECT_EQ(Dm->IBqryPers->FieldByName("PRSDSPNABL_EXISTS")->AsInteger(), on ? 1 : 0);
  }
  EXPECT_EQ(Dm->IBqryPers->FieldByName("PRS_ID_DSP")->AsInteger(), 9);
  EXPECT_EQ(Dm->IBqryPers->FieldByName("PRSHIST_CNT")->AsInteger(), 1);
  EXPECT_EQ(Dm->IBqryPers->FieldByName("UCH_NAME")->AsString(), QStringLiteral("Участок 5"));
  EXPECT_TRUE(Dm->IBqryPersIns->Active());
  EXPECT_EQ(Dm->IBqryPersIns->RecordCount(), 2);  // the details follow the list
  gPrivVar->PrsId = 200;
  ASSERT_EQ(Found(), QList<int>{200});
  EXPECT_EQ(Dm->IBqryPers->FieldByName("PRSDSP_ID_EXISTS")->AsInteger(), 0);
  EXPECT_TRUE(Dm->IBqryPers->FieldByName("PRS_ID_DSP")->IsNull());
  Dm->IBqryPers->Close();
  EXPECT_FALSE(Dm->IBqryPersIns->Active());
}

TEST_F(DMPersSearchTest, AFailingOpenKeepsTheServersTextAndLeavesTheListClosed) {
  gPrivVar->PrsSearchMode = 4;
  gPrivVar->PrsSNILS = QString(200, QLatin1Char('1'));  // longer than the column
  EXPECT_FALSE(Dm->BuildSearchSql());
  EXPECT_FALSE(Dm->LastErrMsg.isEmpty());
  EXPECT_FALSE(Dm->IBqryPers->Active());
  EXPECT_FALSE(Dm->IBqryPersIns->Active());
}

// All patients by their names in force on the work date, when that name is
// each patient's latest: the patients are walked in the list's order by the
// index over the copy of the latest name record, not sorted. The rows and
// their order stay those of the whole search; a name record dated after the
// work date or two records of a patient's latest date take the general way.
TEST_F(DMPersSearchTest, AllPatientsWalkTheIndexOfTheLatestNameInTheListsOrder) {
  const struct {
    const char* Name;
    std::function<void(TPrivVar&)> Set;
    const char* Anonim;
    QList<int> Expected;
    bool Walk;
  } cases[] = {
      {"blank names, the later name of 300 in force", [](TPrivVar&) {}, "NULL", {100, 200, 300}, true},
      {"kind \"Все\"", [](TPrivVar& p) { p.PrsSearchMode = 5; }, "NULL", {100, 200, 300}, true},
      {"anonymous shown", [](TPrivVar&) {}, "1", {400, 100, 200, 300}, true},
      {"children only", [](TPrivVar& p) { p.PrsChildOnlyChecked = true; }, "NULL", {300}, true},
      {"attached and alive", [](TPrivVar& p) { p.PrsDtEndExcludeChecked = true; }, "NULL", {100}, true},
      {"a name record after the work date",
       [](TPrivVar& p) { p.DtWork = QDate(2024, 6, 1); }, "NULL", {100, 200, 300}, false},
      {"a prefix", [](TPrivVar& p) { p.PrsSurname = "Сид"; }, "NULL", {300}, false},
      {"every name record", [](TPrivVar& p) { p.PrsHistChecked = true; }, "NULL", {100, 200, 300, 300}, false},
  };
  gGlbVar->UseDispUch = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    StartCase(c.Anonim);
    gPrivVar->DtWork = QDate(2025, 6, 1);
    c.Set(*gPrivVar);
    EXPECT_EQ(Found(), c.Expected);
    const QString plan = ListPlan();
    EXPECT_EQ(plan.contains(QLatin1String("PRS ORDER PERSON_CUR_NAME")) && !plan.contains(QLatin1String("SORT")), c.Walk)
        << plan.toStdString();
  }
  // A second record of 300's latest date: both are listed, each by its name.
  ExecCommitted({"INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) "
                 "VALUES (300, 'Абрамова', 'Ольга', 'Ж', '01.01.2025')"});
  StartCase("NULL");
  gPrivVar->DtWork = QDate(2025, 6, 1);
  EXPECT_EQ(Found(), (QList<int>{300, 100, 200, 300}));
  EXPECT_FALSE(ListPlan().contains(QLatin1String("ORDER PERSON_CUR_NAME")));
}
