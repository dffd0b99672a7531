// The patient visits window on the visit fixture, driven offscreen: the
// actions of a patient without visits, the painting, the editor openers
// with the blocks they hand over, the refresh with its oncology reminder,
// the deletions, copies and the move of a service, the parameters, the
// prints and medical records through the plug-in doubles, the windows of
// the other areas (stand-ins where theirs are not built) and the two small
// choice dialogs.
#include "AppDef.h"
#include "AppProc.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "AppType.h"
#include "CheckListBox.h"
#include "DBGridEh.h"
#include "DMPersVis.h"
#include "DMEPMRFile.h"
#include "DllProc.h"
#include "ErrorCatcher.h"
#include "FormRegistry.h"
#include "IBQuery.h"
#include "MdPrsSetGrp.h"
#include "MiravoProc.h"
#include "ModalDriver.h"
#include "MsgRecorder.h"
#include "PersContr.h"
#include "PersVis.h"
#include "PersVis024.h"
#include "PersVisEdt.h"
#include "PlugInPrm.h"
#include "PrmCmbBx.h"
#include "PrmSelVisMdId.h"
#include "PrmVisMed.h"
#include "RepPrm.h"
#include "Screenshot.h"
#include "StrList.h"
#include "UframeChLstBox.h"
#include "UframeDrugCOVID.h"
#include "PersForms.h"
#include "UnEPMCPrm.h"
#include "UnFormFacade.h"
#include "UnGlbVar.h"
#include "UnPerson.h"
#include "VarUtils.h"
#include "VisitsFixture.h"
#include "WinMsg.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

// A stand-in for a window of another area that is not built yet.
class TStandIn : public TFormBase {
public:
  explicit TStandIn(QWidget* owner = nullptr) : TFormBase(owner) {}
};

// The windows of the medical records and of the oncology cases as their
// interfaces see them: each records what it was handed and its reloads.
class TEPMCStandIn : public TFormBase, public IEPMCForm {
public:
  explicit TEPMCStandIn(QWidget* owner = nullptr) : TFormBase(owner) {}
  // Each setter appends its name and value as text instead of storing it, so Got also records the
  // order of the calls, and the test compares the whole list.
  void SetPrsCd(int v) override { Got << QStringLiteral("PrsCd=%1").arg(v); }
  void SetLinkKind(int v) override { Got << QStringLiteral("LinkKind=%1").arg(v); }
  void SetVisMdId(int v) override { Got << QStringLiteral("VisMdId=%1").arg(v); }
  void SetPrsUslId(int v) override { Got << QStringLiteral("PrsUslId=%1").arg(v); }
  void SetAuxId(int v) override { Got << QStringLiteral("AuxId=%1").arg(v); }
  void FormShow() override { Got << QStringLiteral("FormShow"); }
  // Never cleared: a second run on the same window adds to the entries of the first, which is how
  // the test tells a reload from a new window.
  QStringList Got;
};

class TPrsSlOncStandIn : public TFormBase, public IPrsSlOncForm {
public:
  explicit TPrsSlOncStandIn(QWidget* owner = nullptr) : TFormBase(owner) {}
  void SetPrsCd(int v) override { Got << QStringLiteral("PrsCd=%1").arg(v); }
  void SetVisUslId(int v) override { Got << QStringLiteral("VisUslId=%1").arg(v); }
  void SetPrsSlId(int v) override { Got << QStringLiteral("PrsSlId=%1").arg(v); }
  void SetPrsCsId(int v) override { Got << QStringLiteral("PrsCsId=%1").arg(v); }
  void FormShow() override { Got << QStringLiteral("FormShow"); }
  QStringList Got;
};

