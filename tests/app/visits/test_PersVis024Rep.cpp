// The prints of the 024 visit, checked on what the report recorder captured
// (template, data links, variables): the fixed prints, the variables, the
// directions one by one and by group (names of 32 characters, plain names
// only), the recommendations by age, the certificates and their dialog.
#include "Visit024Fixture.h"

#include "AppProc.h"
#include "ClientDataSet.h"
#include "DMPersVis024.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "ModalDriver.h"
#include "PersVis024.h"
#include "PrmInform.h"
#include "RepRecorder.h"
#include "RepReport.h"
#include "Screenshot.h"
#include "VarUtils.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>

namespace {

// What one preview showed.
struct TShown {
  QString Template;
  // The module's group index at the moment of the preview, or 0 when the test has no module of its
  // own.
  qint16 GrpInd;
  QVariant NameGrp;
};

// The tests call the data module directly, without a window, and look at a print through two
// hooks. The recorder keeps the template, the data links and the variables of a print; the show
// handler adds one entry to Shown for each preview. A print that returns true has not necessarily
// shown anything, so tests check Shown as well as the result.
class PersVis024RepTest : public Visit024Test {
protected:
  void SetUp() override {
    Visit024Test::SetUp();
    SetReportDir(QStringLiteral(CORVINA_SOURCE_REPORT_DIR "/"));
    RepSetRecorder(&Rec);
    // The previous handler is kept and put back in TearDown. The lambda holds this, so it must not
    // stay installed after the fixture is gone.
    FOldShow = RepSetShowHandler([this](TfrxReport& r) {
      // Copied while the preview is being shown, because the next group of the same walk changes
      // both the index and the name. Only the file name is kept, without its folder.
      Shown.push_back({QFileInfo(r.FileName()).fileName(), Dm ? Dm->MdDirGrpInd() : qint16(0),
                       Rec.VariableAnswer(QStringLiteral("MdDirNameGrp"))});
      // OnShow lets a test look at the module in the middle of a print. It is empty by default,
      // and calling an empty std::function would throw.
      if (OnShow) OnShow();
    });
    Dm = std::make_unique<TDtMdPersVis024>(nullptr, DtMdObj());
    // A fatal failure here makes the test framework skip the test body, so no test runs on a visit
    // that did not open.
    ASSERT_TRUE(Dm->OpenVisMed(cVis));
    Dm->SetPrsCd(cChildId);
    Dm->SetPrsDescr(QStringLiteral("210, Петрова Анна Ивановна, Ж, 10.09.2022"));
  }
  void TearDown() override {
    Dm.reset();
    RepSetShowHandler(FOldShow);
    RepSetRecorder(nullptr);
    SetReportDir(QString());
    Visit024Test::TearDown();
  }
  // Gives what the recorder kept from a print, so a print must have run first. Ask() below calls
  // the module's handler directly and needs none.
  QVariant Answer(const char* name) const { return Rec.VariableAnswer(QLatin1String(name)); }
  QVariant Ask(const char* name) {
    QVariant v;
    // A name the handler does not know leaves v as it was passed, so Ask() then returns an invalid
    // QVariant.
    Dm->frxRepSpec024GetValue(QLatin1String(name), v);
    return v;
  }
  // A report folder of its own holding these child-care templates (copies of the direction template).
  QString OwnReportDir(const QStringList& names) {
    // Replacing Tmp deletes the folder of an earlier call. Templates not named by the caller are
    // missing from the new folder, which is how tests get their "not found" cases.
    Tmp = std::make_unique<QTemporaryDir>();
    const QString dir = Tmp->filePath(QStringLiteral("ChldRep"));
    QDir().mkpath(dir);
    for (const QString& n : names)
      EXPECT_TRUE(QFile::copy(QStringLiteral(CORVINA_SOURCE_REPORT_DIR "/ChldRep/MedDirR1.fr3"), dir + "/" + n));
    // The parent folder is set, not dir: the module looks for these templates in ChldRep below the
    // report folder.
    SetReportDir(Tmp->path());
    return dir;
  }

