// The contract and emergency-notification reports of the user-report
// library, run through their operations with the templates of the Report
// folder on generated contracts, annexes, items, payments and notifications.
#include "CancelRow.h"
#include "BrindleReportTest.h"
#include "RepCntrctPay.h"
#include "Indic.h"
#include "MsgRecorder.h"
#include "UnGlbVar.h"

#include <QApplication>
#include <QDate>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

class BrindleCntrct : public BrindleReportTest {
protected:
  void SetUp() override {
    BrindleReportTest::SetUp();
    // Institution 5 is the current one. Staff set 1 is Акулова (doctor 12), 2 is Быков (57).
    QStringList sql = Person(1, "06.03.1980", "Аа", "Ж") + Person(2, "01.01.1990", "Бб", "М");
    sql << "INSERT INTO PAYKIND (PKND_ID, PKND_NAME, PKND_CF) VALUES (1, 'Наличные', 1.5)"
        << "INSERT INTO PAYKIND (PKND_ID, PKND_NAME, PKND_CF) VALUES (2, 'Безнал', 1)"
        << "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (12, '12', 'Акулова', "
           "'Анна', 'Ивановна')"
        << "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME) VALUES (57, '57', 'Быков')"
        << "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID) VALUES (112, 12)"
        << "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID) VALUES (157, 57)"
        << "INSERT INTO MEDPERSSET (MDPRSSET_ID, MDPRSSET_DESCR) VALUES (1, 'Акулова А.')"
        << "INSERT INTO MEDPERSSET (MDPRSSET_ID, MDPRSSET_DESCR) VALUES (2, 'Быков Б.')"
        << "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID) VALUES (1, 112)"
        << "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID) VALUES (2, 157)"
        << "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME) VALUES (41, 'U41', 'Осмотр')"
        << "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME) VALUES (42, 'U42', 'Анализ')";
    // Contracts: 1 long-term of institution 5, 2 short-term of 5, 3 of institution 6.
    for (const auto& [id, lpu, prs, beg, end, sm, cr, add, db, pknd, dsp] :
         std::vector<std::tuple<int, int, int, const char*, const char*, int, int, int, int, int, const char*>>{
             {1, 5, 1, "01.03.2024", "31.12.2024", 1000, 300, 100, 500, 1, "112"},
             {2, 5, 2, "05.03.2024", "05.03.2024", 200, 0, 0, 0, 2, "NULL"},
             {3, 6, 1, "10.03.2024", "10.03.2025", 100, 0, 0, 0, 2, "NULL"}})
      sql << QStringLiteral("INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_NMB, LPU_ID, PRS_ID, CNTRCT_DT_BEG, CNTRCT_DT_END, "
                            "CNTRCT_SM, CNTRCT_SM_CR, CNTRCT_SM_CR_ADD, CNTRCT_SM_DB, PKND_ID, DOCTSPC_ID) VALUES (%1, %1, "
                            "%2, %3, '%4', '%5', %6, %7, %8, %9, %10, %11)")
                 .arg(id)
                 .arg(lpu)
                 .arg(prs)
                 .arg(QLatin1String(beg), QLatin1String(end))
                 .arg(sm)
                 .arg(cr)
                 .arg(add)
                 .arg(db)
                 .arg(pknd)
                 .arg(QLatin1String(dsp));
    ExecCommitted(sql);
  }
  void Period(const QDate& beg, const QDate& end) {
    Prm.DtBeg = DateToPrm(beg);
    Prm.DtEnd = DateToPrm(end);
  }
  static QString Annex(int id, int cntrct, int nmb) {
    return QStringLiteral("INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB) VALUES (%1, %2, %3)")
        .arg(id)
        .arg(cntrct)
        .arg(nmb);
  }
  static QString Item(int annx, int usl, const char* price, const char* qty, const char* set) {
    return QStringLiteral("INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE, CNTRCTITM_QTTY, MDPRSSET_ID) "
                          "VALUES (%1, %2, %3, %4, %5)")
        .arg(annx)
        .arg(usl)
        .arg(QLatin1String(price), QLatin1String(qty), QLatin1String(set));
  }
  // A payment with one amount row (check kind 1 a sale, else a return).
  static QStringList Pay(int id, int annx, const char* dt, int checkTp, const char* sm, int session = 7, int check = 1,
                         int rslt = 0) {
    return {QStringLiteral("INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CNTRCTPY_DT, CNTRCTPY_RSLT_CD, CHECKTP_ID, "
                           "CRM_SESSION_ID, CNTRCTPY_CHECK_NMB, USER_NAME) VALUES (%1, %2, '%3', %4, %5, %6, %7, 'SYSDBA')")
                .arg(id)
                .arg(annx)
                .arg(QLatin1String(dt))
                .arg(rslt)
                .arg(checkTp)
                .arg(session)
                .arg(check),
            QStringLiteral("INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_NMB, CNTRCTPYSI_SM) VALUES (%1, 1, 1, %2)")
                .arg(id)
                .arg(QLatin1String(sm))};
  }
  static QStringList CntrctVisit(int id, int prs, const char* dt, int set, int usl, int annx, const char* qty,
                                 const char* dir) {
    return {QStringLiteral("INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID, LPU_ID) VALUES (%1, %2, '%3', %4, "
                           "5)")
                .arg(id)
                .arg(prs)
                .arg(QLatin1String(dt))
                .arg(set),
            QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, CNTRCTANNX_ID, VISUSL_CNT, VISUSL_QTY, "
                           "MDPRSSET_ID_DIR, TPP_CD) VALUES (%1, %1, %2, %3, 1, %4, %5, 1)")
                .arg(id)
                .arg(usl)
                .arg(annx)
                .arg(QLatin1String(qty), QLatin1String(dir))};
  }
  static QVariantList Nums(const TRepRecordedLink* link, const char* field) {
    QVariantList out;
    for (const QVariant& v : Col(link, field)) out << (v.isNull() ? QVariant() : QVariant(v.toDouble()));
    return out;
  }
};

}  // namespace

TEST_F(BrindleCntrct, ContractListsOfTheInstitutionAndActiveOnADate) {
  Make();
  Period(QDate(2024, 3, 1), QDate(2024, 3, 31));
  struct TCase {
    bool Flag;
    int Duration;
    QVariantList Listed;
    const char* Descr;
  };
  // Institution 6's contract 3 is never listed; no staff member sorts first.
  const TCase cases[] = {{false, 0, {2, 1}, "Длительность договора: Все"},
                         {true, 1, {1}, "Длительность договора: Долгосрочный"},
                         {true, 2, {2}, "Длительность договора: Краткосрчный"},
                         {true, 0, {2, 1}, "Длительность договора: "},
                         {true, 3, {2, 1}, "Длительность договора: "}};
  for (const TCase& c : cases) {
    Prm.IsPrmCntrctDurationChecked = c.Flag;
    Prm.CntrctDurationId = c.Duration;
    const TRepRecordedLink* link = Run(5, "ContractLst.fr3");
    EXPECT_EQ(Col(link, "CNTRCT_ID"), c.Listed) << c.Duration;
    EXPECT_EQ(Var("RepPrmDescr"), c.Descr);
  }
  Prm.IsPrmCntrctDurationChecked = true;
  Prm.CntrctDurationId = 1;
  const TRepRecordedLink* link = Run(5, "ContractLst.fr3");
  EXPECT_EQ(Nums(link, "C_CNTRCT_SM_CR"), QVariantList({400.0}));
  EXPECT_EQ(Nums(link, "C_CNTRCT_SM_CR_DIFF"), QVariantList({600.0}));
  EXPECT_EQ(Nums(link, "C_CNTRCT_SM_DB_DIFF"), QVariantList({500.0}));
  EXPECT_EQ(Texts(link, "DOCT_DESCR"), QStringList({"12, Акулова Анна Ивановна"}));
  EXPECT_TRUE(Texts(link, "PRS_DESCR").value(0).startsWith("1, Аа Имя Отчество, Ж, 06.03.1980, Возраст: "));
  EXPECT_EQ(Var("RepTitle"), "Список договоров за период: 01.03.2024 - 31.03.2024");
  // Active on 15.03: the short-term contract never, institution 6's not.
  Prm.Dt = DateToPrm(QDate(2024, 3, 15));
  Prm.IsPrmDoctChecked = true;
  Prm.DoctIdSet.Set("-1");
  link = Run(16, "CntrctActiveLst.fr3");
  EXPECT_EQ(Col(link, "CNTRCT_NMB"), QVariantList({1}));
  EXPECT_EQ(Col(link, "SLD_GRP"), QVariantList({0}));
  EXPECT_EQ(Nums(link, "CNTRCT_SM_SLD"), QVariantList({100.0}));
  EXPECT_EQ(Nums(link, "CNTRCT_SM_CR"), QVariantList({400.0}));
  // A balance of 0 falls in group 1: contract 3 seen from its own institution.
  gGlbVar->LpuId = 6;
  link = Run(16, "CntrctActiveLst.fr3");
  gGlbVar->LpuId = 5;
  EXPECT_EQ(Col(link, "CNTRCT_NMB"), QVariantList({3}));
  EXPECT_EQ(Col(link, "SLD_GRP"), QVariantList({1}));
  EXPECT_EQ(Nums(link, "CNTRCT_SM_SLD"), QVariantList({0.0}));
  EXPECT_EQ(Var("RepPrmDescr"), "Медперсонал: Все");
  Prm.DoctIdSet.Set("12");
  EXPECT_EQ(Col(Run(16, "CntrctActiveLst.fr3"), "CNTRCT_NMB"), QVariantList({1}));
  // The active list's order names fields of its own: the next list is not bound by it.
  EXPECT_EQ(Col(Run(5, "ContractLst.fr3"), "CNTRCT_ID"), QVariantList({1}));
}

