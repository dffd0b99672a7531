#include "PrsSlOncDgnstEdt.h"

#include "AppProcList.h"
#include "AppProcObj.h"
#include "DMPrsSlOncEdt.h"
#include "EdtControls.h"
#include "Exceptions.h"
#include "StrList.h"
#include "AppType.h"
#include "VarUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>

TfrmPrsSlOncDgnstEdt::TfrmPrsSlOncDgnstEdt(QWidget* owner)
    : TfrmPrsSlOncPartEdt(owner, "frmPrsSlOncDgnstEdt", QStringLiteral("Диагностика")) {
  chBxPrsSlOncDgnstDt = new QCheckBox(this);
  chBxPrsSlOncDgnstDt->setObjectName(QStringLiteral("chBxPrsSlOncDgnstDt"));
  dtTmPckPrsSlOncDgnstDt = NewDateEdit(this, "dtTmPckPrsSlOncDgnstDt");
  dtTmPckPrsSlOncDgnstDt->setMinimumDate(QDate(1900, 1, 1));
  auto* dt = new QWidget(this);
  auto* dtLay = new QHBoxLayout(dt);
  dtLay->setContentsMargins(0, 0, 0, 0);
  dtLay->addWidget(chBxPrsSlOncDgnstDt);
  dtLay->addWidget(dtTmPckPrsSlOncDgnstDt);
  dtLay->addStretch(1);
  AddRow(QStringLiteral("Дата:"), dt);
  cmbBxDgnstIndTp = AddList("cmbBxDgnstIndTp", QStringLiteral("Тип диагностического показателя:"));
  cmbBxOncHist = AddList("cmbBxOncHist", QStringLiteral("Показатель (гистология) (N007):"), &lblOncHist);
  cmbBxOncHistRslt = AddList("cmbBxOncHistRslt", QStringLiteral("Результат (гистология) (N008):"), &lblOncHistRslt);
  cmbBxOncMark = AddList("cmbBxOncMark", QStringLiteral("Показатель (маркер) (N010):"), &lblOncMark);
  cmbBxOncMarkRslt = AddList("cmbBxOncMarkRslt", QStringLiteral("Результат (маркер) (N011):"), &lblOncMarkRslt);
  chBxPrsSlOncDgnstExists = new QCheckBox(QStringLiteral("Результат диагностики получен"), this);
  chBxPrsSlOncDgnstExists->setObjectName(QStringLiteral("chBxPrsSlOncDgnstExists"));
  AddRow(QString(), chBxPrsSlOncDgnstExists);
  FinishLayout(true);
  connect(chBxPrsSlOncDgnstDt, &QCheckBox::toggled, this, [this] { dtTmPckPrsSlOncDgnstDtChange(); });
  connect(cmbBxDgnstIndTp, &QComboBox::activated, this, [this] { RunClick([this] { cmbBxDgnstIndTpClick(); }); });
  connect(cmbBxOncHist, &QComboBox::activated, this, [this] { RunClick([this] { cmbBxOncHistClick(); }); });
  connect(cmbBxOncMark, &QComboBox::activated, this, [this] { RunClick([this] { cmbBxOncMarkClick(); }); });
  resize(620, 300);
}

void TfrmPrsSlOncDgnstEdt::FormShow() {
  TPrsSlOncDgnst& b = Dm->PrsSlOncDgnst;
  const bool dated = !VarIsClear(b.Dt);
  chBxPrsSlOncDgnstDt->setChecked(dated);
  SetDateShown(dtTmPckPrsSlOncDgnstDt, dated, dated ? b.Dt.toDate() : Today());
  // The fixed indicator types.
  CmbBxFreeObjects(cmbBxDgnstIndTp);
  CmbBxAddItem(cmbBxDgnstIndTp, QString(), new TCdVar(-1));
  CmbBxAddItem(cmbBxDgnstIndTp, QStringLiteral("Гистологический признак"), new TCdVar(1));
  CmbBxAddItem(cmbBxDgnstIndTp, QStringLiteral("Маркер / иммуногистохимия (ИГХ)"), new TCdVar(2));
  ListSelect(cmbBxDgnstIndTp, b.DgnstIndTpId);
  // Indicators of the case diagnosis's rubric on the case's reference date.
  TAppProcObj procs(DtMdObj);
  const QString rubric = Dm->DsunCd().left(3);
  TStringList hist, mark;
  procs.FillOncHistLst(rubric, true, Dm->RefDate(), hist);
  FillList(cmbBxOncHist, hist);
  ListSelect(cmbBxOncHist, b.OncHistId);
  FillResults(false);
  procs.FillOncMarkLst(rubric, true, Dm->RefDate(), mark);
  FillList(cmbBxOncMark, mark);
  ListSelect(cmbBxOncMark, b.OncMarkId);
  FillResults(true);
  chBxPrsSlOncDgnstExists->setChecked(b.Exists);
  ApplyTypeRule();
}

