// The client layer on a database made from the reference script.
#include "DbConnect.h"
#include "DbFixture.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "RowWriteCheck.h"
#include "SqlScript.h"
#include "VarUtils.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// Drives the client layer against a real database and compares values, plans, errors and
// transaction states with what the engine gives; the last tests split scripts as plain text. The
// fixture supplies the statement q and the transaction tr, and Exec works in tr as well. The usual
// path is SetSQL, binding by name, ExecQuery, reading Fields, Close. ExecQuery already stands on
// the first row, so loops test Eof before they call Next. The prepare observer and the keyed-row
// check outlive a single statement, so the tests that change them set them back.
class IBSQLTest : public DbSqlTest {};

// Every prepared statement reaches the prepare observer with the engine's
// detailed plan while one is set, and none once it is cleared: a select by
// key, a second statement reading a table whole, and a selectable
// procedure's call, each with its own plan.
TEST_F(IBSQLTest, ThePrepareObserverGetsEachStatementsPlan) {
  QStringList seen;
  // The observer holds a reference to the local list, so it must be cleared before this test
  // returns.
  TIBSQL::SetPrepareObserver([&seen](const QString& sql, const QString& plan) { seen << sql + QStringLiteral(" => ") + plan; });
  const struct {
    const char* Sql;
    const char* Plan;
  } cases[] = {
      {"SELECT GLBV_VALUE FROM GLBVAR WHERE (LPU_ID = -1) AND (GLBV_CD = 'X')", "Table \"GLBVAR\" Access By ID"},
      {"SELECT COUNT(*) FROM LPU", "Table \"LPU\" Full Scan"},
      {"SELECT PODR_ID FROM GET_PODR_PARENT(1)", "Procedure \"GET_PODR_PARENT\" Scan"},
  };
  for (const auto& c : cases) {
    // A fresh statement object for each case, so that each text is prepared anew and reported.
    TIBSQL other;
    other.SetDatabase(q.Database());
    other.SetTransaction(&tr);
    other.SetSQL(QString::fromUtf8(c.Sql));
    other.ExecQuery();
    other.Close();
  }
  TIBSQL::SetPrepareObserver({});
  // Runs after the observer is cleared; were it still reported, the list would hold four entries
  // and not three.
  q.SetSQL(QStringLiteral("SELECT COUNT(*) FROM RDB$DATABASE"));
  q.ExecQuery();
  q.Close();
  // Fatal on a mismatch, because the loop below indexes three entries.
  ASSERT_EQ(seen.size(), 3) << seen.join('\n').toStdString();
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(seen[i].startsWith(QString::fromUtf8(cases[i].Sql))) << seen[i].toStdString();
    EXPECT_TRUE(seen[i].contains(QString::fromUtf8(cases[i].Plan))) << seen[i].toStdString();
  }
}

