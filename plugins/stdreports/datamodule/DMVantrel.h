#pragma once
// TDtMdVantrel: the report data module of the standard-report library. It
// owns the three scratch queries, the two in-memory result tables with
// their data links "frxDBDSSel" and "frxDBDSSel2", the report they are
// shown in (its preview offers the engine's exports), and the values the
// templates read as report variables. Each builder (one per report, in the
// DMVantrel<Family>.cpp files) runs its statement, fills its result table
// and returns it, or null after passing its error to the host's handler;
// the interface object then shows the result.
#include "IndicCancel.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TAppProcObj;
class TClientDataSet;
class TDtMdObj;
class TIBQuery;
class TfrmIndic;
class TfrxDBDataset;
class TfrxReport;

// A report build under its own progress window ("Подготовка отчета...",
// steps as the maximum): true when body ends. On an exception: onFail, then
// the window goes, the error goes to the host's handler, and the result is
// false. The window goes in every case. cancel: Stops (the default) stops
// the body on "Отмена" by the long work's ECancelled; Polls for a body that
// polls CancelRequested().
bool VantrelRunIndicated(int steps, const std::function<void(TfrmIndic& indic)>& body,
                         const std::function<void()>& onFail, TIndicCancel cancel = TIndicCancel::Stops);

class TDtMdVantrel : public QObject {
public:
  // Binds the queries to the database and read transaction of dtMdObj.
  TDtMdVantrel(QObject* owner, TDtMdObj* dtMdObj);
  // Closes clDSSel and IBqryTmp when open.
  ~TDtMdVantrel() override;

  void SetAppProcObj(TAppProcObj* appProcObj) { AppProcObj = appProcObj; }
  void SetRepTitle(const QString& text) { RepTitle = text; }
  void SetRepPrmDescr(const QString& text) { RepPrmDescr = text; }
  void SetIsPrmPodrChecked(bool flag) { IsPrmPodrChecked = flag; }

  // The value handler of frxReport: "LPUName", "LPUNameSh", "RepTitle",
  // "RepPrmDescr", "DoctDescr", "OssidAccPrsCnt" and "IsPrmPodrChecked", by
  // exact name; any other name leaves value as it is. A database error of
  // "DoctDescr" goes on to the report engine.
  void frxReportGetValue(const QString& varName, QVariant& value);
  // "code, surname name patronymic, (V021 codes; specialty names)" of the
  // doctor DoctId, read afresh; empty when no doctor has that id.
  QString DoctDescr();

  // The common run of a builder: its own progress window ("Подготовка
  // отчета...", steps as the maximum), the body, the body's result table.
  // On an exception: the result table and IBqryTmp are closed, IBqryTmp
  // unprepared, the error goes to the host's handler and the result is
  // null. The window goes in every case.
  TClientDataSet* RunBuilder(int steps, const std::function<TClientDataSet*(TfrmIndic& indic)>& body,
                             TIndicCancel cancel = TIndicCancel::Stops);
  // Steps 3 and 4 of a plain list: the statement kept in SqlText and opened
  // on IBqryTmp, the Required flags cleared when asked, its rows copied into
  // clDSSel (fields and indexes of an earlier run dropped), the query closed
  // and the window stepped.
  void OpenSel(const QString& sql, TfrmIndic& indic, bool clearRequired = true);
  // Named parameter values of a statement.
  using TSqlParams = std::vector<std::pair<const char*, QVariant>>;
  // The statement kept in SqlText and opened on q with the values of the
  // parameters its text names.
  TIBQuery& OpenWith(TIBQuery& q, const QString& sql, const TSqlParams& params);

