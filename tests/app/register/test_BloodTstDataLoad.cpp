// The load of the positive blood test register from the earlier database,
// written by the test as DBF files: every row loaded in one transaction,
// patients found or created once, the diagnosis text parsed, methods and
// guarantees, the states and the laboratory book found or added, and every
// failure leaving the database as it was; the window from the main menu.
#include "BloodTstFixture.h"

#include "AppHandlers.h"
#include "BloodTstDataLoad.h"
#include "BloodTstOuterFiles.h"
#include "MenuCmd.h"
#include "MnCorvina.h"
#include "ModalDriver.h"
#include "RegisterForms.h"
#include "VarUtils.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

class BloodTstLoadTest : public BloodTstTest {
protected:
  void SetUp() override {
    BloodTstTest::SetUp();
    Files = std::make_unique<TBloodTstOuterFiles>(Dir.path());
    Files->AddDiagnostic("A51.0", "Первичный сифилис");
    Files->AddDiagnostic("REIN", "Реинфекция");
    Files->AddDiagnostic("UMER", "Умер");
    Files->AddDiagnostic("Z20.0", "Контакт");
  }
  // A visit of the patient with the ambulatory number; its own values on top.
  void AddVisit(int amb, QVariantMap values = {}) {
    values.insert("AmbNumber", amb);
    if (!values.contains("RedealDate")) values.insert("RedealDate", QDate(2010, 3, 1));
    Files->AddVisit(values);
  }
  void AddPatient(int amb, int number, const QString& surname, QVariantMap values = {}) {
    values.insert("AmbNumber", amb);
    values.insert("Number", number);
    values.insert("Lastname", surname);
    if (!values.contains("Name")) values.insert("Name", "Петр");
    if (!values.contains("Sex")) values.insert("Sex", "м");
    if (!values.contains("Birthday")) values.insert("Birthday", QDate(1970, 1, 1));
    Files->AddPatient(values);
  }
  bool Load() {
    Files->Save();
    Log.clear();
    TBloodTstDataLoad load(DtMdObj());
    load.OnLog = [this](const QString& l) { Log << l; };
    load.OnProgress = [this](const QString& p) { Progress = p; };
    const bool ok = load.Run(Dir.path());
    Error = load.LastError();
    return ok;
  }
  // The state of the tables a failed run must leave alone.
  QString Snapshot() {
    return ValueCommitted("SELECT (SELECT COUNT(*) FROM BLOODTSTDATA) || ':' || (SELECT COUNT(*) FROM BLOODTSTMETHOD) "
                          "|| ':' || (SELECT COUNT(*) FROM BLOODTSTSTATE) || ':' || (SELECT COUNT(*) FROM CDLMETHOD) || "
                          "':' || (SELECT COUNT(*) FROM CDLRESULT) || ':' || (SELECT COUNT(*) FROM PERSON) FROM RDB$DATABASE")
        .toString();
  }

  QTemporaryDir Dir;
  std::unique_ptr<TBloodTstOuterFiles> Files;
  QStringList Log;
  QString Progress, Error;
};

