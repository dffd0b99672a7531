/*
 * Edits one dispensary record through a dataset that belongs to the data module. SetDtMdPersDsp
 * binds the controls to that dataset, and showing the dialog binds them again. Buttons and
 * shortcuts pass a field kind from 1 to 3 to LookupKind or ClearKind, which change the record and
 * not the controls. The data source then reports the change, and its handler refreshes the
 * calculated texts and the enabled states. OK lets the module write the record and closes the
 * dialog only on success.
 */
#include "PersDspEdt.h"

#include "CursEdtControls.h"
#include "DBTextExt.h"
#include "DMLookup.h"
#include "DMPersDsp.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "EdtControls.h"
#include "Exceptions.h"
#include "FieldBinder.h"
#include "HelpViewer.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "PrsPageCtl.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// The change handler is set before BuildControls has made the controls it uses. That works because
// it captures the form and reads the control pointers only when it runs, and no dataset is
// attached until Bind.
TfrmPersDspEdt::TfrmPersDspEdt(QWidget* owner) : TFormBase(owner), FSource(new TDataSource()) {
  setObjectName(QStringLiteral("frmPersDspEdt"));
  setWindowTitle(QStringLiteral("Случай диспансерного учета"));
  SetPosition(TFormPosition::poScreenCenter);
  // A null field stands for a change of the whole record, so the diagnosis text is reloaded then
  // as well as on a change of its own field.
  FSource->OnDataChange = [this](TDataSource*, TField* field) {
    if (!field || field->FieldName() == QLatin1String("DS_NAME_JOIN"))
      memDSDescr->setPlainText(FieldText(FSource->DataSet(), "DS_NAME_JOIN"));
    // The two texts are calculated: they follow any change of the record.
    for (QLineEdit* calc : {dbEdPrsDspOpen, dbEdPrsDspClose})
      if (TFieldBinder* b = TFieldBinder::Of(calc)) b->Refresh();
    UpdateActions();
  };
  BuildControls();
  resize(620, 300);
}

// The focus connection would otherwise last until the QObject base is destroyed, after FSource is
// gone. A focus change while the children are being freed would then run UpdateActions on a
// deleted source. The source has no Qt parent, so it is deleted here, once it is detached from the
// module's dataset.
TfrmPersDspEdt::~TfrmPersDspEdt() {
  disconnect(FFocusConn);
  FSource->SetDataSet(nullptr);
  delete FSource;
}

