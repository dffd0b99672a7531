/*
 * Lists regions, lets the kind of region be picked from a lookup, and imports regions through a
 * folder dialog. The cell button and the action share actLookupExecute, which works on the same
 * gDtMdRef query the grid shows. The import checks the operation lock, asks for the folder, takes
 * the lock, runs the import and reports the time spent.
 */
#include "RefRegion.h"

#include <QAction>
#include <QElapsedTimer>
#include <QTime>

#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DMKladrProc.h"
#include "DMObj.h"
#include "OperationLock.h"
#include "DMLookup.h"
#include "DMRef.h"
#include "DTools2Msg.h"
#include "DirKLADR.h"
#include "IBQuery.h"
#include "LookupEh.h"

namespace {
TRefClassifierRow RefRegionRow() {
  TRefClassifierRow r;
  r.Caption = QStringLiteral("Регион");
  r.DataSet = gDtMdRef->IBqryRegion;
  r.KeyField = QStringLiteral("RGN_CD");
  r.Columns = {{"RGN_CD", "Код"},       {"RGN_NAME", "Наименование"}, {"RGN_SOCR", "Расш"},
               {"RGN_OKATO", "ОКАТО"}, {"RGNTP_CD", "Вид региона"},  {"C_RGNTP_NAME", "Наименование вида региона"}};
  r.ClientSize = QSize(600, 371);
  r.LookupFields = {QStringLiteral("RGNTP_CD")};
  return r;
}
}  // namespace

TfrmRefRegion::TfrmRefRegion(QWidget* owner) : TfrmRefClassifier(owner, RefRegionRow()) {
  GridEh->Column(QStringLiteral("RGNTP_CD")).Ellipsis = true;
  // The kind's name is shown for reading only; the kind is changed through RGNTP_CD.
  GridEh->Column(QStringLiteral("C_RGNTP_NAME")).ReadOnly = true;
  GridEh->ApplyColumns();
  connect(GridEh, &TDBGridEh::EditButtonClick, this, [this](TField* f) {
    if (f && f->FieldName() == QLatin1String("RGNTP_CD")) actLookup->trigger();
  });
  connect(actLookup, &QAction::triggered, this, &TfrmRefRegion::actLookupExecute);
  connect(actDataImport, &QAction::triggered, this, [this] {
    try {
      actDataImportExecute();
    } catch (const std::exception& e) {
      AppHandleException(this, e);
    }
  });
}

void TfrmRefRegion::actLookupExecute() {
  // Refreshes the action's state first, so the test below does not rely on an old one.
  actLookupUpdate();
  if (!actLookup->isEnabled()) return;
  Word keyIdx = 0;
  QString caption;
  TClientDataSet* kinds = gDtMdLookup->GetRgnTpLookupDS(keyIdx, caption);
  if (!kinds) return;
  // The key index comes from the lookup call, but the window title is fixed here and the returned
  // caption is not used.
  ShowLookupEhForField(gDtMdRef->IBqryRegion, QStringLiteral("RGNTP_CD"), kinds, false, keyIdx,
                       QStringLiteral("Вид региона"));
}

// The folder dialog, then the regions of its KLADR.DBF into REGION.
void TfrmRefRegion::actDataImportExecute() {
  // Refused before the folder dialog while another run holds its kind; the
  // lock is held for the import alone, after the dialog, before the box.
  TIBDatabase* db = gDtMdRef->DtMdObj->Database();
  // An early check only: another run can still start while the dialog is open, so the lock taken
  // later decides.
  if (OperationLockBusy(db, 'W', 0, QStringLiteral("TfrmRefRegion"))) return;
  TfrmDirKLADR dir(this);
  if (dir.exec() != QDialog::Accepted) return;
  // Started after the dialog closes, so the time spent choosing a folder is not counted.
  QElapsedTimer timer;
  timer.start();
  {
    const TOperationLockHold lock(db, 'W', 0, QStringLiteral("TfrmRefRegion"));
    if (lock.Refused()) return;
    TDtMdKladrProc proc(nullptr, gDtMdRef->DtMdObj);
    if (!proc.ImportRegions()) return;
  }
  // Elapsed milliseconds are added to midnight to print as a clock: 83500 ms gives 00:01:23, the
  // fraction being cut off.
  const QTime spent = QTime(0, 0).addMSecs(int(timer.elapsed()));
  ShowInfoMsg(QStringLiteral("Импорт регионов завершен\rВремя: ") + spent.toString(QStringLiteral("HH:mm:ss")));
}
