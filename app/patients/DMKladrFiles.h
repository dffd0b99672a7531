#pragma once
// The DBF files of one address classifier load, read whole into memory and
// never written: the rows of each region by actuality, the codes each file
// holds and ALTNAMES.DBF by old code. Every failure (a missing, truncated
// or non-DBF file, a missing field, a code that is not all digits of the
// file's length) raises an Exception naming the file.
#include "DbfTable.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

// Actuality of a classifier code (its last two digits).
inline constexpr const char* cKladrCurrent = "00";
inline constexpr const char* cKladrReSub = "51";
inline constexpr const char* cKladrRetired = "99";

// One file with the fields the load reads, by their order in the list given.
class TKladrDbf {
public:
  void Open(const QString& dir, const QString& name, const QStringList& fields);
  const QString& Path() const { return FPath; }
  int Count() const { return FTable.RecordCount(); }
  bool Deleted(int rec) const { return FTable.Deleted(rec); }
  // The value as text: a number without a fraction as an integer, blank
  // as empty.
  QString Text(int rec, int field) const;

private:
  TDbfTable FTable;
  QString FPath;
  std::vector<int> FFields;  // table field index of each asked field
};

// The rows of one region.
struct TKladrRegionRows {
  std::vector<int> Current;  // actuality 00
  std::vector<int> ReSub;    // actuality 51
  std::vector<int> Retired;  // actuality 51 or 99
};

// KLADR.DBF or STREET.DBF: codes of codeLen digits in field CodeField.
class TKladrCodeDbf : public TKladrDbf {
public:
  static constexpr int CodeField = 2;  // NAME, SOCR, CODE, ...
  void Open(const QString& dir, const QString& name, const QStringList& fields, int codeLen);
  const TKladrRegionRows& Region(const QString& rgnCd) const;
  QString Code(int rec) const { return Text(rec, CodeField); }
  // Whether a row (deleted ones aside) has this code.
  bool Holds(const QString& code) const;

private:
  int FCodeLen = 13;
  QHash<QString, TKladrRegionRows> FRegions;
  std::vector<quint64> FCodes;  // sorted
};

class TKladrFiles {
public:
  TKladrCodeDbf Kladr;   // NAME, SOCR, CODE, STATUS, OCATD
  TKladrCodeDbf Street;  // NAME, SOCR, CODE
  TKladrDbf SocrBase;    // LEVEL, SCNAME, SOCRNAME, KOD_T_ST
  TKladrDbf AltNames;    // OLDCODE, NEWCODE, LEVEL

  void Open(const QString& dir);
  // The current code a re-subordinated code leads to through ALTNAMES.DBF:
  // each new code that is itself re-subordinated is followed on; empty when
  // the chain ends without a current code or comes back to a code seen.
  QString ResolveAltCode(const QString& code) const;

private:
  QHash<QString, int> FAltByOld;  // first row of each OLDCODE
};

// The path of a file of the folder, its name matched without regard to case.
QString KladrFilePath(const QString& dir, const QString& name);
