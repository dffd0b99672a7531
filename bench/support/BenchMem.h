#pragma once
// Benchmarks: resident memory of this process, now and at its peak since the
// last reset (Linux /proc).
#include <QByteArray>
#include <QFile>
#include <QList>
#include <malloc.h>

// One "Vm...:" line of /proc/self/status, kilobytes.
inline long ProcStatusKb(const char* key) {
  QFile f("/proc/self/status");
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const QByteArray k(key);
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith(k)) return line.mid(k.size()).trimmed().split(' ').value(0).toLong();
  return 0;
}

// Current resident set, kilobytes.
inline long RssKb() { return ProcStatusKb("VmRSS:"); }

// Peak resident set since the process started or since ResetPeakRss, kilobytes.
inline long PeakRssKb() { return ProcStatusKb("VmHWM:"); }

// Starts a new peak from the present resident set, after giving the memory
// freed so far back to the system.
inline void ResetPeakRss() {
  malloc_trim(0);
  QFile f("/proc/self/clear_refs");
  if (f.open(QIODevice::WriteOnly)) f.write("5");
}
