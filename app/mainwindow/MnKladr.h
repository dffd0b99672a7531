#pragma once
// The address classifier commands of "Сервис|Дополнительные возможности":
// the load of chosen regions, the replacement of an outdated address id,
// the filling of missing address ids of patients and the rewriting of the
// classifier descriptions. Each asks what it needs, runs its routine of
// TDtMdKladrProc on the program's connection and reports the changed
// records through the message-log report.
#include <QString>

class TDtMdObj;

// Runs the command of that caption; false when the caption is none of them.
bool RunKladrCommand(const QString& caption, TDtMdObj* dtMdObj);

void LoadKladrCmd(TDtMdObj* dtMdObj);
void ReplaceAddrIdCmd(TDtMdObj* dtMdObj, const QString& caption);
void FillAddrIdCmd(TDtMdObj* dtMdObj, const QString& caption);
void UpdKladrDescrCmd(TDtMdObj* dtMdObj);
