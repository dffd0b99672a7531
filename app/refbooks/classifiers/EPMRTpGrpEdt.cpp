/*
 * Edits one group that the caller lends through SetEPMRTpGrp, which must come before the dialog is
 * run. OkClick writes the fields back to the group and saves it, and accepts only after a
 * successful save, so an Accepted result means the group is stored.
 */
#include "EPMRTpGrpEdt.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "AppScale.h"
#include "ConvText.h"
#include "DTools2Err.h"
#include "Exceptions.h"
#include "UnEPMRTpGrp.h"

TfrmEPMRTpGrpEdt::TfrmEPMRTpGrpEdt(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmEPMRTpGrpEdt"));
  setWindowTitle(QStringLiteral("Группа шаблонов ЭПМЗ"));
  auto* main = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  edCode = new QLineEdit(this);
  edCode->setObjectName(QStringLiteral("edCode"));
  edCode->installEventFilter(this);
  form->addRow(QStringLiteral("Код:"), edCode);
  edName = new QLineEdit(this);
  edName->setObjectName(QStringLiteral("edName"));
  edName->setMinimumWidth(360);
  form->addRow(QStringLiteral("Наименование:"), edName);
  main->addLayout(form);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  btnOk = new QPushButton(QStringLiteral("Ok"), this);
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  main->addLayout(buttons);
  connect(btnOk, &QPushButton::clicked, this, &TfrmEPMRTpGrpEdt::OkClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  ScaleForm(this, 0, {TFormPosition::poScreenCenter, true});
}

// The pointer is not owned and must outlive the dialog's use. A code of -1 means "no code" and is
// shown as an empty field.
void TfrmEPMRTpGrpEdt::SetEPMRTpGrp(TEPMRTpGrp* grp) {
  FGrp = grp;
  edCode->setText(grp && grp->Code() != -1 ? QString::number(grp->Code()) : QString());
  edName->setText(grp ? grp->Name() : QString());
}

// The code takes the digits and backspace; any other typed character is
// dropped with a beep.
bool TfrmEPMRTpGrpEdt::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edCode && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Control characters pass, so shortcuts such as Ctrl+C still work. Pasted text doesn't come
    // through here as typed characters, which is why OkClick checks the value again.
    if (!text.isEmpty() && key->key() != Qt::Key_Backspace && text.at(0).isPrint() &&
        !(text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9'))) {
      QApplication::beep();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmEPMRTpGrpEdt::OkClick() {
  if (!FGrp) return;
  try {
    const QString code = edCode->text().trimmed();
    short value = -1;
    if (!code.isEmpty()) {
      const int v = ConvInt(code);
      // The code is kept as a short: "120" is taken, "40000" is refused before the cast could
      // change it, and an empty field stays -1.
      if (v < 0 || v > 32767) throw EConvertError(NotIntMsg(code));
      value = short(v);
    }
    FGrp->SetCode(value);
    FGrp->SetName(edName->text());
    if (!FGrp->Save()) throw Exception(FGrp->LastError());
    accept();
  } catch (const std::exception& e) {
    ShowExceptionMsg(this, &e, QString());
  }
}
