// Indexes, ranges, find-key, unique keys and bulk copy of the memory table.
#include "ClientDataSet.h"
#include "Exceptions.h"
#include "VarUtils.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

void Add(TClientDataSet& ds, int id, const QString& cd, int svc) {
  ds.Append();
  ds.FieldByName("VISUSL_ID")->SetAsInteger(id);
  ds.FieldByName("DSUN_CD")->SetAsString(cd);
  ds.FieldByName("USL_ID")->SetAsInteger(svc);
  ds.Post();
}

void MakeDiagnoses(TClientDataSet& ds) {
  ds.FieldDefs.Add("VISUSL_ID", ftInteger);
  ds.FieldDefs.Add("DSUN_CD", ftString, 7);
  ds.FieldDefs.Add("USL_ID", ftInteger);
  ds.IndexDefs.Add("VISDS_PX", "VISUSL_ID;DSUN_CD", ixPrimary | ixUnique);
  ds.CreateDataSet();
  ds.SetIndexName("VISDS_PX");
  Add(ds, 2, "J06.9", 1);
  Add(ds, 1, "I10", 2);
  Add(ds, 2, "A01", 3);
  Add(ds, 3, "Z00", 4);
  Add(ds, 1, "E11", 5);
}

QStringList Column(TDataSet& ds, const char* name) {
  QStringList out;
  for (ds.First(); !ds.Eof(); ds.Next()) out << ds.FieldByName(name)->AsString();
  return out;
}

}  // namespace

TEST(ClientDataSetTest, IndexKeepsOrderAndUniqueKey) {
  TClientDataSet ds;
  MakeDiagnoses(ds);
  EXPECT_EQ(Column(ds, "DSUN_CD"), (QStringList{"E11", "I10", "A01", "J06.9", "Z00"}));
  EXPECT_THROW(Add(ds, 2, "A01", 9), EDatabaseError);
  ds.Cancel();
  EXPECT_EQ(ds.RecordCount(), 5);
  // An edit moves the row to its place in the index.
  ASSERT_TRUE(ds.FindKey(QVariantList{3, "Z00"}));
  ds.Edit();
  ds.FieldByName("VISUSL_ID")->SetAsInteger(0);
  ds.Post();
  EXPECT_EQ(ds.RecNo(), 1);
  EXPECT_FALSE(ds.FindKey(QVariantList{3, "Z00"}));
}

TEST(ClientDataSetTest, RangeShowsOneKeyOnly) {
  TClientDataSet ds;
  MakeDiagnoses(ds);
  ds.SetRange(2, 2);
  EXPECT_EQ(Column(ds, "DSUN_CD"), (QStringList{"A01", "J06.9"}));
  Add(ds, 2, "B00", 6);
  EXPECT_EQ(ds.RecordCount(), 3);
  ds.SetRange(7, 7);
  EXPECT_TRUE(ds.IsEmpty());
  ds.CancelRange();
  EXPECT_EQ(ds.RecordCount(), 6);
  ds.FindNearest(QVariantList{2, "C"});
  EXPECT_EQ(ds.FieldByName("DSUN_CD")->AsString(), "J06.9");
}

TEST(ClientDataSetTest, Cp1251OrderAndCaseInsensitiveIndex) {
  TClientDataSet ds;
  ds.FieldDefs.Add("NAME", ftString, 20);
  ds.CreateDataSet();
  for (const char* s : {"ёлка", "Ёж", "яма", "Борис", "Zed", "абв", "Ель"}) {
    ds.Append();
    ds.FieldByName("NAME")->SetAsString(QString::fromUtf8(s));
    ds.Post();
  }
  ds.SetCp1251Order(true);
  ds.SetIndexFieldNames("NAME");
  // Windows-1251: Latin, then Ё (168), ё (184), capitals 192.., small 224..
  EXPECT_EQ(Column(ds, "NAME").join(" "), QString::fromUtf8("Zed Ёж ёлка Борис Ель абв яма"));
  ds.IndexDefs.Add("CI", "NAME", ixCaseInsensitive);
  ds.SetIndexName("CI");
  EXPECT_EQ(Column(ds, "NAME").join(" "), QString::fromUtf8("Zed Ёж ёлка абв Борис Ель яма"));
  EXPECT_TRUE(ds.Locate("NAME", QString::fromUtf8("ЯМА"), loCaseInsensitive));
  EXPECT_THROW(ds.SetIndexName("NOPE"), EDatabaseError);
}

