// Deleting, restoring, erasing and merging patients in the patient data
// module, and the list of what is recorded for a patient.
#include "PersFixture.h"

#include "DMPers.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"
#include "SqlRows.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>
#include <iostream>

// Every operation goes through Dm, and its outcome is read back with plain SQL. A test seeds
// committed rows with AddVisit, AddDisp or ExecCommitted, calls the module, then compares Status,
// OwnerOf and Count. Raw statements write the two patients as numbers: cIvanova is 100 and cPetrov
// is 200, so a changed constant must be changed there too. After a refusal the tests also check
// owners and counts, because a refused merge or erase has to leave the rows as they were.
class DMPersDelTest : public PersTest {
protected:
  // Gives "D" for a patient flagged as deleted, "U" for one restored, and an empty string while
  // the column is still null.
  QString Status(int prsCd) const {
    return VarToStr(Scalar(QStringLiteral("SELECT REC_STATUS FROM PERSON WHERE PRS_CD = %1").arg(prsCd)));
  }
  // The two-argument arg fills %1 and %2 in one pass, and the second arg fills %3. It fits only
  // tables whose patient column is PRS_CD and a key that picks one row. PERSHIST and PERSACCOUNT
  // use PRS_ID, so they are checked with Count. A null owner reads as 0.
  int OwnerOf(const QString& table, const QString& key, int id) const {
    return Scalar(QStringLiteral("SELECT PRS_CD FROM %1 WHERE %2 = %3").arg(table, key).arg(id)).toInt();
  }
  // A visit of the patient with one service and one diagnosis (keys from id).
  void AddVisit(int id, int prsCd, const char* dt, const char* mdPrsSetId) {
    // One id serves as the key of the visit, its service and its diagnosis, so ids must differ
    // between the visits of a test. The date goes in quoted but the staff set goes in bare, which
    // lets "NULL" become an SQL null while "8" becomes a number. The diagnosis has its own PRS_CD,
    // so a merge has to change it along with the visit.
    ExecCommitted({QStringLiteral("INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID) VALUES (%1, %2, '%3', %4)")
                       .arg(id)
                       .arg(prsCd)
                       .arg(QLatin1String(dt), QLatin1String(mdPrsSetId)),
                   QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD) VALUES (%1, %1)").arg(id),
                   QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD) VALUES (%1, %1, %2, "
                                  "'I10')")
                       .arg(id)
                       .arg(prsCd)});
  }
  // A dispensary record of the patient begun at the diagnosis of visit id.
  void AddDisp(int id, int prsCd, int visitId) {
    // VISDS_ID_BEG takes the visit id directly because AddVisit gives the diagnosis the same
    // number: visit 2 has diagnosis 2.
    ExecCommitted({QStringLiteral("INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG) VALUES (%1, %2, %3)")
                       .arg(id)
                       .arg(prsCd)
                       .arg(visitId)});
  }
  // Receives the message of a refused call. It is shared by the calls of one test and starts empty
  // in each test, as gtest builds a new fixture object every time.
  QString Err;
};

TEST_F(DMPersDelTest, DeleteFlagsAndRestoreUnflags) {
  // A null replacement means a plain delete: the patient is only flagged, and his name record in
  // PERSHIST stays for a later restore.
  ASSERT_TRUE(Dm->DelPrsWithReplace(cIvanova, VarNull(), Err)) << Err.toStdString();
  EXPECT_EQ(Status(cIvanova), QStringLiteral("D"));
  EXPECT_EQ(Count("PERSHIST", "PRS_ID = 100"), 1);
  ASSERT_TRUE(Dm->UnDeletePrs(cIvanova));
  // Restoring writes "U" and does not go back to null, so a restored patient can be told from one
  // never deleted.
  EXPECT_EQ(Status(cIvanova), QStringLiteral("U"));
  EXPECT_EQ(Status(cPetrov), QString());
}

