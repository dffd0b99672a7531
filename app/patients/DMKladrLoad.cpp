// TDtMdKladrProc: the load of the classifier's DBF files.
#include "DMKladrProc.h"

#include "AppHandlers.h"
#include "DMKladrFiles.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"

#include <QHash>
#include <QSet>

namespace {

QString LoadDs(const char* text) { return QString::fromUtf8(text); }

// One KLADR row as compared with the file; the texts are held trimmed when they come from the
// database.
struct TDbKladr {
  QString Name, Socr, Status, Okato;
  bool Active = true;
};

struct TDbStrt {
  QString Name, Socr;
  bool Active = true;
};

// A KLADR or STRT row is active unless marked 0.
bool ActiveValue(const TIBXSQLVAR& f) { return f.IsNull() || f.AsInteger() != 0; }

// One load: the files, the rows of the region being loaded as the database
// holds them (kept up to date by the load's own writes), the counters and
// the log.
class TKladrLoadRun {
public:
  // The counters and the log are references to the caller's variables, so they show how far the
  // load came even when an exception ends it.
  TKladrLoadRun(TDtMdKladrProc& proc, const TKladrFiles& files, TKladrProgress& progress, QStringList& log,
                int& added, int& changed, int& deleted)
      : P(proc), F(files), Progress(progress), Log(log), Added(added), Changed(changed), Deleted(deleted) {}

  void LoadRegion(const QString& rgn);

private:
  void Title(const QString& title) { Log << QString() << title << QString(); }
  // Progress.Show throws when the user cancels, so each call of this method can end the whole
  // load.
  void Show(const QString& label) { Progress.Show(QStringLiteral("%1 (%2)").arg(label, Progress.Percent())); }
  void ReadDbKladr(const QString& rgn);
  void ReadDbStrt(const QString& rgn);
  QString Descr(const QString& code) const;
  // A file row the database lacks (IsNew) or holds with other values (Old).
  struct TKladrChange {
    // Position in the list of rows, not a record number of the file; the log shows it plus one.
    size_t Index;
    bool IsNew;
    // Values before the change, kept for the log; left empty for a new row.
    TDbKladr Old;
  };
  std::vector<TKladrChange> ApplyKladrRows(const std::vector<int>& rows);
  void WriteKladrRow(int rec, const TKladrChange& c);
  void LoadKladrDbf(const QString& rgn);
  void LoadStreetDbf(const QString& rgn);
  void LoadSocrBaseDbf();
  void ReSubordinate(const QString& rgn);
  void ReplaceCodeIds(const QString& oldCode, const QString& newCode);
  QVariant IdOfCode(const char* sql, const QString& code);
  void CleanStrt(const QString& rgn);
  void CleanKladr(const QString& rgn);