  // Reference-book prints, places of work and districts (DMVantrelRef.cpp).
  TClientDataSet* GetJobLstDS();
  TClientDataSet* GetUchAddrDS();
  TClientDataSet* GetRefDoctDS();
  TClientDataSet* GetRefDoctUslCfDS();
  TClientDataSet* GetRefDSSmlrDS();
  TClientDataSet* GetRefInsCmpDS();
  TClientDataSet* GetRefMdSpcDS();
  TClientDataSet* GetRefPrgUslDS();
  TClientDataSet* GetRefOssidTpDS();
  // The same builders under the names the report operations use.
  TClientDataSet* BuildJobLst() { return GetJobLstDS(); }
  TClientDataSet* BuildUchLst() { return GetUchAddrDS(); }
  TClientDataSet* BuildDoctR1() { return GetRefDoctDS(); }
  TClientDataSet* BuildRefDoctUsl() { return GetRefDoctUslCfDS(); }
  TClientDataSet* BuildRefDSSmlr() { return GetRefDSSmlrDS(); }
  TClientDataSet* BuildInsCmp() { return GetRefInsCmpDS(); }
  TClientDataSet* BuildRefMedSpec() { return GetRefMdSpcDS(); }
  TClientDataSet* BuildRefProgramUsl() { return GetRefPrgUslDS(); }
  TClientDataSet* BuildOssidTp() { return GetRefOssidTpDS(); }

  // Form 9 from the emergency notifications of the period (DMVantrelF9.cpp):
  // sexually transmitted infections (66 rows) and contagious skin diseases
  // (15 rows), each row counted by age band and rural population in one
  // statement. The institution list applies when its flag is set and it is
  // not "-1". A refused list, a failing statement or the user's cancel
  // ("Процесс прерван пользователем!") end the build through RunBuilder.
  TClientDataSet* GetF9StdDS(bool isPrmLPUChecked, const QString& lpuIdSet, const QDate& dtBeg, const QDate& dtEnd);
  TClientDataSet* GetF9SkinDS(bool isPrmLPUChecked, const QString& lpuIdSet, const QDate& dtBeg, const QDate& dtEnd);
  // clDSSel defined, created and filled with the table's rows; false with
  // the message in errText.
  bool FillF9StdRows(QString& errText);
  bool FillF9SkinRows(QString& errText);
  TClientDataSet* BuildF9(bool isPrmLPUChecked, const QString& lpuIdSet, const QDate& dtBeg, const QDate& dtEnd) {
    return GetF9StdDS(isPrmLPUChecked, lpuIdSet, dtBeg, dtEnd);
  }
  TClientDataSet* BuildF9_2001(bool isPrmLPUChecked, const QString& lpuIdSet, const QDate& dtBeg,
                               const QDate& dtEnd) {
    return GetF9SkinDS(isPrmLPUChecked, lpuIdSet, dtBeg, dtEnd);
  }

  // Form 039/у-02, doctors' visits (DMVantrel039.cpp). CalcVisMdCnt fills
  // the 21 count slots (resized to 21, all Null first) of the visits of the
  // institution in dtBeg..dtEnd (whole days) for a doctor and a specialty
  // (-1: any), in one statement of conditional distinct counts; a slot whose
  // count does not run stays Null (the home part without home services, the
  // disease counts without disease goals, a payment column whose code is -1).
  // The settings PODR_ID_POLIKL_SET, USL_CD_HOME_SET and VISGL_CD_ZABOL_SET
  // ("" or "-1": none) must be lists of integers. False with errText.
  bool CalcVisMdCnt(int lpuId, int doctId, const QDate& dtBeg, const QDate& dtEnd, int mdSpcId, QString& errText,
                    QVariantList& counts);
  // One row per day of the period (none when it begins after it ends).
  TClientDataSet* GetVisDayDS(int lpuId, int doctId, const QDate& dtBeg, const QDate& dtEnd, int mdSpcId);
  // One row per doctor and specialty of the main members of the visits' staff
  // sets, and one row per specialty.
  TClientDataSet* GetVisDoctDS(int lpuId, const QDate& dtBeg, const QDate& dtEnd);
  TClientDataSet* GetVisMdSpcDS(int lpuId, const QDate& dtBeg, const QDate& dtEnd);
  TClientDataSet* BuildFrm039Doct(int lpuId, int doctId, const QDate& dtBeg, const QDate& dtEnd, int mdSpcId) {
    return GetVisDayDS(lpuId, doctId, dtBeg, dtEnd, mdSpcId);
  }
  TClientDataSet* BuildFrm039PD(int lpuId, const QDate& dtBeg, const QDate& dtEnd) {
    return GetVisDoctDS(lpuId, dtBeg, dtEnd);
  }
  TClientDataSet* BuildFrm039P(int lpuId, const QDate& dtBeg, const QDate& dtEnd) {
    return GetVisMdSpcDS(lpuId, dtBeg, dtEnd);
  }

