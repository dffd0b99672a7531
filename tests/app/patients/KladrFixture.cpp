/*
 * Keeps a small address classifier as editable rows, writes it out as four DBF files, runs the
 * loader on them and reads the outcome back from the database. A test changes the rows in Files
 * between two calls of Load to see what the second one does, since each call writes the whole set
 * again. AddrId, StrtId, Count and Snapshot then look at the tables, and the two free functions at
 * the end add a patient whose address the load may touch.
 */
#include "KladrFixture.h"

#include "DMKladrProc.h"
#include "DbfTable.h"
#include "IBSQL.h"
#include "IBTransaction.h"

#include <QDir>
#include <algorithm>

namespace {

void WriteDbf(const QString& path, const std::vector<TDbfFieldDef>& fields, const std::vector<QStringList>& rows) {
  TDbfTable t;
  t.Create(path, fields, 866);
  for (const QStringList& row : rows) {
    const int r = t.Append();
    // Values go in by position, so a row must follow the order of the field list and not be longer
    // than it.
    for (int f = 0; f < row.size(); ++f) t.SetValue(r, f, row[f]);
  }
  t.Save();
}

TDbfFieldDef C(const char* name, int length) { return {QString::fromLatin1(name), 'C', length, 0}; }

}  // namespace

TKladrDbfSet TKladrDbfSet::Base() {
  TKladrDbfSet s;
  s.SocrBase = {{"1", "обл", "Область", "101"}, {"1", "Респ", "Республика", "102"}, {"2", "р-н", "Район", "201"},
                {"3", "г", "Город", "301"},     {"4", "с", "Село", "401"},             {"5", "ул", "Улица", "501"}};
  s.Kladr = {{"Тюменская", "обл", "7200000000000", "0", "71000000000"},
             {"Тюмень", "г", "7200000100000", "2", "71401000000"},
             {"Ишимский", "р-н", "7200100000000", "0", "71210000000"},
             {"Каменка", "с", "7200100000100", "0", "71210000001"},
             {"Ишим", "г", "7200100100000", "1", "71205000000"},
             {"Мысовка", "с", "7200100100100", "0", "71205000001"},
             {"Заводоуковский", "р-н", "7200200000000", "0", "71220000000"},
             {"Новая", "с", "7200200000100", "0", "71220000001"},
             {"Свердловская", "обл", "6600000000000", "0", "65000000000"},
             {"Екатеринбург", "г", "6600000100000", "2", "65401000000"}};
  // Ленина stands twice, in Ишим (72 001 001) and in Екатеринбург (66 000 001), so the name alone
  // does not identify a street; the code does.
  s.Street = {{"Мира", "ул", "72000001000000100"},
              {"Садовая", "ул", "72001001000000100"},
              {"Ленина", "ул", "72001001000000200"},
              {"Ленина", "ул", "66000001000000100"}};
  return s;
}

void TKladrDbfSet::Write(const QString& dir) const {
  QDir().mkpath(dir);
  std::vector<QStringList> rows;
  for (const TKladrDbfRow& r : Kladr) rows.push_back({r.Name, r.Socr, r.Code, r.Status, r.Ocatd});
  WriteDbf(dir + "/KLADR.DBF", {C("NAME", 40), C("SOCR", 10), C("CODE", 13), C("STATUS", 1), C("OCATD", 11)}, rows);
  // The buffer is shared by the tables; without the clear the KLADR rows would run into
  // STREET.DBF.
  rows.clear();
  for (const TStreetDbfRow& r : Street) rows.push_back({r.Name, r.Socr, r.Code});
  WriteDbf(dir + "/STREET.DBF", {C("NAME", 40), C("SOCR", 10), C("CODE", 17)}, rows);
  WriteDbf(dir + "/SOCRBASE.DBF", {C("LEVEL", 5), C("SCNAME", 10), C("SOCRNAME", 29), C("KOD_T_ST", 3)}, SocrBase);
  rows.clear();
  for (const TAltDbfRow& r : AltNames) rows.push_back({r.OldCode, r.NewCode, r.Level});
  WriteDbf(dir + "/ALTNAMES.DBF", {C("OLDCODE", 19), C("NEWCODE", 19), C("LEVEL", 1)}, rows);
}

