// Creation from the highest reference script with its version row, the
// initialisation through its page (password first, the five scripts, never
// twice), a failing initialisation script, the metadata extract and its
// comparison with the build's reference, the outside comparison tool and its
// result script; screenshots of both pages.
#include "AdmVars.h"
#include "DMAdm.h"
#include "DbCreate.h"
#include "DbFixture.h"
#include "ErrorCatcher.h"
#include "FbRoot.h"
#include "FileFailure.h"
#include "../../app/refbooks/FileDialogDriver.h"
#include "FrameDBInit.h"
#include "MnWolkan.h"
#include "ModalDriver.h"
#include "MsgRecorder.h"
#include "OutFileSet.h"
#include "Screenshot.h"
#include "UserPassword.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {
QString dbInitDist(const char* sub) { return DistDir() + QLatin1Char('/') + QLatin1String(sub); }

void dbInitWrite(const QString& path, const QByteArray& text) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(text);
}

QByteArray dbInitRead(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Answers every password prompt with "x" (counting them) while it lives.
struct TDbInitPassword {
  TDbInitPassword() {
    Prev = SetUserPasswordHandler([this](const QString&, QString& p) {
      ++Asked;
      p = QStringLiteral("x");
      return true;
    });
  }
  ~TDbInitPassword() { SetUserPasswordHandler(Prev); }
  TUserPasswordHandler Prev;
  int Asked = 0;
};

// Picks the file in the next save dialog.
void dbInitPickFile(const QString& file) { ChooseFileInNextDialog(file); }

TEST(WolkanCreateInit, CreateFromTheHighestScriptThenInitialiseOnce) {
  QTemporaryDir dir;
  const QDir d(dir.path());
  d.mkpath(QStringLiteral("DBUpdate"));
  MsgRecorder boxes;
  ErrorCatcher errors;
  TDbInitPassword password;
  TfrmMnWolkan w(d.filePath(QStringLiteral("Priv")));
  w.show();
  TDBManager* mgr = w.DBManager();
  mgr->UpdateScriptDir = d.filePath(QStringLiteral("DBUpdate"));
  mgr->InitSqlDir = dbInitDist("Init/SQL");
  AdmVars().Server.clear();  // embedded: the file alone
  AdmVars().DatabaseFileName = d.filePath(QStringLiteral("NEW.FDB"));
  QAction* create = w.findChild<QAction*>(QStringLiteral("actCreateDB"));
  ASSERT_TRUE(create);
  create->trigger();
  EXPECT_EQ(boxes.Texts(), (QStringList{"Создать файл базы данных?", "Файл метаданных не найден!"}));
  // 1.10.0 is the higher version (its parts compare by number).
  dbInitWrite(d.filePath(QStringLiteral("DBUpdate/CreateMetaData_1.9.0.sql")), "CREATE TABLE MARK_LOW (X INTEGER);\n");
  dbInitWrite(d.filePath(QStringLiteral("DBUpdate/CreateMetaData_1.10.0.sql")),
              dbInitRead(ReferenceScriptPath()) + "\nCREATE TABLE MARK_HIGH (X INTEGER);\n");
  ASSERT_FALSE(dbInitRead(ReferenceScriptPath()).isEmpty());
  boxes.Clear();
  w.frameParams->setFocus();
  create->trigger();
  const QString high = d.filePath(QStringLiteral("DBUpdate/CreateMetaData_1.10.0.sql"));
  EXPECT_EQ(boxes.Texts(), (QStringList{"Создать файл базы данных?", "Файл метаданных: " + high,
                                        "Файл базы данных создан успешно!"}));
  EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join('\n').toStdString();
  {
    TIBDatabase db;
    db.SetDatabaseName(AdmVars().DatabaseFileName);
    db.Params() = ConnectParams(QStringLiteral("SYSDBA"));
    db.Open();
    EXPECT_EQ(ValueCommittedOn(&db, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME IN ('MARK_HIGH', 'MARK_LOW')")
                  .toInt(),
              1);
    EXPECT_EQ(ValueCommittedOn(&db, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'MARK_HIGH'").toInt(), 1);
    EXPECT_EQ(ValueCommittedOn(&db, "SELECT GLBV_VALUE FROM GLBVAR WHERE LPU_ID = -1 AND GLBV_CD = 'GLBV_DB_VERSION'")
                  .toString(),
              QStringLiteral("1.10"));
  }
  // An existing file is not created again: the server's error.
  boxes.Clear();
  create->trigger();
  ASSERT_EQ(boxes.Texts().size(), 3);
  EXPECT_EQ(boxes.Boxes().back().Kind, TMsgKind::Error);

  // Initialisation: the password first, the five scripts, then never again.
  w.findChild<QAction*>(QStringLiteral("actDBInit"))->trigger();
  EXPECT_EQ(w.Pages->currentWidget(), static_cast<QWidget*>(w.frameDBInit));
  boxes.Clear();
  password.Asked = 0;
  w.frameDBInit->btnInit->click();
  EXPECT_EQ(password.Asked, 1);
  EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("База данных инициализирована успешно!")));
  const QStringList log = w.frameDBInit->memLog->toPlainText().split('\n');
  QStringList expected;
  for (const char* name : {"UpdGenerator", "TypePay", "Region", "LPU", "UpdGenerator"})
    expected << QStringLiteral("%1/%2.sql - Ok!").arg(mgr->InitSqlDir, QLatin1String(name));
  EXPECT_EQ(log, expected);
  {
    TIBDatabase db;
    db.SetDatabaseName(AdmVars().DatabaseFileName);
    db.Params() = ConnectParams(QStringLiteral("SYSDBA"));
    db.Open();
    EXPECT_EQ(ValueCommittedOn(&db, "SELECT USER_DESCR FROM USGRANT WHERE USER_NAME = 'SYSDBA'").toString(),
              QStringLiteral("Администратор"));
    EXPECT_EQ(ValueCommittedOn(&db, "SELECT COUNT(*) FROM LPU").toInt(), 1);
    EXPECT_GE(ValueCommittedOn(&db, "SELECT COUNT(*) FROM TYPEPAY").toInt(), 1);
    EXPECT_GE(ValueCommittedOn(&db, "SELECT COUNT(*) FROM REGION").toInt(), 1);
    // The generators stand above the rows written with their keys.
    EXPECT_GE(ValueCommittedOn(&db, "SELECT GEN_ID(GEN_LPU_ID, 0) FROM RDB$DATABASE").toInt(), 1);
  }
  SaveScreenshot(w, QStringLiteral("wolkan-dbinit"));
  boxes.Clear();
  w.frameDBInit->btnInit->click();
  EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("База данных уже инициализирована!")));
  EXPECT_EQ(w.frameDBInit->memLog->toPlainText().split('\n'), expected);
  // "Сохранить": the log into a picked file; an existing one only on Yes.
  const QString saved = d.filePath(QStringLiteral("Priv/initlog.sql"));
  boxes.Clear();
  dbInitPickFile(saved);
  w.frameDBInit->btnSave->click();
  EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("Журнал изменений успешно записаны в файл %1!").arg(saved)));
  EXPECT_EQ(QString::fromUtf8(dbInitRead(saved)).trimmed(), expected.join('\n'));
  dbInitWrite(saved, "old");
  boxes.Clear();
  boxes.QueueAnswer(false);
  dbInitPickFile(saved);
  w.frameDBInit->btnSave->click();
  EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("Файл %1 уже существует. Заменить?").arg(saved)));
  EXPECT_EQ(dbInitRead(saved), QByteArray("old"));
  // The page comes back with an empty log.
  w.findChild<QAction*>(QStringLiteral("actDBInit"))->trigger();
  boxes.Clear();
  w.frameDBInit->btnSave->click();
  EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("Журнал изменений пуст!")));
  EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join('\n').toStdString();
  w.close();
  AdmVars() = TAdmVars();
}

