/*
 * Writes the registry rows of one item's courses by plain loops, one query per question and one
 * WriteOssidRow per row. RefRows and First do the reading. Each of the two loaders selects
 * courses, works out diagnoses, payment type and policies, and hands finished records to the
 * module. A record is built once and then altered in place from day row to closing row, so the
 * order of the assignments matters. The case counter belongs to the caller and goes on from the
 * value it comes with. A refused write is thrown as an exception and leaves the loader as false
 * with a text.
 */
#include "OssidCoursesRef.h"

#include "AppHandlers.h"
#include "DMObj.h"
#include "DMOssidIB.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "OssidHdItm.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <algorithm>
#include <map>

namespace {
// An unset QVariant and a database Null both count as not given, so the test serves result columns
// as well as record fields that were never filled.
bool IsGiven(const QVariant& v) { return v.isValid() && !VarIsNull(v); }

using TRow = TRefRow;

// Gives the one value of a one-column select, or Null when there is no row. A row is a map sorted
// by column name, so with several columns this would be the alphabetically first one, not the
// first one selected.
QVariant First(TDtMdObj* dtMdObj, const QString& sql, const std::vector<std::pair<QString, QVariant>>& params) {
  const auto rows = RefRows(dtMdObj, sql, params);
  return rows.empty() ? VarNull() : rows.front().begin()->second;
}

// Null becomes an invalid date, which the loaders read as a course without an end.
QDate DateOf(const QVariant& v) { return IsGiven(v) ? v.toDate() : QDate(); }
}  // namespace

// The result is copied whole and the query closed before returning, because the callers run
// further selects and writes while they walk the rows. Of two columns with the same name the later
// one wins, so columns joined to C.* need an alias of their own, as CS_OSSID and D_OSSID have.
std::vector<TRefRow> RefRows(TDtMdObj* dtMdObj, const QString& sql, const std::vector<std::pair<QString, QVariant>>& params) {
  std::vector<TRefRow> rows;
  TIBSQL* q = dtMdObj->RunShared(sql, params, true);
  for (; !q->Eof(); q->Next()) {
    TRefRow r;
    // The key is upper case because callers look columns up with at() and upper-case names; a name
    // that is not there throws instead of giving Null.
    for (int i = 0; i < q->FieldCount(); ++i) r[q->Fields(i).Name().toUpper()] = q->Fields(i).AsVariant();
    rows.push_back(r);
  }
  q->Close();
  return rows;
}

