/*
 * Checks the searches and single-value look-ups of TAppProcObj: patients by name, doctors through
 * department links, examination templates, and values such as a rate by age or a department by
 * code. Each test commits its own rows, calls the object and compares texts, item values or output
 * arguments. The patient search also depends on the global gPrivVar, whose work date decides which
 * surname counts, so the fixture sets that date and puts the old one back. Output arguments are
 * often filled with a wrong value first, to show that the call overwrites them.
 */
#include "AppDef.h"
#include "AppProcTestBase.h"

namespace {

// Serves both as the work date and as the date passed to the list fillers. A link ending on
// 01.06.2024 still counts, one ending on 31.05.2024 does not.
const QDate kLookupDt(2024, 6, 1);

// Fixes the work date so that the results do not depend on the day the tests run.
class AppProcLookupTest : public AppProcTest {
protected:
  void SetUp() override {
    AppProcTest::SetUp();
    // gPrivVar is global and outlives the test, so its date is remembered here for TearDown.
    FOldWork = gPrivVar->DtWork;
    gPrivVar->DtWork = kLookupDt;
  }
  void TearDown() override {
    // Needs a non-null gPrivVar; a test that clears the pointer has to restore it before it ends.
    gPrivVar->DtWork = FOldWork;
    AppProcTest::TearDown();
  }
  QDate FOldWork;
};

// 30 patients "Иванов<n>", one marked deleted, one renamed before the work
// date, one renamed after it, one with two cards.
QStringList Patients() {
  QStringList sql;
  // The first arg fills both %1 places, giving patient and name record the same id; the second
  // writes the number in two digits. Padding makes surname order equal id order: "Иванов02" sorts
  // before "Иванов10", which "Иванов2" would not.
  for (int i = 1; i <= 30; ++i)
    sql << QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (%1, '01.02.1990')").arg(i)
        << QStringLiteral("INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_DT_UPDATE, PRS_SURNAME, PRS_NAME, "
                          "PRS_PATRONYMIC, PRS_SEX) VALUES (%1, %1, '01.01.2000', 'Иванов%2', 'Иван', 'Иванович', 'М')")
               .arg(i)
               .arg(i, 2, 10, QLatin1Char('0'));
  // Patient 41 has three name records: Петрова from 2000, Сидорова from 2020 and Кузнецова from
  // 2025. On 01.06.2024 the latest one already begun is Сидорова. The cards belong to the same
  // patient: one in a department with a prefix, with a suffix and archived, the other with a bare
  // number.
  sql << "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, REC_STATUS) VALUES (40, '01.02.1990', 'D')"
      << "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_DT_UPDATE, PRS_SURNAME, PRS_NAME, PRS_SEX) "
         "VALUES (40, 40, '01.01.2000', 'Удалённая', 'Анна', 'Ж')"
      << "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (41, '03.03.1985')"
      << "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_DT_UPDATE, PRS_SURNAME, PRS_NAME, PRS_SEX) "
         "VALUES (41, 41, '01.01.2000', 'Петрова', 'Мария', 'Ж')"
      << "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_DT_UPDATE, PRS_SURNAME, PRS_NAME, PRS_SEX) "
         "VALUES (42, 41, '01.01.2020', 'Сидорова', 'Мария', 'Ж')"
      << "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_DT_UPDATE, PRS_SURNAME, PRS_NAME, PRS_SEX) "
         "VALUES (43, 41, '01.01.2025', 'Кузнецова', 'Мария', 'Ж')"
      << "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_CRD_PREF) VALUES (1, 1, '01', 'П')"
      << "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN) VALUES (2, 1, '02')"
      << "INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB, PRSCRD_SUFF_CD, PRSCRD_IN_ARCHIVE) VALUES (41, 1, 15, 2, 1)"
      << "INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB) VALUES (41, 2, 7)";
  return sql;
}

}  // namespace

