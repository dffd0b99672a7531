// The doctors: every visit of data/visits.csv through the visit editor,
// the first of the month at 00:10 on the 1st, the last at 23:30 on the
// 31st, and one on either side just outside the month.
#include "ClinicMonth.h"

#include <gtest/gtest.h>

TEST_F(ClinicMonthTest, DoctorsRecordTheVisitsOfTheMonth) {
  AdministratorSetsUpTheClinic();
  RegistrarsRegisterThePatients();
  DoctorsRecordTheVisits();
  const QString entered = QString::number(ClinicVisits().size());
  EXPECT_EQ(Value("SELECT COUNT(*) FROM VISITMED"), entered);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM VISITMED V WHERE (SELECT COUNT(*) FROM VISITUSL U WHERE U.VISMD_CD = V.VISMD_CD) = 1 "
                  "AND (SELECT COUNT(*) FROM VISITDS D JOIN VISITUSL U ON U.VISUSL_ID = D.VISUSL_ID WHERE U.VISMD_CD = "
                  "V.VISMD_CD AND D.DSTP_CD = 1) = 1"),
            entered);
  // The times at the month's edges are stored as the doctor typed them.
  EXPECT_EQ(Rows("SELECT VIS_DT FROM VISITMED WHERE CAST(VIS_DT AS TIME) IN ('00:10', '23:30') ORDER BY 1"),
            (QStringList{"29.02.2024 23:30:00", "01.03.2024 00:10:00", "31.03.2024 23:30:00", "01.04.2024 00:10:00"}));
}

namespace {
// A case of the month: the patient, its visits (day and time, service,
// diagnosis; the therapists' department and staff set 1), between the
// patient's other visits of the month and for another disease.
struct TClinicCase {
  int Patient;
  std::vector<std::tuple<const char*, const char*, const char*>> Visits;
};
const TClinicCase cCases[] = {
    {5, {{"07.03.2024 09:00", "1.100", "J20.9"}, {"10.03.2024 09:20", "1.101", "J20.9"}, {"13.03.2024 10:00", "1.101", "J20.9"}}},
    {1, {{"11.03.2024 11:00", "1.100", "M54.5"}, {"15.03.2024 11:30", "1.101", "M54.5"}}},
    {2, {{"28.03.2024 14:00", "1.100", "I10"}, {"31.03.2024 23:30", "1.101", "I10"}}},
};
}  // namespace

#include "DMPersSluchEdt.h"
#include "IBQuery.h"
#include "MsgRecorder.h"
#include "ModalDriver.h"
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include "PersSluchEdt.h"
#include "PersSluchPrmClose.h"
#include "DBGridEh.h"
#include "DataSet.h"
#include "UnPerson.h"
#include "UnPersSluch.h"

