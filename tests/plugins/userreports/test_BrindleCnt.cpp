// The counting reports, calendar, diagnosis list, operator load and district
// addresses of the user-report library, run through their operations with
// the templates of the Report folder on generated data.
#include "BrindleReportTest.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

// Data shared by the counting tests. Doctor 12 has the specialty row 112 and doctor 57 has 157.
// Staff set 1 holds only 112; set 2 holds 112 as its main member and 157 as a further one. A
// filter on doctor 57 can therefore match set 2 only through a member that is not the main one,
// and a filter on both doctors matches that set twice.
class BrindleCnt : public BrindleReportTest {
protected:
  void SetUp() override {
    BrindleReportTest::SetUp();
    QStringList sql = Person(1, "01.01.1980", "Аа", "Ж") + Person(2, "01.01.1990", "Бб", "М");
    sql << "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME) VALUES (12, '12', 'Акулова')"
        << "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME) VALUES (57, '57', 'Быков')"
        << "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID) VALUES (112, 12)"
        << "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID) VALUES (157, 57)"
        << "INSERT INTO MEDPERSSET (MDPRSSET_ID, MDPRSSET_DESCR) VALUES (1, 'Акулова А.')"
        << "INSERT INTO MEDPERSSET (MDPRSSET_ID, MDPRSSET_DESCR) VALUES (2, 'Акулова и Быков')"
        << "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (1, 112, 1)"
        << "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (2, 112, 1)"
        << "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (2, 157, 0)"
        << "INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME_JOIN) VALUES (41, 'U41', 'U41', 'Осмотр')"
        << "INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME_JOIN) VALUES (42, 'U42', 'U42', 'Анализ')"
        << "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (1, 'ОМС')";
    ExecCommitted(sql);
  }
  // Returns the statements for one visit and, unless usl is null, one service row whose id equals
  // the visit's, with payment type 1 and quantity 2. The date dt is quoted by the statement text,
  // while usl, sl and next go in as they are: they must be a number, NULL or a literal that brings
  // its own quotes, such as "'10.03.2024'".
  static QStringList Vis(int id, int prs, const char* dt, int set, const char* usl, const char* sl = "NULL",
                         const char* next = "NULL", int lpu = 5) {
    QStringList l = {QStringLiteral("INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID, LPU_ID, VISMD_DT_NEXT) "
                                    "VALUES (%1, %2, '%3', %4, %5, %6)")
                         .arg(id)
                         .arg(prs)
                         .arg(QLatin1String(dt))
                         .arg(set)
                         .arg(lpu)
                         .arg(QLatin1String(next))};
    // A null usl leaves the visit without any service row, which the tests use to see whether a
    // report still counts such a visit.
    if (usl)
      l << QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_QTY, PRSSL_ID) VALUES (%1, %1, "
                          "%2, 1, 2, %3)")
               .arg(id)
               .arg(QLatin1String(usl), QLatin1String(sl));
    return l;
  }
  // Sets both ends of the reporting period; the tests below show that the last day belongs to it.
  void Period(const QDate& b, const QDate& e) {
    Prm.DtBeg = DateToPrm(b);
    Prm.DtEnd = DateToPrm(e);
  }
};

}  // namespace

