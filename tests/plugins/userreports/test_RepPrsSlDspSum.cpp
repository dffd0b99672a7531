// The risk-factor registers (slots 118, 119), the services by specialty
// (122), the diseases by age and sex (113) and the dispensary group movement
// (89): each test generates its cases for March 2024 and reads the rows the
// report printed.
#include "BrindleReportTest.h"
#include "ClientDataSet.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "MsgRecorder.h"
#include "PlugInPrm.h"
#include "RepPersCntDispMoveSimple.h"
#include "RepPrsSlDspUsl.h"

namespace {
// Fixture shared by the report tests. Statements pile up in Sql in the order they must run: SetUp
// adds the reference rows, Case, Service and the tests add patients and cases, and a test calls
// Commit() after its last statement and Make() before its first Run(). Rows and Str then turn the
// recorded rows of a report into one text, so a single comparison covers the whole result.
class RepPrsSlDspSum : public BrindleReportTest {
protected:
  // The base SetUp comes first. The ids given here are used as bare numbers later on: contract
  // annex 1 by Case, staff sets 1 to 3 and services 1 and 2 by Service, examination types 1 and 2
  // in the type lists.
  void SetUp() override {
    BrindleReportTest::SetUp();
    Sql << "INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME) VALUES (1, 'Профосмотр')"
        << "INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME) VALUES (2, 'Диспансеризация')"
        << "INSERT INTO JOB (JOB_ID, JOB_NAME) VALUES (1, 'Завод')"
        << "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCTTP_ID, CNTRCT_NMB_REG, CNTRCT_DT_BEG, CNTRCT_DT_END, JOB_ID) VALUES "
           "(1, 1, 'Д-1', '01.01.2024', '31.12.2024', 1)"
        << "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID) VALUES (1, 1)"
        << "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN) VALUES (1, 'U1', 'Осмотр терапевта')"
        << "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN) VALUES (2, 'U2', 'Анализ крови')"
        << "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME) VALUES (1, 27, 'Терапия')"
        << "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME) VALUES (2, 206, 'Сестринское дело')"
        << "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (1, 1, 1)"
        << "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (2, 2, 2)"
        << "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (7, 7, 1)"
        // Staff sets: 1 a doctor and a nurse, 2 the doctor alone, 3 doctor 7.
        << "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID) VALUES (1, 1)"
        << "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID) VALUES (1, 2)"
        << "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID) VALUES (2, 1)"
        << "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID) VALUES (3, 7)";
    // DS_ID follows the position in the list, so new codes belong at the end if the existing ids
    // are to stay. %2 occurs three times and one arg() fills all three: E66 becomes the code, the
    // joined code and the name 'Диагноз E66'.
    int ds = 0;
    for (const char* cd : {"E66", "E660", "E78", "R10", "Z720", "I10", "I109", "J45", "K29"})
      Sql << QStringLiteral("INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN) VALUES (%1, '%2', '%2', "
                            "'Диагноз %2')")
                 .arg(++ds)
                 .arg(QLatin1String(cd));
    // The tests keep this period and only add filters to Prm. Cases end on 20.03.2024, inside it,
    // and the age limits in the tests are worked out against its first day.
    Prm.DtBeg = DateToPrm(QDate(2024, 3, 1));
    Prm.DtEnd = DateToPrm(QDate(2024, 3, 31));
  }
  // A case closed on 20.03.2024 (created 01.03.2024 10:00), payment type 1.
  void Case(int id, int prs, std::initializer_list<int> types, const QString& more = QString()) {
    Sql << QStringLiteral("INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, TPP_CD, CNTRCTANNX_ID, PRSSL_DT_CREATE, "
                          "PRSSL_DT_BEG, PRSSL_DT_END) VALUES (%1, %2, 1, 1, '01.03.2024 10:00:00', '01.03.2024', "
                          "'20.03.2024')")
               .arg(id)
               .arg(prs);
    // more is pasted unquoted as the SET list, so it can name several columns, and text values
    // must bring their own quotes. It has to follow the INSERT, which creates the row it changes.
    if (!more.isEmpty()) Sql << QStringLiteral("UPDATE PERSSLUCH SET %1 WHERE PRSSL_ID = %2").arg(more).arg(id);
    // One link row per examination type. Two types put the same case under both in a report, and
    // an empty list leaves the case without a type: the register shows it under type 0, the
    // disease report leaves it out.
    for (int t : types)
      Sql << QStringLiteral("INSERT INTO PERSSLUCHMDEXMTP (PRSSL_ID, MDEXMTP_ID) VALUES (%1, %2)").arg(id).arg(t);
  }
  // A visit of the case with one service and its diagnoses (code and character).
  void Service(int vis, int prs, int prsSl, int usl, int set, std::initializer_list<std::pair<const char*, const char*>> dss,
               const char* dt = "05.03.2024") {
    // The service takes the number of its visit as its own id, so a visit made here has one
    // service and vis must be unique within a test. A second service for a case needs another
    // visit, as 21, 22 and 23 do for case 2. A prsSl of 0 stores NULL, a service outside any case.
    Sql << QStringLiteral("INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID) VALUES (%1, %2, '%3', %4)")
               .arg(vis)
               .arg(prs)
               .arg(QLatin1String(dt))
               .arg(set)
        << QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, PRSSL_ID, USL_CD, TPP_CD) VALUES (%1, %1, %2, %3, "
                          "1)")
               .arg(vis)
               .arg(prsSl ? QString::number(prsSl) : QStringLiteral("NULL"))
               .arg(usl);
    // Diagnosis ids are built from the visit: visit 11 gets 111, 112 and so on. An eleventh
    // diagnosis would get 121, the first id of visit 12. The character is inserted without quotes,
    // so callers pass either a digit or the word NULL.
    int i = 0;
    for (const auto& [cd, ch] : dss)
      Sql << QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD, DSTP_CD, DSCH_CD) VALUES (%1, %2, "
                            "%3, '%4', 1, %5)")
                 .arg(vis * 10 + ++i)
                 .arg(vis)
                 .arg(prs)
                 .arg(QLatin1String(cd), QLatin1String(ch));
  }
  // The rows as "key=value" of the key fields and the value fields.
  static QStringList Rows(const TRepRecordedLink* link, std::initializer_list<const char*> key,
                          std::initializer_list<const char*> values) {
    // Texts yields a field as a column, so the columns are gathered first and then read across,
    // row by row.
    std::vector<QStringList> k, v;
    for (const char* f : key) k.push_back(Texts(link, f));
    for (const char* f : values) v.push_back(Texts(link, f));
    QStringList out;
    for (int r = 0; link && r < int(link->Rows.size()); ++r) {
      QStringList a, b;
      for (const QStringList& c : k) a << c[r];
      for (const QStringList& c : v) b << c[r];
      // Empty fields keep their place between the slashes. A row with the key 1, 2 and the values
      // 1, empty, empty, 1 becomes "1|2=1///1", which tells an empty counter from a printed 0.
      out << a.join('|') + '=' + b.join('/');
    }
    out.sort();
    return out;
  }
  // Sorts its own copy, so neither the order of the report rows nor that of the expected literals
  // matters. With one row per line, a failed comparison shows which row differs.
  static std::string Str(QStringList l) {
    l.sort();
    return l.join(QLatin1Char(10)).toStdString();
  }
};
}  // namespace

