#include "RefOssidTp.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QShowEvent>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "AppScale.h"
#include "AppType.h"
#include "ClientDataSet.h"
#include "ConvText.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMOssidTp.h"
#include "DMRef.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "StrList.h"
#include "VantrelProc.h"
#include "VarUtils.h"

namespace {
const QColor cOssidTpMaroon(128, 0, 0);
const QColor cOssidTpGreen(0, 128, 0);

QColor OssidTpInfoColor() { return QApplication::palette().color(QPalette::ToolTipBase); }
}  // namespace

TfrmRefOssidTp::TfrmRefOssidTp(QWidget* owner) : TfrmRefOssidTp(owner, gDtMdRef ? gDtMdRef->DtMdObj : nullptr) {}

TfrmRefOssidTp::TfrmRefOssidTp(QWidget* owner, TDtMdObj* dtMdObj) : TfrmRefPattern(owner) {
  DtMdObj = dtMdObj;
  setObjectName(QStringLiteral("frmRefOssidTp"));
  SetOwnCaption(QStringLiteral("Вид реестра"));
  resize(930, 574);
  DtMdOssidTp = new TDtMdOssidTp(this, DtMdObj);
  Build();
  InitResult = 0;
}

TfrmRefOssidTp::~TfrmRefOssidTp() {
  dSrcActive->OnDataChange = nullptr;
  FSrcOssidTpPrm->OnDataChange = nullptr;
  dbgEhOssidTp->SetDataSource(nullptr);
  dbgEhOssidTpPrm->SetDataSource(nullptr);
  delete FSrcOssidTpPrm;
}

TDBNavigatorExt* TfrmRefOssidTp::EditNavigator(QWidget* parent, TDataSet* ds) {
  auto* nav = new TDBNavigatorExt(parent);
  for (auto b : {TDBNavigatorExt::nbFirst, TDBNavigatorExt::nbPrior, TDBNavigatorExt::nbNext, TDBNavigatorExt::nbLast,
                 TDBNavigatorExt::nbEdit, TDBNavigatorExt::nbRefresh})
    nav->Button(b)->hide();
  if (NavigatorHintLst)
    for (int i = 0; i < TDBNavigatorExt::nbCount && i < NavigatorHintLst->Count(); ++i)
      nav->Button(TDBNavigatorExt::TNavigateBtn(i))->setToolTip(NavigatorHintLst->Strings(i));
  connect(nav, &TDBNavigatorExt::ButtonClicked, this, [this, ds](int b) { Guarded([ds, b] { DataSetNavigate(ds, b); }); });
  return nav;
}

