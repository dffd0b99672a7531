#pragma once
// TfrmPersChildEdt ("Зависимый пациент"): the modal editor of one link of a
// representative and his dependant (PERSPAR) on the patient data module's
// edit query: the dependant's code (patient search, tag 1), the relation
// and the birth course (the representative's courses, tag 2). OK writes the
// link at once; a link without relation is refused.
#include "FormBase.h"

#include <QVariant>

class QComboBox;
class QLabel;
class QLineEdit;
class TDtMdPers;
class TPerson;
class TIBQuery;
class TStringList;

class TfrmPersChildEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPersChildEdt(QWidget* owner);
  ~TfrmPersChildEdt() override;

  void SetDtMdPers(TDtMdPers* dtMdPers) { FDtMdPers = dtMdPers; }
  // The representative shown and handed to the patient search (not owned;
  // without one, the module's patient).
  void SetPerson(TPerson* person) { FPerson = person; }
  // 0 a new link, 1 a change.
  void SetEdtMode(int mode) { FEdtMode = mode; }
  // Null for a new link; after OK the dependant saved.
  void SetPrsCd(const QVariant& prsCd) { FPrsCd = prsCd; }
  QVariant PrsCd() const { return FPrsCd; }
  void SetPrsCdPar(const QVariant& prsCdPar) { FPrsCdPar = prsCdPar; }
  // The relations offered ("%d, %s" with the id; not owned).
  void SetFamRelItems(TStringList* items) { FFamRelItems = items; }
  TIBQuery* Query() const { return FQry; }

  // The lookups by tag: 1 the patient search, 2 the birth course.
  void LookupClick(int tag);
  void OkClick();

  QLabel* lblPrsDescr;
  QLabel* lblDSStatus;
  QLineEdit* dbEdEhPrsCd;
  QLabel* dbTxtPrsDescr;
  QComboBox* cmbBxFamRel;
  QLineEdit* dbEdEhPrsCsIdBith;
  QLabel* dbTxtPrsCsDescr;

public:
  void reject() override;  // Отмена

protected:
  void showEvent(QShowEvent* event) override;

private:
  void FormShow();
  void ShowDescr();

  TDtMdPers* FDtMdPers = nullptr;
  TIBQuery* FQry = nullptr;
  TStringList* FFamRelItems = nullptr;
  int FEdtMode = 0;
  QVariant FPrsCd;
  QVariant FPrsCdPar;
  TPerson* FPerson = nullptr;
  TPerson* Patient() const;
};
