// The fund's side: the clinic's files of the month (the registry XML pair,
// the block DBF) loaded by the service library's exchange loads into a
// second fresh database holding the same books and no patients, and what
// each format carries compared with the clinic's database.
#include "ClinicMonth.h"

#include "ClientDataSet.h"
#include "DMFileDBF.h"
#include "DMLoadDBFToFDB.h"
#include "DMLoadXMLToFDB.h"
#include "DMObj.h"
#include "ErrorCatcher.h"
#include "MsgRecorder.h"
#include "UnGlbVar.h"

#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// What both formats carry, compared by natural keys (a patient is his
// surname in capitals and his birth date): the clinic's side from the
// registry rows of the account ($ACC) with the day each is loaded on ($DAY),
// the fund's side from all it loaded. As the Parts have it, the pair's
// side differs in two ways stated here once: a visit row of the home
// region is written with the period of its peers (the same patient,
// service, diagnosis and staff in the period: the first and last of their
// days as the SL's DATE_1 and DATE_2), and the pair's load makes the visit
// on that DATE_1 (the block load on the service's DATE_IN), so peers load
// as one visit on the first of their days with one service; and neither
// load gives the visit a department (the card has it). Not compared: the
// visit's time (the formats carry days), prices and sums (the loads take
// none).
struct TCarried {
  const char* What;
  const char* Sent;
  const char* Loaded;
};
#define FD_PRS(col) "(SELECT UPPER(H.PRS_SURNAME) || ' ' || P.PRS_DT_BITH FROM PERSON P JOIN PERSHIST H ON H.PRS_ID = " \
                    "P.PRS_CD WHERE P.PRS_CD = " col " ROWS 1)"
// The day a registry row is loaded on: its visit's day, or for the pair
// the first of its peers' days.
#define FD_DAY "$DAY"
#define FD_PEER_DAY "(SELECT MIN(CAST(R2.VIS_DT AS DATE)) FROM REESTR R2 WHERE R2.OSSIDACC_ID = R.OSSIDACC_ID AND R2.PRS_CD = " \
               "R.PRS_CD AND R2.USL_ID_OSSID = R.USL_ID_OSSID AND R2.DSUN_CD = R.DSUN_CD AND R2.MDPRSSET_ID = R.MDPRSSET_ID)"
// The main doctor's code of a staff set.
#define FD_DOCT(col) "(SELECT D.DOCT_CD FROM MEDPERSSETITM I JOIN DOCTSPEC S ON S.DOCTSPC_ID = I.DOCTSPC_ID JOIN DOCT D ON " \
                     "D.DOCT_ID = S.DOCT_ID WHERE I.MDPRSSET_ID = " col " AND I.DOCTSPC_MAIN = 1)"