  TRepRecorder Rec;
  std::vector<TShown> Shown;
  std::function<void()> OnShow;
  std::unique_ptr<TDtMdPersVis024> Dm;
  std::unique_ptr<QTemporaryDir> Tmp;

private:
  TRepShowHandler FOldShow;
};

TEST_F(PersVis024RepTest, EveryFixedPrintShowsItsTemplateWithTheVisitsLinks) {
  // std::function takes the member pointers and the lambdas alike, so one loop can call them all
  // with the module.
  const std::pair<std::function<bool(TDtMdPersVis024*)>, const char*> prints[] = {
      {&TDtMdPersVis024::PrintVis, "PersVis024_1.fr3"},
      {&TDtMdPersVis024::PrintPrfVis, "PersVis024_2.fr3"},
      {&TDtMdPersVis024::PrintChldRecom, "PersChldRecom.fr3"},
      {&TDtMdPersVis024::PrintMdDirR15, "MedDirR15.fr3"},
      {[](TDtMdPersVis024* d) { return d->PrintInform(1); }, "InformR1.fr3"},
      {[](TDtMdPersVis024* d) { return d->PrintInform(2); }, "InformR2.fr3"},
      {[](TDtMdPersVis024* d) { return d->PrintInform(3); }, "InformR3.fr3"},
      {[](TDtMdPersVis024* d) { return d->PrintInform(4); }, "InformR4.fr3"}};
  for (const auto& [print, file] : prints) {
    SCOPED_TRACE(file);
    // Both records are emptied for each print, so a template or link left by the previous round
    // cannot satisfy the checks.
    Rec.Clear();
    Shown.clear();
    EXPECT_TRUE(print(Dm.get()));
    EXPECT_EQ(Rec.TemplatePath, TDtMdPersVis024::ChldRepPath(QLatin1String(file)));
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Rec.Preparations, 1);
    ASSERT_NE(Rec.Link("frxDBDSVisMed"), nullptr);
    EXPECT_EQ(Rec.Link("frxDBDSVisMedCmpl")->Rows.size(), 1u);
    EXPECT_EQ(Rec.Link("frxDBDSVisMedStPr")->Rows.size(), 2u);
    EXPECT_EQ(Rec.Link("frxDBDSVisMdDir")->Rows.size(), 1u);
    EXPECT_EQ(VarToStr(Answer("LPUName")), "Поликлиника");
  }
  EXPECT_TRUE(Errors->Messages.isEmpty()) << Errors->Messages.join('\n').toStdString();
  EXPECT_TRUE(Boxes->Boxes().empty());
}

TEST_F(PersVis024RepTest, TheVisitPrintAnswersItsVariables) {
  // The full stop added to each finding must not show up in StatusPreasens below. Without
  // complaints the patient counts as healthy, and the PERSUCH row, once PERSON points to it,
  // supplies the 12 for UchCd.
  ExecCommitted({"UPDATE STATPRES SET STPR_DESCR = STPR_DESCR || '.'", "DELETE FROM VISMEDCMPL",
                 "INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD) VALUES (5, 210, 12)",
                 "UPDATE PERSON SET PRSUCH_ID = 5 WHERE PRS_CD = 210"});
  // SetUp opened the visit before these changes, so it is opened again to read them.
  ASSERT_TRUE(Dm->OpenVisMed(cVis));
  ASSERT_TRUE(Dm->PrintVis());
  // The description from the blank after the patient key's comma.
  EXPECT_EQ(VarToStr(Answer("PrsDescr")), " Петрова Анна Ивановна, Ж, 10.09.2022");
  EXPECT_EQ(VarToStr(Answer("UchCd")), "12");
  EXPECT_EQ(VarToStr(Answer("PersStat")), "Здоров, жалоб нет");
  // The main doctor of the visit's staff set: surname and the two initials.
  EXPECT_EQ(VarToStr(Answer("DoctDescr")), "Акулова А Б");
  // Each finding loses its closing full stop and ends with a carriage return, the last one too.
  EXPECT_EQ(VarToStr(Answer("StatusPreasens")), "Кожа чистая\rЗев спокоен\r");
  EXPECT_EQ(Dm->IBDSVisMedStPr()->RecNo(), 1);  // left on its first row
  EXPECT_EQ(VarToStr(Answer("UslName")), "Услуга не определена");  // no service
  EXPECT_EQ(VarToStr(Answer("DSMainDescr")), "");
  // A doctor given by code; an unknown one leaves the three parts empty.
  Dm->SetDoctCd(103);
  EXPECT_EQ(Ask("DoctDescr").toString(), "Веткина О П");
  Dm->SetDoctCd(99);
  // The two blanks are the separators between surname and initials, which remain when all three
  // parts are empty.
  EXPECT_EQ(Ask("DoctDescr").toString(), "  ");
  EXPECT_EQ(Ask("PersStat").toString(), "Здоров, жалоб нет");
  // Starts at 42 because an empty value could not show whether the handler had written to it.
  QVariant untouched(42);
  Dm->frxRepSpec024GetValue(QStringLiteral("Nothing"), untouched);
  EXPECT_EQ(untouched.toInt(), 42);
}

