#pragma once
// The frame of a reference-book load method of TDtMdInitDB: the file opened
// and its document element taken (whatever its name), the root check, the
// counters reset, the walk run, any failure's message kept in LastError,
// and the document closed at the end. A walk that reads no row of its book
// fails: a file without rows is not a book (a loader that replaces rows
// reads them all before it writes).
#include "DMInitDB.h"
#include "AppHandlers.h"
#include "Exceptions.h"
#include "RefRowReader.h"

#include <QSet>
#include <vector>

template <class F>
bool TDtMdInitDB::RefLoad(const QString& fileName, const QString& rootTag, bool rootCheck, F&& walk) {
  LastError.clear();
  Inserted = Updated = 0;
  bool ok = true;
  try {
    FFileName = fileName;
    XMLDoc.SetFileName(fileName);
    TXmlNode* root = XmlDocNode(XMLDoc, rootTag);  // a read failure comes framed with the file
    if (rootCheck && !XmlFirstChild(root)) {
      LastError = QStringLiteral("Не найден корневой сегмент <%1>.").arg(rootTag);
      ok = false;
    } else {
      const int read = RefRowsRead();
      walk(root);
      if (RefRowsRead() == read) {
        LastError = QStringLiteral("В файле %1 нет ни одной записи справочника, справочник не изменён").arg(fileName);
        ok = false;
      }
    }
  } catch (const std::exception& e) {
    LastError = ExceptionMessage(e);
    ok = false;
  }
  XMLDoc.Close();
  return ok;
}


// "Valid on :DT" for a row with the begin and end columns given: the date
// lies in the period, or the row began on or before it and is open.
inline QString RefValidOnSql(const char* begCol, const char* endCol) {
  return QStringLiteral("((:DT BETWEEN %1 AND %2) OR ((%1 <= :DT) AND (%2 IS NULL)))")
      .arg(QLatin1String(begCol), QLatin1String(endCol));
}

// A versioned table: its identifier and generator, the key columns of a code
// (a version is the key with its begin date), a constant condition on the
// rows, and the keys met by a load (for their chains after the walk).
struct TRefVersLoad {
  const char* Table;
  const char* IdCol;
  const char* Gen;
  const char* BegCol;
  const char* EndCol;
  std::vector<const char*> KeyCols;
  const char* Extra = "";  // e.g. " AND (PRGTP_ID = 1)"
  bool Chain = true;
  // Filled by the load.
  QString FindSql{}, InsertSql{}, UpdateSql{};
  std::vector<std::vector<QVariant>> Keys{};
  QSet<QString> Seen{};
};
