// The register window: its controls, actions and life cycle.
#include "Pers.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DBTextExt.h"
#include "DMImage.h"
#include "DMObj.h"
#include "DMPers.h"
#include "DMQry.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "HelpViewer.h"
#include "IBQuery.h"
#include "UnGlbVar.h"
#include "VarUtils.h"
#include "WinMsg.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

// QPointer turns null by itself when the window is destroyed, so a test for null tells whether the
// register is open.
QPointer<TfrmPers> frmPers;

namespace {
constexpr int cHelpContext = 101;

QLineEdit *NewEdit(QWidget *parent, const char *name, int maxLen) {
  auto *e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(name));
  // Zero keeps Qt's default limit. The date and СНИЛС edits pass it because their input mask fixes
  // the length.
  if (maxLen > 0)
    e->setMaxLength(maxLen);
  return e;
}

// A panel of captioned edits, one a row.
QWidget *EditPanel(QWidget *parent, int index,
                   const QList<QPair<const char *, QLineEdit *>> &edits) {
  auto *pnl = new QWidget(parent);
  pnl->setObjectName(QStringLiteral("pnlSearchKind%1").arg(index));
  auto *lay = new QVBoxLayout(pnl);
  lay->setContentsMargins(0, 0, 0, 0);
  for (const auto &[caption, edit] : edits) {
    // The edits were created on the search box; here they move to the panel, so hiding the panel
    // hides them too.
    edit->setParent(pnl);
    lay->addWidget(new QLabel(QString::fromUtf8(caption), pnl));
    lay->addWidget(edit);
  }
  lay->addStretch(1);
  return pnl;
}

// A caption with the text of a field of the current row beside it.
TDBTextExt *AddFieldText(QGridLayout *grid, int row, int col,
                         const char *caption, TDataSource *source,
                         const char *field) {
  // The grid must already be installed on a widget, or the parent would be null. Both callers make
  // it with that widget as its constructor argument.
  QWidget *parent = grid->parentWidget();
  grid->addWidget(new QLabel(QString::fromUtf8(caption), parent), row, col);
  auto *text = new TDBTextExt(parent);
  text->setObjectName(QStringLiteral("dbt") + QLatin1String(field));
  text->SetEndEllipsis(true);
  const QString name = QLatin1String(field);
  // The field is looked up by name at each call, so the text follows a dataset that is reopened or
  // replaced. A closed or empty dataset, or one without the field, gives an empty text and no
  // error.
  text->SetField([source, name]() -> QString {
    TDataSet *ds = source->DataSet();
    if (!ds || !ds->Active() || ds->IsEmpty() || !ds->FindField(name))
      return QString();
    return ds->FieldByName(name)->DisplayText();
  });
  grid->addWidget(text, row, col + 1);
  return text;
}
} // namespace

// Sets up the frame only. The controls and data modules come from FormCreate at the first show, so
// code that may run before that tests DtMdPers for null.
TfrmPers::TfrmPers(QWidget *owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmPers"));
  setWindowTitle(QStringLiteral("Регистратура"));
  setWindowFlag(Qt::WindowMinMaxButtonsHint);
  // Closing destroys the window, and the destructor then releases the data.
  setAttribute(Qt::WA_DeleteOnClose);
  SetHelpContext(cHelpContext);
  move(0, 0);
  resize(1024, 574);
  frmPers = this;
}

TfrmPers::~TfrmPers() {
  QApplication::instance()->removeEventFilter(this);
  // A window that was never shown has no grids or sources to release.
  if (!DtMdPers)
    return;
  // The order matters: the grids let go of the sources, then the sources are deleted, and the
  // module whose queries they point to goes last.
  for (TDBGridEh *g : {dbgPers, dbgPersIns, dbgPersCrd})
    g->SetDataSource(nullptr);
  delete dSrcActive;
  delete dSrcPersIns;
  delete dSrcPersCrd;
  delete DtMdPers; // closes the patient query
}

