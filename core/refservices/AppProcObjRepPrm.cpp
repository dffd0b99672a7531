// The fillers of the report-parameter dialogs.
#include "AppProcObj.h"

#include "AppProcObjFill.h"
#include "AppType.h"
#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DMLookup.h"
#include "Exceptions.h"
#include "StrList.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"

using TSpec = TAppProcObj::TFillSpec;
using namespace AppProcFill;

namespace {
// Caption of the leading entry that stands for no restriction.
const QString cAll = QStringLiteral("Все");

// Sets the caption alone; whether the entry appears is decided by the withAll argument given to
// FillFromSql. The spec is taken by value, so the caller's copy stays unchanged.
TSpec WithAll(TSpec spec) {
  spec.LeadText = cAll;
  return spec;
}
}  // namespace

bool TAppProcObj::FillCtgAgeLst(bool withAll, TStringList& list) {
  return FillFromSql(QStringLiteral("SELECT CTGAGE_CD, CTGAGE_NAME FROM CATEGAGE ORDER BY CTGAGE_CD"),
                     WithAll(TSpec::Of(TSpec::kCdVar, "CTGAGE_CD", {"CTGAGE_CD", "CTGAGE_NAME"}, false)), withAll,
                     list);
}

// Reads a dataset owned by the caller instead of running a query, and reports errors through
// errMsg without showing them. The walk moves the dataset's cursor and leaves it at the end, so a
// caller that needs its position has to save it.
bool TAppProcObj::FillRegChronLst(TDataSet* regChron, bool withAll, QString& errMsg, TStringList& list, int mode) {
  errMsg.clear();
  if (!regChron) {
    errMsg = QStringLiteral("НД не задан!");
    return false;
  }
  try {
    list.Clear();
    // The id -1 marks the entry for all registers.
    if (withAll) list.AddObject(cAll, new TCdVar(-1));
    for (regChron->First(); !regChron->Eof(); regChron->Next()) {
      // Rows of another mode are skipped. A mode that does not convert to an integer counts as -1.
      if (VarToIntDef(regChron->FieldByName("RGCHRN_MODE")->Value(), -1) != mode) continue;
      list.AddObject(QStringLiteral("%1, %2").arg(FieldText(*regChron, "RGCHRN_CD"), FieldText(*regChron, "RGCHRN_NAME")),
                     new TCdVar(regChron->FieldByName("RGCHRN_ID")->AsInteger()));
    }
    return true;
  } catch (const std::exception& e) {
    errMsg = ExceptionMessage(e);
    return false;
  }
}

bool TAppProcObj::FillOssidHdItmLst(int lpuId, int ossidHdId, TStringList& list) {
  // The caption is composed from four fields as "id, begin - end, payment type", so no text fields
  // are named here. The type comes through an outer join: an item without one is still listed,
  // with nothing after the last comma.
  TSpec spec = TSpec::Of(TSpec::kCdVar, "OSSIDHDITM_ID", {}, false);
  spec.Text = [](TDataSet& ds) {
    return QStringLiteral("%1, %2 - %3, %4")
        .arg(FieldText(ds, "OSSIDHDITM_ID"), FieldText(ds, "OSSIDHDITM_DT_BEG"), FieldText(ds, "OSSIDHDITM_DT_END"),
             FieldText(ds, "TPP_NAME"));
  };
  // FillFromSql gets two functions here, one giving the statement and one binding its values. The
  // names bound must match the placeholders in the text. The fixed false means that this list has
  // no leading entry.
  return FillFromSql(
      [] {
        return QStringLiteral(
            "SELECT I.OSSIDHDITM_ID, I.OSSIDHDITM_DT_BEG, I.OSSIDHDITM_DT_END, T.TPP_NAME FROM OSSIDHDITM I "
            "LEFT OUTER JOIN TYPEPAY T ON (T.TPP_CD = I.TPP_CD) WHERE (I.LPU_ID = :LPU_ID) AND "
            "(I.OSSIDHD_ID = :OSSIDHD_ID) ORDER BY I.OSSIDHDITM_ID");
      },
      [lpuId, ossidHdId](TIBQuery& q) {
        q.ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(lpuId);
        q.ParamByName(QStringLiteral("OSSIDHD_ID")).SetAsInteger(ossidHdId);
      },
      spec, false, list);
}

