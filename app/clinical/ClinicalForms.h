#pragma once
// The window classes of the clinical area (the sick-leave certificates and
// the dependants of a patient), registered with the program's window-class
// registry; main() calls it before the main window is created.
void RegisterClinicalForms();
