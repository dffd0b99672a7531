// TAppProcObj: single values by id or code, the quick patient search, the
// doctor lists and the medical-record templates.
#include "AppProcObj.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProcObjFill.h"
#include "AppType.h"
#include "DTools2Sql.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "PlugInPrm.h"
#include "PrsSearchConds.h"
#include "VarUtils.h"

using TSpec = TAppProcObj::TFillSpec;
using namespace AppProcFill;

// ---- single values ------------------------------------------------------

void TAppProcObj::GetDgnsName(const QVariant& dsCd, QString& name) {
  // Cleared first, so an empty code, an unknown code and a failed query all give an empty name.
  name.clear();
  if (VarIsClear(dsCd)) return;
  try {
    OpenQuery(QStringLiteral("SELECT DS_NAME_JOIN FROM DIAGNS WHERE DSUN_CD = %1").arg(SqlQuotedOrNull(VarToStr(dsCd))));
    if (!FQuery->IsEmpty()) name = FQuery->FieldByName("DS_NAME_JOIN")->AsString();
    FQuery->Close();
  } catch (const std::exception& e) {
    // The name may already be read when a later call, such as Close, throws. Clearing it again
    // keeps a failed call from returning a value.
    name.clear();
    AppHandleException(nullptr, e);
  }
}

// There is no catch here, unlike in GetDgnsName: a database exception reaches the caller, with
// descr already emptied.
void TAppProcObj::GetMdPrepDescr(int mdPrepId, QString& descr) {
  descr.clear();
  OpenQuery(QStringLiteral("SELECT MDPREP_CD, MDPREP_NAME FROM MEDPREP WHERE MDPREP_ID = %1").arg(mdPrepId));
  if (!FQuery->IsEmpty())
    descr = QStringLiteral("%1, %2").arg(FQuery->Field(0)->AsString(), FQuery->Field(1)->AsString());
  FQuery->Close();
}

// The result tells whether the query ran, not whether a doctor was found. A set without a main
// member returns true with doctId -1 and an empty code, so callers have to test doctId as well.
bool TAppProcObj::GetMedPersSetMainDoct(int mdPrsSetId, int& doctId, QString& doctCd) {
  doctId = -1;
  doctCd.clear();
  try {
    OpenQuery(QStringLiteral("SELECT D.DOCT_ID, D.DOCT_CD FROM MEDPERSSETITM MdPrsSetItm INNER JOIN DOCTSPEC DoctSpc ON "
                             "(DoctSpc.DOCTSPC_ID = MdPrsSetItm.DOCTSPC_ID) INNER JOIN DOCT D ON (D.DOCT_ID = "
                             "DoctSpc.DOCT_ID) WHERE (MdPrsSetItm.MDPRSSET_ID = %1) AND (MdPrsSetItm.DOCTSPC_MAIN = 1)")
                  .arg(mdPrsSetId));
    // One row is read. If several members of the set are flagged as main, the first one returned
    // by the server is taken, as the query has no ORDER BY.
    if (!FQuery->IsEmpty()) {
      doctId = FQuery->FieldByName("DOCT_ID")->AsInteger();
      doctCd = FQuery->FieldByName("DOCT_CD")->AsString();
    }
    FQuery->Close();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return false;
  }
}

// Follows the same path as GetMedPersSetMainDoct, from the set through its main member to
// DOCTSPEC, but ends at the specialty. A set without a main member gives 0, and exceptions go to
// the caller.
int TAppProcObj::GetMedPersSetMainSpcV021(int mdPrsSetId) {
  OpenQuery(QStringLiteral("SELECT MdSpc.MDSPC_CD_V021 FROM MEDPERSSETITM MdPrsSetItm INNER JOIN DOCTSPEC DoctSpc ON "
                           "(DoctSpc.DOCTSPC_ID = MdPrsSetItm.DOCTSPC_ID) INNER JOIN MEDSPEC MdSpc ON (MdSpc.MDSPC_ID = "
                           "DoctSpc.MDSPC_ID) WHERE (MdPrsSetItm.MDPRSSET_ID = %1) AND (MdPrsSetItm.DOCTSPC_MAIN = 1)")
                .arg(mdPrsSetId));
  const int result = FQuery->IsEmpty() ? 0 : FQuery->Field(0)->AsInteger();
  FQuery->Close();
  return result;
}