// The results of the buffer's indicator or marker, its result selected.
void TfrmPrsSlOncDgnstEdt::FillResults(bool marker) {
  TAppProcObj procs(DtMdObj);
  TStringList list;
  const TPrsSlOncDgnst& b = Dm->PrsSlOncDgnst;
  if (marker) procs.FillOncMarkRsltLst(b.OncMarkId, true, list);
  else procs.FillOncHistRsltLst(b.OncHistId, true, list);
  QComboBox* box = marker ? cmbBxOncMarkRslt : cmbBxOncHistRslt;
  FillList(box, list);
  ListSelect(box, marker ? b.OncMarkRsltId : b.OncHistRsltId);
}

void TfrmPrsSlOncDgnstEdt::dtTmPckPrsSlOncDgnstDtChange() {
  const bool on = chBxPrsSlOncDgnstDt->isChecked();
  const QDate d = dtTmPckPrsSlOncDgnstDt->date();
  SetDateShown(dtTmPckPrsSlOncDgnstDt, on, d == dtTmPckPrsSlOncDgnstDt->minimumDate() ? Today() : d);
}

void TfrmPrsSlOncDgnstEdt::ApplyTypeRule() {
  const int tp = Dm->PrsSlOncDgnst.DgnstIndTpId;
  if (tp != 1 && tp != 2) return;
  const bool hist = tp == 1;
  for (QWidget* w : {static_cast<QWidget*>(lblOncHist), static_cast<QWidget*>(cmbBxOncHist),
                     static_cast<QWidget*>(lblOncHistRslt), static_cast<QWidget*>(cmbBxOncHistRslt)})
    w->setEnabled(hist);
  for (QWidget* w : {static_cast<QWidget*>(lblOncMark), static_cast<QWidget*>(cmbBxOncMark),
                     static_cast<QWidget*>(lblOncMarkRslt), static_cast<QWidget*>(cmbBxOncMarkRslt)})
    w->setEnabled(!hist);
  QComboBox* const closed[2] = {hist ? cmbBxOncMark : cmbBxOncHist, hist ? cmbBxOncMarkRslt : cmbBxOncHistRslt};
  for (QComboBox* b : closed) b->setCurrentIndex(-1);
}

void TfrmPrsSlOncDgnstEdt::cmbBxDgnstIndTpClick() {
  if (cmbBxDgnstIndTp->currentIndex() > 0) Dm->PrsSlOncDgnst.DgnstIndTpId = qint16(ListId(cmbBxDgnstIndTp));
  ApplyTypeRule();
}

void TfrmPrsSlOncDgnstEdt::cmbBxOncHistClick() {
  if (cmbBxOncHist->currentIndex() > 0) Dm->PrsSlOncDgnst.OncHistId = qint16(ListId(cmbBxOncHist));
  FillResults(false);
}

void TfrmPrsSlOncDgnstEdt::cmbBxOncMarkClick() {
  if (cmbBxOncMark->currentIndex() > 0) Dm->PrsSlOncDgnst.OncMarkId = qint16(ListId(cmbBxOncMark));
  FillResults(true);
}

void TfrmPrsSlOncDgnstEdt::btnOkClick() {
  TPrsSlOncDgnst& b = Dm->PrsSlOncDgnst;
  b.Dt = chBxPrsSlOncDgnstDt->isChecked() ? QVariant(dtTmPckPrsSlOncDgnstDt->date()) : VarNull();
  b.DgnstIndTpId = qint16(ListId(cmbBxDgnstIndTp));
  b.OncHistId = qint16(ListId(cmbBxOncHist));
  b.OncHistRsltId = qint16(ListId(cmbBxOncHistRslt));
  b.OncMarkId = qint16(ListId(cmbBxOncMark));
  b.OncMarkRsltId = qint16(ListId(cmbBxOncMarkRslt));
  b.Exists = chBxPrsSlOncDgnstExists->isChecked();
  if (VarIsClear(b.Dt) && b.DgnstIndTpId == -1)
    throw Exception(QStringLiteral("Значение диагностического показателя обязательно при отсутствии даты!"));
  SetModalResult(QDialog::Accepted);
}
