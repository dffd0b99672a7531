// The distribution of treatment cases run through its operation with the
// template of the Report folder: courses of service groups 1 and 2 and
// cases ended in March, patients aged 0, 15, 16 and 44 at the start.
#include "BrindleReportTest.h"
#include "RepPrsCaseDistrib.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

// Keeps courses and cases apart by service: 41 is in group 1, 42 in group 2, and 43 is used by the
// cases. They come back as CNT_1, CNT_2 and CNT_3 of each row, and Group turns the rows of one
// breakdown into short texts to compare.
class RepPrsCaseDistrib : public BrindleReportTest {
protected:
  void SetUp() override {
    BrindleReportTest::SetUp();
    // The births are chosen against the start dates. Patient 2 turns 15 on the very day the course
    // starts, 10.03.2024; patient 3 turned 16 the day before; patient 1 is 44 when the case starts
    // on 11.03.2024.
    QStringList sql = Person(1, "06.03.1980", "Аа", "Ж") + Person(2, "10.03.2009", "Бб", "М") +
                      Person(3, "09.03.2008", "Вв", "М") + Person(4, "01.10.2023", "Гг", "Ж") +
                      Person(5, "01.01.2025", "Дд", "Ж");
    // Courses are paid under type 1 and cases under type 2, so the payment breakdown separates
    // them. The case of patient 1 ends on 31.03.2024, the last day of the period, and must still
    // be counted.
    sql << "INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME) VALUES (1, 'Стационар')"
        << "INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME) VALUES (2, 'Дневной')"
        << "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, USLGRP_CD) VALUES (41, 'U41', 'Курс', 1)"
        << "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, USLGRP_CD) VALUES (42, 'U42', 'Курс ДС', 2)"
        << "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, USLGRP_CD) VALUES (43, 'U43', 'Случай', 3)"
        << "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (1, 'ОМС')"
        << "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (2, 'Платно')"
        << "INSERT INTO PRVLG (PRVLG_ID, PRVLG_CD, PRVLG_NAME) VALUES (1, 'P1', 'Ветеран')"
        << "INSERT INTO PRVLG (PRVLG_ID, PRVLG_CD, PRVLG_NAME) VALUES (2, 'P2', 'Инвалид')"
        << "INSERT INTO PERSPRVLG (PRSPRVLG_ID, PRS_CD, PRVLG_ID, PRSPRVLG_DT_BEG) VALUES (1, 1, 1, '01.01.2020')"
        << "INSERT INTO PERSPRVLG (PRSPRVLG_ID, PRS_CD, PRVLG_ID, PRSPRVLG_DT_BEG) VALUES (2, 1, 2, '01.01.2021')"
        << "INSERT INTO PERSINV (PRSINV_ID, PRS_CD, INV_ID, PRSINV_DT_BEG) VALUES (1, 1, 1, '01.01.2020')"
        << "INSERT INTO PERSINV (PRSINV_ID, PRS_CD, INV_ID, PRSINV_DT_BEG) VALUES (2, 1, 2, '01.01.2021')"
        << "INSERT INTO DIAGNS (DSUN_CD, DS_NAME_JOIN) VALUES ('J06', 'Назофарингит')"
        << "INSERT INTO DIAGNS (DSUN_CD, DS_NAME_JOIN) VALUES ('I10', 'Гипертензия')"
        << "INSERT INTO PERSCURS (PRSCS_CD, LPU_ID, PRS_CD, USL_ID, PRSCS_DT_BEG, PRSCS_DT_END, TPP_CD) VALUES (1, 5, 2, "
           "41, '10.03.2024', '15.03.2024', 1)"
        << "INSERT INTO PERSCURS (PRSCS_CD, LPU_ID, PRS_CD, USL_ID, PRSCS_DT_BEG, PRSCS_DT_END, TPP_CD) VALUES (2, 5, 3, "
           "42, '10.03.2024', '20.03.2024', 1)";
    // Cases: aged 0, aged 44 with two privileges and disabilities, one born after its start.
    for (const auto& [id, prs, beg, end, ds] : std::vector<std::tuple<int, int, const char*, const char*, const char*>>{
             {1, 4, "10.03.2024", "12.03.2024", "J06"}, {2, 1, "11.03.2024", "31.03.2024", "I10"},
             {3, 5, "20.03.2024", "25.03.2024", "J06"}})
      sql << QStringLiteral("INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, USL_CD, PRSSL_DT_BEG, PRSSL_DT_END, DSUN_CD, TPP_CD) "
                            "VALUES (%1, %2, 43, '%3', '%4', '%5', 2)")
                 .arg(id)
                 .arg(prs)
                 .arg(QLatin1String(beg), QLatin1String(end), QLatin1String(ds));
    ExecCommitted(sql);
    Make();
    // A run reads Prm when it starts, so the test can change the period and filters between runs
    // without another Make.
    Prm.DtBeg = DateToPrm(QDate(2024, 3, 1));
    Prm.DtEnd = DateToPrm(QDate(2024, 3, 31));
  }
  // "key|cnt1|cnt2|cnt3" of the rows of one group.
  static QStringList Group(const TRepRecordedLink* link, int grp) {
    QStringList out;
    // A null link gives an empty list, which fails the comparison instead of crashing. The four
    // texts go in through one arg call, so a percent sign inside a key is not taken for a
    // placeholder.
    for (int r = 0; link && r < int(link->Rows.size()); ++r)
      if (Col(link, "GRP_ID").value(r).toInt() == grp)
        out << QStringLiteral("%1|%2|%3|%4")
                   .arg(Texts(link, "PRM_CD").value(r), Texts(link, "CNT_1").value(r), Texts(link, "CNT_2").value(r),
                        Texts(link, "CNT_3").value(r));
    return out;
  }
};

}  // namespace

