/*
 * Shows the address levels side by side, one frame with a grid and labels per level, over the
 * queries of DtMdKladr. The frames below the region start hidden and are switched by the actions
 * of the "Вид" menu. dSrcActive points at the list in use: moving the focus into a frame changes
 * it, and the navigator, F2, F9 and the state panel work through it. Most work that can fail runs
 * inside Guarded, which reports the exception and then refreshes the labels. The queries are
 * opened on show and closed on hide.
 */
#include "Kladr.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

#include "AppHandlers.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMKladr.h"
#include "DMObj.h"
#include "DMRef.h"
#include "DTools2DataSet.h"
#include "DTools2Win.h"
#include "IBQuery.h"
#include "PlugInLaunch.h"
#include "RepPrm.h"
#include "VantrelProc.h"

namespace {
constexpr int cKladrStrtLstReport = 55;
}

// gDtMdRef must already exist, as its TDtMdObj is used at once.
TfrmKladr::TfrmKladr(QWidget* owner) : TFormBase(owner), dSrcActive(new TDataSource()) {
  setObjectName(QStringLiteral("frmKladr"));
  setWindowTitle(QStringLiteral("Классификатор адресов"));
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  resize(789, 452);
  DtMdKladr = new TDtMdKladr(this, gDtMdRef->DtMdObj);
  DtMdKladr->OnMoved = [this] { UpdateLabels(); };
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  MainMenu = new QMenuBar(this);
  layout->setMenuBar(MainMenu);
  auto* tools = new QToolBar(this);
  layout->addWidget(tools);

  Splitter = new QSplitter(Qt::Horizontal, this);
  QSplitter* splitter = Splitter;
  for (int l = 0; l < TDtMdKladr::lvCount; ++l) {
    grBx[l] = new QGroupBox(QString::fromUtf8(TDtMdKladr::cKladrLevels[l].Caption), splitter);
    auto* box = new QVBoxLayout(grBx[l]);
    box->setContentsMargins(2, 2, 2, 2);
    dSrc[l] = new TDataSource(DtMdKladr->Query(l));
    dbgEh[l] = new TDBGridEh(grBx[l]);
    dbgEh[l]->setObjectName(QStringLiteral("dbgEhKladr%1").arg(l));
    dbgEh[l]->BindColumns(dSrc[l], {{"NAME_SOCR", "Наименование"}});
    dbgEh[l]->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    dbgEh[l]->SetReadOnly(true);
    box->addWidget(dbgEh[l], 1);
    lblCode[l] = new QLabel(grBx[l]);
    lblStatus[l] = new QLabel(grBx[l]);
    lblStatus[l]->setWordWrap(true);
    box->addWidget(lblCode[l]);
    box->addWidget(lblStatus[l]);
    dSrc[l]->OnDataChange = [this](TDataSource*, TField*) { UpdateLabels(); };
    // Level 0 has no switch and stays shown; the others wait for their action.
    if (l > 0) grBx[l]->setVisible(false);
  }
  layout->addWidget(splitter, 1);
  DBNavigator = new TDBNavigatorExt(this);
  for (auto b : {TDBNavigatorExt::nbInsert, TDBNavigatorExt::nbDelete, TDBNavigatorExt::nbRefresh})
    DBNavigator->Button(b)->setVisible(false);
  // The dataset is looked up at the moment of the click, so the buttons follow dSrcActive without
  // being connected again.
  connect(DBNavigator, &TDBNavigatorExt::ButtonClicked, this,
          [this](int b) { Guarded([this, b] { DataSetNavigate(dSrcActive->DataSet(), b); }); });
  dSrcActive->SetDataSet(DtMdKladr->Query(TDtMdKladr::lvRgn));
  StatusBar = new TStatusBar(this);
  for (int i = 0; i < 3; ++i) StatusBar->AddPanel(120);
  for (int i = 0; i < 3; ++i) StatusBar->SetPanelText(i, QString());
  layout->addWidget(StatusBar);
  dSrcActive->OnStateChange = [this](TDataSource*, TField*) { StatusBarShowState(StatusBar, 1, dSrcActive->DataSet()); };

  QMenu* file = MainMenu->addMenu(QStringLiteral("Файл"));
  actExit = file->addAction(QStringLiteral("Выход"), this, &QWidget::close);
  actExit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));
  QMenu* view = MainMenu->addMenu(QStringLiteral("Вид"));
  // Indexed by level, so lvCount must not exceed these five entries. The first is blank because
  // level 0 has no action; its actShow entry is null and must not be used.
  static const char* const captions[] = {"", "Район", "Город", "Нас. пункт", "Улица"};
  actShow[0] = nullptr;
  for (int l = 1; l < TDtMdKladr::lvCount; ++l) {
    actShow[l] = new QAction(QString::fromUtf8(captions[l]), this);
    actShow[l]->setCheckable(true);
    connect(actShow[l], &QAction::triggered, this, [this, l] { Guarded([this, l] { actShowLevelExecute(l); }); });
    view->addAction(actShow[l]);
    tools->addAction(actShow[l]);
  }
  QMenu* report = MainMenu->addMenu(QStringLiteral("Отчет"));
  actStrtLst = report->addAction(QStringLiteral("Список улиц"));
  connect(actStrtLst, &QAction::triggered, this, [this] { Guarded([this] { actStrtLstExecute(); }); });
  QMenu* service = MainMenu->addMenu(QStringLiteral("Сервис"));
  actFind = new QAction(QStringLiteral("Поиск по шаблону"), this);
  actFind->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  actFind->setIconText(QStringLiteral("Поиск"));
  // Added to the window itself as well, so that Ctrl+F belongs to the window and not only to the
  // menu and toolbar.
  addAction(actFind);
  service->addAction(actFind);
  tools->addSeparator();
  tools->addAction(actFind);
  tools->addWidget(DBNavigator);
  connect(actFind, &QAction::triggered, this, &TfrmKladr::actFindExecute);
  FindDialog = new TFindDialog(this);
  connect(FindDialog, &TFindDialog::FindNext, this, &TfrmKladr::FindDialogFind);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusChanged(now); });
}

