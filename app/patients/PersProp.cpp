/*
 * Builds its controls once in the constructor and leaves the choice between picker and page to
 * FormActivate, which runs on each show and when a visible window is handed a different patient.
 * The actions are the hub: toolbar, menus and bottom buttons share the same QAction objects, so a
 * handler connected to an action serves them all. FPatient holds the patient and FPerson points at
 * its object; the header text comes from FPatient, which is read again on window activation and on
 * actRefresh. Changes in the bound dataset reach status panel 1 through dSrcActive.
 */
#include "PersProp.h"

#include "DBNavigatorExt.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "UnPerson.h"

#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// The order of the steps matters: the actions come first because BuildToolBar, BuildBottom and
// BuildMenus put those pointers into their widgets, and setMenuBar needs the MainMenu that
// BuildMenus makes.
TfrmPersProp::TfrmPersProp(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmPersProp"));
  dSrcActive = new TDataSource();
  dSrcActive->AutoEdit = false;
  // Both handlers read StatusBar when they run, not here, so a dataset may be attached only after
  // the bar has been created further down.
  dSrcActive->OnDataChange = [this](TDataSource* src, TField*) { StatusBarShowState(StatusBar, 1, src->DataSet()); };
  dSrcActive->OnStateChange = [this](TDataSource* src, TField*) { StatusBarShowState(StatusBar, 1, src->DataSet()); };

  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(0);
  pnlPersDescr = new QWidget(this);
  pnlPersDescr->setObjectName(QStringLiteral("pnlPersDescr"));
  pnlPersDescr->setAutoFillBackground(true);
  QPalette pal = pnlPersDescr->palette();
  pal.setColor(QPalette::Window, QColor(0xD6, 0xD6, 0xD6));  // 14079702
  pnlPersDescr->setPalette(pal);
  auto* head = new QHBoxLayout(pnlPersDescr);
  lblPrs = new QLabel(QStringLiteral("Пациент:"), pnlPersDescr);
  lblPrsDescr = new QLabel(pnlPersDescr);
  lblPrsDescr->setObjectName(QStringLiteral("lblPrsDescr"));
  // With the Ignored policy a long patient description is cut at the width of the window instead
  // of forcing the window wider.
  lblPrsDescr->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  head->addWidget(lblPrs);
  head->addWidget(lblPrsDescr, 1);
  lay->addWidget(pnlPersDescr);

  actInsert = NewAction(QStringLiteral("Добавить"), "actInsert", QKeySequence(Qt::Key_Insert));
  actInsert->setToolTip(QStringLiteral("Новая запись"));
  actEdit = NewAction(QStringLiteral("Изменить"), "actEdit", QKeySequence(Qt::Key_F9));
  actDelete = NewAction(QStringLiteral("Удалить"), "actDelete", QKeySequence(Qt::CTRL | Qt::Key_Delete));
  actClose = NewAction(QStringLiteral("Закрыть"), "actClose", QKeySequence(Qt::ALT | Qt::Key_X));
  actOk = NewAction(QStringLiteral("Ok"), "actOk", QKeySequence(Qt::CTRL | Qt::Key_Return));
  actCancel = NewAction(QStringLiteral("Отмена"), "actCancel", QKeySequence());
  actRecordCount = NewAction(QStringLiteral("Количество записей"), "actRecordCount", QKeySequence(Qt::ALT | Qt::Key_C));
  actRefresh = NewAction(QStringLiteral("Обновить"), "actRefresh", QKeySequence());
  connect(actClose, &QAction::triggered, this, [this] { close(); });
  connect(actOk, &QAction::triggered, this, [this] { RunClick([this] { actOkExecute(); }); });
  connect(actCancel, &QAction::triggered, this, [this] { done(QDialog::Rejected); });
  connect(actRecordCount, &QAction::triggered, this, [this] { RecordCount(); });
  // Before a descendant's own refresh of its list.
  connect(actRefresh, &QAction::triggered, this, [this] { ReloadPrsDescr(); });

  BuildToolBar(lay);
  grBxPersProp = new QGroupBox(this);
  grBxPersProp->setObjectName(QStringLiteral("grBxPersProp"));
  grBxLayout = new QVBoxLayout(grBxPersProp);
  grBxLayout->setContentsMargins(2, 2, 2, 2);
  lay->addWidget(grBxPersProp, 1);
  StatusBar = new TStatusBar(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  // Three panels, addressed by index: panel 1 (80 wide) takes the dataset state, panel 2 (100
  // wide) the text of RecordCount.
  for (int w : {350, 80, 100}) StatusBar->AddPanel(w);
  lay->addWidget(StatusBar);
  BuildBottom(lay);
  BuildMenus();
  lay->setMenuBar(MainMenu);
  for (int i = 0; i < 3; ++i) StatusBarSetText(StatusBar, i, QString());
  resize(640, 420);
}

// The data source has no Qt parent, so it is deleted by hand, after it is detached from the
// dataset. The child widgets, StatusBar among them, still exist here, since Qt deletes them after
// this body.
TfrmPersProp::~TfrmPersProp() {
  dSrcActive->SetDataSet(nullptr);
  delete dSrcActive;
}

QAction* TfrmPersProp::NewAction(const QString& caption, const char* name, const QKeySequence& key) {
  return NewWindowAction(this, caption, name, key);
}

void TfrmPersProp::BuildToolBar(QVBoxLayout* lay) {
  ToolBar = new QToolBar(this);
  ToolBar->setObjectName(QStringLiteral("ToolBar"));
  ToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  DBNavigator = new TDBNavigatorExt(ToolBar);
  DBNavigator->setObjectName(QStringLiteral("DBNavigator"));
  const char* hints[] = {"Первая запись", "Предыдующая запись", "Следующая запись", "Последняя запись"};
  for (int b = 0; b < TDBNavigatorExt::nbCount; ++b) {
    // Buttons up to nbLast stay visible and the rest are hidden. The same limit guards the hints
    // array, which has four texts, so its last valid index is 3.
    DBNavigator->Button(TDBNavigatorExt::TNavigateBtn(b))->setVisible(b <= TDBNavigatorExt::nbLast);
    if (b <= TDBNavigatorExt::nbLast) DBNavigator->Button(TDBNavigatorExt::TNavigateBtn(b))->setToolTip(QString::fromUtf8(hints[b]));
  }
  connect(DBNavigator, &TDBNavigatorExt::ButtonClicked, this, [this](int b) { DataSetNavigate(dSrcActive->DataSet(), b); });
  ToolBar->addWidget(DBNavigator);
  ToolBar->addSeparator();
  for (QAction* a : {actInsert, actEdit, actDelete}) ToolBar->addAction(a);
  ToolBar->addSeparator();
  ToolBar->addAction(actRefresh);
  lay->addWidget(ToolBar);
}

void TfrmPersProp::BuildBottom(QVBoxLayout* lay) {
  pnlBottom = new QWidget(this);
  pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
  auto* row = new QHBoxLayout(pnlBottom);
  row->setContentsMargins(8, 4, 8, 4);
  auto button = [this](QAction* a, const char* name) {
    auto* b = new QPushButton(a->text(), pnlBottom);
    b->setObjectName(QLatin1String(name));
    // The button copies the action's text once and then just forwards clicks. It does not follow
    // the action's visibility, so FormActivate has to switch both.
    connect(b, &QPushButton::clicked, a, &QAction::trigger);
    return b;
  };
  btnClose = button(actClose, "btnClose");
  btnOk = button(actOk, "btnOk");
  btnCancel = button(actCancel, "btnCancel");
  row->addWidget(btnClose);
  row->addStretch(1);
  row->addWidget(btnOk);
  row->addSpacing(8);
  row->addWidget(btnCancel);
  lay->addWidget(pnlBottom);
}

void TfrmPersProp::BuildMenus() {
  popMn = new QMenu(this);
  popMn->setObjectName(QStringLiteral("popMn"));
  for (QAction* a : {actInsert, actEdit, actDelete}) popMn->addAction(a);
  popMn->setDefaultAction(actEdit);
  MainMenu = new QMenuBar(this);
  MainMenu->setObjectName(QStringLiteral("MainMenu"));
  QMenu* file = MainMenu->addMenu(QStringLiteral("Файл"));
  file->addAction(actRecordCount);
  file->addSeparator();
  file->addAction(actClose);
  MainMenu->addMenu(QStringLiteral("Помощь"));
}

// FormShow runs before FormActivate, so a descendant can prepare in the first what the second
// relies on.
void TfrmPersProp::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  FormShow();
  FormActivate();
}

