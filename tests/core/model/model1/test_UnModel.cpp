// Entity base and list: the write life cycle on the indicator table and the
// object-model XML.
#include "DbFixture.h"
#include "DMObj.h"
#include "DTools2Qry.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "StrList.h"
#include "UnEPMRInd.h"
#include "UnVisGl.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace {
// Fixture for the write tests. Ind builds an unsaved indicator in a given state, PostInOwnTr wraps
// one Post in a transaction of its own, and the Scalar helpers read back what was committed. Since
// they read on the separate read transaction, rows still uncommitted on the write side are not
// counted.
class ModelTest : public DbTest {
protected:
  int Scalar(const QString& sql) {
    // The indicator is never loaded or saved; it only lends its query.
    std::unique_ptr<TEPMRInd> probe(new TEPMRInd(DtMdObj()));
    if (DtMdObj()->IBTrRead()->InTransaction()) DtMdObj()->IBTrRead()->Commit();  // a fresh snapshot of committed data
    TIBQuery* q = probe->Query();
    return QryGetValue(q, sql, 0).toInt();
  }
  // A step of 0 reads the generator without moving it, so two calls can show whether a key was
  // taken between them.
  int GenValue() { return Scalar("SELECT GEN_ID(GEN_EPMRIND_ID, 0) FROM RDB$DATABASE"); }
  int RowCount() { return Scalar("SELECT COUNT(*) FROM EPMRIND"); }
  // Type 1 is the text kind, which needs no unit, so a name is enough for a valid indicator.
  std::unique_ptr<TEPMRInd> Ind(const QString& name, unsigned char state) {
    auto ind = std::make_unique<TEPMRInd>(DtMdObj());
    ind->SetName(name);
    ind->SetIndTpId(1);
    ind->SetDataSetState(state);
    return ind;
  }
  // Post neither starts nor ends a transaction, so both are done here. The commit also runs after
  // an expected failure, which leaves the write transaction closed for the next call.
  void PostInOwnTr(TObjModel* obj, TStringList* log, bool expect = true) {
    DtMdObj()->IBTrWrite()->StartTransaction();
    EXPECT_EQ(obj->Post(log), expect) << obj->LastError().toStdString();
    DtMdObj()->IBTrWrite()->Commit();
  }
};
}  // namespace

TEST_F(ModelTest, PostInTheThreeStates) {
  ExecCommitted({"INSERT INTO EPMRIND (EPMRIND_ID, EPMRIND_NAME, EPMRINDTP_ID) VALUES (100, 'Рост', 1)"});
  TStringList log;
  // Browse state with a matching row: nothing written, nothing logged.
  auto browse = Ind("РОСТ", dssBrowse);
  PostInOwnTr(browse.get(), &log);
  // "РОСТ" finds the stored "Рост": the find ignores letter case.
  EXPECT_TRUE(browse->Found());
  EXPECT_FALSE(browse->Inserted());
  EXPECT_EQ(log.Count(), 0);
  // Browse state without a match: inserted, ends in insert state.
  auto fresh = Ind("Вес", dssBrowse);
  PostInOwnTr(fresh.get(), &log);
  EXPECT_TRUE(fresh->Inserted());
  // Finding no match moves the object from browse to insert state before the write.
  EXPECT_EQ(fresh->DataSetState(), dssInsert);
  ASSERT_EQ(log.Count(), 1);
  EXPECT_EQ(log.Strings(0), QStringLiteral("  Показатель: %1").arg(fresh->Id()));
  // Insert state matching an existing row: true, duplicate text, no key taken.
  const int gen = GenValue();
  auto dup = Ind("рост", dssInsert);
  // Post still returns true for a duplicate; Duplicate and the log line tell the caller. Save
  // below returns false in the same case.
  PostInOwnTr(dup.get(), &log);
  EXPECT_TRUE(dup->Found());
  EXPECT_TRUE(dup->Duplicate());
  // The object does not take over key 100 of the row it met, and the unchanged generator shows
  // that no new key was drawn either.
  EXPECT_EQ(dup->Id(), -1);
  EXPECT_EQ(GenValue(), gen);
  ASSERT_EQ(log.Count(), 2);
  EXPECT_TRUE(log.Strings(1).startsWith("Запись с введенным ключом уже существует! (SELECT EPMRIND_ID"));
  // Edit state with Id -1: nothing written, true.
  auto edit = Ind("Пульс", dssEdit);
  PostInOwnTr(edit.get(), nullptr);
  // The two rows are "Рост" and "Вес"; "Пульс" has no key and left no row.
  EXPECT_EQ(RowCount(), 2);
  // Edit state of a stored row updates it.
  auto upd = Ind("Рост стоя", dssEdit);
  // The key decides which row an edit writes; without it this post would do nothing, as in the
  // case before.
  upd->SetId(100);
  PostInOwnTr(upd.get(), nullptr);
  auto back = std::make_unique<TEPMRInd>(DtMdObj());
  back->SetId(100);
  ASSERT_TRUE(back->Load());
  EXPECT_EQ(back->Name(), QStringLiteral("Рост стоя"));
  // A wrong state fails.
  auto bad = Ind("X", 7);
  // 7 is none of the three states, so Post is expected to return false.
  PostInOwnTr(bad.get(), nullptr, false);
  EXPECT_EQ(bad->LastError(), QStringLiteral("Не указано значение DataSetState!"));
}

