/*
 * Shows three linked lists, each with its own grid, navigator and data source over a query of one
 * data module. The inherited pattern works on a single active source, dSrcActive, and the form
 * points it at whichever list gains the focus. The same focus handler first posts the edit left
 * behind in the list being left. The switch for current records goes to the module and to the
 * stored settings, and then refreshes the data. Work started by clicks and actions runs through
 * Guarded, which reports exceptions instead of letting them escape into Qt.
 */
#include "OncMark.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QShowEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppScale.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMLookup.h"
#include "DMOncMark.h"
#include "DMRef.h"
#include "DTools2DataSet.h"
#include "IBQuery.h"
#include "LookupEh.h"

namespace {
// Background of the diagnosis name column, which is shown but can't be edited.
const QColor cOncMarkGrey(192, 192, 192);

// A small navigator with insert, delete, post and cancel, moving the source's dataset.
TDBNavigatorExt* OncMarkNavigator(QWidget* parent, const QString& name, TDataSource* source,
                                  const std::function<void(const std::function<void()>&)>& guarded) {
  auto* nav = new TDBNavigatorExt(parent);
  nav->setObjectName(name);
  // All buttons are hidden first, so that only the four named below remain, whatever the navigator
  // shows by default.
  for (int b = 0; b < TDBNavigatorExt::nbCount; ++b) nav->Button(TDBNavigatorExt::TNavigateBtn(b))->setVisible(false);
  for (auto b : {TDBNavigatorExt::nbInsert, TDBNavigatorExt::nbDelete, TDBNavigatorExt::nbPost, TDBNavigatorExt::nbCancel})
    nav->Button(b)->setVisible(true);
  // The dataset is asked of the source at each click, not kept from creation. The guarded function
  // is copied into the connection, so the caller's local one may go out of scope.
  QObject::connect(nav, &TDBNavigatorExt::ButtonClicked, parent,
                   [source, guarded](int b) { guarded([source, b] { DataSetNavigate(source->DataSet(), b); }); });
  return nav;
}

// A list with its navigator above it.
QWidget* OncMarkList(QWidget* box, TDBNavigatorExt* nav, TDBGridEh* grid) {
  // The layout is installed on the box itself, so grid and navigator share one ancestor.
  // FocusChanged relies on this to tell which list a widget belongs to.
  auto* lay = new QVBoxLayout(box);
  lay->setContentsMargins(2, 2, 2, 2);
  lay->addWidget(nav, 0, Qt::AlignLeft);
  lay->addWidget(grid, 1);
  return box;
}
}  // namespace