  // In-patient courses (DMVantrelCurs.cpp): the daily movement of form
  // 007/у-02 by payment type and department (clDSSel) with its lists of
  // admitted, discharged and deceased patients side by side (clDSSel2), and
  // the monthly summary of form 016/у-02 (clDSSel, 14 period rows). A course
  // ended with the outcome deathId is a death, with any other (or none) a
  // discharge. The department and payment lists apply when their flag is
  // set and they are not "-1".
  TClientDataSet* GetCursMoveDS(int lpuId, int deathId, const QDate& dtBeg, const QDate& dtEnd);
  TClientDataSet* GetCursPrsLstDS(int lpuId, int deathId, const QDate& dtBeg, const QDate& dtEnd);
  TClientDataSet* GetCursMonthDS(int lpuId, std::int16_t year, bool isPrmPodrChecked, const QString& podrIdSet,
                                 bool isPrmTpPayChecked, const QString& tppIdSet, int deathId);
  TClientDataSet* BuildF007U02(int lpuId, int deathId, const QDate& dtBeg, const QDate& dtEnd) {
    return GetCursMoveDS(lpuId, deathId, dtBeg, dtEnd);
  }
  TClientDataSet* BuildF007U02Sm(int lpuId, int deathId, const QDate& dtBeg, const QDate& dtEnd) {
    return GetCursPrsLstDS(lpuId, deathId, dtBeg, dtEnd);
  }
  TClientDataSet* BuildF016U02(int lpuId, std::int16_t year, bool isPrmPodrChecked, const QString& podrIdSet,
                               bool isPrmTpPayChecked, const QString& tppIdSet, int deathId) {
    return GetCursMonthDS(lpuId, year, isPrmPodrChecked, podrIdSet, isPrmTpPayChecked, tppIdSet, deathId);
  }

  // The monitoring tables (DMVantrelMon.cpp): bed fund, morbidity,
  // temporary disability, dispensary observation and hospitalisations as
  // one list of labelled values, for the settings store's institution. The
  // first-detected characters and the service list must be lists of
  // integers ("" or "-1": none). Each table builder appends its rows and
  // answers false with errText; the first failure ends the report.
  TClientDataSet* GetMonitoringDS(const QString& dschCdFirstSet, const QString& uslIdSet, const QDate& dtBeg,
                                  const QDate& dtEnd, int tppCdOms, int uslGrpCdStac, int deathId);
  TClientDataSet* BuildMonitoring(const QString& dschCdFirstSet, const QString& uslIdSet, const QDate& dtBeg,
                                  const QDate& dtEnd, int tppCdOms, int uslGrpCdStac, int deathId) {
    return GetMonitoringDS(dschCdFirstSet, uslIdSet, dtBeg, dtEnd, tppCdOms, uslGrpCdStac, deathId);
  }
  bool FillMonTbl1Rows(int tppCd, int uslGrpCd, int deathId, const QDate& dtBeg, const QDate& dtEnd, QString& errText);
  bool FillMonTbl2Rows(int tppCd, const QString& dschCdFirstSet, const QString& uslIdSet, const QDate& dtBeg,
                       const QDate& dtEnd, QString& errText);
  bool FillMonTbl4Rows(const QDate& dtBeg, const QDate& dtEnd, QString& errText);
  bool FillMonTbl6Rows(const QDate& dtEnd, QString& errText);
  bool FillMonTbl10Rows(int tppCd, const QDate& dtBeg, const QDate& dtEnd, QString& errText);
  // Patients under dispensary observation whose visits from yearBeg to dtEnd
  // carry more than one health group; a group 3 after a group 4; a group 4
  // after a group 5.
  int CntDspGrpChange(const QDate& dtEnd, const QDate& yearBeg);
  int CntDspGrp4To3(const QDate& dtEnd, const QDate& yearBeg);
  int CntDspGrp5To4(const QDate& dtEnd, const QDate& yearBeg);