// An update of one row by its key runs only as the row-write mechanism
// built it, as an allowed operation's own columns, or as a fixture's: the
// engine's plan decides, however the text was spelt. An update of many rows
// is not one; with the check off nothing is refused.
TEST_F(IBSQLTest, AKeyedRowUpdateOutsideTheMechanismIsRefused) {
  // One table has a primary key and the other just a UNIQUE constraint: an update through either
  // kind of key counts as keyed.
  Exec(QStringLiteral("CREATE TABLE RWC_T (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER)"));
  Exec(QStringLiteral("CREATE TABLE RWC_U (CODE INTEGER NOT NULL UNIQUE, A INTEGER)"));
  // New tables can be used by statements once their creation is committed; the retaining form
  // keeps tr open for the inserts.
  tr.CommitRetaining();
  Exec(QStringLiteral("INSERT INTO RWC_T (ID, A) VALUES (1, 1)"));
  Exec(QStringLiteral("INSERT INTO RWC_U (CODE, A) VALUES (1, 1)"));
  TChangedColumns changes;
  changes.Add(QStringLiteral("A"), 2, 1);
  const QString where = QStringLiteral("WHERE ID = :ID");
  // The first four find one row through a key, whatever the case, alias, operand order or IN list.
  // "ID > :ID - 1" also hits just the row with ID 1 here, but it is a range and passes. The same
  // assignment built by TChangedColumns passes too, as does the counter update on PODR.
  const struct {
    QString Sql;
    bool Refused;
  } cases[] = {
      {QStringLiteral("UPDATE RWC_T SET A = :A ") + where, true},
      {QStringLiteral("update rwc_t t set t.A = :A where :ID = t.ID"), true},
      {QStringLiteral("UPDATE RWC_T SET A = :A WHERE ID IN (:ID)"), true},
      {QStringLiteral("UPDATE RWC_U SET A = :A WHERE CODE = :ID"), true},
      {QStringLiteral("UPDATE RWC_T SET A = :A WHERE ID > :ID - 1"), false},
      {changes.Sql(QStringLiteral("RWC_T"), QStringLiteral("ID = :ID")), false},
      {QStringLiteral("UPDATE PODR SET PRSCRD_NMB = COALESCE(PRSCRD_NMB, 0) + 1 WHERE PODR_ID = :ID"), false},
  };
  for (const auto& c : cases) {
    q.SetSQL(c.Sql);
    // The cases have one or two parameters, so they are bound by index; 1 serves as both key and
    // value.
    for (int i = 0; i < q.ParamCount(); ++i) q.Params(i).SetAsVariant(1);
    bool refused = false;
    try {
      q.ExecQuery();
    } catch (const Exception& e) {
      refused = true;
      // The message quotes the statement with its whitespace collapsed, so the text is simplified
      // before comparing.
      EXPECT_TRUE(e.Message().contains(c.Sql.simplified())) << e.Message().toStdString();
    }
    q.Close();
    EXPECT_EQ(refused, c.Refused) << c.Sql.toStdString();
  }
  // A fixture's own statement, and any with the check off, runs.
  for (const bool off : {false, true}) {
    // The guard lives for one pass of the loop, so the exemption it grants is gone before the pass
    // that switches the check off.
    std::optional<TFixtureWrites> fixture;
    if (off)
      InstallKeyedRowCheck(false);
    else
      fixture.emplace();
    q.SetSQL(cases[0].Sql);
    // Different values tell the two passes apart: the fixture writes 3, then the pass with the
    // check off writes 4, which is what the final select must find.
    q.ParamByName(QStringLiteral("A")).SetAsInteger(off ? 4 : 3);
    q.ParamByName(QStringLiteral("ID")).SetAsInteger(1);
    EXPECT_NO_THROW(q.ExecQuery());
    q.Close();
  }
  // Switches the check back on, so later tests in this process run with it.
  InstallKeyedRowCheck();
  EXPECT_EQ(Value(QStringLiteral("SELECT A FROM RWC_T WHERE ID = 1")).toInt(), 4);
}

TEST_F(IBSQLTest, BindsByNameAndReadsTypedFieldsWithNull) {
  q.SetSQL("INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (:LPU, :CD, :VAL)");
  ASSERT_EQ(q.ParamCount(), 3);
  // A text with a quote, a Null and an empty QString; the (1, 'B') row is the Null that is read
  // back below.
  const struct { int Lpu; QString Cd; QVariant Val; } rows[] = {
      {1, "A", QString("it's")}, {1, "B", VarNull()}, {2, "A", QString()}};
  for (const auto& r : rows) {
    // The lower-case name finds :LPU, so parameter lookup ignores case.
    q.ParamByName("lpu").SetAsInteger(r.Lpu);
    q.ParamByName("CD").SetAsString(r.Cd);
    q.ParamByName("VAL").SetAsVariant(r.Val);
    q.ExecQuery();
    EXPECT_EQ(q.RowsAffected(), 1);
  }
  // With 1 bound the condition keeps the two rows of LPU_ID 1, and the ordering puts 'A' before
  // 'B'.
  q.SetSQL("SELECT LPU_ID, GLBV_CD, GLBV_VALUE FROM GLBVAR WHERE LPU_ID = :LPU OR :LPU IS NULL ORDER BY 1, 2");
  ASSERT_EQ(q.ParamCount(), 1);  // one name used twice is one parameter
  q.ParamByName("LPU").SetAsInteger(1);
  q.ExecQuery();
  ASSERT_FALSE(q.Eof());
  EXPECT_EQ(q.FieldByName("LPU_ID").AsVariant(), QVariant(1));
  EXPECT_EQ(q.FieldByName("GLBV_CD").DataType(), TIBDataType::String);
  EXPECT_EQ(q.FieldByName("GLBV_CD").Size(), 60);
  EXPECT_EQ(q.FieldByName("GLBV_CD").RelationName(), "GLBVAR");
  EXPECT_FALSE(q.FieldByName("GLBV_CD").IsNullable());
  EXPECT_TRUE(q.Fields(2).IsNullable());
  EXPECT_EQ(q.Fields(2).AsString(), "it's");
  q.Next();
  ASSERT_FALSE(q.Eof());
  EXPECT_TRUE(q.Fields(2).IsNull());
  EXPECT_TRUE(VarIsNull(q.Fields(2).AsVariant()));
  // As a string, Null looks the same as empty text; IsNull or the variant is needed to tell them
  // apart.
  EXPECT_EQ(q.Fields(2).AsString(), "");
  q.Next();
  EXPECT_TRUE(q.Eof());
  q.Close();
  EXPECT_THROW(q.FieldByName("NO_SUCH"), EIBError);
  EXPECT_THROW(q.ParamByName("NO_SUCH"), EIBError);
}

