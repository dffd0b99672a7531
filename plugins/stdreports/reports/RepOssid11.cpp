/*
 * Builds a compressed list of services for a set of registry items, with quantities, counts and
 * sums split into groups by region type (kind 11) or by insurer (any other kind). The constructor
 * runs FirstStep, which lays out the data set, reads the registry rows into memory and appends one
 * row per distinct key. Calculate then walks those rows and has CalculateRow fill the amounts from
 * the kept rows without further queries. The steps share FRows, FCaseVisits and the flag
 * FRowsRead, which tells whether the kept rows can still be used. A failure in either step is
 * stored in ErrText instead of being thrown to the caller.
 */
#include "RepOssid11.h"

#include "AppHandlers.h"
#include "AppProcObj.h"
#include "ClientDataSet.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Sql.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "Indic.h"
#include "RepBase.h"
#include "VantrelTable.h"
#include "VarUtils.h"

#include <cmath>
#include <limits>
#include <set>
#include <tuple>

namespace {
// Money and quantities in hundredths, so that sums add exactly.
qint64 OssidLstCents(double v) { return std::llround(v * 100.0); }

}  // namespace

// The position of a group in this list is its identity: InGroup tests the same position, and
// CalculateRow keeps its sums by it. Adding or moving a group here means changing InGroup as well,
// and for kind 11 also the field order in FirstStep.
std::vector<TOssidLstGroup> TRepOssidLst::Groups(int kind, const QString& rgnCdMain) {
  (void)rgnCdMain;
  if (kind == 11)
    return {
        {QStringLiteral("(R.RGNTP_CD = 1) AND "), "QTTY_TERR", "CNT_TERR", "SM_TERR", 4},
        {QStringLiteral("(R.RGNTP_CD = 2) AND "), "QTTY_INOG", "CNT_INOG", "SM_INOG", 2},
        {QStringLiteral("(R.RGNTP_CD IS NULL) AND "), "QTTY_PLCY_IS_NULL", "CNT_PLCY_IS_NULL", "SM_PLCY_IS_NULL", 4},
    };
  // The insurer groups of the institution's region, by insurer code.
  return {
      {QStringLiteral("(InsCmp.INSC_CDE IN ('72001', '72008')) AND "), "QTTY_TERR_U", "CNT_TERR_U", "SM_TERR_U", 4},
      {QStringLiteral("(InsCmp.INSC_CDE = '72002') AND "), "QTTY_TERR_G", "CNT_TERR_G", "SM_TERR_G", 4},
      {QStringLiteral("(InsCmp.INSC_CDE IN ('72003', '72007')) AND "), "QTTY_TERR_K", "CNT_TERR_K", "SM_TERR_K", 4},
      {QStringLiteral("(InsCmp.RGN_CD <> :RGN_CD) AND "), "QTTY_INOG", "CNT_INOG", "SM_INOG", 4},
  };
}

// The period starts as today's date on both ends, so a title can still be formed when the items
// give no dates or the first step fails.
TRepOssidLst::TRepOssidLst(int kind, TClientDataSet* dataSet, TDtMdObj* dtMdObj, int lpuId, const QString& itemIdLst,
                           const QString& ossidAccTpIdSet, const QString& rgnCdMain, bool isPrmPodrChecked,
                           const QString& podrIdSet)
    : DtMdObj(dtMdObj),
      LPUId(lpuId),
      TppCd(VarNull()),
      ItemIdLst(itemIdLst),
      OssidAccTpIdSet(ossidAccTpIdSet),
      RgnCdMain(rgnCdMain),
      DtBeg(QDate::currentDate()),
      DtEnd(QDate::currentDate()),
      DataSet(dataSet),
      IsPrmPodrChecked(isPrmPodrChecked),
      PodrIdSet(podrIdSet),
      FKind(kind) {
  DtMdQry = std::make_unique<TDtMdQry>(nullptr, DtMdObj);
  AppProcObj = std::make_unique<TAppProcObj>(DtMdObj);
  frmIndic = std::make_unique<TfrmIndic>(nullptr);
  // Shown and repainted by hand before FirstStep, since the reading below runs inside the
  // constructor and gives the event loop no chance to draw the window.
  frmIndic->show();
  frmIndic->repaint();
  try {
    FirstStep();
    // Set only after FirstStep returns; until then Calculate refuses and leaves the stored error
    // text in place.
    FReady = true;
    // The maximum is at least 1, so an empty list does not give the indicator a zero range.
    frmIndic->SetMaxValue(std::max(DataSet->RecordCount(), 1));
  } catch (const std::exception& e) {
    // Kept for Calculate, which then refuses: no partial list is shown.
    ErrText = ExceptionMessage(e);
    // FirstStep may have thrown between opening and closing this query, so it is closed here.
    TIBQuery* q = DtMdQry->IBqryRead1();
    if (q->Active()) q->Close();
  }
}

