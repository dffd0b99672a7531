// Document numbers on a real database, and the small editing procedures.
#include "AppProc.h"
#include "ClientDataSet.h"
#include "DMObj.h"
#include "DbConnect.h"
#include "DbFixture.h"
#include "IBSQL.h"
#include "IBDatabase.h"
#include "IBTransaction.h"
#include "ServerPair.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

namespace {

// The translated conflict text a taker gets when another attachment holds on.
const QString cConflictText = QString::fromUtf8("Конфликт блокировок на транзакции без ожидания\n"
                                                "(Повторите процедуру через некоторое время)");

class DocNmbTest : public DbTest {
protected:
  void SetCounter(int kind, int last, int sqntl, const QList<int>& released, const QString& dt) {
    QStringList sql{QString("INSERT INTO DOCNMB (LPU_ID, DNMBTP_ID, DNMB_YEAR, DNMB_VAL_LAST, DNMB_SQNTL) VALUES (1, %1, 2024, %2, %3)").arg(kind).arg(last).arg(sqntl)};
    for (int n : released) sql << QString("INSERT INTO DOCNMBDEL (LPU_ID, DNMBTP_ID, DNMB_YEAR, DNMBD_VAL, DNMBD_DT) VALUES (1, %1, 2024, %2, '%3')").arg(kind).arg(n).arg(dt);
    ExecCommitted(sql);
  }
  int Take(TIBTransaction* tr, int kind, QString& err, QDate d = QDate(2024, 5, 6)) {
    return GetNextDocNmb(1, kind, tr, err, d);
  }
};

}  // namespace

TEST_F(DocNmbTest, ReleasedNumberNewNumberAndMissingCounter) {
  SetCounter(1, 10, 1, {7, 4}, "06.05.2024");
  TIBTransaction* tr = DtMdObj()->IBTrWrite();
  QString err;
  tr->StartTransaction();
  EXPECT_EQ(Take(tr, 1, err), 4);
  EXPECT_EQ(Take(tr, 1, err), 7);
  EXPECT_EQ(Take(tr, 1, err), 11);
  EXPECT_EQ(Take(tr, 1, err, QDate(2024, 5, 7)), 12);  // released numbers of another date only
  EXPECT_EQ(Take(tr, 2, err), -1);
  EXPECT_EQ(err, QString::fromUtf8("Для вида документа 'Заявка' не определена запись 2024 года для счетчика! "
                                   "(см. Сервис - Нумератор)"));
  EXPECT_EQ(Take(tr, 4, err), -1);
  EXPECT_TRUE(err.startsWith(QString::fromUtf8("Для вида документа '' ")));
  tr->Commit();
}

TEST_F(DocNmbTest, NonSequentialCounterIgnoresReleasedNumbers) {
  SetCounter(3, 5, 0, {2}, "06.05.2024");
  QString err;
  DtMdObj()->IBTrWrite()->StartTransaction();
  EXPECT_EQ(Take(DtMdObj()->IBTrWrite(), 3, err), 6);
  DtMdObj()->IBTrWrite()->Commit();
}

TEST_F(DocNmbTest, TwoTakersNeverGetTheSameNumber) {
  SetCounter(1, 10, 1, {4}, "06.05.2024");
  auto other = OpenConnection();
  TDtMdObj obj2(nullptr, other.get());
  TIBTransaction* a = DtMdObj()->IBTrWrite();
  TIBTransaction* b = obj2.IBTrWrite();
  QString errA, errB;
  a->StartTransaction();
  b->StartTransaction();
  const int na = Take(a, 1, errA);
  const int nb = Take(b, 1, errB);  // A holds the released number: B draws from the counter
  EXPECT_EQ(na, 4);
  EXPECT_EQ(nb, 11) << errB.toStdString();
  EXPECT_EQ(errB, QString());
  b->Commit();
  a->Commit();
  // The released number already taken and committed: the next taker finds no
  // row to delete and gets a new number, never 4 again.
  ExecCommitted({"INSERT INTO DOCNMBDEL VALUES (1, 1, 2024, 4, '06.05.2024')"});
  a->StartTransaction();
  b->StartTransaction();
  EXPECT_EQ(Take(a, 1, errA), 4);
  a->Commit();
  EXPECT_EQ(Take(b, 1, errB), 12);
  b->Commit();
}

