#pragma once
// TfrmPersRepresEdt ("Представитель пациента"): the modal editor of one
// link between a patient and his representative (PERSPAR) on the patient
// data module's edit query: the representative's code, picked through the
// patient lookup, and the family relation. OK writes the link at once.
#include "FormBase.h"

#include <QVariant>

class QComboBox;
class QLabel;
class QLineEdit;
class TDtMdPers;
class TPerson;
class TIBQuery;
class TStringList;

class TfrmPersRepresEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPersRepresEdt(QWidget* owner);
  ~TfrmPersRepresEdt() override;

  void SetDtMdPers(TDtMdPers* dtMdPers) { FDtMdPers = dtMdPers; }
  // The patient shown and handed to the patient search (not owned;
  // without one, the module's patient).
  void SetPerson(TPerson* person) { FPerson = person; }
  // 0 a new link, 1 a change of the link.
  void SetEdtMode(int mode) { FEdtMode = mode; }
  void SetPrsCd(const QVariant& prsCd) { FPrsCd = prsCd; }
  // Null for a new link; after OK the code written.
  void SetPrsCdPar(const QVariant& prsCdPar) { FPrsCdPar = prsCdPar; }
  QVariant PrsCdPar() const { return FPrsCdPar; }
  // The relations offered ("%d, %s" with a TCdVar each; not owned).
  void SetFamRelItems(TStringList* items) { FFamRelItems = items; }
  TIBQuery* Query() const { return FQry; }

  // The patient lookup on the representative's code.
  void LookupClick();
  void OkClick();

  QLabel* lblPrsDescr;
  QLabel* lblDSStatus;
  QLineEdit* dbEdEhPrsIdPar;
  QLabel* dbTxtPrsDescrPar;
  QComboBox* cmbBxFamRel;

protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;

private:
  void FormShow();
  void ShowParDescr();

  TDtMdPers* FDtMdPers = nullptr;
  TIBQuery* FQry = nullptr;
  TStringList* FFamRelItems = nullptr;
  int FEdtMode = 0;
  QVariant FPrsCd;
  QVariant FPrsCdPar;
  TPerson* FPerson = nullptr;
  TPerson* Patient() const;
};
