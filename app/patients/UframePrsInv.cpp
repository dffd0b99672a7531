/*
 * Describes the disability page as a TKind record for TframePrsPeriod: the prefix PRSINV leads to
 * PRSINV_DT_BEG, whose change handler runs before an edit.
 */
#include "UframePrsInv.h"

#include "DMPers.h"
#include "PersInvEdt.h"

namespace {
const TframePrsPeriod::TKind cKind{
    "framePrsInv", "dbgEhPrsInv", "PRSINV", true, [](TDtMdPers* dm) { return dm->IBqryPersInvEdt; },
    [](QWidget* owner, TDtMdObj*) -> TfrmPersRecEdt* { return TFormBase::Create<TfrmPersInvEdt>(owner); }};
}  // namespace

TframePrsInv::TframePrsInv(QWidget* parent) : TframePrsPeriod(cKind, parent) {
  SetColumns({{"PRSINV_DT_BEG", "Дата нач"}, {"PRSINV_DT_END", "Дата кон"}, {"C_INV_DESCR", "Инвалидность"}});
}
