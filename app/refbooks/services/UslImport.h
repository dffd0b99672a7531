#pragma once
// The reader of a services transfer file: a document element whose child
// elements are the services of the first level, each holding its second
// level, each of those its third (element names are not tested; deeper
// levels are not read). Every service element carries its columns as
// attributes, all required.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

struct TUslImportItem {
  int Lev = 0;                 // USL_LEV
  QString Cd;                  // USL_CD: the own code
  QString Name;                // USL_NAME
  QString CdExt;               // USL_CD_EXT (may be empty)
  std::vector<int> Numbers;    // the whole numbers, in the order of UslImportNumberNames()
  std::vector<TUslImportItem> Children;
};

// The names of the whole-number attributes (the USL columns of those names).
const QStringList& UslImportNumberNames();

// The first level of the file's tree. Raises Exception with a Russian
// message for a file that cannot be parsed, an empty document element
// ("Не найден корневой сегмент <USL>."), a missing attribute or a value
// that is not a whole number; never writes anything.
std::vector<TUslImportItem> ReadUslImportTree(const QByteArray& bytes);
