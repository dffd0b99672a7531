#pragma once
// TDtMdServiceDLL: the data module of the service library's bulk
// operations, one per interface object, on the interface object's database
// access object. Each operation is one method that returns whether it
// committed; the operations live in units
// DMServiceDLL<Family>.cpp, each built on RunBulk.
//
// RunBulk is the skeleton of every bulk operation: the progress form (its
// cancel button hidden, as it stops nothing), the write transaction, one
// commit after the last row, the rollback on any error and the error
// reported in the operation's style.
#include "DMObj.h"
#include "StrList.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class TAppProcObj;
class TDbfTable;
class TDtMdQry;
class TGlbVar;
class TProcThreadExt;
class TXmlStreamFile;
struct TReportPrm;
class TfrmIndic;
class TIBQuery;
class TIBSQL;

// How a bulk operation reports its error: through the application's
// exception handler (the host's), in an error box at once, or as the
// module's error text that the slot shows.
enum class TBulkErrStyle { Handler, Message, ErrText };

// What the row body of a bulk operation works with.
struct TBulkRun {
  TfrmIndic* Indic = nullptr;
  // The patient of the row in work: an error text then reads "Код: %d; %s".
  QVariant PrsCd;
};

// The selection of the contract and service pairs that take part in the
// additional realisation on :DT, for the SQL id list of services.
QString CntrctRealizPairs(const QString& uslIdList);

