// The administration program's settings file and its reading of the
// database version: defaults, the three sections rewritten, the version row
// of either shape of GLBVAR, the missing row, and the connection set up
// per operation (database name, password wiped after it).
#include "AdmVars.h"
#include "DMAdm.h"
#include "FrameConnectionLst.h"
#include "MsgRecorder.h"
#include "UserPassword.h"
#include "DbConnect.h"
#include "IBSQL.h"
#include "DbFixture.h"
#include "FbTestServer.h"
#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
TEST(AdmVars, DefaultsAndTheThreeSectionsRewritten) {
  QTemporaryDir dir;
  const QString ini = QDir(dir.path()).filePath(QStringLiteral("AdmVars.ini"));
  TAdmVars v;
  v.UserName = QStringLiteral("x");
  v.LoadFromIni(ini);  // missing: every default
  EXPECT_EQ(v.UserName, QStringLiteral("SYSDBA"));
  EXPECT_EQ(v.Server, QStringLiteral("127.0.0.1"));
  EXPECT_EQ(v.Port, QStringLiteral("3050"));
  EXPECT_EQ(v.DBArchCopyCnt, 15);
  EXPECT_EQ(v.FirebirdDir, QStringLiteral("/usr/bin"));
  EXPECT_TRUE(v.DatabaseFileName.isEmpty() && v.DBArchCopyDir.isEmpty());
  {
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Connection]\nServer=db1\nHand=1\n[Location]\nDBArchCopyCnt=x\n[Other]\nKeep=1\n");
  }
  v.LoadFromIni(ini);
  EXPECT_EQ(v.Server, QStringLiteral("db1"));
  EXPECT_EQ(v.DBArchCopyCnt, 15);  // not a number: the default
  v.DatabaseFileName = QStringLiteral("/srv/db/CORVINA.FDB");
  v.SaveToIni(ini);
  const TIniFile read(ini);
  EXPECT_TRUE(read.ReadString(QStringLiteral("Connection"), QStringLiteral("Hand"), QString()).isNull());
  EXPECT_EQ(read.ReadString(QStringLiteral("Connection"), QStringLiteral("DatabaseFileName"), QString()), v.DatabaseFileName);
  EXPECT_EQ(read.ReadInteger(QStringLiteral("Location"), QStringLiteral("DBArchCopyCnt"), 0), 15);
  EXPECT_EQ(v.DBFileName(), QStringLiteral("CORVINA.FDB"));
  EXPECT_EQ(v.DBDir(), QStringLiteral("/srv/db"));
  EXPECT_FALSE(QString::fromUtf8([&] { QFile f(ini); f.open(QIODevice::ReadOnly); return f.readAll(); }()).contains(
      QStringLiteral("password"), Qt::CaseInsensitive));
}

class WolkanDb : public DbTest {};

