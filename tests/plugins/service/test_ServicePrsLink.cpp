// The attached-population exports (DBF, ZAP_LIST, semicolon text) and the
// patient list DBF, read back from their files; the attachment rule; the
// two parameter dialogs driven through their controls; cancel pressed at a
// chosen row from the progress form's row handler.
#include "CancelRow.h"
#include "AppProcList.h"
#include "DMServiceDLL.h"
#include "DbfTable.h"
#include "FileFailure.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "MsgRecorder.h"
#include "OutFileSet.h"
#include "PrmExportPrsLstLink.h"
#include "PrmPersLstExportDBF.h"
#include "ServiceRules.h"
#include "ServiceXmlRead.h"
#include "SubstTest.h"
#include "UframeCmbBox.h"
#include "UframeCmbBx.h"
#include "UframeDtBegDtEnd.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// ---- the attachment rule --------------------------------------------------------

// One table over the rows of the rule (period February to March 2024); the
// earlier attachment answers yes for dates after 1 March.
TEST(PrsLinkAttachRule, Table) {
  const QDate beg(2024, 2, 1), end(2024, 3, 31), today(2024, 6, 1), none;
  const auto earlier = [](const QDate& d) { return d > QDate(2024, 3, 1); };
  const auto d = [](int m, int day) { return QDate(2024, m, day); };
  struct Case {
    const char* Name;
    QDate S, P, D;
    bool Csv;
    const char* Kind;
    int Method;
    QDate Date;
  } const cases[] = {
      {"P and D in, D later", none, d(2, 10), d(3, 5), false, "И", 1, d(3, 5)},
      {"P and D in, P later, earlier", none, d(3, 10), d(2, 5), false, "И", 1, d(3, 10)},
      {"P and D in, P later, none earlier", none, d(2, 20), d(2, 5), false, "Р", 1, d(2, 20)},
      {"only D in", QDate(2023, 1, 1), none, d(2, 5), false, "И", 1, d(2, 5)},
      {"only P in", none, d(2, 25), none, false, "Р", 1, d(2, 25)},
      {"nothing in", none, QDate(2020, 1, 1), none, false, "Р", 2, today},
      {"S equal to P, CSV", d(3, 10), d(3, 10), none, true, "Р", 2, d(3, 10)},
      {"S equal to P, XML, earlier", d(3, 10), d(3, 10), none, false, "И", 1, d(3, 10)},
      {"S equal to P, XML, none earlier", d(2, 10), d(2, 10), none, false, "Р", 1, d(2, 10)},
      {"only S in", d(3, 10), none, none, false, "Р", 2, d(3, 10)},
      {"S 10 March, P 25 February", d(3, 10), d(2, 25), none, false, "Р", 1, d(3, 10)},
      {"S 10 March, P 25 February, CSV", d(3, 10), d(2, 25), none, true, "Р", 1, d(3, 10)},
      {"S and D in, D later", d(2, 10), none, d(3, 1), false, "И", 1, d(3, 1)},
      {"S and D in, S later", d(3, 10), none, d(3, 1), false, "Р", 2, d(3, 10)},
      {"all in, S latest", d(3, 20), d(3, 10), d(3, 1), false, "Р", 2, d(3, 20)},
      {"all in, D latest", d(3, 1), d(3, 10), d(3, 20), false, "И", 1, d(3, 20)},
      {"all in, P latest, earlier", d(2, 10), d(3, 20), d(2, 15), false, "И", 1, d(3, 20)},
      {"all in, S and D latest", d(3, 20), d(3, 10), d(3, 20), false, "Р", 2, d(3, 20)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const TPrsLinkAttach a = PrsLinkAttachRule(c.S, c.P, c.D, beg, end, earlier, c.Csv, today);
    EXPECT_EQ(a.Kind, QString::fromUtf8(c.Kind));
    EXPECT_EQ(a.Method, c.Method);
    EXPECT_EQ(a.Date, c.Date);
  }
  EXPECT_EQ(PlcyTpLetter(1), QStringLiteral("С"));
  EXPECT_EQ(PlcyTpLetter(5), QStringLiteral("К"));
  EXPECT_EQ(PlcyTpLetter(6), QString());
  EXPECT_EQ(PlcyTpLetter(QVariant()), QString());
}

// ---- the exports ------------------------------------------------------------------

// Patients of institution 5 (period February to March 2024):
//   1 Альфа: application 10.03, district 10 (doctor with SNILS, department
//     "P31") from 25.02, policy type 1 АБ № 123 of insurer 1, passport
//     14 "38 01" 654321 of 05.05.2010 by 'УВД "Центр"';
//   2 Бета: no application, district 20 (no department) from 01.03 after an
//     earlier one, policy type 6 of insurer 1, died 20.03;
//   3 Гамма: application 05.03, district 30 (doctor without SNILS), policy
//     type 3 of insurer 2 (region 77);
//   4 Дельта: application 10.02, district 10 from 10.02 until 31.03 (cause
//     "Переезд"), policy type 3 of insurer 1;
//   5 Эпсилон: application 15.01 (before the period), no district.
class ServicePrsLink : public ServiceTest {
protected:
  void SetUp() override {
    ServiceTest::SetUp();
    ExecCommitted({
        "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'TPP_CD_OMS', '1')",
        "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (5, 'RGN_CD_MAIN', '46')",
        "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (5, 'LPU_OID', '1.2.643.5')",
        "INSERT INTO INSCOMP (INSC_CD, RGN_CD, INSC_CDE, INSC_NAME) VALUES (1, '46', '46001', 'СМО Курск')",
        "INSERT INTO INSCOMP (INSC_CD, RGN_CD, INSC_CDE, INSC_NAME) VALUES (2, '77', '77002', 'СМО Москва')",
        "INSERT INTO MEDSPEC (MDSPC_ID, MDEDCTNTP_ID) VALUES (7, 2)",
        "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SNILS) VALUES (1, '101', '123-456-789 00')",
        "INSERT INTO DOCT (DOCT_ID, DOCT_CD) VALUES (2, '102')",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (71, 1, 7)",
        "UPDATE PODR SET PODR_CD_PASP = 'P31', PODR_OID = '1.2.3' WHERE PODR_ID = 31",
        "INSERT INTO UCH (UCH_CD, DOCT_ID, PODR_ID, UCH_NAME, UCH_NMB, UCH_DT_DOCT) VALUES (10, 1, 31, 'Первый', '10', "
        "'2020-01-01')",
        "INSERT INTO UCH (UCH_CD, DOCT_ID, UCH_NAME, UCH_NMB, UCH_DT_DOCT) VALUES (20, 1, 'Второй', '20', '2020-01-01')",
        "INSERT INTO UCH (UCH_CD, DOCT_ID, UCH_NAME, UCH_NMB, UCH_DT_DOCT) VALUES (30, 2, 'Третий', '30', '2020-01-01')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_SNILS, PRS_SRVCE_DT_BEG, DCMPRS_ID, PRS_PASP_SER, PRS_PASP_NMB, "
        "PRS_PASP_DT, PRS_PASP_DESCR, PRS_ADDR_REG) VALUES (1, '1980-01-15', '111-222-333 44', '2024-03-10', 14, '38 01', "
        "'654321', '2010-05-05', 'УВД \"Центр\"', 'Курская,обл')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_DT_DEATH) VALUES (2, '1981-02-16', '2024-03-20')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_SRVCE_DT_BEG) VALUES (3, '1982-03-17', '2024-03-05')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_SRVCE_DT_BEG) VALUES (4, '1983-04-18', '2024-02-10')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_SRVCE_DT_BEG) VALUES (5, '1984-05-19', '2024-01-15')",
        "INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG) VALUES (1, 1, 10, '2024-02-25')",
        "INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG, PRSUCH_DT_END) VALUES (2, 2, 20, '2019-01-01', "
        "'2024-02-29')",
        "INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG) VALUES (3, 2, 20, '2024-03-01')",
        "INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG) VALUES (4, 3, 30, '2020-01-01')",
        "INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG, PRSUCH_DT_END, PRSUCH_CAUSE_END) VALUES (5, 4, 10, "
        "'2024-02-10', '2024-03-31', 'Переезд')",
        "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PLCYTP_ID, PRSINS_POLICY_SER, PRSINS_POLICY_NMB, "
        "PRSINS_DT_BEG) VALUES (1, 1, 1, 1, 1, 'АБ', '123', '2020-01-01')",
        "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PLCYTP_ID, PRSINS_POLICY_NMB, PRSINS_DT_BEG) "
        "VALUES (2, 2, 1, 1, 6, '4600000000000001', '2020-01-01')",
        "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PLCYTP_ID, PRSINS_POLICY_NMB, PRSINS_DT_BEG) "
        "VALUES (3, 3, 1, 2, 3, '7700000000000003', '2020-01-01')",
        "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PLCYTP_ID, PRSINS_POLICY_NMB, PRSINS_DT_BEG) "
        "VALUES (4, 4, 1, 1, 3, '4600000000000004', '2020-01-01')",
        "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PLCYTP_ID, PRSINS_POLICY_NMB, PRSINS_DT_BEG) "
        "VALUES (5, 5, 1, 1, 3, '4600000000000005', '2020-01-01')",
    });
    const char* names[] = {"Альфа", "Бета", "Гамма", "Дельта", "Эпсилон"};
    for (int i = 0; i < 5; ++i)
      ExecCommitted({QStringLiteral("INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, "
                                    "PRS_DT_UPDATE) VALUES (%1, '%2', 'Имя', %3, '%4', '2000-01-01')")
                         .arg(i + 1)
                         .arg(QString::fromUtf8(names[i]), i == 1 ? QStringLiteral("NULL") : QStringLiteral("'Отч'"),
                              i % 2 ? QStringLiteral("Ж") : QStringLiteral("М"))});
    auto* obj = new TServiceIntfObj(&Prm);
    *Intf.Out() = obj;
    obj->AddRef();
    obj->SetDBHandle(Db()->Handle());
    Obj = obj;
    ASSERT_TRUE(Obj->IsConnected()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
    Prm.DtBeg = DateToPrm(cBeg);
    Prm.DtEnd = DateToPrm(cEnd);
  }
  void TearDown() override {
    Intf.Reset();
    ServiceTest::TearDown();
  }
  TDtMdServiceDLL* Dm() const { return Obj->DtMdServiceDLL.get(); }
  QString Path(const char* name) const { return Dir.filePath(QLatin1String(name)); }
  QStringList CsvLines(const QString& path) const {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString text = FromCp1251(f.readAll());
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
  }
  static QString DbfText(const TDbfTable& t, int rec, const char* field) {
    return t.Value(rec, t.FieldIndex(QLatin1String(field))).toString();
  }

  static inline const QDate cBeg{2024, 2, 1};
  static inline const QDate cEnd{2024, 3, 31};
  QTemporaryDir Dir;
  TIntfPtr<IntfPellora> Intf;
  TServiceIntfObj* Obj = nullptr;
};

// XML: FNAME and LPUCOD, the ZAP attribute order, type 6 as ENP without
// VPOLIS, SUBDIV "0" without a department code, the district whose doctor
// Each export that cannot be written whole (a file-size limit below its
// size) names its file and the reason and keeps the older file.
TEST_F(ServicePrsLink, AFailedExportNamesItsFile) {
  using namespace filefailure;
  struct TRow {
    const char* Name;
    std::function<bool(const QString& file)> Run;
  };
  const std::vector<TRow> rows = {
      {"list DBF",
       [&](const QString& file) {
         return Dm()->ExportPrsLstDbf(Dm()->IBqryTmp, -1, 0, file, QDate(1900, 1, 1), QStringLiteral("000005"));
       }},
      {"link DBF", [&](const QString& file) { return Dm()->ExportPrsLinkDbf(0, -1, file, cBeg, cEnd); }},
      {"CSV", [&](const QString& file) { return Dm()->ExportPrsLinkCsv(0, 0, -1, file, cBeg, cEnd); }},
      {"link XML", [&](const QString& file) { return Dm()->ExportPrsLinkXml(0, 0, -1, file, cBeg, cEnd); }},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    QTemporaryDir whole, dir;
    const QString name = QStringLiteral("out.dat");
    ASSERT_TRUE(row.Run(QDir(whole.path()).filePath(name))) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
    const qint64 size = QFileInfo(QDir(whole.path()).filePath(name)).size();
    ASSERT_GT(size, 100);
    const QString file = QDir(dir.path()).filePath(name);
    const TOlder older = OlderFile(file, "older");
    Errors.Messages.clear();
    bool ok;
    {
      const TFileSizeLimit limit(rlim_t(size / 2));
      ok = row.Run(file);
    }
    EXPECT_FALSE(ok);
    ASSERT_FALSE(Errors.Messages.isEmpty());
    EXPECT_EQ(Errors.Messages.last().toStdString(),
              FileWriteFailMsg(file, QStringLiteral("превышен допустимый размер файла")).toStdString());
    ExpectNothingWritten(file, older, Errors.Messages.last());
  }
}

// has no SNILS left out, the insurer filter and the receiver by region.
TEST_F(ServicePrsLink, XmlForm) {
  // Дельта's attachment open (the schema's attachment look-up takes an end
  // day as no longer valid).
  ExecCommitted({"UPDATE PERSUCH SET PRSUCH_DT_END = NULL, PRSUCH_CAUSE_END = NULL WHERE PRSUCH_ID = 5"});
  const QString file = Path("PRSLINK01.XML");
  ASSERT_TRUE(Dm()->ExportPrsLinkXml(0, 0, -1, file, cBeg, cEnd)) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
  const auto doc = XmlReadDoc(file);
  ASSERT_FALSE(doc.empty());
  EXPECT_EQ(doc[0].Name, QStringLiteral("ZAP_LIST"));
  EXPECT_EQ(doc[0].Names(), QStringList({"FNAME", "LPUCOD"}));
  EXPECT_EQ(doc[0].Attr(QStringLiteral("FNAME")), QStringLiteral("PRSLINK01"));
  EXPECT_EQ(doc[0].Attr(QStringLiteral("LPUCOD")), QStringLiteral("000005"));
  const auto zaps = XmlZaps(doc);
  QStringList fams;
  for (const auto& z : zaps) fams << z.Attr(QStringLiteral("FAM"));
  EXPECT_EQ(fams, QStringList({"Альфа", "Бета", "Дельта"}));
  ASSERT_EQ(zaps.size(), 3u);
  const TXmlElem& a = zaps[0];
  EXPECT_EQ(a.Names(), QStringList({"OP", "VPOLIS", "POLIS", "FAM", "IM", "OT", "DR", "DOCTYPE", "DOCNUM", "DOCDATE",
                                    "NAME_VP", "SNILS", "LPU", "LPUAUTO", "LPUDT", "SUBDIV", "DISTRICT", "SS_DOCTOR",
                                    "KATEG"}));
  EXPECT_EQ(a.Attr(QStringLiteral("OP")), QStringLiteral("Р"));
  EXPECT_EQ(a.Attr(QStringLiteral("VPOLIS")), QStringLiteral("С"));
  EXPECT_EQ(a.Attr(QStringLiteral("POLIS")), QStringLiteral("АБ № 123"));
  EXPECT_EQ(a.Attr(QStringLiteral("DOCNUM")), QStringLiteral("38 01 654321"));
  EXPECT_EQ(a.Attr(QStringLiteral("NAME_VP")), QStringLiteral("УВД &quot;Центр&quot;"));
  EXPECT_EQ(a.Attr(QStringLiteral("LPUAUTO")), QStringLiteral("1"));
  EXPECT_EQ(a.Attr(QStringLiteral("LPUDT")), QStringLiteral("2024-03-10"));
  EXPECT_EQ(a.Attr(QStringLiteral("SUBDIV")), QStringLiteral("P31"));
  EXPECT_EQ(a.Attr(QStringLiteral("SS_DOCTOR")), QStringLiteral("12345678900"));
  EXPECT_EQ(a.Attr(QStringLiteral("KATEG")), QStringLiteral("2"));
  const TXmlElem& b = zaps[1];
  EXPECT_EQ(b.Attr(QStringLiteral("VPOLIS")), QStringLiteral("<none>"));
  EXPECT_EQ(b.Attr(QStringLiteral("ENP")), QStringLiteral("4600000000000001"));
  EXPECT_EQ(b.Attr(QStringLiteral("OT")), QStringLiteral("<none>"));
  EXPECT_EQ(b.Attr(QStringLiteral("OP")), QStringLiteral("И"));
  EXPECT_EQ(b.Attr(QStringLiteral("LPUDT")), QStringLiteral("2024-03-01"));
  EXPECT_EQ(b.Attr(QStringLiteral("SUBDIV")), QStringLiteral("0"));
  EXPECT_EQ(b.Attr(QStringLiteral("DISTRICT")), QStringLiteral("20"));
  // Дельта: application date equal to the attachment start, no earlier link.
  EXPECT_EQ(zaps[2].Attr(QStringLiteral("OP")), QStringLiteral("Р"));
  EXPECT_EQ(zaps[2].Attr(QStringLiteral("LPUAUTO")), QStringLiteral("1"));

  // Insurer 2 only: Гамма's district has no doctor's SNILS, so nobody.
  ASSERT_TRUE(Dm()->ExportPrsLinkXml(0, 0, 2, file, cBeg, cEnd));
  EXPECT_TRUE(XmlZaps(XmlReadDoc(file)).empty());
  // The territorial fund: the insurers of region 46.
  ASSERT_TRUE(Dm()->ExportPrsLinkXml(0, 1, -1, file, cBeg, cEnd));
  EXPECT_EQ(XmlZaps(XmlReadDoc(file)).size(), 3u);
}

// CSV: 24 values with the quoting rules (a quote inside a value unchanged),
// dates yyyymmdd, CR LF; column 19 from a death in the period and from an
// attachment ended in the period for "переезд" in any letter case.
TEST_F(ServicePrsLink, CsvForm) {
  // District attachments valid on a date include their end day.
  {
    TIBTransaction tr;
    tr.SetDefaultDatabase(Db());
    TIBSQL s;
    s.SetTransaction(&tr);
    s.SetParamCheck(false);
    tr.StartTransaction();
    s.SetSQL(QStringLiteral(
        "CREATE OR ALTER PROCEDURE GET_PRSUCH_ID (APRS_CD INTEGER, ADT TIMESTAMP) "
        "RETURNS (PRSUCH_ID INTEGER, PRS_ID_OUT INTEGER) AS BEGIN PRS_ID_OUT = APRS_CD; PRSUCH_ID = NULL; "
        "SELECT FIRST 1 PRSUCH_ID FROM PERSUCH WHERE (PRS_CD = :APRS_CD) AND (PRSUCH_DT_BEG <= :ADT) AND "
        "((PRSUCH_DT_END IS NULL) OR (PRSUCH_DT_END >= CAST(:ADT AS DATE))) ORDER BY PRSUCH_DT_BEG DESC "
        "INTO :PRSUCH_ID; SUSPEND; END"));
    s.ExecQuery();
    tr.Commit();
  }
  const QString file = Path("link.csv");
  ASSERT_TRUE(Dm()->ExportPrsLinkCsv(0, 0, -1, file, cBeg, cEnd)) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
  QFile raw(file);
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
  const QByteArray bytes = raw.readAll();
  EXPECT_TRUE(bytes.endsWith("\r\n"));
  EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
  const QStringList lines = CsvLines(file);
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0], QStringLiteral("\"Р\";\"С\";\"АБ № 123\";;\"Альфа\";\"Имя\";\"Отч\";\"19800115\";;\"14\";\"38 01 654321\";"
                                     "\"20100505\";\"УВД \"Центр\"\";\"11122233344\";\"000005\";\"1\";\"1\";\"20240310\";;"
                                     "\"1.2.643.5\";\"1.2.3\";\"10\";\"12345678900\";\"2\";"));
  EXPECT_EQ(lines[1], QStringLiteral("\"И\";;;\"4600000000000001\";\"Бета\";\"Имя\";;\"19810216\";;;;;;;\"000005\";\"1\";"
                                     "\"1\";\"20240301\";\"20240320\";\"1.2.643.5\";\"0\";\"20\";\"12345678900\";\"2\";"));
  // Дельта: the application date equal to the attachment start (CSV "Р", 2);
  // the attachment ended on 31.03 for "Переезд".
  EXPECT_EQ(lines[2], QStringLiteral("\"Р\";\"П\";;\"4600000000000004\";\"Дельта\";\"Имя\";\"Отч\";\"19830418\";;;;;;;"
                                     "\"000005\";\"2\";\"1\";\"20240210\";\"20240331\";\"1.2.643.5\";\"1.2.3\";\"10\";"
                                     "\"12345678900\";\"2\";"));
  // Another cause leaves column 19 empty.
  ExecCommitted({"UPDATE PERSUCH SET PRSUCH_CAUSE_END = 'Другое' WHERE PRSUCH_ID = 5"});
  ASSERT_TRUE(Dm()->ExportPrsLinkCsv(0, 0, -1, file, cBeg, cEnd));
  EXPECT_EQ(CsvLines(file).value(2).split(QLatin1Char(';')).value(18), QString());
}

