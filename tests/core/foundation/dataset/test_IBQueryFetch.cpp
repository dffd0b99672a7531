// Rows of a query fetched a packet at a time on a real database: what
// navigation, search, order, filter, bookmarks, cached updates, the end of
// the read transaction and a failing fetch do with a partly fetched query.
#include "DMObj.h"
#include "DTools2DataSet.h"
#include "DataSetModel.h"
#include "DbFixture.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBTransaction.h"

#include <climits>
#include <functional>

namespace {

// Cases below use literal IDs: 38, 120, 200 and 222 must exist and lie beyond the first packet,
// while 999 and 1000 must be free. Keep that in mind when changing either size.
constexpr int kFetchRows = 250;
constexpr int kFetchPacket = 10;

class IBQueryFetchTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    ExecCommitted({"CREATE TABLE T_FETCH (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20))"});
    QStringList rows;
    // arg() fills both %1 marks with the same number, so row 200 becomes (200, 'N200'), which the
    // lookup case counts on.
    for (int i = 1; i <= kFetchRows; ++i) rows << QStringLiteral("INSERT INTO T_FETCH VALUES (%1, 'N%1')").arg(i);
    ExecCommitted(rows);
  }
  std::unique_ptr<TIBQuery> Query(const QString& sql) {
    auto q = std::make_unique<TIBQuery>();
    q->SetName("IBqryFetch");
    q->SetDatabase(Db());
    // Every query starts on the shared read transaction; a test that needs another one replaces it
    // before Open.
    q->SetTransaction(DtMdObj()->IBTrRead());
    q->SetSQL(sql);
    q->SetPacketRecords(kFetchPacket);
    return q;
  }
  int Id(TIBQuery& q) { return q.FieldByName("ID")->AsInteger(); }
};

struct FetchCase {
  const char* Name;
  // The second argument is the read transaction the query runs in; a case that ends it for good
  // goes through endRead instead.
  std::function<void(TIBQuery&, TIBTransaction* read)> Act;
  int CurrentId;     // ID of the current row after Act
  int Fetched;       // visible rows fetched after Act (-1: not checked)
  // For a filtered query this counts accepted rows, not rows of the table.
  int Count;         // RecordCount after Act
};

}  // namespace