TEST_F(DMPersDelTest, APatientIsNotMergedIntoHimself) {
  // The policy is a row that an ordinary merge would move, so its owner shows whether the refused
  // call did any work.
  ExecCommitted({"INSERT INTO PERSINS (PRSINS_ID, PRS_CD) VALUES (1, 100)"});
  EXPECT_FALSE(Dm->DelPrsWithReplace(cIvanova, cIvanova, Err));
  EXPECT_EQ(Err, QStringLiteral("Пациент не может быть заменен самим собой: укажите другого пациента для замены!"));
  EXPECT_EQ(Status(cIvanova), QString());
  EXPECT_EQ(OwnerOf("PERSINS", "PRSINS_ID", 1), cIvanova);
}

TEST_F(DMPersDelTest, MergeMovesRowsAndVisitsByTheVisitRule) {
  // Policies move without a condition, while visits are compared by day and staff set. Visit 1 on
  // 10 January meets no visit of Petrov and moves. Visit 2 on 11 January with set 8 meets visit 3,
  // which has the same day and set, and stays.
  ExecCommitted({"INSERT INTO PERSINS (PRSINS_ID, PRS_CD) VALUES (1, 100)"});
  AddVisit(1, cIvanova, "10.01.2024 10:00", "8");  // moves, with the record begun at it
  AddDisp(1, cIvanova, 1);
  AddVisit(2, cIvanova, "11.01.2024 09:00", "8");  // the replacing patient has one that day: stays
  // The hours differ on purpose, 15:00 here against 09:00 for visit 2: it is the day that clashes,
  // not the exact time.
  AddVisit(3, cPetrov, "11.01.2024 15:00", "8");
  AddVisit(4, cIvanova, "12.01.2024 09:00", "NULL");  // no staff set: moves
  ASSERT_TRUE(Dm->DelPrsWithReplace(cIvanova, cPetrov, Err)) << Err.toStdString();
  // A merge ends with the same "D" flag as a plain delete, even though visit 2 still belongs to
  // the flagged patient.
  EXPECT_EQ(Status(cIvanova), QStringLiteral("D"));
  EXPECT_EQ(OwnerOf("PERSINS", "PRSINS_ID", 1), cPetrov);
  EXPECT_EQ(OwnerOf("VISITMED", "VISMD_CD", 1), cPetrov);
  EXPECT_EQ(OwnerOf("PERSDISP", "PRSDSP_ID", 1), cPetrov);
  EXPECT_EQ(OwnerOf("VISITMED", "VISMD_CD", 2), cIvanova);
  EXPECT_EQ(OwnerOf("VISITMED", "VISMD_CD", 4), cPetrov);
  EXPECT_EQ(Count("PERSHIST", "PRS_ID = 100"), 1);  // the names stay
}

// A merge moves the patient's records of a closed registry month too (the
// database holds that month against every other change of them).
TEST_F(DMPersDelTest, MergeMovesTheRecordsOfAClosedMonth) {
  AddVisit(1, cIvanova, "10.01.2024 10:00", "NULL");
  // The closed month is inserted last, because once it is there the database guards the records
  // inside it. Both the case and the course run from 9 to 10 January, which lies within 1 to 31
  // January.
  ExecCommitted({"INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, PRSSL_DT_BEG, PRSSL_DT_END) VALUES (5, 100, '09.01.2024', "
                 "'10.01.2024')",
                 "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, PRSCS_DT_BEG, PRSCS_DT_END) VALUES (6, 100, '09.01.2024', "
                 "'10.01.2024')",
                 "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, OSSIDHDITM_DT_BEG, OSSIDHDITM_DT_END, OSSIDHDITM_CLOSED, "
                 "OSSIDHDITM_EDIT_CLOSED) VALUES (1, '01.01.2024', '31.01.2024', 1, 1)"});
  ASSERT_TRUE(Dm->DelPrsWithReplace(cIvanova, cPetrov, Err)) << Err.toStdString();
  EXPECT_EQ(OwnerOf("VISITMED", "VISMD_CD", 1), cPetrov);
  // The diagnosis names the patient itself, so a moved visit does not prove that its diagnosis
  // moved too.
  EXPECT_EQ(OwnerOf("VISITDS", "VISDS_ID", 1), cPetrov);
  EXPECT_EQ(OwnerOf("PERSSLUCH", "PRSSL_ID", 5), cPetrov);
  EXPECT_EQ(OwnerOf("PERSCURS", "PRSCS_CD", 6), cPetrov);
}

