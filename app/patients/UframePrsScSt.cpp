/*
 * Supplies the social status page with its kind record and grid columns; the base classes do the
 * adding, editing and deleting through the query and editor given there.
 */
#include "UframePrsScSt.h"

#include "DMPers.h"
#include "PersScStEdt.h"

namespace {
// The true is ProposesPrior: the begin-date handler runs before an edit.
const TframePrsPeriod::TKind cScStKind{
    "framePrsScSt", "dbgEhPrsScSt", "PRSSCST", true, [](TDtMdPers* dm) { return dm->IBqryPersScStEdt; },
    [](QWidget* owner, TDtMdObj* dtMdObj) -> TfrmPersRecEdt* {
      return TFormBase::CreateObj<TfrmPersScStEdt>(owner, dtMdObj);
    }};
}  // namespace

TframePrsScSt::TframePrsScSt(QWidget* parent) : TframePrsPeriod(cScStKind, parent) {
  SetColumns({{"PRSSCST_DT_BEG", "Дата нач"},
              {"PRSSCST_DT_END", "Дата кон"},
              {"C_SCST_NAME", "Наименование статуса"},
              {"C_JOB_NAME", "Место работы"},
              {"C_PRSSCST_SER_NMB", "Серия и № документа"},
              {"C_PRFS_NAME", "Профессия"}});
}
