#include "DMAddr.h"

#include "DMQry.h"
#include "DTools2Qry.h"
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
  auto withSocrAfter = [&t](const QString& name, const QString& socr) {
    if (!name.isEmpty()) t += QStringLiteral("%1 %2., ").arg(name, socr);
  };
  auto withSocrBefore = [&t](const QString& name, const QString& socr, const char* fmt) {
    if (!name.isEmpty()) t += QString::fromLatin1(fmt).arg(socr, name);
  };
  if (withRegion) withSocrAfter(p.RgnName, p.RgnSocr);
  withSocrAfter(p.DistrName, p.DistrSocr);
  withSocrBefore(p.TownName, p.TownSocr, "%1. %2, ");
  withSocrBefore(p.NaspnName, p.NaspnSocr, "%1. %2, ");
  withSocrBefore(p.StrtName, p.StrtSocr, "%1. %2");
  auto part = [](const QVariant& n, const QVariant& l) { return VarToStr(n).trimmed() + VarToStr(l).trimmed(); };
  const QString hs = part(hsNmb, hsLit);
  if (!hs.isEmpty()) t += (p.StrtName.isEmpty() ? QStringLiteral(" д.") : QStringLiteral(", д.")) + hs;
  const QString crps = part(crpsNmb, crpsLit), strn = part(strnNmb, strnLit), flat = VarToStr(kv).trimmed();
  if (!crps.isEmpty()) t += QStringLiteral(", корп.") + crps;
  if (!strn.isEmpty()) t += QStringLiteral(", строен.") + strn;
  if (!flat.isEmpty()) t += QStringLiteral(", кв.") + flat;
  t = t.trimmed();
  if (t.endsWith(',')) t.chop(1);
  return t;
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
