#pragma once
// TPrsCrd: a card, found by department and number, (table PERSCRD) of a patient; TPrsCrdLst: those of one
// patient (XML PrsCrdLst / PrsCrdObj).
#include "UnPrsChild.h"

class TPrsCrd : public TPrsChild {
public:
  explicit TPrsCrd(TDtMdObj* dtMdObj);
  QString ClassName() const override { return "TPrsCrd"; }
  static const TPrsChildDef& Definition();
};

class TPrsCrdLst : public TPrsChildLst {
public:
  explicit TPrsCrdLst(TDtMdObj* dtMdObj);
};
