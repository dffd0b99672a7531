#pragma once
// TAppProcObj: the application procedures object. Every window, data
// module and report that needs reference data in a pick list creates one
// with the program's TDtMdObj and keeps it while it lives. It owns one
// query on the read transaction and offers the list fillers, lookups, the
// patient search, user and right checks, filter descriptions, in-use
// checks and registry-account questions, each running one or a few
// statements on that query. Do not call another operation of the same
// instance while one still reads Query.
#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>

#include "StrList.h"

class TDataSet;
class TDtMdObj;
class TIBQuery;

class TAppProcObj : public TObject {
public:
  explicit TAppProcObj(TDtMdObj* dtMdObj);
  ~TAppProcObj() override;
  TAppProcObj(const TAppProcObj&) = delete;
  TAppProcObj& operator=(const TAppProcObj&) = delete;

  TIBQuery* Query() const { return FQuery; }
  TDtMdObj* DtMdObj() const { return FDtMdObj; }
  // Text of the last error of the operations that keep their error
  // instead of showing it.
  const QString& LastErrMsg() const { return FLastErrMsg; }

  // ---- list fillers --------------------------------------------------
  // Each fills list with the rows of one reference book: a display text
  // per row with an object (TObjVar, TCdVar, TDrugGrp or TVisGl) holding
  // its key. withEmpty puts first an item with an empty text whose object
  // means "nothing chosen" (-1). Some fillers free the objects of the old
  // items before they clear the list, the others only clear it (their
  // callers free the old objects). A filler with a date keeps the rows
  // valid on that date. True when filled; after an error the error is
  // shown, the items added so far stay and the result is False. Id lists
  // ("1, 3, 6") must hold integers only.
  bool FillBloodTstStateLst(bool withEmpty, TStringList& list);
  bool FillCdlMethLst(bool withEmpty, TStringList& list);
  bool FillCdlRsltLst(bool withEmpty, int cdlmId, TStringList& list);
  bool FillContrLst(bool withEmpty, TStringList& list);
  bool FillCrmDevLst(bool withEmpty, TStringList& list);
  bool FillEPMRTpGrpLst(bool withEmpty, TStringList& list);
  bool FillFamRelLst(bool withEmpty, TStringList& list);
  bool FillMdHlpFrmLst(bool withEmpty, TStringList& list);
  bool FillMdExmTpLst(bool withEmpty, TStringList& list);
  bool FillPayKindLst(bool withEmpty, TStringList& list);
  bool FillPolicyTpLst(bool withEmpty, TStringList& list);
  bool FillPrgUslLst(bool withEmpty, TStringList& list);
  bool FillTppLst(bool withEmpty, TStringList& list);
  bool FillUchLst(bool withEmpty, TStringList& list);
  bool FillUslGrpLst(bool withEmpty, TStringList& list);
  bool FillDoctSpcByDoctLst(int doctId, bool withEmpty, TStringList& list);
  bool FillOncHistRsltLst(qint16 oncHistId, bool withEmpty, TStringList& list);
  bool FillOncMarkRsltLst(qint16 oncMarkId, bool withEmpty, TStringList& list);
  // Without an institution: "ЛПУ не выбрано (см. Главное меню -> Сервис -> Константы)".
  bool FillPodrLst(const QVariant& lpuId, bool withEmpty, TStringList& list);
  // The employers of a request's cases; its leading item is "<пусто>",
  // and a Null request gives that item alone.
  bool FillRqstJobLst(const QVariant& rqstId, bool withEmpty, TStringList& list);
  // The employer units that can take the cases of a request department:
  // the units of the requesting employer of the cases that name it, each
  // once, by level and joined code.
  bool FillRqstPodrReplLst(int rqstPodrId, TStringList& list);

