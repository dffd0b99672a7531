#pragma once
// TPrsSlMdExmTp: one examination kind of a case (owner id = PRSSL_ID; table
// PERSSLUCHMDEXMTP, no Id of its own) with the kind it names;
// TPrsSlMdExmTpLst: the kinds of one case, also as text.
#include "UnModel.h"

class TMdExmTp;

class TPrsSlMdExmTp : public TObjModel {
public:
  explicit TPrsSlMdExmTp(TDtMdObj* dtMdObj);
  ~TPrsSlMdExmTp() override;
  QString ClassName() const override { return "TPrsSlMdExmTp"; }
  void Clear() override;
  void GetFindSql(QString& sql) override;
  void GetInsertSql(QString& sql) override;
  // Runs the find statement only: a kind not in the case changes nothing.
  bool DoLoad() override;
  // A row of the list's joined query: the case, the kind, its name and defaults.
  bool DoLoadFromDataSet(TDataSet* dataSet) override;
  // "MDEXMTP_ID" as the kind.
  bool LoadFromXml(TXmlNode* node) override;

  TMdExmTp* MdExmTp() const { return FMdExmTp; }

private:
  TMdExmTp* FMdExmTp = nullptr;
};

class TPrsSlMdExmTpLst : public TObjModelLst {
public:
  TPrsSlMdExmTpLst(bool ownsObjects, TDtMdObj* dtMdObj);
  bool FillList() override;
  // The kinds of the case with their names and defaults, by kind.
  TDataSet* OpenDataSet() override;

  // "3, Первичный; 7, Периодический"; empty for no kind.
  void GetDescr(QString& text) const;
  // "3, 7"; empty for no kind.
  void GetIdList(QString& text) const;
  void GetMdExmTpIdSet(QString& text) const { GetIdList(text); }
  // One kind per comma-separated piece; a piece that is not a whole number
  // raises EConvertError.
  void SetIdList(const QString& text);
  TMdExmTp* Kind(int index) const;
};
