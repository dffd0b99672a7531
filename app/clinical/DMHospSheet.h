#pragma once
// TDtMdHospSheet: the data module of the sick-leave certificates ("б/л").
// A case of incapacity is a primary certificate with its continuations; its
// begin and end dates are kept on its first certificate. A certificate has up
// to three release periods, copies for further employers and duplicates.
//
// DMHospSheet.cpp      - datasets, case list and count, opening the editing
//                        rows, the field rules and checks of the rows.
// DMHospSheetPost.cpp  - saving, cancelling, deleting, the case dates.
// DMHospSheetPrint.cpp - printing a certificate, copy, duplicate, one
//                        extension row or an empty blank.
//
// The module reads on the read transaction of the shared TDtMdObj and writes
// on its write transaction, which it starts and ends itself around every
// save, delete and recomputation (TWriteScope). Every value reaches SQL as a
// bound parameter.
#include <QDate>
#include <QObject>
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

#include "PrmVar.h"

class TDataSet;
class TDataSource;
class TDtMdObj;
class TDtMdQry;
class TField;
class TIBQuery;
class TIBUpdateSQL;
class TPerson;
struct THospListData;

// A code list of the certificate: the stored key and the offered text.
using THspShCodeLst = std::vector<std::pair<QString, QString>>;
const THspShCodeLst& HspShCauseLst();     // HSPSH_CD_CAUSE_DSBLTY, fifteen codes
const THspShCodeLst& HspShCauseAddLst();  // HSPSH_CD_CAUSE_DSBLTY_ADD, an empty first item
const THspShCodeLst& HspShOtherLst();     // HSPSH_CD_OTHER, an empty first item
const THspShCodeLst& HspShDestTpLst();    // HSPSH_DESTTP_ID: "0", "1", "2"
// The causes for which persons under care may be entered.
bool HspShCauseAllowsCare(const QString& cause);