TEST_F(IBQueryFetchTest, PartlyFetchedQueryBehavesAsAWholeOne) {
  // Ends the shared read transaction and starts it again at once, so the rest of the case and the
  // cases after it still find it active.
  const auto endRead = [this](bool commit) {
    commit ? DtMdObj()->IBTrRead()->Commit() : DtMdObj()->IBTrRead()->Rollback();
    DtMdObj()->IBTrRead()->StartTransaction();
  };
  const FetchCase cases[] = {
      {"open", [](TIBQuery&, TIBTransaction*) {}, 1, kFetchPacket, kFetchRows},
      {"last", [](TIBQuery& q, TIBTransaction*) { q.Last(); }, kFetchRows, kFetchRows, kFetchRows},
      {"fetch all", [](TIBQuery& q, TIBTransaction*) { q.FetchAll(); }, 1, kFetchRows, kFetchRows},
      {"next past the packet",
       [](TIBQuery& q, TIBTransaction*) {
         // From row 1, nine steps stay within rows 2 to 10; the tenth needs row 11 and brings in
         // the second packet, hence 20 rows fetched.
         for (int i = 0; i < kFetchPacket; ++i) q.Next();
       },
       kFetchPacket + 1, 2 * kFetchPacket, kFetchRows},
      {"move by", [](TIBQuery& q, TIBTransaction*) { q.MoveBy(37); }, 38, -1, kFetchRows},
      {"rec no", [](TIBQuery& q, TIBTransaction*) { q.SetRecNo(120); }, 120, -1, kFetchRows},
      {"locate further on", [](TIBQuery& q, TIBTransaction*) { ASSERT_TRUE(q.Locate("ID", 222)); }, 222, -1,
       kFetchRows},
      {"locate nothing",
       [](TIBQuery& q, TIBTransaction*) {
         // A miss is certain only after the last row has been looked at, so all 250 rows are
         // loaded, and the current row stays where it was.
         ASSERT_FALSE(q.Locate("ID", 999));
         EXPECT_FALSE(q.CanFetchMore());
       },
       1, kFetchRows, kFetchRows},
      {"lookup further on",
       [](TIBQuery& q, TIBTransaction*) { EXPECT_EQ(q.Lookup("ID", 200, "NAME").toString(), "N200"); }, 1,
       kFetchRows, kFetchRows},
      {"order keeps the current row", [](TIBQuery& q, TIBTransaction*) { q.SetSortFields("ID DESC"); }, 1,
       kFetchRows, kFetchRows},
      {"filter past the first packets",
       [](TIBQuery& q, TIBTransaction*) {
         // Accepts 50, 100, 150, 200 and 250. Row 1 is filtered out and the first match lies in
         // the fifth packet, so fetching has to go on through packets with no visible row; then
         // one row is visible, and RecordCount finds all five.
         q.OnFilterRecord = [](TDataSet* ds, bool& accept) { accept = ds->FieldByName("ID")->AsInteger() % 50 == 0; };
         q.SetFiltered(true);
       },
       50, 1, kFetchRows / 50},
      {"bookmark kept while rows are appended",
       [](TIBQuery& q, TIBTransaction*) {
         q.SetRecNo(5);
         // Taken with only 10 rows loaded; Last then appends 240 more, and the bookmark must still
         // lead to row 5.
         const TBookmark b = q.GetBookmark();
         q.Last();
         ASSERT_TRUE(q.BookmarkValid(b));
         q.GotoBookmark(b);
       },
       5, kFetchRows, kFetchRows},
      {"commit retaining keeps the cursor",
       [](TIBQuery& q, TIBTransaction* read) {
         // A retaining commit leaves the server cursor open, so nothing has to be read ahead and
         // 10 rows remain loaded.
         read->CommitRetaining();
         EXPECT_TRUE(q.CanFetchMore());
       },
       1, kFetchPacket, kFetchRows},
      {"hard commit fetches the rest first",
       [endRead](TIBQuery& q, TIBTransaction*) {
         // A hard commit closes the cursor on the server. The remaining 240 rows must be in memory
         // before that, or the query could never reach them.
         endRead(true);
         EXPECT_TRUE(q.Active());
       },
       1, kFetchRows, kFetchRows},
      {"rollback fetches the rest first", [endRead](TIBQuery&, TIBTransaction*) { endRead(false); }, 1, kFetchRows,
       kFetchRows},
  };
  for (const FetchCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto q = Query("SELECT ID, NAME FROM T_FETCH ORDER BY ID");
    q->Open();
    ASSERT_EQ(q->FetchedCount(), kFetchPacket);
    c.Act(*q, DtMdObj()->IBTrRead());
    EXPECT_EQ(Id(*q), c.CurrentId);
    // Checked before RecordCount, which reads whatever is left: in the "open" case 10 rows are
    // loaded here, yet CanFetchMore is false once the count has been taken.
    if (c.Fetched >= 0) {
      EXPECT_EQ(q->FetchedCount(), c.Fetched);
    }
    EXPECT_EQ(q->RecordCount(), c.Count);
    EXPECT_FALSE(q->CanFetchMore());
    // Read to the end from the first row: every row once, in order.
    const bool desc = !q->SortFields().isEmpty();
    // The starting value of prev lies outside the IDs on the side the order begins from, so the
    // first row passes the comparison too. Only the sorting case sets SortFields, and it sorts
    // descending.
    int n = 0, prev = desc ? INT_MAX : 0;
    for (q->First(); !q->Eof(); q->Next(), ++n) {
      const int id = Id(*q);
      EXPECT_TRUE(desc ? id < prev : id > prev) << id;
      prev = id;
    }
    EXPECT_EQ(n, c.Count);
    q->Close();
    EXPECT_FALSE(q->CanFetchMore());
  }
}

TEST_F(IBQueryFetchTest, CachedUpdatesOfAPartlyFetchedQueryAreApplied) {
  auto q = Query("SELECT ID, NAME FROM T_FETCH ORDER BY ID");
  auto upd = std::make_unique<TIBUpdateSQL>();
  upd->SetModifySQL("UPDATE T_FETCH SET NAME = :NAME WHERE ID = :OLD_ID");
  upd->SetInsertSQL("INSERT INTO T_FETCH (ID, NAME) VALUES (:ID, :NAME)");
  upd->SetDeleteSQL("DELETE FROM T_FETCH WHERE ID = :OLD_ID");
  // The rows are read in the read transaction, but the three statements run in the write one.
  UpdateSqlSetTransaction(upd.get(), DtMdObj()->IBTrWrite());
  q->SetUpdateObject(upd.get());
  q->SetCachedUpdates(true);
  q->Open();
  q->SetRecNo(3);
  q->Edit();
  q->FieldByName("NAME")->SetAsString("Изменена");
  q->Post();
  // From row 3 this lands on row 43, which is in the fifth packet; that is the row deleted next
  // and looked for by the last check.
  q->MoveBy(40);  // fetches further packets after the edit
  q->Delete();
  q->Append();    // goes after every row of the source
  q->FieldByName("ID")->SetAsInteger(1000);
  q->FieldByName("NAME")->SetAsString("Новая");
  q->Post();
  // 250 rows less the deleted one plus the appended one: the new row is number 250, so the append
  // did not land after the rows loaded so far.
  EXPECT_EQ(q->RecNo(), kFetchRows);
  EXPECT_TRUE(q->UpdatesPending());
  DtMdObj()->IBTrWrite()->StartTransaction();
  q->ApplyUpdates();
  DtMdObj()->IBTrWrite()->Commit();
  // Comes after the commit: had applying or committing thrown, the edits would still be pending.
  q->CommitUpdates();
  EXPECT_FALSE(q->UpdatesPending());
  // Runs in the read transaction that was already in use before the write, so it relies on that
  // transaction seeing rows committed later.
  auto check = Query("SELECT COUNT(*), MAX(ID), (SELECT NAME FROM T_FETCH WHERE ID = 3), "
                     "(SELECT COUNT(*) FROM T_FETCH WHERE ID = 43) FROM T_FETCH");
  check->Open();
  EXPECT_EQ(check->Field(0)->AsInteger(), kFetchRows);
  EXPECT_EQ(check->Field(1)->AsInteger(), 1000);
  EXPECT_EQ(check->Field(2)->AsString(), "Изменена");
  EXPECT_EQ(check->Field(3)->AsInteger(), 0);
}

