// The reference data module over its plain books on a fresh database: every
// book opens and its statements prepare, a post writes and returns to the
// new key, the code range, the required fields in both message forms, a
// failed apply that stays pending, the delete questions and a failed delete
// that comes back, and the defaults of new rows.
#include <gtest/gtest.h>

#include <QDate>

#include "DMLookup.h"
#include "DMObj.h"
#include "DMRef.h"
#include "DbFixture.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "MsgRecorder.h"
#include "VarUtils.h"
#include "SqlRows.h"

namespace {

// Fixture over the real data module. Its helpers go through the book definitions, so one test body
// can run over every plain book.
class DMRefTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    // The lookup module is created before the reference module and outlives it in TearDown. The
    // pointer is global and is cleared after the delete, so nothing can reach a freed module
    // between tests.
    gDtMdLookup = new TDtMdLookup(nullptr, DtMdObj());
    Dm = std::make_unique<TDtMdRef>(nullptr, DtMdObj());
  }
  // The reverse of SetUp: the books go first, then the lookup module, and the database last.
  void TearDown() override {
    Dm.reset();
    delete gDtMdLookup;
    gDtMdLookup = nullptr;
    DbTest::TearDown();
  }
  // Counts in the read transaction, apart from the write one, so a row counts only once it is
  // committed. The condition is passed with its own WHERE.
  int Count(const QString& table, const QString& where = QString()) {
    TIBQuery q;
    q.SetDatabase(Db());
    q.SetTransaction(DtMdObj()->IBTrRead());
    q.SetSQL(QStringLiteral("SELECT COUNT(*) FROM %1 %2").arg(table, where));
    q.Open();
    return q.Field(0)->AsInteger();
  }
  // Every column of a new row gets a value of its type (the key 7), except
  // the ones that have a value already and the looked-up codes.
  static void FillRow(const TRefBookDef& def, TDataSet* ds) {
    // Columns with a value are skipped so that defaults and generated keys stay as the book set
    // them. For that reason the key is not 7 in every book.
    for (const QString& c : def.Columns) {
      TField* f = ds->FieldByName(c);
      if (!f->IsNull() || c == "RGNTP_CD" || c == "PROCSZ_ID") continue;
      // The value follows the field type. Texts get a single letter, which fits even the narrowest
      // column.
      switch (f->DataType()) {
        case ftDate: case ftDateTime: f->SetValue(QDateTime(QDate(2024, 3, 8), QTime())); break;
        case ftSmallint: case ftInteger: case ftLargeint: f->SetText(c == def.Key ? "7" : "1"); break;
        case ftFloat: case ftBCD: case ftCurrency: f->SetValue(1.5); break;
        default: f->SetText(c == def.Key ? "7" : "Т");
      }
    }
  }
  // Looks a definition up by the book's name and throws on an unknown one, so a typo in a test
  // table ends the test with the name in the message.
  static const TRefBookDef& Def(const QString& name) {
    for (const TRefBookDef& d : TDtMdRef::PlainBooks())
      if (d.Name == name) return d;
    throw std::runtime_error("no book " + name.toStdString());
  }
  // EXPECT is used because googletest's ASSERT macros need a function that returns void. The
  // dataset stays owned by the module.
  TIBCustomDataSet* Opened(const QString& name) {
    TIBCustomDataSet* ds = Dm->Book(name);
    EXPECT_NE(ds, nullptr) << name.toStdString();
    ds->Open();
    return ds;
  }
  std::unique_ptr<TDtMdRef> Dm;
};

// Preparing makes the server check table and column names without running anything, so a
// misspelled statement is found even in a book no other test writes to.
TEST_F(DMRefTest, EveryBookOpensAndItsStatementsPrepare) {
  // A fixed count, so that adding or losing a book is noticed here.
  ASSERT_EQ(TDtMdRef::PlainBooks().size(), 21u);
  DtMdObj()->IBTrWrite()->StartTransaction();  // the write statements prepare in it
  for (const TRefBookDef& def : TDtMdRef::PlainBooks()) {
    SCOPED_TRACE(def.Name.toStdString());
    TIBCustomDataSet* ds = Opened(def.Name);
    EXPECT_TRUE(ds->Active());
    // Books come in two sorts: a TIBDataSet carries its own insert, modify and delete statements,
    // any other has a separate update object.
    if (auto* own = dynamic_cast<TIBDataSet*>(ds)) {
      for (TIBSQL* s : {own->QInsert(), own->QModify(), own->QDelete()}) EXPECT_NO_THROW(s->Prepare());
      continue;
    }
    TIBUpdateSQL* upd = Dm->UpdateObject(def.Name);
    ASSERT_NE(upd, nullptr);
    // The pair is tied by name: IBqryHospGoal goes with IBupdHospGoal.
    EXPECT_EQ(upd->objectName(), QString(def.Name).replace("IBqry", "IBupd"));
    for (TUpdateKind k : {ukModify, ukInsert, ukDelete}) EXPECT_NO_THROW(upd->Query(k)->Prepare());
  }
  // Nothing was executed; the rollback only closes the transaction.
  DtMdObj()->IBTrWrite()->Rollback();
}

