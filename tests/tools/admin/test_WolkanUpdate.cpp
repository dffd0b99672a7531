// The protected update run on a database from the reference script: the
// copy before the change, the validation, the scripts, the copy put back
// when a script fails (only with no other attachment), an existing copy
// stopping the run before any change.
#include "AdmProgress.h"
#include "AdmVars.h"
#include "CorvinaVersion.h"
#include "DMAdm.h"
#include "DbConnect.h"
#include "DbCreate.h"
#include "DbFixture.h"
#include "Exceptions.h"
#include "FbRoot.h"
#include "FbService.h"
#include "LongWorkCancel.h"
#include "MsgRecorder.h"
#include "OperationLock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {
class WolkanUpdateRun : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    ASSERT_TRUE(Scripts.isValid() && Arch.isValid());
    write("Result_1_0_1.sql", "CREATE TABLE UPD_A (X INTEGER);\nCOMMIT;\nINSERT INTO UPD_A VALUES (1);\n");
    write("Result_1_0_2.sql", "ALTER TABLE UPD_A ADD Y INTEGER;\nINSERT INTO NO_SUCH VALUES (1);\n");
    ExecCommitted({"INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'GLBV_DB_VERSION', '1.0.0')"});
    AdmVars().DBArchCopyDir = Arch.path();
    Mgr.UpdateScriptDir = Scripts.path();
    // The run wants the file to itself: the fixture's connection is closed.
    Db()->Close();
  }
  void TearDown() override {
    Mgr.EndOperation();
    AdmVars() = TAdmVars();
    DbTest::TearDown();
  }
  void write(const char* name, const char* text) {
    QFile f(QDir(Scripts.path()).filePath(QLatin1String(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  // Loads the scripts, selects and validates the first n, sets the connection up.
  void prepare(size_t n) {
    Mgr.DBVersion = QStringLiteral("1.0.0");
    QString message;
    ASSERT_TRUE(Mgr.LoadUpdateScripts(message)) << message.toStdString();
    for (size_t i = 0; i < Mgr.Scripts.size(); ++i) Mgr.Scripts[i]->Selected = i < n;
    Mgr.ValidateSelectedScripts();
    Mgr.SetConnection(QString(), QString(), DbPath(), QStringLiteral("SYSDBA"), QStringLiteral("x"));
  }
  int tableCount(TIBDatabase* db, const char* table) {
    return ValueCommittedOn(db, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '%1'")
                                    .arg(QLatin1String(table)))
        .toInt();
  }
  QStringList archFiles() const { return QDir(Arch.path()).entryList(QDir::Files); }
  QStringList dbDirFiles(const QString& pattern) const {
    return QDir(QFileInfo(DbPath()).path()).entryList({pattern}, QDir::Files);
  }
  QTemporaryDir Scripts, Arch;
  TDtMdAdm Adm;
  TDBManager Mgr{&Adm};
  MsgRecorder Boxes;
};

TEST_F(WolkanUpdateRun, SuccessKeepsTheCopyAndLogs) {
  prepare(1);
  Mgr.Log.FileName = QDir(Arch.path()).filePath(QStringLiteral("update.log"));
  QString outcome;
  EXPECT_TRUE(Mgr.RunUpdate(outcome));
  EXPECT_EQ(outcome, QStringLiteral("Обновление установлено успешно!"));
  const QStringList& log = Mgr.Log.Lines();
  ASSERT_GE(log.size(), 2);
  EXPECT_TRUE(log[1].endsWith(QStringLiteral(" ---------- ") + QFileInfo(DbPath()).fileName())) << log[1].toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("  Проверка базы  -  выполнено"))) << log.join('\n').toStdString();
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const QString& l) {
    return l.startsWith(QStringLiteral("Обновление успешно завершено ------------------------------ "));
  }));
  // The pre-update copy <name>_yymmdd_hhmmss.fdb beside the log.
  const QStringList copies = QDir(Arch.path()).entryList({QFileInfo(DbPath()).completeBaseName() + "_*.fdb"});
  ASSERT_EQ(copies.size(), 1);
  EXPECT_TRUE(QFile::exists(Mgr.Log.FileName));
  auto db = OpenConnection();
  EXPECT_EQ(tableCount(db.get(), "UPD_A"), 1);
  EXPECT_TRUE(Boxes.Boxes().empty());
}