const TCarried cCarried[] = {
    {"patients",
     "SELECT DISTINCT UPPER(H.PRS_SURNAME), UPPER(H.PRS_NAME), UPPER(H.PRS_PATRONYMIC), H.PRS_SEX, P.PRS_DT_BITH FROM REESTR R "
     "JOIN PERSON P ON P.PRS_CD = R.PRS_CD JOIN PERSHIST H ON H.PRS_ID = P.PRS_CD WHERE R.OSSIDACC_ID = $ACC ORDER BY 1, 2, 3",
     "SELECT UPPER(H.PRS_SURNAME), UPPER(H.PRS_NAME), UPPER(H.PRS_PATRONYMIC), H.PRS_SEX, P.PRS_DT_BITH FROM PERSON P JOIN "
     "PERSHIST H ON H.PRS_ID = P.PRS_CD ORDER BY 1, 2, 3"},
    {"policies",
     "SELECT DISTINCT " FD_PRS("R.PRS_CD") ", I.PRSINS_POLICY_NMB, C.INSC_CDE FROM REESTR R JOIN PERSINS I ON I.PRSINS_ID = "
     "R.PRSINS_ID JOIN INSCOMP C ON C.INSC_CD = I.INSC_CD WHERE R.OSSIDACC_ID = $ACC ORDER BY 1, 2",
     "SELECT " FD_PRS("I.PRS_CD") ", I.PRSINS_POLICY_NMB, C.INSC_CDE FROM PERSINS I JOIN INSCOMP C ON C.INSC_CD = I.INSC_CD "
     "ORDER BY 1, 2"},
    {"visits with their doctor",
     "SELECT DISTINCT " FD_PRS("R.PRS_CD") ", " FD_DAY ", " FD_DOCT("R.MDPRSSET_ID") " FROM REESTR R WHERE R.OSSIDACC_ID = $ACC "
     "ORDER BY 1, 2, 3",
     "SELECT " FD_PRS("V.PRS_CD") ", CAST(V.VIS_DT AS DATE), " FD_DOCT("V.MDPRSSET_ID") " FROM VISITMED V ORDER BY 1, 2, 3"},
    {"services",
     "SELECT DISTINCT " FD_PRS("R.PRS_CD") ", " FD_DAY ", U.USL_CD_EXT, R.VISUSL_QTY FROM REESTR R JOIN USL U ON U.USL_CD = "
     "R.USL_ID WHERE R.OSSIDACC_ID = $ACC ORDER BY 1, 2, 3",
     "SELECT " FD_PRS("V.PRS_CD") ", CAST(V.VIS_DT AS DATE), U.USL_CD_EXT, VU.VISUSL_QTY FROM VISITUSL VU JOIN VISITMED V "
     "ON V.VISMD_CD = VU.VISMD_CD JOIN USL U ON U.USL_CD = VU.USL_CD ORDER BY 1, 2, 3"},
    {"main diagnoses",
     "SELECT DISTINCT " FD_PRS("R.PRS_CD") ", " FD_DAY ", REPLACE(R.DSUN_CD, '.', '') FROM REESTR R WHERE R.OSSIDACC_ID = $ACC "
     "ORDER BY 1, 2, 3",
     "SELECT " FD_PRS("V.PRS_CD") ", CAST(V.VIS_DT AS DATE), REPLACE(D.DSUN_CD, '.', '') FROM VISITDS D JOIN VISITUSL VU ON "
     "VU.VISUSL_ID = D.VISUSL_ID JOIN VISITMED V ON V.VISMD_CD = VU.VISMD_CD WHERE D.DSTP_CD = 1 ORDER BY 1, 2, 3"},
};
#undef FD_PRS
#undef FD_DAY
const char* const cOwnDay = "CAST(R.VIS_DT AS DATE)";
const char* const cPeerDay = FD_PEER_DAY;
#undef FD_PEER_DAY
#undef FD_DOCT

class FundTest : public ClinicMonthTest {
protected:
  void SetUp() override {
    ClinicMonthTest::SetUp();
    ASSERT_TRUE(Dir.isValid());
    EnterTheMonth();
    StatisticianCalculatesTheRegistry();
  }
  // The fund's database: the clinic's books (changed by books), its own
  // constants; the load runs with them as the program's.
  void LoadAtTheFund(const std::function<bool(TDtMdObj*, QStringList&)>& load, int acc, const char* day,
                     const QStringList& books = {}) {
    TFreshDb fund(QStringLiteral("fund"));
    RunClinicScript(fund.Db(), QStringLiteral("clinic.sql"));
    LoadTheClinicsBooks(fund.Obj());
    RunClinicScript(fund.Db(), QStringLiteral("constants.sql"));
    if (!books.isEmpty()) ExecCommittedOn(fund.Db(), books);
    TGlbVar glb(fund.Obj());
    ASSERT_TRUE(glb.LoadSysKeys());
    glb.SetLpu(cLpuId);
    TGlbVar* prev = gGlbVar;
    gGlbVar = &glb;
    const auto restore = qScopeGuard([&] { gGlbVar = prev; });
    MsgRecorder boxes;
    ErrorCatcher errors;
    QStringList lines;
    ASSERT_TRUE(load(fund.Obj(), lines)) << lines.join('\n').toStdString();
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('\n').toStdString();
    EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join('\n').toStdString();
    for (const TCarried& c : cCarried) {
      SCOPED_TRACE(c.What);
      const QStringList sent = Rows(QString::fromUtf8(c.Sent)
                                        .replace(QLatin1String("$ACC"), QString::number(acc))
                                        .replace(QLatin1String("$DAY"), QLatin1String(day)));
      EXPECT_FALSE(sent.isEmpty());
      EXPECT_EQ(fund.Rows(QString::fromUtf8(c.Loaded)), sent);
    }
    // What the loads wrote points to rows that exist.
    EXPECT_EQ(MonthOrphans([&](const QString& sql) { return fund.Rows(sql); }), QStringList());
  }
  QTemporaryDir Dir;
};

