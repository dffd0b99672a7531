// Writing an edited visit and deleting stored visits, services and
// diagnoses, read back from the database: new, edited and copied visits with
// their rows, special cases, change log and contract sums; duplicates and the
// diagnosis rules; the caller's transaction; the delete guards.
#include "AppType.h"
#include "ClientDataSet.h"
#include "DMObj.h"
#include "DMPersVisEdt.h"
#include "IBTransaction.h"
#include "MsgRecorder.h"
#include "VarUtils.h"
#include "VisitsFixture.h"

#include <functional>
#include <memory>

namespace {

// Drives one visit editor through opening, editing and saving, then checks the stored rows with
// SQL. Open builds a fresh editor over Prm, the small helpers edit its visit, service and
// diagnosis datasets, and Save runs SaveVis while collecting the messages into Shown. The editor
// gets the address of Prm, and a save puts the id of the visit it wrote there. Without a
// transaction opened by the test, a save commits or rolls back by itself and shows its errors;
// inside one, it leaves both to the test.
class DMPersVisSaveTest : public VisitsTest {
protected:
  void SetUp() override {
    VisitsTest::SetUp();
    // S010 serves as the injury and W01 and W02 as external causes in the diagnosis rules; the
    // base data is extended here so that each test can use them.
    ExecCommitted({
        "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_ENABLED) VALUES (4, 'S010', 'S01.0', 'Рана', 1)",
        "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_ENABLED) VALUES (5, 'W01', 'W01', 'Падение', 1)",
        "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_ENABLED) VALUES (6, 'W02', 'W02', 'Падение', 1)",
        "INSERT INTO DOCTUSL (DOCTU_DT_BEG, DOCT_ID, USL_ID) VALUES ('01.01.2020', 1, 100)",
    });
  }
  void TearDown() override {
    // The editor works on the fixture's module, so it is destroyed before the base tear-down.
    Dm.reset();
    VisitsTest::TearDown();
  }

public:
  // As the tests use it, vis 0 with id -1 starts a new visit, 1 edits the stored one and 2 copies
  // it. A failed ASSERT_TRUE leaves Open but not the calling test.
  void Open(quint8 src, quint8 vis, quint8 usl, quint8 ds, int visMdId) {
    Dm = std::make_unique<TDtMdPersVisEdt>(nullptr, DtMdObj());
    // Clears the id that an earlier save may have put there; a test that needs it must copy it
    // before opening again.
    Prm = TPrmPrsVisEdt();
    Prm.PrsId = cPrsId;
    Prm.OnDate = cWorkDate;
    Prm.VisMdId = visMdId;
    Dm->SetPrm(&Prm);
    ASSERT_TRUE(Dm->OpenVisEdt(src, 0, vis, usl, ds, &Prm)) << Dm->LastError().toStdString();
  }
  static void Set(TClientDataSet* ds, const char* name, const QVariant& value) {
    ds->Edit();
    ds->FieldByName(name)->SetValue(value);
    ds->Post();
  }
  void SetVis(const char* name, const QVariant& value) { Set(Dm->clDSVisMed(), name, value); }
  // recNo counts from 1 in the dataset's current order, so after a deletion the following service
  // moves up to the freed number.
  void SetUsl(int recNo, const char* name, const QVariant& value) {
    Dm->clDSVisUsl()->SetRecNo(recNo);
    Set(Dm->clDSVisUsl(), name, value);
  }
  // The diagnosis of the service at the position with the code.
  TClientDataSet* Dgns(int uslRecNo, const QString& code) {
    // The diagnoses dataset shows those of the current service, so the service has to be selected
    // before the search. A missing code is only reported: the dataset is still returned, on
    // whatever row it stands.
    Dm->clDSVisUsl()->SetRecNo(uslRecNo);
    TClientDataSet* ds = Dm->clDSVisDgns();
    EXPECT_TRUE(ds->Locate("DSUN_CD", code)) << code.toStdString();
    return ds;
  }
  void AddDgns(int uslRecNo, const QString& code, int type) {
    // Appending under the selected service is what ties the new diagnosis to it.
    Dm->clDSVisUsl()->SetRecNo(uslRecNo);
    TClientDataSet* ds = Dm->clDSVisDgns();
    ds->Append();
    ds->FieldByName("DSUN_CD")->SetValue(code);
    ds->FieldByName("DSTP_CD")->SetValue(type);
    ds->Post();
  }
  void DeleteDgns(int uslRecNo, const QString& code) {
    // A recorder of its own covers the deletion, and its texts are dropped, so Shown still holds
    // the messages of the last save.
    MsgRecorder confirm(true);
    Dgns(uslRecNo, code)->Delete();
  }
  // The recorder lives only during SaveVis, so messages raised while editing do not reach Shown.
  // Each call replaces the previous texts.
  bool Save() {
    MsgRecorder shown;
    const bool ok = Dm->SaveVis();
    Shown = shown.Texts();
    return ok;
  }
  int Count(const QString& sql) const { return Value(sql).toInt(); }

