/*
 * Shows the report names in an editable list over its own data module, which is opened during
 * construction so that AllowShow can tell whether the form is usable.
 */
#include "RepName.h"

#include <QAction>
#include <QCloseEvent>

#include "AppHandlers.h"
#include "DBGridEh.h"
#include "DMObj.h"
#include "DMRef.h"
#include "DMRepName.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "WaitCursor.h"

TfrmRepName::TfrmRepName(QWidget* owner) : TfrmDoctorBookBase(owner) {
  DtMd = new TDtMdRepName(this, gDtMdRef->DtMdObj->Database());
  SetList(DtMd->IBqryRepName, {{"RPNM_FILE", "ИмяФайла"}, {"RPNM_DESCR", "ОписаниеОтчета"}}, true);
  actRefreshDS->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  connect(actRefreshDS, &QAction::triggered, this, [this] {
    Guarded([this] {
      TWaitCursor wait;
      DtMd->Refresh();
    });
  });
  Opened = DtMd->Open();
  if (!Opened) AppHandleException(this, Exception(DtMd->ErrMsg));
}

void TfrmRepName::closeEvent(QCloseEvent* event) {
  TFormBase::closeEvent(event);
  // A refused close leaves the query open and the form alive; deleteLater postpones the deletion
  // until control is back in the event loop.
  if (!event->isAccepted()) return;
  DtMd->IBqryRepName->Close();
  deleteLater();
}