// The version of the reference script's database: the system-wide row of a
// GLBVAR with LPU_ID; without the row, its text; a GLBVAR without LPU_ID is
// read by the code alone.
TEST_F(WolkanDb, ReadDBVersionOfEitherShape) {
  TDtMdAdm adm;
  TDBManager mgr(&adm);
  mgr.SetConnection(QString(), QString(), DbPath(), QStringLiteral("SYSDBA"), QStringLiteral("secret"));
  EXPECT_EQ(adm.IBDatabase.DatabaseName(), DbPath());
  ASSERT_TRUE(mgr.Connect());
  adm.IBTransaction.Commit();
  QString version, error;
  EXPECT_FALSE(adm.ReadDBVersion(version, error));
  EXPECT_EQ(error, QStringLiteral("Поле 'GLBV_DB_VERSION' в таблице GLBVAR не найдено"));
  ExecCommitted({"INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (5, 'GLBV_DB_VERSION', '0.9')",
                 "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'GLBV_DB_VERSION', '1.0.0')"});
  EXPECT_TRUE(adm.GlbVarHasColumn(QStringLiteral("LPU_ID")));
  EXPECT_TRUE(adm.ReadDBVersion(version, error)) << error.toStdString();
  EXPECT_EQ(version, QStringLiteral("1.0.0"));
  mgr.Disconnect();
  EXPECT_FALSE(adm.IBDatabase.Connected());
  mgr.EndOperation();  // the operation's end wipes the password
  EXPECT_TRUE(adm.IBDatabase.Params().join(QLatin1Char(' ')).indexOf(QStringLiteral("secret")) < 0);
  // The older shape: a database whose GLBVAR has no LPU_ID.
  QTemporaryDir dir;
  const QString old = QDir(dir.path()).filePath(QStringLiteral("old.fdb"));
  {
    TIBDatabase db;
    db.SetDatabaseName(old);
    db.Params() = ConnectParams(QStringLiteral("SYSDBA"));
    db.CreateDatabase();
    TIBTransaction tr;
    tr.SetDefaultDatabase(&db);
    TIBSQL q;
    q.SetDatabase(&db);
    q.SetTransaction(&tr);
    for (const char* sql : {"CREATE TABLE GLBVAR (GLBV_CD VARCHAR(60) NOT NULL, GLBV_VALUE VARCHAR(1024))",
                            "INSERT INTO GLBVAR (GLBV_CD, GLBV_VALUE) VALUES ('GLBV_DB_VERSION', '0.5')"}) {
      tr.StartTransaction();
      q.SetSQL(QString::fromUtf8(sql));
      q.ExecQuery();
      q.Close();
      tr.Commit();
    }
    db.Close();
  }
  mgr.SetConnection(QString(), QString(), old, QStringLiteral("SYSDBA"), QString());
  ASSERT_TRUE(mgr.Connect());
  adm.IBTransaction.Commit();
  EXPECT_FALSE(adm.GlbVarHasColumn(QStringLiteral("LPU_ID")));
  EXPECT_TRUE(adm.ReadDBVersion(version, error)) << error.toStdString();
  EXPECT_EQ(version, QStringLiteral("0.5"));
  mgr.Disconnect();
}

// The monitor counts the user attachments at each tick with a time-stamped
// line and the maximum; a cancelled password starts nothing; Stop and Start
// reset; a count that fails stops the timer with one error box.
TEST_F(WolkanDb, ConnectionsMonitor) {
  MsgRecorder boxes;
  TDtMdAdm adm;
  TDBManager mgr(&adm);
  AdmVars() = TAdmVars();
  AdmVars().Server.clear();  // embedded: the file alone
  AdmVars().DatabaseFileName = DbPath();
  bool answer = false;
  const TUserPasswordHandler prev = SetUserPasswordHandler([&](const QString& label, QString& p) {
    EXPECT_EQ(label, QStringLiteral("Пароль:"));
    p = QStringLiteral("x");
    return answer;
  });
  TframeConnectionLst f(&adm, &mgr);
  f.StartClick();
  EXPECT_FALSE(f.Running());  // cancelled
  answer = true;
  f.cmbBxInterval->setCurrentText(QStringLiteral("60"));
  f.StartClick();
  ASSERT_TRUE(f.Running());
  EXPECT_EQ(f.Timer->interval(), 60000);
  EXPECT_FALSE(f.btnStart->isEnabled());
  EXPECT_TRUE(f.btnStop->isEnabled());
  f.TimerTick();
  const QStringList first = f.memMsg->toPlainText().split(QLatin1Char('\n'));
  ASSERT_EQ(first.size(), 1);
  const QRegularExpression line(QStringLiteral("^Время: \\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d; Соединений: (\\d+)$"));
  const QRegularExpressionMatch m = line.match(first[0]);
  ASSERT_TRUE(m.hasMatch()) << first[0].toStdString();
  const int idle = m.captured(1).toInt();  // the fixture's and the monitor's own
  EXPECT_GE(idle, 2);
  EXPECT_FALSE(adm.IBDatabase.Connected());  // the tick closes what it opened
  {
    auto second = OpenConnection();
    f.TimerTick();
  }
  f.TimerTick();
  EXPECT_EQ(f.MaxCount(), idle + 1);
  EXPECT_EQ(f.lblStatus->text(), QStringLiteral("Максимальное количество соединений: %1").arg(idle + 1));
  EXPECT_EQ(f.memMsg->toPlainText().split(QLatin1Char('\n')).size(), 3);
  f.StopClick();
  EXPECT_FALSE(f.Running());
  f.StartClick();
  EXPECT_EQ(f.MaxCount(), 0);
  EXPECT_TRUE(f.memMsg->toPlainText().isEmpty());
  f.StopClick();
  // A database that cannot be reached: one box, the timer off; the box says
  // in Russian what failed, the engine's own text below.
  AdmVars().DatabaseFileName = QDir(TempDir()).filePath(QStringLiteral("missing/none.fdb"));
  f.StartClick();
  f.TimerTick();
  EXPECT_FALSE(f.Running());
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  const QStringList lines = boxes.Last().split(QLatin1Char('\n'));
  ASSERT_GE(lines.size(), 2) << boxes.Last().toStdString();
  EXPECT_EQ(lines[0], QStringLiteral("Не удалось получить количество соединений"));
  EXPECT_TRUE(lines.mid(1).join(QLatin1Char(' ')).contains(QStringLiteral("none.fdb"))) << boxes.Last().toStdString();
  EXPECT_TRUE(f.memMsg->toPlainText().isEmpty());
  SetUserPasswordHandler(prev);
  AdmVars() = TAdmVars();
}

