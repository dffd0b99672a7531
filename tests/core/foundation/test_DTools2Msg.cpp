#include "DTools2Msg.h"
#include "MsgRecorder.h"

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
