#pragma once
// The age that picks the template services of a case's examination kinds:
// every template service with its age rows for the person's sex and the
// computed age. A case without kinds prints an empty list.
#include "RepBase.h"

struct TReportPrm;

class TRepPrsSlPrsAgeTmpl : public TRepBase {
public:
  TRepPrsSlPrsAgeTmpl(TDtMdObj* dtMdObj, const TReportPrm* prm);
  bool Prepare() override;
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;

  int PrsSlId;
};
