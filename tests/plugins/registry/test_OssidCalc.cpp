// The calculation run of a header item: the account kinds from the source
// records, the kopeck correction, a month calculated end to end and again
// with its accounts kept, and a run cancelled in its third item.
#include "DMObj.h"
#include "DMOssidIB.h"
#include "IBTransaction.h"
#include "MsgRecorder.h"
#include "OssidHdItm.h"
#include "OssidCalcRef.h"
#include "OssidKindRef.h"
#include "OssidModuleTest.h"
#include "PriceMonth.h"
#include "VisitMonth.h"
#include "RegistryFixture.h"
#include "SqlRows.h"
#include "ModalDriver.h"
#include "OssidIntf.h"
#include "PrmCalcOssidIB.h"
#include "RepRecorder.h"
#include "RepReport.h"
#include "AppProc.h"
#include "UnPerson.h"
#include "UnGlbVar.h"
#include "RowWriteCheck.h"

#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <gtest/gtest.h>

namespace {
const int cLpu = 5;
const int cHd = 202403;

// The run's log as the dialog shows it: a closing time replaces the "...".
class LogSink : public TOssidProgress {
public:
  void AddLogLine(const QString& text) override {
    Lines << text;
    if (OnLine) OnLine(text);
  }
  void CloseLogLine(const QString& elapsed) override {
    if (!Lines.isEmpty() && Lines.last().endsWith(QLatin1String("..."))) Lines.last().chop(3);
    if (!Lines.isEmpty()) Lines.last() += elapsed;
  }
  void SetItemLabel(const QString& text) override {
    Labels << text;
    if (OnLabel) OnLabel(text);
  }
  void StepItem() override { ++ItemSteps; }
  void StepAll() override { ++AllSteps; }
  QStringList Lines, Labels;
  int ItemSteps = 0, AllSteps = 0;
  std::function<void(const QString&)> OnLine, OnLabel;
};

class OssidCalc : public OssidModuleTest {
protected:
  void SetUp() override {
    OssidModuleTest::SetUp();
    SetOmsAndBudget();
    Fix().Exec(QStringLiteral("INSERT INTO USL (USL_CD, SELR_CD, USLGRP_CD) VALUES (300, 1, 2)"))
        .Region(QStringLiteral("72"), 1)
        .Insurer(1, QStringLiteral("72"))
        .Patient(7)
        .Policy(70, 7, 1, 1, QDate(2020, 1, 1));
  }
  void Account(int id, int item, bool corr = false) {
    Fix().Exec(QStringLiteral("INSERT INTO OSSIDACCOUNT (OSSIDACC_ID, OSSIDHDITM_ID, OSSIDACCTP_ID, "
                              "OSSIDACC_CORR_USL_SM_REQ) VALUES (%1, %2, 0, %3)")
                   .arg(id)
                   .arg(item)
                   .arg(corr ? 1 : 0));
  }
  // A billed row of item 1 written directly.
  void Row(const QString& columns, const QString& values) {
    Fix().Exec(QStringLiteral("INSERT INTO REESTR (OSSIDHDITM_ID, PRSSL_CLOSED, %1) VALUES (1, 1, %2)")
                   .arg(columns, values));
  }
  QStringList Rows(const QString& sql) { return SqlRows(Db(), sql); }
};

TEST_F(OssidCalc, AccountKindsFromSourceRecords) {
  Fix().Visit(10, 7, cLpu, QDate(2024, 3, 5))
      .VisitService(100, 10, 300, 1, 0)
      .VisitService(101, 10, 300, 1, 2)
      // Two kinds above 0: the service with the highest id decides.
      .Visit(11, 7, cLpu, QDate(2024, 3, 6))
      .VisitService(111, 11, 300, 1, 2)
      .VisitService(110, 11, 300, 1, 3)
      .Exec(QStringLiteral("INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, OSSIDACCTP_ID) VALUES (20, 7, 2)"))
      .Exec(QStringLiteral("INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, OSSIDACCTP_ID) VALUES (30, 7, 1)"));
  Account(500, 1);
  Row(QStringLiteral("SELR_CD, VISMD_CD, VISUSL_ID, OSSIDACC_ID, OSSIDACCTP_ID"), QStringLiteral("1, 10, 100, 500, 3"));
  Row(QStringLiteral("SELR_CD, VISMD_CD, VISUSL_ID, OSSIDACC_ID, OSSIDACCTP_ID"), QStringLiteral("1, 11, 110, 500, 0"));
  Row(QStringLiteral("SELR_CD, PRSCS_CD, OSSIDACC_ID, OSSIDACCTP_ID"), QStringLiteral("2, 20, 500, 0"));
  Row(QStringLiteral("SELR_CD, PRSSL_ID, OSSIDACC_ID, OSSIDACCTP_ID"), QStringLiteral("3, 30, 500, 0"));
  ASSERT_TRUE(OnWrite([&] { return Module->SetOssidAccTp(1); })) << qPrintable(Module->LastError());
  EXPECT_EQ(Rows(QStringLiteral("SELECT SELR_CD, OSSIDACCTP_ID, OSSIDACC_ID FROM REESTR ORDER BY SELR_CD, VISMD_CD")),
            (QStringList{QStringLiteral("1,2,NULL"), QStringLiteral("1,2,NULL"), QStringLiteral("2,0,500"),
                         QStringLiteral("3,1,NULL")}));
}

// The kopeck correction row by row in the order its rule is worded, over
// rows held in cents: groups of the item's billed rows of a flagged account
// by account, service and unit price with D = SUM(USL_SM) - SUM(qty) * price
// (whole kopecks here, so no rounding); for each group with N = |D| kopecks
// the account's billed rows of the service with d <> 0 (any item, any price)
// give MAX and MIN of d; the item's such rows, largest d first, lose a
// kopeck when at MAX - 0.001 or above (D > 0, MAX >= 0) or gain one when at
// MIN + 0.001 or below (D < 0, MIN <= 0), at most N of them.
struct TRoundRow {
  int Id, Item, Acc, Usl, Qty;
  qint64 Price, Sm;  // kopecks
  qint64 D() const { return Sm - Qty * Price; }
};
int RoundingByRule(std::vector<TRoundRow>& rows, int item, const std::set<int>& flagged) {
  std::map<std::tuple<int, int, qint64>, qint64> groups;  // (acc, usl, price) -> D
  for (const TRoundRow& r : rows)
    if (r.Item == item && r.Price != 0 && flagged.count(r.Acc)) groups[{r.Acc, r.Usl, r.Price}] += r.D();
  int moved = 0;
  for (const auto& [key, d] : groups) {
    const auto& [acc, usl, price] = key;
    (void)price;
    if (d == 0) continue;
    std::vector<TRoundRow*> pool, items;
    for (TRoundRow& r : rows)
      if (r.Acc == acc && r.Usl == usl && r.D() != 0) {
        pool.push_back(&r);
        if (r.Item == item) items.push_back(&r);
      }
    if (pool.empty()) continue;
    qint64 mx = pool.front()->D(), mn = mx;
    for (const TRoundRow* r : pool) mx = std::max(mx, r->D()), mn = std::min(mn, r->D());
    std::vector<std::pair<qint64, TRoundRow*>> order;  // d before the group's changes
    for (TRoundRow* r : items) order.push_back({r->D(), r});
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
      return a.first != b.first ? a.first > b.first : a.second->Id < b.second->Id;
    });
    qint64 left = d > 0 ? d : -d;
    for (auto& [rd, r] : order) {
      if (left == 0) break;
      if (d > 0 && mx >= 0 && rd >= mx) {  // within 0.001 of MAX: whole kopecks
        --r->Sm;
      } else if (d < 0 && mn <= 0 && rd <= mn) {
        ++r->Sm;
      } else {
        continue;
      }
      --left;
      ++moved;
    }
  }
  return moved;
}