TEST_F(DMPersDelTest, AStayingVisitThatBeganADispensaryRecordRefusesTheWholeMerge) {
  ExecCommitted({"INSERT INTO PERSINS (PRSINS_ID, PRS_CD) VALUES (1, 100)"});
  AddVisit(1, cIvanova, "10.01.2024 10:00", "8");
  AddVisit(2, cIvanova, "11.01.2024 09:00", "8");
  // Record 2 begins at diagnosis 2, which belongs to visit 2. That visit has to stay because
  // Petrov has visit 3 on the same day with the same set, so the record would be parted from the
  // visit it began at.
  AddDisp(2, cIvanova, 2);
  AddVisit(3, cPetrov, "11.01.2024 15:00", "8");
  EXPECT_FALSE(Dm->DelPrsWithReplace(cIvanova, cPetrov, Err));
  EXPECT_EQ(Err, QStringLiteral("Удаляемый пациент состоит под диспансерным наблюдением. Удалите запись о ДУ самостоятельно"));
  EXPECT_EQ(Status(cIvanova), QString());
  // Policy 1 and visit 1 could have moved on their own. Finding them still with cIvanova proves
  // that the merge is all or nothing.
  EXPECT_EQ(OwnerOf("PERSINS", "PRSINS_ID", 1), cIvanova);
  EXPECT_EQ(OwnerOf("VISITMED", "VISMD_CD", 1), cIvanova);
  EXPECT_EQ(OwnerOf("PERSDISP", "PRSDSP_ID", 2), cIvanova);
}

TEST_F(DMPersDelTest, EraseRemovesThePatientUnlessInARegistryOrRefused) {
  // Counts in a fixed order: registry rows, policies, name records, the patient. {2, 1, 1, 1}
  // therefore means two registry rows and one of each other kind.
  auto rows = [this] {
    return QList<int>{Count("REESTR", "PRS_CD = 100"), Count("PERSINS", "PRS_CD = 100"),
                      Count("PERSHIST", "PRS_ID = 100"), Count("PERSON", "PRS_CD = 100")};
  };
  // Two registry rows, not one, so that the number in the message is seen to be a real count.
  ExecCommitted({"INSERT INTO PERSINS (PRSINS_ID, PRS_CD) VALUES (1, 100)", "INSERT INTO REESTR (PRS_CD) VALUES (100)",
                 "INSERT INTO REESTR (PRS_CD) VALUES (100)"});
  EXPECT_FALSE(Dm->ErasePrs(cIvanova, Err));
  EXPECT_TRUE(Err.contains(QStringLiteral("2 записи(ей)"))) << Err.toStdString();
  EXPECT_EQ(rows(), (QList<int>{2, 1, 1, 1}));
  ExecCommitted({"DELETE FROM REESTR"});
  {
    // Another user holds the name record: the server refuses its delete.
    SqlRowLock lock(Db(), QStringLiteral("UPDATE PERSHIST SET PRS_NAME = 'Анна' WHERE PRS_ID = 100"));
    // The lock lives until the closing brace. The scope must end before the erase that is expected
    // to succeed, or that one would meet the same held record.
    EXPECT_FALSE(Dm->ErasePrs(cIvanova, Err));
    EXPECT_FALSE(Err.isEmpty());
  }
  // The zero comes from the DELETE above, not from the erase. The policy, which the erase would
  // also remove, is still there, so a failure at the name record undoes the whole operation.
  EXPECT_EQ(rows(), (QList<int>{0, 1, 1, 1}));
  ASSERT_TRUE(Dm->ErasePrs(cIvanova, Err)) << Err.toStdString();
  EXPECT_EQ(rows(), (QList<int>{0, 0, 0, 0}));
  // The other patient must survive, which would catch a delete without its condition.
  EXPECT_EQ(Count("PERSON", "PRS_CD = 200"), 1);
}