TEST_F(IBSQLTest, KeptRowBuffersReadLater) {
  Exec("INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (1, 'A', 'первый')");
  Exec("INSERT INTO GLBVAR (LPU_ID, GLBV_CD) VALUES (2, 'B')");
  q.SetSQL("SELECT LPU_ID, GLBV_VALUE FROM GLBVAR ORDER BY 1");
  std::vector<std::vector<unsigned char>> rows;
  // Copies the raw bytes of each row before Next moves the cursor on.
  for (q.ExecQuery(); !q.Eof(); q.Next())
    rows.emplace_back(q.RowBuffer(), q.RowBuffer() + q.RowBufferSize());
  ASSERT_EQ(rows.size(), 2u);
  // The cursor is past the last row by now, so these values are decoded from the kept bytes, with
  // the field supplying the column's layout.
  EXPECT_EQ(q.Fields(0).ValueAt(rows[0].data()), QVariant(1));
  EXPECT_EQ(q.Fields(1).ValueAt(rows[0].data()), QVariant("первый"));
  EXPECT_EQ(q.Fields(0).ValueAt(rows[1].data()), QVariant(2));
  EXPECT_TRUE(q.Fields(1).IsNullAt(rows[1].data()));
}

// ReadRow gives what the columns give one by one, over repeated, padded,
// Null, long and single-byte texts; a repeated text is one shared string.
TEST_F(IBSQLTest, ReadRowMatchesColumnsAndSharesRepeatedTexts) {
  // N runs from 0 to 299, which gives 300 rows. The first column repeats every 7 rows, the second
  // is padded to 10 characters, the third is Null on every third row, and the fourth is 28 to 30
  // letters long.
  q.SetSQL("WITH RECURSIVE R (N) AS (SELECT 0 FROM RDB$DATABASE UNION ALL SELECT N + 1 FROM R WHERE N < 299) "
           "SELECT CAST('Код ' || MOD(N, 7) AS VARCHAR(20)), CAST('x' || MOD(N, 50) AS CHAR(10)), "
           "CASE WHEN MOD(N, 3) = 0 THEN NULL ELSE 'т' || MOD(N, 5) END, LPAD('', 28 + MOD(N, 3), 'Ж'), "
           "CAST('Ы' || MOD(N, 4) AS VARCHAR(5) CHARACTER SET WIN1251), CAST('' AS VARCHAR(5)), N, N / 3.0 "
           "FROM R");
  std::vector<QString> first;
  int rows = 0;
  for (q.ExecQuery(); !q.Eof(); q.Next(), ++rows) {
    std::vector<QVariant> values(size_t(q.FieldCount()));
    q.ReadRow(values.data());
    for (int i = 0; i < q.FieldCount(); ++i) {
      const QVariant expected = q.Fields(i).AsVariant();
      // ReadRow leaves a Null as an invalid QVariant while AsVariant returns VarNull, so the two
      // cannot be compared directly.
      if (VarIsNull(expected)) EXPECT_FALSE(values[size_t(i)].isValid()) << rows << ":" << i;
      else EXPECT_EQ(values[size_t(i)], expected) << rows << ":" << i;
    }
    // The first seven texts are kept, and later rows must point at the same character data: row 9
    // is compared with first[2]. Holding the strings also keeps their addresses from being reused.
    if (rows < 7) first.push_back(values[0].toString());
    else EXPECT_EQ(values[0].toString().constData(), first[size_t(rows % 7)].constData()) << rows;
  }
  EXPECT_EQ(rows, 300);
}

