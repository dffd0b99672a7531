/*
 * Fills the common record editor with the controls of one privilege. The base class drives it:
 * Query names the dataset, ShowRecord binds the boxes and fills the document list on show, and
 * StoreChoices writes the document back on Ok. The document list needs that separate step because,
 * unlike the other boxes, it is not bound to its field.
 */
#include "PersPrvlgEdt.h"

#include "AppProcList.h"
#include "DMLookup.h"
#include "DMPers.h"
#include "DMQry.h"
#include "DTools2DataSet.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "StrList.h"
#include "VarUtils.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

TfrmPersPrvlgEdt::TfrmPersPrvlgEdt(QWidget* owner) : TfrmPersRecEdt(owner) {
  Setup("frmPersPrvlgEdt", QStringLiteral("Льгота пациента"), "PrsEdt.htm#PrsPrvlgEdt>main");
  auto edit = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    return e;
  };
  auto label = [this](const QString& text) { return new QLabel(text, this); };
  dbEdPrvlgCd = edit("dbEdPrvlgCd");
  SetReqColors(dbEdPrvlgCd);
  // The button is given the address of this handler, so it is a member; a local would be gone by
  // the time of a click.
  FLookup = [this](QWidget*) { LookupClick(); };
  btnPrvlgCd = NewLookupButton(dbEdPrvlgCd, &FLookup);
  dbEdPrvlgName = edit("dbEdPrvlgName");
  dbEdPrvlgName->setReadOnly(true);
  cmbBxDcm = new QComboBox(this);
  cmbBxDcm->setObjectName(QStringLiteral("cmbBxDcm"));
  SetReqColors(cmbBxDcm);
  dbEdSer = edit("dbEdSer");
  dbEdNmb = edit("dbEdNmb");
  dbEdDtBeg = edit("dbEdDtBeg");
  dbEdDtEnd = edit("dbEdDtEnd");
  dbCmbBxDdPeriod = new QComboBox(this);
  dbCmbBxDdPeriod->setObjectName(QStringLiteral("dbCmbBxDdPeriod"));
  // The empty first item lets the period stay blank.
  dbCmbBxDdPeriod->addItems({QString(), QStringLiteral("1"), QStringLiteral("3")});

  Grid->addWidget(label(QStringLiteral("Код льготы:")), 0, 0);
  Grid->addWidget(dbEdPrvlgCd, 0, 1);
  Grid->addWidget(btnPrvlgCd, 0, 2);
  Grid->addWidget(dbEdPrvlgName, 0, 3);
  Grid->addWidget(label(QStringLiteral("Документ:")), 1, 0);
  Grid->addWidget(cmbBxDcm, 1, 1, 1, 3);
  Grid->addWidget(label(QStringLiteral("Серия:")), 2, 0);
  Grid->addWidget(dbEdSer, 2, 1);
  Grid->addWidget(label(QStringLiteral("№:")), 2, 2);
  Grid->addWidget(dbEdNmb, 2, 3);
  Grid->addWidget(label(QStringLiteral("Дата нач:")), 3, 0);
  Grid->addWidget(dbEdDtBeg, 3, 1);
  Grid->addWidget(label(QStringLiteral("Дата кон:")), 3, 2);
  Grid->addWidget(dbEdDtEnd, 3, 3);
  Grid->addWidget(label(QStringLiteral("Периодичность диспансеризации:")), 4, 0);
  Grid->addWidget(dbCmbBxDdPeriod, 4, 1);
  Grid->addWidget(label(QStringLiteral("год(а)")), 4, 2);
  // Must follow the widgets above, because it appends at the next free grid row: rows 0 to 4 are
  // taken, so the checkbox lands in row 5 and the closing date in row 6.
  AddClosePrior("PRSPRVLG");

  actLookup = new QAction(QStringLiteral("Справочник"), this);
  actLookup->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
  addAction(actLookup);
  connect(actLookup, &QAction::triggered, this, [this] {
    // The shortcut acts only while the focus is in the code box.
    if (focusWidget() == dbEdPrvlgCd) RunClick([this] { LookupClick(); });
  });
}

// Frees the objects behind the list items while the combo box still exists; Qt deletes the box
// itself later.
TfrmPersPrvlgEdt::~TfrmPersPrvlgEdt() { CmbBxFreeObjects(cmbBxDcm); }

TDataSet* TfrmPersPrvlgEdt::Query() const { return FDtMdPers->IBqryPersPrvlgEdt; }

void TfrmPersPrvlgEdt::ShowRecord() {
  TDataSet* q = Query();
  if (!FQry) FQry = new TDtMdQry(this, DtMdObj);
  const QVariant dcm = q->FieldValue(QStringLiteral("DCM_ID"));
  // A null document is passed as -1, the same id that StoreChoices turns back into null.
  FillCmbBxBy(FillDocumLst, cmbBxDcm, FQry->IBqryRead1(), true, VarIsNull(dcm) ? QVariant(-1) : dcm);
  BindBox(dbEdPrvlgCd, q, "PRVLG_CD");
  BindBox(dbEdPrvlgName, q, "PRVLG_NAME");
  BindBox(dbEdSer, q, "PRSPRVLG_SER");
  BindBox(dbEdNmb, q, "PRSPRVLG_NMB");
  BindBox(dbEdDtBeg, q, "PRSPRVLG_DT_BEG");
  BindBox(dbEdDtEnd, q, "PRSPRVLG_DT_END");
  BindBox(dbCmbBxDdPeriod, q, "PRSPRVLG_DD_PERIOD");
}

// An unchanged document returns early, so it does not put the row into edit state. For example,
// null shown as -1 and left alone compares equal to null; picking the document with id 7 starts
// the edit and stores 7.
void TfrmPersPrvlgEdt::StoreChoices() {
  TDataSet* q = Query();
  const int id = GetCmbBxItemId(cmbBxDcm);
  const QVariant value = id == -1 ? VarNull() : QVariant(id);
  if (VarSame(q->FieldValue(QStringLiteral("DCM_ID")), value)) return;
  DataSetEnsureEdit(q);
  q->FieldByName(QStringLiteral("DCM_ID"))->SetValue(value);
}

void TfrmPersPrvlgEdt::LookupClick() {
  if (TIBQuery* l = gDtMdLookup->GetPrvlgLookupQry())
    ShowLookupEhForField(Query(), QStringLiteral("PRVLG_CD"), l, false, 0, QStringLiteral("Льгота"));
}
