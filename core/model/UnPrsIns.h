#pragma once
// TPrsIns: an insurance policy (table PERSINS) of a patient; TPrsInsLst: those of one
// patient (XML PrsInsLst / PrsInsObj).
#include "UnPrsChild.h"

class TPrsIns : public TPrsChild {
public:
  explicit TPrsIns(TDtMdObj* dtMdObj);
  QString ClassName() const override { return "TPrsIns"; }
  static const TPrsChildDef& Definition();
  // "  Полис: Вид опл: %d; Вид полиса: %s; Серия: %s №: %s; Дата нач: %s; Дата кон: %s".
  void GetDescr(QString& descr) override;
  // A policy of the patient with the same payment kind and start date counts
  // as present (its key is adopted).
  void GetFindSql(QString& sql) override;
  // Blank series and numbers stay Null.
  bool LoadFromXml(TXmlNode* node) override;
  // Writes as the base; when the policy was found with another series or
  // number, the log list gets "Полис не добавлен: …" with both numbers and
  // the stored policy is left as it is.
  bool Post(TStringList* log) override;
  // The region kind of the patient's policy of the payment kind valid on the
  // date (GET_PRS_POLICY on the write transaction, so rows of the running
  // load are seen); -1 when there is none. False with LastError on failure.
  bool LoadRgnTpCd(const QDate& date);
  int RgnTpCd() const { return FRgnTpCd; }

  void SetPlcyTpId(const QVariant& v) { SetValue(QStringLiteral("PLCYTP_ID"), v); }
  void SetDtBeg(const QDate& v) { SetValue(QStringLiteral("PRSINS_DT_BEG"), v); }
  void SetPolicyNmb(const QVariant& v) { SetValue(QStringLiteral("PRSINS_POLICY_NMB"), v); }
  void SetPolicySer(const QVariant& v) { SetValue(QStringLiteral("PRSINS_POLICY_SER"), v); }
  void SetTppCd(int v) { SetValue(QStringLiteral("TPP_CD"), v); }

private:
  int FRgnTpCd = -1;
  // Set when the last browse post found the policy with other numbers: the
  // list's following edit post then writes nothing (the stored one stays).
  bool FConflict = false;
};

class TPrsInsLst : public TPrsChildLst {
public:
  explicit TPrsInsLst(TDtMdObj* dtMdObj);
};
