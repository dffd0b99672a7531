/*
 * Checks the message boxes: their kinds, look, line breaks, long scrolling form and behaviour
 * under a forced close. A question goes to the current message handler, which is either a
 * MsgRecorder that notes the box and answers at once, or the default one that opens a real dialog.
 * Where the default handler is tested, OnModal sets up the click before the call. Handler, title
 * and screen geometry are global, so the tests put them back after use.
 */
#include "AppScale.h"
#include "DTools2Msg.h"
#include "ModalDriver.h"
#include "MsgRecorder.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

TEST(DTools2Msg, BoxesCarryTitleAndAnswer) {
  SetAppTitle(QStringLiteral("Корвина"));
  // The flag is the answer the recorder gives to questions until SetAnswer changes it.
  MsgRecorder rec(false);
  ShowErrorMsg(QStringLiteral("Ошибка"));
  ShowInfoMsg(QStringLiteral("Сведения"));
  EXPECT_FALSE(AskYesNo(QStringLiteral("Да?")));
  rec.SetAnswer(true);
  EXPECT_TRUE(AskOkCancel(QStringLiteral("Ок?")));
  ASSERT_EQ(rec.Boxes().size(), 4u);
  EXPECT_EQ(rec.Boxes()[0].Kind, TMsgKind::Error);
  EXPECT_EQ(rec.Boxes()[0].Title, QStringLiteral("Корвина"));
  EXPECT_EQ(rec.Boxes()[2].Kind, TMsgKind::YesNo);
  EXPECT_EQ(rec.Last(), QStringLiteral("Ок?"));
  SetAppTitle(QString());
}

// The look of each kind of box: icon, buttons, the button Enter presses.
TEST(DTools2Msg, BoxLookByKind) {
  struct Case {
    TMsgKind Kind;
    QMessageBox::Icon Icon;
    QMessageBox::StandardButtons Buttons;
    QMessageBox::StandardButton Default;
  };
  const Case cases[] = {
      {TMsgKind::Error, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok},
      {TMsgKind::Info, QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok},
      {TMsgKind::Warning, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok},
      {TMsgKind::YesNo, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes},
      {TMsgKind::YesNoDefNo, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::No},
      {TMsgKind::OkCancel, QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok},
      {TMsgKind::YesNoCancel, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
       QMessageBox::Yes},
  };
  for (const Case& c : cases) {
    // The box is built but not shown, so its look can be checked without a modal loop waiting for
    // a click.
    const std::unique_ptr<QMessageBox> box = NewMsgBox(c.Kind, QStringLiteral("Корвина"), QStringLiteral("?"), nullptr);
    EXPECT_EQ(box->icon(), c.Icon) << int(c.Kind);
    EXPECT_EQ(box->standardButtons(), c.Buttons) << int(c.Kind);
    // QMessageBox returns its default button as a widget; standardButton turns it back into the
    // enum value the table holds.
    EXPECT_EQ(box->standardButton(box->defaultButton()), c.Default) << int(c.Kind);
  }
  MsgRecorder rec(true);
  ShowWarningMsg(QStringLiteral("Внимание"));
  EXPECT_TRUE(AskYesNoDefNo(QStringLiteral("Вы хорошо подумали?")));
  ASSERT_EQ(rec.Boxes().size(), 2u);
  EXPECT_EQ(rec.Boxes()[0].Kind, TMsgKind::Warning);
  EXPECT_EQ(rec.Boxes()[1].Kind, TMsgKind::YesNoDefNo);
}

// The three-way question takes its queued answers, then the yes/no ones.
TEST(DTools2Msg, YesNoCancelAnswers) {
  MsgRecorder rec(true);
  // The first question takes the queued Cancel. The second finds that queue empty and takes the
  // queued false as No. The third finds nothing queued and falls back to the recorder's own true,
  // which is Yes.
  rec.QueueYesNoCancel(TMsgAnswer::Cancel);
  rec.QueueAnswer(false);
  EXPECT_EQ(AskYesNoCancel(QStringLiteral("1")), TMsgAnswer::Cancel);
  EXPECT_EQ(AskYesNoCancel(QStringLiteral("2")), TMsgAnswer::No);
  EXPECT_EQ(AskYesNoCancel(QStringLiteral("3")), TMsgAnswer::Yes);
  ASSERT_EQ(rec.Boxes().size(), 3u);
  EXPECT_EQ(rec.Boxes()[0].Kind, TMsgKind::YesNoCancel);
}