// The quantity comes from the row whose age range holds the age, or from a row with both bounds
// null, which fits any age. With a single row for ages 0 to 17 and quantity 1.50, age 10 gives
// 1.50 and age 40 gives 0.
double TAppProcObj::GetOperUet(int operId, double age) {
  try {
    // RDB$DATABASE is Firebird's one-row system table, so the query yields one row even for an
    // unknown operation. The inner SELECT is a scalar subquery and must match at most one row:
    // overlapping age ranges, or a null-bounded row beside a matching range, raise a server error
    // that ends in the catch as 0. The first arg call fills both places of %1.
    OpenQuery(QStringLiteral("SELECT CAST (CASE WHEN NOT EXISTS (SELECT OPERUT_ID FROM OPERATIONUET WHERE (OPER_ID = %1)) "
                             "THEN CAST(0.00 AS NUMERIC(18, 2)) ELSE (SELECT OPERUT_QTTY FROM OPERATIONUET WHERE (OPER_ID "
                             "= %1) AND ((%2 BETWEEN OPERUT_AGE_BEG AND OPERUT_AGE_END) OR ((OPERUT_AGE_BEG IS NULL) AND "
                             "(OPERUT_AGE_END IS NULL)))) END AS NUMERIC(18, 2)) FROM RDB$DATABASE")
                  .arg(operId)
                  .arg(FloatToStr(age)));
    // The value is null when the operation has rows but none fits the age. That case becomes 0,
    // the same result as for an operation with no rows.
    const double result = FQuery->Field(0)->IsNull() ? 0 : FQuery->Field(0)->AsFloat();
    FQuery->Close();
    return result;
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return 0;
  }
}

// The output is assigned after the query has opened, so if OpenQuery throws, the caller's previous
// operCd stays in place.
void TAppProcObj::GetOperCd(int operId, QString& operCd) {
  OpenQuery(QStringLiteral("SELECT OPER_CD FROM OPERATION WHERE OPER_ID = %1").arg(operId));
  operCd = FQuery->IsEmpty() ? QString() : FQuery->Field(0)->AsString();
  FQuery->Close();
}

void TAppProcObj::GetPodrCd(int podrId, QString& podrCdJoin) {
  OpenQuery(QStringLiteral("SELECT PODR_CD_JOIN FROM PODR WHERE PODR_ID = %1").arg(podrId));
  podrCdJoin = FQuery->IsEmpty() ? QString() : FQuery->Field(0)->AsString();
  FQuery->Close();
}

// The code is looked up within one LPU_ID, so both values have to match. A result of -1 means that
// no such department was found.
int TAppProcObj::GetPodrIdByCd(const QString& podrCdJoin, int lpuId) {
  OpenQuery(QStringLiteral("SELECT PODR_ID FROM PODR WHERE (PODR_CD_JOIN = %1) AND (LPU_ID = %2)")
                .arg(SqlQuotedOrNull(podrCdJoin), QString::number(lpuId)));
  const int result = FQuery->IsEmpty() ? -1 : FQuery->Field(0)->AsInteger();
  FQuery->Close();
  return result;
}

