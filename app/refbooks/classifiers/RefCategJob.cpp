/*
 * Walks a tree of categories of work or study one level at a time on top of TfrmRefClassifier.
 * ParamValue holds the parent of the shown level, KeyValue the row to return to and Level the
 * depth, while Path keeps one entry for each level descended, so its size equals Level. Moving
 * down, up or to a path entry first changes Path and then calls GoTo, which sets the three values,
 * refreshes and refills the path list.
 */
#include "RefCategJob.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "AppHandlers.h"
#include "AppType.h"
#include "DBGridEh.h"
#include "DMRef.h"
#include "DTools2Msg.h"
#include "DataSet.h"
#include "IBQuery.h"

namespace {
// A free function, because its result is needed before the base class is constructed. It reads
// gDtMdRef, which therefore has to exist before the window. The fields left out keep their
// defaults, so the base sets up no lookup, switch or end-date colouring.
TRefClassifierRow RefCategJobRow() {
  TRefClassifierRow r;
  r.Caption = QStringLiteral("Категория работы или учебы");
  r.DataSet = gDtMdRef->IBqryCategJob;
  r.Columns = {{"CTGJB_CD", "Код"}, {"CTGJB_NAME", "Наименование"}};
  r.ClientSize = QSize(536, 409);
  return r;
}
}  // namespace

TfrmRefCategJob::TfrmRefCategJob(QWidget* owner) : TfrmRefClassifier(owner, RefCategJobRow()) {
  auto* descr = new QWidget(pnlClient);
  auto* lay = new QVBoxLayout(descr);
  lay->setContentsMargins(4, 2, 4, 2);
  lay->addWidget(new QLabel(QStringLiteral("Описание категории работы или учебы:"), descr));
  lblDescr = new QLabel(descr);
  lblDescr->setWordWrap(true);
  lay->addWidget(lblDescr);
  lay->addWidget(new QLabel(QStringLiteral("Состояние предыдущего уровня"), descr));
  lstBxPath = new QListWidget(descr);
  lstBxPath->setObjectName(QStringLiteral("lstBxPath"));
  lstBxPath->setMaximumHeight(90);
  lay->addWidget(lstBxPath);
  ClientLayout()->addWidget(descr);
  // The top level, no row to return to.
  ParamValue = VarNull();
  KeyValue = VarNull();
  Level = 0;
  // Wraps a method without parameters into a slot that reports exceptions and then sets the level
  // actions, also after a failure.
  const auto guarded = [this](void (TfrmRefCategJob::*handler)()) {
    return [this, handler] {
      try {
        (this->*handler)();
      } catch (const std::exception& e) {
        AppHandleException(this, e);
      }
      UpdateLevelActions();
    };
  };
  connect(actLevelDown, &QAction::triggered, this, guarded(&TfrmRefCategJob::actLevelDownExecute));
  connect(actLevelUp, &QAction::triggered, this, guarded(&TfrmRefCategJob::actLevelUpExecute));
  connect(actDataExport, &QAction::triggered, this, guarded(&TfrmRefCategJob::actDataExportExecute));
  connect(GridEh, &QTableView::doubleClicked, this, [this] {
    // In select mode a double click does not enter the level.
    if (!IsSelectMode()) actLevelDown->trigger();
  });
  connect(lstBxPath, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { lstBxPathDblClick(lstBxPath->row(item)); });
  // The handler already installed is kept and called first; replacing it outright would lose its
  // work.
  auto change = dSrcActive->OnDataChange;
  dSrcActive->OnDataChange = [this, change](TDataSource* s, TField* f) {
    if (change) change(s, f);
    ShowDescr();
    UpdateLevelActions();
  };
  UpdateLevelActions();
}

// The handler captures this and uses labels of this window, so it must not fire during the base
// destructors.
TfrmRefCategJob::~TfrmRefCategJob() { dSrcActive->OnDataChange = nullptr; }

// The parent, the row to return to and the depth go to the module before every refresh.
bool TfrmRefCategJob::RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) {
  TRefData* level = gDtMdRef->CtgJbLevel;
  level->ParentId = paramValue;
  level->Id = keyValue;
  level->Level = Level;
  const bool ok = gDtMdRef->RefreshCategJob(keyValue, paramValue, orderBy);
  KeyValue = VarNull();  // a later refresh stays on the current row
  return ok;
}

void TfrmRefCategJob::CloseDataSet() {
  TfrmRefClassifier::CloseDataSet();
  gDtMdRef->CloseCategJob();
}

void TfrmRefCategJob::GoTo(const QVariant& parentId, const QVariant& keyValue, qint16 level) {
  ParamValue = parentId;
  KeyValue = keyValue;
  Level = level;
  actRefreshDSExecute();
  lstBxPath->clear();
  for (const TPathEntry& e : Path) lstBxPath->addItem(e.Caption);
}

void TfrmRefCategJob::actLevelDownExecute() {
  TDataSet* ds = MainDataSet;
  if (!ds->Active() || ds->IsEmpty()) return ShowInfoMsg(QStringLiteral("Родительский уровень не может быть пустым!"));
  const QVariant id = ds->FieldByName(QStringLiteral("CTGJB_ID"))->Value();
  // Records where to come back to. On level 2 under parent 7, entering row 12 stores a name
  // indented by ten spaces with 7, 12 and 2, and then opens level 3 under parent 12. Going up
  // passes 7, 12 and 2 back to GoTo.
  Path.push_back({QString(5 * Level, QLatin1Char(' ')) + ds->FieldByName(QStringLiteral("CTGJB_NAME"))->AsString(),
                  ParamValue, id, Level});
  GoTo(id, VarNull(), qint16(Level + 1));
}

void TfrmRefCategJob::actLevelUpExecute() {
  if (Path.empty()) return;
  // A copy, since pop_back destroys the entry that is still needed for GoTo.
  const TPathEntry e = Path.back();
  Path.pop_back();
  GoTo(e.ParentId, e.Id, e.Level);
}

void TfrmRefCategJob::lstBxPathDblClick(int entry) {
  if (entry < 0 || entry >= int(Path.size())) return;
  const TPathEntry e = Path[size_t(entry)];
  // Drops the chosen entry and the deeper ones: with three entries, choosing index 1 leaves one
  // and returns to level 1.
  Path.erase(Path.begin() + entry, Path.end());
  // This slot takes an argument and so does not fit the guarded wrapper; it repeats the same
  // handling.
  try {
    GoTo(e.ParentId, e.Id, e.Level);
  } catch (const std::exception& ex) {
    AppHandleException(this, ex);
  }
  UpdateLevelActions();
}

void TfrmRefCategJob::UpdateLevelActions() { actLevelUp->setEnabled(Level > 0); }

void TfrmRefCategJob::ShowDescr() {
  TDataSet* ds = gDtMdRef->IBqryCategJob;
  lblDescr->setText(ds->Active() && !ds->IsEmpty() ? ds->FieldByName(QStringLiteral("C_CTGJB_DESCR"))->AsString()
                                                   : QString());
}

void TfrmRefCategJob::actDataExportExecute() {
  QFileDialog* dlg = SaveDialog();
  if (dlg->exec() != QDialog::Accepted || dlg->selectedFiles().isEmpty()) return;
  const QString file = dlg->selectedFiles().first();
  bool success = false;
  // The outcome comes back through success; while it stays false, no message is shown here.
  gDtMdRef->ExportCategJobXml(file, success);
  if (success) ShowInfoMsg(QStringLiteral("Выгрузка справочника в файл: %1 выполнена успешно").arg(file));
}