// A long list scrolls in a box no taller than the work area, at its top; a
// short one shows whole. The default handler answers OK and Cancel.
TEST(DTools2Msg, LongTextScrollsWithinWorkArea) {
  // The work area is smaller than the screen at both ends: it starts at 30 and stops at 530 of
  // 600, so a box placed by the full screen would break the limits below.
  const QRect area(0, 30, 1024, 500);
  SetScreenGeometryOverride({QRect(0, 0, 1024, 600), area, QSize(0, 0)});
  QString longText;
  // Three hundred lines cannot fit into 500 pixels, so this text has to scroll.
  for (int i = 0; i < 300; ++i) longText += QStringLiteral("Услуга: %1 Осмотр\r").arg(i);
  struct Case {
    QString Text;
    bool Scrolls;
  };
  for (const Case& c : {Case{QStringLiteral("Одна строка\rДругая"), false}, Case{longText, true}}) {
    const std::unique_ptr<QDialog> box = NewLongMsgBox(QStringLiteral("Закрытие случая"), c.Text, nullptr);
    box->show();
    // Layout and scroll bar range are settled only once the box is shown and its events have run;
    // measured earlier, the sizes would mean nothing.
    QApplication::processEvents();
    auto* scroll = box->findChild<QScrollArea*>(QStringLiteral("scrlText"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Закрытие случая"));
    EXPECT_LE(box->height(), area.height());
    // A scroll bar maximum above 0 means the text is taller than the visible part.
    EXPECT_EQ(scroll->verticalScrollBar()->maximum() > 0, c.Scrolls);
    if (c.Scrolls) {
      EXPECT_EQ(box->y(), area.top());
    }
    // Each CR of the text must become one line feed in the label, none lost and none doubled.
    EXPECT_EQ(box->findChild<QLabel*>(QStringLiteral("lblText"))->text().count(QLatin1Char('\n')),
              c.Text.count(QLatin1Char('\r')));
  }
  // An empty handler brings back the default one, which opens a real dialog; the previous handler
  // is kept to be restored after the loop.
  const TMsgHandler prev = SetMsgHandler({});
  for (const bool ok : {true, false}) {
    // This must come before the question, because AskOkCancelLong does not return until the dialog
    // is closed.
    OnModal<QDialog>([ok](QDialog* d) {
      auto* buttons = d->findChild<QDialogButtonBox*>();
      buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    });
    EXPECT_EQ(AskOkCancelLong(QStringLiteral("Закрытие случая"), longText), ok);
  }
  SetMsgHandler(prev);
  MsgRecorder rec(false);
  EXPECT_FALSE(AskOkCancelLong(QStringLiteral("Закрытие случая"), QStringLiteral("Закрыть случай?")));
  ASSERT_EQ(rec.Boxes().size(), 1u);
  // The kind follows the function called, not the length: this short text is still recorded as the
  // long form.
  EXPECT_EQ(rec.Boxes()[0].Kind, TMsgKind::OkCancelLong);
  EXPECT_EQ(rec.Boxes()[0].Title, QStringLiteral("Закрытие случая"));
  ClearScreenGeometryOverride();
}

// Every kind of box breaks its lines at CR, CR LF and LF alike: the shown
// label holds one line per part; the recorder keeps the text as given.
TEST(DTools2Msg, BoxesBreakLinesAtCarriageReturns) {
  struct Case {
    QString Text;
    QStringList Lines;
  };
  const QStringList three = {QStringLiteral("Начало: 10:00"), QStringLiteral("Конец: 10:05"),
                             QStringLiteral("Всего: 5 мин")};
  // CR LF has to count as one break, or the second row would give empty lines between the parts.
  // Two CRs in a row are two breaks, so the last row keeps its empty middle line.
  const Case cases[] = {
      {three.join(QLatin1Char('\r')), three},
      {three.join(QLatin1String("\r\n")), three},
      {three.join(QLatin1Char('\n')), three},
      {QStringLiteral("Поля:\r\rNPOLIS"), {QStringLiteral("Поля:"), QString(), QStringLiteral("NPOLIS")}},
  };
  const TMsgHandler prev = SetMsgHandler({});
  for (const TMsgKind kind : {TMsgKind::Error, TMsgKind::Info, TMsgKind::Warning, TMsgKind::YesNo,
                              TMsgKind::YesNoDefNo, TMsgKind::OkCancel, TMsgKind::YesNoCancel}) {
    for (const Case& c : cases) {
      const std::unique_ptr<QMessageBox> box = NewMsgBox(kind, QStringLiteral("Корвина"), c.Text, nullptr);
      box->show();
      QApplication::processEvents();
      // This is the name Qt itself gives to the text label inside a QMessageBox.
      auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
      ASSERT_NE(label, nullptr);
      // As plain text, line feeds start new rows and a character such as < shows as typed; rich
      // text would fold the breaks into spaces.
      EXPECT_EQ(label->textFormat(), Qt::PlainText);
      EXPECT_EQ(label->text().split(QLatin1Char('\n')), c.Lines) << int(kind) << qPrintable(c.Text);
      // Each line is drawn on its own row: the label is as tall as its lines.
      EXPECT_GE(label->sizeHint().height(), int(c.Lines.size()) * label->fontMetrics().height()) << int(kind);
      box->close();
    }
  }
  // The default handler shows the same box.
  OnModal<QMessageBox>([&](QMessageBox* m) {
    EXPECT_EQ(m->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text().split(QLatin1Char('\n')), three);
    m->button(QMessageBox::Ok)->click();
  });
  ShowInfoMsg(three.join(QLatin1Char('\r')));
  SetMsgHandler(prev);
  // With a recorder in place no box is built, so the text arrives with its CRs: the breaks are
  // changed while building the box, not in ShowInfoMsg.
  MsgRecorder rec(true);
  ShowInfoMsg(three.join(QLatin1Char('\r')));
  EXPECT_EQ(rec.Last(), three.join(QLatin1Char('\r')));
}

// Under a forced close no question is put: a window's "changes not written"
// question answers "drop" with no box; every other box is answered No /
// Cancel whatever a handler would say, and a recorder sees it marked.
TEST(ForcedClose, AsksNoOne) {
  MsgRecorder rec(true);
  // These queued answers would say Yes and supply a text, so the refusals below can only come from
  // the forced close.
  rec.QueueYesNoCancel(TMsgAnswer::Yes);
  rec.QueueInput(QStringLiteral("ответ"));
  QString value = QStringLiteral("было");
  {
    // The forced close lasts as long as this object, so the inner braces decide where it ends.
    const TForcedClose forced;
    EXPECT_TRUE(ForcedCloseActive());
    EXPECT_TRUE(AskDropChanges(QStringLiteral("Изменения не записаны. Закрыть все равно?")));
    EXPECT_TRUE(AskDropChanges(QStringLiteral("Изменения не записаны. Выходить всё равно?"), TMsgKind::OkCancel));
    // Checked before the other questions add their boxes, so it speaks for the two AskDropChanges
    // calls alone.
    EXPECT_TRUE(rec.Boxes().empty());
    EXPECT_FALSE(AskYesNo(QStringLiteral("Удалить?")));
    EXPECT_FALSE(AskOkCancel(QStringLiteral("Продолжить?")));
    EXPECT_EQ(AskYesNoCancel(QStringLiteral("Сохранить?")), TMsgAnswer::Cancel);
    EXPECT_FALSE(InputQuery(QStringLiteral("Ввод"), QStringLiteral("Номер:"), value));
    ShowErrorMsg(QStringLiteral("Ошибка"));
  }
  EXPECT_FALSE(ForcedCloseActive());
  // A refused input must leave the caller's value as it was, not take the queued text.
  EXPECT_EQ(value, QStringLiteral("было"));
  // The four are the yes/no, OK/Cancel and three-way questions and the error message; the input
  // query is counted under Inputs instead.
  ASSERT_EQ(rec.Boxes().size(), 4u);
  for (const MsgRecorder::Box& b : rec.Boxes()) EXPECT_TRUE(b.ForcedClose) << b.Text.toStdString();
  EXPECT_EQ(rec.Inputs().size(), 1u);
  // Outside it the questions are put again, and answered.
  EXPECT_TRUE(AskDropChanges(QStringLiteral("Изменения не записаны. Закрыть все равно?")));
  // AskDropChanges gives true here as well, but now from the recorder's answer; the fifth box is
  // what tells the two cases apart.
  ASSERT_EQ(rec.Boxes().size(), 5u);
  EXPECT_FALSE(rec.Boxes().back().ForcedClose);
  EXPECT_EQ(rec.Boxes().back().Text, QStringLiteral("Изменения не записаны. Закрыть все равно?"));
}
