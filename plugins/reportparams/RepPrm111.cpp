/*
 * Asks for a single date, kept in Dt: FormShow puts it into the editor and an accepted OK takes it
 * back.
 */
#include "RepPrm111.h"

#include "EdtControls.h"
#include "VarUtils.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>

TfrmRepPrm111::TfrmRepPrm111(QWidget* owner) : TfrmRepPrmBase(owner), Dt(Today()) {
  setObjectName("frmRepPrm111");
  auto* pnl = new QWidget(pnlData);
  pnl->setFixedHeight(32);
  auto* lay = new QHBoxLayout(pnl);
  lay->setContentsMargins(4, 4, 4, 4);
  lblDtBeg = new QLabel(QStringLiteral("Дата:"), pnl);
  dtTmPckDt = NewDateEdit(pnl);
  dtTmPckDt->setObjectName("dtTmPckDt");
  dtTmPckDt->setToolTip(QStringLiteral("Дата"));
  lay->addWidget(lblDtBeg);
  lay->addWidget(dtTmPckDt);
  lay->addStretch();
  pnlData->layout()->addWidget(pnl);
}

void TfrmRepPrm111::FormShow() {
  TfrmRepPrmBase::FormShow();
  // QDateEdit ignores an invalid date and would go on showing its previous one, hence the
  // replacement by today.
  dtTmPckDt->setDate(Dt.isValid() ? Dt : Today());
}

void TfrmRepPrm111::btnOkClick() {
  TfrmRepPrmBase::btnOkClick();
  // Dt keeps its former value unless the base accepted OK.
  if (ModalResult() != QDialog::Accepted) return;
  Dt = dtTmPckDt->date();
}