TEST_F(IBSQLTest, ParameterMarksInStringsAndCommentsStayText) {
  q.SetSQL("SELECT ':A' || CAST(:B AS VARCHAR(40)) /* :C */ FROM RDB$DATABASE -- :D\n");
  // Of the four marks only :B is a parameter; the others stand in a string literal, a block
  // comment and a line comment.
  ASSERT_EQ(q.ParamCount(), 1);
  // A bound value travels apart from the statement's text, so the quote and the DROP come back as
  // plain characters.
  q.ParamByName("B").SetAsString("x'; DROP TABLE GLBVAR; --");
  q.ExecQuery();
  EXPECT_EQ(q.Fields(0).AsString(), ":Ax'; DROP TABLE GLBVAR; --");
}

TEST_F(IBSQLTest, ValueKindsRoundTrip) {
  q.SetSQL("SELECT CAST(:I AS INTEGER), CAST(:BI AS BIGINT), CAST(:N AS NUMERIC(15,2)), CAST(:D AS DATE),"
           " CAST(:TS AS TIMESTAMP), CAST(:S AS VARCHAR(10)), CAST(:DS AS DATE), CAST(:M AS BLOB SUB_TYPE TEXT),"
           " CAST(:B AS BOOLEAN) FROM RDB$DATABASE");
  const QDateTime ts(QDate(2024, 2, 29), QTime(13, 45, 10, 250));
  q.ParamByName("I").SetAsInteger(-7);
  q.ParamByName("BI").SetAsInt64(9000000000LL);
  // The cast to two decimals rounds 12.345 to 12.35; the scale of -2 read below stands for those
  // two digits.
  q.ParamByName("N").SetAsDouble(12.345);
  // Day zero of the engine's date format, where a wrong offset would show at once.
  q.ParamByName("D").SetAsDate(QDate(1858, 11, 17));
  q.ParamByName("TS").SetAsDateTime(ts);
  q.ParamByName("S").SetAsString("Тест");
  q.ParamByName("DS").SetAsString("05.03.2021");  // the server reads dd.mm.yyyy
  // 40000 two-byte letters make 80000 bytes, beyond what a VARCHAR can hold, so the text has to
  // pass as a blob.
  q.ParamByName("M").SetAsString(QString(40000, QChar(u'я')));
  q.ParamByName("B").SetAsBoolean(true);
  q.ExecQuery();
  EXPECT_EQ(q.Fields(0).AsInteger(), -7);
  EXPECT_EQ(q.Fields(1).AsInt64(), 9000000000LL);
  EXPECT_EQ(q.Fields(2).Scale(), -2);
  EXPECT_DOUBLE_EQ(q.Fields(2).AsDouble(), 12.35);
  EXPECT_EQ(q.Fields(3).AsDate(), QDate(1858, 11, 17));
  EXPECT_EQ(q.Fields(4).AsDateTime(), ts);
  EXPECT_EQ(q.Fields(5).AsString(), "Тест");
  EXPECT_EQ(q.Fields(6).AsDate(), QDate(2021, 3, 5));
  EXPECT_EQ(q.Fields(7).DataType(), TIBDataType::Memo);
  EXPECT_EQ(q.Fields(7).AsString(), QString(40000, QChar(u'я')));
  EXPECT_TRUE(q.Fields(8).AsBoolean());
}

TEST_F(IBSQLTest, CyrillicRoundTripsAndLengthsCountCharacters) {
  // Exactly as long as the column allows in characters, but 2048 bytes in UTF-8; a limit counted
  // in bytes would refuse it.
  const QString value(1024, QChar(u'Ж'));
  q.SetSQL("INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (1, :CD, :VAL)");
  q.ParamByName("CD").SetAsString("Ключ");
  q.ParamByName("VAL").SetAsString(value);
  q.ExecQuery();
  // The prepared insert is reused with new values, one letter too long this time.
  q.ParamByName("CD").SetAsString("Длинный");
  q.ParamByName("VAL").SetAsString(value + "Ж");
  try {
    q.ExecQuery();
    FAIL() << "1025 characters fit into VARCHAR(1024)";
  } catch (const EIBError& e) {
    EXPECT_TRUE(e.Message().contains("string right truncation")) << e.Message().toStdString();
  }
  q.SetSQL("SELECT GLBV_CD, GLBV_VALUE, CHAR_LENGTH(GLBV_VALUE), OCTET_LENGTH(CAST(GLBV_VALUE AS VARCHAR(1024) "
           "CHARACTER SET WIN1251)) FROM GLBVAR");
  q.ExecQuery();
  // No ordering is needed: the failed insert left no row, and the first one is still there because
  // the transaction went on.
  EXPECT_EQ(q.Fields(0).AsString(), "Ключ");
  EXPECT_EQ(q.Fields(1).AsString(), value);
  EXPECT_EQ(q.Fields(2).AsInteger(), 1024);
  EXPECT_EQ(q.Fields(3).AsInteger(), 1024);  // stored as WIN1251, one byte a letter
}

