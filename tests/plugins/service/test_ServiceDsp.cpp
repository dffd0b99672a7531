// The dispensarisation exports: the four documents written by the data
// module (read back from the file), and the background runner through the
// interface object's slots: the worker behind the modal progress window,
// its cancel button pressed from the window's step handler at a chosen row,
// the end-of-run boxes recorded and the journals on the report recorder.
#include "CancelRow.h"
#include "ServiceXmlRead.h"
#include "DMServiceDLL.h"
#include "FileFailure.h"
#include "IndicExt.h"
#include "MsgRecorder.h"
#include "OutFileSet.h"
#include "Screenshot.h"
#include "SubstTest.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <gtest/gtest.h>

class ServiceDsp : public ServiceTest {
protected:
  void SetUp() override {
    ServiceTest::SetUp();
    ExecCommitted({
        "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'TPP_CD_OMS', '1')",
        "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME) VALUES (1, '46001', 'СМО')",
        "INSERT INTO USL (USL_CD, USL_CD_EXT) VALUES (142, '1.1.3.142')",
        "INSERT INTO USL (USL_CD, USL_CD_EXT) VALUES (105, '1.1.3.105')",
        "INSERT INTO USL (USL_CD, USL_CD_EXT) VALUES (153, '1.1.3.153')",
        "INSERT INTO USL (USL_CD, USL_CD_EXT) VALUES (65, '1.1.3.065')",
        "INSERT INTO USL (USL_CD, USL_CD_EXT) VALUES (185, '1.1.3.185')",
        "INSERT INTO USL (USL_CD, USL_CD_EXT) VALUES (999, '9.9.999')",
    });
    auto* obj = new TServiceIntfObj(&Prm);
    *Intf.Out() = obj;
    obj->AddRef();
    obj->SetDBHandle(Db()->Handle());
    Obj = obj;
    ASSERT_TRUE(Obj->IsConnected()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
    File = Dir.filePath(QStringLiteral("dsp.xml"));
    Prm.FileNameShar.Set(File);
    Prm.DtBeg = DateToPrm(QDate(2023, 1, 1));
    Prm.DtEnd = DateToPrm(QDate(2023, 12, 31));
    Prm.LPUCd.Set(QStringLiteral("000005"));
  }
  void TearDown() override {
    Intf.Reset();
    SetReportDir(QString());
    ServiceTest::TearDown();
  }
  TDtMdServiceDLL* Dm() const { return Obj->DtMdServiceDLL.get(); }

  // An attached patient (open service application) with a policy from 2020
  // (type 3, series and number given) unless withPolicy is false.
  void AddPrs(int cd, const QString& surname, const QString& birth, const QString& sex = QStringLiteral("М"),
              bool withPolicy = true, const QString& ser = QStringLiteral("АБ"), bool attached = true) {
    ExecCommitted({
        QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_SNILS, PRS_SRVCE_DT_BEG) VALUES (%1, '%2', "
                       "'123-456-789 01', %3)")
            .arg(cd)
            .arg(birth, attached ? QStringLiteral("'2020-01-01'") : QStringLiteral("NULL")),
        QStringLiteral("INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) "
                       "VALUES (%1, '%2', 'Имя', 'Отчество', '%3', '2000-01-01')")
            .arg(cd)
            .arg(surname, sex),
    });
    if (withPolicy)
      ExecCommitted({QStringLiteral("INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PLCYTP_ID, "
                                    "PRSINS_POLICY_SER, PRSINS_POLICY_NMB, PRSINS_DT_BEG) VALUES (%1, %1, 1, 1, 3, "
                                    "'%2', '77%1', '2020-01-01')")
                         .arg(cd)
                         .arg(ser)});
  }
  // A case of a service ending on end (account kind 0).
  void AddCase(int id, int prsCd, int uslCd, const QString& end, int rslt = 1, int mobile = 0) {
    ExecCommitted({QStringLiteral("INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, USL_CD, LPU_ID, PRSSL_DT_BEG, PRSSL_DT_END, "
                                  "OSSIDACCTP_ID, RSLTSLDSP_ID, PRSSL_MOBILE) VALUES (%1, %2, %3, 5, '%4', '%4', 0, %5, %6)")
                       .arg(id)
                       .arg(prsCd)
                       .arg(uslCd)
                       .arg(end)
                       .arg(rslt)
                       .arg(mobile)});
  }
  QString Uuid(int prsInsId) {
    return ValueCommitted(QStringLiteral("SELECT UUID_TO_CHAR(PRSINS_UUID) FROM PERSINS WHERE PRSINS_ID = %1").arg(prsInsId))
        .toString();
  }
  // The ZAP of a patient by surname.
  static const TXmlElem* ZapOf(const std::vector<TXmlElem>& zaps, const QString& surname) {
    for (const auto& z : zaps)
      if (z.Attr(QStringLiteral("FAM")) == surname) return &z;
    return nullptr;
  }
  // The test's period as the exports take it.
  static inline const QDate cBeg{2023, 1, 1};
  static inline const QDate cEnd{2023, 12, 31};

