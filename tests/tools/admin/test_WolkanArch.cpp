// The backup page on a database from the reference script: an empty folder,
// a checked backup listed, the newest copies kept, the restore bringing the
// backup's rows back (refused while another attachment works), two restores
// with one time stamp, deleting a copy; gbak never gets the password in its
// arguments.
#include "CancelRow.h"
#include "AdmProgress.h"
#include "AdmVars.h"
#include "DMAdm.h"
#include "DbConnect.h"
#include "DbFixture.h"
#include "ErrorCatcher.h"
#include "FileFailure.h"
#include "FrameDBArchCopy.h"
#include "MnWolkan.h"
#include "ModalDriver.h"
#include "MsgRecorder.h"
#include "OutFileSet.h"
#include "Screenshot.h"
#include "TermSignal.h"
#include "UserPassword.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <map>
#include <thread>
#include <unistd.h>

namespace {
class WolkanArch : public DbTest {
protected:
  void TearDown() override {
    // What the restores left beside the database.
    QDir d(QFileInfo(DbPath()).path());
    const QString base = QFileInfo(DbPath()).completeBaseName();
    for (const QString& f : d.entryList({base + "_ERR_*.fdb", base + "_OK_*.fdb", "Data_Ok_*.txt"}, QDir::Files))
      d.remove(f);
    AdmVars() = TAdmVars();
    DbTest::TearDown();
  }
  int methodCount(const char* name) {
    return ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM METHDGNSTD WHERE MTHDGNSTD_NAME = '%1'").arg(QLatin1String(name)))
        .toInt();
  }
};

TEST_F(WolkanArch, BackupListRestoreAndDelete) {
  QTemporaryDir arch, priv;
  MsgRecorder boxes;
  ErrorCatcher errors;
  const TUserPasswordHandler prev = SetUserPasswordHandler([](const QString&, QString& p) {
    p = QStringLiteral("x");
    return true;
  });
  TfrmMnWolkan w(priv.path());
  w.show();
  AdmVars().Server.clear();
  AdmVars().DatabaseFileName = DbPath();
  AdmVars().DBArchCopyDir = arch.path();
  AdmVars().DBArchCopyCnt = 2;
  w.findChild<QAction*>(QStringLiteral("actArchCopy"))->trigger();
  TframeDBArchCopy* f = w.frameDBArchCopy;
  EXPECT_EQ(w.Pages->currentWidget(), static_cast<QWidget*>(f));
  EXPECT_EQ(f->lstBxCopy->count(), 0);
  EXPECT_TRUE(f->btnCreate->isEnabled());
  EXPECT_FALSE(f->btnDelete->isEnabled());
  EXPECT_FALSE(f->btnRestore->isEnabled());
  // Four files the program did not make (two named as its backups are): the
  // count 2 keeps them all beside the new copy.
  const QDir a(arch.path());
  const QString base = QFileInfo(DbPath()).completeBaseName();
  const QString old1 = base + "_240101_120000.fbk", old2 = base + "_240102_120000.fbk";
  for (const QString& name : {old1, old2, QStringLiteral("manual.fbk"), QStringLiteral("other_240101_120000.fbk")}) {
    QFile o(a.filePath(name));
    ASSERT_TRUE(o.open(QIODevice::WriteOnly));
    o.write("x");
  }
  ExecCommitted({"INSERT INTO METHDGNSTD (MTHDGNSTD_ID, MTHDGNSTD_NAME) VALUES (1, 'before')",
                 "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'GLBV_DB_VERSION', '1.0.0')"});
  f->btnCreate->click();
  EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("Архивация с проверкой прошла успешно!")));
  QStringList listed;
  for (int i = 0; i < f->lstBxCopy->count(); ++i) listed << f->lstBxCopy->item(i)->text();
  // By name: the new <db>_yymmdd_hhmmss.fbk and the four others.
  ASSERT_EQ(listed.size(), 5) << listed.join(' ').toStdString();
  QString backup;
  for (const QString& n : listed)
    if (n.startsWith(base + "_") && n != old1 && n != old2) backup = n;
  QStringList expected{old1, old2, backup, QStringLiteral("manual.fbk"), QStringLiteral("other_240101_120000.fbk")};
  expected.sort();
  EXPECT_EQ(listed, expected);
  EXPECT_TRUE(backup.endsWith(".fbk") && backup != old1) << backup.toStdString();
  const int backupRow = int(listed.indexOf(backup));
  EXPECT_TRUE(a.entryList({"*.fdb"}).isEmpty());  // the check's restore is gone
  EXPECT_TRUE(f->btnRestore->isEnabled());
  SaveScreenshot(w, QStringLiteral("wolkan-archcopy"));
  ExecCommitted({"INSERT INTO METHDGNSTD (MTHDGNSTD_ID, MTHDGNSTD_NAME) VALUES (2, 'after')"});

  // Restore: nothing selected; then refused while the fixture's attachment works.
  boxes.Clear();
  f->lstBxCopy->setCurrentRow(-1);
  f->btnRestore->click();
  EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("Не выбрана копия БД!")));
  f->lstBxCopy->setCurrentRow(backupRow);
  boxes.Clear();
  f->btnRestore->click();
  EXPECT_EQ(boxes.Texts(),
            (QStringList{QStringLiteral("Восстановить БД из копии (%1) ?").arg(backup),
                         "Ошибка при восстановлении БД! (Восстановление невозможно: с базой данных работают другие соединения!)"}));
  const QDir dbDir(QFileInfo(DbPath()).path());
  EXPECT_TRUE(dbDir.entryList({base + "_OK_*.fdb", base + "_ERR_*.fdb"}).isEmpty());
  EXPECT_EQ(methodCount("after"), 1);
  // Alone: the files change places under a single-use shutdown (an ordinary
  // user cannot attach then); the backup's rows come back, the database is
  // online, the replaced file stays as _ERR_.
  Db()->Close();
  boxes.Clear();
  bool swapRan = false, userRefused = false;
  w.DBManager()->OnBeforeSwap = [&](TDBManager::TRestoreStep step) {
    if (step != TDBManager::TRestoreStep::BeforeRenames) return;
    swapRan = true;
    TIBDatabase user;
    user.SetDatabaseName(DbPath());
    user.Params() = ConnectParams(QStringLiteral("IVANOV"));
    try {
      user.Open();
      user.Close();
    } catch (const std::exception&) {
      userRefused = true;
    }
  };
  f->btnRestore->click();
  w.DBManager()->OnBeforeSwap = nullptr;
  EXPECT_EQ(boxes.Texts().back(), QStringLiteral("Восстановление БД прошло успешно!")) << boxes.Texts().join('\n').toStdString();
  EXPECT_TRUE(swapRan);
  EXPECT_TRUE(userRefused);
  {
    TDBManager* m = w.DBManager();
    m->SetConnection(QString(), QString(), DbPath(), QStringLiteral("SYSDBA"), QStringLiteral("x"));
    EXPECT_EQ(m->ReadAccessMode(), 0);
    m->EndOperation();
  }
  Db()->Open();
  EXPECT_EQ(methodCount("before"), 1);
  EXPECT_EQ(methodCount("after"), 0);
  EXPECT_EQ(dbDir.entryList({base + "_ERR_??????_??????.fdb"}).size(), 1);
  EXPECT_EQ(dbDir.entryList({"Data_Ok_??????_??????.txt"}).size(), 2);  // the refused one left its report too

  // Two restores with one time stamp: the second is refused before gbak (the
  // replaced file's name is taken) and leaves the original online.
  Db()->Close();
  TDBManager* mgr = w.DBManager();
  mgr->SetConnection(QString(), QString(), DbPath(), QStringLiteral("SYSDBA"), QStringLiteral("x"));
  const QString suffix = QStringLiteral("_991231_235959");
  QString error;
  EXPECT_TRUE(mgr->RestoreDB(a.filePath(backup), error, suffix)) << error.toStdString();
  EXPECT_FALSE(mgr->RestoreDB(a.filePath(backup), error, suffix));
  const QString stem = DbPath().left(DbPath().size() - 4);
  EXPECT_EQ(error, QStringLiteral("Файл БД %1 уже существует").arg(stem + "_ERR" + suffix + ".fdb"));
  EXPECT_FALSE(QFile::exists(stem + "_OK" + suffix + ".fdb"));
  EXPECT_EQ(mgr->ReadAccessMode(), 0);
  // A truncated backup: gbak fails, no restored file is left.
  {
    QFile full(a.filePath(backup)), cut(a.filePath(QStringLiteral("cut.fbk")));
    ASSERT_TRUE(full.open(QIODevice::ReadOnly) && cut.open(QIODevice::WriteOnly));
    cut.write(full.read(full.size() / 2));
  }
  EXPECT_FALSE(mgr->RestoreDB(a.filePath(QStringLiteral("cut.fbk")), error, QStringLiteral("_991231_235958")));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_TRUE(dbDir.entryList({base + "_OK_*"}).isEmpty()) << dbDir.entryList({base + "_OK_*"}).join(' ').toStdString();
  QFile::remove(a.filePath(QStringLiteral("cut.fbk")));
  mgr->EndOperation();
  Db()->Open();

  // Delete the selected copy after the question.
  boxes.Clear();
  f->lstBxCopy->setCurrentRow(int(listed.indexOf(old2)));
  f->btnDelete->click();
  EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("Удалить копию БД (%1) ?").arg(old2)));
  EXPECT_FALSE(a.exists(old2));
  EXPECT_EQ(f->lstBxCopy->count(), 4);
  EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join('\n').toStdString();
  w.close();
  SetUserPasswordHandler(prev);
}

