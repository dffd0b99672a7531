// The document prints of the user-report library on a database built here:
// the examination direction sheets (their page rows, service lines and the
// pages composed while the report prepares), the referral blanks of a
// visit, the outpatient coupon and the outpatient cards, run through their
// operations with the templates of the Report folder.
#include "BrindleTest.h"
#include "ClientDataSet.h"
#include "DMBrindle.h"
#include "MsgRecorder.h"
#include "RepLayoutCheck.h"
#include "RepReport.h"
#include "RepRender.h"
#include "Screenshot.h"
#include "UnGlbVar.h"

#include <gtest/gtest.h>

namespace {
// Fills the name up to exactly len characters: for i = 1 the head takes 9, so a length of 126 adds
// 117 letters. The length must not be below that of the head.
QString BrDocLine(int i, int len) {
  const QString head = QStringLiteral("Услуга %1 ").arg(i);
  return head + QString(len - head.size(), QChar(u'ж'));
}

// The fixture for the printed documents: patient 100 with case 1, contract 30 and cards in
// departments 11 and 12. The tests add or change rows for their own needs, fill the parameter
// block Prm, then check the datasets opened by the data module and the pages that the operations
// show. The helpers below read a whole column or count texts over the captured pages.
class BrindleDoc : public BrindleTest {
protected:
  // Runs before each test, after the base fixture is ready. TPP_CD_OMS makes payment type 1 the
  // compulsory one. Card number 123 exists three times: in department 11 without a suffix and with
  // one, and in department 12, which has no prefix. Many expected texts below are put together
  // from these rows, so a change here reaches several tests.
  void SetUp() override {
    BrindleTest::SetUp();
    QStringList sql{
        "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'TPP_CD_OMS', '1')",
        "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (1, 'ОМС')",
        "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (3, 'ДМС')",
        "INSERT INTO INSCOMP (INSC_CD, INSC_NAME) VALUES (1, 'СМО Первая')",
        "INSERT INTO INSCOMP (INSC_CD, INSC_NAME) VALUES (2, 'СМО Вторая')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_SNILS, PRS_ADDR_REG, RCCW_CD) VALUES (100, '15.05.1980', "
        "'123-456-789 00', 'Тюменская обл., г. Тюмень, ул. Ленина', '643')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) "
        "VALUES (1, 100, 'Иванов', 'Иван', 'Иванович', 'М', '01.01.2000')",
        "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CRD_PREF) VALUES (11, 5, '02')",
        "INSERT INTO PODR (PODR_ID, LPU_ID) VALUES (12, 5)",
        "INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB, PRSCRD_SUFF_CD, PRSCRD_NMB_EXT) VALUES (100, 11, '123', NULL, "
        "'E-1')",
        "INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB, PRSCRD_SUFF_CD, PRSCRD_NMB_EXT) VALUES (100, 11, '123', 'А', "
        "'E-2')",
        "INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB) VALUES (100, 12, '123')",
        "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (1, '101', 'Акулова', "
        "'Анна', 'Петровна')",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID) VALUES (11, 1)",
        "INSERT INTO JOB (JOB_ID, JOB_NAME, JOB_NAME_JOIN) VALUES (7, 'Завод', 'Завод Первый')",
        // An open compulsory policy: valid on the case date.
        "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_DT_BEG, PRSINS_POLICY_SER, PRSINS_POLICY_NMB) "
        "VALUES (1, 100, 1, 1, '01.01.2020', 'AB', '555')",
        // The header services: a service list copied twice, a list of long
        // lines, the blood sampling kind and the smear kind.
        "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, USL_NAME_JOIN, USL_MDEXMDIR_COPY_CNT, USL_MDEXMDIR_HDR) VALUES "
        "(500, 'H500', 'Анализы', 'Анализы крови', 2, 1)",
        "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, USL_NAME_JOIN, USL_MDEXMDIR_COPY_CNT, USL_MDEXMDIR_HDR) VALUES "
        "(600, 'H600', 'Длинные', 'Длинные услуги', 1, 1)",
        "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, USL_NAME_JOIN, MDEXMDIR_ID, USL_MDEXMDIR_COPY_CNT, "
        "USL_MDEXMDIR_HDR) VALUES (700, 'H700', 'Кровь', 'Забор крови', 20, 1, 1)",
        "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, USL_NAME_JOIN, MDEXMDIR_ID, USL_MDEXMDIR_COPY_CNT, "
        "USL_MDEXMDIR_HDR) VALUES (800, 'H800', 'Мазок', 'Мазок', 12, 1, 1)",
        "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, TPP_CD, PODR_ID, DOCTSPC_ID_CREATE, PRSSL_DT_BEG, PRSSL_DT_CREATE) "
        "VALUES (1, 100, 1, 11, 11, '10.03.2024', '10.03.2024 09:00')",
        "INSERT INTO CONTRACT (CNTRCT_ID, PRS_ID, CNTRCT_NMB, CNTRCT_NMB_REG, CNTRCT_DT_BEG, CNTRCTTP_ID, JOB_ID, "
        "DOCTSPC_ID) VALUES (30, 100, 7, 'Р-7', '01.02.2024', 1, 7, 11)",
        "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB) VALUES (20, 30, 1)",
        "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB) VALUES (21, 30, 2)",
        // The same service in both annexes is listed once.
        "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID) VALUES (20, 501)",
        "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID) VALUES (21, 501)",
    };
    // Services 501 to 516 under header 500, with codes padded to two digits, A01 to A16. Each is
    // also entered in case 1, under the keys 1 to 16.
    for (int i = 1; i <= 16; ++i) {
      sql << QStringLiteral("INSERT INTO USL (USL_CD, USL_ID_PAR, USL_CDE, USL_NAME, USL_MDEXMDIR_HDR) VALUES "
                            "(%1, 500, 'A%2', 'Услуга %3', 0)")
                 .arg(500 + i)
                 .arg(i, 2, 10, QChar('0'))
                 .arg(i);
      // The sixteenth is not executed.
      sql << QStringLiteral("INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_USL_EXEC) VALUES (%1, 1, %2, %3)")
                 .arg(i)
                 .arg(500 + i)
                 .arg(i == 16 ? 0 : 1);
    }
    // Services 601 to 606 under header 600, long enough to wrap, so that the paging has to reckon
    // with real line heights instead of a fixed number of rows.
    for (int i = 1; i <= 6; ++i) {
      // "B0i " and 126 more characters: 130 in all with the blank between code and name.
      sql << QStringLiteral("INSERT INTO USL (USL_CD, USL_ID_PAR, USL_CDE, USL_NAME, USL_MDEXMDIR_HDR) VALUES "
                            "(%1, 600, 'B0%2', '%3', 0)")
                 .arg(600 + i)
                 .arg(i)
                 .arg(BrDocLine(i, 126));
      // The keys start at 101 to keep clear of the 1 to 16 used above.
      sql << QStringLiteral("INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_USL_EXEC) VALUES (%1, 1, %2, 1)")
                 .arg(100 + i)
                 .arg(600 + i);
    }
    ExecCommitted(sql);
    Prm.IsShowPrmDlg = true;
  }