TEST_F(BrindleCntrct, ServicesRenderedUnderContracts) {
  QStringList sql = {Annex(11, 1, 1), Item(11, 41, "100", "2", "1"), Item(11, 42, "50", "1", "NULL")};
  sql << CntrctVisit(1, 1, "10.03.2024", 1, 41, 11, "2", "2") << CntrctVisit(2, 1, "12.03.2024", 1, 42, 11, "1", "NULL")
      << "INSERT INTO CONTRACTCRADD (CNTRCT_ID, USL_ID, CNTRCTCRADD_PRICE, CNTRCTCRADD_QTTY, CNTRCTCRADD_DT, DOCTSPC_ID) "
         "VALUES (1, 41, 30, 2, '15.03.2024', 112)";
  // Two counted payments of the annex and one that does not count.
  sql << Pay(1, 11, "10.03.2024", 1, "100", 7, 1) + Pay(2, 11, "11.03.2024", 1, "100", 7, 2) +
             Pay(3, 11, "11.03.2024", 1, "100", 7, 3, -1);
  ExecCommitted(sql);
  Make();
  Period(QDate(2024, 3, 1), QDate(2024, 3, 31));
  // Slot 8: visit services priced with the payment-kind coefficient 1.5;
  // the additional charge without an annex and without the coefficient.
  const TRepRecordedLink* link = Run(8, "ContractUslCrDoct.fr3");
  // The charge's staff member ("12, Акулова ...") sorts before the staff set.
  ASSERT_EQ(Col(link, "USL_CDE").size(), 3);
  EXPECT_TRUE(Texts(link, "MDPRSSET_DESCR").value(0).startsWith("12, Акулова Анна Ивановна"))
      << Texts(link, "MDPRSSET_DESCR").join('|').toStdString();
  EXPECT_EQ(Texts(link, "MDPRSSET_DESCR").mid(1), QStringList({"Акулова А.", "Акулова А."}));
  EXPECT_EQ(Texts(link, "CNTRCTANNX_NMB"), QStringList({"", "1", "1"}));
  EXPECT_EQ(Nums(link, "CNTRCTITM_PRICE"), QVariantList({30.0, 150.0, 75.0}));
  EXPECT_EQ(Nums(link, "C_VISUSL_QTTY_SM"), QVariantList({2.0, 2.0, 1.0}));
  EXPECT_EQ(Nums(link, "C_CNTRCTITM_SM_CR"), QVariantList({60.0, 300.0, 75.0}));
  EXPECT_EQ(Var("RepPrmDescr"), "Длительность договора: Не задано");
  // Slot 10: each service once whatever the payments; without a staff
  // filter the services without a referring set follow under "Не задано".
  link = Run(10, "ContractUslCrDoct.fr3");
  EXPECT_EQ(Texts(link, "MDPRSSET_DESCR"), QStringList({"Быков Б.", "Не задано"}));
  EXPECT_EQ(Nums(link, "C_CNTRCTITM_SM_CR"), QVariantList({200.0, 50.0}));
  EXPECT_EQ(Texts(link, "PRS_DESCR"), QStringList(2, "1, Аа Имя Отчество, Ж, 06.03.1980"));
  Prm.IsPrmDoctChecked = true;
  Prm.DoctIdSet.Set("57");
  EXPECT_EQ(Texts(Run(10, "ContractUslCrDoct.fr3"), "MDPRSSET_DESCR"), QStringList({"Быков Б."}));
  EXPECT_EQ(Var("RepTitle"), "Договор. Список оказанных услуг по по направившим специалистам за период: 01.03.2024 - "
                             "31.03.2024");
  // Slot 12: the patient's own services; one without services has the same fields, empty.
  Prm.IsPrmDoctChecked = false;
  Prm.PrsCd = 1;
  link = Run(12, "ContractUslCrPrs.fr3");
  EXPECT_EQ(Texts(link, "USL_CDE"), QStringList({"U41", "U41", "U42"}));
  const QStringList fields = link ? link->Fields : QStringList();
  EXPECT_EQ(Var("RepTitle"), "Список оказанных услуг по договорам для пациента: Аа Имя Отчество, Ж, 06.03.1980 за "
                             "период: 01.03.2024 - 31.03.2024");
  Prm.PrsCd = 2;
  link = Run(12, "ContractUslCrPrs.fr3");
  ASSERT_NE(link, nullptr);
  EXPECT_TRUE(link->Rows.empty());
  EXPECT_EQ(link->Fields, fields);
  EXPECT_EQ(fields, QStringList({"CNTRCT_ID", "CNTRCT_NMB", "CNTRCT_DT_BEG", "CNTRCT_DT_END", "CNTRCTANNX_NMB", "USL_ID",
                                 "CNTRCTITM_PRICE", "USL_CDE", "USL_NAME", "MDPRSSET_DESCR", "C_VISUSL_QTTY_SM",
                                 "C_CNTRCTITM_SM_CR"}));
}