TRepOssidLst::~TRepOssidLst() {
  DtMdQry.reset();
  AppProcObj.reset();
  frmIndic.reset();
}

// The dates come from the items and are final only after FirstStep has run.
QString TRepOssidLst::GetRepTitle() const {
  return (FKind == 11 ? QStringLiteral("Сжатый список услуг по региону за период: %1 - %2")
                      : QStringLiteral("Сжатый список услуг по региону и страховой компании за период: %1 - %2"))
      .arg(DateToStr(DtBeg), DateToStr(DtEnd));
}

QString TRepOssidLst::GetRepPrmDescr() const {
  return QStringLiteral("Вид оплаты: %1; Вид счета: %2; Подразделение: %3")
      .arg(VarIsNull(TppCd) ? QStringLiteral("Не задано") : VarToStr(TppCd), OssidAccTpIdSet,
           RepFilterDescr(*AppProcObj, 24, IsPrmPodrChecked, PodrIdSet));
}

// The order matters: fields are defined before CreateDataSet, rows are read before they are
// appended, and the sort order is set once the rows are in.
void TRepOssidLst::FirstStep() {
  TClientDataSet& ds = *DataSet;
  VantrelClearTable(ds);
  ds.FieldDefs.Add(QStringLiteral("TPP_CD"), ftSmallint);
  ds.FieldDefs.Add(QStringLiteral("PODR_ID"), ftInteger);
  ds.FieldDefs.Add(QStringLiteral("PODR_CD_JOIN"), ftString, 32);
  ds.FieldDefs.Add(QStringLiteral("PODR_NAME_JOIN"), ftString, 240);
  // Service keys are 32-bit.
  ds.FieldDefs.Add(QStringLiteral("USL_ID_OSSID"), ftInteger);
  ds.FieldDefs.Add(QStringLiteral("USL_CD_EXT"), ftString, 16);
  ds.FieldDefs.Add(QStringLiteral("USL_NAME"), ftString, 128);
  ds.FieldDefs.Add(QStringLiteral("SIZE_NAME_SH"), ftString, 16);
  ds.FieldDefs.Add(QStringLiteral("SELR_CD"), ftSmallint);
  ds.FieldDefs.Add(QStringLiteral("USL_CALC_FOR_WORK"), ftSmallint);
  ds.FieldDefs.Add(QStringLiteral("CLCR_CD_LST"), ftString, 16);
  ds.FieldDefs.Add(QStringLiteral("USLPR_PRICE_1"), ftBCD, 2);
  ds.FieldDefs.Add(QStringLiteral("USLPR_PRICE_2"), ftBCD, 2);
  const std::vector<TOssidLstGroup> groups = Groups(FKind, RgnCdMain);
  const auto addGroup = [&ds](const TOssidLstGroup& g) {
    ds.FieldDefs.Add(QString::fromLatin1(g.Qtty), ftBCD, 2);
    ds.FieldDefs.Add(QString::fromLatin1(g.Cnt), ftInteger);
    ds.FieldDefs.Add(QString::fromLatin1(g.Sm), ftBCD, g.SmDecimals);
  };
  // Kind 11 lays its columns out as groups 0, 2, 1, so the rows without a region type stand before
  // those of region type 2. Values are later written by field name, so this order does not affect
  // the calculation.
  if (FKind == 11) {
    addGroup(groups[0]);
    addGroup(groups[2]);
    addGroup(groups[1]);
    ds.FieldDefs.Add(QStringLiteral("C_CNT"), ftInteger);
    ds.FieldDefs.Add(QStringLiteral("C_QTTY"), ftBCD, 2);
    ds.FieldDefs.Add(QStringLiteral("C_SM"), ftBCD, 4);
  } else {
    for (const TOssidLstGroup& g : groups) addGroup(g);
    ds.FieldDefs.Add(QStringLiteral("C_QTTY"), ftBCD, 2);
    ds.FieldDefs.Add(QStringLiteral("C_CNT"), ftInteger);
    ds.FieldDefs.Add(QStringLiteral("C_SM"), ftBCD, 4);
  }
  ds.CreateDataSet();
  // The rows are a computed result, so the data set need not keep a change record for each Append
  // and Edit.
  ds.SetLogChanges(false);

  // Every list is checked before it reaches a statement; the account kind
  // "-1" means every kind.
  const QString items = CsvToIdList(ItemIdLst);
  RepIdListCond(QStringLiteral("%1"), true, OssidAccTpIdSet);
  RepIdListCond(QStringLiteral("%1"), IsPrmPodrChecked, PodrIdSet);
  // One read of the items' rows serves both steps: it gives the distinct
  // keys of the service rows here and keeps the rows with a calculation
  // code for Calculate; the reference columns are joined to the few keys.
  std::set<TOssidLstKey> keys;
  // This also fills FRows and sets FRowsRead, so the first Calculate works from the same read and
  // does not query the registry again.
  ReadRows(&keys);
  std::set<qint64> usls, podrs;
  for (const TOssidLstKey& k : keys) {
    // Null keys are left out of the lookups; their rows are still appended below, with the
    // reference columns empty.
    if (std::get<1>(k)) usls.insert(*std::get<1>(k));
    if (std::get<2>(k)) podrs.insert(*std::get<2>(k));
  }
  // The columns of the keys, read in chunks of at most 1000 ids.
  const auto readRefs = [this](const QString& select, const std::set<qint64>& ids) {
    QHash<qint64, QVariantList> refs;
    std::vector<qint64> all(ids.begin(), ids.end());
    TIBQuery& rq = *DtMdQry->IBqryRead1();
    // With 2500 ids this runs three statements, of 1000, 1000 and 500 ids. With no ids it runs
    // none, so an empty IN list never reaches the database.
    for (size_t i = 0; i < all.size(); i += 1000) {
      QStringList part;
      for (size_t j = i; j < std::min(all.size(), i + 1000); ++j) part << QString::number(all[j]);
      rq.Close();
      rq.SetSQL(select.arg(part.join(QStringLiteral(", "))));
      rq.Open();
      for (rq.First(); !rq.Eof(); rq.Next()) {
        QVariantList row;
        // Column 0 is the key of the hash, so position 0 of the stored list is the second selected
        // column. Callers index by that shifted position.
        for (int f = 1; f < rq.FieldCount(); ++f) row << rq.Field(f)->Value();
        refs.insert(rq.Field(0)->AsLargeInt(), row);
      }
      rq.Close();
    }
    return refs;
  };
  const QHash<qint64, QVariantList> uslRefs =
      readRefs(QStringLiteral("SELECT U.USL_CD, U.USL_CD_EXT, U.USL_NAME, SizeQt.SIZE_NAME_SH, U.SELR_CD, "
                              "U.USL_CALC_FOR_WORK FROM USL U LEFT OUTER JOIN SIZEQTTY SizeQt ON (SizeQt.SIZE_ID = "
                              "U.SIZE_ID_MAIN) WHERE U.USL_CD IN (%1)"),
               usls);
  const QHash<qint64, QVariantList> podrRefs =
      IsPrmPodrChecked ? readRefs(QStringLiteral("SELECT PODR_ID, PODR_CD_JOIN, PODR_NAME_JOIN FROM PODR WHERE "
                                                 "PODR_ID IN (%1)"),
                                  podrs)
                       : QHash<qint64, QVariantList>();
  const auto setOpt = [&ds](const char* name, const std::optional<qint64>& v) {
    ds.FieldByName(QString::fromLatin1(name))->SetValue(v ? QVariant(*v) : VarNull());
  };
  // One row per distinct payment type, service and department. Without the department filter the
  // department part is empty, so one service found in two departments under one payment type gives
  // a single row.
  for (const TOssidLstKey& k : keys) {
    ds.Append();
    setOpt("TPP_CD", std::get<0>(k));
    setOpt("USL_ID_OSSID", std::get<1>(k));
    if (std::get<1>(k)) {
      const auto u = uslRefs.find(*std::get<1>(k));
      if (u != uslRefs.end()) {
        int f = 0;
        // These names follow the order of the columns after U.USL_CD in the statement above; the
        // two lists must change together.
        for (const char* name : {"USL_CD_EXT", "USL_NAME", "SIZE_NAME_SH", "SELR_CD", "USL_CALC_FOR_WORK"})
          ds.FieldByName(QString::fromLatin1(name))->SetValue(u->at(f++));
      }
    }
    if (IsPrmPodrChecked && std::get<2>(k)) {
      setOpt("PODR_ID", std::get<2>(k));
      const auto p = podrRefs.find(*std::get<2>(k));
      if (p != podrRefs.end()) {
        ds.FieldByName(QStringLiteral("PODR_CD_JOIN"))->SetValue(p->at(0));
        ds.FieldByName(QStringLiteral("PODR_NAME_JOIN"))->SetValue(p->at(1));
      }
    }
    ds.Post();
  }
  TIBQuery& q = *DtMdQry->IBqryRead1();
  // CalculateRow writes none of these index fields, so a row keeps its place while Calculate edits
  // it during the walk.
  ds.SetIndexFieldNames(IsPrmPodrChecked ? QStringLiteral("PODR_CD_JOIN;SIZE_NAME_SH;USL_CD_EXT")
                                         : QStringLiteral("SIZE_NAME_SH;USL_CD_EXT"));
  // The first and last day and the payment type of the items.
  const auto itemValue = [&](const QString& select) {
    q.Close();
    q.SetSQL(select + QStringLiteral(" FROM OSSIDHDITM WHERE (LPU_ID = :LPU_ID) AND (OSSIDHDITM_ID IN (%1))").arg(items));
    q.ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(LPUId);
    q.Open();
    const QVariant v = q.Eof() ? VarNull() : q.Field(0)->Value();
    q.Close();
    return v;
  };
  const QVariant beg = itemValue(QStringLiteral("SELECT MIN(OSSIDHDITM_DT_BEG)"));
  const QVariant end = itemValue(QStringLiteral("SELECT MAX(OSSIDHDITM_DT_END)"));
  // MIN and MAX over no matching items give null, and then the date set in the constructor stays.
  if (!VarIsNull(beg)) DtBeg = beg.toDate();
  if (!VarIsNull(end)) DtEnd = end.toDate();
  TppCd = itemValue(QStringLiteral("SELECT DISTINCT TPP_CD"));
}


