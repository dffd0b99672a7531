// The patient data module on a fresh database: opening a stored and a new
// patient, the field rules of the edit row, and the save of the whole card
// in one transaction (refusals, duplicates, a record the server refuses).
#include "PersFixture.h"

#include "AppProc.h"
#include "ClientDataSet.h"
#include "DMObj.h"
#include "DMPers.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "UnPersHist.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <gtest/gtest.h>

namespace {
const char* const cAddrCols[] = {"ADDR_ID", "STRT_ID", "PRS_ADDR", "PRS_HS_NMB", "PRS_HS_LIT",
                                 "PRS_CRPS_NMB", "PRS_CRPS_LIT", "PRS_STRN_NMB", "PRS_STRN_LIT", "PRS_KV"};
}  // namespace

class DMPersTest : public PersTest {};

TEST_F(DMPersTest, OpensAStoredPatientIntoTheRowAndPerson) {
  // The residence address is a classifier entry with an active street; the registration one has none.
  ExecCommitted({"INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR, KLADR_ACTIVE) VALUES (21, '7200000100000', 'Тюмень', 'г', 1)",
                 "INSERT INTO STRT (STRT_ID, CODE, NAME, SOCR, STRT_ACTIVE) VALUES (22, '72000001000000100', 'Мира', 'ул', 1)"});
  TIBQuery* q = Dm->OpenPrsEdt(cIvanova);
  ASSERT_NE(q, nullptr) << Boxes.Texts().join('\n').toStdString();
  EXPECT_EQ(q->FieldValue("PRS_SURNAME").toString(), QStringLiteral("Иванова"));
  EXPECT_EQ(q->FieldValue("PRS_PATRONYMIC").toString(), QStringLiteral("Петровна"));
  const QDate today = QDate::currentDate();
  EXPECT_EQ(q->FieldValue("PRS_AGE").toInt(), today.year() - 1980 - (today < QDate(today.year(), 3, 15) ? 1 : 0));
  EXPECT_EQ(Dm->Person->Id(), cIvanova);
  EXPECT_EQ(Dm->Person->Hist()->Name(), QStringLiteral("Анна"));
  EXPECT_EQ(Dm->Person->DtBirth(), QDate(1980, 3, 15));
  // The dated records and the name history open with the row and close with it.
  EXPECT_TRUE(Dm->IBqryPersInsEdt->Active());
  EXPECT_TRUE(Dm->IBQryPersLPUEdt->Active());
  EXPECT_EQ(Dm->IBqryPersHist->RecordCount(), 1);
  EXPECT_EQ(Dm->AddrRegLabel.Bold, true);
  EXPECT_EQ(Dm->AddrRegLabel.Color, TAddrColor::Red);  // no active classifier entry behind the id
  q->Edit();
  q->FieldByName("ADDR_ID_REG")->SetValue(VarNull());
  EXPECT_FALSE(Dm->AddrRegLabel.Bold);
  EXPECT_EQ(Dm->AddrRegLabel.Color, TAddrColor::None);
  EXPECT_TRUE(Dm->AddrRegLabel.Text.contains(QStringLiteral("ул. Ленина"))) << Dm->AddrRegLabel.Text.toStdString();
  EXPECT_TRUE(Dm->AddrPlcLabel.Bold);
  EXPECT_EQ(Dm->AddrPlcLabel.Color, TAddrColor::Navy);
  q->Cancel();
  EXPECT_FALSE(Dm->IsPrsModified());
  EXPECT_TRUE(Dm->IsPrsSaved());
  q->Edit();
  q->FieldByName("PRS_INN")->SetValue("720000000001");
  EXPECT_TRUE(Dm->IsPrsModified());
  q->Cancel();
  Dm->Person->Hist()->SetName("Анастасия");
  EXPECT_TRUE(Dm->IsPrsModified());
  Dm->OpenPrsHist(Dm->Person->Hist()->Id());
  EXPECT_EQ(Dm->IBqryPersHist->FieldValue("USER_NAME").toString(), "SYSDBA");
  q->Close();
  EXPECT_FALSE(Dm->IBqryPersInsEdt->Active());
  EXPECT_FALSE(Dm->IBqryPersHist->Active());
}