  // Declared before Dm, so it is destroyed after the editor that was given its address.
  TPrmPrsVisEdt Prm;
  std::unique_ptr<TDtMdPersVisEdt> Dm;
  QStringList Shown;
};

// A new visit from the editor: the visit, its service with the special case,
// its diagnosis (whose stored id the row takes) and the change log.
TEST_F(DMPersVisSaveTest, NewVisitWritesEveryRow) {
  // No stored visit: the id is -1, and the save has to replace it with the new one.
  Open(0, 0, 0, 0, -1);
  {
    // Collects what the field edits show; a single message here means the input was not accepted
    // as entered.
    MsgRecorder quiet;
    SetVis("VIS_DT", QDateTime(cWorkDate, QTime(11, 15)));
    SetVis("PODR_CD_JOIN", QStringLiteral("01.03"));
    SetVis("MDPRSSET_ID", int(cSetAkulova));
    TClientDataSet* usl = Dm->clDSVisUsl();
    usl->Append();
    usl->FieldByName("USL_CD_JOIN")->SetValue(QStringLiteral("1.101"));
    usl->FieldByName("TPP_ID")->SetValue(1);
    // This is the code of the special case, not its id: code 7 is stored below as SPCOCCUR_ID 4.
    usl->FieldByName("SPCOCCUR_CD_SET")->SetValue(QStringLiteral("7"));
    usl->Post();
    AddDgns(1, QStringLiteral("Z000"), 1);
    ASSERT_TRUE(quiet.Texts().isEmpty()) << quiet.Texts().join("|").toStdString();
  }
  ASSERT_TRUE(Save()) << Dm->LastError().toStdString();
  // Copied now, because the second Open in this test resets Prm.
  const int visMdId = Prm.VisMdId;
  EXPECT_NE(visMdId, -1);
  EXPECT_EQ(Dm->clDSVisMed()->FieldByName("VISMD_ID")->AsInteger(), visMdId);
  // One string checks the row: patient 200, staff set 21, department 3 found from the code
  // "01.03", institution 1, time 11:15. The institution was not entered by the test.
  EXPECT_EQ(Value(QStringLiteral("SELECT PRS_CD || '/' || MDPRSSET_ID || '/' || PODR_ID || '/' || LPU_ID || '/' || "
                                 "EXTRACT(HOUR FROM VIS_DT) || ':' || EXTRACT(MINUTE FROM VIS_DT) FROM VISITMED "
                                 "WHERE VISMD_CD = %1")
                      .arg(visMdId))
                .toString(),
            QStringLiteral("200/21/3/1/11:15"));
  // The editor's row takes the stored id without being reopened, so that a later save can address
  // the same record.
  const int visUslId = Dm->clDSVisUsl()->FieldByName("VISUSL_ID")->AsInteger();
  EXPECT_GT(visUslId, 0);
  // The closed flag 0 and the UUID were not entered above; the save has to supply them.
  EXPECT_EQ(Value(QStringLiteral("SELECT USL_CD || '/' || TPP_CD || '/' || PRSSL_CLOSED || '/' || "
                                 "IIF(VISUSL_UUID IS NULL, 'no uuid', 'uuid') FROM VISITUSL WHERE VISMD_CD = %1")
                      .arg(visMdId))
                .toString()
                .trimmed(),
            QStringLiteral("101/1/0/uuid"));
  EXPECT_EQ(Count(QStringLiteral("SELECT SPCOCCUR_ID FROM VISUSLSPCOCCUR WHERE VISUSL_ID = %1").arg(visUslId)), 4);
  const int visDSId = Dgns(1, QStringLiteral("Z000"))->FieldByName("VISDS_ID")->AsInteger();
  EXPECT_EQ(Value(QStringLiteral("SELECT DSUN_CD FROM VISITDS WHERE VISDS_ID = %1 AND VISUSL_ID = %2").arg(visDSId).arg(visUslId))
                .toString(),
            QStringLiteral("Z000"));
  // An inserted service is logged under the id of its visit, with the patient beside it, not under
  // the id of the service.
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM LOGCHANGE WHERE LGCH_TABLE_NAME = 'VISITUSL' AND LGCH_ACTION = 'I' "
                                 "AND LGCH_KEY_ID = %1 AND PRS_ID = 200")
                      .arg(visMdId)),
            1);
  // Counts cannot be negative, so a sum of 0 means that none of the three datasets has a pending
  // change left.
  EXPECT_EQ(Dm->clDSVisDgns()->ChangeCount() + Dm->clDSVisUsl()->ChangeCount() + Dm->clDSVisMed()->ChangeCount(), 0);

  // The same patient, time and staff set again from the editor is refused.
  Open(0, 0, 0, 0, -1);
  {
    MsgRecorder quiet;
    SetVis("VIS_DT", QDateTime(cWorkDate, QTime(11, 15)));
    SetVis("MDPRSSET_ID", int(cSetAkulova));
  }
  // No service was added to this visit; the duplicate is reported all the same.
  EXPECT_FALSE(Save());
  const QStringList dupl{QStringLiteral("Запись с 'Дата и время: 15.03.2024 11:15:00 МедПерс: Акулова А. Б.' уже "
                                        "существует.\rИзмените дату, время или коды спецалистов.")};
  EXPECT_EQ(Shown, dupl);
  // So is the stored visit moved to that time.
  Open(0, 1, 1, 1, cVisMdId);
  SetVis("VIS_DT", QDateTime(cWorkDate, QTime(11, 15)));
  EXPECT_FALSE(Save());
  EXPECT_EQ(Shown, dupl);
  // The refused move must not have touched the stored time.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM VISITMED WHERE VISMD_CD = 500 AND VIS_DT = '10.03.2024 09:30'"), 1);
}

