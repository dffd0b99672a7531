// The interface object and its data module in process: the report
// variables, the common show, a failing builder, the report-pattern helpers
// and the nine reference-book prints on their rows.
#include "ClientDataSet.h"
#include "DMVantrel.h"
#include "Indic.h"
#include "RepReport.h"
#include "UnGlbVar.h"
#include "VantrelTest.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {
// Drives the interface object slot by slot and checks what reaches the report: variables, title,
// rows, printed page and error messages. SetUp seeds departments, specialties and doctors but
// leaves Make to the tests, because some must change Prm first. RunList then gives a slot a
// generated template and runs it through RunSlot. The prints share the data module's clDSSel, so
// several tests also check that a run leaves it closed and usable for the next one.
class VantrelData : public VantrelTest {
protected:
  void SetUp() override {
    VantrelTest::SetUp();
    // Doctor 3 is inserted before doctor 2, so a print that merely follows the order of insertion
    // puts the two namesakes the wrong way round and fails.
    ExecCommitted({
        "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (1, 5, '01', 'Терапевтическое')",
        "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (2, 5, '02', 'Хирургическое')",
        "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDEDCTNTP_ID, PRFMD_ID) VALUES (1, 27, 'Терапия', 1, 7)",
        "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDEDCTNTP_ID) VALUES (2, 76, 'Хирургия', 2)",
        "INSERT INTO PRFMED (PRFMD_ID, PRFMD_NAME) VALUES (7, 'терапии')",
        // A doctor with two specialties and three current assignments (one ended).
        "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC, MEDCTG_ID) VALUES (1, '101', "
        "'Андреев', 'Иван', 'Петрович', 1)",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (11, 1, 1)",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (12, 1, 2)",
        "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (11, 1, '01.01.2020')",
        "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (11, 2, '01.01.2021')",
        "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (12, 1, '01.01.2022')",
        "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG, DOCTPODR_DT_END) VALUES (12, 2, '01.01.2019', "
        "'01.01.2020')",
        // Namesakes whose rows would interleave by surname and name alone.
        "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (3, '103', 'Борисов', "
        "'Пётр', 'Яковлевич')",
        "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (2, '102', 'Борисов', "
        "'Пётр', 'Алексеевич')",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (31, 3, 1)",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (32, 3, 2)",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (21, 2, 1)",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (22, 2, 2)",
        "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (31, 1, '01.01.2020')",
        "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (32, 2, '01.01.2020')",
        "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (21, 1, '01.01.2020')",
        "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (22, 2, '01.01.2020')",
        // A doctor without specialty.
        "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME) VALUES (4, '104', 'Волков', 'Олег')",
    });
  }
  // Runs the slot with a list template of the columns; true when it did.
  bool RunList(int slot, const QStringList& columns) {
    // Rec and Shown are emptied so that what a test reads belongs to this run alone.
    // Errors.Messages is kept: it grows over several calls, and a test that provokes an error
    // clears it itself before expecting none.
    Prm.RepFileName.Set(ListTemplate(QStringLiteral("List%1.fr3").arg(slot), columns));
    Rec.Clear();
    Shown.clear();
    return Obj->RunSlot(slot);
  }
  static bool IndicLeft() {
    // Qt lists hidden top-level widgets here too, so a progress window that was merely hidden and
    // not destroyed is still found.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<TfrmIndic*>(w)) return true;
    return false;
  }
};
}  // namespace

