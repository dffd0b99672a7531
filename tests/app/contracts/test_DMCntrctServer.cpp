// Two workstations editing one contract or one payment on a Firebird server:
// the second save may not overwrite what the first one wrote since it read
// the record.
#include "CntrctFixture.h"

#include "DMObj.h"
#include "FieldAccess.h"
#include "AppProc.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnGlbVar.h"
#include "PrintQString.h"
#include "ServerPair.h"

#include <gtest/gtest.h>

namespace {
using cntrcttest::CntrctTest;
using cntrcttest::cWorkDate;

class CntrctServerTest : public CntrctTest {
protected:
  void SetUp() override {
    CntrctTest::SetUp();
    ASSERT_TRUE(Pair.Start(Db(), DbPath()));
    DmB = std::make_unique<TDtMdCntrct>(nullptr, Pair.ObjB());
  }
  void TearDown() override {
    DmB.reset();
    Dm.reset();
    Pair.Stop();
    CntrctTest::TearDown();
  }
  TIBQuery* OpenB() {
    DmB->SetCntrctId(Id);
    DmB->SetCntrctTp(3);
    return DmB->OpenCntrctEdt(Id, cWorkDate) ? DmB->IBqryCntrctEdt : nullptr;
  }
  // One value edited and posted, with the editor's three choices the record takes at its post.
  static void Edit(TDtMdCntrct* dm, const char* field, const QVariant& v) {
    TIBQuery* q = dm->IBqryCntrctEdt;
    q->Edit();
    dm->SetUslPriceTpId(2);
    dm->SetPKndId(1);
    dm->SetPayTppId(3);
    Fld(q, field)->SetValue(v);
    q->Post();
  }

  // One value of a row edited and posted.
  static void Set(TIBQuery* q, const char* field, const QVariant& v) {
    q->Edit();
    Fld(q, field)->SetValue(v);
    q->Post();
  }

  // The second save was refused with the translator's text of a row changed meanwhile, its edits pending.
  void ExpectRefused(TIBQuery* second) const {
    EXPECT_TRUE(Boxes->Last().contains(QStringLiteral("Запись изменена или удалена другим пользователем\n"
                                                      "(Обновите данные и повторите изменение)")))
        << Boxes->Last().toStdString();
    EXPECT_TRUE(second->UpdatesPending());
  }

  // The record as two workstations see it: "SELECT <columns> FROM CONTRACT" of the contract in hand.
  QString Row(const char* columns) const {
    return Value(QStringLiteral("SELECT %1 FROM CONTRACT WHERE CNTRCT_ID = %2").arg(QLatin1String(columns)).arg(Id)).toString();
  }

