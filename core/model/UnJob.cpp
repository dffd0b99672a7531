/*
 * Keeps one enterprise of the JOB tree: builds the SQL texts to find, insert, update and delete
 * it, loads it by key and checks its values. One table of referring columns drives both the
 * dependants test and the replacement of references before a delete. Codes are unique only under
 * one parent, so searches by code and the numbering are limited to a parent. Changes that reshape
 * the tree first ask GET_JOB_CHILD whether the target lies in the enterprise's own branch, as that
 * would close a loop.
 */
#include "UnJob.h"

#include "ConvText.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Err.h"
#include "DTools2Qry.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "UnGlbVar.h"
#include "UnModelSql.h"
#include "WriteScope.h"

#include <iterator>

namespace {
struct TJobRef {
  TObjDependent Kind;
  const char* Table;
  const char* Column;
  const char* Caption;
};
// The constructor, GetDependentSql and ReplaceDependent all work from these rows, so a reference
// listed here is registered, tested and replaced together. The column differs by table: PERSSLUCH
// refers through JOBPODR_ID, and JOB itself through JOB_ID_PAR.
const TJobRef cJobRefs[] = {
    {odContract, "CONTRACT", "JOB_ID", "Договор (CONTRACT)"},
    {odJob, "JOB", "JOB_ID_PAR", "Предприятие (JOB)"},
    {odPersDir, "PERSDIR", "JOB_ID", "Направление (PERSDIR)"},
    {odPersSocSt, "PERSSOCST", "JOB_ID", "Социальный статус (PERSSOCST)"},
    {odPersInsWarr, "PERSINSWARR", "JOB_ID", "Гарантийное письмо (PERSINSWARR)"},
    {odPersSluch, "PERSSLUCH", "JOBPODR_ID", "ЗС лечения (PERSSLUCH)"},
};
// Gives null for a kind that is not listed; the callers then have nothing to test or replace.
const TJobRef* FindJobRef(TObjDependent kind) {
  for (const TJobRef& r : cJobRefs)
    if (r.Kind == kind) return &r;
  return nullptr;
}
QString EmptyAsNull(const QString& text) { return text.isEmpty() ? QStringLiteral("NULL") : SqlStr(text); }
QString ParentLiteral(const QVariant& parentId) {
  return VarIsClear(parentId) ? QStringLiteral("NULL") : QString::number(VarToIntDef(parentId, -1));
}
// In SQL nothing equals NULL, so top-level enterprises need their own form of the condition:
// parent 7 gives "= 7", an empty parent gives "IS NULL".
QString ParentCompare(const QVariant& parentId) {
  return VarIsClear(parentId) ? QStringLiteral("IS NULL") : "= " + QString::number(VarToIntDef(parentId, -1));
}
QString RequiredText(const QString& field) { return QStringLiteral("Не указано значение поля '%1'").arg(field); }
}  // namespace

// With width 6, "000041" gives "000042" and an empty highest code gives "000001". Padding only
// lengthens: a number that already has more digits than the width is returned whole.
QString NextPaddedCd(const QVariant& highest, int width) {
  qint64 next = 1;
  if (!VarIsClear(highest)) {
    const auto n = StrToInt64(VarToStr(highest).trimmed());
    if (!n) throw EConvertError(NotIntMsg(VarToStr(highest)));
    next = *n + 1;
  }
  return QString::number(next).rightJustified(width, QLatin1Char('0'));
}

TJob::TJob(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) {
  // The qualified name calls this class's own Clear; inside a constructor virtual dispatch would
  // not reach a derived class anyway.
  TJob::Clear();
  for (const TJobRef& r : cJobRefs) AddDependent(r.Kind);
}

void TJob::Clear() {
  TObjModel::Clear();
  FLev = 0;
  FCd.clear();
  FName.clear();
  FAddr = VarNull();
  FBank = VarNull();
  FCntrctTitle = VarNull();
  FChiefTitle.clear();
  FChiefDescr.clear();
  FDtBeg = Today();  // the program's start date
  FDtEnd = VarNull();
  FBudget = false;
  FBranch = false;
}

