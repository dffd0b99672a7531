#pragma once
// TfrmGetMedDir ("Направление врача"): selects the directions of a 024
// visit in the whole direction tree, expanded; several nodes may be selected.
#include "GetVisSet.h"

class QTreeWidget;
class TDtMdGetMedDir;

class TfrmGetMedDir : public TfrmGetVisSet {
  Q_OBJECT
public:
  explicit TfrmGetMedDir(QWidget* owner = nullptr);
  TDtMdGetMedDir* DtMd();
  QTreeWidget* trvMedDir;

protected:
  void Load() override;
  bool Save() override;
  void Clear() override;

private:
  TDtMdGetMedDir* FDm = nullptr;
};
