/*
 * Loads a record with its items, fixed fields, diagnoses and development indicators from Firebird
 * tables into the TEPMR object it was given, and saves that object back within one write
 * transaction. LoadEPMR ends by noting in FRead what the database held; Save compares against that
 * note and writes the differences, so a row changed by someone else meanwhile is not silently
 * overwritten. Fixed fields have to be checked before LoadEPMR, which is what LoadTpFixFields
 * does, because unchecked ones are skipped both on load and on save. CheckCanSave is a separate
 * step that Save does not call itself. The rest are small lookups that fill lists, names and ids
 * around the record.
 */
#include "UnEPMRMap.h"

#include <QBuffer>
#include <QLocale>
#include <algorithm>
#include <cmath>

#include "AppHandlers.h"
#include "AppProcObj.h"
#include "AppType.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Msg.h"
#include "DTools2Sql.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "StrList.h"
#include "UnEPMR.h"
#include "UnEPMRInd.h"
#include "UnEPMRTp.h"
#include "UnGlbVar.h"
#include "UnLPU.h"
#include "UnMedPersSet.h"
#include "UnPerson.h"
#include "VarUtils.h"
#include "WriteScope.h"

namespace {
// One statement with bound parameters; the caller reads its rows and closes it.
TIBSQL* epmrMapRun(TDtMdObj* db, const QString& sql, const TSqlParams& params = {}, bool onWrite = false) {
  return db->RunShared(sql, params, onWrite);
}

// A statement of the save: run on the write transaction and closed.
void epmrMapExec(TDtMdObj* db, const QString& sql, const TSqlParams& params) {
  epmrMapRun(db, sql, params, true)->Close();
}

// First column of the first row. A missing row and a NULL column both come back as Null, so a
// caller that must tell them apart needs a query of its own. The statement is closed before the
// value is returned, which lets calls follow one another freely.
QVariant epmrMapValue(TDtMdObj* db, const QString& sql, const TSqlParams& params = {}, bool onWrite = false) {
  TIBSQL* q = epmrMapRun(db, sql, params, onWrite);
  QVariant v = VarNull();
  if (!q->Eof() && !q->Fields(0).IsNull()) v = q->Fields(0).AsVariant();
  q->Close();
  return v;
}

// Column by name from the current row, with NULL turned into Null. The name goes through Latin-1,
// so it has to be plain ASCII, as the column names here are.
QVariant epmrMapCol(TIBSQL* q, const char* name) {
  const TIBXSQLVAR& f = q->FieldByName(QString::fromLatin1(name));
  return f.IsNull() ? VarNull() : f.AsVariant();
}

// The record object marks a missing integer key with -1, the database with NULL. Without this step
// -1 would be stored as if it were a real key.
QVariant epmrMapNullIfMinus(int v) { return v == -1 ? VarNull() : QVariant(v); }
QVariant epmrMapVarOrNull(const QVariant& v) { return VarIsClear(v) ? VarNull() : v; }

// A "#.#" value: one decimal, none for -1 or a value that formats to nothing.
QVariant epmrMapOneDecimal(double v) {
  // Worked through: 36.64 becomes 366.4, rounds to 366 and is stored as 36.6; 0.04 becomes 0.4,
  // rounds to 0 and gives Null. The -1 test comes first because -1 would otherwise round to itself
  // and be stored.
  if (v == -1) return VarNull();
  const double r = std::round(v * 10) / 10;
  if (r == 0) return VarNull();
  return r;
}

// The rows of a SELECT of the record's rows (its parameter :ID) as list
// rows: the first keys columns their key, the others their values.
std::vector<TListRow> epmrMapRows(TDtMdObj* db, const QString& sql, int id, int keys, bool onWrite) {
  // The rows are copied out and the statement closed before returning, so the lists can be
  // compared later without an open cursor.
  std::vector<TListRow> rows;
  TIBSQL* q = epmrMapRun(db, sql, {{"ID", id}}, onWrite);
  for (; !q->Eof(); q->Next()) {
    TListRow r;
    // With keys = 2, the columns EPMR_ID, EPMRTPITM_ID, EPMRINDV_TXT, EPMRINDV_NUM split into Key
    // {id, item} and Values {text, number}. The SELECT must therefore name its key columns first,
    // in the order the matching table description in Save uses.
    for (int i = 0; i < q->FieldCount(); ++i)
      (i < keys ? r.Key : r.Values).push_back(q->Fields(i).IsNull() ? VarNull() : q->Fields(i).AsVariant());
    rows.push_back(std::move(r));
  }
  q->Close();
  return rows;
}

// The record row's columns a save writes, with their values from the record.
std::vector<std::pair<QString, QVariant>> epmrMapHdr(const TEPMR* r) {
  // Scores are kept with two decimals: 1.2345 becomes 123.45, rounds to 123 and yields 1.23. An
  // empty score stays Null, since converting it to a number would store 0.
  const auto sds = [](const QVariant& v) -> QVariant {
    if (VarIsClear(v)) return VarNull();
    return std::round(v.toDouble() * 100) / 100;
  };
  // The position in this list matters: NoteRead and Save pair old and new values by index, not by
  // name. The names also serve as parameter names in the INSERT of Save, so a column added here
  // needs a place in that statement too, or to be skipped there as EPMR_DTTM_END is.
  return {{QStringLiteral("EPMR_DTTM_BEG"), r->DtTmBeg},
          {QStringLiteral("PODR_ID"), epmrMapNullIfMinus(r->PodrId)},
          {QStringLiteral("MDPRSSET_ID"), epmrMapNullIfMinus(r->MdPrsSetId)},
          {QStringLiteral("EPMR_NOTES"), r->Notes},
          {QStringLiteral("EPMR_DTTM_END"), VarIsClear(r->DtTmEnd) ? VarNull() : QVariant(r->DtTmEnd.toDateTime())},
          {QStringLiteral("EPMR_DGNS"), r->DgnsText},
          {QStringLiteral("HEIGHTAGE_ID"), epmrMapVarOrNull(r->HeightAgeId)},
          {QStringLiteral("BMIAGE_ID"), epmrMapVarOrNull(r->BMIAgeId)},
          {QStringLiteral("CIRCHEAD_ID"), epmrMapVarOrNull(r->CircHeadId)},
          {QStringLiteral("NPR_ID"), epmrMapVarOrNull(r->NPRId)},
          {QStringLiteral("NPR46_ID"), epmrMapVarOrNull(r->NPR46Id)},
          {QStringLiteral("FUNCST_ID"), epmrMapVarOrNull(r->FuncStId)},
          {QStringLiteral("HEIGHTAGE_SDS"), sds(r->HeightAgeSDS)},
          {QStringLiteral("BMIAGE_SDS"), sds(r->BMIAgeSDS)},
          {QStringLiteral("CIRCHEADAGE_SDS"), sds(r->CircHeadAgeSDS)},
          {QStringLiteral("EPMRTPOV_ID"), epmrMapVarOrNull(r->EPMRTpOvId)}};
}

// The literals are UTF-8 bytes, so callers decode them with QString::fromUtf8; Latin-1 would
// garble the Cyrillic. A kind outside 1 to 3 gives an empty text rather than an error.
const char* epmrMapDstpText(int kind) {
  switch (kind) {
    case 1: return "Основной";
    case 2: return "Сопутствующий";
    case 3: return "Осложняющий";
    default: return "";
  }
}
}  // namespace

// FQry and FAppProcObj are created here and deleted in the destructor. The record and the database
// object are borrowed: they are not deleted here and must outlive this object.
TEPMRMap::TEPMRMap(TDtMdObj* dtMdObj, TEPMR* epmr)
    : FEPMR(epmr), FQry(new TDtMdQry(nullptr, dtMdObj)), FDtMdObj(dtMdObj), FAppProcObj(new TAppProcObj(dtMdObj)) {}

TEPMRMap::~TEPMRMap() {
  delete FAppProcObj;
  delete FQry;
}

// Builds a condition to append to an existing WHERE, or nothing when the item set is "-1", which
// stands for no restriction. The ids go into the SQL text itself rather than into parameters, so
// the conversion by CsvToIdList is what keeps other text out of the statement.
QString TEPMRMap::ItmIdFilter(const QString& column) const {
  if (FEPMR->EPMRTpItmIdSet.trimmed() == QLatin1String("-1")) return QString();
  return QStringLiteral(" AND %1 IN (%2)").arg(column, CsvToIdList(FEPMR->EPMRTpItmIdSet));
}

