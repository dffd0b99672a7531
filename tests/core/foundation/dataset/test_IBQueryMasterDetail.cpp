// Detail queries linked to a master through a data source, on a real
// database: what a master's post, cancel, apply, new order, scroll and key
// change do to the detail's rows and their pending (cached) edits, and the
// link when its source names another dataset or goes away.
#include "AppProc.h"
#include "DMObj.h"
#include "DbFixture.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "VarUtils.h"
#include "WriteScope.h"

#include <functional>
#include <memory>

namespace {

class MasterDetailTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    ExecCommitted({"CREATE TABLE T_GRP (ID INTEGER NOT NULL PRIMARY KEY, GRP INTEGER, NAME VARCHAR(20))",
                   "CREATE TABLE T_ITM (ITM_ID INTEGER NOT NULL PRIMARY KEY, GRP INTEGER, TXT VARCHAR(20))"});
    Load();
  }
  void TearDown() override {
    Free();
    DbTest::TearDown();
  }
  void Free() {
    Detail.reset();
    Src.reset();
    Master.reset();
  }
  // Fresh rows and queries: the master on its first row, the detail open.
  void Load() {
    Free();
    // Rows 1 and 2 share group 10; row 3 has group 30.
    ExecCommitted({"DELETE FROM T_ITM", "DELETE FROM T_GRP"});
    ExecCommitted({"INSERT INTO T_GRP VALUES (1, 10, 'Первая')", "INSERT INTO T_GRP VALUES (2, 10, 'Вторая')",
                   "INSERT INTO T_GRP VALUES (3, 30, 'Третья')", "INSERT INTO T_ITM VALUES (101, 10, 'а')",
                   "INSERT INTO T_ITM VALUES (102, 10, 'б')", "INSERT INTO T_ITM VALUES (301, 30, 'в')"});
    Master = MakeQuery("IBqryGrp", "SELECT ID, GRP, NAME FROM T_GRP ORDER BY ID");
    MasterUpd = MakeUpdate("UPDATE T_GRP SET GRP = :GRP, NAME = :NAME WHERE ID = :OLD_ID",
                           "INSERT INTO T_GRP (ID, GRP, NAME) VALUES (:ID, :GRP, :NAME)",
                           "DELETE FROM T_GRP WHERE ID = :OLD_ID");
    Master->SetUpdateObject(MasterUpd.get());
    Src = std::make_unique<TDataSource>(Master.get());
    Detail = MakeQuery("IBqryItm", "SELECT ITM_ID, GRP, TXT FROM T_ITM WHERE GRP = :GRP ORDER BY ITM_ID");
    DetailUpd = MakeUpdate("UPDATE T_ITM SET TXT = :TXT WHERE ITM_ID = :OLD_ITM_ID",
                           "INSERT INTO T_ITM (ITM_ID, GRP, TXT) VALUES (:ITM_ID, :GRP, :TXT)",
                           "DELETE FROM T_ITM WHERE ITM_ID = :OLD_ITM_ID");
    Detail->SetUpdateObject(DetailUpd.get());
    Detail->SetDataSource(Src.get());
    Master->Open();
    Detail->Open();
    Opens = 0;
    Detail->AfterOpen = [this](TDataSet*) { ++Opens; };
  }
  std::unique_ptr<TIBQuery> MakeQuery(const char* name, const char* sql) {
    auto q = std::make_unique<TIBQuery>();
    q->SetName(name);
    q->SetDatabase(Db());
    q->SetTransaction(DtMdObj()->IBTrRead());
    q->SetSQL(sql);
    q->SetCachedUpdates(true);
    return q;
  }
  std::unique_ptr<TIBUpdateSQL> MakeUpdate(const char* modify, const char* insert, const char* del) {
    auto u = std::make_unique<TIBUpdateSQL>();
    u->SetModifySQL(modify);
    u->SetInsertSQL(insert);
    u->SetDeleteSQL(del);
    UpdateSqlSetTransaction(u.get(), DtMdObj()->IBTrWrite());
    return u;
  }
  // The detail's pending edits: the first row changed, the second deleted,
  // a row appended.
  void EditDetail() {
    ASSERT_TRUE(Detail->Locate("ITM_ID", 101));
    Detail->Edit();
    Detail->FieldByName("TXT")->SetAsString("а!");
    Detail->Post();
    ASSERT_TRUE(Detail->Locate("ITM_ID", 102));
    Detail->Delete();
    Detail->Append();
    Detail->FieldByName("ITM_ID")->SetAsInteger(103);
    Detail->FieldByName("GRP")->SetAsInteger(Master->FieldByName("GRP")->AsInteger());
    Detail->FieldByName("TXT")->SetAsString("г");
    Detail->Post();
  }
  // "id:txt" of the detail's visible rows, marking pending ones with "*".
  QString Rows(TDataSet* ds) {
    QStringList out;
    for (int i = 0; i < ds->RecordCount(); ++i)
      out << ds->RowValue(i, 0).toString() + ":" + ds->RowValue(i, 2).toString() +
                 (ds->RowStatus(i) != usUnmodified ? "*" : "");
    return out.join(",");
  }
  // "id:txt" of the committed detail rows.
  QString Stored() {
    TIBQuery q;
    q.SetDatabase(Db());
    q.SetTransaction(DtMdObj()->IBTrRead());
    q.SetSQL("SELECT ITM_ID, TXT FROM T_ITM ORDER BY ITM_ID");
    q.Open();
    QStringList out;
    for (; !q.Eof(); q.Next()) out << q.Field(0)->AsString() + ":" + q.Field(1)->AsString();
    return out.join(",");
  }
  std::unique_ptr<TIBQuery> Master, Detail;
  std::unique_ptr<TIBUpdateSQL> MasterUpd, DetailUpd;
  std::unique_ptr<TDataSource> Src;
  int Opens = 0;
};

