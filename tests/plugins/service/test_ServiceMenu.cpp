// A service row of the main menu reaches the real service library: the
// disease-character substitution opens its parameter dialog, and Cancel
// there runs nothing.
#include "AppDef.h"
#include "AppType.h"
#include "DM.h"
#include "DllProc.h"
#include "MenuCmd.h"
#include "MnCorvina.h"
#include "MsgRecorder.h"
#include "RepPrm.h"
#include "Screenshot.h"
#include "ServiceTest.h"
#include "UnGlbVar.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

class ServiceMenu : public ServiceTest {
protected:
  void SetUp() override {
    ServiceTest::SetUp();
    ASSERT_TRUE(Tmp.isValid());
    gIsAppClosing = gIsProcRunning = false;
    *gPrivVar = TPrivVar();
    gPrivVar->LPUId = 5;
    gPrivVar->UserName = QStringLiteral("SYSDBA");
    gPrivDir = Tmp.path();
    gReportPrm = TReportPrm();
    GlbVarGet(DtMdObj())->SetLpu(5);
    gDtMd = new TDtMd(nullptr);
    gDtMd->IBDatabase->SetHandle(Db()->Handle());
    SetPlugInDir(QStringLiteral(CORVINA_BIN_DIR));
    W = std::make_unique<TfrmMnCorvina>();
    W->DtMdObj = DtMdObj();
  }
  void TearDown() override {
    W.reset();
    for (void*& h : gPlugInHandles) DllFree(h);
    delete gDtMd;
    gDtMd = nullptr;
    GlbVarFree();
    gPrivDir.clear();
    ServiceTest::TearDown();
  }
  static const TMenuCmd& Cmd(const char* path) {
    for (const TMenuCmd& cmd : MenuCmdTable())
      if (qstrcmp(cmd.Path, path) == 0) return cmd;
    throw std::runtime_error(std::string("no command ") + path);
  }

  // Runs a menu command and cancels the first modal dialog it shows; gives
  // the dialog's class and title. `look` sees the dialog before it is cancelled.
  QStringList RunAndCancel(const char* path, const std::function<void(QDialog*)>& look = {}) {
    QStringList shown;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!d || !d->isVisible() || !shown.isEmpty()) return;
      shown << QString::fromLatin1(d->metaObject()->className()) << d->windowTitle();
      if (look) look(d);
      QMetaObject::invokeMethod(d, [d] { d->reject(); }, Qt::QueuedConnection);
    });
    poll.start();
    W->RunCommand(Cmd(path));
    poll.stop();
    return shown;
  }

  QTemporaryDir Tmp;
  std::unique_ptr<TfrmMnCorvina> W;
};

TEST_F(ServiceMenu, DiseaseCharacterRowOpensItsDialog) {
  MsgRecorder boxes;
  bool unchecked = false;
  const QStringList shown = RunAndCancel("Сервис|Подстановка|Характер заболевания", [&](QDialog* d) {
    // The library's class, known here by its name only.
    auto* box = d->findChild<QCheckBox*>(QStringLiteral("chBxUpdExecute"));
    unchecked = box && !box->isChecked();
  });
  EXPECT_EQ(shown, QStringList({QStringLiteral("TfrmPrmUpdDSChar"), QStringLiteral("Параметры")}));
  EXPECT_TRUE(unchecked);
  EXPECT_NE(gPlugInHandles[plPellora], nullptr);
  EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Texts().join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
}

// "Проверка данных" opens the data-check dialog of the real library once the
// payment kind of compulsory insurance is set; Cancel there runs nothing.
TEST_F(ServiceMenu, DataCheckRowOpensTheSelectionDialog) {
  MsgRecorder boxes;
  gGlbVar->TppCdOms = -1;
  W->RunCommand(Cmd("Сервис|Проверка данных"));
  EXPECT_EQ(boxes.Texts(), QStringList({QStringLiteral("Глобальной константе 'Вид оплаты ОМС' не присвоено значение "
                                                      "(см. Главное меню -> Сервис -> Константы)")}));
  boxes.Clear();
  gGlbVar->TppCdOms = 1;
  const QStringList shown = RunAndCancel("Сервис|Проверка данных");
  EXPECT_EQ(shown, QStringList({QStringLiteral("TfrmPrmDataCheck"), QStringLiteral("Проверка данных")}));
  EXPECT_EQ(QString(gReportPrm.DataCheckIniSection.Get()), QStringLiteral("DataCheck"));
  EXPECT_FALSE(QFile::exists(QString(gReportPrm.DataCheckIniFileName.Get())));
  EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Texts().join(QLatin1Char('\n')).toStdString();
}

// The two export rows of "Дополнительные возможности" open their parameter
// dialogs (operation codes 1 and 2); Cancel there runs nothing.
TEST_F(ServiceMenu, ExportRowsOpenTheirDialogs) {
  struct Case {
    const char* Path;
    const char* Class;
    const char* Title;
  } const cases[] = {
      {"Сервис|Дополнительные возможности|Выгрузка списка пациентов по участкам в файл DBF", "TfrmPrmPersLstExportDBF",
       "Параметры выгрузки"},
      {"Сервис|Дополнительные возможности|Выгрузка списка прикрепленного населения", "TfrmPrmExportPrsLstLink",
       "Параметры экспорта"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Path);
    MsgRecorder boxes;
    const QStringList shown = RunAndCancel(c.Path, [](QDialog* d) {
      SaveScreenshot(*d, QString::fromLatin1(d->metaObject()->className()).mid(1));
    });
    EXPECT_EQ(shown, QStringList({QLatin1String(c.Class), QString::fromUtf8(c.Title)}));
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
  }
}