TEST(ClientDataSetTest, LoadFromDataSetAndReadOnly) {
  TClientDataSet src;
  MakeDiagnoses(src);
  src.SetIndexFieldNames("USL_ID");
  src.Last();
  TClientDataSet copy;
  copy.LoadFromDataSet(&src);
  EXPECT_EQ(src.RecNo(), 5);
  EXPECT_EQ(copy.RecordCount(), 5);
  EXPECT_EQ(copy.ChangeCount(), 0);
  EXPECT_EQ(Column(copy, "USL_ID"), (QStringList{"1", "2", "3", "4", "5"}));
  copy.SetReadOnly(true);
  EXPECT_THROW(copy.Edit(), EDatabaseError);
  EXPECT_THROW(copy.Append(), EDatabaseError);
  copy.SetLogChanges(false);
  copy.SetReadOnly(false);
  copy.Delete();
  EXPECT_EQ(copy.ChangeCount(), 0);
  EXPECT_EQ(copy.RecordCount(), 4);
  copy.EmptyDataSet();
  EXPECT_TRUE(copy.IsEmpty());
}

// Enough rows to fill the large storage blocks: values stay right through
// edits, a cancelled insert, deletes, emptying and refilling.
TEST(ClientDataSetTest, ManyRowsKeepTheirValuesThroughEditsAndEmptying) {
  TClientDataSet ds;
  ds.FieldDefs.Add("ID", ftInteger);
  ds.FieldDefs.Add("NAME", ftString, 20);
  ds.FieldDefs.Add("SUM", ftFloat);
  ds.FieldDefs.Add("NOTE", ftString, 20);
  ds.CreateDataSet();
  const int kRows = 50000;
  for (int pass = 0; pass < 2; ++pass) {
    ds.DisableControls();
    for (int i = 0; i < kRows; ++i) {
      ds.Append();
      ds.FieldByName("ID")->SetAsInteger(i);
      ds.FieldByName("NAME")->SetAsString(QString("Имя %1").arg(i % 10));
      ds.FieldByName("SUM")->SetAsFloat(i / 4.0);
      ds.Post();
    }
    ds.EnableControls();
    ASSERT_EQ(ds.RecordCount(), kRows);
    ds.SetRecNo(12345);
    ds.Edit();
    ds.FieldByName("NOTE")->SetAsString("правка");
    ds.Post();
    ds.Append();
    ds.FieldByName("ID")->SetAsInteger(-1);
    ds.Cancel();
    ds.First();
    ds.Delete();
    EXPECT_EQ(ds.RecordCount(), kRows - 1);
    for (int i : {1, 777, 12344, 12345, kRows - 1}) {
      ds.SetRecNo(i);
      EXPECT_EQ(ds.FieldByName("ID")->AsInteger(), i);
      EXPECT_EQ(ds.FieldByName("NAME")->AsString(), QString("Имя %1").arg(i % 10));
      EXPECT_DOUBLE_EQ(ds.FieldByName("SUM")->AsFloat(), i / 4.0);
      EXPECT_EQ(ds.FieldByName("NOTE")->IsNull(), i != 12344) << i;
    }
    ds.EmptyDataSet();
    EXPECT_TRUE(ds.IsEmpty());
  }
}