void TfrmPersDspEdt::BuildControls() {
  auto* lay = new QVBoxLayout(this);
  auto* head = new QHBoxLayout();
  lblPrsDescr = AddPersDescrLabel(this, head);
  lblPrsDescr->setObjectName(QStringLiteral("lblPrsDescr"));
  lay->addLayout(head);
  // The look-up buttons get the address of this handler, so it must outlive them, hence static. It
  // is shared by all instances of the editor and therefore captures nothing: it finds its form
  // through the window of the edit box and the field through the kind stored on the box.
  static const TLookupHandler onLookup = [](QWidget* box) {
    if (auto* f = qobject_cast<TfrmPersDspEdt*>(box->window())) f->LookupKind(box->property(cLookupKindProp).toInt());
  };
  auto* grid = new QGridLayout();
  dbEdPrsDspOpen = NewKindEdit(this, "dbEdPrsDspOpen", 1, true);
  btnOpenLookup = NewLookupButton(dbEdPrsDspOpen, &onLookup);
  btnOpenClear = NewClearButton(this, "btnOpenClear");
  dbEdPrsDspClose = NewKindEdit(this, "dbEdPrsDspClose", 2, true);
  btnCloseLookup = NewLookupButton(dbEdPrsDspClose, &onLookup);
  btnCloseClear = NewClearButton(this, "btnCloseClear");
  dbEdDspCsCd = NewKindEdit(this, "dbEdDspCsCd", 3);
  btnDspCsLookup = NewLookupButton(dbEdDspCsCd, &onLookup);
  dbTxtDspCsName = NewNameText(this, "dbTxtDspCsName", 200);
  memDSDescr = new QPlainTextEdit(this);
  memDSDescr->setObjectName(QStringLiteral("memDSDescr"));
  memDSDescr->setReadOnly(true);
  memDSDescr->setMaximumHeight(48);
  lblDspCs = new QLabel(QStringLiteral("Причина снятия с учета:"), this);
  lblDspCs->setObjectName(QStringLiteral("lblDspCs"));
  dbChBxPrsDspHtReq = new QCheckBox(QStringLiteral("Требуется ВМП"), this);
  dbChBxPrsDspHtReq->setObjectName(QStringLiteral("dbChBxPrsDspHtReq"));
  dbChBxPrsDspHtExists = new QCheckBox(QStringLiteral("Получает ВМП"), this);
  dbChBxPrsDspHtExists->setObjectName(QStringLiteral("dbChBxPrsDspHtExists"));

  grid->addWidget(new QLabel(QStringLiteral("Открытие случая ДУ:"), this), 0, 0);
  grid->addWidget(dbEdPrsDspOpen, 0, 1, 1, 2);
  grid->addWidget(btnOpenLookup, 0, 3);
  grid->addWidget(btnOpenClear, 0, 4);
  grid->addWidget(new QLabel(QStringLiteral("Диагноз:"), this), 1, 0);
  grid->addWidget(memDSDescr, 1, 1, 1, 4);
  grid->addWidget(new QLabel(QStringLiteral("Закрытие случая ДУ:"), this), 2, 0);
  grid->addWidget(dbEdPrsDspClose, 2, 1, 1, 2);
  grid->addWidget(btnCloseLookup, 2, 3);
  grid->addWidget(btnCloseClear, 2, 4);
  grid->addWidget(lblDspCs, 3, 0);
  grid->addWidget(dbEdDspCsCd, 3, 1);
  grid->addWidget(dbTxtDspCsName, 3, 2);
  grid->addWidget(btnDspCsLookup, 3, 3);
  grid->addWidget(dbChBxPrsDspHtReq, 4, 1);
  grid->addWidget(dbChBxPrsDspHtExists, 4, 2);
  grid->setColumnStretch(2, 1);
  lay->addLayout(grid);
  lay->addStretch(1);

  actOk = NewWindowAction(this, QStringLiteral("Ok"), "actOk", QKeySequence(Qt::Key_F2));
  actLookup = NewWindowAction(this, QStringLiteral("Справочник"), "actLookup", QKeySequence(Qt::CTRL | Qt::Key_Return));
  actFieldClear = NewWindowAction(this, QStringLiteral("Очистить"), "actFieldClear", QKeySequence(Qt::SHIFT | Qt::Key_F4));
  connect(actOk, &QAction::triggered, this, [this] { RunClick([this] { actOkExecute(); }); });
  connect(actLookup, &QAction::triggered, this, [this] { RunClick([this] { actLookupExecute(); }); });
  connect(actFieldClear, &QAction::triggered, this, [this] { RunClick([this] { actFieldClearExecute(); }); });
  connect(btnOpenClear, &QToolButton::clicked, this, [this] { RunClick([this] { ClearKind(1); }); });
  connect(btnCloseClear, &QToolButton::clicked, this, [this] { RunClick([this] { ClearKind(2); }); });
  // The look-up action depends on which field has the focus, so every focus change in the
  // application recomputes it.
  FFocusConn = connect(qApp, &QApplication::focusChanged, this, [this] { UpdateActions(); });

  auto* bar = NewOkCancelRow(this, btnOk, btnCancel);
  btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
  btnHelp->setObjectName(QStringLiteral("btnHelp"));
  // Without this the dialog could treat the help button as its default button and open the help on
  // Enter.
  btnHelp->setAutoDefault(false);
  bar->addWidget(btnHelp);
  lay->addLayout(bar);
  // The button goes through the action, so a click and F2 take the same path. Cancel rejects the
  // dialog directly and writes nothing.
  connect(btnOk, &QPushButton::clicked, actOk, &QAction::trigger);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnHelp, &QPushButton::clicked, this,
          [this] { ShowHelpTopic(HelpContext(), QStringLiteral("%1::/PrsDsp.htm").arg(AppHelpFile())); });
}

void TfrmPersDspEdt::SetDtMdPersDsp(TDtMdPersDsp* value) {
  FDm = value;
  Bind();
}

// Can be repeated at will: showEvent calls it again after SetDtMdPersDsp. Without a module the
// source is detached and the rest is skipped.
void TfrmPersDspEdt::Bind() {
  TDataSet* ds = FDm ? FDm->IBqryPersDspEdt() : nullptr;
  FSource->SetDataSet(ds);
  if (!ds) return;
  BindBox(dbEdPrsDspOpen, ds, "C_PRSDSP_OPEN");
  BindBox(dbEdPrsDspClose, ds, "C_PRSDSP_CLOSE");
  BindBox(dbEdDspCsCd, ds, "DSPCS_CD");
  BindBox(dbChBxPrsDspHtReq, ds, "PRSDSP_HT_REQ");
  BindBox(dbChBxPrsDspHtExists, ds, "PRSDSP_HT_EXISTS");
  // The lambda keeps the dataset pointer it was given, so a change of module has to come through
  // Bind again.
  dbTxtDspCsName->SetField([ds] { return FieldText(ds, "DSPCS_NAME"); });
  memDSDescr->setPlainText(FieldText(ds, "DS_NAME_JOIN"));
}

int TfrmPersDspEdt::ShowModal() { return exec(); }

void TfrmPersDspEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  QString descr;
  if (FDm && FDm->Person()) FDm->Person()->GetDescrText(false, descr);
  lblPrsDescr->setText(descr);
  SetReqColors(dbEdDspCsCd);
  SetNameColor(dbTxtDspCsName);
  Bind();
  UpdateActions();
}

// Gives the kind of the control that last had the focus in this window. A control without the kind
// property yields an invalid variant, which converts to 0, the same as no focus at all.
int TfrmPersDspEdt::FocusedKind() const {
  const QWidget* w = focusWidget();
  return w ? w->property(cLookupKindProp).toInt() : 0;
}

void TfrmPersDspEdt::UpdateActions() {
  TDataSet* ds = FSource->DataSet();
  // The record counts as closed once it has a closing visit. With VISMD_ID_END null and the focus
  // in the cause field, kind is 3 but closed is false, so the look-up stays off.
  const bool closed = ds && ds->Active() && !ds->FieldByName(QStringLiteral("VISMD_ID_END"))->IsNull();
  for (QWidget* w : std::initializer_list<QWidget*>{dbEdDspCsCd, lblDspCs, btnDspCsLookup}) w->setEnabled(closed);
  const int kind = FocusedKind();
  actLookup->setEnabled(kind == 1 || kind == 2 || (kind == 3 && closed));
}

// Kind 0 or an unknown kind changes nothing and only refreshes the actions. A query that cannot be
// supplied raises an exception before a look-up window opens.
void TfrmPersDspEdt::LookupKind(int kind) {
  TDataSet* ds = FSource->DataSet();
  if (!ds || !ds->Active()) return;
  const int prsCd = ds->FieldByName(QStringLiteral("PRS_CD"))->AsInteger();
  Word keyIdx = 0;
  if (kind == 1) {
    TIBQuery* q = gDtMdLookup->GetPrsVisDsLookupQry(prsCd);
    if (!q) throw Exception(gDtMdLookup->LastErrMsg());
    ShowLookupEhForField(ds, QStringLiteral("VISDS_ID_BEG"), q, false, keyIdx,
                         QStringLiteral("Список заболеваний пациента: %1").arg(prsCd));
    memDSDescr->setPlainText(FieldText(ds, "DS_NAME_JOIN"));
  } else if (kind == 2) {
    // The closing visit is searched by the specialty and start date of the opening, so the opening
    // has to be chosen first. A null query is reported as a missing specialty.
    const QString spc = ds->FieldByName(QStringLiteral("MDSPC_CD_V021_BEG"))->AsString();
    TIBQuery* q = gDtMdLookup->GetPrsSpcVisLookupQry(
        prsCd, spc, ds->FieldByName(QStringLiteral("PRSDSP_DT_BEG"))->AsDateTime().date());
    if (!q) throw Exception(QStringLiteral("Не определена специальность врача, открывшего случай ДУ"));
    ShowLookupEhForField(ds, QStringLiteral("VISMD_ID_END"), q, false, keyIdx,
                         QStringLiteral("Список посещений пациента: %1 для специальности %2").arg(prsCd).arg(spc));
  } else if (kind == 3 && !ds->FieldByName(QStringLiteral("VISMD_ID_END"))->IsNull()) {
    TIBQuery* q = gDtMdLookup->GetDspCauseLookupQry();
    if (!q) throw Exception(gDtMdLookup->LastErrMsg());
    ShowLookupEhForField(ds, QStringLiteral("DSPCS_CD"), q, false, keyIdx, QStringLiteral("Причина снятия с учета"));
  }
  UpdateActions();
}

// Only the opening and the closing visit can be cleared here; the cause (3) and no field (0)
// return at once, which lets actFieldClearExecute pass on whatever kind has the focus.
void TfrmPersDspEdt::ClearKind(int kind) {
  TDataSet* ds = FSource->DataSet();
  if (!ds || !ds->Active() || (kind != 1 && kind != 2)) return;
  // A field can be changed only while the row is in edit or insert. An inserted row must stay in
  // insert, so Edit is called only from the other states.
  if (ds->State() != dsEdit && ds->State() != dsInsert) ds->Edit();
  ds->FieldByName(kind == 1 ? QStringLiteral("VISDS_ID_BEG") : QStringLiteral("VISMD_ID_END"))->Clear();
  UpdateActions();
}

void TfrmPersDspEdt::actLookupExecute() { LookupKind(FocusedKind()); }

void TfrmPersDspEdt::actFieldClearExecute() { ClearKind(FocusedKind()); }

void TfrmPersDspEdt::actOkExecute() {
  // When the module refuses the record, the dialog stays open with the input intact.
  if (FDm && FDm->ApplyPrsDspEdt()) SetModalResult(QDialog::Accepted);
}
