#pragma once
// The medical-help kind of a registry row: first from the institution's
// variants of a department and service group (MEDHLPTPVAR with its
// specialty and service lists), else by the fixed rule over the service
// group, the service's external code, the specialty's V021 code and two
// settings. Ids are 32-bit throughout.
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class TDtMdObj;

// -1 always, 0 when the value is not listed, 1 when it is, else never.
bool MdHlpTpListRule(int use, const QList<int>& ids, int value);

// The kind by rule; Null when the rule gives none.
void MdHlpTpRule(int uslGrpCd, bool isDayStacSpec, QVariant& mdHlpTpId, bool isLinkPerson, int v021, bool isHtv,
                 const QString& uslCdExt);

// One variant with its specialty and service lists.
class TMdHlpTpVar {
public:
  TMdHlpTpVar(TDtMdObj* dtMdObj, int mdHlpTpId, int uslUse, int mdSpcUse, int uslId, int mdSpcId, int varId);
  bool Fits() const;
  int MdHlpTpId() const { return FMdHlpTpId; }

private:
  int FMdHlpTpId, FMdSpcUse, FUslUse, FUslId, FMdSpcId;
  QList<int> FMdSpcIds, FUslIds;
};

class TMdHlpTpVars {
public:
  explicit TMdHlpTpVars(TDtMdObj* dtMdObj);
  ~TMdHlpTpVars();

  // Always true: the kind of the first fitting variant, Null when none fits.
  bool GetMdHlpTp(int podrId, int uslGrpCd, QString& errMsg, QVariant& mdHlpTpId, int uslId, int mdSpcId);
  void LoadVars();
  // An error goes to the exception handler and gives Null.
  void FindVar(QVariant& mdHlpTpId);
  // MdHlpTpRule over the service's external code and high-technology kind;
  // false with the error text.
  bool GetMdHlpTpByRule(int uslGrpCd, int v021, QString& errMsg, QVariant& mdHlpTpId, bool isLinkPerson,
                        bool isDayStacSpec, int uslId);
  int Count() const { return int(FVars.size()); }

private:
  TDtMdObj* FDtMdObj;
  int FPodrId = -1, FUslGrpCd = -1, FMdSpcId = -1, FUslId = -1;
  std::vector<std::unique_ptr<TMdHlpTpVar>> FVars;
};