void TfrmPers::FormCreate() {
  // setVisible calls this at every show; an existing DtMdPers means that the window is already
  // built.
  if (DtMdPers)
    return;
  DtMdQry = new TDtMdQry(this, DtMdObj);
  // Made without an owner, because the destructor has to delete it at a fixed point, after the
  // data sources.
  DtMdPers = new TDtMdPers(nullptr, DtMdObj);
  dSrcPersIns = new TDataSource(DtMdPers->IBqryPersIns);
  dSrcPersIns->AutoEdit = false;
  dSrcPersCrd = new TDataSource(DtMdPers->IBqryPersCrd);
  dSrcPersCrd->AutoEdit = false;
  // Follows the grid that was entered last: it starts on the patient query, and GridEnter gives it
  // another dataset. The navigator and the state panel work through it.
  dSrcActive = new TDataSource(DtMdPers->IBqryPers);
  dSrcActive->AutoEdit = false;
  dSrcActive->OnDataChange = [this](TDataSource *src, TField *) {
    StatusBarShowState(StatusBar, 1, src->DataSet());
  };
  dSrcActive->OnStateChange = dSrcActive->OnDataChange;
  // The module fills the address label state; the window then shows it.
  TDataSource *pers = DtMdPers->dSrcPers;
  // The capture saves the module's handler before the assignment replaces it, and the new handler
  // calls it first.
  pers->OnDataChange = [this, prev = pers->OnDataChange](TDataSource *src,
                                                         TField *field) {
    if (prev)
      prev(src, field);
    PersDataChange(field);
  };

  // The actions come first, since the menu and the toolbar built below take them in.
  BuildActions();
  auto *lay = new QVBoxLayout(this);
  lay->setContentsMargins(2, 2, 2, 2);
  auto *menu = new QMenuBar(this);
  QMenu *file = menu->addMenu(QStringLiteral("Файл"));
  for (QAction *a :
       {actFindPict, actIncLocate, actGoToFilter, actRefreshDS, actRecCount})
    file->addAction(a);
  file->addSeparator();
  file->addAction(actFormClose);
  QAction *help = menu->addAction(QStringLiteral("Помощь"));
  connect(help, &QAction::triggered, this,
          [] { AppHelpContext(cHelpContext); });
  lay->setMenuBar(menu);
  auto *body = new QHBoxLayout();
  body->addWidget(BuildSearchBox());
  body->addWidget(BuildPersBox(), 1);
  lay->addLayout(body, 1);
  StatusBar = new TStatusBar(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  for (int w : {780, 100, 50})
    StatusBar->AddPanel(w);
  lay->addWidget(StatusBar);
  BuildPersActions();
  for (int i = 0; i < 3; ++i)
    StatusBarSetText(StatusBar, i, QString());
  FindDialog = new TFindDialog(this);
  connect(FindDialog, &TFindDialog::FindNext, this, [this] {
    // Without both a field and a source no search is made, but the focus still returns to
    // FFindControl.
    if (FFindField && FFindSource)
      FindTextInField(FindDialog, FFindField, FFindSource);
    if (FFindControl)
      FFindControl->setFocus();
  });
  connect(FindDialog, &QDialog::finished, this, [this] {
    if (FFindControl)
      FFindControl->setFocus();
  });
  chBxChildOnly->setChecked(false);
  ShowAddrLabels(true);
  // From here on eventFilter sees events of the whole application, so it is installed once the
  // controls exist. The destructor removes it.
  QApplication::instance()->installEventFilter(this);
  UpdateActions();
}

void TfrmPers::BuildActions() {
  actFormClose =
      NewWindowAction(this, QStringLiteral("Закрыть"), "actFormClose",
                      QKeySequence(Qt::ALT | Qt::Key_X), "DOOROPEN");
  actFindPict =
      NewWindowAction(this, QStringLiteral("Поиск по шаблону"), "actFindPict",
                      QKeySequence(Qt::CTRL | Qt::Key_F), "FINDTMPL");
  actIncLocate = NewWindowAction(
      this, QStringLiteral("Поиск по первому вхождению"), "actIncLocate",
      QKeySequence(Qt::CTRL | Qt::Key_I), "FINDINCR");
  // A toggle: incremental search stays on until it is switched off, and FormDeactivate switches it
  // off too.
  actIncLocate->setCheckable(true);
  actGoToFilter =
      NewWindowAction(this, QStringLiteral("Переход к фильтру"),
                      "actGoToFilter", QKeySequence(Qt::CTRL | Qt::Key_G));
  actRefreshDS =
      NewWindowAction(this, QStringLiteral("Обновить"), "actRefreshDS",
                      QKeySequence(Qt::CTRL | Qt::Key_R), "REFRESH");
  actRecCount =
      NewWindowAction(this, QStringLiteral("Количество записей"), "actRecCount",
                      QKeySequence(Qt::ALT | Qt::Key_C));
  // Goes through close(), so closeEvent can still refuse when an owned window stays open.
  connect(actFormClose, &QAction::triggered, this, &QWidget::close);
  connect(actFindPict, &QAction::triggered, this,
          [this] { actFindPictExecute(); });
  connect(actIncLocate, &QAction::triggered, this,
          [this] { actIncLocateExecute(); });
  connect(actGoToFilter, &QAction::triggered, this,
          [this] { actGoToFilterExecute(); });
  connect(actRefreshDS, &QAction::triggered, this,
          [this] { actRefreshDSExecute(); });
  connect(actRecCount, &QAction::triggered, this,
          [this] { actRecCountExecute(); });
}

QWidget *TfrmPers::BuildSearchBox() {
  grBxSearch = new QGroupBox(QStringLiteral("Поиск"), this);
  grBxSearch->setObjectName(QStringLiteral("grBxSearch"));
  grBxSearch->setFixedWidth(155);
  auto *lay = new QVBoxLayout(grBxSearch);
  auto *rdGrp = new QGroupBox(QStringLiteral("По"), grBxSearch);
  auto *rdLay = new QVBoxLayout(rdGrp);
  rdGrpPrsSearchKind = new QButtonGroup(this);
  // The position in this array is the button's id and also the index of its panel in
  // pnlSearchKind. Panels 0 to 4 are built below; the last kind, id 5, has no edits and no panel.
  const char *kinds[] = {"ФИО",           "Код пациента", "Серия, № полиса",
                         "Дате рождения", "СНИЛС",        "Все"};
  for (int i = 0; i < 6; ++i) {
    rbPrsSearchKind[i] = new QRadioButton(QString::fromUtf8(kinds[i]), rdGrp);
    rdGrpPrsSearchKind->addButton(rbPrsSearchKind[i], i);
    rdLay->addWidget(rbPrsSearchKind[i]);
  }
  rbPrsSearchKind[0]->setChecked(true);
  connect(rdGrpPrsSearchKind, &QButtonGroup::idClicked, this,
          [this] { rdGrpPrsSearchKindClick(); });
  lay->addWidget(rdGrp);

  lEdPrsSurName = NewEdit(grBxSearch, "lEdPrsSurName", 40);
  lEdPrsName = NewEdit(grBxSearch, "lEdPrsName", 40);
  lEdPrsPatronymic = NewEdit(grBxSearch, "lEdPrsPatronymic", 40);
  lEdPrsCd = NewEdit(grBxSearch, "lEdPrsCd", 10);
  lEdPrsInsPolicySer = NewEdit(grBxSearch, "lEdPrsInsPolicySer", 16);
  lEdPrsInsPolicyNmb = NewEdit(grBxSearch, "lEdPrsInsPolicyNmb", 24);
  mEdPrsDtBith = NewEdit(grBxSearch, "mEdPrsDtBith", 0);
  // With a mask, text() drops the blanks but keeps the separators: an untouched date reads as ".."
  // and not as an empty string. Code that tests these two edits for emptiness must allow for that.
  mEdPrsDtBith->setInputMask(QStringLiteral("99.99.9999;_"));
  mEdPrsSNILS = NewEdit(grBxSearch, "mEdPrsSNILS", 0);
  mEdPrsSNILS->setInputMask(QStringLiteral("999-999-999 99;_"));
  pnlSearchKind[0] = EditPanel(grBxSearch, 0,
                               {{"Фамилия:", lEdPrsSurName},
                                {"Имя:", lEdPrsName},
                                {"Отчество:", lEdPrsPatronymic}});
  pnlSearchKind[1] = EditPanel(grBxSearch, 1, {{"Код:", lEdPrsCd}});
  pnlSearchKind[2] = EditPanel(
      grBxSearch, 2,
      {{"Серия:", lEdPrsInsPolicySer}, {"№ полиса:", lEdPrsInsPolicyNmb}});
  pnlSearchKind[3] =
      EditPanel(grBxSearch, 3, {{"Дата рождения:", mEdPrsDtBith}});
  pnlSearchKind[4] = EditPanel(grBxSearch, 4, {{"СНИЛС:", mEdPrsSNILS}});
  for (QWidget *p : pnlSearchKind)
    lay->addWidget(p);
  // Enter starts the same search as the button. For the masked edits Qt emits returnPressed only
  // when the input satisfies the mask, so Enter in a half-typed date does nothing.
  for (QLineEdit *e : SearchInputs())
    connect(e, &QLineEdit::returnPressed, this,
            [this] { btnSearchClick(btnSearch); });

  chBxChildOnly = new QCheckBox(QStringLiteral("Только дети"), grBxSearch);
  chBxChildOnly->setObjectName(QStringLiteral("chBxChildOnly"));
  chBxPrsDtEndExclude =
      new QCheckBox(QStringLiteral("Исключить выбывших"), grBxSearch);
  chBxPrsDtEndExclude->setObjectName(QStringLiteral("chBxPrsDtEndExclude"));
  chBxPrsHist = new QCheckBox(QStringLiteral("Показать историю"), grBxSearch);
  chBxPrsHist->setObjectName(QStringLiteral("chBxPrsHist"));
  btnSearch = new QPushButton(QStringLiteral("Найти"), grBxSearch);
  btnSearch->setObjectName(QStringLiteral("btnSearch"));
  connect(btnSearch, &QPushButton::clicked, this,
          [this] { btnSearchClick(btnSearch); });
  for (QWidget *w : std::initializer_list<QWidget *>{
           chBxChildOnly, chBxPrsDtEndExclude, chBxPrsHist, btnSearch})
    lay->addWidget(w);
  lay->addStretch(1);
  return grBxSearch;
}

// The single list of search edits, valid once BuildSearchBox has created them. A new edit has to
// be added here to react to Enter.
QList<QLineEdit *> TfrmPers::SearchInputs() const {
  return {lEdPrsSurName, lEdPrsName,         lEdPrsPatronymic,
          lEdPrsCd,      lEdPrsInsPolicySer, lEdPrsInsPolicyNmb,
          mEdPrsDtBith,  mEdPrsSNILS};
}

// Relies on FormCreate having made the data sources and the actions before this call.
QWidget *TfrmPers::BuildPersBox() {
  grBxPers = new QGroupBox(QStringLiteral("Паспортные данные"), this);
  grBxPers->setObjectName(QStringLiteral("grBxPers"));
  auto *lay = new QVBoxLayout(grBxPers);
  auto *tools = new QToolBar(grBxPers);
  tools->setObjectName(QStringLiteral("tlBarPers"));
  dbNavPers = new TDBNavigatorExt(tools);
  dbNavPers->setObjectName(QStringLiteral("dbNavPers"));
  // Bound to dSrcActive and not to the patient source, so the buttons move through the grid that
  // was entered last.
  dbNavPers->ShowMoveButtonsOnly(dSrcActive);
  tools->addWidget(dbNavPers);
  tools->addSeparator();
  for (QAction *a : {actFindPict, actIncLocate, actRefreshDS})
    tools->addAction(a);
  lay->addWidget(tools);

  auto *top = new QHBoxLayout();
  dbgPers = new TDBGridEh(grBxPers);
  dbgPers->setObjectName(QStringLiteral("dbgPers"));
  SetupPersGrid();
  top->addWidget(dbgPers, 1);
  auto *crd = new QWidget(grBxPers);
  crd->setObjectName(QStringLiteral("pnlPersCrd"));
  crd->setFixedWidth(230);
  auto *crdLay = new QGridLayout(crd);
  crdLay->setContentsMargins(0, 0, 0, 0);
  dbgPersCrd = new TDBGridEh(crd);
  dbgPersCrd->setObjectName(QStringLiteral("dbgPersCrd"));
  dbgPersCrd->setToolTip(QStringLiteral("Картотека"));
  SetupCrdGrid();
  // Spans both columns, because each line below it takes one for the caption and one for the text.
  crdLay->addWidget(dbgPersCrd, 0, 0, 1, 2);
  AddFieldText(crdLay, 1, 0, "Подразделение:", dSrcPersCrd, "PODR_NAME_JOIN");
  AddFieldText(crdLay, 2, 0, "Дата оформления:", dSrcPersCrd, "PRSCRD_DT_BEG");
  // The empty caption holds the first column, so this text lines up with the others.
  AddFieldText(crdLay, 3, 0, "", dSrcPersCrd, "C_PRSCRD_IN_ARCHIVE");
  AddFieldText(crdLay, 4, 0, "Регистратор:", dSrcPersCrd, "USER_DESCR");
  top->addWidget(crd);
  lay->addLayout(top, 3);
  dbgPersIns = new TDBGridEh(grBxPers);
  dbgPersIns->setObjectName(QStringLiteral("dbgPersIns"));
  SetupInsGrid();
  lay->addWidget(dbgPersIns, 1);
  lay->addWidget(BuildDescrPanel());
  return grBxPers;
}

QWidget *TfrmPers::BuildDescrPanel() {
  auto *pnl = new QWidget(grBxPers);
  pnl->setObjectName(QStringLiteral("pnlPrsDescr"));
  auto *grid = new QGridLayout(pnl);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("Адрес мест рег:"), pnl), 0, 0);
  lblPrsAddrReg = new QLabel(pnl);
  lblPrsAddrReg->setObjectName(QStringLiteral("lblPrsAddrReg"));
  grid->addWidget(lblPrsAddrReg, 0, 1, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Адрес мест жит:"), pnl), 1, 0);
  lblPrsAddrPlc = new QLabel(pnl);
  lblPrsAddrPlc->setObjectName(QStringLiteral("lblPrsAddrPlc"));
  grid->addWidget(lblPrsAddrPlc, 1, 1, 1, 3);
  // Reads the patient source and not dSrcActive, so the panel keeps describing the patient while
  // another grid is active.
  TDataSource *src = DtMdPers->dSrcPers;
  const struct {
    const char *Caption;
    const char *Field;
  } texts[] = {{"Серия № пасп:", "C_PRS_PASP_SER_NMB"},
               {"Участок:", "C_UCH_DESCR"},
               {"Катег насел:", "L_CTGNAS_NAME"},
               {"СНИЛС:", "PRS_SNILS"},
               {"Группа здоровья:", "GRPZD_ID"},
               {"Соц статус:", "C_SCST_DESCR"},
               {"Льгота:", "C_PRVLG_DESCR"}};
  int i = 0;
  for (const auto &t : texts) {
    TDBTextExt *text =
        AddFieldText(grid, 2 + i / 2, (i % 2) * 2, t.Caption, src, t.Field);
    if (QLatin1String(t.Field) == QLatin1String("GRPZD_ID"))
      text->setToolTip(QStringLiteral("Текущая группа здоровья"));
    FDescrTexts.push_back(text);
    ++i;
  }
  // Only the text columns take up spare width; the captions keep their natural size.
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  return pnl;
}

