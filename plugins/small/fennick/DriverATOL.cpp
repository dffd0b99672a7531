/*
 * Drives a register through the version-8 control, where inputs are set as properties, a method is
 * called and a result code is read. Step turns a nonzero code into a message in LastError, and
 * exceptions are caught in the public operations and become failures too. Connect comes first,
 * since the report, shift and receipt methods use the control without testing it for null. A
 * receipt runs from mode and cashier through opening, items and payments to closing, and a failure
 * on the way goes through FailCancelling so that no receipt is knowingly left open.
 */
#include "DriverATOL.h"

#include "AppHandlers.h"
#include "CheckView.h"
#include "CrmControl8.h"
#include "DTools2Msg.h"
#include "DriverATOL10.h"
#include "PlugInPrm.h"

#include <QDate>
#include <QPlainTextEdit>

namespace {
using P = TCrm8Prop;
using M = TCrm8Method;
const QString cStatus = QStringLiteral("Определение состояния ККМ");
const QString cNoPaper = QStringLiteral("Нет чековой ленты");
QString AtolErrorOf(const std::exception& e) { return ExceptionMessage(e); }
}  // namespace

TDriverATOL::TDriverATOL(std::unique_ptr<TCrmControl8> control, bool testMode, TfrmCheckView* view)
    : FControl(std::move(control)), FTestMode(testMode), FView(view) {
  // The control may be null here; Connect and Disconnect then fail with a message.
  if (FControl) FControl->SetProp(P::TestMode, FTestMode);
}

TDriverATOL::~TDriverATOL() = default;

// Reads the code and texts the control holds at this moment, so it must run before another call
// replaces them. Codes -6 and -12 also get the number and description of the bad parameter.
QString TDriverATOL::ErrorText(const QString& step) {
  const int code = FControl->ResultCode();
  if (code == -6 || code == -12)
    return QStringLiteral("%1 (Код ошибки: %2, %3; Параметры: %4, %5)!")
        .arg(step, QString::number(code), FControl->ResultDescription(), QString::number(FControl->BadParam()),
             FControl->BadParamDescription());
  return QStringLiteral("%1 (Код ошибки: %2, %3)!").arg(step, QString::number(code), FControl->ResultDescription());
}

// The result is tested first, and the message is built only for a failure. After setting a
// property, which returns nothing, callers pass ResultCode instead.
bool TDriverATOL::Step(int result, const QString& step) { return result == 0 ? true : Fail(ErrorText(step)); }

bool TDriverATOL::Connect(TCashCheck& check) {
  if (!FControl) return Fail(CrmUnavailableText());
  try {
    FControl->Call(M::GetStatus);  // wakes the control; the result does not matter
    FControl->SetProp(P::Model, check.Model);
    if (!check.MachineName.IsEmpty()) FControl->SetProp(P::MachineName, check.MachineName.Get());
    FControl->SetProp(P::PortNumber, check.PortNumber);
    FControl->SetProp(P::BaudRate, check.BaudRate);
    FControl->SetProp(P::AccessPassword, check.AccessPassword.Get());
    FControl->SetProp(P::DefaultPassword, check.DefaultPassword.Get());
    FControl->SetProp(P::UseAccessPassword, check.UseAccessPassword);
    FControl->SetProp(P::WriteLogFile, check.WriteLogFile ? 1 : 0);
    FControl->SetProp(P::Department, 0);
    // A nonzero timeout connects through a method that waits for the device; zero switches the
    // device on through a property. The settings above must be in place before either.
    if (check.DeviceEnableTimeout != 0) {
      FControl->SetProp(P::DeviceEnableTimeout, check.DeviceEnableTimeout);
      if (!Step(FControl->Call(M::EnableWithWait), QStringLiteral("Подключение к ККМ с ожиданием подключения")))
        return false;
    } else {
      FControl->SetProp(P::DeviceEnabled, true);
      if (!Step(FControl->ResultCode(), QStringLiteral("Подключение к ККМ"))) return false;
    }
    if (!Step(FControl->Call(M::GetStatus), cStatus)) return false;
    // A receipt may still be open from earlier work. It is cancelled here, because a new one
    // cannot be opened over it, and the result of cancelling becomes the result of connecting.
    if (FControl->Prop(P::CheckState).toInt() != 0)
      return Step(FControl->Call(M::CancelCheck), QStringLiteral("Отмена открытого чека"));
    return true;
  } catch (const std::exception& e) {
    return Fail(AtolErrorOf(e));
  }
}

