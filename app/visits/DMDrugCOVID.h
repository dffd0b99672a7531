#pragma once
// TDtMdDrugCOVID: the COVID-19 drug-therapy rows (DRUGCOVID) of one visit or
// one treatment course, for the drug frame of the patient visits window and
// the course editor of the patient register, with the scheme code, group
// name, drug code, unit and method of each row; and the deletion of a row.
// The list reads on the read transaction of the shared TDtMdObj, the delete
// writes on its write transaction. Every statement binds its values.
#include <QObject>
#include <QString>
#include <QVariant>

class TDataSource;
class TDtMdObj;
class TIBQuery;

class TDtMdDrugCOVID : public QObject {
public:
  TDtMdDrugCOVID(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdDrugCOVID() override;
  TDtMdDrugCOVID(const TDtMdDrugCOVID&) = delete;
  TDtMdDrugCOVID& operator=(const TDtMdDrugCOVID&) = delete;

  // Opens the rows of the visit and the course (a Null one: rows without
  // it; a visit's rows are opened with course Null and the other way round),
  // ordered by injection date, on the row drgCvdId unless it is -1. Returns
  // the open query, or null after the error was shown through the
  // application's exception handler.
  // Fields: DRGCVD_ID, VISMD_ID, PRSCS_ID, DRGGRPSCH_ID, MDPREP_ID,
  // DRGCVD_DOSE (two decimals), DRGCVD_DT_INJ, SIZE_ID, DRGCVD_CNT_INJ,
  // MTHINJ_ID, DGRSVRT_CD, SCH_CD, DRGGRP_CD, DRGGRP_NAME, SIZE_NAME_SH,
  // MDPREP_CD, MTHINJ_NAME and the calculated scheme code C_DRGGRPSCH_CD
  // ("1-2-3", at most 6 characters).
  TIBQuery* OpenDrugCOVID(const QVariant& visMdId, const QVariant& prsCsId, int drgCvdId);
  // Deletes one row in a write transaction of its own; true on success,
  // else rolled back, the error shown through the application's exception
  // handler and false.
  bool DelDrugCOVID(int drgCvdId);

  TIBQuery* IBqryDrugCOVID() const { return FQry; }
  TDataSource* dSrcDrugCOVID() const { return FSource; }
  TDtMdObj* DtMdObj() const { return FDtMdObj; }

private:
  TDtMdObj* FDtMdObj;
  TIBQuery* FQry;
  TDataSource* FSource;
};