TEST_F(BrindleCnt, DiagnosisListAndCalendar) {
  // Diagnosis 1 is the parent of 3 (J06) and 2 (J00). The children are inserted in reverse order
  // of their codes, so the expected J00, J06 shows that the report sorts them rather than keeping
  // the order of insertion or of ids.
  ExecCommitted({"INSERT INTO DIAGNS (DS_ID, DS_ID_PAR, DS_CD, DS_NAME, DS_CD_JOIN, DS_NAME_JOIN) VALUES (1, NULL, 'J0', "
                 "'ОРЗ', 'J00-J06', 'ОРЗ')",
                 "INSERT INTO DIAGNS (DS_ID, DS_ID_PAR, DS_CD, DS_NAME, DS_CD_JOIN, DS_NAME_JOIN) VALUES (3, 1, 'J06', "
                 "'Другие', 'J06', 'Другие')",
                 "INSERT INTO DIAGNS (DS_ID, DS_ID_PAR, DS_CD, DS_NAME, DS_CD_JOIN, DS_NAME_JOIN) VALUES (2, 1, 'J00', "
                 "'Ринит', 'J00', 'Ринит')"});
  // Visits 1 and 2 both name 10 March as the next appointment. Visit 3 is patient 1 actually
  // coming on that day, and it names no next date, so it adds no calendar row of its own.
  ExecCommitted(Vis(1, 1, "01.03.2024", 1, "41", "NULL", "'10.03.2024'") + Vis(2, 2, "02.03.2024", 2, "41", "NULL", "'10.03.2024'") +
                Vis(3, 1, "10.03.2024", 1, "41"));
  Make();
  Prm.DSId = 1;
  const TRepRecordedLink* link = Run(77, "DiagnsLst.fr3");
  // The chosen diagnosis goes into the title, and only its children are listed.
  EXPECT_EQ(Texts(link, "DS_CD_JOIN"), QStringList({"J00", "J06"}));
  EXPECT_EQ(Var("RepTitle"), "Список диагнозов: J0 ОРЗ");
  // Diagnosis 2 has no children, so the list is empty, not a list of the diagnosis itself.
  Prm.DSId = 2;
  EXPECT_TRUE(Texts(Run(77, "DiagnsLst.fr3"), "DS_CD_JOIN").isEmpty());
  // The calendar of 10 March: patient 1 came, patient 2 did not; the main
  // member of each staff set; "-1" and an empty set add no condition.
  Prm.Dt = DateToPrm(QDate(2024, 3, 10));
  Prm.IsPrmDoctChecked = true;
  for (const char* ids : {"-1", ""}) {
    Prm.DoctIdSet.Set(ids);
    link = Run(91, "VisMedCalendar.fr3");
    EXPECT_EQ(Col(link, "PRS_CD"), QVariantList({1, 2})) << ids;
    EXPECT_EQ(Texts(link, "VISMD_FACT"), QStringList({"Да", ""})) << ids;
    // Visit 1 belongs to set 1 and visit 2 to set 2, yet both rows show 112, the main member of
    // either set. Showing every member would add a row with 157.
    EXPECT_EQ(Col(link, "DOCTSPC_ID"), QVariantList({112, 112}));
  }
  // Doctor 57 is in set 2, the set of visit 2, but not as its main member, so the filter finds
  // nothing.
  Prm.DoctIdSet.Set("57");
  EXPECT_TRUE(Col(Run(91, "VisMedCalendar.fr3"), "PRS_CD").isEmpty());
  // No visit names 11 March as its next date: the calendar is empty, but its title still carries
  // the date asked for.
  Prm.Dt = DateToPrm(QDate(2024, 3, 11));
  Prm.DoctIdSet.Set("-1");
  EXPECT_TRUE(Col(Run(91, "VisMedCalendar.fr3"), "PRS_CD").isEmpty());
  EXPECT_EQ(Var("RepTitle"), "Календарь приема на дату: 11.03.2024");
}

