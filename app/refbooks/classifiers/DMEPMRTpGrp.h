#pragma once
// TDtMdEPMRTpGrp: the template groups by code (read only; rows are written
// through TEPMRTpGrp).
#include <QObject>
#include <QVariant>

class TDtMdObj;
class TIBQuery;

class TDtMdEPMRTpGrp : public QObject {
public:
  TDtMdEPMRTpGrp(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdEPMRTpGrp() override;

  // Reopens the list on keyValue (the current row's key when none is
  // given); an error goes to the application's handler: false.
  bool RefreshEPMRTpGrp(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy);

  TDtMdObj* DtMdObj;
  TIBQuery* IBqryEPMRTpGrp;
};
