// The substitutions in visits, visit services, cases and courses, through
// their slots on the interface object in process (the message boxes
// recorded, the journals on the report recorder) and through the data
// module's methods.
#include "AppProc.h"
#include "DMObj.h"
#include "DMServiceDLL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "MsgRecorder.h"
#include "RepRecorder.h"
#include "RepReport.h"
#include "ServiceRows.h"
#include "SubstTest.h"
#include "VarUtils.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {
const QString cIvanov = QStringLiteral("Иванов Петр Ильич, М, 15.06.1988");
const QString cPetrova = QStringLiteral("Петрова Анна Сергеевна, Ж, 01.07.1985");
}  // namespace

class ServiceSubst : public SubstTest {};

// ---- disease character ------------------------------------------------------

// Without the update flag the proposals are listed ("найдено") and nothing
// changes; with it the same lines are listed and written. The visit in the
// afternoon of the period's last day counts.
TEST_F(ServiceSubst, DiseaseCharacterListsAndWrites) {
  const QStringList expected{
      QStringLiteral("1, Пациент: 1, %1 Дата: 05.03.2024, Усл: 200, DS: J06, ХарЗаб: 3").arg(cIvanov),
      QStringLiteral("2, Пациент: 2, %1 Дата: 31.03.2024, Усл: 200, DS: K29, ХарЗаб: 3").arg(cPetrova)};
  for (bool upd : {false, true}) {
    SCOPED_TRACE(upd);
    QStringList lines;
    ASSERT_TRUE(Dm()->SetVisDSChar(upd, lines, cMarBeg, cMarEnd));
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(Dm()->IndicText, upd ? QStringLiteral("Обработано 2 из 2 записей, изменено 2")
                                   : QStringLiteral("Обработано 2 из 2 записей, найдено 2"));
    EXPECT_EQ(Column(QStringLiteral("VISITDS"), QStringLiteral("DSCH_CD"), QStringLiteral("VISDS_ID")),
              upd ? QStringLiteral("3,3,-") : QStringLiteral("-,-,-"));
  }
}

// The slot prints the journal under its title, with an empty last line;
// with nothing left to substitute it says so.
TEST_F(ServiceSubst, DiseaseCharacterSlotJournal) {
  March();
  Prm.IsUpdExecute = true;
  MsgRecorder boxes;
  {
    TJournal journal;
    Obj->SetVisDSChar();
    EXPECT_EQ(journal.Shows, 1);
    EXPECT_EQ(journal.Title(),
              QStringLiteral("Список подстановок признака \"Характер заболевания\" за период: 01.03.2024 - 31.03.2024"));
    ASSERT_EQ(Obj->MsgLst->size(), 3);
    EXPECT_EQ(Obj->MsgLst->last(), QString());
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Texts().join(QLatin1Char('\n')).toStdString();
    Obj->SetVisDSChar();
    EXPECT_EQ(journal.Shows, 1);
    EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("Подстановок не было")));
  }
  // Without the template nothing runs.
  boxes.Clear();
  ExecCommitted({"UPDATE VISITDS SET DSCH_CD = NULL"});
  SetReportDir(DbTest::TempDir());
  Obj->SetVisDSChar();
  ASSERT_EQ(boxes.Texts().size(), 1);
  EXPECT_TRUE(boxes.Texts()[0].startsWith(QStringLiteral("Файл отчета: ")));
  EXPECT_EQ(Column(QStringLiteral("VISITDS"), QStringLiteral("DSCH_CD"), QStringLiteral("VISDS_ID")), QStringLiteral("-,-,-"));
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
}

// ---- department -------------------------------------------------------------

// Departments of institution 5: 31 and 32 (from the fixture), 33 with a
// branch code; profiles: 41 only in 33's branch and 34 (a visit department),
// 42 in 31 and 32, 43 in 33 only.
class ServicePodr : public ServiceSubst {
protected:
  void SetUp() override {
    ServiceSubst::SetUp();
    PodrProfileRows(Db());
  }
};

