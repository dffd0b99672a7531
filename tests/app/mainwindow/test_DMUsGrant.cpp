// The users data module: who may do what, the checks of the editor's values,
// the powers of attorney on the embedded database, and against a Firebird
// server on 127.0.0.1 the server users and roles that saving, deleting,
// revoking, importing and exporting leave behind.
#include "AppDef.h"
#include "AppHandlers.h"
#include "Exceptions.h"
#include "AppPublObj.h"
#include "DMObj.h"
#include "DMUsGrant.h"
#include "DataSet.h"
#include "DbConnect.h"
#include "DbFixture.h"
#include "FbTestServer.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "MsgRecorder.h"
#include "PasswordIB.h"
#include "StrList.h"
#include "UnUsGrant.h"
#include "VarUtils.h"

#include <QComboBox>
#include <QFile>
#include <QHostAddress>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUuid>

namespace {
// Replaces the whole global privilege record before setting the two names, so nothing from an
// earlier log-in survives into the next case. Only this in-process record changes; the database
// connection stays as it is.
void LogInAs(const QString& user, const QString& role = QString()) {
  *gPrivVar = TPrivVar();
  gPrivVar->UserName = user;
  gPrivVar->RoleName = role;
}

// The entity as the editor leaves it for a new user.
void FillUser(TUsGrant* u, const QString& name, const QString& role, const QString& pwd) {
  u->Clear();
  u->SetUserName(name);
  u->SetRoleName(role);
  u->SetPassword(pwd);
  // The confirmation repeats the password, so the comparison in CheckUser() passes and a test that
  // wants a mismatch has to set it itself.
  u->SetPasswordConfirm(pwd);
}
}  // namespace

// Fixture on the embedded database: the module under test is built on the data module object of
// DbTest and starts with SYSDBA logged in. A test that needs another user calls LogInAs() again.
class DMUsGrantTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    FPubl.Install();  // the program's exception handler: errors become boxes
    LogInAs(QStringLiteral("SYSDBA"));
    Dm = std::make_unique<TDtMdUsGrant>(nullptr, DtMdObj());
  }
  void TearDown() override {
    // The module was built on DtMdObj(), so it goes before the base fixture cleans up.
    Dm.reset();
    DbTest::TearDown();
  }
  // The int is wrapped in a QVariant again, which is why callers write toInt() once more; a null
  // value counts as 0.
  QVariant Count(const QString& sql) { return ValueCommitted(sql).toInt(); }
  // Declared before Dm: members are destroyed in reverse order, so the handler outlives the module
  // even if TearDown() did not run to its end.
  TAppPublObj FPubl;
  std::unique_ptr<TDtMdUsGrant> Dm;
};

// Crosses four log-ins with six actions. The expected refusal text also decides the expected
// result: an empty text means CheckAction() returns true and shows nothing.
TEST_F(DMUsGrantTest, PermissionsFollowTheLogIn) {
  const QString add = QStringLiteral("Добавление новых записей разрешено только для пользователя 'SYSDBA' или роли 'RDB$ADMIN'.");
  const QString edt = QStringLiteral("Изменение записей разрешено только для пользователя 'SYSDBA' или роли 'RDB$ADMIN'.");
  const QString del = QStringLiteral("Удаление записей разрешено только для пользователя 'SYSDBA' или 'ADMIN_DB'.");
  const QString role = QStringLiteral("Удаление роли разрешено только для пользователя 'SYSDBA' или 'ADMIN_DB'.");
  const QString exp = QStringLiteral(
      "Экспорт списка пользователей в БД безопасности SQL сервера доступен только для пользователя 'SYSDBA'!");
  const QString imp = QStringLiteral(
      "Импорт списка пользователей из БД безопасности SQL сервера доступен только для пользователя 'SYSDBA'!");
  // The order here is the order of the texts in Case::Refusals; a new action needs a new column in
  // every row and a higher bound in the loop below.
  const TUsGrantAction actions[] = {TUsGrantAction::Add,        TUsGrantAction::Edit,   TUsGrantAction::Delete,
                                    TUsGrantAction::DeleteRole, TUsGrantAction::Export, TUsGrantAction::Import};
  struct Case {
    const char* User;
    const char* Role;
    QStringList Refusals;  // per action, empty = allowed
  };
  // The lower-case names in the first two rows pin that case does not matter. The two kinds of
  // power do not contain each other: role RDB$ADMIN may add and edit but not delete, user ADMIN_DB
  // may delete but not add or edit. Export and import are left to SYSDBA alone.
  const Case cases[] = {
      {"sysdba", "", {"", "", "", "", "", ""}},
      {"IVANOV", "rdb$admin", {"", "", del, role, exp, imp}},
      {"ADMIN_DB", "", {add, edt, "", "", exp, imp}},
      {"DOCTOR", "RL_DOCTR", {add, edt, del, role, exp, imp}},
  };
  for (const Case& c : cases) {
    LogInAs(QString::fromLatin1(c.User), QString::fromLatin1(c.Role));
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE(std::string(c.User) + " action " + std::to_string(i));
      // A new recorder for each action; with a shared one Last() would still hold the previous
      // refusal when an allowed action shows no box.
      MsgRecorder rec;
      EXPECT_EQ(TDtMdUsGrant::CheckAction(actions[i]), c.Refusals[i].isEmpty());
      EXPECT_EQ(rec.Last(), c.Refusals[i]);
    }
  }
}

