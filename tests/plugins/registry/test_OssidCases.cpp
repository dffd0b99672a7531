// Gathering of cases paid per case: the open row of every visit service,
// the closing row with the case's tariff service, the header correction
// that fills the closing row from the open ones, a budget case's closing
// values, and a failing row check.
#include "DMObj.h"
#include "DMOssidIB.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "OssidHdItm.h"
#include "OssidVisitsRef.h"
#include "OssidGatherTest.h"
#include "RegistryFixture.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <gtest/gtest.h>

namespace {
class OssidCases : public OssidGatherTest {
protected:
  void SetUp() override {
    OssidGatherTest::SetUp();
    SetOmsAndBudget();
    Fix().Exec(QStringLiteral("INSERT INTO USL (USL_CD, SELR_CD, USLGRP_CD) VALUES (300, 1, 2)"))
        .Exec(QStringLiteral("INSERT INTO USL (USL_CD, SELR_CD, USLGRP_CD, USLTP_ID, PRGTP_ID) VALUES (350, 3, 2, 3, 1)"))
        .Region(QStringLiteral("72"), 1)
        .Insurer(1, QStringLiteral("72"))
        .Patient(7)
        .Policy(70, 7, 1, 1, QDate(2020, 1, 1));
  }
  // A case of the patient paid per case with its tariff service, payment
  // type, end, account kind and header (-1: none) and contract annex (-1: none).
  void Case(int id, int uslCd, int tppCd, const QDate& end, int accTp = 0, int hd = -1, int annex = -1) {
    Fix().Exec(QStringLiteral("INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, LPU_ID, USL_CD, DSUN_CD, TPP_CD, PRSSL_DT_BEG, "
                              "PRSSL_DT_END, PRSSL_USL_PAY, OSSIDACCTP_ID, OSSIDHD_ID, CNTRCTANNX_ID, RGNSELTP_ID, "
                              "PLCVIS_ID) VALUES (%1, 7, %2, %3, 'J06.9', %4, %5, %6, 1, %7, %8, %9, 0, 4)")
                   .arg(id)
                   .arg(cLpu)
                   .arg(uslCd)
                   .arg(tppCd == -1 ? QStringLiteral("NULL") : QString::number(tppCd), SqlDate(end.addDays(-10)),
                        SqlDate(end))
                   .arg(accTp)
                   .arg(hd == -1 ? QStringLiteral("NULL") : QString::number(hd),
                        annex == -1 ? QStringLiteral("NULL") : QString::number(annex)));
  }
  // A service of the case on its own visit of the date; closing: it closes the case.
  void Service(int id, int caseId, const QDate& date, bool closing = false, const QString& uet = QStringLiteral("NULL")) {
    Fix().Visit(id, 7, cLpu, date).Exec(
        QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, PRSSL_ID, PRSSL_CLOSED, VISUSL_IN_OSSID, "
                       "VISUSL_CNT, VISUSL_QTY, VISUSL_UET_CNT, VISUSL_UET_QTTY) VALUES (%1, %1, 300, %2, %3, 1, 1, 1, "
                       "1, %4)")
            .arg(id)
            .arg(caseId)
            .arg(closing ? 1 : 0)
            .arg(uet));
  }
  // The item's rows "service,case,closed,columns" by case and closed flag,
  // after LoadCases (and the correction) in a transaction rolled back.
  // atOnce: the closing rows written with their corrected values by the
  // gathering itself, as the calculation run does.
  QStringList Load(const QString& columns, bool correct = false, QString* error = nullptr, bool atOnce = false) {
    QStringList errors, rows;
    int counter = 0;
    DtMdObj()->IBTrWrite()->StartTransaction();
    const bool ok = (atOnce ? Module->LoadCasesCorrected(Item, errors, counter) : Module->LoadCases(Item, errors, counter)) &&
                    (!correct || Module->CorrCaseHeaders(Item.Id));
    if (error) *error = ok ? QString() : Module->LastError();
    EXPECT_TRUE(ok || error) << qPrintable(Module->LastError());
    // A case's rows name their service by its identifier.
    rows = WriteTransRows(DtMdObj(),
                          QStringLiteral("SELECT (SELECT U.VISUSL_ID FROM VISITUSL U WHERE U.VISUSL_UUID = "
                                         "R.OSSID_USL_UUID), OSSID_CASE_ID, PRSSL_CLOSED, %1 FROM REESTR R WHERE "
                                         "OSSIDHDITM_ID = :ID ORDER BY OSSID_CASE_ID, PRSSL_CLOSED")
                              .arg(columns),
                          {{QStringLiteral("ID"), Item.Id}});
    DtMdObj()->IBTrWrite()->Rollback();
    return rows;
  }
};