TEST_F(OssidCalc, RoundingCorrection) {
  struct TIn {
    int Item, Qty;
    double Price, Sm;
  };
  struct Case {
    const char* Name;
    QList<TIn> Rows;  // account 500, service 300, ids from 100
    bool Flag;
    QList<double> After;
    int Cents;
  };
  const std::vector<Case> cases = {
      {"D = +0.02, the two rows above lose a kopeck", {{1, 1, 0.33, 0.34}, {1, 1, 0.33, 0.34}, {1, 1, 0.33, 0.33}}, true,
       {0.33, 0.33, 0.33}, 2},
      {"D = +0.03, every row loses", {{1, 1, 0.33, 0.34}, {1, 1, 0.33, 0.34}, {1, 1, 0.33, 0.34}}, true,
       {0.33, 0.33, 0.33}, 3},
      {"D = +0.03, only the row at MAX moves, the right row and the one below MAX stay",
       {{1, 1, 0.33, 0.33}, {1, 1, 0.33, 0.35}, {1, 1, 0.33, 0.34}}, true, {0.33, 0.34, 0.34}, 1},
      {"D = -0.03, only the row at MIN gains", {{1, 1, 0.33, 0.32}, {1, 1, 0.33, 0.33}, {1, 1, 0.33, 0.31}}, true,
       {0.32, 0.33, 0.32}, 1},
      {"D < 0: the rows below gain", {{1, 1, 0.33, 0.32}, {1, 1, 0.33, 0.33}, {1, 1, 0.33, 0.32}}, true,
       {0.33, 0.33, 0.33}, 2},
      // Price 0.33: two rows of half a unit at 0.17 (d = 0.005 each, D = +0.01);
      // price 0.50: one row at 0.52 (d = 0.02, D = +0.02). The row at MAX of
      // the account and service takes every kopeck, whatever its price.
      {"whatever their price", {{1, 0, 0.33, 0.17}, {1, 0, 0.33, 0.17}, {1, 1, 0.50, 0.52}}, true, {0.17, 0.17, 0.50}, 2},
      // A row of another item of the account lies farther off: MAX is its d.
      {"MAX over the account's rows of every item", {{1, 1, 0.33, 0.34}, {2, 1, 0.33, 0.36}}, true, {0.34, 0.36}, 0},
      {"no flag: untouched", {{1, 1, 0.33, 0.34}, {1, 1, 0.33, 0.34}, {1, 1, 0.33, 0.33}}, false, {0.34, 0.34, 0.33}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Fix().Exec(QStringLiteral("DELETE FROM REESTR")).Exec(QStringLiteral("DELETE FROM OSSIDACCOUNT"));
    Account(500, 1, c.Flag);
    for (int i = 0; i < c.Rows.size(); ++i) {
      const TIn& r = c.Rows[i];
      // Quantity 0 stands for half a unit.
      Fix().Exec(QStringLiteral("INSERT INTO REESTR (OSSIDHDITM_ID, PRSSL_CLOSED, SELR_CD, PRS_CD, VISUSL_ID, "
                                "OSSIDACC_ID, USL_ID_OSSID, VISUSL_QTY, USLPR_PRICE, USL_SM) "
                                "VALUES (%1, 1, 1, 7, %2, 500, 300, %3, %4, %5)")
                     .arg(r.Item)
                     .arg(100 + i)
                     .arg(r.Qty == 0 ? QStringLiteral("0.5") : QString::number(r.Qty))
                     .arg(r.Price)
                     .arg(r.Sm));
    }
    int cents = -1, rows = -1;
    ASSERT_TRUE(OnWrite([&] { return Module->CorrRounding(1, cents, rows); })) << qPrintable(Module->LastError());
    EXPECT_EQ(cents, c.Cents);
    EXPECT_EQ(rows, c.Cents);
    QStringList after;
    for (double v : c.After) after << QString::number(qRound(v * 100));
    EXPECT_EQ(Rows(QStringLiteral("SELECT CAST(ROUND(USL_SM * 100, 0) AS INTEGER) FROM REESTR ORDER BY VISUSL_ID")),
              after);
  }
}

// The module against the rule row by row on generated rows of two items,
// three accounts (two asking for the correction), two services and three
// prices, differences of -3 to +3 kopecks, right rows among them.
TEST_F(OssidCalc, RoundingCorrectionFollowsTheRuleRowByRow) {
  Account(500, 1, true);
  Account(501, 1, true);
  Account(502, 1, false);
  Fix().Exec(QStringLiteral("INSERT INTO USL (USL_CD, SELR_CD, USLGRP_CD) VALUES (301, 1, 2)"));
  std::vector<TRoundRow> rows;
  const qint64 prices[] = {33, 50, 125};
  unsigned seed = 12345;
  const auto next = [&seed](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (int i = 0; i < 90; ++i) {
    TRoundRow r;
    r.Id = 100 + i;
    r.Item = next(4) == 0 ? 2 : 1;
    r.Acc = 500 + int(next(3));
    r.Usl = 300 + int(next(2));
    r.Qty = 1 + int(next(3));
    r.Price = prices[next(3)];
    r.Sm = r.Qty * r.Price + qint64(next(7)) - 3;
    rows.push_back(r);
    Fix().Exec(QStringLiteral("INSERT INTO REESTR (OSSIDHDITM_ID, PRSSL_CLOSED, SELR_CD, PRS_CD, VISUSL_ID, "
                              "OSSIDACC_ID, USL_ID_OSSID, VISUSL_QTY, USLPR_PRICE, USL_SM) "
                              "VALUES (%1, 1, 1, 7, %2, %3, %4, %5, %6, %7)")
                   .arg(r.Item)
                   .arg(r.Id)
                   .arg(r.Acc)
                   .arg(r.Usl)
                   .arg(r.Qty)
                   .arg(QString::number(double(r.Price) / 100, 'f', 2), QString::number(double(r.Sm) / 100, 'f', 2)));
  }
  const int want = RoundingByRule(rows, 1, {500, 501});
  ASSERT_GT(want, 0);
  int cents = -1, moved = -1;
  ASSERT_TRUE(OnWrite([&] { return Module->CorrRounding(1, cents, moved); })) << qPrintable(Module->LastError());
  EXPECT_EQ(cents, want);
  EXPECT_EQ(moved, want);
  QStringList after;
  for (const TRoundRow& r : rows) after << QStringLiteral("%1,%2").arg(r.Id).arg(r.Sm);  // in kopecks
  EXPECT_EQ(Rows(QStringLiteral("SELECT VISUSL_ID, CAST(ROUND(USL_SM * 100, 0) AS INTEGER) FROM REESTR ORDER BY "
                                "VISUSL_ID")),
            after);
}

class OssidCalcMonth : public OssidCalc {
protected:
  // One visit service of item's window per item, each with its diagnosis.
  void Service(int id, const QDate& day, int prsCd = 7) {
    Fix().Visit(id, prsCd, cLpu, day).VisitService(id, id, 300, 1).Exec(
        QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSCH_CD, DSTP_CD) "
                       "VALUES (GEN_ID(GEN_VISDS_ID, 1), %1, 'J06.9', 1, 1)")
            .arg(id));
  }
  // A compulsory-insurance price of 100 from the year's start for every
  // service of the book, for each region type and none.
  void PriceEveryService() {
    for (const char* rgnTp : {"1", "2", "NULL"})
      Fix().Exec(QStringLiteral("INSERT INTO USLPRICE (USL_CD, TPP_CD, RGNTP_CD, LPU_ID, USLPR_DT, CLCR_CD, USLPR_PRICE, "
                                "PRSCS_PRICE) SELECT USL_CD, 1, %1, %2, '2024-01-01', 1, 100, 0 FROM USL")
                     .arg(QLatin1String(rgnTp))
                     .arg(cLpu));
  }
  QStringList ItemRows() {
    return Rows(QStringLiteral("SELECT OSSIDHDITM_ID, VISUSL_ID, OSSIDACCTP_ID, OSSIDACC_ID FROM REESTR "
                               "ORDER BY 1, 2"));
  }
  // Items 1 and 2 of the header for March 2024, of payment types 1 and 2.
  TRegistryFixture TwoItemsOfOneWindow() {
    return Fix()
        .TypePay(1, 1, -1)
        .TypePay(2, 1, -1)
        .HdItm(1, cHd, cLpu, 1, QDate(2024, 3, 1), QDate(2024, 3, 31))
        .HdItm(2, cHd, cLpu, 2, QDate(2024, 3, 1), QDate(2024, 3, 31));
  }
  LogSink Sink;
};

TEST_F(OssidCalcMonth, CalculatesAndKeepsAccountsOnRerun) {
  Fix().HdItm(1, cHd, cLpu, 1, QDate(2024, 3, 1), QDate(2024, 3, 31));
  Service(100, QDate(2024, 3, 5));
  Service(101, QDate(2024, 3, 6));
  Account(500, 1);
  Module->SetProgressWnd(&Sink);
  QStringList errors;
  ASSERT_TRUE(Module->CalcOssidHdItmLst(QStringLiteral("1"), true, errors)) << qPrintable(Module->LastError());
  EXPECT_EQ(ItemRows(), (QStringList{QStringLiteral("1,100,0,NULL"), QStringLiteral("1,101,0,NULL")}));
  for (const char* step : {"Запись счетов: ", "Удаление предыдущего расчета: ", "Загрузка посещений: ",
                           "Подстановка дат отчетного периода: ", "Подстановка цен: ",
                           "Привязка к счетам: ", "Коррекция итоговой суммы: "})
    EXPECT_EQ(Sink.Lines.filter(QRegularExpression(QStringLiteral("^%1\\d\\d:\\d\\d:\\d\\d").arg(QString::fromUtf8(step)))).size(), 1)
        << step << qPrintable(Sink.Lines.join('\n'));
  EXPECT_TRUE(Sink.Lines.filter(QStringLiteral("(Коррекция отключена!)")).size() == 1);
  EXPECT_EQ(Sink.AllSteps, 1);
  EXPECT_EQ(Sink.Labels.size(), 1);

  // The rows billed to the account; the second service becomes corrective.
  // A third service leaves the registry and a course was linked to the
  // item: both lose their link, the services gathered again keep it.
  Fix().Exec(QStringLiteral("UPDATE REESTR SET OSSIDACC_ID = 500, USL_SM = 10"))
      .Exec(QStringLiteral("UPDATE VISITUSL SET OSSIDACCTP_ID = 1, OSSIDHD_ID = %1 WHERE VISUSL_ID = 101").arg(cHd))
      .Exec(QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_IN_OSSID, OSSIDHDITM_ID) "
                           "VALUES (102, 100, 300, 1, 0, 1)"))
      .Exec(QStringLiteral("INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, OSSIDHDITM_ID) VALUES (30, 7, 1)"));
  ASSERT_TRUE(Module->CalcOssidHdItmLst(QStringLiteral("1"), true, errors));
  EXPECT_EQ(ItemRows(), (QStringList{QStringLiteral("1,100,0,500"), QStringLiteral("1,101,1,NULL")}));
  EXPECT_EQ(Rows(QStringLiteral("SELECT VISUSL_ID, OSSIDHDITM_ID FROM VISITUSL ORDER BY 1")),
            (QStringList{QStringLiteral("100,1"), QStringLiteral("101,1"), QStringLiteral("102,NULL")}));
  EXPECT_EQ(Rows(QStringLiteral("SELECT OSSIDHDITM_ID FROM PERSCURS")), QStringList{QStringLiteral("NULL")});
  EXPECT_EQ(Rows(QStringLiteral("SELECT A.OSSIDACC_SM IS NOT DISTINCT FROM (SELECT SUM(R.USL_SM) FROM REESTR R WHERE "
                                "R.OSSIDACC_ID = A.OSSIDACC_ID) FROM OSSIDACCOUNT A")),
            QStringList{QStringLiteral("True")});
  EXPECT_EQ(Rows(QStringLiteral("SELECT I.OSSIDHDITM_SM = (SELECT COALESCE(SUM(R.USL_SM), 0) FROM REESTR R WHERE "
                                "R.OSSIDHDITM_ID = I.OSSIDHDITM_ID AND R.PRSSL_CLOSED = 1) FROM OSSIDHDITM I")),
            QStringList{QStringLiteral("True")});
}

// A recalculation writes the visit rows with the kept account of their
// combination and attaches again the rows a registry kind moved: rows that
// differ only by their insurer go to their own accounts, and the kinds
// moved from one diagnosis to the other take the rows to the group of the
// kind (or to none such: no account).
TEST_F(OssidCalcMonth, RecalculationKeepsEachCombinationsAccountAndFollowsTheKinds) {
  Fix().HdItm(1, cHd, cLpu, 1, QDate(2024, 3, 1), QDate(2024, 3, 31))
      .Insurer(2, QStringLiteral("72"))
      .Patient(8)
      .Policy(80, 8, 1, 2, QDate(2020, 1, 1))
      .Exec(QStringLiteral("UPDATE USL SET USLTP_ID = 3 WHERE USL_CD = 300"))
      .Exec(QStringLiteral("INSERT INTO OSSIDTPCRIT (OSSIDTPCRT_ID, OSSIDTPCRT_PRTY, OSSIDTPCRT_CHECKED) VALUES (4, 1, 1)"))
      .Exec(QStringLiteral("INSERT INTO OSSIDTYPE (OSSIDTP_CD, OSSIDTPCRT_ID, USLTP_ID, OSSIDTP_ENABLED) VALUES (10, 4, 3, 1)"))
      .Exec(QStringLiteral("INSERT INTO OSSIDTPPRM (OSSIDTP_CD, DSUN_CD) VALUES (10, 'J20.0')"));
  Service(100, QDate(2024, 3, 5));     // insurer 1
  Service(101, QDate(2024, 3, 6), 8);  // insurer 2
  Service(102, QDate(2024, 3, 7));     // insurer 1, the kind's diagnosis
  Fix().Exec(QStringLiteral("UPDATE VISITDS SET DSUN_CD = 'J20.0' WHERE VISUSL_ID = 102"));
  for (int acc : {500, 501, 502}) Account(acc, 1);
  QStringList errors;
  ASSERT_TRUE(Module->CalcOssidHdItmLst(QStringLiteral("1"), true, errors)) << qPrintable(Module->LastError());
  const QString rows = QStringLiteral("SELECT VISUSL_ID, INSC_CD, OSSIDTP_CD, OSSIDACC_ID FROM REESTR ORDER BY 1");
  ASSERT_EQ(Rows(rows), (QStringList{"100,1,NULL,NULL", "101,2,NULL,NULL", "102,1,10,NULL"}));
  Fix().Exec(QStringLiteral("UPDATE REESTR SET OSSIDACC_ID = 400 + VISUSL_ID"));

  // Gathered again as they were: each row keeps its own account.
  ASSERT_TRUE(Module->CalcOssidHdItmLst(QStringLiteral("1"), true, errors)) << qPrintable(Module->LastError());
  EXPECT_EQ(Rows(rows), (QStringList{"100,1,NULL,500", "101,2,NULL,501", "102,1,10,502"}));

  // The kind moves to the other diagnosis: the rows of insurer 1 swap
  // accounts, the row of insurer 2 with the kind matches no group.
  Fix().Exec(QStringLiteral("UPDATE OSSIDTPPRM SET DSUN_CD = 'J06.9'"));
  ASSERT_TRUE(Module->CalcOssidHdItmLst(QStringLiteral("1"), true, errors)) << qPrintable(Module->LastError());
  EXPECT_EQ(Rows(rows), (QStringList{"100,1,10,502", "101,2,10,NULL", "102,1,NULL,500"}));
}

