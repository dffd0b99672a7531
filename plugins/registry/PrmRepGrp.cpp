#include "PrmRepGrp.h"

#include "AppType.h"
#include "CheckListBox.h"
#include "DMImage.h"
#include "EdtControls.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

TfrmPrmRepGrp::TfrmPrmRepGrp(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmPrmRepGrp"));
  setWindowTitle(QStringLiteral("Группировка отчета"));
  resize(300, 220);
  auto* main = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  chLstBox = new TCheckListBox(this);
  chLstBox->setObjectName(QStringLiteral("chLstBox"));
  row->addWidget(chLstBox, 1);
  auto* arrows = new QVBoxLayout;
  auto arrow = [this, arrows](const char* name, const char* image, const QString& hint) {
    auto* b = new QPushButton(this);
    b->setObjectName(QLatin1String(name));
    b->setIcon(ImageIcon(QLatin1String(image)));
    b->setToolTip(hint);
    b->setEnabled(false);
    MakeDisabledGlyph(b);
    arrows->addWidget(b);
    return b;
  };
  btnUp = arrow("btnUp", "ARROWUP", QStringLiteral("Переместить вверх"));
  btnDown = arrow("btnDown", "ARROWDN", QStringLiteral("Переместить вниз"));
  arrows->addStretch();
  row->addLayout(arrows);
  main->addLayout(row);
  main->addLayout(NewOkCancelRow(this, btnOk, btnCancel, QStringLiteral("OK")));
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmPrmRepGrp::~TfrmPrmRepGrp() {
  for (int i = 0; i < chLstBox->Count(); ++i) delete chLstBox->ItemObject(i);
}

void TfrmPrmRepGrp::AddItem(const QString& text, int code) { chLstBox->AddItem(text, new TCdVar(code)); }

QList<int> TfrmPrmRepGrp::CheckedCodes() const {
  QList<int> codes;
  for (int i = 0; i < chLstBox->Count(); ++i)
    if (chLstBox->Checked(i)) codes << static_cast<const TCdVar*>(chLstBox->ItemObject(i))->Value.toInt();
  return codes;
}

QList<int> ExecPrmRepGrp(QWidget* owner) {
  std::unique_ptr<TfrmPrmRepGrp> dlg(TFormBase::Create<TfrmPrmRepGrp>(owner));
  dlg->AddItem(QStringLiteral("СМО"), 0);
  dlg->AddItem(QStringLiteral("Вид реестра"), 1);
  return dlg->exec() == QDialog::Accepted ? dlg->CheckedCodes() : QList<int>();
}
