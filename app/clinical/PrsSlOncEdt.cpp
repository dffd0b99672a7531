/*
 * Edits one oncology case: its header fields, and seven child grids that share one part number, 0
 * to 6, across actions, grids and data sources. The first show event runs FormShow, which opens
 * the case in the data module, binds the grids and loads the controls. Header edits go into the
 * case dataset as the user makes them or through StoreControls, which must run before SaveCase.
 * Child rows go through RunPart, which prepares a buffer or an entity, runs the part's dialog and
 * then posts or refreshes. Parts 0 to 3 are posted to datasets whose pending updates keep Apply
 * enabled, while parts 4 to 6 are handled by entities.
 */
#include "PrsSlOncEdt.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProcList.h"
#include "AppProcObj.h"
#include "AppScale.h"
#include "AppType.h"
#include "DBGridEh.h"
#include "DMObj.h"
#include "DMPrsSlOncEdt.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "UnGlbVar.h"
#include "UnPersSlOncUsl.h"
#include "UnPersSlOncUslMed.h"
#include "UnPersSlOncUslMedInj.h"
#include "UnPerson.h"
#include "PrsSlOncCntrEdt.h"
#include "PrsSlOncCnslEdt.h"
#include "PrsSlOncDgnstEdt.h"
#include "PrsSlOncDirEdt.h"
#include "PrsSlOncUslEdt.h"
#include "PrsSlOncUslMedEdt.h"
#include "PrsSlOncUslMedInjEdt.h"
#include "DTools2Err.h"
#include "VarUtils.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolTip>
#include <QHelpEvent>
#include <QToolBar>
#include <QVBoxLayout>
#include <memory>

namespace {

// The position is the part number used by Ins, Edt, Del, Grids, FSrc and the switches below, so
// the order must not change alone. The text also builds object names: part 2 gives
// "dbgEhPrsSlOncDgnst" and "actPrsSlOncDgnstIns".
const char* const oncEdtParts[7] = {"Dir", "Cnsl", "Dgnst", "Cntr", "Usl", "UslMed", "UslMedInj"};
// Indexed by the same kind number as ClassBox. Kind 0, the reason, is filled apart from the other
// four, whose lists depend on the diagnosis.
const char* const oncEdtClassFields[5] = {"ONCRSN_ID", "ONCSTG_ID", "ONCTMR_ID", "ONCND_ID", "ONCMTS_ID"};

// Replaces the items of a box and moves the ownership of their objects from the list to the box;
// the old items' objects are freed first.
void oncEdtFillBox(QComboBox* box, TStringList& list) {
  CmbBxFreeObjects(box);
  for (int i = 0; i < list.Count(); ++i) CmbBxAddItem(box, list.Strings(i), list.Objects(i));
  // Without this the list would free the objects on its destruction while the box still points to
  // them.
  list.SetOwnsObjects(false);
}

// The value of the selected item; Null for none or the first (empty) item.
QVariant oncEdtBoxValue(const QComboBox* box) {
  const int i = box->currentIndex();
  if (i <= 0) return VarNull();
  const QVariant v = ObjectValue(CmbBxItemObject(box, i));
  // An item whose object holds no value or an empty string also counts as Null, so it compares
  // equal to an empty field.
  return VarIsClear(v) || v.toString().isEmpty() ? VarNull() : v;
}

// Null equals only Null; other values are compared as text, so the number 5 and the string "5" are
// the same and cause no needless edit.
bool oncEdtSame(const QVariant& a, const QVariant& b) {
  if (VarIsClear(a) || VarIsClear(b)) return VarIsClear(a) && VarIsClear(b);
  return a.toString() == b.toString();
}

// A drop-down list that runs a handler before its list opens.
class TPrsSlOncEdtCombo : public QComboBox {
public:
  using QComboBox::QComboBox;
  std::function<void()> OnDropDown;
  void showPopup() override {
    if (OnDropDown) OnDropDown();
    QComboBox::showPopup();
  }
};

}  // namespace

