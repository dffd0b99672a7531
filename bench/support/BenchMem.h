#pragma once
// Benchmarks: resident memory of this process, now and at its peak since the
// last reset (Linux /proc).
#include <QByteArray>
#include <QFile>
#include <QList>
#include <malloc.h>

// Current resident set, kilobytes.
inline long RssKb() {
  QFile f("/proc/self/status");
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  return 0;
}

// Peak resident set since the process started or since ResetPeakRss, kilobytes.
inline long PeakRssKb() {
  QFile f("/proc/self/status");
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  return 0;
}

// Starts a new peak from the present resident set, after giving the memory
// freed so far back to the system.
inline void ResetPeakRss() {
  malloc_trim(0);
  QFile f("/proc/self/clear_refs");
  if (f.open(QIODevice::WriteOnly)) f.write("5");
}
