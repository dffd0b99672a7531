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
#include "RegXmlPairText.h"
#include "RepPrm.h"
#include "LibraryMsgLog.h"
#include "Screenshot.h"
#include "ServiceRows.h"
#include "ServiceTest.h"
#include "SharedFolder.h"
#include "UnGlbVar.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// Drives service commands through the host's own command table and main window, with the library
// loaded from the build's plug-in folder. SetUp resets the process-wide host state and binds it to
// the test database. Each test finds a command by its menu path and runs it on W. A command blocks
// while a modal window is up, so timers that fire inside the nested event loop inspect, fill,
// answer or cancel the windows. The tests then compare what was shown with the texts, files and
// rows left behind. TearDown takes the window, the loaded libraries and the data module down
// before the base fixture.
class ServiceMenu : public ServiceTest {
protected:
  // The globals outlive a test, so the flags, user variables and report parameters are set afresh
  // here. Institution 5 goes both into gPrivVar and into the global settings, so that the two
  // agree. An invalid temporary folder ends SetUp at the assertion; gtest then skips the test body
  // but still calls TearDown.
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
    // The host's data module works on the base fixture's connection through its handle and opens
    // none of its own here. That is why TearDown deletes gDtMd before it calls the base TearDown.
    gDtMd->IBDatabase->SetHandle(Db()->Handle());
    SetPlugInDir(QStringLiteral(CORVINA_BIN_DIR));
    W = std::make_unique<TfrmMnCorvina>();
    W->DtMdObj = DtMdObj();
  }
  // The order matters: the window goes first, while the libraries it called and the data module
  // still exist; then the libraries are freed, then the module that borrows the connection.
  // Setting gDtMd to null keeps later code from meeting a dangling pointer.
  void TearDown() override {
    W.reset();
    for (void*& h : gPlugInHandles) DllFree(h);
    delete gDtMd;
    gDtMd = nullptr;
    GlbVarFree();
    gPrivDir.clear();
    ServiceTest::TearDown();
  }
  // The path must match a table entry byte for byte, with its levels joined by '|'. A renamed menu
  // row therefore ends the test with an exception that names the path, instead of running some
  // other command.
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
    // RunCommand does not return while the dialog is open, so the work is done from this timer,
    // which keeps firing in the dialog's own event loop.
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      // Once shown is filled, later ticks do nothing. It is filled before look is called, because
      // look may open message boxes whose event loops let this timer fire again; without the check
      // the handler would take such a box for the first dialog. It also means that a second dialog
      // after the cancelled one is left for someone else to close.
      if (!d || !d->isVisible() || !shown.isEmpty()) return;
      shown << QString::fromLatin1(d->metaObject()->className()) << d->windowTitle();
      if (look) look(d);
      // The reject is queued, so it runs after look and this handler have returned. It is posted
      // even when an assertion inside look leaves it early, so the dialog still closes and
      // RunCommand can return.
      QMetaObject::invokeMethod(d, [d] { d->reject(); }, Qt::QueuedConnection);
    });
    poll.start();
    W->RunCommand(Cmd(path));
    poll.stop();
    // Holds the class name and the title, or nothing when no dialog came up. A message box is a
    // QDialog too: if it came first, its class would stand here and the caller's comparison would
    // fail.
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
    // A box that is not found leaves the flag false, so a renamed control fails the test just as a
    // ticked one does.
    unchecked = box && !box->isChecked();
  });
  EXPECT_EQ(shown, QStringList({QStringLiteral("TfrmPrmUpdDSChar"), QStringLiteral("Параметры")}));
  EXPECT_TRUE(unchecked);
  // A handle in this slot shows that the command has loaded the library; it stays loaded until
  // TearDown frees it.
  EXPECT_NE(gPlugInHandles[plPellora], nullptr);
  EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Texts().join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
}

// "Проверка данных" opens the data-check dialog of the real library once the
// payment kind of compulsory insurance is set; Cancel there runs nothing.
TEST_F(ServiceMenu, DataCheckRowOpensTheSelectionDialog) {
  MsgRecorder boxes;
  // With -1 the constant counts as not set. The command only gives the message and returns, so it
  // is run directly, without the helper that cancels a dialog.
  gGlbVar->TppCdOms = -1;
  W->RunCommand(Cmd("Сервис|Проверка данных"));
  EXPECT_EQ(boxes.Texts(), QStringList({QStringLiteral("Глобальной константе 'Вид оплаты ОМС' не присвоено значение "
                                                      "(см. Главное меню -> Сервис -> Константы)")}));
  // The recorder collects over both runs; without the clearing, the final check for no boxes would
  // still see the first message.
  boxes.Clear();
  gGlbVar->TppCdOms = 1;
  const QStringList shown = RunAndCancel("Сервис|Проверка данных");
  EXPECT_EQ(shown, QStringList({QStringLiteral("TfrmPrmDataCheck"), QStringLiteral("Проверка данных")}));
  EXPECT_EQ(QString(gReportPrm.DataCheckIniSection.Get()), QStringLiteral("DataCheck"));
  // The cancelled dialog must not have saved its selection, so no ini file may exist under the
  // name in the parameter block.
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
      // mid(1) drops the leading T of the class name: TfrmPrmExportPrsLstLink is saved as
      // frmPrmExportPrsLstLink.
      SaveScreenshot(*d, QString::fromLatin1(d->metaObject()->className()).mid(1));
    });
    EXPECT_EQ(shown, QStringList({QLatin1String(c.Class), QString::fromUtf8(c.Title)}));
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
  }
}

