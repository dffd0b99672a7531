#pragma once
// The frame kinds of the custom parameter dialog: what callers ask for by
// number. Each row names the frame class, the caption (combo and check-box
// frames), the flag member of TReportPrm the frame's check box shows and
// writes back, the value members and, for texts, their capacity.
#include "PlugInPrm.h"

#include <QString>

// An id-set or text member of the block.
struct TPrmTextField {
  QString (*Get)(const TReportPrm&) = nullptr;
  void (*Set)(TReportPrm&, const QString&) = nullptr;
};
// An integer member of the block (codes of the combo frames).
struct TPrmIntField {
  int (*Get)(const TReportPrm&) = nullptr;
  void (*Set)(TReportPrm&, int) = nullptr;
};

struct TPrmKind {
  quint8 Kind;
  const char* FrameClass;  // the class name CreateFrame knows
  const char* Caption;     // combo or check-box caption; "" for the others
  bool TReportPrm::*Flag;  // null: none
  const char* FlagName;    // "" for none
  const char* ValueNames;  // the value members, ", " between
  int Capacity;            // of a text value; 0 otherwise
  TPrmTextField Text;      // the id set of TframePrmExt
  TPrmIntField Code;       // the code of TframeCmbBx
  bool AlwaysOn = false;   // the combo's check box checked and disabled
  bool ReadOnly = false;   // read only: nothing written back
};

// Kinds 0 to 59 in order; a kind of 60 or more has no row.
const TPrmKind* PrmKinds();
int PrmKindCount();
const TPrmKind* FindPrmKind(quint8 kind);
// The place the dialog keeps the last frame of a kind in: 10 to 12 share
// one, and so do 46 and 47.
quint8 PrmKindSlot(quint8 kind);
