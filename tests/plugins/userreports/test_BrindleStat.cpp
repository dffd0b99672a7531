// The statistical tables of the dispensary: form 12 of the outpatient
// diagnoses, form 14 of the hospital courses with the bed days of a course,
// the influenza tables and morbidity by diagnosis, on a database built here;
// the grouped builders checked against the per-count references on a
// generated year.
#include "BrindleStatRef.h"
#include "BrindleTest.h"
#include "ClientDataSet.h"
#include "DMBrindle.h"
#include "DMObj.h"
#include "IBDatabase.h"
#include "UnGlbVar.h"

#include <gtest/gtest.h>
#include <random>

namespace {
// Fixture for the tests below: SetUp seeds the dictionaries, the helpers insert patients, visits
// and courses, and ExpectEqual compares keyed tables. The helpers use the ids they are given as
// primary ids in several tables at once, so each test has to keep its ids distinct.
class BrindleStat : public BrindleTest {
protected:
  void SetUp() override {
    BrindleTest::SetUp();
    // The services differ in what the builders select on: 7 is in group 3 and 8 in group 4 for the
    // outpatient form; 20 and 21 carry SELR_CD 5 and 2 for bed days; 22 has SELR_CD 5 but also
    // group 2, which switches a course to its day rows. The institution is 5 throughout.
    Sql << "INSERT INTO USL (USL_CD, USL_CDE, USLGRP_CD) VALUES (7, 'A7', 3)"
        << "INSERT INTO USL (USL_CD, USL_CDE, USLGRP_CD) VALUES (8, 'A8', 4)"
        << "INSERT INTO USL (USL_CD, USL_CDE, SELR_CD) VALUES (20, 'S5', 5)"
        << "INSERT INTO USL (USL_CD, USL_CDE, SELR_CD) VALUES (21, 'S2', 2)"
        << "INSERT INTO USL (USL_CD, USL_CDE, SELR_CD, USLGRP_CD) VALUES (22, 'G2', 5, 2)"
        << "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (1, 5, '01', 'Дерматология')"
        << "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_NAME_JOIN) VALUES (1, 'A51', 'Ранний сифилис')"
        << "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_NAME_JOIN) VALUES (2, 'A510', 'Первичный сифилис')";
    // The operations run through RunReport and the morbidity table take their period from Prm,
    // while the other builders are called with explicit dates; both must describe the same year
    // for the expected titles and tables to hold.
    Prm.IsShowPrmDlg = true;
    Prm.DtBeg = DateToPrm(QDate(2024, 1, 1));
    Prm.DtEnd = DateToPrm(QDate(2024, 12, 31));
  }
  // One number serves as patient id and as history row id, so a patient can be added once per
  // test. The history row dates from 1900, ahead of any visit, so name and sex are known on every
  // visit date.
  void Patient(int prs, const char* birth, const char* sex = "М", int ctgNas = 1) {
    Sql << QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, CTGNAS_ID) VALUES (%1, '%2', %3)")
               .arg(prs).arg(birth).arg(ctgNas)
        << QStringLiteral("INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_SEX, PRS_DT_UPDATE) VALUES (%1, %1, "
                          "'П', '%2', '01.01.1900')").arg(prs).arg(sex);
  }
  // A visit of the institution with one service and one diagnosis.
  void Visit(int id, int prs, const char* dt, const char* ds, const QVariant& dsch, int usl = 7) {
    // The same id keys the visit, its service and its diagnosis, which ties the three rows
    // together without lookups. A null character is written as the SQL word NULL, so %3 stays
    // unquoted.
    Sql << QStringLiteral("INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, LPU_ID) VALUES (%1, %2, '%3', 5)")
               .arg(id).arg(prs).arg(dt)
        << QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD) VALUES (%1, %1, %2)").arg(id).arg(usl)
        << QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSCH_CD) VALUES (%1, %1, '%2', %3)")
               .arg(id).arg(ds).arg(dsch.isNull() ? "NULL" : dsch.toString());
  }
  // A null end leaves the course open, and lpuOut fills LPU_ID_OUT when given. PODR_ID is fixed at
  // 1, the one department seeded in SetUp.
  void Course(int id, int prs, const char* beg, const char* end, int usl, const char* ds, int dayRows = 0,
              const QVariant& lpuOut = QVariant()) {
    // The end date gets its quotes before substitution because %4 has to take either a quoted date
    // or a bare NULL.
    Sql << QStringLiteral("INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, PODR_ID, PRSCS_DT_BEG, PRSCS_DT_END, USL_ID, "
                          "LPU_ID_OUT) VALUES (%1, %2, 1, '%3', %4, %5, %6)")
               .arg(id).arg(prs).arg(beg).arg(end ? QStringLiteral("'%1'").arg(end) : QStringLiteral("NULL")).arg(usl)
               .arg(lpuOut.isNull() ? "NULL" : lpuOut.toString())
        << QStringLiteral("INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (%1, '%2', 1)").arg(id).arg(ds);
    // Day rows start on 01.02.2024 whatever the course dates are, so they can lie outside the
    // course; the form 14 test relies on their number, not on their match with the begin date.
    for (int d = 0; d < dayRows; ++d)
      Sql << QStringLiteral("INSERT INTO PERSCURSDT (PRSCS_ID, PRSCSDT_DT) VALUES (%1, '%2')")
                 .arg(id).arg(QDate(2024, 2, 1).addDays(d).toString("dd.MM.yyyy"));
  }
  // A generated year: visits of 200 patients with codes of the tables,
  // characters, services of both groups; courses of every kind.
  void Generate() {
    // The fixed seed makes the year repeatable. No expected number is written down for it: the
    // tests compare the builder with a reference that reads the same rows.
    std::mt19937 rnd(178);
    // Visits draw from all 16 codes and courses from the first 8, so the array size and the moduli
    // below must change together. Rubrics such as A53 stand next to their subcodes such as A530 to
    // exercise the roll-up.
    const char* const codes[] = {"A510", "A519", "A53", "A530", "L400", "L20", "Z000", "Z20", "J02", "J029", "J03",
                                 "J06", "J10", "J111", "J18", "B35"};
    // Births run from 01.01.1950 to 03.12.2023, which covers every age band from infants to people
    // over seventy. Ids from 1000 stay clear of the patients the tests add by hand.
    for (int prs = 1000; prs < 1200; ++prs)
      Patient(prs, QDate(1950, 1, 1).addDays(int(rnd() % 27000)).toString("dd.MM.yyyy").toLatin1().constData(),
              rnd() % 2 ? "М" : "Ж", 1 + int(rnd() % 2));
    // Dates run from 01.12.2023 to 23.01.2025, so some visits can fall on either side of 2024 and
    // the period limits are exercised too.
    for (int v = 0; v < 1500; ++v) {
      const int prs = 1000 + int(rnd() % 200);
      const QDate dt = QDate(2023, 12, 1).addDays(int(rnd() % 420));
      // About a quarter of the visits have no character, the others 1 to 4, and about a fifth use
      // service 8, outside group 3. Visit ids start at 10000 to avoid the hand-written ones.
      Visit(10000 + v, prs, dt.toString("dd.MM.yyyy").toLatin1().constData(), codes[rnd() % 16],
            rnd() % 4 ? QVariant(1 + int(rnd() % 4)) : QVariant(), rnd() % 5 ? 7 : 8);
    }
    // Courses begin between 01.10.2023 and 03.11.2024 and last up to 39 days, so some can start
    // before the period or span its first day. Roughly one in five stays open.
    for (int c = 0; c < 120; ++c) {
      const QDate beg = QDate(2023, 10, 1).addDays(int(rnd() % 400));
      const QString end = beg.addDays(int(rnd() % 40)).toString("dd.MM.yyyy");
      const int usl = 20 + int(rnd() % 3);
      // Day rows are given to service 22 alone, and about one course in ten gets LPU_ID_OUT 5, the
      // case form 14 leaves out. The temporary byte arrays behind constData() live until the call
      // returns, which is long enough for Course.
      Course(5000 + c, 1000 + int(rnd() % 200), beg.toString("dd.MM.yyyy").toLatin1().constData(),
             rnd() % 5 ? end.toLatin1().constData() : nullptr, usl, codes[rnd() % 8], usl == 22 ? int(rnd() % 4) : 0,
             rnd() % 10 ? QVariant() : QVariant(5));
    }
    // These rows need patients 1001 and 1002 from the loop above. PRSSCST_ID 1 is taken here, so a
    // test that inserts its own status under that id cannot also call Generate.
    Sql << "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, SCST_ID, PRSSCST_DT_BEG) VALUES (1, 1001, 3, '01.01.2020')"
        << "UPDATE PERSON SET PRS_DT_DEATH = '10.10.2024', DSUN_CD_PATAL_ANATOM = 'J18' WHERE PRS_CD = 1002";
    // Rows become visible to other transactions only after the commit, and the reference queries
    // are handed the data module's read transaction.
    Commit();
  }
  // Equal sizes plus a lookup of each reference key prove that both tables have the same keys. A
  // failed ASSERT leaves this helper but not the calling test, which goes on with its next
  // statement.
  static void ExpectEqual(const TStatRefTable& got, const TStatRefTable& ref) {
    ASSERT_EQ(got.size(), ref.size());
    for (const auto& [key, row] : ref) {
      const auto it = got.find(key);
      ASSERT_NE(it, got.end()) << key.toStdString();
      // Guards the loop below, which indexes both rows with the same i.
      ASSERT_EQ(it->second.size(), row.size());
      for (size_t i = 0; i < row.size(); ++i) {
        // Null and zero are different results here, an empty cell against a counted zero. The
        // numeric check alone would miss it, since a null converts to 0.0.
        EXPECT_EQ(it->second[i].isNull(), row[i].isNull()) << key.toStdString() << " " << i;
        // The tolerance is for averages such as 11 / 3, which need not match bit for bit.
        EXPECT_NEAR(it->second[i].toDouble(), row[i].toDouble(), 1e-9) << key.toStdString() << " " << i;
      }
    }
  }
};
}  // namespace

