// The record editor, the template test window and the template print of
// the medical-records library, driven in process on a real database.
#include "ConvText.h"
#include "EPMREdt.h"
#include "EPMRFrameFixture.h"
#include "EPMRTest.h"
#include "EPMRWriteEdt.h"
#include "ErrorCatcher.h"
#include "ModalDriver.h"
#include "MsgRecorder.h"
#include "RepPrmCheckLst.h"
#include "PrintQString.h"
#include "RepPages.h"
#include "RepReport.h"
#include "Screenshot.h"
#include "UframeEPMR.h"
#include "UnPersHist.h"
#include "UnRepEPMRTp.h"
#include "ClientDataSet.h"
#include "AppProc.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {
// Opens TfrmEPMREdt on a record the test has prepared. Open takes the record over, builds its
// TEPMRMap and shows the window, after which a test works the controls and compares three places:
// the widgets, the TEPMR in memory and the committed rows. An Id of -1 means that the record has
// no row yet, and -1 in MdPrsSetId means that no staff set is chosen.
class EPMREdtTest : public EPMRFrameFixture {
protected:
  void TearDown() override {
    // The window goes first because it was given raw pointers to the map and the record, and the
    // map goes before the record it was built on. All three must be gone before the base teardown,
    // as the window and the map were also given DtMdObj().
    W.reset();
    Map.reset();
    R.reset();
    EPMRFrameFixture::TearDown();
  }
  void Open(std::unique_ptr<TEPMR> r) {
    // This assignment destroys the record of a previous Open, so a test that opens twice has to
    // reset the window beforehand.
    R = std::move(r);
    Map = std::make_unique<TEPMRMap>(DtMdObj(), R.get());
    W = std::make_unique<TfrmEPMREdt>(nullptr, DtMdObj());
    W->SetEPMR(R.get());
    W->SetEPMRMap(Map.get());
    W->show();
  }
  int SavedRecord(int userId = 1, const QString& end = QString()) {
    // Record 800 belongs to template 1, patient 300 and staff set 5. An empty end is written as
    // NULL, which is an open record, while a given end makes it closed. The default owner, user 1,
    // may sign it; owner 2 is refused as another user. User 2 is inserted whoever the owner is, so
    // a second call in one test needs both rows deleted before it.
    ExecCommitted({QStringLiteral("INSERT INTO EPMR (EPMR_ID, EPMRTP_ID, PRS_ID, USER_ID, MDPRSSET_ID, EPMR_DTTM_BEG, "
                                  "EPMR_DTTM_END, EPMR_NOTES) VALUES (800, 1, 300, %1, 5, '02.03.2026 09:15', %2, 'Старое')")
                       .arg(userId)
                       .arg(end.isEmpty() ? QStringLiteral("NULL") : "'" + end + "'"),
                   "INSERT INTO USGRANT (USER_ID, USER_NAME) VALUES (2, 'OTHER')"});
    return 800;
  }
  std::unique_ptr<TEPMR> R;
  std::unique_ptr<TEPMRMap> Map;
  std::unique_ptr<TfrmEPMREdt> W;
};
}  // namespace

TEST_F(EPMREdtTest, ANewRecordOfAVisit) {
  ErrorCatcher errors;
  // The visit row carries the staff set and the service group. The record starts with MdPrsSetId
  // -1, so the 5 and the 3 expected after opening have to come from here.
  ExecCommitted({"UPDATE VISITMED SET MDPRSSET_ID = 5, USLGRP_ID = 3 WHERE VISMD_CD = 300"});
  auto r = NewRecord();
  r->MdPrsSetId = -1;
  r->LinkKind = 0;
  r->VisMdId = 300;
  Open(std::move(r));
  EXPECT_EQ(W->windowTitle(), "ЭПМЗ (шаблон: Осмотр)");
  EXPECT_EQ(R->MdPrsSetId, 5);
  EXPECT_EQ(R->UslGrpId.toInt(), 3);
  EXPECT_TRUE(W->edRsltObr->isEnabled());
  EXPECT_EQ(W->lblState->text(), "В работе");
  // Values taken over from the visit count as unsaved changes. That is why Apply is enabled at
  // once, and signing has to wait until the record is saved.
  EXPECT_TRUE(R->IsModified);
  EXPECT_TRUE(W->actApply->isEnabled());
  EXPECT_FALSE(W->actWrite->isEnabled());  // unsaved changes
  EXPECT_TRUE(W->lblPrsDescr->text().contains("Петров")) << W->lblPrsDescr->text().toStdString();
  SaveScreenshot(*W, "frmEPMREdt");
  // A result that is no number stops the save.
  W->edRsltObr->setText("abc");
  // The conversion error surfaces through ErrorCatcher instead of a return value. The Id still at
  // -1 afterwards shows that the save stopped before a row was made.
  W->actApply->trigger();
  ASSERT_FALSE(errors.Messages.isEmpty());
  EXPECT_EQ(errors.Messages.last(), NotIntMsg("abc"));
  EXPECT_EQ(R->Id, -1);
  // Saved with "Применить", then cancelled: the new id stays.
  W->edRsltObr->clear();
  W->edNotes->setText("Осмотр без жалоб");
  W->actApply->trigger();
  EXPECT_NE(R->Id, -1);
  EXPECT_FALSE(R->IsModified);
  EXPECT_TRUE(W->actWrite->isEnabled());
  W->btnCancel->click();
  // The row is read back from the database, so this proves that Cancel does not undo what Apply
  // has committed.
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT EPMR_NOTES FROM EPMR WHERE EPMR_ID = %1").arg(R->Id)).toString(),
            "Осмотр без жалоб");
}

