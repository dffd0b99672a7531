// The doctors' text books of the single-list shape opened from their menu
// rows on a fresh database: the fixed read-only lists, the keys from the
// generators past the greatest stored key, the typed keys' checks, the
// delete questions, deletions made durable at once, and ages with months.
#include "RefWindowFixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolButton>

#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMDoctorBook.h"
#include "DoctorBook.h"
#include "ChldRecom.h"
#include "DMRepName.h"
#include "DoctorGroupBook.h"
#include "GrpZdPtn.h"
#include "PrmDelWithRepl.h"
#include "UframeCmbBox.h"
#include <QComboBox>
#include <QCheckBox>
#include <QPushButton>
#include <QGroupBox>
#include <QLabel>
#include "RepName.h"
#include "IBQuery.h"
#include "PrintQString.h"
#include "Screenshot.h"
#include "AppProc.h"
#include "RepPages.h"
#include "RepReport.h"

namespace {

// Base of the test classes in this file: it opens a book by its menu path, finds a visible window
// by its type and closes a window so that it is really gone. GrpZdPtnTest derives from it and adds
// rows of its own.
class DoctorBooksTest : public RefWindowTest {
protected:
  // Puts the path below the doctors' menu, so "Шаблон|Гармоничность" becomes "Справочник
  // врача|Шаблон|Гармоничность". T may be a common base such as TfrmDoctorBook when one loop opens
  // books of different kinds. The result can be null, so callers assert on it before use.
  template <class T>
  T* OpenBook(const char* path) {
    return Open<T>(QStringLiteral("Справочник врача|") + QString::fromUtf8(path));
  }
  // Returns the first visible T among all descendants of the main window, or null. Hidden windows
  // are passed over, so one that is closed but not yet destroyed is not taken for the open one.
  template <class T>
  T* OwnedBook() {
    for (T* w : Main->findChildren<T*>())
      if (w->isVisible()) return w;
    return nullptr;
  }
  // A deletion put off with deleteLater is only a posted event. The second line delivers such
  // events for every object at once, without waiting for an event loop. Treat w as dead after this
  // call.
  static void CloseNow(QWidget* w) {
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

TEST_F(DoctorBooksTest, TheFixedListsShowTheirRowsReadOnly) {
  // The test inserts nothing, so these counts and first names describe rows that the fresh
  // database already holds. A change to those fixed rows has to be followed here.
  const struct {
    const char* path;
    int rows;
    const char* first;
  } cases[] = {{"Анамнез", 2, "Не отягощен"},
               {"НПР до 4-х лет", 21, "Значение не определено"},
               {"НПР 4-6 лет", 3, "Значение не определено"},
               {"Функциональное состояние", 5, "Без отклонений"},
               {"Резистентность", 2, "Удовлетворительная"}};
  MsgRecorder msgs;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Main->RunCommand(Cmd(QStringLiteral("Справочник врача|") + QString::fromUtf8(c.path)));
    // The search goes by type alone, and all five books use TfrmDoctorList. The window of the
    // previous pass must therefore be closed and destroyed first, or it could be returned in place
    // of the new one.
    TfrmDoctorList* w = OwnedBook<TfrmDoctorList>();
    ASSERT_NE(w, nullptr) << msgs.Texts().join('\n').toStdString();
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.path));
    TDataSet* ds = w->dSrc->DataSet();
    EXPECT_EQ(ds->RecordCount(), c.rows);
    ds->First();
    // Fields count from 0, so this is the second one. The call of First() before it makes the
    // check independent of the row the window opened on.
    EXPECT_EQ(ds->Field(1)->AsString(), QString::fromUtf8(c.first));
    EXPECT_EQ(w->dbgEh->ColumnTitle(0), "Ид");
    EXPECT_TRUE(w->dbgEh->ReadOnly());
    // isVisibleTo asks whether the button would show if w did, so the check finds a button hidden
    // on purpose and does not depend on w being on screen.
    EXPECT_FALSE(w->DBNavigator->Button(TDBNavigatorExt::nbInsert)->isVisibleTo(w));
    // With AutoEdit off, typing into a bound control does not switch the data set to editing.
    EXPECT_FALSE(w->dSrc->AutoEdit);
    CloseNow(w);
  }
  EXPECT_TRUE(msgs.Boxes().empty()) << msgs.Texts().join('\n').toStdString();
}

