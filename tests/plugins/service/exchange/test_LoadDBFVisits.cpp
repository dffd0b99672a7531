// The block DBF load of outpatient records (USL_OK 3 and 4): the case of a
// case service, one visit per service date and doctor with its visit
// services, UET amounts, diagnoses and oncology record; repeats with and
// without replacement.
#include "LoadDbfFixture.h"
#include "MsgRecorder.h"

namespace {
// An outpatient S row of service code (USL_OK 3) on the 1st of March.
TBlockRow OutS(const char* code, const QString& slId = QStringLiteral("1")) {
  // The named fields are set on top of the base row, and everything else, including the patient
  // and the main diagnosis, stays as BaseS gives it. Rows with different slId values stand for
  // different records of the file.
  TBlockRow s = BaseS(slId);
  s["USL_OK"] = 3;
  s["CODE_USL"] = code;
  // This date does not become the end of a case: the case test below expects the 3rd although
  // DATE_OUT is the 1st.
  s["DATE_OUT"] = QDate(2024, 3, 1);
  return s;
}
// A U row under the S row whose SL_ID is "1"; day goes to DATE_IN and so decides which visit the
// row joins. ds1 may be empty but not null, as its first character is read.
TBlockRow OutU(int day, const char* oper, const char* ds1 = "J06.9") {
  TBlockRow u{{"BLOCK_CD", "U"}, {"SL_ID", "1"}, {"IDDOKT", "000000000012345"}, {"PRVS", 76}, {"DATE_IN", QDate(2024, 3, day)},
              {"CODE_USL", "1.1.1"}, {"VID_VME", oper}, {"KOL_USL", 1}, {"PROFIL", 97}};
  // An empty ds1 leaves the DS1 key out of the row altogether instead of storing an empty text.
  if (*ds1) u["DS1"] = ds1;
  return u;
}

class LoadDbfVisitsTest : public LoadDbfTest {
protected:
  void SetUp() override {
    // The base books must exist first: the inserts below refer to operation 7 and institution 5,
    // which are not added here.
    LoadDbfTest::SetUp();
    // Service 300 has SELR_CD 3, the value that makes a service open a case; 247 and 248 have 1
    // and load as plain visits. Operations 7 and 9 get UET 1.50 and 1.00 while A16.01.002 gets
    // none, which a failure below relies on. Department 32 shares institution and profile with
    // department 31, so the tests that expect 31 also prove the choice between them.
    ExecCommitted({
        "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_DT_BEG, USL_IS_TELE, SELR_CD) VALUES (300, '2.1.1', '01.01.2020', 0, 3)",
        "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_DT_BEG, USL_IS_TELE, SELR_CD) VALUES (247, '1.1.3.247', '01.01.2020', 0, 1)",
        "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_DT_BEG, USL_IS_TELE, SELR_CD) VALUES (248, '1.1.3.248', '01.01.2020', 0, 1)",
        "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (9, 'A16.01.003', 'Третья', '01.01.2012')",
        "INSERT INTO OPERATIONUET (OPERUT_ID, OPER_ID, OPERUT_QTTY) VALUES (1, 7, 1.50)",
        "INSERT INTO OPERATIONUET (OPERUT_ID, OPER_ID, OPERUT_QTTY) VALUES (2, 9, 1.00)",
        "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_ID_F033, PODR_OTD_CD) VALUES (32, 5, '1002', '01')",
        "INSERT INTO PODRPRFMED (PODR_ID, PRFMD_ID) VALUES (32, 97)",
        "INSERT INTO PLACEVISIT (PLCVIS_ID, PLCVIS_CD) VALUES (4, 1)",
    });
  }
  // Only a single value comes back, so queries over several rows fold them into one text with
  // LIST, and fields are joined with "||". A NULL in such a join makes the whole text NULL, hence
  // the COALESCE calls.
  QString Rows(const QString& sql) const { return Value(sql).toString(); }
};
}  // namespace

