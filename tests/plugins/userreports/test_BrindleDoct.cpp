// The staff workload and staff pay reports of the user-report library, run
// through their operations with the templates of the Report folder on
// generated visits, cases, registry header items and registry rows.
#include "CancelRow.h"
#include "BrindleReportTest.h"
#include "Indic.h"

#include <QApplication>
#include <QDate>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class BrindleDoct : public BrindleReportTest {
protected:
  void SetUp() override {
    BrindleReportTest::SetUp();
    // Staff set 1: Акулова (12); 2: Быков (57); 3: Акулова, Быков and Волков (60, education kind 2).
    QStringList sql = Person(1, "01.01.1980", "Аа", "Ж") + Person(2, "01.01.1990", "Бб", "М");
    sql << "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDEDCTNTP_ID) VALUES (1, 27, 'Терапия', 1)"
        << "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDEDCTNTP_ID) VALUES (2, 76, 'Сестринское дело', 2)";
    for (const auto& [doct, cd, name, mdSpc] : std::vector<std::tuple<int, const char*, const char*, int>>{
             {12, "12", "Акулова", 1}, {57, "57", "Быков", 1}, {60, "60", "Волков", 2}})
      sql << QStringLiteral("INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME) VALUES (%1, '%2', '%3')")
                 .arg(doct)
                 .arg(QLatin1String(cd), QString::fromUtf8(name))
          << QStringLiteral("INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (%1, %2, %3)").arg(100 + doct).arg(doct).arg(mdSpc);
    sql << "INSERT INTO MEDPERSSET (MDPRSSET_ID, MDPRSSET_DESCR) VALUES (1, 'Акулова А.')"
        << "INSERT INTO MEDPERSSET (MDPRSSET_ID, MDPRSSET_DESCR) VALUES (2, 'Быков Б.')"
        << "INSERT INTO MEDPERSSET (MDPRSSET_ID, MDPRSSET_DESCR) VALUES (3, 'Бригада')";
    for (const auto& [set, dsp] : std::vector<std::pair<int, int>>{{1, 112}, {2, 157}, {3, 112}, {3, 157}, {3, 160}})
      sql << QStringLiteral("INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID) VALUES (%1, %2)").arg(set).arg(dsp);
    sql << "INSERT INTO SIZEQTTY (SIZE_ID, SIZE_NAME_SH) VALUES (1, 'посещ.')"
        << "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, USL_CD_JOIN, USL_NAME_JOIN, SIZE_ID_MAIN) VALUES (41, 'U41', "
           "'Осмотр', 'U41', 'Осмотр', 1)"
        << "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, USL_CD_JOIN, USL_NAME_JOIN, SIZE_ID_MAIN) VALUES (42, 'U42', "
           "'Анализ', 'U42', 'Анализ', 1)"
        << "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (1, 'ОМС')";
    ExecCommitted(sql);
  }
  // Registry header items 202403 (March) and 202405 (May) of institution 5,
  // and the registry rows (set, prescribing set, service, price, quantity,
  // sum, account kind; closed flag, case, course, visit; date).
  void Registry() {
    QStringList sql = {
        "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, OSSIDHD_ID, LPU_ID, OSSIDHDITM_DT_BEG, OSSIDHDITM_DT_END) VALUES (1, "
        "202403, 5, '01.03.2024', '31.03.2024')",
        "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, OSSIDHD_ID, LPU_ID, OSSIDHDITM_DT_BEG, OSSIDHDITM_DT_END) VALUES (3, "
        "202405, 5, '01.05.2024', '31.05.2024')",
    };
    struct TRow {
      int Id, Itm, Set;
      const char* Dir;
      int Usl, Price, Qty, Sm, AccTp, Closed;
      const char* Sl;
      const char* Cs;
      const char* Vis;
      const char* Dt;
    };
    const TRow rows[] = {
        {1, 1, 1, "2", 41, 100, 2, 200, 0, 1, "NULL", "NULL", "1", "05.03.2024"},
        {2, 1, 1, "NULL", 41, 100, 1, 50, 1, 1, "NULL", "NULL", "1", "10.03.2024"},
        {3, 1, 1, "NULL", 41, 100, 1, 999, 5, 1, "NULL", "NULL", "1", "11.03.2024"},
        {4, 1, 2, "NULL", 41, 100, 3, 300, 0, 1, "7", "NULL", "2", "12.03.2024"},
        {5, 1, 3, "NULL", 42, 70, 1, 70, 0, 1, "NULL", "NULL", "3", "13.03.2024"},
        {6, 3, 1, "NULL", 42, 30, 1, 30, 1, 1, "NULL", "NULL", "4", "10.05.2024"},
        {7, 1, 2, "NULL", 41, 100, 1, 100, 0, 0, "8", "NULL", "5", "14.03.2024"},
    };
    for (const TRow& r : rows)
      sql << QStringLiteral("INSERT INTO REESTR (OSSIDHDITM_ID, OSSIDHD_ID, MDPRSSET_ID, MDPRSSET_ID_DIR, USL_ID_OSSID, "
                            "USLPR_PRICE, VISUSL_QTY, USL_SM, OSSIDACCTP_ID, PRSSL_CLOSED, PRSSL_ID, PRSCS_CD, VISMD_CD, "
                            "VIS_DT, TPP_CD, PRS_CD, RGN_CD) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12, %13, "
                            "'%14', 1, 1, '72')")
                 .arg(r.Itm)
                 .arg(r.Itm == 1 ? 202403 : 202405)
                 .arg(r.Set)
                 .arg(QLatin1String(r.Dir))
                 .arg(r.Usl)
                 .arg(r.Price)
                 .arg(r.Qty)
                 .arg(r.Sm)
                 .arg(r.AccTp)
                 .arg(r.Closed)
                 .arg(QLatin1String(r.Sl), QLatin1String(r.Cs), QLatin1String(r.Vis), QLatin1String(r.Dt));
    // Case 8 is closed by a visit service of staff set 1.
    sql << "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID) VALUES (90, 1, '14.03.2024', 1)"
        << "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, PRSSL_ID, PRSSL_CLOSED, TPP_CD) VALUES (90, 90, 8, 1, 1)";
    // Pay coefficients: Акулова's for U41 from January (a later row of 15
    // March does not apply to March); Быков's absolute salary only.
    sql << "INSERT INTO DOCTUSLCF (DOCT_ID, USL_ID, DOCTUSLCF_DT, DOCTUSLCF_SLRY, DOCTUSLCF_PREM, DOCTUSLCF_MDCM, "
           "DOCTUSLCF_DIR) VALUES (12, 41, '01.01.2024', 0.3, 0.1, 0.5, 0.05)"
        << "INSERT INTO DOCTUSLCF (DOCT_ID, USL_ID, DOCTUSLCF_DT, DOCTUSLCF_SLRY) VALUES (12, 41, '15.03.2024', 0.9)"
        << "INSERT INTO DOCTUSLCF (DOCT_ID, USL_ID, DOCTUSLCF_DT, DOCTUSLCF_SLRY_ABS) VALUES (57, 41, '01.01.2024', 10)";
    ExecCommitted(sql);
  }
  // The registry loaded, the object made, the report over headers beg..end.
  void RegistryRange(int beg, int end) {
    Registry();
    Make();
    Prm.OssidHdIdBeg = beg;
    Prm.OssidHdIdEnd = end;
  }
  // The line of the pay act of doctor, kind of work and service.
  static QVariantList Line(const TRepRecordedLink* link, int doct, const QString& repType, const QString& usl,
                           const std::vector<const char*>& fields) {
    const QVariantList d = Col(link, "DOCT_ID"), t = Col(link, "REP_TYPE"), u = Col(link, "USL_CDE");
    for (int i = 0; i < int(d.size()); ++i)
      if (d[i].toInt() == doct && t[i].toString() == repType && u[i].toString() == usl) {
        QVariantList out;
        for (const char* f : fields) {
          const QVariant v = Col(link, f)[i];
          out << (v.isNull() ? QVariant() : QVariant(v.toDouble()));
        }
        return out;
      }
    return {};
  }
};