// Pins which error wins when several values are bad, since CheckUser() reports one at a time.
// Later rows repair the earlier fields to reach the next check.
TEST_F(DMUsGrantTest, CheckUserInOrder) {
  const QDate today = QDate::currentDate();
  struct Case {
    const char* Name;
    // The rows with 3 are inserts, those with 2 edits; the mode decides whether an empty password
    // is an error.
    int Mode;
    QString User, Pwd, Confirm, Role;
    // A null end date leaves the period open. The start date is not set by the test: the expected
    // text of the "dates" row relies on Clear() leaving it at today.
    QVariant End;
    QString Error;  // empty = passes
  };
  const QString m3 = QStringLiteral("Не задан пароль!"), diff = QStringLiteral("Пароли не совпадают!");
  const QString noRole = QStringLiteral("Не задана роль!");
  // The first row is wrong in name, password, confirmation and role, yet only the name is
  // reported. The second has a name, so the blank password comes up before the blank role. In
  // "edit without password" the confirmation "zz" is ignored because no password was typed. An end
  // date equal to the start passes, one day earlier does not.
  const Case cases[] = {
      {"empty name first", 3, "  ", "", "x", "", VarNull(), "Не указано значение поля 'Имя пользователя'"},
      {"insert needs a password", 3, "A", " ", " ", "", VarNull(), m3},
      {"insert compares", 3, "A", "1", "2", "RL_DOCTR", VarNull(), diff},
      {"edit without password", 2, "A", "", "zz", "RL_DOCTR", VarNull(), ""},
      {"edit compares a typed one", 2, "A", "1", "2", "RL_DOCTR", VarNull(), diff},
      {"role", 2, "A", "", "", " ", VarNull(), noRole},
      {"dates", 3, "A", "1", "1", "RL_DOCTR", today.addDays(-1),
       QStringLiteral("Дата нач: %1 > Дата кон: %2").arg(DateToStr(today), DateToStr(today.addDays(-1)))},
      {"same day", 3, "A", "1", "1", "RL_DOCTR", today, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    MsgRecorder rec;
    Dm->UsGrant->Clear();
    Dm->UsGrant->SetUserName(c.User);
    Dm->UsGrant->SetPassword(c.Pwd);
    Dm->UsGrant->SetPasswordConfirm(c.Confirm);
    Dm->UsGrant->SetRoleName(c.Role);
    Dm->UsGrant->SetDtEnd(c.End);
    EXPECT_EQ(Dm->CheckUser(c.Mode), c.Error.isEmpty());
    // A pass must be silent, not merely return true. For an error only the end of the box text is
    // compared, so text in front of the message does not matter.
    if (c.Error.isEmpty())
      EXPECT_TRUE(rec.Boxes().empty());
    else
      EXPECT_TRUE(rec.Last().endsWith(c.Error)) << rec.Last().toStdString();
  }
}

// The set is ASCII letters, digits and ! # @ _. The dollar sign is outside it, while the role
// RDB$ADMIN is saved successfully further down, so role names are not held to this set.
TEST_F(DMUsGrantTest, AllowedCharacters) {
  for (QChar c : QStringLiteral("AZaz09!#@_")) EXPECT_TRUE(TDtMdUsGrant::IsAllowedChar(c)) << int(c.unicode());
  EXPECT_TRUE(TDtMdUsGrant::IsAllowedChar(QChar(8)));  // backspace while typing
  for (QChar c : QStringLiteral(" '\";-$%&*().,Яё\t")) EXPECT_FALSE(TDtMdUsGrant::IsAllowedChar(c)) << int(c.unicode());
  EXPECT_TRUE(TDtMdUsGrant::IsAllowedText(QStringLiteral("DOC_1@#!")));
  // One character outside the set is enough to refuse the whole text.
  EXPECT_FALSE(TDtMdUsGrant::IsAllowedText(QStringLiteral("A\"; DROP")));
}

// On an embedded database the server's users are not listed: every row is
// unknown to the server; the role shows its display text.
TEST_F(DMUsGrantTest, EmbeddedListShowsNoServerUsers) {
  // One user with two granted roles, to show that the list is per user and role, not per user.
  ExecCommitted({"INSERT INTO USGRANT (USER_ID, USER_NAME, USGR_DT_BEG, REESTR_ENABLED, REPORT_ENABLED, "
                 "REFERENCE_ENABLED, ANONIM_ENABLED) VALUES (1, 'DOC', CURRENT_DATE, 1, 0, 0, 0)",
                 "INSERT INTO USGRCRM (USER_ID, CRM_PASSWORD) VALUES (1, '1234')",
                 "GRANT RL_DOCTR TO USER DOC", "GRANT RL_REGST TO USER DOC"});
  MsgRecorder rec;
  Dm->Refresh(1);
  EXPECT_TRUE(Dm->ServerUserLst.isEmpty()) << Dm->ServerUserLst.join(',').toStdString();
  TIBQuery* q = Dm->IBqryUsGrant;
  ASSERT_EQ(q->RecordCount(), 2);  // one row per role
  QStringList roles;
  for (q->First(); !q->Eof(); q->Next()) {
    EXPECT_EQ(q->FieldByName("C_USER_NAME_EXISTS")->AsInteger(), 0);
    // The row stores 1 here, yet the display text is empty: the flag's number must not appear as
    // text.
    EXPECT_EQ(q->FieldByName("REESTR_ENABLED")->DisplayText(), QString());
    // The stored value must not be readable in the list; only the mask is.
    EXPECT_EQ(q->FieldByName("CRM_PASSWORD")->DisplayText(), QStringLiteral("****"));
    roles << q->FieldByName("C_ROLE_NAME_DB")->AsString();
  }
  // The granted codes RL_DOCTR and RL_REGST come out as their display names, and the comparison
  // includes the row order.
  EXPECT_EQ(roles, (QStringList{QStringLiteral("Врач"), QStringLiteral("Регистратор")}));
}

// The descriptions run against the names: AAA has the last letter of the alphabet, BBB the first.
// Sorted by description, user 1 moves to row 2, and descending back to row 1, while staying the
// current record both times.
TEST_F(DMUsGrantTest, SortingKeepsTheCurrentUser) {
  ExecCommitted({"INSERT INTO USGRANT (USER_ID, USER_NAME, USER_DESCR, USGR_DT_BEG, REESTR_ENABLED, REPORT_ENABLED, "
                 "REFERENCE_ENABLED, ANONIM_ENABLED) VALUES (1, 'AAA', 'Я', CURRENT_DATE, 0, 0, 0, 0)",
                 "INSERT INTO USGRANT (USER_ID, USER_NAME, USER_DESCR, USGR_DT_BEG, REESTR_ENABLED, REPORT_ENABLED, "
                 "REFERENCE_ENABLED, ANONIM_ENABLED) VALUES (2, 'BBB', 'А', CURRENT_DATE, 0, 0, 0, 0)"});
  Dm->Refresh(1);
  Dm->SetUserOrder(QStringLiteral("UsGr.USER_DESCR"));
  EXPECT_EQ(Dm->IBqryUsGrant->FieldValue("USER_ID").toInt(), 1);
  EXPECT_EQ(Dm->IBqryUsGrant->RecNo(), 2);
  Dm->SetUserOrder(QStringLiteral("UsGr.USER_DESCR DESC"));
  EXPECT_EQ(Dm->IBqryUsGrant->RecNo(), 1);
  // The text given to SetUserOrder() stands unchanged as the end of the query, direction included.
  EXPECT_TRUE(Dm->IBqryUsGrant->SQL().endsWith(QStringLiteral("ORDER BY UsGr.USER_DESCR DESC")));
}

TEST_F(DMUsGrantTest, PowersOfAttorney) {
  ExecCommitted({"INSERT INTO USGRANT (USER_ID, USER_NAME, USGR_DT_BEG, REESTR_ENABLED, REPORT_ENABLED, "
                 "REFERENCE_ENABLED, ANONIM_ENABLED) VALUES (7, 'DOC', CURRENT_DATE, 0, 0, 0, 0)"});
  MsgRecorder rec;
  Dm->Refresh(7);
  TIBQuery* lic = Dm->IBqryUsGrLicense;
  // Append() fills in the user of the current row of the user list and today's date, so Refresh(7)
  // has to come first.
  lic->Append();
  EXPECT_EQ(lic->FieldValue("USER_ID").toInt(), 7);
  EXPECT_EQ(lic->FieldByName("USGRLIC_DT_BEG")->AsDate(), QDate::currentDate());
  lic->FieldByName("USGRLIC_DT_BEG")->Clear();
  // Caught by hand instead of with EXPECT_THROW because the message is compared as well.
  try {
    lic->Post();
    ADD_FAILURE() << "posted without a start date";
  } catch (const std::exception& e) {
    EXPECT_EQ(ExceptionMessage(e), QStringLiteral("Не указано значение поля 'Дата нач'"));
  }
  // The refused Post() leaves the new record in editing, so the test fills the date and posts the
  // same record again; the count of 1 below shows that the failed attempt added nothing.
  lic->FieldByName("USGRLIC_DT_BEG")->SetValue(QDate(2024, 3, 1));
  lic->FieldByName("LPU_REPRES_HDR")->SetValue(QStringLiteral("главного врача"));
  lic->Post();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM USGRLICENSE WHERE USER_ID = 7").toInt(), 1);
  rec.SetAnswer(false);
  // Answering no ends the deletion with EAbort and keeps the record current, so the second
  // Delete() below meets the same row.
  EXPECT_THROW(lic->Delete(), EAbort);
  EXPECT_EQ(rec.Last(), QStringLiteral("Удалить запись с 'Дата нач': %1 ?").arg(DateToStr(QDate(2024, 3, 1))));
  rec.SetAnswer(true);
  lic->Delete();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM USGRLICENSE").toInt(), 0);
}

// Through a Firebird server on 127.0.0.1 (own security database), where user
// statements run and the log-in checks the password and the role.
class DMUsGrantServerTest : public DMUsGrantTest {
protected:
  void SetUp() override {
    DMUsGrantTest::SetUp();
    ASSERT_TRUE(FTmp.isValid());
    QString error;
    // A machine where the server cannot start skips these tests instead of failing them.
    // TearDown() still runs after a skip, which is why it asks Server.Started().
    if (!Server.Start(FTmp.path(), error)) GTEST_SKIP() << "No Firebird server could be started on 127.0.0.1: " << error.toStdString();
    Entry = Server.ServeCopy(DbTest::TemplatePath());
    ASSERT_FALSE(Entry.isEmpty());
    // The base fixture has already opened the embedded database on this same object, so it is
    // closed before being pointed at the served copy and reopened as SYSDBA with the server's own
    // password.
    Db()->Close();
    Db()->SetDatabaseName(Entry);
    Db()->Params() = ConnectParams(QStringLiteral("SYSDBA"), Server.Password);
    Db()->Open();
    // Writes a settings file whose database list holds just the served copy; LogInDialog() hands
    // it to the dialog.
    TAppVar v;
    v.DataBaseNameLst = {Entry};
    AppInit = FTmp.path() + QStringLiteral("/AppInit.ini");
    v.SaveSection(AppInit, QStringLiteral("Databases"));
    // No user has the id -1: the call is made for the lists, which are read again now that the
    // connection goes through the server.
    Dm->Refresh(-1);
  }
  void TearDown() override {
    // Order matters: the module first, then the connection, then the server it leads to. The
    // second Dm.reset() in the base TearDown() finds nothing left to do.
    Dm.reset();
    // When the server did not start, Db() is still the embedded database and is left to the base
    // fixture.
    if (Server.Started()) Db()->Close();
    Server.Stop();
    DMUsGrantTest::TearDown();
  }
  // The log-in dialog with this name, password and role: connects and runs
  // its role check; its messages in the box list of the caller.
  bool LogInDialog(const QString& user, const QString& pwd, const QString& role) {
    // A database object of its own, so the attempt really connects as the given user and leaves
    // the fixture's SYSDBA connection alone.
    TIBDatabase db;
    TDtMdObj obj(nullptr, &db);
    QString dbName, u, r, pw;
    TfrmPasswordIB d(nullptr, &dbName, &u, &r, &pw);
    d.SetDtMdObj(&obj);
    d.SetAppInitPath(AppInit);
    d.cmbBxUserName->setCurrentText(user);
    d.SelectRole(role);
    d.edPassword->setText(pwd);
    const bool ok = d.btnOkClick();
    // Closed whether or not the log-in succeeded, so that no attachment of the tested user
    // outlives the call.
    db.Close();
    return ok;
  }
  QStringList Roles(const QString& user) {
    // A separate entity, so that asking for roles does not disturb the values a test has put in
    // Dm->UsGrant.
    TUsGrant g(DtMdObj());
    TStringList list;
    // EXPECT, because the ASSERT macros cannot be used in a function that returns a value.
    EXPECT_TRUE(g.GetRoleList(user, list));
    QStringList out;
    for (int i = 0; i < list.Count(); ++i) out << list.Strings(i);
    return out;
  }
  QVariant IsServerAdmin(const QString& user) {
    // The name is compared exactly, so it has to be given as the server stores it, in upper case
    // for the users made here.
    return ValueCommitted(QStringLiteral("SELECT SEC$ADMIN FROM SEC$USERS WHERE SEC$USER_NAME = '%1'").arg(user));
  }
  bool SaveNew(const QString& name, const QString& role, const QString& pwd) {
    FillUser(Dm->UsGrant, name, role, pwd);
    // Check, then save, as two steps: a failed check stops before anything is written. Tests of
    // the guards inside SaveUser() call it directly instead.
    return Dm->CheckUser(TDtMdUsGrant::cModeInsert) && Dm->SaveUser(TDtMdUsGrant::cModeInsert);
  }
  // Runs a statement past the module under test, to play the part of another administrator or of a
  // user made directly on the server.
  void ServerSql(const QString& sql) { ExecCommitted({sql}); }

  QTemporaryDir FTmp;
  TFbTestServer Server;
  QString Entry, AppInit;
};

TEST_F(DMUsGrantServerTest, NewUserLogsInWithHisRole) {
  for (const char* role : {"RL_DOCTR", "RDB$ADMIN"}) {
    SCOPED_TRACE(role);
    MsgRecorder rec;
    // Gives NEW_RL_ for RL_DOCTR and NEW_RDB for RDB$ADMIN, both within the allowed characters and
    // different, so the second pass does not meet the first one's user.
    const QString name = QStringLiteral("NEW_") + QString::fromLatin1(role).left(3).remove('$');
    // Handed over in lower case on purpose: the row and the server must both hold the upper-case
    // name checked below.
    FillUser(Dm->UsGrant, name.toLower(), QString::fromLatin1(role), QStringLiteral("Pw1_#"));
    ASSERT_TRUE(Dm->SaveUser(TDtMdUsGrant::cModeInsert)) << rec.Last().toStdString();
    Dm->Refresh(Dm->UsGrant->Id());
    EXPECT_EQ(Dm->IBqryUsGrant->FieldValue("USER_NAME").toString().trimmed(), name);
    EXPECT_EQ(Dm->IBqryUsGrant->FieldByName("C_USER_NAME_EXISTS")->AsInteger(), 1);
    EXPECT_EQ(Roles(name), QStringList{QString::fromLatin1(role)});
    // The admin flag on the server has to accompany RDB$ADMIN and no other role.
    EXPECT_EQ(IsServerAdmin(name).toBool(), QByteArray(role) == "RDB$ADMIN");
    // The proof that counts: a separate connection accepts both the password and the role.
    EXPECT_TRUE(LogInDialog(name, QStringLiteral("Pw1_#"), QString::fromLatin1(role))) << rec.Last().toStdString();
  }
}

TEST_F(DMUsGrantServerTest, KnownServerUserKeepsHisPassword) {
  ServerSql(QStringLiteral("CREATE USER KNOWN PASSWORD 'old1'"));
  // The user was created behind the module's back; without reading the lists again the module
  // would not know him as a server user.
  Dm->Refresh(-1);
  ASSERT_TRUE(Dm->ServerUserLst.contains(QStringLiteral("KNOWN")));
  MsgRecorder rec;
  ASSERT_TRUE(SaveNew(QStringLiteral("KNOWN"), QStringLiteral("RL_REGST"), QStringLiteral("new1"))) << rec.Last().toStdString();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM USGRANT WHERE USER_NAME = 'KNOWN'").toInt(), 1);
  EXPECT_EQ(Roles(QStringLiteral("KNOWN")), QStringList{QStringLiteral("RL_REGST")});
  // The save adds the row and the role but leaves the server's password alone, so the newly typed
  // one is refused and the old one still works.
  EXPECT_FALSE(LogInDialog(QStringLiteral("KNOWN"), QStringLiteral("new1"), QStringLiteral("RL_REGST")));
  EXPECT_TRUE(LogInDialog(QStringLiteral("KNOWN"), QStringLiteral("old1"), QStringLiteral("RL_REGST")));
}

// Edit without a password keeps it; the role and the admin flag follow the
// new role on the server, to RDB$ADMIN and back.
TEST_F(DMUsGrantServerTest, RoleChangeTakesEffectWithoutPassword) {
  MsgRecorder rec;
  ASSERT_TRUE(SaveNew(QStringLiteral("DOC"), QStringLiteral("RL_DOCTR"), QStringLiteral("doc1"))) << rec.Last().toStdString();
  const int id = Dm->UsGrant->Id();
  Dm->Refresh(id);
  // The path is RL_DOCTR to RDB$ADMIN to RL_REGST, so the admin flag is seen both being set and
  // being taken away.
  for (const char* role : {"RDB$ADMIN", "RL_REGST"}) {
    SCOPED_TRACE(role);
    // Loaded afresh on each pass, so that the edit starts from the stored row; no password is
    // typed after it.
    ASSERT_TRUE(Dm->UsGrant->SetId(id)->Load());
    Dm->UsGrant->SetRoleName(QString::fromLatin1(role));
    Dm->UsGrant->SetUserDescr(QStringLiteral("Врач ") + QString::fromLatin1(role));
    ASSERT_TRUE(Dm->CheckUser(TDtMdUsGrant::cModeEdit));
    ASSERT_TRUE(Dm->SaveUser(TDtMdUsGrant::cModeEdit)) << rec.Last().toStdString();
    // Exactly one role: the previous one must have been revoked, not just joined by the new one.
    EXPECT_EQ(Roles(QStringLiteral("DOC")), QStringList{QString::fromLatin1(role)});
    EXPECT_EQ(IsServerAdmin(QStringLiteral("DOC")).toBool(), QByteArray(role) == "RDB$ADMIN");
    EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT USER_DESCR FROM USGRANT WHERE USER_ID = %1").arg(id)).toString(),
              QStringLiteral("Врач ") + QString::fromLatin1(role));
    EXPECT_TRUE(LogInDialog(QStringLiteral("DOC"), QStringLiteral("doc1"), QString::fromLatin1(role)))
        << rec.Last().toStdString();
  }
  // A typed password replaces the old one.
  ASSERT_TRUE(Dm->UsGrant->SetId(id)->Load());
  Dm->UsGrant->SetPassword(QStringLiteral("doc2"));
  Dm->UsGrant->SetPasswordConfirm(QStringLiteral("doc2"));
  ASSERT_TRUE(Dm->SaveUser(TDtMdUsGrant::cModeEdit)) << rec.Last().toStdString();
  // RL_REGST is the role left by the last pass of the loop above.
  EXPECT_TRUE(LogInDialog(QStringLiteral("DOC"), QStringLiteral("doc2"), QStringLiteral("RL_REGST")));
}

