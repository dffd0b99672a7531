// The cohort lists of the user-report library, run through their operations
// with the templates of the Report folder on generated patients; the rows
// asserted as the report read them and on the prepared pages.
#include "BrindleReportTest.h"
#include "ClientDataSet.h"
#include "DMBrindle.h"

#include <QDate>
#include <gtest/gtest.h>

using BrindleCohort = BrindleReportTest;

// Patients are listed by the age they reach in the chosen year: the two born in 1990 are listed at
// 21 and 24 but not at 22. A privilege or a kind of attachment is then added as a filter, and the
// same rows are checked for the policy columns, the texts and a refused id list.
TEST_F(BrindleCohort, DispensaryYearByAgePrivilegeAndAttachment) {
  // 1: born 1990, district attachment; 2: born 1991, privilege 7 and an OMS
  // policy; 3: born 1990, accepted on application; 4: born 1990, woman.
  QStringList sql = Person(1, "15.05.1990", "Аа", "М") + Person(2, "20.06.1991", "Бб", "Ж") +
                    Person(3, "01.02.1990", "Вв", "М", "PRS_SRVCE_DT_BEG='01.01.2005'");
  // The '1' stored under TPP_CD_OMS is the TPP_CD of patient 2's policy below, which is how that
  // policy counts as an OMS one.
  sql << "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'TPP_CD_OMS', '1')"
      << "INSERT INTO PRVLG (PRVLG_ID, PRVLG_CD, PRVLG_NAME) VALUES (7, '010', 'Инвалид')"
      << "INSERT INTO PERSPRVLG (PRSPRVLG_ID, PRS_CD, PRVLG_ID, PRSPRVLG_DT_BEG) VALUES (1, 2, 7, '01.01.2000')"
      << "INSERT INTO UCH (UCH_CD, UCH_NAME) VALUES (5, 'Участок 5')"
      << "INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG) VALUES (1, 1, 5, '01.01.2000')"
      << "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, RGN_CD, INSC_NAME) VALUES (1, '72001', '72', 'СК')"
      << "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_SER, PRSINS_POLICY_NMB, "
         "PRSINS_DT_BEG) VALUES (1, 2, 1, 1, 'АБ', '123', '01.01.2010')";
  // The rows are committed before Make, and Prm is filled only after it; the other tests keep the
  // same order.
  ExecCommitted(sql);
  Make();
  struct TCase {
    int Year;
    bool Prvlg;
    const char* PrvlgIds;
    bool Attach;
    const char* AttachIds;
    QVariantList Listed;
  };
  const TCase cases[] = {
      {2011, false, "-1", false, "-1", {3, 1}},  // district 0 (none) sorts before 5
      {2014, false, "-1", false, "-1", {3, 1}},
      {2012, false, "-1", false, "-1", {2}},     // 1990 is 22: not listed; 1991 is 21
      {2013, true, "7", false, "-1", {2}},       // the privilege at any age
      {2013, true, "-1", false, "-1", {2}},      // "-1": any privilege valid on 1 January
      {2011, false, "-1", true, "0", {1}},
      {2011, false, "-1", true, "1", {3}},
      {2011, false, "-1", true, "-1", {3, 1}},
  };
  for (const TCase& c : cases) {
    // Prm keeps its values from one run to the next, so each case sets all five fields, even those
    // its filter does not use.
    Prm.Year = std::uint16_t(c.Year);
    Prm.IsPrmPrvlgChecked = c.Prvlg;
    Prm.PrvlgIdSet.Set(c.PrvlgIds);
    Prm.IsPrmPrsMethodAttachChecked = c.Attach;
    Prm.PrsMethodAttachIdSet.Set(c.AttachIds);
    // Run gives the recorded link for this run; the pointer is taken anew each time and not reused
    // from an earlier case.
    const TRepRecordedLink* link = Run(145, "PrsLstDspReq.fr3");
    EXPECT_EQ(Col(link, "PRS_CD"), c.Listed) << c.Year << " " << c.PrvlgIds << " " << c.AttachIds;
  }
  // Both texts come from the last case of the table, 2011 with the attachment filter on "-1", so a
  // case added at the end changes what is expected here. An unchecked filter reads "Не задано", a
  // checked one with "-1" reads "Все".
  EXPECT_EQ(Var("RepTitle"), "Список пациентов подлежащих диспансеризации в: 2011 году");
  EXPECT_EQ(Var("RepPrmDescr"), "Льгота: Не задано; Способ прикрепления: Все");
  // The policy valid on 1 January, empty without one.
  Prm.Year = 2012;
  // The attachment filter left on by the last case is switched off, so only privilege 7 narrows
  // the list to patient 2. Her policy began on 01.01.2010 and is therefore valid on 1 January
  // 2012.
  Prm.IsPrmPrsMethodAttachChecked = false;
  Prm.IsPrmPrvlgChecked = true;
  Prm.PrvlgIdSet.Set("7");
  const TRepRecordedLink* link = Run(145, "PrsLstDspReq.fr3");
  EXPECT_EQ(Texts(link, "INSC_CD"), QStringList({"72001"}));
  EXPECT_EQ(Texts(link, "PRSINS_POLICY_NMB"), QStringList({"123"}));
  EXPECT_EQ(Texts(link, "PRVLG_CD"), QStringList({"010"}));
  EXPECT_EQ(Var("RepPrmDescr"), "Льгота: 010 Инвалид; Способ прикрепления: Не задано");
  EXPECT_TRUE(PageText().contains("Список пациентов подлежащих диспансеризации в: 2012 году")) << PageText().toStdString();
  Prm.Year = 2011;
  Prm.IsPrmPrvlgChecked = false;
  link = Run(145, "PrsLstDspReq.fr3");
  // Patients 3 and 1 have no policy. They still give a row each, with empty policy columns, so two
  // empty strings are expected and not an empty list.
  EXPECT_EQ(Texts(link, "INSC_CD"), QStringList({"", ""}));
  EXPECT_EQ(Texts(link, "PRSINS_DT_BEG"), QStringList({"", ""}));
  // A bad id list: its message, no report.
  Prm.IsPrmPrsMethodAttachChecked = true;
  // One part that is not a number spoils the whole list, although the 0 before it is a valid
  // choice. The last argument of Run tells it that no report is expected.
  Prm.PrsMethodAttachIdSet.Set("0,x");
  Run(145, "PrsLstDspReq.fr3", false);
  EXPECT_EQ(Errors.Messages.size(), 1);
  EXPECT_TRUE(Shown.empty());
}

