// The failing disk of FileFailure.h: write, fdatasync and close of this
// program defined here, each passed on to the C library (the next
// definition, dlsym(RTLD_NEXT)) but, while a TFailingDisk lives, failing for
// the files of its folder as the disk it stands for would.
#include "FileFailure.h"

#include <atomic>
#include <cerrno>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <dlfcn.h>

namespace filefailure {
namespace {

struct TDiskState {
  QByteArray Folder;  // with a trailing "/"
  TDiskCall Call;
  int Err;
  qint64 Left;  // bytes the disk still takes before a write fails
};
std::atomic<TDiskState*> sDisk{nullptr};

template <class TFn>
TFn NextDefinition(const char* name) {
  return reinterpret_cast<TFn>(dlsym(RTLD_NEXT, name));
}

// The disk's state when fd is one of its files.
TDiskState* DiskOf(int fd) {
  TDiskState* disk = sDisk.load();
  if (!disk || fd < 0) return nullptr;
  char link[64], path[PATH_MAX];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, path, sizeof path - 1);
  if (n <= 0) return nullptr;
  return qstrncmp(path, disk->Folder.constData(), size_t(disk->Folder.size())) == 0 ? disk : nullptr;
}

}  // namespace

TFailingDisk::TFailingDisk(const QString& folder, TDiskCall call, int err, qint64 afterBytes) {
  auto* state = new TDiskState{QFile::encodeName(QDir(folder).canonicalPath()) + '/', call, err, afterBytes};
  delete sDisk.exchange(state);
}

TFailingDisk::~TFailingDisk() { delete sDisk.exchange(nullptr); }

}  // namespace filefailure

using namespace filefailure;

extern "C" ssize_t write(int fd, const void* data, size_t size) {
  static const auto next = NextDefinition<ssize_t (*)(int, const void*, size_t)>("write");
  if (TDiskState* disk = DiskOf(fd); disk && disk->Call == TDiskCall::Write) {
    if (disk->Left <= 0) {
      errno = disk->Err;
      return -1;
    }
    const size_t take = size_t(std::min<qint64>(disk->Left, qint64(size)));
    const ssize_t n = next(fd, data, take);
    if (n > 0) disk->Left -= n;
    return n;
  }
  return next(fd, data, size);
}

extern "C" int fdatasync(int fd) {
  static const auto next = NextDefinition<int (*)(int)>("fdatasync");
  if (TDiskState* disk = DiskOf(fd); disk && disk->Call == TDiskCall::Sync) {
    errno = disk->Err;
    return -1;
  }
  return next(fd);
}

extern "C" int close(int fd) {
  static const auto next = NextDefinition<int (*)(int)>("close");
  // A disk that fails a close has released the descriptor all the same (as
  // a network disk does that reports its quota at the close).
  const bool fails = [&] {
    TDiskState* disk = DiskOf(fd);
    return disk && disk->Call == TDiskCall::Close;
  }();
  const int rc = next(fd);
  if (fails && rc == 0) {
    errno = sDisk.load()->Err;
    return -1;
  }
  return rc;
}
