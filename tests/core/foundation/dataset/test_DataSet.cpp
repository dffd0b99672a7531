// The buffered dataset through the memory table (the simplest source).
#include "ClientDataSet.h"
#include "Exceptions.h"
#include "PrintQString.h"
#include "VarUtils.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// PRS_CD, PRS_SURNAME, PRS_DT_BITH, SUM; rows 1..n.
void MakePersons(TClientDataSet& ds, int n) {
  ds.FieldDefs.Add("PRS_CD", ftInteger);
  ds.FieldDefs.Add("PRS_SURNAME", ftString, 40);
  ds.FieldDefs.Add("PRS_DT_BITH", ftDate);
  ds.FieldDefs.Add("SUM", ftFloat);
  ds.CreateDataSet();
  const char* names[] = {"Иванов", "петров", "Сидоров", "Абрамов", "Яковлев"};
  for (int i = 1; i <= n; ++i) {
    ds.Append();
    ds.FieldByName("PRS_CD")->SetAsInteger(i);
    // The five names repeat, so row 6 is "Иванов" again and row 9 "Абрамов" again; the locate and
    // sort tests rely on these pairs. "петров" is stored in small letters for the case-insensitive
    // search.
    ds.FieldByName("PRS_SURNAME")->SetAsString(QString::fromUtf8(names[(i - 1) % 5]));
    // The day stays within 1..28, valid in January: row 1 gets 1 % 28 + 1 = 2, that is 02.01.1980.
    ds.FieldByName("PRS_DT_BITH")->SetValue(QDate(1980, 1, i % 28 + 1));
    ds.FieldByName("SUM")->SetAsFloat(i * 1.5);
    ds.Post();
  }
  // Makes the appended rows the unchanged baseline. Without it they would count as inserts in
  // ChangeCount and UpdateStatus, and CancelUpdates would take them away too.
  ds.MergeChangeLog();
  ds.First();
}

}  // namespace

TEST(DataSetTest, FieldConversionsAndBadText) {
  TClientDataSet ds;
  MakePersons(ds, 1);
  ds.Edit();
  // For a refused text the stored value is unused: the field must keep what the case before it
  // left there, so the order of the cases matters.
  struct Case { const char* field; const char* text; bool ok; QVariant stored; };
  const Case cases[] = {
      {"PRS_CD", "42", true, 42},
      {"PRS_CD", " 7 ", true, 7},
      {"PRS_CD", "", true, QVariant()},
      {"PRS_CD", "12ab", false, {}},
      {"PRS_CD", "99999999999", false, {}},
      {"SUM", "3.25", true, 3.25},
      {"SUM", "3,25", false, {}},
      {"PRS_DT_BITH", "05.03.2024", true, QDate(2024, 3, 5)},
      {"PRS_DT_BITH", "05.  .    ", false, {}},
      {"PRS_DT_BITH", "31.02.2024", false, {}},
      {"PRS_SURNAME", " a ", true, QString(" a ")},
  };
  for (const Case& c : cases) {
    TField* f = ds.FieldByName(c.field);
    const QVariant before = f->Value();
    if (c.ok) {
      f->SetAsString(QString::fromUtf8(c.text));
      if (VarIsClear(c.stored)) EXPECT_TRUE(f->IsNull()) << c.field << " " << c.text;
      else EXPECT_TRUE(VarSame(f->Value(), c.stored)) << c.field << " " << c.text;
    } else {
      EXPECT_THROW(f->SetAsString(QString::fromUtf8(c.text)), EConvertError) << c.field << " " << c.text;
      // The second half covers a field that was empty before: "12ab" is tried right after "" has
      // cleared PRS_CD.
      EXPECT_TRUE(VarSame(f->Value(), before) || (VarIsClear(before) && f->IsNull())) << c.field;
    }
  }
  // One Cancel undoes all the accepted texts at once and brings back the values MakePersons gave
  // row 1.
  ds.Cancel();
  EXPECT_EQ(ds.FieldByName("PRS_CD")->AsInteger(), 1);
  EXPECT_EQ(ds.FieldByName("PRS_DT_BITH")->AsString(), "02.01.1980");
  EXPECT_EQ(ds.FieldByName("SUM")->AsString(), "1.5");
  ds.FieldByName("SUM")->SetDisplayFormat("0.00");
  EXPECT_EQ(ds.FieldByName("SUM")->DisplayText(), "1.50");

  // A number without the integer asked for (none of 64 bits, or none of 32
  // for AsInteger) is refused naming the field, never cut or left undefined.
  const auto refusal = [](const std::function<void()>& f) -> QString {
    // EXPECT_THROW would not give access to the text, so the message is returned for comparison.
    // "(none)" matches no expected message, so a conversion that wrongly succeeds fails the test.
    try {
      f();
    } catch (const EConvertError& e) {
      return e.Message();
    }
    return QStringLiteral("(none)");
  };
  const auto range = [](const char* field, const char* value) {
    return QStringLiteral("Поле '%1': значение %2 вне допустимого диапазона").arg(QLatin1String(field), QLatin1String(value));
  };
  ds.Edit();
  TField* sum = ds.FieldByName("SUM");
  TField* cd = ds.FieldByName("PRS_CD");
  // None of these has a 64-bit integer: the last lies just below the lowest one, about -9.22E18.
  // Text is the spelling expected inside the message.
  const struct {
    double V;
    const char* Text;
  } far[] = {{1e300, "1E300"},
             {std::numeric_limits<double>::infinity(), "INF"},
             {std::numeric_limits<double>::quiet_NaN(), "NAN"},
             {-9.3e18, "-9.3E18"}};
  for (const auto& c : far) {
    SCOPED_TRACE(c.Text);
    sum->SetAsFloat(c.V);
    EXPECT_EQ(refusal([&] { (void)sum->AsLargeInt(); }), range("SUM", c.Text));
    EXPECT_EQ(refusal([&] { (void)sum->AsInteger(); }), range("SUM", c.Text));
    // Writing the number into an integer field must be refused as reading it is, this time naming
    // the target field; the field then still holds the 1 of its row.
    EXPECT_EQ(refusal([&] { cd->SetValue(c.V); }), range("PRS_CD", c.Text));
    EXPECT_EQ(cd->AsInteger(), 1);
  }
  // 2^32 + 1 fits 64 bits but not 32. Cut to its low 32 bits it would become 1, a plausible code,
  // so the refusal has to be checked by its message.
  sum->SetAsFloat(4294967297.0);
  EXPECT_EQ(sum->AsLargeInt(), 4294967297LL);
  EXPECT_EQ(refusal([&] { (void)sum->AsInteger(); }), range("SUM", "4294967297"));
  EXPECT_EQ(refusal([&] { cd->SetValue(4294967297.0); }), range("PRS_CD", "4294967297"));
  // The fraction must go before the range check: the value itself is below the lowest 32-bit
  // integer, its whole part is exactly that integer.
  sum->SetAsFloat(-2147483648.4);
  EXPECT_EQ(sum->AsInteger(), std::numeric_limits<qint32>::min());
  ds.Cancel();
}

