// User grants and indicator rules.
#include "DbFixture.h"
#include "StrList.h"
#include "UnEPMRInd.h"
#include "UnUsGrant.h"
#include "VarUtils.h"

// Runs the indicator's field checks over a table of cases, then reads users and their roles from
// committed rows. The first test gives TEPMRInd no database object, so CheckFields has to work
// from the fields alone. The second reaches the same two users by name, by key and through the
// list.
TEST(EPMRIndCheck, Rules) {
  // Type 1 is the text kind and must have no unit; 0 and 2 both count as numeric and need one. An
  // empty msg means the check passes.
  struct Case { const char* name; short tp; QVariant size; const char* msg; } cases[] = {
      {"  ", 1, VarNull(), "Не указано значение поля 'Наименование'!"},
      {"Рост", 1, QVariant("3"), "Для текстового показателя 'Единица измерения' не указывается!"},
      {"Рост", 2, VarNull(), "Для числового показателя не указана 'Единица измерения'!"},
      {"Рост", 0, VarNull(), "Для числового показателя не указана 'Единица измерения'!"},
      {"Рост", 1, VarNull(), ""},
      {"Рост", 0, QVariant("3"), ""},
  };
  for (const Case& c : cases) {
    TEPMRInd ind(nullptr);
    ind.SetName(c.name);
    ind.SetIndTpId(c.tp);
    ind.SetSizeId(c.size);
    QString msg;
    EXPECT_EQ(ind.CheckFields(msg), *c.msg == 0) << c.msg;
    EXPECT_EQ(msg, QString::fromUtf8(c.msg));
  }
}

class UsGrantTest : public DbTest {};

TEST_F(UsGrantTest, FindByNameAndRoles) {
  ExecCommitted({"INSERT INTO USGRANT (USER_ID, USER_NAME, USER_DESCR, REESTR_ENABLED, REPORT_ENABLED, USGR_DT_BEG) "
                 "VALUES (3, 'ivanov', 'Иванов И.И.', 1, 0, '01.02.2020')",
                 "INSERT INTO USGRANT (USER_ID, USER_NAME, USER_DESCR) VALUES (4, 'petrov', 'Петров')",
                 "CREATE ROLE ZROLE", "CREATE ROLE AROLE"});
  // The grants are a separate batch so that both roles are committed before they are given out.
  ExecCommitted({"GRANT ZROLE TO IVANOV", "GRANT AROLE TO IVANOV"});
  TUsGrant u(DtMdObj());
  int id = 0;
  // The stored name is "ivanov", so the look-up by name ignores letter case.
  ASSERT_TRUE(u.FindIdByName("IVANOV", id));
  EXPECT_EQ(id, 3);
  // An unknown name, here with an apostrophe, is no error: the call succeeds and replaces the
  // earlier 3 with -1.
  ASSERT_TRUE(u.FindIdByName("O'Hara", id));
  EXPECT_EQ(id, -1);
  TStringList roles;
  ASSERT_TRUE(u.GetRoleList("IVANOV", roles));
  ASSERT_EQ(roles.Count(), 2);
  // The roles come sorted by name, although ZROLE was created and granted first.
  EXPECT_EQ(roles.Strings(0), "AROLE");
  EXPECT_EQ(roles.Strings(1), "ZROLE");

  u.SetId(3);
  ASSERT_TRUE(u.Load()) << u.LastError().toStdString();
  EXPECT_EQ(u.UserDescr(), QStringLiteral("Иванов И.И."));
  EXPECT_TRUE(u.ReestrEnabled());
  EXPECT_FALSE(u.ReportEnabled());
  EXPECT_EQ(u.DtBeg(), QDate(2020, 2, 1));
  EXPECT_TRUE(VarIsNull(u.DtEnd()));
  EXPECT_EQ(u.UserName(), "ivanov");
  // The role query compares the login as stored: a lower-case login has none.
  TUsGrant p(DtMdObj());
  p.SetId(4);
  p.SetRoleName("KEEP");
  ASSERT_TRUE(p.Load());
  // With no role found, Load leaves the name set before it untouched.
  EXPECT_EQ(p.RoleName(), "KEEP");

  TUsGrantLst lst(DtMdObj());
  ASSERT_TRUE(lst.LoadAll());
  ASSERT_EQ(lst.Count(), 2);
  EXPECT_EQ(lst.GetItem(0)->Id(), 3);
}