TEST_F(VantrelData, TheReportVariables) {
  Make();
  TDtMdVantrel& dm = *Obj->DtMdVantrel();
  dm.SetRepTitle(QStringLiteral("Заголовок"));
  dm.SetRepPrmDescr(QStringLiteral("Параметры"));
  dm.SetIsPrmPodrChecked(true);
  dm.DoctId = 1;
  const struct {
    const char* name;
    QVariant value;
  } cases[] = {
      {"LPUName", QStringLiteral("Поликлиника 5")}, {"LPUNameSh", QStringLiteral("П-ка 5")},
      {"RepTitle", QStringLiteral("Заголовок")},   {"RepPrmDescr", QStringLiteral("Параметры")},
      {"OssidAccPrsCnt", QStringLiteral("0")},     {"IsPrmPodrChecked", true},
      {"lpuname", QVariant()},                     {"NoSuchName", QVariant()},
  };
  // Names are matched with their case: LPUName has an answer, lpuname has none. The variant is new
  // in each pass, so an unknown name must end as an invalid one and cannot inherit the previous
  // answer.
  for (const auto& c : cases) {
    QVariant value;
    dm.frxReportGetValue(QString::fromLatin1(c.name), value);
    EXPECT_EQ(value, c.value) << c.name;
  }
  QVariant descr;
  dm.frxReportGetValue(QStringLiteral("DoctDescr"), descr);
  const QString text = descr.toString();
  // Either order of the specialties is accepted, but the codes and the names must follow the same
  // one: 27 belongs to Терапия and 76 to Хирургия, so a mixed order fails.
  EXPECT_TRUE(text == "101, Андреев Иван Петрович, (27, 76; Терапия, Хирургия)" ||
              text == "101, Андреев Иван Петрович, (76, 27; Хирургия, Терапия)")
      << text.toStdString();
  // A doctor of no specialty gives the empty parts; no doctor the empty text.
  dm.DoctId = 4;
  // Doctor 4 has no patronymic either. The space that precedes it stays, which gives the blank
  // before the comma in "Олег ,".
  dm.frxReportGetValue(QStringLiteral("DoctDescr"), descr);
  EXPECT_EQ(descr.toString(), "104, Волков Олег , (; )");
  dm.DoctId = -1;
  dm.frxReportGetValue(QStringLiteral("DoctDescr"), descr);
  EXPECT_EQ(descr.toString(), "");
}

TEST_F(VantrelData, AnInstitutionNotEnabledRunsWithNone) {
  // The key must be in Prm before Make, since gGlbVar is expected to hold the outcome, LpuId -1,
  // directly after it.
  Prm.LPUId = 77;
  Make();
  ASSERT_NE(gGlbVar, nullptr);
  EXPECT_EQ(gGlbVar->LpuId, -1);
  // Starts with a text so that a call which leaves the variant untouched does not pass for an
  // empty name.
  QVariant name = QStringLiteral("x");
  Obj->DtMdVantrel()->frxReportGetValue(QStringLiteral("LPUName"), name);
  EXPECT_EQ(name.toString(), "");
  // JOB has no rows in this test, so this also shows that an empty list without an institution is
  // a success and raises no message.
  EXPECT_TRUE(RunList(48, {"JOB_NAME_JOIN"}));
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join('\n').toStdString();
}

TEST_F(VantrelData, WithoutThePreviewTheTemplateIsLoadedAndTheDataSetClosed) {
  ExecCommitted({"INSERT INTO JOB (JOB_ID, JOB_CD_JOIN, JOB_NAME_JOIN) VALUES (1, '000001', 'Завод')"});
  Make();
  // IsShowPrmDlg has not been set by this test yet, so the run stops after loading the template:
  // the path is recorded, but nothing is prepared or shown.
  EXPECT_TRUE(RunList(48, {"JOB_CD_JOIN", "JOB_NAME_JOIN"}));
  EXPECT_TRUE(Shown.empty());
  EXPECT_EQ(Rec.TemplatePath, Dir.filePath("List48.fr3"));
  EXPECT_EQ(Rec.Preparations, 0);
  // The data set must be closed and detached from the report although no page was made, because
  // the next print fills the same clDSSel.
  EXPECT_FALSE(Obj->DtMdVantrel()->clDSSel->Active());
  EXPECT_TRUE(Obj->DtMdVantrel()->frxReport->DataSets().empty());
  // Shown, the same result with the page printed.
  Prm.IsShowPrmDlg = true;
  EXPECT_TRUE(RunList(48, {"JOB_CD_JOIN", "JOB_NAME_JOIN"}));
  ASSERT_EQ(Shown.size(), 1u);
  // A page starts with its title, and each data row follows as one line with its cells joined by a
  // bar.
  EXPECT_EQ(Shown[0], (QStringList{"Место работы", "000001|Завод"}));
  EXPECT_FALSE(Obj->DtMdVantrel()->clDSSel->Active());
}

