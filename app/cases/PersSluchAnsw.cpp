/*
 * Shows and edits the questionnaire answers of one case: a base class supplies the frame
 * (navigator, status bar, OK and Cancel, pending check, report launch) and the questionnaire
 * window adds its grid, keys and actions. The two meet in Edited(), the dataset that the base
 * binds, checks for changes and cancels. The data module FDtMd has to be set before the window is
 * shown, because the first showEvent binds the grid and puts its own text handlers on the answer
 * field. Answers arrive by key, double click or pick list and stay in the dataset until Apply or
 * OK hands them to the data module.
 */
#include "PersSluchAnsw.h"
#include "FieldAccess.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "BrindleProc.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMPersSluchEdt.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "EdtControls.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "PlugInLaunch.h"
#include "RepPrm.h"
#include "UnPersSluch.h"
#include "VarUtils.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdint>
#include <initializer_list>

namespace {
constexpr int cHelpAnsw = 400;
// Report numbers for PrintReport, which narrows them to 8 bits, so a new one must not exceed 255.
constexpr int cRepAnsw = 54, cRepAnswEmpty = 55;


// The answer codes in key-list order and the texts the answer column shows.
const int cAnswKeys[] = {-1, 0, 1, 2};
// Runs parallel to cAnswKeys: the text at position i belongs to the key at position i, so "Да" at
// position 2 stands for code 1. A new answer has to be added to both lists, and the loops over
// cAnswKeys count to a literal 4.
const QStringList& AnswTexts() {
  static const QStringList texts = {QString(), QStringLiteral("Нет"), QStringLiteral("Да"), QStringLiteral("Не знаю")};
  return texts;
}

// NULL and the code -1 both show as an empty cell, though they are different values in the field.
QString AnswText(const TField* f) {
  if (f->IsNull()) return QString();
  const int v = f->AsInteger();
  for (int i = 0; i < 4; ++i)
    if (cAnswKeys[i] == v) return AnswTexts()[i];
  // A code outside the list, say 7, is shown as it is stored instead of being hidden.
  return f->AsString();
}

// A text of the pick list or a code as typed.
void SetAnswText(TField* f, const QString& text) {
  // The match is exact and case-sensitive after trimming: "Да" is found at 2 and stores code 1,
  // while a typed "2" is not in the list and goes to the field as a string. Clearing the cell
  // matches the first entry and stores -1, not NULL.
  const int i = AnswTexts().indexOf(text.trimmed());
  if (i >= 0) f->SetValue(cAnswKeys[i]);
  else f->SetAsString(text.trimmed());
}

// isAncestorOf does not count the widget itself, hence the separate comparison. An open cell
// editor is a descendant of the grid and so counts as inside it. A null on either side gives
// false.
bool IsInside(const QWidget* w, const QWidget* box) { return w && box && (w == box || box->isAncestorOf(w)); }
}  // namespace

// ---------------------------------------------------------------- the shared frame

TfrmPersSluchAnswBase::TfrmPersSluchAnswBase(QWidget* owner) : TFormBase(owner), dSrcActive(new TDataSource) {
  dSrcActive->OnStateChange = [this](TDataSource*, TField*) {
    StatusBarShowState(stBar, 1, dSrcActive->DataSet());
    UpdateActions();
  };
  // Only a default: the questionnaire replaces this handler in showEvent with RowChanged, which
  // still ends in UpdateActions.
  dSrcActive->OnDataChange = [this](TDataSource*, TField*) { UpdateActions(); };
}

TfrmPersSluchAnswBase::~TfrmPersSluchAnswBase() {
  // The field belongs to the data module's dataset, not to the window, so the handlers it had
  // before are put back. It must therefore still exist at this point. FTextField is null when the
  // window was never shown with data.
  if (FTextField) {
    FTextField->OnGetText = FPrevGetText;
    FTextField->OnSetText = FPrevSetText;
  }
  delete dSrcActive;
}

