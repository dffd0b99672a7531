#pragma once
// Failing file writes for tests: a file-size limit (the process's
// RLIMIT_FSIZE: past it every write fails with EFBIG, in libraries and in
// child processes too), a read-only folder that holds for root as well, a
// small full disk, and the check that a failed write left nothing behind.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <linux/capability.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace filefailure {

// While alive, no write of this process reaches past bytes of any file.
class TFileSizeLimit {
public:
  explicit TFileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &FOld);
    FOldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim = FOld;
    lim.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lim);
  }
  ~TFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &FOld);
    std::signal(SIGXFSZ, FOldSignal);
  }
  TFileSizeLimit(const TFileSizeLimit&) = delete;
  TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
  rlimit FOld{};
  void (*FOldSignal)(int) = nullptr;
};

// While alive, the process may open about spare more files: RLIMIT_NOFILE
// at the number of descriptors it holds plus spare (new descriptors take
// the lowest free numbers, so at least spare of them are left below it).
class TOpenFileLimit {
public:
  explicit TOpenFileLimit(rlim_t spare) {
    getrlimit(RLIMIT_NOFILE, &FOld);
    const rlim_t open = rlim_t(
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size());
    rlimit lim = FOld;
    lim.rlim_cur = std::min<rlim_t>(FOld.rlim_cur, open + spare);
    setrlimit(RLIMIT_NOFILE, &lim);
  }
  ~TOpenFileLimit() { setrlimit(RLIMIT_NOFILE, &FOld); }
  TOpenFileLimit(const TOpenFileLimit&) = delete;
  TOpenFileLimit& operator=(const TOpenFileLimit&) = delete;

private:
  rlimit FOld{};
};

// While alive, the calling thread writes like an ordinary user: the
// capabilities that let root write into any folder are out of its effective
// set (kept in the permitted one, so they come back after).
class TNoRootWrites {
public:
  TNoRootWrites() {
    FHeader.version = _LINUX_CAPABILITY_VERSION_3;
    FHeader.pid = 0;
    if (syscall(SYS_capget, &FHeader, FOld) != 0) return;
    __user_cap_data_struct now[2] = {FOld[0], FOld[1]};
    const unsigned drop = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
    now[0].effective &= ~drop;
    FDropped = syscall(SYS_capset, &FHeader, now) == 0;
  }
  ~TNoRootWrites() {
    if (FDropped) syscall(SYS_capset, &FHeader, FOld);
  }
  TNoRootWrites(const TNoRootWrites&) = delete;
  TNoRootWrites& operator=(const TNoRootWrites&) = delete;

private:
  __user_cap_header_struct FHeader{};
  __user_cap_data_struct FOld[2]{};
  bool FDropped = false;
};

// A folder nobody may write into while the object lives (made read-only,
// and root's override dropped), writable again after.
class TReadOnlyFolder {
public:
  explicit TReadOnlyFolder(const QString& path) : FPath(path) {
    QFile::setPermissions(FPath, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
  }
  ~TReadOnlyFolder() {
    QFile::setPermissions(FPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
  }
  TReadOnlyFolder(const TReadOnlyFolder&) = delete;
  TReadOnlyFolder& operator=(const TReadOnlyFolder&) = delete;

private:
  QString FPath;
  TNoRootWrites FNoRoot;
};

// A folder on a disk of its own of bytes (a tmpfs); Path() is empty when
// the process may not mount one.
class TSmallDisk {
public:
  explicit TSmallDisk(unsigned long bytes) {
    if (!FDir.isValid()) return;
    const QByteArray opts = "size=" + QByteArray::number(qulonglong(bytes));
    if (::mount("tmpfs", QFile::encodeName(FDir.path()).constData(), "tmpfs", 0, opts.constData()) == 0) FMounted = true;
  }
  ~TSmallDisk() {
    if (FMounted) ::umount2(QFile::encodeName(FDir.path()).constData(), MNT_DETACH);
  }
  TSmallDisk(const TSmallDisk&) = delete;
  TSmallDisk& operator=(const TSmallDisk&) = delete;
  QString Path() const { return FMounted ? FDir.path() : QString(); }

private:
  QTemporaryDir FDir;
  bool FMounted = false;
};

// Which call of a file a TFailingDisk fails.
enum class TDiskCall { Write, Sync, Close };

// While alive, the files of folder fail as a failing disk's: Write once
// afterBytes were taken (the first write past them short, the next
// failing), Sync at every fdatasync, Close at every close (the descriptor
// released all the same); each with err. Defined in FailingDisk.cpp over
// this program's own write, fdatasync and close.
class TFailingDisk {
public:
  TFailingDisk(const QString& folder, TDiskCall call, int err, qint64 afterBytes = 0);
  ~TFailingDisk();
  TFailingDisk(const TFailingDisk&) = delete;
  TFailingDisk& operator=(const TFailingDisk&) = delete;
};

inline QByteArray FileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The older content a failed write must keep: a file's bytes, or none.
struct TOlder {
  bool Exists = false;
  QByteArray Bytes;
};
inline TOlder OlderFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
  return {true, bytes};
}

// A failed write: target is as it was (older), nothing new beside it in its
// folder but the names in kept, and message names target with no
// "успешно" in it.
inline void ExpectNothingWritten(const QString& target, const TOlder& older, const QString& message,
                                 const QStringList& kept = {}) {
  if (older.Exists) {
    EXPECT_TRUE(QFile::exists(target)) << target.toStdString();
    EXPECT_EQ(FileBytes(target), older.Bytes) << "the older " << target.toStdString() << " changed";
  } else {
    EXPECT_FALSE(QFile::exists(target)) << target.toStdString() << " left cut";
  }
  const QFileInfo info(target);
  QStringList left = info.absoluteDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  left.removeAll(info.fileName());
  for (const QString& k : kept) left.removeAll(k);
  EXPECT_TRUE(left.isEmpty()) << "left beside " << target.toStdString() << ": " << left.join(QStringLiteral(", ")).toStdString();
  EXPECT_TRUE(message.contains(QDir::toNativeSeparators(target))) << message.toStdString() << " / " << target.toStdString();
  EXPECT_FALSE(message.contains(QStringLiteral("успешно"))) << message.toStdString();
}

}  // namespace filefailure
