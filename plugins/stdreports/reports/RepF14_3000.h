#pragma once
// TRepF14_3000: table 3000 of federal form 14, the newborns admitted to the
// hospital in their first six days of life: 21 fixed rows by the course's
// main final diagnosis, split by birth weight under 1000 g and 1000 g and
// over, with deaths and deaths within six days of birth.
#include "RepBase.h"
#include "VantrelRowFile.h"

#include <QDate>
#include <QStringList>
#include <vector>

// One fixed row: key, printed number, printed codes (null for 8.0), label,
// the code ranges it counts (none for 8.0).
struct TF14_3000Row {
  QString Key, StrNmb;
  QVariant DsunCdLst;
  QString StrName;
  TVantrelRanges Ranges;
};
// The 21 rows in print order.
const std::vector<TF14_3000Row>& F14_3000Rows();

class TRepF14_3000 : public TRepBase {
public:
  TRepF14_3000(const QString& repFileName, TDtMdObj* dtMdObj, int lpuId, const QDate& dtBeg, const QDate& dtEnd);

  // The empty table of the 21 rows, current index STR_NMB_IND.
  bool Prepare() override;
  TDataSet* BuildDataSet() override;
  // The keys of the rows whose codes hold the code, in row order.
  static void GetStrNmbLst(const QString& code, QStringList& list);

  int LPUId;
  QDate DtBeg, DtEnd;
  QStringList StrNmbLst;
};
