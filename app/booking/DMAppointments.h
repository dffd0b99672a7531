#pragma once
// TDtMdAppointments: the database side of appointment booking. It reads the
// time tracks (one doctor on one date), their segments and the bookings of
// the segments with their booked services, fills the three selection lists
// of the booking window (doctors, dates, patients), builds the datasets of
// the four schedule printouts, and offers the booking editor the choice of a
// contract annex, the services of an annex and the visit that realised a
// booking. It writes nothing itself.
//
// Every statement takes its ids, dates and times as bound parameters; the
// id-list filters (from the editable private settings) are parsed into
// integers first. Errors go to the application's exception handler and the
// operation returns null or false.
#include <QDate>
#include <QObject>
#include <QString>
#include <QTime>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "AppType.h"

class QIcon;
class TAppProcObj;
class TClientDataSet;
class TDataSet;
class TDtMdObj;
class TDtMdQry;
class TIBQuery;
class TPerson;
class TStringList;
class TfrxDBDataset;
class TfrxReport;

// The object behind one line of the window's doctor list.
class TDoctSel : public TObject {
public:
  QVariant DoctId;
  QVariant MdSpcId;
};

// The filters every sheet and list read shares: institution, speciality and
// doctor id lists ("-1" or empty: no filter), period, department (-1: any).
struct TApptFilter {
  int LpuId = -1;
  QString MdSpcIdSet;
  QDate DtBeg;
  QDate DtEnd;
  QString DoctIdSet;
  int PodrId = -1;
};

// One booked service and one booking as read for the sheet.
struct TPrsUslItmRow {
  int UslId = -1;
  QString UslCdJoin;
  QString UslNameJoin;
  int MmCnt = 0;
  QVariant CntrctAnnxId;
  QVariant PrsInsId;
  QVariant VisUslId;
};

struct TPrsUslRow {
  int PrsUslId = -1;
  int TmSgmId = -1;
  QVariant PrsId;
  int MmBeg = 0;
  int MmCnt = 0;
  QString Surname, Name, Patronymic, Sex;
  QVariant DtBith;
  int VisTpId = -1;
  QString PhoneHome, PhoneWork, UserDescr;
  bool VisExists = false;
  std::vector<TPrsUslItmRow> Items;
};

// The rows of a whole sheet, read set-wise: tracks, their segments (all
// segments of a qualifying track), and the bookings of those segments.
struct TApptSheetRows {
  struct Segm {
    int TmSgmId = -1;
    int TmTrId = -1;
    QTime TmBeg, TmEnd;
    QVariant MdSpcId, PodrId;
    int MdSpcCdV021 = 0;
    QString MdSpcName;
    std::vector<TPrsUslRow> PrsUsl;
  };
  struct Track {
    int TmTrId = -1;
    int DoctId = -1;
    QDate Dt;
    QString DoctCd, Surname, Name, Patronymic;
    std::vector<Segm> Segms;
  };
  std::vector<Track> Tracks;
};