// Runs the load steps in a fixed order. LoadTpFlags goes first because the "npr" steps depend on
// IsProfExam, and LoadHdr goes before LoadHdrs and LoadItms because they select by the EPMRTpId it
// takes from the stored row. On an exception the message is returned instead of shown, and
// whatever the earlier steps had put into the record stays there.
bool TEPMRMap::LoadEPMR(QString& message) {
  message.clear();
  const std::pair<const char*, void (TEPMRMap::*)()> steps[] = {
      {"", &TEPMRMap::LoadTpFlags}, {"", &TEPMRMap::LoadHdr},  {"", &TEPMRMap::LoadHdrs},
      {"", &TEPMRMap::LoadItms},    {"", &TEPMRMap::LoadDgns}, {"npr", &TEPMRMap::LoadNPR},
      {"npr", &TEPMRMap::LoadNPR46}};
  try {
    // The result is dropped; the call is made for the exception alone, hence the empty column
    // name.
    ItmIdFilter(QString());  // an item set that is not an id list stops the load before anything is read
    for (const auto& [kind, step] : steps) {
      // Tested inside the loop, not while the table is built, because the first step is what sets
      // IsProfExam.
      if (*kind && !FEPMR->IsProfExam) continue;
      (this->*step)();
    }
    // Has to come last: the note takes header values, item ids and file contents from the loaded
    // object, not just from the tables.
    NoteRead(FEPMR->Id, false);
  } catch (const std::exception& e) {
    message = ExceptionMessage(e);
    return false;
  }
  return true;
}

// Rebuilds FRead, the picture of the database that Save later compares with. The id is a parameter
// because Save passes the key it has just generated. With onWrite the queries run on the write
// transaction and so see rows that are not yet committed.
void TEPMRMap::NoteRead(int epmrId, bool onWrite) {
  TEPMR* r = FEPMR;
  FRead = TRead();
  // The visit's result and the service's link the save sets: written only
  // where they differ from these, checked against them.
  if (r->VisMdId != -1) {
    FRead.RsltVisMdId = r->VisMdId;
    FRead.VisRslt = epmrMapValue(FDtMdObj, QStringLiteral("SELECT RSLTOBR_ID FROM VISITMED WHERE VISMD_CD = :ID"),
                                 {{"ID", r->VisMdId}}, onWrite);
  }
  // The service's link is noted together with the id it belongs to, so ReadOrStored can tell
  // whether the note still fits if the record has been pointed at another service since.
  if (r->PrsUslId != -1) {
    FRead.LinkPrsUslId = r->PrsUslId;
    FRead.PrsUslEpmr = epmrMapValue(FDtMdObj, QStringLiteral("SELECT EPMR_ID FROM PERSUSL WHERE PRSUSL_ID = :ID"),
                                    {{"ID", r->PrsUslId}}, onWrite);
  }
  // A record not yet stored has no rows to note, so the lists stay empty and a save will treat its
  // content as new.
  if (epmrId == -1) return;
  const auto rows = [&](const QString& sql, int keys) { return epmrMapRows(FDtMdObj, sql, epmrId, keys, onWrite); };
  // Only the rows the record shows: its checked fixed fields and its items.
  std::vector<int> fields, items;
  // A save removes rows that are in the note but absent from the new list. Leaving out fields and
  // items the record does not show keeps their stored rows from being deleted merely because
  // nobody could see them.
  for (int i = 0; i < r->FixFields->Count(); ++i) {
    auto* f = static_cast<TEPMRTpFixField*>(r->FixFields->GetItem(i));
    if (f->Checked()) fields.push_back(f->Id());
  }
  for (const TEPMRTpItm* itm : r->Itms) items.push_back(itm->Id());
  const auto shown = [](std::vector<TListRow> list, const std::vector<int>& ids) {
    // Key[1] is the field or item id, since Key[0] is the record id in the three lists filtered
    // here.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&ids](const TListRow& row) {
                                return std::find(ids.begin(), ids.end(), row.Key[1].toInt()) == ids.end();
                              }),
               list.end());
    return list;
  };
  // Two key columns and one value. The chosen-value list further down has three keys and no
  // values, so its rows can be added or removed but have nothing to update.
  FRead.FixFields =
      shown(rows(QStringLiteral("SELECT EPMR_ID, EPMRTPFXFLD_ID, EPMRFXFLD_VAL FROM EPMRFIXFIELD WHERE EPMR_ID = :ID"), 2), fields);
  FRead.IndVals = shown(
      rows(QStringLiteral("SELECT EPMR_ID, EPMRTPITM_ID, EPMRINDV_TXT, EPMRINDV_NUM FROM EPMRINDVAL WHERE EPMR_ID = :ID"), 2),
      items);
  FRead.IndValSets =
      shown(rows(QStringLiteral("SELECT EPMR_ID, EPMRTPITM_ID, EPMRTPIV_ID FROM EPMRINDVALSET WHERE EPMR_ID = :ID"), 3), items);
  // The query only tells which items have a stored file; the bytes come from the item in memory.
  // Save compares against the same FileData, so an untouched file counts as unchanged and is not
  // written again. An item without a stored file gets no entry, which Save reads as Null.
  for (const TListRow& f :
       rows(QStringLiteral("SELECT EPMRTPITM_ID FROM EPMRINDVAL WHERE EPMR_ID = :ID AND EPMRINDV_FILE IS NOT NULL"), 1))
    for (TEPMRTpItm* itm : r->Itms)
      if (itm->Id() == f.Key[0].toInt()) FRead.Files[itm->Id()] = itm->FileData();
  // For other templates both lists stay empty, matching LoadEPMR, which does not load the
  // indicators then. Stored rows that were not loaded are thus not taken for removed ones.
  if (r->IsProfExam) {
    FRead.Npr = rows(QStringLiteral("SELECT EPMR_ID, PKZNPR_ID FROM EPMRNPR WHERE EPMR_ID = :ID"), 2);
    FRead.Npr46 = rows(QStringLiteral("SELECT EPMR_ID, EPMRNPR46_N_REC, PKZNPR46GR_CD, PKZNPR46POS_ID, PKZNPR46NEG_ID FROM "
                                      "EPMRNPR46 WHERE EPMR_ID = :ID"),
                       2);
  }
  // Stored by VISDS_ID with the values in the order DSUN_CD, DSCH_CD, DSTP_CD. WriteDgns reads
  // them as Values[0] to Values[2] and cEPMRDgnsTable lists them the same way, so the three places
  // must change together.
  for (TListRow& d : rows(QStringLiteral("SELECT VISDS_ID, DSUN_CD, DSCH_CD, DSTP_CD FROM VISITDS WHERE EPMR_ID = :ID"), 1))
    FRead.Dgns[d.Key[0].toInt()] = std::move(d);
  // Two pictures of the header are kept. Hdr holds the values as a save would write them, rounded
  // and with Null for missing; HdrStored holds what the table really contains. The first answers
  // whether the user changed something, the second whether the row is still as it was.
  FRead.Hdr = epmrMapHdr(r);
  QStringList columns;
  for (const auto& c : FRead.Hdr) columns << c.first;
  const std::vector<TListRow> stored =
      rows(QStringLiteral("SELECT EPMR_ID, %1 FROM EPMR WHERE EPMR_ID = :ID").arg(columns.join(QStringLiteral(", "))), 1);
  // Values[i] lines up with Hdr[i] because the SELECT was built from the same column list; the
  // leading EPMR_ID went into Key and does not shift the index. Without a stored row the values
  // are noted as Null.
  for (size_t i = 0; i < FRead.Hdr.size(); ++i)
    FRead.HdrStored.emplace_back(FRead.Hdr[i].first, stored.empty() ? VarNull() : stored[0].Values[i]);
}

// Works from the EPMRTpId the caller has already set, as LoadHdr, which takes it from the stored
// row, runs afterwards.
void TEPMRMap::LoadTpFlags() {
  const QVariant prof = epmrMapValue(FDtMdObj, QStringLiteral("SELECT EPMRTP_PROF_EXAM FROM EPMRTP WHERE EPMRTP_ID = :ID"),
                                     {{"ID", FEPMR->EPMRTpId}});
  // Just the value 1 counts. A NULL flag or an unknown template means it is not an examination of
  // that kind, and the indicator steps are skipped.
  FEPMR->IsProfExam = !VarIsClear(prof) && prof.toInt() == 1;
  if (FEPMR->Id != -1) {
    // Asks the server whether the file is there instead of fetching it, so opening a record does
    // not transfer the document.
    TIBSQL* q = epmrMapRun(FDtMdObj, QStringLiteral("SELECT EPMR_FILE IS NOT NULL FROM EPMR WHERE EPMR_ID = :ID"),
                           {{"ID", FEPMR->Id}});
    FEPMR->HasFile = !q->Eof() && q->Fields(0).AsBoolean();
    q->Close();
  }
}

