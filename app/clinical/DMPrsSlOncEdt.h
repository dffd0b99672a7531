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
class TStringList;

class TDtMdPrsSlOncEdt : public QObject {
public:
  // For editing: the patient and case keys (-1 new) and the three bindings (Null = not bound).
  TDtMdPrsSlOncEdt(QObject* owner, TDtMdObj* dtMdObj, int prsId, int prsSlOncId, const QVariant& visUslId,
                   const QVariant& prsSlId, const QVariant& prsCsId);
  // For DeleteCase only.
  static TDtMdPrsSlOncEdt* CreateForDelete(QObject* owner, TDtMdObj* dtMdObj, const QVariant& visUslId,
                                           const QVariant& prsSlId, const QVariant& prsCsId);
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

  int PrsSlOncId() const { return FPrsSlOncId; }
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
  int FPrsId = -1;
  QString FDsunCd;
  QDate FRefDate;
  QString FLastError;
  TOncStage* FOncStage = nullptr;
  TOncTumor* FOncTumor = nullptr;
  TOncNode* FOncNode = nullptr;
  TOncMetsts* FOncMetsts = nullptr;
};