// Follows one search through its rules: no input, a name prefix, the name in force, the birth date
// alone, and the card text.
TEST_F(AppProcLookupTest, FindPrsLstSearchesTheNameInForceOnTheWorkDate) {
  ExecCommitted(Patients());
  TOwnedList list;
  const QVariant n = VarNull();
  // No input: no search.
  ASSERT_TRUE(Obj->FindPrsLst(true, n, n, n, n, n, false, list));
  // An empty search succeeds with just the leading item instead of listing all patients.
  EXPECT_EQ(Texts(list), QStringList({""}));
  // A prefix in lower case matches the upper-case column; 25 rows at most.
  ASSERT_TRUE(Obj->FindPrsLst(false, "ива", n, n, n, n, false, list));
  // All 30 Иванов patients match the prefix, and the list is cut at 25. The later checks index
  // into it, hence the assertion.
  ASSERT_EQ(list.Count(), 25);
  EXPECT_EQ(list.Strings(0), "1, Иванов01 Иван Иванович, М, 01.02.1990");
  // Index 24 holding patient 25 shows that the rows are ordered before the cut, so the first 25
  // are kept and not some arbitrary ones.
  EXPECT_EQ(ValueText(list, 24), "25");
  // The name in force on the work date only; the old and later names are not found.
  ASSERT_TRUE(Obj->FindPrsLst(false, "СИД", n, n, "ж", n, false, list));
  // The blank before the comma is expected: the patient has no patronymic, and the separator after
  // the first name stays. The sex typed as "ж" matches the stored "Ж".
  EXPECT_EQ(Texts(list), QStringList({"41, Сидорова Мария , Ж, 03.03.1985"}));
  // Петрова was replaced in 2020, Кузнецова begins in 2025, and Удалённая is the patient with
  // status D; all three give an empty list.
  for (const char* other : {"Петр", "Кузн", "Удал"}) {
    ASSERT_TRUE(Obj->FindPrsLst(false, other, n, n, n, n, false, list));
    EXPECT_EQ(list.Count(), 0) << other;
  }
  // By birth date alone: one item per name record.
  ASSERT_TRUE(Obj->FindPrsLst(false, n, n, n, n, QDate(1985, 3, 3), false, list));
  // Patient 41 comes three times, once for each of the name records, since without a name the work
  // date does not narrow the search.
  EXPECT_EQ(list.Count(), 3);
  // With cards, the leading item included.
  ASSERT_TRUE(Obj->FindPrsLst(true, "Сидорова", "мар", n, n, n, true, list));
  // The card label is added even to the leading item, where nothing follows it. Prefix П, number
  // 15 and suffix 2 join to "П.15.2", while the second card, without prefix and suffix, is plain
  // "7".
  EXPECT_EQ(Texts(list), QStringList({"; Карточка: ",
                                      "41, Сидорова Мария , Ж, 03.03.1985; Карточка: №: П.15.2 (архив); №: 7"}));
  // A quote in the typed text is only a letter.
  ASSERT_TRUE(Obj->FindPrsLst(false, "О'Х", n, n, n, n, false, list));
  EXPECT_EQ(list.Count(), 0);
  EXPECT_TRUE(Msgs.Texts().isEmpty()) << Msgs.Texts().join("\n").toStdString();
}

// Without gPrivVar there is no work date to search by, so the call must fail with a message rather
// than read through the null pointer.
TEST_F(AppProcLookupTest, FindPrsLstWithoutPersonalSettingsSaysSo) {
  ExecCommitted(Patients());
  TPrivVar* const kept = gPrivVar;
  gPrivVar = nullptr;
  TOwnedList list;
  const QVariant n = VarNull();
  // The result is stored and not checked at once, so that no check runs while the global pointer
  // is null.
  const bool found = Obj->FindPrsLst(false, "ива", n, n, n, n, false, list);
  // Must come before the test ends, because TearDown writes through gPrivVar.
  gPrivVar = kept;
  EXPECT_FALSE(found);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_TRUE(Msgs.Last().contains("не загружены личные настройки пользователя")) << Msgs.Last().toStdString();
}

