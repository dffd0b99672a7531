// The classifier load from DBF files written by the test.
#include "KladrFixture.h"

#include "DMKladrProc.h"
#include "AppDef.h"
#include "DMObj.h"
#include "DbfTable.h"
#include "IBTransaction.h"
#include "CancelRow.h"
#include "VarUtils.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace {

using KladrLoadTest = KladrTest;

// A step heading takes three log lines, with an empty one before and after the title.
QStringList StepTitle(const char* title) { return {QString(), QString::fromUtf8(title), QString()}; }

TEST_F(KladrLoadTest, FirstLoadOfOneRegionWritesRowsDescriptionsCountersAndLog) {
  ASSERT_TRUE(Load()) << Errors.Messages.join('\n').toStdString();
  // 8 address rows and 3 streets. The 6 abbreviations are written and logged too but stay out of
  // the counter.
  EXPECT_EQ(Added, 11);
  EXPECT_EQ(Changed, 0);
  EXPECT_EQ(Deleted, 0);
  EXPECT_EQ(Count("KLADR"), 8);  // region 66 is not asked
  EXPECT_EQ(Count("STRT"), 3);
  EXPECT_EQ(Count("SOCRBASE"), 6);
  EXPECT_EQ(Count("KLADR", "KLADR_ACTIVE = 1 AND OKATO = '71205000000' AND STATUS = '1' AND NAME = 'Ишим'"), 1);
  EXPECT_EQ(Count("STRT", "STRT_ACTIVE = 1"), 3);
  // The region's heading ends with two empty lines and the step title brings a third, so the exact
  // comparison below depends on all of them.
  QStringList expected = QStringList{QString(), "Регион: 72", QString(), QString()} + StepTitle("Загрузка KLADR.DBF");
  // The rows come in code order and the number restarts in each step. A code is read as region,
  // district, town and settlement plus two closing digits: 7200100100100 is 72, 001, 001, 001, 00,
  // which is Мысовка in Ишим. The description has eight places, a name and an abbreviation for
  // each of the four levels.
  expected << "Нов: 1   7200000000000: Тюменская,обл,,,,,,"
           << "Нов: 2   7200000100000: Тюменская,обл,,,Тюмень,г,,"
           << "Нов: 3   7200100000000: Тюменская,обл,Ишимский,р-н,,,,"
           << "Нов: 4   7200100000100: Тюменская,обл,Ишимский,р-н,,,Каменка,с"
           << "Нов: 5   7200100100000: Тюменская,обл,Ишимский,р-н,Ишим,г,,"
           << "Нов: 6   7200100100100: Тюменская,обл,Ишимский,р-н,Ишим,г,Мысовка,с"
           << "Нов: 7   7200200000000: Тюменская,обл,Заводоуковский,р-н,,,,"
           << "Нов: 8   7200200000100: Тюменская,обл,Заводоуковский,р-н,,,Новая,с";
  // A street code has four more digits before the closing two: 72001001000000200 is street 0002 of
  // the town 72 001 001.
  expected << StepTitle("Загрузка STREET.DBF") << "Нов: 1   72000001000000100: Мира, ул"
           << "Нов: 2   72001001000000100: Садовая, ул" << "Нов: 3   72001001000000200: Ленина, ул";
  expected << StepTitle("Загрузка SOCRBASE.DBF")
           << "Нов: 1  Level: 1 ScName: обл, SocrName: Область, KodTSt: 101"
           << "Нов: 2  Level: 1 ScName: Респ, SocrName: Республика, KodTSt: 102"
           << "Нов: 3  Level: 2 ScName: р-н, SocrName: Район, KodTSt: 201"
           << "Нов: 4  Level: 3 ScName: г, SocrName: Город, KodTSt: 301"
           << "Нов: 5  Level: 4 ScName: с, SocrName: Село, KodTSt: 401"
           << "Нов: 6  Level: 5 ScName: ул, SocrName: Улица, KodTSt: 501";
  // The last three steps have nothing to do here but still write their titles, so the log also
  // fixes the order of the load: streets are cleaned up before the addresses they belong to.
  expected << StepTitle("Переподчинение ALTNAMES.DBF") << StepTitle("Чистка STRT") << StepTitle("Чистка KLADR");
  EXPECT_EQ(Log, expected);
  // Each description built in memory is the one of the database procedure.
  for (const TKladrDbfRow& r : Files.Kladr) {
    // Region 66 is in the files but was not loaded, so its codes have no row to compare.
    if (!r.Code.startsWith("72")) continue;
    SCOPED_TRACE(r.Code.toStdString());
    QString descr, err;
    ASSERT_TRUE(Proc->BuildKladrDescr(AddrId(r.Code), descr, err)) << err.toStdString();
    EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT KLADR_DESCR FROM KLADR WHERE CODE = '%1'").arg(r.Code)).toString(),
              descr);
  }
  QString descr, err;
  // An address without an id is no error: the call succeeds with an empty description.
  EXPECT_TRUE(Proc->BuildKladrDescr(VarNull(), descr, err));
  EXPECT_TRUE(descr.isEmpty());
}

