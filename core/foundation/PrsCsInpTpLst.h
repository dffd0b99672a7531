#pragma once
// PrsCsInpTpLst: the process-wide list of the admission kinds of a treatment
// course, each text with a TObjVar holding its code (0 to 4); built once,
// never changed.
#include "StrList.h"

#include <QVariant>

const TStringList& PrsCsInpTpLst();
// The name of the kind with this code (Null reads as 0); empty outside the list.
QString PrsCsInpTpName(const QVariant& code);
