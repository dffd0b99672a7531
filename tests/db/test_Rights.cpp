// The rights the database holds, by what each user may do: a user of each
// program role with every grants flag 0, a registrar with the registry
// right, one with the reference right and an administrator (role
// RDB$ADMIN) run the same statements on users, powers of attorney, register
// passwords, period items, and the visits, visit services and cases dated
// inside an edit-locked and inside a closed period item.
#include "DbFixture.h"

#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "RowWriteCheck.h"

#include <gtest/gtest.h>

namespace {

// The users, in the order of the expected outcomes of a statement.
struct TActor {
  // The name Run connects with. SetUp hands GrantRoleUser the role and the flags but not this
  // name, so a name starting with U_ has to be U_ followed by its role, as U_RL_DOCTR is for
  // RL_DOCTR.
  const char* User;
  // Given again when the connection is opened, since a role's rights hold in a session that names
  // the role. The value RDB$ADMIN also picks its own branch in SetUp.
  const char* Role;
  // The grants flags written to the user's USGRANT row. The administrator's are not read: SetUp
  // writes four literal zeros for that actor, so what ADM1 may do comes from the role.
  TUserFlags Flags;
};
// An actor's place here is the place of its character in TCase::Outcomes: in "RRR+R+" the two '+'
// are REG_REESTR (fourth) and ADM1 (sixth). A new or moved actor changes the outcome string of
// every case. ADM1 has to stay last, because the grant it commits changes the snapshot that the
// actors before it are compared with.
const TActor cActors[] = {
    {"U_RL_ULVAS", "RL_ULVAS", {0, 0, 0, 0}},   {"U_RL_DOCTR", "RL_DOCTR", {0, 0, 0, 0}},
    {"U_RL_REGST", "RL_REGST", {0, 0, 0, 0}},   {"REG_REESTR", "RL_REGST", {1, 0, 0, 0}},
    {"REG_REF", "RL_REGST", {0, 0, 1, 0}},      {"ADM1", "RDB$ADMIN", {0, 0, 0, 0}},
};

// One statement (or a few in one transaction) and each actor's outcome:
// '+' done, 'P' refused by the rights, 'E' / 'C' the edit-locked / closed
// period's text, 'R' the period item's rights text.
struct TCase {
  const char* Name;
  // Run executes them in this order in one transaction and stops at the first refusal, so a later
  // statement may depend on an earlier one: the merge moves the visits only after the same
  // transaction has marked the patient deleted.
  QStringList Sql;
  // One character for each entry of cActors, compared as a whole string, so a failure shows the
  // outcomes of all six users side by side.
  const char* Outcomes;
  bool Ddl = false;  // refused only at commit: committed when done
};

// The three texts are looked for inside the engine's longer message and have to match the
// database's own wording. The edit-lock and the closed text begin alike, but neither contains the
// other, so the order in which Run tests them does not change the outcome.
const QString cEditText = QStringLiteral("Запись попадает в диапазон дат отчетного периода с запретом на изменение");
const QString cClosedText = QStringLiteral("Запись попадает в диапазон дат закрытого отчетного периода");
const QString cRightsText = QStringLiteral("Изменение отчетного периода разрешено только пользователю с доступом к реестру");

// Both tests change nothing lasting but the role granted in one case: the statements run as the
// tested users are rolled back, so one set of rows serves all cases and actors.
class Rights : public DbTest {
protected:
  void SetUp() override {
    // The rows are committed because each actor works on a connection of its own, which would not
    // see pending ones. The period items come after the visits, services and cases: once March is
    // closed, even an administrator's insert into it is refused. The generator is moved to 10 so
    // that the user numbers drawn for the actors' rows do not meet the explicit number 1 of OTHER.
    DbTest::SetUp();
    // Item 1 closed (March 2024), item 2 edit-locked (April); in each month
    // a visit (10, 20) with a service (11, 21) and a case (12, 22).
    ExecCommitted({
        "INSERT INTO USGRANT (USER_ID, USER_NAME, USER_DESCR) VALUES (1, 'OTHER', 'Другой')",
        "INSERT INTO USGRCRM (USER_ID, CRM_PASSWORD) VALUES (1, '77')",
        "SET GENERATOR GEN_USER_ID TO 10",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '01.02.1980')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (2, '01.02.1981')",
        "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT) VALUES (10, 1, '05.03.2024 10:00')",
        "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT) VALUES (20, 1, '05.04.2024 10:00')",
        "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, VISUSL_QTY) VALUES (11, 10, 1, 1)",
        "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, VISUSL_QTY) VALUES (21, 20, 1, 1)",
        "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, PRSSL_DT_BEG, PRSSL_DT_END) VALUES (12, 1, '01.03.2024', '10.03.2024')",
        "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, PRSSL_DT_BEG, PRSSL_DT_END) VALUES (22, 1, '01.04.2024', '10.04.2024')",
        "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD) VALUES (13, 11, 1, 'J069')",
        "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, PRSCS_DT_BEG, PRSCS_DT_END) VALUES (14, 1, '01.03.2024', '10.03.2024')",
        "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, OSSIDHDITM_DT_BEG, OSSIDHDITM_DT_END, OSSIDHDITM_CLOSED, "
        "OSSIDHDITM_EDIT_CLOSED) VALUES (1, '01.03.2024', '31.03.2024', 1, 1)",
        "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, OSSIDHDITM_DT_BEG, OSSIDHDITM_DT_END, OSSIDHDITM_CLOSED, "
        "OSSIDHDITM_EDIT_CLOSED) VALUES (2, '01.04.2024', '30.04.2024', 0, 1)",
        "GRANT RDB$ADMIN TO USER ADM1",
    });
    // Three ways to set up an actor: the administrator, whose role is granted above, gets only the
    // USGRANT row; a U_ user is made by GrantRoleUser; the two registrars with one flag share the
    // role RL_REGST and so need names of their own and an explicit grant.
    for (const TActor& a : cActors) {
      if (QLatin1String(a.Role) == QLatin1String("RDB$ADMIN")) {
        ExecCommitted({QStringLiteral("INSERT INTO USGRANT (USER_NAME, REESTR_ENABLED, REPORT_ENABLED, REFERENCE_ENABLED, "
                                      "ANONIM_ENABLED) VALUES ('%1', 0, 0, 0, 0)").arg(QLatin1String(a.User))});
      } else if (QLatin1String(a.User).startsWith(QLatin1String("U_"))) {
        GrantRoleUser(Db(), QLatin1String(a.Role), a.Flags);
      } else {
        // The role and the USGRANT row go in together. The values follow the column list, so %2 to
        // %5 are the registry, report, reference and anonymous flags; for REG_REF the row ends in
        // 0, 0, 1, 0.
        ExecCommitted({QStringLiteral("GRANT %1 TO USER %2").arg(QLatin1String(a.Role), QLatin1String(a.User)),
                       QStringLiteral("INSERT INTO USGRANT (USER_NAME, REESTR_ENABLED, REPORT_ENABLED, REFERENCE_ENABLED, "
                                      "ANONIM_ENABLED) VALUES ('%1', %2, %3, %4, %5)")
                           .arg(QLatin1String(a.User))
                           .arg(a.Flags.Reestr)
                           .arg(a.Flags.Report)
                           .arg(a.Flags.Reference)
                           .arg(a.Flags.Anonim)});
      }
    }
  }
  // What the statements may change, read as SYSDBA.
  QString Snapshot() const {
    // Each query folds one table into a single value, so two states can be compared as one string.
    // A statement on a further table needs its query here, otherwise a change left behind in that
    // table goes unnoticed.
    QStringList parts;
    // COALESCE guards the nullable columns: joining a NULL makes the whole text of the row NULL,
    // LIST skips it, and a change in that row would not show. The privileges of type 'M' are role
    // memberships, which the grant case changes.
    for (const char* sql :
         {"SELECT LIST(USER_ID || USER_NAME || COALESCE(USER_DESCR, '') || COALESCE(REESTR_ENABLED, '') || "
          "COALESCE(ANONIM_ENABLED, '')) FROM (SELECT * FROM USGRANT ORDER BY USER_ID)",
          "SELECT COUNT(*) FROM USGRLICENSE", "SELECT LIST(USER_ID || CRM_PASSWORD) FROM USGRCRM",
          "SELECT LIST(OSSIDHDITM_ID || OSSIDHDITM_CLOSED || OSSIDHDITM_EDIT_CLOSED || OSSIDHDITM_DT_BEG) FROM "
          "(SELECT * FROM OSSIDHDITM ORDER BY 1)",
          "SELECT LIST(VISMD_CD || PRS_CD || VIS_DT || COALESCE(VISMD_WEIGHT, '')) FROM (SELECT * FROM VISITMED ORDER BY 1)",
          "SELECT LIST(VISUSL_ID || VISMD_CD || USL_CD || VISUSL_QTY || COALESCE(OSSIDHDITM_ID, '')) FROM "
          "(SELECT * FROM VISITUSL ORDER BY 1)",
          "SELECT LIST(PRSSL_ID || PRS_CD || PRSSL_DT_END || COALESCE(PRSSL_WORK_LENGTH, '')) FROM "
          "(SELECT * FROM PERSSLUCH ORDER BY 1)",
          "SELECT LIST(TRIM(RDB$USER) || TRIM(RDB$RELATION_NAME)) FROM RDB$USER_PRIVILEGES WHERE RDB$PRIVILEGE = 'M'",
          "SELECT LIST(PRS_CD || COALESCE(REC_STATUS, '')) FROM PERSON"})
      parts << ValueCommitted(QLatin1String(sql)).toString();
    // The separator keeps the end of one table's text from running into the start of the next.
    return parts.join(QLatin1Char('|'));
  }
  // The actor's outcome of the case (see TCase), the database left as it was
  // unless the statement was a grant that was done.
  QChar Run(const TActor& a, const TCase& c, QString& error) {
    // Every run opens a fresh connection under the actor's name and role. The connection is
    // declared before the transaction and the statement, so it is destroyed after both of them.
    const auto db = OpenConnection(QLatin1String(a.User), QLatin1String(a.Role));
    TIBTransaction tr;
    tr.SetDefaultDatabase(db.get());
    TIBSQL q;
    q.SetTransaction(&tr);
    tr.StartTransaction();
    // What the engine lets each role write is the subject: the test's own statements.
    const TFixtureWrites fixture;
    try {
      // The first statement that is refused throws and ends the loop, so a '+' means that the
      // whole list went through.
      for (const QString& sql : c.Sql) {
        q.SetSQL(sql);
        q.ExecQuery();
        q.Close();
      }
      // A refused GRANT shows up only at the commit, so the commit has to happen inside the try
      // block. The other statements have shown their outcome by now and are rolled back, which
      // gives the next actor the same rows.
      if (c.Ddl) tr.Commit();
      else tr.Rollback();
      return QLatin1Char('+');
    } catch (const std::exception& e) {
      error = QString::fromUtf8(e.what());
      // The failure may have come from a statement or from the commit, so the transaction is asked
      // whether it is still open. The statement is closed before the rollback, as it may still
      // belong to the failed execution.
      if (tr.InTransaction()) {
        q.Close();
        tr.Rollback();
      }
    }
    // The triggers' own texts are tested before the engine's general ones, so a refusal is named
    // by its rule where one of the three texts is present.
    if (error.contains(cEditText)) return QLatin1Char('E');
    if (error.contains(cClosedText)) return QLatin1Char('C');
    if (error.contains(cRightsText)) return QLatin1Char('R');
    // Two wordings stand for missing rights: "no permission" for access to a table and "GRANT
    // failed" for handing on a role.
    if (error.contains(QLatin1String("no permission")) || error.contains(QLatin1String("GRANT failed")))
      return QLatin1Char('P');
    // No expected string holds '?', so an error that fits none of the known texts fails the case,
    // and the caller prints its message.
    return QLatin1Char('?');
  }
};

