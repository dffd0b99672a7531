#pragma once
// TDtMdRefMedSpec: the medical specialities (V021, MEDSPEC) with the number
// of doctors holding each, the services a speciality performs by service
// group with their default and preventive-examination marks (MEDSPECOPER)
// and its medical-record templates (MEDSPECEPMRTP). A deleted speciality may
// hand every reference over to a replacement (ReplaceMdSpc), in the delete's
// own transaction. Ids go into every statement as bound parameters.
#include <QObject>
#include <QString>
#include <QVariant>

#include "PrmVar.h"

class TAppProcObj;
class TDataSet;
class TDataSource;
class TDtMdObj;
class TDtMdQry;
class TIBQuery;
class TIBUpdateSQL;

class TDtMdRefMedSpec : public QObject {
public:
  TDtMdRefMedSpec(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdRefMedSpec() override;

  // Reopens the specialities (showAll: also those with an end date) on
  // keyValue, or on the current row when it is Null. Errors to the handler.
  bool RefreshMedSpec(const QVariant& keyValue, const QVariant& paramValue, bool showAll, const QString& orderBy);
  void CloseMedSpec();
  // The delete dialog of a speciality; false aborts the delete. Sets ReplMdSpcId.
  bool AskDeleteMedSpec(int mdSpcId, int cdV021);
  // Moves every reference of oldId to newId in the caller's active write
  // transaction; false with errText at the first failing statement.
  bool ReplaceMdSpc(int oldId, int newId, QString& errText);
  // Inverts the mark of the group's service and clears it on the group's others.
  void ToggleOperDefault(const QVariant& uslGrpId, const QVariant& operId);
  void ToggleOperProf(const QVariant& uslGrpId, const QVariant& operId);

  TIBQuery* IBqryMedSpec;
  TIBUpdateSQL* IBupdMedSpec;
  TDataSource* dSrcMedSpec;
  TIBQuery* IBqryMedSpecOper;
  TIBUpdateSQL* IBupdMedSpecOper;
  TIBQuery* IBqryMedSpcEPMRTp;
  TIBUpdateSQL* IBupdMedSpcEPMRTp;
  TDtMdObj* DtMdObj;
  TDtMdQry* Qry;
  TAppProcObj* AppProcObj;
  TPrmVar ValidRslt;
  QString ErrMsg;
  QVariant KeyValue;
  int ReplMdSpcId = -1;

private:
  void MakeMedSpec();
  void MakeDetails();
  void ToggleMark(const char* field, const QVariant& uslGrpId, const QVariant& operId);
  bool FDeleteWithRepl = false;
};