// Builds the whole window in code. The part lambdas fill Ins, Edt, Del and Grids for parts 0 to 6,
// so the loop that connects the double clicks has to come after all tabs are made.
TfrmPrsSlOncEdt::TfrmPrsSlOncEdt(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmPrsSlOncEdt"));
  auto* lay = new QVBoxLayout(this);
  auto* head = new QHBoxLayout;
  head->addWidget(new QLabel(QStringLiteral("Пациент:"), this));
  lblPrsDescr = new QLabel(this);
  lblPrsDescr->setObjectName(QStringLiteral("lblPrsDescr"));
  QFont bold = lblPrsDescr->font();
  bold.setBold(true);
  lblPrsDescr->setFont(bold);
  head->addWidget(lblPrsDescr, 1);
  lay->addLayout(head);

  auto* sw = new QHBoxLayout;
  rdBthPrsSlOncSusp = new QRadioButton(QStringLiteral("Подозрение на ЗНО"), this);
  rdBthPrsSlOncSusp->setObjectName(QStringLiteral("rdBthPrsSlOncSusp"));
  rdBthPrsSlOncSusp->setChecked(true);
  rdBthPrsSlOncUsl = new QRadioButton(QStringLiteral("Лечение ЗНО"), this);
  rdBthPrsSlOncUsl->setObjectName(QStringLiteral("rdBthPrsSlOncUsl"));
  chBxPrsSlOncSuspEnd = new QCheckBox(QStringLiteral("Подозрение на ЗНО снято"), this);
  chBxPrsSlOncSuspEnd->setObjectName(QStringLiteral("chBxPrsSlOncSuspEnd"));
  sw->addWidget(rdBthPrsSlOncSusp);
  sw->addWidget(rdBthPrsSlOncUsl);
  sw->addWidget(chBxPrsSlOncSuspEnd);
  sw->addStretch(1);
  lay->addLayout(sw);

  grBxPrsSlOnc = new QGroupBox(this);
  grBxPrsSlOnc->setObjectName(QStringLiteral("grBxPrsSlOnc"));
  auto* g = new QGridLayout(grBxPrsSlOnc);
  auto combo = [this](const char* name) {
    auto* c = new TPrsSlOncEdtCombo(grBxPrsSlOnc);
    c->setObjectName(QLatin1String(name));
    // The width is worked out on each opening, because the items are replaced when the diagnosis
    // changes.
    c->OnDropDown = [this, c] { WidenDropDown(c); };
    return c;
  };
  auto descr = [this](const char* name) {
    auto* l = new QLabel(grBxPrsSlOnc);
    l->setObjectName(QLatin1String(name));
    l->setMinimumWidth(200);
    return l;
  };
  auto edit = [this](const char* name) {
    auto* e = new QLineEdit(grBxPrsSlOnc);
    e->setObjectName(QLatin1String(name));
    return e;
  };
  lblDt = descr("lblDt");
  cmbBxDgns = combo("cmbBxDgns");
  cmbBxOncReason = combo("cmbBxOncReason");
  cmbBxOncStage = combo("cmbBxOncStage");
  cmbBxOncTumor = combo("cmbBxOncTumor");
  cmbBxOncNode = combo("cmbBxOncNode");
  cmbBxOncMetsts = combo("cmbBxOncMetsts");
  lblStgDescr = descr("lblStgDescr");
  lblTmrDescr = descr("lblTmrDescr");
  lblNdDescr = descr("lblNdDescr");
  lblMtsDescr = descr("lblMtsDescr");
  chBxMtssRmt = new QCheckBox(QStringLiteral("Признак выявления отдельных метастазов"), grBxPrsSlOnc);
  chBxMtssRmt->setObjectName(QStringLiteral("chBxMtssRmt"));
  edDose = edit("edDose");
  edWeight = edit("edWeight");
  edHeight = edit("edHeight");
  edBsa = edit("edBsa");
  edFracCnt = edit("edFracCnt");
  int r = 0;
  auto row = [&](const char* caption, QWidget* w, QWidget* extra = nullptr) {
    g->addWidget(new QLabel(QString::fromUtf8(caption), grBxPrsSlOnc), r, 0);
    g->addWidget(w, r, 1);
    if (extra) g->addWidget(extra, r, 2);
    ++r;
  };
  row("Дата:", lblDt);
  row("Диагноз:", cmbBxDgns);
  row("Повод обращения (N018):", cmbBxOncReason);
  row("Стадия заболевания (N002):", cmbBxOncStage, lblStgDescr);
  row("Опухоль (N003):", cmbBxOncTumor, lblTmrDescr);
  row("Узлы (N004):", cmbBxOncNode, lblNdDescr);
  row("Метастазы (N005):", cmbBxOncMetsts, lblMtsDescr);
  // The check box carries its own caption, so it skips the row helper and takes columns 1 and 2;
  // it must advance the row counter itself.
  g->addWidget(chBxMtssRmt, r++, 1, 1, 2);
  row("Суммарная очаговая доза:", edDose);
  row("Масса (кг):", edWeight);
  row("Рост (см):", edHeight);
  row("Площадь (м2):", edBsa);
  row("Количество фракций:", edFracCnt);
  g->setColumnStretch(2, 1);
  lay->addWidget(grBxPrsSlOnc);

  // The tabs: a grid with an Add/Edit/Delete bar each; the services tab holds three.
  pgCtrl = new QTabWidget(this);
  pgCtrl->setObjectName(QStringLiteral("pgCtrl"));
  // Creates the three actions, the tool bar and the read-only grid of one part and stores them
  // under its number. The caller chooses the parent and layout, which lets the services tab nest
  // three of them.
  auto grid = [this](int part, QWidget* parent, QBoxLayout* into) {
    const QString p = QLatin1String(oncEdtParts[part]);
    auto mk = [this, &p](const char* verb, const char* caption, const char* image) {
      return NewWindowAction(this, QString::fromUtf8(caption), ("actPrsSlOnc" + p + verb).toLatin1().constData(),
                             QKeySequence(), QLatin1String(image));
    };
    Ins[part] = mk("Ins", "Добавить", "DATASETINSERT");
    Edt[part] = mk("Edt", "Изменить", "DATASETEDIT");
    Del[part] = mk("Del", "Удалить", "DATASETDELETE");
    connect(Ins[part], &QAction::triggered, this, [this, part] {
      // The enabled state may be older than the data, so it is worked out again and tested before
      // the handler runs; DelExecute and EdtExecute rely on there being a current row.
      UpdateActions();
      if (Ins[part]->isEnabled()) RunClick([this, part] { InsExecute(part); });
    });
    connect(Edt[part], &QAction::triggered, this, [this, part] {
      UpdateActions();
      if (Edt[part]->isEnabled()) RunClick([this, part] { EdtExecute(part); });
    });
    connect(Del[part], &QAction::triggered, this, [this, part] {
      UpdateActions();
      if (Del[part]->isEnabled()) RunClick([this, part] { DelExecute(part); });
    });
    auto* bar = new QToolBar(parent);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->addActions({Ins[part], Edt[part], Del[part]});
    into->addWidget(bar);
    auto* d = new TDBGridEh(parent);
    d->setObjectName(QStringLiteral("dbgEhPrsSlOnc") + p);
    d->SetReadOnly(true);
    d->setSelectionBehavior(QAbstractItemView::SelectRows);
    into->addWidget(d, 1);
    Grids[part] = d;
  };
  auto page = [this, &grid](int part, const char* caption) {
    auto* w = new QWidget(pgCtrl);
    auto* l = new QVBoxLayout(w);
    grid(part, w, l);
    pgCtrl->addTab(w, QString::fromUtf8(caption));
    return w;
  };
  tsDir = page(0, "Направление");
  tsCnsl = page(1, "Консилиум");
  tsDgnst = page(2, "Диагностика");
  tsCntr = page(3, "Противопоказание / отказ");
  tsUsl = new QWidget(pgCtrl);
  auto* ul = new QHBoxLayout(tsUsl);
  auto* uslBox = new QGroupBox(QStringLiteral("Услуга"), tsUsl);
  auto* uslLay = new QVBoxLayout(uslBox);
  grid(4, uslBox, uslLay);
  ul->addWidget(uslBox, 1);
  grBxUsl = new QGroupBox(QStringLiteral("Лекарственный препарат"), tsUsl);
  grBxUsl->setObjectName(QStringLiteral("grBxUsl"));
  auto* medLay = new QVBoxLayout(grBxUsl);
  grid(5, grBxUsl, medLay);
  auto* injBox = new QGroupBox(QStringLiteral("Дата введения"), grBxUsl);
  auto* injLay = new QVBoxLayout(injBox);
  // The injections sit inside the medicine box, so hiding grBxUsl hides both grids.
  grid(6, injBox, injLay);
  medLay->addWidget(injBox, 1);
  ul->addWidget(grBxUsl, 2);
  pgCtrl->addTab(tsUsl, QStringLiteral("Услуга"));
  pgCtrl->setCurrentIndex(0);
  lay->addWidget(pgCtrl, 1);
  // A double click goes through the Edit action, so it follows the same enabling rule as the
  // button.
  for (int part = 0; part < 7; ++part)
    connect(Grids[part], &QAbstractItemView::doubleClicked, this, [this, part] {
      UpdateActions();
      if (Edt[part]->isEnabled()) Edt[part]->trigger();
    });

  actApply = NewWindowAction(this, QStringLiteral("Применить"), "actApply", QKeySequence(), QStringLiteral("APPLY"));
  actOk = NewWindowAction(this, QStringLiteral("Ok"), "actOk", QKeySequence());
  actCancel = NewWindowAction(this, QStringLiteral("Отмена"), "actCancel", QKeySequence());
  connect(actApply, &QAction::triggered, this, [this] {
    UpdateActions();
    if (actApply->isEnabled()) RunClick([this] { actApplyExecute(); });
  });
  connect(actOk, &QAction::triggered, this, [this] { RunClick([this] { actOkExecute(); }); });
  connect(actCancel, &QAction::triggered, this, &QDialog::reject);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  auto button = [this, bottom](QAction* a, const char* name) {
    auto* b = new QPushButton(a->icon(), a->text(), this);
    b->setObjectName(QLatin1String(name));
    connect(b, &QPushButton::clicked, a, &QAction::trigger);
    // A QPushButton does not follow a QAction by itself; this copies each later change of the
    // enabled state to the button.
    connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
    bottom->addWidget(b);
    return b;
  };
  button(actApply, "btnApply");
  button(actOk, "btnOk")->setDefault(true);
  button(actCancel, "btnCancel");
  auto* help = new QPushButton(QStringLiteral("Помощь"), this);
  help->setObjectName(QStringLiteral("btnHelp"));
  connect(help, &QPushButton::clicked, this, [this] { ShowHelpTopic(HelpContext(), QString()); });
  bottom->addWidget(help);
  lay->addLayout(bottom);

  // The clicked and activated signals come from the user and not from setChecked or a selection
  // made in code, so loading the controls does not run these handlers and write to the dataset.
  connect(rdBthPrsSlOncSusp, &QRadioButton::clicked, this, [this] { RunClick([this] { rdBthPrsSlOncSuspClick(); }); });
  connect(rdBthPrsSlOncUsl, &QRadioButton::clicked, this, [this] { RunClick([this] { rdBthPrsSlOncUslClick(); }); });
  connect(chBxPrsSlOncSuspEnd, &QCheckBox::clicked, this, [this] { RunClick([this] { chBxPrsSlOncSuspEndClick(); }); });
  connect(cmbBxDgns, &QComboBox::activated, this, [this] { RunClick([this] { cmbBxDgnsClick(); }); });
  for (int k = 0; k < 5; ++k)
    connect(ClassBox(k), &QComboBox::activated, this, [this, k] { RunClick([this, k] { ClassClick(k); }); });
  // The tumour, node and metastasis lists show their whole selected text as a hint while focused.
  for (QComboBox* b : {cmbBxOncTumor, cmbBxOncNode, cmbBxOncMetsts}) b->installEventFilter(this);
  resize(1024, 794);
}

