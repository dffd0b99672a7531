#pragma once
// TfrmPrmUchAddrHsMove: the parameter dialog "Параметры перемещения" of a
// move of patients or of a house to another district: the moving date, the
// target district (every district, "code, name"), the address the patients
// are linked by (1 registration, 2 residence) and the cause that ends their
// current attachment. The caller presets the four values and reads them
// back after OK.
#include "PrmBase.h"

#include <QDate>
#include <QString>

class QComboBox;
class QDateEdit;
class TAppProcObj;
class TDtMdObj;

class TfrmPrmUchAddrHsMove : public TfrmPrmBase {
  Q_OBJECT
public:
  TfrmPrmUchAddrHsMove(QWidget* owner, TDtMdObj* dtMdObj);
  ~TfrmPrmUchAddrHsMove() override;

  void SetDt(const QDate& value) { Dt = value; }
  void SetUchCd(int value) { UchCd = value; }
  void SetLinkTp(int value) { LinkTp = value; }
  void SetCauseEnd(const QString& value) { CauseEnd = value; }

  QDate Dt;
  int UchCd = -1;
  int LinkTp = 1;
  QString CauseEnd;

  QDateEdit* dtPckr;
  QComboBox* cmbBxUch;
  QComboBox* cmbBxPrsUchLinkTp;
  QComboBox* cmbBxPrsUchCauseEnd;

protected:
  void showEvent(QShowEvent* event) override;
  void btnOkClick() override;

private:
  TAppProcObj* FAppProcObj;
};
