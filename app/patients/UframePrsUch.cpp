/*
 * Sets up the district page: a kind record gives the query and editor, and the constructor
 * relabels the inherited actions, trims the pop-up menu and chooses the columns.
 */
#include "UframePrsUch.h"

#include "DMPers.h"
#include "PersUchEdt.h"

#include <QAction>
#include <QMenu>

namespace {
const TframePrsPeriod::TKind cUchKind{
    "framePrsUch", "dbgEhPrsUch", "PRSUCH", true, [](TDtMdPers* dm) { return dm->IBqryPersUchEdt; },
    [](QWidget* owner, TDtMdObj* dtMdObj) -> TfrmPersRecEdt* {
      return TFormBase::CreateObj<TfrmPersUchEdt>(owner, dtMdObj);
    }};
}  // namespace

TframePrsUch::TframePrsUch(QWidget* parent) : TframePrsPeriod(cUchKind, parent) {
  actIns->setText(QStringLiteral("Поставить / Перевести"));
  actEdt->setText(QStringLiteral("Снять / Изменить"));
  // The pop-up menu holds add and delete only.
  pmGrid->removeAction(actEdt);
  // Edit was the default entry of the base menu, so the default is cleared along with it.
  pmGrid->setDefaultAction(nullptr);
  SetColumns({{"UCH_CD", "Код"},
              {"UCH_NAME", "Наименование"},
              {"PRSUCH_DT_BEG", "Дата нач"},
              {"PRSUCH_DT_END", "Дата кон"},
              {"PRSUCH_CAUSE_END", "Причина снятия с учета"}});
}