// A doctor reaches these lists by way of a doctor-specialty pair and that pair's department link,
// which must be valid on the date. One list gives a doctor once, the other gives a line per link.
TEST_F(AppProcLookupTest, DoctorListsGoThroughValidDepartmentLinks) {
  ExecCommitted({
      "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDEDCTNTP_ID) VALUES (1, 27, 'Терапия', 1)",
      "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDEDCTNTP_ID) VALUES (2, 28, 'Хирургия', 2)",
      "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (1, 'd1', 'Аров', 'А', 'А')",
      "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (2, 'd2', 'Бутов', 'Б', 'Б')",
      "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (3, 'd3', 'Ветров', 'В', 'В')",
      "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (11, 1, 1)",
      "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (12, 2, 2)",
      "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (13, 3, 1)",
      // Doctor 1 in two departments, doctor 2 in one, doctor 3 ended before the date.
      "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (11, 5, '01.01.2020')",
      "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG, DOCTPODR_DT_END) VALUES (11, 6, '01.01.2020', '01.06.2024')",
      "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (12, 6, '01.06.2024')",
      "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG, DOCTPODR_DT_END) VALUES (13, 5, '01.01.2020', '31.05.2024')",
  });
  TOwnedList list;
  // The value -1, as number or as text, switches a filter off. Doctor 1 has two valid links and
  // still appears once; doctor 3 is missing because the only link ended on 31.05.2024.
  ASSERT_TRUE(Obj->FillDoctLst(-1, "-1", kLookupDt, "-1", true, list));
  EXPECT_EQ(Texts(list), QStringList({"", "d1, Аров А А", "d2, Бутов Б Б"}));
  EXPECT_EQ(Values(list), QStringList({"-1", "1", "2"}));
  // Department 6 has doctors 1 and 2 on this date, as the link of doctor 1 ends on that very day.
  // The filters "2" leave doctor 2, whose specialty has both id 2 and education type 2.
  ASSERT_TRUE(Obj->FillDoctLst(6, "2", kLookupDt, "2", false, list));
  EXPECT_EQ(Texts(list), QStringList({"d2, Бутов Б Б"}));
  // A pair once per valid department assignment, with its four values.
  ASSERT_TRUE(Obj->FillDoctSpcLst(-1, "", kLookupDt, "1", false, list));
  // The two equal lines are not duplicates: pair 11 is linked to departments 5 and 6, and the text
  // does not name the department.
  EXPECT_EQ(Texts(list), QStringList({"d1, Аров А А, (27) Терапия", "d1, Аров А А, (27) Терапия"}));
  auto* v = static_cast<TCdVar*>(list.Objects(0));
  // The joined text is made of the ids 1, 1 and 11: doctor, specialty and their pair.
  EXPECT_EQ(VarToStr(v->Value) + VarToStr(v->Value2) + VarToStr(v->Value3), "1111");
  // The order of two lines with equal text is not fixed, so either department is accepted for the
  // first one.
  EXPECT_TRUE(QStringList({"5", "6"}).contains(VarToStr(v->Value4)));
  // Only integers reach the statement.
  Msgs.Clear();
  // The filter is a text of comma-separated ids, so anything that is not an integer has to be
  // refused before the statement runs. The refusal is a false result and one box.
  EXPECT_FALSE(Obj->FillDoctLst(-1, "1; DELETE", kLookupDt, "-1", false, list));
  EXPECT_EQ(Msgs.Boxes().size(), 1u);
}