// Patients 11 and 12 have the same birth date and like diagnoses, and differ only by sex, so the
// absence of 12 shows that women are left out. The service groups choose the source: 1 and 2 read
// the courses, 3 reads the visits.
TEST_F(BrindleCohort, ConscriptsRunEachSourceOnceAndListMenOnly) {
  QStringList sql = Person(11, "10.03.2006", "Аа", "М") + Person(12, "10.03.2006", "Бб", "Ж");
  sql << "INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME) VALUES (1, 'Стационар')"
      << "INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME) VALUES (2, 'Дневной стационар')"
      << "INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME) VALUES (3, 'Поликлиника')"
      << "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, PRSCS_DT_BEG, PRSCS_DT_END) VALUES (1, 11, '01.02.2024', '10.02.2024')"
      << "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, PRSCS_DT_BEG, PRSCS_DT_END) VALUES (2, 11, '01.04.2024', '10.04.2024')"
      << "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, PRSCS_DT_BEG, PRSCS_DT_END) VALUES (3, 12, '01.04.2024', '10.04.2024')"
      << "INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSTP_ID, DSUN_CD) VALUES (1, 1, 'J069')"
      << "INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSTP_ID, DSUN_CD) VALUES (2, 1, 'K297')"
      << "INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSTP_ID, DSUN_CD) VALUES (3, 1, 'K297')";
  // Both visits carry J069, the diagnosis of course 1, so a code that comes from a course and from
  // a visit can be seen twice in the joined text.
  sql << Visit(1, 11, "05.05.2024", "J069") << Visit(2, 12, "05.05.2024", "J069");
  ExecCommitted(sql);
  Make();
  Prm.YearBithBeg = 2005;
  Prm.YearBithEnd = 2007;
  Prm.DtBeg = DateToPrm(QDate(2024, 1, 1));
  Prm.DtEnd = DateToPrm(QDate(2024, 12, 31));
  const std::vector<std::pair<const char*, QStringList>> cases = {
      {"1,3", {"J06.9; K29.7; J06.9"}},  // courses once, then visits
      {"1,2", {"J06.9; K29.7"}},         // both choose the courses: run once
      {"3", {"J06.9"}},
      {"", {}},
  };
  // For "1,3" the text is built from course 1 (J06.9), course 2 (K29.7) and then the visit
  // (J06.9); the repeated code is kept. For "1,2" a second run over the courses would double the
  // first two codes. An empty set gives no rows.
  for (const auto& [groups, expected] : cases) {
    Prm.UslGrpIdSet.Set(groups);
    const TRepRecordedLink* link = Run(51, "PrsLstPriz.fr3");
    EXPECT_EQ(Texts(link, "DSUN_CD_SET"), expected) << groups;
    EXPECT_EQ(Col(link, "PRS_ID"), expected.isEmpty() ? QVariantList() : QVariantList({11})) << groups;
  }
  // The last case has the empty group set, which gives this wording. The title names the birth
  // years and the period because no age is checked yet.
  EXPECT_EQ(Var("RepPrmDescr"), "Группа услуг: не указана");
  EXPECT_EQ(Var("RepTitle"), "Список призывников 2005 - 2007 года рождения, которым оказаны услуги за период: 01.01.2024 - "
                             "31.12.2024");
  // On a date: the age on it; the description lines end with a carriage
  // return but the last.
  Prm.IsPrsAgeChecked = true;
  // Born on 10.03.2006, patient 11 is 18 on 01.06.2024, exactly the lower limit set below, so the
  // limit itself is included.
  Prm.DtCalcAge = DateToPrm(QDate(2024, 6, 1));
  Prm.PrsAgeBeg = 18;
  Prm.PrsAgeEnd = 27;
  // The range J00 to J999 holds J069 but not K297, so course 2 drops out and "J06.9; K29.7; J06.9"
  // becomes "J06.9; J06.9".
  Prm.IsPrmDSBegDSEndChecked = true;
  Prm.DSUnCdBeg.Set("J00");
  Prm.DSUnCdEnd.Set("J999");
  Prm.IsPrmDoctChecked = true;
  // "-1" stands for all doctors: it is described as "Все" and removes no diagnosis.
  Prm.DoctIdSet.Set("-1");
  Prm.UslGrpIdSet.Set("1,3");
  const TRepRecordedLink* link = Run(51, "PrsLstPriz.fr3");
  EXPECT_EQ(Texts(link, "DSUN_CD_SET"), QStringList({"J06.9; J06.9"}));
  EXPECT_EQ(Col(link, "PRS_AGE"), QVariantList({18}));
  EXPECT_EQ(Texts(link, "PRS_DESCR"), QStringList({"Аа Имя Отчество, 10.03.2006"}));
  // With the age checked, the title names the date and the age limits in place of the birth years
  // and the period, though those are still set in Prm.
  EXPECT_EQ(Var("RepTitle"), "Список призывников на дату: 01.06.2024 возраст: 18 - 27 лет");
  EXPECT_EQ(Var("RepPrmDescr"),
            "Диагноз: J00 - J99.9\rВрач: Все\rГруппа услуг: 1, Стационар; 3, Поликлиника");
}

