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
