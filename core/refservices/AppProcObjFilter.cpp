// TAppProcObj: the readable text of a report filter.
#include "AppProcObj.h"
#include "AppProcList.h"

#include "AppType.h"
#include "ClientDataSet.h"
#include "DMLookup.h"
#include "DTools2Sql.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "OssidConst.h"
#include "VarUtils.h"

#include <vector>

namespace {

using TEntryText = QString (*)(const TDataSet* ds);

// Turns the id list chosen for a report filter into text a user can read. GetFilterPrmDescr picks
// the source by kind: a statement from cQryKinds run on FQuery, a memory table, or a list filled
// by the class. Small entry functions format one row each, reading columns by position, and most
// end their text with "; ", so the last separator is cut off at the end. Id lists pass through
// CsvToIdList or RegionCodeList before they reach a statement. Nothing is caught here, so a
// failure goes to the caller as an exception.
QString Col(const TDataSet* ds, int i) { return VarToStr(ds->Field(i)->Value()); }

// "code, name; "
QString CdNameEntry(const TDataSet* ds) { return QStringLiteral("%1, %2; ").arg(Col(ds, 0), Col(ds, 1)); }
// "code, surname N.P. (specialty codes, specialty names); "
QString DoctEntry(const TDataSet* ds) {
  // The six texts go into one arg call, which fills the pattern in a single pass, so a percent
  // sign in the data is not taken for a placeholder. Columns 12, A, Bcd, Efg, 7, x give "12, A
  // B.E. (7, x); ".
  return QStringLiteral("%1, %2 %3.%4. (%5, %6); ")
      .arg(Col(ds, 0), Col(ds, 1), Col(ds, 2).left(1), Col(ds, 3).left(1), Col(ds, 4), Col(ds, 5));
}
// "region, code, name" (the entries are joined by the caller)
QString LpuEntry(const TDataSet* ds) { return QStringLiteral("%1, %2, %3").arg(Col(ds, 0), Col(ds, 1), Col(ds, 2)); }
// "code, name abbreviation; "
QString RgnEntry(const TDataSet* ds) { return QStringLiteral("%1, %2 %3; ").arg(Col(ds, 0), Col(ds, 1), Col(ds, 2)); }
// "id, name (begin - end); "
QString RsltObrEntry(const TDataSet* ds) {
  return QStringLiteral("%1, %2 (%3 - %4); ").arg(Col(ds, 0), Col(ds, 1), Col(ds, 2), Col(ds, 3));
}
// "code, (federal code) name; "
QString VisGlEntry(const TDataSet* ds) { return QStringLiteral("%1, (%2) %3; ").arg(Col(ds, 0), Col(ds, 1), Col(ds, 2)); }

// One kind of filter answered by a statement. Entry reads columns by position, so the column order
// in Sql and the entry function must be changed together: CdNameEntry needs two columns, DoctEntry
// six.
struct TQryKind {
  quint8 Kind;
  const char* Sql;  // %1: the id list
  TEntryText Entry;
};

// A kind listed here needs no further code in GetFilterPrmDescr unless its ids or separators
// differ, as for 36 and 20. Kind 10 joins DOCTSPEC, which can repeat a doctor for several
// specialties; DISTINCT folds these rows into one because no column of that join is selected.
const TQryKind cQryKinds[] = {
    {6, "SELECT DSCH_CD, DSCH_NAME FROM DSCHAR WHERE (DSCH_CD IN (%1))ORDER BY DSCH_CD", CdNameEntry},
    {10,
     "SELECT DISTINCT Dct.DOCT_CD, Dct.DOCT_SURNAME, Dct.DOCT_NAME, Dct.DOCT_PATRONYMIC, DctSpcSet.MDSPC_CD_V021_SET, "
     "DctSpcSet.MDSPC_NAME_SET FROM DOCT Dct LEFT OUTER JOIN GET_DOCTSPC_CD_SET(Dct.DOCT_ID) DctSpcSet ON "
     "(DctSpcSet.DOCT_ID_OUT = Dct.DOCT_ID) LEFT OUTER JOIN DOCTSPEC DctSpc ON (DctSpc.DOCT_ID = Dct.DOCT_ID) LEFT OUTER "
     "JOIN MEDSPEC MdSpc ON (MdSpc.MDSPC_ID = DctSpc.MDSPC_ID) WHERE (Dct.DOCT_ID IN (%1)) ORDER BY Dct.DOCT_SURNAME, "
     "Dct.DOCT_NAME, Dct.DOCT_PATRONYMIC",
     DoctEntry},
    {16, "SELECT DISTINCT JOB_CD_JOIN, JOB_NAME_JOIN FROM JOB WHERE (JOB_ID IN (%1)) ORDER BY JOB_NAME_JOIN", CdNameEntry},
    {17, "SELECT DISTINCT INSC_CDE, INSC_NAME FROM INSCOMP WHERE (INSC_CD IN (%1)) ORDER BY INSC_CDE", CdNameEntry},
    {18, "SELECT DISTINCT ISHDZAB_ID, ISHDZAB_NAME FROM ISHODZAB WHERE (ISHDZAB_ID IN (%1)) ORDER BY ISHDZAB_ID",
     CdNameEntry},
    {20, "SELECT RGN_CD, LPU_CD, LPU_NAME FROM LPU WHERE LPU_ID IN (%1) ORDER BY RGN_CD, LPU_CD", LpuEntry},
    {21, "SELECT DISTINCT MDEXMTP_ID, MDEXMTP_NAME FROM MEDEXMTP WHERE MDEXMTP_ID IN (%1) ORDER BY MDEXMTP_ID",
     CdNameEntry},
    {22, "SELECT DISTINCT MDSPC_CD_V021, MDSPC_NAME FROM MEDSPEC WHERE MDSPC_ID IN (%1) ORDER BY MDSPC_CD_V021",
     CdNameEntry},
    {23, "SELECT DISTINCT OPER_CD, OPER_NAME FROM OPERATION WHERE OPER_ID IN (%1) ORDER BY OPER_ID", CdNameEntry},
    {24, "SELECT DISTINCT PODR_CD_JOIN, PODR_NAME_JOIN FROM PODR WHERE (PODR_ID IN (%1)) ORDER BY PODR_CD_JOIN",
     CdNameEntry},
    {31, "SELECT DISTINCT PRVLG_CD, PRVLG_NAME FROM PRVLG WHERE (PRVLG_ID IN (%1)) ORDER BY PRVLG_CD", CdNameEntry},
    {32, "SELECT RCCW_CD, RCCW_NAME_SH FROM RCCW WHERE (RCCW_CD IN (%1)) ORDER BY RCCW_CD", CdNameEntry},
    {35, "SELECT DISTINCT OSSIDTP_CD, OSSIDTP_NAME FROM OSSIDTYPE WHERE (OSSIDTP_CD IN (%1)) ORDER BY OSSIDTP_CD",
     CdNameEntry},
    {36, "SELECT DISTINCT RGN_CD, RGN_NAME, RGN_SOCR FROM REGION WHERE (RGN_CD IN (%1)) ORDER BY RGN_CD", RgnEntry},
    {40,
     "SELECT DISTINCT RSLTOBR_ID, RSLTOBR_NAME, RSLTOBR_DT_BEG, RSLTOBR_DT_END FROM RSLTOBR WHERE (RSLTOBR_ID IN (%1)) "
     "ORDER BY RSLTOBR_ID",
     RsltObrEntry},
    {42,
     "SELECT DISTINCT SPCOCCUR_CD, SPCOCCUR_NAME FROM SPCOCCURENCE WHERE (SPCOCCUR_ID IN (%1)) AND (USLTP_ID = 1) ORDER "
     "BY SPCOCCUR_CD",
     CdNameEntry},
    {43, "SELECT DISTINCT TPP_CD, TPP_NAME FROM TYPEPAY WHERE (TPP_CD IN (%1)) ORDER BY TPP_CD", CdNameEntry},
    {44, "SELECT DISTINCT TPP_CD, TPP_NAME FROM TYPEPAY WHERE (TPP_CD IN (%1)) ORDER BY TPP_CD", CdNameEntry},
    {45, "SELECT DISTINCT USLGRP_CD, USLGRP_NAME FROM USLGRP WHERE (USLGRP_CD IN (%1)) ORDER BY USLGRP_CD", CdNameEntry},
    {46, "SELECT DISTINCT USL_CD_JOIN, USL_NAME_JOIN FROM USL WHERE (USL_CD IN (%1)) ORDER BY USL_CD_JOIN", CdNameEntry},
    {48, "SELECT DISTINCT UCH_CD, UCH_NAME FROM UCH WHERE (UCH_CD IN (%1)) ORDER BY UCH_CD", CdNameEntry},
    {49, "SELECT DISTINCT USER_NAME, USER_DESCR FROM USGRANT WHERE (USER_ID IN (%1)) ORDER BY USER_NAME", CdNameEntry},
    {51,
     "SELECT DISTINCT VISGL_CD, VISGL_CD_V025, VISGL_NAME FROM VISGOAL WHERE (VISGL_CD IN (%1)) ORDER BY VISGL_CD",
     VisGlEntry},
};

const TQryKind* FindQryKind(quint8 kind) {
  for (const TQryKind& k : cQryKinds)
    if (k.Kind == kind) return &k;
  // A null result is not an error: the kind may still be one that is answered from a memory table
  // or a filled list.
  return nullptr;
}

// The ids of a comma list as integers (EConvertError for any other item).
std::vector<qint64> ParseIds(const QString& ids) {
  std::vector<qint64> out;
  // The split relies on CsvToIdList joining its items with a comma and one space. The items are
  // already checked there, so the result of toLongLong is not tested again.
  for (const QString& item : CsvToIdList(ids).split(QStringLiteral(", "))) out.push_back(item.toLongLong());
  return out;
}

bool HasId(const std::vector<qint64>& ids, const QVariant& value) {
  // A value that is not an integer, such as Null, matches no id, so its row is left out instead of
  // raising an error.
  const auto v = VarToInt(value);
  if (!v) return false;
  for (qint64 id : ids)
    if (id == *v) return true;
  return false;
}

// A list of region codes ("'01', '72'" or "01,72") as quoted SQL literals.
QString RegionCodeList(const QString& ids) {
  TStringList items;
  TextToStrings(ids, items, QLatin1Char(','));
  QStringList out;
  for (int i = 0; i < items.Count(); ++i) {
    QString cd = items.Strings(i);
    // Quotes given by the caller are taken off first so that they are not quoted twice: '01' has
    // four characters, and mid(1, 2) leaves 01. The size test keeps a single quote character from
    // counting as both the opening and the closing one.
    if (cd.size() >= 2 && cd.startsWith(QLatin1Char('\'')) && cd.endsWith(QLatin1Char('\''))) cd = cd.mid(1, cd.size() - 2);
    out << SqlQuotedOrNull(cd);
  }
  return out.join(QStringLiteral(", "));
}

// The table belongs to gDtMdLookup, so callers must not free it. They do move its cursor. A
// missing module and an unknown name raise the same error, so the result is never null.
TClientDataSet* LookupTable(const char* name) {
  TClientDataSet* ds = gDtMdLookup ? gDtMdLookup->Table(QString::fromLatin1(name)) : nullptr;
  if (!ds) throw Exception(QStringLiteral("Таблица %1 не найдена").arg(QString::fromLatin1(name)));
  return ds;
}

// Entries "id, name; " of the rows of a memory table whose id is chosen.
QString MemTableEntries(const char* table, const std::vector<qint64>& ids) {
  TClientDataSet* ds = LookupTable(table);
  QString out;
  // The rows drive the loop, so the entries come in table order and an id given twice still shows
  // its row once.
  for (ds->First(); !ds->Eof(); ds->Next())
    if (HasId(ids, ds->Field(0)->Value())) out += CdNameEntry(ds);
  return out;
}

// Entries "text; " of the items of a filled list whose value is chosen.
QString ListEntries(const TStringList& list, const std::vector<qint64>& ids) {
  QString out;
  for (int i = 0; i < list.Count(); ++i)
    if (HasId(ids, ObjectValue(list.Objects(i)))) out += list.Strings(i) + QStringLiteral("; ");
  return out;
}

// Registry account kinds: "code, name; ".
QString OssidAccTpEntries(const std::vector<qint64>& ids) {
  TStringList lst(true);
  OssidAccTp().FillStrings(lst);
  QString out;
  for (int i = 0; i < lst.Count(); ++i) {
    // The cast is unchecked: it requires that FillStrings attach a TObjVar to every item.
    const QVariant v = static_cast<const TObjVar*>(lst.Objects(i))->Value;
    if (HasId(ids, v)) out += QStringLiteral("%1, %2; ").arg(VarToStr(v), lst.Strings(i));
  }
  return out;
}

// Region kinds: the items "id, name" of the region-kind table, each with "; ".
QString RgnTpEntries(const std::vector<qint64>& ids) {
  TClientDataSet* ds = LookupTable("clDSRgnTp");
  QString out;
  for (ds->First(); !ds->Eof(); ds->Next())
    if (HasId(ids, ds->FieldByName(QStringLiteral("RGNTP_ID"))->Value()))
      out += QStringLiteral("%1, %2; ").arg(Col(ds, 0), Col(ds, 1));
  return out;
}

// Contract durations in the order of the ids.
QString DurationEntries(const std::vector<qint64>& ids) {
  QString out;
  // The ids drive this loop, so "2,1" shows the second name first and a repeated id repeats its
  // name.
  for (qint64 id : ids) {
    const QString name = id == 1 ? QStringLiteral("Долгосрочный") : id == 2 ? QStringLiteral("Краткосрчный") : QString();
    out += name + QStringLiteral("; ");
  }
  return out;
}

}  // namespace