TEST_F(BrindleCnt, VisitCountsAndTerritory) {
  // Patient 1 gets a registered address in Тюмень and patient 2 keeps none. Case 9 gives patient 2
  // the service 42. Courses 1 and 2 start on the same day at institution 5 but end on 5 and 7
  // March; course 3 belongs to institution 6.
  ExecCommitted({"INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR) VALUES (1, '7200000100000', 'Тюмень', 'г')",
                 "INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR) VALUES (3, '7200000000000', 'Тюменская', 'обл')",
                 "UPDATE PERSON SET ADDR_ID_REG = 1 WHERE PRS_CD = 1",
                 "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, PRSSL_DT_BEG, PRSSL_DT_END, USL_CD, TPP_CD) VALUES (9, 2, "
                 "'05.03.2024', '06.03.2024', 42, 1)",
                 "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, PRSCS_DT_BEG, PRSCS_DT_END, PRSCS_DAY_CNT, LPU_ID) VALUES (1, "
                 "1, '01.03.2024', '05.03.2024', 4, 5)",
                 "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, PRSCS_DT_BEG, PRSCS_DT_END, PRSCS_DAY_CNT, LPU_ID) VALUES (2, "
                 "2, '01.03.2024', '07.03.2024', 6, 5)",
                 "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, PRSCS_DT_BEG, PRSCS_DT_END, PRSCS_DAY_CNT, LPU_ID) VALUES (3, "
                 "1, '01.03.2024', '05.03.2024', 4, 6)"});
  // At institution 5, visit 1 is patient 1's, visit 2 is patient 2's inside case 9, and visit 3 is
  // patient 2's without a service. Visit 4 is at institution 6 and must stay out of every count
  // below.
  ExecCommitted(Vis(1, 1, "03.03.2024", 1, "41") + Vis(2, 2, "05.03.2024", 1, "41", "9") + Vis(3, 2, "06.03.2024", 2, nullptr) +
                Vis(4, 1, "07.03.2024", 1, "41", "NULL", "NULL", 6));
  Make();
  Period(QDate(2024, 3, 1), QDate(2024, 3, 31));
  // Slot 39: visits of institution 5 by staff set, shown through clDSSel.
  Prm.IsShowPrmDlg = true;
  const TRepRecordedLink* link = Run(39, "VisMedCntDoctUsl.fr3");
  // Set 1 has visits 1 and 2, set 2 has visit 3, which counts although it has no service.
  EXPECT_EQ(Col(link, "VISMD_CD_CNT"), QVariantList({2, 1}));  // read by the report from clDSSel
  // By service: "-1" every visit of the institution; U42 through the case of visit 2.
  Prm.UslIdSet.Set("-1");
  EXPECT_EQ(Col(Run(41, "VisMdCntUsl.fr3"), "VISMD_CNT"), QVariantList({3}));
  Prm.UslIdSet.Set("42");
  link = Run(41, "VisMdCntUsl.fr3");
  EXPECT_EQ(Col(link, "VISMD_CNT"), QVariantList({1}));
  EXPECT_EQ(Col(link, "PRS_CNT"), QVariantList({1}));
  // Territory: patient 1's course and visit in Тюмень; patient 2's course
  // and visits with an empty address meet in one row; institution 6's
  // course and visit are not counted.
  link = Run(20, "RepUser001.fr3");
  // A town is shown as name, space and abbreviation; with no address only the space is left, and
  // that row sorts first.
  EXPECT_EQ(Texts(link, "TOWN_DESCR"), QStringList({" ", "Тюмень г"}));
  EXPECT_EQ(Col(link, "PRSCS_CD_CNT"), QVariantList({1, 1}));
  EXPECT_EQ(Col(link, "VISMD_CD_CNT"), QVariantList({2, 1}));
  EXPECT_EQ(Var("RepTitle"), "Количество услуг по территории за период: 01.03.2024 - 31.03.2024");
  // A course row without visits keeps an empty visit count; visit-only rows are added.
  Period(QDate(2024, 3, 4), QDate(2024, 3, 5));
  // The shorter period separates the two counts. Course 1 ends on 5 March and is counted, while
  // course 2, ending on the 7th, is not, although both began on the 1st. Of the visits only number
  // 2, on 5 March, falls inside. Patient 1's town is left with a course and no visit, and the row
  // without an address with a visit and no course.
  link = Run(20, "RepUser001.fr3");
  EXPECT_EQ(Texts(link, "TOWN_DESCR"), QStringList({" ", "Тюмень г"}));
  EXPECT_EQ(Texts(link, "VISMD_CD_CNT"), QStringList({"1", ""}));
  EXPECT_EQ(Texts(link, "PRSCS_CD_CNT"), QStringList({"", "1"}));
  // Registry types of institution 5's items: "-1" lists every type.
  ExecCommitted({"INSERT INTO OSSIDTYPE (OSSIDTP_CD, OSSIDTP_NAME) VALUES (1, 'Поликлиника')",
                 "INSERT INTO OSSIDTYPE (OSSIDTP_CD, OSSIDTP_NAME) VALUES (2, 'Стационар')",
                 "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, LPU_ID, OSSIDHD_ID) VALUES (1, 5, 202401)",
                 "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, LPU_ID, OSSIDHD_ID) VALUES (2, 5, 202402)",
                 "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, LPU_ID, OSSIDHD_ID) VALUES (3, 5, 202404)",
                 "INSERT INTO REESTR (OSSIDHD_ID, OSSIDHDITM_ID, OSSIDTP_CD, PRS_CD, VISMD_CD) VALUES (202401, 1, 1, 1, 1)",
                 "INSERT INTO REESTR (OSSIDHD_ID, OSSIDHDITM_ID, OSSIDTP_CD, PRS_CD, VISMD_CD) VALUES (202402, 2, 2, 1, 2)",
                 "INSERT INTO REESTR (OSSIDHD_ID, OSSIDHDITM_ID, OSSIDTP_CD, PRS_CD, VISMD_CD) VALUES (202404, 3, 2, 2, 3)"});
  // The range is given by registry ids, which the title below prints as year and month: 202401
  // becomes 2024.01. Item 3 belongs to 202404 and lies beyond the upper end.
  Prm.OssidHdIdBeg = 202401;
  Prm.OssidHdIdEnd = 202403;
  for (const char* set : {"-1", ""}) {
    Prm.OssidTpCdSet.Set(set);
    EXPECT_EQ(Col(Run(40, "VisMdCntOssidTp.fr3"), "OSSIDTP_CD"), QVariantList({1, 2})) << set;
  }
  Prm.OssidTpCdSet.Set("2");
  EXPECT_EQ(Texts(Run(40, "VisMdCntOssidTp.fr3"), "OSSIDTP_NAME"), QStringList({"Стационар"}));
  EXPECT_EQ(Var("RepTitle"), "Количество посещений по виду реестра за период с 2024.01 по 2024.03");
  // An entry that is not a number makes the run fail with one message, even though the list also
  // holds a valid type.
  Prm.OssidTpCdSet.Set("2,x");
  Run(40, "VisMdCntOssidTp.fr3", false);
  EXPECT_EQ(Errors.Messages.size(), 1);
}