const QString cRender = QStringLiteral("Оказание услуги");
const QString cPrescribe = QStringLiteral("Назначение на услугу");

}  // namespace

TEST_F(BrindleDoct, PolyclinicLoads) {
  // Visit 1 of patient 1 (policy of region kind 1): U41 outside a case and a
  // service closing case 9 (U42, in registry 202403); visit 2 of patient 2
  // (no policy): U41 outside a case.
  ExecCommitted({
      "INSERT INTO REGION (RGN_CD, RGNTP_CD, RGN_NAME) VALUES ('72', 1, 'Свой')",
      "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, RGN_CD, INSC_NAME) VALUES (1, '72001', '72', 'СК')",
      "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_DT_BEG) VALUES (1, 1, 1, 1, '01.01.2020')",
      "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, PRSSL_DT_BEG, PRSSL_DT_END, USL_CD, TPP_CD, OSSIDHD_ID) VALUES (9, 1, "
      "'05.03.2024', '05.03.2024', 42, 1, 202403)",
      "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID) VALUES (1, 1, '05.03.2024', 1)",
      "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_CNT, VISUSL_QTY) VALUES (1, 1, 41, 1, 1, 1)",
      "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_CNT, VISUSL_QTY, PRSSL_ID, PRSSL_CLOSED) VALUES "
      "(2, 1, 41, 1, 1, 2, 9, 1)",
      "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID) VALUES (2, 2, '06.03.2024', 1)",
      "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_CNT, VISUSL_QTY) VALUES (3, 2, 41, 1, 1, 1)",
  });
  Make();
  Prm.DtBeg = DateToPrm(QDate(2024, 3, 1));
  Prm.DtEnd = DateToPrm(QDate(2024, 3, 31));
  const TRepRecordedLink* link = Run(22, "DoctLoadPolikl.fr3");
  // The visit is in both rows; the percents add up to 100.
  EXPECT_EQ(Texts(link, "USL_CD_JOIN"), QStringList({"U41", "U42"}));
  EXPECT_EQ(Col(link, "VISMD_CNT"), QVariantList({2, 1}));
  EXPECT_EQ(Col(link, "PRSSL_CNT"), QVariantList({0, 1}));
  EXPECT_EQ(Col(link, "PRSSL_CNT_CLOSED"), QVariantList({0, 1}));
  const QVariantList pct = Col(link, "VISMD_PERCENT");
  ASSERT_EQ(pct.size(), 2);
  EXPECT_NEAR(pct[0].toDouble() + pct[1].toDouble(), 100.0, 1e-9);
  EXPECT_EQ(Texts(link, "TPP_DESCR"), QStringList({"1, ОМС", "1, ОМС"}));
  EXPECT_EQ(Var("RepPrmDescr"), "Вид оплаты: Не задано; Вид региона: Не задано; Медперс: Не задано; Актуальность: Не задано");
  // A region-kind filter drops the visit without a valid policy.
  Prm.IsPrmRgnTpChecked = true;
  Prm.RgnTpIdSet.Set("1");
  EXPECT_EQ(Col(Run(22, "DoctLoadPolikl.fr3"), "VISMD_CNT"), QVariantList({1, 1}));
  // Only what carries a registry header.
  Prm.IsPrmRgnTpChecked = false;
  Prm.IsDataInReestr = true;
  EXPECT_EQ(Texts(Run(22, "DoctLoadPolikl.fr3"), "USL_CD_JOIN"), QStringList({"U42"}));
  EXPECT_TRUE(Var("RepPrmDescr").endsWith("Актуальность: Данные включены в реестр"));
  // The cases ended in the period with their visit services.
  link = Run(23, "DoctLoadPoliklSluch.fr3");
  EXPECT_EQ(Texts(link, "USL_DESCR"), QStringList({"U41, Осмотр"}));
  EXPECT_EQ(Col(link, "VISUSL_QTY_SM"), QVariantList({2.0}));
}

