#pragma once
// The registry of the program's window classes, by class name. Each
// app/<area> library registers its own windows in one Register<Area>Forms()
// that the program calls at start; the main window's command table opens a
// window by the class name of its row. A window class whose row asks for
// more than opening implements the matching interface below.
#include "UnFormFacade.h"

#include <QMap>
#include <QString>

class TReportPrm;

// Row option "ro": a reference window opened read-only (SetAutoEdit(false)).
class IAutoEditForm {
public:
  virtual ~IAutoEditForm() = default;
  virtual void SetAutoEdit(bool value) = 0;
};

// Row option "refuse": a window that decides while being created whether it
// can be used; one that cannot is released instead of shown.
class IRefusingForm {
public:
  virtual ~IRefusingForm() = default;
  virtual bool AllowShow() const = 0;
};

// Row option "reportprm": takes the program's report parameter block before showing.
class IReportPrmForm {
public:
  virtual ~IReportPrmForm() = default;
  virtual void SetReportPrm(TReportPrm* prm) = 0;
};

// Row option "persname": takes the path of the patient-name file of the
// private folder before showing.
class IFileNameForm {
public:
  virtual ~IFileNameForm() = default;
  virtual void SetFileName(const QString& path) = 0;
};

// Row option "askprm": asks its own parameters each time the command runs,
// before showing; the window is shown whatever the answer.
class IAskPrmForm {
public:
  virtual ~IAskPrmForm() = default;
  virtual bool AskPrm() = 0;
};

// A second registration of a name replaces the first.
void RegisterFormClass(const QString& className, const TFormFacade::TFormClass& formClass);
template <class T>
void RegisterFormClass(const QString& className) {
  RegisterFormClass(className, TFormFacade::FormClassOf<T>());
}
// The registered class, or null.
const TFormFacade::TFormClass* FindFormClass(const QString& className);
// Forgets the name (tests that put a stand-in in the place of a window not built).
void UnregisterFormClass(const QString& className);
// Every registered class by name, and the registry put back to such a copy
// (the test programs keep each test's stand-ins to that test).
using TFormClassMap = QMap<QString, TFormFacade::TFormClass>;
TFormClassMap FormClassesSnapshot();
void RestoreFormClasses(const TFormClassMap& classes);
