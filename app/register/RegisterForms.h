#pragma once
// The window classes of the patient register area, registered with the
// program's window-class registry (FormRegistry.h); main() calls it before
// the main window is created. It also installs the print module of the
// printed payment certificate.
void RegisterRegisterForms();
