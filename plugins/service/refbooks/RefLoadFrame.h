#pragma once
// The frame of a reference-book load method of TDtMdInitDB: the file opened
// and its document element taken (whatever its name), the root check, the
// counters reset, the walk run, any failure's message kept in LastError,
// and the document closed at the end.
#include "DMInitDB.h"
#include "AppHandlers.h"
#include "Exceptions.h"

template <class F>
bool TDtMdInitDB::RefLoad(const QString& fileName, const QString& rootTag, bool rootCheck, F&& walk) {
  LastError.clear();
  Inserted = Updated = 0;
  bool ok = true;
  try {
    FFileName = fileName;
    XMLDoc.SetFileName(fileName);
    TXmlNode* root = XmlDocNode(XMLDoc, rootTag);
    if (rootCheck && !XmlFirstChild(root)) {
      LastError = QStringLiteral("Не найден корневой сегмент <%1>.").arg(rootTag);
      ok = false;
    } else {
      walk(root);
    }
  } catch (const std::exception& e) {
    LastError = ExceptionMessage(e);
    ok = false;
  }
  XMLDoc.Close();
  return ok;
}