TEST_F(BloodTstLoadTest, RowsArePostedWithTheirPatientsMethodsGuaranteesAndParsedDiagnosis) {
  AddPatient(1, 101, "Сидоров", {{"Patronymic", "Петрович"}, {"ADDRTERR", "Ишим"}, {"AddrStreet", "Ленина"},
                                 {"AddrHouse", "12А"}, {"AddrFlat", "5"}, {"DateTab", QDate(2011, 1, 1)}});
  AddPatient(2, 102, "");  // without a surname: nothing written, no log line
  AddPatient(3, 103, "Кузнецова", {{"Name", "Анна"}, {"Sex", "ж"}});
  // The diagnosis with a Cyrillic А, a blank and a state; KSK "+"; a method with
  // a code only; one guarantee date given twice; a method with its result.
  AddVisit(1, {{"Diagnostic", "А51.0 REIN"}, {"KSK", "+"}, {"RPGA", "2"}, {"ISD1", QDate(2010, 4, 1)},
               {"ISD2", QDate(2010, 4, 1)}, {"IS1", "Диспансер"}, {"IFA", "2"}, {"IFADate", QDate(2010, 3, 2)},
               {"IFAN", "12"}, {"LPU", "Больница О'Нил"}, {"DoctorName", "Иванова"}});
  AddVisit(2);
  // The same patient again, with a note beside the code and no state.
  AddVisit(1, {{"Diagnostic", "повторно Z20.0"}, {"RedealDate", QDate(2010, 5, 1)}, {"KSK", "-"}});
  AddVisit(3, {{"MICROMETH", "3"}, {"MICROMN", "7"}, {"Diagnostic", "UMER"}});
  ExecCommitted({"INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_NAME_JOIN, DS_ENABLED) VALUES (3, 'Z200', 'Контакт', 1)"});
  ASSERT_TRUE(Load()) << Error.toStdString();
  EXPECT_EQ(Progress, "№ зап: 4 из 4");
  ASSERT_EQ(Log.size(), 3);
  EXPECT_TRUE(Log[0].startsWith("1, Add: PrsDescr: Сидоров Петр 'Петрович', 01.01.1970, М; PrsHsKeyReg: '012А"))
      << Log[0].toStdString();
  EXPECT_TRUE(Log[0].endsWith("AddrTerritory: 'Ишим'; AddrStreet: 'Ленина'; AddrHouse: '12А'; AddrFlat: '5';"))
      << Log[0].toStdString();
  EXPECT_TRUE(Log[2].startsWith("3, Add: PrsDescr: Кузнецова Анна NULL, 01.01.1970, Ж;")) << Log[2].toStdString();
  // Two patients created, the first once for his two rows, with his address and dates.
  EXPECT_EQ(Count("PERSON"), 3);
  EXPECT_EQ(ValueCommitted("SELECT COUNT(DISTINCT PRS_ID) FROM BLOODTSTDATA").toInt(), 2);
  EXPECT_EQ(ValueCommitted("SELECT P.PRS_ADDR_REG || '|' || P.PRS_KV_REG || '|' || P.PRS_DT_DEREGSTR FROM PERSON P "
                           "INNER JOIN PERSHIST H ON (H.PRS_ID = P.PRS_CD) WHERE H.PRS_SURNAME = 'Сидоров'")
                .toString(),
            ",,,,,,Ишим,,Ленина,|5|2011-01-01");
  const struct {
    int amb;
    const char* dt;
    const char* expected;
  } records[] = {
      {1, "2010-03-01", "A510|REIN|-|1|+|101|Больница О'Нил|положительный, 12, 02.03.2010|-|положительный, , NULL|01.04.2010, 01.04.2010"},
      // An empty LPU is kept as an empty text.
      {1, "2010-05-01", "Z200|-|повторно|0|-|101||-|-|-|-"},
      {3, "2010-03-01", "-|UMER|-|0|-|103||-|слабоположительный, 7, NULL|-|-"},
  };
  for (const auto& r : records) {
    SCOPED_TRACE(r.dt);
    EXPECT_EQ(ValueCommitted(QStringLiteral(
                                 "SELECT COALESCE(D.DSUN_CD_OUT, '-') || '|' || COALESCE(S.BLDTS_CD, '-') || '|' || "
                                 "COALESCE(D.BLDTD_NOTES_OUT, '-') || '|' || D.BLDTD_CSC || '|' || COALESCE(D.KSK_OLD, '-') "
                                 "|| '|' || D.BLDTD_REC_NMB || '|' || COALESCE(D.LPU_NAME_INP_OLD, '-') || '|' || "
                                 "COALESCE(D.IFA_OLD, '-') || '|' || COALESCE(D.MICROMETHOD_OLD, '-') || '|' || "
                                 "COALESCE(D.RPGA_OLD, '-') || '|' || COALESCE(D.ISD_SET_OLD, '-') FROM BLOODTSTDATA D "
                                 "LEFT OUTER JOIN BLOODTSTSTATE S ON (S.BLDTS_ID = D.BLDTS_ID) WHERE D.AMBNUMBER = %1 AND "
                                 "D.BLDTD_DT_INP = '%2'")
                                 .arg(r.amb)
                                 .arg(QLatin1String(r.dt)))
                  .toString()
                  .toStdString(),
              r.expected);
  }
  // Methods: IFA with its result, the micromethod by its number; RPGA with a code only writes nothing.
  EXPECT_EQ(ValueCommitted("SELECT LIST(M.CDLM_NAME || ':' || COALESCE(R.CDLR_NAME, '-') || ':' || "
                           "COALESCE(T.BLDTM_NOTES, '-'), ' ') FROM (SELECT * FROM BLOODTSTMETHOD ORDER BY BLDTM_ID) T "
                           "INNER JOIN CDLMETHOD M ON (M.CDLM_ID = T.CDLM_ID) "
                           "LEFT OUTER JOIN CDLRESULT R ON (R.CDLR_ID = T.CDLR_ID)")
                .toString(),
            "ИФА:Положительный:12 Микрометод:Слабоположительный:7");
  EXPECT_EQ(Count("BLOODTSTDISPGRNT"), 1);
  // The laboratory book keeps its rows and gets the missing methods and results; the states the missing codes.
  EXPECT_EQ(Count("CDLMETHOD"), 6);
  EXPECT_EQ(Count("CDLRESULT"), 6 * 3);
  EXPECT_EQ(ValueCommitted("SELECT LIST(BLDTS_CD, ',') FROM (SELECT BLDTS_CD FROM BLOODTSTSTATE ORDER BY BLDTS_CD)").toString(),
            "EPID,REIN,UMER");
  // A second run replaces the register; the patients and books are found again.
  ASSERT_TRUE(Load()) << Error.toStdString();
  EXPECT_EQ(Count("BLOODTSTDATA"), 3);
  EXPECT_EQ(Count("PERSON"), 3);
  EXPECT_EQ(Count("CDLMETHOD"), 6);
  EXPECT_EQ(Count("BLOODTSTSTATE"), 3);
}