// A service whose id is beyond 16 bits: added in the editor, saved, read back.
TEST_F(DMPersVisSaveTest, ServiceIdsBeyondSixteenBits) {
  // 40000 is above 32767, the largest signed 16-bit number; squeezed into one it would become
  // 40000 - 65536 = -25536. The department and price rows let the editor accept the service like
  // the others.
  ExecCommitted({"INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME, USL_NAME_JOIN, USL_CD_EXT, USLTP_ID, USLGRP_CD, SELR_CD, "
                 "SIZE_ID_MAIN, USL_DT_BEG) VALUES (40000, '1.400', 'Осмотр', 'Осмотр', 'B04.047.009', 1, 3, 1, 1, '01.01.2020')",
                 "INSERT INTO USLPODR (USL_ID, PODR_ID, USLPODR_DT_BEG) VALUES (40000, 3, '01.01.2020')",
                 "INSERT INTO USLPRICE (USL_CD, LPU_ID, TPP_CD, USLPR_DT, USLPR_PRICE) VALUES (40000, 1, 1, '01.01.2024', 500)"});
  Open(0, 1, 1, 1, cVisMdId);
  {
    MsgRecorder quiet;
    TClientDataSet* usl = Dm->clDSVisUsl();
    usl->Append();
    usl->FieldByName("USL_CD_JOIN")->SetValue(QStringLiteral("1.400"));
    usl->FieldByName("TPP_ID")->SetValue(1);
    usl->Post();
    // Entering the code already resolves the id, before anything is saved.
    EXPECT_EQ(usl->FieldByName("USL_ID")->AsInteger(), 40000);
    // The stored visit has two services, so the appended one is number 3.
    AddDgns(3, QStringLiteral("Z000"), 1);
    ASSERT_TRUE(quiet.Texts().isEmpty()) << quiet.Texts().join("|").toStdString();
  }
  ASSERT_TRUE(Save()) << Dm->LastError().toStdString() << Shown.join("|").toStdString();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM VISITUSL WHERE VISMD_CD = 500 AND USL_CD = 40000"), 1);
  // A new editor reads the row from the database, so a match proves the id survived the whole way
  // and not just in memory.
  Open(0, 1, 1, 1, cVisMdId);
  EXPECT_TRUE(Dm->clDSVisUsl()->Locate("USL_ID", 40000));
  EXPECT_EQ(Dm->clDSVisUsl()->FieldByName("USL_CD_JOIN")->AsString(), QStringLiteral("1.400"));
}