// Needs tlBar, so BuildFrame has to run first. The buttons take no focus: a click on one leaves
// the focus in the grid, and the lookup action depends on where the focus is.
QToolButton* TfrmPersSluchAnswBase::AddToolButton(QAction* action) {
  auto* b = new QToolButton(this);
  b->setDefaultAction(action);
  b->setFocusPolicy(Qt::NoFocus);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  tlBar->addWidget(b);
  return b;
}

// Remembers one field and its handlers for the destructor. A second call would overwrite them and
// the first field would never be restored, so it is to be called once per window.
void TfrmPersSluchAnswBase::SetFieldTexts(TField* field, std::function<void(TField*, QString&, bool)> getText,
                                          std::function<void(TField*, const QString&)> setText) {
  FTextField = field;
  FPrevGetText = field->OnGetText;
  FPrevSetText = field->OnSetText;
  field->OnGetText = std::move(getText);
  field->OnSetText = std::move(setText);
}

void TfrmPersSluchAnswBase::BuildFrame(QVBoxLayout* lay) {
  tlBar = new QToolBar(this);
  tlBar->setObjectName(QStringLiteral("tlBar"));
  dbNav = new TDBNavigatorExt(tlBar);
  dbNav->setObjectName(QStringLiteral("dbNav"));
  NavigatorSetEditHints(dbNav);
  for (int b = 0; b < TDBNavigatorExt::nbCount; ++b) {
    QToolButton* btn = dbNav->Button(TDBNavigatorExt::TNavigateBtn(b));
    // Without insert, delete and refresh the navigator offers no way to add or drop question rows
    // or to reread them.
    btn->setVisible(b != TDBNavigatorExt::nbInsert && b != TDBNavigatorExt::nbDelete && b != TDBNavigatorExt::nbRefresh);
  }
  connect(dbNav, &TDBNavigatorExt::ButtonClicked, this, [this](int b) {
    // Moving to another row can post the current one and fail. The exception is reported here
    // because Qt does not support exceptions leaving a slot.
    try {
      DataSetNavigate(dSrcActive->DataSet(), b);
    } catch (const std::exception& e) {
      AppHandleException(this, e);
    }
  });
  tlBar->addWidget(dbNav);
  lay->setMenuBar(tlBar);
  auto* prs = new QHBoxLayout();
  prs->addWidget(new QLabel(QStringLiteral("Пациент:"), this));
  lblPrsDescr = new QLabel(this);
  lblPrsDescr->setObjectName(QStringLiteral("lblPrsDescr"));
  prs->addWidget(lblPrsDescr, 1);
  lay->addLayout(prs);
}

void TfrmPersSluchAnswBase::AddOkCancel(QVBoxLayout* lay, QHBoxLayout* row, const QString& statusText) {
  QHBoxLayout* buttons = NewOkCancelRow(this, btnOk, btnCancel, QStringLiteral("OK"));
  row->addLayout(buttons);
  lay->addLayout(row);
  // The empty function makes NewAction connect nothing; the derived window connects its own OK
  // handler to this action.
  actOk = NewAction(QStringLiteral("OK"), "actOk", QKeySequence(), std::function<void()>());
  actCancel = NewAction(QStringLiteral("Отмена"), "actCancel", QKeySequence(), &TfrmPersSluchAnswBase::actCancelExecute);
  connect(btnOk, &QPushButton::clicked, actOk, &QAction::trigger);
  connect(btnCancel, &QPushButton::clicked, actCancel, &QAction::trigger);
  stBar = new TStatusBar(this);
  // Panel 0 holds the key hints, panel 1 the state of the dataset.
  for (int w : {420, 100, 100}) stBar->AddPanel(w);
  stBar->SetPanelText(0, statusText);
  lay->addWidget(stBar);
}

QAction* TfrmPersSluchAnswBase::NewAction(const QString& caption, const char* name, const QKeySequence& key,
                                         void (TfrmPersSluchAnswBase::*run)()) {
  return NewAction(caption, name, key, [this, run] { (this->*run)(); });
}

