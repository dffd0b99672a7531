#include "DTools2Msg.h"
#include "MsgRecorder.h"

#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(DTools2Msg, BoxesCarryTitleAndAnswer) {
  SetAppTitle(QStringLiteral("Корвина"));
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
  };
  for (const Case& c : cases) {
    const std::unique_ptr<QMessageBox> box = NewMsgBox(c.Kind, QStringLiteral("Корвина"), QStringLiteral("?"), nullptr);
    EXPECT_EQ(box->icon(), c.Icon) << int(c.Kind);
    EXPECT_EQ(box->standardButtons(), c.Buttons) << int(c.Kind);
    EXPECT_EQ(box->standardButton(box->defaultButton()), c.Default) << int(c.Kind);
  }
  MsgRecorder rec(true);
  ShowWarningMsg(QStringLiteral("Внимание"));
  EXPECT_TRUE(AskYesNoDefNo(QStringLiteral("Вы хорошо подумали?")));
  ASSERT_EQ(rec.Boxes().size(), 2u);
  EXPECT_EQ(rec.Boxes()[0].Kind, TMsgKind::Warning);
  EXPECT_EQ(rec.Boxes()[1].Kind, TMsgKind::YesNoDefNo);
}
