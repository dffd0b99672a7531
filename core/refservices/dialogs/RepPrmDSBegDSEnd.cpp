/*
 * Lets the user enter a first and last diagnosis code, by typing or through a lookup button beside
 * each edit. DSBeg and DSEnd carry the values both ways: showing the dialog copies them into the
 * edits, and OK checks the edits and copies them back.
 */
#include "RepPrmDSBegDSEnd.h"

#include "DgnsCodeEdit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QShowEvent>
#include <QToolButton>

namespace {
QToolButton* LookupButton(QWidget* parent, const char* name) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QLatin1String(name));
  b->setText(QStringLiteral("..."));
  return b;
}

QWidget* Row(QWidget* parent, QLineEdit* edit, QToolButton* button) {
  auto* row = new QWidget(parent);
  auto* lay = new QHBoxLayout(row);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->addWidget(edit, 1);
  lay->addWidget(button);
  return row;
}
}  // namespace

TfrmRepPrmDSBegDSEnd::TfrmRepPrmDSBegDSEnd(QWidget* owner) : TfrmPrmBase(owner) {
  setObjectName(QStringLiteral("frmRepPrmDSBegDSEnd"));
  setWindowTitle(QStringLiteral("Диагноз"));
  auto* form = new QFormLayout(pnlData);
  mskEdtDSBeg = NewDgnsCodeEdit(pnlData, QStringLiteral("mskEdtDSBeg"));
  mskEdtDSEnd = NewDgnsCodeEdit(pnlData, QStringLiteral("mskEdtDSEnd"));
  btnDSBeg = LookupButton(pnlData, "btnDSBeg");
  btnDSEnd = LookupButton(pnlData, "btnDSEnd");
  form->addRow(QStringLiteral("Диагноз нач:"), Row(pnlData, mskEdtDSBeg, btnDSBeg));
  form->addRow(QStringLiteral("Диагноз кон:"), Row(pnlData, mskEdtDSEnd, btnDSEnd));
  connect(btnDSBeg, &QToolButton::clicked, this, [this] { DgnsLookupInto(mskEdtDSBeg); });
  connect(btnDSEnd, &QToolButton::clicked, this, [this] { DgnsLookupInto(mskEdtDSEnd); });
  resize(300, 120);
}

void TfrmRepPrmDSBegDSEnd::showEvent(QShowEvent* event) {
  TfrmPrmBase::showEvent(event);
  // A spontaneous show comes from the window system, for example on restoring a minimised window.
  // Reloading then would overwrite what the user has typed.
  if (event->spontaneous()) return;
  mskEdtDSBeg->setText(DSBeg);
  mskEdtDSEnd->setText(DSEnd);
}

void TfrmRepPrmDSBegDSEnd::btnOkClick() {
  // The range is checked before either field is assigned, so a refused range leaves the former
  // DSBeg and DSEnd. The base handler comes last, once both results are in place.
  CheckDgnsRange(DgnsEditCode(mskEdtDSBeg), DgnsEditCode(mskEdtDSEnd));
  DSBeg = DgnsEditCode(mskEdtDSBeg);
  DSEnd = DgnsEditCode(mskEdtDSEnd);
  TfrmPrmBase::btnOkClick();
}
