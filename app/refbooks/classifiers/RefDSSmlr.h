#pragma once
// TfrmRefDSSmlr: the pairs of similar diagnoses with the lookup of both
// codes, printed as standard report 47.
#include "RefClassifier.h"

class TfrmRefDSSmlr : public TfrmRefClassifier {
  Q_OBJECT
public:
  explicit TfrmRefDSSmlr(QWidget* owner = nullptr);
  void actPrintExecute();
};
