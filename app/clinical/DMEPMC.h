#pragma once
// TDtMdEPMC: a patient's medical records (EPMR) for the records window: the
// list, deleting an open record, binding it to a visit and removing the
// binding, the cost of the examinations it ordered, the binding's line.
#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

class TAppProcObj;
class TDtMdObj;
class TDtMdQry;
class TIBQuery;
class TPerson;

class TDtMdEPMC : public QObject {
public:
  TDtMdEPMC(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdEPMC() override;

  // The patient's records (of one template group, or all for -1); nullptr
  // after an error (shown).
  TIBQuery* OpenEPMC(int prsId, int grpId);
  bool DelEPMR(int epmrId);
  // Binds the visit when no other record holds it: one guarded UPDATE in
  // one write transaction; a visit held by another record names it.
  bool LinkEPMRToVisMd(int epmrId, int visMdCd);
  bool UnLinkEPMRFromUsl(int epmrId);
  bool CalcEPMRStdSum(int epmrId, QStringList& lines, QString& errMsg, const QDate& date);
  void GetVisMdDescr(int visMdCd, QString& text);
  void GetPrsCsDescr(int prsCsId, QString& text);

  TDtMdObj* DtMdObj;
  TDtMdQry* Qry;
  TAppProcObj* AppProcObj;
  TPerson* Person;
  TIBQuery* IBqryEPMC;
};
