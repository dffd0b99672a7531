/*
 * Builds a small dialog for a range of house numbers and a street side, and hands the answer over
 * in FirstNmb, LastNmb and Side. The caller sets the address text, runs the dialog and reads the
 * three fields after it was accepted.
 */
#include "ParamLoadHsLst.h"

#include "DTools2Win.h"
#include "Exceptions.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// The number of an edit: refused when empty, not an integer or beyond the
// three digits of a house key.
int NmbOf(const QLineEdit* ed, const QString& emptyMsg, const QString& notNmbMsg) {
  const QString t = ed->text().trimmed();
  if (t.isEmpty()) throw Exception(emptyMsg);
  bool ok = false;
  const int n = t.toInt(&ok);
  // Also reached by a number too large for an int, which toInt reports as a failure.
  if (!ok) throw Exception(notNmbMsg);
  if (n < 1 || n > 999) throw Exception(QStringLiteral("Значение номера должно быть в диапазоне 1..999"));
  return n;
}
}  // namespace

TfrmParamLoadHsLst::TfrmParamLoadHsLst(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmParamLoadHsLst"));
  setWindowTitle(QStringLiteral("Загрузка списка домов"));
  SetPosition(TFormPosition::poScreenCenter);
  auto* lay = new QVBoxLayout(this);
  lblAddr = new QLabel(this);
  lblAddr->setWordWrap(true);
  lay->addWidget(lblAddr);
  auto* form = new QFormLayout;
  // The starting texts and the side checked below repeat the defaults of FirstNmb, LastNmb and
  // Side.
  edFirst = new QLineEdit(QStringLiteral("1"), this);
  edLast = new QLineEdit(QStringLiteral("999"), this);
  form->addRow(QStringLiteral("Начальный №:"), edFirst);
  form->addRow(QStringLiteral("Конечный №:"), edLast);
  lay->addLayout(form);
  auto* side = new QGroupBox(QStringLiteral("Сторона"), this);
  auto* sideLay = new QHBoxLayout(side);
  const char* const sides[] = {"Нечетная", "Четная", "Обе"};
  // The index of a button is the value stored in Side, so the order of the captions must not
  // change.
  for (int i = 0; i < 3; ++i) {
    rbSide[i] = new QRadioButton(QString::fromUtf8(sides[i]), side);
    sideLay->addWidget(rbSide[i]);
  }
  rbSide[0]->setChecked(true);
  lay->addWidget(side);
  lay->addWidget(OkCancelHelpButtons(this, [this] { RunClick([this] { OkClick(); }); }, nullptr));
  // Found by object name, so this has to follow the call that creates the buttons.
  btnOk = findChild<QPushButton*>(QStringLiteral("btnOk"));
  btnCancel = findChild<QPushButton*>(QStringLiteral("btnCancel"));
  resize(420, 200);
}

void TfrmParamLoadHsLst::SetAddrText(const QString& text) { lblAddr->setText(text); }

void TfrmParamLoadHsLst::OkClick() {
  const int first = NmbOf(edFirst, QStringLiteral("Не указан начальный №"),
                          QStringLiteral("Значение начального № должно быть числом"));
  const int last = NmbOf(edLast, QStringLiteral("Не указан конечный №"),
                         QStringLiteral("Значение конечного № должно быть числом"));
  // Stored after both numbers have passed: a refused last number throws before this and leaves the
  // earlier values untouched and the dialog open.
  FirstNmb = first;
  LastNmb = last;
  for (int i = 0; i < 3; ++i)
    if (rbSide[i]->isChecked()) Side = i;
  SetModalResult(QDialog::Accepted);
}
