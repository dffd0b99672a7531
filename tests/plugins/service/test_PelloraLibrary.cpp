// The service library loaded from Bin as the program loads it: a service
// operation through the host's launcher reaches the library's slot on the
// shared connection and leaves that connection to the host; slots before
// the connection is handed over are refused.
#include "AppType.h"
#include "DMObj.h"
#include "DllProc.h"
#include "IntfPellora.h"
#include "PelloraProc.h"
#include "AppProc.h"
#include "RepPrm.h"
#include "Screenshot.h"
#include "ServiceTest.h"
#include "SharedFolder.h"
#include "UnGlbVar.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QInputDialog>
#include <QTemporaryDir>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
const QString cNotConnected = QStringLiteral("Библиотека сервисных функций не подключена к базе данных");
}  // namespace

class PelloraLibrary : public ServiceTest {
protected:
  void SetUp() override {
    ServiceTest::SetUp();
    SetPlugInDir(QStringLiteral(CORVINA_BIN_DIR));
    gIsAppClosing = gIsProcRunning = false;
    gReportPrm = TReportPrm();
    GlbVarGet(DtMdObj())->SetLpu(5);
  }
  void TearDown() override {
    DllFree(gPlugInHandles[plZephrin]);
    DllFree(gPlugInHandles[plPellora]);
    GlbVarFree();
    ServiceTest::TearDown();
  }
};

// Operation 7 runs slot 5 of the library itself (the end dates of the
// social-status periods: True, nothing said); afterwards the host's connection answers and holds no transaction of
// the library. A second operation takes the institution then active.
TEST_F(PelloraLibrary, OperationReachesTheSlotAndLeavesTheConnectionToTheHost) {
  const int hostOnly = Transactions();
  EXPECT_EQ(PelloraRunOp(Db(), 7, 5, QString()), 1);
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(gReportPrm.LPUId, 5);
  EXPECT_NE(gPlugInHandles[plPellora], nullptr);
  EXPECT_TRUE(Db()->Connected());
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT LPU_CD FROM LPU WHERE LPU_ID = 5")).toString(), QStringLiteral("000005"));
  EXPECT_EQ(Transactions(), hostOnly);

  Errors.Messages.clear();
  gGlbVar->SetLpu(6);
  EXPECT_EQ(PelloraRunOp(Db(), 7, 5, QString()), 1);
  EXPECT_EQ(gReportPrm.LPUId, 6);
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(Transactions(), hostOnly);
}

// Before SetDBHandle, and after one with no connection, every slot is
// refused with the same text and gives False (a dialog slot: Cancel),
// and the block stays as it was.
TEST_F(PelloraLibrary, SlotsBeforeTheConnectionAreRefused) {
  auto create = reinterpret_cast<TCreateServiceIntf>(
      DllGetProc(gPlugInHandles[plPellora], QStringLiteral("PELLORA.DLL"), QLatin1String(cCreateServiceIntf)));
  ASSERT_NE(create, nullptr) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
  TIntfPtr<IntfPellora> intf;
  CallPlugInExport(create, intf.Out(), &Prm);
  ASSERT_TRUE(intf);
  intf->SetHelpContext(11);
  const std::vector<char> before = Bytes(Prm);
  for (bool handedOver : {false, true}) {
    SCOPED_TRACE(handedOver);
    Errors.Messages.clear();
    if (handedOver) {
      intf->SetDBHandle(nullptr);
      EXPECT_EQ(Errors.Messages, QStringList(QStringLiteral("Не задано соединение с базой данных")));
      Errors.Messages.clear();
    }
    EXPECT_FALSE(intf->UpdPrsScStDtEnd());
    EXPECT_FALSE(intf->LoadRefStd());
    EXPECT_FALSE(intf->RunDataCheck());
    EXPECT_EQ(intf->ShowDlgUpdDSChar(), 2);
    EXPECT_EQ(intf->ShowDlgPrsUchLink(), 2);
    EXPECT_EQ(Errors.Messages, QStringList(5, cNotConnected));
    EXPECT_EQ(Bytes(Prm), before);
  }
  // Once connected the same library runs its slots.
  Errors.Messages.clear();
  intf->SetDBHandle(Db()->Handle());
  // The library's load dialog, known here by its class name, is closed.
  QString shown;
  QTimer close;
  close.setInterval(20);
  QObject::connect(&close, &QTimer::timeout, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!d || !d->isVisible()) return;
    shown = QString::fromLatin1(d->metaObject()->className());
    d->reject();
  });
  close.start();
  EXPECT_TRUE(intf->LoadRefStd());
  close.stop();
  EXPECT_EQ(shown, QStringLiteral("TfrmPrmLoadRefStd"));
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
}