// Runs one insert through every book, then a key change in one of them.
TEST_F(DMRefTest, PostWritesTheRowAndReturnsToItsKey) {
  MsgRecorder msgs;
  // The keys 1 and 9 lie on both sides of the new 7, so a book that jumped to its lowest or
  // highest key would be caught.
  ExecCommitted({"INSERT INTO HOSPGOAL (HSPGL_CD, HSPGL_NAME) VALUES (9, 'Последняя')",
                 "INSERT INTO HOSPGOAL (HSPGL_CD, HSPGL_NAME) VALUES (1, 'Первая')"});
  for (const TRefBookDef& def : TDtMdRef::PlainBooks()) {
    SCOPED_TRACE(def.Name.toStdString());
    TIBCustomDataSet* ds = Opened(def.Name);
    const int before = Count(def.Table);
    ds->Append();
    FillRow(def, ds);
    // Read before the post and from the row itself, since some books number their rows themselves.
    // The comparison below trims both sides because fixed-width text may come back padded.
    const QVariant key = ds->FieldByName(def.Key)->Value();
    ASSERT_NO_THROW(ds->Post());
    EXPECT_EQ(Count(def.Table), before + 1);
    EXPECT_FALSE(ds->UpdatesPending());
    EXPECT_EQ(VarToStr(ds->FieldByName(def.Key)->Value()).trimmed(), VarToStr(key).trimmed());
    EXPECT_TRUE(msgs.Boxes().empty());
  }
  // A changed key: the book returns to the row under its new key.
  TIBCustomDataSet* goal = Dm->IBqryHospGoal;
  // The loop left the book open with its new row 7. After the change to 12 the cursor must follow
  // the new key, as the old one no longer exists.
  goal->Locate("HSPGL_CD", 7);
  goal->Edit();
  goal->FieldByName("HSPGL_CD")->SetText("12");
  goal->Post();
  EXPECT_EQ(goal->FieldByName("HSPGL_CD")->AsInteger(), 12);
  EXPECT_EQ(Count("HOSPGOAL", "WHERE HSPGL_CD = 12"), 1);
}

