/*
 * Keeps a patient's name records: checks them, builds their SQL, loads them and lists them by
 * date. An editor fills a TPrsHist through its setters and calls CheckFields, which may also
 * remember an anonymous number in FAnonimNmb; after the insert GetAfterPostSql turns that number
 * into an update of GLBVAR. The lookups for an equal record and for a duplicate share SameNameSql,
 * which also resets FSqlParams, so text and parameters must be taken together. The checks read
 * through IBqryRead1 and the full list stays open on IBqryRead3, so checking a record does not
 * disturb an open list.
 */
#include "UnPersHist.h"

#include "DMQry.h"
#include "DTools2Msg.h"
#include "DTools2Qry.h"
#include "DTools2Sql.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "UnUsGrant.h"
#include "VarUtils.h"

namespace {
// Raises the first letter only and keeps the rest as typed: "иванов" becomes "Иванов", while
// "мАРИЯ" becomes "МАРИЯ".
QString Capitalised(const QString& s) { return s.isEmpty() ? s : s.left(1).toUpper() + s.mid(1); }
// An invalid date becomes the SQL word NULL instead of a quoted literal.
QString DateLit(const QDate& d) { return SqlQuotedOrNull(d.isValid() ? QVariant(d) : VarNull()); }
// Lets a loader probe for a column first, so datasets with different column sets can feed the same
// object.
bool HasField(TDataSet* ds, const char* name) {
  for (int i = 0; i < ds->FieldCount(); ++i)
    if (ds->Field(i)->FieldName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return true;
  return false;
}
// The value of a column the dataset has; Null when it has none.
QVariant ColValue(TDataSet* ds, const char* name) { return HasField(ds, name) ? ds->FieldValue(name) : VarNull(); }
}  // namespace

// The qualified call names this class's own Clear, since a virtual call in a constructor would not
// reach a derived override anyway.
TPrsHist::TPrsHist(TDtMdObj* dtMdObj) : TObjModel(dtMdObj), FUsGrant(new TUsGrant(dtMdObj)) { TPrsHist::Clear(); }

TPrsHist::~TPrsHist() { delete FUsGrant; }

void TPrsHist::Clear() {
  TObjModel::Clear();
  FSurname.clear();
  FName.clear();
  FPatronymic = VarNull();
  FSex = QStringLiteral("Ж");
  FDtUpdate = Today();
  FAnonimNmb.clear();
}

void TPrsHist::SetSurname(const QString& v) {
  if (v == FSurname) return;
  FSurname = Capitalised(v);
  FModified = true;
}

void TPrsHist::SetName(const QString& v) {
  if (v == FName) return;
  FName = Capitalised(v);
  FModified = true;
}

// May also change the sex, so a caller who wants a different one must call SetSex afterwards.
// "Иванович" ends in "ИЧ" and sets "М", "Ивановна" ends in "НА" and sets "Ж"; with any other
// ending, or a null patronymic, the sex stays as it was.
void TPrsHist::SetPatronymic(const QVariant& v) {
  // The null state is compared separately, so going from null to a value that merely compares
  // equal to it still counts as a change.
  if (v == FPatronymic && VarIsNull(v) == VarIsNull(FPatronymic)) return;
  if (!VarIsNull(v) && v.isValid()) {
    const QString text = Capitalised(v.toString());
    FPatronymic = text;
    const QString up = text.toUpper();
    if (up.endsWith(QStringLiteral("ИЧ")) || up.endsWith(QStringLiteral("ОГЛЫ")))
      FSex = QStringLiteral("М");
    else if (up.endsWith(QStringLiteral("НА")) || up.endsWith(QStringLiteral("КЫЗЫ")))
      FSex = QStringLiteral("Ж");
  } else {
    FPatronymic = v;
  }
  FModified = true;
}

void TPrsHist::SetSex(const QString& v) {
  if (v == FSex) return;
  FSex = v;
  FModified = true;
}

void TPrsHist::SetDtUpdate(const QDate& v) {
  if (v == FDtUpdate) return;
  FDtUpdate = v;
  FModified = true;
}

QString TPrsHist::PatronymicText() const { return VarIsNull(FPatronymic) ? QString() : FPatronymic.toString(); }

int TPrsHist::GetNewId() { return GenNewId("GEN_PRSHIST_ID"); }

void TPrsHist::GetDeleteSql(QString& sql) { sql = QStringLiteral("DELETE FROM PERSHIST WHERE (PRSHIST_ID = %1)").arg(FId); }

QString TPrsHist::SameNameSql() {
  // A null patronymic needs IS NULL, because "= NULL" is never true in SQL; in that case no
  // PATRONYMIC parameter is added either, so the parameters match the placeholders in the text.
  const bool noPatr = VarIsNull(FPatronymic);
  FSqlParams = {{"SURNAME", FSurname.toUpper()}, {"NAME", FName.toUpper()},
                {"SEX", FSex.toUpper()}, {"PRS_ID", FOwnerId}};
  if (!noPatr) FSqlParams.push_back({"PATRONYMIC", PatronymicText().toUpper()});
  return QStringLiteral("SELECT H.PRSHIST_ID FROM PERSHIST H INNER JOIN PERSON P ON (P.PRS_CD = H.PRS_ID) "
                        "WHERE (UPPER(H.PRS_SURNAME) = :SURNAME) AND (UPPER(H.PRS_NAME) = :NAME) AND "
                        "(UPPER(H.PRS_PATRONYMIC) %1) AND (H.PRS_SEX = :SEX) AND (H.PRS_ID = :PRS_ID)")
      .arg(noPatr ? QStringLiteral("IS NULL") : QStringLiteral("= :PATRONYMIC"));
}

void TPrsHist::GetFindSql(QString& sql) { sql = SameNameSql(); }

void TPrsHist::GetDuplicateSql(QString& sql) {
  sql = SameNameSql() + QStringLiteral(" AND (H.PRSHIST_ID <> :PRSHIST_ID)");
  // Must follow SameNameSql, which assigns FSqlParams afresh and would drop this entry. Excluding
  // the record's own id keeps an edited record from being reported as its own duplicate.
  FSqlParams.push_back({"PRSHIST_ID", FId});
  // The owner id fills %1 and the four texts then fill %2 to %5 in a single pass, so a percent
  // sign typed into a name is not taken for a placeholder.
  FDescr = QStringLiteral("Запись для пациента '%1, %2 %3 %4, %5' уже существует в истории ФИО!")
               .arg(FOwnerId)
               .arg(FSurname.toUpper(), FName.toUpper(), PatronymicText().toUpper(), FSex.toUpper());
}

// The columns of the name record with their values.
TSqlParams TPrsHist::RowValues() {
  // An id of -1 means no user and is written as NULL, the reverse of what TakeUser does when
  // loading.
  const int user = FUsGrant->Id();
  return {{"PRSHIST_ID", FId},
          {"PRS_ID", FOwnerId},
          {"PRS_SURNAME", FSurname},
          {"PRS_NAME", FName},
          {"PRS_PATRONYMIC", SqlParamValue(FPatronymic)},
          {"PRS_SEX", FSex},
          {"PRS_DT_UPDATE", FDtUpdate.isValid() ? QVariant(FDtUpdate) : VarNull()},
          {"USER_ID", user == -1 ? VarNull() : QVariant(user)}};
}

void TPrsHist::GetInsertSql(QString& sql) { sql = ParamInsertSql("PERSHIST", RowValues()); }

void TPrsHist::GetUpdateSql(QString& sql) { sql = ParamUpdateSql("PERSHIST", RowValues(), "PRSHIST_ID", {QStringLiteral("USER_ID")}); }

void TPrsHist::GetAfterPostSql(QString& sql) {
  sql.clear();
  // Needs both a number left by FieldsError and a real insert; an update of an existing record
  // never touches GLBVAR.
  if (FAnonimNmb.isEmpty() || !FInserted) return;
  sql = QStringLiteral("UPDATE GLBVAR SET GLBV_VALUE = %1 WHERE GLBV_CD = 'ANONIM_NMB'").arg(SqlQuotedOrNull(FAnonimNmb));
  // Cleared once the statement is built, so a second call gives empty text and the counter is
  // written once per check.
  FAnonimNmb.clear();
}

bool TPrsHist::TakeUser(const QVariant& userId) {
  if (VarIsNull(userId)) {
    FUsGrant->SetId(-1);
    return true;
  }
  FUsGrant->SetId(userId.toInt());
  // Without a data module the bare id is kept and counts as success; with one, a user that fails
  // to load makes the whole load fail.
  if (!FDtMdObj || FUsGrant->Load()) return true;
  FLastError = FUsGrant->LastError();
  return false;
}

bool TPrsHist::DoLoad() {
  FLastError.clear();
  if (!CheckDtMdObj()) return false;
  TIBQuery* q = OpenRead(QStringLiteral("SELECT PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, "
                                        "PRS_DT_UPDATE, USER_ID FROM PERSHIST WHERE PRSHIST_ID = %1").arg(FId));
  if (!q) return false;
  QVariant user = VarNull();
  const bool found = !q->IsEmpty();
  if (found) {
    FOwnerId = q->FieldValue("PRS_ID").toInt();
    FSurname = VarToStr(q->FieldValue("PRS_SURNAME"));
    FName = VarToStr(q->FieldValue("PRS_NAME"));
    FPatronymic = q->FieldValue("PRS_PATRONYMIC");
    FSex = VarToStr(q->FieldValue("PRS_SEX"));
    FDtUpdate = q->FieldValue("PRS_DT_UPDATE").toDate();
    user = q->FieldValue("USER_ID");
  }
  q->Close();
  // A missing row is still a success and leaves the fields as they were; false means the query or
  // the user's load failed.
  return !found || TakeUser(user);
}

bool TPrsHist::DoLoadFromDataSet(TDataSet* ds) {
  // Starts from the defaults, so a column that is absent or null leaves them in place, for example
  // today's date for PRS_DT_UPDATE. Values go straight into the fields and not through the
  // setters: stored names are not recapitalised and the patronymic does not override the stored
  // sex.
  TPrsHist::Clear();
  auto take = [ds](const char* n, auto setter) {
    const QVariant v = ColValue(ds, n);
    if (!VarIsNull(v)) setter(v);
  };
  take("PRSHIST_ID", [this](const QVariant& v) { FId = v.toInt(); });
  const QVariant prsId = ColValue(ds, "PRS_ID");
  // PRS_ID wins; PRS_CD is the fallback for datasets that give the patient's code under that name.
  const QVariant owner = VarIsNull(prsId) ? ColValue(ds, "PRS_CD") : prsId;
  if (!VarIsNull(owner)) FOwnerId = owner.toInt();
  take("PRS_SURNAME", [this](const QVariant& v) { FSurname = v.toString(); });
  take("PRS_NAME", [this](const QVariant& v) { FName = v.toString(); });
  take("PRS_PATRONYMIC", [this](const QVariant& v) { FPatronymic = v; });
  take("PRS_SEX", [this](const QVariant& v) { FSex = v.toString(); });
  take("PRS_DT_UPDATE", [this](const QVariant& v) { FDtUpdate = v.toDate(); });
  return !HasField(ds, "USER_ID") || TakeUser(ds->FieldValue("USER_ID"));
}

bool TPrsHist::CheckFields(bool anonim) {
  const QString msg = FieldsError(anonim);
  if (msg.isEmpty()) return true;
  ShowErrorMsg(msg);
  return false;
}

// Stops at the first failing rule: names, then a numeric surname for an anonymous patient, then
// whether that number is free, then the sex. The lookup runs only for a record being inserted and
// with queries available. If a new anonymous record with surname "125" finds no match, "125" is
// remembered for GetAfterPostSql.
QString TPrsHist::FieldsError(bool anonim) {
  FAnonimNmb.clear();
  QString msg;
  const QString surname = FSurname.trimmed();
  if (surname.isEmpty() || FName.trimmed().isEmpty()) {
    msg = QStringLiteral("Поля: \rФамилия, Имя\rдолжны быть заполнены!");
  } else if (anonim && !StrToInt(surname)) {
    msg = QStringLiteral("Для анонимного пациента поле 'Фамилия' должно быть числом.");
  } else if (anonim && FDataSetState == dssInsert && FQry) {
    const QVariant used = QryGetValue(FQry->IBqryRead1(),
        QStringLiteral("SELECT PRS_SURNAME FROM PERSHIST WHERE PRS_SURNAME = %1").arg(SqlQuotedOrNull(FSurname)), 0);
    if (used.isValid() && !VarIsNull(used))
      msg = QStringLiteral("Фамилия(№): %1 для анонимного пациента уже существует! Измените фамилию(№).").arg(FSurname);
    else
      FAnonimNmb = QString::number(*StrToInt(surname));  // stored with the record's insert
  }
  if (msg.isEmpty() && FSex != QStringLiteral("М") && FSex != QStringLiteral("Ж"))
    msg = QStringLiteral("Значение поля Пол не равно М или Ж.");
  // The sex test runs after the number was remembered, so a late failure must drop it again;
  // otherwise a rejected record would leave a number behind.
  if (!msg.isEmpty()) FAnonimNmb.clear();
  return msg;
}

bool TPrsHist::DateTakenSql(const QString& sql) {
  // Answers "taken" when the question cannot be asked, so a caller that stops on true does not go
  // on with an unchecked date.
  if (!FQry) return true;
  QString err;
  TIBQuery* q = QryOpenSql(FQry->IBqryRead1(), sql, err);
  if (!q) {
    ShowErrorMsg(err);
    return true;
  }
  const bool taken = !q->IsEmpty() && !q->Field(0)->IsNull();
  q->Close();
  return taken;
}

bool TPrsHist::DtUpdateTaken() {
  return DateTakenSql(QStringLiteral("SELECT PRSHIST_ID FROM PERSHIST WHERE (PRS_ID = %1) AND (PRS_DT_UPDATE = %2)")
                          .arg(FOwnerId).arg(DateLit(FDtUpdate)));
}

bool TPrsHist::DtUpdateTakenByOther() {
  return DateTakenSql(QStringLiteral("SELECT PRSHIST_ID FROM PERSHIST WHERE (PRS_ID = %1) AND (PRS_DT_UPDATE = %2) "
                                     "AND (PRSHIST_ID <> %3)").arg(FOwnerId).arg(DateLit(FDtUpdate)).arg(FId));
}

TPrsHistLst::TPrsHistLst(TDtMdObj* dtMdObj) : TObjModelLst(true, &ObjModelCreate<TPrsHist>, dtMdObj) {
  SetXmlListName("PrsHistLst");
  SetXmlItemName("PrsHistObj");
}

// Fills the list oldest first, the opposite order to OpenFullQuery.
bool TPrsHistLst::FillList() {
  return FillListFromSql(
      QStringLiteral("SELECT PRSHIST_ID FROM PERSHIST WHERE PRS_ID = %1 ORDER BY PRS_DT_UPDATE").arg(FOwnerId), true);
}

bool TPrsHistLst::OpenFullQuery() {
  // The objects are dropped because this path delivers its rows through the open query, not
  // through the list; the caller must finish reading before IBqryRead3 is used for something else.
  Clear();
  FLastError.clear();
  if (!FQry) return false;
  const QString sql = QStringLiteral(
      "SELECT PrsHist.PRSHIST_ID, PrsHist.PRS_ID, PrsHist.PRS_SURNAME, PrsHist.PRS_NAME, PrsHist.PRS_PATRONYMIC, "
      "PrsHist.PRS_SEX, Prs.PRS_DT_BITH, Prs.PRS_SNILS, PrsHist.PRS_DT_UPDATE, PrsHist.USER_ID, UsGr.USER_NAME "
      "FROM PERSHIST PrsHist INNER JOIN PERSON Prs ON (Prs.PRS_CD = PrsHist.PRS_ID) LEFT OUTER JOIN USGRANT UsGr "
      "ON (UsGr.USER_ID = PrsHist.USER_ID) WHERE PrsHist.PRS_ID = %1 ORDER BY PrsHist.PRS_DT_UPDATE DESC").arg(FOwnerId);
  return QryOpenSql(FQry->IBqryRead3(), sql, FLastError) != nullptr;
}

TDataSet* TPrsHistLst::OpenDataSet() { return OpenFullQuery() ? FQry->IBqryRead3() : nullptr; }