// The run walks the seller kinds that occur: a closed day-hospital course
// is gathered beside the visits, under its own step, and belongs to the
// item then (linked, not among the courses left out).
TEST_F(OssidCalcMonth, GathersCoursesBesideVisits) {
  Fix().HdItm(1, cHd, cLpu, 1, QDate(2024, 3, 1), QDate(2024, 3, 31));
  Fix().Exec(QStringLiteral("INSERT INTO USLGRP (USLGRP_CD) VALUES (10)"))
      .Exec(QStringLiteral("INSERT INTO USL (USL_CD, SELR_CD, USLGRP_CD) VALUES (400, 2, 10)"))
      .Exec(QStringLiteral("INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, LPU_ID, USL_ID, TPP_CD, PRSCS_DT_BEG, PRSCS_DT_END, "
                           "PRSCS_CLOSED, RGNSELTP_ID) VALUES (20, 7, %1, 400, 1, '2024-03-01', '2024-03-04', 1, 0)")
               .arg(cLpu));
  Service(100, QDate(2024, 3, 5));
  Module->SetProgressWnd(&Sink);
  QStringList errors;
  ASSERT_TRUE(Module->CalcOssidHdItmLst(QStringLiteral("1"), true, errors)) << qPrintable(Module->LastError());
  EXPECT_EQ(Rows(QStringLiteral("SELECT SELR_CD, PRSSL_CLOSED, COUNT(*), SUM(VISUSL_QTY) FROM REESTR WHERE PRSCS_CD = 20 "
                                "GROUP BY 1, 2 ORDER BY 1, 2")),
            (QStringList{QStringLiteral("2,0,3,3"), QStringLiteral("2,1,1,3")}));
  EXPECT_EQ(ItemRows().filter(QStringLiteral("1,100,")).size(), 1);
  EXPECT_EQ(Rows(QStringLiteral("SELECT OSSIDHDITM_ID FROM PERSCURS")), QStringList{QStringLiteral("1")});
  EXPECT_TRUE(errors.filter(QStringLiteral("Ошибка 0.2")).isEmpty()) << qPrintable(errors.join('\n'));
  for (const char* step : {"Загрузка посещений: ", "Загрузка курсов лечения: "})
    EXPECT_EQ(Sink.Lines.filter(QRegularExpression(QStringLiteral("^%1\\d\\d:").arg(QString::fromUtf8(step)))).size(), 1)
        << step << qPrintable(Sink.Lines.join('\n'));
}

// A recalculation links to the item the services that gave rows and no
// other: one selected without a row (another seller kind; outside the
// dates of an exception) or no longer selected loses its link, and a link
// kept is not written again (the record keeps its version). Without
// exceptions, then with one that takes February alone.
TEST_F(OssidCalcMonth, LinksOnlyTheServicesThatGaveRows) {
  Fix().HdItm(1, cHd, cLpu, 1, QDate(2024, 3, 1), QDate(2024, 3, 31));
  Fix().Exec(QStringLiteral("INSERT INTO USLGRP (USLGRP_CD) VALUES (10)"))
      .Exec(QStringLiteral("INSERT INTO USL (USL_CD, SELR_CD, USLGRP_CD) VALUES (301, 2, 10)"));
  for (int id : {100, 101, 102}) Service(id, QDate(2024, 3, 4 + id - 100));
  Service(103, QDate(2024, 2, 10));
  Fix().Exec(QStringLiteral("UPDATE VISITUSL SET USL_CD = 301 WHERE VISUSL_ID = 101"))
      .Exec(QStringLiteral("UPDATE VISITUSL SET VISUSL_IN_OSSID = 0 WHERE VISUSL_ID = 102"));
  Module->SetProgressWnd(&Sink);
  const struct {
    bool Except;
    QString Kept;
    QStringList Links;
  } cases[] = {{false, QStringLiteral("100"), {"100,1", "101,NULL", "102,NULL", "103,NULL"}},
               {true, QStringLiteral("103"), {"100,NULL", "101,NULL", "102,NULL", "103,1"}}};
  for (const auto& c : cases) {
    if (c.Except) Fix().HdItm(2, cHd, cLpu, 1, QDate(2024, 2, 1), QDate(2024, 2, 29), 1);
    Fix().Exec(QStringLiteral("UPDATE VISITUSL SET OSSIDHDITM_ID = 1"));
    const QString version = QStringLiteral("SELECT RDB$RECORD_VERSION FROM VISITUSL WHERE VISUSL_ID = %1").arg(c.Kept);
    const QStringList before = Rows(version);
    QStringList errors;
    ASSERT_TRUE(Module->CalcOssidHdItmLst(QStringLiteral("1"), true, errors)) << qPrintable(Module->LastError());
    EXPECT_EQ(Rows(QStringLiteral("SELECT DISTINCT VISUSL_ID FROM REESTR ORDER BY 1")), QStringList{c.Kept});
    EXPECT_EQ(Rows(QStringLiteral("SELECT VISUSL_ID, OSSIDHDITM_ID FROM VISITUSL ORDER BY 1")), c.Links)
        << "exception " << c.Except;
    EXPECT_EQ(Rows(version), before) << "exception " << c.Except;
  }
}

TEST_F(OssidCalcMonth, CancelInThirdItemKeepsTheFirstTwo) {
  for (int i = 0; i < 3; ++i) {
    Fix().HdItm(i + 1, cHd, cLpu, 1, QDate(2024, 3, 1 + i * 10), QDate(2024, 3, 10 + i * 10));
    Service(100 + i, QDate(2024, 3, 5 + i * 10));
    // A service not taken into the registry: a left-out line of its item.
    Fix().Visit(200 + i, 7, cLpu, QDate(2024, 3, 6 + i * 10))
        .Exec(QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_IN_OSSID) "
                             "VALUES (%1, %1, 300, 1, 0)")
                  .arg(200 + i));
  }
  // A row left from an earlier calculation of the third item, and its sum.
  Fix().Exec(QStringLiteral("INSERT INTO REESTR (OSSIDHDITM_ID, PRSSL_CLOSED, VISUSL_ID) VALUES (3, 1, 999)"))
      .Exec(QStringLiteral("UPDATE OSSIDHDITM SET OSSIDHDITM_SM = 12.34 WHERE OSSIDHDITM_ID = 3"));
  // Cancelled after the third item has listed its left-out records.
  int steps = 0;
  Sink.OnLine = [&](const QString& line) {
    if (line == QStringLiteral("Привязка к счетам...") && ++steps == 3) Module->SetCancel(true);
  };
  Module->SetProgressWnd(&Sink);
  MsgRecorder msgs;
  QStringList errors{QStringLiteral("kept")};
  EXPECT_FALSE(Module->CalcOssidHdItmLst(QStringLiteral("1,2,3"), true, errors));
  EXPECT_EQ(ItemRows(), (QStringList{QStringLiteral("1,100,0,NULL"), QStringLiteral("2,101,0,NULL"),
                                     QStringLiteral("3,999,NULL,NULL")}));
  // The third item's source records keep no link and its sum stays.
  EXPECT_EQ(Rows(QStringLiteral("SELECT VISUSL_ID, OSSIDHDITM_ID FROM VISITUSL WHERE VISUSL_ID < 200 ORDER BY 1")),
            (QStringList{QStringLiteral("100,1"), QStringLiteral("101,2"), QStringLiteral("102,NULL")}));
  EXPECT_EQ(Rows(QStringLiteral("SELECT OSSIDHDITM_SM FROM OSSIDHDITM WHERE OSSIDHDITM_ID = 3")),
            QStringList{QStringLiteral("12.34")});
  EXPECT_EQ(msgs.Last(), QStringLiteral("Принудительная отмена процесса расчета"));
  // The lines of the committed items stay, those of the cancelled one go.
  EXPECT_EQ(errors.first(), QStringLiteral("kept"));
  EXPECT_EQ(errors.filter(QStringLiteral("*** Ошибка 0.1 ***")).size(), 2) << qPrintable(errors.join('\n'));
  EXPECT_TRUE(errors.filter(QStringLiteral("Дата: 26.03.2024")).isEmpty());
  EXPECT_EQ(errors.filter(QStringLiteral("Дата: 16.03.2024")).size(), 1);
  EXPECT_EQ(Sink.AllSteps, 2);
}

