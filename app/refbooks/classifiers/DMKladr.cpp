/*
 * Browses the address codes through five linked lists built from one statement template and a
 * table of levels. Four filter strings, each a code or a wildcard of the same length, are joined
 * into the pattern that picks a list's rows. When a list opens or scrolls, Moved copies the code
 * parts of its row into the filters and reopens the nearest shown list below, which does the same
 * in turn. FBusy mutes the scroll events raised by the module's own opening and closing. Only
 * street names can be edited, and each post is written at once.
 */
#include "DMKladr.h"

#include "AppProc.h"
#include "DMObj.h"
#include "DTools2DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"

// Indexed by TLevel, so the rows must keep the order of that enum. The filters above a level,
// CodeLen and Tail add up to the full code: a town has 5 + 3 + 5 = 13 characters, a street 11 + 4
// + 2 = 17.
const TKladrLevel TDtMdKladr::cKladrLevels[lvCount] = {
    {"KLADR", "1", "Регион", 0, 2, "00000000000", false},
    {"KLADR", "2", "Район", 2, 3, "00000000", false},
    {"KLADR", "3", "Город", 5, 3, "00000", false},
    {"KLADR", "4", "Населенный пункт", 8, 3, "00", true},
    {"STRT", "5", "Улица", 11, 4, "00", false},
};

namespace {
const QString cKladrWild2 = QStringLiteral("__");
const QString cKladrWild3 = QStringLiteral("___");

// RAII guard: the lists' own moving steps wait while the module reopens them.
struct TKladrBusy {
  // A counter instead of a flag, so a nested guard that ends does not lift the outer one.
  int& Count;
  explicit TKladrBusy(int& c) : Count(c) { ++Count; }
  ~TKladrBusy() { --Count; }
};
}  // namespace

TDtMdKladr::TDtMdKladr(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), DtMdObj(dtMdObj) {
  setObjectName(QStringLiteral("DtMdKladr"));
  RgnCd = cKladrWild2;
  DistrCd = TownCd = NasPnCd = cKladrWild3;
  static const char* const names[lvCount] = {"IBqryRgn", "IBqryDistr", "IBqryTown", "IBqryNasPn", "IBqryStrt"};
  for (int l = 0; l < lvCount; ++l) {
    FQry[l] = new TIBQuery(this);
    FQry[l]->SetName(QLatin1String(names[l]));
    FQry[l]->SetSQL(LevelSql(l));
    const QStringList fields = l == lvStrt ? QStringList{"STRT_ID", "CODE", "NAME", "NAME_SOCR"}
                                           : QStringList{"CODE", "STATUS", "NAME", "NAME_SOCR"};
    for (const QString& f : fields) FQry[l]->AddField(f, ftUnknown);
    if (l != lvStrt) FQry[l]->SetReadOnly(true);
    // Without the FBusy test an opening list would run its moving step here and again from
    // RefreshKladrLevel.
    FQry[l]->AfterScroll = [this, l](TDataSet*) {
      if (!FBusy) Moved(l);
    };
  }
  // The streets: a post applies its cached change; inserts and deletes do nothing.
  TIBQuery* strt = FQry[lvStrt];
  strt->SetCachedUpdates(true);
  auto* upd = new TIBUpdateSQL(this);
  upd->SetModifySQL(QStringLiteral("UPDATE STRT SET NAME = :NAME WHERE STRT_ID = :OLD_STRT_ID"));
  strt->SetUpdateObject(upd);
  strt->BeforeInsert = [](TDataSet*) { throw EAbort(); };
  strt->BeforeDelete = [](TDataSet*) { throw EAbort(); };
  strt->AfterPost = [this](TDataSet* ds) { ApplyUpdatesInTrans(ds, DtMdObj->IBTrWrite()); };
  DtMdSetDatabase(this, DtMdObj->Database());
  DtMdSetTransaction(this, DtMdObj->IBTrRead());
  DtMdSetWriteTransaction(this, DtMdObj->IBTrWrite());
}

TDtMdKladr::~TDtMdKladr() { CloseAll(); }

// The join keeps the rows whose abbreviation SOCRBASE knows at this level. STARTING WITH repeats
// the fixed start of the LIKE pattern because Firebird can use an index for it with a bound value,
// which it cannot do for a bound LIKE.
QString TDtMdKladr::LevelSql(int level) {
  const TKladrLevel& d = cKladrLevels[level];
  const bool strt = level == lvStrt;
  return QStringLiteral("SELECT DISTINCT %1, K.NAME, TRIM(K.NAME) || ' ' || TRIM(K.SOCR) AS NAME_SOCR "
                        "FROM %2 K INNER JOIN SOCRBASE S ON (S.SCNAME = K.SOCR) AND (S.LVL = '%3') "
                        "WHERE (%4 = 1) AND (K.CODE STARTING WITH :PREFIX) AND (K.CODE LIKE :PATTERN)%5 ORDER BY K.NAME")
      .arg(strt ? QStringLiteral("K.STRT_ID, K.CODE") : QStringLiteral("K.CODE, K.STATUS"), QLatin1String(d.Table),
           QLatin1String(d.Level), strt ? QStringLiteral("K.STRT_ACTIVE") : QStringLiteral("K.KLADR_ACTIVE"),
           d.ExcludeOwnRow ? QStringLiteral(" AND (K.CODE <> :EXCL)") : QString());
}

