// Form 57 on a real database: the rows and external-cause groups, the
// counts of visits and courses by section, row and other diagnosis, the
// department filter, and the refusals of an empty or malformed setting.
#include "ClientDataSet.h"
#include "MsgRecorder.h"
#include "RepF57.h"
#include "VantrelTest.h"
#include "VarUtils.h"

#include <gtest/gtest.h>

namespace {
// One visit or course: patient, date, department, its codes with their
// disease character (0: none).
struct TF57TestDs {
  const char* code;
  int dsch;
};
struct TF57TestSrc {
  bool course;
  int prs;
  const char* date;
  int podr;
  std::vector<TF57TestDs> ds;
};

class RepF57Test : public VantrelTest {
protected:
  void SetUp() override {
    VantrelTest::SetUp();
    ExecCommitted({
        // A man of 34, a boy of 17, a woman and a man of 56 in 2024.
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '01.01.1990')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (2, '01.06.2006')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (3, '01.01.1968')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (4, '01.01.1968')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) VALUES (1, 1, 'А', 'М', '01.01.2000')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) VALUES (2, 2, 'Б', 'М', '01.01.2000')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) VALUES (3, 3, 'В', 'Ж', '01.01.2000')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) VALUES (4, 4, 'Г', 'М', '01.01.2000')",
    });
    Make();
  }
  // The sources entered (earlier ones removed), ids in order.
  void Enter(const std::vector<TF57TestSrc>& srcs) {
    QStringList sql{"DELETE FROM VISITDS", "DELETE FROM VISITUSL", "DELETE FROM VISITMED",
                    "DELETE FROM PERSCURSDIAGNSEND", "DELETE FROM PERSCURS"};
    int id = 0, dsId = 0;
    for (const TF57TestSrc& s : srcs) {
      ++id;
      const QString date = QString::fromLatin1(s.date);
      if (s.course) {
        sql << QStringLiteral("INSERT INTO PERSCURS (PRSCS_CD, LPU_ID, PRS_CD, PRSCS_DT_BEG, PRSCS_DT_END, PODR_ID) "
                              "VALUES (%1, 5, %2, '%3', '%3', %4)")
                   .arg(id)
                   .arg(s.prs)
                   .arg(date)
                   .arg(s.podr);
        for (const TF57TestDs& d : s.ds)
          sql << QStringLiteral("INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSTP_ID, DSUN_CD, DSCH_CD) VALUES (%1, 1, "
                                "'%2', %3)")
                     .arg(id)
                     .arg(QString::fromLatin1(d.code))
                     .arg(d.dsch);
      } else {
        // The visit stamped in the afternoon.
        sql << QStringLiteral("INSERT INTO VISITMED (VISMD_CD, LPU_ID, PRS_CD, VIS_DT, PODR_ID) VALUES (%1, 5, %2, "
                              "'%3 15:30', %4)")
                   .arg(id)
                   .arg(s.prs)
                   .arg(date)
                   .arg(s.podr);
        sql << QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD) VALUES (%1, %1)").arg(id);
        for (const TF57TestDs& d : s.ds)
          sql << QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSCH_CD) VALUES (%1, %2, '%3', %4)")
                     .arg(++dsId)
                     .arg(id)
                     .arg(QString::fromLatin1(d.code))
                     .arg(d.dsch);
      }
    }
    ExecCommitted(sql);
  }
  std::unique_ptr<TRepF57> Rep(const QString& dsch = "1, 2", bool podrChecked = false, const QString& podr = "-1") {
    return std::make_unique<TRepF57>(QString(), Obj->DtMdObj(), 5, QDate(2024, 1, 1), QDate(2024, 12, 31), dsch,
                                     podrChecked, podr);
  }
  // CNT_04 to CNT_20 of a row, joined by "|"; "?" without the row.
  static QString Cells(TClientDataSet& ds, const QString& section, const QString& nmb) {
    if (!ds.FindKey(QVariantList{section, nmb})) return "?";
    QStringList out{VarToStr(ds.FieldValue("CNT_04"))};
    for (int i = 5; i <= 20; ++i) out << VarToStr(ds.FieldValue(QStringLiteral("CNT_%1").arg(i, 2, 10, QChar('0'))));
    return out.join('|');
  }
  // The cells with CNT_04 and the given external-cause columns (5 to 20).
  static QString Expect(int cnt04, std::initializer_list<int> causes = {}) {
    QStringList out{QString::number(cnt04)};
    for (int i = 5; i <= 20; ++i) out << (std::find(causes.begin(), causes.end(), i) != causes.end() ? "1" : "");
    return out.join('|');
  }
};
}  // namespace