  QTemporaryDir Dir;
  QString File;
  TIntfPtr<IntfPellora> Intf;
  TServiceIntfObj* Obj = nullptr;
};

// ---- the documents -------------------------------------------------------------

// Mode 1 over one table of patients (period 2023): due ages, stages, the
// preventive repeat after 730 days, no policy, and the journal numbered in
// one sequence with the patients that are not due; then the only-not-passed
// flag leaves out those with a completed examination.
TEST_F(ServiceDsp, Mode1DueList) {
  AddPrs(1, QStringLiteral("Альфа"), QStringLiteral("1984-03-15"));  // 39: first stage due
  AddPrs(2, QStringLiteral("Бета"), QStringLiteral("1984-05-10"));   // 39: first stage done, result 12
  AddCase(21, 2, 142, QStringLiteral("2023-02-01"), 12);
  AddPrs(3, QStringLiteral("Гамма"), QStringLiteral("1986-06-01"));  // 37: preventive 730 days before
  AddCase(31, 3, 153, QDate(2023, 6, 1).addDays(-730).toString(Qt::ISODate));
  AddPrs(4, QStringLiteral("Дельта"), QStringLiteral("1986-07-01"));  // 37: preventive 729 days before
  AddCase(41, 4, 153, QDate(2023, 7, 1).addDays(-729).toString(Qt::ISODate));
  AddPrs(5, QStringLiteral("Эпсилон"), QStringLiteral("1973-08-01"), QStringLiteral("Ж"), false);  // 50, no policy
  AddPrs(6, QStringLiteral("Ёж"), QStringLiteral("1990-01-01"), QStringLiteral("М"), true, QStringLiteral("АБ"), false);
  MsgRecorder boxes;
  QStringList journal{QStringLiteral("old")};
  ASSERT_TRUE(Dm()->ExportDspPlanXml(nullptr, File, cBeg, cEnd, 1, QStringLiteral("000005"), false, QStringLiteral("-1"),
                                     false, journal))
      << Errors.Messages.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
  const auto zaps = XmlZaps(XmlReadDoc(File));
  ASSERT_EQ(zaps.size(), 3u);
  struct Row {
    const char* Fam;
    const char* TpDisp;
    const char* DateD;
  } const rows[] = {{"Альфа", "1", "2023-03-15"}, {"Бета", "2", "2023-05-10"}, {"Гамма", "3", "2023-06-01"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Fam);
    const TXmlElem* z = ZapOf(zaps, QString::fromUtf8(r.Fam));
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->Attr(QStringLiteral("TPDISP")), QLatin1String(r.TpDisp));
    EXPECT_EQ(z->Attr(QStringLiteral("DATE_D")), QLatin1String(r.DateD));
    EXPECT_EQ(z->Attr(QStringLiteral("PLACE")), QStringLiteral("1"));
    EXPECT_EQ(z->Attr(QStringLiteral("STATUS")), QStringLiteral("6"));
  }
  EXPECT_EQ(ZapOf(zaps, QStringLiteral("Альфа"))->Attr(QStringLiteral("N_ZAP")), Uuid(1));
  const QString ten(10, QLatin1Char(' '));
  EXPECT_EQ(journal,
            QStringList({QStringLiteral("1, 1, Альфа Имя Отчество, М, 15.03.1984. Возраст: 39 лет; Дата план. дисп.: 15.03.2023"),
                         QStringLiteral("2, 2, Бета Имя Отчество, М, 10.05.1984. Возраст: 39 лет; Дата план. дисп.: "
                                        "10.05.2023;\r") +
                             ten + QStringLiteral("Прошел дисп: ЗС: 21; Дата нач: 01.02.2023; Дата кон: 01.02.2023; Услуга: 1.1.3.142\r"),
                         QStringLiteral("3, 3, Гамма Имя Отчество, М, 01.06.1986. Возраст: 37 лет; Дата план. проф.: 01.06.2023"),
                         QStringLiteral("4, 4, Дельта Имя Отчество, М, 01.07.1986")}));

  // Only those without a completed examination: Бета and Дельта's line go.
  ASSERT_TRUE(Dm()->ExportDspPlanXml(nullptr, File, cBeg, cEnd, 1, QStringLiteral("000005"), false, QStringLiteral("-1"),
                                     true, journal));
  const auto zaps2 = XmlZaps(XmlReadDoc(File));
  EXPECT_EQ(zaps2.size(), 2u);
  EXPECT_EQ(ZapOf(zaps2, QStringLiteral("Бета")), nullptr);
  ASSERT_EQ(journal.size(), 2);
  EXPECT_TRUE(journal[0].startsWith(QStringLiteral("1, 1, Альфа")));
  EXPECT_TRUE(journal[1].startsWith(QStringLiteral("2, 3, Гамма")));
}