TEST(DataSetTest, ClosedEmptyAndMissingFieldsGiveClearErrors) {
  TClientDataSet ds("clDSTest");
  EXPECT_THROW(ds.First(), EDatabaseError);
  EXPECT_THROW(ds.Edit(), EDatabaseError);
  // Unlike First and Edit, these two questions are answered on a closed dataset without an
  // exception.
  EXPECT_FALSE(ds.UpdatesPending());
  EXPECT_EQ(ds.RecNo(), 0);
  ds.FieldDefs.Add("ID", ftInteger);
  ds.CreateDataSet();
  EXPECT_TRUE(ds.IsEmpty());
  EXPECT_TRUE(ds.Eof() && ds.Bof());
  // With no current row a field reads as null, while Delete, which needs a row, throws.
  EXPECT_TRUE(ds.FieldByName("ID")->IsNull());
  EXPECT_THROW(ds.Delete(), EDatabaseError);
  EXPECT_FALSE(ds.Locate("ID", 1));
  // On an empty table both moves do nothing; an exception from either would fail the test.
  ds.Next();
  ds.Prior();
  try {
    ds.FieldByName("NO_SUCH");
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_TRUE(e.Message().contains("NO_SUCH"));
  }
  EXPECT_THROW(ds.FieldByName("ID")->SetAsInteger(1), EDatabaseError);  // not editing
  // An unknown field name is an error, whereas a value that is not found just gives false.
  EXPECT_THROW(ds.Locate("NO_SUCH", 1), EDatabaseError);
  // The field object outlives the closing and can still be found by name, but has no value to
  // give.
  ds.Close();
  EXPECT_TRUE(ds.FieldByName("ID")->IsNull());
}

