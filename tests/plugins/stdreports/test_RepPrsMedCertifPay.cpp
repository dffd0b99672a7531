// The certificates of payment through slots 38 (stored) and 37 (worked out
// from the contract payments) on a real database: the patient and the payer
// in the two name groups, the sum and its words, the footer by the setting,
// the payments and refunds that count, and the failures.
#include "RepLayoutCheck.h"
#include "RepPrsMedCertifPay.h"
#include "UnGlbVar.h"
#include "VantrelTest.h"
#include "VarUtils.h"

#include <gtest/gtest.h>

namespace {
const QStringList cCertifCols{"PRS_SURNAME",        "PRS_NAME",        "PRS_PATRONYMIC", "CNTRCT_PAR_SURNAME",
                              "CNTRCT_PAR_NAME",    "CNTRCT_PAR_PATRONYMIC", "PRS_INN",   "PRSCRD_NMB"};

class RepPrsMedCertifPayTest : public VantrelTest {
protected:
  void SetUp() override {
    VantrelTest::SetUp();
    ExecCommitted({
        "UPDATE LPU SET LPU_INN = '7203000001', LPU_KPP = '720301001' WHERE LPU_ID = 5",
        "INSERT INTO LPULICENSE (LPU_ID, LPULIC_DT_BEG, LPULIC_DESCR, LPULIC_DT_END) VALUES (5, '01.01.2010', "
        "'Старая лицензия', '31.12.2019')",
        "INSERT INTO LPULICENSE (LPU_ID, LPULIC_DT_BEG, LPULIC_DESCR) VALUES (5, '01.01.2020', 'Лицензия ЛО-72-01')",
        "INSERT INTO USGRANT (USER_ID, USER_NAME, LPU_REPRES_FTR) VALUES (1, 'SYSDBA', 'Кассир Иванова')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_INN) VALUES (1, '15.05.1990', '720300000011')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) VALUES "
        "(1, 1, 'Петрова', 'Анна', 'Ивановна', 'Ж', '01.01.2000')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_INN) VALUES (2, '01.02.1960', '720300000022')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) VALUES "
        "(2, 2, 'Петров', 'Иван', 'Петрович', 'М', '01.01.2000')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (3, '01.02.1970')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) VALUES "
        "(3, 3, 'Сидоров', 'Олег', 'Олегович', 'М', '01.01.2000')",
    });
    Make();
    Prm.IsShowPrmDlg = true;
    gGlbVar->LpuAddrDescr = QStringLiteral("г. Тюмень, ул. Мира, 1");
    gGlbVar->LpuTel = QStringLiteral("22-33-44");
    gGlbVar->LpuRepresFooter = QStringLiteral("Главный бухгалтер Смирнова");
    gGlbVar->IsCntrctRepresSingle = false;
  }
  QString Var(const char* name) const { return Rec.VariableAnswer(QString::fromLatin1(name)).toString(); }
  QString Page() const { return Shown.empty() ? QString() : Shown[0].join(QChar(0x7C)); }
};
}  // namespace

TEST(CertifPaySumInWords, RoublesWordsKopecksDigits) {
  EXPECT_EQ(CertifPaySumInWords(123405), "Одна тысяча двести тридцать четыре рубля 05 копеек.");
  EXPECT_EQ(CertifPaySumInWords(2101), "Двадцать один рубль 01 копейка.");
}

