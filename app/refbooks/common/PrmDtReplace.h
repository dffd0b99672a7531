#pragma once
// TfrmPrmDtReplace: the small dialog "Замена даты" that asks for a date to
// replace ("Исходная дата:") and its replacement ("Заменить на:"); both are
// today at creation. The caller sets the input date, shows the dialog and,
// after OK, reads both dates.
#include <QDate>

#include "PrmBase.h"

class QDateEdit;

class TfrmPrmDtReplace : public TfrmPrmBase {
  Q_OBJECT
public:
  explicit TfrmPrmDtReplace(QWidget* owner = nullptr);
  void SetDtInp(const QDate& date) { DtInp = date; }

  QDate DtInp;
  QDate DtOut;
  QDateEdit* dtpDtInp;
  QDateEdit* dtpDtOut;

protected:
  void showEvent(QShowEvent* event) override;
  void btnOkClick() override;
};
