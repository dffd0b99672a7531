#pragma once
// The request model objects that carry one request item between the
// request windows and data modules: the request, its item (profession,
// working-condition sets, record number) and the item's head counts by
// sex and by age 40 and over.
#include <QString>
#include <QVariant>

#include "UnModel.h"

class TDataSet;

class TRqst : public TObjModel {
public:
  explicit TRqst(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) { TRqst::Clear(); }
  QString ClassName() const override { return "TRqst"; }
  void Clear() override;
  void SetRqstId(int v) { FRqstId = v; }
  // Read-only only for the stored value 1.
  void SetReadOnly(const QVariant& v);
  int RqstId() const { return FRqstId; }
  bool ReadOnly() const { return FReadOnly; }

private:
  int FRqstId = -1;
  bool FReadOnly = false;
};

class TRqstItmCnt : public TObjModel {
public:
  explicit TRqstItmCnt(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) { TRqstItmCnt::Clear(); }
  QString ClassName() const override { return "TRqstItmCnt"; }
  void Clear() override;
  bool DoLoad() override;
  void SetSex(const QVariant& v) { FSex = v; }
  void SetAgeGe40(bool v) { FAgeGe40 = v; }
  void SetCnt(int v) { FCnt = v; }
  const QVariant& Sex() const { return FSex; }
  bool AgeGe40() const { return FAgeGe40; }
  int Cnt() const { return FCnt; }

private:
  QVariant FSex;
  bool FAgeGe40 = false;
  int FCnt = 0;
};

class TRqstItmCntLst : public TObjModelLst {
public:
  explicit TRqstItmCntLst(TDtMdObj* dtMdObj);
  bool FillList() override;
  TRqstItmCnt* Item(int i) const { return static_cast<TRqstItmCnt*>(GetItem(i)); }
  // The rows of the data set (sex, age flag, count) become the list; the
  // data set keeps its position. False with the error text.
  bool AssignFromDataSet(TDataSet* ds, QString& error);
  // "Всего: 15; М(>=40)=10; Ж=5", "Всего: 3" or "<Не задано>".
  void GetDescr(QString& text) const;
};

class TRqstItm : public TObjModel {
public:
  explicit TRqstItm(TDtMdObj* dtMdObj);
  ~TRqstItm() override;
  QString ClassName() const override { return "TRqstItm"; }
  void Clear() override;
  void SetPrfsCd(const QVariant& v) { FPrfsCd = v; }
  void SetFctHrmSetId(const QVariant& v) { FFctHrmSetId = v; }
  void SetWrkKndSetId(const QVariant& v) { FWrkKndSetId = v; }
  void SetRecNmb(qint16 v) { FRecNmb = v; }
  const QVariant& PrfsCd() const { return FPrfsCd; }
  const QVariant& FctHrmSetId() const { return FFctHrmSetId; }
  const QVariant& WrkKndSetId() const { return FWrkKndSetId; }
  qint16 RecNmb() const { return FRecNmb; }
  TRqstItmCntLst* CntLst() const { return FCntLst; }

private:
  QVariant FPrfsCd, FFctHrmSetId, FWrkKndSetId;
  qint16 FRecNmb = 0;
  TRqstItmCntLst* FCntLst = nullptr;
};