bool TAppProcObj::FillAccUslLst(const QString& accIdSet, TStringList& list) {
  const TSpec spec = TSpec::Of(TSpec::kCdVar, "USL_CD", {"USL_CD_JOIN", "USL_NAME_JOIN"}, false);
  // The statement is built inside the function, so a malformed id list raises its error when
  // FillFromSql calls it, not in this method. The text is captured by reference, which needs the
  // call to take place before this method returns.
  return FillFromSql(
      [&accIdSet] {
        // A checked integer list (EConvertError otherwise); none gives no rows.
        const QString ids = IdListOrEmpty(accIdSet);
        // The ids become part of the statement text, which is why the checked list is used and not
        // accIdSet itself. Ids 5 and 7 give an IN condition over those two. An empty list gives (1
        // = 0), since IN with empty brackets is not valid SQL. DISTINCT keeps a service that
        // occurs in many register rows to one entry.
        return QStringLiteral(
                   "SELECT DISTINCT U.USL_CD, U.USL_CD_JOIN, U.USL_NAME_JOIN FROM REESTR R JOIN USL U ON "
                   "(U.USL_CD = R.USL_ID_OSSID) WHERE %1 ORDER BY U.USL_CD_JOIN")
            .arg(ids.isEmpty() ? QStringLiteral("(1 = 0)") : QStringLiteral("(R.OSSIDACC_ID IN (%1))").arg(ids));
      },
      spec, false, list);
}

bool TAppProcObj::FillLogChangeYearLst(TStringList& list) {
  TSpec spec = TSpec::Of(TSpec::kCdVar, "LGCH_YEAR", {}, false);
  // Shows the year with its number of changes: a year with 12 log rows ends in "(12)".
  spec.Text = [](TDataSet& ds) {
    return QStringLiteral("%1 (%2)").arg(FieldText(ds, "LGCH_YEAR"), FieldText(ds, "LGCH_CNT"));
  };
  // Grouping and order refer to the first column by position, so the year has to stay first in the
  // select list. Rows without a date would form a group of their own and are left out.
  return FillFromSql(QStringLiteral("SELECT EXTRACT(YEAR FROM LGCH_DT) AS LGCH_YEAR, COUNT(*) AS LGCH_CNT FROM "
                                    "LOGCHANGE WHERE (LGCH_DT IS NOT NULL) GROUP BY 1 ORDER BY 1"),
                     spec, false, list);
}

// ---- the lists of the custom parameter dialog -----------------------------

namespace {
// "<code>, <name>" items of the key and the name field.
TSpec CdName(const char* key, const char* name) { return WithAll(TSpec::Of(TSpec::kCdVar, key, {key, name}, true)); }

// Items keyed by a code text: the code as a number (-1 when it is none),
// the text itself kept in Cd.
TSpec CdText(const char* key, const char* name) {
  // Takes over caption, text fields and leading entry from CdName and replaces just the way the
  // entry's object is made.
  TSpec spec = CdName(key, name);
  // The field name is copied into the function object, which is called after this helper has
  // returned.
  const QString field = QString::fromLatin1(key);
  spec.Object = [field](TDataSet& ds) {
    const QString cd = FieldText(ds, field).trimmed();
    bool ok = false;
    // A code "05" gives the number 5 with the text "05", and "A1" gives -1 with the text "A1".
    // Different codes can thus share a number, so where leading zeros or letters matter the text
    // has to be compared.
    const int value = cd.toInt(&ok);
    auto* v = new TCdVar(ok ? value : -1, cd);
    // Cd2 takes no more than Cd2MaxLen characters, so a longer code is cut there.
    v->Cd2 = cd.left(TCdVar::Cd2MaxLen);
    return static_cast<TObject*>(v);
  };
  return spec;
}
}  // namespace

bool TAppProcObj::FillDsTpLst(bool withAll, TStringList& list) {
  return FillFromSql(QStringLiteral("SELECT DSTP_CD, DSTP_NAME FROM DSTYPE ORDER BY DSTP_CD"),
                     CdName("DSTP_CD", "DSTP_NAME"), withAll, list);
}

bool TAppProcObj::FillEPMRTpOptValLst(bool withAll, int epmrTpId, TStringList& list) {
  // Lists the values of one type: epmrTpId is bound as a parameter and the statement text stays
  // constant.
  return FillFromSql([] {
    return QStringLiteral("SELECT EPMRTPOV_ID, EPMRTPOV_NAME FROM EPMRTPOPTVAL WHERE (EPMRTP_ID = :EPMRTP_ID) "
                          "ORDER BY EPMRTPOV_ID");
  },
                     [epmrTpId](TIBQuery& q) { q.ParamByName(QStringLiteral("EPMRTP_ID")).SetAsInteger(epmrTpId); },
                     CdName("EPMRTPOV_ID", "EPMRTPOV_NAME"), withAll, list);
}

