// The block DBF load: the record's reading rules and messages, the two
// passes (a refused file writes nothing), the writing of patients, policies,
// cards, hospital courses and referrals, and the UET recalculation.
#include "AppHandlers.h"
#include "CallersWrite.h"
#include "DMLoadDBFToFDBExt.h"
#include "LoadDbfFixture.h"
#include "MsgRecorder.h"
#include "ServiceRows.h"

#include <QScopeGuard>


// Each case overlays a few fields on the valid row from BaseS, reads it as one record and compares
// the outcome with Reason. The rest of the row stays valid, so the message can be put down to the
// changed fields alone. Only reading is exercised here; the loader's own LoadDataSet is not
// called.
TEST_F(LoadDbfTest, ReadingRefusesWithTheRecordsReason) {
  struct {
    const char* Name;
    TBlockRow Change;
    const char* Reason;  // "" reads
  } const cases[] = {
      {"unknown insurer", {{"SMO", "99999"}}, "Не найдена СМО: '99999'"},
      {"unknown service", {{"CODE_USL", "9.9.9"}}, "Не найдена услуга: '9.9.9' (телеаудио = 0) или существует несколько активных услуг"},
      {"two valid services", {{"CODE_USL", "1.1.9"}}, "Не найдена услуга: '1.1.9' (телеаудио = 0) или существует несколько активных услуг"},
      {"department", {{"PODR", "07"}}, "Не найден код подразделения МО: '1001' (PODR = 07, PROFIL = 97, PROFIL_K = не задано)"},
      {"institution", {{"CODE_MO", "999999"}}, "Не найден код ЛПУ: 999999"},
      {"other institution", {{"CODE_MO", "000006"}}, "Код загружаемого ЛПУ отличается от кода установленного ЛПУ"},
      {"doctor", {{"IDDOKT", "000000000099999"}}, "Не найден врач: '000000000099999'"},
      {"specialty", {{"PRVS", 99}}, "Не найдена специальность: 99"},
      {"CSG", {{"N_KSG", "st99"}}, "Не найдена КСГ: st99"},
      {"result", {{"RSLT", 999}}, "Не найден результат обращения: 999"},
      {"result dropped by DISP", {{"RSLT", 999}, {"ISHOD", 999}, {"DISP", "ДВ1"}}, ""},
      {"outcome", {{"ISHOD", 999}}, "Не найден исход заболевания: 999"},
      {"diagnosis", {{"DS1", "Z99.9"}}, "Не найден диагноз: Z99.9"},
      {"special case", {{"OS_T002", "12, 77"}}, "Не найден особый случай: 77"},
      {"special cases 5 and 6", {{"OS_T002", "5,6"}}, ""},
      {"visit goal", {{"P_CEL", "9.9"}}, "Не найдена цель посещения: 9.9"},
      {"referring institution", {{"NPR_MO", "777777"}, {"NPR_DATE", QDate(2024, 2, 1)}},
       "Не найден код ЛПУ, выдавшего направление: 777777"},
      {"referral date", {{"NPR_MO", "000006"}}, "Не указана дата направления от ЛПУ: 000006"},
      {"a U row with the S row's doctor", {{"USL_OK", 3}}, ""},
  };
  // A new loader, message list and record are built for each case, so rows or lookups of one case
  // cannot influence the next.
  for (const auto& c : cases) {
    TBlockRow s = BaseS();
    for (const auto& [k, v] : c.Change) s[k] = v;
    std::vector<TBlockRow> rows{s};
    // This case needs a second block row. The U row has the S row's SL_ID but a doctor code of ten
    // zeros, and the checks further down expect it to end up with the S row's staff set.
    if (std::string(c.Name) == "a U row with the S row's doctor")
      rows.push_back({{"BLOCK_CD", "U"}, {"SL_ID", "1"}, {"IDDOKT", "0000000000"}, {"PRVS", 76},
                      {"DATE_IN", QDate(2024, 3, 2)}, {"VID_VME", "A16.01.002"}, {"KOL_USL", 1}});
    TDtMdLoadDBFToFDB loader(nullptr, DtMdObj());
    ReadFile(loader, rows);
    // The order matters: the rows have to be in cdsDBF before the block cursors are made from it,
    // and MakeRecord then takes its data through those cursors.
    loader.MakeCursors(loader.cdsDBF);
    QStringList msgs;
    // Reading runs inside the write transaction and is rolled back straight afterwards, so a case
    // leaves no rows behind. The rollback also precedes the checks, so a failing ASSERT cannot
    // leave the transaction open.
    DtMdObj()->IBTrWrite()->StartTransaction();
    TRecDBF rec(loader.DtMdQry(), &msgs, DtMdObj());
    loader.MakeRecord(rec, false);
    MsgRecorder boxes;
    const bool ok = rec.ReadRecord(false, false);
    DtMdObj()->IBTrWrite()->Rollback();
    // An empty Reason has the terminating zero as its first character, so the comparison yields
    // true and the read must succeed; any other text means the read must fail.
    EXPECT_EQ(ok, *c.Reason == 0) << c.Name << ": " << rec.LastError().toStdString();
    if (*c.Reason) {
      // The record puts the patient's surname and first name before the reason, so an unknown
      // insurer reads "Иванов Иван Не найдена СМО: '99999'". The whole text is compared, not a
      // part of it.
      EXPECT_EQ(rec.LastError(), QStringLiteral("Иванов Иван ") + QString::fromUtf8(c.Reason)) << c.Name;
    }
    if (std::string(c.Name) == "a U row with the S row's doctor") {
      // Must be an ASSERT, since the lines below index the second service. Entry 0 comes from the
      // S row and entry 1 from the U row, whose VID_VME A16.01.002 resolves to operation 8.
      ASSERT_EQ(rec.BlockUslLst().size(), 2u);
      EXPECT_EQ(rec.BlockUslLst()[1]->MdPrsSetId, rec.BlockUslLst()[0]->MdPrsSetId);
      EXPECT_EQ(rec.BlockUslLst()[1]->OperId.toInt(), 8);
      EXPECT_TRUE(rec.BlockUslLst()[0]->ClosesCase);
    }
  }
}

