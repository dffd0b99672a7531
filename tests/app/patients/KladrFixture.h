#pragma once
// The address classifier fixture: the four DBF files of a small classifier
// written with the DBF writer into a folder of the test, and a database
// test with the load module on the test's connection.
//
// Region 72 Тюменская обл: district 001 Ишимский р-н with the town Ишим
// (settlement Мысовка, streets Садовая 0001 and Ленина 0002) and the
// settlement Каменка, district 002 Заводоуковский р-н with the settlement
// Новая; the town Тюмень under the region (street Мира). Region 66
// Свердловская обл: the town Екатеринбург (street Ленина). No
// re-subordination until a test adds one.
#include "DbFixture.h"
#include "ErrorCatcher.h"
#include "MsgRecorder.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>
#include <vector>

#include "DMKladrProc.h"

struct TKladrDbfRow {
  QString Name, Socr, Code, Status, Ocatd;
};
struct TStreetDbfRow {
  QString Name, Socr, Code;
};
struct TAltDbfRow {
  QString OldCode, NewCode, Level;
};

// The rows of the four files; Write puts them into a folder.
struct TKladrDbfSet {
  std::vector<TKladrDbfRow> Kladr;
  std::vector<TStreetDbfRow> Street;
  std::vector<TAltDbfRow> AltNames;
  // LEVEL, SCNAME, SOCRNAME, KOD_T_ST
  std::vector<QStringList> SocrBase;

  static TKladrDbfSet Base();
  void Write(const QString& dir) const;
  // The row of a code; null when absent.
  TKladrDbfRow* KladrRow(const QString& code);
  void RemoveStreet(const QString& code);
};

// Patient 1 of the classifier's tests, committed on a database: registered
// at the address of a loaded code, or with only the registration text of
// the town Тюмень.
void KladrPatientAt(TIBDatabase* db, const QString& code);
void KladrPatientByText(TIBDatabase* db);

class KladrTest : public DbTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the files and loads the regions; the counters and the log of the load.
  bool Load(const QStringList& regions = {QStringLiteral("72")});
  int Added = 0, Changed = 0, Deleted = 0;
  QStringList Log;

  QVariant AddrId(const QString& code) const;
  QVariant StrtId(const QString& code) const;
  int Count(const QString& table, const QString& where = QStringLiteral("1 = 1")) const;
  // Every row of the classifier tables and the generators, as text.
  QString Snapshot() const;

  QTemporaryDir Tmp;
  QString Dir;
  TKladrDbfSet Files = TKladrDbfSet::Base();
  std::unique_ptr<TDtMdKladrProc> Proc;
  MsgRecorder Boxes;
  ErrorCatcher Errors;
};
