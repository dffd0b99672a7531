#pragma once
// The load of the medical staff under a request: per service, staff set
// and directing staff set, the quantity and the sum at the request's
// contract prices for the cases that ended in a period (each visit service
// once). A click on "memUslDescr" or "memMdPrsSetDescr" (tag "service;staff
// set", 0 for none) opens the patients behind the line in a second preview
// from the template "<main template>Detail.fr3".
#include "RepBase.h"

#include <vector>

class TIBQuery;

struct TRepPreparedObj;

class TRepRqstDoctLoad : public TRepBase {
public:
  TRepRqstDoctLoad(const QString& repFileName, TDtMdObj* dtMdObj, int rqstId, const QDate& dtBeg, const QDate& dtEnd,
                   bool doctChecked, const QString& doctIdSet);
  // The click handler is installed for the run and removed on every exit.
  bool Execute(bool show) override;
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;
  void ReportClickObject(const TRepPreparedObj& obj);
  // The detail template of a staff-load template.
  static QString DetailFileName(const QString& repFileName);

  int RqstId;
  QDate DtBeg, DtEnd;
  bool DoctChecked;
  QString DoctIdSet;
};

class TRepRqstDoctLoadDetail : public TRepBase {
public:
  TRepRqstDoctLoadDetail(const QString& repFileName, TDtMdObj* dtMdObj, int rqstId, const QDate& dtBeg,
                         const QDate& dtEnd, int uslId, const QVariant& mdPrsSetId);
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;
  void GetRepPrmDescr(QString& descr) override;

  int RqstId;
  QDate DtBeg, DtEnd;
  int UslId;
  QVariant MdPrsSetId;  // Null: visits without staff set
};

// "№ %s от %s" of the request, read by its id; empty texts when unknown or
// when reading fails.
void RepRqstNmbDt(TIBQuery& q, int rqstId, QString& nmb, QString& dt);
// The statement opened on q with its parameters.
TIBQuery& RepRqstOpen(TIBQuery& q, const QString& sql, const std::vector<std::pair<QString, QVariant>>& binds);