// Visits 10 and 11 of patient 1 (profile 41) go to 34 with one card; visit
// 12 (profile 42, no department) is ambiguous between 31 and 32; course 70
// (profile 42) finds no department with a branch code.
TEST_F(ServicePodr, VisitsAndCoursesByProfile) {
  QStringList lines;
  ASSERT_TRUE(Dm()->SetVisPodr(cMarBeg, cMarEnd, lines));
  EXPECT_EQ(lines, QStringList({QStringLiteral("Неоднозначное значение подразделения для профиля 42 (31.03.2024, 2, %1").arg(cPetrova),
                                QStringLiteral("Не найдено значение подразделения для профиля 42")}));
  EXPECT_EQ(Column(QStringLiteral("VISITMED"), QStringLiteral("PODR_ID"), QStringLiteral("VISMD_CD")), QStringLiteral("34,34,-,-"));
  EXPECT_EQ(Column(QStringLiteral("PERSCRD"), QStringLiteral("PRS_CD || '/' || PODR_ID || '/' || PRSCRD_NMB || '/' || PRSCRD_DT_BEG || '/' || PRSCRD_IN_ARCHIVE"),
                   QStringLiteral("PRS_CD")),
            QStringLiteral("1/34/1/2024-03-01/0"));
  // The visit's department among several candidates: kept, no line; no
  // profile: profile 0; a course with a single branch candidate: set, no card.
  ExecCommitted({"UPDATE VISITMED SET PODR_ID = 32 WHERE VISMD_CD = 12", "UPDATE VISITMED SET PRFMD_ID = NULL WHERE VISMD_CD = 11",
                 "UPDATE PERSCURS SET PRFMD_ID = 43 WHERE PRSCS_CD = 70"});
  lines.clear();
  ASSERT_TRUE(Dm()->SetVisPodr(cMarBeg, cMarEnd, lines));
  EXPECT_EQ(lines, QStringList(QStringLiteral("Не найдено значение подразделения для профиля 0")));
  EXPECT_EQ(Column(QStringLiteral("VISITMED"), QStringLiteral("PODR_ID"), QStringLiteral("VISMD_CD")), QStringLiteral("34,34,32,-"));
  EXPECT_EQ(Column(QStringLiteral("PERSCURS"), QStringLiteral("PODR_ID"), QStringLiteral("PRSCS_CD")), QStringLiteral("33,-"));
  EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM PERSCRD")).toInt(), 1);
}

// A course with several branch candidates outside its department gives the
// ambiguity line with its dates; the slot prints the lines.
TEST_F(ServicePodr, CourseAmbiguityAndTheSlotJournal) {
  ExecCommitted({"INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN, PODR_OTD_CD) VALUES (35, 5, '05', 'Второй', '002')",
                 "INSERT INTO PODRPRFMED (PODR_ID, PRFMD_ID) VALUES (35, 43)",
                 "UPDATE PERSCURS SET PRFMD_ID = 43 WHERE PRSCS_CD = 70"});
  March();
  MsgRecorder boxes;
  TJournal journal;
  Obj->SetVisPodr();
  EXPECT_EQ(journal.Shows, 1);
  EXPECT_EQ(journal.Title(), QStringLiteral("Подстановка подразделения оказания услуги"));
  EXPECT_TRUE(boxes.Boxes().empty());
  const TRepRecordedLink* link = journal.Recorder.Link(QStringLiteral("frxUserDataSet"));
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->Rows.size(), 3u);  // two lines and the empty one
  EXPECT_EQ(Column(QStringLiteral("PERSCURS"), QStringLiteral("PODR_ID"), QStringLiteral("PRSCS_CD")), QStringLiteral("-,-"));
}

// March 2024 edit-locked; the library on the connection of a registrar
// without the registry right.
class OssidLock : public ServicePodr {
protected:
  void SetUp() override {
    ServicePodr::SetUp();
    ExecCommitted({"INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, OSSIDHDITM_DT_BEG, OSSIDHDITM_DT_END, OSSIDHDITM_CLOSED, "
                   "OSSIDHDITM_EDIT_CLOSED) VALUES (1, '01.03.2024', '31.03.2024', 0, 1)"});
    Intf.Reset();
    SwitchToRole(QStringLiteral("RL_REGST"), {0, 0, 0, 0});
    Connect();
  }
};