  // ICD-10 class tables (DMVantrelClass.cpp, rows in data/ClassRows.txt):
  // the day-hospital composition of adults ("2000") and children ("2003")
  // from the courses of the service group that ended in the period, and the
  // cost of nosologies per completed case from the registry rows of a range
  // of registry periods (all 22 rows in one grouped statement).
  TClientDataSet* GetDayStacDS(int lpuId, int uslGrpCd, const QDate& dtBeg, const QDate& dtEnd, std::int16_t ishdZabId);
  bool FillDayStacRows(QString& errText);
  TClientDataSet* GetNozCostDS(int lpuId, int ossidHdIdBeg, int ossidHdIdEnd, bool prmOssidAccTpSetChecked,
                               const QString& ossidAccTpIdSet);
  TClientDataSet* BuildF14DS(int lpuId, int uslGrpCdDayStac, const QDate& dtBeg, const QDate& dtEnd,
                             std::int16_t ishdZabIdDeathDayStac) {
    return GetDayStacDS(lpuId, uslGrpCdDayStac, dtBeg, dtEnd, ishdZabIdDeathDayStac);
  }
  TClientDataSet* BuildPersSlSumDS(int lpuId, int ossidHdIdBeg, int ossidHdIdEnd, bool prmOssidAccTpSetChecked,
                                   const QString& ossidAccTpIdSet) {
    return GetNozCostDS(lpuId, ossidHdIdBeg, ossidHdIdEnd, prmOssidAccTpSetChecked, ossidAccTpIdSet);
  }

