/*
 * Edits one patient visit in a single window: its header, its services and the diagnoses that go
 * with them. SetPrm copies the caller's block and creates the data module, the first show event
 * runs FormShow, and FormShow opens the client datasets, fills the combo boxes and ties both to
 * the controls. From then on bound boxes store themselves, the other controls write through small
 * handlers, and the data sources' change events carry values back to labels and combos. Applying
 * first gathers what is still only typed, then checks, saves and copies the keys back to the
 * caller. Every method that touches data relies on SetPrm having run, because the data module does
 * not exist before it.
 */
#include "PersVisEdt.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProcList.h"
#include "AppProcObj.h"
#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DMLookup.h"
#include "DMPersVisEdt.h"
#include "DMPrsDirEdt.h"
#include "DMImage.h"
#include "DMValidate.h"
#include "DTools2DataSet.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "EdtControls.h"
#include "Exceptions.h"
#include "FieldBinder.h"
#include "HelpViewer.h"
#include "IBQuery.h"
#include "OssidConst.h"
#include "PersDirEdt.h"
#include "PrsPageCtl.h"
#include "RepPrmCheckLst.h"
#include "StrList.h"
#include "UnFormFacade.h"
#include "UnPerson.h"
#include "UnSpcOccurSet.h"
#include "UnVisitMed.h"
#include "UnVisitUslOper.h"
#include "VarUtils.h"
#include "VisUslOper.h"
#include "WinMsg.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QScopeGuard>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Kinds of the controls, as the data module's look-up and clear know them.
enum TTag {
  // The numbers travel as the dynamic property "Tag" of the controls, and FocusedTag reads them
  // back to tell which field a command is meant for. Zero is what a control without the property
  // yields, so no kind may use it. The two functions below compare with plain numbers, so a
  // renumbered or added kind must be entered there too.
  tgMdPrsSet = 1, tgOperCd = 2, tgUslCd = 5, tgTpp = 6, tgDSUnCd = 7, tgDSChCd = 8, tgVisGl = 9,
  tgMdPrsSetDir = 11, tgMdHlpFrm = 13, tgPodr = 15, tgCntrct = 16, tgGrpZd = 17, tgRsltObr = 21,
  tgIshdZab = 22, tgPrfMd = 23, tgSpcOccur = 24, tgPrsPar = 25, tgPrsDir = 26, tgPrsInsW = 27
};

// True for kinds that actLookup can serve. Tag 6 passes through the range 5 to 8, while 9 and 13,
// the two tagged combo boxes filled with their own items, fall between the ranges and leave the
// lookup action disabled, as does 0 for an untagged control.
bool IsLookupTag(int tag) {
  return tag == 1 || tag == 2 || (tag >= 5 && tag <= 8) || tag == 11 || (tag >= 15 && tag <= 17) ||
         (tag >= 21 && tag <= 27);
}

// Splits the work of actFieldClearExecute: these kinds are cleared by the data module's
// ClearField, the rest by ClearDbControlField on the focused widget. Tag 1, the staff set, goes to
// the module, while tag 5, the service code, is cleared through its own box.
bool IsModuleClearTag(int tag) {
  return tag == 1 || tag == 2 || tag == 9 || tag == 11 || tag == 13 || tag == 16 || tag == 17;
}

const QString cClearHint = QStringLiteral("Очистить поле (Shift+F4)");
const QString cClearAllHint = QStringLiteral("Удалить все (Ctrl+Shift+Del)");

// A tag of 0 sets no property at all, which reads back as 0 in FocusedTag, so such a box offers no
// lookup.
QLineEdit* NewEdit(QWidget* owner, const char* name, int tag = 0, bool readOnly = false) {
  auto* e = new QLineEdit(owner);
  e->setObjectName(QLatin1String(name));
  e->setReadOnly(readOnly);
  if (tag) e->setProperty("Tag", tag);
  return e;
}

QLabel* NewName(QWidget* owner, const char* name) {
  auto* l = new QLabel(owner);
  l->setObjectName(QLatin1String(name));
  SetNameColor(l);
  return l;
}

QComboBox* NewCombo(QWidget* owner, const char* name, int tag = 0) {
  auto* c = new QComboBox(owner);
  c->setObjectName(QLatin1String(name));
  if (tag) c->setProperty("Tag", tag);
  return c;
}

QCheckBox* NewCheck(QWidget* owner, const char* name, const QString& text) {
  auto* c = new QCheckBox(text, owner);
  c->setObjectName(QLatin1String(name));
  return c;
}

// The lookup colours of the controls whose value comes from a reference book.
void LookupColors(QWidget* w) { SetReqColors(w); }

// Any state but browsing counts, so a freshly appended row is "editing" even before something is
// typed into it. IsModified and the posting code depend on that.
bool IsEditing(const TDataSet* ds) { return ds->Active() && ds->State() != dsBrowse; }

// Looks at the current row only. A row with neither a service nor an operation is treated as blank
// throughout the form: it is not posted on leaving the panel, takes no diagnoses and cannot be
// copied or deleted.
bool HasUslOrOper(TDataSet* ds) {
  return ds->Active() && !ds->IsEmpty() &&
         (!ds->FieldByName(QStringLiteral("USL_ID"))->IsNull() || !ds->FieldByName(QStringLiteral("OPER_ID"))->IsNull());
}

// A null widget is inside nothing. Qt reports a null new focus when the application loses it, so
// that case counts as leaving the panel.
bool Inside(const QWidget* w, const QWidget* panel) { return w && panel && (w == panel || panel->isAncestorOf(w)); }

// A grid over a data source showing one column.
TDBGridEh* NewGrid(QWidget* owner, const char* name, TDataSource* src) {
  auto* g = new TDBGridEh(owner);
  g->setObjectName(QLatin1String(name));
  g->SetDataSource(src);
  g->SetReadOnly(true);
  return g;
}

}  // namespace

// ---------------------------------------------------------------------------
// Creation

TfrmPersVisEdt::TfrmPersVisEdt(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmPersVisEdt"));
  setWindowTitle(QStringLiteral("Выполнение услуги"));
  FSrcVisMd = new TDataSource();
  FSrcVisUsl = new TDataSource();
  FSrcVisDgns = new TDataSource();
  FSrcUslGrp = new TDataSource();
  FVisGlLst = std::make_unique<TStringList>(true);
  FPlcVisLst = std::make_unique<TStringList>(true);
  FAccTpLst = std::make_unique<TStringList>(true);
  // The actions must exist before the controls: the popup menu, the tool buttons and the captions
  // of the bottom buttons are all taken from them.
  BuildActions();
  BuildControls();
  resize(950, 684);
  FHelpTopic = QStringLiteral("%1::/VisMd.htm#VisMdEdt>main").arg(AppHelpFile());
  // The signal covers the whole application, not this window alone, so FocusChanged has to sort
  // out foreign widgets itself. Passing this as the context ends the connection together with the
  // form.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* o, QWidget* n) { FocusChanged(o, n); });
  // Returns at once here, since the data module is created later, in SetPrm. FormShow calls it
  // again when there is data to judge by.
  UpdateActions();
}

TfrmPersVisEdt::~TfrmPersVisEdt() {
  // The child widgets still live at this point, as the base class deletes them after this body, so
  // the combos can be emptied before the objects behind their items go. The data sources have no
  // parent and are deleted by hand, each detached from its dataset first.
  FreeLists();
  for (TDataSource* s : {FSrcVisMd, FSrcVisUsl, FSrcVisDgns, FSrcUslGrp}) {
    s->SetDataSet(nullptr);
    delete s;
  }
}

void TfrmPersVisEdt::BuildActions() {
  // Every action is created and connected in one way: the trigger runs the given member function
  // inside RunClick. Handlers that throw, such as mEdOssidHdIdExit for a bad month, therefore do
  // so within that wrapper and not directly in a Qt slot.
  auto act = [this](const QString& caption, const char* name, const QKeySequence& key, void (TfrmPersVisEdt::*run)(),
                    const QString& image = QString()) {
    QAction* a = NewWindowAction(this, caption, name, key, image);
    connect(a, &QAction::triggered, this, [this, run] { RunClick([this, run] { (this->*run)(); }); });
    return a;
  };
  actLookup = act(QStringLiteral("Справочник"), "actLookup", QKeySequence(Qt::CTRL | Qt::Key_Return),
                  &TfrmPersVisEdt::actLookupExecute);
  // The call to setShortcuts further down replaces the key given here, which is why Shift+F4 is
  // listed there again. Both keys run the same handler, and the tag of the focused control decides
  // what is cleared.
  actFieldClear = act(QStringLiteral("Очистить"), "actFieldClear", QKeySequence(Qt::SHIFT | Qt::Key_F4),
                      &TfrmPersVisEdt::actFieldClearExecute);
  // The window manager takes Alt+F4: the "clear all" buttons answer Ctrl+Shift+Del.
  actFieldClear->setShortcuts({QKeySequence(Qt::SHIFT | Qt::Key_F4), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete)});
  // The insert, delete and post actions of services and diagnoses start without keys. Both groups
  // use Ins, Ctrl+Del and F2, and Qt runs neither of two active actions that share a key in one
  // window, so SetGridShortcuts gives the keys to one group at a time.
  actVisUslIns = act(QStringLiteral("Добавить"), "actVisUslIns", {}, &TfrmPersVisEdt::actVisUslInsExecute, "DATASETINSERT");
  actVisUslDel = act(QStringLiteral("Удалить"), "actVisUslDel", {}, &TfrmPersVisEdt::actVisUslDelExecute, "DATASETDELETE");
  actVisUslPost = act(QStringLiteral("Записать"), "actVisUslPost", {}, &TfrmPersVisEdt::actVisUslPostExecute, "DATASETPOST");
  actVisDgnsIns = act(QStringLiteral("Добавить"), "actVisDgnsIns", {}, &TfrmPersVisEdt::actVisDgnsInsExecute, "DATASETINSERT");
  actVisDgnsDel = act(QStringLiteral("Удалить"), "actVisDgnsDel", {}, &TfrmPersVisEdt::actVisDgnsDelExecute, "DATASETDELETE");
  actVisDgnsPost = act(QStringLiteral("Записать"), "actVisDgnsPost", {}, &TfrmPersVisEdt::actVisDgnsPostExecute, "DATASETPOST");
  actVisUslCopy = act(QStringLiteral("Копировать"), "actVisUslCopy", QKeySequence(Qt::CTRL | Qt::Key_C),
                      &TfrmPersVisEdt::actVisUslCopyExecute, "COPY");
  actVisUslInsSchm = act(QStringLiteral("Добавить услуги из схемы"), "actVisUslInsSchm", {},
                         &TfrmPersVisEdt::actVisUslInsSchmExecute);
  actVisUslMoveAdd = act(QStringLiteral("Переместить в дополнительный список"), "actVisUslMoveAdd", {},
                         &TfrmPersVisEdt::actVisUslMoveAddExecute);
  actVisUslOperCdAddSet = act(QStringLiteral("Список дополнительных медицинских услуг"), "actVisUslOperCdAddSet", {},
                              &TfrmPersVisEdt::actVisUslOperCdAddSetExecute);
  actApply = act(QStringLiteral("Применить"), "actApply", QKeySequence(Qt::CTRL | Qt::Key_A), &TfrmPersVisEdt::actApplyExecute);
  actApplyAndClose = act(QStringLiteral("Применить и закрыть"), "actApplyAndClose", {},
                         &TfrmPersVisEdt::actApplyAndCloseExecute);
  actClose = act(QStringLiteral("Закрыть"), "actClose", {}, &TfrmPersVisEdt::actCloseExecute);
}

void TfrmPersVisEdt::BuildControls() {
  auto* lay = new QVBoxLayout(this);
  pnlPrsDescr = new QWidget(this);
  pnlPrsDescr->setObjectName(QStringLiteral("pnlPrsDescr"));
  auto* head = new QHBoxLayout(pnlPrsDescr);
  head->setContentsMargins(0, 0, 0, 0);
  lblPrsDescr = AddPersDescrLabel(pnlPrsDescr, head);
  lblPrsDescr->setObjectName(QStringLiteral("lblPrsDescr"));
  chBxUslPolicy = NewCheck(pnlPrsDescr, "chBxUslPolicy", QStringLiteral("Услуги по полису"));
  head->addWidget(chBxUslPolicy);
  connect(chBxUslPolicy, &QCheckBox::clicked, this, [this] { RunClick([this] { chBxUslPolicyClick(); }); });
  lay->addWidget(pnlPrsDescr);
  lay->addWidget(BuildVisMed());
  // The stretch factors share out spare height between services and diagnoses as 3 to 2, while the
  // header and the button row keep the height they need.
  lay->addWidget(BuildVisUsl(), 3);
  lay->addWidget(BuildVisDgns(), 2);
  lay->addWidget(BuildBottom());
}

