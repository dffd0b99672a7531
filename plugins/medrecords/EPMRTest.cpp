/*
 * Tries out a record template without a stored patient, by running the ordinary record frame on
 * it. The caller sets the record and the map before the window is shown, and FormShow passes both
 * to the frame. For the development dialogs the window first asks for age and sex, writes them to
 * the record and its person, and then calls the frame's own action. Printing fills in the header
 * data itself and collects the frame's fields before it starts.
 */
#include "EPMRTest.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "AppHandlers.h"
#include "AppScale.h"
#include "ConvText.h"
#include "DMImage.h"
#include "DTools2Msg.h"
#include "UframeEPMR.h"
#include "UnEPMR.h"
#include "UnEPMRMap.h"
#include "UnEPMRPrint.h"
#include "UnPersHist.h"
#include "UnPerson.h"

TfrmEPMRTest::TfrmEPMRTest(QWidget* owner, TDtMdObj* dtMdObj) : QDialog(owner), FDtMdObj(dtMdObj) {
  setObjectName(QStringLiteral("frmEPMRTest"));
  setWindowTitle(QStringLiteral("Тестирование шаблона ЭПМЗ"));
  auto* main = new QVBoxLayout(this);
  auto* top = new QHBoxLayout();
  actPrint = new QAction(QStringLiteral("Печать"), this);
  actPrint->setObjectName(QStringLiteral("actPrint"));
  actPrint->setIcon(ImageIcon(QStringLiteral("PRINT")));
  spBtnPrint = new QToolButton(this);
  spBtnPrint->setDefaultAction(actPrint);
  top->addWidget(spBtnPrint);
  top->addStretch();
  main->addLayout(top);
  frameEPMR = new TframeEPMR(this);
  main->addWidget(frameEPMR, 1);
  auto* row = new QHBoxLayout();
  row->addStretch();
  btnOk = new QPushButton(QStringLiteral("Ok"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  row->addWidget(btnOk);
  row->addWidget(btnCancel);
  main->addLayout(row);
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Makes a slot of a member function and hands its errors to the application's handler, so that
  // no std::exception travels out through Qt's signal delivery.
  const auto guarded = [this](void (TfrmEPMRTest::*handler)()) {
    return [this, handler] {
      try {
        (this->*handler)();
      } catch (const std::exception& e) {
        AppHandleException(this, e);
      }
    };
  };
  connect(actPrint, &QAction::triggered, this, guarded(&TfrmEPMRTest::actPrintExecute));
  // The frame's development buttons run this window's actions.
  for (QAction* a : {frameEPMR->actPhysDevel, frameEPMR->actNPR}) disconnect(a, &QAction::triggered, nullptr, nullptr);
  // With the former receivers cut off, a click asks for the age first; the methods here then call
  // the frame's handler directly.
  connect(frameEPMR->actPhysDevel, &QAction::triggered, this, guarded(&TfrmEPMRTest::actPhysDevelExecute));
  connect(frameEPMR->actNPR, &QAction::triggered, this, guarded(&TfrmEPMRTest::actNPRExecute));
  resize(ScaleValue(1000), ScaleValue(700));
}

void TfrmEPMRTest::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

// Does nothing unless both the record and the map are set. The frame gets all its objects before
// ShowEPMR, which works on them.
void TfrmEPMRTest::FormShow() {
  if (!FEPMR || !FEPMRMap) return;
  FEPMR->Id = -1;
  frameEPMR->SetDtMdObj(FDtMdObj);
  frameEPMR->SetEPMR(FEPMR);
  frameEPMR->SetEPMRMap(FEPMRMap);
  frameEPMR->ShowEPMR();
}

// Ok, Cancel and closing the window all pass through here, so the frame lets go of its lists on
// every way out.
void TfrmEPMRTest::done(int result) {
  frameEPMR->ReleaseLists();
  QDialog::done(result);
}

// The fraction holds the months in hundredths: 3.06 is 3 years and 6 months, so 42 months and, at
// 30.4375 days a month (365.25 / 12), 1278 days. Months therefore need two digits, as 3.6 would
// read as 60 months. The tiny addend keeps a whole age stored slightly too low from falling to the
// year before.
void TfrmEPMRTest::SetAges(double ageExt) {
  const double years = std::floor(ageExt + 1e-9);
  const double months = 12 * years + std::round((ageExt - years) * 100);
  if (FEPMR->Person) {
    FEPMR->Person->SetAgeExt(ageExt);
    FEPMR->Person->SetAge(short(years));
  }
  FEPMR->AgeMonths = std::int16_t(std::lround(months));
  FEPMR->AgeDays = int(std::lround(months * 30.4375));
}

// Cancelling the question leaves the record untouched, and so does a text that is no number, since
// ConvFloat raises before SetAges.
void TfrmEPMRTest::actNPRExecute() {
  QString text = QStringLiteral("0.00");
  if (!InputQuery(QStringLiteral("Возраст"), QStringLiteral("Введите возраст ребенка:"), text)) return;
  SetAges(ConvFloat(text.trimmed()));
  frameEPMR->actNPRExecute();
}

// The text is split at the first comma: "М, 5.06" gives the sex "М" and the age 5.06. Without a
// comma the sex is empty and the age 0. A wrong number is reported and the dialog still opens,
// with age 0.
void TfrmEPMRTest::actPhysDevelExecute() {
  QString text = QStringLiteral("М, 0.00");
  if (!InputQuery(QStringLiteral("Пол и возраст"), QStringLiteral("Введите пол и возраст ребенка через ',':"), text)) return;
  const int comma = text.indexOf(QLatin1Char(','));
  const QString sex = comma < 0 ? QString() : text.left(comma).trimmed();
  double age = 0;
  if (comma >= 0) {
    try {
      age = ConvFloat(text.mid(comma + 1).trimmed());
    } catch (const std::exception& e) {
      AppHandleException(this, e);
      age = 0;
    }
  }
  if (FEPMR->Person && FEPMR->Person->Hist()) FEPMR->Person->Hist()->SetSex(sex);
  SetAges(age);
  frameEPMR->actPhysDevelExecute();
}

void TfrmEPMRTest::actPrintExecute() {
  FEPMRMap->LoadTpFixFields();
  FEPMR->DtTmBeg = QDateTime::currentDateTime();
  if (FEPMR->Person) FEPMR->Person->SetId(-1);
  FEPMR->MdPrsSetDoctNames = QStringLiteral("Врач Врач Врач");
  FEPMR->Notes = QStringLiteral("Печать тестовая");
  // What is typed in the frame reaches the record only through this call, so it must come before
  // the print.
  frameEPMR->CollectFixFields();
  TEPMRPrint print(FDtMdObj, -1, FEPMRMap, FEPMR);
  print.Execute();
}