// The district filter: a list of codes selects by the attachment on the
// period start; a malformed list refuses the run with its message, no file.
// The dispensarisation file that cannot be written whole (a disk of its own
// with one page less room than the file) names the file and the reason and
// keeps the older file; no temporary is left.
TEST_F(ServiceDsp, AFailedExportNamesItsFile) {
  AddPrs(1, QStringLiteral("Альфа"), QStringLiteral("1984-03-15"));
  AddPrs(2, QStringLiteral("Бета"), QStringLiteral("1984-05-10"));
  AddCase(21, 2, 142, QStringLiteral("2023-02-01"), 12);
  MsgRecorder boxes;
  QStringList journal;
  ASSERT_TRUE(Dm()->ExportDspPlanXml(nullptr, File, cBeg, cEnd, 1, QStringLiteral("000005"), false, QStringLiteral("-1"),
                                     false, journal))
      << Errors.Messages.join(QLatin1Char('\n')).toStdString();
  const QByteArray whole = filefailure::FileBytes(File);
  ASSERT_GT(whole.size(), 500);
  const qint64 page = 4096, older = 4096;
  filefailure::TSmallDisk disk((unsigned long)(older + (whole.size() + page - 1) / page * page - page));
  if (disk.Path().isEmpty()) GTEST_SKIP() << "no disk of its own can be mounted here";
  const QString target = QDir(disk.Path()).filePath(QStringLiteral("dsp.xml"));
  const filefailure::TOlder kept = filefailure::OlderFile(target, "older");
  Errors.Messages.clear();
  EXPECT_FALSE(Dm()->ExportDspPlanXml(nullptr, target, cBeg, cEnd, 1, QStringLiteral("000005"), false,
                                      QStringLiteral("-1"), false, journal));
  const QString told = Errors.Messages.join(QLatin1Char('\n'));
  EXPECT_TRUE(told.contains(FileWriteFailMsg(target, QStringLiteral("недостаточно места на диске")))) << told.toStdString();
  filefailure::ExpectNothingWritten(target, kept, told);
}

TEST_F(ServiceDsp, DistrictFilter) {
  AddPrs(1, QStringLiteral("Альфа"), QStringLiteral("1984-03-15"));
  AddPrs(2, QStringLiteral("Бета"), QStringLiteral("1984-04-15"), QStringLiteral("М"), true, QStringLiteral("АБ"), false);
  ExecCommitted({"INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG) VALUES (1, 1, 7, '2020-01-01')",
                 "INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG) VALUES (2, 2, 8, '2020-01-01')"});
  QStringList journal;
  ASSERT_TRUE(Dm()->ExportDspPlanXml(nullptr, File, cBeg, cEnd, 1, QString(), true, QStringLiteral("8, 9"), false, journal));
  const auto zaps = XmlZaps(XmlReadDoc(File));
  ASSERT_EQ(zaps.size(), 1u);
  EXPECT_EQ(zaps[0].Attr(QStringLiteral("FAM")), QStringLiteral("Бета"));
  QFile::remove(File);
  MsgRecorder boxes;
  EXPECT_FALSE(
      Dm()->ExportDspPlanXml(nullptr, File, cBeg, cEnd, 1, QString(), true, QStringLiteral("8) OR (1=1"), false, journal));
  EXPECT_EQ(Errors.Messages.size(), 1);
  EXPECT_FALSE(QFile::exists(File));
  EXPECT_TRUE(QDir(Dir.path()).entryList(QDir::Files).isEmpty());
}

// A failing test query shows "%s, (%s)" with its statement and counts as
// no; the run goes on and writes the document.
TEST_F(ServiceDsp, Mode1FailingTestQuery) {
  AddPrs(3, QStringLiteral("Гамма"), QStringLiteral("1986-06-01"));  // preventive age
  // The account kind only the tests of the due list read (and the registry's selection procedure).
  ExecCommitted({"DROP PROCEDURE OSSID_SLSEL_FILL", "DROP TRIGGER PERSSLUCH_OSSIDPRD", "ALTER TABLE PERSSLUCH DROP OSSIDACCTP_ID"});
  MsgRecorder boxes;
  QStringList journal;
  ASSERT_TRUE(Dm()->ExportDspPlanXml(nullptr, File, cBeg, cEnd, 1, QString(), false, QStringLiteral("-1"), false, journal))
      << Errors.Messages.join(QLatin1Char('\n')).toStdString();
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].Kind, TMsgKind::Error);
  EXPECT_TRUE(boxes.Last().contains(QStringLiteral(", (SELECT PrsSl.PRSSL_ID, PrsSl.PRSSL_DT_END FROM PERSSLUCH")))
      << boxes.Last().toStdString();
  EXPECT_TRUE(XmlZaps(XmlReadDoc(File)).empty());
  EXPECT_EQ(journal, QStringList(QStringLiteral("1, 3, Гамма Имя Отчество, М, 01.06.1986")));
}

