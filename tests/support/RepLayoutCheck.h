#pragma once
// The layout of prepared report pages, checked as they are drawn: each text
// object is laid out by the engine's own RepLayoutText with its prepared
// font in its box and placed by RepLineRects. A fault is named
// "<report>: страница <n>, объект <name>: <fault>: <value>", where the fault
// is one of
//   "строка за рамкой"   a line standing out of its box (taller than the box,
//                        or wider than it without word wrap): it is clipped;
//   "число разорвано"    a figure ("1 234 567.89", "-12,5%") split over lines;
//   "не поместилось"     an object marked Unfit (drawn as "#");
//   "наложение с <name>" two texts whose drawn lines overlap by more than
//                        kRepInkOverlapMm across and down.
#include "RepPages.h"

#include <QStringList>

inline constexpr double kRepInkOverlapMm = 0.2;

QStringList RepLayoutFaults(const QString& report, const TRepPreparedPages& pages);
