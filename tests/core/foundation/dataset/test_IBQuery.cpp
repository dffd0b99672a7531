// Queries with cached updates on a real database, the scratch queries, the
// ad-hoc runners and the text handlers of the database access object.
#include "AppHandlers.h"
#include "AppProc.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2DataSet.h"
#include "DTools2Qry.h"
#include "DbFixture.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "MsgRecorder.h"
#include "SqlRows.h"
#include "VarUtils.h"

#include <functional>

namespace {

class IBQueryTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    ExecCommitted({"CREATE TABLE T_EDIT (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40), DT DATE)"});
    ExecCommitted({"INSERT INTO T_EDIT VALUES (1, 'Один', '01.02.2024')",
                   "INSERT INTO T_EDIT VALUES (2, 'Два', NULL)",
                   "INSERT INTO T_EDIT VALUES (3, 'Три', '03.02.2024')"});
    Qry = std::make_unique<TIBQuery>();
    Qry->SetName("IBqryEdit");
    Qry->SetDatabase(Db());
    Qry->SetTransaction(DtMdObj()->IBTrRead());
    Qry->SetSQL("SELECT ID, NAME, DT FROM T_EDIT ORDER BY ID");
    Upd = std::make_unique<TIBUpdateSQL>();
    Upd->SetModifySQL("UPDATE T_EDIT SET ID = :ID, NAME = :NAME, DT = :DT WHERE ID = :OLD_ID");
    Upd->SetInsertSQL("INSERT INTO T_EDIT (ID, NAME, DT) VALUES (:ID, :NAME, :DT)");
    Upd->SetDeleteSQL("DELETE FROM T_EDIT WHERE ID = :OLD_ID");
    UpdateSqlSetTransaction(Upd.get(), DtMdObj()->IBTrWrite());
    Qry->SetUpdateObject(Upd.get());
    Qry->SetCachedUpdates(true);
    Qry->Open();
  }
  void TearDown() override {
    Qry.reset();
    Upd.reset();
    DbTest::TearDown();
  }
  // "id:name" of the committed rows, read on a fresh read.
  QString Stored() {
    TIBQuery q;
    q.SetDatabase(Db());
    q.SetTransaction(DtMdObj()->IBTrRead());
    q.SetSQL("SELECT ID, NAME FROM T_EDIT ORDER BY ID");
    // read committed: a fresh query sees every committed change
    q.Open();
    QStringList out;
    for (; !q.Eof(); q.Next()) out << q.Field(0)->AsString() + ":" + q.Field(1)->AsString();
    return out.join(",");
  }
  void EditThree() {
    ASSERT_TRUE(Qry->Locate("ID", 1));
    Qry->Edit();
    Qry->FieldByName("NAME")->SetAsString("Один!");
    Qry->Post();
    ASSERT_TRUE(Qry->Locate("ID", 2));
    Qry->Delete();
    Qry->Append();
    Qry->FieldByName("ID")->SetAsInteger(4);
    Qry->FieldByName("NAME")->SetAsString("Четыре");
    Qry->Post();
  }
  std::unique_ptr<TIBQuery> Qry;
  std::unique_ptr<TIBUpdateSQL> Upd;
};

}  // namespace

TEST_F(IBQueryTest, FieldsFromTheDatabase) {
  EXPECT_EQ(Qry->RecordCount(), 3);
  EXPECT_EQ(Qry->FieldByName("ID")->DataType(), ftInteger);
  EXPECT_EQ(Qry->FieldByName("DT")->DataType(), ftDate);
  EXPECT_EQ(Qry->FieldByName("NAME")->AsString(), QString::fromUtf8("Один"));
  Qry->Next();
  EXPECT_TRUE(Qry->FieldByName("DT")->IsNull());
  EXPECT_TRUE(VarIsNull(Qry->FieldByName("DT")->Value()));
}

