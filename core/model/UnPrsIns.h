#pragma once
// TPrsIns: an insurance policy (table PERSINS) of a patient; TPrsInsLst: those of one
// patient (XML PrsInsLst / PrsInsObj).
#include "UnPrsChild.h"

class TPrsIns : public TPrsChild {
public:
  explicit TPrsIns(TDtMdObj* dtMdObj);
  QString ClassName() const override { return "TPrsIns"; }
  static const TPrsChildDef& Definition();
};

class TPrsInsLst : public TPrsChildLst {
public:
  explicit TPrsInsLst(TDtMdObj* dtMdObj);
};