// An empty table gives key 1. Rows 2 and 7 are then inserted without the generator, so its plain
// next value would be 2 and would clash. The expected key is 8, one past the greatest stored key,
// 7.
TEST_F(DoctorBooksTest, NewComplaintsTakeTheGeneratorPastTheGreatestKey) {
  MsgRecorder msgs;
  auto* w = OpenBook<TfrmComplaint>("Жалоба");
  ASSERT_NE(w, nullptr) << msgs.Texts().join('\n').toStdString();
  TDataSet* ds = w->DtMd->IBDS;
  ds->Append();
  ds->FieldByName("CMPL_NAME")->SetText("Кашель");
  // Raised runs the call and returns the text of the error it raised: an empty string means
  // success, and "(silent)" an abort that shows no text.
  ASSERT_EQ(Raised([&] { ds->Post(); }), "");
  EXPECT_EQ(Text("SELECT CMPL_ID FROM COMPLAINT"), "1");
  CloseNow(w);
  // The rows go in while the book is closed, so the reopened window reads keys 1, 2 and 7 from the
  // start.
  ExecCommitted({"INSERT INTO COMPLAINT (CMPL_ID, CMPL_NAME) VALUES (2, 'Насморк')",
                 "INSERT INTO COMPLAINT (CMPL_ID, CMPL_NAME) VALUES (7, 'Жар')"});
  w = OpenBook<TfrmComplaint>("Жалоба");
  ds = w->DtMd->IBDS;
  ds->Append();
  ds->FieldByName("CMPL_NAME")->SetText("Боль");
  ASSERT_EQ(Raised([&] { ds->Post(); }), "");
  EXPECT_EQ(ds->FieldByName("CMPL_ID")->AsInteger(), 8);
  // The cursor stands on the new row 8. Moving to key 2 checks that posting an edit keeps the
  // stored key and doesn't draw a new one.
  ds->Locate("CMPL_ID", 2);
  ds->Edit();
  ds->FieldByName("CMPL_NAME")->SetText("Заложенность носа");
  ASSERT_EQ(Raised([&] { ds->Post(); }), "");
  EXPECT_EQ(Count("COMPLAINT", "WHERE CMPL_ID = 2 AND CMPL_NAME = 'Заложенность носа'"), 1);
  // Keys 1, 2, 7 and 8: the edit changed a row and added none.
  EXPECT_EQ(Count("COMPLAINT"), 4);
  EXPECT_TRUE(msgs.Boxes().empty()) << msgs.Texts().join('\n').toStdString();
}