TEST_F(PersVis024RepTest, TheServiceAndDiagnosisOfAVisitWithOneOrTwoServices) {
  // Only the key is changed, without opening the visit. With two services no single name can be
  // given, yet a main diagnosis is still answered.
  Dm->SetVisMdCd(cVisMdId);  // two services, main diagnoses J069 and Z000
  EXPECT_EQ(Ask("UslName").toString(), "Услуга не определена");
  EXPECT_FALSE(Ask("DSMainDescr").toString().isEmpty());
  // The diagnosis rows of service 601 go before the service they refer to. Nothing is reopened
  // afterwards, so the next answer has to come from the tables as they are when asked.
  ExecCommitted({"DELETE FROM VISITDS WHERE VISUSL_ID = 601", "DELETE FROM VISITUSL WHERE VISUSL_ID = 601"});
  EXPECT_EQ(Ask("UslName").toString(), Value("SELECT USL_NAME FROM USL WHERE USL_CD = (SELECT USL_CD FROM VISITUSL WHERE VISUSL_ID = 600)").toString());
  Dm->SetVisMdCd(cVis);
  ExecCommitted({"UPDATE VISITMED SET FDTP_ID = 2 WHERE VISMD_CD = 900"});
  ASSERT_TRUE(Dm->OpenVisMed(cVis));
  EXPECT_EQ(Ask("FeedTpName").toString(), "Искуственное");
}

TEST_F(PersVis024RepTest, TheGroupVariablesJoinTheGroupsDirections) {
  // The urine test is inserted before the blood test, but the answer lists blood first: the order
  // is by description, not by key.
  ExecCommitted({"INSERT INTO MEDDIR (MDDIR_ID, MDDIR_DESCR, MDDIR_GRP_IND) VALUES (3, 'Анализы: моча общий. ', 1)",
                 "INSERT INTO MEDDIR (MDDIR_ID, MDDIR_DESCR, MDDIR_GRP_IND) VALUES (4, 'Анализы: кровь общий. ', 1)",
                 "INSERT INTO MEDDIR (MDDIR_ID, MDDIR_DESCR, MDDIR_GRP_IND) VALUES (5, 'Рентген. ', 2)",
                 "INSERT INTO VISMEDMDDIR (VISMD_CD, MDDIR_ID) VALUES (900, 3)",
                 "INSERT INTO VISMEDMDDIR (VISMD_CD, MDDIR_ID) VALUES (900, 4)",
                 "INSERT INTO VISMEDMDDIR (VISMD_CD, MDDIR_ID) VALUES (900, 5)"});
  Dm->SetMdDirGrpInd(1);
  // The text before ": " becomes the group name and the text after it the description. "Анализы:
  // моча общий. " gives "Анализы" and "моча общий", without the closing stop and blank and
  // followed by two carriage returns.
  EXPECT_EQ(Ask("MdDirNameGrp").toString(), "Анализы");
  EXPECT_EQ(Ask("MdDirDescrGrp").toString(), "кровь общий\r\rмоча общий\r\r");
  Dm->SetMdDirGrpInd(2);  // no ": " in the description
  EXPECT_EQ(Ask("MdDirNameGrp").toString(), "");
  // Without a ": " the name is empty and the whole description is used, still without its ending.
  EXPECT_EQ(Ask("MdDirDescrGrp").toString(), "Рентген\r\r");
}