// Stored certificates: without payer the patient is in both name groups
// with his tax number, with a payer the payer's; the sum, its words and
// the reporting year; the footer by the setting.
TEST_F(RepPrsMedCertifPayTest, StoredCertificates) {
  ExecCommitted({
      "INSERT INTO PERSCERTIFPAY (PRSCRTFP_ID, LPU_ID, PRSCRTFP_CORR, PRSCRTFP_DT, PRSCRTFP_NMB, PRSCRTFP_SM_1, "
      "PRSCRTFP_YEAR, PRSCRTFP_YEAR_REP, PRS_ID, USER_ID) VALUES (1, 5, 0, '15.01.2024', 17, 1234.05, 2024, 2023, 1, 1)",
      "INSERT INTO PERSCERTIFPAY (PRSCRTFP_ID, LPU_ID, PRSCRTFP_CORR, PRSCRTFP_DT, PRSCRTFP_NMB, PRSCRTFP_SM_1, "
      "PRSCRTFP_YEAR, PRSCRTFP_YEAR_REP, PRS_ID, PRS_ID_PAR, USER_ID) VALUES (2, 5, 0, '16.01.2024', 18, 0.50, 2024, "
      "2023, 1, 2, 1)",
      // A patient who is not in the database.
      "INSERT INTO PERSCERTIFPAY (PRSCRTFP_ID, LPU_ID, PRSCRTFP_CORR, PRSCRTFP_DT, PRSCRTFP_NMB, PRSCRTFP_SM_1, "
      "PRSCRTFP_YEAR, PRSCRTFP_YEAR_REP, PRS_ID, USER_ID) VALUES (3, 5, 0, '17.01.2024', 19, 10, 2024, 2023, 77, 1)",
  });
  const struct {
    int id;
    bool single;
    const char* row;
    const char* sm;
    const char* words;
    const char* footer;
  } cases[] = {
      {1, false, "Петрова|Анна|Ивановна|Петрова|Анна|Ивановна|720300000011|", "1234.05",
       "Одна тысяча двести тридцать четыре рубля 05 копеек.", "Кассир Иванова"},
      {2, true, "Петрова|Анна|Ивановна|Петров|Иван|Петрович|720300000022|", "0.50", "руб. 50 копеек.",
       "Главный бухгалтер Смирнова"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    gGlbVar->IsCntrctRepresSingle = c.single;
    Prm.PersCertifPayId = c.id;
    ASSERT_TRUE(Run(38, "PersCertifPay.fr3")) << Errors.Messages.join('\n').toStdString();
    EXPECT_EQ(Rows(cCertifCols), QStringList{QString::fromUtf8(c.row)});
    EXPECT_EQ(Var("CntrctPySm"), QString::fromLatin1(c.sm));
    EXPECT_EQ(Var("CntrctPySmProp"), QString::fromUtf8(c.words));
    EXPECT_EQ(Var("LPURepresFooter"), QString::fromUtf8(c.footer));
    EXPECT_EQ(Var("DtBeg"), "01.01.2023");
    EXPECT_EQ(Var("DtEnd"), "31.12.2023");
    EXPECT_EQ(Var("LPUINN"), "7203000001");
    EXPECT_EQ(Var("LPULicense"), QStringLiteral("Лицензия ЛО-72-01"));
    EXPECT_TRUE(Page().contains(QStringLiteral("на сумму: %1 руб.").arg(QString::fromLatin1(c.sm)))) << Page().toStdString();
    EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join('\n').toStdString();
  }
  EXPECT_EQ(Var("PrsCertifPayNmb"), "18");
  // A certificate that cannot be loaded: its text, no report.
  Prm.PersCertifPayId = 3;
  EXPECT_FALSE(Run(38, "PersCertifPay.fr3"));
  EXPECT_TRUE(Shown.empty());
  ASSERT_EQ(Errors.Messages.size(), 1);
  EXPECT_TRUE(Errors.Messages[0].contains("77")) << Errors.Messages[0].toStdString();
}

// Worked out from the payments of the patient's main and child contracts:
// payments of the period add, a refund above the sum so far or dated after
// the certificate date is ignored, a refund in time subtracts; a contract
// with the payer counts only for that payer; a negative sum stops.
TEST_F(RepPrsMedCertifPayTest, WorkedOutFromThePayments) {
  ExecCommitted({
      // Patient 1 alone: main contract 1 and its child 2; contract 3 with payer 2;
      // contract 4 of another institution.
      "INSERT INTO CONTRACT (CNTRCT_ID, LPU_ID, PRS_ID, CNTRCT_DT_BEG) VALUES (1, 5, 1, '01.02.2024')",
      "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_ID_PAR, LPU_ID, PRS_ID, CNTRCT_DT_BEG) VALUES (2, 1, 5, 1, '01.03.2024')",
      "INSERT INTO CONTRACT (CNTRCT_ID, LPU_ID, PRS_ID, PRS_ID_PAR, CNTRCT_DT_BEG) VALUES (3, 5, 1, 2, '01.02.2024')",
      "INSERT INTO CONTRACT (CNTRCT_ID, LPU_ID, PRS_ID, CNTRCT_DT_BEG) VALUES (4, 6, 1, '01.02.2024')",
      "INSERT INTO CONTRACT (CNTRCT_ID, LPU_ID, PRS_ID, CNTRCT_DT_BEG) VALUES (5, 5, 3, '01.02.2024')",
      "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID) VALUES (1, 1)",
      "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID) VALUES (2, 2)",
      "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID) VALUES (3, 3)",
      "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID) VALUES (4, 4)",
      "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID) VALUES (5, 5)",
      // Contract 1: two payments, a refund above the sum, one after the
      // certificate date, one in time.
      "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CHECKTP_ID, CNTRCTANNX_ID, CNTRCTPY_DT) VALUES (1, 1, 1, '10.02.2024')",
      "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CHECKTP_ID, CNTRCTANNX_ID, CNTRCTPY_DT) VALUES (2, 1, 1, '20.03.2024')",
      "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CHECKTP_ID, CNTRCTANNX_ID, CNTRCTPY_DT) VALUES (3, 2, 1, '11.02.2024')",
      "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CHECKTP_ID, CNTRCTANNX_ID, CNTRCTPY_DT) VALUES (4, 2, 1, '20.04.2024')",
      "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CHECKTP_ID, CNTRCTANNX_ID, CNTRCTPY_DT) VALUES (5, 2, 1, '25.03.2024')",
      // Contract 2 (child): a payment; contract 3 (payer 2) and 4 (other LPU).
      "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CHECKTP_ID, CNTRCTANNX_ID, CNTRCTPY_DT) VALUES (6, 1, 2, '05.03.2024')",
      "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CHECKTP_ID, CNTRCTANNX_ID, CNTRCTPY_DT) VALUES (7, 1, 3, '05.03.2024')",
      "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CHECKTP_ID, CNTRCTANNX_ID, CNTRCTPY_DT) VALUES (8, 1, 4, '05.03.2024')",
      "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CHECKTP_ID, CNTRCTANNX_ID, CNTRCTPY_DT) VALUES (9, 1, 5, '05.03.2024')",
      "INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_SM) VALUES (1, 1, 1000)",
      "INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_SM) VALUES (2, 2, 184.05)",
      "INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_SM) VALUES (3, 1, 5000)",
      "INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_SM) VALUES (4, 1, 10)",
      "INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_SM) VALUES (5, 1, 50)",
      "INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_SM) VALUES (6, 1, 100)",
      "INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_SM) VALUES (7, 1, 0.5)",
      "INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_SM) VALUES (8, 1, 700)",
      "INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_SM) VALUES (9, 1, -10)",
  });
  Prm.Dt = DateToPrm(QDate(2024, 4, 1));
  Prm.DtBeg = DateToPrm(QDate(2024, 1, 1));
  Prm.DtEnd = DateToPrm(QDate(2024, 12, 31));
  Prm.PrsCrdNmb.Set(QStringLiteral("К-15"));
  const struct {
    int prs, par;
    const char* row;
    const char* sm;
  } cases[] = {
      {1, -1, "Петрова|Анна|Ивановна|Петрова|Анна|Ивановна|720300000011|К-15", "1234.05"},
      {1, 2, "Петрова|Анна|Ивановна|Петров|Иван|Петрович|720300000022|К-15", "0.50"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.par);
    Prm.PrsCd = c.prs;
    Prm.PrsRepresId = c.par;
    ASSERT_TRUE(Run(37, "PrsMedCertifPay.fr3")) << Errors.Messages.join('\n').toStdString();
    EXPECT_EQ(Rows(cCertifCols), QStringList{QString::fromUtf8(c.row)});
    EXPECT_EQ(Var("CntrctPySm"), QString::fromLatin1(c.sm));
    EXPECT_EQ(Var("PrsDescr"), QStringLiteral("Петрова Анна Ивановна, Ж, 15.05.1990"));
    EXPECT_EQ(Var("Dt"), "01.04.2024");
    EXPECT_TRUE(Page().contains(QStringLiteral("на сумму: %1 руб.").arg(QString::fromLatin1(c.sm)))) << Page().toStdString();
  }
  // A long surname and institution name wrap, and what stands under them
  // moves down: no two texts of the certificate overlap.
  const QString surname = QStringLiteral("Римского-Корсакова-Константинопольская");
  ASSERT_EQ(surname.size(), 38);
  const QString lpuName = QStringLiteral("Государственное бюджетное учреждение здравоохранения Тюменской области ") +
                          QStringLiteral("«Городская поликлиника № 5»");
  ExecCommitted({QStringLiteral("UPDATE PERSHIST SET PRS_SURNAME = '%1' WHERE PRS_ID IN (1, 2)").arg(surname),
                 QStringLiteral("UPDATE LPU SET LPU_NAME = '%1' WHERE LPU_ID = 5").arg(lpuName)});
  if (gGlbVar) gGlbVar->LpuName = lpuName;
  Prm.PrsCd = 1;
  Prm.PrsRepresId = 2;
  ASSERT_TRUE(Run(37, "PrsMedCertifPay.fr3")) << Errors.Messages.join('\n').toStdString();
  ASSERT_EQ(ShownPages.size(), 1u);
  const QStringList faults = RepLayoutFaults(QStringLiteral("PrsMedCertifPay.fr3"), ShownPages[0]);
  EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
  EXPECT_TRUE(Page().contains(surname)) << Page().toStdString();
  EXPECT_TRUE(Page().contains(lpuName)) << Page().toStdString();
  // A negative sum stops the certificate.
  Prm.PrsCd = 3;
  Prm.PrsRepresId = -1;
  EXPECT_FALSE(Run(37, "PrsMedCertifPay.fr3"));
  EXPECT_TRUE(Shown.empty());
  EXPECT_EQ(Errors.Messages, QStringList{QStringLiteral("Сумма оплаты отрицательна: -10.00")});
}