TEST_F(ModelTest, SaveTellsDuplicateAndServerFailure) {
  ExecCommitted({"INSERT INTO EPMRIND (EPMRIND_ID, EPMRIND_NAME, EPMRINDTP_ID) VALUES (100, 'Рост', 1)"});
  auto dup = Ind("Рост", dssInsert);
  // Save runs in its own transaction and reports a duplicate as a failure. It has to close that
  // transaction on this path too, or the next Save could not start one.
  EXPECT_FALSE(dup->Save());
  EXPECT_TRUE(dup->Duplicate());
  EXPECT_TRUE(dup->LastError().startsWith("Запись с введенным ключом уже существует!"));
  EXPECT_FALSE(DtMdObj()->IBTrWrite()->InTransaction());

  // The edit state with key 100 sends the long name through UPDATE, so here the server refuses the
  // value and not the find.
  auto upd = Ind(QString(100, QChar('x')), dssEdit);  // longer than the column
  upd->SetId(100);
  EXPECT_FALSE(upd->Save());
  // The server's truncation text has its explanation.
  EXPECT_TRUE(upd->LastError().startsWith("Значение длиннее, чем допускает поле базы данных\nError: "))
      << upd->LastError().toStdString();
  // The text is built in layers: the explanation, the server's message after "Error: ", then the
  // statement that failed.
  EXPECT_TRUE(upd->LastError().contains(", ExecSQL: UPDATE EPMRIND"));
  EXPECT_FALSE(DtMdObj()->IBTrWrite()->InTransaction());

  // Without a database object Save returns false with the class name in the text and does not
  // touch the missing pointer.
  TEPMRInd noDb(nullptr);
  EXPECT_FALSE(noDb.Save());
  EXPECT_EQ(noDb.LastError(), QStringLiteral("TEPMRInd: объект DtMdObj неопределен!"));
}

// An own write started while the caller's write is open: the layer's error
// reaches the caller and his uncommitted work survives.
TEST_F(ModelTest, OwnWritesLeaveAnOpenTransactionToItsCaller) {
  ExecCommitted({"INSERT INTO EPMRIND (EPMRIND_ID, EPMRIND_NAME, EPMRINDTP_ID) VALUES (100, 'Рост', 1)"});
  TIBTransaction* tr = DtMdObj()->IBTrWrite();
  tr->StartTransaction();
  // Row 200 is the caller's pending work: a rollback inside any of the calls below would lose it.
  ASSERT_TRUE(DtMdObj()->ExecSql("INSERT INTO EPMRIND (EPMRIND_ID, EPMRIND_NAME, EPMRINDTP_ID) VALUES (200, 'Вес', 1)"));
  auto ind = Ind("Пульс", dssInsert);
  // Save tries to start the write transaction that is already open, and the exception passes
  // through instead of becoming a false result.
  EXPECT_THROW(ind->Save(), Exception);
  // Delete needs a key. 100 is a stored row, so the final count also shows that it was not
  // deleted.
  ind->SetId(100);
  EXPECT_THROW(ind->Delete(), Exception);
  EXPECT_THROW(ind->ExecAfterPost(true), Exception);
  TVisGl gl(DtMdObj());
  gl.SetId(5);
  // Unlike the three calls above, this one turns the exception into false and an error text.
  EXPECT_FALSE(gl.DeleteWithReplace(""));
  EXPECT_FALSE(gl.LastError().isEmpty());
  ASSERT_TRUE(tr->InTransaction());
  // Only the caller ends the transaction. The count of 2 covers the older row 100 and the pending
  // row 200.
  tr->Commit();
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM EPMRIND WHERE EPMRIND_ID IN (100, 200)"), 2);
}

