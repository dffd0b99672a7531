// Registry header items: their preparation for a period, the parameters and
// exceptions a calculation loads, the window and the period test of a row,
// the exceptions' writes, the item list and the item sum.
#include "CallersWrite.h"
#include "DMObj.h"
#include "DMOssidIB.h"
#include "DTools2Date.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "MsgRecorder.h"
#include "OssidHdItm.h"
#include "OssidHdItmExceptEdt.h"
#include "ClientDataSet.h"
#include "DMLookup.h"
#include "Screenshot.h"
#include "OssidModuleTest.h"
#include "RegistryFixture.h"
#include "ServerPair.h"
#include "SqlRows.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
// The institution most rows here belong to; cLpu + 1 serves as another one.
const int cLpu = 5;
// A header id is year * 100 + month: 202403 appears in the messages as 2024.03.
const int cHd = 202403;

// Shared by all tests of this file. The global period settings are reset for each test to a month
// running from its first to its last day; tests that need a period that cannot be computed change
// them afterwards.
class OssidHdItm : public OssidModuleTest {
protected:
  void SetUp() override {
    OssidModuleTest::SetUp();
    TGlbVar* glb = GlbVarGet(DtMdObj());
    glb->GlbvDayBeg = 1;
    glb->GlbvMonthIndicBeg = -1;  // the calendar month
  }
  // Reads the items as comma-separated rows with NULL written out. The date casts give yyyy-mm-dd,
  // and NULLS LAST puts the item without payment type at the end, which the check with last()
  // relies on.
  QStringList Items() {
    return SqlRows(Db(), QStringLiteral("SELECT OSSIDHD_ID, LPU_ID, TPP_CD, CAST(OSSIDHDITM_DT_BEG AS VARCHAR(10)), "
                                        "CAST(OSSIDHDITM_DT_END AS VARCHAR(10)), OSSIDHDITM_LEV FROM OSSIDHDITM "
                                        "ORDER BY TPP_CD NULLS LAST"));
  }
  // A visit in March of the institution with one service.
  void VisitOf(int id, int tppCd, const QDate& date, int accTp = 0, int hd = -1, int annex = -1) {
    // The one id serves as both visit and service id, so a test can name the service by the
    // visit's number. -1 for the payment type, header or annex means none.
    Fix().Visit(id, 7, cLpu, date).VisitService(id, id, 300, tppCd, accTp, hd, annex);
  }
};

TEST_F(OssidHdItm, PreparationMakesOneItemPerPaymentTypeWithData) {
  // Type 3 begins on the 21st of the previous month, so its March period runs from 21.02 to 20.03;
  // types 1 and 2 follow the calendar month.
  Fix().TypePay(1, 1, -1).TypePay(2, 1, -1).TypePay(3, 21, 1);
  VisitOf(100, 1, QDate(2024, 3, 10));
  // The last day of type 3's period, which still counts.
  VisitOf(101, 3, QDate(2024, 3, 20));
  VisitOf(102, 2, QDate(2024, 4, 2));  // outside its period: no item
  MsgRecorder msgs;
  QString result;
  // The second run meets the items of the first. It must report the same number, and the list
  // below must show no duplicates.
  for (int run = 0; run < 2; ++run) {
    ASSERT_TRUE(Module->PrepareOssidHdItms(cLpu, cHd, result));
    EXPECT_EQ(result, QStringLiteral("Для расчетного периода: 2024.03 сформировано видов расчета: 2"));
  }
  EXPECT_EQ(Items(), QStringList({QStringLiteral("202403,5,1,2024-03-01,2024-03-31,0"),
                                  QStringLiteral("202403,5,3,2024-02-21,2024-03-20,0")}));
  // Contract services add the item without payment type, once.
  VisitOf(103, -1, QDate(2024, 3, 5), 0, -1, 900);
  // Now three items exist: the two payment types and the contract item, which the second run does
  // not add again.
  for (int run = 0; run < 2; ++run) ASSERT_TRUE(Module->PrepareOssidHdItms(cLpu, cHd, result));
  EXPECT_EQ(result, QStringLiteral("Для расчетного периода: 2024.03 сформировано видов расчета: 3"));
  EXPECT_EQ(Items().last(), QStringLiteral("202403,5,NULL,2024-03-01,2024-03-31,0"));
  EXPECT_TRUE(msgs.Boxes().empty());
}

