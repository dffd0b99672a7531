// The patient counts by category run through their operation with the
// template of the Report folder: visits of two patients of service group 1
// in March under three payment types, registration addresses with OKATO.
#include "BrindleReportTest.h"
#include "DataSet.h"
#include "RepPrsCnt.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

class RepPrsCnt : public BrindleReportTest {
protected:
  void SetUp() override {
    BrindleReportTest::SetUp();
    QStringList sql = Person(1, "06.03.1980", "Аа", "Ж") + Person(2, "01.01.1990", "Бб", "М");
    sql << "INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME) VALUES (1, 'Поликлиника')"
        << "INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME) VALUES (2, 'Стационар')"
        << "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, USLGRP_CD) VALUES (41, 'U41', 'Прием', 1)"
        << "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (1, 'ОМС')"
        << "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (2, 'ДМС')"
        << "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (3, 'Платно')"
        << "INSERT INTO KLADR (ADDR_ID, CODE, NAME, OKATO) VALUES (100, '1', 'Город', '45000000000')"
        << "INSERT INTO KLADR (ADDR_ID, CODE, NAME, OKATO) VALUES (200, '2', 'Село', '45000000123')"
        // The town's patient is rural by her own kind: the address decides.
        << "UPDATE PERSON SET ADDR_ID_REG = 100, CTGNAS_ID = 2 WHERE PRS_CD = 1"
        << "UPDATE PERSON SET ADDR_ID_REG = 200 WHERE PRS_CD = 2";
    // Patient 1 under three payment types (the last on the last day, with a time), patient 2 under one.
    for (const auto& [id, prs, dt, tpp] : std::vector<std::tuple<int, int, const char*, int>>{
             {1, 1, "05.03.2024", 1}, {2, 1, "06.03.2024", 2}, {3, 1, "31.03.2024 18:20", 3}, {4, 2, "07.03.2024", 1}})
      sql << QStringLiteral("INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, LPU_ID) VALUES (%1, %2, '%3', 5)")
                 .arg(id)
                 .arg(prs)
                 .arg(QLatin1String(dt))
          << QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD) VALUES (%1, %1, 41, %2)")
                 .arg(id)
                 .arg(tpp);
    ExecCommitted(sql);
    Make();
    Prm.DtBeg = DateToPrm(QDate(2024, 3, 1));
    Prm.DtEnd = DateToPrm(QDate(2024, 3, 31));
  }
  std::string Rows(const TRepRecordedLink* link) const {
    QStringList out;
    for (int r = 0; link && r < int(link->Rows.size()); ++r)
      out << QStringLiteral("%1|%2|%3|%4")
                 .arg(Texts(link, "USLGRP_ID").value(r), Texts(link, "PRM_DESCR").value(r), Texts(link, "PRS_CNT").value(r),
                      QString::number(Col(link, "CNT_PERCENT").value(r).toDouble()));
    return out.join('\n').toStdString();
  }
};

}  // namespace

TEST_F(RepPrsCnt, ByPaymentTypeWithTheChangedStates) {
  Prm.RepMode = 7;
  Prm.IsViewChangeStat = true;
  // A patient under three types adds to each; the shares over the counts.
  EXPECT_EQ(Rows(Run(142, "PrsCnt.fr3")),
            "1|ОМС|2|50\n1|ДМС|1|25\n1|Платно|1|25\n1|Не указано|0|0\n"
            "2|ОМС|0|0\n2|ДМС|0|0\n2|Платно|0|0\n2|Не указано|0|0");
  EXPECT_EQ(Var("ChangeStat"), "Найдены изменения состояния (Группа услуг: 1)\r1  , Пациент: 1         Колич:       3\r"
                               "Количество изменений: 2\r");
  EXPECT_EQ(Var("RepTitle"), "Количество пациентов за период: 01.03.2024 - 31.03.2024 в разрезе по виду оплаты");
  ASSERT_EQ(Shown.size(), 1u);
}

