#pragma once
// TPrsCrd: a card of a patient (table PERSCRD, no key column: a card is found
// by its owner, department and number); TPrsCrdLst: those of one patient
// (XML PrsCrdLst / PrsCrdObj), only posted.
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
