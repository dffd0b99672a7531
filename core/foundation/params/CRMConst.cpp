#include "CRMConst.h"

#include "AppDef.h"
#include "IniFile.h"

const QStringList& CRMDriverVersionNames() {
  static const QStringList names{QStringLiteral("АТОЛ v.8"), QStringLiteral("АТОЛ v.10 (10.9.5.0)"),
                                 QStringLiteral("АТОЛ v.10 (10.10.7.0)"), QStringLiteral("АТОЛ v.10 (10.10.8.0)")};
  return names;
}

const QList<TCRMPrmKind>& CRMPrmKinds() {
  static const QList<TCRMPrmKind> kinds{{QStringLiteral("Тип чека"), 0},
                                        {QStringLiteral("Способ оплаты"), 1},
                                        {QStringLiteral("НДС"), 2}};
  return kinds;
}

QString NdsName(int ndsId) {
  static const QStringList names{
      QStringLiteral("НДС 0%"),     QStringLiteral("НДС 10%"),    QStringLiteral("НДС 18%"),
      QStringLiteral("без НДС"),    QStringLiteral("НДС 10/110"), QStringLiteral("НДС 18/118"),
      QStringLiteral("НДС 20%"),    QStringLiteral("НДС 20/120"), QStringLiteral("НДС 5%"),
      QStringLiteral("НДС 5/105"),  QStringLiteral("НДС 7%"),     QStringLiteral("НДС 7/107"),
      QStringLiteral("НДС 22%"),    QStringLiteral("НДС 22/122")};
  return names.value(ndsId - 1);
}

namespace {
QString& FactoryPassword() {
  static QString value;
  return value;
}
}  // namespace

QString CRMFactoryPassword() { return FactoryPassword(); }
void SetCRMFactoryPassword(const QString& value) { FactoryPassword() = value; }

namespace {
const char* const cCrmSection = "CRM";

QString CrmSetting(const QString& iniFile, const char* key, const char* makerValue) {
  const QString fallback = QLatin1String(makerValue);
  if (iniFile.isEmpty()) return fallback;
  const QString value = TIniFile(iniFile).ReadString(QLatin1String(cCrmSection), QLatin1String(key), fallback).trimmed();
  return value.isEmpty() ? fallback : value;
}
}  // namespace

QString CRMAdminPasswordDefault(const QString& iniFile) { return CrmSetting(iniFile, "AdminPassword", "29"); }
QString CRMSysAdmPasswordDefault(const QString& iniFile) { return CrmSetting(iniFile, "SysAdmPassword", "30"); }
QString CRMAdminPasswordDefault() { return CRMAdminPasswordDefault(AppInitFileName()); }
QString CRMSysAdmPasswordDefault() { return CRMSysAdmPasswordDefault(AppInitFileName()); }