// A generated month (visits, cases paid per case, courses of seller kinds 2
// and 5 with psychiatric ones, one service among the visits, the cases'
// services and the courses' operations, 600 services counted by labour
// units, several book rows a service, registry kinds of criteria 2 and 9)
// calculated for its items of compulsory insurance, budget and contracts,
// then its billed rows spread over three accounts per insurer and service
// group, a kind moved and the month calculated again: each time every
// item's rows, with their sums, kinds and accounts, equal those the
// row-by-row forms make step by step; and a sum a kopeck off, one row's
// kind or one row's account on a single row shows in the comparison.
TEST_F(OssidCalcMonth, AMonthOfThreeItemsAsTheRowByRowFormsMakeIt) {
  // The month brings its own books in place of the fixture's.
  for (const char* table : {"PERSINS", "PERSHIST", "PERSON", "USL", "INSCOMP", "REGION"})
    Fix().Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
  const int patients = 60;
  QStringList month = VisitBooksSql(patients) + VisitMonthSql(cLpu, 1, 300, patients) +
                      CaseMonthSql(cLpu, 1, 40, patients, 300000) + CourseMonthSql(cLpu, 1, 60, 5, patients, true);
  // Services 1001-1600 counted by labour units, priced from the year's
  // start and anew from the 15th for every region type and none.
  month += LabourServicesSql(300, patients);
  month << QStringLiteral("INSERT INTO USLPRICE (USL_CD, TPP_CD, RGNTP_CD, USLPR_DT, CLCR_CD, USLPR_PRICE, PRSCS_PRICE, "
                          "LPU_ID) SELECT U.USL_CD, T.TPP_CD, R.RGNTP_CD, D.DT, 1, 40 + MOD(U.USL_CD, 13) + "
                          "IIF(D.DT > DATE '2024-01-01', 5, 0), 0, %1 FROM USL U CROSS JOIN (SELECT 1 AS TPP_CD FROM "
                          "RDB$DATABASE UNION ALL SELECT 2 FROM RDB$DATABASE) T CROSS JOIN (SELECT 1 AS RGNTP_CD FROM "
                          "RDB$DATABASE UNION ALL SELECT 2 FROM RDB$DATABASE UNION ALL SELECT NULL FROM RDB$DATABASE) R "
                          "CROSS JOIN (SELECT DATE '2024-01-01' AS DT FROM RDB$DATABASE UNION ALL SELECT DATE "
                          "'2024-03-15' FROM RDB$DATABASE) D WHERE U.USL_CD > 1000")
               .arg(cLpu);
  month += PriceCoursesSql() + PriceBookSql(cLpu) + CalcKindsSql();
  DtMdObj()->IBTrWrite()->StartTransaction();
  ExecVisitSql(DtMdObj()->IBTrWrite(), month);
  DtMdObj()->IBTrWrite()->Commit();
  // The price book is the current institution's.
  GlbVarGet(DtMdObj())->LpuId = cLpu;
  Fix().HdItm(1, cVisitMonthHd, cLpu, cVisitMonthOms, QDate(2024, 3, 1), QDate(2024, 3, 31))
      .HdItm(2, cVisitMonthHd, cLpu, cVisitMonthBudget, QDate(2024, 3, 1), QDate(2024, 3, 31))
      .HdItm(3, cVisitMonthHd, cLpu, -1, QDate(2024, 3, 1), QDate(2024, 3, 31));
  const auto setBased = [&] {
    QStringList errors;
    EXPECT_TRUE(Module->CalcOssidHdItmLst(QStringLiteral("1,2,3"), true, errors)) << qPrintable(Module->LastError());
  };
  const auto sums = [&] {
    QStringList s;
    for (int id = 1; id <= 3; ++id) s << OssidItemsChecksum(*DtMdObj(), QString::number(id));
    return s;
  };
  const auto byRow = [&] {
    for (int id = 1; id <= 3; ++id) {
      QString error;
      EXPECT_TRUE(CalcItemByRow(*DtMdObj(), *Module, id, error)) << qPrintable(error);
    }
    return sums();
  };
  const auto attach = [&] {
    for (const QString& sql : SpreadAccountsSql(QStringLiteral("1, 2, 3"))) Fix().Exec(sql);
  };
  // The kind of social status 1 moves to status 2 (and back).
  const auto moveKind = [&](int status) { Fix().Exec(MoveKindSql(status)); };

  setBased();
  // Each item has rows of its own, priced and with kinds where they apply.
  EXPECT_EQ(Rows(QStringLiteral("SELECT OSSIDHDITM_ID, MIN(SELR_CD), MAX(SELR_CD), SIGN(MAX(USL_SM)) FROM REESTR "
                                "GROUP BY 1 ORDER BY 1")),
            (QStringList{"1,1,5,1", "2,1,3,1", "3,1,1,1"}));
  EXPECT_GT(Rows(QStringLiteral("SELECT COUNT(*) FROM REESTR WHERE OSSIDTP_CD IS NOT NULL")).value(0).toInt(), 0);
  EXPECT_GT(Rows(QStringLiteral("SELECT COUNT(DISTINCT USL_ID_OSSID) FROM REESTR WHERE USL_ID_OSSID > 1000"))
                .value(0)
                .toInt(),
            500);
  const QStringList first = sums();
  EXPECT_EQ(first, byRow()) << "first calculation";

  // The recalculation of the month attached to accounts with the kind moved,
  // from the same rows and accounts for both forms.
  attach();
  EXPECT_GT(Rows(QStringLiteral("SELECT COUNT(DISTINCT OSSIDACC_ID) FROM REESTR")).value(0).toInt(), 20);
  moveKind(2);
  setBased();
  const QStringList again = sums();
  EXPECT_GT(Rows(QStringLiteral("SELECT COUNT(*) FROM REESTR WHERE OSSIDACC_ID IS NOT NULL")).value(0).toInt(), 0);
  Fix().Exec(QStringLiteral("UPDATE REESTR SET OSSIDACC_ID = NULL"));
  moveKind(1);
  setBased();
  EXPECT_EQ(sums(), first) << "the month before its accounts";
  attach();
  moveKind(2);
  EXPECT_EQ(again, byRow()) << "recalculation with the accounts kept";

  // One row of item 1 off by a kopeck, by its kind or by its account.
  const QStringList now = sums();
  const QString oneRow = QStringLiteral(
      "VISUSL_ID = (SELECT MIN(R.VISUSL_ID) FROM REESTR R WHERE (R.OSSIDHDITM_ID = 1) AND (R.PRSSL_ID IS NULL) AND "
      "(R.PRSCS_CD IS NULL) AND %1 AND (SELECT COUNT(*) FROM REESTR R2 WHERE R2.VISUSL_ID = R.VISUSL_ID) = 1)");
  const struct {
    const char* What;
    const char* Row;
    const char* Break;
    const char* Mend;
  } breaks[] = {{"a visit sum 0.01 off", "(R.USL_SM > 0)", "USL_SM = USL_SM + 0.01", "USL_SM = USL_SM - 0.01"},
                {"one row's kind", "(R.OSSIDTP_CD IS NOT NULL)", "OSSIDTP_CD = IIF(OSSIDTP_CD = 20, 22, 20)",
                 "OSSIDTP_CD = IIF(OSSIDTP_CD = 20, 22, 20)"},
                {"one row's account", "(R.OSSIDACC_ID IS NOT NULL)", "OSSIDACC_ID = OSSIDACC_ID + 1",
                 "OSSIDACC_ID = OSSIDACC_ID - 1"}};
  for (const auto& b : breaks) {
    const QString row = oneRow.arg(QLatin1String(b.Row));
    ASSERT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM REESTR WHERE %1").arg(row)), QStringList{QStringLiteral("1")})
        << b.What;
    Fix().Exec(QStringLiteral("UPDATE REESTR SET %1 WHERE %2").arg(QLatin1String(b.Break), row));
    EXPECT_NE(sums(), now) << b.What;
    Fix().Exec(QStringLiteral("UPDATE REESTR SET %1 WHERE %2").arg(QLatin1String(b.Mend), row));
    EXPECT_EQ(sums(), now) << b.What;
  }
  // Two rows of item 1 with their service identifiers swapped.
  const QStringList pair = Rows(QStringLiteral(
      "SELECT FIRST 2 VISUSL_ID || ',' || UUID_TO_CHAR(OSSID_USL_UUID) FROM REESTR R WHERE (R.OSSIDHDITM_ID = 1) AND "
      "(R.VISUSL_ID IS NOT NULL) AND (SELECT COUNT(*) FROM REESTR R2 WHERE R2.VISUSL_ID = R.VISUSL_ID) = 1 ORDER BY 1"));
  ASSERT_EQ(pair.size(), 2);
  const auto give = [&](const QString& row, const QString& uuidOf) {
    Fix().Exec(QStringLiteral("UPDATE REESTR SET OSSID_USL_UUID = CHAR_TO_UUID('%1') WHERE VISUSL_ID = %2")
                   .arg(uuidOf.section(QLatin1Char(','), 1), row.section(QLatin1Char(','), 0, 0)));
  };
  give(pair[0], pair[1]);
  give(pair[1], pair[0]);
  EXPECT_NE(sums(), now) << "two rows' identifiers swapped";
  give(pair[0], pair[0]);
  give(pair[1], pair[1]);
  EXPECT_EQ(sums(), now);
}

// The visits outside a case are priced as the run writes them, their sums
// by the labour-unit rule of their service as the visits alone give it; a
// case whose tariff service is the same service counted by work brings
// labour units, so the visits' sums follow the rule of all the item's rows
// (no labour units: sum 0), and a visit of another service keeps its own.
TEST_F(OssidCalcMonth, VisitSumsFollowTheRuleOfAllTheItemsRows) {
  GlbVarGet(DtMdObj())->LpuId = cLpu;
  Fix().HdItm(1, cHd, cLpu, 1, QDate(2024, 3, 1), QDate(2024, 3, 31))
      .Exec(QStringLiteral("UPDATE USL SET USL_CALC_FOR_WORK = 1 WHERE USL_CD = 300"))
      .Exec(QStringLiteral("INSERT INTO USL (USL_CD, SELR_CD, USLGRP_CD, USL_CALC_FOR_WORK) VALUES (301, 1, 2, 1)"))
      .Exec(QStringLiteral("INSERT INTO USL (USL_CD, SELR_CD, USLGRP_CD) VALUES (350, 3, 2)"))  // the case step runs
      .Exec(QStringLiteral("INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, LPU_ID, USL_CD, DSUN_CD, TPP_CD, PRSSL_DT_BEG, "
                           "PRSSL_DT_END, PRSSL_USL_PAY, RGNSELTP_ID) VALUES (1, 7, %1, 300, 'J06.9', 1, '2024-03-01', "
                           "'2024-03-07', 1, 0)")
               .arg(cLpu))
      .Visit(200, 7, cLpu, QDate(2024, 3, 7))
      .Exec(QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, PRSSL_ID, PRSSL_CLOSED, VISUSL_IN_OSSID, "
                           "VISUSL_CNT, VISUSL_QTY, VISUSL_UET_CNT, VISUSL_UET_QTTY) VALUES (200, 200, 300, 1, 1, 1, 1, 1, "
                           "1, 2)"));
  PriceEveryService();
  Service(100, QDate(2024, 3, 5));
  Service(101, QDate(2024, 3, 6));
  Fix().Exec(QStringLiteral("UPDATE VISITUSL SET USL_CD = 301 WHERE VISUSL_ID = 101"));
  QStringList errors;
  ASSERT_TRUE(Module->CalcOssidHdItmLst(QStringLiteral("1"), true, errors)) << qPrintable(Module->LastError());
  EXPECT_EQ(Rows(QStringLiteral("SELECT VISUSL_ID, USL_ID_OSSID, CLCR_CD, USLPR_PRICE, USL_SM FROM REESTR WHERE "
                                "PRSSL_ID IS NULL ORDER BY 1")),
            (QStringList{QStringLiteral("100,300,1,100,0"), QStringLiteral("101,301,1,100,100")}));
  EXPECT_EQ(Rows(QStringLiteral("SELECT USL_ID_OSSID, OSSID_UET_QTTY FROM REESTR WHERE PRSSL_ID = 1 AND PRSSL_CLOSED = 1")),
            QStringList{QStringLiteral("300,2")});
  // The billed visit of the case takes its book row in the price step.
  EXPECT_EQ(Rows(QStringLiteral("SELECT PRSSL_CLOSED, CLCR_CD, USLPR_PRICE FROM REESTR WHERE PRSSL_ID = 1 AND "
                                "VISMD_CD IS NOT NULL ORDER BY 1")),
            (QStringList{QStringLiteral("0,NULL,0"), QStringLiteral("1,1,100")}));
}

// The visits the run prices as it writes them take the sum formula of their
// own service: two services counted by work (one of them also on a row
// without labour units) by labour units, a service not counted by work by
// quantity, whatever its labour units.
TEST_F(OssidCalcMonth, VisitSumsWrittenPricedByTheirOwnServicesFormula) {
  GlbVarGet(DtMdObj())->LpuId = cLpu;
  Fix().HdItm(1, cHd, cLpu, 1, QDate(2024, 3, 1), QDate(2024, 3, 31))
      .Exec(QStringLiteral("UPDATE USL SET USL_CALC_FOR_WORK = 1 WHERE USL_CD = 300"))
      .Exec(QStringLiteral("INSERT INTO USL (USL_CD, SELR_CD, USLGRP_CD, USL_CALC_FOR_WORK) VALUES (301, 1, 2, 1)"))
      .Exec(QStringLiteral("INSERT INTO USL (USL_CD, SELR_CD, USLGRP_CD) VALUES (303, 1, 2)"));
  PriceEveryService();
  // Service, code and labour units (count x quantity) of each visit.
  for (const auto& [id, usl, cnt, qty] : {std::tuple{100, 300, 1, 2}, std::tuple{101, 301, 1, 3},
                                          std::tuple{102, 303, 1, 2}, std::tuple{103, 301, 0, 0}}) {
    Service(id, QDate(2024, 3, id - 95));
    Fix().Exec(QStringLiteral("UPDATE VISITUSL SET USL_CD = %2, VISUSL_UET_CNT = %3, VISUSL_UET_QTTY = %4 WHERE "
                              "VISUSL_ID = %1")
                   .arg(id)
                   .arg(usl)
                   .arg(cnt)
                   .arg(qty));
  }
  QStringList errors;
  ASSERT_TRUE(Module->CalcOssidHdItmLst(QStringLiteral("1"), true, errors)) << qPrintable(Module->LastError());
  EXPECT_EQ(Rows(QStringLiteral("SELECT VISUSL_ID, USL_ID_OSSID, OSSID_UET_QTTY, USLPR_PRICE, USL_SM FROM REESTR "
                                "ORDER BY 1")),
            (QStringList{QStringLiteral("100,300,2,100,200"), QStringLiteral("101,301,3,100,300"),
                         QStringLiteral("102,303,2,100,100"), QStringLiteral("103,301,0,100,0")}));
}

