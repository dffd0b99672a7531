/*
 * Writes the rows of REESTR, looks up the values they need, and keeps the calculation items
 * (OSSIDHDITM) those rows belong to. A row starts in InitOssidRec, is completed by the lookups and
 * goes out through WriteOssidRow, whose columns come from a single table. Row statements are kept
 * prepared by Stmt, while item work runs through shared queries that switch to the write
 * transaction when one is active. The visit selection relies on a month of source data that is
 * staged once and reused while it is still current.
 */
#include "DMOssidIB.h"

#include "WaitCursor.h"
#include "AppHandlers.h"
#include "AppProcObj.h"
#include "DMObj.h"
#include "DTools2Date.h"
#include "DTools2Msg.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "OssidHdItm.h"
#include "OssidGatherSql.h"
#include "OssidLookupSql.h"
#include "UnGlbVar.h"
#include "UnMdHlpTpRslt.h"
#include "VarUtils.h"
#include "WriteScope.h"

#include <QCursor>
#include <QGuiApplication>
#include <functional>

using OssidGather::Nullable;

namespace {
// The date part of a value (the written text was "dd.mm.yyyy"), or Null.
QVariant DateOrNull(const QVariant& v) {
  if (!v.isValid() || VarIsNull(v)) return VarNull();
  return v.toDateTime().date();
}
QVariant TextOrNull(const QVariant& v) { return v.isValid() && !VarIsNull(v) ? QVariant(v.toString()) : VarNull(); }

// One written column: its name, how its value is sent (an SQL expression
// around the parameter for the identifiers) and the value of a record.
struct TRowColumn {
  const char* Name;
  std::function<QVariant(const TOssidRec&)> Value;
  const char* Expr = nullptr;  // "%1" is the parameter
};

// The single source for the column names, the INSERT text and the values bound to it, built once
// on first use. A new column needs one entry here plus its field in TOssidRec. Parameters are
// bound by name, so the order matters just for the statement text and for readers of
// OssidRowColumns.
const std::vector<TRowColumn>& RowColumns() {
  static const std::vector<TRowColumn> cols = {
      {"OSSIDHD_ID", [](const TOssidRec& r) { return QVariant(r.OSSIDHD_ID); }},
      {"OSSIDHDITM_ID", [](const TOssidRec& r) { return QVariant(r.OSSIDHDITM_ID); }},
      {"PRS_CD", [](const TOssidRec& r) { return QVariant(r.PRS_CD); }},
      {"PRS_CD_PAR", [](const TOssidRec& r) { return QVariant(r.PRS_CD_PAR); }},
      {"USL_ID", [](const TOssidRec& r) { return Nullable(r.USL_ID); }},
      {"USL_ID_OSSID", [](const TOssidRec& r) { return Nullable(r.USL_ID_OSSID); }},
      {"DSUN_CD", [](const TOssidRec& r) { return TextOrNull(r.DSUN_CD); }},
      {"DSCH_CD", [](const TOssidRec& r) { return Nullable(r.DSCH_CD); }},
      {"VIS_DT", [](const TOssidRec& r) { return DateOrNull(r.VIS_DT); }},
      {"SPCOCCUR_CD_SET", [](const TOssidRec& r) { return TextOrNull(r.SPCOCCUR_CD_SET); }},
      {"VISUSL_QTY", [](const TOssidRec& r) { return Nullable(r.VISUSL_QTY); }},
      {"DT_BEG", [](const TOssidRec& r) { return QVariant(r.DT_BEG); }},
      {"DT_END", [](const TOssidRec& r) { return QVariant(r.DT_END); }},
      {"TPP_CD", [](const TOssidRec& r) { return Nullable(r.TPP_CD); }},
      {"INSC_CD", [](const TOssidRec& r) { return Nullable(r.INSC_CD); }},
      {"RGN_CD", [](const TOssidRec& r) { return TextOrNull(r.RGN_CD); }},
      {"RGNTP_CD", [](const TOssidRec& r) { return Nullable(r.RGNTP_CD); }},
      {"VISMD_CD", [](const TOssidRec& r) { return Nullable(r.VISMD_CD); }},
      {"MDPRSSET_ID", [](const TOssidRec& r) { return Nullable(r.MDPRSSET_ID); }},
      {"PRSCS_CD", [](const TOssidRec& r) { return Nullable(r.PRSCS_CD); }},
      {"PRSCS_ID_PAR", [](const TOssidRec& r) { return Nullable(r.PRSCS_ID_PAR); }},
      {"PRSSL_ID", [](const TOssidRec& r) { return Nullable(r.PRSSL_ID); }},
      {"PRSSL_CLOSED", [](const TOssidRec& r) { return QVariant(r.PRSSL_CLOSED); }},
      {"SELR_CD", [](const TOssidRec& r) { return QVariant(int(r.SELR_CD)); }},
      {"MDHLPFRM_ID", [](const TOssidRec& r) { return Nullable(r.MDHLPFRM_ID); }},
      {"OSSIDACCTP_ID", [](const TOssidRec& r) { return QVariant(int(r.OSSIDACCTP_ID)); }},
      {"VISMD_CNT", [](const TOssidRec& r) { return Nullable(r.VISMD_CNT); }},
      {"LPU_ID_DIR", [](const TOssidRec& r) { return Nullable(r.LPU_ID_DIR); }},
      {"PRSCS_NMB", [](const TOssidRec& r) { return Nullable(r.PRSCS_NMB); }},
      {"PRSDIR_CD", [](const TOssidRec& r) { return Nullable(r.PRSDIR_CD); }},
      {"PRSPRVLG_ID", [](const TOssidRec& r) { return Nullable(r.PRSPRVLG_ID); }},
      {"USLPR_PRICE", [](const TOssidRec& r) { return Nullable(r.USLPR_PRICE); }},
      {"PRSCS_PRICE", [](const TOssidRec&) { return QVariant(0.0); }},  // the price step sets it
      {"PRSINS_ID", [](const TOssidRec& r) { return Nullable(r.PRSINS_ID); }},
      {"CNTRCT_ID", [](const TOssidRec& r) { return Nullable(r.CNTRCT_ID); }},
      {"CNTRCTANNX_ID", [](const TOssidRec& r) { return Nullable(r.CNTRCTANNX_ID); }},
      {"MDPRSSET_ID_DIR", [](const TOssidRec& r) { return Nullable(r.MDPRSSET_ID_DIR); }},
      {"RSLTOBR_ID", [](const TOssidRec& r) { return Nullable(r.RSLTOBR_ID); }},
      {"ISHDZAB_ID", [](const TOssidRec& r) { return Nullable(r.ISHDZAB_ID); }},
      {"PRFMD_ID", [](const TOssidRec& r) { return Nullable(r.PRFMD_ID); }},
      {"CLCR_CD", [](const TOssidRec& r) { return Nullable(r.CLCR_CD); }},
      {"PRSCSOP_ID", [](const TOssidRec& r) { return Nullable(r.PRSCSOP_ID); }},
      {"DSUN_CD_SET_SOP", [](const TOssidRec& r) { return TextOrNull(r.DSUN_CD_SET_SOP); }},
      {"DSUN_CD_SET_OSL", [](const TOssidRec& r) { return TextOrNull(r.DSUN_CD_SET_OSL); }},
      {"VISGL_ID", [](const TOssidRec& r) { return Nullable(r.VISGL_ID); }},
      {"OSSID_SL_UUID", [](const TOssidRec& r) { return TextOrNull(r.OSSID_SL_UUID); }, "CHAR_TO_UUID(%1)"},
      {"OSSID_USL_UUID", [](const TOssidRec& r) { return TextOrNull(r.OSSID_USL_UUID); }, "CHAR_TO_UUID(%1)"},
      {"OSSID_REHAB", [](const TOssidRec& r) { return QVariant(r.OSSID_REHAB ? 1 : 0); }},
      {"OSSID_NPL", [](const TOssidRec& r) { return Nullable(r.OSSID_NPL); }},
      {"OSSID_PAY_CF", [](const TOssidRec& r) { return QVariant(RoundHalfAway(r.OSSID_PAY_CF, 2)); }},
      {"OSSID_UET_CF", [](const TOssidRec& r) { return QVariant(RoundHalfAway(r.OSSID_UET_CF, 2)); }},
      {"OSSID_UET_QTTY", [](const TOssidRec& r) { return QVariant(RoundHalfAway(r.OSSID_UET_QTTY, 2)); }},
      {"VISUSL_ID", [](const TOssidRec& r) { return Nullable(r.VISUSL_ID); }},
      {"PRSSLONC_ID", [](const TOssidRec& r) { return Nullable(r.PRSSLONC_ID); }},
      {"PODR_ID", [](const TOssidRec& r) { return Nullable(r.PODR_ID); }},
      {"PRSCRD_NMB_EXT",
       [](const TOssidRec& r) {
         // An overlong number is shortened here, unlike the code sets, which WriteOssidRow
         // refuses. Null is passed on as it is, since turning it into text would store an empty
         // string.
         const QVariant t = TextOrNull(r.PRSCRD_NMB_EXT);
         return VarIsNull(t) ? t : QVariant(t.toString().left(cPrsCrdNmbExtMax));
       }},
      {"OSSID_CASE_ID", [](const TOssidRec& r) { return QVariant(r.OSSID_CASE_ID); }},
      {"PRSDSP_STATE", [](const TOssidRec& r) { return Nullable(r.PRSDSP_STATE); }},
      {"MDHLPTP_ID", [](const TOssidRec& r) { return Nullable(r.MDHLPTP_ID); }},
      {"CFDFTR_VAL", [](const TOssidRec& r) { return QVariant(RoundHalfAway(r.CFDFTR_VAL, 5)); }},
      {"PLCVIS_ID", [](const TOssidRec& r) { return Nullable(r.PLCVIS_ID); }},
  };
  return cols;
}

// Each column contributes its name and a parameter of the same name, wrapped if it has an
// expression: PRS_CD gives ":PRS_CD", OSSID_SL_UUID gives "CHAR_TO_UUID(:OSSID_SL_UUID)".
QString InsertSql() {
  QStringList names, values;
  for (const TRowColumn& c : RowColumns()) {
    const QString param = QStringLiteral(":") + QLatin1String(c.Name);
    names << QLatin1String(c.Name);
    values << (c.Expr ? QString::fromLatin1(c.Expr).arg(param) : param);
  }
  return QStringLiteral("INSERT INTO REESTR (%1) VALUES (%2)").arg(names.join(", "), values.join(", "));
}

// An unset variant and an explicit Null both count as not given.
bool IsGiven(const QVariant& v) { return v.isValid() && !VarIsNull(v); }

// Runs a statement whose parameters are set: its first column of the first
// row, Null without a row.
QVariant FirstValue(TIBSQL& q) {
  q.ExecQuery();
  // The value is copied out before Close, and the statement is left closed and ready for its next
  // use.
  const QVariant v = q.Eof() ? VarNull() : q.Fields(0).AsVariant();
  q.Close();
  return v;
}
}  // namespace

