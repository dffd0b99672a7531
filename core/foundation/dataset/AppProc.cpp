#include "AppProc.h"

#include "AppHandlers.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "IniFile.h"
#include "StrList.h"
#include "VarUtils.h"
#include "WriteScope.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

QString DocKindName(int kind) {
  switch (kind) {
    case 1: return QStringLiteral("Договор");
    case 2: return QStringLiteral("Заявка");
    case 3: return QStringLiteral("Справка об оплате медицинских услуг");
    default: return QString();
  }
}

QString& ReportDirOverride() {
  static QString folder;
  return folder;
}

}  // namespace

QString ReportDir() {
  if (!ReportDirOverride().isEmpty()) return ReportDirOverride();
  return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../Report")) + QLatin1Char('/');
}

void SetReportDir(const QString& folder) {
  ReportDirOverride() = folder.isEmpty() ? QString() : QDir::cleanPath(folder) + QLatin1Char('/');
}

namespace {

QString NotFound(const QString& path) { return QStringLiteral("Файл отчета: %1 не найден").arg(path); }

// Reads the first column of the first row; Null when none.
// Runs the statement with its parameters bound by name; the caller closes it.
void Exec(TIBSQL& q, const QString& sql, const QVariantMap& params) {
  q.SetSQL(sql);
  for (auto it = params.cbegin(); it != params.cend(); ++it) q.ParamByName(it.key()).SetAsVariant(it.value());
  q.ExecQuery();
}

QVariant FirstValue(TIBSQL& q, const QString& sql, const QVariantMap& params = {}) {
  Exec(q, sql, params);
  QVariant v = q.Eof() ? VarNull() : q.Fields(0).AsVariant();
  q.Close();
  return v;
}

}  // namespace

void CommitUpdatesOnCommit(TDataSet* ds, TIBTransaction* tr) {
  tr->AfterCommit(ds, [ds] { ds->CommitUpdates(); });
}

void CommitUpdatesAfter(const TWriteScope& scope, TDataSet* ds) {
  if (scope.Owns()) ds->CommitUpdates();
  else CommitUpdatesOnCommit(ds, scope.Transaction());
}

void ApplyUpdatesKeepPos(TDataSet* ds, TIBTransaction* tr) {
  TWriteScope scope(tr);
  const TBookmark bm = ds->GetBookmark();
  const int recNo = ds->RecNo();
  try {
    ds->ApplyUpdates();
    CommitUpdatesOnCommit(ds, tr);
    scope.Commit();
    if (ds->BookmarkValid(bm)) ds->GotoBookmark(bm);
  } catch (...) {
    // With the caller's transaction the rows stay pending for the caller,
    // who rolls back and may apply them again.
    if (!scope.Owns()) throw;
    scope.Rollback();
    ds->Close();
    ds->Open();
    if (recNo > 0) ds->SetRecNo(recNo);
    throw;
  }
}

bool ApplyUpdatesInTrans(TDataSet* ds, TIBTransaction* tr) {
  TWriteScope scope(tr);
  ds->ApplyUpdates();
  CommitUpdatesOnCommit(ds, tr);
  scope.Commit();
  return true;
}

namespace {
// A rollback after a failure; a lost connection has committed nothing.
void RollbackQuietly(TIBTransaction* tr) {
  try {
    if (tr->InTransaction()) tr->Rollback();
  } catch (const std::exception&) {
  }
}
}  // namespace

bool RunInWriteTrans(TIBTransaction* tr, QObject* sender, const std::function<bool()>& work) {
  // Active before the work: the caller's, used by it and left to the caller.
  const bool callers = tr->InTransaction();
  try {
    if (!work()) {
      if (!callers) RollbackQuietly(tr);
      return false;
    }
    if (!callers && tr->InTransaction()) tr->Commit();
    return true;
  } catch (const std::exception& e) {
    if (!callers) RollbackQuietly(tr);
    AppHandleException(sender, e);
    return false;
  }
}

bool PostAndApplyUpdates(TIBTransaction* tr, TIBQuery* qry) {
  if (qry->State() == dsBrowse && !qry->UpdatesPending()) return true;
  try {
    if (qry->State() != dsBrowse) qry->Post();
  } catch (const std::exception& e) {
    AppHandleException(qry, e);
    return false;
  }
  if (qry->State() != dsBrowse || !qry->UpdatesPending()) return true;
  try {
    TWriteScope scope(tr);
    qry->ApplyUpdates();
    CommitUpdatesOnCommit(qry, tr);
    scope.Commit();
    return true;
  } catch (const std::exception& e) {
    if (!qry->OnUpdateError) ShowFailureMsg(QStringLiteral("Не удалось сохранить изменения"), e);
    return false;
  }
}