TEST_F(DMPersTest, ANewPatientTakesTheParentsSurnameAndAddressesButNotTheName) {
  Dm->SetPrsCdPar(cIvanova);
  TIBQuery* q = Dm->OpenPrsEdt(-1);
  ASSERT_NE(q, nullptr);
  q->Insert();
  EXPECT_EQ(q->FieldValue("PRS_SURNAME").toString(), QStringLiteral("Иванова"));
  EXPECT_TRUE(VarIsNull(q->FieldValue("PRS_NAME")));
  EXPECT_TRUE(VarIsNull(q->FieldValue("PRS_PATRONYMIC")));
  EXPECT_EQ(q->FieldValue("PRS_SEX").toString(), QStringLiteral("Ж"));
  EXPECT_EQ(q->FieldValue("PRS_ANONIM").toInt(), 0);
  EXPECT_EQ(Dm->Person->Hist()->Surname(), QStringLiteral("Иванова"));
  EXPECT_EQ(Dm->Person->Id(), -1);
  const QStringList expected{"11", "12", "ул. Ленина", "5", "А", "2", "Б", "3", "В", "7",
                             "21", "22", "ул. Мира", "15", "Г", "4", "Д", "6", "Е", "8"};
  int i = 0;
  for (const char* sfx : {"_REG", "_PLC"})
    for (const char* c : cAddrCols) {
      const QString name = QLatin1String(c) + QLatin1String(sfx);
      EXPECT_EQ(q->FieldByName(name)->AsString(), expected[i++]) << name.toStdString();
    }
  // Without a parent the row starts empty but for the defaults.
  q->Cancel();
  Dm->SetPrsCdPar(-1);
  q->Insert();
  EXPECT_TRUE(VarIsNull(q->FieldValue("PRS_SURNAME")));
  EXPECT_TRUE(VarIsNull(q->FieldValue("ADDR_ID_REG")));
  EXPECT_EQ(q->FieldValue("PRS_SEX").toString(), QStringLiteral("Ж"));
}