// Holds one window on one loaded patient, with recorders for message boxes and errors. Rows a test
// wants in the first load must be committed before Show(); rows committed later need a refresh, an
// activation or another reload before the window sees them.
class PersVisTest : public VisitsTest {
protected:
  void SetUp() override {
    VisitsTest::SetUp();
    // Visit 501 is dated 1 February, before the fixture's visit 500 of 10 March, so 500 is the
    // newest and is current after Show(). This insert gives 501 no services, diagnoses or records,
    // which several tests rely on.
    ExecCommitted({"INSERT INTO VISITMED (VISMD_CD, PRS_CD, LPU_ID, VIS_DT, MDPRSSET_ID) VALUES (501, 200, 1, '01.02.2024 10:00', 22)"});
    // The facade receives the address of FWindows, so that list has to live as long as the facade.
    // TearDown deletes the facade while the fixture's members still exist.
    gFormFacade = new TFormFacade(DtMdObj(), &FWindows, nullptr);
    Person = std::make_unique<TPerson>(DtMdObj());
    SetPlugInDir(QStringLiteral(CORVINA_TEST_PLUGIN_DIR));
    // Names the log the plug-in doubles write and Calls() reads. Tmp is new for each test, so no
    // call of an earlier test can appear in it.
    qputenv("CORVINA_DOUBLE_LOG", QFile::encodeName(Tmp.filePath(QStringLiteral("calls.log"))));
    gGlbVar->UnloadDll = false;
    // The report directory starts without any report file, and the print test depends on that for
    // its first, refused print.
    SetReportDir(Tmp.filePath(QStringLiteral("Report")));
    QDir().mkpath(ReportDir());
  }
  // Takes things down in reverse order of use: the window goes first, while its patient, the
  // facade and the database are still there, then the plug-ins, then the globals. Deleting a null
  // Win is harmless, so a test that never calls Show() needs no special case.
  void TearDown() override {
    delete Win.data();
    // Delivers events still queued after the window is gone, before the plug-in libraries are
    // released.
    QApplication::processEvents();
    MiravoFree();
    // The handles are global and would otherwise carry over from one test into the next.
    for (void*& h : gPlugInHandles) DllFree(h);
    SetPlugInDir(QString());
    SetReportDir(QString());
    qunsetenv("CORVINA_DOUBLE_LOG");
    Person.reset();
    delete gFormFacade;
    gFormFacade = nullptr;
    VisitsTest::TearDown();
  }
  // Loads the patient as of the work date, then creates the window and gives it the patient before
  // it is shown. The window gets a raw pointer, so Person must stay alive while Win does. The load
  // is checked with EXPECT because a gtest ASSERT cannot be used in a function that returns a
  // value.
  TfrmPersVis* Show(int prsCd = cPrsId) {
    Person->SetId(prsCd);
    EXPECT_TRUE(Person->LoadOnDate(cWorkDate));
    Win = TFormBase::CreateObj<TfrmPersVis>(nullptr, DtMdObj());
    Win->SetPerson(Person.get());
    Win->show();
    return Win.data();
  }
  // Usable only after Show(), since it dereferences Win.
  TDtMdPersVis* Dm() { return Win->DtMdPersVis(); }
  // Reads the record the query stands on, so the result depends on the last Locate, refresh or
  // delete.
  int Cur(TIBQuery* q, const char* f) { return q->FieldByName(QLatin1String(f))->AsInteger(); }
  // Returns the logged report-dialog and record-editor calls in the order they were made; other
  // log lines are dropped. The prefix Zephrin.ShowRepPrm matches both Zephrin.ShowRepPrmVisMedDir
  // and Zephrin.ShowRepPrm021Tmp.
  QStringList Calls() const {
    QFile f(Tmp.filePath(QStringLiteral("calls.log")));
    // A log that does not exist counts as no calls, so a test can check that nothing was run.
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList out;
    for (const QString& l : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts))
      if (l.contains("Zephrin.ShowRepPrm") || l.contains("EditEPMR")) out << l;
    return out;
  }
  // Deletes instead of closing, so an editor leaves its owner at once and the next search cannot
  // find it again; the loop ends when none is left.
  void CloseEditors() {
    while (auto* e = FindOwnedForm<TfrmPersVisEdt>(Win.data())) delete e;
  }

  QTemporaryDir Tmp;
  std::unique_ptr<TPerson> Person;
  // A QPointer turns null when the window is destroyed, so TearDown cannot delete it twice.
  QPointer<TfrmPersVis> Win;
  // Records the message boxes and also supplies the answer to questions through SetAnswer().
  MsgRecorder Boxes;
  ErrorCatcher Errors;

private:
  TStringList FWindows;
};

// Patient 201 has no visits, so an action that needs a current visit must be off, while adding,
// refreshing and the parameters stay available.
TEST_F(PersVisTest, APatientWithoutVisitsOffersOnlyAddAndTheCaptionNamesTheInstitution) {
  Show(201);
  EXPECT_EQ(Win->windowTitle(), QStringLiteral("Посещение (ЛПУ: %1, %2)").arg(gGlbVar->LpuCd, gGlbVar->LpuNameSh));
  EXPECT_TRUE(Win->actVisMedIns->isEnabled());
  // The object name is added to the message because a failure inside the loop would not otherwise
  // show which action was wrong.
  for (QAction* a : {Win->actVisMedEdt, Win->actVisMedDel, Win->actVisMedCopy, Win->actVisMedGrpCopy, Win->actVisMedDir,
                     Win->actPersCrd, Win->actVisUslIns, Win->actVisUslMove, Win->actVisDSIns, Win->actPrsEPMRIns,
                     Win->actPrsGin, Win->actVisMdDDTalonPrint})
    EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
  EXPECT_TRUE(Win->actRefreshDS->isEnabled());
  EXPECT_TRUE(Win->actParams->isEnabled());
}

TEST_F(PersVisTest, ClosedItemsArePaintedLockedRowsAreNotEditableDispensaryDiagnosesAreBold) {
  // One period item closed in both flags is tied to service 600 of visit 500. Visit 501 has no
  // service in it and serves as the unpainted row for comparison.
  ExecCommitted({"INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, OSSIDHD_ID, OSSIDHDITM_CLOSED, OSSIDHDITM_EDIT_CLOSED) VALUES (1, 202403, 1, 1)",
                 "UPDATE VISITUSL SET OSSIDHDITM_ID = 1 WHERE VISUSL_ID = 600",
                 "UPDATE DIAGNS SET DS_DSP_UCH = 1 WHERE DSUN_CD = 'I10'"});
  Show();
  TIBQuery* vis = Dm()->IBqryVisMed;
  EXPECT_EQ(Cur(vis, "VISMD_CD"), 500);  // the newest
  EXPECT_EQ(Win->dbTxtVisMdAgeExt->text(), "54.01");
  // Calls the grid's own handler directly, so the colours and fonts are checked as values and not
  // as pixels. The column is null because only the attributes of the row matter here.
  const auto params = [](TDBGridEh* g, int row) {
    TDBGridEh::TCellParams p;
    g->OnGetCellParams(g, row, nullptr, p);
    return p;
  };
  // The grid runs from old to new: row 0 is visit 501 of February, row 1 is visit 500 with the
  // closed service. The newest visit is current although it is the last row.
  EXPECT_EQ(params(Win->dbgEhVisMed, 1).Background, QColor(0xA6, 0xCA, 0xF0));
  EXPECT_FALSE(params(Win->dbgEhVisMed, 0).Background.isValid());
  EXPECT_FALSE(Win->actVisMedEdt->isEnabled());
  EXPECT_FALSE(Win->actVisMedDel->isEnabled());
  // Copying stays allowed on a locked visit, unlike editing and deleting.
  EXPECT_TRUE(Win->actVisMedCopy->isEnabled());
  ASSERT_TRUE(Dm()->IBqryVisUsl->Locate("VISUSL_ID", 600));
  EXPECT_FALSE(Win->actVisUslEdt->isEnabled());
  EXPECT_TRUE(params(Win->dbgEhVisDS, 0).Font.bold());   // I10
  EXPECT_FALSE(params(Win->dbgEhVisDS, 1).Font.bold());  // J06.9
  // With the closed flag 0 and the edit flag still 1 the row gets a second colour, so the two
  // flags are told apart and not merged into one state.
  ExecCommitted({"UPDATE OSSIDHDITM SET OSSIDHDITM_CLOSED = 0, OSSIDHDITM_EDIT_CLOSED = 1"});
  // The window still holds the flags it read in Show(); the new ones arrive only with the refresh.
  Win->actRefreshDS->trigger();
  EXPECT_EQ(params(Win->dbgEhVisMed, 1).Background, QColor(0xC0, 0xDC, 0xC0));
}

