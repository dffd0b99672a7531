// The volumes of care given to foreign patients from the registries (slot
// 149) and from paid-service contracts (slot 150), and to patients insured
// in other regions (slot 151).
#include "BrindleReportTest.h"
#include "PlugInPrm.h"
#include "RepMdUslSmNot643RCCW.h"
#include "RepMdUslSmNot643RCCWPay.h"

namespace {
// A registry row: patient, item (period), service, payment type, annex,
// course, visit, quantity, sum, closed flag, region and region type.
QString rccwReestr(int prs, int item, int usl, int tpp, const char* annex, const char* course, const char* visit,
                   const char* qty, int sum, int closed, const char* rgn = "NULL", const char* rgnTp = "NULL") {
  return QStringLiteral("INSERT INTO REESTR (PRS_CD, OSSIDHDITM_ID, USL_ID_OSSID, TPP_CD, CNTRCTANNX_ID, PRSCS_CD, "
                        "VISMD_CD, VISUSL_QTY, USL_SM, PRSSL_CLOSED, MDHLPFRM_ID, PRFMD_ID, DT_BEG, RGN_CD, RGNTP_CD) "
                        "VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, 3, 5, '01.03.2024', %11, %12)")
      .arg(prs)
      .arg(item)
      .arg(usl)
      .arg(tpp)
      .arg(QLatin1String(annex), QLatin1String(course), QLatin1String(visit), QLatin1String(qty))
      .arg(sum)
      .arg(closed)
      .arg(QLatin1String(rgn), QLatin1String(rgnTp));
}

class RepRccw : public BrindleReportTest {
protected:
  void SetUp() override {
    BrindleReportTest::SetUp();
    QStringList sql = {
        "INSERT INTO RCCW (RCCW_CD, RCCW_NAME_SH) VALUES ('643', 'Россия')",
        "INSERT INTO RCCW (RCCW_CD, RCCW_NAME_SH) VALUES ('112', 'Беларусь')",
        "INSERT INTO RCCW (RCCW_CD, RCCW_NAME_SH) VALUES ('860', 'Узбекистан')",
        "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, LPU_ID, OSSIDHD_ID) VALUES (1, 5, 202001)",
        "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, LPU_ID, OSSIDHD_ID) VALUES (2, 5, 202003)",
        "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, LPU_ID, OSSIDHD_ID) VALUES (3, 5, 202005)",
        "INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME) VALUES (1, 'Поликлиника')",
        "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, USL_CD_JOIN, USLGRP_CD) VALUES (1, 'A01', 'Прием', 'A01', 1)",
        "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, USL_CD_JOIN, USLGRP_CD) VALUES (2, 'K01', 'Курс', 'K01', 1)",
        "INSERT INTO PRFMED (PRFMD_ID, PRFMD_NAME) VALUES (5, 'Терапия')",
        "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (1, 'ОМС')",
        "INSERT INTO REGION (RGN_CD, RGN_NAME, RGNTP_CD) VALUES ('45', 'Курганская', 2)",
        // Paid contracts: patient 2's annex of two items paid 60 in cash and
        // 40 by card; patient 5's item sold and refunded; a Russian's.
        "INSERT INTO PAYKIND (PKND_ID, PKND_NAME, PKND_CF) VALUES (1, 'Обычный', 1)",
        "INSERT INTO CONTRACT (CNTRCT_ID, LPU_ID, PRS_ID, PKND_ID, CNTRCT_DT_BEG) VALUES (1, 5, 2, 1, '01.02.2024')",
        "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID) VALUES (1, 1)",
        "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_QTTY, CNTRCTITM_PRICE) VALUES (1, 1, 1, 30)",
        "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_QTTY, CNTRCTITM_PRICE) VALUES (1, 2, 2, 35)",
        "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CHECKTP_ID, CNTRCTPY_DT) VALUES (1, 1, 1, '10.03.2024')",
        "INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_SM) VALUES (1, 1, 60)",
        "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CHECKTP_ID, CNTRCTPY_DT) VALUES (2, 1, 1, '20.03.2024')",
        "INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_SM) VALUES (2, 2, 40)",
        "INSERT INTO CONTRACT (CNTRCT_ID, LPU_ID, PRS_ID, PKND_ID, CNTRCT_DT_BEG) VALUES (2, 5, 5, 1, '01.02.2024')",
        "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID) VALUES (2, 2)",
        "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_QTTY, CNTRCTITM_PRICE) VALUES (2, 1, 1, 50)",
        "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CHECKTP_ID, CNTRCTPY_DT) VALUES (3, 2, 1, '05.03.2024')",
        "INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_SM) VALUES (3, 1, 50)",
        "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CHECKTP_ID, CNTRCTPY_DT) VALUES (4, 2, 2, '25.03.2024')",
        "INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_SM) VALUES (4, 2, 50)",
        "INSERT INTO CONTRACT (CNTRCT_ID, LPU_ID, PRS_ID, PKND_ID, CNTRCT_DT_BEG) VALUES (3, 5, 3, 1, '01.02.2024')",
        "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID) VALUES (3, 3)",
        "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_QTTY, CNTRCTITM_PRICE) VALUES (3, 1, 1, 10)",
        "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CHECKTP_ID, CNTRCTPY_DT) VALUES (5, 3, 1, '10.03.2024')",
        "INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_SM) VALUES (5, 1, 10)",
    };
    // Foreign rows: patient 1 (17 on the row date) twice on one key,
    // patient 5 (18), patient 2's row under the paid annex with a course;
    // not foreign, not closed, or outside the periods: left out.
    sql << rccwReestr(1, 1, 1, 1, "NULL", "NULL", "10", "1", 100, 1) << rccwReestr(1, 2, 1, 1, "NULL", "NULL", "11", "1", 50, 1)
        << rccwReestr(5, 1, 1, 1, "NULL", "NULL", "12", "1", 70, 1) << rccwReestr(2, 1, 2, 1, "1", "20", "NULL", "4.6", 100, 1)
        << rccwReestr(3, 1, 1, 1, "NULL", "NULL", "13", "1", 10, 1) << rccwReestr(4, 1, 1, 1, "NULL", "NULL", "14", "1", 10, 1)
        << rccwReestr(2, 1, 1, 1, "NULL", "NULL", "15", "1", 10, 0) << rccwReestr(2, 3, 1, 1, "NULL", "NULL", "16", "1", 10, 1);
    // Out-of-region rows: patient 3 (Russian) of region 45 with a visit and a
    // course, an open case's visit, a row of region type 1; patient 4 with
    // neither region type nor country; a foreigner's.
    sql << rccwReestr(3, 1, 1, 1, "NULL", "NULL", "30", "1", 10, 1, "'45'", "2")
        << rccwReestr(3, 2, 1, 1, "NULL", "21", "NULL", "3.4", 30, 1, "'45'", "2")
        << rccwReestr(3, 2, 1, 1, "NULL", "NULL", "32", "1", 5, 0, "'45'", "2")
        << rccwReestr(3, 2, 1, 1, "NULL", "NULL", "33", "1", 5, 1, "'45'", "1")
        << rccwReestr(1, 2, 1, 1, "NULL", "NULL", "34", "1", 5, 1, "'45'", "2");
    sql << Person(1, "01.06.2006", "Ли", "М", "RCCW_CD='112'") << Person(2, "01.01.1990", "Каримов", "М", "RCCW_CD='860'")
        << Person(3, "01.01.1980", "Иванов", "М", "RCCW_CD='643'") << Person(4, "01.01.1980", "Петров", "М")
        << Person(5, "01.02.2006", "Ким", "Ж", "RCCW_CD='112'");
    ExecCommitted(sql);
    Prm.OssidHdIdBeg = 202001;
    Prm.OssidHdIdEnd = 202003;
    Prm.DtBeg = DateToPrm(QDate(2024, 3, 1));
    Prm.DtEnd = DateToPrm(QDate(2024, 3, 31));
    Make();
  }
};
}  // namespace

