// The block DBF load in the layout with block Z (files in layout A): the Z
// row's checks, the patient-only load (patient, attachment, policy), and the
// S and U blocks: cases with visits, UET services, courses, the skip.
#include "DMLoadDBFToFDBExt.h"
#include "LoadDbfFixture.h"
#include "LoadStatistics.h"
#include "MsgRecorder.h"

namespace {
TBlockRow ZRow(int idCase = 1) {
  return {{"BLOCK_CD", "Z"},     {"IDCASE", idCase},       {"CODE_MO", "000005"}, {"FAM", "Иванов"},
          {"IM", "Иван"},         {"OT", "Иванович"},       {"W", 1},              {"DR", QDate(1980, 6, 15)},
          {"SMO", "39001"},       {"NPOLIS", "1234567890"}, {"USL_OK", 3},         {"DATE_1", QDate(2024, 3, 1)},
          {"DATE_2", QDate(2024, 3, 3)}};
}

class LoadDbfZTest : public LoadDbfTest {
protected:
  bool LoadZ(const std::vector<TBlockRow>& rows, QStringList& lines, bool prsDataOnly = true) {
    TDtMdLoadDBFToFDBExt loader(nullptr, DtMdObj());
    TClientDataSet file;
    ReadFileInto(&file, rows, false);
    return loader.LoadDataSet(&file, false, lines, false, prsDataOnly);
  }
};
}  // namespace

TEST_F(LoadDbfZTest, ZRowChecks) {
  struct {
    const char* Name;
    TBlockRow Change;
    const char* Reason;
  } const cases[] = {
      {"other institution", {{"CODE_MO", "000006"}}, "Код загружаемого ЛПУ отличается от кода установленного ЛПУ"},
      {"institution", {{"CODE_MO", "999999"}}, "Не найден код ЛПУ: 999999"},
      {"insurer", {{"SMO", "99999"}}, "Не найдена СМО: '99999'"},
      {"result", {{"RSLT", 999}}, "Не найден результат обращения: 999"},
      {"referring institution", {{"NPR_MO", "777777"}, {"NPR_DATE", QDate(2024, 2, 1)}},
       "Не найден код ЛПУ, выдавшего направление: 777777"},
      {"referral date", {{"NPR_MO", "000006"}}, "Не указана дата направления от ЛПУ: 000006"},
      {"no surname", {{"FAM", ""}}, "Поле FAM не заполнено!"},
  };
  for (const auto& c : cases) {
    TBlockRow z = ZRow();
    for (const auto& [k, v] : c.Change) z[k] = v;
    QStringList lines;
    MsgRecorder boxes;
    EXPECT_FALSE(LoadZ({z}, lines)) << c.Name;
    ASSERT_EQ(lines.size(), 1) << c.Name;
    EXPECT_TRUE(lines[0].endsWith(QString::fromUtf8(c.Reason))) << c.Name << ": " << lines[0].toStdString();
  }
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSON").toInt(), 0);
  // With services asked for, a case without S rows names no doctor: passed over and said.
  QStringList lines;
  EXPECT_TRUE(LoadZ({ZRow()}, lines, false));
  EXPECT_EQ(lines, QStringList{"Случай IDCASE = 1 пропущен: не указан врач"});
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSON").toInt(), 0);
}

TEST_F(LoadDbfZTest, PatientOnlyWritesPatientAttachmentAndPolicy) {
  ExecCommitted({"INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, INSC_ID_DLG) VALUES (2, '39002', 'Филиал', 1)"});
  TBlockRow w2 = ZRow(1);
  w2["W"] = 2;
  w2["DISP"] = "ДВ1";
  w2["RSLT"] = 999;  // dropped by DISP
  w2["MO_PR"] = "000005";
  TBlockRow w0 = ZRow(2);
  w0["FAM"] = "Петрова";
  w0["IM"] = "Анна";
  w0["OT"] = "Петровна";
  w0["W"] = 0;
  w0["NPOLIS"] = "777";
  // An S row with an unknown doctor: not read in this mode.
  const TBlockRow s{{"BLOCK_CD", "S"}, {"IDCASE", 1}, {"SL_ID", "1"}, {"IDDOKT", "000000000099999"}, {"PRVS", 99}};
  QStringList lines;
  ASSERT_TRUE(LoadZ({w2, w0, s}, lines)) << lines.join(" | ").toStdString();
  EXPECT_EQ(Value("SELECT LIST(PRS_SEX, '') FROM (SELECT PRS_SEX FROM PERSHIST ORDER BY PRS_SURNAME)").toString(), "ЖЖ");
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSLPU").toInt(), 1);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSINS").toInt(), 2);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSSOCST").toInt(), 0);
  // A policy stored under a branch of the file's insurer is found, not doubled.
  const int prs = Value("SELECT PRS_ID FROM PERSHIST WHERE PRS_SURNAME = 'Петрова'").toInt();
  ExecCommitted({QStringLiteral("UPDATE PERSINS SET INSC_CD = 2 WHERE PRS_CD = %1").arg(prs)});
  lines.clear();
  ASSERT_TRUE(LoadZ({w2, w0}, lines)) << lines.join(" | ").toStdString();
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSINS").toInt(), 2);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSON").toInt(), 2);
}