// Mode 0 finds templates by a path through the visit: visit 200 has staff set 100, its main member
// is pair 11, that pair has specialty 7, and specialty 7 is linked to template 1. A break anywhere
// on the path leaves the leading item alone.
TEST_F(AppProcLookupTest, TemplateListModes) {
  ExecCommitted({
      "INSERT INTO EPMRTP (EPMRTP_ID, EPMRTP_NAME, EPMRTP_DT_BEG) VALUES (1, 'Осмотр терапевта', '01.01.2020')",
      "INSERT INTO EPMRTP (EPMRTP_ID, EPMRTP_NAME, EPMRTP_DT_BEG) VALUES (2, 'Осмотр хирурга', '01.01.2020')",
      "INSERT INTO EPMRTP (EPMRTP_ID, EPMRTP_NAME, EPMRTP_DT_BEG, EPMRTP_DT_END) VALUES (3, 'Старый', '01.01.2020', '01.01.2021')",
      "INSERT INTO MEDSPECEPMRTP (MDSPC_ID, EPMRTP_ID) VALUES (7, 1)",
      "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (11, 1, 7)",
      "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (100, 11, 1)",
      "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (101, 11, 0)",
      "INSERT INTO VISITMED (VISMD_CD, MDPRSSET_ID) VALUES (200, 100)",
      "INSERT INTO VISITMED (VISMD_CD, MDPRSSET_ID) VALUES (201, 101)",
  });
  struct TCase {
    // Here 3 lists the templates in force without looking at a visit, which is why it works with
    // -1; template 3 is absent as it ended in 2021. Mode 1 finds nothing for the visit that gives
    // a template in mode 0.
    quint8 Mode;
    int VisMdCd;
    QStringList Texts;
  } cases[] = {
      {3, -1, {"", "1, Осмотр терапевта", "2, Осмотр хирурга"}},
      {0, 200, {"", "1, Осмотр терапевта"}},
      {0, 201, {""}},  // the staff set has no main member
      {0, -1, {""}},
      {1, 200, {""}},
  };
  TOwnedList list;
  for (const TCase& c : cases) {
    // Folds both keys into one number that differs for each case: mode 3 with visit -1 is traced
    // as 2999, mode 1 with visit 200 as 1200.
    SCOPED_TRACE(c.Mode * 1000 + c.VisMdCd);
    ASSERT_TRUE(Obj->FillEPMRTpLst(true, c.Mode, c.VisMdCd, -1, kLookupDt, list));
    EXPECT_EQ(Texts(list), c.Texts);
    StringsFreeObjects(list);
  }
  // Asking by id skips the validity check, so a record that uses an ended template can still show
  // its name.
  ASSERT_TRUE(Obj->FillEPMRTpByIdLst(3, list));
  EXPECT_EQ(Texts(list), QStringList({"3, Старый"}));
}

// Look-ups that return one value report a missing row by a fixed answer, 0, -1 or an empty text,
// and show no box.
TEST_F(AppProcLookupTest, SingleValues) {
  // The doubled quote in the SQL literal stores a single one, so the code of department 5 is Т'1.
  // Operation 2 has no age bounds at all.
  ExecCommitted({
      "INSERT INTO OPERATIONUET (OPERUT_ID, OPER_ID, OPERUT_AGE_BEG, OPERUT_AGE_END, OPERUT_QTTY) VALUES (1, 1, 0, 17, 1.5)",
      "INSERT INTO OPERATIONUET (OPERUT_ID, OPER_ID, OPERUT_AGE_BEG, OPERUT_AGE_END, OPERUT_QTTY) VALUES (2, 1, 18, 120, 2.25)",
      "INSERT INTO OPERATIONUET (OPERUT_ID, OPER_ID, OPERUT_AGE_BEG, OPERUT_AGE_END, OPERUT_QTTY) VALUES (3, 2, NULL, NULL, 4)",
      "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN) VALUES (5, 1, 'Т''1')",
      "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN) VALUES (6, 1, '%1')",
      "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_NAME_JOIN) VALUES (1, 'C162', 'Рак тела желудка')",
  });
  EXPECT_DOUBLE_EQ(Obj->GetOperUet(1, 10), 1.5);
  // Ages may be fractional: 40.5 lies within 18 to 120 and takes that row's quantity.
  EXPECT_DOUBLE_EQ(Obj->GetOperUet(1, 40.5), 2.25);
  EXPECT_DOUBLE_EQ(Obj->GetOperUet(1, 17.5), 0);  // between the ranges
  // Null bounds mean no limit, so the row of operation 2 fits age 3 and gives 4.
  EXPECT_DOUBLE_EQ(Obj->GetOperUet(2, 3), 4);
  EXPECT_DOUBLE_EQ(Obj->GetOperUet(9, 3), 0);
  EXPECT_EQ(Obj->GetPodrIdByCd("Т'1", 1), 5);
  // The code exists, but in institution 1; a department is looked up within the institution given,
  // and -1 means not found.
  EXPECT_EQ(Obj->GetPodrIdByCd("Т'1", 2), -1);
  EXPECT_EQ(Obj->GetPodrIdByCd("%1", 1), 6);  // a placeholder typed is only text
  QString name;
  Obj->GetDgnsName("C162", name);
  EXPECT_EQ(name, "Рак тела желудка");
  // The variable still holds the name from the call before, so an empty result proves that a Null
  // code clears it.
  Obj->GetDgnsName(VarNull(), name);
  EXPECT_TRUE(name.isEmpty());
  // Both start with values other than those expected, so a call that left them untouched would
  // fail the checks.
  int doctId = 0;
  QString doctCd = "x";
  // A staff set that does not exist is no error: the result is true, and the id -1 tells that
  // there is no main doctor.
  EXPECT_TRUE(Obj->GetMedPersSetMainDoct(77, doctId, doctCd));
  EXPECT_EQ(doctId, -1);
  EXPECT_TRUE(doctCd.isEmpty());
  EXPECT_TRUE(Msgs.Texts().isEmpty()) << Msgs.Texts().join("\n").toStdString();
}