TEST_F(PersVis024RepTest, TheDirectionWalkAndTheGroupPrintShowEachTemplateTheyFind) {
  const QString longName = QStringLiteral("MedDirGroupLaboratoryTests.fr3");  // 30 characters
  // Keeps the case meaningful: a shorter name put in here would no longer test a long one.
  ASSERT_GT(longName.size(), 24);
  // Directions 3 to 5 are in group 0, with a missing file, an existing one and no name. 6 and 7
  // share group 1 and its template, so they make one preview together; 8 is alone in group 2, and
  // 9 is in group 3 with a missing file.
  ExecCommitted({"INSERT INTO MEDDIR (MDDIR_ID, MDDIR_DESCR, RPNM_FILE, MDDIR_GRP_IND) VALUES (3, 'Б нет файла', 'Missing.fr3', 0)",
                 "INSERT INTO MEDDIR (MDDIR_ID, MDDIR_DESCR, RPNM_FILE, MDDIR_GRP_IND) VALUES (4, 'В к окулисту', 'MedDirR1.fr3', 0)",
                 "INSERT INTO MEDDIR (MDDIR_ID, MDDIR_DESCR, RPNM_FILE, MDDIR_GRP_IND) VALUES (5, 'Г без имени', NULL, 0)",
                 "INSERT INTO MEDDIR (MDDIR_ID, MDDIR_DESCR, RPNM_FILE, MDDIR_GRP_IND) VALUES (6, 'Анализы: моча. ', '" + longName + "', 1)",
                 "INSERT INTO MEDDIR (MDDIR_ID, MDDIR_DESCR, RPNM_FILE, MDDIR_GRP_IND) VALUES (7, 'Анализы: кровь. ', '" + longName + "', 1)",
                 "INSERT INTO MEDDIR (MDDIR_ID, MDDIR_DESCR, RPNM_FILE, MDDIR_GRP_IND) VALUES (8, 'Снимки: рентген. ', 'MedDirR1.fr3', 2)",
                 "INSERT INTO MEDDIR (MDDIR_ID, MDDIR_DESCR, RPNM_FILE, MDDIR_GRP_IND) VALUES (9, 'Снимки: УЗИ. ', 'Missing.fr3', 3)"});
  for (int id = 3; id <= 9; ++id) ExecCommitted({QStringLiteral("INSERT INTO VISMEDMDDIR (VISMD_CD, MDDIR_ID) VALUES (900, %1)").arg(id)});
  OwnReportDir({QStringLiteral("MedDirR1.fr3"), longName});
  ASSERT_TRUE(Dm->OpenVisMed(cVis));
  TDataSet* dir = Dm->IBDSVisMedMdDir();
  // The cursor is put on a middle row, so the check after the walk can tell a restored position
  // from one left at either end.
  ASSERT_TRUE(dir->Locate(QStringLiteral("MDDIR_ID"), 5));
  // Group 0 or none: directions 1 and 4 have their template, 3 and 5 are skipped quietly.
  EXPECT_EQ(Dm->PrintMdDirs(), 2);
  ASSERT_EQ(Shown.size(), 2u);
  EXPECT_EQ(Shown[0].Template, "MedDirR1.fr3");
  EXPECT_EQ(dir->FieldByName("MDDIR_ID")->AsInteger(), 5);  // back where it started
  EXPECT_TRUE(Boxes->Boxes().empty());
  // One preview per group whose template is there, each with its index set;
  // the long name is found whole.
  Shown.clear();
  EXPECT_EQ(Dm->PrintMdDirGrps(), 2);
  ASSERT_EQ(Shown.size(), 2u);
  // The order of the groups is not part of the test, so the entries are sorted by index before
  // they are compared.
  std::sort(Shown.begin(), Shown.end(), [](const TShown& a, const TShown& b) { return a.GrpInd < b.GrpInd; });
  EXPECT_EQ(Shown[0].Template, longName);
  EXPECT_EQ(Shown[0].GrpInd, 1);
  EXPECT_EQ(Shown[0].NameGrp.toString(), "Анализы");
  EXPECT_EQ(Shown[1].Template, "MedDirR1.fr3");
  EXPECT_EQ(Shown[1].NameGrp.toString(), "Снимки");
  // Three groups against two previews: group 3 is in the list although its template is missing.
  EXPECT_EQ(Dm->clDSRepGrp()->RecordCount(), 3);
  EXPECT_TRUE(Boxes->Boxes().empty());
  // The direction of the pop-up menu: a missing file is reported.
  ASSERT_TRUE(dir->Locate(QStringLiteral("MDDIR_ID"), 3));
  EXPECT_FALSE(Dm->PrintMdDir());
  EXPECT_EQ(Boxes->Last(), "Файл отчета " + TDtMdPersVis024::ChldRepPath("Missing.fr3") + " не найден");
}

