// Deleting a doctor with a replacement: doctor A (1) handed over to B (2).
#include "BookingFixture.h"

#include <QCheckBox>
#include <vector>
#include <QPushButton>

#include "ModalDriver.h"
#include "PrmDelWithRepl.h"
#include "UframeCmbBox.h"

namespace {

// A test seeds committed rows, sets the replacement with SetReplDoctId, calls DeleteDoct and then
// reads the tables back. The replacement id is kept in the data module between calls, so it has to
// be set before the delete. In these tests 2 means a handover to B, while -1 or the doctor's own
// id means a plain delete.
class DMRefDoctReplTest : public BookingTest {
protected:
  // A and B both have speciality 27 (rows 11 and 12); only A has 76 (row 13).
  // Staff sets: 5 = A's 27 in department 10, 6 = B's 27 there, 7 = A's 76.
  void SeedPair() {
    // Row 11 links to departments 10 and 11, row 12 to 10 only, so a handover has one link to
    // merge and one to add. The description procedure runs after the set items because the sets
    // are inserted without a description. Visit 1 starts in set 5, which lets a test follow it to
    // another set.
    ExecCommitted({
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (13, 1, 2)",
        "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (11, 10, '01.01.2020')",
        "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (11, 11, '01.01.2020')",
        "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (12, 10, '01.01.2020')",
        "INSERT INTO MEDPERSSET (MDPRSSET_ID, LPU_ID) VALUES (5, 1)",
        "INSERT INTO MEDPERSSET (MDPRSSET_ID, LPU_ID) VALUES (6, 1)",
        "INSERT INTO MEDPERSSET (MDPRSSET_ID, LPU_ID) VALUES (7, 1)",
        "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN, LPU_ID, PODR_ID) VALUES (5, 11, 1, 1, 10)",
        "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN, LPU_ID, PODR_ID) VALUES (6, 12, 1, 1, 10)",
        "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN, LPU_ID, PODR_ID) VALUES (7, 13, 1, 1, 11)",
        "EXECUTE PROCEDURE UPD_MEDPERSSET_DESCR",
        "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID) VALUES (1, 500, '02.03.2020', 5)",
        "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD) VALUES (1, 1)",
    });
    // Kept apart from the speciality rows so that a doctor without specialities can be seeded with
    // these alone.
    SeedOwnRows();
  }
  // Days, services, coefficients and certificates of A and B.
  void SeedOwnRows() {
    // A and B collide on purpose: both have the day 02.03.2020, service 100 and its coefficient of
    // 01.01.2020. Only A has the day 03.03.2020, service 101 and the coefficient of 01.02.2020. A
    // correct handover therefore has to merge some rows and move others.
    ExecCommitted({
        "INSERT INTO TIMETRACK (TMTR_ID, DOCT_ID, TMTR_DT, LPU_ID) VALUES (100, 1, '02.03.2020', 1)",
        "INSERT INTO TIMETRACK (TMTR_ID, DOCT_ID, TMTR_DT, LPU_ID) VALUES (101, 1, '03.03.2020', 1)",
        "INSERT INTO TIMETRACK (TMTR_ID, DOCT_ID, TMTR_DT, LPU_ID) VALUES (200, 2, '02.03.2020', 1)",
        "INSERT INTO TIMESEGM (TMSGM_ID, TMTR_ID, TMSGM_TM_BEG, TMSGM_TM_END, MDSPC_ID) VALUES (1, 100, '08:00', '12:00', 1)",
        "INSERT INTO PERSUSL (PRSUSL_ID, TMSGM_ID, PRSUSL_MM_BEG, PRSUSL_MM_CNT) VALUES (1, 1, 480, 15)",
        "INSERT INTO DOCTUSL (DOCT_ID, USL_ID, DOCTU_DT_BEG) VALUES (1, 100, '01.01.2020')",
        "INSERT INTO DOCTUSL (DOCT_ID, USL_ID, DOCTU_DT_BEG) VALUES (1, 101, '01.01.2020')",
        "INSERT INTO DOCTUSL (DOCT_ID, USL_ID, DOCTU_DT_BEG) VALUES (2, 100, '01.01.2020')",
        "INSERT INTO DOCTUSLCF (DOCT_ID, USL_ID, DOCTUSLCF_DT) VALUES (1, 100, '01.01.2020')",
        "INSERT INTO DOCTUSLCF (DOCT_ID, USL_ID, DOCTUSLCF_DT) VALUES (1, 100, '01.02.2020')",
        "INSERT INTO DOCTUSLCF (DOCT_ID, USL_ID, DOCTUSLCF_DT) VALUES (2, 100, '01.01.2020')",
        "INSERT INTO HOSPSHEET (HSPSH_ID, DOCT_ID_END) VALUES (1, 1)",
        "INSERT INTO HOSPSHEETITM (HSPSH_ID, DOCT_ID, DOCT_ID_VK) VALUES (1, 1, 1)",
        "INSERT INTO UCH (UCH_CD, DOCT_ID) VALUES (1, 1)",
        "INSERT INTO BLOODTSTDATA (BLDTD_ID, PRS_ID, BLDTD_DT_INP, DOCT_ID_CNSLT, DOCT_ID_OUT) VALUES (1, 500, "
        "'01.01.2024', 1, 1)",
    });
  }
  // Expects SeedOwnRows to have run and the delete with replacement 2 to have succeeded; the
  // counts are exact for that seed.
  void ExpectOwnRowsMoved() {
    // Same date: A's segment and its booking are under B's day; the other day moved.
    EXPECT_EQ(Count("TIMESEGM", "WHERE TMSGM_ID = 1 AND TMTR_ID = 200"), 1);
    // The booking hangs on the segment, not on the day, so it must survive the removal of A's day
    // 100.
    EXPECT_EQ(Count("PERSUSL", "WHERE TMSGM_ID = 1"), 1);
    EXPECT_EQ(Count("TIMETRACK", "WHERE DOCT_ID = 1"), 0);
    // Three days become two: 200 stays, 101 changes its doctor, and 100 disappears because B
    // already has that date.
    EXPECT_EQ(Count("TIMETRACK", "WHERE DOCT_ID = 2"), 2);
    // A's services 100 and 101 joined with B's 100 give two rows, not three.
    EXPECT_EQ(Count("DOCTUSL", "WHERE DOCT_ID = 2"), 2);
    // The coefficient key includes the date: 01.01.2020 is shared and 01.02.2020 comes from A,
    // which makes two.
    EXPECT_EQ(Count("DOCTUSLCF", "WHERE DOCT_ID = 2"), 2);
    // Counts cannot be negative, so a zero sum proves both tables hold nothing of A.
    EXPECT_EQ(Count("DOCTUSL", "WHERE DOCT_ID = 1") + Count("DOCTUSLCF", "WHERE DOCT_ID = 1"), 0);
    EXPECT_EQ(Count("HOSPSHEET", "WHERE DOCT_ID_END = 2"), 1);
    // One row names A in two columns; a single condition on both fails if just one of them was
    // rewritten.
    EXPECT_EQ(Count("HOSPSHEETITM", "WHERE DOCT_ID = 2 AND DOCT_ID_VK = 2"), 1);
    EXPECT_EQ(Count("UCH", "WHERE DOCT_ID = 2"), 1);
    EXPECT_EQ(Count("BLOODTSTDATA", "WHERE DOCT_ID_CNSLT = 2 AND DOCT_ID_OUT = 2"), 1);
    EXPECT_EQ(Count("DOCT", "WHERE DOCT_ID = 1"), 0);
    // No column the catalogue names for a doctor is left on A.
    const QStringList refs =
        Text("SELECT LIST(TABLE_NAME || '.' || COLUMN_NAME, ' ') FROM REF_COLUMNS('DOCT')").split(QLatin1Char(' '));
    // A lower bound on the list, so that the loop below cannot pass merely because the catalogue
    // returned hardly any references.
    EXPECT_GE(refs.size(), 10);
    for (const QString& ref : refs) {
      // A reference has the form TABLE.COLUMN: UCH.DOCT_ID, for example, would turn into a count
      // of UCH rows with DOCT_ID = 1.
      const QStringList tc = ref.split(QLatin1Char('.'));
      EXPECT_EQ(Count(tc[0], QStringLiteral("WHERE %1 = 1").arg(tc[1])), 0) << ref.toStdString();
    }
  }
};

TEST_F(DMRefDoctReplTest, DoctorHandsEverythingToItsReplacement) {
  SeedPair();
  MsgRecorder rec;
  // Must come before DeleteDoct, which receives only the doctor to delete, as its second argument.
  Dm->SetReplDoctId(2);
  ASSERT_TRUE(Dm->DeleteDoct(1, 1)) << rec.Texts().join("|").toStdString();
  // Shared speciality: the missing link joins B's row, set 5 is set 6 now.
  EXPECT_EQ(Count("DOCTSPEC", "WHERE DOCTSPC_ID = 11"), 0);
  // Department 10 was linked on both sides and 11 only on A's, so the merged row has two links.
  EXPECT_EQ(Count("DOCTPODR", "WHERE DOCTSPC_ID = 12"), 2);
  EXPECT_EQ(Count("DOCTPODR", "WHERE DOCTSPC_ID = 11"), 0);
  EXPECT_EQ(Count("MEDPERSSET", "WHERE MDPRSSET_ID = 5"), 0);
  // With row 12 in place of row 11, set 5 would have the same content as set 6: row 12 as main in
  // department 10. The visit therefore has to point to 6 before 5 can go.
  EXPECT_EQ(Count("VISITMED", "WHERE VISMD_CD = 1 AND MDPRSSET_ID = 6"), 1);
  // Own speciality: the same row belongs to B, and its set names B.
  EXPECT_EQ(Count("DOCTSPEC", "WHERE DOCTSPC_ID = 13 AND DOCT_ID = 2"), 1);
  // The seed built this description while row 13 was still A's, so B's name can only come from a
  // rebuild during the delete.
  EXPECT_TRUE(Text("SELECT MDPRSSET_DESCR FROM MEDPERSSET WHERE MDPRSSET_ID = 7").contains("Быков"));
  ExpectOwnRowsMoved();
  EXPECT_TRUE(rec.Boxes().empty());
}

TEST_F(DMRefDoctReplTest, DoctorWithoutSpecialitiesStillHandsItsRowsOver) {
  // Removes the speciality A has from the fixture. With no speciality left to pair with B's, the
  // days, services and certificates must still be handed over.
  ExecCommitted({"DELETE FROM DOCTSPEC WHERE DOCT_ID = 1"});
  SeedOwnRows();
  MsgRecorder rec;
  Dm->SetReplDoctId(2);
  ASSERT_TRUE(Dm->DeleteDoct(1, 1));
  ExpectOwnRowsMoved();
}

TEST_F(DMRefDoctReplTest, FailedReplacementChangesNothingAndItselfDeletesPlainly) {
  SeedPair();
  // A visit of the same patient and day in B's set: the rebuilt set would hold it twice.
  ExecCommitted({"INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID) VALUES (2, 500, '02.03.2020', 6)",
                 "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD) VALUES (2, 2)"});
  MsgRecorder rec;
  Dm->SetReplDoctId(2);
  EXPECT_FALSE(Dm->DeleteDoct(1, 1));
  // One failure gives one box, even though the handover touches many tables.
  ASSERT_EQ(rec.Boxes().size(), 1u);
  EXPECT_TRUE(rec.Last().contains("Пациент: 500")) << rec.Last().toStdString();
  // The next four checks read tables that the handover writes at different points. They show that
  // a late conflict over a visit also undoes the earlier steps: both specialities (11 and 13),
  // both days and set 5 are still there.
  EXPECT_EQ(Count("DOCT", "WHERE DOCT_ID = 1"), 1);
  EXPECT_EQ(Count("DOCTSPEC", "WHERE DOCT_ID = 1"), 2);
  EXPECT_EQ(Count("TIMETRACK", "WHERE DOCT_ID = 1"), 2);
  EXPECT_EQ(Count("MEDPERSSET", "WHERE MDPRSSET_ID = 5"), 1);
  // The doctor itself as replacement: a plain delete, refused while he has days.
  rec.Clear();
  // A replacement equal to the doctor counts as none, so nothing may be moved and the plain-delete
  // rules apply.
  Dm->SetReplDoctId(1);
  EXPECT_FALSE(Dm->DeleteDoct(1, 1));
  EXPECT_TRUE(rec.Last().startsWith("Удаление невозможно: врач указан в расписании")) << rec.Last().toStdString();
  EXPECT_EQ(Count("DOCT", "WHERE DOCT_ID = 1"), 1);
  EXPECT_EQ(Count("TIMETRACK", "WHERE DOCT_ID = 1"), 2);
}

// A plain delete would leave the doctor's days and bookings under a missing
// doctor, out of the sheet: refused while he has days, nothing written.
TEST_F(DMRefDoctReplTest, PlainDeleteRefusedWhileScheduled) {
  struct Case {
    const char* name;
    std::vector<const char*> rows;
    // Passed to SetReplDoctId: -1 for no replacement, 1 for the doctor himself, 2 for B.
    int repl;
    const char* refusal;  // null: deleted
  } cases[] = {
      {"days and a booking",
       {"INSERT INTO TIMETRACK (TMTR_ID, DOCT_ID, TMTR_DT, LPU_ID) VALUES (100, 1, '02.03.2020', 1)",
        "INSERT INTO TIMETRACK (TMTR_ID, DOCT_ID, TMTR_DT, LPU_ID) VALUES (101, 1, '03.03.2020', 1)",
        "INSERT INTO TIMESEGM (TMSGM_ID, TMTR_ID, TMSGM_TM_BEG, TMSGM_TM_END, MDSPC_ID) VALUES (1, 100, '08:00', "
        "'12:00', 1)",
        "INSERT INTO PERSUSL (PRSUSL_ID, TMSGM_ID, PRSUSL_MM_BEG, PRSUSL_MM_CNT) VALUES (1, 1, 480, 15)"},
       -1,
       "Удаление невозможно: врач указан в расписании (дней приёма: 2, записей пациентов: 1). Выберите «Удалить с "
       "заменой на код:»."},
      {"a day only",
       {"INSERT INTO TIMETRACK (TMTR_ID, DOCT_ID, TMTR_DT, LPU_ID) VALUES (100, 1, '02.03.2020', 1)"},
       1,
       "Удаление невозможно: врач указан в расписании (дней приёма: 1, записей пациентов: 0). Выберите «Удалить с "
       "заменой на код:»."},
      {"a district",
       {"INSERT INTO UCH (UCH_CD, DOCT_ID) VALUES (1, 1)"},
       -1,
       "Для текущей записи существует зависимая запись в таблице UCH."},
      {"no days", {}, -1, nullptr},
      {"replaced",
       {"INSERT INTO TIMETRACK (TMTR_ID, DOCT_ID, TMTR_DT, LPU_ID) VALUES (100, 1, '02.03.2020', 1)"},
       2,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one database, so each starts by clearing what the previous one left.
    // Bookings go before segments and segments before days, so that no row loses its parent. The
    // doctor is put back because a case that succeeds deletes him.
    ExecCommitted({"DELETE FROM PERSUSL", "DELETE FROM TIMESEGM", "DELETE FROM TIMETRACK", "DELETE FROM UCH",
                   "UPDATE OR INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME) VALUES (1, '101', 'Акулова', "
                   "'Анна') MATCHING (DOCT_ID)"});
    QStringList rows;
    for (const char* r : c.rows) rows << QString::fromUtf8(r);
    if (!rows.isEmpty()) ExecCommitted(rows);
    // Taken after seeding; in the first case it is 1 booking + 2 days = 3, and a refusal must
    // leave the same 3.
    const int before = Count("PERSUSL") + Count("TIMETRACK");
    // Created inside the loop so that a case is judged by its own boxes only.
    MsgRecorder rec;
    Dm->SetReplDoctId(c.repl);
    // The expected result follows from the table: a case with a refusal text must return false,
    // one without must return true.
    EXPECT_EQ(Dm->DeleteDoct(1, 1), c.refusal == nullptr) << rec.Texts().join("|").toStdString();
    if (c.refusal) {
      EXPECT_EQ(rec.Last(), QString::fromUtf8(c.refusal));
      EXPECT_EQ(rec.Boxes().back().Kind, TMsgKind::Warning);
      EXPECT_EQ(Count("DOCT", "WHERE DOCT_ID = 1"), 1);
      EXPECT_EQ(Count("PERSUSL") + Count("TIMETRACK"), before);
    } else {
      EXPECT_TRUE(rec.Boxes().empty()) << rec.Texts().join("|").toStdString();
      EXPECT_EQ(Count("DOCT", "WHERE DOCT_ID = 1"), 0);
    }
  }
}

// A doctor without days goes with his own rows (specialities, their
// department links, services, coefficients) unless a row names one of his
// speciality rows: then nothing goes.
TEST_F(DMRefDoctReplTest, APlainDeleteKeepsADoctorWhoseSpecialityServes) {
  const struct {
    const char* Name;
    // The table the refusal must name; null means the delete is expected to succeed.
    const char* Table;
    std::vector<const char*> Rows;
  } cases[] = {
      {"a staff-set item with a visit",
       "MEDPERSSETITM",
       {"INSERT INTO MEDPERSSET (MDPRSSET_ID, LPU_ID) VALUES (5, 1)",
        "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN, LPU_ID, PODR_ID) VALUES (5, 11, 1, 1, 10)",
        "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID) VALUES (1, 500, '02.03.2020', 5)"}},
      {"a contract", "CONTRACT", {"INSERT INTO CONTRACT (CNTRCT_ID, DOCTSPC_ID) VALUES (1, 11)"}},
      {"an extra realisation", "CONTRACTCRADD", {"INSERT INTO CONTRACTCRADD (CNTRCT_ID, CNTRCTCRADD_DT, USL_ID, DOCTSPC_ID) VALUES (1, '01.03.2020', 100, 11)"}},
      {"a case", "PERSSLUCH", {"INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, DOCTSPC_ID_CREATE) VALUES (1, 500, 11)"}},
      {"own rows only", nullptr, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Brings the doctor back to one speciality, one link, one service and one coefficient. Rows
    // that could block the delete are removed first, and UPDATE OR INSERT works whether the
    // previous case kept or lost the own rows.
    ExecCommitted({"DELETE FROM VISITMED", "DELETE FROM MEDPERSSETITM", "DELETE FROM MEDPERSSET", "DELETE FROM CONTRACT",
                   "DELETE FROM CONTRACTCRADD", "DELETE FROM PERSSLUCH",
                   "UPDATE OR INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (11, 1, 1) MATCHING (DOCTSPC_ID)",
                   "UPDATE OR INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (11, 10, '01.01.2020') "
                   "MATCHING (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG)",
                   "UPDATE OR INSERT INTO DOCTUSL (DOCT_ID, USL_ID, DOCTU_DT_BEG) VALUES (1, 100, '01.01.2020') "
                   "MATCHING (DOCT_ID, USL_ID)",
                   "UPDATE OR INSERT INTO DOCTUSLCF (DOCT_ID, USL_ID, DOCTUSLCF_DT) VALUES (1, 100, '01.01.2020') "
                   "MATCHING (DOCT_ID, USL_ID, DOCTUSLCF_DT)"});
    QStringList rows;
    for (const char* r : c.Rows) rows << QString::fromUtf8(r);
    if (!rows.isEmpty()) ExecCommitted(rows);
    MsgRecorder rec;
    Dm->SetReplDoctId(-1);
    const int own = Count("DOCTSPEC", "WHERE DOCT_ID = 1") + Count("DOCTPODR", "WHERE DOCTSPC_ID = 11") +
                    Count("DOCTUSL", "WHERE DOCT_ID = 1") + Count("DOCTUSLCF", "WHERE DOCT_ID = 1");
    // Guards the totals below: without four own rows at the start, the zero after a successful
    // delete would prove little.
    ASSERT_EQ(own, 4);
    EXPECT_EQ(Dm->DeleteDoct(1, 1), c.Table == nullptr) << rec.Texts().join("|").toStdString();
    const int left = Count("DOCT", "WHERE DOCT_ID = 1") + Count("DOCTSPEC", "WHERE DOCT_ID = 1") +
                     Count("DOCTPODR", "WHERE DOCTSPC_ID = 11") + Count("DOCTUSL", "WHERE DOCT_ID = 1") +
                     Count("DOCTUSLCF", "WHERE DOCT_ID = 1");
    if (c.Table) {
      // The full text is compared, so a refusal naming CONTRACT cannot pass for CONTRACTCRADD.
      EXPECT_EQ(rec.Last().toStdString(), QStringLiteral("Для текущей записи существует зависимая запись в таблице %1.")
                                              .arg(QLatin1String(c.Table))
                                              .toStdString());
      // The four own rows plus the DOCT row itself. A smaller number would mean that part of the
      // delete stayed written.
      EXPECT_EQ(left, 5);
      EXPECT_EQ(Count(QLatin1String(c.Table)), 1);
    } else {
      EXPECT_TRUE(rec.Boxes().empty()) << rec.Texts().join("|").toStdString();
      EXPECT_EQ(left, 0);
      // The reset at the top of the loop does not restore the DOCT row, so a case added after this
      // one would otherwise start without the doctor.
      ExecCommitted({"INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME) VALUES (1, '101', 'Акулова', 'Анна')"});
    }
  }
}

// A doctor id past 16 bits stays itself: his plain delete is refused while
// he has days, and doctor 1 (65537 in 16 bits) takes nothing.
TEST_F(DMRefDoctReplTest, ADoctorIdPast16BitsIsNotNarrowed) {
  ExecCommitted({"INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME) VALUES (65537, '103', 'Вагин', 'Пётр')",
                 "INSERT INTO TIMETRACK (TMTR_ID, DOCT_ID, TMTR_DT, LPU_ID) VALUES (300, 65537, '02.03.2020', 1)"});
  MsgRecorder rec;
  Dm->SetDelDoctId(65537);
  // Same id as the doctor, hence a plain delete. If only one of the two were cut to 16 bits (65537
  // - 65536 = 1), they would differ and the delete would turn into a handover.
  Dm->SetReplDoctId(65537);
  EXPECT_FALSE(Dm->DeleteDoct(1, 65537));
  EXPECT_TRUE(rec.Last().startsWith("Удаление невозможно: врач указан в расписании")) << rec.Last().toStdString();
  EXPECT_EQ(Count("DOCT", "WHERE DOCT_ID IN (1, 65537)"), 2);
  EXPECT_EQ(Count("TIMETRACK", "WHERE DOCT_ID = 65537"), 1);
  // Day 300 would show up here if the replacement had been taken for doctor 1.
  EXPECT_EQ(Count("TIMETRACK", "WHERE DOCT_ID = 1"), 0);
}

TEST_F(DMRefDoctReplTest, SpecialityHandedToAnotherOfTheSameDoctor) {
  SeedPair();
  // ReplaceDoctSpc is run inside a transaction that the caller starts and commits; it reports its
  // outcome through msg and ok.
  DtMdObj()->IBTrWrite()->StartTransaction();
  QString msg;
  bool ok = false;
  Dm->ReplaceDoctSpc(11, 13, msg, ok);
  ASSERT_TRUE(ok) << msg.toStdString();
  DtMdObj()->IBTrWrite()->Commit();
  // A's segments of speciality 27 take 76; set 5 now holds row 13 in department 10.
  EXPECT_EQ(Count("TIMESEGM", "WHERE TMSGM_ID = 1 AND MDSPC_ID = 2"), 1);
  EXPECT_EQ(Count("DOCTPODR", "WHERE DOCTSPC_ID = 11"), 0);
  // Looks the set up through the visit, so the check holds whether set 5 was changed in place or
  // the visit was put into another set. The list must be exactly 13, so row 11 may not remain
  // beside it.
  EXPECT_EQ(Text("SELECT LIST(DOCTSPC_ID) FROM MEDPERSSETITM S INNER JOIN VISITMED V ON V.MDPRSSET_ID = S.MDPRSSET_ID "
                 "WHERE V.VISMD_CD = 1"),
            "13");
}

TEST_F(DMRefDoctReplTest, SpecialityDeleteAsksForItsReplacement) {
  SeedPair();
  ExecCommitted({"INSERT INTO CONTRACT (CNTRCT_ID, DOCTSPC_ID) VALUES (1, 11)"});
  MsgRecorder rec;
  ASSERT_TRUE(Dm->LoadDoct(1, 1));
  TDataSet* s = Dm->IBqryDoctSpecEdt;
  // Delete acts on the current row, and this doctor has two specialities, so the cursor must stand
  // on row 11.
  ASSERT_TRUE(s->Locate("DOCTSPC_ID", 11));
  // Ticked with nothing chosen: nothing deleted.
  OnModal<TfrmPrmDelWithRepl>([](TfrmPrmDelWithRepl* d) {
    d->chBxDelWithReplace->setChecked(true);
    // Index -1 leaves the combo box without a selection while the replacement box is ticked.
    d->cmbBxLstRepl->setCurrentIndex(-1);
    d->btnOk->click();
  });
  // The dialog handler is registered before this call because Delete opens the dialog and waits
  // for it. The refusal shows its own message, then stops the delete with a silent exception.
  EXPECT_EQ(Raised([s] { s->Delete(); }), "(silent)");
  EXPECT_EQ(rec.Last(), "Код замены не указан");
  EXPECT_EQ(Count("DOCTSPEC", "WHERE DOCTSPC_ID = 11"), 1);
  OnModal<TfrmPrmDelWithRepl>([](TfrmPrmDelWithRepl* d) {
    d->chBxDelWithReplace->setChecked(true);
    // The replacement is picked by the speciality code in its text, so the test does not depend on
    // the order of the list.
    for (int i = 0; i < d->cmbBxLstRepl->count(); ++i)
      if (d->cmbBxLstRepl->itemText(i).contains("76")) d->cmbBxLstRepl->setCurrentIndex(i);
    d->btnOk->click();
  });
  ASSERT_TRUE(s->Locate("DOCTSPC_ID", 11));
  s->Delete();
  EXPECT_EQ(Count("DOCTSPEC", "WHERE DOCTSPC_ID = 11"), 0);
  // The contract named row 11 and would have blocked a plain removal; it now names row 13.
  EXPECT_EQ(Count("CONTRACT", "WHERE CNTRCT_ID = 1 AND DOCTSPC_ID = 13"), 1);
  EXPECT_EQ(Count("TIMESEGM", "WHERE TMSGM_ID = 1 AND MDSPC_ID = 2"), 1);
  EXPECT_FALSE(Dm->DetailsPending());
}

}  // namespace
