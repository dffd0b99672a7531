#pragma once
// RegistryHostTest: a fresh database per test holding the registry of one
// institution, written through SQL. Period 202402 has item 9; period 202403
// has item 10 (compulsory insurance), item 11 (contract services, no payment
// kind) and item 12 (a sub-item the window does not list). The closed rows of
// item 10 form four groups without a contract (course 100 spans the first
// two), plus one row of the insurer contract 31 and one row of an open case;
// item 11 has one row of each of the four contracts (kinds 1 to 4). Account
// 500 (no contract kind) is empty and has two invoice items; account 501
// (contract kind 2) holds the contract row and carries requisites. A visit
// service, a case and a course of each period point at their items. The
// settings store, the look-up module and the program's formats are made on
// the test's connection.
#include "DbFixture.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* os) { *os << '[' << list.join(" | ").toStdString() << ']'; }

class RegistryHostTest : public DbTest {
protected:
  enum : int {
    cLpuId = 1,
    cHdFeb = 202402,
    cHdMar = 202403,
    cItmFeb = 9,
    cItmOms = 10,
    cItmCntrct = 11,
    cItmSub = 12,
    cAccFree = 500,
    cAccCntrct = 501,
    cCourse = 100,
    cCase = 200,
  };
  void SetUp() override;
  void TearDown() override;
  QVariant Value(const QString& sql) const { return ValueCommitted(sql); }
  // One registry row (REESTR) as the calculation writes it.
  struct TRow {
    int Item = cItmOms;
    QVariant Insc = 7;
    int Usl = 1;
    QVariant Course, Case, Cntrct, Onc, Acc;
    int Closed = 1;
    double Sm = 100;
  };
  static QString RowSql(const TRow& row);
  void AddRows(const QList<TRow>& rows) const;
};
