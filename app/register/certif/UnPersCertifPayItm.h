#pragma once
// TPersCertifPayItm: one contract payment line (payment and payment mode)
// a payment certificate covers, with the service kind it was counted for
// (table PERSCERTIFPAYITM, keyed by certificate, payment and mode). The
// check type, sum, payment date and contract data are filled by the
// candidate search and serve the choice and the sums; they are not stored.
// TPersCertifPayItmLst: the items of one certificate (its owner id).
//
// Money values are integers in units of 0.0001.
#include <QDate>

#include "UnModel.h"

class TPersCertifPayItm : public TObjModel {
public:
  explicit TPersCertifPayItm(TDtMdObj* dtMdObj);
  QString ClassName() const override { return "TPersCertifPayItm"; }

  void Clear() override;
  void GetFindSql(QString& sql) override;
  void GetInsertSql(QString& sql) override;
  void GetDeleteSql(QString& sql) override;
  bool DoLoadFromDataSet(TDataSet* dataSet) override;
  // Copies every field of the other item.
  void Assign(const TPersCertifPayItm& other);

  void SetCntrctPyId(int value) { FCntrctPyId = value; }
  void SetPyModeId(qint16 value) { FPyModeId = value; }
  void SetUslTpId(qint16 value) { FUslTpId = value; }
  void SetCheckTpId(qint16 value) { FCheckTpId = value; }
  void SetSm(qint64 value) { FSm = value; }
  void SetPayDt(const QDate& value) { FPayDt = value; }
  void SetCntrctNmb(int value) { FCntrctNmb = value; }
  void SetCntrctAnnxNmb(qint16 value) { FCntrctAnnxNmb = value; }
  void SetCntrctDtBeg(const QDate& value) { FCntrctDtBeg = value; }
  void SetCntrctDtEnd(const QDate& value) { FCntrctDtEnd = value; }

  int CntrctPyId() const { return FCntrctPyId; }
  qint16 PyModeId() const { return FPyModeId; }
  qint16 UslTpId() const { return FUslTpId; }
  qint16 CheckTpId() const { return FCheckTpId; }
  qint64 Sm() const { return FSm; }
  const QDate& PayDt() const { return FPayDt; }
  int CntrctNmb() const { return FCntrctNmb; }
  qint16 CntrctAnnxNmb() const { return FCntrctAnnxNmb; }
  const QDate& CntrctDtBeg() const { return FCntrctDtBeg; }
  const QDate& CntrctDtEnd() const { return FCntrctDtEnd; }

  static constexpr qint16 cCheckIncome = 1, cCheckRefund = 2;

private:
  int FCntrctPyId = -1;
  qint16 FPyModeId = -1;
  qint16 FUslTpId = -1;
  qint16 FCheckTpId = -1;
  qint64 FSm = 0;
  QDate FPayDt;
  int FCntrctNmb = -1;
  qint16 FCntrctAnnxNmb = -1;
  QDate FCntrctDtBeg;
  QDate FCntrctDtEnd;
};

class TPersCertifPayItmLst : public TObjModelLst {
public:
  explicit TPersCertifPayItmLst(TDtMdObj* dtMdObj);
  // The stored items of the certificate of the owner id.
  TDataSet* OpenDataSet() override;
  TPersCertifPayItm* Item(int index) const { return static_cast<TPersCertifPayItm*>(GetItem(index)); }
  // The item of that payment and mode, or null.
  TPersCertifPayItm* Find(int cntrctPyId, qint16 pyModeId) const;
  // Removes and frees the item at the index.
  void Remove(int index);
};