// Without cached updates a refused post keeps the edit open with the new
// values and the row as it was; cancelling and closing leave nothing behind.
TEST_F(IBQueryTest, RefusedDirectPostKeepsTheRowAsLoaded) {
  Qry->SetCachedUpdates(false);
  TIBTransaction* tr = DtMdObj()->IBTrWrite();
  tr->StartTransaction();
  ASSERT_TRUE(Qry->Locate("ID", 1));
  Qry->Edit();
  Qry->FieldByName("ID")->SetAsInteger(3);  // the key of another row
  EXPECT_THROW(Qry->Post(), EIBError);
  EXPECT_EQ(Qry->State(), dsEdit);
  EXPECT_EQ(Qry->FieldByName("ID")->AsInteger(), 3);
  Qry->Cancel();
  EXPECT_EQ(Qry->FieldByName("ID")->AsInteger(), 1);
  EXPECT_EQ(Qry->FieldByName("NAME")->AsString(), QString::fromUtf8("Один"));
  Qry->Edit();
  Qry->FieldByName("NAME")->SetAsString("Первый");
  Qry->Post();
  tr->Commit();
  Qry->Close();
  EXPECT_EQ(Stored(), QString::fromUtf8("1:Первый,2:Два,3:Три"));
}

// A refused insert keeps its values for another try and adds no row; the
// insert after a posted one starts empty.
TEST_F(IBQueryTest, RefusedDirectInsertKeepsItsValuesForAnotherTry) {
  Qry->SetCachedUpdates(false);
  TIBTransaction* tr = DtMdObj()->IBTrWrite();
  tr->StartTransaction();
  Qry->Append();
  Qry->FieldByName("ID")->SetAsInteger(2);  // the key of another row
  Qry->FieldByName("NAME")->SetAsString("Пять");
  EXPECT_THROW(Qry->Post(), EIBError);
  EXPECT_EQ(Qry->State(), dsInsert);
  EXPECT_EQ(Qry->RecordCount(), 3);
  EXPECT_EQ(Qry->FieldByName("NAME")->AsString(), QString::fromUtf8("Пять"));
  Qry->FieldByName("ID")->SetAsInteger(5);
  Qry->Post();
  EXPECT_EQ(Qry->RecordCount(), 4);
  EXPECT_EQ(Qry->FieldByName("ID")->AsInteger(), 5);
  EXPECT_EQ(Qry->FieldByName("NAME")->AsString(), QString::fromUtf8("Пять"));
  Qry->Append();
  EXPECT_TRUE(Qry->FieldByName("ID")->IsNull());
  EXPECT_TRUE(Qry->FieldByName("NAME")->IsNull());
  Qry->Cancel();
  tr->Commit();
  Qry->Close();
  EXPECT_EQ(Stored(), QString::fromUtf8("1:Один,2:Два,3:Три,5:Пять"));
}

TEST_F(IBQueryTest, ApplyUpdatesInTransCommitsAllKinds) {
  EditThree();
  EXPECT_TRUE(Qry->UpdatesPending());
  EXPECT_EQ(Stored(), QString::fromUtf8("1:Один,2:Два,3:Три"));  // nothing written before applying
  EXPECT_TRUE(ApplyUpdatesInTrans(Qry.get(), DtMdObj()->IBTrWrite()));
  EXPECT_FALSE(Qry->UpdatesPending());
  EXPECT_FALSE(DtMdObj()->IBTrWrite()->InTransaction());
  EXPECT_EQ(Stored(), QString::fromUtf8("1:Один!,3:Три,4:Четыре"));
  DataSetReopenLocate(Qry.get(), "ID");
  EXPECT_EQ(Qry->FieldByName("ID")->AsInteger(), 4);
  EXPECT_EQ(Qry->RecordCount(), 3);
}

TEST_F(IBQueryTest, FailedApplyRollsBackReopensAndKeepsPosition) {
  EditThree();
  Qry->Append();
  Qry->FieldByName("ID")->SetAsInteger(3);  // duplicate key
  Qry->Post();
  ASSERT_TRUE(Qry->Locate("ID", 3));
  const int recNo = Qry->RecNo();
  EXPECT_THROW(ApplyUpdatesKeepPos(Qry.get(), DtMdObj()->IBTrWrite()), EIBError);
  EXPECT_FALSE(DtMdObj()->IBTrWrite()->InTransaction());
  EXPECT_EQ(Stored(), QString::fromUtf8("1:Один,2:Два,3:Три"));
  EXPECT_FALSE(Qry->UpdatesPending());  // reopened: the edits are gone
  EXPECT_EQ(Qry->RecNo(), recNo);
}

