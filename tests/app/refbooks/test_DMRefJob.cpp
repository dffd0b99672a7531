// The employers of the reference data module on a fresh database: the tree
// table and its request departments, the picker's tree loaders, finding a
// row in a collapsed tree, the code alignment, the delete of a request
// department; the professions' and job categories' editing rules and the
// XML export of the job categories.
#include "DMRefFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "AppProc.h"
#include "AppType.h"
#include "ClientDataSet.h"
#include "ErrorCatcher.h"
#include "UnGlbVar.h"

namespace {

// Each test commits its own rows with ExecCommitted, drives one method or dataset of Dm and then
// compares what the dataset shows with what a separate query reads back from the tables. The
// refreshes take a key, a parent and an ORDER BY text, and the tests hold them to one contract: a
// given key becomes current, a null key keeps the current one. The employer tests share SeedTree
// and read the tree table through Shown, while the profession and category tests work on plain
// datasets and seed only their own tables.
class DMRefJobTest : public DMRefBooksTest {
protected:
  // LPAD also cuts a longer text to six characters, so '000002/000001' sorts as '000002'. The
  // expression therefore orders the roots and leaves the units of one branch equal; the tree table
  // puts those under their parents.
  const QString Order = QStringLiteral("LPAD(JOB_CD_JOIN, 6, '0')");
  // "id:level" of the shown rows.
  QString Shown() {
    TClientDataSet* t = Dm->mtEhJob;
    QStringList out;
    // RecordCount counts just the rows on show, so units in a collapsed branch are absent from the
    // result. Column 0 must stay JOB_ID for this to print ids.
    for (int r = 0; r < t->RecordCount(); ++r)
      out << QStringLiteral("%1:%2").arg(t->RowValue(r, 0).toInt()).arg(t->RowNodeLevel(r));
    return out.join(' ');
  }
  void SeedTree() {
    // The branch is 1 > 2 > 3, and 4 is a root without children. Root 4 has the lower code, so
    // ordering by id and ordering by code give different results. Both request departments hang on
    // employer 1 through request 7.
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
  // Row 3 lies two levels down. It can become current straight after the refresh because the
  // earlier FullExpand still holds for the reloaded rows.
  ASSERT_TRUE(Dm->RefreshJob(3, VarNull(), Order));
  EXPECT_EQ(Dm->mtEhJob->FieldByName("JOB_ID")->AsInteger(), 3);
  EXPECT_EQ(Shown(), "4:0 1:0 2:1 3:2");  // the expansion stays the table's default
  // A flat descending order by name would give 4, 2, 3, 1. The expected 4, 1, 2, 3 shows that the
  // order applies among siblings and that the parent link decides the rest.
  ASSERT_TRUE(Dm->RefreshJob(VarNull(), VarNull(), QStringLiteral("JOB_NAME DESC")));
  EXPECT_EQ(Dm->mtEhJob->FieldByName("JOB_ID")->AsInteger(), 3);  // the current key is kept
  EXPECT_EQ(Shown(), "4:0 1:0 2:1 3:2");
  EXPECT_EQ(Dm->mtEhJob->FieldByName("JOB_BUDGET")->DisplayText(), "");
  QString descr;
  Dm->GetJobDescr(descr);
  // The description uses the unit's own code and name, not the joined code '000002/000001/000001'.
  EXPECT_EQ(descr, "000001 Участок");
  // The request departments follow the current employer.
  EXPECT_TRUE(Dm->IBqryRqstPodr->IsEmpty());
  // Unit 3 has no request, so its department list was empty. Moving to employer 1 alone must
  // refill it, with no call to reopen the detail dataset.
  ASSERT_TRUE(Dm->mtEhJob->Locate("JOB_ID", 1));
  EXPECT_EQ(Dm->IBqryRqstPodr->RecordCount(), 2);
  // Department 71 comes first although 70 was inserted before it, so the list does not follow
  // insertion.
  EXPECT_EQ(Dm->IBqryRqstPodr->FieldByName("RQSTP_NAME")->AsString(), "Администрация");
  Dm->mtEhJob->Close();
  EXPECT_FALSE(Dm->IBqryRqstPodr->Active());
  ErrorCatcher errors;
  // A bad order text must not escape as an exception: the caller gets false, and the handler gets
  // exactly one message.
  EXPECT_FALSE(Dm->RefreshJob(VarNull(), VarNull(), QStringLiteral("NO_SUCH_COLUMN")));
  EXPECT_EQ(errors.Messages.size(), 1);
}

TEST_F(DMRefJobTest, TreeLoadersAndLocatingInACollapsedTree) {
  SeedTree();
  QTreeWidget tree;
  Dm->LoadJobTreeRoots(nullptr, &tree);
  // Prints "text id:parent:level:indicator". A null parent is printed as 0, and the last digit is
  // 1 when the node shows an expand mark.
  const auto node = [](QTreeWidgetItem* n) {
    const auto* d = dynamic_cast<const TNodeData*>(TreeNodeData(n));
    return QStringLiteral("%1 %2:%3:%4:%5")
        .arg(n->text(0))
        .arg(d->Id)
        .arg(VarToIntDef(d->ParentId, 0))
        .arg(d->Level)
        .arg(n->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator);
  };
  ASSERT_EQ(tree.topLevelItemCount(), 2);
  // No unit names 4 as its parent, so its node has no expand mark; employer 1 has one before its
  // children are loaded.
  EXPECT_EQ(node(tree.topLevelItem(0)), "000001: Школа 4:0:0:0");
  EXPECT_EQ(node(tree.topLevelItem(1)), "000002: Завод 1:0:0:1");
  QTreeWidgetItem* plant = tree.topLevelItem(1);
  // The second pass must still find one child: loading replaces the children of the node and does
  // not append to them.
  for (int round : {1, 2}) {  // read again on every expansion
    SCOPED_TRACE(round);
    Dm->LoadJobTreeChildren(nullptr, &tree, plant);
    ASSERT_EQ(plant->childCount(), 1);
    EXPECT_EQ(node(plant->child(0)), "000001: Цех 2:1:1:1");
  }
  Dm->LoadJobTreeChildren(nullptr, &tree, plant->child(0));
  EXPECT_EQ(node(plant->child(0)->child(0)), "000001: Участок 3:2:2:0");
  ClearTreeView(&tree);

  // A unit two levels down is found once its branch is opened.
  ASSERT_TRUE(Dm->RefreshJob(VarNull(), VarNull(), Order));
  EXPECT_EQ(Shown(), "4:0 1:0");
  // Units 1 and 2 have to be opened on the way to 3. Root 4 has nothing to open, so the whole tree
  // is on show afterwards.
  ASSERT_TRUE(Dm->LocateJob(3));
  EXPECT_EQ(Dm->mtEhJob->FieldByName("JOB_ID")->AsInteger(), 3);
  EXPECT_EQ(Shown(), "4:0 1:0 2:1 3:2");
  EXPECT_FALSE(Dm->LocateJob(99));
}

TEST_F(DMRefJobTest, ProfessionsRequireTheirTextsAndGetTheirKeyFromTheDatabase) {
  ExecCommitted({"INSERT INTO PROFESS (PRFS_ID, PRFS_CD, PRFS_NAME) VALUES (1, '000001', 'Токарь')",
                 "ALTER SEQUENCE GEN_PRFS_ID RESTART WITH 40"});
  TIBQuery* q = Dm->IBqryProfess;
  // The descending order matters later: '000002' must land above '000001', which makes it record
  // 1.
  ASSERT_TRUE(Dm->RefreshProfess(VarNull(), VarNull(), QStringLiteral("LPAD(PRFS_CD, 6, '0') DESC")));
  const struct {
    const char* cd;
    const char* name;
    // The second name is a single space, so a blank text counts as missing just like an empty one.
    const char* message;
  } bad[] = {{"", "Слесарь", "Не введено значение поля 'Код'"},
             {"000002", " ", "Не введено значение поля 'Наименование'"}};
  for (const auto& c : bad) {
    SCOPED_TRACE(c.message);
    q->Append();
    q->FieldByName("PRFS_CD")->SetAsString(c.cd);
    q->FieldByName("PRFS_NAME")->SetAsString(c.name);
    EXPECT_EQ(Raised([&] { q->Post(); }), c.message);
    // The refused row is still being inserted, so it is dropped before the next pass appends
    // again.
    q->Cancel();
    EXPECT_EQ(Count("PROFESS"), 1);
  }
  q->Append();
  q->FieldByName("PRFS_CD")->SetAsString("000002");
  q->FieldByName("PRFS_NAME")->SetAsString("Слесарь");
  q->Post();
  // The test sets no PRFS_ID. The database assigns it, and the dataset has to find the new row by
  // its code, since it did not know the key when posting.
  EXPECT_EQ(Text("SELECT PRFS_ID FROM PROFESS WHERE PRFS_CD = '000002'"), "41");
  EXPECT_EQ(q->FieldByName("PRFS_CD")->AsString(), "000002");  // found again by the code
  EXPECT_EQ(q->FieldByName("PRFS_ID")->AsInteger(), 41);
  EXPECT_EQ(q->RecNo(), 1);  // in the window's order
  q->Edit();
  q->FieldByName("PRFS_NAME")->SetAsString("Фрезеровщик");
  q->Post();
  EXPECT_EQ(Text("SELECT PRFS_NAME FROM PROFESS WHERE PRFS_ID = 41"), "Фрезеровщик");
  // Row 41 is current here, so the explicit key 1 must win over it.
  ASSERT_TRUE(Dm->RefreshProfess(1, VarNull(), QStringLiteral("PRFS_NAME")));
  EXPECT_EQ(q->FieldByName("PRFS_ID")->AsInteger(), 1);
}

TEST_F(DMRefJobTest, CategoriesOfALevelGetItsParentLevelAndJoinedTexts) {
  ExecCommitted({"INSERT INTO CATEGJOB (CTGJB_ID, CTGJB_CD, CTGJB_NAME, CTGJB_LEV, CTGJB_CD_JOIN, CTGJB_NAME_JOIN) "
                 "VALUES (5, '02', 'Рабочие', 0, '02', 'Рабочие')",
                 "ALTER SEQUENCE GEN_CTGJB_ID RESTART WITH 20"});
  // The expected texts are built with the same separator the program uses, or with none when
  // gGlbVar is not set.
  const QString sep = gGlbVar ? gGlbVar->SmbSep : QString();
  TIBQuery* q = Dm->IBqryCategJob;
  // CtgJbLevel is the input of the refresh and of new rows, so parent and level are set before
  // either happens. Category 5 has no children yet, hence the empty list.
  Dm->CtgJbLevel->ParentId = 5;
  Dm->CtgJbLevel->Level = 1;
  ASSERT_TRUE(Dm->RefreshCategJob(VarNull(), VarNull(), QString()));
  EXPECT_TRUE(q->IsEmpty());
  // The missing texts are reported and the row stays to be completed.
  const struct {
    // A null code means the field is left untouched; the second case fills the code so that only
    // the name is missing.
    const char* cd;
    const char* message;
  } bad[] = {{nullptr, "Не указано значение 'Код'"}, {"01", "Не указано значение 'Наименование'"}};
  for (const auto& c : bad) {
    SCOPED_TRACE(c.message);
    ErrorCatcher errors;
    q->Append();
    if (c.cd) q->FieldByName("CTGJB_CD")->SetAsString(c.cd);
    // The message goes to the application's handler and the post then aborts silently. The row
    // stays in insert state, so the typed values are not lost.
    EXPECT_EQ(Raised([&] { q->Post(); }), "(silent)");
    EXPECT_EQ(errors.Messages, QStringList{c.message});
    EXPECT_EQ(q->State(), dsInsert);
    q->Cancel();
  }
  q->Append();
  EXPECT_EQ(q->FieldByName("CTGJB_ID_PAR")->AsInteger(), 5);
  q->FieldByName("CTGJB_CD")->SetAsString("01");
  q->FieldByName("CTGJB_NAME")->SetAsString("Цех");
  q->Post();
  // Key, parent and level all come from outside the typed fields: 21 from the sequence, 5 and 1
  // from CtgJbLevel.
  EXPECT_EQ(Text("SELECT CTGJB_ID || '/' || CTGJB_ID_PAR || '/' || CTGJB_LEV FROM CATEGJOB WHERE CTGJB_CD = '01'"), "21/5/1");
  EXPECT_EQ(Text("SELECT CTGJB_CD_JOIN || '|' || CTGJB_NAME_JOIN FROM CATEGJOB WHERE CTGJB_ID = 21"),
            "02" + sep + "01|Рабочие" + sep + "Цех");
  // The grid shows what the database joined.
  EXPECT_EQ(q->FieldByName("CTGJB_ID")->AsInteger(), 21);
  EXPECT_EQ(q->FieldByName("C_CTGJB_DESCR")->AsString(), "(02" + sep + "01) Рабочие" + sep + "Цех");
  // CtgJbLevel also works as output: its Id and Name follow the current row after the post.
  EXPECT_EQ(Dm->CtgJbLevel->Id.toInt(), 21);
  EXPECT_EQ(Dm->CtgJbLevel->Name, "Цех");
  // The top level again.
  Dm->CtgJbLevel->ParentId = VarNull();
  ASSERT_TRUE(Dm->RefreshCategJob(VarNull(), VarNull(), QString()));
  EXPECT_EQ(q->RecordCount(), 1);
  EXPECT_EQ(q->FieldByName("CTGJB_ID")->AsInteger(), 5);
  Dm->CloseCategJob();
  EXPECT_FALSE(q->Active());
}

TEST_F(DMRefJobTest, AlignmentPadsShortCodesUnlessThePaddedCodeIsTaken) {
  const struct {
    const char* name;
    // In the first case the longest code has three characters, so 7 becomes 007 and 12 becomes
    // 012. In the second, 7 would also become 007, which row 2 already holds, so it stays as it is
    // while 12 is still padded.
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
    // Ids follow the order of the list, so the query by JOB_ID returns the codes in the same
    // positions.
    for (int i = 0; i < c.codes.size(); ++i)
      sql << QStringLiteral("INSERT INTO JOB (JOB_ID, JOB_CD, JOB_NAME, JOB_LEV) VALUES (%1, '%2', 'П', 0)").arg(i + 1).arg(c.codes[i]);
    ExecCommitted(sql);
    ASSERT_TRUE(Dm->AlignJobCodes()) << Unanswered.Texts().join('|').toStdString();
    EXPECT_EQ(Text("SELECT LIST(JOB_CD, ',') FROM (SELECT JOB_CD FROM JOB ORDER BY JOB_ID)"), c.aligned);
  }
  // A failing update rolls everything back.
  ExecCommitted({"DELETE FROM JOB", "INSERT INTO JOB (JOB_ID, JOB_CD, JOB_NAME) VALUES (1, '7', 'П')",
                 "INSERT INTO JOB (JOB_ID, JOB_CD, JOB_NAME) VALUES (2, '012', 'П')"});
  // The code '012' makes the target length three, so row 1 needs an update to '007', and the held
  // lock makes that fail.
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
  // The second argument goes to JOBPODR_ID of the cases that named department 70, and their
  // RQSTP_ID is emptied, printed here as 0.
  ASSERT_TRUE(Dm->DoDeleteRqstPodr(70, 2));
  EXPECT_EQ(Text("SELECT JOBPODR_ID || '/' || COALESCE(RQSTP_ID, 0) FROM PERSSLUCH WHERE PRSSL_ID = 100"), "2/0");
  EXPECT_EQ(Count("REQUESTPODR", "WHERE RQSTP_ID = 70"), 0);
  // With -1 no case is moved: the department is deleted, while case 101 keeps 71 and gets no
  // JOBPODR_ID.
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
  // Cutting off everything before the first record lets the next checks speak about record order
  // from position 0.
  const QByteArray recs = bytes.mid(bytes.indexOf("<REC"));
  const QByteArray first = "<REC CTGJB_ID=\"5\" CTGJB_LEV=\"0\" CTGJB_CD=\"02\"";
  const QByteArray child = "<REC CTGJB_ID=\"6\" CTGJB_ID_PAR=\"5\" CTGJB_LEV=\"1\" CTGJB_CD=\"01\"";
  // Category 5 with code '02' precedes category 4 with code '03', so the top level is not in id
  // order. A root also has no CTGJB_ID_PAR between its id and level.
  EXPECT_TRUE(recs.startsWith(first)) << recs.data();
  // A missing child record would give -1 and fail the comparison as well.
  EXPECT_GT(recs.indexOf(child), recs.indexOf("CTGJB_ID=\"4\""));  // the top level first
  EXPECT_EQ(recs.count("CTGJB_ID_PAR"), 1);
}

}  // namespace
