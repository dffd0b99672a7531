#pragma once
// The calculation of header items made again by the row-by-row forms of the
// tests (gathering, prices and sums, registry kinds), and a checksum of the
// items' rows, so that a set-based run can be compared with them.
#include <QString>

class TDtMdObj;
class TDtMdOssidIB;

// The rows of item id made anew by the row-by-row forms in the order of the
// run's steps (no accounts kept), in a write transaction of its own; false
// with the text.
bool CalcItemByRow(TDtMdObj& obj, TDtMdOssidIB& module, int id, QString& error);
// The number of rows of the items (a comma list) and a checksum over every
// written column but the generated identifiers.
QString OssidItemsChecksum(TDtMdObj& obj, const QString& itemIds);