// Through a Firebird server on 127.0.0.1: an idle database shows the
// monitor's own attachment, a second one counts; the server stopped gives
// one error box and the timer off.
TEST(WolkanServer, ConnectionsMonitorThroughTheServer) {
  QTemporaryDir dir;
  TFbTestServer server;
  QString error;
  if (!server.Start(dir.path(), error)) GTEST_SKIP() << "No Firebird server could be started on 127.0.0.1: " << error.toStdString();
  const QString entry = server.ServeCopy(DbTest::TemplatePath());
  ASSERT_FALSE(entry.isEmpty());
  MsgRecorder boxes;
  TDtMdAdm adm;
  TDBManager mgr(&adm);
  AdmVars() = TAdmVars();
  AdmVars().Port = QString::number(server.Port);
  AdmVars().DatabaseFileName = entry.mid(entry.indexOf(QLatin1Char(':')) + 1);
  const TUserPasswordHandler prev = SetUserPasswordHandler([&](const QString&, QString& p) {
    p = server.Password;
    return true;
  });
  TframeConnectionLst f(&adm, &mgr);
  f.StartClick();
  f.TimerTick();
  EXPECT_TRUE(f.memMsg->toPlainText().endsWith(QStringLiteral("Соединений: 1"))) << f.memMsg->toPlainText().toStdString();
  {
    TIBDatabase second;
    second.SetDatabaseName(entry);
    second.Params() = ConnectParams(QStringLiteral("SYSDBA"), server.Password);
    second.Open();
    f.TimerTick();
    second.Close();
  }
  EXPECT_EQ(f.MaxCount(), 2);
  EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Texts().join('\n').toStdString();
  server.Stop();
  f.TimerTick();
  EXPECT_FALSE(f.Running());
  EXPECT_EQ(boxes.Boxes().size(), 1u);
  SetUserPasswordHandler(prev);
  AdmVars() = TAdmVars();
}

