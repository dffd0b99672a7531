// Packed rows: every kind of value comes back as it was stored, whatever
// its place in the row and its neighbours; the memory table's rows keep
// their values through edits, change-log states, copies and moves.
#include "ClientDataSet.h"
#include "RowStore.h"
#include "VarUtils.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Same type and same value (bit for bit for doubles), nulls of texts too.
::testing::AssertionResult SameValue(const QVariant& got, const QVariant& want) {
  // Checked first because QVariant compares numbers across types: an int 5 equals a qlonglong 5,
  // and a value returned in the wrong type would pass.
  if (got.typeId() != want.typeId())
    return ::testing::AssertionFailure() << "type " << got.typeName() << " instead of " << want.typeName() << " ("
                                         << qPrintable(VarToStr(want)) << ")";
  if (got.isValid() != want.isValid()) return ::testing::AssertionFailure() << "validity differs";
  switch (want.typeId()) {
    case QMetaType::Double: {
      const double a = got.toDouble(), b = want.toDouble();
      // Comparing bytes tells -0.0 from 0.0, which == treats as equal. A NaN equals nothing,
      // itself included, so any NaN is accepted for a NaN.
      if (std::memcmp(&a, &b, sizeof a) != 0 && !(std::isnan(a) && std::isnan(b)))
        return ::testing::AssertionFailure() << a << " instead of " << b;
      return ::testing::AssertionSuccess();
    }
    case QMetaType::QString:
      // Qt holds a null string equal to an empty one, so the difference has to be asked for
      // separately; byte arrays below are the same.
      if (got.toString().isNull() != want.toString().isNull())
        return ::testing::AssertionFailure() << "null text differs from empty text";
      break;
    case QMetaType::QByteArray:
      if (got.toByteArray().isNull() != want.toByteArray().isNull())
        return ::testing::AssertionFailure() << "null bytes differ from empty bytes";
      break;
    case QMetaType::QDateTime:
      // Date-times compare by the moment they name, so a UTC value returned as the same moment in
      // local time would otherwise pass.
      if (got.toDateTime().timeSpec() != want.toDateTime().timeSpec())
        return ::testing::AssertionFailure() << "time spec differs";
      break;
    default: break;
  }
  if (got != want)
    return ::testing::AssertionFailure() << qPrintable(VarToStr(got)) << " instead of " << qPrintable(VarToStr(want));
  return ::testing::AssertionSuccess();
}

// Values chosen around the limits of narrower forms: -128 and 127 are the ends of a signed byte,
// -32769 is just below the 16-bit range, 3.0e9 is beyond a signed 32-bit integer, and a text of
// 70000 characters has a length that does not fit 16 bits. Unassigned, null, invalid and empty
// values are separate entries since each must come back as itself.
std::vector<QVariant> EveryKind() {
  const QDateTime local(QDate(2026, 12, 29), QTime(23, 59, 58, 999));
  return {
      QVariant(),  // unassigned
      VarNull(),
      QVariant(true), QVariant(false),
      QVariant(0), QVariant(-128), QVariant(127), QVariant(-32769), QVariant(40000),
      QVariant(std::numeric_limits<int>::min()), QVariant(std::numeric_limits<int>::max()),
      QVariant(qlonglong(5)), QVariant(qlonglong(-300)), QVariant(qlonglong(1) << 40),
      QVariant(std::numeric_limits<qlonglong>::min()),
      QVariant(0.0), QVariant(-0.0), QVariant(1234.56), QVariant(0.1), QVariant(-21474836.48),
      QVariant(1e300), QVariant(3.0e9), QVariant(std::nan("")), QVariant(123456.0 / 100.0), QVariant(1.0 / 3.0),
      QVariant(QDate(2026, 2, 28)), QVariant(QDate(1899, 12, 30)), QVariant(QDate()), QVariant(QDate(-5000, 1, 1)),
      QVariant(local), QVariant(QDateTime(QDate(1900, 1, 1), QTime(0, 0))),
      QVariant(QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC)), QVariant(QDateTime()),
      QVariant(QTime(7, 30, 15, 250)), QVariant(QTime()),
      QVariant(QString()), QVariant(QString("")), QVariant(QString("ABC 123")),
      QVariant(QStringLiteral("Ёжиков Пётр «№ 5» — …")), QVariant(QStringLiteral("Müller 漢字")),
      QVariant(QString(300, QChar(0x44F))), QVariant(QString(70000, QLatin1Char('x'))),
      QVariant(QByteArray()), QVariant(QByteArray("")), QVariant(QByteArray("\0\1\2\xff", 4)),
      QVariant(QVariantList{1, "a"}), QVariant(uint(7)), QVariant(1.5f)};
}

}  // namespace

