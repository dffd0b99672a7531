// The log-in dialog.
#include "PasswordIB.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProcList.h"
#include "AppProcObj.h"
#include "AppScale.h"
#include "DMObj.h"
#include "DbConnect.h"
#include "DTools2Err.h"
#include "MnHelp.h"
#include "DTools2Msg.h"
#include "DTools2Sql.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBTransaction.h"
#include "StrList.h"
#include "UnUsGrant.h"
#include "VarUtils.h"

#include <QComboBox>
#include "DTools2Win.h"
#include "WriteScope.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// SetAppInitPath reads this section and SaveDatabaseList writes it back, so both must use the same
// name.
const QString cDatabases = QStringLiteral("Databases");

// The "#" target leads nowhere; it only makes the label clickable so that linkActivated fires. The
// parent is the connection's context, so the handler cannot run after the parent is gone.
QLabel* LinkLabel(const QString& text, const QString& hint, QWidget* parent, std::function<void()> onClick) {
  auto* l = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(text), parent);
  l->setToolTip(hint);
  QObject::connect(l, &QLabel::linkActivated, parent, [onClick](const QString&) { onClick(); });
  return l;
}

// The logical DPI is rounded before the comparison, so 95.9 counts as 96. With no primary screen
// the answer is also true, which keeps the scale choice enabled.
bool At96Dpi() {
  const QScreen* s = QGuiApplication::primaryScreen();
  return !s || qRound(s->logicalDotsPerInch()) == 96;
}
}  // namespace

