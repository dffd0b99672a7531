#pragma once
// TDtMdMedDir: the tree of the doctor's directions (MEDDIR): each direction
// names the report template that prints it (RPNM_FILE, a plain file name of
// the report-name book) and a group index; siblings are listed by name.
#include "DMRefLevelTree.h"

class TDtMdMedDir : public TDtMdRefLevelTree {
public:
  TDtMdMedDir(QObject* owner, TIBDatabase* db);
  static TRefLevelTreeDef Definition();
  // A template name is a plain file name: no folder separator, no "..";
  // empty is allowed. False with the message otherwise.
  static bool CheckRepFileName(const QString& name, QString& msg);
};
