#pragma once
// The reports of the register of positive blood-test results (BLOODTSTDATA):
// counts by state and by detecting institution, the lists ordered by state
// or by institution, and one dispensary-guarantee record. Each takes the
// host's whole parameter block and shows a build failure in the error box.
#include "RepBase.h"

#include <QDate>

struct TReportPrm;
class TIBQuery;

// The common frame of the five: the period, the table made by Prepare from
// DefineFields, and BuildDataSet running Fill between the progress steps.
class TRepBloodTstBase : public TRepBase {
public:
  TRepBloodTstBase(TDtMdObj* dtMdObj, const TReportPrm* prm);
  bool Prepare() override;
  TDataSet* BuildDataSet() override;

  QDate DtBeg, DtEnd;

protected:
  virtual void DefineFields(TClientDataSet& ds) = 0;
  // The statement and the copying of its rows into clDSSel.
  virtual void Fill() = 0;
  // The statement opened on IBqryRead1 (kept in SqlText); raises its error.
  TIBQuery& Open(const QString& sql);
  // The dated period filter of the results: "'dd.MM.yyyy' AND 'dd.MM.yyyy'".
  QString PeriodBetween() const;
  // "id, surname name, patronymic, sex, birth date" of the list row.
  static QString PrsDescr(TIBQuery& q);
  // The detecting institution: the old free text, or "code, name".
  static QString LpuText(TIBQuery& q);
  QString Title(const QString& text) const;
};

class TRepBloodTstStateCnt : public TRepBloodTstBase {
public:
  using TRepBloodTstBase::TRepBloodTstBase;
  void GetRepTitle(QString& title) override;

protected:
  void DefineFields(TClientDataSet& ds) override;
  void Fill() override;
};

class TRepBloodTstStateLst : public TRepBloodTstBase {
public:
  using TRepBloodTstBase::TRepBloodTstBase;
  void GetRepTitle(QString& title) override;

protected:
  void DefineFields(TClientDataSet& ds) override;
  void Fill() override;
  // The results of the period with patient, state and institution.
  QString ListSql(bool ordered) const;
  void AppendRow(TIBQuery& q, bool names);
};

class TRepBloodTstLPULst : public TRepBloodTstStateLst {
public:
  using TRepBloodTstStateLst::TRepBloodTstStateLst;
  void GetRepTitle(QString& title) override;

protected:
  void DefineFields(TClientDataSet& ds) override;
  void Fill() override;
};

class TRepBloodTstLPUCnt : public TRepBloodTstBase {
public:
  using TRepBloodTstBase::TRepBloodTstBase;
  void GetRepTitle(QString& title) override;

protected:
  void DefineFields(TClientDataSet& ds) override;
  void Fill() override;
};

class TRepBloodTstDispGrnt : public TRepBloodTstBase {
public:
  // The patient is described by the base's Person.
  TRepBloodTstDispGrnt(TDtMdObj* dtMdObj, const TReportPrm* prm);

  int BldTdgId;

protected:
  void DefineFields(TClientDataSet& ds) override;
  void Fill() override;
};
