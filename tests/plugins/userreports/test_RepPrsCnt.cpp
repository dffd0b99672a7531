// The patient counts by category run through their operation with the
// template of the Report folder: visits of two patients of service group 1
// in March under three payment types, registration addresses with OKATO.
#include "BrindleReportTest.h"

#include <QDate>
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