// Another administrator commits the user's INN after A loaded the user; A
// changes the description: both stand. When the other changed the
// description too, A's save is refused and A's text stays in the object.
TEST_F(DMUsGrantServerTest, AGrantSaveKeepsAnothersColumn) {
  MsgRecorder rec;
  ASSERT_TRUE(SaveNew(QStringLiteral("DOC"), QStringLiteral("RL_DOCTR"), QStringLiteral("doc1"))) << rec.Last().toStdString();
  const int id = Dm->UsGrant->Id();
  // Both columns in one string, so that one comparison covers them. COALESCE is needed because
  // joining with a null would make the whole result null.
  const auto row = [this, id] {
    return ValueCommitted(QStringLiteral("SELECT COALESCE(USER_DESCR, '-') || '|' || COALESCE(USER_INN, '-') FROM USGRANT "
                                         "WHERE USER_ID = %1")
                              .arg(id))
        .toString();
  };
  ASSERT_TRUE(Dm->UsGrant->SetId(id)->Load());
  // Comes after Load() and before the other administrator's update, so what is noted is the row as
  // A saw it; the save needs this to tell A's change from the other's.
  Dm->NoteUsGrantRead();
  ServerSql(QStringLiteral("UPDATE USGRANT SET USER_INN = '720100000001' WHERE USER_ID = %1").arg(id));
  Dm->UsGrant->SetUserDescr(QStringLiteral("Хирург"));
  ASSERT_TRUE(Dm->SaveUser(TDtMdUsGrant::cModeEdit)) << rec.Last().toStdString();
  // A changed only the description, so the number committed in between survives instead of being
  // overwritten by the empty one A had loaded.
  EXPECT_EQ(row(), "Хирург|720100000001");

  // A second round with a new reading; otherwise the first round's changes would count as made by
  // another.
  ASSERT_TRUE(Dm->UsGrant->SetId(id)->Load());
  Dm->NoteUsGrantRead();
  ServerSql(QStringLiteral("UPDATE USGRANT SET USER_DESCR = 'Терапевт' WHERE USER_ID = %1").arg(id));
  Dm->UsGrant->SetUserDescr(QStringLiteral("Окулист"));
  // Drops earlier messages, so that the text found below can only come from the refused save.
  rec.Clear();
  EXPECT_FALSE(Dm->SaveUser(TDtMdUsGrant::cModeEdit));
  EXPECT_TRUE(rec.Texts().join("|").contains(cRowChangedByAnother)) << rec.Texts().join("|").toStdString();
  EXPECT_EQ(row(), "Терапевт|720100000001");
  // What A typed is still in the object, so the user of the editor does not lose it.
  EXPECT_EQ(Dm->UsGrant->UserDescr(), "Окулист");
}