// Fills the header from the stored row. If there is no such row, as for a new record with id -1,
// it returns early and the values the caller put into the object remain.
void TEPMRMap::LoadHdr() {
  TEPMR* r = FEPMR;
  TIBSQL* q = epmrMapRun(
      FDtMdObj,
      QStringLiteral(
          "SELECT E.EPMRTP_ID, E.EPMR_DTTM_BEG, E.EPMR_DTTM_END, E.USER_ID, E.MDPRSSET_ID, M.MDPRSSET_DESCR, E.LPU_ID, "
          "E.PODR_ID, P.PODR_CD_JOIN, P.PODR_NAME_JOIN, E.EPMR_NOTES, E.EPMR_DGNS, E.VISMD_ID, E.PRSCS_ID, "
          "E.HEIGHTAGE_ID, E.HEIGHTAGE_SDS, E.BMIAGE_ID, E.BMIAGE_SDS, E.CIRCHEAD_ID, E.CIRCHEADAGE_SDS, E.NPR_ID, "
          "E.NPR46_ID, E.FUNCST_ID, E.EPMRTPOV_ID, V.USLGRP_ID, V.RSLTOBR_ID, R.RSLTOBR_NAME "
          "FROM EPMR E INNER JOIN EPMRTP T ON T.EPMRTP_ID = E.EPMRTP_ID "
          "LEFT JOIN MEDPERSSET M ON M.MDPRSSET_ID = E.MDPRSSET_ID LEFT JOIN PODR P ON P.PODR_ID = E.PODR_ID "
          "LEFT JOIN VISITMED V ON V.VISMD_CD = E.VISMD_ID LEFT JOIN RSLTOBR R ON R.RSLTOBR_ID = V.RSLTOBR_ID "
          "WHERE E.EPMR_ID = :ID"),
      {{"ID", r->Id}});
  if (q->Eof()) {
    q->Close();
    return;
  }
  const auto col = [q](const char* n) { return epmrMapCol(q, n); };
  // Both helpers leave the target alone when the column is NULL, so the object keeps its own
  // default, for instance the -1 that epmrMapNullIfMinus turns back into NULL on save.
  const auto setInt = [&col](const char* n, int& target) {
    const QVariant v = col(n);
    if (!VarIsClear(v)) target = v.toInt();
  };
  const auto setVar = [&col](const char* n, QVariant& target) {
    const QVariant v = col(n);
    if (!VarIsClear(v)) target = v;
  };
  setInt("EPMRTP_ID", r->EPMRTpId);
  r->DtTmBeg = q->FieldByName(QStringLiteral("EPMR_DTTM_BEG")).AsDateTime();
  r->DtTmEnd = col("EPMR_DTTM_END");
  r->UserId = std::int32_t(q->FieldByName(QStringLiteral("USER_ID")).AsInteger());
  // The staff set object gets FQry to work with, not the shared statement q, which is still open
  // on the header row at this point.
  if (!VarIsClear(col("MDPRSSET_ID"))) {
    r->MdPrsSetId = col("MDPRSSET_ID").toInt();
    // The doctors of the staff set, the main one first.
    TMedPersSet set(FQry, FDtMdObj, gGlbVar ? gGlbVar->LpuId : -1);
    set.SetSetId(r->MdPrsSetId);
    set.GetDoctNames(r->MdPrsSetDoctNames);
  }
  if (!VarIsClear(col("MDPRSSET_DESCR"))) r->MdPrsSetDescr = col("MDPRSSET_DESCR").toString();
  setInt("LPU_ID", r->LpuId);
  if (!VarIsClear(col("PODR_ID"))) {
    r->PodrId = col("PODR_ID").toInt();
    r->PodrCdJoin = VarToStr(col("PODR_CD_JOIN"));
    r->PodrNameJoin = VarToStr(col("PODR_NAME_JOIN"));
  }
  if (!VarIsClear(col("EPMR_NOTES"))) r->Notes = col("EPMR_NOTES").toString();
  if (!VarIsClear(col("EPMR_DGNS"))) r->DgnsText = col("EPMR_DGNS").toString();
  setInt("VISMD_ID", r->VisMdId);
  setInt("PRSCS_ID", r->PrsCsId);
  setVar("HEIGHTAGE_ID", r->HeightAgeId);
  setVar("HEIGHTAGE_SDS", r->HeightAgeSDS);
  setVar("BMIAGE_ID", r->BMIAgeId);
  setVar("BMIAGE_SDS", r->BMIAgeSDS);
  setVar("CIRCHEAD_ID", r->CircHeadId);
  setVar("CIRCHEADAGE_SDS", r->CircHeadAgeSDS);
  setVar("NPR_ID", r->NPRId);
  setVar("NPR46_ID", r->NPR46Id);
  setVar("FUNCST_ID", r->FuncStId);
  // The template variant stored: shown again and written back unchanged.
  setVar("EPMRTPOV_ID", r->EPMRTpOvId);
  // The service group must be in place before SetRsltObrId below, since the stored result is
  // checked against it.
  setVar("USLGRP_ID", r->UslGrpId);
  // Result and name are copied out first, because the statement is closed before the setter is
  // called and the name is needed again in the error branch.
  const QVariant rslt = col("RSLTOBR_ID");
  const QString rsltName = VarToStr(col("RSLTOBR_NAME"));
  q->Close();
  if (!VarIsClear(rslt)) {
    try {
      r->SetRsltObrId(rslt);
    } catch (const std::exception& e) {
      // A stored result no longer valid for the service group: kept with its
      // stored name so the record still opens; a save validates it again.
      const QVariant grp = r->UslGrpId;
      // The group is emptied just for the second attempt and then put back, so the record still
      // carries the group of its visit. The name is set by hand afterwards from the value joined
      // in the header query.
      r->UslGrpId = VarNull();
      r->SetRsltObrId(rslt);
      r->UslGrpId = grp;
      r->RsltObrName = rsltName;
      ShowFailureMsg(QStringLiteral("Результат обращения записи больше не подходит группе услуг"), e, TMsgKind::Warning);
    }
  }
  for (int i = 0; i < r->FixFields->Count(); ++i) {
    auto* f = static_cast<TEPMRTpFixField*>(r->FixFields->GetItem(i));
    // Fields the template does not use are neither queried nor filled, so the checks have to be
    // set before the load.
    if (!f->Checked()) continue;
    const QVariant v = epmrMapValue(
        FDtMdObj, QStringLiteral("SELECT EPMRFXFLD_VAL FROM EPMRFIXFIELD WHERE EPMR_ID = :ID AND EPMRTPFXFLD_ID = :FLD"),
        {{"ID", r->Id}, {"FLD", f->Id()}});
    // No stored value leaves the field at its default, which Save in turn reads as "not given".
    if (VarIsClear(v)) continue;
    const double d = v.toDouble();
    // Whole-number fields take the rounded copy, the others the double. A stored 36.6 stays 36.6
    // in d and would be 37 in s, so a new field has to pick the right one of the two.
    const auto s = std::int16_t(std::lround(d));
    // The numbers are EPMRTPFXFLD_ID values and must agree with the switch in Save. Id 3 is
    // missing from both because it is computed and not stored.
    switch (f->Id()) {
      case 1: r->SetHeight(d); break;
      case 2: r->SetWeight(d); break;
      case 4: r->Temperature = d; break;
      case 5: r->IllDays = s; break;
      case 6: r->BPSys = s; break;
      case 7: r->BPDia = s; break;
      case 8: r->RespRate = s; break;
      case 9: r->HeartRate = s; break;
      case 10: r->HeadCirc = d; break;
      case 11: r->FontanelX = d; break;
      case 12: r->FontanelY = d; break;
      case 13: r->TeethCnt = s; break;
      case 14: r->PulseRate = s; break;
      case 15: r->SatO2 = d; break;
      default: break;
    }
  }
}

// Collects the top-level items (level 0) as headings, named after the indicator if the item has
// one and after the item otherwise. A new record gets the headings of its template, a stored one
// just those with a row in EPMRINDVAL.
void TEPMRMap::LoadHdrs() {
  TEPMR* r = FEPMR;
  r->Hdrs.Clear();
  QString sql = QStringLiteral(
      "SELECT DISTINCT I.EPMRTPITM_ID, CAST(CASE WHEN I.EPMRIND_ID IS NOT NULL THEN N.EPMRIND_NAME ELSE "
      "I.EPMRTPITM_NAME END AS VARCHAR(80)) AS HDR_NAME, I.EPMRTPITM_N_REC FROM EPMRTPITM I "
      "LEFT JOIN EPMRIND N ON N.EPMRIND_ID = I.EPMRIND_ID ");
  TSqlParams params{{"TP", r->EPMRTpId}};
  // The join and its :ID parameter are added together, so the parameter list fits the text in both
  // variants.
  if (r->Id != -1) {
    sql += QStringLiteral("LEFT JOIN EPMRINDVAL V ON V.EPMRTPITM_ID = I.EPMRTPITM_ID AND V.EPMR_ID = :ID ");
    params.push_back({"ID", r->Id});
  }
  sql += QStringLiteral("WHERE I.EPMRTP_ID = :TP AND I.EPMRTPITM_LEV = 0") + ItmIdFilter(QStringLiteral("I.EPMRTPITM_ID"));
  // Turns the outer join into a filter: headings without a value row of this record drop out.
  if (r->Id != -1) sql += QStringLiteral(" AND V.EPMR_ID IS NOT NULL");
  sql += QStringLiteral(" ORDER BY I.EPMRTPITM_N_REC");
  TIBSQL* q = epmrMapRun(FDtMdObj, sql, params);
  for (; !q->Eof(); q->Next()) {
    auto* h = new TEPMRHdr;
    h->Id = q->Fields(0).AsInteger();
    h->Name = q->Fields(1).AsString();
    r->Hdrs.AddObject(h->Name, h);
  }
  q->Close();
}