TEST_F(BrindleCntrct, PaidShareWeightsTheServicesOfAnAnnex) {
  // The reference schema keys items by annex and service; without that key
  // an annex may hold two items of one service (annexes 16 and 17).
  ExecCommitted({"ALTER TABLE CONTRACTITM DROP CONSTRAINT PK_CONTRACTITM"});
  QStringList sql;
  // 11 (contract 1, coefficient 1.5): total 375, paid in full.
  sql << Annex(11, 1, 1) << Item(11, 41, "100", "2", "1") << Item(11, 42, "50", "1", "NULL") << Pay(1, 11, "10.03.2024", 1, "375");
  // 12: total 60 (10 x 4 x 1.5), paid half.
  sql << Annex(12, 1, 2) << Item(12, 41, "10", "4", "1") << Pay(2, 12, "10.03.2024", 1, "30");
  // 13 (contract 2, coefficient 1): total 20, a sale of 10 and a return of 30.
  sql << Annex(13, 2, 1) << Item(13, 41, "20", "1", "1") << Pay(3, 13, "10.03.2024", 1, "10", 7, 1)
      << Pay(4, 13, "11.03.2024", 2, "30", 7, 2);
  // 14: a total of 0.
  sql << Annex(14, 2, 2) << Item(14, 41, "0", "1", "1") << Pay(5, 14, "10.03.2024", 1, "5");
  // 15: twelve checks.
  sql << Annex(15, 2, 3) << Item(15, 42, "10", "1", "2");
  for (int i = 1; i <= 12; ++i) sql << Pay(10 + i, 15, "10.03.2024", 1, "1", 1234, i);
  // 16: two items without a staff set; 17: two identical items.
  sql << Annex(16, 2, 4) << Item(16, 41, "5", "1", "NULL") << Item(16, 41, "5", "3", "NULL") << Pay(30, 16, "10.03.2024", 1, "20");
  sql << Annex(17, 2, 5) << Item(17, 42, "7", "1", "1") << Item(17, 42, "7", "1", "1") << Pay(31, 17, "10.03.2024", 1, "14");
  ExecCommitted(sql);
  Make();
  Period(QDate(2024, 3, 1), QDate(2024, 3, 31));
  const TRepRecordedLink* link = Run(9, "ContractUslCrDoctPay.fr3");
  ASSERT_NE(link, nullptr);
  QMap<QString, QVariantList> byRow;  // "annex/service" -> (quantity, sum, coefficient)
  const QVariantList annx = Col(link, "CNTRCTANNX_ID"), usl = Col(link, "USL_ID"), qty = Nums(link, "C_VISUSL_QTTY_SM"),
                     sum = Nums(link, "C_CNTRCTITM_SM_CR"), cf = Nums(link, "C_COEFF_SM");
  for (int i = 0; i < int(annx.size()); ++i)
    byRow[QStringLiteral("%1/%2").arg(annx[i].toInt()).arg(usl[i].toInt())] = {qty[i], sum[i], cf[i]};
  EXPECT_EQ(byRow.size(), 8) << QStringList(byRow.keys()).join(' ').toStdString();
  EXPECT_EQ(byRow["11/41"], QVariantList({2.0, 300.0, 1.0}));
  EXPECT_EQ(byRow["11/42"], QVariantList({1.0, 75.0, 1.0}));
  EXPECT_EQ(byRow["12/41"], QVariantList({4.0, 30.0, 0.5}));
  EXPECT_EQ(byRow["13/41"], QVariantList({1.0, -20.0, -1.0}));
  EXPECT_EQ(byRow["14/41"], QVariantList({1.0, 0.0, QVariant()}));
  EXPECT_EQ(byRow["16/41"], QVariantList({4.0, 20.0, 1.0}));  // merged: 1 + 3
  EXPECT_EQ(byRow["17/42"], QVariantList({2.0, 14.0, 1.0}));  // both identical items count
  const QStringList checks = Texts(link, "C_CHECK_DESCR");
  const QString fifteen = checks.value(int(annx.indexOf(15)));
  EXPECT_EQ(fifteen.size(), 64);
  EXPECT_TRUE(fifteen.startsWith("1234/1; 1234/2; 1234/3; ")) << fifteen.toStdString();
  EXPECT_EQ(checks.value(int(annx.indexOf(13))), "7/1; 7/2");
  EXPECT_EQ(Var("RepPrmDescr"), "Длительность договора: Не задано; Пользователь: Не задано; Услуга: Не задано");
}