// Every attachment uses UTF8, the set the layer sends texts in, whatever
// its Params say; asking for another set is refused before attaching.
TEST_F(IBSQLTest, EveryAttachmentUsesUtf8) {
  struct Case {
    QStringList Params;
    bool Opens;
  };
  const Case cases[] = {
      {ConnectParams("SYSDBA"), true},
      {{"user_name=SYSDBA"}, true},
      {{"user_name=SYSDBA", "lc_ctype=utf8"}, true},
      {{"user_name=SYSDBA", "lc_ctype=WIN1251"}, false},
      {{"user_name=SYSDBA", "lc_ctype=NONE"}, false},
  };
  for (const Case& c : cases) {
    TIBDatabase db;
    db.SetDatabaseName(DbPath());
    db.Params() = c.Params;
    try {
      db.Open();
    } catch (const EIBError& e) {
      EXPECT_FALSE(c.Opens) << c.Params.join(' ').toStdString();
      EXPECT_TRUE(e.Message().contains("все соединения используют UTF8")) << e.Message().toStdString();
      // The connection was refused as expected, so there is nothing to query.
      continue;
    }
    ASSERT_TRUE(c.Opens) << c.Params.join(' ').toStdString();
    TIBTransaction t;
    t.SetDefaultDatabase(&db);
    TIBSQL s;
    s.SetTransaction(&t);
    // Asks the engine which character set it recorded for this very attachment, so the check does
    // not rest on the client's own settings.
    s.SetSQL("SELECT TRIM(C.RDB$CHARACTER_SET_NAME), 'Ж' FROM MON$ATTACHMENTS A JOIN RDB$CHARACTER_SETS C "
             "ON C.RDB$CHARACTER_SET_ID = A.MON$CHARACTER_SET_ID WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION");
    s.ExecQuery();
    EXPECT_EQ(s.Fields(0).AsString(), "UTF8") << c.Params.join(' ').toStdString();
    EXPECT_EQ(s.Fields(1).AsString(), "Ж");
    t.Commit();
  }
}

TEST_F(IBSQLTest, ProceduresAndGenerators) {
  ExecCommitted({"CREATE GENERATOR GEN_T_ID",
                 "CREATE PROCEDURE P_SUM (A INTEGER, B INTEGER) RETURNS (S INTEGER) AS BEGIN S = A + B; END",
                 "CREATE PROCEDURE P_ROWS (N INTEGER) RETURNS (I INTEGER) AS BEGIN I = 0; "
                 "WHILE (I < N) DO BEGIN I = I + 1; SUSPEND; END END"});
  q.SetSQL("EXECUTE PROCEDURE P_SUM(:A, :B)");
  q.ParamByName("A").SetAsInteger(2);
  q.ParamByName("B").SetAsInteger(40);
  q.ExecQuery();
  EXPECT_EQ(q.SQLType(), TIBSQLType::ExecProcedure);
  // EXECUTE PROCEDURE returns its outputs as one row of fields, read without stepping a cursor.
  EXPECT_EQ(q.FieldByName("S").AsInteger(), 42);
  q.SetSQL("SELECT I FROM P_ROWS(:N)");
  q.ParamByName("N").SetAsInteger(3);
  int sum = 0;
  for (q.ExecQuery(); !q.Eof(); q.Next()) sum += q.Fields(0).AsInteger();
  // P_ROWS(3) suspends three times with 1, 2 and 3.
  EXPECT_EQ(sum, 6);
  EXPECT_EQ(q.RecordCount(), 3);
  q.SetSQL("SELECT GEN_ID(GEN_T_ID, 1) FROM RDB$DATABASE");
  q.ExecQuery();
  EXPECT_EQ(q.Fields(0).AsInt64(), 1);
  q.Close();
  // Running the prepared statement again evaluates GEN_ID once more, so the generator goes from 1
  // to 2.
  q.ExecQuery();
  EXPECT_EQ(q.Fields(0).AsInt64(), 2);
}