// Mode 2: one ZAP per open plan item in the period (a patient with two is
// written twice with one N_ZAP), COMMENT the main specialist's code; a
// fulfilled item is neither written nor journalled (it only uses up a
// number); a patient not attached and without a plan gets both lines under
// one number, the diagnoses and the last visit.
TEST_F(ServiceDsp, Mode2Observations) {
  AddPrs(1, QStringLiteral("Альфа"), QStringLiteral("1960-01-01"));
  AddPrs(2, QStringLiteral("Бета"), QStringLiteral("1961-02-02"), QStringLiteral("Ж"), true, QStringLiteral("АБ"), false);
  ExecCommitted({
      "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021) VALUES (7, 76)",
      "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (71, 1, 7)",
      "INSERT INTO MEDPERSSET (MDPRSSET_ID) VALUES (1)",
      "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (1, 71, 1)",
      "INSERT INTO VISITMED (VISMD_CD, PRS_CD, LPU_ID, VIS_DT, MDPRSSET_ID) VALUES (10, 1, 5, '2022-05-05 10:00', 1)",
      "INSERT INTO VISITMED (VISMD_CD, PRS_CD, LPU_ID, VIS_DT, MDPRSSET_ID) VALUES (20, 2, 5, '2022-06-06 10:00', 1)",
      "INSERT INTO VISITMED (VISMD_CD, PRS_CD, LPU_ID, VIS_DT, MDPRSSET_ID) VALUES (21, 2, 5, '2023-02-07 10:00', 1)",
      "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD) VALUES (100, 10, 999)",
      "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD) VALUES (200, 20, 999)",
      "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, PRS_CD) VALUES (1000, 100, 'I110', 1)",
      "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, PRS_CD) VALUES (2000, 200, 'E119', 2)",
      "INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG) VALUES (1, 1, 1000)",
      "INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG) VALUES (2, 2, 2000)",
      "INSERT INTO PERSDISPITM (PRSDSP_ID, PRSDSPITM_DT_PLAN) VALUES (1, '2023-03-01')",
      "INSERT INTO PERSDISPITM (PRSDSP_ID, PRSDSPITM_DT_PLAN) VALUES (1, '2023-09-01')",
      "INSERT INTO PERSDISPITM (PRSDSP_ID, PRSDSPITM_DT_PLAN, PRSDSPITM_DT_FACT) VALUES (1, '2023-05-01', '2023-05-02')",
  });
  QStringList journal;
  ASSERT_TRUE(Dm()->ExportDspObsXml(nullptr, File, cBeg, cEnd, 1, QStringLiteral("000005"), false, QStringLiteral("-1"),
                                    journal))
      << Errors.Messages.join(QLatin1Char('\n')).toStdString();
  const auto zaps = XmlZaps(XmlReadDoc(File));
  ASSERT_EQ(zaps.size(), 2u);
  QStringList dates;
  for (const auto& z : zaps) {
    EXPECT_EQ(z.Attr(QStringLiteral("N_ZAP")), Uuid(1));
    EXPECT_EQ(z.Attr(QStringLiteral("TPDISP")), QStringLiteral("5"));
    EXPECT_EQ(z.Attr(QStringLiteral("COMMENT")), QStringLiteral("76"));
    EXPECT_EQ(z.Names().last(), QStringLiteral("COMMENT"));
    dates << z.Attr(QStringLiteral("DATE_D"));
  }
  dates.sort();
  EXPECT_EQ(dates, QStringList({QStringLiteral("2023-03-01"), QStringLiteral("2023-09-01")}));
  EXPECT_EQ(journal, QStringList({
                         QStringLiteral("2, Пациент: 2, Бета Имя Отчество, Ж, 02.02.1961 не привязан к участку или нет "
                                        "заявления на обслуживание."),
                         QStringLiteral("2, Пациент: 2, Бета Имя Отчество, Ж, 02.02.1961 не указана плановая явка."),
                         QStringLiteral("     Состоит на ДУ по DS: E11.9, с: 06.06.2022"),
                         QStringLiteral("     Дата последнего посещения: 07.02.2023"),
                     }));
}

