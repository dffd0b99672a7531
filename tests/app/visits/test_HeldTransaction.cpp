// Windows that stay open while other workstations write: the doctor's
// books, the report names, the status praesens and direction trees, the 024
// visit and its picker, each opened by workstation A on a server. While one
// stands, B's 1000 committed updates must be collectable: the engine's
// oldest active transaction passes B's first update (a read-write
// transaction held by the window would keep it back). Each change made in
// the window is then committed at once: B sees it.
#include "Visit024Fixture.h"

#include "DMDoctorBook.h"
#include "DMObj.h"
#include "DMPersVis024.h"
#include "DMRef.h"
#include "DMRefLevelTree.h"
#include "DMRepName.h"
#include "DataSet.h"
#include "DbFixture.h"
#include "DoctorBook.h"
#include "GetComplaint.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "MedDir.h"
#include "PersVis024.h"
#include "RepName.h"
#include "ServerPair.h"
#include "StatPres.h"
#include "CheckListBox.h"
#include "RowWriteCheck.h"

#include <QApplication>
#include <QPushButton>
#include <functional>
#include <memory>

namespace {

class HeldTransactionTest : public Visit024Test, public ::testing::WithParamInterface<int> {
protected:
  void SetUp() override {
    Visit024Test::SetUp();
    ASSERT_TRUE(Pair.Start(Db(), DbPath()));
    Ref = std::make_unique<TDtMdRef>(nullptr, DtMdObj());
    gDtMdRef = Ref.get();
  }
  void TearDown() override {
    Window.reset();
    gDtMdRef = nullptr;
    Ref.reset();
    Pair.Stop();
    Visit024Test::TearDown();
  }
  // B commits 1000 single-row updates; the oldest active transaction, read
  // by B in a fresh transaction, is then past B's first update.
  void ExpectTheEngineCollects() {
    TIBDatabase* b = Pair.B();
    const qlonglong first = ValueCommittedOn(b, "SELECT MON$NEXT_TRANSACTION FROM MON$DATABASE").toLongLong();
    for (int i = 0; i < 1000; ++i) ExecCommittedOn(b, {"UPDATE LPU SET LPU_NAME = LPU_NAME WHERE LPU_ID = 1"});
    const qlonglong oldest = ValueCommittedOn(b, "SELECT MON$OLDEST_ACTIVE FROM MON$DATABASE").toLongLong();
    EXPECT_GT(oldest, first) << "A holds a transaction that keeps 1000 record versions";
    EXPECT_EQ(ValueCommittedOn(b, "SELECT COUNT(*) FROM MON$TRANSACTIONS T JOIN MON$ATTACHMENTS A ON "
                                  "A.MON$ATTACHMENT_ID = T.MON$ATTACHMENT_ID WHERE "
                                  "T.MON$READ_ONLY = 0 AND A.MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND "
                                  "A.MON$SYSTEM_FLAG = 0")
                  .toInt(),
              0);
  }
  // What B reads at once, committed.
  QString OnB(const QString& sql) const { return ValueCommittedOn(Pair.B(), sql).toString(); }
  template <class T>
  T* Book() {
    auto* w = TFormBase::CreateObj<T>(nullptr, DtMdObj());
    Window.reset(w);
    return w;
  }
  template <class T>
  T* Tree() {
    auto* w = TFormBase::CreateObj<T>(nullptr, DtMdObj());
    Window.reset(w);
    EXPECT_TRUE(w->FormCreate());
    return w;
  }
  static void Post(TDataSet* ds) {
    ds->Post();
    EXPECT_EQ(ds->State(), dsBrowse);
  }

  TServerPair Pair;
  std::unique_ptr<TDtMdRef> Ref;
  std::unique_ptr<QWidget> Window;
};

}  // namespace

