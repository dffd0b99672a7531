#pragma once
// The window classes of the treatment-case area, by name for the open-window
// registry and the main menu.
void RegisterCaseForms();