bool TfrmPrsSlOncEdt::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ToolTip)
    for (QComboBox* b : {cmbBxOncTumor, cmbBxOncNode, cmbBxOncMetsts})
      if (watched == b && b->hasFocus()) {
        // Returning true after this ends the event here, so the box's own tool tip does not
        // replace the text.
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), b->currentText(), b);
        return true;
      }
  return TFormBase::eventFilter(watched, event);
}

TfrmPrsSlOncEdt::~TfrmPrsSlOncEdt() {
  for (int i = 0; i < 7; ++i) {
    // The grid is detached before its data source is deleted, otherwise it would keep a pointer to
    // a freed object.
    Grids[i]->SetDataSource(nullptr);
    delete FSrc[i];
  }
  // These five boxes took over their items' objects in oncEdtFillBox, so they free them here.
  for (QComboBox* b : {cmbBxOncReason, cmbBxOncStage, cmbBxOncTumor, cmbBxOncNode, cmbBxOncMetsts}) CmbBxFreeObjects(b);
  // The diagnosis items' objects belong to the list.
  cmbBxDgns->clear();
  // The box is emptied first so that no item is left pointing to an object freed here.
  StringsFreeObjects(FDgnsLst);
}

// The kind must be 0 to 4, in the order of oncEdtClassFields.
QComboBox* TfrmPrsSlOncEdt::ClassBox(int kind) const {
  QComboBox* const boxes[5] = {cmbBxOncReason, cmbBxOncStage, cmbBxOncTumor, cmbBxOncNode, cmbBxOncMetsts};
  return boxes[kind];
}

void TfrmPrsSlOncEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // A dialog can get more than one show event, for example after being minimized; loading again
  // would overwrite what the user has typed.
  if (FShown) return;
  FShown = true;
  // The reject is queued because the dialog is still being shown at this point; it closes once
  // control is back in the event loop.
  if (!FormShow()) QMetaObject::invokeMethod(this, [this] { reject(); }, Qt::QueuedConnection);
}

// Loads the patient and the case and connects the grids. False means the dialog cannot be used,
// and showEvent then closes it.
bool TfrmPrsSlOncEdt::FormShow() {
  if (isVisible()) setMinimumSize(size());
  TPerson person(DtMdObj);
  person.SetId(Dm->PrsId());
  // The patient's data is taken as of the user's working date, or today when there are no user
  // settings.
  if (!person.LoadOnDate(gPrivVar ? gPrivVar->DtWork : Today())) {
    ShowErrorMsg(person.LastError().isEmpty() ? QStringLiteral("Пациент не найден") : person.LastError());
    return false;
  }
  // The diagnosis list filled here lives as long as the form, because FillCaseLists builds the
  // diagnosis box from it again and shares its objects.
  if (!Dm->OpenCase(Dm->PrsSlOncId(), Dm->VisUslId(), Dm->PrsSlId(), Dm->PrsCsId(), FDgnsLst)) return false;
  QString descr;
  person.GetDescrText(false, descr);
  lblPrsDescr->setText(descr);
  // One entry per part number, in the same order as the datasets below; a grid bound to the wrong
  // index would look for fields its dataset lacks.
  const std::vector<std::pair<QString, QString>> cols[7] = {
      {{"PRSDIR_DT", "Дата"}, {"PRSDIR_NMB", "№"}, {"LPU_CD", "Код ЛПУ"}, {"DIRKND_NAME", "Вид направления"}},
      {{"PRSSLONCCNSL_DT", "Дата"}, {"ONCCNSL_NAME", "Цель консилиума"}},
      {{"PRSSLONCDGNST_DT", "Дата"}, {"C_DGNSTINDTP_DESCR", "Тип диагностического показателя"}},
      {{"PRSSLONCCNTR_DT", "Дата"}, {"ONCCNTR_NAME", "Наименование"}},
      {{"ONCUSLTP_NAME", "Тип услуги"}},
      {{"C_MDTHRSCH_DESCR", "Схема"}, {"C_MDPREP_DESCR", "Препарат"}},
      {{"PRSSLONCUSLMDINJ_DT", "Дата"}, {"PRSSLONCUSLMDINJ_INP_QTTY", "Колич введено"},
       {"PRSSLONCUSLMDINJ_ALL_QTTY", "Колич израсход"}}};
  TDataSet* const sets[7] = {Dm->IBqryPrsSlOncDirEdt, Dm->IBqryPrsSlOncCnslEdt, Dm->IBQryPrsSlOncDgnstEdt,
                             Dm->IBQryPrsSlOncCntrEdt, Dm->IBqryPrsSlOncUsl, Dm->IBqryPrsSlOncUslMed,
                             Dm->IBqryPrsSlOncUslMedInj};
  for (int i = 0; i < 7; ++i) {
    delete FSrc[i];
    FSrc[i] = new TDataSource(sets[i]);
    // Moving to another row or changing the edit state can change which actions are allowed, so
    // both events refresh them.
    FSrc[i]->OnDataChange = [this](TDataSource*, TField*) { UpdateActions(); };
    FSrc[i]->OnStateChange = [this](TDataSource*, TField*) { UpdateActions(); };
    Grids[i]->BindColumns(FSrc[i], cols[i]);
    Grids[i]->SyncDataSet();
  }
  // The controls are loaded first because UpdateVisibility reads the radio button that
  // LoadControls sets.
  LoadControls();
  UpdateVisibility();
  UpdateActions();
  return true;
}

// Fills the lists needed for treatment of a confirmed case. LoadControls calls it for such a case,
// and rdBthPrsSlOncUslClick when the user switches to it. FDsunCd must already hold the current
// diagnosis.
void TfrmPrsSlOncEdt::FillCaseLists() {
  Dm->SetDsunCd(FDsunCd);
  // A plain clear is used, without freeing the objects, since they belong to FDgnsLst and are
  // added again on the next line.
  cmbBxDgns->clear();
  for (int i = 0; i < FDgnsLst.Count(); ++i) CmbBxAddItem(cmbBxDgns, FDgnsLst.Strings(i), FDgnsLst.Objects(i));
  SelectCmbBxItem(cmbBxDgns, FDsunCd);
  TStringList rsn;
  TAppProcObj procs(DtMdObj);
  procs.FillOncRsnLst(true, Dm->RefDate(), rsn);
  oncEdtFillBox(cmbBxOncReason, rsn);
  SelectCmbBxItem(cmbBxOncReason, Dm->IBqryPrsSlOncEdt->FieldValue(QStringLiteral("ONCRSN_ID")));
  FillClassifierLists();
}