void TfrmPers::SetupInsGrid() {
  dbgPersIns->SetReadOnly(true);
  dbgPersIns->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgPersIns->SetDataSource(dSrcPersIns);
  // Must follow SetDataSource, because ShowGridColumns works on the grid's data model.
  ShowGridColumns(dbgPersIns, {{"TPP_NAME", "Вид оплаты"},
                               {"PLCYTP_ID", "Вид полиса"},
                               {"PRSINS_POLICY_SER", "Серия"},
                               {"PRSINS_POLICY_NMB", "№"},
                               {"RGN_CD", "Код рег"},
                               {"INSC_CDE", "Код СМО"},
                               {"INSC_NAME", "Наименование СМО"},
                               {"PRSINS_DT_BEG", "Дата нач"},
                               {"PRSINS_DT_END", "Дата кон"}});
  // Called for the row being painted, which need not be the current record, so the end date is
  // read with RowValue and not from the field's current value. Rows that PersInsRowEnded reports
  // as ended by today are red; if the end date field is absent, the colour is left alone.
  dbgPersIns->OnGetCellParams = [](TDBGridEh *, int row, TField *field,
                                   TDBGridEh::TCellParams &p) {
    TDataSet *ds = field->DataSet();
    TField *end = ds->FindField(QStringLiteral("PRSINS_DT_END"));
    if (end &&
        PersInsRowEnded(ds->RowValue(row, end->Index()), QDate::currentDate()))
      p.Text = Qt::red;
  };
}