namespace {

// A tree of employers: 1 > (2 > 4, 3), 5; 6 names a parent that is not loaded.
void MakeTree(TClientDataSet& ds) {
  ds.FieldDefs.Add("ID", ftInteger);
  ds.FieldDefs.Add("PAR", ftInteger);
  ds.FieldDefs.Add("CD", ftString, 6);
  ds.SetTreeFields("ID", "PAR");
  ds.CreateDataSet();
  for (const auto& [id, par, cd] : std::vector<std::tuple<int, QVariant, QString>>{
           {4, 2, "b"}, {3, 1, "c"}, {1, VarNull(), "a"}, {5, VarNull(), "d"}, {2, 1, "a"}, {6, 99, "e"}}) {
    ds.Append();
    ds.FieldByName("ID")->SetAsInteger(id);
    ds.FieldByName("PAR")->SetValue(par);
    ds.FieldByName("CD")->SetAsString(cd);
    ds.Post();
  }
  ds.SetIndexFieldNames("CD");
}

// "id:level" of every shown row, expanded nodes marked "+", collapsed "-".
QString Shown(TClientDataSet& ds) {
  QStringList out;
  for (int r = 0; r < ds.RecordCount(); ++r)
    out << QStringLiteral("%1:%2%3")
               .arg(ds.RowValue(r, 0).toInt())
               .arg(ds.RowNodeLevel(r))
               .arg(ds.RowHasChildren(r) ? (ds.RowNodeExpanded(r) ? "+" : "-") : "");
  return out.join(' ');
}

}  // namespace

TEST(ClientDataSetTreeTest, ShowsTheExpandedBranchesInTreeOrder) {
  TClientDataSet ds;
  MakeTree(ds);
  // Collapsed by default: the roots in the order of the index; an unknown parent makes a root.
  EXPECT_EQ(Shown(ds), "1:0- 5:0 6:0");
  ASSERT_TRUE(ds.Locate("ID", 1));
  ds.SetNodeExpanded(true);
  EXPECT_EQ(Shown(ds), "1:0+ 2:1- 3:1 5:0 6:0");
  EXPECT_EQ(ds.FieldByName("ID")->AsInteger(), 1);  // the expanded row stays current
  EXPECT_FALSE(ds.Locate("ID", 4));                 // hidden rows are not found
  ASSERT_TRUE(ds.Locate("ID", 2));
  EXPECT_EQ(ds.NodeLevel(), 1);
  ds.SetNodeExpanded(true);
  EXPECT_EQ(Shown(ds), "1:0+ 2:1+ 4:2 3:1 5:0 6:0");
  // Collapsing a parent hides the whole branch; expanding again restores the inner state.
  ds.SetRowNodeExpanded(0, false);
  EXPECT_EQ(Shown(ds), "1:0- 5:0 6:0");
  ds.SetRowNodeExpanded(0, true);
  EXPECT_EQ(Shown(ds), "1:0+ 2:1+ 4:2 3:1 5:0 6:0");
  // A descending index orders the siblings, the tree stays.
  ds.SetIndexFieldNames("CD DESC");
  EXPECT_EQ(Shown(ds), "6:0 5:0 1:0+ 3:1 2:1+ 4:2");
}

TEST(ClientDataSetTreeTest, DefaultExpansionAppliesOnOpenAndForgetsToggles) {
  TClientDataSet ds;
  MakeTree(ds);
  ds.FullExpand();
  EXPECT_EQ(Shown(ds), "1:0+ 2:1+ 4:2 3:1 5:0 6:0");
  ds.SetRowNodeExpanded(1, false);
  EXPECT_EQ(Shown(ds), "1:0+ 2:1- 3:1 5:0 6:0");
  ds.SetRowNodeExpanded(4, false);  // a row without children has nothing to collapse
  EXPECT_EQ(Shown(ds), "1:0+ 2:1- 3:1 5:0 6:0");
  ds.FullCollapse();
  EXPECT_EQ(Shown(ds), "1:0- 5:0 6:0");
  // Turning the mode off gives the plain ordered table.
  ds.SetTreeFields(QString(), QString());
  EXPECT_EQ(Column(ds, "ID"), (QStringList{"1", "2", "4", "3", "5", "6"}));
  EXPECT_EQ(ds.RowNodeLevel(2), 0);
}

