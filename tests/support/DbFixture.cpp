/*
 * Gives each database test a private Firebird file, copied from a template that is built from the
 * reference script, and opens a connection and a TDtMdObj on it. The template is made on first
 * need and then reused, so a test's setup costs a file copy instead of a full script run. The
 * connection must outlive whatever runs on it, which sets the order of every teardown and role
 * switch here. Free functions run statements in a transaction of their own, while DbSqlTest adds
 * one that stays open across a test's steps. A separate check compares the program roles' rights
 * with the grants script.
 */
#include "DbFixture.h"

#include "DMObj.h"
#include "DbConnect.h"
#include "DbCreate.h"
#include "Exceptions.h"
#include "FbRoot.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "RowWriteCheck.h"

#include <QCryptographicHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QDir>
#include <QLockFile>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>

namespace {

// Made on the first call and removed with its contents when the process ends, so test files left
// behind do not outlive the run.
QTemporaryDir& Folder() {
  static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/corvina-db-XXXXXX"));
  return dir;
}

}  // namespace

QString DbTest::TempDir() { return Folder().path(); }

// The template is kept in the build tree under the checksum of the script, so
// the many test processes of one run (CTest starts one per test case) make it
// once; a lock keeps two processes from making it at the same time.
QString DbTest::TemplatePath() {
  // The lambda runs once per process. If it throws, the static stays uninitialised and the next
  // test's SetUp tries again.
  static const QString path = [] {
    SetFirebirdRoot();
    const QString script = ReferenceScriptPath();
    if (script.isEmpty()) throw Exception(QStringLiteral("The reference metadata script is missing"));
    QFile f(script);
    if (!f.open(QIODevice::ReadOnly)) throw Exception(QStringLiteral("Cannot read ") + script);
    // The sum is part of the file name, so an edited script leads to a new template instead of a
    // stale one being reused.
    const QString sum = QString::fromLatin1(
        QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5).toHex().left(16));
    const QString buildDir = qEnvironmentVariable("CORVINA_BINARY_DIR");
    // Without a build directory the template lands in this process's own temporary folder, so it
    // is shared by its tests only.
    const QString dir = buildDir.isEmpty() ? TempDir() : buildDir + QStringLiteral("/tests/dbtemplate");
    QDir().mkpath(dir);
    // "-k32": the keys below start past 16 bits (a version of the template's own making).
    const QString file = dir + QStringLiteral("/template-%1-k32b.fdb").arg(sum);
    QLockFile lock(file + QStringLiteral(".lock"));
    // Ten minutes in milliseconds. A build that took longer could have its lock taken over by a
    // waiting process.
    lock.setStaleLockTime(600000);
    if (!lock.lock()) throw Exception(QStringLiteral("Cannot lock ") + file);
    // Tested only under the lock: a process that waited here finds the file the first one made and
    // skips the build.
    if (!QFile::exists(file)) {
      // Built under another name and renamed last, so a build that breaks off never leaves a
      // half-made file under the final name. A leftover part is removed first.
      const QString part = file + QStringLiteral(".part");
      QFile::remove(part);
      CreateDatabaseFromScript(part, QStringLiteral("SYSDBA"), QString(), script);
      {
        // The speciality and doctor keys the program draws start past 65,536, so that an id
        // cut to 16 bits anywhere changes every one a test makes.
        TIBDatabase db;
        // A generator at 0 steps to 70000, which cut to 16 bits would read 4464, so a narrowed id
        // cannot pass for the right one.
        db.SetDatabaseName(part);
        db.Params() = ConnectParams(QStringLiteral("SYSDBA"));
        db.Open();
        // Stepped, not restarted: the generators' declared start stays the reference script's.
        ExecCommittedOn(&db, {QStringLiteral("EXECUTE BLOCK AS DECLARE VARIABLE X BIGINT; BEGIN "
                                             "X = GEN_ID(GEN_MDSPC_ID, 70000); X = GEN_ID(GEN_DOCT_ID, 70000); END")});
        // The connection has to be gone before the file is renamed and copied.
        db.Close();
      }
      if (!QFile::rename(part, file)) throw Exception(QStringLiteral("Cannot create ") + file);
    }
    return file;
  }();
  return path;
}

