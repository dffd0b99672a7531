#pragma once
// The register's settings from CRMDEV and the translation of the receipt's
// kinds into the register's codes from CRMDEVPRM.
#include <QString>
#include <QVector>

class TIBQuery;
struct TCashCheck;

// What the library reads of a register besides the receipt's connection
// settings: the two report passwords and, for the version-8 driver, the
// register's tax code of every receipt line (the line record has no slot).
struct TCrmDevice {
  QString AdminPassword;   // X report
  QString SysAdmPassword;  // Z report, reprint, statistics, the Z report of a shift check
  QVector<int> TaxCodes;
};

// Copies the device row into the receipt's connection settings, then
// translates the receipt type, every payment kind and, with translateVat,
// every line's VAT kind (into TaxCodes). Raises with the message of what is
// missing; nothing else is touched then.
TCrmDevice CrmLoadDevice(TIBQuery* query, int devId, bool translateVat, TCashCheck& check);
