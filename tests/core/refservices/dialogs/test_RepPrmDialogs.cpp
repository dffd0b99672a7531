// The report parameter dialogs for age, diagnosis range and year of birth:
// values in and out, every check with its message, the diagnosis lookup.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "DMLookup.h"
#include "DbFixture.h"
#include "DialogTestUtil.h"
#include "ErrorCatcher.h"
#include "LookupEh.h"
#include "DgnsCodeEdit.h"
#include "RepPrmDSBegDSEnd.h"
#include "RepPrmPrsAge.h"
#include "RepPrmYearBith.h"

namespace {
// Key clicks as a keyboard with the Russian layout sends them.
void TypeRussianKeys(QWidget* widget, const QString& typed) {
  // Each character goes out as a key event whose key is the code of its upper-case form and whose
  // text is the character itself. For "Ф01" the letter carries Shift and the two digits do not.
  for (const QChar ch : typed)
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(ch.toUpper().unicode()), QString(ch),
                        ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
}
}  // namespace

// Follows the calculation date through both states of the box: ticked, the date given by the
// caller comes back; clear, the one in the picker does.
TEST(RepPrmPrsAge, DefaultsAndValuesBack) {
  TfrmRepPrmPrsAge dlg;
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Возраст"));
  EXPECT_EQ(dlg.PrsAgeBeg, 0);
  EXPECT_EQ(dlg.PrsAgeEnd, 100);
  EXPECT_TRUE(dlg.PrsAgeCalcDtUsl);
  EXPECT_EQ(dlg.DtCalcAge.date(), QDate::currentDate());
  EXPECT_TRUE(dlg.btnOk->isDefault());

  // The date picker follows the box; with the box checked the caller's date comes back.
  const QDateTime given(QDate(2020, 5, 6), QTime(10, 30));
  dlg.SetPrsAgeBeg(18);
  dlg.SetPrsAgeEnd(60);
  dlg.SetDtCalcAge(given);
  dlg.show();
  EXPECT_EQ(dlg.edtPrsAgeBeg->text(), QStringLiteral("18"));
  EXPECT_EQ(dlg.edtPrsAgeEnd->text(), QStringLiteral("60"));
  EXPECT_FALSE(dlg.dtPckrDtCalcAge->isEnabled());
  EXPECT_FALSE(dlg.lblDtCalcAge->isEnabled());
  dlg.chkBxPrsAgeCalcDtUsl->click();
  EXPECT_TRUE(dlg.dtPckrDtCalcAge->isEnabled());
  dlg.chkBxPrsAgeCalcDtUsl->click();
  // The box was clicked off and on again, so it is ticked here and this date has to be ignored.
  dlg.dtPckrDtCalcAge->setDate(QDate(2001, 1, 1));
  dlg.btnOk->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  // Compares the whole date and time, so the 10:30 must survive although the picker works with
  // dates.
  EXPECT_EQ(dlg.DtCalcAge, given);

  // With the box clear the picker's date is taken.
  TfrmRepPrmPrsAge own;
  own.SetPrsAgeCalcDtUsl(false);
  own.show();
  own.dtPckrDtCalcAge->setDate(QDate(2001, 1, 1));
  own.btnOk->click();
  EXPECT_EQ(own.result(), QDialog::Accepted);
  EXPECT_FALSE(own.PrsAgeCalcDtUsl);
  EXPECT_EQ(own.DtCalcAge.date(), QDate(2001, 1, 1));
}