TEST_F(EPMREdtTest, WithoutAVisitTheResultIsDisabled) {
  Open(NewRecord());
  EXPECT_FALSE(W->edRsltObr->isEnabled());
  // The staff-set picker opens on the staff-set edit; cancelled, the set stays.
  QString seen;
  // The handler has to be in place before the lookup runs, because the modal dialog blocks the
  // test until something closes it. It notes the object name and rejects.
  OnModal<QDialog>([&seen](QDialog* d) {
    seen = d->objectName();
    d->reject();
  });
  // The lookup action serves the edit that has the focus, so the focus decides which picker opens.
  W->edMdPrsSet->setFocus();
  W->actLookupExecute();
  EXPECT_EQ(seen, "frmMedPersSetExt");
  EXPECT_EQ(R->MdPrsSetId, 5);
  // Clearing has to reset both the id in the record and the text on the screen; a text cleared
  // alone would leave set 5 to be saved.
  W->btnMdPrsSetClear->click();
  EXPECT_EQ(R->MdPrsSetId, -1);
  EXPECT_TRUE(W->edMdPrsSet->text().isEmpty());
  EXPECT_FALSE(W->chBxFixFields->isVisible());  // the template has no fixed fields
}

TEST_F(EPMREdtTest, OkWithoutChangesWritesNothing) {
  const int id = SavedRecord();
  auto r = NewRecord();
  r->Id = id;
  Open(std::move(r));
  EXPECT_FALSE(R->IsModified);
  // The row is changed behind the window's back after loading. If OK wrote the record regardless
  // of IsModified, the loaded note 'Старое' would replace 'Снаружи', and the last check would
  // fail.
  ExecCommitted({"UPDATE EPMR SET EPMR_NOTES = 'Снаружи' WHERE EPMR_ID = 800"});
  W->btnOk->click();
  EXPECT_EQ(W->result(), QDialog::Accepted);
  EXPECT_EQ(ValueCommitted("SELECT EPMR_NOTES FROM EPMR WHERE EPMR_ID = 800").toString(), "Снаружи");
}

TEST_F(EPMREdtTest, ABadDepartmentStopsTheSave) {
  ErrorCatcher errors;
  Open(NewRecord());
  W->edPodrCd->setText("ZZ9");
  // OK has to look the department code up before saving. ZZ9 is in no PODR row of this test, so
  // the dialog is not accepted and the Id stays -1.
  W->btnOk->click();
  EXPECT_NE(W->result(), QDialog::Accepted);
  ASSERT_FALSE(errors.Messages.isEmpty());
  EXPECT_EQ(errors.Messages.last(), "Значение поля 'Подразделение' не найдено в справочнике 'Подразделение'");
  EXPECT_EQ(R->Id, -1);
}

