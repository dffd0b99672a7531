#pragma once
// The row-by-row form of the price step and of the row sums, as the
// registry build was first worded: per distinct billed row of the item the
// price the kind of row asks for (a visit in a case, a case priced by its
// parts, a visit alone, a course), looked up in the price book or the
// contract items one row at a time and written to the row's group by one
// update; then the sums, one update per combination of billing service,
// work flag and labour units, and one per course row with its group's
// coefficients. The set-based TDtMdOssidIB::SetPrice and CalcUslSm are
// checked against it and measured by it.
#include <QString>
#include <QStringList>

class TDtMdObj;
class TDtMdOssidIB;
class TOssidHdItmParam;

// On the write transaction; false after the first failure with its text.
bool SetPriceByRow(TDtMdOssidIB& module, TDtMdObj* dtMdObj, const TOssidHdItmParam& item, QStringList& errors,
                   QString& lastError);
bool CalcUslSmByRow(TDtMdObj* dtMdObj, int itemId, QString& lastError);
