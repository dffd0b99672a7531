// The older report forms: the patients by case (slot 137) and by
// first-detected diagnosis (138), the services by referral and age with the
// connection's scratch rows (144), the services by payment kind (99), the
// visit goals (133), the visits per case (134) and by territory (135).
#include "BrindleReportTest.h"
#include "PlugInPrm.h"
#include "UnGlbVar.h"
#include "VisCntSluchR1.h"

namespace {
// Common base for the tests: three services (1 = A01, 2 = K01, 3 = S01), three patients, one staff
// set and the period of March 2024. Each test adds its own visits, cases and courses, so a change
// to a name, a town or a birth date here alters the rows expected further down.
class RepForms : public BrindleReportTest {
protected:
  void SetUp() override {
    // The override replaces the base SetUp, so it has to be called by hand, before the inserts and
    // parameters below are laid over it.
    BrindleReportTest::SetUp();
    // The GLBVAR row decides which diseases count as first-detected: with '1, 2' a diagnosis with
    // DSCH_CD 1 or 2 is listed and one with 3 is not. Only service 1 belongs to a service group,
    // which keeps the S01 visits out of the shares of the goal report.
    QStringList sql = {
        "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'DSCH_CD_FIRST_SET', '1, 2')",
        "INSERT INTO SIZEQTTY (SIZE_ID, SIZE_NAME_SH) VALUES (1, 'посещ')",
        "INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME) VALUES (1, 'Поликлиника')",
        "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, USL_CD_JOIN, USL_NAME_JOIN, SELR_CD, SIZE_ID_MAIN, USLGRP_CD) VALUES "
        "(1, 'A01', 'Прием', 'A01', 'Прием', 1, 1, 1)",
        "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, USL_CD_JOIN, USL_NAME_JOIN, SELR_CD, SIZE_ID_MAIN) VALUES (2, 'K01', "
        "'Курс', 'K01', 'Курс', 2, 1)",
        "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, USL_CD_JOIN, USL_NAME_JOIN, SELR_CD, SIZE_ID_MAIN) VALUES (3, 'S01', "
        "'Случай', 'S01', 'Случай', 3, 1)",
        "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (1, 'ОМС')",
        "INSERT INTO MEDPERSSET (MDPRSSET_ID, MDPRSSET_DESCR) VALUES (1, 'Терапевт Иванова')",
        "INSERT INTO NASTPADDR (ADDR_ID, NASTP_TOWN) VALUES (100, 'Тюмень')",
        "INSERT INTO NASTPADDR (ADDR_ID, NASTP_TOWN) VALUES (101, 'Ишим')",
    };
    // Patient 3 turns 18 inside the period: 17 on 01.03.2024, 18 on 05.03.2024. An age taken at
    // the start of the period would put the visit among the children. Patients 1 and 3 share town
    // 100, patient 2 lives in 101, so the territory report has two towns to separate.
    sql << Person(1, "01.03.1980", "Иванов", "М", "ADDR_ID_REG=100") << Person(2, "01.01.1950", "Петрова", "Ж", "ADDR_ID_REG=101")
        << Person(3, "05.03.2006", "Сидоров", "М", "ADDR_ID_REG=100");
    // Firebird shows other transactions committed rows only, so the data are committed before any
    // report reads them.
    ExecCommitted(sql);
    // No test of this class changes the period, and the page titles checked below spell it out.
    Prm.DtBeg = DateToPrm(QDate(2024, 3, 1));
    Prm.DtEnd = DateToPrm(QDate(2024, 3, 31));
    Make();
  }
  // A visit with one service (and case, closing flag, referral, form, registry item).
  static QStringList Vis(int id, int prs, const char* dt, int usl, const char* qty = "1", const char* prssl = "NULL",
                         const char* closed = "NULL", const char* more = "") {
    // The id serves as both VISMD_CD and VISUSL_ID, so each visit has exactly one service and ids
    // must not repeat within a test. The number and flag arguments go into the SQL as bare text,
    // which is why "NULL" works as a default. The last argument is a single COLUMN=value pair:
    // "PRSDIR_ID=60" adds ", PRSDIR_ID" to the column list and ", 60" to the values; an empty one
    // adds nothing.
    return {QStringLiteral("INSERT INTO VISITMED (VISMD_CD, LPU_ID, PRS_CD, VIS_DT, MDPRSSET_ID) VALUES (%1, 5, %2, '%3', 1)")
                .arg(id)
                .arg(prs)
                .arg(QLatin1String(dt)),
            QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_CNT, VISUSL_QTY, PRSSL_ID, "
                           "PRSSL_CLOSED%6) VALUES (%1, %1, %2, 1, 1, %3, %4, %5%7)")
                .arg(id)
                .arg(usl)
                .arg(QLatin1String(qty), QLatin1String(prssl), QLatin1String(closed),
                     QLatin1String(*more ? QByteArray(", ") + QByteArray(more).split('=')[0] : QByteArray()),
                     QLatin1String(*more ? QByteArray(", ") + QByteArray(more).split('=')[1] : QByteArray()))};
  }
  // The id is that of the visit service made by Vis and also becomes the key of the diagnosis, so
  // a service can get one diagnosis this way. Type 1 is the main diagnosis, 2 a concomitant one.
  static QString Ds(int id, int prs, const char* ds, int tp = 1, const char* dsch = "NULL") {
    return QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD, DSTP_CD, DSCH_CD) VALUES (%1, %1, %2, "
                          "'%3', %4, %5)")
        .arg(id)
        .arg(prs)
        .arg(QLatin1String(ds))
        .arg(tp)
        .arg(QLatin1String(dsch));
  }
  // Counts what this test's own connection sees in TMP02; rows put there by another connection are
  // not included, as the referral test checks.
  int Tmp02Rows() const { return ValueCommitted("SELECT COUNT(*) FROM TMP02").toInt(); }
};
}  // namespace