TEST(RepPrmPrsAge, AgesAreCheckedInOrder) {
  struct Case {
    const char* Beg;
    const char* End;
    const char* Message;  // empty: accepted
    int StoredBeg;        // what the lower age holds afterwards
  };
  // The lower age is checked and stored before the upper one is looked at. A refused lower age
  // leaves the 7 set beforehand, while a fault in the upper age or in the order finds the new
  // lower age already stored, such as 50 for 50/49.
  const Case cases[] = {
      {"0", "255", "", 0},
      {"40", "40", "", 40},
      {"256", "10", "Значение должно быть в диапазоне 0..255", 7},
      {"-1", "10", "Значение должно быть в диапазоне 0..255", 7},
      {"x", "10", "Значение должно быть в диапазоне 0..255", 7},
      {"", "10", "Не указано значение 'Возраст нач'", 7},
      {"5", "256", "Значение должно быть в диапазоне 0..255", 5},
      {"5", "", "Не указано значение 'Возраст кон'", 5},
      {"50", "49", "'Возраст кон' должен быть равен или больше 'Возраст нач'", 50},
  };
  for (const Case& c : cases) {
    ErrorCatcher errors;
    TfrmRepPrmPrsAge dlg;
    dlg.SetPrsAgeBeg(7);
    dlg.show();
    dlg.edtPrsAgeBeg->setText(QString::fromUtf8(c.Beg));
    dlg.edtPrsAgeEnd->setText(QString::fromUtf8(c.End));
    dlg.btnOk->click();
    const bool accepted = !*c.Message;
    // A dialog that is still open also reports Rejected, so the visibility check below is what
    // tells a refusal from a closed dialog.
    EXPECT_EQ(dlg.result(), accepted ? QDialog::Accepted : QDialog::Rejected) << c.Beg << "/" << c.End;
    // The list has to hold exactly one message, so checking stops at the first fault.
    EXPECT_EQ(errors.Messages, accepted ? QStringList{} : QStringList{QString::fromUtf8(c.Message)})
        << c.Beg << "/" << c.End;
    EXPECT_EQ(dlg.PrsAgeBeg, c.StoredBeg) << c.Beg << "/" << c.End;
    EXPECT_EQ(dlg.isVisible(), !accepted);
  }
}

TEST(RepPrmYearBith, YearsAreCheckedAndCollected) {
  TfrmRepPrmYearBith dlg;
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Год рождения"));
  EXPECT_EQ(dlg.YearBeg, 2000);
  EXPECT_EQ(dlg.YearEnd, 2000);
  dlg.SetYearBeg(1990);
  dlg.SetYearEnd(2005);
  dlg.show();
  dlg.activateWindow();
  // The lists are filled when a box loses focus, and focus events arrive only in an active window.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
  EXPECT_EQ(dlg.cmbBxYearBeg->currentText(), QStringLiteral("1990"));
  EXPECT_EQ(dlg.cmbBxYearEnd->currentText(), QStringLiteral("2005"));
  // The year is shown as edit text and is not yet an item of the list.
  EXPECT_EQ(dlg.cmbBxYearBeg->count(), 0);

  // Leaving a box adds its text to its own list once, sorted.
  for (const char* typed : {"1985", "1970", "1985"}) {
    // Focus goes into the lower box, the text is changed, and moving focus to the other box
    // triggers the collecting. The second "1985" must not add another item.
    dlg.cmbBxYearBeg->setFocus();
    dlg.cmbBxYearBeg->setCurrentText(QString::fromUtf8(typed));
    dlg.cmbBxYearEnd->setFocus();
  }
  QStringList items;
  for (int i = 0; i < dlg.cmbBxYearBeg->count(); ++i) items << dlg.cmbBxYearBeg->itemText(i);
  EXPECT_EQ(items, (QStringList{QStringLiteral("1970"), QStringLiteral("1985")}));
  ASSERT_EQ(dlg.cmbBxYearEnd->count(), 1);  // its own shown value, collected when it was left
  EXPECT_EQ(dlg.cmbBxYearEnd->itemText(0), QStringLiteral("2005"));

  struct Case {
    const char* Beg;
    const char* End;
    const char* Message;
  };
  // The lower year is checked for being empty, then converted, before the upper one: the "x" of
  // the first case is not reported. Years are kept in 16 unsigned bits, so 70000 becomes 70000 -
  // 65536 = 4464, which is above 2000 and fails the order check instead of a range check.
  const Case cases[] = {
      {"", "x", "Не указано значение 'Год нач'"},  // empty before any conversion
      {"19x0", "2000", "'19x0' не является целым числом"},
      {"1990", "", "Не указано значение 'Год кон'"},
      {"2001", "2000", "'Год кон' должен быть равен или больше 'Год нач'"},
      {"70000", "2000", "'Год кон' должен быть равен или больше 'Год нач'"},  // 70000 kept as 4464
      {"-1", "2000", "'Год кон' должен быть равен или больше 'Год нач'"},     // -1 kept as 65535
      {"1990", "1990", ""},
  };
  // One dialog serves all the cases, so the accepted one has to come last: it closes the dialog,
  // and the checks after the loop read its result.
  for (const Case& c : cases) {
    ErrorCatcher errors;
    dlg.cmbBxYearBeg->setCurrentText(QString::fromUtf8(c.Beg));
    dlg.cmbBxYearEnd->setCurrentText(QString::fromUtf8(c.End));
    dlg.btnOk->click();
    EXPECT_EQ(errors.Messages, *c.Message ? QStringList{QString::fromUtf8(c.Message)} : QStringList{})
        << c.Beg << "/" << c.End;
  }
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.YearBeg, 1990);
  EXPECT_EQ(dlg.YearEnd, 1990);
}

