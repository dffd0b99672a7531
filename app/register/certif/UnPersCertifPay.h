#pragma once
// TPersCertifPay: a certificate of the payments a patient (or the
// representative who paid) made for medical services in a reporting year,
// for the tax office (table PERSCERTIFPAY): number and correction (999 an
// annulment), the two sums by service kind (USLTP_ID_STD and USLTP_ID_EXP),
// the receiving tax office, the institution, the user, the patient and the
// representative, and the contract payment lines it covers.
//
// Saving writes the certificate and makes its stored items equal to the
// list, each payment and mode once; a new certificate whose key (patient,
// representative, number, correction, year of issue, institution) exists is
// refused. Deleting a first issue gives its number back to a sequential
// counter. Money values are integers in units of 0.0001.
#include <QDate>
#include <QVariant>
#include <functional>
#include <memory>

#include "ListDiff.h"
#include "UnModel.h"
#include "UnPersCertifPayItm.h"

class TLPU;
class TPerson;
class TUsGrant;

// The tax service's print module of the certificate form with its barcode:
// the template folder, one named value, then the file to print. A module is
// found by its name at run time; the program ships none.
class IDocPrint {
public:
  virtual ~IDocPrint() = default;
  virtual void SetTemplateDir(const QString& dir) = 0;
  virtual void SetValue(const QString& name, const QVariant& value) = 0;
  virtual void PrintFile(const QString& fileName, int first, int second) = 0;
};
using TDocPrintFactory = std::function<std::unique_ptr<IDocPrint>()>;
// Installs (or, with an empty factory, removes) the module of that name.
void RegisterDocPrint(const QString& name, TDocPrintFactory factory);

class TWholeFile;

class TPersCertifPay : public TObjModel {
public:
  explicit TPersCertifPay(TDtMdObj* dtMdObj);
  ~TPersCertifPay() override;
  QString ClassName() const override { return "TPersCertifPay"; }

  int GetNewId() override;
  void Clear() override;
  // Gives a first issue's number back (sequential counter of its year),
  // then deletes the items and the certificate; in the caller's transaction.
  bool DoDelete() override;
  void GetFindSql(QString& sql) override;
  void GetInsertSql(QString& sql) override;
  void GetUpdateSql(QString& sql) override;
  // The certificate of the id with its institution, user, patient and
  // representative (on the certificate date) and its stored items.
  bool DoLoad() override;
  // Writes the certificate and its items in the caller's transaction.
  bool Post(TStringList* log) override;

  // The next number of the institution's certificates (document kind 3) for
  // the certificate date, in the running write transaction: a number
  // released on that date first. False with the numbering's text.
  bool TakeNextNmb();
  // The stored new certificate takes the counter's next number, written into its row (inside the
  // open write transaction, at the end of its save: the counter's row stays locked only for the commit);
  // a certificate already holding that number refuses it.
  bool StoreNextNmb();
  // Fills the candidate list with the payment lines of one service kind
  // made between 1 January of the reporting year and the certificate date
  // under the patient's contracts (with the representative, or without any).
  bool LoadPayItmCandidates(qint16 uslTpId);
  // Puts a payment line into the saved list; a line of the same payment and
  // mode already there takes its service kind (it counts once).
  void AddPayItm(const TPersCertifPayItm& item);
  // The sum of the saved items of the kind: income adds, refund subtracts.
  qint64 GetPayItmSum(qint16 uslTpId) const;
  // The sums and the tax office code before saving; false with the text.
  bool CheckSmAndTaxInsp();
  // The signer's (the user's) full name before printing; false with the text.
  bool CheckSigner();

