/*
 * Snapshots the record's development fields at a show made by the program and writes them back on
 * reject, then drops the snapshot so it is applied once.
 */
#include "EPMRDevelDialog.h"

#include <QShowEvent>

#include "UnEPMR.h"

TfrmEPMRDevelBase::TfrmEPMRDevelBase(QWidget* owner, TEPMR* epmr) : TFormBase(owner), FEPMR(epmr) {}

TfrmEPMRDevelBase::~TfrmEPMRDevelBase() = default;

void TfrmEPMRDevelBase::showEvent(QShowEvent* event) {
  if (!event->spontaneous() && FEPMR) FOpened = std::make_unique<TEPMRDevelState>(*FEPMR);
  TFormBase::showEvent(event);
}

void TfrmEPMRDevelBase::reject() {
  if (FOpened && FEPMR) FOpened->RestoreTo(*FEPMR);
  FOpened.reset();
  TFormBase::reject();
}