// Collects the header services (USL_MDEXMDIR_HDR = 1) above the services of a case or of a
// contract, as a comma-separated id list. The case wins when both ids are given. On failure the
// result is false, errMsg holds the reason and idSet stays empty.
bool TAppProcObj::GetMdExmDirUslIdSet(const QVariant& prsSlId, const QVariant& cntrctId, QString& idSet,
                                      QString& errMsg) {
  errMsg.clear();
  idSet.clear();
  try {
    QString sql;
    if (!VarIsClear(prsSlId))
      sql = QStringLiteral("SELECT DISTINCT GetUslPrnt.USL_ID, U.USL_CD_JOIN FROM PERSSLUCHUSL PrsSlU LEFT OUTER JOIN "
                           "GET_USL_PARENT(PrsSlU.USL_ID) GetUslPrnt ON (GetUslPrnt.USL_ID_OUT = PrsSlU.USL_ID) LEFT "
                           "OUTER JOIN USL U ON (U.USL_CD = PrsSlU.USL_ID) WHERE (PrsSlU.PRSSL_ID = %1) AND "
                           "(PrsSlU.PRSSLU_USL_EXEC = 1) AND (GetUslPrnt.USL_MDEXMDIR_HDR = 1) ORDER BY U.USL_CD_JOIN")
                .arg(VarToIntDef(prsSlId, -1));
    else if (!VarIsClear(cntrctId))
      sql = QStringLiteral("SELECT DISTINCT GetUslPrnt.USL_ID, U.USL_CD_JOIN FROM CONTRACTITM CntrctItm INNER JOIN CONTRACTANNX "
                           "CntrctAnnx ON (CntrctAnnx.CNTRCTANNX_ID = CntrctItm.CNTRCTANNX_ID) INNER JOIN USL U ON "
                           "(U.USL_CD = CntrctItm.USL_ID) LEFT OUTER JOIN GET_USL_PARENT(CntrctItm.USL_ID) GetUslPrnt "
                           "ON (GetUslPrnt.USL_ID_OUT = CntrctItm.USL_ID) WHERE (CntrctAnnx.CNTRCT_ID = %1) AND "
                           "(GetUslPrnt.USL_MDEXMDIR_HDR = 1) ORDER BY U.USL_CD_JOIN")
                .arg(VarToIntDef(cntrctId, -1));
    // With neither a case nor a contract there is nothing to look up. This counts as success with
    // an empty set, not as an error.
    if (sql.isEmpty()) return true;
    OpenQuery(sql);
    // The order column is in the select list (DISTINCT asks for it), so one
    // ancestor may come for several services: it is kept once.
    TStringList ids;
    // The ids keep the order of their first appearance, which follows the service codes. Rows (5,
    // A), (7, A), (5, B) give "5,7".
    for (FQuery->First(); !FQuery->Eof(); FQuery->Next()) {
      const QString id = FQuery->Field(0)->AsString();
      if (ids.IndexOf(id) < 0) ids.Add(id);
    }
    FQuery->Close();
    // The list goes whole into the report parameters or not at all.
    const QString text = StringsToText(ids, QLatin1Char(','));
    // The limit is read from the type of the report field itself, so a change of that field's
    // capacity carries over to this check. It has to stand before the assignment to idSet, so that
    // an exception leaves the output empty.
    CheckIdSetLen(text, decltype(TReportPrm::UslIdSet)::Capacity, QStringLiteral("Услуги"));
    idSet = text;
    return true;
  } catch (const std::exception& e) {
    errMsg = ExceptionMessage(e);
    return false;
  }
}

// ---- the quick patient search -------------------------------------------

namespace {

// The name prefixes, sex and birth date of the quick search, bound; a name
// condition takes the name record in force on the work date.
TSqlConds PrsSearchConds(const QVariant& surname, const QVariant& name, const QVariant& patronymic,
                         const QVariant& sex, const QVariant& birthDt) {
  // The order of the steps matters: the condition on the record in force is decided after the name
  // and sex conditions and before the birth date.
  TSqlConds conds;
  AddPrsNameConds(conds, surname, name, patronymic);
  // Sex is trimmed and put in upper case before binding, so " m" is searched as "M".
  if (!SqlValueBlank(sex))
    conds.Add(QStringLiteral(" AND (PrsHist.PRS_SEX = :PRS_SEX)"), QStringLiteral("PRS_SEX"),
              VarToStr(sex).trimmed().toUpper());
  // Names and sex live in PERSHIST, which can hold several records for one person, so either
  // condition restricts the search to the latest record. A birth date is in PERSON and is added
  // after this test. On its own it does not bring in the restriction, and one patient can then
  // appear once for each of their PERSHIST records.
  if (!conds.IsEmpty()) conds.Text += QStringLiteral(" AND (PrsHist.PRS_DT_UPDATE = GetPrsHistDtMax.DT_MAX)");
  if (!VarIsClear(birthDt))
    conds.Add(QStringLiteral(" AND (Prs.PRS_DT_BITH = :PRS_DT_BITH)"), QStringLiteral("PRS_DT_BITH"), birthDt);
  return conds;
}

}  // namespace

