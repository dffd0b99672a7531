/*
 * Shows a dialog with two grids in which the services of an examination case get their dates and
 * staff sets, and the diagnoses or deviations found are recorded. ExecPrsSlMdExm opens the data
 * module, checks the case, lends the module to the dialog and runs it for entry or for viewing.
 * The grids work on the module's client tables, and in entry mode OK hands them to
 * SaveMdExmResults. The module and the mode must be set before the dialog is shown, because the
 * first showEvent binds the tables. Focus drives much of the rest: leaving a group posts its
 * pending row, and dSrcActive remembers which table the keys act on.
 */
#include "PersSluchMdExm.h"
#include "FieldAccess.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppScale.h"
#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMLookup.h"
#include "DMPersSluchEdt.h"
#include "DTools2DataSet.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "EdtControls.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "MedPersSetExt.h"
#include "UnGlbVar.h"
#include "UnMedPersSet.h"
#include "UnPersSluch.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>
#include <utility>
#include <vector>

namespace {
constexpr int cHelpContext = 420;


QDate WorkDate() { return gPrivVar ? gPrivVar->DtWork : Today(); }

// The box itself counts as inside, and a null widget counts as outside. FocusMoved relies on the
// latter, since Qt reports null when focus comes from or goes to nowhere in the application.
bool IsInside(const QWidget* w, const QWidget* box) { return w && box && (w == box || box->isAncestorOf(w)); }

// Posts a table in edit or insert; a refusal is shown and the edit stays.
void PostIfEditing(TDataSet* ds) {
  try {
    DataSetSetMode(ds, 1);
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
}
}  // namespace

// The data sources start without tables, because the data module is not known until after
// construction; showEvent attaches them.
TfrmPersSluchMdExm::TfrmPersSluchMdExm(QWidget* owner)
    : QDialog(owner),
      dSrcPrsSlMdExm(new TDataSource),
      dSrcPrsSlMdExmDS(new TDataSource),
      dSrcActive(new TDataSource),
      FEntryDate(Today()),
      FMainFormHeight(MainFormHeight()) {
  setObjectName(QStringLiteral("frmPersSluchMdExm"));
  setWindowTitle(QStringLiteral("Случай медицинского обследования"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  BuildControls();
  resize(930, 574);
  // Scaling comes last, when all controls exist and the base size is set.
  ScaleForm(this, FMainFormHeight);
}

TfrmPersSluchMdExm::~TfrmPersSluchMdExm() {
  // The grids let go of the tables before the sources go.
  dbgEhPrsSlMdExm->SetDataSource(nullptr);
  dbgEhPrsSlMdExmDS->SetDataSource(nullptr);
  delete dSrcActive;
  delete dSrcPrsSlMdExmDS;
  delete dSrcPrsSlMdExm;
}

// Creates the controls, actions and connections without touching data: it runs from the
// constructor, when there is no data module yet.
void TfrmPersSluchMdExm::BuildControls() {
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("Пациент:"), this));
  lblPrsDescr = new QLabel(this);
  lblPrsDescr->setObjectName(QStringLiteral("lblPrsDescr"));
  top->addWidget(lblPrsDescr, 1);

  grBxUsl = new QGroupBox(QStringLiteral("Услуга"), this);
  grBxUsl->setObjectName(QStringLiteral("grBxUsl"));
  btnSubstDt = new QPushButton(grBxUsl);
  dtTmPck = NewDateEdit(grBxUsl, "dtTmPck");
  dtTmPck->setToolTip(QStringLiteral("Значение текущей даты"));
  dbNavUsl = new TDBNavigatorExt(grBxUsl);
  dbgEhPrsSlMdExm = new TDBGridEh(grBxUsl);
  dbgEhPrsSlMdExm->setObjectName(QStringLiteral("dbgEhPrsSlMdExm"));
  // The tags 1 and 2 are the same numbers FocusedGrid returns for these grids.
  dbgEhPrsSlMdExm->setProperty("Tag", 1);
  lblMdPrsSetDescr = new QLabel(grBxUsl);
  lblDsNameAber = new QLabel(grBxUsl);
  auto* uslBar = new QHBoxLayout;
  uslBar->addWidget(btnSubstDt);
  uslBar->addWidget(new QLabel(QStringLiteral("Дата оказания услуги:"), grBxUsl));
  uslBar->addWidget(dtTmPck);
  uslBar->addWidget(dbNavUsl);
  uslBar->addStretch(1);
  auto* uslInfo = new QHBoxLayout;
  uslInfo->addWidget(new QLabel(QStringLiteral("Мед перс: "), grBxUsl));
  uslInfo->addWidget(lblMdPrsSetDescr, 1);
  auto* aberInfo = new QHBoxLayout;
  aberInfo->addWidget(new QLabel(QStringLiteral("Наименование диагноза / отклонения от нормы по шаблону:"), grBxUsl));
  aberInfo->addWidget(lblDsNameAber, 1);
  auto* usl = new QVBoxLayout(grBxUsl);
  usl->addLayout(uslBar);
  usl->addWidget(dbgEhPrsSlMdExm, 1);
  usl->addLayout(uslInfo);
  usl->addLayout(aberInfo);

  grBxDS = new QGroupBox(QStringLiteral("Диагноз / Отклонение от нормы"), this);
  grBxDS->setObjectName(QStringLiteral("grBxDS"));
  dbNavDS = new TDBNavigatorExt(grBxDS);
  dbgEhPrsSlMdExmDS = new TDBGridEh(grBxDS);
  dbgEhPrsSlMdExmDS->setObjectName(QStringLiteral("dbgEhPrsSlMdExmDS"));
  dbgEhPrsSlMdExmDS->setProperty("Tag", 2);
  lblDsName = new QLabel(grBxDS);
  auto* dsInfo = new QHBoxLayout;
  dsInfo->addWidget(new QLabel(QStringLiteral("Наименование диагноза / отклонения от нормы при обследовании:"), grBxDS));
  dsInfo->addWidget(lblDsName, 1);
  auto* dsNav = new QHBoxLayout;
  dsNav->addWidget(dbNavDS);
  dsNav->addStretch(1);
  auto* ds = new QVBoxLayout(grBxDS);
  ds->addLayout(dsNav);
  ds->addWidget(dbgEhPrsSlMdExmDS, 1);
  ds->addLayout(dsInfo);

  // Navigators: delete, edit, post, cancel for the services; insert too for the diagnoses.
  for (int b = 0; b < TDBNavigatorExt::nbCount; ++b) {
    const bool common = b == TDBNavigatorExt::nbDelete || b == TDBNavigatorExt::nbEdit || b == TDBNavigatorExt::nbPost ||
                        b == TDBNavigatorExt::nbCancel;
    dbNavUsl->Button(TDBNavigatorExt::TNavigateBtn(b))->setVisible(common);
    dbNavDS->Button(TDBNavigatorExt::TNavigateBtn(b))->setVisible(common || b == TDBNavigatorExt::nbInsert);
  }
  // The handler captures the source and not its table, since the table is attached only when the
  // dialog is shown, and asks for it at each click. Exceptions are caught inside because they must
  // not travel through Qt's signal delivery.
  const auto navigate = [](TDataSource* src) {
    return [src](int b) {
      try {
        DataSetNavigate(src->DataSet(), b);
      } catch (const std::exception& e) {
        AppHandleException(nullptr, e);
      }
    };
  };
  connect(dbNavUsl, &TDBNavigatorExt::ButtonClicked, this, navigate(dSrcPrsSlMdExm));
  connect(dbNavDS, &TDBNavigatorExt::ButtonClicked, this, navigate(dSrcPrsSlMdExmDS));

  QHBoxLayout* buttons = NewOkCancelRow(this, btnOk, btnCancel, QStringLiteral("OK"));
  btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
  buttons->addWidget(btnHelp);

  auto* main = new QVBoxLayout(this);
  main->addLayout(top);
  main->addWidget(grBxUsl, 3);
  main->addWidget(grBxDS, 2);
  main->addLayout(buttons);

  const auto action = [this](const QString& text, const QKeySequence& key, void (TfrmPersSluchMdExm::*slot)()) {
    auto* a = new QAction(text, this);
    // Actions given an empty key sequence are reached through buttons, menus or code only.
    if (!key.isEmpty()) a->setShortcut(key);
    a->setShortcutContext(Qt::WindowShortcut);
    // An action's shortcut works only once the action belongs to a widget, so each is added to the
    // dialog even if no menu shows it.
    addAction(a);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  actOk = action(QStringLiteral("OK"), QKeySequence(), &TfrmPersSluchMdExm::actOkExecute);
  actCancel = action(QStringLiteral("Отмена"), QKeySequence(), &TfrmPersSluchMdExm::actCancelExecute);
  actLookup = action(QStringLiteral("Справочник"), QKeySequence(Qt::CTRL | Qt::Key_Return), &TfrmPersSluchMdExm::actLookupExecute);
  actFieldClear = action(QStringLiteral("Очистить"), QKeySequence(Qt::SHIFT | Qt::Key_F4), &TfrmPersSluchMdExm::actFieldClearExecute);
  actSetDSUnCdAber = action(QStringLiteral("Выставить отклонение от нормы"), QKeySequence(),
                            &TfrmPersSluchMdExm::actSetDSUnCdAberExecute);
  actSubstDt = action(QStringLiteral("Подставить"), QKeySequence(), &TfrmPersSluchMdExm::actSubstDtExecute);
  actSubstDt->setToolTip(QStringLiteral("Подставить текущую дату для всех записей"));
  // Built by hand because the helper above accepts only member functions of the dialog, while help
  // runs a lambda.
  actHelp = new QAction(QStringLiteral("Помощь"), this);
  actHelp->setShortcut(QKeySequence(Qt::Key_F1));
  addAction(actHelp);
  connect(actHelp, &QAction::triggered, this, [] { ShowHelpTopic(cHelpContext, QString()); });
  btnSubstDt->setText(actSubstDt->text());
  btnSubstDt->setToolTip(actSubstDt->toolTip());
  // With this policy the grid's own actions form its right-click menu, so adding the action below
  // is all the menu needs.
  dbgEhPrsSlMdExm->setContextMenuPolicy(Qt::ActionsContextMenu);
  dbgEhPrsSlMdExm->addAction(actSetDSUnCdAber);

  connect(btnOk, &QPushButton::clicked, actOk, &QAction::trigger);
  connect(btnCancel, &QPushButton::clicked, actCancel, &QAction::trigger);
  connect(btnHelp, &QPushButton::clicked, actHelp, &QAction::trigger);
  connect(btnSubstDt, &QPushButton::clicked, actSubstDt, &QAction::trigger);
  // The picker keeps FEntryDate current; double-clicking a date cell and the fill-all action both
  // take their date from there.
  connect(dtTmPck, &QDateEdit::dateChanged, this, [this](const QDate& d) { FEntryDate = d; });
  connect(dbgEhPrsSlMdExm, &QAbstractItemView::doubleClicked, this, [this] { dbgEhPrsSlMdExmDblClick(); });
  for (TDBGridEh* g : {dbgEhPrsSlMdExm, dbgEhPrsSlMdExmDS}) {
    connect(g, &TDBGridEh::EditButtonClick, this, [this, g](TField* field) {
      // Focus and column are set before the lookup starts, because actLookupExecute works out what
      // to open from the focused grid and its selected field.
      g->setFocus();
      if (field) g->SetSelectedField(field->FieldName());
      UpdateActions();
      actLookupExecute();
    });
    // Lets eventFilter see F2 and F9 before the grid handles them.
    g->installEventFilter(this);
  }
  // The signal covers the whole application, so FocusMoved also hears of moves in other windows
  // and has to test which group each widget belongs to.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) { FocusMoved(old, now); });
  // A change in either table refreshes the labels and the action states through the same method.
  dSrcPrsSlMdExm->OnDataChange = [this](TDataSource*, TField*) { RowChanged(); };
  dSrcPrsSlMdExmDS->OnDataChange = [this](TDataSource*, TField*) { RowChanged(); };
}

// ---------------------------------------------------------------- show

void TfrmPersSluchMdExm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Qt sends a show event each time the window is shown again, but binding must happen once.
  // Without a data module FShown stays false, so a later show can still do the setup.
  if (FShown || !FDtMd) return;
  FShown = true;
  TClientDataSet* usl = FDtMd->clDSPrsSlMdExm;
  TClientDataSet* ds = FDtMd->clDSPrsSlMdExmDS;
  dSrcPrsSlMdExm->SetDataSet(usl);
  dSrcPrsSlMdExmDS->SetDataSet(ds);
  dSrcActive->SetDataSet(usl);
  ShowColumns();
  const int prsSlId = FDtMd->PrsSl()->Id();
  if (prsSlId != -1) setWindowTitle(QStringLiteral("Выполнение услуг для случая обследования: %1").arg(prsSlId));
  // The module's patient is the case's.
  TPerson* person = FDtMd->Person();
  const int prsCd = FDtMd->PrsSl()->PrsCd();
  // The person is loaded again only when it differs from the case's patient; after ExecPrsSlMdExm
  // they already match and this is skipped.
  if (prsCd != -1 && person->Id() != prsCd) {
    person->SetId(prsCd);
    if (!person->LoadOnDate(WorkDate())) ShowErrorMsg(person->LastError());
  }
  QString descr;
  person->GetDescrText(false, descr);
  lblPrsDescr->setText(descr);
  if (usl->Active()) usl->First();
  dtTmPck->setDate(FEntryDate);
  // Mode 4 is viewing. The tables are locked as well as the grids, because the navigators and the
  // F2 and F9 keys act on the tables directly; UpdateActions also reads the table's flag to switch
  // off the editing actions.
  if (FMode == 4) {
    for (TDBGridEh* g : {dbgEhPrsSlMdExm, dbgEhPrsSlMdExmDS}) {
      g->SetReadOnly(true);
      g->SetColor(palette().color(QPalette::Button));
    }
    usl->SetReadOnly(true);
    ds->SetReadOnly(true);
  }
  // Sets the labels and action states for the first row explicitly, whether or not binding the
  // tables has already raised a change.
  RowChanged();
}

void TfrmPersSluchMdExm::ShowColumns() {
  TDBGridEh* g = dbgEhPrsSlMdExm;
  g->BindColumns(dSrcPrsSlMdExm,
                {{"USL_CD_JOIN", "Код усл"}, {"USL_NAME_JOIN", "Наименование услуги"}, {"MDEXM_DT", "Дата"},
                 {"MDPRSSET_DESCR", "Мед перс"}, {"USL_IN_OTHER_LPU", "Другое ЛПУ"}, {"DS_CD_JOIN_ABER", "Откл от нормы"},
                 {"MDHLPFRM_ID", "Форма пом"}});
  // These columns show joined text, so typing into them is blocked. The service code and the staff
  // set are changed through the lookup instead, which is why both also get an ellipsis button
  // below.
  for (const char* f : {"USL_CD_JOIN", "USL_NAME_JOIN", "DS_CD_JOIN_ABER", "MDPRSSET_DESCR"})
    g->Column(QLatin1String(f)).ReadOnly = true;
  g->Column(QStringLiteral("USL_CD_JOIN")).Ellipsis = true;
  g->Column(QStringLiteral("MDPRSSET_DESCR")).Ellipsis = true;
  g->Column(QStringLiteral("USL_IN_OTHER_LPU")).CheckBox = true;
  // The form of help is limited to the three listed codes.
  g->Column(QStringLiteral("MDHLPFRM_ID")).PickList = QStringList{"1", "2", "3"};
  TDBGridEh* d = dbgEhPrsSlMdExmDS;
  d->BindColumns(dSrcPrsSlMdExmDS,
                {{"DSUN_CD", "Код DS"}, {"DSTP_CD", "Вид DS"}, {"C_DSTP_NAME", "Наименование вида DS"},
                 {"DSCH_CD", "Характ забол"}, {"DSCH_NAME", "Наименование характера заболевания"}});
  for (const char* f : {"DSUN_CD", "DSTP_CD", "DSCH_CD"}) d->Column(QLatin1String(f)).Ellipsis = true;
  d->Column(QStringLiteral("DSCH_NAME")).ReadOnly = true;
  // Applied after the options of both grids have been set.
  g->ApplyColumns();
  d->ApplyColumns();
}

// Brings the labels and actions in line with the current rows. A closed or empty table gives blank
// labels, so the text of an earlier row does not linger.
void TfrmPersSluchMdExm::RowChanged() {
  if (!FDtMd) return;
  TDataSet* usl = ServicesTable();
  TDataSet* ds = DiagnosesTable();
  const bool rows = usl && usl->Active() && !usl->IsEmpty();
  lblMdPrsSetDescr->setText(rows ? Fld(usl, "MDPRSSET_DESCR")->AsString() : QString());
  lblDsNameAber->setText(rows ? Fld(usl, "DS_NAME_JOIN_ABER")->AsString() : QString());
  lblDsName->setText(ds && ds->Active() && !ds->IsEmpty() ? Fld(ds, "DS_NAME_JOIN")->AsString() : QString());
  UpdateActions();
}

// Null until the data module is set, so callers that can run before that have to test the result.
TDataSet* TfrmPersSluchMdExm::ServicesTable() const { return FDtMd ? FDtMd->clDSPrsSlMdExm : nullptr; }
TDataSet* TfrmPersSluchMdExm::DiagnosesTable() const { return FDtMd ? FDtMd->clDSPrsSlMdExmDS : nullptr; }

// Gives 1 for the services grid, 2 for the diagnoses grid and 0 for neither. A cell editor counts
// as its grid because it is a child of it.
int TfrmPersSluchMdExm::FocusedGrid() const {
  const QWidget* w = focusWidget();
  if (IsInside(w, dbgEhPrsSlMdExm)) return 1;
  if (IsInside(w, dbgEhPrsSlMdExmDS)) return 2;
  return 0;
}

void TfrmPersSluchMdExm::UpdateActions() {
  TDataSet* usl = ServicesTable();
  // The services table decides for both grids: when it is closed or read-only, lookups on the
  // diagnoses are off as well.
  const bool editable = usl && usl->Active() && !usl->ReadOnly();
  actSubstDt->setEnabled(editable);
  btnSubstDt->setEnabled(editable);
  actFieldClear->setEnabled(editable);
  const int grid = FocusedGrid();
  const TField* f = grid == 1 ? dbgEhPrsSlMdExm->SelectedField() : grid == 2 ? dbgEhPrsSlMdExmDS->SelectedField() : nullptr;
  const QString name = f ? f->FieldName() : QString();
  // Lookup is offered only on columns that have a list to choose from. With the services grid
  // focused, MDEXM_DT leaves it off and MDPRSSET_DESCR turns it on; in the diagnoses grid DSTP_CD
  // turns it on.
  actLookup->setEnabled(editable && ((grid == 1 && (name == QLatin1String("USL_CD_JOIN") || name == QLatin1String("MDPRSSET_DESCR"))) ||
                                     (grid == 2 && (name == QLatin1String("DSUN_CD") || name == QLatin1String("DSTP_CD") ||
                                                    name == QLatin1String("DSCH_CD")))));
  // A deviation can be added only in entry mode and only for a service that already has its date.
  actSetDSUnCdAber->setEnabled(FMode == 1 && usl && usl->Active() && !usl->IsEmpty() && !Fld(usl, "MDEXM_DT")->IsNull());
}

// ---------------------------------------------------------------- focus and keys

void TfrmPersSluchMdExm::FocusMoved(QWidget* old, QWidget* now) {
  if (!FDtMd || !isVisible()) return;
  const auto post = [](TDataSet* table) {
    if (table && table->Active()) PostIfEditing(table);
  };
  // Both ends of the move are tested, so going from the services grid to its navigator or date
  // picker stays inside the group and posts nothing.
  if (IsInside(old, grBxUsl) && !IsInside(now, grBxUsl)) post(ServicesTable());
  // For the diagnoses the grid itself is the boundary: leaving it posts the row and restores the
  // Russian layout even if focus stays in the group. The branch below covers leaving the group
  // from another control.
  if (IsInside(old, dbgEhPrsSlMdExmDS) && !IsInside(now, dbgEhPrsSlMdExmDS)) {
    post(DiagnosesTable());
    KbdLayoutRus();
  } else if (IsInside(old, grBxDS) && !IsInside(now, grBxDS)) {
    post(DiagnosesTable());
  }
  // When focus goes to neither group, as with the OK button, dSrcActive keeps the last table.
  if (IsInside(now, grBxUsl)) dSrcActive->SetDataSet(ServicesTable());
  if (IsInside(now, grBxDS)) dSrcActive->SetDataSet(DiagnosesTable());
  // The English layout is set only on entry to the grid from outside, so moving between its cells
  // does not switch it again.
  if (IsInside(now, dbgEhPrsSlMdExmDS) && !IsInside(old, dbgEhPrsSlMdExmDS)) KbdLayoutEng(this);
  UpdateActions();
}

bool TfrmPersSluchMdExm::eventFilter(QObject* watched, QEvent* event) {
  // The form takes F2 and F9 before the grids do.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F2 || key->key() == Qt::Key_F9) {
      keyPressEvent(key);
      // Returning true ends delivery, so the grid does not act on the same key a second time.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmPersSluchMdExm::keyPressEvent(QKeyEvent* event) {
  const QWidget* w = focusWidget();
  // The table is chosen from the present focus; if that is in neither group, the one used last
  // remains.
  if (IsInside(w, grBxUsl)) dSrcActive->SetDataSet(ServicesTable());
  else if (IsInside(w, grBxDS)) dSrcActive->SetDataSet(DiagnosesTable());
  TDataSet* table = dSrcActive->DataSet();
  if (event->key() == Qt::Key_F2 || event->key() == Qt::Key_F9) {
    if (table && table->Active()) {
      try {
        // F2 asks for mode 1, the same value PostIfEditing uses to post, and F9 asks for mode 2.
        DataSetSetMode(table, event->key() == Qt::Key_F2 ? 1 : 2);
      } catch (const std::exception& e) {
        AppHandleException(this, e);
      }
    }
    // The key counts as handled even without an open table, so it does not pass on to the parent.
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// The maximised window keeps the main form visible above it.
void TfrmPersSluchMdExm::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // Only a change into the maximised state matters, and without a known main form height there is
  // nothing to place the window below.
  if (event->type() != QEvent::WindowStateChange || !(windowState() & Qt::WindowMaximized) || FMainFormHeight <= 0) return;
  setGeometry(MaximisedBelowMainForm(FMainFormHeight));
}

// ---------------------------------------------------------------- actions

void TfrmPersSluchMdExm::dbgEhPrsSlMdExmDblClick() {
  TDataSet* usl = ServicesTable();
  const TField* f = dbgEhPrsSlMdExm->SelectedField();
  // Only an empty date in the date column is filled, so a double click cannot overwrite a date
  // already entered.
  if (!usl || !usl->CanModify() || !f || f->FieldName() != QLatin1String("MDEXM_DT") || !Fld(usl, "MDEXM_DT")->IsNull()) return;
  try {
    DataSetEnsureEdit(usl);
    // The row is left in edit; it is posted when focus leaves the group, by F2 or by the
    // navigator.
    Fld(usl, "MDEXM_DT")->SetValue(FEntryDate);
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

void TfrmPersSluchMdExm::actSubstDtExecute() {
  if (!actSubstDt->isEnabled()) return;
  try {
    // The pending row is posted first, so a date just typed into it is in the table when the empty
    // ones are filled.
    PostIfEditing(ServicesTable());
    FDtMd->FillEmptyMdExmDt(FEntryDate);
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

void TfrmPersSluchMdExm::actLookupExecute() {
  // The selected column can change without any focus or row event, so the state is computed afresh
  // before it is relied on.
  UpdateActions();
  if (!actLookup->isEnabled()) return;
  try {
    const int grid = FocusedGrid();
    // An enabled action means that grid 1 or 2 is focused and has a selected field, so neither
    // needs checking here.
    const QString field = (grid == 1 ? dbgEhPrsSlMdExm : dbgEhPrsSlMdExmDS)->SelectedField()->FieldName();
    if (grid == 1) {
      // The services grid enables lookup on two columns only, so anything but the service code is
      // the staff set.
      if (field == QLatin1String("USL_CD_JOIN")) LookupUsl();
      else LookupMdPrsSet();
      return;
    }
    TDataSet* ds = DiagnosesTable();
    Word keyIdx = 0;
    QString caption;
    TDataSet* lookup = nullptr;
    if (field == QLatin1String("DSUN_CD")) {
      lookup = gDtMdLookup->GetDgnsLookupQry(QString(), keyIdx, caption);
    } else if (field == QLatin1String("DSTP_CD")) {
      lookup = gDtMdLookup->GetDsTpLookupDS(keyIdx, caption);
    } else {
      // The list of disease characters is taken as of the service's date, or the working date
      // while that is empty.
      const QVariant dt = Fld(ServicesTable(), "MDEXM_DT")->Value();
      lookup = gDtMdLookup->GetDsChLookupQry(VarIsClear(dt) ? WorkDate() : Fld(ServicesTable(), "MDEXM_DT")->AsDate(), keyIdx,
                                             caption);
    }
    if (lookup) ShowLookupEhForField(ds, field, lookup, false, keyIdx, caption);
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

void TfrmPersSluchMdExm::LookupUsl() {
  // The permitted service types become one comma-separated string: ids 3 and 7 give "3, 7". The
  // same text appears in the picker's caption.
  const QString types = gPrivVar ? gPrivVar->UslTpIdLst.join(QStringLiteral(", ")) : QString();
  // Prices are taken as of the working date, not the date in the row, and -1 stands in for the
  // institution when gGlbVar is absent.
  TIBQuery* lookup = gDtMdLookup->GetUslPriceLookupQry(gGlbVar ? gGlbVar->LpuId : -1, QStringLiteral("1"), types, VarNull(), true,
                                                       QString(), VarNull(), VarNull(), VarNull(), VarNull(), WorkDate());
  if (lookup)
    ShowLookupEhForField(ServicesTable(), QStringLiteral("USL_CD_JOIN"), lookup, false, 0,
                         QStringLiteral("Услуга для вида услуги: %1 и вида выборки 1").arg(types));
}

// The staff-set picker over the specialties of the row's service, in the case's department on the row's date.
void TfrmPersSluchMdExm::LookupMdPrsSet() {
  TDataSet* usl = ServicesTable();
  TMedPersSet* set = FDtMd->MedPersSet();
  // The set object belongs to the data module and is used again for each row, so its selection,
  // department, date and specialties are all set anew before the picker opens.
  set->SetSetId(Fld(usl, "MDPRSSET_ID")->Value());
  const QVariant podr = FDtMd->PrsSl()->PodrId();
  // A case without a department passes "-1" as the filter instead of an empty one.
  set->SetPodrFilter(VarIsClear(podr) ? QStringLiteral("-1") : VarToStr(podr));
  const QVariant dt = Fld(usl, "MDEXM_DT")->Value();
  set->SetOnDate(VarIsClear(dt) ? WorkDate() : Fld(usl, "MDEXM_DT")->AsDate());
  QVariant spc;
  FDtMd->GetUslMdSpcIdSet(Fld(usl, "USL_ID")->AsInteger(), spc);
  set->SetMdSpcFilter(spc);
  // Cancel returns before the row is put into edit, so the service keeps its staff set.
  if (!SelectMedPersSet(FDtMd->DtMdObj(), *set)) return;
  DataSetEnsureEdit(usl);
  Fld(usl, "MDPRSSET_ID")->SetValue(VarIsClear(set->SetId()) ? VarNull() : set->SetId());
}

void TfrmPersSluchMdExm::actFieldClearExecute() {
  if (!actFieldClear->isEnabled()) return;
  try {
    const int grid = FocusedGrid();
    TDataSet* usl = ServicesTable();
    const TField* f = grid == 1 ? dbgEhPrsSlMdExm->SelectedField() : nullptr;
    // The column shows only a description, while the link itself is MDPRSSET_ID. The id is cleared
    // too, or the row would still refer to the staff set.
    if (f && f->FieldName() == QLatin1String("MDPRSSET_DESCR")) {
      DataSetEnsureEdit(usl);
      Fld(usl, "MDPRSSET_ID")->Clear();
    }
    // The cast gives both branches of the conditional one type, as it cannot choose between a
    // QWidget pointer and a grid pointer unaided in the general helper call; with neither grid
    // focused nothing is cleared.
    if (grid) ClearDbControlField(grid == 1 ? static_cast<QWidget*>(dbgEhPrsSlMdExm) : dbgEhPrsSlMdExmDS);
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

void TfrmPersSluchMdExm::actSetDSUnCdAberExecute() {
  // Refreshed first because the row's date, which decides whether the action is allowed, may have
  // been changed since the last update.
  UpdateActions();
  if (!actSetDSUnCdAber->isEnabled()) return;
  TDataSet* usl = ServicesTable();
  FDtMd->AddAberDs(Fld(usl, "VISMD_CD")->Value(), Fld(usl, "USL_ID")->AsInteger());
}

void TfrmPersSluchMdExm::actOkExecute() {
  // Outside entry mode there is nothing to write, so OK simply closes the dialog.
  if (FMode != 1) {
    accept();
    return;
  }
  // When saving reports failure the dialog stays open, with the entries still in its tables.
  if (FDtMd->SaveMdExmResults(FDtMd->PrsSl())) accept();
}

void TfrmPersSluchMdExm::actCancelExecute() { reject(); }

// ---------------------------------------------------------------- results entry of a case

bool ExecPrsSlMdExm(TDtMdObj* dtMdObj, int prsSlId, bool entry) {
  // Each check that fails before the dialog opens ends with false or, if the patient cannot be
  // loaded, with an exception, so callers have to be ready for both.
  TDtMdPersSluchEdt dm(nullptr, dtMdObj);
  if (!dm.OpenPrsSl(prsSlId)) return false;
  // Set up once the case is open, so the module's tables are closed on every later way out,
  // including a thrown exception.
  const auto done = qScopeGuard([&dm] { dm.CloseAll(); });
  TPerson* person = dm.Person();
  person->SetId(dm.PrsSl()->PrsCd());
  const QDate work = WorkDate();
  if (!person->LoadOnDate(work)) throw Exception(person->LastError());
  // The results are entered against the services of the scheme, so a case without one is turned
  // away before the dialog is built.
  if (dm.IBqryPrsSlUslEdt->IsEmpty()) {
    ShowErrorMsg(QStringLiteral("Для случая обследования не сформирована схема."));
    return false;
  }
  TIBQuery* row = dm.IBqryPrsSlEdt;
  TField* created = Fld(row, "PRSSL_DT_CREATE");
  // The patient's right to this type of service is checked as of the day the case was created, or
  // the working date if that is null.
  if (!dm.CheckPrsScStForUslTp(Fld(row, "USLTP_ID")->Value(), person->Id(), created->IsNull() ? work : created->AsDate())) {
    ShowErrorMsg(dm.LastError());
    return false;
  }
  // Declared after dm and the guard, so it is destroyed first and lets go of the tables while they
  // are still open.
  TfrmPersSluchMdExm f;
  f.SetDtMdPersSluchEdt(&dm);
  // Entry runs in mode 1, where OK saves; viewing runs in mode 4, which showEvent turns into
  // read-only grids and tables.
  f.SetMode(entry ? 1 : 4);
  // The dialog is not shown if the results cannot be loaded. In viewing mode true means only that
  // OK was pressed, not that anything was saved.
  return dm.LoadMdExmResults(prsSlId) && f.exec() == QDialog::Accepted;
}