// Builds the items in tree order from the template. For a stored record the values are joined in,
// but with an outer join, so template items that have no value row still appear, empty. Items are
// appended to whatever Itms already holds.
void TEPMRMap::LoadItms() {
  TEPMR* r = FEPMR;
  const bool stored = r->Id != -1;
  // The three placeholders take the extra value columns, the join that supplies them and the item
  // filter. "WHERE 1 = 1" is there so that the filter, which starts with AND, can follow directly
  // or be empty.
  QString sql = QStringLiteral(
      "SELECT I.EPMRTPITM_ID_PAR, I.EPMRTPITM_ID, I.EPMRTPITM_LEV, I.EPMRIND_ID, I.EPMRTPITM_NAME, N.EPMRIND_NAME, "
      "N.EPMRINDTP_ID, U.USL_CDE, S.SIZE_NAME_SH%1 FROM GET_EPMRTPITM_TREE(:TP) G "
      "INNER JOIN EPMRTPITM I ON I.EPMRTPITM_ID = G.EPMRTPITM_ID_OUT LEFT JOIN EPMRIND N ON N.EPMRIND_ID = I.EPMRIND_ID "
      "LEFT JOIN USL U ON U.USL_CD = I.USL_ID LEFT JOIN SIZEQTTY S ON S.SIZE_ID = N.SIZE_ID %2"
      "WHERE 1 = 1%3 ORDER BY I.EPMRTPITM_N_REC_JOIN")
                    .arg(stored ? QStringLiteral(", V.EPMRINDV_NUM, V.EPMRINDV_TXT, V.EPMRINDV_FILE IS NULL AS NO_FILE")
                                : QString(),
                         stored ? QStringLiteral("LEFT JOIN EPMRINDVAL V ON V.EPMRTPITM_ID = I.EPMRTPITM_ID AND V.EPMR_ID = :ID ")
                                : QString(),
                         ItmIdFilter(QStringLiteral("I.EPMRTPITM_ID")));
  TSqlParams params{{"TP", r->EPMRTpId}};
  if (stored) params.push_back({"ID", r->Id});
  // The rows are read first: each item then runs queries of its own.
  struct Row {
    QVariant Par, IndId, IndTp, Num, Txt;
    int Id = 0;
    short Lev = 0;
    QString ItmName, IndName, UslCde, SizeSh;
    bool HasFile = false;
  };
  std::vector<Row> rows;
  TIBSQL* q = epmrMapRun(FDtMdObj, sql, params);
  for (; !q->Eof(); q->Next()) {
    Row w;
    w.Par = epmrMapCol(q, "EPMRTPITM_ID_PAR");
    w.Id = q->FieldByName(QStringLiteral("EPMRTPITM_ID")).AsInteger();
    w.Lev = short(q->FieldByName(QStringLiteral("EPMRTPITM_LEV")).AsInteger());
    w.IndId = epmrMapCol(q, "EPMRIND_ID");
    w.ItmName = VarToStr(epmrMapCol(q, "EPMRTPITM_NAME"));
    w.IndName = VarToStr(epmrMapCol(q, "EPMRIND_NAME"));
    w.IndTp = epmrMapCol(q, "EPMRINDTP_ID");
    w.UslCde = VarToStr(epmrMapCol(q, "USL_CDE"));
    w.SizeSh = VarToStr(epmrMapCol(q, "SIZE_NAME_SH"));
    if (stored) {
      w.Num = epmrMapCol(q, "EPMRINDV_NUM");
      w.Txt = epmrMapCol(q, "EPMRINDV_TXT");
      // The main query reports only whether a file exists; the bytes are fetched below for just
      // the items that have one. The column says "no file", hence the negation.
      w.HasFile = !q->FieldByName(QStringLiteral("NO_FILE")).AsBoolean();
    }
    rows.push_back(std::move(w));
  }
  q->Close();
  for (const Row& w : rows) {
    auto* itm = new TEPMRTpItm(FDtMdObj);
    r->Itms.push_back(itm);
    itm->SetItmIdPar(w.Par);
    itm->SetId(w.Id);
    itm->SetLev(w.Lev);
    itm->SetIndId(w.IndId);
    // Adds the service code where there is one: the name "X" with code "A1" becomes "X (Усл: A1)".
    // This is display text; Save does not write item names back.
    const auto withUsl = [&w](const QString& name) {
      return w.UslCde.isEmpty() ? name : QStringLiteral("%1 (Усл: %2)").arg(name, w.UslCde);
    };
    // An item is either tied to an indicator, whose name, type and unit it shows, or is a plain
    // heading with a name of its own. SetIndId has to come before Ind() is used here.
    if (!VarIsClear(w.IndId)) {
      itm->Ind()->SetId(w.IndId.toInt());
      itm->Ind()->SetName(withUsl(w.IndName));
      // A missing type becomes 0, the type whose value Save stores as a number.
      itm->Ind()->SetIndTpId(short(VarIsClear(w.IndTp) ? 0 : w.IndTp.toInt()));
      itm->Ind()->SetSizeNameSh(w.SizeSh);
    } else {
      itm->SetName(withUsl(w.ItmName));
    }
    if (!VarIsClear(w.Num)) itm->SetValNum(w.Num.toDouble());
    if (!VarIsClear(w.Txt)) itm->SetValTxt(w.Txt.toString());
    if (w.HasFile) {
      TIBSQL* f = epmrMapRun(FDtMdObj,
                             QStringLiteral("SELECT EPMRINDV_FILE FROM EPMRINDVAL WHERE EPMR_ID = :ID AND EPMRTPITM_ID = :ITM"),
                             {{"ID", r->Id}, {"ITM", w.Id}});
      QByteArray bytes;
      if (!f->Eof()) bytes = f->Fields(0).AsBytes();
      f->Close();
      // The buffer reads straight from bytes without copying, so the array must live at least as
      // long as the buffer; both last to the end of this block.
      QBuffer buf(&bytes);
      buf.open(QIODevice::ReadOnly);
      itm->LoadFile(&buf);
    }
    itm->SetRootItmId(GetRootItmId(w.Id));
    // Needs the item's id, set above. A new record has no chosen values to fetch.
    if (stored) LoadItmValSet(itm, r->Id);
  }
}

// Appends the chosen values stored for this item in the given record, as ids alone. It does not
// empty the list, so a caller that replaces values clears it first, as LoadItmValSetFromEPMR does.
// Exceptions pass through to the caller.
void TEPMRMap::LoadItmValSet(TEPMRTpItm* itm, int epmrId) {
  TIBSQL* q = epmrMapRun(FDtMdObj,
                         QStringLiteral("SELECT EPMRTPIV_ID FROM EPMRINDVALSET WHERE EPMR_ID = :ID AND EPMRTPITM_ID = :ITM"),
                         {{"ID", epmrId}, {"ITM", itm->Id()}});
  for (; !q->Eof(); q->Next()) {
    auto* v = new TEPMRTpItmVal(FDtMdObj);
    v->SetId(q->Fields(0).AsInteger());
    itm->ValLst()->Add(v);
  }
  q->Close();
}

// Lets the stored procedure walk up the tree and picks the ancestor at level 0 that has no parent.
// Returns -1 if there is none. LoadItms calls it per item, so it costs one query for each.
int TEPMRMap::GetRootItmId(int itmId) {
  const QVariant v = epmrMapValue(
      FDtMdObj,
      QStringLiteral("SELECT FIRST 1 I.EPMRTPITM_ID FROM GET_EPMRTPITM_PARENT(:ITM) G INNER JOIN EPMRTPITM I ON "
                     "I.EPMRTPITM_ID = G.EPMRTPITM_ID WHERE I.EPMRTPITM_LEV = 0 AND I.EPMRTPITM_ID_PAR IS NULL"),
      {{"ITM", itmId}});
  return VarIsClear(v) ? -1 : v.toInt();
}

