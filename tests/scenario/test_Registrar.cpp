// The registrars: the thirty patients of data/patients.csv with their
// policies, cards and attachment; after the visits, the end of a policy in
// the month that the fund has told them.
#include "ClinicMonth.h"

#include <gtest/gtest.h>

TEST_F(ClinicMonthTest, RegistrarsRegisterThePatients) {
  AdministratorSetsUpTheClinic();
  RegistrarsRegisterThePatients();
  EXPECT_EQ(Value("SELECT COUNT(*) || '/' || COUNT(DISTINCT I.PRSINS_ID) || '/' || COUNT(DISTINCT L.PRSLPU_ID) FROM PERSON P "
                  "JOIN PERSINS I ON I.PRS_CD = P.PRS_CD JOIN PERSLPU L ON L.PRS_ID = P.PRS_CD"),
            QStringLiteral("30/30/30"));
  // The policy of 27 March: 26's has ended on the 25th.
  const char* const onTheDay = "SELECT P.PRS_CD, (SELECT COUNT(*) FROM PERSINS I WHERE I.PRS_CD = P.PRS_CD AND I.PRSINS_DT_BEG <= "
                               "'2024-03-27' AND (I.PRSINS_DT_END IS NULL OR I.PRSINS_DT_END >= '2024-03-27')) FROM PERSON P "
                               "WHERE P.PRS_CD IN (1025, 1026) ORDER BY 1";
  EXPECT_EQ(Rows(onTheDay), (QStringList{"1025,1", "1026,1"}));
  RegistrarsRecordTheEndedPolicies();
  EXPECT_EQ(Rows(onTheDay), (QStringList{"1025,1", "1026,0"}));
}

#include "DMPers.h"
#include "GarvioProc.h"
#include "IBQuery.h"
#include "MsgRecorder.h"
#include "FieldBinder.h"
#include "ModalDriver.h"
#include "PersEdt.h"
#include "PersInsEdt.h"
#include "UframePrsIns.h"
#include "UnPerson.h"
#include "UnGlbVar.h"

#include <QLineEdit>
#include <QComboBox>
#include <QScopeGuard>

