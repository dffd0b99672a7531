#pragma once
// CoursesTest: the visits fixture with what a treatment course needs: the
// inpatient service groups 1 (first and last day count as one) and 2, their
// services (2.110 and 2.111 of CSG st01.001, 2.112 of st02.001, 2.114 without
// one, 3.113 of group 2), the two CSG with their diagnosis criteria (J06.9
// and I10), results and outcomes of group 1, coefficients of both lists,
// drug-therapy schemes, an implant kind and the operations that need it
// (32 since 2020, open-ended; 33 only in 2020), a combinable pair 32 + 33,
// a staff set without a main specialist (25), and one stored course 800 of
// the patient from 10.03.2024 to 12.03.2024 (number 2) with admission and
// discharge diagnoses, an operation with an implant, two picked days and one
// coefficient of each list. The module is made on the test's connection.
#include "VisitsFixture.h"

#include "AppType.h"
#include "DMPersCursEdt.h"
#include "ErrorCatcher.h"
#include "MsgRecorder.h"
#include "WinMsg.h"

#include <QStringList>
#include <QWidget>
#include <memory>

// The owner of a course editor: records the messages the editor sends it and
// frees the module on the freed-module notice, as the course lists do; the
// editor's own freed-window code clears the window.
template <class TForm, int FormFreeCode>
class CourseEditorOwner : public QWidget {
public:
  bool event(QEvent* e) override {
    if (e->type() == cWmRefresh) Got << "refresh";
    if (e->type() == cWmFormFree) {
      const auto* m = static_cast<TWinMsgEvent*>(e);
      Got << QStringLiteral("free %1").arg(m->LParam);
      if (m->LParam == FormFreeCode) Form = nullptr;
      if (m->LParam == 0) {
        delete Module;
        Module = nullptr;
      }
      return true;
    }
    return QWidget::event(e);
  }
  QStringList Got;
  TDtMdPersCursEdt* Module = nullptr;
  TForm* Form = nullptr;
};

class CoursesTest : public VisitsTest {
protected:
  enum : int { cCourseId = 800, cCourseOpId = 900, cSetNoMain = 25 };
  static const QDate cCourseBeg;  // 10.03.2024
  static const QDate cCourseEnd;  // 12.03.2024
  void SetUp() override;
  void TearDown() override;
  // Course 800 given what the checks of a compulsory-insurance course ask
  // for (care profile, form of care, bed profile), so that it passes them.
  void CompleteStoredCourse();
  // A fresh module on the block; false when its open failed.
  bool Open(quint8 mode, int prsCsId = cCourseId);
  TIBQuery* Cs() const { return Dm->IBqryPrsCsEdt(); }
  QVariant Cs(const char* field) const;
  QString Text(TDataSet* ds, const char* field) const;

  TPrmPrsCsEdt Prm;
  std::unique_ptr<TDtMdPersCursEdt> Dm;
  // No box or error waits for a user; the tests read what came.
  std::unique_ptr<MsgRecorder> Boxes;
  std::unique_ptr<ErrorCatcher> Errors;
};
