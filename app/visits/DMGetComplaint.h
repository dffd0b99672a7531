#pragma once
// TDtMdGetComplaint: the complaints (COMPLAINT) by name and those of a visit
// (VISMEDCMPL); SaveVisMedCmpl writes the ticked complaints of the list.
#include "DMGetVisSet.h"

class TCheckListBox;

class TDtMdGetComplaint : public TDtMdGetVisSet {
public:
  using TDtMdGetVisSet::TDtMdGetVisSet;
  bool SaveVisMedCmpl(int visMdCd, TCheckListBox* list);
};
