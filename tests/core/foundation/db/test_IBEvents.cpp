// Database events: a posting of another attachment and of another process
// reaches the main thread of this one.
#include "DbFixture.h"
#include "IBDatabase.h"
#include "IBEvents.h"
#include "IBSQL.h"
#include "IBTransaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Subscribes to two event names on the fixture's connection and collects what arrives as
// "name:count" strings. The postings come from a second attachment or a second process, and
// delivery depends on the Qt event loop, so a test has to call WaitFor before it looks at
// received. The handler is connected before registration, and TearDown unregisters while the
// connection is still open.
class IBEventsTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    events.SetDatabase(Db());
    events.Events() << "CLOSE_APPLICATION" << "OTHER_EVENT";
    QObject::connect(&events, &TIBEvents::EventAlert, [this](const QString& name, int count) {
      // The lambda is connected without a receiver object, so it runs in whichever thread emits
      // the signal; this proves that the signal is emitted in the main thread.
      EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
      received << QStringLiteral("%1:%2").arg(name).arg(count);
    });
    events.RegisterEvents();
  }
  void TearDown() override {
    events.UnRegisterEvents();
    DbTest::TearDown();
  }
  // Processes events until something arrived or the time is up.
  void WaitFor(int expected, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (received.size() < expected && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::processEvents();  // and nothing more after it
  }
  void Post(TIBDatabase* db, const QString& name) {
    TIBTransaction tr;
    tr.SetDefaultDatabase(db);
    TIBSQL q;
    q.SetTransaction(&tr);
    q.SetSQL("EXECUTE BLOCK (E VARCHAR(64) = :E) AS BEGIN POST_EVENT E; END");
    q.ParamByName("E").SetAsString(name);
    q.ExecQuery();
    // The engine delivers a posted event at commit; a rollback would discard it.
    tr.Commit();
  }
  TIBEvents events;
  QStringList received;
};

TEST_F(IBEventsTest, RegistrationAloneDeliversNothing) {
  // Nothing is expected, so this wait lasts the full 500 ms.
  WaitFor(1, 500);
  EXPECT_TRUE(received.isEmpty()) << received.join(",").toStdString();
}

TEST_F(IBEventsTest, PostingOfAnotherAttachmentArrives) {
  auto other = OpenConnection();
  Post(other.get(), "CLOSE_APPLICATION");
  // Waiting between the two postings keeps them as separate deliveries in a known order.
  WaitFor(1);
  Post(other.get(), "OTHER_EVENT");
  WaitFor(2);
  EXPECT_EQ(received, QStringList({"CLOSE_APPLICATION:1", "OTHER_EVENT:1"}));
}

TEST_F(IBEventsTest, PostingOfAnotherProcessArrives) {
  QProcess poster;
  poster.start(QStringLiteral(CORVINA_EVENT_POSTER), {DbPath(), "CLOSE_APPLICATION"});
  ASSERT_TRUE(poster.waitForFinished(20000));
  // The poster exits with 2 on wrong arguments and 1 on a database error, whose text it prints to
  // the standard error.
  ASSERT_EQ(poster.exitCode(), 0) << poster.readAllStandardError().toStdString();
  WaitFor(1);
  EXPECT_EQ(received, QStringList({"CLOSE_APPLICATION:1"}));
}

}  // namespace
