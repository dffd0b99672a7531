#pragma once
// The program's slots: the operation runs; an error goes to the
// application's handler with the window as its owner.
#include "AppHandlers.h"

#include <QWidget>
#include <exception>
#include <utility>

template <class F>
auto AdmGuarded(QWidget* owner, F f) {
  return [owner, f = std::move(f)] {
    try {
      f();
    } catch (const std::exception& e) {
      AppHandleException(owner, e);
    }
  };
}