void TfrmPrsSlOncEdt::LoadControls() {
  FLoading = true;
  TDataSet* c = Dm->IBqryPrsSlOncEdt;
  // An empty flag counts as suspicion, so a case with no value yet opens in that mode.
  const bool susp = VarToIntDef(c->FieldValue(QStringLiteral("PRSSLONC_SUSP")), 1) == 1;
  (susp ? rdBthPrsSlOncSusp : rdBthPrsSlOncUsl)->setChecked(true);
  // This must be set before FillCaseLists, which selects the diagnosis and reads the classifiers
  // by it.
  FDsunCd = c->FieldByName(QStringLiteral("DSUN_CD"))->AsString();
  // For a suspicion the group with these lists is hidden, so they stay empty until the user
  // switches to treatment.
  if (!susp) FillCaseLists();
  chBxPrsSlOncSuspEnd->setChecked(Dm->IsSuspEnded());
  lblDt->setText(c->FieldByName(QStringLiteral("PRSSLONC_DT"))->AsString());
  chBxMtssRmt->setChecked(VarToIntDef(c->FieldValue(QStringLiteral("PRSSLONC_MTSS_RMT")), 0) == 1);
  const std::pair<QLineEdit*, const char*> edits[] = {{edDose, "PRSSLONC_DOSE"},
                                                       {edWeight, "PRSSLONC_WEIGHT"},
                                                       {edHeight, "PRSSLONC_HEIGHT"},
                                                       {edBsa, "PRSSLONC_BSA"},
                                                       {edFracCnt, "PRSSLONC_FRAC_CNT"}};
  for (const auto& [e, f] : edits) e->setText(c->FieldByName(QLatin1String(f))->AsString());
  RefreshDescr();
  FLoading = false;
}

// Reloads the stage, tumour, node and metastasis lists for the current diagnosis and the case's
// reference date, then selects the values held in the dataset.
void TfrmPrsSlOncEdt::FillClassifierLists() {
  TAppProcObj procs(DtMdObj);
  using TFill = bool (TAppProcObj::*)(const QString&, bool, const QDate&, TStringList&);
  // The table starts at kind 1, hence the k - 1 below: k = 3 calls FillOncNodeLst, fills
  // cmbBxOncNode and selects by ONCND_ID.
  const TFill fills[4] = {&TAppProcObj::FillOncStageLst, &TAppProcObj::FillOncTumorLst, &TAppProcObj::FillOncNodeLst,
                          &TAppProcObj::FillOncMtsLst};
  for (int k = 1; k < 5; ++k) {
    TStringList list;
    (procs.*fills[k - 1])(FDsunCd, true, Dm->RefDate(), list);
    oncEdtFillBox(ClassBox(k), list);
    // The selection is more than display: StoreControls writes the boxes back, and a box with
    // nothing selected is written as Null.
    SelectCmbBxItem(ClassBox(k), Dm->IBqryPrsSlOncEdt->FieldValue(QLatin1String(oncEdtClassFields[k])));
  }
}

// Shows the description texts that the case dataset holds for the chosen classifiers, so it has to
// run after their ids change.
void TfrmPrsSlOncEdt::RefreshDescr() {
  TDataSet* c = Dm->IBqryPrsSlOncEdt;
  const std::pair<QLabel*, const char*> d[] = {{lblStgDescr, "C_ONCSTG_DESCR"},
                                                {lblTmrDescr, "C_ONCTMR_DESCR"},
                                                {lblNdDescr, "C_ONCND_DESCR"},
                                                {lblMtsDescr, "C_ONCMTS_DESCR"}};
  for (const auto& [l, f] : d) {
    // A field missing from the dataset gives an empty description, where FieldByName alone would
    // be asked for a name that is not there.
    const QString t = c->FindField(QLatin1String(f)) ? c->FieldByName(QLatin1String(f))->AsString() : QString();
    // The last three are cut with an ellipsis and show the whole text as a hint.
    l->setText(l == lblStgDescr ? t : l->fontMetrics().elidedText(t, Qt::ElideRight, l->width()));
    if (l != lblStgDescr) l->setToolTip(t);
  }
}

// Sets the window up for suspicion or treatment by the radio button alone. Under suspicion the
// referral and council tabs remain, and the diagnostics, contraindication and services tabs are
// hidden with the case group.
void TfrmPrsSlOncEdt::UpdateVisibility() {
  const bool susp = rdBthPrsSlOncSusp->isChecked();
  chBxPrsSlOncSuspEnd->setEnabled(susp);
  grBxPrsSlOnc->setVisible(!susp);
  grBxUsl->setVisible(!susp);
  for (QWidget* w : {tsDgnst, tsCntr, tsUsl}) pgCtrl->setTabVisible(pgCtrl->indexOf(w), !susp);
}

// Writes the mode by the state of the button and not by the fact of a click, so StoreControls can
// call it in either mode: it stores 1 for suspicion and 0 for treatment.
void TfrmPrsSlOncEdt::rdBthPrsSlOncSuspClick() {
  TDataSet* c = Dm->IBqryPrsSlOncEdt;
  const int want = rdBthPrsSlOncSusp->isChecked() ? 1 : 0;
  // The default -1 matches neither mode, so an empty flag is always filled in. An equal value is
  // left alone, because putting the dataset into edit state would enable Apply.
  if (VarToIntDef(c->FieldValue(QStringLiteral("PRSSLONC_SUSP")), -1) != want) {
    DataSetEnsureEdit(c);
    c->FieldByName(QStringLiteral("PRSSLONC_SUSP"))->SetValue(want);
  }
  UpdateVisibility();
  UpdateActions();
}

// Fills the lists that a suspicion case does not load; the flag itself goes into the dataset when
// StoreControls runs.
void TfrmPrsSlOncEdt::rdBthPrsSlOncUslClick() {
  FillCaseLists();
  UpdateVisibility();
  UpdateActions();
}

void TfrmPrsSlOncEdt::chBxPrsSlOncSuspEndClick() {
  Dm->SetSuspEnd(chBxPrsSlOncSuspEnd->isChecked());
  UpdateActions();
}

void TfrmPrsSlOncEdt::cmbBxDgnsClick() {
  // The first item and no selection both give Null, which is kept in FDsunCd as an empty string.
  const QVariant v = oncEdtBoxValue(cmbBxDgns);
  FDsunCd = VarIsClear(v) ? QString() : v.toString();
  Dm->SetDsunCd(FDsunCd);
  // The empty diagnosis keeps the lists of the previous one.
  if (!FDsunCd.isEmpty()) FillClassifierLists();
  TDataSet* c = Dm->IBqryPrsSlOncEdt;
  if (c->FieldByName(QStringLiteral("DSUN_CD"))->AsString() != FDsunCd) {
    DataSetEnsureEdit(c);
    // An empty diagnosis is stored as Null and not as an empty string.
    c->FieldByName(QStringLiteral("DSUN_CD"))->SetValue(FDsunCd.isEmpty() ? VarNull() : QVariant(FDsunCd));
  }
  UpdateActions();
}

