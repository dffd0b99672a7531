#include "OutFileSet.h"

#include "DMFileDBF.h"
#include "Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

QString FileWriteFailMsg(const QString& target, const QString& reason) {
  return QStringLiteral("Не удалось записать файл %1: %2").arg(QDir::toNativeSeparators(target), reason);
}

QString FileErrorReason(int err) {
  switch (err) {
    case ENOSPC: return QStringLiteral("недостаточно места на диске");
    case EDQUOT: return QStringLiteral("превышена дисковая квота");
    case EFBIG: return QStringLiteral("превышен допустимый размер файла");
    case EACCES:
    case EPERM: return QStringLiteral("нет доступа на запись");
    case EROFS: return QStringLiteral("файловая система доступна только для чтения");
    case EIO: return QStringLiteral("ошибка ввода-вывода");
    case ENOENT: return QStringLiteral("папка не найдена");
    case EISDIR: return QStringLiteral("на месте файла папка");
    default: return QString::fromLocal8Bit(std::strerror(err));
  }
}

void CheckOutDir(const QString& folder) {
  const QFileInfo dir(folder);
  if (folder.isEmpty() || !dir.isDir())
    throw Exception(QStringLiteral("Папка %1 не найдена").arg(QDir::toNativeSeparators(folder)));
  if (!dir.isWritable())
    throw Exception(QStringLiteral("Нет доступа на запись в папку %1").arg(QDir::toNativeSeparators(folder)));
}

void CheckTarget(const QString& folder, const QString& name) {
  if (name.isEmpty()) throw Exception(QStringLiteral("Для счета не указано имя файла"));
  CheckOutFileName(name);
  CheckOutDir(folder);
}

namespace {
QByteArray OutFileName(const QString& path) { return QFile::encodeName(path); }

// A new empty file of a unique name beside target, "<name>.XXXXXX.<ext>",
// opened for writing; fd is -1 and err set when it cannot be made.
QString OutFileReserveBeside(const QString& target, const char* ext, int& fd, int& err) {
  const QFileInfo info(target);
  QByteArray path = OutFileName(info.absoluteDir().filePath(info.fileName() + QStringLiteral(".XXXXXX.")) + QLatin1String(ext));
  fd = ::mkostemps(path.data(), int(std::strlen(ext)) + 1, O_CLOEXEC);
  err = fd < 0 ? errno : 0;
  return fd < 0 ? QString() : QFile::decodeName(path);
}

// The process's file mode mask, read where reading it changes nothing (the
// umask call that reads it also sets it, for every thread at once).
mode_t OutFileUmask() {
  static const mode_t mask = [] {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
      for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("Umask:")) return mode_t(line.mid(6).trimmed().toUInt(nullptr, 8));
    return mode_t(022);
  }();
  return mask;
}

// Renames from onto to, replacing to (one step on the same file system);
// the errno of a failure, 0 on success.
int OutFileRenameOnto(const QString& from, const QString& to) {
  std::error_code ec;
  std::filesystem::rename(OutFileName(from).toStdString(), OutFileName(to).toStdString(), ec);
  return ec.value();
}
}  // namespace

