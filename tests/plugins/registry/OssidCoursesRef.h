#pragma once
// The row-by-row form of the course gathering of seller kinds 2 and 5, as
// the registry build was first worded: the case codes, then per course row
// the diagnoses, the policy entries and, per entry, a written row per day,
// the closing row and the operation rows. The set-based
// TDtMdOssidIB::LoadCourses is checked against it.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <utility>
#include <vector>

class TDtMdObj;
class TDtMdOssidIB;
class TOssidHdItmParam;

// False after the first failure with its text "message (PrsId = patient)".
bool LoadCoursesByRow(TDtMdOssidIB& module, TDtMdObj* dtMdObj, const TOssidHdItmParam& item, int selrCd,
                      QStringList& errors, int& caseCounter, QString& lastError);

// The rows of a select on the write transaction, each by its upper-case
// column names (the row-by-row forms of the tests read with it).
using TRefRow = std::map<QString, QVariant>;
std::vector<TRefRow> RefRows(TDtMdObj* dtMdObj, const QString& sql,
                             const std::vector<std::pair<QString, QVariant>>& params);