TEST_F(IBQueryTest, ApplyUpdatesKeepPosStaysOnTheRow) {
  EditThree();
  ASSERT_TRUE(Qry->Locate("ID", 3));
  ApplyUpdatesKeepPos(Qry.get(), DtMdObj()->IBTrWrite());
  EXPECT_EQ(Qry->FieldByName("ID")->AsInteger(), 3);
  EXPECT_EQ(Stored(), QString::fromUtf8("1:Один!,3:Три,4:Четыре"));
}

// The routines that apply cached updates use a caller's transaction and
// leave it to him: a failure keeps his earlier writes and the rows pending;
// the rows are forgotten only when his commit succeeds, so a failed commit
// and a retry write every row once.
TEST_F(IBQueryTest, ApplyInTheCallersTransaction) {
  TIBTransaction* tr = DtMdObj()->IBTrWrite();
  // A commit fails while row 99 is in it.
  ExecCommitted({"CREATE TRIGGER T_EDIT_COMMIT ON TRANSACTION COMMIT AS DECLARE X INTEGER; BEGIN "
                 "IF (EXISTS (SELECT 1 FROM T_EDIT WHERE ID = 99)) THEN X = 1 / 0; END"});
  TIBSQL callers;
  callers.SetDatabase(Db());
  callers.SetTransaction(tr);
  const auto callerWrites = [&](int id) {
    callers.SetSQL(QStringLiteral("INSERT INTO T_EDIT (ID, NAME) VALUES (%1, 'Вызов')").arg(id));
    callers.ExecQuery();
  };
  EditThree();
  Qry->Append();
  Qry->FieldByName("ID")->SetAsInteger(3);  // duplicate key
  Qry->Post();
  for (const auto& apply : std::vector<std::function<void()>>{
           [&] { ApplyUpdatesKeepPos(Qry.get(), tr); }, [&] { ApplyUpdatesInTrans(Qry.get(), tr); }}) {
    tr->StartTransaction();
    callerWrites(7);
    EXPECT_THROW(apply(), EIBError);
    ASSERT_TRUE(tr->InTransaction());
    callers.SetSQL("SELECT COUNT(*) FROM T_EDIT WHERE ID = 7");
    callers.ExecQuery();
    EXPECT_EQ(callers.Fields(0).AsInteger(), 1);  // the caller's write survives
    callers.Close();
    EXPECT_TRUE(Qry->UpdatesPending());
    tr->Rollback();
  }
  for (Qry->First(); !Qry->Eof() && !(Qry->FieldByName("ID")->AsInteger() == 3 && Qry->UpdateStatus() == usInserted);)
    Qry->Next();
  ASSERT_FALSE(Qry->Eof());
  Qry->Edit();
  Qry->FieldByName("ID")->SetAsInteger(5);
  Qry->Post();
  // The caller's commit fails: the rows stay pending; the retry writes each once.
  tr->StartTransaction();
  callerWrites(99);
  ASSERT_TRUE(ApplyUpdatesInTrans(Qry.get(), tr));
  EXPECT_TRUE(Qry->UpdatesPending());
  EXPECT_ANY_THROW(tr->Commit());
  ASSERT_TRUE(tr->InTransaction());
  tr->Rollback();
  EXPECT_TRUE(Qry->UpdatesPending());
  tr->StartTransaction();
  callerWrites(7);
  ASSERT_TRUE(ApplyUpdatesInTrans(Qry.get(), tr));
  tr->Commit();
  EXPECT_FALSE(Qry->UpdatesPending());
  EXPECT_EQ(Stored(), QString::fromUtf8("1:Один!,3:Три,4:Четыре,5:,7:Вызов"));
  // Nothing pending: applying again in a transaction of the caller's writes nothing.
  tr->StartTransaction();
  ApplyUpdatesKeepPos(Qry.get(), tr);
  tr->Commit();
  EXPECT_EQ(Stored(), QString::fromUtf8("1:Один!,3:Три,4:Четыре,5:,7:Вызов"));
}