// Stops at the first failure, in the order code, name, dates. An end date equal to the start is
// refused; one that cannot be read becomes a null QDate, which sorts before every valid date, so
// it is refused as well.
bool TJob::Validate() {
  FLastError.clear();
  if (FCd.isEmpty()) FLastError = RequiredText(QStringLiteral("Код"));
  else if (FName.isEmpty()) FLastError = RequiredText(QStringLiteral("Наименование"));
  else if (!VarIsClear(FDtEnd) && VarToDate(FDtEnd).value_or(QDate()) <= FDtBeg)
    FLastError = QStringLiteral("Дата конечная должна быть пустой или больше начальной даты!");
  return FLastError.isEmpty();
}

int TJob::GetNewId() { return GenNewId(QStringLiteral("GEN_JOB_ID")); }

void TJob::GetDependentSql(TObjDependent kind, QString& sql, QString& caption) {
  sql.clear();
  caption.clear();
  const TJobRef* r = FindJobRef(kind);
  if (!r) return;
  // RDB$DATABASE always holds exactly one row, so the query returns one row when a reference
  // exists and none otherwise, however many references there are.
  sql = QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT %1 FROM %2 WHERE (%1 = %3))")
            .arg(QLatin1String(r->Column), QLatin1String(r->Table))
            .arg(FId);
  caption = QString::fromUtf8(r->Caption);
}

// A kind outside the table counts as done. For odPersSluch, replacing 5 by 9 runs UPDATE PERSSLUCH
// SET JOBPODR_ID = 9 WHERE JOBPODR_ID = 5.
bool TJob::ReplaceDependent(TObjDependent kind) {
  const TJobRef* r = FindJobRef(kind);
  if (!r) return true;
  return ExecSql(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 = %4")
                     .arg(QLatin1String(r->Table), QLatin1String(r->Column))
                     .arg(FReplaceCode)
                     .arg(FId));
}

void TJob::GetFindSql(QString& sql) {
  // Both values go in through one arg call, so a "%1" typed inside a code is not taken for a place
  // to fill.
  sql = QStringLiteral("SELECT JOB_ID FROM JOB WHERE (JOB_ID_PAR %1) AND (JOB_CD = %2)").arg(ParentCompare(FParentId), SqlStr(FCd));
}

namespace {
// Paired by position with the values array in GetUpdateSql, whose loop runs over the values: a
// value added there without a name here would read past the end of this array.
const char* const cJobColumns[] = {"JOB_LEV", "JOB_CD", "JOB_NAME", "JOB_ADDR", "JOB_BANK", "JOB_CNTRCT_TITLE",
                                   "JOB_CHIEF_TITLE", "JOB_CHIEF_DESCR", "JOB_DT_BEG", "JOB_DT_END", "JOB_BUDGET", "JOB_BRANCH"};
}  // namespace

QStringList TJob::ColumnValues() const {
  // The order must follow the column list in GetInsertSql from JOB_LEV on; the values are joined
  // by position and nothing checks the match.
  return {QString::number(FLev),   SqlStr(FCd),           SqlStr(FName),
          SqlQuotedOrNull(FAddr),  SqlQuotedOrNull(FBank), SqlQuotedOrNull(FCntrctTitle),
          EmptyAsNull(FChiefTitle), EmptyAsNull(FChiefDescr), SqlDate(FDtBeg),
          SqlQuotedOrNull(FDtEnd), SqlBool(FBudget),      SqlBool(FBranch)};
}

void TJob::GetInsertSql(QString& sql) {
  // The key is filled in first, then the parent and the joined values in a single arg call, so
  // percent signs in names or addresses are left as typed.
  sql = QStringLiteral(
            "INSERT INTO JOB (JOB_ID, JOB_ID_PAR, JOB_LEV, JOB_CD, JOB_NAME, JOB_ADDR, JOB_BANK, JOB_CNTRCT_TITLE, "
            "JOB_CHIEF_TITLE, JOB_CHIEF_DESCR, JOB_DT_BEG, JOB_DT_END, JOB_BUDGET, JOB_BRANCH) VALUES(%1, %2, %3)")
            .arg(FId)
            .arg(ParentLiteral(FParentId), ColumnValues().join(QStringLiteral(", ")));
}