// "Загрузка регламентированных справочников" opens the load dialog of the
// real library on the books of Init/XML beside the program folder: an empty
// folder lists only the books listed always; captions carry the edition
// dates (or end in a blank); the ticked books load in list order, each
// committed; nothing ticked and a failing book are told in a box.
TEST_F(ServiceMenu, LoadRefStdRowListsAndLoadsTheBooks) {
  const QString folder = SharedFolder(TSharedFolder::InitXml);
  // The folder lies outside the test's temporary one, so books left there by an earlier run would
  // change the list. It is emptied here and removed again at the end.
  QDir(folder).removeRecursively();
  ASSERT_TRUE(QDir().mkpath(folder));
  const auto write = [&](const char* name, const QString& body, const QString& header) {
    QFile f(folder + QLatin1Char('/') + QLatin1String(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The header comes before the body in the packet, although the parameters are in the other
    // order. Both are put in by one arg call, so a percent sign in the first text is not taken for
    // a place marker.
    f.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><packet>%1%2</packet>").arg(header, body).toUtf8());
  };
  const char* path = "Сервис|Дополнительные возможности|Загрузка регламентированных справочников";
  const auto items = [](QDialog* d) {
    QStringList texts;
    auto* box = d->findChild<QListWidget*>();
    for (int i = 0; box && i < box->count(); ++i) texts << box->item(i)->text();
    return texts;
  };
  // The library's own boxes: their texts taken, each answered Yes (or OK).
  QStringList libBoxes;
  QTimer answer;
  answer.setInterval(10);
  // This timer serves the boxes that the library opens above its dialog, while RunAndCancel's own
  // timer is already idle. The text is stored before the click, so libBoxes keeps the order in
  // which the boxes appeared.
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    libBoxes << box->text();
    QAbstractButton* yes = box->button(QMessageBox::Yes);
    (yes ? yes : box->button(QMessageBox::Ok))->click();
  });
  answer.start();
  MsgRecorder boxes;
  QStringList listed;
  QStringList shown = RunAndCancel(path, [&](QDialog* d) { listed = items(d); });
  EXPECT_EQ(shown, QStringList({QStringLiteral("TfrmPrmLoadRefStd"), QStringLiteral("Загрузка регламентированных справочников")}));
  // The folder is empty at this point, so the dates in two of these captions do not come from book
  // files in it.
  EXPECT_EQ(listed, QStringList({QStringLiteral("V006. Группа услуг (условия оказания помощи)"),
                                 QStringLiteral("V019. Метод высокотехнологичной медицинской помощи"),
                                 QStringLiteral("Специальность - Медицинская услуга"),
                                 QStringLiteral("V027. Характер заболевания 26.09.2019"), QStringLiteral("V028. Вид направления"),
                                 QStringLiteral("V029. Метод диагностического исследования"),
                                 QStringLiteral("T003-V001. Услуга - Медицинская услуга"),
                                 QStringLiteral("Имплантируемые и вспомогательные устройства (OID 1.2.643.5.1.13.13.11.1079_2.2) 10.12.2021"),
                                 QStringLiteral("N001-N021. Справочники ЗНО"),
                                 QStringLiteral("WHO. Справочники физического развития ребенка")}));

  const QString zglv = QStringLiteral("<zglv><date>01.02.2021</date></zglv>");
  {
    // The inner scope closes the file, which flushes it to disk before the dialog reads the
    // folder.
    QFile f(folder + QStringLiteral("/V009.xml"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(V009BookXml());
  }
  write("V025.xml", QStringLiteral("<zap><IDPC>1.0</IDPC><N_PC>Посещение</N_PC><DATEBEG>01.01.2018</DATEBEG></zap>"), QString());
  // Two things are tried at once: the lower-case file name must still give the V010 row, and the
  // IDSP value x, which is no integer, must make the load fail.
  write("v010.xml", QStringLiteral("<zap><IDSP>x</IDSP><SPNAME>Плохой</SPNAME></zap>"), zglv);
  write("F002.xml", QStringLiteral("<insCompany><smocod>77010</smocod><nam_smok>Страховая</nam_smok></insCompany>"),
        QStringLiteral("<date>01.03.2024</date>"));
  QString journal, failure;
  QStringList afterEmpty;
  // The whole session runs inside look, while the dialog is open: a run with nothing ticked, a
  // good run of three books and a failing one. The widgets are gone after the cancel, so the texts
  // are copied into outer variables.
  shown = RunAndCancel(path, [&](QDialog* d) {
    listed = items(d);
    auto* box = d->findChild<QListWidget*>();
    auto* execute = d->findChild<QPushButton*>(QStringLiteral("btnExecute"));
    auto* log = d->findChild<QPlainTextEdit*>(QStringLiteral("memMsgLog"));
    ASSERT_TRUE(box && execute && log);
    const auto tick = [&](const QString& prefix, bool on) {
      for (int i = 0; i < box->count(); ++i)
        if (box->item(i)->text().startsWith(prefix)) box->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    };
    // click returns only after the load and its boxes are over, because the answer timer closes
    // them in nested loops. libBoxes can therefore be read on the next line.
    execute->click();
    afterEmpty = libBoxes;
    libBoxes.clear();
    tick(QStringLiteral("V025."), true);  // ticked first, loaded after V009 all the same
    tick(QStringLiteral("V009."), true);
    tick(QStringLiteral("F002."), true);
    execute->click();
    journal = log->toPlainText();
    EXPECT_EQ(libBoxes, QStringList({QStringLiteral("Вы проверили дату начала действия справочники?")}));
    SaveScreenshot(*d, QStringLiteral("service-loadrefstd"));
    // The prefix V0 unticks V009 and V025 together, and F002 needs its own call. Only V010 is then
    // ticked, so the failure can come from no other book.
    tick(QStringLiteral("V0"), false);
    tick(QStringLiteral("F002."), false);
    tick(QStringLiteral("V010."), true);
    libBoxes.clear();
    execute->click();
    // Entry 0 is the question about the dates, entry 1 the error. value gives an empty string when
    // there is no second box, and the checks below then fail without an index error.
    failure = libBoxes.value(1);  // after the question
  });
  EXPECT_EQ(shown.value(0), QStringLiteral("TfrmPrmLoadRefStd"));
  EXPECT_TRUE(listed.contains(QStringLiteral("V009. Результат обращения 01.02.2021")));
  EXPECT_TRUE(listed.contains(QStringLiteral("F002. Реестр СМО 01.03.2024")));
  EXPECT_TRUE(listed.contains(QStringLiteral("V010. Способ оплаты медицинской помощи 01.02.2021")));
  EXPECT_TRUE(listed.contains(QStringLiteral("V025. Цель посещения ")));
  EXPECT_FALSE(listed.contains(QStringLiteral("V002. Профиль медицинской помощи ")));
  EXPECT_EQ(afterEmpty, QStringList({QStringLiteral("Справочник не выбран!")}));
  // F002 was ticked last but stands first, which shows that the list order decides. The blank
  // before the colon in the V025 line is the end of a caption without a date.
  EXPECT_EQ(journal, QStringLiteral("F002. Реестр СМО 01.03.2024: добавлено 1, изменено 0\n"
                                    "V009. Результат обращения 01.02.2021: добавлено 1, изменено 0\n"
                                    "V025. Цель посещения : добавлено 1, изменено 0\n\n"
                                    "Загрузка справочников завершена успешно!"));
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM RSLTOBR")).toInt(), 1);
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT INSC_NAME FROM INSCOMP WHERE INSC_CDE = '77010'")).toString(),
            QStringLiteral("Страховая"));
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM VISGOAL WHERE VISGL_CD_V025 = '1.0'")).toInt(), 1);
  const int half = failure.indexOf(QStringLiteral(" ("));
  EXPECT_TRUE(failure.contains(QStringLiteral("'x' не является целым числом"))) << failure.toStdString();
  // The box gives the same text twice, the second time in brackets. For "A (A)" half is 1, left
  // gives "A", and arg fills both %1 markers, which makes "A (A)" again.
  EXPECT_EQ(failure, QStringLiteral("%1 (%1)").arg(failure.left(half))) << failure.toStdString();
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM PAYMETHOD")).toInt(), 0);
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
  QDir(folder).removeRecursively();
}

// "Загрузка информационной базы из файла DBF (1С)" (operation 27) opens the
// block-DBF dialog with its file row and options; Cancel there loads nothing.
TEST_F(ServiceMenu, LoadDbfRowOpensItsDialog) {
  MsgRecorder boxes;
  QStringList boxNames;
  const QStringList shown = RunAndCancel("Сервис|Дополнительные возможности|Загрузка информационной базы из файла DBF (1С)",
                                         [&](QDialog* d) {
                                           // The captions are copied while the dialog lives. The
                                           // check below asks only that the three are among them,
                                           // so further boxes or another order do not fail it.
                                           for (const QCheckBox* box : d->findChildren<QCheckBox*>()) boxNames << box->text();
                                           SaveScreenshot(*d, QStringLiteral("service-loaddbf"));
                                         });
  EXPECT_EQ(shown.value(0), QStringLiteral("TfrmPrmLoadDBFToFDB"));
  for (const char* caption : {"Разрешить замену при загрузке", "Включить блок 'Z'", "Формат DBF МИАЦ"})
    EXPECT_TRUE(boxNames.contains(QString::fromUtf8(caption))) << caption;
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM PERSON")).toInt(), 0);
  EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Texts().join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
}

// "Загрузка информационной базы из файла XML (1С)" (operation 28) with its
// dialog filled with the L file of a pair: the library loads the pair,
// shows "Файлы: ..., ... загружены успешно!" and previews the list of the
// loaded rows; a pair with an error of the check pass shows the loader's
// text and writes nothing.
TEST_F(ServiceMenu, LoadXmlRowLoadsThePair) {
  ExecCommitted(RegXmlPairBooksSql());
  const TLibraryMsgLog msgLog;
  ASSERT_TRUE(msgLog.Ok());
  const QString l = WriteRegXmlPair(Tmp.path(), XmlPers(QStringLiteral("P1")), XmlZap(1, QStringLiteral("P1")));
  // Every modal window of the run: the dialog is filled and confirmed, the
  // library's boxes answered, the preview of the list closed.
  QStringList shown;
  QTimer poll;
  poll.setInterval(10);
  bool shot = false;
  // One run shows several windows in turn, so RunAndCancel, which handles just the first, does not
  // fit. The handler serves both runs below. Each window is noted before it is closed, which keeps
  // shown in the order of appearance.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible()) return;
    const QString cls = QString::fromLatin1(w->metaObject()->className());
    // Message boxes are tested for first because they are dialogs too; the last branch would note
    // their title instead of their text and reject them.
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
      shown << box->text();
      if (QAbstractButton* ok = box->button(QMessageBox::Ok)) ok->click();
      else box->accept();
    } else if (cls == QLatin1String("TfrmPrmLoadXMLToFDB")) {
      auto* edit = w->findChild<QLineEdit*>(QStringLiteral("edXMLFileNameL"));
      auto* ok = w->findChild<QPushButton*>(QStringLiteral("btnOk"));
      if (!edit || !ok) return;
      edit->setText(l);
      if (!shot) SaveScreenshot(*w, QStringLiteral("service-loadxml"));
      shot = true;
      shown << cls;
      ok->click();
    } else {
      shown << w->windowTitle();
      // Any other modal window lands here, in these runs the preview. The cast relies on it being
      // a QDialog.
      static_cast<QDialog*>(w)->reject();
    }
  });
  poll.start();
  const char* path = "Сервис|Дополнительные возможности|Загрузка информационной базы из файла XML (1С)";
  W->RunCommand(Cmd(path));
  // Only the L file was entered in the dialog; the name HM1.XML in the message shows that the
  // library found the second file of the pair by itself.
  EXPECT_EQ(shown, QStringList({QStringLiteral("TfrmPrmLoadXMLToFDB"),
                                QStringLiteral("Файлы: %1, %2 загружены успешно!").arg(l, QDir(Tmp.path()).filePath("HM1.XML")),
                                QStringLiteral("Предварительный просмотр")}));
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT COUNT(*) || '/' || (SELECT COUNT(*) FROM VISITMED) FROM PERSON")).toString(), "1/1");
  // The new pair has patient P2, but its record refers to P9, which the check pass must refuse.
  // The returned path is not used, as the handler enters l again: the pair is written under the
  // same names.
  WriteRegXmlPair(Tmp.path(), XmlPers(QStringLiteral("P2"), QStringLiteral("<FAM>Сидоров</FAM>")), XmlZap(1, QStringLiteral("P9")));
  shown.clear();
  W->RunCommand(Cmd(path));
  poll.stop();
  EXPECT_EQ(shown, QStringList({QStringLiteral("TfrmPrmLoadXMLToFDB"),
                                QStringLiteral("При проверке исходных данных обнаружены ошибки!"),
                                QStringLiteral("Предварительный просмотр")}));
  // The one row is P1 from the first run; a count of 2 would mean that the refused pair had still
  // written P2.
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM PERSON")).toInt(), 1);
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
}