// A case belongs to the list when it overlaps the period: case 30 lies within it, case 33 has no
// end date and so still runs, case 35 ended on 02.01.2023 and drops out.
TEST_F(RepForms, PatientsByCase) {
  QStringList sql = {
      "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, USL_CD, TPP_CD, PRSSL_DT_BEG, PRSSL_DT_END, DSUN_CD) VALUES (30, 1, 3, 1, "
      "'05.03.2024', '20.03.2024', 'J069')",
      "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, USL_CD, TPP_CD, PRSSL_DT_BEG, DSUN_CD) VALUES (33, 2, 1, 1, '01.01.2020', "
      "'I10')",
      "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, USL_CD, TPP_CD, PRSSL_DT_BEG, PRSSL_DT_END) VALUES (35, 3, 3, 1, "
      "'01.01.2023', '02.01.2023')",
  };
  // Case 30: a closed visit with its main diagnosis, one with only a
  // concomitant one; case 33 open since 2020; case 35 ended before.
  sql << Vis(31, 1, "10.03.2024", 3, "1", "30", "1") << Ds(31, 1, "J069") << Vis(32, 1, "12.03.2024", 3, "1", "30", "0")
      << Ds(32, 1, "J060", 2) << Vis(34, 2, "01.01.2020", 1, "1", "33", "0") << Ds(34, 2, "I10")
      << Vis(36, 3, "01.01.2023", 3, "1", "35", "1") << Ds(36, 3, "J069");
  ExecCommitted(sql);
  Prm.IsShowPrmDlg = true;
  // The second pass must give the same text as the first. PRS_NMB shows this best: numbering
  // carried over from the first run would give 3 and 4 instead of 1 and 2.
  for (int run = 0; run < 2; ++run) {
    const TRepRecordedLink* link = Run(137, "LstPersonR12.fr3");
    // The number runs on across the services instead of restarting under S01. J060 of visit 32 is
    // concomitant and appears nowhere, and the stored J069 comes out with its dot, J06.9.
    EXPECT_EQ(Rows(link, {"USL_CD_JOIN", "PRS_NMB", "C_PERS_DESCR", "PRSSL_ID", "DSUN_CD", "DSUN_CD_MAIN", "C_PRSSL_CLOSED"}),
              "A01|1|2, Петрова Имя Отчество, Ж, 01.01.1950|33|I10|I10|\n"
              "S01|2|1, Иванов Имя Отчество, М, 01.03.1980|30|J06.9|J06.9|Да");
    // Stops the test here when nothing was shown, because back() on an empty container is
    // undefined.
    ASSERT_FALSE(Shown.empty());
    EXPECT_EQ(Shown.back().Pages.size(), 2u);
    EXPECT_TRUE(PageText().contains("Список пациентов c законченным случем лечения за период: 01.03.2024 - 31.03.2024"));
  }
  // Without the show flag nothing is shown; the data are still built.
  Prm.IsShowPrmDlg = false;
  // The loop has already shown reports, so the check below also depends on Run dropping what they
  // left in Shown.
  Run(137, "LstPersonR12.fr3");
  EXPECT_TRUE(Shown.empty());
}

