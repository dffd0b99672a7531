#pragma once
// TDtMdStatPres: the status praesens tree (STATPRES): findings of the
// examination in examination order, each flagged when it belongs to the
// status praesens of a healthy child (STPR_Z00).
#include "DMRefLevelTree.h"

class TDtMdStatPres : public TDtMdRefLevelTree {
public:
  TDtMdStatPres(QObject* owner, TIBDatabase* db);
  static TRefLevelTreeDef Definition();
};