namespace {
// An S row of case 1 (department by its 17-character federal code) and its U rows.
TBlockRow ZS(const QString& slId, const char* iddokt = "000000000012345") {
  return {{"BLOCK_CD", "S"},      {"IDCASE", 1},          {"SL_ID", slId},         {"LPU_1", "10010000000000001"},
          {"PODR", "01"},         {"PROFIL", 97},         {"NHISTORY", "И-1"},     {"DATE_1", QDate(2024, 3, 1)},
          {"DATE_2", QDate(2024, 3, 3)}, {"DS1", "J06.9"}, {"IDDOKT", iddokt},      {"PRVS", 76}};
}
TBlockRow ZU(const QString& slId, int day, const char* code, const char* oper, int qty = 1) {
  return {{"BLOCK_CD", "U"}, {"SL_ID", slId}, {"DATE_IN", QDate(2024, 3, day)}, {"DATE_OUT", QDate(2024, 3, day)},
          {"CODE_USL", code}, {"VID_VME", oper}, {"KOL_USL", qty}, {"IDDOKT", "000000000012345"}, {"PRVS", 76}};
}

class LoadDbfZBlocksTest : public LoadDbfZTest {
protected:
  // The rows as the file reads them (every field of the layout, its wide N
  // fields as floats), then one value of the first row whose keyField holds
  // key set to what a file of wider fields would carry.
  bool LoadZEdited(const std::vector<TBlockRow>& rows, const char* keyField, const QVariant& key, const char* field,
                   const QVariant& value, QStringList& lines) {
    TDtMdLoadDBFToFDBExt loader(nullptr, DtMdObj());
    TClientDataSet file;
    ReadFileInto(&file, rows, false);
    if (!file.Locate(QLatin1String(keyField), key)) {
      ADD_FAILURE() << keyField << " not found";
      return true;
    }
    file.Edit();
    file.FieldByName(QLatin1String(field))->SetValue(value);
    file.Post();
    return loader.LoadDataSet(&file, false, lines, false, false);
  }
  void SetUp() override {
    LoadDbfZTest::SetUp();
    ExecCommitted({"UPDATE PODR SET PODR_ID_F033 = '10010000000000001' WHERE PODR_ID = 31",
                   "INSERT INTO PODRPRFBED (PODR_ID, PRFBD_ID) VALUES (31, 5)",
                   "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_DT_BEG, USL_IS_TELE, SELR_CD) VALUES (300, '2.1.1', '01.01.2020', 0, 3)",
                   "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_DT_BEG, USL_IS_TELE, SELR_CD) VALUES (156, '1.1.3.156', '01.01.2020', 0, 1)",
                   "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (9, 'A16.01.003', 'Третья', '01.01.2012')",
                   "INSERT INTO OPERATIONUET (OPERUT_ID, OPER_ID, OPERUT_QTTY) VALUES (1, 7, 2.00)"});
  }
};
}  // namespace

