/*
 * Keeps the registered window classes in one map that is built on first use.
 */
#include "FormRegistry.h"

#include <QMap>

namespace {
TFormClassMap& Classes() {
  static TFormClassMap classes;
  return classes;
}
}  // namespace

void RegisterFormClass(const QString& className, const TFormFacade::TFormClass& formClass) {
  Classes().insert(className, formClass);
}

// The pointer leads into the map, so use it at once and do not keep it across a later change of
// the registry.
const TFormFacade::TFormClass* FindFormClass(const QString& className) {
  const auto it = Classes().constFind(className);
  return it == Classes().cend() ? nullptr : &it.value();
}

void UnregisterFormClass(const QString& className) { Classes().remove(className); }

TFormClassMap FormClassesSnapshot() { return Classes(); }

void RestoreFormClasses(const TFormClassMap& classes) { Classes() = classes; }