TEST_F(RepForms, PatientsByFirstDetectedDiagnosis) {
  QStringList sql;
  // One visit per reason to be in or out for the range C00 to C99 set below: 40 and 41 qualify, 42
  // fails on DSCH_CD 3, and 43 is first-detected but its D10 lies above C99. C34 has the later
  // date yet comes first, which shows that the code is sorted before the date.
  sql << Vis(40, 1, "05.03.2024", 1) << Ds(40, 1, "C50", 1, "1") << Vis(41, 1, "08.03.2024 12:00", 1)
      << Ds(41, 1, "C34", 1, "2") << Vis(42, 1, "09.03.2024", 1) << Ds(42, 1, "C50", 1, "3")
      << Vis(43, 2, "10.03.2024", 1) << Ds(43, 2, "D10", 1, "1");
  ExecCommitted(sql);
  Prm.IsShowPrmDlg = true;
  Prm.DSUnCdBeg.Set("C00");
  Prm.DSUnCdEnd.Set("C99");
  // Two visits in range: by code, then date; the third character is not first-detected.
  EXPECT_EQ(Rows(Run(138, "LstPersonR14.fr3"), {"REC_NMB", "C_PRS_NAME", "DSUN_CD_MAIN", "VIS_DT", "MDPRSSET_DESCR"}),
            "1|Иванов Имя Отчество|C34|2024-03-08T12:00:00.000|Терапевт Иванова\n"
            "2|Иванов Имя Отчество|C50|2024-03-05T00:00:00.000|Терапевт Иванова");
  EXPECT_TRUE(PageText().contains("Параметры: DS >=: C00 DS <=: C99")) << PageText().toStdString();
  // A range typed with a quote is text; a reversed range lists nobody.
  Prm.DSUnCdBeg.Set("C40' OR '1'='1");
  // Compared as text, this bound sorts after C34 and before C50, so of the two rows only C50
  // remains; the upper bound is still C99.
  EXPECT_EQ(Rows(Run(138, "LstPersonR14.fr3"), {"DSUN_CD_MAIN"}), "C50");
  // No code is both at least C99 and at most C00. The run still succeeds and gives an empty row
  // set, not an error.
  Prm.DSUnCdBeg.Set("C99");
  Prm.DSUnCdEnd.Set("C00");
  EXPECT_EQ(Rows(Run(138, "LstPersonR14.fr3"), {"DSUN_CD_MAIN"}), "");
  // A bad disease-character setting: its message, false, no report.
  gGlbVar->DschCdFirstSet = QStringLiteral("1; x");
  // Emptied first so that the final check speaks of this run alone.
  Shown.clear();
  // The last argument is the result expected from the run, here a refusal.
  Run(138, "LstPersonR14.fr3", false);
  EXPECT_EQ(Errors.Messages.size(), 1);
  EXPECT_TRUE(Shown.empty());
}

