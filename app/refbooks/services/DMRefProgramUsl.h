#pragma once
// TDtMdRefProgramUsl: the service programmes (PROGRAMUSL) with their totals
// and the items of the current programme (PROGRAMUSLITM), edited in place;
// an item's price is the price list's price of its service for its payment
// type on the programme's date. Re-pricing every item and adding a set of
// services each run in one write transaction with bound statements.
#include <QObject>
#include <QString>
#include <QVariant>

#include "PrmVar.h"

class TDataSet;
class TDataSource;
class TDtMdObj;
class TDtMdQry;
class TIBQuery;
class TIBUpdateSQL;

class TDtMdRefProgramUsl : public QObject {
public:
  TDtMdRefProgramUsl(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdRefProgramUsl() override;

  void SetUslTpLst(const QString& value) { FUslTpLst = value; }
  const QString& UslTpLst() const { return FUslTpLst; }
  // Every item of every programme priced on its programme's date; only the
  // changed rows are written, one commit. False with the error text.
  bool RecalcPrices();
  // The services of the comma list not yet in the programme, quantity 1 and
  // the payment type; one commit. False with the error text.
  bool AddUslSet(int prgUslId, int tppId, const QString& uslIds);
  int CurrentPrgUslId() const;
  // The price of the service for the payment type on the date, Null when none.
  QVariant ItemPrice(const QVariant& uslId, const QVariant& tppId, const QDate& date);
  const QString& LastError() const { return FLastError; }

  TIBQuery* IBqryProgramUsl;
  TIBUpdateSQL* IBupdProgramUsl;
  TDataSource* dSrcProgramUsl;
  TIBQuery* IBqryProgramUslItm;
  TIBUpdateSQL* IBupdProgramUslItm;
  TDataSource* dSrcProgramUslItm;
  TDtMdObj* DtMdObj;
  TDtMdQry* Qry;

private:
  void MakeProgramUsl();
  void MakeProgramUslItm();
  void SetItemPrice(TDataSet* ds);
  QDate ProgramDate() const;
  QString FUslTpLst;
  QString FLastError;
  TPrmVar FPrm;
  QVariant FPosBeforeEdit;
};
