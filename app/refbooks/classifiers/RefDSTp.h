#pragma once
// TfrmRefDSTp: the fixed list of diagnosis types of the lookup service,
// shown read-only; the list stays open for its other users.
#include "RefClassifier.h"

class TfrmRefDSTp : public TfrmRefClassifier {
  Q_OBJECT
public:
  explicit TfrmRefDSTp(QWidget* owner = nullptr);
  bool RefreshDataSet(const QVariant&, const QVariant&, const QString&) override { return true; }
  void CloseDataSet() override {}
};
