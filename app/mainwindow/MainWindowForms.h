#pragma once
// The window classes of the main-window area, registered with the program's
// window-class registry (FormRegistry.h). Every area library has one such
// routine; main() calls each before the main window is created.
void RegisterMainWindowForms();