// Only validated selected scripts run: with none, nothing is copied or
// changed and the run fails; with some, the success names the others.
TEST_F(WolkanUpdateRun, SelectedScriptsNotValidatedAreNamedNotRun) {
  prepare(0);
  Mgr.Scripts[0]->Selected = true;
  QString outcome;
  EXPECT_FALSE(Mgr.RunUpdate(outcome));
  EXPECT_EQ(outcome, QStringLiteral("Обновление не установлено! Не выполнен ни один из выбранных скриптов."));
  EXPECT_TRUE(Mgr.Log.Lines().contains(QStringLiteral("    ") + Mgr.Scripts[0]->FilePath + QStringLiteral("    не проверен")))
      << Mgr.Log.Lines().join('\n').toStdString();
  EXPECT_EQ(Mgr.DBVersion, QStringLiteral("1.0.0"));
  EXPECT_TRUE(archFiles().isEmpty()) << archFiles().join(' ').toStdString();
  {
    auto db = OpenConnection();
    EXPECT_EQ(tableCount(db.get(), "UPD_A"), 0);
  }

  prepare(1);
  Mgr.Scripts[1]->Selected = true;
  EXPECT_TRUE(Mgr.RunUpdate(outcome));
  EXPECT_EQ(outcome, QStringLiteral("Обновление установлено успешно! Не выполнены выбранные скрипты: Result_1_0_2.sql."));
  EXPECT_TRUE(Mgr.Log.Lines().contains(QStringLiteral("Не выполнены выбранные скрипты: Result_1_0_2.sql")))
      << Mgr.Log.Lines().join('\n').toStdString();
  auto db = OpenConnection();
  EXPECT_EQ(tableCount(db.get(), "UPD_A"), 1);
}

// A failing second script: the original file comes back (the first
// script's table gone), the changed file stays as <db>_<suffix>_ERR.fdb.
TEST_F(WolkanUpdateRun, FailingScriptRestoresTheCopy) {
  prepare(2);
  QString outcome;
  EXPECT_FALSE(Mgr.RunUpdate(outcome));
  EXPECT_EQ(outcome, QStringLiteral("Обновление установить не удалось! База данных восстановлена успешно!"));
  const QStringList& log = Mgr.Log.Lines();
  EXPECT_TRUE(log.contains(QStringLiteral("!!! Неудача при обновлении метаданных."))) << log.join('\n').toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("  Откат  -  выполнено")));
  const QStringList errs = dbDirFiles(QFileInfo(DbPath()).completeBaseName() + "_??????_??????_ERR.fdb");
  ASSERT_EQ(errs.size(), 1);
  auto db = OpenConnection();
  EXPECT_EQ(tableCount(db.get(), "UPD_A"), 0);
  TIBDatabase err;
  err.SetDatabaseName(QDir(QFileInfo(DbPath()).path()).filePath(errs.front()));
  err.Params() = ConnectParams(QStringLiteral("SYSDBA"));
  err.Open();
  EXPECT_EQ(tableCount(&err, "UPD_A"), 1);
  err.Close();
  QFile::remove(err.DatabaseName());
}