// Each patient born in the period gives a head row without a diagnosis, followed by one row per
// visit. The period limits the birth date and not the visits.
TEST_F(BrindleCohort, BirthDateListsHeadRowsAndVisits) {
  QStringList sql = Person(21, "10.01.2024", "Аа", "Ж") + Person(22, "15.01.2024", "Бб", "М") +
                    Person(23, "15.01.2023", "Вв", "М");
  sql << "INSERT INTO MEDPERSSET (MDPRSSET_ID, MDPRSSET_DESCR) VALUES (1, 'Педиатр')";
  // Visit 1 is later than visit 2, so the rows cannot follow the visit numbers. Patient 23 has a
  // visit in 2024 but was born in 2023 and must stay out.
  sql << Visit(1, 22, "20.02.2024", "Z001") << Visit(2, 22, "20.01.2024", "J069") << Visit(3, 23, "20.02.2024", "J069");
  ExecCommitted(sql);
  Make();
  Prm.DtBeg = DateToPrm(QDate(2024, 1, 1));
  Prm.DtEnd = DateToPrm(QDate(2024, 1, 31));
  Prm.PrsSex.Set("");
  const TRepRecordedLink* link = Run(50, "PersLst17.fr3");
  // Patient 21 has no visits and gives the head row alone; patient 22 gives a head row and two
  // visits. His visit of 20.02 is listed although it lies after the end of the period.
  EXPECT_EQ(Col(link, "PRS_CD"), QVariantList({21, 22, 22, 22}));
  EXPECT_EQ(Texts(link, "DSUN_CD_MAIN"), QStringList({"", "", "J069", "Z001"}));
  EXPECT_EQ(Texts(link, "MDPRSSET_DESCR"), QStringList({"", "", "Педиатр", "Педиатр"}));
  EXPECT_EQ(Texts(link, "PRS_DESCR").value(0), "21, Аа Имя Отчество, Ж, 10.01.2024");
  EXPECT_EQ(Var("RepTitle"), "Список пациентов по дате рождения за период: 01.01.2024 - 31.01.2024");
  // An empty sex above lists both sexes; "Ж" leaves patient 21 with her single head row.
  Prm.PrsSex.Set("Ж");
  EXPECT_EQ(Col(Run(50, "PersLst17.fr3"), "PRS_CD"), QVariantList({21}));
}

