/*
 * Lays out the common report parameter dialog and fits its height to its content. Descendants add
 * their frames to the vertical layout of pnlData. A show made by the program runs FormShow, which
 * measures those frames and loads the check box, and OK runs btnOkClick, which stores the box and
 * sets the modal result. Both are virtual.
 */
#include "RepPrmBase.h"

#include "HelpViewer.h"
#include "PrmBase.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmRepPrmBase::TfrmRepPrmBase(QWidget* owner) : TFormBase(owner) {
  setObjectName("frmRepPrmBase");
  SetPosition(TFormPosition::poScreenCenter);
  QFont f(QStringLiteral("Tahoma"));
  f.setPixelSize(11);
  setFont(f);
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(0);
  pnlData = new QWidget(this);
  pnlData->setObjectName("pnlData");
  auto* dataLay = new QVBoxLayout(pnlData);
  dataLay->setContentsMargins(0, 0, 0, 0);
  dataLay->setSpacing(0);
  lay->addWidget(pnlData, 1);
  const TPrmButtonRow row = MakePrmButtonRow(this);
  pnlButtons = row.Panel;
  pnlButtons->setFixedHeight(34);
  btnOk = row.Ok;
  btnCancel = row.Cancel;
  btnHelp = row.Help;
  chBxCloseAfterExecute = new QCheckBox(QStringLiteral("Закрыть после выполнения"), pnlButtons);
  chBxCloseAfterExecute->setObjectName("chBxCloseAfterExecute");
  // The cast relies on MakePrmButtonRow giving the panel a QHBoxLayout. Index 0 is before its
  // stretch, so the box sits at the left edge.
  static_cast<QBoxLayout*>(pnlButtons->layout())->insertWidget(0, chBxCloseAfterExecute);
  lay->addWidget(pnlButtons);
  connect(btnOk, &QPushButton::clicked, this, [this] { RunClick([this] { btnOkClick(); }); });
  connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelpClick(); });
  setMinimumSize(470, 118);
  resize(504, 118);
  setWindowTitle(QStringLiteral("Параметры отчета"));
  btnOk->setFocus();
}

void TfrmRepPrmBase::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TfrmRepPrmBase::FormShow() {
  // Sums the present heights of the panel's child widgets, skipping its layout and any child that
  // is a window: one frame of 84 pixels plus the row of 34 gives 118.
  int h = 0;
  for (QObject* o : pnlData->children())
    if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow()) h += w->height();
  // The constructor's minimum of 118 would otherwise keep resize from going lower.
  setMinimumHeight(0);
  resize(width(), h + pnlButtons->height());
  chBxCloseAfterExecute->setMinimumWidth(chBxCloseAfterExecute->sizeHint().width());
  chBxCloseAfterExecute->setVisible(ShowCloseAfterExecute);
  if (ShowCloseAfterExecute) chBxCloseAfterExecute->setChecked(CloseAfterExecute);
}

void TfrmRepPrmBase::btnOkClick() {
  CloseAfterExecute = chBxCloseAfterExecute->isChecked();
  SetModalResult(QDialog::Accepted);
}

void TfrmRepPrmBase::btnHelpClick() {
  // A help file of the dialog's own takes precedence over the help context.
  if (!HelpFile.isEmpty())
    HtmlHelp(HelpFile, HH_DISPLAY_TOPIC, 0);
  else
    AppHelpContext(HelpContext());
}