// Альфа with a second valid policy, insurer 2's from 2024: the XML, CSV and
// DBF files (the DBF in both selection modes) hold him once with that latest
// policy; insurer 1's file not at all. A third policy of the same day,
// insurer 1's with a higher key, takes his place in every form.
TEST_F(ServicePrsLink, LatestPolicyOnce) {
  ExecCommitted({"INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PLCYTP_ID, PRSINS_POLICY_SER, "
                 "PRSINS_POLICY_NMB, PRSINS_DT_BEG) VALUES (6, 1, 1, 2, 1, 'ВГ', '456', '2024-01-01')"});
  const QString xml = Path("ONE.XML"), csv = Path("one.csv"), dbf = Path("one.dbf");
  // Альфа's records of an insurer's file: the XML POLIS, the CSV column 3,
  // the DBF SPOLIS and NPOLIS of either mode.
  const auto alpha = [&](int insCmpId) {
    QStringList out;
    EXPECT_TRUE(Dm()->ExportPrsLinkXml(0, 0, insCmpId, xml, cBeg, cEnd));
    for (const auto& z : XmlZaps(XmlReadDoc(xml)))
      if (z.Attr(QStringLiteral("FAM")) == u"Альфа") out << QStringLiteral("xml ") + z.Attr(QStringLiteral("POLIS"));
    EXPECT_TRUE(Dm()->ExportPrsLinkCsv(0, 0, insCmpId, csv, cBeg, cEnd));
    for (const QString& line : CsvLines(csv))
      if (line.contains(QStringLiteral("\"Альфа\""))) out << QStringLiteral("csv ") + line.split(QLatin1Char(';')).value(2);
    for (int mode = 0; mode < 2; ++mode) {
      EXPECT_TRUE(Dm()->ExportPrsLinkDbf(mode, insCmpId, dbf, cBeg, cEnd));
      TDbfTable t;
      t.Open(dbf);
      for (int r = 0; r < t.RecordCount(); ++r)
        if (DbfText(t, r, "FAM") == u"Альфа")
          out << QStringLiteral("dbf%1 %2 %3").arg(mode).arg(DbfText(t, r, "SPOLIS"), DbfText(t, r, "NPOLIS"));
    }
    return out;
  };
  const QStringList latest = {"xml ВГ № 456", "csv \"ВГ № 456\"", "dbf0 ВГ 456", "dbf1 ВГ 456"};
  EXPECT_EQ(alpha(-1), latest);
  EXPECT_EQ(alpha(2), latest);
  EXPECT_EQ(alpha(1), QStringList());
  ExecCommitted({"INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PLCYTP_ID, PRSINS_POLICY_SER, "
                 "PRSINS_POLICY_NMB, PRSINS_DT_BEG) VALUES (7, 1, 1, 1, 1, 'ДЕ', '789', '2024-01-01')"});
  const QStringList higherKey = {"xml ДЕ № 789", "csv \"ДЕ № 789\"", "dbf0 ДЕ 789", "dbf1 ДЕ 789"};
  EXPECT_EQ(alpha(-1), higherKey);
  EXPECT_EQ(alpha(1), higherKey);
  EXPECT_EQ(alpha(2), QStringList());
}

