#pragma once
// TDtMdBrindle: the report data module of the user-report library. It owns
// the two scratch queries, the two in-memory result tables with their data
// links "frxDBDSSel" and "frxDBDSSelDet", the report they are shown in, and
// the texts the templates read as report variables. Each builder (one per
// report, in the DMBrindle<Family>.cpp files) runs its statement, fills
// clDSSel and returns it, or null after passing its error to the host's
// handler; the interface object then shows the result.
#include "IndicCancel.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <exception>
#include <functional>
#include <vector>
#include <memory>

class TAppProcObj;
class TClientDataSet;
class TDtMdObj;
class TIBQuery;
class TLPU;
class TPerson;
class TfrmIndic;
class TfrxDBDataset;
class TfrxReport;
class TfrxReportPage;
struct TReportPrm;
class QDate;

class TDtMdBrindle : public QObject {
public:
  // Binds the queries to the database and read transaction of dtMdObj and
  // makes the patient and institution objects on it.
  TDtMdBrindle(QObject* owner, TDtMdObj* dtMdObj);
  // Frees the institution and the patient; closes clDSSel.
  ~TDtMdBrindle() override;

  void SetAppProc(TAppProcObj* appProc) { AppProc = appProc; }
  void SetRepTitle(const QString& text) { RepTitle = text; }
  void SetRepPrmDescr(const QString& text) { RepPrmDescr = text; }

  // The value handler of frxReport: the module's texts and the current
  // institution's data by exact name; any other name leaves value as it is.
  // An error is shown (ShowExceptionMsg) and leaves the value unset.
  void frxReportGetValue(const QString& varName, QVariant& value);

  // "(column = 'a') OR (column = 'b')" over the items, empty for none.
  static void OrEqCondition(const QString& column, const QStringList& list, QString& text);

  // The status text a builder's progress form starts with: "Подготовка
  // отчета...", or the form's own text ("Обработка...") kept.
  enum class TBuilderText { Prepare, Keep };
  // The common run of a builder: the progress form (its text as text says,
  // steps as its maximum), the body, clDSSel as the result. On an
  // exception: the scratch queries are closed, the error goes to the host's
  // handler and the result is null. The form goes in every case.
  // cancel: Stops for a body that polls CancelRequested().
  TClientDataSet* RunBuilder(int steps, const std::function<void(TfrmIndic& indic)>& body,
                             TBuilderText text = TBuilderText::Prepare, TIndicCancel cancel = TIndicCancel::Hidden);
  // Steps 3 and 4 of a builder: the statement kept in SqlText, opened on
  // IBqryTmp, its rows copied into clDSSel (Required flags cleared), the
  // query closed and the form stepped.
  void OpenSel(const QString& sql, TfrmIndic& indic);
  // The same with the statement's parameters set by bind before it opens
  // (no form: indic null).
  void OpenSelBound(const QString& sql, const std::function<void(TIBQuery& query)>& bind, TfrmIndic* indic);
  // OpenSelBound with a binder taking the query by pointer (the row helpers' form).
  void OpenSel(const QString& sql, const std::function<void(TIBQuery*)>& bind, TfrmIndic& indic);
  // The common run of a builder that shows no progress form.
  TClientDataSet* RunBuilderNoForm(const std::function<void()>& body);

  // The examination direction sheets of a case or a contract: one row per
  // page in clDSSel, the service lines of the pages in clDSSelDet; the
  // pages are composed by MdExmDirManualBuild while the report prepares.
  TClientDataSet* OpenMdExmDirDS(const TReportPrm* prm);
  void MdExmDirManualBuild(TfrxReportPage* page);
  // The outpatient coupon of a patient, blank for the key -1.
  TClientDataSet* OpenPrsTalonAmbDS(int prsCd, const QString& doctCd, const QString& dsUnCd,
                                    const QString& prsCrdNmbExt, const QString& prsCrdNmb, int mdSpcCd,
                                    const QDate& dtBeg, const QDate& dtEnd, const QDate& dt);
  // The outpatient card of a patient (suffix Null: the card without one).
  TClientDataSet* OpenPrsCrdDS(int prsCd, int podrId, const QString& prsCrdNmb, const QVariant& suffix,
                               qint16 tppCdOms);
  // The same with one row per payment type of the patient's policies.
  TClientDataSet* OpenPrsCrdExtDS(int prsCd, int podrId, const QString& prsCrdNmb, const QVariant& suffix);
  // The referral blanks of a visit, one row per blank code of the list.
  TClientDataSet* OpenMedDirBlankDS(int visMdId, const QString& medDirIdSet);

