/*
 * Shows and changes one policy in the row of the patient module's edit query; nothing is posted
 * here. Series, number and dates are bound to their fields, while the two lists are filled by hand
 * in ShowRecord and go back to the row through StoreChoices. The insurer box is read-only: the
 * lookup and the clear button change INSC_CD in the row, and the data source's change notice
 * refreshes the text. The patient module must be set before ShowRecord runs, because the query and
 * both lists come from it.
 */
#include "PersInsEdt.h"

#include "AppProcList.h"
#include "AppProcObj.h"
#include "AppScale.h"
#include "DMImage.h"
#include "DMLookup.h"
#include "DMPers.h"
#include "DTools2DataSet.h"
#include "DTools2Win.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "StrList.h"
#include "VarUtils.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {
// The list's items with their value objects.
void FillBox(QComboBox* box, const TStringList& items) {
  // The value objects of the previous items are released before new ones are added; the last set
  // is released by the destructor.
  CmbBxFreeObjects(box);
  for (int i = 0; i < items.Count(); ++i) CmbBxAddItem(box, items.Strings(i), items.Objects(i));
}
// An opened list as wide as its widest item at the form scale.
void WidenList(QComboBox* box) {
  // Multiplying before dividing keeps the precision of whole numbers, and the lower limit of 1
  // prevents a division by zero. A widest text of 200 at scale 5/4 gives 200 * 5 / 4 + 25 = 275.
  box->view()->setMinimumWidth(ComboBoxMaxTextWidth(box) * gScaleNum / std::max(gScaleDen, 1) + 25);
}
}  // namespace

TfrmPersInsEdt::TfrmPersInsEdt(QWidget* owner) : TfrmPersRecEdt(owner) {
  Setup("frmPersInsEdt", QStringLiteral("Полис пациента"), "PrsEdt.htm#PrsInsEdt>main");
  auto edit = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    return e;
  };
  auto label = [this](const QString& text) { return new QLabel(text, this); };
  cmbBxTpp = new QComboBox(this);
  cmbBxTpp->setObjectName(QStringLiteral("cmbBxTpp"));
  cmbBxPlcyTp = new QComboBox(this);
  cmbBxPlcyTp->setObjectName(QStringLiteral("cmbBxPlcyTp"));
  SetReqColors(cmbBxTpp);
  SetReqColors(cmbBxPlcyTp);
  dbEdPolicySer = edit("dbEdPolicySer");
  dbEdPolicyNmb = edit("dbEdPolicyNmb");
  edInscDescr = edit("edInscDescr");
  edInscDescr->setReadOnly(true);
  // The button is given the address of this handler, so it is a member that lives as long as the
  // form and not a local variable.
  FLookup = [this](QWidget*) { LookupClick(); };
  btnInsc = NewLookupButton(edInscDescr, &FLookup);
  btnInscClear = new QToolButton(this);
  btnInscClear->setObjectName(QStringLiteral("btnInscClear"));
  btnInscClear->setIcon(ImageIcon(QStringLiteral("FIELDCLEAR")));
  MakeDisabledGlyph(btnInscClear);
  dbEdDtBeg = edit("dbEdDtBeg");
  dbEdDtEnd = edit("dbEdDtEnd");

  Grid->addWidget(label(QStringLiteral("Вид оплаты:")), 0, 0);
  Grid->addWidget(cmbBxTpp, 0, 1, 1, 3);
  Grid->addWidget(label(QStringLiteral("Вид полиса ОМС:")), 1, 0);
  Grid->addWidget(cmbBxPlcyTp, 1, 1, 1, 3);
  Grid->addWidget(label(QStringLiteral("Серия полиса:")), 2, 0);
  Grid->addWidget(dbEdPolicySer, 2, 1, 1, 3);
  Grid->addWidget(label(QStringLiteral("№ полиса:")), 3, 0);
  Grid->addWidget(dbEdPolicyNmb, 3, 1, 1, 3);
  Grid->addWidget(label(QStringLiteral("Код СМО:")), 4, 0);
  Grid->addWidget(edInscDescr, 4, 1);
  Grid->addWidget(btnInsc, 4, 2);
  Grid->addWidget(btnInscClear, 4, 3);
  Grid->addWidget(label(QStringLiteral("Дата нач:")), 5, 0);
  Grid->addWidget(dbEdDtBeg, 5, 1, 1, 3);
  Grid->addWidget(label(QStringLiteral("Дата кон:")), 6, 0);
  Grid->addWidget(dbEdDtEnd, 6, 1, 1, 3);
  // The argument is the prefix shared by the policy's columns, as in PRSINS_DT_BEG and
  // PRSINS_DT_END.
  AddClosePrior("PRSINS");

  actLookup = new QAction(QStringLiteral("Справочник"), this);
  actLookup->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
  addAction(actLookup);
  // The shortcut works anywhere in the window, so the handler checks the focus: Ctrl+Enter opens
  // the list of insurers only from the insurer box.
  connect(actLookup, &QAction::triggered, this, [this] {
    if (focusWidget() == edInscDescr) RunClick([this] { LookupClick(); });
  });
  connect(btnInscClear, &QToolButton::clicked, this, [this] { RunClick([this] { ClearInscClick(); }); });
  // Set before ShowRecord attaches the query. From then on a changed INSC_CD reaches the read-only
  // box through this notice, which is why neither LookupClick nor ClearInscClick touches the text.
  FSource.OnDataChange = [this](TDataSource*, TField*) { ShowInscDescr(); };
  // The kind goes to the row when chosen as well: the previous period proposed for a begin date is one of its kind.
  connect(cmbBxTpp, &QComboBox::activated, this, [this] { RunClick([this] { StoreTpp(); }); });
}

