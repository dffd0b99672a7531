#pragma once
// The window classes of the registry area, registered with the program's
// window-class registry (FormRegistry.h); main() calls it before the main
// window is created.
void RegisterRegistryForms();