// The department substitution over the locked month is refused with the
// period's text and changes nothing; April's courses and visits take theirs.
TEST_F(OssidLock, EveryPathIsHeld) {
  QStringList lines;
  EXPECT_FALSE(Dm()->SetVisPodr(cMarBeg, cMarEnd, lines));
  EXPECT_TRUE(Errors.Messages.join('|').contains(
      QStringLiteral("Запись попадает в диапазон дат отчетного периода с запретом на изменение")))
      << Errors.Messages.join('|').toStdString();
  EXPECT_EQ(Column(QStringLiteral("VISITMED"), QStringLiteral("PODR_ID"), QStringLiteral("VISMD_CD")), QStringLiteral("-,-,-,-"));
  EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM PERSCRD")).toInt(), 0);
  Errors.Messages.clear();
  lines.clear();
  EXPECT_TRUE(Dm()->SetVisPodr(QDate(2024, 4, 1), QDate(2024, 4, 30), lines)) << Errors.Messages.join('|').toStdString();
  EXPECT_EQ(Column(QStringLiteral("VISITMED"), QStringLiteral("PODR_ID"), QStringLiteral("VISMD_CD")), QStringLiteral("-,-,-,34"));
}

// ---- service by age and sex -------------------------------------------------

// Cases of "1.1.3.035": patient 1 (М) aged 35 at creation gets 1.1.3.055;
// patient 2 (Ж) aged 38 at creation on 30.06.2024 and 39 on 31 December gets
// 1.1.3.058; patient 3 (М) aged 38 on both dates keeps the service. A case
// of "1.1.3.036" whose new code has no service is left alone.
TEST_F(ServiceSubst, ServiceReplacementByAgeAndSex) {
  AgeSexServiceRows(Db());
  March();
  MsgRecorder boxes;
  Obj->ReplaceUslCd();
  EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("Замена услуг успешно завершена")));
  EXPECT_EQ(Column(QStringLiteral("PERSSLUCH"), QStringLiteral("USL_CD"), QStringLiteral("PRSSL_ID")),
            QStringLiteral("300,155,158,135,136,135,300"));
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ServiceSubst, ServiceReplacementNeedsItsSourceService) {
  ExecCommitted({"INSERT INTO USL (USL_CD, USLGRP_CD, USL_CD_EXT) VALUES (136, 5, '1.1.3.036')"});
  March();
  MsgRecorder boxes;
  EXPECT_FALSE(Dm()->ReplaceUslCd(cMarBeg, cMarEnd));
  EXPECT_EQ(Errors.Messages, QStringList(QStringLiteral("Услуга с кодом 1.1.3.035 в данных не найдена")));
  Obj->ReplaceUslCd();
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_EQ(Column(QStringLiteral("PERSSLUCH"), QStringLiteral("USL_CD"), QStringLiteral("PRSSL_ID")), QStringLiteral("300,300"));
}

// ---- visit goal, special case, registry period -----------------------------

