#include "RefDoctEdt.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMRefDoct.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "FieldAccess.h"
#include "FieldBinder.h"
#include "IBQuery.h"
#include "VarUtils.h"

namespace {
const char* const cDoctEdtPages[] = {"Специальность и подразделение", "Расписание", "Услуги медперсонала"};

// A grid with its navigator (insert, delete, post, cancel) in a group box.
TDBGridEh* doctEdtGrid(QWidget* parent, const QString& title, const QString& name, TDataSource* src, QWidget* owner) {
  auto* box = new QGroupBox(title, parent);
  auto* lay = new QVBoxLayout(box);
  auto* nav = new TDBNavigatorExt(box);
  for (auto b : {TDBNavigatorExt::nbFirst, TDBNavigatorExt::nbPrior, TDBNavigatorExt::nbNext, TDBNavigatorExt::nbLast,
                 TDBNavigatorExt::nbEdit, TDBNavigatorExt::nbRefresh})
    nav->Button(b)->hide();
  QObject::connect(nav, &TDBNavigatorExt::ButtonClicked, owner, [owner, src](int b) {
    try {
      DataSetNavigate(src->DataSet(), b);
    } catch (const std::exception& e) {
      AppHandleException(owner, e);
    }
  });
  lay->addWidget(nav);
  auto* g = new TDBGridEh(box);
  g->setObjectName(name);
  g->SetDataSource(src);
  lay->addWidget(g, 1);
  if (auto* l = qobject_cast<QBoxLayout*>(parent->layout())) l->addWidget(box, 1);
  return g;
}

// Titles of the shown fields; the others hidden.
void doctEdtColumns(TDataSet* ds, const std::vector<std::pair<const char*, const char*>>& cols) {
  for (int i = 0; i < ds->FieldCount(); ++i) ds->Field(i)->SetVisible(false);
  for (const auto& [f, t] : cols) {
    TField* fld = ds->FieldByName(QLatin1String(f));
    fld->SetVisible(true);
    fld->SetDisplayLabel(QString::fromUtf8(t));
  }
}
}  // namespace