class WolkanInitFail : public DbTest {};

// A failing script stops the run; the scripts before it stay applied and the
// log names the last successful one.
TEST_F(WolkanInitFail, StopsAtTheFailingScript) {
  QTemporaryDir init;
  for (const char* name : {"UpdGenerator.sql", "TypePay.sql", "LPU.sql"})
    ASSERT_TRUE(QFile::copy(dbInitDist("Init/SQL/") + QLatin1String(name), QDir(init.path()).filePath(QLatin1String(name))));
  dbInitWrite(QDir(init.path()).filePath(QStringLiteral("Region.sql")), "INSERT INTO REGION (RGN_CD) VALUES ('123');\n");
  TDtMdAdm adm;
  TDBManager mgr(&adm);
  mgr.InitSqlDir = init.path();
  mgr.SetConnection(QString(), QString(), DbPath(), QStringLiteral("SYSDBA"), QStringLiteral("x"));
  QString error;
  EXPECT_TRUE(mgr.IsInitNeeded(error)) << error.toStdString();
  QStringList lines;
  EXPECT_FALSE(mgr.InitDB(lines));
  ASSERT_EQ(lines.size(), 3) << lines.join('\n').toStdString();
  EXPECT_EQ(lines[1], QDir(init.path()).filePath(QStringLiteral("TypePay.sql")) + QStringLiteral(" - Ok!"));
  EXPECT_FALSE(lines[2].endsWith(QStringLiteral(" - Ok!")));
  EXPECT_FALSE(adm.IBDatabase.Connected());
  EXPECT_GE(ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM TYPEPAY")).toInt(), 1);
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM USGRANT")).toInt(), 0);
  EXPECT_TRUE(mgr.IsInitNeeded(error));
  mgr.EndOperation();
}

class WolkanMetaData : public DbTest {};

// A fresh database against the build's reference: no differences; a column
// added shows in the difference file; the page shows the extract.
TEST_F(WolkanMetaData, CompareWithTheReferenceAndThePage) {
  QTemporaryDir arch;
  MsgRecorder boxes;
  ErrorCatcher errors;
  TDbInitPassword password;
  TfrmMnWolkan w(QDir(arch.path()).filePath(QStringLiteral("Priv")));  // loads the settings of its folder
  w.show();
  AdmVars().DBArchCopyDir = arch.path();
  AdmVars().Server.clear();
  AdmVars().DatabaseFileName = DbPath();
  TDBManager* mgr = w.DBManager();
  mgr->UpdateScriptDir = dbInitDist("DBUpdate");
  mgr->SetConnection(QString(), QString(), DbPath(), QStringLiteral("SYSDBA"), QStringLiteral("x"));
  QStringList lines;
  QString error;
  ASSERT_TRUE(mgr->CompareMetadataFc(lines, error)) << error.toStdString();
  EXPECT_TRUE(lines.contains(QStringLiteral("FC: no differences encountered"))) << lines.join('\n').toStdString();
  EXPECT_TRUE(QFile::exists(QDir(arch.path()).filePath(QStringLiteral("MetaDataWork.sql"))));
  ExecCommitted({"ALTER TABLE PERSON ADD UPD_NEW_COL INTEGER"});
  ASSERT_TRUE(mgr->CompareMetadataFc(lines, error)) << error.toStdString();
  EXPECT_FALSE(lines.contains(QStringLiteral("FC: no differences encountered")));
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& l) { return l.contains("UPD_NEW_COL"); }))
      << lines.join('\n').toStdString();
  EXPECT_EQ(QString::fromUtf8(dbInitRead(QDir(arch.path()).filePath(QStringLiteral("MetaDataDiff.sql")))).trimmed(),
            lines.join('\n').trimmed());
  mgr->UpdateScriptDir = arch.path();
  EXPECT_FALSE(mgr->CompareMetadataFc(lines, error));
  EXPECT_EQ(error, QStringLiteral("Файл метаданных эталонной БД не найден!"));
  mgr->EndOperation();

  // The page: emptied when shown, the extract on "Получить метаданные".
  w.findChild<QAction*>(QStringLiteral("actMetaData"))->trigger();
  EXPECT_EQ(w.grpBxData->title(), QStringLiteral("Метаданные"));
  w.frameMetaData->btnSave->click();
  EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("Файл метаданных еще не подготовлен!")));
  w.frameMetaData->btnGet->click();
  EXPECT_EQ(password.Asked, 1);
  const QString text = w.frameMetaData->memMetaData->toPlainText();
  EXPECT_TRUE(text.contains(QStringLiteral("CREATE TABLE PERSON"))) << text.left(200).toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("UPD_NEW_COL")));
  EXPECT_FALSE(text.contains(DbPath()));
  SaveScreenshot(w, QStringLiteral("wolkan-metadata"));
  const QString saved = QDir(arch.path()).filePath(QStringLiteral("meta.sql"));
  boxes.Clear();
  dbInitPickFile(saved);
  w.frameMetaData->btnSave->click();
  EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("Метаданные успешно записаны в файл %1!").arg(saved)));
  EXPECT_TRUE(dbInitRead(saved).contains("UPD_NEW_COL"));
  w.findChild<QAction*>(QStringLiteral("actMetaData"))->trigger();
  EXPECT_TRUE(w.frameMetaData->memMetaData->toPlainText().isEmpty());
  EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join('\n').toStdString();
  w.close();
  AdmVars() = TAdmVars();
}

