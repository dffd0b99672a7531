/*
 * Walks a diagnosis hierarchy one level at a time in a single grid. ParamValue holds the id of the
 * parent whose children are listed and Level the depth; SetLevelState mirrors both into RefData of
 * the data module before RefreshDiagns reloads the rows. Going down stores the state being left in
 * a trail entry, and going up or double-clicking an entry restores it. The actions run through
 * Guarded, which reports exceptions and then recalculates what is enabled.
 */
#include "RefDiagns.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "AppHandlers.h"
#include "AppScale.h"
#include "AppType.h"
#include "BrindleProc.h"
#include "DBGridEh.h"
#include "DMObj.h"
#include "DMRef.h"
#include "DMRefDiagns.h"
#include "DTools2Msg.h"
#include "IBQuery.h"
#include "PlugInLaunch.h"
#include "RefDiagnsTree.h"
#include "RepPrm.h"
#include "VarUtils.h"

namespace {
// The hidden values of a trail entry.
enum { cTrailParentId = Qt::UserRole + 1, cTrailRowId, cTrailLevel, cTrailParentCd };
}  // namespace

TfrmRefDiagns::TfrmRefDiagns(QWidget* owner) : TfrmRefDiagns(owner, gDtMdRef ? gDtMdRef->DtMdObj : nullptr) {}

TfrmRefDiagns::TfrmRefDiagns(QWidget* owner, TDtMdObj* dtMdObj) : TfrmRefPattern(owner) {
  DtMdObj = dtMdObj;
  setObjectName(QStringLiteral("frmRefDiagns"));
  SetOwnCaption(QStringLiteral("Диагноз"));
  resize(784, 455);
  // Each window creates its own data module, and it has to come before UseGridOver, which takes
  // the query from it.
  DtMdRefDiagns = new TDtMdRefDiagns(this, DtMdObj);
  UseGridOver(DtMdRefDiagns->IBqryDiagns, QStringLiteral("DS_ID"));
  dbgEhDiagns = GridEh;
  dbgEhDiagns->setObjectName(QStringLiteral("dbgEhDiagns"));
  dbgEhDiagns->SetMultiSelect(true);
  ResultFieldName = QStringLiteral("DS_ID");
  ShowColumns({{"DS_CD_PAR", "Код пред"},
               {"DS_CD", "Код"},
               {"DS_NAME", "Наименование"},
               {"C_DS_CD_MIN", "Код Min"},
               {"C_DS_CD_MAX", "Код Max"},
               {"DS_HEADER", "За- голо- вок"},
               {"DS_DSP_UCH", "Дисп учет"},
               {"DS_ENABLED", "Запись доступна"}});
  for (const char* f : {"DS_HEADER", "DS_DSP_UCH", "DS_ENABLED"}) dbgEhDiagns->Column(QLatin1String(f)).CheckBox = true;
  for (const char* f : {"DS_CD_PAR", "C_DS_CD_MIN", "C_DS_CD_MAX"}) dbgEhDiagns->Column(QLatin1String(f)).ReadOnly = true;
  dbgEhDiagns->Column(QStringLiteral("DS_NAME")).Width = ScaleValue(360);
  TDataSet* q = DtMdRefDiagns->IBqryDiagns;
  dbgEhDiagns->OnGetCellParams = [q](TDBGridEh* grid, int row, TField*, TDBGridEh::TCellParams& p) {
    // The current row of a focused grid keeps its selection colours. Other rows turn red when
    // DS_ENABLED is 0; a Null there falls back to 1 and counts as enabled.
    const bool selected = grid->currentIndex().row() == row && grid->hasFocus();
    if (!selected && VarToIntDef(q->RowValue(row, q->FieldByName(QStringLiteral("DS_ENABLED"))->Index()), 1) == 0)
      p.Text = QColor(255, 0, 0);
  };
  auto* descr = new QHBoxLayout();
  descr->addWidget(new QLabel(QStringLiteral("Описание диагноза:"), pnlClient));
  lblDescr = new QLabel(pnlClient);
  lblDescr->setObjectName(QStringLiteral("lblDescr"));
  lblDescr->setWordWrap(true);
  descr->addWidget(lblDescr, 1);
  ClientLayout()->addLayout(descr);
  auto* box = new QGroupBox(QStringLiteral("Состояние предыдущего уровня"), pnlClient);
  auto* boxLayout = new QVBoxLayout(box);
  lstVwIdPar = new QTreeWidget(box);
  lstVwIdPar->setObjectName(QStringLiteral("lstVwIdPar"));
  lstVwIdPar->setHeaderHidden(true);
  lstVwIdPar->setRootIsDecorated(false);
  boxLayout->addWidget(lstVwIdPar);
  box->setMaximumHeight(ScaleValue(110));
  ClientLayout()->addWidget(box);
  ClientLayout()->setStretchFactor(dbgEhDiagns, 1);

  actMove = new QAction(QStringLiteral("Переместить"), this);
  dbgEhDiagns->setContextMenuPolicy(Qt::ActionsContextMenu);
  dbgEhDiagns->addAction(actMove);
  connect(actLevelDown, &QAction::triggered, this, [this] { Guarded([this] { actLevelDownExecute(); }); });
  connect(actLevelUp, &QAction::triggered, this, [this] { Guarded([this] { actLevelUpExecute(); }); });
  connect(actMove, &QAction::triggered, this, [this] { Guarded([this] { actMoveExecute(); }); });
  connect(actPrint, &QAction::triggered, this, [this] { Guarded([this] { actPrintExecute(); }); });
  connect(dbgEhDiagns, &QTableView::doubleClicked, this, [this] {
    if (IsSelectMode()) return;  // the pattern's OK
    // The state is recalculated for the row under the cursor before it is tested.
    UpdateOwnActions();
    if (actLevelDown->isEnabled()) actLevelDown->trigger();
  });
  connect(lstVwIdPar, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    Guarded([this, item] { JumpToTrail(lstVwIdPar->indexOfTopLevelItem(item)); });
  });
  // Assigned without chaining to an earlier handler, hence the explicit call of UpdateActions next
  // to the window's own update.
  dSrcActive->OnDataChange = [this](TDataSource*, TField*) {
    UpdateActions();
    UpdateOwnActions();
  };
  // Opens read-only; editing is switched on by the user.
  AutoEdit = false;
  // The window starts at the top: a Null parent and level 0, matching an empty trail.
  SetLevelState(VarNull(), VarNull(), 0);
  InitResult = 0;
}

