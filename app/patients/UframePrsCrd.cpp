/*
 * Supplies the card-specific parts that the insert, edit and delete steps of TframePrsRec call:
 * the query that holds the rows, the wording of the delete question and the editor form. The base
 * class decides the order of those calls.
 */
#include "UframePrsCrd.h"

#include "AppProcList.h"
#include "DBGridEh.h"
#include "DMPers.h"
#include "DMQry.h"
#include "IBQuery.h"
#include "PersCrdEdt.h"
#include "StrList.h"

#include <QComboBox>

TframePrsCrd::TframePrsCrd(QWidget* parent) : TframePrsRec(QStringLiteral("framePrsCrd"), parent) {
  grid->setObjectName(QStringLiteral("dbgEhPrsCrd"));
  grid->setToolTip(QStringLiteral("Картотека"));
  SetColumns({{"PODR_CD_JOIN", "Подр"},
              {"C_PRSCRD_NMB_EXT", "№ амб карты"},
              {"PRSCRD_DT_BEG", "Дата оформления"},
              {"C_PRSCRD_IN_ARCHIVE", "Находится"}});
}

TIBQuery* TframePrsCrd::EditQuery() const { return FDtMdPers->IBqryPersCrdEdt; }

QString TframePrsCrd::DelQuestion(TDataSet* row) const {
  return QStringLiteral("Удалить запись с Подразд: %1 № карточки: %2?")
      .arg(row->FieldByName(QStringLiteral("PODR_CD_JOIN"))->AsString(),
           row->FieldByName(QStringLiteral("C_PRSCRD_NMB_EXT"))->AsString());
}

TfrmPersRecEdt* TframePrsCrd::NewEditor() {
  auto* editor = TFormBase::Create<TfrmPersCrdEdt>(this);
  // FQry stays null until SetDtMdQry is called; the editor then gets a null suffix source and FQry
  // is not dereferenced.
  editor->FillSuffixes(FQry ? FQry->IBqryRead1() : nullptr);
  return editor;
}