// A save that cannot be written whole (a file-size limit below its size):
// the page's two saves, the comparison's extract and the update run's log
// name their file with the reason, tell no success and keep the older file.
TEST_F(WolkanMetaData, AFailedSaveIsNotToldAsSaved) {
  using namespace filefailure;
  QTemporaryDir arch;
  TDbInitPassword password;
  TfrmMnWolkan w(QDir(arch.path()).filePath(QStringLiteral("Priv")));
  w.show();
  AdmVars().DBArchCopyDir = arch.path();
  AdmVars().Server.clear();
  AdmVars().DatabaseFileName = DbPath();
  TDBManager* mgr = w.DBManager();
  mgr->UpdateScriptDir = dbInitDist("DBUpdate");
  mgr->SetConnection(QString(), QString(), DbPath(), QStringLiteral("SYSDBA"), QStringLiteral("x"));
  // The comparison's extract on a full disk of its own (the extractor, a
  // child process on the database, is not to be limited): the extract is
  // named, the older one kept, no difference shown.
  TSmallDisk disk(64 * 1024);
  if (!disk.Path().isEmpty()) {
    AdmVars().DBArchCopyDir = disk.Path();
    const QString work = QDir(disk.Path()).filePath(QStringLiteral("MetaDataWork.sql"));
    const TOlder older = OlderFile(work, QByteArray(16 * 1024, '-'));
    QStringList lines;
    QString error;
    EXPECT_FALSE(mgr->CompareMetadataFc(lines, error));
    mgr->EndOperation();
    EXPECT_EQ(error, FileWriteFailMsg(work, QStringLiteral("недостаточно места на диске")));
    EXPECT_TRUE(lines.isEmpty());
    ExpectNothingWritten(work, older, error);
    AdmVars().DBArchCopyDir = arch.path();
  }
  const rlim_t cLimit = 64 * 1024;
  QString big;
  while (big.size() < int(cLimit) * 2) big += QStringLiteral("CREATE TABLE PERSON_%1 (ID INTEGER);\n").arg(big.size());
  struct TRow {
    const char* Name;
    QString File;
    std::function<QStringList()> Run;  // what the user was told
  };
  const std::vector<TRow> rows = {
      {"metadata", QDir(arch.path()).filePath(QStringLiteral("meta.sql")),
       [&] {
         MsgRecorder boxes;
         ErrorCatcher errors;
         w.findChild<QAction*>(QStringLiteral("actMetaData"))->trigger();
         w.frameMetaData->memMetaData->setPlainText(big);
         dbInitPickFile(QDir(arch.path()).filePath(QStringLiteral("meta.sql")));
         w.frameMetaData->btnSave->click();
         return boxes.Texts() + errors.Messages;
       }},
      {"log", QDir(arch.path()).filePath(QStringLiteral("initlog.sql")),
       [&] {
         MsgRecorder boxes;
         ErrorCatcher errors;
         w.findChild<QAction*>(QStringLiteral("actDBInit"))->trigger();
         w.frameDBInit->memLog->setPlainText(big);
         dbInitPickFile(QDir(arch.path()).filePath(QStringLiteral("initlog.sql")));
         w.frameDBInit->btnSave->click();
         return boxes.Texts() + errors.Messages;
       }},
      {"update log", QDir(arch.path()).filePath(QStringLiteral("DBUpdate.log")),
       [&] {
         mgr->Log.FileName = QDir(arch.path()).filePath(QStringLiteral("DBUpdate.log"));
         QString outcome;
         mgr->RunUpdate(outcome);
         mgr->Log.FileName.clear();
         return QStringList{mgr->LogWriteError};
       }},
  };
  MsgRecorder boxes;
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    // An older file past the limit: not one more byte fits.
    const TOlder older = OlderFile(row.File, big.toUtf8());
    QStringList told;
    {
      const TFileSizeLimit limit(cLimit);
      told = row.Run();
    }
    const QString failed = FileWriteFailMsg(row.File, QStringLiteral("превышен допустимый размер файла"));
    QStringList heads;
    for (const QString& t : told) heads << t.left(160);
    EXPECT_TRUE(told.contains(failed)) << heads.join(" | ").toStdString();
    for (const QString& t : told) EXPECT_FALSE(t.contains(QStringLiteral("успешно"))) << t.toStdString();
    EXPECT_EQ(FileBytes(row.File), older.Bytes);
    const QStringList temps = QDir(arch.path()).entryList({QFileInfo(row.File).fileName() + QStringLiteral(".*")},
                                                         QDir::Files | QDir::Hidden);
    EXPECT_TRUE(temps.isEmpty()) << temps.join(", ").toStdString();
  }
  for (const QString& t : boxes.Texts()) EXPECT_FALSE(t.contains(QStringLiteral("успешно"))) << t.toStdString();
  w.close();
  AdmVars() = TAdmVars();
}

