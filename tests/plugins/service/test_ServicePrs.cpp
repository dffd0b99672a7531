// The corrections of patient master data, the additional realisation of
// contracts and the change-log cleaning, through their slots on the
// interface object in process (message boxes recorded, journals on the
// report recorder) on the substitutions' fixture.
#include "DMServiceDLL.h"
#include "DTools2Text.h"
#include "MsgRecorder.h"
#include "ServiceRows.h"
#include "SubstTest.h"
#include "VarUtils.h"

#include <gtest/gtest.h>

namespace {
QString prsTestErrors(const QStringList& errors) { return errors.join(QLatin1Char('\n')); }
}  // namespace

class ServicePrs : public SubstTest {
protected:
  // The values of an expression over a table's rows in an order, as "a,b,c" (NULL: "-").
  QString Rows(const QString& table, const QString& expr, const QString& order) {
    return Value(QStringLiteral("SELECT LIST(V, ',') FROM (SELECT COALESCE(CAST(%1 AS VARCHAR(200)), '-') AS V FROM %2 "
                                "ORDER BY %3)")
                     .arg(expr, table, order))
        .toString();
  }
};

// ---- professions of working patients ------------------------------------------

// Patients 1 to 6, one item each on 10.05.2024 (professions 501 and 502):
// 1 two cases of different professions that day and no period (one new
// period of 501); 2 two periods valid that day (unchanged); 3 a period
// without profession (gets 501); 4 a period of 501 (nothing); 5 a period of
// 502 begun that day (replaced by 501); 6 a period of 502 begun earlier
// with its employer and status (a new period copying them, the old one
// ended the day before). A second run finds nothing to do.
TEST_F(ServicePrs, ProfessionsOfWorkingPatients) {
  WorkingPatientRows(Db());
  const auto periods = [this] {
    return Value(QStringLiteral(
                     "SELECT LIST(R, '; ') FROM (SELECT PRS_CD || ':' || COALESCE(PRFS_ID, '-') || ':' || PRSSCST_DT_BEG || "
                     "':' || COALESCE(PRSSCST_DT_END, '-') || ':' || SCST_ID || ':' || COALESCE(JOB_ID, '-') || ':' || "
                     "COALESCE(PRSSCST_JOB_NAME, '-') AS R FROM PERSSOCST ORDER BY PRS_CD, PRSSCST_DT_BEG, PRSSCST_ID)"))
        .toString();
  };
  const QString before = periods();
  MsgRecorder boxes;
  TJournal journal;
  // An unknown code stops before any change.
  EXPECT_FALSE(Obj->CorrPrsScStWork(" X "));
  EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("Код: -1; Значение социального статуса в кодом ' X ' не найдено!")));
  EXPECT_EQ(periods(), before);
  boxes.Clear();

  EXPECT_TRUE(Obj->CorrPrsScStWork("W"));
  EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("Подстановка прошла успешно. Показать журнал изменений?")));
  EXPECT_EQ(journal.Shows, 1);
  EXPECT_EQ(journal.Title(), QStringLiteral("Список откорректированных данных"));
  EXPECT_EQ(journal.Lines(), (QStringList{QStringLiteral("1; Новая запись. Код: 1; Дата нач: 10.05.2024"),
                                          QStringLiteral("3; Изменение. Код: 3; Дата нач: 01.01.2020"),
                                          QStringLiteral("5; Изменение. Код: 5; Проф: 501"),
                                          QStringLiteral("6; Новая запись. Код: 6; Дата нач: 10.05.2024"),
                                          QStringLiteral("6; Изменение. Код: 6; Дата нач: 01.01.2020; Дата кон: 09.05.2024"),
                                          QString()}));
  EXPECT_EQ(periods(), QStringLiteral("1:501:2024-05-10:-:1:-:-; 2:-:2020-01-01:-:2:-:-; 2:-:2024-01-01:2024-12-31:2:-:-; "
                                      "3:501:2020-01-01:-:2:-:-; 4:501:2020-01-01:-:2:-:-; 5:501:2024-05-10:-:2:-:-; "
                                      "6:502:2020-01-01:2024-05-09:2:7:Завод; 6:501:2024-05-10:-:2:7:Завод"));
  // Cancel shows no journal; the second run has nothing to do.
  boxes.Clear();
  ExecCommitted({"UPDATE PERSSOCST SET PRFS_ID = NULL WHERE PRSSCST_ID = 3"});
  boxes.QueueAnswer(false);
  EXPECT_TRUE(Obj->CorrPrsScStWork("W"));
  EXPECT_EQ(journal.Shows, 1);
  boxes.Clear();
  EXPECT_TRUE(Obj->CorrPrsScStWork("W"));
  EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("Подстановок не было. Все данные актуальны.")));
  EXPECT_TRUE(Errors.Messages.isEmpty()) << prsTestErrors(Errors.Messages).toStdString();
}

