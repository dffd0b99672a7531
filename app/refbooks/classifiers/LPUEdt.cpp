/*
 * Builds a dialog whose editors are kept in a map keyed by field name, so that one loop can later
 * bind each of them to the module's edit query. The caller hands the module over with SetDtMdLPU
 * before showing the form; until then the handlers have nothing to work on and return. Showing the
 * form takes its heading from the state of the query and fills the two name labels. Saving and
 * giving up both end in done, which drops an unfinished edit unless the module has accepted the
 * row.
 */
#include "LPUEdt.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "AppHandlers.h"
#include "DMLPU.h"
#include "DMLookup.h"
#include "DTools2Msg.h"
#include "EdtControls.h"
#include "FieldBinder.h"
#include "IBQuery.h"
#include "LookupEh.h"

TfrmLPUEdt::TfrmLPUEdt(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmLPUEdt"));
  setWindowTitle(QStringLiteral("ЛПУ"));
  SetPosition(TFormPosition::poScreenCenter);
  auto* layout = new QVBoxLayout(this);
  lblState = new QLabel(this);
  layout->addWidget(lblState);
  auto* form = new QFormLayout();
  // The field name serves both as object name and as key in FEditors. SetDtMdLPU binds by that
  // key, so it must match a field of the edit query exactly.
  const auto line = [this, form](const QString& caption, const QString& field) {
    auto* e = new QLineEdit(this);
    e->setObjectName(field);
    FEditors.insert(field, e);
    form->addRow(caption, e);
    return e;
  };
  line(QStringLiteral("Код:"), QStringLiteral("LPU_CD"));
  auto* rgn = new QHBoxLayout();
  auto* rgnEdit = new QLineEdit(this);
  // Put into the map by hand: this row also holds a name label, while the helper above makes rows
  // of a single editor.
  FEditors.insert(QStringLiteral("RGN_CD"), rgnEdit);
  lblRgnName = new QLabel(this);
  rgn->addWidget(rgnEdit);
  rgn->addWidget(lblRgnName, 1);
  form->addRow(QStringLiteral("Код региона:"), rgn);
  auto* rg72 = new QHBoxLayout();
  auto* rg72Edit = new QLineEdit(this);
  FEditors.insert(QStringLiteral("RG72_CD"), rg72Edit);
  btnRg72 = new QToolButton(this);
  btnRg72->setText(QStringLiteral("..."));
  lblRg72Name = new QLabel(this);
  rg72->addWidget(rg72Edit);
  rg72->addWidget(btnRg72);
  rg72->addWidget(lblRg72Name, 1);
  form->addRow(QStringLiteral("Код района:"), rg72);
  line(QStringLiteral("Наименование краткое:"), QStringLiteral("LPU_NAME_SH"));
  line(QStringLiteral("Наименование полное:"), QStringLiteral("LPU_NAME"));
  line(QStringLiteral("Должность руководителя:"), QStringLiteral("LPU_TITLE_HEAD"));
  line(QStringLiteral("Фамилия руководителя:"), QStringLiteral("LPU_HEAD_SURNAME"));
  line(QStringLiteral("Имя руководителя:"), QStringLiteral("LPU_HEAD_NAME"));
  line(QStringLiteral("Отчество руководителя:"), QStringLiteral("LPU_HEAD_PATRONYMIC"));
  line(QStringLiteral("ИНН:"), QStringLiteral("LPU_INN"));
  line(QStringLiteral("КПП:"), QStringLiteral("LPU_KPP"));
  line(QStringLiteral("Уровень ЛПУ:"), QStringLiteral("LPU_UR"));
  line(QStringLiteral("Коэффициент дифференциации:"), QStringLiteral("LPU_KOEF_D"));
  for (const auto& [caption, field] : {std::pair{"Дата нач:", "LPU_DT_BEG"}, std::pair{"Дата кон:", "LPU_DT_END"}}) {
    auto* d = NewDateEdit(this);
    FEditors.insert(QLatin1String(field), d);
    form->addRow(QString::fromUtf8(caption), d);
  }
  chBxEnabled = new QCheckBox(QStringLiteral("Активное ЛПУ"), this);
  FEditors.insert(QStringLiteral("LPU_ENABLED"), chBxEnabled);
  form->addRow(QString(), chBxEnabled);
  layout->addLayout(form);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  btnOk = new QPushButton(QStringLiteral("Ok"), this);
  btnOk->setToolTip(QStringLiteral("Записать"));
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
  for (QPushButton* b : {btnOk, btnCancel, btnHelp}) buttons->addWidget(b);
  layout->addLayout(buttons);
  actOk = new QAction(QStringLiteral("Ok"), this);
  actOk->setShortcut(QKeySequence(Qt::Key_F2));
  // The F2 shortcut works only once the action is added to the form; the button has its own
  // connection to the same handler.
  addAction(actOk);
  actLookup = new QAction(QStringLiteral("Справочник"), this);
  actLookup->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
  // Ctrl+Enter opens the lookup only while the district code editor has the focus, as that is the
  // widget the action is added to.
  actLookup->setShortcutContext(Qt::WidgetShortcut);
  rg72Edit->addAction(actLookup);
  connect(actOk, &QAction::triggered, this, &TfrmLPUEdt::actOkExecute);
  connect(btnOk, &QPushButton::clicked, this, &TfrmLPUEdt::actOkExecute);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(actLookup, &QAction::triggered, this, &TfrmLPUEdt::actLookupExecute);
  connect(btnRg72, &QToolButton::clicked, this, &TfrmLPUEdt::actLookupExecute);
}

