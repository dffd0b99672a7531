/*
 * Copies a DBF by opening it as one table, appending rows to a second table and saving that at the
 * end. TRowCopier moves single rows for both ways of copying; TBlockRestructure wraps it and then
 * changes the rows it has just appended. The block way depends on input order, because its service
 * counter restarts whenever SL_ID changes. RecountEdCol works on the finished output rows, so it
 * comes after the last of them and before Save.
 */
#include "LumbraCopy.h"
#include "OutFileSet.h"

#include "DMFileDBF.h"
#include "DbfTable.h"
#include "Exceptions.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <vector>

namespace {

// Reads a little-endian number from its highest byte down: the bytes 21 00 with width 2 give
// 0x0021 = 33. The unsigned cast keeps bytes above 0x7F from turning negative. The caller must
// make sure that at + width lies within the data.
unsigned Le(const QByteArray& b, int at, int width) {
  unsigned v = 0;
  for (int i = width - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

QString Processed(int done, int total) {
  return QStringLiteral("Обработано: %1 из %2").arg(done).arg(total);
}

// Copies the rows of one table into another, field by field where the
// names are equal: text fields as their raw bytes (no translation, cut at
// the output width), other fields by value.
class TRowCopier {
public:
  // The name lookup is done once here, giving an output index for each input field or -1 where
  // there is none. The output must therefore have its fields already, and both tables must outlive
  // the copier.
  TRowCopier(const TDbfTable& inp, TDbfTable& out) : FInp(inp), FOut(out) {
    for (int i = 0; i < inp.FieldCount(); ++i) FMap.push_back(out.FieldIndex(inp.Field(i).Name));
  }

  // Appends a new row at every call and returns its number, so a caller can copy one record
  // several times and alter each copy separately.
  int Copy(int rec) {
    const int row = FOut.Append();
    for (int i = 0; i < FInp.FieldCount(); ++i)
      if (FMap[size_t(i)] >= 0) CopyField(rec, i, row, FMap[size_t(i)]);
    return row;
  }

private:
  void CopyField(int rec, int i, int row, int j) {
    if (FInp.Field(i).Type != 'C') {
      FOut.SetValue(row, j, FInp.Value(rec, i));
      return;
    }
    QByteArray raw = FInp.RawValue(rec, i);
    while (!raw.isEmpty() && (raw.endsWith(' ') || raw.endsWith('\0'))) raw.chop(1);
    // A blank text writes nothing and leaves the field as Append made it.
    if (raw.isEmpty()) return;
    // Raw bytes fit a text column only; for another output type the value goes through the table's
    // conversion.
    if (FOut.Field(j).Type == 'C')
      FOut.SetRawValue(row, j, raw);
    else
      FOut.SetValue(row, j, FInp.Value(rec, i));
  }

  const TDbfTable& FInp;
  TDbfTable& FOut;
  std::vector<int> FMap;
};

// The block-layout way: Z rows before S rows, U rows split off S rows, the
// service counter in IDSERV, SOC and MR_USL_N defaults.
class TBlockRestructure {
public:
  // The options are held by reference and must outlive this object. Input columns that are missing
  // get -1, which Row and FillMrUslN test before reading.
  TBlockRestructure(const TDbfTable& inp, TDbfTable& out, const TLumbraOptions& options)
      : FInp(inp), FOut(out), FOptions(options), FCopier(inp, out) {
    FInBlock = inp.FieldIndex("BLOCK_CD");
    FInSlId = inp.FieldIndex("SL_ID");
    FInPrvs = inp.FieldIndex("PRVS");
    FInCodeMd = inp.FieldIndex("CODE_MD");
  }

  // Turns one input record into one to three output rows. With both options set, an S record
  // yields Z, S and U in this order, and the U row takes the next service number.
  void Row(int rec) {
    const QString slId = FInSlId >= 0 ? FInp.Value(rec, FInSlId).toString() : QString();
    // Rows of one case must stand together. Services of cases A, A, B are numbered 1, 2, 1, but if
    // A came back after B its numbers would start from 1 again.
    if (slId != FPrevSlId) FCounter = 1;
    FPrevSlId = slId;
    const QString block = FInBlock >= 0 ? FInp.Value(rec, FInBlock).toString() : QString();
    // Rows of other blocks pass through once. U rows already in the input draw from the same
    // counter as those split off below, so the numbers in a case do not collide.
    if (block != QLatin1String("S")) {
      const int row = FCopier.Copy(rec);
      FillMrUslN(rec, row);
      if (block == QLatin1String("U")) SetCounter(row);
      return;
    }
    if (FOptions.CreateBlockZ) {
      const int z = FCopier.Copy(rec);
      Set(z, "BLOCK_CD", QStringLiteral("Z"));
      // The Z row is a full copy of the S record, so the values that belong to the service level
      // are emptied on it.
      for (const char* name : {"SUMV", "IDSERV", "SL_ID"}) Set(z, name, QVariant());
      DefaultSoc(z);
    }
    const int s = FCopier.Copy(rec);
    DefaultSoc(s);
    FillMrUslN(rec, s);
    if (!FOptions.ExcludeBlockU) return;
    Set(s, "IDSERV", QVariant());
    // The U row is copied from the input record, not from the S row, so it still has the sum and
    // is untouched by what is cleared there.
    const int u = FCopier.Copy(rec);
    Set(u, "BLOCK_CD", QStringLiteral("U"));
    SetCounter(u);
    FillMrUslN(rec, u);
    // The service's sum lives on its U row only; the S row would count it twice.
    Set(s, "SUMV", QVariant());
  }

private:
  void Set(int row, const char* name, const QVariant& value) {
    const int j = FOut.FieldIndex(QLatin1String(name));
    if (j >= 0) FOut.SetValue(row, j, value);
  }
  // A column the output lacks counts as not empty, so the callers do not try to fill it.
  bool Empty(int row, const char* name) const {
    const int j = FOut.FieldIndex(QLatin1String(name));
    return j >= 0 && FOut.RawValue(row, j).trimmed().isEmpty();
  }
  void DefaultSoc(int row) {
    if (Empty(row, "SOC")) Set(row, "SOC", QStringLiteral("000"));
  }
  void SetCounter(int row) { Set(row, "IDSERV", QString::number(FCounter++)); }
  // Fills the field only if the copy left it blank: PRVS 76 and CODE_MD "12345" give "1/76/12345".
  // Without either input column it stays blank.
  void FillMrUslN(int rec, int row) {
    if (FInPrvs < 0 || FInCodeMd < 0 || !Empty(row, "MR_USL_N")) return;
    const int prvs = FInp.Value(rec, FInPrvs).toInt();
    const QString codeMd = FInp.Value(rec, FInCodeMd).toString().trimmed();
    Set(row, "MR_USL_N", QStringLiteral("%1/%2/%3").arg(1).arg(prvs).arg(codeMd));
  }

  const TDbfTable& FInp;
  TDbfTable& FOut;
  const TLumbraOptions& FOptions;
  TRowCopier FCopier;
  int FInBlock, FInSlId, FInPrvs, FInCodeMd;
  int FCounter = 1;
  QString FPrevSlId;
};

QString Text(const TDbfTable& t, int rec, int field) {
  return field < 0 ? QString() : t.Value(rec, field).toString().trimmed();
}

// ED_COL of the S rows of every case with a service code of the set becomes
// the number of that case's U rows.
void RecountEdCol(TDbfTable& out, const QStringList& codes, const TLumbraStatus& status) {
  const int block = out.FieldIndex("BLOCK_CD"), slId = out.FieldIndex("SL_ID");
  const int codeUsl = out.FieldIndex("CODE_USL"), edCol = out.FieldIndex("ED_COL");
  const QSet<QString> codeSet(codes.begin(), codes.end());
  QHash<QString, int> uCount;
  QStringList cases;
  QSet<QString> seen;
  // The first pass counts U rows per SL_ID over the whole table and lists the matching cases in
  // order of appearance. Values are written in a second pass, since U rows may follow their S row.
  for (int rec = 0; rec < out.RecordCount(); ++rec) {
    const QString b = Text(out, rec, block), id = Text(out, rec, slId);
    if (b == QLatin1String("U")) ++uCount[id];
    if (b == QLatin1String("S") && codeSet.contains(Text(out, rec, codeUsl)) && !seen.contains(id)) {
      seen.insert(id);
      cases << id;
    }
  }
  QHash<QString, int> caseNo;
  for (int i = 0; i < cases.size(); ++i) caseNo.insert(cases[i], i);
  std::vector<bool> reported(size_t(cases.size()), false);
  for (int rec = 0; rec < out.RecordCount(); ++rec) {
    if (Text(out, rec, block) != QLatin1String("S")) continue;
    const auto it = caseNo.constFind(Text(out, rec, slId));
    if (it == caseNo.constEnd()) continue;
    // Every S row of a listed case gets the count, also one whose own code is not in the set.
    // Three U rows give 3, none gives 0.
    out.SetValue(rec, edCol, uCount.value(it.key()));
    // A case with several S rows is reported once; positions start at 0, hence the + 1.
    if (!reported[size_t(*it)]) {
      reported[size_t(*it)] = true;
      if (status) status(QStringLiteral("Подстановка ED_COL: %1 из %2").arg(*it + 1).arg(cases.size()));
    }
  }
}

}  // namespace

TDbfHeaderInfo ReadDbfHeader(const QString& fileName) {
  QFile f(fileName);
  if (!OpenToRead(f))
    throw Exception(QStringLiteral("Не удалось открыть файл %1: %2").arg(fileName, f.errorString()));
  const QByteArray h = f.read(32);
  if (h.size() < 32)
    throw Exception(QStringLiteral("Файл %1 не является таблицей DBF: %2").arg(fileName, QStringLiteral("заголовок обрезан")));
  TDbfHeaderInfo info;
  // The header fields sit at fixed offsets: record count at 4, header size at 8, record size at
  // 10, language driver at 29. Reading 32 bytes first makes all of them present.
  info.RecordCount = qint64(Le(h, 4, 4));
  info.HeaderSize = int(Le(h, 8, 2));
  info.RecordSize = int(Le(h, 10, 2));
  info.Ldid = static_cast<unsigned char>(h[29]);
  info.FileSize = f.size();
  return info;
}

QString LumbraOutputName(const QString& inputName) {
  return inputName.left(inputName.size() - 4) + QStringLiteral("_cp866.DBF");
}

void LumbraCopy(const QString& inputName, const QString& outputName, const TLumbraOptions& options,
                const TLumbraStatus& status) {
  TDbfTable inp;
  inp.Open(inputName);
  const int total = inp.RecordCount();
  TDbfTable out;
  // The output is marked as code page 866, while text between C fields is moved as raw bytes. The
  // mark does not convert anything, so the input text must already be in that code page.
  out.Create(outputName, options.ModifyStructure ? BlockDbfFields() : inp.Fields(), 866);
  if (!options.ModifyStructure) {
    TRowCopier copier(inp, out);
    for (int rec = 0; rec < total; ++rec) {
      // Deleted records are dropped but still counted in the progress, which therefore reaches the
      // total.
      if (!inp.Deleted(rec)) copier.Copy(rec);
      if (status) status(Processed(rec + 1, total));
    }
  } else {
    TBlockRestructure restructure(inp, out, options);
    for (int rec = 0; rec < total; ++rec) {
      if (!inp.Deleted(rec)) restructure.Row(rec);
      if (status) status(Processed(rec + 1, total));
    }
    if (!options.UslCdSet.isEmpty()) RecountEdCol(out, options.UslCdSet, status);
  }
  out.Save();
}