void TfrmPers::SetupCrdGrid() {
  dbgPersCrd->SetReadOnly(true);
  dbgPersCrd->SetDataSource(dSrcPersCrd);
  ShowGridColumns(dbgPersCrd, {{"C_PRSCRD_NMB_EXT", "№ амб карты"},
                               {"PODR_CD_JOIN", "Подр"}});
}

// The grid shows only the listed fields, in the list's order and with its
// titles.
void TfrmPers::ShowGridColumns(
    TDBGridEh *grid, const QList<QPair<const char *, const char *>> &columns) {
  QStringList names;
  for (const auto &[field, title] : columns) {
    grid->Column(QLatin1String(field)).Title = QString::fromUtf8(title);
    names << QLatin1String(field);
  }
  // The list is kept for each grid, because the layout has to be applied again whenever the model
  // is reset, for instance with another set of fields.
  FGridColumns[grid] = names;
  connect(grid->DataModel(), &QAbstractItemModel::modelReset, this,
          [this, grid] { ApplyGridColumns(grid); });
  // The connection above covers later resets only; this call lays out the columns that exist now.
  ApplyGridColumns(grid);
}

void TfrmPers::ApplyGridColumns(TDBGridEh *grid) {
  TDataSetModel *model = grid->DataModel();
  const QStringList &names = FGridColumns[grid];
  QHeaderView *header = grid->horizontalHeader();
  for (int c = 0; c < model->columnCount(); ++c) {
    const QString name = model->ColumnField(c)->FieldName();
    // These two columns need more than being listed: they also depend on FDspColumnsVisible, which
    // FormActivate sets.
    const bool dsp = name == QLatin1String("C_PRSDSP_EXISTS") ||
                     name == QLatin1String("C_PRSDSPNABL_EXISTS");
    grid->setColumnHidden(c, !names.contains(name) ||
                                 (dsp && !FDspColumnsVisible));
  }
  // Places the columns from left to right. A move into place i shifts only columns that are not
  // yet placed, so places before i stay right. If the first listed field sits at position 4, it
  // moves to 0 and the former 0 to 3 become 1 to 4.
  for (int i = 0; i < names.size(); ++i) {
    const int c = model->FieldColumn(names[i]);
    // A listed field that the dataset lacks gives a negative column and is passed over.
    if (c >= 0 && header->visualIndex(c) != i)
      header->moveSection(header->visualIndex(c), i);
  }
  if (grid == dbgPers)
    BindHistColumn();
}

