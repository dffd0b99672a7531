/*
 * Keeps three places in step for each program user: the USGRANT row, the user account on the
 * Firebird server and the granted role. The list and its detail of powers of attorney are read
 * through linked queries, while a user is edited in the UsGrant object, checked by CheckUser and
 * written by SaveUser. SaveUser, DeleteUser, RevokeRole and the export and import run their work
 * through InWriteTrans, so their steps commit or fail together. ServerUserLst, loaded by Refresh,
 * decides whether an account exists, so it has to be loaded before these calls.
 */
#include "DMUsGrant.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcObj.h"
#include "AppType.h"
#include "DMObj.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DbConnString.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "ListDiff.h"
#include "PasswordIB.h"
#include "UnUsGrant.h"
#include "VarUtils.h"
#include "WriteScope.h"

#include <functional>

namespace {
const QString cSysdba = QStringLiteral("SYSDBA");
const QString cAdminRole = QStringLiteral("RDB$ADMIN");
const QString cAdminDb = QStringLiteral("ADMIN_DB");
const QString cDateMask = QStringLiteral("!99/99/9999;1;_");
const QString cDateMaskReq = QStringLiteral("!99/99/0000;1;_");
// SetUserOrder searches for this text, trailing space included, so the user query must end with an
// ORDER BY clause written exactly like this.
const QString cOrderBy = QStringLiteral("ORDER BY ");
const QString cNotSet = QStringLiteral("Не указано значение поля '%1'");

// The columns in the order the grid shows them, then those it does not.
const QString cUsGrantSql = QStringLiteral(
    "SELECT DISTINCT UsGr.USER_ID, UsGr.USER_NAME, UsGr.USER_DESCR, Crm.CRM_PASSWORD, UsGr.REESTR_ENABLED, "
    "UsGr.REPORT_ENABLED, UsGr.REFERENCE_ENABLED, UsGr.ANONIM_ENABLED, UsGr.USER_INN, UsGr.USGR_DT_BEG, "
    "UsGr.USGR_DT_END, UsGr.LPU_REPRES_FTR, UsGr.USGR_SURNAME, UsGr.USGR_NAME, UsGr.USGR_PATRONYMIC, "
    "CAST(TRIM(U.RDB$RELATION_NAME) AS VARCHAR(31)) AS ROLE_NAME_DB FROM USGRANT UsGr "
    "LEFT OUTER JOIN GET_CRM_PASSWORD(UsGr.USER_ID) Crm ON (1 = 1) "
    "LEFT OUTER JOIN RDB$USER_PRIVILEGES U ON (TRIM(U.RDB$USER) = UsGr.USER_NAME) AND (U.RDB$PRIVILEGE = 'M') "
    "ORDER BY UsGr.USER_NAME");

// The order must match UsGrantColumns, because WriteUsGrantRow reads these columns back by
// position. The separator must stay a comma and one space, at which ColumnParams splits.
const QString cWrittenCols = QStringLiteral(
    "USER_NAME, USER_DESCR, LPU_REPRES_FTR, USER_INN, USGR_DT_BEG, USGR_DT_END, REESTR_ENABLED, "
    "REPORT_ENABLED, REFERENCE_ENABLED, ANONIM_ENABLED, USGR_SURNAME, USGR_NAME, USGR_PATRONYMIC");

// "A = :A, B = :B" or ":A, :B" of the written columns.
QString ColumnParams(bool assign) {
  QStringList out;
  for (const QString& c : cWrittenCols.split(QStringLiteral(", ")))
    out << (assign ? c + QStringLiteral(" = :") + c : QLatin1Char(':') + c);
  return out.join(QStringLiteral(", "));
}

// Only the test trims: a text of blanks becomes Null, while " A" is kept with its leading blank.
QVariant TextOrNull(const QString& s) { return s.trimmed().isEmpty() ? VarNull() : QVariant(s); }


[[noreturn]] void Fail(const QString& text) { throw Exception(text); }
}  // namespace

TDtMdUsGrant::TDtMdUsGrant(QObject* owner, TDtMdObj* dtMdObj)
    : QObject(owner), FDtMdObj(dtMdObj), FAppProcObj(new TAppProcObj(dtMdObj)),
      FUserSql(new TIBSQL(this)) {
  // Every dataset and FUserSql must exist before the DtMdSet calls below, which are given the
  // module and not the single objects.
  UsGrant = new TUsGrant(dtMdObj);
  SetupUsGrant();
  SetupUsGrLicense();
  DtMdSetDatabase(this, dtMdObj->Database());
  DtMdSetTransaction(this, dtMdObj->IBTrRead());
  DtMdSetWriteTransaction(this, dtMdObj->IBTrWrite());
  FAppProcObj->FillRoleLst(true, RoleLst);
}

