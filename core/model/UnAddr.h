#pragma once
// TAddr: one address of a patient (registration "_REG" or residence "_PLC")
// in memory, in the classifier form (settlement and street keys, the five
// levels' codes, names and kinds) and the free form (stored text PRS_ADDR),
// moved between the patient's edit row and the address-entry frame.
#include "DMAddr.h"

#include <QString>
#include <QVariant>

class TDataSet;

class TAddr {
public:
  explicit TAddr(TDtMdAddr* dtMdAddr) : FDtMdAddr(dtMdAddr) { Clear(); }
  void Clear();  // every member reset, UpdAddrPlc kept
  bool IsEmpty() const;
  // From / into the current row, columns named base + suffix; failures are
  // shown (ShowExceptionMsg) and give false. SaveToDataSet never posts.
  bool LoadFromDataSet(TDataSet* query, const QString& suffix);
  bool SaveToDataSet(TDataSet* query, const QString& suffix);
  void FormatText(QString& text) const;

  // The five levels (codes, names, abbreviations).
  TAddrParts Parts;
  QVariant AddrId, StrtId;
  QVariant HsNmb, HsLit, CrpsNmb, CrpsLit, StrnNmb, StrnLit;
  QString Kv, PrsAddr, AddrText, AddrHint;
  bool StrtActive = false, KladrActive = false, UseKladr = false, Modified = false;
  bool UpdAddrPlc = false;

  void SetAddrId(const QVariant& v) { AddrId = v; }
  void SetStrtId(const QVariant& v) { StrtId = v; }
  void SetRgnCd(const QString& v) { Parts.RgnCd = v; }
  void SetRgnName(const QString& v) { Parts.RgnName = v; }
  void SetRgnSocr(const QString& v) { Parts.RgnSocr = v; }
  void SetDistrCd(const QString& v) { Parts.DistrCd = v; }
  void SetDistrName(const QString& v) { Parts.DistrName = v; }
  void SetDistrSocr(const QString& v) { Parts.DistrSocr = v; }
  void SetTownCd(const QString& v) { Parts.TownCd = v; }
  void SetTownName(const QString& v) { Parts.TownName = v; }
  void SetTownSocr(const QString& v) { Parts.TownSocr = v; }
  void SetNaspnCd(const QString& v) { Parts.NaspnCd = v; }
  void SetNaspnName(const QString& v) { Parts.NaspnName = v; }
  void SetNaspnSocr(const QString& v) { Parts.NaspnSocr = v; }
  void SetStrtCd(const QString& v) { Parts.StrtCd = v; }
  void SetStrtName(const QString& v) { Parts.StrtName = v; }
  void SetStrtSocr(const QString& v) { Parts.StrtSocr = v; }
  void SetHsNmb(const QVariant& v) { HsNmb = v; }
  void SetHsLit(const QVariant& v) { HsLit = v; }
  void SetCrpsNmb(const QVariant& v) { CrpsNmb = v; }
  void SetCrpsLit(const QVariant& v) { CrpsLit = v; }
  void SetStrnNmb(const QVariant& v) { StrnNmb = v; }
  void SetStrnLit(const QVariant& v) { StrnLit = v; }
  void SetKv(const QString& v) { Kv = v; }
  void SetPrsAddr(const QString& v) { PrsAddr = v; }
  void SetAddrText(const QString& v) { AddrText = v; }
  void SetAddrHint(const QString& v) { AddrHint = v; }
  void SetStrtActive(bool v) { StrtActive = v; }
  void SetModified(bool v) { Modified = v; }
  void SetUseKladr(bool v) { UseKladr = v; }
  void SetUpdAddrPlc(bool v) { UpdAddrPlc = v; }

private:
  TDtMdAddr* FDtMdAddr;
};
