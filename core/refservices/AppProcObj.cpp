/*
 * Fills pick lists with text and value-object pairs from reference tables, from in-memory lookup
 * tables and from fixed arrays. A filler describes its items in a TFillSpec (key, text, leading
 * item, what happens to old objects, how errors are shown) and passes it with a statement to
 * FillFromSql, or with a table name to FillFromTable. Both restart the list, walk the rows and let
 * the spec build each item. The SQL fillers share the single query FQuery, so a spec callback must
 * not start another filler of the same object: that would close the rows being read. An error
 * caught on the way is reported and gives false, and the items added before it stay in the list.
 */
#include "AppProcObj.h"

#include "AppHandlers.h"
#include "AppProcList.h"
#include "AppProcObjFill.h"
#include "AppType.h"
#include "ClientDataSet.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DTools2Err.h"
#include "DTools2Sql.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "UnDrugGrp.h"
#include "UnVisGl.h"
#include "VarUtils.h"

using TSpec = TAppProcObj::TFillSpec;
using namespace AppProcFill;

// The query runs on the data module's database and in its read transaction, so dtMdObj must not be
// null and both must stay alive as long as this object uses the query.
TAppProcObj::TAppProcObj(TDtMdObj* dtMdObj) : FQuery(new TIBQuery()), FDtMdObj(dtMdObj) {
  FQuery->SetDatabase(dtMdObj->Database());
  FQuery->SetTransaction(dtMdObj->IBTrRead());
}

TAppProcObj::~TAppProcObj() {
  if (FQuery->Active()) FQuery->Close();
  delete FQuery;
}

// Closes first, so the statement is not replaced under an open result. Nothing is caught here: the
// caller wraps the call in its own try block, as AddVisGl does, or in KeepError.
void TAppProcObj::OpenQuery(const QString& sql) {
  FQuery->Close();
  FQuery->SetSQL(sql);
  FQuery->Open();
}

// Runs work and turns an exception into false plus a stored text instead of reporting it.
// FLastErrMsg is not cleared on success, so its text belongs to the latest failure and should be
// read just after a false result.
bool TAppProcObj::KeepError(const std::function<void()>& work) {
  try {
    work();
    return true;
  } catch (const std::exception& e) {
    // The work may have failed halfway through reading, so the shared query is closed before the
    // next user gets it.
    FQuery->Close();
    FLastErrMsg = ExceptionMessage(e);
    return false;
  }
}

// ---- the shared pieces ------------------------------------------------

namespace AppProcFill {

// An empty date is the zero date 30.12.1899, before every validity period, so a
// record without its date lists nothing instead of failing the statement.
QString SqlDate(const QDate& date) {
  return QLatin1Char('\'') + DateToStr(date.isValid() ? date : QDate(1899, 12, 30)) + QLatin1Char('\'');
}

// Builds the validity test for the columns <prefix>_DT_BEG and <prefix>_DT_END, both ends
// included. The second half is needed because BETWEEN with a NULL end is never true in SQL, so an
// open-ended record would be lost without it. The prefix may carry a table alias: "U.USL" gives
// U.USL_DT_BEG and U.USL_DT_END. A record whose begin date is NULL matches neither half.
QString ValidOn(const QString& prefix, const QDate& date) {
  const QString d = AppProcFill::SqlDate(date);
  return QStringLiteral("((%1 BETWEEN %2_DT_BEG AND %2_DT_END) OR ((%2_DT_BEG <= %1) AND (%2_DT_END IS NULL)))")
      .arg(d, prefix);
}

// An empty result means "no filter", and callers then leave the IN condition out, since IN () is
// not valid SQL. With minusOneIsAll set, " -1 " is trimmed to "-1" and also gives an empty result;
// without it, "-1" is passed on as an ordinary id.
QString IdListOrEmpty(const QString& idSet, bool minusOneIsAll) {
  const QString t = idSet.trimmed();
  if (t.isEmpty() || (minusOneIsAll && t == QLatin1String("-1"))) return QString();
  return CsvToIdList(t);
}

QString FieldText(TDataSet& ds, const QString& field) { return ds.FieldByName(field)->AsString(); }

}  // namespace AppProcFill

// Sets the four properties that nearly every list needs. The others (leading text and value,
// callbacks, ShowMsg) keep their defaults until the filler changes them on the returned copy.
TSpec TSpec::Of(TKind kind, const QString& key, const QStringList& textFields, bool freeOld) {
  TSpec s;
  s.Kind = kind;
  s.Key = key;
  s.TextFields = textFields;
  s.FreeOld = freeOld;
  return s;
}

// The class matters to whoever reads the list back, because the item object has to be cast to it.
// Kinds other than kObjVar give a TCdVar.
static TObject* MakeVar(TSpec::TKind kind, const QVariant& value) {
  if (kind == TSpec::kObjVar) return new TObjVar(value);
  return new TCdVar(value);
}

// LeadObject wins over Kind and LeadValue. Lists whose rows carry a special class set it, so that
// the leading item has the same class as the rows.
TObject* TSpec::MakeLead() const { return LeadObject ? LeadObject() : MakeVar(Kind, LeadValue); }

// An Object callback replaces the default completely, so Kind and Key then play no part in the
// rows. The new object is handed over to the caller, which puts it into the list.
TObject* TSpec::MakeItem(TDataSet& ds) const {
  if (Object) return Object(ds);
  return MakeVar(Kind, ds.FieldByName(Key)->AsInteger());
}

// Without a Text callback the fields are joined as they are: code 5 and name "X" give "5, X". An
// empty field still leaves its separator, so a list that must avoid that needs its own callback.
QString TSpec::MakeText(TDataSet& ds) const {
  if (Text) return Text(ds);
  QStringList parts;
  for (const QString& f : TextFields) parts << FieldText(ds, f);
  return parts.join(QStringLiteral(", "));
}

// Old items freed or cleared, then the leading item.
static void StartList(const TSpec& spec, bool withEmpty, TStringList& list) {
  // The objects have to be freed before Clear, while the list still holds their pointers. With
  // FreeOld off they are not freed here, so turning it on for a list whose objects are still used
  // or freed elsewhere would leave dangling pointers or free them twice.
  if (spec.FreeOld) StringsFreeObjects(list);
  list.Clear();
  if (withEmpty) list.AddObject(spec.LeadText, spec.MakeLead());
}

// ShowMsg chooses between a message shown at once and the application's common exception handler.
// In both cases the error ends here and the filler's caller sees just the false result.
static void ReportError(const TSpec& spec, const std::exception& e) {
  if (spec.ShowMsg)
    ShowExceptionMsg(nullptr, &e, QString());
  else
    AppHandleException(nullptr, e);
}

// Appends below whatever StartList left in the list. Equal texts are not filtered out, so the
// statements themselves must avoid repeats, which is why many of them use DISTINCT.
void TAppProcObj::AddQueryRows(const TFillSpec& spec, TStringList& list) {
  for (FQuery->First(); !FQuery->Eof(); FQuery->Next()) {
    TObject* obj = spec.MakeItem(*FQuery);
    list.AddObject(spec.MakeText(*FQuery), obj);
  }
}