  // The work under the compulsory insurance of a range of registry periods
  // (DMVantrelOssid.cpp): courses with their days, visits and labour units
  // by service group, programme, region type, visit goal and service.
  // Course and visit columns "0_17" both take ages 0 to 17; a course without
  // outcome counts, one with either death outcome does not.
  TClientDataSet* GetUslGrpVisGlDS(int ossidHdIdBeg, int ossidHdIdEnd, std::int16_t tppCd, int lpuId,
                                   std::int16_t ishdZabIdDeathStac, std::int16_t ishdZabIdDeathDayStac,
                                   bool prmOssidAccTpSetChecked, const QString& ossidAccTpIdSet);
  TClientDataSet* BuildF14Med2(int ossidHdIdBeg, int ossidHdIdEnd, std::int16_t tppCd, int lpuId,
                               std::int16_t ishdZabIdDeathStac, std::int16_t ishdZabIdDeathDayStac,
                               bool prmOssidAccTpSetChecked, const QString& ossidAccTpIdSet) {
    return GetUslGrpVisGlDS(ossidHdIdBeg, ossidHdIdEnd, tppCd, lpuId, ishdZabIdDeathStac, ishdZabIdDeathDayStac,
                            prmOssidAccTpSetChecked, ossidAccTpIdSet);
  }
  // The provision tables in their described form (the reference; see
  // TRepProvsnMedAssist::PerStatement).
  bool ProvsnPerStatement = false;
  // The provision tables of the REPPRM lines of repId (RepProvsnMedAssist.h),
  // titled "за период: <dtBeg> - <dtEnd>"; null after the one message.
  TClientDataSet* GetProvsnMedAssistAmbulDS(std::int16_t repId, int tppCd, const QDate& dtBeg, const QDate& dtEnd,
                                            const QString& rgnCdMain);
  TClientDataSet* GetProvsnMedAssistStacDS(std::int16_t repId, int tppCd, const QDate& dtBeg, const QDate& dtEnd,
                                           const QString& rgnCdMain);
  TClientDataSet* BuildProvsnMedAssistAmbul(std::int16_t repId, int tppCd, const QDate& dtBeg, const QDate& dtEnd,
                                            const QString& rgnCdMain) {
    return GetProvsnMedAssistAmbulDS(repId, tppCd, dtBeg, dtEnd, rgnCdMain);
  }
  TClientDataSet* BuildProvsnMedAssistStac(std::int16_t repId, int tppCd, const QDate& dtBeg, const QDate& dtEnd,
                                           const QString& rgnCdMain) {
    return GetProvsnMedAssistStacDS(repId, tppCd, dtBeg, dtEnd, rgnCdMain);
  }
  // The condensed service list by profile (DMVantrelOssid.cpp): every
  // service of the rows of the account kind in the period range and
  // department (with those below it; -1 all), with quantity, count and sum
  // of the closed rows of its price categories, of patients aged
  // prsAgeBeg..prsAgeEnd, insured in the main region and elsewhere; the
  // price is the sum over the quantity of both territories.
  bool CreateUslTerrDS(QString& errText);
  // The rows are those of the header items of institution lpuId (the
  // current one).
  TClientDataSet* GetUslTerrDS(int ossidHdIdBeg, int ossidHdIdEnd, std::int16_t tppId, int ossidAccTpId, int podrId,
                               int prsAgeBeg, int prsAgeEnd, const QString& rgnCdMain, int lpuId);
  TClientDataSet* BuildOssidPrfLst(int ossidHdIdBeg, int ossidHdIdEnd, std::int16_t tppId, int ossidAccTpId,
                                   int podrId, int prsAgeBeg, int prsAgeEnd, const QString& rgnCdMain, int lpuId) {
    return GetUslTerrDS(ossidHdIdBeg, ossidHdIdEnd, tppId, ossidAccTpId, podrId, prsAgeBeg, prsAgeEnd, rgnCdMain,
                        lpuId);
  }
  // The out-patient service list of the registry rows of a range of
  // registry periods (DMVantrelOssid.cpp): every row of the out-patient
  // service group with a visit date; an account kind outside 0 to 3 prints
  // its code.
  TClientDataSet* GetOssidPrsLstDS(int ossidHdIdBeg, int ossidHdIdEnd);
  TClientDataSet* BuildOssidUslLst(int ossidHdIdBeg, int ossidHdIdEnd) {
    return GetOssidPrsLstDS(ossidHdIdBeg, ossidHdIdEnd);
  }

  // Components (children of the module, but the report and its links).
  TIBQuery* IBqryTmp;
  TIBQuery* IBqryTmpDet;
  TIBQuery* IBqryTmpSm;
  TClientDataSet* clDSSel;
  TClientDataSet* clDSSel2;
  std::unique_ptr<TfrxReport> frxReport;
  std::unique_ptr<TfrxDBDataset> frxDBDSSel;
  std::unique_ptr<TfrxDBDataset> frxDBDSSel2;

  TDtMdObj* DtMdObj;  // not owned
  QString SqlText;
  QString ErrText;
  QString RepPrmDescr;
  QString RepTitle;
  int DoctId = 0;
  std::int32_t OssidAccPrsCnt = 0;
  TAppProcObj* AppProcObj = nullptr;  // the interface object's
  bool IsPrmPodrChecked = false;
};

// "Справочник \"<name>\"": the title of a reference-book print.
QString VantrelRefTitle(const QString& bookName);
