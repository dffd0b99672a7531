#pragma once
// Diagnosis code edits, as the range frame and the range dialog show them:
// a masked edit "nnn.nnnn" whose dot is no part of the code; entering it
// switches to the English layout and leaving it back, a filled one is
// upper-cased on leaving; "..." picks a code from the diagnosis book.
#include <QString>

class QLineEdit;
class QWidget;

QLineEdit* NewDgnsCodeEdit(QWidget* parent, const QString& name);
// The code an edit holds: its positions without the dot, a blank one as a
// space, the unfilled end left off.
QString DgnsEditCode(const QLineEdit* edit);
// The diagnosis lookup positioned on the edit's code; a chosen code replaces
// the text. Nothing happens when the lookup cannot be opened.
void DgnsLookupInto(QLineEdit* edit);
// Raises "Не указано значение 'Диагноз нач'" ('Диагноз кон') for an empty
// trimmed code and "Значение 'Диагноз кон' должно быть равно или больше
// 'Диагноз нач'" when the last sorts before the first, byte by byte.
void CheckDgnsRange(const QString& first, const QString& last);