QAction* TfrmPersSluchAnswBase::NewAction(const QString& caption, const char* name, const QKeySequence& key,
                                         std::function<void()> run) {
  QAction* a = NewWindowAction(this, caption, name, key);
  // An action made with an empty function stays unconnected. The lambda keeps its own copy of run,
  // so the caller's function object may go out of scope.
  if (run) connect(a, &QAction::triggered, this, [this, a, run] {
      if (a->isEnabled()) RunClick(run);
    });
  return a;
}

// Needs the status bar from AddOkCancel and an Edited() that is already available. The state is
// shown once here, so the panel is filled without waiting for the next state change.
void TfrmPersSluchAnswBase::BindActive(TDBGridEh* grid, const std::vector<std::pair<QString, QString>>& columns) {
  dSrcActive->SetDataSet(Edited());
  grid->BindColumns(dSrcActive, columns);
  StatusBarShowState(stBar, 1, Edited());
}

// Counts both rows already posted but not yet applied and a changed row still in the editor. A row
// merely put into edit state, with nothing altered, is not pending.
bool TfrmPersSluchAnswBase::HasPending() const {
  TIBQuery* q = Edited();
  return q && q->Active() && (q->UpdatesPending() || (q->State() != dsBrowse && q->Modified()));
}

// Gives -1 while no data module is set.
int TfrmPersSluchAnswBase::CaseId() const { return FDtMd ? FDtMd->PrsSl()->Id() : -1; }

// The case travels through the global gReportPrm, which must be set before the report runs. The
// report gets the case id and not the rows on screen, so answers still pending are not passed to
// it.
void TfrmPersSluchAnswBase::PrintReport(int report) {
  if (ReportBuildRefused()) return;
  gReportPrm.PrsSlId.Set(CaseId());
  BrindleRunReport(FDtMd->DtMdObj()->Database(), std::uint8_t(report), 0, QString());
}

// The dataset outlives the window in the data module, so unsaved changes are cancelled there
// before the window closes.
void TfrmPersSluchAnswBase::actCancelExecute() {
  if (TIBQuery* q = Edited()) CancelEditOrUpdates(q);
  reject();
}

// ---------------------------------------------------------------- the questionnaire

TfrmPersSluchAnsw::TfrmPersSluchAnsw(QWidget* owner) : TfrmPersSluchAnswBase(owner) {
  setObjectName(QStringLiteral("frmPersSluchAnsw"));
  setWindowTitle(QStringLiteral("Анкета"));
  SetHelpContext(cHelpAnsw);
  BuildControls();
  resize(784, 500);
}

TfrmPersSluchAnsw::~TfrmPersSluchAnsw() {
  // The window may be closed from the diagnosis column, where ColumnEntered has switched the
  // keyboard to English.
  KbdLayoutRus();
  // The grid is a child widget and is destroyed only after the base destructor has deleted
  // dSrcActive, so it has to let go of the source here.
  dbgEhPrsSlAnsw->SetDataSource(nullptr);
}

// Null until the data module is set; callers test for it.
TIBQuery* TfrmPersSluchAnsw::Edited() const { return FDtMd ? FDtMd->IBqryPrsSlAnsw : nullptr; }