TEST_F(BrindleDoct, RegistryLoadOnePassAfterAnother) {
  RegistryRange(202403, 202405);
  Prm.DoctIdSet.Set("-1");
  const TRepRecordedLink* link = Run(21, "DoctLoadOssid.fr3");
  // Staff set 2 and U41 once per pass: closed itself, and only took part in case 8.
  QStringList set2;
  const QVariantList sets = Col(link, "MDPRSSET_ID");
  const QStringList comments = Texts(link, "USL_COMMENT");
  for (int i = 0; i < int(sets.size()); ++i)
    if (sets[i].toInt() == 2) set2 << comments[i];
  set2.sort();
  EXPECT_EQ(set2, QStringList({"(Закрыл самостоятельно)", "(Только принимал участие)"}));
  EXPECT_EQ(Var("RepTitle"), "Загрузка врача под данным реестра за период: 2024.03 - 2024.05");
  // The staff filter applies whenever the set is not "-1", the flag off.
  Prm.IsPrmDoctChecked = false;
  Prm.DoctIdSet.Set("57");
  link = Run(21, "DoctLoadOssid.fr3");
  EXPECT_EQ(Col(link, "MDPRSSET_ID"), QVariantList({2, 2, 3}));
}

TEST_F(BrindleDoct, PayActWithTheCoefficientsOfThePeriodsBegin) {
  RegistryRange(202403, 202403);
  Prm.DoctIdSet.Set("-1");
  const std::vector<const char*> sums = {"SUM_QTY",    "SUM_USL",  "SUM_RETURN", "SUM_MDCM", "SUM_REALIZ",
                                         "SUM_SLRY",   "SUM_PREM", "SUM_DIR",    "SUM_DOCT"};
  for (const auto& [slot, templ] : std::vector<std::pair<int, const char*>>{{125, "DoctSalary.fr3"}, {128, "DoctSalaryAct.fr3"}}) {
    const TRepRecordedLink* link = Run(slot, templ);
    // Акулова, U41: a return (50) with medicines share 0.5; account kind 5 adds nothing.
    EXPECT_EQ(Line(link, 12, cRender, "U41", sums),
              QVariantList({2.0, 200.0, 50.0, 25.0, 175.0, 52.5, 17.5, 8.75, 78.75}))
        << slot;
    EXPECT_EQ(Line(link, 12, cRender, "U41", {"DCTUSLCF_SLRY", "DCTUSLCF_SLRY_ABS"}), QVariantList({0.3, QVariant()}));
    // Without coefficients: empty fields, nothing from them.
    EXPECT_EQ(Line(link, 12, cRender, "U42", {"DCTUSLCF_SLRY", "SUM_USL", "SUM_SLRY", "SUM_DOCT"}),
              QVariantList({QVariant(), 70.0, 0.0, 0.0}));
    // Быков rendered (rows 4 and 7) and prescribed U41: two lines, the salary by the absolute amount.
    EXPECT_EQ(Line(link, 57, cRender, "U41", {"SUM_QTY", "SUM_SLRY"}), QVariantList({4.0, 40.0}));
    EXPECT_EQ(Line(link, 57, cPrescribe, "U41", {"SUM_QTY", "SUM_SLRY"}), QVariantList({2.0, 20.0}));
    // Волков's specialty is of education kind 2.
    EXPECT_EQ(Line(link, 60, cRender, "U42", {"MDEDCTNTP_ID"}), QVariantList({2.0}));
    EXPECT_EQ(Col(link, "DOCT_ID").size(), 6);
    EXPECT_EQ(Var("RepTitle"), "Акт выполненных медицинских услуг по оплате труда\rза период: 01.03.2024 - 31.03.2024");
  }
  // A registry id without a header item: the zero date and no coefficient.
  Prm.OssidHdIdBeg = 202402;
  const TRepRecordedLink* link = Run(125, "DoctSalary.fr3");
  EXPECT_EQ(Var("RepTitle"), "Акт выполненных медицинских услуг по оплате труда\rза период: 30.12.1899 - 31.03.2024");
  EXPECT_EQ(Line(link, 12, cRender, "U41", {"DCTUSLCF_SLRY", "SUM_SLRY"}), QVariantList({QVariant(), 0.0}));
  // The staff filter.
  Prm.OssidHdIdBeg = 202403;
  Prm.DoctIdSet.Set("12");
  link = Run(125, "DoctSalary.fr3");
  EXPECT_EQ(Col(link, "DOCT_ID"), QVariantList({12, 12}));
  // Cancel on the progress form: the build ends with its message and no report.
  {
    const TCancelRow row("plugins/userreports/DMBrindleDoct.cpp", "OpenDoctSalaryDS");
    Run(125, "DoctSalary.fr3", false);
    EXPECT_EQ(row.Clicks(), 1);
  }
  EXPECT_EQ(Errors.Messages, QStringList({"Принудительная отмена процесса."}));
  EXPECT_TRUE(Shown.empty());
}

TEST_F(BrindleDoct, JointServicesOnceAndTheReturnsList) {
  RegistryRange(202403, 202405);
  // The set of three members of two specialties adds its row once.
  const TRepRecordedLink* link = Run(126, "DoctSalaryDuble.fr3");
  EXPECT_EQ(Texts(link, "MDPRSSET_DESCR"), QStringList({"Бригада"}));
  EXPECT_EQ(Col(link, "SUM_USL"), QVariantList({70.0}));
  EXPECT_EQ(Var("RepTitle"), "Стоимость совместно оказанных услуг\rза период: 01.03.2024 - 31.05.2024");
  link = Run(127, "DoctUslLstCorr.fr3");
  EXPECT_EQ(Texts(link, "USL_CDE"), QStringList({"U41", "U42"}));
  EXPECT_EQ(Col(link, "USL_SM"), QVariantList({50.0, 30.0}));
  EXPECT_EQ(Var("RepTitle"), "Список услуг по возвратам за период: 01.03.2024 - 31.05.2024");
}