DbTest::DbTest() = default;
DbTest::~DbTest() = default;

void DbTest::SetUp() {
  static std::atomic<int> counter{0};
  QString source;
  try {
    source = TemplatePath();
  } catch (const Exception& e) {
    // FAIL returns from SetUp with FPath still empty, which is why TearDown tests it before
    // removing the file.
    FAIL() << "No template database: " << e.Message().toStdString();
  }
  FPath = TempDir() + QStringLiteral("/test%1.fdb").arg(++counter);
  QFile::remove(FPath);
  ASSERT_TRUE(QFile::copy(source, FPath));
  // The copy takes over the template's permissions, so write access for the owner is set
  // explicitly.
  QFile::setPermissions(FPath, QFile::ReadOwner | QFile::WriteOwner);
  FDb = OpenConnection();
  FDtMdObj = std::make_unique<TDtMdObj>(nullptr, FDb.get());
}

// TDtMdObj holds a raw pointer to the connection and goes first; the file is removed once the
// connection is closed.
void DbTest::TearDown() {
  FDtMdObj.reset();
  FDb.reset();
  if (!FPath.isEmpty()) QFile::remove(FPath);
}

// A further connection to the same test file, owned by the caller, who should drop it before
// TearDown removes the file.
std::unique_ptr<TIBDatabase> DbTest::OpenConnection(const QString& user, const QString& role) const {
  auto db = std::make_unique<TIBDatabase>();
  db->SetDatabaseName(FPath);
  db->Params() = ConnectParams(user, QString(), role);
  db->Open();
  return db;
}

// DDL is committed at once because Firebird carries out metadata changes at commit: after a CREATE
// TABLE, an INSERT later in the list can use the table. The list is therefore not atomic. If the
// third of INSERT, CREATE, INSERT throws, the first two stay committed.
void ExecCommittedOn(TIBDatabase* db, const QStringList& statements) {
  const TFixtureWrites fixture;
  TIBTransaction tr;
  tr.SetDefaultDatabase(db);
  TIBSQL q;
  q.SetTransaction(&tr);
  tr.StartTransaction();
  for (const QString& sql : statements) {
    q.SetSQL(sql);
    q.ExecQuery();
    q.Close();
    if (q.SQLType() == TIBSQLType::DDL) tr.CommitRetaining();
  }
  tr.Commit();
}

// A new transaction sees committed data only, so work still pending elsewhere does not show. Gives
// the first column of the first row, or an invalid QVariant when there is no row.
QVariant ValueCommittedOn(TIBDatabase* db, const QString& sql) {
  TIBTransaction tr;
  tr.SetDefaultDatabase(db);
  TIBSQL q;
  q.SetTransaction(&tr);
  tr.StartTransaction();
  q.SetSQL(sql);
  q.ExecQuery();
  const QVariant value = q.Eof() ? QVariant() : q.Fields(0).AsVariant();
  q.Close();
  tr.Commit();
  return value;
}

namespace {
// The matrix of 99_grants.sql: each table whose rights differ from ALL, with
// the letters of RDB$USER_PRIVILEGES for the rights it names.
QMap<QString, QString> GrantsMatrix() {
  QFile f(qEnvironmentVariable("CORVINA_SOURCE_DIR") + QStringLiteral("/db/metadata/99_grants.sql"));
  if (!f.open(QIODevice::ReadOnly)) throw Exception(QStringLiteral("Cannot read ") + f.fileName());
  const QString text = QString::fromUtf8(f.readAll());
  QMap<QString, QString> matrix;
  // Matches script text of the form 'NAME', 'SELECT, INSERT' FROM RDB$DATABASE, which becomes NAME
  // with "SI". First letters suffice since the table rights all begin differently. An empty list
  // is kept as an entry without letters, meaning no rights, unlike a table that is absent and gets
  // ALL.
  static const QRegularExpression row(QStringLiteral(R"('(\w+)', '([A-Z, ]*)' FROM RDB\$DATABASE)"));
  for (auto it = row.globalMatch(text); it.hasNext();) {
    const auto m = it.next();
    QString letters;
    for (const QString& w : m.captured(2).split(QLatin1Char(','), Qt::SkipEmptyParts)) letters += w.trimmed().at(0);
    matrix.insert(m.captured(1), letters);
  }
  // An empty matrix would silently make ALL the expectation for every table, so a script whose
  // layout no longer matches stops the check.
  if (matrix.isEmpty()) throw Exception(QStringLiteral("No grants matrix in ") + f.fileName());
  return matrix;
}
}  // namespace

