/*
 * Asks for an output file and lets the user tick the services to export. The caller fills the
 * check list through SetItems before showing the dialog and reads CheckedCodes after it was
 * accepted. The codes travel as objects attached to the items, so the shown text is never parsed.
 */
#include "PrmExportUsl.h"

#include <QLabel>
#include <QLayout>

#include "AppScale.h"
#include "AppType.h"
#include "CheckListBox.h"
#include "StrList.h"
#include "UframeChLstBox.h"
#include "UframeFileName.h"

TfrmPrmExportUsl::TfrmPrmExportUsl(QWidget* owner) : TfrmRepPrmBase(owner) {
  setObjectName(QStringLiteral("frmPrmExportUsl"));
  frameFileNameOut = new TframeFileName(pnlData);
  frameFileNameOut->setObjectName(QStringLiteral("frameFileNameOut"));
  frameChLstBoxUsl = new TframeChLstBox(pnlData);
  frameChLstBoxUsl->setObjectName(QStringLiteral("frameChLstBoxUsl"));
  frameChLstBoxUsl->lblHead->setText(QStringLiteral("Услуга"));
  if (auto* lay = qobject_cast<QBoxLayout*>(pnlData->layout())) {
    lay->addWidget(frameFileNameOut);
    // The stretch of 1 gives the spare height to the check list.
    lay->addWidget(frameChLstBoxUsl, 1);
  }
  resize(ScaleValue(520), ScaleValue(480));
}

void TfrmPrmExportUsl::SetItems(const TStringList& list) {
  TCheckListBox* box = frameChLstBoxUsl->chLstBox;
  box->clear();
  for (int i = 0; i < list.Count(); ++i) box->AddItem(list.Strings(i), list.Objects(i));
}

QStringList TfrmPrmExportUsl::CheckedCodes() const {
  QStringList codes;
  const TCheckListBox* box = frameChLstBoxUsl->chLstBox;
  for (int i = 0; i < box->Count(); ++i)
    if (box->Checked(i))
      if (auto* cd = dynamic_cast<TCdVar*>(box->ItemObject(i))) codes << cd->Value.toString();
  return codes;
}

void TfrmPrmExportUsl::FormShow() {
  TfrmRepPrmBase::FormShow();
  ScaleForm(this, MainFormHeight());
}

void TfrmPrmExportUsl::btnOkClick() {
  TfrmRepPrmBase::btnOkClick();
  // The base class may refuse to close the dialog, and then the file name is not examined.
  if (ModalResult() != QDialog::Accepted) return;
  frameFileNameOut->FrameExit();
}