void TAppProcObj::GetFilterPrmDescr(quint8 kind, const QString& ids, QString& descr) {
  descr.clear();
  const QString trimmed = ids.trimmed();
  // Kind 7 takes a single id, not a list, and has its own text for "-1". It returns before the
  // common ending because its text has no "; " to cut.
  if (kind == 7) {
    if (trimmed == QLatin1String("-1")) {
      descr = QStringLiteral("Не задано");
      return;
    }
    const auto id = StrToInt(trimmed);
    // Text that is not a number gives an empty description, without an error.
    if (!id) return;
    TClientDataSet* ds = LookupTable("clDSDSTp");
    if (ds->Locate(QStringLiteral("DSTP_ID"), *id))
      descr = QStringLiteral("%1, %2 ").arg(VarToStr(ds->FieldByName(QStringLiteral("DSTP_ID"))->Value()),
                                            VarToStr(ds->FieldByName(QStringLiteral("DSTP_NAME"))->Value()));
    return;
  }
  const TQryKind* qk = FindQryKind(kind);
  // The kinds named here are those without a statement. Each must also have a case in the switch
  // below, whose default is therefore not reached.
  const bool listed = qk || kind == 1 || kind == 2 || kind == 3 || kind == 19 || kind == 29 || kind == 34 ||
                      kind == 37 || kind == 39;
  // This comes before the texts for "-1" and for an empty list, so an unknown kind yields an empty
  // description whatever the ids are.
  if (!listed) return;
  if (trimmed == QLatin1String("-1")) {
    descr = QStringLiteral("Все");
    return;
  }
  if (trimmed.isEmpty()) {
    descr = QStringLiteral("Нет");
    return;
  }
  if (qk) {
    // Region codes are text, where a leading zero as in 01 matters, so kind 36 gets quoted
    // literals while the other kinds get integers.
    OpenQuery(QString::fromUtf8(qk->Sql).arg(kind == 36 ? RegionCodeList(ids) : CsvToIdList(ids)));
    QStringList lpus;
    for (; !FQuery->Eof(); FQuery->Next()) {
      if (kind == 20)
        lpus << qk->Entry(FQuery);
      else
        descr += qk->Entry(FQuery);
    }
    // Closing before the branch for kind 20 lets both ways out leave FQuery closed.
    FQuery->Close();
    if (kind == 20) {
      // The join puts separators only between entries, so this path must skip the cut of two
      // characters below.
      descr = lpus.join(QStringLiteral(";\r "));
      return;
    }
  } else {
    const std::vector<qint64> idList = ParseIds(ids);
    switch (kind) {
      case 1:
      case 2: descr = MemTableEntries("clDSContractTp", idList); break;
      case 3: descr = DurationEntries(idList); break;
      case 19: {
        TStringList list(true);
        FillAttachTpLst(false, list);
        // The choice is made by the value of each item's object; the item's text is only what gets
        // shown.
        descr = ListEntries(list, idList);
        break;
      }
      case 29: {
        TStringList list(true);
        FillPrsGrpKindLst(false, list);
        descr = ListEntries(list, idList);
        break;
      }
      case 34: descr = OssidAccTpEntries(idList); break;
      case 37: descr = RgnTpEntries(idList); break;
      case 39: descr = MemTableEntries("clDSRqstStatus", idList); break;
      default: break;
    }
  }
  // Drops the "; " of the last entry: "1, A; 2, B; " becomes "1, A; 2, B".
  if (!descr.isEmpty()) descr.chop(2);
  // The limit of 1024 characters is applied last and may cut an entry in the middle.
  if (kind == 23) descr = descr.left(1024);
}