// Collects the course codes first, then handles each code as one case with its child courses. Rows
// written before a failure are not taken back here, and the counter already includes the case that
// failed, so after false the caller has to deal with both.
bool LoadCoursesByRow(TDtMdOssidIB& module, TDtMdObj* dtMdObj, const TOssidHdItmParam& item, int selrCd,
                      QStringList& errors, int& caseCounter, QString& lastError) {
  lastError.clear();
  const TGlbVar* glb = GlbVarGet(dtMdObj);
  const QDate winBeg = GetOssidHdItmBeg(item), winEnd = GetOssidHdItmEnd(item);
  // For kind 2 a course belongs to the window in which it ended, both bounds included. An open
  // course fails BETWEEN and can come in only through the header branch of the condition or as a
  // child of a chosen course.
  const QString date2 = QStringLiteral("(C.PRSCS_DT_END BETWEEN :WB AND :WE)");
  // For the other kinds an overlap is enough. With WB = 1 March and WE = 31 March a course that
  // began on 31 March is taken, while one that ended on 1 March is not, as the end has to be later
  // than WB.
  const QString date5 =
      QStringLiteral("((C.PRSCS_DT_END IS NULL) OR (C.PRSCS_DT_END > :WB)) AND (C.PRSCS_DT_BEG <= :WE)");
  // A closed course qualifies in two ways: by its dates, if it has no header and its account type
  // is not 1, or whatever its dates, if it already carries this header with account type 0 or 1.
  // Kind 2 also lets in courses that have an operation, whatever their service.
  const QString cond =
      QStringLiteral("WHERE (C.PRSCS_CLOSED = 1) AND (((%1) AND (COALESCE(C.OSSIDACCTP_ID, 0) <> 1) AND "
                     "(C.OSSIDHD_ID IS NULL)) OR ((C.OSSIDHD_ID = :HD) AND (C.OSSIDACCTP_ID IN (0, 1)))) AND "
                     "(C.LPU_ID = :LPU) AND ((:EC = 0) OR (C.PRSCS_EDIT_CLOSED = 1)) AND "
                     "(C.TPP_CD IS NOT DISTINCT FROM :TPP) AND ((GC.SELR_CD = :SK) OR (GD.SELR_CD = :SK)%2)")
          .arg(selrCd == 2 ? date2 : date5,
               selrCd == 2 ? QStringLiteral(" OR EXISTS (SELECT 1 FROM PERSCURSOPER O WHERE O.PRSCS_ID = C.PRSCS_CD)")
                           : QString());
  // EC = 0 switches the test of PRSCS_EDIT_CLOSED off. An unset payment type is sent as Null,
  // which IS NOT DISTINCT FROM matches with courses that have none; a plain equality would find
  // nothing.
  const std::vector<std::pair<QString, QVariant>> params = {
      {QStringLiteral("WB"), winBeg},           {QStringLiteral("WE"), winEnd},
      {QStringLiteral("HD"), item.OssidHdId},   {QStringLiteral("LPU"), item.LpuId},
      {QStringLiteral("EC"), item.EditClosed ? 1 : 0},
      {QStringLiteral("TPP"), item.TppCd.isValid() ? item.TppCd : VarNull()},
      {QStringLiteral("SK"), selrCd}};
  // The left joins on a condition that is true keep a course for which the service procedure
  // returns no row; its columns are then Null.
  const QString from = QStringLiteral("FROM PERSCURS C LEFT OUTER JOIN GET_USL_ID_OSSID(C.USL_ID) GC ON (1 = 1) "
                                      "LEFT OUTER JOIN GET_USL_ID_OSSID(C.USL_ID_DAY) GD ON (1 = 1) ");
  // Two passes, numbered in their order: the closed top courses, then the
  // parents of the closed children, each parent once (one already taken as
  // a top course is not taken again); each pass by course code.
  std::vector<int> codes;
  for (const TRow& r : RefRows(dtMdObj, QStringLiteral("SELECT DISTINCT C.PRSCS_CD AS CD %1 %2 AND (C.PRSCS_ID_PAR IS NULL) "
                                                    "ORDER BY 1")
                                           .arg(from, cond), params))
    codes.push_back(r.at("CD").toInt());
  // The order of the codes fixes the case numbers. With top courses 10 and 20 and closed children
  // of 5 and 20 the list becomes 10, 20, 5, so course 5 gets the last number although its code is
  // the lowest.
  for (const TRow& r : RefRows(dtMdObj, QStringLiteral("SELECT DISTINCT C.PRSCS_ID_PAR AS CD %1 %2 AND "
                                                    "(C.PRSCS_ID_PAR IS NOT NULL) ORDER BY 1")
                                           .arg(from, cond), params))
    if (std::find(codes.begin(), codes.end(), r.at("CD").toInt()) == codes.end()) codes.push_back(r.at("CD").toInt());
  // Declared outside the try block so that the error text can name the patient being worked on; it
  // stays 0 until a first course row has been read.
  int prsCd = 0;
  try {
    for (int code : codes) {
      // Raised once per code, so a parent course and its children share one OSSID_CASE_ID.
      ++caseCounter;
      // Reads the course together with its direct children. The selection conditions are not
      // repeated, so a child comes along even if it would not have been chosen itself; what
      // finally reaches the registry is decided row by row in write.
      const auto courses = RefRows(
          dtMdObj,
          QStringLiteral("SELECT C.*, UUID_TO_CHAR(C.PRSCS_UUID) AS CS_UUID, GC.USL_ID_OSSID AS CS_OSSID, GC.USLTP_ID AS CS_USLTP, GC.PRGTP_ID AS CS_PRGTP, "
                         "GC.SELR_CD AS CS_SELR, GC.USLGRP_CD AS CS_GRP, GD.USL_ID_OSSID AS D_OSSID, GD.SELR_CD AS D_SELR, "
                         "G.USLGRP_FIRST_LAST_ONE_DAY AS FLOD, G.USLGRP_PRSCS_DT_SEL AS DTSEL, DR.LPU_ID AS DIR_LPU, "
                         "DR.RGN_CD AS DIR_RGN, A.CNTRCT_ID AS K_ID, K.CNTRCT_POLICY_OMS_REQ AS K_OMS, "
                         "K.CNTRCTTP_ID AS K_TP, K.TPP_ID AS K_TPP, (SELECT FIRST 1 Onc.PRSSLONC_ID FROM PERSSLONC Onc "
                         "WHERE Onc.PRSCS_ID = C.PRSCS_CD ORDER BY 1) AS ONC %1 LEFT OUTER JOIN USLGRP G ON "
                         "(G.USLGRP_CD = GC.USLGRP_CD) LEFT OUTER JOIN PERSDIR DR ON (DR.PRSDIR_CD = C.PRSDIR_CD) "
                         "LEFT OUTER JOIN CONTRACTANNX A ON (A.CNTRCTANNX_ID = C.CNTRCTANNX_ID) LEFT OUTER JOIN "
                         "CONTRACT K ON (K.CNTRCT_ID = A.CNTRCT_ID) WHERE (C.PRSCS_CD = :CD) OR (C.PRSCS_ID_PAR = :CD) "
                         "ORDER BY C.PRSCS_CD")
              .arg(from),
          {{QStringLiteral("CD"), code}});
      for (const TRow& c : courses) {
        const int cd = c.at("PRSCS_CD").toInt();
        prsCd = int(VarToIntDef(c.at("PRS_CD"), -1));
        QVariant ds = First(dtMdObj, QStringLiteral("SELECT FIRST 1 DSUN_CD FROM GET_PRSCS_DGNS(:CD, 1, 1)"),
                            {{QStringLiteral("CD"), cd}});
        const QVariant mainDs = ds;
        // The second diagnosis column depends on the first, so it is looked up only when a
        // diagnosis was found and is Null otherwise.
        const QVariant dsch = IsGiven(ds) ? First(dtMdObj,
                                                  QStringLiteral("SELECT FIRST 1 DSCH_CD FROM PERSCURSDIAGNSEND WHERE "
                                                                 "(PRSCS_ID = :CD) AND (DSUN_CD = :DS)"),
                                                  {{QStringLiteral("CD"), cd}, {QStringLiteral("DS"), ds}})
                                          : VarNull();
        QVariant sop, osl;
        module.GetCourseDgnsSets(cd, 1, sop, osl);
        const bool contract = IsGiven(c.at("CNTRCTANNX_ID"));
        // A course under a contract annex is written without a payment type, which also keeps it
        // out of the omsOrBudget steps below.
        const QVariant tpp = contract ? VarNull() : c.at("TPP_CD");
        const QDate beg = DateOf(c.at("PRSCS_DT_BEG")), end = DateOf(c.at("PRSCS_DT_END"));
        QVariant lt = c.at("TPP_CD");
        // The policies are looked up for the day the course ended, or for the window's end while
        // it is open. A contract course uses its begin instead.
        QDate polDt = end.isValid() ? end : winEnd;
        if (contract) {
          polDt = beg;
          // The policy type for a contract: the OMS type if the contract demands such a policy,
          // else the contract's own payment type if the contract is of type 2 and has one, else
          // Null.
          lt = VarToIntDef(c.at("K_OMS"), 0) == 1 ? QVariant(int(glb->TppCdOms))
               : (VarToIntDef(c.at("K_TP"), 0) == 2 && IsGiven(c.at("K_TPP"))) ? c.at("K_TPP")
                                                                                : VarNull();
        }
        std::vector<TPrsPolicy> policies;
        module.GetPrsPolicyLst(prsCd, lt, errors, policies, c.at("PRS_ID_PAR"), polDt);
        const QVariant spc = First(dtMdObj, QStringLiteral("SELECT SPCOCCUR_CD_SET FROM GET_PRSCSSPCOCCUR_CD_SET(:CD)"),
                                   {{QStringLiteral("CD"), cd}});
        const bool day = IsGiven(c.at("USL_ID_DAY"));
        const bool omsOrBudget = IsGiven(tpp) && (tpp.toInt() == glb->TppCdOms || tpp.toInt() == glb->TppCdBudget);
        // Fills the columns that day, closing and operation rows have in common, from the current
        // course and one policy entry. Service, dates, diagnoses, quantity and payment type are
        // left to the caller, which sets them after this call.
        auto base = [&](TOssidRec& rec, const TPrsPolicy& p) {
          TDtMdOssidIB::InitOssidRec(rec);
          rec.OSSIDHD_ID = item.OssidHdId;
          rec.OSSIDHDITM_ID = item.Id;
          rec.OSSID_CASE_ID = caseCounter;
          rec.PRS_CD = prsCd;
          module.SetRowRegion(c.at("RGNSELTP_ID"), p, c.at("DIR_RGN"), rec);
          rec.INSC_CD = p.InscCd;
          rec.PRSINS_ID = p.PrsInsId;
          rec.PRSCS_CD = cd;
          rec.PRSCS_ID_PAR = c.at("PRSCS_ID_PAR");
          rec.PRSDIR_CD = c.at("PRSDIR_CD");
          rec.MDHLPFRM_ID = c.at("MDHLPFRM_ID");
          rec.OSSIDACCTP_ID = qint16(VarToIntDef(c.at("OSSIDACCTP_ID"), 0));
          rec.PRSCS_NMB = c.at("PRSCS_NMB");
          rec.RSLTOBR_ID = c.at("RSLTOBR_ID");
          rec.ISHDZAB_ID = c.at("ISHDZAB_ID");
          rec.PRFMD_ID = c.at("PRFMD_ID");
          rec.CNTRCT_ID = c.at("K_ID");
          rec.CNTRCTANNX_ID = c.at("CNTRCTANNX_ID");
          rec.PODR_ID = c.at("PODR_ID");
          rec.VISMD_CNT = 0;
          rec.LPU_ID_DIR = c.at("DIR_LPU");
          rec.PRSCRD_NMB_EXT = c.at("PRSCS_HIST_NMB");
          rec.OSSID_SL_UUID = c.at("CS_UUID");
          rec.USLTP_ID = c.at("CS_USLTP");
          rec.PRGTP_ID = c.at("CS_PRGTP");
        };
        // A row that does not belong to the item is passed over without an error. A failed write
        // throws, which is the way out of the nested loops to the catch below.
        auto write = [&](const TOssidRec& rec) {
          if (IsRowInOssidHdItm(rec, item) && !module.WriteOssidRow(rec)) throw Exception(module.LastError());
        };
        // The day rows and the closing row are written anew for every policy entry, so a course
        // with ten days and two entries offers 22 rows.
        for (const TPrsPolicy& p : policies) {
          // With neither a course service nor a day service there is nothing to bill here for any
          // entry; the course can still give operation rows below.
          if (!IsGiven(c.at("USL_ID")) && !day) break;
          TOssidRec rec;
          base(rec, p);
          rec.PRS_CD_PAR = int(VarToIntDef(p.PrsCd, -1));
          rec.USL_ID = day ? c.at("USL_ID_DAY") : c.at("USL_ID");
          rec.USL_ID_OSSID = day ? c.at("D_OSSID") : c.at("CS_OSSID");
          rec.SELR_CD = qint16(VarToIntDef(day ? c.at("D_SELR") : c.at("CS_SELR"), -1));
          // A day service takes precedence over the course's own and has no MDPRSSET_ID. Because
          // of that Null the GetMdHlpTp call further down is not reached for day services.
          rec.MDPRSSET_ID = day ? VarNull() : c.at("MDPRSSET_ID");
          rec.DSUN_CD = ds;
          rec.DSCH_CD = dsch;
          rec.DSUN_CD_SET_SOP = sop;
          rec.DSUN_CD_SET_OSL = osl;
          rec.SPCOCCUR_CD_SET = spc;
          rec.VISUSL_QTY = 1;
          rec.TPP_CD = tpp;
          rec.OSSID_REHAB = VarToIntDef(c.at("PRSCS_REHAB"), 0) != 0;
          rec.OSSID_USL_UUID = c.at("CS_UUID");
          std::vector<QDate> days;
          if (selrCd == 2) {
            rec.DT_BEG = beg;
            // For kind 2 the row keeps the course's full dates, even when it began before the
            // window.
            rec.DT_END = end.isValid() ? end : winEnd;
            if (VarToIntDef(c.at("DTSEL"), 0) == 1) {
              for (const TRow& d : RefRows(dtMdObj, QStringLiteral("SELECT PRSCSDT_DT FROM PERSCURSDT WHERE PRSCS_ID = "
                                                                ":CD ORDER BY 1"),
                                        {{QStringLiteral("CD"), cd}}))
                days.push_back(d.at("PRSCSDT_DT").toDate());
              // Where the service group works with listed dates and the course has none, this
              // entry gets neither day rows nor a closing row.
              if (days.empty()) continue;
            } else {
              // A flag of 1, or no flag, counts the first and last day as one. A course from 4 to
              // 10 March then has 6 days; with flag 0 it has 7.
              const int extra = (!IsGiven(c.at("FLOD")) || c.at("FLOD").toInt() == 1) ? 0 : 1;
              int n = int(beg.daysTo(end.isValid() ? end : winEnd)) + extra;
              // A course that begins and ends on the same day comes to 0 days without the extra
              // one, and is still billed as one day.
              if (n < 1) n = 1;
              for (int i = 0; i < n; ++i) days.push_back(beg.addDays(i));
            }
          } else {
            // For the other kinds the row covers only the part inside the window, so a course
            // lasting several months gives each month its own share.
            rec.DT_BEG = std::max(beg, winBeg);
            int extra;
            if (end.isValid() && end <= winEnd) {
              rec.DT_END = end;
            } else {
              rec.DT_END = winEnd;
              // A course that goes on past the window is billed with its current diagnoses. If
              // there is no current main diagnosis the earlier one stays, while the two sets are
              // replaced in either case.
              const QVariant cur = First(dtMdObj, QStringLiteral("SELECT FIRST 1 DSUN_CD FROM GET_PRSCS_DGNS(:CD, 0, 1)"),
                                         {{QStringLiteral("CD"), cd}});
              if (IsGiven(cur)) rec.DSUN_CD = cur;
              module.GetCourseDgnsSets(cd, 0, rec.DSUN_CD_SET_SOP, rec.DSUN_CD_SET_OSL);
            }
            // A course cut off at the window's end has not had its last day yet, so that day
            // counts whatever the flag says. From 4 March to 10 April, cut at 31 March, this gives
            // 27 + 1 = 28 days. A missing flag counts the last day here, unlike for kind 2.
            if (!end.isValid() || end < winBeg || end > winEnd)
              extra = 1;
            else
              extra = VarToIntDef(c.at("FLOD"), 0) == 1 ? 0 : 1;
            int n = int(rec.DT_BEG.daysTo(rec.DT_END)) + extra;
            if (n < 1) n = 1;
            for (int i = 0; i < n; ++i) days.push_back(rec.DT_BEG.addDays(i));
          }
          for (const QDate& d : days) {
            rec.VIS_DT = d;
            write(rec);
          }
          // The day record now turns into the closing row: no visit day, the number of days as
          // quantity, and the seller kind asked for instead of the service's own. Everything not
          // set again here carries over from the day rows.
          rec.VIS_DT = VarNull();
          rec.VISUSL_QTY = int(days.size());
          rec.PRSSL_CLOSED = 1;
          rec.PRSSLONC_ID = c.at("ONC");
          rec.SELR_CD = qint16(selrCd);
          rec.OSSID_NPL = c.at("PRSCS_NPL");
          // If PRSCS_NPL is given, its coefficient is taken, and a missing one counts as 0.
          // Without it the coefficient counts only for up to 3 days: a coefficient of 0.5 applies
          // to 3 days, while at 4 days the field keeps its initial value.
          if (IsGiven(c.at("PRSCS_NPL")))
            rec.OSSID_PAY_CF = IsGiven(c.at("PRSCS_NPL_CF")) ? c.at("PRSCS_NPL_CF").toDouble() : 0;
          else if (days.size() <= 3 && IsGiven(c.at("PRSCS_NPL_CF")))
            rec.OSSID_PAY_CF = c.at("PRSCS_NPL_CF").toDouble();
          if (IsGiven(c.at("CFDFTR2_VAL"))) rec.CFDFTR_VAL = c.at("CFDFTR2_VAL").toDouble();
          rec.CLCR_CD = (contract && day) ? 1 : 2;
          if (omsOrBudget) {
            if (VarToIntDef(c.at("PRSCS_DSP_EXISTS"), 0) == 1) rec.PRSDSP_STATE = 1;
            if (IsGiven(rec.PODR_ID) && IsGiven(c.at("CS_GRP")) && IsGiven(rec.MDPRSSET_ID) && IsGiven(rec.USL_ID_OSSID))
              module.GetMdHlpTp(rec.PODR_ID, c.at("CS_GRP"), rec.MDHLPTP_ID, rec.USL_ID_OSSID, rec.MDPRSSET_ID);
          }
          write(rec);
        }
        // Operation rows are for courses without a service of their own. A course with only a day
        // service passes this point and gets both kinds of rows.
        if (IsGiven(c.at("USL_ID"))) continue;
        const auto opers = RefRows(dtMdObj,
                                QStringLiteral("SELECT O.*, UUID_TO_CHAR(O.PRSCSOP_UUID) AS OP_UUID, G.USL_ID_OSSID AS O_OSSID FROM PERSCURSOPER O LEFT OUTER JOIN "
                                               "GET_USL_ID_OSSID(O.USL_ID) G ON (1 = 1) WHERE (O.PRSCS_ID = :CD) AND "
                                               "(O.USL_ID IS NOT NULL)"),
                                {{QStringLiteral("CD"), cd}});
        for (const TRow& o : opers) {
          TOssidRec rec;
          // Operations are written once, under the first policy entry, and not repeated per entry
          // as the day rows are.
          base(rec, policies.front());
          rec.PRS_CD_PAR = prsCd;
          rec.PRSCSOP_ID = o.at("PRSCSOP_ID");
          rec.CLCR_CD = 2;
          rec.TPP_CD = tpp;
          rec.USL_ID = o.at("USL_ID");
          rec.USL_ID_OSSID = o.at("O_OSSID");
          rec.VIS_DT = o.at("PRSCSOP_DT_BEG");
          rec.PRSSL_CLOSED = 1;
          rec.DSUN_CD = mainDs;
          rec.VISUSL_QTY = o.at("PRSCSOP_CNT");
          rec.DT_BEG = beg;
          // The row carries the dates of the whole course; the operation's own day is in VIS_DT.
          rec.DT_END = end.isValid() ? end : winEnd;
          rec.SELR_CD = 2;
          rec.MDPRSSET_ID = c.at("MDPRSSET_ID");
          rec.OSSID_USL_UUID = o.at("OP_UUID");
          write(rec);
        }
      }
    }
    return true;
  } catch (const std::exception& e) {
    lastError = QStringLiteral("%1 (PrsId = %2)").arg(ExceptionMessage(e)).arg(prsCd);
    return false;
  }
}

