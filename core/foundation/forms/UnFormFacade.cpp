/*
 * Finds an owner's existing window of a class or builds and sets up a new one.
 */
#include "UnFormFacade.h"

#include "AppHandlers.h"
#include "DTools2Win.h"

TFormBase* TFormFacade::GetForm(QWidget* owner, const QString& caption,
                                const TFormClass& formClass, int imageIndex) {
  if (auto* found = static_cast<TFormBase*>(FindOwnedForm(owner, *formClass.Meta))) return found;
  TFormBase* form = nullptr;
  try {
    form = formClass.Make(owner);
    form->SetDtMdObj(DtMdObj);
    form->SetWinBtn(WindowList, WindowBar, caption, imageIndex);
    form->DoCreate();
  } catch (const std::exception& e) {
    // A failure in any setup step drops the half-built form, so the caller gets a finished window
    // or null.
    delete form;
    form = nullptr;
    AppHandleException(nullptr, e);
  }
  return form;
}

TFormFacade* gFormFacade = nullptr;