TEST_F(RepPrsCnt, BySexPopulationKindAndGoal) {
  Prm.IsViewChangeStat = true;
  // Sex: no "Не указано" row.
  Prm.RepMode = 0;
  EXPECT_EQ(Rows(Run(142, "PrsCnt.fr3")), "1|Ж|1|50\n1|М|1|50\n2|Ж|0|0\n2|М|0|0");
  EXPECT_EQ(Var("ChangeStat"), "");
  // Population kind by OKATO: "...000" the first kind whatever the patient's own kind, other digits the second.
  Prm.RepMode = 6;
  const TRepRecordedLink* link = Run(142, "PrsCnt.fr3");
  EXPECT_EQ(Texts(link, "PRS_CNT").mid(0, 3), QStringList({"1", "1", "0"}));
  EXPECT_EQ(Texts(link, "PRM_DESCR").value(2), "Не указано");
  // Hospitalisation goal with the changed states asked: none.
  Prm.RepMode = 5;
  Run(142, "PrsCnt.fr3");
  EXPECT_EQ(Var("ChangeStat"), "");
  // The title word per breakdown; none outside 0-7.
  const struct {
    int Mode;
    const char* Word;
  } words[] = {{0, "полу"}, {1, "возрастной категории"}, {4, "исходу лечения"}, {6, "виду населения"}, {9, ""}};
  for (const auto& w : words) {
    Prm.RepMode = w.Mode;
    Run(142, "PrsCnt.fr3");
    EXPECT_EQ(Var("RepTitle"), QStringLiteral("Количество пациентов за период: 01.03.2024 - 31.03.2024 в разрезе по ") +
                                   QString::fromUtf8(w.Word))
        << w.Mode;
  }
}