// Three cases opened through the case editor, their visits entered in them
// through the visit editor, and each closed through the case editor on its
// last visit's day.
QList<int> ClinicMonthTest::DoctorsOpenAndCloseTheCases() {
  MsgRecorder boxes;
  // The case editor as the cases window runs it: on the patient, the case
  // (-1 a new one) opened, its values entered, OK.
  const auto edit = [&](int prsSlId, int prsCd, const std::function<void(TIBQuery*, TfrmPersSluchEdt&)>& enter) {
    TfrmPersSluchEdt f(nullptr, DtMdObj());
    f.DoCreate();
    TDtMdPersSluchEdt* dm = f.DtMd();
    dm->Person()->SetId(prsCd);
    EXPECT_TRUE(dm->Person()->LoadOnDate(QDate(2024, 3, 31)));
    dm->PrsSl()->SetId(prsSlId);
    if (prsSlId == -1) dm->PrsSl()->SetPrsCd(prsCd);
    EXPECT_NE(dm->OpenPrsSl(prsSlId), nullptr) << dm->LastError().toStdString();
    f.show();
    TIBQuery* row = dm->IBqryPrsSlEdt;
    if (row->State() == dsBrowse) row->Edit();
    enter(row, f);
    f.actOkExecute();
    EXPECT_EQ(f.result(), QDialog::Accepted) << boxes.Texts().join(" | ").toStdString();
    return dm->PrsSl()->Id();
  };
  QList<int> ids;
  int no = 1000;
  for (const TClinicCase& c : cCases) {
    SCOPED_TRACE(c.Patient);
    const int prsCd = FPrsCd.value(c.Patient);
    const QDateTime first = QDateTime::fromString(QString::fromLatin1(std::get<0>(c.Visits.front())), QStringLiteral("dd.MM.yyyy HH:mm"));
    const QDateTime last = QDateTime::fromString(QString::fromLatin1(std::get<0>(c.Visits.back())), QStringLiteral("dd.MM.yyyy HH:mm"));
    const int id = edit(-1, prsCd, [&](TIBQuery* r, TfrmPersSluchEdt& f) {
      r->FieldByName(QStringLiteral("TPP_CD"))->SetValue(int(cOms));
      r->FieldByName(QStringLiteral("USL_CD_JOIN"))->SetValue(QStringLiteral("1.110"));
      r->FieldByName(QStringLiteral("PRSSL_DT_BEG"))->SetValue(first.date());
      r->FieldByName(QStringLiteral("PODR_ID"))->SetValue(1);
      r->FieldByName(QStringLiteral("DOCTSPC_ID_CREATE"))->SetValue(11);
      // The special case typed into its box, taken when the box is left.
      f.dbEdEhSpcOccurCdSet->setText(QStringLiteral("2"));
      f.dbEdEhSpcOccurCdSet->setModified(true);
      QFocusEvent left(QEvent::FocusOut);
      QApplication::sendEvent(f.dbEdEhSpcOccurCdSet, &left);
    });
    EXPECT_GT(id, 0);
    ids << id;
    for (const auto& [at, usl, ds] : c.Visits) {
      TClinicVisit v;
      v.No = ++no;
      v.Patient = c.Patient;
      v.At = QDateTime::fromString(QString::fromLatin1(at), QStringLiteral("dd.MM.yyyy HH:mm"));
      v.StaffSet = 1;
      v.Department = 1;
      v.Service = QString::fromLatin1(usl);
      v.Diagnosis = QString::fromLatin1(ds);
      // The disease is established on the case's first visit.
      v.DsChar = v.Service == QLatin1String("1.100") ? 1 : 2;
      DoctorRecordsTheVisit(v, id);
    }
    // "Закрыть случай" of the cases window: the closing form on the case's
    // visit services, the last one the closing service, the visit goal chosen, OK.
    (void)last;
    QString closeError;
    OnModal<TfrmPersSluchPrmClose>([&](TfrmPersSluchPrmClose* form) {
      form->dbgEhPersVisSluch->DataSet()->Last();
      const int goal = form->cmbBxVisGl->findText(QStringLiteral("Заболевание"), Qt::MatchContains);
      if (goal >= 0) form->cmbBxVisGl->setCurrentIndex(goal);
      form->actOk->trigger();
      if (form->isVisible()) {
        closeError = form->LastError();
        form->reject();
      }
    });
    TDtMdPersSluchEdt closing(nullptr, DtMdObj());
    EXPECT_TRUE(ClosePrsSl(&closing, id, nullptr)) << closeError.toStdString() << boxes.Texts().join(" | ").toStdString();
    EXPECT_TRUE(closeError.isEmpty()) << closeError.toStdString();
  }
  return ids;
}

QList<QStringList> ClinicCaseVisits() {
  QList<QStringList> out;
  for (const TClinicCase& c : cCases) {
    QStringList visits;
    for (const auto& [at, usl, ds] : c.Visits)
      visits << QStringLiteral("%1,%2,%3").arg(1000 + c.Patient).arg(QString::fromLatin1(at).left(10), QString::fromLatin1(usl));
    out << visits;
  }
  return out;
}