TEST_F(DMPersTest, DocumentSeriesFollowsThePatternOfItsType) {
  TIBQuery* q = Dm->OpenPrsEdt(cIvanova);
  ASSERT_NE(q, nullptr);
  q->Edit();
  const struct {
    int Dcm;
    const char* Typed;
    QVariant Stored;  // Null for refused and blank texts
    bool Refused;
  } cases[] = {
      {1, "45", "45", false},           {1, "4 5", "45", false},         {14, "1234", "12 34", false},
      {14, "12 34", "12 34", false},    {14, " 1 2 3 4 ", "12 34", false}, {2, "123456", "123456", false},
      {4, "1234567", "1234567", false}, {3, "iv-аб", "IV-АБ", false},   {14, "   ", VarNull(), false},
      {14, "123", VarNull(), true},     {3, "12", VarNull(), true},      {4, "12345", VarNull(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    q->FieldByName("DCMPRS_ID")->SetValue(c.Dcm);
    TField* ser = q->FieldByName("PRS_PASP_SER");
    ser->SetValue(VarNull());
    if (c.Refused) {
      EXPECT_THROW(ser->SetText(QString::fromUtf8(c.Typed)), Exception);
      EXPECT_TRUE(ser->IsNull());
    } else {
      ser->SetText(QString::fromUtf8(c.Typed));
      EXPECT_EQ(ser->Value(), c.Stored);
      EXPECT_EQ(VarIsNull(ser->Value()), VarIsNull(c.Stored));
    }
  }
  EXPECT_EQ(q->FieldValue("DCMPRS_NAME").toString(), QStringLiteral("Семь цифр"));
}

TEST_F(DMPersTest, FieldRulesOfTheEditRow) {
  ExecCommitted({"INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG) VALUES (50, 100, 5, '01.02.2020')",
                 "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, SCST_ID, PRSSCST_DT_BEG, PRSSCST_JOB_NAME, PRSSCST_SER, "
                 "PRSSCST_NMB, PRSSCST_CLASS) VALUES (60, 100, 1, '01.01.2020', 'Завод', 'АА', '12', '3')",
                 "INSERT INTO PERSPRVLG (PRSPRVLG_ID, PRS_CD, PRVLG_ID, PRSPRVLG_NMB, PRSPRVLG_DT_BEG) "
                 "VALUES (70, 100, 1, '5', '01.02.2021')"});
  TIBQuery* q = Dm->OpenPrsEdt(cIvanova);
  ASSERT_NE(q, nullptr);
  q->Edit();
  // Blank texts store Null.
  for (const char* c : {"PRS_PASP_NMB", "PRS_PASP_DESCR", "PRS_INN"}) {
    q->FieldByName(c)->SetText("  ");
    EXPECT_TRUE(q->FieldByName(c)->IsNull()) << c;
  }
  q->FieldByName("PRS_PASP_DT")->SetText("  .  .    ");
  EXPECT_TRUE(q->FieldByName("PRS_PASP_DT")->IsNull());
  q->FieldByName("DSUN_CD_PATAL_ANATOM")->SetText(" ");
  EXPECT_TRUE(q->FieldByName("DSUN_CD_PATAL_ANATOM")->IsNull());
  // E-mail needs "@".
  try {
    q->FieldByName("PRS_E_MAIL")->SetValue("anna.mail.ru");
    FAIL() << "an address without @ was taken";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Для электронной почты отсутствует обязательный символ '@'!"));
  }
  EXPECT_TRUE(q->FieldByName("PRS_E_MAIL")->IsNull());
  q->FieldByName("PRS_E_MAIL")->SetValue("anna@mail.ru");
  // A changed district key re-reads the district columns; Null clears them.
  q->FieldByName("PRSUCH_ID")->SetValue(50);
  EXPECT_EQ(q->FieldValue("UCH_CD").toInt(), 5);
  EXPECT_EQ(q->FieldValue("UCH_NAME").toString(), QStringLiteral("Участок 5"));
  EXPECT_EQ(q->FieldByName("C_UCH_DESCR")->AsString(), QStringLiteral("5, Участок 5 Дата нач: 01.02.2020"));
  q->FieldByName("PRSUCH_ID")->SetValue(VarNull());
  EXPECT_TRUE(q->FieldByName("UCH_CD")->IsNull());
  EXPECT_TRUE(q->FieldByName("PRSUCH_DT_BEG")->IsNull());
  // The current social status and privilege are described from their rows.
  q->FieldByName("PRSSCST_ID")->SetValue(60);
  EXPECT_EQ(q->FieldByName("C_SCST_DESCR")->AsString(), QStringLiteral("Работающий; Сер:АА №:12; Класс:3"));
  q->FieldByName("PRSPRVLG_ID")->SetValue(70);
  EXPECT_EQ(q->FieldByName("C_PRVLG_DESCR")->AsString(), QStringLiteral("010 Ветеран труда №:5 с:01.02.2021"));
  q->FieldByName("PRSPRVLG_ID")->SetValue(VarNull());
  EXPECT_EQ(q->FieldByName("C_PRVLG_DESCR")->AsString(), QString());
  // A birth date gives the age on the work date.
  q->FieldByName("PRS_DT_BITH")->SetValue(QDate(2000, 6, 2));
  EXPECT_EQ(q->FieldValue("PRS_AGE").toInt(), 23);
  EXPECT_EQ(Dm->Person->Age(), 23);
}

TEST_F(DMPersTest, AnUnusableAddressOrAnOverlapSavesNothing) {
  NewPatient("Сидорова", "Мария", "Ивановна", "Ж", QDate(1990, 5, 6));
  Dm->SetAddrValid(false);
  EXPECT_FALSE(Dm->SavePrs());
  EXPECT_TRUE(Boxes.Boxes().empty());
  Dm->SetAddrValid(true);
  TIBQuery* st = Dm->IBqryPersScStEdt;
  for (const QDate& d : {QDate(2020, 1, 1), QDate(2021, 1, 1)}) {
    st->Append();
    Set(st, {{"SCST_CD", "01"}, {"PRSSCST_DT_BEG", d}});
    st->Post();
  }
  EXPECT_FALSE(Dm->SavePrs());
  EXPECT_EQ(Boxes.Last(), QStringLiteral("Социальный статус: Количество открытых периодов равно: 2"));
  EXPECT_EQ(Count("PERSON"), 2);
  EXPECT_EQ(Count("PERSSOCST"), 0);
  EXPECT_EQ(Dm->IBqryPersEdt->State(), dsInsert);
}

TEST_F(DMPersTest, ANewPatientIsWrittenWithHisRecordsInOneSave) {
  NewPatient("Сидорова", "Мария", "Ивановна", "Ж", QDate(1990, 5, 6));
  TIBQuery* ins = Dm->IBqryPersInsEdt;
  ins->Append();
  Set(ins, {{"TPP_CD", 2}, {"INSC_CD", 2}, {"PRSINS_POLICY_NMB", "D-100"}, {"PRSINS_DT_BEG", QDate(2023, 1, 1)}});
  ins->Post();
  TIBQuery* st = Dm->IBqryPersScStEdt;
  st->Append();
  Set(st, {{"SCST_CD", "01"}, {"PRSSCST_DT_BEG", QDate(2015, 1, 1)}, {"PRSSCST_DT_END", QDate(2019, 12, 31)}});
  st->Post();
  st->Append();
  Set(st, {{"SCST_CD", "02"}, {"PRSSCST_DT_BEG", QDate(2020, 1, 1)}});
  st->Post();
  TIBQuery* uch = Dm->IBqryPersUchEdt;
  uch->Append();
  uch->FieldByName("UCH_CD")->SetValue(6);
  uch->Post();
  TIBQuery* inv = Dm->IBqryPersInvEdt;
  inv->Append();
  inv->FieldByName("INV_ID")->SetValue(2);
  inv->Post();
  TIBQuery* lpu = Dm->IBQryPersLPUEdt;
  lpu->Append();
  lpu->FieldByName("LPU_ID")->SetValue(1);
  EXPECT_EQ(lpu->FieldValue("LPU_NAME").toString(), QStringLiteral("Городская поликлиника"));
  lpu->Post();
  TIBQuery* crd = Dm->IBqryPersCrdEdt;
  crd->Append();
  crd->FieldByName("PODR_CD_JOIN")->SetValue("02");
  crd->FieldByName("PRSCRD_NMB")->SetText("55");
  crd->Post();

  ASSERT_TRUE(Dm->SavePrs()) << Errors.Messages.join('\n').toStdString() << Boxes.Texts().join('\n').toStdString();
  const int id = Dm->Person->Id();
  ASSERT_GT(id, 0);
  EXPECT_NE(id, cIvanova);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT REC_STATUS FROM PERSON WHERE PRS_CD = %1").arg(id)).toString(), "I");
  EXPECT_EQ(Scalar(QStringLiteral("SELECT PRS_SURNAME || ' ' || PRS_NAME || ' ' || USER_ID FROM PERSHIST "
                                  "WHERE PRS_ID = %1").arg(id)).toString(),
            QStringLiteral("Сидорова Мария 1"));
  const QString mine = QStringLiteral("PRS_CD = %1").arg(id);
  EXPECT_EQ(Count("PERSSOCST", mine), 2);
  EXPECT_EQ(Scalar("SELECT COUNT(DISTINCT PRSSCST_ID) FROM PERSSOCST WHERE PRSSCST_ID > 0").toInt(), 2);
  EXPECT_EQ(Count("PERSINS", mine), 1);
  EXPECT_EQ(Count("PERSUCH", mine), 1);
  EXPECT_EQ(Count("PERSINV", mine), 1);
  EXPECT_EQ(Count("PERSLPU", QStringLiteral("PRS_ID = %1").arg(id)), 1);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT PRSCRD_NMB FROM PERSCRD WHERE %1").arg(mine)).toString(), "55");
  // The row is reopened with what was stored, in edit, with its records.
  TIBQuery* q = Dm->IBqryPersEdt;
  EXPECT_EQ(q->State(), dsEdit);
  EXPECT_EQ(q->FieldValue("PRS_CD").toInt(), id);
  EXPECT_EQ(q->FieldValue("REC_STATUS").toString(), "I");
  EXPECT_EQ(q->FieldValue("PRS_SURNAME").toString(), QStringLiteral("Сидорова"));
  EXPECT_EQ(st->RecordCount(), 2);
  EXPECT_FALSE(st->UpdatesPending());
  EXPECT_TRUE(Dm->IsPrsSaved());
  // Saved again as an edited patient.
  q->FieldByName("PRS_PHONE_HOME")->SetValue("123-45-67");
  ASSERT_TRUE(Dm->SavePrs());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT REC_STATUS || PRS_PHONE_HOME FROM PERSON WHERE %1").arg(mine)).toString(),
            "U123-45-67");
  EXPECT_EQ(Count("PERSHIST", QStringLiteral("PRS_ID = %1").arg(id)), 1);
}

TEST_F(DMPersTest, ADuplicateNewPatientWritesNothing) {
  NewPatient("Иванова", "Анна", "Петровна", "Ж", QDate(1980, 3, 15));
  TIBQuery* st = Dm->IBqryPersScStEdt;
  st->Append();
  Set(st, {{"SCST_CD", "01"}, {"PRSSCST_DT_BEG", QDate(2020, 1, 1)}});
  st->Post();
  EXPECT_FALSE(Dm->SavePrs());
  ASSERT_FALSE(Boxes.Boxes().empty());
  EXPECT_TRUE(Boxes.Last().contains(QStringLiteral("Пациент: 100, Иванова Анна Петровна, Ж, 15.03.1980 уже существует!")))
      << Boxes.Last().toStdString();
  EXPECT_EQ(Count("PERSON"), 2);
  EXPECT_EQ(Count("PERSHIST"), 2);
  EXPECT_EQ(Count("PERSSOCST"), 0);
  EXPECT_EQ(Dm->Person->Id(), -1);
  EXPECT_EQ(Dm->IBqryPersEdt->State(), dsInsert);
}

TEST_F(DMPersTest, ARecordTheServerRefusesRollsTheWholeCardBack) {
  ExecCommitted({"ALTER TABLE PERSINS ADD CONSTRAINT PERSINS_TEST_REFUSAL CHECK (PRSINS_POLICY_NMB <> 'ОТКАЗ')"});
  NewPatient("Сидорова", "Мария", "Ивановна", "Ж", QDate(1990, 5, 6));
  TIBQuery* st = Dm->IBqryPersScStEdt;
  st->Append();
  Set(st, {{"SCST_CD", "01"}, {"PRSSCST_DT_BEG", QDate(2020, 1, 1)}});
  st->Post();
  TIBQuery* crd = Dm->IBqryPersCrdEdt;  // cards are written before policies
  crd->Append();
  crd->FieldByName("PODR_CD_JOIN")->SetValue("02");
  crd->FieldByName("PRSCRD_NMB")->SetText("77");
  crd->Post();
  TIBQuery* ins = Dm->IBqryPersInsEdt;
  ins->Append();
  Set(ins, {{"TPP_CD", 2}, {"INSC_CD", 2}, {"PRSINS_POLICY_NMB", "ОТКАЗ"}, {"PRSINS_DT_BEG", QDate(2023, 1, 1)}});
  ins->Post();
  EXPECT_FALSE(Dm->SavePrs());
  ASSERT_EQ(Errors.Messages.size(), 1) << Boxes.Texts().join('\n').toStdString();
  EXPECT_TRUE(Errors.Messages[0].startsWith(QStringLiteral("<Полис>"))) << Errors.Messages[0].toStdString();
  EXPECT_TRUE(Boxes.Boxes().empty()) << Boxes.Texts().join('\n').toStdString();
  EXPECT_EQ(Count("PERSON"), 2);
  EXPECT_EQ(Count("PERSHIST"), 2);
  EXPECT_EQ(Count("PERSSOCST"), 0);
  // The row is new again, with what was typed and without the defaults run
  // anew; the records stay pending.
  TIBQuery* q = Dm->IBqryPersEdt;
  EXPECT_EQ(q->State(), dsInsert);
  EXPECT_EQ(q->FieldByName("PRS_DT_BITH")->AsDate(), QDate(1990, 5, 6));
  EXPECT_TRUE(q->FieldByName("PRS_CD")->IsNull());
  EXPECT_EQ(Dm->Person->Id(), -1);
  EXPECT_EQ(Count("PERSCRD"), 0);
  EXPECT_TRUE(st->UpdatesPending());
  EXPECT_TRUE(crd->UpdatesPending());
  // Corrected, the same card is written whole.
  ins->Edit();
  ins->FieldByName("PRSINS_POLICY_NMB")->SetValue("D-200");
  ins->Post();
  ASSERT_TRUE(Dm->SavePrs()) << Errors.Messages.join('\n').toStdString();
  const QString mine = QStringLiteral("PRS_CD = %1").arg(Dm->Person->Id());
  EXPECT_EQ(Count("PERSSOCST", mine), 1);
  EXPECT_EQ(Count("PERSINS", mine), 1);
  EXPECT_EQ(Count("PERSCRD", mine), 1);
  EXPECT_EQ(Count("PERSON"), 3);
}

TEST_F(DMPersTest, AnEditedPatientWhoseRecordIsRefusedReturnsToEdit) {
  ExecCommitted({"ALTER TABLE PERSINS ADD CONSTRAINT PERSINS_TEST_REFUSAL CHECK (PRSINS_POLICY_NMB <> 'ОТКАЗ')"});
  TIBQuery* q = Dm->OpenPrsEdt(cIvanova);
  ASSERT_NE(q, nullptr);
  q->Edit();
  q->FieldByName("PRS_PHONE_HOME")->SetValue("111");
  TIBQuery* ins = Dm->IBqryPersInsEdt;
  ins->Append();
  Set(ins, {{"TPP_CD", 2}, {"INSC_CD", 2}, {"PRSINS_POLICY_NMB", "ОТКАЗ"}, {"PRSINS_DT_BEG", QDate(2023, 1, 1)}});
  ins->Post();
  EXPECT_FALSE(Dm->SavePrs());
  EXPECT_EQ(q->State(), dsEdit);
  EXPECT_EQ(q->FieldValue("PRS_PHONE_HOME").toString(), "111");
  EXPECT_EQ(Count("PERSON", "PRS_CD = 100 AND PRS_PHONE_HOME IS NULL"), 1);
  EXPECT_EQ(Dm->Person->Id(), cIvanova);
  ASSERT_EQ(Errors.Messages.size(), 1);
  EXPECT_TRUE(Errors.Messages[0].startsWith(QStringLiteral("<Полис>")));
}

TEST_F(DMPersTest, ARecordListAppliedOnItsOwnIsWrittenOnce) {
  ASSERT_NE(Dm->OpenPrsEdt(cIvanova), nullptr);
  TIBQuery* ins = Dm->IBqryPersInsEdt;
  ins->Append();
  Set(ins, {{"TPP_CD", 2}, {"INSC_CD", 2}, {"PRSINS_POLICY_NMB", "D-1"}, {"PRSINS_DT_BEG", QDate(2023, 1, 1)}});
  ASSERT_TRUE(PostAndApplyUpdates(DtMdObj()->IBTrWrite(), ins));
  EXPECT_FALSE(ins->UpdatesPending());
  EXPECT_GT(ins->FieldValue("PRSINS_ID").toInt(), 0);
  ASSERT_TRUE(Dm->SavePrs());
  EXPECT_EQ(Count("PERSINS", "PRS_CD = 100"), 1);
}

TEST_F(DMPersTest, BadInputIsRefusedWithItsMessageAndWritesNothing) {
  // A name part longer than its column.
  NewPatient(QString(41, QChar(0x0416)), "Мария", QString(), "Ж", QDate(1990, 5, 6));
  EXPECT_FALSE(Dm->SavePrs());
  EXPECT_FALSE(Boxes.Boxes().empty());
  EXPECT_TRUE(Boxes.Last().contains(QStringLiteral("Пациент"))) << Boxes.Last().toStdString();
  EXPECT_EQ(Count("PERSON"), 2);
  EXPECT_EQ(Count("PERSHIST"), 2);
  EXPECT_EQ(Dm->IBqryPersEdt->State(), dsInsert);
  // A code no reference row has: the validator's message, the value not taken.
  TIBQuery* st = Dm->IBqryPersScStEdt;
  st->Append();
  try {
    st->FieldByName("SCST_CD")->SetValue("99");
    FAIL() << "an unknown status was taken";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Значение поля 'Соц статус' не найдено в справочнике 'Социальный статус'"));
  }
  EXPECT_TRUE(st->FieldByName("SCST_CD")->IsNull());
  EXPECT_EQ(st->State(), dsInsert);
}