// Another attachment: the full validation cannot have the file, nothing
// runs, false; the rollback refuses while one is there and keeps both files.
TEST_F(WolkanUpdateRun, SecondAttachmentStopsValidationAndRollback) {
  prepare(2);
  auto other = OpenConnection();
  QString outcome;
  EXPECT_FALSE(Mgr.RunUpdate(outcome));
  EXPECT_EQ(outcome, QStringLiteral("Обновление установить не удалось! База данных не прошла проверку!"));
  const QStringList& log = Mgr.Log.Lines();
  const qsizetype bad = log.indexOf(QStringLiteral("  Проверка базы  -  база плохая:"));
  ASSERT_GE(bad, 0) << log.join('\n').toStdString();
  EXPECT_FALSE(log.at(bad + 2).isEmpty());  // the service's own text
  EXPECT_EQ(tableCount(other.get(), "UPD_A"), 0);

  const QString suffix = QStringLiteral("_991231_235959");
  ASSERT_TRUE(Mgr.CopyDBFile(suffix));
  ExecCommittedOn(other.get(), {"CREATE TABLE UPD_Z (X INTEGER)"});
  Mgr.Log.Clear();
  EXPECT_FALSE(Mgr.Rollback(suffix));
  EXPECT_EQ(Mgr.Log.Lines().front(), QStringLiteral("  Откат  -  ошибка:"));
  EXPECT_TRUE(Mgr.Log.Lines().at(1).startsWith(QStringLiteral("Откат невозможен: с базой данных работают другие соединения")));
  EXPECT_TRUE(dbDirFiles(QStringLiteral("*_ERR.fdb")).isEmpty());
  EXPECT_TRUE(QFile::exists(Mgr.ArchiveCopyPath(suffix)));
  EXPECT_EQ(tableCount(other.get(), "UPD_Z"), 1);  // the working file is still the one in use
  // Alone again: the copy comes back.
  other->Close();
  Mgr.Log.Clear();
  EXPECT_TRUE(Mgr.Rollback(suffix));
  other->Open();
  EXPECT_EQ(tableCount(other.get(), "UPD_Z"), 0);
  other->Close();
  QFile::remove(QFileInfo(DbPath()).path() + "/" + QFileInfo(DbPath()).completeBaseName() + suffix + "_ERR.fdb");
  EXPECT_TRUE(Boxes.Boxes().empty()) << Boxes.Texts().join('\n').toStdString();
}

// Copies named for the next seconds already exist: the run stops before any
// change with the message, false.
TEST_F(WolkanUpdateRun, ExistingCopyStopsBeforeAnyChange) {
  prepare(1);
  const QDateTime now = QDateTime::currentDateTime();
  for (int s = 0; s < 5; ++s) {
    QFile f(Mgr.ArchiveCopyPath(now.addSecs(s).toString(QStringLiteral("_yyMMdd_hhmmss"))));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  QString outcome;
  EXPECT_FALSE(Mgr.RunUpdate(outcome));
  EXPECT_EQ(outcome, QStringLiteral("Обновление установить не удалось! Не выполнена процедура подготовки к обновлению!"));
  ASSERT_EQ(Boxes.Boxes().size(), 1u);
  EXPECT_TRUE(Boxes.Last().startsWith(QStringLiteral("Копия файла БД: ")));
  EXPECT_TRUE(Boxes.Last().endsWith(QStringLiteral(" уже существует. Для копирования переименуйте существующую копию файла.")));
  auto db = OpenConnection();
  EXPECT_EQ(tableCount(db.get(), "UPD_A"), 0);
}

// "Отмена" of the scripts' progress form at the script's 2nd statement (its
// first made the table and committed it), or during that statement held in
// the engine: the scripts' run ends within 1 s, the script fails with the
// Cancel's text, and the copy is put back as after any failing script.
class LongWorkCancel : public WolkanUpdateRun, public ::testing::WithParamInterface<TCancelHow> {};

TEST_P(LongWorkCancel, MidWayLeavesNothing) {
  prepare(1);
  const QString script = Mgr.Scripts[0]->FilePath;
  QString outcome;
  bool ran = true;
  qint64 endedAfterCancel = -1;
  {
    TLongWorkCancel cancel(GetParam());
    TfrmAdmProgress::OnShown = [&](TfrmAdmProgress& p) {
      if (p.lblCaption->text() == QStringLiteral("Выполнение скриптов"))
        QObject::connect(&p, &QObject::destroyed, [&] { endedAfterCancel = cancel.MsSinceCancel(); });
    };
    ran = Mgr.RunUpdate(outcome);
    TfrmAdmProgress::OnShown = nullptr;
    ASSERT_TRUE(cancel.Pressed()) << "statements under the form: " << cancel.Statements();
  }
  EXPECT_GE(endedAfterCancel, 0);
  EXPECT_LT(endedAfterCancel, 1000);
  QCoreApplication::processEvents();
  EXPECT_FALSE(ran);
  EXPECT_EQ(outcome, QStringLiteral("Обновление установить не удалось! База данных восстановлена успешно!"));
  const QStringList& log = Mgr.Log.Lines();
  const qsizetype failed = log.indexOf(QStringLiteral("    ") + script + QStringLiteral("    ошибка :"));
  ASSERT_GE(failed, 0) << log.join('\n').toStdString();
  // The cancelled statement named, then the script's error.
  EXPECT_EQ(log.mid(failed + 1, 3),
            QStringList({QStringLiteral("line index = 3, Error = %1, sqlText = INSERT INTO UPD_A VALUES (1)")
                             .arg(ECancelled::Text()),
                         QString(), QStringLiteral("      ") + ECancelled::Text()}))
      << log.join('\n').toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("  Откат  -  выполнено"))) << log.join('\n').toStdString();
  EXPECT_EQ(Mgr.DBVersion, QStringLiteral("1.0.0"));
  EXPECT_EQ(Boxes.Texts(), QStringList{ECancelled::Text()}) << Boxes.Texts().join('|').toStdString();
  auto db = OpenConnection();
  EXPECT_EQ(tableCount(db.get(), "UPD_A"), 0);
  const QStringList errs = dbDirFiles(QFileInfo(DbPath()).completeBaseName() + "_??????_??????_ERR.fdb");
  ASSERT_EQ(errs.size(), 1);
  QFile::remove(QDir(QFileInfo(DbPath()).path()).filePath(errs.front()));
}