TEST_F(FundTest, FundLoadsTheRegistryXmlPair) {
  StatisticianWritesTheXmlPair(Dir.path());
  LoadAtTheFund(
      [&](TDtMdObj* obj, QStringList& lines) {
        TDtMdLoadXMLToFDB loader(nullptr, obj);
        loader.SetMsgLst(&lines);
        loader.SetLFileName(QDir(Dir.path()).filePath(QStringLiteral("LHM%1.XML").arg(cAccXml)));
        const bool ok = loader.LoadLFile() && loader.LoadHFile();
        if (!ok) lines.prepend(loader.LastErrMsg);
        loader.SetMsgLst(nullptr);
        return ok;
      },
      cAccXml, cPeerDay);
}

TEST_F(FundTest, FundLoadsTheBlockDbf) {
  StatisticianWritesTheBlockDbf(Dir.path());
  LoadAtTheFund(
      [&](TDtMdObj* obj, QStringList& lines) {
        TDtMdFileDBF dbf;
        TDtMdLoadDBFToFDB loader(nullptr, obj);
        const QString file = QDir(Dir.path()).filePath(QStringLiteral("HM%1.DBF").arg(cAccDbf));
        if (!dbf.LoadDBFToDataSet(file, loader.cdsDBF)) {
          lines << dbf.LastError();
          return false;
        }
        return loader.LoadDataSet(loader.cdsDBF, false, lines, true, false, false);
      },
      // Layout B writes the department's licence code as LPU_1, the block
      // load looks LPU_1 up as the F033 code: the Parts differ, so the
      // fund's departments carry the licence codes as their F033 codes.
      cAccDbf, cOwnDay, {"UPDATE PODR SET PODR_ID_F033 = PODR_LIC_CD"});
}
}  // namespace

#include "CodePage.h"
#include "DMReestr.h"
#include "DMXML.h"
#include "DTools2Win.h"
#include "IBQuery.h"
#include "MnCorvina.h"
#include "PrsIdent.h"
#include "Reestr.h"
#include "RegisterForms.h"
#include "RegistryForms.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace {
// The value of an element of a query's SM block.
QString SmValue(const QString& block, const QString& name) {
  const QRegularExpression re(QStringLiteral("<%1>([^<]*)</%1>").arg(name));
  return re.match(block).captured(1);
}
// The fund's protocol to an identification query, made from the query: each
// patient found as queried (200, the fund's identifier "T" and the patient's
// key), but the one whose policy ended: the fund knows her new policy (206).
QString FundProtocol(const QString& query, const QString& renewed, const QString& newPolicy, const QString& newBeg) {
  static const QRegularExpression sm(QStringLiteral("<SM>(.*?)</SM>"), QRegularExpression::DotMatchesEverythingOption);
  QString out;
  for (auto it = sm.globalMatch(query); it.hasNext();) {
    const QString block = it.next().captured(1);
    const QString id = SmValue(block, QStringLiteral("ID_PAC"));
    const bool newOne = id == renewed;
    QString answer;
    for (const char* name : {"FAM", "IM", "OT", "W", "DR"})
      answer += QStringLiteral("<%1>%2</%1>").arg(QLatin1String(name), SmValue(block, QLatin1String(name)));
    answer += QStringLiteral("<DBEG>%1</DBEG><VPOLIS>3</VPOLIS><NPOLIS>%2</NPOLIS><SMO>%3</SMO><EXTNR>T%4</EXTNR>"
                             "<CODEREM>%5</CODEREM><REM>%6</REM>")
                  .arg(newOne ? newBeg : QStringLiteral("2021-01-01"),
                       newOne ? newPolicy : SmValue(block, QStringLiteral("NPOLIS")),
                       newOne ? QStringLiteral("72002") : SmValue(block, QStringLiteral("SMO")), id,
                       newOne ? QStringLiteral("206") : QStringLiteral("200"),
                       newOne ? QStringLiteral("Другой полис") : QStringLiteral("Найден"));
    out += QStringLiteral("<SM>%1<SMA>%2</SMA></SM>").arg(block, answer);
  }
  return QStringLiteral("<?xml version=\"1.0\" encoding=\"Windows-1251\" standalone=\"yes\"?><SM_LIST>%1</SM_LIST>").arg(out);
}
}  // namespace