// An edited visit: a changed service, a removed and an added diagnosis; a
// second save after adding and removing again touches only those rows.
TEST_F(DMPersVisSaveTest, EditedVisitTouchesOnlyItsChanges) {
  Open(0, 1, 1, 1, cVisMdId);
  SetUsl(1, "VISUSL_QTY", 2);
  // This is stored diagnosis 701; the same code is then added to the other service as a new row,
  // not as a move of the old one.
  DeleteDgns(1, QStringLiteral("I10"));
  AddDgns(2, QStringLiteral("I10"), 2);
  ASSERT_TRUE(Save()) << Dm->LastError().toStdString();
  EXPECT_EQ(Value("SELECT VISUSL_QTY FROM VISITUSL WHERE VISUSL_ID = 600").toDouble(), 2.0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM VISITDS WHERE VISDS_ID = 701"), 0);
  // The id given by the first save; it tells below whether the second save removed exactly this
  // row.
  const int added = Dgns(2, QStringLiteral("I10"))->FieldByName("VISDS_ID")->AsInteger();
  EXPECT_EQ(Value(QStringLiteral("SELECT VISUSL_ID FROM VISITDS WHERE VISDS_ID = %1").arg(added)).toInt(), 601);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM LOGCHANGE WHERE LGCH_TABLE_NAME = 'VISITDS' AND LGCH_ACTION = 'D' AND LGCH_KEY_ID = 701"), 1);
  // A changed service is logged under visit 500, whereas the deleted diagnosis above is logged
  // under its own id 701.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM LOGCHANGE WHERE LGCH_TABLE_NAME = 'VISITUSL' AND LGCH_ACTION = 'U' AND LGCH_KEY_ID = 500"), 1);

  // Second save: the diagnosis added above is changed and then removed; a new one is added.
  Set(Dgns(2, QStringLiteral("I10")), "DSTP_CD", 3);
  // The row was changed just before and is already stored, so the save has to turn both steps into
  // one deletion.
  DeleteDgns(2, QStringLiteral("I10"));
  AddDgns(1, QStringLiteral("I10"), 3);
  ASSERT_TRUE(Save()) << Dm->LastError().toStdString();
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM VISITDS WHERE VISDS_ID = %1").arg(added)), 0);
  // Service 600 is back to two diagnoses: the one never touched and the new I10.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM VISITDS WHERE VISUSL_ID = 600"), 2);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM VISITDS WHERE VISUSL_ID = 601"), 1);
  // Still the one entry of the first save: the second changed diagnoses only, and the services
  // must not be written again.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM LOGCHANGE WHERE LGCH_TABLE_NAME = 'VISITUSL' AND LGCH_ACTION = 'U'"), 1);
  // The two entries are the deletions of 701 and of the added row; the inserted diagnoses leave
  // none under this table name.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM LOGCHANGE WHERE LGCH_TABLE_NAME = 'VISITDS'"), 2);
}

// A copy writes a visit of its own with its own rows; the original keeps
// its diagnoses, one taken from a medical record too. A copy at the time of
// a stored visit adds its services to that visit; an equal service is refused.
TEST_F(DMPersVisSaveTest, CopyWritesItsOwnRows) {
  // Marks 702 as coming from a medical record. Such a diagnosis can be moved to a new service, as
  // the booking test shows, and a copy must not do that.
  ExecCommitted({"UPDATE VISITDS SET EPMR_ID = 9 WHERE VISDS_ID = 702"});
  Open(0, 2, 2, 2, cVisMdId);
  // Any time other than the stored 09:30 makes the copy a visit of its own; left as it is, the
  // copy lands on the original visit.
  SetVis("VIS_DT", QDateTime(cVisitDate, QTime(10, 0)));
  ASSERT_TRUE(Save()) << Dm->LastError().toStdString();
  EXPECT_NE(Prm.VisMdId, int(cVisMdId));
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM VISITUSL WHERE VISMD_CD = %1").arg(Prm.VisMdId)), 2);
  // Three copies for the three originals, which the next check finds still in place: two on
  // service 600 and one on 601.
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM VISITDS D INNER JOIN VISITUSL U ON (U.VISUSL_ID = D.VISUSL_ID) "
                                 "WHERE U.VISMD_CD = %1")
                      .arg(Prm.VisMdId)),
            3);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM VISITDS WHERE VISUSL_ID IN (600, 601)"), 3);
  EXPECT_EQ(Value("SELECT VISUSL_ID FROM VISITDS WHERE VISDS_ID = 702").toInt(), 601);

  // The time is unchanged, so the save targets visit 500 itself, where service 1.100 already
  // exists.
  Open(0, 2, 2, 2, cVisMdId);
  EXPECT_FALSE(Save());
  EXPECT_EQ(Shown, QStringList{QStringLiteral("Услуга '1.100' уже существует.")});
  EXPECT_EQ(Count("SELECT COUNT(*) FROM VISITUSL WHERE VISMD_CD = 500"), 2);

  Open(0, 2, 2, 2, cVisMdId);
  {
    MsgRecorder quiet;
    Dm->clDSVisUsl()->SetRecNo(1);
    Dm->clDSVisUsl()->Delete();
    // After the deletion the former second service is number 1. Its code becomes 1.102, which the
    // visit does not have yet, so there is nothing left to refuse.
    SetUsl(1, "USL_CD_JOIN", QStringLiteral("1.102"));
  }
  ASSERT_TRUE(Save()) << Dm->LastError().toStdString();
  // The id of the stored visit comes back instead of a new one, and its services go from two to
  // three.
  EXPECT_EQ(Prm.VisMdId, int(cVisMdId));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM VISITUSL WHERE VISMD_CD = 500"), 3);
}