TEST_F(RepF57Test, RowsAndExternalCauseGroups) {
  ASSERT_EQ(F57Rows().size(), 42u);
  EXPECT_EQ(F57Rows()[38].StrName, "    из них: токсимческое действие алкоголя");
  ASSERT_EQ(F57ExtCauses().size(), 16u);
  const struct {
    const char* code;
    QStringList rows;
  } rows[] = {
      {"S021", {"001", "002", "003"}}, {"S02", {"001", "002", "003"}}, {"T406", {"001", "035", "036"}},
      {"T407", {"001", "035"}},        {"T989999", {"001", "042"}},    {"S199", {"001", "006"}},
      {"T5199", {"001", "038", "039"}}, {"R51", {}},
  };
  for (const auto& c : rows) {
    QStringList got;
    TRepF57::GetStrNmbLst(c.code, got);
    EXPECT_EQ(got, c.rows) << c.code;
  }
  // The columns a code of the other diagnosis reaches.
  const struct {
    const char* code;
    QStringList cols;
  } causes[] = {
      {"V092", {"CNT_05", "CNT_06"}}, {"V100", {"CNT_05"}},           {"V1041", {"CNT_05", "CNT_06"}},
      {"V1091", {"CNT_05"}},          {"V395", {"CNT_05", "CNT_06"}}, {"V394", {"CNT_05", "CNT_06"}},
      {"V304", {"CNT_05"}},           {"V0111", {"CNT_05"}},          {"X62", {"CNT_13", "CNT_14"}},
      {"X42", {"CNT_10", "CNT_11"}},  {"Y09", {"CNT_16"}},            {"S029", {}},
  };
  for (const auto& c : causes) {
    QStringList got;
    for (const TF57ExtCause& e : F57ExtCauses())
      if (VantrelInRanges(e.Ranges, c.code)) got << e.Field;
    EXPECT_EQ(got, c.cols) << c.code;
  }
}

TEST_F(RepF57Test, CountsBySectionRowAndExternalCause) {
  // Visit diagnoses of characters 1 and 2 count; character 9 does not.
  const struct {
    const char* name;
    std::vector<TF57TestSrc> srcs;
    // section, row, expected cells (empty: a row nothing reached)
    std::vector<std::tuple<const char*, const char*, QString>> cells;
  } cases[] = {
      {"two codes of one rubric",
       {{false, 1, "01.03.2024", 0, {{"S021", 1}, {"S029", 2}}}},
       {{"2000", "001", Expect(2)}, {"2000", "002", Expect(2)}, {"2000", "003", Expect(2)}, {"2000", "004", ""}}},
      {"the injury alone", {{false, 1, "31.12.2024", 0, {{"S060", 1}}}}, {{"2000", "005", Expect(1)}}},
      {"V092", {{false, 1, "01.03.2024", 0, {{"S520", 1}, {"V092", 0}}}},
       {{"2000", "001", Expect(1, {5, 6})}, {"2000", "019", Expect(1, {5, 6})}, {"2000", "020", Expect(1, {5, 6})}}},
      {"V100", {{false, 1, "01.03.2024", 0, {{"S520", 1}, {"V100", 0}}}}, {{"2000", "020", Expect(1, {5})}}},
      {"X62", {{false, 1, "01.03.2024", 0, {{"T510", 1}, {"X62", 0}}}}, {{"2000", "039", Expect(1, {13, 14})}}},
      {"X42", {{false, 1, "01.03.2024", 0, {{"T510", 1}, {"X42", 0}}}}, {{"2000", "038", Expect(1, {10, 11})}}},
      {"V1041 and V1091",
       {{false, 1, "01.03.2024", 0, {{"S520", 1}, {"V1041", 0}}},
        {false, 1, "02.03.2024", 0, {{"S520", 1}, {"V1091", 0}}}},
       {{"2000", "020", QStringLiteral("2|2|1") + QString(14, QChar('|'))}}},
      {"ages and sexes",
       {{false, 2, "01.03.2024", 0, {{"S060", 1}}}, {false, 3, "01.03.2024", 0, {{"S120", 1}}},
        {false, 4, "01.03.2024", 0, {{"S140", 1}}}},
       {{"1000", "005", Expect(1)}, {"2000", "005", ""}, {"3000", "005", ""},
        {"2000", "007", Expect(1)}, {"3000", "007", Expect(1)}, {"1000", "007", ""},
        {"2000", "008", Expect(1)}, {"3000", "008", ""}}},
      {"T406 and T407",
       {{false, 1, "01.03.2024", 0, {{"T406", 1}}}, {false, 1, "02.03.2024", 0, {{"T407", 1}}}},
       {{"2000", "001", Expect(2)}, {"2000", "035", Expect(2)}, {"2000", "036", Expect(1)}}},
      {"a course counts whatever its character, a visit not",
       {{true, 1, "01.03.2024", 0, {{"S420", 9}}}, {false, 1, "01.03.2024", 0, {{"S420", 9}}},
        {true, 1, "01.01.2025", 0, {{"S420", 9}}}},
       {{"2000", "018", Expect(1)}}},
      // The first other diagnosis: of the visit by its row, of a course by code.
      {"the first other diagnosis",
       {{false, 1, "01.03.2024", 0, {{"X62", 0}, {"S520", 1}, {"V100", 0}}},
        {true, 1, "01.03.2024", 0, {{"X62", 0}, {"T510", 1}, {"V100", 0}}}},
       {{"2000", "020", Expect(1, {13, 14})}, {"2000", "039", Expect(1, {5})}}},
  };
  for (const auto& c : cases) {
    Enter(c.srcs);
    auto rep = Rep();
    ASSERT_TRUE(rep->Prepare());
    ASSERT_NE(rep->BuildDataSet(), nullptr) << c.name;
    TClientDataSet& ds = *rep->clDSSel;
    EXPECT_EQ(ds.RecordCount(), 126) << c.name;
    for (const auto& [section, nmb, cells] : c.cells)
      EXPECT_EQ(Cells(ds, section, nmb), cells.isEmpty() ? QString(16, QChar('|')) : cells) << c.name << " " << section << "/" << nmb;
  }
}