TEST_F(BrindleCnt, OperatorLoadOfWholeDays) {
  Make();
  Period(QDate(2024, 3, 1), QDate(2024, 3, 31));
  // An empty log: an empty result with the five fields.
  const TRepRecordedLink* link = Run(98, "UserLoad.fr3");
  // The link is dereferenced right after this, so a missing one has to end the test here.
  ASSERT_NE(link, nullptr);
  EXPECT_TRUE(link->Rows.empty());
  EXPECT_EQ(link->Fields, QStringList({"USER_NAME", "TABLE_NAME", "TABLE_DESCR", "ACTION", "CNT"}));
  // The entries sit on the edges of the period. Half a second before the end of 31 March still
  // counts, as does midnight at the start of 1 March, while midnight of 1 April does not. VISITMED
  // therefore gets 2 of its 3 entries; an upper bound at the start of 31 March would give 1.
  ExecCommitted({"INSERT INTO LOGCHANGE (LGCH_USER_NAME, LGCH_TABLE_NAME, LGCH_ACTION, LGCH_DT) VALUES ('OPER', 'VISITMED', "
                 "'I', '31.03.2024 23:59:59.5')",
                 "INSERT INTO LOGCHANGE (LGCH_USER_NAME, LGCH_TABLE_NAME, LGCH_ACTION, LGCH_DT) VALUES ('OPER', 'VISITMED', "
                 "'I', '01.03.2024 00:00:00')",
                 "INSERT INTO LOGCHANGE (LGCH_USER_NAME, LGCH_TABLE_NAME, LGCH_ACTION, LGCH_DT) VALUES ('OPER', 'VISITMED', "
                 "'I', '01.04.2024 00:00:00')",
                 "INSERT INTO LOGCHANGE (LGCH_USER_NAME, LGCH_TABLE_NAME, LGCH_ACTION, LGCH_DT) VALUES ('OPER', 'USL', 'U', "
                 "'15.03.2024 10:00:00')"});
  link = Run(98, "UserLoad.fr3");
  EXPECT_EQ(Texts(link, "TABLE_NAME"), QStringList({"USL", "VISITMED"}));
  // A table without a description keeps its row and shows an empty text.
  EXPECT_EQ(Texts(link, "TABLE_DESCR"), QStringList({"", "Посещение врача"}));
  EXPECT_EQ(Col(link, "CNT"), QVariantList({1, 2}));
  EXPECT_EQ(Var("RepTitle"), "Загрузка оператора за период: 01.03.2024 - 31.03.2024");
}