TEST_F(IBQueryTest, PostAndApplyUpdatesRespectsTheCallersTransaction) {
  TIBTransaction* tr = DtMdObj()->IBTrWrite();
  EXPECT_TRUE(PostAndApplyUpdates(tr, Qry.get()));  // nothing pending
  EXPECT_FALSE(tr->InTransaction());
  tr->StartTransaction();
  Qry->Edit();
  Qry->FieldByName("NAME")->SetAsString("Изменено");
  EXPECT_TRUE(PostAndApplyUpdates(tr, Qry.get()));
  EXPECT_TRUE(tr->InTransaction());  // neither committed nor ended
  tr->Rollback();
  EXPECT_EQ(Stored(), QString::fromUtf8("1:Один,2:Два,3:Три"));

  // Own transaction and a failure: shown, rolled back, still pending.
  MsgRecorder boxes;
  Qry->Edit();
  Qry->FieldByName("ID")->SetAsInteger(2);
  EXPECT_FALSE(PostAndApplyUpdates(tr, Qry.get()));
  EXPECT_FALSE(tr->InTransaction());
  EXPECT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_TRUE(Qry->UpdatesPending());
  CancelEditOrUpdates(Qry.get());
  EXPECT_FALSE(Qry->UpdatesPending());
  EXPECT_EQ(Qry->FieldByName("ID")->AsInteger(), 1);
}

// One save writing two datasets in one transaction: when the second fails
// at the server, the rollback leaves the rows of both pending; once the
// second is mended, the retry writes both, and after the commit nothing is
// pending any more (a further save writes no row again).
TEST_F(IBQueryTest, AFailedLaterDatasetLeavesEveryRowPendingForTheRetry) {
  ExecCommitted({"CREATE TABLE T_CODE (ID INTEGER NOT NULL PRIMARY KEY, CODE VARCHAR(8) NOT NULL UNIQUE)"});
  ExecCommitted({"INSERT INTO T_CODE VALUES (1, 'A')"});
  TIBQuery codes;
  codes.SetName("IBqryCode");
  codes.SetDatabase(Db());
  codes.SetTransaction(DtMdObj()->IBTrRead());
  codes.SetSQL("SELECT ID, CODE FROM T_CODE ORDER BY ID");
  TIBUpdateSQL codesUpd;
  codesUpd.SetModifySQL("UPDATE T_CODE SET CODE = :CODE WHERE ID = :OLD_ID");
  codesUpd.SetInsertSQL("INSERT INTO T_CODE (ID, CODE) VALUES (:ID, :CODE)");
  codesUpd.SetDeleteSQL("DELETE FROM T_CODE WHERE ID = :OLD_ID");
  UpdateSqlSetTransaction(&codesUpd, DtMdObj()->IBTrWrite());
  codes.SetUpdateObject(&codesUpd);
  codes.SetCachedUpdates(true);
  codes.Open();
  TIBTransaction* tr = DtMdObj()->IBTrWrite();
  auto save = [&] {
    tr->StartTransaction();
    try {
      Qry->ApplyUpdates();
      codes.ApplyUpdates();
      tr->Commit();
      Qry->CommitUpdates();
      codes.CommitUpdates();
      return true;
    } catch (const EIBError&) {
      tr->Rollback();
      return false;
    }
  };
  auto storedCodes = [&] { return SqlRows(Db(), "SELECT ID, CODE FROM T_CODE ORDER BY ID").join(' '); };

  EditThree();
  codes.Append();
  codes.FieldByName("ID")->SetAsInteger(2);
  codes.FieldByName("CODE")->SetAsString("A");  // refused by the server: the code is taken
  codes.Post();
  EXPECT_FALSE(save());
  EXPECT_EQ(Stored(), QString::fromUtf8("1:Один,2:Два,3:Три"));
  EXPECT_EQ(storedCodes(), "1,A");
  EXPECT_TRUE(Qry->UpdatesPending());
  EXPECT_TRUE(codes.UpdatesPending());

  ASSERT_TRUE(codes.Locate("ID", 2));
  codes.Edit();
  codes.FieldByName("CODE")->SetAsString("B");
  codes.Post();
  ASSERT_TRUE(save());
  EXPECT_EQ(Stored(), QString::fromUtf8("1:Один!,3:Три,4:Четыре"));
  EXPECT_EQ(storedCodes(), "1,A 2,B");
  EXPECT_FALSE(Qry->UpdatesPending());
  EXPECT_FALSE(codes.UpdatesPending());
  ASSERT_TRUE(save());  // nothing written twice: an insert again would break the keys
  EXPECT_EQ(Stored(), QString::fromUtf8("1:Один!,3:Три,4:Четыре"));
  EXPECT_EQ(storedCodes(), "1,A 2,B");
}

