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
  bool RootNoPoint = false;  // the root check's message ends without the point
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
extern const TRefClassifBook cRefBookV028;
extern const TRefClassifBook cRefBookV029;
extern const TRefClassifBook cRefBookV027;
extern const TRefClassifBook cRefBookV008;
extern const TRefClassifBook cRefBookV012;
extern const TRefClassifBook cRefBookF011;
extern const std::vector<TRefFld> cRefFldsV025;
// Dispensary examination kinds ("zap"; the results under DTRULE/RULE).
extern const std::vector<TRefFld> cRefFldsV016;
// High-technology methods: attributes of "zap".
extern const std::vector<TRefFld> cRefFldsV019;
// The insurer register: "insCompany" and its "insInclude" periods.
extern const std::vector<TRefFld> cRefFldsF002;
extern const std::vector<TRefFld> cRefFldsF002Incl;
// Specialities ("REC" attributes) and the operations allowed per speciality
// (attributes of every child of MEDSPECOPER).
extern const std::vector<TRefFld> cRefFldsV021;
extern const std::vector<TRefFld> cRefFldsMedSpecOper;
// The book-form "entry" rows of the care profiles and the implants.
extern const std::vector<TRefFld> cRefFldsM003;
extern const std::vector<TRefFld> cRefFldsIMPL;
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

// The oncology classifiers N001-N019 (no N006), in code order: the frame
// classifier with the rule of its diagnosis or parent value (Ref: its index).
enum class TRefOncRule {
  Plain,
  DiagEnds,        // N003, N004: a diagnosis not in DIAGNS ends the load
  DiagInsertEnds,  // N002: checked before an insert only, ends the load
  DiagInsertSkip,  // N005: checked before an insert only, the record passed over
  DiagSkip,        // N012: checked for every record (empty counts as absent), passed over
  Parent           // N008, N009: the ONCHIST row checked before an insert, passed over
};
struct TRefOncBook {
  const char* Code;
  TRefClassifBook Book;
  TRefOncRule Rule = TRefOncRule::Plain;
  int Ref = 0;
};
extern const std::vector<TRefOncBook> cRefOncBooks;
const TRefOncBook& RefOncBook(const char* code);

// The drugs and their links to therapy schemes (N020, N021), the versioned
// books (V024, V034, V035, V036, V039-V042) and the drug groups, schemes and
// products (V031-V033).
extern const std::vector<TRefFld> cRefFldsN020;
extern const std::vector<TRefFld> cRefFldsN021;
extern const std::vector<TRefFld> cRefFldsV024;
extern const std::vector<TRefFld> cRefFldsV034;
extern const std::vector<TRefFld> cRefFldsV035;
extern const std::vector<TRefFld> cRefFldsV036;
extern const std::vector<TRefFld> cRefFldsV039;
extern const std::vector<TRefFld> cRefFldsV040;
extern const std::vector<TRefFld> cRefFldsV041;
extern const std::vector<TRefFld> cRefFldsV042;
extern const std::vector<TRefFld> cRefFldsV031;
extern const std::vector<TRefFld> cRefFldsV032;
extern const std::vector<TRefFld> cRefFldsV033;
// "ScheDrugGrCd": severity, scheme and group code joined by "-"; a missing
// part is -1. False when a part is not an integer.
bool RefSplitScheDrugGrCd(const QString& text, int parts[3]);

// The ICD-10 book's entries (M001), the CSG groups (V023, "zap") and their
// parameters ("CSG_REC" attributes, "CSGATTR_REC" attributes), the labour
// units ("REC"/"UET" attributes) and the service links (T003-V010, T003-V025).
extern const std::vector<TRefFld> cRefFldsM001;
extern const std::vector<TRefFld> cRefFldsV023;
extern const std::vector<TRefFld> cRefFldsV023Rec;
extern const std::vector<TRefFld> cRefFldsV023Attr;
extern const std::vector<TRefFld> cRefFldsV001Add2;
extern const std::vector<TRefFld> cRefFldsV001Add2Uet;
extern const std::vector<TRefFld> cRefFldsT003V010;
extern const std::vector<TRefFld> cRefFldsT003V025;