// A "%1" typed in a value is stored as typed, by the insert and the update.
TEST_F(ModelTest, PlaceholderInANameIsStoredAsTyped) {
  // %1 and %2 are also the markers of QString::arg. If the name were placed in the SQL text before
  // a later arg call, that call would replace them with another field's value.
  auto ind = Ind("Доза %1 мг %2", dssInsert);
  ASSERT_TRUE(ind->Save()) << ind->LastError().toStdString();
  auto back = std::make_unique<TEPMRInd>(DtMdObj());
  back->SetId(ind->Id());
  ASSERT_TRUE(back->Load());
  EXPECT_EQ(back->Name(), QStringLiteral("Доза %1 мг %2"));
  ind->SetName("%1%2%3");
  // After the insert the object holds its new key, so the change of state makes the next Save
  // update the same row.
  ind->SetDataSetState(dssEdit);
  ASSERT_TRUE(ind->Save()) << ind->LastError().toStdString();
  ASSERT_TRUE(back->Load());
  EXPECT_EQ(back->Name(), QStringLiteral("%1%2%3"));
}

TEST_F(ModelTest, DeleteChecksDependantsAndReplaces) {
  // Goal 5 is used in three tables (MEDEXMTP, USLVISGOAL, REESTR), goal 7 only in REESTR, and goal
  // 12 is the free target for the replacement.
  ExecCommitted({"INSERT INTO VISGOAL (VISGL_CD, VISGL_NAME) VALUES (5, 'Осмотр')",
                 "INSERT INTO VISGOAL (VISGL_CD, VISGL_NAME) VALUES (12, 'Лечение')",
                 "INSERT INTO MEDEXMTP (MDEXMTP_ID, VISGL_CD) VALUES (1, 5)",
                 "INSERT INTO USLVISGOAL (USL_ID, VISGL_ID) VALUES (1, 5)",
                 "INSERT INTO VISGOAL (VISGL_CD, VISGL_NAME) VALUES (7, 'Справка')",
                 "INSERT INTO REESTR (PRS_CD, VISGL_ID) VALUES (1, 7)", "INSERT INTO REESTR (PRS_CD, VISGL_ID) VALUES (2, 5)"});
  {
    // A registry row, which the goal's own list does not name, refuses it by its table.
    TVisGl other(DtMdObj());
    other.SetId(7);
    EXPECT_FALSE(other.Delete());
    EXPECT_EQ(other.LastError(), QStringLiteral("Для текущей записи существует зависимая запись в таблице REESTR."));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM VISGOAL WHERE VISGL_CD = 7"), 1);
  }
  TVisGl gl(DtMdObj());
  gl.SetId(5);
  EXPECT_FALSE(gl.Delete());
  // Goal 5 is used in REESTR as well, but the goal's own list answers first and names just its two
  // tables. The text is compared exactly, with its mix of \r and \r\n.
  EXPECT_EQ(gl.LastError(), QStringLiteral("Существуют зависимые объекты в таблицах:\r"
                                           "Вид медицинского обследования (MEDEXMTP)\r\n"
                                           "Цель посещения для услуги (USLVISGOAL)\r\n"
                                           "\rПопробуйте выполнить удаление с заменой."));
  EXPECT_FALSE(DtMdObj()->IBTrWrite()->InTransaction());

  // Three refusals: a code with a letter after the digits, a number no goal has, and the goal's
  // own key, which gets the same text as a missing one.
  struct Case { const char* code; const char* error; } cases[] = {
      {"12а", "Код замены не переводится в число!"},
      {"99", "Указанный код замены: 99 не найден"},
      {"5", "Указанный код замены: 5 не найден"},  // onto itself
  };
  for (const Case& c : cases) {
    TVisGl g(DtMdObj());
    g.SetId(5);
    EXPECT_FALSE(g.DeleteWithReplace(c.code)) << c.code;
    EXPECT_EQ(g.LastError(), QString::fromUtf8(c.error));
  }
  // None of the refused codes may have removed the goal.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM VISGOAL WHERE VISGL_CD = 5"), 1);

  TVisGl g(DtMdObj());
  g.SetId(5);
  // The references move from 5 to 12 before the goal goes. The registry row moves too, although
  // the list in the refusal above did not name REESTR.
  ASSERT_TRUE(g.DeleteWithReplace("12")) << g.LastError().toStdString();
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM VISGOAL WHERE VISGL_CD = 5"), 0);
  EXPECT_EQ(Scalar("SELECT VISGL_CD FROM MEDEXMTP WHERE MDEXMTP_ID = 1"), 12);
  EXPECT_EQ(Scalar("SELECT VISGL_ID FROM USLVISGOAL WHERE USL_ID = 1"), 12);
  EXPECT_EQ(Scalar("SELECT VISGL_ID FROM REESTR WHERE PRS_CD = 2"), 12);
}