bool TDriverATOL::Disconnect() {
  if (!FControl) return Fail(CrmUnavailableText());
  try {
    // If the mode cannot be reset, the method stops here and the device stays enabled.
    if (!Step(FControl->Call(M::ResetMode), QStringLiteral("Сброс режима ввода информации"))) return false;
    FControl->SetProp(P::DeviceEnabled, false);
    if (!Step(FControl->ResultCode(), QStringLiteral("Отключение от ККМ"))) return false;
    FControl->Call(M::Beep);  // after disabling; the result does not matter
    return true;
  } catch (const std::exception& e) {
    return Fail(AtolErrorOf(e));
  }
}

// The password is checked before the control is touched. The mode has to be entered before the
// report type is set and the report is run: the Z report uses mode 3 with type 1, the X report
// mode 2 with type 2.
bool TDriverATOL::Report(const QString& password, int mode, int reportType) {
  if (!NeedPassword(password)) return false;
  FControl->SetProp(P::Password, password);
  FControl->SetProp(P::Mode, mode);
  if (!Step(FControl->Call(M::SetMode), QStringLiteral("Установка режима снятия отчета"))) return false;
  FControl->SetProp(P::ReportType, reportType);
  return Step(FControl->Call(M::Report), QStringLiteral("Подготовка отчета"));
}

// A report on a closed shift only says so and counts as done.
bool TDriverATOL::ShiftOpenOrTold() {
  if (FControl->Prop(P::SessionOpened).toBool()) return true;
  ShowInfoMsg(QStringLiteral("Смена еще не открыта!"));
  return false;
}

bool TDriverATOL::PrintZReport(TCashCheck&) {
  try {
    if (!ShiftOpenOrTold()) return true;
    return Report(FDevice.SysAdmPassword, 3, 1);
  } catch (const std::exception& e) {
    return Fail(AtolErrorOf(e));
  }
}

bool TDriverATOL::PrintXReport(TCashCheck&) {
  try {
    if (!ShiftOpenOrTold()) return true;
    return Report(FDevice.AdminPassword, 2, 2);
  } catch (const std::exception& e) {
    return Fail(AtolErrorOf(e));
  }
}

bool TDriverATOL::WriteAttribute(int number, const QString& value, const QString& step) {
  FControl->SetProp(P::AttrNumber, number);
  FControl->SetProp(P::AttrValue, value);
  return Step(FControl->Call(M::WriteAttribute), step);
}

// Writes nothing when the flag on the receipt is set. Otherwise the name is always written, while
// the tax number is written only if there is one.
bool TDriverATOL::CashierTags(const TCashCheck& check) {
  if (check.IsPaymasterFromCRM) return true;
  if (!WriteAttribute(1021, check.CashierName.Get(), QStringLiteral("Запись атрибута (1021) ФИО кассира")))
    return false;
  if (check.CashierInn.IsEmpty()) return true;
  return WriteAttribute(1203, check.CashierInn.Get(), QStringLiteral("Запись атрибута (1203) ИНН кассира"));
}