TEST_F(VantrelData, AFailingBuilderReportsLeavesNoProgressWindowAndTheNextOneWorks) {
  Make();
  // Slot 5 is replaced by a builder that fails inside RunBuilder, while the progress window it was
  // handed is in use. This is the case where the window could be left behind.
  Obj->SlotTable()[5] = TVantrelIntfObj::BuilderSlot([](TVantrelIntfObj& obj) {
    TDtMdVantrel& dm = *obj.DtMdVantrel();
    return dm.RunBuilder(1, [&](TfrmIndic& indic) {
      dm.OpenSel(QStringLiteral("SELECT NO_SUCH_COLUMN FROM JOB"), indic);
      return dm.clDSSel;
    });
  });
  Prm.IsShowPrmDlg = true;
  EXPECT_FALSE(RunList(5, {"JOB_NAME_JOIN"}));
  ASSERT_EQ(Errors.Messages.size(), 1);
  EXPECT_TRUE(Errors.Messages[0].contains("NO_SUCH_COLUMN")) << Errors.Messages[0].toStdString();
  EXPECT_TRUE(Shown.empty());
  EXPECT_FALSE(IndicLeft());
  // After the failure another builder must still work and return the same shared data set, not a
  // new one.
  EXPECT_EQ(Obj->DtMdVantrel()->GetJobLstDS(), Obj->DtMdVantrel()->clDSSel);
  Errors.Messages.clear();
  // A complete run through the slot table follows, as the direct builder call above does not cover
  // the template and the page.
  EXPECT_TRUE(RunList(53, {"DOCT_SURNAME"}));
  EXPECT_EQ(Shown.size(), 1u);
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join('\n').toStdString();
  // A slot without a runner.
  EXPECT_FALSE(Obj->RunSlot(26));
  EXPECT_EQ(Errors.Messages, QStringList{"Отчет недоступен: 26"});
}