// Three records go through the conversions that reading applies without refusing the row. Codes of
// 0 in VPOLIS and C_ZAB become null, P_PER 1 and 2 change places while 3 stays, an absent W reads
// as 0, and ONK_T 0 becomes -1 while ONK_N 3 is kept.
TEST_F(LoadDbfTest, ReadingValueRules) {
  TBlockRow s = BaseS();
  s.erase("W");
  s["VPOLIS"] = 0;
  s["C_ZAB"] = 0;
  s["P_PER"] = 1;
  // The limit counts characters, not bytes: 200 Cyrillic letters come out as 128, although each
  // takes two bytes in UTF-8.
  s["DOCORG"] = QString(200, QChar(u'Я'));
  // DS1_T is what makes the record an oncology one. The second row has the same STAD of 5 but no
  // DS1_T, and HasOnc is false for it.
  s["DS1_T"] = 1;
  s["STAD"] = 5;
  s["ONK_T"] = 0;
  s["ONK_N"] = 3;
  TBlockRow s2 = BaseS("2");
  s2["P_PER"] = 2;
  s2["STAD"] = 5;  // no DS1_T: no oncology
  TBlockRow s3 = BaseS("3");
  s3["P_PER"] = 3;
  s3["USL_OK"] = 3;
  // A coefficient of 0.5 together with NPL 0 marks the service as a tele one, so the service
  // lookup gives 101 here, while the first record gets 100.
  s3["NPL_CF"] = 0.5;
  s3["NPL"] = 0;  // tele service 101
  TDtMdLoadDBFToFDB loader(nullptr, DtMdObj());
  ReadFile(loader, {s, s2, s3});
  loader.MakeCursors(loader.cdsDBF);
  QStringList msgs;
  DtMdObj()->IBTrWrite()->StartTransaction();
  // An ASSERT in the loop returns from the test at once, so the rollback hangs on a scope guard.
  // The records are declared after it and are therefore destroyed before the rollback runs.
  const auto guard = qScopeGuard([this] { DtMdObj()->IBTrWrite()->Rollback(); });
  // The records are kept on the heap because they are compared after the loop. Growing the vector
  // moves the pointers, not the records themselves.
  std::vector<std::unique_ptr<TRecDBF>> recs;
  // MakeRecord works on the S row the cursor stands on, so the loop has to advance clDSBlockS
  // itself. Without Next all three records would be built from the first row.
  for (int i = 0; i < 3; ++i, loader.clDSBlockS->Next()) {
    recs.push_back(std::make_unique<TRecDBF>(loader.DtMdQry(), &msgs, DtMdObj()));
    loader.MakeRecord(*recs.back(), false);
    ASSERT_TRUE(recs.back()->ReadRecord(false, false)) << recs.back()->LastError().toStdString();
  }
  const TRecDBF& a = *recs[0];
  EXPECT_EQ(a.W, 0);  // null: "Ж" when written
  EXPECT_TRUE(VarIsNull(a.VPolis));
  EXPECT_TRUE(VarIsNull(a.CZab));
  EXPECT_EQ(a.PPer.toInt(), 2);
  EXPECT_EQ(VarToStr(a.DocOrg).size(), 128);
  EXPECT_TRUE(a.HasOnc());
  EXPECT_EQ(a.OnkT, -1);
  EXPECT_EQ(a.OnkN, 3);
  EXPECT_EQ(a.UslCd.toInt(), 100);
  EXPECT_EQ(recs[1]->PPer.toInt(), 1);
  EXPECT_FALSE(recs[1]->HasOnc());
  EXPECT_EQ(recs[2]->PPer.toInt(), 3);
  EXPECT_EQ(recs[2]->UslCd.toInt(), 101);
}