// The erase asks every table that may name the patient whether one of its
// rows does. On a month of another patient's visits, registry rows and
// courses, none of those tables is read whole: each question goes by an
// index (the engine's own counters of this attachment), and the time and the
// reads are printed.
TEST_F(DMPersDelTest, AnEraseOnAMonthOfVisitsReadsEveryTableByIndex) {
  // The loop writes visits with keys 1001 to 21000, spread over 1 to 28 January: I = 27 gives the
  // 28th and I = 28 wraps back to the 1st. Every fourth step adds a course, so 20000 / 4 = 5000
  // courses. All rows belong to patient 200, so the erase of 100 finds nothing that refuses it.
  SqlInOwnTransaction(Db(), [](TIBSQL& q) {
    q.SetParamCheck(false);  // the block's own variables, not parameters
    q.SetSQL(QStringLiteral(
      "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
      "WHILE (I <= 20000) DO BEGIN "
      "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID) "
      "VALUES (:I + 1000, 200, DATEADD(MOD(:I, 28) DAY TO DATE '2024-01-01'), 8); "
      "INSERT INTO REESTR (PRS_CD) VALUES (200); "
      "IF (MOD(:I, 4) = 0) THEN INSERT INTO PERSCURS (PRSCS_CD, PRS_CD) VALUES (:I, 200); "
      "I = I + 1; END END"));
    q.ExecQuery();
  });
  // Firebird does not refresh index selectivity as rows are inserted. Recomputing it lets the
  // optimizer plan for the loaded tables and not for their earlier, smaller state.
  ExecCommitted({"SET STATISTICS INDEX VISITMED_IND7", "SET STATISTICS INDEX REESTR_IND10",
                 "SET STATISTICS INDEX PERSCURS_IND10"});
  // The counters only grow while the attachment lives, so the cost of the erase is the difference
  // between two snapshots. Nothing else that reads these tables may be put between them.
  const QMap<QString, TTableReads> before = AttachmentTableReads(Db());
  QElapsedTimer timer;
  timer.start();
  ASSERT_TRUE(Dm->ErasePrs(cIvanova, Err)) << Err.toStdString();
  const qint64 ms = timer.elapsed();
  const QMap<QString, TTableReads> after = AttachmentTableReads(Db());
  std::string reads;
  for (const char* table : {"VISITMED", "REESTR", "PERSCURS", "CONTRACT", "PERSCERTIFPAY", "HOSPSHEET"}) {
    const QString t = QLatin1String(table);
    const qint64 seq = after.value(t).Seq - before.value(t).Seq;
    // EXPECT lets the loop go on, so one run reports every table that was read whole. The elapsed
    // time is printed but not checked, since it depends on the machine.
    EXPECT_EQ(seq, 0) << table << " read whole by the erase";
    reads += std::string(" ") + table + " " + std::to_string(seq) + "/" +
             std::to_string(after.value(t).Idx - before.value(t).Idx);
  }
  std::cout << "erase on 20000 visits, 20000 registry rows, 5000 courses: " << ms
            << " ms; sequential/indexed reads:" << reads << std::endl;
  EXPECT_EQ(Count("PERSON", "PRS_CD = 100"), 0);
  EXPECT_EQ(Count("VISITMED", "PRS_CD = 200"), 20000);
}

