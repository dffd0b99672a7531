#pragma once
// The sick-leave data module on a fresh database: patient 100 (Иванова Анна
// Петровна) with her children 300 (born 01.10.2023, linked as "Мать", blank
// code 38) and 301 (born 01.01.1990, not linked); doctors 101 Акулова Анна
// Ивановна and 102 Быков Олег Петрович, speciality "Терапевт"; courses 801
// (service group 1) and 802 (group 2) of patient 100, both 01.03-10.03.2024;
// diagnosis J06.9; working date 01.06.2024; message boxes recorded.
#include <gtest/gtest.h>

#include <QDate>
#include <functional>
#include <memory>

#include "DMHospSheet.h"
#include "DbFixture.h"
#include "MsgRecorder.h"

class TPerson;
struct TPrivVar;

class HospSheetTest : public DbTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // A certificate written directly: id, parent, issue date, number, next number, return date.
  void AddCert(int id, const QVariant& par, const QString& created, const QString& nmb,
               const QString& workBeg = QString(), const QString& nmbNext = QString());
  void AddItm(int id, const QString& beg, const QString& end, int doct = 1, const QVariant& doctVk = QVariant());
  int Count(const QString& table, const QString& where = QString()) const;
  QVariant Val(const QString& sql) const { return ValueCommitted(sql); }
  // Patient 200 (Петров Иван Сергеевич) and the cases of the journal:
  // patient 100 an open case of March (certificate 1 continued by 2) and a
  // closed one of May (3); patient 200 a case of March (4, with a copy).
  void AddJournalCases();
  // Patient 18's oncology case 40 (visit 70, service 71) with consilium 1, and
  // certificate 1 with one period.
  void AddOncCaseAndCertificate();
  // A new primary certificate with a valid number and cause, not yet saved.
  void NewPrimary(const QString& nmb = QStringLiteral("910000000001"));
  static QString Raised(const std::function<void()>& act);

  std::unique_ptr<TPerson> Person;
  std::unique_ptr<TDtMdHospSheet> Dm;

private:
  TPrivVar* FPrevPrivVar = nullptr;
};

// The same with the journal's cases, the journal's period set to March and
// the object of all patients (All) the journal window is opened for.
class HospSheetJournalTest : public HospSheetTest {
protected:
  void SetUp() override;
  void TearDown() override;

  std::unique_ptr<TPerson> All;
};