// Each book is taken through two refusals: a key outside the 16-bit range fails as soon as it is
// set, and a row without its key fails at Post. Neither may leave anything in the table.
TEST_F(DoctorBooksTest, TypedKeysAreCheckedAsEnteredAndBeforeAPost) {
  MsgRecorder msgs;
  const struct {
    const char* path;
    const char* key;
    const char* label;
  } cases[] = {{"Шаблон|Гармоничность", "GRMNCH_ID", "Ид"},
               {"Шаблон|Окружность головы", "CRCHD_ID", "Ид"},
               {"Шаблон|Соматичность", "SMTCH_ID", "Ид"},
               {"Шаблон|Эпикризный срок", "EPCR_DPZN", "ЭпикрСрок"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto* w = OpenBook<TfrmDoctorBook>(c.path);
    ASSERT_NE(w, nullptr) << msgs.Texts().join('\n').toStdString();
    TDataSet* ds = w->DtMd->IBDS;
    ds->Append();
    // The key of this book takes fractions such as 0.03, so the integer range check is not tried
    // on it. Both ages are filled to leave the key as the one gap that Post can complain of.
    if (QLatin1String(c.key) == QLatin1String("EPCR_DPZN")) {
      ds->FieldByName("EPCR_AGE_EXT_BEG")->SetText("4.06");
      ds->FieldByName("EPCR_AGE_EXT_END")->SetText("5");
    } else {
      // 40000 lies above 32767. The error comes from setting the text, before any Post, and the
      // field stays null instead of holding a cut-off number.
      EXPECT_EQ(Raised([&] { ds->FieldByName(c.key)->SetText("40000"); }),
                "Значение должно быть в диапазоне -32768..32767");
      EXPECT_TRUE(ds->FieldByName(c.key)->IsNull());
    }
    // In the first three books the name is empty as well, yet the message is about the key. It
    // uses the label of the field, not its column name, which is why the fourth case expects
    // "ЭпикрСрок".
    EXPECT_EQ(Raised([&] { ds->Post(); }), QStringLiteral("Не указано значение поля '%1'").arg(QString::fromUtf8(c.label)));
    // A refused Post has to leave the row in insert state, so that the user can fill the gap and
    // post again.
    EXPECT_EQ(ds->State(), dsInsert);
    EXPECT_EQ(Count(w->DtMd->Descr().Table), 0);
    // Drops the unfinished row, so the window closes with nothing left to save.
    ds->Cancel();
    CloseNow(w);
  }
}

// Every book starts with exactly one row and is asked to delete it twice. The answer no must leave
// the row in place, the answer yes must remove it from the database.
TEST_F(DoctorBooksTest, DeletesAskTheirQuestionAndAreDurableAtOnce) {
  ExecCommitted({"INSERT INTO COMPLAINT (CMPL_ID, CMPL_NAME) VALUES (3, 'Кашель')",
                 "INSERT INTO GARMONICH (GRMNCH_ID, GRMNCH_NAME) VALUES (4, 'Гармоничное')",
                 "INSERT INTO CIRCHEAD (CRCHD_ID, CRCHD_NAME) VALUES (5, 'Норма')",
                 "INSERT INTO SOMATICH (SMTCH_ID, SMTCH_NAME) VALUES (6, 'Норма')",
                 "INSERT INTO EPICRDPZN (EPCR_AGE_EXT_BEG, EPCR_AGE_EXT_END, EPCR_DPZN) VALUES (4.06, 5, 0.03)"});
  // Four questions name the row by its key. The fifth shows three columns instead, each with two
  // decimals, so the stored 5 appears as 5.00.
  const struct {
    const char* path;
    const char* table;
    const char* question;
  } cases[] = {{"Жалоба", "COMPLAINT", "Удалить запись с Ид: 3 ?"},
               {"Шаблон|Гармоничность", "GARMONICH", "Удалить запись с Ид: 4 ?"},
               {"Шаблон|Окружность головы", "CIRCHEAD", "Удалить запись с Ид: 5 ?"},
               {"Шаблон|Соматичность", "SOMATICH", "Удалить запись с Ид: 6 ?"},
               {"Шаблон|Эпикризный срок", "EPICRDPZN", "Удалить запись 4.06 5.00 0.03 ?"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto* w = OpenBook<TfrmDoctorBook>(c.path);
    ASSERT_NE(w, nullptr);
    TDataSet* ds = w->DtMd->IBDS;
    // The recorder is made anew for each book and answers no at first, so Last() can't return the
    // question of an earlier book.
    MsgRecorder msgs(false);
    // A refused question ends the deletion with a silent abort: Delete() does not return normally,
    // but no error text appears either.
    EXPECT_EQ(Raised([&] { ds->Delete(); }), "(silent)");
    EXPECT_EQ(msgs.Last(), QString::fromUtf8(c.question));
    EXPECT_EQ(ds->RecordCount(), 1);
    msgs.SetAnswer(true);
    EXPECT_EQ(Raised([&] { ds->Delete(); }), "");
    // Committed at once: another connection sees it gone while the window is open.
    EXPECT_EQ(Count(c.table), 0);
    CloseNow(w);
  }
}

// The two digits after the point are months, so 4.06 is four years and six months, and 4.11 four
// years and eleven. Losing the zero would turn 4.06 into 4.6, a different age.
TEST_F(DoctorBooksTest, AgesKeepTheirMonths) {
  auto* w = OpenBook<TfrmEpicrDpzn>("Шаблон|Эпикризный срок");
  ASSERT_NE(w, nullptr);
  TDataSet* ds = w->DtMd->IBDS;
  ds->Append();
  ds->FieldByName("EPCR_AGE_EXT_BEG")->SetText("4.06");
  ds->FieldByName("EPCR_AGE_EXT_END")->SetText("4.11");
  ds->FieldByName("EPCR_DPZN")->SetText("0.03");
  ASSERT_EQ(Raised([&] { ds->Post(); }), "");
  // The conversion to text is done by the database, so this checks the stored scale and not the
  // formatting of the window.
  EXPECT_EQ(Text("SELECT CAST(EPCR_AGE_EXT_BEG AS VARCHAR(10)) FROM EPICRDPZN"), "4.06");
  // Without the refresh the texts below could still come from what was typed. After it they are
  // formatted from the values read back.
  w->actRefreshDS->trigger();
  EXPECT_EQ(ds->FieldByName("EPCR_AGE_EXT_BEG")->DisplayText(), "4.06");
  EXPECT_EQ(ds->FieldByName("EPCR_AGE_EXT_END")->DisplayText(), "4.11");
}

}  // namespace

namespace {

// The checks count on one report name used by two MEDDIR rows and on a third MEDDIR row with
// C.fr3. A rename must reach the first two, a deletion must empty their file name, and the third
// must stay as it is.
TEST_F(DoctorBooksTest, ReportNamesKeepTheReferralTemplatesInStep) {
  AddReportNames();
  MsgRecorder msgs;
  auto* w = OpenBook<TfrmRepName>("Имя отчета");
  ASSERT_NE(w, nullptr) << msgs.Texts().join('\n').toStdString();
  TDataSet* ds = w->DtMd->IBqryRepName;
  ds->Edit();
  ds->FieldByName("RPNM_FILE")->SetText("B.fr3");
  ASSERT_EQ(Raised([&] { ds->Post(); }), "");
  EXPECT_EQ(Count("MEDDIR", "WHERE RPNM_FILE = 'B.fr3'"), 2);
  EXPECT_EQ(Count("REPNAME", "WHERE RPNM_FILE = 'B.fr3'"), 1);
  // The data set caches its updates, so a Post alone would not prove a write. Nothing pending
  // means that the change was applied along with the Post.
  EXPECT_FALSE(ds->UpdatesPending());
  // A failing apply: the second name clashes with the key; the cache is dropped.
  ds->Append();
  ds->FieldByName("RPNM_FILE")->SetText("B.fr3");
  // This Post is not wrapped in Raised: the failed apply is expected to arrive as a message box,
  // which the next line looks for, and not as an error to the caller.
  ds->Post();
  EXPECT_FALSE(msgs.Boxes().empty());
  EXPECT_FALSE(ds->UpdatesPending());
  EXPECT_EQ(Count("REPNAME"), 1);
  // Empties the record of the failure above, so the next message found is the one from the
  // deletion.
  msgs.Clear();
  w->actRefreshDS->trigger();
  ds->Locate("RPNM_FILE", "B.fr3");
  // No answer was set on this recorder and the deletion still goes through: a recorder made
  // without an argument agrees to questions.
  EXPECT_EQ(Raised([&] { ds->Delete(); }), "");
  EXPECT_EQ(msgs.Last(), "Удалить запись с ИмяФайла: B.fr3 ?");
  EXPECT_EQ(Count("MEDDIR", "WHERE RPNM_FILE IS NULL"), 2);
  // The row of the other report keeps its file name, so the clearing is limited to the deleted
  // name.
  EXPECT_EQ(Count("MEDDIR", "WHERE RPNM_FILE = 'C.fr3'"), 1);
  EXPECT_EQ(Count("REPNAME"), 0);
}

}  // namespace

namespace {

TEST_F(DoctorBooksTest, RecommendationsTakeTheirTextFromAFileAndTemplatesKeepLongTexts) {
  ExecCommitted({"INSERT INTO CHLDRECOM (CHLDRCM_AGE_EXT, CHLDRCM_DESCR) VALUES (1.06, 'Старый текст')"});
  MsgRecorder msgs;
  auto* w = OpenBook<TfrmChldRecom>("Рекомендации по возрасту");
  ASSERT_NE(w, nullptr) << msgs.Texts().join('\n').toStdString();
  // Loading a file needs a row to load into. The action is enabled here with one row and must be
  // disabled further down, once that row is deleted.
  EXPECT_TRUE(w->actLoadFile->isEnabled());
  EXPECT_EQ(w->Memo->toPlainText(), "Старый текст");
  QTemporaryDir dir;
  const QString text = dir.filePath("recom.txt"), binary = dir.filePath("recom.bin");
  {
    // The inner block ends the life of both files, which closes them and writes their buffers out
    // before LoadTextFile opens them.
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The tab is there on purpose: it has to survive the memo, the Post and the database column,
    // and is compared after each.
    f.write(QString("Гулять\tдва часа").toUtf8());
    QFile b(binary);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    // The length 3 is given because the second byte is zero; read as a plain C string, the data
    // would end after one byte.
    b.write(QByteArray("\x01\x00\x02", 3));
  }
  EXPECT_FALSE(w->LoadTextFile(binary));
  EXPECT_EQ(msgs.Last(), QStringLiteral("Файл %1 не является текстовым").arg(binary));
  // A refused file must not touch the text already in the memo.
  EXPECT_EQ(w->Memo->toPlainText(), "Старый текст");
  ASSERT_TRUE(w->LoadTextFile(text));
  TDataSet* ds = w->DtMd->IBDS;
  // A successful load only puts the text into the current row and leaves it in editing. The
  // database gets it with the Post below.
  EXPECT_EQ(ds->State(), dsEdit);
  EXPECT_EQ(w->Memo->toPlainText(), "Гулять\tдва часа");
  ASSERT_EQ(Raised([&] { ds->Post(); }), "");
  EXPECT_EQ(Text("SELECT CHLDRCM_DESCR FROM CHLDRECOM"), "Гулять\tдва часа");
  // Posting the long text leaves the age of the same row unchanged.
  EXPECT_EQ(ds->FieldByName("CHLDRCM_AGE_EXT")->DisplayText(), "1.06");
  EXPECT_EQ(Raised([&] { ds->Delete(); }), "");
  EXPECT_EQ(msgs.Last(), "Удалить запись с Возраст: 1.06 ?");
  EXPECT_FALSE(w->actLoadFile->isEnabled());
  CloseNow(w);
  // A template text longer than any short column.
  auto* p = OpenBook<TfrmDocPattern>("Шаблон документа");
  ASSERT_NE(p, nullptr);
  TDataSet* t = p->DtMd->IBDS;
  t->Append();
  t->FieldByName("DPTN_ID")->SetText("1");
  // The character is the Cyrillic letter Ж, two bytes in UTF-8. CHAR_LENGTH counts characters, so
  // 2000 is expected where a byte count would give 4000.
  t->FieldByName("DPTN_DESCR")->SetText(QString(2000, QChar(0x0416)));
  ASSERT_EQ(Raised([&] { t->Post(); }), "");
  EXPECT_EQ(ValueCommitted("SELECT CHAR_LENGTH(DPTN_DESCR) FROM DOCPATTERN").toInt(), 2000);
}

}  // namespace

namespace {

// Both detail lists read the same table and are split by PKZNPR46_NORMA: 1 goes to list 0,
// "Норма", and 0 to list 1, "Отклонение". Both follow the current group, and a row added in one of
// them takes its group and its norm value from there.
TEST_F(DoctorBooksTest, GroupsCarryTheirNormAndDeviationLists) {
  ExecCommitted({"INSERT INTO PKZNPR46GR (PKZNPR46GR_CD, PKZNPR46GR_NAME) VALUES (1, 'Моторика')",
                 "INSERT INTO PKZNPR46GR (PKZNPR46GR_CD, PKZNPR46GR_NAME) VALUES (2, 'Речь')",
                 "INSERT INTO PKZNPR46 (PKZNPR46_ID, PKZNPR46GR_CD, PKZNPR46_AGE_EXT, PKZNPR46_NMB, PKZNPR46_NAME, "
                 "PKZNPR46_NORMA) VALUES (1, 1, 4.06, 1, 'Прыгает', 1)",
                 "INSERT INTO PKZNPR46 (PKZNPR46_ID, PKZNPR46GR_CD, PKZNPR46_AGE_EXT, PKZNPR46_NMB, PKZNPR46_NAME, "
                 "PKZNPR46_NORMA) VALUES (2, 2, 5, 1, 'Говорит', 1)",
                 "INSERT INTO PKZPOVGR (PKZPOVGR_ID, PKZPOVGR_NAME) VALUES (1, 'Сон')",
                 "INSERT INTO PKZPOV (PKZPOV_ID, PKZPOVGR_ID, PKZPOV_NAME, PKZPOV_NORMA) VALUES (1, 1, 'Спокойный', 1)"});
  MsgRecorder msgs;
  auto* w = OpenBook<TfrmPkzNPR46>("Показатель НПР 4-6 лет");
  ASSERT_NE(w, nullptr) << msgs.Texts().join('\n').toStdString();
  TDataSet* groups = w->DtMd->IBDS;
  TDataSet* pos = w->dSrcDetails[0]->DataSet();
  TDataSet* neg = w->dSrcDetails[1]->DataSet();
  EXPECT_EQ(w->grBxDetails[0]->title(), "Норма");
  EXPECT_EQ(w->grBxDetails[1]->title(), "Отклонение");
  EXPECT_EQ(pos->RecordCount(), 1);
  EXPECT_EQ(w->lblNames[0]->text(), "Прыгает");
  // Moving to group 2 must refill both lists: "Говорит" is its one norm row, and it has no
  // deviations yet.
  groups->Locate("PKZNPR46GR_CD", 2);
  EXPECT_EQ(pos->FieldByName("PKZNPR46_NAME")->AsString(), "Говорит");
  EXPECT_TRUE(neg->IsEmpty());
  // A deviation row: the group's key and norm 0.
  neg->Append();
  EXPECT_EQ(neg->FieldByName("PKZNPR46GR_CD")->AsInteger(), 2);
  EXPECT_EQ(neg->FieldByName("PKZNPR46_NORMA")->AsInteger(), 0);
  neg->FieldByName("PKZNPR46_AGE_EXT")->SetText("4.06");
  neg->FieldByName("PKZNPR46_NMB")->SetText("2");
  neg->FieldByName("PKZNPR46_NAME")->SetText("Не говорит");
  ASSERT_EQ(Raised([&] { neg->Post(); }), "");
  // The key was not typed. Rows 1 and 2 exist, so the new one gets 3, counted over the whole table
  // and not within the group.
  EXPECT_EQ(Count("PKZNPR46", "WHERE PKZNPR46GR_CD = 2 AND PKZNPR46_NORMA = 0 AND PKZNPR46_ID = 3"), 1);
  msgs.SetAnswer(false);
  EXPECT_EQ(Raised([&] { neg->Delete(); }), "(silent)");
  EXPECT_EQ(msgs.Last(), "Удалить запись с Возраст: 4.06 и № 2 ?");
  CloseNow(w);
  // Behaviour indicators go without a question.
  auto* p = OpenBook<TfrmPkzPov>("Показатель поведения");
  ASSERT_NE(p, nullptr);
  // The record is emptied first, because the check after the deletion is that no box at all was
  // added.
  msgs.Clear();
  EXPECT_EQ(Raised([&] { p->dSrcDetails[0]->DataSet()->Delete(); }), "");
  EXPECT_TRUE(msgs.Boxes().empty());
  EXPECT_EQ(Count("PKZPOV"), 0);
  CloseNow(p);
  auto* n = OpenBook<TfrmPkzNPR>("Показатель НПР до 4-х лет");
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->grBxGroups->title(), "Группа показателей");
}

}  // namespace

