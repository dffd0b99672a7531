/*
 * Builds window actions whose trigger goes through the form's RunClick, so an exception or a modal
 * result from the handler ends as it does for a button.
 */
#include "FormActions.h"

#include "DTools2Win.h"
#include "FormBase.h"

#include <QAction>

QAction* NewRunAction(TFormBase* form, const QString& caption, const char* name, const QKeySequence& key,
                      const char* image, const std::function<void()>& handler) {
  QAction* a = NewWindowAction(form, caption, name, key, image ? QLatin1String(image) : QString());
  QObject::connect(a, &QAction::triggered, form, [form, a, handler] {
    if (a->isEnabled()) form->RunClick(handler);
  });
  return a;
}