TEST_F(BloodTstLoadTest, EveryRowIsLoadedWithoutALimit) {
  for (int i = 1; i <= 1500; ++i) {
    AddPatient(i, i, QStringLiteral("Фамилия%1").arg(i));
    AddVisit(i, {{"RW", "1"}, {"RWDate", QDate(2010, 1, 1).addDays(i % 300)}});
  }
  ASSERT_TRUE(Load()) << Error.toStdString();
  EXPECT_EQ(Progress, "№ зап: 1500 из 1500");
  EXPECT_EQ(Log.size(), 1500);
  EXPECT_EQ(Count("BLOODTSTDATA"), 1500);
  EXPECT_EQ(Count("BLOODTSTMETHOD"), 1500);
}

TEST_F(BloodTstLoadTest, AFailureLeavesTheDatabaseAsItWas) {
  StoreRecord("01.03.2024");
  AddPatient(1, 7, "Сидоров");
  AddVisit(1, {{"Diagnostic", "A51.0"}});
  ASSERT_TRUE(Load()) << Error.toStdString();
  const QString before = Snapshot();
  // A diagnosis that DIAGNS lacks stops the run after the first rows were written.
  AddPatient(2, 8, "Петров");
  AddVisit(2, {{"Diagnostic", "A52.0 PRE"}});
  Files->AddDiagnostic("NEW", "Новое");
  EXPECT_FALSE(Load());
  EXPECT_EQ(Error, "Number: 8; DSUnCd: A520");
  EXPECT_EQ(Snapshot(), before);
  EXPECT_FALSE(DtMdObj()->IBTrWrite()->InTransaction());
  // A method result code that is no number.
  Files = std::make_unique<TBloodTstOuterFiles>(Dir.path());
  AddPatient(1, 7, "Сидоров");
  AddVisit(1, {{"IFA", "x"}, {"IFAN", "3"}});
  EXPECT_FALSE(Load());
  EXPECT_EQ(Error, "'x' не является целым числом (код результата метода, AmbNumber: 1)");
  EXPECT_EQ(Snapshot(), before);
}

