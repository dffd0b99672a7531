/*
 * Describes the attachment page as a TKind record for TframePrsPeriod; the false flag means that
 * no date handler is run before an edit.
 */
#include "UframePrsLPU.h"

#include "DMPers.h"
#include "PersLPUEdt.h"

namespace {
const TframePrsPeriod::TKind cLPUKind{
    "framePrsLPU", "dbgEhPrsLPU", "PRSLPU", false, [](TDtMdPers* dm) { return dm->IBQryPersLPUEdt; },
    [](QWidget* owner, TDtMdObj*) -> TfrmPersRecEdt* { return TFormBase::Create<TfrmPersLPUEdt>(owner); }};
}  // namespace

TframePrsLPU::TframePrsLPU(QWidget* parent) : TframePrsPeriod(cLPUKind, parent) {
  SetColumns({{"C_LPU_DESCR", "ЛПУ прикрепления"}, {"PRSLPU_DT_BEG", "Дата нач"}, {"PRSLPU_DT_END", "Дата кон"}});
}