// IsTele is static and works on a bare data set, so no database fixture is needed. A coefficient
// of 0.5 counts as tele when NPL is 0 or null, but not when NPL is 2; a coefficient of 0.005 or
// null does not count.
TEST(LoadDbfTele, Flag) {
  struct {
    QVariant Cf, Npl;
    bool Tele;
  } const cases[] = {{0.5, 0, true}, {0.5, VarNull(), true}, {0.5, 2, false}, {0.005, 0, false}, {VarNull(), 0, false}};
  for (const auto& c : cases) {
    TClientDataSet row;
    // The row has just these two fields, so the flag cannot depend on another column.
    row.FieldDefs.Add("NPL_CF", ftFloat, 0);
    row.FieldDefs.Add("NPL", ftInteger, 0);
    row.CreateDataSet();
    row.Append();
    row.FieldByName("NPL_CF")->SetValue(c.Cf);
    row.FieldByName("NPL")->SetValue(c.Npl);
    row.Post();
    EXPECT_EQ(TRecDBF::IsTele(&row), c.Tele) << c.Cf.toDouble() << " " << c.Npl.toInt();
  }
}

// The bad record stands between two good ones, which shows that the whole file is checked before
// the first row is written: the good record ahead of it must not reach the database either.
TEST_F(LoadDbfTest, ARefusedFileWritesNothingAndACleanOneLoadsOnce) {
  TBlockRow bad = BaseS("2");
  bad["FAM"] = "Петров";
  bad["SMO"] = "99999";
  TBlockRow third = BaseS("3");
  third["FAM"] = "Сидоров";
  QStringList lines;
  MsgRecorder boxes;
  EXPECT_FALSE(Load({BaseS("1"), bad, third}, lines));
  // The list is compared as a whole, so the two good records must add no line of their own.
  EXPECT_EQ(lines, QStringList{"Петров Иван Не найдена СМО: '99999'"});
  // Staff sets are counted along with patients, because a set made for a record's doctor must not
  // outlive a refused load.
  EXPECT_EQ(Value("SELECT (SELECT COUNT(*) FROM PERSON) + (SELECT COUNT(*) FROM MEDPERSSET) FROM RDB$DATABASE").toInt(), 0);

  lines.clear();
  ASSERT_TRUE(Load({BaseS("1"), third}, lines)) << lines.join(" | ").toStdString();
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSON").toInt(), 2);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSCURS").toInt(), 2);
  // The counts are joined into one string so that a single comparison covers six tables and a
  // failure shows all the numbers at once.
  const QString counts = "SELECT (SELECT COUNT(*) FROM PERSON) || '/' || (SELECT COUNT(*) FROM PERSINS) || '/' || "
                         "(SELECT COUNT(*) FROM PERSCURS) || '/' || (SELECT COUNT(*) FROM PERSCURSOPER) || '/' || "
                         "(SELECT COUNT(*) FROM PERSCURSDIAGNSEND) || '/' || (SELECT COUNT(*) FROM MEDPERSSET) FROM RDB$DATABASE";
  const QString first = Value(counts).toString();
  // Two patients, policies, courses, operations and final diagnoses, but one staff set: both
  // records name the same doctor, so the set is shared.
  EXPECT_EQ(first, "2/2/2/2/2/1");
  lines.clear();
  // Loading the same file again must find what is already there. The counts stay equal and no line
  // is reported, since nothing new is written.
  ASSERT_TRUE(Load({BaseS("1"), third}, lines));
  EXPECT_EQ(Value(counts).toString(), first);
  EXPECT_TRUE(lines.isEmpty()) << lines.join(" | ").toStdString();

  lines.clear();
  // A lone U row has no S row to form a record from. The load treats that as success with nothing
  // to do, not as an error.
  EXPECT_TRUE(Load({{{"BLOCK_CD", "U"}, {"SL_ID", "1"}}}, lines));  // no S row
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(" | ").toStdString();
}

