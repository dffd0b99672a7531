#pragma once
// TDtMdUsGrant: the data module of the users window. It keeps the program's
// users (USGRANT with their database roles), each user's powers of attorney
// (USGRLICENSE), the user names the server knows, and runs every statement
// that creates, changes or drops a server user and grants or revokes its
// database role, each in one write transaction of the shared TDtMdObj.
#include <QObject>
#include <functional>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "AppProcObj.h"
#include "StrList.h"

class TDataSource;
class TDtMdObj;
class TIBQuery;
class TIBSQL;
class TIBUpdateSQL;
class TUsGrant;

// The actions of the users window that only some users may run.
enum class TUsGrantAction { Add, Edit, Delete, DeleteRole, Export, Import };

class TDtMdUsGrant : public QObject {
public:
  static constexpr int cModeEdit = 2;
  static constexpr int cModeInsert = 3;
  // Digits of the password given to a user the export creates.
  static constexpr int cNewUserPasswordLen = 8;

  TDtMdUsGrant(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdUsGrant() override;

  // Letters A-Z and a-z, digits, "!", "#", "@", "_" (and backspace while typing):
  // what a user name or a password may hold.
  static bool IsAllowedChar(QChar c);
  static bool IsAllowedText(const QString& text);
  // The current log-in (TPrivVar) is SYSDBA or has the role RDB$ADMIN.
  static bool IsServerAdmin();
  // Whether the current log-in may run the action; a refusal shows its
  // information box.
  static bool CheckAction(TUsGrantAction action);

  bool OpenAll();  // errors to the application's handler
  void CloseAll();
  // Reopens both queries on the user (none for -1); reloads the server's
  // users first for an administrator, so the rows show them.
  void Refresh(int userId);
  // The user names of the server (SEC$USERS on this connection), trimmed;
  // false with ErrMsg on failure.
  bool LoadServerUsers(QStringList& list);
  void RoleCaption(const QVariant& role, QString& text) const;
  // A fresh role list (blank first) whose objects the caller frees.
  bool FillRoleList(TStringList& items) { return FAppProcObj->FillRoleLst(true, items); }
  // The user list ordered by the clause (the text after "ORDER BY").
  void SetUserOrder(const QString& orderBy);

  // The user in UsGrant as the editor read him: an edit's save writes only
  // the columns changed since, each checked against this (a user not noted is
  // compared with his row as stored at the save).
  void NoteUsGrantRead();
  // Mode 2 edit, 3 insert. Failures go to the application's handler.
  bool CheckUser(int mode);
  bool SaveUser(int mode);
  bool DeleteUser(const QString& userName);
  bool RevokeRole(const QString& role, const QString& userName);
  // Creates the missing server users, each with a new random password;
  // created gets "NAME: password" per user.
  bool ExportUsers(QString& error, QStringList& created);
  // The text that reports a successful export with the created users.
  static QString ExportResultText(const QStringList& created);
  bool ImportUsers(QString& error);

  TIBQuery* IBqryUsGrant;
  TIBQuery* IBqryUsGrLicense;
  TIBUpdateSQL* IBupdUsGrLicense;
  TDataSource* dsUsGrant;  // master of the powers of attorney
  TUsGrant* UsGrant;
  QStringList ServerUserLst;
  TStringList RoleLst{true};
  QString ErrMsg;

private:
  void SetupUsGrant();
  void SetupUsGrLicense();
  // Runs one user statement on the write transaction; raises the server's text.
  void ExecUserSql(const QString& sql);
  int NewUserId();
  void WriteUsGrantRow(int mode);
  // The row's written columns of UsGrant, as WriteUsGrantRow binds them.
  std::vector<std::pair<QString, QVariant>> UsGrantColumns() const;
  QVariant CrmPasswordValue() const;
  void WriteCrmPassword();
  std::vector<std::pair<QString, QVariant>> FUsGrantRead;
  int FUsGrantReadId = -1;
  QVariant FCrmPasswordRead;
  void WriteServerUser(int mode, const QStringList& oldRoles);
  void GrantRole(const QString& role, const QString& userName);
  bool InWriteTrans(const std::function<void()>& work, QString* error = nullptr);
  bool IsServerUser(const QString& name) const;

  TDtMdObj* FDtMdObj;
  TAppProcObj* FAppProcObj;
  TIBSQL* FUserSql;
};