// Run while the caller's write transaction is active and failing, the item
// routines leave it and the caller's earlier writes alone.
TEST_F(OssidHdItm, FailuresLeaveTheCallersTransaction) {
  Fix().TypePay(1, 1, -1);
  // Without a visit in April the preparation would have nothing to do and would not have to fail.
  VisitOf(100, 1, QDate(2024, 4, 10));
  GlbVarGet(DtMdObj())->GlbvDayBeg = 31;  // 31.04 does not exist
  GlbVarGet(DtMdObj())->GlbvMonthIndicBeg = 0;
  MsgRecorder msgs;
  QString result;
  TOssidHdItmExcept orphan(nullptr, DtMdObj());
  orphan.IdPar = 77;  // no such item
  orphan.UslTpId = 3;
  // A calculation refused at its first write.
  ExecCommitted({"INSERT INTO REESTR (OSSIDHDITM_ID) VALUES (404)", "CREATE EXCEPTION E_TEST_CALC 'Расчет отклонен'",
                 "CREATE TRIGGER REESTR_TEST_BD FOR REESTR BEFORE DELETE AS BEGIN EXCEPTION E_TEST_CALC; END"});
  // Only the id matters. The REESTR row with 404 is there so that the row trigger has something to
  // fire on: a delete that finds no row would raise no exception.
  TOssidHdItmParam missing;
  missing.Id = 404;
  QStringList errors;
  int cents = 0, rows = 0;
  // Each entry wraps one routine so that all go through the same check. The results captured by
  // reference are not compared; only the returned bool counts.
  const struct {
    const char* Name;
    std::function<bool()> Run;
  } cases[] = {
      {"PrepareOssidHdItms", [&] { return Module->PrepareOssidHdItms(cLpu, 202404, result); }},
      {"CalcOssidHdItm", [&] { return Module->CalcOssidHdItm(missing, false, errors); }},
      {"CorrRoundingLst", [&] { return Module->CorrRoundingLst(QStringLiteral("404"), cents, rows); }},
      {"TOssidHdItmExcept::Insert", [&] { return orphan.Insert(cLpu); }},
  };
  for (const auto& c : cases) {
    // Starts as true, so a routine that was never run shows up as a failure below.
    bool ok = true;
    EXPECT_TRUE(callers::WorkSurvives(DtMdObj(), [&] { ok = c.Run(); })) << c.Name;
    EXPECT_FALSE(ok) << c.Name;
  }
}

TEST_F(OssidHdItm, PreparationWithoutDataSaysSo) {
  Fix().TypePay(1, 1, -1);
  VisitOf(100, 1, QDate(2024, 3, 10));
  QString result;
  // Institution 6 has no visits. Finding nothing is no error: the call returns true and only the
  // text differs.
  ASSERT_TRUE(Module->PrepareOssidHdItms(cLpu + 1, cHd, result));
  EXPECT_EQ(result,
            QStringLiteral("Для расчетного периода: 2024.03 нет исходных данных или нет открытых видов расчета."));
  EXPECT_TRUE(Items().isEmpty());
}

// A period that cannot be computed stops the preparation: the error is
// shown, the items inserted before it are rolled back.
TEST_F(OssidHdItm, PreparationErrorRollsBack) {
  Fix().TypePay(1, 1, -1);
  VisitOf(100, 1, QDate(2024, 4, 10));
  // The global day is 31 although payment type 1 has its own begin day 1, so the global settings
  // alone are enough to make the April run fail.
  GlbVarGet(DtMdObj())->GlbvDayBeg = 31;  // 31.04 does not exist
  GlbVarGet(DtMdObj())->GlbvMonthIndicBeg = 0;
  MsgRecorder msgs;
  QString result;
  EXPECT_FALSE(Module->PrepareOssidHdItms(cLpu, 202404, result));
  // ASSERT rather than EXPECT, since the next line indexes the list.
  ASSERT_EQ(msgs.Boxes().size(), 1u);
  EXPECT_EQ(msgs.Boxes()[0].Kind, TMsgKind::Error);
  EXPECT_TRUE(Items().isEmpty());
  // The routine started the write transaction itself here, so it also has to end it. When a
  // caller's transaction is active it must leave it alone.
  EXPECT_FALSE(DtMdObj()->IBTrWrite()->InTransaction());

  // Month 13 is refused with the period routine's text.
  QDate b, e;
  QString expected;
  // The same routine is asked directly, with the period as year.month, so the test follows its
  // wording instead of repeating it.
  MonthPeriodByDayBeg(1, -1, b, 2024.13, 2024.13, e, expected);
  // Drops the box of the April failure; otherwise the count below would be 2.
  msgs.Clear();
  EXPECT_FALSE(Module->PrepareOssidHdItms(cLpu, 202413, result));
  ASSERT_EQ(msgs.Boxes().size(), 1u);
  // An empty text would reduce the next comparison to the bare heading.
  EXPECT_FALSE(expected.isEmpty());
  EXPECT_EQ(msgs.Boxes()[0].Text, QStringLiteral("Не удалось сформировать виды расчета\n") + expected);
}