  TDtMdKladrProc& P;
  const TKladrFiles& F;
  TKladrProgress& Progress;
  QStringList& Log;
  int &Added, &Changed, &Deleted;
  // Holds the rows of one region; LoadKladrDbf refills it for the next one, and CleanKladr relies
  // on it afterwards.
  QHash<QString, TDbKladr> FKladr;  // by code
  QHash<QString, TDbStrt> FStrt;
  QSet<QString> FSocr;              // LVL, SCNAME, KOD_T_ST
  // SOCRBASE has no region, so its keys are read once and serve every region of the run.
  bool FSocrRead = false;
};

// The order of the steps matters. Current rows are loaded first, so that replacement codes have
// ids in the database. Addresses then move from the old codes to the new ones. Cleaning comes
// last, because it deletes only rows that no person or UCHADDRHS row refers to, and it works on
// the FKladr and FStrt filled by the first two steps.
void TKladrLoadRun::LoadRegion(const QString& rgn) {
  Log << QString() << LoadDs("Регион: %1").arg(rgn) << QString() << QString();
  Title(QStringLiteral("Загрузка KLADR.DBF"));
  LoadKladrDbf(rgn);
  Title(QStringLiteral("Загрузка STREET.DBF"));
  LoadStreetDbf(rgn);
  Title(QStringLiteral("Загрузка SOCRBASE.DBF"));
  LoadSocrBaseDbf();
  Title(LoadDs("Переподчинение ALTNAMES.DBF"));
  ReSubordinate(rgn);
  Title(LoadDs("Чистка STRT"));
  CleanStrt(rgn);
  Title(LoadDs("Чистка KLADR"));
  CleanKladr(rgn);
}

void TKladrLoadRun::ReadDbKladr(const QString& rgn) {
  FKladr.clear();
  // Read through the write transaction, so that rows written earlier in the same load are seen.
  TIBSQL& q = P.RunWrite(QStringLiteral("SELECT CODE, NAME, SOCR, STATUS, OKATO, KLADR_ACTIVE FROM KLADR "
                                        "WHERE CODE STARTING WITH :RGN"),
                         {{QStringLiteral("RGN"), rgn}});
  // Trimmed so that padding of the columns does not count as a difference from the file.
  for (; !q.Eof(); q.Next())
    FKladr.insert(q.Fields(0).AsString().trimmed(),
                  {q.Fields(1).AsString().trimmed(), q.Fields(2).AsString().trimmed(), q.Fields(3).AsString().trimmed(),
                   q.Fields(4).AsString().trimmed(), ActiveValue(q.Fields(5))});
  q.Close();
}

void TKladrLoadRun::ReadDbStrt(const QString& rgn) {
  FStrt.clear();
  TIBSQL& q = P.RunWrite(QStringLiteral("SELECT CODE, NAME, SOCR, STRT_ACTIVE FROM STRT WHERE CODE STARTING WITH :RGN"),
                         {{QStringLiteral("RGN"), rgn}});
  for (; !q.Eof(); q.Next())
    FStrt.insert(q.Fields(0).AsString().trimmed(),
                 {q.Fields(1).AsString().trimmed(), q.Fields(2).AsString().trimmed(), ActiveValue(q.Fields(3))});
  q.Close();
}

// The description ADDR_UNPACK_KLADR gives for a row of the region: the
// name and abbreviation of the row of each level the code reaches.
QString TKladrLoadRun::Descr(const QString& code) const {
  // Each upper level is itself a 13-digit row with zeros after its own part. Code 0200100000500
  // looks up 0200000000000, 0200100000000 and 0200100000500; its third part is 000, so that level
  // is left out.
  const QString levels[4] = {code.left(2) + QStringLiteral("00000000000"), code.left(5) + QStringLiteral("00000000"),
                             code.left(8) + QStringLiteral("00000"), code.left(11) + QStringLiteral("00")};
  const QString parts[4] = {code.left(2), code.mid(2, 3), code.mid(5, 3), code.mid(8, 3)};
  QStringList texts;
  for (int l = 0; l < 4; ++l) {
    const TDbKladr* row = nullptr;
    // The region level is looked up whatever its digits are; a lower level with part 000 is not
    // used by the code and must not repeat the name of the level above.
    if (l == 0 || parts[l] != QLatin1String("000")) {
      auto it = FKladr.constFind(levels[l]);
      if (it != FKladr.cend()) row = &*it;
    }
    // A level that is unused or not found still adds two empty texts, so there are always eight
    // parts and seven commas, the same layout BuildKladrDescr produces.
    texts << (row ? row->Name : QString()) << (row ? row->Socr : QString());
  }
  return texts.join(QLatin1Char(',')).trimmed();
}

// Every file row is applied to the region's rows in memory first, so that
// each description is built from the upper levels as the load leaves them.
std::vector<TKladrLoadRun::TKladrChange> TKladrLoadRun::ApplyKladrRows(const std::vector<int>& rows) {
  std::vector<TKladrChange> changes;
  // Changes are collected in the order of rows, which LoadKladrDbf depends on. A code that occurs
  // twice with different values gives an insert and then an update, since the second row finds the
  // first one already in memory.
  for (size_t i = 0; i < rows.size(); ++i) {
    const int rec = rows[i];
    const TDbKladr file{F.Kladr.Text(rec, 0), F.Kladr.Text(rec, 1), F.Kladr.Text(rec, 3), F.Kladr.Text(rec, 4), true};
    auto it = FKladr.find(F.Kladr.Code(rec));
    if (it == FKladr.end()) {
      FKladr.insert(F.Kladr.Code(rec), file);
      changes.push_back({i, true, {}});
    } else if (it->Name != file.Name || it->Socr != file.Socr || it->Status != file.Status || it->Okato != file.Okato) {
      // The old values are copied into the change before the row in memory is overwritten.
      changes.push_back({i, false, *it});
      *it = file;
    }
  }
  return changes;
}

void TKladrLoadRun::WriteKladrRow(int rec, const TKladrChange& c) {
  const QString code = F.Kladr.Code(rec);
  // Needs ApplyKladrRows to have finished: Descr reads names from FKladr, where all levels of the
  // region must already have their new values.
  const QString descr = Descr(code);
  const TSqlParams values{{QStringLiteral("NAME"), F.Kladr.Text(rec, 0)},
                          {QStringLiteral("SOCR"), F.Kladr.Text(rec, 1)},
                          {QStringLiteral("CODE"), code},
                          {QStringLiteral("STATUS"), F.Kladr.Text(rec, 3)},
                          {QStringLiteral("OKATO"), F.Kladr.Text(rec, 4)},
                          {QStringLiteral("KLADR_DESCR"), descr}};
  // The choice was made against the database rows read at the start of the region, so no further
  // query is needed to tell an insert from an update.
  if (c.IsNew) {
    P.RunWrite(QStringLiteral("INSERT INTO KLADR (NAME, SOCR, CODE, STATUS, KLADR_ACTIVE, OKATO, KLADR_DESCR) "
                              "VALUES (:NAME, :SOCR, :CODE, :STATUS, 1, :OKATO, :KLADR_DESCR)"),
               values);
    ++Added;
    Log << LoadDs("Нов: %1   %2: %3").arg(c.Index + 1).arg(code, descr);
  } else {
    P.RunWrite(QStringLiteral("UPDATE KLADR SET NAME = :NAME, SOCR = :SOCR, STATUS = :STATUS, OKATO = :OKATO, "
                              "KLADR_ACTIVE = 1, KLADR_DESCR = :KLADR_DESCR WHERE CODE = :CODE"),
               values);
    ++Changed;
    Log << LoadDs("Изм: %1    %2: Старое: %3, %4 %5; Новое: %6 %7")
               .arg(c.Index + 1)
               .arg(code, c.Old.Name, c.Old.Socr, c.Old.Status, descr, F.Kladr.Text(rec, 3));
  }
}

void TKladrLoadRun::LoadKladrDbf(const QString& rgn) {
  const std::vector<int>& rows = F.Kladr.Region(rgn).Current;
  ReadDbKladr(rgn);
  // All changes are worked out before the first write, so a settlement placed before its district
  // in the file still gets the district's new name in its description.
  const std::vector<TKladrChange> changes = ApplyKladrRows(rows);
  const QString label = QStringLiteral("%1 KLADR.DBF").arg(rgn);
  Progress.Start(int(rows.size()));
  // Changes are sorted by Index, so one iterator moving along with the rows is enough. With
  // changes at 2 and 5, rows 0 and 1 only advance the progress and row 2 writes the first change.
  auto next = changes.cbegin();
  for (size_t i = 0; i < rows.size(); ++i) {
    if (Progress.Step()) Show(label);
    if (next != changes.cend() && next->Index == i) WriteKladrRow(rows[i], *next++);
  }
}

void TKladrLoadRun::LoadStreetDbf(const QString& rgn) {
  const std::vector<int>& rows = F.Street.Region(rgn).Current;
  ReadDbStrt(rgn);
  const QString label = QStringLiteral("%1 STREET.DBF").arg(rgn);
  Progress.Start(int(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    if (Progress.Step()) Show(label);
    const int rec = rows[i];
    const QString code = F.Street.Code(rec), name = F.Street.Text(rec, 0), socr = F.Street.Text(rec, 1);
    auto it = FStrt.find(code);
    // Rows with the same name and abbreviation cause no statement, so loading the same file again
    // writes few or no streets.
    if (it != FStrt.end() && it->Name == name && it->Socr == socr) continue;
    const TSqlParams values{{QStringLiteral("NAME"), name}, {QStringLiteral("SOCR"), socr}, {QStringLiteral("CODE"), code}};
    if (it == FStrt.end()) {
      P.RunWrite(QStringLiteral("INSERT INTO STRT (NAME, SOCR, CODE, STRT_ACTIVE) VALUES (:NAME, :SOCR, :CODE, 1)"),
                 values);
      // Kept in step with the table: a second file row with this code then becomes a comparison or
      // an update instead of another insert, and CleanStrt can find the street.
      FStrt.insert(code, {name, socr, true});
      ++Added;
      Log << LoadDs("Нов: %1   %2: %3, %4").arg(i + 1).arg(code, name, socr);
    } else {
      P.RunWrite(QStringLiteral("UPDATE STRT SET NAME = :NAME, SOCR = :SOCR, STRT_ACTIVE = 1 WHERE CODE = :CODE"),
                 values);
      ++Changed;
      // Logged before the assignment below, which overwrites the old name and abbreviation shown
      // here.
      Log << LoadDs("Изм: %1   %2: Старое: %3, %4; Новое: %5, %6").arg(i + 1).arg(code, it->Name, it->Socr, name, socr);
      *it = {name, socr, true};
    }
  }
}

void TKladrLoadRun::LoadSocrBaseDbf() {
  const auto key = [](const QString& lvl, const QString& scName, const QString& kodTSt) {
    // The separator keeps the parts apart: without it "1" with "23" and "12" with "3" would give
    // the same key.
    return lvl + QChar(0x1F) + scName + QChar(0x1F) + kodTSt;
  };
  if (!FSocrRead) {
    TIBSQL& q = P.RunWrite(QStringLiteral("SELECT LVL, SCNAME, KOD_T_ST FROM SOCRBASE"), {});
    for (; !q.Eof(); q.Next())
      FSocr.insert(key(q.Fields(0).AsString().trimmed(), q.Fields(1).AsString().trimmed(),
                       q.Fields(2).AsString().trimmed()));
    q.Close();
    FSocrRead = true;
  }
  const TKladrDbf& s = F.SocrBase;
  Progress.Start(s.Count());
  int inserted = 0;
  for (int rec = 0; rec < s.Count(); ++rec) {
    const QString k = key(s.Text(rec, 0), s.Text(rec, 1), s.Text(rec, 3));
    // Existing keys are left as they are: a changed SOCRNAME alone does not update the row,
    // because it is not part of the key.
    if (s.Deleted(rec) || FSocr.contains(k)) continue;
    P.RunWrite(QStringLiteral("INSERT INTO SOCRBASE (LVL, SCNAME, SOCRNAME, KOD_T_ST) "
                              "VALUES (:LVL, :SCNAME, :SOCRNAME, :KOD_T_ST)"),
               {{QStringLiteral("LVL"), s.Text(rec, 0)},
                {QStringLiteral("SCNAME"), s.Text(rec, 1)},
                {QStringLiteral("SOCRNAME"), s.Text(rec, 2)},
                {QStringLiteral("KOD_T_ST"), s.Text(rec, 3)}});
    // Stops a repeated row of the file, and the same row in the next region's pass, from being
    // inserted again.
    FSocr.insert(k);
    ++inserted;
    Log << QStringLiteral("Нов: %1  Level: %2 ScName: %3, SocrName: %4, KodTSt: %5")
               .arg(inserted)
               .arg(s.Text(rec, 0), s.Text(rec, 1), s.Text(rec, 2), s.Text(rec, 3));
    // Step is called for inserted rows only, so a pass that inserts nothing neither moves the
    // progress nor checks for a cancel.
    if (Progress.Step()) Show(QStringLiteral("SOCRBASE.DBF"));
  }
}

// Moves addresses away from codes the file marks with actuality 51. The same steps run for
// settlements with 11 digits before the actuality and for streets with 15.
void TKladrLoadRun::ReSubordinate(const QString& rgn) {
  struct TPass {
    const TKladrCodeDbf& File;
    int BaseLen;
    const char* Label;
  };
  for (const TPass& pass : {TPass{F.Kladr, 11, "Update KLADR.DBF"}, TPass{F.Street, 15, "Update STREET.DBF"}}) {
    const std::vector<int>& rows = pass.File.Region(rgn).ReSub;
    const QString label = QStringLiteral("%1 %2").arg(rgn, QLatin1String(pass.Label));
    Progress.Start(int(rows.size()));
    for (int rec : rows) {
      if (Progress.Step()) Show(label);
      // The database is loaded from rows with actuality 00, so the old row is found under that
      // form: 0200100100051 becomes 0200100100000.
      const QString oldCode = pass.File.Code(rec).left(pass.BaseLen) + QLatin1String(cKladrCurrent);
      const QString newCode = F.ResolveAltCode(oldCode);
      // An empty result means the chain led to no current code; the addresses then stay where they
      // are.
      if (!newCode.isEmpty()) ReplaceCodeIds(oldCode, newCode);
    }
  }
}

QVariant TKladrLoadRun::IdOfCode(const char* sql, const QString& code) {
  TIBSQL& q = P.RunWrite(QString::fromLatin1(sql), {{QStringLiteral("CODE"), code}});
  // Null stands for a code the table does not hold; the value is taken before the query is closed.
  const QVariant id = q.Eof() ? VarNull() : q.Fields(0).AsVariant();
  q.Close();
  return id;
}

// The address and street ids of a 13-digit settlement code or a 17-digit
// street code, old and new; the addresses of the old ids move to the new ones.
void TKladrLoadRun::ReplaceCodeIds(const QString& oldCode, const QString& newCode) {
  // First index: 0 old, 1 new. Second index: 0 the address id, 1 the street id.
  QVariant ids[2][2];
  const QString codes[2] = {oldCode, newCode};
  for (int i = 0; i < 2; ++i) {
    // Decided for each code separately, because a level 5 row of AltNames can lead from a 13-digit
    // code to a 17-digit one.
    const bool street = codes[i].size() == 17;
    ids[i][0] = IdOfCode("SELECT ADDR_ID FROM KLADR WHERE CODE = :CODE",
                         street ? codes[i].left(11) + QLatin1String(cKladrCurrent) : codes[i]);
    ids[i][1] = street ? IdOfCode("SELECT STRT_ID FROM STRT WHERE CODE = :CODE", codes[i]) : VarNull();
  }
  // The database has neither a settlement nor a street for the new code, so there is nothing to
  // move to.
  if (ids[1][0].isNull() && ids[1][1].isNull()) return;
  // Without an id for the old settlement no address can be selected for moving.
  if (ids[0][0].isNull()) return;
  QString errText;
  // A failed move is turned into an exception and ends the whole load, not just this code.
  if (!P.MoveAddrIds(ids[0][0], ids[0][1], ids[1][0], ids[1][1], errText, nullptr)) throw Exception(errText);
}

// Works in two stages: streets the file retires are first marked inactive, in the table and in
// memory, and then every inactive street of the region is deleted unless it is in use.
void TKladrLoadRun::CleanStrt(const QString& rgn) {
  const std::vector<int>& rows = F.Street.Region(rgn).Retired;
  const QString label = QStringLiteral("%1 %2").arg(rgn, LoadDs("Чистка базы по STREET.DBF"));
  Progress.Start(int(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    if (Progress.Step())
      Progress.Show(LoadDs("%1 (%2) (удалено %3)").arg(label, Progress.Percent()).arg(Deleted));
    // The file row ends in 51 or 99 while the stored street ends in 00, so the first 15 digits are
    // kept and the actuality is replaced.
    const QString code = F.Street.Code(rows[i]).left(15) + QLatin1String(cKladrCurrent);
    // A row retired by an earlier load and kept because it is in use is
    // counted and logged again.
    auto it = FStrt.find(code);
    if (it == FStrt.end()) continue;
    P.RunWrite(QStringLiteral("UPDATE STRT SET STRT_ACTIVE = 0 WHERE CODE = :CODE"), {{QStringLiteral("CODE"), code}});
    it->Active = false;
    // Counts rows marked inactive, whether or not the delete below removes them. The total runs
    // over all regions and both tables.
    ++Deleted;
    Log << LoadDs("Удл: %1    %2").arg(i + 1).arg(code);
  }
  // Covers rows that were already inactive when read, so a street kept earlier goes once nothing
  // refers to it. The conditions are in the statement itself, and a street still referred to stays
  // with STRT_ACTIVE 0.
  for (auto it = FStrt.cbegin(); it != FStrt.cend(); ++it)
    if (!it->Active)
      P.RunWrite(QStringLiteral("DELETE FROM STRT S WHERE S.CODE = :CODE "
                                "AND NOT EXISTS (SELECT 1 FROM PERSON P WHERE P.STRT_ID_REG = S.STRT_ID) "
                                "AND NOT EXISTS (SELECT 1 FROM PERSON P WHERE P.STRT_ID_PLC = S.STRT_ID) "
                                "AND NOT EXISTS (SELECT 1 FROM UCHADDRHS U WHERE U.STRT_ID = S.STRT_ID)"),
                 {{QStringLiteral("CODE"), it.key()}});
}

// The same two stages as CleanStrt, for settlements, with their use checked by ADDR_ID.
void TKladrLoadRun::CleanKladr(const QString& rgn) {
  const std::vector<int>& rows = F.Kladr.Region(rgn).Retired;
  const QString label = QStringLiteral("%1 %2").arg(rgn, LoadDs("Чистка базы по KLADR.DBF"));
  Progress.Start(int(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    if (Progress.Step())
      Progress.Show(LoadDs("%1 (%2) (удалено %3)").arg(label, Progress.Percent()).arg(Deleted));
    // 13-digit codes: the first 11 digits are kept and the actuality becomes 00, so 0200100100099
    // marks the stored row 0200100100000.
    const QString code = F.Kladr.Code(rows[i]).left(11) + QLatin1String(cKladrCurrent);
    auto it = FKladr.find(code);
    if (it == FKladr.end()) continue;
    P.RunWrite(QStringLiteral("UPDATE KLADR SET KLADR_ACTIVE = 0 WHERE CODE = :CODE"), {{QStringLiteral("CODE"), code}});
    it->Active = false;
    ++Deleted;
    Log << LoadDs("Удл: %1    %2").arg(i + 1).arg(code);
  }
  // Entries stay in FKladr even after their rows are deleted; the map is refilled before the next
  // region uses it.
  for (auto it = FKladr.cbegin(); it != FKladr.cend(); ++it)
    if (!it->Active)
      P.RunWrite(QStringLiteral("DELETE FROM KLADR K WHERE K.CODE = :CODE "
                                "AND NOT EXISTS (SELECT 1 FROM PERSON P WHERE P.ADDR_ID_REG = K.ADDR_ID) "
                                "AND NOT EXISTS (SELECT 1 FROM PERSON P WHERE P.ADDR_ID_PLC = K.ADDR_ID) "
                                "AND NOT EXISTS (SELECT 1 FROM UCHADDRHS U WHERE U.ADDR_ID = K.ADDR_ID)"),
                 {{QStringLiteral("CODE"), it.key()}});
}

}  // namespace

// Loads the regions of rgnLst one after another from the files in dir. The counters start from
// zero, while log is only appended to.
bool TDtMdKladrProc::LoadKladr(const QString& dir, const QStringList& rgnLst, int& added, int& changed, int& deleted,
                               QStringList& log) {
  added = changed = deleted = 0;
  TKladrProgress progress(TIndicCancel::Polls);
  return InWriteTrans([&] {
    // The code page check and the reading of all files come before StartWrite, so a wrong or
    // damaged file is found before this load has written anything.
    if (!CheckDbfCodePage(dir)) return false;
    TKladrFiles files;
    files.Open(dir);
    StartWrite();
    // One run object for all regions, because it carries the SOCRBASE keys from one region to the
    // next.
    TKladrLoadRun run(*this, files, progress, log, added, changed, deleted);
    // StartWrite was called once, so all regions are written in the same transaction.
    for (const QString& rgn : rgnLst) run.LoadRegion(rgn);
    return true;
  });
}