TfrmKladr::~TfrmKladr() {
  // The callbacks are cleared before the sources are taken apart, since UpdateLabels walks over
  // all the levels. The sources have no parent and are deleted here, each after its grid has let
  // go of it.
  DtMdKladr->OnMoved = nullptr;
  dSrcActive->SetDataSet(nullptr);
  for (int l = 0; l < TDtMdKladr::lvCount; ++l) {
    dSrc[l]->OnDataChange = nullptr;
    dbgEh[l]->SetDataSource(nullptr);
    delete dSrc[l];
  }
  delete dSrcActive;
}

// Qt does not support exceptions leaving a slot or an event handler, so they end here. The labels
// are refreshed after a failure too, because the work may have moved some of the lists before it
// threw.
void TfrmKladr::Guarded(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  UpdateLabels();
}

void TfrmKladr::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // Only a show made by the program opens the lists; restoring a minimized window would otherwise
  // reopen them and lose the position. hideEvent draws the same line before CloseAll.
  if (!event->spontaneous()) Guarded([this] { DtMdKladr->Open(); });
}

void TfrmKladr::hideEvent(QHideEvent* event) {
  if (!event->spontaneous()) DtMdKladr->CloseAll();
  TFormBase::hideEvent(event);
}

void TfrmKladr::closeEvent(QCloseEvent* event) {
  FindDialog->close();
  TFormBase::closeEvent(event);
  // The base class may refuse the closing, and then the window has to live on. The deletion is
  // deferred because the event is still being handled.
  if (event->isAccepted()) deleteLater();
}

void TfrmKladr::actShowLevelExecute(int level) {
  const bool on = actShow[level]->isChecked();
  grBx[level]->setVisible(on);
  // The shown frames share the width.
  QList<int> sizes;
  int shown = 0;
  // isVisibleTo tells whether a frame itself is switched on, even while the window is hidden.
  // Level 0 is never switched off, so shown is at least 1 and the division holds: a splitter 789
  // wide with three frames gives 263 to each and 0 to the hidden ones.
  for (QGroupBox* box : grBx) shown += box->isVisibleTo(this) ? 1 : 0;
  for (QGroupBox* box : grBx) sizes << (box->isVisibleTo(this) ? std::max(1, Splitter->width() / shown) : 0);
  Splitter->setSizes(sizes);
  DtMdKladr->SetShown(level, on);
  // A hidden list must not stay the target of the navigator and the keys, so they fall back to the
  // regions.
  if (!on && (dSrcActive->DataSet() == DtMdKladr->Query(level))) dSrcActive->SetDataSet(DtMdKladr->Query(0));
}