// ---- social status, its end dates --------------------------------------------

// Patients without a period get the status from their birth date; the end
// dates close each open period that a later one follows; a second run of
// the end dates changes nothing.
TEST_F(ServicePrs, SocialStatusAndEndDates) {
  SocialStatusRows(Db());
  MsgRecorder boxes;
  EXPECT_FALSE(Obj->SetPrsScStByCd("99"));
  EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("Код: -1; Значение социального статуса в кодом '99' не найдено!")));
  boxes.Clear();
  EXPECT_TRUE(Obj->SetPrsScStByCd(" 12 "));
  EXPECT_TRUE(boxes.Boxes().empty());
  const auto rows = [this] {
    return Rows(QStringLiteral("PERSSOCST"), QStringLiteral("PRS_CD || ':' || PRSSCST_DT_BEG || ':' || COALESCE(PRSSCST_DT_END, '-')"),
                  QStringLiteral("PRS_CD, PRSSCST_DT_BEG"));
  };
  EXPECT_EQ(rows(), QStringLiteral("1:1988-06-15:-,2:2010-01-01:-,2:2012-01-01:2012-06-30,2:2015-03-01:-,3:1987-12-20:-"));
  for (int run = 0; run < 2; ++run) {
    EXPECT_TRUE(Obj->UpdPrsScStDtEnd());
    EXPECT_EQ(rows(),
              QStringLiteral("1:1988-06-15:-,2:2010-01-01:2011-12-31,2:2012-01-01:2012-06-30,2:2015-03-01:-,3:1987-12-20:-"));
  }
  EXPECT_TRUE(Errors.Messages.isEmpty()) << prsTestErrors(Errors.Messages).toStdString();
}

// ---- SNILS, house keys, residence address ---------------------------------------

TEST_F(ServicePrs, SnilsHouseKeysAndResidenceAddress) {
  SnilsAddressRows(Db());
  std::int32_t count = -1;
  EXPECT_TRUE(Obj->FormatSNILS(&count));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(Column(QStringLiteral("PERSON"), QStringLiteral("PRS_SNILS"), QStringLiteral("PRS_CD")),
            QStringLiteral("123-456-789 01,001-234-567 89,abc,123456789012"));

  MsgRecorder boxes;
  Obj->UpdAddrHouseNmb();
  EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("Обновление составного поля номера дома прошло успешно")));
  QString key5A, key9, key3, key72;
  HsKeyMake(5, QStringLiteral("А"), VarNull(), VarNull(), VarNull(), VarNull(), key5A);
  HsKeyMake(9, VarNull(), VarNull(), VarNull(), VarNull(), VarNull(), key9);
  HsKeyMake(3, VarNull(), VarNull(), VarNull(), VarNull(), VarNull(), key3);
  HsKeyMake(7, VarNull(), 2, VarNull(), VarNull(), VarNull(), key72);
  EXPECT_EQ(Value(QStringLiteral("SELECT PRS_HS_KEY_REG FROM PERSON WHERE PRS_CD = 1")).toString(), key5A);
  EXPECT_EQ(Value(QStringLiteral("SELECT PRS_HS_KEY_REG || '|' || PRS_HS_KEY_PLC FROM PERSON WHERE PRS_CD = 2")).toString(),
            key9 + QLatin1Char('|') + key3);
  EXPECT_EQ(Value(QStringLiteral("SELECT UCHAH_HS_KEY FROM UCHADDRHS")).toString(), key72);

  boxes.Clear();
  Obj->FillAddrPlcFromReg();
  EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("Заполнение адреса места жительства успешно завершена.")));
  EXPECT_EQ(Value(QStringLiteral("SELECT ADDR_ID_PLC || '|' || STRT_ID_PLC || '|' || PRS_ADDR_PLC || '|' || PRS_HS_NMB_PLC || "
                                 "'|' || PRS_HS_LIT_PLC || '|' || PRS_KV_PLC || '|' || PRS_HS_KEY_PLC || '|' || "
                                 "COALESCE(PRS_CRPS_NMB_PLC, '-') FROM PERSON WHERE PRS_CD = 1"))
                .toString(),
            QStringLiteral("70|71|ул. Лесная|5|А|12|%1|-").arg(key5A));
  EXPECT_EQ(Value(QStringLiteral("SELECT ADDR_ID_PLC || '|' || PRS_HS_NMB_PLC FROM PERSON WHERE PRS_CD = 2")).toString(),
            QStringLiteral("80|3"));
  EXPECT_TRUE(Errors.Messages.isEmpty()) << prsTestErrors(Errors.Messages).toStdString();
}

