// The comorbidity list, the oncology list and the short course lists run
// through their operations with the templates of the Report folder.
#include "BrindleReportTest.h"
#include "MsgRecorder.h"
#include "RepComorbidn.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

// The fixture loads one data set that serves four reports: comorbidity, oncology, operation counts
// and transfers. The patients are chosen so that each one meets or misses a selection rule for a
// different reason. Vis builds the statements of a visit, and Row joins some fields of one report
// row into a text, so that a whole row is compared at once.
class RepComorbidn : public BrindleReportTest {
protected:
  void SetUp() override {
    BrindleReportTest::SetUp();
    QStringList sql = Person(1, "06.03.1980", "Аа", "Ж") + Person(2, "01.01.1990", "Бб", "М") +
                      Person(3, "01.01.1970", "Вв", "М") + Person(4, "01.01.1960", "Гг", "Ж");
    // The visit's own goal code and its V025 code are separate values. Visits refer to the first,
    // while the report's visit counters are checked against the second.
    for (const auto& [cd, v025] : std::vector<std::pair<int, const char*>>{{10, "1.0"}, {13, "1.3"}, {23, "2.3"}})
      sql << QStringLiteral("INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025) VALUES (%1, '%2')").arg(cd).arg(v025);
    // 1: I25 in March, E11 ten months before; 2: E11 thirteen months before;
    // 3: J44 with E11; 4: I10 with a complication I48, no district.
    sql << Vis(1, 1, "10.03.2024 09:30", 10, {{"I251", 1}}) << Vis(2, 1, "10.05.2023", 13, {{"E119", 2}})
        << Vis(3, 2, "12.03.2024", 10, {{"I251", 1}}) << Vis(4, 2, "01.02.2023", 10, {{"E119", 2}})
        << Vis(5, 3, "12.03.2024", 10, {{"J440", 1}, {"E119", 2}})
        << Vis(6, 4, "31.03.2024 17:45", 23, {{"I10", 1}, {"I48", 3}});
    // Only patient 1 has a district. The others have none, which decides the order of the rows in
    // the comorbidity list.
    sql << "INSERT INTO UCH (UCH_CD, UCH_NAME) VALUES (7, 'Участок 7')"
        << "INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG) VALUES (1, 1, 7, '01.01.2020')"
        // A certificate of ten days and its continuation.
        << "INSERT INTO HOSPSHEET (HSPSH_ID, PRS_ID, LPU_ID_END, HSPSHSL_DT_BEG, HSPSHSL_DT_END, DSUN_CD_END) VALUES (1, "
           "1, 5, '01.03.2024', '10.03.2024', 'I251')"
        << "INSERT INTO HOSPSHEET (HSPSH_ID, PRS_ID, LPU_ID_END, HSPSHSL_DT_BEG, HSPSHSL_DT_END, DSUN_CD_END, "
           "HSPSH_ID_PAR) VALUES (2, 1, 5, '11.03.2024', '15.03.2024', 'I251', 1)"
        << "INSERT INTO PERSINV (PRSINV_ID, PRS_CD, PRSINV_DT_BEG) VALUES (1, 1, '05.03.2024')"
        << "INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME) VALUES (1, 'Стационар')"
        << "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, USLGRP_CD) VALUES (41, 'U41', 'Койко-день', 1)"
        // Course 1 transferred to institution 6; course 2 without a receiver.
        << "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (3, 5, 'P3', 'Терапия')"
        << "INSERT INTO PERSCURS (PRSCS_CD, LPU_ID, PRS_CD, USL_ID, PRSCS_DT_BEG, PRSCS_DT_END, LPU_ID_OUT, PODR_ID) VALUES "
           "(1, 5, 1, 41, '18.03.2024', '20.03.2024', 6, 3)"
        << "INSERT INTO PERSCURS (PRSCS_CD, LPU_ID, PRS_CD, USL_ID, PRSCS_DT_BEG, PRSCS_DT_END) VALUES (2, 5, 2, 41, "
           "'18.03.2024', '22.03.2024')"
        << "INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (1, 'I251', 1)"
        << "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME) VALUES (1, 'A16.1', 'Операция')"
        << "INSERT INTO PERSCURSOPER (PRSCSOP_ID, PRSCS_ID, OPER_ID, PRSCSOP_DT_BEG) VALUES (1, 1, 1, '18.03.2024')"
        << "INSERT INTO PERSCURSOPER (PRSCSOP_ID, PRSCS_ID, OPER_ID, PRSCSOP_DT_BEG) VALUES (2, 1, 1, '19.03.2024')"
        << "INSERT INTO PERSCURSOPER (PRSCSOP_ID, PRSCS_ID, OPER_ID, PRSCSOP_DT_BEG) VALUES (3, 2, 1, '19.03.2024')"
        << "INSERT INTO PERSSLONC (PRSSLONC_ID, PRS_ID, PRSSLONC_DT, PRSSLONC_SUSP) VALUES (1, 1, '15.03.2024', 1)"
        << "INSERT INTO PERSSLONC (PRSSLONC_ID, PRS_ID, PRSSLONC_DT, PRSSLONC_SUSP) VALUES (2, 2, '16.03.2024', 0)"
        << "INSERT INTO PERSSLONC (PRSSLONC_ID, PRS_ID, PRSSLONC_DT) VALUES (3, 2, '17.03.2024')";
    // The rows are committed before Make creates the object that runs the reports.
    ExecCommitted(sql);
    Make();
    Prm.LPUId = 5;
    Prm.DtBeg = DateToPrm(QDate(2024, 3, 1));
    Prm.DtEnd = DateToPrm(QDate(2024, 3, 31));
  }
  // A visit of institution 5 with one service and its diagnoses (code, type).
  static QStringList Vis(int id, int prs, const char* dt, int goal, std::initializer_list<std::pair<const char*, int>> ds) {
    QStringList out = {
        QStringLiteral("INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, LPU_ID, VISGL_CD) VALUES (%1, %2, '%3', 5, %4)")
            .arg(id)
            .arg(prs)
            .arg(QLatin1String(dt))
            .arg(goal),
        QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, TPP_CD) VALUES (%1, %1, 1)").arg(id)};
    // Diagnosis keys are the visit id times ten plus a running number: visit 5 gets 50 and 51.
    // More than ten diagnoses on one visit would run into the keys of the next.
    int n = 0;
    for (const auto& [code, tp] : ds)
      out << QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD, DSTP_CD) VALUES (%1, %2, %3, '%4', "
                            "%5)")
                 .arg(id * 10 + n++)
                 .arg(id)
                 .arg(prs)
                 .arg(QLatin1String(code))
                 .arg(tp);
    return out;
  }
  static QString Row(const TRepRecordedLink* link, int r, std::initializer_list<const char*> fields) {
    QStringList v;
    // QStringList::value gives an empty text for a row that does not exist, so a missing row shows
    // up as a failed comparison and not as an index out of range.
    for (const char* f : fields) v << Texts(link, f).value(r);
    return v.join('|');
  }
};

}  // namespace

