#include "CashCheck.h"

#include "DTools2Text.h"
#include "AppHandlers.h"
#include "CRMConst.h"
#include "DataSet.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// Grows a record array to hold one more record.
template <class T>
void Reserve(T*& records, std::int32_t count, std::int32_t& capacity) {
  if (count < capacity) return;
  const std::int32_t newCapacity = std::max<std::int32_t>(8, capacity * 2);
  T* grown = new T[size_t(newCapacity)];
  if (count) std::memcpy(static_cast<void*>(grown), records, sizeof(T) * size_t(count));
  delete[] records;
  records = grown;
  capacity = newCapacity;
}
}  // namespace

TCashCheck::TCashCheck() {
  std::memset(static_cast<void*>(this), 0, sizeof(*this));
  const QString factory = CRMFactoryPassword();
  CheckTpId = 1;
  CheckKnd = 1;
  ErrCd = CheckNmb = -1;
  CheckDt = PrmNow();
  PortNumber = 1001;
  AccessPassword.Set(factory);
  BaudRate = 18;
  DefaultPassword.Set(factory);
  UseAccessPassword = WriteLogFile = true;
  CashierPassword.Set(factory);
  IsPaymasterFromCRM = true;
  PaymentMode = 1;
  ResultCd = -1;
  IsPrintOnTape = 1;
  FiscDocNmb = -1;
}

TCashCheck::~TCashCheck() {
  delete[] FItems;
  delete[] FPayments;
}

int TCashCheck::AddItem(const QString& name, std::int16_t ndsId, double qtty, double price) {
  Reserve(FItems, FItemCount, FItemCapacity);
  TCashCheckItem& item = FItems[FItemCount];
  item.Name.Clear();
  item.Name.Set(name);
  item.Price = price;
  item.Qtty = qtty;
  item.NdsId = ndsId;
  return FItemCount++;
}

int TCashCheck::AddPayment(std::int16_t pyModeId, double sm) {
  Reserve(FPayments, FPaymentCount, FPaymentCapacity);
  FPayments[FPaymentCount] = TCashCheckPayment{pyModeId, sm};
  return FPaymentCount++;
}

void TCashCheck::ClearItems() {
  delete[] FItems;
  FItems = nullptr;
  FItemCount = FItemCapacity = 0;
}

void TCashCheck::ClearPayments() {
  delete[] FPayments;
  FPayments = nullptr;
  FPaymentCount = FPaymentCapacity = 0;
}

int TCashCheck::FindItemByNds(std::int16_t ndsId) const {
  for (int i = 0; i < FItemCount; ++i)
    if (FItems[i].NdsId == ndsId) return i;
  return -1;
}

void TCashCheck::AddChargeLines(const QString& name, std::int16_t ndsId, double qtty, double unitPrice, double charge) {
  // Whole kopecks both: the unit price times the quantity is the charge to
  // within a millionth of a kopeck, or it is not.
  const auto isCharge = [charge](double amount) { return std::fabs(amount - charge) * 100 < 1e-6; };
  if (isCharge(unitPrice * qtty)) {
    AddItem(name, ndsId, qtty, unitPrice);
  } else if (qtty > 1 && qtty == std::floor(qtty)) {
    // The rounding of the charge falls on one unit: q - 1 at the unit
    // price and 1 at the rest.
    AddItem(name, ndsId, qtty - 1, unitPrice);
    AddItem(name, ndsId, 1, RoundHalfAway(charge - unitPrice * (qtty - 1), 2));
  } else {
    // A part of a unit: one line of the whole charge, as the grouped line is.
    AddItem(name, ndsId, 1, charge);
  }
}

bool TCashCheck::FillFromPayment(TDataSet* itemsQry, TDataSet* smQry, bool isNonMedical, bool oneName,
                                 const QString& commonName) {
  try {
    // Payments are emptied too, so that a receipt filled twice does not
    // carry the payment parts twice.
    ClearItems();
    ClearPayments();
    const bool grouped = isNonMedical && oneName;
    if (!itemsQry->Active()) itemsQry->Open();
    for (itemsQry->First(); !itemsQry->Eof(); itemsQry->Next()) {
      const double itemPrice = itemsQry->FieldByName(QStringLiteral("CNTRCTITM_PRICE"))->AsFloat();
      const TPayCf cf(itemsQry->FieldByName(QStringLiteral("PKND_CF")));
      const double qtty = itemsQry->FieldByName(QStringLiteral("CNTRCTPYI_QTTY"))->AsFloat();
      const auto ndsId = std::int16_t(itemsQry->FieldByName(QStringLiteral("NDS_ID"))->AsInteger());
      // The item's charge, as every sum of charges adds it.
      const double charge = ItemCharge(itemPrice, qtty, cf);
      if (grouped) {
        const int i = FindItemByNds(ndsId);
        if (i < 0)
          AddItem(QStringLiteral("%1 (%2)").arg(commonName, NdsName(ndsId)), ndsId, 1, charge);
        else
          FItems[i].Price += charge;
        continue;
      }
      AddChargeLines(itemsQry->FieldByName(QStringLiteral("USL_NAME_SH"))->AsString(), ndsId, qtty,
                     UnitPrice(itemPrice, cf), charge);
    }
    if (!smQry->Active()) smQry->Open();
    for (smQry->First(); !smQry->Eof(); smQry->Next())
      AddPayment(std::int16_t(smQry->FieldByName(QStringLiteral("PYMODE_ID"))->AsInteger()),
                 smQry->FieldByName(QStringLiteral("CNTRCTPYSI_SM"))->AsFloat());
    return true;
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return false;
  }
}