TEST_F(BrindleStat, Form12OfTheOutpatientDiagnoses) {
  Patient(1, "01.06.2009");                // 15 on 01.07.2024
  Patient(2, "01.06.2007", "Ж");           // 17
  Patient(3, "01.06.2006");                // 18
  Visit(1, 1, "01.07.2024 10:00", "A510", 1);
  Visit(2, 1, "01.07.2024 12:00", "A510", 1);  // same day, same code and character: once
  Visit(3, 2, "01.07.2024", "A519", 11);
  Visit(4, 3, "01.07.2024", "A510", 2);
  Visit(5, 3, "02.07.2024", "L20", QVariant());  // no character: not in group 1
  Visit(6, 3, "03.07.2024", "Z20", QVariant());  // a Z code without a character counts
  Visit(7, 2, "04.07.2024", "A510", 1, 8);       // a service of another group
  Commit();
  TDtMdBrindle& dm = *Make().DtMdBrindle();
  // "11,12": character 1 is not first; 11 is.
  TClientDataSet* ds = dm.OpenRepF12KVDDS(3, "11,12", QDate(2024, 1, 1), QDate(2024, 12, 31));
  ASSERT_NE(ds, nullptr) << Errors.Messages.join('\n').toStdString();
  // The order of names fixes the order of values in each expected row: SUM_REQ first, then the ten
  // columns.
  QStringList cols{"SUM_REQ"};
  for (int i = 1; i <= 10; ++i) cols << QStringLiteral("COL_%1").arg(i);
  const TStatRefTable got = BrindleStatKeyed(ds, {"GRP_ID", "DSUN_CD"}, cols);
  const QVariant n;
  // Patient 1 counts in columns 1, 3, 5 and 7, patient 2 in 1, 3 and 5, patient 3 in 1 and 9; each
  // even column repeats the odd one before it for first-time characters, here just patient 2 with
  // 11. A51 adds up its subcodes, 2 + 1 = 3. SUM_REQ is 1 on three-character rows and 0 on the
  // subcodes they already contain.
  const TStatRefTable expected{
      // SUM_REQ, COL_1 .. COL_10
      {"1/A51", {1, 3, 1, 2, 1, 2, 1, 1, n, 1, n}},
      {"1/A51.0", {0, 2, n, 1, n, 1, n, 1, n, 1, n}},
      {"1/A51.9", {0, 1, 1, 1, 1, 1, 1, n, n, n, n}},
      {"2/Z20", {1, 1, n, n, n, n, n, n, n, 1, n}},
  };
  ExpectEqual(got, expected);
  // Codes are stored as A510 but come out of the table with a dot, so the lookup needs the dotted
  // form.
  ASSERT_TRUE(ds->Locate("DSUN_CD", "A51.0"));
  EXPECT_EQ(ds->FieldValue("DS_NAME_JOIN").toString(), "Первичный сифилис");
  EXPECT_EQ(dm.RepTitle, "Форма №12 КВД за период: 01.01.2024 - 31.12.2024");

  // The operation with its settings and template; the same table as the
  // detailed reference on a generated year.
  Generate();
  // The settings carry the same group that is passed directly below, and they are committed before
  // the next Make() so that the new object finds them.
  ExecCommitted({"INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'USLGRP_CD_AMBUL', '3')",
                 "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'DSCH_CD_FIRST_SET', '1,2')"});
  TBrindleIntfObj& obj = Make();
  Prm.RepFileName.Set(Report("RepF12KVD.fr3"));
  EXPECT_TRUE(obj.RunReport049()) << Errors.Messages.join('\n').toStdString();
  ASSERT_EQ(Shown.size(), 1u);
  // Taken again from the newly made object; the earlier ds belongs to the previous one.
  ds = obj.DtMdBrindle()->OpenRepF12KVDDS(3, "1,2", QDate(2024, 1, 1), QDate(2024, 12, 31));
  ASSERT_NE(ds, nullptr);
  // SUM_REQ moves to the end of the list to match the column order of the reference rows. The
  // hand-written visits are still in the database, so they take part in this comparison too.
  ExpectEqual(BrindleStatKeyed(ds, {"GRP_ID", "DSUN_CD"}, QStringList(cols.mid(1)) << "SUM_REQ"),
              BrindleF12KvdReference(Db(), DtMdObj()->IBTrRead(), 3, "1,2", QDate(2024, 1, 1), QDate(2024, 12, 31)));
  // A bad setting: its message, no table.
  EXPECT_EQ(obj.DtMdBrindle()->OpenRepF12KVDDS(3, "1,x", QDate(2024, 1, 1), QDate(2024, 12, 31)), nullptr);
}