// Mode 3: the three code groups (first stage by result, second stage,
// preventive), PLACE 3 only for mobile cases, other codes skipped, N_ZAP a
// new 36-character identifier, RSLT the result; YEAR and PERIOD from the
// period end.
TEST_F(ServiceDsp, Mode3Completed) {
  AddPrs(1, QStringLiteral("Альфа"), QStringLiteral("1984-03-15"));
  AddPrs(2, QStringLiteral("Бета"), QStringLiteral("1985-04-16"));
  AddPrs(3, QStringLiteral("Гамма"), QStringLiteral("1986-05-17"));
  AddPrs(4, QStringLiteral("Дельта"), QStringLiteral("1987-06-18"));
  AddPrs(5, QStringLiteral("Эпсилон"), QStringLiteral("1988-07-19"));
  AddCase(11, 1, 142, QStringLiteral("2023-03-01"), 2, 1);
  AddCase(21, 2, 142, QStringLiteral("2023-03-02"), 7);
  AddCase(31, 3, 105, QStringLiteral("2023-03-03"), 5);
  AddCase(41, 4, 65, QStringLiteral("2023-03-04"), 1);
  AddCase(51, 5, 999, QStringLiteral("2023-03-05"), 1);
  Prm.DtEnd = DateToPrm(QDate(2023, 11, 30));
  ASSERT_TRUE(Dm()->ExportDspDoneXml(nullptr, File, cBeg, QDate(2023, 11, 30), 1, QStringLiteral("000005"), false,
                                     QStringLiteral("-1")))
      << Errors.Messages.join(QLatin1Char('\n')).toStdString();
  const auto doc = XmlReadDoc(File);
  ASSERT_GE(doc.size(), 2u);
  EXPECT_EQ(doc[1].Name, QStringLiteral("ZGLV"));
  EXPECT_EQ(doc[1].Attr(QStringLiteral("YEAR")), QStringLiteral("2023"));
  EXPECT_EQ(doc[1].Attr(QStringLiteral("PERIOD")), QStringLiteral("11"));
  const auto zaps = XmlZaps(doc);
  ASSERT_EQ(zaps.size(), 4u);
  struct Row {
    const char* Fam;
    const char* TpDisp;
    const char* Status;
    const char* Place;
    const char* Rslt;
  } const rows[] = {{"Альфа", "1", "3", "3", "2"}, {"Бета", "1", "4", "1", "7"}, {"Гамма", "2", "5", "1", "5"},
                    {"Дельта", "3", "1", "1", "1"}};
  static const QRegularExpression uuid(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Fam);
    const TXmlElem* z = ZapOf(zaps, QString::fromUtf8(r.Fam));
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->Attr(QStringLiteral("TPDISP")), QLatin1String(r.TpDisp));
    EXPECT_EQ(z->Attr(QStringLiteral("STATUS")), QLatin1String(r.Status));
    EXPECT_EQ(z->Attr(QStringLiteral("PLACE")), QLatin1String(r.Place));
    EXPECT_EQ(z->Attr(QStringLiteral("RSLT")), QLatin1String(r.Rslt));
    EXPECT_TRUE(uuid.match(z->Attr(QStringLiteral("N_ZAP"))).hasMatch()) << z->Attr(QStringLiteral("N_ZAP")).toStdString();
    EXPECT_NE(z->Attr(QStringLiteral("N_ZAP")), Uuid(1));
  }
  EXPECT_EQ(ZapOf(zaps, QStringLiteral("Альфа"))->Attr(QStringLiteral("DATE_D")), QStringLiteral("2023-03-15"));
}

// Mode 4: a visit and a course in the period with U07.1 or U09.9 select
// the patient, other diagnoses do not; RSLT from the case of 1.1.3.185;
// the journal numbered.
TEST_F(ServiceDsp, Mode4Deep) {
  AddPrs(1, QStringLiteral("Альфа"), QStringLiteral("1970-01-01"));
  AddPrs(2, QStringLiteral("Бета"), QStringLiteral("1971-01-01"));
  for (int p : {1, 2})
    ExecCommitted({
        QStringLiteral("INSERT INTO VISITMED (VISMD_CD, PRS_CD, LPU_ID, VIS_DT) VALUES (%1, %2, 5, '2023-04-10 16:00')")
            .arg(p * 10)
            .arg(p),
        QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD) VALUES (%1, %2, 999)").arg(p * 100).arg(p * 10),
        QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, PRS_CD) VALUES (%1, %2, '%3', %4)")
            .arg(p * 1000)
            .arg(p * 100)
            .arg(p == 1 ? QStringLiteral("U071") : QStringLiteral("J06"))
            .arg(p),
        QStringLiteral("INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, LPU_ID, PRSCS_DT_BEG, PRSCS_DT_END) VALUES (%1, %2, 5, "
                       "'2023-04-01', '2023-04-15')")
            .arg(p * 7)
            .arg(p),
    });
  ExecCommitted({"INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, LPU_ID, PRSSL_DT_BEG, PRSSL_DT_END, RSLTSLDSP_ID) "
                 "VALUES (50, 1, 5, '2023-05-01', '2023-05-01', 17)",
                 "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, PRSSL_ID) VALUES (101, 10, 185, 50)"});
  QString err;
  QStringList journal;
  ASSERT_TRUE(Dm()->ExportDspDeepXml(nullptr, Prm, err, journal, gGlbVar)) << err.toStdString();
  const auto doc = XmlReadDoc(File);
  EXPECT_EQ(doc[1].Attr(QStringLiteral("CODE")), QStringLiteral("000005"));
  const auto zaps = XmlZaps(doc);
  ASSERT_EQ(zaps.size(), 1u);
  EXPECT_EQ(zaps[0].Attr(QStringLiteral("FAM")), QStringLiteral("Альфа"));
  EXPECT_EQ(zaps[0].Attr(QStringLiteral("TPDISP")), QStringLiteral("7"));
  EXPECT_EQ(zaps[0].Attr(QStringLiteral("RSLT")), QStringLiteral("17"));
  EXPECT_EQ(zaps[0].Attr(QStringLiteral("DATE_D")), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
  EXPECT_EQ(journal, QStringList(QStringLiteral("1, 1, Альфа Имя Отчество, М, 01.01.1970")));
}