// A released number another taker removed and committed while this one's
// delete ran (a trigger of the test removes it in an autonomous
// transaction): the number is another's, the counter gives the next, no error.
TEST_F(DocNmbTest, ReleasedNumberRemovedMeanwhileFallsThroughToTheCounter) {
  SetCounter(1, 10, 1, {4}, "06.05.2024");
  ExecCommitted({"CREATE TRIGGER DOCNMBDEL_TEST FOR DOCNMBDEL BEFORE DELETE AS DECLARE X INTEGER; BEGIN "
                 "IF (RDB$GET_CONTEXT('USER_SESSION', 'DOCNMBDEL_TEST') IS NULL) THEN BEGIN "
                 "X = RDB$SET_CONTEXT('USER_SESSION', 'DOCNMBDEL_TEST', '1'); "
                 "IN AUTONOMOUS TRANSACTION DO DELETE FROM DOCNMBDEL WHERE (LPU_ID = OLD.LPU_ID) AND "
                 "(DNMBTP_ID = OLD.DNMBTP_ID) AND (DNMB_YEAR = OLD.DNMB_YEAR) AND (DNMBD_VAL = OLD.DNMBD_VAL); "
                 "X = RDB$SET_CONTEXT('USER_SESSION', 'DOCNMBDEL_TEST', NULL); END END"});
  TIBTransaction* tr = DtMdObj()->IBTrWrite();
  QString err;
  tr->StartTransaction();
  EXPECT_EQ(Take(tr, 1, err), 11);
  EXPECT_EQ(err, QString());
  tr->Commit();
  EXPECT_EQ(ValueCommitted("SELECT COUNT(*) FROM DOCNMBDEL").toInt(), 0);
}

// Any other failure of the draw reaches the user with a Russian first line.
TEST_F(DocNmbTest, AnotherFailureHasARussianFirstLine) {
  SetCounter(1, 10, 1, {}, "06.05.2024");
  ExecCommitted({"CREATE EXCEPTION E_DOCNMB_TEST 'counter is broken'",
                 "CREATE TRIGGER DOCNMB_TEST FOR DOCNMB BEFORE UPDATE AS BEGIN EXCEPTION E_DOCNMB_TEST; END"});
  TIBTransaction* tr = DtMdObj()->IBTrWrite();
  QString err;
  tr->StartTransaction();
  EXPECT_EQ(Take(tr, 1, err), -1);
  tr->Rollback();
  EXPECT_TRUE(err.startsWith(QString::fromUtf8("Ошибка:"))) << err.toStdString();
  EXPECT_TRUE(err.contains("counter is broken")) << err.toStdString();
}

// Several attachments drawing at once on threads while released numbers
// wait: every draw succeeds, no number is drawn twice or lost, and the
// counter stands at the highest number it gave.
TEST_F(DocNmbTest, ManyTakersAtOnceEachGetTheirOwnNumber) {
  const QList<int> released{2, 3, 5, 6, 7, 8};
  SetCounter(1, 10, 1, released, "06.05.2024");
  constexpr int cTakers = 4, cDraws = 6;
  std::vector<std::unique_ptr<TIBDatabase>> dbs;
  for (int i = 0; i < cTakers; ++i) dbs.push_back(OpenConnection());
  std::vector<QList<int>> got(cTakers);
  std::vector<QStringList> errors(cTakers);
  std::vector<std::thread> threads;
  for (int i = 0; i < cTakers; ++i)
    threads.emplace_back([&, i] {
      TDtMdObj obj(nullptr, dbs[size_t(i)].get());
      TIBTransaction* tr = obj.IBTrWrite();
      for (int k = 0; k < cDraws; ++k) {
        QString err;
        tr->StartTransaction();
        const int n = GetNextDocNmb(1, 1, tr, err, QDate(2024, 5, 6));
        tr->Commit();
        got[size_t(i)] << n;
        if (!err.isEmpty()) errors[size_t(i)] << err;
      }
    });
  for (std::thread& t : threads) t.join();
  QList<int> all;
  for (int i = 0; i < cTakers; ++i) {
    EXPECT_TRUE(errors[size_t(i)].isEmpty()) << errors[size_t(i)].join('|').toStdString();
    all << got[size_t(i)];
  }
  std::sort(all.begin(), all.end());
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "a number drawn twice";
  EXPECT_GT(all.front(), 0);
  const int last = ValueCommitted("SELECT DNMB_VAL_LAST FROM DOCNMB WHERE LPU_ID = 1 AND DNMBTP_ID = 1").toInt();
  EXPECT_EQ(last, all.back());
  // What was drawn and what still waits is every released number and every counter value, once.
  QList<int> accounted = all;
  const QVariant waiting = ValueCommitted("SELECT LIST(DNMBD_VAL) FROM DOCNMBDEL");
  for (const QString& v : waiting.toString().split(',', Qt::SkipEmptyParts)) accounted << v.trimmed().toInt();
  std::sort(accounted.begin(), accounted.end());
  QList<int> want = released;
  for (int n = 11; n <= last; ++n) want << n;
  EXPECT_EQ(accounted, want);
  dbs.clear();
}

