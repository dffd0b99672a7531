/*
 * Edits a begin date, its switch and a set of payment kinds that are kept in the shared gPrivVar.
 * Load copies them into the controls and Store copies them back, so the caller runs Load before
 * showing the dialog and Store after it is accepted. The lines of the check list refer to objects
 * held by FTppLst, which ties the lifetimes of the two together.
 */
#include "PrmVisMed.h"

#include "AppDef.h"
#include "AppProcObj.h"
#include "ButtonExt.h"
#include "CheckListBox.h"
#include "DTools2Msg.h"
#include "EdtControls.h"
#include "StrList.h"
#include "UframeChLstBox.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>

TfrmPrmVisMed::TfrmPrmVisMed(QWidget* owner) : TfrmPrmBase(owner), FTppLst(new TStringList(true)) {
  setObjectName(QStringLiteral("frmPrmVisMed"));
  setWindowTitle(QStringLiteral("Параметры"));
  auto* grid = new QGridLayout();
  dtTmPckrDtBeg = NewDateEdit(pnlData);
  dtTmPckrDtBeg->setObjectName(QStringLiteral("dtTmPckrDtBeg"));
  dtTmPckrDtBeg->setToolTip(QStringLiteral("Дата начала фильтрации"));
  chkBxFiltered = new QCheckBox(QStringLiteral("Фильтровать по начальной дате"), pnlData);
  chkBxFiltered->setObjectName(QStringLiteral("chkBxFiltered"));
  grid->addWidget(new QLabel(QStringLiteral("Дата нач:"), pnlData), 0, 0);
  grid->addWidget(dtTmPckrDtBeg, 0, 1);
  grid->addWidget(chkBxFiltered, 0, 2);
  grid->setColumnStretch(3, 1);
  frameChLstBoxTpp = new TframeChLstBox(pnlData);
  frameChLstBoxTpp->setObjectName(QStringLiteral("frameChLstBoxTpp"));
  frameChLstBoxTpp->lblHead->setText(QStringLiteral("Вид оплаты:"));
  frameChLstBoxTpp->spBtnFilter->setVisible(false);
  frameChLstBoxTpp->spBtnTextSearch->setVisible(false);
  frameChLstBoxTpp->pnlTextSearch->setVisible(false);
  // A widget holds just one layout, so a box layout that pnlData already has is reused and a new
  // one is made otherwise.
  auto* lay = qobject_cast<QBoxLayout*>(pnlData->layout());
  if (!lay) lay = new QVBoxLayout(pnlData);
  lay->addLayout(grid);
  lay->addWidget(frameChLstBoxTpp, 1);
  resize(470, 215 + 40);
}

TfrmPrmVisMed::~TfrmPrmVisMed() {
  // The lines go before the objects they refer to. The box itself is a child widget and still
  // exists at this point.
  frameChLstBoxTpp->chLstBox->clear();
  delete FTppLst;
}

void TfrmPrmVisMed::Load(TAppProcObj* appProcObj) {
  TCheckListBox* box = frameChLstBoxTpp->chLstBox;
  // The box is emptied before FTppLst for the same reason as in the destructor; a repeated Load
  // thus rebuilds both.
  box->clear();
  FTppLst->Clear();
  if (appProcObj) appProcObj->FillTppLst(false, *FTppLst);
  for (int i = 0; i < FTppLst->Count(); ++i) box->AddItem(FTppLst->Strings(i), FTppLst->Objects(i));
  // Without the settings the kinds are still listed, but none is ticked from here.
  if (!gPrivVar) return;
  dtTmPckrDtBeg->setDate(gPrivVar->PrmVisMedDtBeg.isValid() ? gPrivVar->PrmVisMedDtBeg : gPrivVar->DtWork);
  chkBxFiltered->setChecked(gPrivVar->IsPrmVisMedFiltered);
  try {
    CheckChLstBxItemsByCsv(box, gPrivVar->VisMdTppIdSet);
  } catch (const std::exception&) {
    // A setting that is no id list ticks nothing.
  }
}

QDate TfrmPrmVisMed::DtBeg() const { return dtTmPckrDtBeg->date(); }
bool TfrmPrmVisMed::Filtered() const { return chkBxFiltered->isChecked(); }
QString TfrmPrmVisMed::TppIdSet() const { return GetChLstBxCheckedIds(frameChLstBoxTpp->chLstBox, false); }

void TfrmPrmVisMed::btnOkClick() {
  // With the switch off an empty set is accepted, and Store then writes it as it is.
  if (Filtered() && frameChLstBoxTpp->CheckedCount() == 0) {
    ShowErrorMsg(QStringLiteral("Не выбрано значение: 'Вид оплаты'!"));
    return;
  }
  TfrmPrmBase::btnOkClick();
}

void TfrmPrmVisMed::Store() const {
  if (!gPrivVar) return;
  gPrivVar->PrmVisMedDtBeg = DtBeg();
  gPrivVar->IsPrmVisMedFiltered = Filtered();
  gPrivVar->VisMdTppIdSet = TppIdSet();
}