TEST_F(VantrelData, TheFormAndCheckedPatterns) {
  Make();
  // Counts the calls of the builder that slots 13 and 14 share. It must stay 0, which proves that
  // the check runs first and stops the slot.
  int built = 0;
  auto build = [&built](TVantrelIntfObj& obj) {
    ++built;
    return obj.DtMdVantrel()->GetJobLstDS();
  };
  // The two checks refuse in different ways: slot 13 returns false and says nothing, slot 14
  // throws and its text is reported. Two failed runs therefore leave exactly one message.
  Obj->SlotTable()[13] = TVantrelIntfObj::CheckedBuilderSlot([](TVantrelIntfObj&) { return false; }, build);
  Obj->SlotTable()[14] = TVantrelIntfObj::CheckedBuilderSlot(
      [](TVantrelIntfObj&) -> bool { throw std::runtime_error("Не указан код цели посещения"); }, build);
  EXPECT_FALSE(RunList(13, {"JOB_NAME_JOIN"}));
  EXPECT_FALSE(RunList(14, {"JOB_NAME_JOIN"}));
  EXPECT_EQ(built, 0);
  EXPECT_EQ(Errors.Messages, QStringList{"Не указан код цели посещения"});
  Errors.Messages.clear();

  // A form class: its error text raised; else its title and parameter text shown.
  bool ok = false;
  // ok is captured by reference, so the same slot fails on the first run and succeeds on the
  // second without being registered again.
  Obj->SlotTable()[8] = TVantrelIntfObj::FormClassSlot([&ok](TVantrelIntfObj& obj, TVantrelFormResult& r) {
    if (!ok) {
      r.ErrText = QStringLiteral("Ошибка расчета формы");
      return false;
    }
    TClientDataSet& ds = *obj.DtMdVantrel()->clDSSel;
    // The set is closed and its old field definitions are dropped before the new structure is
    // created; otherwise columns of an earlier print could remain beside STR_NAME.
    ds.Close();
    ds.FieldDefs.Clear();
    ds.FieldDefs.Add(QStringLiteral("STR_NAME"), ftString, 20);
    ds.CreateDataSet();
    ds.Append();
    ds.FieldByName(QStringLiteral("STR_NAME"))->SetValue(QStringLiteral("Строка 1"));
    ds.Post();
    // PeriodTitle appends the period from Prm to the given beginning: "Форма " becomes "Форма за
    // период: 01.01.2024 - 31.03.2024". The dates may be set after the registration because this
    // body runs only within the slot.
    r.Title = obj.PeriodTitle(QStringLiteral("Форма "));
    r.PrmDescr = QStringLiteral("Подразделения: Все");
    return true;
  });
  Prm.DtBeg = DateToPrm(QDate(2024, 1, 1));
  Prm.DtEnd = DateToPrm(QDate(2024, 3, 31));
  Prm.IsShowPrmDlg = true;
  EXPECT_FALSE(RunList(8, {"STR_NAME"}));
  EXPECT_EQ(Errors.Messages, QStringList{"Ошибка расчета формы"});
  EXPECT_TRUE(Shown.empty());
  ok = true;
  EXPECT_TRUE(RunList(8, {"STR_NAME"}));
  ASSERT_EQ(Shown.size(), 1u);
  // The title returned in the form result must reach the page, and the one posted record must
  // follow it as the only row.
  EXPECT_EQ(Shown[0], (QStringList{"Форма за период: 01.01.2024 - 31.03.2024", "Строка 1"}));
  EXPECT_EQ(Obj->DtMdVantrel()->RepPrmDescr, "Подразделения: Все");
  EXPECT_FALSE(Obj->DtMdVantrel()->clDSSel->Active());
}

TEST_F(VantrelData, TheDoctorsPrintNumbersEachDoctorOnce) {
  Make();
  Prm.IsShowPrmDlg = true;
  // The template gets no columns here; the fields are read from the recorded data set through Rows
  // instead.
  ASSERT_TRUE(RunList(53, {}));
  const QStringList rows = Rows({"REC_NMB", "DOCT_CD", "DOCT_SURNAME", "DOCT_PATRONYMIC", "C_MEDCTG_NAME",
                                 "C_MDEDCTNTP_NAME", "MDSPC_NAME", "PODR_NAME_JOIN"});
  // Doctor 1 gives three rows, as his assignment ended in 2020 is left out, the namesakes give two
  // each, and the doctor without specialty gives one: 3 + 2 + 2 + 1 = 8.
  ASSERT_EQ(rows.size(), 8) << rows.join('\n').toStdString();
  // Three current assignments of the first doctor: only the first row numbered and named.
  EXPECT_TRUE(rows[0].startsWith("1|101|Андреев|Петрович|Высшая|")) << rows[0].toStdString();
  // Only the number, code and name parts are blank on the following rows. The category is
  // repeated, so it must not be taken for part of the blanked group.
  for (int i : {1, 2}) EXPECT_TRUE(rows[i].startsWith("||||Высшая|")) << rows[i].toStdString();
  // The order of one doctor's assignments is not fixed by this test, so the parts from the sixth
  // field on are sorted before they are compared.
  QStringList first;
  for (int i : {0, 1, 2}) first << rows[i].section('|', 5);
  first.sort();
  EXPECT_EQ(first, (QStringList{"Высшее|Терапия|Терапевтическое", "Высшее|Терапия|Хирургическое",
                                "Среднее|Хирургия|Терапевтическое"}));
  // The namesakes each once, by patronymic; the doctor without specialty last.
  EXPECT_TRUE(rows[3].startsWith("2|102|Борисов|Алексеевич||")) << rows[3].toStdString();
  EXPECT_TRUE(rows[4].startsWith("||||")) << rows[4].toStdString();
  EXPECT_TRUE(rows[5].startsWith("3|103|Борисов|Яковлевич||")) << rows[5].toStdString();
  EXPECT_TRUE(rows[6].startsWith("||||")) << rows[6].toStdString();
  EXPECT_EQ(rows[7], "4|104|Волков|||||") << rows[7].toStdString();
  EXPECT_EQ(Rec.VariableAnswer("RepTitle"), "Справочник \"Врач\"");
}

