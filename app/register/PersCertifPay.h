#pragma once
// TfrmPersCertifPay ("Справка об оплате медицинских услуг"): the payment
// certificates of one patient over TDtMdPersCertifPay, where certificates
// are also created, corrected and annulled; reopened on every activation.
// Closing tells the owner with the code of the certificate window.
#include "PersCertifPayWin.h"
#include "UnPerson.h"

class QLabel;
class QMenu;
class TDtMdPersCertifPay;
class TPerson;

class TfrmPersCertifPay : public TfrmPersCertifPayWin {
  Q_OBJECT
public:
  explicit TfrmPersCertifPay(QWidget* owner);

  // The handed patient taken into the window's own object; a shown window
  // handed another patient reads its header and certificates again at once.
  void SetPerson(TPerson* person);
  TPerson* Person() const { return FPerson; }
  TDtMdPersCertifPay* DtMdPersCertifPay();

  void actInsPersCertifPayExecute();
  void actInsCorrPersCertifPayExecute();
  void actInsAnnulPersCertifPayExecute();
  void actRefreshDataSetExecute() override;

  static constexpr int cNotifyCode = 14;
  QLabel* lblPersDescr;
  QMenu* mnPopup;
  QAction *actInsPersCertifPay, *actInsCorrPersCertifPay, *actInsAnnulPersCertifPay;

protected:
  void showEvent(QShowEvent* event) override;
  void ShowPatient();  // header and certificates
  bool event(QEvent* event) override;
  bool Reopen(int prsCrtfPId) override;
  QString DeleteText() const override;
  void UpdateActions() override;
  int NotifyCode() const override { return cNotifyCode; }

private:
  void BuildControls();
  void Insert(int nmb, qint16 corr);

  TWindowPatient FPatient;  // the window's own patient
  TPerson* FPerson = nullptr;  // FPatient's object
  TDtMdPersCertifPay* FDm = nullptr;
};
