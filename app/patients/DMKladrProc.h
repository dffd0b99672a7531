#pragma once
// TDtMdKladrProc: the address classifier load and the re-linking of
// addresses to it.
//
// The load reads the classifier's DBF files (KLADR.DBF, STREET.DBF,
// SOCRBASE.DBF, ALTNAMES.DBF of one folder, code page 866) and brings the
// tables KLADR, STRT and SOCRBASE up to them for the regions asked: new
// rows are added, changed ones updated, the patients and house lists of a
// re-subordinated object moved to its new code, retired objects made
// inactive and deleted where nothing uses them. The files are only read;
// keyed access to them is an in-memory map built once per load.
//
// The re-linking operations rewrite the stored descriptions, fill missing
// address ids of patients from their address texts and move every address
// of an outdated code to a new one.
//
// Every writing operation runs in the module's own write transaction and
// ends it itself, so no other window sharing the program's TDtMdObj can
// commit or roll back half of it. Failures are shown through the
// application's exception handler and give false. Main thread only.
#include "DMObj.h"
#include "IndicCancel.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>

class TIBSQL;
class TIBTransaction;
class TfrmIndic;

// The progress form of one operation: position and maximum per step, the
// form refreshed (and pending events processed) a few times a second, not
// per row. Built with Stops, it offers "Отмена" and Show raises once it is
// pressed, so the operation's transaction is rolled back.
class TKladrProgress {
public:
  explicit TKladrProgress(TIndicCancel cancel);
  ~TKladrProgress();
  TKladrProgress(const TKladrProgress&) = delete;
  TKladrProgress& operator=(const TKladrProgress&) = delete;

  // Position 0, maximum count.
  void Start(int count);
  // One row further; true when the form is due for a refresh.
  bool Step();
  // Shows the position and the status text, then processes pending events;
  // raises "Процесс прерван пользователем!" once "Отмена" was pressed.
  void Show(const QString& status);
  // Row number / row count * 100, rounded, followed by "%".
  QString Percent() const;
  int Pos() const { return FPos; }

private:
  std::unique_ptr<TfrmIndic> FForm;
  int FPos = 0, FMax = 0;
  QElapsedTimer FShown;
};

class TDtMdKladrProc : public QObject {
public:
  TDtMdKladrProc(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdKladrProc() override;  // rolls back what is still open

  TDtMdObj* DtMdObj() const { return FDtMdObj; }
  // The module's own write transaction.
  TIBTransaction* IBTrWrite() const { return FIBTrWrite.get(); }

  // Loads the regions of rgnLst (two-digit codes) from the DBF files in dir
  // in one transaction: every region or none. The counters start at 0 and
  // are summed over the regions; log gets the lines of the load.
  bool LoadKladr(const QString& dir, const QStringList& rgnLst, int& added, int& changed, int& deleted,
                 QStringList& log);
  // Byte 29 of each of the four files is the language driver of code page
  // 866; otherwise the files are named in a message and the result is false.
  // A file that cannot be read raises.
  static bool CheckDbfCodePage(const QString& dir);
  // "%2s %s %s" lines (region code, name, abbreviation) of the regions
  // present in KLADR, or of the level-1 rows of KLADR.DBF in dir.
  bool FillDbRgnLst(QStringList& list);
  static bool FillDbfRgnLst(const QString& dir, QStringList& list);
  // Inserts or updates REGION (code, name, abbreviation, the first five
  // characters of OCATD) from the level-1 rows of KLADR.DBF in the folder of
  // the personal setting DirKLADR.
  bool ImportRegions();

  // The first eight parts of the address description of a KLADR row (the
  // settlement and its upper levels, no street) joined by "," and trimmed,
  // from ADDR_UNPACK_KLADR; seen in the running write transaction. A Null
  // id gives an empty text.
  bool BuildKladrDescr(const QVariant& addrId, QString& descr, QString& errText);

  // Rewrites KLADR_DESCR of every active row, committing every DescrBatch
  // rows; on a failure the batches already committed stay.
  bool UpdKladrDescr();
  int DescrBatch = 1000;
  // Fills the missing address ids of patients whose address text matches a
  // classifier description exactly (optionally only patients attached today
  // to the districts of a comma list of codes); one log line per patient.
  bool UpdPrsAddrIdFromKladr(const QString& uchCdList, QStringList& log);
  // Moves the patient and house-list addresses of a dotted classifier code
  // ("00.000.000.000.00" settlement without street, "00.000.000.000.0000.00"
  // street) to the new ids; one log line per moved address.
  bool UpdAddrActual(const QString& code, const QVariant& newAddrId, QStringList& log, const QVariant& newStrtId);
  // One replacement of UpdAddrActual inside the module's write transaction:
  // patients' registration and residence addresses of the old ids (a Null
  // old street id matches addresses without street) get the new ids; so do
  // the house-list rows, unless a district already lists both the old and
  // the new address (FindSharedUch): then no house-list row changes. A Null
  // new address id fails.
  bool ReplaceAddrIds(const QVariant& oldAddrId, const QVariant& oldStrtId, const QVariant& newAddrId,
                      const QVariant& newStrtId, QString& errText, QStringList* log = nullptr);

  // The first district whose house list holds the old address and street
  // and also the new ones (a Null or empty id matched as Null); Null when
  // none. False with the error text.
  bool FindSharedUch(const QVariant& oldAddrId, const QVariant& oldStrtId, const QVariant& newAddrId,
                     const QVariant& newStrtId, QVariant& uchCd, QString& errText);
  // Used by the load: moves the addresses as ReplaceAddrIds does, without
  // the check of the new address id; false with the error text.
  bool MoveAddrIds(const QVariant& oldAddrId, const QVariant& oldStrtId, const QVariant& newAddrId,
                   const QVariant& newStrtId, QString& errText, QStringList* log);
  // A statement of constant text with :NAME parameters on the write
  // transaction, prepared once for the module's life; run with the values
  // given. A failure raises "<statement> (<message>)".
  TIBSQL& RunWrite(const QString& sql, const TSqlParams& params);

private:
  void StartWrite();
  void RollbackWrite();
  // Runs work on the write transaction: commits when it returns true, rolls
  // back when it returns false or raises (the error goes to the handler).
  bool InWriteTrans(const std::function<bool()>& work);
  void MovePrsAddr(const QString& suffix, const QVariant& oldAddrId, const QVariant& oldStrtId,
                   const QVariant& newAddrId, const QVariant& newStrtId, QStringList* log);
  void MoveUchAddr(const QVariant& oldAddrId, const QVariant& oldStrtId, const QVariant& newAddrId,
                   const QVariant& newStrtId, QStringList* log);

  TDtMdObj* FDtMdObj;
  std::unique_ptr<TIBTransaction> FIBTrWrite;
  std::map<QString, std::unique_ptr<TIBSQL>> FWriteSql;
};