TEST_F(OssidCases, OpenRowsClosingRowAndHeaderCorrection) {
  // Two visits with three services; the closing service's labour units come
  // with those of its child service.
  Case(1, 350, 1, QDate(2024, 3, 7));
  Service(10, 1, QDate(2024, 3, 5), false, QStringLiteral("0.5"));
  Service(11, 1, QDate(2024, 3, 5));
  Service(12, 1, QDate(2024, 3, 7), true, QStringLiteral("1"));
  Fix().Exec(QStringLiteral("UPDATE VISITUSL SET VISMD_CD = 10, VISUSL_QTY = 2 WHERE VISUSL_ID = 11"))
      .Exec(QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, VISUSL_ID_PAR, VISUSL_UET_CNT, "
                           "VISUSL_UET_QTTY) VALUES (90, 12, 300, 12, 3, 0.33)"));
  Case(2, 999, 1, QDate(2024, 3, 8));  // a tariff service without a registry service: open rows only
  Service(20, 2, QDate(2024, 3, 8), true);
  Fix().Exec(QStringLiteral("INSERT INTO CONTRACT (CNTRCT_ID, CNTRCTTP_ID) VALUES (1, 2)"))
      .Exec(QStringLiteral("INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID) VALUES (900, 1)"));
  Case(3, 350, 1, QDate(2024, 3, 9), 0, -1, 900);  // under a contract: no payment type, CLCR_CD 1
  Service(30, 3, QDate(2024, 3, 9), true);
  Case(4, 350, 1, QDate(2024, 1, 20), 1, cHd);  // account kind 1 of this header, outside the window
  Service(40, 4, QDate(2024, 1, 20), true, QStringLiteral("0"));
  Fix().Exec(QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, VISUSL_ID_PAR, VISUSL_UET_CNT, "
                            "VISUSL_UET_QTTY) VALUES (91, 40, 300, 40, 1, 5)"));
  Case(5, 350, 1, QDate(2024, 1, 20), 1, 202402);  // of another header: not taken
  Service(50, 5, QDate(2024, 1, 20), true);
  const QString cols = QStringLiteral("USL_ID, TPP_CD, CLCR_CD, VISUSL_QTY, VISMD_CNT, OSSID_UET_QTTY, SELR_CD, "
                                      "COALESCE(CAST(VIS_DT AS DATE), '-'), INSC_CD");
  EXPECT_EQ(Load(cols), QStringList({"10,1,0,300,1,NULL,1,1,0.5,3,2024-03-05,1",
                                     "11,2,0,300,1,NULL,2,1,0,3,2024-03-05,1",
                                     "12,3,0,300,1,NULL,1,1,1.99,3,2024-03-07,1",
                                     "12,3,1,350,1,NULL,0,1,1.99,3,-,1",
                                     "20,4,0,300,1,NULL,1,1,0,3,2024-03-08,1",
                                     "30,5,0,300,NULL,1,1,1,0,3,2024-03-09,NULL",
                                     "30,5,1,350,NULL,1,0,1,0,3,-,NULL",
                                     "40,6,0,300,1,NULL,1,1,0,3,2024-01-20,1",
                                     "40,6,1,350,1,NULL,0,1,0,3,-,1"}));
  // The correction: quantities 1 + 2 + 1, two visits, labour units 0.5 + 1.99.
  const QStringList corrected = Load(cols, true);
  EXPECT_EQ(corrected[3], QStringLiteral("12,3,1,350,1,NULL,4,2,2.49,3,-,1"));
  EXPECT_EQ(corrected[8], QStringLiteral("40,6,1,350,1,NULL,1,1,0,3,-,1"));
  // Corrected as they are written: the same rows, also where an exception's
  // window (by the case end) leaves cases out.
  EXPECT_EQ(Load(cols, false, nullptr, true), corrected);
  auto except = std::make_unique<TOssidHdItmExcept>();
  except->DtBeg = QDate(2024, 3, 8);
  except->DtEnd = QDate(2024, 3, 31);
  Item.Excepts.push_back(std::move(except));
  const QStringList excepted = Load(cols, true);
  EXPECT_EQ(excepted.size(), 3);  // the rows of cases 2 and 3, ended in the window
  EXPECT_EQ(Load(cols, false, nullptr, true), excepted);
}