TEST_F(RepRccw, ForeignPatientsFromTheRegistries) {
  // Patient 1's two rows of one key (and the out-of-region one of the same
  // key) give one row; the annexed row splits 60 / 40 by the annex's payments.
  const TRepRecordedLink* link = Run(149, "MdUslSmNot643RCCW.fr3");
  EXPECT_EQ(Rows(link, {"REC_ID", "USL_CD_JOIN", "C_MDHLPFRM_DESCR", "C_RCCW_DESCR", "PRFMD_NAME", "C_TPP_DESCR",
                        "PRS_AGE_GRP", "PRS_SEX", "PRS_CNT", "PRSCS_CNT", "VISMD_CNT", "PRSCS_DAY_CNT", "USL_SM",
                        "USL_SM_PYMODE_1", "USL_SM_PYMODE_2"}),
            "1|A01|3, Плановая|112, Беларусь|Терапия|1, ОМС|Дети|М|1|0|3||155|0|0\n"
            "2|A01|3, Плановая|112, Беларусь|Терапия|1, ОМС|Взрослые|Ж|1|0|1||70|0|0\n"
            "3|K01|3, Плановая|860, Узбекистан|Терапия|ПМУ|Взрослые|М|1|1|0|5|100|60|40");
  EXPECT_EQ(Var("RepTitle"), "Объем оказанных медицинских услуг иностранным пациентам за период: 2020.01 - 2020.03");
  // The split keeps the annex's proportion; nothing paid gives nothing.
  qint64 m1 = 0, m2 = 0;
  TRepMdUslSmNot643RCCW::SplitByMode(10000, 6000, 4000, 10000, m1, m2);
  EXPECT_EQ(std::make_pair(m1, m2), std::make_pair(qint64(6000), qint64(4000)));
  TRepMdUslSmNot643RCCW::SplitByMode(10000, 3000, 0, 6000, m1, m2);
  EXPECT_EQ(std::make_pair(m1, m2), std::make_pair(qint64(5000), qint64(0)));
  TRepMdUslSmNot643RCCW::SplitByMode(10000, 0, 0, 0, m1, m2);
  EXPECT_EQ(std::make_pair(m1, m2), std::make_pair(qint64(0), qint64(0)));
  // Periods without rows: an empty report.
  Prm.OssidHdIdBeg = 201901;
  Prm.OssidHdIdEnd = 201912;
  EXPECT_EQ(Rows(Run(149, "MdUslSmNot643RCCW.fr3"), {"REC_ID"}), "");
}

