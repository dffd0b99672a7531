/*
 * Hands the server, port, database file and user held in AdmVars() to the manager with the
 * password; a cancelled prompt returns before beforeConnect runs, so the old connection stays.
 */
#include "AdmConnect.h"

#include "AdmVars.h"
#include "DMAdm.h"
#include "UserPassword.h"

void AdmSetConnection(TDBManager* dbManager, QString& password) {
  const TAdmVars& v = AdmVars();
  dbManager->SetConnection(v.Server, v.Port, v.DatabaseFileName, v.UserName, password);
  password.fill(QLatin1Char(' '));
}

bool AdmAskConnection(TDBManager* dbManager, const std::function<void()>& beforeConnect) {
  QString password;
  if (!InputUserPassword(password, QStringLiteral("Пароль:"))) return false;
  if (beforeConnect) beforeConnect();
  AdmSetConnection(dbManager, password);
  return true;
}