  // The 145 rows of the form-12 table with empty counters in clDSSel;
  // false with the error in errText.
  bool InitF12RowsDS(QString& errText);
  // The movement of the dispensary group over a period: by district and
  // diagnosis, and by the rows of the form-12 table.
  TClientDataSet* OpenPrsCntDspMoveDS(const QString& uchCdSet, int doctId, const QDate& dtBeg, const QDate& dtEnd,
                                      const QString& mdSpcIdSet, bool isUchUnion);
  TClientDataSet* OpenPrsCntDspMoveAsF12DS(const QString& uchCdSet, int doctId, const QDate& dtBeg,
                                           const QDate& dtEnd, const QString& mdSpcIdSet, bool isUchUnion);
  // The patient lists of the dispensary observation, filtered by the block;
  // codeList (when given) replaces the block's diagnosis range.
  // The statements of the last movement count (stages and group lookups),
  // with their parameters :DTBEG and :DTEND, for measuring them bare.
  QStringList DspMoveSqlTexts;
  // The statistical tables of the skin and venereal dispensary: form 12 of
  // the outpatient diagnoses, form 14 of the hospital courses (with the bed
  // days of a course), influenza and acute respiratory diseases in two
  // layouts, and morbidity by diagnosis driven by the frame kinds.
  TClientDataSet* OpenRepF12KVDDS(int uslGrpCd, const QString& dsChFirstSet, const QDate& dtBeg, const QDate& dtEnd);
  TClientDataSet* OpenRepF14KVDDS(const QDate& dtBeg, const QDate& dtEnd);
  static int CalcPrsCsDayCnt(qint16 selrCd, const QVariant& csEnd, const QDate& csBeg, const QDate& dtBeg,
                             const QDate& dtEnd);
  TClientDataSet* OpenZabolOrzDS(const QVariant& scStIdOrganiz, const QVariant& dschCdFirstSet, const QDate& dtBeg,
                                 const QDate& dtEnd, const QString& uslIdSet, const QString& uchCdSet);
  TClientDataSet* OpenZabolOrzExtDS(const QVariant& dschCdFirstSet, const QString& uslIdSet, const QDate& dtBeg,
                                    const QDate& dtEnd, const QString& uchCdSet);
  TClientDataSet* OpenZabolDS(int lpuId, const TReportPrm& prm, const std::vector<quint8>& frameKinds);
  // The district population lists and counts: inactive address codes, no
  // district, not seen for two years, patients per district, contraception.
  // The visits of a period by staff set with their services, diagnoses and
  // (optionally) the value of every service.
  TClientDataSet* OpenPrsLstDoctDS(int lpuId, const TReportPrm& prm);
  // Patient lists by visits, policies and service dates.
  TClientDataSet* OpenPrsLstVisFirstDS(const QDate& dtBeg, const QDate& dtEnd);
  TClientDataSet* OpenPrsLstInsCmpDS(bool isInsCmpChecked, const QString& insCmpIdSet, const QDate& dt);
  // beg true: taken into service in the period; false: removed from it.
  TClientDataSet* OpenPrsLstSrvceDS(bool beg, const QDate& dtBeg, const QDate& dtEnd);
  TClientDataSet* OpenPrsLstDgnsDS(const TReportPrm& prm);
  TClientDataSet* OpenPrsLstAddrNotActualDS();
  TClientDataSet* OpenPrsLstNoUchDS();
  TClientDataSet* OpenPrsLstNoVis2YearDS(const TReportPrm& prm);
  TClientDataSet* OpenPrsCntUchDS(const QDate& dt);
  TClientDataSet* OpenPrsCntContrDS(const QDate& dt);
  TClientDataSet* OpenPrsLstDspExistsDS(const TReportPrm& prm, const QStringList* codeList);
  // mode 1: taken on in the period, -1: removed.
  TClientDataSet* OpenPrsLstDspMoveDS(const TReportPrm& prm, const QStringList* codeList, int mode);
  TClientDataSet* OpenPrsLstDspOpenReqDS(const TReportPrm& prm, const QStringList* codeList);
  // Hospital courses: patients and bed days per department and payment
  // kind, the department movement sheet, admissions (firstDayDeaths: the
  // deaths within the first day under 65), patients in hospital on a date,
  // the patient list by department; the examination reports.
  TClientDataSet* OpenPrsCsPrsCntPodrDS(int podrId, const QDate& dtBeg, const QDate& dtEnd);
  TClientDataSet* OpenPrsCsPodrCntDS(int podrId, const QDate& dtBeg, const QDate& dtEnd);
  TClientDataSet* OpenPrsCsLstDS(const QDate& dtBeg, const QDate& dtEnd, bool firstDayDeaths);
  TClientDataSet* OpenPrsCsLstExistsDS(const QDate& dt);
  TClientDataSet* OpenPersLstPodrDS(const TReportPrm& prm);
  TClientDataSet* OpenPrsSlMdExmDgnsCntDS(const TReportPrm& prm);
  TClientDataSet* OpenMdExmUslLstDS(bool isPrmMdExmTpChecked, const QString& mdExmTpIdSet, const QDate& dtBeg,
                                    const QDate& dtEnd, bool isPrmDoctChecked, const QString& doctIdSet, int edctnTpId,
                                    bool isPrmCntrctTpChecked, int cntrctTpId);

