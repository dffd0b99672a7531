/*
 * Sets up a classifier window over IBqryDSSmlr in which one diagnosis lookup serves both code
 * columns, and connects the print action to a report. The settings row goes to the base
 * constructor first; the constructor body then adjusts the finished grid.
 */
#include "RefDSSmlr.h"

#include <QAction>

#include "AppHandlers.h"
#include "DBGridEh.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMRef.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "VantrelProc.h"

namespace {
constexpr int cDSSmlrReport = 47;

TRefClassifierRow RefDSSmlrRow() {
  TRefClassifierRow r;
  r.Caption = QStringLiteral("Подобный диагноз");
  r.DataSet = gDtMdRef->IBqryDSSmlr;
  r.KeyField = QStringLiteral("DSUN_CD");
  r.Columns = {{"DSUN_CD", "Код DS"},
               {"DS_NAME_JOIN", "Наименование DS"},
               {"DSUN_CD_SMLR", "Код DS подобия"},
               {"DS_NAME_JOIN_SMLR", "Наименование DS подобия"}};
  r.ClientSize = QSize(764, 403);
  r.LookupFields = {QStringLiteral("DSUN_CD"), QStringLiteral("DSUN_CD_SMLR")};
  r.Lookup = [](TfrmRefClassifier*, const QString& field) {
    Word keyIdx = 0;
    QString caption;
    // The same query serves either code; field, for example DSUN_CD_SMLR, tells the lookup which
    // column it was opened for.
    if (TIBQuery* ds = gDtMdLookup->GetDgnsLookupQry(QString(), keyIdx, caption))
      ShowLookupEhForField(gDtMdRef->IBqryDSSmlr, field, ds, false, keyIdx, caption);
  };
  return r;
}
}  // namespace

TfrmRefDSSmlr::TfrmRefDSSmlr(QWidget* owner) : TfrmRefClassifier(owner, RefDSSmlrRow()) {
  for (const char* f : {"DS_NAME_JOIN", "DS_NAME_JOIN_SMLR"}) GridEh->Column(QLatin1String(f)).ReadOnly = true;
  // Called after the loop, when both name columns already carry their read-only flag.
  GridEh->ApplyColumns();
  connect(actPrint, &QAction::triggered, this, [this] {
    // Caught inside the slot, because Qt does not support exceptions that leave a slot through
    // signal delivery.
    try {
      actPrintExecute();
    } catch (const std::exception& e) {
      AppHandleException(this, e);
    }
  });
}

void TfrmRefDSSmlr::actPrintExecute() { VantrelRunReport(gDtMdRef->DtMdObj->Database(), cDSSmlrReport, 0); }
