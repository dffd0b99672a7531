#pragma once
// What every program of the system does once its QApplication exists: the
// process locale becomes Russian (Russia), whatever LANG says, so every date
// editor, calendar and number editor shows "29.12.2026" and Russian month and
// day names; Qt's own texts come from its Russian translation ("ОК",
// "Отмена", "Да", "Нет"); the pictures come from the program's icon theme;
// the application title is set; the translating exception handler is
// installed (every exception nobody handled is explained in Russian).
// Conversions that must not follow the locale keep to the process formats of
// VarUtils.h.
#include <QString>

void StartProgram(const QString& title);
// Its first part alone, the locale and Qt's Russian texts (the test programs
// take it so that their windows show what the programs show).
void SetProgramLocale();
