// Read statements run at once on attachments of their own: the rows are
// those of the same statements read one after another on the test's
// connection, a failure in a statement's thread reaches the caller (or the
// statement's own handler), and the attachments close with the connection.
#include "DbFixture.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "ParallelReads.h"
#include "AppHandlers.h"

#include <QFileInfo>
#include <future>

#include <gtest/gtest.h>


namespace {

class ParallelReadsTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    ExecCommitted({"CREATE TABLE PAR_T (ID INTEGER, NAME VARCHAR(20), DT DATE)",
                   "INSERT INTO PAR_T SELECT N, 'Имя ' || MOD(N, 37), DATEADD(N DAY TO DATE '2020-01-01') FROM "
                   "(SELECT ROW_NUMBER() OVER () AS N FROM RDB$CHARACTER_SETS A CROSS JOIN RDB$CHARACTER_SETS B ROWS 2000)"});
  }
  // The statement of a part: the rows whose id leaves rest on division by parts.
  static QString Part(int rest, int parts) {
    return QStringLiteral("SELECT ID, NAME, DT FROM PAR_T WHERE MOD(ID, %1) = %2 AND ID > :FROM_ID").arg(parts).arg(rest);
  }
  static void Bind(TIBSQL& q) { q.ParamByName("FROM_ID").SetAsInteger(10); }
  using TRows = std::vector<QString>;
  static TParallelReads::TStep Into(TRows& rows) {
    return [&rows](TIBSQL& q) {
      rows.push_back(q.Fields(0).AsString() + '|' + q.Fields(1).AsString() + '|' + q.Fields(2).AsDate().toString());
    };
  }
  TRows Serial(const QString& sql) {
    TRows rows;
    TIBTransaction tr;
    tr.SetDefaultDatabase(Db());
    TIBSQL q;
    q.SetTransaction(&tr);
    q.SetSQL(sql);
    Bind(q);
    auto into = Into(rows);
    for (q.ExecQuery(); !q.Eof(); q.Next()) into(q);
    return rows;
  }
  int Attachments() { return ValueCommitted("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0").toInt(); }
};

TEST_F(ParallelReadsTest, RowsEqualTheSerialReadAndTheAttachmentsAreKept) {
  constexpr int cParts = 7;
  TParallelReads reads(Db(), 3);
  ASSERT_TRUE(TParallelReads::CanAttach(Db()));
  for (int round = 0; round < 2; ++round) {
    std::vector<TRows> got(cParts);
    for (int p = 0; p < cParts; ++p) reads.Start(Part(p, cParts), Bind, Into(got[size_t(p)]));
    reads.Wait();
    size_t total = 0;
    for (int p = 0; p < cParts; ++p) {
      EXPECT_EQ(got[size_t(p)], Serial(Part(p, cParts))) << p;
      total += got[size_t(p)].size();
    }
    EXPECT_EQ(total, 1990u);
    // At most one attachment a thread, kept for the next round.
    EXPECT_EQ(Attachments(), 1 + 3) << round;
  }
}

TEST_F(ParallelReadsTest, FailureInAStatementsThreadReachesTheCaller) {
  struct Case {
    const char* Sql;
    bool ThrowInRow;
    const char* Message;
  };
  for (const Case& c : {Case{"SELECT ID FROM NO_SUCH_TABLE", false, "NO_SUCH_TABLE"},
                        Case{"SELECT ID FROM PAR_T", true, "строка отвергнута"},
                        Case{"SELECT 1 / (ID - 5) FROM PAR_T", false, "divide by zero"}}) {
    TParallelReads reads(Db(), 2);
    TRows good;
    reads.Start(Part(0, 2), Bind, Into(good));
    reads.Start(QString::fromUtf8(c.Sql), nullptr, [&](TIBSQL&) {
      if (c.ThrowInRow) throw Exception(QStringLiteral("строка отвергнута"));
    });
    try {
      reads.Wait();
      ADD_FAILURE() << c.Sql;
    } catch (const Exception& e) {
      EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.Message), Qt::CaseInsensitive))
          << c.Sql << ": " << e.Message().toStdString();
    }
    // The failure is told once; the object reads on.
    TRows again;
    reads.Start(Part(1, 2), Bind, Into(again));
    EXPECT_NO_THROW(reads.Wait());
    EXPECT_EQ(again, Serial(Part(1, 2)));
  }
}