TEST_F(BrindleStat, Form14OfTheHospitalCourses) {
  const QDate b(2024, 1, 1), e(2024, 12, 31);
  struct TDays {
    int Selr;
    QVariant End;
    QDate Beg;
    int Days;
  };
  // For 5, an open course is clipped to the period and counts both ends, 1 to 31 December giving
  // 31; a closed one leaves out its last day, 1 to 10 January giving 9 even though it began in
  // 2023. For 2, a same-day course counts as 1, 1 to 5 March as 4 and an open course as 0. Section
  // 3 gives 0.
  const TDays days[] = {
      {5, QVariant(), QDate(2023, 12, 20), int(b.daysTo(e)) + 1},
      {5, QVariant(), QDate(2024, 12, 1), 31},
      {5, QDate(2024, 1, 10), QDate(2023, 12, 20), 9},
      {5, QDate(2024, 3, 10), QDate(2024, 3, 1), 9},
      {2, QDate(2024, 3, 1), QDate(2024, 3, 1), 1},
      {2, QDate(2024, 3, 5), QDate(2024, 3, 1), 4},
      {2, QVariant(), QDate(2024, 3, 1), 0},
      {3, QDate(2024, 3, 5), QDate(2024, 3, 1), 0},
  };
  // The calculation is static and takes all it needs as arguments, so it is checked before any
  // rows exist.
  for (const TDays& d : days)
    EXPECT_EQ(TDtMdBrindle::CalcPrsCsDayCnt(qint16(d.Selr), d.End, d.Beg, b, e), d.Days) << d.Selr << " " << d.Beg.toString().toStdString();

  Patient(1, "15.12.2009");  // turns 15 within the period
  Patient(2, "01.01.1980", "Ж", 2);
  Course(1, 1, "01.03.2024", "05.03.2024", 20, "A53");
  Course(2, 2, "01.03.2024", "05.03.2024", 20, "A530");
  Course(3, 2, "01.04.2024", nullptr, 22, "A530", 3);   // group 2: its day rows
  Course(4, 2, "01.04.2024", "02.04.2024", 20, "A530", 0, 5);  // transferred to this institution: not counted
  Commit();
  TBrindleIntfObj& obj = Make();
  TDtMdBrindle& dm = *obj.DtMdBrindle();
  TClientDataSet* ds = dm.OpenRepF14KVDDS(b, e);
  ASSERT_NE(ds, nullptr) << Errors.Messages.join('\n').toStdString();
  QStringList cols;
  for (int i = 3; i <= 10; ++i) cols << QStringLiteral("COL_%1").arg(i);
  cols << "DAY_CNT_MIDDLE" << "SUM_REQ";
  const QVariant n;
  // Rubric A53 holds three courses with 4 + 4 + 3 = 11 days, the last 3 being day rows, and an
  // average of 11 / 3. Subcode A53.0 holds the two courses of patient 2, 4 + 3 = 7 days, average
  // 3.5. Course 1 has the bare rubric code, so it appears in the A53 row alone, where it fills
  // columns 9 and 10 with 1 and 4.
  const TStatRefTable expected{
      {"01/A53", {3, 11, 2, 7, n, n, 1, 4, 11.0 / 3, 1}},
      {"01/A53.0", {2, 7, 2, 7, n, n, n, n, 3.5, 0}},
  };
  ExpectEqual(BrindleStatKeyed(ds, {"PODR_CD_JOIN", "DSUN_CD"}, cols), expected);
  EXPECT_EQ(dm.RepTitle, "Форма №14 КВД за период: 01.01.2024 - 31.12.2024");
  Prm.RepFileName.Set(Report("RepF14KVD.fr3"));
  EXPECT_TRUE(obj.RunReport048()) << Errors.Messages.join('\n').toStdString();
  // The same table as eight queries per rubric, on a generated year.
  Generate();
  ds = dm.OpenRepF14KVDDS(b, e);
  ASSERT_NE(ds, nullptr);
  ExpectEqual(BrindleStatKeyed(ds, {"PODR_CD_JOIN", "DSUN_CD"}, cols),
              BrindleF14KvdReference(Db(), DtMdObj()->IBTrRead(), 5, b, e));
  // An empty period: an empty table.
  ds = dm.OpenRepF14KVDDS(QDate(2010, 1, 1), QDate(2010, 1, 31));
  // A period without courses is not an error: the data set exists and has no rows, while null is
  // kept for failures.
  ASSERT_NE(ds, nullptr);
  EXPECT_TRUE(ds->IsEmpty());
}