// Unlike LoadCoursesByRow it takes open courses too, gives every course a case number of its own
// without joining children to parents, and lets the module cut the course into segments, of which
// those of this header are billed.
bool LoadPsyCoursesByRow(TDtMdOssidIB& module, TDtMdObj* dtMdObj, const TOssidHdItmParam& item, int& caseCounter,
                         QStringList& errors, QString& lastError) {
  lastError.clear();
  const TGlbVar* glb = GlbVarGet(dtMdObj);
  const QDate winBeg = GetOssidHdItmBeg(item), winEnd = GetOssidHdItmEnd(item);
  // The branch by dates does not ask for an empty header, so a course tied to another header is
  // found again as long as it overlaps the window and its account type is not 1. An operation
  // whose service has seller kind 4 is enough to bring a course in.
  const auto courses = RefRows(
      dtMdObj,
      QStringLiteral(
          "SELECT C.*, UUID_TO_CHAR(C.PRSCS_UUID) AS CS_UUID, GC.USL_ID_OSSID AS CS_OSSID, GC.USLTP_ID AS CS_USLTP, "
          "GC.PRGTP_ID AS CS_PRGTP, GC.SELR_CD AS CS_SELR, GC.USLGRP_CD AS CS_GRP, GD.USL_ID_OSSID AS D_OSSID, "
          "DR.LPU_ID AS DIR_LPU, DR.RGN_CD AS DIR_RGN, A.CNTRCT_ID AS K_ID, K.CNTRCT_POLICY_OMS_REQ AS K_OMS "
          "FROM PERSCURS C LEFT OUTER JOIN GET_USL_ID_OSSID(C.USL_ID) GC ON (1 = 1) "
          "LEFT OUTER JOIN GET_USL_ID_OSSID(C.USL_ID_DAY) GD ON (1 = 1) "
          "LEFT OUTER JOIN PERSDIR DR ON (DR.PRSDIR_CD = C.PRSDIR_CD) "
          "LEFT OUTER JOIN CONTRACTANNX A ON (A.CNTRCTANNX_ID = C.CNTRCTANNX_ID) "
          "LEFT OUTER JOIN CONTRACT K ON (K.CNTRCT_ID = A.CNTRCT_ID) "
          "WHERE ((((C.PRSCS_DT_END IS NULL) OR (C.PRSCS_DT_END > :WB)) AND (C.PRSCS_DT_BEG <= :WE) AND "
          "(COALESCE(C.OSSIDACCTP_ID, 0) <> 1)) OR ((C.OSSIDHD_ID = :HD) AND (C.OSSIDACCTP_ID IN (0, 1)))) AND "
          "(C.LPU_ID = :LPU) AND ((GC.SELR_CD = 4) OR (GD.SELR_CD = 4) OR EXISTS (SELECT 1 FROM PERSCURSOPER O "
          "LEFT OUTER JOIN GET_USL_ID_OSSID(O.USL_ID) GO ON (1 = 1) WHERE (O.PRSCS_ID = C.PRSCS_CD) AND "
          "(GO.SELR_CD = 4))) AND ((:EC = 0) OR (C.PRSCS_EDIT_CLOSED = 1)) AND (C.TPP_CD IS NOT DISTINCT FROM :TPP) "
          "ORDER BY C.PRSCS_CD"),
      {{QStringLiteral("WB"), winBeg},
       {QStringLiteral("WE"), winEnd},
       {QStringLiteral("HD"), item.OssidHdId},
       {QStringLiteral("LPU"), item.LpuId},
       {QStringLiteral("EC"), item.EditClosed ? 1 : 0},
       {QStringLiteral("TPP"), item.TppCd.isValid() ? item.TppCd : VarNull()}});
  try {
    for (const TRow& c : courses) {
      ++caseCounter;
      const int cd = c.at("PRSCS_CD").toInt();
      const int prsCd = int(VarToIntDef(c.at("PRS_CD"), -1));
      const QVariant mainDs = First(dtMdObj, QStringLiteral("SELECT FIRST 1 DSUN_CD FROM GET_PRSCS_DGNS(:CD, 1, 1)"),
                                    {{QStringLiteral("CD"), cd}});
      const QVariant spc = First(dtMdObj, QStringLiteral("SELECT SPCOCCUR_CD_SET FROM GET_PRSCSSPCOCCUR_CD_SET(:CD)"),
                                 {{QStringLiteral("CD"), cd}});
      QVariant sop, osl;
      // The sets are read for the finished course first and replaced below if the course runs past
      // the item.
      module.GetCourseDgnsSets(cd, 1, sop, osl);
      const QDate beg = DateOf(c.at("PRSCS_DT_BEG")), end = DateOf(c.at("PRSCS_DT_END"));
      const std::vector<TPrsCsSegm> segms =
          module.PsyCourseSegments(item, beg, end, c.at("TPP_CD"), int(VarToIntDef(c.at("RSLTOBR_ID"), -1)));
      // Open or running past the item: the current diagnoses.
      QVariant ds = mainDs;
      // With an item ending on 31 March, a course that ended on that day keeps its final
      // diagnoses; one ending on 1 April takes the current ones.
      if (!end.isValid() || end > item.DtEnd) {
        const QVariant cur = First(dtMdObj, QStringLiteral("SELECT FIRST 1 DSUN_CD FROM GET_PRSCS_DGNS(:CD, 0, 1)"),
                                   {{QStringLiteral("CD"), cd}});
        if (IsGiven(cur)) ds = cur;
        module.GetCourseDgnsSets(cd, 0, sop, osl);
      }
      const bool contract = IsGiven(c.at("CNTRCTANNX_ID"));
      const QVariant tpp = contract ? VarNull() : c.at("TPP_CD");
      QDate polDt = end.isValid() ? end : item.DtEnd;
      // The policies are looked up for the end of this header's segment; with several segments the
      // last in the list decides. Without one, the course's end or the item's end stands. A
      // contract course overrides all of this with its begin.
      for (const TPrsCsSegm& s : segms)
        if (s.OssidHdId == item.OssidHdId) polDt = s.DtEnd;
      QVariant lt = c.at("TPP_CD");
      if (contract) {
        polDt = beg;
        lt = VarToIntDef(c.at("K_OMS"), 0) == 1 ? QVariant(int(glb->TppCdOms)) : VarNull();
      }
      std::vector<TPrsPolicy> policies;
      module.GetPrsPolicyLst(prsCd, lt, errors, policies, c.at("PRS_ID_PAR"), polDt);
      const bool day = IsGiven(c.at("USL_ID_DAY"));
      const bool oms = IsGiven(tpp) && tpp.toInt() == glb->TppCdOms;
      auto write = [&](const TOssidRec& rec) {
        if (IsRowInOssidHdItm(rec, item) && !module.WriteOssidRow(rec)) throw Exception(module.LastError());
      };
      for (const TPrsPolicy& p : policies) {
        TOssidRec rec;
        TDtMdOssidIB::InitOssidRec(rec);
        rec.OSSIDHD_ID = item.OssidHdId;
        rec.OSSIDHDITM_ID = item.Id;
        rec.OSSID_CASE_ID = caseCounter;
        rec.PRS_CD = prsCd;
        module.SetRowRegion(c.at("RGNSELTP_ID"), p, c.at("DIR_RGN"), rec);
        rec.INSC_CD = p.InscCd;
        rec.PRSINS_ID = p.PrsInsId;
        rec.PRSCS_CD = cd;
        rec.PRSCS_ID_PAR = c.at("PRSCS_ID_PAR");
        rec.PRSDIR_CD = c.at("PRSDIR_CD");
        rec.MDHLPFRM_ID = c.at("MDHLPFRM_ID");
        rec.OSSIDACCTP_ID = qint16(VarToIntDef(c.at("OSSIDACCTP_ID"), 0));
        rec.PRSCS_NMB = c.at("PRSCS_NMB");
        rec.ISHDZAB_ID = c.at("ISHDZAB_ID");
        rec.PRFMD_ID = c.at("PRFMD_ID");
        rec.CNTRCT_ID = c.at("K_ID");
        rec.CNTRCTANNX_ID = c.at("CNTRCTANNX_ID");
        rec.PODR_ID = c.at("PODR_ID");
        rec.VISMD_CNT = 0;
        rec.LPU_ID_DIR = c.at("DIR_LPU");
        rec.PRSCRD_NMB_EXT = c.at("PRSCS_HIST_NMB");
        rec.OSSID_SL_UUID = c.at("CS_UUID");
        rec.USLTP_ID = c.at("CS_USLTP");
        rec.PRGTP_ID = c.at("CS_PRGTP");
        rec.MDPRSSET_ID = c.at("MDPRSSET_ID");
        rec.TPP_CD = tpp;
        // Segments and operations each start from this unchanged copy. Without it the closing
        // marks of one segment, such as PRSSL_CLOSED or MDHLPTP_ID, would show up in the day rows
        // of the next.
        const TOssidRec base = rec;
        // The day and closing rows of each segment of this header.
        for (const TPrsCsSegm& s : segms) {
          // Segments of other headers are passed over, and so are all segments of a course without
          // any service; its operations are still written below.
          if (s.OssidHdId != item.OssidHdId || (!IsGiven(c.at("USL_ID")) && !day)) continue;
          rec = base;
          rec.PRS_CD_PAR = int(VarToIntDef(p.PrsCd, -1));
          rec.USL_ID = day ? c.at("USL_ID_DAY") : c.at("USL_ID");
          rec.USL_ID_OSSID = day ? c.at("D_OSSID") : c.at("CS_OSSID");
          rec.SELR_CD = qint16(VarToIntDef(c.at("CS_SELR"), -1));
          rec.DSUN_CD = ds;
          rec.DSUN_CD_SET_SOP = sop;
          rec.DSUN_CD_SET_OSL = osl;
          rec.SPCOCCUR_CD_SET = spc;
          rec.VISUSL_QTY = 1;
          rec.DT_BEG = s.DtBeg;
          rec.DT_END = s.DtEnd;
          // The segment marks a missing result with -1, which has to reach the registry as Null
          // and not as a code.
          rec.RSLTOBR_ID = s.Rslt == -1 ? VarNull() : QVariant(s.Rslt);
          rec.OSSID_USL_UUID = c.at("CS_UUID");
          // A segment of 0 days is billed as one: begun on 5 March, it gives a day row for 5 March
          // and a closing row with quantity 1.
          const int days = s.DayCnt == 0 ? 1 : s.DayCnt;
          for (int i = 0; i < days; ++i) {
            rec.VIS_DT = s.DtBeg.addDays(i);
            write(rec);
          }
          rec.VIS_DT = VarNull();
          rec.VISUSL_QTY = days;
          rec.PRSSL_CLOSED = 1;
          rec.SELR_CD = 4;
          // Set only for contract courses; for the others the field keeps the value InitOssidRec
          // left in it.
          if (contract) rec.CLCR_CD = day ? 1 : 2;
          if (oms) {
            if (VarToIntDef(c.at("PRSCS_DSP_EXISTS"), 0) == 1) rec.PRSDSP_STATE = 1;
            if (IsGiven(rec.PODR_ID) && IsGiven(c.at("CS_GRP")) && IsGiven(rec.MDPRSSET_ID) && IsGiven(rec.USL_ID_OSSID))
              module.GetMdHlpTp(rec.PODR_ID, c.at("CS_GRP"), rec.MDHLPTP_ID, rec.USL_ID_OSSID, rec.MDPRSSET_ID);
          }
          write(rec);
        }
        // Every operation with a service, whatever the course's own service.
        for (const TRow& o : RefRows(dtMdObj,
                                     QStringLiteral("SELECT O.*, UUID_TO_CHAR(O.PRSCSOP_UUID) AS OP_UUID, G.USL_ID_OSSID "
                                                    "AS O_OSSID, G.SELR_CD AS O_SELR FROM PERSCURSOPER O LEFT OUTER JOIN "
                                                    "GET_USL_ID_OSSID(O.USL_ID) G ON (1 = 1) WHERE (O.PRSCS_ID = :CD) "
                                                    "AND (O.USL_ID IS NOT NULL)"),
                                     {{QStringLiteral("CD"), cd}})) {
          // This loop runs inside the one over the policy entries, so each operation is written
          // once per entry. It uses the main diagnosis found first, not the current one the
          // segments may have switched to.
          rec = base;
          rec.PRS_CD_PAR = prsCd;
          rec.CLCR_CD = 1;
          rec.USL_ID = o.at("USL_ID");
          rec.USL_ID_OSSID = o.at("O_OSSID");
          rec.VIS_DT = o.at("PRSCSOP_DT_BEG");
          rec.PRSSL_CLOSED = 1;
          rec.DSUN_CD = mainDs;
          rec.VISUSL_QTY = o.at("PRSCSOP_CNT");
          rec.DT_BEG = beg;
          rec.DT_END = end.isValid() ? end : winEnd;
          // The seller kind comes from the operation's service, with -1 when that service has
          // none, and the dates are those of the course and not of a segment.
          rec.SELR_CD = qint16(VarToIntDef(o.at("O_SELR"), -1));
          rec.RSLTOBR_ID = c.at("RSLTOBR_ID");
          rec.OSSID_USL_UUID = o.at("OP_UUID");
          write(rec);
        }
      }
    }
    return true;
  } catch (const std::exception& e) {
    lastError = ExceptionMessage(e);
    return false;
  }
}