TWholeFile::TWholeFile(const QString& target) : FTarget(target) {
  int err = 0;
  FTemp = OutFileReserveBeside(target, "tmp", FFd, err);
  if (FFd < 0) throw Exception(FileWriteFailMsg(target, FileErrorReason(err)));
  // A new file gets the mode an ordinary one would; a replaced one keeps its own.
  struct stat st{};
  mode_t mode;
  if (::stat(OutFileName(target).constData(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    mode = 0666 & ~OutFileUmask();
  }
  ::fchmod(FFd, mode);
}

TWholeFile::~TWholeFile() { Discard(); }

void TWholeFile::Discard() {
  if (FFd >= 0) ::close(FFd);
  FFd = -1;
  if (!FDone && !FTemp.isEmpty()) ::unlink(OutFileName(FTemp).constData());
  FDone = true;
}

void TWholeFile::Fail(const QString& reason) {
  Discard();
  throw Exception(FileWriteFailMsg(FTarget, reason));
}

void TWholeFile::Write(const char* data, qint64 size) {
  if (FFd < 0) Fail(QStringLiteral("файл уже закрыт"));
  while (size > 0) {
    const ssize_t n = ::write(FFd, data, size_t(size));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Fail(FileErrorReason(n < 0 ? errno : ENOSPC));
    data += n;
    size -= n;
  }
}

void TWholeFile::Close() {
  if (FFd < 0) {
    if (FDone) Fail(QStringLiteral("файл уже закрыт"));
    return;
  }
  // The reason is taken from the failing call itself, before anything else
  // can change errno.
  if (::fdatasync(FFd) != 0 && errno != EINVAL && errno != EROFS) {
    const int err = errno;
    Fail(FileErrorReason(err));
  }
  const int fd = FFd;
  FFd = -1;
  if (::close(fd) != 0 && errno != EINTR) {
    const int err = errno;
    Fail(FileErrorReason(err));
  }
}

void TWholeFile::Place() {
  if (const int err = OutFileRenameOnto(FTemp, FTarget)) Fail(FileErrorReason(err));
  FDone = true;
}

void TWholeFile::Commit() {
  Close();
  Place();
}

void WriteFileWhole(const QString& target, const QByteArray& data) {
  TWholeFile f(target);
  f.Write(data);
  f.Commit();
}

void AppendFileWhole(const QString& target, const QByteArray& data) {
  const QByteArray path = OutFileName(target);
  struct stat before{};
  const bool existed = ::stat(path.constData(), &before) == 0;
  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) throw Exception(FileWriteFailMsg(target, FileErrorReason(errno)));
  const off_t start = ::lseek(fd, 0, SEEK_END);
  int err = start < 0 ? errno : 0;
  const char* p = data.constData();
  qint64 left = data.size();
  while (!err && left > 0) {
    const ssize_t n = ::write(fd, p, size_t(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) err = n < 0 ? errno : ENOSPC;
    else p += n, left -= n;
  }
  if (!err && ::fdatasync(fd) != 0 && errno != EINVAL && errno != EROFS) err = errno;
  if (err && start >= 0) {
    // What was appended goes again; a file that was made for it goes too.
    if (::ftruncate(fd, start) == 0 && !existed) ::unlink(path.constData());
  }
  if (::close(fd) != 0 && !err && errno != EINTR) err = errno;
  if (err) throw Exception(FileWriteFailMsg(target, FileErrorReason(err)));
}

void WipeFile(const QString& path) {
  const QByteArray name = OutFileName(path);
  const int fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd >= 0) {
    struct stat st{};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
      const QByteArray blanks(64 * 1024, ' ');
      for (off_t at = 0; at < st.st_size;) {
        const ssize_t n = ::pwrite(fd, blanks.constData(), size_t(qMin<off_t>(blanks.size(), st.st_size - at)), at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        at += n;
      }
      ::fdatasync(fd);
    }
    ::close(fd);
  }
  ::unlink(name.constData());
}

TOutFileSet::~TOutFileSet() {
  for (const TItem& item : FItems)
    if (!item.Old.isEmpty()) QFile::remove(item.Old);
}

TWholeFile& TOutFileSet::AddFile(const QString& target) {
  const QFileInfo info(target);
  CheckOutFileName(info.fileName());
  CheckOutDir(info.absolutePath());
  // A target added again drops its earlier file: the later one wins.
  for (TItem& item : FItems)
    if (item.File->FTarget == target) {
      item.File = std::make_unique<TWholeFile>(target);
      return *item.File;
    }
  TItem item;
  item.File = std::make_unique<TWholeFile>(target);
  FItems.push_back(std::move(item));
  return *FItems.back().File;
}

QString TOutFileSet::Add(const QString& target) { return AddFile(target).TempPath(); }

void TOutFileSet::Commit() {
  // Every file is closed and checked before any target is touched.
  for (TItem& item : FItems) item.File->Close();
  // The older files step aside first, each under a unique name of its own,
  // so that a failed rename can put every one of them back.
  auto rollBack = [this](const QString& why) {
    for (TItem& item : FItems) {
      if (item.Placed) OutFileRenameOnto(item.File->FTarget, item.File->FTemp);
      // An older file that cannot be put back stays under its aside name.
      if (item.Moved) OutFileRenameOnto(item.Old, item.File->FTarget);
      item.Old.clear();
    }
    for (TItem& item : FItems) item.File->Discard();
    throw Exception(why);
  };
  for (TItem& item : FItems) {
    const QString& target = item.File->FTarget;
    if (!QFile::exists(target)) continue;
    int fd = -1, err = 0;
    item.Old = OutFileReserveBeside(target, "old", fd, err);
    if (fd >= 0) ::close(fd);
    if (!err) err = OutFileRenameOnto(target, item.Old);
    if (err) {
      if (!item.Old.isEmpty()) ::unlink(OutFileName(item.Old).constData());  // the reserved name, still empty
      item.Old.clear();
      rollBack(FileWriteFailMsg(target, FileErrorReason(err)));
    }
    item.Moved = true;
  }
  for (TItem& item : FItems) {
    if (const int err = OutFileRenameOnto(item.File->FTemp, item.File->FTarget))
      rollBack(FileWriteFailMsg(item.File->FTarget, FileErrorReason(err)));
    item.Placed = true;
  }
  for (TItem& item : FItems) item.File->FDone = true;
  FCommitted = true;
}
