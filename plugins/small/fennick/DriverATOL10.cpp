#include "DriverATOL10.h"

#include "AppHandlers.h"
#include "CrmPort10.h"
#include "DTools2Msg.h"
#include "PlugInPrm.h"
#include "VarUtils.h"

#include <QDateTime>
#include <exception>

namespace {
using namespace crm10;
const QChar cCR = QLatin1Char('\r');

QString ErrorOf(const std::exception& e) { return ExceptionMessage(e); }

// VAT kinds of build 10.9.5.0; the later builds add theirs.
int BaseTaxType(int vatKind) {
  switch (vatKind) {
    case 1: return Vat0;
    case 2: return Vat10;
    case 4: return NoVat;
    case 5: return Vat110;
    case 7: return Vat20;
    case 8: return Vat120;
    default: return 0;
  }
}
}  // namespace

QString CrmUnavailableText() {
  return QStringLiteral(
      "Драйвер ККМ недоступен: подключение к фискальному регистратору в этой сборке не поддерживается");
}

TDriverATOL10_9_5_0::TDriverATOL10_9_5_0(std::unique_ptr<TCrmPort10> port) : FPort(std::move(port)) {}

TDriverATOL10_9_5_0::~TDriverATOL10_9_5_0() {
  try {
    if (FConnected) FPort->Call(TCrm10Method::Close);
  } catch (const std::exception&) {
    // the connection goes with the port
  }
}

int TDriverATOL10_9_5_0::TaxTypeOf(int vatKind) const { return BaseTaxType(vatKind); }

int TDriverATOL10_10_7_0::TaxTypeOf(int vatKind) const {
  switch (vatKind) {
    case 9: return Vat5;
    case 10: return Vat105;
    case 11: return Vat7;
    case 12: return Vat107;
    default: return BaseTaxType(vatKind);
  }
}

int TDriverATOL10_10_8_0::TaxTypeOf(int vatKind) const {
  switch (vatKind) {
    case 13: return Vat22;
    case 14: return Vat122;
    default: return TDriverATOL10_10_7_0::TaxTypeOf(vatKind);
  }
}

bool TDriverATOL10_9_5_0::Connect(TCashCheck& check) {
  if (!FPort) return Fail(CrmUnavailableText());
  try {
    FPort->SetSetting(TCrm10Setting::Model, QString::number(cModel));
    if (check.ConnectChannel == 1) {
      FPort->SetSetting(TCrm10Setting::Port, QString::number(cPortUsb));
    } else if (check.ConnectChannel == 0) {
      FPort->SetSetting(TCrm10Setting::Port, QString::number(cPortCom));
      FPort->SetSetting(TCrm10Setting::ComFile, QStringLiteral("COM%1").arg(check.PortNumber - 1000));
      FPort->SetSetting(TCrm10Setting::BaudRate, QString::number(cBaudRate));
    } else {
      return Fail(QStringLiteral("Не указан канал связи с ККМ!"));
    }
    FPort->SetSetting(TCrm10Setting::UserPassword, check.CashierPassword.Get());
    FPort->Call(TCrm10Method::ApplySettings);
    FPort->Call(TCrm10Method::Open);
    FConnected = FPort->IsOpened();
    return FConnected ? true : Fail(FPort->ErrorDescription());
  } catch (const std::exception& e) {
    return Fail(ErrorOf(e));
  }
}

bool TDriverATOL10_9_5_0::Disconnect() {
  if (!FPort) return Fail(CrmUnavailableText());
  try {
    FConnected = false;
    if (!FPort->IsOpened()) return Fail(FPort->ErrorDescription());
    FPort->Call(TCrm10Method::Close);
    return true;
  } catch (const std::exception& e) {
    return Fail(ErrorOf(e));
  }
}

int TDriverATOL10_9_5_0::ShiftState() {
  FPort->SetParam(TCrm10Param::DataType, cDataShiftState);
  FPort->Call(TCrm10Method::QueryData);
  return FPort->Param(TCrm10Param::ShiftState).toInt();
}

void TDriverATOL10_9_5_0::LoginCashierTags(const TCashCheck& check) {
  FPort->SetTag(1021, check.CashierName.Get());
  FPort->SetTag(1203, check.CashierInn.Get());
  FPort->Call(TCrm10Method::OperatorLogin);
}

bool TDriverATOL10_9_5_0::ApplyPassword(const QString& password) {
  if (!NeedPassword(password)) return false;
  FPort->SetSetting(TCrm10Setting::UserPassword, password);
  FPort->Call(TCrm10Method::ApplySettings);
  return true;
}

bool TDriverATOL10_9_5_0::CheckDocumentClosed() {
  if (FPort->Call(TCrm10Method::CheckDocumentClosed) == 0) return true;
  return Fail(FPort->ErrorDescription());
}