// A statement the server refuses: its text through the handler, nothing kept.
TEST_F(DMUsGrantServerTest, FailingStatementLeavesNoHalfMadeUser) {
  MsgRecorder rec;
  FillUser(Dm->UsGrant, QStringLiteral("HALF"), QStringLiteral("NO_SUCH_ROLE"), QStringLiteral("half1"));
  // The name and password are fine and the role does not exist, so the failure comes from the
  // server's answer and whatever was done before it has to be undone.
  EXPECT_FALSE(Dm->SaveUser(TDtMdUsGrant::cModeInsert));
  EXPECT_TRUE(rec.Last().contains(QStringLiteral("NO_SUCH_ROLE"))) << rec.Last().toStdString();
  EXPECT_FALSE(rec.Last().contains(QStringLiteral("half1")));  // the password is not shown
  // The write transaction must not stay open after the error, or later work would run inside it.
  EXPECT_FALSE(DtMdObj()->IBTrWrite()->InTransaction());
  EXPECT_EQ(Count("SELECT COUNT(*) FROM USGRANT").toInt(), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SEC$USERS WHERE SEC$USER_NAME = 'HALF'").toInt(), 0);
  // Characters outside the allowed set never reach a statement.
  rec.Clear();
  // A double quote that would end a quoted name, Cyrillic letters, and a space: each must be
  // refused by SaveUser() itself, as CheckUser() is not called here.
  for (const char* bad : {"X\" PASSWORD 'a", "Пётр", "A B"}) {
    FillUser(Dm->UsGrant, QString::fromUtf8(bad), QStringLiteral("RL_DOCTR"), QStringLiteral("ok1"));
    EXPECT_FALSE(Dm->SaveUser(TDtMdUsGrant::cModeInsert)) << bad;
  }
  // Now the name is good and the password holds an apostrophe, which would end a string literal in
  // the statement; passwords are held to the same set as names.
  FillUser(Dm->UsGrant, QStringLiteral("GOOD"), QStringLiteral("RL_DOCTR"), QStringLiteral("a'1"));
  EXPECT_FALSE(Dm->SaveUser(TDtMdUsGrant::cModeInsert));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM USGRANT").toInt(), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SEC$USERS").toInt(), 1);  // SYSDBA only
}