bool TAppProcObj::FillFromSql(const std::function<QString()>& sql, const TFillSpec& spec, bool withEmpty,
                              TStringList& list) {
  return FillFromSql(sql, TFillBinder(), spec, withEmpty, list);
}

// The statement comes as a function so that it is built inside the try block: an exception thrown
// while composing it is reported like a database error. The list is restarted before that, so
// after such a failure the old items are already gone and at most the leading item remains.
bool TAppProcObj::FillFromSql(const std::function<QString()>& sql, const TFillBinder& bind, const TFillSpec& spec,
                              bool withEmpty, TStringList& list) {
  try {
    StartList(spec, withEmpty, list);
    FQuery->Close();
    FQuery->SetSQL(sql());
    // Parameters can be set just here, after the statement is assigned and before it is opened. An
    // empty binder means that the statement has none.
    if (bind) bind(*FQuery);
    FQuery->Open();
    AddQueryRows(spec, list);
    // Reached on success only. After an error the query may stay open, which the Close at the
    // start of the next fill takes care of.
    FQuery->Close();
    return true;
  } catch (const std::exception& e) {
    ReportError(spec, e);
    return false;
  }
}

bool TAppProcObj::FillFromSql(const QString& sql, const TFillSpec& spec, bool withEmpty, TStringList& list) {
  // Capturing by reference is enough, because the lambda is called before this method returns and
  // is not kept.
  return FillFromSql([&sql] { return sql; }, spec, withEmpty, list);
}

// ---- reference books without a validity filter -------------------------

namespace {

// Names for the freeOld argument, so that each call shows whether the list's old objects are
// deleted or the list is merely cleared.
const bool kFreed = true;
const bool kCleared = false;

// The id serves twice: as the value behind the item and as the first part of its text, so the user
// sees "3, name" and the item object holds 3.
TSpec IdName(TSpec::TKind kind, const QString& id, const QString& name, bool freeOld) {
  return TSpec::Of(kind, id, {id, name}, freeOld);
}

// Takes the spec by value, so the caller's one is not changed.
TSpec Shown(TSpec spec) {
  spec.ShowMsg = true;
  return spec;
}

}  // namespace

// The user sees the code, but the item's value is BLDTS_ID. Code that selects or stores an item
// must work with the id, not with the number at the start of the text. The same holds for the
// other lists here whose key is not among their text fields.
bool TAppProcObj::FillBloodTstStateLst(bool withEmpty, TStringList& list) {
  return FillFromSql("SELECT BLDTS_ID, BLDTS_CD, BLDTS_NAME FROM BLOODTSTSTATE ORDER BY BLDTS_CD",
                     Shown(TSpec::Of(TSpec::kObjVar, "BLDTS_ID", {"BLDTS_CD", "BLDTS_NAME"}, kFreed)), withEmpty,
                     list);
}

bool TAppProcObj::FillCdlMethLst(bool withEmpty, TStringList& list) {
  return FillFromSql("SELECT CDLM_ID, CDLM_NAME FROM CDLMETHOD ORDER BY CDLM_NAME",
                     Shown(IdName(TSpec::kObjVar, "CDLM_ID", "CDLM_NAME", kFreed)), withEmpty, list);
}

// The method narrows the results. An id without results is not an error: the list then holds the
// leading item, if asked for, or nothing, and the result is true.
bool TAppProcObj::FillCdlRsltLst(bool withEmpty, int cdlmId, TStringList& list) {
  return FillFromSql(
      QStringLiteral("SELECT CDLR_ID, CDLR_NAME FROM CDLRESULT WHERE (CDLM_ID = %1) ORDER BY CDLR_NAME").arg(cdlmId),
      Shown(IdName(TSpec::kObjVar, "CDLR_ID", "CDLR_NAME", kFreed)), withEmpty, list);
}

bool TAppProcObj::FillContrLst(bool withEmpty, TStringList& list) {
  return FillFromSql("SELECT CONTR_CD, CONTR_NAME FROM CONTR ORDER BY CONTR_CD",
                     IdName(TSpec::kCdVar, "CONTR_CD", "CONTR_NAME", kCleared), withEmpty, list);
}

bool TAppProcObj::FillCrmDevLst(bool withEmpty, TStringList& list) {
  return FillFromSql("SELECT CRMD_ID, CRMD_DESCR FROM CRMDEV ORDER BY CRMD_ID",
                     IdName(TSpec::kCdVar, "CRMD_ID", "CRMD_DESCR", kCleared), withEmpty, list);
}

bool TAppProcObj::FillEPMRTpGrpLst(bool withEmpty, TStringList& list) {
  return FillFromSql("SELECT EPMRTPGRP_ID, EPMRTPGRP_CD, EPMRTPGRP_NAME FROM EPMRTPGRP ORDER BY EPMRTPGRP_CD",
                     TSpec::Of(TSpec::kObjVar, "EPMRTPGRP_ID", {"EPMRTPGRP_CD", "EPMRTPGRP_NAME"}, kCleared),
                     withEmpty, list);
}

bool TAppProcObj::FillFamRelLst(bool withEmpty, TStringList& list) {
  return FillFromSql("SELECT FAMREL_ID, FAMREL_NAME FROM FAMREL ORDER BY FAMREL_ID",
                     IdName(TSpec::kCdVar, "FAMREL_ID", "FAMREL_NAME", kCleared), withEmpty, list);
}

bool TAppProcObj::FillMdHlpFrmLst(bool withEmpty, TStringList& list) {
  return FillFromSql("SELECT MDHLPFRM_ID, MDHLPFRM_NAME FROM MEDHLPFRM ORDER BY MDHLPFRM_ID",
                     IdName(TSpec::kObjVar, "MDHLPFRM_ID", "MDHLPFRM_NAME", kCleared), withEmpty, list);
}

bool TAppProcObj::FillMdExmTpLst(bool withEmpty, TStringList& list) {
  return FillFromSql("SELECT DISTINCT MDEXMTP_ID, MDEXMTP_NAME FROM MEDEXMTP ORDER BY MDEXMTP_ID",
                     IdName(TSpec::kCdVar, "MDEXMTP_ID", "MDEXMTP_NAME", kCleared), withEmpty, list);
}

bool TAppProcObj::FillPayKindLst(bool withEmpty, TStringList& list) {
  return FillFromSql("SELECT PKND_ID, PKND_NAME FROM PAYKIND ORDER BY PKND_ID",
                     IdName(TSpec::kObjVar, "PKND_ID", "PKND_NAME", kCleared), withEmpty, list);
}

bool TAppProcObj::FillPolicyTpLst(bool withEmpty, TStringList& list) {
  return FillFromSql("SELECT PLCYTP_ID, PLCYTP_NAME FROM POLICYTP ORDER BY PLCYTP_ID",
                     IdName(TSpec::kCdVar, "PLCYTP_ID", "PLCYTP_NAME", kCleared), withEmpty, list);
}

bool TAppProcObj::FillPrgUslLst(bool withEmpty, TStringList& list) {
  return FillFromSql("SELECT PRGUSL_ID, PRGUSL_CD, PRGUSL_NAME FROM PROGRAMUSL ORDER BY PRGUSL_CD",
                     TSpec::Of(TSpec::kObjVar, "PRGUSL_ID", {"PRGUSL_CD", "PRGUSL_NAME"}, kFreed), withEmpty, list);
}

