#pragma once
// TDtMdRep201: the data module of the district reports of a children's
// polyclinic: eight patient lists (clDSSel), the counts by year of birth,
// place of work or study and street, the district passport and the movement
// between health groups, each in its own memory table with its report link.
// It owns its read transaction (started and committed by the parameter
// dialog that owns the module), the queries, the street and house lists of
// the dialog and the report they are shown in.
//
// A patient belongs to district U on date D when a PERSUCH row of U starts
// on or before D and ends after D (or never). His health group on D is the
// group of his latest visit with a group on or before D (a later visit of
// the same day wins, then the later entered one).
//
// Every Build answers true when its table is ready; an error goes to the
// host's handler and gives false. The per-row look-ups of the lists (place
// of work, policy, card, district start, district of the address, health
// group) are read over the list's patients in a few statements; with
// PerStatement set each row reads them by its own statements (the reference
// form, which gives the same rows).
#include "DataSet.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class TClientDataSet;
class TDataSet;
class TDataSource;
class TDtMdAddr;
class TDtMdObj;
class TIBQuery;
class TIBTransaction;
class TfrmIndic;
class TfrxDBDataset;
class TfrxReport;

class TDtMdRep201 : public QObject {
public:
  // Binds every query to the database of dtMdObj and to IBTransR.
  TDtMdRep201(QObject* owner, TDtMdObj* dtMdObj);
  // Closes clDSSel when open.
  ~TDtMdRep201() override;

  TIBTransaction* IBTransR;
  TIBQuery* IBqryTmp;
  TIBQuery* IBqryTmpDet;
  TIBQuery* IBqryGrpZd;
  TClientDataSet* clDSSel;
  TIBQuery* IBqryUchAddr;
  std::unique_ptr<TDataSource> dSrcUchAddr;
  TIBQuery* IBqryUchAddrHs;
  std::unique_ptr<TDataSource> dSrcUchAddrHs;
  TClientDataSet* clDSPersCnt;
  TClientDataSet* clDSPersCnt2;
  TClientDataSet* clDSPersCnt3;
  TClientDataSet* clDSGrpZdCh;
  TClientDataSet* clDSGrpZdBegEnd;
  TClientDataSet* clDSPaspUch;
  std::unique_ptr<TfrxReport> frxReport;
  std::unique_ptr<TfrxDBDataset> frxDBDSSel, frxDBDSPersCnt, frxDBDSPersCnt2, frxDBDSPersCnt3, frxDBDSGrpZdCh,
      frxDBDSPaspUch;

  QString SqlText;
  TDtMdObj* DtMdObj;
  QString RepTitle;
  int PersCnt_00_04 = 0, PersCnt_00_12 = 0, PersCnt_1_7 = 0, PersCnt_7_18 = 0;
  bool PerStatement = false;

  // The patient lists.
  bool BuildPrsLstUch(std::int16_t uchCd, int sortTp, const QDate& dt, int podrId, std::int16_t tppCd);
  bool BuildPrsLstNoVis(std::int16_t uchCd, int sortTp, const QDate& dt, const QDate& dtBeg, const QDate& dtEnd,
                        int podrId, std::int16_t tppCd);
  bool BuildPrsLstYearBith(std::int16_t uchCd, std::int16_t yearBith, int sortTp, const QDate& dt);
  // HsKeyLst: the house keys, comma-separated (empty: every house).
  bool BuildPrsLstAddr(std::int16_t uchCd, int sortTp, std::int16_t yearBith, const QVariant& addrId,
                       const QVariant& strtId, const QString& hsKeyLst, const QString& addrDescr, const QDate& dt);
  bool BuildPrsLstJob(std::int16_t uchCd, int jobId, int sortTp, const QDate& dt);
  bool BuildPrsLstUnOrganiz(std::int16_t uchCd, int sortTp, const QDate& dt, const QVariant& scStIdUnOrganiz);
  bool BuildPrsLstGrpZd(std::int16_t uchCd, const QString& grpZdIdSet, int sortTp, const QDate& dt);
  bool BuildPrsLstGrpZdUndef(std::int16_t uchCd, int sortTp, const QDate& dt);
  void CloseSel();
  void CloseSelTmp();

  // The counts, the passport and the movement.
  bool BuildPrsCntYearBith(std::int16_t uchCd, const QDate& dt);
  bool BuildPrsCntJob(std::int16_t uchCd, const QDate& dt);
  bool BuildPrsCntAddr(std::int16_t uchCd, const QDate& dt);
  bool BuildPaspUch(const QString& uchCdLst, const QVariant& scStIdUnOrganiz, const QDate& dt);
  bool BuildGrpZdMove(const QString& uchCdLst, const QDate& dtBeg, const QDate& dtEnd);
  void ClosePersCnt();
  void ClosePersCnt2();
  void ClosePersCnt3();
  void ClosePaspUch();
  void CloseGrpZdCh();

  // The street-level address text: region, district, town, settlement and
  // street from the classifier (addrId not null) or from the stored text.
  QString GetAddrStrtDescr(const QVariant& addrId, const QVariant& strtId, const QString& addrDescr);

  // The report variables (a name not listed leaves the value unchanged).
  void frxReportGetValue(const QString& varName, QVariant& value);

  // The dialog's street list: the streets of a district; the houses follow
  // the current street.
  void OpenUchAddr(int uchCd);

  // The health group of a patient on or before a moment; -1 when none.
  int GrpZdOn(int prsCd, const QDateTime& upTo);

private:
  // The common frame of a Build: progress window of the given steps, the
  // body; an exception goes to the host's handler and gives false.
  bool RunBuild(int steps, const std::function<void(TfrmIndic&)>& body);
  // The main statement opened, its rows copied into clDSSel.
  void OpenSel(const QString& sql, TfrmIndic& indic);
  // The per-row columns of a list, row by row or over the list's patients.
  struct TRowFill;
  void FillRows(const TRowFill& fill);
  void SetSelSort(int sortTp);
  // A new empty memory table of the given fields.
  void MakeCntTable(TClientDataSet& ds, const QString& keyName, TFieldType keyType, int keySize);
  // The counting pass of a count table: key of the row, then the counters.
  void CountRow(TClientDataSet& ds, const QVariant& key, const std::function<void(TDataSet&)>& setKey, int grpZd);
  TIBQuery& Open(TIBQuery& q, const QString& sql);
  QString UchText(std::int16_t uchCd);
  TDtMdAddr& Addr();
  std::unique_ptr<TDtMdAddr> FOwnAddr;
  // The total of PRS_CNT of the movement rows (the share's base).
  double PrsCntSum = 0;
};