// Through a Firebird server: an administrator other than SYSDBA connects
// with the role RDB$ADMIN and so sees, counts and ends the others'
// attachments and sets the generators; a clinic user (role RL_REGST) is
// refused at the connection, the monitor telling so in Russian and running
// nothing.
TEST(WolkanServer, AnAdministratorServesAsHisRoleAllowsAClinicUserIsRefused) {
  QTemporaryDir dir;
  TFbTestServer server;
  QString error;
  if (!server.Start(dir.path(), error)) GTEST_SKIP() << "No Firebird server could be started on 127.0.0.1: " << error.toStdString();
  const QString entry = server.ServeCopy(DbTest::TemplatePath());
  ASSERT_FALSE(entry.isEmpty());
  const auto open = [&](const QString& user, const QString& password, const QString& role) {
    auto db = std::make_unique<TIBDatabase>();
    db->SetDatabaseName(entry);
    db->Params() = ConnectParams(user, password, role);
    db->Open();
    return db;
  };
  {
    auto sysdba = open(QStringLiteral("SYSDBA"), server.Password, QString());
    // One transaction a user: the engine keeps one user change of a retained transaction.
    for (const char* sql : {"CREATE USER ADM1 PASSWORD 'adm1pw'", "CREATE USER U_RL_REGST PASSWORD 'regpw'"})
      ExecCommittedOn(sysdba.get(), {QString::fromLatin1(sql)});
    ExecCommittedOn(sysdba.get(), {"GRANT RDB$ADMIN TO USER ADM1", "GRANT RL_REGST TO USER U_RL_REGST"});
  }
  MsgRecorder boxes;
  AdmVars() = TAdmVars();
  AdmVars().Port = QString::number(server.Port);
  AdmVars().DatabaseFileName = entry.mid(entry.indexOf(QLatin1Char(':')) + 1);
  const QString file = AdmVars().DatabaseFileName;
  TDtMdAdm adm;
  TDBManager mgr(&adm);

  // The clinic user: refused, the monitor stops with the reason below its Russian line.
  AdmVars().UserName = QStringLiteral("U_RL_REGST");
  const TUserPasswordHandler prev = SetUserPasswordHandler([](const QString&, QString& p) {
    p = QStringLiteral("regpw");
    return true;
  });
  {
    TframeConnectionLst f(&adm, &mgr);
    f.StartClick();
    f.TimerTick();
    EXPECT_FALSE(f.Running());
    EXPECT_TRUE(f.memMsg->toPlainText().isEmpty());
    EXPECT_EQ(boxes.Texts(), QStringList{"Не удалось получить количество соединений\n"
                                         "Администрирование БД доступно только пользователю SYSDBA или пользователю с ролью RDB$ADMIN"});
    EXPECT_FALSE(adm.IBDatabase.Connected());
  }
  SetUserPasswordHandler(prev);
  mgr.SetConnection(QStringLiteral("127.0.0.1"), AdmVars().Port, file, QStringLiteral("U_RL_REGST"), QStringLiteral("regpw"));
  EXPECT_FALSE(mgr.BackupDB(error));
  EXPECT_EQ(error, QStringLiteral("Администрирование БД доступно только пользователю SYSDBA или пользователю с ролью RDB$ADMIN"));

  // The administrator ADM1 with a clinic user at work.
  auto clinic = open(QStringLiteral("U_RL_REGST"), QStringLiteral("regpw"), QStringLiteral("RL_REGST"));
  mgr.SetConnection(QStringLiteral("127.0.0.1"), AdmVars().Port, file, QStringLiteral("ADM1"), QStringLiteral("adm1pw"));
  ASSERT_TRUE(mgr.Connect());
  EXPECT_EQ(adm.GetConnectionCount(), 2);
  EXPECT_EQ(adm.OtherAttachmentCount(), 1);
  mgr.Disconnect();
  EXPECT_NO_THROW(mgr.KillOtherConnections());
  ASSERT_TRUE(mgr.Connect());
  EXPECT_EQ(adm.OtherAttachmentCount(), 0);
  mgr.Disconnect();
  try {
    clinic->Close();  // its attachment is gone
  } catch (const std::exception&) {
  }
  EXPECT_NO_THROW(mgr.UpdateGenerators());
  mgr.EndOperation();
  EXPECT_TRUE(boxes.Texts().size() == 1) << boxes.Texts().join('\n').toStdString();
  AdmVars() = TAdmVars();
}

