#include "DMOssidIB.h"

#include "AppHandlers.h"
#include "AppProcObj.h"
#include "DMObj.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnGlbVar.h"
#include "UnMdHlpTpRslt.h"
#include "VarUtils.h"

#include <functional>

namespace {
QVariant Nullable(const QVariant& v) { return v.isValid() ? v : VarNull(); }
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

QString InsertSql() {
  QStringList names, values;
  for (const TRowColumn& c : RowColumns()) {
    const QString param = QStringLiteral(":") + QLatin1String(c.Name);
    names << QLatin1String(c.Name);
    values << (c.Expr ? QString::fromLatin1(c.Expr).arg(param) : param);
  }
  return QStringLiteral("INSERT INTO REESTR (%1) VALUES (%2)").arg(names.join(", "), values.join(", "));
}

bool IsGiven(const QVariant& v) { return v.isValid() && !VarIsNull(v); }

// Runs a statement whose parameters are set: its first column of the first
// row, Null without a row.
QVariant FirstValue(TIBSQL& q) {
  q.ExecQuery();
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

void TPrsCsSegm::AssignOssidHd(const std::vector<TOssidHdItmRec>& items) {
  for (const TOssidHdItmRec& item : items) {
    if (OssidHdId != -1) return;
    if (item.DtEnd < DtEnd) continue;
    if (PrsCsDtBeg.daysTo(item.DtEnd) + 1 > 45) OssidHdId = item.OssidHdId;
  }
}

TDtMdOssidIB::TDtMdOssidIB(QObject* owner, TDtMdObj* dtMdObj)
    : QObject(owner), FDtMdObj(dtMdObj), FAppProcObj(std::make_unique<TAppProcObj>(dtMdObj)) {}

TDtMdOssidIB::~TDtMdOssidIB() = default;

TIBSQL& TDtMdOssidIB::Stmt(std::unique_ptr<TIBSQL>& sql, TIBTransaction* tr, const QString& text) {
  if (!sql) {
    sql = std::make_unique<TIBSQL>();
    sql->SetDatabase(FDtMdObj->Database());
    sql->SetTransaction(tr);
    sql->SetSQL(text);
  }
  if (sql->Open()) sql->Close();
  if (!sql->Prepared()) sql->Prepare();
  return *sql;
}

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

void TDtMdOssidIB::CheckSetLen(const QVariant& set, int max, const QString& what, int prsCd) const {
  if (!IsGiven(set)) return;
  const QString text = set.toString();
  if (text.size() > max)
    throw Exception(QStringLiteral("%1: %2 для пациента: %3 превышает %4 символов!").arg(what, text).arg(prsCd).arg(max));
}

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
    for (const TRowColumn& c : RowColumns()) q.ParamByName(QLatin1String(c.Name)).SetAsVariant(c.Value(rec));
    q.ExecQuery();
    q.Close();
    return true;
  } catch (const std::exception& e) {
    FLastError = QStringLiteral("Error: %1, SQL: %2").arg(ExceptionMessage(e), InsertSql());
    return false;
  }
}

void TDtMdOssidIB::GetPrsPolicyLst(int prsCd, const QVariant& tppCd, QStringList& errors,
                                   std::vector<TPrsPolicy>& policies, const QVariant& prsCdPar, const QDate& date) {
  policies.clear();
  try {
    if (IsGiven(tppCd)) {
      const TGlbVar* glb = GlbVarGet(FDtMdObj);
      const int tpp = tppCd.toInt();
      const bool omsOrBudget = tpp == glb->TppCdOms || tpp == glb->TppCdBudget;
      TIBSQL& q = Stmt(FPolicy, FDtMdObj->IBTrRead(),
                       QStringLiteral("SELECT * FROM GET_PRS_POLICY(:PRS_CD, :TPP_CD, :DT)"));
      auto run = [&](const QVariant& owner) {
        q.Close();
        q.ParamByName(QStringLiteral("PRS_CD")).SetAsVariant(owner);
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
        if (q.FieldByName(QStringLiteral("INSC_CD")).IsNull()) {
          policies.push_back(p);
        } else if (GetActiveInsCmp(q, inscCd, date)) {
          p.RgnCd = q.FieldByName(QStringLiteral("RGN_CD")).AsVariant();
          if (omsOrBudget) p.RgnTpCd = q.FieldByName(QStringLiteral("RGNTP_CD")).AsVariant();
          p.InscCd = inscCd;
          policies.push_back(p);
        } else {
          errors << QStringLiteral("Не найдена активная СМО для пациента с кодом: %1").arg(prsCd);
        }
      }
      q.Close();
    }
  } catch (const std::exception& e) {
    // The list never fails the row: what went wrong is one more line.
    errors << ExceptionMessage(e);
  }
  if (policies.empty()) {
    TPrsPolicy p;
    p.PrsCd = prsCd;
    policies.push_back(p);
  }
}

