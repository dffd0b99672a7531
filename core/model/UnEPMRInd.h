#pragma once
// TEPMRInd: an indicator of the structured medical records (table EPMRIND);
// TEPMRIndLst: every indicator by name, carried between databases in the
// object-model XML (file EPMRIND). Indicators are merged by name.
#include "UnModel.h"

class TEPMRInd : public TObjModel {
public:
  explicit TEPMRInd(TDtMdObj* dtMdObj);
  QString ClassName() const override { return "TEPMRInd"; }
  int GetNewId() override;
  void GetDescr(QString& descr) override;
  void GetDeleteSql(QString& sql) override;
  void GetUpdateSql(QString& sql) override;
  void GetFindSql(QString& sql) override;
  void GetInsertSql(QString& sql) override;
  void Clear() override;
  bool DoLoad() override;
  bool LoadFromXml(TXmlNode* node) override;
  bool SaveToXml(TXmlNode* parent) override;

  // The indicator rules; false with the first broken rule's message.
  bool CheckFields(QString& message) const;

  const QString& Name() const { return FName; }
  short IndTpId() const { return FIndTpId; }
  const QString& SizeNameSh() const { return FSizeNameSh; }
  const QVariant& SizeId() const { return FSizeId; }
  bool Req() const { return FReq; }
  bool ValueSet() const { return FValueSet; }
  void SetName(const QString& v) { FName = v; }
  void SetIndTpId(short v) { FIndTpId = v; }
  void SetSizeId(const QVariant& v) { FSizeId = v; }
  void SetSizeNameSh(const QString& v) { FSizeNameSh = v; }
  void SetReq(bool v) { FReq = v; }
  void SetValueSet(bool v) { FValueSet = v; }

private:
  // The columns the insert and the update write, as bound values.
  TSqlParams WrittenValues() const;
  QString FName;
  short FIndTpId = -1;
  QString FSizeNameSh;
  QVariant FSizeId;
  bool FReq = false;
  bool FValueSet = false;
};

class TEPMRIndLst : public TObjModelLst {
public:
  explicit TEPMRIndLst(TDtMdObj* dtMdObj);
  bool FillList() override;
};