TDtMdUsGrant::~TDtMdUsGrant() {
  CloseAll();
  // The detail is a child of this object and outlives this body, so it is detached before
  // dsUsGrant is deleted.
  IBqryUsGrLicense->SetDataSource(nullptr);
  delete dsUsGrant;
  delete UsGrant;
  delete FAppProcObj;
}

void TDtMdUsGrant::SetupUsGrant() {
  IBqryUsGrant = new TIBQuery(this);
  IBqryUsGrant->SetName(QStringLiteral("IBqryUsGrant"));
  IBqryUsGrant->SetSQL(cUsGrantSql);
  IBqryUsGrant->AddField(QStringLiteral("C_USER_NAME_EXISTS"), ftSmallint, 0, fkCalculated);
  IBqryUsGrant->AddField(QStringLiteral("C_ROLE_NAME_DB"), ftString, 31, fkCalculated);
  // The flag compares the trimmed name with ServerUserLst, so it is 0 for everybody until that
  // list has been loaded. The caption is empty for a user without a role or with one that RoleLst
  // does not hold.
  IBqryUsGrant->OnCalcFields = [this](TDataSet* ds) {
    const bool known = IsServerUser(ds->FieldByName("USER_NAME")->AsString().trimmed());
    ds->FieldByName("C_USER_NAME_EXISTS")->SetValue(known ? 1 : 0);
    QString caption;
    RoleCaption(ds->FieldValue("ROLE_NAME_DB"), caption);
    ds->FieldByName("C_ROLE_NAME_DB")->SetAsString(caption);
  };
  // Only the two calculated fields are added by hand; the others exist once the query is open, so
  // their handlers are attached here and again at each opening.
  IBqryUsGrant->AfterOpen = [this](TDataSet* ds) {
    // The grid draws a picture for the flags; the cashier password is never shown.
    for (const char* f : {"REESTR_ENABLED", "REPORT_ENABLED", "REFERENCE_ENABLED", "ANONIM_ENABLED", "C_USER_NAME_EXISTS"})
      ds->FieldByName(QLatin1String(f))->OnGetText = [](TField*, QString& text, bool) { text.clear(); };
    // One star stands for each character of the trimmed value: four characters show as ****. Only
    // the displayed text changes, the field keeps its value.
    ds->FieldByName("CRM_PASSWORD")->OnGetText = [](TField* f, QString& text, bool) {
      text = QString(f->AsString().trimmed().size(), QLatin1Char('*'));
    };
    for (const char* f : {"USGR_DT_BEG", "USGR_DT_END"}) {
      TField* d = ds->FieldByName(QLatin1String(f));
      d->SetEditMask(cDateMask);
      d->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextDate, FDtMdObj);
    }
  };
  dsUsGrant = new TDataSource(IBqryUsGrant);
}