bool TDtMdOssidIB::GetActiveInsCmp(const TIBSQL& policy, QVariant& inscCd, const QDate& date) {
  inscCd = VarNull();
  const QVariant beg = policy.FieldByName(QStringLiteral("INSC_DT_BEG")).AsVariant();
  const QVariant end = policy.FieldByName(QStringLiteral("INSC_DT_END")).AsVariant();
  // An insurer without a begin date counts as begun.
  if ((!IsGiven(beg) || beg.toDate() <= date) && (!IsGiven(end) || date <= end.toDate())) {
    inscCd = policy.FieldByName(QStringLiteral("INSC_CD")).AsVariant();
    return true;
  }
  const QVariant dlg = policy.FieldByName(QStringLiteral("INSC_ID_DLG")).AsVariant();
  if (!IsGiven(dlg)) return false;
  TIBSQL& q = Stmt(FInsCmp, FDtMdObj->IBTrRead(),
                   QStringLiteral("SELECT INSC_CD FROM INSCOMP WHERE (INSC_CD = :INSC_CD) AND "
                                  "((INSC_DT_BEG IS NULL) OR (INSC_DT_BEG <= :DT)) AND "
                                  "((INSC_DT_END IS NULL) OR (INSC_DT_END >= :DT))"));
  q.ParamByName(QStringLiteral("INSC_CD")).SetAsVariant(dlg);
  q.ParamByName(QStringLiteral("DT")).SetAsDate(date);
  inscCd = FirstValue(q);
  return !VarIsNull(inscCd);
}

void TDtMdOssidIB::GetPrsCrdNmb(int prsCd, const QVariant& podrId, QVariant& crdNmb, bool useExt) {
  crdNmb = VarNull();
  TIBSQL& q = useExt ? Stmt(FCrdNmbExt, FDtMdObj->IBTrRead(),
                            QStringLiteral("SELECT FIRST 1 PRSCRD_NMB_EXT FROM PERSCRD WHERE (PRS_CD = :PRS_CD) AND "
                                           "(PODR_ID = :PODR_ID) ORDER BY PRSCRD_NMB, PRSCRD_SUFF_CD"))
                     : Stmt(FCrdNmb, FDtMdObj->IBTrRead(),
                            QStringLiteral("SELECT FIRST 1 P.PODR_CRD_PREF, C.PRSCRD_NMB, C.PRSCRD_SUFF_CD FROM PERSCRD C "
                                           "LEFT OUTER JOIN PODR P ON (P.PODR_ID = C.PODR_ID) WHERE (C.PRS_CD = :PRS_CD) "
                                           "AND (C.PODR_ID = :PODR_ID) ORDER BY C.PRSCRD_NMB, C.PRSCRD_SUFF_CD"));
  q.ParamByName(QStringLiteral("PRS_CD")).SetAsInteger(prsCd);
  q.ParamByName(QStringLiteral("PODR_ID")).SetAsVariant(podrId);
  q.ExecQuery();
  if (!q.Eof()) {
    if (useExt) {
      crdNmb = q.Fields(0).AsVariant();
    } else {
      const QString pref = q.Fields(0).AsString(), suff = q.Fields(2).AsString();
      QString text = pref.isEmpty() ? QString() : pref + QLatin1Char('.');
      text += q.Fields(1).AsString();
      if (!suff.isEmpty()) text += QLatin1Char('.') + suff;
      crdNmb = text;
    }
  }
  q.Close();
}

bool TDtMdOssidIB::GetPrsPrvlg(int prsCd, QVariant& prsPrvlgId, const QDate& date) {
  prsPrvlgId = VarNull();
  try {
    TIBSQL& q = Stmt(FPrvlg, FDtMdObj->IBTrRead(),
                     QStringLiteral("SELECT FIRST 1 PRSPRVLG_ID FROM PERSPRVLG WHERE (PRS_CD = :PRS_CD) AND "
                                    "(PRSPRVLG_DT_BEG <= :DT) AND ((PRSPRVLG_DT_END IS NULL) OR "
                                    "(PRSPRVLG_DT_END >= :DT)) ORDER BY PRSPRVLG_DT_BEG DESC, PRSPRVLG_ID DESC"));
    q.ParamByName(QStringLiteral("PRS_CD")).SetAsInteger(prsCd);
    q.ParamByName(QStringLiteral("DT")).SetAsDate(date);
    prsPrvlgId = FirstValue(q);
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

bool TDtMdOssidIB::GetMdHlpTp(const QVariant& podrId, const QVariant& uslGrpCd, QVariant& mdHlpTpId,
                              const QVariant& uslIdOssid, const QVariant& mdPrsSetId) {
  mdHlpTpId = VarNull();
  FLastError.clear();
  try {
    TIBSQL& q = Stmt(FMainSpc, FDtMdObj->IBTrRead(),
                     QStringLiteral("SELECT FIRST 1 M.MDSPC_ID, M.MDSPC_CD_V021 FROM MEDPERSSETITM I "
                                    "INNER JOIN DOCTSPEC D ON (D.DOCTSPC_ID = I.DOCTSPC_ID) "
                                    "INNER JOIN MEDSPEC M ON (M.MDSPC_ID = D.MDSPC_ID) "
                                    "WHERE (I.MDPRSSET_ID = :MDPRSSET_ID) AND (I.DOCTSPC_MAIN = 1)"));
    q.ParamByName(QStringLiteral("MDPRSSET_ID")).SetAsVariant(mdPrsSetId);
    q.ExecQuery();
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
