// The update wizard through the test server on a database from the
// reference script: the log-on, the close request reaching another
// program's event listener, the countdown, hung connections removed, the
// marker, exclusive access, the scripts loaded, checked and run, the
// comparison, normal access again and the outcome; screenshot of page 2.
#include "AdmVars.h"
#include "AppHandlers.h"
#include "DMAdm.h"
#include "DbFixture.h"
#include "ErrorCatcher.h"
#include "FbRoot.h"
#include "FbTestServer.h"
#include "CorvinaVersion.h"
#include "FrameDBUpdate.h"
#include "IBEvents.h"
#include "MsgRecorder.h"
#include "ProgramStart.h"
#include "Screenshot.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
TEST(WolkanWizard, WholeUpdateThroughTheServer) {
  QTemporaryDir dir, scripts, arch, common;
  TFbTestServer server;
  QString error;
  if (!server.Start(dir.path(), error)) GTEST_SKIP() << "No Firebird server could be started on 127.0.0.1: " << error.toStdString();
  const QString entry = server.ServeCopy(DbTest::TemplatePath());
  ASSERT_FALSE(entry.isEmpty());
  const auto open = [&] {
    auto db = std::make_unique<TIBDatabase>();
    db->SetDatabaseName(entry);
    db->Params() = ConnectParams(QStringLiteral("SYSDBA"), server.Password);
    db->Open();
    return db;
  };
  ExecCommittedOn(open().get(), {"INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'GLBV_DB_VERSION', '1.0.0')"});
  {
    QFile f(QDir(scripts.path()).filePath(QStringLiteral("Result_1_0_1.sql")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("UPDATE GLBVAR SET GLBV_VALUE = '1.0.1' WHERE LPU_ID = -1 AND GLBV_CD = 'GLBV_DB_VERSION';\n");
  }
  const QString api = QStringLiteral("CreateMetaDataAPI_%1.sql").arg(QStringLiteral(CORVINA_VERSION));
  ASSERT_TRUE(QFile::copy(DistDir() + "/DBUpdate/" + api, QDir(scripts.path()).filePath(api)));
  AdmVars() = TAdmVars();
  AdmVars().Port = QString::number(server.Port);
  AdmVars().DatabaseFileName = entry.mid(entry.indexOf(QLatin1Char(':')) + 1);
  AdmVars().DBArchCopyDir = arch.path();
  MsgRecorder boxes;
  ErrorCatcher errors;
  TDtMdAdm adm;
  TDBManager mgr(&adm);
  mgr.UpdateScriptDir = scripts.path();
  const QString marker = QDir(common.path()).filePath(QStringLiteral("AppStartDisabled.txt"));
  TframeDBUpdate w(&mgr, marker, dir.path());
  w.resize(900, 520);
  w.show();
  EXPECT_EQ(w.Page(), 1);
  EXPECT_FALSE(w.pnlDescription->isVisible());

  // Page 1: a wrong password gives the server's message and the page stays.
  w.edPassword->setText(QStringLiteral("wrong"));
  w.btnNext->click();
  EXPECT_EQ(w.Page(), 1);
  ASSERT_EQ(errors.Messages.size(), 1);
  errors.Messages.clear();
  w.edPassword->setText(server.Password);
  w.btnNext->click();
  ASSERT_EQ(w.Page(), 2);
  EXPECT_EQ(w.lblVersion->text(), QStringLiteral("1.0.0"));
  EXPECT_EQ(w.lblState->text(), QStringLiteral("Многопользовательский доступ"));
  EXPECT_EQ(w.lblCaption->text(), QStringLiteral("Активные соединения"));

  // Page 2: another program listening for the close request, and a hung one.
  auto program = open();
  TIBEvents events;
  events.SetDatabase(program.get());
  events.Events() << QStringLiteral("CLOSE_APPLICATION");
  events.RegisterEvents();
  int alerts = 0;
  QObject::connect(&events, &TIBEvents::EventAlert, [&](const QString& name, int) { alerts += name == "CLOSE_APPLICATION"; });
  auto hung = open();
  w.btnRefresh->click();
  EXPECT_EQ(w.lstUsers->count(), 3);
  SaveScreenshot(w, QStringLiteral("wolkan-dbupdate-page2"));
  w.btnNext->click();
  EXPECT_EQ(boxes.Last(), QStringLiteral("Не все активные пользователи отключились!"));
  w.btnPostClose->click();
  for (QElapsedTimer t; t.isValid() ? t.elapsed() < 5000 && alerts == 0 : (t.start(), true);)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_EQ(alerts, 1);
  EXPECT_TRUE(w.Countdown->isActive());
  events.UnRegisterEvents();
  program->Close();  // the program closes on the request
  w.Remaining = 2;
  w.CountdownTick();
  EXPECT_EQ(w.lblCountdown->text(), QStringLiteral("Осталось: 1 сек."));
  boxes.Clear();
  w.CountdownTick();
  EXPECT_FALSE(w.Countdown->isActive());
  EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("Время ожидания для закрытия задачи закончилось.")));
  EXPECT_EQ(w.lstUsers->count(), 2);  // the hung one and the wizard's own while it lists
  w.btnKill->click();
  EXPECT_THROW(ValueCommittedOn(hung.get(), "SELECT 1 FROM RDB$DATABASE"), std::exception);
  hung.reset();
  w.btnRefresh->click();
  EXPECT_EQ(w.lstUsers->count(), 1);  // the wizard's own while it lists
  boxes.Clear();
  w.btnNext->click();
  EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("Вы не запретили запуск основного приложения!")));
  w.chkBlockStart->click();
  EXPECT_TRUE(QFile::exists(marker));
  w.chkBlockStart->click();  // unticked: the marker goes
  EXPECT_FALSE(QFile::exists(marker));
  w.chkBlockStart->click();
  EXPECT_TRUE(QFile::exists(marker));
  w.btnNext->click();
  ASSERT_EQ(w.Page(), 3);

  // Page 3: exclusive access.
  boxes.Clear();
  w.btnNext->click();
  EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("БД не переведена в режим монопольного доступа!")));
  w.btnShutdown->click();
  EXPECT_EQ(w.lblState->text(), QStringLiteral("Монопольный доступ"));
  EXPECT_FALSE(w.btnShutdown->isEnabled());
  w.btnNext->click();
  ASSERT_EQ(w.Page(), 4);

  // Page 4: nothing loaded, Yes: on to 5; loaded, none ticked, Yes: stays.
  boxes.Clear();
  boxes.QueueAnswer(true);
  w.btnNext->click();
  EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("Не загружены скрипты для обработки! Желаете продолжить?")));
  EXPECT_EQ(w.Page(), 5);
  w.btnBack->click();
  w.btnLoad->click();
  ASSERT_EQ(w.lstScripts->count(), 1);
  boxes.QueueAnswer(true);
  w.btnNext->click();
  EXPECT_EQ(w.Page(), 4);
  w.btnSelectAll->click();
  EXPECT_TRUE(mgr.Scripts.front()->Selected);
  w.btnNext->click();
  ASSERT_EQ(w.Page(), 5);
  w.btnValidate->click();
  EXPECT_TRUE(w.memValidate->toPlainText().contains(QStringLiteral("Успешно")));
  w.btnNext->click();

  // Page 6: the run; the list reloaded without the script just applied.
  boxes.Clear();
  boxes.QueueAnswer(true);
  w.btnRun->click();
  EXPECT_EQ(boxes.Texts(), (QStringList{"Выполнить обновление?", "Обновление установлено успешно!"}))
      << w.memUpdate->toPlainText().toStdString();
  EXPECT_EQ(w.lstScripts->count(), 0);
  EXPECT_EQ(w.lblVersion->text(), QStringLiteral("1.0.1"));
  EXPECT_TRUE(w.memUpdate->toPlainText().contains(QStringLiteral("Проверка базы  -  выполнено")));
  EXPECT_TRUE(QFile::exists(QDir(arch.path()).filePath(QStringLiteral("DBUpdate.log"))));
  w.btnNext->click();

  // Page 7: the comparison; 8: normal access; 9: the outcome.
  boxes.Clear();
  w.btnCompare->click();
  EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("Сравнение прошло успешно!")))
      << boxes.Texts().join(QLatin1Char('\n')).toStdString() << w.memCompare->toPlainText().left(3000).toStdString();
  w.btnNext->click();
  ASSERT_EQ(w.Page(), 8);
  boxes.Clear();
  w.btnNext->click();
  EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("БД находится в режиме монопольного доступа!")));
  w.btnOnline->click();
  EXPECT_EQ(w.lblState->text(), QStringLiteral("Многопользовательский доступ"));
  EXPECT_FALSE(QFile::exists(marker));
  EXPECT_FALSE(w.chkBlockStart->isChecked());
  w.btnNext->click();
  ASSERT_EQ(w.Page(), 9);
  EXPECT_EQ(w.lblOutcome->text(), QStringLiteral("Обновление установлено успешно!"));
  EXPECT_EQ(w.btnCancel->text(), QStringLiteral("Готово"));
  EXPECT_FALSE(w.btnNext->isEnabled());
  EXPECT_EQ(ValueCommittedOn(open().get(), "SELECT GLBV_VALUE FROM GLBVAR WHERE GLBV_CD = 'GLBV_DB_VERSION'").toString(),
            QStringLiteral("1.0.1"));
  // Reopening deletes a marker left by a cancelled wizard.
  QFile(marker).open(QIODevice::WriteOnly);
  w.Reset();
  EXPECT_FALSE(QFile::exists(marker));
  EXPECT_EQ(w.Page(), 1);
  EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join('\n').toStdString();
  mgr.EndOperation();
  AdmVars() = TAdmVars();
}

