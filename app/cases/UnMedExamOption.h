#pragma once
// TMdExmOptn: an option of an examination by working conditions (a code and
// its name); TMdExmOptnLst: the fixed list of the options a case may take
// (PERSSLUCH.MDEXMOPTN_ID): 1 "Первичный", 2 "Периодический".
#include "UnModel.h"

class TMdExmOptn : public TObjModel {
public:
  explicit TMdExmOptn(TDtMdObj* dtMdObj = nullptr);
  QString ClassName() const override { return "TMdExmOptn"; }
  // No option: code 255 and an empty name.
  void Clear() override;

  quint8 Code() const { return FCode; }
  const QString& Name() const { return FName; }
  void SetCode(quint8 v) { FCode = v; }
  void SetName(const QString& v) { FName = v; }

private:
  quint8 FCode = 255;
  QString FName;
};

class TMdExmOptnLst : public TObjModelLst {
public:
  TMdExmOptnLst();
  TMdExmOptn* Optn(int index) const { return static_cast<TMdExmOptn*>(GetItem(index)); }
};