TfrmOncMark::TfrmOncMark(QWidget* owner) : TfrmRefPattern(owner) {
  setWindowTitle(QStringLiteral("Маркёр (N010, N011, N012)"));
  resize(820, 507);
  // The module comes first, because the three sources below are built over its queries.
  DtMdOncMark = new TDtMdOncMark(this, gDtMdRef->DtMdObj);
  dSrcOncMark = new TDataSource(DtMdOncMark->IBqryOncMark);
  dSrcOncMarkRslt = new TDataSource(DtMdOncMark->IBqryOncMarkRslt);
  dSrcOncMarkDgns = new TDataSource(DtMdOncMark->IBqryOncMarkDgns);
  // Wraps the private Guarded so that the free helper above can use it.
  const auto guarded = [this](const std::function<void()>& work) { Guarded(work); };

  Splitter = new QSplitter(Qt::Vertical, pnlClient);
  grBxOncMark = new QGroupBox(QStringLiteral("Маркёр (N010)"), Splitter);
  grBxOncMark->setObjectName(QStringLiteral("grBxOncMark"));
  dbNavExtOncMark = OncMarkNavigator(grBxOncMark, QStringLiteral("dbNavExtOncMark"), dSrcOncMark, guarded);
  dbgEhOncMark = new TDBGridEh(grBxOncMark);
  dbgEhOncMark->setObjectName(QStringLiteral("dbgEhOncMark"));
  OncMarkList(grBxOncMark, dbNavExtOncMark, dbgEhOncMark);
  pgCtrl = new QTabWidget(Splitter);
  tbShtOncMarkRslt = new QWidget(pgCtrl);
  dbNavExtOncMarkRslt = OncMarkNavigator(tbShtOncMarkRslt, QStringLiteral("dbNavExtOncMarkRslt"), dSrcOncMarkRslt, guarded);
  dbgEhOncMarkRslt = new TDBGridEh(tbShtOncMarkRslt);
  dbgEhOncMarkRslt->setObjectName(QStringLiteral("dbgEhOncMarkRslt"));
  pgCtrl->addTab(OncMarkList(tbShtOncMarkRslt, dbNavExtOncMarkRslt, dbgEhOncMarkRslt),
                 QString::fromUtf8(TDtMdOncMark::cRsltCaption));
  tbShtOncMarkDgns = new QWidget(pgCtrl);
  dbNavExtOncMarkDgns = OncMarkNavigator(tbShtOncMarkDgns, QStringLiteral("dbNavExtOncMarkDgns"), dSrcOncMarkDgns, guarded);
  dbgEhOncMarkDgns = new TDBGridEh(tbShtOncMarkDgns);
  dbgEhOncMarkDgns->setObjectName(QStringLiteral("dbgEhOncMarkDgns"));
  pgCtrl->addTab(OncMarkList(tbShtOncMarkDgns, dbNavExtOncMarkDgns, dbgEhOncMarkDgns),
                 QString::fromUtf8(TDtMdOncMark::cDgnsCaption));
  ClientLayout()->addWidget(Splitter);

  // The markers are the pattern's list; the grid keeps its own source while the active one moves.
  GridEh = dbgEhOncMark;
  MainDataSet = DtMdOncMark->IBqryOncMark;
  // The pattern starts on the markers; later only FocusChanged moves dSrcActive, while MainDataSet
  // stays with them.
  dSrcActive->SetDataSet(MainDataSet);
  OrderBy = QStringLiteral("ONCMARK_ID ASC");
  dbgEhOncMark->BindColumns(dSrcOncMark, {{"ONCMARK_ID", "Id"},
                                          {"ONCMARK_CD", "Код"},
                                          {"ONCMARK_NAME", "Наименование"},
                                          {"ONCMARK_DT_BEG", "Дата нач"},
                                          {"ONCMARK_DT_END", "Дата кон"}});
  dbgEhOncMarkRslt->BindColumns(dSrcOncMarkRslt, {{"ONCMARKRSLT_ID", "Id"},
                                                  {"ONCMARKRSLT_CD", "Код"},
                                                  {"ONCMARKRSLT_NAME", "Наименование"},
                                                  {"ONCMARKRSLT_DT_BEG", "Дата нач"},
                                                  {"ONCMARKRSLT_DT_END", "Дата кон"}});
  dbgEhOncMarkDgns->BindColumns(dSrcOncMarkDgns, {{"ONCMARKDGNS_ID", "Id"},
                                                  {"DSUN_CD", "Диагноз"},
                                                  {"DS_NAME_JOIN", "Наименование диагноза"},
                                                  {"ONCMARKDGNS_DT_BEG", "Дата нач"},
                                                  {"ONCMARKDGNS_DT_END", "Дата кон"}});
  // Columns are looked up by field name, so these settings must follow BindColumns. The ellipsis
  // button is what raises EditButtonClick below.
  dbgEhOncMarkDgns->Column(QStringLiteral("DSUN_CD")).Ellipsis = true;
  TColumnEh& name = dbgEhOncMarkDgns->Column(QStringLiteral("DS_NAME_JOIN"));
  name.Color = cOncMarkGrey;
  name.ReadOnly = true;
  dbgEhOncMarkDgns->ApplyColumns();
  connect(dbgEhOncMarkDgns, &TDBGridEh::EditButtonClick, this, [this](TField* f) {
    // Goes through the action instead of calling the handler, so a disabled lookup stays without
    // effect here too.
    if (f && f->FieldName() == QLatin1String("DSUN_CD")) actLookup->trigger();
  });
  connect(actLookup, &QAction::triggered, this, [this] { Guarded([this] { actLookupExecute(); }); });
  toolBarCheck->show();
  // Connected to clicked, which setChecked does not emit. A change made in code must therefore
  // call the handler itself, as showEvent does.
  connect(chBxShowDataSetActual, &QCheckBox::clicked, this, [this] { Guarded([this] { chBxShowDataSetActualClick(); }); });
  pgCtrl->setCurrentIndex(0);
  // The signal covers the whole application, so FocusChanged has to sort out the other windows
  // itself.
  connect(qApp, &QApplication::focusChanged, this, &TfrmOncMark::FocusChanged);
}

// The grids let go of their sources before these are deleted. The inherited dSrcActive outlives
// this body, so it is only detached from its dataset.
TfrmOncMark::~TfrmOncMark() {
  for (TDBGridEh* g : {dbgEhOncMark, dbgEhOncMarkRslt, dbgEhOncMarkDgns}) g->SetDataSource(nullptr);
  dSrcActive->SetDataSet(nullptr);
  delete dSrcOncMark;
  delete dSrcOncMarkRslt;
  delete dSrcOncMarkDgns;
}