TEST_F(RepForms, ServicesByReferralAndAge) {
  // The referral of the S01 case is stored on the case itself (PRSDIR_CD 60); its visits 55 and 56
  // carry none. The expected row still names institution 6, so the report has to look at the case
  // as well as at the visit service.
  QStringList sql = {
      "INSERT INTO PERSDIR (PRSDIR_CD, PRS_CD, LPU_ID) VALUES (60, 1, 6)",
      "INSERT INTO CATEGAGE (CTGAGE_CD, CTGAGE_MORE_EQ, CTGAGE_LESS_EQ, CTGAGE_NAME) VALUES (1, 0, 17, 'Дети')",
      "INSERT INTO CATEGAGE (CTGAGE_CD, CTGAGE_MORE_EQ, CTGAGE_LESS_EQ, CTGAGE_NAME) VALUES (2, 18, 59, 'Взрослые')",
      "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, USL_CD, TPP_CD, PRSSL_DT_BEG, PRSSL_DT_END, PRSDIR_CD) VALUES (51, 1, 3, "
      "1, '05.03.2024', '10.03.2024', 60)",
      "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, USL_ID, TPP_CD, PRSCS_DT_BEG, PRSCS_DT_END) VALUES (52, 1, 2, 1, "
      "'01.03.2024', '15.03.2024')",
  };
  // Patient 1 (44) by referral with quantity 2; patient 3 exactly 18 on
  // the visit day; patient 2 (74) in no category; the case's two visits.
  sql << Vis(50, 1, "05.03.2024", 1, "2", "NULL", "NULL", "PRSDIR_ID=60") << Vis(53, 3, "05.03.2024", 1)
      << Vis(54, 2, "06.03.2024", 1) << Vis(55, 1, "06.03.2024", 3, "1", "51", "0")
      << Vis(56, 1, "07.03.2024", 3, "1", "51", "1");
  ExecCommitted(sql);
  // Another connection of the same login has scratch rows of its own.
  std::unique_ptr<TIBDatabase> other = OpenConnection();
  // This row copies the login, patient, service and unit of the report's own data, so USER_NAME
  // could not tell them apart. Its quantity of 100 would stand out in the A01 counts of 1 and 2 if
  // it were mixed in.
  ExecCommittedOn(other.get(), {"INSERT INTO TMP02 (USER_NAME, PRS_CD, USL_CD, VISUSL_QTY, SIZE_NAME_SH, PRSCS_CD) VALUES "
                                "('SYSDBA', 1, 1, 100, 'посещ', 1)"});
  Prm.IsShowPrmDlg = true;
  // USL_CNT adds up quantities for visits, so visit 50 gives 2, while the S01 case counts as 1
  // service with 2 visits. The course has no visits and leaves VISMD_CNT empty. Patient 2, aged
  // 74, is above the last category's limit of 59 and keeps a row with an empty category instead of
  // being lost.
  const TRepRecordedLink* link = Run(144, "ObslR2.fr3");
  EXPECT_EQ(Rows(link, {"SIZE_NAME_SH", "LPU_NAME", "CTGAGE_NAME", "USL_CD_JOIN", "USL_CNT", "PRS_CNT", "VISMD_CNT"}),
            "посещ|||A01|1|1|1\n"
            "посещ||Взрослые|A01|1|1|1\n"
            "посещ||Взрослые|K01|1|1|\n"
            "посещ|Больница 6|Взрослые|A01|2|1|1\n"
            "посещ|Больница 6|Взрослые|S01|1|1|2");
  // The text stops before the last digit of the seconds, so any preparation time under ten seconds
  // passes.
  EXPECT_TRUE(PageText().contains("Время подготовки: 00:00:0")) << PageText().toStdString();
  EXPECT_TRUE(PageText().contains("Услуга по направлению и возрасту за период: 01.03.2024 - 31.03.2024"));
  // A finished run clears its own scratch rows, while the single row of the other connection must
  // survive that clearing.
  EXPECT_EQ(Tmp02Rows(), 0);
  EXPECT_EQ(ValueCommittedOn(other.get(), "SELECT COUNT(*) FROM TMP02").toInt(), 1);
  // A failing insert (the courses') leaves no rows and gives its message once.
  ExecCommitted({"CREATE EXCEPTION E_TMP02_TEST 'Проверка'",
                 "CREATE TRIGGER TMP02_TEST FOR TMP02 ACTIVE BEFORE INSERT POSITION 1 AS BEGIN IF (NEW.PRSCS_CD IS NULL) "
                 "THEN EXCEPTION E_TMP02_TEST; END"});
  Make();
  // After the failed run the two counts must be the same as after the good one: none here, one on
  // the other connection.
  Run(144, "ObslR2.fr3", false);
  EXPECT_EQ(Errors.Messages.size(), 1);
  EXPECT_EQ(Tmp02Rows(), 0);
  EXPECT_EQ(ValueCommittedOn(other.get(), "SELECT COUNT(*) FROM TMP02").toInt(), 1);
}

