#include "OperationLock.h"

#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"

#include "VarUtils.h"

#include <QSysInfo>
#include <QThread>

namespace {

// The service operations that write rows, by code (every other code of
// PelloraRunOp writes only a file, 1 to 6, or only reads, 10), then the
// windows and commands.
const std::vector<TOperationLockRow> cOperationLocks = {
    {"SERVICE_0", "Загрузка регламентированных справочников", 'P', 0, ""},
    {"SERVICE_7", "Дата окончания социального статуса", 'P', 7, ""},
    {"SERVICE_8", "Социальный статус", 'P', 8, ""},
    {"SERVICE_9", "Профессия в социальном статусе из ЗС обследования", 'P', 9, ""},
    {"SERVICE_11", "Характер заболевания", 'P', 11, ""},
    {"SERVICE_12", "Вид обследования", 'P', 12, ""},
    {"SERVICE_13", "Обновление значения составного поля номера дома в адресе", 'P', 13, ""},
    {"SERVICE_14", "Дополнительная реализация", 'P', 14, ""},
    {"SERVICE_15", "Подразделение оказания услуги", 'P', 15, ""},
    {"SERVICE_16", "Номер карточки по коду пациента", 'P', 16, ""},
    {"SERVICE_17", "Форматирование СНИЛС", 'P', 17, ""},
    {"SERVICE_18", "Привязка пациента к участку", 'P', 18, ""},
    {"SERVICE_19", "Замена кода услуги для диспансеризации", 'P', 19, ""},
    {"SERVICE_20", "Чистка журнала изменений", 'P', 20, ""},
    {"SERVICE_21", "Рассылка e-mail сообщений пациенту", 'P', 21, ""},
    {"SERVICE_22", "Рассылка e-mail сообщений", 'P', 22, ""},
    {"SERVICE_23", "Профиль медицинской помощи", 'P', 23, ""},
    {"SERVICE_24", "Медицинская услуга в ЗС", 'P', 24, ""},
    {"SERVICE_25", "Месяц проведения следующего планового осмотра", 'P', 25, ""},
    {"SERVICE_26", "Медицинская услуга для специальности стоматолога", 'P', 26, ""},
    {"SERVICE_27", "Загрузка информационной базы из файла DBF (1С)", 'P', 27, "", &cPersonLoad},
    {"SERVICE_28", "Загрузка информационной базы из файла XML (1С)", 'P', 28, "", &cPersonLoad},
    {"SERVICE_29", "УЕТ (заплатка)", 'P', 29, ""},
    {"SERVICE_30", "Особый случай", 'P', 30, ""},
    {"SERVICE_31", "Цель посещения", 'P', 31, ""},
    {"SERVICE_32", "Вид счета и отчетного периода в исходных данных", 'P', 32, ""},
    {"SERVICE_33", "Место обращения / посещения", 'P', 33, ""},
    {"SERVICE_34", "Причина прерванного случая лечения", 'P', 34, ""},
    {"SERVICE_35", "ЛПУ привязки", 'P', 35, ""},
    {"SERVICE_36", "Заполнение адреса места жительства по месту регистрации", 'P', 36, ""},
    // Windows and commands that read a file and write its rows.
    {"PRSIDENT", "Идентификация пациента", 'F', 0, "TfrmPrsIdent"},
    {"BLOODTSTLOAD", "Загрузка БД положительных результатов", 'M', 0, "TfrmBloodTstDataLoad", &cPersonLoad},
    {"REFPROFESS_LOAD", "Загрузка справочника 'Профессия'", 'W', 0, "TfrmRefProfess"},
    {"REFWORKENV_LOAD", "Загрузка справочника 'Условия труда'", 'W', 0, "TfrmRefWorkEnv"},
    {"REGION_IMPORT", "Импорт регионов", 'W', 0, "TfrmRefRegion"},
    {"KLADR_LOAD", "Загрузка КЛАДР", 'X', 0, "Загрузка КЛАДР"},
    {"KLADR_REPLACE", "Замена старого значения Id адреса на новый в соотвествии с КЛАДР", 'X', 0,
     "Замена старого значения Id адреса на новый в соотвествии с КЛАДР"},
    {"KLADR_DESCR", "Обновление текстового описания КЛАДР", 'X', 0, "Обновление текстового описания КЛАДР"},
    {"KLADR_FILL", "Подстановка Id адреса по его текстовому описанию в соотвествии с КЛАДР", 'X', 0,
     "Подстановка Id адреса по его текстовому описанию в соотвествии с КЛАДР"},
};

void RunOn(TIBSQL& q, const QString& sql, const QString& kind) {
  q.Close();
  q.SetSQL(sql);
  q.ParamByName(QStringLiteral("K")).SetAsString(kind);
  q.ExecQuery();
}

// One short transaction of its own on the attachment: fn, then commit.
template <class Fn>
void InOwnTransaction(TIBDatabase* db, Fn fn) {
  TIBTransaction tr;
  tr.SetDefaultDatabase(db);
  tr.Params() << QStringLiteral("read_committed") << QStringLiteral("rec_version") << QStringLiteral("nowait");
  if (!tr.InTransaction()) tr.StartTransaction();
  try {
    TIBSQL q;
    q.SetDatabase(db);
    q.SetTransaction(&tr);
    fn(q);
    q.Close();
    tr.Commit();
  } catch (...) {
    if (tr.InTransaction()) tr.Rollback();
    throw;
  }
}

}  // namespace