class TDtMdServiceDLL : public QObject {
public:
  TDtMdServiceDLL(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdServiceDLL() override;  // DataModuleDestroy

  // The skeleton: the progress form with statusText (the design text when
  // empty), the write transaction when writes (a transaction already
  // active is refused: the operation commits its own work only), the body,
  // one commit. True only after the commit; any error rolls back and is
  // reported in errStyle. LastErrMsg is cleared first.
  bool RunBulk(const QString& statusText, bool writes, const std::function<void(TBulkRun&)>& body,
               TBulkErrStyle errStyle);

  // Opens the selection on q with its values bound, sets the progress
  // maximum to its row count and stands on the first row; the row count.
  int OpenBulkSel(TBulkRun& run, TIBQuery* q, const QString& sql, const TSqlParams& params = {});
  // One statement through IBSQLTmp with its values bound, in the running
  // write transaction; a failure raises with its text kept in LastErrMsg.
  void SqlExecTmp(const QString& sql, const TSqlParams& params = {});
  // One statement through TDtMdObj::ExecSql; a failure raises with the
  // object's last error text.
  void DtMdObjExecSql(const QString& sql);

  // The filter of an id list of TReportPrm on a column: empty for "-1"
  // (all), else "(<column> IN (<ids>))"; a list that is no list of
  // integers raises its conversion message, so no part of it reaches SQL.
  static QString IdSetCond(const QString& column, const QString& idSet);

  // The period :DTBEG to :DTEND over whole days on a timestamp column
  // (SqlDayPeriodCond): a visit of the last day at any hour is inside.
  static QString VisPeriodCond(const QString& column);
  // The first column of the first row of a one-row look-up on q (Null
  // without a row); errors raise.
  QVariant ValueOn(TIBQuery* q, const QString& sql, const TSqlParams& params = {});

  // ---- substitutions in visits, visit services, cases and courses
  // (DMServiceDLLSubst.cpp). Each is one run of RunBulk; the period is
  // dtBeg to dtEnd; an id list is a comma text, "-1" for all.

  // Disease characters proposed for the diagnoses of the period without
  // one, listed into lines, written only with updExecute.
  bool SetVisDSChar(bool updExecute, QStringList& lines, const QDate& dtBeg, const QDate& dtEnd);
  // Examination kind of the cases of a service and the examinations of
  // their visit services, from the templates; errors shown at once.
  bool SetVisMdExmTp(int uslCd, int mdExmTpId);
  // Dentistry operations (those with labour units, of the list) allowed to
  // every speciality of the list; resultText "Добавлено %d записей.".
  bool SetStomUslByUET(const QString& mdSpcIdSet, const QString& operUETIdSet, QString& resultText);
  // Place of visit of the visits (those with a service of the list) and of
  // the cases created in the period; errors as the error text.
  bool SetVisPlace(const QDate& dtBeg, const QDate& dtEnd, int plcVisCd, const QString& uslIdSet);
  // Care profile of the compulsory-insurance visit services whose staff
  // set's main specialist has the speciality; resultText "Изменено %d
  // записей.".
  bool SetVisPrfMd(const QDate& dtBeg, const QDate& dtEnd, int mdSpcId, QString& resultText);
  // Default operation of the open visit services of cases ending in the
  // period; resultText "Изменено %d записей." (every selected row).
  bool SetUslByUslGrp(const QDate& dtBeg, const QDate& dtEnd, QString& resultText);
  // Visit goal of the visits and cases of the listed services where empty.
  bool SetVisGl(const QDate& dtBeg, const QDate& dtEnd, int visGlId, const QString& uslIdSet);
  // Special case of the visit services and cases of the listed services.
  bool SetSpcOccur(const QDate& dtBeg, const QDate& dtEnd, int spcOccurId, const QString& uslIdSet);
  // Department of the visits and courses of the institution by their care
  // profile; the problems listed into lines.
  bool SetVisPodr(const QDate& dtBeg, const QDate& dtEnd, QStringList& lines);
  // Service of the dispensarisation cases by age and sex (cReplUslCdPasses).
  bool ReplaceUslCd(const QDate& dtBeg, const QDate& dtEnd);
  // Registry account kind (-1: none) and registry (0: none) of the visit
  // services, cases and courses of the listed services.
  bool SetRepPeriod(const QDate& dtBeg, const QDate& dtEnd, int ossidAccTpId, int ossidHdId, const QString& uslIdSet);
  // Interruption reason of the compulsory-insurance courses without one.
  bool SetPrsSlBreakRsn(const QDate& dtBeg, const QDate& dtEnd);

  // ---- patient record corrections (DMServiceDLLPrs.cpp) ----------------

  // End dates of the social-status periods through UPD_PRSSCST_DT_END;
  // errors: handler.
  bool UpdPrsScStDtEnd();
  // The social status of code scStCd (from its birth date) for every
  // patient without one; errors as the error text.
  bool SetPrsScStByCd(const QString& scStCd);
  // The professions of the treatment cases into the social-status periods,
  // the working status of code scStCd for new ones; the changes listed into
  // lines; errors as the error text.
  bool CorrPrsScStWork(const QString& scStCd, QStringList& lines);
  // Every SNILS into its layout; count the values rewritten; errors: handler.
  bool FormatSNILS(int& count);
  // The composite house keys of the patients and of the district houses;
  // errors: handler.
  bool UpdAddrHouseNmb();
  // The month of the next planned examination of the cases ending in the
  // period where it is empty; errors as the error text.
  bool SetPrsDspMonth(const QDate& dtBeg, const QDate& dtEnd, int month);
  // District links on dt of the patients without one, by the registration
  // (byAddrReg) or the residence address, listed into lines, and the
  // current link of the patients without one; errors: handler.
  bool LinkPrsUch(const QDate& dt, bool byAddrReg, QStringList& lines);
  // A card numbered with the patient's code in the department of code
  // podrCd for every patient without a card there; errors: message.
  bool SetPrsCrdNmbByPodr(const QString& podrCd);
  // The attachment row of every patient's service begin; Count the rows
  // added; errors as the error text.
  bool SetPrsLPUAttach();
  // The registration address into every empty residence address; errors
  // as the error text.
  bool FillAddrPlcFromReg();

  // ---- contracts and the change log (DMServiceDLLCntrct.cpp) ---------------

  // One additional realisation, in the month of dt, of every service of
  // uslIdSet that a contract valid on dt orders more than it realised; the
  // contracts listed into lines; errors: message.
  bool AddCntrctRealiz(const QString& uslIdSet, const QDate& dt, QStringList& lines);
  // The change-log rows of the years of the comma list yearSet (every item
  // checked first); errors: handler.
  bool ClearLogChange(const QString& yearSet);

  // ---- the dispensarisation exports (DMServiceDLLDsp.cpp) -------------------
  // Each writes one ZL_LIST document to file, committed only after a normal
  // end (a failed or cancelled run leaves an existing file as it was), and
  // returns whether it was written. thread is the run's worker (progress,
  // cancellation, and the error shown on the main thread) or null. The
  // district filter applies with uchChecked and codes other than "-1"; a
  // list that is no list of integers refuses the run. Errors of modes 1 to
  // 3 go to the application's exception handler.

  // Mode 1: the attached patients due for dispensarisation (TPDISP 1, 2) or
  // a preventive examination (3) in the period; the journal numbered.
  bool ExportDspPlanXml(TProcThreadExt* thread, const QString& file, const QDate& dtBeg, const QDate& dtEnd, int tppCd,
                        const QString& lpuCd, bool uchChecked, const QString& uchCdSet, bool onlyNotPassed,
                        QStringList& msgLst);
  // Mode 2: one ZAP per open observation plan item of the period.
  bool ExportDspObsXml(TProcThreadExt* thread, const QString& file, const QDate& dtBeg, const QDate& dtEnd, int tppCd,
                       const QString& lpuCd, bool uchChecked, const QString& uchCdSet, QStringList& msgLst);
  // Mode 3: the examinations completed in the period.
  bool ExportDspDoneXml(TProcThreadExt* thread, const QString& file, const QDate& dtBeg, const QDate& dtEnd, int tppCd,
                        const QString& lpuCd, bool uchChecked, const QString& uchCdSet);
  // Mode 4: the in-depth dispensarisation; file, period and institution
  // code from prm, the payment code from glbVar; the error returned in
  // errText instead of shown.
  bool ExportDspDeepXml(TProcThreadExt* thread, const TReportPrm& prm, QString& errText, QStringList& msgLst,
                        const TGlbVar* glbVar);

  // ---- the attached-population exports and the patient list
  // (DMServiceDLLPrsLink.cpp). Each runs behind the progress form "Выгрузка
  // данных...", writes its file under a temporary name beside the target
  // and renames it only after a normal end (an existing file stays as it
  // was otherwise), and returns whether it was written; errors go to the
  // application's exception handler. In the three attached-population
  // exports the progress form's cancel stops the run at the next row.

  // The DBF form: select mode 0 (applications of the period) or 1 (all),
  // insurer -1 for every one.
  bool ExportPrsLinkDbf(int selectMode, int insCmpId, const QString& file, const QDate& dtBeg, const QDate& dtEnd);
  // The ZAP_LIST document (receiver 0: the insurer, 1: the territorial fund).
  bool ExportPrsLinkXml(int selectMode, int receiverMode, int insCmpId, const QString& file, const QDate& dtBeg,
                        const QDate& dtEnd);
  // The semicolon text of 24 values per patient.
  bool ExportPrsLinkCsv(int selectMode, int receiverMode, int insCmpId, const QString& file, const QDate& dtBeg,
                        const QDate& dtEnd);
  // The empty attached-population table of file; false with the error text.
  static bool CreatePrsLinkDbf(const QString& file, TDbfTable& table, QString& errText);
  // The patients born on or after dtBeg (of district uchCd, -1 for all),
  // by name (sort mode 0) or date of birth (1), read through query.
  bool ExportPrsLstDbf(TIBQuery* query, int uchCd, int sortMode, const QString& file, const QDate& dtBeg,
                       const QString& lpuCd);
  // The empty patient-list table of file; false with the error text.
  static bool CreatePrsLstDbf(const QString& file, TDbfTable& table, QString& errText);
  // Called after every row of the attached-population exports with their
  // progress form (the tests press its cancel button from here).
  std::function<void(TfrmIndic*, int row)> OnExportRow;

  // Whether SetVisPrfMd keeps the care profile per staff set during a run
  // (else it reads it for every row).
  bool PrfMdCache = true;

  TDtMdObj* DtMdObj;
  TDtMdQry* DtMdQry;
  TAppProcObj* AppProcObj;
  QString SqlText;
  QString LastErrMsg;
  QString XsdFileName;
  int Count = 0;
  TStringList StrLst;
  // The progress form's last text in the last run.
  QString IndicText;

  TIBQuery* IBqryTmp;
  TIBQuery* IBqryTmpDet;    // unidirectional
  TIBQuery* IBqryTmpW;      // on the write transaction: sees the operation's own rows
  TIBQuery* IBqryTmpDetW;   // unidirectional, on the write transaction
  TIBSQL* IBSQLTmp;         // every UPDATE, INSERT and DELETE
  TIBSQL* IBStPrTmp;        // a stored procedure run by the operation (EXECUTE PROCEDURE)
  TIBQuery* IBqryPersFIO;   // parameter PrsCd
  TIBQuery* IBqryPrsPolicy; // parameters PrsId, TppId, Dt

  static const QString cPersFIOSql;
  static const QString cPrsPolicySql;
};