TEST_F(ClinicMonthTest, DoctorsOpenAndCloseThreeCases) {
  AdministratorSetsUpTheClinic();
  RunClinicScript(Db(), QStringLiteral("cases.sql"));
  RegistrarsRegisterThePatients();
  const QList<int> ids = DoctorsOpenAndCloseTheCases();
  ASSERT_EQ(ids.size(), 3);
  for (int i = 0; i < ids.size(); ++i) {
    const TClinicCase& c = cCases[i];
    SCOPED_TRACE(c.Patient);
    const int id = ids[i];
    const QDateTime first = QDateTime::fromString(QString::fromLatin1(std::get<0>(c.Visits.front())), QStringLiteral("dd.MM.yyyy HH:mm"));
    const QDateTime last = QDateTime::fromString(QString::fromLatin1(std::get<0>(c.Visits.back())), QStringLiteral("dd.MM.yyyy HH:mm"));
    // The case holds its visits, from its first to its last day, closed.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(DISTINCT V.VISMD_CD) || '|' || CAST(MIN(V.VIS_DT) AS DATE) || '|' || "
                                   "CAST(MAX(V.VIS_DT) AS DATE) FROM VISITUSL U JOIN VISITMED V ON V.VISMD_CD = U.VISMD_CD "
                                   "WHERE U.PRSSL_ID = %1")
                      .arg(id)),
              QStringLiteral("%1|%2|%3").arg(c.Visits.size()).arg(first.date().toString(Qt::ISODate), last.date().toString(Qt::ISODate)));
    EXPECT_EQ(Value(QStringLiteral("SELECT PRSSL_DT_BEG || '|' || PRSSL_DT_END || '|' || USL_CD FROM PERSSLUCH WHERE PRSSL_ID = %1").arg(id)),
              QStringLiteral("%1|%2|110").arg(first.date().toString(Qt::ISODate), last.date().toString(Qt::ISODate)));
  }
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSSLUCH"), QStringLiteral("3"));
}

#include "AppType.h"
#include "ClientDataSet.h"
#include "DMPersCursEdt.h"
#include "DgnsEdt.h"
#include "PersCursEdt.h"
#include "WinMsg.h"
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>

namespace {
// The owner of the course editor, as the course window: it lets the
// editor's module go on the freed-module notice and forgets the window on
// the freed-window one.
class TCourseOwner : public QWidget {
public:
  bool event(QEvent* e) override {
    if (e->type() != cWmFormFree) return QWidget::event(e);
    const long long code = static_cast<TWinMsgEvent*>(e)->LParam;
    if (code == 7) Form = nullptr;
    if (code == 0) {
      delete Module;
      Module = nullptr;
    }
    return true;
  }
  TDtMdPersCursEdt* Module = nullptr;
  TfrmPersCursEdt* Form = nullptr;
};
}  // namespace