  // The column of every row of a dataset, in its order.
  static QStringList Col(TDataSet* ds, const char* field) {
    // Goes back to the first row at the end, because the tests read single fields right after a
    // call and expect those of the first record.
    QStringList out;
    for (ds->First(); !ds->Eof(); ds->Next()) out << VarToStr(ds->FieldValue(QLatin1String(field)));
    ds->First();
    return out;
  }
  // Counts the objects whose whole text equals the given one; a text that merely contains it
  // doesn't count. Repeats on one page and over several pages add up.
  static int Count(const std::vector<QStringList>& pages, const QString& text) {
    int n = 0;
    for (const QStringList& p : pages) n += int(p.count(text));
    return n;
  }
  static bool Has(const std::vector<QStringList>& pages, const QString& text) { return Count(pages, text) > 0; }
};
}  // namespace

// The same parameters are used twice: first to open the sheets' datasets and check their rows,
// then to run the whole operation and check the prepared pages. This ties the paging in the data
// to what is drawn.
TEST_F(BrindleDoc, DirectionSheetsOfACase) {
  TDtMdBrindle& dm = *Make().DtMdBrindle();
  Prm.PrsSlId.Set(1);
  Prm.CntrctId.Set(30);  // the case goes first
  // The blank after the comma and the leading zero are deliberate input: both items must still
  // find their services.
  Prm.UslIdSet.Set("500, 0600,700,800");
  TClientDataSet* ds = dm.OpenMdExmDirDS(&Prm);
  ASSERT_NE(ds, nullptr) << Errors.Messages.join('\n').toStdString();
  // Two copies of two pages, the long lines on two pages, one page of each kind.
  EXPECT_EQ(Col(ds, "USL_HDR_ID"), QStringList({"500", "500", "500", "500", "600", "600", "700", "800"}));
  // The rows run by header, then copy, then page: header 500 gives 1/1, 1/2, 2/1, 2/2, so a
  // complete first copy comes before the second.
  EXPECT_EQ(Col(ds, "MDEXMDIR_COPY_NMB"), QStringList({"1", "1", "2", "2", "1", "1", "1", "1"}));
  EXPECT_EQ(Col(ds, "MDEXMDIR_PAGE_NMB"), QStringList({"1", "2", "1", "2", "1", "2", "1", "1"}));
  // "0600" is the code 600: it gets its page count.
  EXPECT_EQ(Col(ds, "MDEXMDIR_PAGE_CNT"), QStringList({"2", "2", "2", "2", "2", "2", "1", "1"}));
  EXPECT_EQ(ds->FieldValue("MDEXMDIR_NAME").toString(), "Анализы крови");
  // Despite the field's name this is the composed number, the department's prefix 02 and the card
  // number 123, and not the stored external number E-1.
  EXPECT_EQ(ds->FieldValue("PRSCRD_NMB_EXT").toString(), "02.123");
  EXPECT_EQ(ds->FieldValue("PRS_DESCR").toString(), "Иванов Иван Иванович, М, 15.05.1980");
  // The age on the case date: on 10.03.2024 the birthday of 15.05 is still to come, so 2024 - 1980
  // = 44 less one.
  EXPECT_EQ(ds->FieldValue("PRS_AGE").toInt(), 43);
  EXPECT_EQ(ds->FieldValue("DCT_DESCR").toString(), "Акулова А. П.");
  EXPECT_EQ(ds->FieldValue("SOURCE_PAY_CAPTION").toString(), "Полис:");
  // The case has no contract annex yet, so its payment source is the open policy of payment type
  // 1, with the insurer's name, the series and the number.
  EXPECT_EQ(ds->FieldValue("SOURCE_PAY_DESCR").toString(), "СМО: 'СМО Первая' Серия: AB №: 555");
  EXPECT_FALSE(ds->FieldValue("PRS_ADDR_DESCR_REG").toString().isEmpty());

  // Thirteen short lines (4.25 mm at 8 pt and 1 mm between) on page 1 of
  // each copy, the next two on page 2; four lines of 130 characters on
  // page 1, the other two on page 2: each line as tall as it is drawn.
  TClientDataSet* det = dm.clDSSelDet;
  // Counts the service lines per sheet under the key header/copy/page. A new key starts from zero,
  // and a sheet without service lines gets no key at all.
  std::map<QString, int> perPage;
  for (det->First(); !det->Eof(); det->Next())
    ++perPage[QStringLiteral("%1/%2/%3").arg(det->FieldValue("USL_HDR_ID").toString(),
                                             det->FieldValue("MDEXMDIR_COPY_NMB").toString(),
                                             det->FieldValue("MDEXMDIR_PAGE_NMB").toString())];
  const std::map<QString, int> expected{{"500/1/1", 13}, {"500/1/2", 2}, {"500/2/1", 13},
                                        {"500/2/2", 2},  {"600/1/1", 4}, {"600/1/2", 2}};
  // The whole maps are compared, so a surplus sheet fails as well as a wrong count. Header 500 has
  // 13 + 2 = 15 lines per copy, as the sixteenth service isn't executed; headers 700 and 800 have
  // no lines and must be missing.
  EXPECT_EQ(perPage, expected);

  // The prepared sheets, two to a page.
  std::vector<TRepPreparedPages> prepared;
  // This handler fills Shown itself, since the checks below read it, and also keeps the prepared
  // pages for the layout check and the picture. It holds the local vector by reference, so it may
  // be called only while this test runs.
  RepSetShowHandler([&prepared, this](TfrxReport& report) {
    prepared.push_back(report.PreparedPages());
    TShown s;
    for (const TRepPreparedPage& page : report.PreparedPages()) {
      s.Pages << page.PageName;
      QStringList texts;
      for (const TRepPreparedObj& o : page.Objects) texts << o.PlainText();
      s.Texts.push_back(texts);
    }
    Shown.push_back(s);
  });
  Prm.RepFileName.Set(Report("MdExmDirExt.fr3"));
  EXPECT_TRUE(Obj->RunReport028()) << Errors.Messages.join('\n').toStdString();
  ASSERT_EQ(Shown.size(), 1u);
  // Eight sheets, two to a page, make four pages.
  EXPECT_EQ(Shown[0].Pages, QStringList(4, "PageMain"));
  const auto& texts = Shown[0].Texts;
  EXPECT_TRUE(Has(texts, "A01 Услуга 1"));
  EXPECT_TRUE(Has(texts, "A15 Услуга 15"));
  // The service that isn't executed must be missing from the drawn pages too, not just from the
  // line counts.
  EXPECT_FALSE(Has(texts, "A16 Услуга 16"));
  // Kind 20: the five rows, the directing doctor, and no date, doctor and
  // signature objects on its sheet; the next sheet has them again.
  for (const char* t : {"Гражданство:", "Код:", "Фамилия, имя, отчество направившего на обследование",
                        "Фамилия, имя, отчество медсестры, забиравшей кровь:", "Дата забора крови:", "Акулова А. П."})
    EXPECT_EQ(Count(texts, t), 1) << t;
  // Eight sheets less the one of kind 20, whose own layout leaves these objects out. A count of 6
  // would mean that they weren't brought back for the next sheet.
  EXPECT_EQ(Count(texts, "Дата исследования:"), 7);
  EXPECT_EQ(Count(texts, "Лаборант:"), 7);
  // Kind 12: the seven rows and the heads in double quotes.
  for (const char* t : {"Форменные элементы", "Лейкоциты", "Эпителий", "Слизь", "Флора", "Трихомонус", "Гонококк",
                        "\"И\"", "\"С\"", "\"V\""})
    EXPECT_EQ(Count(texts, t), 1) << t;
  // The operation must leave the report as it found it: the build handler is unset after the run,
  // so that a later report on the same component isn't composed by it.
  EXPECT_FALSE(dm.frxReport->OnManualBuild);
  // The added objects are gone again.
  EXPECT_EQ(dm.frxReport->FindObject("memMdExmDirAdd1"), nullptr);
  ASSERT_EQ(prepared.size(), 1u);
  // Every sheet's rows, the fixed ones and the services, are drawn whole.
  const QStringList faults = RepLayoutFaults(QStringLiteral("MdExmDirExt.fr3"), prepared[0]);
  EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
  // Only the saving of the picture is checked; its content is there for a person to look at.
  EXPECT_TRUE(RepRenderPage(prepared[0].at(0), 96).save(ScreenshotDir() + "/MdExmDirPage.png"));
}

