#pragma once
// TfrmPrmSelPrsParCertifPay ("Справка об оплате медицинских услуг"): for one
// patient the payment period, the date of issue, the medical card whose
// number is printed and the payer: the patient (-1) or a representative who
// signed a paid-services contract of the institution for the patient (or a
// contract a contract of the patient depends on) with a payment in the
// period.
#include "FormBase.h"
#include "StrList.h"

#include <QDate>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TDtMdQry;

class TfrmPrmSelPrsParCertifPay : public TFormBase {
  Q_OBJECT
public:
  TfrmPrmSelPrsParCertifPay(QWidget* owner, TDtMdObj* dtMdObj);
  ~TfrmPrmSelPrsParCertifPay() override;

  void SetPrsId(int value) { PrsId = value; }
  void SetLpuId(int value) { LpuId = value; }
  void SetDtBeg(const QDate& value) { DtBeg = value; }
  void SetDtEnd(const QDate& value) { DtEnd = value; }
  void SetDt(const QDate& value) { Dt = value; }
  void SetCloseAfterExecute(bool value) { CloseAfterExecute = value; }
  void SetShowCloseAfterExecute(bool value) { ShowCloseAfterExecute = value; }
  void SetHelpTopic(const QString& value) { HelpTopic = value; }

  QDate DtBeg;
  QDate DtEnd;
  QDate Dt;  // of issue
  int PrsId = -1;
  int LpuId = -1;
  QString PrsDescr;
  QString PrsCrdText;
  int PrsIdPar = -1;
  bool CloseAfterExecute = false;
  bool ShowCloseAfterExecute = true;
  QString HelpTopic;
  QString LastErrMsg;
  TStringList PrsCrdLst;
  TStringList PrsParLst{true};

  QLabel* lblPrsDescr;
  QComboBox* cmbBxPrsCrd;
  QLineEdit* dtTmPckEhDtBeg;
  QLineEdit* dtTmPckEhDtEnd;
  QToolButton* spBtnRefresh;
  QComboBox* cmbBxCntrctPrsPar;
  QLineEdit* dtTmPckEhDt;
  QCheckBox* chBxCloseAfterExecute;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QPushButton* btnHelp;

  void dtTmPckEhDtBegExit();
  void dtTmPckEhDtEndExit();
  void dtTmPckEhDtExit();
  void spBtnRefreshClick();

protected:
  void showEvent(QShowEvent* event) override;  // FormShow
  bool eventFilter(QObject* watched, QEvent* event) override;
  void btnOkClick();
  void btnHelpClick();

private:
  // Each load step raises on a database error.
  void LoadPrs();
  void LoadPrsCrd();
  void LoadPrsPar();
  // The patient, the cards and the representatives; an error is kept and
  // goes to the handler, the lists stay as far as they got.
  bool LoadData();
  bool LoadPrsParKept();  // the representatives alone, the error kept
  void FillPrsParBox();
  // The edit's date into date; a text that is no date shows the message
  // and keeps the date.
  void TakeDate(QLineEdit* edit, QDate& date, const QString& message);

  std::unique_ptr<TDtMdQry> FDtMdQry;
};