  bool FillDsChLst(bool withEmpty, const QDate& date, TStringList& list);
  bool FillOncCntrLst(bool withEmpty, const QDate& date, TStringList& list);
  bool FillOncCnslLst(bool withEmpty, const QDate& date, TStringList& list);
  bool FillOncClMdThrLst(bool withEmpty, const QDate& date, TStringList& list);
  bool FillOncLnMdThrLst(bool withEmpty, const QDate& date, TStringList& list);
  bool FillOncRdThrTpLst(bool withEmpty, const QDate& date, TStringList& list);
  bool FillOncRsnLst(bool withEmpty, const QDate& date, TStringList& list);
  bool FillOncUslHTpLst(bool withEmpty, const QDate& date, TStringList& list);
  bool FillOncUslTpLst(bool withEmpty, const QDate& date, TStringList& list);
  bool FillPlcVisLst(bool withEmpty, const QDate& date, TStringList& list);
  bool FillPrfBedLst(bool withEmpty, const QDate& date, TStringList& list);
  bool FillPrfMdLst(bool withEmpty, const QDate& date, TStringList& list);
  bool FillDirKndLst(bool withEmpty, const QDate& date, TStringList& list);
  bool FillMthDgnStdLst(bool withEmpty, const QDate& date, TStringList& list);
  bool FillRsIntrCsLst(bool withEmpty, const QDate& date, TStringList& list);
  bool FillSizeQttyLst(bool withEmpty, const QDate& date, TStringList& list);
  bool FillMthInjLst(bool withEmpty, const QDate& date, TStringList& list);
  bool FillLpuLst(bool withEmpty, bool enabledOnly, const QDate& date, TStringList& list);
  // The one institution of that id, whatever its validity (the list stays
  // empty without the row).
  bool FillLpuById(int lpuId, TStringList& list);
  bool FillPrgUslItmLst(int prgUslId, bool withEmpty, const QDate& date, TStringList& list);
  bool FillDrugGrpLst(qint16 dgrSvrtCd, qint16 schCd, const QDate& date, bool withEmpty, TStringList& list);
  bool FillMdPrepLst(qint16 dgrSvrtCd, qint16 schCd, const QDate& date, int drgGrpId, bool withEmpty,
                     TStringList& list);
  bool FillMdThrSchPrepLst(const QString& mdThrSchCd, bool withEmpty, const QDate& date, TStringList& list);
  // state 3 (a record being inserted): only the schemes valid on the date;
  // otherwise every scheme begun by then.
  bool FillMedThrSchLst(bool withEmpty, quint8 state, const QDate& date, TStringList& list);
  // uslId -1: the goals of every service.
  bool FillVisGlLst(int uslId, bool withEmpty, const QDate& date, TStringList& list);

  // From the memory tables of the program's lookup module.
  bool FillClcRTpLst(bool withEmpty, TStringList& list);
  bool FillCntrctTpLst(bool withEmpty, TStringList& list);
  bool FillInvLst(bool withEmpty, TStringList& list);
  bool FillMdEdctnTpLst(bool withEmpty, TStringList& list);
  bool FillRgnTpLst(bool withEmpty, TStringList& list);
  bool FillUslTpLst(bool withEmpty, TStringList& list);
  bool FillPrgTpLst(bool withEmpty, TStringList& list);

  // Fixed lists.
  bool FillPrsCsFormTpLst(TStringList& list);
  bool FillPrsGrpKindLst(bool withEmpty, TStringList& list);
  bool FillAttachTpLst(bool withEmpty, TStringList& list);

  // The specialties, of one doctor unless doctId is Null, of some education
  // types unless edctnTpIdSet is empty; withAll puts "Все" first.
  bool FillMdSpcLst(const QVariant& doctId, const QString& edctnTpIdSet, bool withAll, TStringList& list);
  // The services; -1, an empty set or an invalid date asks for no filter.
  bool FillUslLst(int uslGrpCd, const QString& uslTpIdSet, const QString& selrCdSet, qint16 tppCd, bool withEmpty,
                  const QDate& date, TStringList& list);
  // Adds the goal of that code unless the list holds its text already.
  bool AddVisGl(const QVariant& visGlCd, TStringList& list);