// Call it once, before the form is shown: each call creates a further binder for every editor in
// the map.
void TfrmLPUEdt::SetDtMdLPU(TDtMdLPU* module) {
  FModule = module;
  for (auto it = FEditors.cbegin(); it != FEditors.cend(); ++it) new TFieldBinder(it.value(), module->IBqryLPUEdt, it.key(), this);
}

void TfrmLPUEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // A spontaneous show comes from the window system, for example when a minimised window is
  // restored, and must not redo the setup. The query must already be in its insert or edit state
  // here, since any state but dsInsert gives the heading for a change.
  if (event->spontaneous() || !FModule) return;
  const bool inserting = FModule->IBqryLPUEdt->State() == dsInsert;
  lblState->setText(inserting ? QStringLiteral("Новая запись") : QStringLiteral("Изменение"));
  lblState->setStyleSheet(inserting ? QStringLiteral("color: navy") : QStringLiteral("color: green"));
  ShowNames();
}

void TfrmLPUEdt::ShowNames() {
  if (!FModule || !FModule->IBqryLPUEdt->Active()) return;
  TDataSet* q = FModule->IBqryLPUEdt;
  // Each part is trimmed, then the joined text again: with an empty second part the joining space
  // is dropped, and with both empty the label is blank.
  lblRgnName->setText((q->FieldByName(QStringLiteral("RGN_NAME"))->AsString().trimmed() + QLatin1Char(' ') +
                       q->FieldByName(QStringLiteral("RGN_SOCR"))->AsString().trimmed())
                          .trimmed());
  lblRg72Name->setText(q->FieldByName(QStringLiteral("RG72_NAME"))->AsString().trimmed());
}

void TfrmLPUEdt::actLookupExecute() {
  if (!FModule) return;
  try {
    Word keyIdx = 0;
    QString caption;
    // The call fills keyIdx and caption for the list. On a null query no list opens and the labels
    // are simply read again.
    if (TIBQuery* lookup = gDtMdLookup->GetRg72LookupQry(keyIdx, caption))
      ShowLookupEhForField(FModule->IBqryLPUEdt, QStringLiteral("RG72_CD"), lookup, false, keyIdx, caption);
    ShowNames();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

// F2 does not move the focus, so the focused editor may hold text the query has not received yet.
// Store must therefore run before ApplyLpuEdt.
void TfrmLPUEdt::actOkExecute() {
  if (!FModule) return;
  // The editor being typed in gives its text first.
  if (QWidget* w = focusWidget())
    if (TFieldBinder* b = TFieldBinder::Of(w)) b->Store();
  if (FModule->ApplyLpuEdt()) return accept();
  ShowErrorMsg(FModule->LastError);
}

void TfrmLPUEdt::done(int result) {
  // Closed while the row is still being edited: the edit is cancelled.
  if (result != QDialog::Accepted && FModule) {
    TDataSet* q = FModule->IBqryLPUEdt;
    // Cancel runs only on an open query that is still in edit or insert state, so closing after
    // the row has left that state changes nothing.
    if (q->Active() && (q->State() == dsEdit || q->State() == dsInsert)) q->Cancel();
  }
  TFormBase::done(result);
}