bool TAppProcObj::FillTppLst(bool withEmpty, TStringList& list) {
  return FillFromSql("SELECT TPP_CD, TPP_NAME FROM TYPEPAY ORDER BY TPP_CD",
                     IdName(TSpec::kCdVar, "TPP_CD", "TPP_NAME", kCleared), withEmpty, list);
}

bool TAppProcObj::FillUchLst(bool withEmpty, TStringList& list) {
  return FillFromSql("SELECT UCH_CD, UCH_NAME FROM UCH ORDER BY UCH_CD",
                     IdName(TSpec::kCdVar, "UCH_CD", "UCH_NAME", kCleared), withEmpty, list);
}

bool TAppProcObj::FillUslGrpLst(bool withEmpty, TStringList& list) {
  return FillFromSql("SELECT USLGRP_CD, USLGRP_NAME FROM USLGRP ORDER BY USLGRP_CD",
                     IdName(TSpec::kCdVar, "USLGRP_CD", "USLGRP_NAME", kFreed), withEmpty, list);
}

// A speciality joined to several DOCTPODR rows would come back once for each of them: three rows
// would mean three equal items. DISTINCT folds them into one. The left joins keep a speciality
// that has no such row.
bool TAppProcObj::FillDoctSpcByDoctLst(qint16 doctId, bool withEmpty, TStringList& list) {
  TSpec spec = TSpec::Of(TSpec::kCdVar, "DOCTSPC_ID", {}, kCleared);
  spec.Text = [](TDataSet& ds) {
    return QStringLiteral("(%1) %2").arg(FieldText(ds, "MDSPC_CD_V021"), FieldText(ds, "MDSPC_NAME"));
  };
  return FillFromSql(
      QStringLiteral("SELECT DISTINCT DSpc.DOCTSPC_ID, MdSpc.MDSPC_CD_V021, MdSpc.MDSPC_NAME FROM DOCTSPEC DSpc "
                     "LEFT OUTER JOIN MEDSPEC MdSpc ON (MdSpc.MDSPC_ID = DSpc.MDSPC_ID) LEFT OUTER JOIN DOCTPODR DPodr "
                     "ON (DPodr.DOCTSPC_ID = DSpc.DOCTSPC_ID) WHERE (DSpc.DOCT_ID = %1) \rORDER BY MdSpc.MDSPC_CD_V021")
          .arg(doctId),
      spec, withEmpty, list);
}

bool TAppProcObj::FillOncHistRsltLst(qint16 oncHistId, bool withEmpty, TStringList& list) {
  return FillFromSql(QStringLiteral("SELECT DISTINCT ONCHISTRSLT_ID, ONCHISTRSLT_NAME FROM ONCHISTRSLT WHERE "
                                    "(ONCHIST_ID = %1) ORDER BY ONCHISTRSLT_ID")
                         .arg(oncHistId),
                     IdName(TSpec::kCdVar, "ONCHISTRSLT_ID", "ONCHISTRSLT_NAME", kFreed), withEmpty, list);
}

// Sorted by id while the text starts with the code, so the codes shown need not be in ascending
// order.
bool TAppProcObj::FillOncMarkRsltLst(qint16 oncMarkId, bool withEmpty, TStringList& list) {
  return FillFromSql(QStringLiteral("SELECT DISTINCT ONCMARKRSLT_ID, ONCMARKRSLT_CD, ONCMARKRSLT_NAME FROM "
                                    "ONCMARKRSLT WHERE (ONCMARK_ID = %1) ORDER BY ONCMARKRSLT_ID")
                         .arg(oncMarkId),
                     TSpec::Of(TSpec::kCdVar, "ONCMARKRSLT_ID", {"ONCMARKRSLT_CD", "ONCMARKRSLT_NAME"}, kFreed),
                     withEmpty, list);
}

// The institution is required here: unlike an optional filter, a missing lpuId is an error and not
// a request for all departments.
bool TAppProcObj::FillPodrLst(const QVariant& lpuId, bool withEmpty, TStringList& list) {
  return FillFromSql(
      [&lpuId] {
        // Thrown inside the statement function on purpose of order: FillFromSql has its try block
        // around this call, so the message is reported and the caller gets false instead of an
        // exception.
        if (VarIsClear(lpuId)) throw Exception(QStringLiteral("ЛПУ не выбрано (см. Главное меню -> Сервис -> Константы)"));
        return QStringLiteral("SELECT PODR_ID, PODR_CD_JOIN, PODR_NAME_JOIN FROM PODR WHERE (LPU_ID = %1) ORDER BY "
                              "PODR_CD_JOIN")
            .arg(VarToIntDef(lpuId, -1));
      },
      TSpec::Of(TSpec::kCdVar, "PODR_ID", {"PODR_CD_JOIN", "PODR_NAME_JOIN"}, kCleared), withEmpty, list);
}

namespace {

// The enterprises of a request's cases: the request's employer and every
// enterprise below it.
QString RqstJobSql(bool distinct, const QString& nameField, const QString& caseCond) {
  // PERSSLUCH has a row per case, so without DISTINCT each enterprise would be repeated for every
  // case of the request: 40 cases and 3 enterprises would give 120 rows. Sorting by JOB_LEV first
  // groups the enterprises by their level in the tree, and the code orders them within a level.
  // The caller picks the name column, and its spec must read that same column.
  return QStringLiteral("SELECT %1J.JOB_ID, J.JOB_CD_JOIN, J.%2 FROM PERSSLUCH PrsSl LEFT OUTER JOIN REQUEST Rqst ON "
                        "(Rqst.RQST_ID = PrsSl.RQST_ID) LEFT OUTER JOIN GET_JOB_CHILD(Rqst.JOB_ID) GetJobChild ON "
                        "(GetJobChild.JOB_ID_PAR = Rqst.JOB_ID) LEFT OUTER JOIN JOB J ON (J.JOB_ID = GetJobChild.JOB_ID) "
                        "WHERE %3 ORDER BY GetJobChild.JOB_LEV, J.JOB_CD_JOIN")
      .arg(distinct ? QStringLiteral("DISTINCT ") : QString(), nameField, caseCond);
}

}  // namespace

bool TAppProcObj::FillRqstJobLst(const QVariant& rqstId, bool withEmpty, TStringList& list) {
  TSpec spec = TSpec::Of(TSpec::kCdVar, "JOB_ID", {"JOB_CD_JOIN", "JOB_NAME"}, kCleared);
  spec.LeadText = QStringLiteral("<пусто>");
  // Without a request there is nothing to query. The list then gets the "<пусто>" item even when
  // withEmpty is false, so it is not left blank, and the call counts as a success.
  if (VarIsClear(rqstId)) {
    StartList(spec, true, list);
    return true;
  }
  return FillFromSql(
      [&rqstId] {
        return RqstJobSql(true, "JOB_NAME", QStringLiteral("(PrsSl.RQST_ID = %1)").arg(VarToIntDef(rqstId, -1)));
      },
      spec, withEmpty, list);
}