TEST_F(LoadDbfVisitsTest, ACaseServiceWritesTheCaseAndOneVisitPerDateAndDoctor) {
  // The S row and a U row on the 1st (one visit), a U row on the 2nd.
  QStringList lines;
  ASSERT_TRUE(Load({OutS("2.1.1"), OutU(1, "A16.01.002"), OutU(2, "A16.01.003")}, lines)) << lines.join(" | ").toStdString();
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSSLUCH").toInt(), 1);
  // The key is generated, so it is read back and used for the relative check and the log line
  // below.
  const int sl = Value("SELECT PRSSL_ID FROM PERSSLUCH").toInt();
  EXPECT_EQ(Rows("SELECT USL_CD || '/' || TPP_CD || '/' || PRSSL_EDIT_CLOSED || '/' || PODR_ID FROM PERSSLUCH"), "300/1/1/31");
  EXPECT_EQ(Value("SELECT COUNT(*) FROM VISITMED").toInt(), 2);
  // Each item reads service, distance from the case key, closing flag, operation and day.
  // "0:0:1:7:1" is the S row: no service code of its own, bound to this case (difference 0),
  // closing it, operation 7, on the 1st. The two U rows follow with flag 0, the first of them on
  // the same visit. The ordered inner query fixes the sequence that LIST joins.
  EXPECT_EQ(Rows("SELECT LIST(R, ' ') FROM (SELECT COALESCE(U.USL_CD, 0) || ':' || (U.PRSSL_ID - " + QString::number(sl) +
                 ") || ':' || U.PRSSL_CLOSED || ':' || U.OPER_ID || ':' || EXTRACT(DAY FROM V.VIS_DT) AS R FROM VISITUSL U "
                 "JOIN VISITMED V ON V.VISMD_CD = U.VISMD_CD ORDER BY U.VISUSL_ID)"),
            "0:0:1:7:1 0:0:0:8:1 0:0:0:9:2");
  // Main diagnoses belong to visit services, not to visits: three services on two visits give
  // three.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM VISITDS WHERE DSTP_CD = 1").toInt(), 3);
  const int prs = Value("SELECT PRS_CD FROM PERSON").toInt();
  EXPECT_TRUE(lines.contains(QStringLiteral("  PERSSLUCH: PrsSlId: %1, PrsId: %2, DS: J06.9, Дата нач: 01.03.2024 Дата кон: 03.03.2024")
                                 .arg(sl)
                                 .arg(prs)))
      << lines.join(" | ").toStdString();
  // The log shows the doctor's code without its leading zeros, 000000000012345 as 12345.
  EXPECT_TRUE(lines.contains(QStringLiteral("  VISMED: PrsId: %1, Дата: 02.03.2024, Врач: 12345 Спец: 76").arg(prs)));
  EXPECT_TRUE(lines.contains(QStringLiteral("      VISDS: DS основной: J06.9, DSCH_CD: NULL")));

  // The same file again adds nothing.
  const QString counts = "SELECT (SELECT COUNT(*) FROM PERSSLUCH) || '/' || (SELECT COUNT(*) FROM VISITMED) || '/' || "
                         "(SELECT COUNT(*) FROM VISITUSL) || '/' || (SELECT COUNT(*) FROM VISITDS) FROM RDB$DATABASE";
  // This fixes the counts before the second load, so the equal result after it shows that nothing
  // was added.
  EXPECT_EQ(Rows(counts), "1/2/3/3");
  lines.clear();
  ASSERT_TRUE(Load({OutS("2.1.1"), OutU(1, "A16.01.002"), OutU(2, "A16.01.003")}, lines)) << lines.join(" | ").toStdString();
  EXPECT_EQ(Rows(counts), "1/2/3/3");
}

TEST_F(LoadDbfVisitsTest, UetAmountsAndTheirFailures) {
  TBlockRow s = OutS("1.1.1");
  // For a UET service KOL_USL is the total in UET, not the number of services: 3 over the
  // operation's 1.50 gives a count of 2, while VISUSL_QTY stays 1.
  s["KOL_USL"] = 3;
  QStringList lines;
  ASSERT_TRUE(Load({s}, lines, false, false, "1.1.1")) << lines.join(" | ").toStdString();
  EXPECT_EQ(Rows("SELECT VISUSL_QTY || '/' || VISUSL_UET_QTTY || '/' || VISUSL_UET_CNT || '/' || USL_CD FROM VISITUSL"),
            "1.00/1.50/2/100");
  // The age in the text is years and full months: from 15.06.1980 to 02.03.2024 it is 43 years and
  // 8 months, written 43.08. In the last case the age is blank, so the expected text ends with a
  // space.
  struct {
    const char* Oper;
    QDate Birth;
    const char* Reason;
  } const cases[] = {
      {"", QDate(1980, 6, 15), "Не указана операция (VID_VME) для услуги в УЕТ: 1.1.1"},
      {"A16.01.002", QDate(1980, 6, 15), "Нет УЕТ для операции A16.01.002 на возраст 43.08"},
      // Born after the service: no age, no UET (the operation's one band has no age bounds).
      {"A16.01.001", QDate(2024, 3, 5), "Нет УЕТ для операции A16.01.001 на возраст "},
  };
  for (const auto& c : cases) {
    TBlockRow bad = OutS("1.1.1");
    bad["DATE_IN"] = QDate(2024, 3, 2);  // another visit
    bad["VID_VME"] = c.Oper;
    bad["DR"] = c.Birth;
    lines.clear();
    MsgRecorder boxes;
    EXPECT_FALSE(Load({bad}, lines, false, false, "1.1.1")) << c.Oper;
    // A refused row leaves one line only; the check must stop the test here because lines[0] is
    // read next.
    ASSERT_EQ(lines.size(), 1) << c.Oper;
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" > ") + QString::fromUtf8(c.Reason))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("Иванов Иван Иванович"))) << lines[0].toStdString();
  }
  // Only the service of the first, successful load remains; the three refused rows left none
  // behind.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM VISITUSL").toInt(), 1);
}