TEST_F(KladrLoadTest, TheSameFilesAgainChangeNothing) {
  // The closing 99 instead of 00 marks a street that is no longer current. As the database never
  // held it, it must be neither added nor counted as deleted.
  Files.Street.push_back({"Мира", "ул", "72000001000000299"});  // a retired street never loaded
  ASSERT_TRUE(Load());
  // The snapshot covers the generators too, so a second load that merely used up an id would fail
  // the comparison.
  const QString before = Snapshot();
  ASSERT_TRUE(Load()) << Errors.Messages.join('\n').toStdString();
  EXPECT_EQ(Added, 0);
  EXPECT_EQ(Changed, 0);
  EXPECT_EQ(Deleted, 0);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_FALSE(Log.join('\n').contains("Нов:")) << Log.join('\n').toStdString();
}

TEST_F(KladrLoadTest, OnlyAChangedOkatoIsUpdatedAndLoggedAsChanged) {
  ASSERT_TRUE(Load());
  // Name, abbreviation and status stay the same, so the OKATO alone has to be enough for the row
  // to count as changed.
  Files.KladrRow("7200100100000")->Ocatd = "71205000009";
  ASSERT_TRUE(Load());
  EXPECT_EQ(Added, 0);
  EXPECT_EQ(Changed, 1);
  EXPECT_EQ(ValueCommitted("SELECT OKATO FROM KLADR WHERE CODE = '7200100100000'").toString(), "71205000009");
  // The 5 is the row's place in the region, the same as in the first load, not the number of
  // changes, which is 1. The old side shows name and abbreviation, the new side the full
  // description, and the closing 1 on both is the town's status. The OKATO itself is not logged.
  EXPECT_TRUE(Log.contains("Изм: 5    7200100100000: Старое: Ишим, г 1; Новое: Тюменская,обл,Ишимский,р-н,Ишим,г,, 1"))
      << Log.join('\n').toStdString();
}

TEST_F(KladrLoadTest, RetiredStreetIsDeletedWhenUnusedAndKeptInactiveWhenUsed) {
  for (bool used : {false, true}) {
    SCOPED_TRACE(used);
    // Patients go first and addresses last, because a patient points to streets and addresses and
    // a street points to its address.
    ExecCommitted({"DELETE FROM PERSON", "DELETE FROM STRT", "DELETE FROM KLADR"});
    Files = TKladrDbfSet::Base();
    ASSERT_TRUE(Load());
    // Read now, because the next load may delete the row.
    const QVariant mira = StrtId("72000001000000100");
    if (used)
      ExecCommitted({QStringLiteral("INSERT INTO PERSON (PRS_CD, ADDR_ID_PLC, STRT_ID_PLC) VALUES (1, %1, %2)")
                         .arg(AddrId("7200000100000").toString(), mira.toString())});
    Files.RemoveStreet("72000001000000100");
    // The same street 0001 of Тюмень with 99 at the end instead of 00: the file still knows it,
    // but no longer as current.
    Files.Street.push_back({"Мира", "ул", "72000001000000199"});
    ASSERT_TRUE(Load()) << Errors.Messages.join('\n').toStdString();
    // The counter goes up in both cases, so it counts retired rows, whether they were removed or
    // just made inactive. The log gives the code stored in the database, ending in 00, not the
    // file's code ending in 99.
    EXPECT_EQ(Deleted, 1);
    EXPECT_TRUE(Log.contains("Удл: 1    72000001000000100")) << Log.join('\n').toStdString();
    EXPECT_EQ(Count("STRT", "CODE = '72000001000000100'"), used ? 1 : 0);
    EXPECT_EQ(Count("STRT", "CODE = '72000001000000100' AND STRT_ACTIVE = 0"), used ? 1 : 0);
    // Loaded again: a row kept because it is in use is retired, counted and
    // logged again; a deleted one is not there to count.
    Log.clear();
    // The unused street was deleted by the load before, so this one finds nothing and counts 0.
    // The used one is still stored under its old code and is counted again.
    ASSERT_TRUE(Load());
    EXPECT_EQ(Deleted, used ? 1 : 0);
    EXPECT_EQ(Log.contains("Удл: 1    72000001000000100"), used) << Log.join('\n').toStdString();
    EXPECT_EQ(Count("STRT", "CODE = '72000001000000100' AND STRT_ACTIVE = 0"), used ? 1 : 0);
  }
}