TEST_F(PersVisTest, EachOpenerHandsTheEditorItsBlock) {
  Show();
  // Service 601 carries service code 101 and diagnosis 702, which the expectations below use. The
  // block holds the code 101 and not the row id 601.
  ASSERT_TRUE(Dm()->IBqryVisUsl->Locate("VISUSL_ID", 601));
  // One row per opener with the block it must leave in Prm; a null value means that no service or
  // diagnosis is handed over.
  struct Case {
    QAction* action;
    int visMd;
    QVariant usl, ds;
    // The rows show the pattern: focus 0, 1 or 2 for visit, service or diagnosis; mode 0 to
    // insert, 1 to edit, 2 to copy and 4 for a level the action does not change. Adding a
    // diagnosis to service 601 therefore gives focus 2 and modes 4, 4, 0.
    int focus, vis, uslMode, dsMode;
  } cases[] = {
      {Win->actVisMedIns, -1, VarNull(), VarNull(), 0, 0, 0, 0},
      {Win->actVisMedEdt, 500, 101, 702, 0, 1, 4, 4},
      {Win->actVisMedCopy, 500, VarNull(), VarNull(), 0, 2, 2, 2},
      {Win->actVisUslIns, 500, VarNull(), VarNull(), 1, 4, 0, 0},
      {Win->actVisUslEdt, 500, 101, 702, 1, 4, 1, 4},
      {Win->actVisDSIns, 500, 101, VarNull(), 2, 4, 4, 0},
      {Win->actVisDSEdt, 500, 101, 702, 2, 4, 4, 1},
  };
  for (const Case& c : cases) {
    const std::string name = c.action->objectName().toStdString();
    c.action->trigger();
    // The trigger returns with the editor still open, so the block is read as it was handed over.
    const TPrmPrsVisEdt& p = Win->Prm;
    EXPECT_EQ(p.VisMdId, c.visMd) << name;
    // Compared as text, so it does not matter whether a variant holds a number or a string.
    EXPECT_EQ(VarToStr(p.UslId), VarToStr(c.usl)) << name;
    EXPECT_EQ(VarToStr(p.VisDSId), VarToStr(c.ds)) << name;
    EXPECT_EQ(int(p.FocusKind), c.focus) << name;
    EXPECT_EQ((QList<int>{p.VisMode, p.UslMode, p.DSMode}), (QList<int>{c.vis, c.uslMode, c.dsMode})) << name;
    EXPECT_EQ(int(p.SrcKind), 0) << name;
    EXPECT_EQ(p.PrsId, int(cPrsId)) << name;
    EXPECT_EQ(p.OnDate, cWorkDate) << name;
    EXPECT_NE(FindOwnedForm<TfrmPersVisEdt>(Win.data()), nullptr) << name;
    // Without this the next round would find the editor of the previous action and pass even if
    // its own action opened nothing.
    CloseEditors();
  }
}

// Plays the editor's part by filling Prm and sending the refresh message, so the window's reaction
// is tested without an editor.
TEST_F(PersVisTest, RefreshFindsTheEditedServiceAndDiagnosisAndRemindsOfAMissingOncologyCase) {
  Show();
  Win->Prm.VisMdId = 500;
  Win->Prm.UslId = 101;
  Win->Prm.VisDSId = 702;
  TWinMsgEvent refresh(cWmRefresh, 0, 0);
  // sendEvent returns only after the window has handled the message, so the position of the
  // queries can be checked at once. Code 101 must lead back to service row 601.
  QApplication::sendEvent(Win.data(), &refresh);
  EXPECT_EQ(Cur(Dm()->IBqryVisUsl, "VISUSL_ID"), 601);
  EXPECT_EQ(Cur(Dm()->IBqryVisDS, "VISDS_ID"), 702);
  // The diagnoses of the fixture call for no reminder; this is the baseline for the second
  // refresh.
  EXPECT_TRUE(Boxes.Texts().isEmpty());
  // Gives service 601 the diagnosis C16.9 with no oncology case for it. Prm is left as it was, so
  // the second refresh differs from the first only in this data.
  ExecCommitted({"INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_ENABLED) VALUES (9, 'C169', 'C16.9', 'Рак', 1)",
                 "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD) VALUES (703, 601, 'C169', 1)"});
  TWinMsgEvent again(cWmRefresh, 0, 0);
  QApplication::sendEvent(Win.data(), &again);
  EXPECT_EQ(Boxes.Texts(), QStringList{"Не забудьте создать случай ЗНО!"});
  EXPECT_EQ(Cur(Dm()->IBqryVisUsl, "VISUSL_ID"), 601);
}

