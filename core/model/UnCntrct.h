#pragma once
// The in-memory picture of one paid-services contract (TCntrct with its
// annexes, items, payments, payment items and sums, additional services),
// filled by TCntrctMap, and the check of a payment before its receipt is
// printed (TCntrct::ValidatePay).
#include <QDate>
#include <QString>
#include <memory>
#include <vector>

#include <QVariant>

#include "VarUtils.h"

class TDtMdObj;
class TDtMdQry;
class TDataSet;

// An owning list whose Add creates an item with its defaults.
template <class T>
class TCntrctList {
public:
  T* Add() {
    FItems.push_back(std::make_unique<T>());
    return FItems.back().get();
  }
  T* Items(int index) const { return index >= 0 && index < Count() ? FItems[size_t(index)].get() : nullptr; }
  int Count() const { return int(FItems.size()); }
  void Clear() { FItems.clear(); }

private:
  std::vector<std::unique_ptr<T>> FItems;
};

struct TCntrctItm {
  int UslId = -1;
};

struct TCntrctPayItm {
  int UslId = -1;
  QString UslCdJoin;
};

struct TCntrctPaySmItm {
  double Sm = 0;
  int PyModeId = -1;
};

struct TCntrctPay {
  int CntrctPyId = -1;
  TCntrctList<TCntrctPayItm> PayItms;
  TCntrctList<TCntrctPaySmItm> PaySmItms;
  int RsltCd = -1;  // -1 no receipt, 0 receipt printed
  void Clear();
};

struct TCntrctAnnx {
  QDate Dt = QDate::currentDate();
  int CntrctAnnxId = -1;
  int Nmb = -1;
  TCntrctList<TCntrctItm> Itms;
  TCntrctList<TCntrctPay> Pays;
  void Clear();
};

struct TCntrctCrAdd {
  int UslId = -1;
  QDate Dt = QDate::currentDate();
  double Qtty = 1;
  double Price = 0;
  int DoctSpcId = -1;
};

class TCntrct {
public:
  TCntrct() = default;
  void Clear();
  // Refuses a receipt for payment payId: "Чек уже пробит!", "Не введена
  // оплата чека!", "Не введен состав чека!", or a payment service that is
  // not an item of the payment's annex.
  bool ValidatePay(int payId, QString& error) const;

  void SetCntrctId(int v) { FCntrctId = v; }
  void SetNmb(int v) { FNmb = v; }
  void SetNmbReg(const QString& v) { FNmbReg = v; }
  void SetQttyReq(bool v) { FQttyReq = v; }
  int CntrctId() const { return FCntrctId; }
  int Nmb() const { return FNmb; }
  const QString& NmbReg() const { return FNmbReg; }
  bool QttyReq() const { return FQttyReq; }
  TCntrctList<TCntrctAnnx>& Annxs() { return FAnnxs; }
  const TCntrctList<TCntrctAnnx>& Annxs() const { return FAnnxs; }
  TCntrctList<TCntrctCrAdd>& CrAdds() { return FCrAdds; }

private:
  int FCntrctId = -1;
  int FNmb = 1;
  QString FNmbReg;
  TCntrctList<TCntrctAnnx> FAnnxs;
  TCntrctList<TCntrctCrAdd> FCrAdds;
  bool FQttyReq = true;
};

class TCntrctMap {
public:
  TCntrctMap(TDtMdObj* dtMdObj, TCntrct* cntrct);
  ~TCntrctMap();
  TCntrctMap(const TCntrctMap&) = delete;
  TCntrctMap& operator=(const TCntrctMap&) = delete;
  // Fills the contract whose id is set, appending to its lists.
  bool Load(QString& error);
  // CNTRCT_QTTY_REQ of the dataset, when it has that field.
  bool LoadQttyReq(TDataSet* dataSet);

private:
  TDtMdQry* FQry;
  TDtMdObj* FDtMdObj;
  TCntrct* FCntrct;
};

// The representative (payer) of a contract: typed into the contract, or a
// patient whose data are taken as valid on the contract's begin date.
class TCntrctRec {
public:
  explicit TCntrctRec(TDtMdObj* dtMdObj) : FDtMdObj(dtMdObj) {}
  // Errors go to the application's exception handler.
  bool LoadRepres(int cntrctId);

  QVariant Reserved = VarNull();
  QVariant Surname = VarNull(), Name = VarNull(), Patronymic = VarNull();
  QVariant PaspSer = VarNull(), PaspNmb = VarNull(), PaspDescr = VarNull(), PaspDt = VarNull();
  QVariant AddrDescr = VarNull(), FamRelName = VarNull();

private:
  TDtMdObj* FDtMdObj;
};