// Copies the choice of one classifier box into its field when it differs, then refreshes the
// descriptions that depend on it.
void TfrmPrsSlOncEdt::ClassClick(int kind) {
  TDataSet* c = Dm->IBqryPrsSlOncEdt;
  TField* f = c->FieldByName(QLatin1String(oncEdtClassFields[kind]));
  const QVariant v = oncEdtBoxValue(ClassBox(kind));
  if (!oncEdtSame(f->Value(), v)) {
    DataSetEnsureEdit(c);
    f->SetValue(v);
  }
  RefreshDescr();
  UpdateActions();
}

// Makes the open list as wide as its longest item. With a widest text of 300 pixels and a scale of
// 5/4 the list gets 300 * 5 / 4 + 25 = 400 pixels; an empty box gives 25.
void TfrmPrsSlOncEdt::WidenDropDown(QComboBox* box) {
  int w = 0;
  const QFontMetrics fm(box->font());
  for (int i = 0; i < box->count(); ++i) w = std::max(w, fm.horizontalAdvance(box->itemText(i)));
  box->view()->setMinimumWidth(w * gScaleNum / gScaleDen + 25);
}

// Brings the case dataset in line with all controls, by running the click handlers again and then
// copying the plain edits. Only differences are written, so an unchanged case is not put into edit
// state by the comparisons.
void TfrmPrsSlOncEdt::StoreControls() {
  try {
    rdBthPrsSlOncSuspClick();
    chBxPrsSlOncSuspEndClick();
    // Under suspicion the boxes may never have been filled; reading them would then write Null
    // over stored values.
    if (rdBthPrsSlOncUsl->isChecked()) {
      cmbBxDgnsClick();
      // The classifiers follow the diagnosis because its handler refills their boxes. Earlier
      // choices survive that, since ClassClick already put them into the dataset, from which the
      // boxes are selected again.
      for (int k = 0; k < 5; ++k) ClassClick(k);
    }
    // The dose and body data.
    TDataSet* c = Dm->IBqryPrsSlOncEdt;
    const std::pair<QLineEdit*, const char*> edits[] = {{edDose, "PRSSLONC_DOSE"},
                                                         {edWeight, "PRSSLONC_WEIGHT"},
                                                         {edHeight, "PRSSLONC_HEIGHT"},
                                                         {edBsa, "PRSSLONC_BSA"},
                                                         {edFracCnt, "PRSSLONC_FRAC_CNT"}};
    for (const auto& [e, name] : edits) {
      TField* f = c->FieldByName(QLatin1String(name));
      const QString t = e->text().trimmed();
      // The comparison is made on the trimmed text, so added blanks alone are not a change.
      if (t == f->AsString()) continue;
      DataSetEnsureEdit(c);
      if (t.isEmpty())
        f->Clear();
      else
        f->SetAsString(t);
    }
    const int rmt = chBxMtssRmt->isChecked() ? 1 : 0;
    // An empty field reads as 0 here and would look equal to an unchecked box, so it is tested
    // separately and gets an explicit 0.
    if (VarToIntDef(c->FieldValue(QStringLiteral("PRSSLONC_MTSS_RMT")), 0) != rmt ||
        c->FieldByName(QStringLiteral("PRSSLONC_MTSS_RMT"))->IsNull()) {
      DataSetEnsureEdit(c);
      c->FieldByName(QStringLiteral("PRSSLONC_MTSS_RMT"))->SetValue(rmt);
    }
  } catch (const std::exception& e) {
    // The message is shown here; the EAbort then stops the caller before it reaches SaveCase.
    AppHandleException(this, e);
    throw EAbort();
  }
}

// True when there is something to save: the case is in insert or edit state, or one of the four
// cached child datasets has pending updates. Services, medicines and injections are left out, as
// their entities do not wait for Apply.
bool TfrmPrsSlOncEdt::ApplyEnabled() const {
  if (!Dm || !Dm->IBqryPrsSlOncEdt->Active()) return false;
  if (Dm->IBqryPrsSlOncEdt->State() != dsBrowse) return true;
  for (TDataSet* d : {static_cast<TDataSet*>(Dm->IBqryPrsSlOncCnslEdt), static_cast<TDataSet*>(Dm->IBqryPrsSlOncDirEdt),
                      static_cast<TDataSet*>(Dm->IBQryPrsSlOncDgnstEdt), static_cast<TDataSet*>(Dm->IBQryPrsSlOncCntrEdt)})
    if (d->Active() && d->State() == dsBrowse && d->UpdatesPending()) return true;
  return false;
}

// Works out the enabled state of all actions from the datasets. Data source events call it, and so
// do the action handlers just before they test their own action.
void TfrmPrsSlOncEdt::UpdateActions() {
  actApply->setEnabled(ApplyEnabled());
  for (int i = 0; i < 7; ++i) {
    // The sources are null until FormShow creates them one after another, so this method must cope
    // with a partly filled array.
    TDataSet* ds = FSrc[i] ? FSrc[i]->DataSet() : nullptr;
    const bool any = ds && ds->Active() && !ds->IsEmpty();
    Edt[i]->setEnabled(any);
    Del[i]->setEnabled(any);
  }
  // An injection belongs to the current medicine.
  TDataSet* med = FSrc[5] ? FSrc[5]->DataSet() : nullptr;
  // These parts need no current row to be enabled; their further conditions, a stored case or a
  // suitable service type, are checked when the action runs and are explained to the user there.
  for (int i = 0; i < 6; ++i) Ins[i]->setEnabled(Dm != nullptr);
  Ins[6]->setEnabled(med && med->Active() && !med->IsEmpty());
}