TEST_F(VantrelData, TheDistrictsPrintTheirHouses) {
  ExecCommitted({
      "INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR, KLADR_DESCR) VALUES (100, '7200000100000', 'Тюмень', 'г', "
      "'Тюменская,обл,,,Тюмень,г,,')",
      "INSERT INTO STRT (STRT_ID, CODE, NAME, SOCR) VALUES (200, '72000001000001', 'Ленина', 'ул')",
      "INSERT INTO UCH (UCH_CD, LPU_ID, PODR_ID, UCH_NAME) VALUES (1, 5, 1, 'Первый')",
      "INSERT INTO UCH (UCH_CD, LPU_ID, PODR_ID, UCH_NAME) VALUES (2, 5, 1, 'Второй')",
      "INSERT INTO UCHADDRHS (UCHAH_ID, UCH_CD, ADDR_ID, STRT_ID, UCHAH_HS_KEY, UCHAH_HS_NMB, UCHAH_HS_LIT, "
      "UCHAH_CRPS_NMB) VALUES (1, 1, 100, 200, '0012', 12, 'А', 2)",
      "INSERT INTO UCHADDRHS (UCHAH_ID, UCH_CD, ADDR_ID, STRT_ID, UCHAH_HS_KEY, UCHAH_HS_NMB, UCHAH_STRN_LIT) "
      "VALUES (2, 1, 100, 200, '0005', 5, 'Б')",
      "INSERT INTO UCHADDRHS (UCHAH_ID, UCH_CD, ADDR_ID, STRT_ID, UCHAH_HS_KEY, UCHAH_HS_NMB, UCHAH_CRPS_LIT, "
      "UCHAH_STRN_NMB) VALUES (3, 1, 100, 200, '0007', 7, ' ', 3)",
  });
  Make();
  Prm.IsShowPrmDlg = true;
  ASSERT_TRUE(RunList(49, {}));
  const QStringList rows = Rows({"PODR_CD_JOIN", "UCH_CD", "UCH_NAME", "ADDR_ID", "STRT_ID", "UCHADDRHS_LST"});
  // Three houses collapse into one row, ordered by UCHAH_HS_KEY: 0005, 0007, 0012, although house
  // 12 was inserted first. The blank building letter of house 7 prints no "крп.". Each list ends
  // with a comma and a space, and a district without houses gives just these two characters.
  EXPECT_EQ(rows, (QStringList{"01|1|Первый|100|200|5 стр.Б, 7 стр.3, 12А крп.2, ", "01|2|Второй|||, "}));
  const TRepRecordedLink* link = Rec.Link("frxDBDSSel");
  ASSERT_NE(link, nullptr);
  const int descr = int(link->Fields.indexOf("UCHA_ADDR_DESCR"));
  // indexOf gives -1 for a missing field, so the test has to stop here before the number is used
  // as an index into the row.
  ASSERT_GE(descr, 0);
  EXPECT_TRUE(link->Rows[0][descr].toString().contains("Ленина")) << link->Rows[0][descr].toString().toStdString();
  EXPECT_EQ(link->Rows[1][descr].toString(), "");
  EXPECT_EQ(Obj->DtMdVantrel()->RepTitle, "Список участков");
}