TEST_F(IBQueryTest, UpdateRecordAndUpdateErrorHooks) {
  QStringList kinds;
  Qry->OnUpdateRecord = [&](TDataSet* ds, TUpdateKind kind, TUpdateAction& action) {
    kinds << QString::number(kind);
    if (kind == ukInsert) ds->FieldByName("NAME")->SetAsString("из обработчика");
    static_cast<TIBQuery*>(ds)->UpdateObject()->Apply(kind);
    action = uaApplied;
  };
  int errors = 0;
  Qry->OnUpdateError = [&](TDataSet*, const std::exception&, TUpdateKind, TUpdateAction& action) {
    ++errors;
    action = uaSkip;
  };
  EditThree();
  Qry->Append();
  Qry->FieldByName("ID")->SetAsInteger(1);  // fails, skipped
  Qry->Post();
  TIBTransaction* tr = DtMdObj()->IBTrWrite();
  tr->StartTransaction();
  Qry->ApplyUpdates();
  tr->Commit();
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(kinds.size(), 4);
  EXPECT_TRUE(Qry->UpdatesPending());  // the skipped row
  EXPECT_EQ(Stored(), QString::fromUtf8("1:Один!,3:Три,4:из обработчика"));
}

TEST_F(IBQueryTest, DtMdQryAndAdHocRunners) {
  TDtMdQry qry(nullptr, DtMdObj());
  EXPECT_EQ(qry.IBqryWrite1()->Transaction(), DtMdObj()->IBTrWrite());
  EXPECT_EQ(qry.IBqryRead3()->Transaction(), DtMdObj()->IBTrRead());
  EXPECT_EQ(QryGetValue(qry.IBqryRead1(), "SELECT NAME FROM T_EDIT WHERE ID = 3", 0).toString(),
            QString::fromUtf8("Три"));
  EXPECT_TRUE(VarIsNull(QryGetValue(qry.IBqryRead1(), "SELECT NAME FROM T_EDIT WHERE ID = 9", 0)));
  QStringList handled;
  auto prev = SetAppExceptionHandler([&](QObject*, const std::exception& e) { handled << ExceptionMessage(e); });
  EXPECT_TRUE(VarIsEmpty(QryGetValue(qry.IBqryRead1(), "SELECT X FROM NO_TABLE", 0)));
  SetAppExceptionHandler(prev);
  EXPECT_EQ(handled.size(), 1);
  QString err;
  EXPECT_EQ(QryOpenSql(qry.IBqryRead2(), "SELECT * FROM NO_TABLE", err), nullptr);
  EXPECT_TRUE(err.startsWith("Ошибка сервера базы данных\nError: ") && err.endsWith(", SQL: SELECT * FROM NO_TABLE"))
      << err.toStdString();
  TIBQuery* q = QryOpenSql(qry.IBqryRead2(), "SELECT ID FROM T_EDIT ORDER BY ID", err);
  ASSERT_NE(q, nullptr);
  EXPECT_TRUE(err.isEmpty());
  EXPECT_EQ(q->FieldByName("ID")->AsInteger(), 1);
  DtMdObj()->IBTrWrite()->StartTransaction();
  EXPECT_FALSE(SqlExec(DtMdObj()->IBSQLWrite(), "INSERT INTO T_EDIT (ID) VALUES (1)", err));
  EXPECT_FALSE(err.isEmpty());
  EXPECT_FALSE(err.contains("SQL:"));
  EXPECT_TRUE(SqlExec(DtMdObj()->IBSQLWrite(), "INSERT INTO T_EDIT (ID) VALUES (5)", err));
  EXPECT_TRUE(err.isEmpty());
  DtMdObj()->IBTrWrite()->Rollback();
}