  // Cohort lists (DMBrindleCohort.cpp): dispensary year, conscripts, birth
  // dates, twins, contraception, patients without a policy.
  TClientDataSet* OpenPrsDispYearDS(int year, bool isPrmPrvlgChecked, const QString& prvlgIdSet,
                                    bool isPrmPrsMethodAttachChecked, const QString& prsMethodAttachIdSet, int tppCdOms);
  TClientDataSet* OpenPrsConscriptDS(bool isPrsAgeChecked, bool isPrmDoctChecked, bool isPrmDSBegDSEndChecked,
                                     const QString& uslGrpIdSet, const QString& doctIdSet, const QString& dsUnCdBeg,
                                     const QString& dsUnCdEnd, int prsAgeBeg, int prsAgeEnd, const QDate& dtCalcAge,
                                     int yearBithBeg, int yearBithEnd, const QDate& dtBeg, const QDate& dtEnd);
  TClientDataSet* OpenPrsLstDtBithDS(const QString& prsSex, const QDate& dtBeg, const QDate& dtEnd);
  TClientDataSet* OpenPrsTwinsDS(const QDate& dtBeg, const QDate& dtEnd);
  TClientDataSet* OpenPrsContrDS(int prsAgeBeg, int prsAgeEnd, const QDate& dt);
  TClientDataSet* OpenPrsContrBegDS(bool isPrmDoctChecked, const QString& doctIdSet, const QDate& dtBeg,
                                    const QDate& dtEnd, bool isPrmDSBegDSEndChecked, const QString& dsUnCdBeg,
                                    const QString& dsUnCdEnd, bool isPrsAgeChecked, double prsAgeExtBeg,
                                    double prsAgeExtEnd);
  TClientDataSet* OpenPrsNoPolicyDS(bool isPrmUslChecked, const QString& uslIdSet, const QDate& dtBeg,
                                    const QDate& dtEnd);
  TClientDataSet* OpenPrsNoPolicyHspDS(const QDate& dtBeg, const QDate& dtEnd);
  // The coupon 025-12/u of a visit, and of a case's examination visits.
  TClientDataSet* OpenF025_12UVisDS(int visMdId);
  TClientDataSet* OpenF025_12UPrsSlDS(int prsSlId);
  // First-year patients with single visits (visits outside cases).
  TClientDataSet* OpenPrsLstVisOneDS(quint8 prsAgeBeg, quint8 prsAgeEnd, const QDate& dtBeg, const QDate& dtEnd,
                                     const QString& dsUnCdBeg, const QString& dsUnCdEnd, const QString& prsSex);