// Builds the rights held and the rights expected as sets of text keys and reports the difference
// both ways. An empty list means they agree.
QStringList ProgramRoleRightsDiffer(TIBDatabase* db) {
  struct TKind {
    const char* Name;
    const char* Objects;  // user objects of the kind
    int ObjectType;       // RDB$USER_PRIVILEGES.RDB$OBJECT_TYPE
    const char* Rights;   // RDB$PRIVILEGE letters of ALL
  };
  static const TKind kinds[] = {
      {"TABLE", "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0", 0, "SIUDR"},
      {"PROCEDURE", "SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES WHERE RDB$SYSTEM_FLAG = 0", 5, "X"},
      {"FUNCTION", "SELECT TRIM(RDB$FUNCTION_NAME) FROM RDB$FUNCTIONS WHERE RDB$SYSTEM_FLAG = 0", 15, "X"},
      {"GENERATOR", "SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE RDB$SYSTEM_FLAG = 0", 14, "G"},
      {"EXCEPTION", "SELECT TRIM(RDB$EXCEPTION_NAME) FROM RDB$EXCEPTIONS WHERE RDB$SYSTEM_FLAG = 0", 7, "G"},
  };
  const auto rightName = [](QChar c) {
    switch (c.toLatin1()) {
      case 'S': return QStringLiteral("SELECT");
      case 'I': return QStringLiteral("INSERT");
      case 'U': return QStringLiteral("UPDATE");
      case 'D': return QStringLiteral("DELETE");
      case 'R': return QStringLiteral("REFERENCES");
      case 'X': return QStringLiteral("EXECUTE");
      case 'G': return QStringLiteral("USAGE");
      default: return QString(c);
    }
  };
  // A right on an object type outside the table above is never expected, so it is reported as
  // held, on "OBJECT".
  const auto kindName = [&](int type) {
    for (const TKind& k : kinds)
      if (k.ObjectType == type) return QLatin1String(k.Name);
    return QLatin1String("OBJECT");
  };
  const QMap<QString, QString> matrix = GrantsMatrix();
  TIBTransaction tr;
  tr.SetDefaultDatabase(db);
  TIBSQL q;
  q.SetTransaction(&tr);
  tr.StartTransaction();
  // "<role>|<object type>|<name>|<right>"
  QSet<QString> held, expected;
  // The roles here and in the loop below must stay the same: one named only here would have all
  // its rights reported as held, one named only there as missing. TRIM takes off the padding of
  // the system columns, which would otherwise keep equal keys apart.
  q.SetSQL(QStringLiteral("SELECT DISTINCT TRIM(RDB$USER), RDB$OBJECT_TYPE, TRIM(RDB$RELATION_NAME), TRIM(RDB$PRIVILEGE) "
                          "FROM RDB$USER_PRIVILEGES WHERE RDB$USER IN ('RL_ULVAS', 'RL_DOCTR', 'RL_REGST')"));
  for (q.ExecQuery(); !q.Eof(); q.Next())
    held << QStringLiteral("%1|%2|%3|%4").arg(q.Fields(0).AsString()).arg(q.Fields(1).AsInteger()).arg(q.Fields(2).AsString(),
                                                                                                      q.Fields(3).AsString());
  q.Close();
  for (const TKind& k : kinds) {
    q.SetSQL(QString::fromLatin1(k.Objects));
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
      const QString name = q.Fields(0).AsString();
      // The matrix applies to tables only, so a procedure that shares a table's name still gets
      // its kind's full rights.
      const QString rights = k.ObjectType == 0 && matrix.contains(name) ? matrix.value(name) : QString::fromLatin1(k.Rights);
      for (const char* role : {"RL_ULVAS", "RL_DOCTR", "RL_REGST"})
        for (const QChar right : rights)
          expected << QStringLiteral("%1|%2|%3|%4").arg(QLatin1String(role)).arg(k.ObjectType).arg(name, right);
    }
    q.Close();
  }
  tr.Commit();
  QStringList differ;
  // For example, "RL_DOCTR|0|GLBVAR|S" becomes "RL_DOCTR: SELECT ON TABLE GLBVAR missing".
  const auto describe = [&](const QString& key, const char* what) {
    const QStringList p = key.split(QLatin1Char('|'));
    return QStringLiteral("%1: %2 ON %3 %4 %5")
        .arg(p[0], rightName(p[3].at(0)), kindName(p[1].toInt()), p[2], QLatin1String(what));
  };
  for (const QString& key : expected)
    if (!held.contains(key)) differ << describe(key, "missing");
  for (const QString& key : held)
    if (!expected.contains(key)) differ << describe(key, "held");
  // QSet has no fixed order; sorting keeps the report the same from run to run.
  differ.sort();
  return differ;
}