QWidget* TfrmPersVisEdt::BuildVisMed() {
  // Serves all lookup buttons of the panel. It finds the editor through the window of the box, so
  // it captures nothing and can be static, which it must be because the buttons receive its
  // address. The focus moves first for two reasons: actLookupExecute reads the tag of the focused
  // control, and the focus change lets UpdateActions enable the action, as a disabled one ignores
  // trigger.
  static const TLookupHandler onLookup = [](QWidget* box) {
    if (auto* f = qobject_cast<TfrmPersVisEdt*>(box->window())) {
      box->setFocus();
      f->actLookup->trigger();
    }
  };
  pnlVisMed = new QWidget(this);
  pnlVisMed->setObjectName(QStringLiteral("pnlVisMed"));
  auto* v = new QVBoxLayout(pnlVisMed);
  v->setContentsMargins(0, 0, 0, 0);
  pnlVisMedPublic = new QWidget(pnlVisMed);
  pnlVisMedPublic->setObjectName(QStringLiteral("pnlVisMedPublic"));
  auto* g = new QGridLayout(pnlVisMedPublic);
  g->setContentsMargins(0, 0, 0, 0);
  QWidget* p = pnlVisMedPublic;
  dbDtTmPckVisDt = NewDateEdit(p, "dbDtTmPckVisDt");
  dbDtTmEhVisTm = new QTimeEdit(p);
  dbDtTmEhVisTm->setObjectName(QStringLiteral("dbDtTmEhVisTm"));
  dbDtTmEhVisTm->setDisplayFormat(QStringLiteral("HH:mm"));
  // Date and time share the single field VIS_DT, so neither box can be bound to it directly. Each
  // has a handler that replaces its own half and keeps the other.
  connect(dbDtTmPckVisDt, &QDateEdit::editingFinished, this, [this] { RunClick([this] { SetVisDate(); }); });
  connect(dbDtTmEhVisTm, &QTimeEdit::editingFinished, this, [this] { RunClick([this] { SetVisTime(); }); });
  dbEdEhPodrCdJoin = NewEdit(p, "dbEdEhPodrCdJoin", tgPodr);
  lblPodrName = NewName(p, "lblPodrName");
  dbEdEhMdPrsSetDescr = NewEdit(p, "dbEdEhMdPrsSetDescr", tgMdPrsSet, true);
  dbCmbBxEhVisGl = NewCombo(p, "dbCmbBxEhVisGl", tgVisGl);
  dbEdPrsCrdNmb = NewEdit(p, "dbEdPrsCrdNmb");
  dbDtTmPckVisMdDtNext = NewDateEdit(p, "dbDtTmPckVisMdDtNext");
  dbEdEhGrpZdCd = NewEdit(p, "dbEdEhGrpZdCd", tgGrpZd);
  dbLCmbBxUslGrp = NewCombo(p, "dbLCmbBxUslGrp");
  dbChBxVisMdRehab = NewCheck(p, "dbChBxVisMdRehab", QStringLiteral("Реабилитация"));
  int row = 0;
  // Places a caption in column col and its controls in the column after it, so a call with col 2
  // fills the right half of the same row. Labels get stretch 1 and other controls 0, which lets
  // the names take the spare width. The row number is captured by reference and is set back to 0
  // before the second grid is filled.
  auto line = [&](QGridLayout* grid, QWidget* owner, const QString& caption, std::initializer_list<QWidget*> ws, int col = 0) {
    grid->addWidget(new QLabel(caption, owner), row, col);
    auto* h = new QHBoxLayout();
    for (QWidget* w : ws) h->addWidget(w, qobject_cast<QLabel*>(w) ? 1 : 0);
    grid->addLayout(h, row, col + 1);
  };
  // The button puts the focus into its box before triggering, since actFieldClearExecute knows its
  // target only by the focused control. It takes no focus of its own, so the click cannot pull the
  // focus to the button instead.
  auto clearButton = [this](QLineEdit* box, const QString& hint) {
    auto* b = new QToolButton(box->parentWidget());
    b->setObjectName(box->objectName() + QStringLiteral("Clear"));
    b->setText(QStringLiteral("X"));
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QToolButton::clicked, this, [this, box] {
      box->setFocus();
      actFieldClear->trigger();
    });
    return b;
  };
  line(g, p, QStringLiteral("* Дата:"), {dbDtTmPckVisDt, new QLabel(QStringLiteral("Время:"), p), dbDtTmEhVisTm});
  line(g, p, QStringLiteral("Подразделение:"), {dbEdEhPodrCdJoin, NewLookupButton(dbEdEhPodrCdJoin, &onLookup), lblPodrName}, 2);
  ++row;
  QToolButton* setLookup = NewLookupButton(dbEdEhMdPrsSetDescr, &onLookup);
  setLookup->setToolTip(QStringLiteral("Выбор набора специалистов (Ctrl+Enter)"));
  line(g, p, QStringLiteral("* Мед перс выполнения:"),
       {dbEdEhMdPrsSetDescr, setLookup, clearButton(dbEdEhMdPrsSetDescr, cClearAllHint)});
  auto* glClear = new QToolButton(p);
  glClear->setObjectName(QStringLiteral("dbCmbBxEhVisGlClear"));
  glClear->setText(QStringLiteral("X"));
  glClear->setToolTip(cClearHint);
  glClear->setFocusPolicy(Qt::NoFocus);
  connect(glClear, &QToolButton::clicked, this, [this] {
    dbCmbBxEhVisGl->setFocus();
    actFieldClear->trigger();
  });
  line(g, p, QStringLiteral("Цель посещения:"), {dbCmbBxEhVisGl, glClear}, 2);
  ++row;
  line(g, p, QStringLiteral("№ зап журнал:"), {dbEdPrsCrdNmb});
  line(g, p, QStringLiteral("Дата след посещ:"), {dbDtTmPckVisMdDtNext}, 2);
  ++row;
  line(g, p, QStringLiteral("Группа здоровья:"), {dbEdEhGrpZdCd, NewLookupButton(dbEdEhGrpZdCd, &onLookup)});
  line(g, p, QStringLiteral("* Группа услуг:"), {dbLCmbBxUslGrp, dbChBxVisMdRehab}, 2);
  v->addWidget(pnlVisMedPublic);

  pnlVisMedOMS = new QWidget(pnlVisMed);
  pnlVisMedOMS->setObjectName(QStringLiteral("pnlVisMedOMS"));
  auto* o = new QGridLayout(pnlVisMedOMS);
  o->setContentsMargins(0, 0, 0, 0);
  p = pnlVisMedOMS;
  row = 0;
  dbEdEhRsltObrId = NewEdit(p, "dbEdEhRsltObrId", tgRsltObr);
  lblRsltObrName = NewName(p, "lblRsltObrName");
  dbEdEhPrfMdId = NewEdit(p, "dbEdEhPrfMdId", tgPrfMd);
  lblPrfMdName = NewName(p, "lblPrfMdName");
  dbEdEhIshdZabId = NewEdit(p, "dbEdEhIshdZabId", tgIshdZab);
  lblIshdZabName = NewName(p, "lblIshdZabName");
  dbCmbBxEhMdHlpFrm = NewCombo(p, "dbCmbBxEhMdHlpFrm", tgMdHlpFrm);
  dbCmbBxEhMdHlpFrm->setToolTip(cClearHint);
  dbEdEhPrsIdPar = NewEdit(p, "dbEdEhPrsIdPar", tgPrsPar);
  lblPrsDescrPar = NewName(p, "lblPrsDescrPar");
  dbEdPrsCsWeight = NewEdit(p, "dbEdPrsCsWeight");
  cmbBxPlcVis = NewCombo(p, "cmbBxPlcVis");
  line(o, p, QStringLiteral("* Рез обращ:"), {dbEdEhRsltObrId, NewLookupButton(dbEdEhRsltObrId, &onLookup), lblRsltObrName});
  line(o, p, QStringLiteral("* Проф медпом:"), {dbEdEhPrfMdId, NewLookupButton(dbEdEhPrfMdId, &onLookup), lblPrfMdName}, 2);
  ++row;
  line(o, p, QStringLiteral("* Исход забол:"), {dbEdEhIshdZabId, NewLookupButton(dbEdEhIshdZabId, &onLookup), lblIshdZabName});
  line(o, p, QStringLiteral("* Форма помощи:"), {dbCmbBxEhMdHlpFrm}, 2);
  ++row;
  line(o, p, QStringLiteral("Представитель:"), {dbEdEhPrsIdPar, NewLookupButton(dbEdEhPrsIdPar, &onLookup), lblPrsDescrPar});
  line(o, p, QStringLiteral("Вес пациента (кг):"), {dbEdPrsCsWeight}, 2);
  ++row;
  line(o, p, QStringLiteral("Место обращения:"), {cmbBxPlcVis});
  v->addWidget(pnlVisMedOMS);

  // These items are fixed and their data are the numbers stored in MDHLPFRM_ID. The blank item
  // with a null value lets the user empty the field and is also what SelectByValue picks for a
  // null. As nothing refills this box, FreeLists leaves it alone.
  dbCmbBxEhMdHlpFrm->addItem(QString(), QVariant());
  dbCmbBxEhMdHlpFrm->addItem(QStringLiteral("Экстренная"), 1);
  dbCmbBxEhMdHlpFrm->addItem(QStringLiteral("Неотложная"), 2);
  dbCmbBxEhMdHlpFrm->addItem(QStringLiteral("Плановая"), 3);
  for (QWidget* w : std::initializer_list<QWidget*>{dbEdEhPodrCdJoin, dbCmbBxEhVisGl, dbEdEhGrpZdCd, cmbBxPlcVis,
                                                   dbEdEhRsltObrId, dbEdEhIshdZabId, dbEdEhPrfMdId, dbEdEhPrsIdPar})
    LookupColors(w);
  // The activated signal comes from a choice by the user, not from setCurrentIndex, so showing a
  // record never writes back through these handlers.
  connect(dbCmbBxEhVisGl, &QComboBox::activated, this, [this] { RunClick([this] { StoreCombo(dbCmbBxEhVisGl, FDm->clDSVisMed(), "VISGL_CD"); }); });
  connect(dbLCmbBxUslGrp, &QComboBox::activated, this, [this] { RunClick([this] { StoreCombo(dbLCmbBxUslGrp, FDm->clDSVisMed(), "USLGRP_ID"); }); });
  connect(dbCmbBxEhMdHlpFrm, &QComboBox::activated, this, [this] { RunClick([this] { StoreCombo(dbCmbBxEhMdHlpFrm, FDm->clDSVisMed(), "MDHLPFRM_ID"); }); });
  connect(cmbBxPlcVis, &QComboBox::activated, this, [this] { RunClick([this] { cmbBxPlcVisClick(); }); });
  cmbBxPlcVis->installEventFilter(this);
  // Marks boxes whose items carry value objects instead of plain data; ItemValue reads the mark to
  // know how to get the value. A box filled through CmbBxAddItem needs it, and cmbBxOssidAccTp
  // gets it where it is built.
  for (QComboBox* b : {dbCmbBxEhVisGl, cmbBxPlcVis}) b->setProperty("ObjectItems", true);
  return pnlVisMed;
}

