#pragma once
// The medical-help kind of a registry row: first from the institution's
// variants of a department and service group (MEDHLPTPVAR with its
// specialty and service lists), else by the fixed rule over the service
// group, the service's external code, the specialty's V021 code and two
// settings. Ids are 32-bit throughout.
#include <QHash>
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

// The help kinds of many rows at once (the registry gathering): the variants
// with their lists, the main specialists of the staff sets and the services'
// external codes are read in bulk, and each key is decided by the same rules
// as one row's lookup.
class TMdHlpTpBook {
public:
  // Every variant; the main specialists of the staff sets and the codes of
  // the services that the two selects (one id column each) give.
  void Load(TDtMdObj* dtMdObj, bool onWrite, const QString& staffSetIdsSql, const QString& serviceIdsSql);
  // The kind of the first fitting variant of the department and group, else
  // by the fixed rule; Null when neither gives one.
  QVariant Kind(int podrId, int uslGrpCd, int uslId, int mdPrsSetId, bool isLinkPerson, bool isDayStacSpec) const;

private:
  struct TVar {
    int Kind, MdSpcUse, UslUse;
    QList<int> MdSpcIds, UslIds;
  };
  struct TSpc {
    int MdSpcId = 0, V021 = 0;
  };
  struct TUsl {
    QString Ext;
    bool Htv = false;
  };
  QHash<QPair<int, int>, QList<TVar>> FVars;  // by department and group, in id order
  QHash<int, TSpc> FMainSpc;
  QHash<int, TUsl> FUsl;
};

// The main specialist of a staff set (the first main member by specialty
// record), for one set (":MDPRSSET_ID") or joined to a select of set ids.
QString MainSpcSql(const QString& staffSetIdsSql = QString());