namespace {
// Answers every modal window of the libraries while it lives: message
// boxes are recorded and closed, input boxes get the queued answers, and
// a parameter dialog is confirmed the first time it is shown in an
// operation and cancelled after.
class TLibraryScript {
public:
  TLibraryScript() {
    FTimer.setInterval(20);
    QObject::connect(&FTimer, &QTimer::timeout, [this] { Step(); });
    FTimer.start();
  }
  void NextOperation() {
    Boxes.clear();
    Dialogs = 0;
  }
  QStringList Boxes;
  QStringList Answers;
  int Dialogs = 0;

private:
  void Step() {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible() || w == FLast) return;
    FLast = w;
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
      Boxes << box->text();
      QMetaObject::invokeMethod(box, [box] { box->accept(); }, Qt::QueuedConnection);
    } else if (auto* input = qobject_cast<QInputDialog*>(w)) {
      input->setTextValue(Answers.isEmpty() ? QString() : Answers.takeFirst());
      QMetaObject::invokeMethod(input, [input] { input->accept(); }, Qt::QueuedConnection);
    } else if (auto* d = qobject_cast<QDialog*>(w)) {
      // A check list that asks for a choice is confirmed with every item checked.
      if (d->inherits("TfrmRepPrmCheckLst"))
        if (auto* all = d->findChild<QAbstractButton*>(QStringLiteral("spBtnCheckAll"))) all->click();
      auto* ok = d->findChild<QPushButton*>(QStringLiteral("btnOk"));
      if (++Dialogs == 1 && ok) QMetaObject::invokeMethod(ok, [ok] { ok->click(); }, Qt::QueuedConnection);
      else QMetaObject::invokeMethod(d, [d] { d->reject(); }, Qt::QueuedConnection);
    }
  }
  QTimer FTimer;
  QPointer<QWidget> FLast;
};
}  // namespace

// Every substitution is reached from its operation code, its parameters
// asked first (the period dialogs, the report-parameter dialog, the input
// boxes): on a database without visits each says its result or refusal
// (the two journals find no template beside the test program).
TEST_F(PelloraLibrary, EachSubstitutionIsReachedByItsCode) {
  gReportPrm.DtBeg = DateToPrm(QDate(2024, 3, 1));
  gReportPrm.DtEnd = DateToPrm(QDate(2024, 3, 31));
  TLibraryScript script;
  const QString noTemplate =
      QStringLiteral("Файл отчета: %1/MsgLog.fr3 не найден").arg(SharedFolder(TSharedFolder::Report));
  struct Case {
    int Code;
    QStringList Answers;
    QString Expected;  // a box of the library or a message to the handler
  };
  const Case cases[] = {
      {11, {}, noTemplate},
      {12, {QStringLiteral("300"), QStringLiteral("12")}, QStringLiteral("Подстановка вида обследования прошла успешно")},
      {15, {}, noTemplate},
      {19, {}, QStringLiteral("Услуга с кодом 1.1.3.035 в данных не найдена")},
      {23, {}, QStringLiteral("Подстановка профиля медицинской помощи выполнена успешно. Изменено 0 записей.")},
      {24, {}, QStringLiteral("Подстановка медицинской услуги успешно завершена. Изменено 0 записей.")},
      {26, {}, QStringLiteral("Не указано значение специальности!")},
      {30, {}, QStringLiteral("Не указано значение кода услуг!")},
      {31, {}, QStringLiteral("Не указано значение кода услуг!")},
      {32, {}, QStringLiteral("Не указано значение кода услуг!")},
      {33, {QStringLiteral("2")}, QStringLiteral("Подстановка места обращения / посещения успешно завершена.")},
      {34, {}, QStringLiteral("Подстановка причины прерванного случая лечения выполнена успешно!")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Code);
    script.NextOperation();
    script.Answers = c.Answers;
    Errors.Messages.clear();
    PelloraRunOp(Db(), std::uint8_t(c.Code), 0, QString());
    const QStringList seen = script.Boxes + Errors.Messages;
    EXPECT_TRUE(seen.contains(c.Expected)) << seen.join(QLatin1Char('|')).toStdString();
    EXPECT_GE(script.Dialogs, c.Code == 12 ? 0 : 1);
  }
}

