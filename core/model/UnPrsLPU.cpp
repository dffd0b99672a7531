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

TPrsLPU::TPrsLPU(TDtMdObj* dtMdObj) : TPrsChild(dtMdObj, Definition()) {
  SetAdoptFoundId(true);
  SetKeepFoundRow(true);
}

void TPrsLPU::GetFindSql(QString& sql) {
  sql = QStringLiteral("SELECT PRSLPU_ID FROM PERSLPU WHERE (PRS_ID = :PRS_ID) AND (PRSLPU_DT_BEG <= :DT_BEG) AND (PRSLPU_DT_END IS NULL)");
  FSqlParams = {{QStringLiteral("PRS_ID"), FOwnerId}, {QStringLiteral("DT_BEG"), Value(QStringLiteral("PRSLPU_DT_BEG"))}};
}

TPrsLPULst::TPrsLPULst(TDtMdObj* dtMdObj)
    : TPrsChildLst(&ObjModelCreate<TPrsLPU>, dtMdObj, TPrsLPU::Definition(), "PrsLPU") {}
