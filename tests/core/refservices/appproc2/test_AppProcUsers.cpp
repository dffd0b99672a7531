// Users, roles and table rights on real connections.
#include "AppProc2Test.h"
#include "AppType.h"
#include "DMObj.h"
#include "IBDatabase.h"
#include "MsgRecorder.h"
#include "VarUtils.h"

namespace {

// Checks what the connected user may do and who that user is: table rights by role, the list of
// roles, the end of a power of attorney, and user ids by name. The rights test opens its own
// connections, because the answer depends on the role used at log-in, and builds a `TDtMdObj` and
// a `TAppProcObj` on each. The other tests use the `Obj` of the fixture.
class UsersTest : public AppProc2Test {};

TEST_F(UsersTest, CheckTablePriv) {
  // The role gets select, insert and update, while delete goes to the user directly. That splits
  // the two sources of rights, so the cases show that only the role counts.
  ExecCommitted({"CREATE ROLE TST_SIU", "GRANT SELECT, INSERT, UPDATE ON PERSSLUCH TO TST_SIU",
                 "GRANT TST_SIU TO TSTUSER", "GRANT DELETE ON PERSSLUCH TO USER TSTUSER",
                 "GRANT RDB$ADMIN TO USER TSTUSER"});
  struct Case {
    const char* Role;
    const char* Priv;
    bool Result;
    const char* Box;  // nullptr: no message
  };
  // The letter may be in lower case. A refused "D" names the delete; refused "R" and "S" share the
  // general text about any operation. An empty role appears in the message as 'NONE'.
  const Case cases[] = {
      {"TST_SIU", "D", false, "У Вас нет прав на удаление записи (роль: 'TST_SIU')!"},
      {"TST_SIU", "U", true, nullptr},
      {"TST_SIU", "i", true, nullptr},
      {"TST_SIU", "S", true, nullptr},
      {"TST_SIU", "R", false, "У Вас нет прав на любые операции с записью (роль: 'TST_SIU')!"},
      // Without a role nothing is allowed, not even what the user name holds.
      {"", "D", false, "У Вас нет прав на удаление записи (роль: 'NONE')!"},
      {"", "S", false, "У Вас нет прав на любые операции с записью (роль: 'NONE')!"},
      // The engine's administrator role holds every right without a grant row.
      {"RDB$ADMIN", "D", true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Role) + " " + c.Priv);
    // The role is fixed at log-in, so each case needs a new connection. It is declared first and
    // thus outlives the two objects built on it.
    auto db = OpenConnection("TSTUSER", c.Role);
    TDtMdObj dm(nullptr, db.get());
    TAppProcObj obj(&dm);
    MsgRecorder rec;
    EXPECT_EQ(obj.CheckTablePriv("PERSSLUCH", c.Priv), c.Result);
    // All recorded texts are compared, so an unexpected extra box fails the case too.
    EXPECT_EQ(rec.Texts(), c.Box ? QStringList{QString::fromUtf8(c.Box)} : QStringList{});
  }
  // SYSDBA, however typed at log-in, may do anything without a message.
  for (const char* user : {"SYSDBA", "sysdba"}) {
    auto db = OpenConnection(user, "");
    TDtMdObj dm(nullptr, db.get());
    TAppProcObj obj(&dm);
    MsgRecorder rec;
    EXPECT_TRUE(obj.CheckTablePriv("PERSSLUCH", "D"));
    // Neither the table nor the right exists, so the yes cannot come from a grant row.
    EXPECT_TRUE(obj.CheckTablePriv("NO_SUCH_TABLE", "X"));
    EXPECT_TRUE(rec.Texts().isEmpty());
  }
}

TEST_F(UsersTest, RoleList) {
  TStringList items(true);
  // With true a blank entry holding Null comes before the four roles, which makes 5.
  ASSERT_TRUE(Obj->FillRoleLst(true, items));
  ASSERT_EQ(items.Count(), 5);
  EXPECT_EQ(items.Strings(0), "");
  EXPECT_TRUE(VarIsNull(static_cast<TCdVar*>(items.Objects(0))->Value));
  // Both lists follow the order in which the roles are returned; the index is shifted by one to
  // pass the blank entry.
  const QStringList names = {"RDB$ADMIN", "RL_ULVAS", "RL_DOCTR", "RL_REGST"};
  const QStringList captions = {"Администратор БД", "Медицинский статистик", "Врач", "Регистратор"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(items.Strings(i + 1), captions[i]);
    EXPECT_EQ(static_cast<TCdVar*>(items.Objects(i + 1))->Value.toString(), names[i]);
  }
  // The list is reused while full; a count of 4 and not 9 shows that filling replaces the old
  // entries.
  ASSERT_TRUE(Obj->FillRoleLst(false, items));
  EXPECT_EQ(items.Count(), 4);
}

TEST_F(UsersTest, UsersAndPowersOfAttorney) {
  // The second period of IVANOV starts later but ends earlier than the first, so picking the
  // latest end would give 31.12.2022 instead of 30.06.2020.
  ExecCommitted({"INSERT INTO USGRANT (USER_ID, USER_NAME) VALUES (1, 'IVANOV')",
                 "INSERT INTO USGRANT (USER_ID, USER_NAME) VALUES (2, 'PETROV')",
                 "INSERT INTO USGRANT (USER_ID, USER_NAME) VALUES (3, 'SIDOROV')",
                 "INSERT INTO USGRLICENSE (USER_ID, USGRLIC_DT_BEG, USGRLIC_DT_END) VALUES (1, '01.01.2019', '31.12.2022')",
                 "INSERT INTO USGRLICENSE (USER_ID, USGRLIC_DT_BEG, USGRLIC_DT_END) VALUES (1, '01.01.2020', '30.06.2020')",
                 "INSERT INTO USGRLICENSE (USER_ID, USGRLIC_DT_BEG, USGRLIC_DT_END) VALUES (3, '01.01.2019', '31.12.2019')",
                 "INSERT INTO USGRLICENSE (USER_ID, USGRLIC_DT_BEG) VALUES (3, '01.01.2021')"});
  QVariant dt;
  Obj->GetAttorneyDtEnd("IVANOV", dt);  // the period that began last decides
  EXPECT_EQ(dt.toDate(), QDate(2020, 6, 30));
  // `dt` still holds the date of IVANOV, so Null here proves that it is reset. Null stands for no
  // period, an open-ended one and an unknown user alike.
  Obj->GetAttorneyDtEnd("PETROV", dt);  // no period
  EXPECT_TRUE(VarIsNull(dt));
  Obj->GetAttorneyDtEnd("SIDOROV", dt);  // latest period open-ended
  EXPECT_TRUE(VarIsNull(dt));
  Obj->GetAttorneyDtEnd("NOBODY", dt);
  EXPECT_TRUE(VarIsNull(dt));

  EXPECT_EQ(Obj->GetUserIdByName("PETROV"), 2);
  EXPECT_EQ(Obj->GetUserIdByName("petrov"), -1);  // compared exactly
  // Quotes in the name are part of the value: no user matches, and the empty error text below
  // shows that the statement did not fail.
  EXPECT_EQ(Obj->GetUserIdByName("x' OR '1'='1"), -1);
  EXPECT_TRUE(Obj->LastErrMsg().isEmpty());
  EXPECT_EQ(Obj->GetCurUserId(), -1);  // SYSDBA has no row
  QString name;
  Obj->GetCurUserName(name);
  EXPECT_EQ(name, "SYSDBA");
}

}  // namespace
