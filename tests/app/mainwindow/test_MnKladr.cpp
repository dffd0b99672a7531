// The four address classifier commands of the main menu, run as the menu
// runs them, with their dialogs and boxes driven by the test.
#include "KladrFixture.h"

#include "Addr.h"
#include "AppDef.h"
#include "AppProc.h"
#include "CheckListBox.h"
#include "DMAddr.h"
#include "LoadKladr.h"
#include "MenuCmd.h"
#include "MnCorvina.h"
#include "ModalDriver.h"
#include "RepRecorder.h"
#include "RepReport.h"

#include <QAction>
#include <QFile>
#include <QPushButton>

namespace {

const char* const cLoad = "Загрузка КЛАДР";
const char* const cReplace = "Замена старого значения Id адреса на новый в соотвествии с КЛАДР";
const char* const cFill = "Подстановка Id адреса по его текстовому описанию в соотвествии с КЛАДР";
const char* const cDescr = "Обновление текстового описания КЛАДР";

// Fixture that sets process-wide state for one test and puts it back afterwards: the parameters in
// gPrivVar, the report folder, the recorder, the show handler and gDtMdAddr. Anything new that
// SetUp changes globally needs its counterpart in TearDown, or it leaks into later tests.
class KladrCommandTest : public KladrTest {
protected:
  void SetUp() override {
    KladrTest::SetUp();
    // The whole structure is copied before DirKLADR changes, so TearDown can restore it with one
    // assignment.
    FPrivVar = *gPrivVar;
    gPrivVar->DirKLADR = Dir;
    Files.Write(Dir);
    // The report folder starts without a template. The missing-template test relies on that, and
    // the others call WithTemplate first.
    ReportFolder = Tmp.filePath("Report");
    QDir().mkpath(ReportFolder);
    SetReportDir(ReportFolder);
    RepSetRecorder(&Recorder);
    // The empty handler replaces showing the report, so no preview waits for a user; the tests
    // read the report's variables from Recorder instead.
    FOldShow = RepSetShowHandler([](TfrxReport&) {});
    gDtMdAddr = new TDtMdAddr(nullptr, DtMdObj());
    Main.DtMdObj = DtMdObj();
  }
  void TearDown() override {
    // Main is a member and outlives TearDown, so its pointer is cleared before the base class
    // takes its objects down.
    Main.DtMdObj = nullptr;  // the test's, freed with it
    delete gDtMdAddr;
    gDtMdAddr = nullptr;
    RepSetShowHandler(FOldShow);
    RepSetRecorder(nullptr);
    SetReportDir(QString());
    *gPrivVar = FPrivVar;
    KladrTest::TearDown();
  }
  // ASSERT_TRUE returns from the function it stands in, so this helper must be void. QFile::copy
  // does not overwrite, so call it once per test.
  void WithTemplate() const {
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("CORVINA_SOURCE_DIR") + "/Report/MsgLog.fr3",
                            ReportFolder + "/MsgLog.fr3"));
  }
  static QString Path(const char* caption) {
    return QStringLiteral("Сервис|Дополнительные возможности|") + QString::fromUtf8(caption);
  }
  void Run(const char* caption) {
    // Commands are found by their full menu path, not by caption alone; FAIL is reached only when
    // no table entry matches.
    for (const TMenuCmd& cmd : MenuCmdTable())
      if (QString::fromUtf8(cmd.Path) == Path(caption)) return Main.RunCommand(cmd);
    FAIL() << caption;
  }

  // Constructed with the fixture, before SetUp runs, so DtMdObj can only be assigned there.
  TfrmMnCorvina Main;
  QString ReportFolder;
  TRepRecorder Recorder;

private:
  TPrivVar FPrivVar;
  TRepShowHandler FOldShow;
};

TEST_F(KladrCommandTest, TheFourCommandsAreEnabled) {
  for (const char* c : {cLoad, cReplace, cFill, cDescr}) EXPECT_TRUE(Main.CommandAction(Path(c))->isEnabled()) << c;
}

TEST_F(KladrCommandTest, WithoutTheTemplateTheCommandsThatShowALogSayWhatIsMissing) {
  QString path, finderText;
  // The finder's own message is the expected text, so the commands must pass it on unchanged.
  EXPECT_FALSE(FindReportFile(ReportDir(), "MsgLog.fr3", path, finderText));
  for (const char* c : {cLoad, cReplace, cFill}) {
    SCOPED_TRACE(c);
    Boxes.Clear();
    Run(c);
    ASSERT_EQ(Boxes.Boxes().size(), 1u);
    EXPECT_EQ(Boxes.Boxes()[0].Kind, TMsgKind::Error);
    EXPECT_EQ(Boxes.Last(), finderText);
  }
  // An input box here would mean that a command asked its question before looking for the
  // template.
  EXPECT_TRUE(Boxes.Inputs().empty());
}