// Two items of 99.99 at the coefficient 1.5 paid in full (299.98): the
// annex's total is the sum of the rounded charges, so the paid share is 1 and
// each service shows its charge.
TEST_F(BrindleCntrct, ThePairPaidInFullIsAShareOfOne) {
  QStringList sql;
  sql << Annex(18, 1, 1) << Item(18, 41, "99.99", "1", "1") << Item(18, 42, "99.99", "1", "1")
      << Pay(40, 18, "10.03.2024", 1, "299.98");
  ExecCommitted(sql);
  Make();
  Period(QDate(2024, 3, 1), QDate(2024, 3, 31));
  const TRepRecordedLink* link = Run(9, "ContractUslCrDoctPay.fr3");
  ASSERT_NE(link, nullptr);
  const QVariantList usl = Col(link, "USL_ID"), sum = Nums(link, "C_CNTRCTITM_SM_CR"), cf = Nums(link, "C_COEFF_SM");
  ASSERT_EQ(usl.size(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(QString::number(sum[i].toDouble(), 'f', 2), "149.99") << usl[i].toInt();
    EXPECT_EQ(cf[i], QVariant(1.0)) << usl[i].toInt();
  }
}

TEST_F(BrindleCntrct, EmergencyNotificationCountsAndList) {
  QStringList sql = {
      "INSERT INTO CATEGJOB (CTGJB_ID, CTGJB_LEV, CTGJB_CD, CTGJB_CD_JOIN, CTGJB_NAME_JOIN) VALUES (1, 1, '01', '01', "
      "'Рабочие')",
      "INSERT INTO SOCST (SCST_ID, SCST_NAME) VALUES (1, 'Работающий')",
      "INSERT INTO SOCST (SCST_ID, SCST_NAME) VALUES (2, 'Студент')",
      // Patient 1: two statuses valid on DtEnd; patient 2: one ended before it.
      "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, SCST_ID, PRSSCST_DT_BEG) VALUES (1, 1, 1, '01.01.2020')",
      "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, SCST_ID, PRSSCST_DT_BEG) VALUES (2, 1, 2, '01.01.2021')",
      "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, SCST_ID, PRSSCST_DT_BEG, PRSSCST_DT_END) VALUES (3, 2, 1, "
      "'01.01.2020', '31.12.2023')",
  };
  for (const auto& [id, prs, dt, ds, find, conf, ctg, src, spcf] :
       std::vector<std::tuple<int, int, const char*, const char*, const char*, const char*, const char*, int, int>>{
           {1, 1, "05.03.2024", "A01", "5", "6", "1", 1, 2},
           {2, 2, "06.03.2024", "B01", "5", "NULL", "NULL", 2, 1},
           {3, 1, "07.03.2024", "A02", "6", "6", "1", 3, 3}})
    sql << QStringLiteral("INSERT INTO EXTRANOTIF (EXNTF_ID, PRS_ID, EXNTF_DT, EXNTF_NMB, DSUN_CD, LPU_ID_FIND, "
                          "LPU_ID_CONF, CTGJB_ID, DTSRCINF_ID, INFSPCF_ID) VALUES (%1, %2, '%3', %1, '%4', %5, %6, %7, %8, "
                          "%9)")
               .arg(id)
               .arg(prs)
               .arg(QLatin1String(dt), QLatin1String(ds), QLatin1String(find), QLatin1String(conf), QLatin1String(ctg))
               .arg(src)
               .arg(spcf);
  ExecCommitted(sql);
  Make();
  Period(QDate(2024, 3, 1), QDate(2024, 3, 31));
  Prm.ExtNtfSelTpId = 1;
  Prm.IsPrmLPUChecked = true;
  Prm.LPUIdSet.Set("-1");
  // The counts add no condition for "-1"; an empty category or institution
  // gives one row with an empty name.
  const TRepRecordedLink* link = Run(45, "ExtNtfCntCtgJb.fr3");
  EXPECT_EQ(Texts(link, "C_CTGJB_DESCR"), QStringList({"", "01: Рабочие"}));
  EXPECT_EQ(Col(link, "EXNTF_CNT"), QVariantList({1, 2}));
  EXPECT_EQ(Var("RepPrmDescr"), "Диагноз: Не задано\rВыбор экстренного извещения по: ЛПУ подтверждения\rПо данным ЛПУ: Все");
  link = Run(43, "ExtNtfCntLPU.fr3");
  EXPECT_EQ(Texts(link, "LPU_NAME"), QStringList({"", "Больница 6"}));
  EXPECT_EQ(Col(link, "EXNTF_CNT"), QVariantList({1, 2}));
  // Two valid statuses count once under each; a patient whose statuses are
  // none of them valid on DtEnd counts under the empty name.
  link = Run(44, "ExtNtfCntSocSt.fr3");
  EXPECT_EQ(Texts(link, "SCST_NAME"), QStringList({"", "Работающий", "Студент"}));
  EXPECT_EQ(Col(link, "EXNTF_CNT"), QVariantList({1, 2, 2}));
  // The age on each notification's date: patient 1 turned 44 on 06.03.2024.
  Prm.IsPrsAgeChecked = true;
  Prm.PrsAgeBeg = 44;
  Prm.PrsAgeEnd = 44;
  Prm.IsPrmDtCalcAge = false;
  link = Run(44, "ExtNtfCntSocSt.fr3");
  EXPECT_EQ(Col(link, "EXNTF_CNT"), QVariantList({1, 1}));
  EXPECT_TRUE(Var("RepPrmDescr").endsWith("\rПол: Не задано\rВозраст: 44 - 44")) << Var("RepPrmDescr").toStdString();
  // The list keeps the notifications with a confirming institution.
  link = Run(42, "ExtNtfLst.fr3");
  EXPECT_EQ(Texts(link, "DSUN_CD"), QStringList({"A01", "A02"}));
  EXPECT_EQ(Texts(link, "DTSRCINF_NAME"), QStringList({"Самостоятельное обращение", ""}));
  EXPECT_EQ(Texts(link, "INFSPCF_NAME"), QStringList({"Интеркуррентное заболевание", ""}));
  EXPECT_EQ(Texts(link, "PRS_DESCR").value(0), "1, Аа Имя Отчество, Ж, 06.03.1980");
  EXPECT_EQ(Var("RepPrmDescr"), "Выбор экстренного извещения по: ЛПУ подтверждения\rПол: Не задано\rПо данным ЛПУ: Все");
  EXPECT_EQ(Var("RepTitle"), "Список экстренных извещений за период: 01.03.2024 - 31.03.2024");
  EXPECT_TRUE(PageText().contains("Интеркуррентное заболевание")) << PageText().toStdString();
}

// The contract lists of the report classes: the kinds of customer, the
// items planned, rendered and realised in addition, the services by staff
// set, the registered patients and the unsettled contracts.
class BrindleCntrctLst : public BrindleCntrct {
protected:
  void SetUp() override {
    BrindleCntrct::SetUp();
    // Contract 1 of a patient, 2 of an employer, 3 of an insurance company,
    // all three of institution 5 here.
    QStringList sql = {"INSERT INTO JOB (JOB_ID, JOB_CD, JOB_NAME) VALUES (9, 'J9', 'Завод')",
                       "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME) VALUES (4, 'S4', 'Страховая')",
                       "UPDATE CONTRACT SET CNTRCTTP_ID = 3 WHERE CNTRCT_ID = 1",
                       "UPDATE CONTRACT SET CNTRCTTP_ID = 1, JOB_ID = 9 WHERE CNTRCT_ID = 2",
                       "UPDATE CONTRACT SET CNTRCTTP_ID = 2, INSC_ID = 4, LPU_ID = 5 WHERE CNTRCT_ID = 3",
                       Annex(11, 1, 1), Item(11, 41, "100", "2", "1"), Item(11, 42, "50", "1", "2"),
                       Annex(21, 2, 1), Item(21, 42, "30", "1", "1"),
                       "UPDATE USL SET USL_CD_JOIN = USL_CDE, USL_NAME_JOIN = USL_NAME"};
    // Service 41 rendered twice by the planned set 1 and once by set 2.
    sql << CntrctVisit(1, 1, "10.03.2024", 1, 41, 11, "2", "NULL") << CntrctVisit(2, 2, "12.03.2024", 2, 41, 11, "1", "NULL")
        << CntrctVisit(3, 1, "15.03.2024", 1, 41, 11, "1", "NULL")
        << "INSERT INTO CONTRACTCRADD (CNTRCT_ID, USL_ID, CNTRCTCRADD_PRICE, CNTRCTCRADD_QTTY, CNTRCTCRADD_DT, DOCTSPC_ID) "
           "VALUES (1, 41, 100, 1, '20.03.2024', 112)";
    ExecCommitted(sql);
    Make();
    Period(QDate(2024, 3, 1), QDate(2024, 3, 31));
  }
  std::string Rows(const TRepRecordedLink* link, std::initializer_list<const char*> fields) {
    QStringList out;
    for (int r = 0; link && r < int(link->Rows.size()); ++r) {
      QStringList v;
      for (const char* f : fields) v << Texts(link, f).value(r);
      out << v.join('|');
    }
    return out.join('\n').toStdString();
  }
  // The stored realised sums of a contract, "cr|add".
  std::string Sums(int id) const {
    return ValueCommitted(QStringLiteral("SELECT COALESCE(CAST(CNTRCT_SM_CR AS VARCHAR(20)), '') || '|' || "
                                         "COALESCE(CAST(CNTRCT_SM_CR_ADD AS VARCHAR(20)), '') FROM CONTRACT WHERE "
                                         "CNTRCT_ID = %1")
                              .arg(id))
        .toString()
        .toStdString();
  }
};

TEST_F(BrindleCntrctLst, ExtendedListOfItemsRenderedAndRealised) {
  const TRepRecordedLink* link = Run(6, "CntrctLstExt.fr3");
  // By kind: the employer's contract, the insurer's, then the patient's
  // item 41 with its three visits, item 42 without, the additional row.
  EXPECT_EQ(Col(link, "CNTRCT_ID"), QVariantList({2, 3, 1, 1, 1, 1, 1}));
  EXPECT_EQ(Texts(link, "CNTRCTTP_DESCR").mid(0, 3),
            QStringList({"1, Договор с юридическим лицом", "2, Договор со страховой компанией",
                         "3, Договор с физическим лицом"}));
  EXPECT_EQ(Texts(link, "CUST_DESCR").mid(0, 2), QStringList({"J9 Завод", "S4 Страховая"}));
  EXPECT_TRUE(Texts(link, "CUST_DESCR").value(2).startsWith("1, Аа Имя Отчество, Ж, 06.03.1980; Адрес: "))
      << Texts(link, "CUST_DESCR").value(2).toStdString();
  ASSERT_EQ(Col(link, "CNTRCT_ID").size(), 7);
  QStringList own;
  for (int r = 2; r < 7; ++r)
    own << QStringLiteral("%1|%2|%3|%4|%5")
               .arg(Texts(link, "USL_CD_JOIN").value(r), Nums(link, "C_CNTRCTITM_SM").value(r).toString(),
                    Nums(link, "C_CNTRCTITM_SM_CR").value(r).toString(), Texts(link, "PRS_DESCR_RCP").value(r).left(6),
                    Texts(link, "MDPRSSET_ID_CR").value(r));
  own.sort();
  // The additional realisation: no coefficient, the contract's patient and
  // doctor-specialty; a visit: quantity times price, the visit's patient.
  QStringList expected = {"U41|200|100|1, Аа |112", "U41|300|100|2, Бб |2", "U41|300|100|1, Аа |1",
                           "U41|300|200|1, Аа |1", "U42|75|||"};
  expected.sort();
  EXPECT_EQ(own, expected) << own.join('\n').toStdString();
  EXPECT_EQ(Nums(link, "C_CNTRCT_SM_CR").value(2), QVariant(400.0));
  EXPECT_EQ(Var("RepTitle"), "Список договоров (развернутый) за период: 01.03.2024 - 31.03.2024");
  EXPECT_EQ(Var("RepPrmDescr"), "Врач: Не задано; Длительность договора: Все");
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_TRUE(PageText().contains("Договор со страховой компанией"));
  // Duration: 1 long-term, 2 one-day, another value or the flag off all.
  const struct {
    bool Flag;
    int Duration;
    QVariantList Ids;
  } durations[] = {{true, 1, {3, 1}}, {true, 2, {2}}, {true, 0, {2, 3, 1}}, {false, 2, {2, 3, 1}}};
  for (const auto& d : durations) {
    Prm.IsPrmCntrctDurationChecked = d.Flag;
    Prm.CntrctDurationId = d.Duration;
    QVariantList ids;
    for (const QVariant& v : Col(Run(6, "CntrctLstExt.fr3"), "CNTRCT_ID"))
      if (!ids.contains(v)) ids << v;
    EXPECT_EQ(ids, d.Ids) << d.Flag << d.Duration;
  }
  // The doctor of the contract's doctor-specialty; a bad list runs nothing.
  Prm.IsPrmCntrctDurationChecked = false;
  Prm.IsPrmDoctChecked = true;
  Prm.DoctIdSet.Set("12");
  EXPECT_EQ(Col(Run(6, "CntrctLstExt.fr3"), "CNTRCT_ID"), QVariantList(5, 1));
  Prm.DoctIdSet.Set("12; drop");
  Run(6, "CntrctLstExt.fr3", false);
  EXPECT_TRUE(Shown.empty());
  EXPECT_EQ(Errors.Messages.size(), 1);
}

// Institution 6's contract 4, its item rendered: each institution's two
// lists show its own contracts only.
TEST_F(BrindleCntrctLst, ListsOfTheCurrentInstitution) {
  ExecCommitted(QStringList{"INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_NMB, LPU_ID, PRS_ID, CNTRCTTP_ID, CNTRCT_DT_BEG, "
                            "CNTRCT_DT_END, CNTRCT_SM, PKND_ID) VALUES (4, 4, 6, 2, 3, '11.03.2024', '31.12.2024', 90, 2)",
                            Annex(41, 4, 1), Item(41, 42, "90", "1", "2")} +
                CntrctVisit(40, 2, "14.03.2024", 2, 42, 41, "1", "NULL"));
  const auto ids = [this](int slot, const char* templ) {
    QVariantList out;
    for (const QVariant& v : Col(Run(slot, templ), "CNTRCT_ID"))
      if (!out.contains(v)) out << v;
    std::sort(out.begin(), out.end(), [](const QVariant& a, const QVariant& b) { return a.toInt() < b.toInt(); });
    return out;
  };
  EXPECT_EQ(ids(6, "CntrctLstExt.fr3"), QVariantList({1, 2, 3}));
  EXPECT_EQ(ids(7, "CntrctUslLst.fr3"), QVariantList({1, 2}));
  gGlbVar->LpuId = 6;
  const QVariantList ext = ids(6, "CntrctLstExt.fr3"), usl = ids(7, "CntrctUslLst.fr3");
  gGlbVar->LpuId = 5;
  EXPECT_EQ(ext, QVariantList({4}));
  EXPECT_EQ(usl, QVariantList({4}));
}

// A second visit of one day prints that day once among the service's days.
TEST_F(BrindleCntrctLst, ServiceDaysPrintedOnce) {
  ExecCommitted(CntrctVisit(90, 2, "12.03.2024 15:00", 2, 41, 11, "1", "NULL"));
  int rendered = 0;
  for (const QVariant& v : Col(Run(7, "CntrctUslLst.fr3"), "VIS_DT_SET"))
    if (!v.toString().isEmpty()) {
      ++rendered;
      EXPECT_EQ(v.toString(), "10.03.2024; 12.03.2024; 15.03.2024");
    }
  EXPECT_EQ(rendered, 2);
}

TEST_F(BrindleCntrctLst, ServicesByStaffSetPlannedAndRendered) {
  const TRepRecordedLink* link = Run(7, "CntrctUslLst.fr3");
  // Planned and rendered: one row; rendered by another set: rendered only.
  EXPECT_EQ(Rows(link, {"MDPRSSET_DESCR", "USL_CD", "CNTRCT_NMB", "DOCT_PLAN", "DOCT_FACT", "VIS_DT_SET"}),
            "Акулова А.|U41|1|Да|Да|10.03.2024; 12.03.2024; 15.03.2024\n"
            "Акулова А.|U42|2|Да||\n"
            "Быков Б.|U41|1||Да|10.03.2024; 12.03.2024; 15.03.2024\n"
            "Быков Б.|U42|1|Да||");
  EXPECT_EQ(Nums(link, "C_CNTRCTITM_SM"), QVariantList({200.0, 30.0, 200.0, 50.0}));
  EXPECT_EQ(Nums(link, "C_CNTRCTITM_SM_CR"), QVariantList({400.0, QVariant(), 400.0, QVariant()}));
  EXPECT_EQ(Texts(link, "PRS_DESCR_RCP").value(2), "2, Бб Имя Отчество, М, 01.01.1990");
  EXPECT_EQ(Texts(link, "CUST_DESCR").value(1), "J9 Завод");
  EXPECT_EQ(Var("RepTitle"), "Список услуг по договорам за период: 01.03.2024 - 31.03.2024");
  // The doctor filter runs through the item's set, then the visit's; the
  // service filter through the item.
  const struct {
    bool Doct;
    const char* Docts;
    bool Usl;
    const char* Usls;
    const char* Rows;
  } filters[] = {{true, "57", false, "", "Быков Б.|U41||Да\nБыков Б.|U42|Да|"},
                 {false, "", true, "42", "Акулова А.|U42|Да|\nБыков Б.|U42|Да|"},
                 {true, "-1", true, "-1", "Акулова А.|U41|Да|Да\nАкулова А.|U42|Да|\nБыков Б.|U41||Да\nБыков Б.|U42|Да|"}};
  for (const auto& f : filters) {
    Prm.IsPrmDoctChecked = f.Doct;
    Prm.DoctIdSet.Set(f.Docts);
    Prm.IsPrmUslChecked = f.Usl;
    Prm.UslIdSet.Set(f.Usls);
    EXPECT_EQ(Rows(Run(7, "CntrctUslLst.fr3"), {"MDPRSSET_DESCR", "USL_CD", "DOCT_PLAN", "DOCT_FACT"}), f.Rows)
        << f.Docts << f.Usls;
  }
  // An empty period: an empty table; a bad list: its message, nothing shown.
  Period(QDate(2023, 1, 1), QDate(2023, 1, 31));
  link = Run(7, "CntrctUslLst.fr3");
  ASSERT_NE(link, nullptr);
  EXPECT_TRUE(link->Rows.empty());
  Prm.UslIdSet.Set("4 2");
  Run(7, "CntrctUslLst.fr3", false);
  EXPECT_TRUE(Shown.empty());
  EXPECT_EQ(Errors.Messages.size(), 1);
}

// Service keys come from a generator: an item of service 40000 is listed
// under its own id in every contract list that carries the service.
TEST_F(BrindleCntrctLst, ServiceIdsAboveSixteenBits) {
  ExecCommitted(QStringList{"INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, USL_CD_JOIN, USL_NAME_JOIN) VALUES (40000, "
                            "'U40000', 'Широкая', 'U40000', 'Широкая')",
                            Item(21, 40000, "70", "1", "2")} +
                Pay(40, 21, "10.03.2024", 1, "70"));
  const struct {
    int Slot;
    const char* Template;
  } reports[] = {{7, "CntrctUslLst.fr3"}, {9, "ContractUslCrDoctPay.fr3"}, {6, "CntrctLstExt.fr3"}};
  for (const auto& r : reports) {
    SCOPED_TRACE(r.Template);
    const TRepRecordedLink* link = Run(r.Slot, r.Template);
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(Col(link, "USL_ID").contains(QVariant(40000)));
  }
}

TEST_F(BrindleCntrctLst, RegisteredPatients) {
  ExecCommitted({"INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (3, 5, 'P3', 'Платное')",
                 "UPDATE CONTRACT SET PODR_ID = 3 WHERE CNTRCT_ID = 1"});
  // Contracts ending in March at institution 5: only contract 2.
  const TRepRecordedLink* link = Run(17, "CntrctPrsLstRgstr.fr3");
  EXPECT_EQ(Rows(link, {"PRS_DESCR", "USL_DESCR", "MDPRSSET_DESCR"}), "2, Бб Имя Отчество, М, 01.01.1990|U42, Анализ|Акулова А.");
  EXPECT_EQ(Var("RepTitle"), "Список зарегистрированных пациентов за период: 01.03.2024 - 31.03.2024");
  // The year: contract 1 too, ordered by staff set; the filters.
  Period(QDate(2024, 1, 1), QDate(2024, 12, 31));
  EXPECT_EQ(Rows(Run(17, "CntrctPrsLstRgstr.fr3"), {"CNTRCT_NMB", "USL_DESCR", "MDPRSSET_DESCR"}),
            "1|U41, Осмотр|Акулова А.\n2|U42, Анализ|Акулова А.\n1|U42, Анализ|Быков Б.");
  Prm.IsPrmDoctChecked = true;
  Prm.DoctIdSet.Set("57");
  EXPECT_EQ(Rows(Run(17, "CntrctPrsLstRgstr.fr3"), {"CNTRCT_NMB", "USL_DESCR", "PODR_NAME_JOIN"}), "1|U42, Анализ|Платное");
  Prm.IsPrmDoctChecked = false;
  Prm.IsPrmPodrChecked = true;
  Prm.PodrIdSet.Set("3");
  EXPECT_EQ(Col(Run(17, "CntrctPrsLstRgstr.fr3"), "CNTRCT_NMB"), QVariantList({1, 1}));
  EXPECT_EQ(Var("RepPrmDescr").left(28), "Врач/средний персонал: Не за");
}

TEST_F(BrindleCntrctLst, UnsettledContractsWithTheirRecalculation) {
  // Contract 1 (paid 500, realised 300 + 100 as stored) and 2 (all null).
  ExecCommitted({"UPDATE CONTRACT SET CNTRCT_SM_CR = NULL, CNTRCT_SM_CR_ADD = NULL, CNTRCT_SM_DB = NULL WHERE CNTRCT_ID = 2",
                 "UPDATE CONTRACT SET CNTRCT_SM_DB = 10 WHERE CNTRCT_ID = 3"});
  Period(QDate(2024, 1, 1), QDate(2024, 12, 31));
  MsgRecorder boxes(false);
  // No: the balances as stored; the all-null contract is settled.
  const TRepRecordedLink* link = Run(18, "CntrctPrsLstSld.fr3");
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].Kind, TMsgKind::YesNoDefNo);
  EXPECT_EQ(boxes.Boxes()[0].Text, "Выполнить расчет сальдо договоров?");
  EXPECT_EQ(Rows(link, {"PRS_ID", "CNTRCT_NMB"}), "1|1");
  EXPECT_EQ(Nums(link, "CNTRCT_SLD"), QVariantList({100.0}));
  EXPECT_EQ(Sums(1), "300.00|100.00");
  EXPECT_EQ(Var("RepTitle"), "Список пациентов с открытыми договорами за период: 01.01.2024 - 31.12.2024");
  // A cancel midway and a failing routine: nothing of the recalculation kept.
  boxes.SetAnswer(true);
  {
    const TCancelRow row("plugins/userreports/reports/contracts/RepCntrctLst.cpp", "TRepCntrctPrsLstSld");
    Run(18, "CntrctPrsLstSld.fr3", false);
    EXPECT_EQ(row.Clicks(), 1);
  }
  EXPECT_EQ(Errors.Messages, QStringList{"Принудительная отмена процесса."});
  EXPECT_TRUE(Shown.empty());
  EXPECT_EQ(Sums(1), "300.00|100.00");
  ExecCommitted({"CREATE OR ALTER PROCEDURE UPD_CONTRACT_SM_CR_ADD (ACNTRCT_ID INTEGER) AS BEGIN UPDATE CONTRACT SET "
                 "CNTRCT_SM_CR_ADD = 1 / 0 WHERE CNTRCT_ID = :ACNTRCT_ID; END"});
  Run(18, "CntrctPrsLstSld.fr3", false);
  EXPECT_EQ(Errors.Messages.size(), 1);
  EXPECT_TRUE(Shown.empty());
  EXPECT_EQ(Sums(1), "300.00|100.00");
}

