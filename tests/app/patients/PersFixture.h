#pragma once
// The fixture of the patient data module tests: a fresh database with a few
// reference rows and two stored patients, the validation, lookup and
// settings services the module reads, the real validation library bound to
// the test's connection, and one module.
#include "DbFixture.h"
#include "ErrorCatcher.h"
#include "MsgRecorder.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <memory>

class TDataSet;
class TDtMdPers;
class TIBQuery;
class TPrivVar;

class PersTest : public DbTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // The stored patients: 100 Иванова Анна Петровна (Ж, 15.03.1980, both
  // addresses filled), 200 Петров Иван Сергеевич (М, 01.02.1970).
  static constexpr int cIvanova = 100, cPetrov = 200;

  // Opens an empty edit row and starts a new patient with these names.
  void NewPatient(const QString& surname, const QString& name, const QString& patronymic, const QString& sex,
                  const QDate& birth);
  // A card of the patient in department 11 ("02") with the number, in the card index.
  void AddCard(int prsCd, const QString& nmb);
  // The first column of the first row of a committed read.
  QVariant Scalar(const QString& sql) const { return ValueCommitted(sql); }
  int Count(const QString& table, const QString& where = QStringLiteral("1 = 1")) const;
  // Sets the fields (name, value pairs) of the current row, which must be in edit or insert.
  static void Set(TDataSet* ds, const QList<QPair<QString, QVariant>>& values);

  std::unique_ptr<TDtMdPers> Dm;
  MsgRecorder Boxes;
  ErrorCatcher Errors;

private:
  TPrivVar* FPrevPrivVar = nullptr;
};