const QStringList& OssidRowColumns() {
  static const QStringList names = [] {
    QStringList l;
    for (const TRowColumn& c : RowColumns()) l << QLatin1String(c.Name);
    return l;
  }();
  return names;
}

// Gives the segment the first item that ends no earlier than the segment and more than 45 days
// into the course, counting both end days. For a course begun on 1 January, an item ending 14
// February makes 45 days and is passed over; one ending 15 February makes 46 and is taken. The
// order of items therefore decides between several candidates.
void TPrsCsSegm::AssignOssidHd(const std::vector<TOssidHdItmRec>& items) {
  for (const TOssidHdItmRec& item : items) {
    // Serves two purposes: a header assigned earlier is kept, and the search ends as soon as one
    // has been found.
    if (OssidHdId != -1) return;
    if (item.DtEnd < DtEnd) continue;
    if (PrsCsDtBeg.daysTo(item.DtEnd) + 1 > 45) OssidHdId = item.OssidHdId;
  }
}

TDtMdOssidIB::TDtMdOssidIB(QObject* owner, TDtMdObj* dtMdObj)
    : QObject(owner), FDtMdObj(dtMdObj), FAppProcObj(std::make_unique<TAppProcObj>(dtMdObj)) {}

TDtMdOssidIB::~TDtMdOssidIB() = default;

// Creates the statement on first use and hands it out closed and prepared. Transaction and text
// are applied only at creation, so one holder must always be used with the same pair; a different
// text passed later would have no effect.
TIBSQL& TDtMdOssidIB::Stmt(std::unique_ptr<TIBSQL>& sql, TIBTransaction* tr, const QString& text) {
  if (!sql) {
    sql = std::make_unique<TIBSQL>();
    sql->SetDatabase(FDtMdObj->Database());
    sql->SetTransaction(tr);
    sql->SetSQL(text);
  }
  // A cursor can still be open here if an earlier use left by an exception; it has to go before
  // the statement runs again.
  if (sql->Open()) sql->Close();
  if (!sql->Prepared()) sql->Prepare();
  return *sql;
}