// DBF: both selection modes, a district without a doctor's SNILS kept,
// texts cut to their widths, SNILS and LPUDX filled.
TEST_F(ServicePrsLink, DbfForm) {
  ExecCommitted({"UPDATE PERSON SET PRS_PASP_DESCR = 'УВД' || LPAD('', 100, 'я') WHERE PRS_CD = 1",
                 "UPDATE PERSON SET PRS_SRVCE_DT_END = '2024-12-31' WHERE PRS_CD = 5"});
  const QString file = Path("link.dbf");
  ASSERT_TRUE(Dm()->ExportPrsLinkDbf(0, -1, file, cBeg, cEnd)) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
  TDbfTable t;
  t.Open(file);
  ASSERT_EQ(t.RecordCount(), 3);  // Альфа, Гамма, Дельта: applications of the period still open
  EXPECT_EQ(DbfText(t, 0, "FAM"), QStringLiteral("Альфа"));
  EXPECT_EQ(DbfText(t, 0, "NAME_VP"), (QStringLiteral("УВД") + QString(100, QChar(0x44F))).left(80));
  EXPECT_EQ(DbfText(t, 0, "SPOLIS"), QStringLiteral("АБ"));
  EXPECT_EQ(t.Value(0, t.FieldIndex(QStringLiteral("VPOLIS"))).toInt(), 1);
  EXPECT_EQ(t.Value(0, t.FieldIndex(QStringLiteral("W"))).toInt(), 1);
  EXPECT_EQ(DbfText(t, 0, "SNILS"), QStringLiteral("111-222-333 44"));
  EXPECT_EQ(DbfText(t, 0, "LPU"), QStringLiteral("000005"));
  EXPECT_EQ(DbfText(t, 0, "LPUAUTO"), QStringLiteral("2"));
  EXPECT_EQ(DbfText(t, 0, "ADDR"), QStringLiteral("Курская,обл"));
  EXPECT_EQ(t.Value(0, t.FieldIndex(QStringLiteral("LPUDT"))).toDate(), QDate(2024, 3, 10));
  EXPECT_EQ(DbfText(t, 1, "FAM"), QStringLiteral("Гамма"));
  EXPECT_EQ(DbfText(t, 1, "SMO"), QStringLiteral("77002"));
  // Insurer 2 only, then every patient with his newest policy.
  ASSERT_TRUE(Dm()->ExportPrsLinkDbf(0, 2, file, cBeg, cEnd));
  t.Open(file);
  EXPECT_EQ(t.RecordCount(), 1);
  ASSERT_TRUE(Dm()->ExportPrsLinkDbf(1, -1, file, cBeg, cEnd));
  t.Open(file);
  ASSERT_EQ(t.RecordCount(), 5);
  EXPECT_EQ(t.Value(4, t.FieldIndex(QStringLiteral("LPUDX"))).toDate(), QDate(2024, 12, 31));
}