// More services counted by work than the insert tests as a list of values:
// each row still takes its own service's formula (by labour units), beside a
// row whose service is not counted by work (by quantity).
TEST_F(OssidCalcMonth, ManyServicesCountedByWorkEachTakeTheirFormula) {
  GlbVarGet(DtMdObj())->LpuId = cLpu;
  Fix().HdItm(1, cHd, cLpu, 1, QDate(2024, 3, 1), QDate(2024, 3, 31));
  Service(100, QDate(2024, 3, 5));
  // Services 1001-1600, each of its own code counted by work, on visit 100.
  Fix().Exec(NumberedSql("INSERT INTO USL (USL_CD, SELR_CD, USLGRP_CD, USL_CALC_FOR_WORK)", "I, 1, 2, 1"))
      .Exec(NumberedSql("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, OSSIDACCTP_ID, VISUSL_IN_OSSID, "
                     "VISUSL_CNT, VISUSL_QTY, VISUSL_UET_CNT, VISUSL_UET_QTTY)",
                     "I, 100, I, 1, 0, 1, 1, 1, 1, 3"))
      .Exec(NumberedSql("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSCH_CD, DSTP_CD)",
                     "GEN_ID(GEN_VISDS_ID, 1), I, 'J06.9', 1, 1"));
  PriceEveryService();
  QStringList errors;
  ASSERT_TRUE(Module->CalcOssidHdItmLst(QStringLiteral("1"), true, errors)) << qPrintable(Module->LastError());
  EXPECT_EQ(Rows(QStringLiteral("SELECT IIF(VISUSL_ID = 100, 100, 1000), COUNT(*), MIN(USL_SM), MAX(USL_SM) FROM "
                                "REESTR GROUP BY 1 ORDER BY 1")),
            (QStringList{QStringLiteral("100,1,100,100"), QStringLiteral("1000,600,300,300")}));
}

// The visits the run prices as it writes them find their book row each by
// its own date, region type and payment type: services of one code on one
// day for patients of two region types, and on a day after the book's new
// price, each take their own price (and sum).
TEST_F(OssidCalcMonth, VisitsWrittenPricedTakeTheirOwnBookRow) {
  GlbVarGet(DtMdObj())->LpuId = cLpu;
  Fix().HdItm(1, cHd, cLpu, 1, QDate(2024, 3, 1), QDate(2024, 3, 31))
      .Region(QStringLiteral("73"), 2)
      .Insurer(2, QStringLiteral("73"))
      .Patient(8)
      .Policy(80, 8, 1, 2, QDate(2020, 1, 1));
  // Payment type, region type, date and unit price of service 300.
  Fix().Exec(QStringLiteral("INSERT INTO USLPRICE (USL_CD, TPP_CD, RGNTP_CD, USLPR_DT, USLPR_PRICE, LPU_ID, CLCR_CD, "
                            "PRSCS_PRICE) SELECT 300, P.TPP, P.RGNTP, P.DT, P.PRICE, %1, 1, 0 FROM (SELECT 1 AS TPP, 1 AS "
                            "RGNTP, DATE '2024-01-01' AS DT, 100 AS PRICE FROM RDB$DATABASE UNION ALL SELECT 1, 1, "
                            "DATE '2024-03-15', 110 FROM RDB$DATABASE UNION ALL SELECT 1, 2, DATE '2024-01-01', 120 FROM "
                            "RDB$DATABASE UNION ALL SELECT 2, 1, DATE '2024-01-01', 80 FROM RDB$DATABASE UNION ALL "
                            "SELECT 1, NULL, DATE '2024-01-01', 90 FROM RDB$DATABASE) P")
                 .arg(cLpu));
  Service(100, QDate(2024, 3, 5));
  Service(101, QDate(2024, 3, 5), 8);
  Service(102, QDate(2024, 3, 20));
  QStringList errors;
  ASSERT_TRUE(Module->CalcOssidHdItmLst(QStringLiteral("1"), true, errors)) << qPrintable(Module->LastError());
  EXPECT_EQ(Rows(QStringLiteral("SELECT VISUSL_ID, RGNTP_CD, CLCR_CD, USLPR_PRICE, USL_SM FROM REESTR ORDER BY 1")),
            (QStringList{QStringLiteral("100,1,1,100,100"), QStringLiteral("101,2,1,120,120"),
                         QStringLiteral("102,1,1,110,110")}));
}

// The rows of seller kind 1 of patients of another territory (region type
// 2) take their visit date as their period, the others keep theirs: the
// visits of such patients and the day rows of a course whose day service
// is of seller kind 1, beside a visit of region type 1 and the course's
// closing row (seller kind 2).
TEST_F(OssidCalcMonth, RowsOfAnotherTerritoryTakeTheirVisitDateAsPeriod) {
  Fix().HdItm(1, cHd, cLpu, 1, QDate(2024, 3, 1), QDate(2024, 3, 31))
      .Region(QStringLiteral("73"), 2)
      .Insurer(2, QStringLiteral("73"))
      .Patient(8)
      .Policy(80, 8, 1, 2, QDate(2020, 1, 1));
  Fix().Exec(QStringLiteral("INSERT INTO USLGRP (USLGRP_CD) VALUES (10)"))
      .Exec(QStringLiteral("INSERT INTO USL (USL_CD, SELR_CD, USLGRP_CD) VALUES (400, 2, 10)"))
      .Exec(QStringLiteral("INSERT INTO USL (USL_CD, SELR_CD, USLGRP_CD) VALUES (401, 1, 10)"))
      .Exec(QStringLiteral("INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, LPU_ID, USL_ID, USL_ID_DAY, TPP_CD, PRSCS_DT_BEG, "
                           "PRSCS_DT_END, PRSCS_CLOSED, RGNSELTP_ID) VALUES (20, 8, %1, 400, 401, 1, '2024-03-01', "
                           "'2024-03-03', 1, 0)")
               .arg(cLpu));
  Service(100, QDate(2024, 3, 5));
  Service(101, QDate(2024, 3, 5), 8);
  Service(102, QDate(2024, 3, 20), 8);
  QStringList errors;
  ASSERT_TRUE(Module->CalcOssidHdItmLst(QStringLiteral("1"), true, errors)) << qPrintable(Module->LastError());
  EXPECT_EQ(Rows(QStringLiteral("SELECT COALESCE(VISUSL_ID, PRSCS_CD), SELR_CD, PRSSL_CLOSED, RGNTP_CD, VIS_DT, DT_BEG, "
                                "DT_END FROM REESTR ORDER BY 1, 5, 3")),
            (QStringList{"20,2,1,2,NULL,01.03.2024,03.03.2024", "20,1,0,2,01.03.2024,01.03.2024,01.03.2024",
                         "20,1,0,2,02.03.2024,02.03.2024,02.03.2024", "100,1,1,1,05.03.2024,01.03.2024,31.03.2024", "101,1,1,2,05.03.2024,05.03.2024,05.03.2024",
                         "102,1,1,2,20.03.2024,20.03.2024,20.03.2024"}));
}

TEST_F(OssidCalcMonth, ItemListErrors) {
  Fix().HdItm(1, cHd, cLpu, 1, QDate(2024, 3, 1), QDate(2024, 3, 31));
  MsgRecorder msgs;
  QStringList errors;
  EXPECT_FALSE(Module->CalcOssidHdItmLst(QString(), true, errors));
  EXPECT_EQ(msgs.Last(), QStringLiteral("Не выбран вид расчета"));
  EXPECT_FALSE(Module->CalcOssidHdItmLst(QStringLiteral("1;2"), true, errors));
  EXPECT_TRUE(msgs.Last().startsWith(QStringLiteral("Неверный список видов расчета")));
  // An unknown item is reported and the run goes on with the next one.
  msgs.Clear();
  EXPECT_FALSE(Module->CalcOssidHdItmLst(QStringLiteral("77,1"), true, errors));
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("Вид расчета с Id = 77 не найден")});
  EXPECT_EQ(Rows(QStringLiteral("SELECT OSSIDHDITM_SM FROM OSSIDHDITM")), QStringList{QStringLiteral("0")});
}

TEST_F(OssidCalcMonth, CorrRoundingAndAccountKindRuns) {
  Fix().HdItm(1, cHd, cLpu, 1, QDate(2024, 3, 1), QDate(2024, 3, 31));
  Account(500, 1, true);
  for (int i = 0; i < 3; ++i)
    Row(QStringLiteral("SELR_CD, PRS_CD, VISUSL_ID, OSSIDACC_ID, USL_ID_OSSID, VISUSL_QTY, USLPR_PRICE, USL_SM"),
        QStringLiteral("1, 7, %1, 500, 300, 1, 0.33, 0.34").arg(100 + i));
  int cents = -1, rows = -1;
  ASSERT_TRUE(Module->CorrRoundingLst(QStringLiteral("1"), cents, rows));
  EXPECT_EQ(cents, 3);
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(Rows(QStringLiteral("SELECT OSSIDHDITM_SM FROM OSSIDHDITM")), QStringList{QStringLiteral("0.99")});
  ASSERT_TRUE(Module->SetAccTpLst(QStringLiteral("1")));
  MsgRecorder msgs;
  EXPECT_FALSE(Module->SetAccTpLst(QStringLiteral("1,77")));
  EXPECT_EQ(msgs.Last(), QStringLiteral("Вид расчета с Id = 77 не найден"));
}