// The identification of the month's patients: the registry window's
// "Подготовить запрос для идентификации пациентов" writes the query through
// the registry library; the fund answers it (the protocol made here from
// the query: every patient found, 26 with the new policy the fund knows);
// the identification window of the main menu loads the protocol and
// substitutes the fund's data for all: every queried patient carries the
// fund's identifier, 26 her new policy from the day the old one ended.
TEST_F(FundTest, TheFundsIdentificationProtocolIsLoadedBack) {
  RegisterRegistryForms();
  RegisterRegisterForms();
  TClinicMainWindow main(DbPath(), DtMdObj());
  TfrmReestr* registry = main.Open<TfrmReestr>("Реестр|Реестр оказанных медицинских услуг");
  ASSERT_NE(registry, nullptr);
  ASSERT_TRUE(registry->DtMdReestr()->IBqryOssidHd()->Locate(QStringLiteral("OSSIDHD_ID"), int(cHdMonth)));
  // The query's dialog (its proposed name, every region), then the library's box.
  QString proposed;
  TLibraryWindows shown;
  shown.Dialog = [&](QDialog* d) {
    if (auto* name = d->findChild<QLineEdit*>(QStringLiteral("edFileName"))) proposed = name->text();
    if (auto* ok = d->findChild<QPushButton*>(QStringLiteral("btnOk"))) ok->click();
    if (d->isVisible()) d->reject();
  };
  shown.Start();
  MsgRecorder boxes;
  registry->UpdateActions();
  QAction* query = registry->Action(QStringLiteral("actPrsIdentToXML"));
  ASSERT_TRUE(query && query->isEnabled());
  query->trigger();
  shown.Stop();
  EXPECT_EQ(proposed, QStringLiteral("SM720001T72_2403N"));
  const QString queryFile = QDir(main.PrivDir()).filePath(QStringLiteral("SM720001T72_2403N_0.XML"));
  ASSERT_TRUE(QFile::exists(queryFile)) << shown.Shown.join(" | ").toStdString() << boxes.Texts().join(" | ").toStdString();
  QFile f(queryFile);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = FromCp1251(f.readAll());
  // The query lists every patient of the month (the key is the patient's
  // code) once for each policy of the month's rows: 26 with her ended policy
  // and without one (the placeholder policy for her last visit).
  QStringList queried;
  static const QRegularExpression id(QStringLiteral("<ID_PAC>([^<]*)</ID_PAC>"));
  for (auto it = id.globalMatch(text); it.hasNext();) queried << it.next().captured(1);
  queried.sort();
  QStringList patients;
  for (int cd : FPrsCd) patients << QString::number(cd);
  patients << QString::number(FPrsCd.value(26));
  patients.sort();
  EXPECT_EQ(queried, patients);
  // The fund's answer, loaded in the identification window and substituted for all.
  const QString protocol = QDir(main.PrivDir()).filePath(QStringLiteral("SM720001T72_2403N_0_PROT.XML"));
  QFile p(protocol);
  ASSERT_TRUE(p.open(QIODevice::WriteOnly));
  p.write(ToCp1251(FundProtocol(text, QString::number(FPrsCd.value(26)), QStringLiteral("7250200000000926"),
                                QStringLiteral("2024-03-26"))));
  p.close();
  TfrmPrsIdent* ident = main.Open<TfrmPrsIdent>("Сервис|Дополнительные возможности|Идентификация пациента");
  ASSERT_NE(ident, nullptr);
  ASSERT_TRUE(ident->LoadFile(protocol)) << boxes.Texts().join(" | ").toStdString();
  ident->actPrsSetUpdate->trigger();
  // The registrar confirms the group substitution and the new policy the
  // fund knows for 26 (queried with the placeholder: no series, no number).
  EXPECT_EQ(boxes.Texts(), (QStringList{"1 файл(а) SM720001T72_2403N.XML успешно сформирован(ы) в папке " +
                                            QDir::toNativeSeparators(main.PrivDir()),
                                        "Выполнить групповую подстановку?",
                                        QStringLiteral("Полис пациента %1, серия: NULL, №: NULL для СМО: 72002 не найден. Создать "
                                                       "новый полис?")
                                            .arg(FPrsCd.value(26)),
                                        "Повторить выбранную операцию для всех однотипных случаев?", "Подстановка завершена."}));
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSON WHERE PRS_ID_TFOMS = 'T' || PRS_CD"), QString::number(FPrsCd.size()));
  EXPECT_EQ(Rows(QStringLiteral("SELECT I.PRSINS_POLICY_NMB, C.INSC_CDE, I.PRSINS_DT_BEG, COALESCE(I.PRSINS_DT_END, '-') FROM "
                                "PERSINS I JOIN INSCOMP C ON C.INSC_CD = I.INSC_CD WHERE I.PRS_CD = %1 ORDER BY I.PRSINS_DT_BEG")
                    .arg(FPrsCd.value(26))),
            (QStringList{"7250100000000026,72001,01.01.2021,2024-03-25", "7250200000000926,72002,26.03.2024,-"}));
}