TEST_F(RepF57Test, TheDepartmentFilterAndItsText) {
  Enter({{false, 1, "01.03.2024", 7, {{"S060", 1}}}, {false, 1, "02.03.2024", 8, {{"S060", 1}}},
         {true, 1, "03.03.2024", 8, {{"S060", 1}}}});
  const struct {
    bool checked;
    const char* podr;
    const char* descr;
    const char* cnt;
  } cases[] = {
      {false, "7", "Подразделение: Не задано", "3"},
      {true, "-1", "Подразделение: Все", "3"},
      {true, "7", "", "1"},
      {true, "8", "", "2"},
  };
  for (const auto& c : cases) {
    auto rep = Rep("1, 2", c.checked, c.podr);
    ASSERT_NE(rep->BuildDataSet(), nullptr) << c.podr;
    EXPECT_EQ(Cells(*rep->clDSSel, "2000", "005").section('|', 0, 0), c.cnt) << c.checked << c.podr;
    if (*c.descr) {
      QString descr;
      rep->GetRepPrmDescr(descr);
      EXPECT_EQ(descr, c.descr);
      EXPECT_FALSE(rep->SqlText.contains("PODR_ID")) << rep->SqlText.toStdString();
    }
  }
  auto rep = Rep();
  QString title;
  rep->GetRepTitle(title);
  EXPECT_EQ(title, "Сведения о травмах и отравлениях за период: 01.01.2024 - 31.12.2024");
}

TEST_F(RepF57Test, AnEmptyOrMalformedSettingRunsNoStatement) {
  Enter({{false, 1, "01.03.2024", 0, {{"S060", 1}}}});
  const struct {
    const char* dsch;
    bool podrChecked;
    const char* podr;
    const char* box;
  } cases[] = {
      {" ", false, "-1",
       "Глобальной константе 'Список кодов характ. заболев (+)' не присвоено значение (см. Главное меню -> Сервис -> "
       "Константы)"},
      {"1; DROP", false, "-1", "DROP"},
      {"1, 2", true, "7) OR (1=1", "1=1"},
  };
  for (const auto& c : cases) {
    MsgRecorder boxes;
    auto rep = Rep(c.dsch, c.podrChecked, c.podr);
    EXPECT_EQ(rep->BuildDataSet(), nullptr) << c.dsch;
    EXPECT_TRUE(rep->SqlText.isEmpty()) << rep->SqlText.toStdString();
    ASSERT_EQ(boxes.Boxes().size(), 1u) << c.dsch;
    EXPECT_TRUE(boxes.Last().contains(QString::fromUtf8(c.box))) << boxes.Last().toStdString();
    EXPECT_FALSE(rep->clDSSel->Active());
  }
}
