/*
 * Runs the editing of one row of the dataset that the descendant's Query returns. On show it marks
 * the row as new or existing, binds the boxes and lets ShowRecord fill the rest. Ok stores the
 * boxes and choices, posts the row, and may then put an end date on the previous period in the
 * same dataset. The window is accepted while the changes are still pending in that dataset, so
 * applying them is left to later code.
 */
#include "PersRecEdt.h"

#include "DMPers.h"
#include "DTools2DataSet.h"
#include "DTools2Err.h"
#include "FieldBinder.h"
#include "HelpViewer.h"
#include "IBQuery.h"
#include "PrsPageCtl.h"
#include "VarUtils.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmPersRecEdt::TfrmPersRecEdt(QWidget* owner) : TFormBase(owner) {
  SetPosition(TFormPosition::poScreenCenter);
  auto* lay = new QVBoxLayout(this);
  Grid = new QGridLayout;
  lay->addLayout(Grid);
  lay->addStretch();
  QHBoxLayout* bottom = NewStatusBar(this, lblDSStatus, 120);
  auto button = [&](const QString& caption, const char* name) { return AddBarButton(this, bottom, caption, name); };
  btnOk = button(QStringLiteral("Ok"), "btnOk");
  btnCancel = button(QStringLiteral("Отмена"), "btnCancel");
  btnCancel->setToolTip(QStringLiteral("Отмена изменений"));
  btnHelp = button(QStringLiteral("Помощь"), "btnHelp");
  lay->addLayout(bottom);
  actOk = new QAction(QStringLiteral("Ok"), this);
  actOk->setObjectName(QStringLiteral("actOk"));
  actOk->setShortcut(QKeySequence(Qt::Key_F2));
  addAction(actOk);
  connect(actOk, &QAction::triggered, this, [this] { RunClick([this] { OkClick(); }); });
  // The button goes through the action, so a click and F2 take the same path.
  connect(btnOk, &QPushButton::clicked, actOk, &QAction::trigger);
  connect(btnCancel, &QPushButton::clicked, this, [this] { RunClick([this] { CancelClick(); }); });
  // FTopic is read at the click, so Setup may run after this constructor.
  connect(btnHelp, &QPushButton::clicked, this,
          [this] { ShowHelpTopic(0, AppHelpFile() + QStringLiteral("::/") + FTopic); });
}

void TfrmPersRecEdt::Setup(const char* name, const QString& title, const char* topic) {
  setObjectName(QLatin1String(name));
  setWindowTitle(title);
  FTopic = QLatin1String(topic);
}

// The prefix builds the field names: "PRSPRVLG" gives PRSPRVLG_DT_END_PRIOR, PRSPRVLG_DT_END and
// PRSPRVLG_ID. An editor without this option does not call it, which is why the other methods test
// chBxClosePrior first.
void TfrmPersRecEdt::AddClosePrior(const char* prefix) {
  FPrefix = QLatin1String(prefix);
  const int row = Grid->rowCount();
  chBxClosePrior = new QCheckBox(QStringLiteral("Закрыть предыдущее состояние"), this);
  chBxClosePrior->setObjectName(QStringLiteral("chBxClosePrior"));
  lblDtEndPrior = new QLabel(QStringLiteral("Дата кон предыдущего состояния:"), this);
  dbEdDtEndPrior = new QLineEdit(this);
  dbEdDtEndPrior->setObjectName(QStringLiteral("dbEdDtEndPrior"));
  Grid->addWidget(chBxClosePrior, row, 0, 1, 2);
  Grid->addWidget(lblDtEndPrior, row + 1, 0);
  Grid->addWidget(dbEdDtEndPrior, row + 1, 1);
}