void TfrmRefOssidTp::Build() {
  TDtMdOssidTp* dm = DtMdOssidTp;
  auto* splitter = new QSplitter(Qt::Vertical, pnlClient);

  grBxOssidTp = new QGroupBox(QStringLiteral("Вид реестра"), splitter);
  auto* top = new QVBoxLayout(grBxOssidTp);
  navOssidTp = EditNavigator(grBxOssidTp, dm->IBqryOssidTp);
  top->addWidget(navOssidTp, 0, Qt::AlignLeft);
  GridEh = dbgEhOssidTp = new TDBGridEh(grBxOssidTp);
  dbgEhOssidTp->setObjectName(QStringLiteral("dbgEhOssidTp"));
  dbgEhOssidTp->setProperty("tag", 2);
  MainDataSet = dm->IBqryOssidTp;
  dSrcActive->SetDataSet(dm->IBqryOssidTp);
  dbgEhOssidTp->SetDataSource(dSrcActive);
  KeyFieldName = QStringLiteral("OSSIDTP_CD");
  ResultFieldName = QStringLiteral("OSSIDTP_CD");
  ShowColumns({{"OSSIDTP_CD", "Код"},
               {"OSSIDTP_NAME", "Наименование"},
               {"OSSIDTPCRT_ID", "Крит вида реестра"},
               {"OSSIDTPCRT_PRTY", "Приори тет"},
               {"USLTP_ID", "Вид услуги"},
               {"OSSIDTP_ENABLED", "Запись активна"},
               {"OSSIDTP_SNILS_REQ", "СНИЛС"}});
  for (const char* f : {"OSSIDTP_ENABLED", "OSSIDTP_SNILS_REQ"}) dbgEhOssidTp->Column(QLatin1String(f)).CheckBox = true;
  dbgEhOssidTp->Column(QStringLiteral("OSSIDTPCRT_PRTY")).ReadOnly = true;
  for (const char* f : {"OSSIDTPCRT_ID", "USLTP_ID"}) {
    dbgEhOssidTp->Column(QLatin1String(f)).Ellipsis = true;
    dbgEhOssidTp->Column(QLatin1String(f)).Color = OssidTpInfoColor();
  }
  dbgEhOssidTp->Column(QStringLiteral("OSSIDTP_NAME")).Width = ScaleValue(320);
  for (const char* f : {"OSSIDTPCRT_ID", "USLTP_ID"}) dbgEhOssidTp->Column(QLatin1String(f)).Width = ScaleValue(120);
  // The kinds are a plain list, not browsed level by level.
  actLevelUp->setVisible(false);
  actLevelDown->setVisible(false);
  // A kind left out of the registry build in maroon unless selected; the
  // lookup columns' texts in green.
  dbgEhOssidTp->OnGetCellParams = [dm](TDBGridEh* grid, int row, TField* field, TDBGridEh::TCellParams& p) {
    TDataSet* ds = dm->IBqryOssidTp;
    if (field && (field->FieldName() == QLatin1String("OSSIDTPCRT_ID") || field->FieldName() == QLatin1String("USLTP_ID")))
      p.Text = cOssidTpGreen;
    const bool selected = grid->currentIndex().row() == row && grid->hasFocus();
    const QVariant enabled = ds->RowValue(row, ds->FieldByName(QStringLiteral("OSSIDTP_ENABLED"))->Index());
    if (!selected && VarToIntDef(enabled, 1) == 0) p.Text = cOssidTpMaroon;
  };
  top->addWidget(dbgEhOssidTp, 1);
  auto* crit = new QHBoxLayout();
  auto* critCaption = new QLabel(QStringLiteral("Критерий вида реестра:"), grBxOssidTp);
  critCaption->setToolTip(QStringLiteral("Критерий отбора данных для вида реестра"));
  crit->addWidget(critCaption);
  lblCritName = new QLabel(grBxOssidTp);
  lblCritName->setObjectName(QStringLiteral("lblCritName"));
  lblCritName->setToolTip(critCaption->toolTip());
  crit->addWidget(lblCritName, 1);
  top->addLayout(crit);
  mnItmOssidTpCopy = new QAction(QStringLiteral("Копировать вид реестра"), this);
  dbgEhOssidTp->setContextMenuPolicy(Qt::ActionsContextMenu);
  dbgEhOssidTp->addAction(mnItmOssidTpCopy);

  grBxOssidTpPrm = new QGroupBox(QStringLiteral("Параметры вида реестра"), splitter);
  auto* bottom = new QVBoxLayout(grBxOssidTpPrm);
  navOssidTpPrm = EditNavigator(grBxOssidTpPrm, dm->IBqryOssidTpPrm);
  bottom->addWidget(navOssidTpPrm, 0, Qt::AlignLeft);
  dbgEhOssidTpPrm = new TDBGridEh(grBxOssidTpPrm);
  dbgEhOssidTpPrm->setObjectName(QStringLiteral("dbgEhOssidTpPrm"));
  dbgEhOssidTpPrm->setProperty("tag", 1);
  FSrcOssidTpPrm = new TDataSource(dm->IBqryOssidTpPrm);
  dbgEhOssidTpPrm->ShowOnlyFields(dm->IBqryOssidTpPrm, {{"DSUN_CD", "DS"},
                                                        {"USL_CD_JOIN", "Код услуги"},
                                                        {"SCST_CD", "Код соц стат"},
                                                        {"PRVLG_CD", "Код льготы"},
                                                        {"USLGRP_CD", "Код группы услуг"},
                                                        {"VIS_AGE_EXT_BEG", "Возраст нач"},
                                                        {"VIS_AGE_EXT_END", "Возраст кон"},
                                                        {"PRS_SEX", "Пол"},
                                                        {"VISGL_CD", "Код цели посещения"}});
  dbgEhOssidTpPrm->SetDataSource(FSrcOssidTpPrm);
  for (const TOssidTpPrmColDef& def : OssidTpPrmColDefs())
    if (!def.Line.isEmpty())
      for (const QString& f : def.Fields) dbgEhOssidTpPrm->Column(f).Ellipsis = true;
  bottom->addWidget(dbgEhOssidTpPrm, 1);
  lstVwPrmDescr = new QTreeWidget(grBxOssidTpPrm);
  lstVwPrmDescr->setObjectName(QStringLiteral("lstVwPrmDescr"));
  lstVwPrmDescr->setRootIsDecorated(false);
  lstVwPrmDescr->setHeaderLabels({QStringLiteral("Параметр"), QStringLiteral("Описание")});
  lstVwPrmDescr->setColumnWidth(0, ScaleValue(100));
  lstVwPrmDescr->setMaximumHeight(ScaleValue(90));
  bottom->addWidget(lstVwPrmDescr);
  ClientLayout()->addWidget(splitter);

  for (TDBGridEh* g : {dbgEhOssidTp, dbgEhOssidTpPrm})
    connect(g, &TDBGridEh::EditButtonClick, this, [this] { Guarded([this] { actLookupExecute(); }); });
  connect(actLookup, &QAction::triggered, this, [this] { Guarded([this] { actLookupExecute(); }); });
  connect(actPrint, &QAction::triggered, this, [this] { Guarded([this] { actPrintExecute(); }); });
  connect(mnItmOssidTpCopy, &QAction::triggered, this, [this] { Guarded([this] { mnItmOssidTpCopyClick(); }); });
  connect(qApp, &QApplication::focusChanged, this, &TfrmRefOssidTp::FocusChanged);
  dSrcActive->OnDataChange = [this](TDataSource*, TField*) {
    UpdateActions();
    UpdateOwnActions();
    if (dSrcActive->DataSet() == DtMdOssidTp->IBqryOssidTp) OpenPrmColumns();
  };
  dSrcActive->OnStateChange = [this](TDataSource*, TField*) {
    dSrcActiveStateChange();
    if (dSrcActive->DataSet() == DtMdOssidTp->IBqryOssidTp) OpenPrmColumns();
  };
  FSrcOssidTpPrm->OnDataChange = [this](TDataSource*, TField*) {
    FillDescrList();
    UpdateActions();
  };
}