// Mode 4 up to 10.04.2023: a U07.1 visit at 23:59:30 of the last day
// selects its patient, one at 00:00 of the next day does not.
TEST_F(ServiceDsp, Mode4TakesTheLastDayAtAnyHour) {
  AddPrs(1, QStringLiteral("Альфа"), QStringLiteral("1970-01-01"));
  AddPrs(2, QStringLiteral("Бета"), QStringLiteral("1971-01-01"));
  const char* at[] = {"2023-04-10 23:59:30", "2023-04-11 00:00:00"};
  for (int p : {1, 2})
    ExecCommitted({
        QStringLiteral("INSERT INTO VISITMED (VISMD_CD, PRS_CD, LPU_ID, VIS_DT) VALUES (%1, %2, 5, '%3')")
            .arg(p * 10)
            .arg(p)
            .arg(QLatin1String(at[p - 1])),
        QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD) VALUES (%1, %2, 999)").arg(p * 100).arg(p * 10),
        QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, PRS_CD) VALUES (%1, %2, 'U071', %3)")
            .arg(p * 1000)
            .arg(p * 100)
            .arg(p),
        QStringLiteral("INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, LPU_ID, PRSCS_DT_BEG, PRSCS_DT_END) VALUES (%1, %2, 5, "
                       "'2023-04-01', '2023-04-10')")
            .arg(p * 7)
            .arg(p),
    });
  Prm.DtEnd = DateToPrm(QDate(2023, 4, 10));
  QString err;
  QStringList journal;
  ASSERT_TRUE(Dm()->ExportDspDeepXml(nullptr, Prm, err, journal, gGlbVar)) << err.toStdString();
  const auto zaps = XmlZaps(XmlReadDoc(File));
  ASSERT_EQ(zaps.size(), 1u);
  EXPECT_EQ(zaps[0].Attr(QStringLiteral("FAM")), QStringLiteral("Альфа"));
}

// The document: header values, the attribute order of a ZAP, SPOLIS left
// out for blanks, OT written when empty but not null and left out when
// null, W, and dates "yyyy-mm-dd" under a non-Russian locale.
TEST_F(ServiceDsp, DocumentLayout) {
  const QLocale old;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  AddPrs(1, QStringLiteral("Альфа"), QStringLiteral("1984-03-15"), QStringLiteral("Ж"), true, QStringLiteral("   "));
  AddPrs(2, QStringLiteral("Бета"), QStringLiteral("1984-04-15"));
  AddPrs(3, QStringLiteral("Гамма"), QStringLiteral("1984-05-15"));
  ExecCommitted({"UPDATE PERSHIST SET PRS_PATRONYMIC = '' WHERE PRS_ID = 2",
                 "UPDATE PERSHIST SET PRS_PATRONYMIC = NULL WHERE PRS_ID = 3",
                 "UPDATE PERSON SET PRS_PHONE_WORK = '555-01' WHERE PRS_CD = 1"});
  QStringList journal;
  const bool ok =
      Dm()->ExportDspPlanXml(nullptr, File, cBeg, cEnd, 1, QStringLiteral("000005"), false, QStringLiteral("-1"), false, journal);
  QLocale::setDefault(old);
  ASSERT_TRUE(ok);
  QString text;
  const auto doc = XmlReadDoc(File, &text);
  EXPECT_TRUE(text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"Windows-1251\" standalone=\"yes\"?>")));
  ASSERT_EQ(doc.size(), 5u);
  EXPECT_EQ(doc[0].Name, QStringLiteral("ZL_LIST"));
  EXPECT_EQ(doc[1].Names(), QStringList({"CODE", "DATA", "YEAR", "PERIOD"}));
  EXPECT_EQ(doc[1].Attr(QStringLiteral("DATA")), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
  EXPECT_EQ(doc[1].Attr(QStringLiteral("YEAR")), QStringLiteral("2023"));
  EXPECT_EQ(doc[1].Attr(QStringLiteral("PERIOD")), QStringLiteral("1"));
  const auto zaps = XmlZaps(doc);
  const TXmlElem* a = ZapOf(zaps, QStringLiteral("Альфа"));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Names(), QStringList({"N_ZAP", "FAM", "IM", "OT", "DR", "W", "VPOLIS", "NPOLIS", "SMO", "SNILS", "TEL",
                                     "DATE_D", "PLACE", "TPDISP", "STATUS"}));
  EXPECT_EQ(a->Attr(QStringLiteral("W")), QStringLiteral("2"));
  EXPECT_EQ(a->Attr(QStringLiteral("DR")), QStringLiteral("1984-03-15"));
  EXPECT_EQ(a->Attr(QStringLiteral("VPOLIS")), QStringLiteral("3"));
  EXPECT_EQ(a->Attr(QStringLiteral("NPOLIS")), QStringLiteral("771"));
  EXPECT_EQ(a->Attr(QStringLiteral("SMO")), QStringLiteral("46001"));
  const TXmlElem* b = ZapOf(zaps, QStringLiteral("Бета"));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Attr(QStringLiteral("OT")), QString());
  EXPECT_EQ(b->Attr(QStringLiteral("SPOLIS")), QStringLiteral("АБ"));
  EXPECT_EQ(b->Attr(QStringLiteral("W")), QStringLiteral("1"));
  EXPECT_EQ(b->Attr(QStringLiteral("TEL")), QStringLiteral("<none>"));
  const TXmlElem* g = ZapOf(zaps, QStringLiteral("Гамма"));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->Attr(QStringLiteral("OT")), QStringLiteral("<none>"));
}