  // Contract reports (DMBrindleCntrct.cpp); lpuId is the current institution.
  TClientDataSet* OpenCntrctLstDS(int lpuId, bool isPrmDoctChecked, const QString& doctIdSet, const QDate& dtBeg,
                                  const QDate& dtEnd, bool isPrmCntrctDurationChecked, int cntrctDurationId);
  TClientDataSet* OpenCntrctActiveLstDS(int lpuId, bool isPrmDoctChecked, const QString& doctIdSet, const QDate& dt);
  TClientDataSet* OpenCntrctUslExecDS(int lpuId, bool isPrmDoctChecked, const QDate& dtBeg, const QDate& dtEnd,
                                      const QString& doctIdSet, bool isPrmCntrctDurationChecked, int cntrctDurationId);
  TClientDataSet* OpenCntrctUslDirDoctDS(int lpuId, bool isPrmDoctChecked, const QDate& dtBeg, const QDate& dtEnd,
                                         const QString& doctIdSet, bool isPrmCntrctDurationChecked,
                                         int cntrctDurationId);
  TClientDataSet* OpenCntrctUslPrsDS(bool isPrmDoctChecked, const QString& doctIdSet, const QDate& dtBeg,
                                     const QDate& dtEnd, bool isPrmCntrctDurationChecked, int cntrctDurationId,
                                     int prsId);
  TClientDataSet* OpenCntrctUslPayDS(int lpuId, bool isPrmDoctChecked, const QDate& dtBeg, const QDate& dtEnd,
                                     const QString& doctIdSet, bool isPrmCntrctDurationChecked, int cntrctDurationId,
                                     bool isPrmUslChecked, const QString& uslIdSet, bool isPrmUserChecked,
                                     const QString& userIdSet);
  // Emergency-notification reports (DMBrindleExtNtf.cpp).
  TClientDataSet* OpenExtNtfCntCtgJbDS(bool isPrmDSBegDSEndChecked, const QString& dsUnCdBeg, const QDate& dtBeg,
                                       const QDate& dtEnd, const QString& dsUnCdEnd, bool isPrmLPUChecked,
                                       const QString& lpuIdSet, int extNtfSelTpId);
  TClientDataSet* OpenExtNtfCntLPUDS(bool isPrmDSBegDSEndChecked, const QString& dsUnCdBeg, const QDate& dtBeg,
                                     const QDate& dtEnd, const QString& dsUnCdEnd, bool isPrmLPUChecked,
                                     const QString& lpuIdSet, int extNtfSelTpId);
  TClientDataSet* OpenExtNtfCntSocStDS(bool isPrmDSBegDSEndChecked, const QString& dsUnCdBeg, const QDate& dtBeg,
                                       const QDate& dtEnd, const QString& dsUnCdEnd, bool isPrmLPUChecked,
                                       const QString& lpuIdSet, int extNtfSelTpId, bool isPrmPrsSexChecked,
                                       const QString& prsSex, bool isPrsAgeChecked, int prsAgeBeg, int prsAgeEnd,
                                       bool isPrmDtCalcAge, const QDate& dtCalcAge);
  TClientDataSet* OpenExtNtfLstDS(bool isPrmLPUChecked, const QString& lpuIdSet, const QDate& dtBeg, const QDate& dtEnd,
                                  int extNtfSelTpId, bool isPrmPrsSexChecked, const QString& prsSex);
  // Staff workload and pay reports (DMBrindleDoct.cpp).
  TClientDataSet* OpenDoctLoadPoliklDS(bool isPrmTpPayChecked, const QString& tppIdSet, const QDate& dtBeg,
                                       const QDate& dtEnd, bool isPrmRgnTpChecked, const QString& rgnTpIdSet,
                                       bool isPrmDoctChecked, const QString& doctIdSet, bool isDataInReestr);
  TClientDataSet* OpenDoctLoadPoliklSluchDS(bool isPrmTpPayChecked, const QString& tppIdSet, const QDate& dtBeg,
                                            const QDate& dtEnd, bool isPrmRgnTpChecked, const QString& rgnTpIdSet,
                                            bool isPrmDoctChecked, const QString& doctIdSet, bool isDataInReestr);
  TClientDataSet* OpenDoctLoadOssidDS(int ossidHdIdBeg, int ossidHdIdEnd, bool isPrmTpPayChecked,
                                      const QString& tppIdSet, bool isPrmRgnTpChecked, const QString& rgnTpIdSet,
                                      bool prmOssidAccTpSetChecked, const QString& ossidAccTpIdSet,
                                      const QString& doctIdSet, int lpuId);
  TClientDataSet* OpenDoctSalaryDS(int ossidHdIdBeg, int ossidHdIdEnd, const QString& doctIdSet, int lpuId);
  // The statement of pass 0..3 of the pay act (parameters :HdBeg, :HdEnd, :Lpu).
  static QString DoctSalaryPassSql(int pass, const QString& doctIdSet);
  // Counts, calendar, diagnosis list, operator load, district addresses
  // (DMBrindleCnt.cpp); lpuId is the current institution.
  TClientDataSet* OpenDgnsLstDS(int dsId);
  TClientDataSet* OpenVisMedCalendarDS(bool isPrmDoctChecked, const QString& doctIdSet, const QDate& dt);
  bool OpenVisMedCntDoctUslDS(int lpuId, const QDate& dtBeg, const QDate& dtEnd);
  TClientDataSet* OpenVisMdCntUslDS(int lpuId, const QString& uslIdSet, const QDate& dtBeg, const QDate& dtEnd);
  TClientDataSet* OpenVisMdCntOssidTpDS(int lpuId, int ossidHdIdBeg, int ossidHdIdEnd, const QString& ossidTpCdSet);
  bool OpenUslCntTerrDS(int lpuId, const QDate& dtBeg, const QDate& dtEnd);
  TClientDataSet* OpenOperLoadDS(const QDate& dtBeg, const QDate& dtEnd);
  TClientDataSet* OpenUslCntDoctTpPayDS(bool isPrmDoctChecked, const QString& doctIdSet, const QDate& dtBeg,
                                        const QDate& dtEnd);
  TClientDataSet* OpenUchAddrLstDS(int lpuId);
  // The registry reports read the rows of the header items of institution
  // lpuId only (the current one), as the pay act does.
  TClientDataSet* OpenDoctSalaryDubleDS(int ossidHdIdBeg, int ossidHdIdEnd, int lpuId);
  TClientDataSet* OpenDoctUslLstCorrDS(int ossidHdIdBeg, int ossidHdIdEnd, int lpuId);
  // The five pay coefficients of a doctor and service (salary, bonus,
  // medicines, referral, absolute salary; Null without a row) valid on the
  // begin date the coefficients were last read for (ReadDoctUslCf); false
  // with errMsg on a database error of that reading.
  bool GetDoctUslCf(int doctId, int uslId, QVariantList& cf, QString& errMsg);
  // Reads once the coefficients valid on date of every doctor and service.
  void ReadDoctUslCf(const QDate& date);
  std::shared_ptr<struct TBrindleDoctUslCf> DoctUslCf;  // what ReadDoctUslCf read