// The account-kind rule: outside the period only what this header holds
// with account kind 0 or 1 counts; account kind 1 in the period does not.
TEST_F(OssidHdItm, ExistsTppDataFollowsTheAccountKind) {
  const QDate beg(2024, 3, 1), end(2024, 3, 31);
  struct Case {
    const char* Name;
    QDate Date;
    int AccTp, Hd;
    // The first two cases are the borders: 31.03 is inside, 01.04 outside. The last three share a
    // date in January, so only account kind and header can make them count.
    bool Exists;
  } const cases[] = {
      {"in the period", QDate(2024, 3, 31), 0, -1, true},
      {"after the period", QDate(2024, 4, 1), 0, -1, false},
      {"account kind 1 in the period", QDate(2024, 3, 10), 1, -1, false},
      {"account kind 1 of this header outside", QDate(2024, 1, 10), 1, cHd, true},
      {"account kind 1 of another header", QDate(2024, 1, 10), 1, 202402, false},
      {"account kind 2 of this header outside", QDate(2024, 1, 10), 2, cHd, false},
  };
  int id = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case must stand on its own: a row left from a case that counts would make the next one
    // true. Services go before the visits they belong to.
    ExecCommitted({QStringLiteral("DELETE FROM VISITUSL"), QStringLiteral("DELETE FROM VISITMED")});
    VisitOf(++id, 1, c.Date, c.AccTp, c.Hd);
    EXPECT_EQ(Module->ExistsTppData(cLpu, 1, cHd, beg, end), c.Exists);
    // The data belongs to payment type 1 and has no contract annex, so neither type 2 nor the
    // contract check may find it.
    EXPECT_FALSE(Module->ExistsTppData(cLpu, 2, cHd, beg, end));
    EXPECT_FALSE(Module->ExistsCntrctData(cLpu, beg, end));
  }
}