// ---- district links -------------------------------------------------------------

// District 11 serves house 5 of address 70 (registration of patients 1 and
// 2, residence of patient 3). Patient 2 is already linked twice on one date
// and has no current link; patient 3 is linked by residence only.
TEST_F(ServicePrs, DistrictLinks) {
  DistrictLinkRows(Db());
  Prm.Dt = DateToPrm(QDate(2024, 9, 2));
  Prm.IsUchLinkAddrReg = true;
  MsgRecorder boxes;
  {
    TJournal journal;
    Obj->LinkPrsUch();
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(journal.Title(), QStringLiteral("Список пациентов \"привязанных\" к участку на дату: 02.09.2024"));
    EXPECT_EQ(journal.Lines(),
              (QStringList{QStringLiteral("1 Код: 1 ФИО: Иванов Петр Ильич, М, 15.06.1988 Участок: 11, ДатаНач: 02.09.2024"),
                           QString()}));
    EXPECT_EQ(Column(QStringLiteral("PERSON"), QStringLiteral("PRSUCH_ID"), QStringLiteral("PRS_CD")), QStringLiteral("101,41,-"));
    // By residence: patient 3 now; nobody left afterwards.
    Prm.IsUchLinkAddrReg = false;
    journal.Recorder.Clear();
    Obj->LinkPrsUch();
    EXPECT_EQ(journal.Lines().first(),
              QStringLiteral("1 Код: 3 ФИО: Сидоров Олег Олегович, М, 20.12.1987 Участок: 11, ДатаНач: 02.09.2024"));
    Obj->LinkPrsUch();
  }
  EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("\"Привязок\" не было")));
  EXPECT_EQ(Column(QStringLiteral("PERSON"), QStringLiteral("PRSUCH_ID"), QStringLiteral("PRS_CD")), QStringLiteral("101,41,102"));
  EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM PERSUCH")).toInt(), 5);
  EXPECT_TRUE(Errors.Messages.isEmpty()) << prsTestErrors(Errors.Messages).toStdString();
}

// ---- cards, attachment, examination month -----------------------------------------

