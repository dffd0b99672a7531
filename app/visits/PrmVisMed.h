#pragma once
// TfrmPrmVisMed ("Параметры"): the filter of the patient visits window: the
// begin date with its switch and the payment kinds. Load fills it from
// the private settings, Store writes them back; "Ок" with the date filter
// on and no kind ticked says "Не выбрано значение: 'Вид оплаты'!" and stays.
#include "PrmBase.h"

#include <QDate>
#include <QString>

class QCheckBox;
class QDateEdit;
class TAppProcObj;
class TStringList;
class TframeChLstBox;

class TfrmPrmVisMed : public TfrmPrmBase {
  Q_OBJECT
public:
  explicit TfrmPrmVisMed(QWidget* owner = nullptr);
  ~TfrmPrmVisMed() override;

  // The payment kinds from the reference list, ticked by the settings.
  void Load(TAppProcObj* appProcObj);
  // The dialog's values into the private settings.
  void Store() const;

  QDate DtBeg() const;
  bool Filtered() const;
  // The ticked kinds ("-1" when all are).
  QString TppIdSet() const;

  QDateEdit* dtTmPckrDtBeg;
  QCheckBox* chkBxFiltered;
  TframeChLstBox* frameChLstBoxTpp;

protected:
  void btnOkClick() override;

private:
  TStringList* FTppLst;
};
