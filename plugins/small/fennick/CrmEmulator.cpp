/*
 * Simulates a cash register in memory and mirrors its lasting state to a JSON file. Both driver
 * interfaces store their inputs in maps by role, and the two Call methods read those inputs back
 * and pass them to one shared set of shift and receipt operations. An operation ends in Done or
 * Error, which set the code and text that both interfaces report. The order follows a real sale:
 * open a shift, open a receipt, register lines, close the receipt, close the shift. Closing
 * documents goes through AddDocument, which numbers the text and saves the file.
 */
#include "CrmEmulator.h"
#include "OutFileSet.h"

#include "VarUtils.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <cmath>

namespace {
using P10 = TCrm10Param;
using P8 = TCrm8Prop;
const QString cName = QStringLiteral("Эмулятор ККМ");
const QString cSerial = QStringLiteral("EMUL0000000001");
}  // namespace

TCrmEmulator::TCrmEmulator(const QString& fileName) : FFileName(fileName) { Load(); }

QString TCrmEmulator::FileName() { return qEnvironmentVariable("CORVINA_CRM_EMULATOR"); }

// Restores the state of the previous run. If the file cannot be read, the member defaults stay:
// shift closed, all numbers 0. Text that is not a JSON object gives the same values, because
// missing keys read as false, 0 or empty. The open receipt and its lines are not part of the file,
// so they do not outlive the object.
void TCrmEmulator::Load() {
  QFile f(FFileName);
  if (!OpenToRead(f)) return;
  const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
  FShiftOpen = o.value(QStringLiteral("ShiftOpen")).toBool();
  FShiftStart = QDateTime::fromString(o.value(QStringLiteral("ShiftStart")).toString(), Qt::ISODate);
  FShiftNumber = o.value(QStringLiteral("ShiftNumber")).toInt();
  FReceiptNumber = o.value(QStringLiteral("ReceiptNumber")).toInt();
  FDocumentNumber = o.value(QStringLiteral("DocumentNumber")).toInt();
  FDocuments = o.value(QStringLiteral("Documents")).toArray();
  FPrinted = o.value(QStringLiteral("Printed")).toArray();
}

void TCrmEmulator::Save() const {
  QJsonObject o;
  o.insert(QStringLiteral("ShiftOpen"), FShiftOpen);
  o.insert(QStringLiteral("ShiftStart"), FShiftStart.toString(Qt::ISODate));
  o.insert(QStringLiteral("ShiftNumber"), FShiftNumber);
  o.insert(QStringLiteral("ReceiptNumber"), FReceiptNumber);
  o.insert(QStringLiteral("DocumentNumber"), FDocumentNumber);
  o.insert(QStringLiteral("Documents"), FDocuments);
  o.insert(QStringLiteral("Printed"), FPrinted);
  // QSaveFile writes to a temporary file and replaces the real one on commit, so an interrupted
  // write leaves the previous state intact.
  QSaveFile f(FFileName);
  if (!f.open(QIODevice::WriteOnly)) return;
  f.write(QJsonDocument(o).toJson());
  f.commit();
}

int TCrmEmulator::Done() {
  FError = 0;
  FErrorText.clear();
  return 0;
}

// Returns the code it stores, so an operation can fail in one return statement. The code and text
// stay readable until the next Done or Error.
int TCrmEmulator::Error(int code, const QString& text) {
  FError = code;
  FErrorText = text;
  return code;
}

// Expiry needs an open shift with a valid start and strictly more than 86400 seconds since then:
// at exactly 24 hours the shift still counts as current.
bool TCrmEmulator::ShiftExpired() const {
  return FShiftOpen && FShiftStart.isValid() && FShiftStart.secsTo(QDateTime::currentDateTime()) > 24 * 3600;
}

// The number is raised first, so the first document is number 1. The save here also writes the
// caller's changes to the shift and receipt fields, so a caller must make them before this call.
int TCrmEmulator::AddDocument(const QString& text) {
  ++FDocumentNumber;
  FDocuments.append(QJsonObject{{QStringLiteral("Number"), FDocumentNumber}, {QStringLiteral("Text"), text}});
  Save();
  return Done();
}

int TCrmEmulator::OpenShift() {
  if (FShiftOpen) return Error(44, QStringLiteral("Смена открыта"));
  FShiftOpen = true;
  FShiftStart = QDateTime::currentDateTime();
  ++FShiftNumber;
  // Receipt numbers start again with each shift, while document numbers run on across shifts.
  FReceiptNumber = 0;
  return AddDocument(QStringLiteral("Отчет об открытии смены %1").arg(FShiftNumber));
}