TEST_F(ServicePrs, CardsAttachmentAndExaminationMonth) {
  CardRows(Db());
  MsgRecorder boxes;
  boxes.QueueInput(QStringLiteral("99"));
  boxes.QueueInput(QStringLiteral("01"));
  Obj->SetPrsCrdNmbByPodr();
  Obj->SetPrsCrdNmbByPodr();
  Obj->SetPrsCrdNmbByPodr();  // cancelled: nothing runs
  EXPECT_EQ(boxes.Texts(), (QStringList{QStringLiteral("Ошибка:  Не найден код подразделения"),
                                        QStringLiteral("Подстановка № карточки успешно завершена")}))
      << prsTestErrors(boxes.Texts()).toStdString();
  ASSERT_EQ(boxes.Inputs().size(), 3u);
  EXPECT_EQ(boxes.Inputs()[0].Caption, QStringLiteral("Подстановка № карточки"));
  EXPECT_EQ(boxes.Inputs()[0].Prompt, QStringLiteral("Введите код подразделения:"));
  EXPECT_EQ(Rows(QStringLiteral("PERSCRD"), QStringLiteral("PRS_CD || ':' || PODR_ID || ':' || PRSCRD_NMB"),
                   QStringLiteral("PRS_CD, PODR_ID, PRSCRD_NMB")),
            QStringLiteral("1:31:2,1:31:77,3:31:3,3:32:2"));

  boxes.Clear();
  Obj->SetPrsLPUAttach();
  Obj->SetPrsLPUAttach();
  EXPECT_EQ(boxes.Texts(), (QStringList{QStringLiteral("Подстановка ЛПУ привязки успешно завершена. Добавлено 1 записей."),
                                        QStringLiteral("Подстановка ЛПУ привязки успешно завершена. Добавлено 0 записей.")}));
  EXPECT_EQ(Rows(QStringLiteral("PERSLPU"), QStringLiteral("PRS_ID || ':' || LPU_ID || ':' || PRSLPU_DT_BEG || ':' || "
                                                             "COALESCE(PRSLPU_DT_END, '-')"),
                   QStringLiteral("PRS_ID")),
            QStringLiteral("1:5:2020-02-01:2021-02-01,2:6:2022-03-01:-"));

  // The month: cancelled, not a number, then 7 for March (case 50; case 60 ends in April).
  boxes.Clear();
  March();
  ExecCommitted({"UPDATE PERSSLUCH SET PRSSL_MONTH_NEXT_DSP = NULL WHERE PRSSL_ID = 50"});
  boxes.QueueInput(std::nullopt);
  boxes.QueueInput(QStringLiteral("семь"));
  boxes.QueueInput(QStringLiteral("7"));
  for (int i = 0; i < 3; ++i) Obj->SetPrsDspMonth();
  ASSERT_EQ(boxes.Texts().size(), 3);
  EXPECT_EQ(boxes.Texts()[0], QStringLiteral("Не указан № месяца!"));
  EXPECT_TRUE(boxes.Texts()[1].contains(QStringLiteral("семь")));
  EXPECT_EQ(boxes.Texts()[2], QStringLiteral("Подстановка месяца следующего планового осмотра успешно завершена."));
  ASSERT_EQ(boxes.Inputs().size(), 6u);
  EXPECT_EQ(boxes.Inputs()[3].Caption, QStringLiteral("Подстановка месяца следующего планового осмотра"));
  EXPECT_EQ(Column(QStringLiteral("PERSSLUCH"), QStringLiteral("PRSSL_MONTH_NEXT_DSP"), QStringLiteral("PRSSL_ID")),
            QStringLiteral("7,4"));
  EXPECT_TRUE(Errors.Messages.isEmpty()) << prsTestErrors(Errors.Messages).toStdString();
}

// ---- contracts ----------------------------------------------------------------------

// Contracts valid in September 2024 of services 200 and 300 (payment type 9,
// prices from 2024): 1 (begun 31.01, two appendices each ordering 2 of 200,
// realised 3 of 200 in two rows) takes part; 2 (begun 15.02, no
// realisation) takes part with 200 and 300; 3 (realised all) does not; 4
// has no patient. The realisation day is the begin day in the chosen
// month, the 30th for the 31st in September.
TEST_F(ServicePrs, ContractRealisation) {
  ContractRows(Db());
  const auto added = [this] {
    return Rows(QStringLiteral("CONTRACTCRADD"),
                  QStringLiteral("CNTRCT_ID || ':' || CNTRCTCRADD_DT || ':' || USL_ID || ':' || COALESCE(CNTRCTCRADD_PRICE, '-') || ':' || "
                                 "CNTRCTCRADD_QTTY || ':' || COALESCE(DOCTSPC_ID, '-')"),
                  QStringLiteral("CNTRCT_ID, CNTRCTCRADD_DT, USL_ID"));
  };
  const QString before = added();
  Prm.Dt = DateToPrm(QDate(2024, 9, 5));
  MsgRecorder boxes;
  TJournal journal;
  // "-1" selects nothing.
  Prm.UslIdSet.Set(QStringLiteral("-1"));
  EXPECT_TRUE(Obj->AddCntrctRealiz());
  EXPECT_EQ(journal.Shows, 0);
  EXPECT_EQ(added(), before);

  Prm.UslIdSet.Set(QStringLiteral("200, 300"));
  EXPECT_TRUE(Obj->AddCntrctRealiz());
  EXPECT_EQ(journal.Title(), QStringLiteral("Список договоров, для которых подставлена дополнительная реализация"));
  EXPECT_EQ(journal.Lines(),
            (QStringList{QStringLiteral("Договор № П-1; Пациент: 1, Иванов Петр Ильич, М, 15.06.1988; Услуга: 2.00; Дата: 30.09.2024"),
                         QStringLiteral("Договор № П-2; Пациент: 2, Петрова Анна Сергеевна, Ж, 01.07.1985; Услуга: 2.00; Дата: 15.09.2024"),
                         QStringLiteral("Договор № П-2; Пациент: 2, Петрова Анна Сергеевна, Ж, 01.07.1985; Услуга: 3.00; Дата: 15.09.2024"),
                         QString()}));
  const QString after = QStringLiteral(
      "1:2024-03-31:200:-:2.0:-,1:2024-04-30:200:-:1.0:-,1:2024-09-30:200:150.50:1.0:71,"
      "2:2024-09-15:200:150.50:1.0:-,2:2024-09-15:300:20.00:1.0:-,3:2024-03-10:200:-:1.0:-");
  EXPECT_EQ(added(), after);
  // A second run on another day of the month adds nothing.
  Prm.Dt = DateToPrm(QDate(2024, 9, 20));
  EXPECT_TRUE(Obj->AddCntrctRealiz());
  EXPECT_EQ(journal.Shows, 1);
  EXPECT_EQ(added(), after);

  // A missing price rolls the whole run back (the realisation of contract 1
  // added before it too) and names service and contract.
  ExecCommitted({"DELETE FROM USLPRICE WHERE USL_CD = 300",
                 "UPDATE CONTRACTITM SET CNTRCTITM_QTTY = 3 WHERE CNTRCTANNX_ID = 11",
                 "UPDATE CONTRACTITM SET CNTRCTITM_QTTY = 2 WHERE (CNTRCTANNX_ID = 21) AND (USL_ID = 300)"});
  Prm.Dt = DateToPrm(QDate(2024, 10, 5));
  EXPECT_FALSE(Obj->AddCntrctRealiz());
  EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("Ошибка:  Не найдена стоимость услуги 3.00 для договора № П-2")))
      << prsTestErrors(boxes.Texts()).toStdString();
  EXPECT_EQ(added(), after);
  EXPECT_TRUE(Errors.Messages.isEmpty()) << prsTestErrors(Errors.Messages).toStdString();
}