TEST_F(PersVis024RepTest, ATemplateNameWithAPathIsRefused) {
  OwnReportDir({QStringLiteral("MedDirR1.fr3")});
  // A real template lies one level above ChldRep, so "../Outside.fr3" would be found if the path
  // were followed. The refusal is thus not just a file that does not exist.
  QFile outside(Tmp->filePath(QStringLiteral("Outside.fr3")));
  ASSERT_TRUE(QFile::copy(QStringLiteral(CORVINA_SOURCE_REPORT_DIR "/ChldRep/MedDirR1.fr3"), outside.fileName()));
  for (const char* name : {"../Outside.fr3", "..\\Outside.fr3", "/tmp/Outside.fr3"}) {
    SCOPED_TRACE(name);
    ExecCommitted({QStringLiteral("UPDATE MEDDIR SET RPNM_FILE = '%1' WHERE MDDIR_ID = 1").arg(QLatin1String(name))});
    ASSERT_TRUE(Dm->OpenVisMed(cVis));
    Boxes->Clear();
    EXPECT_EQ(Dm->PrintMdDirs(), 0);
    EXPECT_FALSE(Dm->PrintMdDir());
    // Two messages for each name, one from the walk and one from the single print. The walk passes
    // over a plain name without a file in silence, but it reports a name with a path.
    EXPECT_EQ(Boxes->Texts(), QStringList(2, "Файл отчета " + TDtMdPersVis024::ChldRepPath(QLatin1String(name)) + " не найден"));
  }
  EXPECT_TRUE(Shown.empty());
}

TEST_F(PersVis024RepTest, AMissingFixedTemplateIsReportedAndAFailingOneShowsTheEnginesMessage) {
  OwnReportDir({});
  EXPECT_FALSE(Dm->PrintVis());
  EXPECT_EQ(Boxes->Last(), "Файл отчета " + TDtMdPersVis024::ChldRepPath("PersVis024_1.fr3") + " не найден");
  EXPECT_EQ(Boxes->Boxes().back().Kind, TMsgKind::Error);
  // A template asking for a field the link does not have: the engine says so, nothing is shown.
  QFile bad(Tmp->filePath(QStringLiteral("ChldRep/MedDirR15.fr3")));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Report><Page name=\"Page\"><ReportTitle name=\"T\" height=\"5\">"
            "<Text name=\"m\" width=\"50\" height=\"5\">[frxDBDSVisMed.\"NO_FIELD\"]</Text></ReportTitle></Page></Report>");
  bad.close();
  // True although nothing is shown: the result tells that the template was found, while the
  // engine's failure is reported through Errors.
  EXPECT_TRUE(Dm->PrintMdDirR15());
  EXPECT_TRUE(Shown.empty());
  ASSERT_EQ(Errors->Messages.size(), 1);
  EXPECT_TRUE(Errors->Messages[0].contains("NO_FIELD")) << Errors->Messages[0].toStdString();
}