class TDtMdAppointments : public QObject {
public:
  TDtMdAppointments(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdAppointments() override;
  TDtMdAppointments(const TDtMdAppointments&) = delete;
  TDtMdAppointments& operator=(const TDtMdAppointments&) = delete;

  void SetPerson(TPerson* person) { FPerson = person; }
  TPerson* Person() const { return FPerson; }
  void SetFilterMode(int mode) { FFilterMode = mode; }
  void SetFilterPrsId(int prsId) { FFilterPrsId = prsId; }
  int FilterMode() const { return FFilterMode; }
  int FilterPrsId() const { return FFilterPrsId; }
  TDtMdObj* DtMdObj() const { return FDtMdObj; }

  // --- sheet queries
  TIBQuery* OpenTimeTrack(const TApptFilter& f);
  TIBQuery* OpenTimeSegm(int tmTrId);
  TIBQuery* OpenPrsUsl(int tmSgmId);
  TIBQuery* OpenPrsUslItm(int prsUslId);
  // The whole sheet in four statements; false after a reported error.
  bool ReadSheet(const TApptFilter& f, TApptSheetRows& rows);
  // The bookings of one segment with their services (two statements).
  bool ReadPrsUsl(int tmSgmId, std::vector<TPrsUslRow>& rows);

  // --- the window's lists
  bool FillDoctList(const TApptFilter& f, TStringList& list);
  bool FillDateList(const TApptFilter& f, TStringList& list);
  bool FillPrsList(const TApptFilter& f, TStringList& list);
  QString GetLpuDescr(int lpuId);
  QString GetPodrDescr(int podrId);

  // --- printouts: the dataset of the template, or null
  TClientDataSet* BuildPeriodSchedule(int lpuId, int podrId, const QDate& dtBeg, const QDate& dtEnd);
  TClientDataSet* BuildDoctSchedule(int doctId, int lpuId, const QDate& dtBeg, const QDate& dtEnd, int podrId);
  TClientDataSet* BuildDaySchedule(int lpuId, int podrId, const QDate& dt);
  TClientDataSet* BuildPrsSchedule(int prsId, const QDate& dtBeg, const QDate& dtEnd);
  // Binds "frxDBDSSel" to the dataset, loads the template of the report
  // folder and shows it; the dataset is closed after. False when the
  // template is missing (its message shown) or ds is null.
  bool PrintSchedule(TDataSet* ds, const QString& templateName);
  void frxReportGetValue(const QString& name, QVariant& value);
  const QString& RepTitle() const { return FRepTitle; }
  const QString& LpuDescr() const { return FLpuDescr; }

  // --- helpers of the booking editor
  // result := the chosen annex of the contract, Null for none; unchanged
  // when the list cannot be read.
  void SelectCntrctAnnx(int cntrctId, QVariant& result);
  // The services of the annex as TUsl objects (the list owns them).
  bool FillCntrctAnnxUslList(int cntrctAnnxId, TStringList& list);
  // result := the visit that realised the booking, Null for none.
  void SelectPrsUslVisit(int prsUslId, QVariant& result);

  // The items of the booking being edited; C_SOURCE_PAY_DESCR is the annex
  // text when an annex is set, else the policy text.
  TClientDataSet* clDSPrsUslItm;
  TClientDataSet* clDSSel;
  TIBQuery* IBqryTimeTrack;
  TIBQuery* IBqryPersUsl;
  TIBQuery* IBqryPersUslItm;
  TIBQuery* IBqrySel;
  const QString& LastSql() const { return FSql; }
  // Statements run by the sheet reads (for the benchmark).
  int StatementCount() const { return FStatements; }

private:
  // The WHERE tails of the track filters with their parameters bound on q.
  QString FilterTail(const TApptFilter& f) const;
  void BindFilter(TIBQuery* q, const TApptFilter& f) const;
  TIBQuery* OpenQry(TIBQuery* q, const QString& sql, const std::function<void(TIBQuery*)>& bind);
  TClientDataSet* CopySel(const QString& sql, const std::function<void(TIBQuery*)>& bind);
  QString DoctText(int doctId);
  QString PrsCrdDescr(int prsId);

  TDtMdObj* FDtMdObj;
  TDtMdQry* FQry;
  TAppProcObj* FAppProcObj;
  TPerson* FPerson = nullptr;
  std::unique_ptr<TfrxReport> frxReport;
  std::unique_ptr<TfrxDBDataset> frxDBDSSel;
  QString FSql;
  QString FRepTitle;
  QString FLpuDescr;
  int FFilterPrsId = -1;
  int FFilterMode = -1;
  int FStatements = 0;
};

// An id list from settings or a caller as a comma list of integers; anything
// that is not an integer is dropped; empty (also for "-1") means no filter.
QString ApptIdList(const QString& ids);
