#pragma once
// The one-row dataset of a document about one patient and, where there is
// one, the representative (by the patient link, or from a contract): the
// personal data, identity document, registration address and phones of
// both, the family relation, and the consent date as a report variable.
#include "RepBase.h"

#include <QDate>
#include <QVariant>

class TRepPrsDescr : public TRepBase {
public:
  // prsIdPar -1: no linked representative; cntrctId Null: no contract.
  TRepPrsDescr(const QString& repFileName, TDtMdObj* dtMdObj, int prsId, int prsIdPar, const QDate& dtConsent,
               const QVariant& cntrctId);
  TDataSet* BuildDataSet() override;
  void frxReportGetValue(const QString& varName, QVariant& value) override;
  // Defines the 22 fields; false with the error in ErrMsg.
  bool InitDataSet();

  int PrsId, PrsIdPar;
  QDate DtConsent;
  QVariant CntrctId;
};
