// The employers of the reference data module on a fresh database: the tree
// table and its request departments, the code alignment, the delete of a
// request department and the XML export of the job categories.
#include "DMRefFixture.h"

#include <QFile>
#include <QTemporaryDir>

#include "ClientDataSet.h"
#include "ErrorCatcher.h"

namespace {

class DMRefJobTest : public DMRefBooksTest {
protected:
  const QString Order = QStringLiteral("LPAD(JOB_CD_JOIN, 6, '0')");
  // "id:level" of the shown rows.
  QString Shown() {
    TClientDataSet* t = Dm->mtEhJob;
    QStringList out;
    for (int r = 0; r < t->RecordCount(); ++r)
      out << QStringLiteral("%1:%2").arg(t->RowValue(r, 0).toInt()).arg(t->RowNodeLevel(r));
    return out.join(' ');
  }
  void SeedTree() {
    ExecCommitted({"INSERT INTO JOB (JOB_ID, JOB_CD, JOB_NAME, JOB_LEV, JOB_CD_JOIN) VALUES (1, '000002', 'Завод', 0, '000002')",
                   "INSERT INTO JOB (JOB_ID, JOB_CD, JOB_NAME, JOB_LEV, JOB_ID_PAR, JOB_CD_JOIN) "
                   "VALUES (2, '000001', 'Цех', 1, 1, '000002/000001')",
                   "INSERT INTO JOB (JOB_ID, JOB_CD, JOB_NAME, JOB_LEV, JOB_ID_PAR, JOB_CD_JOIN) "
                   "VALUES (3, '000001', 'Участок', 2, 2, '000002/000001/000001')",
                   "INSERT INTO JOB (JOB_ID, JOB_CD, JOB_NAME, JOB_LEV, JOB_CD_JOIN) VALUES (4, '000001', 'Школа', 0, '000001')",
                   "INSERT INTO REQUEST (RQST_ID, JOB_ID) VALUES (7, 1)",
                   "INSERT INTO REQUESTPODR (RQSTP_ID, RQST_ID, RQSTP_NAME) VALUES (70, 7, 'Бухгалтерия')",
                   "INSERT INTO REQUESTPODR (RQSTP_ID, RQST_ID, RQSTP_NAME) VALUES (71, 7, 'Администрация')"});
  }
};

TEST_F(DMRefJobTest, RefreshLoadsTheTreeAndReturnsToTheKey) {
  SeedTree();
  ASSERT_TRUE(Dm->RefreshJob(VarNull(), VarNull(), Order));
  EXPECT_EQ(Shown(), "4:0 1:0");  // collapsed, in the order of the joined codes
  Dm->mtEhJob->FullExpand();
  EXPECT_EQ(Shown(), "4:0 1:0 2:1 3:2");
  ASSERT_TRUE(Dm->RefreshJob(3, VarNull(), Order));
  EXPECT_EQ(Dm->mtEhJob->FieldByName("JOB_ID")->AsInteger(), 3);
  EXPECT_EQ(Shown(), "4:0 1:0 2:1 3:2");  // the expansion stays the table's default
  ASSERT_TRUE(Dm->RefreshJob(VarNull(), VarNull(), QStringLiteral("JOB_NAME DESC")));
  EXPECT_EQ(Dm->mtEhJob->FieldByName("JOB_ID")->AsInteger(), 3);  // the current key is kept
  EXPECT_EQ(Shown(), "4:0 1:0 2:1 3:2");
  EXPECT_EQ(Dm->mtEhJob->FieldByName("JOB_BUDGET")->DisplayText(), "");
  QString descr;
  Dm->GetJobDescr(descr);
  EXPECT_EQ(descr, "000001 Участок");
  // The request departments follow the current employer.
  EXPECT_TRUE(Dm->IBqryRqstPodr->IsEmpty());
  ASSERT_TRUE(Dm->mtEhJob->Locate("JOB_ID", 1));
  EXPECT_EQ(Dm->IBqryRqstPodr->RecordCount(), 2);
  EXPECT_EQ(Dm->IBqryRqstPodr->FieldByName("RQSTP_NAME")->AsString(), "Администрация");
  Dm->mtEhJob->Close();
  EXPECT_FALSE(Dm->IBqryRqstPodr->Active());
  ErrorCatcher errors;
  EXPECT_FALSE(Dm->RefreshJob(VarNull(), VarNull(), QStringLiteral("NO_SUCH_COLUMN")));
  EXPECT_EQ(errors.Messages.size(), 1);
}

TEST_F(DMRefJobTest, AlignmentPadsShortCodesUnlessThePaddedCodeIsTaken) {
  const struct {
    const char* name;
    QStringList codes;
    QString aligned;
  } cases[] = {
      {"padded to the longest", {"7", "12", "004"}, "007,012,004"},
      {"a taken code stays", {"7", "007", "12"}, "7,007,012"},
      {"already aligned", {"001", "002"}, "001,002"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QStringList sql{"DELETE FROM JOB"};
    for (int i = 0; i < c.codes.size(); ++i)
      sql << QStringLiteral("INSERT INTO JOB (JOB_ID, JOB_CD, JOB_NAME, JOB_LEV) VALUES (%1, '%2', 'П', 0)").arg(i + 1).arg(c.codes[i]);
    ExecCommitted(sql);
    ASSERT_TRUE(Dm->AlignJobCodes());
    EXPECT_EQ(Text("SELECT LIST(JOB_CD, ',') FROM (SELECT JOB_CD FROM JOB ORDER BY JOB_ID)"), c.aligned);
  }
  // A failing update rolls everything back.
  ExecCommitted({"DELETE FROM JOB", "INSERT INTO JOB (JOB_ID, JOB_CD, JOB_NAME) VALUES (1, '7', 'П')",
                 "INSERT INTO JOB (JOB_ID, JOB_CD, JOB_NAME) VALUES (2, '012', 'П')"});
  auto lock = LockRows("JOB");
  ErrorCatcher errors;
  EXPECT_FALSE(Dm->AlignJobCodes());
  lock.reset();
  EXPECT_EQ(Text("SELECT JOB_CD FROM JOB WHERE JOB_ID = 1"), "7");
  EXPECT_EQ(errors.Messages.size(), 1);
}

TEST_F(DMRefJobTest, RequestDepartmentDeleteMovesTheCasesToTheReplacement) {
  SeedTree();
  ExecCommitted({"INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, RQSTP_ID) VALUES (100, 1, 70)",
                 "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, RQSTP_ID) VALUES (101, 1, 71)"});
  ASSERT_TRUE(Dm->DoDeleteRqstPodr(70, 2));
  EXPECT_EQ(Text("SELECT JOBPODR_ID || '/' || COALESCE(RQSTP_ID, 0) FROM PERSSLUCH WHERE PRSSL_ID = 100"), "2/0");
  EXPECT_EQ(Count("REQUESTPODR", "WHERE RQSTP_ID = 70"), 0);
  ASSERT_TRUE(Dm->DoDeleteRqstPodr(71, -1));
  EXPECT_EQ(Text("SELECT COALESCE(JOBPODR_ID, 0) || '/' || RQSTP_ID FROM PERSSLUCH WHERE PRSSL_ID = 101"), "0/71");
  EXPECT_EQ(Count("REQUESTPODR"), 0);
}

TEST_F(DMRefJobTest, CategoryExportWritesParentsFirstInWindows1251) {
  ExecCommitted({"INSERT INTO CATEGJOB (CTGJB_ID, CTGJB_CD, CTGJB_NAME, CTGJB_LEV, CTGJB_CD_JOIN, CTGJB_NAME_JOIN) "
                 "VALUES (5, '02', 'Рабочие', 0, '02', 'Рабочие')",
                 "INSERT INTO CATEGJOB (CTGJB_ID, CTGJB_CD, CTGJB_NAME, CTGJB_ID_PAR, CTGJB_LEV, CTGJB_CD_JOIN, CTGJB_NAME_JOIN) "
                 "VALUES (6, '01', 'Цех', 5, 1, '02/01', 'Рабочие/Цех')",
                 "INSERT INTO CATEGJOB (CTGJB_ID, CTGJB_CD, CTGJB_NAME, CTGJB_LEV, CTGJB_CD_JOIN, CTGJB_NAME_JOIN) "
                 "VALUES (4, '03', 'Учащиеся', 0, '03', 'Учащиеся')"});
  QTemporaryDir dir;
  const QString file = dir.filePath("categjob.xml");
  bool ok = false;
  Dm->ExportCategJobXml(file, ok);
  ASSERT_TRUE(ok);
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"Windows-1251\" standalone=\"yes\"?>")) << bytes.left(80).data();
  EXPECT_TRUE(bytes.contains("\xD0\xE0\xE1\xEE\xF7\xE8\xE5"));  // "Рабочие" in Windows-1251
  const QByteArray recs = bytes.mid(bytes.indexOf("<REC"));
  const QByteArray first = "<REC CTGJB_ID=\"5\" CTGJB_LEV=\"0\" CTGJB_CD=\"02\"";
  const QByteArray child = "<REC CTGJB_ID=\"6\" CTGJB_ID_PAR=\"5\" CTGJB_LEV=\"1\" CTGJB_CD=\"01\"";
  EXPECT_TRUE(recs.startsWith(first)) << recs.data();
  EXPECT_GT(recs.indexOf(child), recs.indexOf("CTGJB_ID=\"4\""));  // the top level first
  EXPECT_EQ(recs.count("CTGJB_ID_PAR"), 1);
}

}  // namespace