TEST_F(IBSQLTest, ServerErrorsKeepTextAndCodes) {
  try {
    Exec("SELECT * FROM NO_SUCH_TABLE");
    FAIL();
  } catch (const EIBError& e) {
    // The engine's code for an unknown object is kept beside the message, so a caller can tell
    // errors apart without parsing text.
    EXPECT_EQ(e.SQLCode(), -204);
    EXPECT_EQ(e.IBErrorCode(), 335544569);  // isc_dsql_error
    EXPECT_TRUE(e.Message().contains("Table unknown\n-NO_SUCH_TABLE")) << e.Message().toStdString();
  }
}

TEST_F(IBSQLTest, TransactionStatesRaiseAsExpected) {
  tr.StartTransaction();
  EXPECT_THROW(tr.StartTransaction(), EIBError);
  tr.Commit();
  // With no transaction active, Commit raises an error instead of passing silently.
  EXPECT_THROW(tr.Commit(), EDatabaseError);
  tr.SetAllowAutoStart(false);
  // Without autostart, a statement outside a transaction fails rather than opening one.
  EXPECT_THROW(Exec("SELECT 1 FROM RDB$DATABASE"), EIBError);
  tr.SetAllowAutoStart(true);
  Exec("SELECT 1 FROM RDB$DATABASE");  // starts by itself
  EXPECT_TRUE(tr.InTransaction());
  tr.Rollback();
  // Adding an unknown word raises nothing by itself; it is refused when the transaction starts.
  tr.Params() << "no_such_word";
  EXPECT_THROW(tr.StartTransaction(), EIBError);
}

TEST_F(IBSQLTest, CommitClosesOpenCursorRetainingKeepsIt) {
  Exec("INSERT INTO GLBVAR (LPU_ID, GLBV_CD) VALUES (1, 'A')");
  Exec("INSERT INTO GLBVAR (LPU_ID, GLBV_CD) VALUES (1, 'B')");
  q.SetSQL("SELECT GLBV_CD FROM GLBVAR ORDER BY 1");
  q.ExecQuery();
  // The cursor stands on 'A' here. The retaining commit keeps it open, so the following Next
  // reaches 'B'.
  tr.CommitRetaining();
  ASSERT_TRUE(q.Open());
  q.Next();
  EXPECT_EQ(q.Fields(0).AsString(), "B");
  tr.Commit();
  EXPECT_FALSE(q.Open());
}

TEST_F(IBSQLTest, SecondObjectOnForeignHandleLeavesOwnerOpen) {
  TIBDatabase plugin;
  // The second object borrows the attachment and does not own it, so closing it must leave the
  // owner connected.
  plugin.SetHandle(Db()->Handle());
  EXPECT_TRUE(plugin.Connected());
  EXPECT_FALSE(plugin.OwnsHandle());
  {
    TIBTransaction ptr;
    ptr.SetDefaultDatabase(&plugin);
    TIBSQL pq;
    pq.SetTransaction(&ptr);
    pq.SetSQL("SELECT COUNT(*) FROM GLBVAR");
    pq.ExecQuery();
    EXPECT_EQ(pq.Fields(0).AsInteger(), 0);
    // Closing the borrowing object still has to end the transaction started through it, as the
    // next check shows.
    plugin.Close();
    EXPECT_FALSE(ptr.InTransaction());
  }
  EXPECT_TRUE(Db()->Connected());
  Exec("SELECT COUNT(*) FROM GLBVAR");  // the owner's attachment still works
}