TEST_F(BrindleCntrctLst, RecalculatedBalancesAreListed) {
  Period(QDate(2024, 1, 1), QDate(2024, 12, 31));
  MsgRecorder boxes(true);
  // Yes: contract 1 realised 4 x 100 x 1.5 by visits (the payment kind's
  // coefficient multiplies every price) and 1 x 100 x 1.5 in addition:
  // 500 - 750.
  const TRepRecordedLink* link = Run(18, "CntrctPrsLstSld.fr3");
  EXPECT_EQ(Sums(1), "600.00|150.00");
  EXPECT_EQ(Nums(link, "CNTRCT_SLD"), QVariantList({-250.0}));
  ASSERT_EQ(Shown.size(), 1u);
}

// The payment registers and the realisation of contracts over the payments
// of March: on annex 11 two sales, a sale of two service groups, a return,
// a cancelled sale and a second payment mode; on annex 21 a sale without
// paid services; on annex 12 (items worth 0) a sale.
class BrindleCntrctPay : public BrindleCntrctLst {
protected:
  void SetUp() override {
    BrindleCntrctLst::SetUp();
    QStringList sql = {"INSERT INTO USLGRP (USLGRP_CD, KFSR_CD, USLGRP_NAME) VALUES (1, '0101', 'Осмотры')",
                       "INSERT INTO USLGRP (USLGRP_CD, KFSR_CD, USLGRP_NAME) VALUES (2, '0202', 'Анализы')",
                       "UPDATE USL SET USLGRP_CD = 1 WHERE USL_CD = 41", "UPDATE USL SET USLGRP_CD = 2 WHERE USL_CD = 42",
                       "UPDATE CONTRACT SET CNTRCT_NMB_REG = 'Д-' || CNTRCT_ID",
                       "UPDATE CONTRACTITM SET MDPRSSET_ID_DIR = 2 WHERE (CNTRCTANNX_ID = 11) AND (USL_ID = 41)",
                       Annex(12, 1, 2), Item(12, 41, "0", "1", "1")};
    sql << Pay(1, 11, "10.03.2024", 1, "100", 7, 1) + Pay(2, 11, "11.03.2024", 1, "50", 7, 2) +
               Pay(3, 11, "12.03.2024", 2, "30", 7, 3) + Pay(4, 21, "12.03.2024", 1, "20", 7, 4) +
               Pay(5, 11, "13.03.2024", 1, "999", 7, 5, -1) + Pay(6, 11, "14.03.2024", 1, "40", 7, 6) +
               Pay(7, 12, "15.03.2024", 1, "5", 8, 1);
    sql << "INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_NMB, CNTRCTPYSI_SM) VALUES (6, 2, 2, 10)";
    for (const auto& [pay, usl] : std::vector<std::pair<int, int>>{{1, 41}, {2, 41}, {2, 42}, {3, 41}, {6, 41}, {7, 41}})
      sql << QStringLiteral("INSERT INTO CONTRACTPAYITM (CNTRCTPY_ID, USL_ID, CNTRCTPYI_QTTY) VALUES (%1, %2, 1)")
                 .arg(pay)
                 .arg(usl);
    ExecCommitted(sql);
  }
};

