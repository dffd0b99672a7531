#pragma once
// TPrsDir: a referral (table PERSDIR) of a patient; TPrsDirLst: those of one
// patient (XML PrsDirLst / PrsDirObj).
#include "UnPrsChild.h"

class TPrsDir : public TPrsChild {
public:
  explicit TPrsDir(TDtMdObj* dtMdObj);
  QString ClassName() const override { return "TPrsDir"; }
  static const TPrsChildDef& Definition();
};

class TPrsDirLst : public TPrsChildLst {
public:
  explicit TPrsDirLst(TDtMdObj* dtMdObj);
};
