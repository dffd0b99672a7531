#pragma once
// TVisDS: one diagnosis of a visit service (table VISITDS; Id = VISDS_ID,
// OwnerId = the service VISUSL_ID), found by service, code and medical
// record and inserted when missing; TVisDSLst: the diagnoses of a service.
#include "UnModel.h"

class TVisDS : public TObjModel {
public:
  // A found row gives its key, so a repeat post keys nothing under -1.
  explicit TVisDS(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) { SetAdoptFoundId(true); }
  QString ClassName() const override { return "TVisDS"; }
  int GetNewId() override;
  void Clear() override;
  void GetFindSql(QString& sql) override;
  void GetInsertSql(QString& sql) override;
  // DSUN_CD, DSTP_ID (the kind DSTP_CD) and DSCH_ID (the character DSCH_CD).
  bool LoadFromXml(TXmlNode* node) override;

  void SetDsunCd(const QString& v) { FDsunCd = v; }
  void SetDstpCd(qint16 v) { FDstpCd = v; }
  void SetDschCd(qint16 v) { FDschCd = v; }
  void SetEpmrId(int v) { FEpmrId = v; }
  const QString& DsunCd() const { return FDsunCd; }
  qint16 DstpCd() const { return FDstpCd; }
  qint16 DschCd() const { return FDschCd; }
  int EpmrId() const { return FEpmrId; }

private:
  qint16 FDschCd = -1;
  qint16 FDstpCd = -1;
  QString FDsunCd;
  int FEpmrId = -1;
};

class TVisDSLst : public TObjModelLst {
public:
  TVisDSLst(bool ownsObjects, TDtMdObj* dtMdObj);
  // The diagnoses of the service (owner id).
  bool FillList() override;
};
