#pragma once
// TfrmCntrctPayEdt "Чек (оплата услуг по договору: %s)": one payment of a
// contract annex in the payment editor of a TDtMdCntrct, with its
// composition ("Состав") and payment parts ("Оплата"), the forming of the
// composition, the save, the print of the check and the correction of a
// printed check's data. TfrmCntrctPayItmEdt and TfrmCntrctPaySmEdt edit one
// composition row and one part.
#include "DTools2Text.h"
#include "FormBase.h"

#include <QDate>

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TDBGridEh;
class TDataSource;
class TDtMdCntrct;

struct TCntrctPayItmRec;

class TfrmCntrctPayEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmCntrctPayEdt(QWidget* owner = nullptr);
  ~TfrmCntrctPayEdt() override;

  // The module (its payment editor open) and the edit mode; before showing.
  void SetDtMdCntrct(TDtMdCntrct* dm) { FDm = dm; }
  void SetEdtMode(int mode) { FEdtMode = mode; }

  void RunItmEdt(TCntrctPayItmRec& rec, bool edit);
  void ItmIns();
  void ItmEdt();
  void ItmDel();
  void ItmCreate();
  void SmIns();
  void SmEdt();
  void SmDel();
  void actApplyExecute();
  void actOkExecute();
  void actPrintCheckExecute();
  void btnCorrectClick();
  bool IsModified() const;

  QLabel* lblAnnx;
  QDateEdit* edDt;
  QComboBox* cmbBxCheckTp;
  QLineEdit *edPodrCd, *edPodrName;
  QTabWidget* pgcPay;
  TDBGridEh *dbgEhItm, *dbgEhSm;
  QPushButton *btnItmIns, *btnItmEdt, *btnItmDel, *btnItmCreate, *btnSmIns, *btnSmEdt, *btnSmDel;
  QLineEdit *edSmUsl, *edSmCash, *edSmDeliv, *edSmPay, *edSession, *edCheckNmb, *edRsltCd;
  QComboBox* cmbBxUser;
  QPushButton *btnApply, *btnPrintCheck, *btnCorrect, *btnOk, *btnCancel;

protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

private:
  void UpdateActions();
  void ShowSums();
  bool Save();
  TDtMdCntrct* FDm = nullptr;
  int FEdtMode = 0;
  TDataSource *FSrcPay, *FSrcItm, *FSrcSm;
  bool FCanCorrect = false;
  bool FClosing = false;
};

// The composition row the item dialog edits.
struct TCntrctPayItmRec {
  QString UslCd;
  double Price = 0;
  double Qtty = 1;
  int AnnxId = -1;
  QDate PayDt;
  TPayCf Cf = TPayCf::None();
};

class TfrmCntrctPayItmEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmCntrctPayItmEdt(QWidget* owner = nullptr);
  void SetRec(TCntrctPayItmRec* rec) { FRec = rec; }
  // The code checked against the annex's items; false (shown) when refused.
  bool CheckCode();
  void btnOkClick();

  QLineEdit *edUslCd, *edQtty;
  QLabel *lblUslName, *lblNds, *lblPrice, *lblCf, *lblSm;
  QPushButton *btnUslCd, *btnOk, *btnCancel;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void ShowSum();
  TCntrctPayItmRec* FRec = nullptr;
};

// The payment part the parts dialog edits.
struct TCntrctPaySmRec {
  int PyModeId = -1;
  double Sm = 0;
  QString Nmb;
};

class TfrmCntrctPaySmEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmCntrctPaySmEdt(QWidget* owner = nullptr);
  void SetRec(TCntrctPaySmRec* rec) { FRec = rec; }
  void btnOkClick();

  QComboBox* cmbBxPyMode;
  QLineEdit *edSm, *edNmb;
  QPushButton *btnOk, *btnCancel;

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  TCntrctPaySmRec* FRec = nullptr;
};