// An inner quote is doubled before the outer pair is added, so a"b becomes "a""b". Quoting makes
// the name case-sensitive, which fits the upper-case names that cmbBxUserNameExit commits.
QString SqlUserIdent(const QString& name) {
  QString s = name;
  return QLatin1Char('"') + s.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The outer apostrophes are added after the escaping; otherwise they would be escaped too.
QString SqlPasswordLiteral(const QString& password) {
  return QLatin1Char('\'') + SqlEscapeQuotes(password) + QLatin1Char('\'');
}

// Both values go into one arg call on purpose: it replaces the two places in a single pass, so a
// "%2" inside a user name stays plain text. Two chained calls would substitute it.
QString AlterUserPasswordSql(const QString& userName, const QString& password) {
  return QStringLiteral("ALTER USER %1 PASSWORD %2").arg(SqlUserIdent(userName), SqlPasswordLiteral(password));
}

// Each step adds one digit from 0 to 9, so leading zeros are kept: a count of 6 can give 004217. A
// count of zero or less gives an empty string.
QString RandomPasswordDigits(int count) {
  QString s;
  for (int i = 0; i < count; ++i) s += QChar(u'0' + QRandomGenerator::system()->bounded(10));
  return s;
}

// The four pointers are kept, not copied or owned: none may be null, and the strings must outlive
// the dialog. The password place is emptied at once, so a cancelled dialog leaves no earlier
// password in it.
TfrmPasswordIB::TfrmPasswordIB(QWidget* owner, QString* databaseName, QString* userName, QString* roleName,
                               QString* password)
    : QDialog(owner), FDatabaseName(databaseName), FUserName(userName), FRoleName(roleName), FPassword(password) {
  setWindowTitle(QStringLiteral("Регистрация"));
  setObjectName(QStringLiteral("frmPasswordIB"));
  FPassword->clear();
  auto* form = new QFormLayout;
  cmbBxScale = new QComboBox(this);
  cmbBxScale->addItems({QStringLiteral("100%"), QStringLiteral("110%"), QStringLiteral("120%"), QStringLiteral("130%")});
  form->addRow(QStringLiteral("Масштаб изображения:"), cmbBxScale);

  lstBxDatabaseName = new QListWidget(this);
  lstBxDatabaseName->setMinimumWidth(420);
  lstBxDatabaseName->setMaximumHeight(90);
  auto* dbLinks = new QHBoxLayout;
  dbLinks->addWidget(new QLabel(QStringLiteral("Полное имя базы данных:"), this));
  dbLinks->addStretch();
  dbLinks->addWidget(LinkLabel(QStringLiteral("Добавить"), QStringLiteral("Добавить путь к БД"), this,
                               [this] { lblDatabaseAddClick(); }));
  dbLinks->addWidget(LinkLabel(QStringLiteral("Изменить"), QStringLiteral("Изменить путь к БД"), this,
                               [this] { lblDatabaseEdtClick(); }));
  dbLinks->addWidget(LinkLabel(QStringLiteral("Удалить"), QStringLiteral("Удалить путь к БД"), this,
                               [this] { lblDatabaseDelClick(); }));

  cmbBxUserName = new QComboBox(this);
  cmbBxUserName->setEditable(true);
  cmbBxUserName->setToolTip(QStringLiteral(
      "Введите или выберите имя пользователя. Для удаления пользователя из списка нажмите [Shift+F4]"));
  cmbBxRoleName = new QComboBox(this);
  edPassword = new QLineEdit(this);
  edPassword->setEchoMode(QLineEdit::Password);
  edPassword->setToolTip(QStringLiteral(
      "Введите пароль. Если Вы забыли пароль, нажмите 'Сбросить', а затем введите  новый пароль, нажав 'Изменить'."));
  auto* pwdRow = new QHBoxLayout;
  pwdRow->addWidget(edPassword, 1);
  pwdRow->addWidget(LinkLabel(QStringLiteral("Сбросить"), QStringLiteral("Сбросить старый пароль"), this,
                              [this] { lblClearPasswordClick(); }));
  pwdRow->addWidget(LinkLabel(QStringLiteral("Изменить"), QStringLiteral("Ввести новый пароль"), this,
                              [this] { lblChangePasswordClick(); }));
  lblKeyBoardLang = new QLabel(this);
  QFont bold = lblKeyBoardLang->font();
  bold.setBold(true);
  lblKeyBoardLang->setFont(bold);

  auto* form2 = new QFormLayout;
  form2->addRow(QStringLiteral("Имя пользователя:"), cmbBxUserName);
  form2->addRow(QStringLiteral("Роль:"), cmbBxRoleName);
  form2->addRow(QStringLiteral("Пароль:"), pwdRow);
  form2->addRow(QString(), lblKeyBoardLang);

  // The OK button runs btnOkClick, which calls accept itself, so a refused log-in leaves the
  // dialog open.
  auto* buttons = OkCancelHelpButtons(
      this, [this] { btnOkClick(); },
      [] { ShowHelpTopic(0, HelpTopic("%s::/ProgDescr.htm#LoginUser>main")); });

  auto* top = new QVBoxLayout(this);
  top->addLayout(form);
  top->addLayout(dbLinks);
  top->addWidget(lstBxDatabaseName);
  top->addLayout(form2);
  top->addWidget(buttons);
  // The size is frozen from the size hint, so this must follow the last layout that is added.
  setFixedSize(sizeHint());

  // The keyboard language is polled once a second; showEvent starts the timer and hideEvent stops
  // it.
  FTimer = new QTimer(this);
  FTimer->setInterval(1000);
  connect(FTimer, &QTimer::timeout, this, [this] { ShowKeyboardLang(); });
  // A scale choice takes effect at once in the global ratio, for example 120/100 for the third
  // entry. On a screen that is not at 96 DPI the ratio is left alone.
  connect(cmbBxScale, &QComboBox::currentIndexChanged, this, [this](int) {
    if (At96Dpi()) gScaleNum = Scale(), gScaleDen = 100;
  });
}

// A failed read is reported and the list is then filled from whatever DataBaseNameLst holds. The
// last used database is selected by an exact match; without one nothing is selected, and
// btnOkClick asks for a choice unless there is a single entry.
void TfrmPasswordIB::SetAppInitPath(const QString& path) {
  FAppInitPath = path;
  lstBxDatabaseName->clear();
  try {
    gAppVar->LoadSection(path, cDatabases);
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  lstBxDatabaseName->addItems(gAppVar->DataBaseNameLst);
  const auto found = lstBxDatabaseName->findItems(*FDatabaseName, Qt::MatchExactly);
  if (!found.isEmpty()) lstBxDatabaseName->setCurrentItem(found.first());
}

void TfrmPasswordIB::SetUserNames(const QStringList& names, const QString& current) {
  cmbBxUserName->clear();
  QStringList sorted = names;
  sorted.sort(Qt::CaseInsensitive);
  cmbBxUserName->addItems(sorted);
  // With no remembered names the current one becomes the only entry. Otherwise a current name
  // outside the list is just shown in the editable field, and cmbBxUserNameExit adds it on OK.
  if (cmbBxUserName->count() == 0 && !current.isEmpty()) cmbBxUserName->addItem(current);
  cmbBxUserName->setCurrentText(current);
}

// The item objects are released here, while the combo box still exists; Qt destroys the child
// widgets after this body.
TfrmPasswordIB::~TfrmPasswordIB() { CmbBxFreeObjects(cmbBxRoleName); }

// This must run before SelectRole, btnOkClick and the password functions, which need the role list
// or the database object. The object is borrowed, not owned.
void TfrmPasswordIB::SetDtMdObj(TDtMdObj* obj) {
  FDtMdObj = obj;
  FAppProcObj = std::make_unique<TAppProcObj>(obj);
  FillRoleList();
}

// A blank entry (no role), then the database roles by their captions.
void TfrmPasswordIB::FillRoleList() {
  CmbBxFreeObjects(cmbBxRoleName);
  TStringList items;
  FAppProcObj->FillRoleLst(true, items);
  // The caption is what the user sees; the attached object carries the role name that SelectedRole
  // returns.
  for (int i = 0; i < items.Count(); ++i) CmbBxAddItem(cmbBxRoleName, items.Strings(i), items.Objects(i));
  cmbBxRoleName->setCurrentIndex(0);
}

// An empty role is turned into Null, the value that stands for the blank entry.
void TfrmPasswordIB::SelectRole(const QString& role) {
  SelectCmbBxItem(cmbBxRoleName, role.isEmpty() ? VarNull() : QVariant(role));
}

// With nothing selected the result is an empty string, the same as for the blank entry, so
// CheckRole treats both as no role.
QString TfrmPasswordIB::SelectedRole() const {
  const int index = cmbBxRoleName->currentIndex();
  return index < 0 ? QString() : VarToStr(ObjectValue(CmbBxItemObject(cmbBxRoleName, index)));
}

// For example 120 gives index 2 and 115 gives 1, while 90 gives -1 and 140 gives 4, which select
// nothing. When the screen is not at 96 DPI the box is locked on 100%.
void TfrmPasswordIB::SetScale(int scale) {
  // (scale - 100) div 10, toward zero; a value without an entry selects none.
  const int index = (scale - 100) / 10;
  cmbBxScale->setCurrentIndex(index >= 0 && index < cmbBxScale->count() ? index : -1);
  const bool at96 = At96Dpi();
  cmbBxScale->setEnabled(at96);
  if (!at96) cmbBxScale->setCurrentIndex(0);
}

// This reverses SetScale: index 3 gives 130, and no selection counts as 100.
int TfrmPasswordIB::Scale() const {
  return cmbBxScale->currentIndex() < 0 ? 100 : cmbBxScale->currentIndex() * 10 + 100;
}

QStringList TfrmPasswordIB::UserNames() const {
  QStringList names;
  for (int i = 0; i < cmbBxUserName->count(); ++i) names << cmbBxUserName->itemText(i);
  return names;
}

// The whole list is rebuilt from the widget and written, so callers change the widget first. If
// the write fails, the error is shown and the new list still stays in gAppVar for this run.
void TfrmPasswordIB::SaveDatabaseList() {
  QStringList list;
  for (int i = 0; i < lstBxDatabaseName->count(); ++i) list << lstBxDatabaseName->item(i)->text();
  gAppVar->DataBaseNameLst = list;
  try {
    gAppVar->SaveSection(FAppInitPath, cDatabases);
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

void TfrmPasswordIB::lblDatabaseAddClick() {
  QString path;
  if (!InputQuery(QStringLiteral("Добавление пути к БД"), QStringLiteral("Полный путь к БД:"), path)) return;
  path = path.trimmed();
  // MatchFixedString ignores case, so a path that differs from an entry only in case counts as a
  // duplicate and is dropped without a message.
  if (path.isEmpty() || !lstBxDatabaseName->findItems(path, Qt::MatchFixedString).isEmpty()) return;
  lstBxDatabaseName->addItem(path);
  lstBxDatabaseName->setCurrentRow(lstBxDatabaseName->count() - 1);
  SaveDatabaseList();
}

void TfrmPasswordIB::lblDatabaseEdtClick() {
  if (!lstBxDatabaseName->currentItem()) return ShowInfoMsg(QStringLiteral("Не выбрана база данных!"));
  QString path = lstBxDatabaseName->currentItem()->text();
  if (!InputQuery(QStringLiteral("Изменение пути к БД"), QStringLiteral("Полный путь к БД:"), path)) return;
  path = path.trimmed();
  // An unchanged path finds its own entry and ends the edit here, before the confirmation is
  // asked.
  if (path.isEmpty() || !lstBxDatabaseName->findItems(path, Qt::MatchFixedString).isEmpty()) return;
  if (!AskYesNoDefNo(QStringLiteral("Вы хорошо подумали?"))) return;
  lstBxDatabaseName->addItem(path);
  lstBxDatabaseName->setCurrentRow(lstBxDatabaseName->count() - 1);
  SaveDatabaseList();
}

void TfrmPasswordIB::lblDatabaseDelClick() {
  QListWidgetItem* item = lstBxDatabaseName->currentItem();
  if (!item) return ShowInfoMsg(QStringLiteral("Не выбрана база данных!"));
  if (!AskOkCancel(QStringLiteral("Вы действтельно хотите удалить путь: %1 ?").arg(item->text()))) return;
  if (!AskYesNoDefNo(QStringLiteral("Вы хорошо подумали?"))) return;
  // Deleting a QListWidgetItem also takes it out of its list. The selection then goes to the first
  // entry, or to none when the list is empty, and only after that is the list saved.
  delete item;
  lstBxDatabaseName->setCurrentRow(lstBxDatabaseName->count() > 0 ? 0 : -1);
  SaveDatabaseList();
}

// The name is committed trimmed and in upper case: " user1 " becomes USER1. CheckRole relies on
// this when it compares with SYSDBA exactly.
bool TfrmPasswordIB::cmbBxUserNameExit() {
  const QString name = cmbBxUserName->currentText().trimmed().toUpper();
  cmbBxUserName->setCurrentText(name);
  if (name.isEmpty()) {
    cmbBxUserName->setFocus();
    AppHandleException(this, Exception(QStringLiteral("Не указано имя пользователя!")));
    return false;
  }
  int index = cmbBxUserName->findText(name, Qt::MatchFixedString);
  // A new name joins the list so that UserNames can hand it back to the caller. The search ignores
  // case, so an entry spelled in lower case is reused, not added twice.
  if (index < 0) {
    cmbBxUserName->addItem(name);
    index = cmbBxUserName->count() - 1;
  }
  cmbBxUserName->setCurrentIndex(index);
  *FUserName = name;
  return true;
}

// With no current item the earlier database name is kept and the result is true; btnOkClick has
// already refused that case before it calls this.
bool TfrmPasswordIB::lstBxDatabaseNameExit() {
  QListWidgetItem* item = lstBxDatabaseName->currentItem();
  if (!item) return true;
  if (item->text().trimmed().isEmpty()) {
    lstBxDatabaseName->setFocus();
    ShowInfoMsg(QStringLiteral("База данных не определена!"));
    return false;
  }
  *FDatabaseName = item->text();
  return true;
}

// The entry leaves the combo box only; the caller's list changes when the dialog is accepted and
// UserNames is read.
void TfrmPasswordIB::DeleteSelectedUserName() {
  const int index = cmbBxUserName->findText(cmbBxUserName->currentText(), Qt::MatchFixedString);
  if (index >= 0) cmbBxUserName->removeItem(index);
}

void TfrmPasswordIB::Disconnect() {
  TIBDatabase* db = FDtMdObj->Database();
  if (db->Connected()) db->Close();
}

// The connection is closed first, so that the new name, parameters and role apply to a fresh
// connection. A failed Open raises, and each caller catches it.
void TfrmPasswordIB::ConnectAs(const QString& user, const QString& password, const QString& role) {
  TIBDatabase* db = FDtMdObj->Database();
  Disconnect();
  db->SetDatabaseName(*FDatabaseName);
  db->Params() = ConnectParams(user, password, role);
  db->Open();
}

// The steps build on each other: choose the database, commit the fields, connect, check the role,
// and only then accept. Any refusal returns false and leaves the dialog open for another try.
bool TfrmPasswordIB::btnOkClick() {
  // A sole entry needs no click; it is selected for the user.
  if (lstBxDatabaseName->count() == 1) lstBxDatabaseName->setCurrentRow(0);
  if (!lstBxDatabaseName->currentItem()) {
    ShowInfoMsg(QStringLiteral("Не выбрана база данных!"));
    return false;
  }
  // A blank entry is refused: the name of a previous try must not be used.
  if (!lstBxDatabaseNameExit() || !cmbBxUserNameExit()) return false;
  *FRoleName = SelectedRole();
  *FPassword = edPassword->text();
  try {
    ConnectAs(*FUserName, *FPassword, *FRoleName);
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
  // The role check reads the grants over the connection just opened, so it cannot come earlier.
  // After a refusal the next ConnectAs closes that connection before it opens its own.
  if (!CheckRole()) return false;
  accept();
  return true;
}

// Each refusal is raised as an exception, so one handler reports them all and returns false.
// SYSDBA must come without a role; any other user must choose one that is in the granted list.
bool TfrmPasswordIB::CheckRole() {
  try {
    if (*FUserName == QLatin1String("SYSDBA")) {
      if (!FRoleName->isEmpty()) throw Exception(QStringLiteral("Для пользователя SYSDBA роль не указывается!"));
      return true;
    }
    if (FRoleName->isEmpty()) throw Exception(QStringLiteral("Не выбрана роль пользователя!"));
    TUsGrant grant(FDtMdObj);
    TStringList granted;
    if (!grant.GetRoleList(*FUserName, granted)) throw Exception(grant.LastError());
    // The comparison uses the role name, while the message shows the caption the user picked.
    if (granted.IndexOf(*FRoleName) < 0)
      throw Exception(QStringLiteral("Выбранная роль: '%1' недоступна для пользователя: '%2'!")
                          .arg(cmbBxRoleName->currentText(), *FUserName));
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

// The change runs in the write transaction and is committed at once. On a refused statement the
// error text is taken before the rollback; other failures raise and are handled by the two
// callers.
bool TfrmPasswordIB::RunPasswordStatement(const QString& user, const QString& password, QString& error) {
  TIBTransaction* tr = FDtMdObj->IBTrWrite();
  TWriteScope scope(tr, TWriteScope::RefuseCallers);
  if (!FDtMdObj->ExecSql(AlterUserPasswordSql(user, password))) {
    error = FDtMdObj->LastErrMsg();
    tr->Rollback();
    return false;
  }
  tr->Commit();
  return true;
}

// Connecting with the current password is what proves it; no role is needed for one's own
// password. A failure reported by the handler leaves the error text empty, so the caller does not
// show it twice.
bool TfrmPasswordIB::ChangeOwnPassword(const QString& current, const QString& newPassword, QString& error) {
  bool ok = false;
  try {
    ConnectAs(*FUserName, current, QString());
    ok = RunPasswordStatement(*FUserName, newPassword, error);
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  // The temporary connection is closed on success and on failure alike. An error while closing is
  // ignored, because it must not change the result of the password change.
  try { Disconnect(); } catch (const std::exception&) {}
  return ok;
}

// Changing another user's password needs administrator rights, hence the separate account and the
// RDB$ADMIN role. The six digits are shown and handed out only after the change has been
// committed.
bool TfrmPasswordIB::ResetPassword(const QString& adminPassword, QString& error, QString* newPassword) {
  bool ok = false;
  try {
    ConnectAs(QStringLiteral("ADMIN_DB"), adminPassword, QStringLiteral("RDB$ADMIN"));
    const QString digits = RandomPasswordDigits(6);
    ok = RunPasswordStatement(*FUserName, digits, error);
    if (ok) {
      if (newPassword) *newPassword = digits;
      ShowInfoMsg(QStringLiteral("Пароль успешно изменен на: %1").arg(digits));
    }
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  try { Disconnect(); } catch (const std::exception&) {}
  return ok;
}

void TfrmPasswordIB::lblChangePasswordClick() {
  QString current, next, error;
  if (!InputUserPassword(current, QStringLiteral("Ваш текущий пароль:"))) return;
  if (!InputUserPassword(next, QStringLiteral("Новый пароль:"))) return;
  // An empty error text with a false result means the exception was already shown, so nothing more
  // is said.
  if (ChangeOwnPassword(current, next, error))
    ShowInfoMsg(QStringLiteral("Пароль изменен успешно!"));
  else if (!error.isEmpty())
    ShowErrorMsg(QStringLiteral("Ошибка (%1) при изменении пароля!").arg(error));
}

void TfrmPasswordIB::lblClearPasswordClick() {
  if (!AskOkCancel(QStringLiteral("Вы действительно желаете сбросить текущий пароль?"))) return;
  QString admin, error;
  if (!InputUserPassword(admin, QStringLiteral("Пароль администратора БД:"))) return;
  // No place for the new password is passed, so the user learns the digits from the message inside
  // ResetPassword, before the general success message appears.
  if (ResetPassword(admin, error))
    ShowInfoMsg(QStringLiteral("Пароль сброшен успешно!"));
  else if (!error.isEmpty())
    ShowErrorMsg(QStringLiteral("Ошибка (%1) при сбросе пароля!").arg(error));
}

// Languages other than English and Russian leave the label blank.
void TfrmPasswordIB::ShowKeyboardLang() {
  const QLocale::Language lang = QGuiApplication::inputMethod()->locale().language();
  lblKeyBoardLang->setText(lang == QLocale::English   ? QStringLiteral("En")
                           : lang == QLocale::Russian ? QStringLiteral("Ru")
                                                      : QString());
}

void TfrmPasswordIB::keyPressEvent(QKeyEvent* event) {
  // Shift+F4 ends here; other keys go on to QDialog, which handles Enter and Escape.
  if (event->key() == Qt::Key_F4 && (event->modifiers() & Qt::ShiftModifier)) return DeleteSelectedUserName();
  QDialog::keyPressEvent(event);
}

void TfrmPasswordIB::showEvent(QShowEvent* event) {
  ShowKeyboardLang();
  QDialog::showEvent(event);
  // With a user name already filled in, the password is the next thing to type, so it gets the
  // focus.
  if (cmbBxUserName->currentText().isEmpty())
    cmbBxUserName->setFocus();
  else
    edPassword->setFocus();
  FTimer->start();
}

void TfrmPasswordIB::hideEvent(QHideEvent* event) {
  FTimer->stop();
  QDialog::hideEvent(event);
}

bool InputPasswordIB(TDtMdObj* obj, const QString& appInitPath, QString& databaseName, QStringList& userNameLst,
                     int& scale, QString& password, QString& userName, QString& roleName) {
  // The dialog works on local copies, so the caller's values stay as they were when it is
  // cancelled.
  QString db = databaseName, user = userName, role = roleName, pwd;
  TfrmPasswordIB dlg(nullptr, &db, &user, &role, &pwd);
  // The role list must be loaded before SelectRole can find anything in it. SetAppInitPath uses
  // the copied database name to select the entry.
  dlg.SetDtMdObj(obj);
  dlg.SetUserNames(userNameLst, userName);
  dlg.SetAppInitPath(appInitPath);
  dlg.SelectRole(roleName);
  dlg.SetScale(scale);
  if (dlg.exec() != QDialog::Accepted) return false;
  scale = dlg.Scale();
  userNameLst = dlg.UserNames();
  databaseName = db;
  userName = user;
  roleName = role;
  password = pwd;
  return true;
}