TEST_F(OssidCases, BudgetClosingRowAndAFailedCheck) {
  Fix().StaffSet(4, 40, 76);
  Case(1, 350, 2, QDate(2024, 3, 7));
  Service(10, 1, QDate(2024, 3, 5));
  Service(11, 1, QDate(2024, 3, 7), true);
  Fix().Exec(QStringLiteral("UPDATE VISITMED SET PODR_ID = 1, MDPRSSET_ID = 4 WHERE VISMD_CD = 11"))
      .Exec(QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSCH_CD, DSTP_CD) VALUES (1, 10, "
                           "'J06.9', 2, 1)"))
      .Exec(QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSCH_CD, DSTP_CD) VALUES (2, 11, "
                           "'J06.9', 3, 1)"))
      .Exec(QStringLiteral("INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG) VALUES (1, 7, 1)"));
  Item.TppCd = 2;
  // The record begun within the case: state 2; the help kind by rule (V021 76): 12.
  EXPECT_EQ(Load(QStringLiteral("USL_ID, DSCH_CD, PRSDSP_STATE, MDHLPTP_ID, PLCVIS_ID, RGNTP_CD")),
            QStringList({"10,1,0,300,3,NULL,NULL,NULL,1", "11,2,0,300,3,NULL,NULL,NULL,1",
                         "11,2,1,350,3,2,12,NULL,1"}));
  // A 25-character special-occurrence set of the case stops the step: nothing written.
  int id = 0;
  for (const char* cd : {"111", "222", "333", "444", "5", "66"}) {
    ++id;
    Fix().Exec(QStringLiteral("INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD) VALUES (%1, '%2')").arg(id).arg(cd))
        .Exec(QStringLiteral("INSERT INTO PERSSLUCHSPCOCCUR (PRSSL_ID, SPCOCCUR_ID) VALUES (1, %1)").arg(id));
  }
  QString error;
  EXPECT_TRUE(Load(QStringLiteral("USL_ID"), false, &error).isEmpty());
  EXPECT_EQ(error, QStringLiteral("Набор кодов особых случаев: 111, 222, 333, 444, 5, 66 для пациента: 7 превышает "
                                  "24 символов!"));
}

// The lines of the patients whose insurer is not active come in row order
// for every selected row, in the item's period or not, up to and with the
// first row in the period whose special-occurrence set is too long.
TEST_F(OssidCases, LostInsurerLinesUpToTheOverlongSet) {
  Fix().Insurer(2, QStringLiteral("72"), QDate(2000, 1, 1), QDate(2021, 1, 1));
  for (int prs : {8, 9}) Fix().Patient(prs).Policy(80 + prs, prs, 1, 2, QDate(2020, 1, 1));
  // Case 1 of patient 8 (two rows), case 2 of patient 9 ended before the
  // exception's window below (one row), case 3 of patient 8 (one row).
  const auto ofPatient = [&](int caseId, int prs, std::initializer_list<int> services) {
    Fix().Exec(QStringLiteral("UPDATE PERSSLUCH SET PRS_CD = %1 WHERE PRSSL_ID = %2").arg(prs).arg(caseId));
    for (int id : services) Fix().Exec(QStringLiteral("UPDATE VISITMED SET PRS_CD = %1 WHERE VISMD_CD = %2").arg(prs).arg(id));
  };
  Case(1, 350, 1, QDate(2024, 3, 6));
  Service(10, 1, QDate(2024, 3, 5));
  Service(11, 1, QDate(2024, 3, 6), true);
  ofPatient(1, 8, {10, 11});
  Case(2, 350, 1, QDate(2024, 3, 7));
  Service(20, 2, QDate(2024, 3, 7), true);
  ofPatient(2, 9, {20});
  Case(3, 350, 1, QDate(2024, 3, 9));
  Service(30, 3, QDate(2024, 3, 9), true);
  ofPatient(3, 8, {30});
  const QString line = QStringLiteral("Не найдена активная СМО для пациента с кодом: %1");
  const QStringList all = {line.arg(8), line.arg(8), line.arg(9), line.arg(8)};
  const auto load = [&](QStringList& errors) {
    int counter = 0;
    DtMdObj()->IBTrWrite()->StartTransaction();
    const bool ok = Module->LoadCasesCorrected(Item, errors, counter);
    DtMdObj()->IBTrWrite()->Rollback();
    return ok;
  };
  QStringList errors;
  ASSERT_TRUE(load(errors)) << qPrintable(Module->LastError());
  EXPECT_EQ(errors, all);
  // Case 2's set one character too long: its line is the last.
  int id = 0;
  for (const char* cd : {"111", "222", "333", "444", "5", "66"}) {
    ++id;
    Fix().Exec(QStringLiteral("INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD) VALUES (%1, '%2')").arg(id).arg(cd))
        .Exec(QStringLiteral("INSERT INTO PERSSLUCHSPCOCCUR (PRSSL_ID, SPCOCCUR_ID) VALUES (2, %1)").arg(id));
  }
  errors.clear();
  EXPECT_FALSE(load(errors));
  EXPECT_EQ(Module->LastError(),
            QStringLiteral("Набор кодов особых случаев: 111, 222, 333, 444, 5, 66 для пациента: 9 превышает 24 символов!"));
  EXPECT_EQ(errors, all.mid(0, 3));
  // Out of the period of an exception (from 8 March) the set fails nothing;
  // the case's line stays.
  auto except = std::make_unique<TOssidHdItmExcept>();
  except->DtBeg = QDate(2024, 3, 8);
  except->DtEnd = QDate(2024, 3, 31);
  Item.Excepts.push_back(std::move(except));
  errors.clear();
  ASSERT_TRUE(load(errors)) << qPrintable(Module->LastError());
  EXPECT_EQ(errors, all);
}
}  // namespace