TEST(ClientDataSetTreeTest, LoopsOfParentsAndSelfParentsLoseNoRow) {
  TClientDataSet ds;
  ds.FieldDefs.Add("ID", ftInteger);
  ds.FieldDefs.Add("PAR", ftInteger);
  ds.SetTreeFields("ID", "PAR");
  ds.SetDefaultNodeExpanded(true);
  ds.CreateDataSet();
  for (const auto& [id, par] : std::vector<std::pair<int, int>>{{1, 2}, {2, 1}, {3, 3}}) {
    ds.Append();
    ds.FieldByName("ID")->SetAsInteger(id);
    ds.FieldByName("PAR")->SetAsInteger(par);
    ds.Post();
  }
  ds.Refilter();
  EXPECT_EQ(ds.RecordCount(), 3);
  EXPECT_TRUE(ds.Locate("ID", 3));
  EXPECT_EQ(ds.NodeLevel(), 0);
}

// Several values set at once are converted and checked as one by one, and
// a field with a change handler still sees its change.
TEST(ClientDataSetTest, ValuesSetAtOnceAsOneByOne) {
  TClientDataSet ds;
  MakeDiagnoses(ds);
  ds.Append();
  const QVariant id(QStringLiteral("7")), cd(QStringLiteral("K29.7")), svc(9.0);
  ds.SetFieldValues({0, 1, 2}, {&id, &cd, &svc});
  EXPECT_EQ(ds.Field(0)->Value(), QVariant(7));
  EXPECT_EQ(ds.Field(2)->Value(), QVariant(9));
  ds.Post();
  ds.Append();
  const QVariant bad(QStringLiteral("x"));
  EXPECT_THROW(ds.SetFieldValues({0, 1}, {&bad, &cd}), EConvertError);
  ds.Cancel();
  int changes = 0;
  ds.FieldByName("USL_ID")->OnChange = [&](TField*) { ++changes; };
  ds.Edit();
  const QVariant other(11);
  ds.SetFieldValues({1, 2}, {&cd, &other});
  ds.Post();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(ds.FieldByName("USL_ID")->AsInteger(), 11);
  EXPECT_EQ(ds.RecordCount(), 6);
}

// Without a change log an edit changes the row itself: a cancel after a
// refused post must give back every replaced value, and the old values read
// during the edit are those before it.
TEST(ClientDataSetTest, EditWithoutChangeLogGivesBackWhatItReplaced) {
  TClientDataSet ds;
  ds.SetLogChanges(false);
  MakeDiagnoses(ds);
  ASSERT_TRUE(ds.FindKey(QVariantList{2, "J06.9"}));
  ds.Edit();
  ds.FieldByName("USL_ID")->SetAsInteger(10);
  ds.FieldByName("USL_ID")->SetAsInteger(11);
  const QVariant taken("A01");
  ds.SetFieldValues({ds.FieldByName("DSUN_CD")->Index()}, {&taken});
  EXPECT_EQ(ds.FieldByName("USL_ID")->AsInteger(), 11);
  EXPECT_EQ(ds.FieldByName("USL_ID")->OldValue().toInt(), 1);
  EXPECT_EQ(ds.FieldByName("DSUN_CD")->OldValue().toString(), "J06.9");
  // (2, A01) is taken: the post is refused and the edit goes on.
  EXPECT_THROW(ds.Post(), EDatabaseError);
  EXPECT_EQ(ds.State(), dsEdit);
  ds.Cancel();
  EXPECT_EQ(ds.FieldByName("DSUN_CD")->AsString(), "J06.9");
  EXPECT_EQ(ds.FieldByName("USL_ID")->AsInteger(), 1);
  // A posted edit keeps its values and moves the row to its index place.
  ds.Edit();
  ds.FieldByName("VISUSL_ID")->SetAsInteger(0);
  ds.Post();
  EXPECT_EQ(ds.RecNo(), 1);
  EXPECT_EQ(ds.FieldByName("DSUN_CD")->AsString(), "J06.9");
  EXPECT_EQ(Column(ds, "USL_ID"), (QStringList{"1", "5", "2", "3", "4"}));
}

