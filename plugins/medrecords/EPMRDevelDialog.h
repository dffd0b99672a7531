#pragma once
// The base of the development dialogs of a record: they write into the
// record as the user works, so the record's development fields are taken
// when the dialog is shown and given back by Cancel, Esc or closing.
#include "FormBase.h"

#include <memory>

class TEPMR;
class TEPMRDevelState;

class TfrmEPMRDevelBase : public TFormBase {
  Q_OBJECT
public:
  TfrmEPMRDevelBase(QWidget* owner, TEPMR* epmr);
  ~TfrmEPMRDevelBase() override;

  void reject() override;

protected:
  // Takes the record's development fields on a show of the program's own.
  void showEvent(QShowEvent* event) override;

  TEPMR* FEPMR;

private:
  std::unique_ptr<TEPMRDevelState> FOpened;
};
