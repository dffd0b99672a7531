#pragma once
// Texts of one examination case that several of its documents print.
#include <QString>

class TIBQuery;

// The case block: "Дата обследования: %s" (the creation date), "Ф.И.О.: %s
// %s %s пол: %s" (the name record valid on the begin date) and "Дата
// рождения: %s, полных лет: %d", separated by a carriage return; an unknown
// case gives the lines with empty values and 0 years.
QString RepPrsSlCaseBlock(TIBQuery& q, int prsSlId);
// "(Пациент: %d, %s %s %s, %s, %s; Код случая: %d)" of the name record
// valid on the creation date.
QString RepPrsSlPatientLine(TIBQuery& q, int prsSlId);
