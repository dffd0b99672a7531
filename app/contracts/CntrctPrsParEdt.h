#pragma once
// TfrmCntrctPrsParEdt "Представитель пациента": finds the representative of
// a patient contract among the registered patients by the typed names (and
// sex), registers a new person, and takes the family relation. OK puts the
// chosen person and relation into the TCntrctPrsPar it was given.
#include "FormBase.h"

#include <memory>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class TAppProcObj;
class TCntrctPrsPar;
class TStringList;

class TfrmCntrctPrsParEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmCntrctPrsParEdt(QWidget* owner = nullptr);
  ~TfrmCntrctPrsParEdt() override;

  // The object shown and filled (not owned); before showing.
  void SetCntrctPrsPar(TCntrctPrsPar* prsPar) { FPrsPar = prsPar; }

  // Searches the patients by the typed names, with the sex when withSex.
  void Search(bool withSex);
  void btnRegClick();
  void btnOkClick();

  QLineEdit *edSurname, *edName, *edPatronymic, *edDtBith, *edAddr, *edPaspSer, *edPaspNmb, *edPaspDescr, *edPaspDt;
  QComboBox *cmbBxSex, *cmbBxFamRel;
  QListWidget* lstPrs;
  QPushButton *btnReg, *btnOk, *btnCancel, *btnHelp;

protected:
  void showEvent(QShowEvent* event) override;

private:
  TCntrctPrsPar* FPrsPar = nullptr;
  std::unique_ptr<TAppProcObj> FAppProcObj;
  std::unique_ptr<TStringList> FFamRelLst;
  std::unique_ptr<TStringList> FPrsLst;
};