  // The two XML documents (format 5.01, Windows-1251) written to the
  // output file name; false with the error text.
  bool WriteXmlKnd1184043();
  bool WriteXmlKnd1151156();
  // The output file name of the tax office file in the private folder, or
  // of the print work file in the program-log folder; false when a file of
  // that name is held by another program.
  bool MakeTaxFileName();
  bool MakePrintFileName();
  // The tax office file, written under a temporary name, validated against
  // its schema and only then given its name; false with the error text.
  bool SavePersCertifPayXml();
  // Load, then the tax office file; the result in a box.
  void ExecSavePersCertifPay();
  // The printed certificate: work file, signer, validation, print module.
  bool PrintPersCertifPay2024();
  void ExecPrintPersCertifPay2024();
  // "series number" of the person's identity document (" number" without a series).
  static QString GetDocSerNmb(const TPerson& person);
  // The folder of the schemas and the print templates.
  static QString PDF417Dir();
  static const char* const cTaxXsd;
  static const char* const cPrintXsd;

  void SetNmb(int value);
  void SetCorr(qint16 value);
  void SetDt(const QDate& value);
  void SetYearRep(quint16 value);
  void SetSm1(qint64 value);
  void SetSm2(qint64 value);
  void SetNotes(const QString& value);
  void SetTaxInspCd(const QString& value);
  void SetOutFileName(const QString& value) { FOutFileName = value; }

  const QDate& Dt() const { return FDt; }
  const QDate& DtRepBeg() const { return FDtRepBeg; }
  const QDate& DtRepEnd() const { return FDtRepEnd; }
  int Nmb() const { return FNmb; }
  qint16 Corr() const { return FCorr; }
  quint16 Year() const { return FYear; }
  quint16 YearRep() const { return FYearRep; }
  qint64 Sm1() const { return FSm1; }
  qint64 Sm2() const { return FSm2; }
  const QString& Notes() const { return FNotes; }
  const QString& OutFileName() const { return FOutFileName; }
  TUsGrant* UsGrant() const { return FUsGrant; }
  TLPU* LPU() const { return FLPU; }
  const QString& TaxInspCd() const { return FTaxInspCd; }
  TPerson* Person() const { return FPerson; }
  TPerson* PersonPar() const { return FPersonPar; }
  TPersCertifPayItmLst* PayItmLst() const { return FPayItmLst; }
  TPersCertifPayItmLst* PayItmCandLst() const { return FPayItmCandLst; }

  static constexpr int cDocKind = 3;
  static constexpr qint16 cCorrAnnul = 999;
  static constexpr int cNotesLen = 80;
  // A money value rounded to 0.0001 from a decimal.
  static qint64 MoneyFromDouble(double value);
  // A money value with the pattern "0.00".
  static QString MoneyStr(qint64 value);

private:
  void SetValue(auto& field, const auto& value) {
    if (field == value) return;
    field = value;
    FModified = true;
  }
  TSqlParams RowValues() const;
  // The items as rows of PERSCERTIFPAYITM.
  std::vector<TListRow> ItemRows() const;
  // Notes the row and its items as stored (loaded or saved): a save writes
  // only what changed since, each checked against this reading.
  void NoteRead();
  TSqlParams FRowRead;
  std::vector<TListRow> FItemsRead;
  // The document of the form code to the file, with ИдФайл idFile.
  // The file written whole; with into, its bytes go there instead.
  bool WriteXml(bool tax, const QString& fileName, const QString& idFile, TWholeFile* into = nullptr);
  // Clears the way for the file; false with "Файл: %s занят другим приложением!".
  bool FreeFileName(const QString& fileName);

  QDate FDt;
  QDate FDtRepBeg;
  QDate FDtRepEnd;
  int FNmb = -1;
  qint16 FCorr = 0;
  quint16 FYear = 0;
  quint16 FYearRep = 0;
  qint64 FSm1 = 0;
  qint64 FSm2 = 0;
  QString FNotes;
  QString FOutFileName;
  TUsGrant* FUsGrant = nullptr;
  TLPU* FLPU = nullptr;
  QString FTaxInspCd;
  TPerson* FPerson = nullptr;
  TPerson* FPersonPar = nullptr;
  TPersCertifPayItmLst* FPayItmLst = nullptr;
  TPersCertifPayItmLst* FPayItmCandLst = nullptr;
};