// Selects the cases by RQSTP_ID instead of the whole request and shows the joined name. There is
// no leading item, so the list can end up empty with a true result.
bool TAppProcObj::FillRqstPodrReplLst(int rqstPodrId, TStringList& list) {
  return FillFromSql(RqstJobSql(true, "JOB_NAME_JOIN", QStringLiteral("(PrsSl.RQSTP_ID = %1)").arg(rqstPodrId)),
                     TSpec::Of(TSpec::kCdVar, "JOB_ID", {"JOB_CD_JOIN", "JOB_NAME_JOIN"}, kFreed), false, list);
}

// ---- reference books valid on a date -----------------------------------

namespace {

// "SELECT <cols> FROM <table> WHERE <valid on date> ORDER BY <order>"
QString ValidSql(const QString& cols, const QString& table, const QString& prefix, const QDate& date,
                 const QString& order) {
  // All four parts go in with one arg call, so a percent sign inside one of them is not taken for
  // a placeholder. The parts are pasted in as SQL text and must therefore come from code, not from
  // user input.
  return QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4").arg(cols, table, ValidOn(prefix, date), order);
}

}  // namespace

// A book of id and name valid on the date.
static bool FillIdNameBook(TAppProcObj& obj, const QString& table, const QString& prefix, TSpec::TKind kind,
                           bool freeOld, bool withEmpty, const QDate& date, TStringList& list) {
  // Both column names come from the prefix: "ONCCNSL" gives ONCCNSL_ID and ONCCNSL_NAME. The table
  // is a separate argument because its name can differ, as ONCCONSIL does here. A book keyed by
  // another column, or one that also shows a code, needs its own statement, as in FillDsChLst and
  // FillPlcVisLst.
  const QString id = prefix + "_ID", name = prefix + "_NAME";
  return obj.FillFromSql(ValidSql(id + ", " + name, table, prefix, date, id), IdName(kind, id, name, freeOld),
                         withEmpty, list);
}

bool TAppProcObj::FillDsChLst(bool withEmpty, const QDate& date, TStringList& list) {
  return FillFromSql(ValidSql("DSCH_CD, DSCH_NAME", "DSCHAR", "DSCH", date, "DSCH_CD"),
                     IdName(TSpec::kCdVar, "DSCH_CD", "DSCH_NAME", kFreed), withEmpty, list);
}

bool TAppProcObj::FillOncCntrLst(bool withEmpty, const QDate& date, TStringList& list) {
  return FillIdNameBook(*this, "ONCCNTR", "ONCCNTR", TSpec::kCdVar, kFreed, withEmpty, date, list);
}

bool TAppProcObj::FillOncCnslLst(bool withEmpty, const QDate& date, TStringList& list) {
  return FillIdNameBook(*this, "ONCCONSIL", "ONCCNSL", TSpec::kCdVar, kFreed, withEmpty, date, list);
}

bool TAppProcObj::FillOncClMdThrLst(bool withEmpty, const QDate& date, TStringList& list) {
  return FillIdNameBook(*this, "ONCCYCLMEDTHR", "ONCCLMDTHR", TSpec::kCdVar, kFreed, withEmpty, date, list);
}

bool TAppProcObj::FillOncLnMdThrLst(bool withEmpty, const QDate& date, TStringList& list) {
  return FillIdNameBook(*this, "ONCLINEMEDTHR", "ONCLNMDTHR", TSpec::kCdVar, kFreed, withEmpty, date, list);
}

bool TAppProcObj::FillOncRdThrTpLst(bool withEmpty, const QDate& date, TStringList& list) {
  return FillIdNameBook(*this, "ONCRADTHRTP", "ONCRDTHRTP", TSpec::kCdVar, kFreed, withEmpty, date, list);
}

bool TAppProcObj::FillOncRsnLst(bool withEmpty, const QDate& date, TStringList& list) {
  return FillIdNameBook(*this, "ONCREASON", "ONCRSN", TSpec::kCdVar, kFreed, withEmpty, date, list);
}

bool TAppProcObj::FillOncUslHTpLst(bool withEmpty, const QDate& date, TStringList& list) {
  return FillIdNameBook(*this, "ONCUSLHIRTP", "ONCUSLHTP", TSpec::kCdVar, kFreed, withEmpty, date, list);
}

bool TAppProcObj::FillOncUslTpLst(bool withEmpty, const QDate& date, TStringList& list) {
  return FillIdNameBook(*this, "ONCUSLTP", "ONCUSLTP", TSpec::kCdVar, kFreed, withEmpty, date, list);
}

bool TAppProcObj::FillPlcVisLst(bool withEmpty, const QDate& date, TStringList& list) {
  return FillFromSql(ValidSql("PLCVIS_ID, PLCVIS_CD, PLCVIS_NAME", "PLACEVISIT", "PLCVIS", date, "PLCVIS_CD"),
                     TSpec::Of(TSpec::kObjVar, "PLCVIS_ID", {"PLCVIS_CD", "PLCVIS_NAME"}, kCleared), withEmpty, list);
}

bool TAppProcObj::FillPrfBedLst(bool withEmpty, const QDate& date, TStringList& list) {
  return FillIdNameBook(*this, "PRFBED", "PRFBD", TSpec::kCdVar, kCleared, withEmpty, date, list);
}

bool TAppProcObj::FillPrfMdLst(bool withEmpty, const QDate& date, TStringList& list) {
  return FillIdNameBook(*this, "PRFMED", "PRFMD", TSpec::kCdVar, kCleared, withEmpty, date, list);
}

bool TAppProcObj::FillDirKndLst(bool withEmpty, const QDate& date, TStringList& list) {
  return FillIdNameBook(*this, "DIRKIND", "DIRKND", TSpec::kObjVar, kCleared, withEmpty, date, list);
}

bool TAppProcObj::FillMthDgnStdLst(bool withEmpty, const QDate& date, TStringList& list) {
  return FillIdNameBook(*this, "METHDGNSTD", "MTHDGNSTD", TSpec::kObjVar, kCleared, withEmpty, date, list);
}

bool TAppProcObj::FillRsIntrCsLst(bool withEmpty, const QDate& date, TStringList& list) {
  return FillFromSql(
      ValidSql("RSINTRCS_ID, RSINTRCS_CD, RSINTRCS_NAME", "REASINTRCASE", "RSINTRCS", date, "RSINTRCS_CD"),
      TSpec::Of(TSpec::kObjVar, "RSINTRCS_ID", {"RSINTRCS_CD", "RSINTRCS_NAME"}, kCleared), withEmpty, list);
}

// Pads the code to three characters, so "7" becomes "  7" and one to three digit codes line up in
// the list. The order of the items still comes from the database column, not from the padded text.
bool TAppProcObj::FillSizeQttyLst(bool withEmpty, const QDate& date, TStringList& list) {
  TSpec spec = TSpec::Of(TSpec::kObjVar, "SIZE_ID", {}, kFreed);
  // The leading item carries -1 as a string, while the rows carry integers. Code that compares the
  // values has to allow for both types.
  spec.LeadValue = QStringLiteral("-1");
  spec.Text = [](TDataSet& ds) {
    return QStringLiteral("%1, %2 (%3)")
        .arg(FieldText(ds, "SIZE_CD").rightJustified(3), FieldText(ds, "SIZE_NAME"), FieldText(ds, "SIZE_NAME_SH"));
  };
  return FillFromSql(
      ValidSql("DISTINCT SIZE_ID, SIZE_CD, SIZE_NAME, SIZE_NAME_SH", "SIZEQTTY", "SIZE", date, "SIZE_CD"), spec,
      withEmpty, list);
}