// Both calls climb from a detail to the service that stands for it: a child service to its header,
// and a template item to the parent item that names the service.
TEST_F(AppProcLookupTest, ExaminationHeadersAndChildServices) {
  ExecCommitted({
      "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USL_MDEXMDIR_HDR) VALUES (1, 'B', 'Осмотр', 1)",
      "INSERT INTO USL (USL_CD, USL_ID_PAR, USL_CD_JOIN, USL_NAME_JOIN) VALUES (2, 1, 'B.1', 'Часть')",
      "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USL_MDEXMDIR_HDR) VALUES (3, 'C', 'Другой', 1)",
      "INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_USL_EXEC) VALUES (1, 10, 2, 1)",
      "INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_USL_EXEC) VALUES (2, 10, 3, 1)",
      "INSERT INTO EPMRTPITM (EPMRTPITM_ID, USL_ID) VALUES (1, 1)",
      "INSERT INTO EPMRTPITM (EPMRTPITM_ID, EPMRTPITM_ID_PAR) VALUES (2, 1)",
      "INSERT INTO EPMRTPITM (EPMRTPITM_ID, USL_ID) VALUES (3, 3)",
      "INSERT INTO EPMR (EPMR_ID, EPMR_ID_PAR) VALUES (21, 20)",
      "INSERT INTO EPMR (EPMR_ID, EPMR_ID_PAR) VALUES (22, 20)",
      "INSERT INTO EPMRINDVAL (EPMR_ID, EPMRTPITM_ID) VALUES (21, 2)",
      "INSERT INTO EPMRINDVAL (EPMR_ID, EPMRTPITM_ID) VALUES (22, 1)",
      "INSERT INTO EPMRINDVAL (EPMR_ID, EPMRTPITM_ID) VALUES (22, 3)",
  });
  QString ids, err;
  // Case 10 has services 2 and 3. Service 2 is no header and is replaced by its parent 1, while 3
  // is a header itself, which gives "1, 3".
  ASSERT_TRUE(Obj->GetMdExmDirUslIdSet(10, VarNull(), ids, err)) << err.toStdString();
  EXPECT_EQ(ids, "1, 3");
  // A Null case succeeds and empties the text left by the call before.
  ASSERT_TRUE(Obj->GetMdExmDirUslIdSet(VarNull(), VarNull(), ids, err));
  EXPECT_TRUE(ids.isEmpty());
  TOwnedList list;
  // Record 21 uses item 2, which has no service and leads to its parent item 1 and so to service
  // 1; record 22 uses items 1 and 3. Service 1 is thus reached twice but listed once.
  ASSERT_TRUE(Obj->FillEPMRChildUslLst(20, list, err)) << err.toStdString();
  // The leading number is the position in the list and not the service id: service C has id 3 and
  // is shown as 2.
  EXPECT_EQ(Texts(list), QStringList({"1. B, Осмотр", "2. C, Другой"}));
}