TEST_F(RepComorbidn, ComorbidityList) {
  // For a period from 1 March 2024 the look-back begins on 1 March 2023. The E11 of patient 1 on
  // 10 May 2023 is inside it, that of patient 2 on 1 February 2023 is not. Patient 3 has E11 in
  // the period, but with J44 as the main diagnosis. Patient 4 qualifies through I10 with the
  // complication I48.
  const TRepRecordedLink* link = Run(140, "PrsLstComorbidn.fr3");
  // No district sorts first; E11 ten months before counts, thirteen not; J44 never.
  EXPECT_EQ(Col(link, "PRS_ID"), QVariantList({4, 1}));
  // This visit took place on 31 March at 17:45, so the row also shows that the last day of the
  // period counts to its end. Its goal 2.3 gives the 1 in the last counter.
  EXPECT_EQ(Row(link, 0, {"UCH_CD", "UCH_NAME", "DSUN_CD_MN_SET", "DSUN_CD_SOP_SET", "DSUN_CD_OSL_SET", "VISMDPROF_CNT"}),
            "0||I10||I48|1");
  // The ten-day certificate and its continuation count as one certificate of 10 days; the five
  // days of the continuation are not added. The visit of May 2023 supplies the E11 but lies before
  // the period, so its goal 1.3 leaves the second visit counter at 0.
  EXPECT_EQ(Row(link, 1,
                {"UCH_CD", "UCH_NAME", "PRS_DESCR", "DSUN_CD_MN_SET", "DSUN_CD_SOP_SET", "HSPSH_CNT", "HSPSH_DAY_CNT",
                 "PRSCS_CNT", "VISMDZAB_CNT", "VISMDDISPNABL_CNT", "VISMDPROF_CNT", "PRSINV_CNT"}),
            "7|Участок 7|Аа Имя Отчество, Ж, 06.03.1980|I25.1|E11.9|1|10|1|1|0|0|1");
  EXPECT_EQ(Var("RepTitle"), "Список пациентов с коморбидной патологией за период: 01.03.2024 - 31.03.2024");
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_TRUE(PageText().contains("Участок 7"));
  // The look-back of a leap day.
  const struct {
    QDate Beg, Back;
  } dates[] = {{QDate(2024, 3, 1), QDate(2023, 3, 1)}, {QDate(2024, 2, 29), QDate(2023, 2, 28)}};
  // One year back from 29 February 2024 there is no such day, and the result is the last day of
  // February, 28 February 2023.
  for (const auto& d : dates) EXPECT_EQ(TRepComorbidn::LookBackDate(d.Beg), d.Back) << d.Beg.toString().toStdString();
  // A failing statement: the error shown, no report.
  ExecCommitted({"ALTER TABLE PERSINV DROP PRSINV_DT_BEG"});
  // The recorder is created only now, after the successful run, so the box it counts comes from
  // the failing one.
  MsgRecorder boxes;
  Run(140, "PrsLstComorbidn.fr3", false);
  EXPECT_TRUE(Shown.empty());
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].Kind, TMsgKind::Error);
}