TEST_P(HeldTransactionTest, AnOpenWindowLetsTheEngineCollect) {
  const auto named = [this](const char* table, const char* field, const char* value) {
    return OnB(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = '%3'")
                   .arg(QLatin1String(table), QLatin1String(field), QString::fromUtf8(value)));
  };
  // A book or a tree: the row added, renamed and deleted through its dataset.
  const auto changeList = [&](TDataSet* ds, const char* table, const char* field) {
    ds->Append();
    ds->FieldByName(QLatin1String(field))->SetAsString(QStringLiteral("Новая"));
    Post(ds);
    EXPECT_EQ(named(table, field, "Новая"), "1");
    ds->Edit();
    ds->FieldByName(QLatin1String(field))->SetAsString(QStringLiteral("Другая"));
    Post(ds);
    EXPECT_EQ(named(table, field, "Другая"), "1");
    EXPECT_EQ(ds->FieldByName(QLatin1String(field))->AsString(), QStringLiteral("Другая"));
    ds->Delete();
    EXPECT_EQ(named(table, field, "Другая"), "0");
  };
  switch (GetParam()) {
    case 0: {
      auto* w = Book<TfrmComplaint>();
      ExpectTheEngineCollects();
      changeList(w->DtMd->IBDS, "COMPLAINT", "CMPL_NAME");
      // A post that meets B's lock: its write is rolled back, the row stays
      // in edit with its input, and the next post writes it.
      TDataSet* ds = w->DtMd->IBDS;
      ASSERT_TRUE(ds->Locate("CMPL_ID", 1));
      TIBTransaction lock;
      lock.SetDefaultDatabase(Pair.B());
      lock.StartTransaction();
      TIBSQL q;
      q.SetDatabase(Pair.B());
      q.SetTransaction(&lock);
      q.SetSQL(QStringLiteral("UPDATE COMPLAINT SET CMPL_NAME = CMPL_NAME WHERE CMPL_ID = 1"));
      const TFixtureWrites fixture;
      q.ExecQuery();
      ds->Edit();
      ds->FieldByName("CMPL_NAME")->SetAsString(QStringLiteral("Сухой кашель"));
      EXPECT_ANY_THROW(ds->Post());
      EXPECT_EQ(ds->State(), dsEdit);
      EXPECT_FALSE(w->DtMd->IBTransW->InTransaction());
      lock.Rollback();
      Post(ds);
      EXPECT_EQ(named("COMPLAINT", "CMPL_NAME", "Сухой кашель"), "1");
      break;
    }
    case 1: {
      auto* w = Book<TfrmRepName>();
      ExpectTheEngineCollects();
      changeList(w->DtMd->IBqryRepName, "REPNAME", "RPNM_FILE");
      break;
    }
    case 2: {
      ExecCommittedOn(Pair.B(), {"SET GENERATOR GEN_STPR_ID TO 100"});  // past the fixture's rows
      auto* w = Tree<TfrmStatPres>();
      ExpectTheEngineCollects();
      changeList(w->DtMd()->IBDSTree, "STATPRES", "STPR_NAME");
      break;
    }
    case 3: {
      ExecCommittedOn(Pair.B(), {"SET GENERATOR GEN_MDDIR_ID TO 100"});
      auto* w = Tree<TfrmMedDir>();
      ExpectTheEngineCollects();
      changeList(w->DtMd()->IBDSTree, "MEDDIR", "MDDIR_NAME");
      break;
    }
    case 4: {
      auto* w = TFormBase::CreateObj<TfrmPersVis024>(nullptr, DtMdObj());
      Window.reset(w);
      w->VisMdCd = cVis;
      w->PrsCd = cChildId;
      w->VisDt = cVisMoment;
      w->show();
      QApplication::processEvents();
      ExpectTheEngineCollects();
      TDataSet* row = w->DtMd()->IBqryVisMed();
      row->Edit();
      row->FieldByName("VISMD_ILL_DAY_CNT")->SetAsInteger(5);
      Post(row);
      EXPECT_EQ(OnB("SELECT VISMD_ILL_DAY_CNT FROM VISITMED WHERE VISMD_CD = 900"), "5");
      TDataSet* dir = w->DtMd()->IBDSVisMedMdDir();
      dir->Append();
      dir->FieldByName("MDDIR_ID")->SetAsInteger(2);
      Post(dir);
      EXPECT_EQ(OnB("SELECT LIST(MDDIR_ID) FROM (SELECT MDDIR_ID FROM VISMEDMDDIR WHERE VISMD_CD = 900 ORDER BY 1)"),
                "1,2");
      TDataSet* cmpl = w->DtMd()->IBDSVisMedCmpl();
      ASSERT_FALSE(cmpl->IsEmpty());
      cmpl->Delete();
      EXPECT_TRUE(cmpl->IsEmpty());
      EXPECT_EQ(OnB("SELECT COUNT(*) FROM VISMEDCMPL WHERE VISMD_CD = 900"), "0");
      break;
    }
    case 5: {
      auto* f = TFormBase::CreateObj<TfrmGetComplaint>(nullptr, DtMdObj());
      Window.reset(f);
      f->VisMdCd = cVis;
      f->LoadLists();
      ExpectTheEngineCollects();
      f->chLstBxCmpl->SetChecked(1, true);
      f->btnOk->click();
      EXPECT_EQ(OnB("SELECT COUNT(*) FROM VISMEDCMPL WHERE VISMD_CD = 900"), "2");
      break;
    }
  }
  EXPECT_TRUE(Errors->Messages.isEmpty()) << Errors->Messages.join('\n').toStdString();
}

namespace {
std::string HeldWindowName(const ::testing::TestParamInfo<int>& info) {
  static const char* const names[] = {"Complaints", "ReportNames", "StatusPraesens", "Directions", "Visit024", "Picker024"};
  return names[info.param];
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(Windows, HeldTransactionTest, ::testing::Range(0, 6), HeldWindowName);
