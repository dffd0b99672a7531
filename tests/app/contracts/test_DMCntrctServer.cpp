// Two workstations editing one contract on a Firebird server: the second
// save may not overwrite what the first one wrote since it read the record.
#include "CntrctFixture.h"

#include "DMObj.h"
#include "FieldAccess.h"
#include "IBQuery.h"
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
  EXPECT_FALSE(DmB->ApplyCntrct());
  EXPECT_EQ(Row("CNTRCT_NOTE || '|' || CNTRCT_DT_END"),
            QStringLiteral("первый|2024-03-15"));
  EXPECT_TRUE(Boxes->Last().contains(QStringLiteral("Запись изменена или удалена другим пользователем\n"
                                                    "(Обновите данные и повторите изменение)")))
      << Boxes->Last().toStdString();
  EXPECT_TRUE(b->UpdatesPending());
  EXPECT_EQ(Fld(b, "CNTRCT_DT_END")->AsDate(), QDate(2024, 4, 30));
  // Refreshed, the second workstation's save goes through beside the first one's note.
  b = OpenB();
  ASSERT_NE(b, nullptr);
  Edit(DmB.get(), "CNTRCT_DT_END", QDate(2024, 4, 30));
  EXPECT_TRUE(DmB->ApplyCntrct()) << Boxes->Last().toStdString();
  EXPECT_EQ(Row("CNTRCT_NOTE || '|' || CNTRCT_DT_END"),
            QStringLiteral("первый|2024-04-30"));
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
}  // namespace