// ---- change log -----------------------------------------------------------------------

TEST_F(ServicePrs, ChangeLogCleaning) {
  LogChangeRows(Db());
  const auto keys = [this] { return Column(QStringLiteral("LOGCHANGE"), QStringLiteral("LGCH_KEY_ID"), QStringLiteral("LGCH_KEY_ID")); };
  MsgRecorder boxes;
  // A bad item stops before anything is deleted (the good years first).
  Prm.LogChangeIdSet.Set(QStringLiteral("2022, 20x3"));
  EXPECT_FALSE(Obj->ClearLogChange());
  ASSERT_EQ(Errors.Messages.size(), 1);
  EXPECT_TRUE(Errors.Messages[0].contains(QStringLiteral("20x3")));
  EXPECT_EQ(keys(), QStringLiteral("1,2,3,4,5,6"));
  Errors.Messages.clear();
  EXPECT_TRUE(boxes.Boxes().empty());
  for (const char* years : {"", "2022, 2024"}) {
    Prm.LogChangeIdSet.Set(QString::fromLatin1(years));
    EXPECT_TRUE(Obj->ClearLogChange());
  }
  EXPECT_EQ(boxes.Texts(), QStringList(2, QStringLiteral("Записи успешно удалены.")));
  EXPECT_EQ(keys(), QStringLiteral("1,4"));
  EXPECT_TRUE(Errors.Messages.isEmpty()) << prsTestErrors(Errors.Messages).toStdString();
}

// A service list that is no list of ids stops the realisation with the
// conversion message before anything is read or written.
TEST_F(ServicePrs, ContractRealisationRefusesABadServiceList) {
  MsgRecorder boxes;
  QStringList lines;
  EXPECT_FALSE(Dm()->AddCntrctRealiz(QStringLiteral("200) OR (1 = 1"), QDate(2024, 9, 1), lines));
  EXPECT_TRUE(lines.isEmpty());
  ASSERT_EQ(boxes.Texts().size(), 1);
  EXPECT_TRUE(boxes.Texts()[0].contains(QStringLiteral("200) OR (1 = 1"))) << boxes.Texts()[0].toStdString();
  EXPECT_EQ(Dm()->IndicText, QStringLiteral("Подстановка услуг дополнительной реализации..."));
  EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM CONTRACTCRADD")).toInt(), 0);
}