void DbTest::ExecCommitted(const QStringList& statements) const { ExecCommittedOn(FDb.get(), statements); }

// Needs a connection that may grant roles and write USGRANT. Returns the name to connect with,
// such as U_RL_DOCTR for RL_DOCTR.
QString GrantRoleUser(TIBDatabase* sysdba, const QString& role, const TUserFlags& flags) {
  const QString user = QStringLiteral("U_") + role;
  ExecCommittedOn(sysdba, {QStringLiteral("GRANT %1 TO USER %2").arg(role, user),
                           QStringLiteral("INSERT INTO USGRANT (USER_NAME, USGR_DT_BEG, REESTR_ENABLED, REPORT_ENABLED, "
                                          "REFERENCE_ENABLED, ANONIM_ENABLED) VALUES ('%1', CURRENT_DATE, %2, %3, %4, %5)")
                               .arg(user)
                               .arg(flags.Reestr)
                               .arg(flags.Report)
                               .arg(flags.Reference)
                               .arg(flags.Anonim)});
  return user;
}

// The grant goes through the old connection, which is then replaced, so pointers taken earlier
// from the fixture are no longer valid. ExecCommitted and ValueCommitted run with the new role's
// rights from here on.
void DbTest::SwitchToRole(const QString& role, const TUserFlags& flags) {
  const QString user = GrantRoleUser(FDb.get(), role, flags);
  FDtMdObj.reset();
  FDb = OpenConnection(user, role);
  FDtMdObj = std::make_unique<TDtMdObj>(nullptr, FDb.get());
}

QVariant DbTest::ValueCommitted(const QString& sql) const { return ValueCommittedOn(FDb.get(), sql); }

void DbSqlTest::SetUp() {
  DbTest::SetUp();
  tr.SetDefaultDatabase(Db());
  // With read_committed each statement sees what the program has committed by then, even while
  // this transaction stays open; nowait turns a lock conflict into an immediate error instead of a
  // hanging test.
  tr.Params() << QStringLiteral("read_committed") << QStringLiteral("rec_version") << QStringLiteral("nowait");
  q.SetTransaction(&tr);
}

void DbSqlTest::SwitchToRole(const QString& role, const TUserFlags& flags) {
  // The transaction belongs to the connection about to be closed, so uncommitted Exec work is lost
  // here.
  if (tr.InTransaction()) tr.Rollback();
  DbTest::SwitchToRole(role, flags);
  tr.SetDefaultDatabase(Db());
}

// Rolls back while the connection still exists.
void DbSqlTest::TearDown() {
  q.SetTransaction(nullptr);
  if (tr.InTransaction()) tr.Rollback();
  DbTest::TearDown();
}

// Does not commit: the change shows in Value, which shares the transaction, but not in
// ValueCommitted until the test commits.
void DbSqlTest::Exec(const QString& sql) {
  const TFixtureWrites fixture;
  q.SetSQL(sql);
  q.ExecQuery();
  q.Close();
}

QVariant DbSqlTest::Value(const QString& sql) {
  q.SetSQL(sql);
  q.ExecQuery();
  QVariant v = q.Eof() ? QVariant() : q.Fields(0).AsVariant();
  q.Close();
  return v;
}