const char* const kEdited = "101:а!*,103:г*";

}  // namespace

// Whatever leaves the master on its row with the same link value keeps the
// detail as it is: its rows, its pending edits and its current row.
TEST_F(MasterDetailTest, MasterKeepingItsRowAndKeyKeepsTheDetailsEdits) {
  struct Case {
    const char* name;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"post of another field",
       [this] {
         Master->Edit();
         Master->FieldByName("NAME")->SetAsString("Изменена");
         Master->Post();
       }},
      {"post of the link field set to its own value",
       [this] {
         Master->Edit();
         Master->FieldByName("GRP")->SetAsInteger(10);
         Master->Post();
       }},
      {"cancel of a changed link field",
       [this] {
         Master->Edit();
         Master->FieldByName("GRP")->SetAsInteger(30);
         Master->Cancel();
       }},
      {"cancel of an insert",
       [this] {
         Master->Insert();
         Master->FieldByName("ID")->SetAsInteger(9);
         Master->FieldByName("GRP")->SetAsInteger(30);
         Master->Cancel();
       }},
      {"apply and commit of the master's own edit",
       [this] {
         Master->Edit();
         Master->FieldByName("NAME")->SetAsString("Записана");
         Master->Post();
         TWriteScope trans(DtMdObj()->IBTrWrite());
         Master->ApplyUpdates();
         trans.Commit();
         Master->CommitUpdates();
       }},
      {"new order and filter", [this] {
         Master->SetSortFields("NAME");
         Master->OnFilterRecord = [](TDataSet* ds, bool& accept) { accept = ds->FieldByName("ID")->AsInteger() != 3; };
         Master->SetFiltered(true);
       }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load();
    EditDetail();
    ASSERT_TRUE(Detail->Locate("ITM_ID", 101));
    Opens = 0;
    c.act();
    EXPECT_EQ(Opens, 0);
    EXPECT_TRUE(Detail->UpdatesPending());
    EXPECT_EQ(Detail->FieldByName("ITM_ID")->AsInteger(), 101);
    EXPECT_EQ(Rows(Detail.get()), kEdited);
    // The kept edits are written as they are.
    TWriteScope trans(DtMdObj()->IBTrWrite());
    Detail->ApplyUpdates();
    trans.Commit();
    Detail->CommitUpdates();
    EXPECT_EQ(Stored(), "101:а!,103:г,301:в");
  }
}