// A day-hospital course of patient 4 from 11.03 to 15.03 through the course
// editor, as the course window opens it for a new course: the values typed
// into its boxes, the picked ones set as their look-ups set them, the
// discharge diagnosis through its dialog; then the registry of the month
// bills it.
TEST_F(ClinicMonthTest, DoctorRecordsADayHospitalCourseAndTheRegistryBillsIt) {
  AdministratorSetsUpTheClinic();
  RunClinicScript(Db(), QStringLiteral("course.sql"));
  RegistrarsRegisterThePatients();
  MsgRecorder boxes(true);
  TCourseOwner owner;
  TPrmPrsCsEdt prm;
  prm.PrsId = FPrsCd.value(4);
  prm.PrsCsId = -1;
  // The course window's new course: the first group (changed in the editor's box).
  prm.UslGrpId = 1;
  ShowPersCursEdt(&owner, DtMdObj(), prm, owner.Module, owner.Form, nullptr, nullptr, 0);
  ASSERT_NE(owner.Form, nullptr) << boxes.Texts().join(" | ").toStdString();
  TfrmPersCursEdt* f = owner.Form;
  const auto type = [](QLineEdit* e, const QString& text) {
    e->setText(text);
    emit e->editingFinished();
  };
  const auto date = [](QDateEdit* e, const QDate& d) {
    e->setDate(d);
    emit e->editingFinished();
  };
  f->cmbBxUslGrp->setCurrentIndex(f->cmbBxUslGrp->findData(2));
  f->cmbBxUslGrpClick();
  date(f->dbDtTmEdtEhPrsCsDtBeg, QDate(2024, 3, 11));
  date(f->dbDtTmEdtEhPrsCsDtEnd, QDate(2024, 3, 15));
  type(f->dbEdPrsCsNHist, QStringLiteral("ДС-17"));
  type(f->dbEdEhPodrCdJoin, QStringLiteral("01"));
  type(f->dbEdEhUslCdJoinDay, QStringLiteral("2.200"));
  TIBQuery* cs = owner.Module->IBqryPrsCsEdt();
  if (cs->State() == dsBrowse) cs->Edit();
  for (const auto& [name, value] : std::initializer_list<std::pair<const char*, int>>{
           {"TPP_CD", cOms}, {"MDPRSSET_ID", 1}, {"PRFMD_ID", 97}, {"RSLTOBR_ID", 201}, {"ISHDZAB_ID", 202},
           {"MDHLPFRM_ID", 2}, {"PRFBD_ID", 34}})
    cs->FieldByName(QLatin1String(name))->SetValue(value);
  OnModal<TfrmDgnsEdt>([](TfrmDgnsEdt* d) {
    d->dbEdEhDSUnCd->setText(QStringLiteral("I10"));
    d->btnOk->click();
  });
  f->actPrsCsDgnsEndIns->trigger();
  ASSERT_EQ(owner.Module->clDSPrsCsDgnsEnd()->RecordCount(), 1);
  f->btnApplyAndClose->click();
  QApplication::processEvents();
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(" | ").toStdString();
  EXPECT_EQ(owner.Form, nullptr);
  const QString course = Value("SELECT MAX(PRSCS_CD) FROM PERSCURS");
  EXPECT_EQ(Rows("SELECT PRS_CD, USLGRP_ID, USL_ID, USL_ID_DAY, PRSCS_DT_BEG, PRSCS_DT_END, PRSCS_DAY_CNT, PODR_ID FROM PERSCURS"),
            QStringList{QStringLiteral("%1,2,NULL,200,11.03.2024,15.03.2024,5,1").arg(FPrsCd.value(4))});
  EXPECT_EQ(Rows("SELECT DSUN_CD, DSTP_ID FROM PERSCURSDIAGNSEND"), QStringList{"I10,1"});

  // The registry of the month bills the course once, by its closing row at
  // the course price of its day service; the course belongs to the item, so
  // it is not listed as left out. Its days: the editor counts them by the
  // course's service group (2: first and last day are two days), the
  // registry by the group of the course service, which a day-service course
  // has none of (first and last day count as one): 4 day rows, not 5.
  const QStringList calcErrors = StatisticianCalculatesTheItem();
  EXPECT_TRUE(calcErrors.filter(QRegularExpression(QStringLiteral("^\\d|Ошибка"))).isEmpty()) << calcErrors.join('\n').toStdString();
  EXPECT_EQ(Value("SELECT OSSIDHDITM_ID FROM PERSCURS"), QString::number(cHdItm));
  const QString prs = QString::number(FPrsCd.value(4));
  QStringList billed;
  for (int day = 11; day <= 14; ++day) billed << QStringLiteral("0,%1.03.2024,200,1,NULL,NULL,%2,I10").arg(day).arg(prs);
  billed << QStringLiteral("1,NULL,200,4,2,6602.5,%1,I10").arg(prs);
  EXPECT_EQ(Rows(QStringLiteral("SELECT PRSSL_CLOSED, VIS_DT, USL_ID, VISUSL_QTY, CLCR_CD, CAST(USL_SM AS NUMERIC(18, 2)), "
                                "PRS_CD, DSUN_CD FROM REESTR WHERE PRSCS_CD = %1 ORDER BY PRSSL_CLOSED, VIS_DT")
                     .arg(course)),
            billed);
}