class RepPrmDSBegDSEndTest : public DbTest {};

// Covers the masked edits: how a code is shown, how typed letters are changed, how the two ends
// are compared and what is stored.
TEST_F(RepPrmDSBegDSEndTest, CodesAreCheckedTrimmedAndStoredAsTyped) {
  TfrmRepPrmDSBegDSEnd dlg;
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Диагноз"));
  dlg.SetDSBeg(QStringLiteral("A011"));
  dlg.SetDSEnd(QStringLiteral("B02"));
  dlg.show();
  // The dot belongs to the mask, not to the code, so A011 is shown as A01.1 with the unused places
  // as underscores.
  EXPECT_EQ(dlg.mskEdtDSBeg->displayText(), QStringLiteral("A01.1___"));
  EXPECT_EQ(dlg.mskEdtDSEnd->displayText(), QStringLiteral("B02.____"));

  // Leaving a filled edit upper-cases it.
  dlg.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
  dlg.mskEdtDSBeg->setFocus();
  dlg.mskEdtDSBeg->setText(QStringLiteral("c16"));
  // Moving focus away is what upper-cases the text; the edit that receives focus is the one typed
  // into next.
  dlg.mskEdtDSEnd->setFocus();
  EXPECT_EQ(dlg.mskEdtDSBeg->displayText(), QStringLiteral("C16.____"));

  // In an edit the keys type Latin letters (Ф is the key of A); outside it, Cyrillic again.
  dlg.mskEdtDSEnd->clear();
  // In a masked edit a typed character lands at the cursor, so it is put at the first place before
  // the keys are sent.
  dlg.mskEdtDSEnd->setCursorPosition(0);
  TypeRussianKeys(dlg.mskEdtDSEnd, QStringLiteral("Ф01"));
  EXPECT_EQ(dlg.mskEdtDSEnd->displayText(), QStringLiteral("A01.____"));
  // Leaving the edit must end the Latin mapping, otherwise the plain line edit below would receive
  // a Latin letter.
  dlg.btnOk->setFocus();
  QLineEdit other;
  TypeRussianKeys(&other, QStringLiteral("Ф"));
  EXPECT_EQ(other.text(), QStringLiteral("Ф"));

  struct Case {
    const char* Beg;
    const char* End;
    const char* Message;
  };
  // Codes are compared as text: B01 comes after A99 and is refused, equal codes pass, and A01
  // comes before A011 because it is its beginning.
  const Case cases[] = {
      {"", "A01", "Не указано значение 'Диагноз нач'"},
      {"A01", "", "Не указано значение 'Диагноз кон'"},
      {"B01", "A99", "Значение 'Диагноз кон' должно быть равно или больше 'Диагноз нач'"},
      {"A01", "A01", ""},
      {"A01", "A011", ""},
  };
  for (const Case& c : cases) {
    ErrorCatcher errors;
    TfrmRepPrmDSBegDSEnd d;
    d.SetDSBeg(QString::fromUtf8(c.Beg));
    d.SetDSEnd(QString::fromUtf8(c.End));
    d.show();
    d.btnOk->click();
    EXPECT_EQ(errors.Messages, *c.Message ? QStringList{QString::fromUtf8(c.Message)} : QStringList{})
        << c.Beg << "/" << c.End;
    if (!*c.Message) {
      EXPECT_EQ(d.DSEnd, QString::fromUtf8(c.End));
    }
  }

  // A blank position typed first: compared trimmed (equal), kept as typed.
  ErrorCatcher errors;
  TfrmRepPrmDSBegDSEnd d;
  d.SetDSBeg(QStringLiteral("A01"));
  d.show();
  d.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  d.mskEdtDSEnd->setFocus();
  // Starting at the second place leaves the first one blank, so A01 is shown as _A0.1.
  d.mskEdtDSEnd->setCursorPosition(1);
  QTest::keyClicks(d.mskEdtDSEnd, QStringLiteral("A01"));
  ASSERT_EQ(d.mskEdtDSEnd->displayText(), QStringLiteral("_A0.1___"));
  d.btnOk->click();
  EXPECT_EQ(d.result(), QDialog::Accepted) << errors.Messages.join(QLatin1Char('\n')).toStdString();
  // The leading blank counts as a character of the stored code. Trimmed, it equals the lower end
  // A01, which is why the range was accepted.
  EXPECT_EQ(d.DSEnd, QStringLiteral(" A01"));
  EXPECT_EQ(d.DSBeg, QStringLiteral("A01"));
}

