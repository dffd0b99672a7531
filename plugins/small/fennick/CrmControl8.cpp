#include "CrmControl8.h"

#include "CrmEmulator.h"

#include <QStringList>

namespace {
TCrmControl8Maker& Control8Maker() {
  static TCrmControl8Maker maker;
  return maker;
}
}  // namespace

QString CrmName(TCrm8Prop p) {
  static const QStringList names{
      "MachineName", "ApplicationHandle", "PortNumber",   "Mode",          "Password",          "Summ",
      "Name",        "Price",             "Quantity",     "Department",    "TypeClose",         "SerialNumber",
      "CheckNumber", "Session",           "DeviceEnabled", "ReportType",   "BaudRate",          "TestMode",
      "AccessPassword", "UseAccessPassword", "CheckType", "Alignment",     "TextWrap",          "WriteLogFile",
      "Model",       "DefaultPassword",   "TaxTypeNumber", "PaymentMode",  "ItemType",          "DeviceEnableTimeout",
      "AttrValue",   "AttrNumber",        "CheckMode",    "Day",           "Month",             "Year",
      "CheckState",  "SessionOpened",     "CheckPaperPresent", "SessionExceedLimit"};
  return names.value(int(p));
}

QString CrmName(TCrm8Method m) {
  static const QStringList names{"Beep",        "SetMode",     "ResetMode",     "Report",       "GetStatus",
                                 "CancelCheck", "OpenCheck",   "Registration",  "Payment",      "CloseCheck",
                                 "OpenSession", "WriteAttribute", "EnableWithWait", "ShowProperties"};
  return names.value(int(m));
}

std::unique_ptr<TCrmControl8> CrmNewControl8() {
  if (Control8Maker()) return Control8Maker()();
  const QString file = TCrmEmulator::FileName();
  if (file.isEmpty()) return nullptr;
  return std::make_unique<TCrmEmulator>(file);
}

void SetCrmControl8Maker(TCrmControl8Maker maker) { Control8Maker() = std::move(maker); }
