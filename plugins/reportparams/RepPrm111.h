#pragma once
// TfrmRepPrm111: one report date.
#include "RepPrmBase.h"

#include <QDate>

class QDateEdit;
class QLabel;

class TfrmRepPrm111 : public TfrmRepPrmBase {
  Q_OBJECT
public:
  explicit TfrmRepPrm111(QWidget* owner = nullptr);

  void SetDt(const QDate& value) { Dt = value; }
  QDate Dt;  // today by default; an invalid date shows as today

  QLabel* lblDtBeg;
  QDateEdit* dtTmPckDt;

protected:
  void FormShow() override;
  void btnOkClick() override;
};
