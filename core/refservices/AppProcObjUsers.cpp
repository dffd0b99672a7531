// TAppProcObj: who is connected and what the connection may do.
#include "AppProcObj.h"

#include "AppHandlers.h"
#include "AppType.h"
#include "DTools2Msg.h"
#include "DTools2Qry.h"
#include "DTools2Sql.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"

namespace {

// The words naming a privilege letter in the refusal message.
QString PrivWords(const QString& priv) {
  // Case and surrounding blanks do not matter. A letter other than D, U or I, such as S for
  // reading, gets the general wording for any operation.
  const QString p = priv.trimmed().toUpper();
  if (p == QLatin1String("D")) return QStringLiteral("удаление записи");
  if (p == QLatin1String("U")) return QStringLiteral("изменение записи");
  if (p == QLatin1String("I")) return QStringLiteral("добавление записи");
  return QStringLiteral("любые операции с записью");
}

struct TRoleItem {
  // The role name as the database knows it; it becomes the value of the entry, while the caption
  // is what the user sees.
  const char* Name;
  const char* Caption;
};
// The database roles in the order of the role lists.
constexpr TRoleItem cRoles[] = {{"RDB$ADMIN", "Администратор БД"},
                                {"RL_ULVAS", "Медицинский статистик"},
                                {"RL_DOCTR", "Врач"},
                                {"RL_REGST", "Регистратор"}};

}  // namespace

// True means the operation is allowed. A refusal is shown to the user here, so the caller need not
// add a message; a failed query returns false without display and leaves its text in FLastErrMsg.
// Firebird stores unquoted table names in upper case, so tableName has to be given that way.
bool TAppProcObj::CheckTablePriv(const QString& tableName, const QString& priv) {
  try {
    // RDB$DATABASE holds exactly one row, so the fields can be read without testing for an empty
    // result.
    OpenQuery(QStringLiteral("SELECT CURRENT_USER, CURRENT_ROLE FROM RDB$DATABASE"));
    const QString user = FQuery->Field(0)->AsString().trimmed();
    const QString role = FQuery->Field(1)->AsString().trimmed();
    FQuery->Close();
    // SYSDBA and the engine's administrator role hold every right without a grant row.
    if (user.toUpper() == QLatin1String("SYSDBA") || role.toUpper() == QLatin1String("RDB$ADMIN")) return true;
    // The table name goes in as a quoted literal; only the role's own grants count.
    OpenQuery(QStringLiteral("SELECT DISTINCT P.RDB$PRIVILEGE FROM RDB$USER_PRIVILEGES P "
                             "WHERE (P.RDB$RELATION_NAME = '%1') AND (P.RDB$USER = CURRENT_ROLE)")
                  .arg(SqlEscapeQuotes(tableName)));
    bool granted = false;
    // System columns are padded with blanks, hence the trimming before the letters are compared.
    for (; !FQuery->Eof(); FQuery->Next())
      if (FQuery->Field(0)->AsString().trimmed().compare(priv.trimmed(), Qt::CaseInsensitive) == 0) granted = true;
    FQuery->Close();
    if (granted) return true;
    ShowInfoMsg(QStringLiteral("У Вас нет прав на %1 (роль: '%2')!").arg(PrivWords(priv), role));
    return false;
  } catch (const Exception& e) {
    FQuery->Close();
    FLastErrMsg = e.Message();
    return false;
  }
}

bool TAppProcObj::FillRoleLst(bool addEmpty, TStringList& items) {
  try {
    items.Clear();
    // The blank entry carries null as its role, which keeps it distinct from any role name.
    if (addEmpty) items.AddObject(QString(), new TCdVar(VarNull()));
    for (const TRoleItem& r : cRoles)
      items.AddObject(QString::fromUtf8(r.Caption), new TCdVar(QString::fromLatin1(r.Name)));
    return true;
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return false;
  }
}

int TAppProcObj::GetCurUserId() {
  OpenQuery(QStringLiteral("SELECT USER_ID FROM USGRANT WHERE USER_NAME = (SELECT CURRENT_USER FROM RDB$DATABASE)"));
  // A connected user without a row in USGRANT gives -1. Database errors pass on to the caller,
  // unlike in GetUserIdByName.
  const int id = FQuery->IsEmpty() ? -1 : FQuery->Field(0)->AsInteger();
  FQuery->Close();
  return id;
}

int TAppProcObj::GetUserIdByName(const QString& userName) {
  // Both an unknown name and a failed query return -1. Because the message is cleared here, a text
  // in FLastErrMsg afterwards points to the failure.
  FLastErrMsg.clear();
  try {
    FQuery->Close();
    FQuery->SetSQL(QStringLiteral("SELECT USER_ID FROM USGRANT WHERE USER_NAME = :USER_NAME"));
    FQuery->ParamByName(QStringLiteral("USER_NAME")).SetAsString(userName);
    FQuery->Open();
    const int id = FQuery->IsEmpty() ? -1 : FQuery->Field(0)->AsInteger();
    FQuery->Close();
    return id;
  } catch (const Exception& e) {
    FQuery->Close();
    FLastErrMsg = e.Message();
    return -1;
  }
}

void TAppProcObj::GetAttorneyDtEnd(const QString& userName, QVariant& dtEnd) {
  // Null is the answer for an unknown user, for one without licence rows and for a licence without
  // an end date.
  dtEnd = VarNull();
  const int userId = GetUserIdByName(userName);
  if (userId == -1) return;
  const QVariant exists = QryGetValue(
      FQuery, QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT USER_ID FROM USGRLICENSE WHERE (USER_ID = %1))")
                  .arg(userId),
      0);
  if (VarIsClear(exists)) return;
  // The rows are sorted by begin date in descending order, so the end date comes from the licence
  // that began last, even if an older one runs longer.
  const QVariant end = QryGetValue(
      FQuery,
      QStringLiteral("SELECT USGRLIC_DT_END FROM USGRLICENSE WHERE (USER_ID = %1) ORDER BY USGRLIC_DT_BEG DESC").arg(userId),
      0);
  if (!VarIsEmpty(end)) dtEnd = end;
}

void TAppProcObj::GetCurUserName(QString& userName) {
  OpenQuery(QStringLiteral("SELECT CURRENT_USER FROM RDB$DATABASE"));
  // The name is trimmed so that it can be compared with or passed on as a plain login name.
  userName = FQuery->IsEmpty() ? QString() : FQuery->Field(0)->AsString().trimmed();
  FQuery->Close();
}