// Walks from diagnosis to service to visit. The order matters: diagnosis 700 has to be deleted
// while its service 600 still exists.
TEST_F(PersVisTest, DeletesAskTheirQuestionsRefuseACaseServiceAndLeaveTheNewestVisitCurrent) {
  // Ties service 601 to a case, so its deletion must end in the refusal and not in a question.
  ExecCommitted({"UPDATE VISITUSL SET PRSSL_ID = 40 WHERE VISUSL_ID = 601"});
  Show();
  ASSERT_TRUE(Dm()->IBqryVisUsl->Locate("VISUSL_ID", 601));
  Win->actVisUslDel->trigger();
  EXPECT_EQ(Boxes.Last(), "Нельзя удалить услугу, принадлежащую ЗС! Сначала отвяжите ее от ЗС.");
  ASSERT_TRUE(Dm()->IBqryVisUsl->Locate("VISUSL_ID", 600));
  // With the answer No the question still appears, but the row has to survive.
  Boxes.SetAnswer(false);
  Win->actVisUslDel->trigger();
  EXPECT_EQ(Boxes.Last(), "Удалить запись с Код усл: 1.100 ?");
  EXPECT_EQ(Value("SELECT COUNT(*) FROM VISITUSL WHERE VISUSL_ID = 600").toInt(), 1);
  ASSERT_TRUE(Dm()->IBqryVisDS->Locate("VISDS_ID", 700));
  Boxes.SetAnswer(true);
  Win->actVisDSDel->trigger();
  EXPECT_EQ(Boxes.Last(), "Удалить запись с DS: J06.9 ?");
  EXPECT_EQ(Value("SELECT COUNT(*) FROM VISITDS WHERE VISDS_ID = 700").toInt(), 0);
  // The answer is still Yes from the diagnosis, and service 600 goes although its I10 diagnosis is
  // still attached.
  Win->actVisUslDel->trigger();
  EXPECT_EQ(Value("SELECT COUNT(*) FROM VISITUSL WHERE VISUSL_ID = 600").toInt(), 0);
  // Removes the case link so that the case rule plays no part in the visit deletion that follows.
  ExecCommitted({"UPDATE VISITUSL SET PRSSL_ID = NULL"});
  ASSERT_TRUE(Dm()->IBqryVisMed->Locate("VISMD_CD", 501));
  Win->actVisMedDel->trigger();
  EXPECT_EQ(Boxes.Last(), "Удалить запись с Дата: 01.02.2024 10:00, Мед перс: Акулова А. Б.; Веткина О. П. ?");
  EXPECT_EQ(Value("SELECT COUNT(*) FROM VISITMED WHERE VISMD_CD = 501").toInt(), 0);
  // After the older visit is gone the list has to stand on a real record, the remaining visit 500.
  EXPECT_EQ(Cur(Dm()->IBqryVisMed, "VISMD_CD"), 500);
  // Covers the whole test: no database or program error may have been caught in any of the
  // deletions above.
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join("; ").toStdString();
}

TEST_F(PersVisTest, CopiesAreRefusedForACaseClosingVisitAndTheTeamCopyKeepsTheChosenSets) {
  // Service 601 belongs to the current visit 500, so this mark makes that visit one that closes a
  // case.
  ExecCommitted({"UPDATE VISITUSL SET PRSSL_CLOSED = 1 WHERE VISUSL_ID = 601"});
  Show();
  Win->actVisMedCopy->trigger();
  EXPECT_EQ(Boxes.Last(), "Не разрешается копировать посещение закрывающее ЗС");
  EXPECT_EQ(FindOwnedForm<TfrmPersVisEdt>(Win.data()), nullptr);
  ExecCommitted({"UPDATE VISITUSL SET PRSSL_CLOSED = NULL"});
  // A preset the dialog's result has to replace; if the choice were not stored, 999 would still be
  // there afterwards.
  gPrivVar->MdPrsSetIdSet = "999";
  // The handler must be set before the action is triggered, because the trigger does not return
  // until the modal dialog is closed.
  OnModal<TfrmMdPrsSetGrp>([](TfrmMdPrsSetGrp* d) {
    TCheckListBox* box = d->frameChLstBox->chLstBox;
    // Checks the second set alone and clears the others, so exactly one copy is due: two visits
    // become three.
    for (int i = 0; i < box->Count(); ++i) box->SetChecked(i, i == 1);
    d->btnOk->click();
  });
  Win->actVisMedGrpCopy->trigger();
  EXPECT_EQ(Value("SELECT COUNT(*) FROM VISITMED").toInt(), 3) << Errors.Messages.join("; ").toStdString();
  EXPECT_FALSE(gPrivVar->MdPrsSetIdSet.isEmpty());
  EXPECT_NE(gPrivVar->MdPrsSetIdSet, "999");
  // The window must show the copy without a refresh from the test.
  EXPECT_EQ(Dm()->IBqryVisMed->RecordCount(), 3);
}

TEST_F(PersVisTest, AServiceMovesToTheChosenVisitButNotIntoAClosedPeriod) {
  Show();
  ASSERT_TRUE(Dm()->IBqryVisUsl->Locate("VISUSL_ID", 601));
  QString head;
  OnModal<TfrmPrmCmbBx>([&head](TfrmPrmCmbBx* d) {
    // The current visit 500 is not the first entry offered; item 0 is visit 501, the target of the
    // move. The texts are saved here because the dialog is gone after the trigger.
    head = d->lblHeadCmbBx->text() + "|" + d->windowTitle() + "|" + d->cmbBx->itemText(0);
    SaveScreenshot(*d, QStringLiteral("frmPrmCmbBx"));
    d->btnOk->click();
  });
  Win->actVisUslMove->trigger();
  EXPECT_EQ(head, "В посещение:|Переместить|01.02.2024 10:00, Акулова А. Б.; Веткина О. П.");
  EXPECT_EQ(Value("SELECT VISMD_CD FROM VISITUSL WHERE VISUSL_ID = 601").toInt(), 501);
  // Visit 500 is still current and keeps only service 600 of its two.
  EXPECT_EQ(Dm()->IBqryVisUsl->RecordCount(), 1);
  // The closed period covers February, so it contains the target visit of 1 February but not the
  // source visit of 10 March. The refusal can therefore come only from the date of the target.
  ExecCommitted({"INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, OSSIDHD_ID, OSSIDHDITM_CLOSED, OSSIDHDITM_DT_BEG, OSSIDHDITM_DT_END) "
                 "VALUES (1, 202402, 1, '01.02.2024', '29.02.2024')"});
  ASSERT_TRUE(Dm()->IBqryVisUsl->Locate("VISUSL_ID", 600));
  OnModal<TfrmPrmCmbBx>([](TfrmPrmCmbBx* d) { d->btnOk->click(); });
  Win->actVisUslMove->trigger();
  // This refusal arrives as a caught error and not as a message box, hence Errors and not Boxes.
  EXPECT_EQ(Errors.Messages, QStringList{"Запись попадает в диапазон дат закрытого отчетного периода"});
  EXPECT_EQ(Value("SELECT VISMD_CD FROM VISITUSL WHERE VISUSL_ID = 600").toInt(), 500);
}