TEST_F(LoadDbfVisitsTest, RepeatsWithAndWithoutReplacement) {
  TBlockRow s247 = OutS("1.1.3.247");
  // 2 over the UET of 1.50 is 1.33, which agrees with the count of 1 expected for this service
  // below.
  s247["KOL_USL"] = 2;
  TBlockRow s248 = OutS("1.1.3.248", "2");
  s248["VID_VME"] = "A16.01.003";
  // A different date gives the second service its own visit, hence two visits, two services and
  // two diagnoses after the first load.
  s248["DATE_IN"] = QDate(2024, 3, 2);
  QStringList lines;
  ASSERT_TRUE(Load({s247, s248}, lines)) << lines.join(" | ").toStdString();
  const QString counts = "SELECT (SELECT COUNT(*) FROM VISITMED) || '/' || (SELECT COUNT(*) FROM VISITUSL) || '/' || "
                         "(SELECT COUNT(*) FROM VISITDS) FROM RDB$DATABASE";
  EXPECT_EQ(Rows(counts), "2/2/2");
  // Replacement off: the "1.1.3.247" service gets one child row with the
  // file's diagnosis, at the first repeat only.
  for (int round = 0; round < 2; ++round) {
    lines.clear();
    ASSERT_TRUE(Load({s247, s248}, lines)) << lines.join(" | ").toStdString();
    // Both rounds expect the same numbers: the first adds the child service and its diagnosis, the
    // second finds them and adds nothing.
    EXPECT_EQ(Rows(counts), "2/3/3") << round;
  }
  // VISUSL_ID_PAR is set only on the child, so the query meets one row: operation 7, UET 1.50
  // once, one diagnosis of its own.
  EXPECT_EQ(Rows("SELECT OPER_ID || '/' || VISUSL_UET_QTTY || '/' || VISUSL_UET_CNT || '/' || (SELECT COUNT(*) FROM VISITDS D "
                 "WHERE D.VISUSL_ID = U.VISUSL_ID) FROM VISITUSL U WHERE VISUSL_ID_PAR IS NOT NULL"),
            "7/1.50/1/1");
  // Replacement on: the visits take the file's department again, both
  // services their UET.
  ExecCommitted({"UPDATE VISITMED SET PODR_ID = NULL", "UPDATE VISITUSL SET VISUSL_UET_QTTY = 0, VISUSL_UET_CNT = 9"});
  lines.clear();
  // The fourth argument turns replacement on. The department and UET values were spoiled just
  // before, so correct ones afterwards can only come from this load; the row counts must not move.
  ASSERT_TRUE(Load({s247, s248}, lines, false, true)) << lines.join(" | ").toStdString();
  EXPECT_EQ(Rows(counts), "2/3/3");
  EXPECT_EQ(Rows("SELECT COUNT(*) || '/' || LIST(DISTINCT PODR_ID) FROM VISITMED"), "2/31");
  // Child services are left out here, as only the two parents are compared: the spoiled 0 and 9
  // are back to 1.50 x 1 and 1.00 x 1.
  EXPECT_EQ(Rows("SELECT LIST(R, ' ') FROM (SELECT USL_CD || ':' || VISUSL_UET_QTTY || ':' || VISUSL_UET_CNT AS R FROM VISITUSL "
                 "WHERE VISUSL_ID_PAR IS NULL ORDER BY USL_CD)"),
            "247:1.50:1 248:1.00:1");
  EXPECT_TRUE(lines.contains("    UPDATE VISUSL: Услуга: 1.1.3.248")) << lines.join(" | ").toStdString();
}

