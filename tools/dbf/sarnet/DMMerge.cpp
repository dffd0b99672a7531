/*
 * Loads the rows of all input files into memory, already arranged in the output layout, and writes
 * them out in one final pass. Run does the work and throws on trouble; Merge turns an exception
 * into a message box and a false result. Period and output name are checked before a file is
 * opened. Case numbers are remembered per file but patient numbers for the whole run, so equal
 * case ids from two files stay two cases while the same person keeps one code.
 */
#include "DMMerge.h"

#include "AppHandlers.h"
#include "DMFileDBF.h"
#include "DTools2Date.h"
#include "DTools2Msg.h"
#include "DbfTable.h"
#include "Exceptions.h"
#include "VarUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <vector>

namespace {

using TMergeRow = std::vector<QVariant>;

const char* const PersonKeyFields[] = {"FAM", "IM", "OT", "W", "DR", "FAM_P", "IM_P", "OT_P", "W_P", "DR_P", "NOVOR"};

// Dates get a fixed format here, so equal dates give equal key parts; a null value gives an empty
// part.
QString KeyText(const QVariant& v) {
  if (VarIsClear(v)) return QString();
  if (v.metaType().id() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
  return VarToStr(v);
}

// The patient number given to one patient key.
struct TPrsRec {
  int PrsNmb = 0;
};

// The output fields by name, and the output index of every input field
// (-1: the layout lacks it).
class TFieldMap {
public:
  explicit TFieldMap(const std::vector<TDbfFieldDef>& out) {
    for (size_t i = 0; i < out.size(); ++i) FOut.insert(out[i].Name.toUpper(), int(i));
  }
  // The map's keys are upper case and this name is looked up unchanged, so callers must pass it in
  // upper case.
  int Out(const char* name) const { return FOut.value(QString::fromLatin1(name), -1); }
  std::vector<int> For(const TDbfTable& in) const {
    std::vector<int> map;
    for (const TDbfFieldDef& f : in.Fields()) map.push_back(FOut.value(f.Name.toUpper(), -1));
    return map;
  }

private:
  QHash<QString, int> FOut;
};

}  // namespace

QString TDtMdMerge::OutputPath(const TPrmMerge& prm) {
  // A bare file name: an empty one or one with a path cannot leave the folder.
  CheckOutFileName(prm.FileNameOut);
  return QDir(prm.Folder).filePath(prm.FileNameOut + QStringLiteral(".DBF"));
}

// The format needs two places without a file and three with one, the file name coming first.
void TDtMdMerge::Step(const QString& format, int pos, int total, const QString& file) {
  // The label is refreshed every 500 rows and at the end of a step.
  if (pos % 500 != 0 && pos != total) return;
  emit Progress(file.isEmpty() ? format.arg(pos).arg(total) : format.arg(file).arg(pos).arg(total));
}

bool TDtMdMerge::Merge(const TPrmMerge& prm) {
  try {
    Run(prm);
    return true;
  } catch (const std::exception& e) {
    ShowFailureMsg(QStringLiteral("Объединение файлов не выполнено"), e);
    return false;
  }
}

void TDtMdMerge::Run(const TPrmMerge& prm) {
  int year = 0, month = 0;
  // A period of 2024.01 means year 2024 and month 1. Months such as 0 or 13 are refused before
  // anything is read.
  NumToYearMonth(prm.Period, year, month);
  if (month < 1 || month > 12) throw Exception(QStringLiteral("Месяц должен быть в диапазоне 1..12"));
  const QString outPath = OutputPath(prm);
  // Absolute paths are compared in upper case, so "in.dbf" and "IN.DBF" count as the same file,
  // even on a system that tells them apart.
  const QString outKey = QFileInfo(outPath).absoluteFilePath().toUpper();
  for (const QString& f : prm.Files)
    if (QFileInfo(QDir(prm.Folder).filePath(f)).absoluteFilePath().toUpper() == outKey)
      throw Exception(QStringLiteral("Имя выходного файла совпадает с входным: %1").arg(f));
  const std::vector<TDbfFieldDef>& fields =
      prm.DbfVersion == QLatin1String("1.0.0") ? BlockDbfMoFields() : BlockDbfFields();
  const TFieldMap map(fields);
  const int idCase = map.Out("IDCASE"), idPac = map.Out("ID_PAC"), block = map.Out("BLOCK_CD");
  std::vector<int> keyFields;
  for (const char* f : PersonKeyFields) keyFields.push_back(map.Out(f));
  // With a single file the IDCASE and ID_PAC values are carried over unchanged; renumbering starts
  // with two list entries.
  const bool mergeMode = prm.Files.size() > 1;
  std::vector<TMergeRow> rows;
  int caseCounter = 0, nextPatient = 1;
  QHash<QString, TPrsRec> patients;
  for (const QString& name : prm.Files) {
    const QString path = QDir(prm.Folder).filePath(name);
    TDbfTable in;
    in.Open(path);
    const std::vector<int> inMap = map.For(in);
    // Marks where this file's rows begin, so the patient pass below leaves earlier rows alone.
    const size_t first = rows.size();
    QHash<QString, int> cases;  // the IDCASE values of this file -> their new numbers
    for (int rec = 0; rec < in.RecordCount(); ++rec) {
      if (in.Deleted(rec)) continue;
      // Starts as one null value per output field; what the input file lacks stays null.
      TMergeRow row(fields.size());
      for (int i = 0; i < in.FieldCount(); ++i)
        if (inMap[size_t(i)] >= 0) row[size_t(inMap[size_t(i)])] = in.Value(rec, i);
      if (mergeMode && idCase >= 0) {
        const QString id = VarToStr(row[size_t(idCase)]).trimmed();
        // A blank or zero case id is cleared and uses up no number.
        if (id.isEmpty() || id == QLatin1String("0")) {
          row[size_t(idCase)] = QVariant();
        } else {
          auto it = cases.find(id);
          // The counter runs on across files while the lookup starts empty for each. Ids 5, 5, 9
          // in the first file become 1, 1, 2, and a 5 in the second becomes 3.
          if (it == cases.end()) it = cases.insert(id, ++caseCounter);
          row[size_t(idCase)] = it.value();
        }
      }
      rows.push_back(std::move(row));
      Step(mergeMode ? QStringLiteral("Загрузка файла: %1 (%2 / %3)")
                     : QStringLiteral("Выгрузка данных в выходной файл: (%1 / %2)"),
           rec + 1, in.RecordCount(), mergeMode ? path : QString());
    }
    if (!mergeMode || idPac < 0) continue;
    // Codes for the new rows only: a code once given does not change.
    for (size_t r = first; r < rows.size(); ++r) {
      TMergeRow& row = rows[r];
      if (block < 0 || VarToStr(row[size_t(block)]).trimmed() != QLatin1String("Z")) {
        row[size_t(idPac)] = QVariant();
        continue;
      }
      QStringList key;
      // A field the layout lacks adds an empty part, so every key has the same number of parts in
      // the same order.
      for (int f : keyFields) key << (f >= 0 ? KeyText(row[size_t(f)]) : QString());
      auto it = patients.find(key.join(QLatin1Char(' ')));
      // The counter moves only when a key is new. Two people in the first file get 1 and 2; if the
      // second file has the first of them and a stranger, they get 1 and 3.
      if (it == patients.end()) it = patients.insert(key.join(QLatin1Char(' ')), TPrsRec{nextPatient++});
      row[size_t(idPac)] = QString::number(it.value().PrsNmb);
      Step(QStringLiteral("Подстановка кода пациента: (%1 / %2)"), int(r + 1), int(rows.size()));
    }
  }
  TDbfTable out;
  out.Create(outPath, fields, 866);
  // These four indexes are used without a test for -1, so each layout must contain the columns.
  const int nschet = map.Out("NSCHET"), dschet = map.Out("DSCHET"), fYear = map.Out("YEAR"), fMonth = map.Out("MONTH");
  for (size_t r = 0; r < rows.size(); ++r) {
    TMergeRow& row = rows[r];
    // Account and period replace whatever the input rows held in these fields, with one file as
    // well as with several.
    row[size_t(nschet)] = prm.AccNmb;
    row[size_t(dschet)] = prm.AccDate;
    row[size_t(fYear)] = year;
    row[size_t(fMonth)] = month;
    const int rec = out.Append();
    // Null values are skipped, which leaves the field as Append made it.
    for (size_t i = 0; i < row.size(); ++i)
      if (!VarIsClear(row[i])) out.SetValue(rec, int(i), row[i]);
    if (mergeMode) Step(QStringLiteral("Выгрузка данных в выходной файл: (%1 / %2)"), int(r + 1), int(rows.size()));
  }
  out.Save();  // under a temporary name, renamed over the old file at the end
}