TfrmRefDoctEdt::TfrmRefDoctEdt(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmRefDoctEdt"));
  setModal(true);
  resize(930, 574);
  for (TDataSource** s : {&dSrcDoct, &dSrcDoctSpec, &dSrcDoctPodr, &dSrcTimeTrack, &dSrcTimeSegm, &dSrcDoctUsl, &dSrcDoctUslCf})
    *s = new TDataSource();
  auto* lay = new QVBoxLayout(this);
  auto* top = new QFormLayout();
  const auto edit = [this, top](const char* label, const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    top->addRow(QString::fromUtf8(label), e);
    return e;
  };
  dbEdDoctCd = edit("Код:", "dbEdDoctCd");
  dbEdDoctSurname = edit("Фамилия:", "dbEdDoctSurname");
  dbEdDoctName = edit("Имя:", "dbEdDoctName");
  dbEdDoctPatronymic = edit("Отчество:", "dbEdDoctPatronymic");
  dbEdDoctSnils = edit("СНИЛС:", "dbEdDoctSnils");
  dbEdMedCtg = edit("Категория:", "dbEdMedCtg");
  dbEdDoctCdPrvlg = edit("Код для рецепта:", "dbEdDoctCdPrvlg");
  lay->addLayout(top);
  PageControl = new QTabWidget(this);
  lay->addWidget(PageControl, 1);
  const auto page = [this](const char* caption, const char* name) {
    auto* w = new QWidget(PageControl);
    w->setObjectName(QLatin1String(name));
    new QHBoxLayout(w);
    PageControl->addTab(w, QString::fromUtf8(caption));
    return w;
  };
  QWidget* spcPage = page("Специальность и подразделение", "tbShDoctSpec");
  dbgEhDoctSpec = doctEdtGrid(spcPage, QStringLiteral("Специальность"), QStringLiteral("dbgEhDoctSpec"), dSrcDoctSpec, this);
  dbgEhDoctPodr = doctEdtGrid(spcPage, QStringLiteral("Подразделение"), QStringLiteral("dbgEhDoctPodr"), dSrcDoctPodr, this);
  QWidget* time = page("Расписание", "tbShTimeTrack");
  dbgEhTimeTrack = doctEdtGrid(time, QStringLiteral("Дата приёма"), QStringLiteral("dbgEhTimeTrack"), dSrcTimeTrack, this);
  dbgEhTimeSegm = doctEdtGrid(time, QStringLiteral("Время приёма"), QStringLiteral("dbgEhTimeSegm"), dSrcTimeSegm, this);
  QWidget* usl = page("Услуга медперсонала", "tbShDoctUsl");
  dbgEhDoctUsl = doctEdtGrid(usl, QStringLiteral("Услуга"), QStringLiteral("dbgEhDoctUsl"), dSrcDoctUsl, this);
  dbgEhDoctUslCf =
      doctEdtGrid(usl, QStringLiteral("Коэффициенты услуги"), QStringLiteral("dbgEhDoctUslCf"), dSrcDoctUslCf, this);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  btnApply = new QPushButton(QStringLiteral("Применить"), this);
  btnApply->setObjectName(QStringLiteral("btnApply"));
  btnApply->setToolTip(QStringLiteral("Записать изменения в базу данных"));
  btnApply->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  btnOk = new QPushButton(QStringLiteral("Ok"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  for (QPushButton* b : {btnApply, btnOk, btnCancel}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  lay->addLayout(buttons);
  connect(btnApply, &QPushButton::clicked, this, [this] { actApplyExecute(); });
  connect(btnOk, &QPushButton::clicked, this, [this] { actOkExecute(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { actCancelExecute(); });
  connect(PageControl->tabBar(), &QTabBar::tabBarClicked, this, [this](int i) {
    if (i >= 0 && !AskSaveBeforeTab(i)) dbEdDoctCd->setFocus();
  });
  dSrcDoct->OnStateChange = [this](TDataSource*, TField*) { UpdateButtons(); };
  dSrcDoct->OnDataChange = [this](TDataSource*, TField*) { UpdateButtons(); };
}

TfrmRefDoctEdt::~TfrmRefDoctEdt() {
  for (TDataSource* s : {dSrcDoct, dSrcDoctSpec, dSrcDoctPodr, dSrcTimeTrack, dSrcTimeSegm, dSrcDoctUsl, dSrcDoctUslCf}) {
    s->SetDataSet(nullptr);
    delete s;
  }
}

void TfrmRefDoctEdt::SetDtMdRefDoct(TDtMdRefDoct* dm) { FDm = dm; }

void TfrmRefDoctEdt::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!FDm) return;
  // Titles and shown fields first, so the grids build their columns from them.
  doctEdtColumns(FDm->IBqryDoctSpecEdt, {{"MDSPC_CD_V021", "Код спец (V021)"}, {"MDSPC_NAME", "Наименование"},
                                         {"C_MDEDCTNTP_DESCR", "Вид образования"}, {"DOCTSPC_CAB_NMB", "Кабинет"}});
  doctEdtColumns(FDm->clDSDoctPodr, {{"PODR_CD_JOIN", "Код подразд"}, {"PODR_NAME_JOIN", "Подразделение"},
                                     {"DOCTPODR_DT_BEG", "Дата нач"}, {"DOCTPODR_DT_END", "Дата кон"}});
  doctEdtColumns(FDm->IBqryTimeTrackEdt, {{"TMTR_DT", "Дата"}, {"C_TMTR_WDAY", "День"}});
  doctEdtColumns(FDm->clDSTimeSegm, {{"TMSGM_TM_BEG", "Т нач"}, {"TMSGM_TM_END", "Т кон"}, {"PODR_CD_JOIN", "Код подразд"},
                                     {"PODR_NAME_JOIN", "Подразделение"}, {"MDSPC_CD_V021", "Код спец (V021)"},
                                     {"MDSPC_NAME", "Специальность"}});
  doctEdtColumns(FDm->IBqryDoctUslEdt, {{"USL_CD_JOIN", "Код услуги"}, {"USL_NAME_JOIN", "Наименование услуги"},
                                        {"DOCTU_DT_BEG", "Дата нач"}, {"DOCTU_DT_END", "Дата кон"}});
  doctEdtColumns(FDm->clDSDoctUslCf, {{"DOCTUSLCF_DT", "Дата"}, {"DOCTUSLCF_SLRY_ABS", "Абс з/пл"},
                                      {"DOCTUSLCF_SLRY", "Коэфф з/пл"}, {"DOCTUSLCF_PREM", "Коэфф премии"},
                                      {"DOCTUSLCF_MDCM", "Коэфф медикам"}, {"DOCTUSLCF_DIR", "Коэфф напр"}});
  dSrcDoct->SetDataSet(FDm->IBqryDoctEdt);
  dSrcDoctSpec->SetDataSet(FDm->IBqryDoctSpecEdt);
  dSrcDoctPodr->SetDataSet(FDm->clDSDoctPodr);
  dSrcTimeTrack->SetDataSet(FDm->IBqryTimeTrackEdt);
  dSrcTimeSegm->SetDataSet(FDm->clDSTimeSegm);
  dSrcDoctUsl->SetDataSet(FDm->IBqryDoctUslEdt);
  dSrcDoctUslCf->SetDataSet(FDm->clDSDoctUslCf);
  // The grids take their sources again now that these name the module's sets.
  for (auto [g, src] : {std::pair{dbgEhDoctSpec, dSrcDoctSpec}, std::pair{dbgEhDoctPodr, dSrcDoctPodr},
                        std::pair{dbgEhTimeTrack, dSrcTimeTrack}, std::pair{dbgEhTimeSegm, dSrcTimeSegm},
                        std::pair{dbgEhDoctUsl, dSrcDoctUsl}, std::pair{dbgEhDoctUslCf, dSrcDoctUslCf}})
    g->SetDataSource(src);
  TDataSet* d = FDm->IBqryDoctEdt;
  const std::pair<QLineEdit*, const char*> binds[] = {
      {dbEdDoctCd, "DOCT_CD"},         {dbEdDoctSurname, "DOCT_SURNAME"}, {dbEdDoctName, "DOCT_NAME"},
      {dbEdDoctPatronymic, "DOCT_PATRONYMIC"}, {dbEdDoctSnils, "DOCT_SNILS"}, {dbEdMedCtg, "MEDCTG_ID"},
      {dbEdDoctCdPrvlg, "DOCT_CD_PRVLG"}};
  for (const auto& [e, f] : binds)
    if (!TFieldBinder::Of(e)) new TFieldBinder(e, d, QLatin1String(f), this);
  setWindowTitle(d->State() == dsInsert ? QStringLiteral("Новая запись") : QStringLiteral("Изменение"));
  PageControl->setCurrentIndex(0);
  dbEdDoctCd->setFocus();
  UpdateButtons();
}

void TfrmRefDoctEdt::UpdateButtons() {
  TDataSet* d = FDm ? FDm->IBqryDoctEdt : nullptr;
  btnApply->setEnabled(d && d->Active() && (d->State() == dsEdit || d->State() == dsInsert));
}

bool TfrmRefDoctEdt::AskSaveBeforeTab(int page) {
  TDataSet* d = FDm->IBqryDoctEdt;
  if (VarToIntDef(Val(d, "DOCT_ID"), -1) != -1) return true;
  if (!AskYesNo(QStringLiteral("Данные еще не записаны.\rПереход к '%1' возможен только после записи данных.\rЗаписать данные?")
                    .arg(QString::fromUtf8(cDoctEdtPages[page]))))
    return false;
  try {
    DataSetPostIfEdit(d);
    if (d->State() == dsBrowse) return actApplyExecute();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  return false;
}

bool TfrmRefDoctEdt::actApplyExecute() {
  const QVariant spc = FDm->IBqryDoctSpecEdt->Active() ? Val(FDm->IBqryDoctSpecEdt, "MDSPC_ID") : QVariant();
  const QVariant usl = FDm->IBqryDoctUslEdt->Active() ? Val(FDm->IBqryDoctUslEdt, "USL_ID") : QVariant();
  const QVariant day = FDm->IBqryTimeTrackEdt->Active() ? Val(FDm->IBqryTimeTrackEdt, "TMTR_ID") : QVariant();
  if (!FDm->Save()) return false;
  const int id = Val(FDm->IBqryDoctEdt, "DOCT_ID").toInt();
  FDm->CloseDataSets();
  if (!FDm->LoadDoct(gPrivVar->LPUId, id)) return false;
  if (!VarIsClear(spc)) FDm->IBqryDoctSpecEdt->Locate(QStringLiteral("MDSPC_ID"), spc);
  if (!VarIsClear(usl)) FDm->IBqryDoctUslEdt->Locate(QStringLiteral("USL_ID"), usl);
  if (!VarIsClear(day)) FDm->IBqryTimeTrackEdt->Locate(QStringLiteral("TMTR_ID"), day);
  UpdateButtons();
  return true;
}

void TfrmRefDoctEdt::actOkExecute() {
  if (!FDm->Save()) return;
  FClosing = true;
  accept();
}

void TfrmRefDoctEdt::actCancelExecute() {
  DataSetCancelEdit(FDm->IBqryDoctEdt);
  reject();
}

bool TfrmRefDoctEdt::CloseQuery() {
  TDataSet* d = FDm->IBqryDoctEdt;
  const bool unsaved = (d->Active() && d->State() != dsBrowse) || d->UpdatesPending() || FDm->DetailsPending();
  if (!unsaved) return true;
  if (!AskYesNo(QStringLiteral("Изменения не записаны. Закрыть все равно?"))) return false;
  for (TDataSet* ds : {static_cast<TDataSet*>(FDm->IBqryDoctEdt), static_cast<TDataSet*>(FDm->IBqryDoctSpecEdt),
                       static_cast<TDataSet*>(FDm->IBqryDoctPodrEdt), static_cast<TDataSet*>(FDm->IBqryTimeTrackEdt),
                       static_cast<TDataSet*>(FDm->IBqryTimeSegmEdt), static_cast<TDataSet*>(FDm->IBqryDoctUslEdt),
                       static_cast<TDataSet*>(FDm->IBqryDoctUslCfEdt)})
    if (ds->Active()) CancelEditOrUpdates(ds);
  return true;
}

void TfrmRefDoctEdt::reject() {
  if (!FClosing && !CloseQuery()) return;
  FClosing = true;
  QDialog::reject();
}

void TfrmRefDoctEdt::closeEvent(QCloseEvent* event) {
  if (!FClosing && !CloseQuery()) {
    event->ignore();
    return;
  }
  FClosing = true;
  QDialog::closeEvent(event);
}