void TDtMdUsGrant::SetupUsGrLicense() {
  IBqryUsGrLicense = new TIBQuery(this);
  IBqryUsGrLicense->SetName(QStringLiteral("IBqryUsGrLicense"));
  IBqryUsGrLicense->SetSQL(QStringLiteral("SELECT USER_ID, LPU_REPRES_HDR, USGRLIC_DT_BEG, USGRLIC_DT_END FROM USGRLICENSE "
                                          "WHERE USER_ID = :USER_ID ORDER BY USGRLIC_DT_BEG"));
  // USER_ID is taken from the current row of the user list, so the detail follows the user the
  // grid stands on.
  IBqryUsGrLicense->SetDataSource(dsUsGrant);
  IBupdUsGrLicense = new TIBUpdateSQL(this);
  IBupdUsGrLicense->SetInsertSQL(QStringLiteral(
      "INSERT INTO USGRLICENSE (USER_ID, LPU_REPRES_HDR, USGRLIC_DT_BEG, USGRLIC_DT_END) "
      "VALUES (:USER_ID, :LPU_REPRES_HDR, :USGRLIC_DT_BEG, :USGRLIC_DT_END)"));
  // A power of attorney is identified by its user and its start date. The start date can be
  // edited, so the row is found by its OLD_ value.
  IBupdUsGrLicense->SetModifySQL(QStringLiteral(
      "UPDATE USGRLICENSE SET USER_ID = :USER_ID, LPU_REPRES_HDR = :LPU_REPRES_HDR, USGRLIC_DT_BEG = :USGRLIC_DT_BEG, "
      "USGRLIC_DT_END = :USGRLIC_DT_END WHERE (USER_ID = :OLD_USER_ID) AND (USGRLIC_DT_BEG = :OLD_USGRLIC_DT_BEG)"));
  IBupdUsGrLicense->SetDeleteSQL(QStringLiteral(
      "DELETE FROM USGRLICENSE WHERE (USER_ID = :OLD_USER_ID) AND (USGRLIC_DT_BEG = :OLD_USGRLIC_DT_BEG)"));
  IBupdUsGrLicense->SetRefreshSQL(QStringLiteral(
      "SELECT USER_ID, LPU_REPRES_HDR, USGRLIC_DT_BEG, USGRLIC_DT_END FROM USGRLICENSE "
      "WHERE (USER_ID = :USER_ID) AND (USGRLIC_DT_BEG = :USGRLIC_DT_BEG)"));
  IBqryUsGrLicense->SetCachedUpdates(true);
  IBqryUsGrLicense->SetUpdateObject(IBupdUsGrLicense);
  IBqryUsGrLicense->AfterOpen = [this](TDataSet* ds) {
    ds->FieldByName("USGRLIC_DT_BEG")->SetEditMask(cDateMaskReq);
    ds->FieldByName("USGRLIC_DT_END")->SetEditMask(cDateMask);
    for (const char* f : {"USGRLIC_DT_BEG", "USGRLIC_DT_END"})
      ds->FieldByName(QLatin1String(f))->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextDate, FDtMdObj);
  };
  // USER_ID is copied from the current user, since the insert writes it from the record and not
  // from the query's parameter.
  IBqryUsGrLicense->OnNewRecord = [this](TDataSet* ds) {
    ds->FieldByName("USER_ID")->SetValue(IBqryUsGrant->FieldValue("USER_ID"));
    ds->FieldByName("USGRLIC_DT_BEG")->SetValue(QDate::currentDate());
  };
  // The start date is part of the key by which updates and deletes find the row, so it may not be
  // Null.
  IBqryUsGrLicense->BeforePost = [](TDataSet* ds) {
    if (ds->FieldByName("USGRLIC_DT_BEG")->IsNull()) Fail(cNotSet.arg(QStringLiteral("Дата нач")));
  };
  IBqryUsGrLicense->BeforeDelete = [](TDataSet* ds) {
    if (!AskOkCancel(QStringLiteral("Удалить запись с 'Дата нач': %1 ?")
                         .arg(DateToStr(ds->FieldByName("USGRLIC_DT_BEG")->AsDate()))))
      throw EAbort();
  };
  // The cached row is written at once. The list is then reopened because a new or changed start
  // date can move the row, and Locate finds it again by that date.
  IBqryUsGrLicense->AfterPost = [this](TDataSet* ds) {
    ApplyUpdatesInTrans(ds, FDtMdObj->IBTrWrite());
    DataSetReopenLocate(ds, QStringLiteral("USGRLIC_DT_BEG"));
  };
  IBqryUsGrLicense->AfterDelete = [this](TDataSet* ds) { ApplyUpdatesKeepPos(ds, FDtMdObj->IBTrWrite()); };
}

