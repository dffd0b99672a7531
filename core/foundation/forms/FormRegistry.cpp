#include "FormRegistry.h"

#include <QMap>

namespace {
QMap<QString, TFormFacade::TFormClass>& Classes() {
  static QMap<QString, TFormFacade::TFormClass> classes;
  return classes;
}
}  // namespace

void RegisterFormClass(const QString& className, const TFormFacade::TFormClass& formClass) {
  Classes().insert(className, formClass);
}

const TFormFacade::TFormClass* FindFormClass(const QString& className) {
  const auto it = Classes().constFind(className);
  return it == Classes().cend() ? nullptr : &it.value();
}

void UnregisterFormClass(const QString& className) { Classes().remove(className); }