// A load into an edit-locked month by a registrar without the registry
// right: the database refuses the course with the period's text, nothing is
// written; once the month is open again the same file loads.
TEST_F(LoadDbfTest, AnEditLockedMonthHoldsTheLoad) {
  // The month is locked for editing (EDIT_CLOSED 1) but not closed (CLOSED 0), and it covers the
  // March course of the base row.
  ExecCommitted({"INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, OSSIDHDITM_DT_BEG, OSSIDHDITM_DT_END, OSSIDHDITM_CLOSED, "
                 "OSSIDHDITM_EDIT_CLOSED) VALUES (1, '01.03.2024', '31.03.2024', 0, 1)"});
  // This second connection is opened before the switch to the registrar's role, because the lock
  // has to be lifted later by a user who still has the right to do so.
  const auto admin = OpenConnection();
  SwitchToRole(QStringLiteral("RL_REGST"), {0, 0, 0, 0});
  QStringList lines;
  MsgRecorder boxes;
  EXPECT_FALSE(Load({BaseS()}, lines));
  // The period's text may arrive in the returned lines or in a message box, so both are joined
  // before the search.
  EXPECT_TRUE((lines + boxes.Texts()).join('|').contains(
      "Запись попадает в диапазон дат отчетного периода с запретом на изменение"))
      << (lines + boxes.Texts()).join('|').toStdString();
  // The patient is counted too: when the database refuses the course, the patient of the same file
  // must not remain.
  EXPECT_EQ(Value("SELECT (SELECT COUNT(*) FROM PERSON) + (SELECT COUNT(*) FROM PERSCURS) FROM RDB$DATABASE").toInt(), 0);
  ExecCommittedOn(admin.get(), {"UPDATE OSSIDHDITM SET OSSIDHDITM_EDIT_CLOSED = 0"});
  lines.clear();
  EXPECT_TRUE(Load({BaseS()}, lines)) << lines.join('|').toStdString();
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSCURS").toInt(), 1);
}

// The over-wide code passes the check and fails only when its row is inserted, so this covers an
// error in the writing pass. The load must return false, keep the specific message as its one
// line, show the general box and undo the rows already written.
TEST_F(LoadDbfTest, AFailingWriteRollsBackAndKeepsItsError) {
  TBlockRow s = BaseS();
  s["DS2"] = "J06.9-LONG";  // wider than the column: the second diagnosis row fails
  QStringList lines;
  MsgRecorder boxes;
  EXPECT_FALSE(Load({s}, lines));
  ASSERT_EQ(lines.size(), 1);
  // The message is worded for a diagnosis that repeats the main one, but the load gives it for
  // this failed insert as well, where the width is the cause.
  EXPECT_TRUE(lines[0].contains("Возможно сопутствующий диагноз J06.9-LONG уже указан в качестве основного!")) << lines[0].toStdString();
  EXPECT_EQ(boxes.Last(), "Ошибка при записи данных");
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSON").toInt(), 0);
}

// With the third argument of Load true, the doctor and the service are not looked up. Service
// 9.9.9 refuses a full read, as the table of reasons above shows, yet here the patient and the
// policy are written and no course is.
TEST_F(LoadDbfTest, PatientOnlyNeedsNoDoctorAndWritesPatientAndPolicy) {
  TBlockRow s = BaseS();
  s["IDDOKT"] = "";
  s["CODE_USL"] = "9.9.9";
  QStringList lines;
  ASSERT_TRUE(Load({s}, lines, true)) << lines.join(" | ").toStdString();
  EXPECT_EQ(Value("SELECT COUNT(*) || '/' || (SELECT COUNT(*) FROM PERSINS) || '/' || (SELECT COUNT(*) FROM PERSCURS) "
                  "FROM PERSON").toString(), "1/1/0");
}

