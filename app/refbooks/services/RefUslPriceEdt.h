#pragma once
// TfrmRefUslPriceEdt: the modal editor of one price of a service (mode 2:
// the price list's current row, 3: a new price). "Ok" validates the price,
// writes it through the services module and closes; a refusal or a failed
// write keeps the dialog open. The institution list starts with "Все ЛПУ"
// (a price of every institution, written as NULL).
#include <QVariant>
#include <memory>

#include "FormBase.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class TDtMdRefUsl;
class TUslPrice;

class TfrmRefUslPriceEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmRefUslPriceEdt(QWidget* owner = nullptr);
  ~TfrmRefUslPriceEdt() override;

  void SetMode(int mode) { FMode = mode; }
  void SetDtMdRefUsl(TDtMdRefUsl* module) { FModule = module; }
  void SetUslId(int uslId) { FUslId = uslId; }
  TUslPrice* Price() const { return FPrice.get(); }

  void OkClick();
  void CalcCsgClick();
  // Enables the price edits and the group button by the calculation kind.
  void UpdateEnabled();

  QDateEdit* dtPckrUslPrDt;
  QComboBox *cmbBxTpp, *cmbBxRgnTp, *cmbBxClcr, *cmbBxLpu;
  QLineEdit *edUslPrPrice, *edPrsCsPrice;
  QPushButton *btnCalcCsg, *btnOk, *btnCancel;

  static QString PriceText(const QVariant& price);  // "#.00", empty for Null

protected:
  void showEvent(QShowEvent* event) override;

private:
  void FillLists();
  void StoreSelections();
  int FMode = 1;
  int FUslId = -1;
  QVariant FCsgId;
  TDtMdRefUsl* FModule = nullptr;
  std::unique_ptr<TUslPrice> FPrice;
  bool FShown = false;
};
