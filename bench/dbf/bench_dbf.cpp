// A registry month in block layout A: 150,000 rows (50,000 S, 100,000 U) by
// default, or the number given. Writes the file, loads it into a memory
// table with LoadDBFToDataSet, decodes it in a bare loop into value vectors,
// and restructures it (Lumbra's block way) at the full and the half size to
// show linear time. Prints times and MB/s.
#include "ClientDataSet.h"
#include "DMFileDBF.h"
#include "DbfTable.h"
#include "LumbraCopy.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {

double Ms(QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// Every three rows form one case: rows 0, 1 and 2 are S, U, U with IDCASE 1 and SL_ID SL0. Names,
// dates and codes repeat in cycles, so a file of a given size always has the same content.
void WriteMonth(const QString& path, int rows) {
  TDbfTable t;
  t.Create(path, BlockDbfFields());
  // Field positions are looked up once here, not by name for every row.
  const int block = t.FieldIndex("BLOCK_CD"), fam = t.FieldIndex("FAM"), slId = t.FieldIndex("SL_ID");
  const int sumv = t.FieldIndex("SUMV"), dr = t.FieldIndex("DR"), idcase = t.FieldIndex("IDCASE");
  const int codeUsl = t.FieldIndex("CODE_USL"), prvs = t.FieldIndex("PRVS");
  for (int i = 0; i < rows; ++i) {
    const int r = t.Append();
    const bool s = i % 3 == 0;
    t.SetValue(r, block, s ? QStringLiteral("S") : QStringLiteral("U"));
    t.SetValue(r, fam, QStringLiteral("ИВАНОВ%1").arg(i % 1000));
    t.SetValue(r, slId, QStringLiteral("SL%1").arg(i / 3));
    t.SetValue(r, idcase, i / 3 + 1);
    t.SetValue(r, dr, QDate(1950, 1, 1).addDays(i % 20000));
    t.SetValue(r, prvs, 76);
    // Only U rows get a sum and a service code; on S rows both fields stay unset. The sums run
    // from 100.25 to 149.25.
    if (!s) t.SetValue(r, sumv, 100.25 + i % 50);
    if (!s) t.SetValue(r, codeUsl, QStringLiteral("B01.%1").arg(i % 100));
  }
  t.Save();
}

// The baseline for the load: opening the file and decoding every field of the rows not deleted,
// with no dataset involved. The time is read before the vectors are destroyed, so freeing them is
// not counted.
double BareDecode(const QString& path) {
  QElapsedTimer tm;
  tm.start();
  TDbfTable t;
  t.Open(path);
  std::vector<std::vector<QVariant>> columns(size_t(t.FieldCount()));
  for (auto& c : columns) c.reserve(size_t(t.RecordCount()));
  for (int rec = 0; rec < t.RecordCount(); ++rec) {
    if (t.Deleted(rec)) continue;
    for (int f = 0; f < t.FieldCount(); ++f) columns[size_t(f)].push_back(t.Value(rec, f));
  }
  return Ms(tm);
}

// Times the whole copy, from reading path to writing out. The one code in UslCdSet does occur in
// the data: WriteMonth gives it to U rows such as row 1 and row 101.
double Restructure(const QString& path, const QString& out) {
  TLumbraOptions options;
  options.ModifyStructure = true;
  options.CreateBlockZ = true;
  options.UslCdSet = {QStringLiteral("B01.1")};
  QElapsedTimer tm;
  tm.start();
  LumbraCopy(path, out, options, nullptr);
  return Ms(tm);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int rows = argc > 1 ? std::atoi(argv[1]) : 150000;
  QTemporaryDir dir;
  const QString path = dir.filePath("R0001.DBF");
  QElapsedTimer tm;
  tm.start();
  WriteMonth(path, rows);
  const double writeMs = Ms(tm);
  const double mb = QFileInfo(path).size() / 1e6;
  std::printf("rows %d, file %.1f MB\n", rows, mb);
  // Bytes are divided by 1e6, so these are decimal megabytes: 150 MB in 3000 ms gives 50 MB/s.
  std::printf("write            %9.1f ms  %7.1f MB/s\n", writeMs, mb / writeMs * 1e3);

  TDtMdFileDBF dm;
  TClientDataSet ds;
  tm.restart();
  if (!dm.LoadDBFToDataSet(path, &ds)) {
    std::fprintf(stderr, "load failed: %s\n", dm.LastError().toUtf8().constData());
    return 1;
  }
  const double loadMs = Ms(tm);
  // Closed after its time is taken and before the bare decode starts, so closing falls into
  // neither figure.
  ds.Close();
  const double bareMs = BareDecode(path);
  std::printf("LoadDBFToDataSet %9.1f ms  %7.1f MB/s\n", loadMs, mb / loadMs * 1e3);
  std::printf("bare decode      %9.1f ms  %7.1f MB/s  (load / bare = %.2f, target <= 3)\n", bareMs,
              mb / bareMs * 1e3, loadMs / bareMs);

  const double fullMs = Restructure(path, dir.filePath("OUT.DBF"));
  const QString half = dir.filePath("HALF.DBF");
  // The half file is written outside the timed part. With 150000 rows it has 75000; linear work
  // gives a ratio near 2, quadratic work one near 4.
  WriteMonth(half, rows / 2);
  const double halfMs = Restructure(half, dir.filePath("HALFOUT.DBF"));
  std::printf("restructure      %9.1f ms at %d rows, %9.1f ms at %d rows (ratio %.2f, linear ~2)\n", fullMs,
              rows, halfMs, rows / 2, fullMs / halfMs);
  return 0;
}