TEST_F(LoadDbfVisitsTest, DiagnosesOfAVisitService) {
  TBlockRow s = OutS("1.1.1");
  s["DS2"] = "I10";
  QStringList lines;
  // The U row carries no DS1, so its service gets no diagnosis and both stored ones come from the
  // S row.
  ASSERT_TRUE(Load({s, OutU(2, "A16.01.003", "")}, lines)) << lines.join(" | ").toStdString();
  // Codes are stored without the dot, J06.9 as J069; kind 1 is the main diagnosis and kind 2 an
  // accompanying one.
  EXPECT_EQ(Rows("SELECT LIST(DSUN_CD || ':' || DSTP_CD, ' ') FROM (SELECT * FROM VISITDS ORDER BY VISDS_ID)"), "J069:1 I10:2");
  EXPECT_TRUE(lines.contains("      VISDS: DS сопутствующий: I10"));
  // A stored main diagnosis stops new accompanying ones.
  TBlockRow again = OutS("1.1.1");
  // DS2 may hold several codes separated by commas. This row meets the service already stored for
  // the 1st, so neither the list nor DS3 adds to the two diagnoses.
  again["DS2"] = "J06.9, I10";
  again["DS3"] = "J06.9";
  lines.clear();
  ASSERT_TRUE(Load({again}, lines));
  EXPECT_EQ(Value("SELECT COUNT(*) FROM VISITDS").toInt(), 2);
  // An accompanying diagnosis that cannot be written gives its reason.
  TBlockRow bad = OutS("1.1.1");
  // A new date makes a new visit service without a stored main diagnosis; otherwise the
  // accompanying code would be skipped and never reach the write that fails.
  bad["DATE_IN"] = QDate(2024, 3, 5);
  bad["DS2"] = "I10-TOO-LONG";
  lines.clear();
  MsgRecorder boxes;
  EXPECT_FALSE(Load({bad}, lines));
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(lines[0].contains("Возможно сопутствующий диагноз I10-TOO-LONG уже указан в качестве основного!")) << lines[0].toStdString();
}