bool TAppProcObj::FillDistrictLst(bool withAll, const QString& rgnCd, TStringList& list) {
  TSpec spec = CdName("RAION_CD", "NAME");
  // Replaces the text taken over from CdName so that the kind of district follows its name; key
  // and leading entry remain.
  spec.Text = [](TDataSet& ds) {
    return QStringLiteral("%1, %2 %3").arg(FieldText(ds, "RAION_CD"), FieldText(ds, "NAME"), FieldText(ds, "SOCR"));
  };
  return FillFromSql([] {
    // In a KLADR code characters 1-2 are the region, 3-5 the district and 6-11 the city and
    // settlement. A district's own row has a district part other than 000 and zeros in the six
    // characters after it. A code starting with 72005000000 belongs to region 72 and gets the key
    // 5, as the cast drops the leading zeros.
    return QStringLiteral("SELECT CAST(SUBSTRING(CODE FROM 3 FOR 3) AS INTEGER) AS RAION_CD, NAME, SOCR FROM KLADR "
                          "WHERE (SUBSTRING(CODE FROM 1 FOR 2) = :RGN_CD) AND (SUBSTRING(CODE FROM 3 FOR 3) <> '000') "
                          "AND (SUBSTRING(CODE FROM 6 FOR 6) = '000000') ORDER BY NAME");
  },
                     [rgnCd](TIBQuery& q) { q.ParamByName(QStringLiteral("RGN_CD")).SetAsString(rgnCd); }, spec,
                     withAll, list);
}

bool TAppProcObj::FillReg72Lst(bool withAll, TStringList& list) {
  // Uses CdText because the code is a text; its exact spelling stays available next to the number.
  return FillFromSql(QStringLiteral("SELECT RG72_CD, RG72_NAME FROM REG72 ORDER BY RG72_CD"),
                     CdText("RG72_CD", "RG72_NAME"), withAll, list);
}

bool TAppProcObj::FillJobLst(bool withAll, TStringList& list) {
  // The key is the internal JOB_ID, while the user sees JOB_CD. The two must not be mixed up when
  // the selection is used in a report.
  TSpec spec = WithAll(TSpec::Of(TSpec::kCdVar, "JOB_ID", {"JOB_CD", "JOB_NAME"}, true));
  return FillFromSql(QStringLiteral("SELECT JOB_ID, JOB_CD, JOB_NAME FROM JOB ORDER BY JOB_CD"), spec, withAll, list);
}

bool TAppProcObj::FillInsCmpLst(bool withAll, TStringList& list) {
  TSpec spec = WithAll(TSpec::Of(TSpec::kCdVar, "INSC_CD", {}, true));
  // Entries read "region: company code, name", in line with the sort by region and then code. The
  // shown INSC_CDE is a different column from the key INSC_CD.
  spec.Text = [](TDataSet& ds) {
    return QStringLiteral("%1: %2, %3").arg(FieldText(ds, "RGN_CD"), FieldText(ds, "INSC_CDE"), FieldText(ds, "INSC_NAME"));
  };
  return FillFromSql(QStringLiteral("SELECT INSC_CD, RGN_CD, INSC_CDE, INSC_NAME FROM INSCOMP ORDER BY RGN_CD, INSC_CDE"),
                     spec, withAll, list);
}

bool TAppProcObj::FillIshdZabLst(bool withAll, TStringList& list) {
  return FillFromSql(QStringLiteral("SELECT ISHDZAB_ID, ISHDZAB_NAME FROM ISHODZAB ORDER BY ISHDZAB_ID"),
                     CdName("ISHDZAB_ID", "ISHDZAB_NAME"), withAll, list);
}

bool TAppProcObj::FillOperUetLst(bool withAll, TStringList& list) {
  TSpec spec = WithAll(TSpec::Of(TSpec::kCdVar, "OPER_ID", {"OPER_CD", "OPER_NAME"}, true));
  // Offers just the operations that have rows in OPERATIONUET. EXISTS keeps each operation to one
  // entry however many such rows it has, which a plain join would not.
  return FillFromSql(QStringLiteral("SELECT O.OPER_ID, O.OPER_CD, O.OPER_NAME FROM OPERATION O WHERE EXISTS "
                                    "(SELECT 1 FROM OPERATIONUET U WHERE U.OPER_ID = O.OPER_ID) ORDER BY O.OPER_CD"),
                     spec, withAll, list);
}

bool TAppProcObj::FillPrvlgLst(bool withAll, TStringList& list) {
  // Keyed by PRVLG_ID, with the code and the name as the visible text.
  TSpec spec = WithAll(TSpec::Of(TSpec::kCdVar, "PRVLG_ID", {"PRVLG_CD", "PRVLG_NAME"}, true));
  return FillFromSql(QStringLiteral("SELECT PRVLG_ID, PRVLG_CD, PRVLG_NAME FROM PRVLG ORDER BY PRVLG_CD"), spec,
                     withAll, list);
}

