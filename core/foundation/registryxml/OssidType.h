#pragma once
// TOssidType: a registry type item of the registry type lists: the registry
// kind, the file prefix and the type code. Created empty it holds the kind
// -1 and two empty texts. The owner of the list that holds it frees it.
#include "StrList.h"

#include <QString>
#include <QtGlobal>

class TOssidType : public TObject {
public:
  TOssidType() = default;
  TOssidType(qint16 kind, const QString& prefix, const QString& code) : Kind(kind), Prefix(prefix), Code(code) {}

  qint16 Kind = -1;
  QString Prefix;
  QString Code;
};