void TEPMRMap::LoadDgns() {
  TIBSQL* q = epmrMapRun(
      FDtMdObj,
      QStringLiteral("SELECT V.VISDS_ID, V.DSUN_CD, V.DSTP_CD, V.DSCH_CD, D.DS_NAME_JOIN, C.DSCH_NAME, C.DSCH_CD_EXT "
                     "FROM VISITDS V LEFT JOIN DIAGNS D ON D.DSUN_CD = V.DSUN_CD LEFT JOIN DSCHAR C ON C.DSCH_CD = V.DSCH_CD "
                     "WHERE V.EPMR_ID = :ID ORDER BY V.DSTP_CD"),
      {{"ID", FEPMR->Id}});
  for (; !q->Eof(); q->Next()) {
    auto d = std::make_unique<TEPMRDgns>();
    d->VisDsId = q->FieldByName(QStringLiteral("VISDS_ID")).AsInteger();
    d->DsunCd = VarToStr(epmrMapCol(q, "DSUN_CD"));
    const QVariant tp = epmrMapCol(q, "DSTP_CD");
    // A missing type becomes -1, which falls outside 1 to 3 and so leaves DstpText empty. Type 1
    // gives "1, Основной".
    d->DstpCd = std::int16_t(VarIsClear(tp) ? -1 : tp.toInt());
    if (d->DstpCd >= 1 && d->DstpCd <= 3)
      d->DstpText = QStringLiteral("%1, %2").arg(d->DstpCd).arg(QString::fromUtf8(epmrMapDstpText(d->DstpCd)));
    const QVariant ch = epmrMapCol(q, "DSCH_CD");
    // With no character stored, DschCd keeps its default; WriteDgns writes NULL for -1.
    if (!VarIsClear(ch)) {
      d->DschCd = std::int16_t(ch.toInt());
      d->DschText = QStringLiteral("%1 (%2)").arg(VarToStr(epmrMapCol(q, "DSCH_NAME")), VarToStr(epmrMapCol(q, "DSCH_CD_EXT")));
    }
    d->DsNameJoin = VarToStr(epmrMapCol(q, "DS_NAME_JOIN"));
    // State 0 means unchanged, and WriteDgns passes over such entries. The list takes ownership of
    // the object in the next line.
    d->EditState = 0;
    FEPMR->Dgnss.Add(std::move(d));
  }
  q->Close();
}

void TEPMRMap::LoadNPR() {
  FEPMR->PkzNPRs.Clear();
  TIBSQL* q = epmrMapRun(FDtMdObj,
                         QStringLiteral("SELECT DISTINCT N.PKZNPR_ID, P.PKZNPRGR_CD, P.PKZNPR_NAME, P.PKZNPR_AGE_EXT FROM EPMRNPR N "
                                        "INNER JOIN PKZNPR P ON P.PKZNPR_ID = N.PKZNPR_ID WHERE N.EPMR_ID = :ID ORDER BY N.PKZNPR_ID"),
                         {{"ID", FEPMR->Id}});
  // The C locale gives a decimal point whatever the user's settings are: an age of 1.5 appears as
  // "(1.50)" followed by the name.
  const QLocale c = QLocale::c();
  for (; !q->Eof(); q->Next()) {
    auto p = std::make_unique<TPkzNPR>();
    p->PkzNPRId = q->Fields(0).AsInteger();
    p->GrCd = VarToStr(epmrMapCol(q, "PKZNPRGR_CD")).trimmed();
    // The age serves the estimate when the record is evaluated again.
    p->Age = q->FieldByName(QStringLiteral("PKZNPR_AGE_EXT")).AsDouble();
    p->Text = QStringLiteral("(%1) %2")
                  .arg(c.toString(q->FieldByName(QStringLiteral("PKZNPR_AGE_EXT")).AsDouble(), 'f', 2),
                       VarToStr(epmrMapCol(q, "PKZNPR_NAME")))
                  .trimmed();
    FEPMR->PkzNPRs.Add(std::move(p));
  }
  q->Close();
}

// Grouping merges repeated entries, and the smallest number among them decides the place: the same
// entry stored under 2 and 5 comes once, at the place of 2. Save numbers the list afresh from 1.
void TEPMRMap::LoadNPR46() {
  FEPMR->PkzNPR46s.Clear();
  TIBSQL* q = epmrMapRun(FDtMdObj,
                         QStringLiteral("SELECT PKZNPR46GR_CD, PKZNPR46POS_ID, PKZNPR46NEG_ID, MIN(EPMRNPR46_N_REC) FROM EPMRNPR46 "
                                        "WHERE EPMR_ID = :ID GROUP BY 1, 2, 3 ORDER BY 4"),
                         {{"ID", FEPMR->Id}});
  for (; !q->Eof(); q->Next()) {
    auto p = std::make_unique<TPkzNPR46>();
    p->GrCd = q->Fields(0).AsInteger();
    // The positive and negative ids may be NULL and are kept as Null, so that they go back as NULL
    // on save.
    p->PosId = q->Fields(1).IsNull() ? VarNull() : q->Fields(1).AsVariant();
    p->NegId = q->Fields(2).IsNull() ? VarNull() : q->Fields(2).AsVariant();
    p->Chosen = true;
    FEPMR->PkzNPR46s.Add(std::move(p));
  }
  q->Close();
}

