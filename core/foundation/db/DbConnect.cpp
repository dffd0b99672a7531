/*
 * Builds the name=value list for opening an attachment; an empty password or role adds no entry at
 * all.
 */
#include "DbConnect.h"

QStringList ConnectParams(const QString& user, const QString& password, const QString& role) {
  QStringList params{QStringLiteral("user_name=") + user};
  if (!password.isEmpty()) params << QStringLiteral("password=") + password;
  if (!role.isEmpty()) params << QStringLiteral("sql_role_name=") + role;
  params << QStringLiteral("lc_ctype=") + QLatin1String(cConnectCharSet);
  return params;
}