// Two attachments of one database on a Firebird server on 127.0.0.1, as
// workstations connect. Each counter statement of B ("UPDATE DOCNMB ...") is
// seen by the statement observer, which lets A act just before it runs.
class DocNmbServerTest : public DocNmbTest {
protected:
  void SetUp() override {
    DocNmbTest::SetUp();
    ASSERT_TRUE(Pair.Start(Db(), DbPath()));
    ObjB = Pair.ObjB();
    B = Pair.B();
  }
  void TearDown() override {
    TIBSQL::SetExecObserver({});
    Pair.Stop();
    DocNmbTest::TearDown();
  }
  // Calls onTake(attempt) before each of B's counter statements, 1 first.
  void OnCounterStatementOfB(std::function<void(int)> onTake) {
    TIBSQL::SetExecObserver([this, onTake, attempt = 0](const TIBSQL& q) mutable {
      if (q.Database() == B && q.SQL().startsWith(QStringLiteral("UPDATE DOCNMB"))) onTake(++attempt);
    });
  }
  int Last() {
    return ValueCommitted("SELECT DNMB_VAL_LAST FROM DOCNMB WHERE LPU_ID = 1 AND DNMBTP_ID = 1 AND DNMB_YEAR = 2024").toInt();
  }

  TServerPair Pair;
  TIBDatabase* B = nullptr;
  TDtMdObj* ObjB = nullptr;
};

// B had read the counter (10) before A took 11 and committed: B must still
// get 12, never 11 a second time.
TEST_F(DocNmbServerTest, TakerAfterAnotherOnesCommitGetsTheNextNumber) {
  SetCounter(1, 10, 1, {}, "06.05.2024");
  TIBTransaction* a = DtMdObj()->IBTrWrite();
  TIBTransaction* b = ObjB->IBTrWrite();
  QString errA, errB;
  int na = -1;
  OnCounterStatementOfB([&](int attempt) {
    if (attempt != 1) return;
    a->StartTransaction();
    na = Take(a, 1, errA);
    a->Commit();
  });
  b->StartTransaction();
  const int nb = Take(b, 1, errB);
  b->Commit();
  EXPECT_EQ(na, 11) << errA.toStdString();
  EXPECT_EQ(nb, 12) << errB.toStdString();
  EXPECT_EQ(Last(), 12);
}