TEST_F(LoadDbfVisitsTest, ExaminationCaseOncologyAndPlace) {
  // Changing SELR_CD to 3 turns service 1.1.1 into a case service, and the examination type
  // carries that code in its name. Its two template services differ by sex, both for ages 18 to
  // 65, so a man of 43 matches the first one alone, which is also the one with a price.
  ExecCommitted({"UPDATE USL SET SELR_CD = 3 WHERE USL_CD = 100",
                 "INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME) VALUES (3, 'Профосмотр 1.1.1')",
                 "INSERT INTO TMPLMEDEXM (TMPLMDEXM_ID, MDEXMTP_ID, USL_ID, TMPLMDEXM_IN_OSSID) VALUES (1, 3, 40001, 1)",
                 "INSERT INTO TMPLMEDEXM (TMPLMDEXM_ID, MDEXMTP_ID, USL_ID, TMPLMDEXM_IN_OSSID) VALUES (2, 3, 40002, 1)",
                 "INSERT INTO TMPLMEDEXMAGE VALUES (1, 'М', 18, 65, NULL, 0)",
                 "INSERT INTO TMPLMEDEXMAGE VALUES (2, 'Ж', 18, 65, NULL, 0)",
                 "INSERT INTO USLPRICE (USLPR_ID, USL_CD, TPP_CD, LPU_ID, USLPR_DT, CLCR_CD, USLPR_PRICE) VALUES "
                 "(1, 40001, 1, 5, '01.01.2024', 1, 250)"});
  TBlockRow s = OutS("1.1.1");
  // DS1_T and STAD lead to the oncology record; the stage 5 comes back as ONCSTG_ID below.
  s["DS1_T"] = 1;
  s["STAD"] = 5;
  QStringList lines;
  ASSERT_TRUE(Load({s}, lines)) << lines.join(" | ").toStdString();
  EXPECT_EQ(Rows("SELECT MDEXMTP_ID FROM PERSSLUCHMDEXMTP"), "3");
  // The service of the women's template, 40002, must be absent, and 40001 takes its price of 250
  // from USLPRICE.
  EXPECT_EQ(Rows("SELECT LIST(USL_ID || ':' || CAST(PRSSLU_PRICE AS NUMERIC(18,2))) FROM PERSSLUCHUSL"), "40001:250.00");
  EXPECT_EQ(Rows("SELECT COUNT(*) || '/' || MAX(ONCSTG_ID) || '/' || MAX(DSUN_CD) FROM PERSSLONC"), "1/5/J069");
  lines.clear();
  // Repeating the file must duplicate neither the oncology record nor the examination's service.
  ASSERT_TRUE(Load({s}, lines));
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSSLONC").toInt(), 1);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSSLUCHUSL").toInt(), 1);

  // The place of the visit (MOP, not in the registry's layout): an unknown one fails.
  TBlockRow withMop = OutS("1.1.1");
  withMop["DATE_IN"] = QDate(2024, 3, 6);
  // The visit place book filled in SetUp knows only code 1, so 7 cannot be found.
  withMop["MOP"] = 7;
  TDtMdLoadDBFToFDB loader(nullptr, DtMdObj());
  ReadFile(loader, {withMop});
  // The file's fields and a MOP column.
  TClientDataSet rows;
  // Only string fields pass their size on; the other types are defined with 0.
  for (int i = 0; i < loader.cdsDBF->FieldCount(); ++i) {
    TField* f = loader.cdsDBF->Field(i);
    rows.FieldDefs.Add(f->FieldName(), f->DataType(), f->DataType() == ftString ? f->Size() : 0);
  }
  // MOP is added after the copied fields so that both datasets keep the same field indexes, which
  // the copy by index below depends on.
  rows.FieldDefs.Add("MOP", ftInteger, 0);
  rows.CreateDataSet();
  rows.Append();
  for (int i = 0; i < loader.cdsDBF->FieldCount(); ++i) rows.Field(i)->SetValue(loader.cdsDBF->Field(i)->Value());
  rows.FieldByName("MOP")->SetValue(7);
  rows.Post();
  lines.clear();
  MsgRecorder boxes;
  // The load is started on the extended dataset directly, since the one read from the file has no
  // MOP column.
  EXPECT_FALSE(loader.LoadDataSet(&rows, false, lines, false, false, false));
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(lines[0].endsWith("Не найдено поля 'Место обращения' равное 7 в справочнике 'Место обращения / посещения' !"))
      << lines[0].toStdString();
}

TEST_F(LoadDbfVisitsTest, CardRules) {
  // Patient 901 holds the number in its stored form, with a trailing underscore, in the department
  // the loaded rows belong to.
  ExecCommitted({"INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB) VALUES (901, 31, '123_')"});
  // The cases run in order on one database: the second repeats the first to show that a patient's
  // own card is not added twice.
  struct {
    const char* Name;
    const char* Card;
    const char* Fam;
    int Cards;  // of the loaded patient, after
    bool Said;  // another patient's number
  } const cases[] = {
      {"a new number", "555", "Иванов", 1, false},
      {"the patient's own card again", "555", "Иванов", 1, false},
      {"123 against 123_ of another patient", "123", "Петров", 0, true},
  };
  for (const auto& c : cases) {
    TBlockRow s = OutS("1.1.1");
    s["NHISTORY"] = c.Card;
    s["FAM"] = c.Fam;
    QStringList lines;
    // A number held by another patient does not fail the load: the record is written, the card is
    // left out and a line tells who has the number.
    ASSERT_TRUE(Load({s}, lines)) << c.Name << ": " << lines.join(" | ").toStdString();
    const int prs = Value(QStringLiteral("SELECT PH.PRS_ID FROM PERSHIST PH WHERE PH.PRS_SURNAME = '%1'").arg(c.Fam)).toInt();
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM PERSCRD WHERE PRS_CD = %1").arg(prs)).toInt(), c.Cards) << c.Name;
    EXPECT_EQ(lines.contains(QStringLiteral("Номер карты %1 в подразделении уже выдан пациенту 901").arg(c.Card)), c.Said)
        << c.Name << ": " << lines.join(" | ").toStdString();
  }
  // The file's 555 is stored as 555_ with the plain text kept in PRSCRD_NMB_EXT, which is why 123
  // collides with 123_. Without patient 901 one card is left, as the third case added none.
  EXPECT_EQ(Value("SELECT PRSCRD_NMB || '/' || PRSCRD_NMB_EXT FROM PERSCRD WHERE PRS_CD <> 901").toString(), "555_/555");
}
