#pragma once
// The whole start of the main program Corvina: the Firebird root, a display,
// the Qt application with its Russian locale and translations, the window
// classes of every area, then the program block. main() is one call of it;
// a test process calls it with its own run settings and a step that runs once
// the application exists (to answer the log-in dialog).
#include "CorvinaProgram.h"

#include <functional>

// The window classes of every area, as the program registers them before its
// main window builds its menu.
void RegisterProgramForms();
int CorvinaMain(int argc, char** argv, TCorvinaRun run = {}, const std::function<void()>& prepare = {});