// A changed link value, or a master moved to another row (even one of the
// same link value), reloads the detail: the rows of the master's row as
// stored, the unapplied edits gone.
TEST_F(MasterDetailTest, ChangedKeyOrScrollReloadsTheDetail) {
  struct Case {
    const char* name;
    std::function<void()> act;
    const char* rows;
  };
  const Case cases[] = {
      {"post of a changed link value",
       [this] {
         Master->Edit();
         Master->FieldByName("GRP")->SetAsInteger(30);
         Master->Post();
       },
       "301:в"},
      {"scroll to a row of the same link value", [this] { Master->Next(); }, "101:а,102:б"},
      {"scroll to a row of another link value", [this] { Master->Last(); }, "301:в"},
      {"locate of another row", [this] { ASSERT_TRUE(Master->Locate("ID", 3)); }, "301:в"},
      {"post of an inserted row",
       [this] {
         Master->Append();
         Master->FieldByName("ID")->SetAsInteger(4);
         Master->FieldByName("GRP")->SetAsInteger(40);
         Master->Post();
       },
       ""},
      {"delete of the master's row", [this] { Master->Delete(); }, "101:а,102:б"},
      {"cancel of the master's updates after a key change", [this] {
         Master->Edit();
         Master->FieldByName("GRP")->SetAsInteger(30);
         Master->Post();  // reloads for group 30
         Detail->Edit();
         Detail->FieldByName("TXT")->SetAsString("в!");
         Detail->Post();
         Master->CancelUpdates();  // back to group 10
       },
       "101:а,102:б"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load();
    EditDetail();
    Opens = 0;
    c.act();
    EXPECT_GE(Opens, 1);
    EXPECT_TRUE(Detail->Active());
    EXPECT_FALSE(Detail->UpdatesPending());
    EXPECT_EQ(Rows(Detail.get()), c.rows);
    EXPECT_EQ(Stored(), "101:а,102:б,301:в");
  }
}

// The window's way for a key change or a scroll: the detail's edits are
// applied and committed first, then the master moves; the reloaded detail
// shows them as stored. Edits cancelled first are gone after the move.
TEST_F(MasterDetailTest, EditsAppliedOrDroppedBeforeTheMasterMoves) {
  EditDetail();
  {
    TWriteScope trans(DtMdObj()->IBTrWrite());
    Detail->ApplyUpdates();
    trans.Commit();
  }
  Detail->CommitUpdates();
  Master->Last();
  EXPECT_EQ(Rows(Detail.get()), "301:в");
  Master->First();
  EXPECT_EQ(Rows(Detail.get()), "101:а!,103:г");

  Detail->Edit();
  Detail->FieldByName("TXT")->SetAsString("отменено");
  Detail->Post();
  Detail->CancelUpdates();
  Master->Last();
  Master->First();
  EXPECT_EQ(Rows(Detail.get()), "101:а!,103:г");
  EXPECT_EQ(Stored(), "101:а!,103:г,301:в");
}

// The master closed closes the detail; the source naming another dataset
// moves the detail onto it; a freed source or master leaves the detail
// alone and safe to use and to free.
TEST_F(MasterDetailTest, LinkFollowsItsSourceAndLetsGoWhenItIsFreed) {
  Master->Close();
  EXPECT_FALSE(Detail->Active());
  Master->Open();
  Detail->Open();
  EXPECT_EQ(Rows(Detail.get()), "101:а,102:б");

  // Another master through the same source, on its group 30 row.
  auto other = MakeQuery("IBqryGrp2", "SELECT ID, GRP FROM T_GRP WHERE ID = 3");
  other->Open();
  Src->SetDataSet(other.get());
  EXPECT_EQ(Rows(Detail.get()), "301:в");
  Master->Last();  // the former master no longer moves the detail
  Master->First();
  Detail->Edit();
  Detail->FieldByName("TXT")->SetAsString("в!");
  Detail->Post();
  EXPECT_EQ(Rows(Detail.get()), "301:в!*");
  other->Edit();
  other->FieldByName("GRP")->SetAsInteger(10);
  other->Post();  // the new master's key change reloads
  EXPECT_EQ(Rows(Detail.get()), "101:а,102:б");

  // The new master freed: the source names nothing, the detail keeps its rows.
  other.reset();
  EXPECT_EQ(Src->DataSet(), nullptr);
  EXPECT_TRUE(Detail->Active());
  EXPECT_EQ(Rows(Detail.get()), "101:а,102:б");
  Src->SetDataSet(Master.get());
  EXPECT_EQ(Rows(Detail.get()), "101:а,102:б");
  Master->Last();
  EXPECT_EQ(Rows(Detail.get()), "301:в");

  // The source freed: the detail lets go of it and is still usable.
  Src.reset();
  EXPECT_EQ(Detail->DataSource(), nullptr);
  Master->First();
  EXPECT_EQ(Rows(Detail.get()), "301:в");
  Detail->Close();
  Detail->Open();
  EXPECT_EQ(Rows(Detail.get()), "301:в");
  Detail.reset();
}

// A detail linked again while open (a window holding it apart meanwhile):
// rows with pending edits stay, whatever the master did in between, until
// the master moves; rows of other master values without pending edits are
// read again for the master's current row; rows of the same values stay.
TEST_F(MasterDetailTest, DetailLinkedAgainKeepsPendingEditsAndRereadsStaleRows) {
  EditDetail();
  Detail->SetDataSource(nullptr);
  Master->Edit();
  Master->FieldByName("GRP")->SetAsInteger(30);
  Master->Post();
  Master->Next();
  Master->Prior();
  EXPECT_EQ(Rows(Detail.get()), kEdited);
  Detail->SetDataSource(Src.get());
  EXPECT_EQ(Opens, 0);
  EXPECT_EQ(Rows(Detail.get()), kEdited);
  Master->Edit();
  Master->FieldByName("NAME")->SetAsString("Снова");
  Master->Post();
  EXPECT_EQ(Rows(Detail.get()), kEdited);  // the key it was linked at is kept
  Master->Next();
  EXPECT_EQ(Rows(Detail.get()), "101:а,102:б");

  // Unlinked on row 2 (group 10), linked again on row 3 (group 30), nothing pending.
  Detail->SetDataSource(nullptr);
  Master->Next();
  EXPECT_EQ(Rows(Detail.get()), "101:а,102:б");
  Opens = 0;
  Detail->SetDataSource(Src.get());
  EXPECT_EQ(Opens, 1);
  EXPECT_EQ(Rows(Detail.get()), "301:в");
  // Linked again on a row of the values it was read for: kept as it is.
  Detail->SetDataSource(nullptr);
  Detail->SetDataSource(Src.get());
  EXPECT_EQ(Opens, 1);
  // Linked to the source it has already: nothing happens.
  Detail->SetDataSource(Src.get());
  EXPECT_EQ(Opens, 1);
  // Read apart for a parameter of its own, then linked again on a row of the
  // values it was last read for with the master: read again for the row.
  Detail->SetDataSource(nullptr);
  Detail->Close();
  Detail->ParamByName("GRP").SetAsInteger(10);
  Detail->Open();
  EXPECT_EQ(Rows(Detail.get()), "101:а,102:б");
  Detail->SetDataSource(Src.get());
  EXPECT_EQ(Opens, 3);
  EXPECT_EQ(Rows(Detail.get()), "301:в");
  // Linked again while a row is being typed: the row stays in insert.
  Detail->SetDataSource(nullptr);
  Master->First();
  Detail->Append();
  Detail->FieldByName("ITM_ID")->SetAsInteger(302);
  Detail->SetDataSource(Src.get());
  EXPECT_EQ(Opens, 3);
  EXPECT_EQ(Detail->State(), dsInsert);
  EXPECT_EQ(Detail->FieldByName("ITM_ID")->AsInteger(), 302);
  Detail->Cancel();
}