void TfrmPrsSlOncEdt::actApplyExecute() {
  StoreControls();
  // An empty error text means there is nothing to show, but the save still counts as failed.
  if (!Dm->SaveCase()) {
    if (!Dm->LastError().isEmpty()) ShowErrorMsg(Dm->LastError());
    // Throwing instead of returning keeps actOkExecute from closing the dialog after a failed
    // save.
    throw EAbort();
  }
  UpdateActions();
}

// Accepts the dialog only if the save went through; a failure leaves by exception before the
// second line.
void TfrmPrsSlOncEdt::actOkExecute() {
  actApplyExecute();
  SetModalResult(QDialog::Accepted);
}

// Makes sure the case exists in the database before a child row is added. False means that the
// user declined or the save failed; a refused control value leaves through the EAbort of
// StoreControls instead.
bool TfrmPrsSlOncEdt::EnsureSaved() {
  // Never stored (new, or its first save failed): its rows would go under no case.
  if (Dm->CaseStored()) return true;
  if (!AskOkCancel(QStringLiteral("Случай ЗНО еще не записан в БД. Записать?"))) return false;
  StoreControls();
  if (Dm->SaveCase()) return true;
  if (!Dm->LastError().isEmpty()) ShowErrorMsg(Dm->LastError());
  return false;
}

// Asks with the key values of the current row, then deletes it. The part number decides between a
// cached delete and a delete through the entity.
void TfrmPrsSlOncEdt::DelExecute(int part) {
  TDataSet* ds = FSrc[part]->DataSet();
  auto t = [ds](const char* f) { return ds->FieldByName(QLatin1String(f))->AsString(); };
  QString q;
  switch (part) {
    case 0: q = QStringLiteral("Удалить запись с Дата: '%1', Вид направления: '%2'?").arg(t("PRSDIR_DT"), t("DIRKND_NAME")); break;
    case 1: q = QStringLiteral("Удалить запись с Дата: '%1' Цель консилиума: '%2'?").arg(t("PRSSLONCCNSL_DT"), t("ONCCNSL_NAME")); break;
    case 2: q = QStringLiteral("Удалить запись с Дата: '%1' Тип диагностического показателя: '%2'?").arg(t("PRSSLONCDGNST_DT"), t("DGNSTINDTP_ID")); break;
    case 3: q = QStringLiteral("Удалить запись с Дата: '%1' Наименование: '%2'?").arg(t("PRSSLONCCNTR_DT"), t("ONCCNTR_NAME")); break;
    case 4: q = QStringLiteral("Удалить запись с Тип услуги: '%1'?").arg(t("ONCUSLTP_NAME")); break;
    case 5: q = QStringLiteral("Удалить запись с Схема: '%1', Препарат: '%2'?").arg(t("C_MDTHRSCH_DESCR"), t("C_MDPREP_DESCR")); break;
    default: q = QStringLiteral("Удалить запись с Дата: '%1'?").arg(t("PRSSLONCUSLMDINJ_DT")); break;
  }
  // The question is built before anything is deleted, since the texts come from the row that is
  // about to go.
  if (!AskOkCancelLong(QApplication::applicationName(), q)) return;
  if (part == 0) {
    Dm->DelDir();
  } else if (part < 4) {
    // For these parts the delete goes to the cached dataset, and the pending update enables Apply.
    ds->Delete();
  } else {
    // Services, medicines and injections are written at once by their entities.
    const char* const keys[3] = {"PRSSLONCUSL_ID", "PRSSLONCUSLMD_ID", "PRSSLONCUSLMDINJ_ID"};
    TObjModel* const ents[3] = {Dm->PrsSlOncUsl, Dm->PrsSlOncUslMed, Dm->PrsSlOncUslMedInj};
    TObjModel* ent = ents[part - 4];
    // The entity is shared with the edit dialogs and may hold another row's id, so it is pointed
    // at the current row first.
    ent->SetId(VarToIntDef(ds->FieldValue(QLatin1String(keys[part - 4])), -1));
    if (!ent->Delete()) {
      ShowErrorMsg(ent->LastError());
      return;
    }
    // There is no saved row to name after a delete, so -1 is passed where RunPart passes the
    // entity's id.
    if (part == 4) Dm->RefreshUsl(-1);
    else if (part == 5) Dm->RefreshUslMed(-1);
    else Dm->RefreshUslMedInj(-1);
  }
  SyncGrids();
}

// Brings all seven grids in line with their datasets, because a change to a service or medicine
// can affect the grids below it.
void TfrmPrsSlOncEdt::SyncGrids() {
  for (TDBGridEh* g : Grids) g->SyncDataSet();
  UpdateActions();
}

void TfrmPrsSlOncEdt::InsExecute(int part) {
  // Every child row but medicines and injections needs the case in the database.
  if (part < 5 && !EnsureSaved()) return;
  // The mode is 3 for a new row and 2 for an existing one; RunPart turns them into dssInsert and
  // dssEdit for the entities.
  RunPart(part, 3);
}

void TfrmPrsSlOncEdt::EdtExecute(int part) { RunPart(part, 2); }