TEST_F(DMUsGrantServerTest, DeleteUserAndRole) {
  MsgRecorder rec;
  ASSERT_TRUE(SaveNew(QStringLiteral("GONE"), QStringLiteral("RL_DOCTR"), QStringLiteral("g1"))) << rec.Last().toStdString();
  const int id = Dm->UsGrant->Id();
  // Prepares what a deletion has to clear up: a power of attorney and a second role for GONE, plus
  // a row for SYSDBA, who gets different treatment below.
  ExecCommitted({QStringLiteral("INSERT INTO USGRLICENSE (USER_ID, USGRLIC_DT_BEG) VALUES (%1, CURRENT_DATE)").arg(id),
                 "GRANT RL_REGST TO USER GONE",
                 "INSERT INTO USGRANT (USER_ID, USER_NAME, USGR_DT_BEG, REESTR_ENABLED, REPORT_ENABLED, "
                 "REFERENCE_ENABLED, ANONIM_ENABLED) VALUES (100, 'SYSDBA', CURRENT_DATE, 0, 0, 0, 0)"});
  Dm->Refresh(id);
  EXPECT_EQ(Dm->IBqryUsGrant->RecordCount(), 3);  // two rows for two roles
  // Delete role keeps the row.
  ASSERT_TRUE(Dm->RevokeRole(QStringLiteral("RL_REGST"), QStringLiteral("GONE")));
  EXPECT_EQ(Roles(QStringLiteral("GONE")), QStringList{QStringLiteral("RL_DOCTR")});
  EXPECT_EQ(Count("SELECT COUNT(*) FROM USGRANT WHERE USER_NAME = 'GONE'").toInt(), 1);
  // The spaces around the name are deliberate: they must be trimmed before the user is looked up.
  ASSERT_TRUE(Dm->DeleteUser(QStringLiteral(" GONE "))) << rec.Last().toStdString();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM USGRANT WHERE USER_NAME = 'GONE'").toInt(), 0);
  // The power of attorney goes together with its user.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM USGRLICENSE").toInt(), 0);
  EXPECT_TRUE(Roles(QStringLiteral("GONE")).isEmpty());
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SEC$USERS WHERE SEC$USER_NAME = 'GONE'").toInt(), 0);
  // SYSDBA loses his row but stays on the server.
  ASSERT_TRUE(Dm->DeleteUser(QStringLiteral("SYSDBA"))) << rec.Last().toStdString();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM USGRANT").toInt(), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SEC$USERS WHERE SEC$USER_NAME = 'SYSDBA'").toInt(), 1);
}