// Cancel pressed at a chosen row stops each form: False, its message, no
// file and an existing file unchanged; a normal end through the slot says
// "Выгрузка прошла успешно".
TEST_F(ServicePrsLink, CancelAndSuccess) {
  for (int format = 0; format < 3; ++format) {
    SCOPED_TRACE(format);
    const QString file = Path(format == 0 ? "c.dbf" : format == 1 ? "c.xml" : "c.csv");
    {
      QFile f(file);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("old");
    }
    Errors.Messages.clear();
    int rows = 0;
    Dm()->OnExportRow = [&](TfrmIndic* w, int row) {
      rows = row;
      if (row == 2) w->btnCancel->click();
    };
    bool ok = false;
    static const char* const functions[] = {"ExportPrsLinkDbf", "ExportPrsLinkXml", "ExportPrsLinkCsv"};
    const TCancelRow row("plugins/service/operations/DMServiceDLLPrsLink.cpp", functions[format], TCancelAt::ByTheTest);
    if (format == 0) ok = Dm()->ExportPrsLinkDbf(1, -1, file, cBeg, cEnd);
    else if (format == 1) ok = Dm()->ExportPrsLinkXml(0, 0, -1, file, cBeg, cEnd);
    else ok = Dm()->ExportPrsLinkCsv(0, 0, -1, file, cBeg, cEnd);
    EXPECT_FALSE(ok);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(Errors.Messages, QStringList(QStringLiteral("Отмена процесса по требованию пользователя.")));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files).size(), format + 1);
  }
  Dm()->OnExportRow = nullptr;
  MsgRecorder boxes;
  Prm.FileNameShar.Set(Path("ok.xml"));
  Obj->ExportPrsLinkXML();
  EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("Выгрузка прошла успешно")));
  // An unwritable folder: the writer's message, no success box, no file.
  boxes.Clear();
  Errors.Messages.clear();
  Prm.FileNameShar.Set(Path("none/x.csv"));
  Obj->ExportPrsLinkCSV();
  EXPECT_TRUE(boxes.Texts().isEmpty());
  EXPECT_EQ(Errors.Messages.size(), 1);
}