  // The fillers the report-parameter library adds. Values are bound, id
  // lists accepted only as integer lists.
  // Age categories (CATEGAGE) "<code>, <name>", after "Все" (-1) when withAll.
  bool FillCtgAgeLst(bool withAll, TStringList& list);
  // The chronic-disease registers of the register table (a memory table of
  // the lookup module) whose RGCHRN_MODE is mode, "<code>, <name>", after
  // "Все" (-1) when withAll. Shows nothing: false with errMsg ("НД не задан!"
  // without a table).
  bool FillRegChronLst(TDataSet* regChron, bool withAll, QString& errMsg, TStringList& list, int mode);
  // Every calculation item of the registry header of the institution,
  // "<id>, <begin> - <end>, <payment type>".
  bool FillOssidHdItmLst(int lpuId, int ossidHdId, TStringList& list);
  // The services of the registry rows of the accounts ("12, 15"),
  // "<code>, <name>"; an empty list gives no services.
  bool FillAccUslLst(const QString& accIdSet, TStringList& list);
  // The years of the change log, "<year> (<number of records>)".
  bool FillLogChangeYearLst(TStringList& list);
  // The reference lists of the custom parameter dialog: "<code>, <name>"
  // with the code as value, after "Все" (-1) when withAll. Texts of codes
  // (countries, regions, districts) that are not numbers give value -1.
  bool FillDsTpLst(bool withAll, TStringList& list);
  // The option variants of the record template.
  bool FillEPMRTpOptValLst(bool withAll, int epmrTpId, TStringList& list);
  // The districts of the region (address classifier codes "RRDDD00000000"),
  // value the district part of the code.
  bool FillDistrictLst(bool withAll, const QString& rgnCd, TStringList& list);
  // The regional districts; each item carries its code in Cd2.
  bool FillReg72Lst(bool withAll, TStringList& list);
  bool FillJobLst(bool withAll, TStringList& list);
  bool FillInsCmpLst(bool withAll, TStringList& list);
  bool FillIshdZabLst(bool withAll, TStringList& list);
  bool FillOperUetLst(bool withAll, TStringList& list);
  bool FillPrvlgLst(bool withAll, TStringList& list);
  bool FillRccwLst(bool withAll, TStringList& list);
  bool FillOssidTpLst(bool withAll, TStringList& list);
  bool FillRegionLst(bool withAll, TStringList& list);
  bool FillRqstStatLst(bool withAll, TStringList& list);
  bool FillRsltObrLst(bool withAll, TStringList& list);
  bool FillUserLst(bool withAll, TStringList& list);
  // The special cases of the service type valid on the date.
  bool FillSpcOccurLst(bool withAll, const QDate& date, int uslTpId, TStringList& list);

  // How one filler builds its items (AppProcObjFill.h).
  struct TFillSpec;
  // Sets the parameters of a filler's statement before it is opened.
  using TFillBinder = std::function<void(TIBQuery&)>;
  // A filler's steps: old items freed or cleared, the leading item, the
  // rows of the statement sql() makes, Query closed; any error shown.
  bool FillFromSql(const std::function<QString()>& sql, const TFillSpec& spec, bool withEmpty, TStringList& list);
  bool FillFromSql(const QString& sql, const TFillSpec& spec, bool withEmpty, TStringList& list);
  bool FillFromSql(const std::function<QString()>& sql, const TFillBinder& bind, const TFillSpec& spec,
                   bool withEmpty, TStringList& list);
  // The rows of the open Query as items.
  void AddQueryRows(const TFillSpec& spec, TStringList& list);

  // ---- lookups, patient search, doctor lists, record templates --------
  // Single values by id or code. GetDgnsName, GetMedPersSetMainDoct and
  // GetOperUet show their errors and give their failure value; the others
  // let a database error reach the caller.
  void GetDgnsName(const QVariant& dsCd, QString& name);
  void GetMdPrepDescr(int mdPrepId, QString& descr);
  // -1 and an empty code when the set has no main member.
  bool GetMedPersSetMainDoct(int mdPrsSetId, int& doctId, QString& doctCd);
  int GetMedPersSetMainSpcV021(int mdPrsSetId);
  // Labour units of an operation at an age; 0 when none fits.
  double GetOperUet(int operId, double age);
  void GetOperCd(int operId, QString& operCd);
  void GetPodrCd(int podrId, QString& podrCdJoin);
  int GetPodrIdByCd(const QString& podrCdJoin, int lpuId);
  // The header services of a medical-examination referral of a case (or,
  // without one, of a contract) as "1, 2, 3"; False with errMsg on failure,
  // also when the list does not fit the report parameters whole
  // ("Выбрано слишком много значений: Услуги").
  bool GetMdExmDirUslIdSet(const QVariant& prsSlId, const QVariant& cntrctId, QString& idSet, QString& errMsg);

