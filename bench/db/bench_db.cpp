// bench_db: inserts 100,000 rows with a prepared statement in one
// transaction and fetches them all, once through TIBSQL and once through the
// raw Firebird object API, on the same embedded database; prints both times
// and their ratio (best of three alternating rounds, each on fresh tables).
#include "DbConnect.h"
#include "FbRoot.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"

#include <firebird/Interface.h>

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kRows = 100000;
// Also the number of table pairs main creates: the round number ends each table's name, so every
// timed run inserts into a table still empty.
constexpr int kRounds = 3;
// DT cycles through 1000 days from here, 2024-01-01 to 2026-09-26.
const QDate kBase(2024, 1, 1);

// Both paths build their names here inside the timed loop, so this cost weighs on both alike. The
// longest, for 99999, has 13 characters and fits VARCHAR(60).
QString NameOf(int i) { return QStringLiteral("Пациент %1").arg(i); }

// Whole milliseconds, each phase counted from its prepare to the end of its commit.
struct Times {
  qint64 Insert = 0, Fetch = 0;
};

// The table must exist already, with its creation committed. Insert time covers preparing, all
// rows and the commit; the same transaction object then serves the fetch.
Times ThroughLayer(TIBDatabase& db, const QString& table) {
  Times t;
  TIBTransaction tr;
  tr.SetDefaultDatabase(&db);
  tr.Params() << "read_committed" << "rec_version" << "nowait";
  TIBSQL q;
  q.SetTransaction(&tr);
  QElapsedTimer timer;
  timer.start();
  q.SetSQL(QStringLiteral("INSERT INTO %1 (ID, NAME, VAL, DT) VALUES (:ID, :NAME, :VAL, :DT)").arg(table));
  q.Prepare();
  // The parameters are looked up by name once, after Prepare, so the loop pays only for setting
  // values and executing.
  TIBXSQLVAR& id = q.ParamByName("ID");
  TIBXSQLVAR& name = q.ParamByName("NAME");
  TIBXSQLVAR& val = q.ParamByName("VAL");
  TIBXSQLVAR& dt = q.ParamByName("DT");
  for (int i = 0; i < kRows; ++i) {
    id.SetAsInteger(i);
    name.SetAsString(NameOf(i));
    val.SetAsDouble(i * 0.5);
    dt.SetAsDate(kBase.addDays(i % 1000));
    q.ExecQuery();
  }
  tr.Commit();
  // restart() returns the insert time and starts the fetch time at once, so preparing the SELECT
  // counts as fetch.
  t.Insert = timer.restart();
  q.SetSQL(QStringLiteral("SELECT ID, NAME, VAL, DT FROM %1").arg(table));
  // Summing something from every column forces each value to be read and converted; testing the
  // sum at the end keeps it in use.
  qint64 check = 0;
  for (q.ExecQuery(); !q.Eof(); q.Next()) {
    check += q.Fields(0).AsInteger();
    check += q.Fields(1).AsString().size();
    check += qint64(q.Fields(2).AsDouble());
    check += q.Fields(3).AsDate().day();
  }
  q.Close();
  tr.Commit();
  t.Fetch = timer.elapsed();
  if (check == 0) std::puts("?");
  return t;
}

