#include "RecOMSRowLookups.h"

#include "DMObj.h"
#include "DTools2Text.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"

TRecOMSRowLookups::TRecOMSRowLookups(const TDtMdOssidRslt* module, TDtMdObj* obj) : TRecOMSLookups(module), FStmts(obj) {}
TRecOMSRowLookups::~TRecOMSRowLookups() = default;

TIBSQL& TRecOMSRowLookups::Run(const QString& sql, const QVariantMap& values) {
  TIBSQL& q = FStmts.Closed(sql);
  for (int i = 0; i < q.ParamCount(); ++i) {
    const QVariant v = values.value(q.Params(i).Name());
    if (v.typeId() == QMetaType::QDate) q.Params(i).SetAsDate(v.toDate());
    else q.Params(i).SetAsVariant(v);
  }
  q.ExecQuery();
  return q;
}

namespace {
double Product(const TIBXSQLVAR& a, const TIBXSQLVAR& b, double none) {
  return RoundHalfAway((a.IsNull() ? none : a.AsDouble()) * (b.IsNull() ? none : b.AsDouble()), 2);
}
QVariant OrNull(const TIBXSQLVAR& f) { return f.IsNull() ? QVariant() : f.AsVariant(); }
}  // namespace

std::vector<TRecOMSLookups::TVisitUsl> TRecOMSRowLookups::Visits(const QString& where, int id) {
  std::vector<TVisitUsl> out;
  TIBSQL& q = Run(QStringLiteral("SELECT V.VISUSL_ID, UUID_TO_CHAR(V.VISUSL_UUID), M.VIS_DT, V.PRSSL_CLOSED, V.VISUSL_QTY, "
                                 "V.VISUSL_CNT, O.OPER_CD, M.PRFMD_ID, M.MDPRSSET_ID, V.VISUSL_UET_CNT, V.VISUSL_UET_QTTY, "
                                 "V.VISUSL_TOOTH_NMB, V.VISUSL_BIOPSY, V.USL_CD, M.VISMD_CD, P.PODR_LIC_CD, U.USL_CD_EXT "
                                 "FROM VISITUSL V INNER JOIN VISITMED M ON (M.VISMD_CD = V.VISMD_CD) "
                                 "LEFT OUTER JOIN OPERATION O ON (O.OPER_ID = V.OPER_ID) "
                                 "LEFT OUTER JOIN PODR P ON (P.PODR_ID = M.PODR_ID) "
                                 "LEFT OUTER JOIN USL U ON (U.USL_CD = V.USL_CD) WHERE %1 ORDER BY M.VIS_DT, V.VISUSL_ID")
                      .arg(where),
                  {{QStringLiteral("ID"), id}});
  for (; !q.Eof(); q.Next()) {
    TVisitUsl v;
    v.Id = q.Fields(0).AsInteger();
    v.Uuid = q.Fields(1).AsString();
    v.Vis = q.Fields(2).AsDate();
    v.Closed = q.Fields(3).AsInteger() == 1;
    v.Qty = Product(q.Fields(4), q.Fields(5), 1.0);
    v.OperCd = q.Fields(6).AsString().trimmed();
    v.Profil = q.Fields(7).IsNull() ? -1 : q.Fields(7).AsInteger();
    v.StaffSet = q.Fields(8).IsNull() ? -1 : q.Fields(8).AsInteger();
    v.Uet = Product(q.Fields(9), q.Fields(10), 0.0);
    v.Tooth = OrNull(q.Fields(11));
    v.Biopsy = OrNull(q.Fields(12));
    v.HasUsl = !q.Fields(13).IsNull();
    v.VisMd = q.Fields(14).AsInteger();
    v.PodrLic = OrNull(q.Fields(15));
    v.UslCdExt = q.Fields(16).AsString().trimmed();
    out.push_back(v);
  }
  q.Close();
  for (TVisitUsl& v : out) {
    TIBSQL& ds = Run(QStringLiteral("SELECT FIRST 1 DSUN_CD FROM VISITDS WHERE (VISUSL_ID = :ID) AND (DSTP_CD = 1) "
                                    "ORDER BY VISDS_ID"),
                     {{QStringLiteral("ID"), v.Id}});
    v.Ds = ds.Eof() ? QString() : ds.Fields(0).AsString().trimmed();
    ds.Close();
    TIBSQL& main = Run(QStringLiteral("SELECT MDSPC_CD_V021, DOCT_CD FROM GET_MEDPERS_MAIN(:ID)"), {{QStringLiteral("ID"), v.StaffSet}});
    if (!main.Eof()) {
      v.MainPrvs = OrNull(main.Fields(0));
      v.MainDoct = main.Fields(1).AsString().trimmed();
    }
    main.Close();
  }
  return out;
}

const std::vector<TRecOMSLookups::TVisitUsl>& TRecOMSRowLookups::CaseVisits(int prsslId) {
  return FCaseVisits[prsslId] = Visits(QStringLiteral("(V.PRSSL_ID = :ID) AND (V.VISUSL_IN_OSSID = 1)"), prsslId);
}