void TfrmPersRecEdt::showEvent(QShowEvent* event) {
  // A spontaneous show, such as restoring a minimized window, is skipped, because refilling the
  // controls would overwrite what the user has typed.
  if (!event->spontaneous() && FDtMdPers) {
    TDataSet* q = Query();
    const bool inserting = q->State() == dsInsert;
    lblDSStatus->setText(inserting ? QStringLiteral("Новая запись") : QStringLiteral("Изменение"));
    QPalette pal = lblDSStatus->palette();
    pal.setColor(QPalette::WindowText, inserting ? QColor(Qt::darkBlue) : QColor(Qt::darkGreen));
    lblDSStatus->setPalette(pal);
    QFont f = lblDSStatus->font();
    f.setBold(true);
    lblDSStatus->setFont(f);
    if (chBxClosePrior) BindBox(dbEdDtEndPrior, q, (FPrefix.toLatin1() + "_DT_END_PRIOR").constData());
    RunClick([this] { ShowRecord(); });
    ShowClosePrior();
  }
  TFormBase::showEvent(event);
}

// Editing an existing row never closes another; a new one offers it when
// the previous period is still open and an end date is proposed.
void TfrmPersRecEdt::ShowClosePrior() {
  if (!chBxClosePrior) return;
  TDataSet* q = Query();
  const bool inserting = q->State() == dsInsert;
  chBxClosePrior->setEnabled(inserting);
  // A new row whose previous period has key 42, no end date, and a proposed end date starts
  // ticked. If that period already has an end date, the box starts unticked but can still be set.
  chBxClosePrior->setChecked(inserting && !VarIsNull(FDtMdPers->PriorPeriodId) &&
                             VarIsNull(FDtMdPers->PriorPeriodDtEnd) &&
                             !q->FieldByName(FPrefix + QStringLiteral("_DT_END_PRIOR"))->IsNull());
  lblDtEndPrior->setEnabled(inserting);
  dbEdDtEndPrior->setEnabled(inserting);
}

// Every bound box into its field, as when it is left.
void TfrmPersRecEdt::StoreBoxes() {
  // Disabled boxes are passed over, so the closing date is not stored while an existing row is
  // being edited.
  for (QWidget* w : findChildren<QWidget*>())
    if (TFieldBinder* b = TFieldBinder::Of(w); b && w->isEnabled()) b->Store();
}

// The row is posted before ClosePrior, which moves the cursor and edits another row of the same
// dataset. If a step throws, the lines after it are skipped and the window is not accepted.
void TfrmPersRecEdt::OkClick() {
  TDataSet* q = Query();
  StoreBoxes();
  StoreChoices();
  if (q->State() != dsBrowse) q->Post();
  ClosePrior();
  if (q->State() == dsBrowse && q->UpdatesPending()) SetModalResult(QDialog::Accepted);
}

void TfrmPersRecEdt::ClosePrior() {
  if (!chBxClosePrior || !chBxClosePrior->isChecked() || VarIsNull(FDtMdPers->PriorPeriodId)) return;
  TDataSet* q = Query();
  // Read before the cursor moves, because the proposed date belongs to the row just posted.
  const QVariant end = q->FieldValue(FPrefix + QStringLiteral("_DT_END_PRIOR"));
  const TBookmark kept = q->GetBookmark();
  // The destructor brings the cursor back to that row on every way out, including the early return
  // when the previous period is not found and an exception from Post.
  struct TBack {
    TDataSet* Q;
    TBookmark B;
    ~TBack() {
      if (Q->BookmarkValid(B)) Q->GotoBookmark(B);
    }
  } back{q, kept};
  // The previous period by its own row: a pending new one has the key -1
  // like every other pending new row of the kind.
  if (FDtMdPers->PriorPeriodQry == q && q->BookmarkValid(FDtMdPers->PriorPeriodRow))
    q->GotoBookmark(FDtMdPers->PriorPeriodRow);
  else if (FDtMdPers->PriorPeriodId.toInt() == -1 ||
           !q->Locate(FPrefix + QStringLiteral("_ID"), FDtMdPers->PriorPeriodId))
    return;
  // The cursor now stands on the previous period, whose end date becomes the date entered in the
  // new row.
  q->Edit();
  q->FieldByName(FPrefix + QStringLiteral("_DT_END"))->SetValue(end);
  q->Post();
}

// Cancel drops an unposted new row or undoes unposted edits; in browse state there is nothing to
// undo.
void TfrmPersRecEdt::CancelClick() {
  TDataSet* q = Query();
  if (q->State() != dsBrowse) q->Cancel();
  done(QDialog::Rejected);
}
