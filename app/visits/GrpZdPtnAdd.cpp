/*
 * Builds a form of eight read-only state labels and one input, the group number. The caller's
 * names reach the labels at show, and btnOkClick checks the input before it sets GrpZdId and
 * closes. Cancel rejects without touching GrpZdId.
 */
#include "GrpZdPtnAdd.h"

#include "EdtControls.h"
#include "Exceptions.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmGrpZdPtnAdd::TfrmGrpZdPtnAdd(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmGrpZdPtnAdd"));
  setWindowTitle(QStringLiteral("Добавление новой записи в шаблон"));
  SetPosition(TFormPosition::poScreenCenter);
  auto* lay = new QVBoxLayout(this);
  auto* head = new QLabel(QStringLiteral("Запись для определения группы здоровья в шаблоне не найдена"), this);
  QFont bold = head->font();
  bold.setBold(true);
  head->setFont(bold);
  lay->addWidget(head);
  lay->addWidget(new QLabel(QStringLiteral("Текущее состояние при осмотре:"), this));
  auto* form = new QFormLayout();
  // Adds one captioned line and returns its value label, still empty; showEvent fills it.
  const auto row = [this, form](const QString& caption, const char* name) {
    auto* l = new QLabel(this);
    l->setObjectName(QLatin1String(name));
    form->addRow(caption, l);
    return l;
  };
  lblAnmnzName = row(QStringLiteral("Анамнез:"), "lblAnmnzName");
  lblRzstnName = row(QStringLiteral("Резистентность:"), "lblRzstnName");
  lblSmtchName = row(QStringLiteral("Соматичность:"), "lblSmtchName");
  lblGrmnchName = row(QStringLiteral("Гармоничность:"), "lblGrmnchName");
  lblCrcHdName = row(QStringLiteral("Окружность головы:"), "lblCrcHdName");
  lblNPRName = row(QStringLiteral("НПР до 4 лет:"), "lblNPRName");
  lblNPR46Name = row(QStringLiteral("НПР 4-6 лет:"), "lblNPR46Name");
  lblFStName = row(QStringLiteral("Функц. состояние:"), "lblFStName");
  lay->addLayout(form);
  lay->addWidget(new QLabel(QStringLiteral("Создать запись для текущего состояния в шаблоне?"), this));
  auto* grp = new QFormLayout();
  edGrpZdId = new QLineEdit(this);
  edGrpZdId->setObjectName(QStringLiteral("edGrpZdId"));
  grp->addRow(QStringLiteral("Группа здоровья:"), edGrpZdId);
  lay->addLayout(grp);
  lay->addLayout(NewOkCancelRow(this, btnOk, btnCancel));
  connect(btnOk, &QPushButton::clicked, this, [this] { RunClick([this] { btnOkClick(); }); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(440, 360);
}

// The names are public fields set after construction, so they are copied here. Showing the dialog
// again with other names renews all eight labels.
void TfrmGrpZdPtnAdd::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  lblAnmnzName->setText(AnmnzName);
  lblRzstnName->setText(RzstnName);
  lblSmtchName->setText(SmtchName);
  lblGrmnchName->setText(GrmnchName);
  lblCrcHdName->setText(CrcHdName);
  lblNPRName->setText(NPRName);
  lblNPR46Name->setText(NPR46Name);
  lblFStName->setText(FStName);
}

void TfrmGrpZdPtnAdd::btnOkClick() {
  bool ok = false;
  // toInt fails on an empty text, on "2.5" and on "3a", while " 3 " passes because it is trimmed
  // first.
  const int value = edGrpZdId->text().trimmed().toInt(&ok);
  if (!ok) throw Exception(QStringLiteral("Значение группы здоровья должно быть числом"));
  // Both ends are allowed: 1 and 5 pass, 0 and 6 are refused.
  if (value < 1 || value > 5) throw Exception(QStringLiteral("Значение группы здоровья должно быть в интервале 1..5"));
  // Reached only with a valid number, so a refused input leaves GrpZdId as it was and the dialog
  // open.
  GrpZdId = value;
  SetModalResult(QDialog::Accepted);
}