TEST_F(ModelTest, PostAllStopsMergeAllGoesOn) {
  // Adds three new indicators, the middle one with a name of 100 letters that the column cannot
  // hold, so a failure falls between two good items.
  auto fill = [](TEPMRIndLst& lst) {
    for (QString name : {QString("Один"), QString(100, QChar('y')), QString("Три")}) {
      // AddNew returns the index of the new item, which stays in the list; the pointer is only
      // borrowed to fill it.
      TEPMRInd* it = static_cast<TEPMRInd*>(lst.GetItem(lst.AddNew(lst.DtMdObj())));
      it->SetName(name);
      it->SetIndTpId(1);
      it->SetDataSetState(dssInsert);
    }
  };
  {
    TEPMRIndLst lst(DtMdObj());
    fill(lst);
    DtMdObj()->IBTrWrite()->StartTransaction();
    EXPECT_FALSE(lst.PostAll(nullptr));
    EXPECT_TRUE(lst.LastError().contains("\nError: ")) << lst.LastError().toStdString();  // below the Russian line
    // "Один" was written, the long name failed and "Три" was not tried; going on would have given
    // 2.
    EXPECT_EQ(lst.InsertedCount(), 1);
    // The rollback also removes "Один". Left in the table, it would be found by the merge below,
    // which would then insert one item and not two.
    DtMdObj()->IBTrWrite()->Rollback();
  }
  TEPMRIndLst lst(DtMdObj());
  fill(lst);
  TStringList log;
  DtMdObj()->IBTrWrite()->StartTransaction();
  // The result is false because of the one failure, yet the transaction stays usable and the
  // commit keeps the other two.
  EXPECT_FALSE(lst.MergeAll(&log));  // one item failed: reported, not silent
  DtMdObj()->IBTrWrite()->Commit();
  EXPECT_EQ(lst.InsertedCount(), 2);
  EXPECT_EQ(lst.FailedCount(), 1);
  EXPECT_TRUE(lst.LastError().contains("Ошибка записи"));
  EXPECT_EQ(RowCount(), 2);
  // Merging again: existing names are found, nothing inserted again.
  TEPMRIndLst again(DtMdObj());
  ASSERT_TRUE(again.LoadAll());
  ASSERT_EQ(again.Count(), 2);
  EXPECT_EQ(static_cast<TEPMRInd*>(again.GetItem(0))->Name(), QStringLiteral("Один"));
  // An index past the end gives null, so a caller has to check it before use.
  EXPECT_EQ(again.GetItem(2), nullptr);
  EXPECT_EQ(again.IndexOfId(again.GetItem(1)->Id()), 1);
}