// A restore from every state, with the real gbak: a database in exclusive
// access is restored and stays exclusive; a restored file's name taken
// refuses before gbak and leaves that file; a file that takes the working
// path between the renames leaves both files, named; the replaced file gone
// after the swap is a warning of a restore that happened.
TEST_F(WolkanArch, RestoreFromEveryStateTellsTheTruth) {
  QTemporaryDir arch;
  MsgRecorder boxes;
  AdmVars().DBArchCopyDir = arch.path();
  ExecCommitted({"INSERT INTO METHDGNSTD (MTHDGNSTD_ID, MTHDGNSTD_NAME) VALUES (1, 'before')",
                 "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'GLBV_DB_VERSION', '1.0.0')"});
  Db()->Close();
  TDtMdAdm adm;
  TDBManager mgr(&adm);
  mgr.SetConnection(QString(), QString(), DbPath(), QStringLiteral("SYSDBA"), QStringLiteral("x"));
  QString error;
  ASSERT_TRUE(mgr.BackupDB(error)) << error.toStdString();
  ASSERT_EQ(mgr.OwnBackupFiles().size(), 1);
  const QString backup = QDir(arch.path()).filePath(mgr.OwnBackupFiles().front());
  const QString stem = DbPath().left(DbPath().size() - 4);
  const auto restoredOf = [&](const char* suffix) { return stem + "_OK" + suffix + ".fdb"; };
  const auto replacedOf = [&](const char* suffix) { return stem + "_ERR" + suffix + ".fdb"; };
  const auto write = [](const QString& path, const QByteArray& text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
  };
  const auto read = [](const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  const auto marker = [&] {
    auto db = OpenConnection();
    return ValueCommittedOn(db.get(), "SELECT COUNT(*) FROM METHDGNSTD WHERE MTHDGNSTD_NAME = 'after'").toInt();
  };
  const auto changeAfterBackup = [&] {
    auto db = OpenConnection();
    ExecCommittedOn(db.get(), {"DELETE FROM METHDGNSTD WHERE MTHDGNSTD_ID = 2",
                               "INSERT INTO METHDGNSTD (MTHDGNSTD_ID, MTHDGNSTD_NAME) VALUES (2, 'after')"});
  };

  // Exclusive access (the update wizard's page 3): restored, still exclusive;
  // the restored file is shut before it takes the working path, so a clinic
  // user attaching right after the swap is refused.
  changeAfterBackup();
  mgr.ShutdownDB();
  ASSERT_EQ(mgr.ReadAccessMode(), 1);
  bool refused = false;
  mgr.OnBeforeSwap = [&](TDBManager::TRestoreStep step) {
    if (step != TDBManager::TRestoreStep::AfterSwap) return;
    try {
      OpenConnection(QStringLiteral("U_RL_REGST"), QStringLiteral("RL_REGST"));
    } catch (const std::exception&) {
      refused = true;
    }
  };
  EXPECT_TRUE(mgr.RestoreDB(backup, error, "_991231_000001")) << error.toStdString();
  mgr.OnBeforeSwap = nullptr;
  EXPECT_TRUE(refused);
  EXPECT_EQ(error, QString());
  EXPECT_EQ(mgr.ReadAccessMode(), 1);
  mgr.BringDBOnline();
  EXPECT_EQ(marker(), 0);
  EXPECT_TRUE(QFile::exists(replacedOf("_991231_000001")));

  // The restored file's name taken: refused before gbak, that file as it was.
  changeAfterBackup();
  ASSERT_TRUE(write(restoredOf("_991231_000002"), "mine"));
  EXPECT_FALSE(mgr.RestoreDB(backup, error, "_991231_000002"));
  EXPECT_EQ(error, QStringLiteral("Файл БД %1 уже существует").arg(restoredOf("_991231_000002")));
  EXPECT_EQ(read(restoredOf("_991231_000002")), QByteArray("mine"));
  EXPECT_EQ(marker(), 1);
  EXPECT_EQ(mgr.ReadAccessMode(), 0);
  QFile::remove(restoredOf("_991231_000002"));
  // The replaced file's name taken by a file of someone else's: refused
  // before gbak too, no report, that file and the database as they were.
  ASSERT_TRUE(write(replacedOf("_991231_000005"), "theirs"));
  EXPECT_FALSE(mgr.RestoreDB(backup, error, "_991231_000005"));
  EXPECT_EQ(error, QStringLiteral("Файл БД %1 уже существует").arg(replacedOf("_991231_000005")));
  EXPECT_EQ(read(replacedOf("_991231_000005")), QByteArray("theirs"));
  EXPECT_FALSE(QFile::exists(QDir(QFileInfo(DbPath()).path()).filePath("Data_Ok_991231_000005.txt")));
  EXPECT_FALSE(QFile::exists(restoredOf("_991231_000005")));
  EXPECT_EQ(marker(), 1);
  EXPECT_EQ(mgr.ReadAccessMode(), 0);
  QFile::remove(replacedOf("_991231_000005"));

  // A file at the working path between the renames: false, both files kept and named.
  mgr.OnBeforeSwap = [&](TDBManager::TRestoreStep step) {
    if (step == TDBManager::TRestoreStep::BetweenRenames) write(DbPath(), "stray");
  };
  EXPECT_FALSE(mgr.RestoreDB(backup, error, "_991231_000003"));
  mgr.OnBeforeSwap = nullptr;
  EXPECT_TRUE(error.contains(replacedOf("_991231_000003")) && error.contains(restoredOf("_991231_000003")))
      << error.toStdString();
  EXPECT_TRUE(QFile::exists(restoredOf("_991231_000003")));
  EXPECT_TRUE(QFile::exists(replacedOf("_991231_000003")));
  ASSERT_TRUE(QFile::remove(DbPath()));
  ASSERT_TRUE(QFile::rename(replacedOf("_991231_000003"), DbPath()));
  QFile::remove(restoredOf("_991231_000003"));
  EXPECT_EQ(mgr.ReadAccessMode(), 0);
  EXPECT_EQ(marker(), 1);

  // The replaced file gone after the swap: the restore happened, true with a warning.
  mgr.OnBeforeSwap = [&](TDBManager::TRestoreStep step) {
    if (step == TDBManager::TRestoreStep::AfterSwap) QFile::remove(replacedOf("_991231_000004"));
  };
  EXPECT_TRUE(mgr.RestoreDB(backup, error, "_991231_000004"));
  mgr.OnBeforeSwap = nullptr;
  EXPECT_TRUE(error.contains(replacedOf("_991231_000004"))) << error.toStdString();
  EXPECT_EQ(mgr.ReadAccessMode(), 0);
  EXPECT_EQ(marker(), 0);
  mgr.EndOperation();
  Db()->Open();
  EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Texts().join('\n').toStdString();
}

// Two databases of one file name in one archive folder, count 1, two
// backups each: each keeps its own newest; a copy made by hand stays.
TEST_F(WolkanArch, RetentionCountsOnlyTheDatabasesOwnBackups) {
  QTemporaryDir arch, dirs;
  MsgRecorder boxes;
  AdmVars().DBArchCopyDir = arch.path();
  AdmVars().DBArchCopyCnt = 1;
  const QDir d(dirs.path());
  ASSERT_TRUE(d.mkpath("a") && d.mkpath("b"));
  const QString a = d.filePath("a/clinic.fdb"), b = d.filePath("b/clinic.fdb");
  ASSERT_TRUE(QFile::copy(TemplatePath(), a) && QFile::copy(TemplatePath(), b));
  {
    QFile hand(QDir(arch.path()).filePath("clinic_240101_120000.fbk"));
    ASSERT_TRUE(hand.open(QIODevice::WriteOnly));
  }
  TDtMdAdm adm;
  TDBManager mgr(&adm);
  QStringList newest;
  for (const QString& file : {a, b, a, b}) {
    mgr.SetConnection(QString(), QString(), file, QStringLiteral("SYSDBA"), QStringLiteral("x"));
    // One backup name a second: wait for the next second.
    const QString now = QDateTime::currentDateTime().toString("yyMMdd_hhmmss");
    while (QDateTime::currentDateTime().toString("yyMMdd_hhmmss") == now) QThread::msleep(20);
    QString error;
    ASSERT_TRUE(mgr.BackupDB(error)) << error.toStdString();
    const QStringList own = mgr.OwnBackupFiles();
    ASSERT_EQ(own.size(), 1) << own.join(' ').toStdString();
    newest << own.front();
    mgr.EndOperation();
  }
  QStringList want{QStringLiteral("clinic_240101_120000.fbk"), newest[2], newest[3]};
  want.sort();
  EXPECT_EQ(QDir(arch.path()).entryList({"*.fbk"}, QDir::Files, QDir::Name), want);
  for (const QString& file : {a, b}) {
    mgr.SetConnection(QString(), QString(), file, QStringLiteral("SYSDBA"), QStringLiteral("x"));
    EXPECT_EQ(mgr.OwnBackupFiles(), QStringList(newest[file == a ? 2 : 3]));
  }
  mgr.EndOperation();
  EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Texts().join('\n').toStdString();
}

// A full archive folder (a disk of its own with room for the new backup but
// not for the list that notes it): the list named with the reason, the new
// backup gone, the older backup and list kept as they were.
TEST_F(WolkanArch, AFullArchiveFolderKeepsNoBackup) {
  QTemporaryDir fb;
  const QString gbak = QDir(fb.path()).filePath(QStringLiteral("gbak"));
  {
    // -b -v <database> <backup> writes a backup that fills the folder but
    // one page; the check restores.
    QFile s(gbak);
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    s.write("#!/bin/sh\nif [ \"$1\" = -b ]; then\n"
            "  n=$(( $(df --output=avail -B1 \"$(dirname \"$4\")\" | tail -n 1) - 4096 ))\n"
            "  [ \"$n\" -gt 0 ] && head -c \"$n\" /dev/zero > \"$4\"\nfi\nexit 0\n");
  }
  QFile::setPermissions(gbak, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // Room for the empty database the backup's check of rights creates and
  // drops; the first backup then leaves a page for its list and no more.
  filefailure::TSmallDisk disk(8 * 1024 * 1024);
  if (disk.Path().isEmpty()) GTEST_SKIP() << "no disk of its own can be mounted here";
  AdmVars().FirebirdDir = fb.path();
  AdmVars().DBArchCopyDir = disk.Path();
  AdmVars().DBArchCopyCnt = 0;  // every backup kept: nothing makes room
  MsgRecorder boxes;
  TDtMdAdm adm;
  TDBManager mgr(&adm);
  mgr.SetConnection(QString(), QString(), DbPath(), QStringLiteral("SYSDBA"), QStringLiteral("x"));
  QString error;
  ASSERT_TRUE(mgr.BackupDB(error)) << error.toStdString();
  const QDir arch(disk.Path());
  const QStringList before = arch.entryList(QDir::Files | QDir::Hidden, QDir::Name);
  ASSERT_EQ(before.size(), 2) << before.join(' ').toStdString();
  std::map<QString, QByteArray> older;
  for (const QString& f : before) older[f] = filefailure::FileBytes(arch.filePath(f));
  const QString now = QDateTime::currentDateTime().toString("yyMMdd_hhmmss");
  while (QDateTime::currentDateTime().toString("yyMMdd_hhmmss") == now) QThread::msleep(20);
  EXPECT_FALSE(mgr.BackupDB(error));
  mgr.EndOperation();
  EXPECT_EQ(error, FileWriteFailMsg(arch.filePath(mgr.BackupListName()), QStringLiteral("недостаточно места на диске")));
  EXPECT_EQ(arch.entryList(QDir::Files | QDir::Hidden, QDir::Name), before);
  for (const auto& [f, bytes] : older) EXPECT_EQ(filefailure::FileBytes(arch.filePath(f)), bytes) << f.toStdString();
}

// gbak gets the user and password in its environment only, and an
// administrator other than SYSDBA his role RDB$ADMIN as its argument.
TEST_F(WolkanArch, PasswordNeverInTheArguments) {
  ExecCommitted({"GRANT RDB$ADMIN TO USER \"ADMIN\""});
  QTemporaryDir fb, arch;
  const QString gbak = QDir(fb.path()).filePath(QStringLiteral("gbak"));
  {
    QFile s(gbak);
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    s.write("#!/bin/sh\nd=$(dirname \"$0\")\necho \"$@\" >> \"$d/args.txt\"\necho \"$ISC_USER:$ISC_PASSWORD\" >> \"$d/env.txt\"\n"
            "exit 0\n");
  }
  QFile::setPermissions(gbak, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  AdmVars().FirebirdDir = fb.path();
  AdmVars().DBArchCopyDir = arch.path();
  TDtMdAdm adm;
  TDBManager mgr(&adm);
  mgr.SetConnection(QString(), QString(), DbPath(), QStringLiteral("ADMIN"), QStringLiteral("secret-pw"));
  QString error;
  EXPECT_TRUE(mgr.BackupDB(error)) << error.toStdString();
  QFile args(QDir(fb.path()).filePath(QStringLiteral("args.txt"))), env(QDir(fb.path()).filePath(QStringLiteral("env.txt")));
  ASSERT_TRUE(args.open(QIODevice::ReadOnly) && env.open(QIODevice::ReadOnly));
  const QByteArray a = args.readAll();
  EXPECT_TRUE(a.startsWith("-b ")) << a.constData();
  EXPECT_TRUE(a.contains("\n-c ")) << a.constData();  // the check's restore
  EXPECT_EQ(a.count("-role RDB$ADMIN\n"), 2) << a.constData();
  EXPECT_FALSE(a.contains("secret-pw"));
  EXPECT_EQ(env.readAll(), QByteArray("ADMIN:secret-pw\nADMIN:secret-pw\n"));
  mgr.EndOperation();
}

// A stand-in gbak that writes a line and part of the backup, then works on.
QString slowGbak(const QString& dir) {
  const QString gbak = QDir(dir).filePath(QStringLiteral("gbak"));
  QFile s(gbak);
  if (!s.open(QIODevice::WriteOnly)) return QString();
  s.write("#!/bin/sh\necho 'gbak: writing data for table METHDGNSTD'\nprintf partial > \"$4\"\nexec sleep 30\n");
  s.close();
  QFile::setPermissions(gbak, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return gbak;
}

// "Отмена" of the progress form while gbak works: the run ends at once, its
// partial backup removed; the form showed gbak's line first.
TEST_F(WolkanArch, CancelStopsABackupAndACopy) {
  QTemporaryDir fb, arch;
  ASSERT_FALSE(slowGbak(fb.path()).isEmpty());
  AdmVars().FirebirdDir = fb.path();
  AdmVars().DBArchCopyDir = arch.path();
  TDtMdAdm adm;
  TDBManager mgr(&adm);
  mgr.SetConnection(QString(), QString(), DbPath(), QStringLiteral("SYSDBA"), QStringLiteral("x"));
  QString seen;
  std::function<void(TfrmAdmProgress*)> cancelOnLine = [&](TfrmAdmProgress* p) {
    if (!p->memLines->toPlainText().contains(QStringLiteral("writing data"))) return OnModal<TfrmAdmProgress>(cancelOnLine);
    seen = p->memLines->toPlainText();
    p->btnCancel->click();
  };
  OnModal<TfrmAdmProgress>(cancelOnLine);
  QElapsedTimer took;
  took.start();
  QString error;
  const TCancelRow backupRow("tools/admin/wolkan/DBUpdateRun.cpp", "BackupDB", TCancelAt::ByTheTest);
  EXPECT_FALSE(mgr.BackupDB(error));
  EXPECT_LT(took.elapsed(), 5000);
  EXPECT_EQ(seen, QStringLiteral("gbak: writing data for table METHDGNSTD"));
  EXPECT_EQ(error, QStringLiteral("Операция прервана пользователем"));
  EXPECT_TRUE(QDir(arch.path()).entryList(QDir::Files).isEmpty()) << QDir(arch.path()).entryList(QDir::Files).join(' ').toStdString();

  // A file copy stopped at its first block leaves no copy; a rollback whose
  // copy is stopped keeps the database file and its copy as they were.
  MsgRecorder boxes;
  TfrmAdmProgress::OnShown = [](TfrmAdmProgress& p) { p.btnCancel->click(); };
  const TCancelRow copyRow("tools/admin/wolkan/DBUpdateRun.cpp", "dbUpdCopy", TCancelAt::ByTheTest);
  EXPECT_FALSE(mgr.CopyDBFile(QStringLiteral("_240101_120000")));
  EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("Операция прервана пользователем")));
  EXPECT_TRUE(QDir(arch.path()).entryList(QDir::Files).isEmpty()) << QDir(arch.path()).entryList(QDir::Files).join(' ').toStdString();
  TfrmAdmProgress::OnShown = nullptr;
  ASSERT_TRUE(mgr.CopyDBFile(QStringLiteral("_240101_120000")));
  const QString copy = mgr.ArchiveCopyPath(QStringLiteral("_240101_120000"));
  EXPECT_EQ(QFileInfo(copy).size(), QFileInfo(DbPath()).size());
  Db()->Close();
  boxes.Clear();
  TfrmAdmProgress::OnShown = [](TfrmAdmProgress& p) { p.btnCancel->click(); };
  EXPECT_FALSE(mgr.Rollback(QStringLiteral("_240101_120000")));
  TfrmAdmProgress::OnShown = nullptr;
  EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("Операция прервана пользователем")));
  const QDir dbDir(QFileInfo(DbPath()).path());
  EXPECT_TRUE(QFile::exists(DbPath()));
  EXPECT_TRUE(QFile::exists(copy));
  EXPECT_FALSE(dbDir.exists(QFileInfo(copy).fileName()));
  EXPECT_TRUE(dbDir.entryList({QStringLiteral("*_ERR*")}).isEmpty());
  mgr.EndOperation();
  Db()->Open();
}