// Runs both registers over the same four cases, first without filters and then with two that have
// to agree with each other. Prm keeps its values between runs, so the order of the blocks matters.
TEST_F(RepPrsSlDspSum, RiskFactorRegisters) {
  // Patient 1 is the one with a passport and a policy of payment type 1, the type Case gives to
  // its cases. The others show that missing documents leave empty fields and do not drop the row.
  Sql << Person(1, "01.01.1980", "Первов", "М", "DCMPRS_ID, PRS_PASP_SER, PRS_PASP_NMB=1, '7100', '123456'")
      << Person(2, "01.01.1981", "Второв", "М") << Person(3, "01.01.1982", "Третьев", "М")
      << Person(4, "01.01.1983", "Четвертов", "М")
      << "INSERT INTO DOCUMPERS (DCMPRS_ID, DCMPRS_NAME) VALUES (1, 'Паспорт гражданина РФ')"
      << "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME) VALUES (1, '72001', 'СМО 72')"
      << "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_NMB, PRSINS_DT_BEG) VALUES (1, 1, 1, 1, "
         "'7200000001', '01.01.2020')"
      // A policy of another payment type is no policy of the case.
      << "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_NMB, PRSINS_DT_BEG) VALUES (2, 2, 2, 1, "
         "'7200000002', '01.01.2020')";
  // 1: E66 at a visit, Z720 in the questionnaire. 2: E66 with E660 and R10.
  // 3: E78 under two types. 4: no type, E66 twice and E78 in the questionnaire.
  Case(1, 1, {1}, "WRKKNDSET_ID = 1");
  Service(11, 1, 1, 1, 2, {{"E66", "NULL"}});
  // A code from the questionnaire counts like one from a visit: with E66 from visit 11 this makes
  // two factors for case 1.
  Sql << "INSERT INTO PERSSLUCHANSWRSLT (PRSSL_ID, QSTNGRP_ID, DSUN_CD) VALUES (1, 1, 'Z720')";
  Case(2, 2, {1});
  Service(21, 2, 2, 1, 2, {{"E66", "NULL"}, {"E660", "NULL"}, {"R10", "NULL"}});
  // Cases 1 and 3 fill different columns, WRKKNDSET_ID and FCTHRMSET_ID, and either is enough for
  // the working conditions filter further down. Cases 2 and 4 have neither.
  Case(3, 3, {1, 2}, "FCTHRMSET_ID = 1");
  Service(31, 3, 3, 1, 2, {{"E78", "NULL"}});
  Case(4, 4, {});
  Service(41, 4, 4, 1, 2, {{"E66", "NULL"}});
  Service(42, 4, 4, 2, 2, {{"E66", "NULL"}});
  Sql << "INSERT INTO PERSSLUCHANSWRSLT (PRSSL_ID, QSTNGRP_ID, DSUN_CD) VALUES (4, 1, 'E78')";
  Commit();
  Make();
  const TRepRecordedLink* link = Run(118, "PrsSlDspRiskLst.fr3");
  ASSERT_NE(link, nullptr);
  // Case 4 has E66 at two visits, yet E66_CNT is 1 and CNT is 2, for E66 and E78. E660 and R10 add
  // nothing to case 2, whose CNT stays 1. Case 3 has two types and so appears under both.
  EXPECT_EQ(Str(Rows(link, {"MDEXMTP_ID", "PRSSL_ID"}, {"E66_CNT", "E78_CNT", "Z720_CNT", "CNT"})),
            Str({"0|4=1/1//2", "1|1=1//1/2", "1|2=1///1", "1|3=/1//1", "2|3=/1//1"}));
  EXPECT_EQ(Rec.VariableAnswer("PrsCnt2").toInt(), 2);
  const auto at = [&](const char* field) { return Texts(link, field); };
  // Cases 1 and 2 have a single row each, so the first match is the right one. Case 3 could not be
  // looked up this way.
  const int first = int(at("PRSSL_ID").indexOf("1")), second = int(at("PRSSL_ID").indexOf("2"));
  EXPECT_EQ(at("PRSINS_POLICY_NMB")[first], "7200000001");
  EXPECT_EQ(at("INSC_CD")[first], "72001");
  EXPECT_EQ(at("INSC_NAME")[first], "СМО 72");
  EXPECT_EQ(at("DCMPRS_NAME")[first], "Паспорт гражданина РФ");
  EXPECT_EQ(at("PRS_PASP_NMB")[first], "123456");
  EXPECT_EQ(at("PRSINS_POLICY_NMB")[second], "");
  EXPECT_EQ(at("INSC_NAME")[second], "");
  EXPECT_EQ(Var("RepTitle"), "Реестр граждан с факторами риска за период: 01.03.2024 - 31.03.2024");
  EXPECT_TRUE(PageText().contains("Первов"));
  // The expanded register: one row per code of the wider groups.
  link = Run(119, "PrsSlDspRiskLstExt.fr3");
  ASSERT_NE(link, nullptr);
  // The code is part of the key here. E660 and R10 of case 2 now get rows of their own, while the
  // repeated E66 of case 4 still gives one.
  EXPECT_EQ(Str(Rows(link, {"MDEXMTP_ID", "PRSSL_ID", "DSUN_CD"}, {"DS_NAME_JOIN"})),
            Str({"0|4|E66=Диагноз E66", "0|4|E78=Диагноз E78", "1|1|E66=Диагноз E66", "1|1|Z720=Диагноз Z720",
                 "1|2|E66=Диагноз E66", "1|2|E660=Диагноз E660", "1|2|R10=Диагноз R10", "1|3|E78=Диагноз E78",
                 "2|3|E78=Диагноз E78"}));
  // Working conditions and the type filter narrow both; a bad list runs nothing.
  Prm.IsWorkEnvExists = true;
  Prm.IsPrmMdExmTpChecked = true;
  Prm.MdExmTpIdSet.Set("1");
  link = Run(118, "PrsSlDspRiskLst.fr3");
  // Case 2 goes for lack of working conditions, case 4 for lack of both, and case 3 loses its row
  // under type 2. The filters choose rows and leave the counters alone: case 1 still has 2.
  EXPECT_EQ(Str(Rows(link, {"MDEXMTP_ID", "PRSSL_ID"}, {"CNT"})), Str({"1|1=2", "1|3=1"}));
  // The description holds one line per filter, separated by a carriage return.
  const QStringList descr = Var("RepPrmDescr").split(QChar(13));
  ASSERT_EQ(descr.size(), 2) << Var("RepPrmDescr").toStdString();
  EXPECT_TRUE(descr[0].startsWith("Вид обследования: ") && descr[0].endsWith(";")) << descr[0].toStdString();
  EXPECT_EQ(descr[1], "Условия труда: Указаны");
  // This is not a list of numbers, and the type filter is still switched on from the run above, so
  // the report has to refuse it with a message.
  Prm.MdExmTpIdSet.Set("1 OR 1=1");
  Run(119, "PrsSlDspRiskLstExt.fr3", false);
  EXPECT_FALSE(Errors.Messages.isEmpty());
}