TEST_F(PersVisTest, ParametersRefuseADateFilterWithoutPaymentKindAndStoreTheThreeSettings) {
  Show();
  QStringList shown;
  // One handler drives both attempts: OK with no payment kind checked, which must leave the dialog
  // open, then OK with the first one checked, which closes it.
  OnModal<TfrmPrmVisMed>([&](TfrmPrmVisMed* d) {
    d->chkBxFiltered->setChecked(true);
    d->dtTmPckrDtBeg->setDate(QDate(2024, 3, 1));
    d->frameChLstBoxTpp->chLstBox->CheckAll(false);
    SaveScreenshot(*d, QStringLiteral("frmPrmVisMed"));
    d->btnOk->click();
    // Saved between the two clicks, so the message is proved to come from the first attempt.
    shown = Boxes.Texts();
    EXPECT_TRUE(d->isVisible());
    d->frameChLstBoxTpp->chLstBox->SetChecked(0, true);
    d->btnOk->click();
  });
  Win->actParams->trigger();
  EXPECT_EQ(shown, QStringList{"Не выбрано значение: 'Вид оплаты'!"});
  EXPECT_TRUE(gPrivVar->IsPrmVisMedFiltered);
  EXPECT_EQ(gPrivVar->PrmVisMedDtBeg, QDate(2024, 3, 1));
  EXPECT_EQ(gPrivVar->VisMdTppIdSet, "1");
  EXPECT_EQ(Dm()->IBqryVisMed->RecordCount(), 1);  // 01.02 is before the begin date
}

TEST_F(PersVisTest, PrintsRunTheirReportsWithTheirParameters) {
  Show();
  // No report file exists yet, so the print must end in one message without reaching the plug-in.
  Win->actVisMedDir->trigger();
  EXPECT_EQ(Boxes.Boxes().size(), 1u);
  EXPECT_TRUE(Calls().isEmpty());
  // An empty file is enough: the print only has to find it, since the double never renders a
  // report.
  QFile file(ReportDir() + "MedDir.fr3");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  Boxes.Clear();
  Win->actVisMedDir->trigger();
  EXPECT_EQ(gReportPrm.RepFileName.Get(), ReportDir() + "MedDir.fr3");
  EXPECT_EQ(gReportPrm.VisMdId, 500);
  // Cleared so that the 1 expected below can only have been set by the card print.
  gReportPrm.PageNmb = 0;
  // Left by a card print of another patient.
  gReportPrm.PrsCrdNmb.Set(QStringLiteral("Д.15.А"));
  gReportPrm.PrsCrdNmbExt.Set(QStringLiteral("15Е"));
  QFile talon(ReportDir() + "PersTalonAmb834.fr3");
  ASSERT_TRUE(talon.open(QIODevice::WriteOnly));
  talon.close();
  Win->actPersCrd->trigger();
  // Each report starts with its parameter dialog (the double cancels it).
  EXPECT_EQ(Calls(), (QStringList{"Zephrin.ShowRepPrmVisMedDir", "Zephrin.ShowRepPrm021Tmp"}))
      << Boxes.Texts().join("|").toStdString();
  EXPECT_EQ(gReportPrm.DoctCd.Get(), "101");
  EXPECT_EQ(gReportPrm.MdSpcCd, 76);
  EXPECT_EQ(gReportPrm.PrsCd, 200);
  // The report gets the code without its dot, J069, while the messages to the user show J06.9.
  EXPECT_EQ(gReportPrm.DSUnCd.Get(), "J069");
  EXPECT_EQ(gReportPrm.PageNmb, 1);
  // The card numbers set above must be emptied, or this patient's print would carry those of
  // another.
  EXPECT_EQ(gReportPrm.PrsCrdNmb.Get(), QString());
  EXPECT_EQ(gReportPrm.PrsCrdNmbExt.Get(), QString());
}

