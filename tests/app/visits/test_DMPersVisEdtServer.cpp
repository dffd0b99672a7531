// Two workstations editing the stored visit on a Firebird server: the second
// save may not overwrite what the first one wrote since it read the visit.
#include "AppType.h"
#include "ClientDataSet.h"
#include "DMObj.h"
#include "DMPersVisEdt.h"
#include "IBQuery.h"
#include "MsgRecorder.h"
#include "ServerPair.h"
#include "VisitsFixture.h"

#include <functional>
#include <memory>

namespace {

class DMPersVisEdtServerTest : public VisitsTest {
protected:
  void SetUp() override {
    VisitsTest::SetUp();
    ASSERT_TRUE(Pair.Start(Db(), DbPath()));
  }
  void TearDown() override {
    A.reset();
    B.reset();
    Pair.Stop();
    VisitsTest::TearDown();
  }
  // The stored visit opened in an editor of the attachment's module.
  std::unique_ptr<TDtMdPersVisEdt> Open(TDtMdObj* obj, TPrmPrsVisEdt& prm) {
    auto dm = std::make_unique<TDtMdPersVisEdt>(nullptr, obj);
    prm = TPrmPrsVisEdt();
    prm.PrsId = cPrsId;
    prm.OnDate = cWorkDate;
    prm.VisMdId = cVisMdId;
    dm->SetPrm(&prm);
    EXPECT_TRUE(dm->OpenVisEdt(0, 0, 1, 1, 1, &prm)) << dm->LastError().toStdString();
    return dm;
  }
  static void Set(TClientDataSet* ds, const char* name, const QVariant& value) {
    ds->Edit();
    ds->FieldByName(name)->SetValue(value);
    ds->Post();
  }
  static void SetUsl(TDtMdPersVisEdt* dm, int visUslId, const char* name, const QVariant& value) {
    ASSERT_TRUE(dm->clDSVisUsl()->Locate("VISUSL_ID", visUslId));
    Set(dm->clDSVisUsl(), name, value);
  }
  QString Row(const QString& sql) const { return Value(sql).toString(); }

  TServerPair Pair;
  TPrmPrsVisEdt PrmA, PrmB;
  std::unique_ptr<TDtMdPersVisEdt> A, B;
};

// The visit row and a service row, each changed by A after B read them: B's save is refused
// whole with the Russian text and keeps its edits; refreshed, it goes through beside A's.
TEST_F(DMPersVisEdtServerTest, SecondSaveOfAVisitChangedMeanwhileIsRefusedAndKeepsItsEdits) {
  const QString visit = QStringLiteral("SELECT COALESCE(PRSCRD_NMB, '-') || '|' || PRFMD_ID FROM VISITMED WHERE VISMD_CD = 500");
  const QString service = QStringLiteral("SELECT VISUSL_QTY || '|' || VISUSL_UET_QTTY FROM VISITUSL WHERE VISUSL_ID = 600");
  struct TStep {
    const char* What;
    std::function<void(TDtMdPersVisEdt*)> EditA, EditB, EditAgain;
    QString Sql, AfterRefused, AfterRetry, AfterOwn;
  };
  const TStep steps[] = {
      {"the visit", [](TDtMdPersVisEdt* dm) { Set(dm->clDSVisMed(), "PRSCRD_NMB", QStringLiteral("К-17")); },
       [](TDtMdPersVisEdt* dm) { Set(dm->clDSVisMed(), "PRFMD_ID", 97); },
       [](TDtMdPersVisEdt* dm) { Set(dm->clDSVisMed(), "PRSCRD_NMB", QStringLiteral("К-18")); }, visit,
       QStringLiteral("К-17|98"), QStringLiteral("К-17|97"), QStringLiteral("К-18|97")},
      {"a service", [](TDtMdPersVisEdt* dm) { SetUsl(dm, 600, "VISUSL_QTY", 2); },
       [](TDtMdPersVisEdt* dm) { SetUsl(dm, 600, "VISUSL_UET_QTTY", 3); },
       [](TDtMdPersVisEdt* dm) { SetUsl(dm, 600, "VISUSL_QTY", 4); }, service, QStringLiteral("2.00|0.00"),
       QStringLiteral("2.00|3.00"), QStringLiteral("4.00|3.00")},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.What);
    MsgRecorder shown;
    A = Open(DtMdObj(), PrmA);
    B = Open(Pair.ObjB(), PrmB);
    step.EditA(A.get());
    step.EditB(B.get());
    ASSERT_TRUE(A->SaveVis()) << A->LastError().toStdString();
    EXPECT_FALSE(B->SaveVis());
    EXPECT_EQ(Row(step.Sql), step.AfterRefused);
    EXPECT_TRUE(shown.Last().contains(QStringLiteral("Запись изменена или удалена другим пользователем\n"
                                                     "(Обновите данные и повторите изменение)")))
        << shown.Texts().join('|').toStdString();
    EXPECT_EQ(B->clDSVisMed()->UpdateStatus() == usModified || B->clDSVisUsl()->UpdateStatus() == usModified, true);
    // Refreshed, B's edit goes through; A's own second save is no conflict.
    B = Open(Pair.ObjB(), PrmB);
    step.EditB(B.get());
    EXPECT_TRUE(B->SaveVis()) << B->LastError().toStdString();
    EXPECT_EQ(Row(step.Sql), step.AfterRetry);
    A = Open(DtMdObj(), PrmA);
    step.EditB(A.get());
    EXPECT_TRUE(A->SaveVis()) << A->LastError().toStdString();
    step.EditAgain(A.get());
    EXPECT_TRUE(A->SaveVis()) << A->LastError().toStdString();
    EXPECT_EQ(Row(step.Sql), step.AfterOwn);
  }
}

}  // namespace
