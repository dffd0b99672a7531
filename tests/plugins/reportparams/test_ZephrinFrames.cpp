// The range frames, the date-filter dialog and the help button of the
// parameter dialogs, in process.
#include "AppHandlers.h"
#include "HelpViewer.h"
#include "MsgRecorder.h"
#include "RepPrm0.h"
#include "RepPrm01.h"
#include "UframeDtBegDtEnd.h"
#include "UframeAgeBegAgeEnd.h"
#include "UframeDSBegDSEnd.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// The message a frame's exit raises, empty when it passes.
QString ExitMessage(const std::function<void()>& exit) {
  try {
    exit();
    return QString();
  } catch (const std::exception& e) {
    return ExceptionMessage(e);
  }
}

void LeaveEdit(QLineEdit* edit) {
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(edit, &out);
}
}  // namespace

TEST(DSRangeFrame, ChecksTheRangeByCharacterCodes) {
  TframeDSBegDSEnd frame;
  struct Case {
    const char* Beg;
    const char* End;
    QString Message;
  };
  const Case cases[] = {
      {"A00", "A00", QString()},
      {"A011", "A02", QString()},
      {"B20", "A99", QStringLiteral("Значение 'Диагноз кон' должно быть равно или больше 'Диагноз нач'")},
      {"", "A99", QStringLiteral("Не указано значение 'Диагноз нач'")},
      {"A00", "   ", QStringLiteral("Не указано значение 'Диагноз кон'")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Beg);
    frame.SetDSBeg(QString::fromUtf8(c.Beg));
    frame.SetDSEnd(QString::fromUtf8(c.End));
    EXPECT_EQ(ExitMessage([&] { frame.FrameExit(); }), c.Message);
  }
  // The code is held without the dot its mask shows.
  frame.SetDSBeg(QStringLiteral("A011"));
  EXPECT_EQ(frame.mEdDSUnCdBeg->text(), QStringLiteral("A01.1"));
  EXPECT_EQ(frame.DSBeg(), QStringLiteral("A011"));
}

TEST(DSRangeFrame, LeavingAnEditUpperCasesTheCode) {
  TframeDSBegDSEnd frame;
  frame.show();
  QTest::keyClicks(frame.mEdDSUnCdBeg, QStringLiteral("a01"));
  LeaveEdit(frame.mEdDSUnCdBeg);
  EXPECT_EQ(frame.DSBeg(), QStringLiteral("A01"));
  EXPECT_TRUE(frame.mEdDSUnCdBeg->text().startsWith(QStringLiteral("A01")));
}

TEST(AgeRangeFrame, ChecksOnlyWhenTheBoxIsOn) {
  TframeAgeBegAgeEnd frame;
  frame.SetAgeBeg(5);
  frame.SetAgeEnd(7);
  frame.FrameEnter();
  EXPECT_FALSE(frame.edPrsAgeBeg->isEnabled());
  // With the box off the ages handed in stay, whatever the edits hold.
  frame.edPrsAgeBeg->setText(QStringLiteral("300"));
  EXPECT_EQ(ExitMessage([&] { frame.FrameExit(); }), QString());
  EXPECT_EQ(frame.AgeBeg, 5);
  EXPECT_EQ(frame.AgeEnd, 7);

  frame.chBxPrmPrsAge->click();
  EXPECT_TRUE(frame.edPrsAgeBeg->isEnabled());
  struct Case {
    const char* Beg;
    const char* End;
    QString Message;
  };
  const Case cases[] = {
      {"18", "17", QStringLiteral("'Возраст кон' должен быть равен или больше 'Возраст нач'")},
      {"300", "17", QStringLiteral("Значение должно быть в диапазоне 0..255")},
      {"", "17", QStringLiteral("Не указано значение 'Возраст нач'")},
      {"18", "", QStringLiteral("Не указано значение 'Возраст кон'")},
      {"18", "18", QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Beg);
    frame.edPrsAgeBeg->setText(QString::fromUtf8(c.Beg));
    frame.edPrsAgeEnd->setText(QString::fromUtf8(c.End));
    EXPECT_EQ(ExitMessage([&] { frame.FrameExit(); }), c.Message);
  }
  EXPECT_EQ(frame.AgeBeg, 18);
  EXPECT_EQ(frame.AgeEnd, 18);
  EXPECT_TRUE(frame.IsChecked);
}

// Help opens the dialog's help address when it has one, else asks the
// application for its help context.
TEST(RepPrmHelp, AddressBeforeContext) {
  MsgRecorder boxes;
  QList<int> asked;
  const TAppHelpHandler prev = SetAppHelpHandler([&](unsigned, qintptr data, bool& callHelp) {
    asked << int(data);
    callHelp = false;
    return true;
  });
  TfrmRepPrm0 dlg;
  dlg.SetHelpFile(QStringLiteral("/nowhere/USDOC.CHM::/RepPrg.htm#PrsSlDspLstBeg>main"));
  dlg.btnHelp->click();
  EXPECT_TRUE(asked.isEmpty());
  dlg.SetHelpFile(QString());
  dlg.btnHelp->click();
  EXPECT_EQ(asked, QList<int>{0});
  SetAppHelpHandler(prev);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != &dlg && w->isVisible()) w->close();
}

// The date filter turns the period on and off; the dialog keeps its own height.
TEST(RepPrm01, DateFilterEnablesThePeriod) {
  TfrmRepPrm01 dlg;
  dlg.SetIsDateFilter(false);
  dlg.show();
  EXPECT_EQ(dlg.height(), 113);
  EXPECT_FALSE(dlg.frameDtBegDtEnd->dtTmPckDtBeg->isEnabled());
  dlg.chBxDateFilter->click();
  EXPECT_TRUE(dlg.frameDtBegDtEnd->dtTmPckDtEnd->isEnabled());
  dlg.btnOk->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_TRUE(dlg.IsDateFilter);
}
