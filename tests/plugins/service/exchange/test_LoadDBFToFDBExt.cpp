// The block DBF load in the layout with block Z (files in layout A): the Z
// row's checks and the patient-only load (patient, attachment, policy); the
// S and U blocks are not loaded yet.
#include "DMLoadDBFToFDBExt.h"
#include "LoadDbfFixture.h"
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
  // The S and U blocks are not loaded yet: said for every case record.
  QStringList lines;
  MsgRecorder boxes;
  EXPECT_FALSE(LoadZ({ZRow()}, lines, false));
  EXPECT_EQ(lines, QStringList{"Иванов Иван Функция не реализована"});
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