// Slot 122 alone is run here; the diseases by age and sex have their own test below.
TEST_F(RepPrsSlDspSum, ServicesBySpecialtyAndDiseasesByAgeAndSex) {
  // Services: a doctor and a nurse on patient 1's visit with two diagnoses
  // of character 2; patient 2 with the same diagnosis on two visits of the
  // doctor alone and a test of character 3.
  Sql << Person(1, "01.01.1980", "Первов", "М") << Person(2, "01.01.1981", "Второв", "М");
  Case(1, 1, {1});
  Service(11, 1, 1, 1, 1, {{"I10", "2"}, {"J45", "2"}});
  Case(2, 2, {1});
  Service(21, 2, 2, 1, 2, {{"I10", "2"}});
  Service(22, 2, 2, 1, 2, {{"I10", "2"}}, "06.03.2024");
  Service(23, 2, 2, 2, 2, {{"K29", "3"}});
  Commit();
  Make();
  const TRepRecordedLink* link = Run(122, "PrsSlDspUsl.fr3");
  ASSERT_NE(link, nullptr);
  // Staff set 1 puts visit 11 under both specialties. Nurses (206) get patient 1 with I10 and J45:
  // 1/2. Doctors (27) get both patients, and I10 of patient 2 counts once over two visits, so 2 +
  // 1 gives 3. K29 has character 3 and fills the other counter for U2.
  EXPECT_EQ(Str(Rows(link, {"MDEXMTP_ID", "CNTRCTTP_ID", "USL_CD_JOIN", "MDSPC_CD_V021"},
                     {"PRS_CNT", "DS_CHAR_2_CNT", "DS_CHAR_3_CNT"})),
            Str({"1|1|U1|206=1/2/", "1|1|U1|27=2/3/", "1|1|U2|27=1//1"}));
  EXPECT_EQ(Texts(link, "CNTRCTTP_NAME").first(), "С юридическим лицом");
  EXPECT_EQ(Var("RepTitle"),
            "Ведомость учета врачебных консультаций и лабораторных исследований за период: 01.03.2024 - 31.03.2024");
  EXPECT_EQ(Var("RepPrmDescr").split(QChar(13)).size(), 3);
  EXPECT_TRUE(PageText().contains("Сестринское дело"));
}

