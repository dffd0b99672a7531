/*
 * Loads the fixed row list of form 12 and answers which rows hold a diagnosis code. Each line of
 * the resource becomes a TF12Row whose ranges are worked out once, on loading; AddSectionRows
 * writes the rows of a group into the dataset, and GetDgnsRowKeys later finds them again for a
 * code. Both use the same Key, which is what ties a counted code to its dataset row.
 */
#include "RepF12Rows.h"

#include "AppHandlers.h"
#include "DataSet.h"
#include "VantrelRowFile.h"

namespace {
// A code padded with "9" to seven characters: the top of a range.
QString F12RangeTop(const QString& code) { return code.leftJustified(7, QLatin1Char('9')); }

std::vector<TF12Row> F12LoadRows() {
  std::vector<TF12Row> rows;
  for (const QStringList& f : VantrelReadRowFile(QStringLiteral(":/stdreports/F12Rows.txt"), 6, QStringLiteral("12"))) {
    TF12Row r;
    r.Z = f[0] == u"Z";
    r.StrNmb = f[1];
    r.Key = F12RowKey(r.StrNmb);
    r.Tables = f[2].split(QLatin1Char(','));
    r.DsunCdLst = f[3];
    // Ranges given in the file take precedence; the printed code list is used for counting only
    // when that column is empty.
    r.Ranges = f[4].isEmpty() ? F12CodeRanges(r.DsunCdLst) : VantrelExplicitRanges(f[4]);
    r.StrName = f[5];
    rows.push_back(std::move(r));
  }
  return rows;
}
}  // namespace

bool TF12Row::Holds(const QString& code) const { return VantrelInRanges(Ranges, code); }

const std::vector<TF12Row>& F12Rows() {
  // Loaded on first use. If loading throws, the static stays uninitialised and the next call tries
  // again.
  static const std::vector<TF12Row> rows = F12LoadRows();
  return rows;
}

QString F12RowKey(const QString& strNmb) { return VantrelRowKey(strNmb, 4); }

std::vector<std::pair<QString, QString>> F12CodeRanges(const QString& dsunCdLst) {
  std::vector<std::pair<QString, QString>> ranges;
  for (const QString& item : dsunCdLst.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
    const int dash = int(item.indexOf(QLatin1Char('-')));
    if (dash >= 0) {
      // The upper end is padded because codes compare as text: "A090" is greater than "A09" but
      // not greater than "A099999".
      ranges.emplace_back(VantrelNoPoint(item.left(dash)), F12RangeTop(VantrelNoPoint(item.mid(dash + 1))));
    } else if (item.contains(QLatin1Char('.'))) {
      const QString code = VantrelNoPoint(item);
      ranges.emplace_back(code, code);
    } else {
      const QString code = item.trimmed();
      ranges.emplace_back(code, F12RangeTop(code));
    }
  }
  return ranges;
}

QString F12DisTable(int group) {
  static const QStringList tables{"1000", "2000", "3000", "4000", "1500"};
  // A group outside 1 to 5 gives an empty name, not an error.
  return tables.value(group - 1);
}

QString F12ZTable(int group) {
  static const QStringList tables{"1100", "2100", "3100", "4100", "1600"};
  return tables.value(group - 1);
}

const QStringList& F12SingleRowTables() {
  static const QStringList tables{"1001", "1002", "2001", "2002", "3001", "3002", "3003", "4001", "4002"};
  return tables;
}

bool AddSectionRows(TDataSet& dataSet, int group, QString& errText) {
  try {
    for (const bool z : {false, true}) {
      const QString table = z ? F12ZTable(group) : F12DisTable(group);
      for (const TF12Row& r : F12Rows()) {
        if (r.Z != z || !r.Tables.contains(table)) continue;
        dataSet.Append();
        dataSet.FieldByName(QStringLiteral("SECTION_NMB"))->SetValue(table);
        dataSet.FieldByName(QStringLiteral("STR_NMB"))->SetValue(r.StrNmb);
        dataSet.FieldByName(QStringLiteral("STR_NMB_IND"))->SetValue(r.Key);
        dataSet.FieldByName(QStringLiteral("DSUN_CD_LST"))->SetValue(r.DsunCdLst);
        dataSet.FieldByName(QStringLiteral("STR_NAME"))->SetValue(r.StrName);
        dataSet.Post();
      }
    }
    return true;
  } catch (const std::exception& e) {
    // A row that was appended but not posted is dropped, so the dataset is not left in insert
    // state.
    if (dataSet.State() == dsInsert) dataSet.Cancel();
    errText = ExceptionMessage(e);
    return false;
  }
}

void GetDgnsRowKeys(const QString& code, QStringList& keys) {
  keys.clear();
  // Scans the whole list twice for every call, so callers with many codes should keep the result.
  for (const bool z : {false, true})
    for (const TF12Row& r : F12Rows())
      if (r.Z == z && r.Holds(code)) keys << r.Key;
}