// An open shift within its time limit needs nothing. An expired one leads to a question and, if
// agreed, to the Z report, whose result is returned. Only a closed shift goes on to the opening
// steps below.
bool TDriverATOL::OpenShift(TCashCheck& check) {
  try {
    if (FControl->Prop(P::SessionOpened).toBool()) {
      if (!FControl->Prop(P::SessionExceedLimit).toBool()) return true;
      if (!AskYesNo(QStringLiteral("Смена превысила 24 часа! Создать Z-отчет?")))
        return Fail(QStringLiteral("Отказ от дальнейших действий"));
      return Report(FDevice.SysAdmPassword, 3, 1);
    }
    FControl->Call(M::Beep);  // before opening a shift; the result does not matter
    FControl->SetProp(P::Password, check.CashierPassword.Get());
    FControl->SetProp(P::Mode, 1);
    if (!Step(FControl->Call(M::SetMode), QStringLiteral("Установка режима открытия смены"))) return false;
    if (!CashierTags(check)) return false;
    // Test mode still goes through the password, the mode and the cashier's attributes, so those
    // steps can fail as in real work, but no shift is opened.
    if (FTestMode) {
      FControl->Call(M::Beep);  // instead of opening in test mode
      return true;
    }
    const int result = FControl->Call(M::OpenSession);
    // Code -12 counts as success here, although ErrorText treats it as an error elsewhere.
    return result == 0 || result == -12 ? true : Fail(ErrorText(QStringLiteral("Открытие смены")));
  } catch (const std::exception& e) {
    return Fail(AtolErrorOf(e));
  }
}

bool TDriverATOL::RegisterItems(const TCashCheck& check) {
  for (int i = 0; i < check.ItemCount(); ++i) {
    const TCashCheckItem& item = check.Item(i);
    FControl->Call(M::GetStatus);  // before an item; the result does not matter
    FControl->SetProp(P::ItemType, 4);
    FControl->SetProp(P::PaymentMode, check.PaymentMode);
    FControl->SetProp(P::Name, FormatItemName(item.Name.Get()));
    FControl->SetProp(P::Price, item.Price);
    FControl->SetProp(P::Quantity, item.Qtty);
    FControl->SetProp(P::Summ, item.Price * item.Qtty);
    // TaxCodes runs parallel to the receipt lines. If the list is shorter, value gives 0 for the
    // missing entry.
    FControl->SetProp(P::TaxTypeNumber, FDevice.TaxCodes.value(i));
    // The view shows values read back from the control, not those of the receipt, so it shows what
    // the control really holds.
    if (FTestMode && FView) {
      const double price = FControl->Prop(P::Price).toDouble();
      const double qtty = FControl->Prop(P::Quantity).toDouble();
      FView->memCheckView()->appendPlainText(QString::asprintf("%s %.2f * %.2f = %.2f",
                                                               FControl->Prop(P::Name).toString().toUtf8().constData(),
                                                               price, qtty, price * qtty));
    }
    const int result = FControl->Call(M::Registration);
    if (result != 0)
      return Fail(QStringLiteral("Ошибка: %1,  Регистрация продажи '%2'").arg(result).arg(FormatItemName(item.Name.Get())));
    // Paper is checked after every line, so a receipt that runs out stops at that line and is then
    // cancelled by the caller.
    if (!FControl->Prop(P::CheckPaperPresent).toBool()) return Fail(cNoPaper);
  }
  return true;
}

// A single payment only sets the closing type, which CloseCheck then uses for the whole amount.
// With several, each is sent with its own sum and type: 300 of one kind and 200 of another make
// two Payment calls.
void TDriverATOL::RegisterPayments(const TCashCheck& check) {
  if (check.PaymentCount() == 1) {
    FControl->SetProp(P::TypeClose, check.Payment(0).PyModeId);
    return;
  }
  for (int i = 0; i < check.PaymentCount(); ++i) {
    FControl->SetProp(P::Summ, check.Payment(i).Sm);
    FControl->SetProp(P::TypeClose, check.Payment(i).PyModeId);
    FControl->Call(M::Payment);
  }
}

