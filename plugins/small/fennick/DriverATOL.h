#pragma once
// TDriverATOL: the version-8 driver. Each step that fails gives its step
// text with the register's result; a receipt left open by a failure is
// cancelled and the message says whether that worked. In test mode the
// lines go into the receipt view and the receipt is not closed.
#include "CrmDriver.h"

#include <memory>

class TCrmControl8;
class TfrmCheckView;

class TDriverATOL : public TCrmDriver {
public:
  // Without a control (no register in this build) every connection fails.
  TDriverATOL(std::unique_ptr<TCrmControl8> control, bool testMode, TfrmCheckView* view);
  ~TDriverATOL() override;

  bool Connect(TCashCheck& check) override;
  bool Disconnect() override;
  bool PrintZReport(TCashCheck& check) override;
  bool PrintXReport(TCashCheck& check) override;
  bool OpenShift(TCashCheck& check) override;
  bool PrintReceipt(TCashCheck& check) override;
  bool PrintDocumentByNumber(TCashCheck& check) override;
  void ShowSetup() override;

  // The failure text of a step from the control's last result.
  QString ErrorText(const QString& step);

private:
  // Runs the method; a non-zero result fails with the step's text.
  bool Step(int result, const QString& step);
  bool Report(const QString& password, int mode, int reportType);
  // True when the shift is open; otherwise an information box "Смена еще не открыта!".
  bool ShiftOpenOrTold();
  bool WriteAttribute(int number, const QString& value, const QString& step);
  bool CashierTags(const TCashCheck& check);
  bool RegisterItems(const TCashCheck& check);
  void RegisterPayments(const TCashCheck& check);
  bool Finish(TCashCheck& check);
  bool FailCancelling(TCashCheck& check);

  std::unique_ptr<TCrmControl8> FControl;
  bool FTestMode;
  TfrmCheckView* FView;
  bool FOpenedCheck = false;  // step 5 found the receipt open
};