// Lists just the methods that have a parent and shows them as "parent / method": code 7 under "A"
// named "B" gives "  7, A / B". The parent row supplies the name alone and its own validity is not
// tested. ORDER BY 4, 3 refers to column positions, parent name and then own name, so reordering
// the selected columns changes the sorting.
bool TAppProcObj::FillMthInjLst(bool withEmpty, const QDate& date, TStringList& list) {
  TSpec spec = TSpec::Of(TSpec::kObjVar, "MTHINJ_ID", {}, kFreed);
  spec.LeadValue = QStringLiteral("-1");
  spec.Text = [](TDataSet& ds) {
    return QStringLiteral("%1, %2 / %3")
        .arg(ds.FieldByName("MTHINJ_CD")->AsInteger(), 3)
        .arg(FieldText(ds, "MTHINJ_NAME_PAR"), FieldText(ds, "MTHINJ_NAME"));
  };
  // Only the methods valid on the date are offered (an ended method is not).
  return FillFromSql(QStringLiteral("SELECT DISTINCT MthInj.MTHINJ_ID, MthInj.MTHINJ_CD, MthInj.MTHINJ_NAME, "
                                    "MthInjPar.MTHINJ_NAME AS MTHINJ_NAME_PAR FROM METHINJ MthInj LEFT OUTER JOIN "
                                    "METHINJ MthInjPar ON (MthInjPar.MTHINJ_CD = MthInj.MTHINJ_CD_PAR) WHERE "
                                    "(MthInj.MTHINJ_CD_PAR IS NOT NULL) AND %1 ORDER BY 4, 3")
                         .arg(ValidOn("MthInj.MTHINJ", date)),
                     spec, withEmpty, list);
}

namespace {
// An institution's item: "region, code, name" (an empty part and its
// separator left out), standing for its LPU_ID.
TSpec LpuItemSpec() {
  TSpec spec = TSpec::Of(TSpec::kCdVar, "LPU_ID", {"RGN_CD", "LPU_CD", "LPU_NAME"}, kFreed);
  // The blank test uses the trimmed text, but the part is added untrimmed. For example, region
  // "72", an empty code and name "X" give "72, X" and not "72, , X".
  spec.Text = [](TDataSet& ds) {
    QStringList parts;
    for (const char* f : {"RGN_CD", "LPU_CD", "LPU_NAME"})
      if (const QString t = FieldText(ds, QLatin1String(f)); !t.trimmed().isEmpty()) parts << t;
    return parts.join(QStringLiteral(", "));
  };
  spec.Object = [](TDataSet& ds) {
    auto* v = new TCdVar(ds.FieldByName("LPU_ID")->AsInteger());
    // Cut to Cd2MaxLen, the length TCdVar declares for this code, so a longer value from the
    // database is shortened here.
    v->Cd2 = FieldText(ds, "RG72_CD").left(TCdVar::Cd2MaxLen);
    return v;
  };
  return spec;
}

// Ends with WHERE, so each user must append a condition. The columns have to cover all the fields
// that LpuItemSpec reads, RG72_CD included, though that one is not part of the text.
const char* const cLpuItemColumns = "SELECT LPU_ID, RGN_CD, LPU_CD, RG72_CD, LPU_NAME FROM LPU WHERE ";
}  // namespace

// The date test is applied in every case; enabledOnly adds a second, independent condition on
// LPU_ENABLED.
bool TAppProcObj::FillLpuLst(bool withEmpty, bool enabledOnly, const QDate& date, TStringList& list) {
  return FillFromSql(QLatin1String(cLpuItemColumns) +
                         QStringLiteral("%1%2 ORDER BY RGN_CD, LPU_CD")
                             .arg(ValidOn("LPU", date), enabledOnly ? QStringLiteral(" AND (LPU_ENABLED = 1)") : QString()),
                     LpuItemSpec(), withEmpty, list);
}

// Replaces the list with the one institution, tested neither for its validity period nor for
// LPU_ENABLED, so an ended or disabled institution that a record still refers to can be shown. An
// unknown id leaves the list empty and still returns true.
bool TAppProcObj::FillLpuById(int lpuId, TStringList& list) {
  return FillFromSql([] { return QLatin1String(cLpuItemColumns) + QStringLiteral("LPU_ID = :LPU_ID"); },
                     [lpuId](TIBQuery& q) { q.ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(lpuId); }, LpuItemSpec(),
                     false, list);
}

// The date applies to the service and not to the programme's item: a service whose period is over
// on that date drops out of the list although the programme still names it.
bool TAppProcObj::FillPrgUslItmLst(int prgUslId, bool withEmpty, const QDate& date, TStringList& list) {
  return FillFromSql(QStringLiteral("SELECT PrgUslItm.USL_ID, U.USL_CD_JOIN, U.USL_NAME_JOIN FROM PROGRAMUSLITM "
                                    "PrgUslItm INNER JOIN USL U ON (U.USL_CD = PrgUslItm.USL_ID) WHERE "
                                    "(PrgUslItm.PRGUSL_ID = %1) AND %2 ORDER BY U.USL_CD_JOIN")
                         .arg(prgUslId)
                         .arg(ValidOn("U.USL", date)),
                     TSpec::Of(TSpec::kObjVar, "USL_ID", {"USL_CD_JOIN", "USL_NAME_JOIN"}, kFreed), withEmpty, list);
}

bool TAppProcObj::FillDrugGrpLst(qint16 dgrSvrtCd, qint16 schCd, const QDate& date, bool withEmpty,
                                 TStringList& list) {
  TSpec spec = TSpec::Of(TSpec::kObjVar, "DRGGRP_ID", {"DRGGRP_CD", "DRGGRP_NAME"}, kFreed);
  // The leading item is an empty TDrugGrp rather than a plain value, so code that casts the
  // selected item to TDrugGrp works for it too.
  spec.LeadObject = [] { return new TDrugGrp(); };
  spec.Object = [](TDataSet& ds) {
    auto* g = new TDrugGrp();
    g->SetId(ds.FieldByName("DRGGRP_ID")->AsInteger());
    g->SetCd(static_cast<short>(ds.FieldByName("DRGGRP_CD")->AsInteger()));
    g->SetName(FieldText(ds, "DRGGRP_NAME"));
    // Just the value 1 sets the flag; other numbers count as "not required".
    g->SetMnnReq(ds.FieldByName("DRGGRP_MNN_REQ")->AsInteger() == 1);
    return g;
  };
  return FillFromSql(QStringLiteral("SELECT DISTINCT DrgGrp.DRGGRP_ID, DrgGrp.DRGGRP_CD, DrgGrp.DRGGRP_NAME, "
                                    "DrgGrp.DRGGRP_MNN_REQ FROM DRUGGRPSCH DrgGrpSch INNER JOIN DRUGGRP DrgGrp ON "
                                    "(DrgGrp.DRGGRP_ID = DrgGrpSch.DRGGRP_ID) WHERE (DrgGrpSch.DGRSVRT_CD = %1) AND "
                                    "(DrgGrpSch.SCH_CD = %2) AND %3 AND %4 ORDER BY DrgGrp.DRGGRP_CD")
                         .arg(dgrSvrtCd)
                         .arg(schCd)
                         .arg(ValidOn("DrgGrpSch.DRGGRPSCH", date), ValidOn("DrgGrp.DRGGRP", date)),
                     spec, withEmpty, list);
}