// The order matters: BuildFrame creates the tool bar that the buttons go to, and AddOkCancel
// creates actOk before it is connected.
void TfrmPersSluchAnsw::BuildControls() {
  auto* lay = new QVBoxLayout(this);
  BuildFrame(lay);
  actLookup = NewAction(QStringLiteral("Справочник"), "actLookup", QKeySequence(Qt::CTRL | Qt::Key_Return),
                        [this] { actLookupExecute(); });
  actLookup->setToolTip(QStringLiteral("Вызов справочника"));
  actPrintAnsw = NewAction(QStringLiteral("Печать заполненной анкеты"), "actPrintAnsw", QKeySequence(Qt::CTRL | Qt::Key_P),
                           [this] { actPrintAnswExecute(); });
  actPrintAnswEmpty = NewAction(QStringLiteral("Печать пустой анкеты"), "actPrintAnswEmpty", QKeySequence(),
                                [this] { actPrintAnswEmptyExecute(); });
  actPrsSlAnswApply = NewAction(QStringLiteral("Применить"), "actPrsSlAnswApply", QKeySequence(Qt::CTRL | Qt::Key_A),
                                [this] { actPrsSlAnswApplyExecute(); });
  actPrsSlAnswApply->setToolTip(QStringLiteral("Применить изменения"));
  actAnswClear = NewAction(QStringLiteral("Очистить"), "actAnswClear", QKeySequence(), [this] { actAnswClearExecute(); });
  actAnswClear->setToolTip(QStringLiteral("Удалить все ответы"));
  AddToolButton(actLookup);
  pmPrint = new QMenu(this);
  pmPrint->addAction(actPrintAnsw);
  pmPrint->addAction(actPrintAnswEmpty);
  pmPrint->setDefaultAction(actPrintAnsw);
  // The button prints the default item; its menu stays open while the filled print is disabled.
  btnPrint = new QToolButton(this);
  btnPrint->setObjectName(QStringLiteral("btnPrint"));
  btnPrint->setText(QStringLiteral("Печать"));
  btnPrint->setFocusPolicy(Qt::NoFocus);
  btnPrint->setMenu(pmPrint);
  btnPrint->setPopupMode(QToolButton::MenuButtonPopup);
  // Triggering a disabled action does nothing, so a click while answers are pending prints
  // nothing.
  connect(btnPrint, &QToolButton::clicked, actPrintAnsw, &QAction::trigger);
  tlBar->addWidget(btnPrint);
  AddToolButton(actPrsSlAnswApply);
  AddToolButton(actAnswClear);

  auto* top = new QGridLayout();
  dtTmPck = NewDateEdit(this, "dtTmPck");
  dtTmPck->setDate(Today());
  edDoctCdNrs = new QLineEdit(this);
  edDoctCdNrs->setObjectName(QStringLiteral("edDoctCdNrs"));
  edDoctCdNrs->setProperty("Tag", 1);
  lblDoctDescrNrs = new QLabel(this);
  edMdSpcCdNrs = new QLineEdit(this);
  edMdSpcCdNrs->setObjectName(QStringLiteral("edMdSpcCdNrs"));
  edMdSpcCdNrs->setProperty("Tag", 2);
  lblMdSpcNameNrs = new QLabel(this);
  edUslCdNom = new QLineEdit(QStringLiteral("D06.05"), this);
  edUslCdNom->setObjectName(QStringLiteral("edUslCdNom"));
  edUslCdNom->setToolTip(QStringLiteral("Код услуги номенклатурный"));
  top->addWidget(new QLabel(QStringLiteral("Дата:"), this), 0, 0);
  top->addWidget(dtTmPck, 0, 1);
  top->addWidget(new QLabel(QStringLiteral("Код услуги ном:"), this), 0, 2);
  top->addWidget(edUslCdNom, 0, 3);
  top->addWidget(new QLabel(QStringLiteral("Код ср перс:"), this), 1, 0);
  top->addWidget(edDoctCdNrs, 1, 1);
  top->addWidget(lblDoctDescrNrs, 1, 2, 1, 2);
  top->addWidget(new QLabel(QStringLiteral("Спец ср перс:"), this), 2, 0);
  top->addWidget(edMdSpcCdNrs, 2, 1);
  top->addWidget(lblMdSpcNameNrs, 2, 2, 1, 2);
  top->setColumnStretch(3, 1);
  lay->addLayout(top);

  dbgEhPrsSlAnsw = new TDBGridEh(this);
  dbgEhPrsSlAnsw->setObjectName(QStringLiteral("dbgEhPrsSlAnsw"));
  dbgEhPrsSlAnsw->setProperty("Tag", 3);
  dbgEhPrsSlAnsw->setWordWrap(true);
  // Room for two lines of a wrapped question: with a line spacing of 16 the row is 2 * 16 + 6 = 38
  // pixels high.
  dbgEhPrsSlAnsw->verticalHeader()->setDefaultSectionSize(2 * fontMetrics().lineSpacing() + 6);
  // A double click steps the answer instead of opening the editor.
  dbgEhPrsSlAnsw->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                                  QAbstractItemView::SelectedClicked);
  // The filter sees keys before the grid does. Without it, AnyKeyPressed would open the cell
  // editor on N, Y or U instead of setting the answer.
  dbgEhPrsSlAnsw->installEventFilter(this);
  connect(dbgEhPrsSlAnsw, &QAbstractItemView::doubleClicked, this, [this] { dbgEhPrsSlAnswDblClick(); });
  // The focus and the column are set first because actLookupExecute returns at once unless the
  // grid has the focus and DSUN_CD is selected. Both changes also lead to UpdateActions, which
  // enables the action that is then triggered.
  connect(dbgEhPrsSlAnsw, &TDBGridEh::EditButtonClick, this, [this](TField*) {
    dbgEhPrsSlAnsw->setFocus();
    dbgEhPrsSlAnsw->SetSelectedField(QStringLiteral("DSUN_CD"));
    actLookup->trigger();
  });
  lay->addWidget(dbgEhPrsSlAnsw, 1);

  auto* info = new QGridLayout();
  lblDsName = new QLabel(this);
  lblDsName->setObjectName(QStringLiteral("lblDsName"));
  lblDsSet = new QLabel(this);
  lblDsSet->setObjectName(QStringLiteral("lblDsSet"));
  info->addWidget(new QLabel(QStringLiteral("Диагноз:"), this), 0, 0);
  info->addWidget(lblDsName, 0, 1);
  info->addWidget(new QLabel(QStringLiteral("Набор возможных диагнозов:"), this), 1, 0);
  info->addWidget(lblDsSet, 1, 1);
  info->setColumnStretch(1, 1);
  lay->addLayout(info);
  auto* row = new QHBoxLayout();
  row->addStretch(1);
  AddOkCancel(lay, row, QStringLiteral("F1 - помощь | N - Нет | Y - Да | U - Не знаю | Space - Нет ответа"));
  connect(actOk, &QAction::triggered, this, [this] { RunClick([this] { actOkExecute(); }); });
  // The lookup action depends on the focused widget, and a focus move raises no dataset event.
  connect(qApp, &QApplication::focusChanged, this, [this] { UpdateActions(); });
  UpdateActions();
}