// Through a Firebird server, with the real gbak: an administrator who holds
// RDB$ADMIN only inside the database may not create databases on the server,
// which the backup's check restore and the restore need: both refuse before
// gbak runs, saying so, and write nothing; a server administrator (ADMIN
// ROLE in the security database and RDB$ADMIN in the database) backs up and
// restores.
TEST(WolkanServer, BackupAndRestoreNeedTheRightToCreateADatabase) {
  QTemporaryDir dir, arch;
  TFbTestServer server;
  QString error;
  if (!server.Start(dir.path(), error)) GTEST_SKIP() << "No Firebird server could be started on 127.0.0.1: " << error.toStdString();
  const QString entry = server.ServeCopy(DbTest::TemplatePath());
  ASSERT_FALSE(entry.isEmpty());
  {
    TIBDatabase sysdba;
    sysdba.SetDatabaseName(entry);
    sysdba.Params() = ConnectParams(QStringLiteral("SYSDBA"), server.Password);
    sysdba.Open();
    for (const char* sql : {"CREATE USER ADM1 PASSWORD 'adm1pw'", "CREATE USER ADM2 PASSWORD 'adm2pw' GRANT ADMIN ROLE"})
      ExecCommittedOn(&sysdba, {QString::fromLatin1(sql)});
    ExecCommittedOn(&sysdba, {"GRANT RDB$ADMIN TO USER ADM1", "GRANT RDB$ADMIN TO USER ADM2",
                              "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'GLBV_DB_VERSION', '1.0.0')"});
    sysdba.Close();
  }
  AdmVars() = TAdmVars();
  AdmVars().Port = QString::number(server.Port);
  AdmVars().DBArchCopyDir = arch.path();
  const QString file = entry.mid(entry.indexOf(QLatin1Char(':')) + 1);
  // The working file: in its place, holding its rows.
  const auto versionRow = [&] {
    TIBDatabase db;
    db.SetDatabaseName(entry);
    db.Params() = ConnectParams(QStringLiteral("SYSDBA"), server.Password);
    db.Open();
    const QVariant v = ValueCommittedOn(&db, "SELECT GLBV_VALUE FROM GLBVAR WHERE GLBV_CD = 'GLBV_DB_VERSION'");
    db.Close();
    return v.toString();
  };
  const auto backups = [&arch] { return QDir(arch.path()).entryList({QStringLiteral("*.fbk")}, QDir::Files); };
  const auto besideDb = [&file] {
    return QDir(QFileInfo(file).path()).entryList({QFileInfo(file).completeBaseName() + QStringLiteral("_*")}, QDir::Files);
  };
  TDtMdAdm adm;
  TDBManager mgr(&adm);

  // The server administrator: a checked backup.
  mgr.SetConnection(QStringLiteral("127.0.0.1"), AdmVars().Port, file, QStringLiteral("ADM2"), QStringLiteral("adm2pw"));
  ASSERT_TRUE(mgr.BackupDB(error)) << error.toStdString();
  ASSERT_EQ(backups().size(), 1);
  const QString backup = QDir(arch.path()).filePath(backups().front());

  // The database's administrator alone: refused up front, nothing written.
  const QString refusal = QStringLiteral("У пользователя ADM1 нет права создавать БД на сервере, а его требуют проверка "
                                         "копии и восстановление (SYSDBA или администратор сервера)");
  const QStringList beside = besideDb();
  mgr.SetConnection(QStringLiteral("127.0.0.1"), AdmVars().Port, file, QStringLiteral("ADM1"), QStringLiteral("adm1pw"));
  EXPECT_FALSE(mgr.BackupDB(error));
  EXPECT_EQ(error, refusal);
  EXPECT_EQ(backups().size(), 1);
  EXPECT_EQ(QDir(arch.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).size(), 2);  // the backup and its list
  EXPECT_FALSE(mgr.RestoreDB(backup, error, QStringLiteral("_991231_000001")));
  EXPECT_EQ(error, refusal);
  EXPECT_EQ(besideDb(), beside);
  EXPECT_EQ(versionRow(), QStringLiteral("1.0.0"));

  // The server administrator restores.
  mgr.SetConnection(QStringLiteral("127.0.0.1"), AdmVars().Port, file, QStringLiteral("ADM2"), QStringLiteral("adm2pw"));
  EXPECT_TRUE(mgr.RestoreDB(backup, error, QStringLiteral("_991231_000002"))) << error.toStdString();
  mgr.EndOperation();
  AdmVars() = TAdmVars();
}

TEST(WolkanConnection, DatabaseNameBySetting) {
  EXPECT_EQ(TDBManager::DatabaseName(QStringLiteral("127.0.0.1"), QStringLiteral("3050"), QStringLiteral("/srv/a.fdb")),
            QStringLiteral("127.0.0.1/3050:/srv/a.fdb"));
  EXPECT_EQ(TDBManager::DatabaseName(QStringLiteral("db1"), QString(), QStringLiteral("/srv/a.fdb")),
            QStringLiteral("db1:/srv/a.fdb"));
  EXPECT_EQ(TDBManager::DatabaseName(QString(), QStringLiteral("3050"), QStringLiteral("/srv/a.fdb")), QStringLiteral("/srv/a.fdb"));
}
}  // namespace