TEST_F(BrindleCntrctPay, RegisterWithItsTotals) {
  const TRepRecordedLink* link = Run(13, "CntrctPay.fr3");
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join('\n').toStdString();
  QStringList rows;
  for (int r = 0; link && r < int(link->Rows.size()); ++r) {
    QStringList dates = Texts(link, "VIS_DT_SET").value(r).split(", ", Qt::SkipEmptyParts);
    dates.sort();
    rows << QStringLiteral("%1|%2|%3|%4|%5")
                .arg(Texts(link, "CNTRCT_NMB_REG").value(r), Texts(link, "CNTRCTPY_CHECK_NMB").value(r),
                     Nums(link, "CNTRCTPY_SM_DB").value(r).toString(), Nums(link, "CNTRCTPY_SM_CR").value(r).toString(),
                     dates.join(','));
  }
  // Every counted line, a return as a negative credit; the annex's visits.
  const QString visits = "10.03.2024,12.03.2024,15.03.2024";
  EXPECT_EQ(rows, QStringList({"Д-1|1|100||" + visits, "Д-1|2|50||" + visits, "Д-1|3||-30|" + visits, "Д-2|4|20||",
                               "Д-1|6|40||" + visits, "Д-1|1|5||", "Д-1|6|10||" + visits}))
      << rows.join('\n').toStdString();
  // Totals: group 1 gathers two sales and the return; the sale of two
  // groups and the one without services land on the null group.
  const TRepRecordedLink* kfsr = Rec.Link("frxDBDSSelKFSR");
  ASSERT_NE(kfsr, nullptr);
  QStringList totals;
  for (int r = 0; r < int(kfsr->Rows.size()); ++r)
    totals << QStringLiteral("%1|%2|%3|%4|%5")
                  .arg(Texts(kfsr, "PYMODE_ID").value(r), Texts(kfsr, "USLGRP_CD").value(r), Texts(kfsr, "KFSR_CD").value(r),
                       Nums(kfsr, "CNTRCTPY_SM_DB").value(r).toString(), Nums(kfsr, "CNTRCTPY_SM_CR").value(r).toString());
  EXPECT_EQ(totals, QStringList({"1|||70|", "1|1|0101|145|-30", "2|1|0101|10|"})) << totals.join('\n').toStdString();
  const QString log = Var("RepMsgLog");
  EXPECT_EQ(log.count("Разные группы услуг в составе чека: Договор: 1 (01.03.2024 - 31.12.2024) Прил: 1\r"), 1)
      << log.toStdString();
  EXPECT_EQ(log.count("Не указан состав чека: Договор: 2 (05.03.2024 - 05.03.2024) Прил: 1\r"), 1);
  EXPECT_EQ(log.count('\r'), 2);
  EXPECT_EQ(Var("RepTitle"), "Реестр оплаты услуг по договорам за период: 01.03.2024 - 31.03.2024");
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_TRUE(Shown.back().Pages.size() >= 2u);
  EXPECT_TRUE(PageText().contains("Осмотры"));
  // The department option: its payments only.
  ExecCommitted({"INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (3, 5, 'P3', 'Платное')",
                 "UPDATE CONTRACTPAY SET PODR_ID = 3 WHERE CNTRCTPY_ID = 1"});
  Prm.IsPrmPodrChecked = true;
  Prm.PodrIdSet.Set("3");
  link = Run(13, "CntrctPay.fr3");
  EXPECT_EQ(Texts(link, "PODR_NAME_JOIN"), QStringList({"Платное"}));
  EXPECT_EQ(Texts(Rec.Link("frxDBDSSelKFSR"), "PODR_CD_JOIN"), QStringList({"P3"}));
  Prm.PodrIdSet.Set("3,x");
  Run(13, "CntrctPay.fr3", false);
  EXPECT_TRUE(Shown.empty());
}

