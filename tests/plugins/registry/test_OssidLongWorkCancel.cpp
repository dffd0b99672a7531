// "Отмена" of the registry's long work, one row per place (the calculation
// through its dialog, each single step through its panel): pressed midway
// through the second of two items, at a statement the GUI thread runs or
// during that statement held 30 s in the engine. The run ends within 1 s by
// its failure path with the Cancel's text alone; the calculation keeps the
// item it finished and leaves the second as it was, a single step leaves
// both items as they were.
//
// Where "midway" falls is counted, not written down: the same place is run
// first over a third item of the same shape (which must change it, so the
// row is fed) and again, counting, and the cancel comes at the statement
// C + C/2 of the run over items 1 and 2, C being the count.
#include "DMObj.h"
#include "DMOssidIB.h"
#include "Exceptions.h"
#include "IBTransaction.h"
#include "LongWorkCancel.h"
#include "MsgRecorder.h"
#include "OssidModuleTest.h"
#include "PlugInPrm.h"
#include "PrintQString.h"
#include "PrmCalcOssidIB.h"
#include "RegistryFixture.h"
#include "SqlRows.h"
#include "UnGlbVar.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <tuple>

namespace {
const int cLpu = 5;
const int cHd = 202403;

class LongWorkCancelFixture;

struct TPlace {
  const char* Name;
  // Runs the place over the item list; true when it says it succeeded.
  std::function<bool(LongWorkCancelFixture&, const QString& ids)> Run;
  bool KeepsFinishedItems;
};
// The place by its name in the test's parameter.
void PrintTo(const TPlace* place, std::ostream* os) { *os << place->Name; }

class LongWorkCancelFixture : public OssidModuleTest {
public:
  void SetUp() override {
    OssidModuleTest::SetUp();
    SetOmsAndBudget();
    TGlbVar* glb = GlbVarGet(DtMdObj());
    glb->LpuId = cLpu;
    glb->GlbvDayBeg = 1;
    glb->GlbvMonthIndicBeg = -1;
    // A service of registry kind 10 by its diagnosis, priced 100; a second
    // service without a price.
    Fix().TypePay(1, 1, -1)
        .Exec(QStringLiteral("INSERT INTO USL (USL_CD, SELR_CD, USLGRP_CD, USLTP_ID) VALUES (300, 1, 2, 3)"))
        .Exec(QStringLiteral("INSERT INTO USL (USL_CD, SELR_CD, USLGRP_CD, USLTP_ID) VALUES (301, 1, 2, 3)"))
        .Exec(QStringLiteral("INSERT INTO OSSIDTPCRIT (OSSIDTPCRT_ID, OSSIDTPCRT_PRTY, OSSIDTPCRT_CHECKED) VALUES (4, 1, 1)"))
        .Exec(QStringLiteral("INSERT INTO OSSIDTYPE (OSSIDTP_CD, OSSIDTPCRT_ID, USLTP_ID, OSSIDTP_ENABLED) VALUES (10, 4, 3, 1)"))
        .Exec(QStringLiteral("INSERT INTO OSSIDTPPRM (OSSIDTP_CD, DSUN_CD) VALUES (10, 'J06.9')"))
        .Exec(QStringLiteral("INSERT INTO USLPRICE (USL_CD, TPP_CD, RGNTP_CD, LPU_ID, USLPR_DT, CLCR_CD, USLPR_PRICE, "
                             "PRSCS_PRICE) VALUES (300, 1, 1, %1, '2024-01-01', 1, 100, 0)")
                 .arg(cLpu))
        .Region(QStringLiteral("72"), 1)
        .Insurer(1, QStringLiteral("72"))
        .Patient(7)
        .Policy(70, 7, 1, 1, QDate(2020, 1, 1));
    for (int i = 1; i <= 3; ++i) Item(i);
  }