// Hand entries are numbered -1, -2, ... per patient, so two patients nearly
// always share -1: the merge keeps every entry and every sum.
TEST_F(DMPersDelTest, AMergeKeepsEveryAccountEntry) {
  // Both patients own an entry -1 and an entry 1, so the numbers clash for hand entries and for
  // computed ones alike.
  ExecCommitted({"INSERT INTO PERSACCOUNT (PRS_ID, PRSACC_NMB, PRSACC_SM_DB) VALUES (100, -1, 500)",
                 "INSERT INTO PERSACCOUNT (PRS_ID, PRSACC_NMB, PRSACC_SM_DB) VALUES (100, -2, 300)",
                 "INSERT INTO PERSACCOUNT (PRS_ID, PRSACC_NMB, PRSACC_SM_DB, PRSACC_SM_CR) VALUES (100, 1, 0, 50)",
                 "INSERT INTO PERSACCOUNT (PRS_ID, PRSACC_NMB, PRSACC_SM_DB) VALUES (200, -1, 100)",
                 "INSERT INTO PERSACCOUNT (PRS_ID, PRSACC_NMB, PRSACC_SM_DB, PRSACC_SM_CR) VALUES (200, 1, 0, 70)"});
  AddVisit(1, cIvanova, "10.01.2024 10:00", "8");  // moves, with its diagnosis
  ASSERT_TRUE(Dm->DelPrsWithReplace(cIvanova, cPetrov, Err)) << Err.toStdString();
  // Three entries of cIvanova and two of cPetrov make five. If equal numbers were taken for the
  // same entry, fewer would be left.
  EXPECT_EQ(Count("PERSACCOUNT", "PRS_ID = 200"), 5);
  EXPECT_EQ(Count("PERSACCOUNT", "PRS_ID = 100"), 0);
  // Debits are 500 + 300 + 100 = 900, and the credits below are 50 + 70 = 120.
  EXPECT_EQ(Scalar("SELECT SUM(PRSACC_SM_DB) FROM PERSACCOUNT WHERE PRS_ID = 200").toDouble(), 900.0);
  EXPECT_EQ(Scalar("SELECT SUM(COALESCE(PRSACC_SM_CR, 0)) FROM PERSACCOUNT WHERE PRS_ID = 200").toDouble(), 120.0);
  // Hand entries stay negative (they survive a recalculation), computed ones positive.
  EXPECT_EQ(Count("PERSACCOUNT", "PRS_ID = 200 AND PRSACC_NMB < 0"), 3);
  // Visits must still move when account numbers clash, so both are checked in one merge.
  EXPECT_EQ(OwnerOf("VISITMED", "VISMD_CD", 1), cPetrov);
  EXPECT_EQ(OwnerOf("VISITDS", "VISDS_ID", 1), cPetrov);
}