void CancelEditOrUpdates(TDataSet* qry) {
  if (!qry->Active()) return;
  if (qry->State() != dsBrowse) qry->Cancel();
  else if (qry->UpdatesPending()) qry->CancelUpdates();
}

bool IsDataSetEmpty(TDataSet* ds) { return !ds->Active() || ds->IsEmpty(); }

int GetRecCountKeepPos(TDataSet* qry) {
  const TBookmark bm = qry->GetBookmark();
  qry->Last();
  const int n = qry->RecordCount();
  if (qry->BookmarkValid(bm)) qry->GotoBookmark(bm);
  return n;
}

void ClearFieldsRequired(TDataSet* qry) {
  for (int i = 0; i < qry->FieldCount(); ++i) qry->Field(i)->SetRequired(false);
}

namespace {
constexpr int cTreeNodeDataRole = Qt::UserRole + 1;
}  // namespace

TObject* TreeNodeData(const QTreeWidgetItem* node) {
  return static_cast<TObject*>(node->data(0, cTreeNodeDataRole).value<void*>());
}

void SetTreeNodeData(QTreeWidgetItem* node, TObject* data) {
  node->setData(0, cTreeNodeDataRole, QVariant::fromValue(static_cast<void*>(data)));
}

void ClearTreeView(QTreeWidget* tree) {
  for (QTreeWidgetItemIterator it(tree); *it; ++it) {
    delete TreeNodeData(*it);
    SetTreeNodeData(*it, nullptr);
  }
  tree->clear();
}

bool IsOssidPrdEditable(TDataSet* ds) {
  TField* hd = ds->FieldByName(QStringLiteral("OSSIDHD_ID"));
  TField* access = ds->FieldByName(QStringLiteral("USER_REESTR_ENABLED"));
  TField* editClosed = ds->FieldByName(QStringLiteral("OSSIDHDITM_EDIT_CLOSED"));
  TField* closed = ds->FieldByName(QStringLiteral("OSSIDHDITM_CLOSED"));
  if (!ds->Active() || ds->IsEmpty()) return false;
  if (hd->IsNull()) return true;
  const int acc = access->AsInteger();
  if (acc == 0 && editClosed->AsInteger() == 0) return true;
  if (acc == 1 && closed->AsInteger() == 0) return true;
  return false;
}

QColor OssidPrdRowColor(const QVariant& closed, const QVariant& editClosed) {
  if (VarToIntDef(closed, 0) == 1) return QColor(0xA6, 0xCA, 0xF0);      // clSkyBlue
  if (VarToIntDef(editClosed, 0) == 1) return QColor(0xC0, 0xDC, 0xC0);  // clMoneyGreen
  return QColor();
}

namespace {

// A take refused because another attachment holds the counter row or the
// released number uncommitted is run again, this many times in all with a
// short pause between, before the conflict reaches the user.
constexpr int cDocNmbAttempts = 5;
constexpr unsigned long cDocNmbPauseMs = 200;

// One number for the document: a released one of that date (sequential
// counters only; the taker whose delete removed it owns it), else the
// counter's next value, advanced and read back in one statement so that no
// other attachment can draw the same value in between.
int TakeDocNmb(TIBSQL& q, int lpuId, int docKind, const QDate& docDate, QString& errMsg) {
  const int year = docDate.year();
  const QVariantMap counter{{QStringLiteral("LPU"), lpuId}, {QStringLiteral("KIND"), docKind},
                            {QStringLiteral("YEAR"), year}};
  QVariantMap released = counter;
  released.insert(QStringLiteral("DT"), docDate);
  const QVariant freed = FirstValue(
      q,
      QStringLiteral("SELECT DNmbDel.DNMBD_VAL FROM DOCNMB DNmb INNER JOIN DOCNMBDEL DNmbDel ON (DNmbDel.LPU_ID = "
                     "DNmb.LPU_ID) AND (DNmbDel.DNMBTP_ID = DNmb.DNMBTP_ID) AND (DNmbDel.DNMB_YEAR = DNmb.DNMB_YEAR) "
                     "WHERE (DNmb.LPU_ID = :LPU) AND (DNmb.DNMBTP_ID = :KIND) AND (DNmb.DNMB_YEAR = :YEAR) AND "
                     "(DNmb.DNMB_SQNTL = 1) AND (DNmbDel.DNMBD_DT = :DT) ORDER BY DNmbDel.DNMBD_VAL"),
      released);
  if (!VarIsClear(freed)) {
    QVariantMap taken = counter;
    taken.insert(QStringLiteral("VAL"), freed);
    int affected = 0;
    try {
      Exec(q,
           QStringLiteral("DELETE FROM DOCNMBDEL WHERE (LPU_ID = :LPU) AND (DNMBTP_ID = :KIND) AND "
                          "(DNMB_YEAR = :YEAR) AND (DNMBD_VAL = :VAL)"),
           taken);
      affected = q.RowsAffected();
    } catch (const std::exception& e) {
      // Another taker holds the row or removed it meanwhile: the number is
      // another's (the failed statement is undone, the transaction goes on).
      if (!IsLockConflict(e) && !IsErasedRecord(e)) throw;
    }
    q.Close();
    // Only the taker that removed the row owns the number; when another
    // attachment took it meanwhile, a new number is drawn instead.
    if (affected == 1) return int(freed.toLongLong());
  }
  const QVariant next = FirstValue(
      q,
      QStringLiteral("UPDATE DOCNMB SET DNMB_VAL_LAST = DNMB_VAL_LAST + 1 WHERE (LPU_ID = :LPU) AND "
                     "(DNMBTP_ID = :KIND) AND (DNMB_YEAR = :YEAR) RETURNING DNMB_VAL_LAST"),
      counter);
  if (VarIsClear(next)) {
    errMsg = QStringLiteral("Для вида документа '%1' не определена запись %2 года для счетчика! "
                            "(см. Сервис - Нумератор)")
                 .arg(DocKindName(docKind)).arg(year);
    return -1;
  }
  return int(next.toLongLong());
}

}  // namespace