// Courses count by the seller kind of their services: kind 2 when they end
// in the period, kinds 4 and 5 when they overlap it; a contract course only
// with kind 2 or 5.
TEST_F(OssidHdItm, ExistsDataOfCourses) {
  const QDate beg(2024, 3, 1), end(2024, 3, 31);
  // Each service code equals its seller kind, so the Usl column of the cases reads as the kind.
  Fix().Exec(QStringLiteral("INSERT INTO USL (USL_CD, SELR_CD) VALUES (2, 2)"))
      .Exec(QStringLiteral("INSERT INTO USL (USL_CD, SELR_CD) VALUES (4, 4)"))
      .Exec(QStringLiteral("INSERT INTO USL (USL_CD, SELR_CD) VALUES (3, 3)"));
  // Annex -1 makes a course of payment type 1 without contract; another value makes a contract
  // course without payment type. Hence no case expects both results.
  struct Case {
    const char* Name;
    int Usl;
    const char* Where;  // the service column
    QDate Beg, End;
    int Annex;
    // A course of kind 4 with no end date is still running and overlaps the period. One that ends
    // on 01.03, the period's first day, does not count: the end has to lie after the begin. Kind 2
    // looks at the end alone, so beginning in February does not matter.
    bool Tpp, Cntrct;
  } const cases[] = {
      {"kind 2 ending in the period", 2, "USL_ID", QDate(2024, 2, 1), QDate(2024, 3, 5), -1, true, false},
      {"kind 2 by the day service", 2, "USL_ID_DAY", QDate(2024, 2, 1), QDate(2024, 3, 5), 9, false, true},
      {"kind 2 ending after", 2, "USL_ID", QDate(2024, 3, 1), QDate(2024, 4, 5), -1, false, false},
      {"kind 4 overlapping, open", 4, "USL_ID", QDate(2024, 2, 1), QDate(), -1, true, false},
      {"kind 4 of a contract", 4, "USL_ID", QDate(2024, 2, 1), QDate(), 9, false, false},
      {"kind 4 ending on the begin", 4, "USL_ID", QDate(2024, 2, 1), QDate(2024, 3, 1), -1, false, false},
      {"kind 3", 3, "USL_ID", QDate(2024, 3, 1), QDate(2024, 3, 5), -1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The single course with code 1 is replaced for each case; the column that receives the
    // service is part of the statement text.
    ExecCommitted({QStringLiteral("DELETE FROM PERSCURS"),
                   QStringLiteral("INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, LPU_ID, TPP_CD, OSSIDACCTP_ID, %1, "
                                  "PRSCS_DT_BEG, PRSCS_DT_END, CNTRCTANNX_ID) VALUES (1, 7, %2, %3, 0, %4, %5, %6, %7)")
                       .arg(QLatin1String(c.Where))
                       .arg(cLpu)
                       .arg(c.Annex == -1 ? QStringLiteral("1") : QStringLiteral("NULL"))
                       .arg(c.Usl)
                       .arg(SqlDate(c.Beg), SqlDate(c.End), c.Annex == -1 ? QStringLiteral("NULL") : QString::number(c.Annex))});
    EXPECT_EQ(Module->ExistsTppData(cLpu, 1, cHd, beg, end), c.Tpp);
    EXPECT_EQ(Module->ExistsCntrctData(cLpu, beg, end), c.Cntrct);
  }
  // An operation's service counts too.
  ExecCommitted({QStringLiteral("UPDATE PERSCURS SET USL_ID = NULL, PRSCS_DT_END = '05.03.2024'"),
                 QStringLiteral("INSERT INTO PERSCURSOPER (PRSCSOP_ID, PRSCS_ID, USL_ID) VALUES (1, 1, 2)")});
  // The course left by the last case had a service of kind 3, which does not count. With that
  // cleared, only the operation's service of kind 2 can make the result true.
  EXPECT_TRUE(Module->ExistsTppData(cLpu, 1, cHd, beg, end));
}

TEST_F(OssidHdItm, LoadParamWithItsExceptionsById) {
  // Items 11 and 12 have 10 as parent and are its exceptions. 12 is inserted before 11, so the
  // order checked below comes from sorting by id, not from the insertion.
  Fix().TypePay(1, 1, -1)
      .HdItm(10, cHd, cLpu, 1, QDate(2024, 3, 1), QDate(2024, 3, 31))
      .HdItm(12, cHd, cLpu, 1, QDate(2024, 2, 20), QDate(2024, 3, 31), 10)
      .HdItm(11, cHd, cLpu, 1, QDate(2024, 3, 1), QDate(2024, 4, 10), 10)
      .HdItm(20, cHd, cLpu, -1, QDate(2024, 3, 1), QDate(2024, 3, 31))
      .Exec(QStringLiteral("UPDATE OSSIDHDITM SET OSSIDHDITM_EDIT_CLOSED = 1, USLTP_ID = 3 WHERE OSSIDHDITM_ID IN (10, 11)"));
  TOssidHdItmParam p;
  ASSERT_TRUE(Module->LoadOssidHdItmParam(10, p)) << Module->LastError().toStdString();
  EXPECT_EQ(p.Id, 10);
  EXPECT_EQ(p.OssidHdId, cHd);
  EXPECT_EQ(p.LpuId, cLpu);
  EXPECT_EQ(p.TppCd.toInt(), 1);
  EXPECT_TRUE(p.EditClosed);
  EXPECT_EQ(p.Descr, QStringLiteral("1, Вид оплаты 1 (01.03.2024 - 31.03.2024)"));
  // Must stop here on a wrong size, as the elements are accessed next.
  ASSERT_EQ(p.Excepts.size(), 2u);
  EXPECT_EQ(p.Excepts[0]->Id, 11);
  EXPECT_EQ(p.Excepts[0]->UslTpId.toInt(), 3);
  // A type that is not set is loaded as null, not as 0 or -1.
  EXPECT_TRUE(VarIsNull(p.Excepts[0]->RgnTpId));
  EXPECT_EQ(p.Excepts[1]->Id, 12);
  // The window spans the item and its exceptions: the earliest begin is 20.02 from exception 12,
  // the latest end 10.04 from exception 11, while the item itself covers only March.
  EXPECT_EQ(GetOssidHdItmBeg(p), QDate(2024, 2, 20));
  EXPECT_EQ(GetOssidHdItmEnd(p), QDate(2024, 4, 10));

  TOssidHdItmParam c;
  ASSERT_TRUE(Module->LoadOssidHdItmParam(20, c));
  // An item without payment type is the contract one; its description has a fixed text in place of
  // code and name.
  EXPECT_TRUE(VarIsNull(c.TppCd));
  EXPECT_FALSE(c.EditClosed);
  EXPECT_EQ(c.Descr, QStringLiteral("Услуги по договору (01.03.2024 - 31.03.2024)"));
  EXPECT_TRUE(c.Excepts.empty());
  // With no exceptions the window begins on the item's own date.
  EXPECT_EQ(GetOssidHdItmBeg(c), QDate(2024, 3, 1));

  // An unknown id returns false and leaves the reason in LastError.
  EXPECT_FALSE(Module->LoadOssidHdItmParam(99, c));
  EXPECT_EQ(Module->LastError(), QStringLiteral("Вид расчета с Id = 99 не найден"));
}

TEST_F(OssidHdItm, RowInItem) {
  // Builds an exception in memory, without data module or id, because the test of a row needs only
  // types and dates. A null type places no condition on the row.
  auto except = [](const QVariant& rgn, const QVariant& usl, const QVariant& prg, const QDate& b, const QDate& e) {
    auto x = std::make_unique<TOssidHdItmExcept>();
    x->RgnTpId = rgn;
    x->UslTpId = usl;
    x->PrgTpId = prg;
    x->DtBeg = b;
    x->DtEnd = e;
    return x;
  };
  const QVariant null = VarNull();
  // Has no exceptions, in which case the row's date is not tested at all: a visit of 2020 is
  // accepted.
  TOssidHdItmParam none;
  none.OssidHdId = cHd;
  none.DtBeg = QDate(2024, 3, 1);
  none.DtEnd = QDate(2024, 3, 31);
  TOssidHdItmParam withUsl;
  withUsl.OssidHdId = cHd;
  withUsl.DtBeg = none.DtBeg;
  withUsl.DtEnd = none.DtEnd;
  // Service type 3 of every region and programme: 20.02 to 10.03.
  withUsl.Excepts.push_back(except(null, 3, null, QDate(2024, 2, 20), QDate(2024, 3, 10)));
  // Region type 2 of programme 1 (tried second).
  withUsl.Excepts.push_back(except(2, null, 1, QDate(2024, 4, 1), QDate(2024, 4, 30)));
  struct Case {
    const char* Name;
    const TOssidHdItmParam* Item;
    int Selr;
    QDate VisDt, DtEnd;
    QVariant Rgn, Usl, Prg;
    int AccTp;
    // Exceptions are tried in order and the first whose types fit decides alone. In "first
    // applying decides" region 2, service 3 and programme 1 fit both; the date 05.04 lies in the
    // second window, but the first ended on 10.03, so the row is out. With service type 4 the
    // first no longer fits and the second lets the same date in. When none fits, the item's own
    // dates hold.
    bool In;
  } const cases[] = {
      {"no exceptions, any date", &none, 1, QDate(2020, 1, 1), QDate(), 1, 3, 1, 0, true},
      {"service type only, other region", &withUsl, 1, QDate(2024, 2, 25), QDate(), 2, 3, 7, 0, true},
      {"service type only, no region", &withUsl, 1, QDate(2024, 2, 25), QDate(), null, 3, null, 0, true},
      {"service type, after its window", &withUsl, 1, QDate(2024, 3, 20), QDate(), 1, 3, 1, 0, false},
      {"first applying decides", &withUsl, 1, QDate(2024, 4, 5), QDate(), 2, 3, 1, 0, false},
      {"second applies", &withUsl, 1, QDate(2024, 4, 5), QDate(), 2, 4, 1, 0, true},
      {"none applies, item dates", &withUsl, 1, QDate(2024, 3, 31), QDate(), 1, 4, 1, 0, true},
      {"none applies, outside", &withUsl, 1, QDate(2024, 4, 1), QDate(), 1, 4, 1, 0, false},
      {"account kind 1 of this header outside", &withUsl, 1, QDate(2024, 1, 5), QDate(), 1, 4, 1, 1, true},
      {"account kind 1 excluded by an exception", &withUsl, 1, QDate(2024, 1, 5), QDate(), 1, 3, 1, 1, false},
      {"course kind 2 by its end", &withUsl, 2, QDate(2024, 1, 5), QDate(2024, 3, 5), 1, 3, 1, 0, true},
      {"course kind 5 by its end, outside", &withUsl, 5, QDate(2024, 3, 5), QDate(2024, 3, 20), 1, 3, 1, 0, false},
      {"kind 6 by the visit date", &withUsl, 6, QDate(2024, 3, 5), QDate(2024, 3, 20), 1, 3, 1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TOssidRec r;
    // Comes before the assignments, giving the fields a case does not set a defined state.
    TDtMdOssidIB::InitOssidRec(r);
    r.OSSIDHD_ID = cHd;
    r.SELR_CD = qint16(c.Selr);
    // The time of day shows that only dates are compared: 31.03 at 10:30 is still inside an item
    // that ends on 31.03.
    r.VIS_DT = QDateTime(c.VisDt, QTime(10, 30));
    // DT_END keeps its initial state for cases without an end. Kinds 2 and 5 are judged by this
    // date; kind 6 has one too but goes by the visit date.
    if (c.DtEnd.isValid()) r.DT_END = c.DtEnd;
    r.RGNTP_CD = c.Rgn;
    r.USLTP_ID = c.Usl;
    r.PRGTP_ID = c.Prg;
    r.OSSIDACCTP_ID = qint16(c.AccTp);
    EXPECT_EQ(IsRowInOssidHdItm(r, *c.Item), c.In);
  }
}

TEST_F(OssidHdItm, ExceptionWrites) {
  // The parent must exist: Insert gives the new row the parent's header and payment type.
  Fix().HdItm(10, cHd, cLpu, 1, QDate(2024, 3, 1), QDate(2024, 3, 31));
  TOssidHdItmExcept x(nullptr, DtMdObj());
  x.IdPar = 10;
  x.UslTpId = 3;
  x.DtBeg = QDate(2024, 2, 20);
  x.DtEnd = QDate(2024, 3, 10);
  // Header 202403, payment type 1 and level 1 are not set on the object, yet they appear in the
  // row read below.
  ASSERT_TRUE(x.Insert(cLpu));
  EXPECT_EQ(x.Id, 1);  // the generator's first value
  const QString sel = QStringLiteral("SELECT OSSIDHD_ID, LPU_ID, TPP_CD, OSSIDHDITM_ID_PAR, RGNTP_ID, USLTP_ID, "
                                     "PRGTP_ID, CAST(OSSIDHDITM_DT_BEG AS VARCHAR(10)), OSSIDHDITM_LEV FROM OSSIDHDITM "
                                     "WHERE OSSIDHDITM_ID = %1")
                          .arg(x.Id);
  EXPECT_EQ(SqlRows(Db(), sel), QStringList{QStringLiteral("202403,5,1,10,NULL,3,NULL,2024-02-20,1")});
  // Replaces the service type by region and programme, so the update has to write a NULL as well
  // as new values.
  x.UslTpId = VarNull();
  x.RgnTpId = 2;
  x.PrgTpId = 1;
  x.DtBeg = QDate(2024, 2, 21);
  ASSERT_TRUE(x.Update());
  EXPECT_EQ(SqlRows(Db(), sel), QStringList{QStringLiteral("202403,5,1,10,2,NULL,1,2024-02-21,1")});
  // Removes only the exception; item 10 remains and is the one row counted at the end.
  ASSERT_TRUE(x.Delete());
  EXPECT_TRUE(SqlRows(Db(), sel).isEmpty());

  // A parent that is gone: the error is handled, nothing is left.
  MsgRecorder msgs;
  TOssidHdItmExcept orphan(nullptr, DtMdObj());
  orphan.IdPar = 77;
  orphan.UslTpId = 3;
  EXPECT_FALSE(orphan.Insert(cLpu));
  EXPECT_EQ(msgs.Last(), QStringLiteral("Вид расчета с Id = 77 не найден"));
  // The failed insert may not leave its own write transaction open.
  EXPECT_FALSE(DtMdObj()->IBTrWrite()->InTransaction());
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM OSSIDHDITM")).toInt(), 1);
}

TEST_F(OssidHdItm, ItemListAndSum) {
  Fix().HdItm(10, 202403, cLpu, 1, QDate(2024, 3, 1), QDate(2024, 3, 31))
      .HdItm(11, 202402, cLpu + 1, 1, QDate(2024, 2, 1), QDate(2024, 2, 29))
      .HdItm(12, 202401, cLpu, 1, QDate(2024, 1, 1), QDate(2024, 1, 31))
      .HdItm(13, 202403, cLpu, 2, QDate(2024, 3, 1), QDate(2024, 3, 31))
      .HdItm(14, 202403, cLpu, -1, QDate(2024, 3, 1), QDate(2024, 3, 31));
  // Starts with a stale entry, which loading has to replace rather than append to.
  std::vector<TOssidHdItmRec> list{{1, {}, {}}};
  // Expected are items 11 and 10, in the order of their headers and not of their ids. Item 12
  // ended on 31.01, before the given date, and item 13 has another payment type. Item 11 belongs
  // to another institution, so the list is not limited to one.
  Module->LoadOssidHdItmRecLst(1, list, QDate(2024, 2, 1));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].OssidHdId, 202402);
  EXPECT_EQ(list[0].DtEnd, QDate(2024, 2, 29));
  EXPECT_EQ(list[1].OssidHdId, 202403);
  // A null payment type selects the item without one, number 14, and does not mean all types.
  Module->LoadOssidHdItmRecLst(VarNull(), list, QDate(2024, 2, 1));
  ASSERT_EQ(list.size(), 1u);

  ExecCommitted({QStringLiteral("INSERT INTO REESTR (OSSIDHDITM_ID, PRSSL_CLOSED, USL_SM) VALUES (10, 1, 100.25)"),
                 QStringLiteral("INSERT INTO REESTR (OSSIDHDITM_ID, PRSSL_CLOSED, USL_SM) VALUES (10, 1, 0.5)"),
                 QStringLiteral("INSERT INTO REESTR (OSSIDHDITM_ID, PRSSL_CLOSED, USL_SM) VALUES (10, 0, 7)"),
                 QStringLiteral("INSERT INTO REESTR (OSSIDHDITM_ID, PRSSL_CLOSED, USL_SM) VALUES (13, 1, 9)")});
  // The test opens and commits the write transaction around both updates.
  DtMdObj()->IBTrWrite()->StartTransaction();
  // Only closed rows are added up: 100.25 + 0.5 = 100.75, while the 7 with PRSSL_CLOSED = 0 stays
  // out.
  EXPECT_TRUE(Module->UpdOssidHdItmSm(10));
  // Item 12 has no rows at all; its sum becomes 0 and not NULL, so the query below lists it. Item
  // 13 is missing there because its sum was never updated.
  EXPECT_TRUE(Module->UpdOssidHdItmSm(12));
  DtMdObj()->IBTrWrite()->Commit();
  EXPECT_EQ(SqlRows(Db(), QStringLiteral("SELECT OSSIDHDITM_ID, OSSIDHDITM_SM FROM OSSIDHDITM WHERE OSSIDHDITM_SM "
                                         "IS NOT NULL ORDER BY 1")),
            QStringList({QStringLiteral("10,100.75"), QStringLiteral("12,0")}));
}

