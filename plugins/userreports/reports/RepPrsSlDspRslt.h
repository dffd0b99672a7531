#pragma once
// The examinations closed in a period spread over the health groups:
// TRepPrsSlDspRslt gives every examination type, contract kind and contract
// a block of ten fixed rows (all, over 40, budget organisations, five-year
// bands from 18 to 49); TRepPrsSlDspRsltExt one row per examination type,
// contract kind, contract and, on request, sex, social status, privilege
// and age category, with region-type and account-kind filters.
#include "RepPrsSlDspBase.h"

struct TReportPrm;

class TRepPrsSlDspRslt : public TRepPrsSlDspBase {
public:
  TRepPrsSlDspRslt(TDtMdObj* dtMdObj, const TReportPrm* prm);
  bool Prepare() override;
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;
  void GetRepPrmDescr(QString& descr) override;

  // The names of the ten rows of a block, by REC_ID.
  static const char* const RecNames[10];
  // Whether a case of the age (and budget flag) counts in row recId.
  static bool InRec(int recId, int age, bool budget);

  QDate DtBeg, DtEnd;
  QString CntrctTpIdSet, MdExmTpIdSet, PrsSex;
  bool IsPrmCntrctTpChecked, IsPrmMdExmTpChecked, IsPrmPrsSexChecked;

private:
  bool IsBudget(int prsCd, const QDate& dt);
};

class TRepPrsSlDspRsltExt : public TRepPrsSlDspBase {
public:
  TRepPrsSlDspRsltExt(const QString& repFileName, TDtMdObj* dtMdObj, const QDate& dtBeg, const QDate& dtEnd,
                      bool isPrmCntrctTpChecked, const QString& cntrctTpIdSet, bool isPrmMdExmTpChecked,
                      const QString& mdExmTpIdSet, bool isPrmPrsCharChecked, const QString& prsCharIdSet,
                      bool isPrmRgnTpChecked, const QString& rgnTpIdSet, bool prmOssidAccTpSetChecked,
                      const QString& ossidAccTpIdSet);
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;
  void GetRepPrmDescr(QString& descr) override;

  // The chosen groups (0 sex, 1 social status, 2 privilege, 3 age
  // category) of the grouping list; "-1" all four, off none.
  static std::array<bool, 4> ChosenGroups(bool checked, const QString& prsCharIdSet);

  QDate DtBeg, DtEnd;
  bool IsPrmCntrctTpChecked, IsPrmMdExmTpChecked, IsPrmPrsCharChecked, IsPrmRgnTpChecked, PrmOssidAccTpSetChecked;
  QString CntrctTpIdSet, MdExmTpIdSet, PrsCharIdSet, RgnTpIdSet, OssidAccTpIdSet;
};