TEST_F(EPMREdtTest, ANewRecordOfABooking) {
  ErrorCatcher errors;
  // These rows form the chain from a booking to its doctor: PERSUSL 77 points to segment 201,
  // which gives department 7 and, through time track 1, doctor 1. DOCTSPEC 11 joins that doctor to
  // speciality 1, and staff set 5 has 11 as its main member in department 7. Opening the record
  // must follow the chain to department '01' and set 5.
  ExecCommitted({"INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD, PODR_CD_JOIN, PODR_NAME, PODR_NAME_JOIN) VALUES (7, 1, '01', "
                 "'01', 'Терапия', '01 Терапия')",
                 "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (1, '101', 'Иванов', "
                 "'Иван', 'Ильич')",
                 "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (11, 1, 1)",
                 "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN, PODR_ID) VALUES (5, 11, 1, 7)",
                 "INSERT INTO TIMETRACK (TMTR_ID, DOCT_ID, LPU_ID, TMTR_DT) VALUES (1, 1, 1, '02.03.2026')",
                 "INSERT INTO TIMESEGM (TMSGM_ID, MDSPC_ID, PODR_ID, TMTR_ID) VALUES (201, 1, 7, 1)",
                 "INSERT INTO PERSUSL (PRSUSL_ID, TMSGM_ID, PRS_ID) VALUES (77, 201, 300)"});
  // The globals must exist before LpuId can be set. The value 1 matches the LPU_ID of the
  // department and the time track inserted above.
  GlbVarGet(DtMdObj());
  gGlbVar->LpuId = 1;
  auto r = NewRecord();
  // The set and its description are both emptied, so that the id 5 and the text 'Иванов И.И.'
  // checked below are found through the booking and are not left over from NewRecord.
  r->MdPrsSetId = -1;
  r->MdPrsSetDescr.clear();
  r->LinkKind = 2;
  r->PrsUslId = 77;
  Open(std::move(r));
  EXPECT_EQ(R->PodrCdJoin, "01");
  EXPECT_EQ(R->MdPrsSetId, 5);
  EXPECT_EQ(W->edPodrCd->text(), "01");
  EXPECT_EQ(W->edMdPrsSet->text(), "Иванов И.И.");
  EXPECT_EQ(W->lblPodrName->text(), "01 Терапия");
  EXPECT_EQ(R->PodrId, 7);
  EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join('\n').toStdString();
  // The window was opened with the globals in place, so it is destroyed before they are freed. The
  // reset in TearDown then meets an empty pointer and does nothing.
  W.reset();
  GlbVarFree();
}

TEST_F(EPMREdtTest, SigningAndUnsigning) {
  ErrorCatcher errors;
  MsgRecorder msgs;
  // Another user's closed record cannot be unsigned.
  const int id = SavedRecord(2, "03.03.2026 10:00");
  auto r = NewRecord();
  r->Id = id;
  Open(std::move(r));
  EXPECT_TRUE(W->lblState->text().startsWith("Закрыта 03.03.2026 10:00")) << W->lblState->text().toStdString();
  // The confirmation is answered with yes in advance, so the refusal that follows comes from the
  // ownership check and not from a declined question.
  msgs.QueueAnswer(true);
  W->actUnWrite->trigger();
  EXPECT_EQ(msgs.Last(), "Отменить подпись ЭПМЗ?");
  ASSERT_FALSE(errors.Messages.isEmpty());
  EXPECT_EQ(errors.Messages.last(), "Нельзя изменить ЭПМЗ созданную другим пользователем!");
  // The end time must survive in the record and in the table alike; clearing it in memory alone
  // would show an open record over a closed row.
  EXPECT_FALSE(VarIsClear(R->DtTmEnd));
  EXPECT_FALSE(VarIsClear(ValueCommitted("SELECT EPMR_DTTM_END FROM EPMR WHERE EPMR_ID = 800")));
}