// The procedure releases the visit services, cases and courses of the item
// and of no other.
TEST_F(OssidHdItm, SetNullReleasesTheItemsSourceRecords) {
  VisitOf(100, 1, QDate(2024, 3, 10));
  VisitOf(101, 1, QDate(2024, 3, 11));
  // Service 100 gets item 10 and service 101 item 11, so the release of item 10 has a neighbour it
  // must not touch.
  ExecCommitted({QStringLiteral("UPDATE VISITUSL SET OSSIDHDITM_ID = 10 + VISUSL_ID - 100"),
                 QStringLiteral("INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, OSSIDHDITM_ID) VALUES (1, 7, 10)"),
                 QStringLiteral("INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, OSSIDHDITM_ID) VALUES (1, 7, 10)"),
                 QStringLiteral("EXECUTE PROCEDURE SET_NULL_OSSIDHDITM_ID(10)")});
  EXPECT_EQ(SqlRows(Db(), QStringLiteral("SELECT VISUSL_ID, OSSIDHDITM_ID FROM VISITUSL ORDER BY 1")),
            QStringList({QStringLiteral("100,NULL"), QStringLiteral("101,11")}));
  EXPECT_TRUE(VarIsNull(ValueCommitted(QStringLiteral("SELECT OSSIDHDITM_ID FROM PERSSLUCH"))));
  EXPECT_TRUE(VarIsNull(ValueCommitted(QStringLiteral("SELECT OSSIDHDITM_ID FROM PERSCURS"))));
}