// Each requires its inputs; with them, it writes once: a second run adds or
// changes nothing.
TEST_F(ServiceSubst, GoalSpecialCaseAndPeriodRequireTheirInputs) {
  March();
  MsgRecorder boxes;
  struct Case {
    const char* Name;
    std::function<void()> Set;
    void (TServiceIntfObj::*Slot)();
    const char* Message;
  };
  const Case cases[] = {
      {"goal without services", [&] { Prm.UslIdSet.Set(QStringLiteral("-1")); Prm.VisGlId = 4; }, &TServiceIntfObj::SetVisGl,
       "Не указано значение кода услуг!"},
      {"goal without a goal", [&] { Prm.UslIdSet.Set(QStringLiteral("200")); Prm.VisGlId = -1; }, &TServiceIntfObj::SetVisGl,
       "Не указано значение цели посещения!"},
      {"special case without services", [&] { Prm.UslIdSet.Set(QString()); Prm.SpcOccurId = 4; }, &TServiceIntfObj::SetSpcOccur,
       "Не указано значение кода услуг!"},
      {"special case without one", [&] { Prm.UslIdSet.Set(QStringLiteral("200")); Prm.SpcOccurId = -1; },
       &TServiceIntfObj::SetSpcOccur, "Не указано значение признака \"Особый случай\"!"},
      {"period without services", [&] { Prm.UslIdSet.Set(QStringLiteral("-1")); }, &TServiceIntfObj::SetRepPeriod,
       "Не указано значение кода услуг!"},
      {"malformed list", [&] { Prm.UslIdSet.Set(QStringLiteral("200) OR (1=1")); Prm.VisGlId = 4; }, &TServiceIntfObj::SetVisGl,
       "Неверный идентификатор в списке: \"200) OR (1=1\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Errors.Messages.clear();
    boxes.Clear();
    c.Set();
    (Obj->*c.Slot)();
    if (QLatin1String(c.Name) == QLatin1String("malformed list"))
      EXPECT_EQ(boxes.Texts(), QStringList(QString::fromUtf8(c.Message)));
    else
      EXPECT_EQ(Errors.Messages, QStringList(QString::fromUtf8(c.Message)));
  }
  EXPECT_EQ(Column(QStringLiteral("VISITMED"), QStringLiteral("VISGL_CD"), QStringLiteral("VISMD_CD")), QStringLiteral("-,-,-,-"));
  EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM VISUSLSPCOCCUR")).toInt(), 0);
}

TEST_F(ServiceSubst, GoalAndSpecialCaseWriteOnce) {
  March();
  Prm.UslIdSet.Set(QStringLiteral("200"));
  Prm.VisGlId = 4;
  Prm.SpcOccurId = 6;
  ExecCommitted({"UPDATE PERSSLUCH SET USL_CD = 200 WHERE PRSSL_ID = 50", "UPDATE VISITMED SET VISGL_CD = 9 WHERE VISMD_CD = 10"});
  MsgRecorder boxes;
  for (int run = 0; run < 2; ++run) {
    Obj->SetVisGl();
    Obj->SetSpcOccur();
  }
  EXPECT_EQ(boxes.Texts(), QStringList({QStringLiteral("Подстановка цели посещения успешно завершена."),
                                        QStringLiteral("Подстановка значения \"Особый случай\" успешно завершена."),
                                        QStringLiteral("Подстановка цели посещения успешно завершена."),
                                        QStringLiteral("Подстановка значения \"Особый случай\" успешно завершена.")}));
  // Visit 11 has only service 300; visit 10 keeps its goal; case 60 is April's.
  EXPECT_EQ(Column(QStringLiteral("VISITMED"), QStringLiteral("VISGL_CD"), QStringLiteral("VISMD_CD")), QStringLiteral("9,-,4,-"));
  EXPECT_EQ(Column(QStringLiteral("PERSSLUCH"), QStringLiteral("VISGL_ID"), QStringLiteral("PRSSL_ID")), QStringLiteral("4,-"));
  EXPECT_EQ(Column(QStringLiteral("VISUSLSPCOCCUR"), QStringLiteral("VISUSL_ID || '/' || SPCOCCUR_ID"), QStringLiteral("VISUSL_ID")),
            QStringLiteral("100/6,102/6"));
  EXPECT_EQ(Column(QStringLiteral("PERSSLUCHSPCOCCUR"), QStringLiteral("PRSSL_ID || '/' || SPCOCCUR_ID"), QStringLiteral("PRSSL_ID")),
            QStringLiteral("50/6"));
}

// The account kind and the registry overwrite the visit services, cases and
// courses of the listed services; -1 and 0 clear both columns.
TEST_F(ServiceSubst, RegistryPeriodSetsAndClears) {
  March();
  Prm.UslIdSet.Set(QStringLiteral("200, 300"));
  MsgRecorder boxes;
  Prm.OssidAccTpId = 2;
  Prm.OssidHdId = 202403;
  Obj->SetRepPeriod();
  EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("Подстановка отчетного периода в исходные данные успешно завершена.")));
  const QString cols = QStringLiteral("COALESCE(OSSIDACCTP_ID, '-') || '/' || COALESCE(OSSIDHD_ID, '-')");
  EXPECT_EQ(Column(QStringLiteral("VISITUSL"), cols, QStringLiteral("VISUSL_ID")), QStringLiteral("2/202403,2/202403,2/202403,-/-"));
  EXPECT_EQ(Column(QStringLiteral("PERSSLUCH"), cols, QStringLiteral("PRSSL_ID")), QStringLiteral("2/202403,-/-"));
  EXPECT_EQ(Column(QStringLiteral("PERSCURS"), cols, QStringLiteral("PRSCS_CD")), QStringLiteral("2/202403,-/-"));
  Prm.OssidAccTpId = -1;
  Prm.OssidHdId = 0;
  Obj->SetRepPeriod();
  EXPECT_EQ(Column(QStringLiteral("VISITUSL"), cols, QStringLiteral("VISUSL_ID")), QStringLiteral("-/-,-/-,-/-,-/-"));
  EXPECT_EQ(Column(QStringLiteral("PERSSLUCH"), cols, QStringLiteral("PRSSL_ID")), QStringLiteral("-/-,-/-"));
  EXPECT_EQ(Column(QStringLiteral("PERSCURS"), cols, QStringLiteral("PRSCS_CD")), QStringLiteral("-/-,-/-"));
}