// Patients registered through the patient card, typed into its head boxes
// (names, birth date, SNILS, sex), with their policy added on the card's
// policy page through the policy editor (payment and policy kind, number,
// insurer, begin date): the card stores them as the scripted registration
// of the other steps does. Three of them and the four with a planted error.
TEST_F(ClinicMonthTest, RegistrarsRegisterPatientsThroughTheCard) {
  AdministratorSetsUpTheClinic();
  GarvioIntfCreate(&CREATEGARVIOINTF, Db());
  ASSERT_TRUE(gGarvioIntf);
  const auto release = qScopeGuard([] { GarvioIntfRelease(); });
  MsgRecorder boxes;
  TDtMdPers dm(nullptr, DtMdObj());
  QList<int> byCard;
  QList<TClinicPatient> patients = ClinicPatients().mid(0, 3);
  patients += ClinicPatients().mid(25, 4);
  const auto type = [](QLineEdit* box, const QString& text) {
    box->setText(text);
    TFieldBinder::Of(box)->Store();
  };
  const auto choose = [](QComboBox* box, const QString& text) {
    const int i = box->findText(text, Qt::MatchStartsWith);
    ASSERT_GE(i, 0) << text.toStdString();
    box->setCurrentIndex(i);
    emit box->activated(i);
  };
  QStringList asked;
  for (const TClinicPatient& p : patients) {
    SCOPED_TRACE(p.No);
    // A fresh patient object, as the patients window starts a new patient.
    dm.Person->Clear();
    dm.Person->SetId(-1);
    ASSERT_NE(dm.OpenPrsEdt(-1), nullptr);
    dm.IBqryPersEdt->Insert();
    dm.Person->SetDataSetState(dssInsert);
    std::unique_ptr<TfrmPersEdt> card(TFormBase::CreateObj<TfrmPersEdt>(nullptr, DtMdObj()));
    card->SetDtMdPers(&dm);
    card->SetEdtMode(0);
    card->show();
    card->dbEdEhPrsSurname->setText(p.Surname);
    card->edPrsName->setText(p.Name);
    card->edPrsPatronymic->setText(p.Patronymic);
    card->mEdPrsDtBith->setText(p.Birth.toString(QStringLiteral("dd.MM.yyyy")));
    card->mEdPrsSNILS->setText(p.Snils);
    const int sex = card->cmbBxPrsSex->findText(p.Sex);
    ASSERT_GE(sex, 0);
    card->cmbBxPrsSex->setCurrentIndex(sex);
    emit card->cmbBxPrsSex->activated(sex);
    // The policy page: a new policy (the card asks to write the patient first).
    card->ShowPage(5);
    ASSERT_EQ(card->CurPage(), 5) << boxes.Texts().join(" | ").toStdString();
    bool edited = false;
    OnModal<TfrmPersInsEdt>([&](TfrmPersInsEdt* e) {
      choose(e->cmbBxTpp, QStringLiteral("1,"));
      choose(e->cmbBxPlcyTp, QStringLiteral("3,"));
      type(e->dbEdPolicyNmb, p.Policy);
      // The insurer as its lookup hands it back: its key, found by the register code.
      dm.IBqryPersInsEdt->FieldByName(QStringLiteral("INSC_CD"))
          ->SetValue(Value(QStringLiteral("SELECT INSC_CD FROM INSCOMP WHERE INSC_CDE = '7200%1'").arg(p.Insurer)).toInt());
      type(e->dbEdDtBeg, p.PolicyBeg.toString(QStringLiteral("dd.MM.yyyy")));
      e->btnOk->click();
      edited = true;
      if (e->isVisible()) e->reject();
    });
    card->framePrsIns->actIns->trigger();
    EXPECT_TRUE(edited);
    asked << boxes.Texts();
    boxes.Clear();
    card->actOk->trigger();
    EXPECT_EQ(card->result(), QDialog::Accepted) << boxes.Texts().join(" | ").toStdString();
    byCard << dm.Person->Id();
  }
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(" | ").toStdString();
  EXPECT_EQ(asked, QStringList(patients.size(), QStringLiteral("Для выполнения этой команды данные необходимо записать в БД. Записать?")));
  RegistrarsRegisterThePatients();
  const auto stored = [this](const QString& ids) {
    return Rows(QStringLiteral("SELECT H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, P.PRS_DT_BITH, P.PRS_SNILS, "
                               "P.PRS_ANONIM, P.PRS_IMMATURE FROM PERSON P JOIN PERSHIST H ON H.PRS_ID = P.PRS_CD WHERE "
                               "P.PRS_CD IN (%1) ORDER BY P.PRS_DT_BITH")
                    .arg(ids));
  };
  QStringList cardIds, scriptIds;
  for (int i = 0; i < patients.size(); ++i) {
    cardIds << QString::number(byCard[i]);
    scriptIds << QString::number(FPrsCd.value(patients[i].No));
  }
  EXPECT_EQ(stored(cardIds.join(',')).size(), patients.size());
  EXPECT_EQ(stored(cardIds.join(',')), stored(scriptIds.join(',')));
  const auto policies = [this](const QString& ids) {
    return Rows(QStringLiteral("SELECT P.PRS_DT_BITH, I.TPP_CD, C.INSC_CDE, I.PLCYTP_ID, COALESCE(I.PRSINS_POLICY_SER, ''), "
                               "I.PRSINS_POLICY_NMB, I.PRSINS_DT_BEG, COALESCE(I.PRSINS_DT_END, '-') FROM PERSINS I JOIN PERSON P "
                               "ON P.PRS_CD = I.PRS_CD JOIN INSCOMP C ON C.INSC_CD = I.INSC_CD WHERE I.PRS_CD IN (%1) ORDER BY 1")
                    .arg(ids));
  };
  EXPECT_EQ(policies(cardIds.join(',')).size(), patients.size());
  EXPECT_EQ(policies(cardIds.join(',')), policies(scriptIds.join(',')));
}

#include "AppDef.h"
#include "Appointments.h"
#include "BookingForms.h"
#include "DMRef.h"
#include "DMRefDoct.h"
#include "UframeCmbBox.h"
#include "UframeDtBegDtEnd.h"
#include "UframeTmBegTmEnd.h"
#include "PrmDoctTimeSheet.h"
#include "PersVisEdt.h"
#include "PrsUslEdt.h"
#include "PrsUslItmEdt.h"
#include "RefDoct.h"
#include "UnPrsUsl.h"
#include "UnTimeSegm.h"
#include "UnTimeTrack.h"
#include "UnTmSheet.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QDateEdit>
#include <QTimeEdit>