// Follows the payment source through its forms: a contract alone, a case under a contract annex,
// and a case whose policy has run out. Then come the requests that give no sheet, where missing
// data and a bad item must end differently.
TEST_F(BrindleDoc, DirectionSheetsOfAContractAndTheirRefusals) {
  MsgRecorder boxes;
  TDtMdBrindle& dm = *Make().DtMdBrindle();
  // The case has to be empty here, because a given case takes precedence over the contract.
  Prm.PrsSlId.Set(QVariant());
  Prm.CntrctId.Set(30);
  Prm.UslIdSet.Set("500");
  TClientDataSet* ds = dm.OpenMdExmDirDS(&Prm);
  ASSERT_NE(ds, nullptr) << Errors.Messages.join('\n').toStdString();
  // The contract names one service, which fits on one page, so the two rows are the two copies of
  // header 500.
  EXPECT_EQ(Col(ds, "MDEXMDIR_COPY_NMB"), QStringList({"1", "2"}));
  EXPECT_EQ(ds->FieldValue("SOURCE_PAY_CAPTION").toString(), "Договор:");
  // A contract given directly is shown by its registration number Р-7. The case under an annex,
  // further down, shows the plain number 7 and the employer instead.
  EXPECT_EQ(ds->FieldValue("SOURCE_PAY_DESCR").toString(), "№ Р-7 от 01.02.2024");
  // Without a case there is no creation time, so the beginning date of the contract takes its
  // place.
  EXPECT_EQ(ds->FieldValue("PRSSL_DT_CREATE").toDate(), QDate(2024, 2, 1));
  // Service 501 stands in both annexes. The two A01 lines come from the two copies; listing it
  // once per annex would give four.
  EXPECT_EQ(Col(dm.clDSSelDet, "USL_CD"), QStringList({"A01", "A01"}));

  // A case paid under a contract annex: the contract with its employer.
  ExecCommitted({"UPDATE PERSSLUCH SET CNTRCTANNX_ID = 20 WHERE PRSSL_ID = 1"});
  // The contract is still set to 30, yet the case decides: the text now comes from the annex
  // stored in the case.
  Prm.PrsSlId.Set(1);
  ds = dm.OpenMdExmDirDS(&Prm);
  ASSERT_NE(ds, nullptr);
  // The employer appears under its short name, not as the joined name Завод Первый.
  EXPECT_EQ(ds->FieldValue("SOURCE_PAY_DESCR").toString(), "№ 7 от 01.02.2024 Завод");
  // A policy that ended before the case: no payment source.
  ExecCommitted({"UPDATE PERSSLUCH SET CNTRCTANNX_ID = NULL WHERE PRSSL_ID = 1",
                 "UPDATE PERSINS SET PRSINS_DT_END = '01.01.2024' WHERE PRSINS_ID = 1"});
  // The policy ended on 01.01.2024 and the case began on 10.03.2024. The sheets still open, and
  // both the caption and the description of the source stay blank.
  ds = dm.OpenMdExmDirDS(&Prm);
  ASSERT_NE(ds, nullptr);
  EXPECT_EQ(ds->FieldValue("SOURCE_PAY_CAPTION").toString(), "");
  EXPECT_EQ(ds->FieldValue("SOURCE_PAY_DESCR").toString(), "");

  Prm.RepFileName.Set(Report("MdExmDirExt.fr3"));
  // Result, Boxes and Error keep two outcomes apart: no data is a normal end, true with a message
  // box, while a malformed item returns false with one logged error and no box.
  struct TCase {
    const char* Name;
    QVariant Case, Cntrct;
    const char* Items;
    bool Result;
    QStringList Boxes;
    bool Error;
  };
  const QString noData = "Для отчета 'Направление на исследование' нет данных!";
  // Code 999 is a proper number without a service, so it counts as no data. In "500,5x" the good
  // first item doesn't save the list: the whole run is refused.
  const TCase cases[] = {
      {"neither a case nor a contract", QVariant(), QVariant(), "500", true, {noData}, false},
      {"an empty list", 1, QVariant(), "", true, {noData}, false},
      {"a code missing from the services", 1, QVariant(), "999", true, {noData}, false},
      {"an item that is no number", 1, QVariant(), "500,5x", false, {}, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The three recorders keep their content between passes, so all are emptied before each case;
    // otherwise a message of the former case would be counted again.
    boxes.Clear();
    Errors.Messages.clear();
    Shown.clear();
    Prm.PrsSlId.Set(c.Case);
    Prm.CntrctId.Set(c.Cntrct);
    Prm.UslIdSet.Set(c.Items);
    EXPECT_EQ(Obj->RunReport028(), c.Result);
    EXPECT_EQ(boxes.Texts(), c.Boxes);
    EXPECT_EQ(Errors.Messages.size(), c.Error ? 1 : 0);
    if (c.Error) { EXPECT_TRUE(Errors.Messages[0].contains("5x")) << Errors.Messages[0].toStdString(); }
    EXPECT_TRUE(Shown.empty());
  }
}

// Goes from the rows of the blanks to the text of their bodies, then to odd code lists and
// incomplete visits, and finally through the operation with its template.
TEST_F(BrindleDoc, ReferralBlanks) {
  // Visit 900 has two diagnoses of type 1, so that the choice between them can be checked; only
  // J001 has a name in the directory.
  ExecCommitted({
      "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_NAME) VALUES (1, 'J001', 'Назофарингит')",
      "INSERT INTO MEDPERSSET (MDPRSSET_ID, LPU_ID) VALUES (6, 5)",
      "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (6, 11, 1)",
      "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID) VALUES (900, 100, '11.03.2024 10:00', 6)",
      "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD) VALUES (90, 900, 501)",
      "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD) VALUES (91, 90, 'J001', 1)",
      "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD) VALUES (92, 90, 'K20', 1)",
      // A visit without a main diagnosis and without a staff set.
      "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT) VALUES (901, 100, '12.03.2024 10:00')",
  });
  TDtMdBrindle& dm = *Make().DtMdBrindle();
  // The blanks ordered by their number of lines.
  TClientDataSet* ds = dm.OpenMedDirBlankDS(900, "113,101");
  ASSERT_NE(ds, nullptr) << Errors.Messages.join('\n').toStdString();
  EXPECT_EQ(Col(ds, "MEDDIR_NAME"), QStringList({"НАПРАВЛЕНИЕ В ЛАБОРАТОРИЮ", "АНАЛИЗ КРОВИ"}));
  // The counts are ordered as numbers: as text, "31" would come before "7".
  EXPECT_EQ(Col(ds, "REC_CNT"), QStringList({"7", "31"}));
  EXPECT_EQ(ds->FieldValue("PRS_DESCR").toString(), "Иванов Иван Иванович, М, 15.05.1980");
  EXPECT_EQ(ds->FieldValue("DOCT_DESCR").toString(), "Акулова А. П.");
  // The code is stored as J001 and printed with the dot after the third character.
  EXPECT_EQ(ds->FieldValue("DS_DESCR").toString(), "J00.1 Назофарингит");  // the first main diagnosis
  EXPECT_FALSE(ds->FieldValue("PRS_ADDR_DESCR_REG").toString().isEmpty());

  // Every body: a leading CR, lines of at most 51 characters, as many as its
  // count says, the labels in their order.
  QStringList all;
  for (int code = 101; code <= 122; ++code) all << QString::number(code);
  ds = dm.OpenMedDirBlankDS(900, all.join(','));
  ASSERT_NE(ds, nullptr);
  EXPECT_EQ(ds->RecordCount(), 22);
  // The bodies are kept by title for the label check below; of two blanks with the same title the
  // later one would stay.
  std::map<QString, QString> bodies;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    const QString name = ds->FieldValue("MEDDIR_NAME").toString(), body = ds->FieldValue("MEDDIR_DESCR").toString();
    SCOPED_TRACE(name.toStdString());
    // An assertion that ends the test, because the next step cuts off the first character as the
    // CR. Without that cut the split would yield an empty first line and one line too many:
    // "\ra\rb" has two lines, not three.
    ASSERT_TRUE(body.startsWith('\r'));
    const QStringList lines = body.mid(1).split('\r');
    EXPECT_EQ(lines.size(), ds->FieldValue("REC_CNT").toInt());
    for (const QString& l : lines) EXPECT_LE(l.size(), 51) << l.toStdString();
    EXPECT_FALSE(body.contains('\n'));
    bodies[name] = body;
  }
  // A selection of labels for nine titles, not the full text of the blanks. Within a title they
  // stand in the order in which they must be found.
  const std::pair<const char*, std::vector<const char*>> labels[] = {
      {"АНАЛИЗ КРОВИ", {"Эритро-", "Толстая капля", "поли-", "хром", "250-", "4.5-5мм", "Лейкоциты", "Нейтрофилы",
                        "Норма", "6-8 тыс.", "4020-", "Анизоцитоз", "Свертываемость крови", "Пойкилоцитоз",
                        "Длительность кровотечения", "Нормобласты", "Оседание эритроцитов (СОЭ)"}},
      {"АНАЛИЗ МОЧИ", {"ОБЩИЕ СВЕДЕНИЯ", "Количество", "Удельный вес", "ХИМИЧЕСКОЕ ИССЛЕДОВАНИЕ", "Уробилин",
                       "МИКРОСКОПИЧЕСКОЕ ИССЛЕДОВАНИЕ", "Цилиндры восковидные", "Бактерии"}},
      {"КОПРОЛОГИЧЕСКОЕ ИССЛЕДОВАНИЕ", {"1. Макроскопическое исследование", "Запах", "2. Химическое исследование",
                                        "5. Р. на билирубин", "3. Микроскопическое исследование", "14. Яйца глист"}},
      {"БАКТЕРИОЛОГИЧЕСКИЙ ПОСЕВ КАЛА НА ДИСЕАКТЕРИОЗ",
       {"Наименование", "Количество", "Норма", "У больного", "Патогенные энтеробактерии", "ферментной активностью",
        "Спороносные анаэробные", "палочки (клостридии)"}},
      {"НАПРАВЛЕНИЕ В ЛАБОРАТОРИЮ", {"Общий анализ крови", "Общий анализ мочи", "Биохимия (холестерин, сахар)",
                                     "Анализ кала на я/гл", "Копрограмма, скрытая кровь", "Кал по Столлу"}},
      {"ЭЛЕКТРОКАРДИОГРАММА", {"Динамика ЭКГ", "PQ", "QRS", "QT", "RR", "ЧСС", "ЗАКЛЮЧЕНИЕ: Ритм синусовый с ЧСС",
                               "в мин."}},
      {"ИССЛЕДОВАНИЕ МОКРОТЫ", {"Примеси", "Микроскопическое исследование", "Кристаллы Шарко-Лейдена",
                                "Альвеолярные кл.", "Бактериоскопическое исследование", "Другие микроорганизмы"}},
      {"Направление на УЗИ", {"УЗИ брюшной полости", "УЗИ сердца", "УЗИ щитовидной железы"}},
      {"АНАЛИЗ КАЛА на я/г", {"В КАЛЕ ЯЙЦА ГЛИСТОВ НЕ НАЙДЕНЫ"}},
  };
  for (const auto& [name, order] : labels) {
    SCOPED_TRACE(name);
    const QString body = bodies[QString::fromUtf8(name)];
    int at = 0;
    for (const char* l : order) {
      // The search starts one character after the beginning of the last label found, so each label
      // must begin further on than the former. A missing label leaves the position where it was,
      // so the ones after it are still checked.
      const int found = int(body.indexOf(QString::fromUtf8(l), at));
      EXPECT_GE(found, 0) << l;
      if (found >= 0) at = found + 1;
    }
  }

  // The same code twice: two blanks; an unknown code: a row without title.
  ds = dm.OpenMedDirBlankDS(900, "113, 113, 999");
  ASSERT_NE(ds, nullptr);
  // Repeated codes aren't merged, and the blanks after the commas do no harm. The unknown code 999
  // gives its untitled row at the front.
  EXPECT_EQ(Col(ds, "MEDDIR_NAME"), QStringList({"", "НАПРАВЛЕНИЕ В ЛАБОРАТОРИЮ", "НАПРАВЛЕНИЕ В ЛАБОРАТОРИЮ"}));
  // Without a main diagnosis and doctor the patient still prints.
  ds = dm.OpenMedDirBlankDS(901, "102");
  ASSERT_NE(ds, nullptr);
  ASSERT_EQ(ds->RecordCount(), 1);
  EXPECT_EQ(ds->FieldValue("PRS_DESCR").toString(), "Иванов Иван Иванович, М, 15.05.1980");
  EXPECT_FALSE(ds->FieldValue("PRS_ADDR_DESCR_REG").toString().isEmpty());
  EXPECT_EQ(ds->FieldValue("DOCT_DESCR").toString(), "");
  EXPECT_EQ(ds->FieldValue("DS_DESCR").toString(), "");
  // An unknown visit: no blank.
  ds = dm.OpenMedDirBlankDS(999, "102");
  ASSERT_NE(ds, nullptr);
  // The dataset itself is still returned, open and empty; a null result would mean something else
  // to the caller.
  EXPECT_TRUE(ds->IsEmpty());

  // Through the operation with its template; a bad item stops it.
  Prm.RepFileName.Set(Report("MedDir.fr3"));
  Prm.VisMdId = 900;
  Prm.MedDirIdSet.Set("104");
  EXPECT_TRUE(Obj->RunReport092()) << Errors.Messages.join('\n').toStdString();
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_TRUE(Has(Shown[0].Texts, "АНАЛИЗ МОЧИ по Нечипоренко"));
  Prm.MedDirIdSet.Set("104,x");
  EXPECT_FALSE(Obj->RunReport092());
  // Shown isn't cleared between the two runs, so the count of one below proves that the refused
  // list showed nothing, although its first item 104 is good.
  ASSERT_EQ(Errors.Messages.size(), 1);
  EXPECT_TRUE(Errors.Messages[0].contains("\"x\"")) << Errors.Messages[0].toStdString();
  EXPECT_EQ(Shown.size(), 1u);
}