TEST_F(PersVisTest, MedicalRecordsRunTheRecordEditorAndNeedATemplate) {
  // Gives visit 500 a record and leaves 501 without one, so the first can only be edited and the
  // second can only get a new one.
  ExecCommitted({"INSERT INTO EPMR (EPMR_ID, EPMRTP_ID, EPMR_DTTM_BEG, VISMD_ID, PRS_ID) VALUES (77, 5, '10.03.2024 10:00', 500, 200)"});
  Show();
  // The block as the records window left it after a call from a booking.
  const auto leftByABooking = [] {
    gEPMCPrm.EPMRKnd = 2;
    gEPMCPrm.EPMRCtxId3 = 900;
    gEPMCPrm.EPMRCtxId2 = 55;
  };
  // Every call hands the kind of its own (3) and no context of an earlier one.
  const auto expectOwnContext = [] {
    EXPECT_EQ(gEPMCPrm.EPMRKnd, 3);
    EXPECT_EQ(gEPMCPrm.EPMRCtxId1, -1);
    EXPECT_EQ(gEPMCPrm.EPMRCtxId2, -1);
    EXPECT_EQ(gEPMCPrm.EPMRCtxId3, -1);
    EXPECT_EQ(gEPMCPrm.EPMRCtxId4, -1);
  };
  EXPECT_FALSE(Win->actPrsEPMRIns->isEnabled());
  ASSERT_TRUE(Win->actPrsEPMREdt->isEnabled());
  leftByABooking();
  Win->actPrsEPMREdt->trigger();
  EXPECT_EQ(Calls(), QStringList{"Miravo.EditEPMR"});
  EXPECT_EQ(gEPMCPrm.PrsId, 200);
  EXPECT_EQ(gEPMCPrm.EPMRId, 4711);  // the double writes the saved id back
  EXPECT_EQ(gEPMCPrm.EPMRTpId, 5);
  EXPECT_EQ(gEPMCPrm.EPMRTpIdSet.Get(), "-1");
  expectOwnContext();
  ASSERT_TRUE(Dm()->IBqryVisMed->Locate("VISMD_CD", 501));
  ASSERT_TRUE(Win->actPrsEPMRIns->isEnabled());
  // Cancelling the choice of a template must stop before the plug-in: the call count below stays
  // at the one from the edit.
  OnModal<TfrmPrmCmbBx>([](TfrmPrmCmbBx* d) { d->btnCancel->click(); });
  Win->actPrsEPMRIns->trigger();
  EXPECT_EQ(Boxes.Last(), "Тип ЭПМЗ не выбран!");
  EXPECT_EQ(Calls().size(), 1);
  // A new record of the visit: the visit's patient, the visit, nothing of the earlier booking.
  ExecCommitted({"INSERT INTO EPMRTPGRP (EPMRTPGRP_ID, EPMRTPGRP_CD, EPMRTPGRP_NAME) VALUES (3, 1, 'Терапия')",
                 "INSERT INTO EPMRTP (EPMRTP_ID, EPMRTP_NAME, EPMRTPGRP_ID, EPMRTP_DT_BEG, EPMRTP_PROF_EXAM) VALUES (5, "
                 "'Осмотр терапевта', 3, '2020-01-01', 0)",
                 "INSERT INTO MEDSPECEPMRTP (MDSPC_ID, EPMRTP_ID) SELECT MDSPC_ID, 5 FROM DOCTSPEC WHERE DOCTSPC_ID = 11"});
  // Spoils the block again, because the edit above has already put its own values there and would
  // hide a context that the insert does not reset.
  leftByABooking();
  // Stays at -1 if the dialog never opens, so the check after the trigger catches that as well as
  // an empty list of templates.
  int offered = -1;
  OnModal<TfrmPrmCmbBx>([&offered](TfrmPrmCmbBx* d) {
    offered = d->cmbBx->count();
    d->cmbBx->setCurrentIndex(0);
    d->btnOk->click();
  });
  Win->actPrsEPMRIns->trigger();
  ASSERT_GT(offered, 0);
  EXPECT_EQ(Calls().size(), 2);
  EXPECT_EQ(gEPMCPrm.PrsId, 200);
  EXPECT_EQ(gEPMCPrm.VisMdCd, 501);
  EXPECT_EQ(gEPMCPrm.EPMRTpId, 5);
  expectOwnContext();
}

TEST_F(PersVisTest, WindowsOfOtherAreasWaitForTheirClassesAndTheOwnOnesOpen) {
  Show();
  // With no class registered under the window's name its action is off, and the tooltip gives the
  // reason.
  EXPECT_FALSE(Win->actPrsEPMC->isEnabled());
  EXPECT_EQ(Win->actPrsEPMC->toolTip(), NotImplementedHint());
  EXPECT_FALSE(Win->actPrsSlOnc->isEnabled());
  RegisterFormClass<TStandIn>(QStringLiteral("TfrmEPMC"));
  // Registering a class does not notify the window, so the actions have to be worked out again.
  Win->UpdateActions();
  ASSERT_TRUE(Win->actPrsEPMC->isEnabled());
  Win->actPrsEPMC->trigger();
  TStandIn* epmc = FindOwnedForm<TStandIn>(Win.data());
  ASSERT_NE(epmc, nullptr);
  EXPECT_EQ(epmc->windowTitle(), "Электронная медицинская карта (Посещение)");
  delete epmc;
  // The registry is global; a class left in it would enable this action in later tests.
  UnregisterFormClass(QStringLiteral("TfrmEPMC"));
  // A man has no gynaecology; a woman has.
  EXPECT_FALSE(Win->actPrsGin->isEnabled());
  ExecCommitted({"UPDATE PERSHIST SET PRS_SEX = 'Ж' WHERE PRS_ID = 200"});
  {
    // The next activation reads the window's patient again.
    QWidget other;
    // Moving the activation to another window and back makes the patient window reread its
    // patient. The block destroys the helper window before the checks go on.
    other.show();
    other.activateWindow();
    QApplication::processEvents();
    Win->activateWindow();
    QApplication::processEvents();
  }
  Win->UpdateActions();
  ASSERT_TRUE(Win->actPrsGin->isEnabled());
  OnModal<TfrmPersContr>([](TfrmPersContr* f) { f->close(); });
  Win->actPrsGin->trigger();
  // The drug tab hands the frame the visit and its date.
  Win->pgCtrl->setCurrentWidget(Win->tbShDrug);
  // For one visit the frame gets the visit's date as both ends of its range: 10 March for 500, 1
  // February for 501.
  EXPECT_EQ(Win->frameDrugCOVID->VisMdId().toInt(), 500);
  EXPECT_EQ(Win->frameDrugCOVID->DtBeg(), QDate(2024, 3, 10));
  ASSERT_TRUE(Dm()->IBqryVisMed->Locate("VISMD_CD", 501));
  // Moving to another visit while the tab is open must update the frame without reopening the tab.
  EXPECT_EQ(Win->frameDrugCOVID->VisMdId().toInt(), 501);
  EXPECT_EQ(Win->frameDrugCOVID->DtEnd(), QDate(2024, 2, 1));
}