TEST_F(RepForms, ServicesByPaymentKind) {
  // Members 11 and 12 share speciality 27 and member 13 has 76. A plain join to the members would
  // turn the A01 quantity of 1 + 2 = 3 into 9; the expected rows keep 3, once without specialities
  // and once each for 27 and 76. The course's quantity of 5 comes from its day count.
  QStringList sql = {
      "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME) VALUES (1, 27, 'Терапия')",
      "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME) VALUES (2, 76, 'Хирургия')",
      "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (11, 100, 1)",
      "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (12, 101, 1)",
      "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (13, 102, 2)",
      "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID) VALUES (1, 11)",
      "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID) VALUES (1, 12)",
      "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID) VALUES (1, 13)",
      "INSERT INTO ISHODZAB (ISHDZAB_ID, ISHDZAB_NAME) VALUES (1, 'Выздоровление')",
      "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, USL_ID, TPP_CD, PRSCS_DT_BEG, PRSCS_DT_END, PRSCS_DAY_CNT, ISHDZAB_ID, "
      "MDPRSSET_ID) VALUES (62, 1, 2, 1, '01.03.2024', '05.03.2024', 5, 1, 1)",
  };
  // The staff set of three members of two specialities; one visit service
  // registered and of emergency help, one not.
  sql << Vis(60, 1, "05.03.2024", 1, "1", "NULL", "NULL", "OSSIDHDITM_ID=5") << Vis(61, 2, "06.03.2024", 1, "2")
      << "UPDATE VISITMED SET MDHLPFRM_ID = 1 WHERE VISMD_CD = 60";
  ExecCommitted(sql);
  // Sets all three switches on every call, so no run inherits one from the run before.
  const auto run = [&](bool spc, bool emergency, bool registered) {
    Prm.IsShowMedSpc = spc;
    Prm.IsShowEmergency = emergency;
    Prm.IsShowDataActualOnly = registered;
    return Rows(Run(99, "UslLstR1.fr3"), {"USL_CD_JOIN", "TPP_CD", "C_TPP_NAME", "C_SIZE_NAME_SH", "MDSPC_CD_V021",
                                          "C_TPHLP_KIND", "C_ISHDZAB_NAME", "SM_VISUSL_QTY", "CNT_PRS_CD", "CNT_VISMD_CD",
                                          "CNT_PRSCS_CD"});
  };
  // Each visit service and course counted once without the specialities.
  EXPECT_EQ(run(false, false, false),
            "A01|1|ОМС|посещ||||3|2|2|\n"
            "K01|1|ОМС|посещ|||Выздоровление|5|1||1");
  // Once per distinct speciality of the set.
  EXPECT_EQ(run(true, false, false),
            "A01|1|ОМС|посещ|27|||3|2|2|\n"
            "A01|1|ОМС|посещ|76|||3|2|2|\n"
            "K01|1|ОМС|посещ|27||Выздоровление|5|1||1\n"
            "K01|1|ОМС|посещ|76||Выздоровление|5|1||1");
  // The kind of help splits the A01 total of 3: visit 60 with MDHLPFRM_ID 1 gives the emergency
  // row with 1, visit 61 with no form counts as planned with 2. The course has no form either and
  // is planned too.
  EXPECT_EQ(run(false, true, false),
            "A01|1|ОМС|посещ||План||2|1|1|\n"
            "A01|1|ОМС|посещ||Экстр||1|1|1|\n"
            "K01|1|ОМС|посещ||План|Выздоровление|5|1||1");
  // Only visit 60 has a registry item, so visit 61 and the course both disappear.
  EXPECT_EQ(run(false, false, true), "A01|1|ОМС|посещ||||1|1|1|");
}

