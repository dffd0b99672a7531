#pragma once
// What the loaders of the regulated reference books read and write: per
// classifier its row element, fields, table and columns; the fields of the
// visit goals, the special cases and the growth tables. Pure data, shared by
// the loaders and the fuzz target of their row reader.
#include <vector>

#include "RefRowReader.h"

// A classifier that follows the frame: the first value is the key.
struct TRefClassifBook {
  const char* Table;
  const char* RowTag;
  bool Attrs;
  bool RootCheck;
  std::vector<TRefFld> Flds;
  std::vector<const char*> Cols;  // one per value
  const char* IdCol;              // returned by the look-up; the update is chosen by it
  std::vector<int> Upd;           // the values an update sets
  const char* InsExtraCols = "";  // constant columns of an insert
  const char* InsExtraVals = "";
};


extern const TRefClassifBook cRefBookO001;
extern const TRefClassifBook cRefBookV010;
extern const TRefClassifBook cRefBookF008;
extern const TRefClassifBook cRefBookV020;
extern const TRefClassifBook cRefBookV002;
extern const TRefClassifBook cRefBookT004;
extern const TRefClassifBook cRefBookV009;
extern const TRefClassifBook cRefBookV017;
extern const TRefClassifBook cRefBookV006;
extern const TRefClassifBook cRefBookV014;
extern const std::vector<TRefFld> cRefFldsV025;
extern const std::vector<TRefFld> cRefFldsT002;
// The classifiers that follow the frame, for the readers' users.
extern const std::vector<const TRefClassifBook*> cRefClassifBooks;
// The fields of a growth table's "REC" (0..4: HEIGHTAGE, BMIAGE,
// CIRCHEADAGE, HEIGHTAGE519, BMIAGE519) and the table's names.
struct TRefGrowthTable {
  const char* Table;
  const char* SexCol;
  const char* AgeCol;
  bool Nine;  // SD4N..SD4P, else SD3N..SD3P
};
extern const TRefGrowthTable cRefGrowthTables[5];
std::vector<TRefFld> RefGrowthFlds(int table);