// ---- place of visit ---------------------------------------------------------

// Places: code 2 (two dated rows), code 1. The service list narrows the
// visits; cases created in the period get the place of code 1 whatever was
// asked; an answer that is no number leaves the slot with the conversion
// error, and a cancelled box runs nothing.
TEST_F(ServiceSubst, PlaceOfVisit) {
  PlaceVisitRows(Db());
  March();
  MsgRecorder boxes;
  boxes.QueueInput(QStringLiteral("x2"));
  Obj->SetVisPlace();
  EXPECT_EQ(Errors.Messages, QStringList(QStringLiteral("'x2' не является целым числом")));
  boxes.QueueInput(std::nullopt);
  Obj->SetVisPlace();
  EXPECT_EQ(boxes.Inputs().size(), 2u);
  EXPECT_EQ(boxes.Inputs()[0].Caption, QStringLiteral("Подстановка места обращения / посещения"));
  EXPECT_EQ(boxes.Inputs()[0].Prompt, QStringLiteral("Код места обращения / посещения:"));
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_EQ(Column(QStringLiteral("VISITMED"), QStringLiteral("PLCVIS_ID"), QStringLiteral("VISMD_CD")), QStringLiteral("-,-,-,-"));

  // Only visits with service 300 (visit 11) or a service in a case of 300 (visits 10, 11).
  Errors.Messages.clear();
  Prm.IsPrmUslChecked = true;
  Prm.UslIdSet.Set(QStringLiteral("300"));
  boxes.QueueInput(QStringLiteral("2"));
  Obj->SetVisPlace();
  EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("Подстановка места обращения / посещения успешно завершена.")));
  EXPECT_EQ(Column(QStringLiteral("VISITMED"), QStringLiteral("PLCVIS_ID"), QStringLiteral("VISMD_CD")), QStringLiteral("21,22,-,-"));
  // Cases 50 and 56 (created in the afternoon of the last day) were created in March.
  EXPECT_EQ(Column(QStringLiteral("PERSSLUCH"), QStringLiteral("PLCVIS_ID"), QStringLiteral("PRSSL_ID")), QStringLiteral("11,11,-"));
  // Every visit of the period; those with the code already keep their row.
  Prm.IsPrmUslChecked = false;
  boxes.QueueInput(QStringLiteral("2"));
  Obj->SetVisPlace();
  EXPECT_EQ(Column(QStringLiteral("VISITMED"), QStringLiteral("PLCVIS_ID"), QStringLiteral("VISMD_CD")), QStringLiteral("21,22,22,-"));
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
}

// ---- dentistry operations, examination kind, care profile, default operation, interruption reason

TEST_F(ServiceSubst, DentistryOperationsOfSpecialities) {
  DentistryOperationRows(Db());
  MsgRecorder boxes;
  Prm.OperUETIdSet.Set(QStringLiteral("-1"));
  for (const char* spc : {"-1", ""}) {
    Prm.MdSpcIdSet.Set(QLatin1String(spc));
    Obj->SetStomUslByUET();
  }
  EXPECT_EQ(Errors.Messages, QStringList(2, QStringLiteral("Не указано значение специальности!")));
  EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM MEDSPECOPER")).toInt(), 1);
  Prm.MdSpcIdSet.Set(QStringLiteral("7, 8"));
  Obj->SetStomUslByUET();
  Obj->SetStomUslByUET();
  const QString done = QStringLiteral("Подстановка медицинской услуги для специальности стоматология выполнена успешно. %1");
  EXPECT_EQ(boxes.Texts(), QStringList({done.arg(QStringLiteral("Добавлено 3 записей.")), done.arg(QStringLiteral("Добавлено 0 записей."))}));
  EXPECT_EQ(Column(QStringLiteral("MEDSPECOPER"), QStringLiteral("MDSPC_ID || '/' || OPER_ID || '/' || USLGRP_ID || '/' || MDSPCOP_DEFLT"),
                   QStringLiteral("MDSPC_ID, OPER_ID")),
            QStringLiteral("7/1/3/1,7/2/3/0,8/1/3/0,8/2/3/0"));
}

