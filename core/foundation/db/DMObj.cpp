/*
 * Sets up a read and a write transaction with one direct statement each, and keeps further
 * statements in two maps keyed by SQL text. Callers reach those through RunShared, which closes
 * the previous run, binds the values and executes, leaving the rows open for the caller to read
 * and close. ExecSql reports failure through its result and FLastErrMsg, while RunShared lets
 * exceptions through. The field handlers at the end turn typed text into a value or Null.
 */
#include "DMObj.h"
#include "AppHandlers.h"

#include "DTools2Text.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"

namespace {

void SetUp(TIBTransaction* tr, TIBDatabase* db, const QStringList& params) {
  // Emptying the list first makes the given parameters the complete set, whatever the transaction
  // held before.
  tr->Params().clear();
  tr->Params() << params;
  tr->SetDefaultDatabase(db);
}

}  // namespace

TDtMdObj::TDtMdObj(QObject* owner, TIBDatabase* database)
    : QObject(owner),
      FDatabase(database),
      FIBTrRead(new TIBTransaction(this)),
      FIBTrWrite(new TIBTransaction(this)),
      FIBSQLWrite(nullptr),
      FIBSQLRead(nullptr) {
  SetUp(FIBTrRead, database,
        {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait"),
         QStringLiteral("read")});
  FIBTrRead->SetAllowAutoStart(true);
  SetUp(FIBTrWrite, database,
        {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")});
  FIBTrWrite->SetAllowAutoStart(false);
  FIBTrWrite->SetAutoStopAction(saNone);
  FIBSQLWrite = new TIBSQL(this);
  FIBSQLWrite->SetTransaction(FIBTrWrite);
  FIBSQLWrite->SetDatabase(database);
  FIBSQLRead = new TIBSQL(this);
  FIBSQLRead->SetTransaction(FIBTrRead);
  FIBSQLRead->SetDatabase(database);
}

TDtMdObj::~TDtMdObj() {
  if (FDatabase && FDatabase->Connected()) {
    for (TIBTransaction* tr : {FIBTrRead, FIBTrWrite}) {
      // Each rollback has its own try, so a failure on the read transaction still lets the write
      // one be rolled back.
      try {
        if (tr && tr->Active()) tr->Rollback();
      } catch (const Exception&) {
        // Nothing is committed on the way out, whatever the rollback says.
      }
    }
  }
  // Statements are deleted before the transactions they were attached to.
  for (auto& shared : FShared)
    for (auto& [text, st] : shared) delete st.Sql;
  delete FIBSQLWrite;
  delete FIBSQLRead;
  delete FIBTrRead;
  delete FIBTrWrite;
}

bool TDtMdObj::ExecSql(const QString& sql) {
  FLastErrMsg.clear();
  try {
    // Closes whatever an earlier run left open, including one that threw before reaching the Close
    // below.
    FIBSQLWrite->Close();
    FIBSQLWrite->SetSQL(sql);
    FIBSQLWrite->ExecQuery();
    FIBSQLWrite->Close();
    return true;
  } catch (const Exception& e) {
    FLastErrMsg = FailedSqlText(e, sql);
    return false;
  }
}

TDtMdObj::TShared& TDtMdObj::Shared(const QString& sql, bool onWrite) {
  // The first use of a text inserts an entry with a null Sql, filled in below. The same text used
  // for reading and for writing gives two separate statements.
  TShared& st = FShared[onWrite ? 1 : 0][sql];
  if (!st.Sql) {
    st.Sql = new TIBSQL(this);
    st.Sql->SetDatabase(FDatabase);
    st.Sql->SetSQL(sql);
  }
  st.Sql->SetTransaction(onWrite ? FIBTrWrite : FIBTrRead);  // the transactions may have been replaced
  return st;
}

TIBSQL* TDtMdObj::SharedSql(const QString& sql, bool onWrite) { return Shared(sql, onWrite).Sql; }

TIBSQL* TDtMdObj::RunShared(const QString& sql, const TSqlParams& params, bool onWrite) {
  TShared& st = Shared(sql, onWrite);
  TIBSQL* q = st.Sql;
  q->Close();
  // Runs 500, 1000 and so on drop the prepared form before executing. The count is kept per text
  // and per transaction side, and runs made directly through SharedSql don't add to it.
  if (++st.Runs % cSharedRunsPerPrepare == 0) q->Unprepare();
  // Values usually come in the order of the text's parameters: take the
  // parameter at the same place when its name matches, else look it up.
  for (size_t i = 0; i < params.size(); ++i) {
    const auto& [name, value] = params[i];
    // In the catalogue query below, T and C match places 0 and 1; passed as C, T they would both
    // be looked up by name.
    const bool inPlace = int(i) < q->ParamCount() && q->Params(int(i)).Name().compare(name, Qt::CaseInsensitive) == 0;
    (inPlace ? q->Params(int(i)) : q->ParamByName(name)).SetAsVariant(value);
  }
  q->ExecQuery();
  return q;
}

int TDtMdObj::TextColumnSize(const QString& table, const QString& column) {
  const QString key = table + QLatin1Char('.') + column;
  auto it = FColumnSizes.constFind(key);
  if (it != FColumnSizes.constEnd()) return *it;
  TIBSQL* q = RunShared(QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS R "
                                       "JOIN RDB$FIELDS F ON (F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE) "
                                       "WHERE (R.RDB$RELATION_NAME = :T) AND (R.RDB$FIELD_NAME = :C)"),
                        {{"T", table}, {"C", column}}, false);
  // No row and a Null length both give 0, and that 0 is remembered like any other size.
  const int size = q->Eof() ? 0 : q->Fields(0).AsVariant().toInt();
  q->Close();
  FColumnSizes.insert(key, size);
  return size;
}

void TDtMdObj::FieldSetTextNull(TField* sender, const QString& text) {
  if (text.trimmed().isEmpty()) sender->Clear();
  else sender->SetValue(text);
}

void TDtMdObj::FieldSetTextUpper(TField* sender, const QString& text) {
  FieldSetTextNull(sender, text.toUpper());
}

void TDtMdObj::FieldSetTextDate(TField* sender, const QString& text) {
  // Only the wholly blank mask means Null; a partly typed date such as "01.  .    " goes on to
  // SetAsString.
  if (text == QLatin1String("  .  .    ")) sender->Clear();
  else sender->SetAsString(text);
}

void TDtMdObj::FieldSetTextOperCd(TField* sender, const QString& text) {
  FieldSetTextNull(sender, OperCdNormalize(text));
}
