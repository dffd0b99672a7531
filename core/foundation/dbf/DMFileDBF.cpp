/*
 * Builds two DBF column layouts from one table of columns, creates empty files in them, fills such
 * a file from a dataset and loads a DBF into a memory dataset. The name and path forms of the
 * writer narrow down to the TWholeFile form, which does the work: it fills a TDbfTable in memory,
 * serially or in several threads, and saves it only when each row was accepted. The path form then
 * commits the file, while a caller that passes its own TWholeFile commits it itself. Writing and
 * loading report failure as false with FLastError; creating an empty layout hands the exception to
 * the application's handler instead.
 */
#include "DMFileDBF.h"
#include "OutFileSet.h"

#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "ParallelParts.h"
#include "VarUtils.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <memory>

namespace {

// Length is the column's width in bytes, and for N the sign and the decimal point count too: {'N',
// 15, 2} holds at most 999999999999.99.
struct TBlockType {
  char Type;
  int Length;
  int Decimals;
};

// Every column of either layout: its type in layout A (Type 0 when absent),
// in layout B and its position there (0 when absent). The order is that of
// layout A, the columns of layout B only at the end.
struct TBlockColumn {
  const char* Name;
  TBlockType A;
  TBlockType B;
  // Only the order of these numbers matters to LayoutB(), which sorts by them. They must be
  // distinct, because std::sort gives equal keys no fixed order.
  int PosB;
};

// One row serves both layouts, so differing widths stand side by side: CRIT is 20 wide in A and 10
// in B, CN is in A alone, LPU in B alone. Moving a row moves the column in files of layout A but
// not in those of layout B.
const TBlockColumn BlockColumns[] = {
  {"BLOCK_CD", {'C', 1, 0}, {'C', 1, 0}, 1},
  {"FAM", {'C', 40, 0}, {'C', 40, 0}, 3},
  {"IM", {'C', 40, 0}, {'C', 40, 0}, 4},
  {"OT", {'C', 40, 0}, {'C', 40, 0}, 5},
  {"W", {'N', 1, 0}, {'N', 1, 0}, 6},
  {"DR", {'D', 8, 0}, {'D', 8, 0}, 7},
  {"DOST", {'C', 48, 0}, {'C', 48, 0}, 8},
  {"TEL", {'C', 10, 0}, {'C', 10, 0}, 9},
  {"FAM_P", {'C', 40, 0}, {'C', 40, 0}, 69},
  {"IM_P", {'C', 40, 0}, {'C', 40, 0}, 70},
  {"OT_P", {'C', 40, 0}, {'C', 40, 0}, 71},
  {"W_P", {'N', 1, 0}, {'N', 1, 0}, 72},
  {"DR_P", {'D', 8, 0}, {'D', 8, 0}, 73},
  {"DOST_P", {'C', 48, 0}, {'C', 48, 0}, 74},
  {"MR", {'C', 100, 0}, {'C', 100, 0}, 75},
  {"DOCTYPE", {'C', 2, 0}, {'C', 2, 0}, 76},
  {"DOCSER", {'C', 10, 0}, {'C', 10, 0}, 77},
  {"DOCNUM", {'C', 20, 0}, {'C', 20, 0}, 78},
  {"DOCDATE", {'D', 8, 0}, {'D', 8, 0}, 79},
  {"DOCORG", {'C', 192, 0}, {'C', 192, 0}, 80},
  {"SNILS", {'C', 14, 0}, {'C', 14, 0}, 81},
  {"OKATOG", {'C', 11, 0}, {'C', 11, 0}, 82},
  {"OKATOP", {'C', 11, 0}, {'C', 11, 0}, 83},
  {"CN", {'C', 3, 0}, {0, 0, 0}, 0},
  {"PR_NOV", {'N', 1, 0}, {'N', 1, 0}, 91},
  {"ID_PAC", {'C', 36, 0}, {'C', 36, 0}, 10},
  {"VPOLIS", {'N', 1, 0}, {'N', 1, 0}, 11},
  {"SPOLIS", {'C', 10, 0}, {'C', 10, 0}, 12},
  {"NPOLIS", {'C', 20, 0}, {'C', 20, 0}, 13},
  {"ST_OKATO", {'C', 5, 0}, {'C', 5, 0}, 14},
  {"SMO", {'C', 5, 0}, {'C', 5, 0}, 15},
  {"SMO_OGRN", {'C', 15, 0}, {'C', 15, 0}, 16},
  {"SMO_OK", {'C', 5, 0}, {'C', 5, 0}, 17},
  {"SMO_NAM", {'C', 100, 0}, {'C', 100, 0}, 18},
  {"INV", {'N', 1, 0}, {'N', 1, 0}, 19},
  {"MSE", {'N', 1, 0}, {'N', 1, 0}, 111},
  {"NOVOR", {'C', 9, 0}, {'C', 9, 0}, 20},
  {"VNOV_D", {'N', 4, 0}, {'N', 4, 0}, 21},
  {"SOC", {'C', 3, 0}, {0, 0, 0}, 0},
  {"NEXT_D", {'N', 2, 0}, {0, 0, 0}, 0},
  {"MO_PR", {'C', 6, 0}, {0, 0, 0}, 0},
  {"VZ", {'C', 2, 0}, {0, 0, 0}, 0},
  {"IDCASE", {'N', 11, 0}, {'N', 11, 0}, 22},
  {"USL_OK", {'N', 2, 0}, {'N', 2, 0}, 23},
  {"VIDPOM", {'N', 4, 0}, {'N', 4, 0}, 24},
  {"FOR_POM", {'N', 1, 0}, {'N', 1, 0}, 25},
  {"NPR_MO", {'C', 6, 0}, {'C', 6, 0}, 28},
  {"NPR_NUM", {'C', 100, 0}, {0, 0, 0}, 0},
  {"NPR_DATE", {'D', 8, 0}, {'D', 8, 0}, 112},
  {"DATE_1", {'D', 8, 0}, {'D', 8, 0}, 39},
  {"DATE_2", {'D', 8, 0}, {'D', 8, 0}, 40},
  {"VNOV_M", {'C', 32, 0}, {'C', 32, 0}, 50},
  {"RSLT", {'N', 3, 0}, {'N', 3, 0}, 53},
  {"ISHOD", {'N', 3, 0}, {'N', 3, 0}, 55},
  {"VBR", {'N', 1, 0}, {'N', 1, 0}, 95},
  {"P_OTK", {'N', 1, 0}, {'N', 1, 0}, 96},
  {"RSLT_D", {'N', 2, 0}, {'N', 2, 0}, 54},
  {"OS_SLUCH", {'C', 24, 0}, {'C', 24, 0}, 59},
  {"VB_P", {'N', 1, 0}, {'N', 1, 0}, 118},
  {"IDSP", {'N', 2, 0}, {'N', 2, 0}, 61},
  {"SUMV", {'N', 15, 2}, {'N', 15, 2}, 65},
  {"SL_ID", {'C', 36, 0}, {'C', 36, 0}, 109},
  {"VID_HMP", {'C', 12, 0}, {'C', 12, 0}, 26},
  {"METOD_HMP", {'C', 20, 0}, {'C', 20, 0}, 27},
  {"LPU_1", {'C', 17, 0}, {'C', 8, 0}, 30},
  {"PODR", {'C', 12, 0}, {'C', 12, 0}, 31},
  {"PROFIL", {'N', 3, 0}, {'N', 3, 0}, 32},
  {"PROFIL_K", {'N', 3, 0}, {'N', 3, 0}, 114},
  {"DET", {'N', 1, 0}, {'N', 1, 0}, 33},
  {"TAL_D", {'D', 8, 0}, {'D', 8, 0}, 34},
  {"TAL_NUM", {'C', 20, 0}, {'C', 20, 0}, 36},
  {"TAL_P", {'D', 8, 0}, {'D', 8, 0}, 35},
  {"P_CEL", {'C', 3, 0}, {'C', 3, 0}, 115},
  {"MOP", {'C', 3, 0}, {0, 0, 0}, 0},
  {"NHISTORY", {'C', 50, 0}, {'C', 50, 0}, 37},
  {"P_PER", {'N', 1, 0}, {'N', 1, 0}, 38},
  {"KD", {'N', 3, 0}, {'N', 3, 0}, 41},
  {"DS0", {'C', 10, 0}, {'C', 10, 0}, 44},
  {"DS1", {'C', 10, 0}, {'C', 10, 0}, 45},
  {"DS1_PR", {'N', 1, 0}, {'N', 1, 0}, 46},
  {"DS2", {'C', 100, 0}, {'C', 100, 0}, 47},
  {"DS3", {'C', 100, 0}, {'C', 100, 0}, 49},
  {"C_ZAB", {'N', 1, 0}, {'N', 1, 0}, 129},
  {"DS_ONK", {'N', 1, 0}, {'N', 1, 0}, 130},
  {"PR_D_N", {'N', 1, 0}, {'N', 1, 0}, 106},
  {"DS2_N", {'C', 120, 0}, {'C', 100, 0}, 48},
  {"DN", {'N', 1, 0}, {'N', 1, 0}, 116},
  {"CODE_MES1", {'C', 20, 0}, {'C', 20, 0}, 51},
  {"CODE_MES2", {'C', 20, 0}, {'C', 20, 0}, 52},
  {"ONK_SL", {'N', 1, 0}, {'N', 1, 0}, 131},
  {"REAB", {'N', 1, 0}, {'N', 1, 0}, 117},
  {"PRVS", {'N', 4, 0}, {'N', 4, 0}, 56},
  {"IDDOKT", {'C', 25, 0}, {'C', 25, 0}, 57},
  {"ED_COL", {'N', 5, 2}, {'N', 5, 2}, 62},
  {"TARIF", {'N', 15, 2}, {'N', 15, 2}, 64},
  {"SUM_M", {'N', 15, 2}, {'N', 15, 2}, 66},
  {"TELEMED", {'N', 1, 0}, {0, 0, 0}, 0},
  {"UET_CF", {'N', 6, 2}, {0, 0, 0}, 0},
  {"IDSERV", {'C', 36, 0}, {'C', 36, 0}, 110},
  {"VID_VME", {'C', 15, 0}, {'C', 15, 0}, 67},
  {"DATE_IN", {'D', 8, 0}, {'D', 8, 0}, 165},
  {"DATE_OUT", {'D', 8, 0}, {'D', 8, 0}, 166},
  {"CODE_USL", {'C', 20, 0}, {'C', 20, 0}, 68},
  {"KOL_USL", {'N', 6, 2}, {'N', 6, 2}, 63},
  {"KOL_UET", {'N', 6, 2}, {0, 0, 0}, 0},
  {"NPL", {'N', 1, 0}, {'N', 1, 0}, 107},
  {"NPL_CF", {'N', 6, 2}, {'N', 6, 2}, 108},
  {"MR_USL_N", {'C', 64, 0}, {0, 0, 0}, 0},
  {"TOOTHNMB", {'N', 2, 0}, {0, 0, 0}, 0},
  {"BIOPSY", {'N', 1, 0}, {0, 0, 0}, 0},
  {"N_KSG", {'C', 20, 0}, {'C', 20, 0}, 119},
  {"VER_KSG", {'N', 4, 0}, {'N', 4, 0}, 120},
  {"KSG_PG", {'N', 1, 0}, {'N', 1, 0}, 121},
  {"KOEF_Z", {'N', 7, 5}, {'N', 7, 5}, 122},
  {"KOEF_UP", {'N', 7, 5}, {'N', 7, 5}, 123},
  {"BZTSZ", {'N', 8, 2}, {'N', 8, 2}, 124},
  {"KOEF_D", {'N', 7, 5}, {'N', 7, 5}, 125},
  {"KOEF_U", {'N', 7, 5}, {'N', 7, 5}, 126},
  {"CRIT", {'C', 20, 0}, {'C', 10, 0}, 127},
  {"SL_K", {'N', 1, 0}, {'N', 1, 0}, 128},
  {"IT_SL", {'N', 7, 5}, {0, 0, 0}, 0},
  {"SL_KOEF", {'C', 48, 0}, {0, 0, 0}, 0},
  {"PR_PR", {'C', 2, 0}, {0, 0, 0}, 0},
  {"KOEF_PR", {'N', 7, 5}, {0, 0, 0}, 0},
  {"NAZ_R", {'N', 2, 0}, {'N', 2, 0}, 97},
  {"NAZ_IDDOKT", {'N', 4, 0}, {0, 0, 0}, 0},
  {"NAZ_V", {'N', 1, 0}, {'N', 1, 0}, 99},
  {"NAZ_PMP", {'N', 3, 0}, {'N', 3, 0}, 100},
  {"NAZ_PK", {'N', 3, 0}, {'N', 3, 0}, 101},
  {"NAPR_DATE", {'D', 8, 0}, {'D', 8, 0}, 103},
  {"NAPR_NUM", {'C', 100, 0}, {0, 0, 0}, 0},
  {"NAPR_MO", {'C', 6, 0}, {'C', 6, 0}, 104},
  {"NAPR_V", {'N', 1, 0}, {'N', 1, 0}, 105},
  {"NAPR_USL", {'C', 15, 0}, {'C', 15, 0}, 102},
  {"DS1_T", {'N', 1, 0}, {'N', 1, 0}, 132},
  {"STAD", {'N', 4, 0}, {'N', 3, 0}, 133},
  {"ONK_T", {'N', 5, 0}, {'N', 3, 0}, 134},
  {"ONK_N", {'N', 5, 0}, {'N', 3, 0}, 135},
  {"ONK_M", {'N', 5, 0}, {'N', 3, 0}, 136},
  {"MTSTZ", {'N', 1, 0}, {'N', 1, 0}, 137},
  {"SOD", {'N', 4, 2}, {'N', 4, 2}, 138},
  {"K_FR", {'N', 2, 0}, {'N', 2, 0}, 139},
  {"WEI", {'N', 5, 1}, {'N', 5, 1}, 140},
  {"HEI", {'N', 3, 0}, {'N', 3, 0}, 141},
  {"BSA", {'N', 4, 2}, {'N', 4, 2}, 142},
  {"B_DIAG", {'C', 254, 0}, {'C', 254, 0}, 143},
  {"B_PROT", {'C', 254, 0}, {'C', 254, 0}, 144},
  {"CONS", {'C', 254, 0}, {'C', 254, 0}, 145},
  {"ONKUSL_ID", {'N', 4, 0}, {'N', 4, 0}, 146},
  {"USL_TIP", {'N', 1, 0}, {'N', 1, 0}, 147},
  {"HIR_TIP", {'N', 1, 0}, {'N', 1, 0}, 148},
  {"LEK_TIP_L", {'N', 1, 0}, {'N', 1, 0}, 149},
  {"LEK_TIP_V", {'N', 1, 0}, {'N', 1, 0}, 150},
  {"LUCH_TIP", {'N', 1, 0}, {'N', 1, 0}, 151},
  {"PPTR", {'N', 1, 0}, {'N', 1, 0}, 152},
  {"REGNUM", {'C', 6, 0}, {'C', 6, 0}, 154},
  {"REGNUM_DOP", {'C', 25, 0}, {0, 0, 0}, 0},
  {"CODE_SH", {'C', 10, 0}, {'C', 10, 0}, 155},
  {"DATE_INJ", {'D', 8, 0}, {'C', 254, 0}, 153},
  {"KV_INJ", {'N', 8, 3}, {0, 0, 0}, 0},
  {"KIZ_INJ", {'N', 8, 3}, {0, 0, 0}, 0},
  {"S_INJ", {'N', 15, 6}, {0, 0, 0}, 0},
  {"SV_INJ", {'N', 15, 2}, {0, 0, 0}, 0},
  {"SIZ_INJ", {'N', 15, 2}, {0, 0, 0}, 0},
  {"RED_INJ", {'N', 1, 0}, {0, 0, 0}, 0},
  {"CODE_MO", {'C', 6, 0}, {'C', 6, 0}, 2},
  {"YEAR", {'N', 4, 0}, {'N', 4, 0}, 84},
  {"MONTH", {'N', 2, 0}, {'N', 2, 0}, 85},
  {"NSCHET", {'C', 15, 0}, {'C', 15, 0}, 86},
  {"DSCHET", {'D', 8, 0}, {'D', 8, 0}, 87},
  {"PLAT", {'C', 5, 0}, {'C', 5, 0}, 88},
  {"DISP", {'C', 3, 0}, {'C', 3, 0}, 90},
  {"DATA_INJ", {'D', 8, 0}, {'D', 8, 0}, 156},
  {"COD_MARK", {'C', 100, 0}, {'C', 100, 0}, 157},
  {"ED_IZM", {'C', 3, 0}, {'C', 3, 0}, 158},
  {"DOSE_INJ", {'N', 5, 2}, {'N', 5, 2}, 159},
  {"METHOD_INJ", {'C', 3, 0}, {'C', 3, 0}, 160},
  {"COL_INJ", {'N', 5, 0}, {'N', 5, 0}, 161},
  {"DATE_MED", {'D', 8, 0}, {'D', 8, 0}, 162},
  {"CODEMEDDEV", {'N', 6, 0}, {'N', 6, 0}, 163},
  {"NUMBER_SER", {'C', 100, 0}, {'C', 100, 0}, 164},
  {"PRSCSDTBEG", {'D', 8, 0}, {'D', 8, 0}, 167},
  {"ADRES", {'C', 154, 0}, {'C', 154, 0}, 168},
  {"KP", {'N', 3, 0}, {'N', 3, 0}, 42},
  {"OS_T002", {'C', 32, 0}, {'C', 24, 0}, 60},
  {"OPERCDSET", {'C', 254, 0}, {0, 0, 0}, 0},
  {"REC_NMB", {'N', 5, 0}, {0, 0, 0}, 0},
  {"LPU", {0, 0, 0}, {'C', 6, 0}, 29},
  {"KD_Z", {0, 0, 0}, {'N', 3, 0}, 43},
  {"CODE_MD", {0, 0, 0}, {'C', 25, 0}, 58},
  {"V_TP", {0, 0, 0}, {'N', 1, 0}, 89},
  {"REP_U", {0, 0, 0}, {'N', 1, 0}, 92},
  {"N_PROT", {0, 0, 0}, {'C', 15, 0}, 93},
  {"D_PROT", {0, 0, 0}, {'D', 8, 0}, 94},
  {"NAZ_SP", {0, 0, 0}, {'N', 4, 0}, 98},
  {"P_DISP2", {0, 0, 0}, {'N', 1, 0}, 113},

};

TDbfFieldDef FieldOf(const char* name, const TBlockType& t) {
  return TDbfFieldDef{QString::fromLatin1(name), t.Type, t.Length, t.Decimals};
}

std::vector<TDbfFieldDef> LayoutA() {
  std::vector<TDbfFieldDef> out;
  for (const TBlockColumn& c : BlockColumns)
    if (c.A.Type != 0) out.push_back(FieldOf(c.Name, c.A));
  return out;
}

// Sorts pointers to the rows rather than the rows, as the table is constant and its own order
// belongs to layout A. The first three columns come out as BLOCK_CD (1), CODE_MO (2) and FAM (3).
std::vector<TDbfFieldDef> LayoutB() {
  std::vector<const TBlockColumn*> cols;
  for (const TBlockColumn& c : BlockColumns)
    if (c.PosB > 0) cols.push_back(&c);
  std::sort(cols.begin(), cols.end(), [](const TBlockColumn* a, const TBlockColumn* b) { return a->PosB < b->PosB; });
  std::vector<TDbfFieldDef> out;
  for (const TBlockColumn* c : cols) out.push_back(FieldOf(c->Name, c->B));
  return out;
}

// Rebuilds ds from a table already parsed, so what can still fail here is the dataset itself or a
// value that does not decode. Only C columns pass a size to the field definition.
void FillDataSet(const TDbfTable& table, TClientDataSet* ds) {
  ds->Close();
  ds->FieldDefs.Clear();
  for (const TDbfFieldDef& def : table.Fields())
    ds->FieldDefs.Add(def.Name, DbfFieldDataType(def), def.Type == 'C' ? def.Length : 0);
  ds->CreateDataSet();
  const bool logChanges = ds->LogChanges();
  // The rows are loaded with the change log off, so that they are not logged as edits. The former
  // setting is put back on both ways out.
  ds->SetLogChanges(false);
  ds->DisableControls();
  try {
    for (int rec = 0; rec < table.RecordCount(); ++rec) {
      // Because deleted records are left out, a row's number in ds can be lower than its record
      // number in the file.
      if (table.Deleted(rec)) continue;
      ds->Append();
      // Field i of the dataset is column i of the file, since the definitions were added in file
      // order above.
      for (int i = 0; i < table.FieldCount(); ++i) ds->Field(i)->SetValue(table.Value(rec, i));
      ds->Post();
    }
  } catch (...) {
    ds->EnableControls();
    ds->SetLogChanges(logChanges);
    ds->Close();  // no half-filled table
    throw;
  }
  ds->First();
  ds->EnableControls();
  ds->SetLogChanges(logChanges);
}

}  // namespace

