#include "UnPrsLPU.h"

const TPrsChildDef& TPrsLPU::Definition() {
  static const TPrsChildDef def{"PERSLPU", "PRSLPU_ID", "GEN_PRSLPU_ID", "PRS_ID",
    {
     {"LPU_ID", TPrsColKind::Int},
     {"PRSLPU_DT_BEG", TPrsColKind::Date},
     {"PRSLPU_DT_END", TPrsColKind::Date},
    }, 0};
  return def;
}

TPrsLPU::TPrsLPU(TDtMdObj* dtMdObj) : TPrsChild(dtMdObj, Definition()) {}

TPrsLPULst::TPrsLPULst(TDtMdObj* dtMdObj)
    : TPrsChildLst(&ObjModelCreate<TPrsLPU>, dtMdObj, TPrsLPU::Definition(), "PrsLPU") {}
