#pragma once
// The index statistics of the tables the exchange loads find their rows in,
// computed again after a large load: the engine's plans are chosen by those
// statistics, and after a load of thousands of rows into a database whose
// statistics were taken when it was small, a find on a partial key can go
// by an index that no longer suits it.
#include <QStringList>

class TDtMdObj;

// Records (block S rows, ZAP elements) from which a load recomputes the statistics.
constexpr int cLoadStatisticsRecords = 1000;

// After a committed load of records records: with at least
// cLoadStatisticsRecords, "SET STATISTICS INDEX" of every index of the
// patients', cards', policies', referrals', courses', cases', visits',
// services' and diagnoses' tables, on the load's attachment in a
// transaction of its own. A failure (a user without the right to it) leaves
// the load as it is, its rows committed, and adds to the load's lines
// "Статистика индексов не пересчитана: нет прав у '<u>' (роль '<r>'); её
// пересчитает администратор БД." (lines may be null). True when computed.
bool LoadRecomputeStatistics(TDtMdObj* obj, int records, QStringList* lines);