void TfrmRefOssidTp::Guarded(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  UpdateActions();
  UpdateOwnActions();
}

void TfrmRefOssidTp::UpdateOwnActions() {
  TDataSet* kinds = DtMdOssidTp->IBqryOssidTp;
  const bool any = kinds->Active() && !kinds->IsEmpty();
  actPrint->setEnabled(any);
  mnItmOssidTpCopy->setEnabled(any && kinds->State() == dsBrowse);
  lblCritName->setText(VarToStr(CurrentValue(kinds, "OSSIDTPCRT_NAME")).trimmed());
}

void TfrmRefOssidTp::showEvent(QShowEvent* event) {
  TfrmRefPattern::showEvent(event);
  if (FShownOnce) return;
  FShownOnce = true;
  // The base navigator only moves; editing goes through the two boxes.
  ShowNavigatorMoveButtonsOnly(92);
  OpenPrmColumns();
  UpdateOwnActions();
}

void TfrmRefOssidTp::changeEvent(QEvent* event) {
  TfrmRefPattern::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Guarded([this] { OpenPrmColumns(); });
}

void TfrmRefOssidTp::FocusChanged(QWidget* old, QWidget* now) {
  if (!now || now->window() != this) return;
  // Leaving a box posts its pending edit.
  for (QGroupBox* box : {grBxOssidTp, grBxOssidTpPrm}) {
    TDataSet* ds = box == grBxOssidTp ? static_cast<TDataSet*>(DtMdOssidTp->IBqryOssidTp)
                                      : static_cast<TDataSet*>(DtMdOssidTp->IBqryOssidTpPrm);
    if (old && box->isAncestorOf(old) && !box->isAncestorOf(now)) Guarded([ds] { DataSetSetMode(ds, 1); });
  }
  if (grBxOssidTpPrm->isAncestorOf(now)) {
    GridEh = dbgEhOssidTpPrm;
    if (dSrcActive->DataSet() != DtMdOssidTp->IBqryOssidTpPrm) dSrcActive->SetDataSet(DtMdOssidTp->IBqryOssidTpPrm);
  } else if (grBxOssidTp->isAncestorOf(now)) {
    GridEh = dbgEhOssidTp;
    if (dSrcActive->DataSet() != DtMdOssidTp->IBqryOssidTp) dSrcActive->SetDataSet(DtMdOssidTp->IBqryOssidTp);
  }
  UpdateActions();
}

