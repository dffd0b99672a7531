#include "UnPrsScSt.h"

const TPrsChildDef& TPrsScSt::Definition() {
  static const TPrsChildDef def{"PERSSOCST", "PRSSCST_ID", "GEN_PRSSCST_ID", "PRS_CD",
    {
     {"JOB_ID", TPrsColKind::Int},
     {"PRFS_ID", TPrsColKind::Int},
     {"PRSSCST_CLASS", TPrsColKind::Str},
     {"PRSSCST_DT_BEG", TPrsColKind::Date},
     {"PRSSCST_DT_END", TPrsColKind::Date},
     {"PRSSCST_JOB_NAME", TPrsColKind::Str},
     {"PRSSCST_NMB", TPrsColKind::Str},
     {"PRSSCST_PRFS_NAME", TPrsColKind::Str},
     {"PRSSCST_SER", TPrsColKind::Str},
     {"SCST_ID", TPrsColKind::Int},
    }, 0};
  return def;
}

TPrsScSt::TPrsScSt(TDtMdObj* dtMdObj) : TPrsChild(dtMdObj, Definition()) {}

TPrsScStLst::TPrsScStLst(TDtMdObj* dtMdObj)
    : TPrsChildLst(&ObjModelCreate<TPrsScSt>, dtMdObj, TPrsScSt::Definition(), "PrsScSt") {}