TEST_F(ServiceSubst, ExaminationKindFromTheTemplates) {
  ExamTemplateRows(Db());
  MsgRecorder boxes;
  boxes.QueueInput(QStringLiteral("300"));
  boxes.QueueInput(QStringLiteral("12"));
  Obj->SetVisMdExmTp();
  EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("Подстановка вида обследования прошла успешно")));
  ASSERT_EQ(boxes.Inputs().size(), 2u);
  EXPECT_EQ(boxes.Inputs()[1].Prompt, QStringLiteral("Введите код вида обследования:"));
  // Cases of service 300: visit services 100 (service 200, speciality 7) and
  // 200 of April's case; 101 (service 300, speciality 7) has no template.
  EXPECT_EQ(Column(QStringLiteral("VISITUSL"), QStringLiteral("MDEXM_ID"), QStringLiteral("VISUSL_ID")), QStringLiteral("501,-,-,501"));
  EXPECT_EQ(Column(QStringLiteral("PERSSLUCH"), QStringLiteral("MDEXMTP_ID"), QStringLiteral("PRSSL_ID")), QStringLiteral("12,12"));
}

TEST_F(ServiceSubst, CareProfileDefaultOperationAndInterruptionReason) {
  CareProfileRows(Db());
  March();
  MsgRecorder boxes;
  Prm.MdSpcId = 7;
  Obj->SetVisPrfMd();
  Obj->SetUslByUslGrp();
  Obj->SetPrsSlBreakRsn();
  EXPECT_EQ(boxes.Texts(), QStringList({QStringLiteral("Подстановка профиля медицинской помощи выполнена успешно. Изменено 1 записей."),
                                        QStringLiteral("Подстановка медицинской услуги успешно завершена. Изменено 2 записей."),
                                        QStringLiteral("Подстановка причины прерванного случая лечения выполнена успешно!")}));
  // Care profile: visit 10 of set 1 (speciality 7) paid by compulsory
  // insurance; 101 is paid otherwise, 102's set is speciality 8's.
  EXPECT_EQ(Column(QStringLiteral("VISITUSL"), QStringLiteral("PRFMD_ID"), QStringLiteral("VISUSL_ID")), QStringLiteral("97,-,-,-"));
  // Default operation of group 5 and speciality 7 for the open services of case 50.
  EXPECT_EQ(Column(QStringLiteral("VISITUSL"), QStringLiteral("OPER_ID"), QStringLiteral("VISUSL_ID")), QStringLiteral("61,61,-,-"));
  EXPECT_EQ(Column(QStringLiteral("PERSCURS"), QStringLiteral("COALESCE(RSINTRCS_ID, '-') || '/' || COALESCE(RSINTRCS_CF, '-')"),
                   QStringLiteral("PRSCS_CD")),
            QStringLiteral("90/1.00,-/-"));
  // The visit in the afternoon of the period's last day (visit 12, set 2) counts.
  Prm.MdSpcId = 8;
  Obj->SetVisPrfMd();
  EXPECT_EQ(Column(QStringLiteral("VISITUSL"), QStringLiteral("PRFMD_ID"), QStringLiteral("VISUSL_ID")), QStringLiteral("97,-,98,-"));
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
}

// ---- all or nothing ---------------------------------------------------------

