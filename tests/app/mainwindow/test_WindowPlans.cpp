// What the engine reads while each registered window opens, stands and
// closes (the window walk, on two years of an institution's daily work): no
// statement of it reads a growing table whole, by its plan (the prepare
// observer) or by the attachment's sequential reads of the table (which
// also sees the reads inside procedures and triggers). Parameter dialogs on
// the way are accepted with their defaults, so each journal opens on its
// default filter.
#include "DMRefDoct.h"
#include "WindowWalker.h"
#include "DbFixture.h"
#include "FormBase.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "MsgRecorder.h"
#include "PersVis.h"
#include "SqlRows.h"
#include "UnPerson.h"

#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>

#include <gtest/gtest.h>

namespace {
// The tables that grow with the years kept, whose whole reading a daily
// window may not cost: the patients (every one ever seen stays), bookings,
// visits and their rows, cases, courses, contracts and payments,
// certificates, records and registry rows.
const char* const cGrowing[] = {"PERSON", "EPMR", "TIMETRACK", "TIMESEGM", "PERSUSL", "PERSUSLITM", "VISITMED", "VISITUSL", "VISITDS",
                                "PERSSLUCH", "PERSCURS", "CONTRACT", "CONTRACTANNX", "CONTRACTITM", "CONTRACTPAY",
                                "CONTRACTPAYITM", "HOSPSHEET", "HOSPSHEETITM", "PERSCERTIFPAY", "PERSCONTR", "REESTR"};

// The sequential reads of the tables by this attachment so far.
QMap<QString, qint64> SeqReads(TIBDatabase* db) {
  QMap<QString, qint64> out;
  const QMap<QString, TTableReads> reads = AttachmentTableReads(db);
  for (auto it = reads.cbegin(); it != reads.cend(); ++it) out[it.key()] = it.value().Seq;
  return out;
}

class WindowPlansBase : public TWalkTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    // Two years of a day's work before today: each day a track with two
    // segments and a booking each, a new patient's visit with its
    // contraception, a contract, a certificate with its period and a
    // payment certificate; the indexes weighed on them.
    StartWalk(WalkFill(730), QStringLiteral(CORVINA_BIN_DIR));
  }
};

// What opening a window from its menu row read.
struct TWindowReads {
  bool Opened = false;
  QStringList Whole;       // statements whose plan reads a growing table whole
  QStringList Sequential;  // growing tables the attachment read sequentially, with the rows
  QString Boxes;
};

// What the engine read while run ran: the statements whose plan reads a
// growing table whole and the growing tables read sequentially.
TWindowReads Observe(TIBDatabase* db, const std::function<void()>& run) {
  const QSet<QString> growing = [] {
    QSet<QString> s;
    for (const char* t : cGrowing) s.insert(QLatin1String(t));
    return s;
  }();
  TWindowReads out;
  static const QRegularExpression scan(QStringLiteral("Table \"([A-Z0-9_$]+)\"(?: as \"[^\"]*\")? Full Scan"));
  TIBSQL::SetPrepareObserver([&](const QString& sql, const QString& plan) {
    for (auto it = scan.globalMatch(plan); it.hasNext();) {
      const QString table = it.next().captured(1);
      if (growing.contains(table))
        out.Whole << QStringLiteral("%1 read whole by:\n    %2\n    %3").arg(table, sql.simplified().left(400), plan.simplified());
    }
  });
  const QMap<QString, qint64> before = SeqReads(db);
  run();
  TIBSQL::SetPrepareObserver({});
  const QMap<QString, qint64> after = SeqReads(db);
  for (auto it = after.begin(); it != after.end(); ++it)
    if (growing.contains(it.key()) && it.value() > before.value(it.key()))
      out.Sequential << QStringLiteral("%1: %2 rows").arg(it.key()).arg(it.value() - before.value(it.key()));
  return out;
}

// What the engine read from the class's open to its close, through the walk.
TWindowReads OpenByWalk(TIBDatabase* db, TDailyMain& main, const QString& cls, QString* why = nullptr) {
  MsgRecorder boxes;
  TWindowReads out;
  const TWalkResult walk = WalkClass(main, cls, TWalkDialogs::Accept, {}, [&](const std::function<void()>& step) {
    const TWindowReads r = Observe(db, step);
    out.Whole = r.Whole;
    out.Sequential = r.Sequential;
  });
  out.Opened = walk.Visited;
  if (why) *why = walk.Why;
  out.Boxes = boxes.Texts().join('\n');
  return out;
}

class WindowPlans : public WindowPlansBase, public testing::WithParamInterface<std::string> {};