// A locked item gathers only the records closed for editing; the others are
// listed as left out, with the courses and cases no item took.
TEST_F(OssidCalcMonth, LockedItemAndRecordsLeftOut) {
  Fix().TypePay(1, 1, -1)
      .HdItm(1, cHd, cLpu, 1, QDate(2024, 3, 1), QDate(2024, 3, 31))
      .Exec(QStringLiteral("UPDATE PERSON SET PRS_DT_BITH = '1980-05-02' WHERE PRS_CD = 7"))
      .Exec(QStringLiteral("INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, "
                           "PRS_DT_UPDATE) VALUES (7, 'Иванов', 'Петр', 'Ильич', 'М', '2000-01-01')"))
      .Exec(QStringLiteral("INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, LPU_ID, TPP_CD, PRSCS_DT_BEG, PRSCS_DT_END, "
                           "PRSCS_CLOSED) VALUES (20, 7, 5, 1, '2024-03-01', '2024-03-12', 1)"))
      .Exec(QStringLiteral("INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, LPU_ID, TPP_CD, PRSSL_DT_BEG, PRSSL_DT_END, "
                           "PRSSL_USL_PAY) VALUES (30, 7, 5, 1, '2024-03-02', '2024-03-14', 1)"));
  Service(100, QDate(2024, 3, 5));
  Service(101, QDate(2024, 3, 6));
  Fix().Exec(QStringLiteral("UPDATE VISITUSL SET VISUSL_EDIT_CLOSED = 1 WHERE VISUSL_ID = 100"))
      // Priced, so that only the left-out lists follow the lock.
      .Exec(QStringLiteral("INSERT INTO USLPRICE (USL_CD, TPP_CD, RGNTP_CD, LPU_ID, USLPR_DT, CLCR_CD, USLPR_PRICE) "
                           "VALUES (300, 1, 1, 5, '2024-01-01', 1, 10)"))
      // The item is locked once its records are entered.
      .Exec(QStringLiteral("UPDATE OSSIDHDITM SET OSSIDHDITM_EDIT_CLOSED = 1"));
  GlbVarGet(DtMdObj())->LpuId = cLpu;
  Module->SetProgressWnd(&Sink);
  QStringList errors;
  ASSERT_TRUE(Module->CalcOssidHdItmLst(QStringLiteral("1"), true, errors)) << qPrintable(Module->LastError());
  EXPECT_EQ(ItemRows(), QStringList{QStringLiteral("1,100,0,NULL")});
  const QString lock = QStringLiteral("*** Внимание! *** Включен запрет на редактирование исходных данных!");
  const int at = int(Sink.Lines.indexOf(lock));
  ASSERT_GT(at, 0);
  EXPECT_EQ(Sink.Lines[at - 1], QString());
  EXPECT_EQ(Sink.Lines[at + 1], QString());
  EXPECT_EQ(errors.count(lock), 1);
  EXPECT_EQ(errors[errors.indexOf(lock) - 1], QString());

  TPerson person(DtMdObj());
  person.SetId(7);
  ASSERT_TRUE(person.LoadOnDate(QDate(2024, 3, 6)));
  QString name;
  person.GetDescrText(false, name);
  const QString head = QStringLiteral("***** Вид расчета: 1, Вид оплаты 1 (01.03.2024 - 31.03.2024) *****");
  EXPECT_EQ(errors.mid(0, 12),
            (QStringList{QString(), head, QStringLiteral("*** Ошибка 0.1 *** (Список посещений не вошедших в реестр)"),
                         QStringLiteral("1 Код: 7 ФИО: %1 Дата: 06.03.2024 Мед перс: ").arg(name), QString(), head,
                         QStringLiteral("*** Ошибка 0.2 *** (Список курсов лечения не вошедших в реестр)"),
                         QStringLiteral("1 Код: 7 ФИО: %1 Курс: 20 ДатаНач: 01.03.2024 ДатаКон: 12.03.2024 Опл: 1")
                             .arg(name),
                         QString(), head, QStringLiteral("*** Ошибка 0.3 *** (Список ЗС не вошедших в реестр)"),
                         QStringLiteral("1 Код: 7 ФИО: %1 ЗС: 30 ДатаНач: 02.03.2024 ДатаКон: 14.03.2024").arg(name)}))
      << qPrintable(errors.join('\n'));
  EXPECT_TRUE(name.startsWith(QStringLiteral("7, Иванов Петр Ильич, М, 02.05.1980"))) << qPrintable(name);
}

// The visits left out are those of whole days of the window (a visit at
// 23:30 of its last day is, one ten minutes after midnight is not) and
// those of account kind 1 of this header whatever their date, in date order.
TEST_F(OssidCalcMonth, VisitsLeftOutByWholeDaysAndByTheHeader) {
  Fix().TypePay(1, 1, -1).HdItm(1, cHd, cLpu, 1, QDate(2024, 3, 1), QDate(2024, 3, 31));
  const struct {
    int Id;
    const char* At;
    int AccTp, Hd;
  } services[] = {{100, "2024-02-29 23:59:00", 0, -1}, {101, "2024-03-01 00:00:00", 0, -1},
                  {102, "2024-03-31 23:30:00", 0, -1}, {103, "2024-04-01 00:10:00", 0, -1},
                  {104, "2023-11-30 10:00:00", 1, cHd}, {105, "2023-11-30 10:00:00", 1, 202311}};
  for (const auto& v : services)
    Fix().Visit(v.Id, 7, cLpu, QDate(2024, 3, 1))
        .VisitService(v.Id, v.Id, 300, 1, v.AccTp, v.Hd)
        .Exec(QStringLiteral("UPDATE VISITMED SET VIS_DT = '%1' WHERE VISMD_CD = %2").arg(QLatin1String(v.At)).arg(v.Id))
        // Not taken into the registry, so listed as left out.
        .Exec(QStringLiteral("UPDATE VISITUSL SET VISUSL_IN_OSSID = 0 WHERE VISUSL_ID = %1").arg(v.Id));
  GlbVarGet(DtMdObj())->LpuId = cLpu;
  Module->SetProgressWnd(&Sink);
  QStringList errors;
  ASSERT_TRUE(Module->CalcOssidHdItmLst(QStringLiteral("1"), true, errors)) << qPrintable(Module->LastError());
  const QStringList lines = errors.filter(QRegularExpression(QStringLiteral("^\\d+ Код: 7 ")));
  QStringList dates;
  for (const QString& line : lines) dates << line.section(QLatin1Char(' '), 0, 0) + line.right(line.size() - line.indexOf(QStringLiteral("Дата: ")));
  EXPECT_EQ(dates, (QStringList{"1Дата: 30.11.2023 Мед перс: ", "2Дата: 01.03.2024 Мед перс: ", "3Дата: 31.03.2024 Мед перс: "}))
      << qPrintable(errors.join('\n'));
}

// The items of one institution and window that differ by payment type
// each take and list as left out their own payment type's services alone,
// the first item's links hiding none of the second's; and each run reads
// the services as they are then: those changed between two runs are taken
// and listed by their new values.
TEST_F(OssidCalcMonth, ItemsOfOneWindowEachTakeTheirOwnServices) {
  TwoItemsOfOneWindow();
  for (int id : {100, 101, 102, 103}) Service(id, QDate(2024, 3, 5 + id - 100));
  Fix().Exec(QStringLiteral("UPDATE VISITUSL SET TPP_CD = 2 WHERE VISUSL_ID IN (101, 102)"))
      .Exec(QStringLiteral("UPDATE VISITUSL SET VISUSL_IN_OSSID = 0 WHERE VISUSL_ID IN (102, 103)"));
  GlbVarGet(DtMdObj())->LpuId = cLpu;
  // The payment type of each left-out visit's item with the visit's date.
  const auto leftOut = [](const QStringList& errors) {
    QStringList listed;
    QString tpp;
    const QRegularExpression head(QStringLiteral("^\\*{5} Вид расчета: (\\d+),")),
        line(QStringLiteral("^\\d+ Код: 7 .* Дата: (\\S+) "));
    for (const QString& e : errors) {
      if (const auto m = head.match(e); m.hasMatch()) tpp = m.captured(1);
      if (const auto m = line.match(e); m.hasMatch()) listed << tpp + QLatin1Char(':') + m.captured(1);
    }
    return listed;
  };
  const struct {
    const char* Change;
    QStringList Rows, LeftOut;
  } runs[] = {{"", {"1,100,0,NULL", "2,101,0,NULL"}, {"1:08.03.2024", "2:07.03.2024"}},
              {"UPDATE VISITUSL SET VISUSL_IN_OSSID = IIF(VISUSL_ID = 102, 1, 0), TPP_CD = 2 WHERE VISUSL_ID IN (102, 103)",
               {"1,100,0,NULL", "2,101,0,NULL", "2,102,0,NULL"},
               {"2:08.03.2024"}}};
  for (const auto& r : runs) {
    if (*r.Change) Fix().Exec(QString::fromUtf8(r.Change));
    QStringList errors;
    ASSERT_TRUE(Module->CalcOssidHdItmLst(QStringLiteral("1,2"), true, errors)) << qPrintable(Module->LastError());
    EXPECT_EQ(ItemRows(), r.Rows) << r.Change;
    EXPECT_EQ(leftOut(errors), r.LeftOut) << r.Change << qPrintable(errors.join('\n'));
  }
  EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM OSSID_VISMON")), QStringList{QStringLiteral("0")});
}

// Each item of a run reads its sources as they stand when it starts:
// another workstation commits, between the two items of one window, a
// change of three services of the second item's payment type (an account
// kind 2 of the header to 0, the registry flag, the case paid per case it
// belonged to); the second item's rows are those it has calculated alone
// afterwards, with the three services. The changes are made before the run
// in a transaction that stays open until then (one the first item's
// staging could not see, though older than the first item's).
TEST_F(OssidCalcMonth, EachItemReadsItsSourcesAsOfItsOwnTransaction) {
  TwoItemsOfOneWindow()
      .Exec(QStringLiteral("INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, LPU_ID, TPP_CD, PRSSL_DT_BEG, PRSSL_DT_END, "
                           "PRSSL_USL_PAY) VALUES (30, 7, %1, 2, '2024-03-01', '2024-03-20', 1)")
               .arg(cLpu));
  for (int id : {100, 101, 102, 103, 104}) Service(id, QDate(2024, 3, 5 + id - 100));
  Fix().Exec(QStringLiteral("UPDATE VISITUSL SET TPP_CD = 2 WHERE VISUSL_ID > 100"))
      .Exec(QStringLiteral("UPDATE VISITUSL SET OSSIDACCTP_ID = 2, OSSIDHD_ID = %1 WHERE VISUSL_ID = 102").arg(cHd))
      .Exec(QStringLiteral("UPDATE VISITUSL SET VISUSL_IN_OSSID = 0 WHERE VISUSL_ID = 103"))
      .Exec(QStringLiteral("UPDATE VISITUSL SET PRSSL_ID = 30 WHERE VISUSL_ID = 104"));
  GlbVarGet(DtMdObj())->LpuId = cLpu;
  const std::unique_ptr<TIBDatabase> other = OpenConnection();
  TIBTransaction open;
  open.SetDefaultDatabase(other.get());
  open.Params() << "read_committed" << "rec_version" << "nowait";
  open.StartTransaction();
  TIBSQL early;
  early.SetDatabase(other.get());
  early.SetTransaction(&open);
  const TFixtureWrites fixture;
  for (const char* change : {"UPDATE VISITUSL SET OSSIDACCTP_ID = 0 WHERE VISUSL_ID = 102",
                              "UPDATE VISITUSL SET VISUSL_IN_OSSID = 1 WHERE VISUSL_ID = 103",
                              "UPDATE VISITUSL SET PRSSL_ID = NULL WHERE VISUSL_ID = 104"}) {
    early.SetSQL(QString::fromLatin1(change));
    early.ExecQuery();
    early.Close();
  }
  Sink.OnLabel = [&](const QString&) {
    if (Sink.Labels.size() == 2) open.Commit();
  };
  Module->SetProgressWnd(&Sink);
  const QString itemRows = QStringLiteral("SELECT VISUSL_ID, PRSSL_ID, OSSIDACCTP_ID, OSSIDHD_ID FROM REESTR WHERE "
                                          "OSSIDHDITM_ID = 2 ORDER BY 1");
  QStringList errors;
  ASSERT_TRUE(Module->CalcOssidHdItmLst(QStringLiteral("1,2"), true, errors)) << qPrintable(Module->LastError());
  ASSERT_EQ(Sink.Labels.size(), 2);
  const QStringList inRun = Rows(itemRows);
  const QString inRunSum = OssidItemsChecksum(*DtMdObj(), QStringLiteral("2"));
  Sink.OnLabel = nullptr;
  ASSERT_TRUE(Module->CalcOssidHdItmLst(QStringLiteral("2"), true, errors)) << qPrintable(Module->LastError());
  EXPECT_EQ(Rows(itemRows), (QStringList{"101,NULL,0,202403", "102,NULL,0,202403", "103,NULL,0,202403",
                                         "104,NULL,0,202403"}));
  EXPECT_EQ(inRun, Rows(itemRows));
  EXPECT_EQ(inRunSum, OssidItemsChecksum(*DtMdObj(), QStringLiteral("2")));
  EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM OSSID_VISMON")), QStringList{QStringLiteral("0")});
}

