#pragma once
// TCrmDriver: the register operations every driver class implements. Each
// returns true on success and leaves its message in LastError on failure.
#include "CrmDevice.h"

#include <QString>

struct TCashCheck;

class TCrmDriver {
public:
  virtual ~TCrmDriver() = default;

  void SetDevice(const TCrmDevice& device) { FDevice = device; }
  const QString& LastError() const { return FLastError; }
  const QString& ClosingNote() const { return FClosingNote; }

  virtual bool Connect(TCashCheck& check) = 0;
  virtual bool Disconnect() = 0;
  virtual bool PrintZReport(TCashCheck& check) = 0;
  virtual bool PrintXReport(TCashCheck& check) = 0;
  virtual bool OpenShift(TCashCheck& check) = 0;
  virtual bool PrintReceipt(TCashCheck& check) = 0;
  virtual bool PrintDocumentByNumber(TCashCheck& check) = 0;
  virtual bool GetOFDStatus(TCashCheck&) { return false; }
  virtual void ShowSetup() {}

protected:
  bool Fail(const QString& message) {
    FLastError = message;
    return false;
  }
  // Fails with "Не задан пароль администратора ККМ" when the password is empty.
  bool NeedPassword(const QString& password);

  TCrmDevice FDevice;
  QString FLastError;
  QString FClosingNote;
};

// The messages a cancelled receipt adds to a failure.
QString CrmCancelNote(const QString& message, bool cancelled);

// The item name as the register gets it: trimmed, every run of spaces
// inside replaced by one carriage return.
QString FormatItemName(const QString& name);
