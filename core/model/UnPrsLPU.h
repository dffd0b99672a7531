#pragma once
// TPrsLPU: an attachment to an institution (table PERSLPU) of a patient; TPrsLPULst: those of one
// patient (XML PrsLPULst / PrsLPUObj).
#include "UnPrsChild.h"

class TPrsLPU : public TPrsChild {
public:
  explicit TPrsLPU(TDtMdObj* dtMdObj);
  QString ClassName() const override { return "TPrsLPU"; }
  static const TPrsChildDef& Definition();
  // Any open attachment of the patient that began on or before the start
  // date counts as present, whatever its institution.
  void GetFindSql(QString& sql) override;
  void SetDtBeg(const QDate& v) { SetValue(QStringLiteral("PRSLPU_DT_BEG"), v); }
  void SetDtEnd(const QVariant& v) { SetValue(QStringLiteral("PRSLPU_DT_END"), v); }
  void SetLpuId(int v) { SetValue(QStringLiteral("LPU_ID"), v); }
};

class TPrsLPULst : public TPrsChildLst {
public:
  explicit TPrsLPULst(TDtMdObj* dtMdObj);
};
