#include "UnPrsIns.h"

const TPrsChildDef& TPrsIns::Definition() {
  static const TPrsChildDef def{"PERSINS", "PRSINS_ID", "GEN_PRSINS_ID", "PRS_CD",
    {
     {"INSC_CD", TPrsColKind::Int},
     {"PLCYTP_ID", TPrsColKind::Int},
     {"PRSINS_DT_BEG", TPrsColKind::Date},
     {"PRSINS_DT_BEG_OMS", TPrsColKind::Date},
     {"PRSINS_DT_END", TPrsColKind::Date},
     {"PRSINS_DT_END_OMS", TPrsColKind::Date},
     {"PRSINS_POLICY_NMB", TPrsColKind::Str},
     {"PRSINS_POLICY_NMB_OMS", TPrsColKind::Str},
     {"PRSINS_POLICY_OMS", TPrsColKind::Str},
     {"PRSINS_POLICY_SER", TPrsColKind::Str},
     {"PRSINS_POLICY_SER_OMS", TPrsColKind::Str},
     {"PRSINS_UUID_CH", TPrsColKind::Str},
     {"TPP_CD", TPrsColKind::Int},
    }, 0};
  return def;
}

TPrsIns::TPrsIns(TDtMdObj* dtMdObj) : TPrsChild(dtMdObj, Definition()) {}

TPrsInsLst::TPrsInsLst(TDtMdObj* dtMdObj)
    : TPrsChildLst(&ObjModelCreate<TPrsIns>, dtMdObj, TPrsIns::Definition(), "PrsIns") {}
