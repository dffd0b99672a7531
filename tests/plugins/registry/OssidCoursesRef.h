#pragma once
// The row-by-row forms of the course gatherings, as the registry build was
// first worded. Seller kinds 2 and 5: the case codes, then per course row
// the diagnoses, the policy entries and, per entry, a written row per day,
// the closing row and the operation rows. The set-based
// TDtMdOssidIB::LoadCourses and LoadPsyCourses are checked against them.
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

// The psychiatric-profile courses (seller kind 4) the same way: per course
// overlapping the window its segments, diagnoses and policy entries and,
// per entry, the day and closing rows of each segment of this header and a
// row per operation with a service. False after the first failure with the
// message alone.
bool LoadPsyCoursesByRow(TDtMdOssidIB& module, TDtMdObj* dtMdObj, const TOssidHdItmParam& item, int& caseCounter,
                         QStringList& errors, QString& lastError);

// The rows of a select on the write transaction, each by its upper-case
// column names (the row-by-row forms of the tests read with it).
using TRefRow = std::map<QString, QVariant>;
std::vector<TRefRow> RefRows(TDtMdObj* dtMdObj, const QString& sql,
                             const std::vector<std::pair<QString, QVariant>>& params);
