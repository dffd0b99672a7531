#pragma once
// TDtMdPersContr: a patient's contraception (PERSCONTR): a sequence of
// prescriptions of a method (CONTR), each begun at a visit and cancelled at
// a later one; their dates and doctors are those of the visits. The list of
// the patient, one record edited in cached updates, its checks, and the
// delete and the cancellation of a record. Writes run in the module's own
// write transaction IBTransW; reads on the shared read transaction. Every
// statement binds its values.
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

class TDataSet;
class TDataSource;
class TDtMdObj;
class TDtMdQry;
class TIBQuery;
class TIBTransaction;
class TIBUpdateSQL;
class TPerson;

class TDtMdPersContr : public QObject {
public:
  TDtMdPersContr(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdPersContr() override;
  TDtMdPersContr(const TDtMdPersContr&) = delete;
  TDtMdPersContr& operator=(const TDtMdPersContr&) = delete;

  // What the next opening of the editor works on: the record (-1 a new one;
  // a save writes the saved id back), the visit that begins a new record,
  // the mode (0 new, 1 edit).
  void SetPrsCntrId(int value) { FPrsCntrId = value; }
  int PrsCntrId() const { return FPrsCntrId; }
  void SetVisMdCdBeg(int value) { FVisMdCdBeg = value; }
  int VisMdCdBeg() const { return FVisMdCdBeg; }
  void SetEdtMode(int value) { FEdtMode = value; }
  int EdtMode() const { return FEdtMode; }
  // The patient (owned).
  TPerson* Person() const { return FPerson; }

  // The patient's records, newest first, on the record prsCntrId when given.
  void OpenPrsCntrLst(int prsCd, int prsCntrId = -1);
  // The edit query for PrsCntrId: a new record in mode 0, else the record in edit.
  void OpenPrsCntrEdt();
  void ClosePrsCntrEdt();
  // Posts the edited record (its checks run there; a failed one raises) and
  // writes it in IBTransW. False while it is still not posted; a write error
  // is rolled back and raised.
  bool SavePrsCntr();
  // Deletes the record; false with the error text (rolled back).
  bool DelPrsCntr(int prsCntrId, QString& errMsg);
  // Cancels the record at the visit; false with the error text (rolled back).
  bool SetPrsCntrEnd(int prsCntrId, int visMdCd, QString& errMsg);
  // The checks of a record of the dataset (fields PRS_CD, PRSCNTR_ID,
  // VISMD_CD_BEG, VISMD_CD_END): the end visit after the begin visit; in
  // mode 0 no record of the patient still in force; and no other record of
  // the patient overlapping it, compared by the visits' dates and times
  // (one ending at the visit where this one begins does not). False with the
  // message in errMsg.
  bool CheckPrsCntr(TDataSet* ds, int mode, QString& errMsg);
  // The same checks of a record given by its values (visMdCdEnd Null: in force).
  bool CheckPrsCntrValues(const QVariant& prsCd, int prsCntrId, const QVariant& visMdCdBeg,
                          const QVariant& visMdCdEnd, int mode, QString& errMsg);

  TIBTransaction* IBTransW() const { return FTransW; }
  TIBQuery* IBqryPersContr() const { return FLst; }
  TIBQuery* IBqryPersContrEdt() const { return FEdt; }
  TDataSource* dSrcPersContr() const { return FLstSrc; }
  TDataSource* dSrcPersContrEdt() const { return FEdtSrc; }
  TDtMdObj* DtMdObj() const { return FDtMdObj; }
  const QString& LastError() const { return FLastError; }

private:
  void VisitValidate(TDataSet* ds, const char* side);
  void EdtBeforePost(TDataSet* ds);
  void CalcFields(TDataSet* ds);
  QVariant VisitDt(const QVariant& visMdCd);
  bool RunWrite(const QString& sql, const std::vector<std::pair<QString, QVariant>>& params, QString& errMsg);

  QString FLastError;
  int FPrsCntrId = -1;
  int FVisMdCdBeg = -1;
  int FEdtMode = 0;
  TPerson* FPerson;
  TDtMdQry* FQry;
  TDtMdObj* FDtMdObj;
  TIBTransaction* FTransW;
  TIBQuery *FLst, *FEdt;
  TIBUpdateSQL* FUpd;
  TDataSource *FLstSrc, *FEdtSrc;
};
