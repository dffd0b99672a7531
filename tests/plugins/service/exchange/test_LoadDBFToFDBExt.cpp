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
    TClientDataSet file, wide;
    ReadFileInto(&file, rows, false);
    WidenOne(file, wide, keyField, key, field, value);
    return loader.LoadDataSet(&wide, false, lines, false, false);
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
      {"no UET", {ZRow(2), ZS("2"), ZU("2", 5, "1.1.3.156", "A16.01.002", 5)}, "Нет УЕТ для операции A16.01.002 на возраст 43.08"},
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

// Every number of the block DBF the loads read, in each layout (A and B
// without block Z, A with it), one past the column it is bound for; the
// field is widened, as a file of wider fields would carry it, so the
// value passes the field's own width. A 16-bit column (REAB, NPL, DN,
// NEXT_D, PROFIL by its department, a course's KOL_USL): 32768; a 32-bit
// one: 2^31, which an integer reading refuses itself ("Поле ..."); a
// NUMERIC(18, scale): past 64 bits scaled; numbers held as text (DOCTYPE,
// VZ, MOP, PR_PR) for their 32-bit columns. Refused naming the field, nothing written.
TEST_F(LoadDbfZBlocksTest, EveryNumberPastItsTargetIsRefused) {
  ExecCommitted({"INSERT INTO CLINSTATGRP (CSG_ID, CSG_NMB, CSG_DT_BEG, USLGRP_ID) VALUES (40, 'st01.001', '01.01.2024', 1)",
                 "INSERT INTO REASINTRCASE (RSINTRCS_ID, RSINTRCS_CD, RSINTRCS_DT_BEG) VALUES (1, 1, '01.01.2020')",
                 // the department as layout B's shorter LPU_1 names it
                 "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_ID_F033, PODR_OTD_CD) VALUES (32, 5, '10010000', '01')",
                 "INSERT INTO PODRPRFMED (PODR_ID, PRFMD_ID) VALUES (32, 97)"});
  const double big = 2147483648.0;
  const auto sRow = [](int uslOk, const TBlockRow& extra = {}) {
    TBlockRow r = BaseS();
    r["LPU_1"] = "10010000000000001";
    r["USL_OK"] = uslOk;
    for (const auto& [k, v] : extra) r[k] = v;
    return r;
  };
  TBlockRow u = ZU("1", 1, "1.1.1", "A16.01.001");
  u["PROFIL"] = 97;
  const TBlockRow n{{"BLOCK_CD", "N"}, {"SL_ID", "1"}, {"NAPR_DATE", QDate(2024, 2, 20)}, {"NAPR_V", 1}, {"NAZ_V", 1}};
  const TBlockRow onc{{"DS1_T", 1}, {"STAD", 1}};
  const TBlockRow ksg{{"N_KSG", "st01.001"}, {"PR_PR", "1"}};
  const auto field = [](const char* name, const QVariant& v) {
    return QStringLiteral("Поле '%1': значение %2 вне допустимого диапазона").arg(QLatin1String(name), v.toString());
  };
  const auto refused = [](const char* name, const char* v) {
    return QStringLiteral("Недопустимое значение %1: %2").arg(QLatin1String(name), QLatin1String(v));
  };
  struct TCase {
    const char* Layouts;  // of "A", "B", "Z"
    std::vector<TBlockRow> Rows;
    const char* Block;    // the row's BLOCK_CD
    const char* Field;
    QVariant Value;
    QString Reason;
  };
  const std::vector<TBlockRow> course{sRow(1), u}, visit{sRow(3), u};
  const TCase cases[] = {
      // S rows of layouts A and B
      {"AB", course, "S", "W", big, field("W", big)},
      {"AB", course, "S", "VPOLIS", big, refused("VPOLIS", "2147483648")},
      {"AB", course, "S", "DOCTYPE", "2147483648", refused("DOCTYPE", "2147483648")},
      {"A", course, "S", "NEXT_D", 32768.0, refused("NEXT_D", "32768")},
      {"AB", course, "S", "PRVS", big, field("PRVS", big)},
      {"AB", course, "S", "USL_OK", big, field("USL_OK", big)},
      {"AB", visit, "S", "DN", 32768.0, refused("DN", "32768")},
      {"AB", course, "S", "RSLT_D", big, refused("RSLT_D", "2147483648")},
      {"AB", course, "S", "RSLT", big, refused("RSLT", "2147483648")},
      {"AB", course, "S", "ISHOD", big, refused("ISHOD", "2147483648")},
      {"AB", course, "S", "FOR_POM", big, field("FOR_POM", big)},
      {"AB", course, "S", "PROFIL", 32768.0, refused("PROFIL", "32768")},
      {"AB", course, "S", "PROFIL_K", big, refused("PROFIL_K", "2147483648")},
      {"AB", visit, "S", "REAB", 32768.0, refused("REAB", "32768")},
      {"AB", course, "S", "NPL", 32768.0, refused("NPL", "32768")},
      {"AB", course, "S", "NPL_CF", 1e15, refused("NPL_CF", "1e+15")},
      {"AB", visit, "S", "C_ZAB", big, refused("C_ZAB", "2147483648")},
      {"AB", course, "S", "P_PER", big, refused("P_PER", "2147483648")},
      {"AB", course, "S", "DS1_T", big, refused("DS1_T", "2147483648")},
      {"AB", course, "S", "STAD", big, field("STAD", big)},
      {"AB", {sRow(1, onc), u}, "S", "ONK_T", big, field("ONK_T", big)},
      {"AB", {sRow(1, onc), u}, "S", "ONK_N", big, field("ONK_N", big)},
      {"AB", {sRow(1, onc), u}, "S", "ONK_M", big, field("ONK_M", big)},
      {"AB", course, "S", "KOL_USL", 32768.0, refused("KOL_USL", "32768")},
      {"AB", visit, "S", "KOL_USL", 1e17, refused("KOL_USL", "1e+17")},
      {"A", {sRow(1, ksg), u}, "S", "PR_PR", "2147483648", refused("PR_PR", "2147483648")},
      {"A", {sRow(1, ksg), u}, "S", "KOEF_PR", 1e17, refused("KOEF_PR", "1e+17")},
      {"A", course, "S", "VZ", "2147483648", refused("VZ", "2147483648")},
      {"A", {sRow(3, {{"MOP", "1"}}), u}, "S", "MOP", "2147483648", refused("MOP", "2147483648")},
      // their U and N rows
      {"AB", course, "U", "KOL_USL", 32768.0, refused("KOL_USL", "32768")},
      {"AB", visit, "U", "KOL_USL", 1e17, refused("KOL_USL", "1e+17")},
      {"AB", course, "U", "PRVS", big, field("PRVS", big)},
      {"AB", visit, "U", "PROFIL", big, field("PROFIL", big)},
      {"AB", {sRow(3), u, n}, "N", "NAPR_V", big, refused("NAPR_V", "2147483648")},
      {"AB", {sRow(3), u, n}, "N", "NAZ_V", big, refused("NAZ_V", "2147483648")},
      // layout A with block Z: the Z row
      {"Z", {ZRow(), ZS("1"), ZU("1", 1, "1.1.1", "A16.01.001")}, "Z", "W", big, field("W", big)},
      {"Z", {ZRow(), ZS("1"), ZU("1", 1, "1.1.1", "A16.01.001")}, "Z", "VPOLIS", big, refused("VPOLIS", "2147483648")},
      {"Z", {ZRow(), ZS("1"), ZU("1", 1, "1.1.1", "A16.01.001")}, "Z", "DOCTYPE", "2147483648", refused("DOCTYPE", "2147483648")},
      {"Z", {ZRow(), ZS("1"), ZU("1", 1, "1.1.1", "A16.01.001")}, "Z", "USL_OK", big, field("USL_OK", big)},
      {"Z", {ZRow(), ZS("1"), ZU("1", 1, "1.1.1", "A16.01.001")}, "Z", "RSLT_D", big, refused("RSLT_D", "2147483648")},
      {"Z", {ZRow(), ZS("1"), ZU("1", 1, "1.1.1", "A16.01.001")}, "Z", "RSLT", big, refused("RSLT", "2147483648")},
      {"Z", {ZRow(), ZS("1"), ZU("1", 1, "1.1.1", "A16.01.001")}, "Z", "ISHOD", big, refused("ISHOD", "2147483648")},
      {"Z", {ZRow(), ZS("1"), ZU("1", 1, "1.1.1", "A16.01.001")}, "Z", "FOR_POM", big, field("FOR_POM", big)},
      {"Z", {ZRow(), ZS("1"), ZU("1", 1, "1.1.1", "A16.01.001")}, "Z", "DS_ONK", big, field("DS_ONK", big)},
  };
  // The S and U rows of block Z's layout (IDCASE and KOL_USL: the test above).
  const std::vector<TBlockRow> zRows{ZRow(), ZS("1"), ZU("1", 1, "1.1.1", "A16.01.001")};
  TBlockRow zKsg = ZS("1");
  zKsg["N_KSG"] = "st01.001";
  zKsg["PR_PR"] = "1";
  const TCase zCases[] = {
      {"Z", zRows, "S", "PROFIL", 32768.0, refused("PROFIL", "32768")},
      {"Z", zRows, "S", "PROFIL_K", big, refused("PROFIL_K", "2147483648")},
      {"Z", zRows, "S", "NPL", 32768.0, refused("NPL", "32768")},
      {"Z", zRows, "S", "NPL_CF", 1e15, refused("NPL_CF", "1e+15")},
      {"Z", zRows, "S", "P_PER", big, refused("P_PER", "2147483648")},
      {"Z", zRows, "S", "C_ZAB", big, refused("C_ZAB", "2147483648")},
      {"Z", zRows, "S", "REAB", 32768.0, refused("REAB", "32768")},
      {"Z", zRows, "S", "PRVS", big, field("PRVS", big)},
      {"Z", zRows, "S", "DN", 32768.0, refused("DN", "32768")},
      {"Z", zRows, "S", "NEXT_D", 32768.0, refused("NEXT_D", "32768")},
      {"Z", {ZRow(), zKsg, ZU("1", 1, "1.1.1", "A16.01.001")}, "S", "PR_PR", "2147483648", refused("PR_PR", "2147483648")},
      {"Z", {ZRow(), zKsg, ZU("1", 1, "1.1.1", "A16.01.001")}, "S", "KOEF_PR", 1e17, refused("KOEF_PR", "1e+17")},
      {"Z", zRows, "U", "PRVS", big, field("PRVS", big)},
  };
  std::vector<const TCase*> all;
  for (const TCase& c : cases) all.push_back(&c);
  for (const TCase& c : zCases) all.push_back(&c);
  // Every numeric column of either layout has its rows here (IDCASE: the
  // test above) or is one no load reads: a column a layout gains is placed.
  static const QStringList notRead{
      "BIOPSY", "BSA", "BZTSZ", "CODEMEDDEV", "COL_INJ", "DET", "DOSE_INJ", "DS1_PR", "ED_COL", "HEI", "HIR_TIP",
      "IDSP", "INV", "IT_SL", "KD", "KD_Z", "KIZ_INJ", "KOEF_D", "KOEF_U", "KOEF_UP", "KOEF_Z", "KOL_UET", "KP",
      "KSG_PG", "KV_INJ", "K_FR", "LEK_TIP_L", "LEK_TIP_V", "LUCH_TIP", "MONTH", "MSE", "MTSTZ", "NAZ_IDDOKT",
      "NAZ_PK", "NAZ_PMP", "NAZ_R", "NAZ_SP", "ONKUSL_ID", "ONK_SL", "PPTR", "PR_D_N", "PR_NOV", "P_DISP2", "P_OTK",
      "REC_NMB", "RED_INJ", "REP_U", "SIZ_INJ", "SL_K", "SOD", "SUMV", "SUM_M", "SV_INJ", "S_INJ", "TARIF", "TELEMED",
      "TOOTHNMB", "UET_CF", "USL_TIP", "VBR", "VB_P", "VER_KSG", "VIDPOM", "VNOV_D", "V_TP", "WEI", "W_P", "YEAR"};
  QStringList covered{"IDCASE"}, missing;
  for (const TCase* c : all) covered << QLatin1String(c->Field);
  for (const auto* layout : {&BlockDbfFields(), &BlockDbfMoFields()})
    for (const TDbfFieldDef& d : *layout)
      if ((d.Type == 'N' || d.Type == 'F') && !covered.contains(d.Name) && !notRead.contains(d.Name) && !missing.contains(d.Name))
        missing << d.Name;
  EXPECT_TRUE(missing.isEmpty()) << missing.join(", ").toStdString();
  for (const TCase* c : all)
    for (const char* layout = c->Layouts; *layout; ++layout) {
      SCOPED_TRACE(QStringLiteral("%1 %2.%3").arg(QString(QLatin1Char(*layout)), QLatin1String(c->Block), QLatin1String(c->Field))
                       .toStdString());
      QStringList lines;
      MsgRecorder boxes;
      if (*layout == 'Z') {
        EXPECT_FALSE(LoadZEdited(c->Rows, "BLOCK_CD", QString::fromLatin1(c->Block), c->Field, c->Value, lines));
      } else {
        TDtMdLoadDBFToFDB loader(nullptr, DtMdObj());
        TClientDataSet file, wide;
        ReadFileInto(&file, c->Rows, *layout == 'B');
        WidenOne(file, wide, "BLOCK_CD", QString::fromLatin1(c->Block), c->Field, c->Value);
        EXPECT_FALSE(loader.LoadDataSet(&wide, false, lines, false, false, false));
      }
      ASSERT_EQ(lines.size(), 1) << lines.join(" | ").toStdString();
      EXPECT_TRUE(lines[0].endsWith(c->Reason)) << lines[0].toStdString();
      EXPECT_EQ(Value("SELECT (SELECT COUNT(*) FROM PERSON) + (SELECT COUNT(*) FROM VISITUSL) + (SELECT COUNT(*) FROM PERSCURS) "
                      "FROM RDB$DATABASE")
                    .toInt(),
                0);
    }
}
