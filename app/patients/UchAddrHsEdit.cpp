/*
 * Turns three short texts into number and letter pairs and back. The caller's parts fill the edits
 * when the dialog is shown; leaving an edit parses its text so that a refusal is reported at once,
 * and OK parses all three again. The public parts are assigned only when every check has passed,
 * so a refused or cancelled dialog leaves them as the caller set them.
 */
#include "UchAddrHsEdit.h"

#include "AddrEntry.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "Exceptions.h"
#include "VarUtils.h"

#include <QFocusEvent>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

TfrmUchAddrHsEdit::TfrmUchAddrHsEdit(QWidget* owner)
    : TFormBase(owner), HsNmb(VarNull()), HsLit(VarNull()), CrpsNmb(VarNull()), CrpsLit(VarNull()),
      StrnNmb(VarNull()), StrnLit(VarNull()) {
  setObjectName(QStringLiteral("frmUchAddrHsEdit"));
  setWindowTitle(QStringLiteral("Дом"));
  SetPosition(TFormPosition::poScreenCenter);
  auto* lay = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  edHs = new QLineEdit(this);
  edCrps = new QLineEdit(this);
  edStrn = new QLineEdit(this);
  form->addRow(QStringLiteral("Дом:"), edHs);
  form->addRow(QStringLiteral("Корпус:"), edCrps);
  form->addRow(QStringLiteral("Строен:"), edStrn);
  lay->addLayout(form);
  lay->addWidget(OkCancelHelpButtons(this, [this] { RunClick([this] { OkClick(); }); }, nullptr));
  btnOk = findChild<QPushButton*>(QStringLiteral("btnOk"));
  btnCancel = findChild<QPushButton*>(QStringLiteral("btnCancel"));
  for (QLineEdit* ed : {edHs, edCrps, edStrn}) {
    // Four characters hold the longest valid text, three digits and a letter as in "999А"; "1000"
    // fits too and is left to the range check in ParsePart.
    ed->setMaxLength(4);
    ed->installEventFilter(this);
  }
  resize(220, 140);
}

void TfrmUchAddrHsEdit::showEvent(QShowEvent* event) {
  // A spontaneous show comes from the window system, for instance on restoring a minimised window;
  // refilling the edits then would overwrite what the user has typed.
  if (!event->spontaneous()) {
    edHs->setText(HouseText(HsNmb, HsLit));
    edCrps->setText(HouseText(CrpsNmb, CrpsLit));
    edStrn->setText(HouseText(StrnNmb, StrnLit));
    edHs->setFocus();
  }
  TFormBase::showEvent(event);
}

bool TfrmUchAddrHsEdit::eventFilter(QObject* watched, QEvent* event) {
  auto* ed = qobject_cast<QLineEdit*>(watched);
  if (ed && event->type() == QEvent::FocusOut) {
    const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
    // Switching windows or opening a popup menu also takes the focus, and a half-typed text is not
    // judged then. On a real exit the parsed values are dropped: this pass only reports.
    if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason) {
      QVariant nmb, lit;
      ParsePart(ed, nmb, lit);
    }
  }
  return TFormBase::eventFilter(watched, event);
}

bool TfrmUchAddrHsEdit::ParsePart(QLineEdit* ed, QVariant& nmb, QVariant& lit) {
  if (!ParseHouseEdit(ed, nmb, lit)) return false;
  // The house key keeps three digits a number.
  if (VarIsClear(nmb) || (nmb.toInt() >= 1 && nmb.toInt() <= 999)) return true;
  // A parsed 0 or 1000 ends here; an edit without a number has already returned true, so building
  // and structure may stay empty.
  ShowErrorMsg(QStringLiteral("Значение номера должно быть в диапазоне 1..999"));
  // The call may come from inside a focus-out event, while Qt is still moving the focus on, so the
  // edit takes it back from the event loop. With ed as context the call is dropped if the edit is
  // destroyed first.
  QTimer::singleShot(0, ed, [ed] { ed->setFocus(); });
  return false;
}

void TfrmUchAddrHsEdit::OkClick() {
  QVariant hs[2], crps[2], strn[2];
  // The first refused part ends the chain, and the exception skips SetModalResult, so the dialog
  // stays open.
  if (!ParsePart(edHs, hs[0], hs[1]) || !ParsePart(edCrps, crps[0], crps[1]) || !ParsePart(edStrn, strn[0], strn[1]))
    throw EAbort();
  if (VarIsClear(hs[0])) throw Exception(QStringLiteral("Не указано значение поля Дом"));
  HsNmb = hs[0], HsLit = hs[1], CrpsNmb = crps[0], CrpsLit = crps[1], StrnNmb = strn[0], StrnLit = strn[1];
  SetModalResult(QDialog::Accepted);
}
