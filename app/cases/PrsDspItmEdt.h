#pragma once
// TfrmPrsDspItmEdt ("Редактирование плана"): the modal editor of one plan
// item of a dispensary record, on the plan edit query of a TDtMdPersDsp
// (opened by the caller with OpenPrsDspItmEdt): the planned and the actual
// date and the description. "Ok" writes the item and closes only when the
// write succeeded.
#include "FormBase.h"

class QAction;
class QDateEdit;
class QPlainTextEdit;
class QPushButton;
class TDtMdPersDsp;

class TfrmPrsDspItmEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPrsDspItmEdt(QWidget* owner = nullptr);
  ~TfrmPrsDspItmEdt() override;

  // The module whose plan edit query is edited; not owned.
  void SetDtMdPersDsp(TDtMdPersDsp* value);
  int ShowModal() { return exec(); }
  void actOkExecute();

  QDateEdit *dbDtPlan, *dbDtFact;
  QPlainTextEdit* memDescr;
  QPushButton *btnOk, *btnCancel;
  QAction* actOk;

protected:
  void showEvent(QShowEvent* event) override;

private:
  TDtMdPersDsp* FDm = nullptr;
};
