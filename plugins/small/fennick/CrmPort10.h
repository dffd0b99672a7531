#pragma once
// TCrmPort10: what the version-10 drivers ask of the register, by role:
// settings (set one, apply), parameters (by role or by fiscal-tag number;
// set, read), methods (an int result, 0 = done), the error code and its
// description. A real register needs a port over the maker's driver
// library; this build has the emulated register only.
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

enum class TCrm10Setting { Model, Port, ComFile, BaudRate, UserPassword };

enum class TCrm10Param {
  ReceiptType, ReceiptElectronically, CommodityName, Price, Quantity, TaxType, PaymentType, PaymentSum,
  ReportType, DocumentNumber, DataType, ShiftState, ReceiptNumber, ShiftNumber, DocumentClosed, DocumentPrinted,
  FnDataType, DocumentsCount, DateTime, FiscalSign, ExchangeStatus
};

enum class TCrm10Method {
  ApplySettings, Open, Close, OperatorLogin, OpenShift, OpenReceipt, Registration, Payment, CloseReceipt,
  CancelReceipt, CheckDocumentClosed, ContinuePrint, Report, QueryData, FnQueryData
};

// Values of the port (the driver's own numbers are the port's business).
namespace crm10 {
inline constexpr int cModel = 500;      // the fixed model sent with every connection
inline constexpr int cBaudRate = 115200;
inline constexpr int cPortCom = 0;
inline constexpr int cPortUsb = 1;
inline constexpr int cShiftClosed = 0;
inline constexpr int cShiftOpened = 1;
inline constexpr int cShiftExpired = 2;
inline constexpr int cReportZ = 0;
inline constexpr int cReportX = 1;
inline constexpr int cReportDocByNumber = 2;
inline constexpr int cDataStatus = 0;
inline constexpr int cDataShiftState = 1;
inline constexpr int cFnDataOfdExchange = 0;
inline constexpr int cFnDataLastDocument = 1;
// Tax types.
enum TTax { Vat0 = 1, Vat10, NoVat, Vat110, Vat20, Vat120, Vat5, Vat105, Vat7, Vat107, Vat22, Vat122 };
}  // namespace crm10

class TCrmPort10 {
public:
  virtual ~TCrmPort10() = default;
  virtual void SetSetting(TCrm10Setting setting, const QString& value) = 0;
  virtual void SetParam(TCrm10Param param, const QVariant& value) = 0;
  virtual void SetTag(int tag, const QVariant& value) = 0;
  virtual QVariant Param(TCrm10Param param) = 0;
  virtual int Call(TCrm10Method method) = 0;
  virtual bool IsOpened() = 0;
  virtual int ErrorCode() = 0;
  virtual QString ErrorDescription() = 0;
};

// The names of the roles, for call logs.
QString CrmName(TCrm10Setting setting);
QString CrmName(TCrm10Param param);
QString CrmName(TCrm10Method method);

// The port a new version-10 driver gets: the emulated register when
// CORVINA_CRM_EMULATOR names its file, else none (the driver then refuses
// to connect). A test puts its own maker in place; empty restores this.
using TCrmPort10Maker = std::function<std::unique_ptr<TCrmPort10>()>;
std::unique_ptr<TCrmPort10> CrmNewPort10();
void SetCrmPort10Maker(TCrmPort10Maker maker);