// In a window not yet visible the patient is just taken over, and showEvent fills the header
// later. When Take reports no change, a visible window is not activated again.
TfrmPersProp* TfrmPersProp::SetPerson(TPerson* person) {
  const bool changed = FPatient.Take(person);
  FPerson = FPatient.Person();
  if (changed && isVisible()) FormActivate();
  return this;
}

void TfrmPersProp::FormShow() {}

void TfrmPersProp::ShowPrsDescr() { lblPrsDescr->setText(FPatient.DescrText()); }

void TfrmPersProp::ReloadPrsDescr() {
  FPatient.Reload(this);
  ShowPrsDescr();
}

bool TfrmPersProp::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) ReloadPrsDescr();
  return TFormBase::event(e);
}

// Hiding a QAction also disables it and its shortcut: in a picker Alt+X does nothing, and on a
// page Ctrl+Return does not reach actOk.
void TfrmPersProp::FormActivate() {
  ShowPrsDescr();
  const bool modal = isModal();
  pnlBottom->setVisible(modal);
  MainMenu->setVisible(!modal);
  StatusBar->setVisible(!modal);
  actClose->setVisible(!modal);
  btnClose->setVisible(!modal);
  for (QAction* a : {actOk, actCancel}) a->setVisible(modal);
  btnOk->setVisible(modal);
  btnCancel->setVisible(modal);
}

// FormClose gets the action by reference and may change it before the base class handles the
// event. The window is freed only if the event stays accepted, and through deleteLater, because
// its own handler is still running. With caHide the object survives, so the caller of a modal
// window can still read from it.
void TfrmPersProp::closeEvent(QCloseEvent* event) {
  TCloseAction action = isModal() ? TCloseAction::caHide : TCloseAction::caFree;
  FormClose(action);
  TFormBase::closeEvent(event);
  if (event->isAccepted() && action == TCloseAction::caFree) deleteLater();
}

void TfrmPersProp::FormClose(TCloseAction&) {}

void TfrmPersProp::actOkExecute() { SetModalResult(QDialog::Accepted); }

// Moves to the last row before counting, so rows that a dataset fetches on demand are in by then,
// and afterwards returns to the bookmarked row. A list of 37 rows gives "Зап: 37".
void TfrmPersProp::RecordCount() {
  TDataSet* ds = dSrcActive->DataSet();
  if (!ds || !ds->Active()) return;
  const TBookmark b = ds->GetBookmark();
  ds->Last();
  StatusBarSetText(StatusBar, 2, QStringLiteral("Зап: %1").arg(ds->RecordCount()));
  if (ds->BookmarkValid(b)) ds->GotoBookmark(b);
}
