// Two workstations editing one request on a Firebird server: the second save
// may not overwrite what the first one wrote since it read the request.
#include "RequestFixture.h"

#include "DMObj.h"
#include "DMRequestEdt.h"
#include "IBQuery.h"
#include "ServerPair.h"

#include <gtest/gtest.h>
#include <memory>

using rqsttest::RequestTest;

namespace {

class DMRequestServerTest : public RequestTest {
protected:
  void SetUp() override {
    RequestTest::SetUp();
    ExecCommitted({"INSERT INTO REQUEST (RQST_ID, LPU_ID, RQST_NMB, RQST_DT, RQST_DESCR) VALUES (1, 2, 1, '01.02.2024', "
                   "'Осмотр')"});
    ASSERT_TRUE(Pair.Start(Db(), DbPath()));
    A = std::make_unique<TDtMdRequestEdt>(nullptr, DtMdObj());
    B = std::make_unique<TDtMdRequestEdt>(nullptr, Pair.ObjB());
  }
  void TearDown() override {
    A.reset();
    B.reset();
    Pair.Stop();
    RequestTest::TearDown();
  }
  // The request opened in the workstation's editor, one header value changed and posted, then saved.
  static TIBQuery* Edit(TDtMdRequestEdt* dm, bool open, const char* field, const QVariant& v) {
    if (open && !dm->OpenRqst(1)) return nullptr;
    TIBQuery* q = dm->IBqryRqstEdt;
    q->Edit();
    q->FieldByName(QLatin1String(field))->SetValue(v);
    q->Post();
    return q;
  }
  static bool Save(TDtMdRequestEdt* dm) {
    int id = 0;
    return dm->SaveRqst(id);
  }
  QString Row() { return Value("SELECT RQST_DESCR || '|' || RQST_DT FROM REQUEST WHERE RQST_ID = 1").toString(); }

  TServerPair Pair;
  std::unique_ptr<TDtMdRequestEdt> A, B;
};

// Edits of different columns both stand; when both change the date the later save is refused,
// keeps its edit, and goes through once refreshed; a workstation's own saves one after another
// are no conflict.
TEST_F(DMRequestServerTest, SecondSaveOfARequestChangedMeanwhileIsRefusedAndKeepsItsEdits) {
  ASSERT_TRUE(A->OpenRqst(1));
  ASSERT_TRUE(B->OpenRqst(1));
  Edit(A.get(), false, "RQST_DESCR", QStringLiteral("Периодический осмотр"));
  Edit(B.get(), false, "RQST_DT", QDate(2024, 2, 5));
  ASSERT_TRUE(Save(A.get())) << Boxes->Last().toStdString();
  ASSERT_TRUE(Save(B.get())) << Boxes->Last().toStdString();
  EXPECT_EQ(Row(), QStringLiteral("Периодический осмотр|2024-02-05"));

  ASSERT_NE(Edit(A.get(), true, "RQST_DT", QDate(2024, 2, 6)), nullptr);
  TIBQuery* b = Edit(B.get(), true, "RQST_DT", QDate(2024, 2, 7));
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(Save(A.get())) << Boxes->Last().toStdString();
  EXPECT_FALSE(Save(B.get()));
  EXPECT_EQ(Row(), QStringLiteral("Периодический осмотр|2024-02-06"));
  EXPECT_TRUE(Boxes->Last().contains(QStringLiteral("Запись изменена или удалена другим пользователем\n"
                                                    "(Обновите данные и повторите изменение)")))
      << Boxes->Last().toStdString();
  EXPECT_TRUE(b->UpdatesPending());
  EXPECT_EQ(b->FieldByName("RQST_DT")->AsDate(), QDate(2024, 2, 7));
  ASSERT_NE(Edit(B.get(), true, "RQST_DT", QDate(2024, 2, 7)), nullptr);
  EXPECT_TRUE(Save(B.get())) << Boxes->Last().toStdString();
  EXPECT_EQ(Row(), QStringLiteral("Периодический осмотр|2024-02-07"));
  ASSERT_NE(Edit(A.get(), true, "RQST_DESCR", QStringLiteral("второй")), nullptr);
  EXPECT_TRUE(Save(A.get())) << Boxes->Last().toStdString();
  Edit(A.get(), false, "RQST_DESCR", QStringLiteral("третий"));
  EXPECT_TRUE(Save(A.get())) << Boxes->Last().toStdString();
  EXPECT_EQ(Row(), QStringLiteral("третий|2024-02-07"));
}

}  // namespace