// A statement with a failure handler of its own: its failure goes to it
// alone, the statements after it still run and Wait raises nothing.
TEST_F(ParallelReadsTest, AStatementsOwnFailureHandlerKeepsTheOthersGoing) {
  TParallelReads reads(Db(), 1);
  std::exception_ptr failure;
  TRows before, after;
  reads.Start(Part(0, 2), Bind, Into(before));
  reads.Start(QStringLiteral("SELECT ID FROM NO_SUCH_TABLE"), nullptr, [](TIBSQL&) {},
              [&failure](std::exception_ptr e) { failure = e; });
  reads.Start(Part(1, 2), Bind, Into(after));
  EXPECT_NO_THROW(reads.Wait());
  ASSERT_TRUE(failure);
  EXPECT_THROW(std::rethrow_exception(failure), std::exception);
  EXPECT_EQ(before, Serial(Part(0, 2)));
  EXPECT_EQ(after, Serial(Part(1, 2)));
}

// A snapshot sees the database as it was when StartSnapshot returned: a
// change committed afterwards, before its body reads, is not in it, while a
// statement started after the commit sees it. A body that fails reaches
// Wait; the snapshot's attachment serves the statements after it.
TEST_F(ParallelReadsTest, ASnapshotSeesTheStateAtItsStartWhateverIsCommittedLater) {
  TParallelReads reads(Db(), 2);
  auto sum = [](TIBDatabase& db, TIBTransaction& tr) {
    TIBSQL q;
    q.SetDatabase(&db);
    q.SetTransaction(&tr);
    q.SetSQL(QStringLiteral("SELECT SUM(ID), COUNT(*) FROM PAR_T"));
    q.ExecQuery();
    return q.Fields(0).AsString() + '/' + q.Fields(1).AsString();
  };
  const QString before = ValueCommitted("SELECT SUM(ID) || '/' || COUNT(*) FROM PAR_T").toString();
  std::promise<void> committed;
  std::shared_future<void> go = committed.get_future().share();
  QString inSnapshot;
  reads.StartSnapshot([&](TIBDatabase& db, TIBTransaction& tr) {
    go.wait();  // the commit is made first
    inSnapshot = sum(db, tr);
  });
  ExecCommitted({"UPDATE PAR_T SET ID = ID + 1 WHERE ID <= 100", "DELETE FROM PAR_T WHERE ID > 1990"});
  committed.set_value();
  TRows later;
  reads.Start(QStringLiteral("SELECT SUM(ID) || '/' || COUNT(*) FROM PAR_T"), nullptr,
              [&later](TIBSQL& q) { later.push_back(q.Fields(0).AsString()); });
  reads.Wait();
  EXPECT_EQ(inSnapshot, before);
  const QString now = ValueCommitted("SELECT SUM(ID) || '/' || COUNT(*) FROM PAR_T").toString();
  EXPECT_NE(now, before);
  EXPECT_EQ(later, TRows{now});
  // A failing body: raised by Wait; the attachments stay at most one a thread.
  reads.StartSnapshot([](TIBDatabase&, TIBTransaction&) { throw Exception(QStringLiteral("снимок отвергнут")); });
  try {
    reads.Wait();
    ADD_FAILURE() << "no failure";
  } catch (const std::exception& e) {
    EXPECT_EQ(ExceptionMessage(e), QStringLiteral("снимок отвергнут"));
  }
  reads.StartSnapshot([&](TIBDatabase& db, TIBTransaction& tr) { inSnapshot = sum(db, tr); });
  reads.Wait();
  EXPECT_EQ(inSnapshot, now);
  EXPECT_LE(Attachments(), 1 + 2);
}

TEST_F(ParallelReadsTest, AttachmentsCloseWithTheConnection) {
  std::unique_ptr<TIBDatabase> other = OpenConnection();
  TParallelReads reads(other.get(), 2);
  TRows a, b;
  reads.Start(Part(0, 2), Bind, Into(a));
  reads.Start(Part(1, 2), Bind, Into(b));
  reads.Wait();
  EXPECT_EQ(Attachments(), 1 + 1 + 2);
  other->Close();
  EXPECT_EQ(Attachments(), 1);
  // A connection on another's attachment has no name of its own to open;
  // the embedded attachment tells its file and user.
  TIBDatabase shared;
  shared.SetHandle(Db()->Handle());
  EXPECT_FALSE(TParallelReads::CanAttach(&shared));
  EXPECT_FALSE(TParallelReads::CanAttach(other.get()));
  QString name;
  QStringList params;
  ASSERT_TRUE(TParallelReads::Target(&shared, name, params));
  EXPECT_EQ(QFileInfo(name).canonicalFilePath(), QFileInfo(Db()->DatabaseName()).canonicalFilePath());
  EXPECT_TRUE(params.contains(QStringLiteral("user_name=SYSDBA"))) << params.join(' ').toStdString();
  TParallelReads onShared(&shared, name, params, 2);
  TRows c, d;
  onShared.Start(Part(0, 2), Bind, Into(c));
  onShared.Start(Part(1, 2), Bind, Into(d));
  onShared.Wait();
  EXPECT_EQ(c, Serial(Part(0, 2)));
  EXPECT_FALSE(TParallelReads::Target(other.get(), name, params));
}

}  // namespace