// Каменка re-subordinated: its patients follow ALTNAMES.DBF to the first
// current code; a chain that comes back to itself moves nobody.
TEST_F(KladrLoadTest, ReSubordinationFollowsTheChainToTheFirstCurrentCodeAndStopsOnALoop) {
  // In the chain, Каменка goes to 7200200000151, which is not current because of its closing 51.
  // The next link starts from the same settlement written with 00 and leads to 7200100100100,
  // which is current, so the patient ends there. In the loop the second link leads back to
  // Каменка, no current code is ever reached, and the patient stays.
  struct Case {
    const char* name;
    std::vector<TAltDbfRow> alt;
    const char* target;  // the settlement the patient ends on
  } cases[] = {
      {"chain", {{"7200100000100", "7200200000151", "4"}, {"7200200000100", "7200100100100", "4"}}, "7200100100100"},
      {"loop", {{"7200100000100", "7200200000151", "4"}, {"7200200000100", "7200100000151", "4"}}, "7200100000100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExecCommitted({"DELETE FROM PERSON", "DELETE FROM STRT", "DELETE FROM KLADR"});
    Files = TKladrDbfSet::Base();
    ASSERT_TRUE(Load());
    ExecCommitted({QStringLiteral("INSERT INTO PERSON (PRS_CD, ADDR_ID_REG) VALUES (1, %1)")
                       .arg(AddrId("7200100000100").toString())});
    // Taken before the second load, which deletes this row in the chain case; afterwards the code
    // could no longer be looked up.
    const QVariant kamenka = AddrId("7200100000100");
    // Both settlements lose their current code in the file. If Новая kept its 00, the chain would
    // already end there.
    Files.KladrRow("7200100000100")->Code = "7200100000151";
    Files.KladrRow("7200200000100")->Code = "7200200000151";
    Files.AltNames = c.alt;
    ASSERT_TRUE(Load()) << Errors.Messages.join('\n').toStdString();
    // The comparison with QLatin1String is by content; two plain char pointers would be compared
    // as addresses.
    EXPECT_EQ(ValueCommitted("SELECT ADDR_ID_REG FROM PERSON WHERE PRS_CD = 1"),
              c.target == QLatin1String("7200100000100") ? kamenka : AddrId(c.target));
    // After the chain nobody uses Каменка and its row is deleted. After the loop the patient still
    // points to it, so it stays, but inactive.
    EXPECT_EQ(Count("KLADR", "CODE = '7200100000100'"), c.target == QLatin1String("7200100000100") ? 1 : 0);
    EXPECT_EQ(Count("KLADR", "CODE = '7200100000100' AND KLADR_ACTIVE = 1"), 0);
  }
}

// Каменка re-subordinated to Мысовка: its patients move; the house lists
// move only when no district already lists both addresses, otherwise no
// house-list row changes in any district.
TEST_F(KladrLoadTest, ReSubordinatedSettlementMovesPatientsAndTheHouseListsOnlyWhenNoDistrictHasBoth) {
  // The case with a shared district runs first, and the deletes at the top clear its rows before
  // the other one. House lists are removed before the streets and addresses they point to.
  for (bool shared : {true, false}) {
    SCOPED_TRACE(shared);
    ExecCommitted({"DELETE FROM PERSON", "DELETE FROM UCHADDRHS", "DELETE FROM STRT", "DELETE FROM KLADR"});
    Files = TKladrDbfSet::Base();
    ASSERT_TRUE(Load());
    // The ids are kept as text from the first load, since the row of Каменка may be gone after the
    // second.
    const QString kamenka = AddrId("7200100000100").toString(), mysovka = AddrId("7200100100100").toString(),
                  ishim = AddrId("7200100100000").toString();
    // Patient 2 lives in Ишим, the town above Мысовка, and shows that the move touches just the
    // rows of the old address.
    ExecCommitted({
        QStringLiteral("INSERT INTO PERSON (PRS_CD, ADDR_ID_REG, ADDR_ID_PLC) VALUES (1, %1, %1)").arg(kamenka),
        QStringLiteral("INSERT INTO PERSON (PRS_CD, ADDR_ID_REG, ADDR_ID_PLC) VALUES (2, %1, %1)").arg(ishim),
        // District 1 lists houses 1 and 2 at the old address, district 2 house 1.
        QStringLiteral("INSERT INTO UCHADDRHS (UCHAH_ID, UCH_CD, ADDR_ID, UCHAH_HS_KEY) VALUES (11, 1, %1, '001')")
            .arg(kamenka),
        QStringLiteral("INSERT INTO UCHADDRHS (UCHAH_ID, UCH_CD, ADDR_ID, UCHAH_HS_KEY) VALUES (12, 1, %1, '002')")
            .arg(kamenka),
        QStringLiteral("INSERT INTO UCHADDRHS (UCHAH_ID, UCH_CD, ADDR_ID, UCHAH_HS_KEY) VALUES (21, 2, %1, '001')")
            .arg(kamenka),
    });
    // Shared: district 1 lists a house at the new address as well.
    if (shared)
      ExecCommitted({QStringLiteral("INSERT INTO UCHADDRHS (UCHAH_ID, UCH_CD, ADDR_ID, UCHAH_HS_KEY) VALUES (13, 1, %1, "
                                    "'003')")
                         .arg(mysovka)});
    // The closing 51 takes Каменка out of the current codes, and the single link of ALTNAMES.DBF
    // leads straight to Мысовка, which is current.
    Files.KladrRow("7200100000100")->Code = "7200100000151";
    Files.AltNames = {{"7200100000100", "7200100100100", "4"}};
    ASSERT_TRUE(Load()) << Errors.Messages.join('\n').toStdString();
    // The patient moves in both cases, with both addresses; the house lists have no say in that.
    EXPECT_EQ(Count("PERSON", QStringLiteral("ADDR_ID_REG = %1 AND ADDR_ID_PLC = %1 AND PRS_CD = 1").arg(mysovka)), 1);
    EXPECT_EQ(Count("PERSON", QStringLiteral("ADDR_ID_REG = %1 AND PRS_CD = 2").arg(ishim)), 1);
    // Row 21 belongs to district 2, which lists just the old address. It still stays in the shared
    // case, because one district with both addresses stops the move for all of them.
    for (int id : {11, 12, 21})
      EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT ADDR_ID FROM UCHADDRHS WHERE UCHAH_ID = %1").arg(id)).toString(),
                shared ? kamenka : mysovka)
          << id;
    // Still listed by a district when shared: retired, kept; otherwise deleted.
    EXPECT_EQ(Count("KLADR", "CODE = '7200100000100' AND KLADR_ACTIVE = 0"), shared ? 1 : 0);
    // Retired or deleted, Каменка counts once.
    EXPECT_EQ(Deleted, 1);
  }
}

