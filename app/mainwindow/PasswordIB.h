#pragma once
// The log-in dialog "Регистрация": the database from the shared list of
// AppInit.ini (kept up to date from here), the user name, the role, the form
// scale and the password. OK connects the shared database component with the
// system's connection parameters and the chosen role and closes only when the
// connection is open and the role is granted to the user. It also changes
// the user's own password and lets an administrator reset a forgotten one.
#include "UserPassword.h"

#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTimer;
class TAppProcObj;
class TDtMdObj;

class TfrmPasswordIB : public QDialog {
  Q_OBJECT
public:
  // The four places receive the values as the user commits them.
  TfrmPasswordIB(QWidget* owner, QString* databaseName, QString* userName, QString* roleName,
                 QString* password);
  ~TfrmPasswordIB() override;

  // The database component to connect; also fills the role list.
  void SetDtMdObj(TDtMdObj* obj);
  // Keeps the path and fills the list from its section Databases.
  void SetAppInitPath(const QString& path);
  void SetUserNames(const QStringList& names, const QString& current);
  void SelectRole(const QString& role);  // the blank entry when none matches
  QString SelectedRole() const;           // empty for the blank entry
  void SetScale(int scale);
  int Scale() const;
  QStringList UserNames() const;

  // Handlers of the link labels and buttons (public for the main window's tests).
  void lblDatabaseAddClick();
  void lblDatabaseEdtClick();
  void lblDatabaseDelClick();
  void lblChangePasswordClick();
  void lblClearPasswordClick();
  bool btnOkClick();  // true when the dialog closed with OK
  bool CheckRole();
  bool cmbBxUserNameExit();      // false: empty name refused
  bool lstBxDatabaseNameExit();  // false: blank entry refused
  void DeleteSelectedUserName(); // Shift+F4

  // Own password change and reset; false with the error text on failure.
  bool ChangeOwnPassword(const QString& current, const QString& newPassword, QString& error);
  bool ResetPassword(const QString& adminPassword, QString& error, QString* newPassword = nullptr);

  QListWidget* lstBxDatabaseName;
  QComboBox* cmbBxUserName;
  QComboBox* cmbBxRoleName;
  QComboBox* cmbBxScale;
  QLineEdit* edPassword;
  QLabel* lblKeyBoardLang;

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  void SaveDatabaseList();
  void FillRoleList();
  void ShowKeyboardLang();
  void ConnectAs(const QString& user, const QString& password, const QString& role);
  void Disconnect();
  bool RunPasswordStatement(const QString& user, const QString& password, QString& error);

  QString* FDatabaseName;
  QString* FUserName;
  QString* FRoleName;
  QString* FPassword;
  QString FAppInitPath;
  TDtMdObj* FDtMdObj = nullptr;
  std::unique_ptr<TAppProcObj> FAppProcObj;  // fills the role list
  QTimer* FTimer;
};

// A user or role name as a quoted identifier ("" doubled) and a password as a
// string literal ('' doubled), for the user statements that take no parameters.
QString SqlUserIdent(const QString& name);
QString SqlPasswordLiteral(const QString& password);
// "ALTER USER <name> PASSWORD '<password>'" with the name quoted as an
// identifier and the password as a string literal.
QString AlterUserPasswordSql(const QString& userName, const QString& password);
// count digits 0-9 from the system's cryptographic random source.
QString RandomPasswordDigits(int count);

// The one-password prompt (InputUserPassword, SetUserPasswordHandler) is the
// programs' own, in core/foundation/forms.

// Shows the dialog modally; OK returns true with the places filled.
bool InputPasswordIB(TDtMdObj* obj, const QString& appInitPath, QString& databaseName,
                     QStringList& userNameLst, int& scale, QString& password, QString& userName,
                     QString& roleName);
