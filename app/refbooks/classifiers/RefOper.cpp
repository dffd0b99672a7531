#include "RefOper.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QShowEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "AppScale.h"
#include "AppType.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMRef.h"
#include "DMRefOper.h"
#include "DTools2DataSet.h"
#include "DTools2Text.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "StrList.h"
#include "VarUtils.h"

TfrmRefOper::TfrmRefOper(QWidget* owner) : TfrmRefOper(owner, gDtMdRef ? gDtMdRef->DtMdObj : nullptr) {}

TfrmRefOper::TfrmRefOper(QWidget* owner, TDtMdObj* dtMdObj) : TfrmRefPattern(owner) {
  DtMdObj = dtMdObj;
  setObjectName(QStringLiteral("frmRefOper"));
  resize(930, 578);
  DtMdRefOper = new TDtMdRefOper(this, DtMdObj);
  TDtMdRefOper* dm = DtMdRefOper;
  auto* splitter = new QSplitter(Qt::Vertical, pnlClient);
  grBxOper = new QGroupBox(QStringLiteral("Медицинская услуга"), splitter);
  auto* top = new QVBoxLayout(grBxOper);
  chBxActual = new QCheckBox(QStringLiteral("Актуальные записи"), grBxOper);
  chBxActual->setChecked(true);
  QWidget* operArea = Area(grBxOper, dm->IBqryOper, dbgEhOper, QStringLiteral("dbgEhOper"));
  top->insertWidget(0, chBxActual);
  top->addWidget(operArea);
  GridEh = dbgEhOper;
  MainDataSet = dm->IBqryOper;
  dSrcActive->SetDataSet(dm->IBqryOper);
  dbgEhOper->SetDataSource(dSrcActive);
  KeyFieldName = QStringLiteral("OPER_ID");
  ResultFieldName = QStringLiteral("OPER_ID");
  ShowColumns({{"OPER_CD", "Код"}, {"OPER_NAME", "Наименование"}, {"OPER_DT_BEG", "Дата нач"}, {"OPER_DT_END", "Дата кон"},
               {"C_OPER_CD_HEX", "Hex"}});
  dbgEhOper->Column(QStringLiteral("C_OPER_CD_HEX")).ReadOnly = true;
  dbgEhOper->Column(QStringLiteral("OPER_NAME")).Width = ScaleValue(420);
  TDataSet* oper = dm->IBqryOper;
  dbgEhOper->OnGetCellParams = [oper](TDBGridEh* grid, int row, TField* field, TDBGridEh::TCellParams& p) {
    const bool current = grid->currentIndex().row() == row && grid->hasFocus();
    const int cd = oper->FieldByName(QStringLiteral("OPER_CD"))->Index();
    if (field && field->FieldName() == QLatin1String("OPER_CD") && !current &&
        StrMaxCharCode(VarToStr(oper->RowValue(row, cd))) >= 128) {
      p.Background = QColor(255, 0, 0);
      p.Text = QColor(255, 255, 0);
      return;
    }
    const QVariant end = oper->RowValue(row, oper->FieldByName(QStringLiteral("OPER_DT_END"))->Index());
    if (!current && !VarIsClear(end) && end.toDate() < gPrivVar->DtWork) p.Text = QColor(128, 0, 0);
  };

  PageControl = new QTabWidget(splitter);
  PageControl->addTab(Area(PageControl, dm->IBqryOperUET, dbgEhOperUET, QStringLiteral("dbgEhOperUET")),
                      QStringLiteral("Трудозатраты"));
  PageControl->addTab(Area(PageControl, dm->IBqryOperImpl, dbgEhOperImpl, QStringLiteral("dbgEhOperImpl")),
                      QStringLiteral("Импланты"));
  PageControl->addTab(Area(PageControl, dm->IBqryOperCombined, dbgEhOperCombined, QStringLiteral("dbgEhOperCombined")),
                      QStringLiteral("Сочетанные операции"));
  dbgEhOperUET->ShowOnlyFields(dm->IBqryOperUET, {{"OPERUT_AGE_BEG", "Возр нач"}, {"OPERUT_AGE_END", "Возр кон"}, {"OPERUT_QTTY", "УЕТ"}});
  dbgEhOperImpl->ShowOnlyFields(dm->IBqryOperImpl, {{"OPERIMPL_DT_BEG", "Дата нач"}, {"OPERIMPL_DT_END", "Дата кон"}});
  dbgEhOperCombined->ShowOnlyFields(dm->IBqryOperCombined, {{"OPERCMBN_CD", "Код сочетанной операции"},
                                                            {"OPERCMBN_NAME", "Наименование сочетанной операции"},
                                                            {"OPERCMBN_DT_BEG", "Дата нач"},
                                                            {"OPERCMBN_DT_END", "Дата кон"}});
  dbgEhOperCombined->Column(QStringLiteral("OPERCMBN_CD")).Ellipsis = true;
  dbgEhOperCombined->Column(QStringLiteral("OPERCMBN_NAME")).ReadOnly = true;
  PageControl->setCurrentIndex(0);
  ClientLayout()->addWidget(splitter);
  actLevelUp->setVisible(false);
  actLevelDown->setVisible(false);

  actOperCmbnLookup = new QAction(QStringLiteral("Справочник"), this);
  actOperCmbnLookup->setToolTip(QStringLiteral("Вызов справочника"));
  actOperCmbnLookup->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
  actOperCmbnLookup->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  dbgEhOperCombined->addAction(actOperCmbnLookup);
  connect(actOperCmbnLookup, &QAction::triggered, this, [this] { Guarded([this] { actOperCmbnLookupExecute(); }); });
  connect(dbgEhOperCombined, &TDBGridEh::EditButtonClick, this, [this] { Guarded([this] { actOperCmbnLookupExecute(); }); });
  connect(chBxActual, &QCheckBox::clicked, this, [this] { Guarded([this] { actRefreshDSExecute(); }); });
  connect(qApp, &QApplication::focusChanged, this, &TfrmRefOper::FocusChanged);
  dSrcActive->OnDataChange = [this](TDataSource*, TField*) { UpdateActions(); };
  InitResult = 0;
}