namespace {

// Starts each test with two health groups and the window already open. The patient, the visit and
// the pattern all point to group 2, while group 1 is free. That makes group 2 the one with
// dependents and group 1 its possible replacement.
class GrpZdPtnTest : public DoctorBooksTest {
protected:
  void SetUp() override {
    DoctorBooksTest::SetUp();
    ExecCommitted({"INSERT INTO GRPZD (GRPZD_ID, GRPZD_CD, GRPZD_NAME) VALUES (1, 'I', 'Первая')",
                   "INSERT INTO GRPZD (GRPZD_ID, GRPZD_CD, GRPZD_NAME) VALUES (2, 'II', 'Вторая')",
                   "INSERT INTO SOMATICH (SMTCH_ID, SMTCH_NAME) VALUES (1, 'Норма')",
                   "INSERT INTO GARMONICH (GRMNCH_ID, GRMNCH_NAME) VALUES (1, 'Гармоничное')",
                   "INSERT INTO CIRCHEAD (CRCHD_ID, CRCHD_NAME) VALUES (1, 'Норма')",
                   "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, GRPZD_ID) VALUES (1, '01.01.2020', 2)",
                   "INSERT INTO VISITMED (VISMD_CD, GRPZD_ID) VALUES (1, 2)",
                   "INSERT INTO GRPZDPTN (GRPZDPTN_ID, GRPZD_ID, ANMNZ_ID, RZSTN_ID, SMTCH_ID, GRMNCH_ID, CRCHD_ID, NPR_ID, "
                   "NPR46_ID, FST_ID) VALUES (1, 2, 1, 1, 1, 1, 1, 1, 1, 1)"});
    W = OpenBook<TfrmGrpZdPtn>("Шаблон|Группа здоровья");
    // A fatal failure in SetUp keeps the test body from running, so the tests can use W, Groups
    // and Patterns without checking them again.
    ASSERT_NE(W, nullptr);
    Groups = W->DtMd->IBDS;
    Patterns = W->dSrcDetails[0]->DataSet();
  }
  // Answers the next deletion dialog: with the replacement item (-1: ticked,
  // nothing chosen), without (nullopt), or Cancel.
  static void AnswerGroupDelete(std::optional<int> item, bool ok = true) {
    // This only arms the answer; the dialog comes up later, inside Delete(), so the call has to
    // stand before the deletion. The values are captured by copy because the handler runs after
    // this function has returned.
    OnModal<TfrmPrmDelWithRepl>([item, ok](TfrmPrmDelWithRepl* d) {
      if (!ok) return d->reject();
      // The test is whether a value is present, not whether it is nonzero. Both 0 and -1 tick the
      // box; index 0 then picks the first entry and -1 clears the choice.
      if (item) {
        d->chBxDelWithReplace->setChecked(true);
        d->cmbBxLstRepl->setCurrentIndex(*item);
      }
      d->btnOk->click();
    });
  }
  // These three belong to the open window and its data module. They must not be used once W has
  // been closed.
  TfrmGrpZdPtn* W = nullptr;
  TDataSet* Groups = nullptr;
  TDataSet* Patterns = nullptr;
};

TEST_F(GrpZdPtnTest, GroupsAndPatternsAreChecked) {
  MsgRecorder msgs;
  Groups->Append();
  // The values just outside both ends of the range 1..5.
  for (const char* bad : {"0", "6"})
    EXPECT_EQ(Raised([&] { Groups->FieldByName("GRPZD_ID")->SetText(bad); }),
              "Значение группы здоровья должно быть в диапазоне 1..5")
        << bad;
  Groups->Cancel();
  Groups->Locate("GRPZD_ID", 2);
  EXPECT_EQ(W->cmbBx[2]->currentText(), "Норма");  // the pattern's somatic state by name
  EXPECT_EQ(W->cmbBx[0]->currentText(), "Не отягощен");
  Patterns->Append();
  // The new pattern takes the key of the group the cursor stands on, 2 after the Locate above.
  EXPECT_EQ(Patterns->FieldByName("GRPZD_ID")->AsInteger(), 2);
  for (int i : {0, 1, 3, 4, 5, 6}) {  // all but somatic state and functional state
    W->cmbBx[i]->setCurrentIndex(0);
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the
    // signal is sent by hand to have the choice handled as if it were clicked.
    emit W->cmbBx[i]->activated(0);
  }
  // Two lists are still empty, 2 and 7. The message names just the somatic state, so the check
  // reports the first gap it meets.
  EXPECT_EQ(Raised([&] { Patterns->Post(); }), "Не указано значение 'Соматичность'");
  EXPECT_EQ(Patterns->State(), dsInsert);
  Patterns->Cancel();
  EXPECT_TRUE(msgs.Boxes().empty()) << msgs.Texts().join('\n').toStdString();
}

// Four attempts share one database, and each relies on what the last one left. The first three
// must fail and keep both groups; the fourth succeeds. Their order matters.
TEST_F(GrpZdPtnTest, AGroupIsDeletedWithItsReplacementOrNotAtAll) {
  MsgRecorder msgs;
  // Without a replacement a group a patient has stays.
  ExecCommitted({"INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, GRPZD_ID) VALUES (2, '01.01.2020', 1)"});
  Groups->Locate("GRPZD_ID", 1);
  AnswerGroupDelete(std::nullopt);
  EXPECT_EQ(Raised([&] { Groups->Delete(); }), "(silent)");
  EXPECT_EQ(msgs.Last(), "Для текущей записи существует зависимая запись в таблице PERSON.");
  EXPECT_EQ(Count("GRPZD"), 2);
  // Removes the patient added for the first attempt, so group 1 has no patient of its own and the
  // final count of one holds.
  ExecCommitted({"DELETE FROM PERSON WHERE PRS_CD = 2"});
  Groups->Locate("GRPZD_ID", 2);
  // Ticked without a code: the row stays.
  AnswerGroupDelete(-1);
  EXPECT_EQ(Raised([&] { Groups->Delete(); }), "(silent)");
  EXPECT_EQ(msgs.Last(), "Код замены не указан");
  EXPECT_EQ(Count("GRPZD"), 2);
  // A failing procedure (the patient's row held by another user) deletes nothing.
  {
    // Setting the column to itself changes no data but locks the row for as long as the object
    // lives. The closing brace of the block frees the row for the attempt after it.
    auto lock = LockRowsBy("UPDATE PERSON SET GRPZD_ID = GRPZD_ID WHERE PRS_CD = 1");
    AnswerGroupDelete(0);
    EXPECT_EQ(Raised([&] { Groups->Delete(); }), "(silent)");
    EXPECT_EQ(Count("GRPZD"), 2);
    // The visit still points to group 2: after the failure on the patient's row no partial move
    // may remain.
    EXPECT_EQ(Count("VISITMED", "WHERE GRPZD_ID = 2"), 1);
  }
  // With group 1 as the replacement: patients, visits and patterns move, the group goes.
  Groups->Locate("GRPZD_ID", 2);
  AnswerGroupDelete(0);
  EXPECT_EQ(Raised([&] { Groups->Delete(); }), "");
  EXPECT_EQ(Count("GRPZD"), 1);
  // The single patient, visit and pattern were all on group 2 before, so a count of one on group 1
  // shows that each was moved and not deleted with the group.
  EXPECT_EQ(Count("PERSON", "WHERE GRPZD_ID = 1"), 1);
  EXPECT_EQ(Count("VISITMED", "WHERE GRPZD_ID = 1"), 1);
  EXPECT_EQ(Count("GRPZDPTN", "WHERE GRPZD_ID = 1"), 1);
}

}  // namespace

