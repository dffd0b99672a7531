// The statistician's data check of the month: every group of the check
// run over the month as entered. The message log holds each planted error
// and nothing else: 26's visit after her policy ended, 27 without SNILS,
// 28's diabetes without a dispensary registration, and 29's second visit
// with the same diagnosis outside a treatment case (its disease character
// kept as a first one, so it is listed by two checks).
#include "ClinicMonth.h"

#include "AppDef.h"
#include "AppType.h"
#include "CheckErr.h"
#include "DM.h"
#include "DMDataCheckIB.h"
#include "DllProc.h"
#include "ErrorCatcher.h"
#include "IBDatabase.h"
#include "MenuCmd.h"
#include "MnCorvina.h"
#include "ModalDriver.h"
#include "MsgRecorder.h"
#include "PlugInPrm.h"
#include "RepPrm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

QStringList ClinicMonthTest::StatisticianChecksTheData() {
  MsgRecorder boxes;
  ErrorCatcher errors;
  TDtMdDataCheckIB check(nullptr, DtMdObj());
  TCheckErrLst groups;
  groups.SetAllChecked(true);
  TReportPrm prm;
  prm.DtBeg = DateToPrm(QDate(2024, 3, 1));
  prm.DtEnd = DateToPrm(QDate(2024, 3, 31));
  prm.DoctIdSet.Set("-1");
  QStringList lines;
  EXPECT_TRUE(check.ExecChecks(&prm, &groups, lines)) << check.LastErrMsg.toStdString();
  EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join('\n').toStdString();
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('\n').toStdString();
  // The heads and the numbered lines (the detail lines below them indented).
  QStringList log;
  for (const QString& l : lines)
    if (!l.isEmpty() && !l.startsWith(QLatin1Char(' '))) log << l;
  return log;
}

const QStringList& PlantedDataCheckLog() {
  static const QStringList log{
      "*** Ошибка 2.1 *** (Дата окончания полиса меньше даты посещения)",
      "1 Код: 1026 ФИО: Юдина Вера Григорьевна ДатаПосещ: 27.03.2024",
      "*** Предупреждение 8.12 *** (Посещения с одинаковыми DS не входящие в ЗС (> 1 посещения))",
      "1 Код: 1029, ФИО: Блинов Егор Жданович, DS: I10, КолПосещ: 2",
      "*** Ошибка 11.1 *** (Список пациентов с некорректным вводом характера заболевания)",
      "1 Код: 1029 ФИО: Блинов Егор Жданович DS: I10 Кол: 2",
      "*** Ошибка 12.1 *** (Отсутствие СНИЛС для пациентов с полисом ОМС (вид оплаты: ОМС, бюджет))",
      "1 Код: 1027 ФИО: Яковлев Глеб Денисович",
      "*** Предупреждение 14.2 *** (Пациент не состоит/состоял на ДУ, если диагноз соответствует ДУ)",
      "1 DS: E11.9, Код: 1028, ФИО: Агеева Дарья Егоровна",
  };
  return log;
}

TEST_F(ClinicMonthTest, StatisticianChecksTheMonthsData) {
  EnterTheMonth();
  EXPECT_EQ(StatisticianChecksTheData(), PlantedDataCheckLog());
}

// The same check from the main window: "Сервис|Проверка данных" loads the
// service library from Bin, its dialog is filled through its controls (the
// month, every doctor, every check, close after the run) and the run shows
// the journal of what it found.
TEST_F(ClinicMonthTest, StatisticianRunsTheDataCheckFromTheMainMenu) {
  EnterTheMonth();
  const TLibraryMsgLog msgLog;
  ASSERT_TRUE(msgLog.Ok());
  TClinicMainWindow window(DbPath(), DtMdObj());
  QString dialogTitle, journalClass;
  QStringList journalLabels;
  OnModal<QDialog>([&](QDialog* d) {
    dialogTitle = d->windowTitle();
    const auto dates = d->findChildren<QDateEdit*>();
    for (QDateEdit* e : dates) {
      if (e->objectName() == QLatin1String("dtTmPckDtBeg")) e->setDate(QDate(2024, 3, 1));
      if (e->objectName() == QLatin1String("dtTmPckDtEnd")) e->setDate(QDate(2024, 3, 31));
    }
    // Every doctor ("Выделить все элементы" of the doctors' list) and every
    // check ("Выделить все" of the checks); both buttons have one name.
    const auto button = [d](const char* parent, const char* name) {
      QWidget* p = d->findChild<QWidget*>(QLatin1String(parent));
      return p ? p->findChild<QToolButton*>(QLatin1String(name)) : nullptr;
    };
    for (QToolButton* b : {button("frameChLstBoxDoct", "spBtnCheckAll"), button("GroupBox1", "spBtnCheckAll")})
      if (b) b->click();
    if (auto* close = d->findChild<QCheckBox*>(QStringLiteral("chBxCloseAfterExecute"))) close->setChecked(true);
    // The journal of the run, once it shows.
    OnModal<QDialog>([&](QDialog* journal) {
      journalClass = QString::fromLatin1(journal->metaObject()->className());
      for (QLabel* l : journal->findChildren<QLabel*>()) journalLabels << l->text();
      journal->reject();
    });
    if (auto* ok = d->findChild<QPushButton*>(QStringLiteral("btnOk"))) ok->click();
    if (d->isVisible()) d->reject();
  });
  MsgRecorder boxes;
  ErrorCatcher errors;
  window.Run("Сервис|Проверка данных");
  EXPECT_EQ(dialogTitle, QStringLiteral("Проверка данных"));
  // The journal of the errors found, previewed on its pages ("из N").
  EXPECT_TRUE(journalLabels.join(QLatin1Char(' ')).contains(QRegularExpression(QStringLiteral("из [1-9]"))))
      << journalClass.toStdString() << ": " << journalLabels.join(" | ").toStdString();
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('\n').toStdString();
  EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join('\n').toStdString();
}