// The conversion of row 25 fails at the server, after two packets were read.
TEST_F(IBQueryFetchTest, AFetchFailingMidwayRaisesAtTheNavigationThatNeedsTheRow) {
  auto q = Query("SELECT ID, CAST(CASE WHEN ID = 25 THEN 'x' ELSE '1' END AS INTEGER) AS V, NAME "
                 "FROM T_FETCH ORDER BY ID");
  q->SetCachedUpdates(true);
  q->Open();
  q->SetRecNo(2);
  q->Edit();
  q->FieldByName("NAME")->SetAsString("Правка");
  q->Post();
  int reached = 2;
  bool raised = false;
  try {
    // reached is set before each Next, so when the step from row 24 throws, it holds the last row
    // that could be read.
    for (; !q->Eof(); q->Next()) reached = Id(*q);
  } catch (const EIBError& e) {
    raised = true;
    EXPECT_FALSE(e.Message().isEmpty());
  }
  ASSERT_TRUE(raised);
  EXPECT_EQ(reached, 24);
  // Two full packets and rows 21 to 24 of the third: the rows that came before the failing one in
  // its packet are kept.
  EXPECT_EQ(q->FetchedCount(), 24);
  // The rows read stay readable and the pending edit stays.
  q->First();
  EXPECT_EQ(Id(*q), 1);
  q->Next();
  EXPECT_EQ(q->FieldByName("NAME")->AsString(), "Правка");
  EXPECT_TRUE(q->UpdatesPending());
  // The failure does not pass for the end of the rows: it is raised again.
  EXPECT_TRUE(q->CanFetchMore());
  EXPECT_THROW(q->RecordCount(), EIBError);
  EXPECT_THROW(q->Last(), EIBError);
  EXPECT_EQ(q->FetchedCount(), 24);
  // A commit of the read transaction does not hide it either.
  DtMdObj()->IBTrRead()->Commit();
  // ID 200 is not among the 24 rows held, so a plain false would wrongly say that no such row
  // exists.
  EXPECT_THROW(q->Locate("ID", 200), EIBError);
  q->Close();
  // The commit above ended the transaction, so it is started again before the query is reopened.
  // The new cursor stops at row 10, well before the failing one.
  DtMdObj()->IBTrRead()->StartTransaction();
  q->Open();
  EXPECT_EQ(q->FetchedCount(), kFetchPacket);
}

TEST_F(IBQueryFetchTest, GridModelFetchesAPacketAtATime) {
  auto q = Query("SELECT ID, NAME FROM T_FETCH ORDER BY ID");
  q->Open();
  TDataSetModel model(q.get());
  std::vector<std::pair<int, int>> inserted;
  QObject::connect(&model, &QAbstractItemModel::rowsInserted, &model,
                   [&](const QModelIndex&, int first, int last) { inserted.emplace_back(first, last); });
  // The model reports the rows loaded so far; asking RecordCount instead would read the whole
  // table.
  EXPECT_EQ(model.rowCount(), kFetchPacket);
  ASSERT_TRUE(model.canFetchMore(QModelIndex()));
  model.fetchMore(QModelIndex());
  EXPECT_EQ(model.rowCount(), 2 * kFetchPacket);
  ASSERT_EQ(inserted.size(), 1u);
  // Model rows count from zero and both ends are included: the second packet is rows 10 to 19, and
  // row 19 shows ID 20.
  EXPECT_EQ(inserted[0], std::make_pair(kFetchPacket, 2 * kFetchPacket - 1));
  EXPECT_EQ(model.data(model.index(2 * kFetchPacket - 1, 0)).toString(), "20");
  q->Last();  // the dataset's own fetch reaches the grid too
  EXPECT_EQ(model.rowCount(), kFetchRows);
  EXPECT_FALSE(model.canFetchMore(QModelIndex()));
}

// A cursor left open on a transaction that writes would see that
// transaction's later rows: such a query reads every row at open.
TEST_F(IBQueryFetchTest, OnAWritingTransactionEveryRowIsReadAtOpen) {
  auto q = Query("SELECT ID, NAME FROM T_FETCH ORDER BY ID");
  // Replaces the read transaction set by Query, and must do so before Open.
  q->SetTransaction(DtMdObj()->IBTrWrite());
  DtMdObj()->IBTrWrite()->StartTransaction();
  q->Open();
  EXPECT_EQ(q->FetchedCount(), kFetchRows);
  EXPECT_FALSE(q->CanFetchMore());
  DtMdObj()->IBTrWrite()->Rollback();
}