void TfrmPersSluchAnsw::showEvent(QShowEvent* event) {
  TfrmPersSluchAnswBase::showEvent(event);
  // A window can be shown more than once, and a second pass would save the window's own text
  // handlers as the previous ones. Without a data module the flag stays unset, so a later show can
  // still bind.
  if (FShown || !FDtMd) return;
  FShown = true;
  SetFieldTexts(
      Fld(FDtMd->IBqryPrsSlAnsw, "ANSW_ID"), [](TField* f, QString& text, bool) { text = AnswText(f); },
      [](TField* f, const QString& text) { SetAnswText(f, text); });
  BindActive(dbgEhPrsSlAnsw, {{"QSTN_ID", "№"},
                              {"C_QSTNGRP_ID", "№ грп"},
                              {"C_QSTN_NAME", "Вопрос"},
                              {"C_ANSW_VAR", "Варианты ответа"},
                              {"C_DS_REQ", "Указ DS"},
                              {"ANSW_ID", "Ответ"},
                              {"DSUN_CD", "Диагноз /отклон"},
                              {"PRSSLANSW_NOTES", "Примечание"}});
  TDBGridEh* g = dbgEhPrsSlAnsw;
  for (const auto& [name, width] : std::initializer_list<std::pair<const char*, int>>{
           {"QSTN_ID", 36}, {"C_QSTNGRP_ID", 44}, {"C_QSTN_NAME", 300}, {"C_ANSW_VAR", 90}, {"C_DS_REQ", 54},
           {"ANSW_ID", 70}, {"DSUN_CD", 90}, {"PRSSLANSW_NOTES", 160}})
    g->Column(QLatin1String(name)).Width = width;
  g->Column(QStringLiteral("QSTN_ID")).ReadOnly = true;
  g->Column(QStringLiteral("C_QSTN_NAME")).ReadOnly = true;
  TColumnEh& dsReq = g->Column(QStringLiteral("C_DS_REQ"));
  dsReq.CheckBox = true;
  dsReq.ReadOnly = true;
  // The same texts that SetAnswText searches, so each picked entry maps back to its code.
  g->Column(QStringLiteral("ANSW_ID")).PickList = AnswTexts();
  g->Column(QStringLiteral("DSUN_CD")).Ellipsis = true;
  g->Column(QStringLiteral("PRSSLANSW_NOTES")).PickList = {QString(), QStringLiteral("Принимаю нитроглицерин"),
                                                            QStringLiteral("Курил в прошлом")};
  g->ApplyColumns();
  connect(g->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { ColumnEntered(); });
  // Takes the place of the base handler. The call below fills the labels for the row that is
  // already current.
  dSrcActive->OnDataChange = [this](TDataSource*, TField*) { RowChanged(); };
  RowChanged();
}

