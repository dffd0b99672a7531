#pragma once
// TTmplMdExm: one service of the template of an examination kind (owner
// id; table TMPLMEDEXM) with its group number, required and registry flags
// and its age rules by sex. Before it is written its service is resolved by
// the operation code of the service's first operation link: a current
// service linked to that operation only, or else a new service "D<number>"
// made with the links read from the template file. TTmplMdExmLst: the
// template of one kind.
#include "UnModel.h"

class TUsl;
class TTmplMdExmAgeLst;

class TTmplMdExm : public TObjModel {
public:
  explicit TTmplMdExm(TDtMdObj* dtMdObj);
  ~TTmplMdExm() override;
  QString ClassName() const override { return "TTmplMdExm"; }
  int GetNewId() override;
  // Keeps the age rules; the service keeps the detail kind odUslOperation.
  void Clear() override;
  void GetFindSql(QString& sql) override;
  void GetInsertSql(QString& sql) override;
  // The row, the service with its operation links and, for the detail kind
  // odTmplMedExmAge, the age rules.
  bool DoLoad() override;
  bool LoadFromXml(TXmlNode* node) override;
  // Resolves the service, writes the row (a pair of kind and service that
  // exists already is left as it is) and the age rules of a new row. Any
  // failure fails the post, so an import stops at the first row that cannot
  // be written. Runs inside the caller's write transaction.
  bool Post(TStringList* log) override;
  bool SaveToXml(TXmlNode* parent) override;

  // The code of the next new service: "D" and one more than the greatest
  // number of the codes "D" followed by digits only, at least three digits
  // (D001, D042, D1000). Read on the write transaction.
  bool NextUslCde(QString& code);
  // Whether the service applies to a patient: the rule of the patient's sex
  // matches the age; without a rule for that sex it does not apply.
  bool AppliesTo(const QString& sex, int age) const;

  TUsl* Usl() const { return FUsl; }
  TTmplMdExmAgeLst* AgeLst() const { return FAgeLst; }
  qint16 GrpNmb() const { return FGrpNmb; }
  bool Req() const { return FReq; }
  bool InOssid() const { return FInOssid; }
  void SetGrpNmb(qint16 v) { FGrpNmb = v; }
  void SetReq(bool v) { FReq = v; }
  void SetInOssid(bool v) { FInOssid = v; }

private:
  // The service of the first operation link's code, or a new one.
  void ResolveUsl();
  void CreateUsl();

  TUsl* FUsl = nullptr;
  TTmplMdExmAgeLst* FAgeLst = nullptr;
  qint16 FGrpNmb = -1;
  bool FReq = false;
  bool FInOssid = false;
};

class TTmplMdExmLst : public TObjModelLst {
public:
  TTmplMdExmLst(bool ownsObjects, TDtMdObj* dtMdObj);
  // The template services of the kind (owner id), each with the detail kind
  // odTmplMedExmAge.
  bool FillList() override;
};