// The editor: OK without any type keeps it open with its message; a new
// exception is inserted for the current institution, a loaded one updated.
TEST_F(OssidHdItm, ExceptionEditor) {
  TDtMdLookup lookup(nullptr, DtMdObj());
  // The editor inserts for this institution; the 5 in the row read back comes from here.
  GlbVarGet(DtMdObj())->LpuId = cLpu;
  Fix().HdItm(10, cHd, cLpu, 1, QDate(2024, 3, 1), QDate(2024, 3, 31));
  MsgRecorder msgs;
  TOssidHdItmExcept x(nullptr, DtMdObj());
  x.IdPar = 10;
  x.DtBeg = QDate(2024, 2, 20);
  x.DtEnd = QDate(2024, 3, 10);
  {
    TfrmOssidHdItmExceptEdt dlg(nullptr, DtMdObj());
    dlg.SetExcept(&x);
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Исключение"));
    // More than one entry is needed, since index 0 is the empty choice that stands for no type.
    ASSERT_GT(dlg.cmbBxUslTp->count(), 1);
    EXPECT_EQ(dlg.cmbBxRgnTp->currentIndex(), 0);
    EXPECT_EQ(dlg.cmbBxRgnTp->itemText(0), QString());
    EXPECT_EQ(dlg.dtTmPckDtBeg->date(), QDate(2024, 2, 20));
    auto* ok = dlg.findChild<QPushButton*>(QStringLiteral("btnOk"));
    // No type is chosen yet: the editor must stay open, and the id -1 shows that nothing was
    // inserted.
    ok->click();
    EXPECT_EQ(msgs.Last(), QStringLiteral("Не выбрано ни одного параметра!"));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(x.Id, -1);
    dlg.cmbBxUslTp->setCurrentIndex(1);
    SaveScreenshot(dlg, QStringLiteral("frmOssidHdItmExceptEdt"));
    ok->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
  }
  // A new id is the sign that OK stored the row.
  ASSERT_NE(x.Id, -1);
  // The value behind the first real entry comes from the lookup data, so it is read from the
  // exception instead of being written into the expectation.
  const int uslTp = x.UslTpId.toInt();
  const QString sel =
      QStringLiteral("SELECT LPU_ID, RGNTP_ID, USLTP_ID, PRGTP_ID, CAST(OSSIDHDITM_DT_END AS VARCHAR(10)) FROM "
                     "OSSIDHDITM WHERE OSSIDHDITM_ID = %1")
          .arg(x.Id);
  EXPECT_EQ(SqlRows(Db(), sel), QStringList{QStringLiteral("5,NULL,%1,NULL,2024-03-10").arg(uslTp)});

  // The loaded exception shows its values; OK updates its row.
  TOssidHdItmParam p;
  ASSERT_TRUE(Module->LoadOssidHdItmParam(10, p));
  ASSERT_EQ(p.Excepts.size(), 1u);
  TOssidHdItmExcept& loaded = *p.Excepts[0];
  // The loaded exception is given the data module before the editor uses it to save.
  loaded.DtMdObj = DtMdObj();
  {
    TfrmOssidHdItmExceptEdt dlg(nullptr, DtMdObj());
    dlg.SetExcept(&loaded);
    dlg.show();
    EXPECT_EQ(dlg.cmbBxUslTp->currentIndex(), 1);
    // Back to the empty entry, which has to be stored as NULL, while the programme takes over as
    // the one type chosen.
    dlg.cmbBxUslTp->setCurrentIndex(0);
    dlg.cmbBxPrgTp->setCurrentIndex(1);
    dlg.dtTmPckDtEnd->setDate(QDate(2024, 3, 12));
    dlg.findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
  }
  EXPECT_EQ(SqlRows(Db(), sel), QStringList{QStringLiteral("5,NULL,NULL,%1,2024-03-12").arg(loaded.PrgTpId.toInt())});
  // The refused OK without a type remains the only message; both saves were silent.
  EXPECT_EQ(msgs.Boxes().size(), 1u);
}