QWidget* TfrmPersVisEdt::BuildVisUsl() {
  static const TLookupHandler onLookup = [](QWidget* box) {
    if (auto* f = qobject_cast<TfrmPersVisEdt*>(box->window())) {
      box->setFocus();
      f->actLookup->trigger();
    }
  };
  grBxVisUsl = new QGroupBox(QStringLiteral("Услуга / Медицинская услуга"), this);
  grBxVisUsl->setObjectName(QStringLiteral("grBxVisUsl"));
  auto* h = new QHBoxLayout(grBxVisUsl);
  auto* left = new QVBoxLayout();
  dbgEhVisUsl = NewGrid(grBxVisUsl, "dbgEhVisUsl", FSrcVisUsl);
  // Several rows can be marked because actVisUslMoveAddExecute moves all selected services in one
  // go.
  dbgEhVisUsl->SetMultiSelect(true);
  dbgEhVisUsl->horizontalHeader()->hide();
  dbgEhVisUsl->setMaximumWidth(ScaleValue(170));
  dbgEhVisUsl->setContextMenuPolicy(Qt::CustomContextMenu);
  popMnVisUsl = new QMenu(this);
  popMnVisUsl->setObjectName(QStringLiteral("popMnVisUsl"));
  popMnVisUsl->addActions({actVisUslCopy, actVisUslInsSchm, actVisUslMoveAdd});
  connect(dbgEhVisUsl, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { popMnVisUsl->popup(dbgEhVisUsl->viewport()->mapToGlobal(pos)); });
  left->addWidget(dbgEhVisUsl, 1);
  h->addLayout(left);

  auto* right = new QVBoxLayout();
  pnlUslCntrct = new QWidget(grBxVisUsl);
  pnlUslCntrct->setObjectName(QStringLiteral("pnlUslCntrct"));
  auto* c = new QHBoxLayout(pnlUslCntrct);
  c->setContentsMargins(0, 0, 0, 0);
  dbEdEhCntrctDescr = NewEdit(pnlUslCntrct, "dbEdEhCntrctDescr", tgCntrct, true);
  QPalette pal = dbEdEhCntrctDescr->palette();
  pal.setColor(QPalette::Text, Qt::darkGreen);
  dbEdEhCntrctDescr->setPalette(pal);
  QToolButton* cntrctLookup = NewLookupButton(dbEdEhCntrctDescr, &onLookup);
  cntrctLookup->setToolTip(QStringLiteral("Вызов списка договоров (Ctrl+Enter)"));
  auto* cntrctClear = new QToolButton(pnlUslCntrct);
  cntrctClear->setObjectName(QStringLiteral("dbEdEhCntrctDescrClear"));
  cntrctClear->setText(QStringLiteral("X"));
  cntrctClear->setToolTip(cClearHint);
  cntrctClear->setFocusPolicy(Qt::NoFocus);
  connect(cntrctClear, &QToolButton::clicked, this, [this] {
    dbEdEhCntrctDescr->setFocus();
    actFieldClear->trigger();
  });
  c->addWidget(new QLabel(QStringLiteral("Договор:"), pnlUslCntrct));
  c->addWidget(dbEdEhCntrctDescr, 1);
  c->addWidget(cntrctLookup);
  c->addWidget(cntrctClear);
  right->addWidget(pnlUslCntrct);

  pnlUslStd = new QWidget(grBxVisUsl);
  pnlUslStd->setObjectName(QStringLiteral("pnlUslStd"));
  auto* g = new QGridLayout(pnlUslStd);
  g->setContentsMargins(0, 0, 0, 0);
  QWidget* p = pnlUslStd;
  int row = 0;
  auto put = [&](QLabel* label, std::initializer_list<QWidget*> ws, int col = 0) {
    g->addWidget(label, row, col);
    auto* hl = new QHBoxLayout();
    for (QWidget* w : ws) hl->addWidget(w, qobject_cast<QLabel*>(w) ? 1 : 0);
    g->addLayout(hl, row, col + 1);
  };
  auto caption = [p](const QString& text) { return new QLabel(text, p); };
  dbEdEhUslCdJoin = NewEdit(p, "dbEdEhUslCdJoin", tgUslCd);
  lblUslDescr = NewName(p, "lblUslDescr");
  lblUsl = caption(QStringLiteral("Услуга:"));
  lblUsl->setObjectName(QStringLiteral("lblUsl"));
  dbEdEhTppId = NewEdit(p, "dbEdEhTppId", tgTpp);
  lblTppName = NewName(p, "lblTppName");
  lblTpp = caption(QStringLiteral("Вид оплаты:"));
  lblTpp->setObjectName(QStringLiteral("lblTpp"));
  dbEdEhMdPrsSetDescrDir = NewEdit(p, "dbEdEhMdPrsSetDescrDir", tgMdPrsSetDir, true);
  cmbBxOssidAccTp = NewCombo(p, "cmbBxOssidAccTp");
  cmbBxOssidAccTp->setProperty("ObjectItems", true);
  mEdOssidHdId = NewEdit(p, "mEdOssidHdId");
  // Six digits with a dot after the fourth. The field OSSIDHD_ID holds the bare number, so 2024.05
  // in the box is 202405 in the data; ShowVisUsl puts the dot in and mEdOssidHdIdExit takes it
  // out.
  mEdOssidHdId->setInputMask(QStringLiteral("9999.99;_"));
  mEdOssidHdId->setMaxLength(7);
  mEdOssidHdId->setToolTip(QStringLiteral(
      "Год.месяц отчетного периода в формате ГГГГ.ММ, к которому относится услуга. Применяется только для "
      "корректирующего вида счета. "));
  dbEdEhPrsDirId = NewEdit(p, "dbEdEhPrsDirId", tgPrsDir);
  lblPrsDirDescr = NewName(p, "lblPrsDirDescr");
  btnPrsDirIns = new QPushButton(QStringLiteral("Н"), p);
  btnPrsDirIns->setObjectName(QStringLiteral("btnPrsDirIns"));
  btnPrsDirIns->setToolTip(QStringLiteral("Создать новое направление"));
  connect(btnPrsDirIns, &QPushButton::clicked, this, [this] { RunClick([this] { btnPrsDirInsClick(); }); });
  dbEdEhOperCd = NewEdit(p, "dbEdEhOperCd", tgOperCd);
  lblOperName = NewName(p, "lblOperName");
  dbEdVisUslUETCnt = NewEdit(p, "dbEdVisUslUETCnt");
  dbEdVisUslQty = NewEdit(p, "dbEdVisUslQty");
  lblVisUslUetQtty = NewName(p, "lblVisUslUetQtty");
  lblVisUslOperCdAddSet = NewName(p, "lblVisUslOperCdAddSet");
  lblVisUslOperCdAddSet->setText(QStringLiteral("<Не задано>"));
  lblVisUslOperCdAddSet->setCursor(Qt::PointingHandCursor);
  // A label has no click signal, so eventFilter watches for the mouse release on it.
  lblVisUslOperCdAddSet->installEventFilter(this);
  dbEdEhPrsInsWId = NewEdit(p, "dbEdEhPrsInsWId", tgPrsInsW);
  lblPrsInsWDescr = NewName(p, "lblPrsInsWDescr");
  btnPrsInsWIns = new QPushButton(QStringLiteral("Н"), p);
  btnPrsInsWIns->setObjectName(QStringLiteral("btnPrsInsWIns"));
  btnPrsInsWIns->setEnabled(false);
  dbEdVisUslCnt = NewEdit(p, "dbEdVisUslCnt");
  dbEdVisUslToothNmb = NewEdit(p, "dbEdVisUslToothNmb");
  dbChBxUslInOtherLpu = NewCheck(p, "dbChBxUslInOtherLpu", QStringLiteral("Услуга оказана в другом ЛПУ"));
  dbChBxVisUslInOssid = NewCheck(p, "dbChBxVisUslInOssid", QStringLiteral("Услуга должна входить в реестр"));
  QToolButton* dirSetLookup = NewLookupButton(dbEdEhMdPrsSetDescrDir, &onLookup);
  dirSetLookup->setToolTip(QStringLiteral("Выбор медперсонала назначения (Ctrl+Enter)"));
  auto clearAll = [this](QLineEdit* box) {
    auto* b = new QToolButton(box->parentWidget());
    b->setObjectName(box->objectName() + QStringLiteral("Clear"));
    b->setText(QStringLiteral("X"));
    b->setToolTip(cClearAllHint);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QToolButton::clicked, this, [this, box] {
      box->setFocus();
      actFieldClear->trigger();
    });
    return b;
  };
  put(lblUsl, {dbEdEhUslCdJoin, NewLookupButton(dbEdEhUslCdJoin, &onLookup), lblUslDescr});
  ++row;
  put(lblTpp, {dbEdEhTppId, NewLookupButton(dbEdEhTppId, &onLookup), lblTppName});
  put(caption(QStringLiteral("Мед перс назн:")), {dbEdEhMdPrsSetDescrDir, dirSetLookup, clearAll(dbEdEhMdPrsSetDescrDir)}, 2);
  ++row;
  put(caption(QStringLiteral("* Вид счета:")), {cmbBxOssidAccTp});
  put(caption(QStringLiteral("Год.мес:")), {mEdOssidHdId}, 2);
  ++row;
  put(caption(QStringLiteral("Направление:")), {dbEdEhPrsDirId, NewLookupButton(dbEdEhPrsDirId, &onLookup), btnPrsDirIns, lblPrsDirDescr});
  ++row;
  QToolButton* operLookup = NewLookupButton(dbEdEhOperCd, &onLookup);
  put(caption(QStringLiteral("Медуслуга осн:")), {dbEdEhOperCd, operLookup, clearAll(dbEdEhOperCd), lblOperName});
  ++row;
  put(caption(QStringLiteral("Кратн УЕТ:")), {dbEdVisUslUETCnt});
  put(caption(QStringLiteral("*  Колич УЕТ:")), {dbEdVisUslQty, new QLabel(QStringLiteral("="), p), lblVisUslUetQtty}, 2);
  ++row;
  put(caption(QStringLiteral("Медуслуга доп:")), {lblVisUslOperCdAddSet});
  ++row;
  put(caption(QStringLiteral("Гарант. письмо:")), {dbEdEhPrsInsWId, NewLookupButton(dbEdEhPrsInsWId, &onLookup), btnPrsInsWIns, lblPrsInsWDescr});
  ++row;
  put(caption(QStringLiteral("Колич усл:")), {dbEdVisUslCnt});
  put(caption(QStringLiteral("№ зуба:")), {dbEdVisUslToothNmb}, 2);
  ++row;
  g->addWidget(dbChBxUslInOtherLpu, row, 0, 1, 2);
  g->addWidget(dbChBxVisUslInOssid, row, 2, 1, 2);
  right->addWidget(pnlUslStd);

  pnlUslPolicy = new QWidget(grBxVisUsl);
  pnlUslPolicy->setObjectName(QStringLiteral("pnlUslPolicy"));
  auto* pp = new QHBoxLayout(pnlUslPolicy);
  pp->setContentsMargins(0, 0, 0, 0);
  dbEdEhSpcOccurCdSet = NewEdit(pnlUslPolicy, "dbEdEhSpcOccurCdSet", tgSpcOccur);
  lblSpcOccurNameSet = NewName(pnlUslPolicy, "lblSpcOccurNameSet");
  dbChBxVisUslBiopsy = NewCheck(pnlUslPolicy, "dbChBxVisUslBiopsy", QStringLiteral("Взятие биопсии"));
  pp->addWidget(new QLabel(QStringLiteral("* Особ случай:"), pnlUslPolicy));
  pp->addWidget(dbEdEhSpcOccurCdSet);
  pp->addWidget(NewLookupButton(dbEdEhSpcOccurCdSet, &onLookup));
  pp->addWidget(lblSpcOccurNameSet, 1);
  pp->addWidget(dbChBxVisUslBiopsy);
  right->addWidget(pnlUslPolicy);

  pnlVisUslBtn = new QWidget(grBxVisUsl);
  pnlVisUslBtn->setObjectName(QStringLiteral("pnlVisUslBtn"));
  auto* b = new QHBoxLayout(pnlVisUslBtn);
  b->setContentsMargins(0, 0, 0, 0);
  // These buttons take no focus, so clicking one does not store what is still being typed in a
  // box. That is why actVisUslPostExecute reads the masked month box itself before posting.
  for (QAction* a : {actVisUslIns, actVisUslDel, actVisUslPost}) {
    auto* t = new QToolButton(pnlVisUslBtn);
    t->setDefaultAction(a);
    t->setFocusPolicy(Qt::NoFocus);
    b->addWidget(t);
  }
  spBtnVisUslExt = new QToolButton(pnlVisUslBtn);
  spBtnVisUslExt->setObjectName(QStringLiteral("spBtnVisUslExt"));
  spBtnVisUslExt->setText(QStringLiteral("Дополнительно"));
  spBtnVisUslExt->setFocusPolicy(Qt::NoFocus);
  connect(spBtnVisUslExt, &QToolButton::clicked, this,
          [this] { popMnVisUsl->popup(spBtnVisUslExt->mapToGlobal(QPoint(0, spBtnVisUslExt->height()))); });
  b->addWidget(spBtnVisUslExt);
  b->addStretch(1);
  left->addWidget(pnlVisUslBtn);
  h->addLayout(right, 1);

  for (QWidget* w : std::initializer_list<QWidget*>{dbEdEhUslCdJoin, dbEdEhOperCd, dbEdEhTppId, dbEdEhSpcOccurCdSet,
                                                   dbEdEhPrsDirId})
    LookupColors(w);
  KbdLayoutEngWhileFocused(dbEdEhOperCd);
  connect(cmbBxOssidAccTp, &QComboBox::activated, this, [this] { RunClick([this] { cmbBxOssidAccTpClick(); }); });
  connect(mEdOssidHdId, &QLineEdit::editingFinished, this, [this] { RunClick([this] { mEdOssidHdIdExit(); }); });
  connect(dbEdEhSpcOccurCdSet, &QLineEdit::editingFinished, this, [this] { RunClick([this] { dbEdEhSpcOccurCdSetExit(); }); });
  return grBxVisUsl;
}