// The checks run from the shift to the receipt, so a closed shift is reported before an expired
// one, and an expired one before a receipt already open.
int TCrmEmulator::OpenReceipt(int type) {
  if (!FShiftOpen) return Error(45, QStringLiteral("Смена закрыта"));
  if (ShiftExpired()) return Error(46, QStringLiteral("Смена превысила 24 часа"));
  if (FOpenReceiptType != 0) return Error(47, QStringLiteral("Чек уже открыт"));
  // Type 0 is stored as 1, because 0 in this field means that no receipt is open.
  FOpenReceiptType = type == 0 ? 1 : type;
  FLines.clear();
  return Done();
}

namespace {
// Whole kopecks to within a millionth of a kopeck.
bool WholeKopecks(double amount) { return std::fabs(amount * 100 - std::round(amount * 100)) < 1e-6; }
}  // namespace

int TCrmEmulator::Register(const QString& name, double price, double qtty, const QVariant& summ) {
  if (FOpenReceiptType == 0) return Error(48, QStringLiteral("Чек не открыт"));
  // A register takes money in whole kopecks, and a line's amount is its
  // price times its quantity.
  if (!WholeKopecks(price))
    return Error(50, QStringLiteral("Цена позиции '%1' не в целых копейках: %2").arg(name, FloatToStr(price)));
  // Version 10 passes an invalid QVariant, which skips both checks of the amount.
  if (summ.isValid()) {
    const double sm = summ.toDouble();
    // A price of 0.99 with a quantity of 0.5 gives 0.495, that is 49.5 kopecks. It is half a
    // kopeck from the nearest whole one, so the line is refused.
    if (!WholeKopecks(sm))
      return Error(50, QStringLiteral("Сумма позиции '%1' не в целых копейках: %2").arg(name, FloatToStr(sm)));
    // The difference is compared in kopecks with a small tolerance, since a product of two doubles
    // is seldom exact to the last bit.
    if (std::fabs(sm - price * qtty) * 100 >= 1e-6)
      return Error(50, QStringLiteral("Сумма позиции '%1' %2 не равна цене %3, умноженной на количество %4")
                           .arg(name, FloatToStr(sm), FloatToStr(price), FloatToStr(qtty)));
  }
  // Lines are only collected here. They reach a document when the receipt is closed and are
  // dropped when it is cancelled.
  FLines << QString::asprintf("%s %.2f * %.2f = %.2f", name.toUtf8().constData(), price, qtty, price * qtty);
  return Done();
}

// The receipt number is raised only on closing, so a cancelled receipt uses up no number. FLines
// keeps its text until the next OpenReceipt clears it.
int TCrmEmulator::CloseReceipt() {
  if (FOpenReceiptType == 0) return Error(48, QStringLiteral("Чек не открыт"));
  FOpenReceiptType = 0;
  ++FReceiptNumber;
  return AddDocument(QStringLiteral("Чек %1, смена %2\n").arg(FReceiptNumber).arg(FShiftNumber) +
                     FLines.join(QLatin1Char('\n')));
}

int TCrmEmulator::CancelReceipt() {
  if (FOpenReceiptType == 0) return Error(48, QStringLiteral("Чек не открыт"));
  FOpenReceiptType = 0;
  FLines.clear();
  return Done();
}

// The shift number stays as it is after closing, and the next OpenShift raises it.
int TCrmEmulator::ZReport() {
  if (!FShiftOpen) return Error(45, QStringLiteral("Смена закрыта"));
  FShiftOpen = false;
  return AddDocument(QStringLiteral("Отчет о закрытии смены %1").arg(FShiftNumber));
}

// Succeeds with the shift open or closed and adds no document.
int TCrmEmulator::XReport() { return Done(); }

// Looks the document up by its number and appends its text to the reprints. The document list and
// the counters do not change.
int TCrmEmulator::Reprint(int number) {
  for (const QJsonValue& d : FDocuments)
    if (d.toObject().value(QStringLiteral("Number")).toInt() == number) {
      FPrinted.append(d.toObject().value(QStringLiteral("Text")));
      Save();
      return Done();
    }
  return Error(49, QStringLiteral("Документ не найден"));
}

// ------------------------------------------------------------- version 10

void TCrmEmulator::SetSetting(TCrm10Setting, const QString&) {}

// A value stays until it is overwritten, so a parameter set for one call is still there for the
// next.
void TCrmEmulator::SetParam(TCrm10Param param, const QVariant& value) { FParams[int(param)] = value; }

void TCrmEmulator::SetTag(int, const QVariant&) {}

QVariant TCrmEmulator::Param(TCrm10Param param) { return FParams.value(int(param)); }

// DataType chooses the answer: the shift state alone, or, for any other value, the numbers and the
// type of the open receipt. The answers go into the same map the driver writes to, and Param reads
// them from there.
void TCrmEmulator::QueryData() {
  if (FParams.value(int(P10::DataType)).toInt() == crm10::cDataShiftState) {
    FParams[int(P10::ShiftState)] =
        !FShiftOpen ? crm10::cShiftClosed : ShiftExpired() ? crm10::cShiftExpired : crm10::cShiftOpened;
    return;
  }
  FParams[int(P10::ShiftNumber)] = FShiftNumber;
  FParams[int(P10::ReceiptNumber)] = FReceiptNumber;
  FParams[int(P10::ReceiptType)] = FOpenReceiptType;
}