TEST(PackedRowTest, EveryKindOfValueComesBackAtEveryPlace) {
  const std::vector<QVariant> kinds = EveryKind();
  TRowStore store;
  // Rows of widths across the groups of values; each kind at each place,
  // amid unassigned and given neighbours.
  for (size_t width : {size_t(1), size_t(7), size_t(8), size_t(9), size_t(17), size_t(189)}) {
    for (size_t shift = 0; shift < kinds.size(); ++shift) {
      std::vector<QVariant> row(width);
      // Place i gets kind (i + shift) modulo the number of kinds, so over all shifts every kind
      // stands at every place and next to changing neighbours.
      for (size_t i = 0; i < width; ++i) row[i] = kinds[(i + shift) % kinds.size()];
      for (bool heap : {false, true}) {
        // Both ways of packing must give rows that read alike.
        const TPackedRow p = heap ? store.PackHeap(row.data(), width) : store.Pack(row.data(), width);
        ASSERT_EQ(p.size(), width);
        // Filled with 42 beforehand, so a place that Decode skips shows up, even where the
        // expected value is unassigned.
        std::vector<QVariant> all(width, QVariant(42));
        p.Decode(all.data());
        for (size_t i = 0; i < width; ++i) {
          ASSERT_TRUE(SameValue(p.Value(i), row[i])) << "width " << width << " place " << i;
          ASSERT_TRUE(SameValue(all[i], row[i])) << "decoded, width " << width << " place " << i;
          // IsClear must agree with VarIsClear on the original value.
          ASSERT_EQ(p.IsClear(i), VarIsClear(row[i])) << "width " << width << " place " << i;
        }
        // One place past the end gives an invalid value, not a neighbour's bytes.
        EXPECT_FALSE(p.Value(width).isValid());
      }
    }
  }
}

TEST(PackedRowTest, ValuesTakeTheirCompactForms) {
  TRowStore store;
  // A Cyrillic text one byte a character; small numbers, dates and money in few bytes.
  const std::vector<QVariant> name{QStringLiteral("Иванова Мария Петровна, ул. Садовая, д. 5")};
  const std::vector<QVariant> wide{QStringLiteral("Müller 漢字 Müller 漢字 Müller 漢字 Müller 漢字")};
  const TPackedRow a = store.Pack(name.data(), 1), b = store.Pack(wide.data(), 1);
  // The text has 41 characters, so the limit is 57 bytes; at two bytes a character it would take
  // 82 and fail.
  EXPECT_LE(a.Bytes(), size_t(name[0].toString().size()) + 16);
  // A lower bound this time: a text mixing ü with Chinese characters must not be squeezed into
  // single bytes, which would lose characters.
  EXPECT_GE(b.Bytes(), size_t(wide[0].toString().size()) * 2);
  std::vector<QVariant> numbers;
  // Gives 120 values in turn: a small integer, a date and an amount with two decimals, such as 5,
  // 6 January 2026 and 1000.05.
  for (int i = 0; i < 40; ++i) {
    numbers.emplace_back(i);
    numbers.emplace_back(QDate(2026, 1, 1).addDays(i));
    numbers.emplace_back(1000.0 + i / 100.0);
  }
  const TPackedRow n = store.Pack(numbers.data(), numbers.size());
  // Tag and bytes of each value, then a header, the bits and the group offsets.
  EXPECT_LE(n.Bytes(), 40 * (2 + 4 + 5) + 60);
  // Unassigned values cost a bit each.
  const std::vector<QVariant> empty(189);
  // 189 bits round up to 24 bytes; with 8 for the header and 48 for the offsets the limit is 80
  // bytes for the whole row.
  EXPECT_LE(store.Pack(empty.data(), empty.size()).Bytes(), size_t(8 + 24 + 48));
}