TEST_F(LoadDbfZBlocksTest, ACaseWithVisitsAndItsServices) {
  QStringList lines;
  // Case service on the first U row; two U rows of one date and doctor share a visit.
  ASSERT_TRUE(LoadZ({ZRow(), ZS("1"), ZU("1", 1, "2.1.1", "A16.01.001"), ZU("1", 1, "1.1.1", "A16.01.002"),
                     ZU("1", 2, "1.1.1", "A16.01.003")},
                    lines, false))
      << lines.join(" | ").toStdString();
  const int sl = Value("SELECT PRSSL_ID FROM PERSSLUCH").toInt();
  EXPECT_EQ(Value("SELECT COUNT(*) || '/' || MAX(USL_CD) FROM PERSSLUCH").toString(), "1/300");
  EXPECT_EQ(Value("SELECT COUNT(*) FROM VISITMED").toInt(), 2);
  EXPECT_EQ(Value(QStringLiteral("SELECT LIST(R, ' ') FROM (SELECT COALESCE(USL_CD, 0) || ':' || (PRSSL_ID - %1) || ':' || "
                                 "PRSSL_CLOSED || ':' || OPER_ID AS R FROM VISITUSL ORDER BY VISUSL_ID)")
                      .arg(sl))
                .toString(),
            "0:0:1:7 0:0:0:8 0:0:0:9");
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSCRD").toInt(), 1);
  EXPECT_TRUE(lines.contains("      VISDS: DS: J06.9, DSCH_CD: ")) << lines.join(" | ").toStdString();
  // A second load adds nothing.
  lines.clear();
  ASSERT_TRUE(LoadZ({ZRow(), ZS("1"), ZU("1", 1, "2.1.1", "A16.01.001"), ZU("1", 1, "1.1.1", "A16.01.002"),
                     ZU("1", 2, "1.1.1", "A16.01.003")},
                    lines, false));
  EXPECT_EQ(Value("SELECT (SELECT COUNT(*) FROM VISITUSL) + (SELECT COUNT(*) FROM VISITMED) FROM RDB$DATABASE").toInt(), 5);
}

TEST_F(LoadDbfZBlocksTest, UetServicesBlockChecksAndTheSkip) {
  QStringList lines;
  ASSERT_TRUE(LoadZ({ZRow(), ZS("1"), ZU("1", 1, "1.1.3.156", "A16.01.001", 5)}, lines, false)) << lines.join(" | ").toStdString();
  EXPECT_EQ(Value("SELECT VISUSL_QTY || '/' || VISUSL_CNT FROM VISITUSL").toString(), "2.00/2");
  struct {
    const char* Name;
    std::vector<TBlockRow> Rows;
    const char* Reason;
  } const cases[] = {
      {"UET without operation", {ZRow(2), ZS("2"), ZU("2", 5, "1.1.3.156", "", 5)},
       "Не указана операция (VID_VME) для услуги в УЕТ: 1.1.3.156"},
      {"no UET", {ZRow(2), ZS("2"), ZU("2", 5, "1.1.3.156", "A16.01.002", 5)}, "Нет УЕТ для операции A16.01.002 на возраст 43.09"},
      {"LPU_1 of 16", {ZRow(2), [] { TBlockRow s = ZS("2"); s["LPU_1"] = "1001000000000000"; return s; }()},
       "Размер поля 'LPU_1' меньше необходимого (16 < 17)"},
  };
  for (const auto& c : cases) {
    std::vector<TBlockRow> rows = c.Rows;
    for (TBlockRow& r : rows)
      if (r.count("IDCASE")) r["IDCASE"] = 2;
    lines.clear();
    MsgRecorder boxes;
    EXPECT_FALSE(LoadZ(rows, lines, false)) << c.Name;
    ASSERT_EQ(lines.size(), 1) << c.Name;
    EXPECT_TRUE(lines[0].endsWith(QString::fromUtf8(c.Reason))) << c.Name << ": " << lines[0].toStdString();
  }
  // PROFIL_K 0 ignores the department's bed profiles.
  TBlockRow s0 = ZS("3");
  s0["PROFIL_K"] = 0;
  s0["IDCASE"] = 3;
  TBlockRow z3 = ZRow(3);
  lines.clear();
  EXPECT_TRUE(LoadZ({z3, s0, ZU("3", 6, "1.1.1", "A16.01.003")}, lines, false)) << lines.join(" | ").toStdString();
  // A case whose S rows name no doctor is passed over and said.
  TBlockRow s4 = ZS("4", "");
  s4["IDCASE"] = 4;
  lines.clear();
  EXPECT_TRUE(LoadZ({ZRow(4), s4, ZU("4", 7, "1.1.1", "A16.01.003")}, lines, false));
  EXPECT_TRUE(lines.contains("Случай IDCASE = 4 пропущен: не указан врач")) << lines.join(" | ").toStdString();
}

