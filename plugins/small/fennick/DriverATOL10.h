#pragma once
// The version-10 driver classes, one per driver build. 10.10.7.0 adds the
// VAT kinds 9 to 12, 10.10.8.0 also 13 and 14, the closing note after a Z
// report and the exchange statistics.
#include "CrmDriver.h"

#include <memory>

class TCrmPort10;

class TDriverATOL10_9_5_0 : public TCrmDriver {
public:
  // Without a port (no register in this build) every connection fails.
  explicit TDriverATOL10_9_5_0(std::unique_ptr<TCrmPort10> port);
  ~TDriverATOL10_9_5_0() override;

  bool Connect(TCashCheck& check) override;
  bool Disconnect() override;
  bool PrintZReport(TCashCheck& check) override;
  bool PrintXReport(TCashCheck& check) override;
  bool OpenShift(TCashCheck& check) override;
  bool PrintReceipt(TCashCheck& check) override;
  bool PrintDocumentByNumber(TCashCheck& check) override;

  // The port's tax type of an application VAT kind; 0 when it has none.
  virtual int TaxTypeOf(int vatKind) const;

protected:
  int ShiftState();
  void LoginCashierTags(const TCashCheck& check);
  bool ApplyPassword(const QString& password);
  bool CheckDocumentClosed();
  // The exchange status text of the closing note and the statistics.
  QString ExchangeStatusText();
  virtual bool KeepsClosingNote() const { return false; }

  std::unique_ptr<TCrmPort10> FPort;
  bool FConnected = false;  // closed by the destructor when still set

private:
  bool CheckTaxTypes(const TCashCheck& check);
  bool RegisterItems(const TCashCheck& check);
  void RegisterPayments(const TCashCheck& check);
  bool WaitDocumentClosed();
  bool WaitDocumentPrinted(TCashCheck& check);
  void ReadReceiptResults(TCashCheck& check, int resultCode);
  bool FailCancelling(const QString& message);
};

class TDriverATOL10_10_7_0 : public TDriverATOL10_9_5_0 {
public:
  using TDriverATOL10_9_5_0::TDriverATOL10_9_5_0;
  int TaxTypeOf(int vatKind) const override;
};

class TDriverATOL10_10_8_0 : public TDriverATOL10_10_7_0 {
public:
  using TDriverATOL10_10_7_0::TDriverATOL10_10_7_0;
  int TaxTypeOf(int vatKind) const override;
  bool GetOFDStatus(TCashCheck& check) override;

protected:
  bool KeepsClosingNote() const override { return true; }
};

// The unavailable-register message of a connection without a port.
QString CrmUnavailableText();