// Runs the whole edit of one child row. Parts 0 to 3 fill a buffer in the data module, which is
// posted after the dialog is accepted; parts 4 to 6 load an entity, and after the dialog only the
// grid query is refreshed.
void TfrmPrsSlOncEdt::RunPart(int part, int mode) {
  TDataSet* c = Dm->IBqryPrsSlOncEdt;
  // An empty key becomes -1, the same value that marks a new or absent row.
  auto key = [](TDataSet* ds, const char* f) { return int(VarToIntDef(ds->FieldValue(QLatin1String(f)), -1)); };
  // The smart pointer deletes the dialog on every way out, including a cancel or an exception.
  std::unique_ptr<TfrmPrsSlOncPartEdt> dlg;
  TObjModel* ent = nullptr;
  switch (part) {
    case 0: Dm->PrepareDir(mode); dlg.reset(TFormBase::CreateObj<TfrmPrsSlOncDirEdt>(this, DtMdObj)); break;
    case 1: Dm->PrepareCnsl(mode); dlg.reset(TFormBase::CreateObj<TfrmPrsSlOncCnslEdt>(this, DtMdObj)); break;
    case 2: Dm->PrepareDgnst(mode); dlg.reset(TFormBase::CreateObj<TfrmPrsSlOncDgnstEdt>(this, DtMdObj)); break;
    case 3: Dm->PrepareCntr(mode); dlg.reset(TFormBase::CreateObj<TfrmPrsSlOncCntrEdt>(this, DtMdObj)); break;
    case 4: {
      TPrsSlOncUsl* u = Dm->PrsSlOncUsl;
      if (mode == 3) {
        // The entity is reused between calls, so a new service must not start with the values of
        // the last one.
        u->Clear();
        u->SetId(-1);
        u->SetOwnerId(key(c, "PRSSLONC_ID"));
      } else {
        u->SetId(key(Dm->IBqryPrsSlOncUsl, "PRSSLONCUSL_ID"));
      }
      // The state is set before Load, which is called for new rows as well as for existing ones.
      u->SetDataSetState(mode == 3 ? dssInsert : dssEdit);
      ent = u;
      if (u->Load()) dlg.reset(TFormBase::CreateObj<TfrmPrsSlOncUslEdt>(this, DtMdObj));
      break;
    }
    case 5: {
      // Medicines are given under drug therapy and chemoradiation only.
      const int tp = key(Dm->IBqryPrsSlOncUsl, "ONCUSLTP_ID");
      // The rule applies to adding only. With type 1, or with no current service (-1), the message
      // appears and no dialog opens; an existing medicine can still be opened.
      if (mode == 3 && tp != 2 && tp != 4) {
        ShowInfoMsg(QStringLiteral("Данные о лекарственном препарате вводятся только для типа услуги равном 2 или 4."));
        return;
      }
      TPrsSlOncUslMed* m = Dm->PrsSlOncUslMed;
      if (mode == 3) {
        m->Clear();
        m->SetId(-1);
      } else {
        m->SetId(key(Dm->IBqryPrsSlOncUslMed, "PRSSLONCUSLMD_ID"));
      }
      m->SetDataSetState(mode == 3 ? dssInsert : dssEdit);
      ent = m;
      if (!m->Load()) break;
      if (mode == 3) {
        // A new medicine is tied to the current service and takes the case date after Load and
        // before its dialog is created.
        m->SetOwnerId(key(Dm->IBqryPrsSlOncUsl, "PRSSLONCUSL_ID"));
        m->SetPrsSlOncDt(c->FieldByName(QStringLiteral("PRSSLONC_DT"))->AsDate());
      }
      dlg.reset(TFormBase::CreateObj<TfrmPrsSlOncUslMedEdt>(this, DtMdObj));
      break;
    }
    default: {
      TPrsSlOncUslMedInj* inj = Dm->PrsSlOncUslMedInj;
      inj->Clear();
      inj->SetId(mode == 3 ? -1 : key(Dm->IBqryPrsSlOncUslMedInj, "PRSSLONCUSLMDINJ_ID"));
      inj->SetDataSetState(mode == 3 ? dssInsert : dssEdit);
      ent = inj;
      if (!inj->Load()) break;
      if (mode == 3) inj->SetOwnerId(key(Dm->IBqryPrsSlOncUslMed, "PRSSLONCUSLMD_ID"));
      // The concrete type is kept for a moment because the entity setter is called on it before it
      // goes into the base class pointer.
      auto* d = TFormBase::CreateObj<TfrmPrsSlOncUslMedInjEdt>(this, DtMdObj);
      d->SetPrsSlOncUslMedInj(inj);
      dlg.reset(d);
      break;
    }
  }
  // This happens only for parts 4 to 6 after a failed Load, as the first four cases always create
  // a dialog.
  if (!dlg) {
    // A failed load shows the entity's text instead of the dialog.
    if (ent) ShowErrorMsg(ent->LastError());
    return;
  }
  // The module must be set before exec, because the part dialogs read their buffer from it when
  // shown.
  dlg->SetDataModule(Dm);
  if (OnPartDialog) OnPartDialog(dlg.get());
  // Cancelling ends here, so a prepared buffer is not posted.
  if (dlg->exec() != QDialog::Accepted) return;
  // The dialog is no longer needed: the accepted values are in the module's buffer or in the
  // entity.
  dlg.reset();
  if (part < 4) {
    TDataSet* const rows[4] = {Dm->IBqryPrsSlOncDirEdt, Dm->IBqryPrsSlOncCnslEdt, Dm->IBQryPrsSlOncDgnstEdt,
                               Dm->IBQryPrsSlOncCntrEdt};
    try {
      if (part == 0) Dm->PostDir(mode);
      else if (part == 1) Dm->PostCnsl(mode);
      else if (part == 2) Dm->PostDgnst(mode);
      else Dm->PostCntr(mode);
    } catch (...) {
      // A refused value leaves no half row in the cache.
      if (rows[part]->State() != dsBrowse) rows[part]->Cancel();
      SyncGrids();
      // The exception goes on to the caller after the clean-up, so the reason for the refusal is
      // not lost.
      throw;
    }
  } else if (part == 4) {
    // The id of the edited row is handed to the refresh, here and for the two parts below.
    Dm->RefreshUsl(ent->Id());
  } else if (part == 5) {
    Dm->RefreshUslMed(ent->Id());
  } else {
    Dm->RefreshUslMedInj(ent->Id());
  }
  SyncGrids();
}

void TfrmPrsSlOncEdt::closeEvent(QCloseEvent* event) { TFormBase::closeEvent(event); }
