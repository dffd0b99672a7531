#pragma once
// Reads a report template of our XML format (Report/README.md) into a
// report. Any fault raises ERepError naming the source and the line.
#include <QString>

class TfrxReport;

void RepLoadTemplate(TfrxReport& report, const QString& xml, const QString& sourceName);
