/*
 * Shows the document counters of one document kind in one grid and the released numbers in
 * another, and lets the user empty the bin for a date or restart a counter from a free range. The
 * constructor builds only the controls; the first show creates the data module FDm, binds both
 * grids to its queries and fills the list of kinds. User commands pass through Run, which reports
 * errors and then refreshes the enabled state of the buttons. Keyboard focus decides which of the
 * two queries dSrcActive points to. Until the first show FDm is null, so the methods that can be
 * called earlier test it.
 */
#include "DocNmb.h"

#include "AppHandlers.h"
#include "AppProcList.h"
#include "AppType.h"
#include "DBGridEh.h"
#include "DMDocNmb.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DTools2Text.h"
#include "DataSet.h"
#include "DocNmbHole.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "UnGlbVar.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <memory>

namespace {
constexpr int cHelpContext = 711;
const QColor clNavy(0, 0, 128);

// Id is wrapped in a TCdVar and attached to the combo item, from which CurrentKind reads it back;
// Name is UTF-8 text.
struct TDocKind {
  int Id;
  const char* Name;
};
// The order here is the order in the combo box, and the first entry is the kind selected at the
// first show.
const TDocKind cDocKinds[] = {
    {1, "Договор"}, {2, "Заявка на профосмотр"}, {3, "Справка об оплате медицинских услуг"}};
}  // namespace