TEST_F(LoadDbfTest, APatientOfSeveralRecordsIsWrittenOnceWithEachOfHisPolicies) {
  // Records 1-3 are one patient (3 with another policy), record 4 another
  // patient (born a year later) with the first one's policy number.
  std::vector<TBlockRow> rows;
  for (int i = 1; i <= 4; ++i) {
    TBlockRow s = BaseS(QString::number(i));
    // The stays are 3-4, 6-7, 9-10 and 12-13 March. They do not overlap, so each record gives a
    // course of its own.
    s["DATE_1"] = s["DATE_IN"] = QDate(2024, 3, 3 * i);
    s["DATE_2"] = s["DATE_OUT"] = QDate(2024, 3, 3 * i + 1);
    if (i == 3) s["NPOLIS"] = "555";
    if (i == 4) s["DR"] = QDate(1981, 6, 15);
    rows.push_back(s);
  }
  // The string holds patients, name history rows, courses per birth date and policy numbers per
  // birth date. The birth date stands for the patient, because generated keys are not known in
  // advance.
  const QString counts = "SELECT (SELECT COUNT(*) FROM PERSON) || '/' || (SELECT COUNT(*) FROM PERSHIST) || '/' || "
                         "(SELECT LIST(N, ' ') FROM (SELECT P.PRS_DT_BITH || ':' || COUNT(*) AS N FROM PERSCURS C JOIN PERSON P "
                         "ON P.PRS_CD = C.PRS_CD GROUP BY P.PRS_DT_BITH ORDER BY P.PRS_DT_BITH)) || '/' || (SELECT LIST(N, ' ') "
                         "FROM (SELECT P.PRS_DT_BITH || ':' || I.PRSINS_POLICY_NMB AS N FROM PERSINS I JOIN PERSON P ON P.PRS_CD "
                         "= I.PRS_CD ORDER BY P.PRS_DT_BITH, I.PRSINS_POLICY_NMB)) FROM RDB$DATABASE";
  // The patient born in 1980 has three courses and two policies, the one born in 1981 one course
  // and one policy. The number 1234567890 appears under both, so a shared policy number must not
  // merge two patients.
  const std::string written = "2/2/1980-06-15:3 1981-06-15:1/1980-06-15:1234567890 1980-06-15:555 1981-06-15:1234567890";
  QStringList lines;
  ASSERT_TRUE(Load(rows, lines)) << lines.join(" | ").toStdString();
  EXPECT_EQ(Value(counts).toString().toStdString(), written);
  // One line is reported per policy written, not per record: four records give three lines, as the
  // second one reuses the policy of the first.
  EXPECT_EQ(lines.filter(QStringLiteral("PERSINS: ")).size(), 3) << lines.join(" | ").toStdString();
  // A second load finds every patient and policy again.
  lines.clear();
  ASSERT_TRUE(Load(rows, lines)) << lines.join(" | ").toStdString();
  EXPECT_EQ(Value(counts).toString().toStdString(), written);
  EXPECT_TRUE(lines.isEmpty()) << lines.join(" | ").toStdString();
}

