#pragma once
// TDrugGrp: a drug group item of a pick list (hung on the entry "code, name").
#include "StrList.h"

#include <QString>

class TDrugGrp : public TObject {
public:
  TDrugGrp() { Clear(); }
  void Clear();

  int Id() const { return FId; }
  short Cd() const { return FCd; }
  const QString& Name() const { return FName; }
  bool MnnReq() const { return FMnnReq; }  // the international name must be given
  void SetId(int v) { FId = v; }
  void SetCd(short v) { FCd = v; }
  void SetName(const QString& v) { FName = v; }
  void SetMnnReq(bool v) { FMnnReq = v; }

private:
  int FId = -1;
  short FCd = -1;
  QString FName;
  bool FMnnReq = false;
};