bool TDriverATOL10_9_5_0::PrintZReport(TCashCheck& check) {
  FClosingNote.clear();
  try {
    if (!NeedPassword(FDevice.SysAdmPassword)) return false;
    if (ShiftState() == cShiftClosed) return Fail(QStringLiteral("Смена еще не открыта!"));
    ApplyPassword(FDevice.SysAdmPassword);
    LoginCashierTags(check);
    FPort->SetParam(TCrm10Param::ReportType, cReportZ);
    FPort->Call(TCrm10Method::Report);
    if (!CheckDocumentClosed()) return false;
    if (KeepsClosingNote()) FClosingNote = ExchangeStatusText();
    return true;
  } catch (const std::exception& e) {
    return Fail(ErrorOf(e));
  }
}

bool TDriverATOL10_9_5_0::PrintXReport(TCashCheck& check) {
  try {
    if (!ApplyPassword(FDevice.AdminPassword)) return false;
    LoginCashierTags(check);
    FPort->SetParam(TCrm10Param::ReportType, cReportX);
    FPort->Call(TCrm10Method::Report);
    return CheckDocumentClosed();
  } catch (const std::exception& e) {
    return Fail(ErrorOf(e));
  }
}

bool TDriverATOL10_9_5_0::OpenShift(TCashCheck& check) {
  try {
    if (ShiftState() == cShiftExpired) {
      if (!AskYesNo(QStringLiteral("Смена превысила 24 часа! Создать Z-отчет?")))
        return Fail(QStringLiteral("Отказ от закрытия смены, длительность которой превысила 24 часа!"));
      if (!PrintZReport(check)) return false;
    }
    if (ShiftState() == cShiftClosed) {
      FPort->SetSetting(TCrm10Setting::UserPassword, check.CashierPassword.Get());
      FPort->Call(TCrm10Method::ApplySettings);
      if (!check.IsPaymasterFromCRM) LoginCashierTags(check);
      FPort->Call(TCrm10Method::OpenShift);
    }
    return CheckDocumentClosed();
  } catch (const std::exception& e) {
    return Fail(ErrorOf(e));
  }
}

bool TDriverATOL10_9_5_0::CheckTaxTypes(const TCashCheck& check) {
  for (int i = 0; i < check.ItemCount(); ++i)
    if (TaxTypeOf(check.Item(i).NdsId) == 0) return Fail(QStringLiteral("Не определен номер налоговой ставки!"));
  return true;
}

bool TDriverATOL10_9_5_0::FailCancelling(const QString& message) {
  bool cancelled = false;
  try {
    cancelled = FPort->Call(TCrm10Method::CancelReceipt) == 0;
  } catch (const std::exception&) {
    cancelled = false;
  }
  return Fail(CrmCancelNote(message, cancelled));
}

bool TDriverATOL10_9_5_0::RegisterItems(const TCashCheck& check) {
  for (int i = 0; i < check.ItemCount(); ++i) {
    const TCashCheckItem& item = check.Item(i);
    const QString name = FormatItemName(item.Name.Get());
    FPort->SetParam(TCrm10Param::CommodityName, name);
    FPort->SetParam(TCrm10Param::Price, item.Price);
    FPort->SetParam(TCrm10Param::Quantity, item.Qtty);
    FPort->SetParam(TCrm10Param::TaxType, TaxTypeOf(item.NdsId));
    if (FPort->Call(TCrm10Method::Registration) != 0)
      return FailCancelling(QStringLiteral("Ошибка регистрации позиции '%1' (код: %2, %3)")
                                .arg(name, QString::number(FPort->ErrorCode()), FPort->ErrorDescription()));
  }
  return true;
}

void TDriverATOL10_9_5_0::RegisterPayments(const TCashCheck& check) {
  for (int i = 0; i < check.PaymentCount(); ++i) {
    FPort->SetParam(TCrm10Param::PaymentSum, check.Payment(i).Sm);
    FPort->SetParam(TCrm10Param::PaymentType, check.Payment(i).PyModeId);
    FPort->Call(TCrm10Method::Payment);
  }
}

// Asks again while the register does not answer; No cancels the receipt.
bool TDriverATOL10_9_5_0::WaitDocumentClosed() {
  while (FPort->Call(TCrm10Method::CheckDocumentClosed) != 0) {
    const QString error = FPort->ErrorDescription();
    if (!AskYesNo(error + cCR + QStringLiteral("Повторить?"))) return FailCancelling(error);
  }
  return true;
}

// Asks again while the document does not print; No leaves a closed,
// unprinted document, reported as such with its result code.
bool TDriverATOL10_9_5_0::WaitDocumentPrinted(TCashCheck& check) {
  if (FPort->Param(TCrm10Param::DocumentPrinted).toBool()) return true;
  while (FPort->Call(TCrm10Method::ContinuePrint) != 0) {
    const QString text = QStringLiteral("Не удалось напечатать документ (Ошибка \"%1\"). Устраните неполадку и повторите.")
                             .arg(FPort->ErrorDescription());
    if (!AskYesNo(text + cCR + QStringLiteral("Повторить?"))) {
      check.ResultCd = FPort->ErrorCode();
      return Fail(QStringLiteral("Чек закрыт, но не напечатан: %1").arg(FPort->ErrorDescription()));
    }
  }
  return true;
}