// Numbers past what they reach: a case number beyond 32 bits (cut, it
// would be case 1 and take case 1's S rows for another patient), a count of
// 1e300, a UET count past the 16-bit column: refused naming the field or the
// count, nothing written.
TEST_F(LoadDbfZBlocksTest, NumbersPastTheirTargetAreRefused) {
  TBlockRow far = ZRow(2);
  far["FAM"] = "Петров";
  far["IM"] = "Петр";
  const struct {
    const char* Name;
    std::vector<TBlockRow> Rows;
    const char* KeyField;
    QVariant Key;
    const char* Field;
    QVariant Value;
    const char* Reason;
  } cases[] = {
      {"case number", {ZRow(1), ZS("1"), ZU("1", 1, "1.1.1", "A16.01.001"), far}, "IDCASE", 2, "IDCASE", 4294967297.0,
       "Петров Петр Поле 'IDCASE': значение 4294967297 вне допустимого диапазона"},
      {"count", {ZRow(), ZS("1"), ZU("1", 1, "1.1.1", "A16.01.001")}, "BLOCK_CD", "U", "KOL_USL", 1e300,
       "Иванов Иван Поле 'KOL_USL': значение 1E300 вне допустимого диапазона"},
      {"UET count", {ZRow(), ZS("1"), ZU("1", 1, "1.1.3.156", "A16.01.001")}, "BLOCK_CD", "U", "KOL_USL", 80000.0,
       "Недопустимое значение количества по УЕТ (KOL_USL 80000 / УЕТ 2): 40000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    QStringList lines;
    MsgRecorder boxes;
    EXPECT_FALSE(LoadZEdited(c.Rows, c.KeyField, c.Key, c.Field, c.Value, lines));
    ASSERT_EQ(lines.size(), 1) << lines.join(" | ").toStdString();
    EXPECT_TRUE(lines[0].endsWith(QString::fromUtf8(c.Reason))) << lines[0].toStdString();
    EXPECT_EQ(Value("SELECT (SELECT COUNT(*) FROM PERSON) + (SELECT COUNT(*) FROM VISITUSL) FROM RDB$DATABASE").toInt(), 0);
  }
}

TEST_F(LoadDbfZBlocksTest, ACourseWithItsStaffSetAndSpecialCases) {
  TBlockRow z = ZRow();
  z["USL_OK"] = 1;
  QStringList lines;
  ASSERT_TRUE(LoadZ({z, ZS("1"), ZU("1", 1, "1.1.1", "A16.01.001")}, lines, false)) << lines.join(" | ").toStdString();
  EXPECT_EQ(Value("SELECT COUNT(*) || '/' || MAX(USL_ID) || '/' || (SELECT COUNT(*) FROM PERSCURSOPER) FROM PERSCURS").toString(), "1/100/0");
  EXPECT_FALSE(Value("SELECT MDPRSSET_ID FROM PERSCURS").isNull());
  TBlockRow s = ZS("1");
  s["OS_T002"] = "12";
  lines.clear();
  ASSERT_TRUE(LoadZ({z, s, ZU("1", 1, "1.1.1", "A16.01.001")}, lines, false));
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSCURSSPCOCCUR").toInt(), 1);
  // A course whose first U row finds no service is said by the check pass.
  lines.clear();
  MsgRecorder boxes;
  EXPECT_FALSE(LoadZ({z, ZS("1"), ZU("1", 1, "9.9.9", "A16.01.001")}, lines, false));
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(lines[0].endsWith("Не найдена услуга: '9.9.9' (телеаудио = 0) или существует несколько активных услуг"))
      << lines[0].toStdString();
}

TEST_F(LoadDbfZBlocksTest, ReferralAndDispRuleReachTheRows) {
  // A case with two U rows and a course of the same patient, both referred by
  // 000006 on one date and both dispensary (RSLT and ISHOD unknown, dropped).
  const auto referred = [](TBlockRow z) {
    z["NPR_MO"] = "000006";
    z["NPR_NUM"] = "Н-1";
    z["NPR_DATE"] = QDate(2024, 2, 20);
    z["DISP"] = "ДВ1";
    z["RSLT"] = 999;
    z["ISHOD"] = 999;
    return z;
  };
  TBlockRow course = referred(ZRow(2));
  course["USL_OK"] = 1;
  course["DATE_1"] = QDate(2024, 3, 10);
  TBlockRow s2 = ZS("2");
  s2["IDCASE"] = 2;
  s2["DATE_1"] = QDate(2024, 3, 10);
  s2["DATE_2"] = QDate(2024, 3, 12);
  const std::vector<TBlockRow> rows{referred(ZRow(1)), ZS("1"), ZU("1", 1, "2.1.1", "A16.01.001"),
                                    ZU("1", 2, "1.1.1", "A16.01.002"), course, s2, ZU("2", 10, "1.1.1", "A16.01.001")};
  for (int load = 0; load < 2; ++load) {
    QStringList lines;
    ASSERT_TRUE(LoadZ(rows, lines, false)) << load << ": " << lines.join(" | ").toStdString();
  }
  EXPECT_EQ(Value("SELECT COUNT(*) || '/' || MAX(LPU_ID) || '/' || MAX(PRSDIR_NMB) FROM PERSDIR").toString(), "1/6/Н-1");
  const QString dir = Value("SELECT PRSDIR_CD FROM PERSDIR").toString();
  EXPECT_EQ(Value("SELECT LIST(COALESCE(PRSDIR_CD, 0), ' ') FROM PERSSLUCH").toString(), dir);
  EXPECT_EQ(Value("SELECT LIST(COALESCE(PRSDIR_ID, 0), ' ') FROM VISITUSL").toString(), dir + " " + dir);
  EXPECT_EQ(Value("SELECT LIST(COALESCE(PRSDIR_CD, 0), ' ') FROM PERSCURS").toString(), dir);
  EXPECT_EQ(Value("SELECT COUNT(*) || '/' || COUNT(RSLTOBR_ID) || '/' || COUNT(ISHDZAB_ID) FROM PERSCURS").toString(), "1/0/0");
  EXPECT_EQ(Value("SELECT COUNT(*) || '/' || COUNT(RSLTOBR_ID) || '/' || COUNT(ISHDZAB_ID) FROM VISITMED").toString(), "2/0/0");
}

// A large load computes the statistics of the indexes its finds use again
// (a find's plan follows them); a small one leaves them as they were. The
// statistics of the policies' patient index: 0 on the empty table, one over
// the patients after a large load.
TEST_F(LoadDbfZTest, ALargeLoadComputesTheIndexStatisticsAgain) {
  const auto statistics = [this] {
    return Value("SELECT RDB$STATISTICS FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'PERSINS_IND1'").toDouble();
  };
  const double before = statistics();
  int next = 0;
  const auto patients = [&next](int n) {
    std::vector<TBlockRow> rows;
    for (int i = 0; i < n; ++i, ++next) {
      TBlockRow z = ZRow(next + 1);
      QString surname = QStringLiteral("Иванов");  // a surname of its own: the digits of next as letters
      for (const QChar d : QString::number(next)) surname += QChar(u'а' + (d.unicode() - u'0'));
      z["FAM"] = surname;
      z["DR"] = QDate(1950, 1, 1).addDays(next);
      z["NPOLIS"] = QString::number(5000000 + next);
      rows.push_back(z);
    }
    return rows;
  };
  struct {
    int Records;
    bool Computed;
  } const cases[] = {{cLoadStatisticsRecords - 1, false}, {cLoadStatisticsRecords, true}};
  for (const auto& c : cases) {
    QStringList lines;
    ASSERT_TRUE(LoadZ(patients(c.Records), lines)) << lines.join(" | ").toStdString();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSINS").toInt(), next);
    if (c.Computed)
      EXPECT_NEAR(statistics(), 1.0 / next, 0.1 / next) << c.Records;
    else
      EXPECT_EQ(statistics(), before) << c.Records;
    EXPECT_FALSE(lines.join('\n').contains("Статистика индексов")) << c.Records;
  }
  // A registrar may not alter the tables: the load stands, and says that the
  // statistics are left to the administrator.
  const double computed = statistics();
  SwitchToRole(QStringLiteral("RL_REGST"));
  QStringList lines;
  ASSERT_TRUE(LoadZ(patients(cLoadStatisticsRecords), lines)) << lines.join(" | ").toStdString();
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSINS").toInt(), next);
  EXPECT_EQ(statistics(), computed);
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_EQ(lines.last(), "Статистика индексов не пересчитана: нет прав у 'U_RL_REGST' (роль 'RL_REGST'); "
                          "её пересчитает администратор БД.");
}