TEST_F(PersVis024RepTest, RecommendationsAreTakenByAgeAndTheExaminationListIsOpenOnlyWhilePrinting) {
  // The visit age is 1.06, so the recommendation for age 1 is left out and those for 2 and 3
  // remain, with 2 first.
  ExecCommitted({"INSERT INTO CHLDRECOM (CHLDRCM_AGE_EXT, CHLDRCM_DESCR) VALUES (1, 'До года')",
                 "INSERT INTO CHLDRECOM (CHLDRCM_AGE_EXT, CHLDRCM_DESCR) VALUES (2, 'Два года')",
                 "INSERT INTO CHLDRECOM (CHLDRCM_AGE_EXT, CHLDRCM_DESCR) VALUES (3, 'Три года')",
                 "UPDATE PKZNPR46 SET PKZNPR46_NORMA = '1' WHERE PKZNPR46_ID = 1",
                 "UPDATE PKZNPR46 SET PKZNPR46_NORMA = '0' WHERE PKZNPR46_ID = 2"});
  bool open = false;
  // Runs in the middle of the print and notes whether the query is open; after the print the same
  // query must be closed.
  OnShow = [&] { open = Dm->IBqryChldRecom()->Active(); };
  ASSERT_TRUE(Dm->PrintChldRecom());
  EXPECT_TRUE(open);
  EXPECT_FALSE(Dm->IBqryChldRecom()->Active());
  const TRepRecordedLink* recom = Rec.Link("frxDBDSChldRecom");
  ASSERT_NE(recom, nullptr);
  ASSERT_EQ(recom->Rows.size(), 2u);  // the ages from 1.06 on
  EXPECT_EQ(recom->Rows[0][recom->Fields.indexOf("CHLDRCM_DESCR")].toString(), "Два года");
  OnShow = [&] { open = Dm->IBqryVisMedNPR46()->Active(); };
  ASSERT_TRUE(Dm->PrintPrfVis());
  EXPECT_TRUE(open);
  EXPECT_FALSE(Dm->IBqryVisMedNPR46()->Active());
  const TRepRecordedLink* npr46 = Rec.Link("frxDBDSVisMedNPR46");
  ASSERT_NE(npr46, nullptr);
  ASSERT_EQ(npr46->Rows.size(), 2u);
  // The two rows have the norms 1 and 0 set above; the first is checked in its positive column,
  // the second in its negative one.
  EXPECT_EQ(npr46->Rows[0][npr46->Fields.indexOf("PKZNPR46POS_NAME")].toString(), "Говорит фразами");
  EXPECT_EQ(npr46->Rows[1][npr46->Fields.indexOf("PKZNPR46NEG_NAME")].toString(), "Не говорит");
  // The recorder is not cleared between the two prints, so the second must have replaced the links
  // of the first.
  EXPECT_EQ(Rec.Link("frxDBDSChldRecom"), nullptr);
}

TEST_F(PersVis024RepTest, AnAdmissionBeforeAnyDialogPrintsTodayAndNoCause) {
  ASSERT_TRUE(Dm->PrintInform(2));
  EXPECT_EQ(Answer("DtBeg").toDate(), QDate::currentDate());
  EXPECT_EQ(Answer("DtEnd").toDate(), QDate::currentDate());
  EXPECT_EQ(VarToStr(Answer("CauseAbsenceName")), "");
}

// The window's certificate "По причине": the dialog first; Cancel prints nothing.
class PersVis024InformTest : public PersVis024RepTest {
protected:
  void SetUp() override {
    PersVis024RepTest::SetUp();
    // The module from SetUp is dropped because these prints go through the window's own one. The
    // show handler then records 0 as the group index.
    Dm.reset();
    Win.reset(TFormBase::CreateObj<TfrmPersVis024>(nullptr, DtMdObj()));
    Win->VisMdCd = cVis;
    Win->PrsCd = cChildId;
    Win->VisDt = cVisMoment;
    Win->show();
  }
  void TearDown() override {
    // The window goes first, while the recorder and the show handler it prints through are still
    // installed.
    Win.reset();
    PersVis024RepTest::TearDown();
  }
  std::unique_ptr<TfrmPersVis024> Win;
};

