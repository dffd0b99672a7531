/*
 * Edits the two dates and the description of one plan item directly on the module's edit query.
 * The dates are tied to their fields by binders, while the memo is loaded on show and stored on OK
 * by hand. OK therefore first makes the date editors write, then stores the memo, and only then
 * posts and applies the record.
 */
#include "PrsDspItmEdt.h"

#include "AppProc.h"
#include "DMObj.h"
#include "DMPersDsp.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "EdtControls.h"
#include "FieldBinder.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBTransaction.h"

#include <QAction>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmPrsDspItmEdt::TfrmPrsDspItmEdt(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmPrsDspItmEdt"));
  setWindowTitle(QStringLiteral("Редактирование плана"));
  auto* lay = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  dbDtPlan = NewDateEdit(this, "dbDtPlan");
  dbDtFact = NewDateEdit(this, "dbDtFact");
  form->addRow(QStringLiteral("Дата план:"), dbDtPlan);
  form->addRow(QStringLiteral("Дата факт:"), dbDtFact);
  lay->addLayout(form);
  auto* box = new QGroupBox(QStringLiteral("Описание"), this);
  auto* boxLay = new QVBoxLayout(box);
  memDescr = new QPlainTextEdit(box);
  memDescr->setObjectName(QStringLiteral("memDescr"));
  boxLay->addWidget(memDescr);
  lay->addWidget(box, 1);
  lay->addLayout(NewOkCancelRow(this, btnOk, btnCancel));
  actOk = NewWindowAction(this, QStringLiteral("Ok"), "actOk", QKeySequence(Qt::Key_F2));
  actOk->setToolTip(QStringLiteral("Записать"));
  btnOk->setToolTip(QStringLiteral("Записать"));
  // Both F2 and the OK button trigger this action, so the writing steps exist once.
  connect(actOk, &QAction::triggered, this, [this] { RunClick([this] { actOkExecute(); }); });
  connect(btnOk, &QPushButton::clicked, actOk, &QAction::trigger);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(360, 260);
}

TfrmPrsDspItmEdt::~TfrmPrsDspItmEdt() = default;

// The module is used at once and must not be null. Each call adds another pair of binders, so it
// belongs once per window, before it is shown.
void TfrmPrsDspItmEdt::SetDtMdPersDsp(TDtMdPersDsp* value) {
  FDm = value;
  TIBQuery* q = FDm->IBqryPrsDspItmEdt();
  new TFieldBinder(dbDtPlan, q, QStringLiteral("PRSDSPITM_DT_PLAN"), dbDtPlan);
  new TFieldBinder(dbDtFact, q, QStringLiteral("PRSDSPITM_DT_FACT"), dbDtFact);
}

void TfrmPrsDspItmEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  memDescr->clear();
  TField* f = FDm ? FDm->IBqryPrsDspItmEdt()->FieldByName(QStringLiteral("PRSDSPITM_DESCR")) : nullptr;
  if (f && !f->IsNull()) memDescr->setPlainText(f->AsString());
}

// With F2 the focus can still be in a date editor, whose binder has not written yet; moving it to
// the button has to come before the post, or the last typed date would be missing.
void TfrmPrsDspItmEdt::actOkExecute() {
  if (!FDm) return;
  TIBQuery* q = FDm->IBqryPrsDspItmEdt();
  // The editors write their fields when they lose the focus.
  btnOk->setFocus();
  TField* f = q->FieldByName(QStringLiteral("PRSDSPITM_DESCR"));
  // An empty memo is stored as Null and not as an empty string. Spaces or a line break already
  // count as text and are kept.
  if (memDescr->document()->isEmpty()) f->Clear();
  else f->SetAsString(memDescr->toPlainText());
  // When the write fails the window stays open with the entered values, and the user can try again
  // or cancel.
  if (PostAndApplyUpdates(FDm->DtMdObj()->IBTrWrite(), q)) accept();
}
