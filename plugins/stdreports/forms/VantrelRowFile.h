#pragma once
// The fixed rows of a statistical form, compiled in as a resource: one row a
// line, fields separated by tabs; empty lines and lines starting with "#"
// are skipped.
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// The rows of the resource, each with exactly `fields` fields. A missing
// resource or a line of another width raises with the form's name.
QList<QStringList> VantrelReadRowFile(const QString& resource, int fields, const QString& formName);

// The code ranges of a row, both ends included, compared as text.
using TVantrelRanges = std::vector<std::pair<QString, QString>>;
// A code without its point and outer blanks.
QString VantrelNoPoint(QString code);
// The row key of a printed number: two digits for each of the first parts
// parts, missing ones as "00" ("3.1.1" of 4 parts gives "03010100").
QString VantrelRowKey(const QString& strNmb, int parts);
// An explicit range list of a row file: "low..high" or an exact code,
// separated by ", ".
TVantrelRanges VantrelExplicitRanges(const QString& text);
// True when code lies in one of the ranges.
bool VantrelInRanges(const TVantrelRanges& ranges, const QString& code);