TEST(PackedRowTest, MemoryTableKeepsEveryKindThroughEditsCopiesAndMoves) {
  // Fields of every type; values that keep a whole QVariant in the store
  // (a date-time of another zone) among the compact ones.
  const QDateTime utc(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);
  const QDateTime local(QDate(2026, 12, 29), QTime(8, 15));
  // The field definitions must be complete before CreateDataSet, which builds the table from them.
  auto make = [](TClientDataSet& ds) {
    ds.FieldDefs.Add("ID", ftInteger);
    ds.FieldDefs.Add("BIG", ftLargeint);
    ds.FieldDefs.Add("NAME", ftString, 200);
    ds.FieldDefs.Add("SUM", ftBCD, 2);
    ds.FieldDefs.Add("D", ftDate);
    ds.FieldDefs.Add("DT", ftDateTime);
    ds.FieldDefs.Add("T", ftTime);
    ds.FieldDefs.Add("B", ftBoolean);
    ds.FieldDefs.Add("BLOB", ftBlob);
    ds.CreateDataSet();
  };
  // Every value follows from i alone, so check can verify a row wherever it has been moved or
  // sorted. Row 7 gets BIG 7 << 33, "Пётр 7", the UTC date-time, 07:05, true and seven bytes of
  // value 7; row 6 gets no BIG, a "漢 6" and the local date-time. A change here needs the same
  // change in check.
  auto fill = [&](TClientDataSet& ds, int from, int count) {
    for (int i = from; i < from + count; ++i) {
      ds.Append();
      ds.FieldByName("ID")->SetAsInteger(i);
      // Rows divisible by 3 leave BIG unset, so nulls are stored among given values; the shift
      // takes the others beyond 32 bits.
      if (i % 3) ds.FieldByName("BIG")->SetAsLargeInt(qint64(i) << 33);
      ds.FieldByName("NAME")->SetAsString(i % 2 ? QStringLiteral("Пётр %1").arg(i) : QStringLiteral("漢 %1").arg(i));
      // A quarter is exact in binary, so check can compare the sums with plain equality.
      ds.FieldByName("SUM")->SetAsFloat(i + 0.25);
      ds.FieldByName("D")->SetValue(QDate(2026, 1, 1).addDays(i % 365));
      ds.FieldByName("DT")->SetValue(i % 2 ? utc : local);
      ds.FieldByName("T")->SetValue(QTime(i % 24, 5));
      ds.FieldByName("B")->SetAsBoolean(i % 2);
      // The length runs from 0 to 49, so rows 0, 50, 100 and so on store an empty blob.
      ds.FieldByName("BLOB")->SetValue(QByteArray(i % 50, char(i)));
      ds.Post();
    }
  };
  auto check = [&](TDataSet& ds, int i, const char* where) {
    SCOPED_TRACE(where);
    // A failed ASSERT leaves only this lambda, not the test: the caller goes on to its next row.
    ASSERT_EQ(ds.FieldByName("ID")->AsInteger(), i);
    EXPECT_EQ(ds.FieldByName("BIG")->IsNull(), i % 3 == 0);
    if (i % 3) {
      EXPECT_EQ(ds.FieldByName("BIG")->AsLargeInt(), qint64(i) << 33);
    }
    EXPECT_EQ(ds.FieldByName("NAME")->AsString(), i % 2 ? QStringLiteral("Пётр %1").arg(i) : QStringLiteral("漢 %1").arg(i));
    EXPECT_EQ(ds.FieldByName("SUM")->AsFloat(), i + 0.25);
    EXPECT_EQ(ds.FieldByName("D")->AsDate(), QDate(2026, 1, 1).addDays(i % 365));
    EXPECT_TRUE(SameValue(ds.FieldByName("DT")->Value(), i % 2 ? utc : local));
    EXPECT_EQ(ds.FieldByName("T")->Value().toTime(), QTime(i % 24, 5));
    EXPECT_EQ(ds.FieldByName("B")->AsBoolean(), bool(i % 2));
    EXPECT_EQ(ds.FieldByName("BLOB")->Value().toByteArray(), QByteArray(i % 50, char(i)));
  };

  TClientDataSet whole;
  make(whole);
  fill(whole, 0, 300);
  // Parts moved in and destroyed: their rows and whole values stay readable.
  for (int p = 1; p <= 2; ++p) {
    // Lives for one pass of the loop only, so the checks after it read rows whose first owner is
    // gone.
    TClientDataSet part;
    part.CreateDataSetLike(whole);
    // The parts carry IDs 300 to 599 and 600 to 899, which continues the first table; that is why
    // the loop below can expect row i to have ID i.
    fill(part, p * 300, 300);
    whole.AppendRowsOf(part);
  }
  ASSERT_EQ(whole.RecordCount(), 900);
  int i = 0;
  for (whole.First(); !whole.Eof(); whole.Next(), ++i) check(whole, i, "moved rows");
  // Makes the 900 appended rows the base state. Without it row 7 would still count as inserted,
  // not modified, and CancelUpdates would drop the rows instead of undoing one edit.
  whole.MergeChangeLog();

  // Edits in the change log keep the old values; cancelling the updates gives them back.
  ASSERT_TRUE(whole.Locate("ID", 7));
  whole.Edit();
  whole.FieldByName("NAME")->SetAsString(QStringLiteral("Изменено"));
  whole.FieldByName("BIG")->Clear();
  // Asked both while the row is being edited and after Post: the old value must be available in
  // either state.
  EXPECT_EQ(whole.FieldByName("NAME")->OldValue().toString(), QStringLiteral("Пётр 7"));
  whole.Post();
  EXPECT_EQ(whole.UpdateStatus(), usModified);
  EXPECT_EQ(whole.FieldByName("NAME")->AsString(), QStringLiteral("Изменено"));
  EXPECT_TRUE(whole.FieldByName("BIG")->IsNull());
  EXPECT_EQ(whole.FieldByName("NAME")->OldValue().toString(), QStringLiteral("Пётр 7"));
  whole.CancelUpdates();
  // Found again by its key, as cancelling the updates need not leave the cursor on this row.
  ASSERT_TRUE(whole.Locate("ID", 7));
  check(whole, 7, "updates cancelled");

  // An index orders by the values unpacked; a clone reads the same rows.
  whole.SetIndexFieldNames("NAME DESC;ID");
  TClientDataSet clone;
  clone.CloneCursor(whole);
  QString prev;
  int n = 0;
  for (clone.First(); !clone.Eof(); clone.Next(), ++n) {
    const QString name = clone.FieldByName("NAME")->AsString();
    if (n) {
      // The order is descending, so the previous name must not compare lower than this one; the
      // first row has nothing to be compared with.
      EXPECT_GE(CompareText(prev, name, false, false), 0);
    }
    prev = name;
    // Rows now come in name order, so the expected values are worked out from the row's own ID,
    // not from the loop counter.
    check(clone, clone.FieldByName("ID")->AsInteger(), "clone");
  }
  EXPECT_EQ(n, 900);
  // The clone reads the rows of whole, so it is closed before those are edited further.
  clone.Close();

  // Without a change log an edit replaces the row's values; a cancel leaves them.
  whole.SetLogChanges(false);
  whole.MergeChangeLog();
  ASSERT_TRUE(whole.Locate("ID", 11));
  whole.Edit();
  // Row 11 is odd, so DT holds the UTC value, kept as a whole QVariant. Cancel must leave that one
  // in place, not the local one set here.
  whole.FieldByName("DT")->SetValue(local);
  whole.Cancel();
  check(whole, 11, "edit cancelled");
  whole.Edit();
  whole.FieldByName("NAME")->SetAsString(QString(70000, QChar(0x44F)));
  whole.Post();
  // The index on NAME is still in force and the new text changes the row's sort key, so the row is
  // looked up again by ID.
  ASSERT_TRUE(whole.Locate("ID", 11));
  EXPECT_EQ(whole.FieldByName("NAME")->AsString(), QString(70000, QChar(0x44F)));
  // Replacing a short name with 70000 characters must not disturb its neighbours in the packed
  // row: the blob is still 11 bytes of value 11.
  EXPECT_EQ(whole.FieldByName("BLOB")->Value().toByteArray(), QByteArray(11, char(11)));
}
