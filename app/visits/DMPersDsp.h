#pragma once
// TDtMdPersDsp: dispensary observation records of a patient (PERSDISP,
// "случай диспансерного учета"): the list with its diagnoses (PERSDISPDS),
// plan of examinations (PERSDISPITM) and the courses begun since, and the
// editing of one record, one diagnosis or one plan item at a time in cached
// updates. A record is opened by a visit diagnosis (VISDS_ID_BEG) and closed
// by a later visit (VISMD_ID_END) with a closing cause; its dates, doctor,
// specialties and health groups are those of the two visits.
//
// Reads on the read transaction of the shared TDtMdObj, writes on its write
// transaction. Every statement binds its values.
#include <QObject>
#include <QString>
#include <functional>
#include <QVariant>

#include "DataSet.h"
#include "PrmVar.h"

class TDataSet;
class TDataSource;
class TDtMdObj;
class TIBQuery;
class TIBUpdateSQL;
class TPerson;

class TDtMdPersDsp : public QObject {
public:
  TDtMdPersDsp(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdPersDsp() override;
  TDtMdPersDsp(const TDtMdPersDsp&) = delete;
  TDtMdPersDsp& operator=(const TDtMdPersDsp&) = delete;

  // The patient the editor describes; not owned.
  void SetPerson(TPerson* person) { FPerson = person; }
  TPerson* Person() const { return FPerson; }

  // The patient's records (with their details); an error is shown, false.
  bool OpenPrsDspLst(int prsCd);
  // Deletes the record with its diagnoses and plan items in one write
  // transaction; false with the database message in errMsg (rolled back).
  bool DelPrsDsp(int prsDspId, QString& errMsg);
  // Opens one record for editing: mode 0 a new one opened by the visit
  // diagnosis visDsIdBeg, mode 1 the stored record prsDspId. An error is
  // shown, false.
  bool OpenPrsDspEdt(int prsDspId, const QVariant& visDsIdBeg, int mode);
  // Checks, posts and writes the edited record; false when nothing was
  // changed or a check or the write failed (shown), the record then still
  // being edited with its values.
  bool ApplyPrsDspEdt();
  // Drops what was not applied.
  void ClosePrsDspEdt();
  // The diagnosis or plan item of the current list row for editing: mode 0
  // a new one of the current record, mode 1 the current one. The caller
  // applies the cached updates; a delete in either query is written at once.
  bool OpenPrsDspDSEdt(int mode);
  bool OpenPrsDspItmEdt(int mode);

  int EdtMode() const { return FEdtMode; }
  const QString& LastError() const { return FLastError; }
  TDtMdObj* DtMdObj() const { return FDtMdObj; }

  TIBQuery* IBqryPersDsp() const { return FLst; }
  TIBQuery* IBqryPrsDspItm() const { return FItm; }
  TIBQuery* IBqryPrsDspDS() const { return FDS; }
  TIBQuery* IBqryPrsCs() const { return FPrsCs; }
  TIBQuery* IBqryPersDspEdt() const { return FEdt; }
  TIBQuery* IBqryPrsDspDSEdt() const { return FDSEdt; }
  TIBQuery* IBqryPrsDspItmEdt() const { return FItmEdt; }
  TDataSource* dSrcPersDsp() const { return FLstSrc; }
  TDataSource* dSrcPersDspEdt() const { return FEdtSrc; }
  TDataSource* dSrcPrsDspDSEdt() const { return FDSEdtSrc; }
  TDataSource* dSrcPrsDspItmEdt() const { return FItmEdtSrc; }

private:
  void BuildList();
  void BuildEdit();
  void BuildDetailEdits();
  void ListCalcFields(TDataSet* ds);
  void EdtCalcFields(TDataSet* ds);
  // The opening visit diagnosis and the closing visit fill their data.
  void VisDsIdBegValidate();
  void VisMdIdEndValidate();
  // Runs fill with the field rules off; an error goes to the application's handler and aborts the change.
  void FillQuietly(const std::function<void()>& fill);
  void DspCsCdValidate();
  void EdtBeforePost(TDataSet* ds);
  void EdtUpdateRecord(TDataSet* ds, TUpdateKind kind);
  void DSBeforePost(TDataSet* ds);
  bool OpenDetailEdt(TIBQuery* q, const char* keyField, int mode);

  TDtMdObj* FDtMdObj;
  TPerson* FPerson = nullptr;
  TPrmVar FPrmVar;
  QString FLastError;
  int FEdtMode = 1;
  bool FFilling = false;

  TIBQuery *FLst, *FItm, *FDS, *FPrsCs, *FEdt, *FDSEdt, *FItmEdt;
  TIBUpdateSQL *FEdtUpd, *FDSEdtUpd, *FItmEdtUpd;
  TDataSource *FLstSrc, *FEdtSrc, *FDSEdtSrc, *FItmEdtSrc;
};
