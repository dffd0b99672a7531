#pragma once
// TRepPrsLstUsl: "Список пациентов по услуге за период", the patient list
// always bound to its period, with the disease-character, insurer,
// place-of-work and country filters, the telephones and the other services.
#include "RepPrsLst.h"

class TRepPrsLstUsl : public TRepPrsLst {
public:
  TRepPrsLstUsl(TDtMdObj* dtMdObj, const TReportPrm* prm);
  bool Prepare() override;
  void GetRepTitle(QString& title) override;
  void GetRepPrmDescr(QString& descr) override;
};