// A mother is listed when two of her children were born during her courses, even in different
// courses. Rows multiply by the policies valid at the beginning of the course, and a mother with
// no such policy must not be lost.
TEST_F(BrindleCohort, MothersOfTwinsKeepTheirRowsWithOrWithoutAPolicy) {
  // 31: child 32 born in course 1 (March), child 33 in course 2 (May), two
  // policies valid at both begins; 34: children 35 and 36 in course 3, her
  // only policy begins later; 37: one child only.
  QStringList sql;
  for (const auto& [cd, birth, name] : std::vector<std::tuple<int, const char*, const char*>>{
           {31, "01.01.1990", "Мама"}, {32, "05.03.2024", "Аа"}, {33, "07.05.2024", "Бб"}, {34, "01.01.1992", "Мать"},
           {35, "02.06.2024", "Вв"}, {36, "02.06.2024", "Гг"}, {37, "01.01.1993", "Яя"}, {38, "03.06.2024", "Дд"}})
    sql << Person(cd, birth, name, "Ж");
  sql << "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, PRSCS_DT_BEG, PRSCS_DT_END, TPP_CD) VALUES (1, 31, '01.03.2024', "
         "'10.03.2024', 1)"
      << "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, PRSCS_DT_BEG, PRSCS_DT_END, TPP_CD) VALUES (2, 31, '01.05.2024', "
         "'10.05.2024', 1)"
      << "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, PRSCS_DT_BEG, PRSCS_DT_END, TPP_CD) VALUES (3, 34, '01.06.2024', "
         "'10.06.2024', 1)"
      << "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, PRSCS_DT_BEG, PRSCS_DT_END, TPP_CD) VALUES (4, 37, '01.06.2024', "
         "'10.06.2024', 1)"
      << "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (1, 'ОМС')";
  // Each pair is the child first and the mother second, in the column order of the insert.
  for (const auto& [child, par] : std::vector<std::pair<int, int>>{{32, 31}, {33, 31}, {35, 34}, {36, 34}, {38, 37}})
    sql << QStringLiteral("INSERT INTO PERSPAR (PRS_CD, PRS_CD_PAR) VALUES (%1, %2)").arg(child).arg(par);
  // Policies 111 and 222 have no end date and begin before both courses of 31. Policy 333 begins
  // in 2025, after the course of 34 in June 2024.
  sql << "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, PRSINS_POLICY_NMB, PRSINS_DT_BEG) VALUES (1, 31, 1, '111', "
         "'01.01.2020')"
      << "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, PRSINS_POLICY_NMB, PRSINS_DT_BEG) VALUES (2, 31, 1, '222', "
         "'01.01.2023')"
      << "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, PRSINS_POLICY_NMB, PRSINS_DT_BEG) VALUES (3, 34, 1, '333', "
         "'01.01.2025')";
  ExecCommitted(sql);
  Make();
  Prm.DtBeg = DateToPrm(QDate(2024, 1, 1));
  Prm.DtEnd = DateToPrm(QDate(2024, 12, 31));
  const TRepRecordedLink* link = Run(106, "PersLstChld2.fr3");
  // Mother 31 gives 2 children x 2 policies = 4 rows, and mother 34 gives 2 children with one
  // empty policy each = 2 rows. Mother 37, with one child, gives none.
  EXPECT_EQ(Texts(link, "PRS_SURNAME_PAR"), QStringList({"Мама", "Мама", "Мама", "Мама", "Мать", "Мать"}));
  EXPECT_EQ(Texts(link, "PRS_SURNAME"), QStringList({"Аа", "Аа", "Бб", "Бб", "Вв", "Гг"}));
  // The numbers repeat for each child, 111 before 222, so the three lists must be read together,
  // position by position.
  EXPECT_EQ(Texts(link, "PRSINS_POLICY_NMB"), QStringList({"111", "222", "111", "222", "", ""}));
  EXPECT_EQ(Texts(link, "TPP_NAME").value(0), "ОМС");
  EXPECT_EQ(Var("RepTitle"), "Список двойняшек за период: 01.01.2024 - 31.12.2024");
}