// Two outcomes show how the rules combine. Moving visit 20 from April into March gives "EEECEE":
// five users already fail on the edit lock of the old date, and only the registry right gets past
// it to the closed month. The administrator's rights on users and period items do not lift the
// edit lock either. A service's replacement in the closed month gives "CCCC++": it takes the
// reference right or the administrator, and the registry right does not help.
TEST_F(Rights, EachRoleRefused) {
  //                                     ULVAS DOCTR REGST REESTR REF ADMIN
  const TCase cases[] = {
      {"raise one's own flags", {"UPDATE USGRANT SET REESTR_ENABLED = 1, ANONIM_ENABLED = 1 WHERE USER_NAME = CURRENT_USER"},
       "PPPPP+"},
      {"write another's grants row", {"UPDATE USGRANT SET USER_DESCR = 'Я' WHERE USER_NAME = 'OTHER'"}, "PPPPP+"},
      {"give another a power of attorney",
       {"INSERT INTO USGRLICENSE (USER_ID, USGRLIC_DT_BEG, LPU_REPRES_HDR) VALUES (1, '01.01.2024', 'Я')"}, "PPPPP+"},
      {"grant a role", {"GRANT RL_ULVAS TO USER OTHER"}, "PPPPP+", true},
      {"read the register passwords", {"SELECT CRM_PASSWORD FROM USGRCRM"}, "PPPPP+"},
      {"clear the edit lock", {"UPDATE OSSIDHDITM SET OSSIDHDITM_EDIT_CLOSED = 0 WHERE OSSIDHDITM_ID = 2"}, "RRR+R+"},
      {"open the closed item", {"UPDATE OSSIDHDITM SET OSSIDHDITM_CLOSED = 0 WHERE OSSIDHDITM_ID = 1"}, "RRR+R+"},
      {"re-date the closed item", {"UPDATE OSSIDHDITM SET OSSIDHDITM_DT_BEG = '02.03.2024' WHERE OSSIDHDITM_ID = 1"},
       "RRR+R+"},
      {"delete the closed item", {"DELETE FROM OSSIDHDITM WHERE OSSIDHDITM_ID = 1"}, "RRR+R+"},
      // The edit-locked month: only the registry right writes it.
      {"insert a visit (edit-locked)", {"INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT) VALUES (30, 1, '06.04.2024')"},
       "EEE+EE"},
      {"update a visit (edit-locked)", {"UPDATE VISITMED SET VISMD_WEIGHT = 70 WHERE VISMD_CD = 20"}, "EEE+EE"},
      {"move a visit out of the edit-locked month", {"UPDATE VISITMED SET VIS_DT = '05.05.2024' WHERE VISMD_CD = 20"},
       "EEE+EE"},
      {"delete a visit (edit-locked)", {"DELETE FROM VISITMED WHERE VISMD_CD = 20"}, "EEE+EE"},
      {"insert a service (edit-locked)", {"INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD) VALUES (31, 20, 1)"},
       "EEE+EE"},
      {"update a service (edit-locked)", {"UPDATE VISITUSL SET VISUSL_QTY = 2 WHERE VISUSL_ID = 21"}, "EEE+EE"},
      {"delete a service (edit-locked)", {"DELETE FROM VISITUSL WHERE VISUSL_ID = 21"}, "EEE+EE"},
      {"insert a case (edit-locked)",
       {"INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, PRSSL_DT_BEG, PRSSL_DT_END) VALUES (32, 1, '01.04.2024', '02.04.2024')"},
       "EEE+EE"},
      {"update a case (edit-locked)", {"UPDATE PERSSLUCH SET PRSSL_WORK_LENGTH = 3 WHERE PRSSL_ID = 22"}, "EEE+EE"},
      {"delete a case (edit-locked)", {"DELETE FROM PERSSLUCH WHERE PRSSL_ID = 22"}, "EEE+EE"},
      // The closed month: nobody writes it.
      {"insert a visit (closed)", {"INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT) VALUES (30, 1, '06.03.2024')"},
       "CCCCCC"},
      {"update a visit (closed)", {"UPDATE VISITMED SET VISMD_WEIGHT = 70 WHERE VISMD_CD = 10"}, "CCCCCC"},
      {"move a visit into the closed month", {"UPDATE VISITMED SET VIS_DT = '06.03.2024' WHERE VISMD_CD = 20"},
       "EEECEE"},
      {"delete a visit (closed)", {"DELETE FROM VISITMED WHERE VISMD_CD = 10"}, "CCCCCC"},
      {"insert a service (closed)", {"INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD) VALUES (31, 10, 1)"},
       "CCCCCC"},
      {"update a service (closed)", {"UPDATE VISITUSL SET VISUSL_QTY = 2 WHERE VISUSL_ID = 11"}, "CCCCCC"},
      {"move a service from the closed month's visit", {"UPDATE VISITUSL SET VISMD_CD = 20 WHERE VISUSL_ID = 11"},
       "CCCCCC"},
      {"delete a service (closed)", {"DELETE FROM VISITUSL WHERE VISUSL_ID = 11"}, "CCCCCC"},
      {"insert a case (closed)",
       {"INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, PRSSL_DT_BEG, PRSSL_DT_END) VALUES (32, 1, '01.03.2024', '02.03.2024')"},
       "CCCCCC"},
      {"update a case (closed)", {"UPDATE PERSSLUCH SET PRSSL_WORK_LENGTH = 3 WHERE PRSSL_ID = 12"}, "CCCCCC"},
      {"delete a case (closed)", {"DELETE FROM PERSSLUCH WHERE PRSSL_ID = 12"}, "CCCCCC"},
      // The free updates of the closed month.
      {"the calculation's link and the contract sum",
       {"UPDATE VISITUSL SET OSSIDHDITM_ID = 1, VISUSL_SM_CR = 5, CNTRCTANNX_ID = 3 WHERE VISUSL_ID = 11",
        "UPDATE PERSSLUCH SET OSSIDHDITM_ID = 1, CNTRCTANNX_ID = 3 WHERE PRSSL_ID = 12"},
       "++++++"},
      {"a service's replacement", {"UPDATE VISITUSL SET USL_CD = 2 WHERE VISUSL_ID = 11"}, "CCCC++"},
      {"the replacement with a held column", {"UPDATE VISITUSL SET USL_CD = 2, VISUSL_QTY = 3 WHERE VISUSL_ID = 11"},
       "CCCCCC"},
      {"a merge away from a patient marked deleted",
       {"UPDATE PERSON SET REC_STATUS = 'D' WHERE PRS_CD = 1",
        "UPDATE VISITMED SET PRS_CD = 2 WHERE PRS_CD = 1", "UPDATE PERSSLUCH SET PRS_CD = 2 WHERE PRS_CD = 1"},
       "++++++"},
      {"a patient moved away from one not deleted", {"UPDATE PERSSLUCH SET PRS_CD = 2 WHERE PRSSL_ID = 12"}, "CCCCCC"},
  };
  // The cases run in order on the same database. Only the role grant stays behind, and the
  // snapshot of the following case already includes it.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Taken once for the case, before its first actor, so every later comparison is with the state
    // the whole case began from.
    const QString before = Snapshot();
    QString outcomes;
    QStringList errors;
    for (const TActor& a : cActors) {
      QString error;
      const QChar o = Run(a, c, error);
      outcomes += o;
      if (o == QLatin1Char('?')) errors << QStringLiteral("%1: %2").arg(QLatin1String(a.User), error);
      // Checked after refusals too, so a statement that was refused but left part of its work
      // behind is found. The one exception is a grant that was done, which is committed and
      // therefore does change the snapshot.
      if (o != QLatin1Char('+') || !c.Ddl) EXPECT_EQ(Snapshot(), before) << a.User;
    }
    EXPECT_EQ(outcomes.toStdString(), c.Outcomes) << errors.join('\n').toStdString();
  }
}

