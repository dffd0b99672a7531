// The correction that closes a patient's overlapping open social-status
// periods, on the write transaction as the data check runs it.
#include "DbFixture.h"
#include "DMObj.h"
#include "IBTransaction.h"
#include "StrList.h"
#include "UnPrsScSt.h"

#include <gtest/gtest.h>

class PrsScStTest : public DbTest {};

// One table: the periods stored, the end dates after the correction, and
// the log lines of the updates in the order they ran.
TEST_F(PrsScStTest, CloseOverlapsClosesOpenPeriodsBeforeTheNextStart) {
  struct TPeriod {
    int Id;
    const char* Beg;
    const char* End;  // "NULL" when open
  };
  struct Case {
    const char* Name;
    std::vector<TPeriod> Periods;
    const char* Ends;  // id=end after the correction, by id
    std::vector<int> Updated;  // ids in the order of the updates
  } const cases[] = {
      {"three open", {{1, "01.01.2021", "NULL"}, {2, "01.03.2021", "NULL"}, {3, "01.06.2021", "NULL"}},
       "1=2021-02-28;2=2021-05-31;3=NULL", {2, 1}},
      {"a set end kept", {{1, "01.01.2021", "'15.03.2021'"}, {2, "01.03.2021", "NULL"}, {3, "01.06.2021", "NULL"}},
       "1=2021-03-15;2=2021-05-31;3=NULL", {2}},
      {"one period", {{1, "01.01.2021", "NULL"}}, "1=NULL", {}},
      {"none", {}, "", {}},
      {"equal start dates", {{1, "01.01.2021", "NULL"}, {2, "01.01.2021", "NULL"}, {3, "01.06.2021", "NULL"}, {4, "01.06.2021", "NULL"}},
       "1=2021-05-31;2=2021-05-31;3=NULL;4=NULL", {1, 2}},
  };
  ExecCommitted({QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '01.01.1990')")});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    QStringList rows{QStringLiteral("DELETE FROM PERSSOCST")};
    for (const TPeriod& p : c.Periods)
      rows << QStringLiteral("INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, SCST_ID, PRSSCST_DT_BEG, PRSSCST_DT_END) VALUES (%1, 1, %1, '%2', %3)")
                  .arg(p.Id)
                  .arg(QLatin1String(p.Beg), QLatin1String(p.End));
    ExecCommitted(rows);
    TPrsScStLst lst(DtMdObj());
    lst.SetOwnerId(1);
    ASSERT_TRUE(lst.LoadAll()) << lst.LastError().toStdString();
    DtMdObj()->IBTrWrite()->StartTransaction();
    TStringList log;
    QString error;
    EXPECT_TRUE(lst.CloseOverlaps(error, &log)) << error.toStdString();
    DtMdObj()->IBTrWrite()->Commit();
    EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT LIST(PRSSCST_ID || '=' || COALESCE(PRSSCST_DT_END, 'NULL'), ';') FROM "
                                            "(SELECT * FROM PERSSOCST ORDER BY PRSSCST_ID)"))
                  .toString()
                  .toStdString(),
              c.Ends);
    ASSERT_EQ(log.Count(), int(c.Updated.size()));
    for (int i = 0; i < log.Count(); ++i)
      EXPECT_TRUE(log.Strings(i).startsWith(QStringLiteral("  Код: 1, Соц стат: %1;").arg(c.Updated[size_t(i)]))) << log.Strings(i).toStdString();
  }
}

// A failing update (the row held by another transaction) stops the walk
// with that period's error, after the later period was written.
TEST_F(PrsScStTest, CloseOverlapsStopsAtAFailingUpdate) {
  ExecCommitted({QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '01.01.1990')"),
                 QStringLiteral("INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, PRSSCST_DT_BEG) VALUES (1, 1, '01.01.2021')"),
                 QStringLiteral("INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, PRSSCST_DT_BEG) VALUES (2, 1, '01.03.2021')"),
                 QStringLiteral("INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, PRSSCST_DT_BEG) VALUES (3, 1, '01.06.2021')")});
  TPrsScStLst lst(DtMdObj());
  lst.SetOwnerId(1);
  ASSERT_TRUE(lst.LoadAll()) << lst.LastError().toStdString();
  auto otherDb = OpenConnection();
  TDtMdObj other(nullptr, otherDb.get());
  other.IBTrWrite()->StartTransaction();
  ASSERT_TRUE(other.ExecSql(QStringLiteral("UPDATE PERSSOCST SET SCST_ID = 9 WHERE PRSSCST_ID = 1")));
  DtMdObj()->IBTrWrite()->StartTransaction();
  TStringList log;
  QString error;
  EXPECT_FALSE(lst.CloseOverlaps(error, &log));
  EXPECT_TRUE(error.contains(QStringLiteral("update conflicts with concurrent update"))) << error.toStdString();
  EXPECT_EQ(log.Count(), 1);  // the second period, written before
  DtMdObj()->IBTrWrite()->Rollback();
  other.IBTrWrite()->Rollback();
}

// The find: a status starting on or after a stored one's start is present
// and not written, an earlier one is inserted with status and dates.
TEST_F(PrsScStTest, NewStatusOnlyBeforeEveryStoredOne) {
  ExecCommitted({QStringLiteral("INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '01.01.1990')"),
                 QStringLiteral("INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, SCST_ID, PRSSCST_DT_BEG) VALUES (500, 1, 2, '01.03.2021')")});
  DtMdObj()->IBTrWrite()->StartTransaction();
  TPrsScSt later(DtMdObj());
  later.SetOwnerId(1);
  later.SetDtBeg(QDate(2021, 6, 1));
  later.SetScStId(3);
  ASSERT_TRUE(later.Post(nullptr)) << later.LastError().toStdString();
  EXPECT_FALSE(later.Inserted());
  EXPECT_TRUE(later.Found());
  EXPECT_EQ(later.Id(), 500);  // the stored key held
  later.SetDataSetState(dssEdit);  // the list's edit after the find changes nothing
  ASSERT_TRUE(later.Post(nullptr)) << later.LastError().toStdString();
  TPrsScSt earlier(DtMdObj());
  earlier.SetOwnerId(1);
  earlier.SetDtBeg(QDate(2021, 1, 1));
  earlier.SetScStId(4);
  TStringList log;
  ASSERT_TRUE(earlier.Post(&log)) << earlier.LastError().toStdString();
  EXPECT_TRUE(earlier.Inserted());
  DtMdObj()->IBTrWrite()->Commit();
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT LIST(SCST_ID || '|' || PRSSCST_DT_BEG, ';') FROM (SELECT * FROM PERSSOCST ORDER BY "
                                          "PRSSCST_DT_BEG)"))
                .toString(),
            QStringLiteral("4|2021-01-01;2|2021-03-01"));
  ASSERT_EQ(log.Count(), 1);
  EXPECT_EQ(log.Strings(0), QStringLiteral("  Код: 1, Соц стат: 4; Дата нач: '01.01.2021'; Дата кон: "));
}