// Builds one patient for each side of the age limits, then checks the same limits on AgeBand
// directly, so a failure shows whether the rule or the counting is wrong.
TEST_F(RepPrsSlDspSum, DiseasesByAgeBandAndSex) {
  // Ages on the opening day 01.03.2024 (born ... : band, counter).
  struct {
    // Also serves as the case id, and times ten as the visit number.
    int Prs;
    const char* Bith;
    const char* Sex;
  } patients[] = {
      {1, "01.06.2006", "М"},  // 17, turns 18 this year: 18-39, men
      {2, "01.01.2007", "М"},  // 17 on 31 December: nowhere
      {3, "02.03.1984", "Ж"},  // 39: 18-39, other
      {4, "01.03.1984", "М"},  // 40: 40-64, men
      {5, "01.03.1959", "М"},  // 65: 65 and older, men
      {6, "01.01.1994", ""},   // 30, no sex: 18-39, other
      {7, "01.01.1980", "М"},  // a case without examination type
  };
  for (const auto& p : patients) {
    Sql << Person(p.Prs, p.Bith, "Пациент", p.Sex);
    // Both branches spell out the type because a bare braced list cannot be an operand of the
    // conditional operator.
    Case(p.Prs, p.Prs, p.Prs == 7 ? std::initializer_list<int>{} : std::initializer_list<int>{1});
    Service(p.Prs * 10, p.Prs, p.Prs, 1, 2, {{"I10", "1"}});
  }
  Commit();
  Make();
  const TRepRecordedLink* link = Run(113, "PrsSlDspDSAgeSex.fr3");
  ASSERT_NE(link, nullptr);
  // The counters run in threes over the bands 18-39, 40-64 and 65 up: men 1/1/1 (patients 1, 4,
  // 5), others 2 and two empty (patients 3 and 6), both together 3/1/1. Patient 2 is too young and
  // patient 7 has no examination type, so neither is counted.
  EXPECT_EQ(Str(Rows(link, {"MDEXMTP_ID", "CNTRCTTP_ID", "CNTRCT_ID", "DSUN_CD"},
                     {"CNT_4", "CNT_5", "CNT_6", "CNT_7", "CNT_8", "CNT_9", "CNT_10", "CNT_11", "CNT_12"})),
            Str({"1|1|1|I10=1/1/1/2///3/1/1"}));
  EXPECT_EQ(Texts(link, "CNTRCT_DESCR"), QStringList{"Д-1 с: 01.01.2024 по: 31.12.2024 Завод"});
  EXPECT_EQ(Texts(link, "CNTRCTTP_NAME"), QStringList{"С юридическим лицом"});
  const QStringList descr = Var("RepPrmDescr").split(QChar(13));
  ASSERT_EQ(descr.size(), 4) << Var("RepPrmDescr").toStdString();
  EXPECT_EQ(descr[3], "Вид счета: Не задано");
  // The age rule by itself.
  struct {
    const char* Bith;
    // Bands are 0 for 18-39, 1 for 40-64, 2 for 65 and older, and -1 for a patient who is not
    // counted.
    int Band;
  } ages[] = {{"01.06.2006", 0}, {"01.01.2007", -1}, {"02.03.1984", 0}, {"01.03.1984", 1}, {"02.03.1959", 1},
              {"01.03.1959", 2}};
  // The lower limit looks at the whole year, the other two at the given day. Someone born
  // 01.06.2006 is 17 on that day but already in band 0, while 02.03.1984 is still 39 and stays in
  // band 0, though 40 a day later.
  for (const auto& a : ages)
    EXPECT_EQ(TRepPrsSlDspDSAgeSex::AgeBand(TBirthDate(QDate::fromString(a.Bith, "dd.MM.yyyy")), QDate(2024, 3, 1)), a.Band)
        << a.Bith;
  // The account-kind filter; a bad region list runs nothing.
  Prm.PrmOssidAccTpSetChecked = true;
  // No case here has an account kind, so nothing matches. The report still runs and gives a link,
  // just without rows.
  Prm.OssidAccTpIdSet.Set("5");
  link = Run(113, "PrsSlDspDSAgeSex.fr3");
  ASSERT_NE(link, nullptr);
  EXPECT_TRUE(link->Rows.empty());
  Prm.IsPrmRgnTpChecked = true;
  // The empty items after the commas make the list invalid.
  Prm.RgnTpIdSet.Set("1,,");
  Run(113, "PrsSlDspDSAgeSex.fr3", false);
  EXPECT_FALSE(Errors.Messages.isEmpty());
}

