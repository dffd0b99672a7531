#include "CrmDevice.h"

#include "CRMConst.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "PlugInPrm.h"

namespace {
const QString cDeviceSql = QStringLiteral(
    "SELECT CRMD_MODEL, CRMD_PORT_NUMBER, CRMD_BAUD_RATE, CRMD_ACCESS_PASSWORD, CRMD_DEFAULT_PASSWORD, "
    "CRMD_USE_ACCESS_PASSWORD, CRMD_WRITE_LOG_FILE, CRMD_MACHINE_NAME, CRMD_DEVICE_ENABLE_TIMEOUT, "
    "CRMD_CONNECT_CHANNEL, CRMD_ADMIN_PASSWORD, CRMD_SYSADM_PASSWORD FROM CRMDEV WHERE (CRMD_ID = :CRMD_ID)");
const QString cCodeSql = QStringLiteral(
    "SELECT CRMDPRM_ID_CRM FROM CRMDEVPRM WHERE (CRMD_ID = :CRMD_ID) AND (CRMDPRMTP_ID = :CRMDPRMTP_ID) "
    "AND (CRMDPRM_ID_APP = :CRMDPRM_ID_APP)");

// The kind numbers of the shared list, in its order: receipt type, payment method, VAT.
int Kind(int index) { return CRMPrmKinds().at(index).Id; }

QString Text(TIBQuery* q, const char* name) { return q->FieldByName(QLatin1String(name))->AsString(); }
int Int(TIBQuery* q, const char* name) { return q->FieldByName(QLatin1String(name))->AsInteger(); }

TCrmDevice ReadDevice(TIBQuery* q, int devId, TCashCheck& check) {
  q->SetSQL(cDeviceSql);
  q->ParamByName(QStringLiteral("CRMD_ID")).SetAsInteger(devId);
  q->Open();
  if (q->IsEmpty()) {
    q->Close();
    throw Exception(QStringLiteral("Не найдено устройство ККМ с кодом %1").arg(devId));
  }
  check.Model = Int(q, "CRMD_MODEL");
  check.PortNumber = Int(q, "CRMD_PORT_NUMBER");
  check.BaudRate = Int(q, "CRMD_BAUD_RATE");
  check.AccessPassword.Set(Text(q, "CRMD_ACCESS_PASSWORD"));
  check.DefaultPassword.Set(Text(q, "CRMD_DEFAULT_PASSWORD"));
  check.UseAccessPassword = Int(q, "CRMD_USE_ACCESS_PASSWORD") == 1;
  check.WriteLogFile = Int(q, "CRMD_WRITE_LOG_FILE") == 1;
  check.MachineName.Set(Text(q, "CRMD_MACHINE_NAME"));
  check.DeviceEnableTimeout = Int(q, "CRMD_DEVICE_ENABLE_TIMEOUT");
  check.ConnectChannel = std::int16_t(Int(q, "CRMD_CONNECT_CHANNEL"));
  TCrmDevice device;
  device.AdminPassword = Text(q, "CRMD_ADMIN_PASSWORD");
  device.SysAdmPassword = Text(q, "CRMD_SYSADM_PASSWORD");
  q->Close();
  return device;
}

int Translate(TIBQuery* q, int devId, int kind, int appCode, const QString& missing) {
  q->SetSQL(cCodeSql);
  q->ParamByName(QStringLiteral("CRMD_ID")).SetAsInteger(devId);
  q->ParamByName(QStringLiteral("CRMDPRMTP_ID")).SetAsInteger(kind);
  q->ParamByName(QStringLiteral("CRMDPRM_ID_APP")).SetAsInteger(appCode);
  q->Open();
  const bool found = !q->IsEmpty();
  const int code = found ? Int(q, "CRMDPRM_ID_CRM") : 0;
  q->Close();
  if (!found) throw Exception(missing);
  return code;
}
}  // namespace

TCrmDevice CrmLoadDevice(TIBQuery* q, int devId, bool translateVat, TCashCheck& check) {
  TCrmDevice device = ReadDevice(q, devId, check);
  const int checkType =
      Translate(q, devId, Kind(0), check.CheckTpId, QStringLiteral("Не найден параметр соответствия для типа чека"));
  QVector<std::int16_t> payKinds;
  for (int i = 0; i < check.PaymentCount(); ++i)
    payKinds << std::int16_t(Translate(q, devId, Kind(1), check.Payment(i).PyModeId,
                                       QStringLiteral("Не найден параметр соответствия для способа оплаты")));
  if (translateVat)
    for (int i = 0; i < check.ItemCount(); ++i)
      device.TaxCodes << Translate(q, devId, Kind(2), check.Item(i).NdsId,
                                   QStringLiteral("Не найден параметр соответствия для НДС"));
  // Written only when every code was found.
  check.CheckTpId = checkType;
  for (int i = 0; i < payKinds.size(); ++i) check.FPayments[i].PyModeId = payKinds[i];
  return device;
}