TDBGridEh* TfrmRefOssidTp::FocusedGrid() const {
  return dSrcActive->DataSet() == DtMdOssidTp->IBqryOssidTpPrm ? dbgEhOssidTpPrm : dbgEhOssidTp;
}

QVariant TfrmRefOssidTp::CurrentValue(TDataSet* ds, const char* field) const {
  return ds->Active() && !ds->IsEmpty() ? ds->FieldByName(QLatin1String(field))->Value() : VarNull();
}

bool TfrmRefOssidTp::RefreshDataSet(const QVariant& keyValue, const QVariant&, const QString&) {
  const bool ok = DtMdOssidTp->RefreshOssidTp(keyValue);
  OpenPrmColumns();
  UpdateOwnActions();
  return ok;
}

void TfrmRefOssidTp::CloseDataSet() { DtMdOssidTp->CloseOssidTp(); }

bool TfrmRefOssidTp::IsDataSetSaved() {
  for (TDataSet* ds : {static_cast<TDataSet*>(DtMdOssidTp->IBqryOssidTp), static_cast<TDataSet*>(DtMdOssidTp->IBqryOssidTpPrm)})
    if (ds->Active() && (ds->State() == dsEdit || ds->State() == dsInsert || ds->UpdatesPending())) return false;
  return true;
}

void TfrmRefOssidTp::CancelDataSetEdits() {
  CancelEditOrUpdates(DtMdOssidTp->IBqryOssidTpPrm);
  CancelEditOrUpdates(DtMdOssidTp->IBqryOssidTp);
}

void TfrmRefOssidTp::OpenPrmColumns() {
  if (!dbgEhOssidTpPrm) return;
  const QColor face = palette().color(QPalette::Button);
  const QColor window = palette().color(QPalette::Base);
  for (const TOssidTpPrmColDef& def : OssidTpPrmColDefs())
    for (const QString& f : def.Fields) {
      TColumnEh& c = dbgEhOssidTpPrm->Column(f);
      c.ReadOnly = true;
      c.Color = face;
    }
  const QVariant critId = DtMdOssidTp->CurrentCritId();
  const TOssidTpCritCols* crit = FindOssidTpCritCols(critId);
  if (crit)
    for (TOssidTpPrmCol col : crit->Cols) {
      const TOssidTpPrmColDef& def = OssidTpPrmColDef(col);
      for (const QString& f : def.Fields) {
        TColumnEh& c = dbgEhOssidTpPrm->Column(f);
        c.ReadOnly = false;
        c.Color = def.Line.isEmpty() ? window : OssidTpInfoColor();  // the coded columns are lookups
      }
    }
  dbgEhOssidTpPrm->ApplyColumns();
  dbgEhOssidTpPrm->viewport()->update();
  lstVwPrmDescr->setVisible(!VarIsClear(critId) && !(crit && crit->ListHidden));
  FillDescrList();
}

