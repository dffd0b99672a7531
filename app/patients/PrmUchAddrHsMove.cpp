/*
 * Collects the date, target district, link type and cause of a move. The public values are the
 * presets and the result alike: showEvent copies them into the controls, and btnOkClick copies the
 * controls back after checking the required ones. The district list is read anew on each real
 * showing, before the preset is looked up in it.
 */
#include "PrmUchAddrHsMove.h"

#include "AppDef.h"
#include "AppProcList.h"
#include "AppProcObj.h"
#include "AppType.h"
#include "EdtControls.h"
#include "Exceptions.h"
#include "StrList.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QShowEvent>

namespace {
// The cause is passed on as this text and not as a code, so a preset has to match one of these
// wordings to be selected.
const char* const cCauses[] = {"Переезд", "Перевод", "Перевод на другой участок", "Смерть", "Прочее"};
}

TfrmPrmUchAddrHsMove::TfrmPrmUchAddrHsMove(QWidget* owner, TDtMdObj* dtMdObj)
    : TfrmPrmBase(owner), Dt(gPrivVar ? gPrivVar->DtWork : QDate::currentDate()),
      FAppProcObj(new TAppProcObj(dtMdObj)) {
  setObjectName(QStringLiteral("frmPrmUchAddrHsMove"));
  setWindowTitle(QStringLiteral("Параметры перемещения"));
  SetDtMdObj(dtMdObj);
  auto* form = new QFormLayout(pnlData);
  dtPckr = NewDateEdit(pnlData);
  cmbBxUch = new QComboBox(pnlData);
  cmbBxPrsUchLinkTp = new QComboBox(pnlData);
  cmbBxPrsUchCauseEnd = new QComboBox(pnlData);
  form->addRow(QStringLiteral("Дата перемещения:"), dtPckr);
  form->addRow(QStringLiteral("Участок перемещения:"), cmbBxUch);
  form->addRow(QStringLiteral("Привязка к участку:"), cmbBxPrsUchLinkTp);
  form->addRow(QStringLiteral("Причина снятия с учета:"), cmbBxPrsUchCauseEnd);
  // The attached TCdVar holds the code that LinkTp takes: 1 for the first item, 2 for the second.
  CmbBxAddItem(cmbBxPrsUchLinkTp, QStringLiteral("По месту регистрации"), new TCdVar(1));
  CmbBxAddItem(cmbBxPrsUchLinkTp, QStringLiteral("По месту жительства"), new TCdVar(2));
  for (const char* c : cCauses) cmbBxPrsUchCauseEnd->addItem(QString::fromUtf8(c));
  resize(420, 170);
}

// The cause list carries no attached objects, so just the other two lists are released here.
TfrmPrmUchAddrHsMove::~TfrmPrmUchAddrHsMove() {
  CmbBxFreeObjects(cmbBxUch);
  CmbBxFreeObjects(cmbBxPrsUchLinkTp);
  delete FAppProcObj;
}

void TfrmPrmUchAddrHsMove::showEvent(QShowEvent* event) {
  // A spontaneous event, such as restoring a minimized window, skips the loading, so what the user
  // has already entered isn't overwritten by the presets.
  if (!event->spontaneous()) {
    dtPckr->setDate(Dt);
    CmbBxFreeObjects(cmbBxUch);
    TStringList items;
    if (FAppProcObj->FillUchLst(false, items))
      for (int i = 0; i < items.Count(); ++i) CmbBxAddItem(cmbBxUch, items.Strings(i), items.Objects(i));
    SelectCmbBxItem(cmbBxUch, UchCd);
    SelectCmbBxItem(cmbBxPrsUchLinkTp, LinkTp);
    SelectCmbBxItem(cmbBxPrsUchCauseEnd, CauseEnd);
  }
  TfrmPrmBase::showEvent(event);
}

void TfrmPrmUchAddrHsMove::btnOkClick() {
  TfrmPrmBase::btnOkClick();
  Dt = dtPckr->date();
  if (cmbBxUch->currentIndex() < 0) throw Exception(QStringLiteral("Не выбрано значение 'Участок перемещения'"));
  UchCd = GetCmbBxItemId(cmbBxUch);
  // The link type isn't required: with nothing selected LinkTp keeps its preset, while a missing
  // district or cause throws.
  if (cmbBxPrsUchLinkTp->currentIndex() >= 0) LinkTp = GetCmbBxItemId(cmbBxPrsUchLinkTp);
  if (cmbBxPrsUchCauseEnd->currentIndex() < 0)
    throw Exception(QStringLiteral("Не выбрано значение 'Причина снятия с учета'"));
  CauseEnd = cmbBxPrsUchCauseEnd->currentText();
}