TEST_P(WindowPlans, Window) {
  const QString cls = QString::fromStdString(GetParam());
  QString why;
  const TWindowReads r = OpenByWalk(Db(), *Main, cls, &why);
  if (const char* notYet = NotWalkedYet(cls)) {
    ASSERT_FALSE(r.Opened) << GetParam() << " is walked now: its entry (" << notYet << ") is stale";
    GTEST_SKIP() << "not walked yet: " << notYet << " (" << why.toStdString() << ")";
  }
  ASSERT_TRUE(r.Opened) << why.toStdString() << "\nboxes: " << r.Boxes.toStdString();
  EXPECT_TRUE(r.Whole.isEmpty()) << GetParam() << ":\n  " << r.Whole.join(QStringLiteral("\n  ")).toStdString();
  EXPECT_TRUE(r.Sequential.isEmpty()) << GetParam() << " reads sequentially:\n  "
                                      << r.Sequential.join(QStringLiteral("\n  ")).toStdString();
}

// The doctor's time-sheet builder, one month of days for a doctor with two
// years of days: each day and segment it looks for is found by index.
class WindowPlansBuilder : public WindowPlansBase {};

TEST_F(WindowPlansBuilder, TheTimeSheetBuilderReadsByIndex) {
  MsgRecorder boxes;
  TDtMdRefDoct dm(nullptr, DtMdObj());
  const QDate beg = QDate::currentDate().addDays(1);
  bool built = false;
  const TWindowReads r = Observe(Db(), [&] {
    built = dm.GenerateTimeSheet(1, -1, beg, beg.addMonths(1), QTime(8, 0), QTime(12, 0), 1,
                                 {true, true, true, true, true, true, true}, 1);
  });
  EXPECT_TRUE(built) << boxes.Texts().join('\n').toStdString();
  EXPECT_TRUE(r.Whole.isEmpty()) << r.Whole.join(QStringLiteral("\n  ")).toStdString();
  EXPECT_TRUE(r.Sequential.isEmpty()) << r.Sequential.join(QStringLiteral("\n  ")).toStdString();
}

// The patient's visits, opened for a patient among two years of other
// patients' visits and contraceptions: each visit's contraception is
// reached by the visit.
class WindowPlansPersVis : public WindowPlansBase {};

TEST_F(WindowPlansPersVis, ThePatientsVisitsReadByIndex) {
  MsgRecorder boxes;
  TPerson person(DtMdObj());
  person.SetId(1);
  ASSERT_TRUE(person.LoadOnDate(QDate::currentDate()));
  QPointer<TfrmPersVis> win;
  const TWindowReads r = Observe(Db(), [&] {
    win = TFormBase::CreateObj<TfrmPersVis>(nullptr, DtMdObj());
    win->SetPerson(&person);
    win->show();
    QCoreApplication::processEvents();
  });
  ASSERT_TRUE(win && win->isVisible()) << boxes.Texts().join('\n').toStdString();
  delete win.data();
  QCoreApplication::processEvents();
  EXPECT_TRUE(r.Whole.isEmpty()) << r.Whole.join(QStringLiteral("\n  ")).toStdString();
  EXPECT_TRUE(r.Sequential.isEmpty()) << r.Sequential.join(QStringLiteral("\n  ")).toStdString();
}

// A whole reading inside a procedure shows in no plan of the window's
// statements, only in the attachment's counters: the certificates' chain
// with its parent test kept off the index.
class WindowPlansPlant : public WindowPlansBase {};

TEST_F(WindowPlansPlant, AScanInsideAProcedureIsCounted) {
  ExecEngineText(Db(), {QStringLiteral(
      "CREATE OR ALTER PROCEDURE GET_HSPSH_CHILD (AHSPSH_ID INTEGER) RETURNS (HSPSH_ID INTEGER, HSPSH_ID_PAR INTEGER) "
      "AS BEGIN FOR SELECT H.HSPSH_ID, H.HSPSH_ID_PAR FROM HOSPSHEET H WHERE H.HSPSH_ID_PAR + 0 = :AHSPSH_ID "
      "INTO :HSPSH_ID, :HSPSH_ID_PAR DO SUSPEND; END")});
  const TWindowReads r = OpenByWalk(Db(), *Main, QStringLiteral("TfrmHospSheet"));
  EXPECT_TRUE(r.Opened) << r.Boxes.toStdString();
  EXPECT_TRUE(r.Whole.isEmpty()) << r.Whole.join('\n').toStdString();
  EXPECT_FALSE(r.Sequential.filter(QRegularExpression(QStringLiteral("^HOSPSHEET: \\d+ rows$"))).isEmpty())
      << r.Sequential.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Registered, WindowPlans, testing::ValuesIn(WalkedClasses()), WalkedClassName);
}  // namespace