TEST_F(RepPrsCaseDistrib, NineGroupsOfCoursesAndCases) {
  const TRepRecordedLink* link = Run(147, "PrsCaseDistrib.fr3");
  // Collects each group number at its first appearance, so the comparison covers the order of the
  // groups as well as their presence.
  QVariantList groups;
  for (const QVariant& v : Col(link, "GRP_ID"))
    if (!groups.contains(v)) groups << v;
  EXPECT_EQ(groups, QVariantList({1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // Aged 0, 15 and 16: bands 0, 4, 5; born after the start: no band.
  EXPECT_EQ(Group(link, 2), QStringList({"0|||1", "4|1||", "5||1|1"}));
  // Only among cases: the course columns empty.
  EXPECT_EQ(Group(link, 3), QStringList({"I10|||1", "J06|||2"}));
  // Payment type 1 has one course of each service group, type 2 has the three cases.
  EXPECT_EQ(Group(link, 5), QStringList({"1|1|1|", "2|||3"}));
  // Two valid privileges and two disability records count under each.
  EXPECT_EQ(Group(link, 6), QStringList({"P1|||1", "P2|||1"}));
  // Both disability rows of patient 1 count, so one case appears under two keys and the column
  // adds up to more than the number of cases.
  EXPECT_EQ(Group(link, 9), QStringList({"1|||1", "2|||1"}));
  // No address: the empty key, one row.
  EXPECT_EQ(Group(link, 8), QStringList({"|1|1|3"}));
  // With nothing to count, the group is still present as a single row with an empty key and empty
  // counts.
  EXPECT_EQ(Group(link, 4), QStringList({"|||"}));
  EXPECT_EQ(Var("RepTitle"), "Распределение случаев лечения за период: 01.03.2024 - 31.03.2024");
  EXPECT_EQ(Var("RepPrmDescr"), "Услуга: Не задано; Подразделение: Не задано");
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_TRUE(PageText().contains("Инвалидность"));
  // "-1" lists all and says "Все"; a service list narrows.
  Prm.IsPrmUslChecked = true;
  Prm.UslIdSet.Set("-1");
  EXPECT_EQ(Group(Run(147, "PrsCaseDistrib.fr3"), 5), QStringList({"1|1|1|", "2|||3"}));
  EXPECT_EQ(Var("RepPrmDescr"), "Услуга: Все; Подразделение: Не задано");
  // Service 41 leaves only the course of patient 2, so the second course and the payment type of
  // the cases disappear.
  Prm.UslIdSet.Set("41");
  EXPECT_EQ(Group(Run(147, "PrsCaseDistrib.fr3"), 5), QStringList({"1|1||"}));
  // A list that is not plain numbers must stop the report before any preview; false is passed
  // because no result is expected.
  Prm.UslIdSet.Set("41)");
  Run(147, "PrsCaseDistrib.fr3", false);
  EXPECT_TRUE(Shown.empty());
  // An empty period: the nine header rows only.
  Prm.IsPrmUslChecked = false;
  // The service filter had to be switched off first, since UslIdSet still holds the malformed
  // list.
  Prm.DtBeg = DateToPrm(QDate(2023, 1, 1));
  Prm.DtEnd = DateToPrm(QDate(2023, 1, 31));
  link = Run(147, "PrsCaseDistrib.fr3");
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->Rows.size(), 9u);
  // The bands at their edges.
  const struct {
    QDate Birth;
    int Code;
  } bands[] = {{QDate(2023, 4, 1), 0}, {QDate(2022, 3, 10), 1}, {QDate(2017, 3, 11), 2}, {QDate(2017, 3, 10), 3}, {QDate(2025, 1, 1), -1}};
  // The age is taken on 10.03.2024. A birth on 11.03.2017 gives 6 full years and band 2, one day
  // earlier gives 7 and band 3; a birth after that date gives -1, which is why the case of patient
  // 5 is in no band above.
  for (const auto& b : bands) {
    int code = 0;
    QString label;
    TRepPrsCaseDistrib::GetAgeBand(b.Birth, QDate(2024, 3, 10), code, label);
    EXPECT_EQ(code, b.Code) << b.Birth.toString().toStdString();
  }
}