// Fills the list with up to 25 patients, ordered by name. With no search condition the query is
// skipped, so the list holds just the optional empty entry instead of the first 25 patients of the
// whole table.
bool TAppProcObj::FindPrsLst(bool withEmpty, const QVariant& surname, const QVariant& name,
                             const QVariant& patronymic, const QVariant& sex, const QVariant& birthDt, bool withCard,
                             TStringList& list) {
  TSpec spec = TSpec::Of(TSpec::kCdVar, "PRS_CD", {}, true);
  spec.Text = [](TDataSet& ds) {
    return QStringLiteral("%1, %2 %3 %4, %5, %6")
        .arg(FieldText(ds, "PRS_CD"), FieldText(ds, "PRS_SURNAME"), FieldText(ds, "PRS_NAME"),
             FieldText(ds, "PRS_PATRONYMIC"), FieldText(ds, "PRS_SEX"), FieldText(ds, "PRS_DT_BITH"));
  };
  try {
    // The attached objects are reached through the list's entries, so they have to be freed before
    // Clear removes those entries.
    StringsFreeObjects(list);
    list.Clear();
    if (withEmpty) list.AddObject(QString(), spec.MakeLead());
    const TSqlConds conds = PrsSearchConds(surname, name, patronymic, sex, birthDt);
    if (!conds.IsEmpty()) {
      // The names in force on the work date of the personal settings.
      if (!gPrivVar) throw Exception(QStringLiteral("Поиск пациента невозможен: не загружены личные настройки пользователя (рабочая дата)!"));
      // This call is handed FQuery itself, so it has to come before the search text is set in the
      // same query object.
      const QString anonim = PrsAnonimCond(FQuery, QStringLiteral("Prs"));
      FQuery->Close();
      // The work date and the conditions go in through one arg call with two values, which does
      // not scan inserted text for further place markers. The search values themselves remain
      // named parameters in the condition text.
      FQuery->SetSQL(QStringLiteral("SELECT Prs.PRS_CD, PrsHist.PRS_SURNAME, PrsHist.PRS_NAME, PrsHist.PRS_PATRONYMIC, "
                               "PrsHist.PRS_SEX, Prs.PRS_DT_BITH FROM PERSON Prs INNER JOIN PERSHIST PrsHist ON "
                               "(PrsHist.PRS_ID = Prs.PRS_CD) LEFT OUTER JOIN GET_PERSHIST_DT_MAX(Prs.PRS_CD, %1) "
                               "GetPrsHistDtMax ON (GetPrsHistDtMax.PRS_ID_OUT = Prs.PRS_CD) WHERE ((Prs.REC_STATUS IS "
                               "NULL) OR (Prs.REC_STATUS <> 'D'))%2 ORDER BY PrsHist.PRS_SURNAME, PrsHist.PRS_NAME, "
                               "PrsHist.PRS_PATRONYMIC ROWS 1 TO 25")
                         .arg(SqlDate(gPrivVar->DtWork), conds.Text + anonim));
      // Binding has to follow SetSQL, which introduces the parameter names, and come before Open,
      // which runs the query with their values.
      BindSqlParams(FQuery, conds.Params);
      FQuery->Open();
      AddQueryRows(spec, list);
      FQuery->Close();
    }
    // Card descriptions are added in a second pass, once the rows are in the list and the search
    // query is closed, so FQuery is not in the middle of a result while GetPrsCrdDescr runs.
    if (withCard)
      for (int i = 0; i < list.Count(); ++i) {
        // The cast is unchecked, so the entries must all carry a TCdVar, including the empty lead
        // entry, which also passes through this loop.
        const auto* v = static_cast<const TCdVar*>(list.Objects(i));
        const int prsCd = static_cast<int>(VarToIntDef(v->Value, -1));
        QString crdDescr;
        GetPrsCrdDescr(prsCd, crdDescr);
        list.SetStrings(i, QStringLiteral("%1; Карточка: %2").arg(list.Strings(i), crdDescr));
      }
    return true;
  } catch (const std::exception& e) {
    // The list is not rolled back: after false it can hold the lead entry and some of the rows, or
    // rows without their card text.
    AppHandleException(nullptr, e);
    return false;
  }
}

// ---- doctors ------------------------------------------------------------