// The week's time sheets of the three therapists made in the doctors window
// ("Справочник|Врач", "Создать расписание": Monday to Friday, 08:00-12:00,
// the therapeutic department), then ten patients booked in the booking
// window ("Файл|Запись на приём") a week ahead, for Monday the 11th with the
// first therapist, one after another every 15 minutes, each found in the
// register by surname and booked for the first visit's service.
TEST_F(ClinicMonthTest, RegistrarsBookTenPatients) {
  AdministratorSetsUpTheClinic();
  RegistrarsRegisterThePatients();
  RegisterBookingForms();
  // The registrars book a week ahead, on Monday the 4th: no booking goes into the past.
  const QDate workDay = gPrivVar->DtWork;
  gPrivVar->DtWork = QDate(2024, 3, 4);
  const auto restoreDay = qScopeGuard([&] { gPrivVar->DtWork = workDay; });
  TDtMdRef ref(nullptr, DtMdObj());
  gDtMdRef = &ref;
  const auto dropRef = qScopeGuard([] { gDtMdRef = nullptr; });
  MsgRecorder boxes;
  TClinicMainWindow main(DbPath(), DtMdObj());
  {
    TfrmRefDoct* doctors = main.Open<TfrmRefDoct>("Справочник|Врач");
    ASSERT_NE(doctors, nullptr);
    TDataSet* list = doctors->DtMdRefDoct->IBqryDoct;
    QItemSelectionModel* picked = doctors->dbgEhDoct->selectionModel();
    int row = 0;
    for (list->First(); !list->Eof(); list->Next(), ++row)
      if (list->FieldByName(QStringLiteral("DOCT_ID"))->AsInteger() != 4)  // the surgeon works in the other department
        picked->select(doctors->dbgEhDoct->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    bool generated = false;
    OnModal<TfrmPrmDoctTimeSheet>([&](TfrmPrmDoctTimeSheet* d) {
      d->frameDtBegDtEnd->dtTmPckDtBeg->setDate(QDate(2024, 3, 11));
      d->frameDtBegDtEnd->dtTmPckDtEnd->setDate(QDate(2024, 3, 15));
      d->frameTmBegTmEnd->dtTmPckDtBeg->setTime(QTime(8, 0));
      d->frameTmBegTmEnd->dtTmPckDtEnd->setTime(QTime(12, 0));
      const int podr = d->frameCmbBx->CmbBox->findText(QStringLiteral("01"), Qt::MatchStartsWith);
      if (podr >= 0) d->frameCmbBx->CmbBox->setCurrentIndex(podr);
      d->chBxDay[5]->setChecked(false);  // no Saturday
      generated = podr >= 0;
      d->btnOk->click();
      if (d->isVisible()) d->reject();
    });
    doctors->actDoctTimeSheet->trigger();
    EXPECT_TRUE(generated);
    doctors->close();
  }
  EXPECT_EQ(Rows("SELECT T.DOCT_ID, COUNT(*), MIN(S.TMSGM_TM_BEG), MAX(S.TMSGM_TM_END) FROM TIMETRACK T JOIN TIMESEGM S ON "
                 "S.TMTR_ID = T.TMTR_ID WHERE S.PODR_ID = 1 GROUP BY 1 ORDER BY 1"),
            (QStringList{"1,5,08:00:00,12:00:00", "2,5,08:00:00,12:00:00", "3,5,08:00:00,12:00:00"}))
      << boxes.Texts().join(" | ").toStdString();
  // The booking window on the month.
  gPrivVar->TimeSheetLPUId = cLpuId;
  gPrivVar->TimeSheetPodrId = -1;
  gPrivVar->TimeSheetDtBeg = QDate(2024, 3, 11);
  gPrivVar->TimeSheetDtEnd = QDate(2024, 3, 15);
  gPrivVar->IsTimeSheetDoct = false;
  gPrivVar->IsTimeSheetMedSpec = false;
  TfrmAppointments* booking = main.Open<TfrmAppointments>("Файл|Запись на приём");
  ASSERT_NE(booking, nullptr) << boxes.Texts().join(" | ").toStdString();
  TTimeSegm* monday = nullptr;
  for (TTimeTrack* t : booking->Sheet()->Tracks())
    if (t->DoctId() == 1 && t->TmTrDt() == QDate(2024, 3, 11) && !t->Segms().empty()) monday = t->Segms().front();
  ASSERT_NE(monday, nullptr);
  const QList<TClinicPatient> patients = ClinicPatients().mid(0, 10);
  for (int i = 0; i < patients.size(); ++i) {
    const TClinicPatient& p = patients[i];
    SCOPED_TRACE(p.No);
    bool booked = false;
    OnModal<TfrmPrsUslEdt>([&](TfrmPrsUslEdt* e) {
      e->edPrsSurname->setText(p.Surname);
      Q_EMIT e->edPrsSurname->textEdited(p.Surname);
      if (e->lstBxPrs->count() != 1) return e->btnCancel->click();
      e->lstBxPrs->setCurrentRow(0);
      e->btnPrsSelect->click();
      OnModal<TfrmPrsUslItmEdt>([](TfrmPrsUslItmEdt* d) {
        d->edUslCdJoinSet->setText(QStringLiteral("1.100"));
        d->edUslTmLong->setText(QStringLiteral("15"));
        d->btnOk->click();
        if (d->isVisible()) d->btnCancel->click();
      });
      e->actPrsUslItmIns->trigger();
      e->dtTmPckUslTmBeg->setTime(QTime(8, 0).addSecs(15 * 60 * i));
      e->dtTmPckUslTmBegExit();
      booked = e->btnOk->isEnabled();
      e->btnOk->click();
      if (e->isVisible()) e->btnCancel->click();
    });
    monday->MnItmPrsUslAdd()->trigger();
    EXPECT_TRUE(booked) << boxes.Texts().join(" | ").toStdString();
  }
  QStringList want;
  for (int i = 0; i < patients.size(); ++i) want << QStringLiteral("%1,%2,15,1.100").arg(FPrsCd.value(patients[i].No)).arg(480 + 15 * i);
  EXPECT_EQ(Rows("SELECT P.PRS_ID, P.PRSUSL_MM_BEG, P.PRSUSL_MM_CNT, U.USL_CD_JOIN FROM PERSUSL P JOIN TIMESEGM S ON S.TMSGM_ID = "
                 "P.TMSGM_ID JOIN TIMETRACK T ON T.TMTR_ID = S.TMTR_ID JOIN PERSUSLITM I ON I.PRSUSL_ID = P.PRSUSL_ID JOIN USL U "
                 "ON U.USL_CD = I.USL_ID WHERE T.DOCT_ID = 1 AND T.TMTR_DT = '2024-03-11' ORDER BY 2"),
            want)
      << boxes.Texts().join(" | ").toStdString();
  // On the day the therapist realises the first booking ("Реализация" of its
  // editor): the visit editor brings the booked service, the doctor enters
  // the rest; the booked service is the visit's.
  ASSERT_FALSE(monday->Boxes().empty());
  TPrsUsl* first = nullptr;
  for (TPrsUsl* b : monday->Boxes())
    if (b->PrsId().toInt() == FPrsCd.value(1)) first = b;
  ASSERT_NE(first, nullptr);
  TClinicVisit v;
  v.No = 2001;
  v.Patient = 1;
  v.At = QDateTime(QDate(2024, 3, 11), QTime(8, 0));
  v.StaffSet = 1;
  v.Department = 1;
  v.Service = QStringLiteral("1.100");
  v.Diagnosis = QStringLiteral("J06.9");
  bool realised = false;
  OnModal<TfrmPrsUslEdt>([&](TfrmPrsUslEdt* e) {
    OnModal<TfrmPersVisEdt>([&](TfrmPersVisEdt* visit) {
      DoctorFillsTheVisit(visit, v, false);
      visit->btnApplyAndClose->click();
      realised = !visit->isVisible();
      if (visit->isVisible()) visit->reject();
    });
    e->UpdateActions();
    if (e->actPrsUslCr->isEnabled()) e->actPrsUslCr->trigger();
    e->btnCancel->click();
  });
  first->Edit();
  EXPECT_TRUE(realised) << boxes.Texts().join(" | ").toStdString();
  EXPECT_EQ(Rows(QStringLiteral("SELECT V.VIS_DT, U.USL_CD_JOIN FROM PERSUSLITM I JOIN VISITUSL VU ON VU.VISUSL_ID = I.VISUSL_ID "
                                "JOIN VISITMED V ON V.VISMD_CD = VU.VISMD_CD JOIN USL U ON U.USL_CD = VU.USL_CD WHERE I.PRSUSL_ID = %1 "
                                "AND V.PRS_CD = %2")
                    .arg(first->PrsUslId())
                    .arg(FPrsCd.value(1))),
            QStringList{"11.03.2024 08:00:00,1.100"});
  EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM VISITUSL VU JOIN VISITMED V ON V.VISMD_CD = VU.VISMD_CD WHERE V.PRS_CD = %1 "
                                 "AND CAST(V.VIS_DT AS DATE) = '2024-03-11'")
                      .arg(FPrsCd.value(1))),
            QStringLiteral("1"));
}