// A holds its new number uncommitted: B's take is refused by the server
// (no wait) and retried; when A commits meanwhile B gets the next number,
// when A holds on B gets the translated conflict text and -1.
TEST_F(DocNmbServerTest, ConflictIsRetriedThenReportedInRussian) {
  SetCounter(1, 10, 1, {}, "06.05.2024");
  TIBTransaction* a = DtMdObj()->IBTrWrite();
  TIBTransaction* b = ObjB->IBTrWrite();
  QString errA, errB;
  int attempts = 0;
  OnCounterStatementOfB([&](int attempt) {
    attempts = attempt;
    if (attempt == 3) a->Commit();
  });
  a->StartTransaction();
  EXPECT_EQ(Take(a, 1, errA), 11);
  b->StartTransaction();
  EXPECT_EQ(Take(b, 1, errB), 12) << errB.toStdString();
  b->Commit();
  EXPECT_EQ(attempts, 3);

  OnCounterStatementOfB([&](int attempt) { attempts = attempt; });
  a->StartTransaction();
  EXPECT_EQ(Take(a, 1, errA), 13);
  b->StartTransaction();
  QElapsedTimer t;
  t.start();
  EXPECT_EQ(Take(b, 1, errB), -1);
  EXPECT_LT(t.elapsed(), 3000);  // bounded: a few short waits
  EXPECT_GT(attempts, 1);
  EXPECT_EQ(errB, cConflictText);
  b->Rollback();
  a->Commit();
  EXPECT_EQ(Last(), 13);
}

TEST(AppProcTest, OssidEditLock) {
  TClientDataSet ds;
  for (const char* f : {"OSSIDHD_ID", "USER_REESTR_ENABLED", "OSSIDHDITM_EDIT_CLOSED", "OSSIDHDITM_CLOSED"})
    ds.FieldDefs.Add(f, ftInteger);
  ds.CreateDataSet();
  EXPECT_FALSE(IsOssidPrdEditable(&ds));
  struct Case { QVariant hd; int access, editClosed, closed; bool editable; };
  const Case cases[] = {
      {QVariant(), 0, 1, 1, true}, {5, 0, 1, 0, false}, {5, 1, 1, 0, true},
      {5, 0, 0, 1, true},          {5, 1, 0, 1, false}, {5, 2, 0, 0, false},
  };
  ds.Append();
  for (const Case& c : cases) {
    ds.FieldByName("OSSIDHD_ID")->SetValue(c.hd);
    ds.FieldByName("USER_REESTR_ENABLED")->SetAsInteger(c.access);
    ds.FieldByName("OSSIDHDITM_EDIT_CLOSED")->SetAsInteger(c.editClosed);
    ds.FieldByName("OSSIDHDITM_CLOSED")->SetAsInteger(c.closed);
    ds.Post();
    EXPECT_EQ(IsOssidPrdEditable(&ds), c.editable) << c.access << c.editClosed << c.closed;
    ds.Edit();
  }
  ds.Cancel();
  TClientDataSet other;
  other.FieldDefs.Add("OSSIDHD_ID", ftInteger);
  other.CreateDataSet();
  EXPECT_ANY_THROW(IsOssidPrdEditable(&other));
}

TEST(AppProcTest, ReportFilesAndDates) {
  QTemporaryDir tmp;
  const QString dir = tmp.path() + "/";
  QFile(dir + "PersCrdAmb065U.fr3").open(QIODevice::WriteOnly);
  QString path, err;
  EXPECT_TRUE(FindReportFile(dir, "PersCrdAmb065U_Pg2.fr3", path, err));
  EXPECT_EQ(path, dir + "PersCrdAmb065U.fr3");
  EXPECT_FALSE(FindReportFile(dir, "Missing.fr3", path, err));
  EXPECT_EQ(err, QString::fromUtf8("Файл отчета: %1 не найден").arg(dir + "Missing.fr3"));
  for (const char* d : {"230101", "240301", "240601", "old"}) QDir(dir).mkdir(d);
  QString f;
  EXPECT_TRUE(FindDatedFolder(dir, f, QDate(2024, 3, 5)));
  EXPECT_EQ(f, "240301");
  EXPECT_FALSE(FindDatedFolder(dir, f, QDate(2022, 1, 1)));
  for (const char* ok : {"29.02.2024", "1.1.2000"}) EXPECT_TRUE(CheckDateText(ok, err)) << ok;
  for (const char* bad : {"30.02.2024", "12.31.2024", "", "01.01.1800"}) {
    EXPECT_FALSE(CheckDateText(bad, err)) << bad;
    EXPECT_EQ(err, QString::fromUtf8("Некорректная дата: '%1'").arg(bad));
  }
}