namespace {

// The doctors (or the doctor-specialty pairs, alias DSpc) with a department
// assignment valid on the date, with the three optional filters.
QString DoctSql(bool pairs, int podrId, const QString& edctnTpIdSet, const QDate& date, const QString& mdSpcIdSet) {
  // The two SELECT texts below use different aliases for DOCTSPEC. The specialty filter is shared,
  // so this name has to match the alias in the chosen text.
  const QString spc = pairs ? QStringLiteral("DSpc") : QStringLiteral("DctSpc");
  const QString edu = IdListOrEmpty(edctnTpIdSet, true), spcs = IdListOrEmpty(mdSpcIdSet, true);
  QString conds;
  // The filters are optional: an empty id list or a podrId of -1 adds no condition. The conditions
  // begin with AND because they follow the validity condition, which comes first in WHERE.
  if (!edu.isEmpty()) conds += QStringLiteral(" AND (MdSpc.MDEDCTNTP_ID IN (%1))").arg(edu);
  if (podrId != -1) conds += QStringLiteral(" AND (DPodr.PODR_ID = %1)").arg(podrId);
  if (!spcs.isEmpty()) conds += QStringLiteral(" AND (%1.MDSPC_ID IN (%2))").arg(spc, spcs);
  const QString valid = ValidOn("DPodr.DOCTPODR", date);
  // DISTINCT covers the specialty and department columns here, so a doctor with two specialties,
  // each assigned in two departments, gives four rows.
  if (pairs)
    return QStringLiteral("SELECT DISTINCT DSpc.DOCTSPC_ID, D.DOCT_ID, D.DOCT_CD, D.DOCT_SURNAME, D.DOCT_NAME, "
                          "D.DOCT_PATRONYMIC, DPodr.PODR_ID, DSpc.MDSPC_ID, MdSpc.MDSPC_CD_V021, MdSpc.MDSPC_NAME FROM "
                          "DOCT D LEFT OUTER JOIN DOCTSPEC DSpc ON (DSpc.DOCT_ID = D.DOCT_ID) LEFT OUTER JOIN MEDSPEC "
                          "MdSpc ON (MdSpc.MDSPC_ID = DSpc.MDSPC_ID) LEFT OUTER JOIN DOCTPODR DPodr ON "
                          "(DPodr.DOCTSPC_ID = DSpc.DOCTSPC_ID) WHERE %1%2 \rORDER BY D.DOCT_SURNAME, D.DOCT_NAME, "
                          "D.DOCT_PATRONYMIC")
        .arg(valid, conds);
  // Just the doctor's own columns are selected, so DISTINCT folds the joined specialties and
  // departments. The doctor who gives four rows in pair mode gives one here.
  return QStringLiteral("SELECT DISTINCT Dct.DOCT_ID, Dct.DOCT_CD, Dct.DOCT_SURNAME, Dct.DOCT_NAME, Dct.DOCT_PATRONYMIC "
                        "FROM DOCT Dct LEFT OUTER JOIN DOCTSPEC DctSpc ON (DctSpc.DOCT_ID = Dct.DOCT_ID) LEFT OUTER JOIN "
                        "DOCTPODR DPodr ON (DPodr.DOCTSPC_ID = DctSpc.DOCTSPC_ID) LEFT OUTER JOIN MEDSPEC MdSpc ON "
                        "(MdSpc.MDSPC_ID = DctSpc.MDSPC_ID) WHERE %1%2 \rORDER BY Dct.DOCT_SURNAME, Dct.DOCT_NAME, "
                        "Dct.DOCT_PATRONYMIC")
      .arg(valid, conds);
}

// Shared by both doctor lists, so both SELECT texts must return these four columns under the same
// names.
QString DoctText(TDataSet& ds) {
  return QStringLiteral("%1, %2 %3 %4")
      .arg(FieldText(ds, "DOCT_CD"), FieldText(ds, "DOCT_SURNAME"), FieldText(ds, "DOCT_NAME"),
           FieldText(ds, "DOCT_PATRONYMIC"));
}

}  // namespace

bool TAppProcObj::FillDoctLst(int podrId, const QString& edctnTpIdSet, const QDate& date, const QString& mdSpcIdSet,
                              bool withEmpty, TStringList& list) {
  TSpec spec = TSpec::Of(TSpec::kCdVar, "DOCT_ID", {}, false);
  spec.Text = DoctText;
  // The SQL is passed as a function, and its text is built when FillFromSql calls it. The captures
  // are by reference, so it must not be kept beyond this call.
  return FillFromSql([&] { return DoctSql(false, podrId, edctnTpIdSet, date, mdSpcIdSet); }, spec, withEmpty, list);
}

