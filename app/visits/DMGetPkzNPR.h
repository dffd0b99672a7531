#pragma once
// TDtMdGetPkzNPR: the development indicators up to four years (PKZNPRGR,
// PKZNPR) and those of a visit (VISMEDNPR); SaveVisMedNPR writes the chosen
// indicator of every group that has one.
#include "DMGetVisSet.h"

class QListWidget;

class TDtMdGetPkzNPR : public TDtMdGetVisSet {
public:
  using TDtMdGetVisSet::TDtMdGetVisSet;
  // The item data of a group entry: its code and its chosen indicator.
  enum { cRoleGrCd = Qt::UserRole, cRoleChosen };
  bool SaveVisMedNPR(int visMdCd, QListWidget* groups);
};