// The index must be 0 to 2. The order, patients, insurance, cards, has to match the sources array
// in GridEnter.
TDBGridEh *TfrmPers::Grid(int index) const {
  TDBGridEh *grids[] = {dbgPers, dbgPersIns, dbgPersCrd};
  return grids[index];
}

// ---------------------------------------------------------------- life cycle

void TfrmPers::setVisible(bool visible) {
  // Has to come before the base call, which delivers showEvent, and showEvent already uses the
  // search edits and the grids.
  if (visible)
    FormCreate(); // the controls are shown with the window
  TFormBase::setVisible(visible);
}

void TfrmPers::showEvent(QShowEvent *event) {
  TFormBase::showEvent(event);
  RestoreSearchInputs();
  // Called directly, because checking a radio button from code does not emit idClicked.
  rdGrpPrsSearchKindClick();
  GridEnter(0);
}

bool TfrmPers::event(QEvent *event) {
  if (event->type() == cWmFormFree) {
    // Only the low seven bits of LParam are passed on, so the number is 0 to 127; a value of 0x85
    // arrives as 5. The cast requires that events of this type are created as TWinMsgEvent.
    ChildFormFree(int(static_cast<TWinMsgEvent *>(event)->LParam & 0x7F));
    return true;
  }
  if (event->type() == cWmFindPrs) {
    FindPrsMsg();
    return true;
  }
  // Activation can reach the window before FormCreate has run; these handlers need the data module
  // and the grids.
  if (event->type() == QEvent::WindowActivate && DtMdPers)
    FormActivate();
  if (event->type() == QEvent::WindowDeactivate && DtMdPers)
    FormDeactivate();
  return TFormBase::event(event);
}