// Page 1 in the program's own box (the handler every program installs at
// its start): a wrong password and a missing file are named in Russian on
// the first line, the server's text below.
TEST(WolkanWizard, PageOneTellsAWrongPasswordAndAMissingFileInRussianFirst) {
  QTemporaryDir dir;
  TFbTestServer server;
  QString error;
  if (!server.Start(dir.path(), error)) GTEST_SKIP() << "No Firebird server could be started on 127.0.0.1: " << error.toStdString();
  const QString entry = server.ServeCopy(DbTest::TemplatePath());
  ASSERT_FALSE(entry.isEmpty());
  const TAppExceptionHandler tests = SetAppExceptionHandler({});
  StartProgram(QStringLiteral("Администратор БД"));
  AdmVars() = TAdmVars();
  AdmVars().Port = QString::number(server.Port);
  AdmVars().DatabaseFileName = entry.mid(entry.indexOf(QLatin1Char(':')) + 1);
  MsgRecorder boxes;
  TDtMdAdm adm;
  TDBManager mgr(&adm);
  TframeDBUpdate w(&mgr, QDir(dir.path()).filePath(QStringLiteral("m.txt")), dir.path());
  w.show();
  const auto firstLine = [&boxes] { return boxes.Last().section(QLatin1Char('\n'), 0, 0); };
  w.edPassword->setText(QStringLiteral("wrong"));
  w.btnNext->click();
  EXPECT_EQ(w.Page(), 1);
  EXPECT_EQ(firstLine(), QStringLiteral("Ошибка:  Ваше имя и пароль не определены")) << boxes.Last().toStdString();
  EXPECT_TRUE(boxes.Last().contains(QStringLiteral("Your user name and password are not defined")));
  EXPECT_FALSE(boxes.Last().contains(QStringLiteral("wrong")));
  AdmVars().DatabaseFileName = QDir(dir.path()).filePath(QStringLiteral("none/missing.fdb"));
  w.edPassword->setText(server.Password);
  w.btnNext->click();
  EXPECT_EQ(w.Page(), 1);
  EXPECT_EQ(firstLine(), QStringLiteral("Ошибка:  Не удалось открыть файл базы данных")) << boxes.Last().toStdString();
  EXPECT_TRUE(boxes.Last().contains(QStringLiteral("I/O error during")));
  SetAppExceptionHandler(tests);
  AdmVars() = TAdmVars();
  server.Stop();
}

// Page 4 with nothing loaded and No: on to page 8. A marker stays while the
// window is made and goes when the wizard is opened.
TEST(WolkanWizard, NothingLoadedAndNoGoesToPage8) {
  QTemporaryDir dir;
  MsgRecorder boxes(false);
  TDtMdAdm adm;
  TDBManager mgr(&adm);
  const QString marker = QDir(dir.path()).filePath(QStringLiteral("m.txt"));
  QFile(marker).open(QIODevice::WriteOnly);
  TframeDBUpdate w(&mgr, marker, dir.path());
  EXPECT_TRUE(QFile::exists(marker));
  w.Reset();
  EXPECT_FALSE(QFile::exists(marker));
  w.SetPage(4);
  w.btnNext->click();
  EXPECT_EQ(w.Page(), 8);
  EXPECT_EQ(w.lblCaption->text(), QStringLiteral("Общий доступ"));
}
}  // namespace
