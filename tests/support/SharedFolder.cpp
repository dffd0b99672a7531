/*
 * Makes tests of separate processes take turns on a shared folder. A listener looks up each
 * starting test in a list read once, holds that lock's file until the test ends and notes the
 * lock's name in gHeld. SharedFolder compares that name with the folder's own and fails the
 * running test on a mismatch.
 */
#include "SharedFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

QString LockName(TSharedFolder folder) {
  return folder == TSharedFolder::Report ? QStringLiteral("CorvinaDefaultReportFolder")
                                         : QStringLiteral("CorvinaInitXmlFolder");
}

QString FullName(const ::testing::TestInfo& info) {
  return QStringLiteral("%1.%2").arg(QString::fromUtf8(info.test_suite_name()), QString::fromUtf8(info.name()));
}

// Each listed test's lock, from tests/SharedFolderTests.txt.
const QHash<QString, QString>& Listed() {
  static const QHash<QString, QString> listed = [] {
    QHash<QString, QString> locks;
    QFile f(qEnvironmentVariable("CORVINA_SOURCE_DIR") + QStringLiteral("/tests/SharedFolderTests.txt"));
    // Without the list the map is empty: no test takes a lock, and each call of SharedFolder
    // reports a failure.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return locks;
    while (!f.atEnd()) {
      const QString line = QString::fromUtf8(f.readLine()).trimmed();
      if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
      const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
      // The lock comes first, then the test: "CorvinaInitXmlFolder Suite.Name" is stored under
      // "Suite.Name". A test has one lock at most, since a later line for it replaces the earlier.
      if (fields.size() == 2) locks.insert(fields[1], fields[0]);
    }
    return locks;
  }();
  return listed;
}

// The lock the running test holds, and its file.
QString gHeld;
int gHeldFile = -1;

class TSharedFolderLocks : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo& info) override {
    const QString lock = Listed().value(FullName(info));
    if (lock.isEmpty()) return;
    // Beside the test programs, so every program of this build shares it.
    const QByteArray path =
        QFile::encodeName(qEnvironmentVariable("CORVINA_BINARY_DIR") + QStringLiteral("/tests/.%1.lock").arg(lock));
    // O_CLOEXEC keeps a program launched by the test from inheriting the descriptor, which would
    // hold the lock beyond the test's end.
    gHeldFile = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (gHeldFile < 0) {
      ADD_FAILURE() << "the folder lock " << path.constData() << " cannot be opened";
      return;
    }
    // Blocks until the other holder lets go; a signal can interrupt the wait, which is then taken
    // up again.
    while (::flock(gHeldFile, LOCK_EX) != 0 && errno == EINTR) {
    }
    gHeld = lock;
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    // Closing the descriptor releases the lock; the file itself stays for the next test.
    if (gHeldFile >= 0) ::close(gHeldFile);
    gHeldFile = -1;
    gHeld.clear();
  }
};

}  // namespace

QString SharedFolderPath(TSharedFolder folder) {
  return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                         (folder == TSharedFolder::Report ? QStringLiteral("/../Report") : QStringLiteral("/../Init/XML")));
}

QString SharedFolder(TSharedFolder folder) {
  const QString path = SharedFolderPath(folder);
  if (gHeld != LockName(folder)) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    ADD_FAILURE() << (info ? FullName(*info).toStdString() : std::string("a test")) << " uses " << path.toStdString()
                  << ", which the test programs share: list it with " << LockName(folder).toStdString()
                  << " in tests/SharedFolderTests.txt";
  }
  QDir().mkpath(path);
  return path;
}

// The listener list takes ownership of the object. Its start and end events enclose the fixture's
// construction, SetUp and TearDown, so these run under the lock too.
void InstallSharedFolderLocks() { ::testing::UnitTest::GetInstance()->listeners().Append(new TSharedFolderLocks); }