// The patient list: sort modes, district -1 with patients without one,
// classifier parts for _RG and the split text for _PL, a two-part text
// leaving the other parts empty after a fuller one, LPU_CD cut to six, an
// existing file replaced; a district filter.
TEST_F(ServicePrsLink, PatientListDbf) {
  ExecCommitted({
      "INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR) VALUES (1, '4600000000000', 'Курская', 'обл')",
      "INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR) VALUES (2, '4600000100000', 'Курск', 'г')",
      "INSERT INTO STRT (STRT_ID, CODE, NAME, SOCR) VALUES (9, '46000001000000100', 'Ленина', 'ул')",
      "UPDATE PERSON SET ADDR_ID_REG = 2, STRT_ID_REG = 9, PRS_HS_NMB_REG = 5, PRS_HS_LIT_REG = 'А', PRS_KV_REG = '12', "
      "PRS_ADDR_PLC = 'Орловская,обл,Ливенский,р-н,Ливны,г,,,Мира,ул', PRSUCH_ID = 1 WHERE PRS_CD = 1",
      "UPDATE PERSON SET PRS_ADDR_PLC = 'Тульская,обл', PRSUCH_ID = 3 WHERE PRS_CD = 2",
      "UPDATE PERSHIST SET PRS_SURNAME = 'Аа' WHERE PRS_ID = 2",
  });
  const QString file = Path("lst.dbf");
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
  }
  ASSERT_TRUE(Dm()->ExportPrsLstDbf(Dm()->IBqryTmp, -1, 0, file, QDate(1981, 1, 1), QStringLiteral("1234567890")))
      << Errors.Messages.join(QLatin1Char('\n')).toStdString();
  TDbfTable t;
  t.Open(file);
  ASSERT_EQ(t.RecordCount(), 4);  // born from 1981: 2 to 5, by name
  QStringList fams;
  for (int r = 0; r < t.RecordCount(); ++r) fams << DbfText(t, r, "FAM");
  EXPECT_EQ(fams, QStringList({"Аа", "Гамма", "Дельта", "Эпсилон"}));
  EXPECT_EQ(DbfText(t, 0, "LPU_CD"), QStringLiteral("123456"));
  EXPECT_EQ(DbfText(t, 0, "RGN_NME_PL"), QStringLiteral("Тульская"));
  EXPECT_EQ(DbfText(t, 0, "RGN_SCR_PL"), QStringLiteral("обл"));
  EXPECT_EQ(DbfText(t, 0, "UCH"), QStringLiteral("20"));
  EXPECT_EQ(t.Value(0, t.FieldIndex(QStringLiteral("UCH_OK"))).toInt(), 1);
  EXPECT_TRUE(t.Value(1, t.FieldIndex(QStringLiteral("UCH_OK"))).isNull());
  EXPECT_EQ(DbfText(t, 1, "UCH"), QString());
  EXPECT_TRUE(t.Value(0, t.FieldIndex(QStringLiteral("SRVCE_OK"))).isNull());
  EXPECT_EQ(t.Value(1, t.FieldIndex(QStringLiteral("SRVCE_OK"))).toInt(), 1);

  // By date of birth from 1980: Альфа first, with both addresses.
  ASSERT_TRUE(Dm()->ExportPrsLstDbf(Dm()->IBqryTmp, -1, 1, file, QDate(1980, 1, 1), QStringLiteral("000005")));
  t.Open(file);
  ASSERT_EQ(t.RecordCount(), 5);
  EXPECT_EQ(DbfText(t, 0, "FAM"), QStringLiteral("Альфа"));
  EXPECT_EQ(DbfText(t, 1, "FAM"), QStringLiteral("Аа"));
  EXPECT_EQ(DbfText(t, 0, "RGN_CD_RG"), QStringLiteral("46"));
  EXPECT_EQ(DbfText(t, 0, "RGN_NME_RG"), QStringLiteral("Курская"));
  EXPECT_EQ(DbfText(t, 0, "TWN_NME_RG"), QStringLiteral("Курск"));
  EXPECT_EQ(DbfText(t, 0, "STR_NME_RG"), QStringLiteral("Ленина"));
  EXPECT_EQ(DbfText(t, 0, "HS_NMB_RG"), QStringLiteral("5А"));
  EXPECT_EQ(DbfText(t, 0, "KV_NMB_RG"), QStringLiteral("12"));
  EXPECT_EQ(DbfText(t, 0, "RGN_CD_PL"), QString());
  EXPECT_EQ(DbfText(t, 0, "DST_NME_PL"), QStringLiteral("Ливенский"));
  EXPECT_EQ(DbfText(t, 0, "STR_SCR_PL"), QStringLiteral("ул"));
  // The next row's two-part text leaves the other eight parts empty.
  EXPECT_EQ(DbfText(t, 1, "RGN_NME_PL"), QStringLiteral("Тульская"));
  for (const char* f : {"DST_NME_PL", "DST_SCR_PL", "TWN_NME_PL", "TWN_SCR_PL", "NSP_NME_PL", "NSP_SCR_PL", "STR_NME_PL",
                        "STR_SCR_PL"})
    EXPECT_EQ(DbfText(t, 1, f), QString()) << f;
  // District 10 only.
  ASSERT_TRUE(Dm()->ExportPrsLstDbf(Dm()->IBqryTmp, 10, 0, file, QDate(1900, 1, 1), QStringLiteral("000005")));
  t.Open(file);
  ASSERT_EQ(t.RecordCount(), 1);
  EXPECT_EQ(DbfText(t, 0, "FAM"), QStringLiteral("Альфа"));
}

