#include "DMAddr.h"

#include "DMQry.h"
#include "AppHandlers.h"
#include "DTools2Qry.h"
#include "DTools2Sql.h"
#include "Exceptions.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "VarUtils.h"

#include <QStringList>

TDtMdAddr::TDtMdAddr(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), FQry(new TDtMdQry(this, dtMdObj)) {}

TDtMdAddr::~TDtMdAddr() = default;

QString TDtMdAddr::JoinAddrDescr(const TAddrParts& p) {
  const QStringList parts = {p.RgnName,  p.RgnSocr,   p.DistrName, p.DistrSocr, p.TownName,
                             p.TownSocr, p.NaspnName, p.NaspnSocr, p.StrtName,  p.StrtSocr};
  bool any = false;
  for (const QString& s : parts) any = any || !s.isEmpty();
  return any ? parts.join(',').trimmed() : QString();
}

void TDtMdAddr::SplitAddrDescr(const QString& text, TAddrParts& p) {
  const QStringList s = text.split(',');
  auto at = [&s](int i) { return i < s.size() ? s[i].trimmed() : QString(); };
  p.RgnName = at(0), p.RgnSocr = at(1), p.DistrName = at(2), p.DistrSocr = at(3);
  p.TownName = at(4), p.TownSocr = at(5), p.NaspnName = at(6), p.NaspnSocr = at(7);
  p.StrtName = at(8), p.StrtSocr = at(9);
}

bool TDtMdAddr::UnpackKladrAddr(const QVariant& addrId, const QVariant& strtId, TAddrParts& p, QString& errMsg) {
  auto lit = [](const QVariant& v) { return VarIsNull(v) || !v.isValid() ? QStringLiteral("NULL") : QString::number(v.toInt()); };
  TIBQuery* q = QryOpenSql(FQry->IBqryRead2(),
                           QStringLiteral("SELECT * FROM ADDR_UNPACK_KLADR(%1, %2)").arg(lit(addrId), lit(strtId)), errMsg);
  if (!q) return false;
  auto s = [q](const char* n) { return VarToStr(q->FieldValue(n)).trimmed(); };
  if (!q->IsEmpty()) {
    p.RgnCd = s("RGN_CD"), p.DistrCd = s("DISTR_CD"), p.TownCd = s("TOWN_CD"), p.NaspnCd = s("NASPN_CD");
    p.StrtCd = s("STRT_CD");
    p.RgnName = s("RGN_NAME"), p.DistrName = s("DISTR_NAME"), p.TownName = s("TOWN_NAME");
    p.NaspnName = s("NASPN_NAME"), p.StrtName = s("STRT_NAME");
    p.RgnSocr = s("RGN_SOCR"), p.DistrSocr = s("DISTR_SOCR"), p.TownSocr = s("TOWN_SOCR");
    p.NaspnSocr = s("NASPN_SOCR"), p.StrtSocr = s("STRT_SOCR");
  }
  q->Close();
  return true;
}

QString TDtMdAddr::AddrText(const TAddrParts& p, bool withRegion, const QVariant& hsNmb, const QVariant& hsLit,
                            const QVariant& crpsNmb, const QVariant& crpsLit, const QVariant& strnNmb,
                            const QVariant& strnLit, const QVariant& kv) {
  QString t;
  // Region and district: name, then the kind; town, settlement and street:
  // the kind first (the name alone when it has none).
  auto nameFirst = [&t](const QString& name, const QString& socr) {
    if (!name.isEmpty()) t += QStringLiteral("%1 %2., ").arg(name, socr);
  };
  auto kindFirst = [&t](const QString& name, const QString& socr, bool street) {
    if (name.isEmpty()) return;
    t += socr.isEmpty() ? name : QStringLiteral("%1. %2").arg(socr, name);
    if (!street) t += QStringLiteral(", ");
  };
  if (withRegion) nameFirst(p.RgnName, p.RgnSocr);
  nameFirst(p.DistrName, p.DistrSocr);
  kindFirst(p.TownName, p.TownSocr, false);
  kindFirst(p.NaspnName, p.NaspnSocr, false);
  kindFirst(p.StrtName, p.StrtSocr, true);
  auto given = [](const QVariant& v) { return v.isValid() && !VarIsNull(v); };
  auto part = [](const QVariant& n, const QVariant& l) { return VarToStr(n).trimmed() + VarToStr(l).trimmed(); };
  if (given(hsNmb) || given(hsLit))
    t += (p.StrtName.isEmpty() ? QStringLiteral(" д.") : QStringLiteral(", д.")) + part(hsNmb, hsLit);
  if (given(crpsNmb) || given(crpsLit)) t += QStringLiteral(", корп.") + part(crpsNmb, crpsLit);
  if (given(strnNmb) || given(strnLit)) t += QStringLiteral(", строен.") + part(strnNmb, strnLit);
  if (!VarToStr(kv).trimmed().isEmpty()) t += QStringLiteral(", кв.") + VarToStr(kv);
  return t.trimmed();
}

bool TDtMdAddr::GetAddrIdFromDescr(const TAddrParts& p, QVariant& addrId, QVariant& strtId) {
  addrId = strtId = VarNull();
  QStringList args;
  for (const QString* s : {&p.RgnName, &p.DistrName, &p.TownName, &p.NaspnName, &p.StrtName, &p.RgnSocr,
                           &p.DistrSocr, &p.TownSocr, &p.NaspnSocr, &p.StrtSocr})
    args << SqlQuotedOrNull(*s);
  QString err;
  TIBQuery* q = QryOpenSql(FQry->IBqryRead2(),
                           QStringLiteral("SELECT ADDR_ID_OUT, STRT_ID_OUT FROM GET_ADDR_ID_FROM_DESCR(%1)")
                               .arg(args.join(", ")), err);
  if (!q) {
    AppHandleException(this, Exception(err));
    return false;
  }
  if (!q->IsEmpty()) {
    addrId = q->FieldValue("ADDR_ID_OUT");
    strtId = q->FieldValue("STRT_ID_OUT");
  }
  q->Close();
  return true;
}

bool TDtMdAddr::GetPrsAddrText(TDataSet* ds, const QString& suffix, QString& text, bool withRegion,
                               QString& errMsg) {
  errMsg.clear();
  text.clear();
  auto v = [&](const char* col) { return ds->FieldValue(QLatin1String(col) + suffix); };
  TAddrParts p;
  const QVariant addrId = v("ADDR_ID");
  if (VarIsNull(addrId))
    SplitAddrDescr(VarToStr(v("PRS_ADDR")), p);
  else if (!UnpackKladrAddr(addrId, v("STRT_ID"), p, errMsg))
    return false;
  text = AddrText(p, withRegion, v("PRS_HS_NMB"), v("PRS_HS_LIT"), v("PRS_CRPS_NMB"), v("PRS_CRPS_LIT"),
                  v("PRS_STRN_NMB"), v("PRS_STRN_LIT"), v("PRS_KV"));
  return true;
}