void TfrmPers::FormActivate() {
  // Must be cleared before the next call, or UpdateActions would return at once.
  FActionsSuspended = false;
  UpdateActions();
  ActivateToolButton();
  // Read again at each activation, so a setting changed while another window was in front takes
  // effect on return.
  FDspColumnsVisible = gGlbVar && gGlbVar->UseDispUch;
  ApplyGridColumns(dbgPers);
}

void TfrmPers::FormDeactivate() {
  // A modal editor of the window's own works on the patient object: the
  // deactivation it causes leaves that object alone.
  if (DtMdPers->IBqryPers->Active() && !QApplication::activeModalWidget())
    LoadPerson(QStringLiteral("frmPers.FormDeactivate"));
  SetIncLocate(false);
  // Until the next activation UpdateActions returns at once and leaves the actions as they are.
  FActionsSuspended = true;
}

void TfrmPers::closeEvent(QCloseEvent *event) {
  // The owned windows are closed first. If one refuses, this window stays open and keeps its
  // search dialog.
  if (!CloseOwnedForms(this))
    return event->ignore();
  if (FindDialog)
    FindDialog->close();
  TFormBase::closeEvent(event);
}

void TfrmPers::keyPressEvent(QKeyEvent *event) {
  // Esc does not close the work window.
  if (event->key() == Qt::Key_Escape)
    return event->accept();
  TFormBase::keyPressEvent(event);
}