void TJob::GetUpdateSql(QString& sql) {
  // Empty chief texts are stored as NULL, the same as EmptyAsNull does on insert, so both ways of
  // writing leave the same data.
  const auto text = [](const QString& v) { return v.isEmpty() ? VarNull() : QVariant(v); };
  const QVariant values[] = {int(FLev),         FCd,
                             FName,             SqlParamOrNull(FAddr),
                             SqlParamOrNull(FBank), SqlParamOrNull(FCntrctTitle),
                             text(FChiefTitle), text(FChiefDescr),
                             FDtBeg,            SqlParamOrNull(FDtEnd),
                             FBudget ? 1 : 0,   FBranch ? 1 : 0};
  TSqlParams params{{QStringLiteral("JOB_ID_PAR"), VarIsClear(FParentId) ? VarNull() : QVariant(VarToIntDef(FParentId, -1))}};
  for (size_t i = 0; i < std::size(values); ++i) params.emplace_back(QLatin1String(cJobColumns[i]), values[i]);
  // The key travels as one more parameter, because the statement selects its row by JOB_ID.
  params.emplace_back(QStringLiteral("JOB_ID"), FId);
  sql = ParamUpdateSql(QStringLiteral("JOB"), params, QStringLiteral("JOB_ID"));
}

void TJob::GetDeleteSql(QString& sql) { sql = QStringLiteral("DELETE FROM JOB WHERE JOB_ID = %1").arg(FId); }

void TJob::GetAfterPostSql(QString& sql) {
  // Without the global settings object the descriptions are joined with an empty separator.
  const QString sep = gGlbVar ? gGlbVar->SmbSep : QString();
  sql = QStringLiteral("EXECUTE PROCEDURE UPD_JOB_DESCR(%1, %2)").arg(FId).arg(SqlStr(sep));
}

bool TJob::DoLoad() {
  FLastError.clear();
  if (!CheckDtMdObj()) return false;
  TIBQuery* q = OpenRead(QStringLiteral(
                             "SELECT JOB_ID, JOB_ID_PAR, JOB_LEV, JOB_CD, JOB_NAME, JOB_ADDR, JOB_BANK, JOB_CNTRCT_TITLE, "
                             "JOB_CHIEF_TITLE, JOB_CHIEF_DESCR, JOB_DT_BEG, JOB_DT_END, JOB_BUDGET, JOB_BRANCH FROM JOB WHERE JOB_ID = %1")
                             .arg(FId));
  if (!q) return false;
  // A key with no row is not an error: the fields keep their present values and the load still
  // returns true.
  if (!q->IsEmpty()) {
    FParentId = q->FieldByName("JOB_ID_PAR")->Value();
    FLev = static_cast<qint16>(q->FieldByName("JOB_LEV")->AsInteger());
    FCd = q->FieldByName("JOB_CD")->AsString();
    FName = q->FieldByName("JOB_NAME")->AsString();
    FAddr = q->FieldByName("JOB_ADDR")->Value();
    FBank = q->FieldByName("JOB_BANK")->Value();
    FCntrctTitle = q->FieldByName("JOB_CNTRCT_TITLE")->Value();
    FChiefTitle = q->FieldByName("JOB_CHIEF_TITLE")->AsString();
    FChiefDescr = q->FieldByName("JOB_CHIEF_DESCR")->AsString();
    FDtBeg = q->FieldByName("JOB_DT_BEG")->AsDate();
    FDtEnd = q->FieldByName("JOB_DT_END")->Value();
    // The flag is compared as trimmed text, so padding spaces do not matter; any value other than
    // "1", NULL included, reads as false.
    FBudget = q->FieldByName("JOB_BUDGET")->AsString().trimmed() == QLatin1String("1");
    FBranch = q->FieldByName("JOB_BRANCH")->AsString().trimmed() == QLatin1String("1");
  }
  q->Close();
  return true;
}

