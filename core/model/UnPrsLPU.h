#pragma once
// TPrsLPU: an attachment to an institution (table PERSLPU) of a patient; TPrsLPULst: those of one
// patient (XML PrsLPULst / PrsLPUObj).
#include "UnPrsChild.h"

class TPrsLPU : public TPrsChild {
public:
  explicit TPrsLPU(TDtMdObj* dtMdObj);
  QString ClassName() const override { return "TPrsLPU"; }
  static const TPrsChildDef& Definition();
};

class TPrsLPULst : public TPrsChildLst {
public:
  explicit TPrsLPULst(TDtMdObj* dtMdObj);
};
