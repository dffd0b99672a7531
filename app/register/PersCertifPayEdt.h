#pragma once
// TfrmPersCertifPayEdt ("Справка об оплате медицинских услуг"): the modal
// editor of one payment certificate (a new one, a correction, an annulment
// or a stored one). Leaving a box writes it into the certificate; the two
// sums are taken from the payment choice of their service kind, never
// typed. OK writes every box, checks the sums and the tax office code and
// saves in one write transaction (numbering a new certificate there when
// the institution numbers them); a refused save keeps the editor open.
//
// ExecPersCertifPayIns / ExecPersCertifPayEdt make the certificate, show
// the editor modally and free both; they answer the modal result (0 when
// the certificate or the patient cannot be loaded, with its text shown).
#include "FormBase.h"

class QAction;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class TPersCertifPay;

class TfrmPersCertifPayEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPersCertifPayEdt(QWidget* owner);

  void SetPersCertifPay(TPersCertifPay* certif) { FPersCertifPay = certif; }
  TPersCertifPay* PersCertifPay() const { return FPersCertifPay; }

  void actOkExecute();
  // The look-up of the active box: by its tag, 1 the representative, 2 and 3 the sums.
  void actLookupExecute();
  // The payment choice of the service kind; sum gets its total on OK and
  // keeps its value on Cancel. False with the error text.
  bool SelectPayItm(qint16 uslTpId, qint64& sum);
  void SelectRepres();
  const QString& ErrMsg() const { return FErrMsg; }

  QLabel *lblPersDescr, *lblPersParDescr, *lblDSStatus;
  QDateEdit* dtTmPckEhDt;
  QLineEdit *dbEdEhPrsCrtfPayYearRep, *dbEdEhPrsIdPar, *dbEdEhPrsCrtfPayNmb, *dbEdEhPrsCrtfPayCorr;
  QLineEdit *dbEdEhPrsCrtfPaySm1, *dbEdEhPrsCrtfPaySm2, *dbEdPrsCrtfPayNotes, *edTaxInspCd;
  QPushButton *btnOk, *btnCancel, *btnHelp;
  QAction *actOk, *actLookup;

protected:
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  void BuildControls();
  void FormShow();
  void FillControls();
  void SetReadOnlyLook(QLineEdit* box, bool readOnly);
  // Box by box into the certificate; a text that is no number raises.
  void WriteDt();
  void WriteYearRep();
  void WritePersPar();
  void WriteNmb();
  void WriteCorr();
  void WriteSm(QLineEdit* box);
  void WriteNotes();
  void WriteTaxInsp();
  void WriteControls();
  // The representative of the key on the certificate date (-1 none); a failed load raises.
  void SetPersPar(int prsId);
  void ShowPersParDescr();
  // Saves in the write transaction; false with the text shown.
  bool SaveCertif();
  int LookupTag() const;

  TPersCertifPay* FPersCertifPay = nullptr;
  QString FErrMsg;
  bool FShown = false;
};

class TDtMdObj;
int ExecPersCertifPayEdt(TDtMdObj* dtMdObj, int prsCrtfPId);
int ExecPersCertifPayIns(TDtMdObj* dtMdObj, int prsId, int nmb, int& prsCrtfPId, qint16 corr);
// The editor while an open routine shows it, else null.
extern TfrmPersCertifPayEdt* frmPersCertifPayEdt;
