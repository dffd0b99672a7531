#include "PrsSlOnc.h"

#include "DBGridEh.h"
#include "DMObj.h"
#include "DMPrsSlOnc.h"
#include "DMPrsSlOncEdt.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "PrsSlOncEdt.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "UnGlbVar.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QToolBar>
#include <QVBoxLayout>
#include <memory>

namespace {

QVariant prsSlOncBinding(int id) { return id < 0 ? VarNull() : QVariant(id); }

bool prsSlOncSame(const QVariant& a, const QVariant& b) {
  return !VarIsClear(a) && !VarIsClear(b) && a.toInt() == b.toInt();
}

}  // namespace

TfrmPrsSlOnc::TfrmPrsSlOnc(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmPrsSlOnc"));
  setWindowTitle(QStringLiteral("Случай ЗНО"));
  SetHelpContext(0);
  FVisUslId = FPrsSlId = FPrsCsId = VarNull();
  auto act = [this](const char* name, const QString& caption, const QKeySequence& key, const char* image,
                    std::function<void()> run) {
    QAction* a = NewWindowAction(this, caption, name, key, QLatin1String(image));
    connect(a, &QAction::triggered, this, [this, a, run] {
      UpdateActions();
      if (a->isEnabled()) RunClick(run);
    });
    return a;
  };
  actPrsSlOncIns = act("actPrsSlOncIns", QStringLiteral("Добавить"), QKeySequence(Qt::Key_Insert), "DATASETINSERT",
                       [this] { InsExecute(); });
  actPrsSlOncEdt = act("actPrsSlOncEdt", QStringLiteral("Изменить"), QKeySequence(Qt::Key_F9), "DATASETEDIT",
                       [this] { EdtExecute(); });
  actPrsSlOncDel = act("actPrsSlOncDel", QStringLiteral("Удалить"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                       "DATASETDELETE", [this] { DelExecute(); });
  actPrsSlOncRefresh = act("actPrsSlOncRefresh", QString(), QKeySequence(Qt::CTRL | Qt::Key_R), "REFRESH",
                           [this] { RefreshExecute(); });
  actPrsSlOncRefresh->setToolTip(QStringLiteral("Обновить"));

  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(2, 2, 2, 2);
  auto* head = new QHBoxLayout;
  head->addWidget(new QLabel(QStringLiteral("Пациент:"), this));
  lblPrsDescr = new QLabel(this);
  lblPrsDescr->setObjectName(QStringLiteral("lblPrsDescr"));
  head->addWidget(lblPrsDescr, 1);
  lay->addLayout(head);
  grBxPrsSlOnc = new QGroupBox(QStringLiteral("Список случаев ЗНО"), this);
  grBxPrsSlOnc->setObjectName(QStringLiteral("grBxPrsSlOnc"));
  auto* gl = new QVBoxLayout(grBxPrsSlOnc);
  gl->setContentsMargins(2, 2, 2, 2);
  auto* bar = new QToolBar(grBxPrsSlOnc);
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  bar->addActions({actPrsSlOncIns, actPrsSlOncEdt, actPrsSlOncDel, actPrsSlOncRefresh});
  gl->addWidget(bar);
  dbgPrsSlOnc = new TDBGridEh(grBxPrsSlOnc);
  dbgPrsSlOnc->setObjectName(QStringLiteral("dbgPrsSlOnc"));
  dbgPrsSlOnc->SetReadOnly(true);
  gl->addWidget(dbgPrsSlOnc, 1);
  lay->addWidget(grBxPrsSlOnc, 1);
  StatusBar = new TStatusBar(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  for (int w : {300, 200, 100}) StatusBar->AddPanel(w);
  for (int i = 0; i < 3; ++i) StatusBarSetText(StatusBar, i, QString());
  lay->addWidget(StatusBar);

  // The owner's cases and removal marks in bold.
  dbgPrsSlOnc->OnGetCellParams = [this](TDBGridEh*, int row, TField* field, TDBGridEh::TCellParams& p) {
    if (!field) return;
    const QString n = field->FieldName();
    const int kind = n == QLatin1String("C_PRSSLONC_DESCR") ? 0 : n == QLatin1String("C_PRSSLONC_SUSP_END_DESCR") ? 1 : -1;
    if (kind >= 0) p.Font.setBold(RowIsOwn(row, kind));
  };
  connect(dbgPrsSlOnc, &QAbstractItemView::doubleClicked, this, [this] {
    UpdateActions();
    if (actPrsSlOncEdt->isEnabled()) actPrsSlOncEdt->trigger();
  });
  move(0, 0);
  resize(820, 507);
  UpdateActions();
}

TfrmPrsSlOnc::~TfrmPrsSlOnc() {
  dbgPrsSlOnc->SetDataSource(nullptr);
  if (Dm) Dm->dSrcPrsSlOnc->OnDataChange = nullptr;
  delete Dm;
  Dm = nullptr;
}

void TfrmPrsSlOnc::SetVisUslId(int id) { FVisUslId = prsSlOncBinding(id); }
void TfrmPrsSlOnc::SetPrsSlId(int id) { FPrsSlId = prsSlOncBinding(id); }
void TfrmPrsSlOnc::SetPrsCsId(int id) { FPrsCsId = prsSlOncBinding(id); }

bool TfrmPrsSlOnc::RowIsOwn(int row, int kind) const {
  TDataSet* ds = Dm ? Dm->IBqryPrsSlOnc : nullptr;
  if (!ds || !ds->Active() || row < 0 || row >= ds->RecordCount()) return false;
  auto v = [ds, row](const char* f) { return ds->RowValue(row, ds->FieldByName(QLatin1String(f))->Index()); };
  const bool own = kind == 0 ? prsSlOncSame(v("VISUSL_ID"), FVisUslId) || prsSlOncSame(v("PRSSL_ID"), FPrsSlId) ||
                                   prsSlOncSame(v("PRSCS_ID"), FPrsCsId)
                             : prsSlOncSame(v("VISUSL_ONCSUSP_END_ID"), FVisUslId) ||
                                   prsSlOncSame(v("PRSSL_ONCSUSP_END_ID"), FPrsSlId) ||
                                   prsSlOncSame(v("PRSCS_ONCSUSP_END_ID"), FPrsCsId);
  return own;
}

void TfrmPrsSlOnc::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  if (FShown) return;
  FShown = true;
  RunClick([this] { FormShow(); });
}

void TfrmPrsSlOnc::FormShow() {
  if (isVisible()) setMinimumSize(size());
  if (!Dm) {
    Dm = new TDtMdPrsSlOnc(this, DtMdObj);
    Dm->dSrcPrsSlOnc->OnDataChange = [this](TDataSource*, TField*) { UpdateActions(); };
  }
  TPerson* p = Dm->Person();
  p->SetId(FPrsCd);
  p->LoadOnDate(gPrivVar ? gPrivVar->DtWork : Today());
  QString descr;
  p->GetDescrText(false, descr);
  lblPrsDescr->setText(descr);
  TIBQuery* q = Dm->OpenList(FPrsCd, FVisUslId, FPrsCsId, FPrsSlId);
  if (!q) {
    close();
    return;
  }
  dbgPrsSlOnc->BindColumns(Dm->dSrcPrsSlOnc, {{"PRSSLONC_DT", "Дата"},
                                              {"C_PRSSLONC_DESCR", "Создал"},
                                              {"PRSSLONC_SUSP", "Подозрение"},
                                              {"C_PRSSLONC_SUSP_END_DESCR", "Подозрение снято"}});
  for (const auto& [f, w] : {std::pair{"PRSSLONC_DT", 80}, std::pair{"C_PRSSLONC_DESCR", 320},
                            std::pair{"PRSSLONC_SUSP", 80}, std::pair{"C_PRSSLONC_SUSP_END_DESCR", 300}})
    dbgPrsSlOnc->Column(QLatin1String(f)).Width = w;
  dbgPrsSlOnc->ApplyColumns();
  SetGridImageColumn(dbgPrsSlOnc, QStringLiteral("PRSSLONC_SUSP"), [](const QVariant& v) {
    return !VarIsClear(v) && v.toInt() == 1 ? QStringLiteral("SELECT") : QStringLiteral("SPACE");
  });
  dbgPrsSlOnc->viewport()->update();
  UpdateActions();
}

void TfrmPrsSlOnc::UpdateActions() {
  const bool any = Dm && Dm->IBqryPrsSlOnc->Active() && !Dm->IBqryPrsSlOnc->IsEmpty();
  actPrsSlOncIns->setEnabled(Dm != nullptr);
  actPrsSlOncEdt->setEnabled(any);
  actPrsSlOncDel->setEnabled(any);
}

bool TfrmPrsSlOnc::RunCaseEditor(int prsSlOncId) {
  // The window's bindings (not the row's) go to the editor.
  std::unique_ptr<TDtMdPrsSlOncEdt> dm(
      new TDtMdPrsSlOncEdt(nullptr, DtMdObj, FPrsCd, prsSlOncId, FVisUslId, FPrsSlId, FPrsCsId));
  std::unique_ptr<TfrmPrsSlOncEdt> edt(TFormBase::CreateObj<TfrmPrsSlOncEdt>(this, DtMdObj));
  edt->SetDataModule(dm.get());
  if (OnCaseEditor) OnCaseEditor(edt.get());
  const bool ok = edt->exec() == QDialog::Accepted;
  edt.reset();
  if (ok) Dm->RefreshList(FPrsCd);
  return ok;
}

void TfrmPrsSlOnc::InsExecute() { RunCaseEditor(-1); }

void TfrmPrsSlOnc::EdtExecute() {
  RunCaseEditor(VarToIntDef(Dm->IBqryPrsSlOnc->FieldValue(QStringLiteral("PRSSLONC_ID")), -1));
}

void TfrmPrsSlOnc::DelExecute() {
  TDataSet* ds = Dm->IBqryPrsSlOnc;
  if (!AskOkCancel(QStringLiteral("Удалить данные для случая ЗНО?"))) return;
  auto v = [ds](const char* f) { return ds->FieldValue(QLatin1String(f)); };
  // The selected case goes by its key: one owner may have several cases.
  std::unique_ptr<TDtMdPrsSlOncEdt> del(TDtMdPrsSlOncEdt::CreateForDelete(
      nullptr, DtMdObj, v("VISUSL_ID"), v("PRSSL_ID"), v("PRSCS_ID"), v("PRSSLONC_ID")));
  if (!del->DeleteCase()) return;
  ShowInfoMsg(QStringLiteral("Данные для случая ЗНО удалены успешно!"));
  Dm->RefreshList(FPrsCd);
}

void TfrmPrsSlOnc::RefreshExecute() { Dm->RefreshList(FPrsCd); }

void TfrmPrsSlOnc::closeEvent(QCloseEvent* event) {
  TFormBase::closeEvent(event);
  // Freed on close; the openers' shared pointer clears itself.
  if (event->isAccepted()) deleteLater();
}