// A failed query raises instead of returning false, since false would let a forbidden move or
// replacement go on.
bool TJob::InOwnBranch(TIBQuery* q, int jobId) {
  QString err;
  if (!QryOpenSql(q, QStringLiteral("SELECT JOB_ID FROM GET_JOB_CHILD(%1) WHERE JOB_ID = %2").arg(FId).arg(jobId), err))
    throw Exception(err);
  const bool hit = !q->IsEmpty();
  q->Close();
  return hit;
}

bool TJob::CheckReplaceCode(const QString& replaceCode) {
  FLastError.clear();
  // An empty code means a delete without replacement; FReplaceCode is left as it is.
  if (replaceCode.isEmpty()) return true;
  if (!CheckDtMdObj()) return false;
  try {
    // Codes repeat under every parent: the replacement is named by its key.
    const auto key = StrToInt(replaceCode.trimmed());
    // Text that is not a number never reaches the server: it yields Null here and ends in the same
    // "not found" message as an unknown key.
    const QVariant id =
        key ? QryGetValue(FQry->IBqryRead1(), QStringLiteral("SELECT JOB_ID FROM JOB WHERE JOB_ID = %1").arg(*key), 0) : VarNull();
    if (VarIsClear(id)) throw Exception(QStringLiteral("Указанный код замены: '%1' не найден").arg(replaceCode));
    // Its parent row would be deleted, or it would become its own parent.
    if (InOwnBranch(FQry->IBqryRead1(), *key))
      throw Exception(QStringLiteral("Предприятие нельзя заменить им самим или подчиненным ему предприятием!"));
    // Stored only after both checks have passed, so a refused code never becomes the target of
    // ReplaceDependent.
    FReplaceCode = *key;
    return true;
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
}

bool TJob::MoveTo(const QVariant& parentId, qint16 parentLev) {
  FLastError.clear();
  if (!CheckDtMdObj()) return false;
  TIBTransaction* tr = FDtMdObj->IBTrWrite();
  TWriteScope scope(tr, TWriteScope::RefuseCallers);  // commits its own move only
  try {
    // The new parent must not lie in the moved branch (the enterprise itself included).
    if (!VarIsClear(parentId) && InOwnBranch(FQry->IBqryWrite1(), static_cast<int>(VarToIntDef(parentId, -1))))
      throw Exception(QStringLiteral("Предприятие нельзя перенести в его собственное подчинение!"));
    // Only the moved row is written here, one level below its parent: parentLev 2 gives level 3.
    if (!ExecSql(QStringLiteral("UPDATE JOB SET JOB_ID_PAR = %1, JOB_LEV = %2 WHERE JOB_ID = %3")
                     .arg(ParentLiteral(parentId))
                     .arg(parentLev + 1)
                     .arg(FId)))
      throw Exception(FLastError);
    // Must succeed before the commit; otherwise the new parent would be stored with the old
    // descriptions.
    if (!ExecAfterPost(false)) throw Exception(FLastError);
    tr->Commit();
    // The object takes the new parent and level only after the commit, so after a failed move it
    // still matches the database.
    FParentId = VarIsClear(parentId) ? VarNull() : parentId;
    FLev = static_cast<qint16>(parentLev + 1);
    return true;
  } catch (const Exception& e) {
    if (tr->InTransaction()) tr->Rollback();
    FLastError = e.Message();
    ShowExceptionMsg(nullptr, &e, e.Message());
    return false;
  }
}

void TJob::GetNextCd(const QVariant& parentId, QString& cd) {
  const QVariant highest = QryGetValue(
      FQry->IBqryRead1(),
      QStringLiteral("SELECT JOB_CD FROM JOB WHERE (JOB_ID_PAR %1) ORDER BY LPAD(JOB_CD, %2, '0') DESC").arg(ParentCompare(parentId)).arg(cCdLen),
      0);
  cd = NextPaddedCd(highest, cCdLen);
}
