#pragma once
// AnswTest: case 50 of MdExmTest (an examination case) with the diagnoses
// its questions name, the user-report library's double (its calls logged,
// the templates of the case prints present) and helpers to store answers.
#include "MdExmFixture.h"

#include <QStringList>
#include <QTemporaryDir>
#include <initializer_list>
#include <utility>

class AnswTest : public MdExmTest {
protected:
  void SetUp() override;
  void TearDown() override;
  // Every question of case 50 stored as "Нет", the given ones as "Да" with their diagnosis.
  void StoreAnswers(std::initializer_list<std::pair<int, const char*>> yes);
  // The report calls of the double so far.
  QStringList Reports() const;

  QTemporaryDir Tmp;
};
