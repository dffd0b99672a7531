/*
 * Chooses the port a version-10 driver works through and gives the port's roles their names for
 * logs. A maker set by SetCrmPort10Maker comes first, then the emulator's file, and otherwise
 * there is no port.
 */
#include "CrmPort10.h"

#include "CrmEmulator.h"

#include <QStringList>

namespace {
// The static is created on first use, so a maker can be set even during static initialisation.
TCrmPort10Maker& Maker() {
  static TCrmPort10Maker maker;
  return maker;
}
// An index outside the list gives an empty string.
QString Pick(const QStringList& names, int index) { return names.value(index); }
}  // namespace

QString CrmName(TCrm10Setting s) {
  static const QStringList names{"Model", "Port", "ComFile", "BaudRate", "UserPassword"};
  return Pick(names, int(s));
}

// The names are found by position, so this list must keep the order of the enum: Price is 3 and
// picks the fourth name. A role added to the enum needs its name at the same place.
QString CrmName(TCrm10Param p) {
  static const QStringList names{"ReceiptType",    "ReceiptElectronically", "CommodityName",  "Price",
                                 "Quantity",       "TaxType",               "PaymentType",    "PaymentSum",
                                 "ReportType",     "DocumentNumber",        "DataType",       "ShiftState",
                                 "ReceiptNumber",  "ShiftNumber",           "DocumentClosed", "DocumentPrinted",
                                 "FnDataType",     "DocumentsCount",        "DateTime",       "FiscalSign",
                                 "ExchangeStatus"};
  return Pick(names, int(p));
}

QString CrmName(TCrm10Method m) {
  static const QStringList names{"ApplySettings", "Open",         "Close",         "OperatorLogin",
                                 "OpenShift",     "OpenReceipt",  "Registration",  "Payment",
                                 "CloseReceipt",  "CancelReceipt", "CheckDocumentClosed", "ContinuePrint",
                                 "Report",        "QueryData",    "FnQueryData"};
  return Pick(names, int(m));
}

std::unique_ptr<TCrmPort10> CrmNewPort10() {
  if (Maker()) return Maker()();
  const QString file = TCrmEmulator::FileName();
  if (file.isEmpty()) return nullptr;
  return std::make_unique<TCrmEmulator>(file);
}

// An empty function tests as false in CrmNewPort10, which brings the default choice back.
void SetCrmPort10Maker(TCrmPort10Maker maker) { Maker() = std::move(maker); }
