#pragma once
// Names shared by the host and the cash-register library: the driver
// versions (indexed by TCRMPrm::DriverVersion), the receipt attribute kinds
// with their numbers and the VAT kinds used when receipt lines are grouped.
#include <QString>
#include <QStringList>

// "АТОЛ v.8", "АТОЛ v.10 (10.9.5.0)", ...; index = DriverVersion.
const QStringList& CRMDriverVersionNames();

// Receipt attribute kinds: "Тип чека" 0, "Способ оплаты" 1, "НДС" 2.
struct TCRMPrmKind {
  QString Name;
  int Id;
};
const QList<TCRMPrmKind>& CRMPrmKinds();

// The text of a VAT kind NDS_ID 1..14 ("НДС 0%", "без НДС", ...); empty for
// any other id.
QString NdsName(int ndsId);

// The register maker's factory password: the initial value of the three
// receipt passwords. An installation setting, empty until the program sets
// it; never logged.
QString CRMFactoryPassword();
void SetCRMFactoryPassword(const QString& value);

// The passwords a new register device starts with for its administrator
// (X report) and system administrator (Z report, reprint, statistics):
// installation settings, keys AdminPassword and SysAdmPassword of section
// "CRM" in AppInit.ini (or the given file), the register maker's factory
// passwords for these roles when the file has none. Never shown or logged.
QString CRMAdminPasswordDefault();
QString CRMSysAdmPasswordDefault();
QString CRMAdminPasswordDefault(const QString& iniFile);
QString CRMSysAdmPasswordDefault(const QString& iniFile);
