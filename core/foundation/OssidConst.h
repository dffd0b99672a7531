#pragma once
// The two fixed lists of the registry subsystem: registry formats and
// registry account kinds. Each item's object is a TObjVar with its code.
// One instance of each is reachable through OssidFmt() and OssidAccTp().
#include "StrList.h"

#include <QString>

// Registry formats.
class TOssidFmt {
public:
  TOssidFmt();
  // Index in Lst of the first item whose code equals code, or -1.
  int GetIndex(int code) const;
  // Text of the item at index; an index outside the list raises Exception.
  QString GetName(int index) const;

  TStringList Lst{true};  // owns its TObjVar objects
};

// Registry account kinds.
class TOssidAccTp {
public:
  TOssidAccTp();
  // Text of the kind with this code, or an empty text.
  QString GetName(int code) const;
  // Adds every kind to strings, each with a new TObjVar holding its code;
  // the receiver owns those objects.
  void FillStrings(TStringList& strings) const;

  TStringList Lst{true};
};

const TOssidFmt& OssidFmt();
const TOssidAccTp& OssidAccTp();
