#pragma once
// The input of a fuzz target as text: UTF-8 bytes to a QString; the file a
// target writes its input to.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

inline QString FuzzText(const uint8_t* data, size_t size) {
  return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The path of a target's one input file, in a folder of the run's own made
// on first use and removed at exit without Qt: a static QTemporaryDir would
// be destroyed after Qt's own statics it needs (a double free at exit). The
// buffer has no destructor, so it outlives every static.
inline QString FuzzFilePath(const char* name) {
  static char dir[4096];
  static const bool made = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::snprintf(dir, sizeof dir, "%s/corvina-fuzz-XXXXXX", tmp && *tmp ? tmp : "/tmp");
    if (!mkdtemp(dir)) return false;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    });
    return true;
  }();
  return made ? QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(name) : QString();
}