// A new policy starts on 1 January 2014, or on the next day on which the patient has no policy
// beginning yet. The first load takes the 1st, the inserted row the 2nd, so policy 333 gets the
// 3rd.
TEST_F(LoadDbfTest, PolicyStartsOnTheFirstFreeDay) {
  QStringList lines;
  ASSERT_TRUE(Load({BaseS()}, lines)) << lines.join(" | ").toStdString();
  const int prs = Value("SELECT PRS_CD FROM PERSON").toInt();
  EXPECT_EQ(Value("SELECT PRSINS_DT_BEG FROM PERSINS").toDate(), QDate(2014, 1, 1));
  EXPECT_TRUE(lines.contains(QStringLiteral("  PERSINS: PrsId: %1, 39001,  1234567890").arg(prs))) << lines.join(" | ").toStdString();
  ExecCommitted({QStringLiteral("INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_NMB, PRSINS_DT_BEG) "
                                "VALUES (900, %1, 1, 1, '222', '02.01.2014')").arg(prs)});
  TBlockRow s = BaseS();
  s["NPOLIS"] = "333";
  lines.clear();
  ASSERT_TRUE(Load({s}, lines)) << lines.join(" | ").toStdString();
  EXPECT_EQ(Value("SELECT PRSINS_DT_BEG FROM PERSINS WHERE PRSINS_POLICY_NMB = '333'").toDate(), QDate(2014, 1, 3));
  // Every day of January taken: the search goes on into February.
  for (int d = 4; d <= 31; ++d)
    ExecCommitted({QStringLiteral("INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_DT_BEG) VALUES (%1, %2, 1, 1, "
                                  "'%3.01.2014')").arg(1000 + d).arg(prs).arg(d)});
  // With the 4th to the 31st filled by the loop and 1 February taken here, the first free day is 2
  // February. Its key 2001 lies outside the loop's range of 1004 to 1031.
  ExecCommitted({QStringLiteral("INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_DT_BEG) VALUES (2001, %1, 1, 1, "
                                "'01.02.2014')").arg(prs)});
  // The search is called directly, outside a load, so the test has to supply the write transaction
  // itself and end it.
  DtMdObj()->IBTrWrite()->StartTransaction();
  EXPECT_EQ(TRecDBF::FreePolicyDtBeg(DtMdObj(), prs), QDate(2014, 2, 2));
  DtMdObj()->IBTrWrite()->Rollback();
}

// One S row with USL_OK 2, two U rows with the same operation on different days and an N row are
// loaded as one course. A second load then checks what may still be added to a course that already
// exists.
TEST_F(LoadDbfTest, DayHospitalCourseWithOperationsDaysAndSpecialCases) {
  TBlockRow s = BaseS();
  s["USL_OK"] = 2;
  s["DS2"] = "I10";
  // Builds a U row that belongs to the S row through SL_ID 1; the calls below vary just the day
  // and the operation code.
  const auto uRow = [](int day, const char* oper) {
    return TBlockRow{{"BLOCK_CD", "U"}, {"SL_ID", "1"}, {"IDDOKT", "000000000022222"}, {"PRVS", 76},
                     {"DATE_IN", QDate(2024, 3, day)}, {"DATE_OUT", QDate(2024, 3, day)}, {"VID_VME", oper}, {"KOL_USL", 1}};
  };
  // A referral of the N rows without an institution is said and not written.
  const TBlockRow n{{"BLOCK_CD", "N"}, {"SL_ID", "1"}, {"NAPR_DATE", QDate(2024, 3, 2)}, {"NAPR_V", 1}};
  QStringList lines;
  ASSERT_TRUE(Load({s, uRow(1, "A16.01.002"), uRow(3, "A16.01.002"), n}, lines)) << lines.join(" | ").toStdString();
  const int cs = Value("SELECT PRSCS_CD FROM PERSCURS").toInt();
  // Read as operation, main flag and day: the S row gives operation 7 as the main one on the 1st,
  // the U rows give operation 8 on the 1st and the 3rd. The inner ORDER BY fixes the sequence, as
  // LIST has no order of its own.
  EXPECT_EQ(Value("SELECT LIST(OPER_ID || ':' || PRSCSOP_MAIN || ':' || EXTRACT(DAY FROM PRSCSOP_DT_BEG), ' ') FROM (SELECT * "
                  "FROM PERSCURSOPER ORDER BY PRSCSOP_ID)").toString(), "7:1:1 8:0:1 8:0:3");
  // Three operations fall on two dates, the 1st twice and the 3rd once, and each date gives one
  // day row.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSCURSDT").toInt(), 2);
  // The main diagnosis is stored with type 1 and the DS2 one with type 2.
  EXPECT_EQ(Value("SELECT LIST(DSUN_CD || ':' || DSTP_ID, ' ') FROM (SELECT * FROM PERSCURSDIAGNSEND ORDER BY DSTP_ID)")
                .toString(), "J069:1 I10:2");
  EXPECT_EQ(Value("SELECT PRSCS_DAY_CNT || '/' || USLGRP_ID || '/' || TPP_CD FROM PERSCURS").toString(), "3/2/1");
  const int prs = Value("SELECT PRS_CD FROM PERSON").toInt();
  const QString course = QStringLiteral("  PERSCURS: PrsCsId: %1, PrsId: %2, № ист: И-1, ДатаНач: 01.03.2024, ДатаКон: 03.03.2024")
                             .arg(cs).arg(prs);
  // The course is reported by its plain line and once more with a request to check the patient
  // days. In this data the course has a day count of 3 but two day rows.
  EXPECT_TRUE(lines.contains(course)) << lines.join(" | ").toStdString();
  EXPECT_TRUE(lines.contains(course + "; Проверьте количество пациенто/дней!"));
  EXPECT_TRUE(lines.contains("Не указано ЛПУ в направлении. Направление не создано!"));
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSDIR").toInt(), 0);

  // Loaded again with a special case: the found course gets it, nothing else.
  s["OS_T002"] = "12, 5";
  lines.clear();
  ASSERT_TRUE(Load({s, uRow(1, "A16.01.002"), uRow(3, "A16.01.002")}, lines)) << lines.join(" | ").toStdString();
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSCURSOPER").toInt(), 3);
  // Of the codes "12, 5" just 12 is stored as a special case. Code 5 is accepted by the reading
  // but gives no row here, and the blank after the comma does no harm.
  EXPECT_EQ(Value("SELECT LIST(PRSCS_ID || ':' || SPCOCCUR_ID) FROM PERSCURSSPCOCCUR").toString(), QStringLiteral("%1:12").arg(cs));
}

