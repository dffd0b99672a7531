#pragma once
// TDtMdRefDoct: the book of the medical staff. The doctor list, and for the
// one doctor being edited its specialities, the departments of each
// speciality, its services with their pay coefficients and its time sheet
// (days and reception segments).
//
// Write model: the doctor row stays cached until Save; every post or delete
// of a speciality, department link, service, coefficient, day or segment is
// written at once in a write transaction of its own. The department links,
// coefficients and segments are edited in memory tables that hand each
// change to their source query, which writes it. A row whose write fails is
// shown as "<record.> message" and stays pending in its query (also behind
// a memory table), so that DetailsPending tells the editor to ask before
// closing.
#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QTime>
#include <QVariant>
#include <array>

#include "PrmVar.h"

class TClientDataSet;
class TDataSet;
class TDataSource;
class TDtMdObj;
class TDtMdQry;
class TField;
class TIBQuery;
class TIBUpdateSQL;

class TDtMdRefDoct : public QObject {
public:
  TDtMdRefDoct(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdRefDoct() override;
  TDtMdRefDoct(const TDtMdRefDoct&) = delete;
  TDtMdRefDoct& operator=(const TDtMdRefDoct&) = delete;

  // Opens everything about one doctor (-1: a new doctor); false after a shown error.
  bool LoadDoct(int lpuId, int doctId);
  void CloseDataSets();
  // Posts the pending edits and runs the overlap check; false after a shown error.
  bool ValidateAll();
  // Writes the doctor row (nothing when it did not change) and refreshes the
  // descriptions of the staff sets; false after a shown error.
  bool Save();
  // Reloads the list and returns to keyValue (Null: the current doctor).
  bool RefreshDoctList(const QVariant& keyValue, const QVariant& prmValue, bool onlyActive);
  // Whether a detail row is still pending (a write that failed).
  bool DetailsPending() const;

  void SetDelDoctId(int id) { FDelDoctId = id; }
  void SetReplDoctId(int id) { FReplDoctId = id; }
  int DelDoctId() const { return FDelDoctId; }
  int ReplDoctId() const { return FReplDoctId; }
  void SetUslTpIdSet(const QString& ids) { FUslTpIdSet = ids; }

  // Copies the services and coefficients of the doctor with the code into
  // the target doctor, all or nothing; false after a shown error.
  bool CopyUslFromDoct(const QString& srcDoctCd, int doctId);
  // Adds the services of the comma list the doctor does not have yet; a list
  // item that is not a number refuses the whole list.
  bool AddUslLst(int doctId, const QString& uslIds);

  // --- deleting with a replacement (DMRefDoctRepl.cpp), inside the caller's write transaction
  // Hands the doctor's specialities, staff sets, certificates, days,
  // services and coefficients over to the new doctor; false with msg.
  bool ReplaceDoct(int oldId, int newId, QString& msg);
  void ReplaceDoctRefs(int oldId, int newId, QString& msg, bool& ok);
  // Hands staff sets, contracts, cases and the doctor's segments of one
  // speciality row over to another; the old row's links are deleted.
  void ReplaceDoctSpc(int oldId, int newId, QString& msg, bool& ok);
  void GetMedPersSetIdsOfDoctSpc(int doctSpcId, QList<int>& ids, QString& msg, bool& ok);
  // Loads the doctor and deletes it in one write transaction, first handing
  // its references to ReplDoctId when that is another doctor. A failure is
  // shown once and nothing changes. A plain delete (no other doctor as
  // replacement) of a doctor with days in the schedule is refused: his days
  // and bookings would be left to nobody.
  bool DeleteDoct(int lpuId, int doctId);

  // --- time sheet (DMRefDoctTime.cpp)
  // The overlap check of the loaded doctor's days; false with the message.
  bool CheckTimeSegmOverlap(QString& msg);
  // Days and segments of one doctor over the dates on the ticked weekdays
  // (Monday first), existing ones kept; one transaction; false after a
  // shown error. podrId -1: no department.
  bool GenerateTimeSheet(int doctId, int podrId, const QDate& dtBeg, const QDate& dtEnd, const QTime& tmBeg,
                         const QTime& tmEnd, int mdSpcId, const std::array<bool, 7>& days, int lpuId);
  // The same for several doctors, each with its first speciality; a doctor
  // without speciality is skipped and named in one message at the end. The
  // list is refreshed afterwards. The number of doctors generated.
  int GenerateTimeSheets(const QList<int>& doctIds, int podrId, const QDate& dtBeg, const QDate& dtEnd,
                         const QTime& tmBeg, const QTime& tmEnd, const std::array<bool, 7>& days, int lpuId);

  TDtMdObj* DtMdObj;
  TIBQuery* IBqryDoct;
  TIBQuery* IBqryDoctEdt;
  TIBUpdateSQL* IBUpdDoct;
  TIBQuery* IBqryDoctSpecEdt;
  TIBUpdateSQL* IBUpdDoctSpec;
  TIBQuery* IBqryDoctPodrEdt;
  TIBUpdateSQL* IBupdDoctPodr;
  TClientDataSet* clDSDoctPodr;
  TIBQuery* IBqryDoctUslEdt;
  TIBUpdateSQL* IBupdDoctUsl;
  TIBQuery* IBqryDoctUslCfEdt;
  TIBUpdateSQL* IBupdDoctUslCf;
  TClientDataSet* clDSDoctUslCf;
  TIBQuery* IBqryTimeTrackEdt;
  TIBUpdateSQL* IBupdTimeTrack;
  TIBQuery* IBqryTimeSegmEdt;
  TIBUpdateSQL* IBupdTimeSegm;
  TClientDataSet* clDSTimeSegm;
  TDataSource* dSrcDoct;

private:
  void MakeDoct();
  void MakeDetails();
  void MakeTimeSheet();
  // Writes the pending rows of a detail query in a transaction of its own;
  // a failure is shown as "<record.> message" and leaves them pending.
  bool ApplyDetail(TIBQuery* qry);
  // Hands the posted or deleted row of a memory table to its source query,
  // found there by the key the row had before the change.
  bool HandToSource(TClientDataSet* cds, TIBQuery* src, const QStringList& keys, bool deleted);
  void RememberKey(TClientDataSet* cds, const QStringList& keys);
  void LoadCds(TClientDataSet* cds, TIBQuery* src, const QString& indexFields);
  void RangePodr();
  void RangeUslCf();
  void RangeTimeSegm();
  bool DoctWritten() const;
  int DoctId() const;
  bool DayHasBookings(const QString& where, const QVariant& id);
  // COUNT(*) of a statement with the parameter :ID.
  int CountById(const QString& sql, const QVariant& id);

  TDtMdQry* FQry;
  TPrmVar FPrm;
  QVariant FKeyValue;
  QString FSql;
  QString FUslTpIdSet;
  int FReplDoctId = -1, FDelDoctId = -1;
  int FReplDoctSpcId = -1, FDelDoctSpcId = -1;
  int FLpuId = -1;
  QVariantList FHandKey;           // key of the memory-table row before its change
  QString FRecText;                // record text of the row being written
  bool FLoading = false;
  bool FDoctStored = false;  // the doctor row is in the database (read or committed)
  bool FNoCfAsk = false, FNoSegmAsk = false;
  bool FDetailOk = true;
  bool FOnlyActive = false;
};
