// The check-box-and-combo frame of the report dialogs: filling, the chosen
// value back, the combo shown only while the box is checked.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "AppType.h"
#include "StrList.h"
#include "UframeCmbBox.h"
#include "UframeCmbBx.h"

namespace {
class FrameCmbBx : public ::testing::Test {
protected:
  void SetUp() override {
    Items.AddObject(QStringLiteral("Первый"), new TObjVar(10));
    Items.AddObject(QStringLiteral("Второй с длинным названием"), new TObjVar(20));
    Items.AddObject(QStringLiteral("Пустой"), new TObjVar());
  }
  TStringList Items{true};
};
}  // namespace

TEST_F(FrameCmbBx, EnterFillsAndExitTakesTheValueBack) {
  QWidget host;
  TframeCmbBx frame(&host);
  EXPECT_EQ(frame.PrmId, 0);
  EXPECT_FALSE(frame.IsChecked);
  frame.SetPrmName(QStringLiteral("Вид счета"));
  frame.SetItems(&Items);
  frame.SetPrmId(20);
  frame.SetChecked(true);
  host.show();
  frame.FrameEnter();
  EXPECT_EQ(frame.chkBx->text(), QStringLiteral("Вид счета:"));
  EXPECT_TRUE(frame.chkBx->isChecked());
  EXPECT_EQ(frame.cmbBx->count(), 3);
  EXPECT_EQ(frame.cmbBx->currentText(), QStringLiteral("Второй с длинным названием"));
  EXPECT_TRUE(frame.cmbBx->isVisible());

  // Clicking the box hides and shows the combo.
  frame.chkBx->click();
  EXPECT_FALSE(frame.cmbBx->isVisible());
  // Left clear, the selected value still comes back; the caller goes by the flag.
  frame.cmbBx->setCurrentIndex(0);
  frame.FrameExit();
  EXPECT_FALSE(frame.IsChecked);
  EXPECT_EQ(frame.PrmId, 10);
  frame.chkBx->click();
  EXPECT_TRUE(frame.cmbBx->isVisible());

  // An empty value gives -1.
  frame.cmbBx->setCurrentIndex(2);
  frame.FrameExit();
  EXPECT_EQ(frame.PrmId, -1);
}

TEST_F(FrameCmbBx, UnknownValueShowsTheFirstItemAndResetClears) {
  QWidget host;
  TframeCmbBx frame(&host);
  frame.SetItems(&Items);
  frame.SetPrmId(99);
  host.show();
  frame.FrameEnter();
  EXPECT_EQ(frame.cmbBx->currentText(), QStringLiteral("Первый"));
  EXPECT_FALSE(frame.cmbBx->isVisible());  // not chosen
  frame.FrameExit();
  EXPECT_EQ(frame.PrmId, 10);

  // The list drops down as wide as its widest item plus 25 pixels.
  frame.cmbBx->showPopup();
  EXPECT_EQ(frame.cmbBx->view()->minimumWidth(),
            QFontMetrics(host.font()).horizontalAdvance(QStringLiteral("Второй с длинным названием")) + 25);
  frame.cmbBx->hidePopup();

  frame.Reset();
  EXPECT_EQ(frame.PrmId, -1);
  EXPECT_TRUE(frame.PrmName.isEmpty());
  EXPECT_EQ(frame.Items, nullptr);
  EXPECT_FALSE(frame.IsChecked);
  // Without items the combo keeps what it holds.
  frame.FrameEnter();
  EXPECT_EQ(frame.cmbBx->count(), 3);
  EXPECT_EQ(frame.chkBx->text(), QStringLiteral(":"));
}

TEST_F(FrameCmbBx, FocusEnteringAndLeavingRunsEnterAndExit) {
  QWidget host;
  QLineEdit outside(&host);
  TframeCmbBx frame(&host);
  frame.move(0, 30);
  frame.SetItems(&Items);
  frame.SetPrmId(20);
  frame.SetChecked(true);
  host.show();
  host.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
  outside.setFocus();
  frame.chkBx->setFocus();
  EXPECT_EQ(frame.cmbBx->currentText(), QStringLiteral("Второй с длинным названием"));
  frame.cmbBx->setCurrentIndex(0);
  outside.setFocus();
  EXPECT_EQ(frame.PrmId, 10);
}