QWidget* TfrmPersVisEdt::BuildVisDgns() {
  static const TLookupHandler onLookup = [](QWidget* box) {
    if (auto* f = qobject_cast<TfrmPersVisEdt*>(box->window())) {
      box->setFocus();
      f->actLookup->trigger();
    }
  };
  grBxVisDgns = new QGroupBox(QStringLiteral("Диагноз"), this);
  grBxVisDgns->setObjectName(QStringLiteral("grBxVisDgns"));
  auto* h = new QHBoxLayout(grBxVisDgns);
  auto* left = new QVBoxLayout();
  dbgEhVisDgns = NewGrid(grBxVisDgns, "dbgEhVisDgns", FSrcVisDgns);
  dbgEhVisDgns->setMaximumWidth(ScaleValue(170));
  // Main diagnoses are drawn bold.
  dbgEhVisDgns->OnGetCellParams = [](TDBGridEh* grid, int row, TField*, TDBGridEh::TCellParams& params) {
    // Painting asks for arbitrary rows, so the value is read by row number and the dataset's
    // current record stays where it is. The grid may have no dataset, before loading and after
    // FormClose has detached it, and then the font is left as it was.
    TDataSet* ds = grid->DataSet();
    TField* tp = ds ? ds->FindField(QStringLiteral("DSTP_CD")) : nullptr;
    if (tp && ds->RowValue(row, tp->Index()).toInt() == 1) params.Font.setBold(true);
  };
  left->addWidget(dbgEhVisDgns, 1);
  pnlVisDgnsBtn = new QWidget(grBxVisDgns);
  pnlVisDgnsBtn->setObjectName(QStringLiteral("pnlVisDgnsBtn"));
  auto* b = new QHBoxLayout(pnlVisDgnsBtn);
  b->setContentsMargins(0, 0, 0, 0);
  for (QAction* a : {actVisDgnsIns, actVisDgnsDel, actVisDgnsPost}) {
    auto* t = new QToolButton(pnlVisDgnsBtn);
    t->setDefaultAction(a);
    t->setFocusPolicy(Qt::NoFocus);
    b->addWidget(t);
  }
  b->addStretch(1);
  left->addWidget(pnlVisDgnsBtn);
  h->addLayout(left);

  auto* g = new QGridLayout();
  QWidget* p = grBxVisDgns;
  dbEdEhDSUnCd = NewEdit(p, "dbEdEhDSUnCd", tgDSUnCd);
  dbEdEhDSUnCd->setToolTip(QStringLiteral("Код диагноза по МКБ-X"));
  lblDSName = NewName(p, "lblDSName");
  dbCmbBxEhDSTp = NewCombo(p, "dbCmbBxEhDSTp");
  dbEdEhDSChCd = NewEdit(p, "dbEdEhDSChCd", tgDSChCd);
  lblDSChName = NewName(p, "lblDSChName");
  btnDSChCdDetect = new QToolButton(p);
  btnDSChCdDetect->setObjectName(QStringLiteral("btnDSChCdDetect"));
  btnDSChCdDetect->setText(QStringLiteral("?"));
  btnDSChCdDetect->setToolTip(QStringLiteral("Определить характер заболевания"));
  btnDSChCdDetect->setFocusPolicy(Qt::NoFocus);
  connect(btnDSChCdDetect, &QToolButton::clicked, this, [this] { RunClick([this] { dbEdEhDSChCdEditButtons1Click(); }); });
  auto put = [&](int row, const QString& caption, std::initializer_list<QWidget*> ws) {
    g->addWidget(new QLabel(caption, p), row, 0);
    auto* hl = new QHBoxLayout();
    for (QWidget* w : ws) hl->addWidget(w, qobject_cast<QLabel*>(w) ? 1 : 0);
    g->addLayout(hl, row, 1);
  };
  put(0, QStringLiteral("* Диагноз:"), {dbEdEhDSUnCd, NewLookupButton(dbEdEhDSUnCd, &onLookup), lblDSName});
  put(1, QStringLiteral("* Вид:"), {dbCmbBxEhDSTp});
  put(2, QStringLiteral("Характ заб:"), {dbEdEhDSChCd, NewLookupButton(dbEdEhDSChCd, &onLookup), btnDSChCdDetect, lblDSChName});
  g->setRowStretch(3, 1);
  h->addLayout(g, 1);
  for (QWidget* w : std::initializer_list<QWidget*>{dbEdEhDSUnCd, dbCmbBxEhDSTp, dbEdEhDSChCd}) LookupColors(w);
  KbdLayoutEngWhileFocused(dbEdEhDSUnCd);
  connect(dbCmbBxEhDSTp, &QComboBox::activated, this, [this] { RunClick([this] { StoreCombo(dbCmbBxEhDSTp, FDm->clDSVisDgns(), "DSTP_CD"); }); });
  return grBxVisDgns;
}

QWidget* TfrmPersVisEdt::BuildBottom() {
  pnlBottom = new QWidget(this);
  pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
  auto* h = new QHBoxLayout(pnlBottom);
  h->setContentsMargins(0, 0, 0, 0);
  spBtnExtApply = new QToolButton(pnlBottom);
  spBtnExtApply->setObjectName(QStringLiteral("spBtnExtApply"));
  spBtnExtApply->setDefaultAction(actApply);
  spBtnExtApply->setIcon(ImageIcon(QStringLiteral("APPLY")));
  spBtnExtApply->setFocusPolicy(Qt::NoFocus);
  h->addWidget(spBtnExtApply);
  lblDSStatus = new QLabel(pnlBottom);
  lblDSStatus->setObjectName(QStringLiteral("lblDSStatus"));
  lblDSStatus->setMinimumWidth(ScaleValue(100));
  h->addWidget(lblDSStatus);
  lblNote = new QLabel(QStringLiteral("* Поля обязательные для ОМС"), pnlBottom);
  lblNote->setObjectName(QStringLiteral("lblNote"));
  lblNote->setStyleSheet(QStringLiteral("color: blue"));
  h->addWidget(lblNote, 1);
  auto button = [this, h](const QString& text, const char* name) {
    auto* b = new QPushButton(text, pnlBottom);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    h->addWidget(b);
    return b;
  };
  btnApplyAndClose = button(actApplyAndClose->text(), "btnApplyAndClose");
  // Enter in a field presses this button. The others have autoDefault switched off, so none of
  // them takes over the role on getting the focus.
  btnApplyAndClose->setDefault(true);
  btnClose = button(actClose->text(), "btnClose");
  btnHelp = button(QStringLiteral("Помощь"), "btnHelp");
  connect(btnApplyAndClose, &QPushButton::clicked, actApplyAndClose, &QAction::trigger);
  connect(btnClose, &QPushButton::clicked, actClose, &QAction::trigger);
  connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelpTopic(HelpContext(), FHelpTopic); });
  return pnlBottom;
}

// ---------------------------------------------------------------------------
// The block and the loading

bool TfrmPersVisEdt::SetPrm(TPrmPrsVisEdt* prm) {
  // Returns false for a null block and when unsaved changes stop another visit from replacing the
  // present one. In both cases the form keeps the block it had.
  if (!prm) return false;
  // The data module needs the shared database object, given after construction.
  if (!FDm) FDm = new TDtMdPersVisEdt(this, DtMdObj);
  // The window is already open and is being asked for a visit again. If it shows visit 57 and 57
  // comes for the same patient, the data, the cursor and any edits stay, and only the pointer for
  // writing back is replaced. Visit 58 is loaded over it if nothing is modified. A key of -1 means
  // a visit not yet saved, and two of those are never taken as the same.
  if (FLoaded && isVisible()) {
    const bool same = prm->VisMdId == FPrm.VisMdId && prm->PrsId == FPrm.PrsId && prm->VisMdId != -1;
    if (same) {
      FCallerPrm = prm;
      return true;
    }
    if (IsModified()) {
      ShowErrorMsg(QStringLiteral("Не закрыта форма редактирования посещения: %1").arg(FPrm.VisMdId));
      return false;
    }
  }
  // The form works on its own copy, and the data module gets the address of that copy. The
  // caller's block is kept as a bare pointer for WriteBack, so it has to live as long as the
  // editor may still save.
  FCallerPrm = prm;
  FPrm.Assign(*prm);
  FDm->SetPrm(&FPrm);
  if (FLoaded && isVisible()) FormShow();
  return true;
}

void TfrmPersVisEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // Loading happens once: a window hidden and shown again keeps its data, and one shown without a
  // block stays empty. A later block given to the visible window reloads it from SetPrm instead.
  if (FLoaded || !FCallerPrm) return;
  FModal = isModal();
  // An exception must not pass through Qt's event delivery, so it is reported here. When SetPrm or
  // an action calls FormShow, the exception goes to that caller.
  try {
    FormShow();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

void TfrmPersVisEdt::FormShow() {
  // Loads everything, and is run again for a reload after services are moved or the additional
  // list is edited. While the flag is set FocusChanged does nothing, so the focus moves made below
  // do not post half-prepared rows. The guard drops the flag on an exception as well.
  FShowing = true;
  // Forces ShowOperLst to read again. The value -1 would not do, because it stands for a row
  // without a key and would match one.
  FOperLstVisUslId = -2;
  const auto done = qScopeGuard([this] { FShowing = false; });
  FLoaded = true;
  // Opening moves the cursor of the services, and ShowVisUsl would load a list of additional
  // operations for every row passed. The handler is put back right after, and one explicit call
  // further down shows the final row.
  FSrcVisUsl->OnDataChange = nullptr;
  const bool opened = FDm->OpenVisEdt(FPrm.SrcKind, FPrm.FocusKind, FPrm.VisMode, FPrm.UslMode, FPrm.DSMode, &FPrm);
  FSrcVisUsl->OnDataChange = [this](TDataSource*, TField* f) { ShowVisUsl(f); };
  if (!opened) ShowErrorMsg(FDm->LastError());
  TPerson* person = FDm->Person();
  // The person is loaded only when the patient differs, so a reload of the same visit keeps the
  // object it has.
  if (person->Id() != FPrm.PrsId) {
    person->SetId(FPrm.PrsId);
    if (!person->LoadOnDate(gPrivVar->DtWork)) ShowErrorMsg(person->LastError());
  }
  chBxUslPolicy->setChecked(gPrivVar->IsUslPolicy);
  // setChecked emits no clicked signal, so the handler is called by hand to show or hide the
  // policy panels.
  chBxUslPolicyClick();
  QString descr;
  person->GetDescrText(true, descr);
  lblPrsDescr->setText(descr);
  lblVisUslOperCdAddSet->setText(QStringLiteral("<Не задано>"));
  // The boxes must be filled before ShowVisMed and the other show methods run, because those
  // select items by value and find nothing in an empty box. The places of the visit are the
  // exception: ShowVisMed fills them itself, as they depend on the visit's date.
  FillLists();
  FSrcVisMd->OnDataChange = [this](TDataSource*, TField* f) { ShowVisMed(f); };
  FSrcVisDgns->OnDataChange = [this](TDataSource*, TField*) { ShowVisDgns(); };
  for (TDataSource* s : {FSrcVisMd, FSrcVisUsl, FSrcVisDgns})
    s->OnStateChange = [this](TDataSource*, TField*) { UpdateActions(); };
  FSrcVisMd->SetDataSet(FDm->clDSVisMed());
  FSrcVisUsl->SetDataSet(FDm->clDSVisUsl());
  FSrcVisDgns->SetDataSet(FDm->clDSVisDgns());
  FSrcUslGrp->SetDataSet(FDm->IBqryUslGrp());
  dbgEhVisUsl->ShowOnlyFields(FDm->clDSVisUsl(), {{QStringLiteral("C_USL_OPER"), QStringLiteral("Код")}});
  dbgEhVisDgns->ShowOnlyFields(FDm->clDSVisDgns(), {{QStringLiteral("C_DSUN_CD"), QStringLiteral("Диагноз")}});
  dbgEhVisUsl->SyncDataSet();
  dbgEhVisDgns->SyncDataSet();
  BindControls();
  // A null field means that the whole record changed, so the date, the time and the list of places
  // are refreshed as well.
  ShowVisMed(nullptr);
  ShowVisUsl(nullptr);
  ShowVisDgns();
  ShowDSStatus();
  setWindowTitle(QStringLiteral("Посещение: %1").arg(FPrm.VisMdId));
  PlaceCursor();
  EnableTpp();
  lblUsl->setEnabled(FPrm.UslCdEnabled);
  dbEdEhUslCdJoin->setEnabled(FPrm.UslCdEnabled);
  lblUslDescr->setEnabled(FPrm.UslCdEnabled);
  // With all three modes at 0 the focus set by PlaceCursor is replaced by the first field still to
  // be filled.
  if (FDm->VisMode() == 0 && FDm->UslMode() == 0 && FDm->DSMode() == 0) FocusFirstEmpty();
  SetModalLook(FModal);
  // Has to follow SetModalLook, which sets the property that keeps actApply disabled in a modal
  // window.
  UpdateActions();
}

void TfrmPersVisEdt::BindControls() {
  // Only controls that match one field directly are bound here. The date, the time, the combo
  // boxes and the masked month box are left out on purpose: they store through their own handlers
  // and are set by the show methods.
  const QPair<QWidget*, const char*> visMed[] = {
      {dbEdEhPodrCdJoin, "PODR_CD_JOIN"}, {dbEdEhMdPrsSetDescr, "MDPRSSET_DESCR"}, {dbEdPrsCrdNmb, "PRSCRD_NMB"},
      {dbDtTmPckVisMdDtNext, "VISMD_DT_NEXT"}, {dbEdEhGrpZdCd, "GRPZD_CD"}, {dbChBxVisMdRehab, "VISMD_REHAB"},
      {dbEdEhRsltObrId, "RSLTOBR_ID"}, {dbEdEhPrfMdId, "PRFMD_ID"}, {dbEdEhIshdZabId, "ISHDZAB_ID"},
      {dbEdEhPrsIdPar, "PRS_ID_PAR"}, {dbEdPrsCsWeight, "VISMD_WEIGHT"}};
  for (const auto& [w, field] : visMed) BindBox(w, FDm->clDSVisMed(), field);
  const QPair<QWidget*, const char*> visUsl[] = {
      {dbEdEhCntrctDescr, "C_CNTRCT_DESCR"}, {dbEdEhUslCdJoin, "USL_CD_JOIN"}, {dbEdEhTppId, "TPP_ID"},
      {dbEdEhMdPrsSetDescrDir, "MDPRSSET_DESCR_DIR"}, {dbEdEhPrsDirId, "PRSDIR_ID"}, {dbEdEhOperCd, "OPER_CD"},
      {dbEdVisUslUETCnt, "VISUSL_UET_CNT"}, {dbEdVisUslQty, "VISUSL_UET_QTTY"}, {dbEdEhPrsInsWId, "PRSINSW_ID"},
      {dbEdVisUslCnt, "VISUSL_QTY"}, {dbEdVisUslToothNmb, "VISUSL_TOOTH_NMB"}, {dbChBxUslInOtherLpu, "USL_IN_OTHER_LPU"},
      {dbChBxVisUslInOssid, "VISUSL_IN_OSSID"}, {dbEdEhSpcOccurCdSet, "SPCOCCUR_CD_SET"},
      {dbChBxVisUslBiopsy, "VISUSL_BIOPSY"}};
  for (const auto& [w, field] : visUsl) BindBox(w, FDm->clDSVisUsl(), field);
  BindBox(dbEdEhDSUnCd, FDm->clDSVisDgns(), "DSUN_CD");
  BindBox(dbEdEhDSChCd, FDm->clDSVisDgns(), "DSCH_CD");
}

void TfrmPersVisEdt::FillLists() {
  FreeLists();
  const QDate dtWork = gPrivVar->DtWork;
  if (FDm->AppProcObj()->FillVisGlLst(-1, true, dtWork, *FVisGlLst))
    for (int i = 0; i < FVisGlLst->Count(); ++i) CmbBxAddItem(dbCmbBxEhVisGl, FVisGlLst->Strings(i), FVisGlLst->Objects(i));
  // The blank first item makes it possible to empty the field. If the lookup table is missing, or
  // the query of service groups below is not active, the box holds just that item.
  dbCmbBxEhDSTp->addItem(QString(), QVariant());
  if (TDataSet* tp = gDtMdLookup ? gDtMdLookup->Table(QStringLiteral("clDSDSTp")) : nullptr)
    for (tp->First(); !tp->Eof(); tp->Next())
      dbCmbBxEhDSTp->addItem(tp->FieldByName(QStringLiteral("DSTP_NAME"))->AsString(), tp->FieldValue(QStringLiteral("DSTP_ID")));
  dbLCmbBxUslGrp->addItem(QString(), QVariant());
  if (TIBQuery* grp = FDm->IBqryUslGrp(); grp->Active())
    for (grp->First(); !grp->Eof(); grp->Next())
      dbLCmbBxUslGrp->addItem(grp->FieldByName(QStringLiteral("USLGRP_NAME"))->AsString(), grp->FieldValue(QStringLiteral("USLGRP_ID")));
  OssidAccTp().FillStrings(*FAccTpLst);
  for (int i = 0; i < FAccTpLst->Count(); ++i) CmbBxAddItem(cmbBxOssidAccTp, FAccTpLst->Strings(i), FAccTpLst->Objects(i));
}

void TfrmPersVisEdt::FreeLists() {
  // The lists own the objects of the combo items.
  for (QComboBox* b : {dbCmbBxEhVisGl, cmbBxPlcVis, cmbBxOssidAccTp, dbCmbBxEhDSTp, dbLCmbBxUslGrp}) b->clear();
  // Comes after the boxes are cleared, because their items point to the objects that these lists
  // delete.
  for (TStringList* l : {FVisGlLst.get(), FPlcVisLst.get(), FAccTpLst.get()}) l->Clear();
}

// The value of an item: its object's for the boxes filled with value
// objects, else its data.
static QVariant ItemValue(const QComboBox* box, int i) {
  return box->property("ObjectItems").toBool() ? ObjectValue(CmbBxItemObject(box, i)) : box->itemData(i);
}

// Selects the item of the box whose value is value.
static void SelectByValue(QComboBox* box, const QVariant& value) {
  // Signals are blocked so that showing a record cannot look like a choice by the user.
  const QSignalBlocker block(box);
  for (int i = 0; i < box->count(); ++i) {
    const QVariant data = ItemValue(box, i);
    // An item counts as empty if it has no value or the value -1, and a null field selects the
    // first such item. Other values are compared as text, so a 3 held as a different number type
    // or as a string still matches.
    const bool empty = VarIsClear(data) || (data.toString() == QStringLiteral("-1"));
    if ((VarIsClear(value) && empty) || (!VarIsClear(value) && !VarIsClear(data) && data.toString() == value.toString())) {
      box->setCurrentIndex(i);
      return;
    }
  }
  // A value with no matching item leaves the box without a selection and the field untouched.
  // SelectedValue would read that state as null, so handlers that also run without a user's choice
  // test the index first.
  box->setCurrentIndex(-1);
}

static QVariant SelectedValue(const QComboBox* box) {
  const int i = box->currentIndex();
  if (i < 0) return VarNull();
  const QVariant v = ItemValue(box, i);
  return VarIsClear(v) ? VarNull() : v;
}

void TfrmPersVisEdt::StoreCombo(QComboBox* box, TClientDataSet* ds, const char* field) {
  if (!ds->Active()) return;
  const QVariant v = SelectedValue(box);
  TField* f = ds->FieldByName(QLatin1String(field));
  // Choosing the value already stored ends here, before the row goes into editing. Otherwise
  // merely opening the list and picking the same item would make the visit count as modified.
  if (VarSame(v, f->Value())) return;
  DataSetSetMode(ds, 2);
  f->SetValue(v);
}

void TfrmPersVisEdt::ShowVisMed(TField* field) {
  TClientDataSet* vis = FDm->clDSVisMed();
  if (!vis->Active()) return;
  const QString name = field ? field->FieldName() : QString();
  // Other fields skip this block, as refilling the places on every keystroke stored elsewhere
  // would be wasted work.
  if (!field || name == QStringLiteral("VIS_DT")) {
    const QDateTime dt = vis->FieldByName(QStringLiteral("VIS_DT"))->Value().toDateTime();
    const QSignalBlocker b1(dbDtTmPckVisDt), b2(dbDtTmEhVisTm);
    // QDateEdit cannot be empty, so its minimum date stands for "no date". SetVisDate turns it
    // back into null, and the two must agree on this.
    dbDtTmPckVisDt->setDate(dt.isValid() ? dt.date() : dbDtTmPckVisDt->minimumDate());
    dbDtTmEhVisTm->setTime(dt.isValid() ? dt.time() : QTime(0, 0));
    // The places valid on the new date.
    cmbBxPlcVis->clear();
    // The box has been emptied first, as its items refer to the objects of this list.
    FPlcVisLst->Clear();
    if (FDm->AppProcObj()->FillPlcVisLst(true, dt.isValid() ? dt.date() : gPrivVar->DtWork, *FPlcVisLst))
      for (int i = 0; i < FPlcVisLst->Count(); ++i) CmbBxAddItem(cmbBxPlcVis, FPlcVisLst->Strings(i), FPlcVisLst->Objects(i));
  }
  lblPodrName->setText(FieldText(vis, "PODR_NAME_JOIN"));
  lblRsltObrName->setText(FieldText(vis, "RSLTOBR_NAME"));
  lblPrfMdName->setText(FieldText(vis, "PRFMD_NAME"));
  lblIshdZabName->setText(FieldText(vis, "ISHDZAB_NAME"));
  lblPrsDescrPar->setText(FieldText(vis, "C_PRS_DESCR_PAR"));
  dbEdEhMdPrsSetDescr->setToolTip(FieldText(vis, "MDPRSSET_DESCR"));
  SelectByValue(dbCmbBxEhVisGl, vis->FieldValue(QStringLiteral("VISGL_CD")));
  SelectByValue(dbLCmbBxUslGrp, vis->FieldValue(QStringLiteral("USLGRP_ID")));
  SelectByValue(dbCmbBxEhMdHlpFrm, vis->FieldValue(QStringLiteral("MDHLPFRM_ID")));
  // Has to come after the refill above, which lost the selection. If the stored place is not among
  // those valid on the new date, the box shows nothing but the field keeps its value, since
  // cmbBxPlcVisClick ignores an index below 0.
  SelectByValue(cmbBxPlcVis, vis->FieldValue(QStringLiteral("PLCVIS_ID")));
}

void TfrmPersVisEdt::ShowVisUsl(TField*) {
  TClientDataSet* usl = FDm->clDSVisUsl();
  if (!usl->Active()) return;
  lblUslDescr->setText(FieldText(usl, "C_USL_DESCR"));
  lblTppName->setText(FieldText(usl, "TPP_NAME"));
  lblPrsDirDescr->setText(FieldText(usl, "PRSDIR_DESCR"));
  lblOperName->setText(FieldText(usl, "OPER_NAME"));
  lblVisUslUetQtty->setText(FieldText(usl, "C_VISUSL_UET_QTTY"));
  lblPrsInsWDescr->setText(FieldText(usl, "C_PRSINSW_DESCR"));
  lblSpcOccurNameSet->setText(FieldText(usl, "SPCOCCUR_NAME_SET"));
  dbEdEhMdPrsSetDescrDir->setToolTip(FieldText(usl, "MDPRSSET_DESCR_DIR"));
  // While the user is typing here the text is left alone; a change in another field of the row
  // would otherwise overwrite it. The stored 202405 is shown as 2024.05.
  if (!mEdOssidHdId->hasFocus()) {
    const QVariant hd = usl->FieldValue(QStringLiteral("OSSIDHD_ID"));
    mEdOssidHdId->setText(VarIsClear(hd) ? QString() : VarToStr(hd).insert(4, QLatin1Char('.')));
  }
  SelectByValue(cmbBxOssidAccTp, usl->FieldValue(QStringLiteral("OSSIDACCTP_ID")));
  ShowOperLst();
}

void TfrmPersVisEdt::ShowOperLst() {
  TClientDataSet* usl = FDm->clDSVisUsl();
  // Created on first use and kept by the form; the dialog for additional operations later works on
  // this same object.
  if (!FVisUsl) {
    FVisUsl = std::make_unique<TVisUsl>(FDm->DtMdObj());
    FVisUsl->AddDetail(odVisitUslOperAdd);
  }
  const QVariant id = usl->IsEmpty() ? VarNull() : usl->FieldValue(QStringLiteral("VISUSL_ID"));
  // The list is read again only for another row (or after a reload).
  if (VarToIntDef(id, -1) == FOperLstVisUslId) return;
  // Remembered before loading, so a load that fails is reported once and not again at every change
  // within the row. A row without a key gives -1, which skips the load and shows the description
  // of the emptied list.
  FOperLstVisUslId = VarToIntDef(id, -1);
  FVisUsl->VisUslOperAddLst()->Clear();
  FVisUsl->SetId(VarToIntDef(id, -1));
  if (VarToIntDef(id, -1) > 0 && !FVisUsl->Load()) throw Exception(FVisUsl->LastError());
  QString text;
  FVisUsl->VisUslOperAddLst()->GetDescr(text);
  lblVisUslOperCdAddSet->setText(text);
  lblVisUslOperCdAddSet->setToolTip(text);
}

void TfrmPersVisEdt::ShowVisDgns() {
  TClientDataSet* dgns = FDm->clDSVisDgns();
  if (!dgns->Active()) return;
  lblDSName->setText(FieldText(dgns, "DS_NAME_JOIN"));
  lblDSChName->setText(FieldText(dgns, "DSCH_NAME"));
  SelectByValue(dbCmbBxEhDSTp, dgns->FieldValue(QStringLiteral("DSTP_CD")));
}

void TfrmPersVisEdt::ShowDSStatus() {
  // -1 marks a visit without a key yet. SaveAndNotify calls this again after saving, when the
  // block may hold a real one.
  if (FPrm.VisMdId == -1)
    ShowEditStateLabel(lblDSStatus, dsInsert);
  else
    ShowEditStateLabel(lblDSStatus, dsEdit);
}

void TfrmPersVisEdt::PlaceCursor() {
  TClientDataSet* usl = FDm->clDSVisUsl();
  TClientDataSet* dgns = FDm->clDSVisDgns();
  const TPrmPrsVisEdt* p = FDm->Prm();
  // The focus kinds below matter only when SrcKind is 0. In other cases the cursor stays where
  // opening left it.
  if (FDm->SrcKind() != 0) {
    dbDtTmPckVisDt->setFocus();
    return;
  }
  auto locateDgns = [&] {
    if (FDm->DSMode() != 0)
      dgns->Locate(QStringLiteral("VISDS_ID"), p->VisDSId);
    else
      actVisDgnsInsExecute();
  };
  // Mode 0 of a list means adding a row, any other value finding the one named in the block.
  // Services are handled before diagnoses, since the diagnoses shown depend on the current
  // service. setFocus comes last in each branch because the insert actions move the focus
  // themselves.
  switch (FDm->FocusKind()) {
    case 0:
      if (FDm->UslMode() != 0)
        usl->Locate(QStringLiteral("USL_ID"), p->UslId);
      else
        actVisUslInsExecute();
      locateDgns();
      dbDtTmPckVisDt->setFocus();
      break;
    case 1:
      if (FDm->UslMode() != 0) {
        // Both keys are matched together, in the order of the field names, so a row with a service
        // only is found by its key and a null operation. If both are null there is nothing to look
        // for and the cursor stays.
        if (!VarIsClear(p->UslId) || !VarIsClear(p->OperId))
          usl->Locate(QStringLiteral("USL_ID;OPER_ID"), QVariantList{p->UslId, p->OperId});
      } else {
        actVisUslInsExecute();
      }
      dbEdEhUslCdJoin->setFocus();
      break;
    case 2:
      usl->Locate(QStringLiteral("USL_ID"), p->UslId);
      locateDgns();
      dbEdEhDSUnCd->setFocus();
      break;
    default:
      break;
  }
}

void TfrmPersVisEdt::FocusFirstEmpty() {
  TClientDataSet* vis = FDm->clDSVisMed();
  TClientDataSet* usl = FDm->clDSVisUsl();
  // A dataset that is not active counts as having no empty field, so its controls are passed over.
  // The tests follow the order of filling in: with date and staff set and no service, the code box
  // is chosen, or the operation box if the code is locked. With nothing empty the focus goes to
  // the date.
  auto isNull = [](TDataSet* ds, const char* f) { return ds->Active() && ds->FieldByName(QLatin1String(f))->IsNull(); };
  QWidget* target = dbDtTmPckVisDt;
  if (isNull(vis, "VIS_DT"))
    target = dbDtTmPckVisDt;
  else if (isNull(vis, "MDPRSSET_ID"))
    target = dbEdEhMdPrsSetDescr;
  else if (isNull(usl, "USL_CD_JOIN") && dbEdEhUslCdJoin->isEnabled())
    target = dbEdEhUslCdJoin;
  else if (isNull(usl, "USL_CD_JOIN"))
    target = dbEdEhOperCd;
  else if (isNull(FDm->clDSVisDgns(), "DSUN_CD"))
    target = dbEdEhDSUnCd;
  target->setFocus();
}

void TfrmPersVisEdt::EnableTpp() {
  // Also run after the contract has been cleared, so the three controls of the payment kind follow
  // the block again.
  for (QWidget* w : std::initializer_list<QWidget*>{lblTpp, dbEdEhTppId, lblTppName}) w->setEnabled(FPrm.TppEnabled);
}

void TfrmPersVisEdt::SetModalLook(bool modal) {
  btnApplyAndClose->setText(modal ? QStringLiteral("Ok") : QStringLiteral("Применить и закрыть"));
  btnClose->setText(modal ? QStringLiteral("Отмена") : QStringLiteral("Закрыть"));
  spBtnExtApply->setVisible(!modal);
  // A modal window has no separate apply, and hiding the button would still leave Ctrl+A working.
  // UpdateActions reads this property and keeps the action disabled.
  actApply->setProperty("NoHandler", modal);
}

// ---------------------------------------------------------------------------
// State

bool TfrmPersVisEdt::IsModified() const {
  if (!FDm) return false;
  const TClientDataSet* sets[] = {FDm->clDSVisMed(), FDm->clDSVisUsl(), FDm->clDSVisDgns()};
  // Edits in progress are tested first because a row not yet posted is not in the change count. An
  // appended blank row therefore already makes the visit modified. Text still sitting in a box is
  // not seen at all, which is why the apply actions call ApplyControls before asking.
  for (const TClientDataSet* ds : sets)
    if (IsEditing(ds)) return true;
  for (const TClientDataSet* ds : sets)
    if (ds->Active() && ds->ChangeCount() > 0) return true;
  return false;
}

int TfrmPersVisEdt::FocusedTag() const {
  // The focus within this window, which stays known while another window is active. That lets a
  // lookup find its field regardless of which window is in front.
  const QWidget* w = focusWidget();
  return w ? w->property("Tag").toInt() : 0;
}

void TfrmPersVisEdt::UpdateActions() {
  if (!FDm) return;
  TClientDataSet* usl = FDm->clDSVisUsl();
  TClientDataSet* dgns = FDm->clDSVisDgns();
  actLookup->setEnabled(IsLookupTag(FocusedTag()));
  actVisUslIns->setEnabled(FPrm.UslInsEnabled);
  const bool uslRow = HasUslOrOper(usl);
  actVisUslDel->setEnabled(uslRow);
  actVisUslPost->setEnabled(IsEditing(usl));
  // A diagnosis belongs to a service, so it can be added only when the current row names a service
  // or an operation.
  actVisDgnsIns->setEnabled(uslRow);
  actVisDgnsDel->setEnabled(dgns->Active() && !dgns->IsEmpty());
  actVisDgnsPost->setEnabled(IsEditing(dgns));
  // The row has to be posted before it can be copied, hence the test for browsing.
  actVisUslCopy->setEnabled(usl->Active() && usl->State() == dsBrowse && uslRow);
  actVisUslInsSchm->setEnabled(!VarIsClear(FPrm.PrsSlId));
  actVisUslMoveAdd->setEnabled(!dbgEhVisUsl->SelectedRows().empty());
  const bool modified = IsModified();
  actApply->setEnabled(modified && !actApply->property("NoHandler").toBool());
  actApplyAndClose->setEnabled(modified);
  btnApplyAndClose->setEnabled(true);
}

void TfrmPersVisEdt::FocusChanged(QWidget* old, QWidget* now) {
  // Moves between two widgets of other windows are ignored. A move from here to another window is
  // handled, and so is one with a null side, which Qt reports when the application loses or
  // regains the focus. Loading and closing are skipped, since their focus moves are not the
  // user's.
  if (!FDm || FShowing || FClosing || (now && now->window() != this && old && old->window() != this)) return;
  try {
    // Posting comes before the actions are updated, so their state reflects the row after the
    // post. Errors are reported here, as this runs from a Qt signal outside RunClick.
    PostOnLeave(old, now);
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  SetGridShortcuts(now);
  UpdateActions();
}

// Leaving the visit, service or diagnosis panel posts its row.
void TfrmPersVisEdt::PostOnLeave(QWidget* old, QWidget* now) {
  if (!old || old->window() != this) return;
  if (Inside(old, pnlVisMed) && !Inside(now, pnlVisMed) && IsEditing(FDm->clDSVisMed())) FDm->clDSVisMed()->Post();
  // A service row that is still blank is not posted but stays open, so a user who tabs through a
  // new row to the diagnoses is not stopped by an error. The header is posted directly, services
  // and diagnoses through the data module's own post methods.
  if (Inside(old, grBxVisUsl) && !Inside(now, grBxVisUsl) && IsEditing(FDm->clDSVisUsl()) && HasUslOrOper(FDm->clDSVisUsl()))
    FDm->PostVisUsl();
  if (Inside(old, grBxVisDgns) && !Inside(now, grBxVisDgns) && IsEditing(FDm->clDSVisDgns())) FDm->PostVisDgns();
}

// Ins, Ctrl+Del and F2 belong to the grid that has the focus.
void TfrmPersVisEdt::SetGridShortcuts(QWidget* now) {
  const bool usl = now == dbgEhVisUsl, dgns = now == dbgEhVisDgns;
  actVisUslIns->setShortcut(usl ? QKeySequence(Qt::Key_Insert) : QKeySequence());
  actVisUslDel->setShortcut(usl ? QKeySequence(Qt::CTRL | Qt::Key_Delete) : QKeySequence());
  actVisUslPost->setShortcut(usl ? QKeySequence(Qt::Key_F2) : QKeySequence());
  actVisDgnsIns->setShortcut(dgns ? QKeySequence(Qt::Key_Insert) : QKeySequence());
  actVisDgnsDel->setShortcut(dgns ? QKeySequence(Qt::CTRL | Qt::Key_Delete) : QKeySequence());
  actVisDgnsPost->setShortcut(dgns ? QKeySequence(Qt::Key_F2) : QKeySequence());
}

// ---------------------------------------------------------------------------
// Unbound controls

void TfrmPersVisEdt::SetVisDate() {
  TClientDataSet* vis = FDm->clDSVisMed();
  if (!vis->Active()) return;
  // The minimum date reads as "no date", matching what ShowVisMed displays for a null. The time of
  // day is kept: the 10th at 14:30 with the 12th in the box gives the 12th at 14:30. A first date
  // gets midnight, and an emptied one makes the whole field null, time included.
  const QDate box = dbDtTmPckVisDt->date() == dbDtTmPckVisDt->minimumDate() ? QDate() : dbDtTmPckVisDt->date();
  const QDateTime old = vis->FieldByName(QStringLiteral("VIS_DT"))->Value().toDateTime();
  if (box == old.date()) return;
  DataSetSetMode(vis, 2);
  vis->FieldByName(QStringLiteral("VIS_DT"))
      ->SetValue(box.isValid() ? QVariant(QDateTime(box, old.isValid() ? old.time() : QTime(0, 0))) : VarNull());
}

void TfrmPersVisEdt::SetVisTime() {
  TClientDataSet* vis = FDm->clDSVisMed();
  if (!vis->Active()) return;
  const QDateTime old = vis->FieldByName(QStringLiteral("VIS_DT"))->Value().toDateTime();
  // A time cannot be stored without a date, so nothing is written while VIS_DT is null.
  if (!old.isValid() || old.time() == dbDtTmEhVisTm->time()) return;
  DataSetSetMode(vis, 2);
  vis->FieldByName(QStringLiteral("VIS_DT"))->SetValue(QDateTime(old.date(), dbDtTmEhVisTm->time()));
}

void TfrmPersVisEdt::cmbBxOssidAccTpClick() {
  // Without a selection SelectedValue gives null, and storing that would wipe a kind of account
  // that merely has no item in the list.
  if (cmbBxOssidAccTp->currentIndex() >= 0) StoreCombo(cmbBxOssidAccTp, FDm->clDSVisUsl(), "OSSIDACCTP_ID");
}

void TfrmPersVisEdt::cmbBxPlcVisClick() {
  if (cmbBxPlcVis->currentIndex() < 0) return;
  const QVariant v = SelectedValue(cmbBxPlcVis);
  TClientDataSet* vis = FDm->clDSVisMed();
  if (!vis->Active()) return;
  // The item with value -1 stands for "no place" and is stored as null. StoreCombo would write the
  // -1 itself, which is why this box has its own handler.
  const QVariant target = (VarIsClear(v) || VarToIntDef(v, -1) == -1) ? VarNull() : v;
  TField* f = vis->FieldByName(QStringLiteral("PLCVIS_ID"));
  if (VarSame(target, f->Value())) return;
  DataSetSetMode(vis, 2);
  f->SetValue(target);
}

void TfrmPersVisEdt::mEdOssidHdIdExit() {
  TClientDataSet* usl = FDm->clDSVisUsl();
  if (!usl->Active() || usl->IsEmpty()) return;
  QString text = mEdOssidHdId->text();
  // Removes what the mask adds, so 2024.05 becomes 202405 and an untouched mask becomes an empty
  // text, which clears the field below.
  text.remove(QLatin1Char('.')).remove(QLatin1Char('_'));
  text = text.trimmed();
  TField* f = usl->FieldByName(QStringLiteral("OSSIDHD_ID"));
  if (text.isEmpty()) {
    if (!f->IsNull()) {
      DataSetSetMode(usl, 2);
      f->Clear();
    }
    return;
  }
  QString err;
  // A bad month returns the focus to the box and throws. In ApplyControls and actVisUslPostExecute
  // that exception also ends the action before anything is saved or posted.
  if (!gDtMdValidate->ValidateYearMonth(text, err, gPrivVar->DtWork)) {
    mEdOssidHdId->setFocus();
    throw Exception(err);
  }
  // The null test is needed because a null field converts to 0 just as a stored zero does.
  if (f->Value().toInt() == text.toInt() && !f->IsNull()) return;
  DataSetSetMode(usl, 2);
  f->SetValue(text.toInt());
}

void TfrmPersVisEdt::dbEdEhSpcOccurCdSetExit() {
  TClientDataSet* usl = FDm->clDSVisUsl();
  if (!usl->Active() || usl->IsEmpty()) return;
  TSpcOccurSet* set = FDm->SpcOccurSet();
  const QDate date = FDm->clDSVisMed()->FieldByName(QStringLiteral("VIS_DT"))->Value().toDate();
  // The codes are checked for the type of the current service and on the visit's date, or on the
  // working date while the visit has none.
  if (!set->SetCodesText(dbEdEhSpcOccurCdSet->text(), VarToIntDef(usl->FieldValue(QStringLiteral("USLTP_ID")), -1),
                         date.isValid() ? date : gPrivVar->DtWork)) {
    dbEdEhSpcOccurCdSet->setFocus();
    return;
  }
  // The set is compared by its description, so codes typed in another way but giving the same
  // names do not open the row for editing. Otherwise the codes are written as the set spells them,
  // together with the names.
  if (set->Descr() == usl->FieldByName(QStringLiteral("SPCOCCUR_NAME_SET"))->AsString()) return;
  DataSetSetMode(usl, 2);
  usl->FieldByName(QStringLiteral("SPCOCCUR_CD_SET"))->SetValue(set->CodesText());
  usl->FieldByName(QStringLiteral("SPCOCCUR_NAME_SET"))->SetValue(set->Descr());
}

void TfrmPersVisEdt::chBxUslPolicyClick() {
  // The choice is kept in the shared settings, and FormShow reads it from there, so the next
  // editor opens with the same view.
  gPrivVar->IsUslPolicy = chBxUslPolicy->isChecked();
  const bool shown = chBxUslPolicy->isChecked();
  pnlUslPolicy->setVisible(shown);
  pnlVisMedOMS->setVisible(shown);
  // The height is fixed and so has to be worked out anew after the lower panel is shown or hidden.
  // With hints of 120 and 110 and a scaled margin of 8 the panel is 238 high with the policy
  // fields and 128 without. The minimum size of the window is taken last, as its hint depends on
  // this.
  pnlVisMed->setFixedHeight(pnlVisMedPublic->sizeHint().height() +
                            (shown ? pnlVisMedOMS->sizeHint().height() + ScaleValue(8) : ScaleValue(8)));
  setMinimumSize(QSize(ScaleValue(600), sizeHint().height()));
}

// ---------------------------------------------------------------------------
// Actions

void TfrmPersVisEdt::ApplyControls() {
  // Brings into the datasets whatever is still only in the controls. A shortcut or a button that
  // takes no focus leaves the current box without its leave event, so its binder is asked to
  // store, and then the handlers of the unbound controls run. Those compare with the stored value
  // first, so calling them for unchanged controls does not make the visit modified.
  FPolicyView = chBxUslPolicy->isChecked();
  if (TFieldBinder* b = TFieldBinder::Of(focusWidget())) b->Store();
  SetVisDate();
  SetVisTime();
  if (cmbBxOssidAccTp->currentIndex() >= 0) cmbBxOssidAccTpClick();
  dbEdEhSpcOccurCdSetExit();
  mEdOssidHdIdExit();
  cmbBxPlcVisClick();
}

void TfrmPersVisEdt::WriteBack() {
  // The keys may have been assigned during saving, and the caller learns them only through its own
  // block. The rest of that block is left as it was given.
  if (!FCallerPrm) return;
  FCallerPrm->VisMdId = FPrm.VisMdId;
  FCallerPrm->VisUslId = FPrm.VisUslId;
  FCallerPrm->IsNoDSConfirmed = FPrm.IsNoDSConfirmed;
}

bool TfrmPersVisEdt::SaveAndNotify(bool notifyOwner) {
  // Returns false as soon as the check or the save fails, with the window, the caller's block and
  // the edits left as they are. The title and the status are renewed after success because a new
  // visit may have changed from -1 to its real key.
  if (!FDm->CheckVis()) return false;
  if (!FDm->SaveVis()) return false;
  WriteBack();
  setWindowTitle(QStringLiteral("Посещение: %1").arg(FPrm.VisMdId));
  ShowDSStatus();
  // The refresh is posted to the parent, and processing events here lets it run before the method
  // goes on. A modal editor passes false, since ExecPersVisEdt does the refreshing after the
  // window is gone.
  if (notifyOwner && parent()) {
    PostRefresh(parent());
    QApplication::processEvents();
  }
  UpdateActions();
  return true;
}

void TfrmPersVisEdt::actApplyExecute() {
  if (FModal) return;
  ApplyControls();
  if (!IsModified()) {
    FDm->clDSVisUsl()->First();
    return;
  }
  SaveAndNotify(true);
}

void TfrmPersVisEdt::actApplyAndCloseExecute() {
  ApplyControls();
  // With nothing to save a modal window ends as rejected, so that ExecPersVisEdt returns false and
  // the caller is not refreshed for nothing.
  if (!IsModified()) {
    FModal ? done(QDialog::Rejected) : void(close());
    return;
  }
  // A failed check or save keeps the window open with its data, so the user can correct it and try
  // again.
  if (!SaveAndNotify(!FModal)) return;
  if (FModal)
    done(QDialog::Accepted);
  else
    close();
}

void TfrmPersVisEdt::actCloseExecute() {
  if (FModal)
    done(QDialog::Rejected);
  else
    close();
}

void TfrmPersVisEdt::actLookupExecute() {
  const int tag = FocusedTag();
  if (IsLookupTag(tag)) FDm->LookupField(tag);
}

void TfrmPersVisEdt::actFieldClearExecute() {
  const int tag = FocusedTag();
  if (IsModuleClearTag(tag)) {
    FDm->ClearField(tag);
    if (tag == tgCntrct) EnableTpp();
    return;
  }
  if (QWidget* w = focusWidget()) ClearDbControlField(w);
}

void TfrmPersVisEdt::actVisUslInsExecute() {
  TClientDataSet* vis = FDm->clDSVisMed();
  TClientDataSet* usl = FDm->clDSVisUsl();
  // The header is posted first, then the service being edited. A blank service row refuses the
  // insert, so blank rows cannot pile up, and a post that fails keeps the cursor on the row to be
  // corrected.
  if (IsEditing(vis)) vis->Post();
  if (IsEditing(usl)) {
    if (!HasUslOrOper(usl)) {
      ShowErrorMsg(QStringLiteral("Не указано значение 'Услуга' или 'Медуслуга осн'!"));
      return;
    }
    if (!FDm->PostVisUsl()) return;
  }
  // The focus moves before the row is appended. If a diagnosis was being edited, leaving its panel
  // posts it while its own service is still the current one.
  dbEdEhUslCdJoin->setFocus();
  usl->Append();
  // The diagnoses shown are those of the new row.
  if (usl->AfterScroll) usl->AfterScroll(usl);
}

void TfrmPersVisEdt::actVisUslDelExecute() { FDm->clDSVisUsl()->Delete(); }

void TfrmPersVisEdt::actVisUslPostExecute() {
  // F2 and the tool button leave the focus where it is, so a month just typed has to be taken over
  // by hand. If it is invalid this throws and the row is not posted.
  mEdOssidHdIdExit();
  FDm->PostVisUsl();
}

void TfrmPersVisEdt::actVisDgnsInsExecute() {
  TClientDataSet* usl = FDm->clDSVisUsl();
  TClientDataSet* dgns = FDm->clDSVisDgns();
  // The button takes no focus, so leaving the service panel has not posted the service yet. It has
  // to be posted first for the diagnosis to have a row to belong to, and a failure of either post
  // stops the insert. The new row is appended only after the diagnoses have been read again, as
  // that reading would replace the set it was added to.
  if (IsEditing(usl) && !FDm->PostVisUsl()) return;
  if (IsEditing(dgns) && !FDm->PostVisDgns()) return;
  // The diagnoses of the current service, read again.
  if (usl->AfterScroll) usl->AfterScroll(usl);
  dbEdEhDSUnCd->setFocus();
  dgns->Append();
}

void TfrmPersVisEdt::actVisDgnsDelExecute() { FDm->clDSVisDgns()->Delete(); }

void TfrmPersVisEdt::actVisDgnsPostExecute() { FDm->PostVisDgns(); }

void TfrmPersVisEdt::actVisUslCopyExecute() {
  if (!FDm->CopyVisUsl()) ShowInfoMsg(FDm->LastError());
}

void TfrmPersVisEdt::actVisUslInsSchmExecute() {
  // The shared setting is switched off while services are added from the scheme and put back by
  // the guard on each way out, including a cancelled dialog, a failed post and an exception.
  const bool initRec = gPrivVar->IsVisMdInitRec;
  gPrivVar->IsVisMdInitRec = false;
  const auto restore = qScopeGuard([initRec] { gPrivVar->IsVisMdInitRec = initRec; });
  TStringList list(true);
  if (!FDm->FillCaseUslNotInVis(VarToIntDef(FPrm.PrsSlId, -1), list)) throw Exception(FDm->LastError());
  std::unique_ptr<TfrmRepPrmCheckLst> dlg(TFormBase::Create<TfrmRepPrmCheckLst>(this));
  dlg->SetValueName(QStringLiteral("Список услуг схемы ЗС"));
  dlg->SetItems(&list);
  dlg->SetIsAllExplicit(true);
  dlg->SetShowCloseAfterExecute(false);
  dlg->chBxCompositeReport->hide();
  if (dlg->exec() != QDialog::Accepted) return;
  TClientDataSet* usl = FDm->clDSVisUsl();
  // IdSet is a comma-separated list, so "12,15" adds two services in that order. If a post fails
  // the loop ends: the services before it stay in the dataset and the rest are not added.
  for (const QString& idText : dlg->IdSet.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    if (IsEditing(usl) && !FDm->PostVisUsl()) return;
    // A blank current row is filled in place of adding another, so the first service does not
    // leave an empty row beside it.
    if (!usl->IsEmpty() && !HasUslOrOper(usl))
      usl->Edit();
    else
      usl->Append();
    QString cdJoin;
    FDm->AppProcObj()->GetUslCdJoin(idText.trimmed().toInt(), cdJoin);
    usl->FieldByName(QStringLiteral("USL_CD_JOIN"))->SetAsString(cdJoin);
    if (!FDm->PostVisUsl()) return;
  }
}

void TfrmPersVisEdt::actVisUslMoveAddExecute() {
  // The move saves the visit and then reloads it through FormShow. Requiring an unmodified visit
  // keeps half-finished edits from being saved or lost along the way.
  if (IsModified()) {
    ShowInfoMsg(QStringLiteral("Перед выполнением перемещения медицинских услуг сначала нажмите кнопку 'Применить'!"));
    return;
  }
  if (!AskOkCancel(QStringLiteral("Переместить выделенные элементы к основной услуге?"))) return;
  TClientDataSet* usl = FDm->clDSVisUsl();
  std::vector<int> recNos;
  // Grid rows count from 0 and record numbers from 1, so selected rows 0 and 2 become records 1
  // and 3. They are collected before FindMainUsl is called on the same dataset.
  for (int row : dbgEhVisUsl->SelectedRows()) recNos.push_back(row + 1);
  const int mainId = FDm->FindMainUsl(usl);
  if (mainId == -1) {
    ShowErrorMsg(FDm->LastError());
    return;
  }
  FDm->MoveToAddUslLst(recNos, usl, mainId);
  if (FDm->SaveVis()) {
    WriteBack();
    dbgEhVisUsl->ClearSelection();
    FormShow();
  } else {
    ShowErrorMsg(FDm->LastError());
  }
}

void TfrmPersVisEdt::lblVisUslOperCdAddSetClick() {
  if (IsModified()) {
    ShowInfoMsg(QStringLiteral("Для ввода дополнительных медицинских услуг сначала нажмите кнопку 'Применить'!"));
    return;
  }
  actVisUslOperCdAddSetExecute();
}

void TfrmPersVisEdt::actVisUslOperCdAddSetExecute() {
  if (IsModified()) {
    ShowInfoMsg(QStringLiteral("Для ввода дополнительных медицинских услуг сначала нажмите кнопку 'Применить'!"));
    return;
  }
  TClientDataSet* usl = FDm->clDSVisUsl();
  TClientDataSet* vis = FDm->clDSVisMed();
  if (!usl->Active() || usl->IsEmpty()) return;
  // Makes ShowOperLst load the list again even though the row is the same, so the dialog does not
  // start from an older copy.
  FOperLstVisUslId = -2;
  ShowOperLst();
  QVariant caseUsl;
  if (!FDm->GetCaseUsl(usl, caseUsl)) throw Exception(FDm->LastError());
  FVisUsl->SetUslId(VarToIntDef(caseUsl, -1));
  std::unique_ptr<TfrmVisUslOper> dlg(TFormBase::CreateObj<TfrmVisUslOper>(this, FDm->DtMdObj()));
  dlg->SetMdPrsSetId(vis->FieldValue(QStringLiteral("MDPRSSET_ID")));
  dlg->SetOnDate(vis->FieldByName(QStringLiteral("VIS_DT"))->Value().toDate());
  // The dialog edits the object owned by this form. The smart pointer destroys the dialog at the
  // end of this method, while the object lives on.
  dlg->SetVisUsl(FVisUsl.get());
  dlg->SetPrsAge(FDm->Person()->AgeExt());
  dlg->SetAppProcObj(FDm->AppProcObj());
  if (dlg->exec() != QDialog::Accepted) return;
  // The key is taken before FormShow, because the reload puts the cursor where the block says.
  // Locate then returns to the service the user was on, and the list is loaded once more to show
  // what the dialog left.
  const QVariant visUslId = usl->FieldValue(QStringLiteral("VISUSL_ID"));
  FormShow();
  usl->Locate(QStringLiteral("VISUSL_ID"), visUslId);
  FVisUsl->SetId(VarToIntDef(visUslId, -1));
  if (!FVisUsl->Load()) {
    ShowErrorMsg(FVisUsl->LastError());
    return;
  }
  QString text;
  FVisUsl->VisUslOperAddLst()->GetDescr(text);
  lblVisUslOperCdAddSet->setText(text);
  lblVisUslOperCdAddSet->setToolTip(text);
}

void TfrmPersVisEdt::btnPrsDirInsClick() {
  // A new referral of the visit's patient; on OK the service takes its key.
  TClientDataSet* vis = FDm->clDSVisMed();
  TClientDataSet* usl = FDm->clDSVisUsl();
  if (!vis->Active() || !usl->Active()) return;
  // Declared before the dialog, which is given its address. Locals are destroyed in reverse order,
  // so the dialog goes first and never outlives the module it uses.
  TDtMdPrsDirEdt dir(nullptr, FDm->DtMdObj(), VarToIntDef(vis->FieldByName(QStringLiteral("PRS_ID"))->Value(), -1), -1, -1);
  if (!dir.OpenPrsDir()) {
    ShowExceptionMsg(this, nullptr, dir.LastErrMsg());
    return;
  }
  std::unique_ptr<TfrmPersDirEdt> dlg(TFormBase::CreateObj<TfrmPersDirEdt>(nullptr, FDm->DtMdObj()));
  dlg->SetDtMdPrsDirEdt(&dir);
  if (dlg->exec() != QDialog::Accepted) return;
  DataSetSetMode(usl, 2);
  usl->FieldByName(QStringLiteral("PRSDIR_ID"))->SetValue(dir.PrsDirCd());
}

void TfrmPersVisEdt::dbEdEhDSChCdEditButtons1Click() {
  TClientDataSet* dgns = FDm->clDSVisDgns();
  if (!dgns->Active() || dgns->IsEmpty()) return;
  ShowInfoMsg(QStringLiteral("Значение Характ заб: %1").arg(FDm->GetDSChCd()));
}

// ---------------------------------------------------------------------------
// Keys, closing

void TfrmPersVisEdt::keyPressEvent(QKeyEvent* event) {
  // One press cancels one inserted row, services before diagnoses, and then goes no further. With
  // a new service and a new diagnosis open, the third Esc is the first to reach the base class. A
  // stored row that is being edited is not cancelled here, so there Esc goes straight to the base
  // class.
  if (FDm && event->key() == Qt::Key_Escape) {
    // Esc cancels an inserted row first.
    for (TClientDataSet* ds : {FDm->clDSVisUsl(), FDm->clDSVisDgns()})
      if (ds->Active() && ds->State() == dsInsert) {
        ds->Cancel();
        event->accept();
        return;
      }
  }
  TFormBase::keyPressEvent(event);
}

bool TfrmPersVisEdt::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) ActivateToolButton();
  return TFormBase::event(event);
}

