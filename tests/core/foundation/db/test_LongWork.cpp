// The long-work scope of a progress panel: the engine calls run on its
// helper thread while the loop turns, "Отмена" stops a statement inside the
// engine, the operation leaves by its failure path (nothing written, the
// text shown once), and a re-entrant event cannot use a statement that runs.
#include "AppHandlers.h"
#include "DMObj.h"
#include "DbFixture.h"
#include "Exceptions.h"
#include "IBSQL.h"
#include "Indic.h"
#include "LongWork.h"
#include "LongWorkCancel.h"
#include "MsgRecorder.h"
#include "WriteScope.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const QString cSlowBlock = QStringLiteral(
    "EXECUTE BLOCK AS DECLARE I BIGINT = 0; DECLARE T TIMESTAMP; BEGIN T = CAST('NOW' AS TIMESTAMP); "
    "WHILE (DATEDIFF(MILLISECOND FROM T TO CAST('NOW' AS TIMESTAMP)) < %1) DO I = I + 1; END");

class LongWorkTest : public DbTest {
protected:
  // A long work as the operations run it: a panel with "Отмена", three
  // inserts in a write scope, a failure shown by the operation (or, with
  // silent, left to the application's handler).
  bool RunThree(bool silent = false) {
    TfrmIndic indic(TIndicCancel::Stops);
    indic.Start(3);
    try {
      TWriteScope scope(DtMdObj()->IBTrWrite(), TWriteScope::RefuseCallers);
      TIBSQL q;
      q.SetDatabase(DtMdObj()->Database());
      q.SetTransaction(DtMdObj()->IBTrWrite());
      q.SetSQL(QStringLiteral("INSERT INTO GLBVAR (LPU_ID, GLBV_CD) VALUES (1, :CD)"));
      for (int i = 0; i < 3; ++i) {
        q.ParamByName(QStringLiteral("CD")).SetAsString(QStringLiteral("LW%1").arg(i));
        q.ExecQuery();
        indic.StepIt();
      }
      scope.Commit();
      return true;
    } catch (const std::exception& e) {
      if (silent)
        AppHandleException(nullptr, e);
      else
        ShowErrorMsg(ExceptionMessage(e));
      return false;
    }
  }
  int Written() const { return ValueCommitted("SELECT COUNT(*) FROM GLBVAR WHERE GLBV_CD STARTING 'LW'").toInt(); }
};

TEST_F(LongWorkTest, TheLoopTurnsWhileTheEngineWorks) {
  QLineEdit before;
  before.show();
  TfrmIndic indic;
  indic.Start(1);
  ASSERT_TRUE(TLongWork::Current());
  // The window that stood before gets no input while the work runs.
  QTest::keyClick(&before, Qt::Key_A);
  EXPECT_EQ(before.text(), QString());
  EXPECT_FALSE(QApplication::activeModalWidget());
  int ticks = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
  ticker.start(20);
  TIBSQL q;
  q.SetDatabase(DtMdObj()->Database());
  q.SetTransaction(DtMdObj()->IBTrRead());
  q.SetSQL(cSlowBlock.arg(600));
  // A re-entrant event cannot touch the statement the helper runs.
  QString refused;
  QTimer::singleShot(100, [&] {
    try {
      q.Close();
    } catch (const std::exception& e) {
      refused = ExceptionMessage(e);
    }
  });
  q.ExecQuery();
  EXPECT_GE(ticks, 15);
  EXPECT_EQ(refused, QStringLiteral("Запрос ещё выполняется"));
  // Escape does not end the panel.
  QTest::keyClick(&indic, Qt::Key_Escape);
  EXPECT_TRUE(indic.isVisible());
  indic.hide();
  EXPECT_FALSE(TLongWork::Current());
  QTest::keyClick(&before, Qt::Key_A);
  EXPECT_EQ(before.text(), QStringLiteral("a"));
}

class LongWorkCancel : public LongWorkTest, public ::testing::WithParamInterface<TCancelHow> {};

TEST_P(LongWorkCancel, MidWayLeavesNothing) {
  MsgRecorder boxes;
  TLongWorkCancel cancel(GetParam());
  EXPECT_FALSE(RunThree());
  ASSERT_TRUE(cancel.Pressed());
  EXPECT_LT(cancel.MsSinceCancel(), 1000);
  QCoreApplication::processEvents();
  EXPECT_EQ(Written(), 0);
  EXPECT_EQ(boxes.Texts(), QStringList{ECancelled::Text()});
}

INSTANTIATE_TEST_SUITE_P(Core, LongWorkCancel,
                         ::testing::Values(TCancelHow::AtStatement, TCancelHow::InEngine),
                         [](const auto& info) { return std::string(CancelHowName(info.param)); });

TEST_F(LongWorkTest, AnOperationThatStaysSilentGetsTheTextFromTheScope) {
  MsgRecorder boxes;
  TLongWorkCancel cancel(TCancelHow::AtStatement);
  EXPECT_FALSE(RunThree(true));
  EXPECT_TRUE(boxes.Texts().isEmpty());
  QCoreApplication::processEvents();
  EXPECT_EQ(boxes.Texts(), QStringList{ECancelled::Text()});
  EXPECT_EQ(Written(), 0);
}

TEST_F(LongWorkTest, WithoutACancelTheWorkIsKept) {
  MsgRecorder boxes;
  EXPECT_TRUE(RunThree());
  QCoreApplication::processEvents();
  EXPECT_EQ(Written(), 3);
  EXPECT_TRUE(boxes.Texts().isEmpty());
}

}  // namespace
