#pragma once
// TDtMdGetPkzNPR46: the development indicators of four to six years
// (PKZNPR46GR, PKZNPR46) and those of a visit (VISMEDNPR46);
// SaveVisMedNPR46 writes, group by group, the ticked norms and then the
// ticked deviations, numbered from 1 within the visit, as the difference
// from the rows noted, number by number.
#include "DMGetVisSet.h"

struct TPkzNPR46 {
  int Id = 0;
  QString Text;
  bool Checked = false;
};

struct TPkzNPR46Gr {
  int Cd = 0;
  QString Name;
  std::vector<TPkzNPR46> Pos, Neg;
};

class TDtMdGetPkzNPR46 : public TDtMdGetVisSet {
public:
  using TDtMdGetVisSet::TDtMdGetVisSet;
  // Notes the visit's rows as the picker shows them (their numbers first).
  void NoteVisMedNPR46(int visMdCd);
  bool SaveVisMedNPR46(int visMdCd, const std::vector<TPkzNPR46Gr>& groups);
};