const std::vector<TImportLockKind>& ImportLockTable() {
  static const std::vector<TImportLockKind> kinds = {cUslImport, cLpuImport, cEpmrIndImport, cEpmrTpImport,
                                                     cPersonLoad};
  return kinds;
}

const std::vector<TOperationLockRow>& OperationLockTable() { return cOperationLocks; }

QStringList OperationLockKinds() {
  QStringList kinds;
  for (const TOperationLockRow& row : cOperationLocks) kinds << row.LockKind();
  for (const TImportLockKind& k : ImportLockTable()) kinds << QString::fromLatin1(k.Kind);
  kinds.removeDuplicates();
  kinds.sort();
  return kinds;
}

const TOperationLockRow* FindOperationLock(char way, int code, const QString& target) {
  for (const TOperationLockRow& row : cOperationLocks)
    if (row.Way == way && row.Code == code && target == QString::fromUtf8(row.Target)) return &row;
  return nullptr;
}

TOperationLock::TOperationLock() = default;

TOperationLock::~TOperationLock() {
  try {
    Release();
  } catch (...) {
    // A destructor never raises; the connection may already be gone.
  }
}

bool TOperationLock::Acquire(TIBDatabase* db, const QString& kind, const QString& caption) {
  Release();
  FRefusal.clear();
  FDb = db;
  FKind = kind;
  FTr = std::make_unique<TIBTransaction>();
  FTr->SetDefaultDatabase(db);
  FTr->Params() << QStringLiteral("read_committed") << QStringLiteral("rec_version") << QStringLiteral("nowait");
  TIBSQL q;
  q.SetDatabase(db);
  q.SetTransaction(FTr.get());
  for (int attempt = 0;; ++attempt) {
    if (!FTr->InTransaction()) FTr->StartTransaction();
    try {
      RunOn(q, QStringLiteral("SELECT OPL_KIND FROM OPERLOCK WHERE OPL_KIND = :K WITH LOCK"), kind);
      const bool found = !q.Eof();
      q.Close();
      if (found) break;
    } catch (const std::exception& e) {
      q.Close();
      FTr->Rollback();
      FTr.reset();
      if (!IsLockConflict(e)) throw;
      FRefusal = Holder(db, kind, caption);
      return false;
    }
    // A database made before the kind existed: its row is added once.
    FTr->Rollback();
    if (attempt > 0) throw EDatabaseError(QStringLiteral("Нет строки блокировки операции '%1'").arg(kind));
    InOwnTransaction(db, [&](TIBSQL& w) {
      RunOn(w, QStringLiteral("UPDATE OR INSERT INTO OPERLOCK (OPL_KIND) VALUES (:K) MATCHING (OPL_KIND)"), kind);
    });
  }
  FHeld = true;
  ++LiveHoldCount();
  try {
    // A row left by a run before this one is of a workstation that died: the
    // lock is ours, the row becomes this run's.
    InOwnTransaction(db, [&](TIBSQL& w) {
      w.Close();
      w.SetSQL(QStringLiteral("UPDATE OR INSERT INTO OPERRUN (OPR_KIND, OPR_ATT_ID, OPR_DT_START, OPR_HOST, OPR_USER, "
                              "OPR_CAPTION) VALUES (:K, CURRENT_CONNECTION, CURRENT_TIMESTAMP, :HOST, CURRENT_USER, "
                              ":CAPTION) MATCHING (OPR_KIND)"));
      w.ParamByName(QStringLiteral("K")).SetAsString(kind);
      w.ParamByName(QStringLiteral("HOST")).SetAsString(QSysInfo::machineHostName());
      w.ParamByName(QStringLiteral("CAPTION")).SetAsString(caption.left(255));
      w.ExecQuery();
    });
  } catch (...) {
    Release();
    throw;
  }
  return true;
}

