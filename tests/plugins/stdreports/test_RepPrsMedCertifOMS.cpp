// The statement of the services of a patient under one payment type through
// slot 36 on a real database: one service at two prices, a service without
// price, cases and courses, and the patient on the page.
#include "RepPrsMedCertifOMS.h"
#include "VantrelTest.h"
#include "VarUtils.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
// Checks the statement of services for patient 1, payment type 1, January to March 2024. Each test
// commits its own rows first and then calls RunStatement, which makes the object, fills the
// parameters and runs the slot. The expected rows give service, quantity, price and sum, so they
// show which price record was chosen: by the date of the service in the first test, by the region
// type of the policy's insurer in the second.
class RepPrsMedCertifOMSTest : public VantrelTest {
protected:
  // Slot 36 for patient 1 under payment type 1 over the first quarter of 2024.
  bool RunStatement() {
    // The object is made here and not in a SetUp, so the test's rows are already committed by
    // then.
    Make();
    Prm.IsShowPrmDlg = true;
    Prm.PrsCd = 1;
    Prm.TppId = 1;
    Prm.DtBeg = DateToPrm(QDate(2024, 1, 1));
    Prm.DtEnd = DateToPrm(QDate(2024, 3, 31));
    return Run(36, "PrsMedCertifOMS.fr3");
  }
};
}  // namespace

TEST_F(RepPrsMedCertifOMSTest, ServicesStatementByServiceAndPrice) {
  // The region type that selects a price is reached through the policy: insurer 1, region 72, type
  // 1. Service 10 costs 100 from 01.01 and 120 from 01.02, service 11 has no price record, and the
  // course service 12 has its price in PRSCS_PRICE.
  ExecCommitted({
      "INSERT INTO REGION (RGN_CD, RGN_NAME, RGN_SOCR, RGNTP_CD) VALUES ('72', 'Тюменская', 'обл', 1)",
      "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, RGN_CD) VALUES (1, '72001', '72')",
      "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '15.05.1990')",
      "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) VALUES "
      "(1, 1, 'Петрова', 'Анна', 'Ивановна', 'Ж', '01.01.2000')",
      "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, INSC_CD, TPP_CD, PRSINS_DT_BEG) VALUES (1, 1, 1, 1, '01.01.2020')",
      "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_NAME) VALUES (10, '1.1', 'Прием')",
      "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_NAME) VALUES (11, '1.2', 'Без цены')",
      "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_NAME) VALUES (12, '2.1', 'Курс')",
      "INSERT INTO USLPRICE (USLPR_ID, USL_CD, LPU_ID, TPP_CD, RGNTP_CD, CLCR_CD, USLPR_PRICE, USLPR_DT) VALUES (1, 10, "
      "5, 1, 1, 1, 100, '01.01.2024')",
      "INSERT INTO USLPRICE (USLPR_ID, USL_CD, LPU_ID, TPP_CD, RGNTP_CD, CLCR_CD, USLPR_PRICE, USLPR_DT) VALUES (2, 10, "
      "5, 1, 1, 1, 120, '01.02.2024')",
      "INSERT INTO USLPRICE (USLPR_ID, USL_CD, LPU_ID, TPP_CD, RGNTP_CD, CLCR_CD, PRSCS_PRICE, USLPR_DT) VALUES (3, 12, "
      "5, 1, 1, 2, 5000, '01.01.2024')",
      "INSERT INTO VISITMED (VISMD_CD, LPU_ID, PRS_CD, VIS_DT) VALUES (1, 5, 1, '15.01.2024 10:00')",
      "INSERT INTO VISITMED (VISMD_CD, LPU_ID, PRS_CD, VIS_DT) VALUES (2, 5, 1, '15.02.2024 10:00')",
      "INSERT INTO VISITMED (VISMD_CD, LPU_ID, PRS_CD, VIS_DT) VALUES (3, 5, 1, '16.02.2024 10:00')",
      "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_QTY) VALUES (1, 1, 10, 1, 2)",
      "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_QTY) VALUES (2, 2, 10, 1, 1)",
      "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_QTY) VALUES (3, 3, 11, 1, 1)",
      "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_QTY) VALUES (4, 3, 10, 2, 1)",  // other payment
      "INSERT INTO PERSCURS (PRSCS_CD, LPU_ID, PRS_CD, USL_ID, TPP_CD, PRSCS_DT_BEG, PRSCS_DT_END) VALUES (1, 5, 1, 12, "
      "1, '01.03.2024', '10.03.2024')",
  });
  // The visit of 15.01 takes 2 x 100 = 200 and that of 15.02 takes 1 x 120. The line of payment
  // type 2 on 16.02 is left out; counted, it would raise the second row to a quantity of 2.
  ASSERT_TRUE(RunStatement()) << Errors.Messages.join('\n').toStdString();
  // Two prices of one service, two rows; without price one row with sum 0.
  EXPECT_EQ(Rows({"USL_ID", "USL_QTTY", "USL_PRICE", "USL_SM"}),
            (QStringList{"10|2|100|200", "10|1|120|120", "11|1||0", "12|1|5000|5000"}));
  // The name and sex come from PERSHIST, the birth date from PERSON.
  EXPECT_EQ(Rec.VariableAnswer("PrsDescr").toString(), "Петрова Анна Ивановна, Ж, 15.05.1990");
  ASSERT_EQ(Shown.size(), 1u);
  // The total is 200 + 120 + 0 + 5000 = 5320. The cells are joined with a bar, so the sum must
  // directly follow its label; the first point in the pattern accepts any thousands separator.
  EXPECT_TRUE(Shown[0].join(QChar(0x7C)).contains(QRegularExpression("Итого:\\|5.320\\.00"))) << Shown[0].join(QChar(0x7C)).toStdString();
}