#include "../app/patients/KladrFixture.h"
#include "AppProc.h"
#include "Addr.h"
#include "CheckListBox.h"
#include "DMAddr.h"
#include "LoadKladr.h"
#include "LookupEh.h"
#include "PersUchEdt.h"
#include "RepRecorder.h"
#include "RepReport.h"
#include "UframeAddr.h"
#include "UframePrsUch.h"
#include <QCheckBox>
#include <QFile>

namespace {
// The classifier of data/kladr.csv as the files of its load.
TKladrDbfSet ClinicKladr() {
  TKladrDbfSet set;
  QFile f(qEnvironmentVariable("CORVINA_SOURCE_DIR") + QStringLiteral("/tests/scenario/data/kladr.csv"));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
    const QStringList v = line.trimmed().split(u';');
    if (v[0] == QLatin1String("SOCRBASE")) set.SocrBase.push_back(v.mid(1));
    else if (v[0] == QLatin1String("KLADR")) set.Kladr.push_back({v[1], v[2], v[3], v[4], v[5]});
    else if (v[0] == QLatin1String("STREET")) set.Street.push_back({v[1], v[2], v[3]});
  }
  return set;
}

// A patient's registration address: town (or district and settlement), street, house; the district it lies in.
struct TClinicAddress {
  int Patient;
  const char *Distr, *Town, *NasPn, *Street, *House;
  int Uch;
};
const TClinicAddress cAddresses[] = {
    {1, "", "7200000100000", "", "72000001000000100", "12", 1},
    {2, "", "7200000100000", "", "72000001000000200", "5", 1},
    {3, "7201900000000", "", "7201900002300", "72019000023000100", "3", 2},
};
}  // namespace