TfrmDocNmb::TfrmDocNmb(QWidget* owner) : TfrmRefPattern(owner), dSrcDocNmbDel(new TDataSource()) {
  setObjectName(QStringLiteral("frmDocNmb"));
  SetOwnCaption(QStringLiteral("Нумератор"));
  SetHelpContext(cHelpContext);
  KeyFieldName = QStringLiteral("DNMB_YEAR");
  resize(710, 439);

  auto* top = new QWidget(pnlClient);
  auto* topLay = new QHBoxLayout(top);
  topLay->addWidget(new QLabel(QStringLiteral("Вид документа:"), top));
  cmbBxDocNmbTp = new QComboBox(top);
  cmbBxDocNmbTp->setObjectName(QStringLiteral("cmbBxDocNmbTp"));
  cmbBxDocNmbTp->setStyleSheet(QStringLiteral("QComboBox { background: #ffffe1; color: green; }"));
  topLay->addWidget(cmbBxDocNmbTp, 1);
  ClientLayout()->addWidget(top);

  auto* body = new QWidget(pnlClient);
  auto* bodyLay = new QHBoxLayout(body);
  grBxDocNmb = new QGroupBox(QStringLiteral("№ документа"), body);
  auto* nmbLay = new QVBoxLayout(grBxDocNmb);
  GridEh = new TDBGridEh(grBxDocNmb);
  GridEh->setObjectName(QStringLiteral("dbgEhDocNmb"));
  GridEh->Column(QStringLiteral("DNMB_YEAR")).Title = QStringLiteral("Год");
  TColumnEh& sqntl = GridEh->Column(QStringLiteral("DNMB_SQNTL"));
  sqntl.Title = QStringLiteral("Сквозная нумерация");
  sqntl.CheckBox = true;
  GridEh->Column(QStringLiteral("DNMB_VAL_LAST")).Title = QStringLiteral("Последнее значение");
  TColumnEh& lpu = GridEh->Column(QStringLiteral("C_LPU_DESCR"));
  lpu.Title = QStringLiteral("ЛПУ");
  lpu.ReadOnly = true;
  lpu.Color = palette().color(QPalette::Button);
  lpu.Width = 240;
  GridEh->Column(QStringLiteral("DNMB_SQNTL")).Width = 130;
  GridEh->Column(QStringLiteral("DNMB_VAL_LAST")).Width = 130;
  // Only the text colour of the institution column changes; other cells keep what the grid
  // prepared.
  GridEh->OnGetCellParams = [](TDBGridEh*, int, TField* f, TDBGridEh::TCellParams& cp) {
    if (f && f->FieldName() == QLatin1String("C_LPU_DESCR")) cp.Text = clNavy;
  };
  nmbLay->addWidget(GridEh, 1);
  auto* btns = new QHBoxLayout();
  actGetDocNmbLast = new QAction(QStringLiteral("Инициализация"), this);
  actGetDocNmbLast->setToolTip(QStringLiteral("Определить последний номер документа"));
  btnGetDocNmbLast = new QPushButton(QStringLiteral("Инициализация"), grBxDocNmb);
  btnGetDocNmbLast->setObjectName(QStringLiteral("btnGetDocNmbLast"));
  btnGetDocNmbLast->setToolTip(actGetDocNmbLast->toolTip());
  spBtnExtClearTrash = new QPushButton(QStringLiteral("Очистить корзину"), grBxDocNmb);
  spBtnExtClearTrash->setObjectName(QStringLiteral("spBtnExtClearTrash"));
  btns->addWidget(btnGetDocNmbLast);
  btns->addWidget(spBtnExtClearTrash);
  btns->addStretch(1);
  nmbLay->addLayout(btns);
  bodyLay->addWidget(grBxDocNmb, 3);

  grBxDocNmbDel = new QGroupBox(QStringLiteral("Корзина"), body);
  auto* delLay = new QVBoxLayout(grBxDocNmbDel);
  dbgEhDocNmbDel = new TDBGridEh(grBxDocNmbDel);
  dbgEhDocNmbDel->setObjectName(QStringLiteral("dbgEhDocNmbDel"));
  dbgEhDocNmbDel->SetReadOnly(true);
  dbgEhDocNmbDel->Column(QStringLiteral("DNMBD_VAL")).Title = QStringLiteral("Удаленное значение");
  dbgEhDocNmbDel->Column(QStringLiteral("DNMBD_VAL")).Width = 130;
  dbgEhDocNmbDel->Column(QStringLiteral("DNMBD_DT")).Title = QStringLiteral("Дата");
  delLay->addWidget(dbgEhDocNmbDel, 1);
  bodyLay->addWidget(grBxDocNmbDel, 2);
  ClientLayout()->addWidget(body, 1);

  connect(actGetDocNmbLast, &QAction::triggered, this, [this] { Run([this] { actGetDocNmbLastExecute(); }); });
  // The button triggers the action instead of calling the handler, so both take the same path
  // through Run.
  connect(btnGetDocNmbLast, &QPushButton::clicked, actGetDocNmbLast, &QAction::trigger);
  connect(spBtnExtClearTrash, &QPushButton::clicked, this, [this] { Run([this] { spBtnExtClearTrashClick(); }); });
  connect(cmbBxDocNmbTp, &QComboBox::activated, this, [this] { Run([this] { cmbBxDocNmbTpClick(); }); });
  // The signal covers the whole application, so focus landing in another window, or nowhere
  // (null), is ignored.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now && now->window() == this) FocusMoved(now);
  });
}

TfrmDocNmb::~TfrmDocNmb() {
  // The module goes first: closing its queries notifies this window's controls.
  if (FDm) FDm->dsDocNmb->OnDataChange = nullptr;
  // Both change handlers are removed before the module is deleted, because they call
  // UpdateCommands, which reads the module's queries.
  dSrcDocNmbDel->OnDataChange = nullptr;
  delete FDm;
  // From here on UpdateCommands, CloseDataSet and FocusMoved see that there is no module.
  FDm = nullptr;
  for (TDBGridEh* g : {GridEh, dbgEhDocNmbDel}) g->SetDataSource(nullptr);
  dSrcActive->SetDataSet(nullptr);
  dSrcDocNmbDel->SetDataSet(nullptr);
  delete dSrcDocNmbDel;
  CmbBxFreeObjects(cmbBxDocNmbTp);
}

