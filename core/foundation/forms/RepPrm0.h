#pragma once
// TfrmRepPrm0: the period dialog. A period frame of two dates (today by
// default) above the button row; OK checks the period (end not before the
// begin) and takes both dates back.
#include "RepPrmBase.h"

#include <QDate>

class TframeDtBegDtEnd;

class TfrmRepPrm0 : public TfrmRepPrmBase {
  Q_OBJECT
public:
  explicit TfrmRepPrm0(QWidget* owner = nullptr);

  void SetDtBeg(const QDate& value) { DtBeg = value; }
  void SetDtEnd(const QDate& value) { DtEnd = value; }

  QDate DtBeg;
  QDate DtEnd;
  TframeDtBegDtEnd* frameDtBegDtEnd;

protected:
  void FormShow() override;
  void btnOkClick() override;
};