bool TOperationLock::Busy(TIBDatabase* db, const QString& kind, const QString& caption) {
  FRefusal.clear();
  TIBTransaction tr;
  tr.SetDefaultDatabase(db);
  // A row lock needs a writing transaction; it writes nothing and ends here.
  tr.Params() << QStringLiteral("read_committed") << QStringLiteral("rec_version") << QStringLiteral("nowait");
  if (!tr.InTransaction()) tr.StartTransaction();
  TIBSQL q;
  q.SetDatabase(db);
  q.SetTransaction(&tr);
  try {
    RunOn(q, QStringLiteral("SELECT OPL_KIND FROM OPERLOCK WHERE OPL_KIND = :K WITH LOCK"), kind);
    q.Close();
    tr.Rollback();
    return false;
  } catch (const std::exception& e) {
    q.Close();
    if (tr.InTransaction()) tr.Rollback();
    if (!IsLockConflict(e)) throw;
  }
  FRefusal = Holder(db, kind, caption);
  return true;
}

QString TOperationLock::Holder(TIBDatabase* db, const QString& kind, const QString& caption) {
  FHolder = THolder();
  QString subject = caption;
  QString where = QStringLiteral("на другом рабочем месте");
  try {
    InOwnTransaction(db, [&](TIBSQL& q) {
      // The run of an attachment still alive first (a user other than the
      // administrator sees only his own attachments: then the latest run).
      RunOn(q,
            QStringLiteral("SELECT R.OPR_HOST, R.OPR_USER, R.OPR_CAPTION, R.OPR_ATT_ID, R.OPR_DT_START, "
                           "IIF(R.OPR_ATT_ID = CURRENT_CONNECTION, 1, 0) AS IS_OWN "
                           "FROM OPERRUN R LEFT JOIN MON$ATTACHMENTS M ON (M.MON$ATTACHMENT_ID = R.OPR_ATT_ID) "
                           "WHERE R.OPR_KIND = :K "
                           "ORDER BY IIF(M.MON$ATTACHMENT_ID IS NULL, 1, 0), R.OPR_DT_START DESC"),
            kind);
      if (q.Eof()) return;
      FHolder.Known = true;
      FHolder.AttId = q.FieldByName(QStringLiteral("OPR_ATT_ID")).AsInt64();
      FHolder.Host = q.FieldByName(QStringLiteral("OPR_HOST")).AsString().trimmed();
      FHolder.User = q.FieldByName(QStringLiteral("OPR_USER")).AsString().trimmed();
      FHolder.Start = q.FieldByName(QStringLiteral("OPR_DT_START")).AsDateTime();
      FHolder.Own = q.FieldByName(QStringLiteral("IS_OWN")).AsInteger() == 1;
      // The operation running names the refusal: a kind may be shared.
      const QString running = q.FieldByName(QStringLiteral("OPR_CAPTION")).AsString().trimmed();
      if (!running.isEmpty()) subject = running;
      if (FHolder.Own)
        where = QStringLiteral("на этом рабочем месте");
      else
        where = QStringLiteral("на рабочем месте %1 (%2)").arg(FHolder.Host, FHolder.User);
    });
  } catch (const std::exception&) {
    // The refusal stands without its holder.
    FHolder = THolder();
  }
  return QStringLiteral("%1 уже выполняется %2").arg(subject, where);
}

bool TOperationLock::OffersTakeOver() const {
  return !FRefusal.isEmpty() && FHolder.Known && !FHolder.Own &&
         FHolder.Host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) != 0;
}

QString TOperationLock::TakeOverQuestion() const {
  return QStringLiteral("%1 с %2.\nСнять блокировку? Операция на рабочем месте %3 будет отменена.")
      .arg(FRefusal, DateTimeToStr(FHolder.Start), FHolder.Host);
}