// The handler captures this and writes to child widgets, so it is detached before the base classes
// are torn down.
TfrmRefDiagns::~TfrmRefDiagns() { dSrcActive->OnDataChange = nullptr; }

void TfrmRefDiagns::Guarded(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  // Runs after a failure too, since the work may have changed the level or the row before it
  // threw.
  UpdateActions();
  UpdateOwnActions();
}

void TfrmRefDiagns::showEvent(QShowEvent* event) {
  TfrmRefPattern::showEvent(event);
  UpdateOwnActions();
}

// Gives Null for a closed or empty query instead of touching a field, so callers can use
// VarIsClear as the test for "no current row".
QVariant TfrmRefDiagns::CurrentValue(const char* field) const {
  TDataSet* q = DtMdRefDiagns->IBqryDiagns;
  return q->Active() && !q->IsEmpty() ? q->FieldByName(QLatin1String(field))->Value() : VarNull();
}

// The one place that changes the level. ParamValue and Level must stay equal to their copies in
// RefData, or the grid would list one parent while the actions are judged by another.
void TfrmRefDiagns::SetLevelState(const QVariant& parentId, const QVariant& parentCd, int level) {
  ParamValue = parentId;
  Level = qint16(level);
  DtMdRefDiagns->RefData->ParentId = parentId;
  DtMdRefDiagns->RefData->ParentCd = parentCd;
  DtMdRefDiagns->RefData->Level = level;
}

// Only the key is passed on; the parent comes from RefData, so SetLevelState must have run first.
// The two unnamed arguments are ignored.
bool TfrmRefDiagns::RefreshDataSet(const QVariant& keyValue, const QVariant&, const QString&) {
  const bool ok = DtMdRefDiagns->RefreshDiagns(keyValue);
  UpdateOwnActions();
  return ok;
}

void TfrmRefDiagns::CloseDataSet() {
  TfrmRefPattern::CloseDataSet();
  DtMdRefDiagns->CloseDiagns();
}

void TfrmRefDiagns::UpdateOwnActions() {
  if (!actMove) return;
  const bool row = !VarIsClear(CurrentValue("DS_ID"));
  const bool top = VarIsClear(ParamValue);
  // A Null DS_HEADER_PAR counts as 0, so below the top level such a row cannot be entered.
  const bool headerPar = VarToIntDef(CurrentValue("DS_HEADER_PAR"), 0) == 1;
  actLevelDown->setEnabled(row && (top || headerPar));
  actLevelUp->setEnabled(Level > 0);
  actMove->setEnabled(row);
  actPrint->setEnabled(true);
  lblDescr->setText(VarToStr(CurrentValue("C_DS_DESCR")).trimmed());
}

