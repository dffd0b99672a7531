#include "UframePrsScSt.h"

#include "DMPers.h"
#include "PersScStEdt.h"

namespace {
const TframePrsPeriod::TKind cKind{
    "framePrsScSt", "dbgEhPrsScSt", "PRSSCST", true, [](TDtMdPers* dm) { return dm->IBqryPersScStEdt; },
    [](QWidget* owner, TDtMdObj* dtMdObj) -> TfrmPersRecEdt* {
      return TFormBase::CreateObj<TfrmPersScStEdt>(owner, dtMdObj);
    }};
}  // namespace

TframePrsScSt::TframePrsScSt(QWidget* parent) : TframePrsPeriod(cKind, parent) {
  SetColumns({{"PRSSCST_DT_BEG", "Дата нач"},
              {"PRSSCST_DT_END", "Дата кон"},
              {"SCST_NAME", "Наименование статуса"},
              {"PRSSCST_JOB_NAME", "Место работы"},
              {"PRSSCST_NMB", "Серия и № документа"},
              {"PRSSCST_PRFS_NAME", "Профессия"}});
}
