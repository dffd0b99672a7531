// Writes the seed inputs of the DBF fuzz target into a folder: the
// hand-made images of the table's tests and a written table of 187 fields,
// each with
// the two-byte memo length in front.
#include "DbfImage.h"
#include "DbfTable.h"

#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

// Each seed is one file laid out as memo length (low byte first), table image, memo bytes. A memo
// of 524 bytes is 0x020C, so the file starts with 0C 02; without a memo it starts with 00 00.
void Seed(const QString& dir, const char* name, const QByteArray& image, const QByteArray& memo = {}) {
  QFile f(QDir(dir).filePath(QLatin1String(name)));
  if (!f.open(QIODevice::WriteOnly)) return;
  const int n = int(memo.size());
  f.write(QByteArray(1, char(n & 0xFF)) + char((n >> 8) & 0xFF) + image + memo);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: fuzz_dbf_seeds <folder>\n");
    return 2;
  }
  const QString dir = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(dir);
  Seed(dir, "dbase3", DbfImage(0x03, {{"NAME", 'C', 6, 0}, {"QTY", 'N', 4, 0}, {"PRICE", 'N', 7, 2},
                                      {"DT", 'D', 8, 0}, {"FLAG", 'L', 1, 0}, {"K", 'F', 6, 1}},
                               {QByteArray(" ABCDEF  17  12.5020240131T  -2.5"),
                                QByteArray("*DELETE   1   1.0020240101F   1.0")}));
  // NOTE holds block number 1, which with 512-byte blocks is offset 512, right behind this
  // zero-filled head.
  QByteArray memo4(512, '\0');
  memo4[21] = 0x02;
  // The explicit 12 is needed because the bytes contain zeros, at which a plain C string would
  // end. The stored length 0x0C counts the eight leading bytes and the four of "text".
  memo4.append(QByteArray("\xFF\xFF\x08\x00\x0C\x00\x00\x00text", 12));
  Seed(dir, "dbase4memo", DbfImage(0x8B, {{"ID", 'N', 3, 0}, {"NOTE", 'M', 10, 0}}, {QByteArray("   1         1")}), memo4);
  QByteArray memo3(512, '\0');
  memo3.append("text\x1A\x1A");
  Seed(dir, "dbase3memo", DbfImage(0x83, {{"NOTE", 'M', 10, 0}}, {QByteArray("          1")}), memo3);
  std::vector<TDbfFieldDef> fields;
  const char types[] = "CNDL";
  // Types repeat C, N, D, L and widths run from 5 to 11: F0 is C of width 5, F1 is N of width 6
  // with two decimals.
  for (int i = 0; i < 187; ++i) fields.push_back({QStringLiteral("F%1").arg(i), types[i % 4], 5 + i % 7, i % 4 == 1 ? 2 : 0});
  TDbfTable block;
  block.Create("BLOCK.DBF", fields);
  const int r = block.Append();
  block.SetValue(r, 0, QStringLiteral("Иван"));
  block.SetValue(r, 1, 12.5);
  block.SetValue(r, 2, QDate(2024, 1, 31));
  block.SetValue(r, 3, true);
  Seed(dir, "block", block.Image());
  return 0;
}