bool TOperationLock::EndHolder(TIBDatabase* db) {
  try {
    InOwnTransaction(db, [&](TIBSQL& q) {
      q.Close();
      q.SetSQL(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ATT"));
      q.ParamByName(QStringLiteral("ATT")).SetAsInt64(FHolder.AttId);
      q.ExecQuery();
    });
  } catch (const std::exception& e) {
    // The server refuses a user without the right before it looks at the
    // row; with the right, no row deleted means the attachment is gone.
    if (IsNoPermission(e)) return false;
    throw;
  }
  return true;
}

int& TOperationLock::LiveHoldCount() {
  static int count = 0;
  return count;
}

int TOperationLock::LiveHolds() { return LiveHoldCount(); }

void TOperationLock::Release() {
  if (!FTr && !FHeld) return;
  const bool held = FHeld;
  if (held) --LiveHoldCount();
  FHeld = false;
  std::unique_ptr<TIBTransaction> tr = std::move(FTr);
  if (!FDb || !FDb->Connected()) return;
  // The row goes while the lock is still ours, so the next holder never
  // meets it half deleted.
  try {
    if (held)
      InOwnTransaction(FDb, [&](TIBSQL& w) {
        RunOn(w, QStringLiteral("DELETE FROM OPERRUN WHERE (OPR_KIND = :K) AND (OPR_ATT_ID = CURRENT_CONNECTION)"),
              FKind);
      });
  } catch (...) {
    if (tr && tr->InTransaction()) tr->Rollback();
    throw;
  }
  if (tr && tr->InTransaction()) tr->Rollback();
}

namespace {

// The take-over question of a refused lock whose holder runs on another
// machine: kEnded once the holder's attachment is ended on Yes; kDeclined on
// No, or after the box that says the user has no right to end it.
enum class TTakeOver { kDeclined, kEnded };
TTakeOver TakeOverOnRequest(TOperationLock& lock, TIBDatabase* db) {
  if (!AskYesNoDefNo(lock.TakeOverQuestion())) return TTakeOver::kDeclined;
  if (lock.EndHolder(db)) return TTakeOver::kEnded;
  ShowWarningMsg(QStringLiteral("Нет прав снять блокировку; обратитесь к администратору"));
  return TTakeOver::kDeclined;
}

// Tries again while the ended holder's work is rolled back (its attachment
// ends asynchronously, and a long load takes its time to undo): true once
// try_ succeeds, false when it still fails after half a minute.
template <class Fn>
bool Within(Fn try_) {
  for (int i = 0; i < 600; ++i) {
    if (try_()) return true;
    QThread::msleep(50);
  }
  return false;
}

}  // namespace

TOperationLockHold::TOperationLockHold(TIBDatabase* db, char way, int code, const QString& target, TLockRefusal how) {
  const TOperationLockRow* row = FindOperationLock(way, code, target);
  if (!row || !db || !db->Connected()) return;
  Take(db, row->LockKind(), QString::fromUtf8(row->Caption), how);
}

TOperationLockHold::TOperationLockHold(TIBDatabase* db, const TImportLockKind& kind) {
  Take(db, QString::fromLatin1(kind.Kind), QString::fromUtf8(kind.Caption), TLockRefusal::kRaise);
}

void TOperationLockHold::Take(TIBDatabase* db, const QString& kind, const QString& caption, TLockRefusal how) {
  if (FLock.Acquire(db, kind, caption)) return;
  bool answered = false;  // the question was the refusal
  if (FLock.OffersTakeOver()) {
    if (TakeOverOnRequest(FLock, db) == TTakeOver::kEnded) {
      if (Within([&] { return FLock.Acquire(db, kind, caption); })) return;
    } else {
      answered = true;
    }
  }
  FRefused = true;
  if (how == TLockRefusal::kRaise) throw Exception(FLock.RefusalText());
  if (!answered) ShowInfoMsg(FLock.RefusalText());
}

bool OperationLockBusy(TIBDatabase* db, char way, int code, const QString& target) {
  const TOperationLockRow* row = FindOperationLock(way, code, target);
  if (!row || !db || !db->Connected()) return false;
  const QString kind = row->LockKind(), caption = QString::fromUtf8(row->Caption);
  TOperationLock probe;
  if (!probe.Busy(db, kind, caption)) return false;
  if (probe.OffersTakeOver()) {
    if (TakeOverOnRequest(probe, db) == TTakeOver::kDeclined) return true;
    if (Within([&] { return !probe.Busy(db, kind, caption); })) return false;
  }
  ShowInfoMsg(probe.RefusalText());
  return true;
}

TRereadResult RereadLocked(TIBTransaction* tr, const QString& sql,
                           const std::vector<std::pair<QString, QVariant>>& params, QVariant& value) {
  value = QVariant();
  if (!tr->InTransaction()) tr->StartTransaction();
  TIBSQL q;
  q.SetDatabase(tr->DefaultDatabase());
  q.SetTransaction(tr);
  q.SetSQL(sql);
  for (const auto& [name, v] : params) q.ParamByName(name).SetAsVariant(v);
  try {
    q.ExecQuery();
  } catch (const std::exception& e) {
    if (IsLockConflict(e)) return TRereadResult::kBusy;
    throw;
  }
  if (!q.Eof()) value = q.Fields(0).AsVariant();
  q.Close();
  return TRereadResult::kLocked;
}
