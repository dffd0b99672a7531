#pragma once
// The Russian reason of a spreadsheet writer's (libxlsxwriter) error code,
// for the messages of every workbook the program writes.
#include <QString>

// The reason for an lxw_error code (LXW_NO_ERROR gives an empty text); a
// code the table does not know gives its number.
QString LxwErrorText(int code);

typedef struct lxw_workbook lxw_workbook;
// A new workbook written to path (the temporary of a whole file): the one
// place a book is made, so that LxwCloseWhole sees every write's reason.
lxw_workbook* LxwNewBook(const QString& path);
// Closes a workbook written to path and checks that the file is whole: the
// library leaves the last flush of its file unchecked, so a book cut by a
// full disk closes without an error. Empty when whole, else the reason.
QString LxwCloseWhole(lxw_workbook* book, const QString& path);
