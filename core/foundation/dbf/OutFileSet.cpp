#include "OutFileSet.h"

#include "DMFileDBF.h"
#include "Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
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
    case EMFILE: return QStringLiteral("программа открыла слишком много файлов");
    case ENFILE: return QStringLiteral("в системе открыто слишком много файлов");
    case ENAMETOOLONG: return QStringLiteral("слишком длинное имя файла");
    case ENOTDIR: return QStringLiteral("часть пути не является папкой");
    case EXDEV: return QStringLiteral("файл нельзя перенести на другой диск");
    case ELOOP: return QStringLiteral("слишком много символических ссылок в пути");
    case ETXTBSY: return QStringLiteral("файл занят выполняемой программой");
    case EBUSY: return QStringLiteral("файл или устройство занято");
    case ENOMEM: return QStringLiteral("недостаточно памяти");
    case EINVAL: return QStringLiteral("недопустимое действие с файлом");
    case EEXIST: return QStringLiteral("файл с таким именем уже существует");
    case EBADF: return QStringLiteral("файл не открыт для записи");
    // Every other reason by its number: the system's own text is English.
    default: return QStringLiteral("системная ошибка %1").arg(err);
  }
}

QString FileReadOnlyReason() { return QStringLiteral("файл только для чтения"); }

void CheckNotReadOnly(const QString& target) {
  // The owner's write permission stands for the read-only attribute (as the
  // window places read it); a missing target is no refusal.
  struct stat st{};
  if (::stat(QFile::encodeName(target).constData(), &st) == 0 && S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR))
    throw Exception(FileWriteFailMsg(target, FileReadOnlyReason()));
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
  CheckNotReadOnly(target);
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
  CheckNotReadOnly(target);
  const QByteArray path = OutFileName(target);
  struct stat before{};
  const bool existed = ::stat(path.constData(), &before) == 0;
  int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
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
  if (!err) {
    const int closing = fd;
    fd = -1;
    if (::close(closing) != 0 && errno != EINTR) err = errno;
  }
  if (err && start >= 0) {
    // What was appended goes again (after a failed close through the file
    // opened anew); a file that was made for it goes too.
    const int cut = fd >= 0 ? fd : ::open(path.constData(), O_WRONLY | O_CLOEXEC);
    if (cut >= 0 && ::ftruncate(cut, start) == 0 && !existed) ::unlink(path.constData());
    if (cut >= 0 && cut != fd) ::close(cut);
  }
  if (fd >= 0) ::close(fd);
  if (err) throw Exception(FileWriteFailMsg(target, FileErrorReason(err)));
}

void WriteFileWholeOrInPlace(const QString& target, const QByteArray& data) {
  CheckNotReadOnly(target);
  // Whether the folder takes a new file is asked of the folder itself (a
  // permission check would let root through where its writes are refused).
  int fd = -1, err = 0;
  const QString probe = OutFileReserveBeside(target, "tmp", fd, err);
  if (fd >= 0) {
    ::close(fd);
    ::unlink(OutFileName(probe).constData());
  } else if ((err == EACCES || err == EPERM) && QFileInfo(target).isFile()) {
    RewriteFileInPlace(target, data);
    return;
  }
  WriteFileWhole(target, data);
}

namespace {
// size bytes at offset at of fd, call after call; the errno of a failure (0
// when all were written) and the bytes written in done.
int RewritePutAt(int fd, const char* p, qint64 size, off_t at, qint64& done) {
  done = 0;
  while (done < size) {
    const ssize_t n = ::pwrite(fd, p + done, size_t(size - done), at + off_t(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    done += n;
  }
  return 0;
}

// The whole content of path; the errno of a failure.
int RewriteReadAll(const QByteArray& path, QByteArray& out) {
  const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  for (char buf[64 * 1024];;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int err = n < 0 ? errno : 0;
      ::close(fd);
      return err;
    }
    out.append(buf, qsizetype(n));
  }
}
}  // namespace

void RewriteFileInPlace(const QString& target, const QByteArray& data) {
  CheckNotReadOnly(target);
  const QByteArray path = OutFileName(target);
  auto fail = [&](int err) { throw Exception(FileWriteFailMsg(target, FileErrorReason(err))); };
  // The older bytes, to be put back where the new ones reached.
  QByteArray older;
  if (const int err = RewriteReadAll(path, older)) fail(err);
  auto putBack = [&](int fd, qint64 reached) {
    qint64 done = 0;
    RewritePutAt(fd, older.constData(), std::min(reached, qint64(older.size())), 0, done);
    if (::ftruncate(fd, off_t(older.size())) != 0) {}  // as far as it goes: the reason told is the first one
    ::fdatasync(fd);
  };
  const int fd = ::open(path.constData(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) fail(errno);
  // A longer text takes its room first: a refusal changes nothing.
  int err = data.size() > older.size() ? ::posix_fallocate(fd, 0, off_t(data.size())) : 0;
  qint64 written = 0;
  if (!err) err = RewritePutAt(fd, data.constData(), data.size(), 0, written);
  if (!err && ::fdatasync(fd) != 0 && errno != EINVAL && errno != EROFS) err = errno;
  if (!err && data.size() < older.size() && ::ftruncate(fd, off_t(data.size())) != 0) err = errno;
  if (err) {
    putBack(fd, written);
    ::close(fd);
    fail(err);
  }
  if (::close(fd) != 0 && errno != EINTR) {
    // The new bytes reached the disk, but the disk refused the file's end:
    // the older content goes back through the file opened anew.
    err = errno;
    if (const int again = ::open(path.constData(), O_WRONLY | O_CLOEXEC); again >= 0) {
      putBack(again, data.size());
      ::close(again);
    }
    fail(err);
  }
}

bool OpenToRead(QFile& file, TReadAs as) {
  return file.open(as == TReadAs::Text ? QIODevice::ReadOnly | QIODevice::Text : QIODevice::ReadOnly);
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

void TOutFileSet::AddWritten(const QString& target, const QByteArray& data) {
  TWholeFile& file = AddFile(target);
  file.Write(data);
  file.Close();  // checked now: the set holds no descriptor until Commit
}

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