// The labels are blanked when there is no row, so they never keep the texts of an earlier one.
void TfrmPersSluchAnsw::RowChanged() {
  TIBQuery* q = Edited();
  const bool rows = q && q->Active() && !q->IsEmpty();
  lblDsName->setText(rows ? Fld(q, "DS_NAME_JOIN")->AsString() : QString());
  lblDsSet->setText(rows ? Fld(q, "C_DSUN_CD_SET")->AsString() : QString());
  UpdateActions();
}

bool TfrmPersSluchAnsw::InAnswerColumn() const {
  const TField* f = dbgEhPrsSlAnsw->SelectedField();
  return f && f->FieldName() == QLatin1String("ANSW_ID");
}

// The diagnosis column is typed in the English layout.
void TfrmPersSluchAnsw::ColumnEntered() {
  const TField* f = dbgEhPrsSlAnsw->SelectedField();
  const QString name = f ? f->FieldName() : QString();
  // currentChanged also fires on a move between rows. Only a change of column goes on, so moving
  // down within DSUN_CD does not switch the layout again.
  if (name == FLastColumn) return;
  if (name == QLatin1String("DSUN_CD")) KbdLayoutEng(this);
  else if (FLastColumn == QLatin1String("DSUN_CD")) KbdLayoutRus();
  FLastColumn = name;
  UpdateActions();
}

void TfrmPersSluchAnsw::UpdateActions() {
  // Serves as the sign that the actions exist: a call that comes before BuildControls has created
  // them returns here.
  if (!actPrsSlAnswApply) return;
  const bool pending = HasPending();
  actPrsSlAnswApply->setEnabled(pending);
  // Opposite to Apply: the filled form can be printed only when nothing waits to be applied.
  actPrintAnsw->setEnabled(!pending);
  const QWidget* w = focusWidget();
  // With the focus on a widget outside these two cases neither branch runs, and the lookup action
  // keeps its last state.
  if (w == edDoctCdNrs || w == edMdSpcCdNrs) {
    actLookup->setEnabled(true);
  } else if (IsInside(w, dbgEhPrsSlAnsw)) {
    const TField* f = dbgEhPrsSlAnsw->SelectedField();
    actLookup->setEnabled(f && f->FieldName() == QLatin1String("DSUN_CD"));
  }
}

// ---------------------------------------------------------------- answer keys

bool TfrmPersSluchAnsw::AnswerOfKey(const QKeyEvent* key, int& answer) {
  // Combinations with Ctrl or Alt are left alone, so shortcuts such as Ctrl+A for Apply still work
  // in the answer column.
  if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
  // Upper case lets small letters match. Mind the Russian layout: the Y key types "Н" and means
  // yes (1), although "Нет" begins with that letter, while no (0) is "Т" on the N key.
  const QString text = key->text().toUpper();
  // The keys by their place: the Cyrillic letters on them count the same.
  if (key->key() == Qt::Key_Space) answer = -1;
  else if (key->key() == Qt::Key_N || text == QStringLiteral("Т")) answer = 0;
  else if (key->key() == Qt::Key_Y || text == QStringLiteral("Н")) answer = 1;
  else if (key->key() == Qt::Key_U || text == QStringLiteral("Г")) answer = 2;
  else return false;
  return true;
}

