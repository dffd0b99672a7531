#pragma once
// TDtMdValidate: the validation of codes typed into editors against their
// reference tables (component name "DtMdValidate"; one global instance,
// gDtMdValidate, made by the main window on the shared TDtMdObj).
//
// Every validator has the frame
//   (Code, Required, <its filters>, Prm, ErrMsg) -> bool
// Code Null (or unassigned) means no code is given. The validator first sets
// its own slots of Prm to Null (those a comment marks "kept" are left alone),
// then looks the code up, copies the columns of the first row into Prm (Null
// everywhere when there is none) and fails when the key column is Null. A
// missing code fails only when Required is set. Nothing is raised out of a
// validator: a failure, also a database error or a code that is not a
// number, returns False with the message in ErrMsg. Only ValidateDgnsCd (its
// sub-rubric question) and ValidateYearMonth (its year warning) show a box.
//
// All statements run on the module's one query on the read transaction, with
// the values bound as parameters; the validators are not re-entrant.
#include "PrmVar.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

class TDtMdObj;
class TIBQuery;

class TDtMdValidate : public QObject {
public:
  TDtMdValidate(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdValidate() override;
  TDtMdValidate(const TDtMdValidate&) = delete;
  TDtMdValidate& operator=(const TDtMdValidate&) = delete;

  TDtMdObj* DtMdObj() const { return FDtMdObj; }
  TIBQuery* IBQry() const { return FIBQry; }
  TIBQuery* IBqryPrsPolicy() const { return FIBqryPrsPolicy; }
  TIBQuery* IBqryUslAgeValid() const { return FIBqryUslAgeValid; }
  // Results of ValidatePrsPolicyForTpp: whose policy was found, and its message.
  const QVariant& PolicyPrsCd() const { return FPolicyPrsCd; }
  const QString& LastErrMsg() const { return FLastErrMsg; }

  // ---- plain reference books (standard texts) ----------------------------
  bool ValidateImplCd(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg);
  // UslGrpId Null: any service group.
  bool ValidateIshodZabCd(const QVariant& Code, bool Required, const QVariant& UslGrpId, TPrmVar& Prm,
                          QString& ErrMsg);
  bool ValidateRsltObrCd(const QVariant& Code, bool Required, qint16 UslGrpId, TPrmVar& Prm, QString& ErrMsg);
  // DspTpId given: the result must be linked to that dispensary kind by a
  // link not ended before Date (the server's date when Date is Null).
  bool ValidateRsltSlDspCd(const QVariant& Code, bool Required, const QVariant& DspTpId, const QVariant& Date,
                           TPrmVar& Prm, QString& ErrMsg);
  bool ValidateScStCd(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg);
  bool ValidateMdExmTpId(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg);
  bool ValidatePrfBedId(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg);
  // PodrId given: the profile must be linked to that department.
  bool ValidatePrfMedId(const QVariant& Code, bool Required, const QDate& Date, const QVariant& PodrId,
                        TPrmVar& Prm, QString& ErrMsg);
  bool ValidatePrfMdmId(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg);
  // MdSpcNameSh kept.
  bool ValidateMdSpcCd(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg);
  // The indicator of the key (Null: none, true with a Null name); an
  // unknown key fails with the not-found text of "Наименование", "Показатель".
  bool ValidateEPMRIndId(const QVariant& Id, QVariant& Name, QString& ErrMsg);
  bool ValidateMdThrSchId(const QVariant& Code, bool Required, const QDate& Date, TPrmVar& Prm, QString& ErrMsg);
  bool ValidateMthDgnStdId(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg);
  bool ValidateOncCnslId(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg);
  bool ValidateOncCntrId(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg);
  bool ValidateCsgId(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg);
  bool ValidateDcmId(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg);
  bool ValidateDirKndId(const QVariant& Code, bool Required, const QDate& Date, TPrmVar& Prm, QString& ErrMsg);
  bool ValidateJobCd(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg);
  bool ValidateKndEmplCd(const QVariant& Code, bool Required, const QDate& Date, TPrmVar& Prm, QString& ErrMsg);
  bool ValidateDsChCd(const QVariant& Code, bool Required, const QDate& Date, TPrmVar& Prm, QString& ErrMsg);
  bool ValidateEPMRTpId(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg);
  bool ValidateGrpZdCdOnly(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg);
  bool ValidatePrvlgCd(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg);
  bool ValidatePyMethId(const QVariant& Code, bool Required, const QDate& Date, TPrmVar& Prm, QString& ErrMsg);
  bool ValidatePrfsCd(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg);
  bool ValidatePrgUslCd(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg);
  // TppName is reset to an empty text.
  bool ValidateTppCd(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg);
  bool ValidateRccwCd(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg);
  bool ValidateDspTpId(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg);

  // ---- reference books with texts of their own ---------------------------
  bool ValidateInsCmpCd(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg);
  bool ValidateSizeQttyId(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg);
  // A missing code always succeeds.
  bool ValidateSpcOccurId(const QVariant& Code, TPrmVar& Prm, QString& ErrMsg);
  bool ValidateRg72Cd(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg);   // kept
  bool ValidateRgnCd(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg);    // kept
  bool ValidateDcmPrsId(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg); // DcmPrsId kept
  bool ValidateUchCd(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg);    // kept
  bool ValidateVisGlCd(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg);
  bool ValidateResInCd(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg);  // ResInName kept
  bool ValidateCfDfTr2Id(const QVariant& Code, bool Required, const QDate& Date, TPrmVar& Prm, QString& ErrMsg);
  bool ValidateDspCsCd(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg);  // kept

  // ---- departments, staff, diagnoses --------------------------------------
  // The department of the institution with that joined code; an unknown
  // code fails only when Required is set.
  bool ValidatePodrCd(int LpuId, const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg);
  // The staff member of the code with his active department links; names
  // from the last row, the specialty only when there is one row.
  // MdEdctnTpId -1: any education type.
  bool ValidateDoctCd(const QVariant& Code, bool Required, qint16 MdEdctnTpId, TPrmVar& Prm, QString& ErrMsg);
  bool ValidateDoctSpcId(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg);
  // An enabled diagnosis of the code; when Required and it has sub-rubrics,
  // asks whether to accept the rubric as typed.
  bool ValidateDgnsCd(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg);

  // ---- dates and periods ---------------------------------------------------
  // Whether a record of that date may still be entered or changed, judged
  // by the registry periods and the current user's registry right.
  bool CheckOssidPrdDate(const QDate& Date, QString& ErrMsg);
  // False with a warning when the date's year is 20 or more years from now.
  bool CheckDateNear(const QVariant& Date, QString& Msg);
  // A year-and-month text YYYYMM; a year more than one from the working
  // date's only brings an information box.
  bool ValidateYearMonth(const QString& YearMonth, QString& ErrMsg, const QDate& DtWork);

  // ---- description readers (errors to the application's handler) -----------
  void GetDoctSpcDescrById(int DoctSpcId, QVariant& Descr);
  void GetMedPersSetDescr(int MdPrsSetId, QVariant& Descr);
  // Care profile of the main member of a staff set.
  void GetMedPersSetPrfMd(int MdPrsSetId, QVariant& PrfMdId);
  void GetMedPersSetPrfMd(const QVariant& MdPrsSetId, QVariant& PrfMdId);

  // ---- services, operations, contracts ------------------------------------
  // SelrCdLst, UslTpIdLst: comma lists of integer codes, empty = any.
  // LpuId -1, DoctId / CntrctAnnxId / CntrctId / PrsAgeExt Null skip their checks.
  bool ValidateUslCd(const QVariant& Code, bool Required, const QDate& Date, int LpuId, const QVariant& DoctId,
                     const QVariant& CntrctAnnxId, const QVariant& CntrctId, const QString& SelrCdLst,
                     const QString& UslTpIdLst, const QVariant& PrsAgeExt, const QString& PrsSex, TPrmVar& Prm,
                     QString& ErrMsg);
  bool ValidateOperCd(const QVariant& Code, bool Required, const QDate& Date, TPrmVar& Prm, QString& ErrMsg);
  bool ValidateCntrctId(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg);
  bool ValidateCntrctAnnxId(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg);

  // ---- records of a patient -------------------------------------------------
  // FieldLabel names the field in the messages.
  bool ValidatePrsCd(const QVariant& Code, bool Required, const QString& FieldLabel, TPrmVar& Prm,
                     QString& ErrMsg);
  // Policy, course and referral must belong to the patient PrsCd.
  bool ValidatePrsInsId(const QVariant& Code, bool Required, int PrsCd, TPrmVar& Prm, QString& ErrMsg);
  bool ValidatePrsInsWId(const QVariant& Code, bool Required, int PrsId, TPrmVar& Prm, QString& ErrMsg);
  bool ValidatePrsCsCd(const QVariant& Code, bool Required, int PrsCd, TPrmVar& Prm, QString& ErrMsg);
  bool ValidatePrsDirCd(const QVariant& Code, bool Required, int PrsCd, TPrmVar& Prm, QString& ErrMsg);
  bool ValidateRqstId(const QVariant& Code, bool Required, TPrmVar& Prm, QString& ErrMsg);
  // A missing code succeeds; the same group as the patient's last earlier
  // visit is refused.
  bool ValidateGrpZdCd(const QVariant& Code, int PrsCd, const QDate& Date, TPrmVar& Prm, QString& ErrMsg);
  // The policy the payment type requires, of the patient or else of the
  // representative; the message goes to LastErrMsg, the owner to PolicyPrsCd.
  bool ValidatePrsPolicyForTpp(const QVariant& PrsCd, const QVariant& PrsCdPar, const QVariant& TppCd,
                               const QVariant& Date, TPrmVar& Prm);

  // How a code is bound: as a 32-bit or 16-bit integer, or as text.
  enum class TCdKind { Int, Int16, Text };
  using TParams = std::vector<std::pair<QString, QVariant>>;

private:
  // One column of the first row and the slot it goes to; Keep: the slot is
  // not reset before the look-up.
  struct TOut {
    const char* Column;
    QVariant TPrmVar::*Slot;
    bool Keep = false;
  };
  // A look-up by a code: the statement (the code as :CD), the key column
  // that decides "found", the slots and the two texts.
  struct TRef {
    QString Sql;
    TCdKind Kind;
    const char* KeyColumn;
    std::vector<TOut> Outs;
    QString ReqMsg;
    QString NotFoundMsg;
  };
  // The common frame over one look-up; extra parameters beside :CD.
  bool RunRef(const TRef& ref, const QVariant& Code, bool Required, const TParams& extra, TPrmVar& Prm,
              QString& ErrMsg);
  // Opens IBQry on the statement with the parameters bound.
  void OpenQry(const QString& sql, const TParams& params);
  // The first row of an opened query into the slots (Null without a row).
  void CopyRow(TIBQuery* qry, const std::vector<TOut>& outs, TPrmVar& Prm);
  // The patient's own record of a table with an id typed by the user.
  bool ValidatePrsRecord(const TRef& ref, const QVariant& Code, bool Required, int PrsCd, TPrmVar& Prm,
                         QString& ErrMsg);
  void ReadDescr(const QString& sql, const TParams& params, QVariant& Descr);
  // ValidateUslCd steps after the service is read; throw their messages.
  void CheckUslAge(int uslCd, const QVariant& PrsAgeExt, const QString& PrsSex);
  void CheckUslContract(int uslCd, const QVariant& Code, const QVariant& CntrctAnnxId, const QVariant& CntrctId,
                        TPrmVar& Prm);
  void CheckUslDoctLpu(int uslCd, const QDate& Date, int LpuId, const QVariant& DoctId, bool hasContract);
  void ReadUslSpcOccur(const QString& where, const TParams& params, TPrmVar& Prm);
  // Runs GET_PRS_POLICY for one person into Prm.
  void ReadPolicy(const QVariant& PrsCd, const QVariant& TppCd, const QVariant& Date, TPrmVar& Prm);

  TDtMdObj* FDtMdObj;
  TIBQuery* FIBQry;
  TIBQuery* FIBqryPrsPolicy;
  TIBQuery* FIBqryUslAgeValid;
  QVariant FPolicyPrsCd;
  QString FLastErrMsg;
};

// The code as the value bound for its kind; raises EConvertError for a
// text that is no integer or an integer out of range.
QVariant ValidateCodeValue(const QVariant& Code, TDtMdValidate::TCdKind kind);

extern TDtMdValidate* gDtMdValidate;