void TfrmOncMark::Guarded(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

void TfrmOncMark::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) {
    // The stored switch applies before the first refresh.
    const bool stored = gPrivVar->ShowActualOncMark;
    DtMdOncMark->SetShowActual(stored);
    // With true stored and the box unticked, the box is set and the handler run by hand, which
    // refreshes the lists. When both agree, setting the module's switch above is enough.
    if (chBxShowDataSetActual->isChecked() != stored) {
      chBxShowDataSetActual->setChecked(stored);
      chBxShowDataSetActualClick();
    }
  }
  TfrmRefPattern::showEvent(event);
  if (event->spontaneous()) return;
  ShowNavigatorMoveButtonsOnly(88);
  for (TDBNavigatorExt* nav : {dbNavExtOncMark, dbNavExtOncMarkRslt, dbNavExtOncMarkDgns}) NavigatorSetEditHints(nav);
  // The lists are edited through their own navigators, whatever the pattern's mode.
  for (TDBGridEh* g : {dbgEhOncMarkRslt, dbgEhOncMarkDgns}) g->SetReadOnly(false);
}

// The pattern's refresh arrives here and is passed on to the module, whichever list is active.
bool TfrmOncMark::RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) {
  return DtMdOncMark->RefreshData(keyValue, paramValue, orderBy);
}

void TfrmOncMark::chBxShowDataSetActualClick() {
  // The module must know the new switch before the refresh reads the data, and the count comes
  // last so that it follows the refreshed rows.
  DtMdOncMark->SetShowActual(chBxShowDataSetActual->isChecked());
  gPrivVar->ShowActualOncMark = chBxShowDataSetActual->isChecked();
  actRefreshDSExecute();
  actRecordCountExecute();
}

// Entering a list makes it the active one; leaving one posts its pending edit.
void TfrmOncMark::FocusChanged(QWidget* old, QWidget* now) {
  // When the application loses the focus, or another window such as the lookup takes it, the
  // active list and its pending edit stay as they are.
  if (!now || now->window() != this) return;
  const std::pair<QWidget*, TDataSource*> lists[] = {
      {grBxOncMark, dSrcOncMark}, {tbShtOncMarkRslt, dSrcOncMarkRslt}, {tbShtOncMarkDgns, dSrcOncMarkDgns}};
  // Posting needs the old widget inside the box and the new one outside it. Going from a grid to
  // its own navigator stays inside, so its cancel button still finds the edit pending.
  for (const auto& [box, source] : lists)
    if (old && (old == box || box->isAncestorOf(old)) && !box->isAncestorOf(now)) {
      TDataSet* ds = source->DataSet();
      // A refused post is reported, but the focus has already moved and the switch of the active
      // list below goes on.
      Guarded([ds] { DataSetPostIfEdit(ds); });
    }
  // Focus on something outside the three boxes, such as a toolbar, matches none of them, so the
  // last list remains active for the pattern's actions.
  for (const auto& [box, source] : lists)
    if (box->isAncestorOf(now) && dSrcActive->DataSet() != source->DataSet()) {
      dSrcActive->SetDataSet(source->DataSet());
      break;
    }
  UpdateActions();
}

// The lookup works in the diagnosis column of the diagnoses page only.
void TfrmOncMark::actLookupUpdate() {
  // The inherited update runs first, because the enabled state set at the end must have the last
  // word.
  TfrmRefPattern::actLookupUpdate();
  QWidget* w = focusWidget();
  // While a cell is being edited the focus may sit in a child of the grid, so descendants count as
  // well.
  const bool inDgns = w && (w == dbgEhOncMarkDgns || dbgEhOncMarkDgns->isAncestorOf(w));
  const TField* f = inDgns ? dbgEhOncMarkDgns->SelectedField() : nullptr;
  actLookup->setEnabled(f && f->FieldName() == QLatin1String("DSUN_CD"));
}

void TfrmOncMark::actLookupExecute() {
  // The state is worked out anew, since the selected column may have changed since the last
  // update.
  actLookupUpdate();
  if (!actLookup->isEnabled()) return;
  Word keyIdx = 0;
  QString caption;
  TIBQuery* lookup = gDtMdLookup->GetDgnsLookupQry(QString(), keyIdx, caption);
  if (!lookup) return;
  // The caption filled by the lookup call is not used: this list always opens under the fixed
  // title.
  ShowLookupEhForField(DtMdOncMark->IBqryOncMarkDgns, QStringLiteral("DSUN_CD"), lookup, false, keyIdx,
                       QStringLiteral("Диагноз"));
}