TEST_F(PersVisTest, PaediatricsOpensTheVisit024WindowOnTheCurrentVisit) {
  Show();
  ASSERT_TRUE(Dm()->IBqryVisMed->Locate("VISMD_CD", 501));
  ASSERT_TRUE(Win->actPrsPediatr->isEnabled());
  int vis = -1, prs = -1;
  QDateTime dt;
  QString descr;
  // The values are copied out inside the handler, because the dialog no longer exists when the
  // trigger returns; the last check of the test confirms that.
  OnModal<TfrmPersVis024>([&](TfrmPersVis024* f) {
    vis = f->VisMdCd;
    prs = f->PrsCd;
    dt = f->VisDt;
    descr = f->lblPrsDescr->text();
    f->btnCancel->click();
  });
  Win->actPrsPediatr->trigger();
  EXPECT_EQ(vis, 501);
  EXPECT_EQ(prs, int(cPrsId));
  EXPECT_EQ(dt, QDateTime(QDate(2024, 2, 1), QTime(10, 0)));
  QString expected;
  Person->GetDescrText(false, expected);
  EXPECT_EQ(descr, expected);
  // Without this the comparison would also pass if both texts were empty.
  EXPECT_FALSE(descr.isEmpty());
  EXPECT_EQ(FindOwnedForm<TfrmPersVis024>(Win.data()), nullptr);
}

TEST_F(PersVisTest, DispensaryRegistrationInformsOfAnExistingObservation) {
  gGlbVar->UseDispUch = true;
  // The observation begins with diagnosis 700, the one selected below, so registering it again
  // must only inform the user.
  ExecCommitted({"INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG, PRSDSP_DT_BEG) VALUES (1, 200, 700, '10.03.2024')"});
  Show();
  ASSERT_TRUE(Dm()->IBqryVisUsl->Locate("VISUSL_ID", 600));
  ASSERT_TRUE(Dm()->IBqryVisDS->Locate("VISDS_ID", 700));
  ASSERT_TRUE(Win->actPersDspInp->isEnabled());
  Win->actPersDspInp->trigger();
  // ASSERT, because the next line reads the first box and would run past the end of an empty list.
  ASSERT_EQ(Boxes.Boxes().size(), 1u);
  EXPECT_EQ(Boxes.Boxes()[0].Kind, TMsgKind::Info);
  EXPECT_TRUE(Boxes.Last().startsWith("Пациент уже стоит на ДУ c DS: J06.9")) << Boxes.Last().toStdString();
}

// Needs no patient window: the two dialogs are filled and run on their own.
TEST_F(PersVisTest, SmallDialogsReturnNoChoiceAndRefuseAnEmptyChoice) {
  TStringList items(true);
  items.AddObject("01.02.2024", new TVisMdRec());
  TfrmPrmCmbBx cmb;
  cmb.SetItems(&items);
  // No preselected item. OK is still accepted and SelIndex stays -1, so the caller has to check
  // for it.
  cmb.SetItemIndex(-1);
  OnModal<TfrmPrmCmbBx>([](TfrmPrmCmbBx* d) { d->btnOk->click(); });
  EXPECT_EQ(cmb.exec(), QDialog::Accepted);
  EXPECT_EQ(cmb.SelIndex, -1);
  TfrmPrmCmbBx first;
  // SetItemIndex is not called here, so the dialog starts on its first item and returns 0.
  first.SetItems(&items);
  OnModal<TfrmPrmCmbBx>([](TfrmPrmCmbBx* d) { d->btnOk->click(); });
  first.exec();
  EXPECT_EQ(first.SelIndex, 0);
  TStringList none;
  TfrmPrmSelVisMdId sel;
  sel.SetItems(&none);
  OnModal<TfrmPrmSelVisMdId>([](TfrmPrmSelVisMdId* d) {
    SaveScreenshot(*d, QStringLiteral("frmPrmSelVisMdId"));
    // OK on an empty list must only show the message. The dialog stays open, the Cancel that
    // follows closes it, and so exec() returns Rejected.
    d->btnOk->click();
    d->btnCancel->click();
  });
  EXPECT_EQ(sel.exec(), QDialog::Rejected);
  EXPECT_EQ(Boxes.Texts(), QStringList{"Нет выбранных элементов!"});
}

// Only takes the picture of the window; nothing is compared.
TEST_F(PersVisTest, Screenshot) {
  Show();
  SaveScreenshot(*Win, QStringLiteral("frmPersVis"));
}

}  // namespace

namespace {
// The stand-ins have no meta-object of their own: found by their C++ type.
class PersVisOtherAreasTest : public PersVisTest {
protected:
  // Checks only the direct children of the window and returns the first of the wanted type, or
  // null when the window has not been opened.
  template <class T>
  T* Owned() const {
    for (QObject* c : Win->children())
      if (auto* f = dynamic_cast<T*>(c)) return f;
    return nullptr;
  }
};
}  // namespace