namespace {
// A dispensary record opened at a visit (its staff set) and ended at another.
void DspRecord(QStringList& sql, int id, int prs, const char* opened, int set, const char* ended = nullptr) {
  // Visit, service and diagnosis of the opening share the number id * 10, and the closing visit is
  // the next one: record 1 uses 10 and 11. The staff set of the opening visit decides whose record
  // it is when the report is narrowed to a doctor.
  sql << QStringLiteral("INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID) VALUES (%1, %2, '%3', %4)")
             .arg(id * 10)
             .arg(prs)
             .arg(QLatin1String(opened))
             .arg(set)
      << QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, TPP_CD) VALUES (%1, %1, 1)").arg(id * 10)
      << QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD, DSTP_CD) VALUES (%1, %1, %2, 'I109', "
                        "1)")
             .arg(id * 10)
             .arg(prs);
  // The closing visit has staff set 2 and carries no service or diagnosis; the record refers to
  // the visit itself.
  if (ended)
    sql << QStringLiteral("INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID) VALUES (%1, %2, '%3', 2)")
               .arg(id * 10 + 1)
               .arg(prs)
               .arg(QLatin1String(ended));
  // Without an end the record stores NULL and counts as still open.
  sql << QStringLiteral("INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG, VISMD_ID_END) VALUES (%1, %2, %3, %4)")
             .arg(id)
             .arg(prs)
             .arg(id * 10)
             .arg(ended ? QString::number(id * 10 + 1) : QStringLiteral("NULL"));
}
}  // namespace

