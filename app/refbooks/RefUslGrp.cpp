/*
 * Sets up a pattern window over the shared service-groups query and ties two check boxes to fields
 * of its current row.
 */
#include "RefUslGrp.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "DMRef.h"
#include "FieldBinder.h"
#include "IBQuery.h"

TfrmRefUslGrp::TfrmRefUslGrp(QWidget* owner) : TfrmRefPattern(owner) {
  SetOwnCaption(QStringLiteral("Группа услуг"));
  UseGridOver(gDtMdRef->IBqryUslGrp, QStringLiteral("USLGRP_CD"));
  ShowColumns({{"USLGRP_CD", "Код"}, {"USLGRP_NAME", "Наименование"}, {"KFSR_CD", "КФСР"}});
  chBxFirstLastOneDay = new QCheckBox(QStringLiteral("День поступления и день выписки считать одним днем"), pnlClient);
  chBxPrsCsDtSel = new QCheckBox(QStringLiteral("Сформировать даты для курса лечения"), pnlClient);
  ClientLayout()->addWidget(chBxFirstLastOneDay);
  ClientLayout()->addWidget(chBxPrsCsDtSel);
  // The binders take MainDataSet, so UseGridOver has to run before them. The window is passed as
  // their owner, so no pointer is kept.
  new TFieldBinder(chBxFirstLastOneDay, MainDataSet, QStringLiteral("USLGRP_FIRST_LAST_ONE_DAY"), this);
  new TFieldBinder(chBxPrsCsDtSel, MainDataSet, QStringLiteral("USLGRP_PRSCS_DT_SEL"), this);
}
