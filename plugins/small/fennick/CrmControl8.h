#pragma once
// TCrmControl8: what the version-8 driver asks of the register, by role:
// properties (set, read), methods (an int result, 0 = done), the result
// code and description of the last call and the bad parameter of a failed
// one. Setting DeviceEnabled sets the result code too.
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

enum class TCrm8Prop {
  MachineName, ApplicationHandle, PortNumber, Mode, Password, Summ, Name, Price, Quantity, Department, TypeClose,
  SerialNumber, CheckNumber, Session, DeviceEnabled, ReportType, BaudRate, TestMode, AccessPassword,
  UseAccessPassword, CheckType, Alignment, TextWrap, WriteLogFile, Model, DefaultPassword, TaxTypeNumber,
  PaymentMode, ItemType, DeviceEnableTimeout, AttrValue, AttrNumber, CheckMode, Day, Month, Year,
  CheckState, SessionOpened, CheckPaperPresent, SessionExceedLimit
};

enum class TCrm8Method {
  Beep, SetMode, ResetMode, Report, GetStatus, CancelCheck, OpenCheck, Registration, Payment, CloseCheck,
  OpenSession, WriteAttribute, EnableWithWait, ShowProperties
};

class TCrmControl8 {
public:
  virtual ~TCrmControl8() = default;
  virtual void SetProp(TCrm8Prop prop, const QVariant& value) = 0;
  virtual QVariant Prop(TCrm8Prop prop) = 0;
  virtual int Call(TCrm8Method method) = 0;
  virtual int ResultCode() = 0;
  virtual QString ResultDescription() = 0;
  virtual int BadParam() = 0;
  virtual QString BadParamDescription() = 0;
};

QString CrmName(TCrm8Prop prop);
QString CrmName(TCrm8Method method);

// The control a new version-8 driver gets: the emulated register when
// CORVINA_CRM_EMULATOR names its file, else none. A test puts its own maker
// in place; empty restores this.
using TCrmControl8Maker = std::function<std::unique_ptr<TCrmControl8>()>;
std::unique_ptr<TCrmControl8> CrmNewControl8();
void SetCrmControl8Maker(TCrmControl8Maker maker);