// Made for single key presses: code 8 is the backspace, which an input filter has to let through.
// IsAllowedText refuses it again for whole texts.
bool TDtMdUsGrant::IsAllowedChar(QChar c) {
  const char16_t u = c.unicode();
  return u == 8 || u == u'!' || u == u'#' || u == u'@' || u == u'_' || (u >= u'0' && u <= u'9') ||
         (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

// An empty text passes; a missing name or password is a matter for CheckUser.
bool TDtMdUsGrant::IsAllowedText(const QString& text) {
  for (QChar c : text)
    if (c.unicode() == 8 || !IsAllowedChar(c)) return false;
  return true;
}

// Either is enough: the name SYSDBA under any role, or the role RDB$ADMIN under any name. Case
// does not matter.
bool TDtMdUsGrant::IsServerAdmin() {
  return gPrivVar->UserName.toUpper() == cSysdba || gPrivVar->RoleName.toUpper() == cAdminRole;
}

bool TDtMdUsGrant::CheckAction(TUsGrantAction action) {
  const QString user = gPrivVar->UserName.toUpper();
  // ADMIN_DB without the administrator role may therefore delete users and roles, but not add,
  // edit, export or import them.
  const bool sysdba = user == cSysdba, deleter = sysdba || user == cAdminDb;
  struct TRule {
    bool Allowed;
    const char* Refusal;
  };
  // The table is indexed by the action's number, so its rows must stay in the order of
  // TUsGrantAction, and a new action needs a row here.
  const TRule rules[] = {
      {IsServerAdmin(), "Добавление новых записей разрешено только для пользователя 'SYSDBA' или роли 'RDB$ADMIN'."},
      {IsServerAdmin(), "Изменение записей разрешено только для пользователя 'SYSDBA' или роли 'RDB$ADMIN'."},
      {deleter, "Удаление записей разрешено только для пользователя 'SYSDBA' или 'ADMIN_DB'."},
      {deleter, "Удаление роли разрешено только для пользователя 'SYSDBA' или 'ADMIN_DB'."},
      {sysdba, "Экспорт списка пользователей в БД безопасности SQL сервера доступен только для пользователя 'SYSDBA'!"},
      {sysdba, "Импорт списка пользователей из БД безопасности SQL сервера доступен только для пользователя 'SYSDBA'!"},
  };
  const TRule& r = rules[int(action)];
  // The refusal is shown here, so a caller only has to stop when the result is false.
  if (!r.Allowed) ShowInfoMsg(QString::fromUtf8(r.Refusal));
  return r.Allowed;
}

bool TDtMdUsGrant::OpenAll() {
  try {
    // Only an administrator adds or edits users and their powers of attorney
    // (the database refuses everybody else's writes).
    IBqryUsGrLicense->SetReadOnly(!IsServerAdmin());
    // The users open first, because the detail takes its USER_ID from their current row; CloseAll
    // goes the other way round.
    IBqryUsGrant->Open();
    IBqryUsGrLicense->Open();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

void TDtMdUsGrant::CloseAll() {
  IBqryUsGrLicense->Close();
  IBqryUsGrant->Close();
}

// The server's users are loaded before the list opens, since its calculated flag reads them. If
// loading fails, the message is shown and the list opens all the same. Anybody but an
// administrator keeps the list already in memory. A userId of -1 means that no row is looked up.
void TDtMdUsGrant::Refresh(int userId) {
  if (IsServerAdmin() && !LoadServerUsers(ServerUserLst)) ShowErrorMsg(ErrMsg);
  CloseAll();
  if (OpenAll() && userId != -1) IBqryUsGrant->Locate(QStringLiteral("USER_ID"), userId);
}

bool TDtMdUsGrant::LoadServerUsers(QStringList& list) {
  ErrMsg.clear();
  list.clear();
  // An embedded attachment has no server: its engine trusts any name.
  if (FbServerName(FDtMdObj->Database()->DatabaseName()).isEmpty()) return true;
  // The server lists its users once per transaction: a transaction of its
  // own sees the users created since the last look.
  TIBTransaction tr;
  // The transaction is declared before the query that uses it, so the query is destroyed first.
  tr.SetDefaultDatabase(FDtMdObj->Database());
  tr.Params() << QStringLiteral("read_committed") << QStringLiteral("rec_version") << QStringLiteral("nowait")
              << QStringLiteral("read");
  TIBSQL q;
  q.SetDatabase(FDtMdObj->Database());
  q.SetTransaction(&tr);
  try {
    q.SetSQL(QStringLiteral("SELECT SEC$USER_NAME FROM SEC$USERS"));
    for (q.ExecQuery(); !q.Eof(); q.Next()) list << q.Fields(0).AsString().trimmed();
    q.Close();
    tr.Commit();
    return true;
  } catch (const std::exception& e) {
    // The query is closed before the rollback, and the list is emptied so that a partly read one
    // is not taken for the whole.
    q.Close();
    if (tr.InTransaction()) tr.Rollback();
    list.clear();
    ErrMsg = ExceptionMessage(e);
    return false;
  }
}

// RoleLst holds the captions as strings and the role names in the attached TCdVar objects. The
// search compares the trimmed name with the object's value and returns the string at the same
// index. Entries without an object or with a Null value are passed over.
void TDtMdUsGrant::RoleCaption(const QVariant& role, QString& text) const {
  text.clear();
  if (VarIsNull(role)) return;
  const QString name = role.toString().trimmed();
  const int i = RoleLst.IndexOfObject([&name](const TObject* o) {
    const auto* cd = static_cast<const TCdVar*>(o);
    return cd && !VarIsNull(cd->Value) && cd->Value.toString() == name;
  });
  if (i >= 0) text = RoleLst.Strings(i);
}

void TDtMdUsGrant::SetUserOrder(const QString& orderBy) {
  // The current user is remembered before closing, so that the reordered list can return to him.
  const QVariant id = IBqryUsGrant->Active() ? IBqryUsGrant->FieldValue("USER_ID") : VarNull();
  CloseAll();
  const QString sql = IBqryUsGrant->SQL();
  // Everything after the last "ORDER BY " is replaced. With "UsGr.USER_ID" the text ends in "ORDER
  // BY UsGr.USER_ID"; the keyword itself stays, so the next call finds it again. orderBy goes in
  // as it stands and must be valid SQL for a sort list.
  IBqryUsGrant->SetSQL(sql.left(sql.lastIndexOf(cOrderBy) + cOrderBy.size()) + orderBy);
  if (OpenAll() && !VarIsNull(id)) IBqryUsGrant->Locate(QStringLiteral("USER_ID"), id);
}

// Each failed check throws and ends in the one handler below, so the user sees the first problem
// only. Nothing is written here.
bool TDtMdUsGrant::CheckUser(int mode) {
  try {
    if (UsGrant->UserName().trimmed().isEmpty()) Fail(cNotSet.arg(QStringLiteral("Имя пользователя")));
    const QString pwd = UsGrant->Password().trimmed();
    if (mode == cModeInsert && pwd.isEmpty()) Fail(QStringLiteral("Не задан пароль!"));
    // While editing, an empty password means that the present one stays, so the confirmation is
    // compared only when something was typed. A new user needs both.
    if ((mode == cModeInsert || !pwd.isEmpty()) && UsGrant->Password() != UsGrant->PasswordConfirm())
      Fail(QStringLiteral("Пароли не совпадают!"));
    if (UsGrant->RoleName().trimmed().isEmpty()) Fail(QStringLiteral("Не задана роль!"));
    const QVariant end = UsGrant->DtEnd();
    // An end date equal to the start date passes; a start on the 10th with an end on the 9th is
    // refused. A Null end date leaves the period open.
    if (!VarIsNull(end) && end.toDate() < UsGrant->DtBeg())
      Fail(QStringLiteral("Дата нач: %1 > Дата кон: %2").arg(DateToStr(UsGrant->DtBeg()), DateToStr(end.toDate())));
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

// Runs work in one write transaction and commits only when it returns normally. Work reports a
// failure by throwing: trans then leaves its scope without a commit, the text goes to ErrMsg and,
// if given, to error, and the handler shows it. The caller needs no message of its own.
bool TDtMdUsGrant::InWriteTrans(const std::function<void()>& work, QString* error) {
  ErrMsg.clear();
  try {
    TWriteScope trans(FDtMdObj->IBTrWrite());
    work();
    trans.Commit();
    return true;
  } catch (const std::exception& e) {
    // ExecUserSql does not reach its own Close when a statement throws, so the shared statement is
    // closed here.
    FUserSql->Close();
    ErrMsg = ExceptionMessage(e);
    if (error) *error = ErrMsg;
    AppHandleException(this, e);
    return false;
  }
}

// Account and role statements take no parameters in Firebird, so sql must be complete. Callers put
// names through SqlUserIdent and passwords through SqlPasswordLiteral before they come here.
void TDtMdUsGrant::ExecUserSql(const QString& sql) {
  FUserSql->Close();
  FUserSql->SetSQL(sql);
  FUserSql->ExecQuery();
  FUserSql->Close();
}

// The generator moves on even if the transaction is rolled back, so ids are unique but may have
// gaps.
int TDtMdUsGrant::NewUserId() {
  TIBSQL* q = FDtMdObj->RunShared(QStringLiteral("SELECT GEN_ID(GEN_USER_ID, 1) FROM RDB$DATABASE"), {}, true);
  const int id = q->Fields(0).AsInteger();
  q->Close();
  return id;
}

// The comparison is exact in case, and the list holds trimmed names. SaveUser puts the name into
// upper case before it gets here.
bool TDtMdUsGrant::IsServerUser(const QString& name) const { return ServerUserLst.contains(name); }

// Gives the edited user as column and value pairs in the order of cWrittenCols. Blank texts and a
// missing end date become Null and the flags become 1 or 0, so that comparing with the values read
// shows real changes only.
std::vector<std::pair<QString, QVariant>> TDtMdUsGrant::UsGrantColumns() const {
  const TUsGrant* u = UsGrant;
  return {{"USER_NAME", u->UserName()},
                  {"USER_DESCR", TextOrNull(u->UserDescr())},
                  {"LPU_REPRES_FTR", TextOrNull(u->LpuRepresFtr())},
                  {"USER_INN", TextOrNull(u->UserInn())},
                  {"USGR_DT_BEG", u->DtBeg()},
                  {"USGR_DT_END", VarIsNull(u->DtEnd()) ? VarNull() : QVariant(u->DtEnd().toDate())},
                  {"REESTR_ENABLED", u->ReestrEnabled() ? 1 : 0},
                  {"REPORT_ENABLED", u->ReportEnabled() ? 1 : 0},
                  {"REFERENCE_ENABLED", u->ReferenceEnabled() ? 1 : 0},
                  {"ANONIM_ENABLED", u->AnonimEnabled() ? 1 : 0},
                  {"USGR_SURNAME", TextOrNull(u->UsgrSurname())},
                  {"USGR_NAME", TextOrNull(u->UsgrName())},
                  {"USGR_PATRONYMIC", TextOrNull(u->UsgrPatronymic())}};
}

// Remembers the user as he stands in UsGrant. It belongs after loading a stored user and before
// the first change, because WriteUsGrantRow takes this copy as the state to compare with.
void TDtMdUsGrant::NoteUsGrantRead() {
  FUsGrantRead = UsGrantColumns();
  FCrmPasswordRead = CrmPasswordValue();
  FUsGrantReadId = UsGrant->Id();
}

QVariant TDtMdUsGrant::CrmPasswordValue() const { return TextOrNull(UsGrant->CrmPassword().trimmed()); }

// The register password lives in USGRCRM, written only when it changed
// since read.
void TDtMdUsGrant::WriteCrmPassword() {
  const QVariant now = CrmPasswordValue();
  if (VarToStr(now) != VarToStr(FCrmPasswordRead))
    FDtMdObj->RunShared(QStringLiteral("UPDATE OR INSERT INTO USGRCRM (USER_ID, CRM_PASSWORD) VALUES (:USER_ID, "
                                       ":CRM_PASSWORD) MATCHING (USER_ID)"),
                        {{"USER_ID", UsGrant->Id()}, {"CRM_PASSWORD", now}}, true)
        ->Close();
  FCrmPasswordRead = now;
}

// Writes the program's own row for the user in UsGrant. A new user gets all columns in one insert;
// for an existing one the present values are compared with those read earlier. It must run inside
// InWriteTrans, and it leaves the new id in UsGrant.
void TDtMdUsGrant::WriteUsGrantRow(int mode) {
  TSqlParams p = UsGrantColumns();
  if (mode == cModeInsert) {
    UsGrant->SetId(NewUserId());
    p.emplace_back(QStringLiteral("USER_ID"), UsGrant->Id());
    FDtMdObj->RunShared(
        QStringLiteral("INSERT INTO USGRANT (USER_ID, %1) VALUES (:USER_ID, %2)").arg(cWrittenCols, ColumnParams(false)), p,
        true)
        ->Close();
    // A new user has no stored register password, so any value given counts as a change and is
    // written.
    FCrmPasswordRead = VarNull();
    WriteCrmPassword();
    return;
  }
  // The remembered values belong to another user, or none were noted, so the stored row is read
  // now and serves as the state to compare with.
  if (FUsGrantReadId != UsGrant->Id()) {
    FUsGrantRead = p;
    TIBSQL* q = FDtMdObj->RunShared(QStringLiteral("SELECT %1 FROM USGRANT WHERE USER_ID = :USER_ID").arg(cWrittenCols),
                                    {{"USER_ID", UsGrant->Id()}}, true);
    // FUsGrantRead got its column names from p just before; only the values are replaced, by
    // position. If the row is gone, all of them become Null.
    for (size_t i = 0; i < FUsGrantRead.size(); ++i)
      FUsGrantRead[i].second = q->Eof() ? VarNull() : q->Fields(int(i)).AsVariant();
    q->Close();
    q = FDtMdObj->RunShared(QStringLiteral("SELECT CRM_PASSWORD FROM GET_CRM_PASSWORD(:USER_ID)"),
                            {{"USER_ID", UsGrant->Id()}}, true);
    FCrmPasswordRead = q->Eof() ? VarNull() : q->Fields(0).AsVariant();
    q->Close();
  }
  // Only the columns changed since read, each checked against the value read.
  TChangedColumns changes;
  // Both lists come in the order of UsGrantColumns, so the same index means the same column. If
  // only USER_INN differs, that is the one column to be written.
  for (size_t i = 0; i < p.size(); ++i) changes.Add(p[i].first, p[i].second, FUsGrantRead[i].second);
  WriteChangedColumns(FDtMdObj, QStringLiteral("USGRANT"), QStringLiteral("USER_ID = :USER_ID"),
                      {{QStringLiteral("USER_ID"), UsGrant->Id()}}, changes);
  WriteCrmPassword();
  FUsGrantRead = p;
  FUsGrantReadId = UsGrant->Id();
}

// The server user: created when the server does not know him yet; his
// password changed only when one was typed; his administrator flag follows
// the role whenever the role moves to or from RDB$ADMIN.
void TDtMdUsGrant::WriteServerUser(int mode, const QStringList& oldRoles) {
  const QString name = SqlUserIdent(UsGrant->UserName());
  const QString pwd = UsGrant->Password().trimmed();
  const bool admin = UsGrant->RoleName() == cAdminRole;
  const QString adminClause = admin ? QStringLiteral(" GRANT ADMIN ROLE") : QStringLiteral(" REVOKE ADMIN ROLE");
  // A new program user whose account already exists falls through to the last branch and keeps his
  // password. oldRoles is empty for him, so an ALTER USER follows only when his role is RDB$ADMIN.
  if (mode == cModeInsert && !IsServerUser(UsGrant->UserName())) {
    ExecUserSql(QStringLiteral("CREATE USER %1 PASSWORD %2").arg(name, SqlPasswordLiteral(pwd)) +
                (admin ? adminClause : QString()));
  } else if (mode == cModeEdit && !pwd.isEmpty()) {
    // The administrator clause goes along in both directions, so the flag fits the role without
    // comparing it with the old one.
    ExecUserSql(QStringLiteral("ALTER USER %1 SET PASSWORD %2").arg(name, SqlPasswordLiteral(pwd)) + adminClause);
  } else if (admin != oldRoles.contains(cAdminRole)) {
    ExecUserSql(QStringLiteral("ALTER USER %1").arg(name) + adminClause);
  }
}

// Takes away every right and role first, so the user ends up with just the given role; rights
// granted to him directly are lost too. With an empty role the revoke is all that happens.
void TDtMdUsGrant::GrantRole(const QString& role, const QString& userName) {
  ExecUserSql(QStringLiteral("REVOKE ALL ON ALL FROM USER %1").arg(SqlUserIdent(userName)));
  if (!role.isEmpty()) ExecUserSql(QStringLiteral("GRANT %1 TO USER %2").arg(SqlUserIdent(role), SqlUserIdent(userName)));
}

bool TDtMdUsGrant::SaveUser(int mode) {
  // The name is brought into its stored form before anything uses it, since IsServerUser compares
  // exactly.
  UsGrant->SetUserName(UsGrant->UserName().trimmed().toUpper());
  UsGrant->SetRoleName(UsGrant->RoleName().trimmed());
  return InWriteTrans([this, mode] {
    // The check stands inside the work, so its failure takes the same way to ErrMsg and the
    // handler as a database error. It comes first because name and password become part of SQL
    // texts.
    if (!IsAllowedText(UsGrant->UserName()) || !IsAllowedText(UsGrant->Password().trimmed()))
      Fail(QStringLiteral("Имя пользователя и пароль могут содержать только символы: A..Z,  a..z, 0..9, !@#_"));
    TStringList granted;
    // The old roles must be read before GrantRole revokes them; WriteServerUser needs them to see
    // whether the administrator flag changes.
    if (mode == cModeEdit && !UsGrant->GetRoleList(UsGrant->UserName(), granted)) Fail(UsGrant->LastError());
    QStringList oldRoles;
    for (int i = 0; i < granted.Count(); ++i) oldRoles << granted.Strings(i);
    WriteUsGrantRow(mode);
    WriteServerUser(mode, oldRoles);
    GrantRole(UsGrant->RoleName(), UsGrant->UserName());
  });
}

bool TDtMdUsGrant::DeleteUser(const QString& userName) {
  const QString name = userName.trimmed();
  // The powers of attorney go first, because their delete finds the USER_ID through the USGRANT
  // row that the next statement removes.
  return InWriteTrans([this, &name] {
    ExecUserSql(QStringLiteral("REVOKE ALL ON ALL FROM USER %1").arg(SqlUserIdent(name)));
    const TSqlParams p = {{"USER_NAME", name}};
    FDtMdObj->RunShared(QStringLiteral("DELETE FROM USGRLICENSE WHERE (USER_ID = (SELECT USER_ID FROM USGRANT "
                                       "WHERE USER_NAME = :USER_NAME))"), p, true)->Close();
    FDtMdObj->RunShared(QStringLiteral("DELETE FROM USGRANT WHERE (USER_NAME = :USER_NAME)"), p, true)->Close();
    // The account SYSDBA is never dropped, and a user unknown to the server has none to drop.
    if (name.toUpper() != cSysdba && IsServerUser(name))
      ExecUserSql(QStringLiteral("DROP USER %1").arg(SqlUserIdent(name)));
  });
}

// Takes away this one role; the program's row, the account and the other rights stay.
bool TDtMdUsGrant::RevokeRole(const QString& role, const QString& userName) {
  return InWriteTrans([&] {
    ExecUserSql(QStringLiteral("REVOKE %1 FROM USER %2").arg(SqlUserIdent(role.trimmed()), SqlUserIdent(userName.trimmed())));
  });
}

bool TDtMdUsGrant::ExportUsers(QString& error, QStringList& created) {
  created.clear();
  const bool ok = InWriteTrans(
      [this, &created] {
        // ServerUserLst does not grow during the loop, and the join gives a user with two roles
        // two rows. Without this list the second row would try to create the same account again.
        QStringList done;
        for (IBqryUsGrant->First(); !IBqryUsGrant->Eof(); IBqryUsGrant->Next()) {
          const QString name = IBqryUsGrant->FieldByName("USER_NAME")->AsString().trimmed();
          if (IsServerUser(name) || done.contains(name)) continue;
          if (!IsAllowedText(name)) Fail(QStringLiteral("Недопустимое имя пользователя: %1").arg(name));
          // Each new account gets its own random password. It is kept nowhere in this module, so
          // the lines in created are the only way to pass it on.
          const QString pwd = RandomPasswordDigits(cNewUserPasswordLen);
          const bool admin = IBqryUsGrant->FieldByName("ROLE_NAME_DB")->AsString().trimmed() == cAdminRole;
          ExecUserSql(QStringLiteral("CREATE USER %1 PASSWORD %2").arg(SqlUserIdent(name), SqlPasswordLiteral(pwd)) +
                      (admin ? QStringLiteral(" GRANT ADMIN ROLE") : QString()));
          done << name;
          created << QStringLiteral("%1: %2").arg(name, pwd);
        }
        IBqryUsGrant->First();
      },
      &error);
  // After a failure the accounts were not committed, so their names and passwords must not be
  // reported.
  if (!ok) created.clear();
  return ok;
}

// Without new accounts the text is the success line alone; otherwise each created pair follows on
// a line of its own.
QString TDtMdUsGrant::ExportResultText(const QStringList& created) {
  QString text = QStringLiteral("Экспорт списка пользователей в БД безопасности SQL сервера выполнен успешно!");
  if (!created.isEmpty()) text += QStringLiteral("\nСозданы пользователи (имя: пароль):\n") + created.join(QLatin1Char('\n'));
  return text;
}

// Adds a program row for each server user who has none, working from ServerUserLst as last loaded.
// UsGrant serves as the work object, so whatever was being edited in it is lost.
bool TDtMdUsGrant::ImportUsers(QString& error) {
  return InWriteTrans(
      [this] {
        for (const QString& server : ServerUserLst) {
          const QString name = server.trimmed();
          // Locate searches the open user list, so the list has to be open; it also moves the
          // current row.
          if (name.toUpper() == cSysdba || IBqryUsGrant->Locate(QStringLiteral("USER_NAME"), name)) continue;
          UsGrant->Clear();
          UsGrant->SetUserName(name);
          // Privilege 'M' marks membership in a role. The role is read before GrantRole revokes
          // everything and grants it anew. A user with several roles keeps the first one returned,
          // and one without a role gets none.
          TIBSQL* q = FDtMdObj->RunShared(QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$USER_PRIVILEGES "
                                                         "WHERE (RDB$USER = :USER_NAME) AND (RDB$PRIVILEGE = 'M')"),
                                          {{"USER_NAME", name}}, true);
          const QString role = q->Eof() ? QString() : q->Fields(0).AsString().trimmed();
          q->Close();
          WriteUsGrantRow(cModeInsert);
          GrantRole(role, name);
        }
      },
      &error);
}