bool TfrmPersVisEdt::eventFilter(QObject* watched, QEvent* event) {
  // The release on the label acts as a click and is consumed.
  if (watched == lblVisUslOperCdAddSet && event->type() == QEvent::MouseButtonRelease) {
    RunClick([this] { lblVisUslOperCdAddSetClick(); });
    return true;
  }
  // The width is measured just before the list may open, since the places change with the visit's
  // date. The event is passed on, so the box still opens as usual.
  if (watched == cmbBxPlcVis && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress))
    cmbBxPlcVis->view()->setMinimumWidth(ComboBoxMaxTextWidth(cmbBxPlcVis) + ScaleValue(25));
  return TFormBase::eventFilter(watched, event);
}

bool TfrmPersVisEdt::CloseQuery() {
  if (!IsModified()) return true;
  return AskDropChanges(QStringLiteral("Изменения не записаны. Закрыть все равно?"));
}

void TfrmPersVisEdt::FormClose() {
  // Set first, because hiding the window and detaching the data move the focus, and FocusChanged
  // would otherwise post rows into datasets being closed. It also makes done ignore a second call.
  FClosing = true;
  if (!FDm) return;
  FPolicyView = chBxUslPolicy->isChecked();
  gPrivVar->IsUslPolicy = FPolicyView;
  FreeLists();
  FDm->CloseVisDS();
  for (TDataSource* s : {FSrcVisMd, FSrcVisUsl, FSrcVisDgns, FSrcUslGrp}) s->SetDataSet(nullptr);
}

