#pragma once
// Display formats of report values: number masks in the digit-placeholder
// form ("#,###", "#,###.##", "#.00", "#.00%": "#" an optional digit, "0" a
// required one, "," thousands grouped by a blank, "." the decimal point,
// "%" multiplies by 100) and date masks ("dd.MM.yyyy", "HH:mm").
#include <QString>
#include <QVariant>

// Formats a number by a digit-placeholder mask. A mask of only optional
// digits prints nothing for zero, as such masks do.
QString RepFormatFloat(const QString& mask, double value);
// Text of a value for printing: Null and unassigned print blank, dates by
// a date mask, numbers by a number mask; without a mask the process
// formats apply (dates "dd.MM.yyyy", "." as decimal point).
QString RepFormatValue(const QVariant& value, const QString& mask);
// True when the mask formats dates and times rather than numbers.
bool RepIsDateMask(const QString& mask);