TEST_F(RepPrmDSBegDSEndTest, LookupReplacesTheCodeFromThePositionedRow) {
  ExecCommitted({"INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_HEADER, DS_ENABLED) "
                 "VALUES (1, 'A011', 'A01.1', 'Первый', 0, 1)",
                 "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_HEADER, DS_ENABLED) "
                 "VALUES (2, 'B022', 'B02.2', 'Второй', 0, 1)"});
  gDtMdLookup = nullptr;
  TDtMdLookup lookup(nullptr, DtMdObj());
  TfrmRepPrmDSBegDSEnd dlg;
  // Only the upper code is set, so the lower edit stays empty for the second lookup.
  dlg.SetDSEnd(QStringLiteral("B022"));
  dlg.show();
  // Positioned on the edit's code: OK at once gives it back.
  OnModal<TfrmLookupEh>([](TfrmLookupEh* lk) { lk->OkClick(); });
  dlg.btnDSEnd->click();
  // B022 is the second row seeded. Had the lookup opened on the first row, OK would have returned
  // A011.
  EXPECT_EQ(DgnsEditCode(dlg.mskEdtDSEnd), QStringLiteral("B022"));
  // An empty edit: the first row.
  OnModal<TfrmLookupEh>([](TfrmLookupEh* lk) { lk->OkClick(); });
  dlg.btnDSBeg->click();
  EXPECT_EQ(DgnsEditCode(dlg.mskEdtDSBeg), QStringLiteral("A011"));
  // Cancelled: the edit keeps its code.
  OnModal<TfrmLookupEh>([](TfrmLookupEh* lk) { lk->reject(); });
  dlg.btnDSBeg->click();
  EXPECT_EQ(DgnsEditCode(dlg.mskEdtDSBeg), QStringLiteral("A011"));
  gDtMdLookup = nullptr;
}