// Report 55 over the streets of the current choice; a wildcard code goes as "000".
void TfrmKladr::actStrtLstExecute() {
  // Checked first, so a refused build leaves the shared gReportPrm untouched.
  if (ReportBuildRefused()) return;
  gReportPrm.RgnCd.Set(DtMdKladr->RgnCd);
  gReportPrm.KladrRaionCd.Set(TDtMdKladr::ReportCode(DtMdKladr->DistrCd));
  gReportPrm.KladrCityCd.Set(TDtMdKladr::ReportCode(DtMdKladr->TownCd));
  gReportPrm.KladrNpCd.Set(TDtMdKladr::ReportCode(DtMdKladr->NasPnCd));
  VantrelRunReport(DtMdKladr->DtMdObj->Database(), cKladrStrtLstReport, 0);
}

int TfrmKladr::FocusedLevel() const {
  // The window's own focus widget, which is remembered while another window is active. -1 means it
  // lies outside the frames, for instance on the toolbar.
  QWidget* w = focusWidget();
  for (int l = 0; l < TDtMdKladr::lvCount; ++l)
    if (w && (w == grBx[l] || grBx[l]->isAncestorOf(w))) return l;
  return -1;
}

// The navigator, F2 and F9 serve the list whose frame holds the focus.
void TfrmKladr::FocusChanged(QWidget* now) {
  // Focus that goes to another window, or nowhere, changes nothing. Neither does a widget outside
  // the frames: a click on the navigator still serves the list used last.
  if (!now || now->window() != this) return;
  const int l = FocusedLevel();
  if (l >= 0 && dSrcActive->DataSet() != DtMdKladr->Query(l)) {
    dSrcActive->SetDataSet(DtMdKladr->Query(l));
    StatusBarShowState(StatusBar, 1, dSrcActive->DataSet());
  }
}

void TfrmKladr::keyPressEvent(QKeyEvent* event) {
  TDataSet* ds = dSrcActive->DataSet();
  if (event->key() == Qt::Key_F2 || event->key() == Qt::Key_F9) {
    Guarded([&] {
      if (!ds || !ds->Active()) return;
      if (event->key() == Qt::Key_F2) DataSetPostIfEdit(ds);
      else if (ds->CanModify() && ds->State() == dsBrowse) ds->Edit();
    });
    return event->accept();
  }
  TFormBase::keyPressEvent(event);
}

// Fields are read only when the query is open and has a row; otherwise the code and status are
// blank. The street level shows the names of its parents, kept by DtMdKladr, in place of a status.
void TfrmKladr::UpdateLabels() {
  for (int l = 0; l < TDtMdKladr::lvCount; ++l) {
    TDataSet* q = DtMdKladr->Query(l);
    const bool row = q->Active() && !q->IsEmpty();
    const QString code = row ? q->FieldByName(QStringLiteral("CODE"))->AsString() : QString();
    lblCode[l]->setText(QStringLiteral("Код: ") + code);
    if (l == TDtMdKladr::lvStrt)
      lblStatus[l]->setText(QStringLiteral("Нас. пункт: %1\nГород: %2\nРайон: %3")
                                .arg(DtMdKladr->StrtNasPnName, DtMdKladr->StrtTownName, DtMdKladr->StrtDistrName));
    else
      lblStatus[l]->setText(QStringLiteral("Статус: ") +
                            (row ? q->FieldByName(QStringLiteral("STATUS"))->AsString() : QString()));
  }
}

// The find dialog at the top left, searching the selected field of the focused list.
void TfrmKladr::actFindExecute() {
  // The level is remembered because the find dialog takes the focus while the search goes on. With
  // no frame focused, -1 becomes 0 and the regions are searched.
  FFindLevel = std::max(FocusedLevel(), 0);
  FFindControl = dbgEh[FFindLevel];
  FindDialog->move(0, 0);
  FindDialog->show();
}

void TfrmKladr::FindDialogFind() {
  TDBGridEh* grid = dbgEh[FFindLevel];
  TField* field = grid->SelectedField();
  // With no column selected the search falls back to the name; if that field is missing too,
  // nothing is searched and only the focus returns to the grid.
  if (!field && grid->DataSet()) field = grid->DataSet()->FindField(QStringLiteral("NAME_SOCR"));
  if (field) FindTextInField(FindDialog, field, dSrc[FFindLevel]);
  if (FFindControl) FFindControl->setFocus();
}