const TRecOMSLookups::TVisitUsl* TRecOMSRowLookups::VisitService(int visuslId) {
  std::vector<TVisitUsl>& v = FVisit[visuslId] = Visits(QStringLiteral("(V.VISUSL_ID = :ID) AND (V.PRSSL_ID IS NULL)"), visuslId);
  // Without its main diagnosis it is no service of the row.
  return v.empty() || v.front().Ds.isEmpty() ? nullptr : &v.front();
}

const std::vector<TRecOMSLookups::TSubUsl>& TRecOMSRowLookups::SubServices(int visuslId) {
  std::vector<TSubUsl>& out = FSub[visuslId];
  out.clear();
  TIBSQL& q = Run(QStringLiteral("SELECT UUID_TO_CHAR(S.VISUSL_UUID), O.OPER_CD, S.VISUSL_UET_CNT, S.VISUSL_UET_QTTY, "
                                 "S.VISUSL_TOOTH_NMB FROM VISITUSL S LEFT OUTER JOIN OPERATION O ON (O.OPER_ID = S.OPER_ID) "
                                 "WHERE S.VISUSL_ID_PAR = :ID ORDER BY O.OPER_CD, S.VISUSL_ID"),
                  {{QStringLiteral("ID"), visuslId}});
  for (; !q.Eof(); q.Next())
    out.push_back({q.Fields(0).AsString(), q.Fields(1).AsString().trimmed(), Product(q.Fields(2), q.Fields(3), 0.0),
                   OrNull(q.Fields(4))});
  q.Close();
  return out;
}

const std::vector<TRecOMSLookups::TCovid>& TRecOMSRowLookups::CovidOfVisit(int vismdCd) {
  std::vector<TCovid>& out = FCovVis[vismdCd];
  out.clear();
  TIBSQL& q = Run(QStringLiteral("SELECT C.DRGCVD_DT_INJ, G.DGRSVRT_CD, G.SCH_CD, R.DRGGRP_CD, R.DRGGRP_MNN_REQ, P.MDPREP_CD, "
                                 "Z.SIZE_CD, C.DRGCVD_DOSE, T.MTHINJ_CD, C.DRGCVD_CNT_INJ FROM DRUGCOVID C "
                                 "INNER JOIN DRUGGRPSCH G ON (G.DRGGRPSCH_ID = C.DRGGRPSCH_ID) "
                                 "LEFT OUTER JOIN DRUGGRP R ON (R.DRGGRP_ID = G.DRGGRP_ID) "
                                 "LEFT OUTER JOIN MEDPREP P ON (P.MDPREP_ID = C.MDPREP_ID) "
                                 "LEFT OUTER JOIN SIZEQTTY Z ON (Z.SIZE_ID = C.SIZE_ID) "
                                 "LEFT OUTER JOIN METHINJ T ON (T.MTHINJ_ID = C.MTHINJ_ID) "
                                 "WHERE C.VISMD_ID = :ID ORDER BY C.DRGCVD_DT_INJ, C.DRGCVD_ID"),
                  {{QStringLiteral("ID"), vismdCd}});
  for (; !q.Eof(); q.Next()) {
    TCovid c;
    c.DtInj = q.Fields(0).AsDate();
    c.SchCd = QStringLiteral("%1-%2-%3").arg(q.Fields(1).AsInteger()).arg(q.Fields(2).AsInteger()).arg(q.Fields(3).AsInteger());
    c.MnnReq = q.Fields(4).AsInteger() == 1;
    if (c.MnnReq) {
      c.MdPrepCd = OrNull(q.Fields(5));
      c.SizeCd = q.Fields(6).IsNull() ? QVariant() : QVariant(q.Fields(6).AsString().trimmed());
      c.Dose = OrNull(q.Fields(7));
      c.MthInjCd = OrNull(q.Fields(8));
      c.CntInj = OrNull(q.Fields(9));
    }
    out.push_back(c);
  }
  q.Close();
  return out;
}

const std::vector<TRecOMSLookups::TCovid>& TRecOMSRowLookups::CovidOfCase(int prsslId) {
  // Every visit of the case that has records, by visit date.
  std::vector<int> visits;
  TIBSQL& q = Run(QStringLiteral("SELECT DISTINCT M.VIS_DT, M.VISMD_CD FROM VISITUSL V "
                                 "INNER JOIN VISITMED M ON (M.VISMD_CD = V.VISMD_CD) WHERE V.PRSSL_ID = :ID ORDER BY 1, 2"),
                  {{QStringLiteral("ID"), prsslId}});
  for (; !q.Eof(); q.Next()) visits.push_back(q.Fields(1).AsInteger());
  q.Close();
  std::vector<TCovid>& out = FCovCase[prsslId];
  out.clear();
  for (int v : visits)
    for (const TCovid& c : CovidOfVisit(v)) out.push_back(c);
  return out;
}