// Wraps a handler called from a Qt signal, so that a standard exception doesn't escape into the
// event loop. EAbort ends the work silently, other standard exceptions go to the application's
// handler, and the commands are updated in either case.
void TfrmDocNmb::Run(const std::function<void()>& work) {
  try {
    work();
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  UpdateCommands();
}

// The module is bound before the base class handles the event, so MainDataSet is already set
// there. Later shows reuse the same module.
void TfrmDocNmb::showEvent(QShowEvent* event) {
  if (!FDm) BindDataModule();
  TfrmRefPattern::showEvent(event);
  UpdateCommands();
}

// FormShow: the kinds, the first chosen, its counters.
void TfrmDocNmb::BindDataModule() {
  FDm = new TDtMdDocNmb(this, DtMdObj);
  MainDataSet = FDm->IBqryDocNmb;
  dSrcActive->SetDataSet(FDm->IBqryDocNmb);
  GridEh->SetDataSource(FDm->dsDocNmb);
  // The key and code fields are hidden before ApplyColumns runs, so the grid's columns are applied
  // with the flags already set.
  for (const char* f : {"DNMBTP_ID", "LPU_ID", "LPU_CD", "RGN_CD", "LPU_NAME"})
    FDm->IBqryDocNmb->FieldByName(QLatin1String(f))->SetVisible(false);
  for (const char* f : {"LPU_ID", "DNMBTP_ID", "DNMB_YEAR"})
    FDm->IBqryDocNmbDel->FieldByName(QLatin1String(f))->SetVisible(false);
  GridEh->ApplyColumns();
  dSrcDocNmbDel->SetDataSet(FDm->IBqryDocNmbDel);
  dbgEhDocNmbDel->SetDataSource(dSrcDocNmbDel);
  dbgEhDocNmbDel->ApplyColumns();
  CmbBxFreeObjects(cmbBxDocNmbTp);
  for (const TDocKind& k : cDocKinds) CmbBxAddItem(cmbBxDocNmbTp, QString::fromUtf8(k.Name), new TCdVar(k.Id));
  // Selecting an index from code doesn't emit activated, so cmbBxDocNmbTpClick isn't run and the
  // kind is handed to the module explicitly.
  cmbBxDocNmbTp->setCurrentIndex(0);
  FDm->SetDocNmbTp(CurrentKind());
  // Moving to another row or changing data in either query re-evaluates the buttons.
  FDm->dsDocNmb->OnDataChange = [this](TDataSource*, TField*) { UpdateCommands(); };
  dSrcDocNmbDel->OnDataChange = [this](TDataSource*, TField*) { UpdateCommands(); };
}

// The base class decides first; a refused close leaves the kinds and their objects in place.
void TfrmDocNmb::closeEvent(QCloseEvent* event) {
  TfrmRefPattern::closeEvent(event);
  if (event->isAccepted()) CmbBxFreeObjects(cmbBxDocNmbTp);
}

int TfrmDocNmb::CurrentKind() const { return GetCmbBxItemId(cmbBxDocNmbTp); }

// Reopens the counters and returns to a year. Without a key the current row's year is taken before
// reopening: with the cursor on 2023, the query is reopened and 2023 is located again. A year that
// is no longer there doesn't change the result, which tells only whether the opening succeeded.
bool TfrmDocNmb::RefreshDataSet(const QVariant& keyValue, const QVariant&, const QString&) {
  if (!FDm) return false;
  QVariant year = keyValue;
  if (VarIsClear(year) && FDm->IBqryDocNmb->Active() && !FDm->IBqryDocNmb->IsEmpty())
    year = FDm->IBqryDocNmb->FieldValue(QStringLiteral("DNMB_YEAR"));
  const bool ok = FDm->OpenDocNmb(gGlbVar->LpuId, FDm->DocNmbTp());
  if (ok && !VarIsClear(year)) FDm->IBqryDocNmb->Locate(QStringLiteral("DNMB_YEAR"), year);
  return ok;
}

void TfrmDocNmb::CloseDataSet() {
  if (FDm) FDm->CloseDocNmb();
}

void TfrmDocNmb::cmbBxDocNmbTpClick() {
  // The kind is set first, because the opening below reads it back from the module.
  FDm->SetDocNmbTp(CurrentKind());
  FDm->OpenDocNmb(gGlbVar->LpuId, FDm->DocNmbTp());
}

// The counters' group edits the counters; the bin's shows the bin. Leaving
// the counters posts a changed row.
void TfrmDocNmb::FocusMoved(QWidget* now) {
  if (!FDm) return;
  // Focus on a control outside both groups, such as the combo box, matches neither test and leaves
  // the active dataset as it was.
  const bool bin = grBxDocNmbDel->isAncestorOf(now);
  const bool counters = grBxDocNmb->isAncestorOf(now);
  if (bin && dSrcActive->DataSet() != FDm->IBqryDocNmbDel) {
    // An error while posting is reported inside Run, so the switch to the bin still follows.
    Run([this] { DataSetCheckBrowse(FDm->IBqryDocNmb); });
    dSrcActive->SetDataSet(FDm->IBqryDocNmbDel);
  } else if (counters && dSrcActive->DataSet() != FDm->IBqryDocNmb) {
    dSrcActive->SetDataSet(FDm->IBqryDocNmb);
  }
  UpdateActions();
}

// Can be called at any time: without a module, or with a closed or empty query, the buttons
// concerned are disabled.
void TfrmDocNmb::UpdateCommands() {
  const bool any = FDm && FDm->IBqryDocNmb->Active() && !FDm->IBqryDocNmb->IsEmpty();
  actGetDocNmbLast->setEnabled(any);
  btnGetDocNmbLast->setEnabled(any);
  spBtnExtClearTrash->setEnabled(FDm && FDm->IBqryDocNmbDel->Active() && !FDm->IBqryDocNmbDel->IsEmpty());
}

// Offers the free ranges for the kind and year of the current counter row and passes the start of
// the chosen one to the module. A row whose NMB_BEG is 120 leads to SetLastFromHole(120).
void TfrmDocNmb::actGetDocNmbLastExecute() {
  TDataSet* counters = FDm->IBqryDocNmb;
  if (!counters->Active() || counters->IsEmpty()) return;
  TIBQuery* holes = FDm->OpenHoles(gGlbVar->LpuId, counters->FieldByName("DNMBTP_ID")->AsInteger(),
                                   counters->FieldByName("DNMB_YEAR")->AsInteger());
  if (!holes) return;
  // Closes the query of ranges on every way out, including an exception. The dialog is declared
  // after this guard and so destroyed before it, which detaches its grid while the query is still
  // open.
  struct TClose {
    TDtMdDocNmb* Dm;
    ~TClose() { Dm->CloseHoles(); }
  } closeHoles{FDm};
  std::unique_ptr<TfrmDocNmbHole> dlg(TFormBase::Create<TfrmDocNmbHole>(this));
  dlg->SetHoles(holes);
  if (dlg->exec() != QDialog::Accepted || holes->IsEmpty()) return;
  // An empty question means that no confirmation is needed for this range size.
  const QString question = TDtMdDocNmb::HoleQuestion(holes->FieldValue(QStringLiteral("CNT")));
  if (!question.isEmpty() && !AskOkCancel(question)) return;
  FDm->SetLastFromHole(holes->FieldByName("NMB_BEG")->AsInteger());
}

// Empties the bin for the date of its current row, within the current institution and kind, after
// a confirmation that names the date.
void TfrmDocNmb::spBtnExtClearTrashClick() {
  TDataSet* bin = FDm->IBqryDocNmbDel;
  if (!bin->Active() || bin->IsEmpty()) return;
  const QDate date = bin->FieldByName("DNMBD_DT")->AsDate();
  if (!AskYesNo(QStringLiteral("Очистить корзину за дату: %1?").arg(DateToStr(date)))) return;
  FDm->ClearTrash(gGlbVar->LpuId, FDm->DocNmbTp(), date);
  // The bin query is reopened to read the rows that remain.
  bin->Close();
  bin->Open();
}