TEST(DataSetTest, NavigationAndStates) {
  TClientDataSet ds;
  MakePersons(ds, 5);
  EXPECT_EQ(ds.RecordCount(), 5);
  EXPECT_TRUE(ds.Bof());
  int seen = 0;
  for (ds.First(); !ds.Eof(); ds.Next()) ++seen;
  EXPECT_EQ(seen, 5);
  // Eof is set by the attempt to go past the last row, and the cursor stays on that row. Prior
  // therefore leads to row 4, not back to 5.
  EXPECT_EQ(ds.RecNo(), 5);
  ds.Prior();
  EXPECT_EQ(ds.FieldByName("PRS_CD")->AsInteger(), 4);
  // The result is the distance really moved: from row 4 only three rows lie before, so -10 gives
  // -3 and sets Bof.
  EXPECT_EQ(ds.MoveBy(-10), -3);
  EXPECT_TRUE(ds.Bof());

  ds.Edit();
  EXPECT_EQ(ds.State(), dsEdit);
  ds.FieldByName("PRS_SURNAME")->SetAsString("Новиков");
  // OldValue gives the value from before the edit while the edit is still open.
  EXPECT_EQ(ds.FieldByName("PRS_SURNAME")->OldValue().toString(), QString::fromUtf8("Иванов"));
  ds.Next();  // scrolling posts
  EXPECT_EQ(ds.State(), dsBrowse);
  ds.First();
  EXPECT_EQ(ds.FieldByName("PRS_SURNAME")->AsString(), QString::fromUtf8("Новиков"));
  EXPECT_EQ(ds.UpdateStatus(), usModified);

  ds.Insert();
  ds.FieldByName("PRS_CD")->SetAsInteger(100);
  ds.Cancel();
  EXPECT_EQ(ds.RecordCount(), 5);
  ds.Insert();
  ds.FieldByName("PRS_CD")->SetAsInteger(100);
  ds.Post();
  // Insert places the new row before the current one, here the first, so it becomes row 1 and
  // "Иванов" moves to row 2.
  EXPECT_EQ(ds.RecNo(), 1);
  EXPECT_EQ(ds.UpdateStatus(), usInserted);
  ds.Last();
  ds.Delete();
  EXPECT_EQ(ds.RecordCount(), 5);
  // The three changes are the renamed row, the inserted 100 and the deleted 5. The cancelled
  // insert leaves no trace in the log.
  EXPECT_EQ(ds.ChangeCount(), 3);

  // All three are undone together: 100 goes, 5 returns, and the old surname is back.
  ds.CancelUpdates();
  EXPECT_EQ(ds.RecordCount(), 5);
  EXPECT_FALSE(ds.UpdatesPending());
  ds.First();
  EXPECT_EQ(ds.FieldByName("PRS_SURNAME")->AsString(), QString::fromUtf8("Иванов"));
  EXPECT_FALSE(ds.Locate("PRS_CD", 100));
  EXPECT_TRUE(ds.Locate("PRS_CD", 5));
}

TEST(DataSetTest, RequiredValidateAndEvents) {
  TClientDataSet ds;
  MakePersons(ds, 2);
  QStringList log;
  // The handlers are attached after MakePersons, so its own posts and scrolls are not logged.
  ds.BeforePost = [&](TDataSet*) { log << "BeforePost"; };
  ds.AfterPost = [&](TDataSet*) { log << "AfterPost"; };
  ds.OnNewRecord = [&](TDataSet* d) { d->FieldByName("SUM")->SetAsFloat(0); };
  ds.AfterScroll = [&](TDataSet*) { log << "AfterScroll"; };
  TField* cd = ds.FieldByName("PRS_CD");
  cd->SetRequired(true);
  cd->OnValidate = [](TField* f) {
    if (f->AsInteger() < 0) throw Exception("Код не может быть отрицательным");
  };
  int changes = 0;
  cd->OnChange = [&](TField*) { ++changes; };
  ds.Append();
  EXPECT_EQ(ds.FieldByName("SUM")->AsFloat(), 0.0);
  // The required check comes after BeforePost, which is why the log below holds BeforePost twice
  // but AfterPost once. The refused row stays in insert state and can be completed.
  EXPECT_THROW(ds.Post(), EDatabaseError);  // required
  EXPECT_EQ(ds.State(), dsInsert);
  // An exception from OnValidate keeps the value out of the field, so it stays null and OnChange
  // does not fire.
  EXPECT_THROW(cd->SetAsInteger(-1), Exception);
  EXPECT_TRUE(cd->IsNull());
  EXPECT_EQ(changes, 0);
  cd->SetAsInteger(3);
  EXPECT_EQ(changes, 1);
  ds.Post();
  EXPECT_EQ(log.filter("Post").join(","), "BeforePost,BeforePost,AfterPost");
  log.clear();
  ds.First();
  EXPECT_EQ(log, QStringList{"AfterScroll"});
}