// Brings a record to its starting state, so that nothing carries over from the row before. The
// listed variants become explicit Nulls instead of unset values, person codes and the seller kind
// start at -1, and both coefficients at 1.0.
void TDtMdOssidIB::InitOssidRec(TOssidRec& rec) {
  const QDate today = QDate::currentDate();
  rec = TOssidRec{};
  for (QVariant* v : {&rec.CLCR_CD, &rec.CNTRCT_ID, &rec.CNTRCTANNX_ID, &rec.DSUN_CD, &rec.DSCH_CD,
                      &rec.DSUN_CD_SET_SOP, &rec.DSUN_CD_SET_OSL, &rec.INSC_CD, &rec.ISHDZAB_ID, &rec.LPU_ID_DIR,
                      &rec.MDHLPFRM_ID, &rec.MDHLPTP_ID, &rec.MDPRSSET_ID, &rec.MDPRSSET_ID_DIR, &rec.PLCVIS_ID,
                      &rec.PODR_ID, &rec.PRGTP_ID, &rec.PRFMD_ID, &rec.PRSCRD_NMB_EXT, &rec.PRSCS_NMB, &rec.PRSCS_CD,
                      &rec.PRSCS_ID_PAR, &rec.PRSCSOP_ID, &rec.OSSID_NPL, &rec.PRSDIR_CD, &rec.PRSDSP_STATE,
                      &rec.PRSINS_ID, &rec.PRSSL_ID, &rec.PRSSLONC_ID, &rec.PRSPRVLG_ID, &rec.RGN_CD, &rec.RGNTP_CD,
                      &rec.RSLTOBR_ID, &rec.OSSID_SL_UUID, &rec.SPCOCCUR_CD_SET, &rec.TPP_CD, &rec.USL_ID,
                      &rec.USL_ID_OSSID, &rec.USLPR_PRICE, &rec.USLTP_ID, &rec.OSSID_USL_UUID, &rec.VIS_DT,
                      &rec.VISMD_CD, &rec.VISMD_CNT, &rec.VISUSL_ID, &rec.VISUSL_QTY, &rec.VISGL_ID})
    *v = VarNull();
  rec.CFDFTR_VAL = 0;
  rec.DT_BEG = rec.DT_END = today;
  rec.OSSID_PAY_CF = 1.0;
  rec.PRS_CD = rec.PRS_CD_PAR = -1;
  rec.PRSSL_CLOSED = 0;
  rec.OSSID_REHAB = false;
  rec.OSSIDACCTP_ID = 0;
  rec.OSSID_CASE_ID = 0;
  rec.OSSIDHD_ID = rec.OSSIDHDITM_ID = 0;
  rec.SELR_CD = -1;
  rec.OSSID_UET_CF = 1.0;
  rec.OSSID_UET_QTTY = 0;
}

// Throws if a given set is longer than the limit; a set of exactly max characters passes, and so
// does one that is not given.
void TDtMdOssidIB::CheckSetLen(const QVariant& set, int max, const QString& what, int prsCd) const {
  if (!IsGiven(set)) return;
  const QString text = set.toString();
  if (text.size() > max)
    throw Exception(QStringLiteral("%1: %2 для пациента: %3 превышает %4 символов!").arg(what, text).arg(prsCd).arg(max));
}

