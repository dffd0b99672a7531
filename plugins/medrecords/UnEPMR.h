#pragma once
// The in-memory form of one structured medical record: its header data,
// the fifteen fixed vital signs, the template items with their values, the
// diagnoses, the development indicators and the band lists of the
// physical-development assessment. No database work is done here.
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <vector>

#include "PrmVar.h"
#include "StrList.h"
#include "VarUtils.h"

class TEPMRTpFixFieldLst;
class TEPMRTpItm;
class TPerson;

// An owning list of objects of one class, in insertion order.
template <class T>
class TEPMROwnedLst {
public:
  int Count() const { return int(FItems.size()); }
  T* Items(int i) const { return FItems.at(size_t(i)).get(); }
  T* Add(std::unique_ptr<T> item) {
    FItems.push_back(std::move(item));
    return FItems.back().get();
  }
  int IndexOf(const T* item) const {
    for (int i = 0; i < Count(); ++i)
      if (FItems[size_t(i)].get() == item) return i;
    return -1;
  }
  void Delete(int i) { FItems.erase(FItems.begin() + i); }
  // Takes the item out of the list without freeing it.
  std::unique_ptr<T> Release(int i) {
    std::unique_ptr<T> item = std::move(FItems.at(size_t(i)));
    FItems.erase(FItems.begin() + i);
    return item;
  }
  void Clear() { FItems.clear(); }

private:
  std::vector<std::unique_ptr<T>> FItems;
};

// One diagnosis of the record (a VISITDS row bound by EPMR_ID).
class TEPMRDgns {
public:
  QString DsunCd;            // DSUN_CD, as stored (no dot)
  std::int16_t DstpCd = -1;  // 1 main, 2 accompanying, 3 complication
  std::int16_t DschCd = -1;  // disease character; -1 none
  QString DsNameJoin;
  QString DstpText;  // "1, Основной" ...
  QString DschText;  // "%s (%s)" of DSCH_NAME and DSCH_CD_EXT
  int VisDsId = -1;
  std::uint8_t EditState = 0;  // 0 as loaded, 1 changed, 2 new, 3 deleted
};
using TEPMRDgnsLst = TEPMROwnedLst<TEPMRDgns>;

// A top-level template item that heads a section.
class TEPMRHdr : public TObject {
public:
  int Id = -1;
  QString Name;
};
// Header names with their TEPMRHdr objects (owned).
class TEPMRHdrs : public TStringList {
public:
  TEPMRHdrs() : TStringList(true) {}
};

// One neuro-psychic development indicator (under 4 years).
class TPkzNPR : public TObject {
public:
  QString GrCd;  // PKZNPRGR_CD, trimmed
  QVariant PkzNPRId = VarNull();
  double Age = 0;  // PKZNPR_AGE_EXT, years.months
  QString Text;    // "(%s) %s" of the age as "0.00" and the name
};
using TEPMRPkzNPRs = TEPMROwnedLst<TPkzNPR>;

// One development indicator group for 4 to 6 years.
class TPkzNPR46 : public TObject {
public:
  int GrCd = -1;  // PKZNPR46GR_CD
  QVariant PosId = VarNull();
  QVariant NegId = VarNull();
  bool Chosen = false;
};
using TEPMRPkzNPR46s = TEPMROwnedLst<TPkzNPR46>;

class TCntRec : public TObject {
public:
  int Cnt = 0;
};

class TGraphPoint : public TObject {
public:
  std::int16_t Day = 0;
  std::int16_t Month = 0;
  double Value = 0;
};
using TGraphPointLst = TEPMROwnedLst<TGraphPoint>;

// The band lists: each entry carries its band id as a TObjVar.
class THeightAgeLst : public TStringList {
public:
  THeightAgeLst();
};
class TBMIAgeLst : public TStringList {
public:
  TBMIAgeLst();
};
class TCircHeadLst : public TStringList {
public:
  TCircHeadLst();
};

class TEPMR {
public:
  TEPMR();
  ~TEPMR();
  TEPMR(const TEPMR&) = delete;
  TEPMR& operator=(const TEPMR&) = delete;