// A service of a contract appendix updates the contract's sum of rendered services.
TEST_F(DMPersVisSaveTest, ContractSumFollowsTheServices) {
  Open(0, 1, 1, 1, cVisMdId);
  {
    MsgRecorder quiet;
    // The payment type is cleared before the appendix is set; a message from any of these edits
    // would fail the check below.
    SetUsl(1, "TPP_ID", VarNull());
    SetUsl(1, "CNTRCTANNX_ID", int(cAnnxId));
    SetUsl(1, "VISUSL_QTY", 2);
    ASSERT_TRUE(quiet.Texts().isEmpty()) << quiet.Texts().join("|").toStdString();
  }
  ASSERT_TRUE(Save()) << Dm->LastError().toStdString();
  // Two units make 1400, so one makes 700. Saving quantity 1 afterwards has to bring the sum down
  // to that, not add to it.
  EXPECT_EQ(Value("SELECT CNTRCT_SM_CR FROM CONTRACT WHERE CNTRCT_ID = 30").toDouble(), 1400.0);
  Open(0, 1, 1, 1, cVisMdId);
  SetUsl(1, "VISUSL_QTY", 1);
  ASSERT_TRUE(Save()) << Dm->LastError().toStdString();
  EXPECT_EQ(Value("SELECT CNTRCT_SM_CR FROM CONTRACT WHERE CNTRCT_ID = 30").toDouble(), 700.0);}

// A contract look-up that fails fails the save instead of leaving the sum behind.
TEST_F(DMPersVisSaveTest, FailedContractLookUpFailsTheSave) {
  // Replaces the look-up procedure by one that raises at once. SUSPEND is never reached, but it
  // keeps the procedure selectable.
  ExecCommitted({"CREATE EXCEPTION E_CNTRCT_TEST 'Договор не прочитан'",
                 "CREATE OR ALTER PROCEDURE GET_VISUSL_CNTRCT (AVISMD_CD INTEGER, AUSL_ID INTEGER) "
                 "RETURNS (CNTRCTANNX_ID INTEGER, CNTRCT_ID INTEGER) AS BEGIN EXCEPTION E_CNTRCT_TEST; SUSPEND; END"});
  Open(0, 1, 1, 1, cVisMdId);
  SetUsl(1, "VISUSL_QTY", 2);
  EXPECT_FALSE(Save());
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_TRUE(Shown[0].contains(QStringLiteral("Договор не прочитан"))) << Shown[0].toStdString();
  // The quantity was part of the same save, so it has to be back at 1.
  EXPECT_EQ(Value("SELECT VISUSL_QTY FROM VISITUSL WHERE VISUSL_ID = 600").toDouble(), 1.0);
}

// The diagnoses written for a service must hold one main diagnosis and, for
// an injury, one external cause; a failed rule rolls the save back.
TEST_F(DMPersVisSaveTest, DiagnosisRules) {
  using T = DMPersVisSaveTest;
  // Change gets the fixture because the lambdas capture nothing, which is why the helpers they
  // call are public. An empty Shown marks a case whose save must succeed.
  struct Case {
    const char* Name;
    std::function<void(T*)> Change;
    QString Shown;
  };
  // The accepted case stands last on purpose: it stores S010 in row 700, while each case starts by
  // looking for J069 there. The refused ones are rolled back and leave the row as it was.
  const Case cases[] = {
      {"no main", [](T* t) { Set(t->Dgns(1, "J069"), "DSTP_CD", 2); },
       QStringLiteral("Для услуги '1.100' не указан основной диагноз")},
      {"two main", [](T* t) { Set(t->Dgns(1, "I10"), "DSTP_CD", 1); },
       QStringLiteral("Для услуги '1.100' указано более одного основного диагноза")},
      {"injury without a cause", [](T* t) { Set(t->Dgns(1, "J069"), "DSUN_CD", QStringLiteral("S010")); },
       QStringLiteral("Для услуги '1.100' не указана внешняя причина (W00 - Y99)")},
      {"injury with two causes",
       [](T* t) {
         // Only the code changes, so the injury stays the main diagnosis and the rule on main
         // diagnoses is still met.
         Set(t->Dgns(1, "J069"), "DSUN_CD", QStringLiteral("S010"));
         t->AddDgns(1, QStringLiteral("W01"), 2);
         t->AddDgns(1, QStringLiteral("W02"), 2);
       },
       QStringLiteral("Для услуги '1.100' количество внешних причин (W00 - Y99) более одной")},
      {"injury with one cause",
       [](T* t) {
         Set(t->Dgns(1, "J069"), "DSUN_CD", QStringLiteral("S010"));
         t->AddDgns(1, QStringLiteral("W01"), 2);
       },
       QString()},
  };
  for (const Case& c : cases) {
    Open(0, 1, 1, 1, cVisMdId);
    {
      // Keeps messages shown during the edits apart from those of the save, which are compared
      // exactly.
      MsgRecorder quiet;
      c.Change(this);
    }
    EXPECT_EQ(Save(), c.Shown.isEmpty()) << c.Name;
    EXPECT_EQ(Shown, c.Shown.isEmpty() ? QStringList() : QStringList{c.Shown}) << c.Name;
    if (!c.Shown.isEmpty()) {
      EXPECT_GT(Dm->clDSVisDgns()->ChangeCount(), 0) << c.Name;  // the edits are kept
      // "J0691" is the code J069 followed by type 1, the main diagnosis as it was before the edit.
      EXPECT_EQ(Value("SELECT DSUN_CD || DSTP_CD FROM VISITDS WHERE VISDS_ID = 700").toString(), QStringLiteral("J0691")) << c.Name;
      EXPECT_EQ(Count("SELECT COUNT(*) FROM VISITDS WHERE VISUSL_ID = 600"), 2) << c.Name;
    }
  }
}