namespace {

// Has no expectations of its own; it saves pictures of three windows, with one row seeded for the
// main list of each.
TEST_F(DoctorBooksTest, Screenshots) {
  ExecCommitted({"INSERT INTO GRPZD (GRPZD_ID, GRPZD_CD, GRPZD_NAME) VALUES (1, 'I', 'Первая')",
                 "INSERT INTO PKZNPR46GR (PKZNPR46GR_CD, PKZNPR46GR_NAME) VALUES (1, 'Моторика')",
                 "INSERT INTO REPNAME (RPNM_FILE, RPNM_DESCR) VALUES ('Dir1.fr3', 'Направление к окулисту')"});
  SaveScreenshot(*OpenBook<TfrmGrpZdPtn>("Шаблон|Группа здоровья"), "frmGrpZdPtn");
  SaveScreenshot(*OpenBook<TfrmPkzNPR46>("Показатель НПР 4-6 лет"), "frmPkzNPR46");
  SaveScreenshot(*OpenBook<TfrmRepName>("Имя отчета"), "frmRepName");
}

}  // namespace

namespace {

// Printing has to walk over the rows, so each list is first put on a row other than the first and
// checked to be there again afterwards. Every report goes to the handler below, which counts it
// and keeps its pages.
TEST_F(DoctorBooksTest, ListsPrintTheirRowsAndReturnToTheCurrentOne) {
  ExecCommitted({"INSERT INTO COMPLAINT (CMPL_ID, CMPL_NAME) VALUES (1, 'Кашель')",
                 "INSERT INTO COMPLAINT (CMPL_ID, CMPL_NAME) VALUES (2, 'Насморк')",
                 "INSERT INTO CHLDRECOM (CHLDRCM_AGE_EXT, CHLDRCM_DESCR) VALUES (1.06, 'Гулять')",
                 "INSERT INTO CHLDRECOM (CHLDRCM_AGE_EXT, CHLDRCM_DESCR) VALUES (2, 'Читать')"});
  TRepPreparedPages pages;
  int shows = 0;
  // The handler is global and refers to locals of this function, so the previous one is kept and
  // put back at the end. Each new report overwrites the pages of the last.
  const TRepShowHandler prev = RepSetShowHandler([&](TfrxReport& r) {
    ++shows;
    pages = r.PreparedPages();
  });
  MsgRecorder msgs;
  SetReportDir(QStringLiteral(CORVINA_SOURCE_REPORT_DIR "/"));
  auto* c = OpenBook<TfrmComplaint>("Жалоба");
  ASSERT_NE(c, nullptr);
  c->DtMd->IBDS->Locate("CMPL_ID", 2);
  c->actPrint->trigger();
  ASSERT_EQ(shows, 1) << msgs.Texts().join('|').toStdString();
  ASSERT_FALSE(pages.empty());
  for (const char* row : {"Кашель", "Насморк"}) EXPECT_FALSE(pages[0].FindText(QString::fromUtf8(row)).empty()) << row;
  EXPECT_EQ(c->DtMd->IBDS->FieldByName("CMPL_ID")->AsInteger(), 2);
  CloseNow(c);
  auto* r = OpenBook<TfrmChldRecom>("Рекомендации по возрасту");
  ASSERT_NE(r, nullptr);
  r->DtMd->IBDS->Last();
  r->actPrint->trigger();
  ASSERT_EQ(shows, 2);
  for (const char* row : {"Гулять", "Читать", "Возраст: 1.06"}) EXPECT_FALSE(pages[0].FindText(QString::fromUtf8(row)).empty()) << row;
  EXPECT_EQ(r->DtMd->IBDS->FieldByName("CHLDRCM_DESCR")->AsString(), "Читать");
  // A missing template: the message with the full path, and nothing shown.
  QTemporaryDir empty;
  // The folder is new and holds no templates. The message must give this folder followed by the
  // template's own relative path, and the count of shown reports stays at 2.
  SetReportDir(empty.path() + "/");
  r->actPrint->trigger();
  EXPECT_EQ(msgs.Last(), QStringLiteral("Файл отчета %1 не найден").arg(empty.path() + "/ChldRep/ChldRecom.fr3"));
  EXPECT_EQ(shows, 2);
  SetReportDir(QString());  // the program's own folder again
  // A document template prints only its own text.
  SetReportDir(QStringLiteral(CORVINA_SOURCE_REPORT_DIR "/"));
  ExecCommitted({"INSERT INTO DOCPATTERN (DPTN_ID, DPTN_DESCR) VALUES (1, 'Справка первая')",
                 "INSERT INTO DOCPATTERN (DPTN_ID, DPTN_DESCR) VALUES (2, 'Справка вторая')"});
  auto* t = OpenBook<TfrmDocPattern>("Шаблон документа");
  ASSERT_NE(t, nullptr);
  // The cursor is on the second template, so its text must be on the page and that of the first
  // must not. The lists above print all their rows instead.
  t->DtMd->IBDS->Locate("DPTN_ID", 2);
  t->actPrint->trigger();
  ASSERT_EQ(shows, 3);
  EXPECT_FALSE(pages[0].FindText("Справка вторая").empty());
  EXPECT_TRUE(pages[0].FindText("Справка первая").empty());
  SetReportDir(QString());
  // No rows: no print.
  ExecCommitted({"DELETE FROM CHLDRECOM"});
  // This window has been open since before the rows were deleted, so it learns of the empty table
  // only through the refresh, and its print action must then go off.
  r->actRefreshDS->trigger();
  EXPECT_FALSE(r->actPrint->isEnabled());
  RepSetShowHandler(prev);
}

}  // namespace