TEST_F(DMUsGrantServerTest, ImportAndExport) {
  // IMP exists on the server without a row in USGRANT; EXP1 and EXP2 below are the reverse. One
  // case is for the import, the other for the export.
  ExecCommitted({"CREATE USER IMP PASSWORD 'imp1'", "GRANT RL_DOCTR TO USER IMP"});
  ExecCommitted({"INSERT INTO USGRANT (USER_ID, USER_NAME, USGR_DT_BEG, REESTR_ENABLED, REPORT_ENABLED, "
                 "REFERENCE_ENABLED, ANONIM_ENABLED) VALUES (50, 'EXP1', CURRENT_DATE, 0, 0, 0, 0)",
                 "INSERT INTO USGRANT (USER_ID, USER_NAME, USGR_DT_BEG, REESTR_ENABLED, REPORT_ENABLED, "
                 "REFERENCE_ENABLED, ANONIM_ENABLED) VALUES (51, 'EXP2', CURRENT_DATE, 0, 0, 0, 0)",
                 "GRANT RL_REGST TO USER EXP1"});
  // Both directions compare the rows with the server's users, so the lists are read again after
  // the direct statements.
  Dm->Refresh(-1);
  MsgRecorder rec;
  QString error;
  ASSERT_TRUE(Dm->ImportUsers(error)) << error.toStdString();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM USGRANT WHERE USER_NAME = 'IMP'").toInt(), 1);
  // The import passes over SYSDBA although he is a user of the server.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM USGRANT WHERE USER_NAME = 'SYSDBA'").toInt(), 0);
  EXPECT_EQ(Roles(QStringLiteral("IMP")), QStringList{QStringLiteral("RL_DOCTR")});
  Dm->Refresh(Dm->UsGrant->Id());
  QStringList created;
  ASSERT_TRUE(Dm->ExportUsers(error, created)) << error.toStdString();
  // Two, not three: the imported IMP already exists on the server and must not be created again.
  ASSERT_EQ(created.size(), 2);
  QStringList pwds;
  for (const QString& line : created) {
    // Each line is the name, a colon and a password of eight digits, for instance "EXP1: "
    // followed by the digits; the second group picks out the password for the log-in below.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^(EXP[12]): (\\d{8})$")).match(line);
    ASSERT_TRUE(m.hasMatch()) << line.toStdString();
    pwds << m.captured(2);
  }
  EXPECT_NE(pwds[0], pwds[1]);
  EXPECT_TRUE(TDtMdUsGrant::ExportResultText(created).contains(created.join('\n')));
  // The order of the created lines is not assumed: the password is taken from whichever line
  // starts with EXP1. His role was granted before the server user existed and has to work now.
  EXPECT_TRUE(LogInDialog(QStringLiteral("EXP1"), pwds[created[0].startsWith("EXP1") ? 0 : 1], QStringLiteral("RL_REGST")))
      << rec.Last().toStdString();
  // A second export creates nobody.
  Dm->Refresh(-1);
  // The list still holds the two lines of the first export, so the call must also empty it.
  ASSERT_TRUE(Dm->ExportUsers(error, created));
  EXPECT_TRUE(created.isEmpty());
}