const std::vector<TRecOMSLookups::TDir>& TRecOMSRowLookups::CaseReferrals(int prsslId) {
  std::vector<TDir>& out = FDir[prsslId];
  out.clear();
  TIBSQL& q = Run(QStringLiteral("SELECT S.NZN_ID, MS.MDSPC_CD_V021, S.MDPRSSET_ID, S.MTHDGNSTD_ID, S.PRFMD_ID, S.PRFBD_ID, "
                                 "D.PRSDIR_DT, D.PRSDIR_NMB, L.LPU_CD, D.DIRKND_ID, O.OPER_CD FROM PERSSLDIR S "
                                 "LEFT OUTER JOIN PERSDIR D ON (D.PRSDIR_CD = S.PRSDIR_ID) "
                                 "LEFT OUTER JOIN MEDSPEC MS ON (MS.MDSPC_ID = S.MDSPC_ID) "
                                 "LEFT OUTER JOIN LPU L ON (L.LPU_ID = D.LPU_ID_TO) "
                                 "LEFT OUTER JOIN OPERATION O ON (O.OPER_ID = D.OPER_ID) "
                                 "WHERE S.PRSSL_ID = :ID ORDER BY S.PRSSLDIR_ID"),
                  {{QStringLiteral("ID"), prsslId}});
  std::vector<QVariant> sets;
  for (; !q.Eof(); q.Next()) {
    TDir d;
    d.NznId = OrNull(q.Fields(0));
    d.Prvs = OrNull(q.Fields(1));
    sets.push_back(OrNull(q.Fields(2)));
    d.MthDgn = OrNull(q.Fields(3));
    d.PrfMd = OrNull(q.Fields(4));
    d.PrfBd = OrNull(q.Fields(5));
    d.Dt = OrNull(q.Fields(6));
    d.Nmb = OrNull(q.Fields(7));
    d.LpuTo = q.Fields(8).IsNull() ? QVariant() : QVariant(q.Fields(8).AsString().trimmed());
    d.DirKnd = OrNull(q.Fields(9));
    d.OperCd = q.Fields(10).IsNull() ? QVariant() : QVariant(q.Fields(10).AsString().trimmed());
    out.push_back(d);
  }
  q.Close();
  // The specialty of the main doctor of each prescription's staff set.
  for (size_t i = 0; i < out.size(); ++i) {
    TIBSQL& main = Run(QStringLiteral("SELECT MDSPC_CD_V021 FROM GET_MEDPERS_MAIN(:ID)"), {{QStringLiteral("ID"), sets[i]}});
    if (!main.Eof()) out[i].MainPrvs = OrNull(main.Fields(0));
    main.Close();
  }
  return out;
}

int TRecOMSRowLookups::DispensaryState(int prsCd, const QString& dsUnCd, const QDate& beg, const QDate& end) {
  if (dsUnCd.trimmed().isEmpty()) return -1;
  TIBSQL& q = Run(QStringLiteral("SELECT FIRST 1 D.VISMD_ID_END, D.DSPCS_CD, M.VIS_DT FROM PERSDISP D "
                                 "INNER JOIN VISITDS S ON (S.VISDS_ID = D.VISDS_ID_BEG) "
                                 "INNER JOIN VISITUSL U ON (U.VISUSL_ID = S.VISUSL_ID) "
                                 "INNER JOIN VISITMED M ON (M.VISMD_CD = U.VISMD_CD) "
                                 "WHERE (D.PRS_CD = :P) AND ((S.DSUN_CD = :DS) OR "
                                 "EXISTS (SELECT 1 FROM DSSMLR X WHERE (X.DSUN_CD = S.DSUN_CD) AND (X.DSUN_CD_SMLR = :DS)) OR "
                                 "EXISTS (SELECT 1 FROM DSSMLR X WHERE (X.DSUN_CD_SMLR = S.DSUN_CD) AND (X.DSUN_CD = :DS))) "
                                 "ORDER BY M.VIS_DT DESC, D.PRSDSP_ID DESC"),
                  {{QStringLiteral("P"), prsCd}, {QStringLiteral("DS"), dsUnCd.trimmed()}});
  int state = -1;
  if (!q.Eof()) {
    const QDate vis = q.Fields(2).AsDate();
    if (!q.Fields(0).IsNull()) state = q.Fields(1).AsInteger() == 1 ? 4 : 6;
    else state = vis.isValid() && beg <= vis && vis <= end ? 2 : 1;
  }
  q.Close();
  return state;
}

TRecOMSLookups::TCase TRecOMSRowLookups::CaseOf(int prsslId) {
  TIBSQL& q = Run(QStringLiteral("SELECT DSUN_CD, PRSSL_DT_BEG, PRSSL_DT_END FROM PERSSLUCH WHERE PRSSL_ID = :ID"),
                  {{QStringLiteral("ID"), prsslId}});
  TCase c;
  if (!q.Eof()) c = {q.Fields(0).AsString().trimmed(), q.Fields(1).AsDate(), q.Fields(2).AsDate(), true};
  q.Close();
  return c;
}
