#include "MainWindowForms.h"

// The dialogs of this area ("Выбор активного ЛПУ", the log-in) are opened
// by their own commands, not through the command table's window classes.
void RegisterMainWindowForms() {}