TEST_F(PersVis024InformTest, TheCauseCertificateAsksForItsDatesAndCause) {
  QDate given;
  OnModal<TfrmPrmInform>([&](TfrmPrmInform* d) {
    // The global pointer refers to the dialog while it is open and is null again once it has
    // closed, also after Cancel.
    EXPECT_EQ(frmPrmInform, d);
    given = d->dtTmPckDtBeg->date();
    d->btnCancel->click();
  });
  Win->actPrintInformCause->trigger();
  // The dialog starts with the date of the visit, not with today's.
  EXPECT_EQ(given, QDate(2024, 3, 10));
  EXPECT_TRUE(Shown.empty());
  EXPECT_EQ(frmPrmInform, nullptr);
  OnModal<TfrmPrmInform>([](TfrmPrmInform* d) {
    d->dtTmPckDtEnd->setDate(QDate(2024, 3, 15));
    // Index 2 is the third cause; the begin date is left alone and must come back as it was
    // offered.
    d->cmbBxCauseAbsence->setCurrentIndex(2);
    d->btnOk->click();
  });
  Win->actPrintInformCause->trigger();
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_EQ(Shown[0].Template, "InformR1.fr3");
  EXPECT_EQ(Answer("DtBeg").toDate(), QDate(2024, 3, 10));
  EXPECT_EQ(Answer("DtEnd").toDate(), QDate(2024, 3, 15));
  EXPECT_EQ(VarToStr(Answer("CauseAbsenceName")), "по причине не работал садик");
  // The other certificates print with what was set last.
  Win->actPrintInformPool->trigger();
  EXPECT_EQ(Shown.back().Template, "InformR3.fr3");
  EXPECT_EQ(Answer("DtEnd").toDate(), QDate(2024, 3, 15));
}

TEST_F(PersVis024InformTest, TheMenuCommandsPrintTheirTemplates) {
  QStringList menu;
  for (QAction* a : Win->popMnPrint->actions()) menu << a->text();
  EXPECT_EQ(menu, QStringList({"Печать приема", "Печать профприема", "Печать рекомендаций", "Печать направлений",
                               "Печать группы направлений", "Печать направлений на анализы", "Печать справки"}));
  EXPECT_EQ(Win->popMnPrint->defaultAction(), Win->actPrintVis);
  // The certificate by cause is left out, since it would open its dialog and no handler is waiting
  // for it. Ten commands give nine templates because the group print finds no group.
  for (QAction* a : {Win->actPrintVis, Win->actPrintPrfVis, Win->actPrintRecom, Win->actPrintMdDirs, Win->actPrintMdDirGrp,
                     Win->actPrintMdDirR15, Win->actPrintInformAdm, Win->actPrintInformPool, Win->actPrintInformSport,
                     Win->actPrintMdDir})
    a->trigger();
  QStringList shown;
  for (const TShown& s : Shown) shown << s.Template;
  // No direction group in the visit; direction 1 prints its template by the walk and by the menu of its grid.
  EXPECT_EQ(shown, QStringList({"PersVis024_1.fr3", "PersVis024_2.fr3", "PersChldRecom.fr3", "MedDirR1.fr3",
                                "MedDirR15.fr3", "InformR2.fr3", "InformR3.fr3", "InformR4.fr3", "MedDirR1.fr3"}));
  EXPECT_TRUE(Boxes->Boxes().empty());
  EXPECT_TRUE(Errors->Messages.isEmpty()) << Errors->Messages.join('\n').toStdString();
}

// Runs without the fixture: the dialog needs no visit and no data module, only its two dates.
TEST(PrmInformTest, ReturnsTheCallersDatesAndTheFirstCauseUnchecked) {
  TfrmPrmInform d;
  d.DtBeg = QDate(2024, 3, 10);
  d.DtEnd = QDate(2024, 3, 5);  // before the begin: not checked
  // Registered before exec(), which does not return until the handler has pressed OK.
  OnModal<TfrmPrmInform>([](TfrmPrmInform* f) {
    EXPECT_FALSE(f->cmbBxJob->isEnabled());
    EXPECT_EQ(f->cmbBxCauseAbsence->count(), 3);
    SaveScreenshot(*f, QStringLiteral("frmPrmInform"));
    f->btnOk->click();
  });
  ASSERT_EQ(d.exec(), QDialog::Accepted);
  EXPECT_EQ(d.DtBeg, QDate(2024, 3, 10));
  EXPECT_EQ(d.DtEnd, QDate(2024, 3, 5));
  // The handler does not touch the box, so this is the first of the three causes.
  EXPECT_EQ(d.CauseAbsence, "по причине болезни");
}

}  // namespace
