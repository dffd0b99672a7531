/*
 * Shows the staff sets in one grid and the members of a set in a second, both over queries of the
 * shared reference data module gDtMdRef. Menu and toolbar commands run through Guarded, which
 * reports exceptions and then refreshes the Delete action. Commands that change data end in
 * actRefreshDSExecute, and RefreshDataSet passes IdList to the query as the filter. IdList is
 * filled by SetShowDouble, so that call has to come before the refresh. Set creation and deletion
 * go through a temporary TMedPersSet working over Qry.
 */
#include "RefMedPersSet.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QToolBar>
#include <QVBoxLayout>

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppScale.h"
#include "AppType.h"
#include "ButtonExt.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DMRef.h"
#include "DTools2Msg.h"
#include "IBQuery.h"
#include "MedPersSetExt.h"
#include "MemoEdit.h"
#include "PrmDelWithRepl.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "UnMedPersSet.h"
#include "VarUtils.h"
#include "WaitCursor.h"

TfrmRefMedPersSet::TfrmRefMedPersSet(QWidget* owner) : TfrmRefPattern(owner) {
  DtMdObj = gDtMdRef->DtMdObj;
  setObjectName(QStringLiteral("frmRefMedPersSet"));
  SetOwnCaption(QStringLiteral("Набор медперсонала"));
  resize(930, 574);
  Qry = new TDtMdQry(this, DtMdObj);
  chBxShowDouble = new QCheckBox(QStringLiteral("Показать дубли"), pnlClient);
  ClientLayout()->addWidget(chBxShowDouble);
  UseGridOver(gDtMdRef->IBqryMdPrsSet, QStringLiteral("MDPRSSET_ID"));
  dbgEhMdPrsSet = GridEh;
  dbgEhMdPrsSet->setObjectName(QStringLiteral("dbgEhMdPrsSet"));
  dbgEhMdPrsSet->SetMultiSelect(true);
  dbgEhMdPrsSet->SetReadOnly(true);
  ResultFieldName = QStringLiteral("MDPRSSET_ID");
  ShowColumns({{"MDPRSSET_ID", "Код"}, {"MDPRSSET_DESCR", "Наименование"}});
  dbgEhMdPrsSet->Column(QStringLiteral("MDPRSSET_DESCR")).Width = ScaleValue(700);
  auto* box = new QGroupBox(QStringLiteral("Состав набора"), pnlClient);
  auto* boxLayout = new QVBoxLayout(box);
  dbgEhMdPrsSetItm = new TDBGridEh(box);
  dbgEhMdPrsSetItm->setObjectName(QStringLiteral("dbgEhMdPrsSetItm"));
  // This source has no owner, so the destructor deletes it.
  FSrcItm = new TDataSource(gDtMdRef->IBqryMdPrsSetItm);
  dbgEhMdPrsSetItm->ShowOnlyFields(gDtMdRef->IBqryMdPrsSetItm, {{"C_DOCTSPC_DESCR", "Описание"}});
  dbgEhMdPrsSetItm->SetDataSource(FSrcItm);
  dbgEhMdPrsSetItm->SetReadOnly(true);
  boxLayout->addWidget(dbgEhMdPrsSetItm);
  ClientLayout()->addWidget(box);
  ClientLayout()->setStretchFactor(dbgEhMdPrsSet, 3);
  ClientLayout()->setStretchFactor(box, 1);

  const auto action = [this](const QString& caption, const QKeySequence& key) {
    auto* a = new QAction(caption, this);
    a->setShortcut(key);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
    return a;
  };
  actMdPrsSetIns = action(QStringLiteral("Добавить"), QKeySequence(Qt::Key_Insert));
  actMdPrsSetDel = action(QStringLiteral("Удалить"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
  // value(0) gives null for an empty toolbar, and insertAction then appends. Both actions go
  // before the same old first action, so Add stays left of Delete.
  QAction* before = toolBarButtns->actions().value(0);
  toolBarButtns->insertAction(before, actMdPrsSetIns);
  toolBarButtns->insertAction(before, actMdPrsSetDel);
  dbgEhMdPrsSet->setContextMenuPolicy(Qt::ActionsContextMenu);
  dbgEhMdPrsSet->addAction(actMdPrsSetDel);
  mnItmFindDoubles = new QAction(QStringLiteral("Найти дубликаты наборов"), this);
  mnItmFindIncomplete = new QAction(QStringLiteral("Найти неполные наборы"), this);
  mnItmUpdDescr = new QAction(QStringLiteral("Обновить описание наборов"), this);
  mnItmFile->insertActions(mnItmFile->actions().value(0), {mnItmFindDoubles, mnItmFindIncomplete, mnItmUpdDescr});
  actLevelUp->setVisible(false);
  actLevelDown->setVisible(false);
  // Handlers are passed as member pointers, so each command gets the same exception handling
  // without its own try block.
  const auto bind = [this](QAction* a, void (TfrmRefMedPersSet::*handler)()) {
    connect(a, &QAction::triggered, this, [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
  };
  bind(actMdPrsSetIns, &TfrmRefMedPersSet::actMdPrsSetInsExecute);
  bind(actMdPrsSetDel, &TfrmRefMedPersSet::actMdPrsSetDelExecute);
  bind(mnItmFindDoubles, &TfrmRefMedPersSet::mnItmFindDoublesClick);
  bind(mnItmFindIncomplete, &TfrmRefMedPersSet::mnItmFindIncompleteClick);
  bind(mnItmUpdDescr, &TfrmRefMedPersSet::mnItmUpdDescrClick);
  // clicked reports user clicks only; setting the box from code would change neither ShowDouble
  // nor the list.
  connect(chBxShowDouble, &QCheckBox::clicked, this, [this](bool on) {
    Guarded([this, on] {
      SetShowDouble(on);
      actRefreshDSExecute();
    });
  });
  // The one handler has to serve both the common actions and this window's Delete, hence the two
  // calls.
  dSrcActive->OnDataChange = [this](TDataSource*, TField*) {
    UpdateActions();
    UpdateOwnActions();
  };
  InitResult = 0;
}

// The handler captures this and must go before the members do. The grid is a child widget that
// outlives this body, so it is detached before its source is deleted.
TfrmRefMedPersSet::~TfrmRefMedPersSet() {
  dSrcActive->OnDataChange = nullptr;
  dbgEhMdPrsSetItm->SetDataSource(nullptr);
  delete FSrcItm;
}

void TfrmRefMedPersSet::Guarded(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  // Runs after a failure too, since the work may have changed the data before it threw.
  UpdateOwnActions();
}

void TfrmRefMedPersSet::showEvent(QShowEvent* event) {
  TfrmRefPattern::showEvent(event);
  // The setup below is needed once; showing the window again after hiding skips it.
  if (FShownOnce) return;
  FShownOnce = true;
  dbgEhMdPrsSet->SetColor(palette().color(QPalette::Button));
  ShowNavigatorMoveButtonsOnly(88);
  UpdateOwnActions();
}

// Gives -1 when the global settings do not exist.
int TfrmRefMedPersSet::LpuId() const { return gGlbVar ? gGlbVar->LpuId : -1; }

bool TfrmRefMedPersSet::RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) {
  const bool ok = gDtMdRef->RefreshMdPrsSet(keyValue, paramValue, IdList, orderBy);
  UpdateOwnActions();
  return ok;
}

// Changes the filter only; the caller refreshes the list. The ids are read at the moment of
// switching on, and a call with the same value returns before the query.
void TfrmRefMedPersSet::SetShowDouble(bool value) {
  if (value == ShowDouble) return;
  ShowDouble = value;
  if (value) gDtMdRef->GetMdPrsSetDoubleIds(LpuId(), IdList);
  else IdList.clear();
}

void TfrmRefMedPersSet::UpdateOwnActions() {
  if (!actMdPrsSetDel) return;
  TDataSet* q = gDtMdRef->IBqryMdPrsSet;
  actMdPrsSetDel->setEnabled(q->Active() && !q->IsEmpty());
}

void TfrmRefMedPersSet::actMdPrsSetInsExecute() {
  TMedPersSet set(Qry, DtMdObj, LpuId(), VarNull(), QStringLiteral("-1"), QDate::currentDate(), VarNull());
  if (!SelectMedPersSet(DtMdObj, set)) return;
  // The new set's id becomes the key before the refresh, so that the refresh can return to that
  // set.
  SetKeyValue(set.SetId());
  actRefreshDSExecute();
}

// Deletes the selected sets, or the current one when none is selected. All questions and checks
// come before the first deletion, so each early return leaves the data untouched.
void TfrmRefMedPersSet::actMdPrsSetDelExecute() {
  TDataSet* q = gDtMdRef->IBqryMdPrsSet;
  if (!q->Active() || q->IsEmpty()) return;
  std::vector<int> ids;
  const int idField = q->FieldByName(QStringLiteral("MDPRSSET_ID"))->Index();
  for (int row : dbgEhMdPrsSet->SelectedRows()) ids.push_back(q->RowValue(row, idField).toInt());
  if (ids.empty()) ids.push_back(q->FieldByName(QStringLiteral("MDPRSSET_ID"))->AsInteger());
  // The dialog keeps a pointer to this list, so it is declared before dlg and outlives it.
  TStringList candidates(true);
  TMedPersSet set(Qry, DtMdObj, LpuId());
  if (!set.FillSetList(false, candidates)) return;
  QStringList idTexts;
  for (int id : ids) idTexts << QString::number(id);
  TfrmPrmDelWithRepl dlg;
  dlg.setWindowTitle(QStringLiteral("Параметры удаления"));
  dlg.SetMsgText(QStringLiteral("Удалить запись с Код: %1 ?").arg(idTexts.join(QStringLiteral(", "))));
  dlg.SetReplLst(&candidates);
  if (dlg.exec() != QDialog::Accepted) return;
  int replaceId = -1;
  if (dlg.DelWithReplace) {
    // An empty or non-numeric choice becomes -1, which is treated as no replacement chosen.
    replaceId = VarToIntDef(dlg.ReplValue, -1);
    if (replaceId == -1) return ShowErrorMsg(QStringLiteral("Код замены не указан"));
    // The replacement must survive the whole loop: with 12 and 15 selected, 15 is refused because
    // it would itself be deleted.
    if (std::find(ids.begin(), ids.end(), replaceId) != ids.end())
      return ShowInfoMsg(QStringLiteral("Код замены не может быть равен удаляемому коду!"));
  }
  for (int id : ids) {
    bool ok = false;
    // Passing the set's own id means no replacement. For sets 12 and 15 with replacement 20 the
    // calls get (12, 20) and (15, 20); without one they get (12, 12) and (15, 15).
    set.DeleteSet(id, replaceId == -1 ? id : replaceId, ok);
    if (!ok) break;  // the sets deleted before stay deleted
  }
  // The list follows what was deleted, also after a stop.
  dbgEhMdPrsSet->ClearSelection();
  // The old key may belong to a deleted set, so it is cleared before the refresh.
  SetKeyValue(VarNull());
  actRefreshDSExecute();
}

void TfrmRefMedPersSet::ShowLines(const QString& caption, const QStringList& lines) {
  TfrmMemoEdit dlg;
  dlg.setWindowTitle(caption);
  dlg.SetMemoText(lines.join(QLatin1Char('\n')));
  // The dialog only displays the lines here, so loading text into it is not offered.
  dlg.btnLoad->setVisible(false);
  dlg.exec();
}

void TfrmRefMedPersSet::mnItmFindDoublesClick() {
  QStringList lines;
  gDtMdRef->GetMdPrsSetDoubles(LpuId(), lines);
  if (lines.isEmpty()) return ShowInfoMsg(QStringLiteral("Дубликаты не найдены!"));
  ShowLines(QStringLiteral("Список дубликатов"), lines);
}

void TfrmRefMedPersSet::mnItmFindIncompleteClick() {
  QStringList lines;
  gDtMdRef->GetMdPrsSetDoctIsNull(LpuId(), lines);
  if (lines.isEmpty()) return ShowInfoMsg(QStringLiteral("Неполные наборы не найдены!"));
  ShowLines(QStringLiteral("Список неполных наборов"), lines);
}

void TfrmRefMedPersSet::mnItmUpdDescrClick() {
  {
    // The inner block ends the wait cursor's life before the list is refreshed.
    TWaitCursor wait;
    gDtMdRef->UpdMdPrsSetDescr();
  }
  actRefreshDSExecute();
}