namespace {
// A null becomes an empty optional. Two empty optionals compare equal, so a service row with a
// null key matches registry rows whose key is null too.
std::optional<qint64> OssidLstKey(const QVariant& v) {
  if (!v.isValid() || VarIsNull(v)) return std::nullopt;
  return v.toLongLong();
}
}  // namespace

// Returns false with ErrText set on failure. It can be called again after a success: the kept rows
// are dropped at the end, and the next call reads them afresh.
bool TRepOssidLst::Calculate() {
  if (!FReady) return false;
  try {
    ErrText.clear();
    if (!FRowsRead) ReadRows(nullptr);
    for (DataSet->First(); !DataSet->Eof(); DataSet->Next()) {
      CalculateRow();
      frmIndic->StepIt();
    }
    DataSet->First();
    FRows.clear();
    FCaseVisits.clear();
    FRowsRead = false;
    return true;
  } catch (const std::exception& e) {
    // An error inside CalculateRow can leave the current row in edit state; the pending change is
    // dropped so that the data set can be used again. Rows already posted keep their amounts.
    if (DataSet->State() != dsBrowse) DataSet->Cancel();
    for (TIBQuery* q : {DtMdQry->IBqryRead1(), DtMdQry->IBqryRead2()})
      if (q->Active()) q->Close();
    ErrText = ExceptionMessage(e);
    return false;
  }
}