TEST_F(IBQueryTest, OnSetTextHandlersAndFieldSizes) {
  using namespace std::placeholders;
  TDtMdObj* obj = DtMdObj();
  TField* name = Qry->FieldByName("NAME");
  TField* dt = Qry->FieldByName("DT");
  Qry->Edit();
  name->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextNull, obj);
  name->SetText("   ");
  EXPECT_TRUE(name->IsNull());
  name->SetText(" a ");
  EXPECT_EQ(name->Value().toString(), " a ");
  name->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextUpper, obj);
  name->SetText(QString::fromUtf8("иванов"));
  EXPECT_EQ(name->AsString(), QString::fromUtf8("ИВАНОВ"));
  dt->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextDate, obj);
  dt->SetText("  .  .    ");
  EXPECT_TRUE(dt->IsNull());
  dt->SetText("05.03.2024");
  EXPECT_EQ(dt->AsDate(), QDate(2024, 3, 5));
  EXPECT_THROW(dt->SetText("05.  .    "), EConvertError);
  EXPECT_EQ(dt->AsDate(), QDate(2024, 3, 5));
  Qry->Cancel();

  EXPECT_EQ(GetFieldSize("prs_surname"), 40);
  EXPECT_EQ(GetFieldSize("JOB_NAME"), 240);
  EXPECT_EQ(GetFieldSize("NAME"), -1);
  QObject dm;
  auto* q = new TIBQuery(&dm);
  q->AddField("PRS_SURNAME", ftString, 10);
  q->AddField("JOB_NAME", ftString, 10);
  q->AddField("PRS_NAME", ftWideString, 10);
  DtMdApplyFieldSizes(&dm);
  EXPECT_EQ(q->FieldByName("PRS_SURNAME")->Size(), 40);
  EXPECT_EQ(q->FieldByName("JOB_NAME")->Size(), 240);
  EXPECT_EQ(q->FieldByName("PRS_NAME")->Size(), 10);
}

// A modify writes only the columns changed since the row was read, each
// checked against its value read: another's change of another column stays,
// of the same column refuses the save and the edit stays in the row; a row
// posted unchanged writes nothing.
TEST_F(IBQueryTest, AModifyWritesOnlyWhatItsUserChanged) {
  TIBTransaction* tr = DtMdObj()->IBTrWrite();
  const auto apply = [&] {
    tr->StartTransaction();
    try {
      Qry->ApplyUpdates();
      tr->Commit();
      Qry->CommitUpdates();
      return QString();
    } catch (const EDatabaseError& e) {
      tr->Rollback();
      return ExceptionMessage(e);
    }
  };
  const auto edit = [&](int id, const char* field, const QVariant& v) {
    ASSERT_TRUE(Qry->Locate("ID", id));
    Qry->Edit();
    Qry->FieldByName(field)->SetValue(v);
    Qry->Post();
  };
  ExecCommitted({"UPDATE T_EDIT SET DT = '05.05.2025' WHERE ID = 1", "UPDATE T_EDIT SET NAME = 'Три!' WHERE ID = 3"});
  edit(1, "NAME", QString::fromUtf8("Первый"));
  edit(3, "NAME", QString::fromUtf8("Три"));  // the value read: nothing to write
  EXPECT_EQ(apply(), QString());
  EXPECT_EQ(ValueCommitted("SELECT DT FROM T_EDIT WHERE ID = 1").toDate(), QDate(2025, 5, 5));
  EXPECT_EQ(Stored(), QString::fromUtf8("1:Первый,2:Два,3:Три!"));
  // Another user's write of the very value written here refuses too: two
  // increments of one counter from the same value would otherwise count once.
  edit(3, "NAME", QString::fromUtf8("Три!"));
  EXPECT_EQ(apply(), cRowChangedByAnother);
  Qry->CancelUpdates();

  ExecCommitted({"UPDATE T_EDIT SET NAME = 'Второй' WHERE ID = 2"});
  edit(2, "NAME", QString::fromUtf8("Два?"));
  EXPECT_EQ(apply(), cRowChangedByAnother);
  ASSERT_TRUE(Qry->Locate("ID", 2));
  EXPECT_EQ(Qry->FieldByName("NAME")->AsString(), QString::fromUtf8("Два?"));
  EXPECT_TRUE(Qry->UpdatesPending());
  EXPECT_EQ(Stored(), QString::fromUtf8("1:Первый,2:Второй,3:Три!"));
  // A row deleted meanwhile refuses too.
  ExecCommitted({"DELETE FROM T_EDIT WHERE ID = 2"});
  EXPECT_EQ(apply(), cRowChangedByAnother);
  // A row's UPDATE run as a plain row statement would write every column as
  // read: it raises and writes nothing.
  Qry->CancelUpdates();
  ASSERT_TRUE(Qry->Locate("ID", 1));
  TIBSQL whole(Qry.get());
  whole.SetSQL("UPDATE T_EDIT SET NAME = 'x' || :NAME WHERE ID = :ID");
  tr->StartTransaction();
  whole.SetTransaction(tr);
  EXPECT_THROW(Qry->ExecRowStatement(&whole), EDatabaseError);
  tr->Commit();
  EXPECT_EQ(Stored(), QString::fromUtf8("1:Первый,3:Три!"));
}