TEST(DataSetTest, LocateBookmarksFilterSort) {
  TClientDataSet ds;
  MakePersons(ds, 10);
  EXPECT_TRUE(ds.Locate("PRS_SURNAME", QString::fromUtf8("ПЕТРОВ"), loCaseInsensitive));
  EXPECT_EQ(ds.FieldByName("PRS_CD")->AsInteger(), 2);
  EXPECT_FALSE(ds.Locate("PRS_SURNAME", QString::fromUtf8("ПЕТРОВ")));
  EXPECT_TRUE(ds.Locate("PRS_SURNAME", QString::fromUtf8("Сид"), loPartialKey));
  // Several key fields take a list with one value for each. "Иванов" stands in rows 1 and 6, and
  // the code decides for 6.
  EXPECT_TRUE(ds.Locate("PRS_SURNAME;PRS_CD", QVariantList{QString::fromUtf8("Иванов"), 6}));
  EXPECT_EQ(ds.RecNo(), 6);
  EXPECT_TRUE(ds.Locate("PRS_CD", QString("7")));  // text of a number finds the number
  // Lookup reads from another row without moving the cursor. It is still on row 7 when the
  // bookmark is taken below; otherwise the check after GotoBookmark would fail.
  EXPECT_EQ(ds.Lookup("PRS_CD", 4, "PRS_SURNAME").toString(), QString::fromUtf8("Абрамов"));
  EXPECT_TRUE(VarIsNull(ds.Lookup("PRS_CD", 40, "PRS_SURNAME")));

  const TBookmark bm = ds.GetBookmark();
  ds.First();
  ds.GotoBookmark(bm);
  EXPECT_EQ(ds.FieldByName("PRS_CD")->AsInteger(), 7);

  ds.OnFilterRecord = [](TDataSet* d, bool& accept) { accept = d->FieldByName("PRS_CD")->AsInteger() % 2 == 0; };
  ds.SetFiltered(true);
  EXPECT_EQ(ds.RecordCount(), 5);
  // Row 7 is odd and hidden by the filter, so its bookmark is invalid for now; it is valid again
  // once the filter is off.
  EXPECT_FALSE(ds.BookmarkValid(bm));
  ds.SetFiltered(false);
  EXPECT_TRUE(ds.BookmarkValid(bm));

  // DESC applies to the code only: of the two "Абрамов" rows, 4 and 9, the one with 9 comes first.
  ds.SetSortFields("PRS_SURNAME;PRS_CD DESC");
  ds.First();
  EXPECT_EQ(ds.FieldByName("PRS_SURNAME")->AsString(), QString::fromUtf8("Абрамов"));
  EXPECT_EQ(ds.FieldByName("PRS_CD")->AsInteger(), 9);
  ds.Close();
  EXPECT_FALSE(ds.BookmarkValid(bm));
}

TEST(DataSetTest, CalculatedAndLookupFields) {
  TClientDataSet names;
  names.FieldDefs.Add("ID", ftInteger);
  names.FieldDefs.Add("NAME", ftString, 20);
  names.CreateDataSet();
  for (int i = 1; i <= 3; ++i) {
    names.Append();
    names.FieldByName("ID")->SetAsInteger(i);
    names.FieldByName("NAME")->SetAsString(QString("Name%1").arg(i));
    names.Post();
  }
  TClientDataSet ds;
  // Fields added by AddField define the table here instead of FieldDefs, since calculated and
  // lookup fields need their kind given. They count in FieldCount like the stored ones.
  ds.AddField("ID", ftInteger);
  ds.AddField("QTY", ftInteger);
  TField* descr = ds.AddField("C_DESCR", ftString, 40, fkCalculated);
  TField* lk = ds.AddField("L_NAME", ftString, 20, fkLookup);
  // The field keeps a pointer to names, which is declared before ds and so destroyed after it.
  lk->LookupDataSet = &names;
  lk->KeyFields = "ID";
  lk->LookupKeyFields = "ID";
  lk->LookupResultField = "NAME";
  ds.OnCalcFields = [](TDataSet* d) {
    d->FieldByName("C_DESCR")->SetAsString(QString("x%1").arg(d->FieldByName("QTY")->AsInteger()));
  };
  ds.CreateDataSet();
  ds.Append();
  ds.FieldByName("ID")->SetAsInteger(2);
  ds.FieldByName("QTY")->SetAsInteger(5);
  EXPECT_EQ(descr->AsString(), "x5");  // recalculated while editing
  ds.Post();
  // The row's ID 2 is searched in the ID column of names, and the NAME found there is the value.
  EXPECT_EQ(lk->AsString(), "Name2");
  EXPECT_EQ(ds.FieldCount(), 4);
  // The field that OnCalcFields fills refuses a value set directly.
  EXPECT_THROW(descr->SetAsString("y"), EDatabaseError);
}