TEST_F(BrindleCnt, ServiceCountsBySetAndPaymentType) {
  // Case 9 has no end; case 10 ends after the period; visit 3 has no service.
  ExecCommitted({"INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, PRSSL_DT_BEG, USL_CD, TPP_CD) VALUES (9, 1, '05.03.2024', 42, 1)",
                 "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, PRSSL_DT_BEG, PRSSL_DT_END, USL_CD, TPP_CD) VALUES (10, 2, "
                 "'05.03.2024', '05.04.2024', 42, 1)"});
  // Visit 1 belongs to the open case 9, visit 2 to case 10, which ends on 5 April, and visit 3 to
  // no case.
  ExecCommitted(Vis(1, 1, "05.03.2024", 2, "41", "9") + Vis(2, 2, "06.03.2024", 2, "41", "10") + Vis(3, 2, "07.03.2024", 1, nullptr));
  Make();
  Period(QDate(2024, 3, 1), QDate(2024, 3, 31));
  const TRepRecordedLink* link = Run(100, "UslCntDoctTpPay.fr3");
  EXPECT_EQ(Texts(link, "MDPRSSET_DESCR"), QStringList({"Акулова А.", "Акулова и Быков"}));
  EXPECT_EQ(Texts(link, "USL_CD_JOIN"), QStringList({"", "U41"}));  // visit 3 without services; case 10 in neither
  EXPECT_EQ(Texts(link, "TPP_CD"), QStringList({"", "1"}));
  // Only visit 1 adds to the second row, with the quantity 2 that Vis writes. Visit 2 has the same
  // staff set, service and payment type, so counting it as well would give 4.
  EXPECT_EQ(Texts(link, "SM_VISUSL_QTY"), QStringList({"", "2"}));
  // Both doctors of set 2 chosen: its quantity stays single.
  Prm.IsPrmDoctChecked = true;
  // Set 2 matches through both 112 and 157. Joining its members straight to the services would
  // count the quantity once for each and give 4 instead of 2. Set 1 stays listed because doctor 12
  // is its member.
  Prm.DoctIdSet.Set("12,57");
  link = Run(100, "UslCntDoctTpPay.fr3");
  EXPECT_EQ(Texts(link, "MDPRSSET_DESCR"), QStringList({"Акулова А.", "Акулова и Быков"}));
  EXPECT_EQ(Texts(link, "SM_VISUSL_QTY"), QStringList({"", "2"}));
  EXPECT_EQ(Var("RepTitle"), "Количество услуг по врачу и виду оплаты за период: 01.03.2024 - 31.03.2024");
}

TEST_F(BrindleCnt, DistrictAddressesOddAndEven) {
  QStringList sql = {"INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR) VALUES (1, '7200000100000', 'Тюмень', 'г')",
                     "INSERT INTO STRT (STRT_ID, CODE, NAME, SOCR) VALUES (7, '72000001000000100', 'Ленина', 'ул')",
                     "INSERT INTO STRT (STRT_ID, CODE, NAME, SOCR) VALUES (8, '72000001000000200', 'Мира', 'ул')",
                     "INSERT INTO UCH (UCH_CD, UCH_NAME, LPU_ID) VALUES (1, 'Участок 1', 5)",
                     "INSERT INTO UCH (UCH_CD, UCH_NAME, LPU_ID) VALUES (2, 'Участок 2', 5)",
                     "INSERT INTO UCH (UCH_CD, UCH_NAME, LPU_ID) VALUES (3, 'Участок 3', 6)"};
  int id = 0;
  // Adds one house to sql under the next id. The number, letter and building go in as raw SQL, so
  // the caller passes NULL or quotes a text itself, as in "'А'"; only the key is quoted here. The
  // letter is read as UTF-8 because it may be Cyrillic.
  auto house = [&](int uch, int strt, const char* nmb, const char* lit, const char* crps, const char* key) {
    sql << QStringLiteral("INSERT INTO UCHADDRHS (UCHAH_ID, UCH_CD, ADDR_ID, STRT_ID, UCHAH_HS_NMB, UCHAH_HS_LIT, "
                          "UCHAH_CRPS_NMB, UCHAH_HS_KEY) VALUES (%1, %2, 1, %3, %4, %5, %6, '%7')")
               .arg(++id)
               .arg(uch)
               .arg(strt)
               .arg(QLatin1String(nmb), QString::fromUtf8(lit), QLatin1String(crps), QLatin1String(key));
  };
  house(1, 7, "1", "NULL", "NULL", "0001");
  house(1, 7, "2", "NULL", "NULL", "0002");
  house(2, 7, "3", "NULL", "NULL", "0003");
  house(2, 7, "5", "'А'", "2", "0005");
  house(1, 7, "3", "NULL", "NULL", "0003");  // the same house in two districts
  house(3, 7, "9", "NULL", "NULL", "0009");  // another institution's district
  // The house numbers are even and run from 1000 to 2398. Their keys, 10000 to 10699, all have
  // five digits, so they order the same way as text and as numbers. Each house prints as a space,
  // four digits and a comma, so all 700 would need 4200 characters, more than the 4096 allowed
  // below. The temporary byte arrays live until the call returns, and house copies their text into
  // the statement.
  for (int n = 0; n < 700; ++n) house(1, 8, QByteArray::number(2 * n + 1000).constData(), "NULL", "NULL",
                                      QByteArray::number(10000 + n).constData());
  ExecCommitted(sql);
  Make();
  const TRepRecordedLink* link = Run(78, "AddrLst.fr3");
  EXPECT_EQ(Texts(link, "STRT_DESCR"), QStringList({"ул. Ленина", "ул. Мира"}));
  // Both districts of institution 5 meet in one row for the street. House 3 is in each of them but
  // is printed once, and 5А2 is the number, letter and building run together. House 9 is missing
  // because its district belongs to institution 6.
  EXPECT_EQ(Texts(link, "UCHADDRHS_LST_ODD").value(0), " 1, 3, 5А2,");
  EXPECT_EQ(Texts(link, "UCHADDRHS_LST_EVEN").value(0), " 2,");
  // 700 entries of seven characters: the list stops after a whole entry.
  const QString even = Texts(link, "UCHADDRHS_LST_EVEN").value(1);
  EXPECT_LE(even.size(), 4096);
  // Together with the upper limit this shows that the list was filled as far as it would go, not
  // cut off early.
  EXPECT_GT(even.size(), 4096 - 7);
  // Every entry ends in a comma, so a list cut inside a house number would end in a digit.
  EXPECT_TRUE(even.endsWith(",")) << even.right(20).toStdString();
  EXPECT_EQ(Var("RepTitle"), "Список адресов обслуживания");
}