bool TAppProcObj::FillDoctSpcLst(int podrId, const QString& edctnTpIdSet, const QDate& date,
                                 const QString& mdSpcIdSet, bool withEmpty, TStringList& list) {
  TSpec spec = TSpec::Of(TSpec::kCdVar, "DOCTSPC_ID", {}, false);
  spec.Text = [](TDataSet& ds) {
    return QStringLiteral("%1, (%2) %3").arg(DoctText(ds), FieldText(ds, "MDSPC_CD_V021"), FieldText(ds, "MDSPC_NAME"));
  };
  // Carries the keys of the whole row, so a caller can get the doctor, specialty and department of
  // a chosen entry without another query. The fields read here exist in the pair form of DoctSql,
  // not in the plain one.
  spec.Object = [](TDataSet& ds) {
    auto* v = new TCdVar(ds.FieldByName("DOCTSPC_ID")->AsInteger());
    v->Value2 = ds.FieldByName("DOCT_ID")->Value();
    v->Value3 = ds.FieldByName("MDSPC_ID")->Value();
    v->Value4 = ds.FieldByName("PODR_ID")->Value();
    return v;
  };
  return FillFromSql([&] { return DoctSql(true, podrId, edctnTpIdSet, date, mdSpcIdSet); }, spec, withEmpty, list);
}

// ---- medical-record templates -------------------------------------------

bool TAppProcObj::FillEPMRTpLst(bool withEmpty, quint8 mode, int visMdCd, int prsUslId, const QDate& date,
                                TStringList& list) {
  // The mode picks the filter: 0 takes the specialty of the visit's main staff member and the
  // given date, 2 takes both specialty and date from the time segment of the service, and 3 uses
  // the given date alone. Other modes, and modes 0 and 2 with an id of -1, run no template query
  // and leave just the optional empty entry.
  const TSpec spec = TSpec::Of(TSpec::kObjVar, "EPMRTP_ID", {"EPMRTP_ID", "EPMRTP_NAME"}, false);
  try {
    list.Clear();
    if (withEmpty) list.AddObject(QString(), spec.MakeLead());
    QString join, cond;
    int mdSpcId = -1;
    // Mode 2 replaces this date with that of the time track; the other modes keep the caller's
    // date.
    QDate dt = date;
    if (mode == 0 && visMdCd != -1) {
      OpenQuery(QStringLiteral("SELECT GetMdPrsMain.MDSPC_ID FROM VISITMED VisMd LEFT OUTER JOIN "
                               "GET_MEDPERS_MAIN(VisMd.MDPRSSET_ID) GetMdPrsMain ON (GetMdPrsMain.MDPRSSET_ID_OUT = "
                               "VisMd.MDPRSSET_ID) WHERE (VisMd.VISMD_CD = %1)")
                    .arg(visMdCd));
      mdSpcId = FQuery->IsEmpty() ? -1 : FQuery->Field(0)->AsInteger();
    } else if (mode == 2 && prsUslId != -1) {
      OpenQuery(QStringLiteral("SELECT TmSgm.MDSPC_ID, TmTrk.TMTR_DT FROM PERSUSL PrsUsl LEFT OUTER JOIN TIMESEGM TmSgm "
                               "ON (TmSgm.TMSGM_ID = PrsUsl.TMSGM_ID) LEFT OUTER JOIN TIMETRACK TmTrk ON (TmTrk.TMTR_ID "
                               "= TmSgm.TMTR_ID) WHERE (PrsUsl.PRSUSL_ID = %1)")
                    .arg(prsUslId));
      mdSpcId = FQuery->IsEmpty() ? -1 : FQuery->Field(0)->AsInteger();
      // If the service is not found, the date becomes a null QDate rather than falling back to the
      // caller's date, and the specialty becomes -1.
      dt = FQuery->IsEmpty() ? QDate() : FQuery->Field(1)->AsDate();
    }
    // Must stay the same test as the two branches above, since it relies on the specialty and date
    // they have set. The specialty condition in WHERE also drops templates that have no linked
    // specialty, despite the outer join.
    if ((mode == 0 && visMdCd != -1) || (mode == 2 && prsUslId != -1)) {
      join = QStringLiteral("LEFT OUTER JOIN MEDSPECEPMRTP MdSpcEPMRTp ON (MdSpcEPMRTp.EPMRTP_ID = ERTp.EPMRTP_ID) ");
      cond = QStringLiteral("(MdSpcEPMRTp.MDSPC_ID = %1) AND %2 ").arg(mdSpcId).arg(ValidOn("ERTp.EPMRTP", dt));
    } else if (mode == 3) {
      // The trailing space is needed: the query text has "%2ORDER BY" with no gap, so without it
      // the condition would run into the keyword. The condition of the other branch ends in a
      // space for the same reason.
      cond = ValidOn("ERTp.EPMRTP", date) + " ";
    }
    // An empty condition means that no filter applied. Running the query then would leave WHERE
    // with nothing after it.
    if (!cond.isEmpty()) {
      OpenQuery(QStringLiteral("SELECT DISTINCT ERTp.EPMRTP_ID, ERTp.EPMRTP_NAME FROM EPMRTP ERTp %1 WHERE %2ORDER BY "
                               "ERTp.EPMRTP_NAME")
                    .arg(join, cond));
      AddQueryRows(spec, list);
    }
    FQuery->Close();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return false;
  }
}