// With a key set given, it also collects the keys of the service rows. A row without a calculation
// code still adds its key, so its service is listed, though it brings no amounts. FRowsRead is set
// last, so a read that throws on a first call is not taken for a complete one.
void TRepOssidLst::ReadRows(std::set<TOssidLstKey>* keys) {
  // All rows of the items in one read (those with a calculation code kept,
  // the others count nowhere), and the visits of their cases in one grouped
  // statement; the service rows are then worked out in memory.
  const QString items = CsvToIdList(ItemIdLst);
  // A forward-only cursor: the rows are read once, not buffered.
  TIBSQL rd;
  rd.SetDatabase(DtMdObj->Database());
  rd.SetTransaction(DtMdObj->IBTrRead());
  // The loop below reads these columns by position, 0 to 16, so a new column belongs at the end.
  rd.SetSQL(QStringLiteral("SELECT R.USL_ID_OSSID, R.PODR_ID, R.CLCR_CD, R.PRSSL_CLOSED, R.USLPR_PRICE, R.PRSCS_PRICE, "
                           "R.RGNTP_CD, R.PRSSL_ID, R.VISMD_CD, R.PRSCS_CD, R.VISUSL_QTY, R.USL_SM, R.SELR_CD, "
                           "R.OSSIDACCTP_ID, R.INSC_CD, R.OSSIDHDITM_ID, R.TPP_CD FROM REESTR R WHERE (R.OSSIDHDITM_ID IN "
                           "(%1))")
                .arg(items));
  // The institutions of the items and the insurers, both small, read apart.
  QHash<int, int> itemLpu;
  QHash<int, std::pair<QString, QString>> insurers;
  {
    TIBSQL small;
    small.SetDatabase(DtMdObj->Database());
    small.SetTransaction(DtMdObj->IBTrRead());
    small.SetSQL(QStringLiteral("SELECT OSSIDHDITM_ID, LPU_ID FROM OSSIDHDITM WHERE (OSSIDHDITM_ID IN (%1))").arg(items));
    for (small.ExecQuery(); !small.Eof(); small.Next())
      if (!small.Fields(1).IsNull()) itemLpu.insert(small.Fields(0).AsInteger(), small.Fields(1).AsInteger());
    small.Close();
    small.SetSQL(QStringLiteral("SELECT INSC_CD, INSC_CDE, RGN_CD FROM INSCOMP"));
    // The texts are trimmed because InGroup compares them exactly, and trailing blanks from the
    // database would make the codes differ.
    for (small.ExecQuery(); !small.Eof(); small.Next())
      insurers.insert(small.Fields(0).AsInteger(),
                      {small.Fields(1).AsString().trimmed(), small.Fields(2).AsString().trimmed()});
    small.Close();
  }
  // The filters of the service rows: the items' institution, the account
  // kinds and the departments ("-1" or empty: all).
  const auto idSet = [](bool on, const QString& list, bool& all) {
    // Sets the flag when there is nothing to filter by; the returned set is then empty and must
    // not be consulted.
    QSet<qint64> ids;
    all = !on || list.trimmed().isEmpty() || list.trimmed() == u"-1";
    if (!all)
      for (const QString& id : CsvToIdList(list).split(QStringLiteral(", "))) ids.insert(id.toLongLong());
    return ids;
  };
  bool keyAccAll = true, keyPodrAll = true;
  const QSet<qint64> keyAcc = idSet(true, OssidAccTpIdSet, keyAccAll);
  const QSet<qint64> keyPodr = idSet(IsPrmPodrChecked, PodrIdSet, keyPodrAll);
  FRows.clear();
  const auto key = [&rd](int i) -> std::optional<qint64> {
    if (rd.Fields(i).IsNull()) return std::nullopt;
    return qint64(rd.Fields(i).AsInteger());
  };
  for (rd.ExecQuery(); !rd.Eof(); rd.Next()) {
    TOssidLstRow r;
    r.Usl = key(0);
    r.Podr = key(1);
    r.Clcr = key(2);
    // A null flag counts as not closed.
    r.Closed = !rd.Fields(3).IsNull() && rd.Fields(3).AsInteger() == 1;
    // Prices, quantities and sums are all held as whole hundredths: 200.00 becomes 20000 and a
    // quantity of 1.5 becomes 150.
    r.UslPrice = OssidLstCents(rd.Fields(4).AsDouble());
    r.CsPrice = OssidLstCents(rd.Fields(5).AsDouble());
    r.RgnTp = key(6);
    r.Prssl = key(7);
    r.Vismd = key(8);
    r.Prscs = key(9);
    r.Qtty = OssidLstCents(rd.Fields(10).AsDouble());
    r.Sm = OssidLstCents(rd.Fields(11).AsDouble());
    r.Selr = key(12);
    r.AccTp = key(13);
    if (!rd.Fields(14).IsNull()) {
      const auto ins = insurers.find(rd.Fields(14).AsInteger());
      if (ins != insurers.end()) {
        r.HasInsc = true;
        r.InscCde = ins->first;
        r.InscRgn = ins->second;
      }
    }
    // The registry row's institution is taken from its item, not from the registry row itself.
    const auto lpu = itemLpu.find(rd.Fields(15).AsInteger());
    if (lpu != itemLpu.end()) r.Lpu = *lpu;
    // The key is taken before the row is moved into FRows, since r must not be read after that.
    // When a filter is active, a row with a null account kind or department fails it.
    if (keys && r.Lpu == qint64(LPUId) && (keyAccAll || (r.AccTp && keyAcc.contains(*r.AccTp))) &&
        (keyPodrAll || (r.Podr && keyPodr.contains(*r.Podr))))
      keys->insert({key(16), r.Usl, IsPrmPodrChecked ? r.Podr : std::nullopt});
    // Rows without a calculation code count nowhere.
    if (r.Clcr) FRows[r.Usl.value_or(-1)].push_back(std::move(r));
  }
  rd.Close();
  TIBQuery& q = *DtMdQry->IBqryRead1();
  q.Close();
  // The inner DISTINCT names each case once, so a case with many registry rows does not multiply
  // the join. Cases without visits are absent from the result and count as 0 later.
  q.SetSQL(QStringLiteral("SELECT R.PRSSL_ID, COUNT(DISTINCT VisUsl.VISMD_CD) FROM (SELECT DISTINCT PRSSL_ID FROM REESTR "
                          "WHERE (OSSIDHDITM_ID IN (%1)) AND (PRSSL_ID IS NOT NULL)) R INNER JOIN VISITUSL VisUsl ON "
                          "(VisUsl.PRSSL_ID = R.PRSSL_ID) GROUP BY R.PRSSL_ID")
               .arg(items));
  q.Open();
  FCaseVisits.clear();
  for (q.First(); !q.Eof(); q.Next()) FCaseVisits.insert(q.Field(0)->AsInteger(), q.Field(1)->AsInteger());
  q.Close();
  // The account kinds of the list ("-1": every kind).
  FAccAll = OssidAccTpIdSet.trimmed() == u"-1";
  FAccTps.clear();
  if (!FAccAll)
    for (const QString& id : CsvToIdList(OssidAccTpIdSet).split(QStringLiteral(", "))) FAccTps.insert(id.toLongLong());
  FRowsRead = true;
}