// Two reports read the same methods: the first shows what is in use on a date, the second what was
// begun at the visits of a period.
TEST_F(BrindleCohort, ContraceptionOnADateAndBegunInAPeriod) {
  // 41: method 1 begun 01.02, methods 2 and 3 begun 01.03 (3 ended at the
  // visit of 15.03); 42: one method and two attachments valid on 15.03.
  QStringList sql = Person(41, "10.03.1995", "Аа", "Ж") + Person(42, "10.03.1996", "Бб", "Ж");
  sql << "INSERT INTO CONTR (CONTR_CD, CONTR_NAME) VALUES (1, 'ВМС')"
      << "INSERT INTO CONTR (CONTR_CD, CONTR_NAME) VALUES (2, 'КОК')"
      << "INSERT INTO CONTR (CONTR_CD, CONTR_NAME) VALUES (3, 'Барьерный')"
      << "INSERT INTO DSCHAR (DSCH_CD, DSCH_CD_EXT, DSCH_NAME) VALUES (1, '+', 'Впервые')"
      << "INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG) VALUES (1, 42, 1, '01.01.2020')"
      << "INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG) VALUES (2, 42, 2, '01.01.2021')"
      << "INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG, PRSUCH_DT_END) VALUES (3, 42, 3, '01.01.2019', "
         "'31.12.2019')";
  // Visit 2 has a main diagnosis with the character of DSCHAR row 1 and, from the next insert, a
  // second diagnosis without one. That gives both forms of the text expected below, "N970/+" and
  // "Z301/".
  sql << Visit(1, 41, "01.02.2024", "Z300") << Visit(2, 41, "01.03.2024", "N970", 1, "1")
      << "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD, DSTP_CD) VALUES (20, 2, 41, 'Z301', 2)"
      << Visit(3, 41, "15.03.2024", "Z300") << Visit(4, 42, "01.03.2024", "Z300");
  // The end is held as text because it goes into the statement unquoted, either as NULL or as the
  // number of the closing visit.
  for (const auto& [id, prs, cntr, beg, end] : std::vector<std::tuple<int, int, int, int, const char*>>{
           {1, 41, 1, 1, "NULL"}, {2, 41, 2, 2, "NULL"}, {3, 41, 3, 2, "3"}, {4, 42, 1, 4, "NULL"}})
    sql << QStringLiteral("INSERT INTO PERSCONTR (PRSCNTR_ID, PRS_CD, CNTR_ID, VISMD_CD_BEG, VISMD_CD_END) VALUES (%1, "
                          "%2, %3, %4, %5)")
               .arg(id)
               .arg(prs)
               .arg(cntr)
               .arg(beg)
               .arg(QLatin1String(end));
  ExecCommitted(sql);
  Make();
  // The date is the day of visit 3, which ended method 3: a method still counts on the day it
  // ends.
  Prm.Dt = DateToPrm(QDate(2024, 3, 15));
  Prm.PrsAgeBeg = 0;
  Prm.PrsAgeEnd = 99;
  const TRepRecordedLink* link = Run(26, "PersLstContr.fr3");
  // Patient 41 (no attachment) with the methods of 01.03; 42 once per valid attachment.
  EXPECT_EQ(Col(link, "PRS_CD"), QVariantList({41, 41, 42, 42}));
  // Patient 41 shows only the methods of her latest beginning, 01.03; method 1 of 01.02 is absent
  // although it has no end. Patient 42 has one method but two rows, for districts 1 and 2; the
  // attachment to district 3 ended in 2019.
  EXPECT_EQ(Texts(link, "CONTR_NAME"), QStringList({"Барьерный", "КОК", "ВМС", "ВМС"}));
  EXPECT_EQ(Texts(link, "PRS_SEX"), QStringList({"Ж", "Ж", "Ж", "Ж"}));
  // Only the start is compared; the age that follows is left out of the check.
  EXPECT_TRUE(Texts(link, "PRS_DESCR").value(0).startsWith("41, Аа Имя Отчество, Ж, 10.03.1995, Возраст: "))
      << Texts(link, "PRS_DESCR").value(0).toStdString();
  EXPECT_EQ(Var("RepTitle"), "Список пациентов по контрацепции на дату: 15.03.2024");
  EXPECT_EQ(Var("RepPrmDescr"), "Возраст с 0 по 99 лет");
  // Begun at the visits of March: the visit of two methods once per method,
  // with all its diagnoses; a range with an empty end applies nothing.
  Prm.DtBeg = DateToPrm(QDate(2024, 3, 1));
  // March leaves out visit 1 and so method 1. Visit 3 lies in the period but began no method, so
  // it gives no row either.
  Prm.DtEnd = DateToPrm(QDate(2024, 3, 31));
  Prm.IsPrmDSBegDSEndChecked = true;
  Prm.DSUnCdBeg.Set("N97");
  Prm.DSUnCdEnd.Set("");
  link = Run(32, "PersLstContrBeg.fr3");
  EXPECT_EQ(Col(link, "VISMD_CD"), QVariantList({2, 2, 4}));
  // The two rows of visit 2 are sorted before they are compared, so the test does not depend on
  // the order of methods within one visit.
  QStringList methods = Texts(link, "CONTR_NAME").mid(0, 2);
  methods.sort();
  EXPECT_EQ(methods, QStringList({"Барьерный", "КОК"}));
  EXPECT_EQ(Texts(link, "CONTR_NAME").value(2), "ВМС");
  // Each row carries all the diagnoses of its visit, so the two rows of visit 2 have the same
  // text. The slash stays when a diagnosis has no character.
  EXPECT_EQ(Texts(link, "DS_DESCR"), QStringList({"N970/+, Z301/", "N970/+, Z301/", "Z300/"}));
  EXPECT_EQ(Var("RepPrmDescr"), "Врач: Не задано; Диагноз: Не задано; Возраст: Не задано");
  // With both ends given the range applies: N970 of visit 2 lies within N97 to N979, while Z300 of
  // visit 4 does not, and the description now names the range.
  Prm.DSUnCdEnd.Set("N979");
  EXPECT_EQ(Col(Run(32, "PersLstContrBeg.fr3"), "VISMD_CD"), QVariantList({2, 2}));
  EXPECT_EQ(Var("RepPrmDescr"), "Врач: Не задано; Диагноз: N97 - N97.9; Возраст: Не задано");
}

