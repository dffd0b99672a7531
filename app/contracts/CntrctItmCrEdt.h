#pragma once
// TfrmCntrctItmCrEdt "Услуга: %s, %s" (caption set by the caller): the
// diagnosis and the executing staff set of one entry of the realisation of
// a whole contract. OK requires the set and writes both into the entry.
#include "FormBase.h"

#include <QVariant>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TCntrctItmUsl;
class TDtMdCntrct;

class TfrmCntrctItmCrEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmCntrctItmCrEdt(QWidget* owner = nullptr);
  void SetCntrctItmUsl(TCntrctItmUsl* usl) { FUsl = usl; }
  void SetDtMdCntrct(TDtMdCntrct* dm) { FDm = dm; }

  // Upper-cases and checks the code (blank accepted); false (focus kept) on a refusal.
  bool DsCdExit();
  void LookupDs();
  void PickSet();
  void ClearDs();
  void ClearSet();
  void btnOkClick();

  QLineEdit* edDsCd;
  QLabel* lblDsName;
  QToolButton* btnDsCd;
  QLineEdit* edMdPrsSet;
  QToolButton *btnMdPrsSet, *btnMdPrsSetClear;
  QPushButton *btnOk, *btnCancel, *btnHelp;

protected:
  void showEvent(QShowEvent* event) override;

private:
  TCntrctItmUsl* FUsl = nullptr;
  TDtMdCntrct* FDm = nullptr;
  QVariant FSetId;
  QString FSetDescr;
};

// The typed diagnosis code without its dot and blanks.
QString CntrctCrDsCd(const QLineEdit* edit);