// Three records must be valid on the date at once: the link of the preparation to the scheme, the
// group's scheme entry and the preparation itself. The chained arg calls fill the lowest free
// placeholder each time, so their order has to follow %1 to %6 in the statement.
bool TAppProcObj::FillMdPrepLst(qint16 dgrSvrtCd, qint16 schCd, const QDate& date, int drgGrpId, bool withEmpty,
                                TStringList& list) {
  TSpec spec = TSpec::Of(TSpec::kObjVar, "MDPREP_ID", {"MDPREP_CD", "MDPREP_NAME"}, kFreed);
  spec.LeadValue = QStringLiteral("-1");
  return FillFromSql(QStringLiteral("SELECT DISTINCT DrgGrpSchCd.MDPREP_ID, MdPrep.MDPREP_CD, MdPrep.MDPREP_NAME "
                                    "FROM DRUGGRPSCHCD DrgGrpSchCd INNER JOIN DRUGGRPSCH DrgGrpSch ON "
                                    "(DrgGrpSch.DRGGRPSCH_ID = DrgGrpSchCd.DRGGRPSCH_ID) INNER JOIN MEDPREP MdPrep ON "
                                    "(MdPrep.MDPREP_ID = DrgGrpSchCd.MDPREP_ID) WHERE (DrgGrpSch.DGRSVRT_CD = %1) AND "
                                    "(DrgGrpSch.SCH_CD = %2) AND (DrgGrpSch.DRGGRP_ID = %3) AND %4 AND %5 AND %6 "
                                    "ORDER BY MdPrep.MDPREP_CD")
                         .arg(dgrSvrtCd)
                         .arg(schCd)
                         .arg(drgGrpId)
                         .arg(ValidOn("DrgGrpSchCd.DRGGRPSCHCD", date), ValidOn("DrgGrpSch.DRGGRPSCH", date),
                              ValidOn("MdPrep.MDPREP", date)),
                     spec, withEmpty, list);
}

// The scheme code is text, so it is quoted by SqlQuotedOrNull, whereas the integer filters of the
// other lists are inserted directly. The date is tested on the scheme's entry for the preparation.
bool TAppProcObj::FillMdThrSchPrepLst(const QString& mdThrSchCd, bool withEmpty, const QDate& date,
                                      TStringList& list) {
  TSpec spec = TSpec::Of(TSpec::kCdVar, "MDPREP_ID", {"MDPREP_CD", "MDPREP_NAME"}, kFreed);
  spec.LeadValue = QStringLiteral("-1");
  return FillFromSql(QStringLiteral("SELECT DISTINCT MdPrepSch.MDPREP_ID, MdPrep.MDPREP_CD, MdPrep.MDPREP_NAME FROM "
                                    "MEDPREPSCH MdPrepSch INNER JOIN MEDPREP MdPrep ON (MdPrep.MDPREP_ID = "
                                    "MdPrepSch.MDPREP_ID) WHERE (MdPrepSch.MDTHRSCH_CD = %1) AND %2 ORDER BY "
                                    "MdPrep.MDPREP_CD")
                         .arg(SqlQuotedOrNull(mdThrSchCd), ValidOn("MdPrepSch.MDPREPSCH", date)),
                     spec, withEmpty, list);
}

// The period is part of the text because one scheme code can appear with several periods. An
// open-ended scheme shows its begin date alone, without the dash.
bool TAppProcObj::FillMedThrSchLst(bool withEmpty, quint8 state, const QDate& date, TStringList& list) {
  TSpec spec = TSpec::Of(TSpec::kObjVar, "MDTHRSCH_ID", {}, kFreed);
  spec.Text = [](TDataSet& ds) {
    const QString end = FieldText(ds, "MDTHRSCH_DT_END");
    return QStringLiteral("%1, %2%3, %4")
        .arg(FieldText(ds, "MDTHRSCH_CD"), FieldText(ds, "MDTHRSCH_DT_BEG"),
             end.isEmpty() ? QString() : QStringLiteral(" - ") + end, FieldText(ds, "MDTHRSCH_NAME"));
  };
  // State 3 asks for schemes in force on the date; other states take every scheme that has begun
  // by then, ended ones included. A scheme that ran from 2019 to 2020 is therefore missing for a
  // date in 2021 with state 3 and listed with state 1.
  const QString cond =
      state == 3 ? ValidOn("MDTHRSCH", date) : QStringLiteral("(MDTHRSCH_DT_BEG <= %1)").arg(AppProcFill::SqlDate(date));
  return FillFromSql(QStringLiteral("SELECT MDTHRSCH_ID, MDTHRSCH_CD, MDTHRSCH_NAME, MDTHRSCH_DT_BEG, "
                                    "MDTHRSCH_DT_END FROM MEDTHRSCH WHERE %1 ORDER BY MDTHRSCH_CD, MDTHRSCH_DT_BEG")
                         .arg(cond),
                     spec, withEmpty, list);
}

namespace {

// A visit goal item: id, trimmed V025 code, "(V025) name" as display name.
TVisGl* MakeVisGl(TDataSet& ds) {
  // Created without an owner, so the caller must put the object into a list or delete it.
  auto* g = new TVisGl(nullptr);
  g->SetId(ds.FieldByName("VISGL_CD")->AsInteger());
  TField* v025 = ds.FieldByName("VISGL_CD_V025");
  const QString name = FieldText(ds, "VISGL_NAME");
  // The stored code is trimmed, but the name below shows it as it is in the field. For a NULL code
  // the stored code is empty and the name gets no brackets.
  g->SetCdV025(v025->IsNull() ? QString() : v025->AsString().trimmed());
  g->SetName(v025->IsNull() ? name : QStringLiteral("(%1) %2").arg(v025->AsString(), name));
  return g;
}

// The one place where the item text is made: goal 3 with code "1" and name "N" reads "3, (1) N".
// AddVisGl finds duplicates by this text, so the filler and AddVisGl must both keep using it.
QString VisGlText(const TVisGl& g) { return QStringLiteral("%1, %2").arg(g.Id()).arg(g.Name()); }

TSpec VisGlSpec() {
  TSpec spec = TSpec::Of(TSpec::kObjVar, "VISGL_CD", {}, kFreed);
  spec.LeadObject = [] { return new TVisGl(nullptr); };
  spec.Object = [](TDataSet& ds) { return MakeVisGl(ds); };
  spec.Text = [](TDataSet& ds) {
    // A temporary object, built just to get the same name as the item's own object has, and
    // deleted once the text is taken.
    const TVisGl* g = MakeVisGl(ds);
    const QString t = VisGlText(*g);
    delete g;
    return t;
  };
  return spec;
}

}  // namespace