// The outside tool runs only when present in Common; its script is the
// owner's only, names the configured user and is gone after the run; its
// result runs as one update script.
TEST_F(WolkanMetaData, OutsideToolAndItsResultScript) {
  QTemporaryDir common, local;
  MsgRecorder boxes;
  TDtMdAdm adm;
  TDBManager mgr(&adm);
  mgr.CommonDir = common.path();
  mgr.LocalDataDir = local.path();
  mgr.SetConnection(QString(), QString(), DbPath(), QStringLiteral("SYSDBA"), QStringLiteral("pw'1"));
  QStringList lines;
  QString error;
  EXPECT_FALSE(mgr.CompareMetadataIBE(lines, error));
  EXPECT_EQ(error, QStringLiteral("Невозможно создать процесс!"));
  EXPECT_EQ(boxes.Texts(), QStringList(error));
  // The tool records the mode and text of its script and writes a result.
  const QString tool = QDir(common.path()).filePath(QStringLiteral("IBEScript"));
  dbInitWrite(tool,
              "#!/bin/sh\n"
              "d=$(dirname \"$1\")\n"
              "stat -c %a \"$1\" > \"$d/mode.txt\"\n"
              "cp \"$1\" \"$d/seen.txt\"\n"
              "[ -f \"$d/fail\" ] && exit 3\n"
              "printf 'CREATE TABLE CMP_FIX (X INTEGER);\\n' > \"$d/CompareDBRslt.sql\"\n");
  QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  boxes.Clear();
  ASSERT_TRUE(mgr.CompareMetadataIBE(lines, error)) << error.toStdString();
  EXPECT_EQ(lines, QStringList(QStringLiteral("CREATE TABLE CMP_FIX (X INTEGER);")));
  const QDir l(local.path());
  EXPECT_FALSE(QFile::exists(l.filePath(QStringLiteral("IBEScript.sql"))));
  EXPECT_EQ(dbInitRead(l.filePath(QStringLiteral("mode.txt"))).trimmed(), QByteArray("600"));
  const QString seen = QString::fromUtf8(dbInitRead(l.filePath(QStringLiteral("seen.txt"))));
  EXPECT_TRUE(seen.contains(QStringLiteral("password 'pw''1' user 'SYSDBA'"))) << seen.toStdString();
  EXPECT_TRUE(seen.contains(QStringLiteral("ibec_CompareMetadata(")));
  EXPECT_TRUE(boxes.Boxes().empty());
  // The result script runs as one update script.
  EXPECT_EQ(mgr.RunCompareScript(), 1);
  EXPECT_TRUE(mgr.Log.Lines().contains(QStringLiteral("    ") + l.filePath(QStringLiteral("CompareDBRslt.sql")) +
                                        QStringLiteral("    выполнен")))
      << mgr.Log.Lines().join('\n').toStdString();
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'CMP_FIX'")).toInt(), 1);
  // A failing tool: its message, the old result never read.
  dbInitWrite(l.filePath(QStringLiteral("fail")), "");
  EXPECT_FALSE(mgr.CompareMetadataIBE(lines, error));
  EXPECT_EQ(error, QStringLiteral("Ошибка при выполнении IBEScript!"));
  EXPECT_FALSE(QFile::exists(l.filePath(QStringLiteral("IBEScript.sql"))));
  EXPECT_FALSE(QFile::exists(l.filePath(QStringLiteral("CompareDBRslt.sql"))));
  mgr.EndOperation();
}
}  // namespace