// A database error on the last row of a run (a test trigger on the last
// visit of the period) leaves every row as it was, reported the
// operation's way.
TEST_F(ServiceSubst, AnErrorOnTheLastRowChangesNothing) {
  ExecCommitted({"CREATE EXCEPTION E_TEST_LAST 'last row refused'",
                 "CREATE TRIGGER VISITMED_TEST_BU FOR VISITMED ACTIVE BEFORE UPDATE AS BEGIN "
                 "IF (NEW.VISMD_CD = 12) THEN EXCEPTION E_TEST_LAST; END",
                 "INSERT INTO PLACEVISIT (PLCVIS_ID, PLCVIS_CD, PLCVIS_DT_BEG) VALUES (22, 2, '2020-01-01')",
                 "INSERT INTO PODRPRFMED (PODR_ID, PRFMD_ID) VALUES (31, 41)",
                 "INSERT INTO PODRPRFMED (PODR_ID, PRFMD_ID) VALUES (31, 42)"});
  March();
  MsgRecorder boxes;
  Prm.UslIdSet.Set(QStringLiteral("200, 300"));
  Prm.VisGlId = 4;
  Obj->SetVisGl();
  boxes.QueueInput(QStringLiteral("2"));
  Obj->SetVisPlace();
  ASSERT_EQ(boxes.Texts().size(), 2);
  EXPECT_TRUE(boxes.Texts()[0].startsWith(QStringLiteral("Код: 2; "))) << boxes.Texts()[0].toStdString();
  EXPECT_TRUE(boxes.Texts()[0].contains(QStringLiteral("last row refused")));
  QStringList lines;
  EXPECT_FALSE(Dm()->SetVisPodr(cMarBeg, cMarEnd, lines));
  ASSERT_EQ(Errors.Messages.size(), 1);
  EXPECT_TRUE(Errors.Messages[0].contains(QStringLiteral("last row refused")));
  const QString cols = QStringLiteral("COALESCE(VISGL_CD, '-') || '/' || COALESCE(PLCVIS_ID, '-') || '/' || COALESCE(PODR_ID, '-')");
  EXPECT_EQ(Column(QStringLiteral("VISITMED"), cols, QStringLiteral("VISMD_CD")), QStringLiteral("-/-/-,-/-/-,-/-/-,-/-/-"));
  EXPECT_EQ(Column(QStringLiteral("PERSSLUCH"), QStringLiteral("PLCVIS_ID"), QStringLiteral("PRSSL_ID")), QStringLiteral("-,-"));
  EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM PERSCRD")).toInt(), 0);
  EXPECT_FALSE(DtMdObj()->IBTrWrite()->InTransaction());
}

// ---- the period's last day ----------------------------------------------------

// A visit at 23:59:30 of the period's last day is substituted, one at 00:00
// of the next day is not.
TEST_F(ServiceSubst, TheLastDayCountsToItsLastSecond) {
  March();
  ExecCommitted({"UPDATE VISITMED SET VIS_DT = '2024-03-31 23:59:30' WHERE VISMD_CD = 12",
                 "UPDATE VISITMED SET VIS_DT = '2024-04-01 00:00:00' WHERE VISMD_CD = 20",
                 "UPDATE VISITDS SET DSCH_CD = 3 WHERE VISDS_ID = 1000"});
  QStringList lines;
  ASSERT_TRUE(Dm()->SetVisDSChar(false, lines, cMarBeg, cMarEnd));
  EXPECT_EQ(lines, QStringList(QStringLiteral("1, Пациент: 2, %1 Дата: 31.03.2024, Усл: 200, DS: K29, ХарЗаб: 3").arg(cPetrova)));
  Prm.UslIdSet.Set(QStringLiteral("200"));
  Prm.VisGlId = 4;
  Prm.SpcOccurId = 6;
  Prm.OssidAccTpId = 2;
  Prm.OssidHdId = 202403;
  MsgRecorder boxes;
  Obj->SetVisGl();
  Obj->SetSpcOccur();
  Obj->SetRepPeriod();
  EXPECT_EQ(Column(QStringLiteral("VISITMED"), QStringLiteral("VISGL_CD"), QStringLiteral("VISMD_CD")), QStringLiteral("4,-,4,-"));
  EXPECT_EQ(Column(QStringLiteral("VISUSLSPCOCCUR"), QStringLiteral("VISUSL_ID"), QStringLiteral("VISUSL_ID")),
            QStringLiteral("100,102"));
  EXPECT_EQ(Column(QStringLiteral("VISITUSL"), QStringLiteral("COALESCE(OSSIDHD_ID, '-')"), QStringLiteral("VISUSL_ID")),
            QStringLiteral("202403,-,202403,-"));
}