TEST_F(BrindleCntrctPay, ExtendedRegisterPrintsEachAnnexPaymentAndServiceOnce) {
  const TRepRecordedLink* link = Run(14, "CntrctPayExt.fr3");
  // Annex 11 has service 41 rendered three times and 42 not: four rows per
  // payment line; annexes 21 and 12 one row each.
  ASSERT_EQ(Col(link, "PAY_REC_NMB").size(), 4 * 4 + 1 + 1 + 4);
  QStringList numbers;
  for (const QVariant& v : Col(link, "PAY_REC_NMB"))
    if (!v.isNull()) numbers << v.toString();
  // The record number restarts with the second payment mode.
  EXPECT_EQ(numbers, QStringList({"1", "2", "3", "4", "5", "6", "1"}));
  // The second row of an annex shows no annex; a repeated payment line and
  // service show nothing of theirs.
  EXPECT_EQ(QString::fromStdString(Rows(link, {"CNTRCTANNX_DESCR", "CNTRCTPY_NMB_DESCR", "USL_DESCR", "CNTRCTPY_SM_DB",
                                               "CNTRCTPY_SM_CR"}))
                .split('\n')
                .mid(0, 9),
            QStringList({"Д-1 (01.03.2024 - 31.12.2024) / 1|1|U41, Осмотр|100|", "||||", "||||", "||U42, Анализ||",
                         "|1|U41, Осмотр|50|", "||||", "||||", "||U42, Анализ||", "|1|U41, Осмотр||-30"}));
  EXPECT_EQ(Texts(link, "PRS_DESCR").value(0), "1, Аа Имя Отчество, Ж, 06.03.1980");
  EXPECT_EQ(Texts(link, "PRS_DESCR").value(1), "");
  EXPECT_EQ(Var("RepPrmDescr"), "Подразделение: Не задано");
}

TEST_F(BrindleCntrctPay, RealisationStatement) {
  Prm.CntrctId.Set(1);
  const TRepRecordedLink* link = Run(15, "CntrctRotSld.fr3");
  // Service 41: 2 planned, 4 rendered in March; 42: nothing rendered, the
  // plan is left; the annex of items worth 0 likewise.
  EXPECT_EQ(Rows(link, {"CNTRCTANNX_NMB", "USL_CD_JOIN"}), "1|U41\n1|U42\n2|U41");
  EXPECT_EQ(Nums(link, "USL_QTTY_CR_BEG"), QVariantList({QVariant(), QVariant(), QVariant()}));
  EXPECT_EQ(Nums(link, "USL_QTTY_CR"), QVariantList({4.0, QVariant(), QVariant()}));
  EXPECT_EQ(Nums(link, "USL_QTTY_CR_END"), QVariantList({-2.0, 1.0, 1.0}));
  EXPECT_EQ(Nums(link, "USL_SM_CR"), QVariantList({400.0, QVariant(), QVariant()}));
  EXPECT_EQ(Nums(link, "C_CNTRCTITM_SM"), QVariantList({300.0, 75.0, 0.0}));
  EXPECT_EQ(Texts(link, "CNTRCT_DESCR").value(0), "№ Д-1 (01.03.2024 - 31.12.2024) (1, Аа Имя Отчество, Ж, 06.03.1980)");
  // Before the period: counted at the beginning.
  Period(QDate(2024, 3, 11), QDate(2024, 3, 31));
  link = Run(15, "CntrctRotSld.fr3");
  EXPECT_EQ(Nums(link, "USL_QTTY_CR_BEG").value(0), QVariant(2.0));
  EXPECT_EQ(Nums(link, "USL_QTTY_CR").value(0), QVariant(2.0));
  // All contracts in April: no visit then, but contract 2 is open with a
  // null additional sum and is listed; settled contract 3 is not.
  ExecCommitted({"UPDATE CONTRACT SET CNTRCT_SM_CR_ADD = NULL WHERE CNTRCT_ID = 2",
                 "UPDATE CONTRACT SET CNTRCT_SM = 0, CNTRCT_SM_DB = 0 WHERE CNTRCT_ID = 3"});
  Prm.CntrctId.Set(QVariant());
  Period(QDate(2024, 4, 1), QDate(2024, 4, 30));
  QVariantList ids;
  for (const QVariant& v : Col(Run(15, "CntrctRotSld.fr3"), "CNTRCT_ID"))
    if (!ids.contains(v)) ids << v;
  EXPECT_EQ(ids, QVariantList({1, 2}));
  EXPECT_EQ(Var("RepTitle"), "Ведомость реализации услуг по договору за период: 01.04.2024 - 30.04.2024");
}

TEST_F(BrindleCntrctPay, ReferralListScaledByThePaidShare) {
  const TRepRecordedLink* link = Run(11, "ContractUslCrDoctPay.fr3");
  EXPECT_EQ(Rows(link, {"MDPRSSET_DESCR", "USL_CDE", "CNTRCTANNX_NMB", "PRS_SURNAME", "C_CHECK_DESCR"}),
            "Быков Б.|U41|1|Аа|7/1; 7/2; 7/3; 7/6\n"
            "Не задано|U41|2|Аа|8/1\n"
            "Не задано|U42|1|Аа|7/1; 7/2; 7/3; 7/6\n"
            "Не задано|U42|1|Бб|7/4");
  // Annex 11 paid 100 + 50 - 30 + 40 + 10 of 375; annex 21 20 of 30; the
  // annex worth 0 keeps its amount and no coefficient.
  const QVariantList coeff = Nums(link, "C_COEFF_SM");
  ASSERT_EQ(coeff.size(), 4);
  EXPECT_NEAR(coeff[0].toDouble(), 170.0 / 375, 1e-4);
  EXPECT_TRUE(coeff[1].isNull());
  EXPECT_NEAR(coeff[3].toDouble(), 20.0 / 30, 1e-4);
  const QVariantList sums = Nums(link, "C_CNTRCTITM_SM_CR");
  EXPECT_NEAR(sums[0].toDouble(), 300 * 170.0 / 375, 0.01);
  EXPECT_EQ(sums[1], QVariant(0.0));
  EXPECT_NEAR(sums[3].toDouble(), 20.0, 0.01);
  EXPECT_EQ(Texts(link, "PRS_DESCR").value(3), "2, Бб Имя Отчество, М, 01.01.1990");
  EXPECT_EQ(Var("RepPrmDescr"), "Длительность договора: Не задано; Пользователь: Не задано; Услуга: Не задано");
  // The referring staff filter.
  Prm.IsPrmDoctChecked = true;
  Prm.DoctIdSet.Set("57");
  EXPECT_EQ(Texts(Run(11, "ContractUslCrDoctPay.fr3"), "USL_CDE"), QStringList({"U41"}));
  // A bad or missing line: its message, false, no statement.
  const struct {
    const char* Line;
    const char* Message;
  } bad[] = {{"DtBeg=32.13.2024", "Неверное значение параметра отчета: DtBeg=32.13.2024"},
             {"LPUId=five", "Неверное значение параметра отчета: LPUId=five"},
             {"", "Не задан параметр отчета: DtBeg"}};
  for (const auto& b : bad) {
    QStringList lines = {"RepFileName=" + Report("ContractUslCrDoctPay.fr3"), "LPUId=5", "DtEnd=31.03.2024",
                         "IsPrmDoctChecked=0", "DoctIdSet=-1", "IsPrmCntrctDurationChecked=0", "CntrctDurationId=0",
                         "IsPrmUslChecked=0", "UslIdSet=-1", "IsPrmUserChecked=0", "UserIdSet=-1",
                         "IsShowColumnHeader=1"};
    if (QString(b.Line).startsWith("LPUId")) lines << "DtBeg=01.03.2024";
    lines.removeAll(QString(b.Line).startsWith("LPUId") ? "LPUId=5" : "");
    if (*b.Line) lines << QString::fromUtf8(b.Line);
    Errors.Messages.clear();
    TRepCntrctUslCrDoctDirPay report(Obj->DtMdObj(), lines);
    EXPECT_FALSE(report.Execute(false)) << b.Line;
    EXPECT_EQ(Errors.Messages, QStringList{QString::fromUtf8(b.Message)}) << b.Line;
  }
}