TEST_F(KladrCommandTest, LoadTakesTheTickedRegionsAndReportsTheCounts) {
  WithTemplate();
  // The order matters: the first two cases must load nothing, so that the third still finds
  // everything to add. The cancelled case ticks a region to show that cancelling wins over the
  // tick.
  struct Case {
    const char* name;
    bool tick, ok;
  } cases[] = {{"cancelled", true, false}, {"nothing ticked", false, true}, {"region 72", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Boxes.Clear();
    Recorder.Clear();
    // Stays 0 if the dialog never opens, so the later comparison with 2 also proves that the
    // handler ran.
    int offered = 0;
    OnModal<TfrmLoadKladr>([&](TfrmLoadKladr* d) {
      d->btnDbfRgn->click();
      offered = d->chLstBxRgn->Count();
      d->btnCheckAll->click();
      // Clearing all ticks after setting them leaves a known state: the region ticked next is the
      // only one.
      d->btnUnCheckAll->click();
      if (c.tick) d->chLstBxRgn->SetChecked(1, true);  // "72 Тюменская обл"
      c.ok ? d->accept() : d->reject();
    });
    Run(cLoad);
    EXPECT_EQ(offered, 2);
    if (!c.ok) {
      EXPECT_TRUE(Boxes.Boxes().empty());
    } else if (!c.tick) {
      EXPECT_EQ(Boxes.Texts(), QStringList{"Список регионов пуст"});
    } else {
      EXPECT_EQ(Recorder.VariableAnswer("RepTitle"), QVariant(QStringLiteral("Список загруженных и измененных адресов")));
      ASSERT_EQ(Boxes.Boxes().size(), 1u);
      // Only the beginning is compared, because the text ends with the elapsed time, which varies
      // from run to run.
      EXPECT_TRUE(Boxes.Last().startsWith("Загрузка КЛАДР завершена\nДобавлено: 11\nИзменено: 0\nУдалено: 0\nВремя: "))
          << Boxes.Last().toStdString();
    }
  }
  // The 11 additions in the message are not the row count of this table, which holds 8 after the
  // load.
  EXPECT_EQ(Count("KLADR"), 8);
}

TEST_F(KladrCommandTest, ReplacementAsksTheCodeAndTheNewAddress) {
  WithTemplate();
  ASSERT_TRUE(Load());
  KladrPatientAt(Db(), QStringLiteral("7200100000100"));
  // Input without a dot must end the command after the one question, before the address dialog,
  // for which no handler is set yet.
  Boxes.QueueInput(QStringLiteral("72"));
  Run(cReplace);
  EXPECT_EQ(Boxes.Texts(), QStringList{"В строке кода отсутствует разделительный символ \".\""});
  ASSERT_EQ(Boxes.Inputs().size(), 1u);
  EXPECT_EQ(Boxes.Inputs()[0].Caption, QString::fromUtf8(cReplace));
  Boxes.Clear();
  // Without its dots this is 7200100000100, the code the patient was given above.
  Boxes.QueueInput(QStringLiteral("72.001.000.001.00"));
  OnModal<TfrmAddr>([](TfrmAddr* d) {
    // Only the town part differs from the old code, 001 instead of 000, so 72, 001, 001, 001 and a
    // final 00 give the expected 7200100100100.
    d->Parts.RgnCd = "72", d->Parts.DistrCd = "001", d->Parts.TownCd = "001", d->Parts.NaspnCd = "001";
    d->btnOk->click();
  });
  Run(cReplace);
  EXPECT_EQ(ValueCommitted("SELECT ADDR_ID_REG FROM PERSON WHERE PRS_CD = 1"), AddrId("7200100100100"));
  EXPECT_EQ(Recorder.VariableAnswer("RepTitle"),
            QVariant(QStringLiteral("Список пациентов/участков с откорректированными адресами")));
  EXPECT_EQ(Boxes.Last(), "Замена старого значения Id адреса на новый проведена успешно");
}

TEST_F(KladrCommandTest, FillAndDescriptionCommandsReportSuccess) {
  WithTemplate();
  ASSERT_TRUE(Load());
  KladrPatientByText(Db());
  // No value means the input was cancelled, and the command ends silently. The empty string queued
  // next is an accepted answer, and the command runs.
  Boxes.QueueInput(std::nullopt);
  Run(cFill);
  EXPECT_TRUE(Boxes.Boxes().empty());
  Boxes.QueueInput(QString());
  Run(cFill);
  EXPECT_EQ(ValueCommitted("SELECT ADDR_ID_REG FROM PERSON WHERE PRS_CD = 1"), AddrId("7200000100000"));
  EXPECT_EQ(Recorder.VariableAnswer("RepTitle"),
            QVariant(QStringLiteral("Список пациентов с откорректированными Id адресов")));
  EXPECT_EQ(Boxes.Last(), "Подстановка Id адресов пациентов проведена успешно");
  Boxes.Clear();
  // Declining must leave the question as the only box. The list is not cleared before the second
  // run, so that one checks just the last text.
  Boxes.SetAnswer(false);
  Run(cDescr);
  EXPECT_EQ(Boxes.Texts(), QStringList{"Обновить описание КЛАДР?"});
  Boxes.SetAnswer(true);
  Run(cDescr);
  EXPECT_EQ(Boxes.Last(), "Описание КЛАДР успешно обновлено");
}

}  // namespace
