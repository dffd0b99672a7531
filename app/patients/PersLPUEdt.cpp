/*
 * Shows and changes one attachment to an institution in the row of the patient module's edit
 * query, without posting it. The dates are bound to their fields, and the institution is set
 * through the lookup or the clear button, which write LPU_ID into the row. With no list to copy
 * back, this form needs no StoreChoices of its own.
 */
#include "PersLPUEdt.h"

#include "AppDef.h"
#include "DMImage.h"
#include "DMLookup.h"
#include "DMPers.h"
#include "DTools2DataSet.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "VarUtils.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

TfrmPersLPUEdt::TfrmPersLPUEdt(QWidget* owner) : TfrmPersRecEdt(owner) {
  Setup("frmPersLPUEdt", QStringLiteral("ЛПУ прикрепления"), "PersEdt.htm>main");
  edLpuDescr = new QLineEdit(this);
  edLpuDescr->setObjectName(QStringLiteral("edLpuDescr"));
  edLpuDescr->setReadOnly(true);
  SetReqColors(edLpuDescr);
  // Kept as a member because the button receives its address.
  FLookup = [this](QWidget*) { LookupClick(); };
  btnLpu = NewLookupButton(edLpuDescr, &FLookup);
  btnLpuClear = new QToolButton(this);
  btnLpuClear->setObjectName(QStringLiteral("btnLpuClear"));
  btnLpuClear->setIcon(ImageIcon(QStringLiteral("FIELDCLEAR")));
  dbEdDtBeg = new QLineEdit(this);
  dbEdDtBeg->setObjectName(QStringLiteral("dbEdDtBeg"));
  dbEdDtEnd = new QLineEdit(this);
  dbEdDtEnd->setObjectName(QStringLiteral("dbEdDtEnd"));
  Grid->addWidget(new QLabel(QStringLiteral("ЛПУ:"), this), 0, 0);
  Grid->addWidget(edLpuDescr, 0, 1, 1, 3);
  Grid->addWidget(btnLpu, 0, 4);
  Grid->addWidget(btnLpuClear, 0, 5);
  Grid->addWidget(new QLabel(QStringLiteral("Дата нач:"), this), 1, 0);
  Grid->addWidget(dbEdDtBeg, 1, 1);
  Grid->addWidget(new QLabel(QStringLiteral("Дата кон:"), this), 1, 2);
  Grid->addWidget(dbEdDtEnd, 1, 3);
  actLookup = new QAction(QStringLiteral("Справочник"), this);
  actLookup->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
  addAction(actLookup);
  // The shortcut belongs to the whole window, so the focus decides whether it opens the lookup.
  connect(actLookup, &QAction::triggered, this, [this] {
    if (focusWidget() == edLpuDescr) RunClick([this] { LookupClick(); });
  });
  connect(btnLpuClear, &QToolButton::clicked, this, [this] { RunClick([this] { ClearClick(); }); });
  // The box shows the description, not the key. Any change to the row arrives here, so the code
  // that sets LPU_ID need not update the text.
  FSource.OnDataChange = [this](TDataSource*, TField*) {
    edLpuDescr->setText(FieldText(FSource.DataSet(), "C_LPU_DESCR"));
  };
}

TDataSet* TfrmPersLPUEdt::Query() const { return FDtMdPers->IBQryPersLPUEdt; }

void TfrmPersLPUEdt::ShowRecord() {
  TDataSet* q = Query();
  BindBox(dbEdDtBeg, q, "PRSLPU_DT_BEG");
  BindBox(dbEdDtEnd, q, "PRSLPU_DT_END");
  FSource.SetDataSet(q);
  // Fills the box on opening without relying on a change notice from the attachment above.
  edLpuDescr->setText(FieldText(q, "C_LPU_DESCR"));
}

void TfrmPersLPUEdt::LookupClick() {
  Word keyIdx = 0;
  QString caption;
  // The working date limits the list to institutions valid on that day; today's date stands in
  // when gPrivVar is not set.
  const QDate work = gPrivVar ? gPrivVar->DtWork : QDate::currentDate();
  if (TIBQuery* l = gDtMdLookup->GetLpuLookupQry(work, keyIdx, caption))
    ShowLookupEhForField(Query(), QStringLiteral("LPU_ID"), l, false, keyIdx, caption);
}

// Writes null, not 0, so the row holds no institution at all; the box then follows through the
// change notice.
void TfrmPersLPUEdt::ClearClick() {
  TDataSet* q = Query();
  DataSetEnsureEdit(q);
  q->FieldByName(QStringLiteral("LPU_ID"))->SetValue(VarNull());
}
