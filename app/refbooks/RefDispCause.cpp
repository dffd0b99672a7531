/*
 * Shows the removal causes in a form that opens and closes a query of the shared reference module
 * itself. A failed opening is reported and leaves InitResult at -1, while the form is still built.
 * Refreshing reopens the query and returns to the row by DSPCS_CD.
 */
#include "RefDispCause.h"

#include <QAction>
#include <QApplication>

#include "AppHandlers.h"
#include "DBGridEh.h"
#include "DMRef.h"
#include "DTools2DataSet.h"
#include "IBQuery.h"
#include "WaitCursor.h"

TfrmRefDispCause::TfrmRefDispCause(QWidget* owner) : TfrmRefStd(owner) {
  CloseAction = TCloseAction::caFree;
  SetOwnCaption(QStringLiteral("Причина снятия с учета"));
  Opened = true;
  TIBQuery* ds = gDtMdRef->IBqryDispCause;
  try {
    ds->Open();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    Opened = false;
  }
  // Set after the try block, so it reflects a failure caught there.
  InitResult = Opened ? 0 : -1;
  dSrcActive->SetDataSet(ds);
  dbgRef->Column("DSPCS_CD").Title = QStringLiteral("Код");
  dbgRef->Column("DSPCS_NAME").Title = QStringLiteral("Наименование");
  connect(actRefreshDS, &QAction::triggered, this, &TfrmRefDispCause::actRefreshDSExecute);
  connect(actRecordCount, &QAction::triggered, this, &TfrmRefDispCause::actRecordCountExecute);
  actRecordCountExecute();
}

TfrmRefDispCause::~TfrmRefDispCause() {
  // The query belongs to the shared module, so it is closed and not deleted; the test covers a
  // module that is already gone.
  if (gDtMdRef) gDtMdRef->IBqryDispCause->Close();
}

void TfrmRefDispCause::actRefreshDSExecute() {
  TWaitCursor wait;
  try {
    DataSetReopenLocate(gDtMdRef->IBqryDispCause, QStringLiteral("DSPCS_CD"));
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

void TfrmRefDispCause::actRecordCountExecute() {
  StatusBarShowRecCount(StatusBar1, 2, DataSet());
}