TEST_F(VantrelData, TheRegistryKindsPrintTheEnabledOnes) {
  ExecCommitted({
      "INSERT INTO OSSIDTPCRIT (OSSIDTPCRT_ID, OSSIDTPCRT_NAME, OSSIDTPCRT_PRTY, OSSIDTPCRT_CHECKED) VALUES (1, "
      "'По диагнозу', 1, 1)",
      "INSERT INTO OSSIDTYPE (OSSIDTP_CD, OSSIDTP_NAME, OSSIDTPCRT_ID, OSSIDTP_ENABLED) VALUES (1, 'Онкология', 1, 1)",
      "INSERT INTO OSSIDTYPE (OSSIDTP_CD, OSSIDTP_NAME, OSSIDTPCRT_ID, OSSIDTP_ENABLED) VALUES (2, 'Отключен', 1, 0)",
      "INSERT INTO OSSIDTYPE (OSSIDTP_CD, OSSIDTP_NAME, OSSIDTP_ENABLED) VALUES (3, 'Без критерия', 1)",
      "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_NAME_JOIN) VALUES (1, 'C50', 'C50 Новообразование')",
      "INSERT INTO OSSIDTPPRM (OSSIDTPPRM_ID, OSSIDTP_CD, DSUN_CD) VALUES (10, 1, 'C50')",
      "INSERT INTO OSSIDTPPRM (OSSIDTPPRM_ID, OSSIDTP_CD, PRS_SEX) VALUES (11, 1, 'Ж')",
      "INSERT INTO OSSIDTPPRM (OSSIDTPPRM_ID, OSSIDTP_CD) VALUES (12, 2)",
  });
  Make();
  Prm.IsShowPrmDlg = true;
  ASSERT_TRUE(RunList(56, {}));
  // Kind 3 has neither criterion nor parameters, yet it is printed, and it stands before kind 1.
  // Kind 1 gives a row for each of its parameters, 10 and 11. Kind 2 is disabled and stays out
  // even though it owns parameter 12.
  EXPECT_EQ(Rows({"OSSIDTP_CD", "OSSIDTP_NAME", "OSSIDTPCRT_NAME", "OSSIDTPPRM_ID", "OSSIDTP_CD_PRM", "DS_NAME_JOIN",
                  "PRS_SEX"}),
            (QStringList{"3|Без критерия|||||", "1|Онкология|По диагнозу|10|1|C50 Новообразование|",
                         "1|Онкология|По диагнозу|11|1||Ж"}));
}