// Gives a list of one entry for a known template, or an empty list for an unknown id. The query
// returns just the name, so both the text and the attached object take the id from the argument.
bool TAppProcObj::FillEPMRTpByIdLst(int epmrTpId, TStringList& list) {
  TSpec spec = TSpec::Of(TSpec::kObjVar, "EPMRTP_ID", {}, false);
  spec.Text = [epmrTpId](TDataSet& ds) { return QStringLiteral("%1, %2").arg(epmrTpId).arg(FieldText(ds, "EPMRTP_NAME")); };
  spec.Object = [epmrTpId](TDataSet&) { return new TObjVar(epmrTpId); };
  return FillFromSql(QStringLiteral("SELECT EPMRTP_NAME FROM EPMRTP WHERE (EPMRTP_ID = %1)").arg(epmrTpId), spec,
                     false, list);
}

// Lists the services linked to the filled-in items of the direct child records of epmrId. The list
// is not cleared: new entries are appended, and services already in it are not added again.
bool TAppProcObj::FillEPMRChildUslLst(int epmrId, TStringList& list, QString& errMsg) {
  errMsg.clear();
  try {
    OpenQuery(QStringLiteral("SELECT DISTINCT EIV.EPMRTPITM_ID FROM EPMR E INNER JOIN EPMRINDVAL EIV ON (EIV.EPMR_ID = "
                             "E.EPMR_ID) WHERE E.EPMR_ID_PAR = %1")
                  .arg(epmrId));
    // The item ids are copied out first because the loop below reopens FQuery for each item, which
    // would end a walk over this result.
    QList<int> items;
    for (FQuery->First(); !FQuery->Eof(); FQuery->Next()) items << FQuery->Field(0)->AsInteger();
    int added = 0;
    for (int itemId : items) {
      OpenQuery(QStringLiteral("SELECT DISTINCT ETpItm.USL_ID, U.USL_CD_JOIN, U.USL_NAME_JOIN FROM "
                               "GET_EPMRTPITM_PARENT(%1) GetETpItmPar LEFT OUTER JOIN EPMRTPITM ETpItm ON "
                               "(ETpItm.EPMRTPITM_ID = GetETpItmPar.EPMRTPITM_ID) LEFT OUTER JOIN USL U ON (U.USL_CD = "
                               "ETpItm.USL_ID) WHERE (ETpItm.USL_ID IS NOT NULL)")
                    .arg(itemId));
      for (FQuery->First(); !FQuery->Eof(); FQuery->Next()) {
        const QVariant uslId = FQuery->FieldByName("USL_ID")->AsInteger();
        // Entries without an object, or with one of another type, fail the dynamic_cast and count
        // as different, so a list with mixed contents is accepted.
        const bool known = list.IndexOfObject([&uslId](TObject* o) {
                             const auto* v = dynamic_cast<TObjVar*>(o);
                             return v && VarSame(v->Value, uslId);
                           }) >= 0;
        if (known) continue;
        // The number counts the entries added by this call, not the position in the list. If two
        // items lead to service 40 and a third to service 41, the entries are numbered 1 and 2,
        // since the repeated service is skipped before the counter moves.
        list.AddObject(QStringLiteral("%1. %2, %3")
                           .arg(++added)
                           .arg(FieldText(*FQuery, "USL_CD_JOIN"), FieldText(*FQuery, "USL_NAME_JOIN")),
                       new TObjVar(uslId));
      }
    }
    FQuery->Close();
    return true;
  } catch (const std::exception& e) {
    // Entries added before the failure stay in the list, so a false result can come with a partly
    // extended list.
    errMsg = ExceptionMessage(e);
    return false;
  }
}
