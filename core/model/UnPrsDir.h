#pragma once
// TPrsDir: a referral (table PERSDIR) of a patient; TPrsDirLst: those of one
// patient (XML PrsDirLst / PrsDirObj).
#include "UnPrsChild.h"
#include <memory>

class TLPU;
class TOper;

class TPrsDir : public TPrsChild {
public:
  explicit TPrsDir(TDtMdObj* dtMdObj);
  ~TPrsDir() override;
  QString ClassName() const override { return "TPrsDir"; }
  // The columns, the institution and the operation.
  void Clear() override;
  static const TPrsChildDef& Definition();
  // One referral per patient, institution and day: a found one is not
  // inserted again, whatever its number.
  void GetFindSql(QString& sql) override;
  // Before an insert: the keys of the institution and the operation when
  // they have one (found by their codes) become LPU_ID and OPER_ID; an
  // empty number and kinds or keys of -1 become NULL, PRSDIR_MSE 0.
  bool Post(TStringList* log) override;
  void SetDirKndId(int v) { SetValue(QStringLiteral("DIRKND_ID"), v); }
  void SetDt(const QDate& v) { SetValue(QStringLiteral("PRSDIR_DT"), v); }
  void SetMthDgnsTdId(int v) { SetValue(QStringLiteral("MTHDGNSTD_ID"), v); }
  void SetNmb(const QString& v) { SetValue(QStringLiteral("PRSDIR_NMB"), v); }
  void SetPrsSlOncId(int v) { SetValue(QStringLiteral("PRSSLONC_ID"), v); }
  TLPU* Lpu() const { return FLpu.get(); }
  TOper* Oper() const { return FOper.get(); }

private:
  std::unique_ptr<TLPU> FLpu;
  std::unique_ptr<TOper> FOper;
};

class TPrsDirLst : public TPrsChildLst {
public:
  explicit TPrsDirLst(TDtMdObj* dtMdObj);
};
