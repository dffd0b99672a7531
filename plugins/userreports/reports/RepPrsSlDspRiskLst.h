#pragma once
// The registers of examined patients with risk factors: the diagnoses of a
// case's visit services and of its questionnaire (one UNION statement) in a
// set of ICD-10 codes. TRepPrsSlDspRiskLst gives one row per examination
// type and case with a counter per code ("PrsCnt2": the rows with more than
// one factor); TRepPrsSlDspRiskLstExt one row per type, case and code over
// wider code groups. A case without examination type is keyed and written
// under type 0.
#include "RepPrsSlDspBase.h"

class TIBQuery;

class TRepPrsSlDspRiskLst : public TRepPrsSlDspBase {
public:
  TRepPrsSlDspRiskLst(const QString& repFileName, TDtMdObj* dtMdObj, const QDate& dtBeg, const QDate& dtEnd,
                      bool isPrmMdExmTpChecked, const QString& mdExmTpIdSet, bool isWorkEnvExists);
  TDataSet* BuildDataSet() override;
  void frxReportGetValue(const QString& varName, QVariant& value) override;
  void GetRepTitle(QString& title) override;
  void GetRepPrmDescr(QString& descr) override;

  // The risk-factor codes and their counters, in field order.
  struct TRiskCode {
    const char* Code;
    const char* Field;
  };
  static const TRiskCode RiskCodes[11];

  QDate DtBeg, DtEnd;
  bool IsPrmMdExmTpChecked, IsWorkEnvExists;
  QString MdExmTpIdSet;
  int PrsCnt2 = 0;

protected:
  // The UNION statement of the visit and questionnaire diagnoses whose code
  // meets codeCond (a condition on "%1", the code column), opened.
  TIBQuery& OpenRiskSql(const QString& codeCond);
  // The patient columns (and, withPolicy, the policy columns) of the row.
  void DefineRiskFields(TClientDataSet& ds, bool withCode);
  // The patient, document and policy values of the statement row.
  void SetRiskRow(TClientDataSet& ds, TDataSet& row, bool withCode);
};

class TRepPrsSlDspRiskLstExt : public TRepPrsSlDspRiskLst {
public:
  using TRepPrsSlDspRiskLst::TRepPrsSlDspRiskLst;
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;
};
