#pragma once
// The factory of work windows: the one window of a class that belongs to an
// owner, or a new one with a window-bar button. It neither shows the window
// nor brings it forward; the caller sets its parameters and does that.
#include "FormBase.h"

#include <functional>

class TFormFacade {
public:
  TFormFacade(TDtMdObj* dtMdObj, TStringList* windowList, QToolBar* windowBar)
      : DtMdObj(dtMdObj), WindowList(windowList), WindowBar(windowBar) {}

  // A form class: its exact Qt class and how to make one.
  struct TFormClass {
    const QMetaObject* Meta;
    std::function<TFormBase*(QWidget* owner)> Make;
  };
  template <class T>
  static TFormClass FormClassOf() {
    return {&T::staticMetaObject, [](QWidget* owner) -> TFormBase* { return new T(owner); }};
  }

  // The first form owned by owner of exactly that class, else a new one
  // (CreateWinBtnObj). An exception goes to the application's handler and
  // the result is then null.
  TFormBase* GetForm(QWidget* owner, const QString& caption, const TFormClass& formClass,
                     int imageIndex);
  template <class T>
  T* GetForm(QWidget* owner, const QString& caption, int imageIndex) {
    return static_cast<T*>(GetForm(owner, caption, FormClassOf<T>(), imageIndex));
  }

  TDtMdObj* DtMdObj;
  TStringList* WindowList;
  QToolBar* WindowBar;
};

// The factory of the main window, made when it is created (null before).
extern TFormFacade* gFormFacade;