// The plain prints on a row each, with their titles as printed.
TEST_F(VantrelData, ThePlainPrintsAndTheirTitles) {
  // JOB 2 is inserted before JOB 1, so the expected order 000001, 000002 cannot come from the
  // insertion. Company 2 has no region and program 2 has no items: both must keep their row, with
  // empty cells for what is not there.
  ExecCommitted({
      "INSERT INTO JOB (JOB_ID, JOB_CD_JOIN, JOB_NAME_JOIN) VALUES (2, '000002', 'Школа')",
      "INSERT INTO JOB (JOB_ID, JOB_CD_JOIN, JOB_NAME_JOIN) VALUES (1, '000001', 'Завод')",
      "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USL_NAME) VALUES (7, 'A01', 'Прием', 'Прием')",
      "INSERT INTO DOCTUSL (DOCT_ID, USL_ID, DOCTU_DT_BEG) VALUES (1, 7, '01.01.2024')",
      "INSERT INTO DOCTUSLCF (DOCT_ID, USL_ID, DOCTUSLCF_DT, DOCTUSLCF_SLRY, DOCTUSLCF_PREM, DOCTUSLCF_MDCM) VALUES "
      "(1, 7, '01.02.2024', 1.5, 0.25, 0.1)",
      "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_NAME_JOIN) VALUES (1, 'J06', 'J06 ОРВИ')",
      "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_NAME_JOIN) VALUES (2, 'J069', 'J06.9 ОРВИ неуточненная')",
      "INSERT INTO DSSMLR (DSUN_CD, DSUN_CD_SMLR) VALUES ('J06', 'J069')",
      "INSERT INTO REGION (RGN_CD, RGN_NAME, RGN_SOCR, RGN_OKATO) VALUES ('72', 'Тюменская', 'обл', '71000')",
      "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (1, '72001', 'Страховая', '72')",
      "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME) VALUES (2, '00002', 'Без региона')",
      "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (1, 'ОМС')",
      "INSERT INTO PROGRAMUSL (PRGUSL_ID, PRGUSL_CD, PRGUSL_NAME) VALUES (1, 10, 'Осмотр')",
      "INSERT INTO PROGRAMUSL (PRGUSL_ID, PRGUSL_CD, PRGUSL_NAME) VALUES (2, 20, 'Пустая')",
      "INSERT INTO PROGRAMUSLITM (PRGUSL_ID, USL_ID, TPP_ID, PRGUSLITM_QTTY, PRGUSLITM_PRICE) VALUES (1, 7, 1, 2, "
      "150.5)",
  });
  Make();
  Prm.IsShowPrmDlg = true;
  // The sum of a program line is worked out from quantity and price: 2 times 150.5 gives 301. The
  // specialty rows of slot 55 come from the fixture's SetUp, not from the batch above.
  const struct {
    int slot;
    QStringList columns;
    const char* title;
    QStringList rows;
  } cases[] = {
      {48, {"JOB_CD_JOIN", "JOB_NAME_JOIN"}, "Место работы", {"000001|Завод", "000002|Школа"}},
      {54,
       {"DOCT_SURNAME", "USL_CD_JOIN", "DOCTUSLCF_DT", "DOCTUSLCF_SLRY", "DOCTUSLCF_PREM", "DOCTUSLCF_MDCM"},
       "Справочник \"Услуга врача\"",
       {"Андреев|A01|01.02.2024|1.5|0.25|0.1"}},
      {52, {"DSUN_CD", "DS_NAME_JOIN", "DS_NAME_JOIN_SMLR"}, "Справочник \"Подобный диагноз\"",
       {"J06|J06 ОРВИ|J06.9 ОРВИ неуточненная"}},
      {58, {"INSC_CDE", "INSC_NAME", "RGN_NAME"}, "Справочник \"Страховая компания\"",
       {"00002|Без региона|", "72001|Страховая|Тюменская"}},
      {55, {"MDSPC_CD_V021", "MDSPC_NAME", "PRFMD_NAME"}, "Справочник \"Специализация\"",
       {"27|Терапия|терапии", "76|Хирургия|"}},
      {59, {"PRGUSL_CD", "USL_CD_JOIN", "TPP_NAME", "C_PRGUSLITM_SM"}, "Справочник \"Программа услуг\"",
       {"10|A01|ОМС|301", "20|||"}},
      {53, {"DOCT_SURNAME"}, "Справочник \"Врач\"", {}},
      {49, {"UCH_NAME"}, "Список участков", {}},
      {56, {"OSSIDTP_NAME"}, "Справочник \"Вид реестра\"", {}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(RunList(c.slot, c.columns)) << c.slot << Errors.Messages.join('\n').toStdString();
    ASSERT_EQ(Shown.size(), 1u) << c.slot;
    // value(0) gives an empty text for an empty page, so a print without its title fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(Shown[0].value(0), c.title) << c.slot;
    // An empty list means that only the title is compared. It does not claim that the print has no
    // rows: slot 53 prints the doctors seeded in SetUp, which have a test of their own.
    if (!c.rows.isEmpty()) {
      EXPECT_EQ(Rows(c.columns), c.rows) << c.slot;
    }
  }
  // One check after the loop is enough, because the messages of all the runs accumulate.
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join('\n').toStdString();
}