#include "DMAddr.h"
#include "DMOssidRslt.h"
#include "DbfTable.h"
#include "RepPages.h"
#include "RepReport.h"
#include "../core/foundation/registryxml/RegistryFixture.h"

namespace {
// The texts of the message logs shown meanwhile.
class TShownLogs {
public:
  TShownLogs() {
    FPrev = RepSetShowHandler([this](TfrxReport& r) {
      for (const TRepPreparedPage& p : r.PreparedPages())
        for (const TRepPreparedObj& o : p.Objects) Lines << o.Text;
    });
  }
  ~TShownLogs() { RepSetShowHandler(FPrev); }
  TShownLogs(const TShownLogs&) = delete;
  TShownLogs& operator=(const TShownLogs&) = delete;
  // Whether a line names the patient and ends so.
  bool Has(const QString& patient, const QString& end) const {
    for (const QString& l : Lines)
      if (l.startsWith(QStringLiteral("Пациент ")) && l.contains(patient) && l.endsWith(end)) return true;
    return false;
  }
  QStringList Lines;

private:
  TRepShowHandler FPrev;
};

// Every text of a DBF read back as the loads read it: none has a "?"
// (the month's sources have none).
QStringList QuestionMarks(const QString& path) {
  TDtMdFileDBF dbf;
  TClientDataSet ds;
  if (!dbf.LoadDBFToDataSet(path, &ds)) return {dbf.LastError()};
  QStringList bad;
  for (ds.First(); !ds.Eof(); ds.Next())
    for (int i = 0; i < ds.FieldCount(); ++i)
      if (ds.Field(i)->AsString().contains(QLatin1Char('?'))) bad << ds.Field(i)->FieldName() + '=' + ds.Field(i)->AsString();
  return bad;
}
}  // namespace

