#pragma once
// TPrsScSt: a social status (table PERSSOCST) of a patient; TPrsScStLst: those of one
// patient (XML PrsScStLst / PrsScStObj).
#include "UnPrsChild.h"

class TPrsScSt : public TPrsChild {
public:
  explicit TPrsScSt(TDtMdObj* dtMdObj);
  QString ClassName() const override { return "TPrsScSt"; }
  static const TPrsChildDef& Definition();
};

class TPrsScStLst : public TPrsChildLst {
public:
  explicit TPrsScStLst(TDtMdObj* dtMdObj);
};