TEST_F(EPMREdtTest, AStoredRecordKeepsItsFixedValues) {
  // Joins the stored fixed values into one string of id=value pairs in id order, so that a lost,
  // added or altered value shows up in a single comparison of before and after.
  const QString rows = QStringLiteral("SELECT LIST(EPMRTPFXFLD_ID || '=' || EPMRFXFLD_VAL, ';') FROM (SELECT EPMRTPFXFLD_ID, "
                                      "EPMRFXFLD_VAL FROM EPMRFIXFIELD WHERE EPMR_ID = 800 ORDER BY EPMRTPFXFLD_ID)");
  const struct {
    const char* Name;
    bool Sign;
  } cases[] = {{"notes changed, OK", false}, {"signed", true}};
  for (const auto& c : cases) {
    ErrorCatcher errors;
    SetFixFields({1, 2, 4, 6, 7});
    // Both cases reuse record 800 and user 2, so the rows of the previous pass are removed before
    // SavedRecord inserts them again. The field values go before the record they refer to.
    ExecCommitted({"DELETE FROM EPMRFIXFIELD", "DELETE FROM EPMR", "DELETE FROM USGRANT WHERE USER_ID = 2"});
    SavedRecord();
    QStringList fix;
    for (const auto& [no, val] : std::vector<std::pair<int, const char*>>{{1, "120"}, {2, "24"}, {4, "36.6"}, {6, "120"}, {7, "80"}})
      fix << QStringLiteral("INSERT INTO EPMRFIXFIELD (EPMR_ID, EPMRTPFXFLD_ID, EPMRFXFLD_VAL) VALUES (800, %1, %2)").arg(no).arg(val);
    ExecCommitted(fix);
    const QString before = ValueCommitted(rows).toString();
    auto r = NewRecord();
    r->Id = 800;
    Open(std::move(r));
    TframeEPMR* f = W->frameEPMR;
    for (const auto& [no, text] : std::vector<std::pair<int, const char*>>{{1, "120"}, {2, "24"}, {4, "36.6"}, {6, "120"}, {7, "80"}}) {
      ASSERT_NE(f->FixEdit(no), nullptr) << c.Name << " " << no;
      EXPECT_EQ(f->FixEdit(no)->text(), text) << c.Name << " " << no;
    }
    // Filling the edits from the stored values must not count as a change, otherwise merely
    // opening a record would lead to a write on OK.
    EXPECT_FALSE(R->IsModified) << c.Name;
    if (c.Sign) {
      OnModal<TfrmEPMRWriteEdt>([](TfrmEPMRWriteEdt* d) { d->btnOk->click(); });
      W->actWrite->trigger();
      EXPECT_FALSE(VarIsClear(ValueCommitted("SELECT EPMR_DTTM_END FROM EPMR WHERE EPMR_ID = 800"))) << c.Name;
    } else {
      // The cursor is put at the end with nothing selected. Typed keys replace a selection, so
      // without this ' 2' could wipe 'Старое' instead of extending it.
      W->edNotes->end(false);
      QTest::keyClicks(W->edNotes, " 2");
      W->btnOk->click();
      EXPECT_EQ(W->result(), QDialog::Accepted) << c.Name;
      EXPECT_EQ(ValueCommitted("SELECT EPMR_NOTES FROM EPMR WHERE EPMR_ID = 800").toString(), "Старое 2") << c.Name;
    }
    EXPECT_EQ(ValueCommitted(rows).toString(), before) << c.Name;
    EXPECT_TRUE(errors.Messages.isEmpty()) << c.Name << errors.Messages.join('\n').toStdString();
    // The next pass calls Open again, which frees this record, so the window pointing to it has to
    // go now.
    W.reset();
  }
}

// A record stored with the variant "Детский" shows it on opening and keeps
// it after notes and OK.
TEST_F(EPMREdtTest, AStoredRecordKeepsItsVariant) {
  ErrorCatcher errors;
  SavedRecord();
  // The variant is inserted before the record refers to it. Opening has to find 8 among the
  // variants of template 1 and select it without marking the record as modified.
  ExecCommitted({"INSERT INTO EPMRTPOPTVAL (EPMRTPOV_ID, EPMRTP_ID, EPMRTPOV_NAME) VALUES (8, 1, 'Детский')",
                 "UPDATE EPMR SET EPMRTPOV_ID = 8 WHERE EPMR_ID = 800"});
  auto r = NewRecord();
  r->Id = 800;
  Open(std::move(r));
  EXPECT_EQ(W->frameEPMR->cmbBxEPMRTpOptVal->currentText(), "Детский");
  EXPECT_FALSE(R->IsModified);
  W->edNotes->end(false);
  QTest::keyClicks(W->edNotes, " 2");
  W->btnOk->click();
  EXPECT_EQ(W->result(), QDialog::Accepted);
  // Note and variant are read as one string. COALESCE turns a lost variant into 0, giving 'Старое
  // 2|0', because joining with NULL would make the whole result NULL.
  EXPECT_EQ(ValueCommitted("SELECT EPMR_NOTES || '|' || COALESCE(EPMRTPOV_ID, 0) FROM EPMR WHERE EPMR_ID = 800").toString(),
            "Старое 2|8");
  EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join('\n').toStdString();
}