// The grouped statement and the statements per category and group give the
// same rows and the same changed states over generated visits, courses and
// cases of a year: social statuses changing within it, payment types and
// patients without either.
TEST_F(RepPrsCnt, GroupedFormEqualsPerStatementForm) {
  QStringList sql;
  sql << "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, USLGRP_CD) VALUES (42, 'U42', 'Койко-день', 2)";
  for (int i = 1; i <= 5; ++i)
    sql << QStringLiteral("INSERT INTO SOCST (SCST_ID, SCST_CD, SCST_NAME) VALUES (%1, %1, 'Положение %1')").arg(i);
  for (int p = 10; p < 90; ++p) {
    sql << Person(p, p % 2 ? "01.02.1970" : "03.04.2001", "Пп", p % 2 ? "Ж" : "М");
    if (p % 7 != 0)
      sql << QStringLiteral("INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, SCST_ID, PRSSCST_DT_BEG) VALUES (%1, %1, %2, "
                            "'01.01.2020')").arg(p).arg(p % 5 + 1);
    if (p % 3 == 0)  // a new status from July
      sql << QStringLiteral("INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, SCST_ID, PRSSCST_DT_BEG) VALUES (%1, %2, %3, "
                            "'01.07.2024')").arg(1000 + p).arg(p).arg((p + 2) % 5 + 1);
  }
  const auto orNull = [](bool isNull, int v) { return isNull ? QStringLiteral("NULL") : QString::number(v); };
  for (int i = 100; i < 700; ++i)
    sql << QStringLiteral("INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, LPU_ID) VALUES (%1, %2, '%3', 5)")
               .arg(i).arg(10 + (i * 31) % 80)
               .arg(QDateTime(QDate(2024, 1, 1).addDays(i % 366), QTime(8 + i % 10, 15)).toString("dd.MM.yyyy hh:mm"))
        << QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD) VALUES (%1, %1, %2, %3)")
               .arg(i).arg(i % 4 == 0 ? 42 : 41).arg(orNull(i % 11 == 0, i % 3 + 1));
  for (int i = 100; i < 160; ++i)
    sql << QStringLiteral("INSERT INTO PERSCURS (PRSCS_CD, LPU_ID, PRS_CD, USL_ID, TPP_CD, PRSCS_DT_BEG, PRSCS_DT_END) "
                          "VALUES (%1, 5, %2, %3, %4, '%5', '%6')")
               .arg(i).arg(10 + (i * 17) % 80).arg(i % 2 ? 42 : 41).arg(orNull(i % 9 == 0, i % 3 + 1))
               .arg(QDate(2023, 12, 15).addDays((i * 7) % 370).toString("dd.MM.yyyy"),
                    QDate(2023, 12, 15).addDays((i * 7) % 370 + i % 20).toString("dd.MM.yyyy"))
        << QStringLiteral("INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, USL_CD, TPP_CD, PRSSL_DT_BEG, PRSSL_DT_END, DSUN_CD) "
                          "VALUES (%1, %2, %3, %4, '%5', '%6', 'I10')")
               .arg(i).arg(10 + (i * 13) % 80).arg(i % 3 ? 41 : 42).arg(orNull(i % 8 == 0, i % 3 + 1))
               .arg(QDate(2024, 1, 1).addDays((i * 5) % 360).toString("dd.MM.yyyy"),
                    QDate(2024, 1, 1).addDays((i * 5) % 360 + i % 5).toString("dd.MM.yyyy"));
  // Overlapping age categories and outcomes of some visits and courses for the other breakdowns.
  sql << "INSERT INTO CATEGAGE (CTGAGE_CD, CTGAGE_MORE_EQ, CTGAGE_LESS_EQ, CTGAGE_NAME) VALUES (1, 0, 17, 'Дети')"
      << "INSERT INTO CATEGAGE (CTGAGE_CD, CTGAGE_MORE_EQ, CTGAGE_LESS_EQ, CTGAGE_NAME) VALUES (2, 18, 59, 'Взрослые')"
      << "INSERT INTO CATEGAGE (CTGAGE_CD, CTGAGE_MORE_EQ, CTGAGE_LESS_EQ, CTGAGE_NAME) VALUES (3, 50, 120, 'Старше 50')"
      << "INSERT INTO ISHODZAB (ISHDZAB_ID, ISHDZAB_NAME) VALUES (1, 'Выписан')"
      << "INSERT INTO ISHODZAB (ISHDZAB_ID, ISHDZAB_NAME) VALUES (2, 'Переведен')"
      << "UPDATE VISITMED SET ISHDZAB_ID = IIF(MOD(VISMD_CD, 3) = 0, NULL, MOD(VISMD_CD, 2) + 1) WHERE VISMD_CD >= 100"
      << "UPDATE PERSCURS SET ISHDZAB_ID = IIF(MOD(PRSCS_CD, 4) = 0, NULL, MOD(PRSCS_CD, 2) + 1)";
  ExecCommitted(sql);
  const auto run = [&](int mode, bool perStatement, QString& changes) {
    TRepPrsCnt rep(QStringLiteral("PrsCnt.fr3"), Obj->DtMdObj(), QDate(2024, 1, 1), QDate(2024, 12, 31), mode, true);
    rep.PerStatement = perStatement;
    QStringList out;
    TDataSet* ds = rep.BuildDataSet();
    EXPECT_NE(ds, nullptr);
    for (; ds && !ds->Eof(); ds->Next()) {
      QStringList row;
      for (int i = 0; i < ds->FieldCount(); ++i) row << ds->Field(i)->AsString();
      out << row.join('|');
    }
    changes = rep.ChangeStat;
    return out;
  };
  for (int mode : {2, 7}) {
    QString grouped, perStatement;
    const QStringList a = run(mode, false, grouped), b = run(mode, true, perStatement);
    EXPECT_EQ(a, b) << mode;
    EXPECT_EQ(grouped, perStatement) << mode;
    // Both groups counted under several categories and changes found.
    EXPECT_GE(a.size(), 8) << mode;
    EXPECT_GT(std::count_if(a.begin(), a.end(), [](const QString& r) { return r.section('|', 4, 4).toInt() > 0; }), 5)
        << mode;
    EXPECT_TRUE(grouped.contains(QStringLiteral("Группа услуг: 2"))) << mode;
    EXPECT_TRUE(grouped.contains(QStringLiteral("Количество изменений:"))) << mode;
  }
  // The other breakdowns: the same rows and changed states in both forms.
  for (int mode : {0, 1, 3, 4, 5}) {
    QString grouped, perStatement;
    const QStringList a = run(mode, false, grouped);
    EXPECT_EQ(a, run(mode, true, perStatement)) << mode;
    EXPECT_EQ(grouped, perStatement) << mode;
    EXPECT_GT(std::count_if(a.begin(), a.end(), [](const QString& r) { return r.section('|', 4, 4).toInt() > 0; }), 1)
        << mode;
  }
}
