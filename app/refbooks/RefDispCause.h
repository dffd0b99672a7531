#pragma once
// TfrmRefDispCause: the causes of removal from dispensary observation, on
// the older standard form over the reference data module's dataset.
#include "RefStd.h"

class TfrmRefDispCause : public TfrmRefStd {
  Q_OBJECT
public:
  explicit TfrmRefDispCause(QWidget* owner = nullptr);
  ~TfrmRefDispCause() override;
  void actRefreshDSExecute();
  void actRecordCountExecute();
};