TEST_F(RepComorbidn, OncologyAndCourseLists) {
  const TRepRecordedLink* link = Run(141, "PersSlOncLst.fr3");
  // Only a stored 1 reads as yes. Both 0 and NULL read as no, as the second and third records
  // show.
  EXPECT_EQ(Texts(link, "PRSSLONC_SUSP"), QStringList({"Да", "Нет", "Нет"}));
  EXPECT_EQ(Texts(link, "PRS_DESCR").value(0), "1, Аа Имя, Отчество, Ж, 06.03.1980");
  EXPECT_EQ(Var("RepTitle"), "Список пациентов со слкчаями ЗНО за период: 01.03.2024 - 31.03.2024");
  // Operations by age: two operations of one course count one course.
  link = Run(36, "PrsCsOpCnt.fr3");
  // The rows are collected and sorted here, so the check does not depend on the order the report
  // gives them. A null link leaves the list empty and fails the comparison below instead of being
  // dereferenced.
  QStringList ops;
  for (int r = 0; link && r < int(link->Rows.size()); ++r) ops << Row(link, r, {"OPER_CD", "PRS_AGE", "PRSCSOP_CNT"});
  ops.sort();
  // Patient 1, born on 6 March 1980, is 44 at the operations of 18 and 19 March 2024, and patient
  // 2 is 34. Course 1 has operation A16.1 twice and still counts 1.
  EXPECT_EQ(ops, QStringList({"A16.1|34|1", "A16.1|44|1"}));
  EXPECT_EQ(Var("RepTitle"), "Количество операций за период: 01.03.2024 - 31.03.2024");
  // Transfers: only the course with a receiving institution.
  link = Run(37, "PrsCsLstLPUOut.fr3");
  // Course 2 lies in the same period but has no LPU_ID_OUT, so patient 2 is absent.
  EXPECT_EQ(Col(link, "PRS_CD"), QVariantList({1}));
  EXPECT_EQ(Texts(link, "PODR_NAME_JOIN"), QStringList({"Терапия"}));
  EXPECT_EQ(Var("RepTitle"), "Список пациентов, переведенных в другие организации за период: 01.03.2024 - 31.03.2024");
  // An empty period: empty lists.
  Prm.DtBeg = DateToPrm(QDate(2023, 1, 1));
  // January 2023 lies before the earliest visit, course and oncology record of the fixture, so all
  // four lists have nothing to select.
  Prm.DtEnd = DateToPrm(QDate(2023, 1, 31));
  for (const auto& [slot, templ] : std::vector<std::pair<int, const char*>>{
           {36, "PrsCsOpCnt.fr3"}, {37, "PrsCsLstLPUOut.fr3"}, {140, "PrsLstComorbidn.fr3"}, {141, "PersSlOncLst.fr3"}}) {
    link = Run(slot, templ);
    // With nothing selected the dataset must still be bound to the report: a null link would mean
    // that it never got there, which is different from having no rows.
    ASSERT_NE(link, nullptr) << slot;
    EXPECT_TRUE(link->Rows.empty()) << slot;
  }
}

