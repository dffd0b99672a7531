/*
 * Moves one address between a data row and memory. On loading, ADDR_ID chooses where Parts comes
 * from, the classifier or the split PRS_ADDR text, and AddrText is then rebuilt. Saving looks the
 * names up anew and stores either the classifier keys or the free text. Clear and IsEmpty share
 * one idea of an empty address, so their zero codes must change together.
 */
#include "UnAddr.h"

#include "DTools2Err.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "VarUtils.h"

namespace {
// An invalid QVariant and a database Null both count as no value.
bool IsNullVar(const QVariant& v) { return !v.isValid() || VarIsNull(v); }
}  // namespace

void TAddr::Clear() {
  const bool upd = UpdAddrPlc;
  Parts = TAddrParts();
  Parts.RgnCd = "00";
  Parts.DistrCd = Parts.TownCd = Parts.NaspnCd = "000";
  Parts.StrtCd = QString(17, QChar('0'));
  AddrId = StrtId = HsNmb = HsLit = CrpsNmb = CrpsLit = StrnNmb = StrnLit = VarNull();
  Kv.clear();
  PrsAddr.clear();
  AddrText.clear();
  AddrHint.clear();
  StrtActive = KladrActive = UseKladr = Modified = false;
  UpdAddrPlc = upd;
}

// The flags and AddrHint do not count. A code alone makes the address non-empty: RgnCd "01"
// differs from the "00" set by Clear and gives false.
bool TAddr::IsEmpty() const {
  const TAddrParts& p = Parts;
  for (const QVariant* v : {&AddrId, &StrtId, &HsNmb, &HsLit, &CrpsNmb, &CrpsLit, &StrnNmb, &StrnLit})
    if (!IsNullVar(*v)) return false;
  for (const QString* s : {&p.RgnName, &p.DistrName, &p.TownName, &p.NaspnName, &p.StrtName, &p.RgnSocr,
                           &p.DistrSocr, &p.TownSocr, &p.NaspnSocr, &p.StrtSocr, &AddrText, &PrsAddr, &Kv})
    if (!s->isEmpty()) return false;
  return p.RgnCd == "00" && p.DistrCd == "000" && p.TownCd == "000" && p.NaspnCd == "000" &&
         p.StrtCd == QString(17, QChar('0'));
}

void TAddr::FormatText(QString& text) const {
  text = TDtMdAddr::AddrText(Parts, true, HsNmb, HsLit, CrpsNmb, CrpsLit, StrnNmb, StrnLit, Kv);
}

bool TAddr::LoadFromDataSet(TDataSet* q, const QString& sfx) {
  try {
    auto v = [&](const char* c) { return q->FieldValue(QLatin1String(c) + sfx); };
    AddrId = v("ADDR_ID"), StrtId = v("STRT_ID");
    PrsAddr = VarToStr(v("PRS_ADDR"));
    HsNmb = v("PRS_HS_NMB"), HsLit = v("PRS_HS_LIT"), CrpsNmb = v("PRS_CRPS_NMB"), CrpsLit = v("PRS_CRPS_LIT");
    StrnNmb = v("PRS_STRN_NMB"), StrnLit = v("PRS_STRN_LIT");
    Kv = VarToStr(v("PRS_KV"));
    UseKladr = !IsNullVar(AddrId);
    TAddrParts& p = Parts;
    if (UseKladr) {
      if (FDtMdAddr) FDtMdAddr->UnpackKladrAddr(AddrId, StrtId, p);
    } else {
      // The split keeps the parts the text does not reach: empty them first.
      for (QString* s : {&p.RgnName, &p.DistrName, &p.TownName, &p.NaspnName, &p.StrtName, &p.RgnSocr,
                         &p.DistrSocr, &p.TownSocr, &p.NaspnSocr, &p.StrtSocr})
        s->clear();
      TDtMdAddr::SplitAddrDescr(PrsAddr, p);
    }
    // Built from Parts and the house fields, so it can differ from the stored PRS_ADDR.
    FormatText(AddrText);
    return true;
  } catch (const Exception& e) {
    ShowExceptionMsg(nullptr, &e, e.Message());
    return false;
  }
}

bool TAddr::SaveToDataSet(TDataSet* q, const QString& sfx) {
  try {
    TAddrParts& p = Parts;
    // Cutting comes before the lookup, so the classifier is searched by the shortened names, and
    // the object keeps them: a 45-character name loses its last 5.
    for (QString* s : {&p.RgnName, &p.DistrName, &p.TownName, &p.NaspnName, &p.StrtName}) *s = s->left(40);
    for (QString* s : {&p.RgnSocr, &p.DistrSocr, &p.TownSocr, &p.NaspnSocr, &p.StrtSocr}) *s = s->left(10);
    if (!FDtMdAddr || !FDtMdAddr->GetAddrIdFromDescr(p, AddrId, StrtId)) AddrId = StrtId = VarNull();
    // A missing street key is accepted only when no street is given. ADDR_ID 5 with a blank street
    // stays; ADDR_ID 5 with a named street but a Null STRT_ID turns both keys Null, and PRS_ADDR
    // is written instead.
    const bool noStreet = p.StrtName.trimmed().isEmpty() && p.StrtSocr.trimmed().isEmpty();
    // A named street that the classifier lacks: the free form only.
    if (IsNullVar(AddrId) || (IsNullVar(StrtId) && !noStreet)) AddrId = StrtId = VarNull();
    KladrActive = !IsNullVar(AddrId);
    StrtActive = !IsNullVar(StrtId);
    auto set = [&](const char* c, const QVariant& v) { q->FieldByName(QLatin1String(c) + sfx)->SetValue(v); };
    set("ADDR_ID", AddrId);
    set("STRT_ID", StrtId);
    set("PRS_ADDR", KladrActive ? VarNull() : QVariant(PrsAddr));
    set("PRS_HS_NMB", HsNmb), set("PRS_HS_LIT", HsLit), set("PRS_CRPS_NMB", CrpsNmb), set("PRS_CRPS_LIT", CrpsLit);
    set("PRS_STRN_NMB", StrnNmb), set("PRS_STRN_LIT", StrnLit);
    set("PRS_KV", Kv.isEmpty() ? VarNull() : QVariant(Kv));
    if (KladrActive) {
      set("KLADR_ACTIVE", KladrActive ? 1 : 0);
      set("STRT_ACTIVE", StrtActive ? 1 : 0);
    }
    return true;
  } catch (const Exception& e) {
    ShowExceptionMsg(nullptr, &e, e.Message());
    return false;
  }
}