void TfrmPers::UpdateActions() {
  if (FActionsSuspended || !DtMdPers)
    return;
  TDataSet *q = DtMdPers->IBqryPers;
  const bool rows = q->Active() && !q->IsEmpty();
  actFindPict->setEnabled(rows);
  // Stays enabled while incremental search is on, even with no rows left, so that the user can
  // still switch it off.
  actIncLocate->setEnabled(rows || FIncLocate);
  // Needs an open query but no rows: an empty result can be read again.
  actRefreshDS->setEnabled(q->Active());
  UpdatePersActions();
}

void TfrmPers::GridEnter(int grid) {
  FActiveGrid = grid;
  TDataSource *sources[] = {DtMdPers->dSrcPers, dSrcPersIns, dSrcPersCrd};
  // Only the dataset behind dSrcActive changes, so whatever is bound to it follows without being
  // bound again.
  dSrcActive->SetDataSet(sources[grid]->DataSet());
  StatusBarShowState(StatusBar, 1, dSrcActive->DataSet());
  for (int i = 0; i < 3; ++i) {
    QPalette p = Grid(i)->horizontalHeader()->palette();
    // The active grid's header gets the highlight colour, and the other two get the window's
    // normal button colour back, which undoes an earlier highlight.
    p.setColor(QPalette::Button, i == grid ? QColor(166, 202, 240)
                                           : palette().color(QPalette::Button));
    Grid(i)->horizontalHeader()->setPalette(p);
  }
  MoveGridShortcuts(grid);
  // Entering a grid is not a data change, so the patient details are brought up to date by hand,
  // with no particular field given.
  if (grid == 0)
    PersDataChange(nullptr);
}
