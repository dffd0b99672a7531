// The ICD node and the disease characters on a real database: what an
// insert and an update write (DSUN_CD from the full code, names bound and
// kept), the strict and lenient look-up by code, and the character book.
#include "DbFixture.h"
#include "MsgRecorder.h"
#include "PrintQString.h"
#include "UnDSChar.h"
#include "UnDiagns.h"
#include "VarUtils.h"

namespace {
// Writes rows through the entity and reads them back with plain queries, so a mistake in writing
// cannot be hidden by the same mistake in loading.
class DiagnsTest : public DbTest {
protected:
  // One column of the DIAGNS row of that key, read committed.
  QVariant Col(int id, const char* col) const {
    // The column name goes into the SQL text as it is, so it has to be a literal of the test.
    return ValueCommitted(QStringLiteral("SELECT %1 FROM DIAGNS WHERE DS_ID = %2").arg(QLatin1String(col)).arg(id));
  }
  // Saves one node and returns its key. An insert starts from -1 and returns the key given by the
  // save; an edit needs the key of an existing row. The dispensary flag is not set here, which
  // matters for edits: they write the entity's default over the stored flag.
  int Write(const QString& cd, const QString& fullCd, int level, const QVariant& parent, const QString& name,
            unsigned char state = dssInsert, int id = -1) {
    TDiagns d(DtMdObj());
    d.SetId(id);
    d.SetDSUnCd(cd);
    d.SetFullCd(fullCd);
    d.SetLevel(level);
    // Only level 0, a chapter, counts as a header.
    d.SetHeader(level == 0);
    d.SetEnabled(true);
    d.SetName(name);
    d.SetParentId(parent);
    // The state decides whether Save inserts or updates.
    d.SetDataSetState(state);
    EXPECT_TRUE(d.Save()) << d.LastError().toStdString();
    return d.Id();
  }
  // A01 with one enabled sub-rubric A01.0, and a disabled J00.
  void SeedTree() {
    ExecCommitted({"INSERT INTO DIAGNS (DS_ID, DS_ID_PAR, DS_CD, DSUN_CD, DS_LEV, DS_HEADER, DS_ENABLED, DS_NAME, DS_CD_JOIN, "
                   "DS_NAME_JOIN) VALUES (1, NULL, '01', NULL, 0, 1, 1, 'Глава', '01', '01 Глава')",
                   "INSERT INTO DIAGNS (DS_ID, DS_ID_PAR, DS_CD, DSUN_CD, DS_LEV, DS_HEADER, DS_ENABLED, DS_NAME, DS_CD_JOIN, "
                   "DS_NAME_JOIN) VALUES (2, 1, 'A01', 'A01', 1, 0, 1, 'Тиф', 'A01', 'A01 Тиф')",
                   "INSERT INTO DIAGNS (DS_ID, DS_ID_PAR, DS_CD, DSUN_CD, DS_LEV, DS_HEADER, DS_ENABLED, DS_NAME, DS_CD_JOIN, "
                   "DS_NAME_JOIN) VALUES (3, 2, '0', 'A010', 2, 0, 1, 'Брюшной тиф', 'A01.0', 'A01.0 Брюшной тиф')",
                   "INSERT INTO DIAGNS (DS_ID, DS_ID_PAR, DS_CD, DSUN_CD, DS_LEV, DS_HEADER, DS_ENABLED, DS_NAME, DS_CD_JOIN, "
                   "DS_NAME_JOIN) VALUES (4, NULL, 'J00', 'J00', 1, 0, 0, 'Назофарингит', 'J00', 'J00 Назофарингит')"});
  }
};
}  // namespace

