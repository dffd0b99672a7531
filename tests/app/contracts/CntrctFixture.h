#pragma once
// CntrctTest: the contract data module on a fresh database with institution 2
// active, the contract counters of 2024 (without gaps, last number 5) and
// 2025 (with gaps allowed, last number 10), none for 2023; a department, a
// payment type 3 with prices of services 100 ("1.1", 500) and 101 ("1.2",
// 200), a non-medical service 102 ("1.3", 50), a payment variant of
// coefficient 1 and a patient 1; the work date 15.03.2024.
#include "DbFixture.h"

#include "DMCntrct.h"
#include "MsgRecorder.h"

#include <QDate>
#include <QStringList>
#include <memory>

class TPrivVar;

namespace cntrcttest {
inline const QDate cWorkDate(2024, 3, 15);

class CntrctTest : public DbTest {
protected:
  void SetUp() override;
  void TearDown() override;
  QVariant Value(const QString& sql) const { return ValueCommitted(sql); }
  int Count(const QString& sql) const { return Value(sql).toInt(); }
  // Opens a new contract record of a patient with its required values set
  // (start and end on the date, department 01, price kind 2, payment
  // variant 1, price list 3), posted.
  void NewCntrct(const QDate& dt, const QVariant& nmbReg = QVariant());
  // Appends an item of the code to the open item editor and posts it.
  void AddItm(const QString& uslCd, const QVariant& qtty, int annxNmb = 1, const QDate& annxDt = QDate());
  // A saved contract 50 of patient 1 with annex 60 (number 1) and 61
  // (number 2), each with service 100.
  void MakeSavedCntrct(int qttyReq = 1);
  // The saved contract with payment 1 of annex 60 (5 of service 101 at 200,
  // price kind 1; an income check of 3 of them paid 600 by mode 1 on
  // 02.03.2024, of the print result and the cash sum given, none when
  // invalid), taken without a cash register; the look-ups it needs live
  // until the test's end.
  void MakePayment(int rsltCd, const QVariant& cash = QVariant());

  std::unique_ptr<TDtMdCntrct> Dm;
  std::unique_ptr<MsgRecorder> Boxes;

private:
  TPrivVar* FPrevPrivVar = nullptr;
  bool FPayLookups = false;  // MakePayment made the look-ups and switched the register off
  int FPrevDev = -1;
};
}  // namespace cntrcttest