  int Id = -1;
  int EPMRTpId = -1;
  QDateTime DtTmBeg = QDateTime::currentDateTime();
  QVariant DtTmEnd = VarNull();
  std::int32_t UserId = -1;
  int MdPrsSetId = -1;
  QString MdPrsSetDescr;
  QString MdPrsSetDoctNames;
  int VisMdId = -1;
  int PrsCsId = -1;
  int LpuId = -1;
  int PodrId = -1;
  bool IsProfExam = false;
  QString EPMRTpItmIdSet = QStringLiteral("-1");
  QString Notes;
  QString DgnsText;
  QVariant EPMRTpOvId = VarNull();
  bool IsModified = false;
  TPrmVar Prm;  // the output of the visit result's validation

  double Height() const { return FHeight; }
  double Weight() const { return FWeight; }
  double BMI() const { return FBMI; }
  // The BMI follows height and weight; it is 0 while either is not given.
  void SetHeight(double value);
  void SetWeight(double value);

  double Temperature = 0;
  std::int16_t IllDays = -1;
  std::int16_t BPSys = -1;
  std::int16_t BPDia = -1;
  std::int16_t RespRate = -1;
  std::int16_t PulseRate = -1;
  double HeadCirc = -1;
  double FontanelX = -1;
  double FontanelY = -1;
  std::int16_t TeethCnt = -1;
  QVariant HeightAgeId = VarNull();
  QVariant BMIAgeId = VarNull();
  QVariant CircHeadId = VarNull();
  QVariant NPRId = VarNull();
  QVariant NPR46Id = VarNull();
  QVariant FuncStId = VarNull();
  const QVariant& RsltObrId() const { return FRsltObrId; }
  // Stores the visit result; with a service group it is validated first
  // (raises the validator's message) and its name taken.
  void SetRsltObrId(const QVariant& value);
  QVariant HeightAgeSDS = VarNull();
  QVariant BMIAgeSDS = VarNull();
  QVariant CircHeadAgeSDS = VarNull();
  TEPMRTpItm* CurItm = nullptr;  // not owned
  std::vector<TEPMRTpItm*> Itms;  // owned (ClearItms)
  TEPMRDgnsLst Dgnss;
  TEPMRHdrs Hdrs;
  TEPMRTpFixFieldLst* FixFields;
  THeightAgeLst HeightAgeLst;
  TBMIAgeLst BMIAgeLst;
  TCircHeadLst CircHeadLst;
  TEPMRPkzNPRs PkzNPRs;
  TEPMRPkzNPR46s PkzNPR46s;
  QVariant UslGrpId = VarNull();
  QString RsltObrName;
  TPerson* Person = nullptr;  // not owned
  std::int16_t HeartRate = -1;
  double SatO2 = 0;
  int AgeDays = 0;
  std::int16_t AgeMonths = 0;
  std::uint8_t LinkKind = 3;  // 0 visit, 2 appointment booking, 3 none
  int PrsUslId = -1;
  QVariant EPMRIdPar = VarNull();
  bool HasFile = false;
  QString PodrCdJoin;
  QString PodrNameJoin;

  // The fixed fields the template uses.
  int CountFixFields() const;
  void ClearItms();

private:
  void CalcBMI();
  double FHeight = -1;
  double FWeight = 0;
  double FBMI = 0;
  QVariant FRsltObrId = VarNull();
};

// The development fields of a record: the measures, bands and scores, both
// estimates, both indicator lists and the modified flag. A development
// dialog takes them when it opens and gives them back when it is cancelled.
class TEPMRDevelState {
public:
  explicit TEPMRDevelState(const TEPMR& r);
  void RestoreTo(TEPMR& r) const;

private:
  double FHeight, FWeight, FHeadCirc;
  QVariant FHeightAgeId, FBMIAgeId, FCircHeadId, FHeightAgeSDS, FBMIAgeSDS, FCircHeadAgeSDS, FNPRId, FNPR46Id;
  std::vector<TPkzNPR> FPkzNPRs;
  std::vector<TPkzNPR46> FPkzNPR46s;
  bool FIsModified;
};

// The check of the diagnosis dialog: a code already in the list (mode 2:
// an entry edited in place, compared with the others) or a second main
// diagnosis fails with its message.
bool CheckDgnsLst(const TEPMRDgnsLst& list, const TEPMRDgns* candidate, int mode, QString& message);
