#pragma once
// The Russian reason of a spreadsheet writer's (libxlsxwriter) error code,
// for the messages of every workbook the program writes.
#include <QString>

// The reason for an lxw_error code (LXW_NO_ERROR gives an empty text); a
// code the table does not know gives its number.
QString LxwErrorText(int code);
