// The attached files of medical records over any bytes: the kind taken from
// the first bytes, then the picture or PDF loaded as the viewer loads it
// (in memory, with the viewer's allocation limit), never a crash nor a leak.
//
// QtPdf keeps what it made for a load that finds no document:
// QPdfDocument::close() returns at once without one, so the loss would grow
// with every such input of a run (and libFuzzer would stop checking each
// input for leaks). The PDF is therefore loaded in a child process of its
// own, which ends with its leak check: a document that did not load is kept
// to that end, so what QtPdf holds for it stays reachable; one that loaded is
// shown (its first page drawn, as the page view does) and freed. A crash or
// leak in the child fails the input here.
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPdfDocument>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "DMEPMRFile.h"
#include "ShowFile.h"

// Present when the target runs under LeakSanitizer (the fuzz build).
extern "C" int __lsan_do_recoverable_leak_check() __attribute__((weak));

namespace {

constexpr int kChildLeaked = 3;

// A document that did not load, kept to the child's end.
QPdfDocument* gUnloaded = nullptr;

void LoadPdf(const QByteArray& bytes) {
  QBuffer buf;
  buf.setData(bytes);
  buf.open(QIODevice::ReadOnly);
  auto* doc = new QPdfDocument;
  doc->load(&buf);
  if (doc->error() != QPdfDocument::Error::None || doc->pageCount() == 0) {
    gUnloaded = doc;
    return;
  }
  (void)doc->pagePointSize(0);
  (void)doc->render(0, QSize(96, 128));
  delete doc;
}

[[noreturn]] void RunPdfChild(const QByteArray& bytes, int errFd) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  dup2(errFd, STDERR_FILENO);
  close(errFd);
  LoadPdf(bytes);
  const bool leaked = __lsan_do_recoverable_leak_check && __lsan_do_recoverable_leak_check();
  _exit(leaked ? kChildLeaked : 0);
}

// The child's messages (QtPdf's, and the leak check's note that the parent's
// other threads are not in the child) are shown only when the input fails.
void LoadPdfApart(const QByteArray& bytes) {
  int fds[2];
  if (pipe(fds) != 0) {
    std::perror("pipe");
    std::abort();
  }
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("fork");
    std::abort();
  }
  if (pid == 0) {
    close(fds[0]);
    RunPdfChild(bytes, fds[1]);
  }
  close(fds[1]);
  std::string out;
  char chunk[4096];
  for (;;) {
    const ssize_t n = read(fds[0], chunk, sizeof chunk);
    if (n > 0)
      out.append(chunk, size_t(n));
    else if (n == 0 || errno != EINTR)
      break;
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
  std::fwrite(out.data(), 1, out.size(), stderr);
  if (WIFEXITED(status))
    std::fprintf(stderr, "The PDF load of this input %s (child exit status %d)\n",
                 WEXITSTATUS(status) == kChildLeaked ? "leaked" : "failed", WEXITSTATUS(status));
  else
    std::fprintf(stderr, "The PDF load of this input ended by signal %d\n", WTERMSIG(status));
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const QString kind = EPMRFileKind(bytes);
  if (kind.isEmpty()) return 0;
  if (kind == QLatin1String("PDF")) {
    LoadPdfApart(bytes);
    return 0;
  }
  QBuffer buf;
  buf.setData(bytes);
  buf.open(QIODevice::ReadOnly);
  QImageReader reader(&buf);
  reader.setAllocationLimit(TfrmShowFile::cMaxImageMB);
  const QImage img = reader.read();
  (void)img.isNull();
  return 0;
}
