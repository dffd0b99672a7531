#include "UnPrsCrd.h"

const TPrsChildDef& TPrsCrd::Definition() {
  static const TPrsChildDef def{"PERSCRD", "", "", "PRS_CD",
    {
     {"PODR_ID", TPrsColKind::Int},
     {"PRSCRD_NMB", TPrsColKind::Str},
     {"PRSCRD_DT_BEG", TPrsColKind::Date},
     {"PRSCRD_IN_ARCHIVE", TPrsColKind::Int},
     {"PRSCRD_NMB_EXT", TPrsColKind::Str},
     {"PRSCRD_SUFF_CD", TPrsColKind::Str},
    }, 2};
  return def;
}

TPrsCrd::TPrsCrd(TDtMdObj* dtMdObj) : TPrsChild(dtMdObj, Definition()) {}

TPrsCrdLst::TPrsCrdLst(TDtMdObj* dtMdObj)
    : TPrsChildLst(&ObjModelCreate<TPrsCrd>, dtMdObj, TPrsCrd::Definition(), "PrsCrd") {}
