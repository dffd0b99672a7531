#pragma once
// A reference window opened from the main menu on a fresh database: the
// main window with the reference window classes registered, the menu row
// found by its path, the window the row opens.
#include "DMRefFixture.h"

#include <memory>
#include <stdexcept>

#include "MenuCmd.h"
#include "MnCorvina.h"
#include "RefBookForms.h"
#include "RefPattern.h"

inline const TMenuCmd& MenuCmdByPath(const QString& path) {
  for (const TMenuCmd& cmd : MenuCmdTable())
    if (QString::fromUtf8(cmd.Path) == path) return cmd;
  throw std::runtime_error("no command " + path.toStdString());
}

class RefWindowTest : public DMRefBooksTest {
protected:
  void SetUp() override {
    DMRefBooksTest::SetUp();
    gDtMdRef = Dm.get();
    RegisterRefBookForms();
    Main = std::make_unique<TfrmMnCorvina>();
    Main->DtMdObj = DtMdObj();
  }
  void TearDown() override {
    Main.reset();
    gDtMdRef = nullptr;
    DMRefBooksTest::TearDown();
  }
  static const TMenuCmd& Cmd(const QString& path) { return MenuCmdByPath(path); }
  // The window the menu command opens.
  template <class T = TfrmRefPattern>
  T* Open(const QString& path) {
    Main->RunCommand(Cmd(path));
    for (TFormBase* w : Main->findChildren<TFormBase*>())
      if (w->isVisible() && QString(w->metaObject()->className()) == QString::fromUtf8(Cmd(path).Target))
        return qobject_cast<T*>(w);
    return nullptr;
  }
  std::unique_ptr<TfrmMnCorvina> Main;
};
