// The ten dated federal code lists opened from their menu rows on a fresh
// database: columns, the "Актуальные записи" switch on the working date,
// the required values, the delete questions, the keys, the end dates and
// the diagnosis column of the tumour books. Each case runs over the rows of
// the descriptor table, not over ten copies.
#include "RefWindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QToolBar>
#include <QTemporaryDir>

#include "AppDef.h"
#include "DBGridEh.h"
#include "DMDatedBook.h"
#include "DatedBook.h"
#include "Exceptions.h"
#include "PrintQString.h"
#include "Screenshot.h"
#include "StrList.h"
#include "UnFormFacade.h"

namespace {

using TBook = TDatedBookDescr::TBook;

// The descriptor table drives every case: a row names the table, key, date columns, required
// fields, generator and switch of one book. Seed writes a matching database row from that
// description, OpenBook runs the book's menu command, and the checks go through the window's
// dataset and back to the table. The expected values are derived from the descriptor where
// possible. What differs by book stands in arrays indexed by the Book number, so those arrays must
// keep the order of the enumeration.
class DatedBookTest : public RefWindowTest {
protected:
  void SetUp() override {
    RefWindowTest::SetUp();
    // Switch is a pointer to a member, so this clears each book's own flag in the shared settings.
    // A flag left on would open the book filtered and hide seeded rows.
    for (const TDatedBookDescr& d : cDatedBooks()) gPrivVar->*(d.Switch) = false;
    // The books open through the registry of open windows; the main window frees it.
    gFormFacade = new TFormFacade(DtMdObj(), &WndList, Main->toolBarWnd);
  }
  // Closes a window and lets it go at once, so that the next command makes a new one.
  static void CloseBook(QWidget* w) {
    w->close();
    // This delivers the pending deletions without waiting for the event loop. The caller's pointer
    // must not be used after the call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // The facade is given the address of this list, so it is a member of the fixture and not a local
  // of SetUp.
  TStringList WndList;
  void TearDown() override {
    for (const TDatedBookDescr& d : cDatedBooks()) gPrivVar->*(d.Switch) = false;
    RefWindowTest::TearDown();
  }
  // The enumeration value serves as the index, so the rows of the table must stand in the order of
  // TBook.
  static const TDatedBookDescr& D(TBook b) { return cDatedBooks()[size_t(b)]; }
  static QString MenuPath(const TDatedBookDescr& d) {
    // The books up to bkOncReason hang under the tumour menu and the rest under the regulated one.
    // A new book must take its place in the enumeration accordingly.
    const bool onc = d.Book <= TDatedBookDescr::bkOncReason;
    return (onc ? QStringLiteral("Справочник ЗНО|") : QStringLiteral("Справочник|Регламентированный|")) + d.Caption;
  }
  TfrmDatedBook* OpenBook(const TDatedBookDescr& d) { return Open<TfrmDatedBook>(MenuPath(d)); }
  // A complete row of the book with key n, the given dates ('' for NULL end).
  void Seed(const TDatedBookDescr& d, int n, const QString& beg, const QString& end = QString(),
            const QString& dsun = QString()) {
    QStringList cols, vals;
    // The key and the dates are tested before the suffixes, because the last branch would take any
    // column left over as quoted text. With n = 5 the key is 5, a name is 'Имя 5' and another code
    // is '5', while PRGTP_ID stays 1 whatever n is.
    for (const QString& c : d.Columns) {
      cols << c;
      if (c == d.Key) vals << QString::number(n);
      else if (c == d.DtBeg()) vals << QStringLiteral("'%1'").arg(beg);
      else if (c == d.DtEnd()) vals << (end.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("'%1'").arg(end));
      else if (c == QLatin1String("DSUN_CD")) vals << (dsun.isEmpty() ? QStringLiteral("NULL") : "'" + dsun + "'");
      else if (c == QLatin1String("PRGTP_ID")) vals << QStringLiteral("1");
      else if (c.endsWith(QLatin1String("_VAL"))) vals << QStringLiteral("1.5");
      else if (c.endsWith(QLatin1String("_NAME"))) vals << QStringLiteral("'Имя %1'").arg(n);
      else vals << QStringLiteral("'%1'").arg(n);  // a code, text or number
    }
    ExecCommitted({QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(d.Table, cols.join(", "), vals.join(", "))});
  }
  static QList<int> Keys(TDataSet* ds, const QString& key) {
    QList<int> out;
    // The walk moves the cursor and leaves it at the end, so a case that needs a current row must
    // position it again.
    for (ds->First(); !ds->Eof(); ds->Next()) out << ds->FieldByName(key)->AsInteger();
    return out;
  }
  static QStringList Titles(TDBGridEh* grid) {
    QStringList out;
    for (int c = 0; c < grid->model()->columnCount(); ++c) out << grid->ColumnTitle(c);
    return out;
  }
  // The typed value of a required field of a new row.
  static QString TypedValue(const TDatedBookDescr& d, const QString& field) {
    if (field == d.DtBeg()) return QStringLiteral("01.01.2020");
    if (field.endsWith(QLatin1String("_NAME"))) return QStringLiteral("Новая");
    if (field == QLatin1String("PRGTP_ID")) return QStringLiteral("1");
    // The key test relies on this 7: as a typed key it sorts before the seeded 9.
    return QStringLiteral("7");
  }
};

TEST_F(DatedBookTest, EachBookOpensFromItsMenuRowWithItsColumns) {
  // One row per book, found by the Book number. The headings include the line break in the
  // coefficient book.
  const QStringList titles[] = {
      {"Код", "Наименование", "Дата нач", "Дата кон"},
      {"Id", "Код", "Диагноз", "Наименование диагноза", "Дата нач", "Дата кон"},
      {"Id", "Код", "Наименование", "Диагноз", "Наименование диагноза", "Дата нач", "Дата кон"},
      {"Id", "Код", "Описание", "Диагноз", "Наименование диагноза", "Дата нач", "Дата кон"},
      {"Id", "Код", "Описание", "Диагноз", "Наименование диагноза", "Дата нач", "Дата кон"},
      {"Id", "Наименование", "Дата нач", "Дата кон"},
      {"Код", "Наименование", "Дата нач", "Дата кон"},
      {"Код", "Наименование", "Дата нач", "Дата кон"},
      {"№", "Наименование", "Код прогр\nОМС", "Коэфф", "Дата нач", "Дата кон"},
      {"Код", "Наименование", "Дата нач", "Дата кон"},
  };
  MsgRecorder msgs;
  for (const TDatedBookDescr& d : cDatedBooks()) {
    SCOPED_TRACE(d.Caption.toStdString());
    // The windows stay open throughout the loop, since the repeated command further down must
    // return the same one.
    TfrmDatedBook* w = OpenBook(d);
    ASSERT_NE(w, nullptr) << msgs.Texts().join('\n').toStdString();
    EXPECT_EQ(w->windowTitle(), d.Caption);
    EXPECT_EQ(w->DtMd->IBqry->Name(), d.QueryName);
    EXPECT_TRUE(w->MainDataSet->Active());
    QStringList shown;
    for (int place = 0; place < w->GridEh->model()->columnCount(); ++place) {
      // A column's place on screen may differ from its number in the model. Going through
      // logicalIndex compares the headings in the order the user sees them, with hidden columns
      // left out.
      const int logical = w->GridEh->horizontalHeader()->logicalIndex(place);
      if (!w->GridEh->isColumnHidden(logical)) shown << w->GridEh->ColumnTitle(logical);
    }
    EXPECT_EQ(shown, titles[d.Book]);
    EXPECT_TRUE(w->toolBarCheck->isVisible());
    EXPECT_FALSE(w->chBxShowDataSetActual->isChecked());
    if (d.Dgns) {
      EXPECT_EQ(w->size(), QSize(820, 507));
      EXPECT_EQ(w->minimumSize(), QSize(820, 507));
    }
    // bkOncReason is the one book without the second query, so its Qry must be null, while the
    // other books must have one.
    EXPECT_EQ(d.HasQry, d.Book != TDatedBookDescr::bkOncReason);
    EXPECT_EQ(w->DtMd->Qry != nullptr, d.HasQry);
    // A zero NameSize means that the descriptor sets no size for the name field, so there is
    // nothing to compare.
    if (d.NameSize) {
      EXPECT_EQ(w->MainDataSet->FieldByName(d.NameField)->Size(), d.NameSize);
    }
    // A second command brings the same window forward.
    EXPECT_EQ(OpenBook(d), w);
  }
  EXPECT_TRUE(msgs.Boxes().empty()) << msgs.Texts().join('\n').toStdString();
  for (const TDatedBookDescr& d : cDatedBooks()) {
    bool enabled = false;
    // Several actions may bear the same caption. It is enough that one of them is enabled.
    for (QAction* a : Main->findChildren<QAction*>())
      if (a->text() == d.Caption) enabled = enabled || a->isEnabled();
    EXPECT_TRUE(enabled) << d.Caption.toStdString();
  }
}

TEST_F(DatedBookTest, ActualRowsFollowTheWorkingDate) {
  gPrivVar->DtWork = QDate(2024, 1, 1);
  MsgRecorder msgs;
  for (const TDatedBookDescr& d : cDatedBooks()) {
    SCOPED_TRACE(d.Caption.toStdString());
    // Around the working date of 01.01.2024, row 1 ended the day before, row 2 is valid on that
    // day alone, row 3 starts the day after and row 4 has no end. Rows 2 and 4 remain, which shows
    // that both bounds are inclusive and that a NULL end means still valid.
    Seed(d, 1, "01.01.2023", "31.12.2023");
    Seed(d, 2, "01.01.2024", "01.01.2024");
    Seed(d, 3, "02.01.2024");
    Seed(d, 4, "01.01.2020");
    TfrmDatedBook* w = OpenBook(d);
    ASSERT_NE(w, nullptr);
    TDataSet* ds = w->MainDataSet;
    EXPECT_EQ(ds->RecordCount(), 4);
    w->chBxShowDataSetActual->click();
    EXPECT_TRUE(gPrivVar->*(d.Switch));
    QList<int> keys = Keys(ds, d.Key);
    // The books sort their rows by different columns, so the keys are put in order before they are
    // compared.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (QList<int>{2, 4}));
    EXPECT_EQ(w->StatusBar->PanelText(2), "Зап: 2");
    // Another working date changes the next refresh.
    gPrivVar->DtWork = QDate(2023, 6, 1);
    w->actRefreshDS->trigger();
    keys = Keys(ds, d.Key);
    std::sort(keys.begin(), keys.end());
    // On 01.06.2023 row 1 is within its year and row 4 is still open, while rows 2 and 3 have not
    // begun.
    EXPECT_EQ(keys, (QList<int>{1, 4}));
    // The working date is shared by all books, so it is put back before the next one is opened.
    gPrivVar->DtWork = QDate(2024, 1, 1);
    w->chBxShowDataSetActual->click();
    EXPECT_FALSE(gPrivVar->*(d.Switch));
    EXPECT_EQ(ds->RecordCount(), 4);
    CloseBook(w);
  }
  EXPECT_TRUE(msgs.Boxes().empty()) << msgs.Texts().join('\n').toStdString();
}

TEST_F(DatedBookTest, TheSwitchIsPerBookAndSurvivesASettingsReload) {
  TfrmDatedBook* stage = OpenBook(D(TDatedBookDescr::bkOncStage));
  ASSERT_NE(stage, nullptr);
  stage->chBxShowDataSetActual->click();
  // The window is closed so that the later command builds a new one, which has to take its tick
  // from the settings.
  CloseBook(stage);
  EXPECT_TRUE(gPrivVar->ShowActualOncStage);
  EXPECT_FALSE(gPrivVar->ShowActualOncTumor);
  QTemporaryDir dir;
  const QString file = dir.path() + "/PRIVVARS.INI";
  gPrivVar->Save(file);
  // A second object reads the file, so the flags compared below come from what was saved and not
  // from gPrivVar in memory.
  TPrivVar reloaded;
  reloaded.Load(file);
  for (const TDatedBookDescr& d : cDatedBooks())
    EXPECT_EQ(reloaded.*(d.Switch), d.Book == TDatedBookDescr::bkOncStage) << d.Caption.toStdString();
  // The window opens ticked and lists the actual rows only.
  Seed(D(TDatedBookDescr::bkOncStage), 1, "01.01.2010", "31.12.2010");
  Seed(D(TDatedBookDescr::bkOncStage), 2, "01.01.2010");
  TfrmDatedBook* again = OpenBook(D(TDatedBookDescr::bkOncStage));
  EXPECT_TRUE(again->chBxShowDataSetActual->isChecked());
  // Row 1 ended in 2010 and is missing although nobody clicked in this window: the stored tick
  // already filters the first load.
  EXPECT_EQ(Keys(again->MainDataSet, "ONCSTG_ID"), (QList<int>{2}));
}

TEST_F(DatedBookTest, RequiredValuesAreAskedForInOrderAndNothingIsWritten) {
  for (const TDatedBookDescr& d : cDatedBooks()) {
    SCOPED_TRACE(d.Caption.toStdString());
    TfrmDatedBook* w = OpenBook(d);
    ASSERT_NE(w, nullptr);
    TDataSet* ds = w->MainDataSet;
    MsgRecorder msgs;
    ds->Append();
    for (const TDatedBookDescr::TRequired& r : d.Required) ds->FieldByName(r.Field)->Clear();  // the preset ones too
    // Each pass posts with the earlier fields filled and the current one blank, then fills just
    // that one. The message must therefore name the fields one after another in the descriptor's
    // order, and a check out of turn fails at once.
    for (const TDatedBookDescr::TRequired& r : d.Required) {
      EXPECT_EQ(Raised([&] { ds->Post(); }), "(silent)") << r.Label.toStdString();
      EXPECT_EQ(msgs.Last(), QStringLiteral("Не указано значение поля '%1'").arg(r.Label));
      // The refused row stays in insert mode, which lets the next pass continue with it.
      EXPECT_EQ(ds->State(), dsInsert);
      EXPECT_EQ(Count(d.Table), 0);
      ds->FieldByName(r.Field)->SetText(TypedValue(d, r.Field));
    }
    // The old refusals are cleared, so the final check proves that the completed row was saved
    // without any message.
    msgs.Clear();
    EXPECT_EQ(Raised([&] { ds->Post(); }), "");
    EXPECT_EQ(Count(d.Table), 1);
    EXPECT_TRUE(msgs.Boxes().empty()) << msgs.Texts().join('\n').toStdString();
    CloseBook(w);
  }
  EXPECT_EQ(D(TDatedBookDescr::bkKindEmploy).Required.front().Label, "Код");
  EXPECT_EQ(D(TDatedBookDescr::bkCoeffDiffTreat2).Required.front().Label, "№");
}

TEST_F(DatedBookTest, DeletingAsksWithTheRowsValuesAndCancelKeepsTheRow) {
  // The 5 and the 01.02.2020 are the values seeded below, and the 1 is the programme code that
  // Seed gives to every row. The last four books also name the start date in the question.
  const char* questions[] = {
      "Удалить запись с Код: 5 ?",
      "Удалить запись с Id: 5 ?",
      "Удалить запись с Id: 5 ?",
      "Удалить запись с Id: 5 ?",
      "Удалить запись с Id: 5 ?",
      "Удалить запись с Id: 5 ?",
      "Удалить запись с Код: 5, Дата нач: 01.02.2020 ?",
      "Удалить запись с Код: 5, Дата нач: 01.02.2020 ?",
      "Удалить запись с №: 5, Код прогр ОМС: 1, Дата нач: 01.02.2020 ?",
      "Удалить запись с Код: 5, Дата нач: 01.02.2020 ?",
  };
  for (const TDatedBookDescr& d : cDatedBooks()) {
    SCOPED_TRACE(d.Caption.toStdString());
    Seed(d, 5, "01.02.2020");
    TfrmDatedBook* w = OpenBook(d);
    ASSERT_NE(w, nullptr);
    // The recorder answers no at first. Delete must then end in a silent exception with the row
    // still in the table, and the same row goes once the answer is yes.
    MsgRecorder msgs(false);
    EXPECT_EQ(Raised([&] { w->MainDataSet->Delete(); }), "(silent)");
    EXPECT_EQ(msgs.Last(), QString::fromUtf8(questions[d.Book]));
    EXPECT_EQ(Count(d.Table), 1);
    msgs.SetAnswer(true);
    EXPECT_EQ(Raised([&] { w->MainDataSet->Delete(); }), "");
    EXPECT_EQ(Count(d.Table), 0);
    CloseBook(w);
  }
}

TEST_F(DatedBookTest, KeysComeFromGeneratorsOnInsertOrAreTypedAndFollowTheirOldValue) {
  MsgRecorder msgs;
  // A new row takes its start date from the working date, so a fixed day makes that preset
  // checkable.
  gPrivVar->DtWork = QDate(2024, 3, 5);
  for (const TDatedBookDescr& d : cDatedBooks()) {
    SCOPED_TRACE(d.Caption.toStdString());
    TfrmDatedBook* w = OpenBook(d);
    ASSERT_NE(w, nullptr);
    TDataSet* ds = w->MainDataSet;
    Seed(d, 9, "01.01.2020");  // sorts after the new row (7) as a number and as a text
    // Seed commits its row behind the open dataset, which does not show it until it is refreshed.
    w->actRefreshDS->trigger();
    ds->Append();
    EXPECT_EQ(ds->FieldByName(d.DtBeg())->AsDate(), QDate(2024, 3, 5));
    if (d.Book == TDatedBookDescr::bkCoeffDiffTreat2) {
      EXPECT_EQ(ds->FieldByName("PRGTP_ID")->AsInteger(), 1);
    }
    // The start date is left out on purpose: the row has to pass Post with the preset one.
    for (const TDatedBookDescr::TRequired& r : d.Required)
      if (r.Field != d.DtBeg()) ds->FieldByName(r.Field)->SetText(TypedValue(d, r.Field));
    // A generated key is still empty in the new row and is filled in when the row is posted.
    if (!d.Generator.isEmpty()) {
      EXPECT_TRUE(ds->FieldByName(d.Key)->IsNull());
    }
    ASSERT_EQ(Raised([&] { ds->Post(); }), "");
    const int key = ds->FieldByName(d.Key)->AsInteger();
    if (d.Generator.isEmpty()) {
      EXPECT_EQ(key, 7);
    } else {
      // GEN_ID with a step of 0 reads the generator without advancing it, so it returns the value
      // that the insert has just taken.
      EXPECT_EQ(key, ValueCommitted(QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(d.Generator)).toInt());
    }
    // The saved row is current after the reread, also when it sorts first.
    EXPECT_EQ(ds->RecNo(), 1);
    EXPECT_EQ(ds->RecordCount(), 2);
    // Editing keeps a V-book's key; a typed key changes the row found by its old key.
    ds->Edit();
    // The typed key goes from 7 to 8. The update must look for 7, because a search by the new
    // value would find no row to change.
    if (d.Generator.isEmpty()) ds->FieldByName(d.Key)->SetText("8");
    ds->FieldByName(d.DtBeg())->SetText("02.01.2020");
    ASSERT_EQ(Raised([&] { ds->Post(); }), "");
    const int kept = d.Generator.isEmpty() ? 8 : key;
    EXPECT_EQ(ds->FieldByName(d.Key)->AsInteger(), kept);
    EXPECT_EQ(Count(d.Table, QStringLiteral("WHERE %1 = %2 AND %3 = '02.01.2020'").arg(d.Key).arg(kept).arg(d.DtBeg())), 1);
    // Still two rows: the edit changed the new one and neither added a copy nor touched the seeded
    // 9.
    EXPECT_EQ(Count(d.Table), 2);
    CloseBook(w);
  }
  EXPECT_TRUE(msgs.Boxes().empty()) << msgs.Texts().join('\n').toStdString();
}

TEST_F(DatedBookTest, ABlankEndDateStoresNull) {
  for (TBook b : {TDatedBookDescr::bkPlaceVisit, TDatedBookDescr::bkOncReason}) {
    const TDatedBookDescr& d = D(b);
    SCOPED_TRACE(d.Caption.toStdString());
    Seed(d, 1, "01.01.2020", "31.12.2020");
    TfrmDatedBook* w = OpenBook(d);
    TDataSet* ds = w->MainDataSet;
    ds->Edit();
    // This is a date mask with nothing filled in. It must replace the stored 31.12.2020 with NULL
    // and not be refused as a wrong date.
    ds->FieldByName(d.DtEnd())->SetText("  .  .    ");
    ASSERT_EQ(Raised([&] { ds->Post(); }), "");
    EXPECT_EQ(Count(d.Table, QStringLiteral("WHERE %1 IS NULL").arg(d.DtEnd())), 1);
  }
}

TEST_F(DatedBookTest, TheDiagnosisCodeIsCheckedUpperCasedAndNamed) {
  ExecCommitted({"INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_NAME_JOIN, DS_ENABLED) VALUES (1, 'C16', 'Рак желудка', 1)"});
  for (TBook b : {TDatedBookDescr::bkOncStage, TDatedBookDescr::bkOncTumor, TDatedBookDescr::bkOncNode,
                  TDatedBookDescr::bkOncMetsts}) {
    const TDatedBookDescr& d = D(b);
    SCOPED_TRACE(d.Caption.toStdString());
    Seed(d, 1, "01.01.2020");
    TfrmDatedBook* w = OpenBook(d);
    TDataSet* ds = w->MainDataSet;
    TField* ds_cd = ds->FieldByName("DSUN_CD");
    ds->Edit();
    // The name is filled as soon as the code is set, before Post. The lower-case input finds C16
    // and is stored in capitals.
    ds_cd->SetText("c16");
    EXPECT_EQ(ds->FieldByName("DS_NAME_JOIN")->AsString(), "Рак желудка");
    ASSERT_EQ(Raised([&] { ds->Post(); }), "");
    EXPECT_EQ(Text(QStringLiteral("SELECT DSUN_CD FROM %1").arg(d.Table)), "C16");
    EXPECT_EQ(ds->FieldByName("DS_NAME_JOIN")->AsString(), "Рак желудка");  // reread through the join
    ds->Edit();
    EXPECT_EQ(Raised([&] { ds_cd->SetText("X99"); }),
              "Значение поля 'Диагноз' не найдено в справочнике 'Диагноз'");
    // The refused X99 leaves the field as it was, so the row being edited still holds a valid
    // code.
    EXPECT_EQ(ds_cd->AsString(), "C16");
    ds_cd->SetText("");
    EXPECT_TRUE(ds->FieldByName("DS_NAME_JOIN")->IsNull());
    ASSERT_EQ(Raised([&] { ds->Post(); }), "");
    EXPECT_EQ(Count(d.Table, "WHERE DSUN_CD IS NULL"), 1);
    // The lookup is enabled in the diagnosis column only.
    w->activateWindow();
    w->GridEh->setFocus();
    for (const auto& [field, enabled] : {std::pair<QString, bool>{"DSUN_CD", true}, {"DS_NAME_JOIN", false}, {d.DtBeg(), false}}) {
      w->GridEh->SetSelectedField(field);
      // The update is called directly after each change of column, so the state of the action is
      // checked without waiting for the event loop.
      w->actLookupUpdate();
      EXPECT_EQ(w->actLookup->isEnabled(), enabled) << field.toStdString();
    }
    CloseBook(w);
  }
  // Books without the column never enable it.
  TfrmDatedBook* cntr = OpenBook(D(TDatedBookDescr::bkOncCntr));
  cntr->GridEh->setFocus();
  cntr->actLookupUpdate();
  EXPECT_FALSE(cntr->actLookup->isEnabled());
}

TEST_F(DatedBookTest, BadInputIsRefusedWithAMessageAndNothingIsWritten) {
  MsgRecorder msgs;
  const TDatedBookDescr& stage = D(TDatedBookDescr::bkOncStage);
  TfrmDatedBook* w = OpenBook(stage);
  TDataSet* ds = w->MainDataSet;
  ds->Append();
  // A wrong date and a wrong number are refused when the text is set, long before Post.
  EXPECT_NE(Raised([&] { ds->FieldByName("ONCSTG_DT_BEG")->SetText("32.13.2020"); }), "");
  EXPECT_NE(Raised([&] { ds->FieldByName("ONCSTG_ID")->SetText("abc"); }), "");
  ds->FieldByName("ONCSTG_ID")->SetText("1");
  ds->FieldByName("ONCSTG_CD")->SetText("T1a234");  // six characters in a column of five
  // The length is checked at Post: setting the six characters raised nothing, and the database is
  // not asked to store them.
  EXPECT_EQ(Raised([&] { ds->Post(); }), "(silent)");
  EXPECT_EQ(msgs.Last(), "Значение поля 'Код' длиннее 5 символов");
  EXPECT_EQ(ds->State(), dsInsert);
  EXPECT_EQ(Count(stage.Table), 0);
  // The refused row is still being inserted, so it is cancelled before the window closes.
  ds->Cancel();
  CloseBook(w);
  TfrmDatedBook* kind = OpenBook(D(TDatedBookDescr::bkKindEmploy));
  kind->MainDataSet->Append();
  // The code of this book must be a number, so a digit followed by a letter is refused on entry
  // and the row stays open.
  EXPECT_NE(Raised([&] { kind->MainDataSet->FieldByName("KNDEMPL_CD")->SetText("1а"); }), "");
  EXPECT_EQ(kind->MainDataSet->State(), dsInsert);
  kind->MainDataSet->Cancel();
}

TEST_F(DatedBookTest, Screenshots) {
  // One row for each picture, so that the grids are not empty: the first has no end date, the
  // second has one.
  Seed(D(TDatedBookDescr::bkOncTumor), 1, "01.01.2020");
  Seed(D(TDatedBookDescr::bkKindEmploy), 1, "01.01.2020", "31.12.2023");
  SaveScreenshot(*OpenBook(D(TDatedBookDescr::bkOncTumor)), "frmOncTumor");
  SaveScreenshot(*OpenBook(D(TDatedBookDescr::bkKindEmploy)), "frmKindEmploy");
}

}  // namespace