// Two valid policies, insurer A of region type 1 from 2020 and B of type 2
// from 2024: the visit, the case and the course count once each, at the
// price of B's region type (the latest begun policy).
TEST_F(RepPrsMedCertifOMSTest, ServicesStatementTakesOnePolicy) {
  // Neither policy has an end date, so both hold on every service date. The patient has no
  // PERSHIST record here, and the service rows are expected all the same.
  QStringList sql = {
      "INSERT INTO REGION (RGN_CD, RGN_NAME, RGNTP_CD) VALUES ('72', 'Тюменская', 1)",
      "INSERT INTO REGION (RGN_CD, RGN_NAME, RGNTP_CD) VALUES ('45', 'Курганская', 2)",
      "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (8, '72001', 'Страховая А', '72')",
      "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (9, '45001', 'Страховая Б', '45')",
      "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '15.05.1990')",
      "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_SER, PRSINS_POLICY_NMB, PRSINS_DT_BEG) "
      "VALUES (1, 1, 1, 8, 'А', '111', '01.01.2020')",
      "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_SER, PRSINS_POLICY_NMB, PRSINS_DT_BEG) "
      "VALUES (2, 1, 1, 9, 'Б', '222', '01.01.2024')",
      "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_NAME) VALUES (10, '1.1', 'Прием')",
      "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_NAME) VALUES (11, '1.2', 'Случай')",
      "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_NAME) VALUES (12, '2.1', 'Курс')",
      "INSERT INTO VISITMED (VISMD_CD, LPU_ID, PRS_CD, VIS_DT) VALUES (1, 5, 1, '15.01.2024 10:00')",
      "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_QTY) VALUES (1, 1, 10, 1, 1)",
      "INSERT INTO PERSSLUCH (PRSSL_ID, LPU_ID, PRS_CD, USL_CD, TPP_CD, PRSSL_DT_BEG, PRSSL_DT_END) VALUES (1, 5, 1, 11, "
      "1, '01.02.2024', '20.02.2024')",
      "INSERT INTO PERSCURS (PRSCS_CD, LPU_ID, PRS_CD, USL_ID, TPP_CD, PRSCS_DT_BEG, PRSCS_DT_END) VALUES (1, 5, 1, 12, "
      "1, '01.03.2024', '10.03.2024')",
  };
  // Every service priced per region type: type 1 at 100, 200, 300; type 2 at 150, 250, 350.
  int id = 0;
  // Six price records, for example service 10 with type 2: (10 - 9) * 100 + (2 - 1) * 50 = 150. No
  // two prices are equal, so a price in the result names both its service and its region type. The
  // course service is priced in USLPR_PRICE this time, not in PRSCS_PRICE.
  for (const int usl : {10, 11, 12})
    for (const int rgnTp : {1, 2})
      sql << QStringLiteral("INSERT INTO USLPRICE (USLPR_ID, USL_CD, LPU_ID, TPP_CD, RGNTP_CD, CLCR_CD, USLPR_PRICE, "
                            "USLPR_DT) VALUES (%1, %2, 5, 1, %3, 1, %4, '01.01.2024')")
                 .arg(++id)
                 .arg(usl)
                 .arg(rgnTp)
                 .arg((usl - 9) * 100 + (rgnTp - 1) * 50);
  ExecCommitted(sql);
  ASSERT_TRUE(RunStatement()) << Errors.Messages.join('\n').toStdString();
  // Prices of 100, 200 and 300 would mean that the older policy was taken; a quantity of 2 or a
  // second row for a service would mean that both policies were joined.
  EXPECT_EQ(Rows({"USL_ID", "USL_QTTY", "USL_PRICE", "USL_SM"}),
            (QStringList{"10|1|150|150", "11|1|250|250", "12|1|350|350"}));
}