  // Item i of ten days of March with: a visit service to gather; an account
  // with the kopeck correction; rows of an earlier calculation on it (of
  // account kind 2, without a registry kind, priced 0.33 at a sum of 0.34,
  // one more without a price in the book) and the item's sum.
  void Item(int i) {
    const QDate beg(2024, 3, 1 + (i - 1) * 10);
    Fix().HdItm(i, cHd, cLpu, 1, beg, beg.addDays(9))
        .Visit(10 + i, 7, cLpu, beg.addDays(4))
        .VisitService(10 + i, 10 + i, 300, 1)
        .Exec(QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSCH_CD, DSTP_CD) "
                             "VALUES (GEN_ID(GEN_VISDS_ID, 1), %1, 'J06.9', 1, 1)")
                  .arg(10 + i))
        .Exec(QStringLiteral("INSERT INTO OSSIDACCOUNT (OSSIDACC_ID, OSSIDHDITM_ID, OSSIDACCTP_ID, "
                             "OSSIDACC_CORR_USL_SM_REQ) VALUES (%1, %2, 0, 1)")
                  .arg(500 + i)
                  .arg(i))
        .Exec(QStringLiteral("UPDATE OSSIDHDITM SET OSSIDHDITM_SM = 12.34 WHERE OSSIDHDITM_ID = %1").arg(i));
    for (int k = 1; k <= 4; ++k)
      Fix().Exec(QStringLiteral("INSERT INTO REESTR (OSSIDHDITM_ID, VISUSL_ID, PRSSL_CLOSED, SELR_CD, PRS_CD, "
                                "PRS_CD_PAR, USL_ID, USL_ID_OSSID, TPP_CD, RGNTP_CD, VISMD_CD, VIS_DT, DT_BEG, DT_END, "
                                "DSUN_CD, VISUSL_QTY, OSSID_PAY_CF, OSSID_UET_CF, OSSID_UET_QTTY, OSSIDACCTP_ID, "
                                "OSSIDACC_ID, USLPR_PRICE, USL_SM) VALUES (%1, %2, 1, 1, 7, 7, %3, %3, 1, 1, %4, '%5', "
                                "'%5', '%5', 'J06.9', 1, 1, 1, 0, 2, %6, 0.33, 0.34)")
                     .arg(i)
                     .arg(100 * i + k)
                     .arg(k == 4 ? 301 : 300)
                     .arg(10 + i)
                     .arg(beg.addDays(4).toString(Qt::ISODate))
                     .arg(500 + i));
  }

  // What a run may change of item i.
  QString Left(int i) {
    return SqlRows(Db(), QStringLiteral("SELECT VISUSL_ID, OSSIDTP_CD, USLPR_PRICE, USL_SM, OSSIDACCTP_ID, OSSIDACC_ID "
                                        "FROM REESTR WHERE OSSIDHDITM_ID = %1 ORDER BY 1")
                             .arg(i))
               .join(QLatin1Char('|')) +
           QLatin1Char('/') +
           SqlRows(Db(), QStringLiteral("SELECT I.OSSIDHDITM_SM, A.OSSIDACC_SM, U.OSSIDHDITM_ID FROM OSSIDHDITM I "
                                        "INNER JOIN OSSIDACCOUNT A ON (A.OSSIDHDITM_ID = I.OSSIDHDITM_ID) INNER JOIN "
                                        "VISITUSL U ON (U.VISUSL_ID = 10 + I.OSSIDHDITM_ID) WHERE I.OSSIDHDITM_ID = %1")
                             .arg(i))
               .join(QLatin1Char('|'));
  }

  // The calculation through its dialog, its items checked, "Расчет" clicked.
  bool Calculate(const QString& ids) {
    Prm.OssidHdId = cHd;
    Prm.OssidHdItmIdSet.Set(ids);
    TfrmPrmCalcOssidIB dlg(nullptr, &Prm, Module.get(), DtMdObj());
    dlg.show();
    dlg.btnCalc->click();
    EXPECT_FALSE(dlg.Running());
    return dlg.memMsgLog->toPlainText().contains(QStringLiteral("Расчет реестра завершен"));
  }

  TDtMdOssidIB& M() { return *Module; }
  TReestrPrm Prm;
  QStringList Errors;
};

const TPlace cCalculation{"Calculation", [](LongWorkCancelFixture& t, const QString& ids) { return t.Calculate(ids); },
                          true};
const TPlace cKinds{"Kinds", [](LongWorkCancelFixture& t, const QString& ids) { return t.M().SetOssidTpLst(ids); },
                    false};
const TPlace cPrices{
    "Prices", [](LongWorkCancelFixture& t, const QString& ids) { return t.M().SetPriceLst(ids, t.Errors); }, false};
const TPlace cRounding{"Rounding",
                       [](LongWorkCancelFixture& t, const QString& ids) {
                         int cents = 0, rows = 0;
                         return t.M().CorrRoundingLst(ids, cents, rows);
                       },
                       false};
const TPlace cAccountKinds{
    "AccountKinds", [](LongWorkCancelFixture& t, const QString& ids) { return t.M().SetAccTpLst(ids); }, false};

}  // namespace

class LongWorkCancel : public LongWorkCancelFixture,
                       public ::testing::WithParamInterface<std::tuple<const TPlace*, TCancelHow>> {};

TEST_P(LongWorkCancel, MidWayLeavesNothing) {
  const TPlace& place = *std::get<0>(GetParam());
  const TCancelHow how = std::get<1>(GetParam());
  // The one-item run changes its item; run again, it gives the count
  // without what a first run reads once.
  int statements = 0;
  {
    MsgRecorder boxes;
    const QString before = Left(3);
    ASSERT_TRUE(place.Run(*this, QStringLiteral("3"))) << boxes.Texts().join('|').toStdString();
    EXPECT_NE(Left(3), before);
    TLongWorkCancel count(how, INT_MAX);
    ASSERT_TRUE(place.Run(*this, QStringLiteral("3"))) << boxes.Texts().join('|').toStdString();
    statements = count.Statements();
  }
  ASSERT_GT(statements, 1) << "statements under the long work";
  Errors.clear();

  const QString item1 = Left(1), item2 = Left(2);
  MsgRecorder boxes;
  {
    TLongWorkCancel cancel(how, statements + (statements + 1) / 2);
    EXPECT_FALSE(place.Run(*this, QStringLiteral("1,2")));
    ASSERT_TRUE(cancel.Pressed()) << "statements under the long work: " << cancel.Statements() << " of "
                                  << statements;
    EXPECT_LT(cancel.MsSinceCancel(), 1000);
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(boxes.Texts(), QStringList{ECancelled::Text()}) << boxes.Texts().join('|').toStdString();
  if (place.KeepsFinishedItems)
    EXPECT_NE(Left(1), item1) << "the finished item stays";
  else
    EXPECT_EQ(Left(1), item1);
  EXPECT_EQ(Left(2), item2);
  EXPECT_EQ(Errors, QStringList()) << "lines of rows rolled back";
  EXPECT_FALSE(DtMdObj()->IBTrWrite()->InTransaction());
}

INSTANTIATE_TEST_SUITE_P(Registry, LongWorkCancel,
                         ::testing::Combine(::testing::Values(&cCalculation, &cKinds, &cPrices, &cRounding,
                                                              &cAccountKinds),
                                            ::testing::Values(TCancelHow::AtStatement, TCancelHow::InEngine)),
                         [](const auto& info) { return std::string(std::get<0>(info.param)->Name) + "_" +
                                                       CancelHowName(std::get<1>(info.param)); });