// The first row with this code, or null. The pointer leads into Kladr itself: a change made
// through it reaches the next Write, and it should not be kept while rows are added or removed.
TKladrDbfRow* TKladrDbfSet::KladrRow(const QString& code) {
  auto it = std::find_if(Kladr.begin(), Kladr.end(), [&](const TKladrDbfRow& r) { return r.Code == code; });
  return it == Kladr.end() ? nullptr : &*it;
}

void TKladrDbfSet::RemoveStreet(const QString& code) {
  Street.erase(std::remove_if(Street.begin(), Street.end(), [&](const TStreetDbfRow& r) { return r.Code == code; }),
               Street.end());
}

void KladrTest::SetUp() {
  DbTest::SetUp();
  Dir = Tmp.filePath(QStringLiteral("kladr"));
  Proc = std::make_unique<TDtMdKladrProc>(nullptr, DtMdObj());
}

void KladrTest::TearDown() {
  Proc.reset();
  DbTest::TearDown();
}

bool KladrTest::Load(const QStringList& regions) {
  Files.Write(Dir);
  Log.clear();
  return Proc->LoadKladr(Dir, regions, Added, Changed, Deleted, Log);
}

QVariant KladrTest::AddrId(const QString& code) const {
  return ValueCommitted(QStringLiteral("SELECT ADDR_ID FROM KLADR WHERE CODE = '%1'").arg(code));
}

QVariant KladrTest::StrtId(const QString& code) const {
  return ValueCommitted(QStringLiteral("SELECT STRT_ID FROM STRT WHERE CODE = '%1'").arg(code));
}

// The condition is pasted in after WHERE, so it cannot be empty; "1 = 1" counts the whole table.
int KladrTest::Count(const QString& table, const QString& where) const {
  return ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where)).toInt();
}

// One text of the classifier, the patients, UCHADDRHS and both id generators, to compare before
// and after a load. The fixed ORDER BY keeps equal contents equal as text. GEN_ID with step 0
// reads a generator without moving it, and as generators ignore rollback, ids drawn by an undone
// load still show.
QString KladrTest::Snapshot() const {
  TIBTransaction tr;
  tr.SetDefaultDatabase(Db());
  // Read-only, and with rec_version it reads the last committed version of a row that another
  // transaction is changing instead of failing on it.
  tr.Params() << "read_committed" << "rec_version" << "nowait" << "read";
  TIBSQL q;
  q.SetTransaction(&tr);
  QString out;
  for (const char* sql :
       {"SELECT * FROM KLADR ORDER BY ADDR_ID", "SELECT * FROM STRT ORDER BY STRT_ID",
        "SELECT * FROM SOCRBASE ORDER BY LVL, SCNAME", "SELECT * FROM PERSON ORDER BY PRS_CD",
        "SELECT * FROM UCHADDRHS ORDER BY UCHAH_ID",
        "SELECT GEN_ID(GEN_ADDR_ID, 0), GEN_ID(GEN_STRT_ID, 0) FROM RDB$DATABASE"}) {
    q.SetSQL(QString::fromLatin1(sql));
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
      for (int i = 0; i < q.FieldCount(); ++i) out += q.Fields(i).AsString() + QLatin1Char('|');
      out += QLatin1Char('\n');
    }
    q.Close();
  }
  tr.Commit();
  return out;
}

// Ties patient 1 to the classifier row by id. A code not in KLADR makes the subselect NULL, so the
// patient would get no address link and no error would come from the lookup.
void KladrPatientAt(TIBDatabase* db, const QString& code) {
  ExecCommittedOn(db, {QStringLiteral("INSERT INTO PERSON (PRS_CD, ADDR_ID_REG) VALUES (1, (SELECT ADDR_ID FROM KLADR "
                                      "WHERE CODE = '%1'))")
                           .arg(code)});
}

// Patient 1 with the address as text only, ADDR_ID_REG not given. The text is five name and type
// pairs: region Тюменская,обл, an empty district, town Тюмень,г, then an empty settlement and
// street.
void KladrPatientByText(TIBDatabase* db) {
  ExecCommittedOn(db, {"INSERT INTO PERSON (PRS_CD, PRS_ADDR_REG) VALUES (1, 'Тюменская,обл,,,Тюмень,г,,,,')"});
}
