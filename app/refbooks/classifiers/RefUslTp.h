#pragma once
// TfrmRefUslTp: the fixed list of service types of the lookup service,
// shown read-only; the list stays open for its other users.
#include "RefClassifier.h"

class TfrmRefUslTp : public TfrmRefClassifier {
  Q_OBJECT
public:
  explicit TfrmRefUslTp(QWidget* owner = nullptr);
  bool RefreshDataSet(const QVariant&, const QVariant&, const QString&) override { return true; }
  void CloseDataSet() override;
};