// A canary patient of the month carries, as older data entered by SQL, a
// pasted line break (VT) in her document's issuer, a typographic apostrophe
// and a Ukrainian letter in her surname and a policy number of 22: the
// registry XML pair is refused naming her and each field (the check runs
// with the field check off); fixed, the pair parses and validates. The block
// DBFs of both layouts and the persons DBF are written with her surname in
// its stated CP866 form and her number cut, each listed by her name, and read
// back with no "?"; her identification query parses and validates and names
// her as stored.
TEST_F(FundTest, ACanaryPatientLeavesOnlyFilesThatFit) {
  TLibraryMsgLog msgLog;
  const int canary = Value("SELECT MIN(PRS_CD) FROM REESTR WHERE OSSIDHDITM_ID = 1 AND PRSINS_ID IS NOT NULL").toInt();
  ASSERT_GT(canary, 0);
  ExecCommitted({QString::fromUtf8("UPDATE PERSHIST SET PRS_SURNAME = 'Мар’яна-Іванова' WHERE PRS_ID = %1").arg(canary),
                 QStringLiteral("UPDATE PERSON SET DCMPRS_ID = (SELECT MIN(DCMPRS_ID) FROM DOCUMPERS), PRS_PASP_SER = '7105', "
                                "PRS_PASP_NMB = '123456', PRS_PASP_DESCR = 'ОВД' || ASCII_CHAR(11) || 'г. Тюмени' "
                                "WHERE PRS_CD = %1")
                     .arg(canary),
                 QStringLiteral("UPDATE PERSINS SET PRSINS_POLICY_NMB = '7200000000000000000022' WHERE PRS_CD = %1").arg(canary)});
  const QString fam = QString::fromUtf8("МАР’ЯНА-ІВАНОВА");
  TDtMdAddr addr(nullptr, DtMdObj());
  const auto run = [&](int acc, const std::function<bool(TDtMdOssidRslt&)>& write, QString* error = nullptr) {
    StatisticianFormsTheAccount(acc);
    TDtMdOssidRslt rslt(nullptr, DtMdObj());
    rslt.SetDtMdAddr(&addr);
    EXPECT_TRUE(rslt.LoadOssidAccHead(QString::number(acc), QStringLiteral("-1"))) << rslt.LastError().toStdString();
    const bool ok = write(rslt);
    if (error) *error = rslt.LastError();
    return ok;
  };
  const QDir dir(Dir.path());
  // The pair: refused, naming her and each field; no file.
  {
    TShownLogs shown;
    MsgRecorder boxes;
    QString error;
    EXPECT_FALSE(run(cAccXml, [&](TDtMdOssidRslt& r) { return r.WriteXmlTfoms(Dir.path()); }, &error));
    EXPECT_EQ(error, QStringLiteral("При проверке обнаружены ошибки. Файл не сформирован."));
    EXPECT_TRUE(shown.Has(fam, QStringLiteral("поле NPOLIS — длина 22 больше 20"))) << shown.Lines.join('\n').toStdString();
    EXPECT_EQ(dir.entryList(QDir::Files), QStringList());
  }
  // Both block layouts: written, her surname as CP866 has it, her number cut, each listed.
  for (const bool layoutB : {false, true}) {
    SCOPED_TRACE(layoutB ? "layout B" : "layout A");
    ExecCommitted({QStringLiteral("UPDATE OSSIDACCOUNT SET OSSIDACC_FMTOUT_ID = %1 WHERE OSSIDACC_ID = %2")
                       .arg(layoutB ? 4 : 0)
                       .arg(cAccDbf)});
    TShownLogs shown;
    MsgRecorder boxes;
    QString error;
    ASSERT_TRUE(run(cAccDbf, [&](TDtMdOssidRslt& r) { return layoutB ? r.WriteDbfMiac(Dir.path()) : r.WriteDbfTfoms(Dir.path()); },
                    &error))
        << error.toStdString();
    EXPECT_TRUE(shown.Has(fam, QString::fromUtf8("FAM «МАР’ЯНА-ІВАНОВА» записано как «МАР'ЯНА-IВАНОВА»")))
        << shown.Lines.join('\n').toStdString();
    EXPECT_TRUE(shown.Has(fam, QStringLiteral("поле NPOLIS — длина 22 больше 20, записаны первые 20 знаков")))
        << shown.Lines.join('\n').toStdString();
    const QString file = dir.filePath(QStringLiteral("HM%1.DBF").arg(cAccDbf));
    EXPECT_EQ(QuestionMarks(file), QStringList());
    TDtMdFileDBF dbf;
    TClientDataSet back;
    ASSERT_TRUE(dbf.LoadDBFToDataSet(file, &back)) << dbf.LastError().toStdString();
    EXPECT_TRUE(back.Locate(QStringLiteral("FAM"), QString::fromUtf8("МАР'ЯНА-IВАНОВА")));
    EXPECT_EQ(back.FieldByName(QStringLiteral("NPOLIS"))->AsString(), QStringLiteral("72000000000000000000"));
    QFile::remove(file);
  }
  // The persons DBF keeps the case of her surname.
  {
    QStringList notes;
    QString error;
    ASSERT_TRUE(run(cAccDbf, [&](TDtMdOssidRslt& r) {
      double total = 0;
      return r.BuildOutputDS(r.clDSReestr, total) && r.WritePrsDbf(Dir.path(), QStringLiteral("PRS"), &notes);
    }, &error)) << error.toStdString();
    EXPECT_EQ(notes.filter(QString::fromUtf8("FAM «Мар’яна-Іванова» записано как «Мар'яна-Iванова»")).size(), 1)
        << notes.join('\n').toStdString();
    EXPECT_EQ(QuestionMarks(dir.filePath(QStringLiteral("PRS.DBF"))), QStringList());
  }
  // Her identification query: refused naming her and the number; no file.
  const auto query = [&](QString& error) {
    return run(cAccXml, [&](TDtMdOssidRslt& r) {
      QString message;
      return r.WritePrsIdentQry(Dir.path(), QStringLiteral("SM"), message, QStringLiteral("1"), QStringLiteral("-1"), cHdMonth);
    }, &error);
  };
  {
    MsgRecorder boxes;
    QString error;
    EXPECT_FALSE(query(error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Пациент %1 Мар’яна-Іванова ").arg(canary)) &&
                error.endsWith(QStringLiteral(": поле NPOLIS — длина 22 больше 20")))
        << error.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("SM_0.XML"))));
  }
  // Her number fixed: the query (Windows-1251 holds her name) and the pair
  // parse and validate; the line break of her issuer left a blank, as every
  // dataset stores one.
  ExecCommitted({QStringLiteral("UPDATE PERSINS SET PRSINS_POLICY_NMB = '7200000000000022' WHERE PRS_CD = %1").arg(canary)});
  {
    MsgRecorder boxes;
    QString error;
    ASSERT_TRUE(query(error)) << error.toStdString() << boxes.Texts().join('\n').toStdString();
    const TXmlDoc sm(dir.filePath(QStringLiteral("SM_0.XML")));
    EXPECT_EQ(sm.Validate("SM_LIST.xsd"), QString());
    EXPECT_TRUE(sm.Texts("//FAM").contains(QString::fromUtf8("Мар’яна-Іванова"))) << sm.Texts("//FAM").join(',').toStdString();
  }
  {
    MsgRecorder boxes;
    QString error;
    ASSERT_TRUE(run(cAccXml, [&](TDtMdOssidRslt& r) { return r.WriteXmlTfoms(Dir.path()); }, &error)) << error.toStdString();
    const TXmlDoc h(dir.filePath(QStringLiteral("HM%1.XML").arg(cAccXml)));
    const TXmlDoc l(dir.filePath(QStringLiteral("LHM%1.XML").arg(cAccXml)));
    EXPECT_EQ(h.Validate(HXsd(0)), QString());
    EXPECT_EQ(l.Validate("PERS_LIST.xsd"), QString());
    EXPECT_TRUE(l.Texts("//FAM").contains(fam)) << l.Texts("//FAM").join(',').toStdString();
    if (!Value("SELECT DCMPRS_ID FROM PERSON WHERE PRS_CD = " + QString::number(canary)).isEmpty())
      EXPECT_TRUE(l.Texts("//DOCORG").contains(QStringLiteral("ОВД г. Тюмени"))) << l.Texts("//DOCORG").join(',').toStdString();
  }
}
