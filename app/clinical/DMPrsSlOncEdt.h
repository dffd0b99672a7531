#pragma once
// TDtMdPrsSlOncEdt: the data module of one oncology case ("случай ЗНО") of a
// patient, bound to exactly one visit service, completed case or treatment
// course: the case row (cached, written by SaveCase in one transaction with
// the new key), its reference date and diagnosis list from the binding, the
// check of a treated case, the suspicion-removal mark and deleting a whole
// case with its services, medicines, injections, consiliums,
// contraindications and diagnostics. Every value reaches SQL bound.
#include <QDate>
#include <QObject>
#include <QString>
#include <QVariant>

#include "PrmVar.h"

class TDataSet;
class TDtMdObj;
class TDtMdQry;
class TField;
class TIBQuery;
class TIBUpdateSQL;
class TOncMetsts;
class TOncNode;
class TOncStage;
class TOncTumor;
class TPrsSlOncUsl;
class TPrsSlOncUslMed;
class TPrsSlOncUslMedInj;
class TStringList;

// Edit buffers: one child row carried between a part editor and the module
// (-1: no id).
struct TPrsSlOncCntr {
  QDate Dt;
  qint16 OncCntrId = -1;
};
struct TPrsSlOncDgnst {
  QVariant Dt;
  qint16 DgnstIndTpId = -1, OncHistId = -1, OncHistRsltId = -1, OncMarkId = -1, OncMarkRsltId = -1;
  bool Exists = false;
};
struct TPrsSlOncCnsl {
  QVariant Dt;
  qint16 OncCnslId = -1;
};
struct TPrsSlOncDir {
  QDate Dt;
  int LpuIdTo = -1;
  qint16 DirKndId = -1, MthDgnStdId = -1;
  int OperId = -1;
};

class TDtMdPrsSlOncEdt : public QObject {
public:
  // For editing: the patient and case keys (-1 new) and the three bindings (Null = not bound).
  TDtMdPrsSlOncEdt(QObject* owner, TDtMdObj* dtMdObj, int prsId, int prsSlOncId, const QVariant& visUslId,
                   const QVariant& prsSlId, const QVariant& prsCsId);
  // For DeleteCase only; with a case key DeleteCase removes that case,
  // otherwise the first case found for the binding.
  static TDtMdPrsSlOncEdt* CreateForDelete(QObject* owner, TDtMdObj* dtMdObj, const QVariant& visUslId,
                                           const QVariant& prsSlId, const QVariant& prsCsId,
                                           const QVariant& prsSlOncId = QVariant());
  ~TDtMdPrsSlOncEdt() override;

  // Opens the case (-1 inserts a suspicion dated on the binding's date) and
  // fills dgnsLst with the oncology diagnoses of the binding; false after an
  // error (shown).
  bool OpenCase(int prsSlOncId, const QVariant& visUslId, const QVariant& prsSlId, const QVariant& prsCsId,
                TStringList& dgnsLst);
  bool ValidateCase();
  bool SaveCase();
  bool DeleteCase();
  bool CheckNoDirs(int prsSlOncId);
  bool IsSuspEnded() const;
  void SetSuspEnd(bool value);
  void SetDsunCd(const QString& v) { FDsunCd = v; }
  const QString& DsunCd() const { return FDsunCd; }

  // Child rows through the edit buffers: mode 2 the current row, mode 3 a new one.
  void PrepareCntr(int mode);
  void PrepareDgnst(int mode);
  void PrepareCnsl(int mode);
  void PrepareDir(int mode);
  void PostCntr(int mode);
  void PostDgnst(int mode);
  void PostCnsl(int mode);
  void PostDir(int mode);
  // Deletes the current referral from the cache unless a course or a case
  // appointment uses it (the refusal shown); false when refused.
  bool DelDir();
  // Reopen (the services on the case key, which a first save gives) and
  // locate the key (-1: the first row).
  void RefreshUsl(int key);
  void RefreshUslMed(int key);
  void RefreshUslMedInj(int key);

  TPrsSlOncCntr PrsSlOncCntr;
  TPrsSlOncDgnst PrsSlOncDgnst;
  TPrsSlOncCnsl PrsSlOncCnsl;
  TPrsSlOncDir PrsSlOncDir;
  // The entities the service, medicine and injection dialogs write at once.
  TPrsSlOncUsl* PrsSlOncUsl = nullptr;
  TPrsSlOncUslMed* PrsSlOncUslMed = nullptr;
  TPrsSlOncUslMedInj* PrsSlOncUslMedInj = nullptr;
  TIBQuery* IBQryPrsSlOncCntrEdt;
  TIBQuery* IBQryPrsSlOncDgnstEdt;
  TIBQuery* IBqryPrsSlOncCnslEdt;
  TIBQuery* IBqryPrsSlOncDirEdt;
  TIBQuery* IBqryPrsSlOncUsl;
  TIBQuery* IBqryPrsSlOncUslMed;
  TIBQuery* IBqryPrsSlOncUslMedInj;

  int PrsSlOncId() const { return FPrsSlOncId; }
  // The case row is in the database: opened from it or committed by SaveCase
  // (a failed first save leaves it unstored, whatever key it drew).
  bool CaseStored() const { return FCaseStored; }
  int PrsId() const { return FPrsId; }
  const QVariant& VisUslId() const { return FVisUslId; }
  const QVariant& PrsSlId() const { return FPrsSlId; }
  const QVariant& PrsCsId() const { return FPrsCsId; }
  const QDate& RefDate() const { return FRefDate; }
  const QString& LastError() const { return FLastError; }

  TIBQuery* IBqryPrsSlOncEdt;
  TIBUpdateSQL* IBUpdPrsSlOnc;

private:
  void SetupFields(TDataSet* ds);
  void ClassValidate(TField* f);
  void ClassChange(TField* f);
  void CalcFields(TDataSet* ds);
  // The binding: "VISUSL_ID", "PRSSL_ID" or "PRSCS_ID" and its key; empty without a single one.
  QString Binding(QVariant& key) const;

  TDtMdQry* FQry;
  TDtMdObj* FDtMdObj;
  TPrmVar ValidRslt;
  QVariant FVisUslId, FPrsSlId, FPrsCsId;
  int FPrsSlOncId = -1;
  bool FCaseStored = false;
  int FPrsId = -1;
  QString FDsunCd;
  QDate FRefDate;
  QString FLastError;
  class TDataSource* FSrcUsl = nullptr;
  class TDataSource* FSrcUslMed = nullptr;
  TOncStage* FOncStage = nullptr;
  TOncTumor* FOncTumor = nullptr;
  TOncNode* FOncNode = nullptr;
  TOncMetsts* FOncMetsts = nullptr;
};
