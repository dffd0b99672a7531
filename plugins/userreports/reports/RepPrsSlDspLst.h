#pragma once
// The patient lists of examination cases: those who passed (closed in the
// period, or opened in it and still open), who started (opened in the
// period with a scheme of services), the same as the first with one row per
// visit service and its diagnoses, those sent to the second stage, and the
// patients of one request who began their examination card in the period.
#include "RepPrsSlDspBase.h"

struct TReportPrm;
class TIBQuery;

class TRepPrsSlDspLst : public TRepPrsSlDspBase {
public:
  TRepPrsSlDspLst(TDtMdObj* dtMdObj, const TReportPrm* prm);
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;
  void GetRepPrmDescr(QString& descr) override;

  // Scheme completion in per cent: the scheme services that have a visit
  // service of the case over all scheme services; null without a scheme.
  QVariant Percent(int prsSlId);
  // The codes of the harmful-factor and work-kind sets of the row, each set
  // joined by "; ", the two non-empty parts joined by "; ".
  QString WrkEnvCdSet(TDataSet& row);
  // "id, name; ..." of the case's examination types.
  QString MdExmTpDescr(int prsSlId);
  // The status, "; code, name" of the enterprise, "; (code, name)" of the
  // profession, each when set.
  static QString ScStDescr(TDataSet& row);
  static QString MdExmOptnDescr(const QVariant& optn);
  // The registration address with region and ", тел: home work" when a
  // phone is set, cut to 240.
  static QString PrsAddrDescr(TDataSet& row);
  // "surname name patronymic, sex" (and ", birth date"), cut to 160.
  static QString PrsDescr(TDataSet& row, bool withBirth);

  QDate DtBeg, DtEnd;
  bool IsPrmCntrctTpChecked = false, IsPrmMdExmTpChecked = false, IsJobChecked = false;
  QString CntrctTpIdSet, MdExmTpIdSet, JobIdSet;

protected:
  TRepPrsSlDspLst(const QString& repFileName, TDtMdObj* dtMdObj, const QDate& dtBeg, const QDate& dtEnd);
  // The main statement: the case columns every list reads, extraCols, the
  // case joins, extraJoins, then the condition.
  QString ListSql(const QString& extraCols, const QString& extraJoins, const QString& where) const;
  // Cases closed in the period or opened in it and still open, being
  // examinations (a type or a working-conditions set).
  QString PassedCond() const;
  // The filter fragments of the kinds, types and enterprises.
  QString FilterCond() const;
  // Opens the statement on IBqryRead1 (the contract kind bound when asked).
  TIBQuery& OpenList(const QString& sql, const QVariant& cntrctTpId = QVariant());
};

class TRepPrsSlDspLstBeg : public TRepPrsSlDspLst {
public:
  using TRepPrsSlDspLst::TRepPrsSlDspLst;
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;
};

class TRepPrsSlDspLstExt : public TRepPrsSlDspLst {
public:
  // Each list filters unless it is "-1" or empty.
  TRepPrsSlDspLstExt(const QString& repFileName, TDtMdObj* dtMdObj, const QDate& dtBeg, const QDate& dtEnd,
                     const QString& cntrctTpIdSet, const QString& mdExmTpIdSet);
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;
  void GetRepPrmDescr(QString& descr) override;
  // "code, Вид: type, Хар: character" of the diagnoses of a visit's
  // service, separated by a carriage return.
  QString DsDescrLst(int visMdCd, const QVariant& uslCd);
};

class TRepPrsSlDspLstSecondStage : public TRepPrsSlDspLst {
public:
  // One contract kind (-1: all); the type list filters unless "-1" or empty.
  TRepPrsSlDspLstSecondStage(const QString& repFileName, TDtMdObj* dtMdObj, const QDate& dtBeg, const QDate& dtEnd,
                             qint16 cntrctTpId, const QString& mdExmTpIdSet);
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;
  void GetRepPrmDescr(QString& descr) override;

  qint16 CntrctTpId;
};

class TRepPrsSlPrsCrdBegLst : public TRepPrsSlDspBase {
public:
  TRepPrsSlPrsCrdBegLst(const QString& repFileName, TDtMdObj* dtMdObj, int rqstId, const QDate& dtBeg,
                        const QDate& dtEnd);
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;

  int RqstId;
  QDate DtBeg, DtEnd;
};