// The in-memory counterpart of the conditions in Groups. In kind 11 a region type other than 1, 2
// or null falls in no group. In kind 12 a row without a known insurer falls in none, and the last
// group looks at the insurer's region instead of its code.
bool TRepOssidLst::InGroup(int kind, size_t group, const TOssidLstRow& r) const {
  if (kind == 11) {
    if (group == 0) return r.RgnTp == 1;
    if (group == 1) return r.RgnTp == 2;
    return !r.RgnTp;
  }
  if (!r.HasInsc) return false;
  if (group == 0) return r.InscCde == u"72001" || r.InscCde == u"72008";
  if (group == 1) return r.InscCde == u"72002";
  if (group == 2) return r.InscCde == u"72003" || r.InscCde == u"72007";
  return !r.InscRgn.isEmpty() && r.InscRgn != RgnCdMain;
}

// Works in three steps, each relying on the one before: the calculation codes select the rows for
// the prices and the group sums. A service without kept rows or without closed ones returns early,
// and its amount fields stay untouched.
void TRepOssidLst::CalculateRow() {
  TClientDataSet& ds = *DataSet;
  const std::optional<qint64> usl = OssidLstKey(ds.FieldValue(QStringLiteral("USL_ID_OSSID")));
  const std::optional<qint64> podr = OssidLstKey(ds.FieldValue(QStringLiteral("PODR_ID")));
  const std::optional<qint64> selr = OssidLstKey(ds.FieldValue(QStringLiteral("SELR_CD")));
  // Services without a key are stored under -1, the same substitute ReadRows uses. The loops below
  // therefore compare r.Usl with usl again.
  const auto it = FRows.find(usl.value_or(-1));
  if (it == FRows.end()) return;
  const std::vector<TOssidLstRow>& rows = it->second;
  // Kind 12 narrows the codes and prices to the row's department. Kind 11 takes them from all
  // departments of the service and applies the department only to the group sums.
  const bool podr12 = IsPrmPodrChecked && FKind == 12;

  // 1. The calculation codes of the service's closed rows, in order.
  std::set<qint64> codeSet;
  for (const TOssidLstRow& r : rows)
    if (r.Usl == usl && r.Clcr && r.Closed && (!podr12 || r.Podr == podr)) codeSet.insert(*r.Clcr);
  if (codeSet.empty()) return;
  QStringList codes;
  // The set is ordered by number, so codes 10 and 2 give "2,10". The text serves as the column
  // value and decides which price is used.
  for (qint64 c : codeSet) codes << QString::number(c);
  const QString codeLst = codes.join(QLatin1Char(','));

  // 2. The prices: by service price for the code list "1", else by course
  // price; each distinct (service price, course price, region type) once.
  std::set<std::tuple<qint64, qint64, qint64>> prices;
  // Unlike the step before, this one does not ask for closed rows; a code found on a closed row is
  // enough.
  for (const TOssidLstRow& r : rows)
    if (r.Usl == usl && r.Clcr && codeSet.count(*r.Clcr) && (!podr12 || r.Podr == podr))
      prices.emplace(r.UslPrice, r.CsPrice, r.RgnTp.value_or(-1));
  qint64 price1 = 0, price2 = 0;
  // Distinct prices are added up, not averaged. For the code list "1" and region type 1, service
  // prices 10000 and 12000 give price1 = 22000, shown as 220.00. Rows of another or no region type
  // add to neither price.
  for (const auto& [uslPrice, csPrice, rgnTp] : prices) {
    const qint64 price = codeLst == u"1" ? uslPrice : csPrice;
    if (rgnTp == 1) price1 += price;
    if (rgnTp == 2) price2 += price;
  }

  // 3. The groups: each distinct registry row of the conditions once.
  struct TOssidLstSum {
    qint64 Qtty = 0, Sm = 0;  // hundredths, ten-thousandths
    int Cnt = 0;
  };
  const std::vector<TOssidLstGroup> groups = Groups(FKind, RgnCdMain);
  std::vector<TOssidLstSum> sums(groups.size());
  const bool calcForWork = ds.FieldByName(QStringLiteral("USL_CALC_FOR_WORK"))->AsInteger() == 1;
  using TOssidLstSeen = std::tuple<qint64, qint64, qint64, qint64, qint64, qint64, qint64>;
  for (size_t g = 0; g < groups.size(); ++g) {
    // Starts empty for each group, so repeated rows are dropped within a group and never across
    // groups.
    std::set<TOssidLstSeen> seen;
    TOssidLstSum& s = sums[g];
    for (const TOssidLstRow& r : rows) {
      // The sums are narrower than the codes and prices: they also require the report's
      // institution, the same SELR_CD and a chosen account kind.
      if (!(r.Lpu == qint64(LPUId) && r.Closed && r.Usl == usl && r.Clcr && codeSet.count(*r.Clcr) &&
            r.Selr == selr && (FAccAll || (r.AccTp && FAccTps.contains(*r.AccTp))) &&
            (!IsPrmPodrChecked || r.Podr == podr) && InGroup(FKind, g, r)))
        continue;
      // Stands in for a null inside the comparison key, so that a missing case, visit or course
      // does not compare equal to an ordinary id.
      const qint64 none = std::numeric_limits<qint64>::min();
      if (!seen.emplace(r.UslPrice, r.CsPrice, r.Prssl.value_or(none), r.Vismd.value_or(none), r.Prscs.value_or(none),
                        r.Qtty, r.Sm)
               .second)
        continue;
      // Neither a case nor a course: quantity times service price. Hundredths times hundredths
      // give ten-thousandths, so 150 (1.5) at 20000 (200.00) adds 3000000, which is 300.00. The
      // count is not raised.
      if (!r.Prssl && !r.Prscs) {
        s.Qtty += r.Qtty;
        s.Sm += r.UslPrice * r.Qtty;
      } else if (r.Prssl && calcForWork) {
        s.Qtty += r.Qtty;
        // The count is the number of distinct visits of the whole case, as read from VISITUSL, not
        // the quantity of this registry row.
        s.Cnt += FCaseVisits.value(int(*r.Prssl), 0);
        s.Sm += r.UslPrice * r.Qtty;
      } else {
        // A course, or a case of a service not calculated by work, counts as one unit, and its
        // registry quantity goes to the count. A quantity of 1200 with a sum of 4500000 adds 1.00
        // to the quantity, 12 to the count and 45000.00 to the sum. The factor 100 turns
        // hundredths into ten-thousandths.
        s.Qtty += 100;
        s.Cnt += int(std::lround(r.Qtty / 100.0));
        s.Sm += r.Sm * 100;
      }
    }
  }

  ds.Edit();
  ds.FieldByName(QStringLiteral("CLCR_CD_LST"))->SetValue(codeLst);
  ds.FieldByName(QStringLiteral("USLPR_PRICE_1"))->SetValue(double(price1) / 100.0);
  ds.FieldByName(QStringLiteral("USLPR_PRICE_2"))->SetValue(double(price2) / 100.0);
  const int selrCd = int(selr.value_or(0));
  qint64 cQtty = 0, cSm = 0;
  int cCnt = 0;
  for (size_t g = 0; g < groups.size(); ++g) {
    ds.FieldByName(QString::fromLatin1(groups[g].Qtty))->SetValue(double(sums[g].Qtty) / 100.0);
    // In kind 11 the count is written only for SELR_CD 2 and 3. For others the field stays empty,
    // reads back as 0 below and so adds nothing to C_CNT.
    if (FKind == 12 || selrCd == 2 || selrCd == 3)
      ds.FieldByName(QString::fromLatin1(groups[g].Cnt))->SetValue(sums[g].Cnt);
    // Rounds to whole hundredths, halves away from zero, while staying in ten-thousandths. Integer
    // division cuts toward zero, so the 50 takes the sign of the sum: 123450 becomes 123500
    // (12.35) and -123450 becomes -123500.
    const qint64 sm = groups[g].SmDecimals == 2 ? (sums[g].Sm + (sums[g].Sm >= 0 ? 50 : -50)) / 100 * 100 : sums[g].Sm;
    ds.FieldByName(QString::fromLatin1(groups[g].Sm))->SetValue(double(sm) / 10000.0);
    cQtty += sums[g].Qtty;
    // The rounded value is added, so C_SM equals the total of the group columns as they are shown.
    cSm += sm;
    cCnt += ds.FieldByName(QString::fromLatin1(groups[g].Cnt))->AsInteger();
  }
  ds.FieldByName(QStringLiteral("C_QTTY"))->SetValue(double(cQtty) / 100.0);
  ds.FieldByName(QStringLiteral("C_CNT"))->SetValue(cCnt);
  ds.FieldByName(QStringLiteral("C_SM"))->SetValue(double(cSm) / 10000.0);
  ds.Post();
}