  TServerPair Pair;
  std::unique_ptr<TDtMdCntrct> DmB;
  int Id = -1;
};

TEST_F(CntrctServerTest, SecondSaveOfAContractChangedMeanwhileIsRefusedAndKeepsItsEdits) {
  NewCntrct(cWorkDate);
  AddItm("1.1", 1);
  ASSERT_TRUE(Dm->ApplyCntrct()) << Boxes->Last().toStdString();
  Id = Dm->CntrctId();
  ASSERT_TRUE(Dm->OpenCntrctEdt(Id, cWorkDate));
  TIBQuery* b = OpenB();
  ASSERT_NE(b, nullptr);
  Edit(Dm.get(), "CNTRCT_NOTE", "первый");
  Edit(DmB.get(), "CNTRCT_DT_END", QDate(2024, 4, 30));
  ASSERT_TRUE(Dm->ApplyCntrct()) << Boxes->Last().toStdString();
  ASSERT_TRUE(DmB->ApplyCntrct()) << Boxes->Last().toStdString();
  EXPECT_EQ(Row("CNTRCT_NOTE || '|' || CNTRCT_DT_END"), QStringLiteral("первый|2024-04-30"));
  // Both change the end: the later save is refused and keeps its edit; refreshed, it goes through.
  Dm->SetCntrctId(Id);
  ASSERT_TRUE(Dm->OpenCntrctEdt(Id, cWorkDate));
  b = OpenB();
  ASSERT_NE(b, nullptr);
  Edit(Dm.get(), "CNTRCT_DT_END", QDate(2024, 4, 20));
  Edit(DmB.get(), "CNTRCT_DT_END", QDate(2024, 4, 25));
  ASSERT_TRUE(Dm->ApplyCntrct()) << Boxes->Last().toStdString();
  EXPECT_FALSE(DmB->ApplyCntrct());
  EXPECT_EQ(Row("CNTRCT_NOTE || '|' || CNTRCT_DT_END"), QStringLiteral("первый|2024-04-20"));
  ExpectRefused(b);
  EXPECT_EQ(Fld(b, "CNTRCT_DT_END")->AsDate(), QDate(2024, 4, 25));
  b = OpenB();
  ASSERT_NE(b, nullptr);
  Edit(DmB.get(), "CNTRCT_DT_END", QDate(2024, 4, 25));
  EXPECT_TRUE(DmB->ApplyCntrct()) << Boxes->Last().toStdString();
  EXPECT_EQ(Row("CNTRCT_NOTE || '|' || CNTRCT_DT_END"), QStringLiteral("первый|2024-04-25"));
  // The sum, recalculated by every save from the items, is no conflict: the first workstation,
  // refreshed, saves its record twice, its items, and after another's item changed the sum.
  Dm->SetCntrctId(Id);
  ASSERT_TRUE(Dm->OpenCntrctEdt(Id, cWorkDate));
  for (const char* note : {"второй", "третий"}) {
    Edit(Dm.get(), "CNTRCT_NOTE", note);
    EXPECT_TRUE(Dm->ApplyCntrct()) << Boxes->Last().toStdString();
  }
  AddItm("1.2", 3, 2, QDate(2024, 3, 5));
  ASSERT_TRUE(Dm->ApplyCntrct()) << Boxes->Last().toStdString();
  ExecCommittedOn(Pair.B(), {QStringLiteral("UPDATE CONTRACT SET CNTRCT_SM = 1 WHERE CNTRCT_ID = %1").arg(Id)});
  Edit(Dm.get(), "CNTRCT_NOTE", "четвертый");
  EXPECT_TRUE(Dm->ApplyCntrct()) << Boxes->Last().toStdString();
  EXPECT_EQ(Row("CNTRCT_NOTE || '|' || CNTRCT_SM"),
            QStringLiteral("четвертый|1100.0000"));
}

// Contract 50's item of service 100 in annex 60 open at two workstations: the second, having read
// the quantity before the first one changed it, may not write its own over it.
TEST_F(CntrctServerTest, SecondSaveOfAnItemChangedMeanwhileIsRefusedAndKeepsItsEdits) {
  MakeSavedCntrct();
  Id = 50;
  const auto open = [this](TDtMdCntrct* dm) {
    dm->SetCntrctId(Id);
    dm->SetCntrctTp(3);
    TIBQuery* i = dm->OpenCntrctEdt(Id, cWorkDate) ? dm->IBqryCntrctItmEdt : nullptr;
    return i && i->Locate(QStringLiteral("CNTRCTANNX_ID;USL_ID"), QVariantList{60, 100}) ? i : nullptr;
  };
  const auto editQtty = [](TIBQuery* i, int qtty) { Set(i, "CNTRCTITM_QTTY", qtty); };
  const auto row = [this] {
    return Value("SELECT LIST(CNTRCTANNX_ID || ':' || CNTRCTITM_QTTY, ' ') FROM (SELECT * FROM CONTRACTITM "
                 "WHERE CNTRCTANNX_ID IN (60, 61) ORDER BY CNTRCTANNX_ID, USL_ID)").toString();
  };
  TIBQuery* a = open(Dm.get());
  ASSERT_NE(a, nullptr);
  TIBQuery* b = open(DmB.get());
  ASSERT_NE(b, nullptr);
  editQtty(a, 4);
  editQtty(b, 7);
  ASSERT_TRUE(Dm->ApplyCntrct()) << Boxes->Last().toStdString();
  const QString first = row();
  EXPECT_TRUE(first.contains(QStringLiteral("60:4"))) << first.toStdString();
  EXPECT_FALSE(DmB->ApplyCntrct());
  EXPECT_EQ(row(), first);
  ExpectRefused(b);
  EXPECT_EQ(Fld(b, "CNTRCTITM_QTTY")->AsInteger(), 7);
  // Refreshed, the second workstation's change goes through; the first one's own second save is no conflict.
  b = open(DmB.get());
  ASSERT_NE(b, nullptr);
  editQtty(b, 7);
  EXPECT_TRUE(DmB->ApplyCntrct()) << Boxes->Last().toStdString();
  EXPECT_TRUE(row().contains(QStringLiteral("60:7"))) << row().toStdString();
  a = open(Dm.get());
  ASSERT_NE(a, nullptr);
  for (int qtty : {2, 3}) {
    editQtty(a, qtty);
    EXPECT_TRUE(Dm->ApplyCntrct()) << Boxes->Last().toStdString();
  }
  EXPECT_TRUE(row().contains(QStringLiteral("60:3"))) << row().toStdString();
}

// Another workstation renumbers and re-dates annex 60 after the first one read its item of
// service 100: the first one's change of the item's quantity keeps the item in annex 60 and the
// annex as the other one wrote it (not an annex of the number read, made anew, 60 removed).
TEST_F(CntrctServerTest, AnItemSaveKeepsItsAnnexAsAnotherWroteIt) {
  MakeSavedCntrct();
  Id = 50;
  ASSERT_TRUE(Dm->IBqryCntrctItmEdt->Locate(QStringLiteral("CNTRCTANNX_ID;USL_ID"), QVariantList{60, 100}));
  ExecCommittedOn(Pair.B(), {"UPDATE CONTRACTANNX SET CNTRCTANNX_NMB = 3, CNTRCTANNX_DT = '04.03.2024' WHERE CNTRCTANNX_ID = 60"});
  Set(Dm->IBqryCntrctItmEdt, "CNTRCTITM_QTTY", 4);
  ASSERT_TRUE(Dm->ApplyCntrct()) << Boxes->Last().toStdString();
  EXPECT_EQ(Value("SELECT LIST(R, ' ') FROM (SELECT A.CNTRCTANNX_ID || ':' || A.CNTRCTANNX_NMB || ':' || "
                  "A.CNTRCTANNX_DT || ':' || I.CNTRCTITM_QTTY AS R FROM CONTRACTANNX A JOIN CONTRACTITM I ON "
                  "I.CNTRCTANNX_ID = A.CNTRCTANNX_ID WHERE A.CNTRCT_ID = 50 ORDER BY A.CNTRCTANNX_ID)").toString(),
            QStringLiteral("60:3:2024-03-04:4.00 61:2:2024-03-05:2.00"));
}

// A new contract's number is drawn at the end of its save: while the save writes its items another
// workstation draws the next number of the same counter at once, and the contract takes the one after.
TEST_F(CntrctServerTest, ANewContractLocksItsCounterOnlyAtTheEndOfItsSave) {
  NewCntrct(cWorkDate);
  AddItm("1.1", 1);
  int meanwhile = 0;
  QString err;
  bool inside = false;
  TIBSQL::SetExecObserver([&](const TIBSQL& s) {
    if (inside || meanwhile != 0 || !s.SQL().startsWith(QStringLiteral("INSERT INTO CONTRACTITM"))) return;
    inside = true;
    TIBTransaction* tr = Pair.ObjB()->IBTrWrite();
    tr->StartTransaction();
    meanwhile = GetNextDocNmb(gGlbVar->LpuId, 1, tr, err, cWorkDate);
    tr->Commit();
    inside = false;
  });
  const bool saved = Dm->ApplyCntrct();
  TIBSQL::SetExecObserver({});
  ASSERT_TRUE(saved) << Boxes->Last().toStdString();
  ASSERT_GT(meanwhile, 0) << err.toStdString();
  EXPECT_EQ(Fld(Dm->IBqryCntrctEdt, "CNTRCT_NMB")->AsInteger(), meanwhile + 1);
  EXPECT_EQ(Fld(Dm->IBqryCntrctEdt, "CNTRCT_NMB_REG")->AsString(), QString::number(meanwhile + 1));
  EXPECT_EQ(Value(QStringLiteral("SELECT CNTRCT_NMB || '|' || CNTRCT_NMB_REG FROM CONTRACT WHERE CNTRCT_ID = %1")
                      .arg(Dm->CntrctId())).toString(),
            QStringLiteral("%1|%1").arg(meanwhile + 1));
  EXPECT_FALSE(Dm->IBqryCntrctEdt->UpdatesPending());
}

// Payment 1 of annex 60 (an income check of 3 of service 101, not printed
// yet) open at two cash desks: the first prints it, the second edits the cash
// received of what it read: both stand, the printed check is not turned back.
TEST_F(CntrctServerTest, SecondSaveOfAPaymentChangedMeanwhileIsRefusedAndKeepsItsEdits) {
  MakePayment(-1000, 600);
  const auto open = [](TDtMdCntrct* dm) {
    dm->SetPayAnnxId(60);
    return dm->OpenCntrctPayEdt(1) ? dm->IBqryCntrctPayEdt : nullptr;
  };
  const auto editCash = [](TIBQuery* p, double cash) { Set(p, "CNTRCTPY_SM_CASH", cash); };
  const auto row = [this] {
    return Value("SELECT CNTRCTPY_RSLT_CD || '|' || CNTRCTPY_CHECK_NMB || '|' || CNTRCTPY_SM_CASH FROM CONTRACTPAY "
                 "WHERE CNTRCTPY_ID = 1").toString();
  };
  ASSERT_NE(open(Dm.get()), nullptr);
  TIBQuery* b = open(DmB.get());
  ASSERT_NE(b, nullptr);
  editCash(b, 1000);
  ASSERT_TRUE(Dm->SaveCntrctPayCheckResult(0, 0, 4, 17)) << Boxes->Last().toStdString();
  ASSERT_TRUE(DmB->ApplyCntrctPay()) << Boxes->Last().toStdString();
  EXPECT_EQ(row(), QStringLiteral("0|17|1000.00"));
  // Both desks change the cash received: the later save is refused and keeps its edit;
  // refreshed, it goes through and keeps the printed check.
  ASSERT_NE(open(Dm.get()), nullptr);
  b = open(DmB.get());
  ASSERT_NE(b, nullptr);
  editCash(Dm->IBqryCntrctPayEdt, 700);
  editCash(b, 900);
  ASSERT_TRUE(Dm->ApplyCntrctPay()) << Boxes->Last().toStdString();
  EXPECT_FALSE(DmB->ApplyCntrctPay());
  EXPECT_EQ(row(), QStringLiteral("0|17|700.00"));
  ExpectRefused(b);
  EXPECT_EQ(Fld(b, "CNTRCTPY_SM_CASH")->AsFloat(), 900.0);
  b = open(DmB.get());
  ASSERT_NE(b, nullptr);
  editCash(b, 900);
  EXPECT_TRUE(DmB->ApplyCntrctPay()) << Boxes->Last().toStdString();
  EXPECT_EQ(row(), QStringLiteral("0|17|900.00"));
  ASSERT_NE(open(Dm.get()), nullptr);
  for (double cash : {700.0, 800.0}) {
    editCash(Dm->IBqryCntrctPayEdt, cash);
    EXPECT_TRUE(Dm->ApplyCntrctPay()) << Boxes->Last().toStdString();
  }
  EXPECT_EQ(row(), QStringLiteral("0|17|800.00"));
}

// The same payment's composition and part at two cash desks: a quantity or a part's sum the second
// desk read before the first one changed it is not written back over the change.
TEST_F(CntrctServerTest, SecondSaveOfAPaymentLineChangedMeanwhileIsRefused) {
  MakePayment(-1, 600);
  const auto open = [](TDtMdCntrct* dm) {
    dm->SetPayAnnxId(60);
    return dm->OpenCntrctPayEdt(1);
  };
  const auto row = [this] {
    return Value("SELECT I.CNTRCTPYI_QTTY || '|' || S.CNTRCTPYSI_SM FROM CONTRACTPAYITM I, CONTRACTPAYSMITM S WHERE "
                 "I.CNTRCTPY_ID = 1 AND S.CNTRCTPY_ID = 1").toString();
  };
  const struct {
    const char* Name;
    TIBQuery* TDtMdCntrct::*Set;
    const char* Field;
    QVariant First, Second;
    const char* Stored;
  } cases[] = {
      {"composition", &TDtMdCntrct::IBqryCntrctPayItmEdt, "CNTRCTPYI_QTTY", 2, 1, "2.00|600.00"},
      {"part", &TDtMdCntrct::IBqryCntrctPaySmItmEdt, "CNTRCTPYSI_SM", 400, 500, "2.00|400.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_TRUE(open(Dm.get()));
    ASSERT_TRUE(open(DmB.get()));
    Set(Dm.get()->*c.Set, c.Field, c.First);
    Set(DmB.get()->*c.Set, c.Field, c.Second);
    ASSERT_TRUE(Dm->ApplyCntrctPay()) << Boxes->Last().toStdString();
    EXPECT_FALSE(DmB->ApplyCntrctPay());
    EXPECT_EQ(row(), QString::fromUtf8(c.Stored));
    ExpectRefused(DmB.get()->*c.Set);
  }
}
}  // namespace