TEST(SqlScriptSplit, TerminatorsCommentsAndStrings) {
  const QString script =
      "/* head; */ CREATE TABLE A (X VARCHAR(5) DEFAULT ';');\n"
      "-- comment only; \n"
      "SET TERM ^ ;\n"
      "CREATE PROCEDURE P AS BEGIN\n  EXIT; -- end; here\nEND^\n"
      "SET TERM ; ^\n"
      "INSERT INTO A VALUES ('it''s; fine');\n"
      "SELECT \"a;b\" FROM A";
  // The two SET TERM lines steer the splitter and are not returned, which leaves four statements.
  // Semicolons in comments, strings and quoted names do not split, and the procedure keeps its
  // inner ones because ^ is the terminator there.
  const auto st = SplitSqlScript(script);
  ASSERT_EQ(st.size(), 4u);
  EXPECT_TRUE(st[0].Text.endsWith("DEFAULT ';')"));
  EXPECT_EQ(st[0].Line, 1);
  EXPECT_TRUE(st[1].Text.startsWith("CREATE PROCEDURE P"));
  EXPECT_TRUE(st[1].Text.endsWith("END"));
  EXPECT_EQ(st[1].Line, 4);
  EXPECT_EQ(st[2].Text, "INSERT INTO A VALUES ('it''s; fine')");
  EXPECT_EQ(st[2].Line, 8);
  // The last statement has no terminator and is still returned; the plain split accepts that.
  EXPECT_EQ(st[3].Text, "SELECT \"a;b\" FROM A");
}

TEST(SqlScriptSplit, TerminatorLengthIsBounded) {
  const struct { int Length; bool Accepted; } cases[] = {{32, true}, {33, false}, {100000, false}};
  for (const auto& c : cases) {
    const QString term(c.Length, u'x');
    // The text after SET TERM nearly matches the terminator at every position.
    const QString script = "SELECT 1 FROM RDB$DATABASE;\nSET TERM " + term + " ;\n" + QString(2000000, u'x');
    if (c.Accepted) {
      // A terminator of 32 characters, the longest allowed, is recognised even when it follows the
      // text without a space.
      const auto st = SplitSqlScript("SET TERM " + term + " ;\nSELECT 2 FROM RDB$DATABASE" + term + "\n");
      ASSERT_EQ(st.size(), 1u);
      EXPECT_EQ(st[0].Text.toStdString(), "SELECT 2 FROM RDB$DATABASE");
      continue;
    }
    try {
      SplitSqlScript(script);
      ADD_FAILURE() << c.Length;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "SET TERM в строке 2: знак конца оператора длиннее 32 символов");
    }
  }
}

// The checked split of an outside script: each kind of problem at its line;
// a valid script gives the same statements as the plain split.
TEST(SqlScriptSplit, CheckedSplitFindsTheProblemLine) {
  const struct {
    const char* Script;
    int Line;  // 0: valid
    const char* Problem;
  } cases[] = {
      {"SELECT 1 FROM RDB$DATABASE;\n-- tail comment", 0, ""},
      {"SET TERM ^ ;\nCREATE PROCEDURE P AS BEGIN EXIT; END^\nSET TERM ; ^\n", 0, ""},
      {"SELECT 1 FROM RDB$DATABASE;\nINSERT INTO T VALUES ('open;\nSELECT 2 FROM RDB$DATABASE;", 2,
       "Незакрытая строка в строке 2"},
      {"SELECT \"A;B FROM T;", 1, "Незакрытое имя в кавычках в строке 1"},
      {"SELECT 1 FROM RDB$DATABASE;\n\n/* open\n;", 3, "Незакрытый комментарий в строке 3"},
      {"SELECT 1 FROM RDB$DATABASE;\n\nSELECT 2 FROM RDB$DATABASE\n", 3,
       "Оператор без знака конца \";\" в строке 3"},
      {"SET TERM ^ ;\nCREATE PROCEDURE P AS BEGIN EXIT; END^\n", 3, "SET TERM ^ не возвращен к \";\" до конца скрипта"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Script);
    std::vector<TSqlStatement> st;
    TSqlScriptProblem problem;
    EXPECT_EQ(CheckSqlScript(QString::fromUtf8(c.Script), st, problem), c.Line == 0);
    EXPECT_EQ(problem.Line, c.Line);
    EXPECT_EQ(problem.Text, QString::fromUtf8(c.Problem));
    // A valid script must yield as many statements as the plain split, while a faulty one yields
    // none, not even those before the problem.
    if (c.Line == 0)
      EXPECT_EQ(st.size(), SplitSqlScript(QString::fromUtf8(c.Script)).size());
    else
      EXPECT_TRUE(st.empty());
  }
}

}  // namespace