void TDriverATOL10_9_5_0::ReadReceiptResults(TCashCheck& check, int resultCode) {
  check.ResultCd = resultCode;
  FPort->SetParam(TCrm10Param::DataType, cDataStatus);
  FPort->Call(TCrm10Method::QueryData);
  check.SessionNmb = FPort->Param(TCrm10Param::ShiftNumber).toInt();
  check.CheckNmb = FPort->Param(TCrm10Param::ReceiptNumber).toInt();
  check.ErrCd = FPort->Param(TCrm10Param::ReceiptType).toInt();
}

bool TDriverATOL10_9_5_0::PrintReceipt(TCashCheck& check) {
  FLastError.clear();
  if (!CheckTaxTypes(check)) return false;
  bool opened = false;
  try {
    if (!check.IsPaymasterFromCRM) LoginCashierTags(check);
    FPort->SetParam(TCrm10Param::ReceiptType, check.CheckTpId);
    FPort->SetParam(TCrm10Param::ReceiptElectronically, false);
    if (!check.CustomerContact.IsEmpty()) FPort->SetTag(1008, check.CustomerContact.Get());
    FPort->Call(TCrm10Method::OpenReceipt);
    if (FPort->ErrorCode() != 0)
      return Fail(QStringLiteral("Ошибка открытия чека (код: %1)").arg(FPort->ErrorCode()));
    opened = true;
    FPort->SetTag(1212, 4);
    FPort->SetTag(1214, check.PaymentMode);
    if (!RegisterItems(check)) return false;
    RegisterPayments(check);
    FPort->Call(TCrm10Method::CloseReceipt);
    if (!WaitDocumentClosed()) return false;
    if (!FPort->Param(TCrm10Param::DocumentClosed).toBool())
      return FailCancelling(QStringLiteral("Чек не закрыт: %1").arg(FPort->ErrorDescription()));
    opened = false;
    if (!WaitDocumentPrinted(check)) return false;
    const int result = FPort->Call(TCrm10Method::CheckDocumentClosed);
    ReadReceiptResults(check, result);
    return result == 0 ? true : Fail(FPort->ErrorDescription());
  } catch (const std::exception& e) {
    return opened ? FailCancelling(ErrorOf(e)) : Fail(ErrorOf(e));
  }
}

bool TDriverATOL10_9_5_0::PrintDocumentByNumber(TCashCheck& check) {
  try {
    if (!ApplyPassword(FDevice.SysAdmPassword)) return false;
    FPort->SetParam(TCrm10Param::ReportType, cReportDocByNumber);
    FPort->SetParam(TCrm10Param::DocumentNumber, check.FiscDocNmb);
    FPort->Call(TCrm10Method::Report);
    return CheckDocumentClosed();
  } catch (const std::exception& e) {
    return Fail(ErrorOf(e));
  }
}

QString TDriverATOL10_9_5_0::ExchangeStatusText() {
  FPort->SetParam(TCrm10Param::FnDataType, cFnDataOfdExchange);
  FPort->Call(TCrm10Method::FnQueryData);
  const int count = FPort->Param(TCrm10Param::DocumentsCount).toInt();
  if (count == 0) return QStringLiteral("Количество неотправленных документов: %1").arg(0);
  return QStringLiteral("Количество неотправленных документов: %1%2№ первого неотправленного документа: %3%2"
                        "Дата первого неотправленного документа: %4%2Статус информационного обмена с ОФД: %5")
      .arg(QString::number(count), QString(cCR),
           QString::number(FPort->Param(TCrm10Param::DocumentNumber).toInt()),
           DateTimeToStr(FPort->Param(TCrm10Param::DateTime).toDateTime()),
           QString::number(FPort->Param(TCrm10Param::ExchangeStatus).toInt()));
}

bool TDriverATOL10_10_8_0::GetOFDStatus(TCashCheck& check) {
  FClosingNote.clear();
  if (!NeedPassword(FDevice.SysAdmPassword)) return false;
  if (!Connect(check)) return false;
  bool ok = false;
  try {
    ApplyPassword(FDevice.SysAdmPassword);
    LoginCashierTags(check);
    QString text = ExchangeStatusText();
    FPort->SetParam(TCrm10Param::FnDataType, cFnDataLastDocument);
    FPort->Call(TCrm10Method::FnQueryData);
    text += QStringLiteral("%1Фискальный признак последнего ФД: %2%1№ последнего ФД: %3")
                .arg(QString(cCR), FPort->Param(TCrm10Param::FiscalSign).toString(),
                     QString::number(FPort->Param(TCrm10Param::DocumentNumber).toInt()));
    FClosingNote = text;
    ok = true;
  } catch (const std::exception& e) {
    Fail(ErrorOf(e));
  }
  if (FPort->IsOpened()) Disconnect();
  return ok;
}