TEST_F(RepComorbidn, VisitGoalsByVisitAndByCase) {
  // Patient 1 also: a dispensary visit; a case of goal "3.0" with two visits
  // and one each of goals "2.2" and "3.1".
  QStringList sql = {"INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025) VALUES (22, '2.2')",
                     "INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025) VALUES (30, '3.0')",
                     "INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025) VALUES (31, '3.1')"};
  // Goal code 13 is V025 goal 1.3. Unlike the visit of May 2023 with the same goal, this one is
  // inside the period and must be counted.
  sql << Vis(7, 1, "14.03.2024", 13, {{"I251", 1}});
  // The tuples hold the case id, the goal code and the end date. The three cases belong to patient
  // 1 and end within the period.
  for (const auto& [id, goal, end] : std::vector<std::tuple<int, int, const char*>>{{1, 30, "20.03.2024"},
                                                                                    {2, 22, "21.03.2024"},
                                                                                    {3, 31, "22.03.2024"}})
    sql << QStringLiteral("INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, LPU_ID, DSUN_CD, VISGL_ID, PRSSL_DT_END) VALUES (%1, 1, "
                          "5, 'I251', %2, '%3')")
               .arg(id)
               .arg(goal)
               .arg(QLatin1String(end));
  // The pairs hold a visit and its case: visits 21 and 22 belong to case 1, 23 to case 2 and 24 to
  // case 3. These visits have no goal of their own, so the goal can be found only through the case
  // linked to their service.
  for (const auto& [vis, sl] : std::vector<std::pair<int, int>>{{21, 1}, {22, 1}, {23, 2}, {24, 3}})
    sql << QStringLiteral("INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, LPU_ID) VALUES (%1, 1, '15.03.2024', 5)").arg(vis)
        << QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, PRSSL_ID, TPP_CD) VALUES (%1, %1, %2, 1)")
               .arg(vis)
               .arg(sl);
  ExecCommitted(sql);
  const TRepRecordedLink* link = Run(140, "PrsLstComorbidn.fr3");
  // Patient 1 is the second row because patient 4, without a district, sorts first. The counters
  // checked next are 3 for visit 1 with goal 1.0 plus visits 21 and 22, 1 for visit 7, and 2 for
  // visits 23 and 24. Case 1 thus adds its two visits and not a single case.
  ASSERT_EQ(Col(link, "PRS_ID").value(1), QVariant(1));
  // "1.0" and two visits of the "3.0" case; "1.3"; "2.2" and "3.1".
  EXPECT_EQ(Row(link, 1, {"VISMDZAB_CNT", "VISMDDISPNABL_CNT", "VISMDPROF_CNT"}), "3|1|2");
}
