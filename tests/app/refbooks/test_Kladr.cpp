// The address classifier browser on a small fixture of two regions with
// districts, towns, settlements and streets; the regions book with its
// import from generated classifier files; the municipal units; the folder
// dialog and its button in the load dialog.
#include "RefWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>

#include "AppDef.h"
#include "AppType.h"
#include "CheckListBox.h"
#include "DBGridEh.h"
#include "DMKladr.h"
#include "DbfTable.h"
#include "DirKLADR.h"
#include "IBQuery.h"
#include "Kladr.h"
#include "LoadKladr.h"
#include "ModalDriver.h"
#include "PrintQString.h"
#include "RepPrm.h"
#include "RefRegion.h"
#include "ReportDouble.h"
#include "Screenshot.h"

namespace {

// Codes are read by position: region 2 digits, district 3, town 3, settlement 3, then 2 more. So
// 7200100200000 is region 72, district 001, town 002 and no settlement. A street code has four
// digits for the street before the last two: 72000002001000100 is street 0001 in settlement 001 of
// town 002.
class KladrTest : public RefWindowTest {
protected:
  // The private folder and the stored classifier folder are globals that outlive a test. They are
  // kept here and restored in TearDown, and the private folder points to a temporary one
  // meanwhile, so settings saved by a test land there.
  void SetUp() override {
    RefWindowTest::SetUp();
    FKeptPrivDir = gPrivDir;
    FKeptDir = gPrivVar->DirKLADR;
    gPrivDir = FTmp.path();
    ExecCommitted({
        "INSERT INTO SOCRBASE (LVL, SCNAME) VALUES ('1', 'обл')", "INSERT INTO SOCRBASE (LVL, SCNAME) VALUES ('2', 'р-н')",
        "INSERT INTO SOCRBASE (LVL, SCNAME) VALUES ('3', 'г')",   "INSERT INTO SOCRBASE (LVL, SCNAME) VALUES ('3', 'пгт')",
        "INSERT INTO SOCRBASE (LVL, SCNAME) VALUES ('4', 'пгт')", "INSERT INTO SOCRBASE (LVL, SCNAME) VALUES ('4', 'с')",
        "INSERT INTO SOCRBASE (LVL, SCNAME) VALUES ('5', 'ул')",
    });
    int id = 0;
    const auto place = [&](const char* code, const char* name, const char* socr) {
      ExecCommitted({QStringLiteral("INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR, STATUS, KLADR_ACTIVE) "
                                    "VALUES (%1, '%2', '%3', '%4', '0', 1)").arg(++id).arg(code, name, socr)});
    };
    // Town number 002 occurs twice in region 72, as Боровский without a district and as Ишим in
    // district 001, so a filter by town has to include the district. Тобольский has no towns at
    // all, which gives an empty list to check.
    place("7200000000000", "Тюменская", "обл");
    place("4500000000000", "Курганская", "обл");
    place("7200100000000", "Ишимский", "р-н");
    place("7200200000000", "Тобольский", "р-н");
    place("7200000100000", "Тюмень", "г");
    place("7200000200000", "Боровский", "пгт");
    place("7200000200100", "Ожогина", "с");
    place("7200100200000", "Ишим", "г");
    place("4500100000000", "Далматовский", "р-н");
    place("4500100100000", "Далматово", "г");
    const auto street = [&](int n, const char* code, const char* name) {
      ExecCommitted({QStringLiteral("INSERT INTO STRT (STRT_ID, CODE, NAME, SOCR, STRT_ACTIVE) VALUES (%1, '%2', '%3', 'ул', 1)")
                         .arg(n)
                         .arg(code, name)});
    };
    // One street for each way of hanging: directly in a town without a district, in a town of a
    // district, and in a settlement below a town.
    street(1, "72000001000000100", "Ленина");
    street(2, "72001002000000100", "Мира");
    street(3, "72000002001000100", "Садовая");
  }
  void TearDown() override {
    gPrivDir = FKeptPrivDir;
    gPrivVar->DirKLADR = FKeptDir;
    RefWindowTest::TearDown();
  }
  // Collects the names in the order of the data set and returns to the row it started from, so
  // that reading a list doesn't change the selection under test. A closed or empty set gives an
  // empty list.
  static QStringList Names(TDataSet* ds) {
    QStringList out;
    if (!ds->Active() || ds->IsEmpty()) return out;
    const TBookmark at = ds->GetBookmark();
    for (ds->First(); !ds->Eof(); ds->Next()) out << ds->FieldByName("NAME")->AsString().trimmed();
    ds->GotoBookmark(at);
    return out;
  }
  TfrmKladr* OpenKladr() {
    Main->RunCommand(Cmd("Справочник|Регламентированный|Классификатор адресов"));
    return Main->findChild<TfrmKladr*>();
  }
  // Works as a switch: the first call shows the level, a second one hides it again.
  static void Toggle(TfrmKladr* w, int level) { w->actShow[level]->trigger(); }
  // Classifier files of two regions in a folder of their own.
  QString WriteDbf() {
    const QString dir = FTmp.filePath("kladr");
    QDir().mkpath(dir);
    TDbfTable k, s;
    k.Create(dir + "/KLADR.DBF", {{"NAME", 'C', 40, 0}, {"SOCR", 'C', 10, 0}, {"CODE", 'C', 13, 0}, {"STATUS", 'C', 1, 0},
                                  {"OCATD", 'C', 11, 0}});
    // Two regions and one district. The district row must be left out by the regions' import,
    // which is why the tests expect 2 regions and not 3.
    for (const QStringList& r : {QStringList{"Тюменская", "обл", "7200000000000", "0", "71000000000"},
                                 QStringList{"Омская", "обл", "5500000000000", "0", "52000000000"},
                                 QStringList{"Ишимский", "р-н", "7200100000000", "0", "71200000000"}}) {
      const int n = k.Append();
      for (int f = 0; f < r.size(); ++f) k.SetValue(n, f, r[f]);
    }
    k.Save();
    s.Create(dir + "/SOCRBASE.DBF", {{"LEVEL", 'C', 5, 0}, {"SCNAME", 'C', 10, 0}, {"SOCRNAME", 'C', 29, 0}, {"KOD_T_ST", 'C', 3, 0}});
    for (const QStringList& r : {QStringList{"1", "обл", "Область", "101"}, QStringList{"2", "р-н", "Район", "201"}}) {
      const int n = s.Append();
      for (int f = 0; f < r.size(); ++f) s.SetValue(n, f, r[f]);
    }
    s.Save();
    return dir;
  }
  // Answers the next folder dialog: dir and OK, or Cancel.
  static void AnswerDir(const QString& dir, bool ok = true) {
    // Arms the answer for a dialog that opens later, so it must be called before the action that
    // opens it.
    OnModal<TfrmDirKLADR>([dir, ok](TfrmDirKLADR* d) {
      if (!ok) return d->reject();
      d->SelectDir(dir);
      d->findChild<QPushButton*>("btnOk")->click();
    });
  }
  QTemporaryDir FTmp;
  QString FKeptPrivDir, FKeptDir;
};

TEST_F(KladrTest, ShownLevelsFollowTheirFiltersAndTheSwitches) {
  MsgRecorder msgs;
  TfrmKladr* w = OpenKladr();
  ASSERT_NE(w, nullptr) << msgs.Texts().join('\n').toStdString();
  TDtMdKladr* dm = w->DtMdKladr;
  // Sorted by name: Курганская comes first although it was inserted second.
  EXPECT_EQ(Names(dm->Query(TDtMdKladr::lvRgn)), (QStringList{"Курганская", "Тюменская"}));
  ASSERT_TRUE(dm->Query(TDtMdKladr::lvRgn)->Locate("CODE", "7200000000000"));
  EXPECT_EQ(dm->RgnCd, "72");
  // Only "Город": the towns of the whole region.
  Toggle(w, TDtMdKladr::lvTown);
  EXPECT_EQ(dm->DistrCd, "000");  // set from the first town, which lies in no district
  TDataSet* towns = dm->Query(TDtMdKladr::lvTown);
  EXPECT_EQ(Names(towns), (QStringList{"Боровский", "Ишим", "Тюмень"}));
  // "Район": the towns of the first district; off again, the region's towns.
  Toggle(w, TDtMdKladr::lvDistr);
  EXPECT_EQ(Names(dm->Query(TDtMdKladr::lvDistr)), (QStringList{"Ишимский", "Тобольский"}));
  // The district list starts on Ишимский, code 001, so only the town whose code has 001 in that
  // place is left.
  EXPECT_EQ(Names(towns), (QStringList{"Ишим"}));
  dm->Query(TDtMdKladr::lvDistr)->Locate("NAME", "Тобольский");
  EXPECT_TRUE(Names(towns).isEmpty());
  Toggle(w, TDtMdKladr::lvDistr);
  EXPECT_FALSE(dm->Query(TDtMdKladr::lvDistr)->Active());
  EXPECT_EQ(Names(towns), (QStringList{"Боровский", "Ишим", "Тюмень"}));
  // A town's own row is not among its settlements.
  towns->Locate("NAME", "Боровский");
  Toggle(w, TDtMdKladr::lvNasPn);
  EXPECT_EQ(Names(dm->Query(TDtMdKladr::lvNasPn)), (QStringList{"Ожогина"}));
  // Another region: the lists below follow it.
  dm->Query(TDtMdKladr::lvRgn)->Locate("CODE", "4500000000000");
  // The district level is hidden, so a town inside district 001 of the new region is listed all
  // the same.
  EXPECT_EQ(Names(towns), (QStringList{"Далматово"}));
  EXPECT_TRUE(Names(dm->Query(TDtMdKladr::lvNasPn)).isEmpty());
  EXPECT_EQ(w->lblCode[TDtMdKladr::lvTown]->text(), "Код: 4500100100000");
  EXPECT_EQ(w->lblStatus[TDtMdKladr::lvTown]->text(), "Статус: 0");
  EXPECT_TRUE(msgs.Boxes().empty()) << msgs.Texts().join('\n').toStdString();
}

TEST_F(KladrTest, StreetsNameTheirHiddenLevelsAndAreNeitherAddedNorDeleted) {
  MsgRecorder msgs;
  TfrmKladr* w = OpenKladr();
  ASSERT_NE(w, nullptr);
  TDtMdKladr* dm = w->DtMdKladr;
  dm->Query(TDtMdKladr::lvRgn)->Locate("CODE", "7200000000000");
  Toggle(w, TDtMdKladr::lvStrt);
  TDataSet* streets = dm->Query(TDtMdKladr::lvStrt);
  EXPECT_EQ(Names(streets), (QStringList{"Ленина", "Мира", "Садовая"}));
  streets->Locate("NAME", "Мира");
  // The names are worked out from the street's own code: 72 001 002 000 leads to district 001 and
  // its town 002, and the zeros for the settlement give an empty name.
  EXPECT_EQ(dm->StrtDistrName, "Ишимский р-н");
  EXPECT_EQ(dm->StrtTownName, "Ишим г");
  EXPECT_EQ(dm->StrtNasPnName, "");
  streets->Locate("NAME", "Садовая");
  EXPECT_EQ(dm->StrtNasPnName, "Ожогина с");
  EXPECT_EQ(dm->StrtTownName, "Боровский пгт");
  EXPECT_EQ(w->lblStatus[TDtMdKladr::lvStrt]->text(), "Нас. пункт: Ожогина с\nГород: Боровский пгт\nРайон: ");
  // A shown level leaves its name empty.
  Toggle(w, TDtMdKladr::lvTown);
  dm->Query(TDtMdKladr::lvTown)->Locate("NAME", "Ишим");
  EXPECT_EQ(Names(streets), (QStringList{"Мира"}));
  EXPECT_EQ(dm->StrtTownName, "");
  EXPECT_EQ(dm->StrtDistrName, "Ишимский р-н");
  // Inserting or deleting a street does nothing and says nothing.
  EXPECT_EQ(Raised([&] { streets->Append(); }), "(silent)");
  EXPECT_EQ(Raised([&] { streets->Delete(); }), "(silent)");
  EXPECT_EQ(Count("STRT"), 3);
  EXPECT_TRUE(msgs.Boxes().empty()) << msgs.Texts().join('\n').toStdString();
}

TEST_F(KladrTest, TheStreetListReportTakesTheFiltersWithZerosForWildcards) {
  TfrmKladr* w = OpenKladr();
  ASSERT_NE(w, nullptr);
  w->DtMdKladr->Query(TDtMdKladr::lvRgn)->Locate("CODE", "7200000000000");
  TReportDouble report(QStringLiteral("Kladr.fr3"));
  MsgRecorder msgs;
  w->actStrtLst->trigger();
  EXPECT_EQ(gReportPrm.RgnCd.Get(), "72");
  // A hidden level sets no filter, and the report gets 000 for it, not an empty value. Once the
  // districts are shown, the current one, Ишимский, gives 001.
  EXPECT_EQ(gReportPrm.KladrRaionCd.Get(), "000");
  EXPECT_EQ(gReportPrm.KladrCityCd.Get(), "000");
  EXPECT_EQ(gReportPrm.KladrNpCd.Get(), "000");
  Toggle(w, TDtMdKladr::lvDistr);
  w->actStrtLst->trigger();
  EXPECT_EQ(gReportPrm.KladrRaionCd.Get(), "001");
  EXPECT_TRUE(report.Calls().contains(QStringLiteral("Vantrel.RunReport060"))) << msgs.Texts().join('|').toStdString();
}

TEST_F(KladrTest, RegionsLookUpTheirKindAndImportFromTheClassifierFiles) {
  auto* w = Open<TfrmRefRegion>("Справочник|Регламентированный|Регион");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Регион");
  QApplication::setActiveWindow(w);
  ExecCommitted({"INSERT INTO REGION (RGN_CD, RGN_NAME) VALUES ('72', 'Старое имя')"});
  w->actRefreshDS->trigger();
  w->GridEh->setFocus();
  // Among these three columns the lookup is offered only on the code of the region's kind; the
  // region's name and the looked-up name have none.
  for (const auto& [field, enabled] : {std::pair<QString, bool>{"RGNTP_CD", true}, {"RGN_NAME", false}, {"C_RGNTP_NAME", false}}) {
    w->GridEh->SetSelectedField(field);
    w->actLookupUpdate();
    EXPECT_EQ(w->actLookup->isEnabled(), enabled) << field.toStdString();
  }
  // A folder without KLADR.DBF: the import's error and no completion. The
  // classifier's reading shows its own failure box inside the import's
  // work, while the import's lock is held.
  MsgRecorder msgs;
  msgs.AllowBoxesUnderLock("the classifier's reading shows its own failure box inside the import's locked work");
  QDir().mkpath(FTmp.filePath("empty"));
  AnswerDir(FTmp.filePath("empty"));
  w->actDataImport->trigger();
  EXPECT_FALSE(msgs.Texts().join('|').contains("Импорт регионов завершен"));
  EXPECT_FALSE(msgs.Boxes().empty());
  // The failed import leaves the one row entered above in place.
  EXPECT_EQ(Count("REGION"), 1);
  // The generated files: the regions written, the completion shown (after the lock is let go).
  msgs.Clear();
  msgs.AllowBoxesUnderLock(nullptr);
  const QString dir = WriteDbf();
  AnswerDir(dir);
  w->actDataImport->trigger();
  EXPECT_TRUE(msgs.Last().startsWith("Импорт регионов завершен\rВремя: ")) << msgs.Texts().join('|').toStdString();
  // Code 72 already existed and gets the name from the file, while 55 is new, so the table ends
  // with two rows and no duplicate.
  EXPECT_EQ(Text("SELECT RGN_NAME FROM REGION WHERE RGN_CD = '72'"), "Тюменская");
  // The file holds 52000000000; the region keeps its first five digits.
  EXPECT_EQ(Text("SELECT RGN_OKATO FROM REGION WHERE RGN_CD = '55'"), "52000");
  EXPECT_EQ(Count("REGION"), 2);
  EXPECT_EQ(gPrivVar->DirKLADR, dir);
  // Cancel in the folder dialog imports nothing.
  ExecCommitted({"DELETE FROM REGION"});
  AnswerDir(dir, false);
  w->actDataImport->trigger();
  EXPECT_EQ(Count("REGION"), 0);
}

TEST_F(KladrTest, TheFolderDialogKeepsItsFolderAndTheLoadDialogReadsIt) {
  const QString dir = WriteDbf();
  gPrivVar->DirKLADR = FTmp.filePath("none");
  {
    TfrmDirKLADR d;
    EXPECT_EQ(d.SelectedDir(), QDir::homePath());  // a missing folder starts at home
    d.SelectDir(dir);
    d.reject();
    EXPECT_EQ(gPrivVar->DirKLADR, FTmp.filePath("none"));
  }
  {
    TfrmDirKLADR d;
    d.SelectDir(dir);
    d.findChild<QPushButton*>("btnOk")->click();
    EXPECT_EQ(gPrivVar->DirKLADR, dir);
    // A second object reads the settings file, which proves that OK wrote the folder to disk and
    // did not just change it in memory.
    TPrivVar saved;
    saved.Load(gPrivDir + "/PRIVVARS.INI");
    EXPECT_EQ(saved.DirKLADR, dir);
  }
  gPrivVar->DirKLADR = FTmp.filePath("none");
  TfrmLoadKladr load(nullptr, DtMdObj());
  EXPECT_EQ(load.lblDir->text(), FTmp.filePath("none"));
  AnswerDir(dir);
  load.btnDirKladr->click();
  EXPECT_EQ(load.lblDir->text(), dir);
  load.btnDbfRgn->click();
  ASSERT_EQ(load.chLstBxRgn->Count(), 2);
  // The list is sorted by code: 55 stands first although the file has 72 before it.
  EXPECT_TRUE(load.chLstBxRgn->ItemText(0).startsWith("55"));
  // A ticked item without a two-digit code keeps the dialog open.
  MsgRecorder msgs;
  // The two regions have indexes 0 and 1, so the added item is number 2 and is the one ticked.
  load.chLstBxRgn->AddItem("Без кода");
  load.chLstBxRgn->SetChecked(2, true);
  load.findChild<QPushButton*>("btnOk")->click();
  // An accepted dialog would have the result 1; 0 means that OK did not go through.
  EXPECT_EQ(load.result(), 0);
  EXPECT_TRUE(msgs.Last().contains("Без кода")) << msgs.Texts().join('|').toStdString();
}

TEST_F(KladrTest, MunicipalUnitsOpenFromTheirMenuRow) {
  MsgRecorder msgs;
  auto* w = Open("Справочник|Регламентированный|Муниципальные образования региона 72 (T007)");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Муниципальные образования региона 72");
  EXPECT_EQ(w->KeyFieldName, "RG72_CD");
  // The two-digit code is typed here, not generated, and the row must reach the table with Post.
  w->MainDataSet->Append();
  w->MainDataSet->FieldByName("RG72_CD")->SetText("01");
  w->MainDataSet->FieldByName("RG72_NAME")->SetText("Тюмень");
  ASSERT_EQ(Raised([&] { w->MainDataSet->Post(); }), "");
  EXPECT_EQ(Count("REG72"), 1);
}

// Region 72 is chosen and towns and streets are shown first, so the picture has filled lists; the
// folder dialog gets a folder that exists.
TEST_F(KladrTest, Screenshots) {
  TfrmKladr* w = OpenKladr();
  w->DtMdKladr->Query(TDtMdKladr::lvRgn)->Locate("CODE", "7200000000000");
  Toggle(w, TDtMdKladr::lvTown);
  Toggle(w, TDtMdKladr::lvStrt);
  SaveScreenshot(*w, "frmKladr");
  gPrivVar->DirKLADR = WriteDbf();
  TfrmDirKLADR d;
  SaveScreenshot(d, "frmDirKLADR");
}

}  // namespace
