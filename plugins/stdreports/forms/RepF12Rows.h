#pragma once
// The fixed rows of form 12 (data/F12Rows.txt, compiled in as a resource and
// read once per process): the disease rows of the tables "1000", "2000",
// "3000", "4000" and "1500", the health-factor (Z) rows of "1100", "2100",
// "3100", "4100" and "1600", and the nine single-row tables. A row counts
// the diagnoses whose codes lie in its ranges; codes are compared as stored,
// without the point, text against text.
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class TDataSet;

struct TF12Row {
  bool Z = false;                                    // a health-factor row
  QString StrNmb;                                    // printed number
  QString Key;                                       // STR_NMB_IND
  QStringList Tables;                                // the tables it belongs to
  QString DsunCdLst;                                 // printed codes
  std::vector<std::pair<QString, QString>> Ranges;  // counted codes, both ends included
  QString StrName;                                   // printed text, leading blanks kept
  bool Holds(const QString& code) const;
};

// The rows in list order: the disease rows, then the Z rows.
const std::vector<TF12Row>& F12Rows();
// The row key of a printed number: two digits per part, four parts
// ("3.1.1" gives "03010100").
QString F12RowKey(const QString& strNmb);
// The ranges of a printed code list: "E22" from "E22" to "E229999", "E23.0"
// exactly "E230", "A00-A09" from "A00" to "A099999".
std::vector<std::pair<QString, QString>> F12CodeRanges(const QString& dsunCdLst);
// The disease and Z table of an age group (1 to 5).
QString F12DisTable(int group);
QString F12ZTable(int group);
// The single-row tables, in the order they are appended.
const QStringList& F12SingleRowTables();

// Appends to dataSet (fields SECTION_NMB, STR_NMB, STR_NMB_IND, DSUN_CD_LST,
// STR_NAME) the rows of the group's disease table and then of its Z table,
// in list order. False with the message in errText when a row is refused.
bool AddSectionRows(TDataSet& dataSet, int group, QString& errText);
// The keys of every row holding the code: the disease rows in list order,
// then the Z rows.
void GetDgnsRowKeys(const QString& code, QStringList& keys);