// The system's request to end while gbak writes a backup: the tool is
// stopped at once and its partial file removed. Run in a child process of
// the test's own (the request is the process's, and stays), with no
// database attachment in it (a stand-in gbak writes the file).
TEST(WolkanSystemEnd, TheRequestStopsARunningBackupAndRemovesItsFile) {
  if (!qEnvironmentVariableIsSet("CORVINA_WOLKAN_TERM_CHILD")) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORVINA_WOLKAN_TERM_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=WolkanSystemEnd.TheRequestStopsARunningBackupAndRemovesItsFile")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString out = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << out.toStdString();
    return;
  }
  QTemporaryDir fb, arch, data;
  const QString gbak = QDir(fb.path()).filePath(QStringLiteral("gbak"));
  {
    QFile s(gbak);
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    s.write("#!/bin/sh\nprintf partial > \"$4\"\nexec sleep 60\n");  // -b -v <database> <backup>
  }
  QFile::setPermissions(gbak, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  AdmVars().FirebirdDir = fb.path();
  AdmVars().DBArchCopyDir = arch.path();
  QObject context;
  InstallTermSignalHandler(&context, [] {});
  TDtMdAdm adm;
  TDBManager mgr(&adm);
  // A real database: the backup connects first (only an administrator backs up).
  const QString base = QDir(data.path()).filePath(QStringLiteral("BASE.FDB"));
  ASSERT_TRUE(QFile::copy(DbTest::TemplatePath(), base));
  QFile::setPermissions(base, QFile::ReadOwner | QFile::WriteOwner);
  mgr.SetConnection(QString(), QString(), base, QStringLiteral("SYSDBA"), QStringLiteral("x"));
  std::thread term([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ::kill(::getpid(), SIGTERM);
  });
  QElapsedTimer took;
  took.start();
  QString error;
  EXPECT_FALSE(mgr.BackupDB(error));
  term.join();
  EXPECT_LT(took.elapsed(), 10000);
  EXPECT_EQ(error, QStringLiteral("Операция прервана: система завершает программу"));
  EXPECT_TRUE(QDir(arch.path()).entryList(QDir::Files).isEmpty()) << QDir(arch.path()).entryList(QDir::Files).join(' ').toStdString();
  mgr.EndOperation();
  AdmVars() = TAdmVars();
}
}  // namespace