// Nothing but the patient's policies and name records goes with an erase:
// each row naming him elsewhere refuses it, naming its table.
TEST_F(DMPersDelTest, AnEraseIsRefusedWhileARowNamesThePatient) {
  // The column that names the patient differs by table: PRS_CD, PRS_ID or HSPSH_PRS_ID_1. A table
  // added to the erase check can be covered by one more line here, with an insert that names
  // patient 100.
  const struct {
    const char* Table;
    const char* Insert;
  } rows[] = {
      {"PERSCURS", "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD) VALUES (1, 100)"},
      {"PERSSLUCH", "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD) VALUES (1, 100)"},
      {"PERSUSL", "INSERT INTO PERSUSL (PRSUSL_ID, PRS_ID) VALUES (1, 100)"},
      {"PERSCRD", "INSERT INTO PERSCRD (PRS_CD, PRSCRD_NMB) VALUES (100, '1')"},
      {"CONTRACT", "INSERT INTO CONTRACT (CNTRCT_ID, PRS_ID) VALUES (1, 100)"},
      {"HOSPSHEET", "INSERT INTO HOSPSHEET (HSPSH_ID, HSPSH_PRS_ID_1) VALUES (1, 100)"},
      {"EPMR", "INSERT INTO EPMR (EPMR_ID, PRS_ID) VALUES (1, 100)"},
      {"PERSDIR", "INSERT INTO PERSDIR (PRSDIR_CD, PRS_CD) VALUES (1, 100)"},
      {"PERSDISP", "INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD) VALUES (1, 100)"},
  };
  // These two rows stay through the whole loop. Neither may cause a refusal: the policy goes with
  // the patient at the end, and the log row outlives him.
  ExecCommitted({"INSERT INTO PERSINS (PRSINS_ID, PRS_CD) VALUES (1, 100)",
                 "INSERT INTO LOGCHANGE (LGCH_TABLE_NAME, LGCH_ACTION, PRS_ID) VALUES ('PERSON', 'U', 100)"});
  for (const auto& r : rows) {
    SCOPED_TRACE(r.Table);
    ExecCommitted({QString::fromLatin1(r.Insert)});
    EXPECT_FALSE(Dm->ErasePrs(cIvanova, Err));
    // The full text is compared, so the refusal has to name the very table that holds the row.
    EXPECT_EQ(Err, QStringLiteral("Для текущей записи существует зависимая запись в таблице %1.").arg(QLatin1String(r.Table)));
    EXPECT_EQ(Count("PERSON", "PRS_CD = 100"), 1);
    EXPECT_EQ(Count("PERSINS", "PRS_CD = 100"), 1);
    EXPECT_EQ(Count("PERSHIST", "PRS_ID = 100"), 1);
    // Clears the table before the next round. A row left behind could refuse the next erase under
    // the wrong table name.
    ExecCommitted({QStringLiteral("DELETE FROM %1").arg(QLatin1String(r.Table))});
  }
  ASSERT_TRUE(Dm->ErasePrs(cIvanova, Err)) << Err.toStdString();
  // Counts cannot be negative, so a sum of 0 means that all three are 0.
  EXPECT_EQ(Count("PERSON", "PRS_CD = 100") + Count("PERSINS", "PRS_CD = 100") + Count("PERSHIST", "PRS_ID = 100"), 0);
  EXPECT_EQ(Count("LOGCHANGE", "PRS_ID = 100"), 1);  // the change log stays as written
}

TEST_F(DMPersDelTest, DependantsListEveryTableInItsOrder) {
  QStringList lines;
  ASSERT_TRUE(Dm->CountPrsDependants(cPetrov, lines, Err)) << Err.toStdString();
  // A table without rows still gets its line with 0, and empty strings separate the groups. The
  // whole list is compared, so a change in order, wording or separators fails here.
  const QStringList expected{
      "Договор: 0 записи(ей)", "Экстренное извещение: 0 записи(ей)", "Больничный лист: 0 записи(ей)",
      "Контрацепция: 0 записи(ей)", "Карточка пациента: 0 записи(ей)", "", "Курс лечения: 0 записи(ей)", "",
      "Направление: 0 записи(ей)", "Диспансерный учет: 0 записи(ей)", "Страховой полис: 0 записи(ей)",
      "Семья: 0 записи(ей)", "Льгота: 0 записи(ей)", "Законченный случай лечения: 0 записи(ей)",
      "Социальный статус: 0 записи(ей)", "", "Посещение врача: 0 записи(ей)", "", "Реестр: 0 записи(ей)"};
  EXPECT_EQ(lines, expected);
  AddVisit(1, cPetrov, "10.01.2024", "NULL");
  ASSERT_TRUE(Dm->CountPrsDependants(cPetrov, lines, Err)) << Err.toStdString();
  const int at = lines.indexOf(QStringLiteral("Посещение врача: 1 записи(ей)"));
  // indexOf gives -1 when the line is missing, and stopping here keeps the next checks from
  // reading unrelated lines.
  ASSERT_GE(at, 0) << lines.join('\n').toStdString();
  // Details follow their count line, the visit indented by two spaces and its diagnosis by four.
  // The kind and character are blank because AddVisit fills in only the diagnosis code.
  EXPECT_TRUE(lines[at + 1].startsWith(QStringLiteral("  Дата: 10.01.2024"))) << lines[at + 1].toStdString();
  EXPECT_TRUE(lines[at + 2].startsWith(QStringLiteral("    DS: I10; Вид: ; Характер: "))) << lines[at + 2].toStdString();
}
