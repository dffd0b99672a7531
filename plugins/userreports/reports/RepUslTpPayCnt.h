#pragma once
// The quantity of services by payment type and region type of the
// patient's policy: single visits, closed cases (merged into the visit rows)
// and treatment courses of the period, with filters on payment type,
// service, age and sex.
#include "RepBase.h"

#include <QDate>

class TRepUslTpPayCnt : public TRepBase {
public:
  TRepUslTpPayCnt(const QString& repFileName, TDtMdObj* dtMdObj, const QDate& dtBeg, const QDate& dtEnd,
                  bool isPrmTpPayChecked, const QString& tppIdSet, bool isPrmUslChecked, const QString& uslIdSet,
                  bool isPrsAgeChecked, int prsAgeBeg, int prsAgeEnd, bool isPrmDtCalcAge, const QDate& dtCalcAge,
                  bool isPrmPrsSexChecked, const QString& prsSex);
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;
  void GetRepPrmDescr(QString& descr) override;
  // The statement of a source (0 visits, 1 courses, 2 cases) with the
  // filters in effect; its parameters are bound by BindSource. A malformed
  // list raises EConvertError.
  QString SourceSql(int src) const;
  void BindSource(TIBQuery* q) const;

  QDate DtBeg, DtEnd;
  bool IsPrmTpPayChecked;
  QString TppIdSet;
  bool IsPrmUslChecked;
  QString UslIdSet;
  bool IsPrsAgeChecked;
  int PrsAgeBeg, PrsAgeEnd;
  bool IsPrmDtCalcAge;
  QDate DtCalcAge;
  bool IsPrmPrsSexChecked;
  QString PrsSex;
};