TEST(ClientDataSetTest, ClonedCursorsReadTheRowsOnThreadsOfTheirOwn) {
  TClientDataSet ds;
  MakeDiagnoses(ds);
  ds.SetRecNo(3);
  const QStringList order = Column(ds, "DSUN_CD");
  // Each thread walks its own clone; the source is not moved.
  std::vector<QStringList> seen(4);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < seen.size(); ++t)
    threads.emplace_back([&, t] {
      TClientDataSet clone;
      clone.CloneCursor(ds);
      for (int round = 0; round < 200; ++round) seen[t] = Column(clone, "DSUN_CD");
    });
  for (std::thread& t : threads) t.join();
  for (const QStringList& s : seen) EXPECT_EQ(s, order);

  TClientDataSet clone;
  clone.CloneCursor(ds);
  ds.SetRecNo(2);
  clone.SetRecNo(4);
  EXPECT_EQ(ds.FieldByName("DSUN_CD")->AsString(), "I10");
  EXPECT_EQ(clone.FieldByName("DSUN_CD")->AsString(), "J06.9");
  EXPECT_THROW(clone.Edit(), EDatabaseError);
  EXPECT_THROW(clone.SetIndexFieldNames("USL_ID"), EDatabaseError);
  clone.Close();
  EXPECT_EQ(ds.RecordCount(), 5);
  EXPECT_EQ(Column(ds, "DSUN_CD"), order);
}

TEST(ClientDataSetTest, RowsMovedFromPartsKeepTheirOrderAndOutliveTheParts) {
  TClientDataSet whole;
  whole.FieldDefs.Add("N", ftInteger);
  whole.FieldDefs.Add("T", ftString, 20);
  whole.CreateDataSet();
  whole.SetLogChanges(false);
  // Parts of many rows (several blocks of the store each), destroyed
  // before the rows are read.
  for (int p = 0; p < 3; ++p) {
    TClientDataSet part;
    part.CreateDataSetLike(whole);
    EXPECT_FALSE(part.LogChanges());
    for (int i = 0; i < 2000; ++i) {
      part.Append();
      part.FieldByName("N")->SetAsInteger(p * 2000 + i);
      part.FieldByName("T")->SetAsString(QStringLiteral("row %1").arg(p * 2000 + i));
      part.Post();
    }
    whole.AppendRowsOf(part);
    EXPECT_TRUE(part.IsEmpty());
  }
  ASSERT_EQ(whole.RecordCount(), 6000);
  int expect = 0;
  for (whole.First(); !whole.Eof(); whole.Next(), ++expect) {
    ASSERT_EQ(whole.FieldByName("N")->AsInteger(), expect);
    ASSERT_EQ(whole.FieldByName("T")->AsString(), QStringLiteral("row %1").arg(expect));
  }
  EXPECT_EQ(whole.UpdateStatus(), usUnmodified);
  whole.EmptyDataSet();
  EXPECT_TRUE(whole.IsEmpty());

  // An ordered table puts the moved rows in their places; other fields are refused.
  TClientDataSet sorted, other;
  MakeDiagnoses(sorted);
  TClientDataSet part;
  part.CreateDataSetLike(sorted);
  Add(part, 0, "B00", 9);
  sorted.AppendRowsOf(part);
  EXPECT_EQ(Column(sorted, "DSUN_CD").first(), "B00");
  EXPECT_EQ(sorted.UpdateStatus(), usInserted);
  other.FieldDefs.Add("N", ftInteger);
  other.CreateDataSet();
  EXPECT_THROW(sorted.AppendRowsOf(other), EDatabaseError);
}
