// The calculation dialog offscreen: the period edit and its arrows, the item
// lines and their choice, the preparation's result, the run followed in the
// log, and closing refused while it runs.
#include "ButtonExt.h"
#include "CheckListBox.h"
#include "DMObj.h"
#include "DMOssidIB.h"
#include "MsgRecorder.h"
#include "PlugInPrm.h"
#include "PrmCalcOssidIB.h"
#include "RegistryFixture.h"
#include "Screenshot.h"
#include "UframeChLstBox.h"
#include "UnGlbVar.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>

namespace {
// The institution shared by the global block and by each calculation item, so the dialog's list
// and the fixture rows refer to the same one.
const int cLpu = 5;

class PrmCalcOssidIB : public RegistryTest {
protected:
  void SetUp() override {
    RegistryTest::SetUp();
    TGlbVar* glb = GlbVarGet(DtMdObj());
    glb->LpuId = cLpu;
    glb->GlbvDayBeg = 1;
    glb->GlbvMonthIndicBeg = -1;  // the calendar month
    // Items 1 and 2 become the two lines of March 2024 and item 3 the single line of December
    // 2023. Item 4 gets no line of its own: it shows up in lstBxExcept as an exception, so March
    // still counts two lines.
    Fix().TypePay(1, 1, -1)
        .HdItm(1, 202403, cLpu, 1, QDate(2024, 3, 1), QDate(2024, 3, 31))
        .HdItm(2, 202403, cLpu, -1, QDate(2024, 3, 1), QDate(2024, 3, 31))
        .HdItm(3, 202312, cLpu, 1, QDate(2023, 12, 1), QDate(2023, 12, 31))
        .HdItm(4, 202403, cLpu, -1, QDate(2024, 2, 20), QDate(2024, 3, 10), 2)
        .Exec(QStringLiteral("UPDATE OSSIDHDITM SET RGNTP_ID = 2 WHERE OSSIDHDITM_ID = 4"));
    Module = std::make_unique<TDtMdOssidIB>(nullptr, DtMdObj());
    Prm.OssidHdId = 202403;
    // The set "1" makes the payment type line start checked, while the contract line starts
    // unchecked.
    Prm.OssidHdItmIdSet.Set(QStringLiteral("1"));
  }
  void TearDown() override {
    // Module was built on DtMdObj(), so it is destroyed before the base class tears down.
    Module.reset();
    RegistryTest::TearDown();
  }
  QStringList Lines(TfrmPrmCalcOssidIB& dlg) {
    QStringList out;
    TCheckListBox* box = dlg.frameChLstBx->chLstBox;
    // Each row is written as "+" or "-" followed by its text, so one list comparison covers order,
    // wording and check state together.
    for (int i = 0; i < box->Count(); ++i) out << QStringLiteral("%1%2").arg(box->Checked(i) ? "+" : "-", box->ItemText(i));
    return out;
  }
  void Leave(TfrmPrmCalcOssidIB& dlg, const QString& text) {
    dlg.mEdYrMn->setText(text);
    // QLineEdit does not emit editingFinished on setText, only on Return or loss of focus, so the
    // signal is emitted by hand to run the dialog's period check.
    emit dlg.mEdYrMn->editingFinished();
  }
  TReestrPrm Prm;
  std::unique_ptr<TDtMdOssidIB> Module;
};

TEST_F(PrmCalcOssidIB, PeriodItemsAndChoice) {
  MsgRecorder msgs;
  TfrmPrmCalcOssidIB dlg(nullptr, &Prm, Module.get(), DtMdObj());
  dlg.show();
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Параметры расчета реестра"));
  EXPECT_EQ(dlg.mEdYrMn->text(), QStringLiteral("2024.03"));
  EXPECT_EQ(Lines(dlg), (QStringList{QStringLiteral("-Услуги по договору (01.03.2024 - 31.03.2024)"),
                                     QStringLiteral("+1, Вид оплаты 1 (01.03.2024 - 31.03.2024)")}));
  // The selected item's exceptions, the full text also as the tooltip.
  ASSERT_EQ(dlg.lstBxExcept->count(), 1);
  EXPECT_EQ(dlg.lstBxExcept->item(0)->text(),
            QStringLiteral("Межтерриториальные расчеты; Период: 20.02.2024 - 10.03.2024"));
  EXPECT_EQ(dlg.lstBxExcept->item(0)->toolTip(), dlg.lstBxExcept->item(0)->text());
  dlg.lstBxExcept->setCurrentRow(0);
  EXPECT_TRUE(dlg.btnDel->isEnabled());
  SaveScreenshot(dlg, QStringLiteral("frmPrmCalcOssidIB"));
  // The answer has to be queued first, because the confirmation is asked inside click().
  msgs.QueueAnswer(true);
  dlg.btnDel->click();
  EXPECT_EQ(msgs.Last(), QStringLiteral("Удалить исключение: Межтерриториальные расчеты; Период: 20.02.2024 - 10.03.2024"))
      << qPrintable(msgs.Texts().join('\n'));
  EXPECT_EQ(dlg.lstBxExcept->count(), 0);
  EXPECT_FALSE(dlg.btnDel->isEnabled());

  Leave(dlg, QStringLiteral("2024.13"));
  EXPECT_EQ(msgs.Last(), QStringLiteral("Месяц должен быть в диапазоне 01..12"));
  // The refused month 13 leaves the block on 202403; month 00 below tests the other end of the
  // range.
  EXPECT_EQ(Prm.OssidHdId, 202403);
  Leave(dlg, QStringLiteral("2024.00"));
  EXPECT_EQ(Prm.OssidHdId, 202403);
  EXPECT_EQ(Lines(dlg).size(), 2);

  dlg.frameChLstBx->spBtnCheckAll->click();
  // With both lines checked the set is stored as "-1" and not as a list of codes.
  EXPECT_EQ(Prm.OssidHdItmIdSet.Get(), QStringLiteral("-1"));
  // No editingFinished follows this setText, so Prm still holds 202403. The arrow must therefore
  // step from the text: one month below 2024.01 is 2023.12, stored as 202312, not 202400.
  dlg.mEdYrMn->setText(QStringLiteral("2024.01"));
  dlg.btnDown->click();
  EXPECT_EQ(dlg.mEdYrMn->text(), QStringLiteral("2023.12"));
  EXPECT_EQ(Prm.OssidHdId, 202312);
  // A change of period drops the earlier choice: the "-1" becomes an empty set and the December
  // line comes unchecked.
  EXPECT_EQ(Prm.OssidHdItmIdSet.Get(), QString());
  EXPECT_EQ(Lines(dlg), QStringList{QStringLiteral("-1, Вид оплаты 1 (01.12.2023 - 31.12.2023)")});
  dlg.btnUp->click();
  EXPECT_EQ(dlg.mEdYrMn->text(), QStringLiteral("2024.01"));

  msgs.Clear();
  dlg.btnPrepare->click();
  // An assertion, because Boxes()[0] is read next.
  ASSERT_EQ(msgs.Boxes().size(), 1u);
  EXPECT_EQ(msgs.Boxes()[0].Kind, TMsgKind::Info);
  EXPECT_FALSE(msgs.Last().isEmpty());
}

TEST_F(PrmCalcOssidIB, RunIsLoggedAndClosingIsRefusedWhileRunning) {
  MsgRecorder msgs;
  TfrmPrmCalcOssidIB dlg(nullptr, &Prm, Module.get(), DtMdObj());
  dlg.show();
  bool refused = false;
  // The timer can fire only once events are processed, which happens inside btnCalc->click(), so
  // the lambda runs in the middle of the calculation. The state is captured there because the run
  // is over when click() returns.
  QTimer::singleShot(0, &dlg, [&] {
    dlg.close();
    dlg.btnClose->click();
    refused = dlg.isVisible() && dlg.Running() && !dlg.btnClose->isEnabled() && dlg.btnCancel->isEnabled();
  });
  dlg.btnCalc->click();
  EXPECT_TRUE(refused);
  EXPECT_FALSE(dlg.Running());
  EXPECT_EQ(Prm.OssidHdItmIdSet.Get(), QStringLiteral("1"));
  const QStringList log = dlg.memMsgLog->toPlainText().split(QLatin1Char('\n'));
  // The log opens with the text of the checked line, and the deletion step may be logged just
  // once.
  EXPECT_EQ(log.first(), QStringLiteral("1, Вид оплаты 1 (01.03.2024 - 31.03.2024)"));
  EXPECT_TRUE(log.filter(QRegularExpression(QStringLiteral("^Удаление предыдущего расчета: \\d\\d:\\d\\d:\\d\\d$"))).size() == 1)
      << qPrintable(log.join('\n'));
  EXPECT_TRUE(msgs.Last().startsWith(QStringLiteral("Расчет реестра завершен, время: ")));
  EXPECT_EQ(dlg.prBarStatMn->value(), 1);

  // Nothing checked: no run.
  dlg.frameChLstBx->spBtnUnCheckAll->click();
  dlg.btnCalc->click();
  EXPECT_EQ(msgs.Last(), QStringLiteral("Расчет не выполнен\nНе выбран вид расчета"));
  // The button that was disabled during the run closes the dialog now.
  dlg.btnClose->click();
  EXPECT_FALSE(dlg.isVisible());
}
// Freed while shown with the focus in the period edit (the base hides it on
// its way out): the edit's focus-out no longer reaches the dialog.
TEST_F(PrmCalcOssidIB, FreedWhileShownRunsNoPeriodCheck) {
  MsgRecorder msgs;
  auto dlg = std::make_unique<TfrmPrmCalcOssidIB>(nullptr, &Prm, Module.get(), DtMdObj());
  dlg->show();
  dlg->activateWindow();
  dlg->mEdYrMn->setFocus();
  QCoreApplication::processEvents();
  // Without real focus the destruction would cause no focus-out, and the test would pass without
  // testing anything.
  ASSERT_TRUE(dlg->mEdYrMn->hasFocus());
  // Month 13 would bring up a message if the period check ran, so an empty message list shows that
  // it did not.
  dlg->mEdYrMn->setText(QStringLiteral("2024.13"));
  dlg.reset();
  EXPECT_EQ(msgs.Texts(), QStringList());
  EXPECT_EQ(Prm.OssidHdId, 202403);
}
}  // namespace