// A database error part-way rolls back everything the save wrote and is shown.
TEST_F(DMPersVisSaveTest, DatabaseErrorRollsTheWholeSaveBack) {
  // The trigger lets the visit and its services be written and fails on the first diagnosis, so
  // there is something to roll back.
  ExecCommitted({"CREATE EXCEPTION E_VISITDS_TEST 'Диагноз не записан'",
                 "CREATE TRIGGER VISITDS_TEST FOR VISITDS ACTIVE BEFORE INSERT POSITION 5 AS BEGIN "
                 "EXCEPTION E_VISITDS_TEST; END"});
  Open(0, 2, 2, 2, cVisMdId);
  // A free time makes the copy a new visit, so the save has to insert into all three tables.
  SetVis("VIS_DT", QDateTime(cVisitDate, QTime(12, 0)));
  EXPECT_FALSE(Save());
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_TRUE(Shown[0].contains(QStringLiteral("Диагноз не записан"))) << Shown[0].toStdString();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM VISITMED"), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM VISITUSL"), 2);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM LOGCHANGE"), 0);
  // A failed save has to close the transaction it opened itself; the shared write transaction
  // would otherwise stay busy for the next user.
  EXPECT_FALSE(DtMdObj()->IBTrWrite()->InTransaction());
}

// From a contract appendix, in the contract window's transaction: a new
// visit, or the services added to the stored visit of that day and set.
TEST_F(DMPersVisSaveTest, ContractSaveMergesIntoTheVisitOfTheDay) {
  // Moves the stored visit to midnight of the working day. The contract save below is given a date
  // but no time, and this is the visit it has to find.
  ExecCommitted({"UPDATE VISITMED SET VIS_DT = '15.03.2024 00:00' WHERE VISMD_CD = 500"});
  Dm = std::make_unique<TDtMdPersVisEdt>(nullptr, DtMdObj());
  Prm = TPrmPrsVisEdt();
  Prm.PrsId = cPrsId;
  Prm.OnDate = cWorkDate;
  Prm.CntrctAnnxId = int(cAnnxId);
  Prm.UslId = 100;
  Prm.MdPrsSetId = int(cSetAkulova);
  Dm->SetPrm(&Prm);
  ASSERT_TRUE(Dm->OpenVisEdt(1, 0, 0, 0, 0, &Prm)) << Dm->LastError().toStdString();
  TIBTransaction* tr = DtMdObj()->IBTrWrite();
  // Started after the editor is open and before the save, so SaveVis finds it active, joins it and
  // leaves the commit to the test.
  tr->StartTransaction();
  ASSERT_TRUE(Save()) << Dm->LastError().toStdString();
  tr->Commit();
  Dm->CloseVisDS();
  // The id of the stored visit shows that the service was merged; the visit count of 1 confirms
  // that no second visit was made.
  EXPECT_EQ(Prm.VisMdId, int(cVisMdId));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM VISITMED"), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM VISITUSL WHERE VISMD_CD = 500 AND USL_CD = 100 AND CNTRCTANNX_ID = 20"), 1);
  EXPECT_EQ(Value("SELECT CNTRCT_SM_CR FROM CONTRACT WHERE CNTRCT_ID = 30").toDouble(), 1400.0);
}