// With uslId -1 the goals of all services are wanted, and DISTINCT folds the repeats that the join
// brings for a goal used by several services. With a service given, the condition on UVisGl also
// drops the goals that have no link to it, in spite of the left join.
bool TAppProcObj::FillVisGlLst(int uslId, bool withEmpty, const QDate& date, TStringList& list) {
  return FillFromSql(QStringLiteral("SELECT DISTINCT VisGl.VISGL_CD, VisGl.VISGL_NAME, VisGl.VISGL_CD_V025 FROM "
                                    "VISGOAL VisGl LEFT OUTER JOIN USLVISGOAL UVisGl ON (UVisGl.VISGL_ID = "
                                    "VisGl.VISGL_CD) WHERE %1%2 ORDER BY VisGl.VISGL_CD")
                         .arg(ValidOn("VisGl.VISGL", date),
                              uslId == -1 ? QString() : QStringLiteral(" AND (UVisGl.USL_ID = %1)").arg(uslId)),
                     VisGlSpec(), withEmpty, list);
}

// Adds one goal to a list that is already filled, without clearing it and without a date test, so
// a goal outside its validity period can still be shown for a record that uses it. A code that is
// not found leaves the list as it was and returns true.
bool TAppProcObj::AddVisGl(const QVariant& visGlCd, TStringList& list) {
  try {
    OpenQuery(QStringLiteral("SELECT DISTINCT VISGL_CD, VISGL_NAME, VISGL_CD_V025 FROM VISGOAL WHERE (VISGL_CD = %1)")
                  .arg(VarToIntDef(visGlCd, -1)));
    if (!FQuery->IsEmpty()) {
      TVisGl* g = MakeVisGl(*FQuery);
      const QString text = VisGlText(*g);
      // The list takes the object over only when the text is new. For a goal already present the
      // object has no holder and must be deleted here.
      if (list.IndexOf(text) < 0)
        list.AddObject(text, g);
      else
        delete g;
    }
    FQuery->Close();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return false;
  }
}

// ---- memory tables of the lookup module --------------------------------

static bool FillFromTable(const QString& table, const TSpec& spec, bool withEmpty, TStringList& list) {
  // Works like FillFromSql but reads a table of the lookup module. The table is neither opened nor
  // closed here, so it must have been loaded before. The loop moves the table's own cursor and
  // leaves it behind the last row, which matters to other code that relies on the current row.
  try {
    StartList(spec, withEmpty, list);
    TClientDataSet* ds = gDtMdLookup ? gDtMdLookup->Table(table) : nullptr;
    // Covers both a lookup module that does not exist yet and an unknown table name. The list has
    // been restarted by then, so it keeps at most the leading item.
    if (!ds) throw Exception(QStringLiteral("Справочник %1 не найден").arg(table));
    for (ds->First(); !ds->Eof(); ds->Next()) {
      TObject* obj = spec.MakeItem(*ds);
      list.AddObject(spec.MakeText(*ds), obj);
    }
    return true;
  } catch (const std::exception& e) {
    ReportError(spec, e);
    return false;
  }
}

bool TAppProcObj::FillClcRTpLst(bool withEmpty, TStringList& list) {
  return FillFromTable("clDSClcRTp", IdName(TSpec::kObjVar, "CLCR_ID", "CLCR_NAME", kCleared), withEmpty, list);
}

bool TAppProcObj::FillCntrctTpLst(bool withEmpty, TStringList& list) {
  return FillFromTable("clDSContractTp", IdName(TSpec::kCdVar, "CNTRCTTP_ID", "CNTRCTTP_NAME", kFreed), withEmpty,
                       list);
}

bool TAppProcObj::FillInvLst(bool withEmpty, TStringList& list) {
  return FillFromTable("clDSInv", TSpec::Of(TSpec::kCdVar, "INV_ID", {"INV_NAME"}, kCleared), withEmpty, list);
}

bool TAppProcObj::FillMdEdctnTpLst(bool withEmpty, TStringList& list) {
  TSpec spec = TSpec::Of(TSpec::kObjVar, "MDEDCTNTP_ID", {"MDEDCTNTP_NAME"}, kFreed);
  // Passes the field's value on as it is instead of through AsInteger, so a Null id stays Null and
  // does not turn into a number.
  spec.Object = [](TDataSet& ds) { return new TObjVar(ds.FieldByName("MDEDCTNTP_ID")->Value()); };
  return FillFromTable("clDSMedEducationTp", spec, withEmpty, list);
}

bool TAppProcObj::FillRgnTpLst(bool withEmpty, TStringList& list) {
  return FillFromTable("clDSRgnTp", IdName(TSpec::kObjVar, "RGNTP_ID", "RGNTP_NAME", kCleared), withEmpty, list);
}

bool TAppProcObj::FillUslTpLst(bool withEmpty, TStringList& list) {
  return FillFromTable("clDSUslTp", IdName(TSpec::kObjVar, "USLTP_ID", "USLTP_NAME", kCleared), withEmpty, list);
}

bool TAppProcObj::FillPrgTpLst(bool withEmpty, TStringList& list) {
  return FillFromTable("clDSProgramTp", IdName(TSpec::kObjVar, "PRGTP_ID", "PRGTP_NAME", kCleared), withEmpty, list);
}

// ---- fixed lists --------------------------------------------------------

namespace {

// The texts are UTF-8 literals, so they have to be converted with fromUtf8 when they are put into
// a list.
struct TFixedItem {
  const char* Text;
  int Value;
};

// The array size is deduced, so a new row in a table needs no change elsewhere. The caller names
// the value class, which must match the class of the list's leading item, if it has one.
template <class TVar, size_t N>
void AddFixed(const TFixedItem (&items)[N], TStringList& list) {
  for (const TFixedItem& it : items) list.AddObject(QString::fromUtf8(it.Text), new TVar(it.Value));
}

}  // namespace

bool TAppProcObj::FillPrsCsFormTpLst(TStringList& list) {
  static const TFixedItem kItems[] = {{"По виду оплаты", 1}, {"По договору", 2}};
  try {
    // The old items are cleared without freeing their objects, unlike in the two fixed lists
    // below.
    list.Clear();
    AddFixed<TObjVar>(kItems, list);
    return true;
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return false;
  }
}

bool TAppProcObj::FillPrsGrpKindLst(bool withEmpty, TStringList& list) {
  static const TFixedItem kItems[] = {{"Пол", 0}, {"Социальный статус", 1}, {"Льгота", 2}, {"Возрастная категория", 3}};
  StringsFreeObjects(list);
  list.Clear();
  // The empty item has the value -1 because 0 is a real choice here ("Пол"); a leading 0 could not
  // be told apart from it.
  if (withEmpty) list.AddObject(QString(), new TCdVar(-1));
  AddFixed<TCdVar>(kItems, list);
  return true;
}

