#pragma once
// The row-by-row form of the registry kinds of every criterion routine, as
// the registry build words them: for criteria 2 (social status), 3
// (privilege) and 9 (closing service, sex, visit goal and age) per kind a
// candidate query, then per candidate the rows listed and tested one by
// one; for the others the item's rows tested one by one against the kind's
// parameter rows; and one UPDATE per matching row by its criterion's key.
// The set-based TDtMdOssidIB::SetOssidTpByCrit is checked against it and
// measured by it.
#include <QString>
#include <QStringList>

class TDtMdObj;

// The enabled kinds (criterion 15 and unknown ones passed over) in
// criterion priority and kind code, for the item's compulsory-insurance
// rows of the region type, on the write transaction. False with the error
// text.
bool SetOssidTpByCritByRow(TDtMdObj* dtMdObj, int itemId, int rgnTpCd, QString& lastError);

// The patients' data the kinds test on a generated month (VisitMonth.h) of
// patients 1..patients: birth dates over a century, SNILS for three in
// four, a name record with the sex, a social status of 1 to 3 with dates
// around the month (some without begin, a later second row for every
// fifth), privilege 7 on the month's privileges, and the goals of the
// visits that have none.
QStringList KindMonthSql();
