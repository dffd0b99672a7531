// Two workstations editing the stored visit on a Firebird server: the second
// save may not overwrite what the first one wrote since it read the visit.
#include "AppType.h"
#include "ClientDataSet.h"
#include "DMObj.h"
#include "DMPersVisEdt.h"
#include "DbFixture.h"
#include "IBQuery.h"
#include "MsgRecorder.h"
#include "ServerPair.h"
#include "VisitsFixture.h"

#include <functional>
#include <memory>

namespace {

// Opens one stored visit in two editors at once, A on the fixture's own module and B on the module
// of the server pair, and compares what their saves leave in the database. Each editor gets its
// own parameters and its own copy of the rows at opening, so the order of opening, editing and
// saving decides who conflicts with whom. In the second test B has no editor: its attachment
// writes by plain SQL while A's editor is open.
class DMPersVisEdtServerTest : public VisitsTest {
protected:
  void SetUp() override {
    // Pair.Start takes the database and path of the base fixture, so the base set-up comes first.
    VisitsTest::SetUp();
    ASSERT_TRUE(Pair.Start(Db(), DbPath()));
  }
  void TearDown() override {
    // B was built on a module taken from Pair, so both editors go before Pair is stopped.
    A.reset();
    B.reset();
    Pair.Stop();
    VisitsTest::TearDown();
  }
  // The stored visit opened in an editor of the attachment's module.
  std::unique_ptr<TDtMdPersVisEdt> Open(TDtMdObj* obj, TPrmPrsVisEdt& prm) {
    auto dm = std::make_unique<TDtMdPersVisEdt>(nullptr, obj);
    // Reset first, so that nothing from an earlier opening carries over. The editor is given the
    // address, which is why PrmA and PrmB are members that outlive it.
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
  // Locate also leaves the cursor on the service, so later checks of the current row look at it. A
  // failed ASSERT_TRUE leaves this helper but not the test that called it.
  static void SetUsl(TDtMdPersVisEdt* dm, int visUslId, const char* name, const QVariant& value) {
    ASSERT_TRUE(dm->clDSVisUsl()->Locate("VISUSL_ID", visUslId));
    Set(dm->clDSVisUsl(), name, value);
  }
  QString Row(const QString& sql) const { return Value(sql).toString(); }

  TServerPair Pair;
  TPrmPrsVisEdt PrmA, PrmB;
  std::unique_ptr<TDtMdPersVisEdt> A, B;
};

// The visit row and a service row: edits of different columns by A and B both stand; when
// both change one column, B's later save is refused whole with the Russian text and keeps its
// edits; refreshed, it goes through. A's own second save is no conflict.
TEST_F(DMPersVisEdtServerTest, SecondSaveOfAVisitChangedMeanwhileIsRefusedAndKeepsItsEdits) {
  // In SQL a NULL operand makes the whole concatenation NULL; COALESCE keeps PRFMD_ID visible when
  // the card number is empty.
  const QString visit = QStringLiteral("SELECT COALESCE(PRSCRD_NMB, '-') || '|' || PRFMD_ID FROM VISITMED WHERE VISMD_CD = 500");
  const QString service = QStringLiteral("SELECT VISUSL_QTY || '|' || VISUSL_UET_QTTY FROM VISITUSL WHERE VISUSL_ID = 600");
  using TEdit = std::function<void(TDtMdPersVisEdt*)>;
  // EditA and EditB touch different columns of one row, SameA and SameB the same column. The three
  // After strings are the stored row at each stage.
  struct TStep {
    const char* What;
    TEdit EditA, EditB, SameA, SameB;
    QString Sql, AfterBoth, AfterRefused, AfterRetry;
  };
  const auto card = [](const char* nmb) -> TEdit {
    return [nmb](TDtMdPersVisEdt* dm) { Set(dm->clDSVisMed(), "PRSCRD_NMB", QString::fromUtf8(nmb)); };
  };
  const auto qty = [](int n) -> TEdit { return [n](TDtMdPersVisEdt* dm) { SetUsl(dm, 600, "VISUSL_QTY", n); }; };
  // For the visit: A's К-17 and B's 97 merge to "К-17|97"; A then stores К-18 and B's К-19 is
  // refused, leaving "К-18|97"; B's retry gives "К-19|97".
  const TStep steps[] = {
      {"the visit", card("К-17"), [](TDtMdPersVisEdt* dm) { Set(dm->clDSVisMed(), "PRFMD_ID", 97); }, card("К-18"),
       card("К-19"), visit, QStringLiteral("К-17|97"), QStringLiteral("К-18|97"), QStringLiteral("К-19|97")},
      {"a service", qty(2), [](TDtMdPersVisEdt* dm) { SetUsl(dm, 600, "VISUSL_UET_QTTY", 3); }, qty(4), qty(5), service,
       QStringLiteral("2.00|3.00"), QStringLiteral("4.00|3.00"), QStringLiteral("5.00|3.00")},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.What);
    MsgRecorder shown;
    A = Open(DtMdObj(), PrmA);
    // B opens before A saves, so it still holds the old row when its own save runs.
    B = Open(Pair.ObjB(), PrmB);
    step.EditA(A.get());
    step.EditB(B.get());
    ASSERT_TRUE(A->SaveVis()) << A->LastError().toStdString();
    ASSERT_TRUE(B->SaveVis()) << B->LastError().toStdString();
    EXPECT_EQ(Row(step.Sql), step.AfterBoth);

    // Both are opened again to start from the merged row, which A's copy does not hold yet.
    A = Open(DtMdObj(), PrmA);
    B = Open(Pair.ObjB(), PrmB);
    step.SameA(A.get());
    step.SameB(B.get());
    ASSERT_TRUE(A->SaveVis()) << A->LastError().toStdString();
    EXPECT_FALSE(B->SaveVis());
    EXPECT_EQ(Row(step.Sql), step.AfterRefused);
    EXPECT_TRUE(shown.Last().contains(QStringLiteral("Запись изменена или удалена другим пользователем\n"
                                                     "(Обновите данные и повторите изменение)")))
        << shown.Texts().join('|').toStdString();
    // The visit step leaves its edit in clDSVisMed, the service step in clDSVisUsl; accepting
    // either lets one check serve both steps.
    EXPECT_EQ(B->clDSVisMed()->UpdateStatus() == usModified || B->clDSVisUsl()->UpdateStatus() == usModified, true);
    // A new editor replaces the refused one and its edits, so the change is made again on fresh
    // data.
    B = Open(Pair.ObjB(), PrmB);
    step.SameB(B.get());
    EXPECT_TRUE(B->SaveVis()) << B->LastError().toStdString();
    EXPECT_EQ(Row(step.Sql), step.AfterRetry);
    A = Open(DtMdObj(), PrmA);
    step.SameA(A.get());
    EXPECT_TRUE(A->SaveVis()) << A->LastError().toStdString();
    // A is not reopened here: the second save has to compare with what A itself just wrote, not
    // with the row it read at opening.
    step.SameB(A.get());
    EXPECT_TRUE(A->SaveVis()) << A->LastError().toStdString();
    EXPECT_EQ(Row(step.Sql), step.AfterRetry);
  }
}

// What other paths write into a visit's rows while its editor is open (the registry's account
// kind, special cases, the registry flags, the weight, a diagnosis's character) stays when the
// editor saves another column; a change of the column it saves refuses the save and keeps its value.
TEST_F(DMPersVisEdtServerTest, AServiceSaveKeepsWhatOtherPathsWrote) {
  enum TEdit { QuantityOf600, CardNumber, KindOfDiagnosis701 };
  struct TRound {
    const char* What;
    QStringList WriteB;
    TEdit Edit;
    const char* Sql;
    QString Stored;
    bool Refused;
  };
  const char* diagnosis701 = "SELECT DSCH_CD || '|' || DSTP_CD FROM VISITDS WHERE VISDS_ID = 701";
  // In the first five rounds B writes something A does not edit: character 2 from B and kind 3
  // from A give "2|3". In the last two both write the same column, and B's value stays: "1|4".
  const TRound rounds[] = {
      {"account kind", {"UPDATE VISITUSL SET OSSIDACCTP_ID = 1 WHERE VISUSL_ID = 600"}, QuantityOf600,
       "SELECT OSSIDACCTP_ID || '|' || VISUSL_QTY FROM VISITUSL WHERE VISUSL_ID = 600", "1|2.00", false},
      {"special case", {"INSERT INTO VISUSLSPCOCCUR (VISUSL_ID, SPCOCCUR_ID) VALUES (600, 5)"}, QuantityOf600,
       "SELECT LIST(SPCOCCUR_ID) FROM VISUSLSPCOCCUR WHERE VISUSL_ID = 600", "5", false},
      {"registry flags", {"UPDATE VISITUSL SET VISUSL_IN_OSSID = 0, USL_IN_OTHER_LPU = 1 WHERE VISUSL_ID = 600"},
       QuantityOf600, "SELECT VISUSL_IN_OSSID || '|' || USL_IN_OTHER_LPU FROM VISITUSL WHERE VISUSL_ID = 600", "0|1", false},
      {"weight", {"UPDATE VISITMED SET VISMD_WEIGHT = 71 WHERE VISMD_CD = 500"}, CardNumber,
       "SELECT VISMD_WEIGHT || '|' || PRSCRD_NMB FROM VISITMED WHERE VISMD_CD = 500", "71.00|К-5", false},
      {"diagnosis character", {"UPDATE VISITDS SET DSCH_CD = 2 WHERE VISDS_ID = 701"}, KindOfDiagnosis701, diagnosis701,
       "2|3", false},
      {"quantity", {"UPDATE VISITUSL SET VISUSL_QTY = 3 WHERE VISUSL_ID = 600"}, QuantityOf600,
       "SELECT VISUSL_QTY || '' FROM VISITUSL WHERE VISUSL_ID = 600", "3.00", true},
      {"diagnosis kind", {"UPDATE VISITDS SET DSTP_CD = 4 WHERE VISDS_ID = 701"}, KindOfDiagnosis701, diagnosis701,
       "1|4", true},
  };
  for (const TRound& r : rounds) {
    SCOPED_TRACE(r.What);
    // Earlier rounds leave quantity 2 behind; without the reset, setting 2 again would change
    // nothing.
    ExecCommitted({"UPDATE VISITUSL SET VISUSL_QTY = 1 WHERE VISUSL_ID = 600",
                   "UPDATE VISITDS SET DSCH_CD = 1, DSTP_CD = 2 WHERE VISDS_ID = 701"});
    MsgRecorder shown;
    A = Open(DtMdObj(), PrmA);
    // Written after A has read its rows; before that, A would simply load the new values and there
    // would be no conflict.
    ExecCommittedOn(Pair.B(), r.WriteB);
    // The diagnosis rounds also set the quantity to 2, which the last check relies on.
    if (r.Edit == CardNumber) Set(A->clDSVisMed(), "PRSCRD_NMB", QStringLiteral("К-5"));
    else SetUsl(A.get(), 600, "VISUSL_QTY", 2);
    if (r.Edit == KindOfDiagnosis701) {
      ASSERT_TRUE(A->clDSVisDgns()->Locate("VISDS_ID", 701));
      Set(A->clDSVisDgns(), "DSTP_CD", 3);
    }
    EXPECT_EQ(A->SaveVis(), !r.Refused) << A->LastError().toStdString();
    EXPECT_EQ(Row(QString::fromUtf8(r.Sql)), r.Stored);
    if (!r.Refused) continue;
    EXPECT_TRUE(shown.Last().contains(cRowChangedByAnother)) << shown.Texts().join('|').toStdString();
    ASSERT_TRUE(A->clDSVisUsl()->Locate("VISUSL_ID", 600));
    // In the quantity round the database holds 3, so 2 shows that the refused editor kept its own
    // edit.
    EXPECT_EQ(A->clDSVisUsl()->FieldByName("VISUSL_QTY")->AsInteger(), 2);
  }
}

}  // namespace