TEST_F(RepRccw, ForeignPatientsPaidServices) {
  const TRepRecordedLink* link = Run(150, "MdUslSmNot643RCCWPay.fr3");
  // The annex of 30 + 70 paid 60 and 40 totals its items once; the refund is negative.
  EXPECT_EQ(Rows(link, {"PRS_ID", "PRS_SURNAME", "C_RCCW_DESCR", "USL_CD_JOIN", "PRS_AGE", "USL_SM", "PYMODE_TP"}),
            "5|Ким|112, Беларусь|A01|18|50|Наличн\n"
            "5|Ким|112, Беларусь|A01|18|-50|Б/карта\n"
            "2|Каримов|860, Узбекистан|A01|34|18|Наличн\n"
            "2|Каримов|860, Узбекистан|A01|34|12|Б/карта\n"
            "2|Каримов|860, Узбекистан|K01|34|42|Наличн\n"
            "2|Каримов|860, Узбекистан|K01|34|28|Б/карта");
  EXPECT_EQ(Var("RepTitle"), "Объем оказанных ПМУ иностранным пациентам за период: 01.03.2024 - 31.03.2024");
  EXPECT_EQ(TRepMdUslSmNot643RCCWPay::PaymentShare(10000, 3000, 10000, false), -3000);
  EXPECT_EQ(TRepMdUslSmNot643RCCWPay::PaymentShare(10000, 3000, 0, true), 10000);
}

TEST_F(RepRccw, OutOfRegionPatients) {
  const TRepRecordedLink* link = Run(151, "MdUslSmNot72Rgn.fr3");
  EXPECT_EQ(Rows(link, {"USLGRP_CD", "C_MDHLPFRM_NAME", "RGN_CD", "RGN_NAME", "PRFMD_NAME", "TPP_NAME", "PRS_CNT",
                        "PRSCS_CNT", "VISMD_CNT", "PRSCS_DAY_CNT", "USL_SM"}),
            "1|Плановая|||Терапия|ОМС|2|0|2||20\n"
            "1|Плановая|45|Курганская|Терапия|ОМС|1|1|1|3|40");
  EXPECT_EQ(Var("RepTitle"), "Объем оказанных медицинских услуг иногородним пациентам за период: 2020.01 - 2020.03");
}