// A visit from an appointment booking: the booked item and the booking's
// medical record are linked to the new visit, and the record's stored
// diagnosis moves to the new service instead of being copied.
TEST_F(DMPersVisSaveTest, BookingSaveLinksItsItemsAndRecord) {
  // Booking 1 points to record 9 and holds one item, service 101. Diagnosis 703 belongs to that
  // record and to no service yet.
  ExecCommitted({"INSERT INTO EPMR (EPMR_ID, PRS_ID) VALUES (9, 200)",
                 "INSERT INTO PERSUSL (PRSUSL_ID, EPMR_ID, PRS_ID) VALUES (1, 9, 200)",
                 "INSERT INTO PERSUSLITM (PRSUSL_ID, USL_ID, PRSINS_ID) VALUES (1, 101, 1)",
                 "INSERT INTO VISITDS (VISDS_ID, DSUN_CD, DSTP_CD, EPMR_ID) VALUES (703, 'Z000', 1, 9)"});
  Dm = std::make_unique<TDtMdPersVisEdt>(nullptr, DtMdObj());
  Prm = TPrmPrsVisEdt();
  Prm.PrsId = cPrsId;
  Prm.OnDate = cWorkDate;
  Prm.PrsUslId = 1;
  Prm.PodrId = cPodrTher;
  Prm.MdPrsSetId = int(cSetAkulova);
  Dm->SetPrm(&Prm);
  {
    MsgRecorder quiet;
    // Source 2 fills the editor from the booking: the test adds neither a service nor a diagnosis
    // before saving.
    ASSERT_TRUE(Dm->OpenVisEdt(2, 0, 0, 0, 0, &Prm)) << Dm->LastError().toStdString();
  }
  ASSERT_TRUE(Save()) << Dm->LastError().toStdString();
  ASSERT_NE(Prm.VisMdId, -1);
  // The query returns one value, which is enough because the booking has a single item.
  const int visUslId = Value(QStringLiteral("SELECT VISUSL_ID FROM VISITUSL WHERE VISMD_CD = %1").arg(Prm.VisMdId)).toInt();
  EXPECT_EQ(Value("SELECT VISUSL_ID FROM PERSUSLITM WHERE PRSUSL_ID = 1").toInt(), visUslId);
  EXPECT_EQ(Value("SELECT VISMD_ID FROM EPMR WHERE EPMR_ID = 9").toInt(), Prm.VisMdId);
  EXPECT_EQ(Value("SELECT VISUSL_ID FROM VISITDS WHERE VISDS_ID = 703").toInt(), visUslId);
  // Had 703 been copied instead of moved, there would be one more row with this code.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM VISITDS WHERE DSUN_CD = 'Z000'"), 2);
}

// In the caller's transaction the save neither commits nor shows its errors.
TEST_F(DMPersVisSaveTest, CallersTransactionIsLeftToTheCaller) {
  TIBTransaction* tr = DtMdObj()->IBTrWrite();
  Open(0, 1, 1, 1, cVisMdId);
  SetUsl(1, "VISUSL_QTY", 2);
  // This is the write transaction the editor itself uses, so the save notices that someone else
  // has already begun it.
  tr->StartTransaction();
  EXPECT_TRUE(Save()) << Dm->LastError().toStdString();
  EXPECT_TRUE(tr->InTransaction());
  // Rolling back must undo the quantity. Had the save committed on its own, the stored value would
  // stay at 2.
  tr->Rollback();
  EXPECT_EQ(Value("SELECT VISUSL_QTY FROM VISITUSL WHERE VISUSL_ID = 600").toDouble(), 1.0);

  Open(0, 1, 1, 1, cVisMdId);
  {
    MsgRecorder quiet;
    Set(Dgns(1, "I10"), "DSTP_CD", 1);
  }
  tr->StartTransaction();
  EXPECT_FALSE(Save());
  // The same broken rule is shown to the user when the save owns its transaction; here the text is
  // left in LastError for the caller.
  EXPECT_TRUE(Shown.isEmpty());
  EXPECT_EQ(Dm->LastError(), QStringLiteral("Для услуги '1.100' указано более одного основного диагноза"));
  // Even a failed save leaves the transaction open, so the caller has to roll it back.
  EXPECT_TRUE(tr->InTransaction());
  tr->Rollback();
}

