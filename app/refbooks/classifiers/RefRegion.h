#pragma once
// TfrmRefRegion: the regions, with the region-kind lookup in its column and
// the import of the regions from the address classifier's files.
#include "RefClassifier.h"

class TfrmRefRegion : public TfrmRefClassifier {
  Q_OBJECT
public:
  explicit TfrmRefRegion(QWidget* owner = nullptr);
  void actLookupExecute();
  void actDataImportExecute();
};