// Does the work of ThroughLayer with message buffers laid out by hand. The attachment is borrowed
// from the caller and stays open. Calls carry no checks of their own because ThrowStatusWrapper
// turns a Firebird error into an exception.
Times ThroughRawApi(Firebird::IAttachment* att, const QString& table) {
  using namespace Firebird;
  Times t;
  IMaster* master = fb_get_master_interface();
  IStatus* status = master->getStatus();
  ThrowStatusWrapper st(status);
  IXpbBuilder* tpb = master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
  // The same three transaction options as in ThroughLayer, so both sides run under equal
  // isolation. The block is built before the timer starts and used for both transactions.
  for (unsigned char tag : {isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_nowait}) tpb->insertTag(&st, tag);
  QElapsedTimer timer;
  timer.start();
  ITransaction* tr = att->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
  IStatement* ins = att->prepare(&st, tr, 0, QStringLiteral("INSERT INTO %1 (ID, NAME, VAL, DT) VALUES (?, ?, ?, ?)").arg(table).toUtf8().constData(), 3,
                                 IStatement::PREPARE_PREFETCH_METADATA);
  IMessageMetadata* in = ins->getInputMetadata(&st);
  // One input message reused for every row; the offsets come from the metadata, as the server
  // decides the layout.
  std::vector<unsigned char> buf(in->getMessageLength(&st), 0);
  unsigned off[4], nul[4];
  for (unsigned i = 0; i < 4; ++i) {
    off[i] = in->getOffset(&st, i);
    nul[i] = in->getNullOffset(&st, i);
    // A zero indicator means not null. The loop never writes these shorts, so setting them once is
    // enough.
    std::memset(&buf[nul[i]], 0, sizeof(short));
  }
  // The Julian day of 17 November 1858, where ISC_DATE counts from zero. 2024-01-01 is Julian day
  // 2460311, so it is stored as 60310; the fetch adds the constant back.
  const int julianZero = 2400001;
  for (int i = 0; i < kRows; ++i) {
    int v = i;
    std::memcpy(&buf[off[0]], &v, 4);
    QByteArray name = NameOf(i).toUtf8();
    unsigned short len = (unsigned short)name.size();
    // A VARCHAR in a message is a two-byte length followed by the text. The length counts bytes,
    // not characters: the name for row 5 has 9 characters but 16 bytes in UTF-8.
    std::memcpy(&buf[off[1]], &len, 2);
    std::memcpy(&buf[off[1] + 2], name.constData(), len);
    double d = i * 0.5;
    std::memcpy(&buf[off[2]], &d, 8);
    ISC_DATE date = ISC_DATE(kBase.addDays(i % 1000).toJulianDay() - julianZero);
    std::memcpy(&buf[off[3]], &date, 4);
    ins->execute(&st, tr, in, buf.data(), nullptr, nullptr);
  }
  tr->commit(&st);
  t.Insert = timer.restart();
  // A successful commit ends the transaction object, so the fetch needs a new one.
  tr = att->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
  IStatement* sel = att->prepare(&st, tr, 0, QStringLiteral("SELECT ID, NAME, VAL, DT FROM %1").arg(table).toUtf8().constData(), 3,
                                 IStatement::PREPARE_PREFETCH_METADATA);
  IMessageMetadata* out = sel->getOutputMetadata(&st);
  std::vector<unsigned char> row(out->getMessageLength(&st));
  unsigned o[4], n[4];
  for (unsigned i = 0; i < 4; ++i) {
    o[i] = out->getOffset(&st, i);
    n[i] = out->getNullOffset(&st, i);
  }
  IResultSet* rs = sel->openCursor(&st, tr, nullptr, nullptr, out, 0);
  qint64 check = 0;
  // Each fetch overwrites the same row buffer, so values must be taken out before the next call.
  while (rs->fetchNext(&st, row.data()) == IStatus::RESULT_OK) {
    short isNull;
    int id;
    std::memcpy(&isNull, &row[n[0]], 2);
    std::memcpy(&id, &row[o[0]], 4);
    check += isNull ? 0 : id;
    unsigned short len;
    std::memcpy(&len, &row[o[1]], 2);
    std::memcpy(&isNull, &row[n[1]], 2);
    check += isNull ? 0 : QString::fromUtf8(reinterpret_cast<const char*>(&row[o[1] + 2]), len).size();
    double d;
    std::memcpy(&d, &row[o[2]], 8);
    std::memcpy(&isNull, &row[n[2]], 2);
    check += isNull ? 0 : qint64(d);
    ISC_DATE date;
    std::memcpy(&date, &row[o[3]], 4);
    std::memcpy(&isNull, &row[n[3]], 2);
    check += isNull ? 0 : QDate::fromJulianDay(date + julianZero).day();
  }
  rs->close(&st);
  tr->commit(&st);
  // Taken before the releases below, which therefore stay out of the measured time.
  t.Fetch = timer.elapsed();
  out->release();
  in->release();
  sel->free(&st);
  ins->free(&st);
  tpb->dispose();
  status->dispose();
  if (check == 0) std::puts("?");
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  SetFirebirdRoot();
  QCoreApplication app(argc, argv);
  // Declared before db so that it is destroyed after it: the folder must outlast the database file
  // in use.
  QTemporaryDir dir;
  TIBDatabase db;
  db.SetDatabaseName(dir.path() + "/bench.fdb");
  db.Params() = ConnectParams("SYSDBA");
  db.Params() << "set_db_charset=WIN1251" << "page_size=8192";
  db.CreateDatabase();
  {
    TIBTransaction tr;
    tr.SetDefaultDatabase(&db);
    TIBSQL q;
    q.SetTransaction(&tr);
    for (int round = 0; round < kRounds; ++round) for (const char* table : {"T_LAYER", "T_RAW"}) {
      q.SetSQL(QStringLiteral("CREATE TABLE %1%2 (ID INTEGER NOT NULL, NAME VARCHAR(60), VAL DOUBLE PRECISION, DT DATE)")
                   .arg(QLatin1String(table)).arg(round));
      q.ExecQuery();
      // Each CREATE TABLE is committed at once, so that the transactions of the timed runs can see
      // the table.
      tr.Commit();
    }
  }
  // Alternating rounds, best of each: the file grows evenly for both.
  Times raw{LLONG_MAX, LLONG_MAX}, layer{LLONG_MAX, LLONG_MAX};
  // Insert and fetch keep their minimum separately, so the two printed figures may come from
  // different rounds.
  auto best = [](Times& b, const Times& t) {
    b.Insert = std::min(b.Insert, t.Insert);
    b.Fetch = std::min(b.Fetch, t.Fetch);
  };
  for (int round = 0; round < kRounds; ++round) {
    best(raw, ThroughRawApi(db.Handle(), QStringLiteral("T_RAW%1").arg(round)));
    best(layer, ThroughLayer(db, QStringLiteral("T_LAYER%1").arg(round)));
  }
  std::printf("%d rows          insert ms   fetch ms\n", kRows);
  std::printf("raw object API   %9lld  %9lld\n", raw.Insert, raw.Fetch);
  std::printf("TIBSQL           %9lld  %9lld\n", layer.Insert, layer.Fetch);
  // Above 1 the layer is slower: 500 ms against 400 ms prints 1.250.
  std::printf("ratio            %9.3f  %9.3f\n", double(layer.Insert) / double(raw.Insert),
              double(layer.Fetch) / double(raw.Fetch));
  db.DropDatabase();
  return 0;
}
