// Every program starts Russian whatever LANG says (StartProgram): the date
// editors show "29.12.2026" and Russian month names, the standard buttons
// say "Да", "Нет", "Отмена", and the pictures come from the icon theme. Read from the widgets of the contract journal's
// parameter dialog (frames of the report-parameter library Zephrin, loaded
// from Bin), the window of the DBF converter Trundle and the administration
// program Wolkan, in a process of their own under LANG=C and under
// LANG=ru_RU.UTF-8 (the locale and translator are the process's).
#include "AppDef.h"
#include "CntrctForm.h"
#include "DMImage.h"
#include "DTools2Msg.h"
#include "DbFixture.h"
#include "DllProc.h"
#include "FmMnTrundle.h"
#include "MnWolkan.h"
#include "ProgramStart.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QImage>
#include <QPushButton>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
const QDate cDay(2026, 12, 29);

QStringList ButtonTexts(const QWidget* w) {
  QStringList texts;
  for (const QAbstractButton* b : w->findChildren<QAbstractButton*>())
    if (!b->text().isEmpty()) texts << b->text().remove(QLatin1Char('&'));
  return texts;
}

// The month shown on the calendar of a date editor.
QString CalendarMonth(QDateEdit* d) {
  d->calendarWidget()->setCurrentPage(d->date().year(), d->date().month());
  for (const QToolButton* b : d->calendarWidget()->findChildren<QToolButton*>())
    if (b->objectName() == QLatin1String("qt_calendar_monthbutton")) return b->text();
  return {};
}
}  // namespace

class ProgramLocale : public DbTest {
protected:
  // The checks, in a process of the test's own under one LANG.
  void CheckRussian();
};

void ProgramLocale::CheckRussian() {
  // Before the start there is no icon theme: a picture is the drawn two-letter sign.
  const QImage drawn = ImageIcon(QStringLiteral("PLAY")).pixmap(16, 16).toImage();
  StartProgram(QStringLiteral("Корвина"));

  // The standard buttons of the program's questions.
  EXPECT_EQ(ButtonTexts(NewMsgBox(TMsgKind::YesNo, QString(), QStringLiteral("?"), nullptr).get()),
            (QStringList{QStringLiteral("Да"), QStringLiteral("Нет")}));
  EXPECT_TRUE(ButtonTexts(NewMsgBox(TMsgKind::OkCancelLong, QString(), QStringLiteral("?"), nullptr).get())
                  .contains(QStringLiteral("Отмена")));

  // The contract journal's parameter dialog, its period frame from Zephrin.
  SetPlugInDir(qEnvironmentVariable("CORVINA_BINARY_DIR") + QStringLiteral("/dist/Bin"));
  gPrivVar->CntrctDtBeg = cDay;
  gPrivVar->CntrctDtEnd = cDay;
  QStringList dates, months, buttons;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dlg) return;
    for (QDateEdit* d : dlg->findChildren<QDateEdit*>()) {
      dates << d->text();
      months << CalendarMonth(d);
    }
    buttons = ButtonTexts(dlg);
    dlg->reject();
  });
  poll.start(50);
  EXPECT_FALSE(RunCntrctPrmDlg(DtMdObj()));
  poll.stop();
  SetPlugInDir(QString());
  EXPECT_EQ(dates, (QStringList{QStringLiteral("29.12.2026"), QStringLiteral("29.12.2026")}));
  EXPECT_TRUE(months.size() == 2 && months.first().compare(QStringLiteral("декабрь"), Qt::CaseInsensitive) == 0)
      << months.join(QLatin1Char(' ')).toStdString();
  EXPECT_TRUE(buttons.contains(QStringLiteral("Отмена"))) << buttons.join(QLatin1Char(' ')).toStdString();

  // Trundle's account date.
  QTemporaryDir dir;
  {
    TfrmMnTrundle trundle(nullptr, dir.filePath(QStringLiteral("Trundle.ini")), dir.path());
    trundle.DoCreate();
    trundle.dtTmPckOssidAccDt->setDate(cDay);
    EXPECT_EQ(trundle.dtTmPckOssidAccDt->text(), QStringLiteral("29.12.2026"));
    EXPECT_EQ(CalendarMonth(trundle.dtTmPckOssidAccDt).toLower(), QStringLiteral("декабрь"));
    // Its buttons show the theme's pictures, not the drawn signs.
    EXPECT_NE(trundle.btnRun->icon().pixmap(16, 16).toImage(), drawn);
  }
  // Wolkan's window and a question over it.
  TfrmMnWolkan wolkan(dir.path());
  wolkan.show();
  EXPECT_EQ(ButtonTexts(NewMsgBox(TMsgKind::YesNo, QString(), QStringLiteral("?"), &wolkan).get()),
            (QStringList{QStringLiteral("Да"), QStringLiteral("Нет")}));
  EXPECT_EQ(wolkan.locale().toString(cDay, QLocale::ShortFormat), QStringLiteral("29.12.2026"));
}

// The test runs itself once a LANG, in a child process whose test main
// leaves the locale and the icon theme to the program's start (CORVINA_TEST_BARE_START).
TEST_F(ProgramLocale, RussianUnderEveryLang) {
  if (qEnvironmentVariableIsSet("CORVINA_LOCALE_CHILD")) return CheckRussian();
  for (const char* lang : {"C", "ru_RU.UTF-8"}) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"LC_ALL", "LC_TIME", "LC_NUMERIC", "LC_MESSAGES", "LANGUAGE"}) env.remove(QLatin1String(v));
    env.insert(QStringLiteral("LANG"), QLatin1String(lang));
    env.insert(QStringLiteral("CORVINA_LOCALE_CHILD"), QStringLiteral("1"));
    env.insert(QStringLiteral("CORVINA_TEST_BARE_START"), QStringLiteral("1"));  // the test main leaves it to the program
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ProgramLocale.RussianUnderEveryLang")});
    ASSERT_TRUE(child.waitForFinished(300000)) << lang;
    const QString out = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << lang << "\n" << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << lang << "\n" << out.toStdString();
  }
}