// Fills the receipt's result fields after printing. On success ErrCd holds the receipt state and
// ErrText the serial number, so neither means an error by itself. The date is built from the
// control's own year, month and day.
bool TDriverATOL::Finish(TCashCheck& check) {
  FControl->Call(M::ResetMode);
  if (!Step(FControl->Call(M::GetStatus), cStatus)) return false;
  check.ResultCd = FControl->ResultCode();
  check.ErrCd = FControl->Prop(P::CheckState).toInt();
  check.ErrText.Set(FControl->Prop(P::SerialNumber).toString());
  const QDate date(FControl->Prop(P::Year).toInt(), FControl->Prop(P::Month).toInt(), FControl->Prop(P::Day).toInt());
  check.CheckDt = DateToPrm(date);
  return true;
}

// Expects LastError to be set already and always returns false. The result code is saved first,
// because CancelCheck replaces it. With no receipt open the message stays as it is; otherwise the
// outcome of cancelling is added to it.
bool TDriverATOL::FailCancelling(TCashCheck& check) {
  check.ResultCd = FControl->ResultCode();
  if (FControl->Prop(P::CheckState).toInt() == 0) return false;
  const bool cancelled = FControl->Call(M::CancelCheck) == 0;
  return Fail(CrmCancelNote(FLastError, cancelled));
}

bool TDriverATOL::PrintReceipt(TCashCheck& check) {
  try {
    FControl->SetProp(P::Password, check.CashierPassword.Get());
    FControl->SetProp(P::Mode, 1);
    if (!Step(FControl->Call(M::SetMode), QStringLiteral("Установка режима регистрации продажи")) ||
        !CashierTags(check))
      return FailCancelling(check);
    FControl->SetProp(P::CheckType, check.CheckTpId);
    FControl->SetProp(P::CheckMode, check.CheckKnd);
    if (!Step(FControl->Call(M::OpenCheck), QStringLiteral("Открытие чека"))) return FailCancelling(check);
    if (!check.CustomerContact.IsEmpty() &&
        !WriteAttribute(1008, check.CustomerContact.Get(),
                        QStringLiteral("Запись атрибута (1008) для отправки копии чека")))
      return FailCancelling(check);
    if (!Step(FControl->Call(M::GetStatus), cStatus)) return FailCancelling(check);
    check.ErrCd = FControl->Prop(P::CheckState).toInt();
    // Remembers whether the control really reports an open receipt; the closing step below depends
    // on it.
    FOpenedCheck = check.ErrCd != 0;
    check.CheckNmb = FControl->Prop(P::CheckNumber).toInt();
    // Session gives the number before the current shift, so 4 means that shift 5 is running.
    check.SessionNmb = FControl->Prop(P::Session).toInt() + 1;
    FControl->SetProp(P::Alignment, 0);
    FControl->SetProp(P::TextWrap, 1);
    // Replaces the department 0 set by Connect, and must be set before the lines are registered.
    FControl->SetProp(P::Department, check.DriverValue);
    if (!RegisterItems(check)) return FailCancelling(check);
    RegisterPayments(check);
    // In test mode the lines and payments are sent, but the receipt is never closed.
    if (!FTestMode && FOpenedCheck) {
      if (!Step(FControl->Call(M::GetStatus), cStatus)) return FailCancelling(check);
      if (!FControl->Prop(P::CheckPaperPresent).toBool()) {
        // The message must be set before FailCancelling, which adds its note to LastError.
        Fail(cNoPaper);
        return FailCancelling(check);
      }
      if (!Step(FControl->Call(M::CloseCheck), QStringLiteral("Закрытие чека"))) return FailCancelling(check);
    }
    if (FTestMode && FView) FView->exec();
    return Finish(check);
  } catch (const std::exception& e) {
    // The exception's text is stored first for the same reason; the receipt may already be open
    // when it is thrown.
    Fail(AtolErrorOf(e));
    return FailCancelling(check);
  }
}

bool TDriverATOL::PrintDocumentByNumber(TCashCheck&) {
  return Fail(QStringLiteral("Для драйвера АТОЛ v8 эта функция не реализована!"));
}

void TDriverATOL::ShowSetup() {
  // Without a control there is nothing to show, and the call does nothing.
  if (FControl) FControl->Call(M::ShowProperties);
}
