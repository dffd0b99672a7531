/*
 * Edits the date and the LPU of one dispensary guarantee held in a query of FDm, which must be set
 * before the window is shown. The first show opens that query and binds the two boxes to it; the
 * lookup then changes LPU_ID in the same query. Ok has FDm apply the changes and ends the dialog
 * as accepted only if that succeeds.
 */
#include "BloodTstDispGrntEdt.h"

#include "AppDef.h"
#include "BloodTstDataEdt.h"
#include "DataSet.h"
#include "DMBloodTstDataEdt.h"
#include "DMLookup.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "EdtControls.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "PrsPageCtl.h"
#include "VarUtils.h"

#include <QAction>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmBloodTstDispGrntEdt::TfrmBloodTstDispGrntEdt(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmBloodTstDispGrntEdt"));
  setWindowTitle(QStringLiteral("Диспансерное поручительство (редактирование)"));
  FSource = new TDataSource();
  FSource->AutoEdit = true;
  // The handler uses lblDSStatus, which is made further down; the dataset is attached only in
  // showEvent, after the label exists.
  FSource->OnStateChange = [this](TDataSource* s, TField*) { ShowEditStateLabel(lblDSStatus, s->DataSet()); };
  auto* lay = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  dbDtDispGrnt = NewDateEdit(this, "dbDtDispGrnt");
  form->addRow(QStringLiteral("Дата:"), dbDtDispGrnt);
  dbEdLpuDescr = new QLineEdit(this);
  dbEdLpuDescr->setObjectName(QStringLiteral("dbEdLpuDescr"));
  // The box shows the calculated description, so it cannot be typed into; the LPU is changed by
  // choosing another LPU_ID in the lookup.
  dbEdLpuDescr->setReadOnly(true);
  dbEdLpuDescr->setProperty("tag", 1);
  // The button is given the address of this handler, so it must outlive the constructor and is
  // static. One handler serves every window of this class, which is why it finds its form from the
  // widget instead of capturing this.
  static const TLookupHandler onLookup = [](QWidget* w) {
    if (auto* f = qobject_cast<TfrmBloodTstDispGrntEdt*>(w->window())) f->actLookupExecute();
  };
  auto* line = new QHBoxLayout();
  line->addWidget(dbEdLpuDescr, 1);
  line->addWidget(NewLookupButton(dbEdLpuDescr, &onLookup));
  form->addRow(QStringLiteral("ЛПУ:"), line);
  lay->addLayout(form);
  QHBoxLayout* bar = NewStatusBar(this, lblDSStatus, 0);
  btnOk = AddBarButton(this, bar, QStringLiteral("Ok"), "btnOk");
  btnCancel = AddBarButton(this, bar, QStringLiteral("Отмена"), "btnCancel");
  btnHelp = AddBarButton(this, bar, QStringLiteral("Помощь"), "btnHelp");
  lay->addLayout(bar);
  QAction* ok = NewWindowAction(this, QStringLiteral("Ok"), "actOk", QKeySequence(Qt::Key_F2));
  // F2 clicks the button, so the key and the mouse take the same path through RunClick.
  connect(ok, &QAction::triggered, btnOk, &QPushButton::click);
  QAction* lookup =
      NewWindowAction(this, QStringLiteral("Вызов справочника"), "actLookup", QKeySequence(Qt::CTRL | Qt::Key_Return));
  connect(lookup, &QAction::triggered, this, [this] {
    // The shortcut belongs to the whole window but acts only while the LPU box has the focus.
    if (focusWidget() == dbEdLpuDescr) RunClick([this] { actLookupExecute(); });
  });
  connect(btnOk, &QPushButton::clicked, this, [this] { RunClick([this] { actOkExecute(); }); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  resize(520, 140);
}

// The source is deleted by hand because it has no owner, and it lets go of the query first.
TfrmBloodTstDispGrntEdt::~TfrmBloodTstDispGrntEdt() {
  FSource->SetDataSet(nullptr);
  delete FSource;
}

void TfrmBloodTstDispGrntEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // Later shows do not open the query again. The flag is set before the open, so a failed open is
  // not retried either; with FDm still null it stays unset and a later show can do the work.
  if (FShown || !FDm) return;
  FShown = true;
  if (!FDm->OpenBloodTstDispGrnt()) {
    ShowErrorMsg(FDm->ErrMsg());
    return;
  }
  TIBQuery* q = FDm->IBQryBloodTstDispGrntEdt;
  FSource->SetDataSet(q);
  BindBox(dbDtDispGrnt, q, "BLDTDG_DT");
  BindBox(dbEdLpuDescr, q, "C_LPU_DESCR");
  ShowEditStateLabel(lblDSStatus, q);
}

void TfrmBloodTstDispGrntEdt::actLookupExecute() {
  TIBQuery* q = FDm ? FDm->IBQryBloodTstDispGrntEdt : nullptr;
  if (!q || !q->Active() || !gDtMdLookup) return;
  Word keyIdx = 0;
  QString caption;
  // The list is asked for as of the working date, or today without private settings. This call
  // comes first because it supplies the key index and caption that the lookup window needs.
  TIBQuery* lk = gDtMdLookup->GetLpuLookupQry(gPrivVar ? gPrivVar->DtWork : Today(), keyIdx, caption);
  ShowLookupEhForField(q, QStringLiteral("LPU_ID"), lk, false, keyIdx, caption);
}

// With a closed query Ok does nothing and the window stays. A failed apply also keeps it open,
// with the entered values still in the boxes.
void TfrmBloodTstDispGrntEdt::actOkExecute() {
  if (!FDm->IBQryBloodTstDispGrntEdt->Active()) return;
  if (!FDm->ApplyBloodTstDispGrnt()) {
    ShowErrorMsg(FDm->ErrMsg());
    return;
  }
  SetModalResult(QDialog::Accepted);
}