TEST_F(RepPrsSlDspSum, DispensaryGroupMovement) {
  Sql << Person(1, "01.01.1980", "Первов", "М") << Person(2, "01.01.1981", "Второв", "М")
      << Person(3, "15.03.2009", "Третьев", "М")  // 14 on 01.03, 15 on 31.03
      << Person(4, "01.01.1990", "Четвертов", "М");
  DspRecord(Sql, 1, 1, "15.01.2024 10:00:00", 2, "01.03.2024 09:00:00");  // closed on the first day
  DspRecord(Sql, 2, 2, "31.03.2024 15:00:00", 3);                          // opened late on the last day
  DspRecord(Sql, 3, 3, "10.01.2024 12:00:00", 2);                          // the child, throughout
  // Finished courses: patient 1 with the observed diagnosis, patient 4 with
  // one nobody observes.
  Sql << "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, TPP_CD, PRSCS_DT_BEG, PRSCS_DT_END) VALUES (1, 1, 1, '01.03.2024', "
         "'05.03.2024')"
      << "INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (1, 'I109', 1)"
      << "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, TPP_CD, PRSCS_DT_BEG, PRSCS_DT_END) VALUES (2, 4, 1, '01.03.2024', "
         "'10.03.2024')"
      << "INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (2, 'J45', 1)";
  Commit();
  Make();
  // The order must match the counter strings below. Each group of three is the total, the children
  // (_0) and those aged 15 and over but not yet adult (_15).
  const char* const fields[] = {"CNT_BEG", "CNT_BEG_0", "CNT_BEG_15", "CNT_BEG_SM", "CNT_BEG_SM_0", "CNT_BEG_SM_15",
                                "CNT_DB",  "CNT_DB_0",  "CNT_DB_15",  "CNT_CR",     "CNT_CR_0",     "CNT_CR_15",
                                "CNT_END", "CNT_END_0", "CNT_END_15", "CNT_STAC",   "CNT_STAC_0",   "CNT_STAC_15"};
  // All doctors: patients 1 and 3 are there at the start (2, one a child), patient 2 is added (1),
  // which makes 3 in CNT_BEG_SM. Patient 1 leaves on the first day (1), so 2 remain. Patient 3
  // turns 15 on 15.03 and moves from CNT_BEG_0 to CNT_END_15.
  struct {
    const char* Name;
    int Doct;
    const char* Counters;
  } cases[] = {{"all doctors", -1, "2/1//3/1/0/1///1///2//1/1//"}, {"doctor 7", 7, "///1/0/0/1//////1///1//"}};
  for (const auto& c : cases) {
    // Doctor 7 opened just the record of patient 2, so the start is empty and one is added.
    // CNT_STAC is still 1: the finished course of patient 1 is counted whichever doctor is chosen.
    Prm.DoctId = c.Doct;
    const TRepRecordedLink* link = Run(89, "PersCntDspMoveSimple.fr3");
    ASSERT_NE(link, nullptr) << c.Name;
    ASSERT_EQ(link->Rows.size(), 1u) << c.Name;  // no row for the course without observation
    QStringList values;
    for (const char* f : fields) values << Texts(link, f).first();
    EXPECT_EQ(values.join('/').toStdString(), c.Counters) << c.Name;
    // The stored code I109 is printed with a dot after the third character.
    EXPECT_EQ(Texts(link, "DS_CD"), QStringList{"I10.9"});
    EXPECT_EQ(Texts(link, "DS_DESCR"), QStringList{"Диагноз I109"});
  }
  EXPECT_EQ(Var("RepTitle"), "Движение диспансерной группы больных за период: 01.03.2024 - 31.03.2024");
  // The choice of doctor 7 in the last run is not mentioned in the description.
  EXPECT_EQ(Var("RepPrmDescr"), "");
  // A row that cannot be written ends the build: one error box, no report.
  MsgRecorder boxes;
  // Drops what the earlier runs showed, so the emptiness check below speaks for this run alone.
  Shown.clear();
  Prm.DoctId = -1;
  Prm.RepFileName.Set(Report("PersCntDspMoveSimple.fr3"));
  // The report object is made by hand, not through Run(), because the test needs its data set
  // clDSSel between Prepare() and Execute().
  TRepPersCntDispMoveSimple rep(Obj->DtMdObj(), &Prm);
  ASSERT_TRUE(rep.Prepare());
  // BeforePost fires before a row is stored, so the exception stops the first row the report tries
  // to write.
  rep.clDSSel->BeforePost = [](TDataSet*) { throw Exception(QStringLiteral("Запись не сохранена")); };
  // The exception must not leave Execute(): it returns false, and its text reaches the user in a
  // single box.
  EXPECT_FALSE(rep.Execute(true));
  EXPECT_TRUE(Shown.empty());
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_TRUE(boxes.Last().contains("Запись не сохранена")) << boxes.Last().toStdString();
}