TEST_F(KladrLoadTest, TwoRegionsInOneLoadSumTheCounters) {
  ASSERT_TRUE(Load({"72", "66"})) << Errors.Messages.join('\n').toStdString();
  // Region 66 brings its own row, Екатеринбург and one street. That gives 8 + 2 address rows and 3
  // + 1 streets below.
  EXPECT_EQ(Added, 11 + 3);
  EXPECT_EQ(Count("KLADR"), 10);
  EXPECT_EQ(Count("STRT"), 4);
  EXPECT_TRUE(Log.contains("Регион: 66"));
  EXPECT_EQ(Log.filter("Level:").size(), 6);  // the abbreviations once, under the first region
  EXPECT_EQ(ValueCommitted("SELECT KLADR_DESCR FROM KLADR WHERE CODE = '6600000100000'").toString(),
            "Свердловская,обл,,,Екатеринбург,г,,");
}

TEST_F(KladrLoadTest, AFileOfAnotherCodePageStopsTheLoadBeforeAnyWrite) {
  // The files are written first and two of them spoiled afterwards. The load is then called
  // directly, because Load would write all four again and undo the change.
  Files.Write(Dir);
  DbfWriteLdid(Dir + "/STREET.DBF", 0xC9);
  // A code page byte of 0 is refused like a wrong one, and the message names both files instead of
  // stopping at the first.
  DbfWriteLdid(Dir + "/ALTNAMES.DBF", 0);
  Log.clear();
  EXPECT_FALSE(Proc->LoadKladr(Dir, {"72"}, Added, Changed, Deleted, Log));
  EXPECT_EQ(Boxes.Last(), "Кодовая страница в файлах: STREET.DBF; ALTNAMES.DBF не соответствует странице 866.\n"
                          "Обработка отменена.");
  // The three counts are added up, so a single row in any of the tables fails the check.
  EXPECT_EQ(Count("KLADR") + Count("STRT") + Count("SOCRBASE"), 0);
}