// With region 77 and the rest not chosen, the town level gives the pattern "77______00000" and the
// prefix "77".
void TDtMdKladr::LevelParams(int level, QString& prefix, QString& pattern, QString& exclude) const {
  const QString filters[] = {RgnCd, DistrCd, TownCd, NasPnCd};
  QString known;
  for (int l = 0; l < level; ++l) known += filters[l];
  const TKladrLevel& d = cKladrLevels[level];
  pattern = known + QString(d.CodeLen, QLatin1Char('_')) + QLatin1String(d.Tail);
  // The prefix ends at the first wildcard. For the regions it is empty, and the pattern alone
  // selects.
  const int wild = pattern.indexOf(QLatin1Char('_'));
  prefix = wild < 0 ? pattern : pattern.left(wild);
  // Region 77, district 005 and town 001 give "7700500100000", the town's own row, which also fits
  // the settlement pattern.
  exclude = d.ExcludeOwnRow ? known + QStringLiteral("00000") : QString();
}

void TDtMdKladr::OpenLevel(int level) {
  TIBQuery* q = FQry[level];
  QString prefix, pattern, exclude;
  LevelParams(level, prefix, pattern, exclude);
  q->Close();
  q->ParamByName(QStringLiteral("PREFIX")).SetAsString(prefix);
  q->ParamByName(QStringLiteral("PATTERN")).SetAsString(pattern);
  if (cKladrLevels[level].ExcludeOwnRow) q->ParamByName(QStringLiteral("EXCL")).SetAsString(exclude);
  q->Open();
}

void TDtMdKladr::RefreshKladrLevel(int level) {
  {
    // The guard ends before the explicit Moved, so the step runs once per reopening; its
    // destructor also restores the count when the opening throws.
    TKladrBusy busy(FBusy);
    OpenLevel(level);
  }
  Moved(level);
}

void TDtMdKladr::Open() { RefreshKladrLevel(lvRgn); }

void TDtMdKladr::CloseAll() {
  TKladrBusy busy(FBusy);
  for (int l = lvCount - 1; l >= 0; --l) FQry[l]->Close();
}

void TDtMdKladr::Moved(int level) {
  TIBQuery* q = FQry[level];
  const bool row = q->Active() && !q->IsEmpty();
  const QString code = row ? q->FieldByName(QStringLiteral("CODE"))->AsString() : QString();
  switch (level) {
    case lvRgn:
      if (row) RgnCd = code.left(2);
      // The lower codes belong to the region just left, so they fall back to wildcards even when
      // the region list is empty.
      DistrCd = TownCd = NasPnCd = cKladrWild3;
      break;
    case lvDistr:
      if (row) DistrCd = code.mid(2, 3);
      break;
    case lvTown:
      if (row) {
        // With no district chosen the towns come from the whole region, so the row supplies the
        // district as well: 7700500100000 gives district 005 and town 001.
        DistrCd = code.mid(2, 3);
        TownCd = code.mid(5, 3);
      }
      break;
    case lvNasPn:
      if (row) {
        DistrCd = code.mid(2, 3);
        TownCd = code.mid(5, 3);
        NasPnCd = code.mid(8, 3);
      }
      break;
    case lvStrt:
      // The start of a street's code, filled up with zeros, is the KLADR code of the place above
      // it: 11 characters for the settlement, 8 for the town, 5 for the district. Names are looked
      // up only for hidden lists.
      StrtNasPnName = row && !FShown[lvNasPn] ? PlaceName(code.left(11) + QStringLiteral("00"), "4") : QString();
      StrtTownName = row && !FShown[lvTown] ? PlaceName(code.left(8) + QStringLiteral("00000"), "3") : QString();
      StrtDistrName = row && !FShown[lvDistr] ? PlaceName(code.left(5) + QStringLiteral("00000000"), "2") : QString();
      if (OnMoved) OnMoved();
      return;
  }
  // The first shown list below opens; its own step carries the rest down.
  for (int l = level + 1; l < lvCount; ++l)
    if (FShown[l]) return RefreshKladrLevel(l);
  // Reached when no shown list is left below, so a whole cascade calls OnMoved once, after the
  // filters have settled.
  if (OnMoved) OnMoved();
}

QString TDtMdKladr::PlaceName(const QString& code, const char* level) const {
  TIBSQL* q = DtMdObj->RunShared(QStringLiteral("SELECT FIRST 1 TRIM(K.NAME) || ' ' || TRIM(K.SOCR) FROM KLADR K "
                                                "INNER JOIN SOCRBASE S ON (S.SCNAME = K.SOCR) AND (S.LVL = :LVL) "
                                                "WHERE K.CODE = :CODE"),
                                 {{"LVL", QLatin1String(level)}, {"CODE", code}}, false);
  const QString name = q->Eof() ? QString() : q->Fields(0).AsString();
  q->Close();
  return name;
}

void TDtMdKladr::SetShown(int level, bool on) {
  if (level <= lvRgn || level >= lvCount || FShown[level] == on) return;
  // Set before the refresh and before Moved, since both cascades choose the lists to open by
  // FShown.
  FShown[level] = on;
  if (on) {
    // Opened with the current filters below a shown list, else from the region down.
    if (FQry[lvRgn]->Active()) RefreshKladrLevel(level);
    return;
  }
  if (level == lvStrt) return FQry[lvStrt]->Close();
  {
    TKladrBusy busy(FBusy);
    // Closed from the bottom up; Moved(lvRgn) below then reopens those still shown.
    for (int l = lvNasPn; l >= level; --l) FQry[l]->Close();
  }
  // Moved(lvRgn) resets all three filters, but it runs only while the regions are open; otherwise
  // these lines alone drop the hidden level's code.
  if (level == lvDistr) DistrCd = cKladrWild3;
  if (level == lvTown) TownCd = cKladrWild3;
  if (level == lvNasPn) NasPnCd = cKladrWild3;
  if (FQry[lvRgn]->Active()) Moved(lvRgn);
}

QString TDtMdKladr::ReportCode(const QString& filter) {
  return filter.contains(QLatin1Char('_')) ? QStringLiteral("000") : filter;
}
