#pragma once
// The patient list by rendered services: TRepPrsLst ("Список пациентов"),
// also the frame of its extended form TRepPrsLstUsl (RepPrsLstUsl.h). One row per patient and service from three sources (visit
// services outside cases, treatment courses, treatment cases), narrowed by
// the filters of one fragment table, then completed row by row.
#include "RepBase.h"

#include <QDate>
#include <QHash>
#include <QVariantMap>

struct TReportPrm;
class TIBQuery;

// The three sources of the lists.
enum TPrsLstSrc { plsVis = 0, plsCurs = 1, plsCase = 2 };

class TRepPrsLst : public TRepBase {
public:
  TRepPrsLst(TDtMdObj* dtMdObj, const TReportPrm* prm);
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;
  void GetRepPrmDescr(QString& descr) override;

  // The statement of one source with the filters in effect; raises
  // EConvertError on a malformed list, Exception on a bad region code.
  // The typed texts (diagnosis bounds, sex, area prefix, countries) are
  // parameters whose values SqlPrms holds.
  QString SourceSql(TPrsLstSrc src) const;
  mutable QVariantMap SqlPrms;

  bool IsPrmDtChecked;
  QDate DtBeg, DtEnd;
  bool IsPrmDoctChecked; QString DoctIdSet;
  bool IsPrmUslChecked; QString UslIdSet;
  bool PrmUchSetChecked; QString UchCdSet;
  bool IsPrmTpPayChecked; QString TppIdSet;
  bool IsPrsAgeChecked; int PrsAgeBeg, PrsAgeEnd;
  bool IsPrmDtCalcAge; QDate DtCalcAge;
  bool IsPrmDSBegDSEndChecked; QString DSUnCdBeg, DSUnCdEnd;
  bool PrmSpcOccurSetChecked; QString SpcOccurIdSet;
  bool IsPrmPrsSexChecked; QString PrsSex;
  bool IsPrmPodrChecked; QString PodrIdSet;
  bool IsPrmRaionChecked; QString RgnCd; int RaionId;
  bool PrmVisGlSetChecked; QString VisGlIdSet;
  // The extended list only.
  bool IsPrmDSCharChecked = false; QString DSChCdSet;
  bool IsInsCmpChecked = false; QString InsCmpIdSet;
  bool IsJobChecked = false; QString JobIdSet;
  bool PrmRCCWChecked = false; QString RCCWCdSet;
  // The look-ups of the completion run row by row (the reference form)
  // instead of once each for all rows.
  bool PerRow = false;

protected:
  // The extended list: its fields, columns, fragments and checks.
  bool Ext = false;
  void DefineFields(TClientDataSet& ds) const;
  // The cancel point of the extended list (events processed first).
  void CheckCancel();
  void CopyRow(TIBQuery& q, TPrsLstSrc src);
  void PostProcess();
  // The description lines shared by both lists.
  QString DescrLine(int line);
  QString FilterLine(quint8 kind, bool flag, const QString& ids);
  QHash<int, QString> FPrsDescr;
};