bool TAppProcObj::FillAttachTpLst(bool withEmpty, TStringList& list) {
  static const TFixedItem kItems[] = {{"По участку", 0}, {"По заявлению", 1}};
  StringsFreeObjects(list);
  list.Clear();
  // As above, -1 keeps the empty item apart from 0, which stands for "По участку".
  if (withEmpty) list.AddObject(QString(), new TObjVar(-1));
  AddFixed<TObjVar>(kItems, list);
  return true;
}

// ---- lists with composed filters ----------------------------------------

bool TAppProcObj::FillMdSpcLst(const QVariant& doctId, const QString& edctnTpIdSet, bool withAll, TStringList& list) {
  // Both filters are optional: a clear doctId means every doctor and an empty id set every
  // education type. The begin date is part of the text, so entries with the same code but
  // different periods can be told apart.
  TSpec spec = TSpec::Of(TSpec::kCdVar, "MDSPC_ID", {}, kCleared);
  spec.LeadText = QStringLiteral("Все");
  spec.Text = [](TDataSet& ds) {
    return QStringLiteral("%1 (%2), %3")
        .arg(FieldText(ds, "MDSPC_CD_V021"), FieldText(ds, "MDSPC_DT_BEG"), FieldText(ds, "MDSPC_NAME"));
  };
  return FillFromSql(
      [&] {
        QStringList conds;
        if (!VarIsClear(doctId)) conds << QStringLiteral("(DctSpc.DOCT_ID = %1)").arg(VarToIntDef(doctId, -1));
        const QString edu = IdListOrEmpty(edctnTpIdSet);
        if (!edu.isEmpty()) conds << QStringLiteral("(MdSpc.MDEDCTNTP_ID IN (%1))").arg(edu);
        // With no condition the word WHERE is left out as well. With conditions the trailing space
        // separates them from ORDER BY, which follows the placeholder directly.
        const QString where = conds.isEmpty() ? QString() : "WHERE " + conds.join(" AND ") + " ";
        return QStringLiteral("SELECT DISTINCT MdSpc.MDSPC_ID, MdSpc.MDSPC_CD_V021, MdSpc.MDSPC_DT_BEG, "
                              "MdSpc.MDSPC_NAME FROM MEDSPEC MdSpc LEFT OUTER JOIN DOCTSPEC DctSpc ON "
                              "(DctSpc.MDSPC_ID = MdSpc.MDSPC_ID) %1ORDER BY MdSpc.MDSPC_CD_V021")
            .arg(where);
      },
      spec, withAll, list);
}

// Every filter can be switched off: -1 for the group and the payment type, an empty set for the
// service types and SELR_CD. With group 5 alone and no valid date the statement ends in "WHERE (1
// = 1) AND (U.USLGRP_CD = 5)" and its ORDER BY.
bool TAppProcObj::FillUslLst(int uslGrpCd, const QString& uslTpIdSet, const QString& selrCdSet, qint16 tppCd,
                             bool withEmpty, const QDate& date, TStringList& list) {
  return FillFromSql(
      [&] {
        const QString tps = IdListOrEmpty(uslTpIdSet), selrs = IdListOrEmpty(selrCdSet);
        // The price table is joined just when its TPP_CD is filtered. A service can match several
        // price rows, and DISTINCT keeps it to one item.
        const QString join =
            tppCd == -1 ? QString() : QStringLiteral("LEFT OUTER JOIN USLPRICE UPrce ON (UPrce.USL_CD = U.USL_CD) ");
        QString conds;
        // An invalid date means no validity test here, so ended services are listed too. This
        // differs from the lists that call ValidOn directly, where such a date becomes 30.12.1899.
        if (date.isValid()) conds += " AND " + ValidOn("U.USL", date);
        if (!tps.isEmpty()) conds += QStringLiteral(" AND (U.USLTP_ID IN (%1))").arg(tps);
        if (!selrs.isEmpty()) conds += QStringLiteral(" AND (U.SELR_CD IN (%1))").arg(selrs);
        if (uslGrpCd != -1) conds += QStringLiteral(" AND (U.USLGRP_CD = %1)").arg(uslGrpCd);
        if (tppCd != -1) conds += QStringLiteral(" AND (UPrce.TPP_CD = %1)").arg(tppCd);
        // The constant condition lets every filter start with AND, whichever of them are present.
        return QStringLiteral("SELECT DISTINCT U.USL_CD, U.USL_CD_JOIN, U.USL_NAME_JOIN FROM USL U %1WHERE (1 = 1)%2 "
                              "ORDER BY U.USL_CD_JOIN")
            .arg(join, conds);
      },
      TSpec::Of(TSpec::kCdVar, "USL_CD", {"USL_CD_JOIN", "USL_NAME_JOIN"}, kCleared), withEmpty, list);
}

// Passes the work to the shared filler and runs it on the caller's query, so FQuery is not
// touched. With lpuId -1 the departments of all institutions are listed.
bool TAppProcObj::FillPodrReplLst(int lpuId, TStringList& list, TIBQuery* query, bool withEmpty) {
  return FillPodrLstByLpu(lpuId, list, query, withEmpty);
}

// Lists each doctor once, through GROUP BY. The inner joins leave out doctors without a speciality
// or without a department entry valid on the date.
bool TAppProcObj::FillDoctWithMdSpcLst(bool withEmpty, const QDate& date, TStringList& list) {
  TSpec spec = TSpec::Of(TSpec::kCdVar, "DOCT_ID", {}, false);
  spec.Text = [](TDataSet& ds) {
    return QStringLiteral("%1, %2 %3 %4")
        .arg(FieldText(ds, "DOCT_CD"), FieldText(ds, "DOCT_SURNAME"), FieldText(ds, "DOCT_NAME"),
             FieldText(ds, "DOCT_PATRONYMIC"));
  };
  spec.Object = [](TDataSet& ds) {
    auto* v = new TCdVar(ds.FieldByName("DOCT_ID")->Value());
    // Carries one speciality along with the doctor, the lowest id among those with a department
    // entry valid on the date: for ids 12 and 7 it is 7. The choice is by number alone and says
    // nothing about which speciality is the main one.
    v->Value2 = ds.FieldByName("MDSPC_ID")->Value();
    return v;
  };
  return FillFromSql(
      [&] {
        return QStringLiteral("SELECT Dct.DOCT_ID, Dct.DOCT_CD, Dct.DOCT_SURNAME, Dct.DOCT_NAME, Dct.DOCT_PATRONYMIC, "
                              "MIN(DctSpc.MDSPC_ID) AS MDSPC_ID FROM DOCT Dct INNER JOIN DOCTSPEC DctSpc ON "
                              "(DctSpc.DOCT_ID = Dct.DOCT_ID) INNER JOIN DOCTPODR DPodr ON (DPodr.DOCTSPC_ID = "
                              "DctSpc.DOCTSPC_ID) WHERE %1 GROUP BY Dct.DOCT_ID, Dct.DOCT_CD, Dct.DOCT_SURNAME, "
                              "Dct.DOCT_NAME, Dct.DOCT_PATRONYMIC ORDER BY Dct.DOCT_SURNAME, Dct.DOCT_NAME, "
                              "Dct.DOCT_PATRONYMIC")
            .arg(ValidOn("DPodr.DOCTPODR", date));
      },
      spec, withEmpty, list);
}