// Opens the coupon blank, then for a patient, then with the policy and the directory rows deleted,
// and at last shows its pages through the operation.
TEST_F(BrindleDoc, OutpatientCoupon) {
  ExecCommitted({
      "INSERT INTO DSCHAR (DSCH_CD, DSCH_NAME) VALUES (2, 'Хроническое')",
      "INSERT INTO DSCHAR (DSCH_CD, DSCH_NAME) VALUES (1, 'Острое')",
      "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME) VALUES (1, 76, 'Терапия')",
      "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, JOB_ID) VALUES (5, 100, 7)",
      "UPDATE PERSON SET PRSSCST_ID = 5 WHERE PRS_CD = 100",
      "UPDATE PERSINS SET PRSINS_DT_END = '31.12.2030' WHERE PRSINS_ID = 1",
  });
  TDtMdBrindle& dm = *Make().DtMdBrindle();
  // The rows are inserted with code 2 before code 1, so this text also proves the ordering by
  // code.
  const QString dsch = "17.Характер заболевания: 1-Острое; 2-Хроническое";
  // The blank coupon.
  TClientDataSet* ds = dm.OpenPrsTalonAmbDS(-1, "101", "J001", "E-1", "123", 76, QDate(2024, 3, 1), QDate(2024, 3, 31),
                                            QDate(2024, 3, 11));
  ASSERT_NE(ds, nullptr) << Errors.Messages.join('\n').toStdString();
  ASSERT_EQ(ds->RecordCount(), 1);
  // Patient -1 asks for the blank form. The period dates are passed, but lines to fill in by hand
  // are printed instead.
  EXPECT_EQ(dm.RepTitle, "Отчетный период с ____________ по _____________");
  EXPECT_TRUE(ds->FieldValue("PRS_SURNAME").toString().isEmpty());
  EXPECT_TRUE(ds->FieldValue("C_PRSINS_SER_NMB").toString().isEmpty());
  EXPECT_EQ(ds->FieldValue("C_DSCH_DESCR").toString(), dsch);
  // The specialty and the doctor come from the arguments 76 and "101", not from the patient, so
  // they are filled in on the blank form too. The diagnosis J001 was passed as well and still
  // stays out.
  EXPECT_EQ(ds->FieldValue("C_MDSPC_DESCR").toString(), "Терапия, 76");
  EXPECT_EQ(ds->FieldValue("C_DOCT_DESCR").toString(), "Акулова Анна Петровна");
  EXPECT_TRUE(ds->FieldValue("C_DSUN_CD").toString().isEmpty());
  // The card numbers come back just as they were passed, without the department's prefix.
  EXPECT_EQ(dm.PrsCrdNmb, "123");
  EXPECT_EQ(dm.PrsCrdNmbExt, "E-1");

  // A patient: citizenship, policy, job, address, diagnosis and date.
  const std::pair<const char*, const char*> rccw[] = {{"'643'", ""}, {"NULL", ""}, {"'398'", "ИН"}};
  // The code is SQL text with its quotes, so that NULL can be tried the same way. Only the foreign
  // code 398 prints a mark; 643 and a missing code print nothing. The dataset of the last pass is
  // the one examined after the loop.
  for (const auto& [code, printed] : rccw) {
    ExecCommitted({QStringLiteral("UPDATE PERSON SET RCCW_CD = %1 WHERE PRS_CD = 100").arg(code)});
    ds = dm.OpenPrsTalonAmbDS(100, "", "J001", "", "123", -1, QDate(2024, 3, 1), QDate(2024, 3, 31), QDate(2024, 3, 11));
    ASSERT_NE(ds, nullptr) << Errors.Messages.join('\n').toStdString();
    EXPECT_EQ(ds->FieldValue("RCCW_CD").toString(), printed) << code;
  }
  EXPECT_EQ(ds->FieldValue("PRS_SURNAME").toString(), "Иванов");
  EXPECT_EQ(ds->FieldValue("C_PRSINS_SER_NMB").toString(), "Серия:AB  №:555 (по 31.12.2030)");
  EXPECT_EQ(ds->FieldValue("C_INSC_NAME").toString(), "СМО Первая");
  // The job is reached through the person's current social status, row 5, which points to job 7.
  EXPECT_EQ(ds->FieldValue("C_JOB_NAME").toString(), "Завод");
  EXPECT_FALSE(ds->FieldValue("C_ADDR_REG_DESCR").toString().isEmpty());
  EXPECT_EQ(ds->FieldValue("C_DSUN_CD").toString(), "J00.1");
  EXPECT_EQ(ds->FieldValue("C_DT").toDate(), QDate(2024, 3, 11));
  // A specialty of -1 means none was chosen: the code field still carries the -1, while the name
  // stays empty.
  EXPECT_EQ(ds->FieldValue("C_MDSPC_CD").toString(), "-1");
  EXPECT_TRUE(ds->FieldValue("C_MDSPC_NAME").toString().isEmpty());
  EXPECT_TRUE(ds->FieldValue("C_DOCT_DESCR").toString().isEmpty());
  EXPECT_EQ(dm.RepTitle, "Отчетный период с 01.03.2024 по 31.03.2024");
  // Without a policy the format keeps its three empty parts.
  ExecCommitted({"DELETE FROM PERSINS", "DELETE FROM DSCHAR"});
  ds = dm.OpenPrsTalonAmbDS(100, "", "", "", "", -1, QDate(2024, 3, 1), QDate(2024, 3, 31), QDate(2024, 3, 11));
  ASSERT_NE(ds, nullptr);
  EXPECT_EQ(ds->FieldValue("C_PRSINS_SER_NMB").toString(), "Серия:  №: (по )");
  // With the directory emptied the heading is still printed, just without choices.
  EXPECT_EQ(ds->FieldValue("C_DSCH_DESCR").toString(), "17.Характер заболевания: ");

  // The operation shows the page the host asks for.
  Prm.RepFileName.Set(Report("PersTalonAmb834.fr3"));
  Prm.PrsCd = 100;
  Prm.MdSpcCd = -1;
  // One run prepares one page, and the page number picks it by name: 2 gives Page2 alone.
  for (int page : {1, 2}) {
    Shown.clear();
    Prm.PageNmb = std::int16_t(page);
    EXPECT_TRUE(Obj->RunReport101()) << Errors.Messages.join('\n').toStdString();
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].Pages, QStringList({QStringLiteral("Page%1").arg(page)}));
  }
}