class TDtMdHospSheet : public QObject {
public:
  TDtMdHospSheet(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdHospSheet() override;
  TDtMdHospSheet(const TDtMdHospSheet&) = delete;
  TDtMdHospSheet& operator=(const TDtMdHospSheet&) = delete;

  TDtMdObj* DtMdObj() const { return FDtMdObj; }

  void SetPerson(TPerson* person) { FPerson = person; }
  TPerson* Person() const { return FPerson; }
  // Points the patient object at a patient, read anew as of the working
  // date (also the same one: his names may have been corrected); false
  // (shown) when he cannot be read.
  bool PointPersonAt(int prsId);
  void SetDtBeg(const QDate& v) { FDtBeg = v; }
  void SetDtEnd(const QDate& v) { FDtEnd = v; }
  const QDate& DtBeg() const { return FDtBeg; }
  const QDate& DtEnd() const { return FDtEnd; }
  void SetHspShId(int v) { FHspShId = v; }
  int HspShId() const { return FHspShId; }
  void SetHspShIdPar(const QVariant& v) { FHspShIdPar = v; }
  const QVariant& HspShIdPar() const { return FHspShIdPar; }
  void SetItmCount(short v) { FItmCount = v; }
  short ItmCount() const { return FItmCount; }
  const QDate& ItmDtBegNext() const { return FItmDtBegNext; }
  const QString& ErrText() const { return FErrText; }

  // Case list: first certificates with at least one period, of the patient
  // (prsId not Null) or begun within the period; opens the chain, copies and
  // duplicates with it. False after an error (shown; the list stays closed).
  bool OpenHspShSlLst(const QVariant& prsId, const QDate& dtBeg, const QDate& dtEnd);
  // Number of first certificates, with or without periods; 0 after an error.
  int GetHspShSlCount(const QVariant& prsId, const QDate& dtBeg, const QDate& dtEnd);

  // The certificate row and its periods; -1 appends a new certificate.
  bool OpenHspShEdt(int hspShId);
  bool OpenCopyEdt(int hspShId, const QString& nmb);
  bool OpenDublEdt(int hspShId, const QString& nmb);
  bool NewCopy(int hspShId);
  bool NewDubl(int hspShId);
  bool PostHspSh();
  bool PostCopy();
  bool PostDubl();
  void CancelHspSh();
  void CancelCopy();
  void CancelDubl();
  void CloseHspShEdt();
  void CloseCopyEdt();
  void CloseDublEdt();
  // Deletes the last certificate of a chain with its periods, copies and
  // duplicates and recomputes the case dates from its parent.
  bool DelHspSh(int hspShId);
  bool DelCopy(int hspShId, const QString& nmb);
  bool DelDubl(int hspShId, const QString& nmb);
  // The start proposed for the next new period; false (shown) when the last
  // period has no end.
  bool CalcNextItmDtBeg();
  // Case dates of the chain of the certificate, in the caller's write
  // transaction (never started or ended here).
  bool CalcHspShSlDates(int hspShId);
  // Case dates of every listed case in one write transaction.
  bool CalcAllHspShSlDates();

  // Printing onto the blank (DMHospSheetPrint.cpp). kind 0 certificate,
  // 1 copy, 2 duplicate; opened: the editing rows are open already.
  void PrintBlank(int hspShId, const QString& nmb, int kind, bool opened);
  void PrintItmBlank();
  void PrintEmptyBlank();
  // The record of the blank of the open row (kind as above), or of row n
  // (1 to 3) of the current period only; for the printing and its tests.
  void FillBlankData(THospListData& data, int kind);
  void FillItmBlankData(THospListData& data);

  TIBQuery* IBqryHspShSl;
  TIBQuery* IBqryHspSh;
  TIBQuery* IBqryHspShCopy;
  TIBQuery* IBqryHspShDubl;
  TIBQuery* IBqryHspShEdt;
  TIBUpdateSQL* IBUpdHspSh;
  TIBQuery* IBqryHspShItmEdt;
  TIBUpdateSQL* IBUpdHspShItm;
  TIBQuery* IBqryHspShCopyEdt;
  TIBUpdateSQL* IBUpdHspShCopy;
  TIBQuery* IBqryHspShDublEdt;
  TIBUpdateSQL* IBupdHspShDubl;
  TDataSource* dSrcHspShSl;
  TDataSource* dSrcHspSh;

private:
  friend class TDtMdHospSheetRules;
  bool OpenNmbEdt(TIBQuery* q, int hspShId, const QString& nmb);
  // Field rules (DMHospSheet.cpp).
  void HspShEdtAfterOpen(TDataSet* ds);
  void HspShEdtNewRecord();
  void HspShEdtBeforePost(TDataSet* ds);
  void HspShEdtCalcFields(TDataSet* ds);
  void HspShItmEdtAfterOpen();
  void HspShItmEdtNewRecord();
  void HspShItmEdtBeforePost();
  void HspShItmEdtCalcFields();
  void PrsCsValidate(TField* f);
  void PrsCsChange(TField* f);
  void DtWorkBegChange(TField* f);
  void CarePrsChange(TField* f, int n);
  void CopyDublBeforePost(TDataSet* ds);
  void OpenItmEdt(const QVariant& hspShId);
  // Raises ErrText when a validator refused.
  void Refuse(bool ok);
  // Saving (DMHospSheetPost.cpp).
  void HspShUpdateRecord(int kind);
  bool PostRow(TIBQuery* qry);
  QString CertColumnsSql(const QString& alias) const;
  QString CertJoinsSql(const QString& alias) const;

  TDtMdQry* FQry;
  TDtMdObj* FDtMdObj;
  TPrmVar ValidRslt;
  QVariant PrsCsUslGrpCd;
  QString FErrText;
  int FHspShId = -1;
  QVariant FHspShIdPar;
  TPerson* FPerson = nullptr;
  QDate FItmDtBegNext;
  short FItmCount = 0;
  QDate FDtEnd, FDtBeg;
  // The filter of the open case list, for the recomputation.
  QVariant FSlPrsId;
  QDate FSlDtBeg, FSlDtEnd;
};