// Marks the fixed fields the template uses. It only sets checks and does not remove any, and it
// has to run before LoadEPMR because LoadHdr and NoteRead skip unchecked fields. Errors are shown
// here and not passed on.
void TEPMRMap::LoadTpFixFields() {
  try {
    // A stored record's own template, whatever the caller set.
    TIBSQL* q = epmrMapRun(FDtMdObj,
                           QStringLiteral("SELECT EPMRTPFXFLD_ID FROM EPMRTPFIXFIELD WHERE EPMRTP_ID = "
                                          "COALESCE((SELECT EPMRTP_ID FROM EPMR WHERE EPMR_ID = :ID), :TP)"),
                           {{"ID", FEPMR->Id}, {"TP", FEPMR->EPMRTpId}});
    std::vector<int> ids;
    for (; !q->Eof(); q->Next()) ids.push_back(q->Fields(0).AsInteger());
    q->Close();
    for (int i = 0; i < FEPMR->FixFields->Count(); ++i) {
      auto* f = static_cast<TEPMRTpFixField*>(FEPMR->FixFields->GetItem(i));
      if (std::find(ids.begin(), ids.end(), f->Id()) != ids.end()) f->SetChecked(true);
    }
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
}

// Checks whether the current user may store this record: a staff set must be chosen, the user must
// be known, and an existing record must belong to that user. A refusal is shown to the user here,
// and the caller just gets false.
bool TEPMRMap::CheckCanSave() {
  try {
    if (FEPMR->MdPrsSetId == -1) throw Exception(QStringLiteral("Не указано значение поля '%1'").arg(QStringLiteral("Мед перс")));
    const int curUser = FAppProcObj->GetCurUserId();
    // A user without a row of the program's users would be stored as -1 and
    // then match every record of other such users.
    if (curUser == -1) throw Exception(QStringLiteral("Текущий пользователь не найден в списке пользователей программы!"));
    if (FEPMR->Id != -1) {
      const QVariant owner =
          epmrMapValue(FDtMdObj, QStringLiteral("SELECT USER_ID FROM EPMR WHERE EPMR_ID = :ID"), {{"ID", FEPMR->Id}});
      // An empty owner also refuses: it means that the row is gone or has no user. The message
      // depends on DtTmEnd, as a filled end time means the user was closing the record and not
      // merely editing it.
      if (VarIsClear(owner) || owner.toInt() != curUser)
        throw Exception(!VarIsClear(FEPMR->DtTmEnd) ? QStringLiteral("Нельзя закрыть ЭПМЗ созданную другим пользователем!")
                                                    : QStringLiteral("Нельзя изменить ЭПМЗ созданную другим пользователем!"));
    }
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return false;
  }
  return true;
}

// The noted value is used only if it belongs to the same row. If the record was loaded with visit
// 10 and now points to visit 12, the note for 10 says nothing about 12, so the current value of 12
// is read on the write transaction.
QVariant TEPMRMap::ReadOrStored(int rowId, int readId, const QVariant& read, const QString& sql) {
  return rowId == readId ? read : epmrMapValue(FDtMdObj, sql, {{"ID", rowId}}, true);
}

// Writes the record and everything attached to it in one transaction: the header first, since the
// other rows carry its key, then the visit's result, the lists, the files, the diagnoses and the
// service link. The id is in and out: -1 asks for a new record, and the generated key is handed
// back through it.
bool TEPMRMap::Save(int& id) {
  TEPMR* r = FEPMR;
  TDtMdObj* db = FDtMdObj;
  try {
    TWriteScope trans(db->IBTrWrite());
    const std::vector<std::pair<QString, QVariant>> hdr = epmrMapHdr(r);
    if (id == -1) {
      // An empty note makes the list comparisons below treat all rows as new, and makes
      // ReadOrStored fetch the visit's and the service's current values.
      FRead = TRead();
      // The key is taken before the INSERT because the dependent rows need it as well. Firebird
      // generators stand outside transactions, so a save that fails leaves a gap in the numbers.
      id = epmrMapValue(db, QStringLiteral("SELECT GEN_ID(GEN_EPMR_ID, 1) FROM RDB$DATABASE"), {}, true).toInt();
      TSqlParams p;
      // The end time is left out because the INSERT has no such column. The update branch does
      // write it, as it goes through the whole header list.
      for (const auto& [column, value] : hdr)
        if (column != QLatin1String("EPMR_DTTM_END")) p.emplace_back(column, value);
      p.push_back({"ID", id});
      p.push_back({"PAR", epmrMapVarOrNull(r->EPMRIdPar)});
      p.push_back({"PRS", r->Person ? QVariant(r->Person->Id()) : VarNull()});
      p.push_back({"TP", epmrMapNullIfMinus(r->EPMRTpId)});
      p.push_back({"USR", epmrMapNullIfMinus(r->UserId)});
      p.push_back({"VIS", epmrMapNullIfMinus(r->VisMdId)});
      epmrMapExec(db,
                  QStringLiteral("INSERT INTO EPMR (EPMR_ID, EPMR_ID_PAR, PRS_ID, EPMRTP_ID, EPMR_DTTM_BEG, PODR_ID, MDPRSSET_ID, "
                                 "USER_ID, EPMR_NOTES, EPMR_DGNS, VISMD_ID, HEIGHTAGE_ID, BMIAGE_ID, CIRCHEAD_ID, NPR_ID, "
                                 "NPR46_ID, FUNCST_ID, HEIGHTAGE_SDS, BMIAGE_SDS, CIRCHEADAGE_SDS, EPMRTPOV_ID) VALUES (:ID, "
                                 ":PAR, :PRS, :TP, :EPMR_DTTM_BEG, :PODR_ID, :MDPRSSET_ID, :USR, :EPMR_NOTES, :EPMR_DGNS, :VIS, "
                                 ":HEIGHTAGE_ID, :BMIAGE_ID, :CIRCHEAD_ID, :NPR_ID, :NPR46_ID, :FUNCST_ID, :HEIGHTAGE_SDS, "
                                 ":BMIAGE_SDS, :CIRCHEADAGE_SDS, :EPMRTPOV_ID)"),
                  p);
    } else {
      // The record row: only the columns changed since read, each checked against the value stored then.
      TChangedColumns changes;
      // Comparing with Hdr, not the raw stored value, avoids false changes: a score stored as
      // 1.2345 is noted as 1.23 and comes out as 1.23 again, so it is left alone. HdrStored still
      // carries 1.2345 for the check against the row.
      for (size_t i = 0; i < hdr.size(); ++i) {
        const bool read = i < FRead.Hdr.size();
        changes.Add(hdr[i].first, hdr[i].second, read ? FRead.Hdr[i].second : VarNull(),
                    read ? FRead.HdrStored[i].second : VarNull());
      }
      WriteChangedColumns(db, QStringLiteral("EPMR"), QStringLiteral("EPMR_ID = :ID"), {{"ID", id}}, changes);
    }
    // An empty result is skipped, so a save does not clear the result of a visit. The result lives
    // in the visit's row, which is why it needs a visit id.
    if (!VarIsClear(r->RsltObrId()) && r->VisMdId != -1) {
      TChangedColumns result;
      result.Add(QStringLiteral("RSLTOBR_ID"), int(std::int16_t(r->RsltObrId().toInt())),
                 ReadOrStored(r->VisMdId, FRead.RsltVisMdId, FRead.VisRslt,
                              QStringLiteral("SELECT RSLTOBR_ID FROM VISITMED WHERE VISMD_CD = :ID")));
      WriteChangedColumns(db, QStringLiteral("VISITMED"), QStringLiteral("VISMD_CD = :VIS"), {{"VIS", r->VisMdId}}, result);
    }
    // The lists as the difference from the rows read: rows others wrote meanwhile stay.
    // Fixed values.
    std::vector<TListRow> fixed;
    for (int i = 0; i < r->FixFields->Count(); ++i) {
      auto* f = static_cast<TEPMRTpFixField*>(r->FixFields->GetItem(i));
      if (!f->Checked()) continue;
      // The decimal fields use 0 for "not given", the whole-number fields below use -1. A tooth
      // count of 0 is therefore stored as 0, while a weight of 0 is stored as no value.
      const auto plain = [](double v) { return v == 0 ? VarNull() : QVariant(v); };  // only 0 is "not given"
      const auto whole = [](std::int16_t v) { return v == -1 ? VarNull() : QVariant(int(v)); };
      QVariant v = VarNull();
      // Same ids as in the switch of LoadHdr; a field added to one needs the other. The decimals
      // run through either plain or epmrMapOneDecimal, which rounds.
      switch (f->Id()) {
        case 1: v = epmrMapOneDecimal(r->Height()); break;
        case 2: v = plain(r->Weight()); break;
        case 4: v = plain(r->Temperature); break;
        case 15: v = plain(r->SatO2); break;
        case 5: v = whole(r->IllDays); break;
        case 6: v = whole(r->BPSys); break;
        case 7: v = whole(r->BPDia); break;
        case 8: v = whole(r->RespRate); break;
        case 9: v = whole(r->HeartRate); break;
        case 13: v = whole(r->TeethCnt); break;
        case 14: v = whole(r->PulseRate); break;
        case 10: v = epmrMapOneDecimal(r->HeadCirc); break;
        case 11: v = epmrMapOneDecimal(r->FontanelX); break;
        case 12: v = epmrMapOneDecimal(r->FontanelY); break;
        default: break;  // 3, the BMI, is computed
      }
      // A field without a value gets no row. If the note has one, the comparison removes it:
      // clearing a weight deletes row {id, 2}.
      if (!VarIsClear(v)) fixed.push_back({{id, f->Id()}, {v}});
    }
    WriteListDiff(db, {QStringLiteral("EPMRFIXFIELD"), {QStringLiteral("EPMR_ID"), QStringLiteral("EPMRTPFXFLD_ID")},
                       {QStringLiteral("EPMRFXFLD_VAL")}},
                  FRead.FixFields, fixed);
    // Item values and chosen values.
    std::vector<TListRow> values, chosen;
    // Builds the value rows and the chosen-value rows in one pass over the items; they go to two
    // tables.
    for (TEPMRTpItm* itm : r->Itms) {
      QVariant txt = VarNull(), num = VarNull();
      const bool hasInd = !VarIsClear(itm->IndId());
      if (hasInd) {
        // Type 0 is stored as a number and the rest as text cut to 4096 characters, leaving the
        // other column Null. Changing an indicator's type hence moves the value to the other
        // column at the next save.
        if (itm->Ind()->IndTpId() == 0)
          num = itm->ValNum();
        else
          txt = itm->ValTxt().left(4096);
      }
      // A row is added even if the item has no value. The file update further down needs a row to
      // aim at, and LoadHdrs shows a heading of a stored record only if its row exists.
      values.push_back({{id, itm->Id()}, {txt, num}});
      if (hasInd)
        for (int k = 0; k < itm->ValLst()->Count(); ++k) chosen.push_back({{id, itm->Id(), itm->ValLst()->GetItem(k)->Id()}, {}});
    }
    WriteListDiff(db, {QStringLiteral("EPMRINDVAL"), {QStringLiteral("EPMR_ID"), QStringLiteral("EPMRTPITM_ID")},
                       {QStringLiteral("EPMRINDV_TXT"), QStringLiteral("EPMRINDV_NUM")}},
                  FRead.IndVals, values);
    WriteListDiff(db, {QStringLiteral("EPMRINDVALSET"),
                       {QStringLiteral("EPMR_ID"), QStringLiteral("EPMRTPITM_ID"), QStringLiteral("EPMRTPIV_ID")}, {}},
                  FRead.IndValSets, chosen);
    // An item's file where it differs from the one read, checked against it.
    for (TEPMRTpItm* itm : r->Itms) {
      // This loop must follow the writing of EPMRINDVAL, since it updates rows which that step may
      // have just inserted. An empty file counts as no file, so clearing it writes NULL.
      const auto read = FRead.Files.find(itm->Id());
      const QVariant was = read == FRead.Files.end() ? VarNull() : QVariant(read->second);
      const QVariant now = itm->FileData().isEmpty() ? VarNull() : QVariant(itm->FileData());
      TChangedColumns changes;
      changes.Add(QStringLiteral("EPMRINDV_FILE"), now, was);
      WriteChangedColumns(db, QStringLiteral("EPMRINDVAL"), QStringLiteral("EPMR_ID = :ID AND EPMRTPITM_ID = :ITM"),
                          {{QStringLiteral("ID"), id}, {QStringLiteral("ITM"), itm->Id()}}, changes);
    }
    // Development indicators; the later ones numbered in their order, a number another save took refusing.
    std::vector<TListRow> npr, npr46;
    for (int k = 0; k < r->PkzNPRs.Count(); ++k) npr.push_back({{id, epmrMapVarOrNull(r->PkzNPRs.Items(k)->PkzNPRId)}, {}});
    // The position is the key, so removing an entry shifts the later ones. With three entries and
    // the first removed, rows 1 and 2 take over the contents of 2 and 3, and row 3 is deleted.
    for (int k = 0; k < r->PkzNPR46s.Count(); ++k) {
      const TPkzNPR46* n = r->PkzNPR46s.Items(k);
      npr46.push_back({{id, k + 1}, {n->GrCd, epmrMapVarOrNull(n->PosId), epmrMapVarOrNull(n->NegId)}});
    }
    WriteListDiff(db, {QStringLiteral("EPMRNPR"), {QStringLiteral("EPMR_ID"), QStringLiteral("PKZNPR_ID")}, {}}, FRead.Npr, npr);
    WriteListDiff(db,
                  {QStringLiteral("EPMRNPR46"), {QStringLiteral("EPMR_ID"), QStringLiteral("EPMRNPR46_N_REC")},
                   {QStringLiteral("PKZNPR46GR_CD"), QStringLiteral("PKZNPR46POS_ID"), QStringLiteral("PKZNPR46NEG_ID")}, true},
                  FRead.Npr46, npr46);
    // New keys are collected here and put into the diagnosis objects only after the commit. After
    // a rollback the objects then do not claim keys of rows that do not exist.
    std::vector<std::pair<TEPMRDgns*, int>> newIds;
    QString dgnsMsg;
    // WriteDgns catches its own exceptions, so a failure arrives as false and the rollback has to
    // be made explicitly.
    if (!WriteDgns(id, newIds, dgnsMsg)) {
      trans.Rollback();
      return false;  // shown by the diagnoses' step
    }
    // Points the service at this record. An already correct link produces no difference from the
    // value read.
    if (r->PrsUslId != -1) {
      TChangedColumns link;
      link.Add(QStringLiteral("EPMR_ID"), id,
               ReadOrStored(r->PrsUslId, FRead.LinkPrsUslId, FRead.PrsUslEpmr,
                            QStringLiteral("SELECT EPMR_ID FROM PERSUSL WHERE PRSUSL_ID = :ID")));
      WriteChangedColumns(db, QStringLiteral("PERSUSL"), QStringLiteral("PRSUSL_ID = :PU"), {{"PU", r->PrsUslId}}, link);
    }
    // The new note is read on the write transaction, before the commit, so it holds exactly the
    // rows this save produced and can serve the next save of the same object.
    NoteRead(id, true);
    trans.Commit();
    // Saved: the list now matches the database, so a second save writes nothing twice.
    for (auto& [d, dsId] : newIds) d->VisDsId = dsId;
    // Walks backwards because Delete moves the later entries down; going forwards would skip the
    // one after each deletion. The remaining entries return to state 0, so the next save does not
    // insert them again.
    for (int k = r->Dgnss.Count() - 1; k >= 0; --k) {
      if (r->Dgnss.Items(k)->EditState == 3)
        r->Dgnss.Delete(k);
      else
        r->Dgnss.Items(k)->EditState = 0;
    }
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return false;
  }
  return true;
}

namespace {
// The value columns have to keep the order of the VISITDS query in NoteRead, because a row noted
// there is passed on unchanged when a diagnosis is deleted.
const TListTable cEPMRDgnsTable{QStringLiteral("VISITDS"), {QStringLiteral("VISDS_ID")},
                                {QStringLiteral("DSUN_CD"), QStringLiteral("DSCH_CD"), QStringLiteral("DSTP_CD")}};
}  // namespace

// A diagnosis as read; one not read was deleted meanwhile: the save is refused.
const TListRow& TEPMRMap::DgnsRead(int visDsId) const {
  // The exception thrown here ends up in the handler of WriteDgns, which shows it and makes Save
  // roll back.
  const auto read = FRead.Dgns.find(visDsId);
  if (read == FRead.Dgns.end()) throw EDatabaseError(cRowChangedByAnother);
  return read->second;
}

// The diagnoses by their edit states; the first failure is shown and ends the walk.
bool TEPMRMap::WriteDgns(int epmrId, std::vector<std::pair<TEPMRDgns*, int>>& newIds, QString& message) {
  message.clear();
  try {
    for (int k = 0; k < FEPMR->Dgnss.Count(); ++k) {
    TEPMRDgns* d = FEPMR->Dgnss.Items(k);
    // The object uses -1 for a missing character; the column takes NULL.
    const QVariant dsch = d->DschCd == -1 ? VarNull() : QVariant(int(d->DschCd));
    // States: 1 edited, 2 added, 3 deleted. Anything else, 0 above all, writes nothing.
    switch (d->EditState) {
      case 1: {
        // Only the columns changed since read, each checked against the value read.
        const TListRow& read = DgnsRead(d->VisDsId);
        TChangedColumns changes;
        // The indexes follow the column order of the noted row: code, character, type.
        changes.Add(QStringLiteral("DSUN_CD"), d->DsunCd, read.Values[0]);
        changes.Add(QStringLiteral("DSCH_CD"), dsch, read.Values[1]);
        changes.Add(QStringLiteral("DSTP_CD"), int(d->DstpCd), read.Values[2]);
        WriteChangedColumns(FDtMdObj, QStringLiteral("VISITDS"), QStringLiteral("VISDS_ID = :DS"), {{"DS", d->VisDsId}}, changes);
        break;
      }
      case 2: {
        const int dsId = epmrMapValue(FDtMdObj, QStringLiteral("SELECT GEN_ID(GEN_VISDS_ID, 1) FROM RDB$DATABASE"), {}, true).toInt();
        epmrMapExec(FDtMdObj,
                    QStringLiteral("INSERT INTO VISITDS (VISDS_ID, DSUN_CD, DSCH_CD, DSTP_CD, EPMR_ID) VALUES (:DS, :CD, :CH, "
                                   ":TP, :ID)"),
                    {{"DS", dsId}, {"CD", d->DsunCd}, {"CH", dsch}, {"TP", int(d->DstpCd)}, {"ID", epmrId}});
        // The key goes into the pair and not into the object, since the transaction can still fail
        // after this point.
        newIds.push_back({d, dsId});
        break;
      }
      case 3:
        // Deleted while it still holds the values read.
        WriteListDiff(FDtMdObj, cEPMRDgnsTable, {DgnsRead(d->VisDsId)}, {});
        break;
      default: break;
    }
  }
  } catch (const std::exception& e) {
    message = ExceptionMessage(e);
    AppHandleException(nullptr, e);
    return false;
  }
  return true;
}

// Writes the diagnoses alone. No transaction is started or committed here, which leaves both to
// the caller. The generated keys are dropped, so added entries do not receive their VisDsId and
// the edit states stay as they were.
bool TEPMRMap::SaveDgns(int epmrId, QString& message) {
  std::vector<std::pair<TEPMRDgns*, int>> newIds;
  return WriteDgns(epmrId, newIds, message);
}

void TEPMRMap::ClearItms() { FEPMR->ClearItms(); }

// The name is empty if the template is unknown or the query fails; a failure is also shown to the
// user.
void TEPMRMap::GetTpName(int tpId, QString& name) {
  name.clear();
  try {
    name = VarToStr(epmrMapValue(FDtMdObj, QStringLiteral("SELECT EPMRTP_NAME FROM EPMRTP WHERE EPMRTP_ID = :TP"), {{"TP", tpId}}));
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
}

void TEPMRMap::FillOptValLst(int tpId, TStringList* list) {
  try {
    list->Clear();
    // A blank first entry carrying Null lets the user choose "no variant"; the real ones follow,
    // sorted by name and carrying their id.
    list->AddObject(QString(), new TObjVar(VarNull()));
    TIBSQL* q = epmrMapRun(
        FDtMdObj,
        QStringLiteral("SELECT EPMRTPOV_ID, EPMRTPOV_NAME FROM EPMRTPOPTVAL WHERE EPMRTP_ID = :TP ORDER BY EPMRTPOV_NAME"),
        {{"TP", tpId}});
    for (; !q->Eof(); q->Next()) list->AddObject(q->Fields(1).AsString(), new TObjVar(q->Fields(0).AsInteger()));
    q->Close();
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
}

// Returns -1 for an unknown visit, for a visit without a staff set and after an error, which is
// shown as well.
int TEPMRMap::GetVisMdPrsSetId(int visMdCd) {
  try {
    const QVariant v = epmrMapValue(
        FDtMdObj, QStringLiteral("SELECT DISTINCT MDPRSSET_ID FROM VISITMED WHERE VISMD_CD = :VIS"), {{"VIS", visMdCd}});
    return VarIsClear(v) ? -1 : v.toInt();
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
  return -1;
}

// The result is set to Null first, so it does not keep an old group if the query fails.
void TEPMRMap::GetVisUslGrpId(int visMdCd, QVariant& uslGrpId) {
  uslGrpId = VarNull();
  try {
    uslGrpId = epmrMapValue(FDtMdObj, QStringLiteral("SELECT USLGRP_ID FROM VISITMED WHERE VISMD_CD = :VIS"), {{"VIS", visMdCd}});
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
}

// Follows the service to its time segment, from there to the doctor and speciality, and on to the
// staff set of the same department where that doctor is the main member. True with -1 means no
// such set was found; false means the query failed, with the reason in message and nothing shown.
bool TEPMRMap::GetPrsUslMdPrsSetId(int prsUslId, int& mdPrsSetId, QString& message) {
  mdPrsSetId = -1;
  message.clear();
  try {
    const QVariant v = epmrMapValue(
        FDtMdObj,
        QStringLiteral("SELECT FIRST 1 I.MDPRSSET_ID FROM PERSUSL P LEFT JOIN TIMESEGM S ON S.TMSGM_ID = P.TMSGM_ID "
                       "LEFT JOIN TIMETRACK T ON T.TMTR_ID = S.TMTR_ID LEFT JOIN DOCTSPEC D ON D.DOCT_ID = T.DOCT_ID AND "
                       "D.MDSPC_ID = S.MDSPC_ID LEFT JOIN MEDPERSSETITM I ON I.DOCTSPC_ID = D.DOCTSPC_ID AND "
                       "I.PODR_ID = S.PODR_ID AND I.DOCTSPC_MAIN = 1 WHERE P.PRSUSL_ID = :PU"),
        {{"PU", prsUslId}});
    if (!VarIsClear(v)) mdPrsSetId = v.toInt();
  } catch (const std::exception& e) {
    message = ExceptionMessage(e);
    return false;
  }
  return true;
}

bool TEPMRMap::GetPrsUslPodrCd(int prsUslId, QString& podrCd, QString& message) {
  podrCd.clear();
  message.clear();
  try {
    // Inner joins mean that a service without a time segment or department yields no row: the code
    // stays empty and the call still succeeds.
    podrCd = VarToStr(epmrMapValue(FDtMdObj,
                                   QStringLiteral("SELECT D.PODR_CD_JOIN FROM PERSUSL P INNER JOIN TIMESEGM S ON S.TMSGM_ID = "
                                                  "P.TMSGM_ID INNER JOIN PODR D ON D.PODR_ID = S.PODR_ID WHERE P.PRSUSL_ID = :PU"),
                                   {{"PU", prsUslId}}));
  } catch (const std::exception& e) {
    message = ExceptionMessage(e);
    return false;
  }
  return true;
}

void TEPMRMap::GetPrsScStText(int prsId, QString& text, const QDate& date) {
  text.clear();
  try {
    TIBSQL* q = epmrMapRun(FDtMdObj,
                           QStringLiteral("SELECT S.SCST_NAME, J.JOB_NAME FROM GET_PRSSCST_ID(:PRS, :DT) G LEFT JOIN SOCST S ON "
                                          "S.SCST_ID = G.SCST_ID LEFT JOIN JOB J ON J.JOB_ID = G.JOB_ID"),
                           {{"PRS", prsId}, {"DT", date}});
    // The text has the form "status (job)" and stays empty when the procedure returns no row for
    // that person and date.
    if (!q->Eof()) text = QStringLiteral("%1 (%2)").arg(q->Fields(0).AsString(), q->Fields(1).AsString());
    q->Close();
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
}

void TEPMRMap::GetCurUserName(QString& text) {
  try {
    FAppProcObj->GetCurUserName(text);
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
}

// Unlike the lookups around it, this one lets its exceptions out, both for an unknown key and for
// a failed load, so the caller has to handle them. In those cases text is left as it was.
void TEPMRMap::GetLpuName(int lpuId, QString& text) {
  // The institution object loads a missing key as empty: its absence is checked here.
  if (VarIsClear(epmrMapValue(FDtMdObj, QStringLiteral("SELECT LPU_ID FROM LPU WHERE LPU_ID = :LPU"), {{"LPU", lpuId}})))
    throw Exception(QStringLiteral("ЛПУ с кодом %1 не найдено!").arg(lpuId));
  TLPU lpu(FDtMdObj);
  lpu.SetId(lpuId);
  if (!lpu.Load()) throw Exception(lpu.LastError());
  text = lpu.LpuName();
}

// Lists the person's earlier records, newest first, with the record id attached to each line. The
// time must lie strictly before the given one, so a record starting at that very moment is left
// out, and so are records without a staff set because of the inner join. Lines are added to what
// the list already holds.
void TEPMRMap::FillPriorEPMRLst(int prsId, TStringList* list, const QDateTime& date) {
  try {
    TIBSQL* q = epmrMapRun(FDtMdObj,
                           QStringLiteral("SELECT E.EPMR_ID, E.EPMR_DTTM_BEG, M.MDPRSSET_DESCR FROM EPMR E INNER JOIN MEDPERSSET M "
                                          "ON M.MDPRSSET_ID = E.MDPRSSET_ID WHERE E.PRS_ID = :PRS AND E.EPMR_DTTM_BEG < :DT "
                                          "ORDER BY E.EPMR_DTTM_BEG DESC"),
                           {{"PRS", prsId}, {"DT", date}});
    for (; !q->Eof(); q->Next())
      list->AddObject(QStringLiteral("%1: %2").arg(q->Fields(1).AsDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")),
                                                   q->Fields(2).AsString()),
                      new TObjVar(q->Fields(0).AsInteger()));
    q->Close();
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
}

void TEPMRMap::FillVisDgnsLst(int visMdCd, TStringList* list) {
  try {
    // These diagnoses hang on the visit's services, not on a record. DISTINCT shows one that is
    // repeated under several services once, and sorting by type puts the main one (1) first.
    TIBSQL* q = epmrMapRun(FDtMdObj,
                           QStringLiteral("SELECT DISTINCT D.DSTP_CD, D.DSUN_CD, G.DS_NAME_JOIN FROM VISITUSL U INNER JOIN VISITDS "
                                          "D ON D.VISUSL_ID = U.VISUSL_ID INNER JOIN DIAGNS G ON G.DSUN_CD = D.DSUN_CD "
                                          "WHERE U.VISMD_CD = :VIS ORDER BY D.DSTP_CD, D.DSUN_CD"),
                           {{"VIS", visMdCd}});
    for (; !q->Eof(); q->Next())
      list->Add(QStringLiteral("%1 (%2) %3")
                    .arg(DgnsCdDotted(q->Fields(1).AsString()),
                         QString::fromUtf8(epmrMapDstpText(q->Fields(0).AsInteger())), q->Fields(2).AsString()));
    q->Close();
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
}

void TEPMRMap::LoadItmValSetFromEPMR(int srcEPMRId, TEPMRTpItm* itm) {
  try {
    // Cleared first because LoadItmValSet appends; otherwise the copied choices would mix with the
    // current ones. The source is matched by the same template item id, so a record without that
    // item leaves the list empty.
    itm->ValLst()->Clear();
    LoadItmValSet(itm, srcEPMRId);
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
}

void TEPMRMap::LoadItmValFromEPMR(int srcEPMRId, TEPMRTpItm* itm) {
  try {
    TIBSQL* q = epmrMapRun(FDtMdObj,
                           QStringLiteral("SELECT V.EPMRINDV_TXT, V.EPMRINDV_NUM FROM EPMRINDVAL V INNER JOIN EPMRTPITM I ON "
                                          "I.EPMRTPITM_ID = V.EPMRTPITM_ID WHERE V.EPMR_ID = :ID AND V.EPMRTPITM_ID = :ITM"),
                           {{"ID", srcEPMRId}, {"ITM", itm->Id()}});
    // If the source has no row for this item, or a column is NULL, the item keeps the value it
    // has. Unlike the copying of chosen values above, nothing is cleared beforehand.
    if (!q->Eof()) {
      if (!q->Fields(0).IsNull()) itm->SetValTxt(q->Fields(0).AsString());
      if (!q->Fields(1).IsNull()) itm->SetValNum(q->Fields(1).AsDouble());
    }
    q->Close();
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
}