// Dates are compared in place and local date-times by their wall clock;
// the order must be the one of the instants for local and UTC values.
TEST(DataSetTest, CompareFieldValuesOfDatesAndTypes) {
  const QDate d(2024, 3, 5);
  const QDateTime mid(d, QTime(0, 0)), noon(d, QTime(12, 0));
  // UTC values are compared with each other or with the same instant in local time, so the
  // expected order does not depend on the time zone of the machine.
  const QDateTime utcNoon(d, QTime(12, 0), Qt::UTC), utcLate(d, QTime(23, 0), Qt::UTC);
  struct Case { QVariant a, b; int order; };
  // A date equals its own midnight from either side, and null sorts before any value but equals an
  // empty variant. Numbers compare as numbers, 3 before 10, while the text "10" against 9 goes by
  // characters, "1" before "9".
  const Case cases[] = {
      {d, d, 0},
      {d, d.addDays(1), -1},
      {d, mid, 0},
      {mid, d, 0},
      {d, noon, -1},
      {noon, d.addDays(1), -1},
      {noon, mid, 1},
      {utcNoon, utcLate, -1},
      {utcNoon, utcNoon, 0},
      {noon.toUTC(), noon, 0},
      {VarNull(), d, -1},
      {mid, VarNull(), 1},
      {VarNull(), QVariant(), 0},
      {3, 10, -1},
      {qlonglong(10), 3, 1},
      {2.5, 2, 1},
      {QStringLiteral("б"), QStringLiteral("а"), 1},
      {QStringLiteral("10"), 9, -1},  // mixed kinds: by text
  };
  // Only the sign of the result is compared, not its size.
  auto sign = [](int c) { return c < 0 ? -1 : c > 0 ? 1 : 0; };
  for (const Case& c : cases)
    EXPECT_EQ(sign(CompareFieldValues(c.a, c.b, false, false)), c.order)
        << VarToStr(c.a).toStdString() << " / " << VarToStr(c.b).toStdString();
}

// A date put into a date-time field is its local midnight, the same value
// however often it is made; the field gives the date back.
TEST(DataSetTest, DateIntoDateTimeField) {
  TClientDataSet ds;
  ds.FieldDefs.Add("DT", ftDateTime);
  ds.CreateDataSet();
  const QDate d(2024, 3, 31);
  for (int i = 0; i < 2; ++i) {
    ds.Append();
    ds.FieldByName("DT")->SetValue(d);
    ds.Post();
    EXPECT_EQ(ds.FieldByName("DT")->Value(), QVariant(QDateTime(d, QTime(0, 0))));
    EXPECT_EQ(ds.FieldByName("DT")->AsDate(), d);
    EXPECT_EQ(ds.FieldByName("DT")->AsDateTime().timeSpec(), Qt::LocalTime);
  }
  // An invalid date gives an invalid date-time, not an exception.
  EXPECT_EQ(LocalMidnight(QDate()), QDateTime(QDate(), QTime(0, 0)));
  // A plain date as the key must find the date-time stored for its midnight.
  EXPECT_TRUE(ds.Locate("DT", d));
}

// A control code pasted into a text (a word processor's line break, VT) would
// make every XML file the text reaches unreadable: it is a blank from entry
// on, by every way a text is set; tab, CR, LF and DEL stay as typed.
TEST(DataSet, ControlCharactersBecomeBlanksAtEntry) {
  TClientDataSet ds;
  ds.FieldDefs.Add("NAME", ftString, 40);
  ds.FieldDefs.Add("NOTE", ftMemo);
  ds.CreateDataSet();
  ds.Append();
  const QString typed = QString::fromUtf16(u"Кем\u000Bвыдан\u0001\u001F\t\r\n\u007F\uFFFE") + QChar(0xD800) + QStringLiteral("!");
  // Each bad code unit becomes one blank, so the length stays the same: one blank for VT, two
  // before the tab and two after DEL.
  const QString stored = QString::fromUtf16(u"Кем выдан  \t\r\n\u007F  !");
  // String and memo fields are both checked, each through its three setters.
  for (const char* name : {"NAME", "NOTE"}) {
    TField* f = ds.FieldByName(name);
    f->SetAsString(typed);
    EXPECT_EQ(f->AsString(), stored) << name;
    f->SetValue(QVariant(typed));
    EXPECT_EQ(f->AsString(), stored) << name;
    f->SetText(typed);
    EXPECT_EQ(f->AsString(), stored) << name;
  }
  ds.Post();
  EXPECT_EQ(ds.FieldByName("NOTE")->AsString(), stored);
}
