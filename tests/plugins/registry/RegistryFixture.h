#pragma once
// The registry library's tests: a fresh database with the rows a case
// needs, written through SQL by the builder TRegistryFixture (later tests of
// the calculation add to it), and the library's settings store on the
// test's connection.
#include "DbFixture.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>

// Rows of the reference books and of patients, each one INSERT committed.
class TRegistryFixture {
public:
  explicit TRegistryFixture(TIBDatabase* db) : FDb(db) {}

  // Region with its type (1 territorial, 2 another territory).
  TRegistryFixture& Region(const QString& rgnCd, int rgnTpCd);
  // Insurer with its region, dates (invalid: none; begun in 2000 unless
  // given) and successor (-1: none).
  TRegistryFixture& Insurer(int inscCd, const QString& rgnCd, const QDate& beg = QDate(2000, 1, 1), const QDate& end = QDate(),
                            int successor = -1);
  TRegistryFixture& Patient(int prsCd);
  // Policy of the patient of the payment type with the insurer (-1: none) from beg.
  TRegistryFixture& Policy(int prsinsId, int prsCd, int tppCd, int inscCd, const QDate& beg);
  TRegistryFixture& Department(int podrId, const QString& crdPref = QString());
  TRegistryFixture& Card(int prsCd, int podrId, const QString& nmb, const QString& suff = QString(),
                         const QString& ext = QString());
  TRegistryFixture& Privilege(int id, int prsCd, const QDate& beg, const QDate& end = QDate());
  // A staff set whose main member has the specialty with its V021 code.
  TRegistryFixture& StaffSet(int mdPrsSetId, int mdSpcId, int v021, const QString& descr = QString());
  // A registry service of a group with its external code and high-technology kind.
  TRegistryFixture& Service(int uslCd, int uslGrpCd, const QString& ext = QString(), const QString& htv = QString());
  // A help-kind variant of a department and group with its lists.
  TRegistryFixture& HelpKindVariant(int id, int podrId, int uslGrpCd, int kind, int mdSpcUse, int uslUse,
                                    const QList<int>& mdSpcIds = {}, const QList<int>& uslIds = {});
  // Group coefficients valid from beg (to end when valid), for a service (-1: none).
  TRegistryFixture& Coeff(int csgId, int uslId, const QDate& beg, const QDate& end, double koefD);
  // Payment type with the start day and month kind of its period.
  TRegistryFixture& TypePay(int tppCd, int dayBeg, int monthKind);
  // A visit of the patient in the institution on the date.
  TRegistryFixture& Visit(int vismdCd, int prsCd, int lpuId, const QDate& date);
  // A service of the visit, taken into the registry, of the payment type
  // (-1: none) with its account kind, registry header (-1: none) and
  // contract annex (-1: none).
  TRegistryFixture& VisitService(int visuslId, int vismdCd, int uslCd, int tppCd, int accTp = 0, int ossidHdId = -1,
                                 int annexId = -1);
  // A header item (level 0) or an exception of parent (level 1).
  TRegistryFixture& HdItm(int id, int ossidHdId, int lpuId, int tppCd, const QDate& beg, const QDate& end,
                          int parent = -1);
  TRegistryFixture& Exec(const QString& sql);

private:
  TIBDatabase* FDb;
};

// A date as an SQL literal, NULL when invalid.
QString SqlDate(const QDate& d);

class RegistryTest : public DbTest {
protected:
  void SetUp() override;
  void TearDown() override;
  TRegistryFixture Fix() { return TRegistryFixture(Db()); }
  // Runs f in a write transaction of the shared data module, committed when
  // it returns true, else rolled back.
  bool OnWrite(const std::function<bool()>& f);
};