// The items of one window share its staging while no other transaction
// changes what it staged of the later item's payment type: a change of the
// first item's services or of a column not staged leaves one staging for
// the run; a change of the second item's services (a service moved into
// its payment type, a new one) or of a visit makes the second item stage
// again. Either way the second item's rows are those it calculates alone
// afterwards.
TEST_F(OssidCalcMonth, ItemsShareTheWindowsStagingUntilAnotherTransactionChangesIt) {
  TwoItemsOfOneWindow();
  for (int id : {100, 101, 102, 103}) Service(id, QDate(2024, 3, 5 + id - 100));
  Fix().Exec(QStringLiteral("UPDATE VISITUSL SET TPP_CD = 2 WHERE VISUSL_ID IN (102, 103)"));
  GlbVarGet(DtMdObj())->LpuId = cLpu;
  const std::unique_ptr<TIBDatabase> other = OpenConnection();
  const auto sql = [&](const char* text) { return [&, text] { TRegistryFixture(other.get()).Exec(QString::fromUtf8(text)); }; };
  // The statements in one transaction of the other connection, committed;
  // the first failing statement is let be (its work undone).
  const auto inOne = [&](std::vector<const char*> texts) {
    return [&, texts] {
      TIBTransaction tr;
      tr.SetDefaultDatabase(other.get());
      tr.Params() << "read_committed" << "rec_version" << "nowait";
      tr.StartTransaction();
      TIBSQL s;
      s.SetDatabase(other.get());
      s.SetTransaction(&tr);
      const TFixtureWrites fixture;
      int failed = 0;
      for (const char* text : texts) {
        try {
          s.SetSQL(QString::fromUtf8(text));
          s.ExecQuery();
          s.Close();
        } catch (const std::exception&) {
          s.Close();
          ++failed;
        }
      }
      tr.Commit();
      EXPECT_LE(failed, 1);
    };
  };
  const struct {
    const char* What;
    std::function<void()> Change;
    int Stagings;
  } cases[] = {
      {"nothing", [] {}, 1},
      {"the first item's service", sql("UPDATE VISITUSL SET VISUSL_IN_OSSID = 0 WHERE VISUSL_ID = 101"), 1},
      {"a column not staged", sql("UPDATE VISITUSL SET OSSIDHDITM_ID = NULL WHERE VISUSL_ID = 103"), 1},
      {"the second item's service", sql("UPDATE VISITUSL SET VISUSL_IN_OSSID = 0 WHERE VISUSL_ID = 103"), 2},
      {"a service into the second item's payment type", sql("UPDATE VISITUSL SET TPP_CD = 2 WHERE VISUSL_ID = 100"), 2},
      {"a new service of the second item's payment type",
       [&] {
         TRegistryFixture(other.get())
             .Visit(104, 7, cLpu, QDate(2024, 3, 9))
             .VisitService(104, 104, 300, 2)
             .Exec(QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSCH_CD, DSTP_CD) "
                                  "VALUES (GEN_ID(GEN_VISDS_ID, 1), 104, 'J06.9', 1, 1)"));
       },
       2},
      {"a visit's date", sql("UPDATE VISITMED SET VIS_DT = '2024-04-02' WHERE VISMD_CD = 102"), 2},
      // The note of a statement undone is undone with it: the next change
      // of the same transaction notes it again.
      {"a failed statement, then a change, committed",
       inOne({"UPDATE VISITUSL SET VISUSL_EDIT_CLOSED = IIF(VISUSL_ID = 104, 1 - COALESCE(VISUSL_EDIT_CLOSED, 0), "
              "1 / (VISUSL_ID - 100)) WHERE VISUSL_ID IN (100, 104) ORDER BY VISUSL_ID DESC",
              "UPDATE VISITUSL SET VISUSL_IN_OSSID = 1 WHERE VISUSL_ID = 103"}),
       2},
      {"a savepoint rolled back, then a change",
       inOne({"SAVEPOINT S1", "UPDATE VISITUSL SET VISUSL_EDIT_CLOSED = 1 - COALESCE(VISUSL_EDIT_CLOSED, 0) WHERE VISUSL_ID = 104",
              "ROLLBACK TO SAVEPOINT S1", "UPDATE VISITUSL SET VISUSL_IN_OSSID = 0 WHERE VISUSL_ID = 103"}),
       2},
  };
  const auto stagings = [&] {
    return Rows(QStringLiteral("SELECT COALESCE(RDB$GET_CONTEXT('USER_SESSION', 'OSSID_VISMON_RUN'), 0) "
                               "FROM RDB$DATABASE"))
        .value(0)
        .toInt();
  };
  const QString secondRows =
      QStringLiteral("SELECT VISUSL_ID, OSSIDACCTP_ID, OSSIDACC_ID FROM REESTR WHERE OSSIDHDITM_ID = 2 ORDER BY 1");
  Module->SetProgressWnd(&Sink);
  for (const auto& c : cases) {
    Sink.Labels.clear();
    Sink.OnLabel = [&](const QString&) {
      if (Sink.Labels.size() == 2) c.Change();
    };
    const int before = stagings();
    QStringList errors;
    ASSERT_TRUE(Module->CalcOssidHdItmLst(QStringLiteral("1,2"), true, errors)) << qPrintable(Module->LastError());
    EXPECT_EQ(stagings() - before, c.Stagings) << c.What;
    const QStringList inRun = Rows(secondRows);
    Sink.OnLabel = nullptr;
    ASSERT_TRUE(Module->CalcOssidHdItmLst(QStringLiteral("2"), true, errors)) << qPrintable(Module->LastError());
    EXPECT_EQ(Rows(secondRows), inRun) << c.What;
  }
  EXPECT_EQ(Rows(secondRows), (QStringList{"100,0,NULL", "104,0,NULL"}));
}

// A note below the horizon of a staging of another connection, written
// more than a day ago, stays while no staging over a day old has a higher
// horizon (a staging still read may need it); a staging over a day old lets
// the next staging clear the notes below its horizon.
TEST_F(OssidCalcMonth, ABackDatedNoteOutlivesAnotherConnectionsStaging) {
  ExecCommitted({"INSERT INTO OSSID_SRCCHG (TX_ID, TPP_CD, ALL_TPP, CHG_TM) VALUES (CURRENT_TRANSACTION, 2, 0, "
                 "DATEADD(-2 DAY TO CURRENT_TIMESTAMP))"});
  const std::unique_ptr<TIBDatabase> other = OpenConnection();
  const auto stage = [&] {
    return ValueCommittedOn(other.get(), QStringLiteral("SELECT SRC_TX FROM OSSID_VISMON_FILL(%1, '2024-03-01', "
                                                        "'2024-03-31', %2)")
                                             .arg(cLpu)
                                             .arg(cHd))
        .toLongLong();
  };
  const qint64 horizon = stage();
  const auto notes = [&] { return Rows(QStringLiteral("SELECT COUNT(*) FROM OSSID_SRCCHG")).value(0).toInt(); };
  EXPECT_GT(horizon, Rows(QStringLiteral("SELECT MAX(TX_ID) FROM OSSID_SRCCHG")).value(0).toLongLong());
  EXPECT_EQ(notes(), 1);
  EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM OSSID_STAGING WHERE SRC_TX = %1").arg(horizon)),
            QStringList{QStringLiteral("1")});
  stage();
  EXPECT_EQ(notes(), 1);
  ExecCommitted({"UPDATE OSSID_STAGING SET STG_TM = DATEADD(-2 DAY TO STG_TM)"});
  stage();
  EXPECT_EQ(notes(), 0);
}

// A clinic user of a program role inserts, moves to another payment type and
// deletes a visit service and moves its visit: each transaction leaves its
// note per payment type (every payment type for the visit); the user can
// stage a window and is given the horizon of the staging's transaction, and
// calculates the two items of a window.
TEST_F(OssidCalcMonth, AProgramRolesEditsLeaveTheirChangeNotes) {
  ExecCommitted({"GRANT RL_REGST TO REGISTR"});
  const std::unique_ptr<TIBDatabase> user = OpenConnection(QStringLiteral("REGISTR"), QStringLiteral("RL_REGST"));
  TRegistryFixture(user.get())
      .Visit(100, 7, cLpu, QDate(2024, 3, 5))
      .VisitService(100, 100, 300, 1)
      .Exec(QStringLiteral("UPDATE VISITUSL SET TPP_CD = 2 WHERE VISUSL_ID = 100"))
      .Exec(QStringLiteral("UPDATE VISITMED SET VIS_DT = '2024-03-06' WHERE VISMD_CD = 100"))
      .Exec(QStringLiteral("DELETE FROM VISITUSL WHERE VISUSL_ID = 100"));
  EXPECT_EQ(Rows(QStringLiteral("SELECT TPP_CD, ALL_TPP, COUNT(*) FROM OSSID_SRCCHG GROUP BY 1, 2 ORDER BY 2, 1")),
            (QStringList{"1,0,2", "2,0,2", "NULL,1,1"}));
  EXPECT_GT(ValueCommittedOn(user.get(), QStringLiteral("SELECT SRC_TX FROM OSSID_VISMON_FILL(%1, '2024-03-01', "
                                                        "'2024-03-31', %2)")
                                             .arg(cLpu)
                                             .arg(cHd))
                .toLongLong(),
            0);

  TwoItemsOfOneWindow();
  for (int id : {101, 102}) Service(id, QDate(2024, 3, 5 + id - 100));
  Fix().Exec(QStringLiteral("UPDATE VISITUSL SET TPP_CD = 2 WHERE VISUSL_ID = 102"));
  TDtMdObj obj(nullptr, user.get());
  TGlbVar* glb = GlbVarGet(&obj);
  glb->LpuId = cLpu;
  glb->TppCdOms = 1;
  glb->TppCdBudget = 2;
  TDtMdOssidIB module(nullptr, &obj);
  QStringList errors;
  ASSERT_TRUE(module.CalcOssidHdItmLst(QStringLiteral("1,2"), true, errors)) << qPrintable(module.LastError());
  EXPECT_EQ(ItemRows(), (QStringList{"1,101,0,NULL", "2,102,0,NULL"}));
}

