// The merge of five block DBFs of 20,000 rows each (the first argument gives
// the rows a file, the second the rounds) against copying the same rows
// into one file without renumbering; prints the medians, their ratio
// (target <= 3) and the time of twice the rows (linear: about 2x).
#include "BenchStat.h"
#include "DMFileDBF.h"
#include "DMMerge.h"
#include "DbfTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

double Ms(QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// Files F1..Fn of rows each: cases of one Z, one S and four U rows.
QStringList WriteFiles(const QString& folder, int files, int rows, const QString& prefix) {
  QStringList names;
  for (int f = 1; f <= files; ++f) {
    TDbfTable t;
    const QString name = QStringLiteral("%1%2.DBF").arg(prefix).arg(f);
    t.Create(QDir(folder).filePath(name), BlockDbfFields());
    const int block = t.FieldIndex("BLOCK_CD"), idcase = t.FieldIndex("IDCASE"), fam = t.FieldIndex("FAM");
    const int dr = t.FieldIndex("DR"), w = t.FieldIndex("W"), pac = t.FieldIndex("ID_PAC");
    for (int r = 0; r < rows; ++r) {
      const int rec = t.Append(), c = r / 6 + 1;
      t.SetValue(rec, block, r % 6 == 0 ? "Z" : r % 6 == 1 ? "S" : "U");
      t.SetValue(rec, idcase, c);
      t.SetValue(rec, fam, QStringLiteral("ИВАНОВ%1").arg(c % 3000));
      t.SetValue(rec, dr, QDate(1950, 1, 1).addDays(c % 3000));
      t.SetValue(rec, w, 1);
      t.SetValue(rec, pac, QString::number(c));
    }
    t.Save();
    names << name;
  }
  return names;
}

// The rows of the files copied by name into one file, nothing renumbered.
double PlainCopy(const QString& folder, const QStringList& files) {
  QElapsedTimer t;
  t.start();
  TDbfTable out;
  out.Create(QDir(folder).filePath("COPY.DBF"), BlockDbfFields());
  for (const QString& name : files) {
    TDbfTable in;
    in.Open(QDir(folder).filePath(name));
    std::vector<int> map;
    for (const TDbfFieldDef& f : in.Fields()) map.push_back(out.FieldIndex(f.Name));
    for (int r = 0; r < in.RecordCount(); ++r) {
      const int rec = out.Append();
      for (int i = 0; i < in.FieldCount(); ++i) {
        const QVariant v = in.Value(r, i);
        if (map[size_t(i)] >= 0 && !v.isNull()) out.SetValue(rec, map[size_t(i)], v);
      }
    }
  }
  out.Save();
  return Ms(t);
}

double MergeRun(const QString& folder, const QStringList& files) {
  TPrmMerge prm;
  prm.Folder = folder;
  prm.Files = files;
  prm.FileNameOut = "MERGED";
  prm.AccNmb = "1";
  prm.AccDate = QDate(2024, 5, 31);
  prm.Period = 2024.05;
  prm.DbfVersion = "3.2.3";
  TDtMdMerge merge;
  QElapsedTimer t;
  t.start();
  if (!merge.Merge(prm)) std::exit(1);
  return Ms(t);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int rows = argc > 1 ? std::atoi(argv[1]) : 20000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
  QTemporaryDir dir;
  const QStringList files = WriteFiles(dir.path(), 5, rows, "F");
  const QStringList twice = WriteFiles(dir.path(), 5, rows * 2, "G");
  std::vector<double> merges, copies, bigs;
  for (int i = 0; i < rounds; ++i) {
    merges.push_back(MergeRun(dir.path(), files));
    copies.push_back(PlainCopy(dir.path(), files));
    bigs.push_back(MergeRun(dir.path(), twice));
  }
  const double m = Median(merges), c = Median(copies), b = Median(bigs);
  std::printf("5 files x %d rows\n", rows);
  std::printf("merge       %9.1f ms\n", m);
  std::printf("plain copy  %9.1f ms  (merge / copy = %.2f, target <= 3)\n", c, m / c);
  std::printf("twice the rows %9.1f ms  (ratio %.2f, linear ~2)\n", b, b / m);
  return 0;
}