TEST_F(BrindleStat, InfluenzaTables) {
  Patient(1, "01.01.2010");  // 14 in March 2024
  Patient(2, "01.06.1990", "Ж");
  Visit(1, 1, "01.03.2024 09:00", "J02", 1);
  Visit(2, 1, "01.03.2024 15:00", "J02", 1);  // the same day: once
  Visit(3, 1, "05.03.2024", "J02", 1);        // another day: twice
  Visit(4, 2, "05.03.2024", "J10", 1);
  Visit(5, 2, "06.03.2024", "J06", 4);        // a character outside the setting
  // The district has no end date, so it covers all visits of patient 1. Patient 2 gets none and
  // drops out whenever a district list is given.
  Sql << "INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG) VALUES (1, 1, 7, '01.01.2020')";
  Commit();
  TBrindleIntfObj& obj = Make();
  TDtMdBrindle& dm = *obj.DtMdBrindle();
  const QDate b(2024, 1, 1), e(2024, 12, 31);
  TClientDataSet* ds = dm.OpenZabolOrzDS(QVariant(), "1,2", b, e, "", "");
  ASSERT_NE(ds, nullptr) << Errors.Messages.join('\n').toStdString();
  // Numbers are padded to two digits to match field names such as CNT_04 and CNT_12.
  QStringList c96, c97;
  for (int i = 4; i <= 12; ++i) c96 << QStringLiteral("CNT_%1").arg(i, 2, 10, QChar('0'));
  for (int i = 4; i <= 9; ++i) c97 << QStringLiteral("CNT_%1").arg(i, 2, 10, QChar('0'));
  const TStatRefTable t96 = BrindleStatKeyed(ds, {"STR_NMB"}, c96);
  // Patient 1 has three J02 visits on two days, hence 2 in the total CNT_04 and in CNT_06. Row 03
  // is present with zeros although patient 2 has a J06 visit, because its character 4 is not in
  // the list. Row 04 holds that patient's J10 visit.
  EXPECT_EQ(t96.at("01"), (std::vector<QVariant>{2, 0, 2, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(t96.at("03"), (std::vector<QVariant>{0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(t96.at("04"), (std::vector<QVariant>{1, 1, 0, 0, 0, 0, 0, 0, 0}));
  ASSERT_TRUE(ds->Locate("STR_NMB", "04"));
  EXPECT_EQ(ds->FieldValue("STR_NAME").toString(), "Грипп");
  ds = dm.OpenZabolOrzExtDS("1,2", "", b, e, "");
  ASSERT_NE(ds, nullptr);
  EXPECT_EQ(BrindleStatKeyed(ds, {"STR_NMB"}, c97).at("01"), (std::vector<QVariant>{2, 0, 0, 2, 0, 0}));  // 14: CNT_07
  // A district list without a service list still filters.
  ds = dm.OpenZabolOrzExtDS("1,2", "-1", b, e, "9");
  ASSERT_NE(ds, nullptr);
  // Patient 1 belongs to district 7, so district 9 removes both counted days; with 7 below they
  // return. The value -1 in the service position does not narrow the result.
  EXPECT_EQ(BrindleStatKeyed(ds, {"STR_NMB"}, c97).at("01"), (std::vector<QVariant>{0, 0, 0, 0, 0, 0}));
  ds = dm.OpenZabolOrzExtDS("1,2", "-1", b, e, "7");
  ASSERT_NE(ds, nullptr);
  EXPECT_EQ(BrindleStatKeyed(ds, {"STR_NMB"}, c97).at("01"), (std::vector<QVariant>{2, 0, 0, 2, 0, 0}));
  // A missing setting: the message, no report; a bad one: its message.
  Errors.Messages.clear();
  EXPECT_EQ(dm.OpenZabolOrzDS(QVariant(), QVariant(), b, e, "", ""), nullptr);
  // The whole list is compared, which works because the messages were cleared just before and the
  // call adds this one alone.
  EXPECT_EQ(Errors.Messages, QStringList{"Не указано значение СписокКодХарактЗаболев (+) (см. Серсис->Константы...)"});
  EXPECT_EQ(dm.OpenZabolOrzExtDS("1;2", "", b, e, ""), nullptr);
  // The grouped statement equals one query per count, on a generated year.
  Generate();
  // The first round has no filters, the second combines service 7 with district 7. Generate
  // assigns no districts, so the second round rests on the visits of patient 1.
  for (const auto& [usl, uch] : {std::pair<QString, QString>{"", ""}, {"7", "7"}}) {
    ds = dm.OpenZabolOrzDS(3, "1,2", b, e, usl, uch);
    ASSERT_NE(ds, nullptr);
    // The flag passed to the reference selects which of the two tables it counts, false here and
    // true for the extended one.
    ExpectEqual(BrindleStatKeyed(ds, {"STR_NMB"}, c96),
                BrindleOrzReference(Db(), DtMdObj()->IBTrRead(), false, 3, "1, 2", b, e, usl, uch));
    ds = dm.OpenZabolOrzExtDS("1,2", usl, b, e, uch);
    ASSERT_NE(ds, nullptr);
    ExpectEqual(BrindleStatKeyed(ds, {"STR_NMB"}, c97),
                BrindleOrzReference(Db(), DtMdObj()->IBTrRead(), true, QVariant(), "1, 2", b, e, usl, uch));
  }
  // The operations with the settings and their templates.
  ExecCommitted({"INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'DSCH_CD_FIRST_SET', '1,2')"});
  TBrindleIntfObj& obj2 = Make();
  // Cleared so that the final count of 2 covers these two operations alone.
  Shown.clear();
  Prm.RepFileName.Set(Report("ZabolR1.fr3"));
  EXPECT_TRUE(obj2.RunReport096()) << Errors.Messages.join('\n').toStdString();
  Prm.RepFileName.Set(Report("ZabolR2.fr3"));
  EXPECT_TRUE(obj2.RunReport097()) << Errors.Messages.join('\n').toStdString();
  EXPECT_EQ(Shown.size(), 2u);
}

TEST_F(BrindleStat, MorbidityByDiagnosis) {
  Patient(1, "01.06.1990", "Ж");
  Patient(2, "01.06.1980", "М");
  Visit(1, 1, "01.03.2024", "A510", 1);
  Visit(2, 2, "02.03.2024", "A510", 3);  // not first
  Visit(3, 2, "03.03.2024", "B35", 3);   // seen only without a first-time character
  Visit(4, 2, "04.03.2024", "L20", QVariant());  // no character: not counted
  // Gives patient 1 a branch job without an end date, which the branch filter needs further down;
  // patient 2 has no status at all.
  Sql << "INSERT INTO JOB (JOB_ID, JOB_NAME, JOB_BRANCH) VALUES (1, 'Филиал', 1)"
      << "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, JOB_ID, PRSSCST_DT_BEG) VALUES (1, 1, 1, '01.01.2020')";
  Commit();
  ExecCommitted({"INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'DSCH_CD_FIRST_SET', '1,2')"});
  TBrindleIntfObj& obj = Make();
  TDtMdBrindle& dm = *obj.DtMdBrindle();
  // The same list goes into all three calls. It names conditions that may apply, and the flags in
  // Prm decide which of them take effect.
  const std::vector<quint8> kinds{9, 5, 25, 30, 11, 46, 58};
  Prm.PrsSex.Set("Ж");  // its flag off: ignored
  TClientDataSet* ds = dm.OpenZabolDS(5, Prm, kinds);
  ASSERT_NE(ds, nullptr) << Errors.Messages.join('\n').toStdString();
  const TStatRefTable t = BrindleStatKeyed(ds, {"DSUN_CD"}, {"QTTY_ALL", "QTTY_FIRST"});
  const QVariant n;
  // A51.0 counts both patients, with patient 1 alone as first-time. B35 has a visit but no
  // first-time one, so its second value is null and not 0.
  ExpectEqual(t, TStatRefTable{{"A51.0", {2, 1}}, {"B35", {1, n}}});
  ASSERT_TRUE(ds->Locate("DSUN_CD", "A51.0"));
  EXPECT_EQ(ds->FieldValue("DS_NAME_JOIN").toString(), "Первичный сифилис");
  // Filters that are off are still listed, as not set, while the characters come from the stored
  // setting.
  EXPECT_EQ(dm.RepPrmDescr, "DS: Не задано; КодХарактераЗабол (+): 1,2; Возраст: Не задано; Пол: Не задано; Врач: Не "
                            "задано; Услуга: Не задано");
  // Kind 58: only visits of patients with a valid branch status; sex and range.
  Prm.IsOnlyBranch = true;
  ds = dm.OpenZabolDS(5, Prm, kinds);
  ASSERT_NE(ds, nullptr);
  ExpectEqual(BrindleStatKeyed(ds, {"DSUN_CD"}, {"QTTY_ALL", "QTTY_FIRST"}), TStatRefTable{{"A51.0", {1, 1}}});
  // Prm keeps its values between calls. Left on, the branch filter together with the male sex
  // would select nobody, since the branch patient is female.
  Prm.IsOnlyBranch = false;
  Prm.IsPrmPrsSexChecked = true;
  Prm.PrsSex.Set("М");
  Prm.IsPrmDSBegDSEndChecked = true;
  // The range is entered in the stored form without dots and described with them. It keeps A510
  // and shuts out B35, and with the sex filter leaves one visit of patient 2, whose character 3 is
  // not first-time.
  Prm.DSUnCdBeg.Set("A000");
  Prm.DSUnCdEnd.Set("A999");
  ds = dm.OpenZabolDS(5, Prm, kinds);
  ASSERT_NE(ds, nullptr);
  ExpectEqual(BrindleStatKeyed(ds, {"DSUN_CD"}, {"QTTY_ALL", "QTTY_FIRST"}), TStatRefTable{{"A51.0", {1, n}}});
  EXPECT_EQ(dm.RepPrmDescr, "DS: A00.0 - A99.9; КодХарактераЗабол (+): 1,2; Возраст: Не задано; Пол: М; Врач: Не "
                            "задано; Услуга: Не задано");
  // The operation runs with the sex and range filters still set from above.
  Prm.RepFileName.Set(Report("ZabolR3.fr3"));
  EXPECT_TRUE(obj.RunReport079()) << Errors.Messages.join('\n').toStdString();
  ASSERT_EQ(Shown.size(), 1u);
}
