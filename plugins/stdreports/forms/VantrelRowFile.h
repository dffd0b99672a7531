#pragma once
// The fixed rows of a statistical form, compiled in as a resource: one row a
// line, fields separated by tabs; empty lines and lines starting with "#"
// are skipped.
#include <QList>
#include <QString>
#include <QStringList>

// The rows of the resource, each with exactly `fields` fields. A missing
// resource or a line of another width raises with the form's name.
QList<QStringList> VantrelReadRowFile(const QString& resource, int fields, const QString& formName);