namespace {

TEST_F(GrpZdPtnTest, GroupListsPrintWithTheirDetailsAndTheIndicatorNames) {
  // Adds a pattern for group 1 whose somatic state is 9, while SetUp stores only key 1 in
  // SOMATICH. The name can't be found, which is the case checked on the printed page.
  ExecCommitted({"INSERT INTO GRPZDPTN (GRPZDPTN_ID, GRPZD_ID, ANMNZ_ID, RZSTN_ID, SMTCH_ID, GRMNCH_ID, CRCHD_ID, NPR_ID, "
                 "NPR46_ID, FST_ID) VALUES (2, 1, 2, 2, 9, 1, 1, 1, 1, 2)",
                 "INSERT INTO PKZPOVGR (PKZPOVGR_ID, PKZPOVGR_NAME) VALUES (1, 'Сон')",
                 "INSERT INTO PKZPOVGR (PKZPOVGR_ID, PKZPOVGR_NAME) VALUES (2, 'Аппетит')",
                 "INSERT INTO PKZPOV (PKZPOV_ID, PKZPOVGR_ID, PKZPOV_NAME, PKZPOV_NORMA) VALUES (1, 1, 'Спокойный', 1)",
                 "INSERT INTO PKZPOV (PKZPOV_ID, PKZPOVGR_ID, PKZPOV_NAME, PKZPOV_NORMA) VALUES (2, 1, 'Беспокойный', 0)",
                 "INSERT INTO PKZPOV (PKZPOV_ID, PKZPOVGR_ID, PKZPOV_NAME, PKZPOV_NORMA) VALUES (3, 2, 'Хороший', 1)"});
  SetReportDir(QStringLiteral(CORVINA_SOURCE_REPORT_DIR "/"));
  TRepPreparedPages pages;
  int shows = 0;
  const TRepShowHandler prev = RepSetShowHandler([&](TfrxReport& r) {
    ++shows;
    pages = r.PreparedPages();
  });
  MsgRecorder msgs;
  // SetUp opened the window before this pattern was inserted, so it has to read its data again
  // before it prints.
  W->actRefreshDS->trigger();
  Groups->Locate("GRPZD_ID", 2);
  W->actPrint->trigger();
  ASSERT_EQ(shows, 1) << msgs.Texts().join('|').toStdString();
  ASSERT_FALSE(pages.empty());
  // Refers into pages, which the next report replaces, so it is good only until the next print.
  const TRepPreparedPage& page = pages[0];
  for (const char* text : {"Первая", "Вторая", "Не отягощен", "Отягощен", "Неудовлетворительная", "Гармоничное"})
    EXPECT_FALSE(page.FindText(QString::fromUtf8(text)).empty()) << text;
  EXPECT_EQ(Groups->FieldByName("GRPZD_ID")->AsInteger(), 2);  // back on the current group
  // The somatic state of each pattern in print order: group 1's pattern names
  // an unknown key (9) and prints empty, group 2's prints its name.
  QStringList somatic;
  // A search by text can't find an empty cell, so the objects are walked in page order and picked
  // by their name in the template.
  for (const TRepPreparedObj& o : page.Objects)
    if (o.Name == u"memD0f2") somatic << o.PlainText();
  EXPECT_EQ(somatic, QStringList({QString(), QStringLiteral("Норма")}));
  CloseNow(W);
  auto* pov = OpenBook<TfrmPkzPov>("Показатель поведения");
  ASSERT_NE(pov, nullptr);
  pov->actPrint->trigger();
  ASSERT_EQ(shows, 2);
  for (const char* text : {"Сон", "Спокойный", "Беспокойный", "Аппетит", "Хороший"})
    EXPECT_FALSE(pages[0].FindText(QString::fromUtf8(text)).empty()) << text;
  CloseNow(pov);
  // One norm row and one deviation row under the same group: both have to appear in the printed
  // list, with the age as 4.06.
  ExecCommitted({"INSERT INTO PKZNPR46GR (PKZNPR46GR_CD, PKZNPR46GR_NAME) VALUES (1, 'Моторика')",
                 "INSERT INTO PKZNPR46 (PKZNPR46_ID, PKZNPR46GR_CD, PKZNPR46_AGE_EXT, PKZNPR46_NMB, PKZNPR46_NAME, "
                 "PKZNPR46_NORMA) VALUES (1, 1, 4.06, 1, 'Прыгает', 1)",
                 "INSERT INTO PKZNPR46 (PKZNPR46_ID, PKZNPR46GR_CD, PKZNPR46_AGE_EXT, PKZNPR46_NMB, PKZNPR46_NAME, "
                 "PKZNPR46_NORMA) VALUES (2, 1, 4.06, 2, 'Не прыгает', 0)",
                 "INSERT INTO PKZNPRGR (PKZNPRGR_CD, PKZNPRGR_NAME) VALUES ('1', 'Речь')",
                 "INSERT INTO PKZNPR (PKZNPR_ID, PKZNPRGR_CD, PKZNPR_AGE_EXT, PKZNPR_NAME) VALUES (1, '1', 1.06, 'Лепет')"});
  auto* npr46 = OpenBook<TfrmPkzNPR46>("Показатель НПР 4-6 лет");
  ASSERT_NE(npr46, nullptr);
  npr46->actPrint->trigger();
  ASSERT_EQ(shows, 3);
  for (const char* text : {"Моторика", "Прыгает", "Не прыгает", "4.06"})
    EXPECT_FALSE(pages[0].FindText(QString::fromUtf8(text)).empty()) << text;
  CloseNow(npr46);
  auto* npr = OpenBook<TfrmPkzNPR>("Показатель НПР до 4-х лет");
  ASSERT_NE(npr, nullptr);
  npr->actPrint->trigger();
  ASSERT_EQ(shows, 4);
  for (const char* text : {"Речь", "Лепет"}) EXPECT_FALSE(pages[0].FindText(QString::fromUtf8(text)).empty()) << text;
  RepSetShowHandler(prev);
  SetReportDir(QString());
}

}  // namespace