  // Components (children of the module, but the report and its links).
  TIBQuery* IBqryTmp;
  TIBQuery* IBqryTmpDet;
  TClientDataSet* clDSSel;
  TClientDataSet* clDSSelDet;
  std::unique_ptr<TfrxReport> frxReport;
  std::unique_ptr<TfrxDBDataset> frxDBDSSel;
  std::unique_ptr<TfrxDBDataset> frxDBDSSelDet;

  QString RepTitle;
  QString RepPrmDescr;
  QString PrsCrdNmb;
  QString PrsCrdNmbExt;
  QString SqlText;
  std::unique_ptr<TPerson> Person;
  TAppProcObj* AppProc = nullptr;  // the interface object's
  TDtMdObj* DtMdObj;
  std::unique_ptr<TLPU> LPU;

private:
  // LPU loaded afresh for the current institution; raises its error text.
  TLPU& CurrentLpu();
  // A builder's failure: the scratch queries closed, the error to the host's handler.
  void BuilderFailed(const std::exception& e);
  // The names of the texts MdExmDirManualBuild added to the band.
  QStringList FMdExmDirAdded;
};

// The counters of the dispensary movement tables, in their order.
const QStringList& BrindleDspCounters();

// The condition that an attachment row of the alias (PERSUCH) is valid on
// the date expression.
void PrsUchOnDateCond(const QString& alias, const QString& dateExpr, QString& text);
// KLADR codes in dotted groups: the place code alone, the street code alone
// when it lies in that place, or both joined by " / ".
void FormatKladrCd(const QString& placeCd, const QString& streetCd, QString& text);