// The records and oncology actions hand their windows the visit's context;
// a second run reloads the window that is already shown.
TEST_F(PersVisOtherAreasTest, RecordsAndOncologyWindowsTakeTheVisitsContext) {
  RegisterFormClass<TEPMCStandIn>(QStringLiteral("TfrmEPMC"));
  RegisterFormClass<TPrsSlOncStandIn>(QStringLiteral("TfrmPrsSlOnc"));
  // A failed ASSERT leaves the test early; the guard still removes both classes from the global
  // registry.
  auto unregister = qScopeGuard([] {
    UnregisterFormClass(QStringLiteral("TfrmEPMC"));
    UnregisterFormClass(QStringLiteral("TfrmPrsSlOnc"));
  });
  Show();
  ASSERT_TRUE(Dm()->IBqryVisMed->Locate("VISMD_CD", 500));
  // Read from the query and not written as a constant, because the oncology window must get
  // whichever service is current after the Locate.
  const int visUsl = Dm()->IBqryVisUsl->FieldByName("VISUSL_ID")->AsInteger();
  struct Case {
    QAction* Action;
    std::function<QStringList()> Got;
    QStringList First;
  };
  const Case cases[] = {
      {Win->actPrsEPMC,
       [this] {
         // A window that was not opened gives "none", a readable mismatch instead of a null
         // dereference.
         auto* f = Owned<TEPMCStandIn>();
         return f ? f->Got : QStringList{"none"};
       },
       {"PrsCd=200", "LinkKind=0", "VisMdId=500", "AuxId=-1", "PrsUslId=-1"}},
      {Win->actPrsSlOnc,
       [this] {
         auto* f = Owned<TPrsSlOncStandIn>();
         return f ? f->Got : QStringList{"none"};
       },
       {"PrsCd=200", QStringLiteral("VisUslId=%1").arg(visUsl), "PrsSlId=-1", "PrsCsId=-1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Action->text().toStdString());
    Win->UpdateActions();
    ASSERT_TRUE(c.Action->isEnabled());
    c.Action->trigger();
    EXPECT_EQ(c.Got(), c.First);
    c.Action->trigger();
    // The second run must reach the same window: its list then holds the context twice, followed
    // by a single FormShow for the reload.
    EXPECT_EQ(c.Got(), c.First + c.First + QStringList{"FormShow"});
    // The stand-ins share one meta-object: the facade would hand the next action this window.
    delete Owned<TEPMCStandIn>();
    delete Owned<TPrsSlOncStandIn>();
  }
}

// "Изменить ЭПМЗ" through the real medical-records library: its record
// editor opens on the visit's record, and the record's file opens in the
// viewer from there (both pictured).
TEST_F(PersVisTest, TheRecordEditorOfTheRealLibraryOpensOnTheVisitsRecord) {
  // Builds what the real editor needs: the user, a template with a root item 500 and its child 501
  // for one indicator, their descriptions through the stored procedure, and record 77 on visit
  // 500. Parents come before the rows that refer to them.
  ExecCommitted({"UPDATE OR INSERT INTO USGRANT (USER_ID, USER_NAME) VALUES (1, 'SYSDBA') MATCHING (USER_ID)",
                 "INSERT INTO EPMRTPGRP (EPMRTPGRP_ID, EPMRTPGRP_CD, EPMRTPGRP_NAME) VALUES (3, 1, 'Терапия')",
                 "INSERT INTO EPMRTP (EPMRTP_ID, EPMRTP_NAME, EPMRTPGRP_ID, EPMRTP_DT_BEG, EPMRTP_PROF_EXAM) VALUES (5, 'Осмотр "
                 "терапевта', 3, '2020-01-01', 0)",
                 "INSERT INTO EPMRIND (EPMRIND_ID, EPMRINDTP_ID, EPMRIND_NAME) VALUES (11, 1, 'Жалобы')",
                 "INSERT INTO EPMRTPITM (EPMRTPITM_ID, EPMRTP_ID, EPMRTPITM_LEV, EPMRTPITM_N_REC, EPMRTPITM_NAME) VALUES (500, 5, 0, "
                 "1, 'Осмотр')",
                 "INSERT INTO EPMRTPITM (EPMRTPITM_ID, EPMRTP_ID, EPMRTPITM_ID_PAR, EPMRTPITM_LEV, EPMRTPITM_N_REC, EPMRIND_ID) "
                 "VALUES (501, 5, 500, 1, 1, 11)",
                 "EXECUTE PROCEDURE UPD_EPMRTPITM_DESCR(500)", "EXECUTE PROCEDURE UPD_EPMRTPITM_DESCR(501)",
                 "INSERT INTO EPMR (EPMR_ID, EPMRTP_ID, EPMR_DTTM_BEG, VISMD_ID, PRS_ID, USER_ID, MDPRSSET_ID) VALUES (77, 5, "
                 "'10.03.2024 10:00', 500, 200, 1, 22)"});
  // The record's file: a picture attached as the program attaches one.
  {
    QImage img(480, 320, QImage::Format_RGB32);
    img.fill(QColor(230, 240, 250));
    QPainter p(&img);
    p.drawRect(20, 20, 440, 280);
    p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("Снимок к записи"));
    // Ends the painting before the image is saved.
    p.end();
    const QString png = Tmp.filePath(QStringLiteral("snap.png"));
    ASSERT_TRUE(img.save(png));
    TDtMdEPMRFile files(nullptr, DtMdObj());
    QString err;
    ASSERT_TRUE(files.LinkEPMRFile(77, png, err)) << err.toStdString();
  }
  // Replaces the doubles with the built libraries; it has to happen before the action below loads
  // the plug-in.
  SetPlugInDir(QStringLiteral(CORVINA_BIN_DIR));
  Show();
  ASSERT_TRUE(Win->actPrsEPMREdt->isEnabled());
  QString editor, viewer;
  // The editor's class belongs to the library, so the handler takes any QDialog and the object
  // name tells which one has opened.
  OnModal<QDialog>([&](QDialog* d) {
    editor = d->objectName();
    SaveScreenshot(*d, "frmEPMREdt");
    // Set from inside the first handler, because the viewer opens while the editor is still
    // running.
    OnModal<QWidget>([&viewer](QWidget* v) {
      viewer = v->objectName();
      SaveScreenshot(*v, "frmShowFile");
      v->close();
    });
    // If the action is missing nothing is triggered, viewer stays empty and the check below fails.
    if (auto* show = d->findChild<QAction*>(QStringLiteral("actFileShow"))) show->trigger();
    d->reject();
  });
  Win->actPrsEPMREdt->trigger();
  EXPECT_EQ(editor, "frmEPMREdt");
  EXPECT_EQ(viewer, "frmShowFile");
  // The id of the visit's record is kept, whereas the double in the earlier test writes back 4711.
  EXPECT_EQ(gEPMCPrm.EPMRId, 77);
  MiravoFree();
}
