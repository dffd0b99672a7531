/*
 * Describes the privilege page as a TKind record for TframePrsPeriod, including the date handler
 * run before an edit.
 */
#include "UframePrsPrvlg.h"

#include "DMPers.h"
#include "PersPrvlgEdt.h"

namespace {
const TframePrsPeriod::TKind cPrvlgKind{
    "framePrsPrvlg", "dbgEhPrsPrvlg", "PRSPRVLG", true, [](TDtMdPers* dm) { return dm->IBqryPersPrvlgEdt; },
    [](QWidget* owner, TDtMdObj* dtMdObj) -> TfrmPersRecEdt* {
      // This editor is created with the data object as well as the owner, so the factory's second
      // argument is used here.
      return TFormBase::CreateObj<TfrmPersPrvlgEdt>(owner, dtMdObj);
    }};
}  // namespace

TframePrsPrvlg::TframePrsPrvlg(QWidget* parent) : TframePrsPeriod(cPrvlgKind, parent) {
  SetColumns({{"PRVLG_CD", "Код"},
              {"PRVLG_NAME", "Наименование"},
              {"DCM_NAME", "Документ"},
              {"PRSPRVLG_SER", "Серия"},
              {"PRSPRVLG_NMB", "№"},
              {"PRSPRVLG_DT_BEG", "Дата нач"},
              {"PRSPRVLG_DT_END", "Дата кон"},
              {"PRSPRVLG_DD_PERIOD", "Период дисп"}});
}