// An item takes its window's services in no registry and its header's of
// account kind 0 or 1 wherever their visit: kind 1 in the window, kind 0
// or 1 out of it; not those of another header, of another institution, of
// no or another account kind. A recalculation takes the same services (the
// first one linked those it took to the header), and so does a run whose
// header holds no kind 0 service out of the window.
TEST_F(OssidCalcMonth, TakesTheHeadersServicesWhereverTheirVisit) {
  Fix().TypePay(1, 1, -1).HdItm(1, cHd, cLpu, 1, QDate(2024, 3, 1), QDate(2024, 3, 31));
  const struct {
    int Id;
    QDate Day;
    const char* AccTp;
    int Hd, Lpu;
  } services[] = {{100, QDate(2024, 3, 5), "NULL", -1, cLpu},     {101, QDate(2024, 2, 10), "0", cHd, cLpu},
                  {102, QDate(2024, 2, 11), "1", cHd, cLpu},      {103, QDate(2024, 3, 6), "1", cHd, cLpu},
                  {104, QDate(2024, 3, 7), "0", cHd, cLpu},       {105, QDate(2024, 2, 12), "0", 202402, cLpu},
                  {106, QDate(2024, 3, 8), "0", 202402, cLpu},    {107, QDate(2024, 2, 13), "0", cHd, cLpu + 1},
                  {108, QDate(2024, 3, 9), "NULL", cHd, cLpu},    {109, QDate(2024, 2, 14), "2", cHd, cLpu},
                  {110, QDate(2024, 3, 10), "2", cHd, cLpu}};
  for (const auto& v : services) {
    Service(v.Id, v.Day);
    Fix().Exec(QStringLiteral("UPDATE VISITUSL SET OSSIDACCTP_ID = %1, OSSIDHD_ID = %2 WHERE VISUSL_ID = %3")
                   .arg(QLatin1String(v.AccTp), v.Hd < 0 ? QStringLiteral("NULL") : QString::number(v.Hd))
                   .arg(v.Id))
        .Exec(QStringLiteral("UPDATE VISITMED SET LPU_ID = %1 WHERE VISMD_CD = %2").arg(v.Lpu).arg(v.Id));
  }
  GlbVarGet(DtMdObj())->LpuId = cLpu;
  const QStringList taken = {"100", "101", "102", "103", "104"};
  const auto run = [&](const char* what) {
    QStringList errors;
    ASSERT_TRUE(Module->CalcOssidHdItmLst(QStringLiteral("1"), true, errors)) << qPrintable(Module->LastError());
    EXPECT_EQ(Rows(QStringLiteral("SELECT VISUSL_ID FROM REESTR ORDER BY 1")), taken) << what;
  };
  run("first calculation");
  run("recalculation");
  // The header's kind 0 services all in the window now.
  Fix().Exec(QStringLiteral("UPDATE VISITUSL SET OSSIDACCTP_ID = 1 WHERE VISUSL_ID IN (101, 107)"));
  run("no kind 0 service of the header out of the window");
}

// Rows an earlier staging left in the window's staging table (its clearing
// failed) are not read by a later run: a service staged then as taken into
// the registry is not taken now that it is not, and a service staged twice
// is listed as left out once; the run's clearing takes them too.
TEST_F(OssidCalcMonth, ARunReadsItsOwnStagingOfTheWindowAlone) {
  Fix().TypePay(1, 1, -1).HdItm(1, cHd, cLpu, 1, QDate(2024, 3, 1), QDate(2024, 3, 31));
  for (int id : {100, 101}) Service(id, QDate(2024, 3, 5 + id - 100));
  Fix().Exec(QStringLiteral("UPDATE VISITUSL SET VISUSL_IN_OSSID = 0 WHERE VISUSL_ID = 101"));
  for (int id : {100, 101})
    Fix().Exec(QStringLiteral("INSERT INTO OSSID_VISMON (RUN_NO, LPU_ID, TPP_CD, VISUSL_ID, USL_CD, VISUSL_IN_OSSID, "
                              "VISUSL_EDIT_CLOSED, PRS_CD, VIS_DT) VALUES (0, %1, 1, %2, 300, 1, 0, 7, '2024-03-%3')")
                   .arg(cLpu)
                   .arg(id)
                   .arg(5 + id - 100));
  GlbVarGet(DtMdObj())->LpuId = cLpu;
  QStringList errors;
  ASSERT_TRUE(Module->CalcOssidHdItmLst(QStringLiteral("1"), true, errors)) << qPrintable(Module->LastError());
  EXPECT_EQ(ItemRows(), QStringList{QStringLiteral("1,100,0,NULL")});
  const QStringList lines = errors.filter(QRegularExpression(QStringLiteral("^\\d+ Код: 7 ")));
  ASSERT_EQ(lines.size(), 1) << qPrintable(errors.join('\n'));
  EXPECT_TRUE(lines[0].contains(QStringLiteral("Дата: 06.03.2024"))) << qPrintable(lines[0]);
  EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM OSSID_VISMON")), QStringList{QStringLiteral("0")});
}

// The courses and cases left out are those ending in the item's dates (not
// of account kind 1) and those of account kind 1 of this header whatever
// their dates; not those of another institution, payment type or header, nor
// those another item took; in order of their end.
TEST_F(OssidCalcMonth, CoursesAndCasesLeftOutByTheirEndAndByTheHeader) {
  Fix().TypePay(1, 1, -1)
      .HdItm(1, cHd, cLpu, 1, QDate(2024, 3, 1), QDate(2024, 3, 31))
      .HdItm(2, 202311, cLpu, 1, QDate(2023, 11, 1), QDate(2023, 11, 30));
  const struct {
    int Id;
    const char* End;
    int Lpu, Tpp, AccTp, Hd, Item;
  } records[] = {{1, "2024-02-29", cLpu, 1, 0, -1, -1}, {2, "2024-03-01", cLpu, 1, 0, -1, -1},
                 {3, "2024-03-31", cLpu, 1, 0, -1, -1}, {4, "2024-04-01", cLpu, 1, 0, -1, -1},
                 {5, "2023-11-30", cLpu, 1, 1, cHd, -1}, {6, "2023-11-30", cLpu, 1, 1, 202311, -1},
                 {7, "2024-03-10", cLpu, 1, 1, -1, -1},  {8, "2024-03-11", cLpu + 1, 1, 0, -1, -1},
                 {9, "2024-03-12", cLpu, 2, 0, -1, -1},  {10, "2024-03-13", cLpu, 1, 0, -1, 2},
                 {11, "2023-10-01", cLpu + 1, 1, 1, cHd, -1}};
  const auto orNull = [](int v) { return v < 0 ? QStringLiteral("NULL") : QString::number(v); };
  for (const auto& r : records) {
    const QString values = QStringLiteral("%1, 7, %2, %3, '2023-10-01', '%4', %5, %6, %7")
                               .arg(r.Id)
                               .arg(r.Lpu)
                               .arg(r.Tpp)
                               .arg(QLatin1String(r.End))
                               .arg(r.AccTp)
                               .arg(orNull(r.Hd), orNull(r.Item));
    Fix().Exec(QStringLiteral("INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, LPU_ID, TPP_CD, PRSCS_DT_BEG, PRSCS_DT_END, "
                              "OSSIDACCTP_ID, OSSIDHD_ID, OSSIDHDITM_ID, PRSCS_CLOSED) VALUES (%1, 1)").arg(values))
        .Exec(QStringLiteral("INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, LPU_ID, TPP_CD, PRSSL_DT_BEG, PRSSL_DT_END, "
                             "OSSIDACCTP_ID, OSSIDHD_ID, OSSIDHDITM_ID, PRSSL_USL_PAY) VALUES (%1, 1)").arg(values));
  }
  // A case not paid per case is not listed.
  Fix().Exec(QStringLiteral("UPDATE PERSSLUCH SET PRSSL_USL_PAY = 0 WHERE PRSSL_ID = 3"));
  GlbVarGet(DtMdObj())->LpuId = cLpu;
  Module->SetProgressWnd(&Sink);
  QStringList errors;
  ASSERT_TRUE(Module->CalcOssidHdItmLst(QStringLiteral("1"), true, errors)) << qPrintable(Module->LastError());
  const auto listed = [&](const char* key) {
    QStringList ids;
    const QRegularExpression line(QStringLiteral("^(\\d+) Код: 7 .* %1: (\\d+) ").arg(QString::fromUtf8(key)));
    for (const QString& e : errors)
      if (const auto m = line.match(e); m.hasMatch()) ids << m.captured(1) + QLatin1Char('.') + m.captured(2);
    return ids;
  };
  EXPECT_EQ(listed("Курс"), (QStringList{"1.5", "2.2", "3.3"})) << qPrintable(errors.join('\n'));
  EXPECT_EQ(listed("ЗС"), (QStringList{"1.5", "2.2"})) << qPrintable(errors.join('\n'));
}

// The calculation through the interface object: the dialog runs the checked
// item, the errors are offered and printed as the message log.
class OssidCalcIntf : public DbTest {};

TEST_F(OssidCalcIntf, ErrorsAreOfferedAndPrinted) {
  ExecCommitted({"INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, LPU_ENABLED) VALUES (5, '000005', 'Поликлиника 5', 1)",
                 "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, OSSIDHD_ID, LPU_ID, TPP_CD, OSSIDHDITM_DT_BEG, "
                 "OSSIDHDITM_DT_END, OSSIDHDITM_LEV) VALUES (11, 202403, 5, 1, '2024-03-01', '2024-03-31', 0)",
                 "INSERT INTO PERSON (PRS_CD) VALUES (7)",
                 "INSERT INTO VISITMED (VISMD_CD, PRS_CD, LPU_ID, VIS_DT) VALUES (10, 7, 5, '2024-03-05')",
                 // Not taken into the registry: listed as left out.
                 "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, OSSIDACCTP_ID, VISUSL_IN_OSSID) "
                 "VALUES (100, 10, 300, 1, 0, 0)"});
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QFile::copy(qEnvironmentVariable("CORVINA_SOURCE_DIR") + "/Report/MsgLog.fr3", dir.filePath("MsgLog.fr3")));
  SetReportDir(dir.path() + QLatin1Char('/'));
  TRepRecorder rec;
  RepSetRecorder(&rec);
  RepSetShowHandler([](TfrxReport&) {});
  TReestrPrm prm;
  prm.LPUId = 5;
  prm.OssidHdId = 202403;
  prm.OssidHdItmIdSet.Set(QStringLiteral("11"));
  auto* obj = new TOssidIntfObj(&prm);
  obj->AddRef();
  ASSERT_TRUE(obj->SetDBHandle(Db()->Handle()));
  MsgRecorder msgs(true);
  bool ran = false;
  OnModal<TfrmPrmCalcOssidIB>([&](TfrmPrmCalcOssidIB* d) {
    d->btnCalc->click();
    ran = !d->ErrLst().isEmpty();
    d->btnClose->click();
  });
  EXPECT_TRUE(obj->CalcRegistry());
  EXPECT_TRUE(ran);
  EXPECT_TRUE(msgs.Texts().contains(QStringLiteral("В процессе расчета обнаружены ошибки. Показать?")))
      << qPrintable(msgs.Texts().join('\n'));
  EXPECT_EQ(QFileInfo(rec.TemplatePath).fileName(), QStringLiteral("MsgLog.fr3"));
  EXPECT_EQ(rec.VariableAnswer(QStringLiteral("RepTitle")).toString(),
            QStringLiteral("Список ошибок при расчете реестра за период: 2024.03"));

  // The price step alone: a visit row without a price is offered and printed.
  ExecCommitted({"INSERT INTO REESTR (OSSIDHDITM_ID, PRSSL_CLOSED, SELR_CD, PRS_CD, USL_ID, TPP_CD, VISMD_CD, VIS_DT, "
                 "VISUSL_QTY, OSSID_PAY_CF, OSSID_UET_CF) VALUES (11, 1, 1, 7, 300, 1, 10, '2024-03-05', 1, 1, 1)"});
  EXPECT_TRUE(obj->SetRegistryPrice());
  EXPECT_TRUE(msgs.Texts().contains(QStringLiteral("В процессе подстановки цены обнаружены ошибки. Просмотреть?")))
      << qPrintable(msgs.Texts().join('\n'));
  EXPECT_EQ(rec.VariableAnswer(QStringLiteral("RepTitle")).toString(),
            QStringLiteral("Список ошибок при подстановке цены"));
  obj->Release();
  RepSetRecorder(nullptr);
  RepSetShowHandler(nullptr);
  SetReportDir(QString());
}
}  // namespace