bool TAppProcObj::FillRccwLst(bool withAll, TStringList& list) {
  return FillFromSql(QStringLiteral("SELECT RCCW_CD, RCCW_NAME FROM RCCW ORDER BY RCCW_CD"),
                     CdText("RCCW_CD", "RCCW_NAME"), withAll, list);
}

bool TAppProcObj::FillOssidTpLst(bool withAll, TStringList& list) {
  return FillFromSql(QStringLiteral("SELECT OSSIDTP_CD, OSSIDTP_NAME FROM OSSIDTYPE ORDER BY OSSIDTP_CD"),
                     CdName("OSSIDTP_CD", "OSSIDTP_NAME"), withAll, list);
}

bool TAppProcObj::FillRegionLst(bool withAll, TStringList& list) {
  // The region code is kept as text too, so a leading zero is not lost through the numeric key.
  return FillFromSql(QStringLiteral("SELECT RGN_CD, RGN_NAME FROM REGION ORDER BY RGN_CD"),
                     CdText("RGN_CD", "RGN_NAME"), withAll, list);
}

bool TAppProcObj::FillRqstStatLst(bool withAll, TStringList& list) {
  try {
    // The objects are freed while the list still refers to them; after Clear their pointers could
    // no longer be reached through it.
    StringsFreeObjects(list);
    list.Clear();
    if (withAll) list.AddObject(cAll, new TCdVar(-1));
    // The statuses come from a table of the lookup module, not from a query. A module that is not
    // there and an unknown table both give a null pointer and end in the same exception, which is
    // reported below.
    TClientDataSet* ds = gDtMdLookup ? gDtMdLookup->Table(QStringLiteral("clDSRqstStatus")) : nullptr;
    if (!ds) throw Exception(QStringLiteral("Таблица clDSRqstStatus не найдена"));
    // Fields are read by position, the code first and the name second, so the column order of the
    // table matters. The loop moves the cursor of that lookup table and leaves it at the end.
    for (ds->First(); !ds->Eof(); ds->Next())
      list.AddObject(QStringLiteral("%1, %2").arg(VarToStr(ds->Field(0)->Value()), VarToStr(ds->Field(1)->Value())),
                     new TCdVar(ds->Field(0)->Value()));
    return true;
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    // By this point the list may already be cleared and hold the leading entry or part of the
    // rows.
    return false;
  }
}

bool TAppProcObj::FillRsltObrLst(bool withAll, TStringList& list) {
  return FillFromSql(QStringLiteral("SELECT RSLTOBR_ID, RSLTOBR_NAME FROM RSLTOBR ORDER BY RSLTOBR_ID"),
                     CdName("RSLTOBR_ID", "RSLTOBR_NAME"), withAll, list);
}

bool TAppProcObj::FillUserLst(bool withAll, TStringList& list) {
  // Shows login name and description but is keyed by USER_ID, the number that GetCurUserId and
  // GetUserIdByName also return.
  TSpec spec = WithAll(TSpec::Of(TSpec::kCdVar, "USER_ID", {"USER_NAME", "USER_DESCR"}, true));
  return FillFromSql(QStringLiteral("SELECT USER_ID, USER_NAME, USER_DESCR FROM USGRANT ORDER BY USER_NAME"), spec,
                     withAll, list);
}

bool TAppProcObj::FillSpcOccurLst(bool withAll, const QDate& date, int uslTpId, TStringList& list) {
  TSpec spec = WithAll(TSpec::Of(TSpec::kCdVar, "SPCOCCUR_ID", {"SPCOCCUR_CD", "SPCOCCUR_NAME"}, true));
  return FillFromSql([] {
    // Both ends of the period are inclusive: a code whose last day is the given date is still
    // offered. A null end date means an open period.
    return QStringLiteral("SELECT SPCOCCUR_ID, SPCOCCUR_CD, SPCOCCUR_NAME FROM SPCOCCURENCE WHERE "
                          "(USLTP_ID = :USLTP_ID) AND (SPCOCCUR_DT_BEG <= :DT) AND ((SPCOCCUR_DT_END IS NULL) OR "
                          "(SPCOCCUR_DT_END >= :DT)) ORDER BY SPCOCCUR_CD");
  },
                     [date, uslTpId](TIBQuery& q) {
                       q.ParamByName(QStringLiteral("USLTP_ID")).SetAsInteger(uslTpId);
                       // DT stands twice in the statement and is bound once by its name.
                       q.ParamByName(QStringLiteral("DT")).SetAsVariant(date);
                     },
                     spec, withAll, list);
}