// ---- the dialogs --------------------------------------------------------------------

// "Параметры экспорта": the visibility of the period, the receiver and the
// insurer; the file checks; the values handed back on OK.
TEST_F(ServicePrsLink, ExportDialog) {
  Prm.FileFormatShar = ffCSV;
  Prm.FileNameShar.Set(Path("x.txt"));
  Prm.InsCmpId = 2;
  Prm.PrsLinkSelectMode = 0;
  Prm.PrsLinkReceiverMode = 0;
  std::int32_t result = -1;
  QStringList seen;
  QTimer::singleShot(0, [&] {
    auto* dlg = gfrmPrmExportPrsLstLink;
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Параметры экспорта"));
    EXPECT_FALSE(dlg->frameDtBegDtEnd->isHidden());
    EXPECT_FALSE(dlg->rdGrpReceiver->isHidden());
    EXPECT_FALSE(dlg->frameCmbBx->isHidden());
    EXPECT_EQ(GetCmbBxItemId(dlg->frameCmbBx->cmbBx), 2);
    EXPECT_EQ(dlg->cmbBxFileFormatShar->currentText(), QStringLiteral("CSV"));
    dlg->rdGrpReceiverBtns->button(1)->click();
    EXPECT_TRUE(dlg->frameCmbBx->isHidden());
    dlg->rdGrpReceiverBtns->button(0)->click();
    EXPECT_FALSE(dlg->frameCmbBx->isHidden());
    dlg->rdGrpSelectModeBtns->button(1)->click();
    EXPECT_TRUE(dlg->frameDtBegDtEnd->isHidden());
    EXPECT_TRUE(dlg->rdGrpReceiver->isHidden());
    EXPECT_TRUE(dlg->frameCmbBx->isHidden());
    dlg->rdGrpSelectModeBtns->button(0)->click();
    EXPECT_FALSE(dlg->frameCmbBx->isHidden());
    // ".txt" for CSV, then no name: the dialog stays.
    dlg->btnOk->click();
    seen << Errors.Messages;
    Errors.Messages.clear();
    dlg->edFileName->clear();
    dlg->btnOk->click();
    seen << Errors.Messages;
    EXPECT_TRUE(dlg->isVisible());
    dlg->edFileName->setText(Path("y.csv"));
    dlg->btnOk->click();
  });
  result = Obj->ShowDlgExportPrsLstLink();
  EXPECT_EQ(seen, QStringList({QStringLiteral("Указан не CSV файл!"), QStringLiteral("Не указано имя файла!")}));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Prm.FileNameShar.Get(), Path("y.csv"));
  EXPECT_EQ(Prm.InsCmpId, 2);
  EXPECT_EQ(int(Prm.FileFormatShar), 2);
  EXPECT_EQ(gfrmPrmExportPrsLstLink, nullptr);
}

