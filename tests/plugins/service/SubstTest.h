#pragma once
// The substitutions' fixture: the service library's interface object on a
// database with visits, visit services, cases and courses of two periods
// (March 2024 and April 2024) of institution 5:
//   patients 1 Иванов Петр Ильич (М, 15.06.1988), 2 Петрова Анна Сергеевна
//   (Ж, 01.07.1985), 3 Сидоров Олег Олегович (М, 20.12.1987);
//   specialities 7 (profile 97) and 8 (profile 98); staff sets 1 (main:
//   speciality 7) and 2 (main: speciality 8); services 200 and 300 (group 5);
//   visits 10 (05.03 10:00, patient 1, set 1, profile 41), 11 (20.03,
//   patient 1, set 1, profile 41), 12 (31.03 15:00, patient 2, set 2,
//   profile 42), 20 (10.04, patient 3, set 1, profile 41);
//   cases 50 (patient 1, service 300, 05.03-20.03, created 05.03) and 60
//   (patient 3, service 300, 10.04, created 10.04);
//   visit services 100 (visit 10, service 200, case 50), 101 (visit 11,
//   service 300, case 50), 102 (visit 12, service 200), 200 (visit 20,
//   service 200, case 60), all compulsory insurance (1), open;
//   diagnoses 1000 (J06 of 100), 1001 (K29 of 102), 2000 (J06 of 200);
//   courses 70 (patient 2, 10.03-25.03, profile 42, service 200) and 80
//   (patient 3, 01.04-15.04, profile 41, service 200), payment 1.
#include "PelloraIntfObj.h"
#include "ServiceTest.h"

#include <QDate>
#include "RepRecorder.h"
#include "RepReport.h"
#include "AppProc.h"

class TDtMdServiceDLL;

class SubstTest : public ServiceTest {
protected:
  void SetUp() override;
  void TearDown() override;
  TDtMdServiceDLL* Dm() const;
  // The library's interface object (again) on the test's connection.
  void Connect();
  // The period of March 2024 into the block.
  void March();
  QVariant Value(const QString& sql) { return ValueCommitted(sql); }
  // The values of a column of a table ordered by its key, as "a,b,c" (NULL: "-").
  QString Column(const QString& table, const QString& column, const QString& key);

  static inline const QDate cMarBeg{2024, 3, 1};
  static inline const QDate cMarEnd{2024, 3, 31};

  TIntfPtr<IntfPellora> Intf;
  TServiceIntfObj* Obj = nullptr;
};

// The journal printed with the message-log template of the sources, and
// no preview shown.
class TJournal {
public:
  TJournal() : FOld(RepSetShowHandler([this](TfrxReport&) { ++Shows; })) {
    RepSetRecorder(&Recorder);
    SetReportDir(QString::fromLocal8Bit(qgetenv("CORVINA_SOURCE_DIR")) + QStringLiteral("/Report"));
  }
  ~TJournal() {
    RepSetShowHandler(FOld);
    RepSetRecorder(nullptr);
  }
  QString Title() const { return Recorder.VariableAnswer(QStringLiteral("RepTitle")).toString(); }
  // The lines printed, in the order asked.
  QStringList Lines() const {
    QStringList out;
    for (const auto& [name, value] : Recorder.Variables)
      if (name == QLatin1String("Str")) out << value.toString();
    // The template is prepared in two passes: each line is asked twice.
    const qsizetype half = out.size() / 2;
    if (out.size() % 2 == 0 && out.mid(0, half) == out.mid(half)) out = out.mid(0, half);
    return out;
  }
  TRepRecorder Recorder;
  int Shows = 0;

private:
  TRepShowHandler FOld;
};