// The modify's text splits at its top level only: a subquery's WHERE, a
// quoted colon and a parameterless stamp stay whole; expressions are checked
// with the values read.
TEST(ChangedColumnsUpdate, SplitsTheModifyAndChecksTheWrittenColumns) {
  QString table, where;
  std::vector<TColumnWrite> sets;
  ASSERT_TRUE(SplitModifySql("update T_EDIT E set E.NAME = COALESCE(:NAME, 'a:b'), DT = (SELECT MAX(DT) FROM T_EDIT "
                             "WHERE ID <> :ID), STAMP = CURRENT_TIMESTAMP where E.ID = :OLD_ID",
                             table, sets, where));
  EXPECT_EQ(table, "T_EDIT E");
  EXPECT_EQ(where, "E.ID = :OLD_ID");
  ASSERT_EQ(sets.size(), 3u);
  EXPECT_EQ(SqlParamNames(sets[0].Expr), QStringList{"NAME"});
  EXPECT_EQ(ChangedColumnsUpdate(table, where, sets),
            "UPDATE T_EDIT E SET E.NAME = COALESCE(:NAME, 'a:b'), DT = (SELECT MAX(DT) FROM T_EDIT WHERE ID <> :ID), "
            "STAMP = CURRENT_TIMESTAMP WHERE (E.ID = :OLD_ID) AND (E.NAME IS NOT DISTINCT FROM COALESCE(:OLD_NAME, 'a:b')) "
            "AND (DT IS NOT DISTINCT FROM (SELECT MAX(DT) FROM T_EDIT WHERE ID <> :OLD_ID))");
  EXPECT_FALSE(SplitModifySql("EXECUTE PROCEDURE P(:ID)", table, sets, where));
  EXPECT_TRUE(ChangedColumnsUpdate(table, where, {}).isEmpty());
}

// A column the row shows otherwise than stored (here through an expression)
// is read bare too: the modify checks the stored value read, and a second
// save checks the value the first one wrote.
TEST_F(IBQueryTest, AColumnShownOtherwiseIsCheckedAsStored) {
  Qry->SetSQL("SELECT ID, NAME || '!' AS NAME, NAME AS STORED_NAME, DT FROM T_EDIT ORDER BY ID");
  Qry->SetStoredField("NAME", "STORED_NAME");
  Qry->Open();
  TIBTransaction* tr = DtMdObj()->IBTrWrite();
  for (const char* name : {"Второй", "Второй!"}) {
    ASSERT_TRUE(Qry->Locate("ID", 2));
    Qry->Edit();
    Qry->FieldByName("NAME")->SetAsString(QString::fromUtf8(name));
    Qry->Post();
    tr->StartTransaction();
    EXPECT_NO_THROW(Qry->ApplyUpdates()) << name;
    tr->Commit();
    Qry->CommitUpdates();
    EXPECT_EQ(ValueCommitted("SELECT NAME FROM T_EDIT WHERE ID = 2").toString(), QString::fromUtf8(name));
  }
}