TfrmRefOper::~TfrmRefOper() {
  dSrcActive->OnDataChange = nullptr;
  for (TDBGridEh* g : {dbgEhOper, dbgEhOperUET, dbgEhOperImpl, dbgEhOperCombined}) g->SetDataSource(nullptr);
  for (TDataSource* s : FSources) delete s;
}

QWidget* TfrmRefOper::Area(QWidget* parent, TDataSet* ds, TDBGridEh*& grid, const QString& name) {
  auto* area = new QWidget(parent);
  auto* l = new QVBoxLayout(area);
  l->setContentsMargins(2, 2, 2, 2);
  auto* nav = new TDBNavigatorExt(area);
  for (auto b : {TDBNavigatorExt::nbFirst, TDBNavigatorExt::nbPrior, TDBNavigatorExt::nbNext, TDBNavigatorExt::nbLast,
                 TDBNavigatorExt::nbEdit, TDBNavigatorExt::nbRefresh})
    nav->Button(b)->hide();
  if (NavigatorHintLst)
    for (int i = 0; i < TDBNavigatorExt::nbCount && i < NavigatorHintLst->Count(); ++i)
      nav->Button(TDBNavigatorExt::TNavigateBtn(i))->setToolTip(NavigatorHintLst->Strings(i));
  connect(nav, &TDBNavigatorExt::ButtonClicked, this, [this, ds](int b) { Guarded([ds, b] { DataSetNavigate(ds, b); }); });
  l->addWidget(nav, 0, Qt::AlignLeft);
  grid = new TDBGridEh(area);
  grid->setObjectName(name);
  if (ds != DtMdRefOper->IBqryOper) {
    auto* src = new TDataSource(ds);
    FSources.push_back(src);
    grid->SetDataSource(src);
  }
  l->addWidget(grid, 1);
  return area;
}

void TfrmRefOper::Guarded(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  UpdateActions();
}

void TfrmRefOper::showEvent(QShowEvent* event) {
  TfrmRefPattern::showEvent(event);
  if (FShownOnce) return;
  FShownOnce = true;
  ShowNavigatorMoveButtonsOnly(92);
}

void TfrmRefOper::FocusChanged(QWidget* old, QWidget* now) {
  if (!now || now->window() != this) return;
  for (TDBGridEh* g : {dbgEhOper, dbgEhOperUET, dbgEhOperImpl, dbgEhOperCombined}) {
    QWidget* area = g->parentWidget();
    if (old && area->isAncestorOf(old) && !area->isAncestorOf(now)) Guarded([g] { DataSetSetMode(g->DataSet(), 1); });
  }
  for (TDBGridEh* g : {dbgEhOper, dbgEhOperUET, dbgEhOperImpl, dbgEhOperCombined})
    if (g->parentWidget()->isAncestorOf(now)) {
      GridEh = g;
      if (dSrcActive->DataSet() != g->DataSet()) dSrcActive->SetDataSet(g->DataSet());
    }
  UpdateActions();
}

bool TfrmRefOper::RefreshDataSet(const QVariant& keyValue, const QVariant&, const QString&) {
  return DtMdRefOper->RefreshOper(keyValue, chBxActual->isChecked());
}

void TfrmRefOper::CloseDataSet() { DtMdRefOper->CloseOper(); }

bool TfrmRefOper::IsDataSetSaved() {
  for (TDataSet* ds : {static_cast<TDataSet*>(DtMdRefOper->IBqryOper), static_cast<TDataSet*>(DtMdRefOper->IBqryOperUET),
                       static_cast<TDataSet*>(DtMdRefOper->IBqryOperImpl), static_cast<TDataSet*>(DtMdRefOper->IBqryOperCombined)})
    if (ds->Active() && (ds->State() == dsEdit || ds->State() == dsInsert || ds->UpdatesPending())) return false;
  return true;
}

void TfrmRefOper::CancelDataSetEdits() {
  for (TDataSet* ds : {static_cast<TDataSet*>(DtMdRefOper->IBqryOperUET), static_cast<TDataSet*>(DtMdRefOper->IBqryOperImpl),
                       static_cast<TDataSet*>(DtMdRefOper->IBqryOperCombined), static_cast<TDataSet*>(DtMdRefOper->IBqryOper)})
    CancelEditOrUpdates(ds);
}

void TfrmRefOper::actOperCmbnLookupExecute() {
  TDataSet* oper = DtMdRefOper->IBqryOper;
  if (!oper->Active() || oper->IsEmpty()) return;
  Word keyIdx = 0;
  QString caption;
  TIBQuery* lookup = gDtMdLookup->GetOperLookupQry(-1, -1, -1, oper->FieldByName(QStringLiteral("OPER_DT_BEG"))->AsDate(), keyIdx, caption);
  if (lookup) ShowLookupEhForField(DtMdRefOper->IBqryOperCombined, QStringLiteral("OPERCMBN_CD"), lookup, false, keyIdx, caption);
}