// Every patient-record correction, the contract realisation and the
// change-log cleaning are reached from their operation codes, their
// parameters asked first; on a database without such data each says its
// result or refusal (the journals find no template beside the program).
TEST_F(PelloraLibrary, EachCorrectionIsReachedByItsCode) {
  gReportPrm.DtBeg = DateToPrm(QDate(2024, 3, 1));
  gReportPrm.DtEnd = DateToPrm(QDate(2024, 3, 31));
  TLibraryScript script;
  const QString noTemplate =
      QStringLiteral("Файл отчета: %1/MsgLog.fr3 не найден").arg(SharedFolder(TSharedFolder::Report));
  const QString noScSt = QStringLiteral("Код: -1; Значение социального статуса в кодом 'X' не найдено!");
  // The change-log dialog lists the years present.
  ExecCommitted({"INSERT INTO LOGCHANGE (LGCH_KEY_ID, LGCH_DT) VALUES (1, '2019-05-01 10:00')"});
  struct Case {
    int Code;
    QStringList Answers;
    QString Expected;  // a box of the library or a message to the handler; empty: none at all
    bool Dialog;
  };
  const Case cases[] = {
      {7, {}, QString(), false},
      {8, {QStringLiteral("X")}, noScSt, false},
      {9, {QStringLiteral("X")}, noScSt, false},
      {13, {}, QStringLiteral("Обновление составного поля номера дома прошло успешно"), false},
      {14, {}, noTemplate, true},
      {16, {QStringLiteral("01")}, QStringLiteral("Подстановка № карточки успешно завершена"), false},
      {17, {}, QStringLiteral("Форматирование СНИЛС успешно завершено, обновлено 0 записей"), false},
      {18, {}, noTemplate, true},
      {20, {}, QStringLiteral("Записи успешно удалены."), true},
      {25, {QStringLiteral("5")}, QStringLiteral("Подстановка месяца следующего планового осмотра успешно завершена."), true},
      {35, {}, QStringLiteral("Подстановка ЛПУ привязки успешно завершена. Добавлено 0 записей."), false},
      {36, {}, QStringLiteral("Заполнение адреса места жительства успешно завершена."), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Code);
    script.NextOperation();
    script.Answers = c.Answers;
    Errors.Messages.clear();
    EXPECT_EQ(PelloraRunOp(Db(), std::uint8_t(c.Code), 0, QString()), c.Code == 8 || c.Code == 9 ? 0 : 1);
    const QStringList seen = script.Boxes + Errors.Messages;
    if (c.Expected.isEmpty()) EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1Char('|')).toStdString();
    else EXPECT_TRUE(seen.contains(c.Expected)) << seen.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(script.Dialogs >= 1, c.Dialog);
  }
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM LOGCHANGE")).toInt(), 0);
}