// Every column of the closed month's visit, service, diagnosis, case and
// course is held: an administrator's update of any one of them is refused,
// but for the bookkeeping columns and the reference books' re-keying (a new
// column of these tables is held until it is named free).
TEST_F(Rights, EveryColumnOfTheDatedRecordsIsHeld) {
  // Columns that stay writable in the closed month in whichever of the tables has them.
  const QStringList bookkeeping{"OSSIDHDITM_ID", "VISUSL_SM_CR", "CNTRCTANNX_ID"};
  // Columns an administrator may still change in the closed month, by table. The lookup uses at(),
  // which throws for an unknown key, so each table in rows needs an entry, even an empty one like
  // that of VISITDS.
  const std::map<QString, QStringList> rekeyed{
      {"VISITMED", {"GRPZD_ID", "LPU_ID", "PODR_ID", "VISGL_CD"}},
      {"VISITUSL", {"OPER_ID", "USL_CD"}},
      {"VISITDS", {}},
      {"PERSSLUCH", {"DOCTSPC_ID_CREATE", "JOBPODR_ID", "LPU_ID", "PODR_ID", "USL_CD", "VISGL_ID"}},
      {"PERSCURS", {"LPU_ID", "LPU_ID_OUT", "PODR_ID", "PODR_ID_OUT", "USL_ID", "USL_ID_DAY"}}};
  // The row of each table that SetUp dated in March, the closed month.
  const std::map<QString, QString> rows{{"VISITMED", "VISMD_CD = 10"}, {"VISITUSL", "VISUSL_ID = 11"},
                                        {"VISITDS", "VISDS_ID = 13"},  {"PERSSLUCH", "PRSSL_ID = 12"},
                                        {"PERSCURS", "PRSCS_CD = 14"}};
  const auto admin = OpenConnection(QStringLiteral("ADM1"), QStringLiteral("RDB$ADMIN"));
  TIBTransaction tr;
  tr.SetDefaultDatabase(admin.get());
  TIBSQL q;
  q.SetTransaction(&tr);
  for (const auto& [table, where] : rows) {
    // Each column with a value of its type that differs from the row's.
    tr.StartTransaction();
    // The columns come from the catalogue and not from a list, so a column added to one of these
    // tables is tested without touching this code. The type number decides which literals can be
    // written to it.
    q.SetSQL(QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE FROM RDB$RELATION_FIELDS RF "
                            "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = '%1'")
                 .arg(table));
    std::vector<std::pair<QString, int>> columns;
    // The list is read to its end first, because the same statement object runs the updates below.
    for (q.ExecQuery(); !q.Eof(); q.Next()) columns.emplace_back(q.Fields(0).AsString(), q.Fields(1).AsInteger());
    q.Close();
    tr.Commit();
    // A wrong table name would give an empty list and a loop that checks nothing; more than five
    // columns shows that the catalogue was really read.
    ASSERT_GT(columns.size(), 5u) << table.toStdString();
    for (const auto& [column, type] : columns) {
      SCOPED_TRACE((table + '.' + column).toStdString());
      // Two literals per type: 12 is DATE, 35 TIMESTAMP, 14 and 37 are CHAR and VARCHAR, and the
      // rest take the numbers 2 and 1. The pair is cut at comma and blank, so neither literal may
      // contain that sequence.
      const QString other = type == 12 ? QStringLiteral("DATE '2001-01-02', DATE '2001-01-01'")
                            : type == 35 ? QStringLiteral("TIMESTAMP '2024-03-07 10:00', TIMESTAMP '2024-03-08 10:00'")
                            : (type == 14 || type == 37) ? QStringLiteral("'x', 'y'")
                                                         : QStringLiteral("2, 1");
      const QString first = other.section(QStringLiteral(", "), 0, 0), second = other.section(QStringLiteral(", "), 1, 1);
      const bool free = bookkeeping.contains(column) || rekeyed.at(table).contains(column);
      tr.StartTransaction();
      QString error;
      const TFixtureWrites fixture;
      try {
        // The update has to change the value, as a write of the same value need not count as a
        // change. A column holding the first literal gets the second, any other gets the first: 2
        // becomes 1, 5 becomes 2, and NULL becomes 2, because IS NOT DISTINCT FROM compares NULL
        // without yielding NULL.
        q.SetSQL(QStringLiteral("UPDATE %1 SET %2 = IIF(%2 IS NOT DISTINCT FROM %3, %4, %3) WHERE %5")
                     .arg(table, column, first, second, where));
        q.ExecQuery();
        q.Close();
      } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
        q.Close();
      }
      // Undone after each column, so the next update starts from the row still dated in March.
      tr.Rollback();
      // A free column has to be written without any error. A held one has to fail with the closed
      // period's text: another error, such as a broken reference or a value that does not fit,
      // does not count as the refusal.
      if (free) EXPECT_EQ(error, QString());
      else EXPECT_TRUE(error.contains(cClosedText)) << error.toStdString();
    }
  }
}

}  // namespace