INSTANTIATE_TEST_SUITE_P(Admin, LongWorkCancel, ::testing::Values(TCancelHow::AtStatement, TCancelHow::InEngine),
                         [](const auto& info) { return std::string("UpdateScript_") + CancelHowName(info.param); });
}  // namespace

#include "FbTestServer.h"

namespace {
// Through the test server: the validation service, the failing run put back
// while the server serves the file, the extract with the password in the
// extractor's environment only; a wrong password stops the service.
TEST(WolkanUpdateServer, RunUpdateAndExtractThroughTheServer) {
  QTemporaryDir dir, scripts, arch;
  TFbTestServer server;
  QString error;
  if (!server.Start(dir.path(), error)) GTEST_SKIP() << "No Firebird server could be started on 127.0.0.1: " << error.toStdString();
  const QString entry = server.ServeCopy(DbTest::TemplatePath());
  ASSERT_FALSE(entry.isEmpty());
  const QString file = entry.mid(entry.indexOf(QLatin1Char(':')) + 1);
  const auto write = [&](const char* name, const char* text) {
    QFile f(QDir(scripts.path()).filePath(QLatin1String(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  };
  write("Result_1_0_1.sql", "CREATE TABLE UPD_A (X INTEGER);\n");
  write("Result_1_0_2.sql", "INSERT INTO NO_SUCH VALUES (1);\n");
  MsgRecorder boxes;
  AdmVars() = TAdmVars();
  AdmVars().DBArchCopyDir = arch.path();
  TDtMdAdm adm;
  TDBManager mgr(&adm);
  mgr.UpdateScriptDir = scripts.path();
  const QString port = QString::number(server.Port);
  TFbService svc;
  svc.ServerName = QStringLiteral("127.0.0.1/") + port;
  svc.UserName = QStringLiteral("SYSDBA");
  svc.Password = QStringLiteral("wrong");
  EXPECT_THROW(svc.ValidateFull(file), std::exception);
  svc.Password = server.Password;
  EXPECT_EQ(svc.ValidateFull(file), QStringList());

  mgr.SetConnection(QStringLiteral("127.0.0.1"), port, file, QStringLiteral("SYSDBA"), server.Password);
  mgr.DBVersion = QStringLiteral("1.0.0");
  QString message;
  ASSERT_TRUE(mgr.LoadUpdateScripts(message));
  for (const auto& s : mgr.Scripts) s->Selected = true;
  mgr.ValidateSelectedScripts();
  QString outcome;
  EXPECT_FALSE(mgr.RunUpdate(outcome));
  EXPECT_EQ(outcome, QStringLiteral("Обновление установить не удалось! База данных восстановлена успешно!"))
      << mgr.Log.Lines().join('\n').toStdString();
  EXPECT_TRUE(mgr.Log.Lines().contains(QStringLiteral("  Проверка базы  -  выполнено")));
  EXPECT_EQ(QDir(QFileInfo(file).path()).entryList({QStringLiteral("*_ERR.fdb")}).size(), 1);
  {
    TIBDatabase db;
    db.SetDatabaseName(entry);
    db.Params() = ConnectParams(QStringLiteral("SYSDBA"), server.Password);
    db.Open();
    EXPECT_EQ(ValueCommittedOn(&db, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'UPD_A'").toInt(), 0);
  }
  QStringList lines;
  mgr.ExtractMetadata(lines);
  EXPECT_TRUE(lines.contains(QStringLiteral("CREATE TABLE PERSON (PERSON_ID INTEGER NOT NULL,")) ||
              std::any_of(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith("CREATE TABLE PERSON "); }));
  EXPECT_FALSE(std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(file); }));
  mgr.EndOperation();
  EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Texts().join('\n').toStdString();
  AdmVars() = TAdmVars();
}
}  // namespace


namespace {
// One row per reference script shipped with a version (data/
// CreateMetaData_<v>.sql): a database made by it, at its version
// <major>.<minor>, through the installation's own update scripts becomes a
// database of this program's version: the invoice items' service id an
// INTEGER that takes 40000, each contract item's charge rounded to cents,
// the operation locks' rows, and the metadata equal to this version's
// reference. A change left in the script of a version already shipped
// never reaches the database of that version, and its row fails.
class WolkanUpdateShipped : public testing::TestWithParam<std::string> {};

std::vector<std::string> ShippedVersions() {
  std::vector<std::string> r;
  const QRegularExpression name(QStringLiteral(R"(^CreateMetaData_(\d+\.\d+)\.\d+\.sql$)"));
  for (const QString& f : QDir(QStringLiteral(CORVINA_TEST_DATA_DIR)).entryList({QStringLiteral("CreateMetaData_*.sql")}))
    if (const auto m = name.match(f); m.hasMatch()) r.push_back(m.captured(1).toStdString());
  return r;
}

TEST_P(WolkanUpdateShipped, TheDatabaseOfTheLastVersionBecomesThisOne) {
  const QString version = QString::fromStdString(GetParam());
  QTemporaryDir dir, arch;
  ASSERT_TRUE(dir.isValid() && arch.isValid());
  const QString file = QDir(dir.path()).filePath(QStringLiteral("OLD.FDB"));
  CreateDatabaseFromScript(file, QStringLiteral("SYSDBA"), QString(),
                           QStringLiteral(CORVINA_TEST_DATA_DIR "/CreateMetaData_%1.0.sql").arg(version));
  const auto open = [&] {
    auto db = std::make_unique<TIBDatabase>();
    db->SetDatabaseName(file);
    db->Params() = ConnectParams(QStringLiteral("SYSDBA"));
    db->Open();
    return db;
  };
  const auto value = [](TIBDatabase* db, const char* sql) {
    return ValueCommittedOn(db, sql).toString().trimmed();
  };
  {
    auto db = open();
    ExecCommittedOn(db.get(), {QStringLiteral("INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) "
                                              "VALUES (-1, 'GLBV_DB_VERSION', '%1')").arg(version),
                               "INSERT INTO PAYKIND (PKND_ID, PKND_CF, PKND_NAME) VALUES (9, 1.5, 'Вид')",
                               "INSERT INTO CONTRACT (CNTRCT_ID, PKND_ID, CNTRCT_QTTY_REQ) VALUES (31, 9, 1)",
                               "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB) VALUES (21, 31, 1)",
                               "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_QTTY, CNTRCTITM_PRICE) "
                               "VALUES (21, 100, 1, 99.99)"});
  }
  MsgRecorder boxes;
  AdmVars() = TAdmVars();
  AdmVars().DBArchCopyDir = arch.path();
  TDtMdAdm adm;
  TDBManager mgr(&adm);
  mgr.UpdateScriptDir = DistDir() + QStringLiteral("/DBUpdate");
  mgr.SetConnection(QString(), QString(), file, QStringLiteral("SYSDBA"), QStringLiteral("x"));
  QString error;
  ASSERT_TRUE(mgr.ReadDBVersion(error)) << error.toStdString();
  EXPECT_EQ(mgr.DBVersion, version);
  QString message;
  ASSERT_TRUE(mgr.LoadUpdateScripts(message)) << message.toStdString();
  // Every script after the version's own, the program's version last.
  ASSERT_FALSE(mgr.Scripts.empty());
  const QString own = DbVersionOfProgram(QStringLiteral(CORVINA_VERSION));
  EXPECT_EQ(QFileInfo(mgr.Scripts.back()->FilePath).fileName(), ScriptNameOfVersion(own));
  for (const auto& s : mgr.Scripts) {
    EXPECT_NE(QFileInfo(s->FilePath).fileName(), ScriptNameOfVersion(version));
    s->Selected = true;
  }
  mgr.ValidateSelectedScripts();
  for (const auto& s : mgr.Scripts) ASSERT_EQ(s->State, TScript::Validated) << mgr.Log.Lines().join('\n').toStdString();
  QString outcome;
  ASSERT_TRUE(mgr.RunUpdate(outcome)) << mgr.Log.Lines().join('\n').toStdString();
  EXPECT_EQ(outcome, QStringLiteral("Обновление установлено успешно!"));
  EXPECT_EQ(mgr.DBVersion, own);
  {
    auto db = open();
    EXPECT_EQ(ProgramRoleRightsDiffer(db.get()), QStringList());
    ExecCommittedOn(db.get(), {"INSERT INTO OSSIDACCOUNTFITM (OSSIDACC_ID, OSSIDACCFI_N_REC, USL_ID) VALUES (1, 1, 40000)",
                               "EXECUTE PROCEDURE UPD_CONTRACT_SM(31)"});
    EXPECT_EQ(value(db.get(), "SELECT USL_ID FROM OSSIDACCOUNTFITM WHERE OSSIDACC_ID = 1"), QStringLiteral("40000"));
    EXPECT_EQ(value(db.get(), "SELECT CAST(ITEM_CHARGE(99.99, 1, 1.5) AS VARCHAR(20)) FROM RDB$DATABASE"),
              QStringLiteral("149.99"));
    EXPECT_EQ(value(db.get(), "SELECT CAST(CNTRCT_SM AS VARCHAR(20)) FROM CONTRACT WHERE CNTRCT_ID = 31"),
              QStringLiteral("149.9900"));
    // One lock row per kind an operation takes, each once.
    EXPECT_EQ(value(db.get(), "SELECT LIST(OPL_KIND, ',') FROM (SELECT OPL_KIND FROM OPERLOCK ORDER BY 1)"),
              OperationLockKinds().join(QLatin1Char(',')));
  }
  QStringList lines;
  ASSERT_TRUE(mgr.CompareMetadataFc(lines, error)) << error.toStdString();
  EXPECT_TRUE(lines.contains(QStringLiteral("FC: no differences encountered"))) << lines.join('\n').toStdString();
  // Updated, nothing newer is left to run.
  EXPECT_FALSE(mgr.LoadUpdateScripts(message));
  EXPECT_EQ(message, QStringLiteral("Версия обновления: %1 равна версии БД: %1! Обновление БД не требуется.").arg(own));
  mgr.EndOperation();
  EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Texts().join('\n').toStdString();
  AdmVars() = TAdmVars();
}

INSTANTIATE_TEST_SUITE_P(Snapshots, WolkanUpdateShipped, testing::ValuesIn(ShippedVersions()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string name = "v" + info.param;
                           std::replace(name.begin(), name.end(), '.', '_');
                           return name;
                         });
}  // namespace