int GetNextDocNmb(int lpuId, int docKind, TIBTransaction* tr, QString& errMsg, const QDate& docDate) {
  errMsg.clear();
  for (int attempt = 1;; ++attempt) {
    try {
      TIBSQL q;
      q.SetDatabase(tr->DefaultDatabase());
      q.SetTransaction(tr);
      return TakeDocNmb(q, lpuId, docKind, docDate, errMsg);
    } catch (const std::exception& e) {
      const bool conflict = IsLockConflict(e);
      if (conflict && attempt < cDocNmbAttempts) {
        QThread::msleep(cDocNmbPauseMs);
        continue;
      }
      // A Russian first line whatever the engine said.
      errMsg = conflict ? DbErrorText(e) : TranslateErrorMsg(nullptr, &e, QString()).BoxText;
      return -1;
    }
  }
}

bool FindReportFile(const QString& folder, const QString& name, QString& path, QString& errMsg) {
  errMsg.clear();
  // Names are matched without regard to case, as on the system's own file systems.
  path = FindFileNoCase(folder + name);
  if (QFileInfo::exists(path)) return true;
  const int p = name.indexOf(QLatin1Char('_'));
  if (p > 0) {
    path = FindFileNoCase(folder + name.left(p) + QStringLiteral(".fr3"));
    if (QFileInfo::exists(path)) return true;
  }
  errMsg = NotFound(path);
  return false;
}

bool GetReportFilePath(const QString& subFolder, const QString& name, QString& path, QString& errMsg) {
  const QString base = ReportDir();
  if (FindReportFile(base + subFolder + QLatin1Char('/'), name, path, errMsg)) return true;
  if (FindReportFile(base, name, path, errMsg)) return true;
  errMsg = NotFound(path);
  return false;
}

bool GetReportFilePathByDate(const QString& subFolder, const QString& name, QString& path, QString& errMsg,
                             const QDate& date) {
  const QString folder = ReportDir() + subFolder + QLatin1Char('/');
  QString dated;
  if (FindDatedFolder(folder, dated, date) &&
      FindReportFile(folder + dated + QLatin1Char('/'), name, path, errMsg))
    return true;
  if (GetReportFilePath(subFolder, name, path, errMsg)) return true;
  errMsg = NotFound(path);
  return false;
}

bool FindDatedFolder(const QString& folder, QString& folderName, const QDate& date) {
  const QString dateText = date.toString(QStringLiteral("yyMMdd"));
  QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  static const QRegularExpression sixDigits(QStringLiteral("^\\d{6}$"));
  for (auto it = names.crbegin(); it != names.crend(); ++it)
    if (sixDigits.match(*it).hasMatch() && *it <= dateText) {
      folderName = *it;
      return true;
    }
  return false;
}

bool CheckDateText(const QString& text, QString& errMsg) {
  errMsg.clear();
  const auto d = StrToDate(text);
  if (d && d->isValid() && *d >= QDate(1899, 12, 30)) return true;
  errMsg = QStringLiteral("Некорректная дата: '%1'").arg(text);
  return false;
}