// A failing insurer list returns 2 with no dialog.
TEST_F(ServicePrsLink, ExportDialogWithoutInsurers) {
  ExecCommitted(
      {"DROP PROCEDURE GET_PRS_POLICY_ONE", "DROP PROCEDURE GET_PRS_POLICY", "ALTER TABLE INSCOMP DROP INSC_CDE"});
  bool shown = false;
  QTimer::singleShot(0, [&] {
    shown = gfrmPrmExportPrsLstLink && gfrmPrmExportPrsLstLink->isVisible();
    if (shown) gfrmPrmExportPrsLstLink->reject();
  });
  EXPECT_EQ(Obj->ShowDlgExportPrsLstLink(), 2);
  QCoreApplication::processEvents();
  EXPECT_FALSE(shown);
  EXPECT_EQ(Errors.Messages.size(), 1);
}

// "Параметры выгрузки": the code, the extension and an invalid date keep it
// open with their messages; OK hands the values back.
TEST_F(ServicePrsLink, PatientListDialog) {
  Prm.FileNameShar.Set(Path("lst.txt"));
  Prm.UchCd = 20;
  QStringList seen;
  QTimer::singleShot(0, [&] {
    auto* dlg = gfrmPrmPersLstExportDBF;
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Параметры выгрузки"));
    EXPECT_EQ(GetCmbBxItemId(dlg->cmbBxUchCd), 20);
    EXPECT_EQ(dlg->cmbBxUchCd->itemText(0).trimmed(), QString());
    dlg->btnExecute->click();
    seen << Errors.Messages.value(0);
    Errors.Messages.clear();
    dlg->edLPUCd->setText(QStringLiteral("000005"));
    dlg->btnExecute->click();
    seen << Errors.Messages.value(0);
    Errors.Messages.clear();
    dlg->edFileNameDBF->setText(Path("lst.dbf"));
    dlg->mEdtDtBeg->setText(QStringLiteral("31.02.2024"));
    dlg->btnExecute->click();
    seen << (Errors.Messages.isEmpty() ? QString() : QStringLiteral("date"));
    EXPECT_TRUE(dlg->isVisible());
    dlg->mEdtDtBeg->setText(QStringLiteral("01.01.1981"));
    dlg->rdGrpPrsSortMode->button(1)->click();
    dlg->btnExecute->click();
  });
  EXPECT_EQ(Obj->ShowDlgPersLstExportDBF(), 1);
  EXPECT_EQ(seen, QStringList({QStringLiteral("Не указан код ЛПУ!"), QStringLiteral("Указан не DBF файл!"),
                               QStringLiteral("date")}));
  EXPECT_EQ(Prm.LPUCd.Get(), QStringLiteral("000005"));
  EXPECT_EQ(PrmToDate(Prm.DtBeg), QDate(1981, 1, 1));
  EXPECT_EQ(Prm.UchCd, 20);
  EXPECT_EQ(Prm.PrsSortMode, 1);
  EXPECT_EQ(Prm.FileNameShar.Get(), Path("lst.dbf"));
}