// Two reports are checked on separate groups of patients: 51 to 54 have only visits and 55 to 57
// only courses. For visits, a valid policy without an insurer is enough to be listed; for courses,
// a policy that has a number is enough to stay out.
TEST_F(BrindleCohort, PatientsWithoutAUsablePolicy) {
  // 51: two valid policies, one without an insurer; 52: no policy at all;
  // 53: a valid policy with an insurer; 54: 51's case but its only
  // attachment has ended. All have a visit in March.
  QStringList sql;
  for (int cd : {51, 52, 53, 54}) sql << Person(cd, "01.01.1980", cd == 51 ? "Аа" : cd == 52 ? "Бб" : "Вв", "М");
  sql << "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, RGN_CD, INSC_NAME) VALUES (1, '72001', '72', 'СК')"
      << "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_DT_BEG) VALUES (1, 51, 1, 1, '01.01.2020')"
      << "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, PRSINS_DT_BEG) VALUES (2, 51, 1, '01.01.2021')"
      << "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_DT_BEG) VALUES (3, 53, 1, 1, '01.01.2020')"
      << "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, PRSINS_DT_BEG) VALUES (4, 54, 1, '01.01.2021')"
      << "INSERT INTO UCH (UCH_CD, UCH_NAME) VALUES (7, 'Участок 7')"
      << "INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG) VALUES (1, 51, 7, '01.01.2020')"
      << "INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG, PRSUCH_DT_END) VALUES (2, 54, 7, '01.01.2020', "
         "'31.12.2023')";
  // The patient number serves as the visit number too, which keeps the visit keys distinct.
  for (int cd : {51, 52, 53, 54}) sql << Visit(cd, cd, "05.03.2024", "J069");
  // Courses of April: 55's policy has a number but no series; 56 has none;
  // 57's policy has neither series nor number.
  for (int cd : {55, 56, 57}) sql << Person(cd, "01.01.1970", cd == 55 ? "Гг" : cd == 56 ? "Дд" : "Ее", "Ж");
  sql << "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (1, 'ОМС')"
      << "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, PRSINS_POLICY_NMB, PRSINS_DT_BEG) VALUES (5, 55, 1, '555', "
         "'01.01.2020')"
      << "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, PRSINS_DT_BEG) VALUES (6, 57, 1, '01.01.2020')";
  // The number is used for both the course and the patient: one arg call fills both places of %1.
  for (int cd : {55, 56, 57}) {
    sql << QStringLiteral("INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, PRSCS_DT_BEG, PRSCS_DT_END, TPP_CD) VALUES (%1, %1, "
                          "'01.04.2024', '10.04.2024', 1)")
               .arg(cd)
        << QStringLiteral("INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSTP_ID, DSUN_CD) VALUES (%1, 1, 'K297')").arg(cd);
  }
  ExecCommitted(sql);
  Make();
  // The period covers the visits of March and the courses of April, so the same setting serves
  // both reports.
  Prm.DtBeg = DateToPrm(QDate(2024, 3, 1));
  Prm.DtEnd = DateToPrm(QDate(2024, 4, 30));
  Prm.IsPrmUslChecked = false;
  const TRepRecordedLink* link = Run(53, "PersLstWithoutPersIns.fr3");
  // 51 is listed once and despite the other policy, which has an insurer. 53 is out because its
  // only policy has one. 54 is out because its attachment ended on 31.12.2023, while 52, never
  // attached, is listed with an empty district.
  EXPECT_EQ(Col(link, "PRS_CD"), QVariantList({52, 51}));  // no district first
  EXPECT_EQ(Texts(link, "UCH_CD"), QStringList({"", "7"}));
  EXPECT_EQ(Texts(link, "PRS_DESCR"), QStringList({"52, Бб Имя Отчество, М, 01.01.1980", "51, Аа Имя Отчество, М, 01.01.1980"}));
  EXPECT_EQ(Var("RepPrmDescr"), "Услуга: Не задано");
  link = Run(54, "PersLstStacWithoutPersIns.fr3");
  // 55 is absent because a number without a series is enough. 56 has no policy and 57 has one with
  // neither series nor number, so both are listed.
  EXPECT_EQ(Col(link, "PRS_CD"), QVariantList({56, 57}));
  EXPECT_EQ(Texts(link, "DSUN_CD_OUT_DESCR"), QStringList({"K29.7", "K29.7"}));
  EXPECT_EQ(Var("RepTitle"), "Список пациентов без страхового полиса для стационара за период: 01.03.2024 - 30.04.2024");
  // The surname of 56 is looked for in the prepared page, which shows that the row reaches the
  // print and not only the recorded data.
  EXPECT_TRUE(PageText().contains("Дд")) << PageText().toStdString();
}
