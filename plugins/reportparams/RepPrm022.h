#pragma once
// TfrmRepPrm022: the period dialog with a list of services: typed as a
// comma list of service codes or chosen from the services rendered in the
// period ("..."). OK accepts only "-1" or a comma list of integers, since
// the list is later put into report statements.
#include "RepPrm0.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TIBQuery;

class TfrmRepPrm022 : public TfrmRepPrm0 {
  Q_OBJECT
public:
  explicit TfrmRepPrm022(QWidget* owner = nullptr);

  void SetUslIdSet(const QString& value) { UslIdSet = value; }
  void SetQuery(TIBQuery* value) { Query = value; }

  QString UslIdSet;
  TIBQuery* Query = nullptr;

  QLabel* Label10;
  QLineEdit* edUslCdSet;
  QPushButton* btnEditUslCdLst;

  void btnEditUslCdLstClick();

protected:
  void FormShow() override;
  // Raises "Список услуг должен быть списком кодов через запятую: %s" for
  // any other text, "Выбрано слишком много значений: Услуга" beyond 4096.
  void btnOkClick() override;
};
