#pragma once
// CasesTest: a fresh database per test with reads on the test's connection,
// the private settings (work date 15.03.2024) and the validation module; a
// second fresh database on request (the other side of a template exchange).
#include "DbFixture.h"

#include <QDate>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class TDtMdObj;
class TDtMdQry;
class TPrivVar;

// A fresh database of its own made from the same template.
class TSecondDb {
public:
  TSecondDb();
  ~TSecondDb();
  TDtMdObj* DtMdObj() const { return FDtMdObj.get(); }
  void Exec(const QStringList& statements) const;
  QVariant Value(const QString& sql) const;

private:
  QString FPath;
  std::unique_ptr<TIBDatabase> FDb;
  std::unique_ptr<TDtMdObj> FDtMdObj;
};

class CasesTest : public DbTest {
protected:
  static const QDate cWorkDate;
  void SetUp() override;
  void TearDown() override;
  // The first column of the first row (read committed on the test's connection).
  QVariant Value(const QString& sql) const { return ValueCommitted(sql); }
  // Runs work in the write transaction of the TDtMdObj: commit on true, else rollback.
  bool InWrite(TDtMdObj* dtMdObj, const std::function<bool()>& work);

private:
  TPrivVar* FPrevPrivVar = nullptr;
};
