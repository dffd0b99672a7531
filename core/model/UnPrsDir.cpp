#include "UnPrsDir.h"

const TPrsChildDef& TPrsDir::Definition() {
  static const TPrsChildDef def{"PERSDIR", "PRSDIR_CD", "GEN_PRSDIR_CD", "PRS_CD",
    {
     {"CNTRCTTP_ID", TPrsColKind::Int},
     {"DIRKND_ID", TPrsColKind::Int},
     {"DSUN_CD", TPrsColKind::Str},
     {"JOB_ID", TPrsColKind::Int},
     {"LPU_ID", TPrsColKind::Int},
     {"LPU_ID_TO", TPrsColKind::Int},
     {"MDPRSSET_ID", TPrsColKind::Int},
     {"MTHDGNSTD_ID", TPrsColKind::Int},
     {"OPER_ID", TPrsColKind::Int},
     {"PODR_ID", TPrsColKind::Int},
     {"PRSDIR_DESCR", TPrsColKind::Str},
     {"PRSDIR_DT", TPrsColKind::Date},
     {"PRSDIR_DT_END", TPrsColKind::Date},
     {"PRSDIR_MSE", TPrsColKind::Int},
     {"PRSDIR_NMB", TPrsColKind::Str},
     {"PRSDIR_PRSCS_DT", TPrsColKind::Date},
     {"PRSDIR_SM", TPrsColKind::Num},
     {"PRSDIR_TAL_DT", TPrsColKind::Date},
     {"PRSDIR_TAL_NMB", TPrsColKind::Str},
     {"PRSINS_ID", TPrsColKind::Int},
     {"PRSSLONC_ID", TPrsColKind::Int},
     {"RGN_CD", TPrsColKind::Str},
    }, 0};
  return def;
}

TPrsDir::TPrsDir(TDtMdObj* dtMdObj) : TPrsChild(dtMdObj, Definition()) {}

TPrsDirLst::TPrsDirLst(TDtMdObj* dtMdObj)
    : TPrsChildLst(&ObjModelCreate<TPrsDir>, dtMdObj, TPrsDir::Definition(), "PrsDir") {}