TEST_F(DiagnsTest, InsertWritesTheUnifiedCodeAndTheNameAsWritten) {
  // A chapter's full code is a range and no single diagnosis, so its DSUN_CD is expected to stay
  // NULL.
  const int chapter = Write("01", "A00-B99", 0, VarNull(), "Некоторые инфекционные");
  const int category = Write("A00", "A00", 1, chapter, "Холера 'классическая'");
  // 130 letters exceed the column's limit. The name is expected back with exactly cNameMaxLen
  // characters, so it is cut and does not make the save fail.
  const int sub = Write("1", "A00.1", 2, category, QString(130, QChar(0x0416)));
  EXPECT_TRUE(VarIsNull(Col(chapter, "DSUN_CD")));
  EXPECT_TRUE(VarIsNull(Col(chapter, "DS_ID_PAR")));
  EXPECT_EQ(Col(chapter, "DS_HEADER").toInt(), 1);
  EXPECT_EQ(Col(category, "DSUN_CD").toString(), "A00");
  EXPECT_EQ(Col(category, "DS_NAME").toString(), "Холера 'классическая'");
  EXPECT_EQ(Col(category, "DS_ID_PAR").toInt(), chapter);
  // The dot is dropped from the full code: A00.1 becomes A001, while DS_CD keeps only the node's
  // own part, 1.
  EXPECT_EQ(Col(sub, "DSUN_CD").toString(), "A001");
  EXPECT_EQ(Col(sub, "DS_CD").toString(), "1");
  EXPECT_EQ(Col(sub, "DS_LEV").toInt(), 2);
  EXPECT_EQ(Col(sub, "DS_NAME").toString().length(), TDiagns::cNameMaxLen);
  EXPECT_EQ(Col(sub, "DS_DSP_UCH").toInt(), 0);

  // The find compares DSUN_CD with the code: a second A00 writes nothing.
  TDiagns again(DtMdObj());
  again.SetDSUnCd("A00");
  again.SetLevel(1);
  again.SetDataSetState(dssInsert);
  // A duplicate makes Save return false, and Inserted tells the caller that no row was added.
  EXPECT_FALSE(again.Save());
  EXPECT_FALSE(again.Inserted());
  EXPECT_EQ(ValueCommitted("SELECT COUNT(*) FROM DIAGNS WHERE DSUN_CD = 'A00'").toInt(), 1);

  // A fresh object with nothing but the key, so what follows can only come from the database.
  TDiagns back(DtMdObj());
  back.SetId(category);
  ASSERT_TRUE(back.Load()) << back.LastError().toStdString();
  EXPECT_EQ(back.DSCd(), "A00");
  EXPECT_EQ(back.DSUnCd(), "A00");
  EXPECT_EQ(back.Name(), "Холера 'классическая'");
  EXPECT_EQ(back.Level(), 1);
  EXPECT_EQ(back.ParentId().toInt(), chapter);
  EXPECT_TRUE(back.Enabled());
  EXPECT_FALSE(back.Header());
}

TEST_F(DiagnsTest, UpdateKeepsTheParentAndOptionallyTheDispensaryFlag) {
  const int category = Write("A00", "A00", 1, VarNull(), "Холера");
  // The flag is raised by a direct query because Write leaves it at 0; only a stored 1 can show
  // whether an update keeps it.
  ExecCommitted({QStringLiteral("UPDATE DIAGNS SET DS_DSP_UCH = 1 WHERE DS_ID = %1").arg(category)});
  {
    TDiagns d(DtMdObj());
    // Takes the flag out of this update, so the stored 1 must survive.
    d.SetUpdateDspUch(false);
    d.SetId(category);
    d.SetDSUnCd("A00");
    d.SetFullCd("A00");
    d.SetLevel(1);
    d.SetName("Холера \"новая\" 'x'");
    d.SetParentId(99);  // not written by an update
    d.SetDataSetState(dssEdit);
    ASSERT_TRUE(d.Save()) << d.LastError().toStdString();
  }
  EXPECT_EQ(Col(category, "DS_DSP_UCH").toInt(), 1);
  EXPECT_EQ(Col(category, "DS_NAME").toString(), "Холера \"новая\" 'x'");
  EXPECT_TRUE(VarIsNull(Col(category, "DS_ID_PAR")));
  // SetEnabled was not called above, and the update writes the entity's unset value over the
  // stored 1. An edit therefore has to fill all fields it does not want reset.
  EXPECT_EQ(Col(category, "DS_ENABLED").toInt(), 0);
  // By default the update writes the entity's flag.
  Write("A00", "A00", 1, VarNull(), "Холера", dssEdit, category);
  // Write does not switch the flag off for the update, so the stored 1 is overwritten with 0.
  EXPECT_EQ(Col(category, "DS_DSP_UCH").toInt(), 0);
  // A sub-category written without its full code keeps the stored DSUN_CD.
  const int sub = Write("1", "A00.1", 2, category, "Холера Эль-Тор");
  Write("1", "", 2, category, "Холера Эль-Тор", dssEdit, sub);
  // The short code 1 alone does not make a full one, so an empty full code must leave A001 as it
  // was.
  EXPECT_EQ(Col(sub, "DSUN_CD").toString(), "A001");
}