// A single operation keeps the main flag at 0, whereas the first of three in the day hospital test
// gets 1.
TEST_F(LoadDbfTest, OneOperationIsNotMainAndAReferralIsWrittenOnce) {
  TBlockRow s = BaseS();
  s["NPR_MO"] = "000006";
  s["NPR_DATE"] = QDate(2024, 2, 20);
  QStringList lines;
  ASSERT_TRUE(Load({s}, lines)) << lines.join(" | ").toStdString();
  EXPECT_EQ(Value("SELECT PRSCSOP_MAIN FROM PERSCURSOPER").toInt(), 0);
  EXPECT_EQ(Value("SELECT PRSCS_DAY_CNT FROM PERSCURS").toInt(), 3);
  EXPECT_EQ(Value("SELECT LPU_ID || '/' || PRSDIR_DT FROM PERSDIR").toString(), "6/2024-02-20");
  // The course has to point at the new referral. The subquery must return a single row, so a
  // second PERSDIR row would make the statement fail instead of passing unnoticed.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSCURS WHERE PRSDIR_CD = (SELECT PRSDIR_CD FROM PERSDIR)").toInt(), 1);
}

// The setter splits at commas, trims the parts and turns an empty text into an empty list, not
// into a list with one empty code. The recalculation afterwards runs with that empty list.
TEST_F(LoadDbfTest, UslCdUETSetAndUetRecalculation) {
  TDtMdLoadDBFToFDB loader(nullptr, DtMdObj());
  loader.SetUslCdUETSet(" A , B ");
  EXPECT_EQ(loader.UslCdUETLst, (QStringList{"A", "B"}));
  loader.SetUslCdUETSet("");
  EXPECT_TRUE(loader.UslCdUETLst.isEmpty());
  UetRows(Db());
  ASSERT_TRUE(loader.RecalcVisUslUet(QDate(2024, 3, 1), QDate(2024, 3, 10))) << loader.LastErrMsg.toStdString();
  // A null in a concatenation makes the whole string null in SQL, so a missing UET count is shown
  // as -1.
  const QString row = "SELECT VISUSL_QTY || '/' || VISUSL_CNT || '/' || VISUSL_UET_QTTY || '/' || COALESCE(VISUSL_UET_CNT, -1) "
                      "FROM VISITUSL WHERE VISUSL_ID = %1";
  EXPECT_EQ(Value(row.arg(600)).toString(), "1.00/1/2.00/2");
  EXPECT_EQ(Value(row.arg(601)).toString(), "5.00/3/0.00/-1");  // no UET: unchanged
}