// The limits follow the column's size: two bytes for the first two books, four for the last, where
// 3000000000 exceeds 2147483647.
TEST_F(DMRefTest, TypedCodesOutOfRangeAreRefused) {
  struct Case {
    const char* book;
    const char* field;
    const char* text;
    QString message;
  };
  const Case cases[] = {
      {"IBDSContr", "CONTR_CD", "40000", "Значение должно быть в диапазоне -32768..32767"},
      {"IBqryHospGoal", "HSPGL_CD", "-40000", "Значение должно быть в диапазоне -32768..32767"},
      {"IBqryDocum", "DCM_ID", "3000000000", "Значение должно быть в диапазоне -2147483648..2147483647"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.book);
    TIBCustomDataSet* ds = Opened(c.book);
    ds->Append();
    TField* f = ds->FieldByName(c.field);
    // A valid value goes in first, so the check after the refusal can tell "kept" from "cleared".
    f->SetText("12");
    try {
      f->SetText(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    EXPECT_EQ(f->AsInteger(), 12);  // the old value stays
    // The module keeps the same text as the exception.
    EXPECT_EQ(Dm->LastError, c.message);
    ds->Cancel();
  }
}

// Books report a missing field in one of two ways: an exception with the text, or an error box
// followed by a silent abort. The test fixes which book uses which, and the wording of each.
TEST_F(DMRefTest, RequiredFieldsInBothMessageForms) {
  struct Case {
    const char* book;
    std::vector<std::pair<QString, QString>> texts;  // typed before the post
    QString message;
    bool box;  // shown in an error box, the post cancelled silently
  };
  // The first missing field is the one reported: an empty row of IBqryHospGoal names the code, and
  // with code 5 typed it names the name. Two spaces count as empty.
  const Case cases[] = {
      {"IBqryHospGoal", {}, "Не указано значение поля 'Код'", false},
      {"IBDSContr", {{"CONTR_CD", ""}}, "Не указано значение поля 'Код'", false},  // an empty code stores Null
      {"IBqryHospGoal", {{"HSPGL_CD", "5"}}, "Не указано значение поля 'Наименование'", false},
      {"IBqryRCCW", {{"RCCW_CD", "643"}, {"RCCW_NAME_SH", "  "}}, "Не указано значение поля 'Наименование краткое'", false},
      {"IBqryCategAge", {{"CTGAGE_CD", "1"}, {"CTGAGE_NAME", "Дети"}}, "Не указано значение поля 'Возраст нач'", false},
      {"IBqrySizeQtty", {{"SIZE_CD", "шт"}}, "Не указано значение поля 'Дата нач'", false},
      {"IBqryHTM", {}, "Значение поля Код не заполнено", true},
      {"IBqryHTM", {{"HTM_ID", "01"}}, "Значение поля Наименование не заполнено", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.toStdString());
    MsgRecorder msgs;
    TIBCustomDataSet* ds = Opened(c.book);
    ds->Append();
    for (const auto& [field, text] : c.texts) ds->FieldByName(field)->SetText(text);
    QString raised;
    // EAbort is caught first because it is itself an Exception; in the other order the silent form
    // could not be told from the loud one.
    try {
      ds->Post();
    } catch (const EAbort&) {
      raised = "(silent)";
    } catch (const Exception& e) {
      raised = e.Message();
    }
    EXPECT_EQ(raised, c.box ? QString("(silent)") : c.message);
    EXPECT_EQ(msgs.Last(), c.box ? c.message : QString());
    EXPECT_EQ(ds->State(), dsInsert);  // the row stays in edit with its values
    ds->Cancel();
    EXPECT_EQ(Count(Def(c.book).Table), 0);  // nothing written
  }
}

// A failed post keeps the typed row in the cache, so the user can correct it, while the write
// transaction is closed and no lock is left behind.
TEST_F(DMRefTest, FailedApplyStaysPending) {
  MsgRecorder msgs;
  ExecCommitted({"INSERT INTO HOSPGOAL (HSPGL_CD, HSPGL_NAME) VALUES (1, 'Плановая')"});
  TIBCustomDataSet* ds = Opened("IBqryHospGoal");
  ds->Append();
  ds->FieldByName("HSPGL_CD")->SetText("1");  // the key is taken
  ds->FieldByName("HSPGL_NAME")->SetText("Экстренная");
  EXPECT_ANY_THROW(ds->Post());
  EXPECT_TRUE(ds->UpdatesPending());
  EXPECT_FALSE(DtMdObj()->IBTrWrite()->InTransaction());
  EXPECT_EQ(Count("HOSPGOAL"), 1);
}

// Each book holds one row, so the record count alone shows whether it is there. It goes through a
// refused question, a delete that fails on a lock and one that succeeds.
TEST_F(DMRefTest, DeleteQuestionsAndAFailedDeleteComesBack) {
  ExecCommitted({"INSERT INTO HOLIDAY (HLD_DT, HLD_NOTES) VALUES ('2024-03-08', 'Праздник')",
                 "INSERT INTO HOSPGOAL (HSPGL_CD, HSPGL_NAME) VALUES (5, 'Плановая')",
                 "INSERT INTO REG72 (RG72_CD, RG72_NAME) VALUES ('01', 'Город')",
                 "INSERT INTO SIZEQTTY (SIZE_ID, SIZE_CD, SIZE_NAME) VALUES (40, 'шт', 'Штука')"});
  struct Case {
    const char* book;
    const char* table;
    QString question;
  };
  // The question names what the user sees, not the key: for the unit with SIZE_ID 40 it shows the
  // code шт.
  const Case cases[] = {
      {"IBqryHoliday", "HOLIDAY", "Удалить запись ?\rДата: 08.03.2024"},
      {"IBqryHospGoal", "HOSPGOAL", "Удалить запись с Код: 5 ?"},
      {"IBqryReg72", "REG72", "Удалить запись ?\rКод: 01"},
      {"IBqrySizeQtty", "SIZEQTTY", "Удалить запись с Код: шт ?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.book);
    TIBCustomDataSet* ds = Opened(c.book);
    {
      // Answers no to the question. The block ends its life before the recorder that answers yes
      // takes over.
      MsgRecorder no(false);
      EXPECT_THROW(ds->Delete(), EAbort);  // silent: the application's handler shows nothing
      EXPECT_EQ(no.Texts(), QStringList{c.question});
      EXPECT_EQ(ds->RecordCount(), 1);
    }
    // Another user holds the row: the delete fails and the row is back.
    std::unique_ptr<TIBDatabase> other = OpenConnection();
    // The uncommitted delete in a second connection holds the row until Release(), so the book's
    // own delete runs into a conflict.
    SqlRowLock lock(other.get(), QStringLiteral("DELETE FROM %1").arg(c.table));
    {
      MsgRecorder yes(true);
      EXPECT_ANY_THROW(ds->Delete());
      EXPECT_EQ(ds->RecordCount(), 1);
      // Unlike a failed post, a failed delete is dropped from the cache; otherwise the next apply
      // would try it again.
      EXPECT_FALSE(ds->UpdatesPending());
    }
    // Without the release the final delete would fail on the same lock.
    lock.Release();
    MsgRecorder yes(true);
    ds->Delete();
    EXPECT_EQ(Count(c.table), 0);
    EXPECT_EQ(ds->RecordCount(), 0);
  }
}

TEST_F(DMRefTest, NewRowDefaults) {
  struct Case {
    const char* book;
    std::vector<std::pair<QString, QString>> values;
  };
  // Values are compared as the text the field shows. IBqryHospGoal stands for a book without
  // defaults: both fields must be empty. In IBqryTypePay the looked-up name must already match the
  // default MONTHTP_ID 0.
  const Case cases[] = {
      {"IBqryPayKind", {{"PKND_CF", "1"}, {"PKND_CF_PREPAY", "1"}}},
      {"IBqryTypePay", {{"TPP_POLICY_REQ", "0"}, {"TPP_DAY_BEG", "1"}, {"MONTHTP_ID", "0"}, {"L_MONTHTP_NAME", "Текущий"}}},
      {"IBqryUslGrp", {{"USLGRP_FIRST_LAST_ONE_DAY", "0"}, {"USLGRP_PRSCS_DT_SEL", "0"}}},
      {"IBqryPrfBed", {{"PRFBD_DT_BEG", QDate::currentDate().toString("dd.MM.yyyy")}}},
      {"IBqryHospGoal", {{"HSPGL_CD", ""}, {"HSPGL_NAME", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.book);
    TIBCustomDataSet* ds = Opened(c.book);
    ds->Append();
    // Ten characters are the length of dd.MM.yyyy, so a time after the date does not matter.
    for (const auto& [field, value] : c.values)
      EXPECT_EQ(ds->FieldByName(field)->AsString().left(10), value) << field.toStdString();
    ds->Cancel();
  }
  // Units of measure take their key from the generator on insert; editing keeps it.
  TIBCustomDataSet* size = Opened("IBqrySizeQtty");
  // The first row is cancelled to show that its number is used up: the next one must be greater.
  size->Append();
  const int first = size->FieldByName("SIZE_ID")->AsInteger();
  size->Cancel();
  size->Append();
  EXPECT_GT(size->FieldByName("SIZE_ID")->AsInteger(), first);
  size->FieldByName("SIZE_CD")->SetText("кг");
  // The begin date has no default and the post demands it.
  size->FieldByName("SIZE_DT_BEG")->SetValue(QDate(2024, 1, 1));
  size->Post();
  // Read after the insert is posted, then compared after an edit: a number taken on edit as well
  // would show as a changed key.
  const int id = size->FieldByName("SIZE_ID")->AsInteger();
  size->Edit();
  size->FieldByName("SIZE_NAME")->SetText("Килограмм");
  size->Post();
  EXPECT_EQ(size->FieldByName("SIZE_ID")->AsInteger(), id);
  EXPECT_EQ(Count("SIZEQTTY", QStringLiteral("WHERE SIZE_ID = %1 AND SIZE_NAME = 'Килограмм'").arg(id)), 1);
}

}  // namespace
