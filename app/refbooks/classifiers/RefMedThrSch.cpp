/*
 * Shows the therapy schemes in a single grid over a data module created by the window, with ended
 * ones in maroon. The checkbox for actual records starts checked, and RefreshDataSet passes its
 * state to the query together with the working date. An extra menu asks for dates, has the data
 * module replace the start date and then refreshes the list.
 */
#include "RefMedThrSch.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppScale.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMObj.h"
#include "DMRef.h"
#include "DMRefMedThrSch.h"
#include "IBQuery.h"
#include "PrmDtReplace.h"
#include "VarUtils.h"

TfrmRefMedThrSch::TfrmRefMedThrSch(QWidget* owner) : TfrmRefMedThrSch(owner, gDtMdRef ? gDtMdRef->DtMdObj : nullptr) {}

TfrmRefMedThrSch::TfrmRefMedThrSch(QWidget* owner, TDtMdObj* dtMdObj) : TfrmRefPattern(owner) {
  DtMdObj = dtMdObj;
  setObjectName(QStringLiteral("frmRefMedThrSch"));
  resize(820, 507);
  DtMdRefMedThrSch = new TDtMdRefMedThrSch(this, DtMdObj);
  // Rows are identified by MDTHRSCH_ID, but the value handed back as the result is the scheme
  // code, MDTHRSCH_CD; the two must not be mixed up.
  UseGridOver(DtMdRefMedThrSch->IBqryMedThrSch, QStringLiteral("MDTHRSCH_ID"));
  ResultFieldName = QStringLiteral("MDTHRSCH_CD");
  ShowColumns({{"MDTHRSCH_CD", "Код"}, {"MDTHRSCH_NAME", "Наименование"}, {"MDTHRSCH_DT_BEG", "Дата нач"}, {"MDTHRSCH_DT_END", "Дата кон"}});
  GridEh->Column(QStringLiteral("MDTHRSCH_NAME")).Width = ScaleValue(480);
  TDataSet* q = DtMdRefMedThrSch->IBqryMedThrSch;
  // Every cell but the focused one in maroon when the scheme ended before today.
  GridEh->OnGetCellParams = [q](TDBGridEh* grid, int row, TField*, TDBGridEh::TCellParams& p) {
    // Only the row is compared, so the whole current row keeps its normal colour while the grid
    // has the focus.
    const bool focused = grid->currentIndex().row() == row && grid->hasFocus();
    const QVariant end = q->RowValue(row, q->FieldByName(QStringLiteral("MDTHRSCH_DT_END"))->Index());
    // An empty end date counts as not ended, and a scheme ending today is not marked yet. The
    // system date is used here, while RefreshDataSet passes gPrivVar->DtWork.
    if (!focused && !VarIsClear(end) && end.toDate() < QDate::currentDate()) p.Text = QColor(128, 0, 0);
  };
  btnExtra = new QToolButton(this);
  btnExtra->setText(QStringLiteral("Дополнительно"));
  btnExtra->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(btnExtra);
  mnItmReplaceDtBeg = menu->addAction(QStringLiteral("Изменить начальную дату"));
  btnExtra->setMenu(menu);
  // For an empty toolbar value(0) is null, and the button is then appended.
  toolBarButtns->insertWidget(toolBarButtns->actions().value(0), btnExtra);
  toolBarCheck->setVisible(true);
  chBxShowDataSetActual->setChecked(true);
  actLevelUp->setVisible(false);
  actLevelDown->setVisible(false);
  // The exception is caught here because it must not pass through Qt's signal delivery.
  connect(mnItmReplaceDtBeg, &QAction::triggered, this, [this] {
    try {
      mnItmReplaceDtBegClick();
    } catch (const std::exception& e) {
      AppHandleException(this, e);
    }
  });
  connect(chBxShowDataSetActual, &QCheckBox::clicked, this, [this] { actRefreshDSExecute(); });
  InitResult = 0;
}

void TfrmRefMedThrSch::showEvent(QShowEvent* event) {
  TfrmRefPattern::showEvent(event);
  if (FShownOnce) return;
  FShownOnce = true;
  ShowNavigatorMoveButtonsOnly(92);
}

bool TfrmRefMedThrSch::RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) {
  return DtMdRefMedThrSch->RefreshMedThrSch(keyValue, paramValue, gPrivVar->DtWork, chBxShowDataSetActual->isChecked(), orderBy);
}

void TfrmRefMedThrSch::CloseDataSet() { DtMdRefMedThrSch->IBqryMedThrSch->Close(); }

void TfrmRefMedThrSch::mnItmReplaceDtBegClick() {
  TDataSet* q = DtMdRefMedThrSch->IBqryMedThrSch;
  std::unique_ptr<TfrmPrmDtReplace> dlg(TFormBase::Create<TfrmPrmDtReplace>(nullptr));
  // Without a current row, or with an empty start date, the dialog keeps its own initial value.
  if (q->Active() && !q->IsEmpty() && !q->FieldByName(QStringLiteral("MDTHRSCH_DT_BEG"))->IsNull())
    dlg->SetDtInp(q->FieldByName(QStringLiteral("MDTHRSCH_DT_BEG"))->AsDate());
  if (dlg->exec() != QDialog::Accepted) return;
  // DtOut goes first and DtInp, the date prefilled from the current row, second.
  DtMdRefMedThrSch->ReplaceDtBeg(dlg->DtOut, dlg->DtInp);
  actRefreshDSExecute();
}