TEST_F(DiagnsTest, LoadByCode) {
  SeedTree();
  struct Case {
    const char* Name;
    const char* Cd;
    bool Strict;
    std::vector<bool> Answers;  // to "Все равно записать?"
    bool Ok;
    int Id;
    // An asterisk stands for the long notFound text.
    const char* Error;
    int Boxes;
  };
  const QString notFound = "Значение поля 'Диагноз' не найдено в справочнике 'Диагноз'";
  // A disabled code gives the same error as an unknown one. Strictness changes two things here: an
  // empty code becomes an error, and a code with sub-rubrics asks the user first. After Cancel the
  // result is false but the key is 2, so the node is already loaded when the question comes.
  const Case cases[] = {
      {"empty strict", "  ", true, {}, false, -1, "Не указан код диагноза", 0},
      {"empty lenient", "", false, {}, true, -1, "", 0},
      {"unknown", "Z99", true, {}, false, -1, "*", 0},
      {"disabled", "J00", false, {}, false, -1, "*", 0},
      {"leaf", "A010", true, {}, true, 3, "", 0},
      {"sub-rubrics, OK", "A01", true, {true}, true, 2, "", 1},
      {"sub-rubrics, Cancel", "A01", true, {false}, false, 2, "Не указана подрубрика для диагноза: A01!", 1},
      {"sub-rubrics, lenient", "A01", false, {}, true, 2, "", 0},
  };
  for (const Case& c : cases) {
    // A new recorder for each case, so boxes and unused answers of one case do not reach the next.
    MsgRecorder msgs;
    for (bool a : c.Answers) msgs.QueueAnswer(a);
    TDiagns d(DtMdObj());
    d.SetDSUnCd(QString::fromUtf8(c.Cd));
    EXPECT_EQ(d.LoadByDSUnCd(c.Strict), c.Ok) << c.Name;
    EXPECT_EQ(d.Id(), c.Id) << c.Name;
    EXPECT_EQ(d.LastError(), QString::fromUtf8(c.Error) == "*" ? notFound : QString::fromUtf8(c.Error)) << c.Name;
    // Stops the test on a wrong count, since the lines below read the first box.
    ASSERT_EQ(int(msgs.Boxes().size()), c.Boxes) << c.Name;
    if (c.Boxes) {
      EXPECT_EQ(msgs.Boxes()[0].Kind, TMsgKind::OkCancel);
      EXPECT_EQ(msgs.Last(), QString("Не указана подрубрика для диагноза: A01!") + QChar(13) + "Все равно записать?");
    }
  }
  TDiagns leaf(DtMdObj());
  leaf.SetDSUnCd("A010");
  ASSERT_TRUE(leaf.LoadByDSUnCd(false));
  EXPECT_EQ(leaf.NameJoin(), "A01.0 Брюшной тиф");
  EXPECT_EQ(leaf.CdJoin(), "A01.0");
  // A quote in the code is only a character of the bound value.
  TDiagns quoted(DtMdObj());
  // Pasted into the SQL text, this code would turn the condition into one that is true for every
  // row; as a bound value it matches none.
  quoted.SetDSUnCd("A' OR '1'='1");
  EXPECT_FALSE(quoted.LoadByDSUnCd(false));
  EXPECT_EQ(quoted.LastError(), notFound);
  // An unpaired quote would break the statement, so getting notFound here, not a database error,
  // shows the strict path binds the code too.
  quoted.SetDSUnCd("A0'1");
  EXPECT_FALSE(quoted.LoadByDSUnCd(true));
  EXPECT_EQ(quoted.LastError(), notFound);
}

TEST_F(DiagnsTest, TheDiseaseCharacterBook) {
  // Code 2 is inserted before code 1, and each row has a NULL where the other has a value.
  ExecCommitted({"INSERT INTO DSCHAR (DSCH_CD, DSCH_CD_EXT, DSCH_DT_BEG, DSCH_DT_END, DSCH_NAME) VALUES (2, '2', "
                 "'01.01.2011', NULL, 'Впервые в жизни установленное хроническое')",
                 "INSERT INTO DSCHAR (DSCH_CD, DSCH_CD_EXT, DSCH_DT_BEG, DSCH_DT_END, DSCH_NAME) VALUES (1, NULL, "
                 "'01.01.2011', '31.12.2020', 'Острое')"});
  TDSCharLst lst(true, DtMdObj());
  ASSERT_TRUE(lst.LoadAll()) << lst.LastError().toStdString();
  ASSERT_EQ(lst.Count(), 2);
  // The list comes back by code, not by order of insertion.
  EXPECT_EQ(lst.Item(0)->Id(), 1);
  EXPECT_EQ(lst.Item(0)->Name(), "Острое");
  EXPECT_TRUE(VarIsNull(lst.Item(0)->CdExt()));
  // The entry ended in 2020 and is still in the list, so LoadAll does not filter by end date.
  EXPECT_EQ(lst.Item(0)->DtEnd().toDate(), QDate(2020, 12, 31));
  EXPECT_EQ(lst.Item(1)->CdExt().toString(), "2");
  // An open end stays null and does not turn into some date.
  EXPECT_TRUE(VarIsNull(lst.Item(1)->DtEnd()));
  EXPECT_EQ(lst.Item(1)->DtBeg(), QDate(2011, 1, 1));
}
