// The administration program's window offscreen: each command brings its
// page with its caption, the settings page's leave check keeps the page or
// the window open on No, the settings are saved in the private folder at
// closing, a count that is no number saves nothing; screenshots of the
// window with the settings page and with the monitor.
#include "AdmVars.h"
#include "CorvinaVersion.h"
#include "ErrorCatcher.h"
#include "FrameConnectionLst.h"
#include "FrameDBArchCopy.h"
#include "FrameDBInit.h"
#include "FrameDBUpdate.h"
#include "FrameParams.h"
#include "IniFile.h"
#include "MnWolkan.h"
#include "MsgRecorder.h"
#include "Screenshot.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QAction* wolkanAct(TfrmMnWolkan& w, const char* name) { return w.findChild<QAction*>(QLatin1String(name)); }

TEST(MnWolkan, CommandsBringTheirPages) {
  QTemporaryDir dir;
  const QString priv = QDir(dir.path()).filePath(QStringLiteral("Priv/Adm"));
  MsgRecorder boxes;
  TfrmMnWolkan w(priv);
  w.show();
  EXPECT_TRUE(QDir(priv).exists());
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Администратор БД (сборка %1)").arg(QStringLiteral(CORVINA_VERSION)));
  EXPECT_EQ(w.Pages->currentWidget(), static_cast<QWidget*>(w.frameEmpty));
  // Settings that pass the leave check.
  wolkanAct(w, "actParams")->trigger();
  w.frameParams->edDatabaseFileName->setText(QStringLiteral("/srv/db/CORVINA.FDB"));
  w.frameParams->edDBArchCopyDir->setText(dir.path());
  const struct {
    const char* Action;
    QWidget* Page;
    const char* Caption;
  } cases[] = {{"actParams", w.frameParams, "Параметры"},
               {"actConnectionLst", w.frameConnectionLst, "Список соединений"},
               {"actArchCopy", w.frameDBArchCopy, "Архивация БД"},
               {"actDBUpdate", w.frameDBUpdate, "Модификация базы данных"},
               {"actMetaData", w.frameMetaData, "Метаданные"},
               {"actDBInit", w.frameDBInit, "Инициализация БД"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Action);
    QAction* a = wolkanAct(w, c.Action);
    ASSERT_TRUE(a);
    a->trigger();
    EXPECT_EQ(w.Pages->currentWidget(), c.Page);
    EXPECT_EQ(w.grpBxData->title(), QString::fromUtf8(c.Caption));
  }
  // The button of a command runs it too.
  w.findChild<QPushButton*>(QStringLiteral("btnParams"))->click();
  EXPECT_EQ(w.Pages->currentWidget(), static_cast<QWidget*>(w.frameParams));
  EXPECT_EQ(w.frameParams->edUserName->text(), QStringLiteral("SYSDBA"));
  w.frameParams->edDatabaseFileName->setText(QStringLiteral("/srv/db/CORVINA.FDB"));
  w.frameParams->edDBArchCopyDir->setText(dir.path());
  SaveScreenshot(w, QStringLiteral("wolkan-params"));
  wolkanAct(w, "actConnectionLst")->trigger();
  SaveScreenshot(w, QStringLiteral("wolkan-connections"));
  EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Texts().join('\n').toStdString();
  EXPECT_TRUE(w.close());
  const TIniFile ini(QDir(priv).filePath(QStringLiteral("AdmVars.ini")));
  EXPECT_EQ(ini.ReadString(QStringLiteral("Connection"), QStringLiteral("DatabaseFileName"), QString()),
            QStringLiteral("/srv/db/CORVINA.FDB"));
  AdmVars() = TAdmVars();
}

// A running countdown of the close request ends with the wizard when another
// command is chosen: no box of it over the next page.
TEST(MnWolkan, AnotherCommandEndsTheWizardsCountdown) {
  QTemporaryDir dir;
  MsgRecorder boxes;
  TfrmMnWolkan w(dir.path());
  w.show();
  wolkanAct(w, "actParams")->trigger();
  w.frameParams->edDatabaseFileName->setText(QStringLiteral("/srv/db/CORVINA.FDB"));
  w.frameParams->edDBArchCopyDir->setText(dir.path());
  wolkanAct(w, "actDBUpdate")->trigger();
  ASSERT_EQ(w.Pages->currentWidget(), static_cast<QWidget*>(w.frameDBUpdate));
  w.frameDBUpdate->Remaining = 1;
  w.frameDBUpdate->Countdown->start();
  wolkanAct(w, "actParams")->trigger();
  EXPECT_EQ(w.Pages->currentWidget(), static_cast<QWidget*>(w.frameParams));
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_FALSE(w.frameDBUpdate->Countdown->isActive());
  EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Texts().join('\n').toStdString();
  EXPECT_TRUE(w.close());
  AdmVars() = TAdmVars();
}

// An empty port: leaving the page and closing the window ask; No keeps the
// page and the window, Yes lets them go.
TEST(MnWolkan, SettingsLeaveCheck) {
  QTemporaryDir dir;
  MsgRecorder boxes(false);
  TfrmMnWolkan w(dir.path());
  w.show();
  wolkanAct(w, "actParams")->trigger();
  w.frameParams->edDatabaseFileName->setText(QStringLiteral("/srv/a.fdb"));
  w.frameParams->edDBArchCopyDir->setText(dir.path());
  w.frameParams->edPort->clear();
  wolkanAct(w, "actConnectionLst")->trigger();
  EXPECT_EQ(w.Pages->currentWidget(), static_cast<QWidget*>(w.frameParams));
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_TRUE(boxes.Last().startsWith(QStringLiteral("Значение 'Порт' не задано!"))) << boxes.Last().toStdString();
  EXPECT_TRUE(boxes.Last().endsWith(QStringLiteral("Выйти все равно?"))) << boxes.Last().toStdString();
  EXPECT_FALSE(w.close());
  EXPECT_TRUE(w.isVisible());
  boxes.SetAnswer(true);
  EXPECT_TRUE(w.close());
  AdmVars() = TAdmVars();
}

// "Сохранить" with a count that is no number: the conversion message,
// nothing applied; with a number every value applied.
TEST(MnWolkan, CountThatIsNoNumberSavesNothing) {
  ErrorCatcher errors;
  TframeParams page;
  page.FillFromVars();
  page.edServer->setText(QStringLiteral("db9"));
  page.edDBArchCopyCnt->setText(QStringLiteral("x"));
  page.btnSave->click();
  EXPECT_EQ(errors.Messages, QStringList(QStringLiteral("'x' не является целым числом")));
  EXPECT_NE(AdmVars().Server, QStringLiteral("db9"));
  page.edDBArchCopyCnt->setText(QStringLiteral("7"));
  page.btnSave->click();
  EXPECT_EQ(AdmVars().Server, QStringLiteral("db9"));
  EXPECT_EQ(AdmVars().DBArchCopyCnt, 7);
  AdmVars() = TAdmVars();
}
}  // namespace