// The loads commit their own rows: started while another operation's write
// is pending they refuse with the one Russian text and leave that work alone.
TEST_F(LoadDbfTest, LoadsRefuseAPendingWriteOfAnotherOperation) {
  TDtMdLoadDBFToFDB loader(nullptr, DtMdObj());
  TDtMdLoadDBFToFDBExt ext(nullptr, DtMdObj());
  QStringList lines;
  // The loader's data set is never filled, so the refusal has to come before rows are looked at.
  // Both block loaders and the recalculation must give the same text.
  const struct {
    const char* Name;
    std::function<void()> Run;
  } cases[] = {
      {"LoadDataSet", [&] { loader.LoadDataSet(loader.cdsDBF, false, lines, false, false, false); }},
      {"RecalcVisUslUet", [&] { loader.RecalcVisUslUet(QDate(2024, 3, 1), QDate(2024, 3, 10)); }},
      {"Ext::LoadDataSet", [&] { ext.LoadDataSet(loader.cdsDBF, false, lines, false, false); }},
  };
  for (const auto& c : cases) {
    QString refused;
    EXPECT_TRUE(callers::WorkSurvives(DtMdObj(), [&] {
      // The exception is caught inside the callback so that WorkSurvives can go on and check the
      // pending work. If nothing is thrown, refused stays empty and the comparison below fails.
      try {
        c.Run();
      } catch (const std::exception& e) {
        refused = ExceptionMessage(e);
      }
    })) << c.Name;
    EXPECT_EQ(refused, callers::cOtherOperationPending) << c.Name;
  }
}

// Texts the database cannot hold (a file of wider fields carries them) are
// listed by the check pass, one line per value naming the ID_PAC and the
// field; nothing is written. An issuer of 150 loads as its first 128.
TEST_F(LoadDbfTest, OverLongAndUnstorableValuesAreListedInTheCheckPass) {
  TBlockRow second = BaseS("2");
  second["FAM"] = "Петров";
  std::vector<TBlockRow> rows{BaseS("1"), second};
  rows[0]["ID_PAC"] = "P1";
  rows[1]["ID_PAC"] = "P2";
  TClientDataSet read;
  // The rows go through a file first, so that the field names and types copied below are those a
  // real read produces.
  ReadFileInto(&read, rows, true);
  // Every text field as a wider file gives it.
  TDtMdLoadDBFToFDB loader(nullptr, DtMdObj());
  TClientDataSet& wide = *loader.cdsDBF;
  // Text fields are widened to 250 and the others keep their size. With the file's own widths the
  // long values could not reach the load at full length.
  for (const TFieldDef& d : read.FieldDefs.Items())
    wide.FieldDefs.Add(d.Name, d.DataType, d.DataType == ftString ? 250 : d.Size);
  wide.CreateDataSet();
  for (read.First(); !read.Eof(); read.Next()) {
    wide.Append();
    for (const TFieldDef& d : read.FieldDefs.Items()) wide.FieldByName(d.Name)->SetValue(read.FieldByName(d.Name)->AsVariant());
    // The two rows test different faults: the first gets values that are too long, such as a
    // surname of 45 letters, the second gets short ones with characters the database cannot store.
    if (read.FieldByName("SL_ID")->AsString() == "1") {
      wide.FieldByName("FAM")->SetAsString(QString(45, QChar(0x0424)));
      wide.FieldByName("NPOLIS")->SetAsString(QString(30, '2'));
      wide.FieldByName("SPOLIS")->SetAsString(QString(20, '1'));
      wide.FieldByName("TEL")->SetAsString(QString(20, '7'));
    } else {
      wide.FieldByName("FAM")->SetAsString(QString::fromUtf8("Әлиева"));
      wide.FieldByName("DOCORG")->SetAsString(QString::fromUtf8("ОВД 😀"));
    }
    wide.Post();
  }
  QStringList lines;
  MsgRecorder boxes;
  EXPECT_FALSE(loader.LoadDataSet(&wide, false, lines, false, false, false));
  // Each expected line is looked for separately, so neither the order nor additional lines matter.
  for (const QString& line : OverLongAndUnstorableLines())
    EXPECT_TRUE(lines.contains(line)) << line.toStdString() << "\n" << lines.join('\n').toStdString();
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSON").toInt(), 0);
  // The long issuer is the exception among the over-long texts: it is cut to the column instead of
  // being refused, so this load must succeed.
  TBlockRow org = BaseS("1");
  org["DOCORG"] = QString(150, QChar(0x0416));
  lines.clear();
  ASSERT_TRUE(Load({org}, lines)) << lines.join(" | ").toStdString();
  EXPECT_EQ(Value("SELECT PRS_PASP_DESCR FROM PERSON").toString(), QString(128, QChar(0x0416)));
}
