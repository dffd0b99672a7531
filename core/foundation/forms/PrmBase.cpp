/*
 * Builds the small parameter dialog, a stretching data panel above a row of buttons.
 * MakePrmButtonRow serves any QDialog, TfrmRepPrmBase included, and wires Cancel alone, so the
 * dialog that calls it has to connect OK and Help itself. The OK click goes through RunClick to
 * the virtual btnOkClick, which sets the modal result.
 */
#include "PrmBase.h"

#include "HelpViewer.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TPrmButtonRow MakePrmButtonRow(QDialog* parent) {
  TPrmButtonRow r;
  r.Panel = new QWidget(parent);
  r.Panel->setObjectName("pnlButtons");
  auto* lay = new QHBoxLayout(r.Panel);
  lay->setContentsMargins(6, 4, 6, 4);
  // The stretch goes in before the buttons and pushes them to the right; a widget inserted at
  // index 0 lands to the left of it.
  lay->addStretch();
  r.Ok = new QPushButton(QStringLiteral("Ок"), r.Panel);
  r.Ok->setObjectName("btnOk");
  r.Ok->setDefault(true);
  r.Cancel = new QPushButton(QStringLiteral("Отмена"), r.Panel);
  r.Cancel->setObjectName("btnCancel");
  r.Help = new QPushButton(QStringLiteral("Помощь"), r.Panel);
  r.Help->setObjectName("btnHelp");
  for (QPushButton* b : {r.Ok, r.Cancel, r.Help}) lay->addWidget(b);
  QObject::connect(r.Cancel, &QPushButton::clicked, parent, &QDialog::reject);
  return r;
}

TfrmPrmBase::TfrmPrmBase(QWidget* owner) : TFormBase(owner) {
  setObjectName("frmPrmBase");
  SetPosition(TFormPosition::poScreenCenter);
  setFont(QFont(QString::fromLatin1("Tahoma")));
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  pnlData = new QWidget(this);
  pnlData->setObjectName("pnlData");
  pnlData->setMinimumSize(300, 60);
  lay->addWidget(pnlData, 1);
  const TPrmButtonRow row = MakePrmButtonRow(this);
  pnlButtons = row.Panel;
  btnOk = row.Ok;
  btnCancel = row.Cancel;
  btnHelp = row.Help;
  lay->addWidget(pnlButtons);
  // The lambda makes a virtual call, so a descendant's btnOkClick runs without being connected
  // again.
  connect(btnOk, &QPushButton::clicked, this, [this] { RunClick([this] { btnOkClick(); }); });
  connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelpClick(); });
  resize(384, 102);
}

void TfrmPrmBase::btnOkClick() { SetModalResult(QDialog::Accepted); }

void TfrmPrmBase::btnHelpClick() { AppHelpContext(HelpContext()); }
