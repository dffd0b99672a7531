#include "PatientForms.h"

#include "FormBase.h"
#include "FormRegistry.h"
#include "PersForms.h"
#include "UnFormFacade.h"
#include "PersDir.h"
#include "PersRepres.h"
#include "Uch.h"

#include <QPointer>

// The patient windows are registered here as they are built.
void RegisterPatientForms() {
  RegisterFormClass<TfrmUch>(QStringLiteral("TfrmUch"));
  RegisterFormClass<TfrmPersDir>(QStringLiteral("TfrmPersDir"));
  RegisterFormClass<TfrmPersRepres>(QStringLiteral("TfrmPersRepres"));
}

TFormBase* ShowPrsSlOncForm(QWidget* owner, const QString& caption, int prsCd, int visUslId, int prsSlId,
                            int prsCsId) {
  // One window for the program: the visit, case and course windows share it.
  static QPointer<TFormBase> form;
  if (!form) {
    const TFormFacade::TFormClass* cls = FindFormClass(QStringLiteral("TfrmPrsSlOnc"));
    if (!cls || !gFormFacade) return nullptr;
    form = gFormFacade->GetForm(owner, caption, *cls, -1);
    if (!form) return nullptr;
  }
  auto* w = dynamic_cast<IPrsSlOncForm*>(form.data());
  if (w) {
    w->SetPrsCd(prsCd);
    w->SetVisUslId(visUslId);
    w->SetPrsSlId(prsSlId);
    w->SetPrsCsId(prsCsId);
    if (form->isVisible()) w->FormShow();
  }
  form->show();
  form->raise();
  form->activateWindow();
  return form.data();
}