bool TfrmPersSluchAnsw::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type t = event->type();
  // An open cell editor takes its keys itself; the grid sees them only while browsing its cells.
  if (watched == dbgEhPrsSlAnsw && (t == QEvent::KeyPress || t == QEvent::KeyRelease) && InAnswerColumn()) {
    int answer = 0;
    if (AnswerOfKey(static_cast<QKeyEvent*>(event), answer)) {
      // The answer is set on release, and the press is only swallowed so that it opens no editor.
      // A held key sends auto-repeat releases, which are swallowed too, so it sets the answer
      // once.
      if (t == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) SetAnswer(answer);
      return true;
    }
  }
  return TfrmPersSluchAnswBase::eventFilter(watched, event);
}

void TfrmPersSluchAnsw::SetAnswer(int answer) {
  TIBQuery* q = Edited();
  if (!q || !q->Active() || q->IsEmpty()) return;
  try {
    // A row already being edited is left in that state. Nothing is posted here: the change counts
    // as pending until it is applied or cancelled.
    if (q->State() == dsBrowse) q->Edit();
    Fld(q, "ANSW_ID")->SetValue(answer);
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

void TfrmPersSluchAnsw::dbgEhPrsSlAnswDblClick() {
  TIBQuery* q = Edited();
  if (!InAnswerColumn() || !q || !q->Active() || q->IsEmpty()) return;
  const TField* f = Fld(q, "ANSW_ID");
  const int cur = f->IsNull() ? -1 : f->AsInteger();
  // Steps -1, 0, 1, 2 and round again: from 2, at index 3, (3 + 1) % 4 gives index 0 and so -1.
  // NULL counts as -1 and goes to 0. A code not in the list falls back to -1.
  int next = cAnswKeys[0];
  for (int i = 0; i < 4; ++i)
    if (cAnswKeys[i] == cur) next = cAnswKeys[(i + 1) % 4];
  SetAnswer(next);
}

// ---------------------------------------------------------------- actions

void TfrmPersSluchAnsw::actLookupExecute() {
  UpdateActions();
  TIBQuery* q = Edited();
  const TField* f = dbgEhPrsSlAnsw->SelectedField();
  // The shortcut can fire from anywhere in the window, so the grid focus and the column are tested
  // here as well as in UpdateActions.
  if (!q || !q->Active() || q->IsEmpty() || !IsInside(focusWidget(), dbgEhPrsSlAnsw) || !f ||
      f->FieldName() != QLatin1String("DSUN_CD"))
    return;
  Word keyIdx = 0;
  QString caption;
  // The query is chosen by the set of possible diagnoses of the current question, so it is fetched
  // anew on each call. Null means failure, with the reason in LastErrMsg.
  TIBQuery* lookup = gDtMdLookup->GetDgnsLookupQry(Fld(q, "C_DSUN_CD_SET")->AsString(), keyIdx, caption);
  if (!lookup) {
    ShowErrorMsg(gDtMdLookup->LastErrMsg());
    return;
  }
  ShowLookupEhForField(q, QStringLiteral("DSUN_CD"), lookup, false, keyIdx, caption);
}

void TfrmPersSluchAnsw::actAnswClearExecute() { FDtMd->ResetAnswers(); }

// The window stays open either way, so the result is not looked at; OK uses it to decide whether
// to close.
void TfrmPersSluchAnsw::actPrsSlAnswApplyExecute() { FDtMd->ApplyPrsSlAnsw(); }

void TfrmPersSluchAnsw::actPrintAnswExecute() { PrintReport(cRepAnsw); }

void TfrmPersSluchAnsw::actPrintAnswEmptyExecute() { PrintReport(cRepAnswEmpty); }

// The answers are saved even when some question has none: the user is told which.
void TfrmPersSluchAnsw::actOkExecute() {
  // When saving fails the window stays open with the answers still in it.
  if (!FDtMd->ApplyPrsSlAnsw()) return;
  // The result is set before the check for unanswered questions, so the message that may follow
  // informs the user but does not undo the acceptance.
  SetModalResult(QDialog::Accepted);
  QString msg;
  if (!FDtMd->GetUnansweredQstn(CaseId(), msg)) ShowErrorMsg(msg);
}