// ---- the runner through the slots ----------------------------------------------

// A run that selects no rows writes ZL_LIST with ZGLV only, the window
// closes by itself and slot 31 says so; slot 28 with an empty journal
// prints nothing even after Yes.
TEST_F(ServiceDsp, RunnerEmptySelection) {
  MsgRecorder boxes(true);
  TJournal journal;
  bool shown = false;
  Obj->OnDspWindow = [&](TfrmIndicExt* w) { shown = w != nullptr; };
  EXPECT_TRUE(Obj->ExportDspObsExt());
  EXPECT_TRUE(shown);
  EXPECT_EQ(gFrmIndicExt, nullptr);
  EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("Выгрузка прошла успешно")));
  const auto doc = XmlReadDoc(File);
  ASSERT_EQ(doc.size(), 2u);
  EXPECT_EQ(doc[1].Name, QStringLiteral("ZGLV"));
  boxes.Clear();
  EXPECT_TRUE(Obj->ExportDspPlan());
  EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("Выгрузка прошла успешно. Показать журнал?")));
  EXPECT_EQ(journal.Shows, 0);
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
}

// Cancel pressed at row k (once or twice, or while the last row is
// stepped) ends the run with the mode's cancellation text once, False, no
// file, and an existing file unchanged; pressed after the last step (a
// click queued from it) it has no effect.
TEST_F(ServiceDsp, RunnerCancel) {
  for (int p = 1; p <= 4; ++p) AddPrs(p, QStringLiteral("П%1").arg(p), QStringLiteral("1984-03-15"));
  for (int p = 1; p <= 4; ++p) AddCase(p * 10, p, 65, QStringLiteral("2023-03-01"));
  {
    QFile f(File);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
  }
  struct Case {
    int Mode;
    int At;
    int Clicks;
    bool Queued;
    bool Cancelled;
  } const cases[] = {{3, 2, 1, false, true}, {3, 1, 2, false, true}, {1, 3, 1, false, true}, {3, 4, 1, false, true},
                     {3, 4, 1, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Mode << " " << c.At << " " << c.Clicks << " " << c.Queued);
    MsgRecorder boxes(false);
    Errors.Messages.clear();
    int steps = 0;
    Obj->OnDspWindow = [&](TfrmIndicExt* w) {
      w->RepaintMs = 0;  // every row, so the cancel lands on the chosen one
      w->OnStepIt = [&, w](int pos) {
        steps = pos;
        if (pos != c.At) return;
        SaveScreenshot(*w, "frmIndicExt");
        for (int i = 0; i < c.Clicks; ++i) {
          if (c.Queued) QMetaObject::invokeMethod(w->btnCancel, [w] { w->btnCancel->click(); }, Qt::QueuedConnection);
          else w->btnCancel->click();
        }
      };
    };
    const TCancelRow row("plugins/service/operations/PelloraIntfObj.cpp", "RunDspExport", TCancelAt::ByTheTest);
    const bool ok = c.Mode == 3 ? Obj->ExportDspObsExt() : Obj->ExportDspPlan();
    EXPECT_EQ(ok, !c.Cancelled);
    if (c.Cancelled) {
      EXPECT_EQ(steps, c.At);
      EXPECT_EQ(Errors.Messages, QStringList(c.Mode == 3 ? QStringLiteral("Отмена процесса по требованию пользователя.")
                                                         : QStringLiteral("Отмена процесса по требованию пользователя")));
      EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
      QFile f(File);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      EXPECT_EQ(f.readAll(), QByteArray("old"));
      EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList(QStringLiteral("dsp.xml")));
    } else {
      EXPECT_EQ(steps, 4);
      EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
      EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("Выгрузка прошла успешно")));
      EXPECT_EQ(XmlZaps(XmlReadDoc(File)).size(), 4u);
    }
  }
}