// Bad files and a failing statement: a message naming the file (or the
// statement), the load rolled back whole.
TEST_F(KladrLoadTest, BadInputAndAFailingStatementRollTheLoadBackWhole) {
  // Each case spoils a fresh set of files and names the text its message has to contain. The cases
  // that work on the files on disk need nothing more; the one that changes a row in memory has to
  // write the set again itself.
  struct Case {
    const char* name;
    std::function<void()> spoil;
    const char* message;
  } cases[] = {
      {"missing file", [this] { QFile::remove(Dir + "/ALTNAMES.DBF"); }, "ALTNAMES.DBF"},
      {"empty folder", [this] { QDir(Dir).removeRecursively(); QDir().mkpath(Dir); }, "KLADR.DBF"},
      {"truncated file",
       [this] {
         QFile f(Dir + "/KLADR.DBF");
         // Cutting the last 200 bytes leaves fewer rows in the file than its header promises.
         f.resize(f.size() - 200);
       },
       "KLADR.DBF"},
      {"missing field",
       [this] {
         TDbfTable a;
         // A valid table written over the good one with two of its three fields, so the check has
         // to fail on the missing LEVEL and not on the file as such.
         a.Create(Dir + "/ALTNAMES.DBF", {{"OLDCODE", 'C', 19, 0}, {"NEWCODE", 'C', 19, 0}}, 866);
         a.Save();
       },
       "нет поля LEVEL"},
      {"code of the wrong length",
       [this] {
         // Twelve digits instead of thirteen. The message has to quote the code, so the user can
         // find the row.
         Files.KladrRow("7200100000100")->Code = "720010000010";
         Files.Write(Dir);
       },
       "720010000010"},
      {"statement failing halfway",
       [this] {
         // The trigger refuses the second street of Ишим, when the address rows and earlier
         // streets have already been inserted. It stays in the database after the case, so a case
         // added below this one would meet it too.
         ExecCommitted({"CREATE EXCEPTION E_KLADR_TEST 'refused'",
                          "CREATE TRIGGER STRT_TEST FOR STRT BEFORE INSERT AS BEGIN "
                          "IF (NEW.CODE = '72001001000000200') THEN EXCEPTION E_KLADR_TEST; END"});
       },
       "INSERT INTO STRT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Errors.Messages.clear();
    Files = TKladrDbfSet::Base();
    // Brings back whatever the case before removed, shortened or replaced, so it has to come
    // before spoil.
    Files.Write(Dir);
    c.spoil();
    Log.clear();
    EXPECT_FALSE(Proc->LoadKladr(Dir, {"72"}, Added, Changed, Deleted, Log));
    // Exactly one message, so an error is not reported twice on its way up. The check is fatal
    // because the next line reads the first element.
    ASSERT_EQ(Errors.Messages.size(), 1);
    EXPECT_TRUE(Errors.Messages[0].contains(QString::fromUtf8(c.message))) << Errors.Messages[0].toStdString();
    EXPECT_EQ(Count("KLADR") + Count("STRT") + Count("SOCRBASE"), 0);
    // A transaction left open would hold back the next load and keep its locks.
    EXPECT_FALSE(Proc->IBTrWrite()->InTransaction());
  }
}

// Another window's open work on the program's write transaction is neither
// committed nor rolled back by a load, failed or not.
TEST_F(KladrLoadTest, TheLoadKeepsToItsOwnTransaction) {
  TIBTransaction* other = DtMdObj()->IBTrWrite();
  // Stands for another window with unsaved work: district 7 is inserted but not committed until
  // the rollback at the end.
  other->StartTransaction();
  ASSERT_TRUE(DtMdObj()->ExecSql("INSERT INTO UCH (UCH_CD, UCH_NAME) VALUES (7, 'Участок 7')"));
  // The trigger refuses a street of region 66, so the first load fails when region 72 is already
  // behind it, and the later load of 72 alone passes.
  ExecCommitted({"CREATE EXCEPTION E_KLADR_TEST 'refused'",
                 "CREATE TRIGGER STRT_TEST FOR STRT BEFORE INSERT AS BEGIN "
                 "IF (NEW.CODE = '66000001000000100') THEN EXCEPTION E_KLADR_TEST; END"});
  EXPECT_FALSE(Load({"72", "66"}));
  EXPECT_TRUE(other->InTransaction());
  ASSERT_TRUE(Load({"72"})) << Errors.Messages.join('\n').toStdString();
  EXPECT_TRUE(other->InTransaction());
  // Count reads committed data, so 0 means that neither load committed the other transaction's
  // district.
  EXPECT_EQ(Count("UCH"), 0);  // not committed by the load
  other->Rollback();
  EXPECT_EQ(Count("KLADR"), 8);  // not rolled back with the other work
}

TEST_F(KladrLoadTest, RegionListsComeFromTheDatabaseAndFromTheFile) {
  Files.Write(Dir);
  QStringList list;
  // Needs no module, just a folder. The entries are in code order, each with code, name and
  // abbreviation.
  ASSERT_TRUE(TDtMdKladrProc::FillDbfRgnLst(Dir, list));
  EXPECT_EQ(list, (QStringList{"66 Свердловская обл", "72 Тюменская обл"}));
  ASSERT_TRUE(Load());
  // The list still holds two entries from the file. Getting back one shows that it is refilled,
  // not added to, and that the database knows just the loaded region.
  ASSERT_TRUE(Proc->FillDbRgnLst(list));
  EXPECT_EQ(list, QStringList{"72 Тюменская обл"});
  // A missing folder gives false and a message with the full path, and the list is emptied, so no
  // old entries remain to choose from.
  EXPECT_FALSE(TDtMdKladrProc::FillDbfRgnLst(Tmp.filePath("none"), list));
  EXPECT_EQ(Boxes.Last(), QStringLiteral("Файл %1 не найден.").arg(Tmp.filePath("none/KLADR.DBF")));
  EXPECT_TRUE(list.isEmpty());
}

TEST_F(KladrLoadTest, RegionsAreImportedFromTheFileOfTheSettingsFolder) {
  const QString prevDir = gPrivVar->DirKLADR;
  // ImportRegions takes its folder from the settings and not from an argument, so the setting is
  // pointed at the test's files and put back afterwards.
  gPrivVar->DirKLADR = Dir;
  Files.Write(Dir);
  ASSERT_TRUE(Proc->ImportRegions()) << Errors.Messages.join('\n').toStdString();
  Files.KladrRow("7200000000000")->Name = "Тюменская новая";
  Files.Write(Dir);
  // The second import meets both regions already stored. It has to rename 72 in place, which the
  // count of 2 below confirms.
  ASSERT_TRUE(Proc->ImportRegions());
  gPrivVar->DirKLADR = prevDir;
  EXPECT_EQ(Count("REGION"), 2);
  EXPECT_EQ(Count("REGION", "RGN_CD = '72' AND RGN_NAME = 'Тюменская новая' AND RGN_SOCR = 'обл' AND RGN_OKATO = '71000'"),
            1);
  EXPECT_EQ(Count("REGION", "RGN_CD = '66' AND RGN_OKATO = '65000'"), 1);
}

// "Отмена" on the progress panel, pressed at its first refresh: every
// operation gives false with the message and leaves its tables as they were
// (the descriptions keep only the batches committed before, none here).
TEST_F(KladrLoadTest, CancelRollsBackEveryOperation) {
  ASSERT_TRUE(Load()) << Errors.Messages.join('\n').toStdString();
  // Gives each operation something to do: empty descriptions for the one that rebuilds them, and a
  // patient with an address text but no ids for the one that links patients to the classifier.
  ExecCommitted({"UPDATE KLADR SET KLADR_DESCR = NULL",
                 "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ADDR_REG) "
                 "VALUES (1, '15.03.1980', 'Тюменская,обл,Ишимский,р-н,Ишим,г,,,,')"});
  const QString prevDir = gPrivVar->DirKLADR;
  gPrivVar->DirKLADR = Dir;
  // Small batches, so the description run would commit several times over its 8 rows; the cancel
  // has to come before the first of these commits.
  Proc->DescrBatch = 2;
  const auto rows = [this](const char* sql) { return ValueCommitted(QString::fromUtf8(sql)).toString(); };
  const QString classifier = Snapshot();
  const QString regions = rows("SELECT LIST(RGN_CD, '|') FROM REGION");
  // In SQL a text joined with NULL is NULL, and LIST skips such values. COALESCE keeps the patient
  // without ids in the result as "0-0", so a link written by mistake shows.
  const QString patients = rows("SELECT LIST(COALESCE(ADDR_ID_REG, 0) || '-' || COALESCE(ADDR_ID_PLC, 0), '|') FROM PERSON");
  struct Case {
    const char* File;
    const char* Function;
    std::function<bool()> Run;
  } cases[] = {
      {"app/patients/DMKladrLoad.cpp", "LoadKladr",
       [this] { return Proc->LoadKladr(Dir, {"66"}, Added, Changed, Deleted, Log); }},
      {"app/patients/DMKladrProc.cpp", "ImportRegions", [this] { return Proc->ImportRegions(); }},
      {"app/patients/DMKladrRelink.cpp", "UpdKladrDescr", [this] { return Proc->UpdKladrDescr(); }},
      {"app/patients/DMKladrRelink.cpp", "UpdPrsAddrIdFromKladr",
       [this] { return Proc->UpdPrsAddrIdFromKladr(QString(), Log); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Function);
    Errors.Messages.clear();
    // Has to exist before the operation starts, as it presses the button while the operation runs;
    // the file and function names tell it which progress panel to wait for.
    const TCancelRow row(c.File, c.Function);
    EXPECT_FALSE(c.Run());
    // Without this check an operation that failed for some other reason would also give false and
    // look cancelled.
    EXPECT_EQ(row.Clicks(), 1);
    EXPECT_EQ(Errors.Messages, QStringList{QStringLiteral("Процесс прерван пользователем!")});
    EXPECT_FALSE(Proc->IBTrWrite()->InTransaction());
    // Firebird generators are not reset by a rollback, and the snapshot includes them. Equal text
    // therefore means the cancel also came before any new id was drawn.
    EXPECT_EQ(Snapshot(), classifier);
    EXPECT_EQ(rows("SELECT LIST(RGN_CD, '|') FROM REGION"), regions);
    EXPECT_EQ(rows("SELECT LIST(COALESCE(ADDR_ID_REG, 0) || '-' || COALESCE(ADDR_ID_PLC, 0), '|') FROM PERSON"), patients);
  }
  gPrivVar->DirKLADR = prevDir;
}

}  // namespace