// Slots 20 and 39 fill the selection and show it: their templates hide the
// column header by "ShowColumnHeader", which the launcher's choice serves;
// a show whose preparation fails shows its error once and fails the run.
TEST_F(BrindleCnt, TheCountingReportsOfSlots20And39Print) {
  ExecCommitted(Vis(1, 1, "03.03.2024", 1, "41") + Vis(2, 2, "05.03.2024", 2, "41"));
  Make();
  Period(QDate(2024, 3, 1), QDate(2024, 3, 31));
  Prm.IsShowPrmDlg = true;
  struct TCase {
    int Slot;
    const char* Templ;
    const char* Header;
    const char* Row;  // a text of the data rows
  };
  // Neither patient has an address here, so slot 20 has no town name to look for and its text is
  // the beginning of the report's title. For slot 39 the text is the name of the staff set.
  for (const TCase& c : {TCase{20, "RepUser001.fr3", "Регион", "Количество услуг по территории"},
                         TCase{39, "VisMedCntDoctUsl.fr3", "Медперсонал", "Акулова"}})
    for (const bool header : {true, false}) {
      // Names the slot and the header choice in any failure, since the same checks run for all
      // four combinations.
      SCOPED_TRACE(testing::Message() << c.Slot << (header ? " with" : " without") << " the header");
      Prm.IsShowColumnHeader = header;
      Run(c.Slot, c.Templ);
      EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join('\n').toStdString();
      // Shown[0] is read next, so a run that showed nothing has to stop the test here.
      ASSERT_EQ(Shown.size(), 1u);
      // The variable is compared as it stood at the moment of showing, and the page text then
      // confirms that the header band was printed or hidden accordingly.
      EXPECT_EQ(Shown[0].ShowColumnHeader, header);
      EXPECT_EQ(PageText().contains(QString::fromUtf8(c.Header)), header);
      EXPECT_TRUE(PageText().contains(QString::fromUtf8(c.Row))) << PageText().toStdString();
    }
  // A template naming a variable nothing answers: one error, nothing shown, false.
  const QString bad = Template("Bad.fr3", QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Report><Page name=\"Page\"><ReportTitle name=\"t\" height=\"8\">"
      "<Text name=\"x\" width=\"100\" height=\"8\">[NoSuchVariable]</Text></ReportTitle></Page></Report>"));
  for (const int slot : {20, 39}) {
    // RunSlot is called directly in this loop, so the earlier results are cleared and the template
    // path is set by hand; otherwise the pages shown by the loop above would still be in Shown.
    Shown.clear();
    Errors.Messages.clear();
    Prm.RepFileName.Set(bad);
    EXPECT_FALSE(Obj->RunSlot(slot)) << slot;
    EXPECT_TRUE(Shown.empty());
    // Exactly one message: a failure reported both while preparing and again by the launcher would
    // make two.
    ASSERT_EQ(Errors.Messages.size(), 1) << slot;
    EXPECT_TRUE(Errors.Messages[0].contains("NoSuchVariable")) << Errors.Messages[0].toStdString();
  }
}