// The worker brings the window up to its row count at most once per
// RepaintMs (and at the first row), not after every row: with a window that
// takes 2 ms per update, 200 rows take far fewer updates than rows, bounded
// by the run's time; the positions shown rise and the document is whole.
TEST_F(ServiceDsp, RunnerUpdatesTheWindowByTime) {
  const int rows = 200;
  QStringList fill;
  for (int p = 1; p <= rows; ++p)
    fill << QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_SRVCE_DT_BEG) VALUES (%1, '1984-03-15', "
                           "'2020-01-01')")
                .arg(p)
         << QStringLiteral("INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) "
                           "VALUES (%1, 'П%1', 'Имя', 'Отчество', 'М', '2000-01-01')")
                .arg(p)
         << QStringLiteral("INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PLCYTP_ID, PRSINS_POLICY_SER, "
                           "PRSINS_POLICY_NMB, PRSINS_DT_BEG) VALUES (%1, %1, 1, 1, 3, 'АБ', '77%1', '2020-01-01')")
                .arg(p)
         << QStringLiteral("INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, USL_CD, LPU_ID, PRSSL_DT_BEG, PRSSL_DT_END, "
                           "OSSIDACCTP_ID, RSLTSLDSP_ID, PRSSL_MOBILE) VALUES (%1, %1, 65, 5, '2023-03-01', "
                           "'2023-03-01', 0, 1, 0)")
                .arg(p);
  ExecCommitted(fill);
  MsgRecorder boxes(false);
  QList<int> shown;
  Obj->OnDspWindow = [&](TfrmIndicExt* w) {
    EXPECT_EQ(w->RepaintMs, 50);
    w->OnStepIt = [&](int pos) {
      shown << pos;
      QThread::msleep(2);
    };
  };
  QElapsedTimer t;
  t.start();
  ASSERT_TRUE(Obj->ExportDspObsExt()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
  const qint64 ms = t.elapsed();
  ASSERT_FALSE(shown.isEmpty());
  EXPECT_EQ(shown.first(), 1);
  EXPECT_LE(shown.size(), ms / 50 + 2) << shown.size() << " updates in " << ms << " ms";
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  EXPECT_LE(shown.last(), rows);
  EXPECT_EQ(XmlZaps(XmlReadDoc(File)).size(), size_t(rows));
}

// Mode 4 failing (an output folder that does not exist) shows its text
// once through the handler, and slot 29 asks nothing.
TEST_F(ServiceDsp, RunnerMode4Failure) {
  Prm.FileNameShar.Set(Dir.filePath(QStringLiteral("none/dsp.xml")));
  MsgRecorder boxes;
  EXPECT_FALSE(Obj->ExportDspPlanDeep());
  EXPECT_EQ(Errors.Messages.size(), 1) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(Errors.Messages.value(0).contains(
      QStringLiteral("Не удалось записать файл %1: папка не найдена").arg(Dir.filePath(QStringLiteral("none/dsp.xml")))))
      << Errors.Messages.value(0).toStdString();
  EXPECT_TRUE(boxes.Texts().isEmpty());
}

// The journals are printed with their titles: slot 28 and slot 29 after Yes,
// slot 30 and then its success box.
TEST_F(ServiceDsp, RunnerJournalTitles) {
  AddPrs(1, QStringLiteral("Альфа"), QStringLiteral("1990-01-01"));
  AddPrs(2, QStringLiteral("Бета"), QStringLiteral("1970-02-02"), QStringLiteral("М"), true, QStringLiteral("АБ"), false);
  ExecCommitted({
      "INSERT INTO VISITMED (VISMD_CD, PRS_CD, LPU_ID, VIS_DT) VALUES (10, 1, 5, '2023-04-10 10:00')",
      "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD) VALUES (100, 10, 999)",
      "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, PRS_CD) VALUES (1000, 100, 'U071', 1)",
      "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, LPU_ID, PRSCS_DT_BEG, PRSCS_DT_END) VALUES (7, 1, 5, '2023-04-01', "
      "'2023-04-15')",
      "INSERT INTO VISITMED (VISMD_CD, PRS_CD, LPU_ID, VIS_DT) VALUES (20, 2, 5, '2022-04-10 10:00')",
      "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD) VALUES (200, 20, 999)",
      "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, PRS_CD) VALUES (2000, 200, 'I10', 2)",
      "INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG) VALUES (2, 2, 2000)",
  });
  struct Case {
    bool (TServiceIntfObj::*Slot)();
    QString Title;
    QStringList Boxes;
  } const cases[] = {
      {&TServiceIntfObj::ExportDspPlan,
       QStringLiteral("Список прикрепленного населения, подлежащего диспансеризации за период: 01.01.2023 - 31.12.2023."),
       {QStringLiteral("Выгрузка прошла успешно. Показать журнал?")}},
      {&TServiceIntfObj::ExportDspPlanDeep,
       QStringLiteral("Список прикрепленного населения, подлежащего углубленной диспансеризации за период: 01.01.2023 - "
                      "31.12.2023."),
       {QStringLiteral("Выгрузка прошла успешно. Показать журнал?")}},
      {&TServiceIntfObj::ExportDspObs,
       QStringLiteral("Список прикрепленного населения, состоящего на ДУ, которые не записаны в результирующий файл"),
       {QStringLiteral("Выгрузка прошла успешно")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Title.toStdString());
    MsgRecorder boxes(true);
    TJournal journal;
    Errors.Messages.clear();
    EXPECT_TRUE((Obj->*c.Slot)()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(boxes.Texts(), c.Boxes);
    EXPECT_EQ(journal.Shows, 1);
    EXPECT_EQ(journal.Title(), c.Title);
    EXPECT_FALSE(journal.Lines().isEmpty());
    EXPECT_EQ(journal.Lines().value(journal.Lines().size() - 1), QString());
  }
}