TEST_F(EPMREdtTest, ARefusedSignatureLeavesTheRecordOpen) {
  ErrorCatcher errors;
  const int id = SavedRecord(2);
  auto r = NewRecord();
  r->Id = id;
  Open(std::move(r));
  EXPECT_EQ(W->lblState->text(), "В работе");
  // The closing dialog is confirmed, so the refusal comes after the user's OK. That OK puts an end
  // time into the record, as ClosingARecord shows, and a refused signature must not leave it
  // there.
  OnModal<TfrmEPMRWriteEdt>([](TfrmEPMRWriteEdt* d) { d->btnOk->click(); });
  W->actWrite->trigger();
  ASSERT_FALSE(errors.Messages.isEmpty());
  EXPECT_EQ(errors.Messages.last(), "Нельзя закрыть ЭПМЗ созданную другим пользователем!");
  EXPECT_EQ(W->lblState->text(), "В работе");
  EXPECT_TRUE(VarIsClear(R->DtTmEnd));
  EXPECT_TRUE(VarIsClear(ValueCommitted("SELECT EPMR_DTTM_END FROM EPMR WHERE EPMR_ID = 800")));
}

TEST_F(EPMREdtTest, TheTemplateTestWindow) {
  MsgRecorder msgs;
  // The locals are declared in order of dependence: person, record, map, window. They are
  // destroyed in reverse, so the window goes before the objects it points to.
  TPerson person(DtMdObj());
  TEPMR r;
  r.EPMRTpId = 1;
  r.Person = &person;
  TEPMRMap map(DtMdObj(), &r);
  TfrmEPMRTest w(nullptr, DtMdObj());
  w.SetEPMR(&r);
  w.SetEPMRMap(&map);
  w.show();
  EXPECT_EQ(w.windowTitle(), "Тестирование шаблона ЭПМЗ");
  EXPECT_EQ(w.frameEPMR->lstVwEPMRTpItm->topLevelItemCount(), 5);
  SaveScreenshot(w, "frmEPMRTest");
  int opened = 0;
  // Replaces the running of the development dialogs with a counter and returns 0, the value of a
  // rejected dialog, so none of them blocks the test.
  w.frameEPMR->ExecDialog = [&](QDialog*) {
    ++opened;
    return 0;
  };
  // The age is typed as years, a point and two digits of months: 1.06 is one year and six months,
  // hence 12 + 6 = 18 months and 548 days.
  msgs.QueueInput(QStringLiteral("1.06"));
  w.frameEPMR->actNPR->trigger();
  EXPECT_EQ(msgs.Inputs().back().Prompt, "Введите возраст ребенка:");
  EXPECT_EQ(r.AgeMonths, 18);
  EXPECT_EQ(r.AgeDays, 548);
  EXPECT_EQ(opened, 1);
  msgs.QueueInput(QStringLiteral("Ж, 2.00"));
  w.frameEPMR->actPhysDevel->trigger();
  EXPECT_EQ(person.Hist()->Sex(), "Ж");
  EXPECT_EQ(person.Age(), 2);
  // This prompt takes the sex and the age together. Without the sex, both are reset to empty and 0
  // instead of keeping 'Ж' and 2 from the step before, and the dialog opens all the same.
  msgs.QueueInput(QStringLiteral("2.00"));
  w.frameEPMR->actPhysDevel->trigger();
  EXPECT_EQ(person.Hist()->Sex(), "");
  EXPECT_EQ(person.Age(), 0);
  EXPECT_EQ(opened, 3);
  // A test print writes nothing.
  SetReportDir(QStringLiteral(CORVINA_SOURCE_REPORT_DIR "/"));
  TRepPreparedPages pages;
  // The show handler receives the finished report, so its pages can be copied and searched. The
  // previous handler is kept because the setting is global.
  const TRepShowHandler prev = RepSetShowHandler([&](TfrxReport& rep) { pages = rep.PreparedPages(); });
  OnModal<TfrmRepPrmCheckLst>([](TfrmRepPrmCheckLst* c) { c->btnOk->click(); });
  w.actPrint->trigger();
  // Handler and report directory are put back before the ASSERT, which leaves the test on failure
  // and would otherwise pass them on to later tests.
  RepSetShowHandler(prev);
  SetReportDir(QString());
  ASSERT_FALSE(pages.empty());
  EXPECT_FALSE(pages[0].FindText("Пациент Пациент Пациент").empty());
  EXPECT_EQ(ValueCommitted("SELECT COUNT(*) FROM EPMR").toInt(), 0);
}