  // The quick patient search: at most 25 patients whose name in force on
  // the work date starts with the given parts (Null: no condition); with
  // withCard each item gets its card numbers. All inputs Null: no search.
  bool FindPrsLst(bool withEmpty, const QVariant& surname, const QVariant& name, const QVariant& patronymic,
                  const QVariant& sex, const QVariant& birthDt, bool withCard, TStringList& list);
  // Doctors (or doctor-specialty pairs) with a department assignment valid
  // on the date; -1 or "-1" (or empty) asks for no filter.
  bool FillDoctLst(int podrId, const QString& edctnTpIdSet, const QDate& date, const QString& mdSpcIdSet,
                   bool withEmpty, TStringList& list);
  bool FillDoctSpcLst(int podrId, const QString& edctnTpIdSet, const QDate& date, const QString& mdSpcIdSet,
                      bool withEmpty, TStringList& list);
  // Templates for a new medical record: mode 0 by the visit's main
  // specialist, 2 by the appointment's specialty and day, 3 all valid ones.
  bool FillEPMRTpLst(bool withEmpty, quint8 mode, int visMdCd, int prsUslId, const QDate& date, TStringList& list);
  bool FillEPMRTpByIdLst(int epmrTpId, TStringList& list);
  // Adds the services bound to the template items the child records of a
  // medical record use, each once; False with errMsg on failure.
  bool FillEPMRChildUslLst(int epmrId, TStringList& list, QString& errMsg);

  // ---- oncology lists, special-case check, disease-character proposal -
  // The oncology main diagnoses (C.., D00-D09) of a course (first only), of
  // the visit services of a case (all) or of one visit service (first
  // only); added without clearing; errors reach the caller.
  void FillPrsCsOncDgnsLst(int prsCsId, bool withEmpty, TStringList& list);
  void FillPrsSlOncDgnsLst(int prsSlId, bool withEmpty, TStringList& list);
  void FillVisUslOncDgnsLst(int visUslId, bool withEmpty, TStringList& list);
  bool FillOncHistLst(const QString& dsCd, bool withEmpty, const QDate& date, TStringList& list);
  bool FillOncMarkLst(const QString& dsCd, bool withEmpty, const QDate& date, TStringList& list);
  // The rows of the code; when none, those of its rubric followed by the
  // rows valid for every diagnosis.
  bool FillOncStageLst(const QString& dsCd, bool withEmpty, const QDate& date, TStringList& list);
  bool FillOncTumorLst(const QString& dsCd, bool withEmpty, const QDate& date, TStringList& list);
  bool FillOncNodeLst(const QString& dsCd, bool withEmpty, const QDate& date, TStringList& list);
  bool FillOncMtsLst(const QString& dsCd, bool withEmpty, const QDate& date, TStringList& list);
  // The referral of the oncology record of a visit service, case or course
  // (the first of them not Null).
  bool FillPrsSlOncDirLst(const QVariant& visUslId, const QVariant& prsSlId, const QVariant& prsCsId,
                          bool withEmpty, TStringList& list);
  // ok: the special-case codes suit the service; the finding (or the
  // error, with the result False) is in LastErrMsg.
  bool CheckUslSpcOccurCds(const QString& uslCdExt, const TStringList& spcOccurCds, bool& ok);
  // The same verdict for the service's allowed codes already read: whether
  // the codes suit it; otherwise msg says why.
  static bool UslSpcOccurCdsFit(const QString& uslCdExt, const QStringList& allowed, const TStringList& spcOccurCds,
                                QString& msg);
  // Whether the special-case codes of a completed case (of a visit service)
  // suit its service; the finding is in LastErrMsg. An error goes to the
  // application's exception handler and answers False.
  bool CheckPrsSlSpcOccur(int prsSlId);
  bool CheckVisUslSpcOccur(int visUslId);
  // The disease character proposed for a diagnosis of a visit from the
  // patient's earlier visits, or Null; with ask the user may declare two
  // codes similar, which is stored at once in a transaction of its own.
  QVariant SuggestDsChCd(qint16 firstCd, qint16 secondCd, const QVariant& rsltObrIdOk, int prsId, const QDate& visDt,
                         const QString& dsCd, bool ask);

  // ---- users, roles and rights ----------------------------------------
  // Whether the connection may perform privilege priv (one letter: "D"
  // delete, "U" update, "I" insert, "S" select...) on tableName: SYSDBA may
  // do anything; any other user only what is granted to the connection's
  // role itself. A refusal is shown as an information box; a database error
  // goes to LastErrMsg. Both give false.
  bool CheckTablePriv(const QString& tableName, const QString& priv);
  // Clears items and fills them with the database roles (TCdVar holding
  // the role name), after an empty item with a Null value when addEmpty.
  bool FillRoleLst(bool addEmpty, TStringList& items);
  // USER_ID of the connected user in USGRANT, -1 without a row; a database
  // error reaches the caller.
  int GetCurUserId();
  // USER_ID of the log-in name (compared exactly), -1 without a row or on a
  // database error (its text in LastErrMsg).
  int GetUserIdByName(const QString& userName);
  // End date of the user's latest power of attorney (the period that began
  // last), or Null: no user, no period, an open end, or an error (shown).
  void GetAttorneyDtEnd(const QString& userName, QVariant& dtEnd);
  // The connection's CURRENT_USER, empty without a row; errors reach the caller.
  void GetCurUserName(QString& userName);