TEST_F(RepForms, VisitGoalsVisitsPerCaseAndTerritories) {
  // One data set feeds three reports, so rows meant for one must not disturb another: visit 71 and
  // visits 301 to 310 have no goal and stay out of the 12 visits that the goal shares are taken
  // from.
  QStringList sql = {
      "INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025, VISGL_NAME) VALUES (1, '1.0', 'Заболевание')",
      "INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025, VISGL_NAME) VALUES (2, '2.6', 'Профилактика')",
      // Four cases of S01 with ten visits, patient 1 insured by 8.
      "INSERT INTO INSCOMP (INSC_CD, INSC_NAME) VALUES (8, 'Страховая')",
      "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_DT_BEG) VALUES (1, 1, 1, 8, '01.01.2020')",
      // Territories: patient 2 of another town with a course and a visit of
      // an unknown payment kind.
      "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, USL_ID, TPP_CD, PRSCS_DT_BEG, PRSCS_DT_END, PRSCS_DAY_CNT) VALUES (70, 2, 1, "
      "1, '01.03.2024', '05.03.2024', 5)",
      "INSERT INTO VISITMED (VISMD_CD, LPU_ID, PRS_CD, VIS_DT) VALUES (71, 6, 2, '06.03.2024')",
      "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_QTY) VALUES (71, 71, 1, 9, 1)",
  };
  // Visits 101 to 103 get goal 1 and 104 to 112 goal 2. All fall on one day, so the territory
  // report shows 12 visits but a single visit date.
  for (int i = 1; i <= 12; ++i)
    sql << QStringLiteral("INSERT INTO VISITMED (VISMD_CD, LPU_ID, PRS_CD, VIS_DT, VISGL_CD) VALUES (%1, 5, 1, '10.03.2024', "
                          "%2)")
               .arg(100 + i)
               .arg(i <= 3 ? 1 : 2)
        << QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_CNT, VISUSL_QTY) VALUES (%1, %1, "
                          "1, 1, 1, 1)")
               .arg(100 + i);
  for (int i = 1; i <= 4; ++i)
    sql << QStringLiteral("INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, USL_CD, TPP_CD, PRSSL_DT_BEG, PRSSL_DT_END) VALUES (%1, "
                          "1, 3, 1, '01.03.2024', '20.03.2024')")
               .arg(200 + i);
  // The remainder spreads the ten visits over cases 201 to 204: i = 1 goes to 202, i = 4 to 201, i
  // = 10 to 203. The cases get 2, 3, 3 and 2 visits, so none is without a visit.
  for (int i = 1; i <= 10; ++i)
    sql << QStringLiteral("INSERT INTO VISITMED (VISMD_CD, LPU_ID, PRS_CD, VIS_DT) VALUES (%1, 6, 1, '05.03.2024')").arg(300 + i)
        << QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_QTY, PRSSL_ID) VALUES (%1, %1, 3, "
                          "1, 1, %2)")
               .arg(300 + i)
               .arg(201 + i % 4);
  ExecCommitted(sql);
  // A goal of 3 of the group's 12 visits: 25.00%.
  EXPECT_EQ(Rows(Run(133, "VisGoalR1.fr3"), {"USLGRP_CD", "VISGL_CD_V025", "CNT", "C_PERCENT_CNT"}), "1|1.0|3|25\n1|2.6|9|75");
  EXPECT_TRUE(PageText().contains("25.00%")) << PageText().toStdString();
  EXPECT_TRUE(PageText().contains("Количество случаев по цели посещения за период: 01.03.2024 - 31.03.2024"));
  // 4 cases and 10 visits: 2.50, in the row, the group footer and the total.
  EXPECT_EQ(Rows(Run(134, "VisCntSluchR1.fr3"), {"USL_CD_JOIN", "INSC_NAME", "PRS_CNT", "PRSSL_CNT", "VISMD_CNT",
                                                  "C_VISMD_PRSSL", "C_GRP_RATIO", "C_TOTAL_RATIO"}),
            "S01|Страховая|1|4|10|2.5|2.50|2.50");
  // An exact count, so a ratio missing from one of the three places fails, and so does an extra
  // one.
  EXPECT_EQ(PageText().count("2.50"), 3) << PageText().toStdString();
  // Without cases there is no ratio: a divisor of zero gives empty text instead of a division.
  // Otherwise the result is cut to two decimals, 10 / 3 becoming 3.33.
  EXPECT_EQ(TfrmVisCntSluchR1::RatioText(10, 0), "");
  EXPECT_EQ(TfrmVisCntSluchR1::RatioText(10, 3), "3.33");
  // Towns group the three sources; an unknown payment kind.
  EXPECT_EQ(Rows(Run(135, "VisCntTerrR1.fr3"), {"USL_CD_JOIN", "NASTP_TOWN", "TPP_CD", "C_TPP_NAME", "C_RGNTP_NAME",
                                                 "CNT_PRS_CD", "CNT_VIS_DT", "CNT_VISMD_CD", "CNT_PRSCS_CD", "CNT_PRSSL_ID",
                                                 "SM_VISUSL_QTY"}),
            "A01|Ишим|1|ОМС|Значение неопределено|1|5||1||\n"
            "A01|Ишим|9|Значение неопределено|Значение неопределено|1|1|1|||1\n"
            "A01|Тюмень|1|ОМС|Значение неопределено|1|1|12|||12\n"
            "S01|Тюмень|1|ОМС|Значение неопределено|1|1|10||4|10");
  EXPECT_TRUE(PageText().contains("Город: Ишим")) << PageText().toStdString();
}
