#include "RefProfess.h"

#include <QAction>
#include <QHeaderView>

#include "AppHandlers.h"
#include "DBGridEh.h"
#include "DMInitDB.h"
#include "OperationLock.h"
#include "DMRef.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "DataSetModel.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "DMObj.h"
#include "WaitCursor.h"
#include "WriteScope.h"

namespace {
const char* const cProfessOrderCd = "LPAD(PRFS_CD, %1, '0')";

TRefClassifierRow RefProfessRow() {
  TRefClassifierRow r;  // the menu item's caption stays
  r.DataSet = gDtMdRef->IBqryProfess;
  r.KeyField = QStringLiteral("PRFS_ID");
  r.Columns = {{"PRFS_CD", "Код"}, {"PRFS_NAME", "Наименование"}};
  r.ClientSize = QSize(640, 400);
  r.HelpContext = 12;
  return r;
}
}  // namespace

TfrmRefProfess::TfrmRefProfess(QWidget* owner)
    : TfrmRefClassifier(owner, RefProfessRow()), FSortField(QStringLiteral("PRFS_CD")) {
  OrderBy = QString::fromLatin1(cProfessOrderCd).arg(cCdWidth);
  GridEh->horizontalHeader()->setSectionsClickable(true);
  connect(GridEh->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfrmRefProfess::TitleClick);
  connect(actDataImport, &QAction::triggered, this, [this] {
    try {
      actDataImportExecute();
    } catch (const std::exception& e) {
      AppHandleException(this, e);
    }
  });
}

bool TfrmRefProfess::RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) {
  return gDtMdRef->RefreshProfess(keyValue, paramValue, orderBy);
}

void TfrmRefProfess::TitleClick(int column) {
  TField* f = GridEh->DataModel() ? GridEh->DataModel()->ColumnField(column) : nullptr;
  if (!f) return;
  const QString name = f->FieldName();
  if (name != QLatin1String("PRFS_CD") && name != QLatin1String("PRFS_NAME")) return;
  // An ascending column turns descending; any other ascending.
  FSortDesc = name == FSortField && !FSortDesc;
  FSortField = name;
  GridEh->horizontalHeader()->setSortIndicatorShown(true);
  GridEh->horizontalHeader()->setSortIndicator(column, FSortDesc ? Qt::DescendingOrder : Qt::AscendingOrder);
  const QString dir = FSortDesc ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
  OrderBy = (name == QLatin1String("PRFS_CD") ? QString::fromLatin1(cProfessOrderCd).arg(cCdWidth) : name) + dir;
  actRefreshDSExecute();
}

QString TfrmRefProfess::ImportFileName() { return ExeDirFile(QStringLiteral("../Init/XML/Profess.xml")); }

// The standard file into PROFESS in one write transaction; the list is then
// reread on the current profession, so the loaded rows show at once.
void TfrmRefProfess::actDataImportExecute() {
  // Refused before its question while another run holds its kind; the
  // lock is held for the load alone, after the answer, before any box.
  TIBDatabase* db = gDtMdRef->DtMdObj->Database();
  if (OperationLockBusy(db, 'W', 0, QStringLiteral("TfrmRefProfess"))) return;
  const QString file = ImportFile;
  if (!AskOkCancel(QStringLiteral("Загрузить данные из файла: %1?").arg(file))) return;
  bool ok = false;
  TDtMdInitDB loader(nullptr, gDtMdRef->DtMdObj);
  {
    const TOperationLockHold lock(db, 'W', 0, QStringLiteral("TfrmRefProfess"));
    if (lock.Refused()) return;
    TWaitCursor wait;
    // The load commits its own rows: another operation's pending work is refused, not taken over.
    TWriteScope scope(gDtMdRef->DtMdObj->IBTrWrite(), TWriteScope::RefuseCallers);
    ok = loader.LoadProfessXml(file);
    if (ok) scope.Commit();
    else scope.Rollback();
  }
  if (!ok) return ShowErrorMsg(loader.LastError);
  actRefreshDSExecute();
}
