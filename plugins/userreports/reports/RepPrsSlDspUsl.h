#pragma once
// Two summaries of the examinations closed in a period, the contract found
// by GET_PRSSL_CNTRCT: TRepPrsSlDspUsl counts the patients per examination
// type, contract kind, service and specialty of the visit's staff (and
// their diagnoses of character 2 and 3); TRepPrsSlDspDSAgeSex the patients
// per type, contract and diagnosis by age band and sex.
#include "DTools2Date.h"
#include "RepPrsSlDspBase.h"

class TRepPrsSlDspUsl : public TRepPrsSlDspBase {
public:
  TRepPrsSlDspUsl(const QString& repFileName, TDtMdObj* dtMdObj, const QDate& dtBeg, const QDate& dtEnd,
                  bool isPrmCntrctTpChecked, const QString& cntrctTpIdSet, bool isPrmMdExmTpChecked,
                  const QString& mdExmTpIdSet, bool isWorkEnvExists);
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;
  void GetRepPrmDescr(QString& descr) override;

  QDate DtBeg, DtEnd;
  bool IsPrmCntrctTpChecked, IsPrmMdExmTpChecked, IsWorkEnvExists;
  QString CntrctTpIdSet, MdExmTpIdSet;
};

class TRepPrsSlDspDSAgeSex : public TRepPrsSlDspBase {
public:
  TRepPrsSlDspDSAgeSex(const QString& repFileName, TDtMdObj* dtMdObj, const QDate& dtBeg, const QDate& dtEnd,
                       bool isPrmCntrctTpChecked, const QString& cntrctTpIdSet, bool isPrmMdExmTpChecked,
                       const QString& mdExmTpIdSet, bool isWorkEnvExists, bool isPrmRgnTpChecked,
                       const QString& rgnTpIdSet, bool prmOssidAccTpSetChecked, const QString& ossidAccTpIdSet);
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;
  void GetRepPrmDescr(QString& descr) override;

  // The band (0: 18-39, 1: 40-64, 2: 65 and older, -1: none) of a patient
  // born on bith for a case opened on created; 17 counts as of 31 December.
  static int AgeBand(TBirthDate birth, const QDate& created);

  QDate DtBeg, DtEnd;
  bool IsPrmCntrctTpChecked, IsPrmMdExmTpChecked, IsWorkEnvExists, IsPrmRgnTpChecked, PrmOssidAccTpSetChecked;
  QString CntrctTpIdSet, MdExmTpIdSet, RgnTpIdSet, OssidAccTpIdSet;
};