const std::vector<TDbfFieldDef>& BlockDbfFields() {
  // Built on the first call and kept for the life of the program, so callers may hold the
  // reference; C++ makes this initialisation happen once even when threads race for it.
  static const std::vector<TDbfFieldDef> fields = LayoutA();
  return fields;
}

const std::vector<TDbfFieldDef>& BlockDbfMoFields() {
  static const std::vector<TDbfFieldDef> fields = LayoutB();
  return fields;
}

// The integer limits follow from the digits: four give at most 9999, which fits 16 bits, and nine
// give 999999999, which fits 32 bits. Ten digits may not fit, so N(11,0) such as IDCASE becomes a
// float, as does N(5,2) because of its decimals.
TFieldType DbfFieldDataType(const TDbfFieldDef& def) {
  switch (def.Type) {
    case 'C': return ftString;
    case 'N':
      if (def.Decimals == 0 && def.Length <= 4) return ftSmallint;
      if (def.Decimals == 0 && def.Length <= 9) return ftInteger;
      return ftFloat;
    case 'F': return ftFloat;
    case 'D': return ftDate;
    case 'L': return ftBoolean;
    default: return ftMemo;
  }
}

// Create() only sets up the table in memory; the disk is touched by Save(). An exception from
// either ends in the handler, so callers see only the result.
bool TDtMdFileDBF::CreateLayout(const QString& folder, const QString& name, const std::vector<TDbfFieldDef>& fields) {
  try {
    TDbfTable table;
    table.Create(QDir(folder).filePath(name + QStringLiteral(".DBF")), fields, 866);
    table.Save();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

bool TDtMdFileDBF::CreateBlockDbf(const QString& folder, const QString& name) {
  return CreateLayout(folder, name, BlockDbfFields());
}

bool TDtMdFileDBF::CreateBlockDbfMo(const QString& folder, const QString& name) {
  return CreateLayout(folder, name, BlockDbfMoFields());
}

// The test for two dots looks anywhere in the name: "a..b" is refused, "a.b" passes.
void CheckOutFileName(const QString& name) {
  bool bad = name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
             name.contains(QLatin1String(".."));
  // Other_Control covers characters such as tab and line feed.
  for (const QChar c : name) bad = bad || c.category() == QChar::Other_Control;
  if (bad) throw EDbfError(QStringLiteral("Недопустимое имя файла: %1").arg(name));
}

// Packing renumbers the records that follow a deleted one, hence the demand for exclusive use. A
// closed table is reported as closed, whatever its Exclusive flag says.
void PackTable(TDbfOpenTable& table) {
  if (!table.Active) throw EDbfError(QStringLiteral("Таблица должна быть открыта для упаковки"));
  if (!table.Exclusive) throw EDbfError(QStringLiteral("Table must be opened exclusively to pack"));
  table.Table.Pack();
}

namespace {
// The value of a dataset field as the column takes it.
QVariant ColumnValue(const TField* f, const TDbfFieldDef& col) {
  // A null comes back as an empty QVariant, which the writer skips, leaving the column blank.
  const QVariant v = f->AsVariant();
  if (VarIsClear(v)) return QVariant();
  // Cut before the text is encoded, so a character beyond the width cannot make the row fail for
  // having no code page form. A FAM of 45 letters keeps the first 40.
  if (col.Type == 'C') return v.toString().left(col.Length);
  // A D column has no room for a time, so a date-time gives up its date part only.
  if (col.Type == 'D') return v.toDate().isValid() ? QVariant(v.toDate()) : QVariant(v.toDateTime().date());
  return v;
}

// The most threads that fill the records of a block DBF at once, and the
// fewest rows worth a thread of their own.
constexpr int cMaxWriteThreads = 8;
// With 999 rows the division gives 1 and the writer stays serial; 1000 rows allow two threads, and
// from 4000 rows the limit of eight applies.
constexpr int cRowsPerThread = 500;

// Names the row in an error message. Fields that the dataset lacks or that are empty are left out,
// so it can return an empty string but does not fail for a missing column.
QString PatientOf(TDataSet* rows) {
  QStringList parts;
  for (const char* name : {"ID_PAC", "FAM", "IM", "OT"}) {
    const TField* f = rows->FindField(QLatin1String(name));
    if (f && !f->AsString().isEmpty()) parts << f->AsString();
  }
  return parts.join(QLatin1Char(' '));
}
}  // namespace

// The name is checked before it becomes part of a path; nothing is opened for a refused one.
bool TDtMdFileDBF::WriteBlockDbf(const QString& folder, const QString& name, TDataSet* rows, bool moLayout) {
  try {
    CheckOutFileName(name);
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
  return WriteBlockDbfFile(QDir(folder).filePath(name + QStringLiteral(".DBF")), rows, moLayout);
}

bool TDtMdFileDBF::WriteBlockDbfFile(const QString& path, TDataSet* rows, bool moLayout) {
  // Held by pointer because the constructor may raise and must run inside the try, while the
  // object has to outlive that block up to Commit().
  std::unique_ptr<TWholeFile> file;
  try {
    file = std::make_unique<TWholeFile>(path);
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
  // The early return destroys the file object without Commit(), so an incomplete table does not
  // take the place of an existing file.
  if (!WriteBlockDbfFile(*file, rows, moLayout)) return false;
  try {
    file->Commit();
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
  return true;
}

// Fills the whole table in memory first and gives it to file at the end, without committing. The
// two ways of filling, serial and threaded, share the lambda write and number the records alike,
// so record n holds row n of the dataset, both from 0.
bool TDtMdFileDBF::WriteBlockDbfFile(TWholeFile& file, TDataSet* rows, bool moLayout) {
  FLastError.clear();
  try {
    TDbfOpenTable out;
    // The target path serves here as the table's name in error messages; the bytes go out through
    // file.
    out.Table.Create(file.Target(), moLayout ? BlockDbfMoFields() : BlockDbfFields(), 866);
    // PackTable() refuses a table without both flags. This one exists only in this call's memory,
    // so it counts as open and exclusive.
    out.Active = out.Exclusive = true;
    // Dataset field (by index) -> column of exactly the same name.
    std::vector<std::pair<int, int>> copies;
    // The names are compared once here and not again for each row. The match is case-sensitive,
    // unlike FieldIndex(): a dataset field "fam" does not fill FAM.
    for (int i = 0; i < rows->FieldCount(); ++i)
      for (int c = 0; c < out.Table.FieldCount(); ++c)
        if (out.Table.Field(c).Name == rows->Field(i)->FieldName()) copies.emplace_back(i, c);
    // -1 in layout A, which has no LPU, and this switches off the copy in write. CODE_MO is in
    // both layouts, so its index needs no such test.
    const int lpu = moLayout ? out.Table.FieldIndex(QStringLiteral("LPU")) : -1;
    const int codeMo = out.Table.FieldIndex(QStringLiteral("CODE_MO"));
    // The record of the row in hand, read through the cursor src.
    auto write = [&](TDataSet& src, int rec) {
      try {
        for (const auto& [field, col] : copies) {
          const QVariant v = ColumnValue(src.Field(field), out.Table.Field(col));
          // Append() has already made the record blank, so a null needs no write.
          if (!VarIsClear(v)) out.Table.SetValue(rec, col, v);
        }
        // Must follow the loop, which fills CODE_MO. It also replaces whatever a dataset field
        // named LPU put there, and copies the encoded bytes without decoding them.
        if (lpu >= 0) out.Table.SetRawValue(rec, lpu, out.Table.RawValue(rec, codeMo).left(out.Table.Field(lpu).Length));
      } catch (const EDbfError& e) {
        // The table knows only the record and the column, so the patient is added here, where the
        // row's cursor is at hand.
        throw EDbfError(QStringLiteral("Пациент %1: %2").arg(PatientOf(&src), ExceptionMessage(e)));
      }
    };
    // Threads need a cursor each, and CloneCursor() is taken from TClientDataSet; any other
    // dataset is read serially.
    auto* cds = dynamic_cast<TClientDataSet*>(rows);
    const int count = rows->RecordCount();
    const int threads = cds ? std::min(WorkThreads(cMaxWriteThreads), count / cRowsPerThread) : 1;
    // Room for all the records at once, so that appending does not keep moving the buffer as it
    // grows.
    out.Table.Reserve(count);
    if (threads < 2) {
      // This way moves the caller's cursor and leaves it at the end; the threaded way reads
      // through clones.
      for (rows->First(); !rows->Eof(); rows->Next()) write(*rows, out.Table.Append());
    } else {
      // Every record made blank first; then parts of the rows at once, each
      // thread reading through a cursor of its own and filling only the
      // records of its rows. The first row in order that fails is reported.
      for (int i = 0; i < count; ++i) out.Table.Append();
      std::vector<std::unique_ptr<TClientDataSet>> cursors;
      for (int t = 0; t < threads; ++t) {
        cursors.push_back(std::make_unique<TClientDataSet>());
        cursors.back()->CloneCursor(*cds);
      }
      // More parts than threads, so that slow parts need not hold up the whole; two threads share
      // eight.
      const size_t parts = size_t(threads) * 4;
      std::vector<QString> failures(parts);
      // Holds the lowest part that has failed; the value parts, one past the last index, means
      // none has.
      std::atomic<size_t> failed{parts};
      ForEachPart(parts, threads, [&](size_t k, int worker) {
        // Only later parts are skipped. An earlier one must still run, as it may contain an
        // earlier bad row, which is the one to report.
        if (k > failed.load()) return;  // after a failure: not needed
        TClientDataSet& src = *cursors[size_t(worker)];
        // Each part ends where the next begins, and the last ends at count, so no row is missed or
        // written twice. With 1003 rows in 8 parts, part 0 takes 0 to 124 and part 2 takes 250 to
        // 375. The product is formed in size_t so that it does not overflow int.
        const int from = int(size_t(count) * k / parts), to = int(size_t(count) * (k + 1) / parts);
        try {
          for (int rec = from; rec < to; ++rec) {
            // Dataset rows are numbered from 1, table records from 0.
            src.SetRecNo(rec + 1);
            write(src, rec);
          }
        } catch (const std::exception& e) {
          // No lock is needed, since each part writes only its own element. The message is stored
          // before failed is lowered to point at it.
          failures[k] = ExceptionMessage(e);
          // Lowers failed to k unless a smaller number is already there; a lost exchange reloads f
          // and tests again. If parts 5 and 2 fail together and 2 gets in first, part 5 sees 2 and
          // stops.
          for (size_t f = failed.load(); k < f && !failed.compare_exchange_weak(f, k);) {}
        }
      });
      // Raised on the calling thread after the parts have ended, so the catch below turns it into
      // FLastError like any other failure.
      if (failed.load() < parts) throw EDbfError(failures[failed.load()]);
    }
    PackTable(out);
    out.Table.SaveTo(file);
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

// The order protects ds: the code page mark is read and the table parsed before FillDataSet()
// first touches it, so a refused or damaged file leaves its rows in place.
bool TDtMdFileDBF::LoadDBFToDataSet(const QString& fileName, TClientDataSet* ds) {
  try {
    // 0 (unmarked) and 0x65 are read in place as code page 866: no copy.
    const unsigned char ldid = DbfReadLdid(fileName);
    // A file marked as code page 1251 is refused here, although TDbfTable itself could decode it.
    if (ldid != DbfLdidCp866 && ldid != 0 && ldid != 0x65)
      throw EDbfError(QStringLiteral("Кодовая страница исходного файла отличается от 38 Russian OEM"));
    TDbfTable table;
    table.Open(fileName);
    FillDataSet(table, ds);
    FLastError.clear();
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}