// The classifier loaded by "Загрузка КЛАДР" of the main menu (region 72
// ticked in its dialog); the addresses of three patients picked on the
// card's registration-address page from it, with the house typed; the
// district found by that address in the card's district editor
// ("Определить по адресу") from the districts' house lists.
TEST_F(ClinicMonthTest, RegistrarsEnterTheAddressesAndDistrictsOnTheCard) {
  AdministratorSetsUpTheClinic();
  RegistrarsRegisterThePatients();
  QTemporaryDir tmp;
  const QString dir = tmp.filePath(QStringLiteral("kladr"));
  ClinicKladr().Write(dir);
  const TPrivVar saved = *gPrivVar;
  const auto restore = qScopeGuard([&] { *gPrivVar = saved; });
  gPrivVar->DirKLADR = dir;
  gPrivVar->DtWork = QDate(2024, 3, 1);
  // The load's message log on a template of a folder of the test, not shown.
  QDir().mkpath(tmp.filePath(QStringLiteral("Report")));
  ASSERT_TRUE(QFile::copy(qEnvironmentVariable("CORVINA_SOURCE_DIR") + QStringLiteral("/Report/MsgLog.fr3"),
                          tmp.filePath(QStringLiteral("Report/MsgLog.fr3"))));
  SetReportDir(tmp.filePath(QStringLiteral("Report")));
  TRepRecorder recorder;
  RepSetRecorder(&recorder);
  const TRepShowHandler oldShow = RepSetShowHandler([](TfrxReport&) {});
  const auto reports = qScopeGuard([&] {
    RepSetShowHandler(oldShow);
    RepSetRecorder(nullptr);
    SetReportDir(QString());
  });
  MsgRecorder boxes(true);
  TClinicMainWindow main(DbPath(), DtMdObj());
  OnModal<TfrmLoadKladr>([](TfrmLoadKladr* d) {
    d->btnDbfRgn->click();
    for (int i = 0; i < d->chLstBxRgn->count(); ++i)
      d->chLstBxRgn->SetChecked(i, d->chLstBxRgn->item(i)->text().startsWith(QLatin1String("72")));
    d->accept();
  });
  main.Run("Сервис|Дополнительные возможности|Загрузка КЛАДР");
  ASSERT_FALSE(boxes.Texts().isEmpty());
  EXPECT_TRUE(boxes.Texts().last().startsWith(QStringLiteral("Загрузка КЛАДР завершена\nДобавлено: 9"))) << boxes.Texts().join(" | ").toStdString();
  EXPECT_EQ(Value("SELECT COUNT(*) FROM KLADR") + "|" + Value("SELECT COUNT(*) FROM STRT"), QStringLiteral("4|5"));
  boxes.Clear();
  RunClinicScript(Db(), QStringLiteral("districts.sql"));

  gDtMdAddr = new TDtMdAddr(nullptr, DtMdObj());
  const auto addr = qScopeGuard([] {
    delete gDtMdAddr;
    gDtMdAddr = nullptr;
  });
  TDtMdPers dm(nullptr, DtMdObj());
  const auto pick = [](QPushButton* button, const QString& code) {
    if (code.isEmpty()) return;
    ASSERT_TRUE(button->isEnabled()) << code.toStdString();
    bool shown = false;
    OnModal<TfrmLookupEh>([code, &shown](TfrmLookupEh* dlg) {
      shown = true;
      TDataSet* ds = dlg->LookupDataSet();
      EXPECT_TRUE(ds->Locate(ds->Field(0)->FieldName(), code, 0)) << code.toStdString();
      dlg->btnOk->click();
    });
    button->click();
    EXPECT_TRUE(shown) << code.toStdString();
  };
  for (const TClinicAddress& a : cAddresses) {
    SCOPED_TRACE(a.Patient);
    const int prsCd = FPrsCd.value(a.Patient);
    dm.Person->Clear();
    dm.Person->SetId(prsCd);
    ASSERT_NE(dm.OpenPrsEdt(prsCd), nullptr);
    dm.IBqryPersEdt->Edit();
    std::unique_ptr<TfrmPersEdt> card(TFormBase::CreateObj<TfrmPersEdt>(nullptr, DtMdObj()));
    card->SetDtMdPers(&dm);
    card->SetEdtMode(1);
    card->show();
    card->ShowPage(2);
    TframeAddr* f = card->frameAddrReg;
    if (!f->chBxUseKladr->isChecked()) f->chBxUseKladr->click();
    pick(f->btnRgn, QStringLiteral("7200000000000"));
    pick(f->btnDistr, QString::fromLatin1(a.Distr));
    pick(f->btnTown, QString::fromLatin1(a.Town));
    pick(f->btnNasPn, QString::fromLatin1(a.NasPn));
    pick(f->btnStrt, QString::fromLatin1(a.Street));
    f->edHs->setText(QString::fromLatin1(a.House));
    f->FrameExit();
    // The district page: a new district, found by the registration address.
    card->ShowPage(8);
    QString found;
    OnModal<TfrmPersUchEdt>([&](TfrmPersUchEdt* e) {
      e->dbEdDtBeg->setText(QStringLiteral("01.03.2024"));
      TFieldBinder::Of(e->dbEdDtBeg)->Store();
      e->chBxRegAddr->setChecked(true);
      e->btnFindUch->click();
      found = e->cmbBxUch->currentText();
      e->btnOk->click();
      if (e->isVisible()) e->reject();
    });
    card->framePrsUch->actIns->trigger();
    EXPECT_FALSE(found.isEmpty()) << boxes.Texts().join(" | ").toStdString();
    card->actOk->trigger();
    EXPECT_EQ(card->result(), QDialog::Accepted) << boxes.Texts().join(" | ").toStdString();
    const QString street = QString::fromLatin1(a.Street);
    const QString place = QString::fromLatin1(*a.NasPn ? a.NasPn : a.Town);
    EXPECT_EQ(Rows(QStringLiteral("SELECT K.CODE, S.CODE, P.PRS_HS_NMB_REG FROM PERSON P JOIN KLADR K ON K.ADDR_ID = "
                                  "P.ADDR_ID_REG JOIN STRT S ON S.STRT_ID = P.STRT_ID_REG WHERE P.PRS_CD = %1")
                       .arg(prsCd)),
              QStringList{QStringLiteral("%1,%2,%3").arg(place, street, QString::fromLatin1(a.House))});
    EXPECT_EQ(Rows(QStringLiteral("SELECT UCH_CD, PRSUCH_DT_BEG FROM PERSUCH WHERE PRS_CD = %1").arg(prsCd)),
              QStringList{QStringLiteral("%1,01.03.2024").arg(a.Uch)});
  }
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(" | ").toStdString();
}
