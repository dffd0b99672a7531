#pragma once
// TfrmPersCertifPayLst: the journal of payment certificates of a period
// over TDtMdPersCertifPayLst. The period is the journal period of the
// private settings, asked in the report-parameter dialog before the main
// menu shows the journal and by "Параметры"; "Список справок" prints it.
#include "FormRegistry.h"
#include "PersCertifPayWin.h"

class TDtMdPersCertifPayLst;

class TfrmPersCertifPayLst : public TfrmPersCertifPayWin, public IAskPrmForm {
  Q_OBJECT
public:
  explicit TfrmPersCertifPayLst(QWidget* owner);

  TDtMdPersCertifPayLst* DtMdPersCertifPayLst();
  // The period dialog; true after OK, the period then in the private settings.
  bool SelectPersCertifPayLstPeriod();
  bool AskPrm() override { return SelectPersCertifPayLstPeriod(); }

  void actOptionsExecute();
  void actPrintPersCertifPayLstExecute();
  void actRefreshDataSetExecute() override;

  QAction *actOptions, *actPrintPersCertifPayLst;

protected:
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;
  bool Reopen(int prsCrtfPId) override;
  QString DeleteText() const override;

private:
  void BuildControls();
  // The module and the group box take the period of the private settings.
  void TakePeriod();

  TDtMdPersCertifPayLst* FDm = nullptr;
};