void TfrmRefOssidTp::FillDescrList() {
  lstVwPrmDescr->clear();
  if (!lstVwPrmDescr->isVisibleTo(this)) return;
  const TOssidTpCritCols* crit = FindOssidTpCritCols(DtMdOssidTp->CurrentCritId());
  if (!crit) return;
  TDataSet* prm = DtMdOssidTp->IBqryOssidTpPrm;
  for (TOssidTpPrmCol col : crit->Cols) {
    const TOssidTpPrmColDef& def = OssidTpPrmColDef(col);
    if (def.Line.isEmpty()) continue;
    const QString name = prm->Active() && !prm->IsEmpty() ? prm->FieldByName(def.LineField)->AsString().trimmed() : QString();
    new QTreeWidgetItem(lstVwPrmDescr, {def.Line, name});
  }
}

void TfrmRefOssidTp::actLookupUpdate() {
  TDBGridEh* g = FocusedGrid();
  TField* f = g ? g->SelectedField() : nullptr;
  const TColumnEh* c = f ? g->FindColumn(f->FieldName()) : nullptr;
  actLookup->setEnabled(c && c->Ellipsis && !c->ReadOnly && AutoEdit);
}

void TfrmRefOssidTp::actLookupExecute() {
  actLookupUpdate();
  if (!actLookup->isEnabled()) return;
  TDBGridEh* g = FocusedGrid();
  const QString field = g->SelectedField()->FieldName();
  Word keyIdx = 0;
  QString caption;
  TDataSet* lookup = nullptr;
  if (g == dbgEhOssidTpPrm) {
    if (field == QLatin1String("DSUN_CD")) {
      lookup = gDtMdLookup->GetDgnsLookupQry(QString(), keyIdx, caption);
    } else if (field == QLatin1String("USL_CD_JOIN")) {
      lookup = gDtMdLookup->GetUslInOssidLookupQry(gPrivVar->DtWork);
      caption = QStringLiteral("Услуга входящая в реестр");
    } else if (field == QLatin1String("SCST_CD")) {
      lookup = gDtMdLookup->GetScStLookupQry(keyIdx, caption);
    } else if (field == QLatin1String("PRVLG_CD")) {
      lookup = gDtMdLookup->GetPrvlgLookupQry();
      caption = QStringLiteral("Льгота");
    } else if (field == QLatin1String("USLGRP_CD")) {
      lookup = gDtMdLookup->GetUslGrpLookupQry(keyIdx, caption);
    } else if (field == QLatin1String("VISGL_CD")) {
      lookup = gDtMdLookup->GetVisGlLookupQry(keyIdx, caption);
    }
  } else if (field == QLatin1String("OSSIDTPCRT_ID")) {
    lookup = gDtMdLookup->GetOssidTpCritLookupQry(keyIdx, caption);
  } else if (field == QLatin1String("USLTP_ID")) {
    lookup = gDtMdLookup->Table(QStringLiteral("clDSUslTp"));
    caption = QStringLiteral("Вид услуги");
  }
  if (lookup) ShowLookupEhForField(g->DataSet(), field, lookup, false, keyIdx, caption);
}

void TfrmRefOssidTp::actPrintExecute() {
  if (!DtMdOssidTp->IBqryOssidTp->Active() || DtMdOssidTp->IBqryOssidTp->IsEmpty()) return;
  VantrelRunReport(DtMdOssidTp->IBqryOssidTp->Database(), cOssidTpReport, 0);
}

void TfrmRefOssidTp::mnItmOssidTpCopyClick() {
  const QVariant source = CurrentValue(DtMdOssidTp->IBqryOssidTp, "OSSIDTP_CD");
  if (VarIsClear(source)) return;
  QString text;
  if (!InputQuery(QStringLiteral("Копирование вида реестра"), QStringLiteral("Введите новое значение поля 'Код':"), text))
    return;
  const int newCd = ConvInt(text);  // a text that is no number raises the conversion error
  if (!DtMdOssidTp->CopyOssidTp(source.toInt(), newCd)) return;
  DtMdOssidTp->RefreshOssidTp(newCd);
  ShowInfoMsg(QStringLiteral("Запись скопирована успешно"));
}