// The guards of the deletes, and what a deleted service takes with it.
TEST_F(DMPersVisSaveTest, DeleteGuards) {
  Open(0, 1, 1, 1, cVisMdId);
  TIBTransaction* tr = DtMdObj()->IBTrWrite();
  ExecCommitted({"INSERT INTO PERSSLONC (PRSSLONC_ID, VISUSL_ID) VALUES (1, 600)"});
  // The test opens a transaction for deleting a service or a diagnosis. DeleteVis is called
  // without one further down, and its result is there without a commit by the test.
  tr->StartTransaction();
  EXPECT_FALSE(Dm->DeleteVisUsl(600));
  EXPECT_EQ(Dm->LastError(), QStringLiteral("Удаление невозможно, т.к. для услуги оформлен случай ЗНО. Для удаления услуги "
                                            "сначала необходимо удалить данные случая ЗНО."));
  tr->Rollback();

  // A service closing its case clears the case's dates and diagnosis.
  ExecCommitted({"UPDATE PERSSLUCH SET PRSSL_DT_BEG = '01.03.2024', PRSSL_DT_END = '10.03.2024', DSUN_CD = 'Z000' "
                 "WHERE PRSSL_ID = 40",
                 "UPDATE VISITUSL SET PRSSL_ID = 40, PRSSL_CLOSED = 1 WHERE VISUSL_ID = 601"});
  tr->StartTransaction();
  // Service 601 carries PRSSL_CLOSED = 1 for case 40, which is what makes its deletion reset the
  // case.
  EXPECT_TRUE(Dm->DeleteVisUsl(601)) << Dm->LastError().toStdString();
  tr->Commit();
  // COALESCE returns its first value that is not NULL, so "cleared" appears only if both dates and
  // the diagnosis are empty.
  EXPECT_EQ(Value("SELECT COALESCE(PRSSL_DT_BEG, PRSSL_DT_END, DSUN_CD, 'cleared') FROM PERSSLUCH WHERE PRSSL_ID = 40").toString(),
            QStringLiteral("cleared"));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM VISITDS WHERE VISUSL_ID = 601"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM VISUSLSPCOCCUR WHERE VISUSL_ID = 601"), 0);
  // A deleted service is logged under its own id 601, unlike inserted and changed ones, which are
  // logged under the visit.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM LOGCHANGE WHERE LGCH_TABLE_NAME = 'VISITUSL' AND LGCH_ACTION = 'D' AND LGCH_KEY_ID = 601"), 1);

  // A diagnosis opening a dispensary case, and a visit with it or closing one.
  ExecCommitted({"DELETE FROM PERSSLONC", "INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG) VALUES (1, 200, 700)"});
  {
    MsgRecorder shown;
    tr->StartTransaction();
    // This refusal is shown as a message even inside the caller's transaction, while that of
    // DeleteVisUsl above is read from LastError.
    EXPECT_FALSE(Dm->DeleteVisDS(700));
    tr->Rollback();
    // The visit is refused because of its diagnosis 700, with the same text, so the list holds it
    // twice.
    EXPECT_FALSE(Dm->DeleteVis(cVisMdId));
    EXPECT_EQ(shown.Texts(), QStringList({QStringLiteral("Для текущей записи открыт случай ДУ"),
                                          QStringLiteral("Для текущей записи открыт случай ДУ")}));
  }
  ExecCommitted({"UPDATE PERSDISP SET VISDS_ID_BEG = NULL, VISMD_ID_END = 500"});
  {
    MsgRecorder shown;
    EXPECT_FALSE(Dm->DeleteVis(cVisMdId));
    EXPECT_EQ(shown.Last(), QStringLiteral("Текущая запись закрывает случай ДУ"));
  }
  // One service is left because 601 was deleted earlier in this test; the refused deletions must
  // not have removed 600.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM VISITUSL WHERE VISMD_CD = 500"), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM VISITDS WHERE VISDS_ID = 700"), 1);

  // Removing the dispensary case lifts the guard. The record linked to visit 500 does not block
  // the deletion; it just loses the link, as checked below.
  ExecCommitted({"DELETE FROM PERSDISP", "INSERT INTO EPMR (EPMR_ID, VISMD_ID) VALUES (9, 500)"});
  EXPECT_TRUE(Dm->DeleteVis(cVisMdId));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM VISITMED WHERE VISMD_CD = 500"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM VISITUSL WHERE VISMD_CD = 500"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM VISITDS WHERE VISDS_ID IN (700, 701)"), 0);
  EXPECT_TRUE(VarIsClear(Value("SELECT VISMD_ID FROM EPMR WHERE EPMR_ID = 9")));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM LOGCHANGE WHERE LGCH_TABLE_NAME = 'VISITMED' AND LGCH_ACTION = 'D' AND LGCH_KEY_ID = 500"), 1);
}

}  // namespace