void TfrmPersVisEdt::done(int result) {
  // Everything that can refuse comes before FormClose, which releases the data and cannot be
  // undone. The question about unsaved changes is skipped only for an accepted result, where the
  // save has already succeeded.
  if (FClosing) return;
  if (result != QDialog::Accepted && !CloseQuery()) return;
  // A window of its own kept open by its close question keeps the editor.
  if (!CloseOwnedForms(this)) return;
  FormClose();
  TFormBase::done(result);
  // A non-modal editor has no one waiting for it and removes itself, deferred because its own
  // methods are still running. A modal one is owned by the smart pointer in ExecPersVisEdt and
  // must not be deleted twice.
  if (!FModal) deleteLater();
}

// ---------------------------------------------------------------------------
// Openers

TfrmPersVisEdt* ShowPersVisEdt(QWidget* owner, TPrmPrsVisEdt& prm) {
  // Opens the editor without waiting, or returns null if there is no facade or it gives no window.
  // The block is handed over before show, as the show event loads from it, and must outlive the
  // window, since later saves write keys into it. If SetPrm refuses because of unsaved changes,
  // the window still comes to the front with the visit it holds.
  if (!gFormFacade) return nullptr;
  auto* f = gFormFacade->GetForm<TfrmPersVisEdt>(owner, QStringLiteral("Посещение: %1").arg(prm.VisMdId), -1);
  if (!f) return nullptr;
  f->SetPrm(&prm);
  f->show();
  f->raise();
  f->activateWindow();
  return f;
}

bool ExecPersVisEdt(QWidget* caller, TDtMdObj* dtMdObj, TPrmPrsVisEdt& prm) {
  // Runs the editor modally and tells whether it was saved. The saved keys are already in the
  // caller's block on return, written by WriteBack.
  std::unique_ptr<TfrmPersVisEdt> f(TFormBase::CreateObj<TfrmPersVisEdt>(nullptr, dtMdObj));
  f->SetPrm(&prm);
  const bool ok = f->exec() == QDialog::Accepted;
  // The editor is destroyed before the caller is refreshed, so its datasets are gone when the
  // caller reads the data anew. The refresh is sent, not posted, and so is handled before this
  // function returns.
  f.reset();
  if (ok && caller) {
    TWinMsgEvent refresh(cWmRefresh, 0, 0);
    QApplication::sendEvent(caller, &refresh);
    QApplication::processEvents();
  }
  return ok;
}