TEST_F(ModelTest, XmlWriteAndRead) {
  QTemporaryDir dir;
  // The first name holds the characters that XML must escape; the second has only Cyrillic
  // letters, for the check of the encoded bytes.
  ExecCommitted({"INSERT INTO EPMRIND (EPMRIND_ID, EPMRIND_NAME, EPMRINDTP_ID) VALUES (7, 'Рост <см> & \"вес\"', 1)",
                 "INSERT INTO EPMRIND (EPMRIND_ID, EPMRIND_NAME, EPMRINDTP_ID) VALUES (9, 'Давление', 2)"});
  TEPMRIndLst out(DtMdObj());
  ASSERT_TRUE(out.LoadAll());
  // The value is written to the file with the items and must come back as 7 in the list that reads
  // it.
  out.SetIdMin(7);
  ASSERT_TRUE(out.SaveToXmlFile(dir.path())) << out.LastError().toStdString();
  QFile f(QDir(dir.path()).filePath("EPMRIND.XML"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray raw = f.readAll();
  EXPECT_TRUE(raw.contains("encoding=\"Windows-1251\"")) << raw.left(80).toStdString();
  EXPECT_TRUE(raw.contains("standalone=\"yes\""));
  EXPECT_TRUE(raw.contains("\xc4\xe0\xe2\xeb\xe5\xed\xe8\xe5"));  // "Давление" in Windows-1251

  // Reading needs no database object, as the items are only filled and not posted.
  TEPMRIndLst in(nullptr);
  ASSERT_TRUE(in.LoadFromXmlFile(dir.path())) << in.LastError().toStdString();
  ASSERT_TRUE(in.LoadFromXmlFile(dir.path()));  // read twice: items appended
  ASSERT_EQ(in.Count(), 4);
  EXPECT_EQ(in.IdMin(), 7);
  // Index 2 is the first item of the second read. It is "Давление" with type 2: the list is not in
  // key order, since key 9 comes before 7.
  auto* first = static_cast<TEPMRInd*>(in.GetItem(2));
  EXPECT_EQ(first->Id(), -1);  // the key is not taken
  EXPECT_EQ(first->IndTpId(), 2);
  EXPECT_EQ(static_cast<TEPMRInd*>(in.GetItem(1))->Name(), QStringLiteral("Рост <см> & \"вес\""));

  TEPMRIndLst empty(nullptr);
  // This replaces the file written above, so the next read meets a list without items.
  ASSERT_TRUE(empty.SaveToXmlFile(dir.path()));
  TEPMRIndLst back(nullptr);
  // The preset 5 must not survive the read: a file from a list with no minimum set gives 0.
  back.SetIdMin(5);
  ASSERT_TRUE(back.LoadFromXmlFile(dir.path()));
  EXPECT_EQ(back.Count(), 0);
  EXPECT_EQ(back.IdMin(), 0);

  // The file is closed when w goes out of scope, so its text is on disk before the next read.
  auto writeFile = [&](const char* text) {
    QFile w(QDir(dir.path()).filePath("EPMRIND.XML"));
    ASSERT_TRUE(w.open(QIODevice::WriteOnly | QIODevice::Truncate));
    w.write(text);
  };
  // The list element is there but has no children, and it is reported as not found.
  writeFile("<?xml version=\"1.0\"?><EPMRIndLst/>");
  EXPECT_FALSE(back.LoadFromXmlFile(dir.path()));
  EXPECT_EQ(back.LastError(), QStringLiteral("Не найден корневой сегмент <EPMRIndLst>"));
  back.SetXmlRootName("Pack");
  // With a root name set, the list is looked for below that root. Here it is empty and stands
  // after another element, and the error names the list, not the root.
  writeFile("<?xml version=\"1.0\"?><Pack><Other/><EPMRIndLst></EPMRIndLst></Pack>");
  EXPECT_FALSE(back.LoadFromXmlFile(dir.path()));
  EXPECT_EQ(back.LastError(), QStringLiteral("Не найден корневой сегмент <EPMRIndLst>"));
  // The list now has a child, so the read gets as far as ID_MIN and fails on "x1", which is not a
  // number.
  writeFile("<?xml version=\"1.0\"?><EPMRIndLst><ID_MIN>x1</ID_MIN></EPMRIndLst>");
  back.SetXmlRootName("");
  EXPECT_FALSE(back.LoadFromXmlFile(dir.path()));
  // Text that is not XML gives false and an error text; no exception reaches the caller.
  writeFile("not xml");
  EXPECT_FALSE(back.LoadFromXmlFile(dir.path()));
  EXPECT_FALSE(back.LastError().isEmpty());
}

// A name from outside (an import file) is a bound value in the find, the
// insert and the update: stored verbatim, found again in any letter case.
TEST_F(ModelTest, IndicatorNameIsBoundNeverPasted) {
  const QString name = QStringLiteral("Рост 'стоя'");
  auto ind = Ind(name, dssInsert);
  // The key is set by hand because the three calls below only build SQL text; no row 300 is
  // written.
  ind->SetId(300);
  QString find, insert, update;
  ind->GetFindSql(find);
  ind->GetInsertSql(insert);
  ind->GetUpdateSql(update);
  for (const QString& sql : {find, insert, update}) {
    EXPECT_TRUE(sql.contains(":EPMRIND_NAME")) << sql.toStdString();
    // The test looks for one word of the name, because a pasted literal would have its apostrophes
    // doubled and a search for the whole name would miss it.
    EXPECT_FALSE(sql.contains(QStringLiteral("стоя"))) << sql.toStdString();
  }
  auto fresh = Ind(name, dssInsert);
  ASSERT_TRUE(fresh->Save()) << fresh->LastError().toStdString();
  TStringList log;
  // The name comes back in capitals and in browse state, so a match leaves the table at one row; a
  // miss would insert a second.
  auto again = Ind(QStringLiteral("РОСТ 'СТОЯ'"), dssBrowse);
  PostInOwnTr(again.get(), &log);
  EXPECT_TRUE(again->Found());
  EXPECT_FALSE(again->Inserted());
  EXPECT_EQ(RowCount(), 1);
  auto back = std::make_unique<TEPMRInd>(DtMdObj());
  back->SetId(fresh->Id());
  ASSERT_TRUE(back->Load());
  EXPECT_EQ(back->Name(), name);
}
