#pragma once
// The row-by-row forms of the visit and case gatherings, as the registry build was
// first worded: one query for the item's services, then per service and
// diagnosis the privilege, the policy entries, the special-occurrence set
// and, per entry, the card number, the child labour units, the dispensary
// state, the help kind, the period test and one written row. The set-based
// TDtMdOssidIB::LoadVisits is checked against it and measured by it.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>
#include <vector>

class TDtMdObj;
class TDtMdOssidIB;
class TOssidHdItmParam;

// False after the first failure with its text followed by the patient code.
bool LoadVisitsByRow(TDtMdOssidIB& module, TDtMdObj* dtMdObj, const TOssidHdItmParam& item, QStringList& errors,
                     int& caseCounter, QString& lastError);

// The cases paid per case the same way: per visit service of a case the
// privilege, the policy entries on the case end, the case's special
// occurrences and, per entry, the open row and, for the closing service of a
// case with a registry service, the closing row. False after the first
// failure with its text.
bool LoadCasesByRow(TDtMdOssidIB& module, TDtMdObj* dtMdObj, const TOssidHdItmParam& item, QStringList& errors,
                    int& caseCounter, QString& lastError);

// Every written column of the item's rows, one "a|b|..." text per row
// ordered by case number (the identifiers as text), read on the write
// transaction.
QStringList ItemRows(TDtMdObj* dtMdObj, int itemId);

// The rows of a select on the write transaction, each "a<sep>b<sep>..." (NULL for a null).
QStringList WriteTransRows(TDtMdObj* dtMdObj, const QString& sql, const std::vector<std::pair<QString, QVariant>>& params,
                           QChar separator = QLatin1Char(','));