// Checks the three code sets first, so an overlong one is refused with a message naming the
// patient before any SQL runs. The insert uses the write transaction and does not commit, which is
// left to the caller. On false the reason is in FLastError.
bool TDtMdOssidIB::WriteOssidRow(const TOssidRec& rec) {
  FLastError.clear();
  try {
    CheckSetLen(rec.SPCOCCUR_CD_SET, cSpcOccurCdSetMax, QStringLiteral("Набор кодов особых случаев"), rec.PRS_CD);
    CheckSetLen(rec.DSUN_CD_SET_SOP, cDsUnCdSetMax, QStringLiteral("Набор кодов сопутствующих заболеваний"),
                rec.PRS_CD);
    CheckSetLen(rec.DSUN_CD_SET_OSL, cDsUnCdSetMax, QStringLiteral("Набор кодов осложняющих заболеваний"),
                rec.PRS_CD);
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
  try {
    TIBSQL& q = Stmt(FInsert, FDtMdObj->IBTrWrite(), InsertSql());
    // The prepared statement serves row after row, so every parameter is set anew for each record.
    for (const TRowColumn& c : RowColumns()) q.ParamByName(QLatin1String(c.Name)).SetAsVariant(c.Value(rec));
    q.ExecQuery();
    q.Close();
    return true;
  } catch (const std::exception& e) {
    FLastError = FailedSqlText(e, InsertSql());
    return false;
  }
}

// Finds the policy for a payment type, first for the person, then for prsCdPar. Problems are
// appended to errors, which is not cleared here. On return policies holds at least one entry: if
// nothing usable was found, or no payment type was given, it carries just the person's code, so
// callers can loop without a special case.
void TDtMdOssidIB::GetPrsPolicyLst(int prsCd, const QVariant& tppCd, QStringList& errors,
                                   std::vector<TPrsPolicy>& policies, const QVariant& prsCdPar, const QDate& date) {
  policies.clear();
  try {
    if (IsGiven(tppCd)) {
      const TGlbVar* glb = GlbVarGet(FDtMdObj);
      const int tpp = tppCd.toInt();
      // Decides only whether the region type is taken over from the policy; insurer and region are
      // taken for the other payment types too.
      const bool omsOrBudget = tpp == glb->TppCdOms || tpp == glb->TppCdBudget;
      TIBSQL& q = Stmt(FPolicy, FDtMdObj->IBTrRead(),
                       QStringLiteral("SELECT * FROM GET_PRS_POLICY(:PRS_CD, :TPP_CD, :DT)"));
      // Runs the lookup for one owner and leaves the cursor open on its first row, which is read
      // further down. It closes first because the second attempt reuses the same statement.
      auto run = [&](const QVariant& owner) {
        q.Close();
        q.ParamByName(QStringLiteral("PRS_CD")).SetAsVariant(owner);
        // The budget payment type has its policies searched under the OMS code.
        q.ParamByName(QStringLiteral("TPP_CD")).SetAsInteger(tpp == glb->TppCdBudget ? glb->TppCdOms : tpp);
        q.ParamByName(QStringLiteral("DT")).SetAsDate(date);
        q.ExecQuery();
        return !q.Eof();
      };
      QVariant owner = prsCd;
      bool found = run(owner);
      if (!found && IsGiven(prsCdPar)) {
        owner = prsCdPar;
        found = run(owner);
      }
      if (found) {
        TPrsPolicy p;
        p.PrsCd = owner;
        p.PrsInsId = q.FieldByName(QStringLiteral("PRSINS_ID")).AsVariant();
        QVariant inscCd;
        // A policy without an insurer is accepted with its id and owner alone; there is no
        // activity period to test.
        if (q.FieldByName(QStringLiteral("INSC_CD")).IsNull()) {
          policies.push_back(p);
        } else if (GetActiveInsCmp(q, inscCd, date)) {
          // The policy row can still be read here because GetActiveInsCmp runs its own search on a
          // different statement. The region comes from the policy row even if the insurer was
          // replaced by a successor.
          p.RgnCd = q.FieldByName(QStringLiteral("RGN_CD")).AsVariant();
          if (omsOrBudget) p.RgnTpCd = q.FieldByName(QStringLiteral("RGNTP_CD")).AsVariant();
          p.InscCd = inscCd;
          policies.push_back(p);
        } else {
          errors << LostInsurerLine(prsCd);
        }
      }
      q.Close();
    }
  } catch (const std::exception& e) {
    // The list never fails the row: what went wrong is one more line.
    errors << ExceptionMessage(e);
  }
  // Also reached after an error or a lost insurer, both of which leave the list empty.
  if (policies.empty()) {
    TPrsPolicy p;
    p.PrsCd = prsCd;
    policies.push_back(p);
  }
}

// Kind 0 copies region and region type from the policy, kind 1 uses the given region. With any
// other kind, or Null, the record keeps the region it already has.
void TDtMdOssidIB::SetRowRegion(const QVariant& rgnSelTp, const TPrsPolicy& policy, const QVariant& dirRgnCd,
                                TOssidRec& rec) {
  switch (int(VarToIntDef(rgnSelTp, -1))) {
    case 0:
      rec.RGN_CD = policy.RgnCd;
      rec.RGNTP_CD = policy.RgnTpCd;
      break;
    case 1: {
      // Both fields are settled before the lookup, so without a given region they end as Null and
      // not as leftovers. A region that is not in the table keeps its code and gets a Null type.
      rec.RGN_CD = IsGiven(dirRgnCd) ? dirRgnCd : VarNull();
      rec.RGNTP_CD = VarNull();
      if (!IsGiven(dirRgnCd)) break;
      TIBSQL& q = Stmt(FRgnTp, FDtMdObj->IBTrRead(), QStringLiteral("SELECT RGNTP_CD FROM REGION WHERE RGN_CD = :RGN_CD"));
      q.ParamByName(QStringLiteral("RGN_CD")).SetAsVariant(dirRgnCd);
      rec.RGNTP_CD = FirstValue(q);
      break;
    }
    default: break;
  }
}

QString TDtMdOssidIB::LostInsurerLine(int prsCd) {
  return QStringLiteral("Не найдена активная СМО для пациента с кодом: %1").arg(prsCd);
}

// Yields the insurer valid on the date: the policy's own if the date lies in its period, both end
// days included, otherwise an active successor. With a period from 1 January to 30 June, 30 June
// still gives the policy's insurer and 1 July leads to the search. On false inscCd is Null.
bool TDtMdOssidIB::GetActiveInsCmp(const TIBSQL& policy, QVariant& inscCd, const QDate& date) {
  inscCd = VarNull();
  const QVariant beg = policy.FieldByName(QStringLiteral("INSC_DT_BEG")).AsVariant();
  const QVariant end = policy.FieldByName(QStringLiteral("INSC_DT_END")).AsVariant();
  // Active from its begin date (an insurer without one is not) to its end, if any.
  if (IsGiven(beg) && beg.toDate() <= date && (!IsGiven(end) || date <= end.toDate())) {
    inscCd = policy.FieldByName(QStringLiteral("INSC_CD")).AsVariant();
    return true;
  }
  const QVariant dlg = policy.FieldByName(QStringLiteral("INSC_ID_DLG")).AsVariant();
  // Without this id there is nothing to start the successor search from.
  if (!IsGiven(dlg)) return false;
  TIBSQL& q = Stmt(FInsCmp, FDtMdObj->IBTrRead(), ActiveSuccessorSql(QStringLiteral(":INSC_CD"), QStringLiteral(":DT")));
  q.ParamByName(QStringLiteral("INSC_CD")).SetAsVariant(dlg);
  q.ParamByName(QStringLiteral("DT")).SetAsDate(date);
  inscCd = FirstValue(q);
  return !VarIsNull(inscCd);
}

// There is one holder for each variant because the statement text depends on useExt and Stmt keeps
// the first text it was given. No matching row gives Null; errors go to the caller.
void TDtMdOssidIB::GetPrsCrdNmb(int prsCd, const QVariant& podrId, QVariant& crdNmb, bool useExt) {
  TIBSQL& q = Stmt(useExt ? FCrdNmbExt : FCrdNmb, FDtMdObj->IBTrRead(),
                   PrsCrdNmbSql(useExt, QStringLiteral(":PRS_CD"), QStringLiteral(":PODR_ID")));
  q.ParamByName(QStringLiteral("PRS_CD")).SetAsInteger(prsCd);
  q.ParamByName(QStringLiteral("PODR_ID")).SetAsVariant(podrId);
  crdNmb = FirstValue(q);
}

// True means that the search ran, not that something was found: with no matching row the id is
// Null. False is returned for an error alone, with its text in FLastError.
bool TDtMdOssidIB::GetPrsPrvlg(int prsCd, QVariant& prsPrvlgId, const QDate& date) {
  prsPrvlgId = VarNull();
  try {
    TIBSQL& q = Stmt(FPrvlg, FDtMdObj->IBTrRead(), PrsPrvlgSql(QStringLiteral(":PRS_CD"), QStringLiteral(":DT")));
    q.ParamByName(QStringLiteral("PRS_CD")).SetAsInteger(prsCd);
    q.ParamByName(QStringLiteral("DT")).SetAsDate(date);
    prsPrvlgId = FirstValue(q);
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

// Tries two ways in turn: the direct lookup by department, service group, service and speciality,
// then the rule, which is asked only if the first gave Null. If the rule fails too, its message
// ends up in FLastError and the result is false.
bool TDtMdOssidIB::GetMdHlpTp(const QVariant& podrId, const QVariant& uslGrpCd, QVariant& mdHlpTpId,
                              const QVariant& uslIdOssid, const QVariant& mdPrsSetId) {
  mdHlpTpId = VarNull();
  FLastError.clear();
  try {
    TIBSQL& q = Stmt(FMainSpc, FDtMdObj->IBTrRead(), MainSpcSql());
    q.ParamByName(QStringLiteral("MDPRSSET_ID")).SetAsVariant(mdPrsSetId);
    q.ExecQuery();
    // A set without a main speciality goes on with 0 for both codes, whereas ids that are not
    // given become -1 below.
    const int mdSpcId = q.Eof() ? 0 : q.Fields(0).AsInteger();
    const int v021 = q.Eof() ? 0 : q.Fields(1).AsInteger();
    q.Close();
    TMdHlpTpVars vars(FDtMdObj);
    QString err;
    const int podr = int(VarToIntDef(podrId, -1)), grp = int(VarToIntDef(uslGrpCd, -1));
    const int usl = int(VarToIntDef(uslIdOssid, -1));
    vars.GetMdHlpTp(podr, grp, err, mdHlpTpId, usl, mdSpcId);
    if (VarIsNull(mdHlpTpId)) {
      const TGlbVar* glb = GlbVarGet(FDtMdObj);
      if (!vars.GetMdHlpTpByRule(grp, v021, err, mdHlpTpId, glb->IsLinkPerson, glb->IsMdhlpDaystacSpec, usl))
        throw Exception(err);
    }
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

// Has no result to test: an error is reported to the user, and like an unknown set it leaves descr
// empty.
void TDtMdOssidIB::GetMdPrsSetDescr(const QVariant& mdPrsSetId, QString& descr) {
  descr.clear();
  try {
    TIBSQL& q = Stmt(FSetDescr, FDtMdObj->IBTrRead(),
                     QStringLiteral("SELECT MDPRSSET_DESCR FROM MEDPERSSET WHERE MDPRSSET_ID = :MDPRSSET_ID"));
    q.ParamByName(QStringLiteral("MDPRSSET_ID")).SetAsVariant(mdPrsSetId);
    const QVariant v = FirstValue(q);
    if (!VarIsNull(v)) descr = v.toString();
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
}

// ---- header items ----

namespace {
// The period of a month (year * 100 + month) for a start day and month kind;
// a month that does not exist raises the period routine's text.
void ItemPeriod(int ossidHdId, int dayBeg, int monthKind, QDate& beg, QDate& end) {
  // The period routine takes year and month as one number with the month in the decimals: 202403
  // becomes 2024 + 0.03 = 2024.03. The same value is passed for both ends, so the period covers a
  // single month.
  const double ym = (ossidHdId / 100) + (ossidHdId % 100) / 100.0;
  QString msg;
  if (!MonthPeriodByDayBeg(dayBeg, monthKind, beg, ym, ym, end, msg)) throw Exception(msg);
}

QString YearMonthText(int ossidHdId) {
  // The month is padded to two digits, so 202403 reads "2024.03".
  return QStringLiteral("%1.%2").arg(ossidHdId / 100, 4, 10, QLatin1Char('0')).arg(ossidHdId % 100, 2, 10, QLatin1Char('0'));
}


// The existence tests of source data: visits, cases, courses of seller kind
// 2 that end in the period, courses of the later seller kinds that overlap
// it. The record's filter (payment type and account kind, or contract) is
// on the alias X.
QStringList ExistsSqls(bool contract) {
  // For a payment type a record counts in two ways: by its dates, unless its account kind is 1, or
  // by being attached to this very header with kind 0 or 1, whatever its dates. COALESCE makes a
  // NULL kind count as 0. So a record from an earlier month counts once it carries the header's
  // id, while one of kind 1 without that id does not, even inside the period.
  auto filter = [&](const QString& dates) {
    if (contract) return QStringLiteral("(X.CNTRCTANNX_ID IS NOT NULL) AND %1").arg(dates);
    return QStringLiteral("(X.TPP_CD = :TPP_CD) AND ((%1 AND (COALESCE(X.OSSIDACCTP_ID, 0) <> 1)) OR "
                          "((X.OSSIDHD_ID = :OSSIDHD_ID) AND (X.OSSIDACCTP_ID IN (0, 1))))")
        .arg(dates);
  };
  auto inPeriod = [](const char* column) {
    // The cast drops the time of day; otherwise a visit at 15:00 on the last day would lie after
    // DT_END and be lost.
    return QStringLiteral("(CAST(%1 AS DATE) BETWEEN :DT_BEG AND :DT_END)").arg(QLatin1String(column));
  };
  // A course whose service, day service or an operation's service is billed
  // with one of the seller kinds.
  auto courses = [&](const QString& dates, const QString& kinds) {
    auto selr = [&](const char* usl) {
      return QStringLiteral("EXISTS (SELECT 1 FROM GET_USL_ID_OSSID(%1) G WHERE G.SELR_CD IN (%2))")
          .arg(QLatin1String(usl), kinds);
    };
    return QStringLiteral("SELECT FIRST 1 1 FROM PERSCURS X WHERE (X.LPU_ID = :LPU_ID) AND %1 AND (%2 OR %3 OR "
                          "EXISTS (SELECT 1 FROM PERSCURSOPER O WHERE (O.PRSCS_ID = X.PRSCS_CD) AND %4))")
        .arg(filter(dates), selr("X.USL_ID"), selr("X.USL_ID_DAY"), selr("O.USL_ID"));
  };
  // A course without an end date counts as still running. The end is compared strictly, so a
  // course whose end equals DT_BEG is not counted as overlapping.
  const QString overlaps = QStringLiteral("((X.PRSCS_DT_BEG <= :DT_END) AND ((X.PRSCS_DT_END IS NULL) OR "
                                          "(X.PRSCS_DT_END > :DT_BEG)))");
  return {QStringLiteral("SELECT FIRST 1 1 FROM VISITUSL X INNER JOIN VISITMED V ON (V.VISMD_CD = X.VISMD_CD) "
                         "WHERE (V.LPU_ID = :LPU_ID) AND %1")
              .arg(filter(inPeriod("V.VIS_DT"))),
          QStringLiteral("SELECT FIRST 1 1 FROM PERSSLUCH X WHERE (X.LPU_ID = :LPU_ID) AND %1")
              .arg(filter(inPeriod("X.PRSSL_DT_END"))),
          courses(inPeriod("X.PRSCS_DT_END"), QStringLiteral("2")),
          courses(overlaps, contract ? QStringLiteral("5") : QStringLiteral("4, 5"))};
}
}  // namespace

// Reads follow the write transaction while one is active, so they see rows that were written there
// and not yet committed.
bool TDtMdOssidIB::OnWrite() const { return FDtMdObj->IBTrWrite()->InTransaction(); }

// Asks whether the period holds any source data and stops at the first statement that finds a row.
// A payment type that is not given selects the contract statements.
bool TDtMdOssidIB::ExistsData(int lpuId, const QVariant& tppCd, int ossidHdId, const QDate& beg, const QDate& end) {
  const bool contract = !IsGiven(tppCd);
  // Both sets of statements are built once and then shared by all calls.
  static const QStringList tppSqls = ExistsSqls(false), cntrctSqls = ExistsSqls(true);
  TSqlParams params = {{QStringLiteral("LPU_ID"), lpuId}, {QStringLiteral("DT_BEG"), beg}, {QStringLiteral("DT_END"), end}};
  // The contract statements name neither of these parameters, so they are added only for a payment
  // type.
  if (!contract) {
    params.push_back({QStringLiteral("TPP_CD"), tppCd});
    params.push_back({QStringLiteral("OSSIDHD_ID"), ossidHdId});
  }
  for (const QString& sql : contract ? cntrctSqls : tppSqls) {
    TIBSQL* q = FDtMdObj->RunShared(sql, params, OnWrite());
    const bool found = !q->Eof();
    q->Close();
    if (found) return true;
  }
  return false;
}

bool TDtMdOssidIB::ExistsTppData(int lpuId, int tppCd, int ossidHdId, const QDate& beg, const QDate& end) {
  return ExistsData(lpuId, tppCd, ossidHdId, beg, end);
}

bool TDtMdOssidIB::ExistsCntrctData(int lpuId, const QDate& beg, const QDate& end) {
  // The header id 0 is just a filler, since the contract statements do not use it.
  return ExistsData(lpuId, VarNull(), 0, beg, end);
}

// Creates the top-level items of a header: one for each payment type with source data and one,
// without a payment type, for contracts. Existing items are left alone, so a repeated run adds
// just what has become necessary since. result gets a summary for the user; on failure the message
// has already been shown and false is returned.
bool TDtMdOssidIB::PrepareOssidHdItms(int lpuId, int ossidHdId, QString& result) {
  result.clear();
  TWaitCursor cursor;
  try {
    // Spans all inserts; Commit is reached only when every item has been dealt with, so an
    // exception in between does not commit a part of them.
    TWriteScope scope(FDtMdObj->IBTrWrite());
    struct TTpp {
      int Cd, DayBeg, MonthKind;
    };
    std::vector<TTpp> tpps;
    TIBSQL* q = FDtMdObj->RunShared(
        QStringLiteral("SELECT TPP_CD, TPP_DAY_BEG, MONTHTP_ID FROM TYPEPAY ORDER BY TPP_CD"), {}, true);
    // The payment types are collected first, because the loop over them runs further queries. A
    // NULL start day is taken as 1 and a NULL month kind as -1.
    for (; !q->Eof(); q->Next())
      tpps.push_back({q->Fields(0).AsInteger(), int(VarToIntDef(q->Fields(1).AsVariant(), 1)),
                      int(VarToIntDef(q->Fields(2).AsVariant(), -1))});
    q->Close();
    const TSqlParams key = {{QStringLiteral("OSSIDHD_ID"), ossidHdId}, {QStringLiteral("LPU_ID"), lpuId}};
    // Adds an item unless the header already has one of that kind on level 0. The test uses IS NOT
    // DISTINCT FROM because the contract item has a NULL payment type: with a plain equals sign it
    // would never be found, and each run would insert another.
    auto addItem = [&](const QVariant& tppCd, const QDate& beg, const QDate& end) {
      TSqlParams params = key;
      params.push_back({QStringLiteral("TPP_CD"), tppCd});
      TIBSQL* have = FDtMdObj->RunShared(
          QStringLiteral("SELECT FIRST 1 1 FROM OSSIDHDITM WHERE (OSSIDHD_ID = :OSSIDHD_ID) AND (LPU_ID = :LPU_ID) "
                         "AND (TPP_CD IS NOT DISTINCT FROM :TPP_CD) AND (OSSIDHDITM_LEV = 0)"),
          params, true);
      const bool exists = !have->Eof();
      have->Close();
      if (exists) return;
      // The dates join the list only now, as the existence test above does not name them.
      params.push_back({QStringLiteral("DT_BEG"), beg});
      params.push_back({QStringLiteral("DT_END"), end});
      FDtMdObj
          ->RunShared(QStringLiteral("INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, OSSIDHD_ID, LPU_ID, TPP_CD, "
                                     "OSSIDHDITM_DT_BEG, OSSIDHDITM_DT_END, OSSIDHDITM_ID_PAR, RGNTP_ID, USLTP_ID, "
                                     "PRGTP_ID, OSSIDHDITM_LEV) VALUES (NULL, :OSSIDHD_ID, :LPU_ID, :TPP_CD, :DT_BEG, "
                                     ":DT_END, NULL, NULL, NULL, NULL, 0)"),
                      params, true)
          ->Close();
    };
    QDate beg, end;
    for (const TTpp& t : tpps) {
      ItemPeriod(ossidHdId, t.DayBeg, t.MonthKind, beg, end);
      if (ExistsTppData(lpuId, t.Cd, ossidHdId, beg, end)) addItem(t.Cd, beg, end);
    }
    const TGlbVar* glb = GlbVarGet(FDtMdObj);
    // Contracts have no payment type to take a period from, so the start day and month kind come
    // from the global settings.
    ItemPeriod(ossidHdId, glb->GlbvDayBeg, glb->GlbvMonthIndicBeg, beg, end);
    if (ExistsCntrctData(lpuId, beg, end)) addItem(VarNull(), beg, end);
    scope.Commit();
    // On the caller's transaction its rows are not committed yet: counted there.
    TIBSQL* cnt = FDtMdObj->RunShared(
        QStringLiteral("SELECT COUNT(*) FROM OSSIDHDITM WHERE (OSSIDHD_ID = :OSSIDHD_ID) AND (LPU_ID = :LPU_ID) AND "
                       "(OSSIDHDITM_LEV = 0) AND (COALESCE(OSSIDHDITM_CLOSED, 0) = 0)"),
        key, !scope.Owns());
    // COUNT returns a row even when nothing matches, so no end test is needed. It covers all open
    // top-level items of the header, including those from earlier runs.
    const int count = cnt->Fields(0).AsInteger();
    cnt->Close();
    result = count > 0 ? QStringLiteral("Для расчетного периода: %1 сформировано видов расчета: %2")
                             .arg(YearMonthText(ossidHdId))
                             .arg(count)
                       : QStringLiteral("Для расчетного периода: %1 нет исходных данных или нет открытых видов расчета.")
                             .arg(YearMonthText(ossidHdId));
    return true;
  } catch (const std::exception& e) {
    ShowFailureMsg(QStringLiteral("Не удалось сформировать виды расчета"), e);
    return false;
  }
}

// Reads an item and then its exceptions. On false the reason is in FLastError, and param may be
// partly filled if the second query was the one that failed, so it should not be used then.
bool TDtMdOssidIB::LoadOssidHdItmParam(int id, TOssidHdItmParam& param) {
  FLastError.clear();
  param.Excepts.clear();
  try {
    const TSqlParams key = {{QStringLiteral("ID"), id}};
    TIBSQL* q = FDtMdObj->RunShared(
        QStringLiteral("SELECT I.OSSIDHDITM_ID, I.OSSIDHD_ID, I.LPU_ID, I.TPP_CD, I.OSSIDHDITM_DT_BEG, "
                       "I.OSSIDHDITM_DT_END, I.OSSIDHDITM_EDIT_CLOSED, T.TPP_NAME FROM OSSIDHDITM I "
                       "LEFT OUTER JOIN TYPEPAY T ON (T.TPP_CD = I.TPP_CD) WHERE I.OSSIDHDITM_ID = :ID"),
        key, OnWrite());
    if (q->Eof()) {
      q->Close();
      throw Exception(QStringLiteral("Вид расчета с Id = %1 не найден").arg(id));
    }
    param.Id = q->Fields(0).AsInteger();
    param.OssidHdId = q->Fields(1).AsInteger();
    param.LpuId = int(VarToIntDef(q->Fields(2).AsVariant(), -1));
    param.TppCd = q->Fields(3).AsVariant();
    param.DtBeg = q->Fields(4).AsDate();
    param.DtEnd = q->Fields(5).AsDate();
    param.EditClosed = VarToIntDef(q->Fields(6).AsVariant(), 0) == 1;
    const QString tppName = q->Fields(7).AsString();
    q->Close();
    const QString dates = QStringLiteral("%1 - %2").arg(DateToStr(param.DtBeg), DateToStr(param.DtEnd));
    // An item without a payment type is the contract item and is described as such; otherwise the
    // text is the code, the name and the period.
    param.Descr = IsGiven(param.TppCd) ? QStringLiteral("%1, %2 (%3)").arg(param.TppCd.toInt()).arg(tppName, dates)
                                       : QStringLiteral("Услуги по договору (%1)").arg(dates);
    // Exceptions by id: the first that applies to a row decides.
    q = FDtMdObj->RunShared(
        QStringLiteral("SELECT OSSIDHDITM_ID, RGNTP_ID, USLTP_ID, PRGTP_ID, OSSIDHDITM_DT_BEG, OSSIDHDITM_DT_END "
                       "FROM OSSIDHDITM WHERE OSSIDHDITM_ID_PAR = :ID ORDER BY OSSIDHDITM_ID"),
        key, OnWrite());
    for (; !q->Eof(); q->Next()) {
      auto e = std::make_unique<TOssidHdItmExcept>();
      e->Id = q->Fields(0).AsInteger();
      e->IdPar = id;
      e->RgnTpId = q->Fields(1).AsVariant();
      e->UslTpId = q->Fields(2).AsVariant();
      e->PrgTpId = q->Fields(3).AsVariant();
      e->DtBeg = q->Fields(4).AsDate();
      e->DtEnd = q->Fields(5).AsDate();
      e->NoteRead();
      param.Excepts.push_back(std::move(e));
    }
    q->Close();
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

// Lists the items of a payment type that begin on or after the date, a Null type matching the
// contract items. The order by header id matters, because TPrsCsSegm::AssignOssidHd takes the
// first item that fits. Errors are not caught here.
void TDtMdOssidIB::LoadOssidHdItmRecLst(const QVariant& tppCd, std::vector<TOssidHdItmRec>& list, const QDate& date) {
  list.clear();
  TIBSQL* q = FDtMdObj->RunShared(
      QStringLiteral("SELECT OSSIDHD_ID, OSSIDHDITM_DT_BEG, OSSIDHDITM_DT_END FROM OSSIDHDITM "
                     "WHERE (TPP_CD IS NOT DISTINCT FROM :TPP_CD) AND (OSSIDHDITM_DT_BEG >= :DT) ORDER BY OSSIDHD_ID"),
      {{QStringLiteral("TPP_CD"), Nullable(tppCd)}, {QStringLiteral("DT"), date}}, OnWrite());
  for (; !q->Eof(); q->Next())
    list.push_back({int(VarToIntDef(q->Fields(0).AsVariant(), -1)), q->Fields(1).AsDate(), q->Fields(2).AsDate()});
  q->Close();
}

// Recalculates the item's sum from its rows marked closed (PRSSL_CLOSED = 1); with none of them
// the sum is 0, not NULL. It runs on the write transaction and leaves the commit to the caller.
bool TDtMdOssidIB::UpdOssidHdItmSm(int id) {
  FLastError.clear();
  try {
    FDtMdObj
        ->RunShared(QStringLiteral("UPDATE OSSIDHDITM SET OSSIDHDITM_SM = (SELECT COALESCE(SUM(R.USL_SM), 0) FROM "
                                   "REESTR R WHERE (R.OSSIDHDITM_ID = :ID) AND (R.PRSSL_CLOSED = 1)) "
                                   "WHERE OSSIDHDITM_ID = :ID"),
                    {{QStringLiteral("ID"), id}}, true)
        ->Close();
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

// ---- gathering of visit services ----

int TDtMdOssidIB::SelectVisitServices(const TOssidHdItmParam& item, int& caseCounter) {
  // Declared first so that it lives through both the staging and the selection and is destroyed
  // after them.
  const TVisitMonthKeep keep(*this);
  StageVisitMonth(item);
  return FillSelection("OSSID_VISSEL_FILL", item, caseCounter);
}

// Makes sure the month's visit data is staged for this item. Staged data is reused if institution,
// dates and header are the same and it was either used in the current calculation already or its
// sources have not changed since. Otherwise it is cleared and read again.
void TDtMdOssidIB::StageVisitMonth(const TOssidHdItmParam& item) {
  const TVisitMonth month{item.LpuId, GetOssidHdItmBeg(item), GetOssidHdItmEnd(item), item.OssidHdId};
  if (FVisitMonth && FVisitMonth->Window == month &&
      (FVisitMonth->Calc == FCalcNo || !VisitSourcesChanged(*FVisitMonth, Nullable(item.TppCd)))) {
    // Marks the data as belonging to this calculation, so its next item with the same window skips
    // the source check.
    FVisitMonth->Calc = FCalcNo;
    return;
  }
  // Another window, or the window changed since an earlier item's
  // transaction read it, goes first. Rows a failed clearing left are of an
  // earlier staging number, so the reads pass them by; the next clearing
  // takes them.
  if (FVisitMonth) {
    // Forgotten before the table is cleared: if the clearing throws, no record is left that would
    // let a later call reuse those rows.
    FVisitMonth.reset();
    ClearTables({"OSSID_VISMON"});
  }
  TIBSQL* q = RunOnWrite(QStringLiteral("SELECT ROWS_CNT, SRC_TX, STG_TM FROM OSSID_VISMON_FILL(:LPU_ID, :DT_BEG, :DT_END, "
                                        ":OSSIDHD_ID)"),
                         {{QStringLiteral("LPU_ID"), month.LpuId},
                          {QStringLiteral("DT_BEG"), month.Beg},
                          {QStringLiteral("DT_END"), month.End},
                          {QStringLiteral("OSSIDHD_ID"), month.OssidHdId}});
  // These two marks come from the staging procedure itself and are what VisitSourcesChanged later
  // compares against.
  const qint64 srcTx = q->Fields(1).AsInt64();
  const QDateTime stgTm = q->Fields(2).AsDateTime();
  q->Close();
  // Set last, so a failed staging is not remembered as usable.
  FVisitMonth = TVisitMonthStaged{month, srcTx, stgTm, FCalcNo};
}

// Tells whether staged data may be outdated: it is more than a day old, or a change was recorded
// from transaction SrcTx on that concerns all payment types or this one. With SrcTx 500, changes
// of transactions 500 and 730 count and one of 499 does not. The age is measured by the database
// clock, and the one-row table RDB$DATABASE turns the condition into a row or none.
bool TDtMdOssidIB::VisitSourcesChanged(const TVisitMonthStaged& staged, const QVariant& tppCd) {
  TIBSQL* q = RunOnWrite(QStringLiteral("SELECT FIRST 1 1 FROM RDB$DATABASE WHERE (CAST(:STG_TM AS TIMESTAMP) < "
                                        "DATEADD(-1 DAY TO CURRENT_TIMESTAMP)) OR EXISTS (SELECT 1 FROM OSSID_SRCCHG C "
                                        "WHERE (C.TX_ID >= :SRC_TX) AND ((C.ALL_TPP = 1) OR (C.TPP_CD IS NOT DISTINCT "
                                        "FROM :TPP_CD)))"),
                         {{QStringLiteral("STG_TM"), staged.StgTm},
                          {QStringLiteral("SRC_TX"), staged.SrcTx},
                          {QStringLiteral("TPP_CD"), tppCd}});
  const bool changed = !q->Eof();
  q->Close();
  return changed;
}

// Drops the staged month without letting an error out. The memory of it goes first, so even if the
// rows cannot be deleted they are not reused.
void TDtMdOssidIB::ClearVisitMonth() noexcept {
  FVisitMonth.reset();
  try {
    TWriteScope scope(FDtMdObj->IBTrWrite());
    ClearTables({"OSSID_VISMON"});
    scope.Commit();
  } catch (const std::exception&) {
    // The next staging empties the table first.
  }
}

// Runs a selection procedure for the item and returns its row count. caseCounter is both input and
// output: the procedure gets it as the base for its numbering, and it then grows by the rows
// selected, so that the next selection continues from there. The procedure name is pasted into the
// SQL text and must be a fixed one from the code.
int TDtMdOssidIB::FillSelection(const char* procedure, const TOssidHdItmParam& item, int& caseCounter, int selrCd) {
  // The selection numbers its rows in a loop of the engine: one INSERT
  // numbering by a window function sorts and buffers the rows once more
  // and takes longer than the loop and its writes.
  TSqlParams params = {{QStringLiteral("CASE_BASE"), caseCounter},
                       {QStringLiteral("DT_BEG"), GetOssidHdItmBeg(item)},
                       {QStringLiteral("DT_END"), GetOssidHdItmEnd(item)},
                       {QStringLiteral("OSSIDHD_ID"), item.OssidHdId},
                       {QStringLiteral("LPU_ID"), item.LpuId},
                       {QStringLiteral("EDIT_CLOSED"), item.EditClosed ? 1 : 0},
                       {QStringLiteral("TPP_CD"), Nullable(item.TppCd)}};
  // A seller kind of 0 means the procedure takes none. The parameter and its placeholder in the
  // text depend on the same test and must stay in step.
  if (selrCd) params.push_back({QStringLiteral("SELR_CD"), selrCd});
  TIBSQL* q = FDtMdObj->RunShared(QStringLiteral("SELECT ROWS_CNT FROM %1(:CASE_BASE, :DT_BEG, :DT_END, :OSSIDHD_ID, "
                                                 ":LPU_ID, :EDIT_CLOSED, :TPP_CD%2)")
                                      .arg(QLatin1String(procedure), selrCd ? QStringLiteral(", :SELR_CD") : QString()),
                                  params, true);
  const int rows = q->Fields(0).AsInteger();
  q->Close();
  // From a counter of 120, a selection of 30 rows leaves 150 as the base of the next one.
  caseCounter += rows;
  return rows;
}