// The four background exports are reached from their operation codes, the
// report-parameter dialog confirmed first: on a database without patients
// each writes its header-only document and says its end of run (slot 30's
// journal finds no template beside the program).
TEST_F(PelloraLibrary, EachDispensarisationExportIsReachedByItsCode) {
  const QTemporaryDir dir;
  const QString noTemplate =
      QStringLiteral("Файл отчета: %1/MsgLog.fr3 не найден").arg(SharedFolder(TSharedFolder::Report));
  TLibraryScript script;
  struct Case {
    int Code;
    QString Expected;
  } const cases[] = {
      {3, QStringLiteral("Выгрузка прошла успешно. Показать журнал?")},
      {4, QStringLiteral("Выгрузка прошла успешно. Показать журнал?")},
      {5, noTemplate},
      {6, QStringLiteral("Выгрузка прошла успешно")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Code);
    const QString file = dir.filePath(QStringLiteral("dsp%1.xml").arg(c.Code));
    gReportPrm.FileFormatShar = ffXML;
    gReportPrm.FileNameShar.Set(file);
    gReportPrm.DtBeg = DateToPrm(QDate(2023, 1, 1));
    gReportPrm.DtEnd = DateToPrm(QDate(2023, 12, 31));
    script.NextOperation();
    Errors.Messages.clear();
    EXPECT_EQ(PelloraRunOp(Db(), std::uint8_t(c.Code), 0, QString()), 1);
    const QStringList seen = script.Boxes + Errors.Messages;
    EXPECT_TRUE(seen.contains(c.Expected)) << seen.join(QLatin1Char('|')).toStdString();
    EXPECT_GE(script.Dialogs, 1);
    EXPECT_TRUE(QFile::exists(gReportPrm.FileNameShar.Get())) << gReportPrm.FileNameShar.Get().toStdString();
  }
}

// Operation 21 (the patient card's "Отправить сообщение") and operation 22
// (after the age and sex dialog) open "Почтовое сообщение" of the loaded
// library; Cancel there sends nothing.
TEST_F(PelloraLibrary, MassEMailIsReachedByItsCodes) {
  ExecCommitted({"INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_E_MAIL) VALUES (1, '1990-05-01', 'a@x.ru')",
                 "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) "
                 "VALUES (1, 'Альфа', 'Имя', 'Отч', 'М', '2000-01-01')"});
  for (int code : {21, 22}) {
    SCOPED_TRACE(code);
    gReportPrm.PrsCd = 1;
    gReportPrm.IsPrmDtCalcAge = true;
    gReportPrm.DtCalcAge = DateToPrm(QDate(2024, 5, 1));
    gReportPrm.PrsAgeBeg = 0;
    gReportPrm.PrsAgeEnd = 120;
    QStringList seen;
    QPointer<QWidget> last;
    int confirmed = 0;  // the parameter dialog is confirmed once, then cancelled
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w || !w->isVisible() || w == last) return;
      last = w;
      if (auto* box = qobject_cast<QMessageBox*>(w)) {
        seen << box->text();
        QMetaObject::invokeMethod(box, [box] { box->accept(); }, Qt::QueuedConnection);
        return;
      }
      auto* d = qobject_cast<QDialog*>(w);
      if (!d) return;
      const QString cls = QString::fromLatin1(d->metaObject()->className());
      if (cls == QLatin1String("TfrmPostEMailMessage")) {
        seen << d->windowTitle();
        if (code == 21) SaveScreenshot(*d, QStringLiteral("frmPostEMailMessage"));
        QMetaObject::invokeMethod(d, [d] { d->reject(); }, Qt::QueuedConnection);
      } else if (auto* ok = d->findChild<QPushButton*>(QStringLiteral("btnOk")); ok && confirmed++ == 0) {
        QMetaObject::invokeMethod(ok, [ok] { ok->click(); }, Qt::QueuedConnection);
      } else {
        QMetaObject::invokeMethod(d, [d] { d->reject(); }, Qt::QueuedConnection);
      }
    });
    poll.start();
    Errors.Messages.clear();
    EXPECT_EQ(PelloraRunOp(Db(), std::uint8_t(code), 0, QString()), 1);
    poll.stop();
    EXPECT_EQ(seen, QStringList(QStringLiteral("Почтовое сообщение"))) << seen.join("|").toStdString();
    EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
  }
}