// The register is replaced as a whole: a source that has no row to post
// (none at all, deleted rows only, none with an ambulatory number, none with
// names) is refused and the register kept, through the window an error box.
TEST_F(BloodTstLoadTest, ASourceWithoutUsableRowsKeepsTheRegister) {
  StoreRecord("01.03.2024");
  const QString before = Snapshot();
  const QString refusal = QStringLiteral("В базе %1 нет ни одной записи для загрузки (таблица VISIT), регистр не изменён")
                              .arg(QDir::toNativeSeparators(Dir.path()));
  struct TCase {
    const char* what;
    std::function<void()> fill;
  };
  const std::vector<TCase> cases = {
      {"no row", [&] { AddPatient(1, 7, "Сидоров"); }},
      {"deleted only",
       [&] {
         AddPatient(1, 7, "Сидоров");
         AddVisit(1);
         Files->Visit.Delete(0);
       }},
      {"no AmbNumber",
       [&] {
         AddPatient(1, 7, "Сидоров");
         Files->AddVisit({{"RedealDate", QDate(2010, 3, 1)}});
       }},
      {"no names",
       [&] {
         AddPatient(1, 7, "", {{"Name", ""}});
         AddVisit(1);
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    Files = std::make_unique<TBloodTstOuterFiles>(Dir.path());
    c.fill();
    EXPECT_FALSE(Load());
    EXPECT_EQ(Error, refusal);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Count("BLOODTSTDATA"), 1);
    EXPECT_FALSE(DtMdObj()->IBTrWrite()->InTransaction());
  }
  // The window tells it in an error box.
  TfrmBloodTstDataLoad w(nullptr);
  w.SetDtMdObj(DtMdObj());
  w.SetOuterDbPath(Dir.path());
  w.btnLoad->click();
  ASSERT_FALSE(Boxes.Boxes().empty());
  EXPECT_EQ(Boxes.Last(), refusal);
  EXPECT_EQ(Boxes.Boxes().back().Kind, TMsgKind::Error);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(BloodTstLoadTest, BadOutsideFilesAreNamedInTheMessage) {
  Files->Save();
  const QString dir = Dir.path();
  struct TCase {
    const char* what;
    std::function<void()> spoil;
    QString message;
  };
  const std::vector<TCase> cases = {
      {"no folder", [] {}, QString()},
      {"no table", [&] { QFile::remove(Files->Path("Lpu.dbf")); },
       QStringLiteral("Не найдена таблица Lpu базы данных положительных результатов (папка: %1)").arg(dir)},
      {"not a DBF",
       [&] {
         QFile f(Files->Path("PATIENTS.DBF"));
         ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         f.write("not a table");
       },
       QString()},
      {"no field",
       [&] {
         TDbfTable t;
         t.Create(Files->Path("DIAGNOSTIC.DBF"), {{"CODE", 'C', 10, 0}}, 1251);
         t.Save();
       },
       QStringLiteral("В таблице %1 нет поля NAME").arg(Files->Path("DIAGNOSTIC.DBF"))},
  };
  const QString before = Snapshot();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TBloodTstOuterFiles fresh(dir);
    fresh.Save();
    c.spoil();
    TBloodTstDataLoad load(DtMdObj());
    EXPECT_FALSE(load.Run(QLatin1String(c.what) == QLatin1String("no folder") ? dir + "/none" : dir));
    if (!c.message.isEmpty()) {
      EXPECT_EQ(load.LastError(), c.message);
    } else {
      EXPECT_FALSE(load.LastError().isEmpty());
    }
    if (QLatin1String(c.what) == QLatin1String("not a DBF")) {
      EXPECT_TRUE(load.LastError().contains("PATIENTS.DBF"));
    }
  }
  // A date field holding text that is no date.
  TDbfTable visit;
  visit.Create(Files->Path("VISIT.DBF"), Files->Visit.Fields(), 1251);
  {
    std::vector<TDbfFieldDef> defs = Files->Visit.Fields();
    for (TDbfFieldDef& d : defs)
      if (d.Name == QLatin1String("ISD1")) d = {"ISD1", 'C', 10, 0};
    TBloodTstOuterFiles fresh(dir);
    fresh.AddPatient({{"AmbNumber", 1}, {"Number", 1}, {"Lastname", "Сидоров"}, {"Name", "Петр"}, {"Sex", "М"}});
    fresh.Save();
    visit.Create(Files->Path("VISIT.DBF"), defs, 1251);
    TBloodTstOuterFiles::Add(visit, {{"AmbNumber", 1}, {"RedealDate", QDate(2010, 1, 1)}, {"ISD1", "31.02.2010"}});
    visit.Save();
  }
  TBloodTstDataLoad load(DtMdObj());
  EXPECT_FALSE(load.Run(dir));
  EXPECT_TRUE(load.LastError().startsWith("Значение \"31.02.2010\" поля ISD1 не является датой (запись 1, таблица"))
      << load.LastError().toStdString();
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(BloodTstLoadTest, TheWindowFromTheMenuLoadsAndSaysSo) {
  AddPatient(1, 7, "Сидоров");
  AddVisit(1);
  Files->Save();
  RegisterRegisterForms();
  auto main = std::make_unique<TfrmMnCorvina>();
  main->DtMdObj = DtMdObj();
  const TMenuCmd* cmd = nullptr;
  for (const TMenuCmd& c : MenuCmdTable())
    if (QString::fromUtf8(c.Path) == QStringLiteral("Сервис|Дополнительные возможности|Загрузка БД положительных результатов"))
      cmd = &c;
  ASSERT_NE(cmd, nullptr);
  QString info, log;
  OnModal<TfrmBloodTstDataLoad>([&](TfrmBloodTstDataLoad* w) {
    EXPECT_EQ(w->windowTitle(), "Загрузка БД положительных результатов");
    w->SetOuterDbPath(Dir.path());
    w->btnLoad->click();
    info = w->lblInfo->text();
    log = w->memoLog->toPlainText();
    w->reject();
  });
  main->RunCommand(*cmd);
  EXPECT_EQ(info, "№ зап: 1 из 1");
  EXPECT_TRUE(log.startsWith("1, Add: PrsDescr: Сидоров Петр NULL, 01.01.1970, М;")) << log.toStdString();
  EXPECT_EQ(Boxes.Last(), "Загрузка завершена успешно!");
  EXPECT_EQ(Count("BLOODTSTDATA"), 1);
}

}  // namespace
