#pragma once
// TDtMdGetMedDir: the direction tree (MEDDIR through GET_MDDIR_CHILD) and
// the directions of a visit (VISMEDMDDIR); SaveVisMedMdDir writes the
// selected leaves of the tree (a selected group node is not a direction).
#include "DMGetVisSet.h"

class QTreeWidget;

class TDtMdGetMedDir : public TDtMdGetVisSet {
public:
  using TDtMdGetVisSet::TDtMdGetVisSet;
  bool SaveVisMedMdDir(int visMdCd, QTreeWidget* tree);
};