// The value objects are released while the boxes still exist; Qt deletes the child widgets only
// after this body has run.
TfrmPersInsEdt::~TfrmPersInsEdt() {
  CmbBxFreeObjects(cmbBxTpp);
  CmbBxFreeObjects(cmbBxPlcyTp);
}

TDataSet* TfrmPersInsEdt::Query() const { return FDtMdPers->IBqryPersInsEdt; }

// Fills each list before selecting in it, since the row's key can be found only among items
// already there. The data source is attached last.
void TfrmPersInsEdt::ShowRecord() {
  TDataSet* q = Query();
  TStringList items;
  FDtMdPers->AppProcs->FillTppLst(false, items);
  FillBox(cmbBxTpp, items);
  SelectCmbBxItem(cmbBxTpp, q->FieldValue(QStringLiteral("TPP_CD")));
  items.Clear();
  FDtMdPers->AppProcs->FillPolicyTpLst(true, items);
  FillBox(cmbBxPlcyTp, items);
  const QVariant plcyTp = q->FieldValue(QStringLiteral("PLCYTP_ID"));
  // The policy kind may be missing: a null PLCYTP_ID selects the item with id -1, and StoreChoices
  // turns -1 back into null. The -1 stands for "none" in the list and does not reach the row.
  SelectCmbBxItem(cmbBxPlcyTp, VarIsNull(plcyTp) ? QVariant(-1) : plcyTp);
  WidenList(cmbBxTpp);
  WidenList(cmbBxPlcyTp);
  BindBox(dbEdPolicySer, q, "PRSINS_POLICY_SER");
  BindBox(dbEdPolicyNmb, q, "PRSINS_POLICY_NMB");
  BindBox(dbEdDtBeg, q, "PRSINS_DT_BEG");
  BindBox(dbEdDtEnd, q, "PRSINS_DT_END");
  FSource.SetDataSet(q);
  // Called directly as well, so the text is right on opening whether or not attaching the query
  // raised a change notice.
  ShowInscDescr();
}

void TfrmPersInsEdt::ShowInscDescr() { edInscDescr->setText(FieldText(FSource.DataSet(), "C_INSC_DESCR")); }

// With nothing selected the row keeps its payment kind. The query has to be in an edit state
// before a field takes a value, hence DataSetEnsureEdit first.
void TfrmPersInsEdt::StoreTpp() {
  if (cmbBxTpp->currentIndex() < 0) return;
  TDataSet* q = Query();
  DataSetEnsureEdit(q);
  q->FieldByName(QStringLiteral("TPP_CD"))->SetValue(GetCmbBxItemId(cmbBxTpp));
}

void TfrmPersInsEdt::StoreChoices() {
  TDataSet* q = Query();
  // The payment kind is stored again here, although choosing it already did so: the activated
  // signal comes only from the user's own choice, not from a selection made by code.
  StoreTpp();
  if (cmbBxPlcyTp->currentIndex() >= 0) {
    DataSetEnsureEdit(q);
    const int id = GetCmbBxItemId(cmbBxPlcyTp);
    q->FieldByName(QStringLiteral("PLCYTP_ID"))->SetValue(id == -1 ? VarNull() : QVariant(id));
  }
}

// The call supplies the query together with its key index and caption, so it must come before the
// window is opened with them. When it returns null, nothing opens and the row stays unchanged.
void TfrmPersInsEdt::LookupClick() {
  Word keyIdx = 0;
  QString caption;
  if (TIBQuery* l = gDtMdLookup->GetInsCmpLookupQry(keyIdx, caption))
    ShowLookupEhForField(Query(), QStringLiteral("INSC_CD"), l, false, keyIdx, caption);
}

void TfrmPersInsEdt::ClearInscClick() {
  TDataSet* q = Query();
  DataSetEnsureEdit(q);
  q->FieldByName(QStringLiteral("INSC_CD"))->SetValue(VarNull());
}