void TfrmRefDiagns::actLevelDownExecute() {
  UpdateOwnActions();
  if (!actLevelDown->isEnabled()) return;
  // The multi-string arg() substitutes in one pass, so a "%1" inside a diagnosis name stays plain
  // text. The indent is 7 spaces per level: an entry made on level 2 starts with 14.
  const QString caption = QStringLiteral("%1%2: %3 (%4 - %5)")
                              .arg(QString(7 * Level, QLatin1Char(' ')), VarToStr(CurrentValue("DS_CD")).trimmed(),
                                   VarToStr(CurrentValue("DS_NAME")).trimmed(),
                                   VarToStr(CurrentValue("DS_CD_CHLD_BEG")).trimmed(),
                                   VarToStr(CurrentValue("DS_CD_CHLD_END")).trimmed());
  auto* entry = new QTreeWidgetItem(lstVwIdPar, {caption});
  // The entry records the level being left, so it is filled before SetLevelState overwrites these
  // values. Entering row 15 from the top stores an empty parent, row 15 and level 0; the state
  // then becomes parent 15, level 1.
  entry->setData(0, cTrailParentId, VarIsClear(ParamValue) ? QString() : VarToStr(ParamValue));
  entry->setData(0, cTrailRowId, CurrentValue("DS_ID"));
  entry->setData(0, cTrailLevel, int(Level));
  entry->setData(0, cTrailParentCd, DtMdRefDiagns->RefData->ParentCd);
  SetLevelState(CurrentValue("DS_ID"), CurrentValue("DS_CD"), Level + 1);
  RefreshDataSet(KeyValue, ParamValue, OrderBy);
}

void TfrmRefDiagns::JumpToTrail(int index) {
  // With three entries, index 1 restores the state stored in entry 1 and removes entries 1 and 2,
  // leaving entry 0. An index outside the trail, such as the -1 of an item not found, does
  // nothing.
  if (index < 0 || index >= lstVwIdPar->topLevelItemCount()) return;
  QTreeWidgetItem* entry = lstVwIdPar->topLevelItem(index);
  // All values are read from the entry before the loop below deletes it. An empty string stands
  // for the Null parent of the top level.
  const QString parent = entry->data(0, cTrailParentId).toString();
  // The row once entered from that level becomes the key for the refresh.
  KeyValue = entry->data(0, cTrailRowId);
  SetLevelState(parent.isEmpty() ? VarNull() : QVariant(parent.toInt()), entry->data(0, cTrailParentCd),
                entry->data(0, cTrailLevel).toInt());
  while (lstVwIdPar->topLevelItemCount() > index) delete lstVwIdPar->takeTopLevelItem(index);
  RefreshDataSet(KeyValue, ParamValue, OrderBy);
}

void TfrmRefDiagns::actLevelUpExecute() {
  if (Level <= 0 || lstVwIdPar->topLevelItemCount() == 0) return;
  // The last entry describes the level directly above, so going up is a jump to it.
  JumpToTrail(lstVwIdPar->topLevelItemCount() - 1);
}

void TfrmRefDiagns::actMoveExecute() {
  const std::vector<int> rows = dbgEhDiagns->SelectedRows();
  TDataSet* q = DtMdRefDiagns->IBqryDiagns;
  QStringList ids;
  const int idField = q->FieldByName(QStringLiteral("DS_ID"))->Index();
  // RowValue reads by row number, so collecting the ids does not move the cursor. With no rows
  // selected, the current row alone is taken.
  for (int r : rows) ids << VarToStr(q->RowValue(r, idField));
  if (ids.isEmpty() && !VarIsClear(CurrentValue("DS_ID"))) ids << VarToStr(CurrentValue("DS_ID"));
  if (ids.isEmpty()) return;
  TfrmRefDiagnsTree picker(this, DtMdObj);
  if (picker.exec() != QDialog::Accepted) return;
  // When the move reports false, the selection and the listed level stay as they are.
  if (!DtMdRefDiagns->MoveDiagns(ids, picker.KeyValue, picker.KeyLevel)) return;
  dbgEhDiagns->ClearSelection();
  // The moved rows may have left this level, so the refresh gets no key to look for.
  KeyValue = VarNull();
  RefreshDataSet(VarNull(), ParamValue, OrderBy);
}

void TfrmRefDiagns::actPrintExecute() {
  if (ReportBuildRefused()) return;
  // The report gets -1 when there is no current row.
  gReportPrm.DSId = VarToIntDef(CurrentValue("DS_ID"), -1);
  BrindleRunReport(DtMdObj->Database(), cDiagnsReport, 0, QString());
}
