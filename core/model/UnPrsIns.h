#pragma once
// TPrsIns: an insurance policy (table PERSINS) of a patient; TPrsInsLst: those of one
// patient (XML PrsInsLst / PrsInsObj).
#include "UnPrsChild.h"
#include <memory>

class TInsCmp;

class TPrsIns : public TPrsChild {
public:
  explicit TPrsIns(TDtMdObj* dtMdObj);
  ~TPrsIns() override;
  QString ClassName() const override { return "TPrsIns"; }
  // The columns, and the insurer's code, region and key (a reused object
  // does not post the previous insurer).
  void Clear() override;
  // The columns, then the insurer's code text and region of the stored key
  // (an unknown key leaves them empty); the insurer's key is found again by Post.
  bool DoLoad() override;
  // RGN_CD, INSC_CD (the insurer's code text), TPP_CD, PLCYTP_ID,
  // PRSINS_POLICY_SER, PRSINS_POLICY_NMB, PRSINS_DT_BEG, PRSINS_DT_END.
  bool SaveToXml(TXmlNode* parent) override;
  static const TPrsChildDef& Definition();
  // "  Полис: Вид опл: %d; Вид полиса: %s; Серия: %s №: %s; Дата нач: %s; Дата кон: %s".
  void GetDescr(QString& descr) override;
  // A policy of the patient with the same payment kind and start date counts
  // as present (its key is adopted).
  void GetFindSql(QString& sql) override;
  // Blank series and numbers stay Null; "INSC_CD" is the insurer's code
  // text and "RGN_CD" its region.
  bool LoadFromXml(TXmlNode* node) override;
  // With an insurer code given, the insurer is found first (its key becomes
  // INSC_CD); an unknown code fails with the insurer's text and writes
  // nothing. Without one the INSC_CD value set is written. Then writes as the base; when the policy was found with another series or
  // number, the log list gets "Полис не добавлен: …" with both numbers and
  // the stored policy is left as it is.
  bool Post(TStringList* log) override;
  // The region kind of the patient's policy of the payment kind valid on the
  // date (GET_PRS_POLICY on the write transaction, so rows of the running
  // load are seen); -1 when there is none. False with LastError on failure.
  bool LoadRgnTpCd(const QDate& date);
  int RgnTpCd() const { return FRgnTpCd; }
  TInsCmp* InsCmp() const { return FInsCmp.get(); }

  void SetPlcyTpId(const QVariant& v) { SetValue(QStringLiteral("PLCYTP_ID"), v); }
  void SetDtBeg(const QDate& v) { SetValue(QStringLiteral("PRSINS_DT_BEG"), v); }
  void SetPolicyNmb(const QVariant& v) { SetValue(QStringLiteral("PRSINS_POLICY_NMB"), v); }
  void SetPolicySer(const QVariant& v) { SetValue(QStringLiteral("PRSINS_POLICY_SER"), v); }
  void SetTppCd(int v) { SetValue(QStringLiteral("TPP_CD"), v); }

private:
  std::unique_ptr<TInsCmp> FInsCmp;
  int FRgnTpCd = -1;
  // Set when the last browse post found the policy with other numbers: the
  // list's following edit post then writes nothing (the stored one stays).
  bool FConflict = false;
};

class TPrsInsLst : public TPrsChildLst {
public:
  explicit TPrsInsLst(TDtMdObj* dtMdObj);
};