// The staff load under contracts: the visits of March in department P3 and
// a course operation, against the items of annex 11; by payment the items
// of the paid annexes.
class BrindleDoctLoadCntrct : public BrindleCntrctPay {
protected:
  void SetUp() override {
    BrindleCntrctPay::SetUp();
    ExecCommitted({"INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (3, 5, 'P3', 'Платное')",
                   "UPDATE VISITMED SET PODR_ID = 3", "UPDATE VISITUSL SET MDPRSSET_ID_DIR = 2 WHERE VISUSL_ID = 1",
                   "UPDATE MEDPERSSETITM SET DOCTSPC_MAIN = 1, PODR_ID = 3 WHERE MDPRSSET_ID = 1",
                   "INSERT INTO PERSCURS (PRSCS_CD, LPU_ID, PRS_CD, PRSCS_DT_BEG, PRSCS_DT_END, PODR_ID) VALUES (1, 5, 1, "
                   "'18.03.2024', '20.03.2024', 3)",
                   "INSERT INTO PERSCURSOPER (PRSCSOP_ID, PRSCS_ID, CNTRCTANNX_ID, USL_ID, PRSCSOP_CNT, MDPRSSET_ID) VALUES "
                   "(1, 1, 11, 41, 3, 1)",
                   Annex(13, 2, 2), Item(13, 41, "10", "1", "2")});
    ExecCommitted(Pay(8, 13, "16.03.2024", 2, "10", 7, 8));
  }
  static QStringList Sorted(const TRepRecordedLink* link, std::initializer_list<const char*> fields) {
    QStringList out;
    for (int r = 0; link && r < int(link->Rows.size()); ++r) {
      QStringList v;
      for (const char* f : fields) {
        const QVariant x = Col(link, f).value(r);
        v << (x.typeId() == QMetaType::Double || x.typeId() == QMetaType::LongLong ? QString::number(x.toDouble())
                                                                                      : x.toString());
      }
      out << v.join('|');
    }
    out.sort();
    return out;
  }
};

TEST_F(BrindleDoctLoadCntrct, ByRealisation) {
  const TRepRecordedLink* link = Run(24, "DoctLoadCntrct.fr3");
  // Visits by executing and referring set; the course operation apart.
  EXPECT_EQ(Sorted(link, {"PODR_CD_JOIN", "MDPRSSET_DESCR", "MDPRSSET_DESCR_DIR", "USL_QTTY", "USL_SM", "USL_SM_DOCT",
                          "USL_SM_DOCT_DIR"}),
            QStringList({"P3|Акулова А.||1|100|100|", "P3|Акулова А.||3|300|300|", "P3|Акулова А.|Быков Б.|2|200|200|200",
                         "P3|Быков Б.||1|100|100|"}));
  EXPECT_EQ(Sorted(Rec.Link("frxDBDSSelDetExe"), {"PODR_CD_JOIN", "MDPRSSET_DESCR", "USL_SM_DOCT"}),
            QStringList({"P3|Акулова А.|600", "P3|Быков Б.|100"}));
  // A row without a referring set still has its detail row, without amount.
  EXPECT_EQ(Sorted(Rec.Link("frxDBDSSelDetDir"), {"PODR_CD_JOIN", "MDPRSSET_DESCR_DIR", "USL_SM_DOCT_DIR"}),
            QStringList({"P3||", "P3|Быков Б.|200"}));
  EXPECT_EQ(Var("RepTitle"), "Загрузка врача по договорам (выбор по реализации) за период: 01.03.2024 - 31.03.2024");
  EXPECT_EQ(Var("RepPrmDescr"), "Врач: Не задано; Услуга: Не задано; Вид договора: Не задано");
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_EQ(Shown.back().Pages.size(), 3u);
  // The doctor counts in the executing or the referring set.
  Prm.IsPrmDoctChecked = true;
  Prm.DoctIdSet.Set("57");
  EXPECT_EQ(Sorted(Run(24, "DoctLoadCntrct.fr3"), {"MDPRSSET_DESCR", "MDPRSSET_DESCR_DIR"}),
            QStringList({"Акулова А.|Быков Б.", "Быков Б.|"}));
  // No rows: the empty tables shown with their title.
  Prm.IsPrmDoctChecked = false;
  Prm.IsPrmCntrctTpChecked = true;
  Prm.CntrctTpIdSet.Set("1");
  link = Run(24, "DoctLoadCntrct.fr3");
  ASSERT_NE(link, nullptr);
  EXPECT_TRUE(link->Rows.empty());
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_TRUE(PageText().contains("Загрузка врача по договорам"));
  // Cancelled: its message, nothing shown; a bad list likewise.
  Prm.IsPrmCntrctTpChecked = false;
  {
    const TCancelRow row("plugins/userreports/reports/contracts/RepDoctLoadCntrct.cpp", "RunReport");
    Run(24, "DoctLoadCntrct.fr3", false);
    EXPECT_EQ(row.Clicks(), 1);
  }
  EXPECT_EQ(Errors.Messages, QStringList{"Принудительная отмена процесса."});
  EXPECT_TRUE(Shown.empty());
  Prm.IsPrmUslChecked = true;
  Prm.UslIdSet.Set("41 or 1=1");
  Run(24, "DoctLoadCntrct.fr3", false);
  EXPECT_EQ(Errors.Messages.size(), 1);
  EXPECT_TRUE(Shown.empty());
}

TEST_F(BrindleDoctLoadCntrct, ByPayment) {
  const TRepRecordedLink* link = Run(25, "DoctLoadCntrct.fr3");
  // Each paid item once however many payments; the annex with a return
  // only is left out; the department of the set's main member.
  EXPECT_EQ(Sorted(link, {"PODR_CD_JOIN", "USL_CD_JOIN", "MDPRSSET_DESCR", "MDPRSSET_DESCR_DIR", "USL_QTTY", "USL_SM",
                          "USL_SM_DOCT_DIR"}),
            QStringList({"P3|U41|Акулова А.||1|0|0", "P3|U41|Акулова А.|Быков Б.|2|200|200", "P3|U42|Акулова А.||1|30|30",
                         "|U42|Быков Б.||1|50|50"}));
  EXPECT_EQ(Sorted(Rec.Link("frxDBDSSelDetExe"), {"PODR_CD_JOIN", "MDPRSSET_DESCR", "USL_SM_DOCT"}),
            QStringList({"P3|Акулова А.|230", "|Быков Б.|50"}));
  EXPECT_EQ(Var("RepTitle"), "Загрузка врача по договорам (выбор по оплате) за период: 01.03.2024 - 31.03.2024");
  {
    const TCancelRow row("plugins/userreports/reports/contracts/RepDoctLoadCntrct.cpp", "RunReport");
    Run(25, "DoctLoadCntrct.fr3", false);
    EXPECT_EQ(row.Clicks(), 1);
  }
  EXPECT_EQ(Errors.Messages, QStringList{"Принудительная отмена процесса"});
}
