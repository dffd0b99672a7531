// Test entry: the Firebird root folder of the build, one QApplication
// (offscreen unless told otherwise) for the whole test program, then GoogleTest.
// A test sharing a folder beside the test programs holds its lock
// (SharedFolder.h). A modal window that no test answers would wait for ever: the watchdog
// fails the running test and closes it. Each test ends with its own modal
// waiters and window-class stand-ins (TestScope.h).
#include "AppHandlers.h"
#include "DMImage.h"
#include "DTools2Msg.h"
#include "FbRoot.h"
#include "LongWork.h"
#include "ProgramStart.h"
#include "RowWriteCheck.h"
#include "SharedFolder.h"
#include "TestScope.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

constexpr qint64 cModalPatienceMs = 120000;

void WatchModalWindows(QTimer& timer) {
  static QPointer<QWidget> seen;
  static QElapsedTimer since;
  QObject::connect(&timer, &QTimer::timeout, [] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != seen) {
      seen = modal;
      since.start();
      return;
    }
    if (!modal || since.elapsed() < cModalPatienceMs) return;
    ADD_FAILURE() << "A modal window was left waiting for an answer: " << modal->metaObject()->className() << " \""
                  << modal->windowTitle().toStdString() << "\"";
    if (auto* dialog = qobject_cast<QDialog*>(modal))
      dialog->reject();
    else
      modal->close();
    seen = nullptr;
  });
  timer.start(1000);
}

// The tests' own exception handler: the box shows the message as it is, so
// a test asserts the text a routine raised; the programs' translating
// handler (StartProgram) has tests of its own. Set again before every test:
// a test that starts a program installs the translating one for good.
void SetTestExceptionHandler() {
  SetAppExceptionHandler([](QObject*, const std::exception& e) { ShowErrorMsg(ExceptionMessage(e)); });
}

constexpr qint64 cLongestGapMs = 250;
constexpr qint64 cCancelEndsWithinMs = 1000;

void WatchLongWork() {
  TLongWork::TRunObserver observer;
  observer.InPlaceCall = [](const QString& call, const QString& sql, const QString& panel) {
    ADD_FAILURE() << "An engine call made in place on the GUI thread under a long work (" << call.toStdString()
                  << "): " << sql.simplified().toStdString() << "; panel \"" << panel.toStdString() << "\"";
  };
  observer.RunEnded = [](const TLongWork::TRun& run) {
    // The GUI thread's own time between two turns: a loop that neither turns
    // nor steps shows whatever the machine's load (the wall time between
    // the turns grows with the other programs a test run shares it with).
    EXPECT_LE(run.LongestBusyMs, cLongestGapMs)
        << "The loop stood still " << run.LongestBusyMs << " ms (" << run.LongestGapMs
        << " ms of the clock) in a long work; panel \"" << run.PanelText.toStdString() << "\"";
    EXPECT_LE(run.CancelToEndMs, cCancelEndsWithinMs)
        << "Cancel took " << run.CancelToEndMs << " ms to end a long work; panel \"" << run.PanelText.toStdString()
        << "\"";
  };
  TLongWork::SetRunObserver(std::move(observer));
}

class TTestExceptionHandler : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { SetTestExceptionHandler(); }
  void OnTestEnd(const ::testing::TestInfo&) override { TLongWork::ForgetPendingTell(); }
};

}  // namespace

int main(int argc, char** argv) {
  // The source and build folders of the tests, when CTest did not give them.
  if (qEnvironmentVariableIsEmpty("CORVINA_SOURCE_DIR")) qputenv("CORVINA_SOURCE_DIR", CORVINA_TEST_SOURCE_DIR);
  if (qEnvironmentVariableIsEmpty("CORVINA_BINARY_DIR")) qputenv("CORVINA_BINARY_DIR", CORVINA_TEST_BINARY_DIR);
  SetFirebirdRoot();  // before the Firebird client is first used
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("CorvinaTests"));
  // A test's last window closing must not post the quit that would end the
  // next test's first modal loop (a dialog rejected before it was shown).
  QApplication::setQuitOnLastWindowClosed(false);
  SetTestExceptionHandler();
  // Rendered windows show the program's pictures, dates and Qt texts, whatever LANG says.
  // (A test of the programs' own start asks for neither with CORVINA_TEST_BARE_START.)
  if (!qEnvironmentVariableIsSet("CORVINA_TEST_BARE_START")) {
    SetProgramIconTheme();
    SetProgramLocale();
  }
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new TTestExceptionHandler);
  InstallTestScope();
  InstallSharedFolderLocks();
  // Every statement that writes a row by its key goes through the row-write mechanism.
  InstallKeyedRowCheck();
  WatchLongWork();
  QTimer watchdog;
  WatchModalWindows(watchdog);
  return RUN_ALL_TESTS();
}
