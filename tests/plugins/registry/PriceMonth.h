#pragma once
// The prices of the generated month (VisitMonth.h): the course settings the
// price step reads (day prices, groups with their coefficients, factor
// values, a few courses of another payment type), to run before the
// gathering, and the price books of an institution: book rows of the
// month's services by payment type and region type, some of kind 2 or 3,
// some missing, several changing in the middle of the month; contract items of
// both annexes.
#include <QStringList>

QStringList PriceCoursesSql();
QStringList PriceBookSql(int lpuId);
