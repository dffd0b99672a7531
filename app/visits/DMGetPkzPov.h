#pragma once
// TDtMdGetPkzPov: the behaviour groups and indicators (PKZPOVGR, PKZPOV) and
// those of a visit (VISMEDPOV); SaveVisMedPov writes one row per group with
// a chosen norm or deviation, NULL for the side not chosen.
#include "DMGetVisSet.h"

class QListWidget;

class TDtMdGetPkzPov : public TDtMdGetVisSet {
public:
  using TDtMdGetVisSet::TDtMdGetVisSet;
  // The item data of a group entry: its id, chosen norm and chosen deviation.
  enum { cRoleGrId = Qt::UserRole, cRolePos, cRoleNeg };
  bool SaveVisMedPov(int visMdCd, QListWidget* groups);
};