// Three ways to the cards: one payment type through OpenPrsCrdDS, all types through
// OpenPrsCrdExtDS, and the print operations with their templates.
TEST_F(BrindleDoc, OutpatientCards) {
  ExecCommitted({
      // A second compulsory policy begun the same day: the larger key wins;
      // a voluntary one gives the card its second row.
      "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_DT_BEG, PRSINS_POLICY_NMB) VALUES (3, 100, 1, 2, "
      "'01.01.2020', '777')",
      "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_DT_BEG, PRSINS_POLICY_NMB) VALUES (2, 100, 3, 1, "
      "'01.06.2021', 'D-1')",
      "INSERT INTO PRVLG (PRVLG_ID, PRVLG_CD, PRVLG_NAME) VALUES (1, '010', 'Инвалид')",
      "INSERT INTO PERSPRVLG (PRSPRVLG_ID, PRS_CD, PRVLG_ID, PRSPRVLG_SER, PRSPRVLG_NMB, PRSPRVLG_DT_BEG) VALUES "
      "(4, 100, 1, 'С', '42', '01.02.2022')",
      "INSERT INTO SOCST (SCST_ID, SCST_NAME) VALUES (1, 'Работающий')",
      "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, SCST_ID) VALUES (5, 100, 1)",
      "UPDATE PERSON SET PRSPRVLG_ID = 4, PRSSCST_ID = 5, RCCW_CD = '398', PRS_ADDR_PLC = "
      "'Тюменская область, город Тюмень, улица Первомайская, дом сорок два, квартира' WHERE PRS_CD = 100",
  });
  TDtMdBrindle& dm = *Make().DtMdBrindle();
  struct TCase {
    int PodrId;
    QVariant Suffix;
    const char* CrdNmb;
    const char* NmbExt;
  };
  // The composed number is prefix, number and suffix joined by dots, with absent parts left out:
  // department 12 has no prefix, so plain 123 remains. The external number tells which of the
  // cards was found.
  const TCase cases[] = {
      {11, QVariant(), "02.123", "E-1"},  // an empty suffix finds the card without one
      {11, QString("А"), "02.123.А", "E-2"},
      {12, QVariant(), "123", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.CrdNmb);
    TClientDataSet* ds = dm.OpenPrsCrdDS(100, c.PodrId, "123", c.Suffix, 1);
    ASSERT_NE(ds, nullptr) << Errors.Messages.join('\n').toStdString();
    EXPECT_EQ(ds->RecordCount(), 1);
    EXPECT_EQ(dm.PrsCrdNmb, c.CrdNmb);
    EXPECT_EQ(dm.PrsCrdNmbExt, c.NmbExt);
    EXPECT_EQ(ds->FieldValue("PRS_SURNAME").toString(), "Иванов");
    // Policies 1 and 3 both began on 01.01.2020, so key 3 decides, and the insurer below has to
    // come from that same policy.
    EXPECT_EQ(ds->FieldValue("PRSINS_POLICY_NMB").toString(), "777");
    EXPECT_EQ(ds->FieldValue("INSC_NAME").toString(), "СМО Вторая");
    EXPECT_EQ(ds->FieldValue("DOC_PRVLG_DESCR").toString(), "Серия: С, №: 42 Дата: 01.02.2022");
    // The social status row of this test has no job, so the name of the status is printed in the
    // job field.
    EXPECT_EQ(ds->FieldValue("PRSSCST_JOB_NAME").toString(), "Работающий");
  }
  // A card that does not exist: one row with the policy only.
  TClientDataSet* ds = dm.OpenPrsCrdDS(100, 11, "999", QVariant(), 1);
  ASSERT_NE(ds, nullptr);
  ASSERT_EQ(ds->RecordCount(), 1);
  EXPECT_TRUE(ds->FieldValue("PRS_SURNAME").toString().isEmpty());
  EXPECT_EQ(ds->FieldValue("PRSINS_POLICY_NMB").toString(), "777");
  // The number of the last card from the loop must not linger in the module when no card is found.
  EXPECT_EQ(dm.PrsCrdNmb, "");

  // One row per payment type, positioned on the compulsory one.
  ds = dm.OpenPrsCrdExtDS(100, 11, "123", QVariant());
  ASSERT_NE(ds, nullptr) << Errors.Messages.join('\n').toStdString();
  // Three policies but two payment types: the two compulsory ones share a row.
  ASSERT_EQ(ds->RecordCount(), 2);
  EXPECT_EQ(ds->FieldValue("TPP_CD").toInt(), 1);
  EXPECT_EQ(ds->FieldValue("PRSINS_POLICY_OMS").toString(), "777");
  EXPECT_EQ(ds->FieldValue("INSC_NAME_OMS").toString(), "СМО Вторая");
  EXPECT_EQ(ds->FieldValue("PRSINS_DT_BEG_OMS").toDate(), QDate(2020, 1, 1));
  EXPECT_EQ(ds->FieldValue("RCCW_CD").toString(), "ИН");
  const QString plc = ds->FieldValue("PRS_ADDR_DESCR_PLC").toString();
  // The address has to be longer than 60 characters, or the second part would be empty and the
  // split untested.
  ASSERT_GT(plc.size(), 60);
  // The cut is made at 60 characters exactly, even within a word, and the two parts joined give
  // the full address again.
  EXPECT_EQ(ds->FieldValue("PRS_ADDR_DESCR_PLC_1").toString(), plc.left(60));
  EXPECT_EQ(ds->FieldValue("PRS_ADDR_DESCR_PLC_2").toString(), plc.mid(60));
  EXPECT_EQ(dm.PrsCrdNmb, "02.123");
  ASSERT_TRUE(ds->Locate("TPP_CD", 3));
  EXPECT_EQ(ds->FieldValue("PRSINS_POLICY_NMB").toString(), "D-1");
  // The fields ending in OMS belong to the compulsory row alone; on the voluntary row they stay
  // empty while the general policy field holds D-1.
  EXPECT_TRUE(ds->FieldValue("PRSINS_POLICY_OMS").toString().isEmpty());
  EXPECT_TRUE(ds->FieldValue("INSC_NAME_OMS").toString().isEmpty());

  // Through the operations: the suffix from the block, the templates of the
  // Report folder, the page the host asks for.
  Prm.PrsCd = 100;
  Prm.PodrId = 11;
  Prm.PrsCrdNmb.Set("123");
  Prm.PrsCrdSuffCd.Set("А");
  // Each run gives the operation slot, the template, the page asked for and the pages expected.
  // With page 0 the template's single page, Page, is shown; 1 and 2 pick Page1 and Page2. Slot 61
  // appears twice, as it serves two templates.
  const std::tuple<int, const char*, int, QStringList> runs[] = {
      {58, "PersCrdAmb.fr3", 0, {"Page"}},
      {59, "PersCrdAmbExt.fr3", 0, {"Page"}},
      {61, "PersCrdAmb255.fr3", 1, {"Page1"}},
      {61, "PersCrdAmb834.fr3", 2, {"Page2"}},
      {56, "PersCrdDDGS.fr3", 2, {"Page2"}},
      {57, "PersCrdDDRG.fr3", 1, {"Page1"}},
      {62, "PersCrdAmb255Chld.fr3", 0, {"Page"}},
      {63, "PersCrdAmb065U.fr3", 0, {"Page"}},
      {64, "PersCrdAmb065U_Pg2.fr3", 0, {"Page"}},
      {66, "PersCrdAmb1006n.fr3", 0, {"Page"}},
      {60, "PersCrdAmbPay.fr3", 0, {"Page"}},
      {65, "PersCrdStom.fr3", 0, {"Page"}},
      {68, "PrsPaspZdor.fr3", 0, {"Page"}},
  };
  for (const auto& [slot, templ, pageNmb, pages] : runs) {
    SCOPED_TRACE(templ);
    // Emptied for each run, so that the count of one below means this template alone.
    Shown.clear();
    Prm.PageNmb = std::int16_t(pageNmb);
    Prm.RepFileName.Set(Report(templ));
    EXPECT_TRUE(Obj->RunSlot(slot)) << Errors.Messages.join('\n').toStdString();
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].Pages, pages);
    // The suffix comes from the parameter block, so each template must print the card with А and
    // not the plain 02.123.
    EXPECT_TRUE(Has(Shown[0].Texts, "02.123.А"));
    // The cards of several payment types print the compulsory row.
    if (slot == 59) {
      // Finding 777 shows that the print used the compulsory row; the voluntary one would have
      // brought D-1.
      EXPECT_TRUE(Has(Shown[0].Texts, "777"));
    }
  }
}

