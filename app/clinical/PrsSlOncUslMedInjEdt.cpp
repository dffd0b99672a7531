/*
 * Edits the date and two quantities of one injection held by the entity passed to
 * SetPrsSlOncUslMedInj, which must be called before the dialog is shown because FormShow reads
 * from it. Quantities are shown and parsed with the program's decimal separator.
 */
#include "PrsSlOncUslMedInjEdt.h"

#include "AppType.h"
#include "ConvText.h"
#include "EdtControls.h"
#include "Exceptions.h"
#include "UnPersSlOncUslMedInj.h"

#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>

namespace {
// A quantity as typed: 0 for an empty text; not a number raises the conversion message.
double prsSlOncInjQtty(const QLineEdit* edit) {
  QString t = edit->text().trimmed();
  if (t.isEmpty()) return 0.0;
  try {
    // The replacement works on a copy, so the message can quote the text as typed: with a comma as
    // separator "1,5" is parsed as "1.5", while "1,x" is reported unchanged.
    return ConvFloat(QString(t).replace(gFormatSettings.DecimalSeparator, QLatin1Char('.')));
  } catch (const EConvertError&) {
    throw EConvertError(NotFloatMsg(t));
  }
}
// Three decimals with the program's decimal separator.
QString prsSlOncInjQttyText(double v) {
  // QString::number writes a point whatever the locale; with a comma as separator 2.5 becomes
  // "2,500".
  return QString::number(v, 'f', 3).replace(QLatin1Char('.'), gFormatSettings.DecimalSeparator);
}
}  // namespace

TfrmPrsSlOncUslMedInjEdt::TfrmPrsSlOncUslMedInjEdt(QWidget* owner)
    : TfrmPrsSlOncPartEdt(owner, "frmPrsSlOncUslMedInjEdt", QStringLiteral("Дата и количество")) {
  dtTmPckInjDt = NewDateEdit(this, "dtTmPckInjDt");
  // The empty widget takes the row's stretch, so the picker does not fill the whole column.
  AddRow(QStringLiteral("Дата введения:"), dtTmPckInjDt, new QWidget(this));
  edInpQtty = new QLineEdit(this);
  edInpQtty->setObjectName(QStringLiteral("edInpQtty"));
  AddRow(QStringLiteral("Количество введенного препарата:"), edInpQtty, new QWidget(this));
  edAllQtty = new QLineEdit(this);
  edAllQtty->setObjectName(QStringLiteral("edAllQtty"));
  AddRow(QStringLiteral("Количество израсходованного препарата:"), edAllQtty, new QWidget(this));
  FinishLayout(true);
  resize(460, 150);
}

void TfrmPrsSlOncUslMedInjEdt::FormShow() {
  dtTmPckInjDt->setDate(FInj->InjDt());
  edInpQtty->setText(prsSlOncInjQttyText(FInj->InpQtty()));
  edAllQtty->setText(prsSlOncInjQttyText(FInj->AllQtty()));
  dtTmPckInjDt->setFocus();
}

void TfrmPrsSlOncUslMedInjEdt::btnOkClick() {
  FInj->SetInjDt(dtTmPckInjDt->date());
  // A text that is not a number raises here, before anything is posted.
  FInj->SetInpQtty(prsSlOncInjQtty(edInpQtty));
  FInj->SetAllQtty(prsSlOncInjQtty(edAllQtty));
  PostEntity(FInj);
  SetModalResult(QDialog::Accepted);
}