// The patient list in CP866: a typographic apostrophe is written in its
// stated form; a character the code page lacks (€) refuses the export
// naming the patient and the field, leaving no file.
TEST_F(ServicePrsLink, PatientListWritesOnlyWhatCp866Holds) {
  ExecCommitted({"UPDATE PERSHIST SET PRS_SURNAME = 'Мар’янова' WHERE PRS_ID = 2"});
  const QString file = Path("lst.dbf");
  ASSERT_TRUE(Dm()->ExportPrsLstDbf(Dm()->IBqryTmp, -1, 0, file, QDate(1900, 1, 1), QStringLiteral("000005")))
      << Errors.Messages.join(QLatin1Char('\n')).toStdString();
  TDbfTable t;
  t.Open(file);
  QStringList fams;
  for (int r = 0; r < t.RecordCount(); ++r) fams << DbfText(t, r, "FAM");
  EXPECT_TRUE(fams.contains(QStringLiteral("Мар'янова"))) << fams.join(',').toStdString();
  QFile::remove(file);
  ExecCommitted({"UPDATE PERSHIST SET PRS_SURNAME = 'Мар€янова' WHERE PRS_ID = 2"});
  Errors.Messages.clear();
  EXPECT_FALSE(Dm()->ExportPrsLstDbf(Dm()->IBqryTmp, -1, 0, file, QDate(1900, 1, 1), QStringLiteral("000005")));
  ASSERT_EQ(Errors.Messages.size(), 1);
  EXPECT_TRUE(Errors.Messages[0].startsWith(QStringLiteral("Пациент Мар€янова ")) && Errors.Messages[0].contains("FAM") &&
              Errors.Messages[0].contains(QStringLiteral("«€»")))
      << Errors.Messages[0].toStdString();
  EXPECT_FALSE(QFile::exists(file));
}
