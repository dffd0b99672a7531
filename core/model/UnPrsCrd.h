#pragma once
// TPrsCrd: a card of a patient (table PERSCRD, no key column: a card is found
// by its owner, department and number); TPrsCrdLst: those of one patient
// (XML PrsCrdLst / PrsCrdObj), only posted.
#include "UnPrsChild.h"
#include <memory>

class TPodr;

class TPrsCrd : public TPrsChild {
public:
  explicit TPrsCrd(TDtMdObj* dtMdObj);
  ~TPrsCrd() override;
  QString ClassName() const override { return "TPrsCrd"; }
  // The columns and the department.
  void Clear() override;
  static const TPrsChildDef& Definition();
  // A number already given in the department (same suffix, or both without
  // one) to any patient counts as present; FoundPrsCd is its holder.
  void GetFindSql(QString& sql) override;
  // The department's key, when it has one, becomes PODR_ID first. Writes
  // as the base; a number held by another patient adds "Номер карты %s
  // в подразделении уже выдан пациенту %d" to the log list.
  bool Post(TStringList* log) override;
  int FoundPrsCd() const { return FFoundPrsCd; }
  void SetCrdNmb(const QString& v) { SetValue(QStringLiteral("PRSCRD_NMB"), v); }
  TPodr* Podr() const { return FPodr.get(); }

private:
  std::unique_ptr<TPodr> FPodr;
  int FFoundPrsCd = -1;
};

class TPrsCrdLst : public TPrsChildLst {
public:
  explicit TPrsCrdLst(TDtMdObj* dtMdObj);
};