// Adds nothing to the fixture. The name of its own puts the test with two connections into a
// separate suite that can be selected or left out by a filter.
class OssidHdItmServerTest : public OssidHdItm {};

// The exception editor saves only what A changed: B's end date, committed
// after A loaded the exception, stays. B's change of the begin A changes too,
// and B's delete, refuse A's save; the editor stays open with A's input.
TEST_F(OssidHdItmServerTest, AnExceptionSaveKeepsAnothersDate) {
  TDtMdLookup lookup(nullptr, DtMdObj());
  GlbVarGet(DtMdObj())->LpuId = cLpu;
  Fix().HdItm(10, cHd, cLpu, 1, QDate(2024, 3, 1), QDate(2024, 3, 31));
  TOssidHdItmExcept x(nullptr, DtMdObj());
  x.IdPar = 10;
  // A service type that really exists in the lookup table, so that the editor can show it and its
  // check for a chosen type passes.
  TClientDataSet* uslTps = lookup.Table(QStringLiteral("clDSUslTp"));
  ASSERT_TRUE(uslTps && !uslTps->IsEmpty());
  uslTps->First();
  x.UslTpId = uslTps->FieldValue("USLTP_ID");
  x.DtBeg = QDate(2024, 2, 20);
  x.DtEnd = QDate(2024, 3, 10);
  ASSERT_TRUE(x.Insert(cLpu));
  // Provides the second connection, B, on the same database; A is the connection of the fixture.
  TServerPair pair;
  ASSERT_TRUE(pair.Start(Db(), DbPath()));
  MsgRecorder msgs;
  const QString sel = QStringLiteral("SELECT CAST(OSSIDHDITM_DT_BEG AS VARCHAR(10)), CAST(OSSIDHDITM_DT_END AS VARCHAR(10)) "
                                     "FROM OSSIDHDITM WHERE OSSIDHDITM_ID = %1")
                          .arg(x.Id);
  // Loads the exception, lets B run his statement, sets A's begin in the
  // editor and presses OK: whether the editor accepted, and the begin it shows.
  const auto save = [&](const QString& another, const QDate& beg) {
    // Loaded anew on each call, so A starts from the state the previous call left.
    TOssidHdItmParam p;
    EXPECT_TRUE(Module->LoadOssidHdItmParam(10, p));
    EXPECT_EQ(p.Excepts.size(), 1u);
    // ASSERT cannot be used in a lambda that returns a value, and EXPECT goes on after a failure;
    // without this return the next line would access an empty list.
    if (p.Excepts.empty()) return std::pair{false, QDate()};
    TOssidHdItmExcept& loaded = *p.Excepts[0];
    loaded.DtMdObj = DtMdObj();
    // The order is the point: B commits after A has loaded, so A's object holds outdated values
    // when OK is pressed.
    ExecCommittedOn(pair.B(), {another});
    TfrmOssidHdItmExceptEdt dlg(nullptr, DtMdObj());
    dlg.SetExcept(&loaded);
    dlg.show();
    dlg.dtTmPckDtBeg->setDate(beg);
    dlg.findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
    // The date is read while the dialog still exists, to show whether A's input was kept.
    return std::pair{dlg.result() == QDialog::Accepted, dlg.dtTmPckDtBeg->date()};
  };
  EXPECT_TRUE(save(QStringLiteral("UPDATE OSSIDHDITM SET OSSIDHDITM_DT_END = '15.03.2024' WHERE OSSIDHDITM_ID = %1").arg(x.Id),
                   QDate(2024, 2, 21))
                  .first)
      << msgs.Texts().join('|').toStdString();
  // Both changes are there: A's begin 21.02 and B's end 15.03. Had A written all loaded fields,
  // the end would be back at 10.03.
  EXPECT_EQ(SqlRows(Db(), sel), QStringList{QStringLiteral("2024-02-21,2024-03-15")});

  // A loads 21.02, B sets 22.02 and A wants 23.02. Both changed the same field, so A's save is
  // refused and B's value stays in the row.
  const auto [accepted, shown] =
      save(QStringLiteral("UPDATE OSSIDHDITM SET OSSIDHDITM_DT_BEG = '22.02.2024' WHERE OSSIDHDITM_ID = %1").arg(x.Id),
           QDate(2024, 2, 23));
  EXPECT_FALSE(accepted);
  EXPECT_EQ(shown, QDate(2024, 2, 23));
  EXPECT_TRUE(msgs.Last().contains(cRowChangedByAnother)) << msgs.Texts().join('|').toStdString();
  EXPECT_EQ(SqlRows(Db(), sel), QStringList{QStringLiteral("2024-02-22,2024-03-15")});

  // The message of the previous refusal would otherwise satisfy the check on the last text.
  msgs.Clear();
  EXPECT_FALSE(save(QStringLiteral("DELETE FROM OSSIDHDITM WHERE OSSIDHDITM_ID = %1").arg(x.Id), QDate(2024, 2, 24)).first);
  EXPECT_TRUE(msgs.Last().contains(cRowChangedByAnother)) << msgs.Texts().join('|').toStdString();
  // The refused save must not bring the deleted row back.
  EXPECT_TRUE(SqlRows(Db(), sel).isEmpty());
  // The module is released while the server pair is still running; the pair is stopped after it.
  Module.reset();
  pair.Stop();
}
}  // namespace