  // ---- filter descriptions --------------------------------------------
  // The readable text of one report filter of the given kind: "Все" for the
  // id list "-1", "Нет" for an empty one, otherwise the codes and names of
  // the chosen entries (kind 7: "Не задано" for "-1" or the one kind found).
  // Kinds without a description give an empty text. An id that is not an
  // integer raises EConvertError; a database error reaches the caller.
  void GetFilterPrmDescr(quint8 kind, const QString& ids, QString& descr);

  // ---- record-in-use checks and patient-related lookups ----------------
  // Whether other records still refer to the record of the given kind and
  // key (kind 4: a QVariantList of appendix id and service id), with the
  // reason in msg. A failed search counts as in use, with its error text.
  // A Null key, or a kind without checks, gives false.
  bool CheckRecInUse(quint8 kind, const QVariant& key, QString& msg);
  // The patient's card numbers ("№: <prefix>.<number>.<suffix> (архив); ...").
  void GetPrsCrdDescr(int prsCd, QString& descr);
  // The patient's policy of that payment type valid on date, or Null.
  void GetPrsInsId(int prsCd, qint16 tppCd, QVariant& prsInsId, const QDate& date);
  // The text of a guarantee letter; false with errMsg on an error.
  bool GetPrsInsWDescr(int prsInsWId, QString& descr, QString& errMsg);
  // USL_CD_JOIN of a service, empty when it does not exist.
  void GetUslCdJoin(int uslCd, QString& cdJoin);
  // Replaces the work-environment factor ids by the same ids with all their
  // ancestors, roots first.
  bool AddWrkEnvParents(TStringList& ids);
  // Whether the department has that care profile.
  bool IsPodrPrfMd(int podrId, int prfMdId);
  // Whether an active oncology record exists for exactly one given owner
  // (the other two Null); any other combination gives false.
  bool ExistsPrsSlOnc(const QVariant& visUslId, const QVariant& prsSlId, const QVariant& prsCsId);
  // All insurers with their regions, after "Все" (-1) when addAll.
  bool FillInsCmpRgnLst(bool addAll, TStringList& items);
  // The series and number patterns of an identity-document kind.
  bool GetDcmPrsPattern(int dcmPrsId, QString& serPattern, QString& errMsg, QString& nmbPattern);
  // The code of the institution the patient is attached to on date: the
  // attachment record, else the active institution when the patient has a
  // district then; Null otherwise.
  bool GetPrsLpuCd(int prsId, QVariant& lpuCd, const QDate& date);
  // The labour units of the child services of a visit service: the sum of
  // VISUSL_UET_CNT x VISUSL_UET_QTTY, each rounded half away to 2 decimals.
  bool GetChildUslUet(int visUslId, double& uet);
  // The latest end date of the course, its child courses and its parent
  // course; Null when none has one.
  bool GetPrsCsDtEnd(int prsCsCd, QVariant& dtEnd);

  // ---- registry accounts ----------------------------------------------
  // Number of distinct patients with closed cases in the registry rows of
  // the listed accounts ("12, 15"); false with LastErrMsg on an error.
  bool GetOssidAccPrsCnt(const QString& accIds, int& count);

  // Doctors working on the date in any department, as FillDoctLst, each
  // item's TCdVar carrying DOCT_ID and, in Value2, the doctor's speciality
  // (MDSPC_ID; the lowest id of a doctor with several, Null without one).
  bool FillDoctWithMdSpcLst(bool withEmpty, const QDate& date, TStringList& list);

protected:
  // Closes Query, sets its text to sql as one line and opens it.
  void OpenQuery(const QString& sql);
  // Runs work; an error closes Query and is kept in LastErrMsg: false.
  bool KeepError(const std::function<void()>& work);

  TIBQuery* FQuery;
  TDtMdObj* FDtMdObj;
  QString FLastErrMsg;

public:
  // The departments that can replace a deleted one: those of the
  // institution (-1: of every institution) by joined code, items "<joined
  // code>, <joined name>" with a TCdVar holding PODR_ID, after a blank item
  // of value -1 when withEmpty; read on query. An error is shown; false.
  bool FillPodrReplLst(int lpuId, TStringList& list, TIBQuery* query, bool withEmpty);
};