TEST_F(EPMREdtTest, TheTemplatePrint) {
  // Item 502 becomes a multi-value text, and 503 is hung under it at level 2 with a long indicator
  // name, which gives the print both a deeper indent and a line to cut.
  ExecCommitted({"UPDATE EPMRTPITM SET EPMRTPITM_FILL_KIND = 1, EPMRTPITM_SET = 1 WHERE EPMRTPITM_ID = 502",
                 "INSERT INTO EPMRTPITM (EPMRTPITM_ID, EPMRTP_ID, EPMRTPITM_ID_PAR, EPMRTPITM_LEV, EPMRTPITM_N_REC, EPMRIND_ID, "
                 "EPMRTPITM_FILL_KIND, EPMRTPITM_SET) VALUES (503, 1, 502, 2, 1, 12, 1, 1)",
                 "EXECUTE PROCEDURE UPD_EPMRTPITM_DESCR(503)",
                 "UPDATE EPMRIND SET EPMRIND_NAME = 'Заключение врача о состоянии здоровья пациента на момент осмотра' "
                 "WHERE EPMRIND_ID = 12"});
  QStringList longValues;
  // Thirty values of 60 letters make 1800 characters before separators, enough for the value
  // column of item 503 to be cut at cValDescrLen.
  for (int i = 0; i < 30; ++i)
    longValues << QStringLiteral("INSERT INTO EPMRTPITMVAL (EPMRTPIV_ID, EPMRTPITM_ID, EPMRTPIV_LEV, EPMRTPIV_N_REC, "
                                 "EPMRTPIV_NAME) VALUES (%1, 503, 0, %2, '%3')")
                      .arg(2000 + i)
                      .arg(i)
                      .arg(QString(60, QChar(u'з')));
  ExecCommitted(longValues);
  TRepEPMRTp rep(QStringLiteral(CORVINA_SOURCE_REPORT_DIR "/EPMRTp.fr3"), 1, DtMdObj());
  ASSERT_TRUE(rep.Run(false));
  rep.clDSEPMRTp->First();
  EXPECT_EQ(rep.clDSEPMRTp->FieldByName("EPMRTP_FXFLD_DESCR")->AsString(), "Нет");
  EXPECT_EQ(rep.clDSEPMRTp->FieldByName("EPMRTP_NAME")->AsString(), "Осмотр");
  QStringList ind, vals;
  for (rep.clDSEPMRTpItm->First(); !rep.clDSEPMRTpItm->Eof(); rep.clDSEPMRTpItm->Next()) {
    ind << rep.clDSEPMRTpItm->FieldByName("EPMRIND_NAME")->AsString();
    vals << rep.clDSEPMRTpItm->FieldByName("EPMRTPIV_DESCR")->AsString();
  }
  // The five items of the template and the added 503.
  ASSERT_EQ(ind.size(), 6);
  // The indent is ten spaces a level: 10 here and 20 for item 503 below. In the value column a
  // carriage return follows the last value too.
  EXPECT_EQ(ind[2], "          Жалобы; (Текст; Множество значений)");
  EXPECT_EQ(vals[2], "Нет\rЕсть\r");
  // Twenty spaces and the 64 letters of the name make 84, so the cut at 80 falls inside the name:
  // it ends in 'осм', and the part about the kind is dropped whole.
  const QString expected = QStringLiteral("%1Заключение врача о состоянии здоровья пациента на момент осмотра; (Текст; Множество значений)")
                               .arg(QString(20, QLatin1Char(' ')))
                               .left(80);
  EXPECT_EQ(ind[3], expected);
  EXPECT_EQ(vals[3].length(), TRepEPMRTp::cValDescrLen);
  EXPECT_EQ(rep.frxReport.FindBand("MasterData")->DataSetName, "frxDBDSEPMRTpItm");
  // A template without the band: the links are still there by name.
  const QString file = TempDir() + "/EPMRTpNoBand.fr3";
  {
    // The block closes the file, which flushes it to disk before the report reads it.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Report><Page name=\"Page\"><ReportTitle name=\"ReportTitle\" height=\"10\">"
            "<Text name=\"m\" left=\"0\" top=\"0\" width=\"100\" height=\"5\">[frxDBDSEPMRTp.\"EPMRTP_NAME\"]</Text>"
            "</ReportTitle></Page></Report>");
  }
  TRepEPMRTp bare(file, 1, DtMdObj());
  ASSERT_TRUE(bare.Run(false));
  // Having no band to bind to must not stop the data sets from being registered, since the title
  // text refers to frxDBDSEPMRTp by name.
  ASSERT_NE(bare.frxReport.FindDataSet("frxDBDSEPMRTp"), nullptr);
  ASSERT_NE(bare.frxReport.FindDataSet("frxDBDSEPMRTpItm"), nullptr);
}
