#pragma once
// TDtMdRefMedPrep: the medicines (N020, MEDPREP) edited in place, and for the
// current medicine its dated prices (MEDPREPPRICE) and application schemes
// (N021, MEDPREPSCH), read-only lists changed through the two model objects
// and their dialogs. With ShowActual the lists hold the rows valid on the
// working date only. Values go into every statement as bound parameters.
#include <QDate>
#include <QObject>
#include <QVariant>

class TDataSet;
class TDataSource;
class TDtMdObj;
class TDtMdQry;
class TIBQuery;
class TIBUpdateSQL;
class TMedPrepPrice;
class TMedPrepSch;

class TDtMdRefMedPrep : public QObject {
public:
  TDtMdRefMedPrep(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdRefMedPrep() override;

  bool RefreshMedPrep(const QVariant& keyValue, const QVariant& paramValue, const QDate& onDate, bool actualOnly,
                      const QString& orderBy);
  bool RefreshMedPrepPrice(const QVariant& keyValue, int mdPrepId, const QDate& onDate);
  bool RefreshMedPrepSch(const QVariant& keyValue, int mdPrepId, const QDate& onDate);
  void ReopenMedPrepPrice(int rowId);
  void ReopenMedPrepSch(int rowId);
  void SetShowActual(bool value);
  bool ShowActual() const { return FShowActual; }
  int CurrentMdPrepId() const;

  TIBQuery* IBqryMedPrep;
  TIBUpdateSQL* IBUpdMedPrep;
  TDataSource* dSrcMedPrep;
  TIBQuery* IBqryMedPrepPrice;
  TIBQuery* IBqryMedPrepSch;
  TDtMdObj* DtMdObj;
  TDtMdQry* Qry;
  TMedPrepPrice* MedPrepPrice;
  TMedPrepSch* MedPrepSch;
  QVariant KeyValue;

private:
  void ReopenOn(TIBQuery* q, const char* key, const QVariant& value);
  bool FShowActual = true;
  QDate FOnDate;
};