// Fills in the answers to every kind of query at once, without looking at FnDataType.
void TCrmEmulator::QueryFnData() {
  // Nothing is ever sent, so nothing waits to be sent either.
  FParams[int(P10::DocumentsCount)] = 0;
  FParams[int(P10::ExchangeStatus)] = 0;
  FParams[int(P10::FiscalSign)] = QStringLiteral("0");
  FParams[int(P10::DocumentNumber)] = FDocumentNumber;
}

int TCrmEmulator::Call(TCrm10Method method) {
  using M = TCrm10Method;
  switch (method) {
    case M::Open: FOpened = true; return Done();
    case M::Close: FOpened = false; return Done();
    case M::OpenShift: return OpenShift();
    case M::OpenReceipt: return OpenReceipt(FParams.value(int(P10::ReceiptType)).toInt());
    case M::Registration:
      return Register(FParams.value(int(P10::CommodityName)).toString(), FParams.value(int(P10::Price)).toDouble(),
                      FParams.value(int(P10::Quantity)).toDouble(), QVariant());
    // Checks only that a receipt is open; the sum and the type of payment are not kept.
    case M::Payment: return FOpenReceiptType ? Done() : Error(48, QStringLiteral("Чек не открыт"));
    case M::CloseReceipt: return CloseReceipt();
    case M::CancelReceipt: return CancelReceipt();
    // Returns the stored error instead of calling Done, so an error left by the preceding call,
    // such as a failed closing, is still reported here.
    case M::CheckDocumentClosed:
      FParams[int(P10::DocumentClosed)] = FOpenReceiptType == 0;
      FParams[int(P10::DocumentPrinted)] = true;
      return FError;
    case M::Report:
      switch (FParams.value(int(P10::ReportType)).toInt()) {
        case crm10::cReportZ: return ZReport();
        case crm10::cReportX: return XReport();
        // Any type other than Z or X is taken as a reprint of the document named by
        // DocumentNumber.
        default: return Reprint(FParams.value(int(P10::DocumentNumber)).toInt());
      }
    case M::QueryData: QueryData(); return Done();
    case M::FnQueryData: QueryFnData(); return Done();
    // The remaining methods, such as ApplySettings or OperatorLogin, succeed without any effect.
    default: return Done();
  }
}

// -------------------------------------------------------------- version 8

void TCrmEmulator::SetProp(TCrm8Prop prop, const QVariant& value) {
  FProps[int(prop)] = value;
  // Version 8 connects by setting a property and then reads ResultCode, so Done must clear any
  // older error here.
  if (prop == P8::DeviceEnabled) {
    FOpened = value.toBool();
    Done();
  }
}

QVariant TCrmEmulator::Prop(TCrm8Prop prop) {
  switch (prop) {
    case P8::SessionOpened: return FShiftOpen;
    case P8::SessionExceedLimit: return ShiftExpired();
    case P8::CheckState: return FOpenReceiptType;
    case P8::CheckPaperPresent: return true;
    case P8::CheckNumber: return FReceiptNumber + 1;  // the receipt being printed
    // The driver adds 1 to this value to get the current shift. With shift 5 open this gives 4,
    // and the driver arrives at 5.
    case P8::Session: return FShiftOpen ? FShiftNumber - 1 : FShiftNumber;
    case P8::SerialNumber: return cSerial;
    case P8::Year: return QDate::currentDate().year();
    case P8::Month: return QDate::currentDate().month();
    case P8::Day: return QDate::currentDate().day();
    // Other properties return what was last set; the driver's test view relies on this for the
    // name, price and quantity.
    default: return FProps.value(int(prop));
  }
}

int TCrmEmulator::Call(TCrm8Method method) {
  using M = TCrm8Method;
  switch (method) {
    case M::OpenSession: return OpenShift();
    case M::OpenCheck: return OpenReceipt(FProps.value(int(P8::CheckType)).toInt());
    case M::Registration:
      return Register(FProps.value(int(P8::Name)).toString(), FProps.value(int(P8::Price)).toDouble(),
                      FProps.value(int(P8::Quantity)).toDouble(), FProps.value(int(P8::Summ)));
    case M::Payment: return FOpenReceiptType ? Done() : Error(48, QStringLiteral("Чек не открыт"));
    case M::CloseCheck: return CloseReceipt();
    case M::CancelCheck: return CancelReceipt();
    case M::Report: return FProps.value(int(P8::ReportType)).toInt() == 1 ? ZReport() : XReport();
    case M::EnableWithWait: FOpened = true; return Done();
    // Status, mode and attribute calls end here. They succeed and also clear the stored error, so
    // ResultCode is 0 after them.
    default: return Done();
  }
}
